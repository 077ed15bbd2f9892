/*
 * Text helpers whose results do not follow the user's locale: ASCII case folding and comparison,
 * number parsing, formatting and error texts. The parsers hand one shared C locale object straight
 * to the library, while formatting switches the calling thread to it around each vsnprintf call
 * and then switches back.
 */
#include "ox3k/platform/text.h"

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace platform {
namespace {

// One C locale object for the process, made on first use and never freed.
locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Runs f with the calling thread switched to the C locale.
template <class F> auto inCLocale(F f)
{
    const locale_t previous = uselocale(cLocale());
    auto result = f();
    uselocale(previous);
    return result;
}

} // namespace

std::string asciiLowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

int asciiCompareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        const auto ca = static_cast<unsigned char>(asciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(asciiLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

double parseDouble(const char* text, const char** end)
{
    char* stop = nullptr;
    const double value = strtod_l(text, &stop, cLocale());
    // When nothing could be read, the end equals text, which tells a failed parse from a real 0.
    if (end)
        *end = stop;
    return value;
}

long long parseLong(const char* text, const char** end, int base)
{
    char* stop = nullptr;
    const long long value = strtoll_l(text, &stop, base, cLocale());
    if (end)
        *end = stop;
    return value;
}

std::optional<unsigned long long> parseUnsigned(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // Empty or all-blank text is no number; after the leading blanks, a sign or a trailing blank
    // also fails.
    if (i == text.size())
        return std::nullopt;
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tested before multiplying, as the product could wrap. With 1844674407370955161 so far, a
        // digit 5 just fits and gives the 64-bit maximum, while 6 lowers the limit to ...160 and
        // is refused.
        if (value > (~0ULL - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::string formatC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // Formatting uses up a va_list, so the measuring pass gets the copy and the writing pass the
    // original.
    va_copy(copy, args);
    const int size = inCLocale([&] { return std::vsnprintf(nullptr, 0, format, copy); });
    va_end(copy);
    std::string out;
    if (size > 0) {
        out.resize(static_cast<std::size_t>(size));
        // The extra byte is for the terminator, which lands on the string's own.
        inCLocale([&] { return std::vsnprintf(out.data(), out.size() + 1, format, args); });
    }
    va_end(args);
    return out;
}

std::string systemErrorText(int error)
{
    const char* text = strerrordesc_np(error);
    return text != nullptr ? text : "error " + std::to_string(error);
}

} // namespace platform
