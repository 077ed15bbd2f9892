// The numbered placing rooms played through the puzzle-room driver: numbered objects carried into
// the click rectangle or beside it, the counting scripts from Count down to 1, the rectangle moved
// with the room, Solve, the portrait drawn at every Reset, the hints' replacement, bad tables, and
// each record saved, loaded into a fresh room, saved again and refused when cut.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/modelservices/find_items.h"
#include "spygame/puzzles/numbered_placing_rooms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game_testing {
namespace {

// Two numbered objects, LETTER1 and LETTER2, below their hidden twins LETTER11 and LETTER22; an
// unnumbered RAG; the rectangle (100, 100) 120 x 60. The scripts <prefix>1 and <prefix>2 exist.
class NumberedTest : public PuzzleDriver {
protected:
    // The two pictures are made here, before any item is, because every item the fixtures add
    // names one of them. Prefix and script name are kept so that one main path serves both rooms.
    NumberedTest(const std::string& roomName, std::string prefix, std::string scripts)
        : PuzzleDriver(roomName)
        , m_prefix(std::move(prefix))
        , m_scripts(std::move(scripts))
    {
        picture("box", 40, 40, 0xFF806040);
        picture("small", 20, 20, 0xFF20C020);
    }

    // Called by the start helpers before start(), so the room finds its items when it is set up.
    // The twin's name is the number's text written twice, not a sum: n = "2" gives LETTER2 at
    // (100, 250) and LETTER22 at (350, 100).
    void objects()
    {
        for (int i = 1; i <= 2; ++i) {
            const std::string n = std::to_string(i);
            item(m_prefix + n, 20 + 40 * i, 250, "small", "IsQuestItem=Cursor\n");
            item(m_prefix + n + n, 250 + 50 * i, 100, "box", "IsQuestItem=None\nVisible=0\n");
        }
        item("RAG", 20, 200, "small", "IsQuestItem=Cursor\n");
        // Naming the key is enough to make the script exist; nothing has to be assigned to it.
        for (const char* n : {"1", "2"})
            personage().scripts[m_scripts + n];
    }
    // One personage serves the test's room and every fresh room made from it, so its call list
    // keeps growing. A test that counts the runs of one room among several must clear calls first.
    FakePersonage& personage() { return personages.byName["Orvek"]; }
    // The cast is unchecked: it holds only after start() has made a room of a class derived from
    // CNumberedPlacingRoom.
    CNumberedPlacingRoom& numbered() { return static_cast<CNumberedPlacingRoom&>(*room); }
    // The counting scripts run, in order.
    std::vector<std::string> counted()
    {
        // Keeps the calls that begin with the pick handler and this room's script name (rfind at
        // position 0 is a prefix test) and cuts the handler off. "OnPickFocusedItem #N_COUNT2"
        // becomes "#N_COUNT2", which compares directly with script(2).
        std::vector<std::string> runs;
        const std::string pick = "OnPickFocusedItem " + m_scripts;
        for (const std::string& call : personage().calls)
            if (call.rfind(pick, 0) == 0)
                runs.push_back(call.substr(std::string("OnPickFocusedItem ").size()));
        return runs;
    }
    std::string script(int n) const { return m_scripts + std::to_string(n); }
    bool playing(const std::string& soundName)
    {
        // Sounds are looked up under the room's name. One that the room does not have counts as
        // not playing.
        aSound* s = hub.GetSoundManager()->GetSound(soundName, name);
        return s && s->isPlaying();
    }
    // Stops a sound still running from an earlier step, so that playing() after the next drop
    // tells about that drop alone.
    void hush(const std::string& soundName)
    {
        if (aSound* s = hub.GetSoundManager()->GetSound(soundName, name))
            s->stop();
    }
    // A drop is a single frame with the left button pressed at the point; the object must already
    // be on the cursor, which carry() sees to.
    void drop(int x, int y) { frame(x, y, kPressed); }
    CSpyItem* cursor() { return room->GetItemOnCursor(); }
    Lines ownLines() { return loggedFrom(classKey + ": "); }
    // The counter of the record forged to the value.
    static std::vector<u8> forgedCounter(std::vector<u8> bytes, i32 counter)
    {
        // The counter is the last four bytes of the record, lowest byte first. Going through u32
        // gives a negative value its two's complement bytes: -5 is 0xFFFFFFFB and is written FB FF
        // FF FF. The vector is taken by value, so the caller's record stays as it was.
        const u32 raw = static_cast<u32>(counter);
        for (std::size_t i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + i] = static_cast<u8>(raw >> (8 * i));
        return bytes;
    }
    // Saves the room as it stands, loads that into a fresh room and expects the same bytes back.
    // The cuts are tried on another fresh room, so what the first one loaded plays no part in the
    // refusals.
    void expectRoundTrip(const std::string& seed)
    {
        const std::vector<u8> bytes = saved();
        keepForFuzzing(seed, bytes);
        std::unique_ptr<CRoomBase> fresh = freshReset();
        ASSERT_TRUE(loadRecord(*fresh, bytes));
        EXPECT_EQ(savedRecord(*fresh), bytes);
        expectEveryCutRefused(*freshReset(), bytes);
    }

    // Both pairs carried in, the second first: the counting scripts 2 then 1, the twins faded in; a
    // drop beside the rectangle goes back silently and counts nothing.
    void playMainPath(const std::string& placeSound)
    {
        // Needs a room just started with Count=2: the counter begins at Count and each object
        // placed takes one off.
        EXPECT_EQ(numbered().Counter(), 2);
        ASSERT_EQ(numbered().Pairs().size(), 2u);
        carry(m_prefix + "2");
        hush(placeSound);
        // (100, 100) is the rectangle's top left corner, which belongs to it.
        drop(100, 100);
        EXPECT_TRUE(playing(placeSound));
        EXPECT_EQ(cursor(), nullptr);
        // The drop does not show the twin at once; it hands it to the fader, which holds one entry
        // per twin still coming up.
        ASSERT_EQ(numbered().Fader().Entries().size(), 1u);
        EXPECT_EQ(numbered().Fader().Entries()[0].item, itemOf(m_prefix + "22"));
        // The script is picked by the counter before it goes down: 2 runs script 2 and leaves 1.
        EXPECT_EQ(counted(), std::vector<std::string>{script(2)});
        EXPECT_EQ(numbered().Counter(), 1);
        // Placed, it is gone from the scene: it cannot be carried in twice.
        EXPECT_FALSE(visible(m_prefix + "2"));

        // (220, 100) is one past the right edge.
        carry(m_prefix + "1");
        hush(placeSound);
        drop(220, 100);
        // A miss still empties the cursor: the object is back in the scene, ready to be carried
        // again, and the counter has not moved.
        EXPECT_FALSE(playing(placeSound));
        EXPECT_EQ(cursor(), nullptr);
        EXPECT_TRUE(visible(m_prefix + "1"));
        EXPECT_EQ(numbered().Counter(), 1);

        // An unnumbered object is left to the room.
        carry("RAG");
        drop(110, 110);
        EXPECT_EQ(cursor(), itemOf("RAG"));
        // The room left RAG on the cursor, so it is taken off by hand before the next object is
        // carried.
        room->SetItemOnCursor(nullptr, nullptr, nullptr);

        carry(m_prefix + "1");
        // The last point inside: 100 + 120 - 1 = 219 across and 100 + 60 - 1 = 159 down.
        drop(219, 159);
        EXPECT_EQ(counted(), (std::vector<std::string>{script(2), script(1)}));
        EXPECT_EQ(numbered().Counter(), 0);
        // Sixty frames let both fades run before the twins are expected to be visible.
        frames(60);
        EXPECT_TRUE(visible(m_prefix + "11"));
        EXPECT_TRUE(visible(m_prefix + "22"));
    }

private:
    // Start of the item names: the object is this plus n, its twin this plus n twice.
    std::string m_prefix;
    // Start of the counting scripts' names; the counter's value is put straight after it.
    std::string m_scripts;
};

// A faulty table and what the room makes of it, used by the bad data tests of both rooms.
struct BadCase{
    std::string name;
    std::string sections;
    // Pairs really built. It can be smaller than the counter, which follows Count: Count=3 with
    // objects for 1 and 2 only gives 2 pairs and a counter of 3.
    std::size_t pairs;
    i32 counter;
    Lines lines; // each logged exactly once over two resets
};

// ----- the simple room -----------------------------------------------------------------------

class SimpleTest : public NumberedTest {
protected:
    SimpleTest()
        : NumberedTest("Study", "LETTER", "#N_COUNT")
    {
    }
    // ClickRect is x, y, width, height. ItemCounter has to match the script name given to the
    // fixture's constructor, or counted() would find no runs.
    static constexpr const char* kSection = "[SpecOptions]\nCount=2\nPrefix=LETTER\nItemCounter=#N_COUNT\n"
                                            "ClickRect=100 100 120 60\nSoundGood=letter_good\nSoundBad=letter_bad\n";
    // Both sounds are made whatever the section says, so a line about a missing sound comes from
    // the name in the section and not from the fixture.
    CSimplePuzzle& startSimple(const std::string& sections = kSection)
    {
        sound("letter_good");
        sound("letter_bad");
        objects();
        return static_cast<CSimplePuzzle&>(start("SimplePuzzle", sections));
    }
};

TEST_F(SimpleTest, EachObjectInTheRectangleFadesItsTwinInAndCountsDownToZero)
{
    startSimple();
    playMainPath("letter_good");
    // The path includes a drop beside the rectangle, and even so the bad sound is not playing at
    // its end.
    EXPECT_FALSE(playing("letter_bad"));
}

TEST_F(SimpleTest, TheTwelfthPairIsTheTwelveAndTheTwelveTwelveAndItsScriptComesFirst)
{
    // Pair 12 comes on top of the two from objects(), and its script is added here because the
    // fixture only makes 1 and 2.
    item("LETTER12", 200, 250, "small", "IsQuestItem=Cursor\n");
    item("LETTER1212", 350, 200, "box", "IsQuestItem=None\nVisible=0\n");
    personage().scripts["#N_COUNT12"];
    std::string sections = kSection;
    // The 7 is the length of "Count=2"; the rest of the section stays as it is.
    sections.replace(sections.find("Count=2"), 7, "Count=12");
    startSimple(sections);
    // Numbers 3 to 11 have no items and give no pairs, so 1, 2 and 12 remain, in that order.
    ASSERT_EQ(numbered().Pairs().size(), 3u);
    EXPECT_EQ(numbered().Pairs().back().placed, itemOf("LETTER1212"));
    carry("LETTER1");
    drop(150, 130);
    // The counter starts at Count, 12, and not at the number of pairs, 3. It is the counter, not
    // the number of the object carried, that names the script: LETTER1 runs script 12.
    EXPECT_EQ(counted(), std::vector<std::string>{"#N_COUNT12"});
    EXPECT_EQ(numbered().Counter(), 11);
}

// The drop zone stays where the room is drawn: the room.ini's rectangle moved by the room's offset
// of now, whether the room was placed twice or took its offset from a record.
TEST_F(SimpleTest, TheRectangleMovesByTheIntegerPartsOfTheRoomsOffsetAndOnlyByTheLast)
{
    startSimple();
    // Twice: the rectangle is the room.ini's moved by the offset of now, not by their sum.
    room->SetOffset({5.9f, 3.9f}, nullptr);
    // The fractions are cut off, not rounded: 30.7 and 20.6 move the corner from (100, 100) to
    // (130, 120). Had the offsets been summed, the left edge would be at 135 or beyond, and the
    // drop at x = 130 below would miss.
    room->SetOffset({30.7f, 20.6f}, nullptr);
    carry("LETTER1");
    drop(129, 120);
    EXPECT_TRUE(visible("LETTER1"));
    EXPECT_EQ(numbered().Counter(), 2);
    carry("LETTER1");
    drop(130, 120);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_EQ(numbered().Counter(), 1);
    // The far edges move as well: 130 + 120 - 1 = 249 and 120 + 60 - 1 = 179 are the last points
    // inside.
    EXPECT_TRUE(numbered().InClickRect(249, 179));
    EXPECT_FALSE(numbered().InClickRect(250, 179));

    // A fresh room, never placed, takes the offset with the record: the zone goes with it.
    std::unique_ptr<CRoomBase> fresh = freshReset();
    // SetOffset is not called on this room, so loading itself has to move the rectangle. Without
    // that the zone would stay at (100, 100) while the room is drawn elsewhere.
    ASSERT_TRUE(loadRecord(*fresh, saved()));
    EXPECT_EQ(fresh->GetOffset().x, 30.7f);
    auto& loaded = static_cast<CNumberedPlacingRoom&>(*fresh);
    EXPECT_TRUE(loaded.InClickRect(130, 120));
    EXPECT_FALSE(loaded.InClickRect(129, 120));
    EXPECT_TRUE(loaded.InClickRect(249, 179));
    EXPECT_FALSE(loaded.InClickRect(250, 179));
}

TEST_F(SimpleTest, SolveRunsTheScriptsDownToOneAndPlacesEveryPairAtOnce)
{
    startSimple();
    room->Solve();
    // Solve runs one script for each value of the counter from Count down to 1, the same runs in
    // the same order as placing the objects by hand.
    EXPECT_EQ(counted(), (std::vector<std::string>{"#N_COUNT2", "#N_COUNT1"}));
    EXPECT_EQ(numbered().Counter(), 0);
    // No frame is run after Solve, so the twins are visible without passing through a fade.
    for (const char* n : {"1", "2"}) {
        EXPECT_FALSE(visible(std::string("LETTER") + n));
        EXPECT_TRUE(visible(std::string("LETTER") + n + n));
    }
}

TEST_F(SimpleTest, SolveWithTheCounterAtZeroLeavesThePairsAsTheyAre)
{
    startSimple();
    // A counter of 0 means that nothing is left to place, even though this record still has both
    // objects in the scene. Solve goes by the counter and does not touch the pairs.
    ASSERT_TRUE(loadRecord(*room, forgedCounter(saved(), 0)));
    room->Solve();
    EXPECT_TRUE(counted().empty());
    EXPECT_TRUE(visible("LETTER1"));
    EXPECT_FALSE(visible("LETTER11"));
}

TEST_F(SimpleTest, SavedMidFadeLoadsAndSavesTheSameBytes)
{
    startSimple();
    carry("LETTER1");
    drop(110, 110);
    // One frame starts the fade without finishing it, so the record is taken with the twin half
    // way.
    frame(0, 0);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(static_cast<CSimplePuzzle&>(*fresh).Counter(), 1);
    // The running fade travels in the record; without it the loaded room would have LETTER1 gone
    // and its twin never coming up.
    EXPECT_EQ(static_cast<CSimplePuzzle&>(*fresh).Fader().Entries().size(), 1u);
    expectRoundTrip("simple_puzzle_fade");
}

TEST_F(SimpleTest, AFreshRoomSavesLoadsAndSavesTheSameBytes)
{
    startSimple();
    expectRoundTrip("simple_puzzle_fresh");
}

// A record's counter below 0 or beyond Count: held to 0 .. Count, so no drop or Solve counts below
// 0 or for objects that are not there.
TEST_F(SimpleTest, ARecordCounterOutsideZeroToCountIsHeldToIt)
{
    startSimple();
    const std::vector<u8> bytes = saved();
    // One value on each side of the range 0 to 2: -5 is held to 0 and 1000000000 to 2.
    for (const i32 forged : {-5, 1000000000}) {
        SCOPED_TRACE(forged);
        std::unique_ptr<CRoomBase> fresh = freshReset();
        ASSERT_TRUE(loadRecord(*fresh, forgedCounter(bytes, forged)));
        auto& loaded = static_cast<CSimplePuzzle&>(*fresh);
        EXPECT_EQ(loaded.Counter(), forged > 0 ? 2 : 0);
        // The personage is shared with the rooms of earlier rounds, whose runs would otherwise be
        // counted again here.
        personage().calls.clear();
        fresh->Solve();
        EXPECT_EQ(counted().size(), forged > 0 ? 2u : 0u);
        EXPECT_EQ(loaded.Counter(), 0);
    }
}

TEST_F(SimpleTest, ADropWithTheCounterAtZeroRunsScriptZeroAndLeavesItAtZero)
{
    startSimple();
    // Loading raises -1 to 0, so the drop below starts with the counter at 0 while both objects
    // can still be carried.
    ASSERT_TRUE(loadRecord(*room, forgedCounter(saved(), -1)));
    // Script 0 is not among the fixture's scripts and is added so that its run can be seen. The
    // drop still runs the script of the current value but takes nothing off, since the counter
    // stops at 0.
    personage().scripts["#N_COUNT0"];
    carry("LETTER1");
    drop(110, 110);
    EXPECT_EQ(counted(), std::vector<std::string>{"#N_COUNT0"});
    EXPECT_EQ(numbered().Counter(), 0);
}

class SimpleBadDataTest : public SimpleTest, public testing::WithParamInterface<BadCase> { };

// Each row lists only the lines to be counted; the room may log others too. Too large a Count is
// held to 999 and the counter starts there, though only two pairs exist; a negative one is held to
// 0. A section without ClickRect leaves the rectangle empty, so no drop can land in it.
INSTANTIATE_TEST_SUITE_P(Data, SimpleBadDataTest,
    testing::Values(BadCase{"no section", "[Other]\n", 0, 0, {"SimplePuzzle: Section SpecOptions not find !"}},
        BadCase{"no twin",
            "[SpecOptions]\nCount=3\nPrefix=LETTER\nItemCounter=#N_"
            "COUNT\nClickRect=100 100 120 60\nSoundGood=letter_good\n",
            2, 3, {"SimplePuzzle: Room 'Study' has no item 'LETTER3'", "SimplePuzzle: Room 'Study' has no item 'LETTER33'"}},
        BadCase{"no sounds",
            "[SpecOptions]\nCount=2\nPrefix=LETTER\nItemCounter=#N_"
            "COUNT\nClickRect=100 100 120 60\nSoundGood=gone\n",
            2, 2, {"SimplePuzzle: Room 'Study' has no sound 'gone'", "SimplePuzzle: Room 'Study' has no sound ''"}},
        BadCase{"count below zero",
            "[SpecOptions]\nCount=-3\nPrefix=LETTER\nItemCounter=#N_"
            "COUNT\nClickRect=100 100 120 60\n",
            0, 0, {"SimplePuzzle: Room 'Study' has Count -3: held to 0"}},
        BadCase{"count in the billions",
            "[SpecOptions]\nCount=2000000000\nPrefix=LETTER\nItemCounter=#"
            "N_COUNT\nClickRect=100 100 120 60\n",
            2, 999, {"SimplePuzzle: Room 'Study' has Count 2000000000: held to 999", "SimplePuzzle: Room 'Study' has no item 'LETTER999'"}},
        BadCase{"no rectangle", "[SpecOptions]\nCount=2\nPrefix=LETTER\nItemCounter=#N_COUNT\n", 2, 2, {}}),
    [](const testing::TestParamInfo<BadCase>& param) { return caseName(param.param.name); });

// Named once over two resets; the pairs kept play; nothing counts below 0.
TEST_P(SimpleBadDataTest, IsNamedOnceAndTheRestPlays)
{
    const BadCase& c = GetParam();
    // Drops the lines logged so far, so that the counts below cover this room only.
    logged();
    startSimple(c.sections);
    // The second reset, after the one at the start: it goes through the faulty table again and
    // must not repeat a line.
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(numbered().Pairs().size(), c.pairs);
    EXPECT_EQ(numbered().Counter(), c.counter);
    const Lines lines = ownLines();
    for (const std::string& line : c.lines)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    carry("LETTER1");
    drop(110, 110);
    // A twin fades in only if there is a pair and a rectangle to drop into.
    const bool placed = c.pairs != 0 && numbered().ClickRect().width != 0;
    // With no pairs LETTER1 is an ordinary object and stays on the cursor. With pairs it leaves
    // the cursor either way: placed in the rectangle or, when that is empty, sent back to the
    // scene.
    EXPECT_EQ(cursor(), c.pairs != 0 ? nullptr : itemOf("LETTER1"));
    EXPECT_EQ(numbered().Fader().Entries().size(), placed ? 1u : 0u);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    room->Solve();
    // Solve must count all the way down even when the pairs are fewer than the counter, as with
    // the one held to 999.
    EXPECT_EQ(numbered().Counter(), 0);
}

// ----- the portrait hall ---------------------------------------------------------------------

// The pairs of flowers; three portraits, the first shown; the young lady's portrait; a detector and
// the hint's target.
class HallTest : public NumberedTest {
protected:
    // The hall's sections have no key for the script name: the room uses #N_FLOWER_COUNT_ by
    // itself, and the name given here has to match it.
    HallTest()
        : NumberedTest("Hall", "FLOWER", "#N_FLOWER_COUNT_")
    {
    }
    // PCount says how many of the portraits #N_PORT1, #N_PORT2 and so on take part in the draw.
    static constexpr const char* kSection = "[FlowersOptions]\nCount=2\nPrefix=FLOWER\nClickRect=100 100 120 "
                                            "60\nPCount=3\n";
    // portraitKeys has to be set before this call, which writes it into the young lady's item.
    // Only #N_PORT1 starts visible, so the portrait step always finds one to hide.
    CPortraitHallPuzzle& startHall(const std::string& sections = kSection, bool withSound = true)
    {
        if (withSound)
            sound("flower_set");
        objects();
        for (const char* n : {"1", "2", "3"})
            item(std::string("#N_PORT") + n, 10, 10, "box",
                std::string("IsQuestItem=None\n") + (n[0] == '1' ? "" : "Visible=0\n"));
        item("#H_PORTRAIT_OF_A_YOUNG_LADY", 200, 10, "box", "IsQuestItem=None\n" + portraitKeys);
        return static_cast<CPortraitHallPuzzle&>(start("PortraitHallPuzzle", sections));
    }
    CPortraitHallPuzzle& hall() { return static_cast<CPortraitHallPuzzle&>(*room); }
    // Further keys of the young lady's portrait.
    std::string portraitKeys;
    std::vector<std::string> shownPortraits()
    {
        std::vector<std::string> shown;
        for (const char* n : {"#N_PORT1", "#N_PORT2", "#N_PORT3"})
            if (visible(n))
                shown.push_back(n);
        return shown;
    }
};

TEST_F(HallTest, EachFlowerInTheRectangleFadesItsTwinInAndCountsDownToZero)
{
    startHall();
    playMainPath("flower_set");
}

// The room's Reset brings back the items as the room has them (the first portrait shown); the
// portrait step then hides it and shows the second or the third, as the tick count's seed draws.
TEST_F(HallTest, EveryResetHidesThePortraitShownAndShowsAHiddenOneDrawnFromTheTickClock)
{
    startHall();
    // Starting the room has already reset it once, so the first portrait has given way to one of
    // the other two.
    ASSERT_EQ(shownPortraits().size(), 1u);
    EXPECT_NE(shownPortraits(), std::vector<std::string>{"#N_PORT1"});
    u32 ticks = 1000;
    // Each reading gives the next number, which lets the test know the coming seed and also see
    // how often the clock was read.
    hall().SetTickClock([&] { return ++ticks; });
    std::vector<std::string> drawn;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // Foretells the draw by seeding the same generator with the tick the room is about to
        // read. Two portraits are hidden, so an even number picks the first of them, #N_PORT2, and
        // an odd one #N_PORT3.
        random_seed(ticks + 1);
        const std::string expected = random_int() % 2 == 0 ? "#N_PORT2" : "#N_PORT3";
        room->Reset();
        // One reading for each Reset: 1001 after round 0, 1008 after round 7. A second reading
        // would put the seed foretold for the next round out of step.
        EXPECT_EQ(ticks, 1001u + static_cast<u32>(round));
        EXPECT_EQ(shownPortraits(), std::vector<std::string>{expected});
        drawn.push_back(expected);
    }
    // Both hidden portraits come up over the rounds.
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), "#N_PORT2"), 0);
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), "#N_PORT3"), 0);
    EXPECT_FALSE(itemOf("#H_PORTRAIT_OF_A_YOUNG_LADY")->GetMagicStars());
}

// The two portraits that start with stars and a hover highlight (their items' keys, which every
// item reset brings back) lose both at every Reset of the room; another item keeps them.
TEST_F(HallTest, EveryResetSwitchesOffTheTwoPortraitsStarsAndHoverHighlight)
{
    // In an item's record: byte 5 its highlight on hover, byte 15 its stars.
    const auto effects = [this](const char* itemName) {
        // Both flags are read from the saved bytes; at() throws if the record is too short for
        // them, so a changed layout does not go by as a flag of 0.
        const std::vector<u8> record = savedRecord(*itemOf(itemName));
        return std::pair<int, int>{record.at(5), record.at(15)};
    };
    const std::string keys = "MagicStars=1\nHighlightOnMouseHover=1\n";
    portraitKeys = keys;
    item("#H_GIRL_PORTRAIT", 250, 10, "box", "IsQuestItem=None\n" + keys);
    item("#H_VICAR_PORTRAIT", 300, 10, "box", "IsQuestItem=None\n" + keys);
    startHall();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The vicar has the same keys and keeps both effects, which shows that the keys work and
        // that the room, not the item, switches them off on the other two.
        EXPECT_EQ(effects("#H_VICAR_PORTRAIT"), (std::pair<int, int>{1, 1}));
        EXPECT_EQ(effects("#H_PORTRAIT_OF_A_YOUNG_LADY"), (std::pair<int, int>{0, 0}));
        EXPECT_EQ(effects("#H_GIRL_PORTRAIT"), (std::pair<int, int>{0, 0}));
        // Switched on again by hand, so the next round shows that a later Reset clears them as the
        // first one did.
        itemOf("#H_GIRL_PORTRAIT")->StartMagicStars(true);
        itemOf("#H_GIRL_PORTRAIT")->SetHighlightOnHover(true);
        room->Reset();
    }
}

TEST_F(HallTest, WithOnePortraitShownItIsHiddenAndNoneShown)
{
    std::string sections = kSection;
    sections.replace(sections.find("PCount=3"), 8, "PCount=1");
    startHall(sections);
    // Portraits 2 and 3 exist but lie beyond PCount, so once the first is hidden there is none to
    // draw from.
    EXPECT_TRUE(shownPortraits().empty());
}

TEST_F(HallTest, SolveRunsTheScriptsDownToOneThenPlacesEveryPairAndRestartsTheCounter)
{
    startHall();
    room->Solve();
    EXPECT_EQ(counted(), (std::vector<std::string>{"#N_FLOWER_COUNT_2", "#N_FLOWER_COUNT_1"}));
    // Unlike the simple room, which stays at 0, the hall puts the counter back to Count after
    // Solve.
    EXPECT_EQ(hall().Counter(), 2);
    for (const char* n : {"1", "2"}) {
        EXPECT_FALSE(visible(std::string("FLOWER") + n));
        EXPECT_TRUE(visible(std::string("FLOWER") + n + n));
    }
}

// A record's counter below 0 would have kept Solve counting for ever.
TEST_F(HallTest, ARecordCounterBelowZeroLeavesSolveNothingToCount)
{
    startHall();
    const std::vector<u8> bytes = saved();
    // The record's counter is held to 0 .. Count, here 2: -5 gives Solve nothing to run, and
    // 1000000000 gives it two scripts.
    for (const i32 forged : {-5, 1000000000}) {
        SCOPED_TRACE(forged);
        std::unique_ptr<CRoomBase> fresh = freshReset();
        ASSERT_TRUE(loadRecord(*fresh, forgedCounter(bytes, forged)));
        EXPECT_EQ(static_cast<CPortraitHallPuzzle&>(*fresh).Counter(), forged > 0 ? 2 : 0);
        personage().calls.clear();
        fresh->Solve();
        EXPECT_EQ(counted().size(), forged > 0 ? 2u : 0u);
    }
}

TEST_F(HallTest, WithoutItsSectionTheCounterIsOneAndTheRectangleEmpty)
{
    logged();
    startHall("[Other]\n");
    room->Reset();
    // The simple room without its section starts at 0, the hall at 1, so Solve below still runs
    // one script although there are no pairs.
    EXPECT_EQ(hall().Counter(), 1);
    EXPECT_TRUE(hall().Prefix().empty());
    EXPECT_EQ(hall().ClickRect().width, 0);
    EXPECT_TRUE(hall().Pairs().empty());
    // The whole list is compared, so over two resets the room may say this once and nothing else.
    EXPECT_EQ(ownLines(), Lines{"PortraitHallPuzzle: Section FlowersOptions not find !"});
    room->Solve();
    EXPECT_EQ(counted(), std::vector<std::string>{"#N_FLOWER_COUNT_1"});
}

TEST_F(HallTest, SavedMidFadeLoadsAndSavesTheSameBytes)
{
    startHall();
    carry("FLOWER2");
    drop(110, 110);
    frame(0, 0);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    // FLOWER2 went in first, yet the counter is 1 because it counts the objects left and not their
    // numbers.
    EXPECT_EQ(static_cast<CPortraitHallPuzzle&>(*fresh).Counter(), 1);
    EXPECT_EQ(static_cast<CPortraitHallPuzzle&>(*fresh).Fader().Entries().size(), 1u);
    expectRoundTrip("portrait_hall_fade");
}

// The hint: ROSE and LILY to find; [HintIF] replaces ROSE and TULIP by HINT_TARGET while the
// detector is visible.
struct HintCase{
    std::string name;
    std::string roomExt;
    bool detectorShown;
    std::vector<std::string> toFind;
    Lines lines;
};

class HallHintTest : public HallTest, public testing::WithParamInterface<HintCase> { };

// In the first row ROSE gives way to HINT_TARGET in its place and LILY stays; TULIP is not in the
// task list, and the result ends with a second HINT_TARGET. In the others a hidden or unknown
// detector, a missing section or a missing target leaves the list as it was, and only the missing
// target has a line to check.
INSTANTIATE_TEST_SUITE_P(Hints, HallHintTest,
    testing::Values(HintCase{"replaced and appended",
                        "[HintIF]\ndetector=Hall:DETECTOR\nreplace_to=HINT_"
                        "TARGET\nreplace_from=ROSE, TULIP\n",
                        true, {"HINT_TARGET", "LILY", "HINT_TARGET"}, {}},
        HintCase{"detector hidden",
            "[HintIF]\ndetector=Hall:DETECTOR\nreplace_to=HINT_"
            "TARGET\nreplace_from=ROSE, TULIP\n",
            false, {"ROSE", "LILY"}, {}},
        HintCase{"no section", "[Other]\n", true, {"ROSE", "LILY"}, {}},
        HintCase{"no target",
            "[HintIF]\ndetector=Hall:DETECTOR\nreplace_to=GONE\nreplace_"
            "from=ROSE\n",
            true, {"ROSE", "LILY"}, {"PortraitHallPuzzle: Room 'Hall' has no item 'GONE'"}},
        HintCase{"no detector",
            "[HintIF]\ndetector=Hall:NOBODY\nreplace_to=HINT_"
            "TARGET\nreplace_from=ROSE\n",
            true, {"ROSE", "LILY"}, {}}),
    [](const testing::TestParamInfo<HintCase>& param) { return caseName(param.param.name); });

TEST_P(HallHintTest, TheHintsPointAtTheReplacementWhileTheDetectorIsVisible)
{
    const HintCase& c = GetParam();
    // The file, the items and the task list are all in place before the room starts.
    write("GameData/_Investigations/Case/Hall/room_ext.ini", c.roomExt);
    for (const char* n : {"ROSE", "LILY", "HINT_TARGET"})
        item(n, 300, 250, "small", "IsQuestItem=None\n");
    item("DETECTOR", 350, 250, "small", std::string("IsQuestItem=None\n") + (c.detectorShown ? "" : "Visible=0\n"));
    personage().roomInfo.taskList = {CFindItemsGroup::OfItem("ROSE", 0), CFindItemsGroup::OfItem("LILY", 0)};
    logged();
    startHall();
    // Builds the list directly, without waiting for the player to ask for a hint.
    hall().BuildItemsToFind();
    EXPECT_EQ(hall().ItemsToFind(), c.toFind);
    const Lines lines = ownLines();
    for (const std::string& line : c.lines)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
}

class HallBadDataTest : public HallTest, public testing::WithParamInterface<BadCase> { };

// PCount is held to 999 just as Count is, and a faulty Count must not keep the portrait step from
// its work.
INSTANTIATE_TEST_SUITE_P(Data, HallBadDataTest,
    testing::Values(
        BadCase{"no twin",
            "[FlowersOptions]\nCount=3\nPrefix=FLOWER\nClickRect=100 100 "
            "120 60\nPCount=3\n",
            2, 3,
            {"PortraitHallPuzzle: Room 'Hall' has no item 'FLOWER3'", "PortraitHallPuzzle: Room 'Hall' has no item 'FLOWER33'"}},
        BadCase{"portraits in the billions",
            "[FlowersOptions]\nCount=2\nPrefix=FLOWER\nClickRect=100 100 "
            "120 60\nPCount=2000000000\n",
            2, 2, {"PortraitHallPuzzle: Room 'Hall' has PCount 2000000000: held to 999"}},
        BadCase{"count below zero",
            "[FlowersOptions]\nCount=-1\nPrefix=FLOWER\nClickRect=100 100 "
            "120 60\nPCount=3\n",
            0, 0, {"PortraitHallPuzzle: Room 'Hall' has Count -1: held to 0"}}),
    [](const testing::TestParamInfo<BadCase>& param) { return caseName(param.param.name); });

TEST_P(HallBadDataTest, IsNamedOnceAndTheRestPlays)
{
    const BadCase& c = GetParam();
    logged();
    startHall(c.sections);
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(numbered().Pairs().size(), c.pairs);
    EXPECT_EQ(numbered().Counter(), c.counter);
    const Lines lines = ownLines();
    for (const std::string& line : c.lines)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    // All rows have at least the three portraits within PCount, so after every reset exactly one
    // is shown.
    EXPECT_EQ(shownPortraits().size(), 1u);
    // Nothing is checked after this: the row passes if Solve comes to an end with the faulty
    // table.
    room->Solve();
}

TEST_F(HallTest, WithoutItsSoundAFlowerStillGoesIn)
{
    logged();
    startHall(kSection, false);
    carry("FLOWER1");
    drop(110, 110);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_EQ(hall().Counter(), 1);
    // Over the start and the drop the missing sound is named once, and the flower is counted all
    // the same.
    EXPECT_EQ(ownLines(), Lines{"PortraitHallPuzzle: Room 'Hall' has no sound 'flower_set'"});
}

} // namespace
} // namespace game_testing
