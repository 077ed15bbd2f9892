#include "ox3k/platform/files.h"

#include "ox3k/platform/fd_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool statPath(std::string_view path, struct stat& st)
{
    return ::stat(toOsPath(path).c_str(), &st) == 0;
}

} // namespace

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

bool removeFile(std::string_view path) { return ::unlink(toOsPath(path).c_str()) == 0; }

bool writeFileAtomic(std::string_view path, const void* data, std::size_t size)
{
    const std::string target = toOsPath(path);
    const std::string temp = target + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = detail::writeAll(fd, data, size) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
        // Make the rename itself durable: sync the folder that holds the entry.
        const std::size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }
    ::unlink(temp.c_str());
    return false;
}

std::optional<std::string> readWholeFile(std::string_view path)
{
    const int fd = ::open(toOsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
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

} // namespace platform
