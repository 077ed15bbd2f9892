// CInvCards: the screen of the card album, "InvCards". Every investigation card the player has
// collected is a thumbnail item of this room named "ICO_" followed by the card's name; the
// thumbnail's user string stays empty until the card is opened and then holds the name of the
// investigation in which it was found. Items of a card page carry a Group; a click on an item
// shows the group its user string names (an item whose name begins with "CLOSE" hides it).
//
// The pictures of the cards are "<card>.jng" in "Images/InvCards/" of the room's data folder,
// else of its language folder; each call loads a new image the caller owns.
//
// Saved after the game room's record (room_base.h):
//   u8 album empty, u8 new card, u8 first visit, u8 card opened, the tip card's reference.
// A record that does not read whole changes nothing. Main thread only.
#pragma once

#include "spygame/rooms/room_base.h"

#include <memory>
#include <string>

class aImage;
class CSpyItem;

// The thumbnail of the card or docket: the room's item "ICO_" + name, or null (nothing logged).
CSpyItem* find_thumbnail_item(CBaseRoomBase& room, const std::string& name);

// The pictures of an album's entries: "<name>.jng" (a leading "ICO_" dropped from names longer
// than it) in the sub-folder of the room's image folder, else of its language image folder. The
// two folders are worked out from the room's image lists on the first load and kept.
class CAlbumPictures {
public:
    // subFolder ends in "/" ("InvCards/", "Clues/").
    explicit CAlbumPictures(std::string subFolder);
    // A new image of the first folder holding the file, in A4R4G4B4 on a 16-bit display and
    // A8R8G8B8 on a 32-bit one; empty when neither folder holds it.
    std::shared_ptr<aImage> Load(aGraphServer& graph, const std::string& imagesList, const std::string& langImagesList,
        const std::string& name);
    // The file name an entry's picture has: "ICO_KEY" and "KEY" both give "KEY.jng", "ICO_"
    // gives "ICO_.jng".
    static std::string FileName(const std::string& name);

private:
    std::string m_subFolder;
    bool m_foldersKnown = false;
    std::string m_folders[2];
};

class CInvCards : public CRoomBase {
public:
    static const char* GetClassStaticName() { return "InvCards"; }

    // The personage's inventory strip is not used on this screen.
    explicit CInvCards(const CRoomServices& services);
    ~CInvCards() override;

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    std::string GetClassName() const override;
    // The game room's Unload; no tip card (the items are gone).
    void Unload() override;
    // Active or state 4 only: the contract's Enter; the panel's "Clues" button disabled, the
    // back button shown and the new-card pulse ended; every grouped item shown exactly when its
    // card is opened (the last one shown becomes the tip card).
    void Enter(const std::string& investigationName, CSpyItem* itemToPass) override;
    // Active only: the contract's Leave, the "Clues" button enabled again, no longer a first
    // visit.
    void Leave() override;
    // State 8 becomes 9: a pick on this screen goes nowhere.
    void PutPickedItemToInventory() override;
    // A click on an unlocked item: an inventory item is picked; any other item shows the group
    // its user string names (hides it when its name begins with "CLOSE"). Else the game room's
    // click handler.
    void OnMouse(float seconds) override;
    // Nothing in states 0 to 2. Partial: the cards opened in the investigation are withdrawn
    // (their user strings emptied); else the room's Reset, a first visit again, no card opened.
    // Both: no new card, no tip card.
    virtual void ResetCards(bool partial, std::string investigationName);

    // Active or state 4 only: the card's thumbnail shows and keeps the investigation's name
    // (text), the "Clues" button pulses, the album is no longer empty. False (logged) when the
    // room has no thumbnail for the card.
    bool OpenNewCard(const std::string& name, const std::string& text);
    // Active or state 4 only: the card's picture (see CAlbumPictures), else empty.
    std::shared_ptr<aImage> GetCardImage(const std::string& name);
    // Nothing for an empty group; else each item of the group is visible exactly when show is
    // true and its card is opened.
    void ShowGroup(const std::string& group, bool show);

    // Read (and m_albumEmpty written) by the investigation.
    CSpyItem* m_tipCard = nullptr;
    bool m_firstVisit = false;

protected:
    // The album's fields after the game room's record.
    bool IsRecordTailWhole(aByteReader& rest) override;

    // Kept in the record; nothing else reads them.
    bool m_cardOpened = false;
    bool m_newCard = false;

public:
    bool m_albumEmpty = true;

private:
    CAlbumPictures m_pictures{"InvCards/"};
};
