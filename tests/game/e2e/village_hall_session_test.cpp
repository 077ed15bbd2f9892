// The row of busts in the village hall of Wren Lane, played in the game program: a new game's
// parlour, out through the front door into the street and in at the village hall's door, where
// the founders' busts stand knocked about. The foundress's plaster head is carried over the
// Reverend's bust, where a faint copy of it shows on his head, and dropped there: it goes back
// down on the floorboards. The Reverend's spectacles and the poet's wreath are set on their
// busts; the head, carried over the foundress's bust, shows faintly on her neck and, dropped,
// sits there: the smoke from her neck dies, the drawer of her plinth opens on the minute book and
// the case's event fires. The panel's Back leads out into the street again.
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

class CindrelVillageHall : public WrenLaneSession {
public:
    // The hall completed from the frame it is entered: Dr. Orvek's first note there closed, the
    // spectacles and the wreath set on their busts, the head on the foundress's neck; the smoke's
    // last puffs gone, the case's message of it closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        setTheSpectaclesAndTheWreath(script);
        setPiece(script, kLooseFaceX, kLooseFaceY, kChestX[2], kChestY);
        script.stay(kParkX, kParkY, framesOf(3.2));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, and the street's village hall door beside it (the street drawn
    // 179 to the right of its picture, as the hall is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kHallDoorX = 811, kHallDoorY = 464;
    static constexpr int kRoomX = 179;
    // The busts' pictures stand at picture x 110, 352 and 594, y 128; a piece's picture laid on
    // a bust's top left sits in its place. The middles of the three busts' chests, and points of
    // their heads' places: the Reverend's left lens, the poet's wreath on his brow, the
    // foundress's face.
    static constexpr std::array<int, 3> kChestX{kRoomX + 180, kRoomX + 422, kRoomX + 664};
    static constexpr int kChestY = 290;
    static constexpr int kLensX = kRoomX + 110 + 58, kLensY = 128 + 59;
    static constexpr int kBrowX = kRoomX + 352 + 72, kBrowY = 128 + 51;
    static constexpr int kFaceX = kRoomX + 594 + 70, kFaceY = 128 + 70;
    // Where the loose pieces lie: the spectacles' left lens and a leaf at the front of the
    // wreath on the table, the head's face on the floorboards.
    static constexpr int kLooseLensX = kRoomX + 60 + 58, kLooseLensY = 570 + 59;
    static constexpr int kLooseWreathX = kRoomX + 150 + 72, kLooseWreathY = 583 + 51;
    static constexpr int kLooseFaceX = kRoomX + 480 + 70, kLooseFaceY = 626 + 70;
    // The smoke's column above the foundress's head's place, the drawer of her plinth where the minute
    // book's cloth shows once it is open, and where the pointer waits, on the wall.
    static constexpr int kSmokeX = kRoomX + 664, kSmokeTop = 80, kSmokeBottom = 136;
    static constexpr int kBookX = kRoomX + 664, kBookY = 440 + 24;
    static constexpr int kParkX = 700, kParkY = 50;
    // The gleam's 80 x 100 frames over the foundress's head.
    static constexpr int kGleamX = kRoomX + 624, kGleamY = 138;

    // Plaster: light and nearly grey; the wall behind the busts: sage, green above red and blue.
    static bool plaster(std::array<int, 3> c) { return c[0] > 150 && c[0] - c[2] < 40 && c[1] <= c[0] + 6; }
    static bool wall(std::array<int, 3> c) { return c[1] > c[0] + 6 && c[1] > c[2] + 6 && c[0] < 190; }
    // The wreath's gilt and the spectacles' steel rim.
    static bool gilt(std::array<int, 3> c) { return c[0] > 140 && c[0] > c[2] + 60; }
    static bool steel(std::array<int, 3> c) { return c[0] < 120 && c[1] < 120 && c[2] < 130; }
    // The minute book's dark green cloth in the drawer, and the plinth's oak where it is shut.
    static bool cloth(std::array<int, 3> c) { return c[1] > c[0] + 10 && c[1] < 110; }
    // Smoke pixels in the column above the foundress's head's place, clear of the head itself:
    // grey, without the wall's green cast.
    static int smoke(const Shot& shot)
    {
        int n = 0;
        for (int y = kSmokeTop; y < kSmokeBottom; ++y)
            for (int x = kSmokeX - 30; x <= kSmokeX + 50; ++x) {
                const auto p = shot.at(x, y);
                n += p[0] - p[1] >= -6 && p[0] > 120 ? 1 : 0;
            }
        return n;
    }

    // Pixels of the gleam's place over the foundress's head tinted gold, as the gleam is.
    static int golden(const Shot& shot)
    {
        int n = 0;
        for (int y = kGleamY; y < kGleamY + 100; ++y)
            for (int x = kGleamX; x < kGleamX + 80; ++x) {
                const auto p = shot.at(x, y);
                n += p[0] > 150 && p[0] - p[2] > 30 ? 1 : 0;
            }
        return n;
    }

    // A piece taken from where it lies, carried to a bust and dropped there.
    static void setPiece(InputScript& script, int fromX, int fromY, int toX, int toY)
    {
        clickAndWait(script, fromX, fromY, 0.3);
        script.stay(toX, toY, 5);
        clickAndWait(script, toX, toY, 0.5);
    }
    // The spectacles on the Reverend, the wreath on the poet.
    static void setTheSpectaclesAndTheWreath(InputScript& script)
    {
        setPiece(script, kLooseLensX, kLooseLensY, kChestX[0], kChestY);
        setPiece(script, kLooseWreathX, kLooseWreathY, kChestX[1], kChestY);
    }
    // From the new game's parlour out into the street and into the hall: Dr. Orvek's first note
    // there closed. Screenshot 3: the hall as entered.
    static void enterTheHall(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        clickAndWait(script, kHallDoorX, kHallDoorY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(kParkX, kParkY);                             // 3: entered
    }
};

// In the item locator's tour, the hall is completed by play.
const TourStopRegistration kVillageHallTourStop({"VillageHall", &CindrelVillageHall::completeFromEntry, 0});

TEST_F(CindrelVillageHall, EachBustGetsBackWhatItLostTheHeadAfterAWrongTryThenBackToTheStreet)
{
    InputScript script;
    enterTheHall(script);
    // The head taken up and carried over the Reverend's chest: its faint copy on his head.
    clickAndWait(script, kLooseFaceX, kLooseFaceY, 0.3);
    script.stay(kChestX[0], kChestY, 5);
    script.screenshot(kChestX[0], kChestY);                            // 4: over the Reverend
    // Dropped on him: it goes back down on the boards, and Dr. Orvek says whose bust it is.
    clickAndWait(script, kChestX[0], kChestY, 0.5);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 5: the head back
    setTheSpectaclesAndTheWreath(script);
    script.stay(kParkX, kParkY, 5);
    script.screenshot(kParkX, kParkY);                                 // 6: two whole
    // The head over the foundress: faintly on her neck; then dropped there.
    clickAndWait(script, kLooseFaceX, kLooseFaceY, 0.3);
    script.stay(kChestX[2], kChestY, 5);
    script.screenshot(kChestX[2], kChestY);                            // 7: over the foundress
    script.click(kChestX[2], kChestY);
    // A gleam runs down over her mended head at once, and back up (a second in all): a third
    // of a second after the click (the screenshot waits a few frames itself) it lies over her
    // face.
    script.stay(kParkX, kParkY, framesOf(0.2));
    script.screenshot(kParkX, kParkY);                                 // 8: the gleam
    // The smoke's last puffs rise and fade; the case's note shows.
    script.stay(kParkX, kParkY, framesOf(3.5));
    script.screenshot(kParkX, kParkY);                                 // 9: all whole
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 10: the note closed
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 11: the street again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "BustsRoom:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "BustsMended"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    const std::size_t in = log.find("CInvestigation. Room 'VillageHall'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenStreet'", in), std::string::npos) << log;

    const Shot entered = shot(3), overVicar = shot(4), back = shot(5), two = shot(6), overFounder = shot(7),
               gleam = shot(8), whole = shot(9), closed = shot(10), street = shot(11);
    for (const Shot* s : {&entered, &overVicar, &back, &two, &overFounder, &gleam, &whole, &closed, &street})
        ASSERT_TRUE(s->whole());
    // Entered: the Reverend's eyes bare, the poet's brow bare, nothing on the foundress's neck
    // but smoke, her plinth's drawer shut; the three pieces on the table and the floor.
    EXPECT_FALSE(steel(entered.at(kLensX - 9, kLensY)));
    EXPECT_FALSE(gilt(meanAt(entered, kBrowX, kBrowY)));
    EXPECT_TRUE(wall(meanAt(entered, kFaceX - 18, kFaceY + 10)));
    EXPECT_GT(smoke(entered), 20);
    EXPECT_FALSE(cloth(meanAt(entered, kBookX, kBookY)));
    EXPECT_TRUE(gilt(meanAt(entered, kLooseWreathX, kLooseWreathY)));
    EXPECT_TRUE(plaster(meanAt(entered, kLooseFaceX, kLooseFaceY)));
    // Carried over the Reverend's chest, the head hangs there by its face, and a faint copy of it
    // lies over his own head: his face shows through, a little darker, where the copy's hair is.
    EXPECT_TRUE(plaster(meanAt(overVicar, kChestX[0], kChestY - 4)));
    EXPECT_FALSE(plaster(meanAt(overVicar, kLooseFaceX, kLooseFaceY)));
    EXPECT_GT(overVicar.differing(entered, kRoomX + 110, 128, kRoomX + 250, 128 + 110), 1500);
    // Dropped on the wrong bust, the head lies on the boards again and the Reverend is as he was.
    EXPECT_TRUE(plaster(meanAt(back, kLooseFaceX, kLooseFaceY)));
    EXPECT_LT(back.differing(entered, kRoomX + 110, 128, kRoomX + 250, 128 + 110), 50);
    // Two busts whole: the spectacles on the Reverend's eyes, the wreath on the poet's brow, the
    // table bare; the foundress still smoking.
    EXPECT_TRUE(steel(two.at(kLensX - 9, kLensY)));
    EXPECT_TRUE(gilt(meanAt(two, kBrowX, kBrowY)));
    EXPECT_FALSE(gilt(meanAt(two, kLooseWreathX, kLooseWreathY)));
    EXPECT_GT(smoke(two), 20);
    // Over the foundress the head's faint copy sits on her neck: plaster where the wall was.
    EXPECT_TRUE(plaster(meanAt(overFounder, kFaceX, kFaceY)));
    // Set: a golden gleam over her head, gone again once it has run down.
    EXPECT_GT(golden(gleam), 100);
    EXPECT_EQ(golden(whole), 0);
    // Her head on her neck, the smoke gone, the drawer open on the minute book; the floor
    // bare where the head lay.
    for (const Shot* s : {&whole, &closed}) {
        EXPECT_TRUE(plaster(meanAt(*s, kFaceX, kFaceY)));
        EXPECT_EQ(smoke(*s), 0);
        EXPECT_TRUE(cloth(meanAt(*s, kBookX, kBookY)));
    }
    EXPECT_FALSE(plaster(meanAt(closed, kLooseFaceX, kLooseFaceY)));
    // No Solve button in the room: its place on the panel is as bare as in the street.
    EXPECT_EQ(entered.differing(street, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // The street again: none of the hall's busts where they stood.
    EXPECT_GT(street.differing(closed, kRoomX, 120, kRoomX + 845, 360), 100000);
}

} // namespace
} // namespace game_testing
