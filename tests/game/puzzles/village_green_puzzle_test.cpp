// The bluebird on the village green played through the puzzle-room driver: the bird arriving at
// a random point of its landing line, perching through two waits of one stay time, flying off
// and coming back with new times; the catch refused while the bird is away or flying in and
// taken while it sits or flies off; Solve; Reset; rooms lacking their sections, items, frames or
// sounds; the record saved, loaded into a fresh room and saved again, and refused when cut or
// holding what no room saves.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/village_green_puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace game_testing {
namespace {

using Bird = CVillageGreenPuzzle;

// Inside the room, off every item.
constexpr int kGreenEmptyX = 600;
constexpr int kGreenEmptyY = 40;

// These are the names describe() registers as sounds. The "no sounds" case expects one message for
// each of them, in this same order.
const char* const kGreenSounds[] = {"bluebird_fly_in", "bluebird_fly_out", "bluebird_catch"};
// The frames of the three animations: two flying in, one perched, two flying out.
const char* const kFrames[] = {"BB_IN1", "BB_IN2", "BB_SIT", "BB_OUT1", "BB_OUT2"};

// The fields are the values of the room's text, put in unchanged by greenSections(). Both times
// give a range whose ends are equal, so the random draw can have only one result and tests can
// compare it exactly. The lists mix commas and spaces on purpose of reading: both separate names.
// A test changes one field and leaves the rest valid.
struct Data {
    std::string hide = "0.1 0.1";
    std::string stay = "0.06 0.06";
    std::string line = "100 200 300 400";
    std::string animations = "BlueBirdAnimation1, BlueBirdAnimation2 BlueBirdAnimation3";
    std::string flyingIn = "IN1, IN2";
    std::string perched = "SIT";
    std::string flyingOut = "OUT1 OUT2";
    bool section = true;
};

// Turns the values into section text for the room. With section false only [BlueBird] is left out;
// the three animation sections are still written, so a test sees the loss of the list and not the
// loss of the frames.
std::string greenSections(const Data& d = {})
{
    std::string text;
    if (d.section)
        text += "[BlueBird]\nBirdHideTime=" + d.hide + "\nBirdStayTime=" + d.stay + "\nLinePos=" + d.line
            + "\nAnimationPrefix=BB_\nAnimations=" + d.animations + "\n";
    text += "[BlueBirdAnimation1]\nAnimations=" + d.flyingIn + "\n";
    text += "[BlueBirdAnimation2]\nAnimations=" + d.perched + "\n";
    text += "[BlueBirdAnimation3]\nAnimations=" + d.flyingOut + "\n";
    return text;
}

// Says what describe() leaves out of the scene: the named items, and with sounds true all three
// sounds. The default lacks nothing.
struct GreenLacks {
    std::vector<std::string> items;
    bool sounds = false;
};

// Fixture for the bluebird tests. A test calls describe() to write the scene, then startGreen() to
// build the room from it, and then drives the bird frame by frame through the helpers below.
class VillageGreenTest : public PuzzleDriver {
protected:
    // "Green" is the room name that comes back in the expected messages, as in "Room 'Green' has
    // no item 'CATCH_BIRD'".
    VillageGreenTest()
        : PuzzleDriver("Green")
    {
    }

    // Every frame item a 16 x 16 sprite run of two frames of 0.1 s played once, hidden, somewhere
    // off the line (the bird moves them); a bench, no part of the bird; the win item in a corner.
    void describe(const GreenLacks& lacks = {})
    {
        // True when the item is to be in the scene, that is, when its name is not in the list of
        // lacking ones.
        const auto has = [&](const std::string& n) {
            return std::find(lacks.items.begin(), lacks.items.end(), n) == lacks.items.end();
        };
        picture("background", 640, 480);
        // 32 x 16 holds exactly the two 16 x 16 sprites that each animation below reads from it.
        picture("birdframes", 32, 16, 0xFF2040E0);
        picture("small", 10, 10, 0xFF4080C0);
        std::string anims;
        for (const char* frame : kFrames)
            anims += std::string("[a_") + frame
                + "]\nTextureName=birdframes\nRectFirstSprite=0 0 16 16\nFramesCount=2\nAnimSpeed=0.1\nAnimMode=0\n";
        write(data() + "animations.ini", anims);
        item("BENCH", 500, 300, "small", "IsQuestItem=None\n");
        if (has(kCatch))
            item(kCatch, 580, 420, "small", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        for (const char* frame : kFrames)
            if (has(frame))
                animatedItem(frame, 10, 10, std::string("a_") + frame, "IsQuestItem=None\nVisible=0\n", "animation");
        if (!lacks.sounds)
            for (const char* s : kGreenSounds)
                sound(s);
    }
    // The generator is seeded before the room starts, so the times drawn during the start and the
    // landing points after it are the same in each run. A test that wants another sequence passes
    // its own seed.
    Bird& startGreen(const std::string& text = greenSections(), u32 seed = 7)
    {
        random_seed(seed);
        return static_cast<Bird&>(start("VillageGreenPuzzle", text));
    }
    Bird& bird() { return static_cast<Bird&>(*room); }

    // Called just before the step under test, so that a later played() speaks of that step and not
    // of a sound from earlier in the visit.
    void hush() { PuzzleDriver::hush({"bluebird_fly_in", "bluebird_fly_out", "bluebird_catch", "object_click_bad"}); }
    // Keeps the lines that begin with the room's own class name, so messages from other parts of
    // the game cannot upset a comparison with the expected list.
    Lines saidByTheRoom()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("VillageGreenPuzzle: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // The frame items shown, in the order of kFrames.
    std::vector<std::string> shownFrames()
    {
        // An empty result means that the bird is out of sight; more than one name means that two
        // frames overlap.
        std::vector<std::string> shown;
        for (const char* frame : kFrames)
            if (visible(frame))
                shown.push_back(frame);
        return shown;
    }

    // Frames with the mouse off the bird until the state is reached or the frames run out; the
    // frames it took.
    int runUntil(Bird::State state, int limit = 500)
    {
        // The state is tested before a frame is run, so a bird already in the state gives 0. If
        // the state never comes the result equals the limit, and nothing fails here: a caller that
        // cares has to check the count or the state.
        int frames = 0;
        while (bird().GetBirdState() != state && frames < limit) {
            frame(kGreenEmptyX, kGreenEmptyY);
            ++frames;
        }
        return frames;
    }
    // Perched, its second animation showing.
    void untilSecondPhase()
    {
        // Reaching kPerched gives only the first of the two waits, in which the arrival's last
        // frame still shows. The loop then runs out that wait, with 100 frames as a bound so that
        // a stuck bird cannot hang the test.
        runUntil(Bird::kPerched);
        for (int i = 0; i < 100 && bird().IsFirstPhase(); ++i)
            frame(kGreenEmptyX, kGreenEmptyY);
    }
    // A press of the button on the middle of the item, then its release.
    void pressOn(const std::string& itemName, int button = 0)
    {
        // The position is read before the press, as the press itself may change the item. Eight
        // pixels in is the middle of a 16 x 16 bird frame, and still inside the 10 x 10 bench:
        // from 500, 300 it gives 508, 308.
        const CSpyItem* target = itemOf(itemName);
        ASSERT_NE(target, nullptr) << itemName;
        const aVector2 at = target->GetPosition();
        const int x = static_cast<int>(at.x) + 8;
        const int y = static_cast<int>(at.y) + 8;
        // Only the chosen button changes; the other stays up in both frames. Two frames are
        // needed, because a press and a release are separate button states.
        frame(x, y, button == 0 ? kPressed : kUp, button == 1 ? kPressed : kUp);
        frame(x, y, button == 0 ? kReleased : kUp, button == 1 ? kReleased : kUp);
    }
    // The one frame of the bird showing (it has to be exactly one).
    std::string showing()
    {
        // EXPECT and not ASSERT, since this method returns a value. A wrong count is recorded as a
        // failure and the test goes on, with an empty name if nothing shows.
        const std::vector<std::string> shown = shownFrames();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? std::string() : shown.front();
    }

    static constexpr const char* kCatch = "CATCH_BIRD";
};

// Follows one whole visit and the start of the next. The landing point is read once, at the
// arrival, and compared with the item positions through all three animations, because a bird that
// jumps when one frame item takes over from another is the error to look for.
TEST_F(VillageGreenTest, TheBirdArrivesOnItsLineSitsTwoWaitsFliesOffAndComesBackWithNewTimes)
{
    describe();
    startGreen();
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_EQ(bird().GetBirdState(), Bird::kHidden);
    ASSERT_EQ(bird().GetAnimations().size(), 3u);
    // Exact comparison of floats holds because both ends of the range are 0.1, and likewise 0.06
    // for the stay time.
    EXPECT_EQ(bird().GetHideTimer(), 0.1f);
    EXPECT_EQ(bird().GetStayTime(), 0.06f);
    EXPECT_TRUE(shownFrames().empty());

    // Hidden for the hide time, then the first frame at a point of the line.
    EXPECT_GE(runUntil(Bird::kFlyingIn), 5);
    EXPECT_TRUE(played("bluebird_fly_in"));
    const aVector2 at = bird().GetBirdPosition();
    // Both the name and the number of shown frames are checked here, since showing() also fails if
    // a second frame is visible.
    EXPECT_EQ(showing(), "BB_IN1");
    EXPECT_EQ(itemOf("BB_IN1")->GetPosition().x, at.x);
    EXPECT_EQ(itemOf("BB_IN1")->GetPosition().y, at.y);
    keepForFuzzing("bluebird_flying_in", saved());

    // The second frame takes over at the same place.
    for (int i = 0; i < 100 && !visible("BB_IN2"); ++i)
        frame(kGreenEmptyX, kGreenEmptyY);
    EXPECT_EQ(showing(), "BB_IN2");
    EXPECT_EQ(itemOf("BB_IN2")->GetPosition().x, at.x);
    EXPECT_EQ(itemOf("BB_IN2")->GetPosition().y, at.y);
    EXPECT_EQ(bird().GetBirdState(), Bird::kFlyingIn);

    // Perched: the first wait is the stay time, the last frame of the arrival showing.
    runUntil(Bird::kPerched);
    EXPECT_TRUE(bird().IsFirstPhase());
    // The stay time is used whole for each wait: 0.06 s here and 0.06 s again in the second phase,
    // not 0.03 s twice.
    EXPECT_EQ(bird().GetFirstWait(), 0.06f);
    EXPECT_EQ(showing(), "BB_IN2");
    keepForFuzzing("bluebird_perched", saved());
    untilSecondPhase();
    EXPECT_EQ(showing(), "BB_SIT");
    EXPECT_EQ(itemOf("BB_SIT")->GetPosition().x, at.x);
    EXPECT_EQ(bird().GetSecondWait(), 0.06f);

    // The second wait, then off from the same place.
    hush();
    runUntil(Bird::kFlyingOut);
    EXPECT_TRUE(played("bluebird_fly_out"));
    EXPECT_EQ(showing(), "BB_OUT1");
    EXPECT_EQ(itemOf("BB_OUT1")->GetPosition().x, at.x);
    EXPECT_EQ(itemOf("BB_OUT1")->GetPosition().y, at.y);
    keepForFuzzing("bluebird_flying_out", saved());

    runUntil(Bird::kHidden);
    EXPECT_TRUE(shownFrames().empty());
    // The timers ran down during the visit, so finding the full 0.1 again shows that new times
    // were drawn on the way back to kHidden.
    EXPECT_EQ(bird().GetHideTimer(), 0.1f);
    EXPECT_EQ(bird().GetStayTime(), 0.06f);
    EXPECT_FALSE(visible(kCatch));
    // And back again.
    hush();
    // A result of 500 would mean that the frames ran out before the bird came back.
    EXPECT_LT(runUntil(Bird::kFlyingIn), 500);
    EXPECT_TRUE(played("bluebird_fly_in"));
}

// Checks the order and the ranges of the draws by making the same draws in the test from the same
// seed. Any extra draw put in front of these in the room would shift the sequence and fail here.
TEST_F(VillageGreenTest, TheTimesAndLandingPointsAreTheSeededGeneratorsDraws)
{
    describe();
    Data times;
    times.hide = "0.02 0.1";
    times.stay = "0 0.08";
    startGreen(greenSections(times));
    // The hide time, then the stay time.
    for (u32 seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        random_seed(seed);
        // The hide time has to be drawn first, as in RandomizeTimes(). Swapping these two lines
        // would give each range the other's random number.
        const float hide = random_float(0.02f, 0.1f);
        const float stay = random_float(0.0f, 0.08f);
        // Seeding again rewinds the generator, so the room draws from the same point as the two
        // lines above.
        random_seed(seed);
        bird().RandomizeTimes();
        EXPECT_EQ(bird().GetHideTimer(), hide);
        EXPECT_EQ(bird().GetStayTime(), stay);
    }
    // Only the bounds are checked after a reset, as this part does not repeat the draws that
    // Reset() makes.
    random_seed(5);
    room->Reset();
    room->Enter("Case", nullptr);
    const float reset = bird().GetStayTime();
    EXPECT_GE(reset, 0.0f);
    EXPECT_LE(reset, 0.08f);
    for (int visit = 0; visit < 6; ++visit) {
        SCOPED_TRACE(visit);
        // The frame that ends the hide time draws the landing point first.
        for (int i = 0; i < 100 && bird().GetHideTimer() > 0; ++i)
            frame(kGreenEmptyX, kGreenEmptyY);
        // The loop above stops with the hide timer at zero but the bird still hidden, so the next
        // frame is the one that draws. The test takes that draw itself, then rewinds the generator
        // for the room.
        random_seed(static_cast<u32>(40 + visit));
        const int k = random_int() % 10;
        random_seed(static_cast<u32>(40 + visit));
        frame(kGreenEmptyX, kGreenEmptyY);
        ASSERT_EQ(bird().GetBirdState(), Bird::kFlyingIn);
        // Ten steps along the line from 100, 200 to 300, 400. A draw of 3 gives t = 0.3 and the
        // point 160, 260.
        const float t = static_cast<float>(k) / 10.0f;
        EXPECT_EQ(bird().GetBirdPosition().x, 100 + 200 * t);
        EXPECT_EQ(bird().GetBirdPosition().y, 200 + 200 * t);
        // Both waits of the visit are its one stay time.
        const float stay = bird().GetStayTime();
        runUntil(Bird::kPerched);
        EXPECT_EQ(bird().GetFirstWait(), stay);
        untilSecondPhase();
        EXPECT_EQ(bird().GetSecondWait(), stay);
        runUntil(Bird::kHidden);
    }
}

// With the times at zero the visits are short, so many landing points can be sampled. The line is
// 200 long in both directions, which makes a step 20: the points run from 100, 200 to 280, 380,
// and 300, 400 is not reached.
TEST_F(VillageGreenTest, TheLandingPointIsOneOfTenPointsOfTheLineNeverItsFarEnd)
{
    describe();
    Data line;
    line.hide = "0 0";
    line.stay = "0 0";
    startGreen(greenSections(line), 3);
    std::vector<bool> seen(10, false);
    for (int visit = 0; visit < 60; ++visit) {
        runUntil(Bird::kFlyingIn);
        const aVector2 at = bird().GetBirdPosition();
        // Turns the position back into the step number: 160 gives 3. A position between two steps
        // leaves a fraction, which the next check finds by comparing the value with its whole
        // part.
        const float k = (at.x - 100) / 20;
        ASSERT_EQ(k, static_cast<float>(static_cast<int>(k))) << at.x;
        ASSERT_GE(k, 0.0f);
        ASSERT_LE(k, 9.0f);
        EXPECT_EQ(at.y, 200 + 20 * k);
        // The index is within the ten flags because the asserts above have already ended the test
        // for a value outside 0 to 9.
        seen[static_cast<std::size_t>(k)] = true;
        runUntil(Bird::kHidden);
    }
    // Sixty visits from the fixed seed have to touch all ten points, so a generator or formula
    // that leaves one out is noticed.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 10);
}

TEST_F(VillageGreenTest, TheLandingPointFollowsTheRoomsOffset)
{
    describe();
    Data line;
    // Both ends of the line are the same point, so the draw has no effect and the offset alone
    // decides the result: 100 + 30 and 200 + 50.
    line.line = "100 200 100 200";
    startGreen(greenSections(line));
    room->SetOffset({30, 50}, nullptr);
    runUntil(Bird::kFlyingIn);
    EXPECT_EQ(bird().GetBirdPosition().x, 130.0f);
    EXPECT_EQ(bird().GetBirdPosition().y, 250.0f);
}

// Where the bird is when the press comes, and whether the press catches it.
enum class When { Hidden, FlyingIn, PerchedArriving, PerchedSitting, FlyingOut };

// One press and its expected outcome. With onTheBird false the press goes to the bench, which
// tells a catch by position from a catch by any click.
struct CatchCase {
    const char* name;
    When when;
    int button;
    bool onTheBird;
    bool caught;
};
// Lets the test library print a case by its name in a failure instead of as raw bytes. It has to
// stay in the namespace of the type to be found.
void PrintTo(const CatchCase& c, std::ostream* os) { *os << c.name; }

class VillageGreenCatch : public VillageGreenTest, public testing::WithParamInterface<CatchCase> { };

// Brings the bird to the wanted moment, presses once and compares three signs of a catch that must
// agree: the flag, the visible win item and the sound. For a caught bird it then follows the fade
// to its end and waits for a return that must not come.
TEST_P(VillageGreenCatch, APressOnTheBirdCatchesItOnlyWhileItSitsOrFliesOff)
{
    const CatchCase& c = GetParam();
    describe();
    startGreen();
    switch (c.when) {
    case When::Hidden:
        // Two frames are well short of the hide time, so the bird is still away when the press
        // comes.
        frames(2, kGreenEmptyX, kGreenEmptyY);
        break;
    case When::FlyingIn:
        runUntil(Bird::kFlyingIn);
        break;
    case When::PerchedArriving:
        runUntil(Bird::kPerched);
        break;
    case When::PerchedSitting:
        untilSecondPhase();
        break;
    case When::FlyingOut:
        runUntil(Bird::kFlyingOut);
        break;
    }
    // Taken before the press, because a catch changes what is shown and the caught frame is
    // compared with this list later. While the bird is hidden the list is empty, so that case
    // presses the bench.
    const std::vector<std::string> shown = shownFrames();
    hush();
    if (c.onTheBird && !shown.empty())
        pressOn(shown.front(), c.button);
    else
        pressOn("BENCH", c.button);
    EXPECT_EQ(bird().IsCaught(), c.caught);
    EXPECT_EQ(visible(kCatch), c.caught);
    EXPECT_EQ(played("bluebird_catch"), c.caught);
    if (!c.caught) {
        // A refused press must also leave no trace: the bird goes on with its visit and no frame
        // has begun to fade.
        EXPECT_NE(bird().GetBirdState(), Bird::kFinished);
        EXPECT_TRUE(bird().GetFader().Entries().empty());
        return;
    }
    EXPECT_EQ(bird().GetBirdState(), Bird::kFinished);
    EXPECT_TRUE(itemOf(kCatch)->IsWon());
    // The fade holds the one frame that was showing at the press. It is stopped as well, so it
    // fades as a still picture and does not run on to its next sprite.
    ASSERT_EQ(bird().GetFader().Entries().size(), 1u);
    const std::string caughtFrame = bird().GetFader().Entries().front().item->GetName();
    EXPECT_EQ(caughtFrame, shown.front());
    EXPECT_FALSE(itemOf(caughtFrame)->IsPlaying());
    keepForFuzzing(std::string("bluebird_caught_") + caseName(c.name), saved());
    // It fades out over a second and is gone; the bird comes no more.
    frames(45, kGreenEmptyX, kGreenEmptyY);
    EXPECT_TRUE(visible(caughtFrame));
    // The frame is still visible after 45 frames and gone after 55, which brackets the end of the
    // one-second fade without tying the test to an exact frame.
    frames(10, kGreenEmptyX, kGreenEmptyY);
    EXPECT_TRUE(shownFrames().empty());
    hush();
    // Far longer than the hide time of 0.1 s, so a bird that could still return would have been
    // heard by now.
    frames(100, kGreenEmptyX, kGreenEmptyY);
    EXPECT_EQ(bird().GetBirdState(), Bird::kFinished);
    EXPECT_FALSE(played("bluebird_fly_in"));
    EXPECT_TRUE(visible(kCatch));
}

// Both halves of the perched state are listed, since different frame items show in them, and the
// right button once. The names pass through caseName() because the test library accepts no spaces
// in them.
INSTANTIATE_TEST_SUITE_P(Presses, VillageGreenCatch,
    testing::Values(CatchCase {"while hidden", When::Hidden, 0, true, false},
        CatchCase {"while flying in", When::FlyingIn, 0, true, false},
        CatchCase {"perched on the arrivals last frame", When::PerchedArriving, 0, true, true},
        CatchCase {"perched sitting", When::PerchedSitting, 0, true, true},
        CatchCase {"perched by the right button", When::PerchedSitting, 1, true, true},
        CatchCase {"flying off", When::FlyingOut, 0, true, true},
        CatchCase {"perched but off the bird", When::PerchedSitting, 0, false, false}),
    [](const testing::TestParamInfo<CatchCase>& info) { return caseName(info.param.name); });

// Only the frame in which the button goes down counts. A button already held when the mouse
// reaches the bird, and its release there, must be ignored.
TEST_F(VillageGreenTest, AHeldOrReleasedButtonOnThePerchedBirdCatchesNothing)
{
    describe();
    startGreen();
    untilSecondPhase();
    const aVector2 at = itemOf("BB_SIT")->GetPosition();
    frame(static_cast<int>(at.x) + 8, static_cast<int>(at.y) + 8, kHeld);
    frame(static_cast<int>(at.x) + 8, static_cast<int>(at.y) + 8, kReleased);
    EXPECT_FALSE(bird().IsCaught());
}

// Unlike a press, Solve() hides the frame at once and gives the fader nothing to do. The record
// taken after the first call is compared with the one after the second, which would show any
// timer, state or index that a repeated call moved.
TEST_F(VillageGreenTest, SolveCatchesTheBirdAtOnceWithItsAnimationsHiddenAndThenDoesNothingMore)
{
    describe();
    startGreen();
    untilSecondPhase();
    room->Solve();
    EXPECT_TRUE(bird().IsCaught());
    EXPECT_EQ(bird().GetBirdState(), Bird::kFinished);
    EXPECT_TRUE(visible(kCatch));
    EXPECT_TRUE(shownFrames().empty());
    EXPECT_TRUE(bird().GetFader().Entries().empty());
    EXPECT_EQ(bird().GetAnimations()[1].frameIndex, 0);
    const std::vector<u8> once = saved();
    room->Solve();
    EXPECT_EQ(saved(), once);
    frames(20, kGreenEmptyX, kGreenEmptyY);
    EXPECT_TRUE(shownFrames().empty());
}

// The reset comes in the middle of a fade, the hardest moment: the fading item has been made
// partly transparent and the fader still refers to it.
TEST_F(VillageGreenTest, ResetSendsTheBirdAwayAgainStopsTheFadeOfACaughtOneAndLeavesAnUninitialisedRoomAlone)
{
    describe();
    startGreen();
    untilSecondPhase();
    pressOn("BB_SIT");
    ASSERT_TRUE(bird().IsCaught());
    frames(10, kGreenEmptyX, kGreenEmptyY);
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(bird().GetBirdState(), Bird::kHidden);
    EXPECT_FALSE(bird().IsCaught());
    EXPECT_FALSE(visible(kCatch));
    EXPECT_TRUE(shownFrames().empty());
    EXPECT_TRUE(bird().GetFader().Entries().empty());
    // The perched frame comes back whole and stays while the bird sits.
    untilSecondPhase();
    // Two more frames give a fade left over from before the reset the chance to act. It would show
    // as a missing frame or as a colour below full white.
    frames(2, kGreenEmptyX, kGreenEmptyY);
    EXPECT_EQ(showing(), "BB_SIT");
    EXPECT_EQ(itemOf("BB_SIT")->GetColor(), 0xFFFFFFFFu);

    // This room is configured but never initialised. Reset() has to leave both its state and its
    // saved bytes as they were.
    std::unique_ptr<CRoomBase> bare = make();
    configure(*bare);
    const std::vector<u8> before = savedRecord(*bare);
    bare->Reset();
    EXPECT_EQ(bare->GetState(), kRoomConfigured);
    EXPECT_EQ(savedRecord(*bare), before);
}

// Animations and fader both refer to items of the room, so they have to be empty once the room is
// unloaded. The press first makes sure that the fader has an entry to lose.
TEST_F(VillageGreenTest, AnUnloadedRoomKeepsNoFrameOfTheBirdAndIsBuiltAgainByItsReset)
{
    describe();
    startGreen();
    untilSecondPhase();
    pressOn("BB_SIT");
    ASSERT_EQ(bird().GetFader().Entries().size(), 1u);
    room->Unload();
    EXPECT_TRUE(bird().GetAnimations().empty());
    EXPECT_TRUE(bird().GetFader().Entries().empty());
    // Its record names none of the items that are gone.
    const std::vector<u8> bytes = saved();
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), std::begin("BB_SIT"), std::end("BB_SIT")), bytes.end());

    // The order for building the room again: configure, load the resources, Init(), Reset(),
    // Enter(). The visit and the catch that follow show that the new items are really the ones in
    // use.
    configure(*room);
    loadAll(hub);
    room->Init(nullptr, nullptr);
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(bird().GetAnimations().size(), 3u);
    untilSecondPhase();
    pressOn("BB_SIT");
    EXPECT_TRUE(bird().IsCaught());
}

// One faulty room: what the scene lacks, its text, the messages expected in order, and what is
// still left of the bird. An empty list of messages means that the room takes the data without
// complaint.
struct GreenBadData {
    const char* name;
    GreenLacks lacks;
    std::string sections;
    Lines said;
    // The bird is still to be caught in the room.
    bool catchable;
    // The frames the bird shows in the end (in kFrames order), over a whole visit.
    std::vector<std::string> shows;
};
void PrintTo(const GreenBadData& c, std::ostream* os) { *os << c.name; }

class VillageGreenBadData : public VillageGreenTest, public testing::WithParamInterface<GreenBadData> { };

// Gives the default values with one change made to them. A plain function pointer is enough, as
// the lambdas passed here capture nothing.
Data with(void (*change)(Data&))
{
    Data d;
    change(d);
    return d;
}

// Runs a faulty room twice with a reset between. The messages are compared only after both rounds,
// so one repeated by the second round makes the list too long and fails.
TEST_P(VillageGreenBadData, IsSaidOnceAndTheBirdSkipsTheStepWithoutFailing)
{
    const GreenBadData& bad = GetParam();
    describe(bad.lacks);
    // Reads the log before the room starts and drops the result, as only the messages of the
    // room's own start and play are of interest.
    logged();
    startGreen(bad.sections);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A whole visit, recording the frames shown.
        std::vector<std::string> shown;
        bool flewIn = false;
        for (int i = 0; i < 300; ++i) {
            // Cleared before each frame, so the check after it sees only that frame; flewIn then
            // remembers a sound heard at any time in the round.
            hush();
            frame(kGreenEmptyX, kGreenEmptyY);
            flewIn = flewIn || played("bluebird_fly_in");
            for (const std::string& f : shownFrames())
                if (std::find(shown.begin(), shown.end(), f) == shown.end())
                    shown.push_back(f);
        }
        // Names are added when first seen, so this compares the order of appearance as well as the
        // set of frames.
        EXPECT_EQ(shown, bad.shows);
        if (!bad.catchable) {
            // Without the win item there is nothing to catch, so the bird is finished from the
            // start: no frame, no arrival sound, and Solve() shows nothing.
            EXPECT_EQ(bird().GetBirdState(), Bird::kFinished);
            EXPECT_FALSE(flewIn);
        }
        room->Solve();
        EXPECT_EQ(visible(kCatch), bad.catchable);
        room->Reset();
        room->Enter("Case", nullptr);
    }
    EXPECT_EQ(saidByTheRoom(), bad.said);
}

// The order is both that of kFrames and that in which an undisturbed visit shows the frames.
const std::vector<std::string> kWholeBird = {"BB_IN1", "BB_IN2", "BB_SIT", "BB_OUT1", "BB_OUT2"};

// A fault costs only its own step. If BB_IN2 is missing the arrival plays with BB_IN1 alone; if
// BB_SIT, the only perched frame, is missing, the animation is left empty and a second message
// says so. A list of separators such as ", ," counts as empty. Infinite or not-a-number times
// become 0 with a message, while empty times and an empty line are accepted silently.
INSTANTIATE_TEST_SUITE_P(Rooms, VillageGreenBadData,
    testing::Values(GreenBadData {"no sounds", {{}, true}, greenSections(),
                        {"VillageGreenPuzzle: Room 'Green' has no sound 'bluebird_fly_in'",
                            "VillageGreenPuzzle: Room 'Green' has no sound 'bluebird_fly_out'",
                            "VillageGreenPuzzle: Room 'Green' has no sound 'bluebird_catch'"},
                        true, kWholeBird},
        GreenBadData {"no catch item", {{"CATCH_BIRD"}}, greenSections(),
            {"VillageGreenPuzzle: Room 'Green' has no item 'CATCH_BIRD'"}, false, {}},
        GreenBadData {"no bird section", {}, greenSections(with([](Data& d) { d.section = false; })),
            {"VillageGreenPuzzle: Section BlueBird not find !"}, true, {}},
        GreenBadData {"a listed animation without its section", {},
            greenSections(with([](Data& d) { d.animations += ", BlueBirdAnimation4"; })),
            {"VillageGreenPuzzle: Section BlueBirdAnimation4 not find !"}, true, kWholeBird},
        GreenBadData {"the perched animation not listed", {},
            greenSections(with([](Data& d) { d.animations = "BlueBirdAnimation1 BlueBirdAnimation3"; })), {}, true,
            {"BB_IN1", "BB_IN2", "BB_OUT1", "BB_OUT2"}},
        GreenBadData {"a frame item missing", {{"BB_IN2"}}, greenSections(),
            {"VillageGreenPuzzle: Room 'Green' has no item 'BB_IN2'"}, true,
            {"BB_IN1", "BB_SIT", "BB_OUT1", "BB_OUT2"}},
        GreenBadData {"the arrival without frames", {}, greenSections(with([](Data& d) { d.flyingIn = ""; })),
            {"VillageGreenPuzzle: Animation 'BlueBirdAnimation1' has no frames"}, true,
            {"BB_SIT", "BB_OUT1", "BB_OUT2"}},
        GreenBadData {"the only perched frame missing", {{"BB_SIT"}}, greenSections(),
            {"VillageGreenPuzzle: Room 'Green' has no item 'BB_SIT'",
                "VillageGreenPuzzle: Animation 'BlueBirdAnimation2' has no frames"},
            true, {"BB_IN1", "BB_IN2", "BB_OUT1", "BB_OUT2"}},
        GreenBadData {"the departure without frames", {}, greenSections(with([](Data& d) { d.flyingOut = ", ,"; })),
            {"VillageGreenPuzzle: Animation 'BlueBirdAnimation3' has no frames"}, true, {"BB_IN1", "BB_IN2", "BB_SIT"}},
        GreenBadData {"a hide time that is no number", {}, greenSections(with([](Data& d) { d.hide = "inf inf"; })),
            {"VillageGreenPuzzle: Room 'Green' has no number of seconds in BirdHideTime: 0 taken"}, true, kWholeBird},
        GreenBadData {"a stay time that is no number", {}, greenSections(with([](Data& d) { d.stay = "0.02 nan"; })),
            {"VillageGreenPuzzle: Room 'Green' has no number of seconds in BirdStayTime: 0 taken"}, true, kWholeBird},
        GreenBadData {"a landing line that is no number", {}, greenSections(with([](Data& d) { d.line = "100 200 inf 400"; })),
            {"VillageGreenPuzzle: Room 'Green' has no landing line in LinePos: none taken"}, true, kWholeBird},
        GreenBadData {"empty times and line", {}, greenSections(with([](Data& d) { d.hide = d.stay = d.line = ""; })), {}, true,
            kWholeBird}),
    [](const testing::TestParamInfo<GreenBadData>& info) { return caseName(info.param.name); });

// The state machine does not depend on having animations: with none to play it still passes
// through arrival and departure and plays both sounds.
TEST_F(VillageGreenTest, WithoutTheBirdsSectionTheStatesStillRunWithTheirSounds)
{
    describe();
    startGreen(greenSections(with([](Data& d) { d.section = false; })));
    hush();
    runUntil(Bird::kFlyingIn);
    EXPECT_TRUE(played("bluebird_fly_in"));
    runUntil(Bird::kFlyingOut);
    EXPECT_TRUE(played("bluebird_fly_out"));
    EXPECT_TRUE(shownFrames().empty());
}

// Takes seven records in one visit, chosen so that the timers, the phase, the frame indexes and
// the fade are each caught part of the way. Equal bytes after loading and saving again show that
// no field is lost or altered by the round trip.
TEST_F(VillageGreenTest, ARecordSavedAtEachPointOfAVisitLoadsIntoAFreshRoomAndSavesTheSameBytes)
{
    describe();
    startGreen();
    std::vector<std::vector<u8>> records;
    std::vector<Bird::State> states;
    // Stores the record together with the state at that moment, so both lists keep the same index.
    const auto keep = [&] {
        records.push_back(saved());
        states.push_back(bird().GetBirdState());
    };
    frames(2, kGreenEmptyX, kGreenEmptyY);
    keep();
    runUntil(Bird::kFlyingIn);
    for (int i = 0; i < 100 && !visible("BB_IN2"); ++i)
        frame(kGreenEmptyX, kGreenEmptyY);
    keep();
    runUntil(Bird::kPerched);
    frame(kGreenEmptyX, kGreenEmptyY);
    keep();
    untilSecondPhase();
    keep();
    runUntil(Bird::kFlyingOut);
    for (int i = 0; i < 100 && !visible("BB_OUT2"); ++i)
        frame(kGreenEmptyX, kGreenEmptyY);
    keep();
    pressOn("BB_OUT2");
    frames(5, kGreenEmptyX, kGreenEmptyY);
    keep();
    // Enough frames for the one-second fade to end, so this last record is of a caught bird with
    // nothing left fading, unlike the one before it.
    frames(60, kGreenEmptyX, kGreenEmptyY);
    keep();

    for (std::size_t n = 0; n < records.size(); ++n) {
        SCOPED_TRACE(n);
        keepForFuzzing("bluebird_point_" + std::to_string(n), records[n]);
        // A new room for each record, so nothing loaded from an earlier one can hide a field that
        // the next fails to restore.
        std::unique_ptr<CRoomBase> fresh = freshReset();
        ASSERT_TRUE(loadRecord(*fresh, records[n]));
        EXPECT_EQ(savedRecord(*fresh), records[n]);
        EXPECT_EQ(static_cast<Bird&>(*fresh).GetBirdState(), states[n]);
    }
    // Flying in on the second frame; the departure on its second; the fade of the caught frame.
    EXPECT_EQ(states, (std::vector<Bird::State> {Bird::kHidden, Bird::kFlyingIn, Bird::kPerched, Bird::kPerched,
                          Bird::kFlyingOut, Bird::kFinished, Bird::kFinished}));
    std::unique_ptr<CRoomBase> fading = freshReset();
    // Record 5 was taken five frames after the catch, with the fade still running. The loaded
    // fader must find its item again by name in the fresh room.
    ASSERT_TRUE(loadRecord(*fading, records[5]));
    auto& loaded = static_cast<Bird&>(*fading);
    ASSERT_EQ(loaded.GetFader().Entries().size(), 1u);
    EXPECT_EQ(loaded.GetFader().Entries().front().item->GetName(), "BB_OUT2");
    EXPECT_TRUE(loaded.IsCaught());
    EXPECT_TRUE(loaded.IsCompleted());
    // Index 2 is the departure, and its frame index 1 is BB_OUT2, the frame on which the bird was
    // caught.
    EXPECT_EQ(loaded.GetAnimations()[2].frameIndex, 1);
}

// The room's own record holds timers, flags, state and frame indexes but no position. A continued
// bird therefore has to learn its place from the frame item that is showing, or the next animation
// would appear elsewhere.
TEST_F(VillageGreenTest, ABirdContinuedWhilePerchedGoesOnFromWhereItSits)
{
    describe();
    startGreen();
    runUntil(Bird::kPerched);
    const aVector2 at = bird().GetBirdPosition();
    const std::vector<u8> bytes = saved();

    std::unique_ptr<CRoomBase> fresh = freshReset();
    // The items' own records, which the game loads before the room's, put the shown frame back.
    CSpyItem* sitting = fresh->GetItem("BB_IN2");
    // Has to come before loadRecord(), which reads the bird's position from the visible item.
    // BB_IN2 is the right one, as the first wait still shows the arrival's last frame.
    sitting->SetPosition(at.x, at.y, false);
    sitting->SetVisible(true);
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(static_cast<Bird&>(*fresh).GetBirdPosition().x, at.x);
    EXPECT_EQ(static_cast<Bird&>(*fresh).GetBirdPosition().y, at.y);
    // Played on in the fresh room; the first stays until the end, as its sounds are the fresh one's
    // too.
    std::unique_ptr<CRoomBase> first = std::move(room);
    // The helpers work on the member room, so the fresh one is moved into it to be played on.
    room = std::move(fresh);
    room->Enter("Case", nullptr);
    untilSecondPhase();
    EXPECT_EQ(itemOf("BB_SIT")->GetPosition().x, at.x);
    EXPECT_EQ(itemOf("BB_SIT")->GetPosition().y, at.y);
    runUntil(Bird::kFlyingOut);
    EXPECT_EQ(itemOf("BB_OUT1")->GetPosition().x, at.x);
}

// Uses a bird caught five frames earlier, so that the record includes a fader entry with an item
// name and the cuts fall inside that too.
TEST_F(VillageGreenTest, ARecordCutAnywhereOrHoldingWhatNoRoomSavesChangesNothing)
{
    describe();
    startGreen();
    untilSecondPhase();
    pressOn("BB_SIT");
    frames(5, kGreenEmptyX, kGreenEmptyY);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    expectEveryCutRefused(*fresh, bytes);

    // The own fields: four f32 timers, u8 first phase, u8 caught, i32 state, three i32 frame
    // indexes, then the fader (f32, u8, i32 count, one entry: f32 and "BB_SIT" with its 0).
    const std::size_t fader = 4 + 1 + 4 + 4 + 7;
    // Counted from the end, because what comes before the own fields has no fixed size here. The
    // fields take 16 + 2 + 4 + 12 = 34 bytes, so they begin 54 bytes before the end. A field added
    // to the record means changing this sum and the offsets below.
    const std::size_t own = bytes.size() - fader - 3 * 4 - 4 - 2 - 4 * 4;
    // Gives a copy of the good record with one field overwritten; the offset counts from the first
    // timer. The timers are thus at 0, 4, 8 and 12, the flags at 16 and 17, the state at 18 and
    // the frame indexes at 22, 26 and 30.
    const auto patched = [&](std::size_t at, const void* value, std::size_t size) {
        std::vector<u8> copy = bytes;
        std::memcpy(copy.data() + own + at, value, size);
        return copy;
    };
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    const u8 two = 2;
    const i32 stateFive = 5;
    const i32 stateBelowZero = -1;
    const i32 indexBelowZero = -1;
    // The perched animation has a single frame, so index 1 is already one too far. The departure
    // has two, which makes 2 its first bad index.
    const i32 perchedIndexTwo = 1;
    const i32 departureIndexTwo = 2;
    const std::vector<std::vector<u8>> refused = {
        patched(0, &notANumber, 4),
        patched(4, &infinite, 4),
        patched(8, &notANumber, 4),
        patched(12, &infinite, 4),
        patched(16, &two, 1),
        patched(17, &two, 1),
        patched(18, &stateFive, 4),
        patched(18, &stateBelowZero, 4),
        patched(22, &indexBelowZero, 4),
        patched(26, &perchedIndexTwo, 4),
        patched(30, &departureIndexTwo, 4),
    };
    // The fresh room's own bytes are the measure: a refused record must leave them untouched, even
    // where the bad field comes after good ones that were read first.
    const std::vector<u8> before = savedRecord(*fresh);
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(loadRecord(*fresh, refused[i]));
        EXPECT_EQ(savedRecord(*fresh), before);
    }
    // The unpatched record still loads into the same room. This shows that the refusals came from
    // the patched fields, and that they left the room fit for use.
    EXPECT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

} // namespace
} // namespace game_testing
