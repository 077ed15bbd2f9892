// Stand-ins for the investigation model and the rooms manager, as the rooms reach them: an
// inventory that keeps the names of what it was given, personages whose item scripts the test
// writes, a personages manager holding them by name, and a rooms manager that
// knows the rooms a test gives it.
#pragma once

#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace game_testing {

class FakeInventory final : public CInventory {
public:
    void AddItem(CSpyItem* item) override { items.push_back(item); }
    CSpyItem* RemoveItem(const std::string& name) override
    {
        const auto found = find(name);
        if (found == items.end())
            return nullptr;
        CSpyItem* item = *found;
        items.erase(found);
        return item;
    }
    bool HasItem(const std::string& name) const override { return find(name) != items.end(); }
    void SetEnabled(bool on) override { enabled = on; }
    aRect16 GetInventoryArea() const override { return area; }
    void Draw() override {}

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const CSpyItem* item : items)
            out.push_back(item->GetName());
        return out;
    }

    std::vector<CSpyItem*> items;
    bool enabled = true;
    aRect16 area{};

private:
    std::vector<CSpyItem*>::const_iterator find(const std::string& name) const
    {
        return std::find_if(items.begin(), items.end(), [&](const CSpyItem* item) { return item->GetName() == name; });
    }
};

// A personage whose item scripts are a table the test fills: an item without a row has no
// script. Every script call the rooms make is appended to `calls` ("SetFocusedItem KEY",
// "OnPickFocusedItem KEY", ...), so a test can assert the order of a room's questions.
class FakePersonage final : public CPersonage {
public:
    struct Script {
        bool usable = false;
        // UseTo "ONESELF".
        bool selfUse = false;
        std::string about, badUse, clickUse, successApply;
        ItemRef useTo;
    };

    CInventory& GetInventory() override { return inventory; }
    CRoomInfo* GetRoomInfo() override { return &roomInfo; }
    void ChangeItemInfo(const ItemRef& item, const std::string& key, const std::string& value) override
    {
        calls.push_back("ChangeItemInfo " + item.item + " " + key + " " + value);
    }
    void EnterRoom(const std::string& roomName) override { rooms.push_back(roomName); }
    bool SetFocusedItem(const std::string& itemName) override
    {
        focused = itemName;
        calls.push_back("SetFocusedItem " + itemName);
        return scripts.count(itemName) != 0;
    }
    std::string GetFocusedItemAbout() override { return script().about; }
    std::string GetFocusedItemBadUse() override
    {
        calls.push_back("GetFocusedItemBadUse " + focused);
        return script().badUse;
    }
    std::string PeekFocusedItemBadUse() override { return script().badUse; }
    std::string GetFocusedItemClickUse() override { return script().clickUse; }
    bool IsFocusedItemSelfUse() override { return script().selfUse; }
    bool IsFocusedItemUsable() override { return script().usable; }
    void OnClickAtFocusedItem() override { calls.push_back("OnClickAtFocusedItem " + focused); }
    void OnPickFocusedItem() override { calls.push_back("OnPickFocusedItem " + focused); }
    void OnUseInventoryItemToFocusedItem(const std::string& name) override
    {
        calls.push_back("OnUseInventoryItemToFocusedItem " + name + " " + focused);
    }
    std::string GetItemClickUse(const ItemRef& item) override { return scriptOf(item.item).clickUse; }
    std::string GetItemAbout(const ItemRef& item) override { return scriptOf(item.item).about; }
    std::string GetItemSuccessApply(const std::string& itemName) override { return scriptOf(itemName).successApply; }
    ItemRef GetUseTarget(const std::string& itemName) override { return scriptOf(itemName).useTo; }
    // The item in text form ("room:item" or a bare name); its script is made when missing, and
    // it is used on itself exactly when the target is "ONESELF", as the model's would be.
    void SetUseTargetForItem(const std::string& item, const ItemRef& target) override
    {
        const std::string name = ItemRef::Parse(item).item;
        calls.push_back("SetUseTargetForItem " + name + " " + target.item);
        Script& script = scripts[name];
        script.useTo = target;
        script.selfUse = target.item == "ONESELF";
    }
    std::string GetRoomEnterText() override { return enterText; }
    std::string GetRoomEnterAgainText() override { return enterAgainText; }
    std::string GetRoomTask() override { return roomTask; }
    std::string GetOptionalRoomTask() override { return optionalTask; }
    CRoomInfo* GetOptionalRoomInfo() override { return hasOptionalRoom ? &optionalRoomInfo : nullptr; }

    FakeInventory inventory;
    CRoomInfo roomInfo;
    CRoomInfo optionalRoomInfo;
    bool hasOptionalRoom = false;
    std::map<std::string, Script> scripts;
    std::string enterText, enterAgainText, roomTask, optionalTask;
    std::string focused;
    std::vector<std::string> rooms;
    std::vector<std::string> calls;

private:
    const Script& scriptOf(const std::string& name) const
    {
        static const Script none;
        const auto found = scripts.find(name);
        return found == scripts.end() ? none : found->second;
    }
    const Script& script() const { return scriptOf(focused); }
};

class FakePersonages final : public CPersonagesManager {
public:
    CPersonage* GetCurrentPersonage() override { return current; }
    CPersonage* GetPersonage(const std::string& name) override
    {
        const auto found = byName.find(name);
        return found == byName.end() ? nullptr : &found->second;
    }

    std::map<std::string, FakePersonage> byName;
    CPersonage* current = nullptr;
};

// Knows the rooms the test lists, by their item managers.
class FakeRoomsManager final : public CRoomsManager {
public:
    using CRoomsManager::CRoomsManager;

    bool RoomHasItem(const std::string& room, const std::string& item) const override
    {
        const auto found = rooms.find(room);
        return found != rooms.end() && found->second->HasItem(item);
    }
    CSpyItem* GetRoomItem(const std::string& room, const std::string& item) override
    {
        const auto found = rooms.find(room);
        return found == rooms.end() ? nullptr : found->second->GetItem(item);
    }

    std::map<std::string, CSpyItemManager*> rooms;

    // Rooms RoomExists reports besides the manager's own (the map hides doors to rooms it does
    // not have).
    bool RoomExists(const std::string& name) const override
    {
        return existingRooms.count(name) != 0 || CRoomsManager::RoomExists(name);
    }
    std::set<std::string> existingRooms;
};

} // namespace game_testing
