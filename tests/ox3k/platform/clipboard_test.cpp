/*
 * Checks the conversions between UTF-8 and UTF-16, then the clipboards that carry wide text. The
 * conversion tests compare exact code units, including the U+FFFD that stands in for ill-formed
 * input. The clipboard tests go through an in-memory fake installed by a scope guard, then through
 * SDL, first without its video subsystem and then with it.
 */
#include "ox3k/platform/clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::utf16ToUtf8;
using platform::utf8ToUtf16;

TEST(Utf8ToUtf16, WellAndIllFormedInput)
{
    struct Case {
        const char* name;
        std::string in;
        std::u16string out;
    };
    // A sequence cut short gives one U+FFFD for the part that was still valid: E2 82 before A
    // yields a single one. Bytes that can never start or continue a sequence give one each, so E0
    // 80 80 yields three. Literals are split before a letter such as A because a hex escape would
    // take it as another digit.
    const std::vector<Case> cases = {
        {"ascii", "Agent 007", u"Agent 007"},
        {"two-byte cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", u"\u041F\u0440\u0438"},
        {"three-byte euro", "\xE2\x82\xAC", u"\u20AC"},
        {"four-byte emoji becomes a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead byte F5", "\xF5", u"\uFFFD"},
        {"truncated at the end", "x\xE2\x82", u"x\uFFFD"},
        {"truncated before ascii", "\xE2\x82" "A", u"\uFFFD" "A"},
        {"truncated before a new lead", "\xF0\x9F\xD0\x9F", u"\uFFFD\u041F"},
        {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8ToUtf16(c.in), c.out) << c.name;
}

TEST(Utf16ToUtf8, PairsAndLoneSurrogates)
{
    EXPECT_EQ(utf16ToUtf8(u"\u041F\u20AC"), "\xD0\x9F\xE2\x82\xAC");
    EXPECT_EQ(utf16ToUtf8(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, u'\xD83D') + u"a"), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, u'\xDE00')), "\xEF\xBF\xBD");
    // A high surrogate followed by another must not consume it, so two units give two
    // replacements.
    EXPECT_EQ(utf16ToUtf8(std::u16string(2, u'\xD83D')), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf16ToUtf8, EveryCodePointRoundTrips)
{
    std::u16string all;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        // Surrogates are not code points; alone they would come back as U+FFFD and break the
        // comparison.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c < 0x10000) {
            all.push_back(static_cast<char16_t>(c));
        } else {
            // For U+1F600 the offset is 0xF600: its upper bits 0x3D give 0xD83D, its low ten bits
            // 0x200 give 0xDE00.
            all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(all)), all);
}

TEST(Clipboard, MemoryClipboardIsInstalledForTheGuardsLifetime)
{
    platform::MemoryClipboard fake;
    {
        platform::ScopedClipboard use(fake);
        EXPECT_TRUE(platform::clipboard().setText(std::u16string(u"copy\0rest", 9)));
        EXPECT_EQ(fake.contents, u"copy");  // a clipboard text ends at its first nul
        EXPECT_EQ(platform::clipboard().text(), u"copy");
        fake.writable = false;
        EXPECT_FALSE(platform::clipboard().setText(u"other"));
        EXPECT_EQ(platform::clipboard().text(), u"copy");
        // The refused write is not counted.
        EXPECT_EQ(fake.writes, 1);
    }
    EXPECT_NE(&platform::clipboard(), &fake);
}

TEST(SdlClipboard, FailsQuietlyWithoutVideo)
{
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    platform::SdlClipboard sdl;
    EXPECT_FALSE(sdl.setText(u"text"));
    EXPECT_EQ(sdl.text(), u"");
}

TEST(SdlClipboard, RoundTripsWideTextThroughSdl)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    platform::SdlClipboard sdl;
    const std::u16string text = u"\u041F\u0440\u0438\u0432\u0435\u0442 \xD83D\xDE00 \u20AC5";
    EXPECT_TRUE(sdl.setText(text));
    // Reading through SDL directly checks the stored UTF-8 itself, since matching errors in both
    // conversions would cancel out in a round trip.
    char* raw = SDL_GetClipboardText();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::string(raw), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xF0\x9F\x98\x80 \xE2\x82\xAC" "5");
    SDL_free(raw);
    EXPECT_EQ(sdl.text(), text);
    // Text put there by another program in UTF-8 comes back as wide text.
    ASSERT_EQ(SDL_SetClipboardText("caf\xC3\xA9"), 0);
    EXPECT_EQ(sdl.text(), u"caf\u00E9");
    EXPECT_TRUE(sdl.setText(std::u16string(u"a\0b", 3)));
    EXPECT_EQ(sdl.text(), u"a");
    // Balances the init above, as SDL counts references per subsystem.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
