// The personage's inventory: the strip of carried item icons on the play screen's panel.
//
// CInventoryStrip is the strip's arithmetic alone, on item counts and pixel positions, so it runs
// headless: 41-pixel cells fitted into the panel's "InventoryArea" with the spare pixels shared on
// both sides, the scroll index with its pull-back, the arrows, the scroll animation, and where a
// take or a drop lands. It holds no items; the inventory that holds them asks it.
//
// CPersonageInventory is the strip of one personage with its items, sounds and saved record. The
// rooms and the panel know it through the interface CInventory, which takes that name, hence the
// concrete class's name.
//
// Main thread only.
#pragma once

#include "ox3k/util/a_rect16.h"
#include "spygame/base/save_container.h"
#include "spygame/modelservices/inventory.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string>

class aGraphServer;
class aImage;
class aImageManager;
class aSound;
class aSoundManager;
class CDialogSpyGamePanel;
class CRoomItemLookup;
class CSpyItem;

class CInventoryStrip {
public:
    static constexpr int kCellWidth = 41;
    // How fast a scroll's offset slides back to rest, pixels per second.
    static constexpr float kScrollSpeed = 300.0f;

    // Fits whole cells into the area: (width - 4) / 41 of them, the first at area x + 3 plus
    // half the pixels left over (truncated), so the strip sits in the middle.
    void Fit(const aRect16& area);

    // Pulls the scroll index back when two or more cells at the end would stay empty (one may),
    // then gives the range of items to lay out: from the scroll index (one earlier while the
    // strip slides to the right, so the item leaving on the left still shows) to one past the
    // last visible cell (one more while the strip slides), at most the item count.
    void Layout(std::size_t itemCount);
    // Where the item at index i of the laid-out range goes: x of its cell, shifted by the scroll
    // offset, and y centring an icon of that height in the area (halved by an arithmetic shift).
    float ItemX(std::size_t index) const;
    float ItemY(int itemHeight) const;
    // The arrows show while there is something to scroll to on their side.
    bool LeftArrowVisible() const { return m_scrollIndex != 0; }
    bool RightArrowVisible(std::size_t itemCount) const { return m_scrollIndex + m_cellCount < itemCount; }

    // After an item was appended (itemCount counts it): scrolls so that it shows in the last cell
    // when it would be out of view, and stops any slide.
    void Added(std::size_t itemCount);
    // Nothing taken from the strip is on its way back: the strip moves back so that no cell at
    // its end stays empty while items hide on its left (Layout leaves one). A slide in progress
    // goes on.
    void CloseUp(std::size_t itemCount);
    // Empties the strip's scroll state.
    void Reset();
    // The panel's arrows: scroll one item, the strip jumping a cell and sliding back at
    // kScrollSpeed. False, changing nothing, when there is nothing to scroll to on that side.
    bool ScrollLeft();
    bool ScrollRight(std::size_t itemCount);
    // Moves the offset toward 0 by seconds * kScrollSpeed, stopping at exactly 0. True when it
    // was sliding (the caller lays out again).
    bool Animate(float seconds);

    // A point the strip answers to: inside the area, far edges outside.
    bool Holds(i16 x, i16 y) const { return m_area.isInside(x, y); }

    // One laid-out icon's hit box along the strip: its x (truncated) and its rounded width.
    struct IconSpan {
        int x = 0;
        int width = 0;
    };
    // The index of the visible item whose box holds the point, the box spanning the area's whole
    // height; nothing outside the area or between icons. icons[i] is the box of item i; only
    // those in the visible cells are tried.
    std::optional<std::size_t> TakeIndex(i16 x, i16 y, std::span<const IconSpan> icons) const;
    // Where an item dropped at the point goes: the index it is inserted before, or itemCount to
    // append. Left of the first cell is the first visible cell, right of the last is after the
    // last visible cell. Nothing outside the area.
    std::optional<std::size_t> DropIndex(i16 x, i16 y, std::size_t itemCount) const;

    const aRect16& GetArea() const { return m_area; }
    int GetCellCount() const { return m_cellCount; }
    int GetFirstCellX() const { return m_firstCellX; }
    std::size_t GetFirstDrawn() const { return m_firstDrawn; }
    std::size_t GetEndDrawn() const { return m_endDrawn; }
    u32 GetScrollIndex() const { return m_scrollIndex; }
    float GetScrollOffset() const { return m_scrollOffset; }
    // A loaded record's scroll state; the caller lays out again.
    void SetScroll(u32 index, float offset)
    {
        m_scrollIndex = index;
        m_scrollOffset = offset;
    }

private:
    aRect16 m_area;
    int m_cellCount = 0;
    int m_firstCellX = 0;
    std::size_t m_firstDrawn = 0;
    std::size_t m_endDrawn = 0;
    // x of the first laid-out item.
    float m_firstX = 0;
    u32 m_scrollIndex = 0;
    float m_scrollOffset = 0;
};

class CPersonageInventory final : public CInventory, public SaveLoadEntity {
public:
    CPersonageInventory() = default;
    CPersonageInventory(const CPersonageInventory&) = delete;
    CPersonageInventory& operator=(const CPersonageInventory&) = delete;

    // Keeps the panel (its area, arrows, scroll commands and inventory flag), the rooms that
    // resolve saved references, the two sounds, the graph server that clips the icons and the
    // panel's shadow image; none owned, each may be null. The area is the screen rectangle of
    // the panel's "InventoryArea" (the panel itself gives it relative to its parent).
    void Init(const std::string& personage, CDialogSpyGamePanel* panel, CRoomItemLookup* rooms, aSoundManager* sounds,
        aGraphServer* graph = nullptr, aImageManager* images = nullptr);
    // The area the strip is laid out in, in screen pixels; Init takes the panel's.
    void Fit(const aRect16& area) { m_strip.Fit(area); }

    // CInventory.
    // Puts the item in inventory mode, appends it and scrolls it into view; while the pointer is
    // over the strip (PointAt), only once it has left.
    void AddItem(CSpyItem* item) override;
    // The first item of exactly that name, out of the strip; its inventory mode is the caller's.
    CSpyItem* RemoveItem(const std::string& name) override;
    bool HasItem(const std::string& name) const override { return GetItem(name) != nullptr; }
    // Stores the flag in the panel; a disabled strip shows no arrows.
    void SetEnabled(bool enabled) override;
    aRect16 GetInventoryArea() const override { return m_strip.GetArea(); }
    // Each laid-out icon clipped to a column 39 pixels wide inside the area (none whose column
    // lies wholly outside it; no icons without a graph server), the clip in force put back,
    // then the panel's "Inventory_shadow" over the area's top-left corner.
    void Draw() override;

    CSpyItem* GetItem(const std::string& name) const;
    // The item under the screen point, out of the strip (the take sound played); null off every
    // icon, an icon answering only where it is drawn (its column). The place it came from is kept
    // for ReturnItem.
    CSpyItem* TakeItemAt(i16 x, i16 y);
    // Inserts the item at the cell under the point (the put sound played); false, changing
    // nothing, when the point is off the strip.
    bool DropItemAt(i16 x, i16 y, CSpyItem* item);
    // An item that was taken and found no use (nor a cell) goes back: to where TakeItemAt took
    // it from, or at the end when it is not the item last taken. So no item is lost on the way
    // between the strip and a room.
    void ReturnItem(CSpyItem* item);
    // Nothing taken from the strip is carried any more (the room's cursor holds none): what was
    // taken and not put back was used up, and the strip closes up (CInventoryStrip::CloseUp).
    // Every change of the items but a take closes it up at once.
    void Settle();
    // No items, no scroll (the personage's reset).
    void Clear();
    // Places the laid-out items and shows the arrows; closes the strip up unless a thing taken
    // from it may still come back.
    void Layout();
    // Where the pointer stands, told every frame: a thing that comes into the strip while the
    // pointer is over it does not scroll the strip under the pointer, where the next click would
    // take the neighbour of what the player points at; the strip shows it once the pointer is off
    // the strip (unless the arrows have moved the strip meanwhile).
    void PointAt(i16 x, i16 y);
    // The items' own update, the panel's scroll commands and the scroll slide.
    void Update(float seconds);

    std::size_t GetCount() const { return m_items.size(); }
    const std::deque<CSpyItem*>& GetItems() const { return m_items; }
    const CInventoryStrip& GetStrip() const { return m_strip; }

    // The item count, the references' texts as a counted list, the scroll index and offset.
    // Loading drops references that no longer resolve, puts an index past the items back to the
    // start and a slide longer than the strip (or not a number) at rest.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

private:
    static constexpr u16 kColumnWidth = 39;

    // Puts the item in inventory mode at the index, at rest.
    void Insert(CSpyItem* item, std::size_t index);
    static void Play(aSound* sound);

    CInventoryStrip m_strip;
    CDialogSpyGamePanel* m_panel = nullptr;
    CRoomItemLookup* m_rooms = nullptr;
    aSound* m_putSound = nullptr;
    aSound* m_takeSound = nullptr;
    aGraphServer* m_graph = nullptr;
    const aImage* m_shadow = nullptr;
    std::deque<CSpyItem*> m_items;
    // What TakeItemAt took last, and from where; null once it came back or was used up.
    CSpyItem* m_taken = nullptr;
    std::size_t m_takenIndex = 0;
    // The pointer over the strip at the last PointAt, and a thing added under it still to show.
    bool m_pointerOver = false;
    bool m_showAdded = false;
};
