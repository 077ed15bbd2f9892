#include "ox3k/util/a_log.h"

#include "ox3k/platform/clipboard.h"
#include "ox3k/platform/log_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_timer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Started with the program's static objects and never reset: log times count from start.
aTimer& logTimer()
{
    static aTimer timer(false);
    return timer;
}
const bool g_logTimerStarted = (logTimer(), true);

platform::LogFile g_file;
char g_message[2000];
char g_location[300];

} // namespace

void a_log_text(const char* text)
{
    if (!g_file.isOpen())
        return;
    // The engine's narrow texts are Windows-1251 bytes, but the log is UTF-8, so that it stays
    // text to every tool that reads it. A line that is UTF-8 already (a path of the system) is
    // written as it is.
    const std::string_view line = text ? std::string_view(text) : std::string_view();
    std::string converted;
    if (a_utf8_valid_length(line) != line.size()) {
        converted = platform::utf16ToUtf8(a_1251_to_wide(line));
        text = converted.c_str();
    }
    // One reading of the clock per line, so the fields always agree (never "59.1000").
    g_file.writeLine(logTimer().getElapsedMilliseconds(), text);
}

void a_log(const char* format, ...)
{
    if (!g_file.isOpen())
        return;
    if (!format) {
        a_log_text("a_log. NULL log string");
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_message, sizeof g_message, format, args);
    va_end(args);
    a_log_text(g_message);
}

const char* a_source_location(const char* file, unsigned line)
{
    const char* name = file ? file : "";
    if (const char* slash = std::strrchr(name, '\\'))
        name = slash + 1;
    if (const char* slash = std::strrchr(name, '/'))
        name = slash + 1;
    std::snprintf(g_location, sizeof g_location, "(%s, line %u)", name, line);
    return g_location;
}

aException::aException(const char* condition, const char* function, const char* location)
{
    const char* cond = condition ? condition : "";
    const char* func = function ? function : "";
    const char* loc = location ? location : "";
    if (std::strncmp(cond, "App", 3) == 0) {
        // The text of an exception being passed on: each rethrow adds one catch-stack line.
        std::snprintf(m_text, sizeof m_text, "%s%s\n%s%s %s", "", cond, "", func, loc);
    } else {
        std::snprintf(m_text, sizeof m_text, "%s%s\n%s%s %s", "Application generated exception!\n", cond,
            "\nCatch stack:\n", func, loc);
    }
}

bool a_log_open(const std::string& path) { return g_file.open(path.c_str(), 50000); }

void a_log_banner(const char* applicationName)
{
    if (!g_file.isOpen())
        return;
    for (int i = 0; i < 5; ++i)
        g_file.writeRaw("\n");
    a_log("ox3k Engine %s started", kEngineVersion);
    a_log_text(kLogRule);
    a_log("Application: %s", applicationName ? applicationName : "");
    const platform::LocalTime t = platform::localTimeNow();
    a_log("Launched on: %.2u.%.2u.%.4u, %.2u:%.2u:%.2u", t.day, t.month, t.year, t.hour, t.minute, t.second);
    a_log_text("");
}

void a_log_close() { g_file.close(); }

bool a_log_is_open() { return g_file.isOpen(); }
