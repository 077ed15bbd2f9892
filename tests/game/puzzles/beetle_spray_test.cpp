// The beetles in the rose bed played through the puzzle-room driver in a room of 400 x 300 with
// one rose (60 x 60 at 100, 100) and beetles of 12 x 12 on straight curves at a steady 60 pixels
// a second: the counted names handed over as they fly away, hits refused over a rose and while
// hiding, no hiding or scaring without roses, one press hitting several with the speed-up of
// each hit, one hide per rose, Solve with beetles gone already, the can put back and taken away,
// the pointer's warp to the can, the curve files read once, the reseeding clock, rooms missing
// their parts, and the record: saved, loaded into a continued room and saved again, a startled
// beetle flying off along its escape path after loading, a beetle hit on a closed curve flying
// straight off (in its room and after loading), counts and cut records refused.
#include "allocation_counter.h"
#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/beetle_spray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace game_testing {
namespace {

using Beetle = CBeetleSpray::BEETLE_DATA;

// The curves by file number: 1 along y 50, 2 along y 130 through the rose's heart, 3 out through
// the heart and back through it, 4 along y 250, 5 along y 200 from the right, 6 round and round
// a loop along y 250 and back along y 280 (the one closed curve).
const std::map<int, std::vector<std::pair<float, float>>> kPaths = {
    {1, {{20, 50}, {380, 50}}},
    {2, {{20, 130}, {380, 130}}},
    {3, {{20, 130}, {200, 130}, {60, 130}}},
    {4, {{20, 250}, {380, 250}}},
    {5, {{380, 200}, {20, 200}}},
    {6, {{20, 250}, {380, 250}, {380, 280}, {20, 280}}},
};
constexpr int kClosedPath = 6;

struct BeetleOptions {
    // The curve of each beetle, in section order; 0: the beetle has no section.
    std::vector<int> paths = {1, 4, 5};
    int roses = 1;
    // Roses listed beyond those the room has.
    int missingRoses = 0;
    bool settings = true;
    bool templates = true;
    bool spray = true;
    bool sounds = true;
    bool particles = true;
    // Curve numbers whose files are not written.
    std::vector<int> missingPaths;
    // The values of Beetles and Roses, when not the numbers of beetles and roses listed.
    std::string beetlesKey;
    std::string rosesKey;
    // The beetle pictures' height (their width is 12).
    int beetleHeight = 12;
};

class BeetleSprayTest : public PuzzleDriver {
protected:
    BeetleSprayTest()
        : PuzzleDriver("Beetles")
    {
        for (int n : {1, 2, 3})
            personages.byName["Orvek"].scripts["BTLCOUNT" + std::to_string(n)];
    }

    CBeetleSpray& startRoom(const BeetleOptions& o = {})
    {
        picture("background", 400, 300);
        picture("beetle", 12, o.beetleHeight, 0xFF402010);
        picture("rose", 60, 60, 0xFFC02040);
        picture("can", 16, 24, 0xFF2040C0);
        if (o.templates)
            for (const char* kind : {"MOVE", "FLY", "READY"})
                item(std::string("#H_BEETLE0") + kind, 0, 0, "beetle", "IsQuestItem=None\nVisible=0\n");
        for (int n = 1; n <= o.roses; ++n)
            item("ROSE" + std::to_string(n), 100, 100, "rose", "IsQuestItem=None\n");
        if (o.spray)
            item("SPRAY_BIG", 350, 20, "can", "IsQuestItem=Cursor\n");
        if (o.sounds) {
            sound("bug_away");
            sound("hiss");
        }
        if (o.particles) {
            particles("#h_spray_pshick1", "fps 50\nemitter_life 0\nemit_per_sec 20\nparticle_life 0.5 0.5\n");
            particles("#h_spray_pshick2", "fps 50\nemitter_life 0\nemit_per_sec 10\nparticle_life 0.5 0.5\n");
        }
        for (const auto& [number, points] : kPaths) {
            if (std::find(o.missingPaths.begin(), o.missingPaths.end(), number) != o.missingPaths.end())
                continue;
            std::vector<aTrajectory::Node> nodes;
            for (const auto& [x, y] : points)
                nodes.push_back({x, y, aTrajectory::Anchor, 0});
            const std::vector<u8> bytes = a_trajectory_file_bytes(aTrajectory::Polyline, number == kClosedPath, nodes);
            write(data() + "Trajectory/" + std::to_string(number) + ".cvs", std::string(bytes.begin(), bytes.end()));
        }
        std::string ini;
        if (o.settings)
            ini += "[SettingsBeetles]\nBeetles=" + (o.beetlesKey.empty() ? std::to_string(o.paths.size()) : o.beetlesKey)
                + "\nWaitWhenHide=0.5 0.5\nrndUpdateCurves=0 0\nstartKxSpeed=1\nKxSpeedDelta=1\nspeedFlyAway=200\n"
                  "DRadiusSpray=30\nSpraySpeedUpKoef=2\nRoses="
                + (o.rosesKey.empty() ? std::to_string(o.roses + o.missingRoses) : o.rosesKey) + "\n";
        for (std::size_t i = 0; i < o.paths.size(); ++i)
            if (o.paths[i] != 0)
                ini += "[BEETLE_" + std::to_string(i) + "]\nTrajectory=" + std::to_string(o.paths[i])
                    + "\nClone=0\nMinMaxSpeed=60 60\nBeetleZoom=1 1\n";
        start("BeetleSpray", ini);
        // As the investigation places every room after its reset.
        room->SetOffset({0, 0}, nullptr);
        return beetles();
    }

    CBeetleSpray& beetles() { return static_cast<CBeetleSpray&>(*room); }
    Beetle& beetle(std::size_t i) { return *beetles().GetBeetles().at(i); }

    // Where the beetle's path point shows now (the middle of its picture).
    std::pair<int, int> at(const Beetle& b) const
    {
        const aVector2 offset = room->GetOffset();
        return {static_cast<int>(b.x + b.halfWidth + offset.x), static_cast<int>(b.y + b.halfHeight + offset.y)};
    }
    // A left press on the beetle, then a frame with the button released there.
    void sprayAt(const Beetle& b)
    {
        const auto [x, y] = at(b);
        frame(x, y, kPressed);
        frame(x, y, kReleased);
    }
    // Frames until every beetle is gone, or the frames run out.
    void flyAllAway(int limit = 2000)
    {
        for (int i = 0; i < limit; ++i) {
            const auto& all = beetles().GetBeetles();
            if (std::all_of(all.begin(), all.end(), [](const auto& b) { return b->state == CBeetleSpray::kGone; }))
                return;
            frame(0, 0);
        }
    }
    // The counted names handed over to the personage, and whether each was picked.
    Lines counted()
    {
        Lines lines;
        for (const std::string& call : personages.byName["Orvek"].calls)
            if (call.find("BTLCOUNT") != std::string::npos)
                lines.push_back(call);
        return lines;
    }
    bool played(const char* soundName)
    {
        aSound* s = hub.GetSoundManager()->GetSound(soundName, name);
        return s && s->getChannel() != -1;
    }
    Lines beetleLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("BeetleSpray: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // A fresh room of the class as a continued game has it (loaded, initialised, reset and
    // placed) that took the record; null when it refused it. before: its record before.
    std::unique_ptr<CRoomBase> continued(const std::vector<u8>& bytes, std::vector<u8>* before = nullptr)
    {
        std::unique_ptr<CRoomBase> fresh = freshReset();
        fresh->SetOffset({0, 0}, nullptr);
        if (before)
            *before = savedRecord(*fresh);
        if (!loadRecord(*fresh, bytes))
            return nullptr;
        return fresh;
    }
};

TEST_F(BeetleSprayTest, StartsWithEveryBeetleCrawlingOnItsCurveAndTheRoseAndCanOnTop)
{
    startRoom();
    EXPECT_EQ(room->GetClassName(), "BeetleSpray");
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);
    EXPECT_FALSE(room->GetProperties()->m_inventoryEnabled);
    ASSERT_EQ(beetles().GetBeetles().size(), 3u);
    EXPECT_EQ(beetles().GetFlyAwayCount(), 3);
    EXPECT_EQ(beetles().GetAliveCount(), 3);
    frames(10);
    for (std::size_t i = 0; i < 3; ++i) {
        const Beetle& b = beetle(i);
        EXPECT_EQ(b.state, CBeetleSpray::kCrawling);
        EXPECT_TRUE(visible("_BEETLE_MOVE_" + std::to_string(i)));
        EXPECT_FALSE(visible("_BEETLE_FLY_" + std::to_string(i)));
        EXPECT_FALSE(visible("_BEETLE_READY_" + std::to_string(i)));
        EXPECT_EQ(b.hit.width, 4);
        EXPECT_EQ(b.hit.height, 4);
    }
    // 60 pixels a second along y 50 from x 20: the picture's corner half its size before.
    EXPECT_NEAR(beetle(0).x, 20 + 60 * 9 * kDt - 6, 0.01);
    EXPECT_NEAR(beetle(0).y, 50 - 6, 0.01);
    EXPECT_EQ(itemOf("_BEETLE_MOVE_0")->GetPosition().x, beetle(0).x);
    // Heading along +x: the picture turned a quarter back.
    EXPECT_FLOAT_EQ(itemOf("_BEETLE_MOVE_0")->GetAngle(), -1.5707963705062866f);
    const CSpyItemManager& items = *room->GetItemManager();
    EXPECT_EQ(items.GetAt(items.GetCount() - 1), itemOf("SPRAY_BIG"));
    ASSERT_EQ(beetles().GetRoses().size(), 1u);
    EXPECT_EQ(beetles().GetRoses().front()->area, (aRect16{115, 115, 30, 30}));
    EXPECT_EQ(beetles().GetRoses().front()->heart, (aRect16{128, 128, 4, 4}));
}

TEST_F(BeetleSprayTest, HitBeetlesFlyOffUpwardsAndHandOverTheirCountsFromTheNumberOfBeetlesDownToOne)
{
    startRoom();
    frames(5);
    frame(200, 150);
    carry("SPRAY_BIG");
    EXPECT_TRUE(beetles().IsSprayHeld());
    EXPECT_FALSE(visible("SPRAY_BIG"));
    // The pointer jumped to the can where it stood.
    EXPECT_EQ(input.cursorX, 350);
    EXPECT_EQ(input.cursorY, 20);

    const float startSpeed = beetle(2).speed;
    sprayAt(beetle(0));
    EXPECT_TRUE(played("hiss"));
    EXPECT_TRUE(played("bug_away"));
    EXPECT_EQ(beetle(0).state, CBeetleSpray::kStartled);
    EXPECT_FALSE(visible("_BEETLE_MOVE_0"));
    EXPECT_TRUE(visible("_BEETLE_READY_0"));
    EXPECT_EQ(beetles().GetAliveCount(), 2);
    EXPECT_FLOAT_EQ(beetles().GetSpeedFactor(), 2);
    EXPECT_FLOAT_EQ(beetle(2).speed, startSpeed * 2);
    // Up and away: two nodes, from where it was to 100 pixels above the picture.
    ASSERT_EQ(beetle(0).path.getNodesCount(), 2);
    float awayX = 0, awayY = 0;
    beetle(0).path.getNode(1, &awayX, &awayY);
    EXPECT_EQ(awayY, -100);
    EXPECT_GE(awayX, 0);
    EXPECT_LT(awayX, 400);

    for (int i = 0; i < 10 && beetle(0).state == CBeetleSpray::kStartled; ++i)
        frame(0, 0);
    EXPECT_EQ(beetle(0).state, CBeetleSpray::kFlying);
    EXPECT_TRUE(visible("_BEETLE_FLY_0"));
    EXPECT_FALSE(visible("_BEETLE_READY_0"));
    sprayAt(beetle(1));
    sprayAt(beetle(2));
    // The last hit takes the can away and Solve with it.
    EXPECT_EQ(beetles().GetAliveCount(), 0);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(beetles().IsSprayHeld());
    EXPECT_FALSE(visible("SPRAY_BIG"));
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_FALSE(room->CanShowHint());

    float highest = 1000;
    for (int i = 0; i < 2000 && beetle(0).state != CBeetleSpray::kGone; ++i) {
        frame(0, 0);
        highest = std::min(highest, beetle(0).y);
    }
    // Wholly above the picture before it is gone.
    EXPECT_LT(highest, -50);
    flyAllAway();
    EXPECT_FALSE(visible("_BEETLE_FLY_0"));
    EXPECT_EQ(counted(), (Lines{"SetFocusedItem BTLCOUNT3", "OnPickFocusedItem BTLCOUNT3", //
                             "SetFocusedItem BTLCOUNT2", "OnPickFocusedItem BTLCOUNT2", //
                             "SetFocusedItem BTLCOUNT1", "OnPickFocusedItem BTLCOUNT1"}));
    EXPECT_FALSE(beetles().IsFinished());
    frame(0, 0);
    EXPECT_TRUE(beetles().IsFinished());
    EXPECT_EQ(beetles().GetFlyAwayCount(), 0);
    keepForFuzzing("beetles_finished", saved());
}

TEST_F(BeetleSprayTest, ABeetleOverARoseOrHidingInItCannotBeHitAndHidesAtItsHeartForItsWaitingTime)
{
    startRoom({.paths = {2}});
    carry("SPRAY_BIG");
    Beetle& b = beetle(0);
    int limit = 1000;
    while (!b.currentRose && --limit > 0)
        frame(0, 0);
    ASSERT_EQ(b.state, CBeetleSpray::kCrawling);
    EXPECT_EQ(b.currentRose, itemOf("ROSE1"));
    sprayAt(b);
    EXPECT_EQ(b.state, CBeetleSpray::kCrawling);
    EXPECT_EQ(beetles().GetAliveCount(), 1);

    while (b.state == CBeetleSpray::kCrawling && --limit > 0)
        frame(0, 0);
    ASSERT_EQ(b.state, CBeetleSpray::kHiding);
    EXPECT_EQ(b.lastRose, itemOf("ROSE1"));
    EXPECT_FLOAT_EQ(b.timer, 0.5f);
    EXPECT_TRUE(itemOf("_BEETLE_MOVE_0")->GetMainObject()->IsPaused());
    sprayAt(b);
    EXPECT_EQ(b.state, CBeetleSpray::kHiding);
    EXPECT_EQ(beetles().GetAliveCount(), 1);

    int hidden = 0;
    while (b.state == CBeetleSpray::kHiding && --limit > 0) {
        frame(0, 0);
        ++hidden;
    }
    // 0.5 s of 0.02 s frames, and the frame that finds it run out (the two already run above
    // counted in).
    EXPECT_GE(hidden + 2, 25);
    EXPECT_LE(hidden + 2, 27);
    EXPECT_EQ(b.state, CBeetleSpray::kCrawling);
    EXPECT_FALSE(itemOf("_BEETLE_MOVE_0")->GetMainObject()->IsPaused());
    // Off the rose, in the open again: hit.
    while (b.currentRose && --limit > 0)
        frame(0, 0);
    frame(0, 0);
    sprayAt(b);
    EXPECT_EQ(b.state, CBeetleSpray::kStartled);
}

struct RosesCase {
    int roses;
    bool hides;
    bool scared;
};

class BeetleRosesTest : public BeetleSprayTest, public testing::WithParamInterface<RosesCase> {};

// The nozzle kept on a beetle crossing the rose's place: with the rose it is scared (and runs
// at twice its speed) and hides at the heart; without roses neither.
TEST_P(BeetleRosesTest, WithoutRosesNoBeetleHidesOrIsScared)
{
    const RosesCase& c = GetParam();
    startRoom({.paths = {2}, .roses = c.roses});
    carry("SPRAY_BIG");
    Beetle& b = beetle(0);
    bool hid = false, scared = false;
    for (int i = 0; i < 400; ++i) {
        const auto [x, y] = at(b);
        frame(x, y);
        hid = hid || b.state == CBeetleSpray::kHiding;
        scared = scared || b.scared;
    }
    EXPECT_EQ(hid, c.hides);
    EXPECT_EQ(scared, c.scared);
}

INSTANTIATE_TEST_SUITE_P(Roses, BeetleRosesTest, testing::Values(RosesCase{0, false, false}, RosesCase{1, true, true}));

TEST_F(BeetleSprayTest, OnePressHitsEveryBeetleUnderTheNozzleEachHitRaisingTheFactorAndEveryRemainingSpeed)
{
    startRoom({.paths = {1, 1, 4}});
    carry("SPRAY_BIG");
    frames(3);
    ASSERT_EQ(beetle(0).x, beetle(1).x);
    sprayAt(beetle(0));
    EXPECT_EQ(beetle(0).state, CBeetleSpray::kStartled);
    EXPECT_EQ(beetle(1).state, CBeetleSpray::kStartled);
    EXPECT_EQ(beetle(2).state, CBeetleSpray::kCrawling);
    EXPECT_EQ(beetles().GetAliveCount(), 1);
    EXPECT_FLOAT_EQ(beetles().GetSpeedFactor(), 3);
    // 60 by 2 after the first hit, by 3 after the second; the startled ones too, from the
    // flying speed on: the first by both factors, the second by the last only.
    EXPECT_FLOAT_EQ(beetle(2).speed, 60 * 2 * 3);
    EXPECT_FLOAT_EQ(beetle(0).speed, 200 * 2 * 3);
    EXPECT_FLOAT_EQ(beetle(1).speed, 200 * 3);
}

TEST_F(BeetleSprayTest, ABeetleWhosePathCrossesOneRoseTwiceInARowHidesThereOnlyOnce)
{
    startRoom({.paths = {3}});
    Beetle& b = beetle(0);
    int hides = 0;
    int previous = b.state;
    // Out and back (320 pixels) twice over.
    for (int i = 0; i < 1200; ++i) {
        frame(0, 0);
        if (b.state == CBeetleSpray::kHiding && previous != CBeetleSpray::kHiding)
            ++hides;
        previous = b.state;
    }
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(b.lastRose, itemOf("ROSE1"));
}

TEST_F(BeetleSprayTest, SolveSpraysEveryBeetleNotFlyingAlreadyTheGoneOnesAgainEachHandingOverOneMoreName)
{
    startRoom({.paths = {1, 4}});
    carry("SPRAY_BIG");
    frames(3);
    sprayAt(beetle(0));
    for (int i = 0; i < 2000 && beetle(0).state != CBeetleSpray::kGone; ++i)
        frame(0, 0);
    ASSERT_EQ(beetle(0).state, CBeetleSpray::kGone);
    float oldX = 0, oldY = 0;
    beetle(0).path.getNode(1, &oldX, &oldY);
    EXPECT_EQ(counted(), (Lines{"SetFocusedItem BTLCOUNT2", "OnPickFocusedItem BTLCOUNT2"}));

    room->Solve();
    EXPECT_TRUE(room->m_solved);
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(visible("SPRAY_BIG"));
    EXPECT_EQ(beetle(0).state, CBeetleSpray::kStartled);
    EXPECT_EQ(beetle(1).state, CBeetleSpray::kStartled);
    // The gone one takes off from the end of its old flight, above the picture.
    float fromX = 0, fromY = 0;
    beetle(0).path.getNode(0, &fromX, &fromY);
    EXPECT_EQ(fromX, oldX);
    EXPECT_EQ(fromY, oldY);
    flyAllAway();
    // The room finishes at the update after the last hand-over (both may fly off in one frame).
    frame(0, 0);
    // The counter is 0 after the second: the third hands over 0.
    EXPECT_EQ(counted(), (Lines{"SetFocusedItem BTLCOUNT2", "OnPickFocusedItem BTLCOUNT2", "SetFocusedItem BTLCOUNT1",
                             "OnPickFocusedItem BTLCOUNT1", "SetFocusedItem BTLCOUNT0"}));
    EXPECT_TRUE(beetles().IsFinished());
    // Finished: Solve again changes nothing.
    room->Solve();
    EXPECT_EQ(beetle(0).state, CBeetleSpray::kGone);
}

TEST_F(BeetleSprayTest, SolveOutsidePlaySpraysNothingButStillTakesTheCanAway)
{
    startRoom();
    room->Leave();
    room->Solve();
    EXPECT_FALSE(room->m_solved);
    EXPECT_EQ(beetle(0).state, CBeetleSpray::kCrawling);
    EXPECT_FALSE(visible("SPRAY_BIG"));
}

TEST_F(BeetleSprayTest, ARightPressPutsTheHeldCanBackWhereItStartedShiftedByTheRoomOffset)
{
    startRoom();
    room->SetOffset({30, 10}, nullptr);
    frame(200, 150);
    carry("SPRAY_BIG");
    EXPECT_EQ(input.cursorX, 380);
    EXPECT_EQ(input.cursorY, 30);
    frame(100, 100);
    frame(100, 100, kUp, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(beetles().IsSprayHeld());
    EXPECT_TRUE(visible("SPRAY_BIG"));
    EXPECT_EQ(itemOf("SPRAY_BIG")->GetPosition().x, 380);
    EXPECT_EQ(itemOf("SPRAY_BIG")->GetPosition().y, 30);
    // Nothing held: a right press is the room's as in any room, the can stays.
    frame(100, 100, kUp, kPressed);
    EXPECT_TRUE(visible("SPRAY_BIG"));
}

TEST_F(BeetleSprayTest, EachCurveFileIsReadOnceAndLoadedFromItsBytesAtEverySetOffset)
{
    startRoom({.paths = {1, 1, 4}});
    EXPECT_EQ(beetles().GetTrajectoryReads(), 2);
    // The files changed on disk after the first read do not change the curves.
    write(data() + "Trajectory/1.cvs", "garbage");
    for (int i = 0; i < 3; ++i)
        room->SetOffset({static_cast<float>(10 * i), 0}, nullptr);
    EXPECT_EQ(beetles().GetTrajectoryReads(), 2);
    ASSERT_EQ(beetle(0).path.getNodesCount(), 2);
    float x = 0, y = 0;
    beetle(0).path.getNode(0, &x, &y);
    // Taken off the room's offset.
    EXPECT_EQ(x, 20 - 20);
    EXPECT_EQ(y, 50);
}

TEST_F(BeetleSprayTest, APressReseedsTheGeneratorFromTheTickClockSoTheEscapeDependsOnNothingElse)
{
    startRoom({.paths = {1}});
    beetles().SetTickClock([] { return 77u; });
    carry("SPRAY_BIG");
    frames(3);
    const std::vector<u8> before = saved();
    std::vector<float> escapes;
    for (u32 seed : {1u, 99u}) {
        room->Reset();
        room->SetOffset({0, 0}, nullptr);
        room->Enter("Case", nullptr);
        carry("SPRAY_BIG");
        frames(3);
        random_seed(seed);
        sprayAt(beetle(0));
        ASSERT_EQ(beetle(0).state, CBeetleSpray::kStartled);
        float x = 0, y = 0;
        beetle(0).path.getNode(1, &x, &y);
        escapes.push_back(x);
    }
    EXPECT_EQ(escapes[0], escapes[1]);
}

TEST_F(BeetleSprayTest, AnUnloadedRoomForgetsItsBeetlesAndRosesWithTheirItemsUntilInitMakesThemAgain)
{
    startRoom();
    carry("SPRAY_BIG");
    frames(3);
    sprayAt(beetle(0));
    room->Unload();
    EXPECT_TRUE(beetles().GetBeetles().empty());
    EXPECT_TRUE(beetles().GetRoses().empty());
    // Saved with no beetle item left to name.
    EXPECT_FALSE(saved().empty());
    configure(*room);
    loadAll(hub);
    room->Init(nullptr, nullptr);
    room->Reset();
    room->SetOffset({0, 0}, nullptr);
    EXPECT_EQ(beetles().GetBeetles().size(), 3u);
    EXPECT_EQ(beetle(0).crawling, itemOf("_BEETLE_MOVE_0"));
    EXPECT_EQ(beetle(0).state, CBeetleSpray::kCrawling);
}

// A beetle of 12 x 60 (thirds of 4 and 20): its hit rectangle, 4 x 20, lies a width's third in
// from its picture's corner on both axes, (x + 4, y + 4), not a height's third down (y + 20). A
// press low on the picture misses it; one at its top hits.
TEST_F(BeetleSprayTest, ATallBeetleIsHitWhereItsHitRectangleLiesAWidthsThirdDownItsPicture)
{
    startRoom({.paths = {1}, .roses = 0, .beetleHeight = 60});
    carry("SPRAY_BIG");
    frames(3);
    Beetle& b = beetle(0);
    ASSERT_EQ(b.hit.width, 4);
    ASSERT_EQ(b.hit.height, 20);
    // The nozzle's 20 x 20 over y + 30 .. y + 50: below y + 4 .. y + 24.
    frame(static_cast<int>(b.x) + 6, static_cast<int>(b.y) + 40, kPressed);
    frame(0, 0, kReleased);
    EXPECT_EQ(b.state, CBeetleSpray::kCrawling);
    // Over y - 8 .. y + 12.
    frame(static_cast<int>(b.x) + 6, static_cast<int>(b.y) + 2, kPressed);
    EXPECT_EQ(b.state, CBeetleSpray::kStartled);
}

struct MissingCase {
    const char* name;
    BeetleOptions options;
    Lines lines;
    // Lines after those: the parts the room still looks for up to a bound, each missing one said.
    std::size_t more = 0;
    // Beetle records the room makes.
    std::size_t beetles = 3;
};

const MissingCase kMissing[] = {
    {"settings", {.settings = false},
        {"BeetleSpray: Don't find BEETLES SETTINGS!", "BeetleSpray: Don't find ROSES SETTINGS!"}, 0, 0},
    {"beetle section", {.paths = {1, 0, 4}}, {"BeetleSpray: Beetle settings BEETLE_1 don't find!"}},
    {"templates", {.templates = false},
        {"BeetleSpray: Room 'Beetles' has no item '#H_BEETLE0MOVE'",
            "BeetleSpray: Room 'Beetles' has no item '#H_BEETLE0FLY'",
            "BeetleSpray: Room 'Beetles' has no item '#H_BEETLE0READY'"}},
    {"rose", {.missingRoses = 1}, {"BeetleSpray: Room 'Beetles' has no item 'ROSE2'"}},
    {"no roses at all", {.roses = 0}, {}},
    {"can", {.spray = false}, {"BeetleSpray: Room 'Beetles' has no item 'SPRAY_BIG'"}},
    {"curve", {.missingPaths = {4}}, {"BeetleSpray: Room 'Beetles' has no trajectory 'Trajectory/4.cvs'"}},
    {"sounds", {.sounds = false},
        {"BeetleSpray: Room 'Beetles' has no sound 'bug_away'", "BeetleSpray: Room 'Beetles' has no sound 'hiss'"}},
    {"particles", {.particles = false},
        {"BeetleSpray: Room 'Beetles' has no particles '#h_spray_pshick1'",
            "BeetleSpray: Room 'Beetles' has no particles '#h_spray_pshick2'"}},
    // Numbers beyond what the bed can use: one line, and the most it can use read.
    {"beetles beyond the bound", {.beetlesKey = "100000"},
        {"BeetleSpray: Room 'Beetles' has Beetles 100000: only 64 are read",
            "BeetleSpray: Beetle settings BEETLE_3 don't find!"},
        60, 64},
    {"roses beyond the bound", {.rosesKey = "100000"},
        {"BeetleSpray: Room 'Beetles' has Roses 100000: only 256 are read",
            "BeetleSpray: Room 'Beetles' has no item 'ROSE2'"},
        254},
};

class BeetleMissingTest : public BeetleSprayTest, public testing::WithParamInterface<int> {};

// Played through, reset and played again: each missing part said once, its step skipped.
TEST_P(BeetleMissingTest, AMissingPartIsSaidOnceAndPlayGoesOnWithoutIt)
{
    const MissingCase& c = kMissing[GetParam()];
    SCOPED_TRACE(c.name);
    logged();
    startRoom(c.options);
    EXPECT_EQ(beetles().GetBeetles().size(), c.beetles);
    for (int round = 0; round < 2; ++round) {
        frames(3);
        if (itemOf("SPRAY_BIG"))
            carry("SPRAY_BIG");
        for (const auto& b : beetles().GetBeetles())
            if (b->configured)
                sprayAt(*b);
        frames(3);
        room->Solve();
        flyAllAway();
        for (const auto& b : beetles().GetBeetles())
            EXPECT_EQ(b->state, CBeetleSpray::kGone);
        room->Reset();
        room->SetOffset({0, 0}, nullptr);
        room->Enter("Case", nullptr);
    }
    Lines said = beetleLines();
    EXPECT_EQ(said.size(), c.lines.size() + c.more);
    said.resize(std::min(said.size(), c.lines.size()));
    EXPECT_EQ(said, c.lines);
    const std::vector<u8> bytes = saved();
    keepForFuzzing(std::string("beetles_bad_") + caseName(c.name), bytes);
    std::unique_ptr<CRoomBase> fresh = continued(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

INSTANTIATE_TEST_SUITE_P(Parts, BeetleMissingTest, testing::Range(0, static_cast<int>(std::size(kMissing))));

// A beetle flying (the first, hit earlier) and a startled one (the third, hit just now) in one
// record, the second crawling towards the rose.
TEST_F(BeetleSprayTest, SavedWithBeetlesStartledAndFlyingLoadsIntoAContinuedRoomAndSavesTheSameBytes)
{
    random_seed(3);
    startRoom({.paths = {1, 2, 4}});
    carry("SPRAY_BIG");
    frames(3);
    sprayAt(beetle(0));
    while (beetle(0).state != CBeetleSpray::kFlying)
        frame(0, 0);
    frames(5);
    sprayAt(beetle(2));
    ASSERT_EQ(beetle(2).state, CBeetleSpray::kStartled);
    ASSERT_EQ(beetle(0).state, CBeetleSpray::kFlying);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("beetles_in_flight", bytes);
    std::unique_ptr<CRoomBase> fresh = continued(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    const auto& again = static_cast<CBeetleSpray&>(*fresh);
    EXPECT_TRUE(again.IsSprayHeld());
    EXPECT_EQ(again.GetAliveCount(), 1);
    EXPECT_EQ(again.GetBeetles()[0]->state, CBeetleSpray::kFlying);
    EXPECT_EQ(again.GetBeetles()[0]->flying, fresh->GetItem("_BEETLE_FLY_0"));

    // Finished, with the can gone.
    frame(0, 0);
    room->Solve();
    flyAllAway();
    frame(0, 0);
    const std::vector<u8> finished = saved();
    keepForFuzzing("beetles_solved", finished);
    std::unique_ptr<CRoomBase> done = continued(finished);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(savedRecord(*done), finished);
}

TEST_F(BeetleSprayTest, ABeetleSavedStartledFliesUpOffThePictureAlongItsEscapeAfterLoading)
{
    startRoom({.paths = {1, 4}});
    carry("SPRAY_BIG");
    frames(3);
    sprayAt(beetle(0));
    ASSERT_EQ(beetle(0).state, CBeetleSpray::kStartled);
    float fromX = 0, fromY = 0, toX = 0, toY = 0;
    beetle(0).path.getNode(0, &fromX, &fromY);
    beetle(0).path.getNode(1, &toX, &toY);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("beetles_startled", bytes);

    std::unique_ptr<CRoomBase> fresh = continued(bytes);
    ASSERT_NE(fresh, nullptr);
    fresh->Enter("Case", nullptr);
    auto& again = static_cast<CBeetleSpray&>(*fresh);
    Beetle& b = *again.GetBeetles()[0];
    ASSERT_EQ(b.state, CBeetleSpray::kStartled);
    ASSERT_EQ(b.path.getNodesCount(), 2);
    float x = 0, y = 0;
    b.path.getNode(1, &x, &y);
    EXPECT_EQ(x, toX);
    EXPECT_EQ(y, toY);
    room = std::move(fresh);
    float lastY = 1000;
    bool rising = true;
    for (int i = 0; i < 2000 && b.state != CBeetleSpray::kGone; ++i) {
        frame(0, 0);
        if (b.state == CBeetleSpray::kFlying) {
            rising = rising && b.y <= lastY;
            lastY = b.y;
        }
    }
    ASSERT_EQ(b.state, CBeetleSpray::kGone);
    EXPECT_TRUE(rising);
    // Its last place on the way: the escape's end, above the picture.
    float endX = 0, endY = 0;
    b.path.getPosition(&endX, &endY, nullptr);
    EXPECT_EQ(endX, toX);
    EXPECT_EQ(endY, toY);
    EXPECT_LT(lastY, -90);
    EXPECT_EQ(counted(), (Lines{"SetFocusedItem BTLCOUNT2", "OnPickFocusedItem BTLCOUNT2"}));
}

class BeetleClosedCurveTest : public BeetleSprayTest, public testing::WithParamInterface<bool> {};

// A beetle hit on a closed crawling curve, flying on in its own room or, saved in flight, in a
// continued one: its escape is open, so it only ever rises, to the escape's end above the
// picture, and never comes back down across the bed.
TEST_P(BeetleClosedCurveTest, ABeetleHitOnAClosedCurveFliesStraightUpOffThePictureAndNeverBack)
{
    const bool reloaded = GetParam();
    startRoom({.paths = {kClosedPath, 1}});
    ASSERT_TRUE(beetle(0).path.isClosed());
    carry("SPRAY_BIG");
    frames(3);
    sprayAt(beetle(0));
    ASSERT_EQ(beetle(0).state, CBeetleSpray::kStartled);
    float toX = 0, toY = 0;
    beetle(0).path.getNode(1, &toX, &toY);
    while (beetle(0).state == CBeetleSpray::kStartled)
        frame(0, 0);
    ASSERT_EQ(beetle(0).state, CBeetleSpray::kFlying);
    frames(2);
    if (reloaded) {
        std::unique_ptr<CRoomBase> fresh = continued(saved());
        ASSERT_NE(fresh, nullptr);
        fresh->Enter("Case", nullptr);
        room = std::move(fresh);
        ASSERT_EQ(beetle(0).state, CBeetleSpray::kFlying);
    }
    Beetle& b = beetle(0);
    EXPECT_FALSE(b.path.isClosed());
    float lastY = b.y;
    bool rising = true;
    for (int i = 0; i < 2000 && b.state == CBeetleSpray::kFlying; ++i) {
        frame(0, 0);
        if (b.state == CBeetleSpray::kFlying) {
            rising = rising && b.y <= lastY;
            lastY = b.y;
        }
    }
    ASSERT_EQ(b.state, CBeetleSpray::kFlownAway);
    EXPECT_TRUE(rising);
    EXPECT_LT(lastY, -90);
    float endX = 0, endY = 0;
    b.path.getPosition(&endX, &endY, nullptr);
    EXPECT_EQ(endX, toX);
    EXPECT_EQ(endY, toY);
}

INSTANTIATE_TEST_SUITE_P(Flights, BeetleClosedCurveTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "SavedAndLoaded" : "InItsRoom"; });

TEST_F(BeetleSprayTest, ANodeCountLargerThanTheRecordIsRefusedBeforeAnythingIsMade)
{
    startRoom({.paths = {4, 1}});
    carry("SPRAY_BIG");
    frames(3);
    sprayAt(beetle(1));
    while (beetle(1).state != CBeetleSpray::kFlying)
        frame(0, 0);
    std::vector<u8> bytes = saved();
    // Behind the last beetle's nodes: hit rectangle, scared, speed, timer, position, and two
    // empty rose references.
    const std::size_t tail = 8 + 1 + 16 + 2 + 2;
    const std::size_t at = bytes.size() - tail - 2 * 8 - 4;
    ASSERT_EQ(bytes[at], 2);
    // 16 million nodes: 128 MB of them had the count been believed.
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<u8>(0x01000000u >> (8 * i));
    keepForFuzzing("beetles_bad_node_count", bytes);
    std::unique_ptr<CRoomBase> fresh = freshReset();
    const std::vector<u8> before = savedRecord(*fresh);
    testing_support::AllocationCounter counter;
    EXPECT_FALSE(loadRecord(*fresh, bytes));
    counter.stop();
    if (counter.available())
        EXPECT_LT(counter.largest(), 1u << 16);
    EXPECT_EQ(savedRecord(*fresh), before);
}

TEST_F(BeetleSprayTest, ARecordCutAtAnyLengthOrWithNoBeetleStateIsRefusedAndChangesNothing)
{
    startRoom({.paths = {1, 4}});
    carry("SPRAY_BIG");
    frames(3);
    sprayAt(beetle(0));
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    const std::vector<u8> before = savedRecord(*fresh);
    expectEveryCutRefused(*fresh, bytes);
    // A state no beetle has, in front of the first beetle's crawling item: refused too.
    const std::string ref = std::string("_BEETLE_MOVE_0") + '\0' + "Beetles" + '\0';
    const auto found = std::search(bytes.begin(), bytes.end(), ref.begin(), ref.end());
    ASSERT_NE(found, bytes.end());
    std::vector<u8> badState = bytes;
    const std::size_t state = static_cast<std::size_t>(found - bytes.begin()) - 4;
    ASSERT_EQ(badState[state], CBeetleSpray::kStartled);
    badState[state] = 6;
    keepForFuzzing("beetles_bad_state", badState);
    EXPECT_FALSE(loadRecord(*fresh, badState));
    EXPECT_EQ(savedRecord(*fresh), before);
    EXPECT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

} // namespace
} // namespace game_testing
