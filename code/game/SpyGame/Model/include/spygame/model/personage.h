// A personage of the investigation with its scripts: what each item of each room says when this
// character looks at it, clicks it or uses something on it, what it may be used on, the change
// scripts run when an item is picked or used, the room texts and task lists, the investigation's
// task list, its inventory, and the item the mouse is on (the focused item).
//
// Everything comes from the personage's ".ai" scripts, read once per investigation (LoadAI); a
// script value becomes current at the next Reset, and play changes only the current values, the
// counters and the lists' marks, which the save keeps. Rooms know it through the interface
// CPersonage, which takes that name, hence the concrete class's.
//
// Every personage alive is listed in one registry, in creation order: change scripts addressed
// to a personage by name reach it there, active in the investigation or not.
//
// Main thread only.
#pragma once

#include "spygame/base/save_container.h"
#include "spygame/model/inventory.h"
#include "spygame/modelservices/find_items.h"
#include "spygame/modelservices/personage.h"
#include "spygame/scene/item_ref.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class aOptionsFile;
class CPersonagesRoster;

// One entry of a change script: sets one text of an item or a room for a personage.
struct ItemInfoChange {
    // Empty: the personage that runs the script; "ALL": every personage.
    std::string personage;
    // Empty room: the current room; empty item: the focused item; item "ROOM": the room's own
    // texts; an item with "?" reaches every item script of the room it matches.
    ItemRef target;
    // "About", "ClickUse", "BadUse", "SuccessApply", "UseTo", or for a room "FirstEnter",
    // "EnterToRoom", "RoomTask".
    std::string type;
    std::string value;

    friend bool operator==(const ItemInfoChange&, const ItemInfoChange&) = default;
};

// A named state change; kept with the item's script, applied by nothing.
struct StateChange {
    std::string personage;
    std::string type;
    std::string value;

    friend bool operator==(const StateChange&, const StateChange&) = default;
};

class CScriptedPersonage : public CPersonage, public SaveLoadEntity {
public:
    // The script of one item for this personage. Five texts are held twice: as the script read
    // them and as play changed them (the current ones, which the save keeps).
    struct CItemInfo {
        // Successful uses: clicked as a self-use item, or the target of an inventory item.
        i32 useCount = 0;
        // Clicks, looks, refusals, self-uses and uses on it (also of the inventory item used).
        i32 clickCount = 0;
        std::string about, clickUse, successApply, badUse;
        ItemRef useTo;
        std::string scriptAbout, scriptClickUse, scriptSuccessApply, scriptBadUse;
        ItemRef scriptUseTo;
        std::vector<StateChange> changeStateAtUse;
        std::vector<ItemInfoChange> changeItemInfoAtUse;
        std::vector<ItemInfoChange> changeItemInfoAtPick;

        // Counters 0, the script's texts current.
        void Reset();
        // The counters and the current texts; the script's values come from the scripts again.
        void Save(aByteWriter& out) const;
        bool Load(aByteReader& in);
    };

    // The personage's record of one room.
    struct CRoomInfo : CPersonage::CRoomInfo {
        std::string firstEnter, enterToRoom, roomTask;
        std::string scriptFirstEnter, scriptEnterToRoom, scriptRoomTask;
        // How the room's hidden-item list is drawn: difficulty 0 to 5, entries, named groups.
        i32 iSpyDiffLevel = 2;
        i32 iSpyItemsCount = 0;
        i32 maxDoubleItemsCount = 2;
        std::vector<std::string> questItemsGroupsToFind;
        std::vector<CFindItemsGroup> questItemsToFind;
        std::vector<CFindItemsGroup> mustClickItems;
        std::vector<CFindItemsGroup> mustUseItems;
        // EnterRoom calls since the last reset.
        i32 entryCount = 0;
        // The hidden items to spot; taskList holds them too, with the rest of the room's tasks.
        std::vector<CFindItemsGroup> findList;

        // No entries, the script's texts current, every list's marks cleared.
        void Reset();
        void Save(aByteWriter& out) const;
        bool Load(aByteReader& in);
    };

    // The personage's task for the whole investigation.
    struct CInvestigationInfo {
        std::string invTask;
        std::vector<CFindItemsGroup> taskList;
    };

    // "<Personage:" and the name; listed in the registry.
    explicit CScriptedPersonage(std::string name);
    ~CScriptedPersonage() override;
    CScriptedPersonage(const CScriptedPersonage&) = delete;
    CScriptedPersonage& operator=(const CScriptedPersonage&) = delete;

    // Every personage alive, in creation order.
    static const std::vector<CScriptedPersonage*>& Registry();

    // Reads folder + name + ".ai" for the room: [INVESTIGATION], [ROOM] and one script per
    // other section, each replacing an earlier script of the same item. False, changing
    // nothing, without a name or a file. A damaged file is read as far as it makes sense and
    // logged once, with its first damaged line.
    virtual bool LoadAI(const std::string& folder, const std::string& room);
    // The same over a script's text (the file's bytes); path names it in log lines.
    virtual bool LoadAIText(std::string_view text, const std::string& path, const std::string& room);
    // Back to a new game: the scripts' texts current, counters and marks 0, the room lists
    // generated anew (regenerate) or only cleared, the inventory emptied.
    virtual void Reset(bool regenerate);
    // Draws the room's hidden-item list from the manager's buckets of the room (by difficulty, at
    // most MaxDoubleItemsCount doubles, the buckets sorted anew once when they run dry), then
    // builds its task list: quest items and quest item groups with the hidden items, shuffled,
    // then the items to click and to use in script order. A list that cannot be filled ends short
    // with a log line.
    virtual void GenItemsListToFind(const std::string& room, CRoomInfo& info);

    // The manager whose buckets and rooms the lists are drawn from; none: empty hidden-item lists.
    void SetManager(CPersonagesRoster* manager) { m_manager = manager; }
    CPersonagesRoster* GetManager() const { return m_manager; }

    const std::string& GetName() const { return m_name; }
    std::string GetInvestigationTask() const { return m_investigation.invTask; }
    const CInvestigationInfo& GetInvestigationInfo() const { return m_investigation; }
    // The record of the room, made with its defaults when missing.
    CRoomInfo& GetRoomInfo(const std::string& room);
    const std::map<std::string, CRoomInfo, std::less<>>& GetRoomInfos() const { return m_rooms; }
    const std::map<ItemRef, CItemInfo>& GetItemInfos() const { return m_items; }
    // The item's script, or null.
    const CItemInfo* FindItemInfo(const ItemRef& ref) const;
    CItemInfo* FindItemInfo(const ItemRef& ref);
    CPersonageInventory& Inventory() { return m_inventory; }
    const ItemRef& GetFocusedItem() const { return m_focused; }
    const std::map<std::string, std::string>& GetStateValues() const { return m_states; }

    // CPersonage: rooms, the map and the investigation.
    CInventory& GetInventory() override { return m_inventory; }
    // The current room's record (made when missing); null before any room was entered.
    CPersonage::CRoomInfo* GetRoomInfo() override;
    void EnterRoom(const std::string& room) override;
    std::string GetRoomEnterText() override;
    std::string GetRoomEnterAgainText() override;
    std::string GetRoomTask() override;
    std::string GetOptionalRoomTask() override { return {}; }
    CPersonage::CRoomInfo* GetOptionalRoomInfo() override { return nullptr; }
    bool SetFocusedItem(const std::string& itemName) override;
    bool IsFocusedItemUsable() override;
    bool IsFocusedItemSelfUse() override { return IsItemSelfUse(m_focused); }
    bool IsItemSelfUse(const ItemRef& ref) const;
    ItemRef GetUseTarget(const std::string& itemName) override;
    std::string GetItemAbout(const ItemRef& ref) override;
    std::string GetFocusedItemAbout() override { return GetItemAbout(m_focused); }
    std::string GetItemClickUse(const ItemRef& ref) override;
    std::string GetFocusedItemClickUse() override { return GetItemClickUse(m_focused); }
    std::string GetItemSuccessApply(const std::string& itemName) override;
    std::string GetItemBadUse(const ItemRef& ref);
    std::string GetFocusedItemBadUse() override { return GetItemBadUse(m_focused); }
    std::string PeekItemBadUse(const ItemRef& ref) const;
    std::string PeekFocusedItemBadUse() override { return PeekItemBadUse(m_focused); }
    void OnPickFocusedItem() override;
    void OnClickAtFocusedItem() override { OnClickAtFocusedItem(m_focused); }
    void OnClickAtFocusedItem(const ItemRef& ref);
    void OnUseInventoryItemToFocusedItem(const std::string& inventoryItemName) override;
    void SetUseTargetForItem(const std::string& item, const ItemRef& target) override;

    // Scripts and progress: story events, the investigation and the map.
    void ChangeItemInfo(const ItemRef& ref, const std::string& type, const std::string& value) override;
    void ChangeRoomInfo(const std::string& room, const std::string& type, const std::string& value);
    void ApplyItemScripts(const std::vector<ItemInfoChange>& changes);
    void ApplyItemInfoChange(const ItemRef& target, const std::string& type, const std::string& value);
    virtual void OnItemFound(const ItemRef& ref);
    virtual void OnItemClicked(const ItemRef& ref);
    virtual void OnItemUsed(const ItemRef& ref);
    int GetItemUseCount(const ItemRef& ref) const;
    int GetItemClickCount(const ItemRef& ref) const;
    // True without a record for the room, or when every group of the list is done.
    bool IsRoomISpyListDone(const std::string& room) const;
    bool IsRoomTaskListDone(const std::string& room) const;
    // A story event finished the task for the personage: the last group of the investigation's
    // task list with that display name has nothing left; false when no group has the name.
    bool CompleteInvestigationTask(const std::string& task);

    // One change-script entry ("@Pers:#Room:$Item:Type:Value", every tag optional). Without a
    // type it logs under the personage's name and keeps the rest as the value.
    ItemInfoChange ParseKey_ChangeItemInfo(std::string_view entry) const;
    StateChange ParseKey_ChangeState(std::string_view entry) const;
    // Appends one unnamed group of one item of that kind per listed name.
    static void ParseKey_ItemsList(std::vector<CFindItemsGroup>& list, std::string_view value, i32 kind);

    // The focused reference, the state values, the item scripts, the rooms, the investigation's
    // list; the inventory is a child record of its own.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    void SaveChildren(SaveLoadSystem& system) override;
    void LoadChildren(SaveLoadSystem& system) override;

protected:
    // The record as loading reads it, before it replaces anything: a record is taken whole or
    // not at all, also when a derived personage's part follows it.
    struct LoadedRecord {
        ItemRef focused;
        std::map<std::string, std::string> states;
        std::map<ItemRef, CItemInfo> items;
        std::map<std::string, CRoomInfo, std::less<>> rooms;
        std::vector<CFindItemsGroup> investigationList;
    };
    bool ReadRecord(aByteReader& in, LoadedRecord& record) const;
    void ApplyRecord(LoadedRecord&& record);

    // The room's quest item group: its quest items (inventory or cursor), named after the group;
    // logged and empty when the room has no such group.
    CFindItemsGroup QuestItemsGroup(const std::string& room, const std::string& group) const;
    // The script of the reference, made empty when missing.
    CItemInfo& ItemInfo(const ItemRef& ref);
    // The first script, in reference order, of an item of that name in any room.
    CItemInfo* FirstItemInfoNamed(const std::string& itemName);
    const CItemInfo* FirstItemInfoNamed(const std::string& itemName) const;

private:
    class ScriptReader;

    std::string m_name;
    CPersonagesRoster* m_manager = nullptr;
    // Item: the focused item's name; room: the current room.
    ItemRef m_focused;
    std::map<std::string, std::string> m_states;
    std::map<std::string, std::string> m_initialStates;
    std::map<ItemRef, CItemInfo> m_items;
    std::map<std::string, CRoomInfo, std::less<>> m_rooms;
    CInvestigationInfo m_investigation;
    CPersonageInventory m_inventory;
};
