// What the application shell needs of the renderer and of the input server.
//
// The shell (aApplication) sits above the libraries that hold the graph server and the input
// server; it reaches them through these two views only, so its message loop, pacing and
// window handling do not depend on their classes and can be driven by fakes in tests.
#pragma once

#include "ox3k/platform/desktop.h"
#include "ox3k/platform/types.h"

#include <string>

class aAnim;

class aShellDisplay {
public:
    virtual bool isFullscreen() const = 0;
    virtual bool isVSync() const = 0;
    // The desktop's refresh rate in Hz as the device reported it; 0 when unknown.
    virtual u32 desktopRefreshRate() const = 0;
    virtual u16 backBufferWidth() const = 0;
    virtual u16 backBufferHeight() const = 0;
    // The mouse cursor's position in the window's client area, in window pixels; false when
    // it cannot be read.
    virtual bool cursorClientPos(int& x, int& y) const = 0;
    // Switches between windowed and full-screen presentation.
    virtual void setFullscreen(bool fullscreen) = 0;
    // Saves the back buffer into the folder (an alias path) under the next free name.
    virtual void saveScreenshot(const std::string& folder, const char* prefix) = 0;
    virtual void minimizeWindow() = 0;
    virtual void restoreWindow() = 0;

protected:
    // The shell never owns the display; its creator does.
    ~aShellDisplay() = default;
};

class aShellInput {
public:
    // The shell owns the input server once it is handed over (DeleteInputServer destroys it).
    virtual ~aShellInput() = default;
    // Reads the devices for this frame.
    virtual void update() = 0;
    // 0 up, 1 released this frame, 2 pressed this frame, 3 held; by DirectInput key code.
    virtual int keyState(int keyCode) const = 0;
    // The mouse is held exclusively (the system cursor is hidden over the window).
    virtual bool isMouseExclusive() const = 0;
};

// What the engine services below the shell need of the application object: it registers itself
// here when constructed, and the graph server and input server register themselves with it.
class aShellHost {
public:
    virtual const std::string& getName() const = 0;
    // The desktop work area as last refreshed (at Init and on every activation).
    virtual const platform::Rect& workArea() const = 0;
    // The graph server while it lives (null when it goes).
    virtual void setGraphServer(aShellDisplay* graphServer) = 0;
    virtual aShellDisplay* getGraphServer() const = 0;
    // The sprite cursor to draw at the end of this frame and where its top-left goes (the cursor
    // position minus the hot spot), or null when the system cursor shows.
    virtual aAnim* spriteCursor(int& x, int& y) = 0;

protected:
    ~aShellHost() = default;
};

// The application object, or null when none exists.
aShellHost* a_shell_host();
// Called by the application object's constructor and destructor.
void a_set_shell_host(aShellHost* host);
