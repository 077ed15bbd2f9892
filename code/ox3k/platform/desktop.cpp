/*
 * Shows an error to the user in an SDL message box, or on stderr when no box can be shown, and
 * shuts SDL down. showErrorBox tries the screen first, and a false from showErrorBoxOnScreen,
 * whether the environment ruled the box out or SDL failed, sends the same text to stderr. Only the
 * box text is wrapped; stderr gets the lines at their full length.
 */
#include "ox3k/platform/desktop.h"

#include "ox3k/platform/text.h"
#include "sdl_video_system.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform {
namespace {

// An unset variable matches nothing, not even an empty value.
bool envIs(const char* name, std::string_view value)
{
    const char* set = std::getenv(name);
    return set && asciiEqualNoCase(set, value);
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
            // Interrupted before anything was written, so the same bytes are tried again.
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
    // The test comes last so that an empty text still prints its title once; "a\n" prints one
    // line, not two.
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

// The byte offset of the first `count` characters of the line; its size when it is shorter.
std::size_t bytesOfCharacters(std::string_view line, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t seen = 0; at < line.size(); ++at) {
        const bool continuation = (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80;
        // Only a character's first byte counts, so the cut never splits a UTF-8 sequence: two
        // characters of "aéb" end at byte 3.
        if (!continuation && seen++ == count)
            break;
    }
    return at;
}

// Needs a width of at least 1, so that each pass takes something off the line. With width 8,
// "/usr/share/x" becomes "/usr/" and "share/x".
void appendWrapped(std::string& out, std::string_view line, std::size_t width)
{
    for (std::size_t cut; (cut = bytesOfCharacters(line, width)) < line.size();) {
        // A blank at the cut itself still ends a line that fits.
        const std::size_t blank = line.rfind(' ', cut);
        // A slash stays on the line it ends, so unlike a blank it must lie before the cut.
        const std::size_t slash = line.rfind('/', cut - 1);
        // The later of blank and slash wins; a blank at 0 would only give an empty line.
        if (blank != std::string_view::npos && blank > 0 && (slash == std::string_view::npos || blank > slash)) {
            out.append(line.substr(0, blank));
            line.remove_prefix(blank + 1);
        } else if (slash != std::string_view::npos) {
            out.append(line.substr(0, slash + 1));
            line.remove_prefix(slash + 1);
        } else {
            out.append(line.substr(0, cut));
            line.remove_prefix(cut);
        }
        out += '\n';
    }
    out.append(line);
}

} // namespace

std::string wrapBoxText(std::string_view text, std::size_t width)
{
    if (width == 0) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size() + text.size() / width + 1);
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A '\r' goes only as part of "\r\n"; one that ends the text stays.
        if (!line.empty() && line.back() == '\r' && end != std::string_view::npos) {
            line.remove_suffix(1);
        }
        appendWrapped(out, line, width);
        if (end == std::string_view::npos) {
            return out;
        }
        out += '\n';
        text.remove_prefix(end + 1);
    }
}

bool showErrorBoxOnScreen(std::string_view title, std::string_view text)
{
    if (boxMustGoToStderr()) {
        return false;
    }
    // The strings are passed as data; SDL never formats them.
    const std::string titleZ(title);
    // SDL needs terminated strings, which a string_view does not promise, hence the copies.
    const std::string textZ = wrapBoxText(text, kBoxLineWidth);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, titleZ.c_str(), textZ.c_str(), nullptr) == 0;
}

void showErrorBox(std::string_view title, std::string_view text)
{
    if (!showErrorBoxOnScreen(title, text)) {
        writeErrorToStderr(title, text);
    }
}

void shutdownSdl()
{
    // Must come before SDL_Quit, while SDL is still running.
    releaseSdlVideoState();
    SDL_Quit();
}

} // namespace platform
