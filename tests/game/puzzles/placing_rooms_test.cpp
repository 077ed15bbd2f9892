// The placing rooms played through the puzzle-room driver: each room's objects carried on the
// cursor and dropped on their places or beside them, each room's own quirk, tables with missing
// lines, names and items, and each record saved, loaded into a fresh room and saved again, and
// refused when cut short.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/placing_rooms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game_testing {
namespace {

// Every placing room's data folder: a 400 x 300 background, pictures of 40 x 40 ("box") and 20 x 20
// ("small"), and the sounds given.
class PlacingTest : public PuzzleDriver {
protected:
    // The name serves as the room's data folder, as the name in its log lines and as the key its
    // sounds are looked up by. Each fixture below passes its own name and adds its items later,
    // because items refer to these pictures by name.
    explicit PlacingTest(const std::string& roomName)
        : PuzzleDriver(roomName)
    {
        picture("background", 400, 300);
        // The size sets the edges used throughout: a box placed at (100, 100) covers 100 to 139
        // both ways, so 139 is its last column or row and 140 lies outside.
        picture("box", 40, 40, 0xFF806040);
        picture("small", 20, 20, 0xFF20C020);
    }

    // Makes each sound and remembers its name, so that hush() can later stop exactly these. The
    // fixtures call it before start(), so the room finds the sounds when it starts.
    void sounds(const std::vector<std::string>& names)
    {
        for (const std::string& soundName : names)
            sound(soundName);
        m_soundNames.insert(m_soundNames.end(), names.begin(), names.end());
    }
    // The room's own sound of the name is playing.
    bool playing(const std::string& soundName)
    {
        // A sound that was never made gives null and reads as not playing, so a false result alone
        // does not prove the sound exists. Tests of silence pair it with a test that hears the
        // same sound.
        aSound* s = hub.GetSoundManager()->GetSound(soundName, name);
        return s && s->isPlaying();
    }
    // Every sound of the room stopped.
    void hush()
    {
        // Called just before a drop, so that a sound heard afterwards was started by that drop and
        // is not left from an earlier step.
        for (const std::string& soundName : m_soundNames)
            if (aSound* s = hub.GetSoundManager()->GetSound(soundName, name))
                s->stop();
    }
    // An object the player can take onto the cursor.
    void object(const std::string& itemName, int x, int y) { item(itemName, x, y, "small", "IsQuestItem=Cursor\n"); }
    // A scene item, shown or hidden.
    void place(const std::string& itemName, int x, int y, bool shown)
    {
        // A shown item gets no Visible line at all and relies on items being visible unless told
        // otherwise; only a hidden one is written with Visible=0.
        item(itemName, x, y, "box", std::string("IsQuestItem=None\n") + (shown ? "" : "Visible=0\n"));
    }
    // A left press at (x, y) with nothing else in the frame.
    void drop(int x, int y) { frame(x, y, kPressed); }
    CSpyItem* cursor() { return room->GetItemOnCursor(); }
    // The lines logged with the class's prefix.
    Lines ownLines(const std::string& prefix)
    {
        Lines lines;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test. A line that merely mentions the class further on is not counted.
        for (const std::string& line : logged())
            if (line.rfind(prefix + ": ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // The record saved, loaded into a fresh reset room and saved again gives the same bytes; any
    // cut of it is refused by that room.
    void expectRoundTrip(const std::string& seed)
    {
        // Saves whatever state the test has reached, so a caller first plays the room into the
        // state worth keeping, such as a preview shown or a fade half done.
        const std::vector<u8> bytes = saved();
        keepForFuzzing(seed, bytes);
        std::unique_ptr<CRoomBase> fresh = freshReset();
        // A failed ASSERT here leaves only this helper, not the calling test, which is why the
        // tests make it their last step.
        ASSERT_TRUE(loadRecord(*fresh, bytes));
        EXPECT_EQ(savedRecord(*fresh), bytes);
        // The cuts go to another fresh room, not the one just loaded, so a refusal cannot depend
        // on what the full record left behind.
        expectEveryCutRefused(*freshReset(), bytes);
    }

private:
    // Grows with each call of sounds() and is read only by hush().
    std::vector<std::string> m_soundNames;
};

// The six keys each make their room, none offering the Solve button.
class PlacingFactoryTest : public SceneTest {};

TEST_F(PlacingFactoryTest, EachKeyMakesItsRoomWithoutTheSolveButton)
{
    // Must run before CreateRoom, which finds a room's maker by its key.
    RegisterPuzzleRooms();
    CGameIni settings;
    const CRoomServices roomServices{services, settings};
    for (const char* key : {"AtticRoomPuzzle", "CommunityBoardPuzzle", "PoliceStationPuzzle", "PostOfficePuzzle",
             "TeaRoomPuzzle", "VicarsGaragePuzzle"}) {
        // Adds the key to a failure message, since all six rooms share the same expectations.
        SCOPED_TRACE(key);
        std::unique_ptr<CRoomBase> made = CRoomsManager::CreateRoom(key, roomServices);
        // ASSERT rather than EXPECT, because the next lines dereference the room.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetClassName(), key);
        EXPECT_FALSE(made->GetProperties()->m_solveEnabled);
    }
}

// ----- the attic -----------------------------------------------------------------------------

// Two blocks under two places at (100, 100) and (250, 100), 40 x 40, each with its preview.
class AtticTest : public PlacingTest {
protected:
    AtticTest()
        : PlacingTest("Attic")
    {
    }
    // The two default lines separate their values differently, the first with a comma and the
    // second with a space; both must be read as place and preview. The section header is added
    // below, so the table passed in holds only its lines.
    CAtticRoomPuzzle& startAttic(
        const std::string& table = "BLOCK1 = PLACE1, PREVIEW1\nBLOCK2 = PLACE2 PREVIEW2\n", bool withSounds = true)
    {
        if (withSounds)
            sounds({"block_set"});
        object("BLOCK1", 20, 250);
        object("BLOCK2", 60, 250);
        // No table line names the book, so it stands for any object that can be carried but is not
        // a block.
        object("BOOK", 100, 250);
        place("PLACE1", 100, 100, false);
        place("PREVIEW1", 100, 100, false);
        place("PLACE2", 250, 100, false);
        place("PREVIEW2", 250, 100, false);
        // The cast is unchecked and holds only because this key makes a CAtticRoomPuzzle, which
        // the factory test above confirms by class name.
        return static_cast<CAtticRoomPuzzle&>(start("AtticRoomPuzzle", "[CubicAssociations]\n" + table));
    }
    // Valid only once startAttic() or start() has made the room.
    CAtticRoomPuzzle& attic() { return static_cast<CAtticRoomPuzzle&>(*room); }
};

// Walks the mouse over the edges of the first zone, then drops inside it. The zone is as wide as
// the place, x 100 to 139, but taller than it, so the checks at y 49 and 50 and at x 139 and 140
// each sit one pixel apart.
TEST_F(AtticTest, ABlockOverItsZoneShowsThePreviewAndDroppedThereIsPlaced)
{
    startAttic();
    ASSERT_EQ(attic().Entries().size(), 2u);
    carry("BLOCK1");
    // The zone reaches 50 pixels above the place: y 50 is in, 49 out.
    frame(100, 49);
    EXPECT_FALSE(visible("PREVIEW1"));
    // The top right corner of the zone: the last column of the place and 50 rows above its top.
    frame(139, 50);
    EXPECT_TRUE(visible("PREVIEW1"));
    EXPECT_EQ(itemOf("PREVIEW1")->GetColor(), CAtticRoomPuzzle::kPreviewColour);
    // Entries are numbered from 0 in table order, so this is the BLOCK1 line.
    EXPECT_EQ(attic().CurrentEntry(), 0);
    // Out of the zone (x 140 is past its right edge): the preview goes.
    frame(140, 100);
    EXPECT_FALSE(visible("PREVIEW1"));
    EXPECT_EQ(attic().Preview(), nullptr);
    // The zone reaches below the place too: the place ends at y 139, and 50 rows lower, at 189,
    // the block is still accepted.
    frame(120, 189);
    // Checked before the press, so that the sound heard after it belongs to the drop and not to
    // hovering.
    EXPECT_FALSE(playing("block_set"));
    drop(120, 189);
    EXPECT_TRUE(playing("block_set"));
    EXPECT_TRUE(visible("PLACE1"));
    EXPECT_FALSE(visible("PREVIEW1"));
    EXPECT_FALSE(visible("BLOCK1"));
    EXPECT_EQ(cursor(), nullptr);
}

// Both ways of missing end alike: the cursor is emptied and the block is visible again at its own
// place, moved by the room's offset.
TEST_F(AtticTest, AWrongBlockOnAnotherZoneAndABlockOutsideEveryZoneGoBack)
{
    startAttic();
    // A non-zero offset shows that the way back adds it: BLOCK2 was made at (60, 250), so it must
    // return to (60 + 5, 250 + 7) = (65, 257).
    room->SetOffset({5, 7}, nullptr);
    carry("BLOCK2");
    frame(120, 120);
    // The preview belongs to the zone under the mouse, not to the block carried: BLOCK2 shows
    // PREVIEW1 here although it cannot be placed there.
    EXPECT_TRUE(visible("PREVIEW1"));
    hush();
    drop(120, 120);
    EXPECT_FALSE(playing("block_set"));
    EXPECT_FALSE(visible("PREVIEW1"));
    EXPECT_FALSE(visible("PLACE1"));
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("BLOCK2"));
    EXPECT_EQ(itemOf("BLOCK2")->GetPosition().x, 65);
    EXPECT_EQ(itemOf("BLOCK2")->GetPosition().y, 257);

    carry("BLOCK1");
    // Below and to the right of both zones, whose last column is 289 and whose reach ends far
    // above y 280.
    drop(300, 280);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("BLOCK1"));
    EXPECT_FALSE(visible("PLACE1"));
}

// A table of one block works, and an object that is no block is the contract's alone.
TEST_F(AtticTest, ATableOfOneBlockPlacesItAndOtherObjectsAreLeftToTheRoom)
{
    startAttic("BLOCK1 = PLACE1, PREVIEW1\n");
    carry("BOOK");
    drop(120, 120);
    // The book stays on the cursor, unlike a wrong block, which would be sent back, and it raises
    // no preview even inside a zone.
    EXPECT_EQ(cursor(), itemOf("BOOK"));
    EXPECT_FALSE(visible("PREVIEW1"));
    // Empties the cursor by hand, because the room did not take the book and the next carry needs
    // a free cursor.
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    carry("BLOCK1");
    frame(120, 120);
    drop(120, 120);
    EXPECT_TRUE(visible("PLACE1"));
}

// Saves while a block hovers over the second zone, so the record carries a preview in use. The
// fresh room must come back with the same entry, index 1 for the second table line.
TEST_F(AtticTest, ThePreviewShownIsSavedAndTheFreshRoomTakesItsEntry)
{
    startAttic();
    carry("BLOCK2");
    frame(260, 120);
    ASSERT_EQ(attic().Preview(), itemOf("PREVIEW2"));
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(static_cast<CAtticRoomPuzzle&>(*fresh).CurrentEntry(), 1);
    // The played room still shows its preview, so the helper saves the same state once more for
    // the byte comparison and the cuts.
    expectRoundTrip("attic_preview");
}

// One damaged setup and its outcome: the table text with its own section header, whether block_set
// exists, how many entries survive and the exact log lines in order. The first field only labels
// the case for the reader, since the test names use the index.
struct AtticBadCase {
    const char* what;
    std::string table;
    bool sounds;
    std::size_t entries;
    Lines lines;
};

class AtticBadDataTest : public AtticTest, public testing::WithParamInterface<AtticBadCase> {};

// Each broken line costs only itself: BLOCK2 survives a bad BLOCK1. A lacking sound is logged but
// costs no entry. The tests are named by position, so a case inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Data, AtticBadDataTest,
    testing::Values(AtticBadCase{"no section", "", true, 0, {"AtticRoomPuzzle: Section CubicAssociations not find !"}},
        AtticBadCase{"one value", "[CubicAssociations]\nBLOCK1 = PLACE1\nBLOCK2 = PLACE2, PREVIEW2\n", true, 1,
            {"AtticRoomPuzzle: Room 'Attic' has no placed and preview item for "
             "'BLOCK1'"}},
        AtticBadCase{"no such item",
            "[CubicAssociations]\nBLOCK1 = PLACE9, PREVIEW1\nBLOCK2 = "
            "PLACE2, PREVIEW2\n",
            true, 1, {"AtticRoomPuzzle: Room 'Attic' has no item 'PLACE9'"}},
        AtticBadCase{"no sound", "[CubicAssociations]\nBLOCK1 = PLACE1, PREVIEW1\n", false, 1,
            {"AtticRoomPuzzle: Room 'Attic' has no sound 'block_set'"}}),
    [](const testing::TestParamInfo<AtticBadCase>& param) { return std::to_string(param.index); });

// Named once over two resets; what is left of the table still plays.
TEST_P(AtticBadDataTest, IsNamedOnceAndTheRestPlays)
{
    const AtticBadCase& c = GetParam();
    // The result is dropped on purpose: lines logged before this room starts must not be counted
    // among its complaints.
    logged();
    if (c.sounds)
        sounds({"block_set"});
    // The items are made here and not through startAttic(), which always writes the section header
    // and so could not give a table without one.
    object("BLOCK1", 20, 250);
    object("BLOCK2", 60, 250);
    place("PLACE1", 100, 100, false);
    place("PREVIEW1", 100, 100, false);
    place("PLACE2", 250, 100, false);
    place("PREVIEW2", 250, 100, false);
    start("AtticRoomPuzzle", c.table);
    // Sets the room up a second time. A complaint repeated by the second pass would appear twice
    // and break the exact comparison below.
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(attic().Entries().size(), c.entries);
    Lines lines = ownLines("AtticRoomPuzzle");
    EXPECT_EQ(lines, c.lines);
    // Plays whatever entries were kept; with none, the loop does nothing and only the count and
    // the log are checked.
    for (const auto& entry : attic().Entries()) {
        carry(entry.block->GetName());
        // Five pixels in from the place's corner is inside both the place and its zone, whichever
        // entry this is.
        const aVector2 at = entry.placed->GetPosition();
        frame(static_cast<int>(at.x) + 5, static_cast<int>(at.y) + 5);
        drop(static_cast<int>(at.x) + 5, static_cast<int>(at.y) + 5);
        EXPECT_TRUE(entry.placed->IsVisible());
    }
}

// ----- the post office -----------------------------------------------------------------------

// A letter name of 60 characters whose first 47 name the room's letter.
const std::string kLongLetter = std::string(47, 'L');
// The tail adds 12 characters, so the word is 59 long and must lose exactly its tail to name the
// letter. It is built from kLongLetter and so must be defined after it.
const std::string kLongWord = kLongLetter + "_THIRTEEN_ON";

// Two bins at (100, 100) and (250, 100) with their results; letters below.
class PostOfficeTest : public PlacingTest {
protected:
    PostOfficeTest()
        : PlacingTest("Post")
    {
    }
    // Kept apart from startPost() so that a test can make the same items without the sound.
    void stock(bool withSounds = true)
    {
        if (withSounds)
            sounds({"bin_letter_put"});
        object("LETTER1", 20, 250);
        object("LETTER2", 60, 250);
        // An item with the 47-character name itself, so that a longer word in the table finds a
        // letter only once it has been cut.
        object(kLongLetter, 100, 250);
        place("BIN1", 100, 100, true);
        place("BIN2", 250, 100, true);
        // The results lie just below the bins, from y 150 on, so a press at y 110 can only meet a
        // bin.
        place("RESULT1", 100, 150, false);
        place("RESULT2", 250, 150, false);
    }
    // The second default line uses a tab and several spaces on purpose: any run of blanks must
    // count as one gap between the letter and the result.
    CPostOfficePuzzle& startPost(
        const std::string& sections = "[FindLetters]\nBIN1 = LETTER1 RESULT1\nBIN2 =\tLETTER2   RESULT2\n")
    {
        stock();
        return static_cast<CPostOfficePuzzle&>(start("PostOfficePuzzle", sections));
    }
    CPostOfficePuzzle& post() { return static_cast<CPostOfficePuzzle&>(*room); }
};

TEST_F(PostOfficeTest, ALetterDroppedOnItsBinHidesTheBinAndShowsTheResultAndOnAnotherGoesBack)
{
    startPost();
    ASSERT_EQ(post().Entries().size(), 2u);
    carry("LETTER1");
    hush();
    // Inside BIN2, which is a bin but not the one listed for LETTER1.
    drop(260, 110);
    EXPECT_FALSE(playing("bin_letter_put"));
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("LETTER1"));
    EXPECT_TRUE(visible("BIN2"));
    carry("LETTER1");
    frame(110, 110);
    drop(110, 110);
    EXPECT_TRUE(playing("bin_letter_put"));
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_FALSE(visible("BIN1"));
    EXPECT_TRUE(visible("RESULT1"));
    EXPECT_FALSE(visible("LETTER1"));
    // Only the result of the matching bin appears; the other bin's result stays hidden.
    EXPECT_FALSE(visible("RESULT2"));
}

// Entries are keyed by bin, so the first line for BIN1 wins. LETTER2 is then listed nowhere, and
// dropping it on BIN1 neither places it nor sends it back.
TEST_F(PostOfficeTest, ALaterLineOfTheSameBinIsIgnoredAndItsLetterLeftToTheRoom)
{
    startPost("[FindLetters]\nBIN1 = LETTER1 RESULT1\nBIN1 = LETTER2 RESULT2\n");
    ASSERT_EQ(post().Entries().size(), 1u);
    EXPECT_EQ(post().Entries().at("BIN1").carried, itemOf("LETTER1"));
    carry("LETTER2");
    drop(110, 110);
    EXPECT_EQ(cursor(), itemOf("LETTER2"));
    EXPECT_TRUE(visible("BIN1"));
    EXPECT_FALSE(visible("RESULT2"));
}

// A word longer than 47 characters is cut there; its tail does not become the next word.
TEST_F(PostOfficeTest, AWordIsCutAtFortySevenCharacters)
{
    // The second argument is the most words to take. The long word fills the first place and
    // RESULT1 the second, which proves that the 12 characters cut off were skipped and not read as
    // a word.
    EXPECT_EQ(CPlacingRoom::ReadWords(kLongWord + " RESULT1", 2), (std::vector<std::string>{kLongLetter, "RESULT1"}));
    // Leading blanks are skipped, a tab next to a space is one gap, and C is left unread because
    // two words were already found.
    EXPECT_EQ(CPlacingRoom::ReadWords("  A\t B C", 2), (std::vector<std::string>{"A", "B"}));
    // Fewer words than asked for gives a shorter list, with no empty word added for the trailing
    // blank.
    EXPECT_EQ(CPlacingRoom::ReadWords(" A ", 2), std::vector<std::string>{"A"});
    startPost("[FindLetters]\nBIN1 = " + kLongWord + " RESULT1\n");
    ASSERT_EQ(post().Entries().size(), 1u);
    carry(kLongLetter);
    drop(110, 110);
    EXPECT_TRUE(visible("RESULT1"));
}

TEST_F(PostOfficeTest, TheCarriedLetterHangsBelowRightOfTheMouse)
{
    startPost();
    carry("LETTER2");
    frame(50, 60);
    room->DrawCursorItem();
    // The mouse is at (50, 60) and the letter is drawn 20 to the right and 10 down, at (70, 70).
    // Drawing moves the item itself, so its position can be read back.
    EXPECT_EQ(itemOf("LETTER2")->GetPosition().x, 70);
    EXPECT_EQ(itemOf("LETTER2")->GetPosition().y, 70);
}

TEST_F(PostOfficeTest, APlayedRoomSavesLoadsAndSavesTheSameBytes)
{
    startPost();
    carry("LETTER1");
    drop(110, 110);
    expectRoundTrip("post_office_letter");
}

// Shared by the bad-data tests of the post office, tea room, police station, garage and community
// board. The sections are the whole settings text, headers included, so a case can leave a section
// out.
struct TableCase {
    const char* what;
    std::string sections;
    std::size_t entries;
    Lines lines;
};

class PostOfficeBadDataTest : public PostOfficeTest, public testing::WithParamInterface<TableCase> {};

// Except without the section, the BIN2 line is always sound, so one entry must survive. Only the
// first thing lacking on a line is logged, whether that is the bin, the letter or the result.
INSTANTIATE_TEST_SUITE_P(Data, PostOfficeBadDataTest,
    testing::Values(TableCase{"no section", "", 0, {"PostOfficePuzzle: Items settings not find!"}},
        TableCase{"one word", "[FindLetters]\nBIN1 = LETTER1\nBIN2 = LETTER2 RESULT2\n", 1,
            {"PostOfficePuzzle: Room 'Post' has no letter and result item for 'BIN1'"}},
        TableCase{"empty value", "[FindLetters]\nBIN1 =\nBIN2 = LETTER2 RESULT2\n", 1,
            {"PostOfficePuzzle: Room 'Post' has no letter and result item for 'BIN1'"}},
        TableCase{"no bin", "[FindLetters]\nBIN9 = LETTER1 RESULT1\nBIN2 = LETTER2 RESULT2\n", 1,
            {"PostOfficePuzzle: Room 'Post' has no item 'BIN9'"}},
        TableCase{"no letter", "[FindLetters]\nBIN1 = LETTER9 RESULT1\nBIN2 = LETTER2 RESULT2\n", 1,
            {"PostOfficePuzzle: Room 'Post' has no item 'LETTER9'"}},
        TableCase{"no result", "[FindLetters]\nBIN1 = LETTER1 RESULT9\nBIN2 = LETTER2 RESULT2\n", 1,
            {"PostOfficePuzzle: Room 'Post' has no item 'RESULT9'"}}),
    [](const testing::TestParamInfo<TableCase>& param) { return std::to_string(param.index); });

// Named once over two resets; a letter of a line left out is the room's alone, the rest plays.
TEST_P(PostOfficeBadDataTest, IsNamedOnceAndTheRestPlays)
{
    const TableCase& c = GetParam();
    logged();
    startPost(c.sections);
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(post().Entries().size(), c.entries);
    EXPECT_EQ(ownLines("PostOfficePuzzle"), c.lines);
    // In every case LETTER1 ends up in no kept entry, so the room must not touch it: it stays on
    // the cursor and the bin stays shown.
    carry("LETTER1");
    drop(110, 110);
    EXPECT_EQ(cursor(), itemOf("LETTER1"));
    EXPECT_TRUE(visible("BIN1"));
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    // Without the section no line lists LETTER2 either, so there is nothing left to play.
    if (c.entries != 0) {
        carry("LETTER2");
        drop(260, 110);
        EXPECT_TRUE(visible("RESULT2"));
    }
}

TEST_F(PostOfficeTest, WithoutItsSoundTheLetterStillGoesIn)
{
    logged();
    // Stocked directly, because startPost() always makes the sound.
    stock(false);
    start("PostOfficePuzzle", "[FindLetters]\nBIN1 = LETTER1 RESULT1\n");
    EXPECT_EQ(ownLines("PostOfficePuzzle"), Lines{"PostOfficePuzzle: Room 'Post' has no sound 'bin_letter_put'"});
    carry("LETTER1");
    drop(110, 110);
    EXPECT_TRUE(visible("RESULT1"));
}

// ----- the tea room --------------------------------------------------------------------------

// A spoon for SPOT1 (which gives way to SPOT11), a kettle for CUP (there is no CUPP).
class TeaRoomTest : public PlacingTest {
protected:
    TeaRoomTest()
        : PlacingTest("Tea")
    {
    }
    CTeaRoomPuzzle& startTea(const std::string& sections = "[TeaOptions]\nSPOON = SPOT1\nKETTLE = CUP\n")
    {
        sounds({"letter_set", "object_click_bad"});
        object("SPOON", 20, 250);
        object("KETTLE", 60, 250);
        object("SUGAR", 100, 250);
        place("SPOT1", 100, 100, true);
        place("SPOT11", 100, 100, false);
        place("CUP", 250, 100, true);
        return static_cast<CTeaRoomPuzzle&>(start("TeaRoomPuzzle", sections));
    }
    CTeaRoomPuzzle& tea() { return static_cast<CTeaRoomPuzzle&>(*room); }
    // The calls recorded by the personage fake for this player, oldest first; they pile up until a
    // test clears them.
    std::vector<std::string>& calls() { return personages.byName["Orvek"].calls; }
};

TEST_F(TeaRoomTest, AnObjectOnItsTargetRevealsTheTargetWithItsLastLetterDoubled)
{
    startTea();
    // The last character is simply repeated, so SPOT1 gives SPOT1 + 1 = SPOT11. The function only
    // builds the name and does not ask whether such an item exists, as CUPP shows.
    EXPECT_EQ(CTeaRoomPuzzle::RevealedName("SPOT1"), "SPOT11");
    EXPECT_EQ(CTeaRoomPuzzle::RevealedName("CUP"), "CUPP");
    carry("SPOON");
    hush();
    drop(110, 110);
    EXPECT_TRUE(playing("letter_set"));
    // The two sounds exclude each other: a right drop plays letter_set alone, a wrong one
    // object_click_bad alone.
    EXPECT_FALSE(playing("object_click_bad"));
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_FALSE(visible("SPOT1"));
    EXPECT_TRUE(visible("SPOT11"));
    // CUP has no CUPP: only the cup goes.
    carry("KETTLE");
    drop(260, 110);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_FALSE(visible("CUP"));
    // The kettle is used up even though nothing appears in the cup's place.
    EXPECT_FALSE(visible("KETTLE"));
}

// Unlike the attic and the post office, this room also sends back objects its table does not list:
// the sugar leaves the cursor although no line names it.
TEST_F(TeaRoomTest, AWrongDropAndAnUnlistedObjectGoBack)
{
    startTea();
    carry("SPOON");
    hush();
    drop(260, 110);
    EXPECT_TRUE(playing("object_click_bad"));
    EXPECT_FALSE(playing("letter_set"));
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("SPOON"));
    EXPECT_TRUE(visible("CUP"));
    // Dropped on nothing: nothing is no target.
    carry("SUGAR");
    drop(300, 280);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("SUGAR"));
}

// With no button down the room does nothing at all, not even ask the personage about the item under
// the mouse; with a button held the contract's handling runs.
TEST_F(TeaRoomTest, WithNoButtonDownNothingRuns)
{
    startTea();
    carry("SPOON");
    // Starting the room and picking up the spoon may already have recorded calls, so the list is
    // emptied to show only what the next frame does.
    calls().clear();
    frame(110, 110);
    EXPECT_TRUE(calls().empty());
    frame(110, 110, kHeld);
    EXPECT_EQ(calls(), std::vector<std::string>{"SetFocusedItem SPOT1"});
    // A held button is not a fresh press, so the spoon is not dropped although it is over its own
    // target.
    EXPECT_EQ(cursor(), itemOf("SPOON"));
}

TEST_F(TeaRoomTest, APlayedRoomSavesLoadsAndSavesTheSameBytes)
{
    startTea();
    carry("SPOON");
    drop(110, 110);
    expectRoundTrip("tea_room_spot");
}

class TeaRoomBadDataTest : public TeaRoomTest, public testing::WithParamInterface<TableCase> {};

// The KETTLE line stays sound except where the whole section is absent. A line fails alike when
// its object or its target cannot be found, and the log gives the name that was looked up.
INSTANTIATE_TEST_SUITE_P(Data, TeaRoomBadDataTest,
    testing::Values(TableCase{"no section", "", 0, {"TeaRoomPuzzle: Section TeaOptions not find !"}},
        TableCase{
            "no target", "[TeaOptions]\nSPOON = SPOT9\nKETTLE = CUP\n", 1, {"TeaRoomPuzzle: Room 'Tea' has no item 'SPOT9'"}},
        TableCase{"no object", "[TeaOptions]\nFORK = SPOT1\nKETTLE = CUP\n", 1, {"TeaRoomPuzzle: Room 'Tea' has no item 'FORK'"}},
        TableCase{"empty target", "[TeaOptions]\nSPOON =\nKETTLE = CUP\n", 1, {"TeaRoomPuzzle: Room 'Tea' has no item ''"}}),
    [](const testing::TestParamInfo<TableCase>& param) { return std::to_string(param.index); });

TEST_P(TeaRoomBadDataTest, IsNamedOnceAndTheRestPlays)
{
    const TableCase& c = GetParam();
    logged();
    startTea(c.sections);
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(tea().Entries().size(), c.entries);
    EXPECT_EQ(ownLines("TeaRoomPuzzle"), c.lines);
    carry("SPOON");
    // The spoon has no kept line in any case, and this room returns such objects. So it must be
    // visible again, and not still on the cursor as in the post office.
    drop(110, 110);
    EXPECT_TRUE(visible("SPOT1"));
    EXPECT_TRUE(visible("SPOON"));
    if (c.entries != 0) {
        carry("KETTLE");
        drop(260, 110);
        EXPECT_FALSE(visible("CUP"));
    }
}

// ----- the police station --------------------------------------------------------------------

// Two sticks for two targets at (100, 100) and (250, 100), whose shown sticks fade in over them; a
// badge nobody lists.
class PoliceTest : public PlacingTest {
protected:
    PoliceTest()
        : PlacingTest("Police")
    {
    }
    // The shown item comes first and the target second, the opposite of where the player's
    // attention goes. The two lines also cover both separators, comma and space.
    CPoliceStationPuzzle& startPolice(
        const std::string& sections = "[StickOptions]\nSTICK1 = SHOWN1, TARGET1\nSTICK2 = SHOWN2 TARGET2\n")
    {
        sounds({"stick_set"});
        object("STICK1", 20, 250);
        object("STICK2", 60, 250);
        object("BADGE", 100, 250);
        place("TARGET1", 100, 100, true);
        place("TARGET2", 250, 100, true);
        // The shown items sit at y 30 to 69, clear of the targets that start at y 100, so a press
        // at (110, 110) meets TARGET1 alone.
        place("SHOWN1", 100, 30, false);
        place("SHOWN2", 250, 30, false);
        return static_cast<CPoliceStationPuzzle&>(start("PoliceStationPuzzle", sections));
    }
    CPoliceStationPuzzle& police() { return static_cast<CPoliceStationPuzzle&>(*room); }
    std::vector<std::string>& calls() { return personages.byName["Orvek"].calls; }
};

TEST_F(PoliceTest, AStickOnItsTargetFadesItsShownItemInAndOnAnotherGoesBack)
{
    startPolice();
    ASSERT_EQ(police().Entries().size(), 2u);
    carry("STICK1");
    drop(260, 110);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("STICK1"));
    // A wrong target must not start a fade.
    EXPECT_TRUE(police().Fader().Entries().empty());
    carry("STICK1");
    hush();
    drop(110, 110);
    EXPECT_TRUE(playing("stick_set"));
    EXPECT_EQ(cursor(), nullptr);
    // The fade is registered by the drop itself, before any further frame has run.
    ASSERT_EQ(police().Fader().Entries().size(), 1u);
    EXPECT_EQ(police().Fader().Entries()[0].item, itemOf("SHOWN1"));
    // Enough frames for the fade to end: the item is then at full white and the fader has let go
    // of its entry.
    frames(20);
    EXPECT_TRUE(visible("SHOWN1"));
    EXPECT_EQ(itemOf("SHOWN1")->GetColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(police().Fader().Entries().empty());
}

// Without a drop the contract handles the badge; a drop with it does nothing at all.
TEST_F(PoliceTest, ADropWithAnUnlistedObjectDoesNothingAtAll)
{
    startPolice();
    carry("BADGE");
    calls().clear();
    frame(110, 110);
    // Shows that the room's ordinary handling does run for the badge without a press, so the empty
    // list after the drop below means the drop was swallowed.
    EXPECT_EQ(calls(), std::vector<std::string>{"SetFocusedItem TARGET1"});
    calls().clear();
    logged();
    drop(110, 110);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(cursor(), itemOf("BADGE"));
    // Hidden because it is still being carried; a badge sent back would be visible again.
    EXPECT_FALSE(visible("BADGE"));
}

TEST_F(PoliceTest, SolveHidesEveryStickAndShowsEveryShownItemAtOnce)
{
    startPolice();
    // Nothing is dropped and no frame runs after this, so the shown items cannot be waiting for a
    // fade.
    room->Solve();
    for (const char* name : {"STICK1", "STICK2"})
        EXPECT_FALSE(visible(name)) << name;
    for (const char* name : {"SHOWN1", "SHOWN2"})
        EXPECT_TRUE(visible(name)) << name;
}

TEST_F(PoliceTest, SavedMidFadeTheTableAndFaderLoadAndSaveTheSameBytes)
{
    startPolice();
    carry("STICK2");
    drop(260, 110);
    // Moves the fade on by one frame, so the record holds a fade under way and not one just begun.
    // The mouse is at the corner, away from both targets.
    frame(0, 0);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    const auto& loaded = static_cast<CPoliceStationPuzzle&>(*fresh);
    EXPECT_EQ(loaded.Entries().size(), 2u);
    ASSERT_EQ(loaded.Fader().Entries().size(), 1u);
    // The item is compared with the fresh room's own SHOWN2: loading must find items again in the
    // room being loaded, never point into the room that was saved.
    EXPECT_EQ(loaded.Fader().Entries()[0].item, fresh->GetItem("SHOWN2"));
    expectRoundTrip("police_station_fade");
}

// A saved triple naming an item the room does not have is left out; the rest loads.
TEST_F(PoliceTest, ASavedTripleThatNoLongerResolvesIsLeftOut)
{
    // Changes one letter of a saved name to one the room does not know. The name keeps its length,
    // so the rest of the record still reads in step, and only the triple that uses it should be
    // lost.
    startPolice();
    std::vector<u8> bytes = saved();
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 6 characters, the zero and 6 more make 13.
    const std::string stick("STICK2\0Police", 13);
    // Looks for the last occurrence, since the stick's name may also stand earlier in the record.
    // Offset 5 from there is the digit, so STICK2 becomes STICK9.
    const auto at = std::find_end(bytes.begin(), bytes.end(), stick.begin(), stick.end());
    ASSERT_NE(at, bytes.end());
    *(at + 5) = '9';
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    const auto& loaded = static_cast<CPoliceStationPuzzle&>(*fresh);
    ASSERT_EQ(loaded.Entries().size(), 1u);
    EXPECT_EQ(loaded.Entries()[0].stick, fresh->GetItem("STICK1"));
}

class PoliceBadDataTest : public PoliceTest, public testing::WithParamInterface<TableCase> {};

// Exactly two values are required: one value and three values are refused with the same message. A
// line with two values then fails on the first item that cannot be found.
INSTANTIATE_TEST_SUITE_P(Data, PoliceBadDataTest,
    testing::Values(TableCase{"no section", "", 0, {"PoliceStationPuzzle: Section StickOptions not find !"}},
        TableCase{"one value", "[StickOptions]\nSTICK1 = SHOWN1\nSTICK2 = SHOWN2, TARGET2\n", 1,
            {"PoliceStationPuzzle: Room 'Police' has no shown and target item for 'STICK1'"}},
        TableCase{"three values", "[StickOptions]\nSTICK1 = SHOWN1, TARGET1, X\nSTICK2 = SHOWN2, TARGET2\n", 1,
            {"PoliceStationPuzzle: Room 'Police' has no shown and target item for 'STICK1'"}},
        TableCase{"no target", "[StickOptions]\nSTICK1 = SHOWN1, TARGET9\nSTICK2 = SHOWN2, TARGET2\n", 1,
            {"PoliceStationPuzzle: Room 'Police' has no item 'TARGET9'"}}),
    [](const testing::TestParamInfo<TableCase>& param) { return std::to_string(param.index); });

TEST_P(PoliceBadDataTest, IsNamedOnceAndTheRestPlays)
{
    const TableCase& c = GetParam();
    logged();
    startPolice(c.sections);
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(police().Entries().size(), c.entries);
    EXPECT_EQ(ownLines("PoliceStationPuzzle"), c.lines);
    // STICK1 has no kept line in any case, and a drop with an unlisted object does nothing here,
    // so it must still be on the cursor.
    carry("STICK1");
    drop(110, 110);
    EXPECT_EQ(cursor(), itemOf("STICK1"));
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    if (c.entries != 0) {
        carry("STICK2");
        drop(260, 110);
        EXPECT_EQ(police().Fader().Entries().size(), 1u);
    }
    // Solving must also cope with a shortened or empty table; nothing is checked afterwards beyond
    // getting through it.
    room->Solve();
}

// ----- the vicar's garage --------------------------------------------------------------------

// Two linens for two hooks at (100, 100) and (250, 100), both hidden until hung; the line
// LINEN_SET; the linen's count scripts 2 and 1.
class GarageTest : public PlacingTest {
protected:
    GarageTest()
        : PlacingTest("Garage")
    {
    }
    // Only LINEN1 has a hot spot, at (5, 6), so LINEN2 covers the linen without one.
    static constexpr const char* kTable = "[HotSpotConfig]\nLINEN1 = 5 6\n[LINEN_ASSOCIATION]\nLINEN1 = HOOK1\nLINEN2 = HOOK2\n";
    // Passing false for the line leaves LINEN_SET out of the room, which is what makes the room
    // ignore drops.
    CVicarsGaragePuzzle& startGarage(const std::string& sections = kTable, bool line = true)
    {
        sounds({"linen_put"});
        object("LINEN1", 20, 250);
        object("LINEN2", 60, 250);
        object("RAG", 100, 250);
        place("HOOK1", 100, 100, false);
        place("HOOK2", 250, 100, false);
        if (line)
            place("LINEN_SET", 300, 250, true);
        // Looks like a statement without effect, but indexing creates an empty entry, so the
        // personage has both count scripts before the room starts.
        for (const char* script : {"#N_LINENCOUNT1", "#N_LINENCOUNT2"})
            personage().scripts[script];
        return static_cast<CVicarsGaragePuzzle&>(start("VicarsGaragePuzzle", sections));
    }
    CVicarsGaragePuzzle& garage() { return static_cast<CVicarsGaragePuzzle&>(*room); }
    FakePersonage& personage() { return personages.byName["Orvek"]; }
    // The count scripts run, in order.
    std::vector<std::string> counted()
    {
        // Keeps only the calls that ran a count script and strips the call's name, leaving the
        // script names. It reads the whole history, so earlier runs are included unless the calls
        // were cleared.
        std::vector<std::string> runs;
        for (const std::string& call : personage().calls)
            if (call.rfind("OnPickFocusedItem #N_LINENCOUNT", 0) == 0)
                runs.push_back(call.substr(std::string("OnPickFocusedItem ").size()));
        return runs;
    }
};

TEST_F(GarageTest, ALinenOnAnyHookFadesInItsOwnHookAndCountsDown)
{
    startGarage();
    EXPECT_EQ(garage().Counter(), 2);
    // The zone reaches 10 pixels beyond the hook: (90, 90) is in.
    carry("LINEN2");
    hush();
    // This is the corner of HOOK1's zone, 100 - 10 = 90, while the linen carried is LINEN2. Any
    // hook accepts any linen, but the one that fades in is the linen's own, HOOK2.
    drop(90, 90);
    EXPECT_TRUE(playing("linen_put"));
    EXPECT_EQ(cursor(), nullptr);
    ASSERT_EQ(garage().Fader().Entries().size(), 1u);
    EXPECT_EQ(garage().Fader().Entries()[0].item, itemOf("HOOK2"));
    // The script is named by the count before it drops: the first linen runs number 2 and leaves
    // the counter at 1, the second runs number 1 and leaves 0.
    EXPECT_EQ(counted(), std::vector<std::string>{"#N_LINENCOUNT2"});
    EXPECT_EQ(garage().Counter(), 1);
    frames(40);
    EXPECT_TRUE(visible("HOOK2"));
    EXPECT_FALSE(visible("HOOK1"));

    // (89, 100) is outside every zone: back it goes.
    carry("LINEN1");
    // One column left of the zone's edge at 90. The miss must neither run a script nor lower the
    // counter.
    drop(89, 100);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("LINEN1"));
    EXPECT_EQ(garage().Counter(), 1);
    carry("LINEN1");
    // The far corner of HOOK2's zone: the hook ends at (289, 139), and 10 pixels more give (299,
    // 149).
    drop(299, 149);
    EXPECT_EQ(counted(), (std::vector<std::string>{"#N_LINENCOUNT2", "#N_LINENCOUNT1"}));
    EXPECT_EQ(garage().Counter(), 0);
}

TEST_F(GarageTest, WithoutTheLineTheRoomIgnoresDrops)
{
    startGarage(kTable, false);
    carry("LINEN1");
    drop(110, 110);
    // The linen is not even sent back: without LINEN_SET the drop is left alone and the counter
    // keeps its starting value.
    EXPECT_EQ(cursor(), itemOf("LINEN1"));
    EXPECT_TRUE(garage().Fader().Entries().empty());
    EXPECT_EQ(garage().Counter(), 2);
}

TEST_F(GarageTest, SolveRunsTheCountScriptsFromTheCounterDownToOne)
{
    startGarage();
    // No linen has been hung, so the counter starts at 2 and Solve runs every remaining script in
    // the same order as play would.
    room->Solve();
    EXPECT_EQ(counted(), (std::vector<std::string>{"#N_LINENCOUNT2", "#N_LINENCOUNT1"}));
    EXPECT_EQ(garage().Counter(), 0);
}

TEST_F(GarageTest, ALinenWithAHotSpotHangsByItAndOthersAsTheRoomDrawsThem)
{
    startGarage();
    carry("LINEN1");
    frame(150, 160);
    room->DrawCursorItem();
    // The hot spot is the point held under the mouse, so it is subtracted: 150 - 5 = 145 and 160 -
    // 6 = 154.
    EXPECT_EQ(itemOf("LINEN1")->GetPosition().x, 145);
    EXPECT_EQ(itemOf("LINEN1")->GetPosition().y, 154);
}

TEST_F(GarageTest, SavedMidFadeLoadsAndSavesTheSameBytes)
{
    startGarage();
    carry("LINEN1");
    drop(110, 110);
    frame(0, 0);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    // One of two linens is hung, so the count must come from the record; a fresh room that had
    // only counted its linens would say 2.
    EXPECT_EQ(static_cast<CVicarsGaragePuzzle&>(*fresh).Counter(), 1);
    EXPECT_EQ(static_cast<CVicarsGaragePuzzle&>(*fresh).Fader().Entries().size(), 1u);
    expectRoundTrip("vicars_garage_fade");
}

// A record whose count is far beyond the linens would keep Solve running scripts for ever.
TEST_F(GarageTest, ARecordCountBeyondTheLinensIsHeldToThem)
{
    startGarage();
    std::vector<u8> bytes = saved();
    // One value far too high and one below zero, to test both ends of the range 0 to 2.
    for (const i32 forged : {1000000000, -5}) {
        SCOPED_TRACE(forged);
        // Made unsigned first, so that the shifts below are plain bit moves for the negative value
        // too.
        const u32 raw = static_cast<u32>(forged);
        // The counter is the last four bytes of the record, lowest byte first. For -5, which is
        // FFFFFFFB as unsigned, the bytes written are FB, FF, FF, FF.
        for (std::size_t i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + i] = static_cast<u8>(raw >> (8 * i));
        std::unique_ptr<CRoomBase> fresh = freshReset();
        ASSERT_TRUE(loadRecord(*fresh, bytes));
        // The count is brought into range and the record still accepted: 1000000000 becomes 2, the
        // number of linens, and -5 becomes 0.
        EXPECT_EQ(static_cast<CVicarsGaragePuzzle&>(*fresh).Counter(), forged > 0 ? 2 : 0);
        // The personage is shared by every room of the test, so the runs of the previous round
        // must be cleared before counting.
        personage().calls.clear();
        fresh->Solve();
        EXPECT_EQ(counted().size(), forged > 0 ? 2u : 0u);
    }
}

class GarageBadDataTest : public GarageTest, public testing::WithParamInterface<TableCase> {};

// Most cases carry an empty HotSpotConfig header so that its absence does not add a second
// complaint. Without that section both linens are still kept, since hot spots only matter for
// drawing.
INSTANTIATE_TEST_SUITE_P(Data, GarageBadDataTest,
    testing::Values(TableCase{"no table", "[HotSpotConfig]\n", 0, {"VicarsGaragePuzzle: Items settings not find!"}},
        TableCase{"no hot spots", "[LINEN_ASSOCIATION]\nLINEN1 = HOOK1\nLINEN2 = HOOK2\n", 2,
            {"VicarsGaragePuzzle: Section HotSpotConfig not find !"}},
        TableCase{"no hook", "[HotSpotConfig]\n[LINEN_ASSOCIATION]\nLINEN1 = HOOK9\nLINEN2 = HOOK2\n", 1,
            {"VicarsGaragePuzzle: Room 'Garage' has no item 'HOOK9'"}},
        TableCase{"no linen", "[HotSpotConfig]\n[LINEN_ASSOCIATION]\nSHEET = HOOK1\nLINEN2 = HOOK2\n", 1,
            {"VicarsGaragePuzzle: Room 'Garage' has no item 'SHEET'"}},
        TableCase{"no hook named", "[HotSpotConfig]\n[LINEN_ASSOCIATION]\nLINEN1 =\nLINEN2 = HOOK2\n", 1,
            {"VicarsGaragePuzzle: Room 'Garage' has no item ''"}}),
    [](const testing::TestParamInfo<TableCase>& param) { return std::to_string(param.index); });

// Named once over two resets; the count is the linens kept, and they hang.
TEST_P(GarageBadDataTest, IsNamedOnceAndTheRestPlays)
{
    const TableCase& c = GetParam();
    logged();
    startGarage(c.sections);
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(garage().Entries().size(), c.entries);
    // The counter starts from the linens kept and not from the lines written, so a bad line cannot
    // leave a count that hanging every linen would not bring to 0.
    EXPECT_EQ(garage().Counter(), static_cast<i32>(c.entries));
    EXPECT_EQ(ownLines("VicarsGaragePuzzle"), c.lines);
    carry("LINEN2");
    // LINEN2 has no hot spot in any case, so this also runs the drawing for a carried linen
    // without one.
    room->DrawCursorItem();
    drop(260, 110);
    // With an entry kept the linen is hung and leaves the cursor; with no table at all it stays
    // there.
    EXPECT_EQ(cursor(), c.entries != 0 ? nullptr : itemOf("LINEN2"));
}

// ----- the community board -------------------------------------------------------------------

// A poster of the room and a note of the inventory, pinned as PIN_POSTER at (100, 100) and
// PIN_NOTE at (250, 100); a flyer listed without a pair line. The note hangs by (4, 3).
class BoardTest : public PlacingTest {
protected:
    BoardTest()
        : PlacingTest("Board")
    {
    }
    // Options says which objects belong to the room and which to the inventory, and the pair
    // section says where each is pinned. FLYER stands only in the first, which is the case a test
    // below needs.
    static constexpr const char* kSections = "[Options]\nRoomItems = POSTER, FLYER\nInvItems = NOTE\n"
                                             "[ScreenInventaryPair]\nPOSTER = PIN_POSTER\nNOTE = PIN_NOTE\n"
                                             "[HotSpotConfig]\nNOTE = 4 3\n";
    CCommunityBoardPuzzle& startBoard(const std::string& sections = kSections)
    {
        sounds({"letter_put"});
        object("POSTER", 20, 250);
        object("FLYER", 60, 250);
        object("NOTE", 100, 250);
        place("PIN_POSTER", 100, 100, false);
        place("PIN_NOTE", 250, 100, false);
        return static_cast<CCommunityBoardPuzzle&>(start("CommunityBoardPuzzle", sections));
    }
    // The fake inventory of the same player the room uses, where a note that misses the board
    // should turn up.
    FakeInventory& inventory() { return personages.byName["Orvek"].inventory; }
    // The note onto the cursor, as the inventory puts it there.
    void carryNote() { room->SetItemOnCursor(itemOf("NOTE"), nullptr, nullptr); }
};

TEST_F(BoardTest, AnObjectDroppedOnItsBoardItemTenPixelsLowerIsPinned)
{
    startBoard();
    carry("POSTER");
    // The zone starts 10 pixels below the board item: y 109 is outside.
    drop(110, 109);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("POSTER"));
    EXPECT_FALSE(visible("PIN_POSTER"));
    carry("POSTER");
    hush();
    // The far corner of the zone. It is the board item moved down by 10, so it covers x 100 to 139
    // and y 110 to 149.
    drop(139, 149);
    EXPECT_TRUE(playing("letter_put"));
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("PIN_POSTER"));
    carryNote();
    drop(260, 115);
    EXPECT_TRUE(visible("PIN_NOTE"));
    // A pinned note is used up and must not also go back to the inventory.
    EXPECT_TRUE(inventory().items.empty());
}

// The way back depends on the list an object is in: a name under InvItems goes to the inventory,
// one under RoomItems returns to its spot in the room.
TEST_F(BoardTest, BesideTheBoardAnInventoryItemReturnsToTheInventoryAndARoomItemToItsPlace)
{
    startBoard();
    carryNote();
    drop(300, 280);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_EQ(inventory().names(), std::vector<std::string>{"NOTE"});
    EXPECT_FALSE(visible("PIN_NOTE"));
    // Set to show that the return adds the room's offset: the poster was made at (20, 250), so it
    // lands at (23, 254).
    room->SetOffset({3, 4}, nullptr);
    carry("POSTER");
    drop(300, 280);
    EXPECT_EQ(itemOf("POSTER")->GetPosition().x, 23);
    EXPECT_EQ(itemOf("POSTER")->GetPosition().y, 254);
    EXPECT_TRUE(visible("POSTER"));
}

// Listed without a pair line, the flyer is the contract's alone: it stays on the cursor.
TEST_F(BoardTest, AListedObjectWithoutAPairLineIsLeftToTheRoom)
{
    startBoard();
    carry("FLYER");
    drop(300, 280);
    EXPECT_EQ(cursor(), itemOf("FLYER"));
    // Inside the poster's zone, to show that the flyer is ignored over the board as well as beside
    // it.
    drop(110, 120);
    EXPECT_EQ(cursor(), itemOf("FLYER"));
}

TEST_F(BoardTest, AnObjectWithAHotSpotHangsByIt)
{
    startBoard();
    carryNote();
    frame(150, 160);
    room->DrawCursorItem();
    // The note's hot spot (4, 3) is subtracted from the mouse: 150 - 4 = 146 and 160 - 3 = 157.
    EXPECT_EQ(itemOf("NOTE")->GetPosition().x, 146);
    EXPECT_EQ(itemOf("NOTE")->GetPosition().y, 157);
}

TEST_F(BoardTest, APlayedRoomSavesLoadsAndSavesTheSameBytes)
{
    startBoard();
    carry("POSTER");
    drop(110, 120);
    expectRoundTrip("community_board_pinned");
}

class BoardBadDataTest : public BoardTest, public testing::WithParamInterface<TableCase> {};

// Only a lacking HotSpotConfig leaves the poster playable; without the lists, the pairs or the
// board item it cannot be pinned. The other cases include that header empty so that each logs a
// single line.
INSTANTIATE_TEST_SUITE_P(Data, BoardBadDataTest,
    testing::Values(TableCase{"no options", "[ScreenInventaryPair]\nPOSTER = PIN_POSTER\n[HotSpotConfig]\n", 0,
                        {"CommunityBoardPuzzle: Section Options not find !"}},
        TableCase{"no pairs", "[Options]\nRoomItems = POSTER\n[HotSpotConfig]\n", 0,
            {"CommunityBoardPuzzle: Section ScreenInventaryPair not find !"}},
        TableCase{"no hot spots", "[Options]\nRoomItems = POSTER\n[ScreenInventaryPair]\nPOSTER = PIN_POSTER\n", 1,
            {"CommunityBoardPuzzle: Section HotSpotConfig not find !"}},
        TableCase{"no board item", "[Options]\nRoomItems = POSTER\n[ScreenInventaryPair]\nPOSTER = PIN_NINE\n[HotSpotConfig]\n",
            0, {"CommunityBoardPuzzle: Room 'Board' has no item 'PIN_NINE'"}}),
    [](const testing::TestParamInfo<TableCase>& param) { return std::to_string(param.index); });

// Named once over two resets and two drops; entries 1: the poster is pinned, 0: it is not.
TEST_P(BoardBadDataTest, IsNamedOnceAndTheRestPlays)
{
    const TableCase& c = GetParam();
    logged();
    startBoard(c.sections);
    room->Reset();
    room->Enter("Case", nullptr);
    // The second round would expose a complaint made at each drop instead of once.
    for (int i = 0; i < 2; ++i) {
        carry("POSTER");
        drop(110, 120);
        // Where the poster has no pair the room may leave it on the cursor, so it is taken off
        // before the next round.
        room->SetItemOnCursor(nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(visible("PIN_POSTER"), c.entries == 1);
    Lines lines;
    for (const std::string& line : ownLines("CommunityBoardPuzzle"))
        lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
}

} // namespace
} // namespace game_testing
