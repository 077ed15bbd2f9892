// The game program on the demo data under random input for a long stretch of play, replayed
// headless at a fixed frame time: from the main menu's Play on, seeded clicks, moves, drags and
// keys over the room, the panel, its inventory strip and the dialogs, with pauses in which fades,
// tips and clocks run on. The program must end as the input ends, with nothing the sanitizers
// report, its resident memory flat over the play (its peak in the second half of the frames
// played after the case has loaded no higher than in the first), its log small, and without the
// line the game logs when, in a frame of play, a room the map leads to keeps the Map button off
// while the map offers a place.
//
// The number of frames is OX3K_SOAK_FRAMES (by default the suite's short soak); the long soak
// is a CTest entry of its own, labelled "soak", which runs this suite with more frames.
#include "cindrel_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace game_testing;
using testing_support::InputFrame;
using testing_support::InputScript;

constexpr long kShortSoakFrames = 6000;
constexpr const char* kSoakFrameTime = "0.02";
constexpr double kFrameSeconds = 0.02;
// As the runs' own options (an error ends the run with 86), with a hold of freed blocks of 16 MB.
constexpr const char* kSanitizerOptions = "detect_leaks=0:exitcode=86:quarantine_size_mb=16";
constexpr long kHeldKb = 16 * 1024;

long soakFrames()
{
    const char* text = std::getenv("OX3K_SOAK_FRAMES");
    const long frames = text ? std::strtol(text, nullptr, 10) : 0;
    return frames > 0 ? frames : kShortSoakFrames;
}

// Random play over the screen's parts, drawn from a seeded generator so that a soak that fails
// replays as it ran. The player's input never goes to the main menu's Exit button: a click there
// would end the run before its frames.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint32_t seed) : m_random(seed) {}

    void playUntil(InputScript& script, std::size_t frames)
    {
        while (script.frames() < frames) {
            act(script);
            script.stay(m_x, m_y, below(20));
        }
    }
    // Print Screen where the cursor is, between two of the player's acts.
    void screenshot(InputScript& script) { script.screenshot(m_x, m_y); }

private:
    struct Area {
        int left, top, right, bottom;
    };
    // The room's part of the screen, the middle where the dialogs' buttons stand, the panel
    // (buttons, notepad, portrait, clock and inventory strip).
    static constexpr Area kRoom{180, 0, 1024, 768}, kDialogs{292, 174, 732, 620}, kPanel{0, 0, 180, 768};
    // Where the demo game answers a click: the panel's buttons (the bonus, Continue, Back, the
    // hints, the map, the menu, the clues, the evidences, Solve) and its strip (the arrows and
    // the cells); the buttons of the in-game menu, of the confirmations, of the story's dialogs
    // and of the message panel; the main menu's buttons but Exit, and the options' Apply and
    // Cancel; things in the rooms and on the map that the story's sessions click.
    struct Spot {
        int x, y;
    };
    static constexpr Spot kSpots[] = {{89, 211}, {89, 243}, {34, 542}, {34, 596}, {89, 596}, {144, 596}, {34, 650},
        {89, 650}, {144, 650}, {12, 720}, {167, 720}, {45, 720}, {89, 720}, {134, 720}, {512, 304}, {512, 374},
        {512, 444}, {512, 514}, {422, 440}, {602, 440}, {512, 440}, {512, 470}, {602, 474}, {612, 494}, {512, 556},
        {512, 432}, {512, 214}, {930, 728}, {788, 624}, {727, 348}, {727, 408}, {727, 468}, {727, 528}, {410, 526},
        {614, 526}, {888, 638}, {309, 554}, {560, 690}, {872, 568}, {578, 554}, {821, 503}, {994, 584}, {942, 152},
        {818, 228}, {427, 300}, {435, 668}, {602, 278}, {580, 458}, {854, 206}, {597, 426}, {602, 288}, {432, 608},
        {782, 620}, {590, 636}, {702, 160}, {802, 492}, {596, 526}};
    // The main menu's Exit button with a margin.
    static constexpr Area kExit{590, 554, 866, 622};
    // Keys a player may press: Escape, Space, Enter, Tab, Backspace, the arrows, and letters.
    static constexpr int kKeys[] = {0x01, 0x39, 0x1C, 0x0F, 0x0E, 0xC8, 0xD0, 0xCB, 0xCD, 0x1E, 0x31, 0x2C, 0x10};
    static constexpr int kHitAreaKey = 0x2C;  // Z, held: the hit areas of the highlighted items

    int below(int n) { return static_cast<int>(m_random() % static_cast<std::uint32_t>(n)); }
    static bool inside(const Area& a, int x, int y) { return x >= a.left && x < a.right && y >= a.top && y < a.bottom; }
    // A point of the area, the cursor moved there, away from the main menu's Exit.
    void pointIn(const Area& a)
    {
        do {
            m_x = a.left + below(a.right - a.left);
            m_y = a.top + below(a.bottom - a.top);
        } while (inside(kExit, m_x, m_y));
    }

    void act(InputScript& script)
    {
        const int roll = below(100);
        if (roll < 45) {
            // Near a place where the game answers a click (a few pixels off, as a hand is).
            const Spot& spot = kSpots[below(static_cast<int>(std::size(kSpots)))];
            pointIn({spot.x - 8, spot.y - 8, spot.x + 9, spot.y + 9});
            script.click(m_x, m_y);
        } else if (roll < 62) {
            pointIn(kRoom);
            script.click(m_x, m_y);
        } else if (roll < 67) {
            pointIn(kDialogs);
            script.click(m_x, m_y);
        } else if (roll < 72) {
            pointIn(kPanel);
            script.click(m_x, m_y);
        } else if (roll < 82) {
            wander(script);
        } else if (roll < 87) {
            press(script);
        } else if (roll < 90) {
            pointIn(below(2) ? kRoom : kDialogs);
            if (below(2))
                script.rightClick(m_x, m_y);
            else
                script.doubleClick(m_x, m_y);
        } else if (roll < 96) {
            drag(script);
        } else {
            // Long enough for messages, tips and animations to play out.
            script.stay(m_x, m_y, 50 + below(250));
        }
    }

    // The cursor glides over the screen to a point and its neighbours, as a player looking.
    void wander(InputScript& script)
    {
        for (int legs = 1 + below(3); legs > 0; --legs) {
            const int fromX = m_x, fromY = m_y;
            pointIn(below(4) ? kRoom : kPanel);
            const int steps = 5 + below(40);
            for (int i = 1; i <= steps; ++i)
                script.stay(fromX + (m_x - fromX) * i / steps, fromY + (m_y - fromY) * i / steps);
        }
    }

    // A key typed, or Z held a while.
    void press(InputScript& script)
    {
        const int key = kKeys[below(static_cast<int>(std::size(kKeys)))];
        if (key != kHitAreaKey || below(2)) {
            script.type({key});
            return;
        }
        script.add(InputFrame{m_x, m_y, {{kHitAreaKey, true}}});
        script.stay(m_x, m_y, 10 + below(40));
        script.add(InputFrame{m_x, m_y, {{kHitAreaKey, false}}});
    }

    // The left button held from a point of the room to another, moved over some frames.
    void drag(InputScript& script)
    {
        pointIn(kRoom);
        const int fromX = m_x, fromY = m_y;
        script.stay(fromX, fromY, 2);
        script.add(InputFrame{fromX, fromY, {}, 1});
        pointIn(kRoom);
        const int steps = 5 + below(30);
        for (int i = 1; i < steps; ++i)
            script.stay(fromX + (m_x - fromX) * i / steps, fromY + (m_y - fromY) * i / steps);
        script.add(InputFrame{m_x, m_y, {}, 0});
    }

    std::mt19937 m_random;
    int m_x = 512, m_y = 384;
};

// A figure of /proc/<pid>/status in kB ("VmRSS", "VmHWM"); -1 when it cannot be read.
long statusKb(int pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

// The resident memory of the program between marks its own play sets: the screenshots its input
// takes at fixed frames. At each mark the peak since the one before is read (VmHWM) and the
// kernel's peak set back to what is resident now (clear_refs 5), so each peak is that of the
// frames between two marks, however many times a fast or slow machine looked in between (the
// program has played a few frames past a mark when the file is seen: a handful of thousands).
class MemoryMarks {
public:
    MemoryMarks(std::filesystem::path shots, int firstMark) : m_shots(std::move(shots)), m_next(firstMark) {}

    void look(int pid)
    {
        while (std::filesystem::exists(shot(m_next))) {
            // The next mark already there: the frames between were not measured on their own.
            m_missedAMark = m_missedAMark || std::filesystem::exists(shot(m_next + 1));
            if (m_marked)
                m_peaksKb.push_back(statusKb(pid, "VmHWM"));
            m_residentKb.push_back(statusKb(pid, "VmRSS"));
            std::ofstream clear("/proc/" + std::to_string(pid) + "/clear_refs");
            clear << "5";
            clear.close();
            m_resetFailed = m_resetFailed || !clear;
            m_marked = true;
            ++m_next;
        }
    }

    // The peak of each stretch between two marks, in order.
    const std::vector<long>& peaksKb() const { return m_peaksKb; }
    // What was resident at each mark.
    const std::vector<long>& residentKb() const { return m_residentKb; }
    bool missedAMark() const { return m_missedAMark; }
    bool resetFailed() const { return m_resetFailed; }

private:
    std::filesystem::path shot(int n) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "ScreenShot%03d.bmp", n);
        return m_shots / name;
    }

    std::filesystem::path m_shots;
    int m_next;
    bool m_marked = false;
    bool m_missedAMark = false;
    bool m_resetFailed = false;
    std::vector<long> m_peaksKb, m_residentKb;
};

class CindrelSoak : public CindrelSession {};

TEST_F(CindrelSoak, RandomPlayRunsToTheEndWithoutSanitizerReportsInFlatMemoryAndASmallLog)
{
    const long frames = soakFrames();
    InputScript script;
    skipTheSplashScreens(script);  // screenshots 0 and 1
    const int firstMark = 2;
    script.type({kA, kN, kN, kEnter});
    script.click(kMenuX, kPlayY);
    script.stay(512, 384, 150);
    // The marks of the memory: when the case has loaded and the random play begins, halfway
    // through the play, and near its end.
    const auto played = static_cast<std::size_t>(frames);
    const std::size_t playFrom = script.frames();
    RandomPlayer player(20240611);
    player.screenshot(script);
    player.playUntil(script, playFrom + (played - playFrom) / 2);
    player.screenshot(script);
    // The last mark well before the end: the window closes as the input ends, and a mark the
    // test had not looked at by then would be lost on a fast machine.
    player.playUntil(script, played - 200);
    player.screenshot(script);
    player.playUntil(script, played);

    testing_support::writeFile(dir / "session.input", script.bytes());
    testing_support::ChildOptions options;
    // AddressSanitizer holds freed blocks back (256 MB by default) to catch their later use, and
    // the held blocks stay resident: with that much held, a growth of the program's own memory
    // would hide under the hold filling up. A smaller hold fills in the first seconds of play.
    options.env = folders.env({{"OX3K_FIXED_DT", kSoakFrameTime}, {"OX3K_SEED", "7"},
        {"OX3K_INPUT_PLAYBACK", dir / "session.input"}, {"ASAN_OPTIONS", kSanitizerOptions}});
    // 80 ms a frame, four times what a frame takes in the sanitized build: room for a machine
    // busy with other work.
    options.timeoutSeconds = 60 + 0.08 * static_cast<double>(script.frames());
    MemoryMarks marks(user / "ScreenShots", firstMark);
    options.watch = [&marks](int pid) { marks.look(pid); };
    const auto result = testing_support::runChild(CINDREL, options);
    EXPECT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find("ERROR: AddressSanitizer"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("runtime error:"), std::string::npos) << result.err;

    const std::string log = folders.log();
    const std::uintmax_t logBytes = std::filesystem::file_size(user / "ox3k.log");
    EXPECT_LT(logBytes, 1u << 20);
    // In no frame of play did a room the map leads to keep the Map button off, with nothing
    // stacked, no dialog up, the map open and a place on it for the personage (the game watches
    // every frame and says so once).
    const std::size_t buttonOff = log.find(kMapButtonOff);
    EXPECT_EQ(buttonOff, std::string::npos) << log.substr(buttonOff == std::string::npos ? 0 : buttonOff, 160);
    // The program played every frame of the input: it ended when the input did, not earlier
    // (by the main menu's Exit, say), at the clock of its last frame.
    EXPECT_EQ(log.find("CGame. State 7 -> 13"), std::string::npos);
    EXPECT_GE(stoppedAt(log), static_cast<double>(script.frames()) * kFrameSeconds - 1.0)
        << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    // The case had loaded when the first mark was set: the program's clock is its frames.
    const double loadedAt = lastLineAt(log, "\tLoaded in ");
    EXPECT_GT(loadedAt, 0) << log;
    EXPECT_LE(loadedAt, static_cast<double>(playFrom) * kFrameSeconds) << log;

    ASSERT_FALSE(marks.resetFailed()) << "the kernel's peak of resident memory could not be set back";
    ASSERT_FALSE(marks.missedAMark());
    ASSERT_EQ(marks.peaksKb().size(), 2u) << "the marks seen: " << marks.residentKb().size();
    ASSERT_EQ(marks.residentKb().size(), 3u);
    const long firstPeak = marks.peaksKb()[0], secondPeak = marks.peaksKb()[1];
    ASSERT_GT(firstPeak, 0);
    std::string resident;
    for (const long kb : marks.residentKb())
        resident += std::to_string(kb / 1024) + " ";
    // The figures, for the person who runs the long soak, and how far the play went: the rooms
    // entered and the times the running game changed its screen.
    std::set<std::string> rooms;
    static const std::regex entered(R"(\tCInvestigation\. Room '([^']*)'\n)");
    for (std::sregex_iterator it(log.begin(), log.end(), entered), end; it != end; ++it)
        rooms.insert((*it)[1].str());
    std::size_t screens = 0;
    const std::string screenLine = "\tCSpyMain. State ";
    for (std::size_t at = log.find(screenLine); at != std::string::npos; at = log.find(screenLine, at + 1))
        ++screens;
    std::string roomList;
    for (const std::string& room : rooms)
        roomList += " " + room;
    std::printf("soak: %zu frames, log %ju bytes; resident MB at the marks %s; peak MB in the play's first half %ld, "
                "in its second %ld\n  rooms entered:%s; screen changes: %zu\n",
        script.frames(), logBytes, resident.c_str(), firstPeak / 1024, secondPeak / 1024, roomList.c_str(), screens);
    // The second half may hold at most the sanitizer's hold of freed blocks more than the first
    // (it may be full at one half's peak and not at the other's), and so may the end of the play
    // over its beginning: memory kept at 6 kB a frame goes past that over the short soak's play
    // (5,600 frames), at 400 bytes a frame over the long soak's second half (50,000).
    EXPECT_LE(secondPeak, firstPeak + kHeldKb) << resident;
    EXPECT_LE(marks.residentKb().back(), marks.residentKb().front() + kHeldKb) << resident;
}

} // namespace
