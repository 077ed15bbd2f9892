// The resource fixture with input and the GUI started, a resource hub, and the services dialogs
// take from their owner; scripts are written under "gui:" and read into the GUI server. Each
// frame sets the fake mouse, lets the input server read it and updates the GUI server, as the
// play GUI's update does; draw renders the tree (which launches the windows' "BeginRender").
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/input.h"
#include "resource_fixture.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/dialog_base.h"

#include <set>
#include <string>

namespace game_testing {

// The timed tests' frame step, a sixteenth of a second: timers, slides and fades that add up
// exactly.
inline constexpr float kDt = 1.0f / 16;

class DialogTest : public ResourceTest {
protected:
    // On the null video by default; TestVideo::Offscreen for tests that read drawn pixels back.
    explicit DialogTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : ResourceTest(video)
    {
    }

    // Reads the script text as "gui:<name>" and initialises the widgets.
    void load(const std::string& text, const std::string& name = "test.agui")
    {
        write("gui/" + name, text);
        gui.load("gui:" + name);
        gui.InitializeWidgets();
    }
    // A text table of the group.
    void texts(const std::string& table, const std::string& group = {})
    {
        hub.GetTextTable().parseText(table.c_str(), static_cast<u32>(table.size()), "mem.txt", group);
    }
    GUI::Widget* widget(const std::string& name) { return gui.GetRoot()->GetChild(name, true); }

    // One frame of input: the pointer at (x, y), the listed mouse buttons down (0 left, 1
    // right, 2 middle); then the GUI server's update.
    void frame(int x, int y, std::set<int> buttons = {}, float dt = 0.02f)
    {
        input(x, y, buttons);
        gui.Update(dt);
    }
    // Only the input server's reading of the devices, for objects that read it themselves.
    void input(int x, int y, std::set<int> buttons = {})
    {
        for (int b = 0; b < 3; ++b)
            test.input->mouse.buttons[b] = buttons.count(b) != 0 ? 0x80 : 0;
        test.input->cursorX = x;
        test.input->cursorY = y;
        test.engine.input()->update();
    }
    // A left click at (x, y): the pointer rests there, the button goes down, then up; the click
    // is launched during the last frame's update.
    void click(int x, int y)
    {
        frame(x, y);
        frame(x, y, {0});
        frame(x, y);
    }
    void draw() { gui.Render(); }

    GUI::Server& gui{startInputAndGui()};
    CResManager hub{test.engine};
    CDialogServices services{gui, hub, test.engine.input()};

private:
    GUI::Server& startInputAndGui()
    {
        test.engine.startInput();
        return test.engine.startGui();
    }
};

} // namespace game_testing
