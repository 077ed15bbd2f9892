#include "ox3k/platform/input.h"

#include "ox3k/platform/clipboard.h"
#include "ox3k/platform/sdl_event_observer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------------------------
// Scancodes

namespace {

// By position: the DirectInput code a Windows keyboard reports for the key that SDL names with
// this scancode. Keys DirectInput has no code for are left out (they read as 0).
constexpr std::pair<SDL_Scancode, KeyCode> kScancodeKeys[] = {
    {SDL_SCANCODE_A, DIK_A}, {SDL_SCANCODE_B, DIK_B}, {SDL_SCANCODE_C, DIK_C}, {SDL_SCANCODE_D, DIK_D},
    {SDL_SCANCODE_E, DIK_E}, {SDL_SCANCODE_F, DIK_F}, {SDL_SCANCODE_G, DIK_G}, {SDL_SCANCODE_H, DIK_H},
    {SDL_SCANCODE_I, DIK_I}, {SDL_SCANCODE_J, DIK_J}, {SDL_SCANCODE_K, DIK_K}, {SDL_SCANCODE_L, DIK_L},
    {SDL_SCANCODE_M, DIK_M}, {SDL_SCANCODE_N, DIK_N}, {SDL_SCANCODE_O, DIK_O}, {SDL_SCANCODE_P, DIK_P},
    {SDL_SCANCODE_Q, DIK_Q}, {SDL_SCANCODE_R, DIK_R}, {SDL_SCANCODE_S, DIK_S}, {SDL_SCANCODE_T, DIK_T},
    {SDL_SCANCODE_U, DIK_U}, {SDL_SCANCODE_V, DIK_V}, {SDL_SCANCODE_W, DIK_W}, {SDL_SCANCODE_X, DIK_X},
    {SDL_SCANCODE_Y, DIK_Y}, {SDL_SCANCODE_Z, DIK_Z},

    {SDL_SCANCODE_1, DIK_1}, {SDL_SCANCODE_2, DIK_2}, {SDL_SCANCODE_3, DIK_3}, {SDL_SCANCODE_4, DIK_4},
    {SDL_SCANCODE_5, DIK_5}, {SDL_SCANCODE_6, DIK_6}, {SDL_SCANCODE_7, DIK_7}, {SDL_SCANCODE_8, DIK_8},
    {SDL_SCANCODE_9, DIK_9}, {SDL_SCANCODE_0, DIK_0},

    {SDL_SCANCODE_RETURN, DIK_RETURN}, {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_BACKSPACE, DIK_BACK},
    {SDL_SCANCODE_TAB, DIK_TAB}, {SDL_SCANCODE_SPACE, DIK_SPACE},

    {SDL_SCANCODE_MINUS, DIK_MINUS}, {SDL_SCANCODE_EQUALS, DIK_EQUALS},
    {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET}, {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
    // The ISO key left of Enter sends the backslash key's scan code on Windows.
    {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH},
    {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON}, {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, DIK_GRAVE}, {SDL_SCANCODE_COMMA, DIK_COMMA}, {SDL_SCANCODE_PERIOD, DIK_PERIOD},
    {SDL_SCANCODE_SLASH, DIK_SLASH}, {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},

    {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
    {SDL_SCANCODE_F1, DIK_F1}, {SDL_SCANCODE_F2, DIK_F2}, {SDL_SCANCODE_F3, DIK_F3}, {SDL_SCANCODE_F4, DIK_F4},
    {SDL_SCANCODE_F5, DIK_F5}, {SDL_SCANCODE_F6, DIK_F6}, {SDL_SCANCODE_F7, DIK_F7}, {SDL_SCANCODE_F8, DIK_F8},
    {SDL_SCANCODE_F9, DIK_F9}, {SDL_SCANCODE_F10, DIK_F10}, {SDL_SCANCODE_F11, DIK_F11},
    {SDL_SCANCODE_F12, DIK_F12}, {SDL_SCANCODE_F13, DIK_F13}, {SDL_SCANCODE_F14, DIK_F14},
    {SDL_SCANCODE_F15, DIK_F15},

    // Print Screen: Linux reports the key as SysRq, some layouts as Print.
    {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ}, {SDL_SCANCODE_SYSREQ, DIK_SYSRQ},
    {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL}, {SDL_SCANCODE_PAUSE, DIK_PAUSE},

    {SDL_SCANCODE_INSERT, DIK_INSERT}, {SDL_SCANCODE_HOME, DIK_HOME}, {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
    {SDL_SCANCODE_DELETE, DIK_DELETE}, {SDL_SCANCODE_END, DIK_END}, {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT}, {SDL_SCANCODE_LEFT, DIK_LEFT}, {SDL_SCANCODE_DOWN, DIK_DOWN},
    {SDL_SCANCODE_UP, DIK_UP},

    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK}, {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY}, {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, DIK_ADD}, {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1}, {SDL_SCANCODE_KP_2, DIK_NUMPAD2}, {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4}, {SDL_SCANCODE_KP_5, DIK_NUMPAD5}, {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7}, {SDL_SCANCODE_KP_8, DIK_NUMPAD8}, {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
    {SDL_SCANCODE_KP_0, DIK_NUMPAD0}, {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
    {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS}, {SDL_SCANCODE_KP_COMMA, DIK_NUMPADCOMMA},

    {SDL_SCANCODE_LCTRL, DIK_LCONTROL}, {SDL_SCANCODE_LSHIFT, DIK_LSHIFT}, {SDL_SCANCODE_LALT, DIK_LMENU},
    {SDL_SCANCODE_LGUI, DIK_LWIN}, {SDL_SCANCODE_RCTRL, DIK_RCONTROL}, {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
    {SDL_SCANCODE_RALT, DIK_RMENU}, {SDL_SCANCODE_RGUI, DIK_RWIN}, {SDL_SCANCODE_APPLICATION, DIK_APPS},

    // Japanese and Brazilian keys, by the scan codes Windows gives them.
    {SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1}, {SDL_SCANCODE_INTERNATIONAL2, DIK_KANA},
    {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN}, {SDL_SCANCODE_INTERNATIONAL4, DIK_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL5, DIK_NOCONVERT},

    // Media, browser and power keys.
    {SDL_SCANCODE_MUTE, DIK_MUTE}, {SDL_SCANCODE_AUDIOMUTE, DIK_MUTE},
    {SDL_SCANCODE_VOLUMEUP, DIK_VOLUMEUP}, {SDL_SCANCODE_VOLUMEDOWN, DIK_VOLUMEDOWN},
    {SDL_SCANCODE_AUDIONEXT, DIK_NEXTTRACK}, {SDL_SCANCODE_AUDIOPREV, DIK_PREVTRACK},
    {SDL_SCANCODE_AUDIOSTOP, DIK_MEDIASTOP}, {SDL_SCANCODE_AUDIOPLAY, DIK_PLAYPAUSE},
    {SDL_SCANCODE_MEDIASELECT, DIK_MEDIASELECT}, {SDL_SCANCODE_MAIL, DIK_MAIL},
    {SDL_SCANCODE_CALCULATOR, DIK_CALCULATOR}, {SDL_SCANCODE_COMPUTER, DIK_MYCOMPUTER},
    {SDL_SCANCODE_AC_SEARCH, DIK_WEBSEARCH}, {SDL_SCANCODE_AC_HOME, DIK_WEBHOME},
    {SDL_SCANCODE_AC_BACK, DIK_WEBBACK}, {SDL_SCANCODE_AC_FORWARD, DIK_WEBFORWARD},
    // Linux names the browser's Stop key with the keyboard-page Stop.
    {SDL_SCANCODE_AC_STOP, DIK_WEBSTOP}, {SDL_SCANCODE_STOP, DIK_WEBSTOP},
    {SDL_SCANCODE_AC_REFRESH, DIK_WEBREFRESH}, {SDL_SCANCODE_AC_BOOKMARKS, DIK_WEBFAVORITES},
    {SDL_SCANCODE_POWER, DIK_POWER}, {SDL_SCANCODE_SLEEP, DIK_SLEEP},
};

constexpr std::array<u8, SDL_NUM_SCANCODES> makeScancodeTable()
{
    std::array<u8, SDL_NUM_SCANCODES> table{};
    for (const auto& [scancode, key] : kScancodeKeys) {
        table[static_cast<std::size_t>(scancode)] = static_cast<u8>(key);
    }
    return table;
}

constexpr std::array<u8, SDL_NUM_SCANCODES> kScancodeTable = makeScancodeTable();

} // namespace

int keyCodeForScancode(int sdlScancode)
{
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) {
        return 0;
    }
    return kScancodeTable[static_cast<std::size_t>(sdlScancode)];
}

// ---------------------------------------------------------------------------------------------
// The devices over SDL

namespace {

constexpr u8 kDown = 0x80;
constexpr int kWheelDelta = 120; // Windows' WHEEL_DELTA: one notch
// A warp's own motion is normally taken by the next pump; past this many reads a pending warp
// is forgotten, so one that produced no event (cursor already there) cannot eat real motion.
constexpr int kWarpReads = 2;
constexpr std::size_t kMaxPendingWarps = 8;
// Events kept without allocating; a long stall may hold more, which then grow the lists once.
constexpr std::size_t kEventCapacity = 256;

// The characters of a UTF-8 text event, one Unicode scalar value each (ill-formed bytes come as
// U+FFFD, as the clipboard's converter reads them).
template <typename Out>
void eachCharacter(const char* utf8, Out out)
{
    const std::u16string wide = utf8ToUtf16(utf8);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        if (c != 0)
            out(c);
    }
}

u8 inputModifiers(u16 mod)
{
    u8 bits = 0;
    if ((mod & KMOD_SHIFT) != 0)
        bits |= InputShift;
    if ((mod & KMOD_CTRL) != 0)
        bits |= InputCtrl;
    if ((mod & KMOD_ALT) != 0)
        bits |= InputAlt;
    return bits;
}

class SdlInputDevices final : public InputDevices {
public:
    SdlInputDevices()
    {
        // Characters come from SDL's text events: the letters the user's layout makes (accents
        // and dead keys, Cyrillic, an input method's results), each with its own shift.
        SDL_StartTextInput();
        m_events.reserve(kEventCapacity);
        detail::addSdlEventObserver(&SdlInputDevices::observe, this);
    }
    ~SdlInputDevices() override
    {
        detail::removeSdlEventObserver(&SdlInputDevices::observe, this);
        if (m_exclusive) {
            setExclusiveMouse(false);
        }
    }
    SdlInputDevices(const SdlInputDevices&) = delete;
    SdlInputDevices& operator=(const SdlInputDevices&) = delete;

    bool readKeyboard(u8 keys[256]) override
    {
        std::memset(keys, 0, 256);
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            m_keysPressed = {};
            return false;
        }
        // Several scancodes may share a code (the ISO key and backslash): the code is down
        // while any of them is.
        for (std::size_t s = 0; s < m_scancodeDown.size(); ++s) {
            if (m_scancodeDown[s]) {
                keys[kScancodeTable[s]] = kDown;
            }
        }
        for (std::size_t k = 0; k < m_keysPressed.size(); ++k) {
            if (m_keysPressed[k]) {
                keys[k] = kDown;
            }
        }
        m_keysPressed = {};
        // The lock keys' switch states, in the low bit as a Windows keyboard state has them.
        const SDL_Keymod mod = SDL_GetModState();
        keys[DIK_CAPITAL] |= (mod & KMOD_CAPS) != 0 ? 1 : 0;
        keys[DIK_NUMLOCK] |= (mod & KMOD_NUM) != 0 ? 1 : 0;
        keys[DIK_SCROLL] |= (mod & KMOD_SCROLL) != 0 ? 1 : 0;
        return true;
    }

    void readEvents(std::vector<InputEvent>& out) override
    {
        out.clear();
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            m_events.clear();
            return;
        }
        out.swap(m_events);
    }

    bool typesCharacters() const override { return true; }

    bool readMouse(RawMouse& mouse) override
    {
        mouse = RawMouse{};
        ageWarps();
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            clearMouse();
            return false;
        }
        mouse.dx = clampToI32(m_dx);
        mouse.dy = clampToI32(m_dy);
        mouse.dz = clampToI32(m_dz);
        for (std::size_t b = 0; b < m_buttonDown.size(); ++b) {
            mouse.buttons[b] = (m_buttonDown[b] || m_buttonPressed[b]) ? kDown : 0;
        }
        m_dx = m_dy = m_dz = 0;
        m_buttonPressed = {};
        return true;
    }

    bool cursorInWindow(int& x, int& y) const override
    {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            return false;
        }
        // SDL's window-relative position moves with motion events only: before the first one
        // since the start or since the window came back to the front, a click with the mouse
        // standing still would read a stale (0, 0). Until then the pointer itself is asked.
        SDL_Window* focus = SDL_GetMouseFocus();
        if (focus && m_motionSeen) {
            SDL_GetMouseState(&x, &y);
            return true;
        }
        SDL_Window* window = focus ? focus : gameWindow();
        if (!window) {
            return false;
        }
        // Outside the window SDL's window-relative position is stale; the desktop position is
        // not, and a position outside the client area is what the caller expects there.
        int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(window, &windowX, &windowY);
        x = globalX - windowX;
        y = globalY - windowY;
        return true;
    }

    void warpCursor(int x, int y) override
    {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            return;
        }
        SDL_Window* window = gameWindow();
        if (!window) {
            return;
        }
        if (m_pendingWarps.size() == kMaxPendingWarps) {
            m_pendingWarps.erase(m_pendingWarps.begin());
        }
        m_pendingWarps.push_back({x, y, kWarpReads});
        SDL_WarpMouseInWindow(window, x, y);
    }

    void setExclusiveMouse(bool exclusive) override
    {
        m_exclusive = exclusive;
        if (!SDL_WasInit(SDL_INIT_VIDEO)) {
            return;
        }
        // The system cursor hidden and the pointer kept in the window, never SDL's relative
        // mode: that takes only relative motion, and an absolute pointer (a tablet, a touch
        // screen, a remote desktop, XTEST) would no longer move the game's cursor at all.
        if (exclusive) {
            if (!m_cursorHidden) {
                m_cursorShownBefore = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
                m_cursorHidden = true;
            }
            SDL_ShowCursor(SDL_DISABLE);
            SDL_Window* window = gameWindow();
            if (window) {
                SDL_SetWindowGrab(window, SDL_TRUE);
                m_grabbedWindow = SDL_GetWindowID(window);
            }
            return;
        }
        if (m_cursorHidden) {
            SDL_ShowCursor(m_cursorShownBefore ? SDL_ENABLE : SDL_DISABLE);
            m_cursorHidden = false;
        }
        if (m_grabbedWindow != 0) {
            if (SDL_Window* window = SDL_GetWindowFromID(m_grabbedWindow)) {
                SDL_SetWindowGrab(window, SDL_FALSE);
            }
            m_grabbedWindow = 0;
        }
    }

private:
    struct PendingWarp {
        int x, y;
        int readsLeft;
    };

    static void observe(const SDL_Event& event, void* user) { static_cast<SdlInputDevices*>(user)->handle(event); }

    static i32 clampToI32(i64 value)
    {
        return static_cast<i32>(std::clamp<i64>(value, INT32_MIN, INT32_MAX));
    }

    void handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            noteWindow(event.key.windowID);
            handleKey(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            noteWindow(event.button.windowID);
            handleButton(event.button);
            break;
        case SDL_MOUSEMOTION:
            noteWindow(event.motion.windowID);
            handleMotion(event.motion);
            break;
        case SDL_TEXTINPUT:
            noteWindow(event.text.windowID);
            // Like the keys, characters reach only the window in the front.
            if (m_focused)
                eachCharacter(event.text.text, [this](char32_t c) { m_events.push_back(characterEvent(c)); });
            break;
        case SDL_MOUSEWHEEL:
            noteWindow(event.wheel.windowID);
            if (m_focused) {
                const i64 notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -i64{event.wheel.y} : i64{event.wheel.y};
                m_dz += notches * kWheelDelta;
            }
            break;
        case SDL_WINDOWEVENT:
            noteWindow(event.window.windowID);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                loseFocus();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED
                || event.window.event == SDL_WINDOWEVENT_ENTER) {
                m_focused = m_focused || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                m_motionSeen = false;
            }
            break;
        default:
            break;
        }
    }

    void handleKey(const SDL_KeyboardEvent& key)
    {
        // Read as a plain number: a value outside the enumeration must not be loaded as one.
        static_assert(sizeof(key.keysym.scancode) == sizeof(int));
        int scancode = 0;
        std::memcpy(&scancode, &key.keysym.scancode, sizeof scancode);
        const int code = keyCodeForScancode(scancode);
        if (code == 0) {
            return;
        }
        const auto s = static_cast<std::size_t>(scancode);
        if (key.type == SDL_KEYUP) {
            m_scancodeDown[s] = false;
        } else if (key.repeat == 0) {
            // OS key repeat repeats the key down; it is not a new press.
            m_scancodeDown[s] = true;
            m_keysPressed[static_cast<std::size_t>(code)] = true;
            m_events.push_back(keyDownEvent(static_cast<u8>(code), inputModifiers(key.keysym.mod)));
        }
    }

    void handleButton(const SDL_MouseButtonEvent& button)
    {
        int index = -1;
        switch (button.button) {
        case SDL_BUTTON_LEFT: index = 0; break;
        case SDL_BUTTON_RIGHT: index = 1; break;
        case SDL_BUTTON_MIDDLE: index = 2; break;
        default: return;
        }
        const auto b = static_cast<std::size_t>(index);
        if (button.type == SDL_MOUSEBUTTONDOWN) {
            m_buttonDown[b] = true;
            m_buttonPressed[b] = true;
            // Where it went down: the pointer may move on before the frame reads it. Before the
            // first motion SDL's own position is stale (a click with the pointer standing still
            // since the window came): the pointer itself is asked, as for the cursor.
            int x = button.x, y = button.y;
            if (!m_motionSeen && !cursorInWindow(x, y)) {
                x = button.x;
                y = button.y;
            }
            m_events.push_back(buttonDownEvent(static_cast<u8>(index), x, y));
        } else {
            m_buttonDown[b] = false;
        }
    }

    void handleMotion(const SDL_MouseMotionEvent& motion)
    {
        m_motionSeen = true;
        // The motion a warp produces lands on the warp's target; it is the program's own move,
        // not the user's. Warps land in order, so older pending ones are gone with it.
        for (std::size_t i = 0; i < m_pendingWarps.size(); ++i) {
            if (m_pendingWarps[i].x == motion.x && m_pendingWarps[i].y == motion.y) {
                m_pendingWarps.erase(m_pendingWarps.begin(), m_pendingWarps.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return;
            }
        }
        if (m_focused) {
            m_dx += motion.xrel;
            m_dy += motion.yrel;
        }
    }

    // A foreground device loses its state with the focus and reports nothing in the background.
    void loseFocus()
    {
        m_focused = false;
        m_scancodeDown = {};
        m_keysPressed = {};
        m_events.clear();
        clearMouse();
    }

    void clearMouse()
    {
        m_dx = m_dy = m_dz = 0;
        m_buttonDown = {};
        m_buttonPressed = {};
    }

    void ageWarps()
    {
        for (PendingWarp& warp : m_pendingWarps) {
            --warp.readsLeft;
        }
        std::erase_if(m_pendingWarps, [](const PendingWarp& warp) { return warp.readsLeft <= 0; });
    }

    void noteWindow(u32 windowId)
    {
        if (windowId != 0) {
            m_lastWindow = windowId;
        }
    }

    // The window the mouse functions act on: the focused one, else the one the mouse is over,
    // else the one the render device draws into, else the last one events came from.
    SDL_Window* gameWindow() const
    {
        if (SDL_Window* window = SDL_GetKeyboardFocus()) {
            return window;
        }
        if (SDL_Window* window = SDL_GetMouseFocus()) {
            return window;
        }
        if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
            return window;
        }
        return m_lastWindow != 0 ? SDL_GetWindowFromID(m_lastWindow) : nullptr;
    }

    std::array<bool, SDL_NUM_SCANCODES> m_scancodeDown{};
    std::array<bool, 256> m_keysPressed{};  // pressed since the last read, by key code
    std::vector<InputEvent> m_events;        // since the last readEvents, in order
    std::array<bool, 3> m_buttonDown{};
    std::array<bool, 3> m_buttonPressed{};  // pressed since the last read
    i64 m_dx = 0, m_dy = 0, m_dz = 0;       // wide: a long stall cannot overflow the sums
    std::vector<PendingWarp> m_pendingWarps;
    bool m_focused = true;  // until told otherwise: headless drivers never report focus
    // A motion event came since the start or since the window last came to the front or
    // under the pointer: SDL's own window-relative position is then current.
    bool m_motionSeen = false;
    bool m_exclusive = false;
    // Whether the exclusive mouse hid the system cursor, and whether it was shown before.
    bool m_cursorHidden = false;
    bool m_cursorShownBefore = true;
    u32 m_grabbedWindow = 0;
    u32 m_lastWindow = 0;
};

} // namespace

std::unique_ptr<InputDevices> makeSdlInputDevices() { return std::make_unique<SdlInputDevices>(); }

// ---------------------------------------------------------------------------------------------
// The fake

bool FakeInputDevices::readKeyboard(u8 out[256])
{
    if (!readable) {
        std::memset(out, 0, 256);
        return false;
    }
    std::memcpy(out, keys, 256);
    return true;
}

bool FakeInputDevices::readMouse(RawMouse& out)
{
    if (!readable) {
        out = RawMouse{};
        return false;
    }
    out = mouse;
    mouse.dx = mouse.dy = mouse.dz = 0;
    return true;
}

void FakeInputDevices::readEvents(std::vector<InputEvent>& out)
{
    out.clear();
    if (readable)
        out.swap(events);
    events.clear();
}

bool FakeInputDevices::cursorInWindow(int& x, int& y) const
{
    if (!readable) {
        return false;
    }
    x = cursorX;
    y = cursorY;
    return true;
}

void FakeInputDevices::warpCursor(int x, int y)
{
    cursorX = x;
    cursorY = y;
    ++warps;
}

} // namespace platform
