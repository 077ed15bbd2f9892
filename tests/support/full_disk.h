// A full disk for the writes of the platform layer (the log, files, the crash dump): while the
// object lives, files take `room` more bytes in all and then refuse with ENOSPC, as a disk
// that fills up does, cutting the write that reaches the end. The standard streams are not on
// the disk and keep working. A filter narrows the disk to the files it accepts (by path).
#pragma once

#include "ox3k/platform/fd_io.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>

namespace testing_support {

class FullDisk {
public:
    explicit FullDisk(std::size_t room = 0, std::function<bool(const std::string& path)> onDisk = {})
    {
        state().room = room;
        state().onDisk = std::move(onDisk);
        platform::detail::g_writeStandIn = &write;
    }
    ~FullDisk()
    {
        platform::detail::g_writeStandIn = nullptr;
        state() = {};
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // The path a descriptor is open on.
    static std::string pathOf(int fd)
    {
        char target[PATH_MAX];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
        return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
    }

private:
    struct State {
        std::size_t room = 0;
        std::function<bool(const std::string&)> onDisk;
    };
    static State& state()
    {
        static State s;
        return s;
    }
    static ssize_t write(int fd, const void* data, std::size_t size)
    {
        State& s = state();
        if (fd <= STDERR_FILENO || (s.onDisk && !s.onDisk(pathOf(fd))))
            return ::write(fd, data, size);
        if (s.room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min(size, s.room);
        s.room -= n;
        return ::write(fd, data, n);
    }
};

} // namespace testing_support
