#include "sdl_video_system.h"

#include "opengl_render_device.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace platform {
namespace {

PixelFormat displayFormat(Uint32 sdlFormat)
{
    const int bits = SDL_BITSPERPIXEL(sdlFormat);
    if (bits >= 24) return PixelFormat::X8R8G8B8;
    if (bits == 16) return PixelFormat::R5G6B5;
    return PixelFormat::Unknown;
}

DisplayMode toDisplayMode(const SDL_DisplayMode& mode)
{
    return DisplayMode{mode.w, mode.h, mode.refresh_rate, displayFormat(mode.format)};
}

// True when SDL_VIDEODRIVER (a name, or a comma-separated list of names) asks for the driver.
bool driverAsked(const char* driver)
{
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr || driver == nullptr)
        return false;
    const std::string_view wanted(driver);
    std::string_view list(asked);
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        if (name.size() == wanted.size()
            && std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               }))
            return true;
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return false;
}

// Why SDL video did not start, for the user: SDL's own words are about drivers, not about the
// display the user forgot.
std::string startFailure()
{
    const std::string sdl = SDL_GetError();
    const bool noDisplay = !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY");
    if (const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER); asked != nullptr && *asked != '\0')
        return "the video driver \"" + std::string(asked) + "\" named by SDL_VIDEODRIVER could not be started ("
            + sdl + (noDisplay ? "; neither DISPLAY nor WAYLAND_DISPLAY is set)" : ")");
    if (noDisplay)
        return "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return "the display could not be opened (" + sdl + ")";
}

// SDL falls back on a driver that shows nothing when no display can be reached: a game would
// then run for ever in a window nobody sees, which no-one can close. Only a run that asked for
// such a driver gets one. Empty when the running driver is fine.
std::string invisibleDriverFailure()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)
        || driverAsked(driver))
        return {};
    std::string text = "there is no display to open the window on";
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY"))
        text += " (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    else
        text += " (the display named by DISPLAY or WAYLAND_DISPLAY could not be reached)";
    return text + "; SDL_VIDEODRIVER=offscreen runs without one, showing nothing";
}

// Starts SDL video for one use, refusing a display nobody sees; the failure, in words for the
// user, or empty.
std::string startVideo()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return startFailure();
    std::string failure = invisibleDriverFailure();
    if (!failure.empty())
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return failure;
}

// Holds SDL video for a query made without a device; SDL counts the users of the subsystem,
// so this is balanced with whatever else keeps it open.
class VideoUse {
public:
    VideoUse() : m_failure(startVideo()) {}
    ~VideoUse()
    {
        if (m_failure.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoUse(const VideoUse&) = delete;
    VideoUse& operator=(const VideoUse&) = delete;
    bool ready() const { return m_failure.empty(); }
    const std::string& failure() const { return m_failure; }

private:
    std::string m_failure;
};

// The work area's own attempt to start SDL video. A failure (no display) is remembered so a
// headless run does not pay for a failed driver probe on every refresh.
enum class VideoState { Untried, Ready, Failed };
VideoState g_video = VideoState::Untried;

bool ensureVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        return true;
    }
    if (g_video == VideoState::Untried) {
        g_video = startVideo().empty() ? VideoState::Ready : VideoState::Failed;
    }
    return g_video == VideoState::Ready;
}

constexpr std::array<std::pair<SystemCursor, SDL_SystemCursor>, 7> kCursorShapes{{
    {SystemCursor::Arrow, SDL_SYSTEM_CURSOR_ARROW},
    {SystemCursor::IBeam, SDL_SYSTEM_CURSOR_IBEAM},
    {SystemCursor::Wait, SDL_SYSTEM_CURSOR_WAIT},
    {SystemCursor::Cross, SDL_SYSTEM_CURSOR_CROSSHAIR},
    {SystemCursor::SizeAll, SDL_SYSTEM_CURSOR_SIZEALL},
    {SystemCursor::No, SDL_SYSTEM_CURSOR_NO},
    {SystemCursor::Hand, SDL_SYSTEM_CURSOR_HAND},
}};

// One cursor per shape, made on first use and kept until shutdown: SDL_SetCursor does not take
// ownership, and the shell switches shapes often.
std::array<SDL_Cursor*, kCursorShapes.size()> g_cursors{};

std::size_t cursorSlot(SystemCursor shape)
{
    for (std::size_t i = 0; i < kCursorShapes.size(); ++i) {
        if (kCursorShapes[i].first == shape) {
            return i;
        }
    }
    return 0; // an unknown resource number shows the arrow
}

class SdlVideoSystem final : public VideoSystem {
public:
    std::vector<DisplayMode> displayModes() override;
    std::optional<DisplayMode> desktopDisplayMode() override;
    Rect workArea() override;
    void showSystemCursor(SystemCursor shape) override;
    void hideCursor() override;
    std::unique_ptr<RenderDevice> createDevice(const RenderDevice::Config& config, std::string* error) override;
    std::string lastFailure() const override { return m_failure; }

private:
    // Notes the outcome of a start of SDL video; true when it started.
    bool note(const VideoUse& video)
    {
        if (!video.ready()) m_failure = video.failure();
        return video.ready();
    }

    std::string m_failure;
};

std::unique_ptr<RenderDevice> SdlVideoSystem::createDevice(const RenderDevice::Config& config, std::string* error)
{
    // Held across the device's own start, so the driver checked is the one the device gets.
    VideoUse video;
    if (!note(video)) {
        if (error) *error = "video";
        return nullptr;
    }
    auto device = createOpenGLRenderDevice(config, error);
    if (!device) m_failure = std::string("the window or its OpenGL 3.3 context could not be made (") + SDL_GetError() + ")";
    return device;
}

std::vector<DisplayMode> SdlVideoSystem::displayModes()
{
    std::vector<DisplayMode> modes;
    VideoUse video;
    if (!note(video) || SDL_GetNumVideoDisplays() < 1) return modes;
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        // Drivers without a mode list (the headless one) report a single empty mode.
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0) modes.push_back(toDisplayMode(mode));
    }
    // A display always has at least the mode it is in.
    SDL_DisplayMode desktop;
    if (modes.empty() && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        modes.push_back(toDisplayMode(desktop));
    }
    return modes;
}

std::optional<DisplayMode> SdlVideoSystem::desktopDisplayMode()
{
    VideoUse video;
    if (!note(video) || SDL_GetNumVideoDisplays() < 1) return std::nullopt;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return std::nullopt;
    return toDisplayMode(mode);
}

Rect SdlVideoSystem::workArea()
{
    if (!ensureVideo()) {
        return {};
    }
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) {
        return {};
    }
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

void SdlVideoSystem::showSystemCursor(SystemCursor shape)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return;
    }
    const std::size_t slot = cursorSlot(shape);
    if (!g_cursors[slot]) {
        g_cursors[slot] = SDL_CreateSystemCursor(kCursorShapes[slot].second);
    }
    // Drivers without system cursors (offscreen) return null; the current cursor then stays.
    if (g_cursors[slot]) {
        SDL_SetCursor(g_cursors[slot]);
    }
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlVideoSystem::hideCursor()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(SDL_DISABLE);
    }
}

} // namespace

std::unique_ptr<VideoSystem> makeSdlVideoSystem() { return std::make_unique<SdlVideoSystem>(); }

void releaseSdlVideoState()
{
    for (SDL_Cursor*& cursor : g_cursors) {
        if (cursor) {
            SDL_FreeCursor(cursor);
            cursor = nullptr;
        }
    }
    g_video = VideoState::Untried;
}

} // namespace platform
