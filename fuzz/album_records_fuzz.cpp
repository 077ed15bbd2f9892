// Fuzzes the readers of the two album screens' records: the bytes are the payload of a
// "InvCards : InvCards" record and, the same bytes, of a "InvDockets : InvDockets" one (the game
// room's record, then the album's flags, the docket values and the tip references), each loaded
// into a screen that knows no other room. Checks: nothing reads outside its bytes (the
// sanitizers); only a failed reader fails the load; a refused record leaves the screen's record
// as it was; one that loads writes back to a record that loads into the same record again.
#include "fuzz_check.h"
#include "scene_fuzz_room.h"
#include "spygame/base/game_ini.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/inv_dockets.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using fuzzing::check;

struct AlbumRecordsSetup : SceneFuzzRoom {
    AlbumRecordsSetup() : SceneFuzzRoom("album_records_fuzz_") {}

    CGameIni settings;
    CRoomServices roomServices{services, settings, nullptr};
};

AlbumRecordsSetup& albumRecordsSetup()
{
    static AlbumRecordsSetup instance;
    return instance;
}

template <class Screen>
void fuzzScreen(const std::uint8_t* data, std::size_t size)
{
    AlbumRecordsSetup& s = albumRecordsSetup();
    SaveLoadSystem system;
    Screen screen(s.roomServices);
    screen.Attach(nullptr, nullptr, nullptr);
    const std::vector<u8> before = savedPayload(screen);

    aByteReader in(data, size);
    const bool loaded = screen.LoadSelf(system, in);
    check(in.position() <= size);
    check(in.failed() == !loaded);
    if (!loaded) {
        check(savedPayload(screen) == before);
        return;
    }
    const std::vector<u8> after = savedPayload(screen);
    Screen again(s.roomServices);
    again.Attach(nullptr, nullptr, nullptr);
    aByteReader back(after.data(), after.size());
    check(again.LoadSelf(system, back));
    check(back.position() == after.size());
    check(savedPayload(again) == after);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzScreen<CInvCards>(data, size);
    fuzzScreen<CInvDockets>(data, size);
    return 0;
}
