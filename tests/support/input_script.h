// Recorded input sessions written by the tests: frame by frame, the cursor's place, the keys and
// the mouse buttons going down or up, and the frame's keystrokes, typed characters and button
// presses in their order, in the log format the input server plays back (OX3K_INPUT_PLAYBACK).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// One happening of a frame, in the order of the frame's list: a keystroke (with the shift 1,
// ctrl 2, alt 4 held at it), a typed character, or a button press at the place it happened.
// A key or button going down that no keystroke or press lists is listed by the input server.
struct ScriptEvent {
    enum Kind { Keystroke = 1, Character = 2, Press = 3 };
    Kind kind = Keystroke;
    int value = 0;  // the key's DirectInput code, the Unicode character, or the button
    int modifiers = 0;
    int x = 0, y = 0;
};
inline ScriptEvent keystroke(int key, int modifiers = 0) { return {ScriptEvent::Keystroke, key, modifiers}; }
inline ScriptEvent character(char32_t c) { return {ScriptEvent::Character, static_cast<int>(c)}; }
inline ScriptEvent pressAt(int button, int x, int y) { return {ScriptEvent::Press, button, 0, x, y}; }

// A recorded input session, frame by frame: the cursor's place, the keys that go down or up,
// the left button going down or up, and the frame's events.
struct InputFrame {
    int x = 0, y = 0;
    std::vector<std::pair<int, bool>> keys = {};  // DirectInput code, down
    int button = -1;                              // the left button: -1 no change; else 1 down or 0 up
    int right = -1;                               // the right button, the same way
    std::vector<ScriptEvent> events = {};
};

// The character a key types on a US keyboard without shift; 0 for keys without one.
inline char32_t usCharacter(int key)
{
    static const char* const kRows[] = {
        "\x02" "1234567890-=",  // from code 2
        "\x10" "qwertyuiop[]",  // from 16
        "\x1E" "asdfghjkl;'`",  // from 30
        "\x2B" "\\zxcvbnm,./",  // from 43
    };
    for (const char* row : kRows) {
        const int first = row[0];
        const std::string keys(row + 1);
        if (key >= first && key < first + static_cast<int>(keys.size()))
            return static_cast<char32_t>(keys[static_cast<std::size_t>(key - first)]);
    }
    return key == 0x39 ? U' ' : 0;
}

class InputScript {
public:
    void add(const InputFrame& frame) { m_frames.push_back(frame); }
    // The frames the session lasts: one input frame is played back per frame of the program.
    std::size_t frames() const { return m_frames.size(); }
    void stay(int x, int y, int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            m_frames.push_back({x, y});
    }
    // The left button pressed and let go over a point; the cursor arrives a frame before, so
    // the press goes to the widget under it.
    void click(int x, int y, std::vector<int> held = {})
    {
        std::vector<std::pair<int, bool>> down, up;
        for (int key : held) {
            down.push_back({key, true});
            up.push_back({key, false});
        }
        m_frames.push_back({x, y, down});
        stay(x, y);
        m_frames.push_back({x, y, {}, 1});
        stay(x, y);
        m_frames.push_back({x, y, up, 0});
        stay(x, y, 2);
    }
    // The shortest click: the pointer arrives, the button goes down in the next frame and up in
    // the one after.
    void tap(int x, int y)
    {
        stay(x, y);
        m_frames.push_back({x, y, {}, 1});
        m_frames.push_back({x, y, {}, 0});
    }
    // Two clicks where the pointer already is, as the input server counts a double click.
    void doubleClick(int x, int y)
    {
        stay(x, y);
        for (int i = 0; i < 2; ++i) {
            m_frames.push_back({x, y, {}, 1});
            m_frames.push_back({x, y, {}, 0});
        }
        stay(x, y, 2);
    }
    void rightClick(int x, int y)
    {
        stay(x, y);
        m_frames.push_back({x, y, {}, -1, 1});
        m_frames.push_back({x, y, {}, -1, 0});
        stay(x, y);
    }
    void drag(int x, int y, int toX, int step)
    {
        stay(x, y, 2);
        m_frames.push_back({x, y, {}, 1});
        for (int at = x + step; at <= toX; at += step)
            stay(at, y);
        m_frames.push_back({toX, y, {}, 0});
    }
    // Keys typed one after another, each with the character it types on a US keyboard; with
    // ctrl, while the control key is held (and then without characters, as a keyboard has it).
    void type(const std::vector<int>& keys, bool ctrl = false)
    {
        const int x = currentX(), y = currentY();
        if (ctrl)
            m_frames.push_back({x, y, {{0x1D, true}}, -1, -1, {keystroke(0x1D, 2)}});
        for (int key : keys) {
            std::vector<ScriptEvent> events = {keystroke(key, ctrl ? 2 : 0)};
            if (const char32_t c = usCharacter(key); c != 0 && !ctrl)
                events.push_back(character(c));
            m_frames.push_back({x, y, {{key, true}}, -1, -1, events});
            m_frames.push_back({x, y, {{key, false}}});
        }
        if (ctrl)
            m_frames.push_back({x, y, {{0x1D, false}}});
        stay(x, y);
    }
    // A text typed one character a frame, each let go in the next: an upper-case letter (Latin
    // or Cyrillic) with the left shift held for it alone; a letter, digit or blank of the US
    // keyboard by its key; any other character without a keystroke, as another layout or an
    // input method hands it over.
    void typeText(const std::u32string& text)
    {
        const int x = currentX(), y = currentY();
        for (const char32_t c : text) {
            const bool upper = (c >= U'A' && c <= U'Z') || (c >= 0x410 && c <= 0x42F) || c == 0x401;
            const char32_t lower = c >= U'A' && c <= U'Z' ? static_cast<char32_t>(c + 32) : c;
            int key = 0;
            for (int k = 1; k < 0x3A && key == 0; ++k)
                key = usCharacter(k) == lower ? k : 0;
            InputFrame down{x, y};
            InputFrame up{x, y};
            if (upper) {
                down.keys.push_back({0x2A, true});
                down.events.push_back(keystroke(0x2A, 1));
                up.keys.push_back({0x2A, false});
            }
            if (key != 0) {
                down.keys.push_back({key, true});
                down.events.push_back(keystroke(key, upper ? 1 : 0));
                up.keys.push_back({key, false});
            }
            down.events.push_back(character(c));
            m_frames.push_back(down);
            m_frames.push_back(up);
        }
        stay(x, y);
    }
    // Print Screen, then a few frames for the picture to be written.
    void screenshot(int x, int y)
    {
        stay(x, y, 3);
        m_frames.push_back({x, y, {{0xB7, true}}});
        m_frames.push_back({x, y, {{0xB7, false}}});
        stay(x, y, 3);
    }

    // The log the input server plays back: its mark, version 2 and the flag of characters
    // that come as events, then per frame the key changes, the end-of-keys mark 256, the
    // button changes, the end-of-buttons mark 3, the relative motion and wheel, the cursor's
    // place and the frame's events.
    std::string bytes() const
    {
        std::string log;
        const auto i32 = [&log](int v) {
            for (int i = 0; i < 4; ++i)
                log += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
        };
        const auto u8 = [&log](int v) { log += static_cast<char>(v & 0xFF); };
        i32(0x4933584F);
        i32(2);
        i32(1);
        int lastX = m_frames.empty() ? 0 : m_frames.front().x, lastY = m_frames.empty() ? 0 : m_frames.front().y;
        for (const InputFrame& f : m_frames) {
            for (const auto& [key, down] : f.keys) {
                i32(key);
                log += static_cast<char>(down ? 0x80 : 0);
            }
            i32(256);
            if (f.button >= 0) {
                i32(0);
                log += static_cast<char>(f.button ? 0x80 : 0);
            }
            if (f.right >= 0) {
                i32(1);
                log += static_cast<char>(f.right ? 0x80 : 0);
            }
            i32(3);
            i32(f.x - lastX);
            i32(f.y - lastY);
            i32(0);
            i32(f.x);
            i32(f.y);
            i32(static_cast<int>(f.events.size()));
            for (const ScriptEvent& e : f.events) {
                u8(e.kind);
                if (e.kind == ScriptEvent::Keystroke) {
                    u8(e.value);
                    u8(e.modifiers);
                } else if (e.kind == ScriptEvent::Character) {
                    i32(e.value);
                } else {
                    u8(e.value);
                    i32(e.x);
                    i32(e.y);
                }
            }
            lastX = f.x;
            lastY = f.y;
        }
        return log;
    }

private:
    int currentX() const { return m_frames.empty() ? 0 : m_frames.back().x; }
    int currentY() const { return m_frames.empty() ? 0 : m_frames.back().y; }

    std::vector<InputFrame> m_frames;
};

} // namespace testing_support
