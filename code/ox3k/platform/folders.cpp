/*
 * Resolves shell folder kinds to XDG locations on disk, and finds the temporary, runtime and
 * executable folders. Lookups try an environment variable first and then, where there is one, a
 * default, usually under the home folder. Documents, music, video and desktop also consult
 * user-dirs.dirs in the configuration folder, through parseUserDirs. The folder lookups return
 * paths ending in '/', so a name can be appended directly. Nothing is cached, created or checked
 * for existence here.
 */
#include "ox3k/platform/folders.h"

#include "ox3k/platform/files.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {
namespace {

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// An environment variable naming an absolute path; XDG treats relative values as unset.
std::optional<std::string> absoluteEnv(const char* name)
{
    // An empty value fails the test too, since its first character is the terminator.
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::nullopt;
    return withSlash(value);
}

std::optional<std::string> homeFolder()
{
    if (auto home = absoluteEnv("HOME"))
        return home;
    // getpwuid returns static storage that a later call may overwrite, so the path is copied into
    // a string before returning.
    const passwd* pw = getpwuid(getuid());
    if (pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return withSlash(pw->pw_dir);
    return std::nullopt;
}

std::optional<std::string> dataHome()
{
    if (auto data = absoluteEnv("XDG_DATA_HOME"))
        return data;
    if (auto home = homeFolder())
        return *home + ".local/share/";
    return std::nullopt;
}

std::optional<std::string> configHome()
{
    if (auto config = absoluteEnv("XDG_CONFIG_HOME"))
        return config;
    if (auto home = homeFolder())
        return *home + ".config/";
    return std::nullopt;
}

// One XDG user folder, falling back as xdg-user-dir does.
std::optional<std::string> userFolder(std::string_view key, std::string_view fallback)
{
    const auto home = homeFolder();
    if (!home)
        return std::nullopt;
    if (const auto config = configHome()) {
        if (const auto text = readWholeFile(*config + "user-dirs.dirs")) {
            // homeFolder always ends in '/', so there is a character to drop. Without this,
            // "$HOME/Music" would expand with a double slash.
            const std::string homeNoSlash = home->substr(0, home->size() - 1);
            if (auto folder = parseUserDirs(*text, key, homeNoSlash))
                return withSlash(*folder);
        }
    }
    // Reached when the file is missing or has no usable entry for the key; an empty fallback
    // yields the home folder itself.
    return *home + std::string(fallback);
}

std::optional<std::string> applicationsFolder()
{
    if (auto data = dataHome())
        return *data + "applications/";
    return std::nullopt;
}

} // namespace

std::optional<std::string> parseUserDirs(std::string_view text, std::string_view key, std::string_view home)
{
    std::optional<std::string> found;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // On a last line without a newline this moves past the end, which stops the loop.
        pos = end + 1;

        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // The size test keeps line[key.size()] in range, and requiring '=' there stops a key from
        // matching a longer name that begins with it.
        if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=')
            continue;
        std::string_view value = line.substr(key.size() + 1);
        // Values are written as "path" with \" and \\ escapes; $HOME may start them.
        if (value.size() < 2 || value.front() != '"')
            continue;
        std::string out;
        bool closed = false;
        for (std::size_t i = 1; i < value.size(); ++i) {
            const char c = value[i];
            // The escaped character is copied unexamined, so \" does not close the value. A
            // backslash in last place is kept as text, and the line is then dropped as unclosed.
            if (c == '\\' && i + 1 < value.size()) {
                out += value[++i];
            } else if (c == '"') {
                closed = true;
                break;
            } else {
                out += c;
            }
        }
        if (!closed)
            continue;
        // With home "/home/a", "$HOME/Music" becomes "/home/a/Music"; "$HOMEX/Music" stays as it
        // is and is rejected below as not absolute.
        if (out.rfind("$HOME", 0) == 0 && (out.size() == 5 || out[5] == '/'))
            out = std::string(home) + out.substr(5);
        if (out.empty() || out.front() != '/')
            continue;
        found = out; // the last assignment wins, as when the file is sourced by a shell
    }
    return found;
}

// Per-user and common variants share one folder.
std::optional<std::string> shellFolder(ShellFolder which)
{
    switch (which) {
    case ShellFolder::Profile:
    case ShellFolder::AppData:
    case ShellFolder::CommonAppData:
        return dataHome();
    case ShellFolder::Documents:
    case ShellFolder::CommonDocuments:
        return userFolder("XDG_DOCUMENTS_DIR", "");
    case ShellFolder::Music:
    case ShellFolder::CommonMusic:
        return userFolder("XDG_MUSIC_DIR", "");
    case ShellFolder::Video:
    case ShellFolder::CommonVideo:
        return userFolder("XDG_VIDEOS_DIR", "");
    case ShellFolder::Desktop:
        return userFolder("XDG_DESKTOP_DIR", "Desktop/");
    case ShellFolder::StartMenu:
    case ShellFolder::Programs:
    case ShellFolder::CommonStartMenu:
    case ShellFolder::CommonPrograms:
        return applicationsFolder();
    }
    return std::nullopt;
}

std::string tempFolder()
{
    if (auto tmp = absoluteEnv("TMPDIR"))
        return *tmp;
    return "/tmp/";
}

std::optional<std::string> runtimeFolder() { return absoluteEnv("XDG_RUNTIME_DIR"); }

std::string exeFolder()
{
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return "./";
    // readlink writes no terminator, so its returned length sets the end.
    buffer.resize(static_cast<std::size_t>(n));
    const std::size_t slash = buffer.rfind('/');
    return slash == std::string::npos ? std::string("./") : buffer.substr(0, slash + 1);
}

} // namespace platform
