// What the hands on an X display (the end-to-end tests' probes) share: finding the program's
// window by its title, closing it as a window manager's close button does, and reading whether
// the program's log says something yet.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace x_window {

// The first window whose name holds the title. The name is read as the bytes of its WM_NAME,
// whatever their encoding: a window named in UTF-8 (as the system's message box is) is one that
// XFetchName does not return.
inline Window findWindow(Display* display, Window top, const char* title)
{
    XTextProperty name{};
    if (XGetWMName(display, top, &name) && name.value) {
        const bool match = std::string(reinterpret_cast<const char*>(name.value), name.nitems).find(title) != std::string::npos;
        XFree(name.value);
        if (match)
            return top;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, top, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = findWindow(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

inline void closeWindow(Display* display, Window window)
{
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
}

inline bool fileHolds(const char* path, const char* text)
{
    std::ifstream in(path, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return content.find(text) != std::string::npos;
}

} // namespace x_window
