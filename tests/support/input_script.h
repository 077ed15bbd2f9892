// Recorded input sessions written by the tests: frame by frame, the cursor's place, the keys and
// the mouse buttons going down or up, in the log format the input server plays back
// (OX3K_INPUT_PLAYBACK).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A recorded input session, frame by frame: the cursor's place, the keys that go down or up
// and the left button going down or up.
struct InputFrame {
    int x = 0, y = 0;
    std::vector<std::pair<int, bool>> keys = {};  // DirectInput code, down
    int button = -1;                              // the left button: -1 no change; else 1 down or 0 up
    int right = -1;                               // the right button, the same way
};

class InputScript {
public:
    void add(const InputFrame& frame) { m_frames.push_back(frame); }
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
    // Keys typed one after another; with ctrl, while the control key is held.
    void type(const std::vector<int>& keys, bool ctrl = false)
    {
        const int x = m_frames.empty() ? 0 : m_frames.back().x, y = m_frames.empty() ? 0 : m_frames.back().y;
        if (ctrl)
            m_frames.push_back({x, y, {{0x1D, true}}});
        for (int key : keys) {
            m_frames.push_back({x, y, {{key, true}}});
            m_frames.push_back({x, y, {{key, false}}});
        }
        if (ctrl)
            m_frames.push_back({x, y, {{0x1D, false}}});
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

    // The log the input server plays back: per frame the key changes, the end-of-keys mark
    // 256, the button changes, the end-of-buttons mark 3, the relative motion and wheel and
    // the cursor's place.
    std::string bytes() const
    {
        std::string log;
        const auto i32 = [&log](int v) {
            for (int i = 0; i < 4; ++i)
                log += static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
        };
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
            lastX = f.x;
            lastY = f.y;
        }
        return log;
    }

private:
    std::vector<InputFrame> m_frames;
};

} // namespace testing_support
