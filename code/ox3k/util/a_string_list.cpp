#include "ox3k/util/a_string_list.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

} // namespace

aStringList::aStringList(const std::string& path) { loadFile(path); }

u64 aStringList::loadFile(const std::string& path, u64 maxBytes)
{
    aFileBuffer file;
    u64 refusedSize = 0;
    file.load(path, std::min(maxBytes, kMaxFileBytes), &refusedSize);
    setText(reinterpret_cast<const char*>(file.data), file.size);
    return refusedSize > 0 ? refusedSize : file.size;
}

void aStringList::setText(const char* text, u32 length)
{
    m_lines.clear();
    m_cursor = 0;
    if (!text)
        return;
    const char* const end = text + length;
    const char* p = text;
    while (p < end) {
        const char* const start = p;
        while (p < end && !isLineBreak(*p))
            ++p;
        const std::size_t collected = static_cast<std::size_t>(p - start);
        // A break right at the start is the only way to an empty line; any other run of breaks
        // merely closes the line before it. Bytes at the very end need no break to count.
        if (collected > 0 || p < end) {
            // The text of a line ends at a zero byte, as a C string would.
            const void* zero = std::memchr(start, '\0', collected);
            std::size_t kept = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - start) : collected;
            if (collected > kMaxLineLength) {
                a_log_text("aStringList. Long string");
                kept = std::min(kept, kMaxLineLength);
            }
            m_lines.emplace_back(start, kept);
        }
        while (p < end && isLineBreak(*p))
            ++p;
    }
}

void aStringList::clear()
{
    m_lines.clear();
    m_cursor = 0;
}

const std::string& aStringList::getLine() const
{
    static const std::string empty;
    return isEnd() ? empty : m_lines[m_cursor];
}

u16 aStringList::getCount() const
{
    return static_cast<u16>(std::min<std::size_t>(m_lines.size(), std::numeric_limits<u16>::max()));
}
