// The bird table on the village green, played in the game program: a new game's parlour, out
// through the front door into the street, along it to the green and up to the bird table, whose
// two tube feeders hang empty. The pail of seed is taken from the grass (it hangs on the mouse by
// its handle) and clicked on the left feeder, which fills from the bottom up, and then on the
// right one; with both full the pail goes back, empty. The birds then come down onto the tray one
// after another: the robin, the blue tit, the chaffinch, each at its own even pace. Each is
// clicked while it stands there and fades away; a bird scared off comes back later, so the
// robin and the tit are counted twice, and with the fifth count Dr. Orvek's task there is done
// and the case's aside BirdsFed fires.
//
// Every bird's times are the room's data (each a range of one value), so when each stands on the
// tray follows from the moment the last feeder was clicked, as a first run's screenshots showed.
// The room offers no Solve (its class does not switch it on).
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelBirdTable : public WrenLaneSession {
public:
    // The table completed from the frame it is entered, the tutorial tips off: Dr. Orvek's first
    // note there closed, both feeders filled and the five birds counted as they come, without
    // the screenshots, and the case's message of it closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        playTheTable(script, false);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's way to the green, and the bird table on the green
    // (the street and the green drawn 179 to the right of their pictures, as the table is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kToTheGreenX = 975, kToTheGreenY = 718;
    static constexpr int kBirdTableX = 319, kBirdTableY = 470;
    static constexpr int kRoomX = 179;
    // The feeders, 64 x 180 at picture (118, 432) and (662, 432): where they are clicked, and a
    // point low and a point high in each one's tube (the filling shows from the bottom up).
    static constexpr int kFeeder1X = kRoomX + 150, kFeeder2X = kRoomX + 694, kFeederY = 522;
    static constexpr int kTubeLowY = 572, kTubeHighY = 482;
    // The pail, 110 x 110 at picture (470, 626), clicked on its body; the seed in its mouth.
    static constexpr int kPailX = kRoomX + 525, kPailY = 690, kSeedX = kRoomX + 525, kSeedY = 652;
    // Where the pointer waits while it carries the pail (the pail hanging over the sky), and
    // while it does not.
    static constexpr int kCarryX = kRoomX + 90, kCarryY = 140, kParkX = kRoomX + 60, kParkY = 720;
    // The birds stand on the tray with their bodies' middles at picture y 300: the robin at x 310,
    // the blue tit at 420, the chaffinch at 530; a bird's frame is 96 x 96, its middle 40 in and
    // 70 down.
    static constexpr int kBirdY = 300;
    static constexpr std::array<int, 3> kBirdX{kRoomX + 310, kRoomX + 420, kRoomX + 530};

    // Seed in a feeder's tube: no green of the grass shows through it.
    static bool seeded(std::array<int, 3> c) { return c[1] < c[0] + 6; }
    static bool clear(std::array<int, 3> c) { return c[1] > c[0] + 20; }
    // The pail's tin; the seed's gold; the pail's dark inside once it is empty.
    static bool tin(std::array<int, 3> c)
    {
        return c[0] > 90 && std::abs(c[0] - c[2]) < 20 && std::abs(c[1] - c[2]) < 20;
    }
    static bool gold(std::array<int, 3> c) { return c[0] > 130 && c[0] > c[2] + 50; }
    static bool dark(std::array<int, 3> c) { return c[0] < 90 && c[1] < 90 && c[2] < 90; }
    // The pixels of bird b's frame that differ between two shots.
    static int birdDiffering(const Shot& a, const Shot& b, int bird)
    {
        const int left = kBirdX[static_cast<std::size_t>(bird)] - 40, top = kBirdY - 70;
        return a.differing(b, left, top, left + 96, top + 96);
    }

    // Keeps the seconds of play since a moment of the session: the frames the script has
    // played since then.
    struct Timeline {
        InputScript& script;
        bool screenshots = true;
        int frames = 0;
        double now() const { return frames * kFrameTime; }
        // The pointer waiting at a point until the given second.
        void stayUntil(double seconds, int x, int y)
        {
            const int to = framesOf(seconds);
            if (to > frames)
                script.stay(x, y, to - frames);
            frames = std::max(frames, to);
        }
        // A click whose press falls at the given second (a click presses in its third frame and
        // takes seven).
        void clickAt(double seconds, int x, int y)
        {
            stayUntil(seconds - 2 * kFrameTime, x, y);
            script.click(x, y);
            frames += 7;
        }
        // A screenshot taken at the given second (its key goes down in its fourth frame of eight);
        // without screenshots, the pointer waiting there until then.
        void shotAt(double seconds, int x, int y)
        {
            stayUntil(seconds - 3 * kFrameTime, x, y);
            if (!screenshots)
                return;
            script.screenshot(x, y);
            frames += 8;
        }
    };

    // From the new game's parlour out into the street (screenshot 3), to the green (4) and up
    // to the bird table: Dr. Orvek's first note there closed. Screenshot 5: the table as entered.
    static void upToTheTable(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        script.screenshot(kParkX, kParkY);                             // 3: the street
        clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
        script.screenshot(kParkX, kParkY);                             // 4: the green
        clickAndWait(script, kBirdTableX, kBirdTableY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(kParkX, kParkY);                             // 5: entered
    }

    // The pail taken (screenshot 6: carried over the left feeder) and clicked on the left feeder
    // (7: half full), then on the right one; then each bird clicked as it stands on the tray, in
    // the order they come and come back (8 to 12, each just before its click), to the case's
    // note (13). Without screenshots, the same clicks at the same moments.
    static void playTheTable(InputScript& script, bool screenshots = true)
    {
        // The pail taken and carried over the left feeder.
        clickAndWait(script, kPailX, kPailY, 0.2);
        script.stay(kFeeder1X, kFeederY, 5);
        if (screenshots)
            script.screenshot(kFeeder1X, kFeederY);                        // 6: carried
        // The left feeder filled; the pail, still carried, taken off over the sky while it fills.
        Timeline fill{script, screenshots};
        fill.clickAt(0, kFeeder1X, kFeederY);
        fill.shotAt(0.54, kCarryX, kCarryY);                               // 7: half full
        // The right feeder: both full, the pail goes back. From then on the birds come and go.
        fill.stayUntil(1.3, kCarryX, kCarryY);
        Timeline birds{script, screenshots};
        birds.clickAt(0, kFeeder2X, kFeederY);
        // The robin down from 1.0 s, standing from 1.5 s; the tit 1 s later, the chaffinch 2 s. A
        // bird scared off is done once it has faded (1 s), and sent away by the next catch: the robin
        // then comes back after 1 s, the tit after 2 s.
        birds.shotAt(1.9, kParkX, kParkY);                                 // 8: the robin
        birds.clickAt(2.0, kBirdX[0], kBirdY);                             // count 5, done at 3.0
        birds.shotAt(3.4, kParkX, kParkY);                                 // 9: the tit
        birds.clickAt(3.5, kBirdX[1], kBirdY);                             // count 4; the robin sent off
        birds.shotAt(4.3, kParkX, kParkY);                                 // 10: the chaffinch
        birds.clickAt(4.4, kBirdX[2], kBirdY);                             // count 3
        birds.shotAt(5.7, kParkX, kParkY);                                 // 11: the robin again
        birds.clickAt(5.8, kBirdX[0], kBirdY);                             // count 2; the tit sent off
        birds.shotAt(8.9, kParkX, kParkY);                                 // 12: the tit again
        birds.clickAt(9.0, kBirdX[1], kBirdY);                             // count 1, done at 10.0
        birds.shotAt(10.8, kParkX, kParkY);                                // 13: the case's note
    }
};

// In the item locator's tour, the table is completed by play.
const TourStopRegistration kBirdTableTourStop({"BirdTable", &CindrelBirdTable::completeFromEntry, 0});

TEST_F(CindrelBirdTable, BothFeedersFilledFromThePailAndFiveBirdsCountedAtTheTableEndOrveksTask)
{
    InputScript script;
    upToTheTable(script);
    playTheTable(script);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 14: the note closed
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "KnotGardenRoom:", "CAniBird"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "BirdsFed"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    const std::size_t in = log.find("CInvestigation. Room 'BirdTable'");
    ASSERT_NE(in, std::string::npos) << log;

    const Shot green = shot(4), entered = shot(5), carried = shot(6), half = shot(7), robin = shot(8), tit = shot(9),
               finch = shot(10), robinAgain = shot(11), titAgain = shot(12), note = shot(13), closed = shot(14);
    for (const Shot* s :
        {&green, &entered, &carried, &half, &robin, &tit, &finch, &robinAgain, &titAgain, &note, &closed})
        ASSERT_TRUE(s->whole());
    // Entered: both tubes empty, the grass green through them; the pail on the grass with its
    // seed. No Solve button: its place on the panel is as bare as on the green.
    for (int x : {kFeeder1X, kFeeder2X})
        for (int y : {kTubeLowY, kTubeHighY})
            EXPECT_TRUE(clear(meanAt(entered, x, y))) << x << ", " << y;
    EXPECT_TRUE(tin(meanAt(entered, kPailX, kPailY)));
    EXPECT_TRUE(gold(meanAt(entered, kSeedX, kSeedY)));
    EXPECT_EQ(entered.differing(green, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // Carried: the grass bare where the pail stood, the pail hanging below the pointer.
    EXPECT_FALSE(tin(meanAt(carried, kPailX, kPailY)));
    EXPECT_TRUE(tin(meanAt(carried, kFeeder1X, kFeederY + 50)));
    // Half full: the left tube has seed in its lower half and none yet in its upper; the right
    // one is still empty.
    EXPECT_TRUE(seeded(meanAt(half, kFeeder1X, kTubeLowY)));
    EXPECT_TRUE(clear(meanAt(half, kFeeder1X, kTubeHighY)));
    EXPECT_TRUE(clear(meanAt(half, kFeeder2X, kTubeLowY)));
    // Both full from then on; the pail back in its place, empty.
    for (const Shot* s : {&robin, &closed}) {
        for (int x : {kFeeder1X, kFeeder2X})
            for (int y : {kTubeLowY, kTubeHighY})
                EXPECT_TRUE(seeded(meanAt(*s, x, y))) << x << ", " << y;
        EXPECT_TRUE(tin(meanAt(*s, kPailX, kPailY)));
        EXPECT_TRUE(dark(meanAt(*s, kSeedX, kSeedY)));
    }
    // Each bird stands on the tray when it is clicked, and is gone (faded or away) in the next
    // shot that does not show it again.
    EXPECT_GT(birdDiffering(robin, entered, 0), 800);
    EXPECT_LT(birdDiffering(robin, entered, 1) + birdDiffering(robin, entered, 2), 100);
    EXPECT_GT(birdDiffering(tit, entered, 1), 800);
    EXPECT_LT(birdDiffering(tit, entered, 0), 100);
    EXPECT_GT(birdDiffering(finch, entered, 2), 800);
    EXPECT_LT(birdDiffering(finch, entered, 0), 100);
    EXPECT_GT(birdDiffering(robinAgain, entered, 0), 800);
    EXPECT_LT(birdDiffering(robinAgain, entered, 1) + birdDiffering(robinAgain, entered, 2), 100);
    EXPECT_GT(birdDiffering(titAgain, entered, 1), 800);
    EXPECT_LT(birdDiffering(titAgain, entered, 0), 100);
    // The case's note over the room, then closed.
    EXPECT_GT(note.differing(closed, 400, 630, 780, 720), 10000);
}

} // namespace
} // namespace game_testing
