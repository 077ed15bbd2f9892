// Fuzzes bitmap-font descriptions from bytes in memory, on the null video system's graph server
// (the atlas is looked for in a folder that is not there): the description is parsed into a
// font, whose glyph table is checked against the [Charlist] keys of the same text, and texts
// (the input itself as bytes and as UTF-16, and a few fixed ones) are measured at several
// scales.
#include "fuzz_check.h"
#include "ox3k/gfx/a_font.h"
#include "ox3k/util/a_options_file.h"
#include "null_graph_server.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzing::check;

// The codes the [Charlist] keys name, as the font is meant to read them: hexadecimal, 0..FFFF.
struct NamedCodes {
    std::vector<std::uint8_t> isNamed = std::vector<std::uint8_t>(aFont::kGlyphCount, 0);
    std::vector<int> codes;  // in key order, repeats included
};

NamedCodes namedCodes(const aOptionsFile& source)
{
    aOptionsFile file(source);
    NamedCodes named;
    if (!file.selectSection("Charlist"))
        return named;
    for (file.firstKey(); !file.isKeysEnd(); file.nextKey()) {
        const std::string key = file.getKeyName();
        char* end = nullptr;
        const long long code = std::strtoll(key.c_str(), &end, 16);
        if (end != key.c_str() && code >= 0 && code < aFont::kGlyphCount) {
            named.isNamed[static_cast<std::size_t>(code)] = 1;
            named.codes.push_back(static_cast<int>(code));
        }
    }
    return named;
}

// The glyph of the code exists exactly when a key named it, and the lookups agree with it.
void checkCode(const aFont& font, const NamedCodes& named, int code)
{
    const aFont::Glyph* glyph = font.getGlyph(code);
    check((glyph != nullptr) == (named.isNamed[static_cast<std::size_t>(code)] != 0));
    check(font.getGlyph(code + aFont::kGlyphCount) == glyph && font.getGlyph(code - aFont::kGlyphCount) == glyph);
    if (!glyph) {
        check(font.getGlyphRect(code) == aRect16{});
        check(font.getGlyphLeftOffset(code) == 0 && font.getGlyphRightOffset(code) == 0);
        return;
    }
    check(font.getGlyphRect(code) == glyph->rect());
    check(glyph->height <= font.getFontHeight());
}

template <typename Text>
void measure(const aFont& font, const Text& text)
{
    const aVector2 size = font.getTextSize(text);
    // The height never depends on the text.
    const float height = font.getFontHeight() * font.getEffectiveScale();
    check(size.y == height);
    if (text.empty())
        check(size.x == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Includes would read real files; the ini reader's own target covers them.
    if (text.find("#include") != std::string_view::npos)
        return 0;

    aOptionsFile description;
    description.loadText(text.data(), static_cast<u32>(size), "fuzz:font.ini");
    aFont font(nullGraphServer(), description, "fuzz:font.ini");

    // The table holds exactly the codes of the [Charlist] keys (checked for every named code,
    // every code of the input and a spread of others: a scan of all 65536 would slow the fuzzer
    // tenfold); the font height is at least the tallest glyph's.
    const NamedCodes named = namedCodes(description);
    for (const int code : named.codes)
        checkCode(font, named, code);
    for (int code = 0; code < 256; ++code)
        checkCode(font, named, code);
    for (int code = 256; code < aFont::kGlyphCount; code += 101)
        checkCode(font, named, code);
    std::u16string wide(size / 2, u'\0');
    std::memcpy(wide.data(), data, wide.size() * 2);
    for (const char16_t unit : wide)
        checkCode(font, named, unit);
    check(font.getFontHeight() >= 0);
    check(font.getScale() == 1 && font.getEffectiveScale() == 1);

    // One character alone measures its glyph's width (an underline prefix measures nothing).
    for (int code = 32; code < 256; ++code) {
        const aFont::Glyph* glyph = font.getGlyph(code);
        const char one = static_cast<char>(code);
        const float width = font.getTextSize(std::string_view(&one, 1)).x;
        if (!glyph || (code == '_' && font.getUnderlineDY() != 0))
            check(width == 0);
        else
            check(width == static_cast<float>(glyph->width));
    }

    for (const float scale : {1.0f, 0.5f, 0.0f, -1.0f, -20.0f, 3.0f}) {
        font.setScale(scale);
        check(font.getScale() == scale);
        check(std::isfinite(font.getEffectiveScale()) && font.getEffectiveScale() >= 0);
        measure(font, text);
        measure(font, wide);
        measure(font, std::string_view("AA_b"));
        measure(font, std::u16string_view(u"\u0410\u0451_ \uFFFF"));
        measure(font, std::string_view());
    }
    return 0;
}
