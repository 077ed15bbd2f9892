#include "sdl_video_system.h"

#include "opengl_render_device.h"

#include <SDL.h>

#include <array>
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

// Holds SDL video for a query made without a device; SDL counts the users of the subsystem,
// so this is balanced with whatever else keeps it open.
class VideoUse {
public:
    VideoUse() : m_ready(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoUse()
    {
        if (m_ready) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoUse(const VideoUse&) = delete;
    VideoUse& operator=(const VideoUse&) = delete;
    bool ready() const { return m_ready; }

private:
    bool m_ready;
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
        g_video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? VideoState::Ready : VideoState::Failed;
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
    std::unique_ptr<RenderDevice> createDevice(const RenderDevice::Config& config, std::string* error) override
    {
        return createOpenGLRenderDevice(config, error);
    }
};

std::vector<DisplayMode> SdlVideoSystem::displayModes()
{
    std::vector<DisplayMode> modes;
    VideoUse video;
    if (!video.ready() || SDL_GetNumVideoDisplays() < 1) return modes;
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
    if (!video.ready() || SDL_GetNumVideoDisplays() < 1) return std::nullopt;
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
