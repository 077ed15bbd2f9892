// Where the program's folders are on Linux, in place of the Windows shell folders.
//
// Every folder returned ends in '/'. A folder the system cannot give is nullopt; the file
// server then falls back as the shell-folder failure does (to the temporary folder).
#pragma once

#include <optional>
#include <string>

namespace platform {

// The Windows shell folders the engine names, in the order the file server assigns them.
enum class ShellFolder {
    Profile,          // userprof:   saves go below it
    Documents,        // userdocs:
    Music,            // usermusic:
    Video,            // uservideo:
    Desktop,          // userdesktop:
    StartMenu,        // userstart:
    Programs,         // userprogs:
    AppData,          // userappdata: log, profiles, screenshots
    CommonDocuments,  // alldocs:
    CommonMusic,      // allmusic:
    CommonVideo,      // allvideo:
    CommonStartMenu,  // allstart:
    CommonPrograms,   // allprogs:
    CommonAppData,    // allappdata:
};

// userappdata, allappdata and userprof: $XDG_DATA_HOME (default ~/.local/share).
// Documents, music, videos, desktop: the XDG user folders of $XDG_CONFIG_HOME/user-dirs.dirs,
// else $HOME (the desktop: $HOME/Desktop); the common ones are the user's, as Linux has no
// shared writable equivalent. Start menu and programs: $XDG_DATA_HOME/applications.
std::optional<std::string> shellFolder(ShellFolder which);

// $TMPDIR when it names an absolute folder, else "/tmp/".
std::string tempFolder();
// $XDG_RUNTIME_DIR when set and absolute, else nullopt.
std::optional<std::string> runtimeFolder();
// The folder of the running executable (from /proc/self/exe).
std::string exeFolder();

// Reads one folder of an XDG user-dirs file ("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"" lines). key is
// the variable name; "$HOME" at the start of a value is replaced by home. nullopt when the key
// is missing or its value is not an absolute path. Exposed for tests and fuzzing.
std::optional<std::string> parseUserDirs(std::string_view fileText, std::string_view key, std::string_view home);

} // namespace platform
