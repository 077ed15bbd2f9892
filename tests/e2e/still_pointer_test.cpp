// The sample, started under a pointer that never moves: a click is where the pointer stands, not
// at the window's corner.
#include "child_process.h"
#include "private_home.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

namespace {

using testing_support::OwnXServer;
using testing_support::TempDir;

TEST(SampleStillPointer, AClickWithoutAnyMotionLandsWhereThePointerStands)
{
    OwnXServer server;
    if (server.display().empty())
        GTEST_SKIP() << "Xvfb could not start here";

    TempDir dir;
    const auto environment = testing_support::privateHome(dir, "data",
        {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"OX3K_SAMPLE_FRAMES", std::nullopt}});

    // The 1024 x 768 window stands centred on the 1280 x 1024 screen; the dialog's "Press me"
    // button is at 566, 528 of it.
    testing_support::ChildOptions hand;
    hand.env = environment;
    const std::string logPath = dir / "data/ox3k/Sample/ox3k.log";
    hand.args = {"ox3k engine sample", std::to_string(128 + 566), std::to_string(128 + 528), "30", logPath,
        "GUI script 'gui:sample.agui' parsing finished", "Sample. Button pressed"};
    testing_support::ChildResult clicked;
    std::thread user([&] { clicked = testing_support::runChild(OX3K_X_CLICK_PROBE, hand); });
    // The pointer goes first; the sample starts under it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    testing_support::ChildOptions options;
    options.env = environment;
    const auto result = testing_support::runChild(OX3K_SAMPLE, options);
    user.join();

    ASSERT_TRUE(clicked.exited && clicked.exitCode == 0) << clicked.out << clicked.err;
    EXPECT_TRUE(result.exited) << result.err;
    const std::string log = testing_support::readFile(logPath).value_or("");
    EXPECT_NE(log.find("\tSample. Button pressed 1 times\n"), std::string::npos) << log;
}

// A pointer that jumps onto the button and presses in the same breath, as a touch screen, a
// tablet, a remote desktop or `xdotool mousemove X Y click 1` does: the press lands on the button
// where it happened, not on what stood under the pointer a frame before.
TEST(SampleStillPointer, AClickInTheSameBreathAsTheMoveLandsOnTheButton)
{
    OwnXServer server;
    if (server.display().empty())
        GTEST_SKIP() << "Xvfb could not start here";

    TempDir dir;
    const auto environment = testing_support::privateHome(dir, "data",
        {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"OX3K_SAMPLE_FRAMES", std::nullopt}});

    // From the window's top-left corner, over the painted room, to the dialog's "Press me".
    testing_support::ChildOptions hand;
    hand.env = environment;
    const std::string logPath = dir / "data/ox3k/Sample/ox3k.log";
    hand.args = {"ox3k engine sample", std::to_string(128 + 566), std::to_string(128 + 528), "30", logPath,
        "GUI script 'gui:sample.agui' parsing finished", "Sample. Button pressed", std::to_string(128 + 40),
        std::to_string(128 + 40)};
    testing_support::ChildResult clicked;
    std::thread user([&] { clicked = testing_support::runChild(OX3K_X_CLICK_PROBE, hand); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    testing_support::ChildOptions options;
    options.env = environment;
    const auto result = testing_support::runChild(OX3K_SAMPLE, options);
    user.join();

    ASSERT_TRUE(clicked.exited && clicked.exitCode == 0) << clicked.out << clicked.err;
    EXPECT_TRUE(result.exited) << result.err;
    const std::string log = testing_support::readFile(logPath).value_or("");
    EXPECT_NE(log.find("\tSample. Button pressed 1 times\n"), std::string::npos) << log;
}

} // namespace
