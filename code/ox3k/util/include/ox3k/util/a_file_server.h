// aFileServer: the table of path aliases. Every file name in the system is an alias, a colon
// and a path below the alias's folder ("home:Game.ini", "gamedata:Images/"); the server turns
// such a name into a real path (mangling), creates folder chains and deletes files.
//
// The engine owns the one server; while it lives, the file functions mangle every name through
// it and take its limit on files read whole (maxMemberSize). Main thread only.
#pragma once

#include "ox3k/platform/text.h"
#include "ox3k/platform/types.h"

#include <map>
#include <string>

class aFileServer {
public:
    // The default of maxMemberSize: far above any real data file, far below what a few
    // megabytes of deflate can claim to hold.
    static constexpr u64 kDefaultMaxMemberSize = u64{256} << 20;

    // Lends its table to the file functions and assigns the sixteen built-in aliases: "home"
    // (the executable's folder), "temp", and the user and common shell folders.
    aFileServer();
    ~aFileServer();
    aFileServer(const aFileServer&) = delete;
    aFileServer& operator=(const aFileServer&) = delete;

    // Defines or redefines an alias (compared without ASCII case). The folder is mangled when
    // assigned, so redefining an alias later does not move aliases defined through it. Aliases
    // shorter than 2 characters, and "home" once set, are refused with a log line.
    void setAssign(const std::string& alias, const std::string& folder);
    // The real path: the alias's folder followed by the text after the first colon. A path
    // without a colon, or whose colon is at index 0 or 1 (a drive letter), comes back as it is;
    // an unknown alias is logged and the path comes back unchanged.
    std::string manglePath(const std::string& path) const { return manglePath(path, nullptr); }
    // The same; *aliasFolderLength gets the length of the alias's folder at the start of the
    // result (0 when the path named no known alias). The file functions look for archives only
    // inside that folder.
    std::string manglePath(const std::string& path, std::size_t* aliasFolderLength) const;
    // Creates every missing folder of the path (the whole text names a folder). False, with a
    // log line, when a level cannot be made.
    bool makeDir(const std::string& path);
    // Removes one file; false with a log line when it cannot.
    bool deleteFile(const std::string& path);
    // The file exists; alsoArchives also looks inside the game's archives.
    bool isExist(const std::string& path, bool alsoArchives);
    // The folder exists; alsoArchives also looks inside the game's archives.
    bool isDirExist(const std::string& path, bool alsoArchives);

    // The most bytes one file may hold when it is read whole: an archive member inflated, or a
    // loose file on disk (a reader may bound its files tighter still). A member whose directory
    // entry states more, or a file whose size on disk is more, is refused before anything is
    // allocated for it, with the log line "file_readFullAndMalloc. Archive member too large:
    // <name> (<size> bytes, limit <limit>)" or "file_readFullAndMalloc. File too large: ..."
    // before the usual open error. At most 0xFFFFFFFF (the file functions count in 32 bits);
    // kDefaultMaxMemberSize until set.
    void setMaxMemberSize(u64 bytes);
    u64 maxMemberSize() const { return m_maxMemberSize; }

private:
    std::map<std::string, std::string, platform::AsciiLessNoCase> m_aliases;
    u64 m_maxMemberSize = kDefaultMaxMemberSize;
};

// The executable's folder, ending in '/'; computed once.
const std::string& file_getExePath();
