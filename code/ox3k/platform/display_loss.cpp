#include "ox3k/platform/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform {

namespace {

DisplayLostCallback g_callback = nullptr;
void* g_context = nullptr;
int g_exitCode = 1;

int ioErrorHandler(Display*) { endForLostDisplay(); }

} // namespace

void onDisplayLost(DisplayLostCallback callback, void* context, int exitCode)
{
    g_callback = callback;
    g_context = context;
    g_exitCode = exitCode;
    XSetIOErrorHandler(ioErrorHandler);
}

void endForLostDisplay()
{
    // A second loss noticed while the callback logs ends the process without calling it again.
    static bool ending = false;
    if (!ending) {
        ending = true;
        if (g_callback)
            g_callback(g_context);
    }
    _exit(g_exitCode);
}

} // namespace platform
