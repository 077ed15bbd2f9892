// The single-instance lock in place of a named mutex: an flock on a file named after the
// application in $XDG_RUNTIME_DIR (else the temporary folder). The kernel drops the lock when
// the holder exits, crashed or not, so a stale lock never blocks a start.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class InstanceLock {
public:
    enum class Result { Acquired, HeldByAnother, Unavailable };

    InstanceLock() = default;
    ~InstanceLock() { release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries to take the lock for the name without waiting. Unavailable means the lock file could
    // not be opened; the caller then runs as if it were alone.
    Result acquire(std::string_view name);
    // Drops the lock; the file is left in place for the next start.
    void release();
    bool held() const { return m_fd >= 0; }

    // The lock file for a name: "<runtime>/ox3k-<name>.lock", or "<temp>/ox3k-<uid>-<name>.lock"
    // when there is no runtime folder; '/' in the name becomes '_'.
    static std::string pathFor(std::string_view name);

private:
    int m_fd = -1;
};

} // namespace platform
