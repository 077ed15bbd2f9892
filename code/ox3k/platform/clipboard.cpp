/*
 * Carries UTF-16 text to and from the system clipboard as UTF-8 through SDL, unless another
 * clipboard has been installed in its place.
 */
#include "ox3k/platform/clipboard.h"

#include <SDL.h>

namespace platform {

namespace {

// SDL takes a C string, so text ends at its first NUL; the in-memory clipboard cuts there too:
// "ab\0cd" gives "ab".
std::u16string upToNul(std::u16string_view text)
{
    const std::size_t end = text.find(u'\0');
    return std::u16string(end == std::u16string_view::npos ? text : text.substr(0, end));
}

Clipboard* g_installed = nullptr;

} // namespace

bool SdlClipboard::setText(std::u16string_view text)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    const std::string bytes = utf16ToUtf8(upToNul(text));
    return SDL_SetClipboardText(bytes.c_str()) == 0;
}

std::u16string SdlClipboard::text()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText())
        return {};
    char* bytes = SDL_GetClipboardText();
    if (!bytes)
        return {};
    std::u16string result = utf8ToUtf16(bytes);
    // SDL allocated this copy, so SDL must free it.
    SDL_free(bytes);
    return result;
}

bool MemoryClipboard::setText(std::u16string_view text)
{
    if (!writable)
        return false;
    contents = upToNul(text);
    ++writes;
    return true;
}

Clipboard& clipboard()
{
    static SdlClipboard sdl;
    return g_installed ? *g_installed : sdl;
}

void setClipboard(Clipboard* replacement)
{
    // Only the pointer is kept: the replacement must outlive its use, and null brings SDL back.
    g_installed = replacement;
}

} // namespace platform
