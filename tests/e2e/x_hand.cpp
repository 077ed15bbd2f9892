// A user's hand on an X display that moves the pointer as an absolute device does (a tablet, a
// touch screen, a remote desktop, an accessibility tool): every motion, press and key goes through
// the XTEST extension, so the server sends it on as it would a real device's, with no relative
// motion of its own. The steps come as arguments, in order; places are in the window's own
// pixels once a window has been found:
//   window <title> <seconds>            waits for a window with the title to show
//   log <file> <text> <seconds>         waits until the file holds the text
//   move <x> <y>                        the pointer jumps there
//   glide <x> <y> <steps>               the pointer goes there in even jumps, 20 ms apart
//   click <button>                      a press and a release (1 left, 3 right)
//   key <keysym name>                   a press and a release ("space", "Escape", "Print")
//   sleep <milliseconds>
//   close                               closes the window as a window manager's close button
//   ox3k_x_hand <step>...
// Exits 0 when every step was done, 1 when a wait ran out (it says which, and closes the window
// it found, so that a game that went on without the hand ends too), 2 on bad arguments, 3 when
// the display or its XTEST extension is missing.
#include "x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <algorithm>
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

// The extension's library is loaded at run time: the program needs only its run-time package.
using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
using FakeButton = int (*)(Display*, unsigned, int, unsigned long);
using FakeKey = int (*)(Display*, unsigned, int, unsigned long);
using QueryExtension = int (*)(Display*, int*, int*, int*, int*);

struct XTest {
    FakeMotion motion = nullptr;
    FakeButton button = nullptr;
    FakeKey key = nullptr;

    bool load(Display* display)
    {
        void* library = dlopen("libXtst.so.6", RTLD_NOW);
        if (!library)
            return false;
        motion = reinterpret_cast<FakeMotion>(dlsym(library, "XTestFakeMotionEvent"));
        button = reinterpret_cast<FakeButton>(dlsym(library, "XTestFakeButtonEvent"));
        key = reinterpret_cast<FakeKey>(dlsym(library, "XTestFakeKeyEvent"));
        const auto query = reinterpret_cast<QueryExtension>(dlsym(library, "XTestQueryExtension"));
        int event = 0, error = 0, major = 0, minor = 0;
        return motion && button && key && query && query(display, &event, &error, &major, &minor);
    }
};

template <typename Done>
bool waitFor(double seconds, Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

} // namespace

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    XTest xtest;
    if (!display || !xtest.load(display)) {
        std::printf("no display or no XTEST\n");
        return 3;
    }
    const Window root = DefaultRootWindow(display);
    const int screen = DefaultScreen(display);
    Window window = 0;
    int originX = 0, originY = 0;  // the window's top-left corner on the screen
    int atX = 0, atY = 0;          // where the pointer stands, in the window
    const auto moveTo = [&](int x, int y) {
        xtest.motion(display, screen, originX + x, originY + y, CurrentTime);
        XSync(display, False);
        atX = x;
        atY = y;
    };
    const auto arguments = [&](int i, int count) { return i + count < argc; };
    // A press, a tenth of a second held, and the release, each sent at once.
    const auto pressAndRelease = [&](auto send) {
        send(true);
        XSync(display, False);
        pause(100);
        send(false);
        XSync(display, False);
    };

    for (int i = 1; i < argc;) {
        const std::string step = argv[i];
        if (step == "window" && arguments(i, 2)) {
            const char* title = argv[i + 1];
            if (!waitFor(std::atof(argv[i + 2]), [&] { return (window = findWindow(display, root, title)) != 0; })) {
                std::printf("no window '%s'\n", title);
                return 1;
            }
            Window child = 0;
            XTranslateCoordinates(display, window, root, 0, 0, &originX, &originY, &child);
            i += 3;
        } else if (step == "log" && arguments(i, 3)) {
            const char* file = argv[i + 1];
            const char* text = argv[i + 2];
            if (!waitFor(std::atof(argv[i + 3]), [&] { return fileHolds(file, text); })) {
                std::printf("the log never held '%s'\n", text);
                if (window)
                    closeWindow(display, window);
                return 1;
            }
            i += 4;
        } else if (step == "move" && arguments(i, 2)) {
            moveTo(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
            i += 3;
        } else if (step == "glide" && arguments(i, 3)) {
            const int x = std::atoi(argv[i + 1]), y = std::atoi(argv[i + 2]);
            const int steps = std::max(1, std::atoi(argv[i + 3]));
            const int fromX = atX, fromY = atY;
            for (int s = 1; s <= steps; ++s) {
                moveTo(fromX + (x - fromX) * s / steps, fromY + (y - fromY) * s / steps);
                pause(20);
            }
            i += 4;
        } else if (step == "click" && arguments(i, 1)) {
            const auto button = static_cast<unsigned>(std::atoi(argv[i + 1]));
            pressAndRelease([&](bool down) { xtest.button(display, button, down, CurrentTime); });
            i += 2;
        } else if (step == "key" && arguments(i, 1)) {
            const KeySym sym = XStringToKeysym(argv[i + 1]);
            const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
            if (code == 0) {
                std::printf("no key '%s'\n", argv[i + 1]);
                return 2;
            }
            pressAndRelease([&](bool down) { xtest.key(display, code, down, CurrentTime); });
            i += 2;
        } else if (step == "sleep" && arguments(i, 1)) {
            pause(std::atoi(argv[i + 1]));
            i += 2;
        } else if (step == "close" && window) {
            closeWindow(display, window);
            i += 1;
        } else {
            std::printf("bad step '%s'\n", argv[i]);
            return 2;
        }
        std::printf("done: %s\n", step.c_str());
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
