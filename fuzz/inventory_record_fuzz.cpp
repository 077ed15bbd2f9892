// Fuzzes the inventory's record reader: the bytes are the payload of an "Inventory : <name>"
// record (the item count, the references' texts as a counted list, the scroll index and offset),
// loaded into an inventory of five cells over rooms that hold four items of which two are held.
// Checks: nothing reads outside its bytes (the sanitizers); a refused record leaves the strip as
// it was; one that loads holds only known items and a scroll index inside them, and writes back
// to a record that loads into the same strip; the strip then scrolls, slides and takes items
// without harm.
#include "fuzz_check.h"
#include "spygame/base/save_container.h"
#include "spygame/model/inventory.h"
#include "spygame/scene/spy_item.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

using fuzzing::check;

// An item without scene objects, 20 by 30 pixels, at the position it is put at.
class SizedItem final : public CSpyItem {
public:
    explicit SizedItem(const ItemRef& ref) { Create(ref, nullptr, nullptr, nullptr); }
    void SetPosition(float x, float y, bool) override { m_position = {x, y}; }
    aVector2 GetPosition() const override { return m_position; }
    u16 GetWidth() const override { return 20; }
    u16 GetHeight() const override { return 30; }

private:
    aVector2 m_position;
};

class InventoryRecordRooms final : public CRoomItemLookup {
public:
    InventoryRecordRooms()
    {
        for (const char* text : {"Hall:Key", "Hall:Box", "Attic:Box:Lid", "Attic:Coin"}) {
            const ItemRef ref = ItemRef::Parse(text);
            items[ref] = std::make_unique<SizedItem>(ref);
        }
    }
    bool RoomHasItem(const std::string& room, const std::string& item) const override
    {
        return items.count(ItemRef{item, room}) != 0;
    }
    CSpyItem* GetRoomItem(const std::string& room, const std::string& item) override
    {
        const auto found = items.find(ItemRef{item, room});
        return found == items.end() ? nullptr : found->second.get();
    }
    std::map<ItemRef, std::unique_ptr<SizedItem>> items;
};

Bytes inventoryRecordSaved(CPersonageInventory& inventory)
{
    SaveLoadSystem system;
    Bytes bytes;
    aByteWriter out(bytes);
    inventory.SaveSelf(system, out);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static InventoryRecordRooms rooms;
    SaveLoadSystem system;
    CPersonageInventory inventory;
    inventory.Init("Fuzz", nullptr, &rooms, nullptr);
    inventory.Fit(aRect16{100, 700, 249, 50});
    inventory.AddItem(rooms.GetRoomItem("Hall", "Key"));
    inventory.AddItem(rooms.GetRoomItem("Attic", "Box:Lid"));
    const Bytes before = inventoryRecordSaved(inventory);

    aByteReader in(data, size);
    const bool loaded = inventory.LoadSelf(system, in);
    check(in.position() <= size);
    if (!loaded) {
        check(inventoryRecordSaved(inventory) == before);
        return 0;
    }
    check(inventory.GetCount() == 0 || inventory.GetStrip().GetScrollIndex() < inventory.GetCount());
    for (const CSpyItem* item : inventory.GetItems())
        check(rooms.items.count(item->GetItemRef()) != 0);
    const Bytes after = inventoryRecordSaved(inventory);
    aByteReader back(after.data(), after.size());
    check(inventory.LoadSelf(system, back));
    check(back.position() == after.size());
    check(inventoryRecordSaved(inventory) == after);

    for (int frame = 0; frame < 8; ++frame) {
        inventory.Update(0.05f);
        if (CSpyItem* item = inventory.TakeItemAt(static_cast<i16>(110 + frame * 30), 710))
            inventory.ReturnItem(item);
    }
    return 0;
}
