// The heads-up panel over a small script of its own on a 640 x 480 back buffer (null, or
// offscreen for pixel read-back), with a pixel font, pictures for the pulsing buttons, the
// notepad page and the inventory cover, the texts the panel and its lists read, and input.
//
// The script's layout (screen pixels):
//   panel body "GamePanel"        0..100 x 0..480
//   notepads                      at (2, 60); each personage's page at (0, 0) of them, 96 x 200,
//                                 "text" at (4, 4) 88 x 60, "text2" at (4, 100) 88 x 60
//   Hints 0,300  Map 20,300  Menu 40,300  Clues 60,300  Evidences 80,300 (each 20 x 20)
//   Solve 0,320 in "SolveBtnPanel"; ArrowLeft 0,340 (10 x 20); InventoryArea 10,340 80 x 20;
//   ArrowRight 90,340; Continue 0,360 and BonusConfirm_button 50,360 (50 x 20, hidden)
//   "BackBtnPanel" 110..140 x 440..470 (hidden), "Back" at (5, 5) in it
// Personages: Anna and Boris have a photo, a title and a notepad; Carl a photo and a title only.
//
// The pixel font "Pixel": letters, digits and '@', '_', '.' are 3 x 4 white blocks; '-' is a
// 3-pixel dash on the glyph's third row (so the stroke runs 2 rows below a line's top); the
// blank is 2 pixels wide; one pixel of spacing after each character. The notepad texts have
// a line spacing of 2: one text line is 4 pixels high, lines are 6 apart.
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/input.h"
#include "ox3k/platform/render_device.h"
#include "resource_fixture.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/spy_game_panel.h"
#include "spygame/modelservices/inventory.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace game_testing {

inline constexpr u32 kPageColour = 0xFF204060;
inline constexpr u32 kInkColour = 0xFFFFFF00;
inline constexpr u32 kCoverColour = 0xFF00C000;
inline constexpr u32 kButtonGrey = 0xFF808080;
inline constexpr u32 kGlowRed = 0xFFFF0000;

inline const char* const kPanelScript = R"(fontlist
{
    Pixel  gui:font/font.ini
}

template Note
{
    Font             Pixel
    FontSize         1
    TextNormalColor  FFFFFF00
    LineSpacing      2
    WordWrap         1
}

template Pulsing
{
    Image       strip
    Layout      vertical
    GlyphCount  5
}

Window SpyGameInterface
{
    AreaRect  0 0 640 480

    StaticImage GamePanel
    {
        AreaRect  0 0 100 480

        StaticText LevelNumber <Note>
        {
            AreaRect  0 0 100 10
        }
        StaticText LevelName <Note>
        {
            AreaRect  0 10 100 10
        }
        Widget PersonagesFotos
        {
            AreaRect  0 20 100 20
            StaticImage Anna
            {
                AreaRect  0 0 100 20
            }
            StaticImage Boris
            {
                AreaRect  0 0 100 20
            }
            StaticImage Carl
            {
                AreaRect  0 0 100 20
            }
        }
        Widget PersonagesTitles
        {
            AreaRect  0 40 100 10
            StaticText Anna <Note>
            {
                AreaRect  0 0 100 10
            }
            StaticText Boris <Note>
            {
                AreaRect  0 0 100 10
            }
            StaticText Carl <Note>
            {
                AreaRect  0 0 100 10
            }
        }
        Widget PersonagesNotepads
        {
            AreaRect  2 60 96 200
            StaticImage Anna
            {
                AreaRect     0 0 96 200
                NormalImage  page
                StaticText text <Note>
                {
                    AreaRect  4 4 88 60
                }
                StaticText text2 <Note>
                {
                    AreaRect  4 100 88 60
                }
            }
            StaticImage Boris
            {
                AreaRect     0 0 96 200
                NormalImage  page
                StaticText text <Note>
                {
                    AreaRect  4 4 88 60
                }
                StaticText text2 <Note>
                {
                    AreaRect  4 100 88 60
                }
            }
        }
        ImageButton Hints
        {
            AreaRect  0 300 20 20
            StaticText HintsCount <Note>
            {
                AreaRect  0 0 20 10
                Static    1
            }
        }
        ImageButton Map
        {
            AreaRect  20 300 20 20
        }
        ImageButton Menu
        {
            AreaRect  40 300 20 20
        }
        ImageButton Clues <Pulsing>
        {
            AreaRect  60 300 20 20
        }
        ImageButton Evidences <Pulsing>
        {
            AreaRect  80 300 20 20
        }
        Widget SolveBtnPanel
        {
            AreaRect  0 320 20 20
            ImageButton Solve
            {
                AreaRect  0 0 20 20
            }
        }
        ImageButton ArrowLeft
        {
            AreaRect  0 340 10 20
        }
        Widget InventoryArea
        {
            AreaRect  10 340 80 20
        }
        StaticImage BlockInventory
        {
            AreaRect     10 340 80 20
            NormalImage  cover
            Visible      0
        }
        ImageButton ArrowRight
        {
            AreaRect  90 340 10 20
        }
        ImageButton Continue
        {
            AreaRect  0 360 50 20
            Visible   0
        }
        ImageButton BonusConfirm_button
        {
            AreaRect  50 360 50 20
            Visible   0
        }
    }
    Widget BackBtnPanel
    {
        AreaRect  110 440 30 30
        Visible   0
        ImageButton Back <Pulsing>
        {
            AreaRect  5 5 20 20
        }
    }
    StaticImage BlockWidget
    {
        AreaRect  0 0 100 480
    }
}
)";

// The texts: the panel's own in the default group, a room's in the group "room".
inline const char* const kPanelTexts =
    "itemsTaskPrefixChar = \"-\"\ninvestigation = \"Case\"\ninv_name_2 = \"ashes\"\ninv_name_Attic = \"the attic\"\n";
inline const char* const kRoomTexts =
    "task_inv = \"find\\nthe\\npapers\"\ntask_room = \"search\"\ntask_opt = \"also\"\n"
    "clock_1 = \"clocks\"\nclock_2 = \"two clocks\"\nring = \"a ring\"\ncup_2 = \"two cups\"\n"
    "long_1 = \"aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb\"\n";

// An inventory that counts its drawings.
class CountingInventory final : public CInventory {
public:
    void AddItem(CSpyItem*) override {}
    CSpyItem* RemoveItem(const std::string&) override { return nullptr; }
    bool HasItem(const std::string&) const override { return false; }
    void SetEnabled(bool) override {}
    aRect16 GetInventoryArea() const override { return {}; }
    void Draw() override { ++draws; }
    int draws = 0;
};

class PanelTest : public ResourceTest {
protected:
    explicit PanelTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : ResourceTest(video)
    {
        writeFont();
        picture("page", 4, 4, kPageColour);
        picture("cover", 4, 4, kCoverColour);
        // The pulsing buttons' strip: four grey looks and a red glow, 20 x 20 each.
        std::vector<u32> strip(20 * 100, kButtonGrey);
        for (std::size_t i = 20 * 80; i < strip.size(); ++i)
            strip[i] = kGlowRed;
        picture("strip", 20, 100, strip);
        hub.GetTextTable().parseText(kPanelTexts, static_cast<u32>(std::string(kPanelTexts).size()), "mem.txt");
        hub.GetTextTable().parseText(kRoomTexts, static_cast<u32>(std::string(kRoomTexts).size()), "room.txt", "room");
    }

    // Reads the script (the panel's by default) and creates a panel over it.
    void loadPanel(const std::string& script = kPanelScript)
    {
        write("gui/panel.agui", script);
        gui.load("gui:panel.agui");
        gui.InitializeWidgets();
        newPanel();
    }
    // A new panel in place of the old one (whose subscriptions go with it), created.
    CMarnothDialogSpyGamePanel& newPanel()
    {
        made.reset();
        made = std::make_unique<CMarnothDialogSpyGamePanel>(services);
        made->Create();
        return *made;
    }
    CMarnothDialogSpyGamePanel& panel() { return *made; }
    GUI::Widget* widget(const std::string& name) { return gui.GetRoot()->GetChild(name, true); }

    // One frame of input (the pointer at (x, y), the listed buttons down), the GUI server's
    // update and the panel's, as the play screen runs them.
    void frame(int x, int y, std::set<int> buttons = {}, float dt = 0.02f)
    {
        for (int b = 0; b < 3; ++b)
            test.input->mouse.buttons[b] = buttons.count(b) != 0 ? 0x80 : 0;
        test.input->cursorX = x;
        test.input->cursorY = y;
        test.engine.input()->update();
        gui.Update(dt);
        if (made)
            made->Update(dt);
    }
    // A left click at (x, y), launched during the last frame's update; the result is read
    // before anything is drawn.
    int click(int x, int y)
    {
        frame(x, y);
        frame(x, y, {0});
        frame(x, y);
        return made->GetState();
    }
    // Draws the GUI tree in a frame of its own (cleared to black) and keeps the frame open for
    // pixel reads until the next draw or endDraw.
    void draw()
    {
        aGraphServer& graph = test.graph();
        endDraw();
        graph.clearColor = 0xFF000000;
        graph.beginScene();
        graph.setTextureFilter(false);
        gui.Render();
    }
    void endDraw()
    {
        if (test.graph().isInScene())
            test.graph().endScene();
    }
    u32 pixel(int x, int y) { return test.graph().device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000; }

    // The panel's and the dialog base's lines logged since the last look.
    Lines panelLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("CDialog", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    GUI::Server& gui{startInputAndGui()};
    CResManager hub{test.engine};
    CDialogServices services{gui, hub, test.engine.input()};
    std::unique_ptr<CMarnothDialogSpyGamePanel> made;

private:
    GUI::Server& startInputAndGui()
    {
        test.engine.startInput();
        return test.engine.startGui();
    }
    void picture(const std::string& name, int width, int height, u32 argb)
    {
        picture(name, width, height, std::vector<u32>(static_cast<std::size_t>(width * height), argb));
    }
    void picture(const std::string& name, int width, int height, const std::vector<u32>& argb)
    {
        write("images/" + name + ".png", ox3k_tools::encodePng(width, height, argb.data()));
        test.engine.images()->LoadFile("images:", name + ".png 8888 8888", "");
    }
    void writeFont()
    {
        std::vector<u32> atlas(12 * 4, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 3; ++x)
                atlas[static_cast<std::size_t>(y * 12 + x)] = 0xFFFFFFFF;
        for (int x = 4; x < 7; ++x)
            atlas[static_cast<std::size_t>(2 * 12 + x)] = 0xFFFFFFFF;
        write("gui/font/atlas.png", ox3k_tools::encodePng(12, 4, atlas.data()));
        std::string ini = "[General]\nFormat16 = 8888\nFormat32 = 8888\nTexture = atlas.png\nCharSpacing = 1\n[Charlist]\n"
                          "20 = 8 0 2 4 0 0\n2d = 4 0 3 4 0 0\n";
        const auto block = [&ini](int code) {
            char line[32];
            std::snprintf(line, sizeof line, "%x = 0 0 3 4 0 0\n", code);
            ini += line;
        };
        for (int c = 'a'; c <= 'z'; ++c)
            block(c);
        for (int c = '0'; c <= '9'; ++c)
            block(c);
        for (const char c : {'@', '_', '.'})
            block(c);
        write("gui/font/font.ini", ini);
    }
};

} // namespace game_testing
