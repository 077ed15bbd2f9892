// The sample, run as a user runs it: what it writes and where, and the single-instance rule.
#include "ox3k/platform/instance_lock.h"
#include "ox3k/platform/types.h"
#include "child_process.h"
#include "input_script.h"
#include "private_home.h"
#include "temp_dir.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

using testing_support::InputFrame;
using testing_support::InputScript;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// A private set of user folders; every folder the program may write into is one of them.
class SampleRun : public ::testing::Test {
protected:
    SampleRun()
    {
        for (const char* sub : {"data", "run", "home", "tmp", "cwd"})
            std::filesystem::create_directories(dir / sub);
    }

    testing_support::ChildResult run() const
    {
        testing_support::ChildOptions options;
        options.env = testing_support::privateHome(dir, "data", {{"OX3K_SAMPLE_FRAMES", "3"}});
        options.workingDir = dir / "cwd";
        return testing_support::runChild(OX3K_SAMPLE, options);
    }

    std::string logPath() const { return dir / "data/ox3k/Sample/ox3k.log"; }

    TempDir dir;
};

TEST_F(SampleRun, WritesItsLogAndNothingOutsideTheDataFolder)
{
    const std::string exeFolder = std::filesystem::path(OX3K_SAMPLE).parent_path();
    const auto beside = testing_support::listFilesRecursive(exeFolder);

    const auto result = run();
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 0);  // three frames, then the window closes
    EXPECT_NE(result.out.find(logPath()), std::string::npos) << result.out;

    const std::string log = testing_support::readFile(logPath()).value_or("");
    for (const char* text : {"\tox3k Engine v1.65 started\n", "\tApplication: Sample\n",
             "\t----------------- System configuration --------------------------\n", "\t    Operating System: ",
             "\t         Memory Load: ", "\t             Drive /: ", "\tSample. Language English\n",
             "\tSample. SAMPLE_TITLE = ox3k engine sample\n",
             "\tSample. SAMPLE_SIGN = Library\n",
             "\tSample. Hall room class Hall, from the archive\n",
             "\tSample. 7 pictures loaded\n", "\tSample. Fire burning, 6 particle effects, video 160x128\n",
             "\tSample. Loop of 10 nodes loaded, maze path of ",
             "\tGUI script 'gui:sample.agui' parsing started\n", "\tCreated new Widget 'SamplePanel'\n",
             "\tCreated new Widget 'RoundButton'\n", "\tCreated new Widget 'OkButton'\n",
             "\tCreated new StyleButton 'EditLoop'\n", "\tCreated new Scrollbar 'Pace'\n",
             "\tCreated new Scrollbar 'Clues_auto_vscroll'\n",
             "\tGUI script 'gui:sample.agui' parsing finished\n", "\taGraphServer. Average fps ", "\tox3k Engine stopped\n"})
        EXPECT_NE(log.find(text), std::string::npos) << text;
    // The script names no property its widgets lack, and shows every kind of widget the
    // factory makes.
    EXPECT_EQ(log.find("PropertySet::Set"), std::string::npos) << log;
    for (const char* kind : {"Checkbox", "Editbox", "ImageButton", "Listbox", "MainMenu", "MenuItem", "OptionButton",
             "PopupMenu", "RadioButton", "Scrollbar", "Shape", "Slider", "Spinner", "StaticAnim", "StaticImage",
             "StaticText", "StyleButton", "Tooltip", "Widget", "Window", "Memo"})
        EXPECT_NE(log.find("\tCreated new " + std::string(kind) + " '"), std::string::npos) << kind;
    const std::regex stamped(R"(^\d\d+:[0-5]\d:[0-5]\d\.\d{3}\t.*$)");
    std::istringstream lines(log);
    int stampedLines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;  // the blank lines that separate runs
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
        ++stampedLines;
    }
    EXPECT_GT(stampedLines, 15);

    EXPECT_EQ(testing_support::listFilesRecursive(dir / "data"), std::vector<std::string>{"ox3k/Sample/ox3k.log"});
    EXPECT_EQ(testing_support::listFilesRecursive(dir / "run"), std::vector<std::string>{"ox3k-Sample.lock"});
    for (const char* untouched : {"home", "tmp", "cwd"})
        EXPECT_TRUE(testing_support::listFilesRecursive(dir / untouched).empty()) << untouched;
    EXPECT_EQ(testing_support::listFilesRecursive(exeFolder), beside);
}

TEST_F(SampleRun, LogGrowsOverRunsUntilItIsLarge)
{
    run();
    const auto first = testing_support::readFile(logPath()).value_or("");
    run();
    const auto second = testing_support::readFile(logPath()).value_or("");
    EXPECT_EQ(second.rfind(first, 0), 0u);  // appended after five blank lines
    EXPECT_EQ(second.substr(first.size(), 5), "\n\n\n\n\n");

    testing_support::writeFile(logPath(), std::string(50001, 'x'));
    run();
    const auto third = testing_support::readFile(logPath()).value_or("");
    EXPECT_EQ(third.find(std::string(100, 'x')), std::string::npos);
    EXPECT_EQ(third.substr(0, 5), "\n\n\n\n\n");
}

TEST_F(SampleRun, SecondInstanceExitsWithOneAndWritesNothing)
{
    run();
    const auto before = testing_support::readFile(logPath());
    ASSERT_TRUE(before);

    ScopedEnv runtime("XDG_RUNTIME_DIR", dir / "run");
    platform::InstanceLock first;
    ASSERT_EQ(first.acquire("Sample"), platform::InstanceLock::Result::Acquired);
    const auto result = run();
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(testing_support::readFile(logPath()), before);
    EXPECT_EQ(testing_support::listFilesRecursive(dir / "data"), std::vector<std::string>{"ox3k/Sample/ox3k.log"});
}

// The sample in a real window on an X server: its screenshot shows the scene.
TEST_F(SampleRun, DrawsTheSceneInARealWindow)
{
    testing_support::ChildOptions options;
    options.args = {"-a", "-s", "-screen 0 1280x1024x24", OX3K_SAMPLE};
    options.env = testing_support::privateHome(dir, "data",
        {
            {"OX3K_SAMPLE_FRAMES", "20"},
            {"OX3K_SAMPLE_SCREENSHOT", "1"},
            {"SDL_VIDEODRIVER", std::nullopt},  // the X server's window, not the offscreen driver
        });
    options.timeoutSeconds = 120;
    const auto result = testing_support::runChild("/usr/bin/xvfb-run", options);
    ASSERT_TRUE(result.exited) << result.err;
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const auto bmp = testing_support::readFile(dir / "data/ox3k/Sample/ScreenShots/ScreenShot000.bmp");
    ASSERT_TRUE(bmp) << testing_support::readFile(logPath()).value_or("");
    ASSERT_EQ(bmp->size(), 54u + 1024u * 768u * 3u);
    // Pixels as 0xRRGGBB, from the bottom-up rows of the file.
    const auto at = [&](int x, int y) {
        const std::size_t i = 54 + static_cast<std::size_t>(767 - y) * 1024 * 3 + static_cast<std::size_t>(x) * 3;
        return (static_cast<u32>(static_cast<u8>((*bmp)[i + 2])) << 16) | (static_cast<u32>(static_cast<u8>((*bmp)[i + 1])) << 8)
            | static_cast<u32>(static_cast<u8>((*bmp)[i]));
    };
    const auto isGray = [](u32 c) { return ((c >> 16) & 0xFF) == ((c >> 8) & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF); };
    EXPECT_EQ(at(300, 230), 0xFFE080u);                      // the outline rectangle's top edge
    EXPECT_TRUE(isGray(at(540, 300)));                       // the gray copy of the door
    EXPECT_NE(at(540, 300), 0u);
    EXPECT_EQ(at(41, 400), 0xD6AC54u);                       // the notebook's gold rim, from its skin
    EXPECT_EQ(at(508, 480), 0xD6AC54u);                      // its right rim, over the dialog's edge
    int textPixels = 0;                                      // the frame-rate text, white
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 130; ++x)
            textPixels += at(x, y) == 0xFFFFFFu;
    EXPECT_GT(textPixels, 20);
}

// The sample driven by a script under a real X server with a fixed frame time; the log's text
// and the screenshot's bytes.
struct Replay {
    std::string log;
    std::string bmp;
    std::string nextBmp;  // a second screenshot, when the script took one
    // The pixel (r, g, b) at (x, y), from the bottom-up rows of the file.
    std::array<int, 3> at(int x, int y) const
    {
        const std::size_t i = 54 + static_cast<std::size_t>(767 - y) * 1024 * 3 + static_cast<std::size_t>(x) * 3;
        return {static_cast<u8>(bmp[i + 2]), static_cast<u8>(bmp[i + 1]), static_cast<u8>(bmp[i])};
    }
    // The number of pixels in [left, right) x [top, bottom) that match.
    template <class Match>
    int countWhere(int left, int top, int right, int bottom, Match match) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += match(at(x, y)) ? 1 : 0;
        return n;
    }
    // The number of pixels in [left, right) x [top, bottom) of exactly that colour.
    int count(int left, int top, int right, int bottom, std::array<int, 3> colour) const
    {
        return countWhere(left, top, right, bottom, [&colour](const std::array<int, 3>& c) { return c == colour; });
    }
};

class SampleReplay : public SampleRun {
protected:
    // dataName: the user data folder below the test's folder, so that runs can be compared;
    // frameTime: the fixed frame time in seconds; draw: which frames are rasterised
    // (OX3K_REPLAY_DRAW; by default only those whose screenshots are saved). A screenshot that
    // misses drawing left out fails the test.
    Replay replay(const InputScript& script, const std::string& dataName = "data", const char* frameTime = "0.02",
        const char* draw = "captured")
    {
        const std::string data = dir / dataName;
        testing_support::writeFile(dir / "session.input", script.bytes());
        testing_support::ChildOptions options;
        options.args = {"-a", "-s", "-screen 0 1280x1024x24", OX3K_SAMPLE};
        options.env = testing_support::privateHome(dir, dataName,
            {
                {"OX3K_INPUT_PLAYBACK", dir / "session.input"},
                {"OX3K_FIXED_DT", frameTime},
                {"OX3K_SEED", "7"},
                {"OX3K_KEYBOARD_LAYOUT", "00000409"},
                {"OX3K_REPLAY_DRAW", draw},
                {"SDL_VIDEODRIVER", std::nullopt},
            });
        options.timeoutSeconds = 120;
        const auto result = testing_support::runChild("/usr/bin/xvfb-run", options);
        EXPECT_TRUE(result.exited) << result.err;
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err.find("misses drawing that was not rasterised"), std::string::npos) << result.err;
        Replay out;
        out.log = testing_support::readFile(data + "/ox3k/Sample/ox3k.log").value_or("");
        out.bmp = testing_support::readFile(data + "/ox3k/Sample/ScreenShots/ScreenShot000.bmp").value_or("");
        out.nextBmp = testing_support::readFile(data + "/ox3k/Sample/ScreenShots/ScreenShot001.bmp").value_or("");
        EXPECT_EQ(out.bmp.size(), 54u + 1024u * 768u * 3u);
        if (out.bmp.size() != 54u + 1024u * 768u * 3u)
            out.bmp.assign(54u + 1024u * 768u * 3u, '\0');
        return out;
    }
};

// A recorded input log drives the sample: the cursor glides across the room, clicks on the way,
// Print Screen is pressed, and the log's end closes the window. With a fixed frame time and a
// fixed seed every run is the same picture, byte for byte, with the sprite cursor, the burst of
// the click, the burning fire with its sparks and the video in it, all mid-flight.
TEST_F(SampleReplay, RecordedInputReplaysToTheSamePicture)
{
    InputScript script;
    for (int frame = 0; frame < 40; ++frame) {
        InputFrame f{300 + frame * 10, 300 + frame * 5};  // the cursor in back-buffer pixels
        if (frame == 22 || frame == 23)  // a click at (520, 410): the left button down, then up
            f.button = frame == 22 ? 1 : 0;
        if (frame == 30 || frame == 31)  // Print Screen down, then up
            f.keys = {{0xB7, frame == 30}};
        script.add(f);
    }
    const Replay first = replay(script, "data-first");
    const Replay second = replay(script, "data-second");
    EXPECT_TRUE(first.bmp == second.bmp) << "the two replays differ";

    // The sprite cursor's glowing tip at the cursor of frame 30: (600, 450).
    const auto at = [&first](int x, int y) { return first.at(x, y); };
    const auto tip = at(601, 451);
    EXPECT_EQ(tip[0], 255);
    EXPECT_EQ(tip[2], 60);
    // The title in the bitmap font, in its colour (0xFFF0D0) on the bottom bar.
    int titlePixels = 0;
    for (int y = 700; y < 735; ++y)
        for (int x = 200; x < 420; ++x)
            titlePixels += at(x, y) == std::array<int, 3>{0xFF, 0xF0, 0xD0};
    EXPECT_GT(titlePixels, 30);

    const auto count = [&first](int left, int top, int right, int bottom, auto match) {
        return first.countWhere(left, top, right, bottom, match);
    };
    // The click's burst of magic sparks (violet light added over the gray door) is spreading
    // round the click; the cursor's own trail is blue-green, so it does not count.
    EXPECT_GT(count(470, 360, 570, 460, [](auto c) { return c[0] - c[1] > 40 && c[2] > c[0]; }), 20);
    // The fire burns on its hearth, sparks fly above it.
    EXPECT_GT(count(130, 576, 194, 640, [](auto c) { return c[0] > 220 && c[1] > 120 && c[2] < 120; }), 100);
    EXPECT_GT(count(110, 450, 214, 576, [](auto c) { return c[0] > 200 && c[1] > 90 && c[2] < 150; }), 5);
    // The video plays in its frame: its top-left block is a flat gray that tells the frame shown,
    // 32 + 8 x frame, and by now it has gone past its first frames.
    const auto marker = at(424, 60);
    EXPECT_EQ(marker, at(432, 68));
    EXPECT_LE(std::abs(marker[0] - marker[1]), 3);
    EXPECT_GE(marker[0], 32 + 8 * 4);
    EXPECT_LE(marker[0], 32 + 8 * 16);
    // The curve editor draws the beetle's loop with its nodes: the node square at (760, 60).
    EXPECT_GT(count(753, 53, 768, 68, [](auto c) { return c[0] > 240 && c[1] > 240 && c[2] > 240; }), 8);
    // The hedge maze with the path found through it.
    EXPECT_GT(count(884, 596, 1012, 692, [](auto c) { return c == std::array<int, 3>{0x4C, 0x8A, 0x3C}; }), 400);
    EXPECT_GT(count(884, 596, 1012, 692, [](auto c) { return c == std::array<int, 3>{0xFF, 0xE0, 0x40}; }), 60);
}

// A longer session, in frames of 50 ms: two clicks with their bursts of sparks, and the picture
// taken seven and a half seconds in, after the hall's chime has rung out (it starts 2 to 4 s in
// and lasts 1 s) and the ambience has drawn its next pause. When a sound ends decides when
// those random numbers are drawn, and so what the particles draw after them: a sound timed by
// the audio device's own clock instead of the engine's would make two playbacks differ.
TEST_F(SampleReplay, ALongSessionWithClicksReplaysByteForByte)
{
    InputScript script;
    for (int frame = 0; frame < 150; ++frame) {
        InputFrame f{300 + frame * 3, 500 - frame * 2};
        if (frame == 20 || frame == 21)  // a click at (360, 460)
            f.button = frame == 20 ? 1 : 0;
        if (frame == 140 || frame == 141)  // a click at (720, 220)
            f.button = frame == 140 ? 1 : 0;
        if (frame == 145 || frame == 146)
            f.keys = {{0xB7, frame == 145}};
        script.add(f);
    }
    const Replay first = replay(script, "data-first", "0.05");
    const Replay second = replay(script, "data-second", "0.05");
    EXPECT_TRUE(first.bmp == second.bmp) << "the two replays differ";
    // The second click's burst is spreading round it.
    EXPECT_GT(first.countWhere(680, 180, 760, 260, [](auto c) { return c[0] - c[1] > 40 && c[2] > c[0]; }), 10);
}

// A replay that rasterises only the frames whose pictures it saves is the same run as one that
// draws every frame: the same pictures, byte for byte, and the same log. Two pictures of a
// session with clicks, their bursts of sparks, the fire, the video and the sprite cursor.
TEST_F(SampleReplay, FramesLeftUndrawnChangeNeitherThePicturesNorTheLog)
{
    InputScript script;
    for (int frame = 0; frame < 60; ++frame) {
        InputFrame f{300 + frame * 6, 450 - frame * 3};
        if (frame == 10 || frame == 11)  // a click at (360, 420)
            f.button = frame == 10 ? 1 : 0;
        if (frame == 30 || frame == 31)
            f.keys = {{0xB7, frame == 30}};
        if (frame == 44 || frame == 45)  // a click at (564, 318)
            f.button = frame == 44 ? 1 : 0;
        if (frame == 52 || frame == 53)
            f.keys = {{0xB7, frame == 52}};
        script.add(f);
    }
    const Replay every = replay(script, "data-every", "0.02", "all");
    const Replay captured = replay(script, "data-captured", "0.02", "captured");
    EXPECT_TRUE(every.bmp == captured.bmp) << "the first pictures differ";
    ASSERT_EQ(captured.nextBmp.size(), 54u + 1024u * 768u * 3u);
    EXPECT_TRUE(every.nextBmp == captured.nextBmp) << "the second pictures differ";
    // The logs without their time stamps, after the system report (the machine's free memory
    // and disk space change from run to run), each run's data folder called the same.
    const auto messages = [](const std::string& log, const std::string& dataName) {
        std::vector<std::string> out;
        std::istringstream in(log);
        bool reported = false;
        for (std::string line; std::getline(in, line);) {
            std::string message = line.substr(line.find('\t') + 1);
            if (const std::size_t at = message.find("/" + dataName + "/"); at != std::string::npos)
                message.replace(at + 1, dataName.size(), "data");
            if (reported)
                out.push_back(message);
            else if (!out.empty() && message.starts_with("-----------------------"))
                reported = true;
            else if (message.starts_with("----------------- System configuration"))
                out.push_back(message);
        }
        EXPECT_TRUE(reported);
        EXPECT_GT(out.size(), 20u);
        return out;
    };
    const std::vector<std::string> drawn = messages(every.log, "data-every");
    const std::vector<std::string> replayed = messages(captured.log, "data-captured");
    const auto [a, b] = std::mismatch(drawn.begin(), drawn.end(), replayed.begin(), replayed.end());
    EXPECT_TRUE(a == drawn.end() && b == replayed.end())
        << "the logs differ at message " << (a - drawn.begin()) << ": \"" << (a == drawn.end() ? "(end)" : *a)
        << "\" against \"" << (b == replayed.end() ? "(end)" : *b) << "\"";
    // The picture is the scene's: the fire burns on its hearth.
    EXPECT_GT(
        captured.countWhere(130, 576, 194, 640, [](auto c) { return c[0] > 220 && c[1] > 120 && c[2] < 120; }), 100);
}

// The dialog of the sample's GUI script: the pointer presses the button, drags the slider's
// thumb and ticks a check box; the log and the screenshot show it.
TEST_F(SampleReplay, ClicksWorkTheDialog)
{
    InputScript script;
    script.click(566, 528);            // the "Press me" button
    script.drag(516, 568, 636, 20);    // the slider's thumb, 120 pixels along the groove
    script.click(520, 600);            // the "Lanterns" check box
    script.screenshot(820, 700);       // the cursor out of the way
    const Replay r = replay(script);

    EXPECT_NE(r.log.find("\tSample. Button pressed 1 times\n"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("\tSample. Lanterns on\n"), std::string::npos);
    EXPECT_EQ(r.log.find("\tSample. Bells "), std::string::npos);  // untouched
    const std::regex slider(R"(\tSample\. Slider at 0\.(\d\d)\n)");
    std::smatch position;
    ASSERT_TRUE(std::regex_search(r.log, position, slider)) << r.log;
    EXPECT_NEAR(std::stoi(position[1]) / 100.0, 120.0 / 188.0, 0.03);  // 120 of the groove's 200 - 12 pixels

    // The tick in the Lanterns box, and the thumb moved along the groove.
    EXPECT_GT(r.count(510, 590, 530, 610, {250, 240, 200}), 10);
    EXPECT_GT(r.count(622, 556, 646, 580, {240, 210, 140}), 200);
    EXPECT_EQ(r.count(510, 556, 522, 580, {240, 210, 140}), 0);
}

// The panel: its scroll bar's arrows step the beetle's pace, its style button shows the curve
// editor, which then holds the pointer until Escape.
TEST_F(SampleReplay, ThePanelsScrollBarAndStyleButtonWork)
{
    InputScript script;
    script.click(312, 130);  // the pace bar's right arrow: 120 + 20
    script.click(312, 130);  // and again
    script.click(136, 130);  // the left arrow: back by 20
    script.click(224, 80);   // "Edit the loop (F2)"
    script.click(136, 130);  // the editor's now: the arrow is not pressed
    script.type({0x01});     // Escape hides the editor
    script.screenshot(820, 700);
    const Replay r = replay(script);

    EXPECT_NE(r.log.find("\tSample. Beetle's pace 140\n"), std::string::npos) << r.log;
    const std::size_t shown = r.log.find("\tSample. Curve editor shown\n");
    EXPECT_NE(shown, std::string::npos);
    EXPECT_NE(r.log.find("\tSample. Curve editor hidden\n", shown), std::string::npos);
    // The thumb, 32 pixels wide, stands halfway along its track of 152 - 32 from x = 148: 100 of
    // the range of 200 paces.
    const std::array<int, 3> thumb = {240, 210, 140};
    EXPECT_GT(r.count(148 + 60, 120, 148 + 60 + 32, 140, thumb), 400);
    EXPECT_EQ(r.count(148, 120, 148 + 58, 140, thumb), 0);
}

// The two windows overlap where the dialog's left edge lies under the notebook. A click on the
// dialog brings it to the front; a click on the notebook brings that back.
TEST_F(SampleReplay, AClickedWindowComesToTheFront)
{
    InputScript script;
    script.click(700, 440);       // the dialog's bare frame
    script.screenshot(820, 700);
    script.click(300, 525);       // the notebook's
    script.screenshot(820, 700);
    const Replay r = replay(script);
    ASSERT_EQ(r.nextBmp.size(), r.bmp.size());
    const Replay after{r.log, r.nextBmp, ""};

    const std::array<int, 3> gold = {0xD6, 0xAC, 0x54};
    // The dialog's left rim shows over the notebook, the notebook's right rim no longer over it
    // (the straight parts of the rims, between the rounded corners).
    EXPECT_EQ(r.count(490, 446, 492, 520, gold), 2 * 74);
    EXPECT_EQ(r.count(508, 446, 510, 520, gold), 0);
    EXPECT_EQ(after.count(490, 446, 492, 520, gold), 0);
    EXPECT_EQ(after.count(508, 446, 510, 520, gold), 2 * 74);
    // The clicks went to the windows: no burst of sparks, nothing dragged.
    EXPECT_EQ(r.at(41, 400), gold);
    EXPECT_EQ(r.at(491, 600), gold);
}

// The curve editor at work on the beetle's loop: F2 shows it, a double click on the loop adds a
// node, a node is dragged, the menu's "save" writes the loop into the user's folder and Escape
// hides the editor. The file holds the edited nodes, and the next run walks that loop.
TEST_F(SampleReplay, EditsTheLoopAndSavesIt)
{
    constexpr int kF2 = 0x3C, kEscape = 0x01;
    InputScript script;
    script.stay(400, 200, 2);
    script.type({kF2});
    script.doubleClick(806, 69);      // on the loop between its first two nodes
    script.drag(903, 171, 943, 10);   // the third node, now the fourth, 40 pixels right
    script.rightClick(560, 80);       // the menu, its top-left at the pointer
    // "Save": below 13 lines of 19 pixels and 4 separators of 9 after the top margin of 4, at
    // 4 + 247 + 36 = 287; the middle of its line.
    script.click(584, 80 + 287 + 9);
    script.type({kEscape});           // hides the editor; the sample goes on
    script.screenshot(820, 700);
    const Replay r = replay(script);

    for (const char* line : {"\tSample. Curve editor shown\n",
             "\taCurvesEditor. Curve 'hall_loop' saved to userappdata:ox3k/Sample/hall_loop.trj (11 nodes)\n",
             "\tSample. Curve editor hidden\n"})
        EXPECT_NE(r.log.find(line), std::string::npos) << line << r.log;
    // Nothing reached the room or the GUI: no click's burst, no window dragged, no press.
    EXPECT_EQ(r.log.find("\tSample. Button pressed"), std::string::npos);

    // The file: block count 2, block sizes 8 and 16 per node, a closed spline, then the nodes.
    const auto file = testing_support::readFile(dir / "data/ox3k/Sample/hall_loop.trj");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), 20u + 11u * 16u);
    const auto word = [&file](std::size_t at) {
        u32 v = 0;
        std::memcpy(&v, file->data() + at, 4);
        return v;
    };
    const auto number = [&file](std::size_t at) {
        float v = 0;
        std::memcpy(&v, file->data() + at, 4);
        return v;
    };
    EXPECT_EQ(word(0), 2u);
    EXPECT_EQ(word(4), 8u);
    EXPECT_EQ(word(8), 11u * 16u);
    EXPECT_EQ(word(12), 0u);               // a spline
    EXPECT_EQ((*file)[16], '\x01');        // closed
    const float nodes[11][2] = {{760, 60}, {806, 69}, {848, 91}, {943, 171}, {903, 269}, {848, 349}, {760, 380},
        {672, 349}, {617, 269}, {617, 171}, {672, 91}};
    for (std::size_t i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(number(20 + 16 * i), nodes[i][0]);
        EXPECT_EQ(number(24 + 16 * i), nodes[i][1]);
        EXPECT_EQ(word(28 + 16 * i), 0u);  // an anchor
        EXPECT_EQ(word(32 + 16 * i), 0u);
    }
    // The loop is drawn through the moved node.
    EXPECT_GT(r.countWhere(936, 164, 951, 179, [](auto c) { return c[0] > 240 && c[1] > 240 && c[2] > 240; }), 8);

    // The next run loads the saved loop.
    run();
    const std::string log = testing_support::readFile(logPath()).value_or("");
    EXPECT_NE(log.find("\tSample. The loop as it was saved: userappdata:ox3k/Sample/hall_loop.trj\n"), std::string::npos);
    EXPECT_NE(log.find("\tSample. Loop of 11 nodes loaded"), std::string::npos);
}

// The notebook: a name typed over the selected one and copied, pasted into the notes, a key
// typed there and undone, and two rows of the list of clues chosen with ctrl.
TEST_F(SampleReplay, TypingPastingUndoingAndChoosingInTheNotebook)
{
    constexpr int kA = 0x1E, kN = 0x31, kX = 0x2D, kC = 0x2E, kV = 0x2F, kZ = 0x2C, kEnd = 0xCF, kLeftCtrl = 0x1D;
    InputScript script;
    script.click(150, 267);               // the name: focus selects it all
    script.type({kA, kN, kN});            // typed over it
    script.type({kA}, true);              // ctrl+A selects it again
    script.type({kC}, true);              // ctrl+C copies it
    script.click(150, 340);               // the notes
    script.type({kEnd}, true);            // ctrl+End: the end of the text
    script.type({kV}, true);              // ctrl+V pastes "ann"
    script.type({kX});                    // a stray key...
    script.type({kZ}, true);              // ...undone
    script.click(400, 294);               // the second clue
    script.click(400, 350, {kLeftCtrl});  // and, with ctrl, the fourth
    script.screenshot(820, 700);
    const Replay r = replay(script);

    EXPECT_NE(r.log.find("\tSample. Name \"ann\"\n"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("\tSample. Notes \"Notes of the case.ann\"\n"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("\tSample. Clues chosen: 1, 3\n"), std::string::npos) << r.log;
    // The chosen rows are drawn in the list's selection colour over the field's background: the
    // second and fourth rows, not the third between them.
    const std::array<int, 3> chosen = {124, 91, 46};
    EXPECT_GT(r.count(330, 284, 490, 306, chosen), 1000);
    EXPECT_EQ(r.count(330, 312, 490, 334, chosen), 0);
    EXPECT_GT(r.count(330, 340, 490, 362, chosen), 1000);
}

// The sample's sound reaches the audio device: with SDL's disk driver the mix is written to a
// file, and it holds the music (from its start, fading in), the ambience and a click's sound.
TEST_F(SampleRun, PlaysMusicAndSoundIntoTheMix)
{
    InputScript script;
    for (int frame = 0; frame < 40; ++frame) {
        InputFrame f{500, 400};
        if (frame == 5 || frame == 6)  // a click: the left button down, then up
            f.button = frame == 5 ? 1 : 0;
        script.add(f);
    }
    testing_support::writeFile(dir / "click.input", script.bytes());

    testing_support::ChildOptions options;
    options.env = testing_support::privateHome(dir, "data",
        {
            {"OX3K_INPUT_PLAYBACK", dir / "click.input"},
            {"OX3K_REPLAY_DRAW", "captured"},
            {"SDL_AUDIODRIVER", "disk"},
            {"SDL_DISKAUDIOFILE", dir / "mix.raw"},
        });
    options.timeoutSeconds = 120;
    const auto result = testing_support::runChild(OX3K_SAMPLE, options);
    ASSERT_TRUE(result.exited) << result.err;
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(testing_support::readFile(logPath()).value_or("").find("\tSample. Music theme, 2 ambient sounds\n"),
        std::string::npos);

    // The device takes 32-bit float stereo: the mix holds a real signal.
    const auto raw = testing_support::readFile(dir / "mix.raw");
    ASSERT_TRUE(raw);
    ASSERT_GT(raw->size(), 44100u);  // a good part of a second
    std::vector<float> samples(raw->size() / sizeof(float));
    std::memcpy(samples.data(), raw->data(), samples.size() * sizeof(float));
    float peak = 0;
    double energy = 0;
    for (const float v : samples) {
        peak = std::max(peak, std::fabs(v));
        energy += static_cast<double>(v) * v;
    }
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(energy / static_cast<double>(samples.size()), 1e-5);
}

} // namespace
