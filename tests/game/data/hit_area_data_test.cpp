// Where the demo's things take a click, read from the built demo data with the rooms' items made
// as the rooms make them: the point a player aims at on a thing is a point of its hit area. The
// workshop's wall clock takes the winding key on its face and its case as on its pendulum, run
// down as wound; the parlour's poker takes a click along its thin shaft, not only on its knob;
// each key on the shed door's key board takes one anywhere within its outline, the middle of its
// ring (where the peg shows through) too.
#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_file.h"
#include "demo_scene.h"
#include "room_files.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"
#include "spygame/scene/spy_obj_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using game_testing::kCategories;
using game_testing::kInvestigations;
using game_testing::Lines;

class HitAreaDataTest : public game_testing::DemoSceneTest {
protected:
    // The room of the case with its items made and settled, as it stands when entered.
    CSpyItemManager& room(const std::string& investigation, const std::string& name)
    {
        std::string category;
        for (const char* each : kCategories)
            if (file_isDirExist("gamedata:_Locations/" + std::string(each) + name + "/"))
                category = each;
        const game_testing::RoomFolders folders(name, category);
        game_testing::queueRoomFiles(hub, folders, name);
        game_testing::loadAll(hub);
        m_items = std::make_unique<CSpyItemManager>(services);
        m_items->CreateItems(nullptr, name, folders.data, kInvestigations + investigation + "/" + name + "/",
            folders.language + "objects.ini");
        m_items->ResolveAll();
        settle();
        return *m_items;
    }
    void settle()
    {
        for (int frame = 0; frame < 3; ++frame)
            m_items->UpdateAll(0.02f);
    }
    // The name of the item a click at the point lands on: the last drawn that is shown and hit.
    std::string hitAt(int x, int y) const
    {
        for (std::size_t i = m_items->GetCount(); i-- > 0;) {
            CSpyItem* item = m_items->GetAt(i);
            if (item->IsVisible() && item->HitTest(x, y))
                return item->GetName();
        }
        return "nothing";
    }
    // The item's picture where it stands.
    static const aImage& picture(const CSpyItem& item, aVector2& at)
    {
        const auto* image = dynamic_cast<const CSpyObjImage*>(item.GetMainObject());
        if (!image || !image->GetImage())
            throw std::runtime_error(item.GetName() + " shows no picture");
        at = image->GetPosition();
        return *image->GetImage();
    }

private:
    std::unique_ptr<CSpyItemManager> m_items;
};

// Points of the wall clock in the workshop's picture: its dial (the middle, the twelve, the three,
// the nine and the six), the round top of its head, its case left of the dial and under it (the
// shop window hangs over the head's right edge), the trunk's glass either side of the
// pendulum's swing, and the finial under it.
TEST_F(HitAreaDataTest, TheWallClockTakesAClickOnItsFaceAndCaseAsOnItsPendulum)
{
    CSpyItemManager& items = room("StoppedClock", "ClockShop");
    const std::pair<int, int> points[] = {{152, 100}, {152, 76}, {176, 100}, {128, 100}, {152, 124}, {152, 50},
        {112, 110}, {170, 140}, {124, 200}, {180, 240}, {152, 302}};
    CSpyItem& clock = *items.GetItem("PENDULUM");
    // Run down, the clock refuses a click but takes the winding key; wound, it takes clicks.
    ASSERT_TRUE(clock.IsLocked());
    EXPECT_EQ(clock.GetUsedItem(), "WINDING_KEY");
    for (const bool wound : {false, true}) {
        SCOPED_TRACE(wound ? "wound" : "run down");
        if (wound) {
            ASSERT_TRUE(clock.ApplyItem("WINDING_KEY"));
            // The cobweb the clock waits for is gone with the drawer opened.
            items.GetItem("COBWEB")->SetVisible(false);
            settle();
            ASSERT_FALSE(clock.IsLocked());
        }
        for (const auto& [x, y] : points)
            EXPECT_EQ(hitAt(x, y), "PENDULUM") << x << ", " << y;
    }
    EXPECT_EQ(logged(), Lines{});
}

// Wherever the poker is drawn thinner than a finger (its shaft, its hook's stem), a click up to
// four pixels either side of what is drawn in that row takes it.
TEST_F(HitAreaDataTest, ThePokerTakesAClickAlongItsThinShaftNotOnlyOnItsKnob)
{
    CSpyItemManager& items = room("WrenLane", "WrenParlour");
    aVector2 at;
    const aImage& poker = picture(*items.GetItem("POKER"), at);
    int thinRows = 0;
    for (int y = 0; y < poker.height(); ++y) {
        int left = poker.width(), right = -1;
        for (int x = 0; x < poker.width(); ++x)
            if ((poker.getPixel(x, y) >> 24) >= 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right < 0 || right - left + 1 > 8)
            continue;
        ++thinRows;
        for (int x = left - 4; x <= right + 4; ++x)
            EXPECT_EQ(hitAt(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y), "POKER") << x << ", " << y;
    }
    EXPECT_GT(thinRows, 80);
    EXPECT_EQ(logged(), Lines{});
}

// Each of the six keys on the board: every point within its outline, what is drawn of it and
// what it rings (the clear pixels no clear path leads to from the picture's edge), takes it.
TEST_F(HitAreaDataTest, EachKeyOnTheShedDoorsBoardTakesAClickWithinItsOutlineItsRingsMiddleToo)
{
    CSpyItemManager& items = room("WrenLane", "ShedDoor");
    for (int k = 1; k <= 6; ++k) {
        const std::string name = "COLOREDKEY" + std::to_string(k);
        SCOPED_TRACE(name);
        ASSERT_TRUE(items.GetItem(name)->IsVisible());
        aVector2 at;
        const aImage& key = picture(*items.GetItem(name), at);
        const int width = key.width(), height = key.height();
        const auto clear = [&](int x, int y) { return (key.getPixel(x, y) >> 24) < 128; };
        // The clear pixels reached from the edge, through clear pixels.
        std::vector<char> outside(static_cast<std::size_t>(width * height), 0);
        std::vector<std::pair<int, int>> next;
        for (int x = 0; x < width; ++x)
            next.insert(next.end(), {{x, 0}, {x, height - 1}});
        for (int y = 0; y < height; ++y)
            next.insert(next.end(), {{0, y}, {width - 1, y}});
        while (!next.empty()) {
            const auto [x, y] = next.back();
            next.pop_back();
            if (x < 0 || y < 0 || x >= width || y >= height || !clear(x, y))
                continue;
            char& reached = outside[static_cast<std::size_t>(y * width + x)];
            if (reached)
                continue;
            reached = 1;
            next.insert(next.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
        int ringed = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (outside[static_cast<std::size_t>(y * width + x)])
                    continue;
                ringed += clear(x, y) ? 1 : 0;
                EXPECT_EQ(hitAt(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y), name) << x << ", " << y;
            }
        EXPECT_GT(ringed, 10) << "the middle of the key's ring";
    }
    EXPECT_EQ(logged(), Lines{});
}

} // namespace
