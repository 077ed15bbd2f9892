// A named pipe standing where a file is expected, for checking that a reader or writer refuses
// it without blocking. A call that does block is released (the pipe is opened from both ends)
// so that the test fails instead of hanging.
#pragma once

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

class Fifo {
public:
    explicit Fifo(std::string path)
        : m_path(std::move(path))
    {
        m_made = ::mkfifo(m_path.c_str(), 0644) == 0;
    }
    ~Fifo() { ::unlink(m_path.c_str()); }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool made() const { return m_made; }
    const std::string& path() const { return m_path; }

    // Runs call on a thread of its own; true when it returned within the time. Otherwise the
    // pipe is opened for reading and writing and closed again, which wakes an open blocked on
    // it and ends a read waiting for bytes, and the call is waited for.
    bool returnsPromptly(const std::function<void()>& call, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        auto done = std::async(std::launch::async, call);
        if (done.wait_for(limit) == std::future_status::ready)
            return true;
        while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            const int fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
        return false;
    }

private:
    std::string m_path;
    bool m_made = false;
};

} // namespace testing_support
