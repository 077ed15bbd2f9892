// The sample, clicked by a real X pointer: a click lands where it happened.
#include "child_process.h"
#include "private_home.h"
#include "required_pieces.h"
#include "x_server.h"

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::OwnXServer;
using testing_support::TempDir;

// Waits until the display's pointer stands at the place (the hand put it there); false when it
// never did within the minute a hand is given.
bool pointerStandsAt(const std::string& displayName, int x, int y)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    bool there = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!there && std::chrono::steady_clock::now() < deadline) {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned mask = 0;
        there = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                    &mask)
            && rootX == x && rootY == y;
        if (!there)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
    return there;
}

// Clicks on the dialog's "Press me" button by the X pointer (the probe), with the sample started
// under the pointer where it already stands, and each press lands on the button once:
// - a click without any motion lands where the pointer stands, not at the window's corner;
// - a pointer that jumps onto the button from the window's top-left corner, over the painted
//   room, and presses in the same breath, as a touch screen, a tablet, a remote desktop or
//   `xdotool mousemove X Y click 1` does: the press lands on the button where it happened, not
//   on what stood under the pointer a frame before.
TEST(SampleStillPointer, AClickLandsOnTheButtonWhereItHappens)
{
    OwnXServer server;
    if (server.display().empty())
        OX3K_SKIP_OR_FAIL_WITHOUT("Xvfb could not start here");

    // The 1024 x 768 window stands centred on the 1280 x 1024 screen; the button is at 566, 528
    // of it.
    struct Case {
        const char* name;
        std::vector<std::string> from;  // where the pointer jumps from, none for a still one
    };
    const Case cases[] = {
        {"still", {}},
        {"jump", {std::to_string(128 + 40), std::to_string(128 + 40)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto environment = testing_support::privateHome(dir, "data",
            {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"OX3K_SAMPLE_FRAMES", std::nullopt}});

        testing_support::ChildOptions hand;
        hand.env = environment;
        const std::string logPath = dir / "data/ox3k/Sample/ox3k.log";
        hand.args = {"ox3k engine sample", std::to_string(128 + 566), std::to_string(128 + 528), "30", logPath,
            "GUI script 'gui:sample.agui' parsing finished", "Sample. Button pressed"};
        hand.args.insert(hand.args.end(), c.from.begin(), c.from.end());
        testing_support::ChildResult clicked;
        std::thread user([&] { clicked = testing_support::runChild(OX3K_X_CLICK_PROBE, hand); });
        // The pointer goes first; the sample starts under it.
        const bool placed = c.from.empty() ? pointerStandsAt(server.display(), 128 + 566, 128 + 528)
                                           : pointerStandsAt(server.display(), std::stoi(c.from[0]), std::stoi(c.from[1]));
        EXPECT_TRUE(placed) << "the hand never placed the pointer";
        testing_support::ChildOptions options;
        options.env = environment;
        const auto result = testing_support::runChild(OX3K_SAMPLE, options);
        user.join();

        ASSERT_TRUE(clicked.exited && clicked.exitCode == 0) << clicked.out << clicked.err;
        EXPECT_TRUE(result.exited) << result.err;
        const std::string log = testing_support::readFile(logPath).value_or("");
        EXPECT_NE(log.find("\tSample. Button pressed 1 times\n"), std::string::npos) << log;
    }
}

} // namespace
