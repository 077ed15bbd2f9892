// A user's hand on an X display, for end-to-end tests: puts the pointer at a place of the screen
// before anything else happens, waits for a window with the given title to show, clicks the
// left button there without moving the pointer (a press and a release sent to the window), then
// closes the window as a window manager's close button does. Given a file and a text, the click
// waits until the file holds the text too (the program's log saying it is ready for input), since
// a slow start would otherwise take the click and the close in the same breath as its loading;
// given a second text, the close waits (within the time allowed) until the file holds that one,
// since a frame slower than the click would otherwise end the program before it saw the click.
// Given a place to start from, the pointer stands there instead and jumps to the click's place
// in the same breath as the click, as `xdotool mousemove X Y click 1`, a touch screen or a
// remote desktop does it.
//   ox3k_x_click_probe <title> <screen x> <screen y> [seconds to wait] [ready file] [ready text]
//                      [done text] [from screen x] [from screen y]
// Exits 0 after the click, 1 when the display or the window never came.
#include "x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using x_window::closeWindow;
using x_window::fileHolds;
using x_window::findWindow;

void sendButton(Display* display, Window window, int type, int x, int y, int rootX, int rootY)
{
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.subwindow = 0;
    event.xbutton.time = CurrentTime;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.x_root = rootX;
    event.xbutton.y_root = rootY;
    event.xbutton.same_screen = True;
    event.xbutton.button = Button1;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
    XFlush(display);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const char* title = argv[1];
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const double wait = argc > 4 ? std::atof(argv[4]) : 30;
    const bool jump = argc > 9;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const Window root = DefaultRootWindow(display);
    // The pointer stands there from before the window exists: no motion ever reaches it.
    if (jump)
        XWarpPointer(display, None, root, 0, 0, 0, 0, std::atoi(argv[8]), std::atoi(argv[9]));
    else
        XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);
    XSync(display, False);
    std::printf("pointer placed\n");
    std::fflush(stdout);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
    Window window = 0;
    while (!window && std::chrono::steady_clock::now() < deadline) {
        window = findWindow(display, root, title);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    while (window && argc > 6 && !fileHolds(argv[5], argv[6]) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!window || (argc > 6 && !fileHolds(argv[5], argv[6])))
        return 1;
    // Let the program draw a few frames first, so the click meets a running frame loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Window child = 0;
    int windowX = 0, windowY = 0;
    XTranslateCoordinates(display, root, window, x, y, &windowX, &windowY, &child);
    if (jump)
        XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);  // the move and the press, no pause
    sendButton(display, window, ButtonPress, windowX, windowY, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sendButton(display, window, ButtonRelease, windowX, windowY, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    while (argc > 7 && !fileHolds(argv[5], argv[7]) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    closeWindow(display, window);
    XCloseDisplay(display);
    std::printf("clicked\n");
    return 0;
}
