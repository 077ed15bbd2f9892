// The demo investigation's workshop played headless by its room driver from a recorded session
// at a fixed frame time: the pocket watch is found, the oil can rides on the cursor to the
// cuckoo clock, whose close-up opens over the workshop; there the bird's door swings away, the
// note behind it is picked and flies into the inventory, and the panel's back button leads out
// to the workshop again. Checked by the driver's log of the
// rooms' states and by its screenshots.
#include "game_run.h"
#include "input_script.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::InputScript;
using game_testing::Shot;
using testing_support::readFile;

// Points of the session, in back-buffer pixels: the items' centres in the workshop's data, and
// the panel's back button.
constexpr int kWatchX = 332, kWatchY = 592;
constexpr int kOilX = 904, kOilY = 584;
constexpr int kCuckooX = 852, kCuckooY = 152;
constexpr int kNoteX = 512, kNoteY = 282;  // the bird's door, and the note behind it
constexpr int kBackX = 34, kBackY = 542;
constexpr int kRest = 600;  // a point on the workshop where nothing is

class RoomPlayRun : public ::testing::Test {
protected:
    std::string run(const InputScript& script, const char* start = "")
    {
        testing_support::writeFile(dir / "session.input", script.bytes());
        const auto result = folders.run(ROOM_DRIVER,
            {{"OX3K_FIXED_DT", "0.02"}, {"OX3K_SEED", "7"}, {"OX3K_INPUT_PLAYBACK", dir / "session.input"},
                {"OX3K_DRIVER_START", start}});
        EXPECT_TRUE(result.exited) << result.err;
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return folders.log();
    }
    Shot shot(int n) const { return folders.shot(n); }

    testing_support::TempDir dir;
    game_testing::GameRunFolders folders{dir};
};

// The driver's lines, in order, without their time stamps.
std::vector<std::string> driverLines(const std::string& log)
{
    static const std::regex line(R"(\t(Driver: \S[^\n]*))");
    std::vector<std::string> out;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        out.push_back((*it)[1]);
    return out;
}

TEST_F(RoomPlayRun, ANoteFliesToTheInventoryInACloseUpThatOpensAndCloses)
{
    InputScript script;
    script.stay(kRest, kRest, 10);
    script.screenshot(kRest, kRest);  // 0: the workshop as entered
    script.click(kWatchX, kWatchY);
    script.stay(kRest, kRest, 120);
    script.click(kOilX, kOilY);
    script.stay(kCuckooX, kCuckooY, 5);
    script.click(kCuckooX, kCuckooY);
    script.click(kCuckooX, kCuckooY);
    script.stay(kRest, kRest, 10);
    script.screenshot(kRest, kRest);  // 1: the close-up
    script.click(kNoteX, kNoteY);     // the bird's door swings away
    script.stay(kRest, kRest, 5);
    script.click(kNoteX, kNoteY);     // the note behind it is taken
    script.stay(kRest, kRest, 150);
    script.screenshot(kRest, kRest);  // 2: the note in the inventory
    script.click(kBackX, kBackY);
    script.stay(kRest, kRest, 10);
    script.screenshot(kRest, kRest);  // 3: back in the workshop
    const std::string log = run(script);

    const std::vector<std::string> expected = {
        "Driver: entered ClockShop",
        "Driver: ClockShop state 4 -> 9",
        // What the investigation hands the personage at its rooms' resets.
        "Driver: inventory gets BRASS_KEY",
        "Driver: inventory gets CRANK",
        "Driver: ClockShop state 9 -> 6",
        "Driver: ClockShop state 6 -> 4",
        "Driver: entered CuckooClock",
        "Driver: CuckooClock state 4 -> 9",
        "Driver: CuckooClock state 9 -> 7",
        "Driver: CuckooClock state 7 -> 8",
        "Driver: CuckooClock state 8 -> 9",
        "Driver: inventory gets HIDDEN_NOTE",
        "Driver: CuckooClock state 9 -> 4",
        "Driver: back in ClockShop",
        "Driver: ClockShop state 4 -> 9",
    };
    EXPECT_EQ(driverLines(log), expected) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;

    const Shot entered = shot(0), closeUp = shot(1), noteIn = shot(2), back = shot(3);
    ASSERT_TRUE(entered.whole() && closeUp.whole() && noteIn.whole() && back.whole());
    // The close-up covers the workshop; back in the workshop it is gone again.
    EXPECT_GT(closeUp.differing(entered, 200, 100, 1000, 700), 100000);
    EXPECT_LT(back.differing(entered, 600, 0, 800, 300), 2000) << "the workshop as it was, bar its clocks moving";
    // The door and the note left the clock's face, and the note's icon came into the inventory.
    EXPECT_GT(noteIn.differing(closeUp, 464, 224, 560, 352), 2000);
    EXPECT_GT(noteIn.differing(closeUp, 22, 684, 157, 756), 100);
}

// The location map: the workshop glows under the cursor, the old town's badge opens its inset
// with the workshop's yard and closes it again, the cuckoo clock (closed to Dr. Orvek) takes no
// click, and the workshop's badge leads into the workshop; from there the panel's Map button
// leads back to the map.
TEST_F(RoomPlayRun, TheMapLeadsToTheWorkshopAndThePanelsMapButtonBack)
{
    constexpr int kShopX = 248, kShopY = 300;      // the workshop's badge
    constexpr int kCuckooBadgeX = 594, kCuckooBadgeY = 300;
    constexpr int kOldTownX = 256, kOldTownY = 668; // the old town's badge
    constexpr int kCloseX = 647, kCloseY = 236;     // the inset's close button
    constexpr int kMapX = 89, kMapY = 596;          // the panel's Map button
    constexpr int kAway = 800;                      // the hills in the north-east
    InputScript script;
    script.stay(kAway, kAway / 10, 10);
    script.screenshot(kAway, kAway / 10);  // 0: the map as entered
    script.stay(kShopX, kShopY, 40);
    script.screenshot(kShopX, kShopY);     // 1: the workshop lit under the cursor
    script.click(kCuckooBadgeX, kCuckooBadgeY);
    script.click(kOldTownX, kOldTownY);
    script.stay(kAway, kAway / 10, 10);
    script.screenshot(kAway, kAway / 10);  // 2: the old town's inset open
    script.click(kCloseX, kCloseY);
    script.stay(kAway, kAway / 10, 10);
    script.click(kShopX, kShopY);
    script.stay(kRest, kRest, 20);
    script.screenshot(kRest, kRest);       // 3: in the workshop
    script.click(kMapX, kMapY);
    script.stay(kAway, kAway / 10, 10);
    const std::string log = run(script, "GlobalMap");

    const std::vector<std::string> expected = {
        "Driver: entered GlobalMap",
        "Driver: GlobalMap state 4 -> 9",
        "Driver: inventory gets BRASS_KEY",
        "Driver: inventory gets CRANK",
        "Driver: GlobalMap state 9 -> 5",
        "Driver: GlobalMap state 5 -> 4",
        "Driver: the door leads to 'ClockShop'",
        "Driver: entered ClockShop",
        "Driver: ClockShop state 4 -> 9",
        "Driver: ClockShop state 9 -> 4",
        "Driver: entered GlobalMap",
        "Driver: GlobalMap state 4 -> 9",
    };
    EXPECT_EQ(driverLines(log), expected) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;

    const Shot entered = shot(0), lit = shot(1), inset = shot(2), workshop = shot(3);
    ASSERT_TRUE(entered.whole() && lit.whole() && inset.whole() && workshop.whole());
    // The workshop's badge lights up under the cursor; the inset covers the middle of the map.
    EXPECT_GT(lit.differing(entered, 200, 252, 296, 348), 3000);
    EXPECT_GT(inset.differing(lit, 230, 230, 630, 400), 50000);
    EXPECT_GT(workshop.differing(entered, 200, 100, 1000, 700), 100000);
}

} // namespace
