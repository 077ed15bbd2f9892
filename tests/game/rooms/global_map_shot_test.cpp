// The demo game's location map in play, drawn offscreen at the game's own 1024 x 768 and read
// back: Dr. Orvek may go to the clockmaker's workshop and to the workshop's yard in the old town
// (so the old town's badge shows), while the cuckoo clock is shown but closed to him. With the
// mouse resting on the workshop's badge and the frames stepped at a fixed dt until the glow is in
// the middle of its pulse and the gulls, both cars and the sea's splash are on their way, the
// workshop's badge is lit, the old town's badge glows, the cuckoo clock's is drawn plain, and the
// ambient life shows where the first frame had none. The frame is saved as a screenshot.
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/input.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_random.h"
#include "demo_game.h"
#include "model_fakes.h"
#include "room_files.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/res_manager.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_object.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// A power of two, so that the glow's clock adds up exactly.
constexpr float kDt = 1.0f / 32.0f;

// The faces of the badges (their lower halves are flat), plain and lit, as the map's pictures
// are painted.
struct Face {
    int x, y;  // a point in the flat lower half of the badge's face
    u32 plain, lit;
};
constexpr Face kClockShop{248, 320, 0xFF966E46, 0xFFFFD678};
constexpr Face kCuckooClock{594, 320, 0xFF786482, 0xFFF0C4FA};
constexpr Face kOldTown{256, 688, 0xFF5A786E, 0xFFC8FADC};
// Where no item lies: the hills in the north-east, under the clouds.
constexpr int kAwayX = 800, kAwayY = 90;

class ShotMap : public CGlobalMap {
public:
    using CGlobalMap::CGlobalMap;
    using CGlobalMap::m_glowTime;
    using CGlobalMap::m_hoverLocation;
};

int channel(u32 c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
// The largest difference of the three colour channels.
int distance(u32 a, u32 b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(channel(a, shift) - channel(b, shift)));
    return most;
}

class GlobalMapShotTest : public ::testing::Test {
protected:
    GlobalMapShotTest()
    {
        test.engine.files().setAssign("shots", dir.path() + "/");
        game_testing::useDemoGame(test.engine.files(), settings, *services.gui, CINDREL_HOME, dir.path());
        game_testing::loadGameResources(hub);

        // The rooms the map's doors lead to are the investigation's.
        rooms.SetContext(&personages, nullptr);
        rooms.AddRoom("ClockShop", "gamedata:_Investigations/StoppedClock/ClockShop/");
        rooms.AddRoom("CuckooClock", "gamedata:_Investigations/StoppedClock/CuckooClock/");

        const game_testing::RoomFolders folders("GlobalMap", "Global/");
        map.Attach(&rooms, &personages, nullptr);
        map.Configure("GlobalMap", folders.data, "gamedata:_Investigations/StoppedClock/GlobalMap/", folders.language,
            aOptionsFile(folders.data + "room.ini"));
        game_testing::loadAll(hub);
        map.Init(nullptr, nullptr);

        // Orvek may go to the workshop and, in the old town, to its yard; the cuckoo clock is
        // closed to him. The old town's badge and its close button get their targets from the map.
        game_testing::FakePersonage& orvek = personages.byName["Orvek"];
        const auto goes = [](const char* target, bool self) {
            game_testing::FakePersonage::Script script;
            script.useTo = ItemRef{target, ""};
            script.selfUse = self;
            return script;
        };
        orvek.scripts["CLOCKSHOP"] = goes("ONESELF", true);
        orvek.scripts["CUCKOOCLOCK"] = goes("NONE", false);
        orvek.scripts["WORKSHOP_YARD"] = goes("ONESELF", true);
        orvek.scripts["OLD_TOWN"] = {};
        orvek.scripts["OLD_TOWN_CLOSE"] = {};
        personages.current = &orvek;
        logged();
    }
    ~GlobalMapShotTest() override { file_closeArchives(); }

    bool startEngine()
    {
        test.engine.openLog(dir / "test.log");
        const bool graphics = test.startGraphics(kWidth, kHeight);
        test.engine.startSound();
        test.engine.startResources();
        test.engine.startInput();
        return graphics;
    }

    // One frame of play with the mouse at (x, y).
    void frame(int x, int y)
    {
        test.input->cursorX = x;
        test.input->cursorY = y;
        test.engine.input()->update();
        map.Update(kDt, false);
    }
    // The map drawn on black, read back whole (top row first).
    std::vector<u32> drawn()
    {
        aGraphServer& graph = test.graph();
        graph.clearColor = 0xFF000000;
        graph.beginScene();
        map.Draw();
        std::vector<u32> pixels = graph.device().readBackBuffer(0, 0, kWidth, kHeight);
        graph.endScene();
        for (u32& pixel : pixels)
            pixel |= 0xFF000000;
        return pixels;
    }
    static u32 at(const std::vector<u32>& pixels, int x, int y) { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
    // Pixels of the rectangle that differ clearly between the two frames.
    static int changed(const std::vector<u32>& a, const std::vector<u32>& b, int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += distance(at(a, x, y), at(b, x, y)) > 40 ? 1 : 0;
        return count;
    }
    CSpyItem& item(const std::string& name) { return *map.GetItem(name); }
    bool running(const std::string& name) { return item(name).IsVisible() && item(name).IsPlaying(); }
    const aParticleSystem& birds() { return *item("BIRDS").GetMainObject()->GetParticleSystem(); }

    // The log since the last look, but for the mixer's note that the machine has no audio device
    // and the screenshot's own line.
    Lines logged()
    {
        Lines lines;
        for (std::string& line : testing_support::newLogMessages(dir / "test.log", m_seen))
            if (line != "aSound. Initialization failed, forcing no sound!" && line.rfind("Screenshot saved: ", 0) != 0)
                lines.push_back(std::move(line));
        return lines;
    }

    testing_support::TempDir dir;
    platform::FakeClock clock;
    platform::ScopedClock useClock{clock};
    testing_support::TestEngine test{testing_support::TestVideo::Offscreen};
    // The engine's services start before the hub and the scene services take them.
    bool started = startEngine();
    CResManager hub{test.engine};
    CSceneServices services{hub, test.graph(), &test.engine.startGui(), 6};
    CGameIni settings;
    CRoomServices roomServices{services, settings, test.engine.input()};
    CRoomsManager rooms{roomServices};
    game_testing::FakePersonages personages;
    ShotMap map{roomServices};

private:
    std::size_t m_seen = 0;
};

TEST_F(GlobalMapShotTest, TheHoveredPlaceIsLitTheOthersGlowAndTheTownLives)
{
    ASSERT_TRUE(started);
    ASSERT_TRUE(rooms.RoomExists("ClockShop"));
    ASSERT_TRUE(rooms.RoomExists("CuckooClock"));
    ASSERT_EQ(map.GetState(), kRoomLoaded);
    random_seed(2026);
    map.Reset();
    map.Enter("StoppedClock", nullptr);
    ASSERT_EQ(map.GetState(), kRoomEntered);
    EXPECT_TRUE(item("CLOCKSHOP").IsVisible());
    EXPECT_TRUE(item("CUCKOOCLOCK").IsVisible());
    EXPECT_TRUE(item("OLD_TOWN").IsVisible());
    EXPECT_FALSE(item("WORKSHOP_YARD").IsVisible());
    EXPECT_FALSE(item("BONUS_ROUND").IsVisible());

    // The first frame, the mouse away from every place: nothing lit, nothing of the town's life.
    // (Items unlock what nothing keeps locked in their first update.)
    frame(kAwayX, kAwayY);
    EXPECT_FALSE(item("CLOCKSHOP").IsLocked());
    EXPECT_TRUE(item("CUCKOOCLOCK").IsLocked());
    const std::vector<u32> start = drawn();
    EXPECT_LE(distance(at(start, kClockShop.x, kClockShop.y), kClockShop.plain), 3);
    EXPECT_LE(distance(at(start, kCuckooClock.x, kCuckooClock.y), kCuckooClock.plain), 2);
    EXPECT_LE(distance(at(start, kOldTown.x, kOldTown.y), kOldTown.plain), 3);
    for (const char* name : {"BIRDS", "CAR1", "CAR2", "SPLASH", "SPLASH_LIGHT"})
        EXPECT_FALSE(item(name).IsVisible()) << name;

    // The mouse on the workshop's badge; frames until the glow is in the middle of its pulse with
    // the gulls, the cars and the splash all on their way.
    int frames = 0;
    const auto ready = [&] {
        const float glow = map.m_glowTime;
        return frames >= 64 && glow >= 0.6f && glow <= 1.4f && running("BIRDS") && birds().liveCount > 0
            && running("CAR1") && running("CAR2") && running("SPLASH");
    };
    for (; frames < 32 * 600 && !ready(); ++frames)
        frame(kClockShop.x, kClockShop.y);
    ASSERT_TRUE(ready()) << "after " << frames << " frames";
    EXPECT_EQ(map.m_hoverLocation, &item("CLOCKSHOP"));

    const std::vector<u32> shot = drawn();
    test.graph().saveScreenshot("shots:", "global_map");
    const std::string file = dir / "global_map000.bmp";
    EXPECT_TRUE(file_isExist(file));
    EXPECT_EQ(file_getSize(file), 54 + 3 * kWidth * kHeight);

    // The hovered workshop shows its lit picture; the cuckoo clock, closed, is drawn plain.
    EXPECT_LE(distance(at(shot, kClockShop.x, kClockShop.y), kClockShop.lit), 2);
    EXPECT_LE(distance(at(shot, kCuckooClock.x, kCuckooClock.y), kCuckooClock.plain), 2);
    // The old town's badge glows: its lit picture over it at the pulse's alpha.
    const float glow = map.m_glowTime;
    const int alpha = static_cast<int>((glow <= 1.0f ? glow : 2.0f - glow) * 96.0f);
    EXPECT_GE(alpha, 57);
    const u32 oldTown = at(shot, kOldTown.x, kOldTown.y);
    for (int shift : {0, 8, 16}) {
        const int plain = channel(kOldTown.plain, shift), lit = channel(kOldTown.lit, shift);
        EXPECT_NEAR(channel(oldTown, shift), plain + (lit - plain) * alpha / 255, 3) << "channel at bit " << shift;
    }

    // The cars on their roads, the splash on the rocks, and the gulls where they fly.
    EXPECT_GT(changed(start, shot, 40, 439, 820, 459), 200) << "the car on the riverside road";
    EXPECT_GT(changed(start, shot, 412, 160, 432, 440), 200) << "the van on the avenue";
    EXPECT_GT(changed(start, shot, 671, 608, 735, 656), 30) << "the splash";
    int gullsSeen = 0;
    for (const aParticleSystem::Particle* gull = birds().liveParticles(); gull; gull = gull->next) {
        const int x = static_cast<int>(gull->x), y = static_cast<int>(gull->y);
        if (x < 3 || y < 3 || x >= kWidth - 3 || y >= kHeight - 3)
            continue;
        EXPECT_GE(y, 459) << "a gull over the riverside road";
        EXPECT_LT(y, 600) << "a gull over the south bank";
        gullsSeen += changed(start, shot, x - 3, y - 3, x + 4, y + 4) > 0 ? 1 : 0;
    }
    EXPECT_GT(gullsSeen, 0);
    EXPECT_EQ(logged(), Lines{});
}

} // namespace
