// The OpenGL drawing device: an SDL window with an OpenGL 3.3 core context, the back buffer as a
// framebuffer object. Made by the SDL video system. Internal to the platform layer.
#pragma once

#include "ox3k/platform/render_device.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

// Opens the window and the context. nullptr with *error set ("video": no video driver,
// "context": no OpenGL 3.3 context or no framebuffer) when it cannot.
std::unique_ptr<RenderDevice> createOpenGLRenderDevice(const RenderDevice::Config& config, std::string* error);

// The size in pixels of what the window shows of its drawable now (0 x 0 without a window): the
// picture is letterboxed into it and the mouse mapped through it. Asks the window system itself
// where SDL's own answer can be the size it requested rather than the one it got.
void presentedSurfaceSize(SDL_Window* window, int& width, int& height);

} // namespace platform
