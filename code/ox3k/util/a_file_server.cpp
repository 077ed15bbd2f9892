/*
 * Keeps a table of folder aliases and uses it to turn paths written as alias:rest into real ones
 * for creating folders and deleting files. The constructor lends the object to the file functions
 * and then fills in the built-in aliases, and the destructor withdraws it again. Folders given to
 * setAssign go through manglePath themselves, so an alias can be defined by another one, but only
 * by one that is already in the table. The existence queries hand their path on unresolved to the
 * file functions.
 */
#include "ox3k/util/a_file_server.h"

#include "ox3k/platform/files.h"
#include "ox3k/platform/folders.h"
#include "ox3k/util/a_file.h"
#include "a_file_aliases.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <optional>

namespace {

struct BuiltInFolder {
    const char* alias;
    platform::ShellFolder folder;
};

constexpr BuiltInFolder kShellFolders[] = {
    {"userprof", platform::ShellFolder::Profile},
    {"userdocs", platform::ShellFolder::Documents},
    {"usermusic", platform::ShellFolder::Music},
    {"uservideo", platform::ShellFolder::Video},
    {"userdesktop", platform::ShellFolder::Desktop},
    {"userstart", platform::ShellFolder::StartMenu},
    {"userprogs", platform::ShellFolder::Programs},
    {"userappdata", platform::ShellFolder::AppData},
    {"alldocs", platform::ShellFolder::CommonDocuments},
    {"allmusic", platform::ShellFolder::CommonMusic},
    {"allvideo", platform::ShellFolder::CommonVideo},
    {"allstart", platform::ShellFolder::CommonStartMenu},
    {"allprogs", platform::ShellFolder::CommonPrograms},
    {"allappdata", platform::ShellFolder::CommonAppData},
};

} // namespace

const std::string& file_getExePath()
{
    // Asked of the platform at the first call only; later calls return a reference to the same
    // string.
    static const std::string path = platform::exeFolder();
    return path;
}

aFileServer::aFileServer()
{
    file_lendAliases(this);
    // The order of these assignments matters: temp may fall back on "home:" and the shell folders
    // on "temp:", and each fallback is resolved at the moment it is assigned.
    setAssign("home", file_getExePath());
    // A temporary folder at the root of the file system is no place for our files.
    const std::string temp = platform::tempFolder();
    setAssign("temp", temp == "/" ? std::string("home:") : temp);
    for (const auto& entry : kShellFolders)
        setAssign(entry.alias, platform::shellFolder(entry.folder).value_or("temp:"));
}

aFileServer::~aFileServer()
{
    // Another server may have lent its aliases since; those must stay in place.
    if (file_aliases() == this)
        file_lendAliases(nullptr);
}

void aFileServer::setAssign(const std::string& alias, const std::string& folder)
{
    // manglePath does not look up a prefix of one character, so such an alias could never be used.
    if (alias.size() < 2) {
        a_log("aFileServer::setAssign(%s) less than 2 chars, ignored", alias.c_str());
        return;
    }
    // The first assignment of home, made by the constructor, passes because the table has no entry
    // yet; later ones are refused.
    if (platform::asciiEqualNoCase(alias, "home") && m_aliases.count(alias) != 0) {
        a_log("aFileServer::setAssign(%s) override failed!", alias.c_str());
        return;
    }
    // An existing entry keeps the letter case of its first assignment.
    m_aliases.insert_or_assign(alias, manglePath(folder));
}

// The folder and the rest are joined as they stand, with no separator put between them. With temp
// assigned to "/tmp/x/", "temp:a/b" becomes "/tmp/x/a/b" and aliasFolderLength 7. An unknown alias
// is logged and the path comes back unchanged, with length 0.
std::string aFileServer::manglePath(const std::string& path, std::size_t* aliasFolderLength) const
{
    if (aliasFolderLength)
        *aliasFolderLength = 0;
    const std::size_t colon = path.find(':');
    // A colon at index 1 follows a single letter, as in the drive prefix "C:", and is not an
    // alias.
    if (colon == std::string::npos || colon <= 1)
        return path;
    const auto it = m_aliases.find(std::string_view(path).substr(0, colon));
    if (it == m_aliases.end()) {
        a_log("aFileServer::manglePath(%s) not valid!", path.c_str());
        return path;
    }
    if (aliasFolderLength)
        *aliasFolderLength = it->second.size();
    return it->second + path.substr(colon + 1);
}

// Creates the levels from the top down: "/a/b" gives "/a" and then "/a/b". An empty path and "/"
// succeed without anything being created.
bool aFileServer::makeDir(const std::string& path)
{
    const std::string real = manglePath(path);
    // Every prefix that ends before a separator names one level; the root "/" is skipped.
    for (std::size_t i = 1; i <= real.size(); ++i) {
        const bool atEnd = i == real.size();
        if (!atEnd && real[i] != '/' && real[i] != '\\')
            continue;
        // With a trailing separator the last level was already made in the previous round.
        if (atEnd && (real[i - 1] == '/' || real[i - 1] == '\\'))
            break;
        const std::string level = real.substr(0, i);
        if (platform::makeDirectory(level) == platform::MakeDirResult::ParentMissing) {
            a_log("aFileServer::makeDir(%s...) failed!", level.c_str());
            return false;
        }
    }
    // Other failures were let pass (a protected level that exists refuses creation); what
    // counts is whether the folder is there now.
    if (real.size() > 1 && !platform::isDirectory(real)) {
        std::string shown = real;
        while (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\'))
            shown.pop_back();
        a_log("aFileServer::makeDir(%s...) failed!", shown.c_str());
        return false;
    }
    return true;
}

bool aFileServer::deleteFile(const std::string& path)
{
    if (platform::removeFile(manglePath(path)))
        return true;
    a_log("aFileServer::deleteFile(%s) failed!", path.c_str());
    return false;
}

// Larger limits are stored as 0xFFFFFFFF.
void aFileServer::setMaxMemberSize(u64 bytes) { m_maxMemberSize = std::min<u64>(bytes, 0xFFFFFFFFu); }

bool aFileServer::isExist(const std::string& path, bool alsoArchives)
{
    return alsoArchives ? file_isExist(path) : file_isExistOnDisk(path);
}

bool aFileServer::isDirExist(const std::string& path, bool alsoArchives)
{
    return alsoArchives ? file_isDirExist(path) : file_isDir(path);
}
