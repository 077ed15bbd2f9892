// A GUI server on an engine of null twins: a 640 x 480 null display, an input server on fake
// devices and a fake keyboard (its layout), with scripts in a temporary folder reached as "gs:"
// and the log read back. Each frame sets the fake devices, lets the input server read them and
// updates the GUI server, as the application's loop does.
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/input.h"
#include "ox3k/platform/key_codes.h"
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
        return testing_support::newLogMessages(dir / "test.log", m_seen);
    }
    bool loggedLine(const std::string& line)
    {
        const Lines fresh = logged();
        return std::find(fresh.begin(), fresh.end(), line) != fresh.end();
    }

    // One frame: the keys and buttons listed are down, the lock keys in locks are switched on,
    // the pointer is at x, y (the window is the back buffer's size), the wheel turned by
    // wheel / 120 notches.
    void frame(int x, int y, std::set<int> buttons = {}, std::set<int> keys = {}, float dt = 0.02f, int wheel = 0)
    {
        platform::FakeInputDevices& devices = *test.input;
        for (int k = 0; k < 256; ++k)
            devices.keys[k] = keys.count(k) != 0 ? 0x80 : 0;
        devices.keys[platform::DIK_CAPITAL] |= locks.capsLock ? 1 : 0;
        devices.keys[platform::DIK_NUMLOCK] |= locks.numLock ? 1 : 0;
        devices.keys[platform::DIK_SCROLL] |= locks.scrollLock ? 1 : 0;
        for (int b = 0; b < 3; ++b)
            devices.mouse.buttons[b] = buttons.count(b) != 0 ? 0x80 : 0;
        devices.mouse.dz = wheel;
        devices.cursorX = x;
        devices.cursorY = y;
        input().update();
        server->Update(dt);
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test;
    platform::FakeKeyboardState keyboard;
    platform::ScopedKeyboardState useKeyboard{keyboard};
    platform::LockKeys locks;  // switched on in the next frames
    GUI::Server* server = nullptr;

private:
    std::size_t m_seen = 0;
};

} // namespace gui_testing
