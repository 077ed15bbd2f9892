// The display around the drawing device: its modes, the desktop's work area, the system cursor,
// and the making of the device itself. An interface with the SDL video system (the real display,
// OpenGL devices) and a null one for runs without a display, which tests configure.
//
// SDL's video is one per process: every SDL video system shares its cursors and its remembered
// start-up failure, which shutdownSdl() (desktop.h) releases. Main thread only.
#pragma once

#include "ox3k/platform/desktop.h"
#include "ox3k/platform/null_render_device.h"
#include "ox3k/platform/render_device.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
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
    // Why the last call that failed could not have the display or the device, in words for the
    // user ("there is no display to open the window on ..."); empty when none failed or when
    // nothing more is known than the error word.
    virtual std::string lastFailure() const { return {}; }

protected:
    VideoSystem() = default;
};

// The real display through SDL; its devices are OpenGL devices. The cursor calls do nothing
// while SDL video is not running; the work area starts it (and a failure to is remembered).
// A driver that shows nothing (offscreen, dummy) is only used when SDL_VIDEODRIVER names it:
// SDL's fall-back on it when no display can be reached counts as no display.
std::unique_ptr<VideoSystem> makeSdlVideoSystem();

// A display that is not there: no SDL, no GL. It reports what it is configured with and makes
// null devices, and records the system cursor it is asked to show. Out of the box: one 1024x768
// 32-bit mode (refresh rate unknown) that is also the desktop's, and a work area of that size.
class NullVideoSystem final : public VideoSystem {
public:
    NullVideoSystem();

    void setDisplayModes(std::vector<DisplayMode> modes) { m_modes = std::move(modes); }
    // nullopt: no display (null devices then fill their back buffer's size in full screen).
    void setDesktopDisplayMode(std::optional<DisplayMode> mode) { m_desktop = mode; }
    void setWorkArea(const Rect& area) { m_workArea = area; }
    // Makes device creation fail with the word ("video" or "context", as the OpenGL device
    // reports); an empty word lets it succeed again.
    void failDeviceCreation(std::string error) { m_failure = std::move(error); }

    // The system cursor asked for so far, oldest first: a shape shown, or nullopt for hidden.
    const std::vector<std::optional<SystemCursor>>& cursorRequests() const { return m_cursorRequests; }

    std::vector<DisplayMode> displayModes() override { return m_modes; }
    std::optional<DisplayMode> desktopDisplayMode() override { return m_desktop; }
    Rect workArea() override { return m_workArea; }
    void showSystemCursor(SystemCursor shape) override { m_cursorRequests.emplace_back(shape); }
    void hideCursor() override { m_cursorRequests.emplace_back(std::nullopt); }
    std::unique_ptr<RenderDevice> createDevice(const RenderDevice::Config& config, std::string* error) override;
    // createDevice with the null device's own type, for tests that look at its window state.
    std::unique_ptr<NullRenderDevice> createNullDevice(const RenderDevice::Config& config, std::string* error);

private:
    std::vector<DisplayMode> m_modes;
    std::optional<DisplayMode> m_desktop;
    Rect m_workArea;
    std::string m_failure;
    std::vector<std::optional<SystemCursor>> m_cursorRequests;
};

std::unique_ptr<NullVideoSystem> makeNullVideoSystem();

} // namespace platform
