// The village tea room on Wren Street, played in the game program: a new game's parlour, out by
// the front door into the street and in at the tea room's door, close up; the cup taken from the
// dresser and set down on the trivet, where it does not belong, so that it goes back to its
// shelf; then the cup onto its saucer, the teapot from the counter onto the trivet, the sponge
// onto the cake plate and the milk jug from the dresser onto the doily, each shown standing in
// its place; the table laid, the case's event fires and its message shows; the panel's Back
// leads out into the street again. The room offers no Solve. And a notice picked up by the notice
// board, carried from the inventory strip onto the tea-room table where nothing takes it: it goes
// back into the strip, not back onto the board's flagstones.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelTeaRoom : public WrenLaneSession {
public:
    // The tea room completed from the frame it is entered: Dr. Orvek's first note there closed,
    // the table laid and the case's message of it closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        layTheTable(script);
        script.stay(kParkX, kParkY, framesOf(0.8));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, then the tea room's door in the street (drawn 179 to the right of
    // its picture); a pointer waiting on the bare wallpaper at the tea room's right.
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kTeaRoomX = 391, kTeaRoomY = 464;
    static constexpr int kParkX = 1000, kParkY = 150;
    // The tea room is drawn 179 to the right of its picture too. The middle of each thing where it
    // was put away (the cup and the jug on the dresser, the teapot and the sponge on the counter),
    // and the middle of each place on the table, where it is set down.
    static constexpr int kRoomX = 179;
    struct Point {
        int x, y;
    };
    static constexpr Point kCup{kRoomX + 93, 272}, kJug{kRoomX + 170, 426}, kTeapot{kRoomX + 720, 338}, kCake{kRoomX + 810, 354};
    static constexpr Point kSaucer{kRoomX + 262, 576}, kTrivet{kRoomX + 424, 516}, kPlate{kRoomX + 588, 579}, kDoily{kRoomX + 424, 644};
    // Where each thing's middle lies once it stands in its place: the cup above its saucer, the
    // teapot above its trivet, the sponge on its plate, the jug on its doily.
    static constexpr Point kCupSet{kRoomX + 257, 560}, kTeapotSet{kRoomX + 424, 486}, kCakeSet{kRoomX + 588, 566},
        kJugSet{kRoomX + 422, 622};
    // Where the pointer carries the cup, over the wallpaper below the window; the cup's blue band
    // then lies 9 pixels above the pointer, its middle 3 to the left.
    static constexpr Point kCarry{520, 420};
    // A point of the message panel left of its text, over the floor while it does not show.
    static constexpr Point kMessage{280, 700};
    // The notice board in the street; on it (drawn 179 to the right of its picture too) the
    // folded jumble flyer lying on the flagstones, and where the pointer waits over the wall.
    static constexpr Point kBoard{467, 615}, kFlyer{kRoomX + 438, 708}, kBoardPark{kRoomX + 780, 20};
    // The inventory strip's first cell.
    static constexpr Point kFirstCell{44, 722};

    // White china and cream glaze, light in every channel.
    static bool china(std::array<int, 3> p) { return p[0] > 190 && p[1] > 180 && p[2] > 160; }
    // The rose tablecloth.
    static bool cloth(std::array<int, 3> p) { return p[0] > p[1] + 60 && p[0] > p[2] + 50 && p[1] < 110; }
    // The teapot's brown glaze: dark, red over blue.
    static bool glaze(std::array<int, 3> p) { return p[0] < 170 && p[1] < 110 && p[0] > p[2] + 40; }
    // The sponge: golden, a little cream and jam in it.
    static bool sponge(std::array<int, 3> p) { return p[0] > 180 && p[1] > 120 && p[0] > p[2] + 40; }
    // The wallpaper's cream and sage stripes.
    static bool wallpaper(std::array<int, 3> p) { return p[1] > 180 && p[2] > 150; }
    // The dresser's dark oak behind its shelves.
    static bool oak(std::array<int, 3> p) { return p[0] < 110 && p[0] > p[2] + 20; }
    // The trivet's tile: white with a blue ring and flower, bluer than anything about it.
    static bool tile(std::array<int, 3> p) { return p[2] > 170 && p[2] > p[0] + 15; }
    // The message panel's parchment.
    static bool parchment(std::array<int, 3> p) { return p[0] > 200 && p[1] > 180 && p[2] > 140; }
    // The blue band of a cup.
    static bool band(std::array<int, 3> p) { return p[2] > p[0] + 60; }
    // The jumble flyer's pink paper, in the strip and lying on the flagstones.
    static bool flyer(std::array<int, 3> p) { return p[0] > 185 && p[1] > 130 && p[1] < 170 && p[2] > 150 && p[2] < 185; }

    static void carryTo(InputScript& script, Point from, Point to)
    {
        clickAndWait(script, from.x, from.y, 0.2);
        script.stay(to.x, to.y, 3);
        clickAndWait(script, to.x, to.y, 0.3);
    }
    // Each thing onto its own place; the last one lays the table and the case's message shows.
    static void layTheTable(InputScript& script)
    {
        carryTo(script, kCup, kSaucer);
        carryTo(script, kTeapot, kTrivet);
        carryTo(script, kCake, kPlate);
        carryTo(script, kJug, kDoily);
    }
};

// In the item locator's tour, the tea room is completed by play.
const TourStopRegistration kTeaRoomTourStop({"TeaRoom", &CindrelTeaRoom::completeFromEntry, 0});

TEST_F(CindrelTeaRoom, TheCornerTableLaidWithEachThingInItsPlaceAfterAWrongOneWentBack)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    clickAndWait(script, kTeaRoomX, kTeaRoomY, 1.6);
    // Dr. Orvek's first note in the tea room, closed.
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.stay(kParkX, kParkY, 3);
    script.screenshot(kParkX, kParkY);                                 // 3: entered
    // The cup taken up from the dresser and carried over the wallpaper.
    clickAndWait(script, kCup.x, kCup.y, 0.2);
    script.stay(kCarry.x, kCarry.y, 5);
    script.screenshot(kCarry.x, kCarry.y);                             // 4: carried
    // Set down on the trivet, the teapot's place: it goes back to its shelf.
    script.stay(kTrivet.x, kTrivet.y, 3);
    clickAndWait(script, kTrivet.x, kTrivet.y, 0.3);
    script.stay(kParkX, kParkY, 3);
    script.screenshot(kParkX, kParkY);                                 // 5: sent back
    layTheTable(script);
    script.stay(kParkX, kParkY, framesOf(0.8));
    script.screenshot(kParkX, kParkY);                                 // 6: laid, the message
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.stay(kParkX, kParkY, 3);
    script.screenshot(kParkX, kParkY);                                 // 7: laid
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 8: the street again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "TeaRoomPuzzle:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "TableLaid"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    const std::size_t street = log.find("CInvestigation. Room 'WrenStreet'");
    ASSERT_NE(street, std::string::npos) << log;
    const std::size_t in = log.find("CInvestigation. Room 'TeaRoom'", street);
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenStreet'", in), std::string::npos) << log;

    const Shot entered = shot(3), carried = shot(4), back = shot(5), laid = shot(6), closed = shot(7), out = shot(8);
    for (const Shot* s : {&entered, &carried, &back, &laid, &closed, &out})
        ASSERT_TRUE(s->whole());
    // Entered: each thing where it was put away, each place on the table bare.
    EXPECT_TRUE(china(meanAt(entered, kCup.x, kCup.y)));
    EXPECT_TRUE(china(meanAt(entered, kJug.x, kJug.y)));
    EXPECT_TRUE(glaze(meanAt(entered, kTeapot.x, kTeapot.y)));
    EXPECT_TRUE(sponge(meanAt(entered, kCake.x, kCake.y)));
    EXPECT_TRUE(tile(meanAt(entered, kTrivet.x, kTrivet.y)));
    EXPECT_TRUE(cloth(meanAt(entered, kCupSet.x, kCupSet.y)));
    EXPECT_TRUE(wallpaper(meanAt(entered, kTeapotSet.x, kTeapotSet.y)));
    EXPECT_TRUE(cloth(meanAt(entered, kCakeSet.x, kCakeSet.y)));
    EXPECT_TRUE(cloth(meanAt(entered, kJugSet.x, kJugSet.y)));
    // Carried: the shelf bare, the cup at the pointer, its blue band just above it.
    EXPECT_TRUE(oak(meanAt(carried, kCup.x, kCup.y)));
    EXPECT_TRUE(band(carried.at(kCarry.x - 3, kCarry.y - 9)));
    EXPECT_FALSE(band(entered.at(kCarry.x - 3, kCarry.y - 9)));
    // Sent back: the cup on its shelf again, the trivet bare, the saucer empty.
    EXPECT_TRUE(china(meanAt(back, kCup.x, kCup.y)));
    EXPECT_TRUE(tile(meanAt(back, kTrivet.x, kTrivet.y)));
    EXPECT_TRUE(wallpaper(meanAt(back, kTeapotSet.x, kTeapotSet.y)));
    EXPECT_TRUE(cloth(meanAt(back, kCupSet.x, kCupSet.y)));
    EXPECT_EQ(back.differing(entered, kRoomX, 0, 1024, 768), 0);
    // Laid: every thing gone from where it was put away and standing in its place; the message
    // panel over the table's foot until it is closed.
    for (const Shot* s : {&laid, &closed}) {
        EXPECT_TRUE(oak(meanAt(*s, kCup.x, kCup.y)));
        EXPECT_TRUE(oak(meanAt(*s, kJug.x, kJug.y)));
        EXPECT_TRUE(wallpaper(meanAt(*s, kTeapot.x, kTeapot.y)));
        EXPECT_TRUE(wallpaper(meanAt(*s, kCake.x, kCake.y)));
        EXPECT_TRUE(china(meanAt(*s, kCupSet.x, kCupSet.y)));
        EXPECT_TRUE(glaze(meanAt(*s, kTeapotSet.x, kTeapotSet.y)));
        EXPECT_TRUE(sponge(meanAt(*s, kCakeSet.x, kCakeSet.y)));
    }
    EXPECT_TRUE(china(meanAt(closed, kJugSet.x, kJugSet.y)));
    EXPECT_TRUE(parchment(meanAt(laid, kMessage.x, kMessage.y)));
    EXPECT_FALSE(parchment(meanAt(closed, kMessage.x, kMessage.y)));
    // Out in the street: the tea room's green door where the room was.
    const auto door = meanAt(out, kRoomX + 212, 440);
    EXPECT_GT(door[1], door[0] + 25);
    EXPECT_GT(door[1], door[2] + 15);
}

TEST_F(CindrelTeaRoom, ANoticeFromTheStripSetDownOnTheTableGoesBackIntoTheStrip)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    // Up to the notice board; Dr. Orvek's first note there closed; the folded jumble flyer picked
    // up into the inventory, which brings the inventory's tip once it has flown into the strip.
    clickAndWait(script, kBoard.x, kBoard.y, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    clickAndWait(script, kFlyer.x, kFlyer.y, 3.0);
    closeTheTips(script, {"inventory"});
    // Back into the street and in at the tea room's door; its first note closed.
    clickAndWait(script, kBackX, kBackY, 1.6);
    clickAndWait(script, kTeaRoomX, kTeaRoomY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.stay(kParkX, kParkY, 3);
    script.screenshot(kParkX, kParkY);                                 // 3: the flyer in the strip
    // Taken from the strip, carried over the wallpaper and set down on the saucer.
    clickAndWait(script, kFirstCell.x, kFirstCell.y, 0.4);
    script.stay(kCarry.x, kCarry.y, 3);
    script.stay(kSaucer.x, kSaucer.y, 3);
    clickAndWait(script, kSaucer.x, kSaucer.y, 0.3);
    script.stay(kParkX, kParkY, 3);
    script.screenshot(kParkX, kParkY);                                 // 4: back in the strip
    // Out again and up to the board; its note on entering closed.
    clickAndWait(script, kBackX, kBackY, 1.6);
    clickAndWait(script, kBoard.x, kBoard.y, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.stay(kBoardPark.x, kBoardPark.y, 3);
    script.screenshot(kBoardPark.x, kBoardPark.y);                     // 5: the board
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "TeaRoomPuzzle:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), std::vector<std::string>{"Opening"}) << log;
    std::vector<std::string> tips = kParlourTips;
    tips.push_back("inventory");
    EXPECT_EQ(tipsShown(log), tips);

    const Shot entered = shot(3), back = shot(4), board = shot(5);
    for (const Shot* s : {&entered, &back, &board})
        ASSERT_TRUE(s->whole());
    // The flyer in the strip's first cell on entering, and there again after its drop; the table
    // as it was, the saucer bare.
    EXPECT_TRUE(flyer(meanAt(entered, kFirstCell.x, kFirstCell.y)));
    EXPECT_TRUE(flyer(meanAt(back, kFirstCell.x, kFirstCell.y)));
    EXPECT_EQ(back.differing(entered, kRoomX, 0, 1024, 768), 0);
    EXPECT_TRUE(flyer(meanAt(board, kFirstCell.x, kFirstCell.y)));
    // The flagstones where it lay are bare.
    EXPECT_FALSE(flyer(meanAt(board, kFlyer.x, kFlyer.y)));
}

} // namespace
} // namespace game_testing
