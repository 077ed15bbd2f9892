// The stone circle played through the puzzle-room driver: the eyes' four states in turn with
// their items shown, hidden, restarted and paused, a missing eye item halting them until Reset;
// the swings of the leaves (pauses, both ends, high bases below zero, the whole swing moved by
// its new high angle), leaves without images keeping the swings' numbering, the leaves following
// the room's rectangle; data the room lacks; and the record (the game room's alone) saved,
// loaded into a fresh room, saved again and refused when cut.
#include "ox3k/util/a_random.h"
#include "frame_fixture.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/stone_circle_room.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace game_testing {
namespace {

using Swing = CTheStoneCircleRoom::Swing;

const std::string kEyes = "[EyesAnimation]\nEyeOpen=EYE_OPEN\nEyeClose=EYE_CLOSE\nEyeOpenTime=0.3 0.5\nEyeCloseTime=0.6 0.8\n";
// Leaves 1 to 3, leaf 2 with no image of its name; pivots in the room's coordinates.
const std::string kLeaves = "[LeafsOptions]\nCount=3\nPrefix=LEAF\nLEAF1=104 210\nLEAF2=0 0\nLEAF3=305 402\n";
const std::string kPhi = "[LeafsPhi]\n1=0 10 1 2 0 1 0 1 0.1 0.2\n2=5 -10 3 3 0 0 0 0 0 0\n3=1 20 0.5 1 0 0 2 2 0 0.3\n";

class StoneCircleTest : public PuzzleDriver {
protected:
    explicit StoneCircleTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : PuzzleDriver("Stones", video)
    {
    }

    // The eyes: four frames at 10 a second each, played once (0.4 s); three leaf items, LEAF2
    // drawn with a picture of another name.
    void describe()
    {
        picture("background", 640, 480);
        picture("eyeframes", 64, 8, 0xFF202020);
        write(data() + "animations.ini",
            "[eyeopen]\nTextureName=eyeframes\nRectFirstSprite=0 0 16 8\nFramesCount=4\nAnimSpeed=0.1\nAnimMode=0\n"
            "[eyeclose]\nTextureName=eyeframes\nRectFirstSprite=0 0 16 8\nFramesCount=4\nAnimSpeed=0.1\nAnimMode=0\n");
        animatedItem("EYE_OPEN", 300, 50, "eyeopen", "IsQuestItem=None\n", "animation");
        animatedItem("EYE_CLOSE", 300, 50, "eyeclose", "IsQuestItem=None\n", "animation");
        picture("LEAF1", 8, 16, 0xFF30A030);
        picture("LEAF3", 10, 12, 0xFF30A030);
        picture("twig", 6, 6, 0xFF604020);
        // An image of a fourth leaf the room has no item of.
        picture("LEAF4", 4, 4, 0xFF30A030);
        item("LEAF1", 100, 200, "LEAF1", "IsQuestItem=None\n");
        item("LEAF2", 200, 300, "twig", "IsQuestItem=None\n");
        item("LEAF3", 300, 400, "LEAF3", "IsQuestItem=None\n");
    }
    CTheStoneCircleRoom& startStones(const std::string& sections = kEyes + kLeaves + kPhi)
    {
        return static_cast<CTheStoneCircleRoom&>(start("TheStoneCircleRoom", sections));
    }
    CTheStoneCircleRoom& stones() { return static_cast<CTheStoneCircleRoom&>(*room); }

    Lines ownLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("TheStoneCircleRoom: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // Frames until the eyes reach the state; the frames taken, or -1 after 500.
    int untilState(int state)
    {
        for (int i = 1; i <= 500; ++i) {
            frame(0, 0);
            if (stones().GetEyeState() == state)
                return i;
        }
        return -1;
    }
    // Frames a waiting state takes from its timer: it counts down while above 0, then ends in
    // the frame after.
    static int waitFrames(float timer)
    {
        int frames = 1;
        for (float t = timer; t > 0; t -= kDt)
            ++frames;
        return frames;
    }
    bool paused(const std::string& itemName) { return !itemOf(itemName)->IsPlaying(); }
};

TEST_F(StoneCircleTest, ResetStartsTheEyesOpenAndReadsTheLeavesAndTheirSwings)
{
    describe();
    logged();
    startStones();
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_EQ(stones().GetEyeState(), CTheStoneCircleRoom::kEyesOpen);
    EXPECT_FALSE(visible("EYE_OPEN"));
    EXPECT_FALSE(visible("EYE_CLOSE"));
    EXPECT_GE(stones().GetEyeTimer(), 0.6f);
    EXPECT_LE(stones().GetEyeTimer(), 0.8f);
    EXPECT_EQ(stones().GetOpenTime().x, 0.3f);
    EXPECT_EQ(stones().GetOpenTime().y, 0.5f);
    // Every leaf item hidden; leaf 2 has no image of its name and no leaf, its swing still read.
    for (const char* leaf : {"LEAF1", "LEAF2", "LEAF3"})
        EXPECT_FALSE(visible(leaf)) << leaf;
    const auto& leaves = stones().GetLeaves();
    ASSERT_EQ(leaves.size(), 2u);
    EXPECT_EQ(leaves[0].position.x, 100);
    EXPECT_EQ(leaves[0].position.y, 200);
    EXPECT_EQ(leaves[0].centre.x, 4);
    EXPECT_EQ(leaves[0].centre.y, 10);
    EXPECT_EQ(leaves[1].position.x, 300);
    EXPECT_EQ(leaves[1].centre.x, 5);
    EXPECT_EQ(leaves[1].centre.y, 2);
    EXPECT_EQ(leaves[0].image->width(), 8);
    EXPECT_EQ(leaves[1].image->width(), 10);
    const auto& swings = stones().GetSwings();
    ASSERT_EQ(swings.size(), 3u);
    EXPECT_EQ(swings[1].lowBase, 5);
    EXPECT_EQ(swings[1].highBase, -10);
    EXPECT_EQ(swings[2].highRangeMin, 2);
    EXPECT_EQ(swings[2].pauseMax, 0.3f);
    EXPECT_EQ(ownLines(), Lines{"TheStoneCircleRoom: Room 'Stones' has no image 'LEAF2'"});
    // Drawn with leaf i on swing i: LEAF3 turns with swing 2.
    room->DrawItems();
}

TEST_F(StoneCircleTest, TheEyesGoThroughEveryStateInTurnAndAgain)
{
    describe();
    startStones();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // 1 -> 3: waiting open, then the closing eyes restart, unpaused and shown.
        ASSERT_EQ(stones().GetEyeState(), CTheStoneCircleRoom::kEyesOpen);
        const int closeAfter = waitFrames(stones().GetEyeTimer());
        EXPECT_EQ(untilState(CTheStoneCircleRoom::kEyesClosing), closeAfter);
        EXPECT_TRUE(visible("EYE_CLOSE"));
        EXPECT_TRUE(itemOf("EYE_CLOSE")->IsPlaying());
        EXPECT_FALSE(visible("EYE_OPEN"));
        // 3 -> 0: once the closing eyes played through (0.4 s), the wait from the open range;
        // the closed eyes stay on show.
        const int closing = untilState(CTheStoneCircleRoom::kEyesClosed);
        EXPECT_GE(closing, 19);
        EXPECT_LE(closing, 22);
        EXPECT_GE(stones().GetEyeTimer(), 0.3f);
        EXPECT_LE(stones().GetEyeTimer(), 0.5f);
        EXPECT_TRUE(visible("EYE_CLOSE"));
        // 0 -> 2: the closing eyes paused and hidden, the opening ones restarted and shown.
        const int openAfter = waitFrames(stones().GetEyeTimer());
        EXPECT_EQ(untilState(CTheStoneCircleRoom::kEyesOpening), openAfter);
        EXPECT_FALSE(visible("EYE_CLOSE"));
        EXPECT_TRUE(paused("EYE_CLOSE"));
        EXPECT_TRUE(visible("EYE_OPEN"));
        EXPECT_TRUE(itemOf("EYE_OPEN")->IsPlaying());
        // 2 -> 1: played through, the opening eyes paused and hidden, the wait from the close
        // range.
        const int opening = untilState(CTheStoneCircleRoom::kEyesOpen);
        EXPECT_GE(opening, 19);
        EXPECT_LE(opening, 22);
        EXPECT_FALSE(visible("EYE_OPEN"));
        EXPECT_GE(stones().GetEyeTimer(), 0.6f);
        EXPECT_LE(stones().GetEyeTimer(), 0.8f);
    }
    // Not while the room is out of play.
    room->m_state = kRoomIdle;
    const float timer = stones().GetEyeTimer();
    const float angle = stones().GetSwings()[0].angle;
    frames(5);
    EXPECT_EQ(stones().GetEyeTimer(), timer);
    EXPECT_EQ(stones().GetSwings()[0].angle, angle);
    EXPECT_TRUE(ownLines().size() <= 1);
}

TEST_F(StoneCircleTest, AMissingEyeItemHaltsTheEyesUntilReset)
{
    for (const char* which : {"EyeOpen", "EyeClose"}) {
        SCOPED_TRACE(which);
        describe();
        logged();
        std::string eyes = kEyes;
        const std::string key = std::string(which) + "=" + (std::string(which) == "EyeOpen" ? "EYE_OPEN" : "EYE_CLOSE");
        eyes.replace(eyes.find(key), key.size(), std::string(which) + "=GHOST");
        startStones(eyes + kLeaves + kPhi);
        const int halt = std::string(which) == "EyeOpen" ? CTheStoneCircleRoom::kEyesOpening : CTheStoneCircleRoom::kEyesClosing;
        EXPECT_GT(untilState(halt), 0);
        frames(200);
        EXPECT_EQ(stones().GetEyeState(), halt);
        EXPECT_EQ(ownLines(), (Lines{"TheStoneCircleRoom: Room 'Stones' has no item 'GHOST'",
                                  "TheStoneCircleRoom: Room 'Stones' has no image 'LEAF2'"}));
        room->Reset();
        EXPECT_EQ(stones().GetEyeState(), CTheStoneCircleRoom::kEyesOpen);
        EXPECT_TRUE(ownLines().empty());
        room.reset();
    }
}

// The ten numbers: low base, high base, speed min max, low range, high range, pause range.
Swing made(const float (&f)[10], u32 seed)
{
    random_seed(seed);
    return Swing::Make(f);
}

TEST(StoneCircleSwing, IsMadeFromItsNumbersAndTheGeneratorAndStartsWithAPause)
{
    const float f[10] = {10, 30, 1, 2, -1, 1, 2, 4, 0.5f, 0.7f};
    const Swing s = made(f, 41);
    random_seed(41);
    const float low = 10 + random_float(-1, 1);
    const float high = 30 + random_float(2, 4);
    const float phase = static_cast<float>(random_int()) / 32767.0f;
    const float pause = random_float(0.5f, 0.7f);
    EXPECT_EQ(s.low, low);
    EXPECT_EQ(s.high, high);
    EXPECT_EQ(s.phase, phase);
    // The first cycle reverses the direction the phase gave.
    EXPECT_EQ(s.rising, static_cast<long long>(phase * 1000) % 2 == 0);
    EXPECT_EQ(s.pause, pause);
    EXPECT_EQ(s.amplitude, std::fabs(high - low));
    EXPECT_EQ(s.angle, 0);
    EXPECT_EQ(s.speedMin, 1);
    EXPECT_EQ(s.pauseMax, 0.7f);
}

TEST(StoneCircleSwing, PausesThenSwingsUpToItsHighEndWhereTheWholeSwingMovesWithTheNewHighAngle)
{
    // Fixed speed 2 a second, low 10, high 30 + 5, pause 0.5.
    const float f[10] = {10, 30, 2, 2, 0, 0, 5, 5, 0.5f, 0.5f};
    Swing s = made(f, 7);
    s.rising = true;
    s.phase = 0.25f;
    ASSERT_EQ(s.pause, 0.5f);
    s.Advance(0.3f);
    s.Advance(0.3f);
    // Nothing moves while paused, the last pause running below 0.
    EXPECT_EQ(s.phase, 0.25f);
    EXPECT_EQ(s.angle, 0);
    EXPECT_LT(s.pause, 0);
    s.Advance(0.1f);
    EXPECT_EQ(s.pause, 0);
    EXPECT_FLOAT_EQ(s.phase, 0.45f);
    EXPECT_FLOAT_EQ(s.angle, 10 + 25 * 0.45f);
    // The new high angle 38 moves the low one by the same 3; the amplitude stays 25.
    s.highRangeMin = s.highRangeMax = 8;
    s.Advance(0.3f);
    EXPECT_EQ(s.phase, 1);
    EXPECT_FALSE(s.rising);
    EXPECT_EQ(s.pause, 0.5f);
    EXPECT_EQ(s.high, 38);
    EXPECT_EQ(s.low, 13);
    EXPECT_EQ(s.amplitude, 25);
    EXPECT_EQ(s.angle, 38);
    // Down to the low end after the pause: the angles stay, the swing turns and pauses again.
    s.Advance(0.5f);
    s.Advance(0.25f);
    EXPECT_FLOAT_EQ(s.phase, 0.5f);
    EXPECT_FLOAT_EQ(s.angle, 13 + 12.5f);
    s.lowRangeMin = s.lowRangeMax = 4;
    s.Advance(0.3f);
    EXPECT_EQ(s.phase, 0);
    EXPECT_TRUE(s.rising);
    EXPECT_EQ(s.low, 13);
    EXPECT_EQ(s.high, 38);
    EXPECT_EQ(s.angle, 13);
    EXPECT_EQ(s.pause, 0.5f);
}

// From a fixed seed: at either end a swing draws three values, the step's speed, the new pause
// and a new angle for that end, so the leaves' sequence of draws is the same whichever end each
// turns at. The new low angle is drawn and left unused: both angles stay.
TEST(StoneCircleSwing, EitherEndDrawsTheSpeedThePauseAndANewAngleTheLowOneLeftUnused)
{
    // Speed 1 to 3, low range -2 to 2, high range 1 to 5, pause 0.2 to 0.4.
    const float f[10] = {10, 30, 1, 3, -2, 2, 1, 5, 0.2f, 0.4f};
    for (const bool rising : {false, true}) {
        SCOPED_TRACE(rising);
        Swing s = made(f, 23);
        s.pause = 0;
        s.rising = rising;
        s.phase = rising ? 0.99f : 0.01f;
        const float low = s.low;
        const float high = s.high;
        // A step of at least half a phase: over the end.
        s.Advance(0.5f);
        const int next = random_int();

        random_seed(23);
        for (int i = 0; i < 5; ++i)
            random_int();
        const float pause = random_float(0.2f, 0.4f);
        const float newHigh = 30 + random_float(1, 5);
        EXPECT_EQ(next, random_int());
        EXPECT_EQ(s.phase, rising ? 1.0f : 0.0f);
        EXPECT_EQ(s.rising, !rising);
        EXPECT_EQ(s.pause, pause);
        EXPECT_EQ(s.high, rising ? newHigh : high);
        EXPECT_EQ(s.low, rising ? low - (high - newHigh) : low);
    }
}

TEST(StoneCircleSwing, AHighBaseOfZeroOrBelowSwingsBelowTheLowAngle)
{
    for (const float highBase : {0.0f, -20.0f}) {
        SCOPED_TRACE(highBase);
        const float f[10] = {-5, highBase, 1, 1, 0, 0, 0, 0, 0, 0};
        Swing s = made(f, 3);
        s.rising = true;
        s.phase = 0;
        s.Advance(0.5f);
        EXPECT_FLOAT_EQ(s.phase, 0.5f);
        EXPECT_EQ(s.amplitude, std::fabs(highBase + 5));
        EXPECT_FLOAT_EQ(s.angle, -5 - s.amplitude * 0.5f);
    }
}

TEST_F(StoneCircleTest, TheLeavesSwingFrameByFrameEachAdvancedApartAtReset)
{
    describe();
    random_seed(12);
    startStones();
    const auto& swings = stones().GetSwings();
    std::vector<float> seen;
    for (int i = 0; i < 150; ++i) {
        frame(0, 0);
        seen.push_back(swings[0].angle);
        // Swing 2 has a high base below 0: below its low angle, by its amplitude at most.
        EXPECT_LE(swings[1].angle, swings[1].low);
        EXPECT_GE(swings[1].angle, swings[1].low - swings[1].amplitude - 1e-4f);
        EXPECT_GE(swings[2].angle, swings[2].low - 1e-4f);
        EXPECT_LE(swings[2].angle, swings[2].low + swings[2].amplitude + 1e-4f);
    }
    // Swing 1 goes both ways within its range: 0 + (0..1) up to 10 + (0..1).
    EXPECT_LT(*std::min_element(seen.begin(), seen.end()), 2.0f);
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 9.0f);
    room->DrawItems();
}

TEST_F(StoneCircleTest, TheLeavesFollowTheRoomsRectangleHoweverOftenItMoves)
{
    describe();
    startStones();
    for (int i = 0; i < 3; ++i) {
        const aVector2 offset{40, 25};
        room->SetOffset(offset, nullptr);
        EXPECT_EQ(stones().GetLeaves()[0].position.x, 140);
        EXPECT_EQ(stones().GetLeaves()[0].position.y, 225);
        EXPECT_EQ(itemOf("LEAF1")->GetPosition().x, 140);
    }
    const aRect16 clip{7, 9, 100, 100};
    room->SetOffset({0, 0}, &clip);
    EXPECT_EQ(stones().GetLeaves()[1].position.x, 307);
    EXPECT_EQ(stones().GetLeaves()[1].position.y, 409);
    room->SetOffset({0, 0}, nullptr);
    EXPECT_EQ(stones().GetLeaves()[1].position.x, 300);
}

// Drawn offscreen and read back: the background 0xFF808080, the leaves 0xFF30A030.
class StoneCircleDrawing : public StoneCircleTest {
protected:
    StoneCircleDrawing() : StoneCircleTest(testing_support::TestVideo::Offscreen) {}
    u32 look(int x, int y)
    {
        openFrame.next();
        room->Draw();
        return openFrame.pixel(x, y) | 0xFF000000;
    }

    testing_support::OpenFrame openFrame{test.graph()};
};

constexpr u32 kBackground = 0xFF808080;
constexpr u32 kLeaf = 0xFF30A030;

TEST_F(StoneCircleDrawing, EachLeafIsDrawnTurnedByTheSwingOfItsPlaceAboutItsPivot)
{
    describe();
    // Swings 1 and 3 held at a quarter turn, swing 2 at 0: with no speed and no ranges.
    startStones(kEyes + kLeaves
        + "[LeafsPhi]\n1=1.5708 1.5708 0 0 0 0 0 0 0 0\n2=0 0 0 0 0 0 0 0 0 0\n3=1.5708 1.5708 0 0 0 0 0 0 0 0\n");
    frames(3);
    ASSERT_FLOAT_EQ(stones().GetSwings()[0].angle, 1.5708f);
    // LEAF1 (8 x 16 at 100, 200) turned a quarter about (104, 210): it lies across, 10 one way
    // and 6 the other, 4 up and down.
    EXPECT_EQ(look(109, 210), kLeaf);
    EXPECT_EQ(look(104, 215), kBackground);
    EXPECT_EQ(look(104, 202), kBackground);
    // LEAF3 (10 x 12 at 300, 400), the second leaf, takes swing 2 and stands upright.
    EXPECT_EQ(look(309, 411), kLeaf);
    EXPECT_EQ(look(301, 401), kLeaf);
    // Moved with the room.
    room->SetOffset({20, 10}, nullptr);
    EXPECT_EQ(look(329, 421), kLeaf);
    EXPECT_EQ(look(129, 220), kLeaf);
    EXPECT_EQ(look(124, 225), kBackground);
}

// Data the room lacks: each said once with the class's prefix, the step skipped; the room plays,
// draws, resets and saves on.
struct BadStones {
    const char* what;
    std::string sections;
    Lines lines;
    std::size_t leaves;
    std::size_t swings;
    // Lines said in all, when more than those listed (which come first).
    std::size_t lineCount = 0;
};

class StoneCircleBadDataTest : public StoneCircleTest, public testing::WithParamInterface<BadStones> {};

TEST_P(StoneCircleBadDataTest, SaysEachLackOnceAndSkipsItsStep)
{
    const BadStones& c = GetParam();
    describe();
    logged();
    startStones(c.sections);
    frames(300);
    room->DrawItems();
    const Lines lines = ownLines();
    ASSERT_EQ(lines.size(), c.lineCount ? c.lineCount : c.lines.size()) << testing::PrintToString(lines);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(c.lines.size())), c.lines);
    EXPECT_EQ(stones().GetLeaves().size(), c.leaves);
    EXPECT_EQ(stones().GetSwings().size(), c.swings);
    // A leaf without its item stands at the room's corner, its pivot taken from there.
    if (c.leaves == 3) {
        ASSERT_EQ(stones().GetLeaves()[2].image->width(), 4);
        EXPECT_EQ(stones().GetLeaves()[2].position.x, 0);
        EXPECT_EQ(stones().GetLeaves()[2].centre.x, 2);
        EXPECT_EQ(stones().GetLeaves()[2].centre.y, 3);
    }
    room->Reset();
    room->Enter("Case", nullptr);
    frames(20);
    room->DrawItems();
    const std::vector<u8> bytes = saved();
    keepForFuzzing(std::string("stones_bad_") + c.what, bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

const std::string kNoLeaf2 = "TheStoneCircleRoom: Room 'Stones' has no image 'LEAF2'";

INSTANTIATE_TEST_SUITE_P(Stones, StoneCircleBadDataTest,
    testing::Values(BadStones{"NoSections", "",
                        {"TheStoneCircleRoom: Section EyesAnimation not find !", "TheStoneCircleRoom: Section LeafsOptions not find !"},
                        0, 0},
        BadStones{"NoEyeKeys", "[EyesAnimation]\n" + kLeaves + kPhi,
            {"TheStoneCircleRoom: Room 'Stones' names no EyeOpen", "TheStoneCircleRoom: Room 'Stones' names no EyeClose", kNoLeaf2}, 2,
            3},
        BadStones{"NoPhi", kEyes + kLeaves, {kNoLeaf2, "TheStoneCircleRoom: Section LeafsPhi not find !"}, 2, 0},
        BadStones{"FewerSwingsThanLeaves", kEyes + "[LeafsOptions]\nCount=3\nPrefix=LEAF\nLEAF1=1 1\nLEAF3=1 1\n[LeafsPhi]\n2=1 2 3 4 5 6 7 8 9 10\n",
            {kNoLeaf2, "TheStoneCircleRoom: Room 'Stones' has no swing 1", "TheStoneCircleRoom: Room 'Stones' has no swing 3"}, 2, 3},
        BadStones{"ShortSwingsAndNoPivots",
            kEyes + "[LeafsOptions]\nCount=3\nPrefix=LEAF\n[LeafsPhi]\n1=0 10 1\n2=\n3=" + std::string(3000, '9') + "\n",
            {"TheStoneCircleRoom: Room 'Stones' has no pivot of 'LEAF1'", kNoLeaf2,
                "TheStoneCircleRoom: Room 'Stones' has no pivot of 'LEAF3'",
                "TheStoneCircleRoom: Room 'Stones' has swing 1 short of its ten numbers",
                "TheStoneCircleRoom: Room 'Stones' has swing 2 short of its ten numbers",
                "TheStoneCircleRoom: Room 'Stones' has swing 3 short of its ten numbers"},
            2, 3},
        BadStones{"UnknownItemsAndPrefix",
            "[EyesAnimation]\nEyeOpen=NOPE1\nEyeClose=NOPE2\nEyeOpenTime=1\nEyeCloseTime=x y\n[LeafsOptions]\nCount=1\nPrefix=TWIG\n"
            "[LeafsPhi]\n1=0 10 1 2 0 1 0 1 0.1 0.2\n",
            {"TheStoneCircleRoom: Room 'Stones' has EyeCloseTime 'x y' that is no finite number: 0 taken",
                "TheStoneCircleRoom: Room 'Stones' has no item 'NOPE1'", "TheStoneCircleRoom: Room 'Stones' has no item 'NOPE2'",
                "TheStoneCircleRoom: Room 'Stones' has no item 'TWIG1'", "TheStoneCircleRoom: Room 'Stones' has no image 'TWIG1'"},
            0, 1},
        BadStones{"HugeCount", kEyes + "[LeafsOptions]\nCount=5000\nPrefix=LEAF\nLEAF1=1 1\nLEAF3=1 1\nLEAF4=2 3\n[LeafsPhi]\n",
            {"TheStoneCircleRoom: Room 'Stones' has Count 5000: only 1024 leaves are read", kNoLeaf2,
                "TheStoneCircleRoom: Room 'Stones' has no item 'LEAF4'", "TheStoneCircleRoom: Room 'Stones' has no item 'LEAF5'",
                "TheStoneCircleRoom: Room 'Stones' has no image 'LEAF5'"},
            // Leaves 5 to 1024 each lack their item and image, and every swing its numbers.
            3, 1024, 3 + 2 * 1020 + 1024},
        BadStones{"ImageWithoutItem", kEyes + "[LeafsOptions]\nCount=4\nPrefix=LEAF\nLEAF1=1 1\nLEAF3=1 1\nLEAF4=2 3\n",
            {kNoLeaf2, "TheStoneCircleRoom: Room 'Stones' has no item 'LEAF4'", "TheStoneCircleRoom: Section LeafsPhi not find !"}, 3,
            0}),
    [](const testing::TestParamInfo<BadStones>& info) { return std::string(info.param.what); });

TEST_F(StoneCircleTest, TheRecordIsTheGameRoomsAloneSavedLoadedAndSavedAgainAndRefusedWhenCut)
{
    describe();
    random_seed(9);
    startStones();
    frames(40);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("stones_record", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    // Nothing of the eyes or the leaves is kept: the loaded room starts them at its Reset.
    fresh->Reset();
    EXPECT_EQ(static_cast<CTheStoneCircleRoom&>(*fresh).GetEyeState(), CTheStoneCircleRoom::kEyesOpen);
    EXPECT_EQ(static_cast<CTheStoneCircleRoom&>(*fresh).GetSwings().size(), 3u);

    std::unique_ptr<CRoomBase> target = freshReset();
    expectEveryCutRefused(*target, bytes);
    // Solve is the game room's: the record takes its solved flag.
    room->Solve();
    const std::vector<u8> solved = saved();
    keepForFuzzing("stones_solved", solved);
    EXPECT_NE(solved, bytes);
    std::unique_ptr<CRoomBase> again = reloaded(solved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(savedRecord(*again), solved);
}

} // namespace
} // namespace game_testing
