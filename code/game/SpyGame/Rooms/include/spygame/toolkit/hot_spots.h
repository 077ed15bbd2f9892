// Scene items tied to data and to the mouse, for puzzle rooms:
//   hot spots            the point by which an item is held while it is dragged, read from ini
//                        data as a list by item name (CHotSpotManager) or as a map from item to
//                        point read from each item's own section (load_hot_spots);
//   cScreenInventaryPair the items a puzzle screen shows paired with the inventory items that
//                        stand for them, from the section "ScreenInventaryPair";
//   cMenu                scene items acting as the buttons of a menu, with a pressed look, sounds
//                        and a handler per button.
// Items stay owned by their room.
//
// Blobs inside the room's record (little-endian, packed; item references, lists and maps and
// string maps as in spygame/scene/room_funcs.h):
//   cScreenInventaryPair  string map inventory -> screen, string map screen -> inventory, item
//                         map inventory -> item, item map screen -> item
//   cMenu                 u8 open, reference of the menu item, reference of the hovered item,
//                         item list of the extra items, then per button (no count: the owner adds
//                         the same buttons before it loads) the references of its item and of its
//                         pressed item
// A reader that runs out of bytes (or meets a count the bytes left cannot hold) logs, fails the
// cursor and changes nothing.
//
// Main thread only.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/gui/gui_event_set.h"
#include "ox3k/util/a_bytes.h"
#include "spygame/scene/held_numbers.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class aInputServer;
class aOptionsFile;
class aSound;
class CBaseRoomBase;
class CRoomItemLookup;
class CSpyItem;

class CHotSpotManager {
public:
    struct Entry {
        std::string name;
        aVector2 hotSpot{0, 0};
    };

    // Replaces the list by the section's lines in file order: the key an item name, the value
    // two numbers ("x y"; unless both are there the point is (0, 0)). A missing section is
    // logged as "CHotSpotManager: Section <section> not find !" and leaves the list empty. The
    // numbers go through the room's reader, held to x and y (without a reader, to finite numbers
    // and without a line); one that is no number is 0.
    void Load(aOptionsFile& ini, const std::string& section, HeldNumbers* numbers = nullptr,
        NumberRange x = float_range(), NumberRange y = float_range());
    // The hot spot of the first line naming the item; null for no item or none named.
    const aVector2* GetHotSpot(const CSpyItem* item) const;
    // Moves the item so that its hot spot lies under the mouse (null input: the mouse at 0, 0)
    // and draws its inventory icon; false, doing nothing, for no item or one without a line.
    bool DragItem(CSpyItem* item, const aInputServer* input) const;

    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// Items by identity.
using HotSpotMap = std::map<const CSpyItem*, aVector2>;
// Empties the map, then for each name whose item the room has (a miss logged by the room's item
// manager) and whose section of the same name has the key "hot_spot": item -> the key's two
// numbers ("5" gives (5, 0)), read as CHotSpotManager::Load reads them.
void load_hot_spots(aOptionsFile& ini, CBaseRoomBase& room, const std::vector<std::string>& names, HotSpotMap& map,
    HeldNumbers* numbers = nullptr, NumberRange x = float_range(), NumberRange y = float_range());
// The item's point, (0, 0) when it has none.
aVector2 hot_spot_of(const HotSpotMap& map, const CSpyItem* item);
bool has_hot_spot(const HotSpotMap& map, const CSpyItem* item);

class cScreenInventaryPair {
public:
    virtual ~cScreenInventaryPair() = default;

    virtual void Save(aByteWriter& out) const;
    // Replaces all four maps.
    virtual bool Load(aByteReader& in, CRoomItemLookup& rooms);

    // Adds the section's lines (key a screen name, value an inventory name) to the name maps,
    // which are not emptied first. Logs "cScreenInventaryPair. identical names in screen or
    // inventary!" when a name is used twice on one side (the later line wins that name), and
    // "cScreenInventaryPair. faild init!" when there is no section.
    void Init(aOptionsFile& ini);
    // The paired name, or "".
    std::string GetInventaryName(const std::string& screenName) const;
    std::string GetScreenName(const std::string& inventoryName) const;
    // Null for a name that is not paired, else the item the owner stored under it (or null).
    CSpyItem* FindInventaryItem(const std::string& inventoryName) const;
    CSpyItem* FindScreenItem(const std::string& screenName) const;
    // The paired item of the other side.
    CSpyItem* GetInventaryItem(const std::string& screenName) const;
    CSpyItem* GetScreenItem(const std::string& inventoryName) const;

    std::map<std::string, std::string> inventoryToScreen;
    std::map<std::string, std::string> screenToInventory;
    // Filled by the owner with the items it resolves for the names.
    std::map<std::string, CSpyItem*> inventoryItems;
    std::map<std::string, CSpyItem*> screenItems;
};

class cMenu {
public:
    using Handler = GUI::SubscriberInterface<bool, const GUI::EventArgs&>;

    struct Button {
        CSpyItem* item = nullptr;
        // Shown instead of the item while the button is pressed; may be null.
        CSpyItem* pressed = nullptr;
        std::unique_ptr<Handler> handler;
        aSound* click = nullptr;
        aSound* hover = nullptr;
    };

    // Closed, without menu item, buttons, extra items or hovered item. The mouse is read from
    // the input (null: never pressed).
    explicit cMenu(const aInputServer* input)
        : m_input(input)
    {
    }
    virtual ~cMenu() = default;
    cMenu(const cMenu&) = delete;
    cMenu& operator=(const cMenu&) = delete;

    virtual void Save(aByteWriter& out) const;
    // A button whose saved item resolves to none keeps its own.
    virtual bool Load(aByteReader& in, CRoomItemLookup& rooms);

    // The item highlights on hover; the button is appended.
    void AddButton(CSpyItem* item, std::unique_ptr<Handler> handler, CSpyItem* pressed = nullptr,
        aSound* click = nullptr, aSound* hover = nullptr);
    // Closed, nothing hovered; every button enabled and highlighting on hover.
    void Reset();
    // Opens or closes the menu, showing or hiding its items; a pressed look is hidden with the
    // menu and not shown again with it.
    void SetVisible(bool visible);
    // Once per frame with the item under the mouse (or null), while the menu is open: the hover
    // sound on entering a button, on a press the pressed look, the click sound and the handler;
    // pressed looks of other buttons return to normal on release or when the mouse leaves them.
    void OnMouse(CSpyItem* hovered);

    bool IsOpen() const { return m_open; }
    CSpyItem* GetHovered() const { return m_hovered; }
    const std::vector<Button>& Buttons() const { return m_buttons; }

    // Set by the owner.
    CSpyItem* menuItem = nullptr;
    std::vector<CSpyItem*> extraItems;

private:
    const aInputServer* m_input;
    std::vector<Button> m_buttons;
    bool m_open = false;
    CSpyItem* m_hovered = nullptr;
};
