// The constable's coffee machine upstairs at the police station, played in the game program: a
// new game's parlour, out through the front door into the street and up to the station's barred
// window, where the machine stands cold by the cell with its lid raised. The empty pot is tried
// on the hotplate first: refused before there is water in the machine, it goes back to the table
// and nothing has changed. Then the six uses in their order: the pot filled at the basin (the
// full pot fades in on the pointer as the empty one fades out), the water poured into the tank
// (the lid shuts and the empty pot comes back to the pointer), the pot stood on the hotplate, a
// filter and then coffee put into the holder on the table, the filled holder fitted under the
// machine's head; the button then lights, and pressed it brews the pot full: the case's event
// fires. The panel's Back leads out into the street again.
//
// The room offers no Solve (its class does not switch it on): the panel shows no Solve button
// there, and the only way to the event is by play.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelJailCell : public WrenLaneSession {
public:
    // The coffee made from the frame the machine is entered, the tutorial tips off: Dr. Orvek's
    // first note there closed, the six uses in their order, the button pressed and the case's
    // message of the brewed pot closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        takeThePotOverTheBasin(script);
        clickAndWait(script, kBasinX, kBasinY, 0.6);
        dropAt(script, kInletX, kInletY);
        dropAt(script, kPlaceX, kPlaceY);
        use(script, kFiltersX, kFiltersY, kMouthX, kMouthY);
        use(script, kCoffeeX, kCoffeeY, kMouthX, kMouthY);
        use(script, kConeX, kConeY, kHeadX, kHeadY);
        clickAndWait(script, kButtonX, kButtonY, 2.0);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, and the police station's barred upstairs window in the street
    // (the street drawn 179 to the right of its picture, as the room is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kCellWindowX = 497, kCellWindowY = 202;
    static constexpr int kRoomX = 179;
    // The things on the table: the pot's belly, the box of filters, the coffee tin, the holder's
    // mouth (the filter and the coffee show there) and a point of its cone below it.
    static constexpr int kPotX = kRoomX + 756, kPotY = 680;
    static constexpr int kFiltersX = kRoomX + 290, kFiltersY = 690;
    static constexpr int kCoffeeX = kRoomX + 630, kCoffeeY = 680;
    static constexpr int kMouthX = kRoomX + 470, kMouthY = 660;
    static constexpr int kConeX = kRoomX + 470, kConeY = 690;
    // The water in the basin, and a point of it left of where the carried pot hangs over it.
    static constexpr int kBasinX = kRoomX + 120, kBasinY = 436, kBasinEdgeX = kRoomX + 54;
    // The machine: the open tank's mouth, the raised lid, the pot's place on the hotplate, the
    // pot's black lid once it stands there, the holder's cone under the head, the head itself,
    // the button.
    static constexpr int kInletX = kRoomX + 410, kInletY = 195;
    static constexpr int kLidX = kRoomX + 410, kLidY = 140;
    static constexpr int kPlaceX = kRoomX + 390, kPlaceY = 470;
    static constexpr int kPotLidX = kRoomX + 390, kPotLidY = 406;
    static constexpr int kFittedX = kRoomX + 390, kFittedY = 352;
    static constexpr int kHeadX = kRoomX + 400, kHeadY = 300;
    static constexpr int kButtonX = kRoomX + 485, kButtonY = 565;
    // Low in the pot on the hotplate, where the coffee shows; where the pointer waits, on the
    // wall right of the basin.
    static constexpr int kBrewX = kRoomX + 390, kBrewY = 505;
    static constexpr int kParkX = kRoomX + 200, kParkY = 250;

    // Water, blue; the whitewashed wall; the black plastic of the machine; the pale filter paper;
    // the dark coffee (grounds or brewed); the holder's bakelite; the button lit green.
    static bool water(std::array<int, 3> c) { return c[2] > c[0] + 40; }
    static int blueness(std::array<int, 3> c) { return c[2] - c[0]; }
    static bool wall(std::array<int, 3> c) { return c[0] > 170 && c[1] > 165 && c[2] > 150; }
    static bool black(std::array<int, 3> c) { return c[0] < 80 && c[1] < 80 && c[2] < 90; }
    static bool paper(std::array<int, 3> c) { return c[0] > 215 && c[1] > 210 && c[2] > 200; }
    static bool coffee(std::array<int, 3> c) { return c[0] < 130 && c[0] > c[2] + 20 && c[1] < 90; }
    static bool bakelite(std::array<int, 3> c) { return c[0] > c[1] + 40 && c[0] > c[2] + 40 && c[0] < 190; }
    static bool green(std::array<int, 3> c) { return c[1] > c[0] + 60 && c[1] > c[2] + 40; }

    // What the pointer carries brought to a point and dropped there.
    static void dropAt(InputScript& script, int x, int y)
    {
        script.stay(x, y, 5);
        clickAndWait(script, x, y, 0.9);
    }
    // A thing taken up from the table and carried to a point, dropped there.
    static void use(InputScript& script, int fromX, int fromY, int toX, int toY)
    {
        clickAndWait(script, fromX, fromY, 0.3);
        dropAt(script, toX, toY);
    }
    // The empty pot taken up from the table and carried over the basin.
    static void takeThePotOverTheBasin(InputScript& script)
    {
        clickAndWait(script, kPotX, kPotY, 0.3);
        script.stay(kBasinX, kBasinY, 5);
    }
    // From the new game's parlour out into the street (screenshot 3) and up to the cell window:
    // Dr. Orvek's first note there closed. Screenshot 4: the machine as entered.
    static void upToTheMachine(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        script.screenshot(kParkX, kParkY);                             // 3: the street
        clickAndWait(script, kCellWindowX, kCellWindowY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(kParkX, kParkY);                             // 4: entered
    }
};

// In the item locator's tour the coffee is made by play; nothing in the room is drawn at random.
const TourStopRegistration kJailCellTourStop({"JailCell", &CindrelJailCell::completeFromEntry, 0});

TEST_F(CindrelJailCell, TheCoffeeIsMadeUseByUseAfterThePotIsRefusedOnTheHotplateThenBackToTheStreet)
{
    InputScript script;
    upToTheMachine(script);
    // The empty pot on the hotplate before the water is in: it goes back onto the table.
    use(script, kPotX, kPotY, kPlaceX, kPlaceY);
    script.stay(kParkX, kParkY, 5);
    script.screenshot(kParkX, kParkY);                                 // 5: refused
    // 1: the pot carried over the basin, then filled there; the shot after the click is taken
    // 0.16 s into the full pot's 0.3 s fade-in on the pointer, then once it is over.
    takeThePotOverTheBasin(script);
    script.screenshot(kBasinX, kBasinY);                               // 6: the empty pot over the basin
    script.click(kBasinX, kBasinY);
    script.screenshot(kBasinX, kBasinY);                               // 7: fading
    script.stay(kBasinX, kBasinY, framesOf(0.6));
    script.screenshot(kBasinX, kBasinY);                               // 8: filled
    // 2: the water poured into the tank; the lid shuts, the empty pot on the pointer again.
    dropAt(script, kInletX, kInletY);
    script.screenshot(kParkX, kParkY);                                 // 9: poured
    // 3: the pot on the hotplate.
    dropAt(script, kPlaceX, kPlaceY);
    script.screenshot(kParkX, kParkY);                                 // 10: the pot in
    // 4: a filter into the holder; 5: coffee on it.
    use(script, kFiltersX, kFiltersY, kMouthX, kMouthY);
    script.screenshot(kParkX, kParkY);                                 // 11: the filter in
    use(script, kCoffeeX, kCoffeeY, kMouthX, kMouthY);
    script.screenshot(kParkX, kParkY);                                 // 12: the coffee in
    // 6: the filled holder fitted under the head; the button lights.
    use(script, kConeX, kConeY, kHeadX, kHeadY);
    script.screenshot(kParkX, kParkY);                                 // 13: ready
    // The button: the pot fades in full and steaming, and the case's note shows.
    clickAndWait(script, kButtonX, kButtonY, 2.0);
    script.screenshot(kParkX, kParkY);                                 // 14: made, the case's note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 15: the note closed
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 16: the street again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "JailCoffePuzzle:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "CoffeeMade"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    const std::size_t in = log.find("CInvestigation. Room 'JailCell'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenStreet'", in), std::string::npos) << log;

    const Shot street = shot(3), entered = shot(4), refused = shot(5), overBasin = shot(6), fading = shot(7),
               filled = shot(8), poured = shot(9), potIn = shot(10), filter = shot(11), grounds = shot(12),
               ready = shot(13), made = shot(14), closed = shot(15), back = shot(16);
    for (const Shot* s : {&street, &entered, &refused, &overBasin, &fading, &filled, &poured, &potIn, &filter, &grounds,
             &ready, &made, &closed, &back})
        ASSERT_TRUE(s->whole());
    // Entered: water in the basin, the lid raised over the open tank, the hotplate bare, the
    // holder empty and nothing under the head, the button dark. No Solve button: its place on the
    // panel is as bare as in the street.
    EXPECT_TRUE(water(entered.at(kBasinEdgeX, kBasinY)));
    EXPECT_TRUE(black(meanAt(entered, kLidX, kLidY)));
    EXPECT_TRUE(wall(meanAt(entered, kPotLidX, kPotLidY)));
    EXPECT_FALSE(paper(meanAt(entered, kMouthX, kMouthY)));
    EXPECT_TRUE(wall(meanAt(entered, kFittedX, kFittedY)));
    EXPECT_FALSE(green(meanAt(entered, kButtonX, kButtonY)));
    EXPECT_EQ(entered.differing(street, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // Refused: the pot back on the table and the room exactly as it was.
    EXPECT_EQ(refused.differing(entered, kRoomX, 0, 1024, 768), 0);
    // Over the basin the empty pot hangs from the pointer, the water still in the basin beside
    // it; filled, the basin is bare and the pot on the pointer holds water (seen low in its
    // belly, in front of the basin's white bowl); halfway through the fade it is between the two.
    EXPECT_TRUE(water(overBasin.at(kBasinEdgeX, kBasinY)));
    EXPECT_FALSE(water(filled.at(kBasinEdgeX, kBasinY)));
    EXPECT_FALSE(water(fading.at(kBasinEdgeX, kBasinY)));
    const int empty = blueness(meanAt(overBasin, kBasinX, kBasinY + 30)), full = blueness(meanAt(filled, kBasinX, kBasinY + 30)),
              between = blueness(meanAt(fading, kBasinX, kBasinY + 30));
    EXPECT_TRUE(water(meanAt(filled, kBasinX, kBasinY + 30)));
    EXPECT_GT(between, empty + 10);
    EXPECT_LT(between, full - 10);
    // Poured: the lid down (the wall shows where it stood raised), the empty pot on the pointer.
    EXPECT_TRUE(wall(meanAt(poured, kLidX, kLidY)));
    EXPECT_FALSE(water(meanAt(poured, kParkX, kParkY - 10)));
    EXPECT_GT(poured.differing(filled, kParkX - 56, kParkY - 130, kParkX + 64, kParkY + 60), 1000);
    // The pot in: its black lid on the hotplate, nothing on the pointer, the table bare where it
    // stood.
    EXPECT_TRUE(black(meanAt(potIn, kPotLidX, kPotLidY)));
    EXPECT_EQ(potIn.differing(entered, kParkX - 60, kParkY - 60, kParkX + 60, kParkY + 60), 0);
    EXPECT_GT(potIn.differing(entered, kPotX - 50, kPotY - 40, kPotX + 50, kPotY + 40), 2000);
    // The filter white in the holder's mouth, the box gone; then the coffee dark on it.
    EXPECT_TRUE(paper(meanAt(filter, kMouthX, kMouthY)));
    EXPECT_GT(filter.differing(potIn, kFiltersX - 30, kFiltersY - 30, kFiltersX + 30, kFiltersY + 10), 1000);
    EXPECT_TRUE(coffee(meanAt(grounds, kMouthX, kMouthY)));
    EXPECT_GT(grounds.differing(filter, kCoffeeX - 20, kCoffeeY - 40, kCoffeeX + 20, kCoffeeY + 20), 1000);
    // Ready: the holder fitted under the head and gone from the table, the button lit; the pot
    // still empty.
    EXPECT_TRUE(bakelite(meanAt(ready, kFittedX, kFittedY)));
    EXPECT_FALSE(bakelite(meanAt(ready, kConeX, kConeY)));
    EXPECT_TRUE(green(meanAt(ready, kButtonX, kButtonY)));
    EXPECT_FALSE(coffee(meanAt(ready, kBrewX, kBrewY)));
    // Made: the pot full of coffee, the button dark again; the case's note over the room, then
    // closed.
    for (const Shot* s : {&made, &closed}) {
        EXPECT_TRUE(coffee(meanAt(*s, kBrewX, kBrewY)));
        EXPECT_FALSE(green(meanAt(*s, kButtonX, kButtonY)));
    }
    EXPECT_GT(made.differing(closed, 400, 630, 780, 720), 10000);
    // The street again: none of the machine where it stood.
    EXPECT_GT(back.differing(closed, kRoomX + 300, 170, kRoomX + 520, 590), 10000);
}

} // namespace
} // namespace game_testing
