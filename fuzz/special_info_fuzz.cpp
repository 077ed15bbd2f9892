// Fuzzes the reader of the rooms' special-info blob (a room count, then per room its name and
// its key/value pairs). Checks: nothing reads outside its bytes (the sanitizers); a refused blob
// leaves the store as it was; one that loads writes back to a blob that loads into the same
// store, read to its end.
#include "fuzz_check.h"
#include "spygame/rooms/special_info_saver.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using fuzzing::check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CSpecialInfoSaver store;
    store.SelectRoom("Kept");
    store.SetKey("item", "1");
    const auto before = store.GetRooms();

    aByteReader in(data, size);
    if (!store.Load(in)) {
        check(store.GetRooms() == before);
        return 0;
    }
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    store.Save(out);
    CSpecialInfoSaver again;
    aByteReader back(bytes.data(), bytes.size());
    check(again.Load(back) && back.remaining() == 0);
    check(again.GetRooms() == store.GetRooms());
    return 0;
}
