// The game started on a data tree without its texts, on an X server of the test's own at
// 1280x1024 with nobody to click: the "Error!" box the system draws fits the screen, whatever
// the length of the path it names. The test is the hand that reads the screen (a screenshot,
// kept under OX3K_TEST_SHOTS) and closes the box as a window manager's close button does.
#include "cindrel_session.h"
#include "image_writer.h"
#include "required_pieces.h"
#include "temp_dir.h"
#include "x_server.h"
#include "x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

// What the hand saw of the box: where it stood on the screen, and the screen.
struct BoxSeen {
    bool shown = false;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint32_t> screen;  // ARGB, kScreenWidth x kScreenHeight
};

// Rows of the box with light pixels on its face: its text's, and its OK button's label.
int inkRows(const BoxSeen& seen)
{
    int rows = 0;
    for (int py = std::max(seen.y, 0); py < std::min(seen.y + seen.height, kScreenHeight); ++py) {
        bool ink = false;
        for (int px = std::max(seen.x, 0); px < std::min(seen.x + seen.width, kScreenWidth) && !ink; ++px)
            ink = (seen.screen[static_cast<std::size_t>(py) * kScreenWidth + px] & 0xFF) > 0xA0;
        rows += ink ? 1 : 0;
    }
    return rows;
}

// The box's text in several lines: more rows of ink than one line and the button's label (a
// dozen rows each).
constexpr int kSeveralLinesOfInk = 40;

// Waits for the box, then reads its place and the screen until its text is drawn (the system
// draws it in its own loop once the box is mapped, as soon as a busy machine lets it), and
// closes it.
BoxSeen seeAndCloseTheBox(const std::string& displayName, const std::atomic<bool>& ended)
{
    BoxSeen seen;
    Display* display = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + 200s;
    while (!display && !ended && std::chrono::steady_clock::now() < deadline) {
        display = XOpenDisplay(displayName.c_str());
        if (!display)
            std::this_thread::sleep_for(100ms);
    }
    if (!display)
        return seen;
    const Window root = DefaultRootWindow(display);
    Window box = 0;
    while (!box && !ended && std::chrono::steady_clock::now() < deadline) {
        box = x_window::findWindow(display, root, "Error!");
        XWindowAttributes attributes{};
        if (box && (!XGetWindowAttributes(display, box, &attributes) || attributes.map_state != IsViewable))
            box = 0;
        if (!box)
            std::this_thread::sleep_for(100ms);
    }
    if (box) {
        do {
            std::this_thread::sleep_for(100ms);
            XWindowAttributes attributes{};
            XGetWindowAttributes(display, box, &attributes);
            Window child = 0;
            XTranslateCoordinates(display, box, root, 0, 0, &seen.x, &seen.y, &child);
            seen.width = attributes.width;
            seen.height = attributes.height;
            if (XImage* image = XGetImage(display, root, 0, 0, kScreenWidth, kScreenHeight, AllPlanes, ZPixmap)) {
                seen.screen.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
                for (int py = 0; py < kScreenHeight; ++py)
                    for (int px = 0; px < kScreenWidth; ++px)
                        seen.screen[static_cast<std::size_t>(py) * kScreenWidth + px]
                            = 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, px, py) & 0xFFFFFF);
                XDestroyImage(image);
            }
        } while (!seen.screen.empty() && inkRows(seen) <= kSeveralLinesOfInk && std::chrono::steady_clock::now() < deadline);
        seen.shown = true;
        x_window::closeWindow(display, box);
    }
    XCloseDisplay(display);
    return seen;
}

TEST(CindrelMessageBox, TheBoxOfAStartWithoutTheGameDataFitsTheScreen)
{
    testing_support::OwnXServer server("1280x1024x24");
    if (server.display().empty())
        OX3K_SKIP_OR_FAIL_WITHOUT("Xvfb could not start here");
    testing_support::TempDir dir;
    // A home folder deep enough that the path of the missing texts alone is wider than the
    // screen, as a player's own folders can be.
    const fs::path parent = fs::path(dir / "games kept for the whole family") / "Dr Orvek";
    fs::create_directories(parent);
    const fs::path home = game_testing::copyHome(parent / "Cindrel");
    fs::remove(home / "GameData/Language/English/Text/Main.txt");
    game_testing::replaceIn(home / "Game.ini", "SplashScrEnabled=1", "SplashScrEnabled=0");

    // The system draws its box with a font of the X server's: a bare Xvfb has none it takes, so
    // the test lends it one of the machine's, for as long as this connection holds the server.
    const fs::path fonts = fs::path(dir / "fonts");
    fs::create_directories(fonts);
    const fs::path face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(face))
        OX3K_SKIP_OR_FAIL_WITHOUT("no font here for the system's box: " + face.string() + " is missing");
    fs::create_symlink(face, fonts / "DejaVuSans.ttf");
    testing_support::writeFile(fonts / "fonts.dir", "1\nDejaVuSans.ttf -misc-DejaVu Sans-medium-r-normal--0-0-0-0-p-0-iso8859-1\n");
    Display* keeper = XOpenDisplay(server.display().c_str());
    ASSERT_NE(keeper, nullptr);
    int count = 0;
    char** path = XGetFontPath(keeper, &count);
    std::vector<char*> extended(path, path + count);
    std::string added = fonts.string();
    extended.push_back(added.data());
    XSetFontPath(keeper, extended.data(), static_cast<int>(extended.size()));
    XFreeFontPath(path);
    XSync(keeper, False);

    game_testing::GameRunFolders folders{dir};
    std::atomic<bool> ended{false};
    BoxSeen seen;
    std::thread hand([&] { seen = seeAndCloseTheBox(server.display(), ended); });
    const auto result = folders.run(home / "cindrel",
        {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"OX3K_NO_MESSAGE_BOX", std::nullopt}});
    ended = true;
    hand.join();
    XCloseDisplay(keeper);

    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // Stderr keeps the line whole.
    EXPECT_NE(result.err.find("ox3k: Cindrel did not start: the texts of its language \"English\" were not found ("
                  + (home / "GameData/Language/English/Text/Main.txt").string() + " is missing;"),
        std::string::npos)
        << result.err;
    ASSERT_TRUE(seen.shown) << "no box showed: " << result.err;
    if (const char* keep = std::getenv("OX3K_TEST_SHOTS"); keep && !seen.screen.empty()) {
        fs::create_directories(keep);
        testing_support::writeFile(fs::path(keep) / "message_box_no_game_data.png",
            ox3k_tools::encodePng(kScreenWidth, kScreenHeight, seen.screen.data()));
    }
    EXPECT_GE(seen.x, 0) << "the box begins left of the screen; it is " << seen.width << " wide";
    EXPECT_LE(seen.x + seen.width, kScreenWidth) << "the box ends right of the screen; it is " << seen.width << " wide";
    EXPECT_GE(seen.y, 0);
    EXPECT_LE(seen.y + seen.height, kScreenHeight);
    // Its text is drawn, in several lines: rows of the box with light pixels on its face (the
    // one line it had before took a dozen rows, the OK button's label a dozen more).
    EXPECT_GT(inkRows(seen), kSeveralLinesOfInk) << "the box shows too few lines of text";
}

} // namespace
