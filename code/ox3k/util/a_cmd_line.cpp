#include "ox3k/util/a_cmd_line.h"

#include "ox3k/util/a_log.h"

#include <cstring>

aCmdLine::aCmdLine(const char* commandLine)
{
    m_argv[0] = "invalid";
    if (!commandLine) {
        a_log("aCmdLine. Error, aApplication object not created!");
        return;
    }
    m_text = commandLine;
    split();
}

// Splits in place: every argument ends where a terminating zero is written into the copy.
void aCmdLine::split()
{
    char* p = m_text.data();
    char* const end = p + m_text.size();
    const auto isWordEnd = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };

    while (m_argc < kMaxArgs) {
        if (p == end)
            return;
        while (p != end && (*p == ' ' || *p == '\t'))
            ++p;
        if (p != end && *p == '"') {
            if (char* closing = static_cast<char*>(std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1)))) {
                *closing = '\0';
                m_argv[m_argc++] = p + 1;
                p = closing + 1;
                continue;
            }
            // An unclosed quote is dropped and the rest read as a plain word.
            ++p;
        }
        char* word = p;
        while (p != end && !isWordEnd(*p))
            ++p;
        m_argv[m_argc++] = word;
        if (p == end)
            return; // the last word runs to the end of the text
        *p++ = '\0';
    }
}
