/*
 * A video system with no real display behind it: it reports one fixed 1024x768 mode as mode list,
 * desktop and work area, and makes null render devices after checking the requested size.
 */
#include "ox3k/platform/video_system.h"

namespace platform {

// The desktop is copied from the mode list, so m_modes must be declared before m_desktop.
NullVideoSystem::NullVideoSystem()
    : m_modes{DisplayMode{1024, 768, 0, PixelFormat::X8R8G8B8}}
    , m_desktop(m_modes.front())
    , m_workArea{0, 0, 1024, 768}
{
}

std::unique_ptr<NullRenderDevice> NullVideoSystem::createNullDevice(const RenderDevice::Config& config, std::string* error)
{
    auto fail = [error](const std::string& what) {
        if (error) *error = what;
        return std::unique_ptr<NullRenderDevice>();
    };
    // A set failure text refuses every request, before the size is looked at.
    if (!m_failure.empty()) return fail(m_failure);
    // The back buffer is a texture on every device.
    if (config.backBufferWidth <= 0 || config.backBufferHeight <= 0
        || config.backBufferWidth > NullRenderDevice::kMaxTextureSize
        || config.backBufferHeight > NullRenderDevice::kMaxTextureSize) {
        return fail("context");
    }
    // Without a desktop mode the device is given a desktop of 0 by 0.
    return std::make_unique<NullRenderDevice>(config, m_desktop ? m_desktop->width : 0, m_desktop ? m_desktop->height : 0);
}

std::unique_ptr<RenderDevice> NullVideoSystem::createDevice(const RenderDevice::Config& config, std::string* error)
{
    return createNullDevice(config, error);
}

std::unique_ptr<NullVideoSystem> makeNullVideoSystem() { return std::make_unique<NullVideoSystem>(); }

} // namespace platform
