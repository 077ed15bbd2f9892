// The beetles in the rose bed: beetles (clones of template items) crawl along curves read from
// the room's "Trajectory/<n>.cvs" files, stop a while at the heart of each rose they did not hide
// in last, and run faster while the spray nozzle is near. The player takes the spray can
// "SPRAY_BIG" onto the cursor and presses on beetles crawling in the open: a hit beetle starts,
// takes off and flies out of the picture, and every hit makes the remaining beetles faster. Each
// beetle gone is handed to the current personage as "BTLCOUNT" and the number of beetles still to
// fly away (N for the first, down to 1, then 0), whose item scripts carry the story on. The room
// finishes when the last one has flown away; the can disappears once the last one is hit.
//
// room.ini: [SettingsBeetles] Beetles, WaitWhenHide, rndUpdateCurves, startKxSpeed, KxSpeedDelta,
// speedFlyAway, DRadiusSpray, SpraySpeedUpKoef, Roses; [BEETLE_<i>] Trajectory, Clone,
// MinMaxSpeed, BeetleZoom. Items "SPRAY_BIG", "ROSE<n>" (n from 1), templates
// "#H_BEETLE<c>MOVE", "FLY" and "READY". Sounds "bug_away", "hiss"; particles "#h_spray_pshick1"
// and "#h_spray_pshick2" of the room's group.
//
// The curves are in the coordinates of the room placed in the play area: SetOffset takes the
// room's offset off them. A curve file is read once and loaded from its bytes at every SetOffset.
//
// Saved after the game room's record: u8 finished, i32 beetles to fly away, i32 beetles not hit,
// f32 speed factor, u8 spray held, then for each beetle (no count): i32 state, the references of
// its crawling, startled and flying items, f32 travelled distance, in the states Startled and
// Flying the escape path's nodes (u32 count and i32 pairs), i16 hit x, y, u16 hit width, height,
// u8 scared, f32 speed, timer, position x, y, the references of its current and last rose.
#pragma once

#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/util/a_rect16.h"
#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class aParticleSystem;

class CBeetleSpray : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kBeetleSpray; }

    // What the room data may ask for; more is refused with a line in the log and the most read.
    // Every hit multiplies the speed of each beetle left by the growing speed factor (at the
    // default step of 1 by 2, then 3, then 4 ...: 35 hits multiply a speed by 36!, beyond the float
    // range), so a bed of more than a few dozen ends with beetles that cross it in a frame; each
    // is three items and a record of its own.
    static constexpr i32 kMaxBeetles = 64;
    // The beetles' speeds are at most this many times their own at the start: a beetle faster
    // than that runs its path out before a spray can reach it.
    static constexpr float kMaxSpeedFactor = 100.0f;
    // A rose has an area only when it is over 30 pixels a side, so the bed of 845 x 768 holds
    // fewer than 700 side by side, and a bed of roses that fill it has no room left to crawl in;
    // every crawling beetle is tested against each rose every frame.
    static constexpr i32 kMaxRoses = 256;

    enum BeetleState : i32 {
        kCrawling = 0,
        kHiding = 1,
        kStartled = 2,
        kFlying = 3,
        kFlownAway = 4,
        kGone = 5,
    };

    struct ROSE_DATA {
        // The rose's rectangle less 15 pixels on every side: a beetle over it cannot be hit.
        aRect16 area{};
        // 4 x 4 at the rose's centre: where a beetle hides.
        aRect16 heart{};
        CSpyItem* rose = nullptr;
    };

    struct BEETLE_DATA {
        i32 state = kCrawling;
        CSpyItem* crawling = nullptr;
        CSpyItem* flying = nullptr;
        CSpyItem* startled = nullptr;
        float travelled = 0;
        aTrajectory path;
        // Its x and y follow the position whenever it is used; width and height are the thirds
        // of the crawling picture.
        aRect16 hit{};
        bool scared = false;
        float speed = 0;
        float timer = 0;
        // The top-left of the picture, room coordinates.
        float x = 0, y = 0;
        float halfWidth = 0, halfHeight = 0;
        float minSpeed = 0, maxSpeed = 0;
        i32 pathNumber = 0;
        CSpyItem* currentRose = nullptr;
        CSpyItem* lastRose = nullptr;
        // The room has its [BEETLE_<i>] section: without one only the counters count it.
        bool configured = false;
    };

    // Where spraying reads the tick count it reseeds the generator from (the engine's clock by
    // default).
    using TickClock = std::function<u32()>;

    explicit CBeetleSpray(const CRoomServices& services);
    ~CBeetleSpray() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The items are gone: the beetles and roses that pointed to them go too, until Init.
    void Unload() override;
    void SetOffset(aVector2 offset, const aRect16* clip) override;
    RoomState Update(float seconds, bool paused) override;
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    void OnUseCursorItem(float seconds) override;
    void DrawItems() override;
    bool CanShowHint() override;
    // In play (state Entered, not finished): the room counts as solved and every beetle not
    // flying already is sprayed, the Gone ones too; the can is taken away in any state.
    void Solve() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    void SetTickClock(TickClock clock) { m_tickClock = std::move(clock); }

    const std::vector<std::shared_ptr<BEETLE_DATA>>& GetBeetles() const { return m_beetles; }
    const std::list<std::shared_ptr<ROSE_DATA>>& GetRoses() const { return m_roses; }
    bool IsFinished() const { return m_completed; }
    bool IsSprayHeld() const { return m_sprayHeld; }
    i32 GetFlyAwayCount() const { return m_flyAwayCount; }
    i32 GetAliveCount() const { return m_aliveCount; }
    float GetSpeedFactor() const { return m_kx; }
    const aRect16& GetScareRect() const { return m_scareRect; }
    // The first (0) or second (1) spray burst; null when the room has no such particles.
    const aParticleSystem* GetSprayBurst(int i) const { return (i == 0 ? m_spray1 : m_spray2).get(); }
    // How many times a curve file was read from disk.
    int GetTrajectoryReads() const { return m_trajectoryReads; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    void LoadBeetles();
    void ResetBeetles();
    void ResetRoses();
    // The curve file of the number, read from disk the first time only; empty when missing.
    const std::vector<u8>& TrajectoryBytes(i32 number);
    void UpdateBeetle(BEETLE_DATA& beetle, float seconds);
    // The item placed at the beetle's position and turned to its heading on the path.
    void PlaceOnPath(BEETLE_DATA& beetle, CSpyItem* item);
    // Whether the crawling beetle reached the heart of a rose other than its last one; its
    // current rose and the scare on the way.
    bool RoseTest(BEETLE_DATA& beetle);
    const aRect16& HitRect(BEETLE_DATA& beetle);
    void Spray(BEETLE_DATA& beetle);
    void SpeedUp();
    void HandOverFlownAway();
    // The spray off the cursor, the pointer shown again; with putBack the can stands again
    // where it started.
    void DropSpray(bool putBack);
    void MoveToTop(CSpyItem* item);
    float RandomSpeed(const BEETLE_DATA& beetle) const;

    aSound* m_bugAway = nullptr;
    aSound* m_hiss = nullptr;
    std::vector<std::shared_ptr<BEETLE_DATA>> m_beetles;
    std::list<std::shared_ptr<ROSE_DATA>> m_roses;
    std::shared_ptr<aParticleSystem> m_spray1;
    std::shared_ptr<aParticleSystem> m_spray2;
    i32 m_flyAwayCount = -1;
    i32 m_aliveCount = 0;
    float m_waitMin = 1.0f, m_waitMax = 1.0f;
    float m_kx = 1.0f;
    float m_startKx = 1.0f;
    float m_kxDelta = 1.0f;
    float m_flyAwaySpeed = 1.0f;
    float m_headStartMin = 0, m_headStartMax = 0;
    i32 m_sprayRadius = 0;
    float m_scaredFactor = 1.0f;
    aRect16 m_scareRect{};
    bool m_sprayHeld = false;
    cRoomTransform m_transform;
    TickClock m_tickClock;
    // Curve files by number, as read; an empty one stands for a file that could not be read.
    std::map<i32, std::vector<u8>> m_trajectoryFiles;
    int m_trajectoryReads = 0;
    // The nodes of an escape path, kept so that spraying allocates nothing once they have grown.
    std::vector<aTrajectory::Point> m_escape;

    // What a record read, until the whole record has read.
    struct Staged {
        bool finished = false;
        i32 flyAwayCount = 0, aliveCount = 0;
        float kx = 1.0f;
        bool sprayHeld = false;
        struct BeetleRecord {
            i32 state = kCrawling;
            CSpyItem* crawling = nullptr;
            CSpyItem* startled = nullptr;
            CSpyItem* flying = nullptr;
            float travelled = 0;
            std::vector<aTrajectory::Point> nodes;
            aRect16 hit{};
            bool scared = false;
            float speed = 0, timer = 0, x = 0, y = 0;
            CSpyItem* currentRose = nullptr;
            CSpyItem* lastRose = nullptr;
        };
        std::vector<BeetleRecord> beetles;
    };
    std::unique_ptr<Staged> m_staged;
};
