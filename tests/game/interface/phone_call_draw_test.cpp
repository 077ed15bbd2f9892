// The phone call drawn offscreen and read back: the darkening covers what was drawn before the
// window, by the fade of the moment, and the call's own widgets are drawn over it, untouched.
#include "resource_fixture.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/text_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace {

class PhoneCallDrawTest : public game_testing::ResourceTest {
protected:
    PhoneCallDrawTest()
        : ResourceTest(testing_support::TestVideo::Offscreen)
    {
        test.engine.startInput();
        gui = &test.engine.startGui();
        hub = std::make_unique<CResManager>(test.engine);
        services = std::make_unique<CDialogServices>(CDialogServices{*gui, *hub, test.engine.input()});
        // The portrait's pixel (x, y) is 0xFF000000 | x << 8 | y.
        png("images/face.png", 64, 64);
        hub->GetImageManager()->LoadFile(dir / "images/", "face.png 8888 8888", "");
        write("gui/call.agui",
            "Window PhoneCall\n{\nAreaRect 0 0 640 480\nVisible 0\n"
            "  StaticImage LeftPers\n  {\n  AreaRect 100 100 64 64\n  }\n"
            "  Widget DialogWindow\n  {\n  AreaRect 200 300 200 100\n"
            "    StaticText text\n    {\n    AreaRect 10 10 180 80\n    }\n  }\n"
            "  StyleButton Continue\n  {\n  AreaRect 270 420 100 30\n  }\n}\n");
        gui->load("gui:call.agui");
        gui->InitializeWidgets();
    }
    ~PhoneCallDrawTest() override
    {
        hub.reset();
        test.engine.stopGui();
    }
    // Draws a white screen and the GUI over it, and reads the pixel back.
    u32 drawnPixel(int x, int y)
    {
        aGraphServer& graph = test.graph();
        graph.clearColor = 0xFFFFFFFF;
        graph.beginScene();
        graph.setTextureFilter(false);
        gui->Render();
        const u32 pixel = graph.device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000;
        graph.endScene();
        return pixel;
    }

    GUI::Server* gui = nullptr;
    std::unique_ptr<CResManager> hub;
    std::unique_ptr<CDialogServices> services;
};

TEST_F(PhoneCallDrawTest, TheScreenDarkensBehindTheCallAndThePortraitStaysBright)
{
    struct Case {
        int updates;  // of a sixteenth of a second after Show
        int grey;     // of the white screen behind the call: 255 less the darkening's alpha
    } const cases[] = {{0, 255}, {2, 224}, {4, 192}, {8, 128}, {12, 128}};
    aImage* face = hub->GetImageManager()->GetImage("face");
    ASSERT_NE(face, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.updates);
        CDialogPhoneCall call(*services);
        call.Create();
        call.SetLeftPortrait(face);
        call.Show();
        for (int i = 0; i < c.updates; ++i)
            call.Update(1.0f / 16);
        for (const auto& [x, y] : {std::pair{5, 5}, std::pair{600, 460}, std::pair{300, 200}}) {
            const u32 pixel = drawnPixel(x, y);
            for (const int shift : {0, 8, 16})
                EXPECT_LE(std::abs(static_cast<int>(pixel >> shift & 0xFF) - c.grey), 1) << std::hex << pixel << " at " << x << "," << y;
        }
        EXPECT_EQ(drawnPixel(110, 120), 0xFF000A14u) << "the portrait, drawn after the darkening";
    }
}

} // namespace
