// The village hall's bookings book, played in the game program: a new game's parlour, out
// through the front door into the street and up through the hall's lit upstairs window to the
// book open on the committee table, the page for the night of the fire torn out. The lump of
// coal by the book is taken into the inventory and carried out of it over the next page, which
// strokes of the mouse with the button held rub grey, band by band, the letters the pen pressed
// into it staying pale in the grey. Once most of the page is rubbed the whole writing shows, the
// coal goes back into the inventory and the case's event fires; going back to the street takes
// the coal away.
//
// The room offers no Solve (its class does not switch it on): the panel shows no Solve button,
// neither on coming in nor with the coal in the inventory.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelAppointmentBook : public WrenLaneSession {
public:
    // The book completed from the frame it is entered, the tutorial tips off: Dr. Orvek's first
    // note there closed, the coal taken and carried over the page, the page rubbed until the
    // writing shows and the case's message of it closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        pickUpTheCoal(script);
        holdTheCoal(script);
        rub(script, 0, kStrokes);
        script.stay(kParkX, kParkY, framesOf(0.4));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, and the village hall's lit upstairs window in the street.
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kHallWindowX = 777, kHallWindowY = 158;
    static constexpr int kRoomX = 179;
    // The pressed part of the page, 330 x 200 at picture (446, 236), as room.ini's pagerect has
    // it. The coal's brush (56 x 56) dabs from the pointer to its lower right, each dab thrown
    // up to 9 pixels off; a dab that would start above or left of the page or reach past its
    // right or bottom edge rubs nothing. So the strokes run from 10 to 264 pixels into the page,
    // 24 rows apart from its 10th row down.
    static constexpr int kPageX = kRoomX + 446, kPageY = 236, kPageW = 330, kPageH = 200;
    // Six strokes rub well over the share of the page that brings the writing out, wherever the
    // dabs are thrown.
    static constexpr int kStrokeFrom = 10, kStrokeTo = 264, kStrokeStep = 14, kStrokeRows = 24, kStrokes = 6;
    // The coal on the table, 52 x 40 at picture (700, 690); the inventory strip's first cell;
    // where the pointer waits, on the table above the book.
    static constexpr int kCoalX = kRoomX + 700 + 26, kCoalY = 690 + 20;
    static constexpr int kFirstCellX = 45, kFirstCellY = 720;
    static constexpr int kParkX = kRoomX + 420, kParkY = 50;

    // The page's pixels in the rows of the page from top to bottom (page coordinates), across
    // the writing (page x 12 to 280): those darkened by the coal (the paper is near white), and
    // those left pale (the paper, or a letter in the grey).
    static int darkIn(const Shot& s, int top, int bottom) { return countIn(s, top, bottom, [](int v) { return v < 110; }); }
    static int paleIn(const Shot& s, int top, int bottom) { return countIn(s, top, bottom, [](int v) { return v > 170; }); }
    template <typename Test>
    static int countIn(const Shot& s, int top, int bottom, Test test)
    {
        int n = 0;
        for (int y = kPageY + top; y < kPageY + bottom; ++y)
            for (int x = kPageX + 12; x < kPageX + 280; ++x) {
                const auto c = s.at(x, y);
                n += test((c[0] + c[1] + c[2]) / 3) ? 1 : 0;
            }
        return n;
    }
    // The bands of the page's three lines of writing, and the size of each.
    static constexpr int kFirstLineTop = 30, kFirstLineBottom = 54, kLastLineTop = 150, kLastLineBottom = 174;
    static constexpr int kBand = (280 - 12) * 24;

    // From the new game's parlour out into the street (screenshot 3) and up through the hall's
    // window to the book: Dr. Orvek's first note there closed. Screenshot 4: the book as entered.
    static void upToTheBook(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        script.screenshot(kParkX, kParkY);                             // 3: the street
        clickAndWait(script, kHallWindowX, kHallWindowY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(kParkX, kParkY);                             // 4: entered
    }
    // The coal taken from the table: it flies into the inventory, whose first thing brings its
    // tutorial tip; then out of the strip onto the mouse.
    static void takeTheCoal(InputScript& script)
    {
        pickUpTheCoal(script);
        closeTheTips(script, {"inventory"});
        script.screenshot(kParkX, kParkY);                             // 5: the coal in the inventory
        holdTheCoal(script);
    }
    static void pickUpTheCoal(InputScript& script) { clickAndWait(script, kCoalX, kCoalY, 2.6); }
    static void holdTheCoal(InputScript& script) { clickAndWait(script, kFirstCellX, kFirstCellY, 0.2); }
    // Strokes of the coal across the page, left to right, the k-th from the top kStrokeRows
    // rows below the one before: those from the first given on.
    static void rub(InputScript& script, int first, int strokes)
    {
        for (int k = first; k < first + strokes; ++k)
            script.drag(kPageX + kStrokeFrom, kPageY + kStrokeFrom + k * kStrokeRows, kPageX + kStrokeTo, kStrokeStep);
    }
};

// In the item locator's tour, the book is completed by play.
const TourStopRegistration kAppointmentBookTourStop({"AppointmentBook", &CindrelAppointmentBook::completeFromEntry, 0});

TEST_F(CindrelAppointmentBook, RubbingThePageWithCoalBringsOutTheWritingPressedIntoItFromTheTornPage)
{
    InputScript script;
    upToTheBook(script);
    takeTheCoal(script);
    // Two strokes: the band of the first line of writing rubbed, the rest of the page not yet.
    rub(script, 0, 2);
    script.screenshot(kPageX + kPageW - 20, kPageY + kPageH + 40);   // 6: half rubbed
    rub(script, 2, kStrokes - 2);
    script.stay(kParkX, kParkY, framesOf(0.4));
    script.screenshot(kParkX, kParkY);                                 // 7: the writing, the case's note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 8: the note closed
    // Back to the street: the coal leaves the inventory.
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 9: the street again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "AppointmentBookRoom:", "cPaintLayer:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "BookRubbed"})) << log;
    std::vector<std::string> tips = kParlourTips;
    tips.push_back("inventory");
    EXPECT_EQ(tipsShown(log), tips);
    ASSERT_NE(log.find("CInvestigation. Room 'AppointmentBook'"), std::string::npos) << log;

    const Shot street = shot(3), entered = shot(4), held = shot(5), half = shot(6), revealed = shot(7),
               closed = shot(8), back = shot(9);
    for (const Shot* s : {&street, &entered, &held, &half, &revealed, &closed, &back})
        ASSERT_TRUE(s->whole());
    // Entered: the page pale all over, nothing of the writing to see. No Solve button, neither
    // then nor with the coal in the inventory: its place on the panel as bare as in the street.
    EXPECT_EQ(darkIn(entered, 0, kPageH), 0);
    EXPECT_EQ(entered.differing(street, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    EXPECT_EQ(held.differing(street, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // The coal gone from the table into the inventory's first cell.
    EXPECT_GT(held.differing(entered, kCoalX - 26, kCoalY - 20, kCoalX + 26, kCoalY + 20), 300);
    EXPECT_GT(held.differing(entered, kFirstCellX - 30, kFirstCellY - 30, kFirstCellX + 30, kFirstCellY + 30), 200);
    // Half rubbed: the first line's band grey, its letters pale in the grey; the last line's
    // band still the bare paper.
    EXPECT_GT(darkIn(half, kFirstLineTop, kFirstLineBottom), kBand / 2);
    EXPECT_GT(paleIn(half, kFirstLineTop, kFirstLineBottom), kBand / 12);
    EXPECT_EQ(darkIn(half, kLastLineTop, kLastLineBottom), 0);
    // The writing out: the last line's band grey too, its letters pale; the first line's as it
    // was rubbed. The case's note over the panel, then closed: the page stays as it is.
    for (const Shot* s : {&revealed, &closed}) {
        EXPECT_GT(darkIn(*s, kLastLineTop, kLastLineBottom), kBand / 2);
        EXPECT_GT(paleIn(*s, kLastLineTop, kLastLineBottom), kBand / 12);
        EXPECT_GT(darkIn(*s, kFirstLineTop, kFirstLineBottom), kBand / 2);
    }
    EXPECT_EQ(revealed.differing(closed, kPageX, kPageY, kPageX + kPageW, kPageY + kPageH), 0);
    // Back in the street, the coal is gone from the inventory: its cell as it was before.
    EXPECT_EQ(back.differing(street, kFirstCellX - 30, kFirstCellY - 30, kFirstCellX + 30, kFirstCellY + 30), 0);
}

} // namespace
} // namespace game_testing
