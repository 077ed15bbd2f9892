// Fuzzes the saved records of the puzzle rooms: the first byte picks one of the puzzle classes
// built so far (its value modulo their number, in the factory's order), the rest is the payload
// of that room's "<class> : <room>" record (the game room's record, then the puzzle's own
// fields), loaded into a room of the class that knows no other room and has no resources.
// Checks: nothing reads outside its bytes (the sanitizers); only a failed reader fails the load;
// a refused record leaves the room's record as it was; one that loads writes back to a record
// that loads into a fresh room of the class and saves the same bytes again.
#include "scene_fuzz_room.h"
#include "spygame/base/game_ini.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Setup : SceneFuzzRoom {
    Setup()
        : SceneFuzzRoom("puzzle_records_fuzz_")
    {
        RegisterPuzzleRooms();
    }

    std::unique_ptr<CRoomBase> make(const std::string& key) const
    {
        std::unique_ptr<CRoomBase> room = CRoomsManager::CreateRoom(key, roomServices);
        if (room)
            room->Attach(nullptr, nullptr, nullptr);
        return room;
    }

    CGameIni settings;
    CRoomServices roomServices{services, settings, nullptr};
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Setup& s = setup();
    const auto classes = GetBuiltPuzzleClasses();
    if (size == 0 || classes.empty())
        return 0;
    const std::string key = classes[data[0] % classes.size()];
    std::unique_ptr<CRoomBase> room = s.make(key);
    check(room != nullptr);
    const std::vector<u8> before = savedPayload(*room);

    SaveLoadSystem system;
    aByteReader in(data + 1, size - 1);
    const bool loaded = room->LoadSelf(system, in);
    check(in.position() <= size - 1);
    check(in.failed() == !loaded);
    if (!loaded) {
        check(savedPayload(*room) == before);
        return 0;
    }
    const std::vector<u8> after = savedPayload(*room);
    std::unique_ptr<CRoomBase> again = s.make(key);
    aByteReader back(after.data(), after.size());
    check(again->LoadSelf(system, back));
    check(back.position() == after.size());
    check(savedPayload(*again) == after);
    return 0;
}
