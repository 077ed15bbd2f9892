#include "ox3k/gui/gui_static_text.h"

#include "ox3k/gfx/a_font.h"
#include "ox3k/gui/gui_slider.h"
#include "ox3k/gui/gui_text_layout.h"
#include "ox3k/util/a_options_file.h"
#include "allocation_counter.h"
#include "frame_fixture.h"
#include "gui_quiet_host.h"
#include "gui_server_fixture.h"
#include "image_writer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using GUI::StaticText;

std::u16string u(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }
std::string narrow(std::u16string_view wide) { return std::string(wide.begin(), wide.end()); }

const std::string kGeneral = "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = atlas.png\n";

// Glyph lines for 'a'..'z' (each width x height at atlas (0, 0)) and a space of spaceWidth at
// (4, 0).
std::string charlist(int width, int height, int spaceWidth)
{
    std::string lines = "20 = 4 0 " + std::to_string(spaceWidth) + " " + std::to_string(height) + " 0 0\n";
    for (char c = 'a'; c <= 'z'; ++c) {
        char line[64];
        std::snprintf(line, sizeof line, "%x = 0 0 %d %d 0 0\n", c, width, height);
        lines += line;
    }
    return lines;
}

// A measuring font from a description in memory: letters 10 wide, the space 5, no spacing.
// Made on the engine's null graph server (started when it has none yet).
std::unique_ptr<aFont> metricFont(testing_support::TestEngine& engine, int height = 10)
{
    if (!engine.engine.graph())
        engine.startGraphics(64, 48);
    const std::string text = kGeneral + "CharSpacing = 0\n[Charlist]\n" + charlist(10, height, 5);
    aOptionsFile description;
    description.loadText(text.data(), static_cast<u32>(text.size()), "mem/font.ini");
    return std::make_unique<aFont>(engine.graph(), description, "mem/font.ini");
}

// Answers font lookups by name and hands out its graph server; everything else is a no-op.
class FontHost final : public gui_testing::QuietHost {
public:
    aFont* GetFont(const std::string& name) override
    {
        const auto it = fonts.find(name);
        return it == fonts.end() ? nullptr : it->second;
    }
    aGraphServer* GetGraphServer() override { return graph; }

    std::map<std::string, aFont*> fonts;
    aGraphServer* graph = nullptr;
};

// Each line as its words "text@x" (x rounded to hundredths), blank-separated.
std::vector<std::string> linesOf(const StaticText& text)
{
    const GUI::TextLayout& layout = text.GetLayout();
    std::vector<std::string> lines;
    for (u32 i = 0; i < layout.GetLineCount(); ++i) {
        const GUI::TextLine& line = layout.GetLine(i);
        std::string out;
        for (u32 k = 0; k < line.wordCount; ++k) {
            const GUI::TextWord& word = layout.GetWord(line.firstWord + k);
            char x[32];
            std::snprintf(x, sizeof x, "%g", std::round(word.x * 100) / 100);
            out += (k ? " " : "") + narrow(word.text) + "@" + x;
        }
        lines.push_back(out);
    }
    return lines;
}

struct Options {
    int width = 100;
    int horz = GUI::HorzLeft;
    bool wrap = true;
    float fontSize = 1;
    float lineSpacing = 0;
};

// Laid out with the font, asking the host (when given) for the fonts its tags name.
std::unique_ptr<StaticText> laidOut(aFont* font, const std::string& text, const Options& options = {},
    GUI::WidgetHost* host = nullptr)
{
    auto widget = std::make_unique<StaticText>("text");
    widget->SetHost(host);
    widget->SetFont(font);
    widget->SetFontSize(options.fontSize);
    widget->SetSize(static_cast<u16>(options.width), 100);
    widget->SetHorzFormatting(options.horz);
    widget->SetWordWrap(options.wrap);
    widget->SetLineSpacing(options.lineSpacing);
    widget->SetText(u(text));
    widget->GetTextHeight();
    return widget;
}

// ---------------------------------------------------------------------------------------------
// Tag splitting

TEST(TextTagParser, SplitsTextAndTags)
{
    struct Case {
        const char* text;
        const char* pieces; // "T:" text and "G:" tag pieces joined by '|'
    };
    const Case cases[] = {
        {"Hello <#color=ffff0000#>world", "T:Hello |G:color=ffff0000|T:world"},
        {"a<b", "T:a<b"},
        {"a<", "T:a<"},
        {"a#>b", "T:a#>b"},
        {"<<#k#>", "T:<|G:k"},
        {"a<#size=2", "T:a"},      // no closing: the rest is dropped
        {"a<#b#", "T:a"},
        {"a<##>b", "T:ab"},        // an empty tag joins the text around it
        {"<#x#><#y#>", "G:x|G:y"},
        {"", ""},
        {"<#size=2#>", "G:size=2"},
    };
    GUI::TextTagParser parser(u"=", u"<#", u"#>");
    for (const Case& c : cases) {
        parser.Parse(u(c.text));
        std::string pieces;
        for (const auto& piece : parser.GetPieces())
            pieces += (pieces.empty() ? "" : "|") + std::string(piece.isText ? "T:" : "G:") + narrow(piece.text);
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }

    parser.Parse(u"<#size=2=3#><#bold#>");
    ASSERT_FALSE(parser.IsPlainText());
    EXPECT_EQ(narrow(parser.GetKey()), "size");
    EXPECT_EQ(narrow(parser.GetValue()), "2=3");
    parser.Next();
    EXPECT_EQ(narrow(parser.GetKey()), "bold");
    EXPECT_EQ(narrow(parser.GetValue()), "");
    parser.Parse(u"plain");
    EXPECT_TRUE(parser.IsPlainText());
}

// ---------------------------------------------------------------------------------------------
// Inline tags into style runs

TEST(StaticTextTags, BecomeStyleRunsAtVisibleCharacterPositions)
{
    struct Run {
        u32 position;
        u32 color;
        float size;
    };
    struct Case {
        const char* text;
        const char* plain;
        std::vector<Run> runs;
    };
    const Case cases[] = {
        {"Hello <#color=ffff0000#>world", "Hello world", {{5, 0xFFFF0000, 1}}},
        {"ab<#color=ffff0000#>cd ef", "abcd ef", {{2, 0xFFFF0000, 1}}},
        {"<#size=2#><#color=ffff0000#>ab", "ab", {{0, 0xFFFF0000, 2}}}, // adjacent tags: one run
        {"a<#bold#>b", "ab", {}},                                     // unknown keys are dropped
        {"a<#Color=ffff0000#>b", "ab", {}},                           // keys are exact
        {"<#color=default#>a<#color=1#>b<#color=zz#>c", "abc", {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}}},
        {"a<#color=ff0000#>b", "ab", {{1, 0x00FF0000, 1}}},           // no alpha written: alpha 0
        {"a<#size=2#>b<#size=default#>c<#size=x#>d", "abcd", {{1, 1, 2}, {2, 1, 1}, {3, 1, 1}}},
        {"a\r\n <#size=2#>b", "a\r\n b", {{1, 1, 2}}},                // line breaks and blanks are not visible
        {"no tags", "no tags", {}},
        {"a<#size=2", "a", {}},
    };
    testing_support::TestEngine engine;
    const auto font = metricFont(engine);
    for (const Case& c : cases) {
        StaticText text("t");
        text.SetFont(font.get());
        text.SetText(u(c.text));
        EXPECT_EQ(narrow(text.GetText()), c.plain) << c.text;
        const auto& runs = text.GetStyleRuns();
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].position, c.runs[i].position) << c.text << " run " << i;
            EXPECT_EQ(runs[i].color, c.runs[i].color) << c.text << " run " << i;
            EXPECT_EQ(runs[i].size, c.runs[i].size) << c.text << " run " << i;
            EXPECT_EQ(runs[i].font, font.get()) << c.text << " run " << i;
        }
    }
}

TEST(StaticTextTags, FontTagsNameServerFontsAndFallBackToTheOwnFont)
{
    testing_support::TestEngine engine;
    const auto own = metricFont(engine), big = metricFont(engine, 20);
    FontHost host;
    host.fonts["Big"] = big.get();
    StaticText text("t");
    text.SetHost(&host);
    text.SetFont(own.get());
    text.SetText(u"<#font=Big#>a<#font=Nope#>b<#font=default#>c<#font=Big#>d<#font=#>e");
    const auto& runs = text.GetStyleRuns();
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].font, big.get());
    EXPECT_EQ(runs[1].font, own.get());
    EXPECT_EQ(runs[2].font, own.get());
    EXPECT_EQ(runs[3].font, big.get());
    EXPECT_EQ(runs[4].font, own.get());
}

// ---------------------------------------------------------------------------------------------
// Layout. The measuring font has letters 10 wide and 10 high and a space 5 wide.

struct LayoutCase {
    const char* text;
    Options options;
    std::vector<std::string> lines;
    float textWidth = -1; // checked when not negative
};

void checkLayout(const std::vector<LayoutCase>& cases)
{
    testing_support::TestEngine engine;
    const auto font = metricFont(engine);
    for (const LayoutCase& c : cases) {
        const auto text = laidOut(font.get(), c.text, c.options);
        EXPECT_EQ(linesOf(*text), c.lines) << '"' << c.text << "\" in " << c.options.width;
        if (c.textWidth >= 0) {
            EXPECT_FLOAT_EQ(text->GetTextWidth(), c.textWidth) << c.text;
        }
    }
}

Options width(int w, int horz = GUI::HorzLeft, bool wrap = true)
{
    Options options;
    options.width = w;
    options.horz = horz;
    options.wrap = wrap;
    return options;
}

TEST(StaticTextLayout, WrapsAtSpaces)
{
    checkLayout({
        {"aaa bbb", width(55), {"aaa@0", "bbb@0"}, 30},  // wide enough for "aaa bb" only
        {"aaa bbb", width(65), {"aaa@0 bbb@35"}, 65},
        // A gap of spaces: the overflow on the next word ends the line before the gap...
        {"aa   bb", width(45), {"aa@0", "bb@0"}, 20},
        // ...and one on a space of the gap ends it before that space.
        {"aa   bb", width(28), {"aa@0", "bb@0"}, 25},
        {"  aa", width(100), {"aa@10"}, 30},             // leading spaces take room
        {"aaa bbb ccc", width(30, GUI::HorzLeft, false), {"aaa@0 bbb@35 ccc@70"}, 100},
        {"a\n", width(100), {"a@0"}},                    // no empty last line
        {"", width(100), {}},
        {"a", width(5), {"a@0"}, 10},                     // a line holds at least one character
        {"aa", width(100, GUI::HorzCenter), {"aa@40"}},
        {"aa", width(100, GUI::HorzRight), {"aa@80"}},
    });
}

TEST(StaticTextLayout, SplitsWordsWiderThanTheWidget)
{
    checkLayout({
        {"abcdefgh", width(35), {"abc@0", "def@0", "gh@0"}},
        // Only the last letter would move down: the last two do.
        {"abcd", width(35), {"ab@0", "cd@0"}},
        {"abcd ef", width(35), {"ab@0", "cd@0", "ef@0"}},
        // A word too wide for any line starts on the line it begins on.
        {"xx abcdefgh", width(35), {"xx@0 a@25", "bcd@0", "ef@0", "gh@0"}},
        {"ab", width(5), {"a@0", "b@0"}},
        {"abc", width(0), {"a@0", "b@0", "c@0"}},
    });
}

TEST(StaticTextLayout, JustifiesEveryLineButTheLastOfAParagraph)
{
    checkLayout({
        // Three spaces share 100 - 95: each widens by 5 / 3.
        {"aa bb cc dd ee", width(100, GUI::HorzWidth), {"aa@0 bb@26.67 cc@53.33 dd@80", "ee@0"}, 95},
        {"aa bb cc dd ee\nff gg", width(100, GUI::HorzWidth), {"aa@0 bb@26.67 cc@53.33 dd@80", "ee@0", "ff@0 gg@25"}},
        // Leading spaces of a paragraph widen nothing: two spaces share 100 - 80.
        {"  aa bb cc dd ee", width(100, GUI::HorzWidth), {"aa@10 bb@45 cc@80", "dd@0 ee@25"}},
        // Width formatting wraps even with word wrap off.
        {"aa bb cc dd ee", width(100, GUI::HorzWidth, false), {"aa@0 bb@26.67 cc@53.33 dd@80", "ee@0"}},
    });
}

TEST(StaticTextLayout, CrLfIsOneBreakAndLfCrTwo)
{
    checkLayout({
        {"a\r\nb", width(100), {"a@0", "b@0"}},
        {"a\n\rb", width(100), {"a@0", "", "b@0"}},
        {"a\r\rb", width(100), {"a@0", "", "b@0"}},
        {"a\rb", width(100), {"a@0", "b@0"}},
        {"a\nb", width(100), {"a@0", "b@0"}},
        {"a\r\n\r\nb", width(100), {"a@0", "", "b@0"}},
        {"a\r\n", width(100), {"a@0"}},
        {"\n", width(100), {""}},
    });
}

TEST(StaticTextLayout, TagsTakeEffectAtWordStarts)
{
    checkLayout({
        // The size change inside "abcd" waits for the next word; the space before it is scaled.
        {"ab<#size=2#>cd ef", width(1000), {"abcd@0 ef@50"}, 90},
        {"ab <#size=2#>cd", width(1000), {"ab@0 cd@30"}, 70},
        {"<#size=2#>ab cd", width(1000), {"ab@0 cd@50"}, 90},
        {"a<#size=2#>b<#size=3#>c d", width(1000), {"abc@0 d@45"}, 75},
    });
}

TEST(StaticTextLayout, LineHeightsTakeTheLargestFontAndScale)
{
    testing_support::TestEngine engine;
    const auto own = metricFont(engine), big = metricFont(engine, 20);
    FontHost host;
    host.fonts["Big"] = big.get();
    struct Case {
        const char* text;
        float fontSize;
        float lineSpacing;
        std::vector<float> heights;
        float textHeight;
    };
    const Case cases[] = {
        {"aa\n<#size=2#>bb", 1, 0, {10, 20}, 30},
        {"aa\n<#size=2#>bb", 1, 3, {10, 20}, 33},
        {"aa\nbb\ncc", 1, 2, {10, 10, 10}, 34},
        {"aa <#font=Big#>bb", 1, 0, {20}, 20},
        // The largest font height and the largest scale are taken separately.
        {"<#font=Big#>a <#font=default#><#size=2#>b", 1, 0, {40}, 40},
        // An empty paragraph is as high as the current style.
        {"<#size=2#>a\n\nb", 1, 0, {20, 20, 20}, 60},
        {"a <#size=1.5#>b", 2, 0, {30}, 30},  // a size tag scales the widget's font size
    };
    for (const Case& c : cases) {
        Options options;
        options.fontSize = c.fontSize;
        options.lineSpacing = c.lineSpacing;
        const auto text = laidOut(own.get(), c.text, options, &host);
        const GUI::TextLayout& layout = text->GetLayout();
        ASSERT_EQ(layout.GetLineCount(), c.heights.size()) << c.text;
        for (u32 i = 0; i < layout.GetLineCount(); ++i)
            EXPECT_FLOAT_EQ(layout.GetLine(i).height, c.heights[i]) << c.text << " line " << i;
        EXPECT_FLOAT_EQ(text->GetTextHeight(), c.textHeight) << c.text;
    }
    // Words after a size tag 1.5 in a widget of font size 2 are placed at scale 3.
    Options two;
    two.fontSize = 2;
    EXPECT_EQ(linesOf(*laidOut(own.get(), "a <#size=1.5#>b", two, &host)), (std::vector<std::string>{"a@0 b@35"}));
}

TEST(StaticTextLayout, FontSizeZeroLaysOutWithoutDividingByZero)
{
    // Word fitting rescales a width measured at the font size by scale / font size. At size 0
    // every advance is 0, so nothing overflows; the layout must stay finite and whole.
    testing_support::TestEngine engine;
    const auto font = metricFont(engine);
    Options zero;
    zero.fontSize = 0;
    zero.width = 10;
    for (const char* source : {"aaa bbb ccc", "ab<#size=2#>cd ef gh", "abcdefgh\nij"}) {
        const auto text = laidOut(font.get(), source, zero);
        const GUI::TextLayout& layout = text->GetLayout();
        EXPECT_GE(layout.GetLineCount(), 1u) << source;
        EXPECT_EQ(text->GetTextHeight(), 0) << source;
        EXPECT_EQ(text->GetTextWidth(), 0) << source;
        for (u32 i = 0; i < layout.GetWordPoolSize() && i < 8; ++i)
            EXPECT_TRUE(std::isfinite(layout.GetWord(i).x)) << source;
    }
    EXPECT_EQ(linesOf(*laidOut(font.get(), "aaa bbb ccc", zero)), (std::vector<std::string>{"aaa@0 bbb@0 ccc@0"}));
}

// Every visible character of the tag-free text lands in exactly one word, in order, whatever the
// text, widget width and formatting; lines never run out of the pools.
TEST(StaticTextLayout, PlacesEveryVisibleCharacterOnceForRandomTexts)
{
    testing_support::TestEngine engine;
    const auto font = metricFont(engine);
    std::mt19937 random(7);
    const char* pieces[] = {"a", "bb", "ccc", " ", "  ", "\n", "\r", "\r\n", "<#size=2#>", "<#size=0.5#>",
        "<#color=ffff0000#>", "<#bogus#>", "abcdefghijk", "<#size=2", "<##>"};
    for (int round = 0; round < 300; ++round) {
        std::string source;
        const int count = static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i)
            source += pieces[random() % std::size(pieces)];
        Options options;
        options.width = static_cast<int>(random() % 120);
        options.horz = std::vector<int>{0, 1, 2, 5}[random() % 4];
        options.wrap = random() % 2 != 0;
        const auto text = laidOut(font.get(), source, options);
        std::u16string visible;
        for (char16_t c : text->GetText())
            if (GUI::is_visible_char(c))
                visible += c;
        std::u16string placed;
        const GUI::TextLayout& layout = text->GetLayout();
        u32 nextWord = 0;
        for (u32 i = 0; i < layout.GetLineCount(); ++i) {
            const GUI::TextLine& line = layout.GetLine(i);
            if (line.wordCount) {
                EXPECT_EQ(line.firstWord, nextWord) << source;
            }
            nextWord += line.wordCount;
            for (u32 k = 0; k < line.wordCount; ++k)
                placed += layout.GetWord(line.firstWord + k).text;
        }
        EXPECT_EQ(narrow(placed), narrow(visible)) << '"' << source << "\" width " << options.width;
    }
}

TEST(StaticTextLayout, ReusesItsWordsAndLinesOnceGrown)
{
    testing_support::TestEngine engine;
    const auto font = metricFont(engine);
    std::string page;
    for (int i = 0; i < 60; ++i)
        page += std::string(1 + i % 7, static_cast<char>('a' + i % 26)) + (i % 13 == 12 ? "\n" : " ");
    // The narrowest layout needs the most lines: it grows the pools.
    const auto text = laidOut(font.get(), page, width(250, GUI::HorzWidth));
    const GUI::TextLayout& layout = text->GetLayout();
    const std::size_t words = layout.GetWordPoolSize(), lines = layout.GetLineRecordCount();
    ASSERT_EQ(words, 60u);
    ASSERT_EQ(lines, layout.GetLineCount());
    std::vector<const char16_t*> buffers;
    for (u32 i = 0; i < words; ++i)
        buffers.push_back(layout.GetWord(i).text.data());

    // Relayouts at other widths and formattings need nothing new.
    const int widths[] = {400, 300, 250};
    for (int w : widths) {
        text->SetWidth(static_cast<u16>(w));
        text->SetHorzFormatting(w == 300 ? GUI::HorzCenter : GUI::HorzLeft);
        ASSERT_TRUE(text->IsLayoutDirty());
        testing_support::AllocationCounter counter;
        text->GetTextHeight();
        const long during = counter.count();
#ifdef OX3K_ALLOCATION_HOOK
        EXPECT_TRUE(counter.available());
#endif
        if (counter.available()) {
            EXPECT_EQ(during, 0) << "width " << w;
            // The hook does see allocations.
            const auto probe = std::make_unique<std::string>(100, 'x');
            EXPECT_GT(counter.count(), during);
        }
        EXPECT_EQ(layout.GetWordPoolSize(), words) << "width " << w;
        EXPECT_EQ(layout.GetLineRecordCount(), lines) << "width " << w;
        for (u32 i = 0; i < words; ++i)
            EXPECT_EQ(layout.GetWord(i).text.data(), buffers[i]) << "word " << i;
    }
    EXPECT_EQ(layout.GetLineCount(), lines);

    // A shorter text keeps the pools.
    text->SetText(u"a b");
    text->GetTextHeight();
    EXPECT_EQ(layout.GetWordPoolSize(), words);
    EXPECT_EQ(layout.GetLineRecordCount(), lines);
    EXPECT_EQ(layout.GetLineCount(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Widget behaviour

TEST(StaticText, ScriptPropertiesAndDirtiness)
{
    testing_support::TestEngine engine;
    const auto font = metricFont(engine);
    StaticText text("t");
    EXPECT_STREQ(text.GetClassName(), "StaticText");
    EXPECT_TRUE(text.IsKindOf("StaticText"));
    EXPECT_FALSE(text.IsKindOf("Widget"));
    EXPECT_EQ(text.GetHorzFormatting(), GUI::HorzLeft);
    EXPECT_EQ(text.GetVertFormatting(), GUI::VertTop);
    EXPECT_TRUE(text.GetWordWrap());

    struct Case {
        const char* horz;
        const char* vert;
        int horzValue, vertValue;
    };
    const Case cases[] = {
        {"Width", "BOTTOM", GUI::HorzWidth, GUI::VertBottom},
        {"center", "Center", GUI::HorzCenter, GUI::VertCenter},
        {"right", "top", GUI::HorzRight, GUI::VertTop},
        {"bogus", "bogus", GUI::HorzLeft, GUI::VertTop},
    };
    for (const Case& c : cases) {
        text.BeginFillProperties();
        text.Set("HorzFormatting", c.horz);
        text.Set("VertFormatting", c.vert);
        text.EndFillProperties();
        EXPECT_EQ(text.GetHorzFormatting(), c.horzValue) << c.horz;
        EXPECT_EQ(text.GetVertFormatting(), c.vertValue) << c.vert;
    }
    text.BeginFillProperties();
    text.Set("WordWrap", "0");
    text.Set("LineSpacing", "2.5");
    text.Set("Font", "x"); // no host: no font
    text.Set("Text", "a<#size=2#>b");
    text.EndFillProperties();
    EXPECT_FALSE(text.GetWordWrap());
    EXPECT_EQ(text.GetLineSpacing(), 2.5f);
    EXPECT_EQ(narrow(text.GetText()), "ab");

    text.SetFont(font.get());
    text.GetTextHeight();
    EXPECT_FALSE(text.IsLayoutDirty());
    text.SetWordWrap(false); // the same value
    text.SetLineSpacing(2.5f);
    text.SetHorzFormatting(GUI::HorzLeft);
    text.SetTextColor(0xFF00FF00);
    text.SetForceIntXY(false);
    EXPECT_FALSE(text.IsLayoutDirty());
    text.SetText(text.GetText()); // the same text still relays out
    EXPECT_TRUE(text.IsLayoutDirty());
    text.UpdateSelf(0.02f);
    EXPECT_FALSE(text.IsLayoutDirty());
    text.SetWordWrap(true);
    EXPECT_TRUE(text.IsLayoutDirty());
    text.UpdateSelf(0.02f);
    text.SetFontSize(2);
    EXPECT_TRUE(text.IsLayoutDirty());
    text.UpdateSelf(0.02f);
    text.SetWidth(50);
    EXPECT_TRUE(text.IsLayoutDirty());
}

// Callers that draw beside a text in its style (or copy the style to another text) read it back.
TEST(StaticText, TextColourAndPixelSnappingReadBackAsSet)
{
    StaticText text("t");
    EXPECT_TRUE(text.GetForceIntXY());
    text.SetForceIntXY(false);
    EXPECT_FALSE(text.GetForceIntXY());
    text.SetForceIntXY(true);
    EXPECT_TRUE(text.GetForceIntXY());

    const float(&colour)[4] = text.GetTextColor();
    EXPECT_EQ(GUI::colour_argb(colour), 0xFFFFFFFFu);
    for (const u32 argb : {0xFF00FF00u, 0x80FF4001u, 0x00000000u, 0x7F102030u}) {
        text.SetTextColor(argb);
        text.SetTextDisabledColor(0xFF123456u); // the disabled colour is another one
        EXPECT_EQ(GUI::colour_argb(text.GetTextColor()), argb) << std::hex << argb;
        StaticText copy("copy");
        copy.SetTextColor(GUI::colour_argb(text.GetTextColor()));
        EXPECT_EQ(GUI::colour_argb(copy.GetTextColor()), argb) << std::hex << argb;
    }
    text.BeginFillProperties();
    text.Set("TextNormalColor", "C0804020");
    text.EndFillProperties();
    EXPECT_FLOAT_EQ(colour[0], 0x80 / 255.0f);
    EXPECT_FLOAT_EQ(colour[1], 0x40 / 255.0f);
    EXPECT_FLOAT_EQ(colour[2], 0x20 / 255.0f);
    EXPECT_FLOAT_EQ(colour[3], 0xC0 / 255.0f);
}

TEST(StaticText, LaysOutNothingWithoutAFontOfItsOwn)
{
    testing_support::TestEngine engine;
    const auto font = metricFont(engine);
    GUI::Widget parent("parent");
    parent.SetFont(font.get());
    auto* text = new StaticText("t");
    parent.AddChild(text);
    text->SetText(u"ab<#color=ffff0000#> cd");
    EXPECT_EQ(text->GetTextHeight(), 0);
    EXPECT_EQ(text->GetLayout().GetLineCount(), 0u);
    EXPECT_EQ(narrow(text->GetText()), "ab cd"); // text and runs are still kept
    EXPECT_EQ(text->GetStyleRuns().size(), 1u);
}

// A tree with a static text and, when asked, its scroll bars, found the way scripts name them.
struct ScrolledText {
    explicit ScrolledText(aFont* font, bool vertical, bool horizontal = false, aRect16 area = {0, 0, 64, 40})
    {
        root.SetSize(640, 480);
        text = new StaticText("Hint");
        root.AddChild(text);
        text->SetArea(area);
        text->SetFont(font);
        if (vertical) {
            vbar = new GUI::Scrollbar("hint_AUTO_VSCROLL");
            root.AddChild(vbar); // anywhere in the tree: it is moved under the text
        }
        if (horizontal) {
            hbar = new GUI::Scrollbar("Hint_auto_hscroll");
            root.AddChild(hbar);
        }
        text->Initialize();
    }
    GUI::Widget root{"root"};
    StaticText* text = nullptr;
    GUI::Scrollbar* vbar = nullptr;
    GUI::Scrollbar* hbar = nullptr;
};

TEST(StaticText, FindsAndFollowsItsScrollBars)
{
    testing_support::TestEngine engine;
    const auto font = metricFont(engine);
    ScrolledText tree(font.get(), true, true, {0, 0, 64, 100});
    ASSERT_EQ(tree.text->GetVScrollbar(), tree.vbar);
    ASSERT_EQ(tree.text->GetHScrollbar(), tree.hbar);
    EXPECT_EQ(tree.vbar->GetParent(), tree.text);
    EXPECT_EQ(tree.hbar->GetParent(), tree.text);
    EXPECT_EQ(tree.vbar->GetPageSize(), 100);
    EXPECT_EQ(tree.hbar->GetPageSize(), 64);

    std::string thirty;
    for (int i = 0; i < 30; ++i)
        thirty += "ab\n";
    tree.text->SetWordWrap(false);
    tree.text->SetText(u(thirty + "abcdefghij"));
    // 31 lines of 10: the widget's height while the scroll bar shows the rest.
    EXPECT_EQ(tree.text->GetTextHeight(), 100);
    EXPECT_EQ(tree.vbar->GetContentSize(), 310);
    EXPECT_EQ(tree.hbar->GetContentSize(), 100);

    tree.vbar->SetPosition(20);
    EXPECT_EQ(tree.text->GetVertOffset(), 20);
    tree.hbar->SetPosition(15);
    EXPECT_EQ(tree.text->GetHorzOffset(), 15);
    tree.text->SetSize(50, 80);
    EXPECT_EQ(tree.vbar->GetPageSize(), 80);
    EXPECT_EQ(tree.hbar->GetPageSize(), 50);
    tree.text->Initialize(); // scrolls back to the start, subscribes once
    EXPECT_EQ(tree.text->GetVertOffset(), 0);
    EXPECT_EQ(tree.vbar->GetEvent("PositionChanged")->GetSubscriberCount(), 1u);

    // Without a scroll bar the text height is the text's.
    const auto bare = laidOut(font.get(), thirty + "abc");
    EXPECT_EQ(bare->GetTextHeight(), 310);
}

using StaticTextServerTest = gui_testing::ServerTest;

TEST_F(StaticTextServerTest, ScrollBarsAreSearchedFromTheServersRoot)
{
    const auto font = metricFont(test);
    GUI::Widget* root = server->GetRoot();
    auto* dialog = new GUI::Widget("dialog");
    auto* panel = new GUI::Widget("panel");
    root->AddChild(dialog);
    root->AddChild(panel);
    auto* text = new StaticText("Tip");
    dialog->AddChild(text);
    auto* bar = new GUI::Scrollbar("tip_auto_vscroll");
    panel->AddChild(bar); // in another branch of the tree
    text->SetFont(font.get());
    text->SetSize(64, 20);
    text->Initialize();
    EXPECT_EQ(text->GetVScrollbar(), bar);
    EXPECT_EQ(bar->GetParent(), text);
    EXPECT_EQ(text->GetHScrollbar(), nullptr);
    text->SetText(u"a\nb\nc");
    EXPECT_EQ(text->GetTextHeight(), 20);
    EXPECT_EQ(bar->GetContentSize(), 30);
}

// ---------------------------------------------------------------------------------------------
// Drawing. The pixel font: letters 3 x 4 white blocks, the space 2 wide and transparent, char
// spacing 1 (a letter advances 4, a space 3).

class StaticTextDrawTest : public testing_support::FrameTest {
protected:
    std::unique_ptr<aFont> pixelFont(const std::string& folderName = "font", u32 ink = 0xFFFFFFFF)
    {
        std::vector<u32> atlas(8 * 4, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                atlas[static_cast<std::size_t>(y * 8 + x)] = ink;
        const std::string folder = dir / folderName;
        std::filesystem::create_directories(folder);
        testing_support::writeFile(folder + "/atlas.png", ox3k_tools::encodePng(8, 4, atlas.data()));
        testing_support::writeFile(folder + "/font.ini", kGeneral + "CharSpacing = 1\n[Charlist]\n" + charlist(3, 4, 2));
        return std::make_unique<aFont>(gs, folder + "/font.ini");
    }
    u32 pixel(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0]; }
    void draw(StaticText& text)
    {
        text.UpdateSelf(0.02f);
        text.DrawSelf();
    }

    static constexpr u32 kWhite = 0xFFFFFFFF;
    static constexpr u32 kRed = 0xFFFF0000;
    static constexpr u32 kBlack = 0xFF000000;

    GUI::Server& server = test.engine.startGui();
};

TEST_F(StaticTextDrawTest, ColourTagsColourTheFollowingWords)
{
    const auto font = pixelFont();
    struct Case {
        const char* text;
        std::vector<std::pair<int, u32>> pixels; // x on the first row -> colour
    };
    const Case cases[] = {
        // "Hello world": world red.
        {"ab <#color=ffff0000#>cd", {{1, kWhite}, {12, kRed}, {16, kRed}}},
        // The style waits for the next word: "abcd" keeps the own colour, "ef" is red.
        {"ab<#color=ffff0000#>cd ef", {{1, kWhite}, {13, kWhite}, {20, kRed}}},
        // Alpha 0: invisible.
        {"ab <#color=ff0000#>cd", {{1, kWhite}, {12, kBlack}}},
        {"<#color=ffff0000#>ab <#color=1#>cd <#color=default#>ef", {{1, kRed}, {12, kWhite}, {23, kWhite}}},
        {"<#size=2#><#color=ffff0000#>ab", {{1, kRed}, {5, kRed}, {7, kBlack}, {9, kRed}}}, // one run: scale 2, red
    };
    for (const Case& c : cases) {
        startFrame();
        StaticText text("t");
        text.SetHost(&server);
        text.SetFont(font.get());
        text.SetSize(64, 48);
        text.SetText(u(c.text));
        draw(text);
        for (const auto& [x, colour] : c.pixels)
            EXPECT_EQ(pixel(x, 1), colour) << c.text << " at x " << x;
    }
}

TEST_F(StaticTextDrawTest, WidgetAlphaFadesTheOwnColourButNotTagColours)
{
    const auto font = pixelFont();
    StaticText text("t");
    text.SetHost(&server);
    text.SetFont(font.get());
    text.SetSize(64, 48);
    text.SetAlpha(0.5f);
    text.SetText(u"ab <#color=ffff0000#>cd");
    draw(text);
    const u32 faded = pixel(1, 1);
    EXPECT_NEAR(static_cast<int>(faded & 0xFF), 128, 1);
    EXPECT_EQ(pixel(12, 1), kRed);

    // Disabled: the disabled colour.
    startFrame();
    text.SetAlpha(1);
    text.SetTextDisabledColor(0xFF0000FF);
    text.SetEnabled(false);
    draw(text);
    EXPECT_EQ(pixel(1, 1), 0xFF0000FFu);
}

TEST_F(StaticTextDrawTest, ScrollsByWholeLinesAndKeepsEarlierStyles)
{
    const auto font = pixelFont();
    ScrolledText tree(font.get(), true, false, {0, 0, 64, 12});
    tree.root.SetHost(&server);
    tree.text->SetText(u"<#color=ffff0000#>a\nb\nc\nd\ne\nf");
    tree.text->UpdateSelf(0.02f);
    EXPECT_EQ(tree.vbar->GetContentSize(), 24);
    // Two average lines down: the third line at the top, still red from the first line's tag.
    tree.vbar->SetPosition(8);
    ASSERT_EQ(tree.text->GetVertOffset(), 8);
    draw(*tree.text);
    EXPECT_EQ(pixel(1, 1), kRed);
    EXPECT_EQ(pixel(1, 5), kRed);  // the fourth line
    EXPECT_EQ(pixel(1, 9), kRed);  // the fifth line, still inside the widget
    EXPECT_EQ(pixel(1, 13), kBlack); // clipped to the widget with a vertical scroll bar
}

TEST_F(StaticTextDrawTest, ANegativeScrollOffsetDrawsFromTheFirstLine)
{
    const auto font = pixelFont();
    ScrolledText tree(font.get(), true, false, {0, 0, 64, 40});
    tree.root.SetHost(&server);
    tree.text->SetText(u"ab\ncd");
    tree.text->UpdateSelf(0.02f);
    // The text (8 high) is shorter than the page (40): the bar reports content - page.
    tree.vbar->SetPosition(0);
    ASSERT_LT(tree.text->GetVertOffset(), 0);
    draw(*tree.text);
    EXPECT_EQ(pixel(1, 1), kWhite);
    EXPECT_EQ(pixel(1, 5), kWhite);
}

TEST_F(StaticTextDrawTest, LinesStartInsideTheWidgetAndAreClippedByTheViewportOnly)
{
    const auto font = pixelFont();
    StaticText text("t");
    text.SetHost(&server);
    text.SetFont(font.get());
    text.SetArea({2, 2, 6, 6});
    text.SetWordWrap(false);
    text.SetText(u"abcd\nef\ngh");
    const aRect16 before = gs.getViewport();
    draw(text);
    EXPECT_EQ(gs.getViewport(), before);
    EXPECT_EQ(pixel(15, 3), kWhite);  // no horizontal scroll bar: not clipped to the widget
    EXPECT_EQ(pixel(3, 9), kWhite);   // the second line begins inside and is drawn whole
    EXPECT_EQ(pixel(3, 11), kBlack);  // the third begins below the widget and is not drawn

    // Vertical formatting places the block.
    startFrame();
    text.SetArea({0, 0, 64, 40});
    text.SetVertFormatting(GUI::VertBottom);
    draw(text);
    EXPECT_EQ(pixel(1, 39), kWhite);
    EXPECT_EQ(pixel(1, 27), kBlack);
    startFrame();
    text.SetVertFormatting(GUI::VertCenter);
    draw(text);
    EXPECT_EQ(pixel(1, 14), kWhite); // 40 - 12 = 28, halved
    EXPECT_EQ(pixel(1, 13), kBlack);
}

TEST_F(StaticTextDrawTest, APageOfWrappedTextIsOneBatch)
{
    const auto font = pixelFont();
    const auto other = pixelFont("other", 0xFF00FF00);
    FontHost fonts;
    fonts.fonts["Other"] = other.get();
    fonts.graph = &gs;
    std::string page;
    for (int i = 0; i < 48; ++i)
        page += std::string(1 + i % 4, static_cast<char>('a' + i % 26)) + " ";
    struct Case {
        std::string text;
        u32 drawCalls;
    };
    std::string coloured, twoFonts;
    for (int i = 0; i < 48; ++i) {
        coloured += (i % 2 ? "<#color=ffff0000#>" : "<#color=default#>") + std::string(1 + i % 4, 'a') + " ";
        if (i < 6)
            twoFonts += (i % 2 ? "<#font=Other#>" : "<#font=default#>") + std::string(1 + i % 4, 'a') + " ";
    }
    const Case cases[] = {
        {page, 1},
        {coloured, 1},   // colours travel with the vertices
        {twoFonts, 6},   // each change of font texture starts a new batch
    };
    for (const Case& c : cases) {
        startFrame();
        StaticText text("t");
        text.SetHost(&fonts);
        text.SetFont(font.get());
        text.SetSize(64, 48);
        text.SetText(u(c.text));
        text.UpdateSelf(0.02f);
        ASSERT_GE(text.GetLayout().GetLineCount(), c.text == page ? 8u : 1u);
        gs.device().flush();
        const u32 before = gs.device().drawCalls();
        text.DrawSelf();
        gs.device().flush();
        EXPECT_EQ(gs.device().drawCalls() - before, c.drawCalls) << c.text;
    }
}

} // namespace
