// The size of the surface the OpenGL device presents into, as the window system has it.
#include "opengl_render_device.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace platform {

void presentedSurfaceSize(SDL_Window* window, int& width, int& height)
{
    width = 0;
    height = 0;
    if (!window) return;
    SDL_GL_GetDrawableSize(window, &width, &height);
#if defined(SDL_VIDEO_DRIVER_X11)
    // On X11 SDL reports the size it asked for: a full-screen request on a desktop without a
    // window manager leaves the window as it was, while SDL already answers with the screen's
    // size. The X window is the drawable the context renders into, so its own size is the truth.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned int w = 0, h = 0, border = 0, depth = 0;
        if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) != 0
            && w > 0 && h > 0) {
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        }
    }
#endif
}

} // namespace platform
