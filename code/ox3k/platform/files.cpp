#include "ox3k/platform/files.h"

#include "ox3k/platform/fd_io.h"
#include "ox3k/platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>
#include <dirent.h>
#include <ctime>
#include <new>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool statPath(std::string_view path, struct stat& st)
{
    return ::stat(toOsPath(path).c_str(), &st) == 0;
}

// A descriptor for reading the path, only when it is a regular file. The open itself must not
// wait: a FIFO put where a file belongs would block a plain open until someone writes to it,
// and a device could answer for ever. So it opens without blocking, checks what it opened, and
// only then turns blocking reads back on. -1 for anything else or a failed open, with why (when
// given) holding the reason.
int openRegularForReading(std::string_view path, std::string* why = nullptr)
{
    const auto failed = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return -1;
    };
    const int fd = detail::openForReading(toOsPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(systemErrorText(errno));
    const auto closed = [fd, &failed](std::string reason) {
        ::close(fd);
        return failed(std::move(reason));
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return closed(systemErrorText(errno));
    if (!S_ISREG(st.st_mode))
        return closed("not a regular file");
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return closed(systemErrorText(errno));
    return fd;
}

// What findPathNoCase learnt of the disk, kept so that looking again costs little: each folder's
// entry names, and each path's outcome with the folders whose names decided it. Every name made,
// removed or renamed in a folder gives the folder a new modification time, so what was read of
// a folder holds while it keeps the time it had then, whoever changed it, and an outcome holds
// while every folder that decided it does. A time says so only once the clock has gone past its
// step, though: file systems keep times in steps (of a tick, up to two seconds on FAT), and a
// second change in the step of one just read could leave the time as it was. So nothing read of
// a folder whose time was that recent is kept: it is read again at the next look.
constexpr long long kTimeStepNs = 2'000'000'000;

long long nanoseconds(const timespec& time) { return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

// A folder, by the path it was reached by, and its modification time then.
struct FolderTime {
    std::string path;
    timespec modified{};
    bool heldBy(const struct stat& st) const { return nanoseconds(modified) == nanoseconds(st.st_mtim); }
};
struct Outcome {
    std::optional<std::string> found;
    std::vector<FolderTime> folders;
};

std::mutex g_listingsLock;
std::map<std::string, std::pair<timespec, std::vector<std::string>>> g_listings;
std::map<std::string, Outcome> g_outcomes;

const char* folderPath(const std::string& folder) { return folder.empty() ? "." : folder.c_str(); }

// The time is far enough in the past for a change after it to give another.
bool settled(const struct stat& st)
{
    timespec now{};
    return ::clock_gettime(CLOCK_REALTIME, &now) == 0 && nanoseconds(now) - nanoseconds(st.st_mtim) > kTimeStepNs;
}

// The names in a folder ("" is the working folder), sorted, whose status (taken just now) is st;
// null when it cannot be listed.
const std::vector<std::string>* listing(const std::string& folder, const struct stat& st, std::vector<std::string>& fresh)
{
    if (const auto it = g_listings.find(folder); it != g_listings.end()) {
        if (nanoseconds(it->second.first) == nanoseconds(st.st_mtim))
            return &it->second.second;
        g_listings.erase(it);
    }
    DIR* dir = ::opendir(folderPath(folder));
    if (!dir)
        return nullptr;
    fresh.clear();
    while (const dirent* entry = ::readdir(dir))
        fresh.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(fresh.begin(), fresh.end());
    if (!settled(st))
        return &fresh;
    return &g_listings.emplace(folder, std::make_pair(st.st_mtim, std::move(fresh))).first->second.second;
}

// The exact name when the folder holds it, else its smallest match without case, else "".
std::string matchInFolder(const std::vector<std::string>& names, const std::string& component)
{
    if (std::binary_search(names.begin(), names.end(), component))
        return component;
    for (const std::string& name : names)
        if (asciiEqualNoCase(name, component))
            return name;
    return {};
}

} // namespace

std::unique_ptr<MappedFile> MappedFile::open(std::string_view path)
{
    const int fd = openRegularForReading(path);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<MappedFile> file(new MappedFile);
    file->m_size = static_cast<u64>(st.st_size);
    if (file->m_size > 0) {
        void* map = ::mmap(nullptr, file->m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map == MAP_FAILED) {
            ::close(fd);
            return nullptr;
        }
        file->m_data = static_cast<const u8*>(map);
    }
    ::close(fd);  // the mapping keeps the file
    return file;
}

MappedFile::~MappedFile()
{
    if (m_data)
        ::munmap(const_cast<u8*>(m_data), m_size);
}

void forgetFolderListings()
{
    const std::lock_guard guard(g_listingsLock);
    g_listings.clear();
    g_outcomes.clear();
}

std::string toOsPath(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

bool isDirectory(std::string_view path)
{
    struct stat st {};
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

bool isRegularFile(std::string_view path)
{
    struct stat st {};
    return statPath(path, st) && S_ISREG(st.st_mode);
}

bool pathExists(std::string_view path)
{
    struct stat st {};
    return statPath(path, st);
}

std::optional<unsigned long long> fileSize(std::string_view path)
{
    struct stat st {};
    if (!statPath(path, st) || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<unsigned long long>(st.st_size);
}

MakeDirResult makeDirectory(std::string_view path)
{
    forgetFolderListings();
    if (::mkdir(toOsPath(path).c_str(), 0755) == 0)
        return MakeDirResult::Created;
    switch (errno) {
    case EEXIST:
        return MakeDirResult::AlreadyExists;
    case ENOENT:
        return MakeDirResult::ParentMissing;
    default:
        return MakeDirResult::Failed;
    }
}

bool removeFile(std::string_view path)
{
    forgetFolderListings();
    return ::unlink(toOsPath(path).c_str()) == 0;
}

namespace {

// Makes a rename inside the folder durable. A file system that cannot sync folders (EINVAL)
// orders its metadata some other way and is taken at its word; any other failure, opening the
// folder included, means the new entry is not known to be on the disk.
bool syncFolder(const std::string& file)
{
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    const bool synced = detail::syncDescriptor(dir) == 0 || errno == EINVAL;
    // Why it failed, for the caller.
    const int error = errno;
    ::close(dir);
    errno = error;
    return synced;
}

} // namespace

bool writeFileAtomic(std::string_view path, const void* data, std::size_t size, std::string* why)
{
    forgetFolderListings();
    const std::string target = toOsPath(path);
    const std::string temp = target + ".tmp";
    const auto failed = [why](int error) {
        if (why)
            *why = systemErrorText(error);
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return failed(errno);
    // Whether each step failed is kept apart from its reason: a failure that left errno at 0
    // must still keep the cut file from taking the old one's place.
    bool ok = detail::writeAll(fd, data, size) && detail::syncDescriptor(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        if (::rename(temp.c_str(), target.c_str()) == 0)
            return syncFolder(target) || failed(errno);
        error = errno;
    }
    ::unlink(temp.c_str());
    return failed(error != 0 ? error : EIO);
}

bool renameNoReplace(std::string_view from, std::string_view to)
{
    forgetFolderListings();
    const std::string target = toOsPath(to);
    if (::renameat2(AT_FDCWD, toOsPath(from).c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        return false;
    return syncFolder(target);
}

std::optional<std::string> readWholeFile(std::string_view path)
{
    const int fd = openRegularForReading(path);
    if (fd < 0)
        return std::nullopt;
    std::string out;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

std::optional<FileBytes> readFileBytes(std::string_view path, u64 maxBytes, u64* refusedSize, std::string* why)
{
    if (refusedSize)
        *refusedSize = 0;
    const auto failed = [why](int fd, std::string reason) -> std::optional<FileBytes> {
        ::close(fd);
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    const int fd = openRegularForReading(path, why);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failed(fd, systemErrorText(errno));
    // The size of the descriptor's own file, checked before anything is allocated for it (a
    // sparse file can state any size while taking no room on the disk).
    if (static_cast<u64>(st.st_size) > maxBytes) {
        if (refusedSize)
            *refusedSize = static_cast<u64>(st.st_size);
        return failed(fd, "larger than the bound");
    }
    FileBytes bytes;
    bytes.size = static_cast<u64>(st.st_size);
    if (bytes.size > 0) {
        bytes.data.reset(new (std::nothrow) u8[bytes.size]);
        if (!bytes.data)
            return failed(fd, "no memory for its " + std::to_string(bytes.size) + " bytes");
        u64 done = 0;
        while (done < bytes.size) {
            const ssize_t n = ::read(fd, bytes.data.get() + done, bytes.size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return failed(fd, systemErrorText(errno));
            if (n == 0)
                return failed(fd, "it ended after " + std::to_string(done) + " of its " + std::to_string(bytes.size) + " bytes");
            done += static_cast<u64>(n);
        }
    }
    ::close(fd);
    return bytes;
}

StdioFile openRegularFile(std::string_view path)
{
    const int fd = openRegularForReading(path);
    if (fd < 0)
        return nullptr;
    StdioFile file(::fdopen(fd, "rb"));
    if (!file)
        ::close(fd);
    return file;
}

std::optional<std::string> findPathNoCase(std::string_view path)
{
    if (path.empty())
        return std::nullopt;
    const std::string exact = toOsPath(path);
    struct stat st {};
    const std::lock_guard guard(g_listingsLock);
    // An earlier outcome, while the folders that decided it are as they were: a name that is not
    // there (a file found in an archive) costs one status query, as the exact path would.
    if (const auto it = g_outcomes.find(exact); it != g_outcomes.end()) {
        const std::vector<FolderTime>& folders = it->second.folders;
        if (std::all_of(folders.begin(), folders.end(), [&st](const FolderTime& folder) {
                return ::stat(folderPath(folder.path), &st) == 0 && folder.heldBy(st);
            }))
            return it->second.found;
        g_outcomes.erase(it);
    }
    if (::lstat(exact.c_str(), &st) == 0)
        return exact;

    // The path's names; separators in a row count as one, and a trailing one is kept.
    const std::string root = exact.front() == '/' ? "/" : "";
    std::vector<std::string> components;
    for (std::size_t pos = 0; pos < exact.size();) {
        std::size_t end = exact.find('/', pos);
        if (end == std::string::npos)
            end = exact.size();
        if (end > pos)
            components.push_back(exact.substr(pos, end - pos));
        pos = end + 1;
    }
    // The path up to the count of names (none: the root, or "" for the working folder).
    const auto above = [&](std::size_t count) {
        std::string out = root;
        for (std::size_t i = 0; i < count; ++i)
            out += (i == 0 ? "" : "/") + components[i];
        return out;
    };

    // The deepest folder of the path that is there as written: the names below it are matched
    // without case, each in the folder the one before led to.
    std::size_t start = components.size();
    std::string folder;
    while (start-- > 0) {
        folder = above(start);
        if (::stat(folderPath(folder), &st) == 0 && S_ISDIR(st.st_mode))
            break;
    }
    if (start == static_cast<std::size_t>(-1))
        return std::nullopt;

    Outcome outcome;
    bool keep = true;
    std::vector<std::string> fresh;
    for (std::size_t i = start; i < components.size(); ++i) {
        if (i > start && ::stat(folderPath(folder), &st) != 0)
            return std::nullopt;
        const std::string& component = components[i];
        std::string name = component;
        if (component != "." && component != "..") {
            const std::vector<std::string>* names = listing(folder, st, fresh);
            if (!names)
                return std::nullopt;
            outcome.folders.push_back({folder, st.st_mtim});
            keep = keep && settled(st);
            name = matchInFolder(*names, component);
            if (name.empty())
                break;
        }
        folder += (folder.empty() || folder == "/" ? "" : "/") + name;
        if (i + 1 == components.size())
            outcome.found = folder + (exact.back() == '/' ? "/" : "");
    }
    if (keep && !outcome.folders.empty())
        g_outcomes[exact] = outcome;
    return outcome.found;
}

} // namespace platform
