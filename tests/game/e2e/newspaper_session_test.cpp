// The newspaper's word game off the parlour of 7 Wren Lane, played by a replayed session of the
// game: the folded paper on the side table opened, letters pressed into words on the page (and a
// letter of a word pressed, which sends it and the letters after it back to the row), three
// words submitted, one of them spelt again and refused in red (the row that holds it keeps its
// violet), then DONE; the stamp shows and the story's message comes; the page's arrow
// leads back. The dictionary file of the game's home is read and never written.
#include "saved_record.h"
#include "spygame/base/save_container.h"
#include "wren_lane_session.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game_testing {
namespace {

namespace fs = std::filesystem;

class CindrelNewspaper : public WrenLaneSession {
protected:
    // The page is drawn 179 pixels right of its room picture, below the panel's edge.
    static constexpr int kRoomX = 179;
    // The folded paper on the parlour's side table.
    static constexpr int kPaperX = 907, kPaperY = 461;
    // The middle of letter tile i in the row (G A R D E N S), and of the k-th letter of a word
    // in the row of the page for word n.
    static constexpr int letterX(int i) { return kRoomX + 349 + 56 * i + 26; }
    static constexpr int kLetterY = 258 + 26;
    static constexpr int wordX(int k) { return kRoomX + 349 + 56 * k + 26; }
    static constexpr int wordY(int n) { return 330 + 66 * n + 2 + 26; }
    // The coupons SUBMIT, CLEAR and DONE.
    static constexpr int kSubmitX = kRoomX + 349 + 62, kClearX = kRoomX + 483 + 62, kDoneX = kRoomX + 617 + 62, kButtonY = 696;
    // The arrow back into the parlour, at the foot of the page's left-hand column.
    static constexpr int kArrowX = kRoomX + 44 + 36, kArrowY = 700 + 18;
    // Where the cursor rests while a shot is taken: on the page's left column, off the game.
    static constexpr int kRestX = 300, kRestY = 300;

    enum Letter { G, A, R, D, E, N, S };

    // A letter tile pressed, then the fifth of a second it takes to move and a little more.
    static void press(InputScript& script, int x, int y)
    {
        script.tap(x, y);
        script.stay(kRestX, kRestY, framesOf(0.3));
    }
    static void spell(InputScript& script, const std::vector<Letter>& letters)
    {
        for (const Letter letter : letters)
            press(script, letterX(letter), kLetterY);
    }
    static void clickButton(InputScript& script, int x)
    {
        clickAndWait(script, x, kButtonY, 0.2);
        script.stay(kRestX, kRestY, framesOf(0.3));
    }

    // The rectangle of the tile k of word n on the page, or of tile i in the row: a corner of the
    // tile inside its rim, where a tile is plain ivory and the printed square empty page.
    static std::array<int, 2> wordCorner(int k, int n) { return {kRoomX + 349 + 56 * k + 6, 330 + 66 * n + 2 + 6}; }
    static std::array<int, 2> rowCorner(int i) { return {kRoomX + 349 + 56 * i + 6, 258 + 6}; }

    static bool ivory(const Shot& s, std::array<int, 2> at)
    {
        const auto c = s.at(at[0], at[1]);
        return c[0] > 241 && c[1] > 235 && c[2] > 216 && c[0] >= c[2];
    }
    // A found word's tile, drawn in its violet ink.
    static bool violet(const Shot& s, std::array<int, 2> at)
    {
        const auto c = s.at(at[0], at[1]);
        return c[2] > 150 && c[1] < 30 && c[0] < 90;
    }
    // The pixels of the stamp's red ink in the rectangle.
    static int redInk(const Shot& s, int left, int top, int right, int bottom)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const auto c = s.at(x, y);
                n += c[0] > 150 && c[1] < 110 && c[2] < 110 ? 1 : 0;
            }
        return n;
    }
};

std::string utf16z(std::string_view ascii)
{
    std::string bytes;
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes + std::string(2, '\0');
}

TEST_F(CindrelNewspaper, ThreeWordsSpeltOnThePageThenDoneSolveTheWordGame)
{
    const fs::path dictionary = home / "GameData/_Locations/Puzzles/Newspaper/dictionary.txt";
    const std::string before = testing_support::readFile(dictionary).value_or("");
    ASSERT_FALSE(before.empty());
    const fs::file_time_type changed = fs::last_write_time(dictionary);

    InputScript script;
    startInTheParlour(script);                                        // shots 0..2
    // The paper close up; what Dr. Orvek notes on picking it up, closed. (The message's close
    // button lies over the rows of words, which are empty then, not over the row of letters.)
    clickAndWait(script, kPaperX, kPaperY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kRestX, kRestY);                                // 3: the page
    // D A N G E R, then its G pressed: G, E and R go back to the row, "DAN" stays; no SUBMIT for
    // a word the dictionary has not.
    spell(script, {D, A, N, G, E, R});
    press(script, wordX(3), wordY(0));
    script.screenshot(kRestX, kRestY);                                // 4: "DAN"
    spell(script, {G, E, R});
    script.screenshot(kRestX, kRestY);                                // 5: "DANGER", SUBMIT
    clickButton(script, kSubmitX);
    spell(script, {R, E, D});
    clickButton(script, kSubmitX);
    spell(script, {S, A, N, D});
    clickButton(script, kSubmitX);
    script.screenshot(kRestX, kRestY);                                // 6: three words, DONE
    // "RED" again: refused in red in the fourth row, no SUBMIT; cleared.
    spell(script, {R, E, D});
    script.screenshot(kRestX, kRestY);                                // 7: "RED" refused
    clickButton(script, kClearX);
    clickButton(script, kDoneX);
    script.stay(kRestX, kRestY, framesOf(0.6));
    script.screenshot(kRestX, kRestY);                                // 8: the story's message
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kRestX, kRestY);                                // 9: solved
    clickAndWait(script, kArrowX, kArrowY, 1.6);
    script.screenshot(kRestX, kRestY);                                // 10: the parlour again
    quitTheGame(script);

    const std::string log = play(script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("not exist"), std::string::npos) << log;
    EXPECT_EQ(log.find("NewspaperWordPuzzle: Room"), std::string::npos) << log;
    EXPECT_EQ(log.find("cNewspaperWordPuzzle."), std::string::npos) << log;
    EXPECT_EQ(log.find("Cann't find Section"), std::string::npos) << log;
    const std::vector<std::string> events = storyEvents(log);
    EXPECT_EQ(std::count(events.begin(), events.end(), "WordsFound"), 1) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);

    const Shot parlour = shot(2), page = shot(3), dan = shot(4), danger = shot(5), three = shot(6), refused = shot(7),
               message = shot(8), solved = shot(9), back = shot(10);
    for (const Shot* s : {&parlour, &page, &dan, &danger, &three, &refused, &message, &solved, &back})
        ASSERT_TRUE(s->whole());
    // The page fills the play area over the parlour, and is gone again after the arrow (where
    // the message of coming back shows over the floor).
    EXPECT_GT(page.differing(parlour, 180, 0, 1024, 768), 200000);
    EXPECT_LT(back.differing(parlour, 180, 0, 1024, 590), 20000);
    // Before play: every tile in the row, none on the page, no button.
    for (int i = G; i <= S; ++i)
        EXPECT_TRUE(ivory(page, rowCorner(i))) << i;
    EXPECT_FALSE(ivory(page, wordCorner(0, 0)));
    // "DAN": D, A and N on the page, their places in the row empty; G, E and R back in the row;
    // no SUBMIT.
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(ivory(dan, wordCorner(k, 0))) << k;
    EXPECT_FALSE(ivory(dan, wordCorner(3, 0)));
    for (const Letter out : {D, A, N})
        EXPECT_FALSE(ivory(dan, rowCorner(out))) << out;
    for (const Letter in : {G, E, R})
        EXPECT_TRUE(ivory(dan, rowCorner(in))) << in;
    EXPECT_EQ(dan.differing(page, kSubmitX - 60, kButtonY - 18, kSubmitX + 60, kButtonY + 18), 0);
    // CLEAR shows while there is a word.
    EXPECT_GT(dan.differing(page, kClearX - 60, kButtonY - 18, kClearX + 60, kButtonY + 18), 500);
    // "DANGER", a word of the dictionary: six tiles on the page, SUBMIT shown.
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(ivory(danger, wordCorner(k, 0))) << k;
    EXPECT_GT(danger.differing(page, kSubmitX - 60, kButtonY - 18, kSubmitX + 60, kButtonY + 18), 500);
    // Three words found, in violet in the first three rows; the fourth row empty; the row of
    // letters whole again; DONE shown, SUBMIT and CLEAR not.
    for (const auto& [row, length] : {std::pair{0, 6}, std::pair{1, 3}, std::pair{2, 4}}) {
        for (int k = 0; k < length; ++k)
            EXPECT_TRUE(violet(three, wordCorner(k, row))) << row << " " << k;
        EXPECT_FALSE(violet(three, wordCorner(length, row))) << row;
    }
    EXPECT_FALSE(violet(three, wordCorner(0, 3)));
    for (int i = G; i <= S; ++i)
        EXPECT_TRUE(ivory(three, rowCorner(i))) << i;
    EXPECT_GT(three.differing(page, kDoneX - 60, kButtonY - 18, kDoneX + 60, kButtonY + 18), 500);
    EXPECT_EQ(three.differing(page, kSubmitX - 60, kButtonY - 18, kClearX + 60, kButtonY + 18), 0);
    // The story's message over the foot of the page, gone once closed (what it says of the words
    // written is the events' data test's).
    EXPECT_GT(message.differing(solved, 200, 560, 820, 700), 20000);
    // "RED" spelt again: its tiles in the fourth row in red ink over ivory, SUBMIT not offered;
    // every word found keeps its violet, "RED" of the second row too.
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(redInk(refused, wordX(k) - 26, wordY(3) - 26, wordX(k) + 26, wordY(3) + 26), 100) << k;
    for (const auto& [row, length] : {std::pair{0, 6}, std::pair{1, 3}, std::pair{2, 4}})
        for (int k = 0; k < length; ++k) {
            EXPECT_TRUE(violet(refused, wordCorner(k, row))) << row << " " << k;
            EXPECT_EQ(redInk(refused, wordX(k) - 26, wordY(row) - 26, wordX(k) + 26, wordY(row) + 26), 0) << row << " " << k;
        }
    EXPECT_EQ(refused.differing(page, kSubmitX - 60, kButtonY - 18, kSubmitX + 60, kButtonY + 18), 0);
    // Solved: the red stamp across the heading, the buttons gone, the words kept.
    EXPECT_GT(redInk(solved, kRoomX + 470, 126, kRoomX + 770, 246), 3000);
    EXPECT_EQ(redInk(three, kRoomX + 470, 126, kRoomX + 770, 246), 0);
    EXPECT_EQ(solved.differing(page, kSubmitX - 60, kButtonY - 18, kDoneX + 60, kButtonY + 18), 0);
    EXPECT_TRUE(violet(solved, wordCorner(0, 0)));

    // The game saved on quitting holds the page's record: the three words in the order found,
    // each in UTF-16 with its zero unit, after their count.
    const fs::path save = user.parent_path().parent_path() / "Saved Games/Pellumbra/Cindrel/Cindrel_ann.save";
    SaveLoadSystem system;
    ASSERT_TRUE(system.BeginLoad(save.string(), 4735)) << log;
    RawRecord record("NewspaperWordPuzzle : Newspaper");
    ASSERT_TRUE(system.LoadEntity(record));
    (void)system.Finish();
    const std::string saved(record.bytes.begin(), record.bytes.end());
    const std::size_t danger16 = saved.find(utf16z("DANGER")), red16 = saved.find(utf16z("RED")), sand16 = saved.find(utf16z("SAND"));
    ASSERT_NE(danger16, std::string::npos);
    EXPECT_EQ(saved.substr(danger16 - 4, 4), std::string("\x03\0\0\0", 4));
    EXPECT_EQ(red16, danger16 + 14);
    EXPECT_EQ(sand16, red16 + 8);

    // The dictionary was read, not written: the same bytes, the same time.
    EXPECT_EQ(testing_support::readFile(dictionary).value_or(""), before);
    EXPECT_EQ(fs::last_write_time(dictionary), changed);
}


} // namespace
} // namespace game_testing
