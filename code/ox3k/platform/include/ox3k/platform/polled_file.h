// A file or a named pipe read a little at a time without ever waiting: for requests another
// program writes to the game while it runs, read once a frame.
//
// The path is opened as it is given (it names the file on purpose; nothing is mangled). A named
// pipe opens at once whether or not a writer has it open, and its reader stays open when a
// writer closes, so the next writer's bytes come through the same object. A regular file is
// read to its end and then polled for what is appended.
//
// One thread at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class PolledFile {
public:
    // Opens the path for reading, never waiting. nullptr when it cannot be opened; *why (when
    // given) then says why, in the system's words ("No such file or directory").
    static std::unique_ptr<PolledFile> open(const std::string& path, std::string* why = nullptr);
    ~PolledFile();
    PolledFile(const PolledFile&) = delete;
    PolledFile& operator=(const PolledFile&) = delete;

    // What one read found.
    struct Read {
        std::size_t count = 0;  // bytes stored in the buffer
        bool failed = false;    // the file cannot be read (a folder, an I/O error): why says so
        std::string why;
    };
    // Stores at most size bytes of what is there now. A count of 0 that has not failed means
    // nothing is there now: the end of a regular file, or a pipe whose writer is silent, gone
    // or not come yet. A later call may find more.
    Read readSome(void* buffer, std::size_t size);

private:
    explicit PolledFile(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

} // namespace platform
