// The old rose bed behind the rose garden (the puzzle room "Puzzles/RoseBed") as its room loads
// its beetles' paths from the built demo data: each path, taken as the room takes it (in the
// screen's pixels, shifted by the room's place in the play area into the bed's), keeps its beetle
// on the earth inside the bed's edging, clear of the panel at the bed's left, and leads it through
// the heart of a rose bush, where it hides.
#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/util/a_options_file.h"
#include "demo_scene.h"
#include "room_files.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

using game_testing::Lines;

const std::string kBed = "RoseBed";

// The game's screen is 1024 wide and its play area the 845 right of the panel; the bed's picture
// fills it, so the room stands 179 pixels right of the screen's left edge.
constexpr float kBedX = 1024 - 845;
// The bed's earth inside its terracotta edging, as its picture is painted: a rectangle with
// rounded corners.
constexpr double kEarthLeft = 28, kEarthTop = 26, kEarthRight = 817, kEarthBottom = 700, kEarthCorner = 40;
// A beetle's picture (a frame of its crawling animation) is 48 pixels square.
constexpr double kBeetle = 48;

// How far the point lies inside the earth (negative outside it).
double insideTheEarth(double x, double y)
{
    const double cx = std::clamp(x, kEarthLeft + kEarthCorner, kEarthRight - kEarthCorner);
    const double cy = std::clamp(y, kEarthTop + kEarthCorner, kEarthBottom - kEarthCorner);
    return kEarthCorner - std::hypot(x - cx, y - cy);
}

class RoseBedDataTest : public game_testing::DemoSceneTest {
protected:
    RoseBedDataTest()
    {
        const game_testing::RoomFolders folders(kBed, "Puzzles/");
        game_testing::queueRoomFiles(hub, folders, kBed);
        game_testing::loadAll(hub);
        items.CreateItems(nullptr, kBed, folders.data, "gamedata:_Investigations/WrenLane/" + kBed + "/", folders.language + "objects.ini");
        items.ResolveAll();
        ini.load(folders.data + "room.ini");
    }

    CSpyItemManager items{services};
    aOptionsFile ini;
};

// Every beetle's path: each point of it is the middle of the beetle's picture (at its zoom), and
// the beetle lies on the earth there whole; and the path comes within a few pixels of the middle
// of some rose bush's picture, its heart, near enough for the room to hide the beetle there.
TEST_F(RoseBedDataTest, EveryBeetleCrawlsOnTheEarthAndThroughTheHeartOfARose)
{
    ASSERT_TRUE(ini.selectSection("SettingsBeetles"));
    const int beetles = ini.getKeyInt("Beetles"), roses = ini.getKeyInt("Roses");
    ASSERT_GT(beetles, 0);
    ASSERT_GT(roses, 0);
    for (int i = 0; i < beetles; ++i) {
        const std::string section = "BEETLE_" + std::to_string(i);
        SCOPED_TRACE(section);
        ASSERT_TRUE(ini.selectSection(section));
        float zoom = 0, zoomY = 0;
        ASSERT_EQ(std::sscanf(ini.getKey("BeetleZoom").c_str(), "%f %f", &zoom, &zoomY), 2);
        aTrajectory path;
        ASSERT_TRUE(path.load("gamedata:_Locations/Puzzles/RoseBed/Trajectory/" + ini.getKey("Trajectory") + ".cvs"));
        path.offset(-kBedX, 0);
        ASSERT_GT(path.getPoints().size(), 10u);
        // However the picture turns, the beetle drawn in it stays within half its side of its
        // middle.
        const double reach = kBeetle * std::max(zoom, zoomY) / 2;
        double nearestHeart = std::numeric_limits<double>::max();
        aTrajectory::Point outermost = path.getPoints().front();
        for (const aTrajectory::Point& at : path.getPoints()) {
            if (insideTheEarth(at.x, at.y) < insideTheEarth(outermost.x, outermost.y))
                outermost = at;
            for (int r = 1; r <= roses; ++r) {
                const CSpyItem* rose = items.GetItem("ROSE" + std::to_string(r));
                ASSERT_NE(rose, nullptr) << r;
                const aVector2 corner = rose->GetPosition();
                nearestHeart = std::min(nearestHeart,
                    std::hypot(at.x - corner.x - rose->GetWidth() / 2.0, at.y - corner.y - rose->GetHeight() / 2.0));
            }
        }
        EXPECT_GE(insideTheEarth(outermost.x, outermost.y), reach) << outermost.x << ", " << outermost.y;
        EXPECT_LT(nearestHeart, 8.0);
    }
    EXPECT_EQ(logged(), Lines{});
}

} // namespace
