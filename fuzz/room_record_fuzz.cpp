// Fuzzes the room's record reader: the bytes are the payload of a "<class> : <room>" record
// (flags, state, geometry, mouse modes, item references, the hint, the hinted names, the flying
// picks, the investigation's name and, in state 8, the picked item), loaded into a room that
// knows no other room. Checks: nothing reads outside its bytes (the sanitizers); only a failed
// reader fails the load; a refused record leaves the room's record as it was; one that loads
// writes back to a record that loads into the same record again.
#include "fuzz_check.h"
#include "scene_fuzz_room.h"
#include "spygame/base/game_ini.h"
#include "spygame/rooms/base_room.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using fuzzing::check;

struct RoomRecordSetup : SceneFuzzRoom {
    RoomRecordSetup() : SceneFuzzRoom("room_record_fuzz_") {}

    CGameIni settings;
    CRoomServices roomServices{services, settings, nullptr};
};

RoomRecordSetup& roomRecordSetup()
{
    static RoomRecordSetup instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RoomRecordSetup& s = roomRecordSetup();
    SaveLoadSystem system;
    CBaseRoomBase room(s.roomServices);
    room.Attach(nullptr, nullptr, nullptr);
    const std::vector<u8> before = savedPayload(room);

    aByteReader in(data, size);
    const bool loaded = room.LoadSelf(system, in);
    check(in.position() <= size);
    check(in.failed() == !loaded);
    if (!loaded) {
        check(savedPayload(room) == before);
        return 0;
    }
    const std::vector<u8> after = savedPayload(room);
    CBaseRoomBase again(s.roomServices);
    again.Attach(nullptr, nullptr, nullptr);
    aByteReader back(after.data(), after.size());
    check(again.LoadSelf(system, back));
    check(back.position() == after.size());
    check(savedPayload(again) == after);
    return 0;
}
