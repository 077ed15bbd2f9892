// A GUI server on an engine of null twins: a 640 x 480 null display, an input server on fake
// devices and a fake keyboard, with scripts in a temporary folder reached as "gs:" and the log
// read back. Frames are driven by setting the input server's states directly.
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/keyboard.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace gui_testing {

using Lines = std::vector<std::string>;

class ServerTest : public ::testing::Test {
protected:
    ServerTest()
    {
        test.engine.openLog(dir / "test.log");
        std::filesystem::create_directories(dir / "gs");
        test.engine.files().setAssign("gs", dir.path() + "/gs/");
        test.startGraphics(640, 480);
        test.engine.startInput();
        server = &test.engine.startGui();
    }
    ~ServerTest() override
    {
        test.engine.stopGui();
        file_closeArchives();
    }

    aInputServer& input() { return *test.engine.input(); }

    // Writes gs:<name> and returns its alias name.
    std::string script(const std::string& name, const std::string& text)
    {
        testing_support::writeFile(dir / ("gs/" + name), text);
        return "gs:" + name;
    }
    void load(const std::string& text)
    {
        server->load(script("main.agui", text));
        server->InitializeWidgets();
    }

    // The messages logged since the last call.
    Lines logged()
    {
        const Lines all = testing_support::logMessages(dir / "test.log");
        Lines fresh(all.begin() + static_cast<long>(std::min(m_seen, all.size())), all.end());
        m_seen = all.size();
        return fresh;
    }
    bool loggedLine(const std::string& line)
    {
        const Lines fresh = logged();
        return std::find(fresh.begin(), fresh.end(), line) != fresh.end();
    }

    // One frame: the keys and buttons listed are down (states follow the input server's rules
    // from the previous frame), the pointer is at x, y, the wheel turned by wheel / 120 notches.
    void frame(int x, int y, std::set<int> buttons = {}, std::set<int> keys = {}, float dt = 0.02f, int wheel = 0)
    {
        aInputServer& in = input();
        for (int b = 0; b < 3; ++b)
            in.buttonStates[b] = next(in.buttonStates[b], buttons.count(b) != 0);
        for (int k = 0; k < 256; ++k)
            in.keyStates[k] = next(in.keyStates[k], keys.count(k) != 0);
        in.cursorX = x;
        in.cursorY = y;
        in.mouseZ = wheel;
        server->Update(dt);
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test;
    platform::FakeKeyboardState keyboard;
    platform::ScopedKeyboardState useKeyboard{keyboard};
    GUI::Server* server = nullptr;

private:
    static int next(int previous, bool down)
    {
        const bool wasDown = previous == aInputServer::Pressed || previous == aInputServer::Held;
        if (down)
            return wasDown ? aInputServer::Held : aInputServer::Pressed;
        return wasDown ? aInputServer::Released : aInputServer::Up;
    }

    std::size_t m_seen = 0;
};

} // namespace gui_testing
