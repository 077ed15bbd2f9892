/*
 * Formats printf-style text in UTF-16 into a buffer of fixed capacity. Each conversion is parsed
 * into a Conversion; numbers are then formatted by the platform's narrow formatter from a rebuilt
 * format string and widened, while characters and strings are padded here. All output passes
 * through WideOut, which drops what does not fit and keeps room for the terminator. Arguments must
 * be taken from the list in the order and type the format states, because one wrong step would
 * shift every later one.
 */
#include "ox3k/util/a_format_wide.h"

#include "ox3k/platform/text.h"
#include "ox3k/util/a_locale.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

namespace {

// For a capacity above 0, m_length stays below m_capacity, so finish always has a place for the
// terminator: a capacity of 4 holds 3 characters.
class WideOut {
public:
    WideOut(char16_t* buffer, std::size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}
    void put(char16_t c)
    {
        // Adding 1 to the length, rather than taking 1 from the capacity, keeps a capacity of 0
        // from wrapping round to a huge number.
        if (m_length + 1 < m_capacity)
            m_buffer[m_length++] = c;
    }
    void putRepeated(char16_t c, std::size_t count)
    {
        // The loop also ends when the buffer is full, so a wide field costs no more than the room
        // that is left.
        for (std::size_t i = 0; i < count && m_length + 1 < m_capacity; ++i)
            put(c);
    }
    void putAscii(const std::string& text)
    {
        // Without the step through unsigned char, a negative char would be sign-extended: byte
        // 0xE9 would become 0xFFE9.
        for (char c : text)
            put(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    // Returns the number of characters kept, not the length the whole text would have had, which
    // is what snprintf returns.
    std::size_t finish()
    {
        if (m_capacity > 0)
            m_buffer[m_length] = 0;
        return m_length;
    }

private:
    char16_t* m_buffer;
    std::size_t m_capacity;
    std::size_t m_length = 0;
};

// Widths and precisions above this cannot show in any buffer a widget uses; capping them keeps
// the narrow conversions small.
constexpr int kMaxFieldWidth = 4096;

// A width or precision of -1 means that none was given; a precision of 0 is a real one and must
// stay distinct from it.
struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    enum Length { Default, Short, Char, Long, LongLong, LongDouble } length = Default;
    char conversion = 0;
};

// A narrow printf format for one number, built only from characters we checked.
std::string narrowFormat(const Conversion& conv, const char* lengthText, char conversion)
{
    std::string out = "%";
    out += conv.flags;
    if (conv.width >= 0)
        out += std::to_string(conv.width);
    if (conv.precision >= 0)
        out += "." + std::to_string(conv.precision);
    // The length written in the caller's format is replaced by the one that fits the value as it
    // is now held: "%-8.3hd" becomes "%-8.3lld".
    out += lengthText;
    out += conversion;
    return out;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The overload chosen by the value's type must agree with the format: "ll" with d for signed, "ll"
// with u, o, x or X for unsigned, and no length for double.
std::string formatNumber(const std::string& format, long long value)
{
    return platform::formatC(format.c_str(), value);
}
std::string formatNumber(const std::string& format, unsigned long long value)
{
    return platform::formatC(format.c_str(), value);
}
std::string formatNumber(const std::string& format, double value)
{
    return platform::formatC(format.c_str(), value);
}
#pragma GCC diagnostic pop

void putPadded(WideOut& out, const Conversion& conv, std::u16string_view text)
{
    const bool left = conv.flags.find('-') != std::string::npos;
    // As with numbers in printf, '-' overrides '0'; zeros are only ever put in front of the text.
    const char16_t pad = (!left && conv.flags.find('0') != std::string::npos) ? u'0' : u' ';
    // The test for a positive width comes before the cast, since -1 as a size would ask for
    // endless padding. Width 5 and "ab" give 3.
    const std::size_t padding =
        conv.width > 0 && static_cast<std::size_t>(conv.width) > text.size() ? conv.width - text.size() : 0;
    if (!left)
        out.putRepeated(pad, padding);
    for (char16_t c : text)
        out.put(c);
    if (left)
        out.putRepeated(u' ', padding);
}

} // namespace

std::size_t a_format_wide(char16_t* buffer, std::size_t capacity, const char16_t* format, std::va_list args)
{
    // With no room even for a terminator, nothing is written.
    if (!buffer || capacity == 0)
        return 0;
    WideOut out(buffer, capacity);
    if (!format)
        return out.finish();

    const char16_t* p = format;
    while (*p) {
        if (*p != u'%') {
            out.put(*p++);
            continue;
        }
        // Kept so that an unknown conversion can be copied out from its percent sign.
        const char16_t* start = p++;
        Conversion conv;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
            conv.flags += static_cast<char>(*p++);
        if (*p == u'*') {
            ++p;
            int width = va_arg(args, int);
            // A negative width argument means left alignment in its absolute value: -12 acts like
            // "%-12". The smallest int has no positive counterpart, so it goes straight to the
            // cap.
            if (width < 0) {
                conv.flags += '-';
                width = width == std::numeric_limits<int>::min() ? kMaxFieldWidth : -width;
            }
            conv.width = std::min(width, kMaxFieldWidth);
        } else if (*p >= u'0' && *p <= u'9') {
            long width = 0;
            // Capping after each digit keeps a long run of digits from overflowing: 99999 goes 9,
            // 99, 999, 4096, 4096.
            while (*p >= u'0' && *p <= u'9')
                width = std::min<long>(width * 10 + (*p++ - u'0'), kMaxFieldWidth);
            conv.width = static_cast<int>(width);
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                const int precision = va_arg(args, int);
                // A negative precision argument counts as none given.
                conv.precision = precision < 0 ? -1 : std::min(precision, kMaxFieldWidth);
            } else {
                // A dot with no digits after it means precision 0.
                long precision = 0;
                while (*p >= u'0' && *p <= u'9')
                    precision = std::min<long>(precision * 10 + (*p++ - u'0'), kMaxFieldWidth);
                conv.precision = static_cast<int>(precision);
            }
        }
        // The doubled letters must be tested before the single ones, or "hh" would be read as "h"
        // and leave an "h" behind as the conversion.
        if (p[0] == u'h' && p[1] == u'h') {
            conv.length = Conversion::Char;
            p += 2;
        } else if (*p == u'h') {
            conv.length = Conversion::Short;
            ++p;
        } else if (p[0] == u'l' && p[1] == u'l') {
            conv.length = Conversion::LongLong;
            p += 2;
        } else if (*p == u'l') {
            conv.length = Conversion::Long;
            ++p;
        } else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
            conv.length = Conversion::LongLong;
            p += 3;
        } else if (*p == u'L') {
            conv.length = Conversion::LongDouble;
            ++p;
        }

        const char16_t conversion = *p;
        switch (conversion) {
        case u'%':
            // Takes no argument, and any flags or width read before it are dropped.
            out.put(u'%');
            ++p;
            break;
        case u'd':
        case u'i': {
            long long value = 0;
            if (conv.length == Conversion::LongLong)
                value = va_arg(args, long long);
            else if (conv.length == Conversion::Long)
                value = va_arg(args, long);
            else
                value = va_arg(args, int);
            // Short and char arguments arrive promoted to int, so the value is cut back to its
            // stated type: 70000 under "%hd" prints 4464.
            if (conv.length == Conversion::Short)
                value = static_cast<short>(value);
            else if (conv.length == Conversion::Char)
                value = static_cast<signed char>(value);
            out.putAscii(formatNumber(narrowFormat(conv, "ll", 'd'), value));
            ++p;
            break;
        }
        case u'u':
        case u'o':
        case u'x':
        case u'X': {
            unsigned long long value = 0;
            if (conv.length == Conversion::LongLong)
                value = va_arg(args, unsigned long long);
            else if (conv.length == Conversion::Long)
                value = va_arg(args, unsigned long);
            else
                value = va_arg(args, unsigned int);
            // The same cut without sign: 0x1234 under "%hhx" prints 34.
            if (conv.length == Conversion::Short)
                value = static_cast<unsigned short>(value);
            else if (conv.length == Conversion::Char)
                value = static_cast<unsigned char>(value);
            out.putAscii(formatNumber(narrowFormat(conv, "ll", static_cast<char>(conversion)), value));
            ++p;
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G': {
            // A long double has to be taken from the list as one, even though it is then formatted
            // with the precision of a double.
            const double value = conv.length == Conversion::LongDouble
                ? static_cast<double>(va_arg(args, long double))
                : va_arg(args, double);
            out.putAscii(formatNumber(narrowFormat(conv, "", static_cast<char>(conversion)), value));
            ++p;
            break;
        }
        case u'c':
        case u'C': {
            const int value = va_arg(args, int);
            // Lower-case c is wide unless marked h; upper-case C is narrow unless marked l. The
            // string conversions below follow the same rule.
            const bool narrow = conv.length == Conversion::Short || (conversion == u'C' && conv.length != Conversion::Long);
            const char16_t c = narrow ? a_1251_to_wide(std::string(1, static_cast<char>(value)))[0]
                                      : static_cast<char16_t>(value);
            putPadded(out, conv, std::u16string_view(&c, 1));
            ++p;
            break;
        }
        case u's':
        case u'S': {
            const bool narrow = conv.length == Conversion::Short || (conversion == u'S' && conv.length != Conversion::Long);
            std::u16string text;
            if (narrow) {
                const char* value = va_arg(args, const char*);
                std::string bytes = value ? std::string(value) : std::string("(null)");
                // For narrow text the precision counts bytes and is applied before the conversion
                // to wide. The string is read up to its terminator first, so it needs one even
                // when a precision is given.
                if (conv.precision >= 0 && bytes.size() > static_cast<std::size_t>(conv.precision))
                    bytes.resize(static_cast<std::size_t>(conv.precision));
                text = a_1251_to_wide(bytes);
            } else {
                const char16_t* value = va_arg(args, const char16_t*);
                if (!value)
                    value = u"(null)";
                std::size_t length = 0;
                // Given a precision, the wide text needs no terminator within that many
                // characters. Without one the scan stops at the capacity, as more could not be
                // shown.
                const std::size_t limit = conv.precision >= 0 ? static_cast<std::size_t>(conv.precision) : capacity;
                while (length < limit && value[length])
                    ++length;
                text.assign(value, length);
            }
            putPadded(out, conv, text);
            ++p;
            break;
        }
        // The unknown character itself is not skipped: for "%5y" this copies "%5", and the main
        // loop then copies the "y" as ordinary text.
        default:
            // Not a conversion we know (or the end of the format): copy what was read and take
            // no argument, so a stray % can never consume one that is not there.
            for (const char16_t* q = start; q < p; ++q)
                out.put(*q);
            break;
        }
    }
    return out.finish();
}
