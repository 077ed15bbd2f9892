// Descriptor writes shared inside the platform layer. Async-signal-safe: the crash handler
// uses them too.
#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace platform::detail {

// Writes every byte, retrying partial writes and interruptions; false on the first error.
inline bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace platform::detail
