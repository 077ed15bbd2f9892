/*
 * Reads from a path, which may be a named pipe, without waiting for data to arrive: the descriptor
 * is opened non-blocking and belongs to the object until its destructor closes it.
 */
#include "ox3k/platform/polled_file.h"

#include "ox3k/platform/text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::unique_ptr<PolledFile> PolledFile::open(const std::string& path, std::string* why)
{
    // Without O_NONBLOCK a named pipe would hold the open until a writer came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (why)
            *why = systemErrorText(errno);
        return nullptr;
    }
    return std::unique_ptr<PolledFile>(new PolledFile(fd));
}

PolledFile::~PolledFile()
{
    ::close(m_fd);
}

PolledFile::Read PolledFile::readSome(void* buffer, std::size_t size)
{
    Read result;
    if (size == 0)
        return result;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size);
        if (n >= 0) {
            result.count = static_cast<std::size_t>(n);
            return result;
        }
        // A signal came before any byte did, so read again.
        if (errno == EINTR)
            continue;
        // Nothing to read yet is no failure: the caller gets the result untouched and can poll
        // again later.
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            result.failed = true;
            result.why = systemErrorText(errno);
        }
        return result;
    }
}

} // namespace platform
