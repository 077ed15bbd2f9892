// The OpenGL drawing device: an SDL window with an OpenGL 3.3 core context, the back buffer as a
// framebuffer object. Made by the SDL video system. Internal to the platform layer.
#pragma once

#include "ox3k/platform/render_device.h"

#include <memory>
#include <string>

namespace platform {

// Opens the window and the context. nullptr with *error set ("video": no video driver,
// "context": no OpenGL 3.3 context or no framebuffer) when it cannot.
std::unique_ptr<RenderDevice> createOpenGLRenderDevice(const RenderDevice::Config& config, std::string* error);

} // namespace platform
