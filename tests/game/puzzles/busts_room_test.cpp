// The busts room and the parlor played through the puzzle-room driver in a room of 400 x 300: heads
// carried on the cursor onto their busts, wrong uses sent back, the end restarting a glow and
// stopping a flame (whose emitter life is kept and put back at every reset), a hum that loops while
// its lamp shows, Solve, Reset in every state, the record (its own fields before the game room's),
// records cut short, and rooms missing their data.
#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "frame_fixture.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/busts_room.h"
#include "spygame/scene/spy_object.h"

#include <gtest/gtest.h>

namespace game_testing {
namespace {

// What a test may leave out of the room.
struct BustsOptions {
    bool flameItem = true;
    bool returnSound = true;
    bool humSound = true;
    std::string extraRestart;
    std::string extraEmitter;
    std::string extraReturn;
    std::string extraWin;
    std::string returnSoundName = "back";
    std::string hotSpot = "5 6";
    std::string parlorSection;
};

// The busts BUST1 (50, 50) and BUST2 (200, 50), 60 x 60, take HEAD1 and HEAD2 (20 x 20 cursor items
// at (50, 200) and (150, 200)); HEAD1 is watched, HEAD2 not. GLOW restarts and FLAME (an emitter of
// life 5) stops at the end; the hum loops while LAMP shows; Solve shows WIN.
class BustsTest : public PuzzleDriver {
protected:
    static constexpr float kFlameLife = 5.0f;

    explicit BustsTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : PuzzleDriver("Busts", video)
    {
        FakePersonage& orvek = personages.byName["Orvek"];
        orvek.scripts["HEAD1"].useTo = ItemRef::Parse("Busts:BUST1");
        orvek.scripts["HEAD2"].useTo = ItemRef::Parse("Busts:BUST2");
    }

    CRoomBase& startRoom(const char* key = "BustsRoom", const BustsOptions& o = {})
    {
        picture("background", 400, 300);
        picture("bust", 60, 60, 0xFF606060);
        picture("head", 20, 20, 0xFFE0C0A0);
        picture("lamp", 10, 10, 0xFFFFFF00);
        item("BUST1", 50, 50, "bust", "IsQuestItem=None\nUsedItem=HEAD1\n");
        item("BUST2", 200, 50, "bust", "IsQuestItem=None\nUsedItem=HEAD2\n");
        item("HEAD1", 50, 200, "head", "IsQuestItem=Cursor\n");
        item("HEAD2", 150, 200, "head", "IsQuestItem=Cursor\n");
        item("GLOW", 300, 50, "lamp", "IsQuestItem=None\n");
        item("LAMP", 350, 50, "lamp", "IsQuestItem=None\n");
        item("WIN", 350, 250, "lamp", "IsQuestItem=None\nVisible=0\n");
        particles(
            "flame", "fps 50\nemitter_life " + std::to_string(kFlameLife) + "\nemit_per_sec 20\nparticle_life 1 1\n");
        if (o.flameItem)
            particleItem("FLAME", 300, 200, "flame", "IsQuestItem=None\n");
        if (o.returnSound)
            sound("back");
        if (o.humSound)
            sound("hum");
        write("GameData/_Investigations/Case/Busts/room_ext.ini", "[Options]\nwinItems=WIN" + o.extraWin + "\n");
        std::string ini = "[Options]\ncursorItemsToHideIfBadUse=HEAD1" + o.extraReturn + "\n[Anim]\nrestartAnim=GLOW"
            + o.extraRestart + "\nkillEmiter=FLAME" + o.extraEmitter + "\n[Sounds]\nOnReturn=" + o.returnSoundName
            + "\n[LoopedSounds]\nhum=LAMP\n[HEAD1]\nhot_spot=" + o.hotSpot + "\n" + o.parlorSection;
        start(key, ini);
        room->SetOffset({0, 0}, nullptr);
        return *room;
    }
    cBustsRoom& busts() { return static_cast<cBustsRoom&>(*room); }

    // The item carried, then the left button pressed over (x, y).
    void useAt(const std::string& head, int x, int y)
    {
        carry(head);
        frame(x, y);
        frame(x, y, kPressed);
        frame(x, y, kReleased);
    }
    void endPuzzle() { useAt("HEAD1", 80, 80); }

    float flameLife()
    {
        CSpyItem* flame = itemOf("FLAME");
        if (!flame || !flame->GetMainObject() || !flame->GetMainObject()->GetParticleSystem())
            return -1000.0f;
        return flame->GetMainObject()->GetParticleSystem()->params.emitterLife;
    }
    bool played(const char* soundName)
    {
        aSound* s = hub.GetSoundManager()->GetSound(soundName, "Busts");
        return s && s->getChannel() != -1;
    }
    bool humming()
    {
        const auto& entries = busts().GetLoopedSounds().GetEntries();
        return !entries.empty() && entries.front().playing;
    }
    Lines classLines(const std::string& prefix = "BustsRoom: ")
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }
};

TEST_F(BustsTest, AWatchedHeadOnItsBustEndsThePuzzleRestartingTheGlowAndStoppingTheFlame)
{
    startRoom();
    EXPECT_FLOAT_EQ(flameLife(), kFlameLife);
    EXPECT_FALSE(busts().IsDone());
    endPuzzle();
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(visible("HEAD1"));
    EXPECT_TRUE(busts().IsDone());
    EXPECT_FLOAT_EQ(flameLife(), 0.0f);
    EXPECT_EQ(busts().GetSavedEmitterLives(), std::vector<float> {kFlameLife});
    EXPECT_FALSE(played("back"));
}

TEST_F(BustsTest, AWatchedHeadOnTheWrongBustGoesBackWhereItLayPlusTheOffsetAndShows)
{
    startRoom();
    room->SetOffset({10, 20}, nullptr);
    useAt("HEAD1", 230, 100);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    ASSERT_TRUE(visible("HEAD1"));
    const aVector2 at = itemOf("HEAD1")->GetPosition();
    const aVector2 home = itemOf("HEAD1")->GetInitialPosition();
    EXPECT_FLOAT_EQ(at.x, home.x + 10);
    EXPECT_FLOAT_EQ(at.y, home.y + 20);
    EXPECT_TRUE(played("back"));
    EXPECT_FALSE(busts().IsDone());
    EXPECT_FLOAT_EQ(flameLife(), kFlameLife);
}

TEST_F(BustsTest, AnUnwatchedHeadStaysOnTheCursorAfterAWrongUseAndEndsNothingWhenItFits)
{
    startRoom();
    useAt("HEAD2", 80, 80);
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("HEAD2"));
    EXPECT_FALSE(played("back"));
    frame(230, 80);
    frame(230, 80, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(itemOf("BUST2")->IsApplied());
    EXPECT_FALSE(busts().IsDone());
    EXPECT_FLOAT_EQ(flameLife(), kFlameLife);
}

TEST_F(BustsTest, ASecondEndStopsTheFlameAgainAndKeepsTheLivesFirstTaken)
{
    startRoom("BustsRoom", {.extraReturn = ",HEAD2"});
    endPuzzle();
    // The flame burns again; the other watched head on its bust ends the puzzle once more.
    itemOf("FLAME")->GetMainObject()->GetParticleSystem()->params.emitterLife = 7.0f;
    useAt("HEAD2", 230, 80);
    EXPECT_TRUE(itemOf("BUST2")->IsApplied());
    EXPECT_TRUE(busts().IsDone());
    EXPECT_FLOAT_EQ(flameLife(), 0.0f);
    EXPECT_EQ(busts().GetSavedEmitterLives(), std::vector<float> {kFlameLife});
}

TEST_F(BustsTest, TheHumLoopsWhileTheLampShowsPausesOnLeavingAndStopsAtReset)
{
    startRoom();
    frame(0, 0);
    EXPECT_TRUE(humming());
    EXPECT_TRUE(played("hum"));
    itemOf("LAMP")->SetVisible(false);
    frame(0, 0);
    EXPECT_FALSE(humming());
    EXPECT_FALSE(played("hum"));
    itemOf("LAMP")->SetVisible(true);
    frame(0, 0);
    EXPECT_TRUE(played("hum"));
    room->Leave();
    EXPECT_FALSE(played("hum"));
    room->Enter("Case", nullptr);
    EXPECT_TRUE(played("hum"));
    room->Reset();
    EXPECT_FALSE(humming());
    EXPECT_FALSE(played("hum"));
}

TEST_F(BustsTest, SolveShowsTheWinItemsAndSolvesTheRoom)
{
    startRoom();
    room->Solve();
    EXPECT_TRUE(visible("WIN"));
    EXPECT_TRUE(room->m_solved);
}

// Reset in each state of the room: the room's own steps run whatever the state, and put the kept
// flame life back.
TEST_F(BustsTest, ResetInEveryStateClearsTheEndAndPutsTheKeptLifeBack)
{
    startRoom();
    // Entered and done, then idle and done after leaving.
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave);
        room->Enter("Case", nullptr);
        endPuzzle();
        ASSERT_TRUE(busts().IsDone());
        if (leave)
            room->Leave();
        room->Reset();
        EXPECT_FALSE(busts().IsDone());
        EXPECT_FLOAT_EQ(flameLife(), kFlameLife);
        EXPECT_EQ(busts().GetSavedEmitterLives(), std::vector<float> {kFlameLife});
        itemOf("HEAD1")->SetVisible(true);
    }
    std::vector<std::unique_ptr<CRoomBase>> kept;
    // Before the room was ever configured or initialised: nothing to reset, nothing breaks.
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        std::unique_ptr<CRoomBase> early = make();
        if (stage >= 1)
            early->Attach(&rooms, &personages, nullptr);
        if (stage >= 2)
            configure(*early);
        const i32 state = early->GetState();
        early->Reset();
        EXPECT_EQ(early->GetState(), state);
        EXPECT_FALSE(static_cast<cBustsRoom&>(*early).IsDone());
        rooms.rooms[name] = room->GetItemManager();
        // Kept to the end: a room let go unloads the group of resources it shares with the others.
        kept.push_back(std::move(early));
    }
    // Unloaded after play: its items are gone, and nothing of them is touched.
    room->Enter("Case", nullptr);
    endPuzzle();
    frame(0, 0);
    room->Unload();
    ASSERT_EQ(room->GetState(), kRoomAttached);
    room->Reset();
    room->StopSounds();
    EXPECT_FALSE(busts().IsDone());
    EXPECT_TRUE(busts().GetLoopedSounds().GetEntries().empty());
    // Loaded, never reset.
    std::unique_ptr<CRoomBase> loaded = make();
    configure(*loaded);
    loadAll(hub);
    loaded->Init(nullptr, nullptr);
    loaded->Reset();
    EXPECT_FALSE(static_cast<cBustsRoom&>(*loaded).IsDone());
}

TEST_F(BustsTest, TheRecordPutsItsOwnFieldsFirstAndReloadsToTheSameBytes)
{
    startRoom();
    const std::vector<u8> before = saved();
    // GOLDEN: not done, no lives kept; then the game room's record.
    const std::vector<u8> ownBefore {0x00, 0x00, 0x00, 0x00, 0x00};
    ASSERT_GT(before.size(), ownBefore.size());
    EXPECT_EQ(std::vector<u8>(before.begin(), before.begin() + 5), ownBefore);
    keepForFuzzing("busts_start", before);

    endPuzzle();
    const std::vector<u8> bytes = saved();
    // GOLDEN: done, one life kept, 5.0f little-endian; then the game room's record.
    const std::vector<u8> own {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x40};
    ASSERT_GT(bytes.size(), own.size());
    EXPECT_EQ(std::vector<u8>(bytes.begin(), bytes.begin() + 9), own);
    keepForFuzzing("busts_done", bytes);

    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    cBustsRoom& again = static_cast<cBustsRoom&>(*fresh);
    EXPECT_TRUE(again.IsDone());
    EXPECT_EQ(again.GetSavedEmitterLives(), std::vector<float> {kFlameLife});
}

TEST_F(BustsTest, ASaveLoadedDoneStopsTheFlameWithoutASoundAndAResetBringsItBack)
{
    startRoom();
    endPuzzle();
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    CSpyItem* flame = fresh->GetItem("FLAME");
    aParticleSystem* system = flame->GetMainObject()->GetParticleSystem();
    ASSERT_FLOAT_EQ(system->params.emitterLife, kFlameLife);
    room->Leave();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_FLOAT_EQ(system->params.emitterLife, 0.0f);
    EXPECT_FALSE(played("back"));
    EXPECT_FALSE(played("hum"));
    fresh->Reset();
    EXPECT_FLOAT_EQ(system->params.emitterLife, kFlameLife);
}

TEST_F(BustsTest, ARecordCutAnywhereIsRefusedAndChangesNothing)
{
    startRoom();
    endPuzzle();
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    expectEveryCutRefused(*fresh, bytes);
    EXPECT_FALSE(static_cast<cBustsRoom&>(*fresh).IsDone());
    EXPECT_FLOAT_EQ(fresh->GetItem("FLAME")->GetMainObject()->GetParticleSystem()->params.emitterLife, kFlameLife);
}

TEST_F(BustsTest, ALivesCountBeyondTheRecordIsRefused)
{
    startRoom();
    std::vector<u8> bytes = saved();
    // A count of 2^30 lives in a record of a few hundred bytes.
    bytes[1] = 0x00;
    bytes[4] = 0x40;
    std::unique_ptr<CRoomBase> fresh = freshReset();
    const std::vector<u8> before = savedRecord(*fresh);
    EXPECT_FALSE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), before);
}

// Data the room lacks: each miss is said once with the class's name and its step skipped; the
// puzzle still plays, resets, solves and saves.
struct BustsBadCase {
    const char* name;
    BustsOptions options;
    Lines lines;
};

const BustsBadCase kBad[] = {
    {"restart item", {.extraRestart = ", GHOST"}, {"BustsRoom: Room 'Busts' has no item 'GHOST'"}},
    {"emitter item", {.extraEmitter = " GHOST"}, {"BustsRoom: Room 'Busts' has no item 'GHOST'"}},
    {"watched item", {.extraReturn = ",GHOST"}, {"BustsRoom: Room 'Busts' has no item 'GHOST'"}},
    {"win item", {.extraWin = ",GHOST"}, {"BustsRoom: Room 'Busts' has no item 'GHOST'"}},
    {"flame", {.flameItem = false}, {"BustsRoom: Room 'Busts' has no item 'FLAME'"}},
    {"emitter without particles", {.extraEmitter = ",GLOW"}, {"BustsRoom: Item 'GLOW' has no particle emitter"}},
    {"return sound", {.returnSound = false}, {"BustsRoom: Room 'Busts' has no sound 'back'"}},
    {"hot spot", {.hotSpot = "left of centre"}, {"BustsRoom: Room 'Busts' has hot_spot 'left of centre' that is no finite number: 0 taken"}},
    {"return sound name", {.returnSoundName = std::string(600, 's')},
        {"BustsRoom: Room 'Busts' has no sound '" + std::string(600, 's') + "'"}},
};

class BustsBadDataTest : public BustsTest, public testing::WithParamInterface<int> { };

TEST_P(BustsBadDataTest, IsSaidOnceWithTheClassNameAndItsStepSkipped)
{
    const BustsBadCase& c = kBad[GetParam()];
    logged();
    startRoom("BustsRoom", c.options);
    for (int round = 0; round < 2; ++round) {
        useAt("HEAD1", 230, 80);
        endPuzzle();
        EXPECT_TRUE(busts().IsDone());
        room->Reset();
        room->Enter("Case", nullptr);
    }
    endPuzzle();
    room->Solve();
    EXPECT_TRUE(visible("WIN"));
    EXPECT_EQ(classLines(), c.lines);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

INSTANTIATE_TEST_SUITE_P(Misses, BustsBadDataTest, testing::Range(0, static_cast<int>(std::size(kBad))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kBad[info.param].name); });

TEST_F(BustsTest, ALoopedSoundTheRoomLacksIsDroppedAndTheOthersPlay)
{
    logged();
    startRoom("BustsRoom", {.humSound = false});
    frame(0, 0);
    EXPECT_TRUE(busts().GetLoopedSounds().GetEntries().empty());
    EXPECT_EQ(classLines("Busts: "),
        Lines {"Busts: section LoopedSounds: no "
               "sound \"hum\" in the room; dropped"});
}

// The parlor: the busts room that never draws the item named by [userItem].
TEST_F(BustsTest, TheParlorPlaysAsTheBustsRoomAndKnowsItsHiddenItem)
{
    startRoom("RoomParlor", {.parlorSection = "[userItem]\nitem=LAMP\n"});
    ASSERT_EQ(room->GetClassName(), "RoomParlor");
    EXPECT_EQ(static_cast<cRoomParlor&>(*room).GetHiddenItem(), "LAMP");
    useAt("HEAD1", 230, 80);
    EXPECT_TRUE(visible("HEAD1"));
    endPuzzle();
    EXPECT_TRUE(busts().IsDone());
    EXPECT_FLOAT_EQ(flameLife(), 0.0f);
    frame(0, 0);
    EXPECT_TRUE(humming());
    room->Reset();
    EXPECT_FALSE(busts().IsDone());
    EXPECT_FLOAT_EQ(flameLife(), kFlameLife);
}

TEST_F(BustsTest, TheParlorsRecordIsTheBustsRecordAndReloadsToTheSameBytes)
{
    startRoom("RoomParlor", {.parlorSection = "[userItem]\nitem=LAMP\n"});
    const std::vector<u8> start = saved();
    // GOLDEN: not done, no lives kept.
    EXPECT_EQ(std::vector<u8>(start.begin(), start.begin() + 5), (std::vector<u8> {0x00, 0x00, 0x00, 0x00, 0x00}));
    keepForFuzzing("parlor_start", start);
    endPuzzle();
    const std::vector<u8> bytes = saved();
    // GOLDEN: done, one life kept, 5.0f.
    EXPECT_EQ(std::vector<u8>(bytes.begin(), bytes.begin() + 9),
        (std::vector<u8> {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x40}));
    keepForFuzzing("parlor_done", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    EXPECT_EQ(static_cast<cRoomParlor&>(*fresh).GetHiddenItem(), "LAMP");
    std::unique_ptr<CRoomBase> cut = freshReset();
    expectEveryCutRefused(*cut, bytes);
}

TEST_F(BustsTest, AParlorItemNameOfAnyLengthIsReadWhole)
{
    const std::string longName(700, 'Q');
    startRoom("RoomParlor", {.parlorSection = "[userItem]\nitem=" + longName + "\n"});
    EXPECT_EQ(static_cast<cRoomParlor&>(*room).GetHiddenItem(), longName);
}

// Drawn offscreen and read back: the background is 0xFF808080, the busts 0xFF606060, the heads
// 0xFFE0C0A0, LAMP 0xFFFFFF00.
class BustsDrawing : public BustsTest {
protected:
    BustsDrawing()
        : BustsTest(testing_support::TestVideo::Offscreen)
    {
    }
    // The room and then the carried object, as the investigation draws them.
    u32 look(int x, int y)
    {
        openFrame.next();
        room->Draw();
        room->DrawCursorItem();
        return openFrame.pixel(x, y) | 0xFF000000;
    }

    testing_support::OpenFrame openFrame {test.graph()};
};

constexpr u32 kBackground = 0xFF808080;
constexpr u32 kBust = 0xFF606060;
constexpr u32 kHead = 0xFFE0C0A0;
constexpr u32 kLamp = 0xFFFFFF00;

class BustsDrawingByClass : public BustsDrawing, public testing::WithParamInterface<const char*> {
protected:
    bool parlor() const { return std::string(GetParam()) == "RoomParlor"; }
};

TEST_P(BustsDrawingByClass, OnlyTheParlorLeavesOutItsHiddenItem)
{
    startRoom(GetParam(), {.parlorSection = "[userItem]\nitem=LAMP\n"});
    EXPECT_EQ(look(355, 55), parlor() ? kBackground : kLamp);
    EXPECT_EQ(look(305, 55), kLamp);
    EXPECT_EQ(look(80, 80), kBust);
}

TEST_F(BustsDrawing, ACarriedHeadHangsByItsHotSpotAndOneWithoutByItsCorner)
{
    startRoom();
    carry("HEAD1");
    frame(200, 250);
    // Hot spot (5, 6): the head's corner 5 left of and 6 above the mouse.
    EXPECT_EQ(look(196, 245), kHead);
    EXPECT_EQ(look(216, 266), kBackground);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    carry("HEAD2");
    frame(200, 250);
    EXPECT_EQ(look(196, 245), kBackground);
    EXPECT_EQ(look(201, 251), kHead);
}

TEST_P(BustsDrawingByClass, AHeadWithAHotSpotOverABustThatTakesObjectsShowsAFaintCopyThereButNotInTheParlor)
{
    startRoom(GetParam());
    carry("HEAD1");
    frame(100, 100);
    // The head at alpha 0xA0 over the bust.
    EXPECT_EQ(look(52, 52), parlor() ? kBust : 0xFFB19C88u);
    // Off the busts no copy.
    frame(380, 280);
    EXPECT_EQ(look(52, 52), kBust);
}

INSTANTIATE_TEST_SUITE_P(Classes, BustsDrawingByClass, testing::Values("BustsRoom", "RoomParlor"));

TEST_F(BustsDrawing, AHeadWithoutAHotSpotShowsNoCopy)
{
    startRoom();
    carry("HEAD2");
    frame(250, 100);
    EXPECT_EQ(look(202, 52), kBust);
}

} // namespace
} // namespace game_testing
