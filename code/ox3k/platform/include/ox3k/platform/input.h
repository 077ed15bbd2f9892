// The keyboard and the mouse in place of DirectInput 8: per frame, the raw state of every key
// by its DirectInput code (bit 7 set when down), the mouse buttons, the relative motion and
// wheel, and the cursor in window pixels.
//
// Keys are identified by position (SDL scancodes mapped to DirectInput codes through a fixed
// table), never by the layout's characters. A key or button pressed and released between two
// reads reads as down once and up at the next read, so no click is lost. Operating-system key
// repeat creates no presses. Main thread only.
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

class InputDevices {
public:
    virtual ~InputDevices() = default;
    // This frame's keyboard: 256 bytes by DirectInput code, bit 7 set while the key is down;
    // bit 0 of the caps, num and scroll lock keys' bytes is set while that lock is switched on
    // (as in a Windows keyboard state). False when it cannot be read.
    virtual bool readKeyboard(u8 keys[256]) = 0;
    // The codes of the keys pressed in the frame the last readKeyboard read, in the order the
    // presses came (each key once, at its first press).
    virtual const std::vector<u8>& keysPressedInOrder() const = 0;
    // This frame's mouse. False when it cannot be read.
    virtual bool readMouse(RawMouse& mouse) = 0;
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
// Reads fail (all zero) only while SDL's video is not running. Turns SDL's text input off.
std::unique_ptr<InputDevices> makeSdlInputDevices();

// The DirectInput code for an SDL scancode, 0 for keys without one. Exposed for tests.
int keyCodeForScancode(int sdlScancode);

// A device pair for tests: the test sets what the next reads return.
class FakeInputDevices final : public InputDevices {
public:
    bool readKeyboard(u8 out[256]) override;
    const std::vector<u8>& keysPressedInOrder() const override { return m_pressedInOrder; }
    bool readMouse(RawMouse& out) override;
    bool cursorInWindow(int& x, int& y) const override;
    void warpCursor(int x, int y) override;
    void setExclusiveMouse(bool on) override { exclusive = on; }

    u8 keys[256] = {};
    // The order the keys of the next read were pressed in; a read hands it on and clears it.
    std::vector<u8> pressOrder;
    RawMouse mouse;  // dx, dy, dz are cleared by each read, like motion since the last read
    int cursorX = 0, cursorY = 0;
    bool readable = true;
    bool exclusive = false;
    int warps = 0;

private:
    std::vector<u8> m_pressedInOrder;
};

} // namespace platform
