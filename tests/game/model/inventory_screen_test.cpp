// The inventory on the screen. On the demo game's panel the strip lies on the screen rectangle
// of "InventoryArea", wherever the panel's window is, and the panel's arrows scroll it. Drawn
// offscreen and read back, each icon is cut to its own 39-pixel column inside the area and the
// panel's shadow lies over the area's corner, with the clip in force before the drawing back
// after it. Takes and drops play their sounds, and nothing plays when the sounds are missing.
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "frame_fixture.h"
#include "image_writer.h"
#include "play_screen.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/spy_game_panel.h"
#include "spygame/model/inventory.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"
#include "temp_dir.h"
#include "test_engine.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<int> Rect(const aRect16& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// The demo game's panel, whose result the test sets as its buttons set it when clicked.
class ResultPanel final : public CMarnothDialogSpyGamePanel {
public:
    using CMarnothDialogSpyGamePanel::CMarnothDialogSpyGamePanel;
    using CDialogBase::SetState;
};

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
    ResultPanel panel{services};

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
    const aRect16 inParent = area->GetArea();
    CSpyItem key;
    key.Create({"Key", "Hall"}, nullptr, nullptr, nullptr);
    struct Case {
        const char* what;
        i16 windowX, windowY;
    };
    const Case cases[] = {
        // The window and the panel body at (0, 0): the panel's rectangle is the screen's.
        {"where the script puts it", 0, 0},
        // The panel's rectangle stays relative to its parent; the strip's follows the screen.
        {"the window moved", 200, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        widget(CDialogSpyGamePanel::kWindowName)->SetPosition(c.windowX, c.windowY);
        const aRect16 screen = area->GetAbsoluteRect();
        ASSERT_EQ(screen.x, inParent.x + c.windowX);
        ASSERT_EQ(screen.y, inParent.y + c.windowY);
        EXPECT_EQ(Rect(panel.GetInventoryArea()), Rect(inParent));

        CPersonageInventory inventory;
        inventory.Init("Orvek", &panel, nullptr, nullptr);
        EXPECT_EQ(Rect(inventory.GetInventoryArea()), Rect(screen));
        CInventoryStrip fitted;
        fitted.Fit(screen);
        EXPECT_EQ(inventory.GetStrip().GetFirstCellX(), fitted.GetFirstCellX());

        // Mouse points are screen points: a drop on the area's first pixel lands, one left of it
        // does not.
        EXPECT_FALSE(inventory.DropItemAt(screen.x - 1, screen.y, &key));
        EXPECT_TRUE(inventory.DropItemAt(screen.x, screen.y, &key));
        EXPECT_EQ(inventory.GetCount(), 1u);
    }
}

// The panel's arrows move the strip a cell, which then slides back into place at 300 pixels a
// second; an arrow with nothing on its side and every other result leave it be, and the arrows
// show what is left to scroll to.
TEST_F(DemoInventoryAreaTest, ThePanelsArrowsScrollTheStripWhichSlidesBackAtItsSpeed)
{
    panel.Show();
    CPersonageInventory inventory;
    inventory.Init("Orvek", &panel, nullptr, nullptr);
    inventory.Fit({100, 700, 249, 50});  // five cells
    std::vector<std::unique_ptr<CSpyItem>> items;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) {
        items.push_back(std::make_unique<CSpyItem>());
        items.back()->Create({name, "Hall"}, nullptr, nullptr, nullptr);
        inventory.AddItem(items.back().get());
    }
    ASSERT_EQ(inventory.GetStrip().GetScrollIndex(), 2u);
    ASSERT_TRUE(panel.IsLeftInventoryArrowVisible());
    ASSERT_FALSE(panel.IsRightInventoryArrowVisible());

    struct Step {
        const char* what;
        int result;
        float seconds;
        u32 index;
        float offset;
        bool left, right;
    };
    constexpr int kLeft = CDialogSpyGamePanel::ResultArrowLeft;
    constexpr int kRight = CDialogSpyGamePanel::ResultArrowRight;
    const Step steps[] = {
        {"right with nothing beyond", kRight, 0.1f, 2, 0, true, false},
        {"left", kLeft, 0.1f, 1, -41 + 30, true, true},
        {"sliding back, stopping at rest", CDialogBase::Shown, 0.1f, 1, 0, true, true},
        {"right", kRight, 0.0f, 2, 41, true, false},
        {"left at once, back at rest", kLeft, 0.0f, 1, 0, true, true},
        {"right again", kRight, 0.05f, 2, 41 - 15, true, false},
        {"another button", CDialogSpyGamePanel::ResultMenu, 0.05f, 2, 26 - 15, true, false},
        {"left while sliding", kLeft, 0.0f, 1, 11 - 41, true, true},
        {"left again", kLeft, 0.0f, 0, -30 - 41, false, true},
        {"left with nothing before", kLeft, 0.1f, 0, -71 + 30, false, true},
        {"sliding back, stopping at rest from the left", CDialogBase::Shown, 0.2f, 0, 0, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        panel.SetState(step.result);
        inventory.Update(step.seconds);
        EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), step.index);
        EXPECT_NEAR(inventory.GetStrip().GetScrollOffset(), step.offset, 1e-4);
        EXPECT_EQ(panel.IsLeftInventoryArrowVisible(), step.left);
        EXPECT_EQ(panel.IsRightInventoryArrowVisible(), step.right);
    }
}

constexpr u32 kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;
constexpr u32 kShadow = 0xFF00FF, kMark = 0x00FFFF, kBlack = 0;

// Four items A to D of the room Hall, drawn for real on the offscreen driver: each an image
// 60 pixels square of its own colour (red, green, blue, yellow), wider than a cell and taller
// than the area. The panel's shadow "Inventory_shadow" of group "GamePanel" is 6 by 4 pixels
// of magenta. The inventory's area (40, 100) 127 x 50 holds three cells, the first at 43; an
// icon 60 high sits at y 95, five pixels above the area.
class InventoryScreenTest : public ::testing::Test, public CRoomItemLookup {
protected:
    static constexpr i16 kAreaX = 40, kAreaY = 100;
    static constexpr u16 kAreaWidth = 127, kAreaHeight = 50;

    InventoryScreenTest()
    {
        const std::pair<const char*, u32> colours[] = {{"A", kRed}, {"B", kGreen}, {"C", kBlue}, {"D", kYellow}};
        std::string objects, items;
        for (const auto& [name, colour] : colours) {
            flatPng(std::string("images/") + name + ".png", 60, 60, 0xFF000000 | colour);
            hub.GetImageManager()->LoadFile(dir / "images/", std::string(name) + ".png 8888 8888", "Hall");
            objects += std::string("[o") + name + "]\nClass=image\nImage=" + name + "\nX=0\nY=0\n";
            items += std::string("[") + name + "]\nObject=o" + name + "\nIsQuestItem=Inventory\n";
        }
        flatPng("images/Inventory_shadow.png", 6, 4, 0xFF000000 | kShadow);
        hub.GetImageManager()->LoadFile(dir / "images/", "Inventory_shadow.png 8888 8888", "GamePanel");
        flatPng("images/mark.png", 4, 4, 0xFF000000 | kMark);
        hub.GetImageManager()->LoadFile(dir / "images/", "mark.png 8888 8888", "");
        write("gamedata/Hall/objects.ini", objects);
        write("gamedata/Hall/items.ini", items);
        manager.CreateItems(this, "Hall", "gamedata:Hall/", "gamedata:none/", "gamedata:Hall/objects.ini");
        manager.ResolveAll();
    }
    bool RoomHasItem(const std::string& room, const std::string& item) const override
    {
        return room == "Hall" && manager.GetItem(item) != nullptr;
    }
    CSpyItem* GetRoomItem(const std::string& room, const std::string& item) override
    {
        return room == "Hall" ? manager.GetItem(item) : nullptr;
    }

    void write(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
        testing_support::writeFile(dir / name, bytes);
    }
    void flatPng(const std::string& name, int width, int height, u32 argb)
    {
        const std::vector<u32> pixels(static_cast<std::size_t>(width * height), argb);
        write(name, ox3k_tools::encodePng(width, height, pixels.data()));
    }
    void init()
    {
        inventory.Init("Detective", nullptr, this, hub.GetSoundManager(), &gs, hub.GetImageManager());
        inventory.Fit({kAreaX, kAreaY, kAreaWidth, kAreaHeight});
    }
    void add(const std::string& names)
    {
        for (char name : names)
            inventory.AddItem(manager.GetItem(std::string(1, name)));
    }
    // The back buffer's pixel, without alpha.
    u32 screen(int x, int y) { return openFrame.pixel(x, y) & 0xFFFFFF; }
    // The sound of the empty group, and whether it plays.
    aSound* sound(const char* name) { return hub.GetSoundManager()->GetSound(name); }
    bool playing(const char* name) { return sound(name)->getChannel() != -1; }

    testing_support::TempDir dir;
    testing_support::TestEngine test{testing_support::TestVideo::Offscreen};
    aGraphServer& gs{start()};
    CResManager hub{test.engine};
    CSceneServices services{hub, gs, nullptr, 6};
    CSpyItemManager manager{services};
    CPersonageInventory inventory;
    // Last, so that the frame ends before the hub lets its pictures go.
    testing_support::OpenFrame openFrame{gs};

private:
    aGraphServer& start()
    {
        test.engine.openLog(dir / "test.log");
        aGraphServer& graph = testing_support::startedGraphics(test, 320, 240);
        for (const char* alias : {"images", "sounds", "gamedata"}) {
            std::filesystem::create_directories(dir / alias);
            test.engine.files().setAssign(alias, dir / alias + "/");
        }
        test.engine.startSound();
        test.engine.startResources();
        return graph;
    }
};

TEST_F(InventoryScreenTest, EachIconIsCutToItsColumnInsideTheAreaUnderTheShadow)
{
    init();
    add("ABCD");  // B, C and D in the three cells
    const aRect16 clip{10, 5, 300, 230};
    gs.setViewport(clip);
    inventory.Draw();
    EXPECT_EQ(Rect(gs.getViewport()), Rect(clip));
    // Drawn after: the device's clip is the one in force before, not the last column's.
    hub.GetImageManager()->GetImage("mark")->drawAt(250, 20);

    struct Probe {
        const char* what;
        int x, y;
        u32 colour;
    };
    const Probe probes[] = {
        {"the left margin", 42, 120, kBlack},
        {"the first column", 43, 120, kGreen},
        {"the first column's last pixel", 81, 120, kGreen},
        {"the gap after it, where the wide icon would spill", 82, 120, kBlack},
        {"the gap's second pixel", 83, 120, kBlack},
        {"the second column", 84, 120, kBlue},
        {"the second column's last pixel", 122, 120, kBlue},
        {"the second gap", 123, 120, kBlack},
        {"the third column", 125, 120, kYellow},
        {"the third column's last pixel", 163, 120, kYellow},
        {"the right margin", 164, 120, kBlack},
        {"right of the area, where the last icon would spill", 170, 120, kBlack},
        {"the area's top row", 60, 100, kGreen},
        {"the area's bottom row", 60, 149, kGreen},
        {"above the area, where the icons begin", 60, 99, kBlack},
        {"below the area, where the icons end", 60, 150, kBlack},
        {"the shadow at the area's corner", 40, 100, kShadow},
        {"the shadow over the first icon", 45, 103, kShadow},
        {"right of the shadow", 46, 101, kGreen},
        {"below the shadow", 45, 104, kGreen},
        {"the mark drawn after, outside the area", 251, 21, kMark},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(screen(probe.x, probe.y), probe.colour) << probe.what << std::hex << " " << screen(probe.x, probe.y);
}

TEST_F(InventoryScreenTest, ASlidingStripIsCutAtTheAreasEdges)
{
    init();
    // Index 0, 30 pixels into a slide from the left: A at 13, B at 54, C at 95 and D, coming in,
    // at 136.
    std::vector<u8> record;
    aByteWriter out(record);
    out.writeU32(4);
    out.writeU32(4);
    for (const char* text : {"Hall:A", "Hall:B", "Hall:C", "Hall:D"})
        out.writeString(text);
    out.writeU32(0);
    out.writeFloat(-30);
    SaveLoadSystem system;
    aByteReader in(record.data(), record.size());
    ASSERT_TRUE(inventory.LoadSelf(system, in));
    gs.setViewport({0, 0, 320, 240});
    inventory.Draw();

    struct Probe {
        const char* what;
        int x, y;
        u32 colour;
    };
    const Probe probes[] = {
        {"left of the area, where the leaving icon is", 39, 120, kBlack},
        {"the leaving icon cut at the area's edge", 40, 120, kRed},
        {"its column's last pixel", 51, 120, kRed},
        {"the gap after it", 52, 120, kBlack},
        {"the next column", 54, 120, kGreen},
        {"the icon coming in", 136, 120, kYellow},
        {"cut at the area's right edge", 166, 120, kYellow},
        {"right of the area", 167, 120, kBlack},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(screen(probe.x, probe.y), probe.colour) << probe.what << std::hex << " " << screen(probe.x, probe.y);
}

TEST_F(InventoryScreenTest, TakesAndDropsPlayTheirSoundsAndNothingWhenTheyAreMissing)
{
    // Without the sounds the strip works and plays nothing.
    init();
    add("AB");
    CSpyItem* taken = inventory.TakeItemAt(60, 120);
    ASSERT_EQ(taken, manager.GetItem("A"));
    ASSERT_TRUE(inventory.DropItemAt(60, 120, taken));
    EXPECT_EQ(inventory.GetCount(), 2u);

    for (const char* name : {"inventory_item_put", "inventory_item_take"}) {
        write(std::string("sounds/") + name + ".wav", testing_support::wavBytes(22050, 22050));
        hub.GetSoundManager()->LoadFile(dir / "sounds/", std::string(name) + ".wav 1", "");
    }
    init();
    struct Case {
        const char* what;
        bool take;
        i16 x;
        bool done, put, took;
    };
    const Case cases[] = {
        {"a take off every icon", true, 10, false, false, false},
        {"a take", true, 60, true, false, true},
        {"a drop off the strip", false, 10, false, false, false},
        {"a drop", false, 60, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound("inventory_item_put")->stop();
        sound("inventory_item_take")->stop();
        if (c.take) {
            taken = inventory.TakeItemAt(c.x, 120);
            EXPECT_EQ(taken != nullptr, c.done);
        } else {
            EXPECT_EQ(inventory.DropItemAt(c.x, 120, taken), c.done);
        }
        EXPECT_EQ(playing("inventory_item_put"), c.put);
        EXPECT_EQ(playing("inventory_item_take"), c.took);
    }
}

} // namespace
