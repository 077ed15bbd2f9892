// The keyboard's state beyond its keys: the name of the active keyboard layout, in the Windows
// form of eight hexadecimal digits ("00000409" for US English, "00000419" for Russian). (The
// lock keys' switch states come with each frame's keys, from the input devices.)
//
// It comes through one replaceable KeyboardState so that tests can set it. The system one reads
// the layout from the X server's keyboard extension (XKB): the layout of the active group.
// OX3K_KEYBOARD_LAYOUT=<eight hex digits> overrides the layout; "00000409" when it cannot be
// told (no X display, a layout without a known Windows name).
//
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The lock keys switched on.
struct LockKeys {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

// The layout name when nothing better is known: US English.
inline constexpr const char* kDefaultLayoutName = "00000409";

class KeyboardState {
public:
    virtual ~KeyboardState() = default;
    // Eight upper-case hexadecimal digits.
    virtual std::string layoutName() = 0;
};

// The X server's layout; the display is opened on first use and kept.
class SystemKeyboardState final : public KeyboardState {
public:
    std::string layoutName() override;
};

// A keyboard for tests: reports what the test set.
class FakeKeyboardState final : public KeyboardState {
public:
    std::string layoutName() override { return layout; }

    std::string layout = kDefaultLayoutName;
};

// The current keyboard: the system's unless a test installed another.
KeyboardState& keyboardState();
// Installs a keyboard (not owned); nullptr restores the system's. Main thread.
void setKeyboardState(KeyboardState* replacement);

class ScopedKeyboardState {
public:
    explicit ScopedKeyboardState(KeyboardState& replacement) { setKeyboardState(&replacement); }
    ~ScopedKeyboardState() { setKeyboardState(nullptr); }
    ScopedKeyboardState(const ScopedKeyboardState&) = delete;
    ScopedKeyboardState& operator=(const ScopedKeyboardState&) = delete;
};

// The pieces of the system layout lookup, exposed for tests.

// The Windows layout name of an XKB layout ("us" -> "00000409", "ru" -> "00000419"); a variant
// in parentheses is ignored. nullopt for a layout we have no name for.
std::optional<std::string> windowsLayoutName(std::string_view xkbLayout);
// The layout of a group (0-based) in an XKB symbols name such as "pc+us+ru:2+inet(evdev)": the
// first layout has no ":n" suffix and is group 0, later ones carry their 1-based group number.
// Components that are not layouts (pc, inet, group, ...) are skipped. nullopt when the group has
// no known layout.
std::optional<std::string> layoutNameFromXkbSymbols(std::string_view symbols, unsigned group);
// The layout name of the keyboard of an X display (null: $DISPLAY); nullopt when the display
// cannot be opened or its layout is not known. Opens and closes its own connection.
std::optional<std::string> layoutNameFromDisplay(const char* displayName);
// The value of OX3K_KEYBOARD_LAYOUT when it is eight hexadecimal digits (upper-cased).
std::optional<std::string> layoutNameOverride();

} // namespace platform
