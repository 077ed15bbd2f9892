// Byte-string helpers with fixed, locale-free meaning: names are Windows-1251 bytes, so case is
// folded for the ASCII letters only, and numbers are read and written in the C locale whatever
// the user's locale is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

constexpr char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string asciiLowered(std::string_view s);
// <0, 0, >0 like strcmp of the ASCII-lowered texts (bytes compared unsigned).
int asciiCompareNoCase(std::string_view a, std::string_view b);
inline bool asciiEqualNoCase(std::string_view a, std::string_view b) { return asciiCompareNoCase(a, b) == 0; }

// Ordering for maps keyed without regard to ASCII case.
struct AsciiLessNoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return asciiCompareNoCase(a, b) < 0; }
};

// strtod / strtol semantics in the C locale: leading blanks skipped, as much as forms a number
// is read; *end (when given) points after it, or at text when nothing was read.
double parseDouble(const char* text, const char** end = nullptr);
long long parseLong(const char* text, const char** end = nullptr, int base = 10);

// The whole text (after leading blanks) must be a decimal number that fits; nullopt otherwise.
std::optional<unsigned long long> parseUnsigned(std::string_view text);

// printf-style formatting in the C locale, whatever the process locale is.
std::string formatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The system's words for an errno value ("No space left on device"), or "error <n>" for a value
// it has none for.
std::string systemErrorText(int error);

} // namespace platform
