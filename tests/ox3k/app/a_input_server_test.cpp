#include "ox3k/app/a_input_server.h"

#include "ox3k/gfx/a_anim.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using platform::FakeInputDevices;

// An input server on fake devices, without a graph server, with a fake clock.
class InputServerTest : public ::testing::Test {
protected:
    InputServerTest()
    {
        auto devices = std::make_unique<FakeInputDevices>();
        fake = devices.get();
        server = std::make_unique<aInputServer>(std::move(devices), nullptr);
        a_log_open(dir / "log");
    }
    ~InputServerTest() override
    {
        // A recording left running would be saved beside the test program.
        if (server && server->logMode() == aInputServer::LogRecord)
            server->saveLog((dir / "leftover").c_str());
        a_log_close();
    }

    // One frame: the keys given are down, every other key up; read as the shell reads it while
    // the window is active or not.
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
        server->update(active);
        clock.advanceMs(20);
    }

    platform::FakeClock clock;
    platform::ScopedClock useClock{clock};
    testing_support::TempDir dir;
    bool active = true;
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
    active = false;
    frame({});
    frame({});
    EXPECT_EQ(server->keyState(platform::DIK_A), 2);  // frozen as it was
    active = true;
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

// A frame of the first format, as logs were recorded before they held the frame's events: key
// 0x1E and button 2 go down, the mouse moves by 3 and the wheel turns a notch towards the user,
// the cursor at 7, 9; then a frame where button 2 goes up.
const std::vector<u8> kFirstFormatLog = {
    0x1E, 0, 0, 0, 0x80, 0, 1, 0, 0, 2, 0, 0, 0, 0x80, 3, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0x88, 0xFF, 0xFF, 0xFF,
    7, 0, 0, 0, 9, 0, 0, 0,
    0, 1, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0,
};

TEST_F(InputServerTest, RecordingWritesTheFrameFormat)
{
    fake->typesText = true;
    server->startRecording();
    fake->mouse.dx = 3;
    fake->mouse.dz = -120;
    // The key and its character are listed; the button press is not, and is placed at the cursor.
    fake->events = {platform::keyDownEvent(0x1E, platform::InputShift), platform::characterEvent(U'Ж')};
    frame({0x1E}, {2}, 7, 9);
    frame({0x1E}, {}, 7, 9);
    const std::vector<u8> expected = {
        // "OX3I", version 2, characters come as events
        0x4F, 0x58, 0x33, 0x49, 2, 0, 0, 0, 1, 0, 0, 0,
        // frame 1: key 0x1E down, end of keys; button 2 down, end of buttons, dx dy dz; x y
        0x1E, 0, 0, 0, 0x80, 0, 1, 0, 0, 2, 0, 0, 0, 0x80, 3, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0x88, 0xFF, 0xFF, 0xFF,
        7, 0, 0, 0, 9, 0, 0, 0,
        // three events: key 0x1E with shift, the character U+0416, button 2 at 7, 9
        3, 0, 0, 0, 1, 0x1E, 1, 2, 0x16, 0x04, 0, 0, 3, 2, 7, 0, 0, 0, 9, 0, 0, 0,
        // frame 2: no key changed; button 2 up; no motion; x y; no event
        0, 1, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(server->logData(), expected);
}

TEST_F(InputServerTest, AFirstFormatLogPlaysAsBefore)
{
    fake->typesText = true;
    ASSERT_TRUE(server->startPlayback(kFirstFormatLog));
    EXPECT_FALSE(server->typesCharacters()) << "its characters are told from the keys";
    server->update();
    EXPECT_EQ(server->keyState(0x1E), aInputServer::Pressed);
    EXPECT_EQ(server->buttonStates[2], aInputServer::Pressed);
    EXPECT_EQ(server->mouseZ, -120);
    EXPECT_EQ(server->events(), (std::vector<platform::InputEvent>{platform::keyDownEvent(0x1E), platform::buttonDownEvent(2, 7, 9)}));
    server->update();
    EXPECT_EQ(server->keyState(0x1E), aInputServer::Held);
    EXPECT_EQ(server->buttonStates[2], aInputServer::Released);
    EXPECT_EQ(server->events(), std::vector<platform::InputEvent>{});
    EXPECT_EQ(server->logMode(), aInputServer::LogOff);
    EXPECT_TRUE(server->typesCharacters()) << "the devices again";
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
    aInputServer player(std::move(devices), nullptr);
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
    // A frame of the current format up to its events: key 0x1E down, nothing else.
    const auto frameBefore = [&](std::vector<u8>& log) {
        for (i32 v : {0x4933584F, 2, 1})
            put32(log, v);
        put32(log, 0x1E);
        log.push_back(0x80);
        for (i32 v : {256, 3, 0, 0, 0, 0, 0})
            put32(log, v);
    };
    struct Case {
        const char* name;
        std::vector<u8> log;
        const char* line;
    } cases[9];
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
    cases[3].name = "a later version";
    for (i32 v : {0x4933584F, 3, 1, 256, 3, 0, 0, 0, 0, 0, 0})
        put32(cases[3].log, v);
    cases[3].line = "aInputServer. Input log has the unknown version 3; playback ended";
    cases[4].name = "more events than bytes";
    frameBefore(cases[4].log);
    put32(cases[4].log, 2);
    cases[4].log.insert(cases[4].log.end(), {1, 0x1E, 0});
    cases[4].line = "aInputServer. Input log ends inside a frame; playback ended";
    cases[5].name = "an unknown event";
    frameBefore(cases[5].log);
    put32(cases[5].log, 1);
    cases[5].log.insert(cases[5].log.end(), {9, 0, 0});
    cases[5].line = "aInputServer. Input log holds the event kind 9; playback ended";
    cases[6].name = "a surrogate for a character";
    frameBefore(cases[6].log);
    put32(cases[6].log, 1);
    cases[6].log.push_back(2);
    put32(cases[6].log, 0xD800);
    cases[6].line = "aInputServer. Input log holds the character 55296; playback ended";
    cases[7].name = "a press of a fourth button";
    frameBefore(cases[7].log);
    put32(cases[7].log, 1);
    cases[7].log.insert(cases[7].log.end(), {3, 3});
    put32(cases[7].log, 0);
    put32(cases[7].log, 0);
    cases[7].line = "aInputServer. Input log holds the button 3; playback ended";
    cases[8].name = "the version cut short";
    put32(cases[8].log, 0x4933584F);
    cases[8].log.push_back(2);
    cases[8].line = "aInputServer. Input log has the unknown version 0; playback ended";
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
        // The entries before the break were applied: key 0x1E went down.
        const std::size_t firstKey = c.log.size() > 12 && c.log[0] == 0x4F ? 12 : 0;
        if (c.log.size() > firstKey && c.log[firstKey] == 0x1E) {
            EXPECT_EQ(server->keyState(0x1E), aInputServer::Pressed) << c.name;
        }
        server->update();
    }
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

TEST_F(InputServerTest, LockKeysComeFromTheFramesRawKeysAndReplayWithThem)
{
    server->startRecording();
    const auto locks = [](const platform::LockKeys& l) { return std::vector<bool>{l.capsLock, l.numLock, l.scrollLock}; };
    std::vector<std::vector<bool>> recorded;
    std::vector<int> capsStates;
    // The low bit of a lock key's byte is its switch; the high bit is the key being down.
    const std::vector<std::vector<std::pair<int, u8>>> frames = {
        {},
        {{platform::DIK_CAPITAL, 0x81}},
        {{platform::DIK_CAPITAL, 0x01}, {platform::DIK_NUMLOCK, 0x01}, {platform::DIK_SCROLL, 0x80}},
        {{platform::DIK_SCROLL, 0x01}},
    };
    for (const auto& keys : frames) {
        for (u8& k : fake->keys)
            k = 0;
        for (const auto& [key, byte] : keys)
            fake->keys[key] = byte;
        server->update();
        recorded.push_back(locks(server->lockKeys()));
        capsStates.push_back(server->keyState(platform::DIK_CAPITAL));
    }
    EXPECT_EQ(recorded, (std::vector<std::vector<bool>>{
                            {false, false, false}, {true, false, false}, {true, true, false}, {false, false, true}}));
    // The key's own state follows the high bit alone: switched on, it is up again.
    EXPECT_EQ(capsStates, (std::vector<int>{0, 2, 1, 0}));

    aInputServer player(std::make_unique<FakeInputDevices>(), nullptr);
    ASSERT_TRUE(player.startPlayback(server->logData()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        player.update();
        EXPECT_EQ(locks(player.lockKeys()), recorded[i]) << i;
    }
}

TEST_F(InputServerTest, PressesInOneFrameKeepTheirOrderAndARecordingKeepsIt)
{
    using namespace platform;
    // Each frame: the keys down, the events the devices saw, and the frame's events.
    struct Frame {
        std::vector<int> down;
        std::vector<InputEvent> seen;
        std::vector<InputEvent> expected;
    };
    const Frame frames[] = {
        // Typed faster than the frames: J then A then B, against their code order.
        {{DIK_A, DIK_B, DIK_J}, {keyDownEvent(DIK_J), keyDownEvent(DIK_A), keyDownEvent(DIK_B)},
            {keyDownEvent(DIK_J), keyDownEvent(DIK_A), keyDownEvent(DIK_B)}},
        // Held keys are no new presses; a new one is the frame's only press.
        {{DIK_A, DIK_B, DIK_J, DIK_C}, {keyDownEvent(DIK_C)}, {keyDownEvent(DIK_C)}},
        // Presses the devices did not list follow the listed ones by code.
        {{DIK_Z, DIK_D, DIK_E}, {keyDownEvent(DIK_Z)}, {keyDownEvent(DIK_Z), keyDownEvent(DIK_E), keyDownEvent(DIK_D)}},
        // "hello" at 3 frames a second: both l's in one frame, each with its character; "He"
        // with shift on the first letter only; BackSpace four times; a click where it happened.
        {{DIK_LSHIFT, DIK_H, DIK_E, DIK_L},
            {keyDownEvent(DIK_LSHIFT, InputShift), keyDownEvent(DIK_H, InputShift), characterEvent(U'H'), keyDownEvent(DIK_E),
                characterEvent(U'e'), keyDownEvent(DIK_L), characterEvent(U'l'), keyDownEvent(DIK_L), characterEvent(U'l')},
            {keyDownEvent(DIK_LSHIFT, InputShift), keyDownEvent(DIK_H, InputShift), characterEvent(U'H'), keyDownEvent(DIK_E),
                characterEvent(U'e'), keyDownEvent(DIK_L), characterEvent(U'l'), keyDownEvent(DIK_L), characterEvent(U'l')}},
        {{DIK_BACK}, {keyDownEvent(DIK_BACK), keyDownEvent(DIK_BACK), keyDownEvent(DIK_BACK), keyDownEvent(DIK_BACK)},
            {keyDownEvent(DIK_BACK), keyDownEvent(DIK_BACK), keyDownEvent(DIK_BACK), keyDownEvent(DIK_BACK)}},
        {{}, {characterEvent(U'Ж'), characterEvent(U'ë'), buttonDownEvent(0, 50, 60)},
            {characterEvent(U'Ж'), characterEvent(U'ë'), buttonDownEvent(0, 50, 60)}},
        {{}, {}, {}},
    };
    fake->typesText = true;
    server->startRecording();
    std::vector<std::vector<InputEvent>> live;
    for (const Frame& f : frames) {
        fake->events = f.seen;
        frame(f.down, f.seen.empty() || f.seen.back().kind != InputEvent::ButtonDown ? std::vector<int>{} : std::vector<int>{0}, 70, 80);
        live.push_back(server->events());
        EXPECT_EQ(server->events(), f.expected);
    }
    aInputServer player(std::make_unique<FakeInputDevices>(), nullptr);
    ASSERT_TRUE(player.startPlayback(server->logData()));
    EXPECT_TRUE(player.typesCharacters());
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        player.update();
        EXPECT_EQ(player.events(), live[i]) << "played-back frame " << i;
    }

    // A first-format log keeps the order of its presses in the order of its entries.
    std::vector<u8> old;
    aByteWriter out(old);
    for (int key : {DIK_J, DIK_A}) {
        out.writeI32(key);
        out.writeU8(0x80);
    }
    for (i32 v : {256, 3, 0, 0, 0, 0, 0})
        out.writeI32(v);
    ASSERT_TRUE(player.startPlayback(old));
    player.update();
    EXPECT_EQ(player.events(), (std::vector<InputEvent>{keyDownEvent(DIK_J), keyDownEvent(DIK_A)}));
}

TEST_F(InputServerTest, SpriteCursorFromASource)
{
    EXPECT_TRUE(server->takeCursorChange());  // the system arrow, to be shown at first
    EXPECT_FALSE(server->takeCursorChange());
    aAnim first;
    aAnim second;
    server->setCursorAnim(&first, 3, 4);
    const aAnim* cursor = server->getCursorAnim();
    ASSERT_NE(cursor, nullptr);
    EXPECT_NE(cursor, &first);  // a copy of its own
    EXPECT_FALSE(cursor->stopped);  // restarted
    EXPECT_EQ(server->hotspotX, 3);
    EXPECT_TRUE(server->takeCursorChange());
    server->setCursorAnim(&first, 5, 6);  // the same source: the running copy stays
    EXPECT_EQ(server->getCursorAnim(), cursor);
    EXPECT_EQ(server->hotspotY, 6);
    server->setCursorAnim(&second, 0, 0);  // another source: copied into the same cursor
    EXPECT_EQ(server->getCursorAnim(), cursor);
    server->cursorX = 100;
    server->cursorY = 50;
    int x = 0, y = 0;
    EXPECT_EQ(server->spriteCursor(x, y), cursor);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // Drawn from the cursor position less the hot spot, in the back buffer's 16 bits.
    server->setCursorAnim(&second, 30, -20);
    EXPECT_EQ(server->spriteCursor(x, y), cursor);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 70);
    server->cursorX = 40000;
    server->spriteCursor(x, y);
    EXPECT_EQ(x, 40000 - 30 - 65536);
    server->createMouse(false, false);  // exclusive: no sprite cursor is drawn
    EXPECT_EQ(server->spriteCursor(x, y), nullptr);
    EXPECT_EQ(server->getCursorAnim(), cursor);  // but it is kept
    server->createMouse(true, false);
    EXPECT_TRUE(server->takeCursorChange());
    server->setCursorAnim(nullptr, 0, 0);
    EXPECT_EQ(server->getCursorAnim(), nullptr);
    EXPECT_EQ(server->spriteCursor(x, y), nullptr);
    EXPECT_TRUE(server->takeCursorChange());
    EXPECT_EQ(server->getCursorId(), platform::SystemCursor::Arrow);
    server->setCursorAnim(&first, 0, 0);
    server->setSystemCursor(platform::SystemCursor::Hand);
    EXPECT_EQ(server->getCursorAnim(), nullptr);  // the system cursor replaces the sprite
    EXPECT_EQ(server->getCursorId(), platform::SystemCursor::Hand);
    EXPECT_TRUE(server->takeCursorChange());
    EXPECT_FALSE(server->takeCursorChange());
}

TEST_F(InputServerTest, TheSpriteCursorAnimatesFrameByFrame)
{
    aAnim source;
    for (int i = 0; i < 4; ++i)
        source.addFrame(1, nullptr, nullptr);
    // Off the 20 ms frames' multiples, so no step falls on a rounding edge.
    source.setFrameTime(0.017f);
    server->setCursorAnim(&source, 0, 0);
    frame({});  // no time has passed since the server was made
    const aAnim* cursor = server->getCursorAnim();
    ASSERT_NE(cursor, nullptr);
    std::vector<int> frames = {cursor->getFrame()};
    for (int i = 0; i < 4; ++i) {
        frame({});  // 20 ms after the one before: one step each, 17 ms a step
        frames.push_back(cursor->getFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(source.getFrame(), 0);  // the source is left as it was
}

TEST(InputServerOnAGraphServer, WindowPixelsMapThroughThePresentation)
{
    // A 512x384 back buffer shown full screen on a 1024x768 display: two window pixels a pixel.
    testing_support::TestEngine test;
    aEngine::Graphics graphics;
    graphics.width = 512;
    graphics.height = 384;
    graphics.fullscreen = true;
    ASSERT_EQ(test.engine.startGraphics(graphics), 0u);
    platform::FakeInputDevices& fake = *test.input;
    test.engine.startInput();
    aInputServer& input = *test.engine.input();
    fake.cursorX = 200;
    fake.cursorY = 100;
    fake.events = {platform::buttonDownEvent(0, 60, 40)};
    fake.mouse.buttons[0] = 0x80;
    input.update();
    EXPECT_EQ(input.cursorX, 100);
    EXPECT_EQ(input.cursorY, 50);
    // A press where it happened, before the pointer moved on.
    EXPECT_EQ(input.events(), (std::vector<platform::InputEvent>{platform::buttonDownEvent(0, 30, 20)}));
    input.setMousePos(300, 10);
    EXPECT_EQ(fake.cursorX, 600);
    EXPECT_EQ(fake.cursorY, 20);
    EXPECT_EQ(input.cursorX, 300);
}

TEST(InputServerWithoutDevices, EveryFrameReadsNothing)
{
    testing_support::TempDir dir;
    a_log_open(dir / "log");
    {
        aInputServer lonely(nullptr, nullptr);
        lonely.update();
        lonely.setMousePos(1, 1);
        EXPECT_EQ(lonely.cursorX, 0);
        EXPECT_FALSE(lonely.isKeyPressed());
        EXPECT_FALSE(lonely.isMouseButtonDown());
    }
    a_log_close();
    EXPECT_TRUE(testing_support::logMessages(dir / "log").empty());
}

} // namespace
