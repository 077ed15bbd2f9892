// The garden at night behind the parlour of Wren Lane, played in the game program: a new game's
// parlour, the garden looked out on through the night window. A firefly taken onto the pointer
// and let go on the lawn flits back to its place; one let go over the inventory strip stays on
// the pointer (a firefly is the pointer's only) and flits back from the lawn too. Then each of
// the six is carried to the jar on the pedestal, where it shines on at its own place in the
// glass after a short pulse; the far swarms have risen over the hedges by then. With the sixth
// in the jar the case's event fires and its message shows; the panel's Back leads out. The room
// offers no Solve.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelFireflies : public WrenLaneSession {
public:
    // The garden completed from the frame it is entered, the tutorial tips off: Dr. Orvek's first
    // note there closed, the six fireflies carried into the jar one after another, and the case's
    // message, which comes with the sixth, closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kRestX, kRestY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        for (std::size_t i = 0; i < kFlies.size(); ++i)
            intoTheJar(script, i);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    }

protected:
    // The night window on the parlour's wall.
    static constexpr int kWindowX = 280, kWindowY = 300;
    // The room is drawn 179 to the right of its picture. The six fireflies (36 x 36 pictures at
    // their places in the garden, their glow in the middle) and the jar (130 x 170 at picture
    // (620, 440)), with the glow of each firefly caught in it, from the jar's corner.
    static constexpr int kRoomX = 179;
    static constexpr std::array<std::array<int, 2>, 6> kFlies{{{70, 470}, {190, 300}, {330, 540}, {120, 650}, {470, 420}, {500, 640}}};
    static constexpr int kJarX = kRoomX + 620, kJarY = 440;
    static constexpr std::array<std::array<int, 2>, 6> kCaught{{{42, 78}, {88, 66}, {62, 112}, {96, 124}, {34, 142}, {72, 152}}};
    // Where a firefly is let go into the jar: the middle of its glass.
    static constexpr int kDropX = kJarX + 65, kDropY = kJarY + 100;
    // A place on the lawn with nothing on it, and where the pointer rests for the screenshots.
    static constexpr int kLawnX = 560, kLawnY = 620, kRestX = 600, kRestY = 60;
    // The middle of the inventory strip's second cell.
    static constexpr int kStripX = 85, kStripY = 722;
    // The far swarms' emitters, in the picture.
    static constexpr std::array<std::array<int, 2>, 3> kSwarms{{{110, 340}, {400, 350}, {720, 370}}};

    static int flyX(std::size_t i) { return kRoomX + kFlies[i][0] + 18; }
    static int flyY(std::size_t i) { return kFlies[i][1] + 19; }
    static int caughtX(std::size_t i) { return kJarX + kCaught[i][0]; }
    static int caughtY(std::size_t i) { return kJarY + kCaught[i][1]; }

    // A firefly's light: bright yellow-green, far more green than blue.
    static bool glowing(std::array<int, 3> c) { return c[1] > 200 && c[0] > 150 && c[1] > c[2] + 50; }
    // The sparks of a far swarm about its emitter: faint yellow-green points over the dark
    // hedges and sky, which have none.
    static int sparks(const Shot& shot, std::size_t i)
    {
        int n = 0;
        const int x = kRoomX + kSwarms[i][0], y = kSwarms[i][1];
        for (int py = y - 90; py < y + 40; ++py)
            for (int px = x - 60; px < x + 60; ++px) {
                const auto c = shot.at(px, py);
                n += c[1] > 60 && c[1] > c[2] + 30 ? 1 : 0;
            }
        return n;
    }

    // In: Dr. Orvek's first note, closed.
    static void lookOut(InputScript& script)
    {
        clickAndWait(script, kWindowX, kWindowY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }
    // Firefly i taken up and brought over the jar.
    static void carryToTheJar(InputScript& script, std::size_t i)
    {
        clickAndWait(script, flyX(i), flyY(i), 0.2);
        script.stay(kDropX, kDropY, 3);
    }
    // Firefly i carried to the jar and let go there, and its pulse over.
    static void intoTheJar(InputScript& script, std::size_t i)
    {
        carryToTheJar(script, i);
        clickAndWait(script, kDropX, kDropY, 0.5);
    }
};

// In the item locator's tour, the garden is completed by play.
const TourStopRegistration kFirefliesTourStop({"Fireflies", &CindrelFireflies::completeFromEntry, 0});

TEST_F(CindrelFireflies, SixFirefliesCarriedIntoTheJarThenBackToTheParlour)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    lookOut(script);
    script.screenshot(kRestX, kRestY);                                 // 3: entered
    // The first firefly taken up and carried out over the lawn, then let go there: it flits back.
    clickAndWait(script, flyX(0), flyY(0), 0.2);
    script.stay(kLawnX, kLawnY, 5);
    script.screenshot(kLawnX, kLawnY);                                 // 4: carried
    clickAndWait(script, kLawnX, kLawnY, 0.3);
    script.stay(kRestX, kRestY, 2);
    script.screenshot(kRestX, kRestY);                                 // 5: back in its place
    // The second let go over the inventory strip: a firefly is the pointer's only, so the strip
    // does not take it (nor does its tip come up) and it stays on the pointer; let go on the
    // lawn, it flits back too.
    clickAndWait(script, flyX(1), flyY(1), 0.2);
    script.stay(kStripX, kStripY, 5);
    clickAndWait(script, kStripX, kStripY, 0.3);
    script.stay(kLawnX, kLawnY, 5);
    clickAndWait(script, kLawnX, kLawnY, 0.3);
    // Three let go into the jar, each shining on after its pulse.
    for (std::size_t i = 0; i < 3; ++i)
        intoTheJar(script, i);
    script.stay(kRestX, kRestY, 2);
    script.screenshot(kRestX, kRestY);                                 // 6: three in the jar
    intoTheJar(script, 3);
    // The fifth, caught in the middle of its pulse: it shines further out from the middle of its
    // picture than its place, then settles there.
    carryToTheJar(script, 4);
    script.click(kDropX, kDropY);
    script.screenshot(kDropX, kDropY);                                 // 7: the pulse
    script.stay(kDropX, kDropY, framesOf(0.4));
    // The last: the case's message comes at once, over the garden's foot.
    intoTheJar(script, 5);
    script.screenshot(kRestX, kRestY);                                 // 8: the message
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(kRestX, kRestY);                                 // 9: all six caught
    clickAndWait(script, kBackX, kBackY, 1.0);
    script.screenshot(kRestX, kRestY);                                 // 10: the parlour again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* missing : {"Error", "not exist", "has no", "Not find", "Cannot find", "FireFlieRoom:"})
        EXPECT_EQ(log.find(missing), std::string::npos) << missing << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "FirefliesCaught"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    const std::size_t in = log.find("CInvestigation. Room 'Fireflies'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenParlour'", in), std::string::npos) << log;

    const Shot entered = shot(3), carried = shot(4), back = shot(5), three = shot(6), pulse = shot(7), message = shot(8),
               caught = shot(9), parlour = shot(10);
    for (const Shot* s : {&entered, &carried, &back, &three, &pulse, &message, &caught, &parlour})
        ASSERT_TRUE(s->whole());
    // No Solve button in the room: the panel's place for it looks as in the parlour, which has
    // none.
    EXPECT_EQ(entered.differing(shot(2), kSolveX - 26, kSolveY - 26, kSolveX + 28, kSolveY + 26), 0);
    // Entered: the six fireflies over the garden, none in the jar.
    for (std::size_t i = 0; i < kFlies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(glowing(entered.at(flyX(i), flyY(i))));
        EXPECT_FALSE(glowing(entered.at(caughtX(i), caughtY(i))));
    }
    // Carried: gone from its place, shining under the pointer (left of the arrow); let go on the
    // lawn, back in its place and still not in the jar.
    EXPECT_FALSE(glowing(carried.at(flyX(0), flyY(0))));
    EXPECT_TRUE(glowing(carried.at(kLawnX - 3, kLawnY + 2)));
    EXPECT_TRUE(glowing(back.at(flyX(0), flyY(0))));
    EXPECT_FALSE(glowing(back.at(kLawnX - 3, kLawnY + 2)));
    EXPECT_FALSE(glowing(back.at(caughtX(0), caughtY(0))));
    // Three caught: each gone from the garden and shining in its place in the jar, the other
    // three still out; none in the strip.
    for (const int x : {44, 85, 126})
        EXPECT_FALSE(glowing(three.at(x, kStripY))) << x;
    for (std::size_t i = 0; i < kFlies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(glowing(three.at(flyX(i), flyY(i))), i >= 3);
        EXPECT_EQ(glowing(three.at(caughtX(i), caughtY(i))), i < 3);
    }
    // The pulse: the glow grown out from the picture's middle (65, 85) by between 1.1 and 1.4
    // times its distance, not at its place; settled at its place.
    bool grown = false;
    for (int k = 110; k <= 140; k += 5) {
        const int x = kJarX + 65 + (kCaught[4][0] - 65) * k / 100, y = kJarY + 85 + (kCaught[4][1] - 85) * k / 100;
        grown = grown || glowing(pulse.at(x, y));
    }
    EXPECT_TRUE(grown);
    EXPECT_FALSE(glowing(pulse.at(caughtX(4), caughtY(4))));
    // The case's message over the garden's foot, gone once closed.
    EXPECT_GT(message.brightness(300, 640, 700, 700), 500);
    EXPECT_LT(caught.brightness(300, 640, 700, 700), 300);
    // All six in the jar, none left in the garden; the far swarms risen over the hedges.
    for (std::size_t i = 0; i < kFlies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(glowing(caught.at(flyX(i), flyY(i))));
        EXPECT_TRUE(glowing(caught.at(caughtX(i), caughtY(i))));
    }
    for (std::size_t i = 0; i < kSwarms.size(); ++i)
        EXPECT_GT(sparks(caught, i), 5) << i;
    // Back in the parlour: its wallpaper and floorboards where the garden was.
    EXPECT_GT(parlour.differing(caught, 300, 300, 900, 700), 100000);
}

} // namespace
} // namespace game_testing
