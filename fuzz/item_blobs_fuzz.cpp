// Fuzzes the readers of item blobs inside a room's record: the bytes are an item list, then an
// item map, then one item reference, read in that order from one cursor as a room's load reads
// its fields. Checks: nothing reads outside its bytes (the sanitizers), a reader that fails
// fails the cursor and leaves its output as it was, and one that succeeds holds its count's
// entries, each the look-up's answer exactly when both names of its reference were given.
#include "fuzz_check.h"
#include "ox3k/util/a_bytes.h"
#include "spygame/scene/item_ref.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using fuzzing::check;

// Stand-ins for items: the readers only pass them on, nobody dereferences them.
struct alignas(CSpyItem) Token {
    char byte = 0;
};
Token g_tokens[2];
CSpyItem* token(int i) { return reinterpret_cast<CSpyItem*>(&g_tokens[i]); }

// Every room has every item, except the room "gone" (a missing room answers null).
class FakeRooms : public CRoomItemLookup {
public:
    virtual ~FakeRooms() = default;
    bool RoomHasItem(const std::string& room, const std::string&) const override { return room != "gone"; }
    CSpyItem* GetRoomItem(const std::string& room, const std::string& item) override
    {
        check(!room.empty() && !item.empty());
        ++lookups;
        return room == "gone" ? nullptr : token(0);
    }
    int lookups = 0;
};

// The u32 at the cursor, without moving it (the readers are to read it themselves).
u32 peekCount(const aByteReader& in, const std::uint8_t* data)
{
    u32 count = 0;
    if (in.remaining() >= 4)
        std::memcpy(&count, data + in.position(), 4);  // the fuzzing hosts are little-endian
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FakeRooms rooms;
    aByteReader in(data, size);

    const u32 listCount = peekCount(in, data);
    std::vector<CSpyItem*> list{token(1)};
    if (load_item_list(rooms, in, list)) {
        check(list.size() == listCount);
        int resolved = 0;
        for (CSpyItem* item : list) {
            check(item == nullptr || item == token(0));
            resolved += item != nullptr;
        }
        check(resolved <= rooms.lookups);
    } else {
        check(in.failed() && list.size() == 1 && list[0] == token(1));
    }

    const u32 mapCount = peekCount(in, data);
    const int lookupsBefore = rooms.lookups;
    std::map<std::string, CSpyItem*> map{{"before", token(1)}};
    const bool wasFailed = in.failed();
    if (load_item_map(rooms, in, map)) {
        check(!wasFailed && map.size() <= mapCount && (mapCount == 0) == map.empty());
        for (const auto& [key, item] : map)
            check(item == nullptr || item == token(0));
    } else {
        check(in.failed() && map.size() == 1 && map.begin()->second == token(1));
    }
    check(!wasFailed || rooms.lookups == lookupsBefore);

    CSpyItem* item = token(1);
    const std::size_t at = in.position();
    if (load_item_ref(rooms, in, item)) {
        // Both names given and the room not "gone": the look-up's item; else none.
        const char* name = reinterpret_cast<const char*>(data + at);
        const std::string itemName(name);
        const std::string roomName(name + itemName.size() + 1);
        const bool resolves = !itemName.empty() && !roomName.empty() && roomName != "gone";
        check(item == (resolves ? token(0) : nullptr));
    } else {
        check(in.failed() && item == token(1));
    }
    return 0;
}
