// The village police station off Wren Lane, played in the game program: a new game's parlour,
// out through the front door into the street and in at the police station's door, where the
// constable's map hangs with four crayon rings on it; each map flag taken from the tray on the
// desk and dropped into the ring of its colour, where it stands in the map, one dropped beside
// its ring first going back into the tray; the case's event fires with the fourth; the panel's
// Back leads out into the street. The room offers no Solve.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelPoliceStation : public WrenLaneSession {
public:
    // The flags pinned from the frame the station is entered, the tutorial tips off: Dr. Orvek's
    // first note there closed, each flag into its ring, the case's message of the four closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        pinTheFourFlags(script);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's police station door.
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kStationX = 531, kStationY = 464;
    // The room is drawn 179 to the right of its picture.
    static constexpr int kRoomX = 179;
    struct Flag {
        const char* colour;
        int trayX;              // the flag's picture's left edge in the tray (its top at y 626)
        int ringX, ringY;       // its ring's middle on the map, in the picture
    };
    // The flags in the tray left to right and the places of the map ringed in their colours: 7
    // Wren Lane, the ferry, the windmill, the church.
    static constexpr std::array<Flag, 4> kFlags{{{"red", 290, 300, 390}, {"blue", 370, 590, 380},
        {"green", 450, 600, 140}, {"yellow", 530, 250, 150}}};
    // A point of a flag's pennant, in the tray and standing in its ring (the needle's point on
    // the ring's middle, 63 below the top of its picture).
    static int trayX(const Flag& f) { return kRoomX + f.trayX + 16; }
    static constexpr int kTrayY = 626 + 14;
    static int pennantX(const Flag& f) { return kRoomX + f.ringX - 6 + 16; }
    static int pennantY(const Flag& f) { return f.ringY - 63 + 14; }
    static int ringX(const Flag& f) { return kRoomX + f.ringX; }
    // Where a flag is carried to: the middle of the map, on open fields.
    static constexpr int kCarryX = kRoomX + 420, kCarryY = 250;
    // Where the pointer waits: on the wall above the board.
    static constexpr int kParkX = kRoomX + 420, kParkY = 20;

    // The pennant's colour: the colour's own channel well above the other two.
    static bool pennant(std::array<int, 3> c, const std::string& colour)
    {
        const int r = c[0], g = c[1], b = c[2];
        if (colour == "red")
            return r > 150 && r > g + 80 && r > b + 80;
        if (colour == "blue")
            return b > 150 && b > r + 80 && b > g + 40;
        if (colour == "green")
            return g > 110 && g > r + 60 && g > b + 40;
        return r > 180 && g > 150 && r > b + 100 && g > b + 100;
    }

    // Into the street and in at the station's door; Dr. Orvek's first note closed.
    static void enterTheStation(InputScript& script)
    {
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        clickAndWait(script, kStationX, kStationY, 1.6);
        script.screenshot(kParkX, kParkY);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }
    // A flag taken from the tray and dropped at (x, y) of the screen.
    static void pin(InputScript& script, const Flag& f, int x, int y)
    {
        clickAndWait(script, trayX(f), kTrayY, 0.2);
        script.stay(x, y, 3);
        clickAndWait(script, x, y, 0.6);
    }
    // Each flag dropped into its ring; the fourth brings the case's note.
    static void pinTheFourFlags(InputScript& script)
    {
        for (const Flag& f : kFlags)
            pin(script, f, ringX(f), f.ringY);
        script.stay(kParkX, kParkY, framesOf(1.0));
    }
};

// In the item locator's tour the map is pinned by play; nothing in the room is drawn at random.
const TourStopRegistration kPoliceStationTourStop({"PoliceStation", &CindrelPoliceStation::completeFromEntry, 0});

TEST_F(CindrelPoliceStation, EachFlagDroppedIntoItsRingStandsThereAndTheFourFireTheEvent)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    enterTheStation(script);                                           // 3: the first note
    script.screenshot(kParkX, kParkY);                                 // 4: entered
    // The red flag carried over the map by its needle's point, then dropped on the windmill's
    // ring: it goes back into the tray.
    clickAndWait(script, trayX(kFlags[0]), kTrayY, 0.2);
    script.stay(kCarryX, kCarryY, 3);
    script.screenshot(kCarryX, kCarryY);                               // 5: carried
    script.stay(ringX(kFlags[2]), kFlags[2].ringY, 3);
    clickAndWait(script, ringX(kFlags[2]), kFlags[2].ringY, 0.6);
    script.stay(kParkX, kParkY, 2);
    script.screenshot(kParkX, kParkY);                                 // 6: still in the tray
    pinTheFourFlags(script);
    script.screenshot(kParkX, kParkY);                                 // 7: four flags, the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 8: the note closed
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 9: the street again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "ReportsPinned"})) << log;
    const std::size_t in = log.find("CInvestigation. Room 'PoliceStation'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenStreet'", in), std::string::npos) << log;

    const Shot entered = shot(4), carried = shot(5), back = shot(6), pinned = shot(7), closed = shot(8), street = shot(9);
    for (const Shot* s : {&entered, &carried, &back, &pinned, &closed, &street})
        ASSERT_TRUE(s->whole());
    // Carried: the red flag gone from the tray, its pennant up and right of the pointer, where
    // the needle's point is.
    EXPECT_FALSE(pennant(meanAt(carried, trayX(kFlags[0]), kTrayY), "red"));
    EXPECT_TRUE(pennant(meanAt(carried, kCarryX - 6 + 16, kCarryY - 63 + 14), "red"));
    // Entered: the four flags in the tray, none standing in the map.
    for (const Flag& f : kFlags) {
        SCOPED_TRACE(f.colour);
        EXPECT_TRUE(pennant(meanAt(entered, trayX(f), kTrayY), f.colour));
        EXPECT_FALSE(pennant(meanAt(entered, pennantX(f), pennantY(f)), f.colour));
    }
    // The red flag dropped on the windmill's ring lies in the tray again, and nothing stands
    // there.
    EXPECT_TRUE(pennant(meanAt(back, trayX(kFlags[0]), kTrayY), "red"));
    for (const char* colour : {"red", "green"})
        EXPECT_FALSE(pennant(meanAt(back, pennantX(kFlags[2]), pennantY(kFlags[2])), colour)) << colour;
    // Each flag stands in its ring, the note showing over the desk; with the note closed the tray
    // is bare baize.
    for (const Flag& f : kFlags) {
        SCOPED_TRACE(f.colour);
        EXPECT_TRUE(pennant(meanAt(pinned, pennantX(f), pennantY(f)), f.colour));
        EXPECT_TRUE(pennant(meanAt(closed, pennantX(f), pennantY(f)), f.colour));
        const auto baize = meanAt(closed, trayX(f), kTrayY);
        EXPECT_TRUE(baize[1] > baize[0] + 20 && baize[1] > baize[2] + 10 && baize[1] < 110) << baize[0] << " " << baize[1] << " " << baize[2];
    }
    // The note over the desk: light paper where the tray's baize lay.
    EXPECT_GT(pinned.brightness(kRoomX + 280, 650, kRoomX + 400, 700), 450);
    EXPECT_LT(closed.brightness(kRoomX + 280, 650, kRoomX + 400, 700), 300);
    // Back in the street: the station's blue door.
    const auto door = meanAt(street, kRoomX + 352, 440);
    EXPECT_TRUE(door[2] > door[0] + 30 && door[2] > 70) << door[0] << " " << door[1] << " " << door[2];
}

} // namespace
} // namespace game_testing
