// The engine log: one text file per run in the user's data folder, one time-stamped line per
// message, the only diagnostic channel. Engine and game code report failures here and go on.
//
// Lines look like "00:00:01.250\tmessage": hours, minutes, seconds and milliseconds since the
// process started. The file is UTF-8: a message that is not UTF-8 is taken as the engine's
// Windows-1251 bytes and converted. Every call does nothing while no log is open (before the shell's Init, after
// its Shutdown, or in a second instance).
//
// Not thread-safe: the message buffer is static. Log from the main thread only.
#pragma once

#include <exception>
#include <string>

// Formats the message printf-style (cut at 1999 characters) and writes it as one line.
// A null format logs "a_log. NULL log string".
void a_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes a ready text as one line; the text is never used as a format.
void a_log_text(const char* text);
// "(%s, line %u)" with the file name after its last backslash or slash. The text lives in a
// static buffer that the next call overwrites.
const char* a_source_location(const char* file, unsigned line);

// The engine's exception, thrown by value by failed assertions; nothing catches it, so it ends
// in the crash handler with its text in the dump.
class aException : public std::exception {
public:
    aException(const char* condition, const char* function, const char* location);
    const char* what() const noexcept override { return m_text; }

private:
    char m_text[10000];
};

// Logs "%s: %s %s" (function, condition, location) and throws aException when cond is false.
#define A_ASSERT(cond)                                                                             \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            const char* a_location_ = a_source_location(__FILE__, __LINE__);                       \
            a_log("%s: %s %s", __func__, #cond, a_location_);                                      \
            throw aException(#cond, __func__, a_location_);                                        \
        }                                                                                          \
    } while (0)

// The log's lifetime, driven by the application shell.

// Opens the file at a real path for appending; a file above 50000 bytes is emptied first, so a
// log grows over several runs and starts afresh when it gets large. Writes nothing.
bool a_log_open(const std::string& path);
// Writes the start of a run: five empty lines, the banner, the application name, the launch
// time and a blank message (the system report follows from a_log_system_report).
void a_log_banner(const char* applicationName);
// Closes the file; later calls do nothing.
void a_log_close();
bool a_log_is_open();

// The log file's lifetime as an object: open from a successful open until close or destruction.
// The engine holds one, so the log closes when the engine goes, whatever order things failed in.
class aLogFile {
public:
    aLogFile() = default;
    ~aLogFile() { close(); }
    aLogFile(const aLogFile&) = delete;
    aLogFile& operator=(const aLogFile&) = delete;

    // a_log_open; false when the file cannot be opened.
    bool open(const std::string& path)
    {
        close();
        m_open = a_log_open(path);
        return m_open;
    }
    void close()
    {
        if (m_open)
            a_log_close();
        m_open = false;
    }
    bool isOpen() const { return m_open; }

private:
    bool m_open = false;
};

// The engine version the banner names.
inline constexpr const char* kEngineVersion = "v1.65";
// The rule of 65 '-' written around the banner and the report.
inline constexpr const char* kLogRule = "-----------------------------------------------------------------";
