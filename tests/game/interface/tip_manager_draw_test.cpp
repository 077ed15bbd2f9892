// The demo game's tips as the game's home folder holds them: "gamedata:tips.ini" defines the
// tips the shell shows, each with its text, the play screen's scripts hold the balloon with its
// parts and four skins, the sound comes up with it; and the balloon drawn offscreen on the
// game's 1024 x 768 screen in each of its four layouts points at its point with the skin of its
// layout.
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_style.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "data_faults.h"
#include "play_screen.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/tip_manager.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

using game_testing::kHome;

constexpr u32 kBackground = 0xFF000000;

int red(u32 c) { return static_cast<int>(c >> 16 & 0xFF); }
int green(u32 c) { return static_cast<int>(c >> 8 & 0xFF); }
int blue(u32 c) { return static_cast<int>(c & 0xFF); }

// The balloon's parchment over black, and its brown rim.
bool parchment(u32 c) { return red(c) > 200 && green(c) > 190 && blue(c) > 150; }
bool rim(u32 c) { return red(c) > 70 && red(c) < 140 && green(c) > 40 && green(c) < 100 && blue(c) < 70; }

class DemoTipsTest : public ::testing::Test {
protected:
    DemoTipsTest()
    {
        game_testing::loadPlayScreenResources(engine(), kHome);
        hub.GetSoundManager()->LoadFile(kHome + "/GameData/Sounds/", "show_tip.ogg 0.6", "");
        game_testing::readPlayScreenScripts(gui);
        // The play screen: the loading screen's window is out of the way.
        if (GUI::Widget* loading = widget("LoadingScreen"))
            loading->SetVisible(false);
        tips = std::make_unique<CTipManager>(services, profiles);
        tips->Init("gamedata:tips.ini");
        tips->ResetTips(true);
    }
    ~DemoTipsTest() override
    {
        tips.reset();
        if (test.graph().isInScene())
            test.graph().endScene();
        file_closeArchives();
    }

    aEngine& engine() { return test.engine; }
    GUI::Widget* widget(const std::string& name) { return gui.GetRoot()->GetChild(name, true); }
    // A part of the balloon (other windows have parts of the same names).
    GUI::Widget* part(const std::string& name) { return widget("ToolTip")->GetChild(name, true); }
    Lines faults() { return game_testing::newDataFaults(dir / "test.log", m_seen); }
    u32 pixel(int x, int y) { return test.graph().device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000; }

    testing_support::TempDir dir;
    testing_support::TestEngine test{testing_support::TestVideo::Offscreen};
    GUI::Server& gui{start()};
    CResManager hub{test.engine};
    CDialogServices services{gui, hub, test.engine.input()};
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
    std::unique_ptr<CTipManager> tips;

private:
    GUI::Server& start()
    {
        engine().openLog(dir / "test.log");
        if (!test.startGraphics(1024, 768))
            throw std::runtime_error("the graph server did not start");
        engine().startSound();
        engine().startResources();
        engine().startInput();
        return engine().startGui();
    }
    std::size_t m_seen = 0;
};

TEST_F(DemoTipsTest, TheDataDefinesTheShellsTipsWithTextsAndTheBalloonWithItsPartsSkinsAndSound)
{
    // The scripts, pictures, sound and tips.ini read without a fault.
    EXPECT_EQ(faults(), Lines{});
    EXPECT_GT(tips->GetFadeTime(), 0);
    EXPECT_GT(tips->GetCloseAnywhereTime(), 0);
    for (const char* name : {"inventory", "hint_button", "map", "cards", "dockets", "notepad"})
        EXPECT_TRUE(tips->IsTipActive(name)) << name;
    bool layouts[4] = {};
    for (const auto& [name, tip] : tips->GetTips()) {
        EXPECT_FALSE(hub.GetString("tip." + name).empty()) << name;
        EXPECT_GE(tip.Quarter, -1) << name;
        EXPECT_LE(tip.Quarter, 3) << name;
        if (tip.Quarter >= 0)
            layouts[tip.Quarter] = true;
    }
    for (int layout = 0; layout < 4; ++layout) {
        EXPECT_TRUE(layouts[layout]) << "a tip of the fixed layout " << layout;
        const GUI::Style* style = gui.GetStyle("tip_style" + std::to_string(layout));
        ASSERT_NE(style, nullptr) << layout;
        EXPECT_NE(style->GetImage(), nullptr) << layout;
    }
    // The check box's tick sits under it, and the window covers the screen from its corner.
    ASSERT_NE(part("dont_show"), nullptr);
    EXPECT_NE(part("dont_show")->GetChild("dont_show_auto_check", true), nullptr);
    EXPECT_EQ(widget("ToolTip")->GetArea(), (aRect16{0, 0, 1024, 768}));

    aSound* sound = hub.GetSoundManager()->GetSound("show_tip");
    ASSERT_NE(sound, nullptr);
    EXPECT_GT(sound->getLength(), 0.1f);
    ASSERT_TRUE(tips->ShowTip("notepad", -1, -1, {}));
    EXPECT_NE(sound->getChannel(), -1);
    EXPECT_EQ(part("text")->GetText(), hub.GetString("tip.notepad"));
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(DemoTipsTest, ABalloonInEachLayoutPointsAtItsPointWithTheSkinOfItsLayout)
{
    struct Case {
        const char* name;
        int x, y;
        bool left, above;
    } const cases[] = {
        {"layout 0: right of and below", 300, 200, false, false},
        {"layout 1: left of and below", 700, 200, true, false},
        {"layout 2: right of and above", 300, 600, false, true},
        {"layout 3: left of and above, at (600, 500)", 600, 500, true, true},
    };
    aGraphServer& graph = test.graph();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tips->ResetTips(false);
        ASSERT_TRUE(tips->ShowTip("map", c.x, c.y, u"The marked place is worth a visit."));
        // Past the fade-in: opaque.
        tips->Update(1);
        tips->Update(1);
        const GUI::Widget& balloon = *part("balloon");
        ASSERT_FLOAT_EQ(balloon.GetAlpha(true), 1);
        const int bx = balloon.GetX(), by = balloon.GetY(), w = balloon.GetWidth(), h = balloon.GetHeight();
        // The pointer is 24 pixels high, its tip 30 pixels from its side edge.
        EXPECT_EQ(c.left ? bx + w - 30 : bx + 30, c.x);
        EXPECT_EQ(c.above ? by + h : by, c.y);

        // The frame's GUI update lays the texts out, as the play GUI's update does.
        gui.Update(0);
        graph.clearColor = kBackground;
        graph.beginScene();
        graph.setTextureFilter(false);
        gui.Render();
        // The pointer's tip reaches the point; beyond it is the screen.
        const int into = c.above ? -2 : 1, beyond = c.above ? 1 : -2;
        EXPECT_NE(pixel(c.x, c.y + into), kBackground) << "the pointer's tip";
        EXPECT_EQ(pixel(c.x, c.y + beyond), kBackground) << "beyond the tip";
        // Where the other side's pointer would be, nothing.
        const int otherX = c.left ? bx + 30 : bx + w - 30;
        EXPECT_EQ(pixel(otherX, c.y + into), kBackground) << "no pointer on the other side";
        // The body: its rim on the pointer's side, then parchment.
        const int bodyEdge = c.above ? by + h - 25 : by + 24;
        const int inside = c.above ? by + 8 : by + 30;
        EXPECT_TRUE(rim(pixel(bx + w / 2, bodyEdge))) << std::hex << pixel(bx + w / 2, bodyEdge);
        EXPECT_TRUE(parchment(pixel(bx + w / 2, inside))) << std::hex << pixel(bx + w / 2, inside);
        // The text is written on it in dark ink.
        const GUI::Widget& text = *part("text");
        const std::vector<u32> written = graph.device().readBackBuffer(
            text.GetAbsoluteX(), text.GetAbsoluteY(), text.GetWidth(), text.GetHeight());
        int ink = 0;
        for (const u32 colour : written)
            ink += red(colour) < 120 ? 1 : 0;
        EXPECT_GT(ink, 20) << "ink on the text's place";
        EXPECT_GT(text.GetHeight(), 10);
        graph.endScene();
        tips->Hide();
    }
}

} // namespace
