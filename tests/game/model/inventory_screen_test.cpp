// The inventory on the screen. On the demo game's panel the strip lies on the screen rectangle
// of "InventoryArea", wherever the panel's window is.
#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_file.h"
#include "play_screen.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/spy_game_panel.h"
#include "spygame/model/inventory.h"
#include "spygame/scene/spy_item.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<int> Rect(const aRect16& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// The demo game's play screen read as the game reads it, with its panel made.
class DemoInventoryAreaTest : public ::testing::Test {
protected:
    DemoInventoryAreaTest()
    {
        game_testing::loadPlayScreenResources(test.engine, CINDREL_HOME);
        game_testing::readPlayScreenScripts(gui);
        panel.Create();
    }
    ~DemoInventoryAreaTest() override { file_closeArchives(); }

    GUI::Widget* widget(const std::string& name) { return gui.GetRoot()->GetChild(name, true); }

    testing_support::TempDir dir;
    testing_support::TestEngine test;
    GUI::Server& gui{start()};
    CResManager hub{test.engine};
    CDialogServices services{gui, hub, test.engine.input()};
    CMarnothDialogSpyGamePanel panel{services};

private:
    GUI::Server& start()
    {
        test.engine.openLog(dir / "test.log");
        if (!test.startGraphics(1024, 768))
            throw std::runtime_error("the graph server did not start");
        test.engine.startResources();
        test.engine.startInput();
        return test.engine.startGui();
    }
};

TEST_F(DemoInventoryAreaTest, TheStripLiesOnTheScreenRectangleOfTheInventoryArea)
{
    const GUI::Widget* area = widget("InventoryArea");
    ASSERT_NE(area, nullptr);
    CSpyItem key;
    key.Create({"Key", "Hall"}, nullptr, nullptr, nullptr);
    struct Case {
        const char* what;
        i16 windowX, windowY;
        std::vector<int> screen;
    };
    const Case cases[] = {
        // The window and the panel body at (0, 0): the panel's rectangle is the screen's.
        {"where the script puts it", 0, 0, {22, 684, 135, 72}},
        // The panel's rectangle stays relative to its parent; the strip's follows the screen.
        {"the window moved", 200, -10, {222, 674, 135, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        widget(CDialogSpyGamePanel::kWindowName)->SetPosition(c.windowX, c.windowY);
        ASSERT_EQ(Rect(area->GetAbsoluteRect()), c.screen);
        EXPECT_EQ(Rect(panel.GetInventoryArea()), (std::vector<int>{22, 684, 135, 72}));

        CPersonageInventory inventory;
        inventory.Init("Orvek", &panel, nullptr, nullptr);
        EXPECT_EQ(Rect(inventory.GetInventoryArea()), c.screen);
        // 131 / 41: three cells, the 8 pixels left over shared on both sides.
        EXPECT_EQ(inventory.GetStrip().GetCellCount(), 3);
        EXPECT_EQ(inventory.GetStrip().GetFirstCellX(), c.screen[0] + 3 + 4);

        // Mouse points are screen points: a drop on the area's first pixel lands, one left of it
        // does not.
        const i16 x = static_cast<i16>(c.screen[0]), y = static_cast<i16>(c.screen[1]);
        EXPECT_FALSE(inventory.DropItemAt(x - 1, y, &key));
        EXPECT_TRUE(inventory.DropItemAt(x, y, &key));
        EXPECT_EQ(inventory.GetCount(), 1u);
    }
}

} // namespace
