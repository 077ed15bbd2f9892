// What happens when the X display goes away under a running program.
//
// Xlib's own answer to a broken display connection is to print a line and call exit(), from
// inside whatever Xlib call noticed it (the buffer swap, the event pump): exit handlers then run
// in the middle of a frame, with locks held, and can wait for ever. Instead the process ends
// here: the callback says why (it must only log and write to stderr), then the process exits at
// once with the code, running no exit handlers and no static destructors.
#pragma once

namespace platform {

using DisplayLostCallback = void (*)(void* context);

// Installs the handler for every display connection of the process (Xlib's I/O error handler),
// replacing an earlier callback. Main thread, before or after the window opens.
void onDisplayLost(DisplayLostCallback callback, void* context, int exitCode);

// What the handler does, without a display to lose (tests): calls the callback and exits.
[[noreturn]] void endForLostDisplay();

} // namespace platform
