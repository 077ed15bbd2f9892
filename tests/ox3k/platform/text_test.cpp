/*
 * Checks the text helpers for case folding, ordering and number conversion, which must give the
 * same result whatever the locale and whether or not char is signed. Each test feeds literals to
 * the functions and compares exact results, using bytes above 0x7F where sign or code page could
 * matter. The only process-wide state touched is the numeric locale, which one test switches and
 * puts back.
 */
#include "ox3k/platform/text.h"

#include <clocale>
#include <gtest/gtest.h>
#include <map>

namespace {

TEST(Text, CaseFoldingIsAsciiOnly)
{
    EXPECT_TRUE(platform::asciiEqualNoCase("GameData/Images", "gamedata/IMAGES"));
    EXPECT_FALSE(platform::asciiEqualNoCase("abc", "abcd"));
    // Windows-1251 capital and small "A" (0xC0, 0xE0) are different letters here.
    EXPECT_FALSE(platform::asciiEqualNoCase("\xC0", "\xE0"));
    EXPECT_EQ(platform::asciiLowered("HoMe:\xC0"), "home:\xC0");
}

TEST(Text, NoCaseOrderingComparesBytesUnsigned)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"home", "HOME", 0}, {"a", "B", -1}, {"b", "A", 1}, {"ab", "a", 1}, {"", "", 0},
        {"\xE0", "z", 1}, // 0xE0 sorts after ASCII
        {"_", "a", -1},   // '_' (0x5F) sorts before 'a' once lowered, unlike "A" vs "_"
    };
    for (const auto& c : cases) {
        const int r = platform::asciiCompareNoCase(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because only its sign is compared: -32 becomes 0 - 1 =
        // -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    std::map<std::string, int, platform::AsciiLessNoCase> m;
    m["Home"] = 1;
    m["HOME"] = 2;
    EXPECT_EQ(m.size(), 1u);
    // The second assignment finds the equivalent key, so the value changes while the first
    // spelling stays.
    EXPECT_EQ(m.begin()->first, "Home");
    EXPECT_EQ(m.begin()->second, 2);
}

TEST(Text, NumbersIgnoreTheProcessLocale)
{
    // A locale with a decimal comma, when the machine has one; the C locale otherwise.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = previous ? previous : "C";
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    const char* end = nullptr;
    // A parser that followed a comma locale would stop at the point and return 1, leaving
    // ".5rest".
    EXPECT_DOUBLE_EQ(platform::parseDouble("  1.5rest", &end), 1.5);
    EXPECT_STREQ(end, "rest");
    EXPECT_EQ(platform::formatC("%.2f", 0.25), "0.25");
    // The locale belongs to the whole process, so later tests would inherit the comma. The checks
    // above are EXPECTs, which let a failing run still get here.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched)
        GTEST_LOG_(INFO) << "no comma locale installed; checked in the C locale only";
}

TEST(Text, ParseLongAndUnsigned)
{
    const char* end = nullptr;
    EXPECT_EQ(platform::parseLong(" -42x", &end), -42);
    EXPECT_STREQ(end, "x");
    EXPECT_EQ(platform::parseLong("ff", nullptr, 16), 255);
    // Without digits the result is 0, so only the end pointer tells this from a parsed zero.
    EXPECT_EQ(platform::parseLong("zz", &end), 0);
    EXPECT_EQ(*end, 'z');

    EXPECT_EQ(platform::parseUnsigned("  17"), 17u);
    // 2^64 - 1 is the largest value that fits; one more gives no value instead of wrapping to 0.
    EXPECT_EQ(platform::parseUnsigned("18446744073709551615"), 18446744073709551615ull);
    EXPECT_FALSE(platform::parseUnsigned("18446744073709551616"));
    EXPECT_FALSE(platform::parseUnsigned(""));
    EXPECT_FALSE(platform::parseUnsigned("1 2"));
    EXPECT_FALSE(platform::parseUnsigned("+1"));
}

} // namespace
