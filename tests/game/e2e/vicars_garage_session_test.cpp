// The vicar's garage off Wren Lane, played in the game program: a new game's parlour, out
// through the front door into the street and in at the garage's door, where four pieces of linen
// lie folded on the bench and the basket under a washing line; the tea towel dropped on the wall
// goes back to the basket; the sheet dropped on the tea towel's place on the line hangs in its
// own place, and the other three each in theirs; every piece hung is counted down through Dr.
// Orvek's scripts, the last ends his task there (struck through on the notepad) and the case's
// event fires; the panel's Back leads out into the street. A second run leaves the game with
// two pieces hung and continues it, and the count goes on. The room offers no Solve.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelVicarsGarage : public WrenLaneSession {
public:
    // The garage completed from the frame it is entered: Dr. Orvek's first note there closed,
    // the four pieces hung each in its place and the case's message of it closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        hangInTheirPlaces(script, {kSheet, kSurplice, kCloth, kTowel});
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's garage door.
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kGarageX = 671, kGarageY = 464;
    // The room is drawn 179 to the right of its picture.
    static constexpr int kRoomX = 179;
    struct Rect {
        int left, top, width, height;
        int x() const { return kRoomX + left + width / 2; }
        int y() const { return top + height / 2; }
    };
    struct Linen {
        const char* name;
        Rect folded;  // where it lies folded, in the picture
        Rect hung;    // where it hangs on the line
    };
    // The sheet and the tea towel on the basket, the surplice and the altar cloth on the bench;
    // on the line from the left the sheet, the surplice, the cloth and the towel.
    static constexpr Linen kSheet{"sheet", {664, 576, 90, 40}, {60, 146, 170, 250}};
    static constexpr Linen kSurplice{"surplice", {428, 620, 96, 40}, {262, 146, 150, 270}};
    static constexpr Linen kCloth{"cloth", {532, 620, 100, 40}, {444, 146, 160, 190}};
    static constexpr Linen kTowel{"towel", {756, 584, 70, 32}, {640, 146, 110, 150}};
    // The part of a piece's place on the line below its pegs, on the screen.
    static int changed(const Shot& a, const Shot& b, const Rect& r)
    {
        return a.differing(b, kRoomX + r.left, r.top + 30, kRoomX + r.left + r.width, r.top + r.height);
    }
    static int area(const Rect& r) { return r.width * (r.height - 30); }
    // Where a piece is carried to and dropped off the line: the wall above the bench.
    static constexpr int kCarryX = kRoomX + 420, kCarryY = 500;
    // Where the pointer waits: on the roof's beams.
    static constexpr int kParkX = kRoomX + 420, kParkY = 20;

    // Into the street and in at the garage's door; Dr. Orvek's first note closed.
    static void enterTheGarage(InputScript& script)
    {
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        clickAndWait(script, kGarageX, kGarageY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }
    // A piece taken up from where it lies and dropped at (x, y) of the screen; then a second for
    // it to show on the line.
    static void hang(InputScript& script, const Linen& linen, int x, int y)
    {
        clickAndWait(script, linen.folded.x(), linen.folded.y(), 0.2);
        script.stay(x, y, 3);
        clickAndWait(script, x, y, 1.0);
    }
    // Each of the pieces dropped on its own place on the line.
    static void hangInTheirPlaces(InputScript& script, std::initializer_list<Linen> linens)
    {
        for (const Linen& linen : linens)
            hang(script, linen, linen.hung.x(), linen.hung.y());
    }
};

// In the item locator's tour, the garage is completed by play.
const TourStopRegistration kVicarsGarageTourStop({"VicarsGarage", &CindrelVicarsGarage::completeFromEntry, 0});

TEST_F(CindrelVicarsGarage, FourLinensHungOnTheLineEndTheTaskAndFireTheEvent)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    enterTheGarage(script);
    script.screenshot(kParkX, kParkY);                                 // 3: entered
    // The tea towel carried by its top edge, then dropped on the wall below the line: it goes
    // back to the basket.
    clickAndWait(script, kTowel.folded.x(), kTowel.folded.y(), 0.2);
    script.stay(kCarryX, kCarryY, 3);
    script.screenshot(kCarryX, kCarryY);                               // 4: carried
    clickAndWait(script, kCarryX, kCarryY, 1.0);
    script.stay(kParkX, kParkY, 2);
    script.screenshot(kParkX, kParkY);                                 // 5: back on the basket
    // The sheet dropped on the tea towel's place hangs in its own.
    hang(script, kSheet, kTowel.hung.x(), kTowel.hung.y());
    script.stay(kParkX, kParkY, 2);
    script.screenshot(kParkX, kParkY);                                 // 6: the sheet hung
    hangInTheirPlaces(script, {kSurplice, kCloth, kTowel});
    script.stay(kParkX, kParkY, framesOf(1.0));
    script.screenshot(kParkX, kParkY);                                 // 7: all four, the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 8: the note closed
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 9: the street again
    quitTheGame(script);
    const std::string log = play(script);

    // "use item '": the personage refusing the use of a carried item it has no script line for.
    for (const char* fault : {"Error", "not exist", "has no", "Not find", "use item '"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "LinenHung"})) << log;
    const std::size_t in = log.find("CInvestigation. Room 'VicarsGarage'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenStreet'", in), std::string::npos) << log;

    const Shot entered = shot(3), carried = shot(4), back = shot(5), sheet = shot(6), hung = shot(7), closed = shot(8),
               street = shot(9);
    for (const Shot* s : {&entered, &carried, &back, &sheet, &hung, &closed, &street})
        ASSERT_TRUE(s->whole());
    const auto folded = [](const Shot& a, const Shot& b, const Linen& linen) {
        const Rect& r = linen.folded;
        return a.differing(b, kRoomX + r.left, r.top, kRoomX + r.left + r.width, r.top + r.height);
    };
    // Carried: gone from the basket and held under the pointer by the middle of its top edge,
    // its red check hanging below the pointer.
    EXPECT_GT(folded(entered, carried, kTowel), kTowel.folded.width * kTowel.folded.height / 2);
    const auto held = meanAt(carried, kCarryX, kCarryY + 14);
    EXPECT_GT(held[0], held[1] + 40) << held[0] << " " << held[1] << " " << held[2];
    // The tea towel lies on the basket again as it lay, and nothing hangs.
    EXPECT_EQ(folded(entered, back, kTowel), 0);
    for (const Linen& linen : {kSheet, kSurplice, kCloth, kTowel})
        EXPECT_EQ(changed(entered, back, linen.hung), 0) << linen.name;
    // The sheet, dropped on the tea towel's place, hangs in its own and has left the basket; the
    // tea towel's place is bare.
    EXPECT_GT(changed(entered, sheet, kSheet.hung), area(kSheet.hung) * 3 / 4);
    EXPECT_GT(folded(entered, sheet, kSheet), kSheet.folded.width * kSheet.folded.height / 2);
    for (const Linen& linen : {kSurplice, kCloth, kTowel})
        EXPECT_EQ(changed(entered, sheet, linen.hung), 0) << linen.name;
    // All four on the line, with the note; the altar cloth's gold cross and the tea towel's red
    // check where they hang; none left folded.
    for (const Linen& linen : {kSheet, kSurplice, kCloth, kTowel}) {
        EXPECT_GT(changed(entered, closed, linen.hung), area(linen.hung) / 2) << linen.name;
        EXPECT_GT(folded(entered, closed, linen), linen.folded.width * linen.folded.height / 2) << linen.name;
    }
    const auto cross = meanAt(closed, kCloth.hung.x(), kCloth.hung.top + 80);
    EXPECT_TRUE(cross[0] > 180 && cross[1] > 140 && cross[2] < 110) << cross[0] << " " << cross[1] << " " << cross[2];
    const auto check = meanAt(closed, kTowel.hung.x(), kTowel.hung.y());
    EXPECT_GT(check[0], check[1] + 40);
    EXPECT_GT(hung.brightness(kRoomX + 200, 650, kRoomX + 400, 700), 450);
    // The notepad's line of the task, the last piece on the line, is struck through once it hangs.
    EXPECT_GT(sheet.differing(closed, 10, 420, 172, 456), 100);
    EXPECT_EQ(entered.differing(sheet, 10, 420, 172, 456), 0);
    // Out in the street.
    EXPECT_GT(street.differing(closed, kRoomX, 60, 1024, 600), 200000);
}

// Two pieces hung, the game left with saving and continued from the main menu: the garage as it
// was left, the two on the line and two folded, and the count goes on where it stopped, so that
// the last of the other two ends the task and fires the case's event.
TEST_F(CindrelVicarsGarage, ASavedGarageGoesOnCountingWhereItStopped)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    enterTheGarage(script);
    script.screenshot(kParkX, kParkY);                                 // 3: entered
    hangInTheirPlaces(script, {kSheet, kCloth});
    script.screenshot(kParkX, kParkY);                                 // 4: two hung
    quitWithSaving(script);
    clickAndWait(script, kMenuX, kPlayY, 2.0);
    script.screenshot(kParkX, kParkY);                                 // 5: continued
    hangInTheirPlaces(script, {kSurplice, kTowel});
    script.stay(kParkX, kParkY, framesOf(1.0));
    script.screenshot(kParkX, kParkY);                                 // 6: all four, the note
    quitTheGame(script);
    const std::string log = play(script);

    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "LinenHung"})) << log;
    for (const char* fault : {"Error", "not exist", "has no", "Not find", "use item '"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    const Shot entered = shot(3), two = shot(4), continued = shot(5), four = shot(6);
    for (const Shot* s : {&entered, &two, &continued, &four})
        ASSERT_TRUE(s->whole());
    // Continued: the garage as it was left, below the beams where the pointer waits.
    EXPECT_EQ(two.differing(continued, kRoomX, 60, 1024, 768), 0);
    // The count shows in the task Dr. Orvek notes on coming back in: two pieces still to hang.
    EXPECT_GT(entered.differing(continued, 10, 370, 172, 420), 100);
    for (const Linen& linen : {kSheet, kSurplice, kCloth, kTowel})
        EXPECT_GT(changed(entered, four, linen.hung), area(linen.hung) / 2) << linen.name;
}

} // namespace
} // namespace game_testing
