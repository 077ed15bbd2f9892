#include "ox3k/platform/display_loss.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {

DisplayLostCallback g_callback = nullptr;
void* g_context = nullptr;
int g_exitCode = 1;

int ioErrorHandler(Display*) { endForLostDisplay(); }

int errorHandler(Display* display, XErrorEvent* error)
{
    // Reads Xlib's own error texts: no request of the server.
    char name[128] = {};
    XGetErrorText(display, error->error_code, name, sizeof name);
    char detail[192];
    std::snprintf(detail, sizeof detail, "%s, request %u.%u", name, static_cast<unsigned>(error->request_code),
        static_cast<unsigned>(error->minor_code));
    endForLostDisplay(DisplayLoss::RequestRefused, detail);
}

} // namespace

void onDisplayLost(DisplayLostCallback callback, void* context, int exitCode)
{
    g_callback = callback;
    g_context = context;
    g_exitCode = exitCode;
    XSetIOErrorHandler(ioErrorHandler);
    XSetErrorHandler(errorHandler);
}

void endForLostDisplay(DisplayLoss loss, const char* detail)
{
    // A second loss noticed while the callback runs ends the process without calling it again.
    static bool ending = false;
    if (!ending) {
        ending = true;
        if (g_callback)
            g_callback(g_context, loss, detail ? detail : "");
    }
    _exit(g_exitCode);
}

} // namespace platform
