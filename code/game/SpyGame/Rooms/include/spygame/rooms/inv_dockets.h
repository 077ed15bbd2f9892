// CInvDockets: the screen of the docket album, "InvDockets". The evidence dockets the player has
// collected are thumbnail items "ICO_" + the docket's name, as on the card screen (inv_cards.h),
// grouped by the place where they were found: a docket's Group is its place. The items of the
// group "ROOM_BUTTON" are the place buttons; a button is named after the place it shows and its
// user string names that place's group. The screen keeps a value text per docket (what the
// personage said about the item) and opens on the place shown last.
//
// The pictures of the dockets are "<docket>.jng" in "Images/Clues/" of the room's data folder,
// else of its language folder.
//
// Saved after the game room's record (room_base.h):
//   u8 album empty, the docket values (u32 count, then per docket in name order its name and
//   its value, each a text), u8 new docket, u8 first visit, u8 docket opened, the tip docket's
//   reference, the tip room button's reference.
// The place shown last is not saved. A record that does not read whole changes nothing. Main
// thread only.
#pragma once

#include "spygame/rooms/inv_cards.h"

#include <map>
#include <memory>
#include <string>

class CInvDockets : public CRoomBase {
public:
    static const char* GetClassStaticName() { return "InvDockets"; }
    // The Group of the place buttons.
    static constexpr const char* kRoomButtonGroup = "ROOM_BUTTON";
    // A place button not shown and the one shown.
    static constexpr u32 kDimmed = 0xFF808080;
    static constexpr u32 kLit = 0xFFFFFFFF;

    // The personage's inventory strip is not used on this screen; the album starts empty.
    explicit CInvDockets(const CRoomServices& services);
    ~CInvDockets() override;

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    std::string GetClassName() const override;
    // The game room's Unload; no tip docket or room button (the items are gone).
    void Unload() override;
    // Active or state 4 only: the contract's Enter; the panel's "Evidences" button disabled, the
    // back button shown and the new-evidence pulse ended; the buttons of the places that hold an
    // opened docket shown (the current place's lit, the others dimmed and highlighted), and the
    // opened dockets of the current place. The last item shown becomes the tip room button.
    void Enter(const std::string& investigationName, CSpyItem* itemToPass) override;
    // Active only: the contract's Leave, the "Evidences" button enabled again, no longer a first
    // visit.
    void Leave() override;
    // State 8 becomes 9: a pick on this screen goes nowhere.
    void PutPickedItemToInventory() override;
    // A click on an unlocked item: an inventory item is picked; any other item shows the group
    // its user string names (a thumbnail hides it) and is lit. Else the game room's click
    // handler.
    void OnMouse(float seconds) override;
    // Every item; the place button under the cursor lit while it draws.
    void DrawItems() override;
    // Nothing in states 0 to 2. Partial: the dockets opened in the investigation are withdrawn;
    // else the room's Reset, a first visit again, no docket opened. Both: no new docket, no tip
    // docket or room button; the values and the current place stay.
    virtual void ResetDockets(bool partial, std::string investigationName);

    // Active or state 4 only: the docket's thumbnail shows and keeps the investigation's name
    // (text), its place becomes the current one, its value is kept, the "Evidences" button
    // pulses. False (logged) when the room has no thumbnail for the docket.
    bool OpenNewCard(const std::string& name, const std::string& text, const std::string& value);
    // Active or state 4 only: the docket's picture (see CAlbumPictures), else empty.
    std::shared_ptr<aImage> GetDocketImage(const std::string& name);
    // The value of the docket whose thumbnail is named (the first four characters, the "ICO_",
    // dropped); "" when there is none. A name of four characters or fewer names the docket "".
    std::string GetDocketValue(const std::string& name) const;
    // The name is used as it stands.
    void SetDocketValue(const std::string& name, const std::string& value);
    // The thumbnails of a and b exchange their user strings and b gets the value; nothing when
    // either thumbnail is missing.
    void SwapEvidences(const std::string& a, const std::string& b, const std::string& value);
    // Nothing for an empty group. Else it becomes the current place: its items are visible
    // exactly when show is true and they are opened, the place buttons are dimmed and
    // highlighted, every other item is hidden.
    void ShowGroup(const std::string& group, bool show);

    const std::string& GetCurrentGroup() const { return m_currentGroup; }
    const std::map<std::string, std::string>& GetDocketValues() const { return m_docketValues; }

    // Read (and m_albumEmpty written) by the investigation.
    CSpyItem* m_tipDocket = nullptr;
    CSpyItem* m_tipRoomButton = nullptr;
    bool m_firstVisit = false;

protected:
    // The album's fields after the game room's record.
    bool IsRecordTailWhole(aByteReader& rest) override;

    // Kept in the record; nothing else reads them.
    bool m_docketOpened = false;
    bool m_newDocket = false;
    std::string m_currentGroup;
    std::map<std::string, std::string> m_docketValues;

public:
    bool m_albumEmpty = true;

private:
    CAlbumPictures m_pictures{"Clues/"};
};
