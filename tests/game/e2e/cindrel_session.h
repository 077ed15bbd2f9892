// The game program replayed headless from recorded input at a fixed frame time on the demo
// data, as a player's sessions: the runs, their logs and screenshots, and the steps every
// session takes (the splash screens skipped, quitting with saving).
#pragma once

#include "game_run.h"
#include "input_script.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace game_testing {

// Keys (their scan codes) the sessions type.
constexpr int kSpace = 0x39, kEnter = 0x1C, kA = 0x1E, kN = 0x31;
// The main menu's buttons in the demo's scripts.
constexpr int kMenuX = 727, kPlayY = 348, kOptionsY = 408, kHelpY = 468, kCreditsY = 528, kExitY = 588;

// The game's home folder copied beside the test, to be changed: "home:" is the program's folder.
inline std::filesystem::path copyHome(const std::filesystem::path& to)
{
    std::filesystem::copy(std::filesystem::path(CINDREL).parent_path(), to, std::filesystem::copy_options::recursive);
    return to;
}

// Replaces the first occurrence of text in a file of the copied home.
inline void replaceIn(const std::filesystem::path& file, const std::string& text, const std::string& with)
{
    std::string content = testing_support::readFile(file).value_or("");
    const std::size_t at = content.find(text);
    ASSERT_NE(at, std::string::npos) << text << " in " << file;
    content.replace(at, text.size(), with);
    testing_support::writeFile(file, content);
}

class CindrelSession : public ::testing::Test {
protected:
    using InputScript = testing_support::InputScript;

    // What the game says, once, when in a frame of play a room the map leads to keeps the Map
    // button off, with nothing stacked, no dialog up, the map open and a place on it for the
    // personage: a player there would have no way on.
    static constexpr const char* kMapButtonOff = "the Map button is off in";

    // Runs the game (the build's, or the one given, say in a copied home, with the arguments)
    // on the script; its exit code must be 0.
    std::string run(const InputScript& script, const char* seed = "7", const std::string& program = CINDREL,
        const std::vector<std::string>& args = {})
    {
        return runAt("0.02", script, seed, program, args);
    }
    // The same at a frame time of its own: long stretches of play (a whole story, say) at a
    // coarser one take fewer frames for the same seconds.
    std::string runAt(const char* frameTime, const InputScript& script, const char* seed = "7",
        const std::string& program = CINDREL, const std::vector<std::string>& args = {})
    {
        const auto result = replay(frameTime, script, seed, program, args);
        EXPECT_TRUE(result.exited) << result.err;
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return lastRunsLog();
    }
    // The game replaying the script, with the changes to its environment, and a watch called
    // while it runs (GameRunFolders::run); what the run gave.
    testing_support::ChildResult replay(const char* frameTime, const InputScript& script, const char* seed = "7",
        const std::string& program = CINDREL, const std::vector<std::string>& args = {},
        const testing_support::Env& changes = {}, std::function<void(int pid)> watch = {})
    {
        namespace fs = std::filesystem;
        testing_support::writeFile(dir / "session.input", script.bytes());
        testing_support::Env env = {
            {"OX3K_FIXED_DT", frameTime}, {"OX3K_SEED", seed}, {"OX3K_INPUT_PLAYBACK", dir / "session.input"}};
        env.insert(env.end(), changes.begin(), changes.end());
        auto result = folders.run(program, env, {}, args, std::move(watch));
        // OX3K_TEST_SHOTS=<folder>: the screenshots are kept there, for a person to look at.
        if (const char* keep = std::getenv("OX3K_TEST_SHOTS"); keep && fs::exists(user / "ScreenShots"))
            fs::copy(user / "ScreenShots", keep, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        return result;
    }
    // The log is appended to by every run: the last run's part.
    std::string lastRunsLog() const
    {
        const std::string log = folders.log();
        const std::size_t start = log.rfind("\tApplication: Cindrel\n");
        return start == std::string::npos ? log : log.substr(start);
    }
    Shot shot(int n) const { return folders.shot(n); }
    // Both splash screens, each cut short with Space once it shows: the engine's mark (1 s of
    // fading in, then shown) and the game's title in motion (0.5 s of fading in), each with its
    // own fade-out after the key. A screenshot of each while it shows.
    static void skipTheSplashScreens(InputScript& script)
    {
        script.stay(512, 384, 60);
        script.screenshot(512, 384);
        script.type({kSpace});
        script.stay(512, 384, 80);
        script.screenshot(512, 384);
        script.type({kSpace});
        script.stay(512, 384, 40);
    }

    // The panel's Menu button, the in-game menu's exit and the quit confirmation's yes; with
    // showTheQuestion, a screenshot of the confirmation over the in-game menu before the yes.
    static void quitWithSaving(InputScript& script, bool showTheQuestion = false)
    {
        constexpr int kPanelMenuX = 144, kPanelMenuY = 596, kExitX = 512, kExitButtonY = 514, kYesX = 422, kYesY = 440;
        script.click(kPanelMenuX, kPanelMenuY);
        script.stay(kPanelMenuX, kPanelMenuY, 5);
        script.click(kExitX, kExitButtonY);
        script.stay(kExitX, kExitButtonY, 5);
        if (showTheQuestion)
            script.screenshot(kExitX, kExitButtonY);
        script.click(kYesX, kYesY);
        script.stay(kYesX, kYesY, 10);
    }

    // Quit with saving, then the main menu's Exit: the game ends with the player's save written.
    static void quitWithSavingAndLeave(InputScript& script)
    {
        quitWithSaving(script);
        script.click(kMenuX, kExitY);
        script.stay(20, 20, 30);
    }

    testing_support::TempDir dir;
    GameRunFolders folders{dir};
    const std::filesystem::path user = folders.user();
};

} // namespace game_testing

#include "ox3k/util/a_bytes.h"
#include "saved_record.h"
#include "spygame/base/save_container.h"

#include <map>
#include <regex>
#include <utility>

namespace game_testing {

// The tip balloon a story event opened (the window "ToolTip", over the whole screen), closed
// with a click on it once it takes one: after its fade-in and the time before a click anywhere
// counts (0.4 s and 2.5 s in the demo's tips.ini); then its fade-out. Called as the balloon shows.
inline void closeTheTipBalloon(testing_support::InputScript& script, int x, int y)
{
    script.stay(x, y, 150);
    script.click(x, y);
    script.stay(x, y, 30);
}

// A tutorial balloon closed with its close button, which takes the click as soon as the balloon
// starts to fade in: the button's place on the screen; then the short fade-out, and the frame
// in which play goes on.
inline void closeTheTipWithItsButton(testing_support::InputScript& script, int x, int y)
{
    script.stay(x, y, 10);
    script.click(x, y);
    script.stay(x, y, 20);
}

// The tutorial tips that come up at a place of their own, each closed with its close button as
// it shows, in the order given. Where each balloon's close button is follows from the tip's place
// in the demo's tips.ini and the length of its text.
inline void closeTheTips(testing_support::InputScript& script, const std::vector<std::string>& tips)
{
    static const std::map<std::string, std::pair<int, int>> kCloseButtons{{"items_list", {412, 411}},
        {"use_hints", {278, 522}}, {"FirstOptionalPuzzleMessage", {412, 431}}, {"clock", {333, 468}},
        {"inventory", {334, 640}}, {"evidence_room_intro", {333, 576}}, {"card_room_intro", {278, 576}}};
    for (const std::string& tip : tips) {
        const auto [x, y] = kCloseButtons.at(tip);
        closeTheTipWithItsButton(script, x, y);
    }
}

// The tutorial tips a new game brings in the workshop as soon as it is entered, in the order the
// game asks for them: the find list (the notepad), the Hints button, the optional search (the
// notepad's upper part), the clock and the inventory strip.
inline const std::vector<std::string> kWorkshopTips{"items_list", "use_hints", "FirstOptionalPuzzleMessage", "clock", "inventory"};
inline void closeTheWorkshopsTips(testing_support::InputScript& script) { closeTheTips(script, kWorkshopTips); }

// Pixels of the panel's Map button's gold rim (214, 172, 84, within 12 in each channel): the
// enabled button shows it, the disabled one is grey.
inline int mapButtonGold(const Shot& shot)
{
    int n = 0;
    for (int y = 574; y < 620; ++y) {
        for (int x = 66; x < 112; ++x) {
            const auto c = shot.at(x, y);
            n += std::abs(c[0] - 214) <= 12 && std::abs(c[1] - 172) <= 12 && std::abs(c[2] - 84) <= 12 ? 1 : 0;
        }
    }
    return n;
}

// The first capture of every line of the log that the pattern matches, in order.
inline std::vector<std::string> loggedNames(const std::string& log, const std::regex& line)
{
    std::vector<std::string> names;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        names.push_back((*it)[1].str());
    return names;
}

// The tutorial tips the game opened in play, "CTipEvents. Tip 'name'", as their names in order.
inline std::vector<std::string> tipsShown(const std::string& log)
{
    static const std::regex line(R"(\tCTipEvents\. Tip '([^']*)'\n)");
    return loggedNames(log, line);
}

// The clock's total, warning and remaining times in a saved record of the game's investigation:
// the clock's four float32 follow the investigation's own fields (i32 state, i32 saved state, the
// map-return and current rooms' names, u8 map-enabled flag, u32 count of stacked rooms and their
// names). False when the record ends before.
inline bool readSavedClock(const std::vector<u8>& record, float& total, float& warning, float& remaining)
{
    aByteReader in(record.data(), record.size());
    i32 state = 0, saved = 0;
    std::string name;
    u8 flag = 0;
    u32 stacked = 0;
    if (!in.readI32(state) || !in.readI32(saved) || !in.readString(name) || !in.readString(name) || !in.readU8(flag) ||
        !in.readCount(stacked, 1))
        return false;
    for (u32 i = 0; i < stacked; ++i) {
        if (!in.readString(name))
            return false;
    }
    return in.readFloat(total) && in.readFloat(warning) && in.readFloat(remaining);
}

// The seconds of the program's clock at the log's line "ox3k Engine stopped", -1 without one.
inline double stoppedAt(const std::string& log)
{
    static const std::regex line(R"((\d\d):(\d\d):(\d\d\.\d\d\d)\tox3k Engine stopped\n)");
    std::smatch match;
    if (!std::regex_search(log, match, line))
        return -1;
    return std::stoi(match[1]) * 3600 + std::stoi(match[2]) * 60 + std::stod(match[3]);
}

// The seconds of the program's clock at the last line of the log holding the text, -1 without one.
inline double lastLineAt(const std::string& log, const std::string& text)
{
    const std::size_t at = log.rfind(text);
    if (at == std::string::npos)
        return -1;
    const std::size_t begin = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
    static const std::regex stamp(R"((\d\d):(\d\d):(\d\d\.\d\d\d)\t.*)");
    std::smatch match;
    const std::string line = log.substr(begin, log.find('\n', at) - begin);
    if (!std::regex_match(line, match, stamp))
        return -1;
    return std::stoi(match[1]) * 3600 + std::stoi(match[2]) * 60 + std::stod(match[3]);
}

// The story events the investigation fired, "CInvestigation. Event 'name' (class)", as their
// names in order.
inline std::vector<std::string> storyEvents(const std::string& log)
{
    static const std::regex line(R"(\tCInvestigation\. Event '([^']*)' \([^)]*\)\n)");
    std::vector<std::string> events;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        events.push_back((*it)[1].str());
    return events;
}

// The sessions of play in the investigation, a suite of their own so that they run beside the
// menu sessions.
class CindrelPlay : public CindrelSession {
public:
    // The log's word for the game saved as the window closes (or the session ends) in play.
    static constexpr const char* kSavedAsTheWindowCloses = "\tCSpyMain: the game is saved as the window closes\n";

protected:
    // A first start: ann begins in the workshop and quits with saving, then leaves the game;
    // her save is there for the next start.
    void annSavesAFirstGame()
    {
        InputScript first;
        annBeginsInTheWorkshop(first);
        quitWithSavingAndLeave(first);
        run(first);
    }
    // The save file of the player "ann" these sessions make.
    std::filesystem::path annSave() const
    {
        return folders.user().parent_path().parent_path() / "Saved Games/Pellumbra/Cindrel/Cindrel_ann.save";
    }
    // The record of the key in ann's save, as bytes; empty when the save does not load or has no
    // such record.
    std::string annRecord(const std::string& key) const
    {
        SaveLoadSystem system;
        game_testing::RawRecord record(key);
        if (!system.BeginLoad(annSave().string(), 4735))
            return {};
        const bool loaded = system.LoadEntity(record);
        (void)system.Finish();
        return loaded ? std::string(record.bytes.begin(), record.bytes.end()) : std::string();
    }
    // ann's save after the loupe and the cloth were picked and the brass key opened the drawer:
    // the strip holds what the rooms handed over and the two picks, the key used up and the
    // winding key the open drawer gave; the personage's record keeps the drawer's new answer.
    void expectTheKeyOpenedTheDrawer(const std::string& log) const
    {
        const std::string held = annRecord("Inventory : Orvek"), scripts = annRecord("<Personage:Orvek");
        ASSERT_FALSE(held.empty()) << log;
        ASSERT_FALSE(scripts.empty()) << log;
        EXPECT_EQ(held[0], 4) << held;
        for (const char* item : {"CuckooClock:CRANK", "ClockShop:LOUPE", "ClockShop:CLOTH", "ClockShop:WINDING_KEY"})
            EXPECT_NE(held.find(std::string(item) + '\0'), std::string::npos) << item;
        EXPECT_EQ(held.find("BRASS_KEY"), std::string::npos);
        EXPECT_NE(scripts.find(std::string("drawer_empty") + '\0'), std::string::npos);
    }
    // A first start: both splash screens skipped (shots of them), the player's name "ann"
    // typed, Play, and the tutorial tips a new game brings in the workshop closed.
    static void annBeginsInTheWorkshop(InputScript& script)
    {
        skipTheSplashScreens(script);
        script.type({kA, kN, kN, kEnter});
        script.click(kMenuX, kPlayY);
        script.stay(512, 384, 150);
        closeTheWorkshopsTips(script);
    }
    // A first start into the workshop, where ann picks the loupe (its word in the pick dialog
    // and the story's tip balloon closed): the play a save must keep.
    static void annPicksTheLoupe(InputScript& script)
    {
        constexpr int kLoupeX = 888, kLoupeY = 638, kPickContinueX = 512, kPickContinueY = 470, kTipX = 700, kTipY = 455;
        annBeginsInTheWorkshop(script);
        script.click(kLoupeX, kLoupeY);
        script.stay(kLoupeX, kLoupeY, 150);
        script.click(kPickContinueX, kPickContinueY);
        script.stay(kPickContinueX, kPickContinueY, 30);
        closeTheTipBalloon(script, kTipX, kTipY);
    }
    // The next start after annPicksTheLoupe ended: Play goes on from the save, with neither the
    // tutorial tips nor the story's events again and the loupe in the strip; quit with saving.
    void annGoesOnWithTheLoupe()
    {
        InputScript second;
        skipTheSplashScreens(second);
        second.click(kMenuX, kPlayY);
        second.stay(512, 384, 150);
        quitWithSavingAndLeave(second);
        const std::string continued = run(second);
        EXPECT_EQ(continued.find("Error"), std::string::npos) << continued;
        EXPECT_TRUE(tipsShown(continued).empty()) << continued;
        EXPECT_TRUE(storyEvents(continued).empty()) << continued;
        const std::string held = annRecord("Inventory : Orvek");
        EXPECT_NE(held.find(std::string("ClockShop:LOUPE") + '\0'), std::string::npos) << held;
    }
};

} // namespace game_testing
