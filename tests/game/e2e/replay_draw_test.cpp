// A replayed session that rasterises only the frames whose screenshots it saves
// (OX3K_REPLAY_DRAW=captured, as every replayed session runs) is the same run as one that
// draws every frame: the same screenshots byte for byte, the same log, the same saved game. The
// session passes what the frames left undrawn could change: the splash screens fading and the
// title's video playing, tutorial tips fading in, a room's change with its fade, an item flying
// into the inventory, and the bookings book's page rubbed with coal, a paint layer whose
// texture is changed in the frames between two pictures; some pictures are taken in the midst
// of those.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace game_testing {
namespace {

namespace fs = std::filesystem;

class CindrelReplayDraw : public WrenLaneSession {
protected:
    // The parlour's front door, the hall's upstairs window in the street, the coal by the book,
    // the inventory's first cell and the page of the book (as the bookings book's session has
    // them).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kHallWindowX = 777, kHallWindowY = 158;
    static constexpr int kCoalX = 179 + 700 + 26, kCoalY = 690 + 20, kFirstCellX = 45, kFirstCellY = 720;
    static constexpr int kPageX = 179 + 446, kPageY = 236;

    // Plays the script with the frames drawn as OX3K_REPLAY_DRAW says; the user folder it leaves
    // is moved to the folder named.
    void playDrawing(const InputScript& script, const char* draw, const std::string& keptAs)
    {
        testing_support::writeFile(dir / "session.input", script.bytes());
        const auto result = folders.run((home / "cindrel").string(),
            {{"OX3K_FIXED_DT", "0.02"}, {"OX3K_SEED", "7"}, {"OX3K_INPUT_PLAYBACK", dir / "session.input"},
                {"OX3K_REPLAY_DRAW", draw}});
        EXPECT_TRUE(result.exited) << result.err;
        EXPECT_EQ(result.exitCode, 0) << result.err;
        fs::rename(dir / "data", dir / keptAs);
    }
    // The files below a kept folder, with their bytes.
    std::vector<std::pair<std::string, std::string>> files(const std::string& kept) const
    {
        std::vector<std::pair<std::string, std::string>> out;
        const fs::path root = fs::path(dir.path()) / kept;
        for (const std::string& name : testing_support::listFilesRecursive(root))
            if (!name.ends_with("ox3k.log"))
                out.emplace_back(name, testing_support::readFile(root / name).value_or(""));
        return out;
    }
};

TEST_F(CindrelReplayDraw, FramesLeftUndrawnChangeNeitherThePicturesNorTheLogNorTheSave)
{
    InputScript script;
    skipTheSplashScreens(script);                                       // 0: the mark, 1: the title's video
    script.type({kA, kN, kN, kEnter});
    clickAndWait(script, kMenuX, kPlayY, 1.6);
    script.stay(300, 300, 3);
    script.screenshot(300, 300);                                        // 2: the first tip fading in
    closeTheTips(script, kParlourTips);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 0.3);
    script.screenshot(kFrontDoorX, kFrontDoorY);                        // 3: on the way to the street
    script.stay(kFrontDoorX, kFrontDoorY, framesOf(1.3));
    clickAndWait(script, kHallWindowX, kHallWindowY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.click(kCoalX, kCoalY);
    script.stay(kCoalX, kCoalY, framesOf(0.5));
    script.screenshot(kCoalX, kCoalY);                                  // 4: the coal flying
    script.stay(kCoalX, kCoalY, framesOf(2.1));
    closeTheTips(script, {"inventory"});
    clickAndWait(script, kFirstCellX, kFirstCellY, 0.2);
    for (int k = 0; k < 2; ++k)
        script.drag(kPageX + 10, kPageY + 10 + k * 24, kPageX + 264, 14);
    script.screenshot(kPageX + 300, kPageY + 240);                      // 5: the page half rubbed
    quitTheGame(script);

    playDrawing(script, "all", "data-all");
    playDrawing(script, "captured", "data-captured");

    const auto all = files("data-all"), captured = files("data-captured");
    std::vector<std::string> names;
    for (const auto& [name, bytes] : captured)
        names.push_back(name);
    for (int n = 0; n < 6; ++n) {
        const std::string shot = "Pellumbra/Cindrel/ScreenShots/ScreenShot00" + std::to_string(n) + ".bmp";
        EXPECT_NE(std::find(names.begin(), names.end(), shot), names.end()) << shot;
    }
    ASSERT_EQ(all.size(), captured.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].first, captured[i].first);
        EXPECT_TRUE(all[i].second == captured[i].second) << all[i].first << " differs";
    }
    // The log's messages after the system report, without the processor time the loading took
    // (the machine's free memory and disk space and the processor's work change from run to
    // run).
    const auto log = [this](const std::string& kept) {
        std::vector<std::string> messages =
            testing_support::logMessages(fs::path(dir.path()) / kept / "Pellumbra/Cindrel/ox3k.log");
        static const std::regex work(", work [0-9]+ ms$");
        for (std::string& message : messages)
            message = std::regex_replace(message, work, ", work - ms");
        const auto report = std::find(
            messages.begin(), messages.end(), "----------------- System configuration --------------------------");
        const auto end = std::find_if(
            report, messages.end(), [](const std::string& m) { return m.starts_with("-----------------------"); });
        EXPECT_NE(end, messages.end());
        messages.erase(messages.begin(), end == messages.end() ? end : end + 1);
        EXPECT_GT(messages.size(), 100u);
        return messages;
    };
    const std::vector<std::string> drawn = log("data-all"), replayed = log("data-captured");
    const auto [a, b] = std::mismatch(drawn.begin(), drawn.end(), replayed.begin(), replayed.end());
    EXPECT_TRUE(a == drawn.end() && b == replayed.end())
        << "the logs differ at message " << (a - drawn.begin()) << ": \"" << (a == drawn.end() ? "(end)" : *a)
        << "\" against \"" << (b == replayed.end() ? "(end)" : *b) << "\"";
    // The session went where it was meant to.
    const std::string text =
        testing_support::readFile(fs::path(dir.path()) / "data-captured/Pellumbra/Cindrel/ox3k.log").value_or("");
    EXPECT_NE(text.find("CInvestigation. Room 'AppointmentBook'"), std::string::npos) << text;
}

} // namespace
} // namespace game_testing
