// The placing rooms played through the puzzle-room driver: each room's objects
// carried on the cursor and dropped on their places or beside them, each room's
// own quirk, tables with missing lines, names and items, and each record saved,
// loaded into a fresh room and saved again, and refused when cut short.
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/placing_rooms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_testing {
namespace {

// Every placing room's data folder: a 400 x 300 background, pictures of 40 x 40
// ("box") and 20 x 20 ("small"), and the sounds given.
class PlacingTest : public PuzzleDriver {
protected:
  explicit PlacingTest(const std::string &roomName) : PuzzleDriver(roomName) {
    picture("background", 400, 300);
    picture("box", 40, 40, 0xFF806040);
    picture("small", 20, 20, 0xFF20C020);
  }

  void sounds(const std::vector<std::string> &names) {
    for (const std::string &soundName : names)
      sound(soundName);
  }
  // An object the player can take onto the cursor.
  void object(const std::string &itemName, int x, int y) {
    item(itemName, x, y, "small", "IsQuestItem=Cursor\n");
  }
  // A scene item, shown or hidden.
  void place(const std::string &itemName, int x, int y, bool shown) {
    item(itemName, x, y, "box",
         std::string("IsQuestItem=None\n") + (shown ? "" : "Visible=0\n"));
  }
  // A left press at (x, y) with nothing else in the frame.
  void drop(int x, int y) { frame(x, y, kPressed); }
  CSpyItem *cursor() { return room->GetItemOnCursor(); }
  // The lines logged with the class's prefix.
  Lines ownLines(const std::string &prefix) {
    Lines lines;
    for (const std::string &line : logged())
      if (line.rfind(prefix + ": ", 0) == 0)
        lines.push_back(line);
    return lines;
  }
  // The record saved, loaded into a fresh reset room and saved again gives the
  // same bytes; any cut of it is refused by that room.
  void expectRoundTrip(const std::string &seed) {
    const std::vector<u8> bytes = saved();
    keepForFuzzing(seed, bytes);
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), bytes);
    expectEveryCutRefused(*freshReset(), bytes);
  }
};

// ----- the attic
// -----------------------------------------------------------------------------

// Two blocks under two places at (100, 100) and (250, 100), 40 x 40, each with
// its preview.
class AtticTest : public PlacingTest {
protected:
  AtticTest() : PlacingTest("Attic") {}
  CAtticRoomPuzzle &
  startAttic(const std::string &table =
                 "BLOCK1 = PLACE1, PREVIEW1\nBLOCK2 = PLACE2 PREVIEW2\n",
             bool withSounds = true) {
    if (withSounds)
      sounds({"block_set"});
    object("BLOCK1", 20, 250);
    object("BLOCK2", 60, 250);
    object("BOOK", 100, 250);
    place("PLACE1", 100, 100, false);
    place("PREVIEW1", 100, 100, false);
    place("PLACE2", 250, 100, false);
    place("PREVIEW2", 250, 100, false);
    return static_cast<CAtticRoomPuzzle &>(
        start("AtticRoomPuzzle", "[CubicAssociations]\n" + table));
  }
  CAtticRoomPuzzle &attic() { return static_cast<CAtticRoomPuzzle &>(*room); }
};

TEST_F(AtticTest, ABlockOverItsZoneShowsThePreviewAndDroppedThereIsPlaced) {
  startAttic();
  ASSERT_EQ(attic().Entries().size(), 2u);
  carry("BLOCK1");
  // The zone reaches 50 pixels above the place: y 50 is in, 49 out.
  frame(100, 49);
  EXPECT_FALSE(visible("PREVIEW1"));
  frame(139, 50);
  EXPECT_TRUE(visible("PREVIEW1"));
  EXPECT_EQ(itemOf("PREVIEW1")->GetColor(), CAtticRoomPuzzle::kPreviewColour);
  EXPECT_EQ(attic().CurrentEntry(), 0);
  // Out of the zone (x 140 is past its right edge): the preview goes.
  frame(140, 100);
  EXPECT_FALSE(visible("PREVIEW1"));
  EXPECT_EQ(attic().Preview(), nullptr);
  frame(120, 189);
  drop(120, 189);
  EXPECT_TRUE(visible("PLACE1"));
  EXPECT_FALSE(visible("PREVIEW1"));
  EXPECT_FALSE(visible("BLOCK1"));
  EXPECT_EQ(cursor(), nullptr);
}

TEST_F(AtticTest, AWrongBlockOnAnotherZoneAndABlockOutsideEveryZoneGoBack) {
  startAttic();
  room->SetOffset({5, 7}, nullptr);
  carry("BLOCK2");
  frame(120, 120);
  EXPECT_TRUE(visible("PREVIEW1"));
  drop(120, 120);
  EXPECT_FALSE(visible("PREVIEW1"));
  EXPECT_FALSE(visible("PLACE1"));
  EXPECT_EQ(cursor(), nullptr);
  EXPECT_TRUE(visible("BLOCK2"));
  EXPECT_EQ(itemOf("BLOCK2")->GetPosition().x, 65);
  EXPECT_EQ(itemOf("BLOCK2")->GetPosition().y, 257);

  carry("BLOCK1");
  drop(300, 280);
  EXPECT_EQ(cursor(), nullptr);
  EXPECT_TRUE(visible("BLOCK1"));
  EXPECT_FALSE(visible("PLACE1"));
}

// A table of one block works, and an object that is no block is the contract's
// alone.
TEST_F(AtticTest, ATableOfOneBlockPlacesItAndOtherObjectsAreLeftToTheRoom) {
  startAttic("BLOCK1 = PLACE1, PREVIEW1\n");
  carry("BOOK");
  drop(120, 120);
  EXPECT_EQ(cursor(), itemOf("BOOK"));
  EXPECT_FALSE(visible("PREVIEW1"));
  room->SetItemOnCursor(nullptr, nullptr, nullptr);
  carry("BLOCK1");
  frame(120, 120);
  drop(120, 120);
  EXPECT_TRUE(visible("PLACE1"));
}

TEST_F(AtticTest, ThePreviewShownIsSavedAndTheFreshRoomTakesItsEntry) {
  startAttic();
  carry("BLOCK2");
  frame(260, 120);
  ASSERT_EQ(attic().Preview(), itemOf("PREVIEW2"));
  const std::vector<u8> bytes = saved();
  std::unique_ptr<CRoomBase> fresh = freshReset();
  ASSERT_TRUE(loadRecord(*fresh, bytes));
  EXPECT_EQ(static_cast<CAtticRoomPuzzle &>(*fresh).CurrentEntry(), 1);
  expectRoundTrip("attic_preview");
}

struct AtticBadCase {
  const char *what;
  std::string table;
  bool sounds;
  std::size_t entries;
  Lines lines;
};

class AtticBadDataTest : public AtticTest,
                         public testing::WithParamInterface<AtticBadCase> {};

INSTANTIATE_TEST_SUITE_P(
    Data, AtticBadDataTest,
    testing::Values(
        AtticBadCase{"no section",
                     "",
                     true,
                     0,
                     {"AtticRoomPuzzle: Section CubicAssociations not find !"}},
        AtticBadCase{
            "one value",
            "[CubicAssociations]\nBLOCK1 = PLACE1\nBLOCK2 = PLACE2, PREVIEW2\n",
            true,
            1,
            {"AtticRoomPuzzle: Room 'Attic' has no placed and preview item for "
             "'BLOCK1'"}},
        AtticBadCase{"no such item",
                     "[CubicAssociations]\nBLOCK1 = PLACE9, PREVIEW1\nBLOCK2 = "
                     "PLACE2, PREVIEW2\n",
                     true,
                     1,
                     {"AtticRoomPuzzle: Room 'Attic' has no item 'PLACE9'"}},
        AtticBadCase{
            "no sound",
            "[CubicAssociations]\nBLOCK1 = PLACE1, PREVIEW1\n",
            false,
            1,
            {"AtticRoomPuzzle: Room 'Attic' has no sound 'block_set'"}}),
    [](const testing::TestParamInfo<AtticBadCase> &param) {
      return std::to_string(param.index);
    });

// Named once over two resets; what is left of the table still plays.
TEST_P(AtticBadDataTest, IsNamedOnceAndTheRestPlays) {
  const AtticBadCase &c = GetParam();
  logged();
  if (c.sounds)
    sounds({"block_set"});
  object("BLOCK1", 20, 250);
  object("BLOCK2", 60, 250);
  place("PLACE1", 100, 100, false);
  place("PREVIEW1", 100, 100, false);
  place("PLACE2", 250, 100, false);
  place("PREVIEW2", 250, 100, false);
  start("AtticRoomPuzzle", c.table);
  room->Reset();
  room->Enter("Case", nullptr);
  EXPECT_EQ(attic().Entries().size(), c.entries);
  Lines lines = ownLines("AtticRoomPuzzle");
  EXPECT_EQ(lines, c.lines);
  for (const auto &entry : attic().Entries()) {
    carry(entry.block->GetName());
    const aVector2 at = entry.placed->GetPosition();
    frame(static_cast<int>(at.x) + 5, static_cast<int>(at.y) + 5);
    drop(static_cast<int>(at.x) + 5, static_cast<int>(at.y) + 5);
    EXPECT_TRUE(entry.placed->IsVisible());
  }
}

// ----- the post office -----------------------------------------------------------------------

// A letter name of 60 characters whose first 47 name the room's letter.
const std::string kLongLetter = std::string(47, 'L');
const std::string kLongWord = kLongLetter + "_THIRTEEN_ON";

// Two bins at (100, 100) and (250, 100) with their results; letters below.
class PostOfficeTest : public PlacingTest {
protected:
    PostOfficeTest()
        : PlacingTest("Post")
    {
    }
    void stock(bool withSounds = true)
    {
        if (withSounds)
            sounds({"bin_letter_put"});
        object("LETTER1", 20, 250);
        object("LETTER2", 60, 250);
        object(kLongLetter, 100, 250);
        place("BIN1", 100, 100, true);
        place("BIN2", 250, 100, true);
        place("RESULT1", 100, 150, false);
        place("RESULT2", 250, 150, false);
    }
    CPostOfficePuzzle& startPost(const std::string& sections = "[FindLetters]\nBIN1 = LETTER1 RESULT1\nBIN2 =\tLETTER2   RESULT2\n")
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
    drop(260, 110);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("LETTER1"));
    EXPECT_TRUE(visible("BIN2"));
    carry("LETTER1");
    frame(110, 110);
    drop(110, 110);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_FALSE(visible("BIN1"));
    EXPECT_TRUE(visible("RESULT1"));
    EXPECT_FALSE(visible("LETTER1"));
    EXPECT_FALSE(visible("RESULT2"));
}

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
    EXPECT_EQ(CPlacingRoom::ReadWords(kLongWord + " RESULT1", 2), (std::vector<std::string>{kLongLetter, "RESULT1"}));
    EXPECT_EQ(CPlacingRoom::ReadWords("  A\t B C", 2), (std::vector<std::string>{"A", "B"}));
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

struct TableCase {
    const char* what;
    std::string sections;
    std::size_t entries;
    Lines lines;
};

class PostOfficeBadDataTest : public PostOfficeTest, public testing::WithParamInterface<TableCase> {};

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
    carry("LETTER1");
    drop(110, 110);
    EXPECT_EQ(cursor(), itemOf("LETTER1"));
    EXPECT_TRUE(visible("BIN1"));
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    if (c.entries != 0) {
        carry("LETTER2");
        drop(260, 110);
        EXPECT_TRUE(visible("RESULT2"));
    }
}

TEST_F(PostOfficeTest, WithoutItsSoundTheLetterStillGoesIn)
{
    logged();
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
    std::vector<std::string>& calls() { return personages.byName["Orvek"].calls; }
};

TEST_F(TeaRoomTest, AnObjectOnItsTargetRevealsTheTargetWithItsLastLetterDoubled)
{
    startTea();
    EXPECT_EQ(CTeaRoomPuzzle::RevealedName("SPOT1"), "SPOT11");
    EXPECT_EQ(CTeaRoomPuzzle::RevealedName("CUP"), "CUPP");
    carry("SPOON");
    drop(110, 110);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_FALSE(visible("SPOT1"));
    EXPECT_TRUE(visible("SPOT11"));
    // CUP has no CUPP: only the cup goes.
    carry("KETTLE");
    drop(260, 110);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_FALSE(visible("CUP"));
    EXPECT_FALSE(visible("KETTLE"));
}

TEST_F(TeaRoomTest, AWrongDropAndAnUnlistedObjectGoBack)
{
    startTea();
    carry("SPOON");
    drop(260, 110);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("SPOON"));
    EXPECT_TRUE(visible("CUP"));
    // Dropped on nothing: nothing is no target.
    carry("SUGAR");
    drop(300, 280);
    EXPECT_EQ(cursor(), nullptr);
    EXPECT_TRUE(visible("SUGAR"));
}

// With no button down the room does nothing at all, not even ask the personage about the item
// under the mouse; with a button held the contract's handling runs.
TEST_F(TeaRoomTest, WithNoButtonDownNothingRuns)
{
    startTea();
    carry("SPOON");
    calls().clear();
    frame(110, 110);
    EXPECT_TRUE(calls().empty());
    frame(110, 110, kHeld);
    EXPECT_EQ(calls(), std::vector<std::string>{"SetFocusedItem SPOT1"});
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

INSTANTIATE_TEST_SUITE_P(Data, TeaRoomBadDataTest,
    testing::Values(TableCase{"no section", "", 0, {"TeaRoomPuzzle: Section TeaOptions not find !"}},
        TableCase{"no target", "[TeaOptions]\nSPOON = SPOT9\nKETTLE = CUP\n", 1, {"TeaRoomPuzzle: Room 'Tea' has no item 'SPOT9'"}},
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
    drop(110, 110);
    EXPECT_TRUE(visible("SPOT1"));
    EXPECT_TRUE(visible("SPOON"));
    if (c.entries != 0) {
        carry("KETTLE");
        drop(260, 110);
        EXPECT_FALSE(visible("CUP"));
    }
}

} // namespace
} // namespace game_testing
