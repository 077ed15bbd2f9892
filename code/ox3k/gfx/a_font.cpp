// Bitmap fonts: reading the description, measuring and drawing glyph by glyph.
#include "ox3k/gfx/a_font.h"

#include "ox3k/gfx/a_gdi.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

using platform::PixelFormat;

// The description's format numbers; false for any other number.
bool formatFromNumber(int number, PixelFormat& out)
{
    switch (number) {
    case 565: out = PixelFormat::R5G6B5; return true;
    case 1555: out = PixelFormat::A1R5G5B5; return true;
    case 4444: out = PixelFormat::A4R4G4B4; return true;
    case 8888: out = PixelFormat::A8R8G8B8; return true;
    default: out = PixelFormat::Unknown; return false;
    }
}

// A double as float without the undefined conversion of values beyond the float range: those
// become infinities, as a float parse of the same text would give.
float toFloat(double value)
{
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

// atof: the leading number of the text, 0 when there is none.
float textToFloat(const std::string& text) { return toFloat(platform::parseDouble(text.c_str())); }

// Reads the numbers of a glyph value ("x y width height left right"), as a formatted scan does:
// the four integers in decimal, octal (leading 0) or hexadecimal (leading 0x), kept to 16 bits;
// the offsets as floats. The scan stops at the first text that is no number; the fields after it
// stay 0.
aFont::Glyph parseGlyph(const std::string& value)
{
    aFont::Glyph glyph;
    const char* cursor = value.c_str();
    i16* const integers[4] = {&glyph.x, &glyph.y, &glyph.width, &glyph.height};
    for (i16* field : integers) {
        const char* end = cursor;
        const long long number = platform::parseLong(cursor, &end, 0);
        if (end == cursor)
            return glyph;
        *field = static_cast<i16>(static_cast<u16>(static_cast<unsigned long long>(number) & 0xFFFF));
        cursor = end;
    }
    float* const offsets[2] = {&glyph.leftOffset, &glyph.rightOffset};
    for (float* field : offsets) {
        const char* end = cursor;
        const double number = platform::parseDouble(cursor, &end);
        if (end == cursor)
            return glyph;
        *field = toFloat(number);
        cursor = end;
    }
    return glyph;
}

// The code a [Charlist] key names: the key read as hexadecimal. False for a key that is no
// hexadecimal number or names a code above 0xFFFF (or below 0).
bool parseGlyphCode(const std::string& key, u16& code)
{
    const char* end = key.c_str();
    const long long number = platform::parseLong(key.c_str(), &end, 16);
    if (end == key.c_str() || number < 0 || number > 0xFFFF)
        return false;
    code = static_cast<u16>(number);
    return true;
}

// A position snapped to whole pixels: truncated toward zero and kept to 16 bits. Positions out
// of the int range (or not numbers) are pinned first, as converting them directly is undefined.
i16 wholePixel(float value)
{
    if (std::isnan(value))
        return 0;
    const double pinned = std::clamp(static_cast<double>(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    return static_cast<i16>(static_cast<int>(pinned));
}

u16 codeOf(char c) { return static_cast<unsigned char>(c); }
u16 codeOf(char16_t c) { return static_cast<u16>(c); }

} // namespace

aFont::aFont(aGraphServer& graph, const std::string& descriptionFile)
    : aFont(graph, aOptionsFile(descriptionFile), descriptionFile)
{
}

aFont::aFont(aGraphServer& graph, const aOptionsFile& description, const std::string& descriptionFile)
    : m_texture(std::make_unique<aImage>())
    , m_underliner(std::make_unique<aGDI>(&graph))
    , m_glyphs(std::make_unique<const Glyph*[]>(kGlyphCount))
{
    load(graph, description, descriptionFile);
}

aFont::~aFont() = default;

void aFont::load(aGraphServer& graph, const aOptionsFile& source, const std::string& descriptionFile)
{
    aOptionsFile description(source);  // selecting sections moves its cursor

    // The required keys are read without a presence test, so an absent one logs aOptionsFile's
    // line and counts as 0 or empty. Without a [General] section they are looked for in no
    // section at all, not in whichever section happens to be current.
    if (!description.selectSection("General")) {
        while (!description.isSectionsEnd())
            description.nextSection();
    }
    PixelFormat format16, format32;
    const bool known16 = formatFromNumber(description.getKeyInt("Format16"), format16);
    const bool known32 = formatFromNumber(description.getKeyInt("Format32"), format32);
    if (!known16 || !known32)
        a_log("aFont. Unknown texture format: %s", descriptionFile.c_str());
    const std::string atlas = file_getPath(descriptionFile) + description.getKey("Texture");
    m_texture = std::make_unique<aImage>(graph, atlas, format16, format32);

    m_charSpacing = textToFloat(description.getKey("CharSpacing"));
    if (description.isKeyExist("UnderlineDY"))
        m_underlineDY = textToFloat(description.getKey("UnderlineDY"));
    if (description.isKeyExist("UnderlineThickness"))
        m_underlineThickness = textToFloat(description.getKey("UnderlineThickness"));
    if (description.isKeyExist("UnderlineColor")) {
        // "%x": a text that is no hexadecimal number leaves the colour as it was.
        const std::string text = description.getKey("UnderlineColor");
        const char* end = text.c_str();
        const long long value = platform::parseLong(text.c_str(), &end, 16);
        if (end != text.c_str())
            m_underlineColor = static_cast<u32>(static_cast<unsigned long long>(value));
    }

    m_fontHeight = 0;
    // Without a [Charlist] section the font has no glyphs (the keys of another section are no
    // glyphs).
    if (description.selectSection("Charlist")) {
        // Room for every usable key first, so the table's pointers stay valid while records
        // are added.
        std::size_t usable = 0;
        u16 code;
        for (description.firstKey(); !description.isKeysEnd(); description.nextKey())
            usable += parseGlyphCode(description.getKeyName(), code) ? 1 : 0;
        m_glyphRecords.reserve(usable);
        for (description.firstKey(); !description.isKeysEnd(); description.nextKey()) {
            if (!parseGlyphCode(description.getKeyName(), code))
                continue;
            const Glyph glyph = parseGlyph(description.getKeyValue());
            if (m_glyphs[code]) {
                // A second key for the code overwrites the first.
                m_glyphRecords[static_cast<std::size_t>(m_glyphs[code] - m_glyphRecords.data())] = glyph;
            } else {
                m_glyphRecords.push_back(glyph);
                m_glyphs[code] = &m_glyphRecords.back();
            }
            m_fontHeight = std::max(m_fontHeight, static_cast<float>(glyph.height));
        }
    }

    m_scale = 1;
    m_effectiveScale = 1;
    m_angle = 0;
}

void aFont::setScale(float value)
{
    m_scale = value;
    if (value >= 0)
        m_effectiveScale = value;
    else
        // A pixel height asked of a font without glyph height has no factor; 0 keeps every
        // metric finite instead of dividing by zero.
        m_effectiveScale = m_fontHeight > 0 ? -value / m_fontHeight : 0;
}

template <typename Char>
aVector2 aFont::measure(std::basic_string_view<Char> text) const
{
    const std::size_t n = text.size();
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const u16 code = codeOf(text[i]);
        if (m_underlineDY != 0 && code == u'_')
            continue;
        const Glyph* glyph = m_glyphs[code];
        if (!glyph)
            continue;
        sum += static_cast<float>(glyph->width);
        if (i > 0)
            sum += glyph->leftOffset;
        if (i + 1 < n)
            sum += glyph->rightOffset + m_charSpacing;
    }
    return {sum * m_effectiveScale, m_fontHeight * m_effectiveScale};
}

aVector2 aFont::getTextSize(std::u16string_view text) const { return measure(text); }

aVector2 aFont::getTextSize(std::string_view text) const { return measure(text); }

template <typename Char>
void aFont::draw(float x, float y, std::basic_string_view<Char> text, u32 flags) const
{
    const aVector2 size = measure(text);
    if (flags & kAlignRight)
        x -= size.x;
    else if (flags & kAlignCenter)
        x -= size.x / 2;
    if (flags & kAlignBottom)
        y -= size.y;
    else if (flags & kAlignMiddle)
        y -= size.y / 2;

    aGDI& gdi = *m_underliner;
    gdi.color = m_underlineColor != 0 ? m_underlineColor : color;

    const float s = m_effectiveScale;
    const aVector2 scale{s, s};
    const aVector2 centre{0, 0};
    bool underlinePending = false;
    float underlineX = 0, underlineY = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const u16 code = codeOf(text[i]);
        if (m_underlineDY != 0 && code == u'_') {
            // '_' underlines the next drawn character; it takes no room itself.
            underlineX = x;
            underlineY = y;
            underlinePending = true;
            continue;
        }
        const Glyph* glyph = m_glyphs[code];
        if (!glyph)
            continue;
        if (i > 0)
            x += glyph->leftOffset * s;
        const aRect16 source = glyph->rect();
        if (flags & kWholePixels) {
            m_texture->drawRectAt(wholePixel(x + 0.5f), wholePixel(y + 0.5f), &source, color, &scale, m_angle, &centre);
        } else {
            const aVector2 position{x, y};
            m_texture->draw(&position, &source, color, &scale, m_angle, &centre, true);
        }
        x += (static_cast<float>(glyph->width) + glyph->rightOffset + m_charSpacing) * s;
        if (underlinePending) {
            const float d = m_underlineDY * s, t = m_underlineThickness;
            gdi.drawQuad(underlineX - 0.5f, underlineY + d, x + 0.5f, y + d, x + 0.5f, y + d + t, underlineX - 0.5f,
                underlineY + d + t, true);
            underlinePending = false;
        }
    }
}

void aFont::drawText(float x, float y, std::u16string_view text, u32 flags) const { draw(x, y, text, flags); }

void aFont::drawText(float x, float y, std::string_view text, u32 flags) const { draw(x, y, text, flags); }

aRect16 aFont::getGlyphRect(int code) const
{
    const Glyph* glyph = getGlyph(code);
    return glyph ? glyph->rect() : aRect16{};
}

float aFont::getGlyphLeftOffset(int code) const
{
    const Glyph* glyph = getGlyph(code);
    return glyph ? glyph->leftOffset : 0;
}

float aFont::getGlyphRightOffset(int code) const
{
    const Glyph* glyph = getGlyph(code);
    return glyph ? glyph->rightOffset : 0;
}
