// The GUI's view of the keyboard: the printable character of a key and the modifier bits.
//
// Keys are DirectInput codes (platform/key_codes.h). Characters come from a fixed US-layout
// table over those codes, whatever layout the desktop uses, so a key always types the same
// ASCII character; the edit box maps them to Cyrillic itself when asked to. The modifier bits
// are GUI::KeyModifiers (gui_event_set.h).
#pragma once

#include "ox3k/gui/gui_event_set.h"
#include "ox3k/platform/keyboard.h"
#include "ox3k/platform/types.h"

class aInputServer;

namespace GUI {

// The printable ASCII character (32 to 126) that the key types on a US keyboard with the shift
// bit of the modifiers, or 0 for a key that types none (the keypad, function and navigation
// keys, shift with space, codes outside 0-255). With the caps-lock bit a letter's case is
// swapped (so caps lock and shift give a small letter); ctrl and alt do not matter.
char KeyToChar(int key, u32 modifiers);

// A key or button state of the input server that means "down": pressed this frame or held.
inline bool IsKeyDown(int state)
{
    return state == 2 || state == 3;
}

// The modifier bits of a frame: shift for either shift key down, ctrl for either control key,
// alt for either alt key (all from the input server's key states, 256 of them), and the bits of
// the lock keys that are on.
u32 ModifiersFromKeys(const int keyStates[256], const platform::LockKeys& locks);
// ModifiersFromKeys of the input server's key states and lock keys of this frame.
u32 ReadModifiers(const aInputServer& input);

} // namespace GUI
