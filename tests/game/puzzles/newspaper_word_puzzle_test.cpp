// The newspaper word puzzle played through the puzzle-room driver on a page "Page" of five
// Cyrillic letters В О Л Н А (room texts LOC_1..LOC_5, pictures "01".."05") in a row from
// (20, 200), 10 pixels apart with 10 x 12 hit boxes, and two word places at (20, 20) and (20, 60)
// whose letters sit 2, 3 inside. Buttons SUBMIT (300, 20), CLEAR (300, 60), SKIP_BONUS (300, 100);
// "COMPLETE" hidden. The dictionary is Windows-1251.
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_string_list.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/newspaper_word_puzzle.h"
#include "frame_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <limits>

namespace game_testing {
namespace {

const std::u16string kLetters = u"ВОЛНА";

std::string cp1251(const std::u16string& text) { return a_wide_to_1251(text); }

u32 fnv1a(const std::string& bytes)
{
    u32 hash = 2166136261u;
    for (unsigned char byte : bytes)
        hash = (hash ^ byte) * 16777619u;
    return hash;
}

class NewspaperWordsTest : public PuzzleDriver {
protected:
    explicit NewspaperWordsTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : PuzzleDriver("Page", video)
    {
    }

    // What the page is made of; each may be taken away by a test.
    std::u16string letters = kLetters;
    std::u16string dictionary = u"ВОЛ\nВОЛНА\n\nНО\nОН\nЛАВА\n";
    int wordsTotal = 2;
    int placeKeys = 2;  // the word places room.ini gives
    int wordsMin = 1;
    bool optimize = false;
    bool withSounds = true;
    bool withButtons = true;
    bool withTextPlaces = true;
    bool withOptions = true;
    bool optionsInTextPlaces = false;  // the [Options] keys written under [TextPlaces], no [Options]
    std::string minChars = "2";
    int lettersCount = -1;  // -1: the number of letters
    int missingText = 0;    // letter n without its room text
    int missingImage = 0;   // letter n without its picture

    cNewspaperWordPuzzle& startPage()
    {
        picture("background", 400, 300);
        std::string texts;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            if (static_cast<int>(i + 1) != missingImage)
                picture("0" + n, 10, 12, 0xFF202020);
            if (static_cast<int>(i + 1) != missingText) {
                // The room texts are UTF-8.
                const char16_t unit = letters[i];
                std::string encoded;
                if (unit < 0x80) {
                    encoded = std::string(1, static_cast<char>(unit));
                } else {
                    encoded += static_cast<char>(0xC0 | (unit >> 6));
                    encoded += static_cast<char>(0x80 | (unit & 0x3F));
                }
                texts += "LOC_" + n + " = \"" + encoded + "\"\n";
            }
        }
        write(language() + "room.txt", texts);
        write(data() + "dictionary.txt", cp1251(dictionary));
        picture("button", 40, 20, 0xFF406080);
        if (withButtons) {
            item("SUBMIT", 300, 20, "button", "IsQuestItem=None\n");
            item("CLEAR", 300, 60, "button", "IsQuestItem=None\n");
            item("SKIP_BONUS", 300, 100, "button", "IsQuestItem=None\n");
            item("COMPLETE", 150, 150, "button", "IsQuestItem=None\nVisible=0\n");
        }
        if (withSounds)
            for (const char* s : {"letter_select", "word_submit", "word_clear"})
                sound(s);
        std::string sections;
        if (withTextPlaces)
            sections += "[TextPlaces]\nwidth=100\nheight=20\ncell_dx=2\ncell_dy=3\nwordWidth=10\nwordHeight=12\n"
                        "wordBaseVariants=20 200\n";
        if (withOptions || optionsInTextPlaces)
            sections += std::string(optionsInTextPlaces ? "" : "[Options]\n") + "MinChars=" + minChars + "\nWordsTotal=" + std::to_string(wordsTotal) + "\nWordsMin="
                + std::to_string(wordsMin) + "\nOptimizeDict=" + (optimize ? "1" : "0")
                + "\nRenderRects=1\n" + rects() + "LettersCount="
                + std::to_string(lettersCount < 0 ? static_cast<int>(letters.size()) : lettersCount) + "\n";
        start("NewspaperWordPuzzle", sections);
        return page();
    }
    cNewspaperWordPuzzle& page() { return static_cast<cNewspaperWordPuzzle&>(*room); }
    // The places keys, 40 apart from (20, 20) down.
    std::string rects() const
    {
        std::string keys;
        for (int i = 1; i <= placeKeys; ++i)
            keys += "rect" + std::to_string(i) + "=20 " + std::to_string(20 + 40 * (i - 1)) + "\n";
        return keys;
    }

    // A frame and its drawing, counted (the caret's clock runs with them).
    void step(int x, int y, int left = kUp)
    {
        frame(x, y, left);
        if (drawEachStep) {
            test.graph().beginScene();
            room->Draw();
            test.graph().endScene();
        }
        ++steps;
    }
    // The mouse resting off every letter and button until the letters have stopped moving.
    void settle()
    {
        for (int i = 0; i < 15; ++i)
            step(390, 290);
    }
    // Presses the letter of the row (its index among the letters), then lets it move.
    void pressRowLetter(std::size_t i)
    {
        step(25 + 10 * static_cast<int>(i), 206, kPressed);
        settle();
    }
    // Presses the k-th (from 0) letter of the word being built in the current place.
    void pressWordLetter(int k, int place = 0)
    {
        step(27 + 10 * k, 29 + 40 * place, kPressed);
        settle();
    }
    void spell(const std::u16string& word)
    {
        for (char16_t c : word)
            pressRowLetter(letters.find(c));
    }
    // A button pressed as the player does: hovered first, then pressed.
    void press(int x, int y)
    {
        step(x, y);
        step(x, y, kPressed);
        step(x, y, kReleased);
    }
    void submit() { press(320, 30); }

    int steps = 0;
    bool drawEachStep = true;
};

class NewspaperWordsKthTest : public NewspaperWordsTest, public testing::WithParamInterface<int> {};

TEST_P(NewspaperWordsKthTest, PressingTheKthOfFiveLettersInTheWordSendsItAndTheRestBack)
{
    const int k = GetParam();
    {
        cNewspaperWordPuzzle& puzzle = startPage();
        spell(kLetters);
        ASSERT_EQ(puzzle.GetCurrentWord(), kLetters);
        step(27 + 10 * k, 29, kPressed);
        EXPECT_EQ(puzzle.GetCurrentWord(), kLetters.substr(0, static_cast<std::size_t>(k)));
        for (int i = 0; i < 5; ++i) {
            const auto& cell = puzzle.GetLetters()[static_cast<std::size_t>(i)];
            if (i < k) {
                EXPECT_EQ(cell.wordIndex, i);
                EXPECT_GE(cell.state, cNewspaperWordPuzzle::kInWord);
            } else {
                EXPECT_EQ(cell.wordIndex, -1);
                EXPECT_EQ(cell.state, cNewspaperWordPuzzle::kMovingOut);
            }
        }
        settle();
        for (int i = k; i < 5; ++i)
            EXPECT_EQ(puzzle.GetLetters()[static_cast<std::size_t>(i)].state, cNewspaperWordPuzzle::kFree);
        EXPECT_EQ(visible("CLEAR"), k > 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EachLetter, NewspaperWordsKthTest, testing::Range(0, 5));

TEST_F(NewspaperWordsTest, ALetterStillMovingIgnoresTheMouse)
{
    cNewspaperWordPuzzle& puzzle = startPage();
    step(25, 206, kPressed);
    step(27, 29, kPressed);
    EXPECT_EQ(puzzle.GetCurrentWord(), u"В");
    EXPECT_EQ(puzzle.GetLetters()[0].state, cNewspaperWordPuzzle::kMovingIn);
}

// A press on the play GUI over the row is the GUI's (a click on the message's close button): no
// letter is taken, though the letter under the mouse is still hovered.
TEST_F(NewspaperWordsTest, APressOnThePlayGuiOverTheRowTakesNoLetter)
{
    // The message over В (20, 200), the heads-up panel over А (60, 200).
    playGuiAt({60, 195, 10, 20}, {15, 195, 15, 20});
    cNewspaperWordPuzzle& puzzle = startPage();
    showMessage();
    step(25, 206, kPressed);
    settle();
    EXPECT_EQ(puzzle.GetCurrentWord(), u"");
    step(25, 206);
    EXPECT_EQ(puzzle.GetLetters()[0].state, cNewspaperWordPuzzle::kFreeHovered);
    pressRowLetter(4);
    EXPECT_EQ(puzzle.GetCurrentWord(), u"");
    // Beside the GUI the row takes presses.
    pressRowLetter(1);
    EXPECT_EQ(puzzle.GetCurrentWord(), u"О");
    // The message gone, the same press takes В.
    playGui->message.Hide();
    pressRowLetter(0);
    EXPECT_EQ(puzzle.GetCurrentWord(), u"ОВ");
}

TEST_F(NewspaperWordsTest, WordsSpeltAndSubmittedFillThePlacesAndCompleteThePuzzle)
{
    cNewspaperWordPuzzle& puzzle = startPage();
    settle();
    EXPECT_FALSE(visible("SUBMIT"));
    EXPECT_FALSE(visible("SKIP_BONUS"));
    spell(u"ОН");
    EXPECT_TRUE(visible("SUBMIT"));
    EXPECT_TRUE(visible("CLEAR"));
    submit();
    EXPECT_EQ(puzzle.GetFoundWords(), (std::vector<std::u16string>{u"ОН"}));
    EXPECT_TRUE(puzzle.GetCurrentWord().empty());
    EXPECT_FALSE(visible("SUBMIT"));
    EXPECT_TRUE(visible("SKIP_BONUS"));

    // Found already: no SUBMIT for it again; CLEAR takes it back.
    spell(u"ОН");
    EXPECT_FALSE(visible("SUBMIT"));
    press(320, 70);
    EXPECT_TRUE(puzzle.GetCurrentWord().empty());
    EXPECT_FALSE(visible("CLEAR"));

    // Not in the dictionary: no SUBMIT.
    spell(u"ЛО");
    EXPECT_FALSE(visible("SUBMIT"));
    pressWordLetter(0, 1);
    spell(u"ВОЛ");
    EXPECT_TRUE(visible("SUBMIT"));
    submit();
    EXPECT_EQ(puzzle.GetFoundWords(), (std::vector<std::u16string>{u"ОН", u"ВОЛ"}));
    EXPECT_TRUE(puzzle.IsCompleted());
    EXPECT_TRUE(visible("COMPLETE"));
    for (const char* button : {"SUBMIT", "CLEAR", "SKIP_BONUS"})
        EXPECT_FALSE(visible(button)) << button;

    // Nothing reacts after the completion.
    pressRowLetter(0);
    EXPECT_TRUE(puzzle.GetCurrentWord().empty());
}

TEST_F(NewspaperWordsTest, SkipBonusCompletesOnceTheFewestWordsAreFound)
{
    cNewspaperWordPuzzle& puzzle = startPage();
    spell(u"НО");
    submit();
    ASSERT_TRUE(visible("SKIP_BONUS"));
    press(320, 110);
    EXPECT_TRUE(puzzle.IsCompleted());
    EXPECT_TRUE(visible("COMPLETE"));
}

TEST_F(NewspaperWordsTest, WithAsManyPlacesAsWordsNeededThereIsNoSkipBonus)
{
    wordsMin = 2;
    startPage();
    spell(u"НО");
    submit();
    EXPECT_EQ(page().GetMenu().Buttons().size(), 2u);
    // The room's SKIP_BONUS item is no button here.
    press(320, 110);
    EXPECT_FALSE(page().IsCompleted());
    spell(u"ОН");
    submit();
    EXPECT_TRUE(page().IsCompleted());
}

struct SolveCase {
    int minWords;
    std::u16string playedFirst;
    std::vector<std::u16string> found;
};

void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.minWords << " words, " << c.playedFirst.size() << " letters played first"; }

class NewspaperWordsSolveTest : public NewspaperWordsTest, public testing::WithParamInterface<SolveCase> {};

TEST_P(NewspaperWordsSolveTest, SolveFillsTheFewestWordsFromTheDictionaryAndCompletes)
{
    const SolveCase& c = GetParam();
    {
        wordsMin = c.minWords;
        cNewspaperWordPuzzle& puzzle = startPage();
        if (!c.playedFirst.empty()) {
            spell(c.playedFirst);
            submit();
        }
        spell(u"Л");
        room->Solve();
        EXPECT_EQ(puzzle.GetFoundWords(), c.found);
        EXPECT_TRUE(puzzle.GetCurrentWord().empty());
        EXPECT_TRUE(puzzle.IsCompleted());
        EXPECT_TRUE(visible("COMPLETE"));
        EXPECT_FALSE(puzzle.GetProperties()->m_solveEnabled);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NewspaperWordsSolveTest,
    testing::Values(SolveCase{1, u"", {u"ВОЛ"}}, SolveCase{1, u"ОН", {u"ОН"}}, SolveCase{2, u"ВОЛ", {u"ВОЛ", u"ВОЛНА"}},
        // More words needed than the dictionary has left: as many as it has.
        SolveCase{5, u"", {u"ВОЛ", u"ВОЛНА", u"ЛАВА", u"НО", u"ОН"}}));

TEST_F(NewspaperWordsTest, OptimizeDictKeepsOnlyWordsOfTheLettersWithoutRepeatsAndNeverRewritesTheFile)
{
    optimize = true;
    dictionary = u"ВОЛ\nЛАВА\nВОЛК\nО\nВОЛНАВОЛН\n\nНО\nОН\nВОЛНА\nАН\n";
    const std::string path = dir / data() + "dictionary.txt";
    // Written by startPage; the same bytes written here first to take the checksum.
    write(data() + "dictionary.txt", cp1251(dictionary));
    const u32 before = fnv1a(*testing_support::readFile(path));
    cNewspaperWordPuzzle& puzzle = startPage();
    EXPECT_EQ(puzzle.GetDictionary(), (std::set<std::u16string>{u"АН", u"ВОЛ", u"ВОЛНА", u"НО", u"ОН"}));
    spell(u"ОН");
    submit();
    room->Solve();
    room->Reset();
    EXPECT_EQ(fnv1a(*testing_support::readFile(path)), before);
}

TEST_F(NewspaperWordsTest, WithoutOptimizeDictEveryLineIsAWord)
{
    EXPECT_EQ(startPage().GetDictionary(), (std::set<std::u16string>{u"ВОЛ", u"ВОЛНА", u"ЛАВА", u"НО", u"ОН"}));
}

// The record behind the game room's part, for two letters О Н, "ОН" found and "О" being spelt
// in the second place.
TEST_F(NewspaperWordsTest, TheRecordHoldsTheCellsAndTheWordsInUtf16)
{
    letters = u"ОН";
    dictionary = u"ОН\nНО\n";
    wordsMin = 2;
    startPage();
    pressRowLetter(0);
    pressRowLetter(1);
    submit();
    pressRowLetter(0);
    settle();
    std::vector<u8> expected = {
        // letter О: U+041E, base (20, 200), word offset (2, 3), reserved, state 2, index 0, progress
        // 0 (it runs back down once the letter has arrived)
        0x1E, 0x04, 0x00, 0x00, 0xA0, 0x41, 0x00, 0x00, 0x48, 0x43, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00,
        // letter Н: U+041D, base (30, 200), word offset (12, 3), reserved, state 0, index -1, progress 0
        0x1D, 0x04, 0x00, 0x00, 0xF0, 0x41, 0x00, 0x00, 0x48, 0x43, 0x00, 0x00, 0x40, 0x41, 0x00, 0x00, 0x40, 0x40,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00,
        0x00, 0x00,
        // the current word "О", zero unit
        0x1E, 0x04, 0x00, 0x00,
        // one found word "ОН", zero unit
        0x01, 0x00, 0x00, 0x00, 0x1E, 0x04, 0x1D, 0x04, 0x00, 0x00,
        // not complete
        0x00,
    };
    // The caret's clock: the frames' seconds summed as the room sums them, back to 0 past 1 s.
    float caret = 0;
    for (int i = 0; i < steps; ++i) {
        caret += kDt;
        if (caret > 1.0f)
            caret = 0;
    }
    u8 caretBytes[4];
    std::memcpy(caretBytes, &caret, 4);
    expected.insert(expected.end(), caretBytes, caretBytes + 4);
    const std::vector<u8> menu = {
        // open, no menu item, nothing hovered, no extra items (i32 0)
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        // SUBMIT of Page, no pressed look
        'S', 'U', 'B', 'M', 'I', 'T', 0x00, 'P', 'a', 'g', 'e', 0x00, 0x00, 0x00,
        // CLEAR of Page, no pressed look
        'C', 'L', 'E', 'A', 'R', 0x00, 'P', 'a', 'g', 'e', 0x00, 0x00, 0x00,
    };
    expected.insert(expected.end(), menu.begin(), menu.end());

    const std::vector<u8> bytes = saved();
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<u8>(bytes.end() - static_cast<std::ptrdiff_t>(expected.size()), bytes.end()), expected);

    const std::size_t tail = bytes.size() - expected.size();
    // Positions and a caret clock no number can be truncated to: the page loads, plays and draws
    // (in this room: a fresh one made first would release the pictures they share).
    std::vector<u8> odd = bytes;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge_value = 1e30f;
    std::memcpy(&odd[tail + 2], &nan, 4);
    std::memcpy(&odd[tail + cNewspaperWordPuzzle::kCellRecordSize + 2], &huge_value, 4);
    std::memcpy(&odd[tail + 2 * cNewspaperWordPuzzle::kCellRecordSize + 4 + 10 + 1], &huge_value, 4);
    ASSERT_TRUE(loadRecord(*room, odd));
    step(25, 206, kPressed);
    settle();

    // A count of found words that cannot fit in the bytes left is refused.
    std::vector<u8> huge = bytes;
    const std::size_t count = tail + 2 * cNewspaperWordPuzzle::kCellRecordSize + 4;
    huge[count + 3] = 0x40;
    EXPECT_EQ(reloaded(huge), nullptr);
}

TEST_F(NewspaperWordsTest, AGameSavedMidwayLoadsIntoAFreshRoomAndSavesTheSameBytes)
{
    cNewspaperWordPuzzle& puzzle = startPage();
    spell(u"ОН");
    submit();
    spell(u"ВО");
    step(25, 206, kPressed);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("newspaper_midway", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& loaded = static_cast<cNewspaperWordPuzzle&>(*fresh);
    EXPECT_EQ(loaded.GetCurrentWord(), puzzle.GetCurrentWord());
    EXPECT_EQ(loaded.GetFoundWords(), puzzle.GetFoundWords());

    // Cut anywhere, the record is refused and the room keeps what it had.
    expectEveryCutRefused(*room, bytes);
    EXPECT_EQ(saved(), bytes);
}

TEST_F(NewspaperWordsTest, ACompletedPageSavesAndLoadsTheSameBytes)
{
    startPage();
    room->Solve();
    step(0, 0);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("newspaper_complete", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(static_cast<cNewspaperWordPuzzle&>(*fresh).IsCompleted());
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

// Without OptimizeDict the dictionary's words may be longer than the row of letters, up to the
// longest line the dictionary keeps, and Solve fills the places with them: such a page saves a
// record that a fresh page reads back whole, and one word longer still is refused.
TEST_F(NewspaperWordsTest, APageSolvedWithWordsLongerThanTheRowLoadsBackAndSavesTheSameBytes)
{
    const std::u16string longest(aStringList::kMaxLineLength, u'А');
    dictionary = longest + u"\nВОЛНОЛОМ\nОН\n";
    wordsMin = 2;
    startPage();
    room->Solve();
    step(0, 0);
    ASSERT_EQ(page().GetFoundWords(), (std::vector<std::u16string>{longest, u"ВОЛНОЛОМ"}));
    const std::vector<u8> bytes = saved();
    keepForFuzzing("newspaper_solved_with_long_words", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(static_cast<cNewspaperWordPuzzle&>(*fresh).GetFoundWords(), page().GetFoundWords());
    EXPECT_TRUE(static_cast<cNewspaperWordPuzzle&>(*fresh).IsCompleted());
    EXPECT_EQ(savedRecord(*fresh), bytes);

    // One unit more than any dictionary line holds: no page wrote it.
    // (The letter cell of А holds one unit of it; the word begins with the first two in a row.)
    const std::vector<u8> twoUnits = {0x10, 0x04, 0x10, 0x04};
    const auto word = std::search(bytes.begin(), bytes.end(), twoUnits.begin(), twoUnits.end());
    ASSERT_NE(word, bytes.end());
    std::vector<u8> longer(bytes.begin(), word);
    longer.insert(longer.end(), twoUnits.begin(), twoUnits.begin() + 2);
    longer.insert(longer.end(), word, bytes.end());
    EXPECT_EQ(reloaded(longer), nullptr);
}

// A page without [Options] says so and reads its keys from the section still current, here
// [TextPlaces], which holds them.
TEST_F(NewspaperWordsTest, WithoutOptionsTheKeysAreReadFromTheSectionStillCurrent)
{
    optionsInTextPlaces = true;
    logged();
    cNewspaperWordPuzzle& puzzle = startPage();
    const Lines lines = logged();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "cNewspaperWordPuzzle. cann't find Section \"Options\"!!!"), 1);
    EXPECT_EQ(puzzle.GetLetters().size(), 5u);
    EXPECT_EQ(puzzle.GetWordPlaceRect(1).y, 60);
    spell(u"ОН");
    submit();
    EXPECT_EQ(puzzle.GetFoundWords(), (std::vector<std::u16string>{u"ОН"}));
    EXPECT_TRUE(visible("SKIP_BONUS"));
}

TEST_F(NewspaperWordsTest, CountsFromTheIniAreBounded)
{
    lettersCount = 300;
    wordsTotal = 300;
    cNewspaperWordPuzzle& puzzle = startPage();
    EXPECT_EQ(puzzle.GetLetters().size(), 5u);
    EXPECT_EQ(puzzle.GetWordPlaceRect(cNewspaperWordPuzzle::kMaxWordPlaces - 1).width, 100);
    EXPECT_EQ(puzzle.GetWordPlaceRect(cNewspaperWordPuzzle::kMaxWordPlaces).width, 0);
    const Lines lines = logged();
    for (const char* line : {"NewspaperWordPuzzle: Room 'Page' has LettersCount 300: held to 256",
             "NewspaperWordPuzzle: Room 'Page' has WordsTotal 300: held to 256"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
}

// A MinChars beyond the longest word kept (or below 0) is said and held to the bound: the words
// of the dictionary that the letters spell and that are long enough are kept.
TEST_F(NewspaperWordsTest, MinCharsIsHeldToTheWordLengths)
{
    const struct {
        const char* minChars;
        const char* line;
        std::set<std::u16string> kept;
    } cases[] = {
        {"40000", "NewspaperWordPuzzle: Room 'Page' has MinChars 40000: held to 8", {}},
        {"2147483647", "NewspaperWordPuzzle: Room 'Page' has MinChars 2147483647: held to 8", {}},
        {"-5", "NewspaperWordPuzzle: Room 'Page' has MinChars -5: held to 0", {u"ВОЛ", u"ВОЛНА", u"НО", u"ОН"}},
        {"3", nullptr, {u"ВОЛ", u"ВОЛНА"}},
    };
    optimize = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minChars);
        minChars = c.minChars;
        logged();
        cNewspaperWordPuzzle& puzzle = startPage();
        EXPECT_EQ(puzzle.GetDictionary(), c.kept);
        Lines said;
        for (const std::string& line : logged())
            if (line.find("MinChars") != std::string::npos)
                said.push_back(line);
        EXPECT_EQ(said, c.line ? Lines{c.line} : Lines{});
    }
}

// The page drawn offscreen and read back: letters 0x202020 on the grey background.
class NewspaperWordsDrawing : public NewspaperWordsTest {
protected:
    NewspaperWordsDrawing()
        : NewspaperWordsTest(testing_support::TestVideo::Offscreen)
    {
        drawEachStep = false;
    }
    void look()
    {
        openFrame.next();
        room->Draw();
    }
    u32 screen(int x, int y) const { return openFrame.pixel(x, y) & 0xFFFFFF; }

    testing_support::OpenFrame openFrame{test.graph()};
};

TEST_F(NewspaperWordsDrawing, LettersFoundWordsAndPlacesAreDrawnInTheirColours)
{
    startPage();
    settle();
    look();
    EXPECT_EQ(screen(25, 206), 0x202020u);
    EXPECT_EQ(screen(5, 5), 0x808080u);
    // The places' outlines: the first within the fewest words, the second beyond.
    EXPECT_EQ(screen(60, 20), 0xFFFF80u);
    EXPECT_EQ(screen(60, 60), 0xFF8080u);

    // Hovered, a letter is drawn green and see-through.
    frame(25, 206);
    look();
    const u32 hovered = screen(25, 206);
    EXPECT_GT((hovered >> 8) & 0xFF, (hovered >> 16) & 0xFF);
    EXPECT_EQ(hovered & 0xFF, (hovered >> 16) & 0xFF);

    spell(u"ОН");
    submit();
    settle();
    look();
    // The found word in its place in violet: the letter's grey times 0x4000E3.
    const u32 found = screen(25, 29);
    EXPECT_LT((found >> 16) & 0xFF, 0x10u);
    EXPECT_EQ((found >> 8) & 0xFF, 0u);
    EXPECT_GT(found & 0xFF, 0x18u);

    // Spelt again in the next place: the letters refused in red, red added to the grey; the word
    // found keeps its violet.
    spell(u"ОН");
    look();
    EXPECT_EQ(screen(25, 29), found);
    EXPECT_EQ(screen(25, 69), 0xFF2020u);
    EXPECT_EQ(test.graph().getBlendMode(), 0u);
}

// A word already found, spelt again, is refused: its letters turn red, and every word found, its
// copy whichever place holds it and the word found last among them, keeps its violet.
TEST_F(NewspaperWordsDrawing, ARefusedWordTurnsRedAndEveryFoundWordStaysViolet)
{
    wordsTotal = placeKeys = 4;
    startPage();
    for (const char16_t* word : {u"ОН", u"НО", u"ВОЛ"}) {
        spell(word);
        submit();
        settle();
    }
    // The found words' first letters, in places 0, 1 and 2; the word spelt in place 3.
    const auto violet = [](u32 c) { return ((c >> 16) & 0xFF) < 0x10 && ((c >> 8) & 0xFF) == 0 && (c & 0xFF) > 0x18; };
    const std::u16string found[] = {u"ОН", u"НО", u"ВОЛ"};
    for (int copy = 0; copy < 3; ++copy) {
        SCOPED_TRACE(copy);
        spell(found[copy]);
        look();
        for (int place = 0; place < 3; ++place) {
            for (std::size_t k = 0; k < found[place].size(); ++k) {
                const u32 letter = screen(25 + 10 * static_cast<int>(k), 29 + 40 * place);
                EXPECT_TRUE(violet(letter)) << place << ", " << k << ": " << std::hex << letter;
            }
        }
        for (std::size_t k = 0; k < found[copy].size(); ++k)
            EXPECT_EQ(screen(25 + 10 * static_cast<int>(k), 29 + 40 * 3), 0xFF2020u) << k;
        press(320, 70);  // CLEAR
        settle();
    }
    EXPECT_EQ(test.graph().getBlendMode(), 0u);
}

struct MissingCase {
    const char* what;
    void (*take)(NewspaperWordsTest&);
    std::vector<std::string> lines;
    // Letters the page has then.
    std::size_t letters = 5;
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.what; }

class NewspaperWordsMissingTest : public NewspaperWordsTest, public testing::WithParamInterface<MissingCase> {
public:
    static void noSounds(NewspaperWordsTest& t) { static_cast<NewspaperWordsMissingTest&>(t).withSounds = false; }
    static void noButtons(NewspaperWordsTest& t) { static_cast<NewspaperWordsMissingTest&>(t).withButtons = false; }
    static void noTextPlaces(NewspaperWordsTest& t) { static_cast<NewspaperWordsMissingTest&>(t).withTextPlaces = false; }
    static void noOptions(NewspaperWordsTest& t) { static_cast<NewspaperWordsMissingTest&>(t).withOptions = false; }
    static void noText(NewspaperWordsTest& t) { static_cast<NewspaperWordsMissingTest&>(t).missingText = 3; }
    static void noImage(NewspaperWordsTest& t) { static_cast<NewspaperWordsMissingTest&>(t).missingImage = 4; }
};

// Each missing piece is logged once and its step skipped; the page still plays, solves, draws
// and saves.
TEST_P(NewspaperWordsMissingTest, AMissingPieceIsLoggedOnceAndItsStepSkipped)
{
    const MissingCase& c = GetParam();
    c.take(*this);
    logged();
    startPage();
    spell(u"ОН");
    submit();
    spell(u"В");
    room->Solve();
    settle();
    room->Reset();
    settle();
    const Lines lines = logged();
    for (const std::string& line : c.lines)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    EXPECT_EQ(page().GetLetters().size(), c.letters);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewspaperWordsMissingTest,
    testing::Values(
        MissingCase{"sounds", NewspaperWordsMissingTest::noSounds,
            {"NewspaperWordPuzzle: Room 'Page' has no sound 'letter_select'",
                "NewspaperWordPuzzle: Room 'Page' has no sound 'word_submit'",
                "NewspaperWordPuzzle: Room 'Page' has no sound 'word_clear'"}},
        MissingCase{"buttons", NewspaperWordsMissingTest::noButtons,
            {"NewspaperWordPuzzle: Room 'Page' has no item 'SUBMIT'", "NewspaperWordPuzzle: Room 'Page' has no item 'CLEAR'",
                "NewspaperWordPuzzle: Room 'Page' has no item 'SKIP_BONUS'",
                "NewspaperWordPuzzle: Room 'Page' has no item 'COMPLETE'"}},
        MissingCase{"text_places", NewspaperWordsMissingTest::noTextPlaces,
            {"Cann't find Section \"TextPlaces\" in room <Page>"}},
        MissingCase{"options", NewspaperWordsMissingTest::noOptions,
            {"cNewspaperWordPuzzle. cann't find Section \"Options\"!!!"}, 0},
        MissingCase{"letter_text", NewspaperWordsMissingTest::noText,
            {"NewspaperWordPuzzle: Room 'Page' has no text 'LOC_3'"}, 4},
        MissingCase{"letter_picture", NewspaperWordsMissingTest::noImage,
            {"NewspaperWordPuzzle: Room 'Page' has no image '04'"}}),
    [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.what); });

} // namespace
} // namespace game_testing
