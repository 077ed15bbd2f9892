// The GUI server's frame: mouse buttons with capture, keys to the hotkeys and the focus, the
// GUI's own auto-repeat, the hover widget with its enter and leave chains, and the cursor.
#include "ox3k/gui/gui_server.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gui/gui_cursor.h"
#include "ox3k/gui/gui_keys.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace GUI {

namespace {

constexpr int kKeyCount = 256;
constexpr int kButtonCount = 3;
constexpr float kWheelNotch = 120.0f;
// The modifiers a keystroke carries from the input are the GUI's own bits.
static_assert(u32{platform::InputShift} == u32{KeyModShift} && u32{platform::InputCtrl} == u32{KeyModCtrl}
    && u32{platform::InputAlt} == u32{KeyModAlt});
constexpr u32 kLockBits = KeyModCapsLock | KeyModNumLock | KeyModScrollLock;

// The widget and its ancestors, from the root down to the widget; empty for null. The pointer
// crosses widgets in most frames, so the chain lies on the stack for the depths a GUI has and
// only a deeper one goes to the heap.
class ChainFromRoot {
public:
    explicit ChainFromRoot(Widget* widget)
    {
        for (Widget* w = widget; w; w = w->GetParent())
            ++m_size;
        if (m_size > kOnStack)
            m_deep.resize(m_size);
        Widget** slot = m_deep.empty() ? m_stack : m_deep.data();
        std::size_t i = m_size;
        for (Widget* w = widget; w; w = w->GetParent())
            slot[--i] = w;
    }
    ChainFromRoot(const ChainFromRoot&) = delete;
    ChainFromRoot& operator=(const ChainFromRoot&) = delete;

    std::size_t size() const { return m_size; }
    Widget* operator[](std::size_t i) const { return m_deep.empty() ? m_stack[i] : m_deep[i]; }

private:
    static constexpr std::size_t kOnStack = 32;
    std::size_t m_size = 0;
    Widget* m_stack[kOnStack];
    std::vector<Widget*> m_deep;
};

} // namespace

int Server::buttonState(int button) const
{
    return m_input && button >= 0 && button < kButtonCount ? m_input->buttonStates[button] : 0;
}

int Server::keyState(int key) const
{
    return m_input && key >= 0 && key < kKeyCount ? m_input->keyStates[key] : 0;
}

u32 Server::GetModifiers() const
{
    if (m_input)
        return ReadModifiers(*m_input);
    const int none[kKeyCount] = {};
    return ModifiersFromKeys(none, platform::LockKeys{});
}

char Server::KeyToChar(int key, u32 modifiers)
{
    return GUI::KeyToChar(key, modifiers);
}

MouseEventArgs Server::mouseArgs(Widget* window, int button, float wheel, int dx, int dy) const
{
    return mouseArgs(window, button, wheel, dx, dy, m_lastX, m_lastY);
}

MouseEventArgs Server::mouseArgs(Widget* window, int button, float wheel, int dx, int dy, int x, int y) const
{
    MouseEventArgs args;
    args.window = window;
    args.modifiers = m_modifiers;
    args.button = button;
    args.wheel = wheel;
    args.x = x - window->GetAbsoluteX();
    args.y = y - window->GetAbsoluteY();
    args.dx = dx;
    args.dy = dy;
    return args;
}

KeybEventArgs Server::keybArgs(Widget* window, int key, u32 modifiers) const
{
    KeybEventArgs args;
    args.window = window;
    args.modifiers = modifiers;
    args.key = key;
    // Characters that come on their own are typed by them alone.
    const bool ownCharacters = m_input && m_input->typesCharacters();
    args.character = ownCharacters ? 0 : KeyToChar(key, modifiers);
    return args;
}

void Server::pressPosition(int button, int& x, int& y) const
{
    x = m_lastX;
    y = m_lastY;
    if (!m_input)
        return;
    for (const platform::InputEvent& event : m_input->events()) {
        if (event.kind == platform::InputEvent::ButtonDown && event.key == button) {
            x = event.x;
            y = event.y;
            return;
        }
    }
}

void Server::Update(float dt)
{
    // The pointer; m_lastX, m_lastY hold this frame's position from here on.
    int x = 0, y = 0;
    float wheel = 0;
    if (m_input) {
        x = m_input->cursorX;
        y = m_input->cursorY;
        wheel = static_cast<float>(m_input->mouseZ) / kWheelNotch;
    }
    const int dx = x - m_lastX, dy = y - m_lastY;
    m_lastX = x;
    m_lastY = y;
    m_modifiers = GetModifiers();

    dispatchButtons(wheel, dx, dy);
    dispatchKeys();
    repeat(dt, wheel, dx, dy);

    // While a button is held the hover widget is the capture and does not change.
    if (m_pressedButton == NoButton) {
        Widget* under = m_root->GetChildAt(x, y, true, true);
        SetHoverWidget(isLive(under) ? under : nullptr);
    }

    if (isLive(m_hover) && (dx != 0 || dy != 0)) {
        MouseEventArgs args = mouseArgs(m_hover, m_pressedButton == NoButton ? 0 : m_pressedButton, wheel, dx, dy);
        m_hover->OnMouseMove(args);
    }
    // A move handler may have destroyed the hover widget (which clears it).
    if (isLive(m_hover) && wheel != 0) {
        MouseEventArgs args = mouseArgs(m_hover, m_pressedButton == NoButton ? 0 : m_pressedButton, wheel, dx, dy);
        m_hover->OnMouseWheel(args);
    }

    m_root->Update(dt);
}

void Server::dispatchButtons(float wheel, int dx, int dy)
{
    if (m_pressedButton != NoButton) {
        if (IsKeyDown(buttonState(m_pressedButton)))
            return;
        const int button = m_pressedButton;
        m_pressedButton = NoButton;
        if (isLive(m_hover)) {
            MouseEventArgs args = mouseArgs(m_hover, button, wheel, dx, dy);
            m_hover->OnMouseUp(args);
        } else if (m_hover) {
            // Disabled while the button was down: no "MouseUp" and no click, but the widget
            // still lets go of its pushed, dragging or tracking state.
            MouseEventArgs args = mouseArgs(m_hover, button, wheel, dx, dy);
            m_hover->OnCaptureEnded(args);
        }
        return;
    }

    for (int button = ButtonLeft; button < kButtonCount; ++button) {
        if (!IsKeyDown(buttonState(button)))
            continue;
        m_pressedButton = button;
        m_repeatTimer = 0;
        m_repeatingKey = -1;
        m_repeatStarted = false;
        // The press acts on the widget under the place it went down, also when the pointer
        // jumped there in this very frame (a touch screen, a tablet, a remote desktop).
        int x = 0, y = 0;
        pressPosition(button, x, y);
        Widget* under = m_root->GetChildAt(x, y, true, true);
        SetHoverWidget(isLive(under) ? under : nullptr);
        if (isLive(m_hover)) {
            m_hover->RaiseOnClick();
            MouseEventArgs args = mouseArgs(m_hover, button, wheel, dx, dy, x, y);
            m_hover->OnMouseDown(args);
        }
        return;
    }
}

void Server::dispatchKeys()
{
    // The frame's keystrokes and characters one by one in the order they came (a fast typist's
    // keys in one frame, twice the same key, each with the shift it was typed with), then every
    // other key by its state: releases, and presses held back while a button was down or made
    // new by a change of focus.
    bool pressed[kKeyCount] = {};
    if (m_input) {
        bool hotkeyTook = false;
        for (const platform::InputEvent& event : m_input->events()) {
            if (event.kind == platform::InputEvent::KeyDown) {
                pressed[event.key] = true;
                hotkeyTook = pressKey(event.key, (m_modifiers & kLockBits) | event.modifiers);
            } else if (event.kind == platform::InputEvent::Character && !hotkeyTook) {
                // The character of a keystroke a hotkey took is not typed as well.
                typeCharacter(event.character);
            }
        }
    }
    for (int key = 0; key < kKeyCount; ++key)
        if (!pressed[key])
            dispatchKey(key);
}

bool Server::pressKey(int key, u32 modifiers)
{
    // A key pressed while a button is held waits: it is taken as a new press in the first
    // frame without a held button, if it is still down then.
    if (m_pressedButton != NoButton)
        return false;
    m_keyDown[key] = true;
    m_repeatTimer = 0;
    m_repeatingKey = key;
    m_repeatStarted = false;
    if (m_root->DispatchHotkey(key, modifiers))
        return true;
    if (isLive(m_focus)) {
        KeybEventArgs args = keybArgs(m_focus, key, modifiers);
        m_focus->OnKeyDown(args);
    }
    return false;
}

void Server::typeCharacter(char32_t character)
{
    if (!isLive(m_focus))
        return;
    KeybEventArgs args;
    args.window = m_focus;
    args.modifiers = m_modifiers;
    args.unicode = character;
    m_focus->OnKeyPress(args);
}

void Server::dispatchKey(int key)
{
    const bool down = IsKeyDown(keyState(key));
    if (down && !m_keyDown[key]) {
        pressKey(key, m_modifiers);
    } else if (!down && m_keyDown[key]) {
        m_keyDown[key] = false;
        if (m_repeatingKey == key)
            m_repeatingKey = -1;
        // Also when the press went to a hotkey, and also while a button is held.
        if (isLive(m_focus)) {
            KeybEventArgs args = keybArgs(m_focus, key, m_modifiers);
            m_focus->OnKeyUp(args);
        }
    }
}

void Server::repeat(float dt, float wheel, int dx, int dy)
{
    const bool mouse = m_pressedButton != NoButton;
    if (!mouse && m_repeatingKey < 0)
        return;
    m_repeatTimer += dt;
    Widget* target = mouse ? m_hover : m_focus;
    if (!isLive(target))
        return;
    if (!m_repeatStarted) {
        if (m_repeatTimer < target->GetAutoRepeatDelay())
            return;
        m_repeatTimer = 0;
        m_repeatStarted = true;
    } else {
        const float rate = target->GetAutoRepeatRate();
        if (m_repeatTimer < rate)
            return;
        // What exceeds the rate counts towards the next repeat.
        m_repeatTimer -= rate;
    }
    if (mouse) {
        MouseEventArgs args = mouseArgs(target, m_pressedButton, wheel, dx, dy);
        if (target->IsMouseAutoRepeat() && target->HitTestLocal(args.x, args.y))
            target->OnMouseDown(args);
    } else {
        KeybEventArgs args = keybArgs(target, m_repeatingKey, m_modifiers);
        target->OnKeyDown(args);
    }
}

void Server::SetHoverWidget(Widget* widget)
{
    if (widget == m_hover)
        return;
    const ChainFromRoot oldChain(m_hover);
    const ChainFromRoot newChain(widget);
    std::size_t split = 0;
    while (split < oldChain.size() && split < newChain.size() && oldChain[split] == newChain[split])
        ++split;
    for (std::size_t i = split; i < oldChain.size(); ++i) {
        WidgetEventArgs args;
        args.window = oldChain[i];
        oldChain[i]->OnMouseLeave(args);
    }
    for (std::size_t i = split; i < newChain.size(); ++i) {
        WidgetEventArgs args;
        args.window = newChain[i];
        newChain[i]->OnMouseEnter(args);
    }
    m_hover = widget;
}

void Server::SetFocus(Widget* widget)
{
    if (widget && !widget->CanTakeFocus())
        return;
    if (m_focus) {
        WidgetEventArgs args;
        args.window = m_focus;
        m_focus->OnFocusLost(args);
    }
    m_focus = widget;
    std::fill(std::begin(m_keyDown), std::end(m_keyDown), false);
    if (m_focus) {
        WidgetEventArgs args;
        args.window = m_focus;
        m_focus->OnFocusGain(args);
    }
}

void Server::ResetFocusAndHover()
{
    m_focus = nullptr;
    m_hover = nullptr;
}

void Server::SetMouseCursor(const std::string& name)
{
    if (name.empty())
        return;
    MouseCursor* cursor = GetMouseCursor(name);
    if (!cursor || cursor == m_mouseCursor)
        return;
    if (m_mouseCursor)
        m_mouseCursor->SetShown(false);
    cursor->SetShown(true);
    m_mouseCursor = cursor;
}

void Server::Render()
{
    m_root->Render();
}

void Server::resetInputState()
{
    m_focus = nullptr;
    m_hover = nullptr;
    m_pressedButton = NoButton;
    m_lastX = 0;
    m_lastY = 0;
    m_mouseCursor = nullptr;
    m_repeatingKey = -1;
    m_repeatTimer = 0;
    m_repeatStarted = false;
}

} // namespace GUI
