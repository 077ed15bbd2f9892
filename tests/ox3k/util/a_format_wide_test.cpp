/*
 * Calls a_format_wide through one variadic helper and compares the text it leaves with the
 * expected one. The first test goes through the conversions one by one, the second gives results
 * longer than the buffer. The helper checks the guard units behind the buffer, and the terminator
 * when there is room for one, so the expectations test the bounds as well as the text.
 */
#include "ox3k/util/a_format_wide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::u16string formatted(std::size_t capacity, const char16_t* format, ...)
{
    // Four guard units follow the capacity that is passed on: with capacity 6, indices 6 to 9 must
    // still hold '#'.
    std::vector<char16_t> buffer(capacity + 4, u'#');
    std::va_list args;
    va_start(args, format);
    const std::size_t length = a_format_wide(buffer.data(), capacity, format, args);
    va_end(args);
    // Nothing past the buffer is touched.
    for (std::size_t i = capacity; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], u'#') << "written past the buffer at " << i;
    // A buffer without room has no terminator to look for. The marker keeps this case apart from
    // capacity 1, which gives an empty text.
    if (capacity == 0)
        return u"<none>";
    EXPECT_EQ(buffer[length], 0);
    return std::u16string(buffer.data(), length);
}

TEST(FormatWide, FormatsWithTheWindowsWideMeaning)
{
    EXPECT_EQ(formatted(64, u"Score: %d/%u", -3, 7u), u"Score: -3/7");
    EXPECT_EQ(formatted(64, u"[%5d|%-4d|%05.1f]", 42, 7, 2.25), u"[   42|7   |002.2]");
    EXPECT_EQ(formatted(64, u"%s and %hs", u"\u0416ar", "bytes"), u"\u0416ar and bytes");
    EXPECT_EQ(formatted(64, u"%S|%ls", "n", u"w"), u"n|w");
    EXPECT_EQ(formatted(64, u"%c%c %x %X %o %%", u'\u0416', u'z', 255u, 255u, 8u), u"\u0416z ff FF 10 %");
    EXPECT_EQ(formatted(64, u"%.2s|%*d|%lld", u"abc", 3, 1, 1234567890123LL), u"ab|  1|1234567890123");
    EXPECT_EQ(formatted(64, u"%g %.3e", 0.5, 1500.0), u"0.5 1.500e+03");
    EXPECT_EQ(formatted(64, u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
    // Conversions we do not know are text and take no argument; %n never writes.
    EXPECT_EQ(formatted(64, u"%n %y %d", 5), u"%n %y 5");
    EXPECT_EQ(formatted(64, u"100%"), u"100%");
}

TEST(FormatWide, ALongResultIsCutNeverWrittenPastTheBuffer)
{
    EXPECT_EQ(formatted(6, u"%s", u"abcdefghij"), u"abcde");
    // The cut falls inside the second number: of 12345678, five units fit beside the terminator.
    EXPECT_EQ(formatted(6, u"%d%d", 1234, 5678), u"12345");
    EXPECT_EQ(formatted(6, u"%20s", u"x"), u"     ");
    EXPECT_EQ(formatted(6, u"%.100000f", 1.0), u"1.000");
    EXPECT_EQ(formatted(6, u"%999999999d", 1), u"     ");
    EXPECT_EQ(formatted(1, u"abc"), u"");
    EXPECT_EQ(formatted(0, u"abc"), u"<none>");
}

} // namespace
