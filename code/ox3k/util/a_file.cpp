#include "ox3k/util/a_file.h"

#include "ox3k/platform/files.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_file_server.h"
#include "a_file_aliases.h"
#include "ox3k/util/a_log.h"

#include <zzip/plugin.h>
#include <zzip/zzip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <vector>

namespace {

// The engine's file server while it lives.
const aFileServer* g_aliases = nullptr;

// Longest real path looked for in archives (the system's own limit).
constexpr std::size_t kMaxPath = 4096;
// Deflate cannot shrink data by more than about 1032:1; a member claiming more is damaged, and
// its size must not drive an allocation.
constexpr u64 kMaxDeflateRatio = 1032;

zzip_strings_t g_extensions[] = {".zip", ".pak", nullptr};

// zziplib reads archives through this I/O table: each archive is mapped into memory once, and
// the directory parsing, member lookups and reads that follow are memory copies instead of a
// seek and a read call each. Handles are kHandleBase + the index of the mapping (zziplib takes
// a handle of 0 for a closed archive).
constexpr int kHandleBase = 1000;
struct MappedArchive {
    std::unique_ptr<platform::MappedFile> file;
    u64 position = 0;
};
std::vector<MappedArchive> g_mapped;

MappedArchive* mappedArchive(int handle)
{
    const auto index = static_cast<std::size_t>(handle - kHandleBase);
    if (handle < kHandleBase || index >= g_mapped.size() || !g_mapped[index].file)
        return nullptr;
    return &g_mapped[index];
}

int mappedOpen(zzip_char_t* name, int, ...)
{
    auto file = platform::MappedFile::open(name);
    if (!file) {
        errno = ENOENT;
        return -1;
    }
    std::size_t index = 0;
    while (index < g_mapped.size() && g_mapped[index].file)
        ++index;
    if (index == g_mapped.size())
        g_mapped.emplace_back();
    g_mapped[index] = {std::move(file), 0};
    return kHandleBase + static_cast<int>(index);
}

int mappedClose(int handle)
{
    MappedArchive* archive = mappedArchive(handle);
    if (!archive)
        return -1;
    archive->file.reset();
    return 0;
}

zzip_ssize_t mappedRead(int handle, void* buffer, zzip_size_t length)
{
    MappedArchive* archive = mappedArchive(handle);
    if (!archive)
        return -1;
    const u64 size = archive->file->size();
    const u64 available = archive->position < size ? size - archive->position : 0;
    const u64 count = length < available ? length : available;
    if (count > 0)
        std::memcpy(buffer, archive->file->data() + archive->position, count);
    archive->position += count;
    return static_cast<zzip_ssize_t>(count);
}

zzip_off_t mappedSeek(int handle, zzip_off_t offset, int whence)
{
    MappedArchive* archive = mappedArchive(handle);
    if (!archive)
        return -1;
    const auto size = static_cast<zzip_off_t>(archive->file->size());
    const auto current = static_cast<zzip_off_t>(archive->position);
    const zzip_off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? current : size;
    if ((offset > 0 && base > std::numeric_limits<zzip_off_t>::max() - offset) || base + offset < 0) {
        errno = EINVAL;
        return -1;
    }
    archive->position = static_cast<u64>(base + offset);
    return base + offset;
}

zzip_off_t mappedSize(int handle)
{
    MappedArchive* archive = mappedArchive(handle);
    return archive ? static_cast<zzip_off_t>(archive->file->size()) : -1;
}

zzip_plugin_io_handlers g_mappedIo = [] {
    zzip_plugin_io_handlers io{};
    io.fd.open = mappedOpen;
    io.fd.close = mappedClose;
    io.fd.read = mappedRead;
    io.fd.seeks = mappedSeek;
    io.fd.filesize = mappedSize;
    io.fd.sys = 0;  // zziplib must not map or read the handle itself: it is not a descriptor
    io.fd.type = 0;
    io.fd.write = nullptr;
    return io;
}();

// Opened archive directories by base path (the archive's path without its extension), kept
// until the program ends so later reads do not parse a directory again, and the bases known to
// have no archive, so the search from the innermost folder outwards costs nothing once done.
// Looked up without regard to case, like the names that lead to them. Game data does not change
// while the game runs; file_closeArchives forgets everything.
struct ArchiveCache {
    std::map<std::string, ZZIP_DIR*, platform::AsciiLessNoCase> dirs;
    std::set<std::string, platform::AsciiLessNoCase> noArchive;
    ~ArchiveCache() { closeAll(); }
    void closeAll()
    {
        for (auto& [base, dir] : dirs)
            zzip_dir_close(dir);
        dirs.clear();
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

// The archive directory that stands for the folder base: from the cache, or opened and cached
// ("<base>.zip", then "<base>.pak"). nullptr with *damaged false when there is no archive, with
// *damaged true when one exists but its directory cannot be read (it is not cached, so a later
// request tries again).
ZZIP_DIR* archiveFor(const std::string& base, bool* damaged)
{
    *damaged = false;
    ArchiveCache& cache = archives();
    if (const auto it = cache.dirs.find(base); it != cache.dirs.end())
        return it->second;
    if (cache.noArchive.count(base) != 0)
        return nullptr;
    for (const char* extension : {".zip", ".pak"}) {
        const auto file = diskFile(base + extension);
        if (!file)
            continue;
        zzip_error_t error = ZZIP_NO_ERROR;
        ZZIP_DIR* dir = zzip_dir_open_ext_io(file->c_str(), &error, g_extensions, &g_mappedIo);
        if (!dir) {
            errno = zzip_errno(error);
            *damaged = true;
            return nullptr;
        }
        cache.dirs.emplace(base, dir);
        return dir;
    }
    cache.noArchive.insert(base);
    return nullptr;
}

// Opens the member that stands for the path in the innermost archive of its folders. Each
// folder from the innermost outwards is checked, cached or not, so a cached outer archive
// never hides an inner one; the first archive found decides: a member missing there is
// missing. flags: ZZIP_CASELESS or 0.
ZZIP_FILE* openMember(const RealName& real, int flags)
{
    const std::string& path = real.path;
    if (path.size() >= kMaxPath) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    // The alias folder's own trailing '/' may split: "<folder>.zip" beside it stands for it.
    const std::size_t lowest = real.aliasFolder > 0 ? real.aliasFolder - 1 : 1;
    for (std::size_t split = path.rfind('/'); split != std::string::npos && split >= lowest && split > 0;
         split = path.rfind('/', split - 1)) {
        bool damaged = false;
        ZZIP_DIR* dir = archiveFor(path.substr(0, split), &damaged);
        if (damaged)
            return nullptr;
        if (!dir)
            continue;
        ZZIP_FILE* member = zzip_file_open(dir, path.c_str() + split + 1, flags);
        if (!member)
            errno = zzip_errno(zzip_error(dir));
        return member;
    }
    errno = ENOENT;
    return nullptr;
}

struct MemberCloser {
    void operator()(ZZIP_FILE* member) const { zzip_file_close(member); }
};
using Member = std::unique_ptr<ZZIP_FILE, MemberCloser>;

// The member's uncompressed size as its directory entry states it, when plausible.
std::optional<u64> memberSize(ZZIP_FILE* member)
{
    ZZIP_STAT stat{};
    if (zzip_file_stat(member, &stat) != 0 || stat.st_size < 0 || stat.d_csize < 0)
        return std::nullopt;
    const u64 size = static_cast<u64>(stat.st_size);
    if (size > static_cast<u64>(stat.d_csize) * kMaxDeflateRatio + 64)
        return std::nullopt;
    return size;
}

// Reads a member whole: exactly its stated size, or nothing.
std::optional<platform::FileBytes> readMember(ZZIP_FILE* member)
{
    const auto size = memberSize(member);
    if (!size || *size > 0xFFFFFFFFu)
        return std::nullopt;
    platform::FileBytes bytes;
    bytes.size = *size;
    if (bytes.size == 0)
        return bytes;
    bytes.data.reset(new (std::nothrow) u8[bytes.size]);
    if (!bytes.data)
        return std::nullopt;
    u64 done = 0;
    while (done < bytes.size) {
        const zzip_ssize_t n = zzip_file_read(member, bytes.data.get() + done, static_cast<zzip_size_t>(bytes.size - done));
        if (n <= 0)
            return std::nullopt;
        done += static_cast<u64>(n);
    }
    return bytes;
}

std::optional<platform::FileBytes> readWhole(const std::string& name)
{
    const RealName real = realName(name);
    if (const auto file = diskFile(real.path))
        return platform::readFileBytes(*file);
    if (Member member{openMember(real, ZZIP_CASELESS)})
        return readMember(member.get());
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

std::unique_ptr<u8[]> file_readFullAndMalloc(const std::string& path, u32* size)
{
    if (size)
        *size = 0;
    auto bytes = readWhole(path);
    if (!bytes || bytes->size > 0xFFFFFFFFu) {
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
    if (const auto file = diskFile(real.path))
        size = platform::fileSize(*file);
    else if (Member member{openMember(real, 0)})
        size = memberSize(member.get());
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
    return Member{openMember(real, ZZIP_CASELESS)} != nullptr;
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

bool file_writeFull(const std::string& path, const void* data, u32 size)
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
    return platform::writeFileAtomic(real, data, size);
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

bool aFileBuffer::load(const std::string& path)
{
    reset();
    data = file_readFullAndMalloc(path, &size).release();
    owned = data != nullptr;
    return owned;
}
