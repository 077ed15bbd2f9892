// The keyboard and the mouse in place of DirectInput 8: per frame, the raw state of every key
// by its DirectInput code (bit 7 set when down), the mouse buttons, the relative motion and
// wheel, and the cursor in window pixels.
//
// Keys are identified by position (SDL scancodes mapped to DirectInput codes through a fixed
// table), never by the layout's characters. A key or button pressed and released between two
// reads reads as down once and up at the next read, so no click is lost. Operating-system key
// repeat creates no presses. Beside those states, each read hands out the frame's keystrokes,
// typed characters and button presses one by one in the order they came, so that two presses of
// a key inside one frame both count and each keeps the shift it was typed with. Characters are
// the ones the user's keyboard layout (or input method) produced, as the system gives them to
// text fields. Main thread only.
#pragma once

#include "ox3k/platform/key_codes.h"
#include "ox3k/platform/types.h"

#include <memory>
#include <vector>

namespace platform {

class RenderDevice;

struct RawMouse {
    i32 dx = 0, dy = 0;  // motion since the last read, in window pixels
    i32 dz = 0;          // wheel since the last read, 120 per notch, positive away from the user
    u8 buttons[4] = {};  // left, right, middle, (unused); bit 7 set when down
};

// Bits of InputEvent::modifiers: the modifier keys held when a key went down.
enum InputModifiers : u8 { InputShift = 1, InputCtrl = 2, InputAlt = 4 };

// One happening of a frame, in the order they came.
struct InputEvent {
    enum Kind : u8 {
        KeyDown = 1,    // key: a DirectInput code going down (not the system's key repeat)
        Character = 2,  // character: one Unicode character typed (a scalar value, never 0)
        ButtonDown = 3, // key: the mouse button 0 left, 1 right, 2 middle; x, y: where it went down
    };
    Kind kind = KeyDown;
    u8 key = 0;
    u8 modifiers = 0;      // KeyDown: InputModifiers bits
    char32_t character = 0;
    i32 x = 0, y = 0;      // ButtonDown: in window pixels (the input server's in back-buffer pixels)

    bool operator==(const InputEvent&) const = default;
};

// The events of a frame.
inline InputEvent keyDownEvent(u8 key, u8 modifiers = 0) { return {InputEvent::KeyDown, key, modifiers, 0, 0, 0}; }
inline InputEvent characterEvent(char32_t character) { return {InputEvent::Character, 0, 0, character, 0, 0}; }
inline InputEvent buttonDownEvent(u8 button, i32 x, i32 y) { return {InputEvent::ButtonDown, button, 0, 0, x, y}; }

class InputDevices {
public:
    virtual ~InputDevices() = default;
    // This frame's keyboard: 256 bytes by DirectInput code, bit 7 set while the key is down;
    // bit 0 of the caps, num and scroll lock keys' bytes is set while that lock is switched on
    // (as in a Windows keyboard state). False when it cannot be read.
    virtual bool readKeyboard(u8 keys[256]) = 0;
    // This frame's mouse. False when it cannot be read.
    virtual bool readMouse(RawMouse& mouse) = 0;
    // Replaces out's content with the key presses, characters and button presses that came
    // since the last call, in the order they came: every press counts, also a key's second
    // press inside one frame. Read once per frame, with the keyboard and the mouse.
    virtual void readEvents(std::vector<InputEvent>& out) = 0;
    // True when typed characters come as Character events; false when the devices give none,
    // and the characters must be told from the keys.
    virtual bool typesCharacters() const = 0;
    // The cursor in window pixels; false when unknown.
    virtual bool cursorInWindow(int& x, int& y) const = 0;
    // Moves the system cursor to the window pixel; the move is not reported as motion.
    virtual void warpCursor(int x, int y) = 0;
    // Exclusive: the mouse is captured, the cursor hidden, motion still reported.
    virtual void setExclusiveMouse(bool exclusive) = 0;
};

// The devices over SDL's events (seen through the message pump) and mouse functions. The
// window is the device's; motion and the cursor are in its pixels. Events count once the pump
// has taken them, so pump before reading. Like DirectInput's foreground devices, they lose their
// state when the window loses the focus: every key and button then reads up (also one pressed
// earlier in the frame), and motion and wheel are not collected until the focus comes back.
// Reads fail (all zero) only while SDL's video is not running. Turns SDL's text input on:
// characters come from its text events (the layout's letters, accented and Cyrillic ones, and
// an input method's results), never from the keys.
std::unique_ptr<InputDevices> makeSdlInputDevices();

// The DirectInput code for an SDL scancode, 0 for keys without one. Exposed for tests.
int keyCodeForScancode(int sdlScancode);

// A device pair for tests: the test sets what the next reads return.
class FakeInputDevices final : public InputDevices {
public:
    bool readKeyboard(u8 out[256]) override;
    bool readMouse(RawMouse& out) override;
    void readEvents(std::vector<InputEvent>& out) override;
    bool typesCharacters() const override { return typesText; }
    bool cursorInWindow(int& x, int& y) const override;
    void warpCursor(int x, int y) override;
    void setExclusiveMouse(bool on) override { exclusive = on; }

    u8 keys[256] = {};
    // The events of the next readEvents (window pixels), handed on and cleared by it.
    std::vector<InputEvent> events;
    // Whether characters come as events (as from a real keyboard); off, the input server tells
    // them from the keys (as a keyboard without text events would have it).
    bool typesText = false;
    RawMouse mouse;  // dx, dy, dz are cleared by each read, like motion since the last read
    int cursorX = 0, cursorY = 0;
    bool readable = true;
    bool exclusive = false;
    int warps = 0;
};

} // namespace platform
