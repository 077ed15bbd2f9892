#include "ox3k/app/a_input_server.h"

#include "ox3k/app/a_application.h"
#include "ox3k/gfx/a_anim.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/platform/messages.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using platform::FakeInputDevices;

// An input server on fake devices inside an application object, with a fake clock.
class InputServerTest : public ::testing::Test {
protected:
    InputServerTest()
    {
        app.setMessagePump(std::make_unique<platform::FakeMessagePump>());
        auto devices = std::make_unique<FakeInputDevices>();
        fake = devices.get();
        server = std::make_unique<aInputServer>(std::move(devices));
        a_log_open(dir / "log");
    }
    ~InputServerTest() override
    {
        // A recording left running would be saved beside the test program.
        if (server && server->logMode() == aInputServer::LogRecord)
            server->saveLog((dir / "leftover").c_str());
        a_log_close();
    }

    // One frame: the keys given are down, every other key up.
    void frame(const std::vector<int>& down, const std::vector<int>& buttons = {}, int x = 0, int y = 0)
    {
        for (u8& k : fake->keys)
            k = 0;
        for (int key : down)
            fake->keys[key] = 0x80;
        for (u8& b : fake->mouse.buttons)
            b = 0;
        for (int b : buttons)
            fake->mouse.buttons[b] = 0x80;
        fake->cursorX = x;
        fake->cursorY = y;
        server->update();
        clock.advanceMs(20);
    }

    platform::FakeClock clock;
    platform::ScopedClock useClock{clock};
    testing_support::TempDir dir;
    aApplication app;
    FakeInputDevices* fake = nullptr;
    std::unique_ptr<aInputServer> server;
};

TEST_F(InputServerTest, KeyStatesFollowTheRawBit)
{
    const int key = platform::DIK_SPACE;
    std::vector<int> states;
    for (bool down : {true, true, true, false, false, true, false}) {
        frame(down ? std::vector<int>{key} : std::vector<int>{});
        states.push_back(server->keyState(key));
    }
    EXPECT_EQ(states, (std::vector<int>{2, 3, 3, 1, 0, 2, 1}));
    EXPECT_EQ(server->keyState(-1), 0);
    EXPECT_EQ(server->keyState(256), 0);
}

TEST_F(InputServerTest, StatesFreezeWhileInactive)
{
    frame({platform::DIK_A});
    app.sendMessage(platform::WM_ACTIVATEAPP, 0);
    frame({});
    frame({});
    EXPECT_EQ(server->keyState(platform::DIK_A), 2);  // frozen as it was
    app.sendMessage(platform::WM_ACTIVATEAPP, 1);
    frame({});
    EXPECT_EQ(server->keyState(platform::DIK_A), 1);  // released while away: reads 1 first
}

TEST_F(InputServerTest, AnyPressedAndButtonQueries)
{
    frame({}, {1});
    EXPECT_TRUE(server->isMouseButtonPressed());
    EXPECT_TRUE(server->isMouseButtonDown());
    EXPECT_FALSE(server->isKeyPressed());
    frame({platform::DIK_ESCAPE}, {1});
    EXPECT_FALSE(server->isMouseButtonPressed());
    EXPECT_TRUE(server->isMouseButtonDown());
    EXPECT_TRUE(server->isKeyPressed());
    EXPECT_EQ(server->buttonStates[1], 3);
}

TEST_F(InputServerTest, DoubleClickRule)
{
    struct Step {
        bool down;
        int x;
        double waitMs;  // before this frame
        bool doubleClicked;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"press release press, still", {{true, 5, 0, false}, {false, 5, 100, false}, {true, 5, 100, true}}},
        {"too slow to release", {{true, 5, 0, false}, {false, 5, 520, false}, {true, 5, 100, false}}},
        {"too slow to press again", {{true, 5, 0, false}, {false, 5, 100, false}, {true, 5, 520, false}}},
        {"the cursor moved", {{true, 5, 0, false}, {false, 6, 100, false}, {true, 6, 100, false}}},
        {"a third press starts anew", {{true, 5, 0, false}, {false, 5, 50, false}, {true, 5, 50, true}, {false, 5, 50, false}, {true, 5, 50, false}}},
    };
    for (const auto& c : cases) {
        server->createMouse(true, true);
        frame({}, {}, 5, 5);
        for (const auto& step : c.steps) {
            clock.advanceMs(step.waitMs);
            frame({}, step.down ? std::vector<int>{0} : std::vector<int>{}, step.x, 5);
            EXPECT_EQ(server->doubleClick[0].doubleClicked, step.doubleClicked) << c.name;
        }
    }
}

TEST_F(InputServerTest, CursorWarpsAndExclusiveMouse)
{
    frame({}, {}, 120, 40);
    int x = 0, y = 0;
    server->getMousePos(&x, &y);
    EXPECT_EQ(x, 120);  // no graph server: window pixels are back-buffer pixels
    EXPECT_EQ(y, 40);
    server->setMousePos(300, 200);
    EXPECT_EQ(fake->warps, 1);
    EXPECT_EQ(fake->cursorX, 300);
    EXPECT_EQ(server->cursorX, 300);

    EXPECT_FALSE(server->isMouseExclusive());
    server->createMouse(false, false);
    EXPECT_TRUE(server->isMouseExclusive());
    EXPECT_TRUE(fake->exclusive);
    server->createMouse(true, false);
    EXPECT_FALSE(fake->exclusive);
}

TEST_F(InputServerTest, RecordingWritesTheFrameFormat)
{
    server->startRecording();
    fake->mouse.dx = 3;
    fake->mouse.dz = -120;
    frame({0x1E}, {2}, 7, 9);
    frame({0x1E}, {}, 7, 9);
    const std::vector<u8> expected = {
        // frame 1: key 0x1E down, end of keys; button 2 down, end of buttons, dx dy dz; x y
        0x1E, 0, 0, 0, 0x80, 0, 1, 0, 0, 2, 0, 0, 0, 0x80, 3, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0x88, 0xFF, 0xFF, 0xFF,
        7, 0, 0, 0, 9, 0, 0, 0,
        // frame 2: no key changed; button 2 up; no motion; x y
        0, 1, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0,
    };
    EXPECT_EQ(server->logData(), expected);
}

TEST_F(InputServerTest, PlaybackReproducesARecording)
{
    server->startRecording();
    struct Frame {
        std::vector<int> keys;
        std::vector<int> buttons;
        int x, y;
    };
    const std::vector<Frame> frames = {{{0x1C}, {}, 1, 2}, {{0x1C, 0x38}, {0}, 3, 4}, {{}, {0, 1}, 5, 6}, {{}, {}, 7, 8}};
    std::vector<std::vector<int>> recorded;
    for (const auto& f : frames) {
        frame(f.keys, f.buttons, f.x, f.y);
        recorded.push_back({server->keyState(0x1C), server->keyState(0x38), server->buttonStates[0], server->buttonStates[1],
            server->cursorX, server->cursorY});
    }
    std::vector<u8> log = server->logData();

    auto devices = std::make_unique<FakeInputDevices>();
    FakeInputDevices* other = devices.get();
    aInputServer player(std::move(devices));
    static int ended = 0;
    ended = 0;
    player.setPlaybackEnd([] { ++ended; });
    ASSERT_TRUE(player.startPlayback(log));
    other->keys[0x10] = 0x80;  // the real devices are ignored during playback
    for (std::size_t i = 0; i < frames.size(); ++i) {
        player.update();
        EXPECT_EQ((std::vector<int>{player.keyState(0x1C), player.keyState(0x38), player.buttonStates[0],
                      player.buttonStates[1], player.cursorX, player.cursorY}),
            recorded[i])
            << i;
        EXPECT_EQ(player.keyState(0x10), 0);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(player.logMode(), aInputServer::LogOff);
    EXPECT_EQ(other->warps, static_cast<int>(frames.size()));  // the cursor follows the log
    player.update();  // then the devices again
    EXPECT_EQ(player.keyState(0x10), 2);
}

TEST_F(InputServerTest, BrokenLogsEndPlaybackCleanly)
{
    const auto put32 = [](std::vector<u8>& log, i32 v) {
        for (int i = 0; i < 4; ++i)
            log.push_back(static_cast<u8>(static_cast<u32>(v) >> (8 * i)));
    };
    struct Case {
        const char* name;
        std::vector<u8> log;
        const char* line;
    } cases[3];
    cases[0].name = "key code out of range";
    put32(cases[0].log, 300);
    cases[0].log.push_back(0x80);
    cases[0].line = "aInputServer. Input log holds the key code 300; playback ended";
    cases[1].name = "cut inside a frame";
    put32(cases[1].log, 0x1E);
    cases[1].log.push_back(0x80);
    put32(cases[1].log, 256);
    put32(cases[1].log, 3);
    cases[1].log.push_back(7);  // half a number
    cases[1].line = "aInputServer. Input log ends inside a frame; playback ended";
    cases[2].name = "button out of range";
    put32(cases[2].log, 256);
    put32(cases[2].log, 9);
    cases[2].line = "aInputServer. Input log holds the button 9; playback ended";
    for (auto& c : cases) {
        static int ended = 0;
        ended = 0;
        server->setPlaybackEnd([] { ++ended; });
        ASSERT_TRUE(server->startPlayback(c.log));
        server->update();
        EXPECT_EQ(server->logMode(), aInputServer::LogOff) << c.name;
        EXPECT_EQ(ended, 1) << c.name;
        const auto lines = testing_support::logMessages(dir / "log");
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.name;
    }
    EXPECT_EQ(server->keyState(0x1E), 3);  // the entry before the break was applied: held since
}

TEST_F(InputServerTest, SavedLogsTakeTheNextNumber)
{
    for (int i = 0; i < 2; ++i) {
        server->startRecording();
        frame({}, {}, 1, 1);
        server->saveLog((dir / "run").c_str());
        EXPECT_EQ(server->logMode(), aInputServer::LogOff);
    }
    EXPECT_TRUE(testing_support::exists(dir / "run000.input"));
    EXPECT_TRUE(testing_support::exists(dir / "run001.input"));
    const auto lines = testing_support::logMessages(dir / "log");
    EXPECT_EQ(lines.back(), "Input log saved: " + (dir / "run001.input"));
    server->saveLog((dir / "run").c_str());  // not recording: nothing
    EXPECT_FALSE(testing_support::exists(dir / "run002.input"));
}

TEST_F(InputServerTest, DestroyedWhileRecordingSavesAsError)
{
    server->startRecording();
    frame({}, {}, 0, 0);
    server.reset();
    const auto lines = testing_support::logMessages(dir / "log");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "~aInputServer. Input log not saved. A error occured???"), lines.end());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("Input log saved: ", 0), 0u);
    const std::string saved = lines.back().substr(17);
    EXPECT_NE(saved.find("error"), std::string::npos);
    EXPECT_EQ(saved.substr(saved.size() - 6), ".input");
    std::remove(saved.c_str());
}

TEST_F(InputServerTest, SpriteCursorFromASource)
{
    aAnim first;
    aAnim second;
    server->setCursorAnim(&first, 3, 4);
    aAnim* cursor = app.getCursorAnim();
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->stopped);  // restarted
    EXPECT_EQ(server->hotspotX, 3);
    server->setCursorAnim(&first, 5, 6);  // the same source: the running copy stays
    EXPECT_EQ(app.getCursorAnim(), cursor);
    EXPECT_EQ(server->hotspotY, 6);
    server->setCursorAnim(&second, 0, 0);  // another source: copied into the same cursor
    EXPECT_EQ(app.getCursorAnim(), cursor);
    server->cursorX = 100;
    server->cursorY = 50;
    app.setInputServer(std::move(server));
    int x = 0, y = 0;
    EXPECT_EQ(app.spriteCursor(x, y), cursor);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    auto* input = app.inputServer();
    input->createMouse(false, false);  // exclusive: no sprite cursor is drawn
    EXPECT_EQ(app.spriteCursor(x, y), nullptr);
    input->setCursorAnim(nullptr, 0, 0);
    EXPECT_EQ(app.getCursorAnim(), nullptr);
    input->setSystemCursor(platform::SystemCursor::Hand);
    EXPECT_EQ(app.getCursorId(), platform::SystemCursor::Hand);
}

TEST(InputServerWithoutApplication, LogsAndDoesNothing)
{
    testing_support::TempDir dir;
    a_log_open(dir / "log");
    {
        aInputServer lonely(std::make_unique<FakeInputDevices>());
        lonely.update();
        lonely.setMousePos(1, 1);
    }
    a_log_close();
    EXPECT_EQ(testing_support::logMessages(dir / "log"), std::vector<std::string>{"aInputServer. aApplication object not created!"});
}

} // namespace
