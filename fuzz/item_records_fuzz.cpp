// Fuzzes the item manager's record reader: the bytes are the payload of a room's
// "SpyItemManager : <room>" record, loaded into a room whose items are those of
// item_records_room.h plus a clone of "HAND" under the same name.
// Checks: nothing reads outside its bytes (the sanitizers); only a failed reader fails the
// load; a record that loads writes back to a record that loads into the same state.
#include "ox3k/app/a_engine.h"
#include "item_records_room.h"
#include "null_graph_server.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Setup {
    Setup()
    {
        folder = (std::filesystem::temp_directory_path()
                     / ("item_records_fuzz_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                     .string()
            + "/";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "objects.ini", std::ios::binary) << kItemRecordsObjectsIni;
        std::ofstream(folder + "items.ini", std::ios::binary) << kItemRecordsItemsIni;
    }
    ~Setup() { std::filesystem::remove_all(folder); }

    void build(CSpyItemManager& manager) const
    {
        manager.CreateItems(nullptr, "Hall", folder, folder, folder + "objects.ini");
        manager.ResolveAll();
        manager.CloneItem("HAND", "HAND");
    }

    std::string folder;
    aEngine engine{aEngine::nullPlatform()};
    CResManager hub{engine};
    CSceneServices services{hub, nullGraphServer(), nullptr, 6};
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

std::vector<u8> saved(CSpyItemManager& manager)
{
    SaveLoadSystem system;
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    manager.SaveSelf(system, out);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Setup& s = setup();
    SaveLoadSystem system;
    CSpyItemManager manager(s.services);
    s.build(manager);

    aByteReader in(data, size);
    const bool loaded = manager.LoadSelf(system, in);
    check(in.position() <= size);
    check(in.failed() == !loaded);
    if (!loaded)
        return 0;
    const std::vector<u8> after = saved(manager);
    CSpyItemManager again(s.services);
    s.build(again);
    aByteReader back(after.data(), after.size());
    check(again.LoadSelf(system, back));
    check(back.position() == after.size());
    check(saved(again) == after);
    return 0;
}
