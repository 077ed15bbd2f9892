// Every puzzle room of "Ashes at Wren Lane" visited in one replayed session through the developer
// item locator, with the cheat keys on: a new game's parlour (the tutorial tips turned off), then
// the locator's requests take the player into each puzzle room of the case's room list in turn
// (the shrine last), where the panel's Solve or, for a room whose class offers none, the play its
// own session registered completes it, and the case's message of the win is closed. Last the
// locator takes the player back to the parlour with the charred letter outlined; the rest of the
// parlour's notepad done, the letter ends the case, and the credits follow.
//
// The locator posts one request a frame, and only on frames of play. Between two rooms the
// request file holds one empty request (".", no room of that name: only the highlight is cleared)
// for every frame of play the first room's steps take, so the next room is entered on the frame
// its steps start. How many frames of each room's steps are not frames of play (a dialog or a tip
// up) is registered with the room; a wrong figure shows as a room entered on another frame, which
// the test reports with the figure the run measured.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace game_testing {
namespace {

namespace fs = std::filesystem;

class CindrelLocatorTour : public WrenLaneSession {
protected:
    void SetUp() override
    {
        WrenLaneSession::SetUp();
        replaceIn(home / "Game.ini", "EnableCheatKeys=0", "EnableCheatKeys=1");
    }

    static fs::path caseFolder() { return fs::path(CINDREL).parent_path() / "GameData/_Investigations/WrenLane"; }

    // The puzzle rooms of the case's room list, in its order.
    static std::vector<std::string> puzzleRooms()
    {
        std::vector<std::string> rooms;
        std::istringstream list(testing_support::readFile(caseFolder() / "_rooms.list").value_or(""));
        for (std::string line; std::getline(list, line);) {
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
            if (!line.empty() && fs::exists(fs::path(CINDREL).parent_path() / "GameData/_Locations/Puzzles" / line))
                rooms.push_back(line);
        }
        return rooms;
    }

    // For each room, the event of the case that waits for its win items ("Room:ITEM" in its
    // WinItemsList) or for a personage's task there, with what it waits for.
    static std::map<std::string, std::pair<std::string, std::string>> asideEvents()
    {
        const std::string text = testing_support::readFile(caseFolder() / "_events.ini").value_or("");
        static const std::regex entry(R"(^EventName\s*=\s*(\S+)|^WinItemsList\s*=\s*([^\r\n]*))", std::regex::multiline);
        std::map<std::string, std::pair<std::string, std::string>> events;
        std::string name;
        for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
            if ((*it)[1].matched) {
                name = (*it)[1].str();
                continue;
            }
            // "Room:ITEM, ...", or "@Personage:Room:TASK" for a personage's task in the room.
            const std::string items = (*it)[2].str();
            const std::size_t from = items.rfind('@', 0) == 0 ? items.find(':') + 1 : 0;
            const std::size_t colon = items.find(':', from);
            if (colon != std::string::npos)
                events.emplace(items.substr(from, colon - from), std::make_pair(name, items));
        }
        return events;
    }

    // The frames of play before the tour starts: in a new game, between the parlour's tips closed
    // and the first room's steps; in a game continued, between play going on and those steps.
    static constexpr int kPlayBeforeTheTour = 124, kPlayBeforeASitting = 87;
    // The most rooms a sitting visits: a run of the game stays well within the time a test
    // gives it, even on a busy machine.
    static constexpr std::size_t kRoomsASitting = 12;

    // The seconds from Solve's yes to the case's message of the win, where a room takes longer
    // than most: the rose garden's bushes grow and bloom one after another, and the rose bed's
    // last beetles may have far to fly before they are gone.
    inline static const std::map<std::string, double> kSolveSeconds{{"RoseGarden", 7.0}, {"RoseBed", 6.0}};

    // A run of the tour: its input, its requests to the locator, and the rooms' requests with the
    // frames their steps start.
    struct Sitting {
        InputScript script;
        std::string requests;
        std::vector<std::string> rooms;
        std::vector<long> starts;
        int anchorShot = 0;      // the screenshot taken where the tour starts, and its frame
        long anchor = 0;

        // The screenshot the frames are counted from (the number of the screenshots taken so
        // far, counted on), then the frames of play before the tour.
        void startTour(int playBefore, int& shots)
        {
            anchorShot = shots++;
            anchor = static_cast<long>(script.frames()) + 3;
            script.screenshot(300, 300);
            for (int i = 0; i < playBefore; ++i)
                requests += ".\n";
        }
    };

    // The splash screens skipped (two screenshots), Play: the game saved goes on.
    static void continueTheGame(InputScript& script)
    {
        skipTheSplashScreens(script);
        clickAndWait(script, kMenuX, kPlayY, 1.6);
    }

    static std::string threeDigits(int n)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%03d", n);
        return text;
    }

    // A log line's time in whole milliseconds. The clock starts at a fixed frame time only once
    // the program runs, at an offset of its own: frames are counted from differences of times.
    static long millisecondsAt(const std::string& time)
    {
        const long h = std::stol(time.substr(0, 2)), m = std::stol(time.substr(3, 2)), s = std::stol(time.substr(6, 2));
        return ((h * 60 + m) * 60 + s) * 1000 + std::stol(time.substr(9, 3));
    }
};

TEST_F(CindrelLocatorTour, VisitsEveryPuzzleRoomCompletesEachAndEndsInTheCredits)
{
    std::map<std::string, TourStop> stops;
    for (const TourStop& stop : tourStops())
        stops.emplace(stop.room, stop);
    std::vector<std::string> rooms = puzzleRooms();
    // OX3K_TOUR_ROOMS=<room>,<room>: only those rooms, for a person recording a room's steps.
    if (const char* only = std::getenv("OX3K_TOUR_ROOMS")) {
        const std::string wanted = std::string(",") + only + ",";
        std::erase_if(rooms, [&](const std::string& room) { return wanted.find("," + room + ",") == std::string::npos; });
    }
    ASSERT_GE(rooms.size(), 1u);
    // The shrine leaves its box of matches in the inventory strip for the rest of the case, as a
    // player's game has it; the rooms whose steps take what they pick up from the strip's first
    // cell come before it.
    std::stable_partition(rooms.begin(), rooms.end(), [](const std::string& room) { return room != "Shrine"; });
    const auto events = asideEvents();

    // The tour's sittings: a new game's first, then one for each room that asks for its own and
    // for the rooms after it, and one after every kRoomsASitting rooms.
    std::vector<Sitting> sittings(1);
    int shots = 2;
    startWithoutTips(sittings[0].script);
    sittings[0].startTour(kPlayBeforeTheTour, shots);
    for (const std::string& room : rooms) {
        const auto stop = stops.find(room);
        const bool solved = stop == stops.end() || stop->second.complete == nullptr;
        const bool ownSitting = !solved && stop->second.ownSitting;
        if ((ownSitting && !sittings.back().rooms.empty()) || sittings.back().rooms.size() == kRoomsASitting) {
            quitTheGame(sittings.back().script);
            sittings.emplace_back();
            continueTheGame(sittings.back().script);
            shots += 2;
            sittings.back().startTour(kPlayBeforeASitting, shots);
        }
        Sitting& sitting = sittings.back();
        sitting.starts.push_back(static_cast<long>(sitting.script.frames()));
        sitting.rooms.push_back(room + ".");
        if (solved)
            TourSteps::solve(sitting.script, kSolveSeconds.count(room) ? kSolveSeconds.at(room) : 3.6);
        else
            stop->second.complete(sitting.script);
        const int out = solved ? TourSteps::kSolveDialogFrames : stop->second.framesOutOfPlay;
        // OX3K_TOUR_LOOK set: a screenshot as each room's steps end, for a person to look at.
        if (std::getenv("OX3K_TOUR_LOOK")) {
            sitting.script.screenshot(300, 300);
            ++shots;
        }
        const long play = static_cast<long>(sitting.script.frames()) - sitting.starts.back() - out - 1;
        ASSERT_GE(play, 0) << room;
        sitting.requests += room + ".\n";
        for (long i = 0; i < play; ++i)
            sitting.requests += ".\n";
    }
    // Back in the parlour, the charred letter outlined. The rest of the parlour's notepad first
    // (the two teacups, the poker; Dr. Orvek's word on coming in closed, which lies over the
    // floor; the matchbox there looked at and its word closed), the letter being the case's last
    // step; then the letter in the evidence dialog, what it says on the message
    // panel, closed; the case won and closed: the credits, left for the main menu past their
    // first seconds, and Exit.
    Sitting& last = sittings.back();
    last.starts.push_back(static_cast<long>(last.script.frames()));
    last.rooms.push_back("WrenParlour.CHARRED_LETTER");
    last.requests += "WrenParlour.CHARRED_LETTER\n";
    last.script.stay(300, 300, framesOf(0.4));
    last.script.screenshot(300, 300);
    const int lettersShot = shots++;
    for (const auto& [x, y] : {std::pair{493, 226}, std::pair{957, 456}, std::pair{783, 440}})
        clickAndWait(last.script, x, y, 2.0);
    clickAndWait(last.script, kMessageCloseX, kMessageCloseY, 0.6);
    clickAndWait(last.script, 411, 654, 1.0);
    clickAndWait(last.script, kMessageCloseX, kMessageCloseY, 0.6);
    clickAndWait(last.script, 596, 526, 2.4);
    clickAndWait(last.script, 512, 224, 0.8);
    clickAndWait(last.script, kMessageCloseX, kMessageCloseY, 10.0);
    last.script.screenshot(300, 300);
    const int creditsShot = shots++;
    clickAndWait(last.script, 300, 300, 0.6);
    clickAndWait(last.script, kMenuX, kExitY, 0.6);

    std::vector<std::string> fired;
    std::string lastLog;
    for (std::size_t n = 0; n < sittings.size(); ++n) {
        SCOPED_TRACE("sitting " + std::to_string(n + 1));
        const Sitting& sitting = sittings[n];
        testing_support::writeFile(dir / "requests", sitting.requests);
        const std::string log = run(sitting.script, "7", (home / "cindrel").string(), {"--item-locator", dir / "requests"});
        // The game watches every frame of play: a room the map leads to keeping the Map button
        // off, nothing stacked and a place on the map open, is one of the faults it says.
        for (const char* fault : {"Error", "not exist", "has no", "Not find", "cannot", kMapButtonOff})
            EXPECT_EQ(log.find(fault), std::string::npos) << fault;
        const std::vector<std::string> sittingEvents = storyEvents(log);
        fired.insert(fired.end(), sittingEvents.begin(), sittingEvents.end());
        lastLog = log;

        // Each room entered on the frame its steps start: the run's frames counted from the
        // screenshot at the sitting's start.
        const std::regex shotLine("(\\d\\d:\\d\\d:\\d\\d\\.\\d+)\\tScreenshot saved: \\S*ScreenShot" + threeDigits(sitting.anchorShot) + "\\.bmp");
        std::smatch shotMatch;
        ASSERT_TRUE(std::regex_search(log, shotMatch, shotLine)) << log;
        const long anchorTime = millisecondsAt(shotMatch[1].str());
        constexpr long kFrameMs = static_cast<long>(kFrameTime * 1000 + 0.5);
        static const std::regex posted(R"re((\d\d:\d\d:\d\d\.\d+)\tCItemLocatorChannel: posted "([^"]*)")re");
        std::vector<std::pair<std::string, long>> entered;  // the rooms' requests and their frames
        std::vector<long> empty;                            // the frames of the empty requests
        for (std::sregex_iterator it(log.begin(), log.end(), posted), end; it != end; ++it) {
            const long since = millisecondsAt((*it)[1].str()) - anchorTime;
            const long frame = sitting.anchor + (since >= 0 ? since + kFrameMs / 2 : since - kFrameMs / 2) / kFrameMs;
            if ((*it)[2].str() == ".")
                empty.push_back(frame);
            else
                entered.emplace_back((*it)[2].str(), frame);
        }
        const bool ends = n + 1 == sittings.size();
        ASSERT_EQ(entered.size(), sitting.starts.size()) << log;
        for (std::size_t i = 0; i < entered.size(); ++i) {
            EXPECT_EQ(entered[i].first, sitting.rooms[i]);
            EXPECT_EQ(entered[i].second, sitting.starts[i]) << sitting.rooms[i] << " is entered on another frame than its steps start";
            const std::string room = sitting.rooms[i].substr(0, sitting.rooms[i].find('.'));
            EXPECT_NE(log.find("CInvestigation. Room '" + room + "'"), std::string::npos) << room;
            // A room whose figure is wrong moves every room after it: its figure as measured.
            if (i + 1 < entered.size()) {
                const long next = entered[i + 1].second;
                const long play = std::count_if(empty.begin(), empty.end(), [&](long f) { return f > entered[i].second && f < next; });
                EXPECT_EQ(next, sitting.starts[i + 1]) << room << ": its steps spend " << (next - entered[i].second - 1 - play)
                                                       << " frames out of play";
            }
        }
        if (!ends)
            EXPECT_EQ(log.find("CGame. State 12 -> 11"), std::string::npos);
    }

    // Each room's event, which waits for its win items, fired in the order of the tour; the
    // credits after the last.
    std::vector<std::string> expected{"Opening"};
    for (const std::string& room : rooms) {
        const auto event = events.find(room);
        ASSERT_NE(event, events.end()) << room;
        expected.push_back(event->second.first);
        std::printf("%s: %s, %s\n", room.c_str(), event->second.first.c_str(), event->second.second.c_str());
    }
    const std::size_t firedInTour = std::min(fired.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(fired.begin(), fired.begin() + static_cast<long>(firedInTour)), expected);
    EXPECT_NE(lastLog.find("CGame. State 12 -> 11"), std::string::npos);
    // The letter outlined in the parlour; the credits.
    const Shot letter = shot(lettersShot), credits = shot(creditsShot);
    ASSERT_TRUE(letter.whole());
    ASSERT_TRUE(credits.whole());
    EXPECT_GT(credits.differing(letter, 0, 0, 1024, 768), 100000);
}

// The rooms whose class offers Solve need nothing registered; a room registered with steps of
// its own is one of the case's puzzle rooms.
TEST_F(CindrelLocatorTour, EveryRegisteredStopIsAPuzzleRoomOfTheCase)
{
    const std::vector<std::string> rooms = puzzleRooms();
    for (const TourStop& stop : tourStops())
        EXPECT_NE(std::find(rooms.begin(), rooms.end(), stop.room), rooms.end()) << stop.room;
}

} // namespace
} // namespace game_testing
