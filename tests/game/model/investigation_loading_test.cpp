// The demo game's investigations loaded by the game's own running game, headless, on a clock that
// every look at the tick count moves on by the same time: a loading step then holds the same
// looks on every machine, so how the loading is sliced is exact. Each frame's line in the log
// says what the frame began (files, rooms read and built, the personages made, scripts read):
// no frame takes a whole case, none begins more pieces than its budget holds looks after its
// start, and every piece of the case is begun once. And the case's title on the loading screen
// and the panel, whichever place the list gives it.
#include "headless_running_game.h"
#include "log_capture.h"
#include "look_charged_clock.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/clock.h"
#include "ox3k/util/a_locale.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What every look at the tick count costs on the test's clock.
constexpr i64 kLookMs = 25;
// The looks a step's budget holds after the one its start takes: a piece is begun only after a
// look that finds time left, so no frame begins more pieces of a kind than this.
constexpr int kLooksPerStep = static_cast<int>(CResManager::kStepBudgetMs / kLookMs) - 1;

struct FramePieces {
    int files = 0, roomsRead = 0, roomsBuilt = 0, personagesMade = 0, scriptsRead = 0;
};

// The lines "Loading. Frame n: ..." of the log's last loading, in order.
std::vector<FramePieces> lastLoading(const std::vector<std::string>& messages)
{
    static const std::regex line(R"(Loading\. Frame (\d+): \d+ ms, (\d+) files, (\d+) rooms read, (\d+) rooms built, )"
                                 R"((\d+) personages made, (\d+) scripts read, the last begun at \d+ ms, .*)");
    std::vector<FramePieces> frames;
    for (const std::string& message : messages) {
        std::smatch match;
        if (!std::regex_match(message, match, line))
            continue;
        if (std::stoi(match[1]) == 1)
            frames.clear();
        frames.push_back({std::stoi(match[2]), std::stoi(match[3]), std::stoi(match[4]), std::stoi(match[5]),
            std::stoi(match[6])});
    }
    return frames;
}

// The lines of a list file that are not blank.
int entries(const fs::path& path)
{
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.find_first_not_of(" \r\t") != std::string::npos ? 1 : 0;
    return n;
}

// The personages an investigation's ini lists ("PersonagesList = a, b").
int personagesOf(const fs::path& ini)
{
    std::ifstream in(ini);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("PersonagesList", 0) == 0)
            return 1 + static_cast<int>(std::count(line.begin(), line.end(), ','));
    }
    return 0;
}

// The demo game's home, linked entry by entry into a folder of the test's own, whose list of
// investigations holds the cases given, one a line, in their order.
fs::path homeWithTheCases(const fs::path& into, const std::string& investigations)
{
    const fs::path demo = CINDREL_HOME;
    fs::create_directories(into / "GameData/_Investigations");
    for (const auto& entry : fs::directory_iterator(demo)) {
        if (entry.path().filename() != "GameData")
            fs::create_symlink(entry.path(), into / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(demo / "GameData")) {
        if (entry.path().filename() != "_Investigations")
            fs::create_symlink(entry.path(), into / "GameData" / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(demo / "GameData/_Investigations")) {
        if (entry.path().filename() != "_investigations.list")
            fs::create_symlink(entry.path(), into / "GameData/_Investigations" / entry.path().filename());
    }
    std::ofstream(into / "GameData/_Investigations/_investigations.list") << investigations;
    return into;
}
fs::path homeWithTheCase(const fs::path& into, const std::string& investigation)
{
    return homeWithTheCases(into, investigation + "\n");
}

class InvestigationLoading : public ::testing::TestWithParam<const char*> {};

TEST_P(InvestigationLoading, NoFrameTakesTheWholeCaseAndEveryPieceIsBegunOnce)
{
    const std::string investigation = GetParam();
    testing_support::TempDir dir;
    const fs::path home = homeWithTheCase(dir / "home", investigation);
    fs::create_directories(dir / "player");
    testing_support::LogCapture log;
    model_testing::HeadlessRunningGame rig(home.string(), dir / "player");
    ASSERT_TRUE(rig.Ready());

    {
        testing_support::LookChargedClock clock(kLookMs);
        platform::ScopedClock charged(clock);
        ASSERT_TRUE(rig.Play()) << investigation;
    }
    ASSERT_EQ(rig.Running().GetCurrentInvestigationName(), investigation);
    const std::vector<FramePieces> frames = lastLoading(log.messages());
    ASSERT_FALSE(frames.empty());

    const fs::path folder = home / "GameData/_Investigations" / investigation;
    const int rooms = entries(folder / "_rooms.list");
    const int scripts = 1 + personagesOf(folder / "_investigation.ini") * (rooms + 1);
    ASSERT_GT(rooms, kLooksPerStep) << "a case that one step may take whole shows nothing";
    FramePieces sum;
    int readingFrames = 0, buildingFrames = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FramePieces& frame = frames[i];
        SCOPED_TRACE(testing::Message() << "frame " << i + 1 << " of " << frames.size());
        EXPECT_LE(frame.roomsRead + frame.roomsBuilt + frame.personagesMade + frame.scriptsRead, kLooksPerStep);
        EXPECT_LT(frame.roomsRead, rooms);
        EXPECT_LT(frame.roomsBuilt, rooms);
        EXPECT_LT(frame.scriptsRead, scripts);
        sum.files += frame.files;
        sum.roomsRead += frame.roomsRead;
        sum.roomsBuilt += frame.roomsBuilt;
        sum.personagesMade += frame.personagesMade;
        sum.scriptsRead += frame.scriptsRead;
        readingFrames += frame.roomsRead > 0 ? 1 : 0;
        buildingFrames += frame.roomsBuilt + frame.personagesMade + frame.scriptsRead > 0 ? 1 : 0;
    }
    EXPECT_EQ(sum.roomsRead, rooms);
    EXPECT_EQ(sum.roomsBuilt, rooms);
    EXPECT_EQ(sum.personagesMade, 1);
    EXPECT_EQ(sum.scriptsRead, scripts);
    EXPECT_GT(sum.files, 0);
    // At least as many frames as the pieces need at the most a step holds.
    EXPECT_GE(readingFrames, (rooms + kLooksPerStep - 1) / kLooksPerStep);
    EXPECT_GE(buildingFrames, (rooms + 1 + scripts + kLooksPerStep - 1) / kLooksPerStep);
}

INSTANTIATE_TEST_SUITE_P(DemoCases, InvestigationLoading, ::testing::Values("StoppedClock", "WrenLane"));

// The case's title, on the loading screen with its number and on the panel under it, is the
// case's own wherever the list of investigations puts it: listed first, either case is
// "Investigation 1" under its own name.
class CaseTitle : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(CaseTitle, TheLoadingScreenAndThePanelNameTheCaseListedFirst)
{
    const auto [investigation, title] = GetParam();
    const std::string other = std::string(investigation) == "WrenLane" ? "StoppedClock" : "WrenLane";
    testing_support::TempDir dir;
    const fs::path home = homeWithTheCases(dir / "home", std::string(investigation) + "\n" + other + "\n");
    fs::create_directories(dir / "player");
    model_testing::HeadlessRunningGame rig(home.string(), dir / "player");
    ASSERT_TRUE(rig.Ready());
    ASSERT_TRUE(rig.Play());
    ASSERT_EQ(rig.Running().GetCurrentInvestigationName(), investigation);
    const std::u16string name = a_utf8_string_to_wide(title);
    for (const char* widget : {"InvNumber", "LevelNumber", "LevelName"})
        ASSERT_NE(rig.FindWidget(widget), nullptr) << widget;
    EXPECT_EQ(rig.FindWidget("InvNumber")->GetText(), u"Investigation 1: " + name);
    EXPECT_EQ(rig.FindWidget("LevelNumber")->GetText(), u"Investigation 1");
    EXPECT_EQ(rig.FindWidget("LevelName")->GetText(), name);
}

INSTANTIATE_TEST_SUITE_P(DemoCases, CaseTitle,
    ::testing::Values(std::pair{"StoppedClock", "The Stopped Clock"}, std::pair{"WrenLane", "Ashes at Wren Lane"}),
    [](const ::testing::TestParamInfo<std::pair<const char*, const char*>>& info) { return std::string(info.param.first); });

} // namespace
