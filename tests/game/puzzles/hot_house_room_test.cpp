// The hot house played through the puzzle-room driver in a room of 400 x 300: seeds carried on the
// cursor and used on their pots by the investigation's rules (matched in any letter case), the
// plant fading in as the seed fades out with its sound, a use without a plant leaving its fade
// pending, wrong uses sent back through the room's offset and scale, drops left to the room
// without rules, Solve, Reset in every state, the record (the game room's, saved with any
// cross-fade ended) and rooms whose rules name what they lack.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/hot_house_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game_testing {
namespace {

// SEED1 goes on POT1 (written "pot1") and brings PLANT1 with "grow"; SEED2 goes on POT2 and brings
// nothing (its sound line plays never); STONE has no rule. Solve shows WIN and PLANT2.
const std::string kRules = "[Options]\nwinItems=WIN, PLANT2\n[UseItemToItem]\nSEED1=pot1\nSEED2=POT2\n"
                           "[ShowItemOnUse]\nSEED1=PLANT1\n[SoundOnUse]\nSEED1=grow\nSEED2=grow\n";

// The pots (40 x 40) at (100, 100) and (250, 100), their plants hidden above them; the seeds and
// the stone (20 x 20) lie below.
class HotHouseTest : public PuzzleDriver {
protected:
    HotHouseTest() : PuzzleDriver("HotHouse") {}

    cHotHouseRoom& startRoom(const std::string& rules = kRules)
    {
        picture("background", 400, 300);
        picture("pot", 40, 40, 0xFF806040);
        picture("small", 20, 20, 0xFF20C020);
        item("POT1", 100, 100, "pot", "IsQuestItem=None\n");
        item("POT2", 250, 100, "pot", "IsQuestItem=None\n");
        item("PLANT1", 100, 30, "pot", "IsQuestItem=None\nVisible=0\n");
        item("PLANT2", 250, 30, "pot", "IsQuestItem=None\nVisible=0\n");
        item("WIN", 350, 250, "small", "IsQuestItem=None\nVisible=0\n");
        item("SEED1", 20, 250, "small", "IsQuestItem=Cursor\n");
        item("SEED2", 60, 250, "small", "IsQuestItem=Cursor\n");
        item("STONE", 150, 250, "small", "IsQuestItem=Cursor\n");
        sound("grow");
        write("GameData/_Investigations/Case/" + name + "/room_ext.ini", rules);
        start("HotHouseRoom");
        return house();
    }
    cHotHouseRoom& house() { return static_cast<cHotHouseRoom&>(*room); }

    // The object taken, then a left press over (x, y).
    void useAt(const std::string& object, int x, int y)
    {
        carry(object);
        frame(x, y, kPressed);
    }
    void onPot1(const std::string& object) { useAt(object, 110, 110); }
    void onPot2(const std::string& object) { useAt(object, 260, 110); }
    CSpyItem* cursor() { return room->GetItemOnCursor(); }
    bool growing()
    {
        aSound* s = hub.GetSoundManager()->GetSound("grow", name);
        return s && s->isPlaying();
    }
    void hush()
    {
        if (aSound* s = hub.GetSoundManager()->GetSound("grow", name))
            s->stop();
    }
    Lines ownLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("HotHouseRoom: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    u32 colour(const std::string& itemName) { return itemOf(itemName)->GetColor(); }
    // Frames enough for a fade of 0.3 s to end, and one more.
    void throughFade() { frames(17, 380, 10); }
};

TEST_F(HotHouseTest, InitReadsTheRulesAndTheWinList)
{
    startRoom();
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    using Table = std::map<std::string, std::string>;
    EXPECT_EQ(house().UseTable(), (Table{{"SEED1", "pot1"}, {"SEED2", "POT2"}}));
    EXPECT_EQ(house().ShowTable(), (Table{{"SEED1", "PLANT1"}}));
    EXPECT_EQ(house().SoundTable(), (Table{{"SEED1", "grow"}, {"SEED2", "grow"}}));
    EXPECT_EQ(house().WinList(), (std::vector<std::string>{"WIN", "PLANT2"}));
    EXPECT_TRUE(ownLines().empty());
}

TEST_F(HotHouseTest, ALaterLineOfTheSameObjectReplacesTheEarlier)
{
    startRoom("[UseItemToItem]\nSEED1=POT2\nSEED1=POT1\n");
    EXPECT_EQ(house().UseTable().at("SEED1"), "POT1");
}

// The main path: the rule's target is written in lower case; the seed fades out while the plant
// fades in, then the plant stays for good.
TEST_F(HotHouseTest, ASeedOnItsPotCrossFadesIntoItsPlantWithItsSound)
{
    startRoom();
    hush();
    onPot1("SEED1");
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_FALSE(visible("SEED1"));
    EXPECT_FALSE(visible("PLANT1"));
    EXPECT_TRUE(growing());
    ASSERT_EQ(house().VanishFade().Items(), std::vector<CSpyItem*>{itemOf("SEED1")});
    ASSERT_EQ(house().AppearFade().Items(), std::vector<CSpyItem*>{itemOf("PLANT1")});
    EXPECT_TRUE(house().VanishFade().IsActive());
    EXPECT_TRUE(house().AppearFade().IsActive());
    frames(7, 380, 10);
    // Half-way both are half-way: the seed's alpha falling, the plant's rising.
    EXPECT_LT(colour("SEED1") >> 24, 0xFFu);
    EXPECT_GT(colour("PLANT1") >> 24, 0x00u);
    EXPECT_FALSE(visible("PLANT1"));
    room->DrawItems();
    EXPECT_FALSE(visible("PLANT1"));
    EXPECT_FALSE(visible("SEED1"));
    throughFade();
    EXPECT_TRUE(visible("PLANT1"));
    EXPECT_EQ(colour("PLANT1"), 0xFFFFFFFFu);
    EXPECT_FALSE(visible("SEED1"));
    EXPECT_TRUE(house().VanishFade().Items().empty());
    EXPECT_TRUE(house().AppearFade().Items().empty());
    EXPECT_TRUE(ownLines().empty());
}

// Wrong pot, no pot, no rule: each goes back to where it lay, moved and scaled like the room.
TEST_F(HotHouseTest, AWrongUseSendsTheObjectBackThroughTheRoomsTransform)
{
    struct Case {
        const char* object;
        int x, y;
    };
    startRoom();
    // The pots now lie at (230, 240) and (530, 240), 80 x 80 on the screen.
    room->SetScale({2, 2}, false);
    room->SetOffset({30, 40}, nullptr);
    for (const Case& c : {Case{"SEED1", 540, 250}, Case{"SEED1", 620, 10}, Case{"STONE", 240, 250}}) {
        SCOPED_TRACE(c.object + std::string(" at ") + std::to_string(c.x));
        CSpyItem* object = itemOf(c.object);
        object->SetPosition(5, 5, false);
        useAt(c.object, c.x, c.y);
        EXPECT_EQ(cursor(), nullptr);
        EXPECT_TRUE(object->IsVisible());
        const aVector2 home = object->GetInitialPosition();
        EXPECT_FLOAT_EQ(object->GetPosition().x, 2 * home.x + 30);
        EXPECT_FLOAT_EQ(object->GetPosition().y, 2 * home.y + 40);
        EXPECT_TRUE(house().VanishFade().Items().empty());
        EXPECT_FALSE(visible("PLANT1"));
    }
    // The right pot where the room now draws it still takes the seed.
    useAt("SEED1", 240, 250);
    EXPECT_FALSE(visible("SEED1"));
    EXPECT_EQ(house().AppearFade().Items(), std::vector<CSpyItem*>{itemOf("PLANT1")});
}

// A rule without a plant hides the seed with no cross-fade and no sound; its fade waits for the
// next use, which ends both together.
TEST_F(HotHouseTest, AUseWithoutAShownItemLeavesItsFadePendingUntilTheNextUse)
{
    startRoom();
    hush();
    onPot2("SEED2");
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_FALSE(visible("SEED2"));
    EXPECT_FALSE(growing());
    EXPECT_TRUE(house().AppearFade().Items().empty());
    throughFade();
    EXPECT_TRUE(house().VanishFade().IsActive());
    EXPECT_EQ(house().VanishFade().Items(), std::vector<CSpyItem*>{itemOf("SEED2")});
    onPot1("SEED1");
    EXPECT_EQ(house().VanishFade().Items(), (std::vector<CSpyItem*>{itemOf("SEED2"), itemOf("SEED1")}));
    throughFade();
    EXPECT_TRUE(house().VanishFade().Items().empty());
    EXPECT_FALSE(house().VanishFade().IsActive());
    EXPECT_TRUE(visible("PLANT1"));
    EXPECT_FALSE(visible("SEED2"));
}

TEST_F(HotHouseTest, WithoutUseRulesEveryDropIsLeftToTheRoom)
{
    startRoom("[ShowItemOnUse]\nSEED1=PLANT1\n");
    CSpyItem* seed = itemOf("SEED1");
    seed->SetPosition(5, 5, false);
    onPot1("SEED1");
    EXPECT_EQ(cursor(), seed);
    EXPECT_TRUE(house().VanishFade().Items().empty());
    EXPECT_FALSE(visible("PLANT1"));
}

TEST_F(HotHouseTest, SolveShowsTheWinItemsInListOrder)
{
    startRoom();
    room->Solve();
    EXPECT_TRUE(visible("WIN"));
    EXPECT_TRUE(visible("PLANT2"));
    EXPECT_TRUE(room->m_solved);
    EXPECT_TRUE(ownLines().empty());
}

// Reset ends the fades whatever the room is doing and brings the scene back from its data.
TEST_F(HotHouseTest, ResetInEveryStateEndsAndEmptiesBothFades)
{
    startRoom();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        room->Enter("Case", nullptr);
        onPot2("SEED2");  // pending
        if (step >= 1)
            onPot1("SEED1");  // both running
        if (step == 2)
            room->Leave();
        room->Reset();
        EXPECT_TRUE(house().VanishFade().Items().empty());
        EXPECT_TRUE(house().AppearFade().Items().empty());
        EXPECT_FALSE(house().VanishFade().IsActive());
        EXPECT_FALSE(house().AppearFade().IsActive());
        EXPECT_TRUE(visible("SEED1"));
        EXPECT_TRUE(visible("SEED2"));
        EXPECT_EQ(colour("SEED2"), 0xFFFFFFFFu);
        EXPECT_FALSE(visible("PLANT1"));
    }
    std::vector<std::unique_ptr<CRoomBase>> kept;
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
        rooms.rooms[name] = room->GetItemManager();
        // Kept to the end: a room let go unloads the group of resources it shares with the others.
        kept.push_back(std::move(early));
    }
    // Unloaded in the middle of a cross-fade: the fades let go of the items that went with it.
    room->Enter("Case", nullptr);
    onPot2("SEED2");
    onPot1("SEED1");
    room->Unload();
    ASSERT_EQ(room->GetState(), kRoomAttached);
    EXPECT_TRUE(house().VanishFade().Items().empty());
    EXPECT_TRUE(house().AppearFade().Items().empty());
    room->Reset();
    room->Update(kDt, false);
}

TEST_F(HotHouseTest, APlayedRoomSavesLoadsAndSavesTheSameBytesAndRefusesEveryCut)
{
    startRoom();
    keepForFuzzing("hot_house_start", saved());
    onPot2("SEED2");
    onPot1("SEED1");
    throughFade();
    const std::vector<u8> bytes = saved();
    keepForFuzzing("hot_house_grown", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    expectEveryCutRefused(*freshReset(), bytes);
}

// Saved while the plant is still fading in: the items, saved before the room, have it shown,
// not hidden for ever.
TEST_F(HotHouseTest, SavedMidCrossFadeThePlantIsSavedShown)
{
    startRoom();
    onPot1("SEED1");
    frames(3, 380, 10);
    SaveLoadSystem system;
    room->SaveChildren(system);
    EXPECT_TRUE(visible("PLANT1"));
    EXPECT_EQ(colour("PLANT1"), 0xFFFFFFFFu);
    EXPECT_TRUE(house().AppearFade().Items().empty());
    const std::vector<u8> plant = savedRecord(*itemOf("PLANT1"));
    const std::vector<u8> bytes = saved();
    keepForFuzzing("hot_house_mid_fade", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    ASSERT_TRUE(loadRecord(*fresh->GetItem("PLANT1"), plant));
    EXPECT_TRUE(fresh->GetItem("PLANT1")->IsVisible());
}

// A game loaded in the middle of a cross-fade is the loaded game: the fade under way is dropped,
// not finished over it.
TEST_F(HotHouseTest, ALoadDropsTheFadesUnderWayWithoutFinishingThem)
{
    startRoom();
    const std::vector<u8> before = saved();
    onPot2("SEED2");
    onPot1("SEED1");
    frames(3, 380, 10);
    ASSERT_TRUE(loadRecord(*room, before));
    EXPECT_TRUE(house().VanishFade().Items().empty());
    EXPECT_TRUE(house().AppearFade().Items().empty());
    EXPECT_FALSE(house().AppearFade().IsActive());
    throughFade();
    EXPECT_FALSE(visible("PLANT1"));
    // A cut record changes nothing: the fades of a use after it still run.
    onPot1("SEED1");
    expectEveryCutRefused(*room, before);
    EXPECT_EQ(house().AppearFade().Items(), std::vector<CSpyItem*>{itemOf("PLANT1")});
}

// Rules naming what the room lacks: named once with the class prefix, the step needing it
// skipped, the rest played.
struct BadRules {
    const char* what;
    std::string rules;
    Lines lines;
    bool plantShows;   // after SEED1 on POT1
    bool seedUsed;     // SEED1 on POT1 takes it
};

class HotHouseBadDataTest : public HotHouseTest, public testing::WithParamInterface<BadRules> {};

INSTANTIATE_TEST_SUITE_P(Data, HotHouseBadDataTest,
    testing::Values(
        BadRules{"no shown item", "[UseItemToItem]\nSEED1=POT1\n[ShowItemOnUse]\nSEED1=PLANT9\n[SoundOnUse]\nSEED1=grow\n",
            {"HotHouseRoom: Room 'HotHouse' has no item 'PLANT9'"}, false, true},
        BadRules{"no sound", "[UseItemToItem]\nSEED1=POT1\n[ShowItemOnUse]\nSEED1=PLANT1\n[SoundOnUse]\nSEED1=hum9\n",
            {"HotHouseRoom: Room 'HotHouse' has no sound 'hum9'"}, true, true},
        BadRules{"no target", "[UseItemToItem]\nSEED1=POT9\n[ShowItemOnUse]\nSEED1=PLANT1\n",
            {"HotHouseRoom: Room 'HotHouse' has no item 'POT9'"}, false, false},
        BadRules{"no object", "[UseItemToItem]\nSEED9=POT1\nSEED1=POT1\n[ShowItemOnUse]\nSEED1=PLANT1\n",
            {"HotHouseRoom: Room 'HotHouse' has no item 'SEED9'"}, true, true},
        BadRules{"no win item", "[Options]\nwinItems=WIN9, WIN\n[UseItemToItem]\nSEED1=POT1\n[ShowItemOnUse]\nSEED1=PLANT1\n",
            {"HotHouseRoom: Room 'HotHouse' has no item 'WIN9'"}, true, true}),
    [](const testing::TestParamInfo<BadRules>& param) { return caseName(param.param.what); });

TEST_P(HotHouseBadDataTest, IsNamedOnceAndTheRestPlays)
{
    const BadRules& c = GetParam();
    logged();
    startRoom(c.rules);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        onPot1("SEED1");
        throughFade();
        EXPECT_EQ(visible("PLANT1"), c.plantShows);
        EXPECT_EQ(visible("SEED1"), !c.seedUsed);
        EXPECT_EQ(cursor(), nullptr);
        room->Solve();
        EXPECT_EQ(visible("WIN"), c.rules.find("winItems") != std::string::npos);
        room->Reset();
        room->Enter("Case", nullptr);
    }
    EXPECT_EQ(ownLines(), c.lines);
}

} // namespace
} // namespace game_testing
