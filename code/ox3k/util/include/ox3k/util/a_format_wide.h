// Bounded wide formatting: what the GUI's formatted texts and the loading text use instead of
// swprintf, so a long result is cut rather than written past a buffer.
#pragma once

#include <cstdarg>
#include <cstddef>

// printf-style formatting into a bounded wide buffer, with the Windows wide meaning: %s and %ls
// take a wide (char16_t) string, %hs and %S a narrow (Windows-1251) one, %c a wide character and
// %hc / %C a narrow one. Supports the flags - + blank # 0, width and precision (also *), the
// length modifiers hh, h, l, ll, I64, L, and the conversions d i u o x X c C s S f F e E g G %;
// numbers are written in the C locale. The result is cut to capacity - 1 characters and always
// terminated; nothing is written past the buffer. Returns the length written. Any other
// conversion (%n and %p among them) is copied as text and takes no argument. Capacity 0 writes
// nothing. The arguments must match the format, as with printf.
std::size_t a_format_wide(char16_t* buffer, std::size_t capacity, const char16_t* format, std::va_list args);
