// Descriptor writes shared inside the platform layer. Async-signal-safe: the crash handler
// uses them too. Also the stand-in through which this layer opens the files it reads.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace platform::detail {

// A stand-in for write(), for tests that need a full disk: while one is installed, every write
// of this layer (files, the log, the crash dump) goes through it instead. It must behave like
// write(): a count, or -1 with errno set.
using WriteFunction = ssize_t (*)(int fd, const void* data, std::size_t size);
inline std::atomic<WriteFunction> g_writeStandIn{nullptr};
static_assert(std::atomic<WriteFunction>::is_always_lock_free, "the crash handler reads it");

// A stand-in for fsync(), for tests that watch what the safe file write makes durable and when,
// or that need a sync to fail: while one is installed, writeFileAtomic syncs the file and its
// folder through it. It must behave like fsync(): 0, or -1 with errno set.
using SyncFunction = int (*)(int fd);
inline std::atomic<SyncFunction> g_syncStandIn{nullptr};

inline int syncDescriptor(int fd)
{
    if (const SyncFunction standIn = g_syncStandIn.load(std::memory_order_relaxed))
        return standIn(fd);
    return ::fsync(fd);
}

// A stand-in for open() of the files this layer reads, for tests that need a file the system
// will not open: permissions do not stop root, under whom the tests run. While one is installed,
// every open for reading of files.h goes through it instead. It must behave like open(): a
// descriptor, or -1 with errno set.
using OpenFunction = int (*)(const char* path, int flags);
inline std::atomic<OpenFunction> g_openStandIn{nullptr};

inline int openForReading(const char* path, int flags)
{
    if (const OpenFunction standIn = g_openStandIn.load(std::memory_order_relaxed))
        return standIn(path, flags);
    return ::open(path, flags);
}

inline ssize_t writeSome(int fd, const void* data, std::size_t size)
{
    if (const WriteFunction standIn = g_writeStandIn.load(std::memory_order_relaxed))
        return standIn(fd, data, size);
    return ::write(fd, data, size);
}

// Writes every byte, retrying partial writes and interruptions; false on the first error, with
// errno telling why (ENOSPC for a full disk).
inline bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = writeSome(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;  // write() makes no progress only when there is no room
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// writeAll for parts that belong together, in as few calls as the system takes (one writev
// with a file opened for appending keeps a line in one piece). The parts are consumed.
inline bool writeAllParts(int fd, iovec* parts, int count)
{
    if (g_writeStandIn.load(std::memory_order_relaxed) != nullptr) {
        for (int i = 0; i < count; ++i) {
            if (!writeAll(fd, parts[i].iov_base, parts[i].iov_len))
                return false;
        }
        return true;
    }
    while (count > 0) {
        const ssize_t n = ::writev(fd, parts, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        auto left = static_cast<std::size_t>(n);
        while (count > 0 && left >= parts->iov_len) {
            left -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count > 0) {
            if (n == 0) {
                errno = ENOSPC;
                return false;
            }
            parts->iov_base = static_cast<char*>(parts->iov_base) + left;
            parts->iov_len -= left;
        }
    }
    return true;
}

} // namespace platform::detail
