// The display around the drawing device: its modes, the desktop's work area, the system cursor,
// and the making of the device itself. The SDL video system is the real display with OpenGL
// devices.
//
// SDL's video is one per process: every SDL video system shares its cursors and its remembered
// start-up failure, which shutdownSdl() (desktop.h) releases. Main thread only.
#pragma once

#include "ox3k/platform/desktop.h"
#include "ox3k/platform/render_device.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class VideoSystem {
public:
    virtual ~VideoSystem() = default;
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;

    // The display's modes and its current (desktop) mode; no device needed. Empty / nullopt when
    // there is no display.
    virtual std::vector<DisplayMode> displayModes() = 0;
    virtual std::optional<DisplayMode> desktopDisplayMode() = 0;
    // The usable area of the primary display (without panels), in screen pixels; all zero when
    // there is no display.
    virtual Rect workArea() = 0;
    // Shows the system cursor with that shape over the game window.
    virtual void showSystemCursor(SystemCursor shape) = 0;
    // Hides the system cursor over the game window (a sprite cursor is drawn instead, or none).
    virtual void hideCursor() = 0;
    // Opens the window and its drawing device. nullptr with *error set ("video": no video
    // driver, "context": no OpenGL 3.3 context, no framebuffer, or a back buffer the device
    // cannot hold) when it cannot.
    virtual std::unique_ptr<RenderDevice> createDevice(const RenderDevice::Config& config, std::string* error) = 0;

protected:
    VideoSystem() = default;
};

// The real display through SDL; its devices are OpenGL devices. The cursor calls do nothing
// while SDL video is not running; the work area starts it (and a failure to is remembered).
std::unique_ptr<VideoSystem> makeSdlVideoSystem();

} // namespace platform
