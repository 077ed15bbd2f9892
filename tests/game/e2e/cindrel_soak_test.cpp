// The game program on the demo data under random input for a long stretch of play, replayed
// headless at a fixed frame time, in each of the demo's two cases, each a run of its own from a
// new game with the developer item locator on. First a player's way through the places the
// location map offers at the start: in each such room, its first close-up opened over it by the
// item locator and left by Back, then the panel's Map button pressed, which must open the map,
// and the next place clicked where the map's data has it, round to the case's start room. Then
// the item locator takes the player into every room of the case in turn, where seeded clicks,
// moves, drags and keys over the room, the panel, its inventory strip, the map's places and the
// dialogs, with pauses in which fades, tips and clocks run on, play on, Back ends each room's
// stretch, and in a long stretch the player now and then does what goes on playing (Escape,
// Resume, Play, the start room's place on the map, Back). Each run must end as its input ends, with nothing the sanitizers report, its resident
// memory flat over the random play (its peak in the second half no higher than in the first),
// its log small (the item locator's own lines aside), every room of the case entered, and
// without the line the game logs when, in a frame of play, a room the map leads to keeps the Map
// button off while the map offers a place.
//
// The number of frames of the two runs together is OX3K_SOAK_FRAMES (by default the suite's short
// soak), shared between the cases by their numbers of rooms; the long soak is a CTest entry of its
// own, labelled "soak", which runs this suite with more frames.
#include "soak_case_data.h"
#include "wren_lane_session.h"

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
#include <sstream>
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
    // The spots given are more places where the game answers a click (the map's, say).
    RandomPlayer(std::uint32_t seed, const std::vector<ScreenSpot>& spots) : m_random(seed)
    {
        for (const ScreenSpot& spot : spots)
            m_spots.push_back({spot.x, spot.y});
    }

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
    // and of the message panel; the main menu's buttons but Exit, the options' Apply and
    // Cancel, and the help window's arrows and OK; things in the rooms and on the map that the
    // story's sessions click.
    struct Spot {
        int x, y;
    };
    static constexpr Spot kSpots[] = {{89, 211}, {89, 243}, {34, 542}, {34, 596}, {89, 596}, {144, 596}, {34, 650},
        {89, 650}, {144, 650}, {12, 720}, {167, 720}, {45, 720}, {89, 720}, {134, 720}, {512, 304}, {512, 374},
        {512, 444}, {512, 514}, {422, 440}, {602, 440}, {512, 440}, {512, 470}, {602, 474}, {612, 494}, {512, 556},
        {512, 432}, {512, 214}, {930, 728}, {788, 624}, {727, 348}, {727, 408}, {727, 468}, {727, 528}, {410, 526},
        {614, 526}, {888, 638}, {309, 554}, {560, 690}, {872, 568}, {578, 554}, {821, 503}, {994, 584}, {942, 152},
        {818, 228}, {427, 300}, {435, 668}, {602, 278}, {580, 458}, {854, 206}, {597, 426}, {602, 288}, {432, 608},
        {782, 620}, {590, 636}, {702, 160}, {802, 492}, {596, 526}, {256, 618}, {512, 618}, {768, 618}};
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
            const Spot& spot = m_spots[static_cast<std::size_t>(below(static_cast<int>(m_spots.size())))];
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
    std::vector<Spot> m_spots{std::begin(kSpots), std::end(kSpots)};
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

// The item locator's requests, which the game takes one a frame of play (a frame in a room with no
// dialog or tip up; not on the map): each written to go at a frame of play, the frames of play
// before it given empty requests (".": no room of that name, only the highlight cleared).
class LocatorRequests {
public:
    void at(long playFrame, const std::string& request)
    {
        while (m_count < playFrame)
            put(".");
        put(request);
    }
    const std::string& text() const { return m_text; }

private:
    void put(const std::string& line)
    {
        m_text += line;
        m_text += '\n';
        ++m_count;
    }

    std::string m_text;
    long m_count = 0;
};

// A run's input and its requests to the item locator, kept in step by counting the frames of
// play. Play begins some frames after the main menu's Play (the case loading, its first tips up):
// counted from Play, every request goes at its frame or up to `slack` frames later, and each step
// waits that long for it.
struct LocatedPlay {
    InputScript script;
    LocatorRequests requests;
    long playFrom = 0;   // the script's frame of the main menu's Play
    long slack = 0;      // the frames from Play to the end of the start
    long offPlay = 0;    // the script's frames on the map since

    long played() const { return static_cast<long>(script.frames()) - playFrom - offPlay; }
};

class CindrelSoak : public WrenLaneSession {
protected:
    // The panel's Map button; the Escape key.
    static constexpr int kMapX = 89, kMapY = 596, kEscape = 0x01;
    // The least random play a room is given, in frames of the input.
    static constexpr long kLeastRoomFrames = 60;
    // The most frames of random play between two of the player's moves to go on playing.
    static constexpr std::size_t kSettleEvery = 1000;
    // The locator's requests for the rooms are spaced by this share of each room's frames of the
    // input: play stops for dialogs, tips, the map and the menus, and the requests must all be
    // taken before the input ends.
    static constexpr double kShareInPlay = 0.35;

    // The frames of this case's run: OX3K_SOAK_FRAMES shared by the cases of the demo's list by
    // their numbers of rooms.
    static long framesOfTheCase(const SoakCase& soaked)
    {
        const std::filesystem::path investigations = std::filesystem::path(CINDREL).parent_path() / "GameData/_Investigations";
        std::size_t rooms = 0;
        for (const std::string& folder : readList(investigations / "_investigations.list"))
            rooms += readList(investigations / folder / "_rooms.list").size();
        return soakFrames() * static_cast<long>(soaked.rooms.size()) / static_cast<long>(std::max<std::size_t>(rooms, 1));
    }

    // From the room, its close-up opened by the item locator (the room stacked under it), then
    // Back: in the room again with nothing stacked.
    static void backOutOf(LocatedPlay& play, const std::string& closeUp)
    {
        play.requests.at(play.played(), closeUp + ".");
        play.script.stay(300, 300, static_cast<int>(play.slack) + framesOf(1.0));
        clickAndWait(play.script, kBackX, kBackY, 1.2);
    }
    // The panel's Map button pressed (the map's tutorial balloon closed the first time, when the
    // tips are on), the place's inset opened by its badge, and the place clicked.
    static void byTheMapTo(LocatedPlay& play, const MapPlace& place, bool balloon)
    {
        const long from = static_cast<long>(play.script.frames());
        clickAndWait(play.script, kMapX, kMapY, 1.0);
        if (balloon)
            closeTheTipBalloon(play.script, 300, 300);
        if (place.badge)
            clickAndWait(play.script, place.badge->x, place.badge->y, 0.6);
        play.script.click(place.at.x, place.at.y);
        play.offPlay += static_cast<long>(play.script.frames()) - from;
        play.script.stay(place.at.x, place.at.y, framesOf(1.2));
    }

    // What a player does to go on playing, every so often in a long stretch of random play:
    // Escape twice, which answers what a dialog, the help or the options asked (their Cancel,
    // No, Continue or OK); the in-game menu's Resume; the main menu's Play, which goes on with
    // the game; on the map, the start room's place (its inset opened first); Back, out of a
    // close-up. In a room, the clicks are clicks about the scene. So play, and with it the item
    // locator, goes on.
    static void settle(InputScript& script, const MapPlace& start)
    {
        constexpr int kResumeX = 512, kResumeY = 304;
        constexpr double kPause = 0.3;
        for (int i = 0; i < 2; ++i) {
            script.type({kEscape});
            script.stay(300, 300, framesOf(kPause));
        }
        clickAndWait(script, kResumeX, kResumeY, kPause);
        clickAndWait(script, kMenuX, kPlayY, kPause);
        if (start.badge)
            clickAndWait(script, start.badge->x, start.badge->y, kPause);
        clickAndWait(script, start.at.x, start.at.y, kPause);
        clickAndWait(script, kBackX, kBackY, kPause);
    }

    // The run of the case (its folder): a new game with the tutorial tips on, the start room's
    // balloons closed by the steps given, or without steps, with the tips turned off.
    void soak(const std::string& folder, void (*closeTheStartTips)(InputScript&))
    {
        replaceIn(home / "Game.ini", "EnableCheatKeys=0", "EnableCheatKeys=1");
        testing_support::writeFile(home / "GameData/_Investigations/_investigations.list", folder + "\n");
        const SoakCase soaked = SoakCaseReader(home).read(folder);
        ASSERT_FALSE(soaked.rooms.empty());
        ASSERT_FALSE(soaked.openPlaces.empty()) << "no place of the map is open to " << folder << "'s personage";

        // A new game in the start room, its tutorial balloons closed, or the tips turned off.
        LocatedPlay play;
        InputScript& script = play.script;
        const bool tips = closeTheStartTips != nullptr;
        if (tips) {
            skipTheSplashScreens(script);  // screenshots 0 and 1
            script.type({kA, kN, kN, kEnter});
            play.playFrom = static_cast<long>(script.frames());
            script.click(kMenuX, kPlayY);
            script.stay(512, 384, 150);
            closeTheStartTips(script);
        } else {
            turnTheTipsOff(script);  // screenshots 0 and 1
            play.playFrom = static_cast<long>(script.frames());
            playAndCloseTheMessage(script);
        }
        play.slack = static_cast<long>(script.frames()) - play.playFrom;
        const int firstMark = 2;

        // The player's way round the places the map offers, from the start room and back to it:
        // out of a close-up of each room, the Map button opens the map, whose next place leads on.
        std::vector<MapPlace> round = soaked.openPlaces;
        const auto start = std::find_if(round.begin(), round.end(), [&](const MapPlace& p) { return p.room == soaked.startRoom; });
        ASSERT_NE(start, round.end()) << "the map has no open place for the start room " << soaked.startRoom;
        const MapPlace startPlace = *start;
        std::rotate(round.begin(), start + 1, round.end());
        std::vector<std::string> way{soaked.startRoom};
        std::string here = soaked.startRoom;
        bool mapOpened = false;
        for (const MapPlace& next : round) {
            if (const auto closeUp = soaked.firstCloseUp.find(here); closeUp != soaked.firstCloseUp.end()) {
                backOutOf(play, closeUp->second);
                way.insert(way.end(), {closeUp->second, here});
            }
            byTheMapTo(play, next, tips && !mapOpened);
            mapOpened = true;
            way.insert(way.end(), {"GlobalMap", next.room});
            here = next.room;
        }

        // Then every room of the case by the item locator, random play in each, Back at the end
        // of each room's stretch. The marks of the memory: as the random play begins, halfway
        // through it, and near its end.
        // The last mark stands well before the end (kLastMarkAhead): the window closes as the
        // input ends, and a mark the test had not looked at by then would be lost on a fast
        // machine. The rooms' stretches end before it.
        constexpr long kLastMarkAhead = 200, kRoomsEndAhead = kLastMarkAhead + 50;
        const long randomFrom = static_cast<long>(script.frames());
        const long frames = std::max(framesOfTheCase(soaked),
            randomFrom + kRoomsEndAhead + kLeastRoomFrames * static_cast<long>(soaked.rooms.size()));
        const long roomFrames = (frames - kRoomsEndAhead - randomFrom) / static_cast<long>(soaked.rooms.size());
        const long roomPlay = static_cast<long>(static_cast<double>(roomFrames) * kShareInPlay);
        RandomPlayer player(20240611 + static_cast<std::uint32_t>(folder.size()), soaked.mapSpots);
        player.screenshot(script);
        const long requestsFrom = play.played();
        const auto half = static_cast<std::size_t>(randomFrom + (frames - kLastMarkAhead - randomFrom) / 2);
        bool halfMarked = false;
        const auto playTo = [&](std::size_t until) {
            while (script.frames() + kSettleEvery < until) {
                player.playUntil(script, script.frames() + kSettleEvery);
                settle(script, startPlace);
            }
            player.playUntil(script, until);
        };
        for (std::size_t i = 0; i < soaked.rooms.size(); ++i) {
            play.requests.at(requestsFrom + static_cast<long>(i) * roomPlay, soaked.rooms[i] + ".");
            const auto end = static_cast<std::size_t>(randomFrom + static_cast<long>(i + 1) * roomFrames);
            if (!halfMarked && end > half) {
                playTo(half);
                player.screenshot(script);
                halfMarked = true;
            }
            playTo(end);
            clickAndWait(script, kBackX, kBackY, 0.6);
        }
        player.playUntil(script, static_cast<std::size_t>(frames - kLastMarkAhead));
        player.screenshot(script);
        player.playUntil(script, static_cast<std::size_t>(frames));

        testing_support::writeFile(dir / "session.input", script.bytes());
        testing_support::writeFile(dir / "requests", play.requests.text());
        testing_support::ChildOptions options;
        options.args = {"--item-locator", dir / "requests"};
        // AddressSanitizer holds freed blocks back (256 MB by default) to catch their later use,
        // and the held blocks stay resident: with that much held, a growth of the program's own
        // memory would hide under the hold filling up. A smaller hold fills in the first seconds.
        options.env = folders.env({{"OX3K_FIXED_DT", kSoakFrameTime}, {"OX3K_SEED", "7"},
            {"OX3K_INPUT_PLAYBACK", dir / "session.input"}, {"ASAN_OPTIONS", kSanitizerOptions}});
        // 80 ms a frame, four times what a frame takes in the sanitized build: room for a machine
        // busy with other work.
        options.timeoutSeconds = 60 + 0.08 * static_cast<double>(script.frames());
        MemoryMarks marks(user / "ScreenShots", firstMark);
        options.watch = [&marks](int pid) { marks.look(pid); };
        const auto result = testing_support::runChild((home / "cindrel").string(), options);
        EXPECT_TRUE(result.exited) << result.err;
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err.find("ERROR: AddressSanitizer"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("runtime error:"), std::string::npos) << result.err;

        const std::string log = folders.log();
        // The log small, but for the item locator's line for each request it takes.
        std::size_t logBytes = log.size();
        static const std::regex posted(R"([^\n]*\tCItemLocatorChannel: posted "[^"\n]*"\n)");
        for (std::sregex_iterator it(log.begin(), log.end(), posted), end; it != end; ++it)
            logBytes -= static_cast<std::size_t>(it->length());
        EXPECT_LT(logBytes, 1u << 20);
        // The player's way: out of each close-up, the Map button opened the map, and the map's
        // next place led on.
        static const std::regex enteredLine(R"(\tCInvestigation\. Room '([^']*)'\n)");
        const std::vector<std::string> entered = loggedNames(log, enteredLine);
        const std::vector<std::string> begun(entered.begin(), entered.begin() + static_cast<long>(std::min(entered.size(), way.size())));
        std::string enteredList;
        for (const std::string& room : entered)
            enteredList += " " + room;
        EXPECT_EQ(begun, way) << "a Map button pressed after Back that opened no map shows as a room other than "
                                 "GlobalMap; the rooms entered:" << enteredList;
        // In no frame of play did a room the map leads to keep the Map button off, with nothing
        // stacked, no dialog up, the map open and a place on it for the personage (the game
        // watches every frame and says so once).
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
        EXPECT_LE(loadedAt, static_cast<double>(randomFrom) * kFrameSeconds) << log;
        // Every room of the case entered.
        const std::set<std::string> rooms(entered.begin(), entered.end());
        std::string missed;
        for (const std::string& room : soaked.rooms)
            missed += rooms.count(room) ? "" : " " + room;
        EXPECT_TRUE(missed.empty()) << "rooms never entered:" << missed;

        ASSERT_FALSE(marks.resetFailed()) << "the kernel's peak of resident memory could not be set back";
        ASSERT_FALSE(marks.missedAMark());
        ASSERT_EQ(marks.peaksKb().size(), 2u) << "the marks seen: " << marks.residentKb().size();
        ASSERT_EQ(marks.residentKb().size(), 3u);
        const long firstPeak = marks.peaksKb()[0], secondPeak = marks.peaksKb()[1];
        ASSERT_GT(firstPeak, 0);
        std::string resident;
        for (const long kb : marks.residentKb())
            resident += std::to_string(kb / 1024) + " ";
        // The figures, for the person who runs the long soak, and how far the play went: the
        // rooms entered and the times the running game changed its screen.
        std::size_t screens = 0;
        const std::string screenLine = "\tCSpyMain. State ";
        for (std::size_t at = log.find(screenLine); at != std::string::npos; at = log.find(screenLine, at + 1))
            ++screens;
        std::printf("soak of %s: %zu frames (from Play to the random play %ld, each room's random play %ld), log "
                    "%zu bytes without the locator's lines; resident MB at the marks %s; peak MB in the random play's "
                    "first half %ld, in its second %ld\n  rooms entered %zu times, %zu of them; screen changes: %zu\n",
            folder.c_str(), script.frames(), randomFrom - play.playFrom, roomFrames, logBytes, resident.c_str(),
            firstPeak / 1024, secondPeak / 1024, entered.size(), rooms.size(), screens);
        // The second half may hold at most the sanitizer's hold of freed blocks more than the
        // first (it may be full at one half's peak and not at the other's), and so may the end of
        // the play over its beginning: memory kept at 5 kB a frame goes past that over the short
        // soak's random play in Wren Lane (some 3,600 frames), at 400 bytes a frame over the long
        // soak's second half there (some 43,000).
        EXPECT_LE(secondPeak, firstPeak + kHeldKb) << resident;
        EXPECT_LE(marks.residentKb().back(), marks.residentKb().front() + kHeldKb) << resident;
    }
};

// "The Stopped Clock", its tutorial tips on: the workshop's closed at the start, and the map's on
// its first opening; the rest random play meets.
TEST_F(CindrelSoak, RandomPlayInEveryRoomOfTheStoppedClock)
{
    soak("StoppedClock", closeTheWorkshopsTips);
}

// "Ashes at Wren Lane", its tutorial tips off: the way round the parlour, the lane and the green
// opens a puzzle room over each.
TEST_F(CindrelSoak, RandomPlayInEveryRoomOfAshesAtWrenLane)
{
    soak("WrenLane", nullptr);
}

} // namespace
