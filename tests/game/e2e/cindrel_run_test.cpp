// The game program on the demo data, headless: it shows the loading screen, loads the shared
// resources behind it a slice per frame with the bar growing, logs what it loaded and shows the
// main menu, and loads each investigation in slices the same way; a broken data tree or a second
// instance ends the start with a clear message and a failure code, and no player data is written.
#include "cindrel_session.h"
#include "game_run.h"
#include "fixture_png.h"
#include "image_writer.h"
#include "input_script.h"
#include "ox3k/platform/instance_lock.h"
#include "spygame/base/res_manager.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using game_testing::copyHome;
using game_testing::replaceIn;
using testing_support::readFile;
using testing_support::TempDir;

// The loading screen's bar in the demo data's script (gui:LoadingScreen.agui): where it stands and
// how wide it grows, and the row through its middle.
constexpr int kBarLeft = 212, kBarWidth = 600, kBarRow = 692;

struct LoadingFrame {
    int files = 0;
    int roomsRead = 0;
    int roomsBuilt = 0;
    int personagesMade = 0;
    int scriptsRead = 0;
    int lastBegan = 0;
    double progress = 0;
    int bar = 0;
};

// The loadings of a log, in order, each its lines "Loading. Frame n: <ms> ms, <files> files, <r>
// rooms read, <b> rooms built, <p> personages made, <s> scripts read, the last begun at <ms> ms,
// progress <p>, bar <w> px, work <ms> ms": a loading's frames count from 1. How long a frame
// lasted and the work it did are the machine's, and are not read (the benchmark
// spygame_loading_bench reports them).
std::vector<std::vector<LoadingFrame>> loadings(const std::string& log)
{
    static const std::regex line(
        R"(\tLoading\. Frame (\d+): \d+ ms, (\d+) files, (\d+) rooms read, (\d+) rooms built, (\d+) personages made, )"
        R"((\d+) scripts read, the last begun at (\d+) ms, progress ([0-9.]+), bar (\d+) px, work \d+ ms)");
    std::vector<std::vector<LoadingFrame>> all;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        const int n = std::stoi((*it)[1]);
        if (n == 1)
            all.emplace_back();
        if (all.empty())
            all.emplace_back();
        EXPECT_EQ(n, static_cast<int>(all.back().size()) + 1);
        all.back().push_back({std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5]),
            std::stoi((*it)[6]), std::stoi((*it)[7]), std::stod((*it)[8]), std::stoi((*it)[9])});
    }
    return all;
}

// The frames of the log's one loading.
std::vector<LoadingFrame> loadingFrames(const std::string& log)
{
    const auto all = loadings(log);
    EXPECT_LE(all.size(), 1u) << log;
    return all.empty() ? std::vector<LoadingFrame>{} : all.front();
}

// The rule a loading on the real clock keeps, the menu's and an investigation's alike, frame by
// frame and at any speed of the machine: the progress only grows, to the full bar, which follows
// it; and no file, and no piece of an investigation's reading and building (a room read or
// built, the personages made, a script read), is begun once the step's 100 ms are spent (the one
// begun last takes its own time). What a frame takes is what its budget let it begin, so how
// much that is depends on the machine: that no frame takes a whole case is checked on a clock
// that every look at it moves on by the same time (the running game's own tests), and the
// milliseconds of each frame's work are the benchmark's, not a test's.
void expectSlicedByTheBudget(const std::vector<LoadingFrame>& frames, const std::string& log)
{
    ASSERT_FALSE(frames.empty()) << log;
    double last = 0;
    for (const LoadingFrame& frame : frames) {
        EXPECT_GE(frame.progress, last) << log;
        last = frame.progress;
        EXPECT_NEAR(frame.bar, kBarWidth * frame.progress, 1.0);  // the logged progress is rounded
        EXPECT_LT(frame.lastBegan, static_cast<int>(CResManager::kStepBudgetMs)) << log;
    }
    EXPECT_EQ(frames.back().progress, 1.0);
}

// The entries of a list file (lines that are not blank).
int listEntries(const std::string& path)
{
    std::istringstream lines(readFile(path).value_or(""));
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        n += line.find_first_not_of(" \r\t") != std::string::npos ? 1 : 0;
    return n;
}

// The personages an investigation's ini lists ("PersonagesList = a, b").
int personagesOf(const fs::path& ini)
{
    std::istringstream lines(readFile(ini).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("PersonagesList", 0) == 0)
            return 1 + static_cast<int>(std::count(line.begin(), line.end(), ','));
    }
    return 0;
}

constexpr int kEscape = 0x01, kPrintScreen = 0xB7;
// The main menu's Exit button in the demo's script.
constexpr int kExitX = 727, kExitY = 588;
// Frames enough for a sanitized build to load the shared resources and an investigation on the
// real clock.
constexpr int kIdleFrames = 1500;

// An input log in which nothing happens but Print Screen, pressed in every other frame from the
// first given (counted from 0) to the last and let go in the frames between; from the frame
// after the last, the player leaves as soon as the main menu is up: Escape (a first start's
// profile creation then takes the current profile) and a click on Exit, over and over (neither
// does anything on the loading screen). frames in all: the run's longest length.
std::string printScreensThenExit(int first, int last, int frames)
{
    testing_support::InputScript script;
    int f = 0;
    for (; f <= last + 1 && f < frames; ++f) {
        std::vector<std::pair<int, bool>> keys;
        if (f >= first)
            keys.push_back({kPrintScreen, (f - first) % 2 == 0 && f <= last});
        script.add({512, 384, keys});
    }
    for (; f + 8 <= frames; f += 8) {
        script.add({kExitX, kExitY, {{kEscape, true}}});
        script.add({kExitX, kExitY, {{kEscape, false}}});
        script.click(kExitX, kExitY);
    }
    return script.bytes();
}

class CindrelRun : public ::testing::Test {
protected:
    CindrelRun()
    {
        for (const char* sub : {"data", "run", "home", "tmp", "cwd"})
            fs::create_directories(dir / sub);
    }

    testing_support::ChildResult run(const std::string& program, const testing_support::Env& extra = {})
    {
        return folders.run(program, extra, dir / "cwd");
    }
    std::string log() const { return folders.log(); }
    fs::path profilesFile() const { return folders.user() / "Cindrel_profiles.dat"; }

    // A copy of the game, without its splash screens, whose first start made a profile: its next
    // start enters the first case of the list at once (FastStart), and frames come as fast as
    // the program makes them, so that after the loading the case plays until the input ends,
    // which closes the window.
    void startWithAProfile(fs::path& home)
    {
        home = copyHome(dir / "game");
        replaceIn(home / "Game.ini", "SplashScrEnabled=1", "SplashScrEnabled=0");
        testing_support::InputScript script;
        script.stay(512, 384, 20);
        script.type({game_testing::kA, game_testing::kN, game_testing::kN, game_testing::kEnter});
        script.stay(512, 384, 10);
        script.click(kExitX, kExitY);
        script.stay(kExitX, kExitY, 10);
        testing_support::writeFile(dir / "profile.input", script.bytes());
        const auto result = run(home / "cindrel", {{"OX3K_FIXED_DT", "0.02"}, {"OX3K_INPUT_PLAYBACK", dir / "profile.input"}});
        ASSERT_TRUE(result.exited) << result.err;
        ASSERT_EQ(result.exitCode, 0) << result.err;
        ASSERT_TRUE(fs::exists(profilesFile())) << log();
        replaceIn(home / "Game.ini", "FastStart=0", "FastStart=1");
        replaceIn(home / "Game.ini", "VSync=1", "VSync=0");
    }

    TempDir dir;
    game_testing::GameRunFolders folders{dir};
};

// With a fixed frame time the clock stands still within a frame, so the whole loading fits in
// the first loading frame: every entry of the shared lists (and of the loading screen's) is
// there, counted in the log. The splash screens play to their end first, and the main menu
// follows the loading, with the profile creation of a first start over it.
TEST_F(CindrelRun, LoadsTheSharedListsAfterTheSplashScreensThenShowsTheMenu)
{
    // 7 s of splash screens at 50 frames a second, the loading and a few frames of the menu.
    testing_support::writeFile(dir / "idle.input", printScreensThenExit(1, 0, 400));
    const auto result = run(CINDREL, {{"OX3K_FIXED_DT", "0.02"}, {"OX3K_SEED", "7"}, {"OX3K_INPUT_PLAYBACK", dir / "idle.input"}});
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string text = log();
    for (const char* line : {"\tApplication: Cindrel\n", "\tBuild: 4735, release compilation\n",
             "\tGUI script 'gui:LoadingScreen.agui' parsing finished\n", "\tox3k Engine stopped\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("Error"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cannot find"), std::string::npos) << text;
    // The profiles are read at the start (none on a first start) and written at the end.
    EXPECT_NE(text.find("\tProfiles list\n"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(profilesFile()));
    // The screens, in order: the splash screens, the loading, the menu with the profile creation.
    std::size_t at = 0;
    for (const char* line : {"\tCGame. State 0 -> 1\n", "\tCGame. State 1 -> 3\n", "\tCGame. State 3 -> 4\n",
             "\tCGame. State 4 -> 5\n", "\tCGame. State 5 -> 8\n"}) {
        at = text.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << text;
    }

    const std::string data = fs::path(CINDREL).parent_path() / "GameData";
    int images = 0;
    for (const char* list : {"Images/LoadingScreen", "Language/English/Images/LoadingScreen", "Images/Particles",
             "Images/Personages", "Images", "Language/English/Images", "Images/GamePanel",
             "Language/English/Images/GamePanel", "Images/Menu", "Language/English/Images/Menu", "Language/English/Help"})
        images += listEntries(data + "/" + list + "/_images.list");
    const int sounds = listEntries(data + "/Sounds/_sounds.list");
    const int music = listEntries(data + "/Music/playlist.txt");
    const int particles = listEntries(data + "/Particles/_particles.list");
    ASSERT_GT(images * sounds * music * particles, 0);
    // The main menu's ambience (a sound per section of "Sounds/main_menu_ambient.ini") loads
    // with the shared sounds.
    int ambience = 0;
    std::istringstream ini(readFile(data + "/Sounds/main_menu_ambient.ini").value_or(""));
    for (std::string line; std::getline(ini, line);)
        ambience += !line.empty() && line[0] == '[' ? 1 : 0;
    // The running game's screen rooms (the map, the card and evidence albums) load with the
    // shared lists: their pictures, sounds, particles and animations.
    int roomImages = 0, roomSounds = 0, roomParticles = 0, roomAnimations = 0, roomAdvAnimations = 0;
    for (const char* room : {"GlobalMap", "InvCards", "InvDockets"}) {
        const std::string folder = data + "/_Locations/Global/" + room;
        roomImages += listEntries(folder + "/Images/_images.list");
        roomSounds += listEntries(folder + "/Sounds/_sounds.list");
        roomParticles += listEntries(folder + "/Particles/_particles.list");
        roomAdvAnimations += listEntries(folder + "/AdvAnims/_animations.list");
        std::istringstream animations(readFile(folder + "/animations.ini").value_or(""));
        for (std::string line; std::getline(animations, line);)
            roomAnimations += !line.empty() && line[0] == '[' ? 1 : 0;
    }
    char counts[200];
    std::snprintf(counts, sizeof counts,
        "\tLoaded in 1 frames: %d images, %d sounds, %d music tracks, %d particle systems, %d animations, %d advanced "
        "animations\n",
        images + roomImages, sounds + ambience + roomSounds, music, particles + roomParticles, roomAnimations,
        roomAdvAnimations);
    EXPECT_NE(text.find(counts), std::string::npos) << counts << text;

    const auto frames = loadingFrames(text);
    ASSERT_EQ(frames.size(), 1u);
    // The loading screen's six came first.
    EXPECT_EQ(frames[0].files, images - 6 + sounds + ambience + music + roomImages + roomSounds);
    EXPECT_EQ(frames[0].progress, 1.0);
    EXPECT_EQ(frames[0].bar, kBarWidth);
}

// On the real clock, with the demo data made heavier (pictures enough for several frames'
// work), the loading takes slices: the bar grows frame by frame, no file begins past a frame's
// 100 ms of loading (the one begun last may end past it), every file is loaded once, and
// screenshots taken while it grows show the bar at its logged width over the empty track.
TEST_F(CindrelRun, LoadsInSlicesWithAGrowingBar)
{
    const fs::path home = copyHome(dir / "game");
    replaceIn(home / "Game.ini", "SplashScrEnabled=1", "SplashScrEnabled=0");
    // Without the running game's screen rooms: their full-screen backgrounds are each made as
    // one texture, a piece of 30 ms and more under the sanitizers that no slicing divides, and
    // beside other tests it grows past any fair bound on a frame's work.
    fs::remove_all(home / "GameData/_Locations/Global");
    std::vector<std::uint32_t> pixels(512 * 384);
    std::ofstream list(home / "GameData/Images/_images.list", std::ios::app);
    for (int i = 0; i < 40; ++i) {
        for (std::size_t p = 0; p < pixels.size(); ++p)
            pixels[p] = 0xFF000000u | static_cast<std::uint32_t>((p * 2654435761u + static_cast<std::size_t>(i) * 97u) & 0xFFFFFFu);
        const std::string name = "heavy" + std::to_string(i) + ".png";
        testing_support::writeFile(home / "GameData/Images" / name, ox3k_tools::encodePng(512, 384, pixels.data(), testing_support::kFixturePngLevel));
        list << "\n" << name << " 0565 8888\n";
    }
    list.close();
    // Screenshots of loading frames 1, 3, ... 9 (the run's frame 0 shows the loading screen,
    // frame 1 queues the lists; frame n + 1 is loading frame n).
    constexpr int kFirstShot = 2, kLastShot = 10;
    testing_support::writeFile(dir / "shot.input", printScreensThenExit(kFirstShot, kLastShot, 5000));

    const auto result = run(home / "cindrel", {{"OX3K_INPUT_PLAYBACK", dir / "shot.input"}});
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string text = log();
    EXPECT_NE(text.find("\tox3k Engine stopped\n"), std::string::npos);

    // The data are heavy enough for several frames of a sanitized build (forty pictures of three
    // bands each, besides the demo's own); a slower or busier machine only takes more.
    const auto frames = loadingFrames(text);
    ASSERT_GE(frames.size(), 3u) << text;
    const std::string loading = text.substr(text.find("\tLoading. Frame 1:"));
    expectSlicedByTheBudget(frames, loading);
    // Every weighed file is loaded once, in the frame it ended in: those of the summary but the
    // loading screen's six, loaded before; the last frame ends the last of them.
    static const std::regex summary(R"(\tLoaded in \d+ frames: (\d+) images, (\d+) sounds, (\d+) music tracks,)");
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(loading, counts, summary)) << loading;
    int files = 0;
    for (const LoadingFrame& frame : frames)
        files += frame.files;
    EXPECT_EQ(files, std::stoi(counts[1]) - 6 + std::stoi(counts[2]) + std::stoi(counts[3])) << loading;
    EXPECT_GT(frames.back().files, 0);

    // The bar of a screenshot taken while it was growing: its picture fills the logged width;
    // the track shows through the rest (the colour of the track's inside varies with the inlay
    // behind it, but it is never the bar's).
    int checked = 0;
    for (int shot = 0, frame = kFirstShot; frame <= kLastShot; ++shot, frame += 2) {
        char name[64];
        std::snprintf(name, sizeof name, "data/Pellumbra/Cindrel/ScreenShots/ScreenShot%03d.bmp", shot);
        const auto bmp = readFile(dir / name);
        ASSERT_TRUE(bmp) << name;
        if (static_cast<std::size_t>(frame) > frames.size() + 1)
            continue;  // the loading had ended: the menu is shown
        ASSERT_EQ(bmp->size(), 54u + 1024u * 768u * 3u);
        const int bar = frames[static_cast<std::size_t>(frame) - 2].bar;
        if (bar < 4 || bar > kBarWidth - 12)
            continue;
        const auto at = [&](int x, int y) {
            const std::size_t i = 54 + static_cast<std::size_t>(767 - y) * 1024 * 3 + static_cast<std::size_t>(x) * 3;
            return (static_cast<std::uint32_t>(static_cast<unsigned char>((*bmp)[i + 2])) << 16)
                | (static_cast<std::uint32_t>(static_cast<unsigned char>((*bmp)[i + 1])) << 8)
                | static_cast<std::uint32_t>(static_cast<unsigned char>((*bmp)[i]));
        };
        const std::uint32_t filled = at(kBarLeft + 2, kBarRow);
        int filledPixels = 0, otherPixels = 0;
        for (int x = kBarLeft + 2; x < kBarLeft + bar; ++x)
            filledPixels += at(x, kBarRow) == filled ? 1 : 0;
        for (int x = kBarLeft + bar; x < kBarLeft + kBarWidth - 8; ++x)
            otherPixels += at(x, kBarRow) != filled ? 1 : 0;
        EXPECT_EQ(filledPixels, bar - 2) << name;
        EXPECT_EQ(otherPixels, kBarWidth - 8 - bar) << name;
        ++checked;
    }
    EXPECT_GT(checked, 0) << text.substr(text.find("\tLoading. Frame 1:"));
}

// An investigation loads behind the loading screen within the menu's bound: on the real clock,
// its reading, its files and then the building of its rooms and personages are sliced over
// frames, each frame logged as the menu's loading logs its own with the pieces of the case it
// began, every piece once and none past the step's budget, and the case is then played. Both demo cases: "The
// Stopped Clock", the first, and "Ashes at Wren Lane", the larger, each entered by the first
// entry into the menu continuing the game at once (a profile made by a first start before).
TEST_F(CindrelRun, LoadsEachInvestigationInSlicesWithinTheMenusBound)
{
    fs::path home;
    ASSERT_NO_FATAL_FAILURE(startWithAProfile(home));
    testing_support::InputScript idle;
    idle.stay(512, 384, kIdleFrames);
    testing_support::writeFile(dir / "idle.input", idle.bytes());
    // "Ashes at Wren Lane" is entered with a rose garden that asks for more trunks than any garden
    // can use (looked up one by one they held the entering frame for minutes): that is said once,
    // and the case still loads within the bound.
    replaceIn(home / "GameData/_Locations/Puzzles/RoseGarden/room.ini", "TrunkCount = 3", "TrunkCount = 2147483647");
    const std::string heldCount = "\tCFlowerManager: Room 'RoseGarden' has TrunkCount 2147483647: held to 64\n";
    for (const char* investigation : {"StoppedClock", "WrenLane"}) {
        SCOPED_TRACE(investigation);
        testing_support::writeFile(home / "GameData/_Investigations/_investigations.list", std::string(investigation) + "\n");
        // Each case from a new game: the window closed in play saved the one before, which names
        // a case the list no longer has.
        fs::remove_all(folders.user().parent_path().parent_path() / "Saved Games");
        const auto result = run(home / "cindrel", {{"OX3K_INPUT_PLAYBACK", dir / "idle.input"}});
        ASSERT_TRUE(result.exited) << result.err;
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::string text = log();
        text = text.substr(text.rfind("\tApplication: Cindrel\n"));
        const std::size_t loaded = text.find("\tLoad investigation: " + std::string(investigation) + "\n");
        ASSERT_NE(loaded, std::string::npos) << text;
        const std::string loading = text.substr(loaded);
        // Read over several frames, begun once.
        EXPECT_EQ(loading.find("\tLoad investigation: ", 1), std::string::npos) << loading;
        const auto frames = loadingFrames(loading);
        // Read in a frame of its own at the least, its files loaded and the case built after.
        ASSERT_GE(frames.size(), 2u) << loading;
        EXPECT_NE(loading.find("\tLoaded in " + std::to_string(frames.size()) + " frames: "), std::string::npos) << loading;
        EXPECT_NE(loading.find("\tCSpyMain. State 10 -> 12\n"), std::string::npos) << loading;
        const std::size_t said = text.find(heldCount);
        EXPECT_EQ(said != std::string::npos, std::string(investigation) == "WrenLane") << text;
        if (said != std::string::npos)
            EXPECT_EQ(text.find(heldCount, said + 1), std::string::npos) << text;
        expectSlicedByTheBudget(frames, loading);
        // Every piece of the case begun once, in the frame the log gives it: each listed room read
        // and built, the personages made, and the scripts read (the location map's at once, then
        // each personage's of every room and of the case), and all its reading before its files.
        const fs::path folder = home / "GameData/_Investigations" / investigation;
        const int rooms = listEntries(folder / "_rooms.list");
        ASSERT_GT(rooms, 0);
        LoadingFrame sum;
        std::size_t lastReading = 0, firstFiles = frames.size();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            sum.files += frames[i].files;
            sum.roomsRead += frames[i].roomsRead;
            sum.roomsBuilt += frames[i].roomsBuilt;
            sum.personagesMade += frames[i].personagesMade;
            sum.scriptsRead += frames[i].scriptsRead;
            if (frames[i].roomsRead > 0)
                lastReading = i;
            if (frames[i].files > 0)
                firstFiles = std::min(firstFiles, i);
        }
        EXPECT_EQ(sum.roomsRead, rooms) << loading;
        EXPECT_EQ(sum.roomsBuilt, rooms) << loading;
        EXPECT_EQ(sum.personagesMade, 1) << loading;
        EXPECT_EQ(sum.scriptsRead, 1 + personagesOf(folder / "_investigation.ini") * (rooms + 1)) << loading;
        EXPECT_GT(sum.files, 0) << loading;
        EXPECT_LT(lastReading, firstFiles) << loading;
    }
}

// "Ashes at Wren Lane" with numbers written by hand into its data that no room, list or clock can
// take as they stand (2147483647, nan, a time of 1e-45, a room listed twice): the case still
// loads and plays, and each is said once, naming the file or the room, the key and the value,
// with what was taken. The hedge maze's borders overflowed the int as the sanitized game loaded
// the case.
TEST_F(CindrelRun, AshesAtWrenLaneLoadsWithNumbersNoRoomCanTakeSayingEachOnce)
{
    fs::path home;
    ASSERT_NO_FATAL_FAILURE(startWithAProfile(home));
    testing_support::writeFile(home / "GameData/_Investigations/_investigations.list", "WrenLane\n");
    const fs::path puzzles = home / "GameData/_Locations/Puzzles";
    const fs::path wrenLane = home / "GameData/_Investigations/WrenLane";
    replaceIn(puzzles / "HedgeMaze/room.ini", "map_bordersLRUD = 0 0 0 0", "map_bordersLRUD = 2147483647 2147483647 0 0");
    replaceIn(puzzles / "Fountain/room.ini", "DirtCount = 3", "DirtCount = 2147483647");
    replaceIn(puzzles / "CeramicCat/room.ini", "mPiecesToLock = 0", "mPiecesToLock = 2147483647");
    replaceIn(puzzles / "AppointmentBook/room.ini", "paintspeed = 4", "paintspeed = nan");
    replaceIn(puzzles / "BirdTable/room.ini", "Pos = 270 230", "Pos = 2147483647 230");
    replaceIn(puzzles / "Shrine/room.ini", "PS_ZOOM0 = 0.84 0.84", "PS_ZOOM0 = nan 0.84");
    replaceIn(wrenLane / "WrenParlour/Orvek.ai", "ISpyItemsCount = 2", "ISpyItemsCount = 2147483647");
    replaceIn(wrenLane / "_investigation.ini", "time_out = 20", "time_out = 1e-45");
    replaceIn(wrenLane / "_rooms.list", "Newspaper\n", "Newspaper\nNewspaper\n");
    testing_support::InputScript idle;
    idle.stay(512, 384, kIdleFrames);
    testing_support::writeFile(dir / "idle.input", idle.bytes());
    const auto result = run(home / "cindrel", {{"OX3K_INPUT_PLAYBACK", dir / "idle.input"}});
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::string text = log();
    text = text.substr(text.rfind("\tApplication: Cindrel\n"));
    ASSERT_NE(text.find("\tLoad investigation: WrenLane\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tCSpyMain. State 10 -> 12\n"), std::string::npos) << text;
    const char* const said[] = {
        "\tHedgeMaze: Room 'HedgeMaze' has map_bordersLRUD 2147483647 2147483647 0 0: held to 1024 1024 0 0\n",
        "\tFountainGardenPuzzle: Room 'Fountain' has DirtCount 2147483647: held to ",
        "\tCeramicCatPuzzle: Room 'CeramicCat' has mPiecesToLock 2147483647: held to 4\n",
        "\tAppointmentBookRoom: Room 'AppointmentBook' has paintspeed 'nan' that is no finite number: 1 taken\n",
        "\tKnotGardenRoom: Room 'BirdTable' has Pos 2147483647 230: held to ",
        "\tUnlockTheShrine: Room 'Shrine' has PS_ZOOM0 'nan 0.84' that is no finite number: 1 0.84 taken\n",
        "\tCPersonage::GenItemsListToFind(). [Orvek] Room: WrenParlour. ISpyItemsCount 2147483647 held to 2, the lines the room holds\n",
        "[ClicksWarning] time_out = 1e-45 is below the least time the clock counts; 0 taken\n",
        "_rooms.list\" lists the room 'Newspaper' more than once; it is taken once\n",
    };
    for (const std::string line : said) {
        const std::size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line << "\n" << text;
        if (at != std::string::npos)
            EXPECT_EQ(text.find(line, at + 1), std::string::npos) << line;
    }
}

// A data tree the game cannot run on ends the start with a clear message, on stderr and in the
// log, and a failure code: the engine stops cleanly and no player data is written (a first
// start leaves no profiles file behind).
TEST_F(CindrelRun, ABrokenDataTreeEndsTheStartWithAClearMessage)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path& home)> breakIt;
        const char* logLine;  // what the log says
        const char* why;      // what the player is told
        bool loads;           // the failure comes once the resources are loaded
    };
    const std::vector<Case> cases = {
        {"a language that is not there",
            [](const fs::path& home) { replaceIn(home / "Game.ini", "Language=English", "Language=Klingon"); },
            "\tError: language \"Klingon\" not found.\n", "the texts of its language \"Klingon\" were not found", false},
        {"a language without its text table",
            [](const fs::path& home) { fs::remove(home / "GameData/Language/English/Text/Main.txt"); },
            "\tError: language \"English\" not found.\n", "the texts of its language \"English\" were not found", false},
        {"an empty GUI script",
            [](const fs::path& home) { testing_support::writeFile(home / "GameData/Language/English/GUI/index.agui", ""); },
            "\tCGame: the game cannot go on: its GUI scripts (gui:index.agui) have no window \"MainMenu\"\n",
            "its GUI scripts (gui:index.agui) have no window \"MainMenu\"", true},
    };
    const fs::path home = copyHome(dir / "game");
    replaceIn(home / "Game.ini", "SplashScrEnabled=1", "SplashScrEnabled=0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path broken = dir / "broken";
        fs::remove_all(broken);
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        fs::copy(home, broken, fs::copy_options::recursive);
        c.breakIt(broken);
        const auto result = run(broken / "cindrel", {{"OX3K_FIXED_DT", "0.02"}});
        ASSERT_TRUE(result.exited) << result.err;
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_NE(result.err.find(std::string("ox3k: Cindrel did not start: ") + c.why), std::string::npos) << result.err;
        const std::string text = log();
        EXPECT_NE(text.find(c.logLine), std::string::npos) << text;
        EXPECT_EQ(text.find("\tLoaded in 1 frames") != std::string::npos, c.loads) << text;
        EXPECT_NE(text.find("\tox3k Engine stopped\n"), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(profilesFile()));
    }
}

// A second start while the game runs says so and touches nothing of the first one's: no log of
// its own, no profiles.
TEST_F(CindrelRun, ASecondInstanceSaysSoAndWritesNothing)
{
    testing_support::ScopedEnv runtime("XDG_RUNTIME_DIR", dir / "run");
    platform::InstanceLock first;
    ASSERT_EQ(first.acquire("Cindrel"), platform::InstanceLock::Result::Acquired);
    const auto result = run(CINDREL);
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("ox3k: Cindrel did not start: another instance of Cindrel is already running.\n"),
        std::string::npos) << result.err;
    EXPECT_EQ(result.out, "cindrel ended with code 1; no log was written\n");
    EXPECT_FALSE(fs::exists(dir / "data/Pellumbra/Cindrel/ox3k.log"));
    EXPECT_FALSE(fs::exists(profilesFile()));
}

// The program's options: help and version print and end at once with 0; any other option, and
// any stray word, is refused with the usage and 2. Nothing starts: no folder, no log, no profiles.
TEST_F(CindrelRun, OptionsPrintAndEndAndAnUnknownOneIsRefused)
{
    const std::string usage = "usage: cindrel [--help] [--version] [--item-locator PATH]\n";
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string out;  // what stdout begins with
        std::string err;  // what stderr begins with
    } cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"--bogus", "--help"}, 0, usage, ""},
        {{"--version"}, 0, "cindrel (Dr. Orvek: Cindrel) build 4735, ox3k Engine v1.65\n", ""},
        {{"--bogus"}, 2, "", "cindrel: unknown option '--bogus'\n" + usage},
        {{"-w"}, 2, "", "cindrel: unknown option '-w'\n" + usage},
        {{"--version", "--fullscreen"}, 2, "", "cindrel: unknown option '--fullscreen'\n" + usage},
        {{"extra"}, 2, "", "cindrel: unexpected argument 'extra'\n" + usage},
        {{"-"}, 2, "", "cindrel: unexpected argument '-'\n" + usage},
        {{"--version", "extra"}, 2, "", "cindrel: unexpected argument 'extra'\n" + usage},
        {{"extra", "--help"}, 0, usage, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        testing_support::ChildOptions options;
        options.env = folders.env();
        options.args = c.args;
        const auto result = testing_support::runChild(CINDREL, options);
        ASSERT_TRUE(result.exited) << result.err;
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_TRUE(result.out.starts_with(c.out)) << result.out;
        if (c.out.empty()) {
            EXPECT_EQ(result.out, "");
        }
        EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
        if (c.err.empty()) {
            EXPECT_EQ(result.err, "");
        }
        EXPECT_TRUE(fs::is_empty(dir / "data")) << "nothing started";
    }
}

// The setup script's help is not a mistake: it prints the commands and ends with 0.
TEST_F(CindrelRun, TheSetupScriptsHelpEndsWithZero)
{
    testing_support::ChildOptions options;
    options.args = {"--help"};
    const auto help = testing_support::runChild(SETUP_SH, options);
    ASSERT_TRUE(help.exited) << help.err;
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("./setup.sh run "), std::string::npos) << help.out;
    options.args = {"--frobnicate"};
    const auto bad = testing_support::runChild(SETUP_SH, options);
    ASSERT_TRUE(bad.exited) << bad.err;
    EXPECT_EQ(bad.exitCode, 2);
}

// A log that cannot be opened (a folder stands in its place) is said once on stderr, with no
// box asking for a reinstall; the game runs on, and its last line names no log.
TEST_F(CindrelRun, ALogThatCannotBeOpenedIsSaidOnceAndNotNamedAtTheEnd)
{
    const fs::path logPath = folders.user() / "ox3k.log";
    fs::create_directories(logPath);
    testing_support::writeFile(dir / "idle.input", printScreensThenExit(1, 0, 400));
    const auto result = run(CINDREL, {{"OX3K_FIXED_DT", "0.02"}, {"OX3K_SEED", "7"}, {"OX3K_INPUT_PLAYBACK", dir / "idle.input"}});
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string said = "ox3k: the log " + logPath.string() + " could not be opened; Cindrel runs without a log\n";
    const std::size_t at = result.err.find(said);
    EXPECT_NE(at, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(said, at + 1), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Error!"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("reinstall"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "cindrel ended with code 0; no log was written\n");
    EXPECT_TRUE(fs::exists(profilesFile())) << "the run went on";
}

// Without a display the start ends saying so once, in the words of this platform.
TEST_F(CindrelRun, WithoutADisplayTheStartEndsSayingSoOnce)
{
    const auto result = run(CINDREL, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
        {"SDL_VIDEODRIVER", std::nullopt}, {"OX3K_NO_MESSAGE_BOX", std::nullopt}});
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::string said = "Cindrel did not start: there is no display to open the window on (neither DISPLAY nor "
                             "WAYLAND_DISPLAY is set); SDL_VIDEODRIVER=offscreen runs without one, showing nothing";
    const std::size_t at = result.err.find("ox3k: " + said + ".\n");
    EXPECT_NE(at, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("did not start", at + said.size()), std::string::npos) << result.err;
    for (const char* foreign : {"Direct3D", "DirectX", "Error!"})
        EXPECT_EQ(result.err.find(foreign), std::string::npos) << foreign << ": " << result.err;
    EXPECT_EQ(result.out, "cindrel ended with code 1; log: " + (folders.user() / "ox3k.log").string() + "\n");
    EXPECT_NE(log().find("\taApplication. " + said + "\n"), std::string::npos) << log();
    EXPECT_FALSE(fs::exists(profilesFile()));
}

} // namespace
