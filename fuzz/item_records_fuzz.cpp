// Fuzzes the item manager's record reader: the bytes are the payload of a room's
// "SpyItemManager : <room>" record, loaded into a room whose items are those of
// item_records_room.h plus a clone of "HAND" under the same name.
// Checks: nothing reads outside its bytes (the sanitizers); only a failed reader fails the
// load; a record that loads writes back to a record that loads into the same state.
#include "fuzz_check.h"
#include "item_records_room.h"
#include "scene_fuzz_room.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fuzzing::check;

struct ItemRecordsSetup : SceneFuzzRoom {
    ItemRecordsSetup()
        : SceneFuzzRoom("item_records_fuzz_")
    {
        write("objects.ini", kItemRecordsObjectsIni);
        write("items.ini", kItemRecordsItemsIni);
    }

    void build(CSpyItemManager& manager) const
    {
        manager.CreateItems(nullptr, "Hall", folder, folder, folder + "objects.ini");
        manager.ResolveAll();
        manager.CloneItem("HAND", "HAND");
    }
};

ItemRecordsSetup& itemRecordsSetup()
{
    static ItemRecordsSetup instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ItemRecordsSetup& s = itemRecordsSetup();
    SaveLoadSystem system;
    CSpyItemManager manager(s.services);
    s.build(manager);

    aByteReader in(data, size);
    const bool loaded = manager.LoadSelf(system, in);
    check(in.position() <= size);
    check(in.failed() == !loaded);
    if (!loaded)
        return 0;
    const std::vector<u8> after = savedPayload(manager);
    CSpyItemManager again(s.services);
    s.build(again);
    aByteReader back(after.data(), after.size());
    check(again.LoadSelf(system, back));
    check(back.position() == after.size());
    check(savedPayload(again) == after);
    return 0;
}
