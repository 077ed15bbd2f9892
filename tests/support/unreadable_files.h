// Files the system will not open for reading, as it refuses a file without read permission to
// its user: root, under whom the tests run, reads any file whatever its permissions. While the
// object lives, the platform layer's opens for reading of the paths the filter accepts fail with
// the error given (EACCES, "Permission denied", unless another is named); other paths open.
#pragma once

#include "ox3k/platform/fd_io.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string>
#include <utility>

namespace testing_support {

class UnreadableFiles {
public:
    explicit UnreadableFiles(std::function<bool(const std::string& path)> unreadable, int error = EACCES)
    {
        state() = {std::move(unreadable), error};
        platform::detail::g_openStandIn = &open;
    }
    ~UnreadableFiles()
    {
        platform::detail::g_openStandIn = nullptr;
        state() = {};
    }
    UnreadableFiles(const UnreadableFiles&) = delete;
    UnreadableFiles& operator=(const UnreadableFiles&) = delete;

private:
    struct State {
        std::function<bool(const std::string&)> unreadable;
        int error = EACCES;
    };
    static State& state()
    {
        static State s;
        return s;
    }
    static int open(const char* path, int flags)
    {
        const State& s = state();
        if (s.unreadable && s.unreadable(path)) {
            errno = s.error;
            return -1;
        }
        return ::open(path, flags);
    }
};

} // namespace testing_support
