// The puzzle box on the parlour's mantelpiece played by a player, replayed headless: a new game
// of "Ashes at Wren Lane", the box opened close up from the mantelpiece, and its lid's sliding
// tiles put back in order by presses until the box opens and the calling card inside shows. The
// card, taken with a click, shows in the card dialog and then in the card album.
//
// The shuffle is drawn when the case starts, so the session cannot know it beforehand. The game
// is run twice with the same seed and the same input up to the box: the first run ends with a
// screenshot of the shuffled lid, from which the test reads each tile's place by the colour of
// its enamel plate and searches the fewest slides that bring every tile of the win list home;
// the second run replays the same start, must show the very same lid, and plays those slides as
// presses on the tiles, on to the opened box, the card, the story's event and the way back.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace game_testing;
using testing_support::InputScript;

// The lid's cells on the screen: 3 x 3 of 112 from (433, 152) (the room is drawn 179 to the right
// of its picture). Each tile's enamel plate is sampled at (81, 94) of its cell: a flat patch of
// the tile's own colour, or, in the free cell, the well's dark floor.
constexpr int kLidX = 433, kLidY = 152, kCell = 112, kSampleX = 81, kSampleY = 94;
// The plates' colours, tile 1 to 9 (CELL11 to CELL33 row by row), and the floor's.
constexpr std::array<std::array<int, 3>, 9> kPlates{{{200, 40, 40}, {236, 140, 30}, {226, 206, 40}, {50, 150, 60}, {30, 150, 160},
    {40, 80, 196}, {120, 60, 170}, {226, 110, 170}, {240, 240, 232}}};
constexpr std::array<int, 3> kFloor{34, 22, 30};
// The tiles of the room's win list (its win_order: all but the plain corners 1 and 9).
constexpr std::array<int, 7> kListed{2, 3, 4, 5, 6, 7, 8};
// The box on the parlour's mantelpiece; the way back out of the box (its arrow); where the
// pointer waits while a screenshot is taken, off the tiles.
constexpr int kBoxX = 612, kBoxY = 228, kArrowX = 227, kArrowY = 740, kParkX = 960, kParkY = 420;

// The lid as the tiles stand: for each cell, row by row, the tile's number, 0 for the free cell.
using Lid = std::array<int, 9>;

std::string describe(const Lid& lid)
{
    std::ostringstream out;
    for (int i = 0; i < 9; ++i)
        out << lid[static_cast<std::size_t>(i)] << (i % 3 == 2 ? (i < 8 ? " / " : "") : " ");
    return out.str();
}

// The lid read from a screenshot; nothing when a plate's colour is none of the tiles' nor the
// floor's.
std::optional<Lid> readLid(const Shot& shot)
{
    Lid lid{};
    for (int cell = 0; cell < 9; ++cell) {
        const auto c = shot.at(kLidX + cell % 3 * kCell + kSampleX, kLidY + cell / 3 * kCell + kSampleY);
        const auto near = [&](const std::array<int, 3>& want) {
            return std::abs(c[0] - want[0]) + std::abs(c[1] - want[1]) + std::abs(c[2] - want[2]) < 30;
        };
        int found = near(kFloor) ? 0 : -1;
        for (int tile = 1; tile <= 9 && found < 0; ++tile)
            if (near(kPlates[static_cast<std::size_t>(tile - 1)]))
                found = tile;
        if (found < 0)
            return std::nullopt;
        lid[static_cast<std::size_t>(cell)] = found;
    }
    return lid;
}

bool isSolved(const Lid& lid)
{
    return std::all_of(kListed.begin(), kListed.end(), [&](int tile) { return lid[static_cast<std::size_t>(tile - 1)] == tile; });
}

// The lid after a tile at the cell slid into the free cell beside it.
Lid slid(Lid lid, int cell)
{
    const auto free = static_cast<std::size_t>(std::find(lid.begin(), lid.end(), 0) - lid.begin());
    std::swap(lid[free], lid[static_cast<std::size_t>(cell)]);
    return lid;
}

// The fewest slides (the cells pressed, in order) that bring every listed tile home: a search
// breadth first over the lids the slides reach. Empty when the lid is solved already or none
// reaches it.
std::vector<int> fewestSlides(const Lid& start)
{
    const auto key = [](const Lid& lid) {
        std::uint64_t k = 0;
        for (const int tile : lid)
            k = k * 16 + static_cast<std::uint64_t>(tile);
        return k;
    };
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, int>> from;  // lid: the lid before, the cell pressed
    std::deque<Lid> queue{start};
    from[key(start)] = {0, -1};
    while (!queue.empty()) {
        const Lid lid = queue.front();
        queue.pop_front();
        const int free = static_cast<int>(std::find(lid.begin(), lid.end(), 0) - lid.begin());
        for (const int cell : {free - 3, free + 3, free % 3 > 0 ? free - 1 : -1, free % 3 < 2 ? free + 1 : -1}) {
            if (cell < 0 || cell > 8)
                continue;
            const Lid next = slid(lid, cell);
            if (!from.emplace(key(next), std::make_pair(key(lid), cell)).second)
                continue;
            if (isSolved(next)) {
                std::vector<int> cells;
                for (std::uint64_t at = key(next); at != key(start); at = from[at].first)
                    cells.insert(cells.begin(), from[at].second);
                return cells;
            }
            queue.push_back(next);
        }
    }
    return {};
}

class CindrelPuzzleBox : public WrenLaneSession {
protected:
    // The calling card in the opened box (208 x 128 at (318, 248) of the picture); the card
    // dialog's Continue; the panel's Clues button and the help window's OK. In the card album,
    // drawn at the play area's left (179), the calling card's thumbnail, 160 x 200 at (91, 460),
    // and its face colour.
    static constexpr int kCardX = 179 + 318 + 104, kCardY = 248 + 64, kCardContinueX = 512, kCardContinueY = 432;
    static constexpr int kCluesX = 34, kCluesY = 650, kHelpOkX = 512, kHelpOkY = 618;
    static constexpr int kThumbX = 179 + 91, kThumbY = 460, kThumbWidth = 160, kThumbHeight = 200;
    static constexpr std::array<int, 3> kCardFace{236, 228, 212};

    // From the new game's parlour into the box close up (its zoom), the pointer then resting off
    // the tiles: screenshot 3, the shuffled lid.
    static void openTheBox(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kBoxX, kBoxY, 1.2);
        // What Dr. Orvek notes on first taking the box down, closed.
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        park(script, 0.2);
        script.screenshot(kParkX, kParkY);                             // 3: the shuffled lid
    }
    static void park(InputScript& script, double seconds) { script.stay(kParkX, kParkY, framesOf(seconds)); }
    // A press on the tile standing at the cell, at its middle.
    static void press(InputScript& script, int cell)
    {
        script.tap(kLidX + cell % 3 * kCell + kCell / 2, kLidY + cell / 3 * kCell + kCell / 2);
        script.stay(kLidX + cell % 3 * kCell + kCell / 2, kLidY + cell / 3 * kCell + kCell / 2);
    }
};

TEST_F(CindrelPuzzleBox, TheShuffledLidReadFromAScreenshotThenSolvedByPlayInASecondRunToTheCallingCard)
{
    // The first run: as far as the shuffled lid.
    InputScript toTheBox;
    openTheBox(toTheBox);
    // The input ends here, and with it the run.
    park(toTheBox, 0.1);
    const std::string firstLog = play(toTheBox);
    const Shot firstLid = shot(3);
    ASSERT_TRUE(firstLid.whole()) << firstLog;
    // The second run starts where the first did: without the first run's player, save and
    // screenshots (with them, Play would continue the saved game, and the screenshots would be
    // numbered on from the first run's).
    std::filesystem::remove_all(dir / "data");
    const std::optional<Lid> shuffled = readLid(firstLid);
    ASSERT_TRUE(shuffled) << "a plate of the lid is of no tile's colour\n" << firstLog;
    // Eight tiles, each once, and the free cell, which is a plain corner's: the hidden tile is never
    // a listed one.
    Lid sorted = *shuffled;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted[0], 0) << describe(*shuffled);
    ASSERT_NE(sorted[1], 0) << describe(*shuffled);
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << describe(*shuffled);
    int hidden = 1;
    while (std::find(shuffled->begin(), shuffled->end(), hidden) != shuffled->end())
        ++hidden;
    EXPECT_TRUE(hidden == 1 || hidden == 9) << "the hidden tile " << hidden << " is a listed one";
    ASSERT_FALSE(isSolved(*shuffled)) << describe(*shuffled);
    const std::vector<int> slides = fewestSlides(*shuffled);
    ASSERT_FALSE(slides.empty()) << "no slides solve " << describe(*shuffled);

    // The second run: the same start, then the slides, half of them, a screenshot, the rest.
    const std::size_t half = slides.size() / 2;
    InputScript session;
    openTheBox(session);
    for (std::size_t i = 0; i < slides.size(); ++i) {
        if (i == half) {
            park(session, 0.2);
            session.screenshot(kParkX, kParkY);                        // 4: midway
        }
        press(session, slides[i]);
    }
    // The box fades in over a second, then the card shows and the story's message comes up.
    park(session, 1.6);
    session.screenshot(kParkX, kParkY);                                // 5: the box opened
    clickAndWait(session, kMessageCloseX, kMessageCloseY, 0.4);
    // The card taken: the card dialog, then the card album's introduction, closed; the album by
    // the panel's Clues, its help on the first visit, OK, and its tip at the card, closed.
    clickAndWait(session, kCardX, kCardY, 2.8);
    session.screenshot(kParkX, kParkY);                                // 6: the card dialog
    clickAndWait(session, kCardContinueX, kCardContinueY, 0.6);
    closeTheTips(session, {"card_room_intro"});
    clickAndWait(session, kCluesX, kCluesY, 1.0);
    clickAndWait(session, kHelpOkX, kHelpOkY, 0.6);
    closeTheTipBalloon(session, kParkX, kParkY);
    session.screenshot(kParkX, kParkY);                                // 7: the card album
    clickAndWait(session, kBackX, kBackY, 1.0);
    clickAndWait(session, kArrowX, kArrowY, 1.0);
    session.screenshot(kParkX, kParkY);                                // 8: back in the parlour
    quitTheGame(session);
    const std::string log = play(session);

    // The same seed and the same input up to the box: the same shuffle.
    const Shot lid = shot(3);
    ASSERT_TRUE(lid.whole()) << log;
    ASSERT_EQ(lid.differing(firstLid, kLidX, kLidY, kLidX + 3 * kCell, kLidY + 3 * kCell), 0)
        << "the second run, with the same seed and input, shuffled the lid otherwise: " << describe(*shuffled) << " then "
        << (readLid(lid) ? describe(*readLid(lid)) : std::string("unreadable"));

    // Midway the tiles stand as the slides so far leave them.
    Lid expected = *shuffled;
    for (std::size_t i = 0; i < half; ++i)
        expected = slid(expected, slides[i]);
    const std::optional<Lid> midway = readLid(shot(4));
    ASSERT_TRUE(midway);
    EXPECT_EQ(describe(*midway), describe(expected));

    // Opened: the red velvet where the tiles were, the cream card on it.
    const Shot opened = shot(5);
    ASSERT_TRUE(opened.whole());
    const auto velvet = opened.at(kLidX + 30, kLidY + 300);
    EXPECT_GT(velvet[0], 80);
    EXPECT_LT(velvet[1], 50);
    const auto card = opened.at(179 + 318 + 20, 248 + 20);
    EXPECT_GT(card[0] + card[1] + card[2], 600);
    // The card taken out of the box, in the card dialog, and in the card album, on its own place
    // in the drawer's second row.
    const Shot dialog = shot(6), album = shot(7);
    ASSERT_TRUE(dialog.whole());
    ASSERT_TRUE(album.whole());
    EXPECT_GT(dialog.differing(opened, 330, 200, 700, 500), 20000);
    EXPECT_GT(album.differing(opened, kThumbX, kThumbY, kThumbX + kThumbWidth, kThumbY + kThumbHeight), 20000);
    const auto face = meanAt(album, kThumbX + kThumbWidth / 2, kThumbY + kThumbHeight / 2);
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(face[c], kCardFace[c], 12) << c;
    // Back in the parlour: its fireplace where the box stood (the parlour's magic stars sparkle
    // about the box itself).
    EXPECT_EQ(shot(8).differing(shot(2), 440, 264, 760, 340), 0);

    // The box's event fired, and nothing was missing on the way.
    const std::vector<std::string> events = storyEvents(log);
    EXPECT_NE(std::find(events.begin(), events.end(), "TilesOpened"), events.end()) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("not exist"), std::string::npos) << log;
    EXPECT_EQ(log.find("PiatnashkiRoom: "), std::string::npos) << log;
    std::vector<std::string> tips = kParlourTips;
    tips.insert(tips.end(), {"card_room_intro", "card_room_click_card"});
    EXPECT_EQ(tipsShown(log), tips);
}

} // namespace
