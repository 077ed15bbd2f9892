/*
 * Tests how key positions become DirectInput codes, how the SDL devices turn events into per-frame
 * keyboard and mouse state, and how the fake devices hand out values set by a test. The SDL tests
 * share a fixture that starts video, makes a pump and devices, and supplies builders for synthetic
 * events. A typical test pushes events, drains the pump as the application loop would, then reads
 * and compares. The order matters because reads have effects: they use up short presses, motion
 * sums, wheel sums and queued input events. Video state, modifier state and cursor visibility
 * belong to SDL and are global to the process, so tests set them up explicitly instead of assuming
 * them.
 */
#include "ox3k/platform/input.h"

#include "ox3k/platform/messages.h"

#include <SDL2/SDL.h> // the tests have no SDL include path; SDL.h finds its siblings itself

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace platform {
namespace {

// ---------------------------------------------------------------------------------------------
// The scancode table

TEST(KeyCodeForScancode, MapsKeysByPositionToDirectInputCodes)
{
    // Expected values are DirectInput's numbers, written out so a wrong constant is caught too.
    struct Case {
        // Plain int instead of SDL_Scancode, so that rows can hold values such as -1 and 100000
        // that are no enumerator.
        int scancode;
        int code;
    };
    // A code of 0 means the key has none. Many right-hand and extended keys are the code of their
    // plain partner plus 0x80: Return is 0x1C and keypad Enter 0x9C, left Ctrl is 0x1D and right
    // Ctrl 0x9D, slash is 0x35 and keypad divide 0xB5. Mixing up the two of a pair is the easy
    // mistake when editing these rows.
    const Case cases[] = {
        // letters and digits
        {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B},
        // function keys: F11 and F12 do not follow F10, F13..F15 sit apart
        {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
        // the whole keypad
        {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
        {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_7, 0x47},
        {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_MULTIPLY, 0x37},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        // the navigation cluster (extended codes)
        {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
        {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
        {SDL_SCANCODE_DELETE, 0xD3},
        // modifiers
        {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
        // system and lock keys
        {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
        {SDL_SCANCODE_CAPSLOCK, 0x3A},
        // editing keys of the main block
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_BACKSPACE, 0x0E},
        {SDL_SCANCODE_TAB, 0x0F}, {SDL_SCANCODE_SPACE, 0x39},
        // punctuation
        {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
        {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
        {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_COMMA, 0x33},
        {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
        {SDL_SCANCODE_NONUSHASH, 0x2B},
        // media keys
        {SDL_SCANCODE_MUTE, 0xA0}, {SDL_SCANCODE_VOLUMEUP, 0xB0}, {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
        {SDL_SCANCODE_AUDIOPLAY, 0xA2}, {SDL_SCANCODE_AUDIOSTOP, 0xA4}, {SDL_SCANCODE_AUDIONEXT, 0x99},
        {SDL_SCANCODE_AUDIOPREV, 0x90}, {SDL_SCANCODE_AC_HOME, 0xB2}, {SDL_SCANCODE_AC_BACK, 0xEA},
        {SDL_SCANCODE_CALCULATOR, 0xA1}, {SDL_SCANCODE_MAIL, 0xEC},
        // keys without a DirectInput code, and values that are no scancode
        {SDL_SCANCODE_UNKNOWN, 0}, {SDL_SCANCODE_F16, 0}, {SDL_SCANCODE_F24, 0}, {SDL_SCANCODE_MODE, 0},
        {SDL_SCANCODE_PRIOR, 0}, {SDL_SCANCODE_KP_00, 0}, {SDL_SCANCODE_EJECT, 0},
        {-1, 0}, {SDL_NUM_SCANCODES, 0}, {100000, 0},
    };
    for (const Case& c : cases) {
        // A failure in this loop reports the same source line for whichever row broke, so the
        // scancode is added to the message.
        EXPECT_EQ(keyCodeForScancode(c.scancode), c.code) << "scancode " << c.scancode;
    }
    // The names the rest of the engine uses agree with the table.
    EXPECT_EQ(keyCodeForScancode(SDL_SCANCODE_LALT), DIK_LMENU);
    EXPECT_EQ(keyCodeForScancode(SDL_SCANCODE_RETURN), DIK_RETURN);
    EXPECT_EQ(keyCodeForScancode(SDL_SCANCODE_PRINTSCREEN), DIK_SYSRQ);
}

// Walks the whole scancode range and inverts the mapping, so that a code given to two keys by a
// typing mistake shows up even when neither key is in the table of the test above.
TEST(KeyCodeForScancode, OnlyKnownTwinKeysShareACode)
{
    std::map<int, std::set<int>> byCode;
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        const int code = keyCodeForScancode(s);
        // Codes are used as indexes into 256-byte key arrays, so a value outside 0..255 would
        // write past the end.
        ASSERT_GE(code, 0);
        ASSERT_LE(code, 255);
        // Keys without a code share the 0. Collecting them would look like one huge collision.
        if (code != 0) {
            byCode[code].insert(s);
        }
    }
    // Two names for one physical key, or two positions Windows reports alike.
    const std::map<int, std::set<int>> twins = {
        {0x2B, {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH}},
        {0xB7, {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_SYSREQ}},
        {0xA0, {SDL_SCANCODE_MUTE, SDL_SCANCODE_AUDIOMUTE}},
        {0xE8, {SDL_SCANCODE_AC_STOP, SDL_SCANCODE_STOP}},
    };
    for (const auto& [code, scancodes] : byCode) {
        // A code with two or more scancodes must be listed in twins with exactly that set. Anyone
        // adding a deliberate shared code has to extend the list too.
        if (scancodes.size() > 1) {
            const auto twin = twins.find(code);
            // This has to be an ASSERT: the next check dereferences the iterator, which must not
            // be end().
            ASSERT_NE(twin, twins.end()) << "code 0x" << std::hex << code << " has " << scancodes.size() << " keys";
            EXPECT_EQ(scancodes, twin->second) << "code 0x" << std::hex << code;
        }
    }
    EXPECT_GE(byCode.size(), 120u); // every key of a full keyboard and the media keys
}

// ---------------------------------------------------------------------------------------------
// The SDL devices, fed with pushed events through the real message pump

class SdlInputTest : public testing::Test {
protected:
    // Video comes first because the devices' reads fail without it. The flush comes last, to throw
    // away events that starting up has put in the queue, so a test sees just what it pushes.
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        pump = makeSdlMessagePump();
        devices = makeSdlInputDevices();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Releases things in the reverse order of their making: the devices and the pump go while SDL
    // video is still running, and the window goes before its subsystem. The SDL_QuitSubSystem call
    // balances the one SDL_InitSubSystem in SetUp, since SDL counts these.
    void TearDown() override
    {
        devices.reset();
        pump.reset();
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A window as the game has one; its creation events reach the devices like any other.
    void openWindow()
    {
        window = SDL_CreateWindow("input test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // From here on the event builders name the real window. They copy windowId at the moment
        // they are called, so a test must open the window before it builds its events.
        windowId = SDL_GetWindowID(window);
        SDL_ShowWindow(window);
        // Takes the creation and show events out of the queue now, so they are not mixed with the
        // events of the test.
        pumpAll();
    }

    // Takes the event by value because SDL_PushEvent wants a pointer to a modifiable event and
    // callers pass temporaries. SDL returns 1 for a queued event, 0 for a filtered one and a
    // negative number for an error, so the check demands exactly 1.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // Fills in the scancode but leaves the key symbol and the modifiers at 0. Tests built on this
    // therefore show that the position of the key is enough to identify it.
    SDL_Event key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = scancode;
        return e;
    }
    // Pushing an event does not update SDL's own modifier state, so a keystroke that should carry
    // Shift, Ctrl or Alt has to bring the modifiers in the event itself.
    SDL_Event keyWith(Uint32 type, SDL_Scancode scancode, Uint16 mod)
    {
        SDL_Event e = key(type, scancode);
        e.key.keysym.mod = mod;
        return e;
    }
    SDL_Event text(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId;
        // Copies at most one byte less than the buffer holds. The zeroed event then supplies the
        // terminator even when a long string is cut.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        return e;
    }
    // The button number is SDL's (left 1, middle 2, right 3), not the index the devices report.
    // The position matters just to tests that look at the press event, hence the defaults.
    SDL_Event button(Uint32 type, Uint8 which, int x = 0, int y = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowId;
        e.button.button = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Returns the complete result so that tests can compare the entries and their order at once.
    // Reading takes the events away: a second call with nothing new pushed gives an empty list.
    std::vector<InputEvent> readEvents()
    {
        std::vector<InputEvent> events = {keyDownEvent(99)};  // every old entry must go
        devices->readEvents(events);
        return events;
    }
    // Takes the absolute position and the relative movement separately and does not make them
    // agree. The warp tests depend on that freedom, for example to send a jump of 57, -33 that
    // ends on the warp target.
    SDL_Event motion(int x, int y, int xrel, int yrel)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = xrel;
        e.motion.yrel = yrel;
        return e;
    }
    // Positive y is away from the user. A flipped event means the driver has reversed the sign, so
    // the devices have to turn it back.
    SDL_Event wheel(int y, bool flipped = false)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = windowId;
        e.wheel.y = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    SDL_Event focus(bool gained)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        return e;
    }

    // What the application's loop does before each frame.
    void pumpAll()
    {
        Message m;
        while (pump->peek(m)) {
        }
    }

    // One frame: the events, the pump, the keyboard read.
    std::array<u8, 256> readKeys()
    {
        std::array<u8, 256> keys{};
        keys.fill(0x55); // every byte must be written
        // The read uses up the latch of a short press. Two calls in a row can therefore differ,
        // and tests make the second call on purpose to tell a held key from one that was just
        // tapped.
        EXPECT_TRUE(devices->readKeyboard(keys.data()));
        return keys;
    }
    RawMouse readMouse()
    {
        RawMouse mouse;
        // Odd starting values, so that a field the read leaves untouched shows up as 12345 instead
        // of passing for 0.
        mouse.dx = mouse.dy = mouse.dz = 12345;
        EXPECT_TRUE(devices->readMouse(mouse));
        return mouse;
    }
    // The codes whose byte is not zero, and every such byte must be exactly 0x80.
    static std::vector<int> downKeys(const std::array<u8, 256>& keys)
    {
        // Collects codes in ascending order, so expected lists are sorted by code and not by the
        // order of the presses.
        std::vector<int> down;
        for (int k = 0; k < 256; ++k) {
            if (keys[static_cast<std::size_t>(k)] != 0) {
                EXPECT_EQ(keys[static_cast<std::size_t>(k)], 0x80) << "key " << k;
                down.push_back(k);
            }
        }
        return down;
    }
    static std::vector<int> downButtons(const RawMouse& mouse)
    {
        std::vector<int> down;
        // Index 0 is the left button, 1 the right and 2 the middle, which differs from SDL's
        // order.
        for (int b = 0; b < 4; ++b) {
            if (mouse.buttons[b] != 0) {
                EXPECT_EQ(mouse.buttons[b], 0x80) << "button " << b;
                down.push_back(b);
            }
        }
        return down;
    }

    // Both owners are reset by hand in TearDown. Left to the fixture's destructor, they would be
    // released after SDL video had already been shut down.
    std::unique_ptr<MessagePump> pump;
    std::unique_ptr<InputDevices> devices;
    SDL_Window* window = nullptr;
    Uint32 windowId = 1; // events name a window even when the test has none
};

using Keys = std::vector<int>;

TEST_F(SdlInputTest, TurnsSdlTextInputOn)
{
    // Text input may already be on, from SDL or from the devices made in SetUp. Once it is
    // switched off, the new devices are what must have turned it on again.
    SDL_StopTextInput();
    auto again = makeSdlInputDevices();
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(again->typesCharacters());
}

TEST_F(SdlInputTest, HeldKeyReadsDownUntilReleased)
{
    push(key(SDL_KEYDOWN, SDL_SCANCODE_A));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER));
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), (Keys{0x1E, 0x9C}));
    // The second read has no events before it. A held key must still be down, so its state may not
    // be used up by reading.
    EXPECT_EQ(downKeys(readKeys()), (Keys{0x1E, 0x9C}));

    push(key(SDL_KEYUP, SDL_SCANCODE_A));
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), (Keys{0x9C}));
    push(key(SDL_KEYUP, SDL_SCANCODE_KP_ENTER));
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), Keys{});
}

// By the time of the read these keys are up again, so a plain look at the current state would miss
// the tap. The press is remembered until one read has reported it. Two taps of Left within the
// frame still give a single report, and the second read finds nothing.
TEST_F(SdlInputTest, PressAndReleaseWithinOneFrameReadsDownOnceThenUp)
{
    push(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    push(key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT)); // and twice within a frame
    push(key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    push(key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), (Keys{0x39, 0xCB}));
    EXPECT_EQ(downKeys(readKeys()), Keys{});
}

// No event is pushed and the pump is not run here: the lock bits follow SDL's modifier state as it
// is at the moment of the read. The low bit means switched on, whereas 0x80 means held down.
TEST_F(SdlInputTest, LockKeysSwitchedOnSetTheLowBitOfTheirBytes)
{
    struct Case {
        SDL_Keymod mod;
        u8 caps, num, scroll;
    };
    const Case cases[] = {
        {KMOD_NONE, 0, 0, 0},
        {static_cast<SDL_Keymod>(KMOD_CAPS | KMOD_LSHIFT), 1, 0, 0},
        {static_cast<SDL_Keymod>(KMOD_NUM | KMOD_SCROLL), 0, 1, 1},
    };
    for (const Case& c : cases) {
        SDL_SetModState(c.mod);
        u8 keys[256];
        ASSERT_TRUE(devices->readKeyboard(keys));
        EXPECT_EQ(keys[DIK_CAPITAL], c.caps);
        EXPECT_EQ(keys[DIK_NUMLOCK], c.num);
        EXPECT_EQ(keys[DIK_SCROLL], c.scroll);
        EXPECT_EQ(keys[DIK_LSHIFT], 0) << "modifier state is no key press";
    }
    // The modifier state is SDL's, not the fixture's. A lock left on would put a 1 in a byte that
    // downKeys accepts just as 0 or 0x80.
    SDL_SetModState(KMOD_NONE);
}

// The event list keeps what the key snapshot loses, namely order and repetition. L and BackSpace
// are each pressed twice and appear twice in the list, but once in the snapshot. Releases add no
// entry.
TEST_F(SdlInputTest, KeystrokesCharactersAndPressesOfAFrameComeOneByOneInTheirOrder)
{
    // "Ll" typed faster than a frame, the L key twice (the first time with shift), then a
    // click, BackSpace twice, and characters of another layout and of an input method.
    push(keyWith(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT));
    push(keyWith(SDL_KEYDOWN, SDL_SCANCODE_L, KMOD_LSHIFT));
    push(text("L"));
    push(key(SDL_KEYUP, SDL_SCANCODE_L));
    push(key(SDL_KEYUP, SDL_SCANCODE_LSHIFT));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_L));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_L, 1));  // the system's repeat: no keystroke
    push(text("l"));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 30));
    // Right Ctrl with left Alt: the flags in the event do not tell the sides apart, so the
    // expected entry has simply InputCtrl and InputAlt.
    push(keyWith(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, KMOD_RCTRL | KMOD_LALT));
    push(key(SDL_KEYUP, SDL_SCANCODE_BACKSPACE));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
    push(text("\xD0\x96\xC3\xAB"));          // "Жë" in one event
    push(text("\xF0\x9F\x99\x82\xFF"));      // U+1F642, then a byte that is no UTF-8
    pumpAll();
    // L and BackSpace are still held after their second press, while Shift has been released and
    // is there through its latch.
    EXPECT_EQ(downKeys(readKeys()), (Keys{0x0E, 0x26, 0x2A}));  // each latched once
    // The keyboard and the mouse are read before the event list to show that neither read takes
    // entries from it.
    readMouse();
    // The right button is 3 in SDL and comes out as index 1, with the position from its event. The
    // four bytes D0 96 C3 AB give two characters, and the stray FF gives U+FFFD instead of being
    // skipped or ending the text.
    EXPECT_EQ(readEvents(), (std::vector<InputEvent>{keyDownEvent(DIK_LSHIFT, InputShift),
                                keyDownEvent(DIK_L, InputShift), characterEvent(U'L'), keyDownEvent(DIK_L),
                                characterEvent(U'l'), buttonDownEvent(1, 40, 30),
                                keyDownEvent(DIK_BACK, InputCtrl | InputAlt), keyDownEvent(DIK_BACK),
                                characterEvent(U'Ж'), characterEvent(U'ë'), characterEvent(U'\U0001F642'),
                                characterEvent(U'\uFFFD')}));
    EXPECT_EQ(readEvents(), std::vector<InputEvent>{}) << "held keys are no new presses";
}

// The "b" arrives in the background and is ignored. The "a" came while the window was in front,
// but it had not been read when the focus went, so it is dropped as well.
TEST_F(SdlInputTest, CharactersReachOnlyTheWindowInTheFront)
{
    push(text("a"));
    push(focus(false));
    push(text("b"));
    push(focus(true));
    push(text("c"));
    pumpAll();
    EXPECT_EQ(readEvents(), (std::vector<InputEvent>{characterEvent(U'c')}));
}

TEST_F(SdlInputTest, KeyRepeatCreatesNoPress)
{
    // A repeat alone (its first press was before these devices existed) presses nothing.
    push(key(SDL_KEYDOWN, SDL_SCANCODE_B, 1));
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), Keys{});

    // Repeats after a release within the frame do not bring the key back.
    push(key(SDL_KEYDOWN, SDL_SCANCODE_C));
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), (Keys{0x2E}));
    // C was reported down by the previous read, and this frame brings a release between two
    // repeats. Neither repeat may latch a press or set the key down, so the result is empty,
    // unlike a real press and release within one frame.
    push(key(SDL_KEYDOWN, SDL_SCANCODE_C, 1));
    push(key(SDL_KEYUP, SDL_SCANCODE_C));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_C, 1));
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), Keys{});
}

// Code 0 stands for no key. If it were used as an index, byte 0 would read as down, and downKeys
// looks at that byte too.
TEST_F(SdlInputTest, KeysWithoutACodeAreIgnored)
{
    push(key(SDL_KEYDOWN, SDL_SCANCODE_F20));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN));
    // Values no keyboard sends, written as raw numbers.
    for (const int bogus : {SDL_NUM_SCANCODES + 7, -3}) {
        SDL_Event e = key(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN);
        // Copies the raw bytes because converting -3 to the enum type would be undefined
        // behaviour. The copy relies on the enum having the size of an int.
        std::memcpy(&e.key.keysym.scancode, &bogus, sizeof bogus);
        push(e);
    }
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), Keys{});
}

// Both keys map to 0x2B. With a single flag per code, the release of Backslash would clear the key
// that is still held. The second read shows that the code is really held and not just a leftover
// latch.
TEST_F(SdlInputTest, KeysSharingACodeStayDownWhileEitherIs)
{
    push(key(SDL_KEYDOWN, SDL_SCANCODE_NONUSHASH));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_BACKSLASH));
    push(key(SDL_KEYUP, SDL_SCANCODE_BACKSLASH));
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), (Keys{0x2B}));
    EXPECT_EQ(downKeys(readKeys()), (Keys{0x2B}));
    push(key(SDL_KEYUP, SDL_SCANCODE_NONUSHASH));
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), Keys{});
}

TEST_F(SdlInputTest, ButtonsAreLatchedLikeKeys)
{
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT)); // a click inside one frame
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT)); // held
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1));    // no DirectInput slot here
    pumpAll();
    // Left was clicked and released, right is held: both show in the first read, and just right in
    // the second. The X1 press leaves no trace.
    EXPECT_EQ(downButtons(readMouse()), (std::vector<int>{0, 1}));
    EXPECT_EQ(downButtons(readMouse()), (std::vector<int>{1}));

    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE));
    pumpAll();
    EXPECT_EQ(downButtons(readMouse()), (std::vector<int>{2}));
    push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE));
    pumpAll();
    EXPECT_EQ(downButtons(readMouse()), std::vector<int>{});
}

TEST_F(SdlInputTest, WheelIs120PerNotchSinceTheLastRead)
{
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        i32 dz;
    };
    // The steps of a row are added, then multiplied by 120: one up and three down give -2 steps,
    // so -240. A flipped event counts with the opposite sign, so -2 becomes 240.
    const Case cases[] = {
        {"away from the user", {wheel(1)}, 120},
        {"several notches", {wheel(2), wheel(1)}, 360},
        {"towards the user", {wheel(-1)}, -120},
        {"both ways", {wheel(1), wheel(-3)}, -240},
        {"flipped", {wheel(1, true)}, -120},
        {"flipped towards", {wheel(-2, true)}, 240},
        {"none", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SDL_Event& e : c.events) {
            push(e);
        }
        pumpAll();
        const RawMouse mouse = readMouse();
        EXPECT_EQ(mouse.dz, c.dz);
        EXPECT_EQ(mouse.dx, 0);
        EXPECT_EQ(mouse.dy, 0);
        // The read must reset the sum. The rows share the same devices, so a remainder would also
        // spoil the next row.
        EXPECT_EQ(readMouse().dz, 0);
    }
}

// The result is the sum of the relative fields: 3 - 1 + 10 = 12 across and 4 + 2 - 20 = -14 down.
// The difference between the first and last positions would give 9 and -18 instead.
TEST_F(SdlInputTest, MotionIsSummedSinceTheLastRead)
{
    push(motion(13, 24, 3, 4));
    push(motion(12, 26, -1, 2));
    push(motion(22, 6, 10, -20));
    pumpAll();
    const RawMouse first = readMouse();
    EXPECT_EQ(first.dx, 12);
    EXPECT_EQ(first.dy, -14);
    EXPECT_EQ(first.dz, 0);
    const RawMouse second = readMouse();
    EXPECT_EQ(second.dx, 0);
    EXPECT_EQ(second.dy, 0);
}

TEST_F(SdlInputTest, ExclusiveMouseStillReportsMotion)
{
    openWindow();
    devices->setExclusiveMouse(true);
    // Both events carry the same position, so the expected -5 and 10 can come from nothing but the
    // relative fields: -7 + 2 and 9 + 1.
    push(motion(0, 0, -7, 9));
    push(motion(0, 0, 2, 1));
    pumpAll();
    const RawMouse mouse = readMouse();
    EXPECT_EQ(mouse.dx, -5);
    EXPECT_EQ(mouse.dy, 10);
    devices->setExclusiveMouse(false);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

// Exclusive hides the system cursor and keeps the pointer in the window, without SDL's relative
// mode (which takes no absolute motion); leaving it shows the cursor as it was before.
TEST_F(SdlInputTest, ExclusiveMouseHidesTheCursorWithoutRelativeMode)
{
    openWindow();
    // Sets a known starting state, since leaving exclusive mode restores whatever was there
    // before.
    SDL_ShowCursor(SDL_ENABLE);
    devices->setExclusiveMouse(true);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Entering a second time must not record the already hidden cursor as the state to restore,
    // and a single leave must undo both calls.
    devices->setExclusiveMouse(true);
    devices->setExclusiveMouse(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// Leaves the driver's own motion for the warp, if it sends one, in the queue. Just the 10 of the
// user's move from x 200 to 210 may be counted.
TEST_F(SdlInputTest, WarpIsNotMotion)
{
    openWindow();
    devices->warpCursor(200, 150);
    // Whatever the driver reports for the warp itself is dropped; the user's move counts.
    push(motion(210, 150, 10, 0));
    pumpAll();
    RawMouse mouse = readMouse();
    EXPECT_EQ(mouse.dx, 10);
    EXPECT_EQ(mouse.dy, 0);
}

TEST_F(SdlInputTest, WarpMotionWithRelativeValuesIsDroppedOnce)
{
    openWindow();
    devices->warpCursor(200, 150);
    // Drivers differ in what they send for a warp: stand in for one that reports the jump.
    SDL_FlushEvent(SDL_MOUSEMOTION);
    push(motion(205, 152, 5, 2)); // a real move that was already queued before the warp landed
    // Its position equals the warp target, so this is taken as the jump itself and its 57 and -33
    // are left out. The moves before and after it count: 5 + 10 = 15 and 2 - 10 = -8.
    push(motion(200, 150, 57, -33));
    push(motion(210, 140, 10, -10));
    pumpAll();
    RawMouse mouse = readMouse();
    EXPECT_EQ(mouse.dx, 15);
    EXPECT_EQ(mouse.dy, -8);

    // Once landed, the target is an ordinary place again.
    push(motion(200, 150, -10, 10));
    pumpAll();
    mouse = readMouse();
    EXPECT_EQ(mouse.dx, -10);
    EXPECT_EQ(mouse.dy, 10);
}

// A pending warp waits for a motion event at its target. If none comes, the wait has to end, or a
// much later move of the user to that spot would be swallowed. The two reads stand for two frames
// passing, after which 7, 7 must be counted in full.
TEST_F(SdlInputTest, WarpThatNeverLandsIsForgottenAfterTwoReads)
{
    openWindow();
    devices->warpCursor(300, 200);
    SDL_FlushEvent(SDL_MOUSEMOTION); // the cursor was there already: no event
    pumpAll();
    readMouse();
    readMouse();
    push(motion(300, 200, 7, 7));
    pumpAll();
    const RawMouse mouse = readMouse();
    EXPECT_EQ(mouse.dx, 7);
    EXPECT_EQ(mouse.dy, 7);
}

// Pending targets are matched one after the other. The event at 10, 10 uses up the first and the
// one at 20, 20 the second. The return to 10, 10 then finds nothing pending, so its -10, -10 is
// the whole result.
TEST_F(SdlInputTest, SeveralWarpsLandInOrder)
{
    openWindow();
    devices->warpCursor(10, 10);
    devices->warpCursor(20, 20);
    SDL_FlushEvent(SDL_MOUSEMOTION);
    push(motion(10, 10, 1, 1));
    push(motion(20, 20, 10, 10));
    push(motion(10, 10, -10, -10)); // the user going back to the first target counts
    pumpAll();
    const RawMouse mouse = readMouse();
    EXPECT_EQ(mouse.dx, -10);
    EXPECT_EQ(mouse.dy, -10);
}

// Losing focus clears held keys, latched presses, and motion and wheel sums that had not been read
// yet. What arrives before the focus returns is not added either, so dx is 0 and neither 5 nor 9.
TEST_F(SdlInputTest, LosingFocusReleasesEverythingAndStopsMotion)
{
    push(key(SDL_KEYDOWN, SDL_SCANCODE_W));  // held
    push(key(SDL_KEYDOWN, SDL_SCANCODE_E));  // pressed and released in this frame
    push(key(SDL_KEYUP, SDL_SCANCODE_E));
    push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    push(motion(5, 5, 5, 5));
    push(wheel(1));
    push(focus(false));
    // In the background the window may still see the mouse go by.
    push(motion(9, 9, 4, 4));
    push(wheel(-1));
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), Keys{});
    RawMouse mouse = readMouse();
    EXPECT_EQ(downButtons(mouse), std::vector<int>{});
    EXPECT_EQ(mouse.dx, 0);
    EXPECT_EQ(mouse.dy, 0);
    EXPECT_EQ(mouse.dz, 0);
    EXPECT_EQ(readEvents(), std::vector<InputEvent>{}) << "the presses went with the focus";

    // After the focus returns, counting starts from zero: dx is 3 and the wheel 120, with nothing
    // left over from before the loss or from the time in the background.
    push(focus(true));
    push(key(SDL_KEYDOWN, SDL_SCANCODE_W)); // SDL reports keys still held when focus returns
    push(motion(12, 10, 3, 1));
    push(wheel(1));
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), (Keys{0x11}));
    mouse = readMouse();
    EXPECT_EQ(mouse.dx, 3);
    EXPECT_EQ(mouse.dy, 1);
    EXPECT_EQ(mouse.dz, 120);
}

TEST_F(SdlInputTest, CursorIsUnknownWithoutAWindow)
{
    int x = -1, y = -1;
    EXPECT_FALSE(devices->cursorInWindow(x, y));
    devices->warpCursor(5, 5); // nowhere to warp: no effect, no failure
    push(motion(5, 5, 3, 3));
    pumpAll();
    // The failed warp must not leave a pending target behind. If it did, the motion to 5, 5 would
    // be taken for the warp landing and dropped, and dx would be 0.
    EXPECT_EQ(readMouse().dx, 3);
}

// Two sets of devices exist for a moment. Destroying one must remove its own registration and
// leave the other's alone, so the fixture's devices still have to see the A key.
TEST_F(SdlInputTest, DestroyedDevicesNoLongerWatchEvents)
{
    auto other = makeSdlInputDevices();
    other.reset();
    push(key(SDL_KEYDOWN, SDL_SCANCODE_A)); // would reach freed memory if still registered
    pumpAll();
    EXPECT_EQ(downKeys(readKeys()), (Keys{0x1E}));
}

// Does not use the fixture, because the fixture would start video. A key press is pushed first, so
// the zeros below mean that the read failed and not merely that nothing had happened.
TEST(SdlInputWithoutVideo, ReadsFailAsAllZero)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        GTEST_SKIP() << "video was started by an earlier test in this process";
    }
    auto pump = makeSdlMessagePump();
    auto devices = makeSdlInputDevices();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Message m;
    while (pump->peek(m)) {
    }

    u8 keys[256];
    // Filled with 0xFF so that the 256 zeros counted below must have been written by the failing
    // read. Callers may then use the buffer without looking at the result.
    std::fill(std::begin(keys), std::end(keys), u8{0xFF});
    EXPECT_FALSE(devices->readKeyboard(keys));
    EXPECT_EQ(std::count(std::begin(keys), std::end(keys), u8{0}), 256);
    RawMouse mouse;
    mouse.dx = 9;
    mouse.buttons[0] = 0x80;
    EXPECT_FALSE(devices->readMouse(mouse));
    EXPECT_EQ(mouse.dx, 0);
    EXPECT_EQ(mouse.buttons[0], 0);
    int x = 0, y = 0;
    EXPECT_FALSE(devices->cursorInWindow(x, y));
}

// ---------------------------------------------------------------------------------------------
// The fake

TEST(FakeInputDevices, HandsOutWhatTheTestSet)
{
    FakeInputDevices fake;
    EXPECT_FALSE(fake.typesCharacters());
    fake.typesText = true;
    EXPECT_TRUE(fake.typesCharacters());
    fake.events = {keyDownEvent(DIK_A), characterEvent(U'a')};
    std::vector<InputEvent> events;
    fake.readEvents(events);
    EXPECT_EQ(events, (std::vector<InputEvent>{keyDownEvent(DIK_A), characterEvent(U'a')}));
    fake.readEvents(events);
    // The vector still held the two entries of the first call. That it is now empty shows that the
    // fake replaces the contents, as the SDL devices do, and does not append.
    EXPECT_EQ(events, std::vector<InputEvent>{}) << "handed on once";

    fake.keys[DIK_ESCAPE] = 0x80;
    fake.mouse.dx = 4;
    fake.mouse.dy = -2;
    fake.mouse.dz = 240;
    fake.mouse.buttons[1] = 0x80;

    u8 keys[256] = {};
    ASSERT_TRUE(fake.readKeyboard(keys));
    EXPECT_EQ(keys[DIK_ESCAPE], 0x80);
    // One byte of 256 is set, so 255 zeros means that nothing but Escape was copied as down.
    EXPECT_EQ(std::count(std::begin(keys), std::end(keys), u8{0}), 255);

    RawMouse mouse;
    ASSERT_TRUE(fake.readMouse(mouse));
    EXPECT_EQ(mouse.dx, 4);
    EXPECT_EQ(mouse.dy, -2);
    EXPECT_EQ(mouse.dz, 240);
    EXPECT_EQ(mouse.buttons[1], 0x80);
    // Motion is since the last read; buttons stay as set.
    ASSERT_TRUE(fake.readMouse(mouse));
    EXPECT_EQ(mouse.dx, 0);
    EXPECT_EQ(mouse.dy, 0);
    EXPECT_EQ(mouse.dz, 0);
    EXPECT_EQ(mouse.buttons[1], 0x80);
}

TEST(FakeInputDevices, CursorWarpAndUnreadableDevices)
{
    FakeInputDevices fake;
    fake.warpCursor(30, 40);
    // The second warp replaces the first, and its position lies partly outside a 640 by 480
    // window. The fake keeps -3, 800 as given and does not clamp it, so a test can see exactly
    // what was asked for.
    fake.warpCursor(-3, 800);
    EXPECT_EQ(fake.warps, 2);
    int x = 0, y = 0;
    ASSERT_TRUE(fake.cursorInWindow(x, y));
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 800);
    fake.setExclusiveMouse(true);
    EXPECT_TRUE(fake.exclusive);

    // One switch makes all three reads fail, including the cursor query that succeeded a moment
    // ago, so code under test can be taken through its failure path.
    fake.readable = false;
    u8 keys[256] = {};
    RawMouse mouse;
    EXPECT_FALSE(fake.readKeyboard(keys));
    EXPECT_FALSE(fake.readMouse(mouse));
    EXPECT_FALSE(fake.cursorInWindow(x, y));
}

} // namespace
} // namespace platform
