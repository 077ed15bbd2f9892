#include "ox3k/platform/desktop.h"

#include "ox3k/platform/text.h"

#include <SDL.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform {
namespace {

// The desktop's own attempt to start SDL video. A failure (no display) is remembered so a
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

void freeCursors()
{
    for (SDL_Cursor*& cursor : g_cursors) {
        if (cursor) {
            SDL_FreeCursor(cursor);
            cursor = nullptr;
        }
    }
}

bool envIs(const char* name, std::string_view value)
{
    const char* set = std::getenv(name);
    return set && asciiEqualNoCase(set, value);
}

bool envSet(const char* name)
{
    const char* set = std::getenv(name);
    return set && *set;
}

bool boxMustGoToStderr()
{
    return envIs("OX3K_NO_MESSAGE_BOX", "1") || (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY"))
        || envIs("SDL_VIDEODRIVER", "offscreen") || envIs("SDL_VIDEODRIVER", "dummy");
}

// Raw write(): the crash handler shows its box after a fault, when stdio may be unusable.
void writeAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// "<title>: <line>" for every line, so each stays recognisable when stderr is interleaved.
void writeErrorToStderr(std::string_view title, std::string_view text)
{
    do {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        writeAll(title);
        writeAll(": ");
        writeAll(line);
        writeAll("\n");
    } while (!text.empty());
}

} // namespace

Rect desktopWorkArea()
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

void showSystemCursor(SystemCursor shape)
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

void hideCursor()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_ShowCursor(SDL_DISABLE);
    }
}

void showErrorBox(std::string_view title, std::string_view text)
{
    if (!boxMustGoToStderr()) {
        // The strings are passed as data; SDL never formats them.
        const std::string titleZ(title);
        const std::string textZ(text);
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titleZ.c_str(), textZ.c_str(), nullptr) == 0) {
            return;
        }
    }
    writeErrorToStderr(title, text);
}

void shutdownSdl()
{
    freeCursors();
    SDL_Quit();
    g_video = VideoState::Untried;
}

} // namespace platform
