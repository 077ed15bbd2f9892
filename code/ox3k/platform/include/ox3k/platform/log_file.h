// The raw file under the engine log: plain write() calls on a descriptor, no stdio buffering,
// so a line is on disk when the call returns and the crash handler can still add its line when
// the heap or stdio are broken. Every call is async-signal-safe except open().
#pragma once

#include "ox3k/platform/types.h"

namespace platform {

class LogFile {
public:
    LogFile() = default;
    ~LogFile() { close(); }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file for appending, creating it; when it is already larger than restartBytes
    // it is emptied first. False when it cannot be opened or is not a regular file (a FIFO, a
    // device, a folder), found out without waiting on it.
    bool open(const char* path, u64 restartBytes);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // Writes "hh:mm:ss.mmm\t<text>\n" in one call, the fields all taken from elapsedMs. Hours are
    // not wrapped (a line after 100 hours reads "100:..."). The first line (or raw text) that
    // cannot be written whole, a full disk say, is reported on stderr with the file's path;
    // later ones are not.
    void writeLine(u64 elapsedMs, const char* text);
    // Writes the bytes as they are.
    void writeRaw(const char* text);

    // "hh:mm:ss.mmm\t" into out (at least 32 bytes); returns its length.
    static int formatTimeStamp(u64 elapsedMs, char* out);

private:
    void reportLostLine();

    int m_fd = -1;
    bool m_lossReported = false;
    char m_path[4096] = {};  // for the report, which may come from the crash handler
};

// The local wall-clock time, for the log's launch line.
struct LocalTime {
    unsigned day, month, year, hour, minute, second;
};
LocalTime localTimeNow();

} // namespace platform
