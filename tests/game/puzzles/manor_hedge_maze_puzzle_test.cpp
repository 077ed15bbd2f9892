// The manor hedge's branches played through the puzzle-room driver: each branch cut with the
// shears falls and is gone within its one-second fade, the last one takes the shears away, a cut
// of a falling branch or a press on anything else does what it should, Solve with "HORSE_CLEAR",
// the branch names past nine, the count of branches to go after a load, the record saved, loaded
// into a fresh room and saved again, cut or damaged records refused, and rooms with bad data.
#include "log_capture.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/manor_hedge_maze_puzzle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game_testing {
namespace {

constexpr int kSize = 30;
constexpr const char* kShears = "SHEARS";

// Templates alike and no wind: every branch falls straight down the same way.
const std::string kPhysics = "[PHMAN]\ng=9.81\nspeed=5\nwind_speed=0 0\n"
                             "[PHMAN:MIN_DEF]\nmass=1\nfrict_kf=0.00001\nspeed=0 0\ncoord=0 0\nfriction=QWAD\n"
                             "[PHMAN:MAX_DEF]\nmass=1\nfrict_kf=0.00001\nspeed=0 0\ncoord=0 0\nfriction=QWAD\n"
                             "[PHMAN:RWG]\nmin_speed=0 0\nmax_speed=0 0\n";

std::string options(int count, const std::string& extra = "FadeRegionY=280\n")
{
    return "[VetkaOptions]\nCount=" + std::to_string(count) + "\nPrefix=BRANCH_\nUseItem=SHEARS\n" + extra;
}

std::string branchName(int i) { return std::string("BRANCH_") + (i < 10 ? "0" : "") + std::to_string(i); }

struct RoomSetup {
    int branches = 3;
    std::string sections = options(3) + kPhysics;
    std::vector<int> missing;
    bool shears = true;
    bool sound = true;
    bool clearItem = false;
};

class HedgeBranchesTest : public PuzzleDriver {
protected:
    HedgeBranchesTest()
        : PuzzleDriver("Hedge")
    {
    }

    CManorHedgeMazePuzzle& startHedge(const RoomSetup& s = {})
    {
        picture("background", 400, 300);
        picture("part", kSize, kSize, 0xFF306020);
        for (int i = 1; i <= s.branches; ++i)
            if (std::find(s.missing.begin(), s.missing.end(), i) == s.missing.end())
                item(branchName(i), xOf(i), 20, "part", "IsQuestItem=None\n");
        if (s.shears)
            item(kShears, 20, 200, "part", "IsQuestItem=Cursor\n");
        item("STONE", 300, 200, "part", "IsQuestItem=None\n");
        if (s.clearItem)
            item("HORSE_CLEAR", 0, 0, "part", "IsQuestItem=None\nVisible=0\n");
        if (s.sound)
            sound("branch_cut");
        start("ManorHedgeMazePuzzle", s.sections);
        frame(390, 290);
        return hedge();
    }

    static int xOf(int i) { return 5 + 36 * (i - 1); }
    CManorHedgeMazePuzzle& hedge() { return static_cast<CManorHedgeMazePuzzle&>(*room); }

    void cut(int i) { click(xOf(i) + kSize / 2, 20 + kSize / 2); }
    bool falling(int i) { return !hedge().GetPhysics().IsBodyStopped(branchName(i)); }
    aSound* cutSound() { return hub.GetSoundManager()->GetSound("branch_cut", "Hedge"); }
    bool cutPlayed()
    {
        aSound* s = cutSound();
        return s && s->getChannel() != -1;
    }

    // A room that played on in place of the first one gives the first back, which goes last.
    void TearDown() override
    {
        if (m_first) {
            room.swap(m_first);
            m_first.reset();
            rooms.rooms[name] = room->GetItemManager();
        }
        PuzzleDriver::TearDown();
    }
    std::unique_ptr<CRoomBase> m_first;

    // Save, load into a fresh room, save again: the same bytes.
    std::unique_ptr<CRoomBase> roundTrip(const std::string& seed)
    {
        const std::vector<u8> bytes = saved();
        keepForFuzzing("hedge_branches_" + seed, bytes);
        std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
        rooms.rooms[name] = room->GetItemManager();
        EXPECT_NE(fresh, nullptr) << seed;
        if (fresh)
            EXPECT_EQ(savedRecord(*fresh), bytes) << seed;
        return fresh;
    }
};

TEST_F(HedgeBranchesTest, EachCutBranchFallsAndGoesWithinItsFadeAndTheLastTakesTheShearsAway)
{
    CManorHedgeMazePuzzle& h = startHedge();
    EXPECT_EQ(h.GetCount(), 3);
    EXPECT_EQ(h.GetRemaining(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(falling(i));
        EXPECT_EQ(itemOf(branchName(i))->GetPosition().x, static_cast<float>(xOf(i)));
    }
    carry(kShears);
    ASSERT_EQ(room->GetItemOnCursor(), itemOf(kShears));

    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        cut(i);
        EXPECT_TRUE(falling(i));
        EXPECT_TRUE(h.GetFader().Contains(itemOf(branchName(i))));
        EXPECT_TRUE(cutPlayed());
        cutSound()->stop();
        frames(5);
        // It falls, hanging branches stay put.
        EXPECT_GT(itemOf(branchName(i))->GetPosition().y, 20.0f);
        EXPECT_TRUE(visible(branchName(i)));
        // Gone within the one-second fade (50 frames), though still inside the scene.
        frames(50);
        EXPECT_FALSE(visible(branchName(i)));
        EXPECT_FALSE(falling(i));
        EXPECT_LT(itemOf(branchName(i))->GetPosition().y, 280.0f);
        EXPECT_EQ(h.GetRemaining(), 3 - i);
        if (i < 3) {
            EXPECT_EQ(room->GetItemOnCursor(), itemOf(kShears));
            EXPECT_TRUE(visible(branchName(i + 1)));
            EXPECT_EQ(itemOf(branchName(i + 1))->GetPosition().y, 20.0f);
        }
    }
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(visible(kShears));
    roundTrip("cleared");
}

TEST_F(HedgeBranchesTest, ABranchReachingFadeRegionYIsGoneBeforeItsFadeEnds)
{
    RoomSetup s;
    s.sections = options(3, "FadeRegionY=22\n") + kPhysics;
    CManorHedgeMazePuzzle& h = startHedge(s);
    carry(kShears);
    cut(2);
    frames(10);
    EXPECT_FALSE(visible(branchName(2)));
    EXPECT_EQ(h.GetRemaining(), 2);
}

// A branch thrown to the right in a room drawn 100 from the screen's left edge (and 40 down), its
// background 400 by 300: it falls while its body is left of x 500, the room's right edge on the
// screen, and is gone in the frame it passes it, well before its fade ends.
TEST_F(HedgeBranchesTest, ABranchThrownPastTheRoomsRightEdgeIsGoneThereAndNotBefore)
{
    RoomSetup s;
    s.sections = options(3) + kPhysics + "[BRANCH_03]\nspeed=150 0\nfrict_kf=0\nfriction=LINE\n";
    CManorHedgeMazePuzzle& h = startHedge(s);
    room->SetOffset({100, 40}, nullptr);
    frame(490, 330);
    carry(kShears);
    click(xOf(3) + 100 + kSize / 2, 60 + kSize / 2);
    ASSERT_TRUE(falling(3));
    constexpr float kRight = 500;
    aVector2 at = h.GetPhysics().GetBodyPosition(branchName(3));
    int n = 0;
    for (; n < 60 && falling(3); ++n) {
        EXPECT_LE(at.x, kRight) << n;
        EXPECT_TRUE(visible(branchName(3))) << n;
        frame(490, 330);
        at = h.GetPhysics().GetBodyPosition(branchName(3));
    }
    EXPECT_FALSE(falling(3));
    EXPECT_GT(at.x, kRight);
    EXPECT_LT(at.y, 280.0f);
    EXPECT_LT(n, 40);
    EXPECT_FALSE(visible(branchName(3)));
    EXPECT_EQ(h.GetRemaining(), 2);
}

TEST_F(HedgeBranchesTest, CuttingAFallingBranchDoesNothingMoreAndAPressElsewhereDropsTheShears)
{
    CManorHedgeMazePuzzle& h = startHedge();
    carry(kShears);
    cut(1);
    cutSound()->stop();
    frame(0, 0);
    const std::size_t fading = h.GetFader().Entries().size();
    // Pressed where it falls now.
    const aVector2 at = itemOf(branchName(1))->GetPosition();
    click(static_cast<int>(at.x) + kSize / 2, static_cast<int>(at.y) + kSize / 2);
    EXPECT_EQ(h.GetFader().Entries().size(), fading);
    EXPECT_FALSE(cutPlayed());
    EXPECT_EQ(room->GetItemOnCursor(), itemOf(kShears));

    // A press on the stone, and one on nothing: the shears back in their place, shown.
    for (const auto& [x, y] : {std::pair{315, 215}, std::pair{390, 290}}) {
        SCOPED_TRACE(x);
        carry(kShears);
        click(x, y);
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
        EXPECT_TRUE(visible(kShears));
        EXPECT_EQ(itemOf(kShears)->GetPosition().x, 20.0f);
        EXPECT_EQ(itemOf(kShears)->GetPosition().y, 200.0f);
    }
    EXPECT_EQ(h.GetRemaining(), 3);
}

TEST_F(HedgeBranchesTest, AFallingBranchTiltsWithTheWindAndItsShadowFollowsUnturned)
{
    RoomSetup s;
    std::string physics = kPhysics;
    physics.replace(physics.find("wind_speed=0 0"), 14, "wind_speed=40 0");
    physics.replace(physics.find("min_speed=0 0\nmax_speed=0 0"), 27, "min_speed=40 0\nmax_speed=40 0");
    s.sections = options(3) + physics;
    item("#S_BRANCH_01", xOf(1) + 4, 24, "part", "IsQuestItem=None\n");
    startHedge(s);
    CSpyItem* branch = itemOf(branchName(1));
    CSpyItem* shadow = itemOf("#S_BRANCH_01");
    carry(kShears);
    cut(1);
    frames(20);
    EXPECT_GT(branch->GetPosition().x, static_cast<float>(xOf(1)));
    EXPECT_GT(branch->GetAngle(), 0.0f);
    EXPECT_EQ(shadow->GetAngle(), 0.0f);
    EXPECT_NEAR(shadow->GetPosition().x - branch->GetPosition().x, 4.0f, 1e-3f);
    // The branch beside it hangs straight.
    EXPECT_EQ(itemOf(branchName(2))->GetAngle(), 0.0f);
}

TEST_F(HedgeBranchesTest, AResetHangsEveryBranchBackStraightInItsPlace)
{
    RoomSetup s;
    std::string physics = kPhysics;
    physics.replace(physics.find("wind_speed=0 0"), 14, "wind_speed=40 0");
    physics.replace(physics.find("min_speed=0 0\nmax_speed=0 0"), 27, "min_speed=40 0\nmax_speed=40 0");
    s.sections = options(3) + physics;
    CManorHedgeMazePuzzle& h = startHedge(s);
    carry(kShears);
    cut(1);
    frames(60);
    cut(2);
    frames(20);
    ASSERT_GT(itemOf(branchName(2))->GetAngle(), 0.0f);
    room->Reset();
    room->Enter("Case", nullptr);
    frame(390, 290);
    EXPECT_EQ(h.GetRemaining(), 3);
    EXPECT_TRUE(h.GetFader().Entries().empty());
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(visible(branchName(i)));
        EXPECT_FALSE(falling(i));
        EXPECT_EQ(itemOf(branchName(i))->GetAngle(), 0.0f);
        EXPECT_EQ(itemOf(branchName(i))->GetPosition().x, static_cast<float>(xOf(i)));
        EXPECT_EQ(itemOf(branchName(i))->GetPosition().y, 20.0f);
    }
}

TEST_F(HedgeBranchesTest, BranchNineIsPrefix09AndBranchTenPrefix10)
{
    RoomSetup s;
    s.branches = 10;
    s.sections = options(10) + kPhysics;
    CManorHedgeMazePuzzle& h = startHedge(s);
    EXPECT_EQ(h.BranchName(9), "BRANCH_09");
    EXPECT_EQ(h.BranchName(10), "BRANCH_10");
    EXPECT_EQ(h.GetRemaining(), 10);
    EXPECT_EQ(h.GetPhysics().Bodies().size(), 10u);
    carry(kShears);
    cut(10);
    EXPECT_TRUE(falling(10));
}

TEST_F(HedgeBranchesTest, SolveWithHorseClearClearsEveryBranchAtTheNextFrame)
{
    RoomSetup s;
    s.clearItem = true;
    CManorHedgeMazePuzzle& h = startHedge(s);
    carry(kShears);
    room->Solve();
    EXPECT_EQ(h.GetRemaining(), 0);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(visible(kShears));
    frame(390, 290);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(visible(branchName(i))) << i;
    EXPECT_EQ(h.GetRemaining(), 0);
}

TEST_F(HedgeBranchesTest, SolveWithoutHorseClearLeavesTheBranchesHanging)
{
    CManorHedgeMazePuzzle& h = startHedge();
    room->Solve();
    frame(390, 290);
    EXPECT_EQ(h.GetRemaining(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(visible(branchName(i))) << i;
}

TEST_F(HedgeBranchesTest, AfterALoadTheBranchesStillShownAreCountedSoTheLastCutStillTakesTheShears)
{
    startHedge();
    carry(kShears);
    cut(1);
    frames(60);
    cut(2);
    frames(10);
    // One gone, one falling, one hanging: the falling one still counts until it is gone.
    ASSERT_EQ(hedge().GetRemaining(), 2);
    roundTrip("mid_fall");
    // As the game gives a room its records: reset, then the room's record, then its items'.
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, saved()));
    // The items' own record, after the room's, as a saved game may give them.
    ASSERT_TRUE(loadRecord(*fresh->GetItemManager(), savedRecord(*room->GetItemManager())));
    ASSERT_FALSE(static_cast<CSpyItem*>(fresh->GetItem(branchName(1)))->IsVisible());

    // The fresh room plays on; the first, whose resources it shares, goes last.
    m_first = std::move(room);
    room = std::move(fresh);
    rooms.rooms[name] = room->GetItemManager();
    frame(390, 290);
    EXPECT_EQ(hedge().GetRemaining(), 2);
    frames(60);
    EXPECT_EQ(hedge().GetRemaining(), 1);
    if (!room->GetItemOnCursor())
        carry(kShears);
    cut(3);
    frames(60);
    EXPECT_EQ(hedge().GetRemaining(), 0);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(visible(kShears));
}

TEST_F(HedgeBranchesTest, MovingTheRoomTwiceToOneOffsetMovesTheBranchesOnce)
{
    startHedge();
    room->SetOffset({10, 4}, nullptr);
    room->SetOffset({10, 4}, nullptr);
    frame(390, 290);
    EXPECT_EQ(itemOf(branchName(2))->GetPosition().x, xOf(2) + 10.0f);
    EXPECT_EQ(itemOf(branchName(2))->GetPosition().y, 24.0f);
    room->SetOffset({0, 0}, nullptr);
    frame(390, 290);
    EXPECT_EQ(itemOf(branchName(2))->GetPosition().x, static_cast<float>(xOf(2)));
}

TEST_F(HedgeBranchesTest, ARecordCutAnywhereIsRefusedAndChangesNothing)
{
    startHedge();
    carry(kShears);
    cut(1);
    frames(3);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("hedge_branches_falling", bytes);
    std::unique_ptr<CRoomBase> fresh = freshReset();
    expectEveryCutRefused(*fresh, bytes);
    EXPECT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

// The record's own fields rewritten: bodies that are not the branches, faders not this class's.
struct DamagedCase {
    const char* name;
    std::vector<std::string> bodies;
    float duration;
    u8 propagate;
    std::vector<std::pair<float, std::string>> entries;
};

const DamagedCase kDamaged[] = {
    {"a body missing", {"BRANCH_01", "BRANCH_02"}, 1.0f, 1, {}},
    {"a body more", {"BRANCH_01", "BRANCH_02", "BRANCH_03", "BRANCH_04"}, 1.0f, 1, {}},
    {"a body of another name", {"BRANCH_01", "BRANCH_02", "STONE"}, 1.0f, 1, {}},
    {"another fade time", {"BRANCH_01", "BRANCH_02", "BRANCH_03"}, 2.0f, 1, {}},
    {"shadows not following", {"BRANCH_01", "BRANCH_02", "BRANCH_03"}, 1.0f, 0, {}},
    {"the shears fading", {"BRANCH_01", "BRANCH_02", "BRANCH_03"}, 1.0f, 1, {{0.5f, "SHEARS"}}},
    {"a time past the fade", {"BRANCH_01", "BRANCH_02", "BRANCH_03"}, 1.0f, 1, {{5.0f, "BRANCH_01"}}},
    {"a time not a number", {"BRANCH_01", "BRANCH_02", "BRANCH_03"}, 1.0f, 1, {{NAN, "BRANCH_01"}}},
};

class HedgeBranchesDamagedTest : public HedgeBranchesTest, public testing::WithParamInterface<int> {};

TEST_P(HedgeBranchesDamagedTest, IsRefusedAndChangesNothing)
{
    const DamagedCase& c = kDamaged[GetParam()];
    CManorHedgeMazePuzzle& h = startHedge();
    const std::vector<u8> bytes = saved();
    std::vector<u8> tail;
    aByteWriter own(tail);
    h.GetPhysics().Save(own);
    h.GetFader().Save(own);
    ASSERT_GE(bytes.size(), tail.size());
    std::vector<u8> damaged(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size()));
    aByteWriter out(damaged);
    PHYSICS::cPhysicsManager physics;
    for (const std::string& body : c.bodies)
        physics.AddBody(body, nullptr, true);
    physics.Save(out);
    out.writeFloat(c.duration);
    out.writeU8(c.propagate);
    out.writeI32(static_cast<i32>(c.entries.size()));
    for (const auto& [time, item] : c.entries) {
        out.writeFloat(time);
        out.writeString(item);
    }
    std::unique_ptr<CRoomBase> fresh = freshReset();
    const std::vector<u8> before = savedRecord(*fresh);
    EXPECT_FALSE(loadRecord(*fresh, damaged));
    EXPECT_EQ(savedRecord(*fresh), before);
}

INSTANTIATE_TEST_SUITE_P(Records, HedgeBranchesDamagedTest, testing::Range(0, static_cast<int>(std::size(kDamaged))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kDamaged[info.param].name); });

// Rooms with bad data: said once with the class's name, what needs the data skipped, the rest
// played to its end.
struct BadDataCase {
    const char* name;
    RoomSetup setup;
    int count;
    int remaining;
    Lines lines;
    // After every cut: the branches still to go, and whether the shears were taken away.
    int remainingAtEnd;
    bool cleared;
};

RoomSetup with(std::string sections, std::vector<int> missing = {}, bool shears = true, bool sound = true)
{
    RoomSetup s;
    s.sections = std::move(sections);
    s.missing = std::move(missing);
    s.shears = shears;
    s.sound = sound;
    return s;
}

const std::string kNoItem = "ManorHedgeMazePuzzle: Room 'Hedge' has no item ";

const BadDataCase kBadData[] = {
    {"no options", with(kPhysics), 0, 0, {"ManorHedgeMazePuzzle: VetkaOptions not find!"}, 0, false},
    {"no count", with("[VetkaOptions]\nPrefix=BRANCH_\nUseItem=SHEARS\n" + kPhysics), 0, 0,
        {"ManorHedgeMazePuzzle: [VetkaOptions] needs Count and Prefix"}, 0, false},
    {"no prefix", with("[VetkaOptions]\nCount=3\nUseItem=SHEARS\n" + kPhysics), 0, 0,
        {"ManorHedgeMazePuzzle: [VetkaOptions] needs Count and Prefix"}, 0, false},
    {"a branch missing", with(options(3) + kPhysics, {2}), 3, 2, {kNoItem + "'BRANCH_02'"}, 0, true},
    // Only the shears and the stone left: no more than two of the names can be items.
    {"every branch missing", with(options(3) + kPhysics, {1, 2, 3}), 2, 0,
        {"ManorHedgeMazePuzzle: [VetkaOptions] Count 3 is more than the room's items", kNoItem + "'BRANCH_01'",
            kNoItem + "'BRANCH_02'"},
        0, false},
    {"a count past the items", with(options(100000) + kPhysics), 5, 3,
        {"ManorHedgeMazePuzzle: [VetkaOptions] Count 100000 is more than the room's items", kNoItem + "'BRANCH_04'",
            kNoItem + "'BRANCH_05'"},
        0, true},
    {"a negative count", with(options(-4) + kPhysics), -4, 0, {}, 0, false},
    {"no tool named", with("[VetkaOptions]\nCount=3\nPrefix=BRANCH_\nFadeRegionY=280\n" + kPhysics), 3, 3,
        {"ManorHedgeMazePuzzle: [VetkaOptions] names no UseItem"}, 3, false},
    {"no tool item", with(options(3) + kPhysics, {}, false), 3, 3, {kNoItem + "'SHEARS'"}, 3, false},
    {"fade line not a number", with(options(3, "FadeRegionY=low\n") + kPhysics), 3, 3,
        {"ManorHedgeMazePuzzle: Room 'Hedge' has FadeRegionY 'low' that is no finite number: 300 taken"}, 0, true},
    // Below the room's bottom edge no branch is ever seen reaching the line.
    {"fade line below the room", with(options(3, "FadeRegionY=2147483647\n") + kPhysics), 3, 3,
        {"ManorHedgeMazePuzzle: Room 'Hedge' has FadeRegionY 2147483647: held to 300"}, 0, true},
    {"no physics sections", with(options(3)), 3, 3, {}, 0, true},
    {"no cut sound", with(options(3) + kPhysics, {}, true, false), 3, 3,
        {"ManorHedgeMazePuzzle: Room 'Hedge' has no sound 'branch_cut'"}, 0, true},
};

class HedgeBranchesBadDataTest : public HedgeBranchesTest, public testing::WithParamInterface<int> {};

TEST_P(HedgeBranchesBadDataTest, IsSaidOnceAndSkipped)
{
    const BadDataCase& c = kBadData[GetParam()];
    testing_support::LogCapture log;
    CManorHedgeMazePuzzle& h = startHedge(c.setup);
    EXPECT_EQ(h.GetCount(), c.count);
    EXPECT_EQ(h.GetRemaining(), c.remaining);
    // Every branch the room might have cut, then time to fall; a second Reset says nothing new.
    for (int i = 1; i <= 3; ++i) {
        if (itemOf(kShears) && itemOf(kShears)->IsVisible() && !room->GetItemOnCursor())
            carry(kShears);
        cut(i);
        frames(60);
    }
    EXPECT_EQ(h.GetRemaining(), c.remainingAtEnd);
    if (c.setup.shears)
        EXPECT_EQ(visible(kShears) || room->GetItemOnCursor(), !c.cleared);
    room->Reset();
    frame(390, 290);
    std::vector<std::string> said;
    for (const std::string& line : log.messages())
        if (line.rfind("ManorHedgeMazePuzzle", 0) == 0)
            said.push_back(line);
    EXPECT_EQ(said, c.lines);
    roundTrip(std::string("bad_") + caseName(c.name));
}

INSTANTIATE_TEST_SUITE_P(Rooms, HedgeBranchesBadDataTest, testing::Range(0, static_cast<int>(std::size(kBadData))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kBadData[info.param].name); });

} // namespace
} // namespace game_testing
