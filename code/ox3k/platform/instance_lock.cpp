#include "ox3k/platform/instance_lock.h"

#include "ox3k/platform/folders.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

std::string InstanceLock::pathFor(std::string_view name)
{
    std::string safe(name);
    for (char& c : safe)
        if (c == '/')
            c = '_';
    if (const auto runtime = runtimeFolder())
        return *runtime + "ox3k-" + safe + ".lock";
    // The shared temporary folder: the user id keeps users apart.
    return tempFolder() + "ox3k-" + std::to_string(getuid()) + "-" + safe + ".lock";
}

InstanceLock::Result InstanceLock::acquire(std::string_view name)
{
    release();
    // O_NOFOLLOW: in a shared folder, another user's symlink must not redirect the open.
    const int fd = ::open(pathFor(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Result::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldByAnother : Result::Unavailable;
    }
    m_fd = fd;
    return Result::Acquired;
}

void InstanceLock::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace platform
