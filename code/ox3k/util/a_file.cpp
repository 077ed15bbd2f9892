#include "ox3k/util/a_file.h"

#include "a_file_archive.h"
#include "ox3k/platform/files.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_file_server.h"
#include "a_file_aliases.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <unordered_map>

namespace {

// The engine's file server while it lives.
const aFileServer* g_aliases = nullptr;

// Longest real path looked for in archives (the system's own limit).
constexpr std::size_t kMaxPath = 4096;
// Deflate cannot shrink data by more than about 1032:1; a member claiming more is damaged, and
// its size must not drive an allocation.
constexpr u64 kMaxDeflateRatio = 1032;

// Opened archives by base path (the archive's path without its extension), kept until the
// program ends so later reads do not index a directory again, and the bases known to have no
// archive, so the search from the innermost folder outwards costs nothing once done. Looked up
// without regard to case, like the names that lead to them. Game data does not change while
// the game runs; file_closeArchives forgets everything.
//
// On top of that, the outcome of the whole search for a folder: which archive (and where in the
// path its base ends) stands for it, or that none does. Keyed by the folder lowered, with the
// lowest split the alias allows, so a second read from the same folder costs one lookup.
struct FolderArchive {
    const aZipArchive* archive = nullptr;  // null: no archive stands for the folder
    std::size_t split = 0;                 // the '/' that ends the archive's base in the path
};
struct ArchiveCache {
    std::map<std::string, std::unique_ptr<aZipArchive>, platform::AsciiLessNoCase> archives;
    std::set<std::string, platform::AsciiLessNoCase> noArchive;
    std::unordered_map<std::string, FolderArchive> folders;
    void closeAll()
    {
        folders.clear();
        archives.clear();
        noArchive.clear();
    }
};

ArchiveCache& archives()
{
    static ArchiveCache cache;
    return cache;
}

// A name turned into a real path, with '/' as the only separator, and the length of the alias
// folder it began with (archives are looked for only inside it; 0: anywhere in the path).
struct RealName {
    std::string path;
    std::size_t aliasFolder = 0;
};

RealName realName(const std::string& name)
{
    RealName real;
    const aFileServer* server = file_aliases();
    real.path = platform::toOsPath(server ? server->manglePath(name, &real.aliasFolder) : name);
    return real;
}

// The regular file on disk for the path, in whatever letter case it has there.
std::optional<std::string> diskFile(const std::string& path)
{
    auto found = platform::findPathNoCase(path);
    if (found && platform::isRegularFile(*found))
        return found;
    return std::nullopt;
}

// The archive that stands for the folder base: from the cache, or opened and cached
// ("<base>.zip", then "<base>.pak"). nullptr with *damaged empty when there is no archive; with
// *damaged holding the archive file's path when one exists but its directory cannot be read (it
// is not cached, so a later request tries again).
const aZipArchive* archiveFor(const std::string& base, std::string* damaged)
{
    damaged->clear();
    ArchiveCache& cache = archives();
    if (const auto it = cache.archives.find(base); it != cache.archives.end())
        return it->second.get();
    if (cache.noArchive.count(base) != 0)
        return nullptr;
    for (const char* extension : {".zip", ".pak"}) {
        const auto file = diskFile(base + extension);
        if (!file)
            continue;
        auto archive = aZipArchive::open(*file);
        if (!archive) {
            *damaged = *file;
            return nullptr;
        }
        return cache.archives.emplace(base, std::move(archive)).first->second.get();
    }
    cache.noArchive.insert(base);
    return nullptr;
}

// A member found in an archive's index, and what was found in its place when none was.
struct Member {
    const aZipArchive* archive = nullptr;
    const aZipArchive::Entry* entry = nullptr;  // null: no member of the name can be read
    // The archive file that stands for the path but whose directory cannot be read.
    std::string damagedArchive;
    // The member is in the archive, but its data cannot be read.
    const aZipArchive::Entry* unreadable = nullptr;
    explicit operator bool() const { return entry != nullptr; }
};

// The member that stands for the path in the innermost archive of its folders, when its data
// can be read. Each folder from the innermost outwards is checked, cached or not, so a cached
// outer archive never hides an inner one; the first archive found decides: a member missing
// there is missing. The outcome is remembered for the path's folder.
Member findMember(const RealName& real, bool ignoreCase)
{
    const std::string& path = real.path;
    const std::size_t slash = path.rfind('/');
    if (path.size() >= kMaxPath || slash == std::string::npos)
        return {};
    // The alias folder's own trailing '/' may split: "<folder>.zip" beside it stands for it.
    const std::size_t lowest = real.aliasFolder > 0 ? real.aliasFolder - 1 : 1;

    std::string key = platform::asciiLowered(std::string_view(path).substr(0, slash));
    key += '|';
    key += std::to_string(lowest);
    ArchiveCache& cache = archives();
    auto known = cache.folders.find(key);
    if (known == cache.folders.end()) {
        FolderArchive found;
        for (std::size_t split = slash; split != std::string::npos && split >= lowest && split > 0;
             split = path.rfind('/', split - 1)) {
            Member damaged;
            const aZipArchive* archive = archiveFor(path.substr(0, split), &damaged.damagedArchive);
            if (!damaged.damagedArchive.empty())
                return damaged;  // not remembered: a later request tries the archive again
            if (archive) {
                found = {archive, split};
                break;
            }
        }
        known = cache.folders.emplace(std::move(key), found).first;
    }
    const FolderArchive& folder = known->second;
    if (!folder.archive)
        return {};
    const aZipArchive::Entry* entry = folder.archive->find(std::string_view(path).substr(folder.split + 1), ignoreCase);
    Member member;
    member.archive = folder.archive;
    if (entry && folder.archive->readable(*entry))
        member.entry = entry;
    else
        member.unreadable = entry;
    return member;
}

// Says in the log why an archive gave no member for the name, when the reason is damage rather
// than absence: the archive's directory cannot be read, or the member's data cannot.
void logRefusedMember(const char* function, const Member& member, const std::string& name)
{
    if (!member.damagedArchive.empty()) {
        a_log("%s. Damaged archive: %s (no ZIP directory can be read in it)", function, member.damagedArchive.c_str());
    } else if (member.unreadable) {
        a_log("%s. Archive member cannot be read: %s in %s (%s)", function, name.c_str(), member.archive->path().c_str(),
            aZipArchive::whyUnreadable(*member.unreadable));
    }
}

// The member's uncompressed size as its directory entry states it, when plausible.
std::optional<u64> memberSize(const aZipArchive::Entry& entry)
{
    constexpr u64 kBeyondAnySize = (std::numeric_limits<u64>::max() - 64) / kMaxDeflateRatio;
    if (entry.compressedSize < kBeyondAnySize && entry.size > entry.compressedSize * kMaxDeflateRatio + 64)
        return std::nullopt;
    return entry.size;
}

// The most bytes one file may hold when read whole: the reader's own bound, and the engine's
// file server's limit (or its default while there is none).
u64 readLimit(u64 readerLimit)
{
    const aFileServer* server = file_aliases();
    return std::min(readerLimit, server ? server->maxMemberSize() : aFileServer::kDefaultMaxMemberSize);
}

void logTooLarge(const char* what, const std::string& name, u64 size, u64 limit)
{
    a_log("file_readFullAndMalloc. %s too large: %s (%llu bytes, limit %llu)", what, name.c_str(),
        static_cast<unsigned long long>(size), static_cast<unsigned long long>(limit));
}

// Reads a member whole: exactly its stated size, or nothing. The stated size is checked before
// anything is allocated for it: against what deflate can do and against the limit (each
// logged, naming the file as it was asked for).
std::optional<platform::FileBytes> readMember(const Member& member, const std::string& name, u64 limit, u64& refusedSize)
{
    const aZipArchive::Entry& entry = *member.entry;
    const auto size = memberSize(entry);
    if (!size) {
        a_log("file_readFullAndMalloc. Archive member cannot be read: %s in %s (it states %llu bytes from %llu, more "
              "than deflate gives)",
            name.c_str(), member.archive->path().c_str(), static_cast<unsigned long long>(entry.size),
            static_cast<unsigned long long>(entry.compressedSize));
        return std::nullopt;
    }
    if (*size > limit) {
        logTooLarge("Archive member", name, *size, limit);
        refusedSize = *size;
        return std::nullopt;
    }
    platform::FileBytes bytes;
    bytes.size = *size;
    if (bytes.size == 0)
        return bytes;
    bytes.data.reset(new (std::nothrow) u8[bytes.size]);
    if (!bytes.data)
        return std::nullopt;
    if (!member.archive->read(entry, bytes.data.get())) {
        a_log("file_readFullAndMalloc. Archive member cannot be read: %s in %s (its data does not give its %llu bytes)",
            name.c_str(), member.archive->path().c_str(), static_cast<unsigned long long>(entry.size));
        return std::nullopt;
    }
    return bytes;
}

// Reads a file whole, on disk or in an archive, when it holds at most the limit; says in the log
// what it refused and why (a file too large, one the system would not read, a damaged archive),
// but not that a file is missing.
std::optional<platform::FileBytes> readWhole(const std::string& name, u64 readerLimit, u64& refusedSize)
{
    // The file functions count in 32 bits.
    const u64 limit = std::min<u64>(readLimit(readerLimit), 0xFFFFFFFFu);
    const RealName real = realName(name);
    if (const auto file = diskFile(real.path)) {
        std::string why;
        auto bytes = platform::readFileBytes(*file, limit, &refusedSize, &why);
        if (refusedSize > 0)
            logTooLarge("File", name, refusedSize, limit);
        else if (!bytes)
            a_log("file_readFullAndMalloc. File cannot be read: %s (%s)", name.c_str(), why.c_str());
        return bytes;
    }
    const Member member = findMember(real, true);
    if (member)
        return readMember(member, name, limit, refusedSize);
    logRefusedMember("file_readFullAndMalloc", member, name);
    return std::nullopt;
}

std::size_t lastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

std::string mangled(const std::string& path)
{
    const aFileServer* server = file_aliases();
    return server ? server->manglePath(path) : path;
}

} // namespace

void file_lendAliases(const aFileServer* server) { g_aliases = server; }

const aFileServer* file_aliases() { return g_aliases; }

std::string file_realPath(const std::string& path) { return realName(path).path; }

std::unique_ptr<u8[]> file_readFullAndMalloc(const std::string& path, u32* size, u64 maxBytes, u64* refusedSize)
{
    if (size)
        *size = 0;
    u64 refused = 0;
    auto bytes = readWhole(path, maxBytes, refused);
    if (refusedSize)
        *refusedSize = refused;
    if (!bytes) {
        a_log("file_readFullAndMalloc. Error open file: %s", path.c_str());
        return nullptr;
    }
    if (size)
        *size = static_cast<u32>(bytes->size);
    return std::move(bytes->data);
}

i32 file_getSize(const std::string& path)
{
    const RealName real = realName(path);
    std::optional<u64> size;
    if (const auto file = diskFile(real.path)) {
        size = platform::fileSize(*file);
    } else if (const Member member = findMember(real, false)) {
        size = memberSize(*member.entry);
    } else {
        logRefusedMember("file_getSize", member, path);
    }
    if (!size) {
        a_log("file_getSize. Error open file: %s", path.c_str());
        return 0;
    }
    return static_cast<i32>(*size);
}

bool file_isExist(const std::string& path)
{
    const RealName real = realName(path);
    if (diskFile(real.path))
        return true;
    return static_cast<bool>(findMember(real, true));
}

bool file_isExistOnDisk(const std::string& path) { return platform::findPathNoCase(realName(path).path).has_value(); }

bool file_isDir(const std::string& path)
{
    std::string real = realName(path).path;
    if (real.size() > 1 && real.back() == '/')
        real.pop_back();
    const auto found = platform::findPathNoCase(real);
    return found && platform::isDirectory(*found);
}

bool file_isDirExist(const std::string& path)
{
    if (path.empty())
        return false;
    if (file_isDir(path))
        return true;
    // A folder stored inside an archive is a member named with a trailing '/'.
    const char last = path.back();
    return file_isExist(last == '/' || last == '\\' ? path : path + "/");
}

bool file_writeFull(const std::string& path, const void* data, u32 size, std::string* why)
{
    std::string real = realName(path).path;
    // Write into the folder as it is on disk, whatever the case of its name in the data.
    const std::size_t slash = real.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        if (const auto folder = platform::findPathNoCase(real.substr(0, slash)))
            real = *folder + real.substr(slash);
    }
    if (const auto existing = platform::findPathNoCase(real); existing && platform::isRegularFile(*existing))
        real = *existing;
    return platform::writeFileAtomic(real, data, size, why);
}

namespace {

// The name on disk, in the letter case the disk has, when a file of that name exists.
std::optional<std::string> existingFile(const std::string& path)
{
    const auto found = platform::findPathNoCase(realName(path).path);
    if (found && platform::isRegularFile(*found))
        return found;
    return std::nullopt;
}

} // namespace

bool file_rename(const std::string& from, const std::string& to)
{
    // A folder standing where a file belongs is moved aside like the file.
    const auto source = platform::findPathNoCase(realName(from).path);
    if (!source || !(platform::isRegularFile(*source) || platform::isDirectory(*source))
        || platform::findPathNoCase(realName(to).path))
        return false;
    // Into the folder as it is on disk, whatever the case of its name here.
    std::string target = realName(to).path;
    if (const std::size_t slash = target.rfind('/'); slash != std::string::npos && slash > 0) {
        if (const auto folder = platform::findPathNoCase(target.substr(0, slash)))
            target = *folder + target.substr(slash);
    }
    return platform::renameNoReplace(*source, target);
}

bool file_delete(const std::string& path)
{
    const auto found = existingFile(path);
    return found && platform::removeFile(*found);
}

std::string file_getPath(const std::string& path)
{
    const std::string real = mangled(path);
    const std::size_t sep = lastSeparator(real);
    return sep == std::string::npos ? std::string() : real.substr(0, sep + 1);
}

std::string file_getName(const std::string& path)
{
    const std::string real = mangled(path);
    const std::size_t sep = lastSeparator(real);
    return sep == std::string::npos ? real : real.substr(sep + 1);
}

std::string file_getExt(const std::string& path)
{
    const std::string real = mangled(path);
    const std::size_t pos = real.find_last_of(".\\/");
    if (pos == std::string::npos || real[pos] != '.')
        return std::string();
    return real.substr(pos + 1);
}

void file_closeArchives()
{
    archives().closeAll();
    platform::forgetFolderListings();
}

void aFileBuffer::reset()
{
    if (owned)
        delete[] data;
    data = nullptr;
    owned = false;
    size = 0;
}

bool aFileBuffer::load(const std::string& path, u64 maxBytes, u64* refusedSize)
{
    reset();
    data = file_readFullAndMalloc(path, &size, maxBytes, refusedSize).release();
    owned = data != nullptr;
    return owned;
}
