// CPersonage and CPersonagesManager: the investigation's characters, as the rooms and the panel
// reach them. A personage carries the item scripts of the investigation (what an item says when
// looked at, where it is used, what a click on it does), its find lists and its inventory. The
// investigation model implements both; rooms look the current personage up anew each time, as
// it may change between frames.
//
// "The focused item" is the item of the current room a room last named with SetFocusedItem;
// the calls about it answer from that item's script.
#pragma once

#include "spygame/modelservices/find_items.h"
#include "spygame/scene/item_ref.h"

#include <string>
#include <vector>

class CInventory;

class CPersonage {
public:
    // The personage's record of one room.
    struct CRoomInfo {
        // The room's task list as the panel shows it and the rooms strike it off: quest items and
        // the hidden items to find, then the items to click and to use.
        std::vector<CFindItemsGroup> taskList;
    };

    virtual CInventory& GetInventory() = 0;
    // The record of the personage's current room; null when it has none.
    virtual CRoomInfo* GetRoomInfo() = 0;

    // With key "UseTo" sets the use target of the item's scripts from the value's text form
    // ("" or "NONE": it goes nowhere).
    virtual void ChangeItemInfo(const ItemRef& item, const std::string& key, const std::string& value) = 0;
    // The personage is now in the room; counts the entries.
    virtual void EnterRoom(const std::string& roomName) = 0;

    // Makes the item of the current room the focused item; true when it has a script.
    virtual bool SetFocusedItem(const std::string& itemName) = 0;
    // The text keys of the focused item's script ("" when none). GetFocusedItemBadUse counts one
    // attempt and records the item as clicked; PeekFocusedItemBadUse only reads.
    virtual std::string GetFocusedItemAbout() = 0;
    virtual std::string GetFocusedItemBadUse() = 0;
    virtual std::string PeekFocusedItemBadUse() = 0;
    // "INVDOCKET", "INVDOCKET_NOSHOW", "INVCARD", "EVIDENCE" or a text key; "" when none.
    virtual std::string GetFocusedItemClickUse() = 0;
    // The focused item's use target is the item itself ("ONESELF").
    virtual bool IsFocusedItemSelfUse() = 0;
    // The focused item is used on something other than itself, or a task of the room asks for it.
    virtual bool IsFocusedItemUsable() = 0;
    // A click on a focused item used on itself: counts it and records it as used and clicked.
    virtual void OnClickAtFocusedItem() = 0;
    // The focused item was picked: recorded as found, its pick scripts applied.
    virtual void OnPickFocusedItem() = 0;
    // The named inventory item was used on the focused item: its use script.
    virtual void OnUseInventoryItemToFocusedItem(const std::string& inventoryItemName) = 0;

    // ClickUse and About of an item's script by reference (GetItemAbout counts the view).
    virtual std::string GetItemClickUse(const ItemRef& item) = 0;
    virtual std::string GetItemAbout(const ItemRef& item) = 0;
    // The SuccessApply text key of the item's first script.
    virtual std::string GetItemSuccessApply(const std::string& itemName) = 0;
    // The UseTo target of the first script of the item: item "NONE" goes nowhere, item
    // "ONESELF" is the item itself; empty when the item has no script.
    virtual ItemRef GetUseTarget(const std::string& itemName) = 0;
    // Sets the UseTo target of every script of the item given in text form ("room:item").
    virtual void SetUseTargetForItem(const std::string& item, const ItemRef& target) = 0;

    // The current room's FirstEnter text on the first entry when it has one, else its
    // EnterToRoom text.
    virtual std::string GetRoomEnterText() = 0;
    // The current room's EnterToRoom text alone: what every entry after the first says. A room
    // returned to out of a close-up compares it with the one of its last entry, to tell whether
    // the story changed it meanwhile.
    virtual std::string GetRoomEnterAgainText() = 0;
    // The RoomTask text of the current room.
    virtual std::string GetRoomTask() = 0;
    // The optional task of the current room: its text key ("" when none) and its find list
    // (null when the personage has no optional record for the room).
    virtual std::string GetOptionalRoomTask() = 0;
    virtual CRoomInfo* GetOptionalRoomInfo() = 0;

protected:
    ~CPersonage() = default;
};

class CPersonagesManager {
public:
    // The personage the player plays now; null before the investigation picks one.
    virtual CPersonage* GetCurrentPersonage() = 0;
    // The personage of the name, or null.
    virtual CPersonage* GetPersonage(const std::string& name) = 0;

protected:
    ~CPersonagesManager() = default;
};
