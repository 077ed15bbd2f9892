// What happens when the X display goes away under a running program, or refuses one of its
// requests (another client destroyed the window it draws into).
//
// Xlib's own answer to a broken display connection is to print a line and call exit(), from
// inside whatever Xlib call noticed it (the buffer swap, the event pump): exit handlers then run
// in the middle of a frame, with locks held, and can wait for ever. Its answer to a refused
// request is the same exit() from its default error handler. Instead the process ends here: the
// callback says why and keeps what must not be lost (it must not draw, wait for events or make
// any other request of the display), then the process exits at once with the code, running no
// exit handlers and no static destructors.
#pragma once

namespace platform {

// Why the display cannot be used any more.
enum class DisplayLoss {
    // The connection to the X server broke (the session ended, the server went away).
    ConnectionLost,
    // The server refused a request: the detail names the error and the request.
    RequestRefused,
};

// The detail is a short text for the log ("BadDrawable (invalid Pixmap or Window parameter),
// request 130.3"), empty for a lost connection.
using DisplayLostCallback = void (*)(void* context, DisplayLoss loss, const char* detail);

// Installs the handlers for every display connection of the process (Xlib's I/O error handler
// and its error handler), replacing an earlier callback. Main thread, before the window opens:
// the video system then passes the errors it does not expect on to them.
void onDisplayLost(DisplayLostCallback callback, void* context, int exitCode);

// What the handlers do, without a display to lose (tests): calls the callback and exits.
[[noreturn]] void endForLostDisplay(DisplayLoss loss = DisplayLoss::ConnectionLost, const char* detail = "");

} // namespace platform
