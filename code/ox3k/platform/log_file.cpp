#include "ox3k/platform/log_file.h"

#include "ox3k/platform/fd_io.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Writes value with at least minDigits digits; returns the characters written.
int putNumber(char* out, u64 value, int minDigits)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n < minDigits)
        digits[n++] = '0';
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return n;
}

void put(const char* text) { detail::writeAll(STDERR_FILENO, text, std::strlen(text)); }

} // namespace

void LogFile::reportLostLine()
{
    // A log that cannot hold its lines says so once, where the user still reads: the next
    // failures would only repeat it.
    const int error = errno;
    if (m_lossReported)
        return;
    m_lossReported = true;
    put("ox3k: a line of the log ");
    put(m_path);
    put(" could not be written whole (");
    const char* why = strerrordesc_np(error);
    put(why != nullptr ? why : "unknown error");
    put("); the log may miss lines from here on\n");
}

bool LogFile::open(const char* path, u64 restartBytes)
{
    close();
    // The log must be a regular file. A FIFO in its place would block a plain open until a
    // reader came, and a device or a folder is no log: open without waiting, look at what was
    // opened, and refuse anything else (the caller reports a log it cannot open).
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    if (static_cast<u64>(st.st_size) > restartBytes && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_lossReported = false;
    const std::size_t length = std::strlen(path);
    const std::size_t kept = length < sizeof m_path ? length : sizeof m_path - 1;
    std::memcpy(m_path, path, kept);
    m_path[kept] = '\0';
    return true;
}

void LogFile::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

int LogFile::formatTimeStamp(u64 elapsedMs, char* out)
{
    const u64 seconds = elapsedMs / 1000;
    int n = putNumber(out, seconds / 3600, 2);
    out[n++] = ':';
    n += putNumber(out + n, (seconds % 3600) / 60, 2);
    out[n++] = ':';
    n += putNumber(out + n, seconds % 60, 2);
    out[n++] = '.';
    n += putNumber(out + n, elapsedMs % 1000, 3);
    out[n++] = '\t';
    return n;
}

void LogFile::writeLine(u64 elapsedMs, const char* text)
{
    if (m_fd < 0)
        return;
    char stamp[32];
    const int stampLength = formatTimeStamp(elapsedMs, stamp);
    char newline[] = "\n";
    iovec parts[3] = {
        {stamp, static_cast<std::size_t>(stampLength)},
        {const_cast<char*>(text), std::strlen(text)},
        {newline, 1},
    };
    if (!detail::writeAllParts(m_fd, parts, 3))
        reportLostLine();
}

void LogFile::writeRaw(const char* text)
{
    if (m_fd < 0)
        return;
    if (!detail::writeAll(m_fd, text, std::strlen(text)))
        reportLostLine();
}

LocalTime localTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {static_cast<unsigned>(local.tm_mday), static_cast<unsigned>(local.tm_mon + 1),
        static_cast<unsigned>(local.tm_year + 1900), static_cast<unsigned>(local.tm_hour),
        static_cast<unsigned>(local.tm_min), static_cast<unsigned>(local.tm_sec)};
}

} // namespace platform
