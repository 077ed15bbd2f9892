// Stand-ins for the investigation model and the rooms manager, as the rooms reach them: an
// inventory that keeps the names of what it was given, personages that answer every script
// question with nothing, a personages manager holding them by name, and a rooms manager that
// knows no other room.
#pragma once

#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <map>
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

class FakePersonage final : public CPersonage {
public:
    CInventory& GetInventory() override { return inventory; }
    CRoomInfo* GetRoomInfo() override { return &roomInfo; }
    void ChangeItemInfo(const ItemRef&, const std::string&, const std::string&) override {}
    void EnterRoom(const std::string& roomName) override { rooms.push_back(roomName); }
    bool SetFocusedItem(const std::string& itemName) override
    {
        focused = itemName;
        return false;
    }
    std::string GetFocusedItemAbout() override { return {}; }
    std::string GetFocusedItemBadUse() override { return {}; }
    std::string PeekFocusedItemBadUse() override { return {}; }
    std::string GetFocusedItemClickUse() override { return {}; }
    bool IsFocusedItemSelfUse() override { return false; }
    bool IsFocusedItemUsable() override { return false; }
    void OnClickAtFocusedItem() override {}
    void OnPickFocusedItem() override {}
    void OnUseInventoryItemToFocusedItem(const std::string&) override {}
    std::string GetItemClickUse(const ItemRef&) override { return {}; }
    std::string GetItemAbout(const ItemRef&) override { return {}; }
    std::string GetItemSuccessApply(const std::string&) override { return {}; }
    ItemRef GetUseTarget(const std::string&) override { return {}; }
    void SetUseTargetForItem(const std::string&, const ItemRef&) override {}
    std::string GetRoomEnterText() override { return {}; }
    std::string GetRoomTask() override { return {}; }

    FakeInventory inventory;
    CRoomInfo roomInfo;
    std::string focused;
    std::vector<std::string> rooms;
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

class FakeRoomsManager final : public CRoomsManager {
public:
    bool RoomHasItem(const std::string&, const std::string&) const override { return false; }
    CSpyItem* GetRoomItem(const std::string&, const std::string&) override { return nullptr; }
};

} // namespace game_testing
