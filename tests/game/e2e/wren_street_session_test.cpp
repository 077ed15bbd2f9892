// Wren Lane outside the parlour, replayed headless: a new game of "Ashes at Wren Lane", the
// parlour with its ways out into the case's puzzle rooms (the front door, the attic hatch, the
// cuckoo clock, the sewing basket, the window onto the fireflies), out through the front door
// into the street with its six house fronts, the notice board and the ways into the later rooms,
// on along the lane to the village green and back, and in again by the street's arrow. The puzzle rooms behind those doors are played by sessions
// of their own.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace game_testing {
namespace {

class CindrelWrenStreet : public WrenLaneSession {
protected:
    // The parlour is drawn 90 to the right of its picture, the street (845 wide) 179.
    static constexpr int kParlourX = 90, kStreetX = 179;
    // The front door, and where the pointer waits, on the bare wall right of the garden door.
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kParkX = 980, kParkY = 200;
    // The street's way back, on its arrow, and the green's, in the same place; the street's way
    // on to the green, on its arrow at the road's right.
    static constexpr int kArrowX = kStreetX + 48, kArrowY = 718;
    static constexpr int kToTheGreenX = kStreetX + 796, kToTheGreenY = 718;

    // The median colour of the 9 x 9 square about a point, channel by channel: the sparkles that
    // drift over the street's and the parlour's ways in at random leave it alone.
    static std::array<int, 3> medianAt(const Shot& shot, int x, int y)
    {
        std::array<std::array<int, 81>, 3> values{};
        for (int dy = -4, i = 0; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx, ++i) {
                const auto c = shot.at(x + dx, y + dy);
                for (std::size_t k = 0; k < 3; ++k)
                    values[k][static_cast<std::size_t>(i)] = c[k];
            }
        std::array<int, 3> median{};
        for (std::size_t k = 0; k < 3; ++k) {
            std::nth_element(values[k].begin(), values[k].begin() + 40, values[k].end());
            median[k] = values[k][40];
        }
        return median;
    }

    static bool near(const std::array<int, 3>& c, const std::array<int, 3>& want, int within = 30)
    {
        return std::abs(c[0] - want[0]) + std::abs(c[1] - want[1]) + std::abs(c[2] - want[2]) < within;
    }
};

TEST_F(CindrelWrenStreet, TheFrontDoorLeadsOutIntoTheLaneAndItsArrowBackIn)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    script.stay(kParkX, kParkY, framesOf(0.4));
    script.screenshot(kParkX, kParkY);                                 // 3: the parlour, parked
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    script.stay(kParkX, 300, framesOf(0.4));
    script.screenshot(kParkX, 300);                                    // 4: the street
    clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
    script.stay(kParkX, 300, framesOf(0.4));
    script.screenshot(kParkX, 300);                                    // 5: the green
    clickAndWait(script, kArrowX, kArrowY, 1.6);
    script.stay(kParkX, 300, framesOf(0.4));
    script.screenshot(kParkX, 300);                                    // 6: the street again
    clickAndWait(script, kArrowX, kArrowY, 1.6);
    script.stay(kParkX, kParkY, framesOf(0.4));
    script.screenshot(kParkX, kParkY);                                 // 7: the parlour again
    quitTheGame(script);
    const std::string log = play(script);

    // The parlour's ways out, each in its own colours where its picture lies.
    const Shot parlour = shot(3);
    EXPECT_TRUE(near(medianAt(parlour, kParlourX + 296, 400), {38, 74, 56}, 40)) << "the front door's green";
    EXPECT_TRUE(near(medianAt(parlour, kParlourX + 140, 18), {150, 116, 80}, 50)) << "the attic hatch's boards";
    EXPECT_TRUE(near(medianAt(parlour, kParlourX + 836, 88), {236, 226, 200}, 60)) << "the cuckoo clock's dial";
    EXPECT_TRUE(near(medianAt(parlour, kParlourX + 180, 665), {163, 120, 69}, 50)) << "the sewing basket's wicker";

    // The street: the post office's bricks, the tea room's green door, the police station's blue
    // one, the notice board's cork.
    const Shot street = shot(4);
    EXPECT_TRUE(near(medianAt(street, kStreetX + 20, 300), {164, 80, 60}, 60)) << "the post office's front";
    EXPECT_TRUE(near(medianAt(street, kStreetX + 212, 440), {78, 122, 90}, 40)) << "the tea room's door";
    EXPECT_TRUE(near(medianAt(street, kStreetX + 352, 440), {30, 46, 92}, 40)) << "the police station's door";
    EXPECT_TRUE(near(medianAt(street, kStreetX + 272, 616), {176, 130, 84}, 60)) << "the notice board";
    // The ways into the later rooms: the china cat in number 9's window, the fax machine in the
    // post office's, the doctor's bag and the pillar box on the pavement.
    EXPECT_TRUE(near(medianAt(street, kStreetX + 727, 216), {244, 240, 232}, 30)) << "the cat in the window";
    EXPECT_TRUE(near(medianAt(street, kStreetX + 98, 234), {96, 98, 104}, 30)) << "the fax machine";
    EXPECT_TRUE(near(medianAt(street, kStreetX + 590, 568), {44, 36, 34}, 30)) << "the doctor's bag";
    EXPECT_TRUE(near(medianAt(street, kStreetX + 136, 578), {200, 34, 32}, 40)) << "the pillar box";
    // The village hall's book on its lectern, the coffee pot behind the police station's bars.
    EXPECT_TRUE(near(medianAt(street, kStreetX + 591, 168), {250, 246, 232}, 30)) << "the hall's book";
    EXPECT_TRUE(near(medianAt(street, kStreetX + 309, 222), {120, 90, 60}, 30)) << "the coffee pot";

    // The green at the lane's end: its bird table's tray, the fountain's stone, the oak's crown.
    const Shot green = shot(5);
    EXPECT_TRUE(near(medianAt(green, kStreetX + 140, 433), {122, 86, 54}, 40)) << "the bird table";
    EXPECT_TRUE(near(medianAt(green, kStreetX + 430, 430), {160, 154, 142}, 40)) << "the fountain";
    EXPECT_TRUE(near(medianAt(green, kStreetX + 680, 140), {46, 82, 44}, 50)) << "the oak's crown";
    EXPECT_TRUE(near(medianAt(green, kStreetX + 500, 740), {184, 164, 140}, 40)) << "the gravel path";

    // Back in the street by the green's arrow, then in the parlour: its front door again where
    // the street's arrow led.
    EXPECT_TRUE(near(medianAt(shot(6), kStreetX + 20, 300), {164, 80, 60}, 60)) << "the post office's front";
    EXPECT_TRUE(near(medianAt(shot(7), kParlourX + 296, 400), {38, 74, 56}, 40));
    EXPECT_NE(log.find("WrenGreen"), std::string::npos) << log;
    EXPECT_NE(log.find("WrenStreet"), std::string::npos) << log;
    for (const char* fault : {"Error", "not exist", "has no", "Not find"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

} // namespace
} // namespace game_testing
