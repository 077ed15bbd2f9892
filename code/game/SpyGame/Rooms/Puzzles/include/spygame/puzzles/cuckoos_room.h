// Cuckoo clocks: at random intervals a clock's door opens and its cuckoo comes out on a stand,
// the stand's animation timing the appearance. Clicking the cuckoo while it is out catches it:
// the bird is hidden with a pulse and the next detector of the list (an inventory item not yet
// taken) is shown, for the player to pick up as usual. After the last detector, or a catch that
// finds none left, the clocks stop for good. There is no completion item: story events wait for
// the detectors and the win items.
//
// Init reads the sounds "cuckoo_door_open" and "cuckoo_door_close", the win list (room_ext.ini
// [Options] winItems: without one the clocks never open), and room.ini [Options]:
// listOfCuckoos, listOfPodstavok (the stands) and listOfDoors walked together, one clock per
// cuckoo, each with its door section's ItemsDelta and its call sound "cuckoo_<n>" (n from 1);
// listOfDetectors; MinMaxCuckoosTime "min max" seconds (kDefaultTimeRange without a usable one).
// A missing list, item or sound is logged once and what needs it is skipped.
//
// Reset places each cuckoo and stand with their bottom-right corners on the door's bottom-right
// corner plus the delta, draws each clock's waiting time (min + rand() (max - min) / 32767) and
// hides them; it keeps the stopped flag, which is also all the room saves of its own: one byte
// before the game room's record.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"

#include <string>
#include <vector>

class cCuckoosRoom : public CPuzzleRoom {
public:
    struct Cuckoo {
        explicit Cuckoo(const cRoomTransform& transform) : pulse(transform) {}
        CSpyItem* cuckoo = nullptr;
        CSpyItem* stand = nullptr;
        CSpyItem* door = nullptr;
        aVector2 delta{0, 0};
        float timer = 0;
        cAnimateItems pulse;
        aSound* call = nullptr;
        u16 called = 0;
    };

    static const char* GetClassStaticName() { return room_class::kCuckoosRoom; }

    // The seconds a clock waits when room.ini gives no MinMaxCuckoosTime, or one without a wait
    // above 0 or with a number that is not finite (said in the log): a cuckoo every few seconds.
    static constexpr aVector2 kDefaultTimeRange{1.5f, 4.0f};

    explicit cCuckoosRoom(const CRoomServices& services);
    ~cCuckoosRoom() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The game room's Reset, then every clock placed, timed and closed; the stopped flag stays.
    void Reset() override;
    RoomState Update(float seconds, bool paused) override;
    // Every win item shown; the clocks stop; then the game room's Solve.
    void Solve() override;
    void OnMouse(float seconds) override;
    void DrawItems() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    // The stopped flag, then the game room's record; nothing changes unless both read whole.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;

    bool IsDone() const { return m_done; }
    const std::vector<Cuckoo>& GetCuckoos() const { return m_cuckoos; }
    const std::vector<CSpyItem*>& GetDetectors() const { return m_detectors; }
    const std::vector<std::string>& GetWinList() const { return m_winList; }
    aVector2 GetTimeRange() const { return m_timeRange; }

private:
    void ReadClocks();
    void Catch(Cuckoo& clock, bool& stop);
    float RandomTime() const;

    cRoomTransform m_transform;
    std::vector<Cuckoo> m_cuckoos;
    std::vector<CSpyItem*> m_detectors;
    aVector2 m_timeRange{0, 0};
    std::vector<std::string> m_winList;
    aSound* m_doorOpen = nullptr;
    aSound* m_doorClose = nullptr;
    bool m_done = false;
};
