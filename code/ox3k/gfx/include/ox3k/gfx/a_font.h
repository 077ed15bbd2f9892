// aFont: a bitmap font. Glyphs are rectangles of one atlas picture, described by an ini file
// (read with aOptionsFile):
//   [General]
//   Format16 = 4444            texture format in 16-bit modes: 565, 1555, 4444 or 8888
//   Format32 = 8888            the same in 32-bit (HiColor) modes
//   Texture = Main.png         the atlas, relative to the description file's folder
//   CharSpacing = 1            extra advance after each character, in atlas pixels
//   UnderlineDY = 3            optional: underline offset below the pen; non-zero makes '_'
//                              the underline prefix of the next character
//   UnderlineThickness = 1     optional: in screen pixels, not scaled
//   UnderlineColor = FF00FF00  optional: hexadecimal ARGB; 0 draws underlines in the text colour
//   [Charlist]
//   41 = 0 0 10 16 1 2         UTF-16 code in hexadecimal = x y width height leftOffset rightOffset
//
// The pen advances by each glyph's width, its right offset and the char spacing; the left offset
// is added before every glyph except the first of a text. All metrics are multiplied by the
// effective scale (setScale). Text is drawn glyph by glyph through aImage::draw in the public
// colour; underlines are filled quadrilaterals of the font's own aGDI.
//
// Characters without a glyph are skipped silently, when measuring and drawing alike. A byte
// string is measured and drawn with each byte as the code 0..255 (no code-page conversion).
//
// Main thread only. A font draws through the graph server it was made on; delete it before that
// graph server.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/platform/types.h"
#include "ox3k/util/a_rect16.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class aGDI;
class aOptionsFile;

class aFont {
public:
    // One glyph: its rectangle in the atlas (also readable as an aRect16, the width and height
    // then taken as unsigned), the space before it (skipped for the first character of a text)
    // and the space after it.
    struct Glyph {
        i16 x = 0, y = 0, width = 0, height = 0;
        float leftOffset = 0;
        float rightOffset = 0;

        aRect16 rect() const { return {x, y, static_cast<u16>(width), static_cast<u16>(height)}; }
    };

    // drawText flags. Right wins over centre and bottom over middle; without either, x is the
    // left edge and y the top of the text.
    static constexpr u32 kAlignCenter = 0x1;
    static constexpr u32 kAlignRight = 0x2;
    static constexpr u32 kAlignMiddle = 0x4;
    static constexpr u32 kAlignBottom = 0x8;
    // Glyphs are placed on whole pixels (the pen itself keeps its fraction).
    static constexpr u32 kWholePixels = 0x10;

    // The size of the glyph table: one entry per UTF-16 code unit.
    static constexpr int kGlyphCount = 65536;

    // Reads the description file (an alias name, on disk or in an archive) and loads its atlas.
    // Failures are logged and leave what could be read: an unknown texture format logs
    // "aFont. Unknown texture format: <file>", absent required keys log aOptionsFile's lines and
    // count as 0 or empty, a missing atlas logs the image's line and draws nothing.
    aFont(aGraphServer& graph, const std::string& descriptionFile);
    // The same from a description already read into memory; descriptionFile names it in log
    // lines and gives the folder the atlas is looked for in.
    aFont(aGraphServer& graph, const aOptionsFile& description, const std::string& descriptionFile);
    ~aFont();
    aFont(const aFont&) = delete;
    aFont& operator=(const aFont&) = delete;

    // A value of 0 or more is the factor applied to every metric; a negative value asks for a
    // text height of -value pixels (factor -value / the tallest glyph's height; 0 when the font
    // has no glyph height).
    void setScale(float value);
    // The value last given to setScale (1 after loading).
    float getScale() const { return m_scale; }
    // The factor applied to every metric.
    float getEffectiveScale() const { return m_effectiveScale; }

    // The size of the text at the current scale: the width as the pen would advance over it
    // (the last character's right offset and spacing not counted), and the tallest glyph's
    // height. A leading '_' or a character without a glyph still counts as a character, so the
    // next glyph's left offset is added.
    aVector2 getTextSize(std::u16string_view text) const;
    aVector2 getTextSize(std::string_view text) const;

    // Draws the text at (x, y) with the flags above, in the colour field and the current scale.
    // Between the graph server's beginScene and endScene.
    void drawText(float x, float y, std::u16string_view text, u32 flags) const;
    void drawText(float x, float y, std::string_view text, u32 flags) const;

    // The glyph's rectangle in the atlas, or all zero when there is none. The code is taken
    // modulo 65536, so any int names a table entry.
    aRect16 getGlyphRect(int code) const;
    // The glyph's offsets, or 0 when there is none.
    float getGlyphLeftOffset(int code) const;
    float getGlyphRightOffset(int code) const;
    // The glyph of the code (modulo 65536), or null.
    const Glyph* getGlyph(int code) const { return m_glyphs[static_cast<u16>(code)]; }

    // The atlas picture.
    const aImage& getTexture() const { return *m_texture; }
    // The tallest glyph's height in atlas pixels (0 without glyphs).
    float getFontHeight() const { return m_fontHeight; }
    // The extra advance after each character, in atlas pixels ("CharSpacing").
    float getCharSpacing() const { return m_charSpacing; }
    // The underline settings: offset below the pen in atlas pixels (0: '_' is an ordinary
    // character), thickness in screen pixels, and colour (0: the text colour).
    float getUnderlineDY() const { return m_underlineDY; }
    float getUnderlineThickness() const { return m_underlineThickness; }
    u32 getUnderlineColor() const { return m_underlineColor; }

    // The colour of drawn glyphs (ARGB); set it before drawing.
    u32 color = 0xFFFFFFFF;

private:
    void load(aGraphServer& graph, const aOptionsFile& description, const std::string& descriptionFile);
    template <typename Char>
    aVector2 measure(std::basic_string_view<Char> text) const;
    template <typename Char>
    void draw(float x, float y, std::basic_string_view<Char> text, u32 flags) const;

    std::unique_ptr<aImage> m_texture;
    std::unique_ptr<aGDI> m_underliner;
    float m_scale = 1;
    float m_angle = 0;  // never changed: text runs along the x axis, and the pen moves along it
    float m_fontHeight = 0;
    float m_charSpacing = 0;
    // kGlyphCount entries, each null or a record of m_glyphRecords: a lookup is one index.
    std::unique_ptr<const Glyph*[]> m_glyphs;
    // Every glyph, allocated once at load.
    std::vector<Glyph> m_glyphRecords;
    float m_effectiveScale = 1;
    float m_underlineDY = 0;
    float m_underlineThickness = 1;
    u32 m_underlineColor = 0xFFFFFFFF;
};
