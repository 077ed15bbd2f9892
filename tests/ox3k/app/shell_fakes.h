// Fakes of the renderer and the input server as the application shell sees them.
#pragma once

#include "ox3k/util/a_shell_services.h"

#include <map>
#include <string>
#include <vector>

struct FakeDisplay final : aShellDisplay {
    bool fullscreen = false;
    bool vsync = false;
    u32 refreshRate = 60;
    int cursorX = 10, cursorY = 10;
    bool cursorReadable = true;
    std::vector<bool> modeSwitches;
    std::vector<std::string> screenshots;
    std::vector<std::string> windowCalls;

    bool isFullscreen() const override { return fullscreen; }
    bool isVSync() const override { return vsync; }
    u32 desktopRefreshRate() const override { return refreshRate; }
    u16 backBufferWidth() const override { return 1024; }
    u16 backBufferHeight() const override { return 768; }
    bool cursorClientPos(int& x, int& y) const override
    {
        x = cursorX;
        y = cursorY;
        return cursorReadable;
    }
    void setFullscreen(bool on) override
    {
        fullscreen = on;
        modeSwitches.push_back(on);
    }
    void saveScreenshot(const std::string& folder, const char* prefix) override
    {
        screenshots.push_back(folder + "|" + prefix);
    }
    void minimizeWindow() override { windowCalls.push_back("minimize"); }
    void restoreWindow() override { windowCalls.push_back("restore"); }
};

// Key states per frame: frame i of the script holds the states that update() number i+1
// brings; keys not named are up. Frames past the script have every key up.
struct FakeInput final : aShellInput {
    std::vector<std::map<int, int>> script;
    std::size_t frame = 0;
    bool exclusive = false;
    bool* destroyed = nullptr;
    int updates = 0;

    ~FakeInput() override
    {
        if (destroyed)
            *destroyed = true;
    }
    void update() override
    {
        frame = static_cast<std::size_t>(updates++);
    }
    int keyState(int key) const override
    {
        if (updates == 0 || frame >= script.size())
            return 0;
        const auto it = script[frame].find(key);
        return it == script[frame].end() ? 0 : it->second;
    }
    bool isMouseExclusive() const override { return exclusive; }
};
