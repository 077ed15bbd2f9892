// The garden fountain played through the puzzle-room driver: three dirt items clicked away, the
// loose tap fitted onto its place, the tap held through its three stages with their particles,
// waters and looping sounds, and the win item shown; a click on fading dirt, turning before the
// dirt is clean, the held button after a stage, a tap dropped elsewhere, the paused game, leaving
// and entering again, rooms lacking their section, items, sounds, frames or particle systems, and
// the record saved, loaded into a fresh room and saved again, and refused when cut or holding
// what no room saves.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/fountain_garden_puzzle.h"
#include "spygame/scene/spy_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace game_testing {
namespace {

using Flag = CFountainGardenPuzzle::Flag;

// Dirt item n (from 1) is 40 x 40 at (60n + 40, 100).
int dirtX(int n) { return 60 * n + 60; }
constexpr int kDirtY = 120;
// The fitted tap is 64 x 64 at (300, 250); its hot area is 33 x 33 at (315, 268).
constexpr int kTapX = 331;
constexpr int kTapY = 284;
// Inside the tap's picture, outside its hot area.
constexpr int kTapEdgeX = 305;
constexpr int kTapEdgeY = 255;
// The loose tap lies at (500, 400).
constexpr float kLooseX = 500;
constexpr float kLooseY = 400;
// Inside the room, off every item.
constexpr int kEmptyX = 100;
constexpr int kEmptyY = 400;

const char* const kSounds[] = {"fountain_dirt_clean", "fountain_rotate_crane", "fountain_set_crane",
    "fountain_water_drop1", "fountain_water_drop2", "fountain_water_drop3"};
const char* const kParticles[] = {"PS10", "PS11", "PS20", "PS21", "PS30", "PS31"};

// A stage of 0.1 s.
std::string sections(const std::string& rotateTime = "0.3", const std::string& extra = {})
{
    return "[FountainOptions]\nKranRotateTime=" + rotateTime
        + "\nKranAni=KRAN\nVodaAni=VODA\nSmallVodaAni=SMALL_VODA\nPSPrefix=PS\n"
          "PSSecondIndexCount=2\nPSFountainStart=PS_START\nDirtCount=3\nDirtPrefix=DIRT\n"
        + extra;
}

struct Lacks {
    std::vector<std::string> items;
    bool sounds = false;
    // Animation items whose animation has no frames.
    std::vector<std::string> noFrames;
    // Particle items whose system is not defined.
    std::vector<std::string> noSystem;
};
Lacks items(std::vector<std::string> names) { return {std::move(names), false, {}, {}}; }
Lacks framesOf(const std::string& animation) { return {{}, false, {animation}, {}}; }
Lacks systemOf(const std::string& item) { return {{}, false, {}, {item}}; }

class FountainTest : public PuzzleDriver {
protected:
    FountainTest()
        : PuzzleDriver("Fountain")
    {
    }

    void describe(const Lacks& lacks = {})
    {
        const auto has = [&](const std::string& n) {
            return std::find(lacks.items.begin(), lacks.items.end(), n) == lacks.items.end();
        };
        const auto in = [](const std::vector<std::string>& list, const std::string& n) {
            return std::find(list.begin(), list.end(), n) != list.end();
        };
        picture("background", 640, 480);
        picture("dirt", 40, 40, 0xFF604020);
        picture("small", 20, 20, 0xFF4080C0);
        picture("frames", 256, 64, 0xFF80A0C0);
        std::string animations;
        for (const char* anim : {"tapturn", "water", "smallwater"})
            animations += std::string("[") + anim + "]\nTextureName=frames\nRectFirstSprite=0 0 64 64\nFramesCount="
                + (in(lacks.noFrames, anim) ? "0" : "4") + "\nAnimSpeed=0.1\nAnimMode=1\n";
        write(data() + "animations.ini", animations);
        for (int n = 1; n <= 3; ++n)
            if (has("DIRT" + std::to_string(n)))
                item("DIRT" + std::to_string(n), 60 * n + 40, 100, "dirt", "IsQuestItem=None\n");
        if (has("#N_KRAN_AXIS"))
            item("#N_KRAN_AXIS", 360, 330, "small", "IsQuestItem=None\n");
        if (has("KRAN"))
            animatedItem("KRAN", 300, 250, "tapturn", "IsQuestItem=None\nVisible=0\n", "animation");
        if (has("VODA"))
            animatedItem("VODA", 150, 200, "water", "IsQuestItem=None\nVisible=0\n", "animation");
        if (has("SMALL_VODA"))
            animatedItem("SMALL_VODA", 150, 300, "smallwater", "IsQuestItem=None\nVisible=0\n", "animation");
        std::vector<std::string> systems = {"PS_START"};
        systems.insert(systems.end(), std::begin(kParticles), std::end(kParticles));
        int at = 0;
        for (const std::string& system : systems) {
            if (!has(system))
                continue;
            const std::string definition = "ps_" + system;
            if (!in(lacks.noSystem, system))
                particles(definition, "fps 50\nemitter_life -1\nemit_per_sec 20\nparticle_life 1 1\n");
            particleItem(system, 400 + 20 * at++, 60, definition, "IsQuestItem=None\nVisible=0\nAlphaClick=255\n");
        }
        if (has("#N_FINDKRAN"))
            item("#N_FINDKRAN", static_cast<int>(kLooseX), static_cast<int>(kLooseY), "small", "IsQuestItem=Cursor\n");
        if (has("#N_ROTATE_KRAN"))
            item("#N_ROTATE_KRAN", 580, 300, "small", "IsQuestItem=None\nVisible=0\n");
        if (has("REPAIR_FOUNTAIN"))
            item("REPAIR_FOUNTAIN", 580, 20, "small", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        if (!lacks.sounds)
            for (const char* s : kSounds)
                sound(s);
    }
    CFountainGardenPuzzle& startFountain(const std::string& text = sections())
    {
        return static_cast<CFountainGardenPuzzle&>(start("FountainGardenPuzzle", text));
    }
    CFountainGardenPuzzle& fountain() { return static_cast<CFountainGardenPuzzle&>(*room); }
    bool flag(Flag f) { return fountain().GetFlag(f); }

    platform::VoiceState voice(const char* soundName)
    {
        aSound* s = soundOf(soundName);
        const auto state = s && s->getChannel() != -1 ? test.engine.mixer()->query(s->getChannel()) : std::nullopt;
        return state.value_or(platform::VoiceState{});
    }
    // Looping and sounding (not paused).
    bool looping(const char* soundName)
    {
        const platform::VoiceState v = voice(soundName);
        return v.playing && v.loop && !v.paused;
    }
    void hush() { PuzzleDriver::hush({"fountain_dirt_clean", "fountain_set_crane", "object_click_bad"}); }
    bool paused(const std::string& itemName) { return itemOf(itemName)->GetMainObject()->IsPaused(); }
    Lines saidByTheRoom()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("FountainGardenPuzzle: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    // Every dirt item clicked, then frames until they have faded and the room sees the dirt
    // clean.
    void clearDirt()
    {
        for (int n = 1; n <= 3; ++n)
            if (visible("DIRT" + std::to_string(n)))
                click(dirtX(n), kDirtY);
        for (int i = 0; i < 200 && !flag(Flag::kDirtClean); ++i)
            frame(kEmptyX, kEmptyY);
    }
    // The loose tap carried and dropped on its place, the button let go.
    void fitTap(int x = kTapX, int y = kTapY)
    {
        if (!itemOf("#N_FINDKRAN"))
            return;
        carry("#N_FINDKRAN");
        frame(x, y, kPressed);
        frame(x, y, kReleased);
    }
    // The tap held until the flag is set (or the frames run out), let go, then the fades left to
    // end. The frames held.
    int turnUntil(Flag done, int limit = 300)
    {
        frame(kTapX, kTapY, kPressed);
        int held = 1;
        for (; held < limit && !flag(done); ++held)
            frame(kTapX, kTapY, kHeld);
        frame(kTapX, kTapY, kReleased);
        frames(30, kEmptyX, kEmptyY);
        return held;
    }
    void playToTheEnd()
    {
        clearDirt();
        fitTap();
        turnUntil(Flag::kStage1Done);
        turnUntil(Flag::kStage2Done);
        turnUntil(Flag::kStage3Done);
        frames(120, kEmptyX, kEmptyY);
    }
};

TEST_F(FountainTest, DirtClearedTapFittedAndTurnedThroughThreeStagesRepairTheFountain)
{
    describe();
    startFountain();
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_EQ(fountain().GetDirt().size(), 3u);
    for (int stage = 1; stage <= 3; ++stage)
        EXPECT_EQ(fountain().GetParticles(stage).size(), 2u) << stage;
    EXPECT_TRUE(paused("KRAN"));
    EXPECT_TRUE(paused("VODA"));
    EXPECT_TRUE(paused("SMALL_VODA"));
    // The rotate sound waits, paused, from the first Enter.
    EXPECT_TRUE(voice("fountain_rotate_crane").paused);
    frame(kEmptyX, kEmptyY);
    EXPECT_FALSE(flag(Flag::kDirtClean));

    // A dirt item fades out over a second after its click, then is gone.
    click(dirtX(2), kDirtY);
    EXPECT_TRUE(played("fountain_dirt_clean"));
    EXPECT_EQ(fountain().GetDirtFader().Entries().size(), 1u);
    frames(40, kEmptyX, kEmptyY);
    EXPECT_TRUE(visible("DIRT2"));
    keepForFuzzing("fountain_dirt_fading", saved());
    frames(20, kEmptyX, kEmptyY);
    EXPECT_FALSE(visible("DIRT2"));
    EXPECT_FALSE(flag(Flag::kDirtClean));
    clearDirt();
    EXPECT_TRUE(flag(Flag::kDirtClean));

    // The tap goes onto its place.
    fitTap(kTapEdgeX, kTapEdgeY);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(visible("KRAN"));
    EXPECT_FALSE(visible("#N_KRAN_AXIS"));
    EXPECT_FALSE(visible("#N_FINDKRAN"));
    EXPECT_TRUE(played("fountain_set_crane"));
    EXPECT_TRUE(voice("fountain_rotate_crane").loop);
    EXPECT_TRUE(voice("fountain_rotate_crane").paused);
    EXPECT_FALSE(flag(Flag::kReleasePending));
    keepForFuzzing("fountain_tap_fitted", saved());

    // Held on the tap: it turns, sounds and counts.
    frame(kTapX, kTapY, kPressed);
    frames(1, kEmptyX, kEmptyY);
    frame(kTapX, kTapY, kPressed);
    EXPECT_TRUE(flag(Flag::kTurning));
    EXPECT_TRUE(looping("fountain_rotate_crane"));
    EXPECT_FALSE(paused("KRAN"));
    EXPECT_TRUE(visible("PS_START"));
    EXPECT_TRUE(visible("#N_ROTATE_KRAN"));
    EXPECT_GT(fountain().GetTurned(), 0.0f);
    EXPECT_TRUE(static_cast<CRoomBase&>(*room).TakeClickHandled());
    keepForFuzzing("fountain_turning", saved());
    // Let go: the tap stands still and is silent.
    frame(kTapX, kTapY, kReleased);
    EXPECT_FALSE(flag(Flag::kTurning));
    EXPECT_TRUE(paused("KRAN"));
    EXPECT_TRUE(voice("fountain_rotate_crane").paused);

    // Stage 1: the first water particles and drops.
    turnUntil(Flag::kStage1Done);
    EXPECT_TRUE(visible("PS10"));
    EXPECT_TRUE(visible("PS11"));
    EXPECT_FALSE(visible("PS_START"));
    EXPECT_TRUE(looping("fountain_water_drop1"));
    EXPECT_TRUE(flag(Flag::kDrop1Playing));
    EXPECT_FALSE(flag(Flag::kStage2Done));

    // Stage 2: the second set, the small water.
    turnUntil(Flag::kStage2Done);
    EXPECT_FALSE(visible("PS10"));
    EXPECT_TRUE(visible("PS20"));
    EXPECT_TRUE(visible("PS21"));
    EXPECT_TRUE(visible("SMALL_VODA"));
    EXPECT_FALSE(paused("SMALL_VODA"));
    EXPECT_FALSE(voice("fountain_water_drop1").playing);
    EXPECT_FALSE(flag(Flag::kDrop1Playing));
    EXPECT_TRUE(looping("fountain_water_drop2"));
    EXPECT_FALSE(visible("REPAIR_FOUNTAIN"));
    keepForFuzzing("fountain_stage_two", saved());

    // Stage 3: the main water and the win item.
    turnUntil(Flag::kStage3Done);
    EXPECT_TRUE(visible("PS30"));
    EXPECT_FALSE(visible("PS20"));
    EXPECT_TRUE(visible("VODA"));
    EXPECT_FALSE(paused("VODA"));
    EXPECT_TRUE(looping("fountain_water_drop3"));
    EXPECT_FALSE(voice("fountain_water_drop2").playing);
    EXPECT_FALSE(voice("fountain_rotate_crane").playing);
    EXPECT_TRUE(paused("KRAN"));
    EXPECT_TRUE(visible("REPAIR_FOUNTAIN"));
    EXPECT_TRUE(itemOf("REPAIR_FOUNTAIN")->IsWon());
    EXPECT_TRUE(fountain().IsCompleted());

    // Repaired for good: holding the tap again does nothing.
    const float turned = fountain().GetTurned();
    frame(kTapX, kTapY, kPressed);
    frames(10, kTapX, kTapY);
    EXPECT_FALSE(flag(Flag::kTurning));
    EXPECT_EQ(fountain().GetTurned(), turned);
    keepForFuzzing("fountain_repaired", saved());
}

TEST_F(FountainTest, EachStageTakesAThirdOfTheTimeAndEndsTheHoldUntilTheButtonIsLetGo)
{
    describe();
    startFountain(sections("0.6"));
    clearDirt();
    fitTap();
    // 0.2 s of 0.02 s frames: the tenth counted frame reaches the stage (or the eleventh, by the
    // rounding of the sum).
    const int held = turnUntil(Flag::kStage1Done);
    EXPECT_GE(held, 10);
    EXPECT_LE(held, 11);

    // Held on after stage 2: nothing counts and the tap hides until it is let go.
    frame(kTapX, kTapY, kPressed);
    for (int i = 0; i < 300 && !flag(Flag::kStage2Done); ++i)
        frame(kTapX, kTapY, kHeld);
    ASSERT_TRUE(flag(Flag::kStage2Done));
    const float turned = fountain().GetTurned();
    frames(40, kTapX, kTapY);
    for (int i = 0; i < 40; ++i)
        frame(kTapX, kTapY, kHeld);
    EXPECT_EQ(fountain().GetTurned(), turned);
    EXPECT_FALSE(flag(Flag::kTurning));
    EXPECT_TRUE(flag(Flag::kReleasePending));
    itemOf("KRAN")->SetVisible(false);
    frame(kTapX, kTapY, kReleased);
    EXPECT_FALSE(flag(Flag::kReleasePending));
    EXPECT_TRUE(visible("KRAN"));
    frame(kTapX, kTapY, kPressed);
    EXPECT_TRUE(flag(Flag::kTurning));
    EXPECT_GT(fountain().GetTurned(), turned);
}

// Pressing the fitted tap is what turns it: neither the first press of a hold, nor one that
// cannot count yet (the button still to be let go after a stage, a fade under way), nor one on
// the finished fountain's tap is answered with the bad click.
TEST_F(FountainTest, APressOnTheFittedTapIsNeverABadClick)
{
    describe();
    startFountain();
    clearDirt();
    fitTap();
    hush();
    frame(kTapX, kTapY, kPressed);
    EXPECT_TRUE(flag(Flag::kTurning));
    for (int i = 0; i < 300 && !flag(Flag::kStage1Done); ++i)
        frame(kTapX, kTapY, kHeld);
    frame(kTapX, kTapY, kReleased);
    // At once again, while the first stage's particles fade in: it does not count yet.
    frame(kTapX, kTapY, kPressed);
    EXPECT_FALSE(flag(Flag::kTurning));
    frame(kTapX, kTapY, kReleased);
    EXPECT_FALSE(played("object_click_bad"));
    frames(30, kEmptyX, kEmptyY);
    turnUntil(Flag::kStage2Done);
    turnUntil(Flag::kStage3Done);
    hush();
    frame(kTapX, kTapY, kPressed);
    frame(kTapX, kTapY, kReleased);
    EXPECT_FALSE(played("object_click_bad"));
    // A press beside the tap, on nothing, still is one.
    frame(kEmptyX, kEmptyY, kPressed);
    EXPECT_TRUE(played("object_click_bad"));
}

TEST_F(FountainTest, AClickOnDirtAlreadyFadingDoesNothingAndAnotherStillWorks)
{
    describe();
    startFountain();
    frame(kEmptyX, kEmptyY);
    click(dirtX(1), kDirtY);
    hush();
    frames(5, kEmptyX, kEmptyY);
    click(dirtX(1), kDirtY);
    EXPECT_FALSE(played("fountain_dirt_clean"));
    EXPECT_FALSE(played("object_click_bad"));
    EXPECT_EQ(fountain().GetDirtFader().Entries().size(), 1u);
    click(dirtX(3), kDirtY);
    EXPECT_TRUE(played("fountain_dirt_clean"));
    EXPECT_EQ(fountain().GetDirtFader().Entries().size(), 2u);
}

TEST_F(FountainTest, WhileDirtIsLeftTheTapTurnsAndSoundsButNoStageComes)
{
    describe();
    startFountain();
    frame(kEmptyX, kEmptyY);
    click(dirtX(1), kDirtY);
    fitTap();
    frames(60, kEmptyX, kEmptyY);
    frame(kTapX, kTapY, kPressed);
    for (int i = 0; i < 100; ++i) {
        frame(kTapX, kTapY, kHeld);
        ASSERT_TRUE(flag(Flag::kTurning)) << i;
    }
    EXPECT_TRUE(looping("fountain_rotate_crane"));
    EXPECT_FALSE(paused("KRAN"));
    EXPECT_EQ(fountain().GetTurned(), 0.0f);
    EXPECT_FALSE(flag(Flag::kStage1Done));
    EXPECT_FALSE(visible("#N_ROTATE_KRAN"));

    // Clean at last, the same hold counts.
    clearDirt();
    frame(kTapX, kTapY, kPressed);
    frame(kTapX, kTapY, kHeld);
    EXPECT_GT(fountain().GetTurned(), 0.0f);
}

TEST_F(FountainTest, ATapDroppedOffItsPlaceGoesBackWhereTheLooseTapLay)
{
    describe();
    startFountain();
    // The room placed with an offset: the tap goes back to its start moved by it.
    room->SetOffset({20, 10}, nullptr);
    frame(kEmptyX, kEmptyY);
    carry("#N_FINDKRAN");
    frame(kEmptyX + 20, kEmptyY + 10);
    hush();
    frame(kEmptyX + 20, kEmptyY + 10, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(played("object_click_bad"));
    EXPECT_FALSE(played("fountain_set_crane"));
    EXPECT_TRUE(visible("#N_FINDKRAN"));
    EXPECT_FALSE(visible("KRAN"));
    EXPECT_EQ(itemOf("#N_FINDKRAN")->GetPosition().x, kLooseX + 20);
    EXPECT_EQ(itemOf("#N_FINDKRAN")->GetPosition().y, kLooseY + 10);

    // Taken again, it fits on its moved place.
    frame(kEmptyX, kEmptyY, kReleased);
    fitTap(kTapX + 20, kTapY + 10);
    EXPECT_TRUE(visible("KRAN"));
}

TEST_F(FountainTest, APausedGamePausesTheDropsTheVisibleParticlesTheWatersAndTheTap)
{
    describe();
    startFountain();
    clearDirt();
    fitTap();
    turnUntil(Flag::kStage1Done);
    turnUntil(Flag::kStage2Done);
    ASSERT_TRUE(looping("fountain_water_drop2"));
    frame(kTapX, kTapY, kPressed, kUp, true);
    EXPECT_TRUE(voice("fountain_water_drop2").paused);
    EXPECT_TRUE(paused("PS20"));
    EXPECT_TRUE(paused("PS21"));
    EXPECT_TRUE(paused("SMALL_VODA"));
    EXPECT_TRUE(paused("KRAN"));
    // Hidden particles are left as they are.
    EXPECT_FALSE(paused("PS30"));

    // A press on the tap under the dialog is the dialog's: the tap does not turn.
    const float turned = fountain().GetTurned();
    for (int i = 0; i < 20; ++i)
        frame(kTapX, kTapY, kHeld, kUp, true);
    EXPECT_EQ(fountain().GetTurned(), turned);
    EXPECT_FALSE(flag(Flag::kTurning));
    EXPECT_TRUE(voice("fountain_rotate_crane").paused);
    EXPECT_TRUE(paused("KRAN"));

    frame(kEmptyX, kEmptyY, kReleased);
    EXPECT_TRUE(looping("fountain_water_drop2"));
    EXPECT_FALSE(paused("PS20"));
    EXPECT_FALSE(paused("SMALL_VODA"));
}

TEST_F(FountainTest, LeavingStopsTheLoopsAndEnteringStartsThemAgain)
{
    describe();
    startFountain();
    clearDirt();
    fitTap();
    turnUntil(Flag::kStage1Done);
    turnUntil(Flag::kStage2Done);
    room->Leave();
    EXPECT_FALSE(voice("fountain_water_drop2").playing);
    EXPECT_FALSE(voice("fountain_rotate_crane").playing);
    room->Enter("Case", nullptr);
    EXPECT_TRUE(looping("fountain_water_drop2"));
    EXPECT_FALSE(voice("fountain_water_drop1").playing);
    EXPECT_TRUE(voice("fountain_rotate_crane").playing);
    EXPECT_TRUE(voice("fountain_rotate_crane").paused);

    // Once repaired, the last drops loop whenever the player comes in.
    turnUntil(Flag::kStage3Done);
    room->Leave();
    EXPECT_FALSE(voice("fountain_water_drop3").playing);
    room->Enter("Case", nullptr);
    EXPECT_TRUE(looping("fountain_water_drop3"));
}

TEST_F(FountainTest, SolveIsNotOfferedAndDoesNotRepairTheFountain)
{
    describe();
    startFountain();
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    room->Solve();
    frames(5, kEmptyX, kEmptyY);
    EXPECT_FALSE(fountain().IsCompleted());
    EXPECT_FALSE(visible("REPAIR_FOUNTAIN"));
    EXPECT_FALSE(flag(Flag::kStage1Done));
}

TEST_F(FountainTest, ResetBringsBackTheStartAndLeavesAnUninitialisedRoomAlone)
{
    describe();
    startFountain();
    playToTheEnd();
    ASSERT_TRUE(fountain().IsCompleted());
    room->Reset();
    EXPECT_FALSE(fountain().IsCompleted());
    for (int f = 0; f < Flag::kFlagCount; ++f)
        EXPECT_FALSE(fountain().GetFlag(static_cast<Flag>(f))) << f;
    EXPECT_EQ(fountain().GetTurned(), 0.0f);
    EXPECT_FALSE(voice("fountain_water_drop3").playing);
    EXPECT_FALSE(visible("VODA"));
    EXPECT_FALSE(visible("PS30"));
    EXPECT_TRUE(visible("DIRT1"));
    room->Enter("Case", nullptr);
    playToTheEnd();
    EXPECT_TRUE(visible("REPAIR_FOUNTAIN"));

    std::unique_ptr<CRoomBase> bare = make();
    configure(*bare);
    const std::vector<u8> before = savedRecord(*bare);
    bare->Reset();
    EXPECT_EQ(bare->GetState(), kRoomConfigured);
    EXPECT_EQ(savedRecord(*bare), before);
}

TEST_F(FountainTest, AShortRotateTimeStillRunsEveryStageInTurn)
{
    describe();
    // Less than a frame's time for a stage: a frame passes two stages at once.
    startFountain(sections("0.03"));
    clearDirt();
    fitTap();
    turnUntil(Flag::kStage1Done, 20);
    EXPECT_TRUE(flag(Flag::kStage1Done));
    EXPECT_FALSE(flag(Flag::kStage2Done));
    EXPECT_TRUE(visible("PS10"));
    turnUntil(Flag::kStage2Done, 20);
    EXPECT_TRUE(flag(Flag::kStage2Done));
    EXPECT_TRUE(visible("SMALL_VODA"));
    turnUntil(Flag::kStage3Done, 20);
    EXPECT_TRUE(flag(Flag::kStage3Done));
    EXPECT_TRUE(visible("REPAIR_FOUNTAIN"));
}

TEST_F(FountainTest, TheStartingSprayShowsOnlyBeforeTheFirstStage)
{
    describe();
    startFountain();
    clearDirt();
    fitTap();
    turnUntil(Flag::kStage1Done);
    ASSERT_FALSE(visible("PS_START"));
    frame(kTapX, kTapY, kPressed);
    for (int i = 0; i < 3; ++i) {
        frame(kTapX, kTapY, kHeld);
        ASSERT_TRUE(flag(Flag::kTurning));
        EXPECT_FALSE(visible("PS_START")) << i;
    }
}

TEST_F(FountainTest, AnUnloadedRoomKeepsNoItemsItLostAndLoadsAgainWhole)
{
    describe();
    startFountain();
    frame(kEmptyX, kEmptyY);
    click(dirtX(1), kDirtY);
    ASSERT_EQ(fountain().GetDirtFader().Entries().size(), 1u);
    room->Unload();
    EXPECT_TRUE(fountain().GetDirtFader().Entries().empty());
    EXPECT_TRUE(fountain().GetDirt().empty());
    // Saved without its items: nothing of the lost ones is read.
    EXPECT_FALSE(saved().empty());
    configure(*room);
    loadAll(hub);
    room->Init(nullptr, nullptr);
    room->Reset();
    room->Enter("Case", nullptr);
    playToTheEnd();
    EXPECT_TRUE(visible("REPAIR_FOUNTAIN"));
}

struct BadData {
    const char* name;
    Lacks lacks;
    std::string sections;
    Lines said;
    // The tap still turns through its three stages.
    bool turns;
    // The win item shows at the end.
    bool wins;
};
void PrintTo(const BadData& c, std::ostream* os) { *os << c.name; }

class FountainBadData : public FountainTest, public testing::WithParamInterface<BadData> { };

TEST_P(FountainBadData, IsSaidOnceAndTheRoomSkipsTheStepWithoutFailing)
{
    const BadData& bad = GetParam();
    describe(bad.lacks);
    logged();
    startFountain(bad.sections);
    for (int round = 0; round < 2; ++round) {
        clearDirt();
        fitTap();
        if (room->GetItemOnCursor())
            room->SetItemOnCursor(nullptr, nullptr, nullptr);
        for (const Flag done : {Flag::kStage1Done, Flag::kStage2Done, Flag::kStage3Done})
            turnUntil(done, 100);
        frames(120, kEmptyX, kEmptyY);
        EXPECT_EQ(visible("REPAIR_FOUNTAIN"), bad.wins);
        EXPECT_EQ(fountain().GetFlag(Flag::kStage3Done), bad.turns);
        // Said once, however often the room is played.
        room->Reset();
        room->Enter("Case", nullptr);
    }
    EXPECT_EQ(saidByTheRoom(), bad.said);
}

const std::string kPrefix = "FountainGardenPuzzle: Room 'Fountain' ";

INSTANTIATE_TEST_SUITE_P(Rooms, FountainBadData,
    testing::Values(
        BadData {"no sounds", Lacks {{}, true, {}, {}}, sections(),
            {kPrefix + "has no sound 'fountain_dirt_clean'", kPrefix + "has no sound 'fountain_rotate_crane'",
                kPrefix + "has no sound 'fountain_set_crane'", kPrefix + "has no sound 'fountain_water_drop1'",
                kPrefix + "has no sound 'fountain_water_drop2'", kPrefix + "has no sound 'fountain_water_drop3'"},
            true, true},
        BadData {"no loose tap", items({"#N_FINDKRAN"}), sections(), {kPrefix + "has no item '#N_FINDKRAN'"}, false,
            false},
        BadData {"no tap", items({"KRAN"}), sections(), {kPrefix + "has no item 'KRAN'"}, false, false},
        BadData {"a tap without frames", framesOf("tapturn"), sections(),
            {kPrefix + "item 'KRAN' has an animation with no frames"}, false, false},
        BadData {"no main water", items({"VODA"}), sections(), {kPrefix + "has no item 'VODA'"}, true, true},
        BadData {"a main water without frames", framesOf("water"), sections(),
            {kPrefix + "item 'VODA' has an animation with no frames"}, true, true},
        BadData {"no small water", items({"SMALL_VODA"}), sections(), {kPrefix + "has no item 'SMALL_VODA'"}, true,
            true},
        BadData {"a small water without frames", framesOf("smallwater"), sections(),
            {kPrefix + "item 'SMALL_VODA' has an animation with no frames"}, true, true},
        BadData {"no starting spray", items({"PS_START"}), sections(), {kPrefix + "has no item 'PS_START'"}, true,
            true},
        BadData {"a starting spray without its system", systemOf("PS_START"), sections(),
            {kPrefix + "item 'PS_START' has no particle system"}, true, true},
        BadData {"a particle item missing", items({"PS21"}), sections(),
            {kPrefix + "has 1 of the 2 particle items 'PS20' to 'PS21'"}, true, true},
        BadData {"a particle item without its system", systemOf("PS11"), sections(),
            {kPrefix + "item 'PS11' has no particle system"}, true, true},
        BadData {"a dirt item missing", items({"DIRT2"}), sections(),
            {kPrefix + "has 2 of the 3 dirt items 'DIRT1' to 'DIRT3'"}, true, true},
        BadData {"no win item", items({"REPAIR_FOUNTAIN"}), sections(), {kPrefix + "has no item 'REPAIR_FOUNTAIN'"},
            true, false},
        BadData {"no axis and no turning sign", items({"#N_KRAN_AXIS", "#N_ROTATE_KRAN"}), sections(), {}, true, true},
        BadData {"no options", {}, "", {"FountainGardenPuzzle: Section FountainOptions not find !"}, false, false},
        BadData {"a rotate time that is no number", {}, sections("nan"),
            {kPrefix + "has no number of seconds in KranRotateTime: 0 taken"}, true, true},
        BadData {"a rotate time below zero", {}, sections("-2"),
            {kPrefix + "has no number of seconds in KranRotateTime: 0 taken"}, true, true},
        BadData {"an empty rotate time", {}, sections(""), {}, true, true},
        BadData {"counts beyond any room", {},
            "[FountainOptions]\nKranRotateTime=0.3\nKranAni=KRAN\nVodaAni=VODA\nSmallVodaAni=SMALL_VODA\nPSPrefix=PS\n"
            "PSSecondIndexCount=2147483647\nPSFountainStart=PS_START\nDirtCount=2147483647\nDirtPrefix=DIRT\n",
            // Held to the room's 17 items, no more than it can hold.
            {kPrefix + "has PSSecondIndexCount 2147483647: held to 17",
                kPrefix + "has 2 of the 17 particle items 'PS10' to 'PS116'",
                kPrefix + "has 2 of the 17 particle items 'PS20' to 'PS216'",
                kPrefix + "has 2 of the 17 particle items 'PS30' to 'PS316'", kPrefix + "has DirtCount 2147483647: held to 17",
                kPrefix + "has 3 of the 17 dirt items 'DIRT1' to 'DIRT17'"},
            true, true},
        BadData {"counts of no number", {},
            "[FountainOptions]\nKranRotateTime=0.3\nKranAni=KRAN\nVodaAni=VODA\nSmallVodaAni=SMALL_VODA\nPSPrefix=PS\n"
            "PSSecondIndexCount=nan\nPSFountainStart=PS_START\nDirtCount=nan\nDirtPrefix=DIRT\n",
            {kPrefix + "has PSSecondIndexCount 'nan' that is no finite number: 0 taken",
                kPrefix + "has DirtCount 'nan' that is no finite number: 0 taken"},
            true, true}),
    [](const testing::TestParamInfo<BadData>& info) { return caseName(info.param.name); });

TEST_F(FountainTest, ARecordSavedAtEachStepLoadsIntoAFreshRoomAndSavesTheSameBytes)
{
    describe();
    startFountain();
    std::vector<std::vector<u8>> records;
    records.push_back(saved());
    frame(kEmptyX, kEmptyY);
    click(dirtX(1), kDirtY);
    records.push_back(saved());
    clearDirt();
    fitTap();
    frame(kTapX, kTapY, kPressed);
    frame(kTapX, kTapY, kHeld);
    records.push_back(saved());
    for (int i = 0; i < 300 && !flag(Flag::kStage1Done); ++i)
        frame(kTapX, kTapY, kHeld);
    frames(5, kTapX, kTapY);
    // The first particles fading in, the starting spray fading out.
    ASSERT_FALSE(fountain().GetParticleFadeIn().Entries().empty());
    records.push_back(saved());
    frame(kTapX, kTapY, kReleased);
    turnUntil(Flag::kStage2Done);
    turnUntil(Flag::kStage3Done);
    frames(2, kEmptyX, kEmptyY);
    // The main water fading in.
    ASSERT_FALSE(fountain().GetWaterFader().Entries().empty());
    records.push_back(saved());
    frames(120, kEmptyX, kEmptyY);
    records.push_back(saved());

    int n = 0;
    for (const std::vector<u8>& bytes : records) {
        SCOPED_TRACE(n);
        keepForFuzzing("fountain_step_" + std::to_string(n++), bytes);
        std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(savedRecord(*fresh), bytes);
    }
    const std::unique_ptr<CRoomBase> repaired = reloaded(records.back());
    ASSERT_NE(repaired, nullptr);
    auto& last = static_cast<CFountainGardenPuzzle&>(*repaired);
    EXPECT_TRUE(last.IsCompleted());
    EXPECT_TRUE(last.GetFlag(Flag::kDrop3Playing));
}

TEST_F(FountainTest, ARecordLoadedIntoARoomInPlayStartsItsLoopsAndPlaysOn)
{
    describe();
    startFountain();
    clearDirt();
    fitTap();
    turnUntil(Flag::kStage1Done);
    turnUntil(Flag::kStage2Done);
    const std::vector<u8> bytes = saved();
    // The room played so far stays, as its resources do, behind the one that takes the record.
    room->Leave();
    std::unique_ptr<CRoomBase> earlier = std::move(room);
    room = freshReset();
    room->Enter("Case", nullptr);
    ASSERT_TRUE(loadRecord(*room, bytes));
    EXPECT_TRUE(looping("fountain_water_drop2"));
    EXPECT_TRUE(voice("fountain_rotate_crane").paused);
    EXPECT_TRUE(flag(Flag::kStage2Done));
    // The fitted tap, as the items' own records bring it back.
    itemOf("KRAN")->SetVisible(true);
    turnUntil(Flag::kStage3Done);
    EXPECT_TRUE(visible("REPAIR_FOUNTAIN"));
    room.reset();
}

TEST_F(FountainTest, ARecordCutAnywhereOrHoldingWhatNoRoomSavesChangesNothing)
{
    describe();
    startFountain();
    frame(kEmptyX, kEmptyY);
    click(dirtX(1), kDirtY);
    clearDirt();
    fitTap();
    turnUntil(Flag::kStage1Done);
    frame(kTapX, kTapY, kPressed);
    for (int i = 0; i < 300 && !flag(Flag::kStage2Done); ++i)
        frame(kTapX, kTapY, kHeld);
    frames(3, kTapX, kTapY);
    // Every fader holds an entry but the dirt's.
    ASSERT_FALSE(fountain().GetWaterFader().Entries().empty());
    ASSERT_FALSE(fountain().GetParticleFadeIn().Entries().empty());
    ASSERT_FALSE(fountain().GetParticleFadeOut().Entries().empty());
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    expectEveryCutRefused(*fresh, bytes);

    // The own fields: f32 turned, f32 rotate time, the four faders' blobs (f32 duration, u8
    // propagate, i32 count, per entry f32 time left and the name with its 0), the nine flags.
    const auto blob = [](const cItemsFader& fader) {
        std::size_t size = 9;
        for (const cItemsFader::Entry& entry : fader.Entries())
            size += 4 + entry.item->GetName().size() + 1;
        return size;
    };
    const std::size_t flags = bytes.size() - 9;
    const std::size_t start = flags - blob(fountain().GetDirtFader()) - blob(fountain().GetWaterFader())
        - blob(fountain().GetParticleFadeIn()) - blob(fountain().GetParticleFadeOut()) - 8;
    const auto patched = [&](std::size_t at, const void* value, std::size_t size) {
        std::vector<u8> copy = bytes;
        std::memcpy(copy.data() + at, value, size);
        return copy;
    };
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const float endless = std::numeric_limits<float>::infinity();
    const float belowZero = -1;
    const float zero = 0;
    const u8 two = 2;
    const std::vector<std::vector<u8>> refused = {
        patched(start, &notANumber, 4),
        patched(start, &belowZero, 4),
        patched(start + 4, &endless, 4),
        patched(start + 4, &belowZero, 4),
        patched(start + 8, &zero, 4),
        patched(start + 8, &notANumber, 4),
        patched(flags, &two, 1),
        patched(flags + 8, &two, 1),
    };
    const std::vector<u8> before = savedRecord(*fresh);
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(loadRecord(*fresh, refused[i]));
        EXPECT_EQ(savedRecord(*fresh), before);
    }
    EXPECT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

} // namespace
} // namespace game_testing
