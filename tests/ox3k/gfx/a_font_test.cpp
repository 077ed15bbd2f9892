#include "ox3k/gfx/a_font.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "child_process.h"
#include "image_writer.h"
#include "frame_fixture.h"
#include "log_capture.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A font read from a description held in memory (its atlas is looked for in a folder that is
// not there).
std::unique_ptr<aFont> fontFromText(aGraphServer& graph, const std::string& text, const std::string& name = "mem/font.ini")
{
    aOptionsFile description;
    description.loadText(text.data(), static_cast<u32>(text.size()), name);
    return std::make_unique<aFont>(graph, description, name);
}

// Fonts are made on a graph server; measuring reads nothing back, so the null video system does.
using FontMeasure = testing_support::NullGraphTest;
using FontTable = testing_support::NullGraphTest;
using FontLoad = testing_support::NullGraphTest;

using testing_support::LogCapture;

const std::string kGeneral = "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = atlas.png\n";

// 'A': width 10, left 1, right 2; 'B': 40 pixels high; char spacing 1.
const std::string kMetricsFont = kGeneral + "CharSpacing = 1\n[Charlist]\n41 = 0 0 10 16 1 2\n42 = 10 0 6 40 0.5 0.25\n";

// The size of a text measured both as a wide and as a byte string (they must agree).
aVector2 sizeOf(const aFont& font, const std::string& ascii)
{
    const std::u16string wide(ascii.begin(), ascii.end());
    const aVector2 a = font.getTextSize(ascii), w = font.getTextSize(wide);
    EXPECT_EQ(a.x, w.x) << ascii;
    EXPECT_EQ(a.y, w.y) << ascii;
    return a;
}

TEST_F(FontMeasure, FollowsThePenAcrossGlyphsOffsetsAndSpacing)
{
    const auto font = fontFromText(gs, kMetricsFont);
    EXPECT_EQ(font->getFontHeight(), 40);
    struct Case {
        const char* text;
        float width;
    };
    const Case cases[] = {
        {"AA", 10 + (2 + 1) + 10 + 1},         // the last glyph's right offset and spacing do not count
        {"A", 10},                             // nor the first glyph's left offset
        {"", 0},
        {"AAA", 10 + 3 + 1 + 10 + 3 + 1 + 10},
        {"xA", 1 + 10},                        // an unknown first character still makes A's left offset count
        {"Ax", 10 + 2 + 1},                    // and an unknown last one A's right offset and spacing
        {"xyz", 0},
        {"AB", 10 + 3 + 0.5f + 6},
        {"BA", 6 + 0.25f + 1 + 1 + 10},
    };
    for (const Case& c : cases) {
        const aVector2 size = sizeOf(*font, c.text);
        EXPECT_FLOAT_EQ(size.x, c.width) << c.text;
        EXPECT_EQ(size.y, 40) << c.text;  // the tallest glyph, whatever the text
    }
}

TEST_F(FontMeasure, ScaleMultipliesAndANegativeScaleAsksForAPixelHeight)
{
    const auto font = fontFromText(gs, kMetricsFont);
    struct Case {
        float scale;
        float effective, width, height;
    };
    const Case cases[] = {
        {1, 1, 24, 40},
        {2, 2, 48, 80},
        {0.5f, 0.5f, 12, 20},
        {0, 0, 0, 0},
        {-20, 0.5f, 12, 20},  // 20 pixels of a 40-pixel font
        {-40, 1, 24, 40},
        {-80, 2, 48, 80},
    };
    for (const Case& c : cases) {
        font->setScale(c.scale);
        EXPECT_EQ(font->getScale(), c.scale);
        EXPECT_EQ(font->getEffectiveScale(), c.effective) << c.scale;
        const aVector2 size = sizeOf(*font, "AA");
        EXPECT_FLOAT_EQ(size.x, c.width) << c.scale;
        EXPECT_FLOAT_EQ(size.y, c.height) << c.scale;
    }
}

TEST_F(FontMeasure, APixelHeightOfAFontWithoutGlyphsStaysFinite)
{
    const auto font = fontFromText(gs, kGeneral + "[Charlist]\n");
    font->setScale(-20);
    EXPECT_EQ(font->getEffectiveScale(), 0);
    const aVector2 size = font->getTextSize(u"AA");
    EXPECT_EQ(size.x, 0);
    EXPECT_EQ(size.y, 0);
}

TEST_F(FontMeasure, UnderscoreIsThePrefixOnlyWithAnUnderlineOffset)
{
    const std::string glyphs = "[Charlist]\n41 = 0 0 10 16 1 2\n5F = 20 0 8 16 0 0\n";
    const auto plain = fontFromText(gs, kGeneral + glyphs);
    EXPECT_FLOAT_EQ(sizeOf(*plain, "_").x, 8);
    EXPECT_FLOAT_EQ(sizeOf(*plain, "_A").x, 8 + 1 + 10);

    const auto underlined = fontFromText(gs, kGeneral + "UnderlineDY = 3\n" + glyphs);
    EXPECT_EQ(underlined->getUnderlineDY(), 3);
    EXPECT_FLOAT_EQ(sizeOf(*underlined, "_").x, 0);
    EXPECT_FLOAT_EQ(sizeOf(*underlined, "_A").x, 1 + 10);  // the '_' still counts as a character
    EXPECT_FLOAT_EQ(sizeOf(*underlined, "A_A").x, 10 + 2 + 1 + 10);
}

TEST_F(FontMeasure, BytesAreCodesUpTo255AndWideTextsUseUtf16Codes)
{
    const auto font = fontFromText(gs, kGeneral + "[Charlist]\nC0 = 0 0 5 16 0 0\n410 = 0 0 7 16 0 0\n");
    EXPECT_FLOAT_EQ(font->getTextSize(std::string("\xC0")).x, 5);
    EXPECT_FLOAT_EQ(font->getTextSize(std::u16string(u"\u0410")).x, 7);
    EXPECT_FLOAT_EQ(font->getTextSize(std::u16string(u"\u00C0")).x, 5);
    EXPECT_EQ(font->getGlyph(0xFFC0), nullptr);
}

TEST_F(FontTable, KeysAreHexadecimalCodesOfTheWholeUtf16Range)
{
    const auto font = fontFromText(gs, kGeneral + "[Charlist]\n"
                                              "0 = 1 1 1 1\n"
                                              "10000 = 2 2 2 2\n"  // above 0xFFFF: skipped
                                              "41 = 3 3 3 3\n"     // ... and the keys after it are read
                                              "FFFF = 4 4 4 4\n"
                                              "4a = 5 5 5 5\n"     // either letter case
                                              "zz = 6 6 6 6\n"     // no number: skipped
                                              "-5 = 7 7 7 7\n"     // below 0: skipped
                                              "1F600 = 8 8 8 8\n"
                                              "42 = 9 9 9 50\n"
                                              "42 = 10 10 10 10\n");  // a second key overwrites the first
    EXPECT_EQ(font->getGlyphRect(0), (aRect16{1, 1, 1, 1}));
    EXPECT_EQ(font->getGlyphRect(0x41), (aRect16{3, 3, 3, 3}));
    EXPECT_EQ(font->getGlyphRect(0xFFFF), (aRect16{4, 4, 4, 4}));
    EXPECT_EQ(font->getGlyphRect(0x4A), (aRect16{5, 5, 5, 5}));
    EXPECT_EQ(font->getGlyphRect(0x42), (aRect16{10, 10, 10, 10}));
    // Codes are taken modulo 65536.
    EXPECT_EQ(font->getGlyphRect(0x10041), font->getGlyphRect(0x41));
    EXPECT_EQ(font->getGlyphRect(-1), font->getGlyphRect(0xFFFF));
    EXPECT_EQ(font->getGlyphRect(0x1F600), aRect16{});
    int glyphs = 0;
    for (int code = 0; code < aFont::kGlyphCount; ++code)
        glyphs += font->getGlyph(code) != nullptr;
    EXPECT_EQ(glyphs, 5);
    // The tallest height seen counts, even of a glyph given again.
    EXPECT_EQ(font->getFontHeight(), 50);
}

TEST_F(FontTable, GlyphValuesAreReadAsAFormattedScan)
{
    struct Case {
        const char* value;
        aFont::Glyph expected;
    };
    const Case cases[] = {
        {"1 2 3 4 0.5 -1.5", {1, 2, 3, 4, 0.5f, -1.5f}},
        {"1 2 3", {1, 2, 3, 0, 0, 0}},                // numbers missing at the end are 0
        {"", {0, 0, 0, 0, 0, 0}},
        {"1 x 3 4 5 6", {1, 0, 0, 0, 0, 0}},          // the scan stops at the first non-number
        {"0x10 010 -2 70000 1", {16, 8, -2, 4464, 1, 0}},  // hexadecimal, octal, kept to 16 bits
        {"08 9", {0, 8, 9, 0, 0, 0}},                 // "08" is octal 0 followed by 8
        {"1\t2  3 4 1e1 2.", {1, 2, 3, 4, 10, 2}},
    };
    for (const Case& c : cases) {
        const auto font = fontFromText(gs, kGeneral + "[Charlist]\n41 = " + c.value + "\n");
        const aFont::Glyph* glyph = font->getGlyph(0x41);
        ASSERT_NE(glyph, nullptr) << c.value;
        EXPECT_EQ(glyph->x, c.expected.x) << c.value;
        EXPECT_EQ(glyph->y, c.expected.y) << c.value;
        EXPECT_EQ(glyph->width, c.expected.width) << c.value;
        EXPECT_EQ(glyph->height, c.expected.height) << c.value;
        EXPECT_EQ(glyph->leftOffset, c.expected.leftOffset) << c.value;
        EXPECT_EQ(glyph->rightOffset, c.expected.rightOffset) << c.value;
    }
    // Offsets beyond the float range become infinities instead of an undefined conversion.
    const auto huge = fontFromText(gs, kGeneral + "[Charlist]\n41 = 1 1 1 1 1e300 -1e300\n");
    EXPECT_TRUE(std::isinf(huge->getGlyphLeftOffset(0x41)));
    EXPECT_TRUE(std::isinf(huge->getGlyphRightOffset(0x41)));
    EXPECT_EQ(huge->getGlyphLeftOffset(0x42), 0);
    EXPECT_EQ(huge->getGlyphRightOffset(0x42), 0);
}

TEST_F(FontLoad, GeneralValuesAndTheirDefaults)
{
    struct Case {
        const char* extra;
        float spacing, dy, thickness;
        u32 underlineColor;
    };
    const Case cases[] = {
        {"", 0, 0, 1, 0xFFFFFFFF},
        {"CharSpacing = 2.5\nUnderlineDY = -1\nUnderlineThickness = 3\nUnderlineColor = FF00FF00\n", 2.5f, -1, 3,
            0xFF00FF00},
        {"CharSpacing = abc\nUnderlineDY = x\nUnderlineColor = zz\n", 0, 0, 1, 0xFFFFFFFF},  // no numbers
        {"CharSpacing = 3px\nUnderlineColor = 0\n", 3, 0, 1, 0},  // leading numbers; 0 means the text colour
    };
    for (const Case& c : cases) {
        const auto font = fontFromText(gs, kGeneral + c.extra + "[Charlist]\n");
        EXPECT_EQ(font->getCharSpacing(), c.spacing) << c.extra;
        EXPECT_EQ(font->getUnderlineDY(), c.dy) << c.extra;
        EXPECT_EQ(font->getUnderlineThickness(), c.thickness) << c.extra;
        EXPECT_EQ(font->getUnderlineColor(), c.underlineColor) << c.extra;
        EXPECT_EQ(font->getScale(), 1);
        EXPECT_EQ(font->getEffectiveScale(), 1);
        EXPECT_EQ(font->color, 0xFFFFFFFFu);
    }
}

TEST_F(FontLoad, MalformedDescriptionsLogAndKeepWhatCanBeRead)
{
    const std::string name = "mem/bad.ini";
    // The atlas is looked for beside the description, in a folder that is not there.
    const auto noAtlas = [](const std::string& path) {
        return std::vector<std::string>{"file_readFullAndMalloc. Error open file: " + path,
            "Texture \"" + path + "\" load failed (no data)"};
    };
    const auto lines = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    {
        // Every required key missing: each logs once, the zero formats are unknown.
        LogCapture log;
        const auto font = fontFromText(gs, "[General]\n[Charlist]\n41 = 0 0 4 4\n", name);
        EXPECT_EQ(log.messages(), lines({{
                                              "aOptionsFile. Cannot find key \"Format16\" in current section!",
                                              "aOptionsFile. Cannot find key \"Format32\" in current section!",
                                              "aFont. Unknown texture format: " + name,
                                              "aOptionsFile. Cannot find key \"Texture\" in current section!",
                                          },
                                      noAtlas("mem/"),
                                      {"aOptionsFile. Cannot find key \"CharSpacing\" in current section!"}}));
        EXPECT_EQ(font->getGlyphRect('A'), (aRect16{0, 0, 4, 4}));
    }
    {
        // One unknown format is one line.
        LogCapture log;
        const auto font = fontFromText(gs, "[General]\nFormat16 = 565\nFormat32 = 32\nTexture = a.png\nCharSpacing = 0\n", name);
        EXPECT_EQ(log.messages(), lines({{"aFont. Unknown texture format: " + name}, noAtlas("mem/a.png")}));
    }
    {
        // Without [General] the keys are looked for in no section, not in [Charlist].
        LogCapture log;
        const auto font = fontFromText(gs, "[Charlist]\nTexture = 1 1 1 1\n41 = 0 0 4 4\n", name);
        EXPECT_EQ(log.count("aOptionsFile. Error get key \"Format16\" from unspecified current section!"), 1);
        EXPECT_EQ(log.count("aOptionsFile. Error get key \"Texture\" from unspecified current section!"), 1);
        EXPECT_EQ(log.count("aOptionsFile. Error get key \"CharSpacing\" from unspecified current section!"), 1);
        EXPECT_EQ(font->getGlyphRect('A'), (aRect16{0, 0, 4, 4}));
    }
    {
        // Without [Charlist] there are no glyphs, whatever other sections hold.
        const auto font = fontFromText(gs, kGeneral + "41 = 1 1 1 1\n[Other]\n42 = 1 1 1 1\n");
        for (int code = 0; code < aFont::kGlyphCount; ++code)
            ASSERT_EQ(font->getGlyph(code), nullptr) << code;
        EXPECT_EQ(font->getFontHeight(), 0);
    }
    {
        // No file at all: the file layer's line, then the missing keys.
        testing_support::TempDir dir;
        LogCapture log;
        const aFont font(gs, dir / "missing.ini");
        EXPECT_EQ(log.count("file_readFullAndMalloc. Error open file: " + (dir / "missing.ini")), 1);
        EXPECT_EQ(log.count("aFont. Unknown texture format: " + (dir / "missing.ini")), 1);
        EXPECT_EQ(font.getTextSize(u"AA").x, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing on a real graph server

constexpr u32 kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

class FontDrawTest : public ::testing::Test {
protected:
    FontDrawTest()
    {
        gs.clearColor = kBlack;
        gs.beginScene();
        gs.setTextureFilter(false);
    }
    ~FontDrawTest() override
    {
        if (gs.isInScene())
            gs.endScene();
    }
    void clear()
    {
        gs.endScene();
        gs.beginScene();
        gs.setTextureFilter(false);
    }
    // Writes the atlas (16 x 4: red at x 0..3, green at 4..7, blue at 8..15, or all white when
    // asked) and the description in a subfolder, and loads the font from the file.
    std::unique_ptr<aFont> load(const std::string& general, const std::string& charlist, bool white = false)
    {
        std::vector<u32> atlas(16 * 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x)
                atlas[static_cast<std::size_t>(y * 16 + x)] = white ? kWhite : (x < 4 ? kRed : x < 8 ? kGreen : kBlue);
        const std::string folder = dir / "fonts";
        std::filesystem::create_directories(folder);
        testing_support::writeFile(folder + "/atlas.png", ox3k_tools::encodePng(16, 4, atlas.data()));
        testing_support::writeFile(folder + "/font.ini", kGeneral + general + "[Charlist]\n" + charlist);
        return std::make_unique<aFont>(gs, folder + "/font.ini");
    }
    u32 pixel(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0]; }
    // The lit pixels' bounding box as (left, top, right, bottom), inclusive; all -1 when none.
    std::vector<int> litBox(u32 colour)
    {
        const auto pixels = gs.device().readBackBuffer(0, 0, 64, 48);
        std::vector<int> box{-1, -1, -1, -1};
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if (pixels[static_cast<std::size_t>(y * 64 + x)] == colour) {
                    if (box[0] < 0 || x < box[0])
                        box[0] = x;
                    if (box[1] < 0)
                        box[1] = y;
                    box[2] = std::max(box[2], x);
                    box[3] = y;
                }
        return box;
    }

    // An underline from the pen at startX to the pen at endX is the quad startX - 0.5 ..
    // endX + 0.5: with Direct3D's pixel centres at integers it covers startX .. endX.
    ::testing::AssertionResult underline(u32 colour, int startX, int endX, int top, int bottom)
    {
        const std::vector<int> box = litBox(colour);
        if (box[1] != top || box[3] != bottom || box[0] != startX || box[2] != endX)
            return ::testing::AssertionFailure()
                << "lit " << box[0] << "," << box[1] << " .. " << box[2] << "," << box[3];
        return ::testing::AssertionSuccess();
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test{testing_support::TestVideo::Offscreen};
    aGraphServer& gs{testing_support::startedGraphics(test, 64, 48)};
};

// 'A' is the red block, 'B' the green one with a left offset of 1; spacing 1.
const std::string kBlocks = "41 = 0 0 4 4 0 0\n42 = 4 0 4 4 1 0\n";

TEST_F(FontDrawTest, AAMeasuresAndDrawsAsThePenAdvances)
{
    // 'A': width 10 (red, green, then blue texels), left offset 1, right offset 2; spacing 1.
    const auto font = load("CharSpacing = 1\n", "41 = 0 0 10 4 1 2\n");
    EXPECT_EQ(font->getTexture().width(), 16);  // the atlas is found beside the description
    const aVector2 size = font->getTextSize("AA");
    EXPECT_EQ(size.x, 10 + (2 + 1) + (1 + 10));
    EXPECT_EQ(size.y, 4);
    EXPECT_EQ(font->getTextSize(u"AA").x, 24);
    // The first A at 10..19; the pen moves to 23 and the second A starts 1 further, at 24..33.
    font->drawText(10, 10, u"AA", 0);
    EXPECT_EQ(litBox(kRed), (std::vector<int>{10, 10, 27, 13}));
    EXPECT_EQ(litBox(kBlue), (std::vector<int>{18, 10, 33, 13}));
    EXPECT_EQ(pixel(20, 11), kBlack);
    EXPECT_EQ(pixel(23, 11), kBlack);
    EXPECT_EQ(pixel(34, 11), kBlack);
}

TEST_F(FontDrawTest, GlyphsLandWhereThePenMeasuresThem)
{
    const auto font = load("CharSpacing = 1\n", kBlocks);
    EXPECT_FLOAT_EQ(font->getTextSize("AB").x, 4 + 1 + 1 + 4);
    font->drawText(10, 10, u"AB", 0);
    EXPECT_EQ(litBox(kRed), (std::vector<int>{10, 10, 13, 13}));
    EXPECT_EQ(litBox(kGreen), (std::vector<int>{16, 10, 19, 13}));  // pen 15, plus B's left offset

    // The byte string draws the same; unknown characters take no room.
    clear();
    font->drawText(10, 10, "A?B", 0);
    EXPECT_EQ(litBox(kRed), (std::vector<int>{10, 10, 13, 13}));
    EXPECT_EQ(litBox(kGreen), (std::vector<int>{16, 10, 19, 13}));
}

TEST_F(FontDrawTest, AlignmentFlagsMoveTheTextByItsMeasuredSize)
{
    const auto font = load("", kBlocks);
    struct Case {
        u32 flags;
        int left, top;
    };
    const Case cases[] = {
        {0, 30, 20},
        {1, 28, 20},   // centre
        {2, 26, 20},   // right
        {3, 26, 20},   // right wins over centre
        {4, 30, 18},   // middle
        {8, 30, 16},   // bottom
        {12, 30, 16},  // bottom wins over middle
        {10, 26, 16},
    };
    for (const Case& c : cases) {
        clear();
        font->drawText(30, 20, "A", c.flags);
        EXPECT_EQ(litBox(kRed), (std::vector<int>{c.left, c.top, c.left + 3, c.top + 3})) << c.flags;
    }
}

TEST_F(FontDrawTest, WholePixelsScaleAndColour)
{
    const auto font = load("", "41 = 0 0 4 4 0 0\n", true);
    font->drawText(10.4f, 10.6f, "A", aFont::kWholePixels);
    EXPECT_EQ(litBox(kWhite), (std::vector<int>{10, 11, 13, 14}));

    clear();
    font->setScale(2);
    font->color = 0xFF0000FF;
    font->drawText(5, 5, "A", 0);
    EXPECT_EQ(litBox(0xFF0000FF), (std::vector<int>{5, 5, 12, 12}));

    clear();
    font->setScale(-2);  // 2 pixels of a 4-pixel font
    font->drawText(5, 5, "A", 0);
    EXPECT_EQ(litBox(0xFF0000FF), (std::vector<int>{5, 5, 6, 6}));
}

TEST_F(FontDrawTest, UnderscoreUnderlinesTheNextCharacterOnly)
{
    const auto font = load("UnderlineDY = 6\nUnderlineThickness = 2\nUnderlineColor = 0\n", kBlocks);
    font->color = kWhite;
    // a, _, b, c: only the character after '_' is underlined.
    font->drawText(10, 10, "A_BA", 0);
    // A at 10..13, B at 15..18 (its left offset), A at 19..22; the underline runs from the pen
    // before B (14) to the pen after it (19), 6 below the top, 2 thick.
    EXPECT_EQ(litBox(kRed), (std::vector<int>{10, 10, 22, 13}));
    EXPECT_EQ(litBox(kGreen), (std::vector<int>{15, 10, 18, 13}));
    EXPECT_TRUE(underline(kWhite, 14, 19, 16, 17));

    // An own underline colour; a trailing '_' underlines nothing.
    clear();
    const auto coloured = load("UnderlineDY = 6\nUnderlineColor = FF00FF00\n", "41 = 0 0 4 4 0 0\n", true);
    coloured->drawText(10, 10, "_A_", 0);
    EXPECT_TRUE(underline(kGreen, 10, 14, 16, 16));
    EXPECT_EQ(litBox(kWhite), (std::vector<int>{10, 10, 13, 13}));

    // Without an underline offset '_' is an ordinary character.
    clear();
    const auto plain = load("", "5F = 0 0 4 4 0 0\n", true);
    plain->drawText(10, 10, "_", 0);
    EXPECT_EQ(litBox(kWhite), (std::vector<int>{10, 10, 13, 13}));
}

TEST_F(FontDrawTest, GlyphRectanglesOutsideTheAtlasDoNotCrash)
{
    const auto font = load("", "41 = 1000 1000 50 50\n42 = -100 -100 4 4\n43 = 0 0 -1 -1\n44 = 32767 32767 32767 32767\n"
                               "45 = 0 0 4 4 1e300 -1e300\n");
    font->drawText(10, 10, "ABCDE", 0);
    font->drawText(10, 10, "ABCDE", aFont::kWholePixels | 3 | 12);
    font->setScale(1e30f);
    font->drawText(1e30f, -1e30f, "ABCDE", aFont::kWholePixels);
    font->drawText(NAN, NAN, "ABCDE", aFont::kWholePixels);
    SUCCEED();
}

TEST_F(FontDrawTest, EachFontUnderlinesThroughItsOwnGraphServerWhateverOtherFontsDo)
{
    // The second font's underline still draws after the first one is gone.
    auto first = load("UnderlineDY = 6\n", "41 = 0 0 4 4 0 0\n", true);
    auto second = load("UnderlineDY = 6\nUnderlineColor = FF00FF00\n", "41 = 0 0 4 4 0 0\n", true);
    first.reset();
    second->drawText(10, 10, "_A", 0);
    EXPECT_TRUE(underline(kGreen, 10, 14, 16, 16));

    // A font made on another graph server draws its glyph and its underline there, not here.
    clear();
    testing_support::TestEngine other;
    aGraphServer& elsewhere = testing_support::startedGraphics(other, 64, 48);
    const aFont there(elsewhere, dir / "fonts/font.ini");
    ASSERT_TRUE(elsewhere.beginScene());
    there.drawText(10, 10, "_A", 0);
    elsewhere.device().flush();
    EXPECT_EQ(elsewhere.device().drawCalls(), 2u);  // the glyph, then the untextured underline
    EXPECT_EQ(litBox(kGreen), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(litBox(kWhite), (std::vector<int>{-1, -1, -1, -1}));
    elsewhere.endScene();
}

// ---------------------------------------------------------------------------------------------
// The font maker's output

#ifdef OX3K_FONTGEN

// The font tool runs before the test's graphics start: a fork from a process whose GL driver
// has started its threads left LeakSanitizer's thread tracer crashing at the test's exit.
class FontgenFontTest : public FontDrawTest {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<testing_support::TempDir>();
        const auto run = [](std::vector<std::string> args) {
            testing_support::ChildOptions options;
            options.args = std::move(args);
            return testing_support::runChild(OX3K_FONTGEN, options);
        };
        const std::string folder = s_folder->path();
        std::filesystem::create_directories(folder + "/again");
        s_main = run({folder, "Main", "20"});
        s_again = run({folder + "/again", "Main", "20"});
        s_bold = run({folder, "Bold", "20", "bold"});
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    static inline std::unique_ptr<testing_support::TempDir> s_folder;
    static inline testing_support::ChildResult s_main, s_again, s_bold;
};

TEST_F(FontgenFontTest, FontgenOutputLoadsWithEveryCharacterInsideItsAtlas)
{
    ASSERT_TRUE(s_main.exited && s_main.exitCode == 0) << s_main.err;
    const testing_support::TempDir& out = *s_folder;
    const auto ini = testing_support::readFile(out / "Main.ini");
    const auto png = testing_support::readFile(out / "Main.png");
    ASSERT_TRUE(ini && png);

    const aFont font(gs, out / "Main.ini");
    const aImage& atlas = font.getTexture();
    ASSERT_GT(atlas.width(), 0);
    EXPECT_EQ(font.getFontHeight(), 20);

    std::vector<int> codes;
    for (int c = 32; c <= 126; ++c)
        codes.push_back(c);
    for (int c = 0x410; c <= 0x44F; ++c)
        codes.push_back(c);
    codes.push_back(0x401);
    codes.push_back(0x451);
    for (const int code : codes) {
        const aRect16 r = font.getGlyphRect(code);
        ASSERT_NE(font.getGlyph(code), nullptr) << std::hex << code;
        EXPECT_GT(r.width, 0) << std::hex << code;
        EXPECT_EQ(r.height, 20) << std::hex << code;
        EXPECT_LE(r.x + r.width, atlas.width()) << std::hex << code;
        EXPECT_LE(r.y + r.height, atlas.height()) << std::hex << code;
        // Every character but the blank one has ink.
        bool ink = false;
        for (int y = r.y; y < r.y + r.height && !ink; ++y)
            for (int x = r.x; x < r.x + r.width && !ink; ++x)
                ink = (atlas.getPixel(x, y) >> 24) != 0;
        EXPECT_EQ(ink, code != ' ') << std::hex << code;
    }

    // A text of both alphabets draws and measures sensibly.
    const std::u16string text = u"Ox3k \u041F\u0440\u0438\u0432\u0435\u0442";
    const aVector2 size = font.getTextSize(text);
    EXPECT_GT(size.x, 60);
    EXPECT_LT(size.x, 140);
    EXPECT_EQ(size.y, 20);
    font.drawText(0, 0, text, aFont::kWholePixels);
    int lit = 0;
    for (const u32 p : gs.device().readBackBuffer(0, 0, 64, 20))
        lit += (p & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 50);

    // The same arguments give the same bytes.
    ASSERT_TRUE(s_again.exited && s_again.exitCode == 0) << s_again.err;
    EXPECT_EQ(testing_support::readFile(out / "again/Main.ini"), ini);
    EXPECT_EQ(testing_support::readFile(out / "again/Main.png"), png);

    // Bold is another font of the same height.
    ASSERT_EQ(s_bold.exitCode, 0) << s_bold.err;
    const aFont bold(gs, out / "Bold.ini");
    EXPECT_EQ(bold.getFontHeight(), 20);
    EXPECT_GT(bold.getTextSize(text).x, size.x);
}

TEST(Fontgen, RefusesBadArguments)
{
    testing_support::TempDir dir;
    const std::vector<std::vector<std::string>> bad = {
        {}, {dir.path(), "F"}, {dir.path(), "F", "abc"}, {dir.path(), "F", "2"}, {dir.path(), "F", "20", "italic"},
    };
    for (const auto& args : bad) {
        testing_support::ChildOptions options;
        options.args = args;
        const auto result = testing_support::runChild(OX3K_FONTGEN, options);
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, 1) << args.size();
    }
    // A folder that cannot be made: its parent is a file.
    testing_support::writeFile(dir / "file", "");
    testing_support::ChildOptions options;
    options.args = {dir / "file/folder", "F", "20"};
    EXPECT_EQ(testing_support::runChild(OX3K_FONTGEN, options).exitCode, 1);
}

#endif

} // namespace
