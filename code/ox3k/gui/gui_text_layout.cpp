/*
 * Splits marked-up text into plain pieces and tags, and arranges text into lines of positioned
 * words. Layout works line by line: it measures characters until the width or a break ends the
 * line, moves the end back where a word should not be split, then walks the same characters again
 * to place the words. Style runs are keyed by the number of visible characters so far, and that
 * count and the current style carry over between lines. The second walk must start from the saved
 * line state and repeat the measuring rules, or words would not stand where they were measured.
 */
#include "ox3k/gui/gui_text_layout.h"

#include "ox3k/gfx/a_font.h"

#include <algorithm>
#include <utility>

namespace GUI {

std::size_t count_visible_chars(std::u16string_view text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), is_visible_char));
}

// ---------------------------------------------------------------------------------------------
// Tag parser

TextTagParser::TextTagParser(std::u16string separator, std::u16string opening, std::u16string closing)
    : m_separator(std::move(separator)), m_opening(std::move(opening)), m_closing(std::move(closing))
{
}

// Joins neighbouring text, so "a[]b" with [ and ] as delimiters gives one piece "ab" and not two.
void TextTagParser::appendText(std::u16string_view text)
{
    if (text.empty())
        return;
    if (!m_pieces.empty() && m_pieces.back().isText)
        m_pieces.back().text.append(text);
    else
        m_pieces.push_back({true, std::u16string(text)});
}

// With [ and ] as delimiters, "Hi [b]you" becomes text "Hi ", tag "b" and text "you". Old pieces
// are dropped and the cursor is rewound first, so one parser can be used again.
void TextTagParser::Parse(std::u16string_view text)
{
    m_pieces.clear();
    m_cursor = 0;
    // Empty delimiters would match everywhere without moving on.
    if (m_opening.empty() || m_closing.empty()) {
        appendText(text);
        return;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t open = text.find(m_opening, start);
        if (open == std::u16string_view::npos) {
            appendText(text.substr(start));
            return;
        }
        appendText(text.substr(start, open - start));
        const std::size_t tagStart = open + m_opening.size();
        // Searching behind the opening mark lets both delimiters be the same string.
        const std::size_t close = text.find(m_closing, tagStart);
        // An unclosed tag ends the parse: the text before it stays, the opening mark and the rest
        // are dropped.
        if (close == std::u16string_view::npos)
            return;
        if (close > tagStart)
            m_pieces.push_back({false, std::u16string(text.substr(tagStart, close - tagStart))});
        start = close + m_closing.size();
    }
}

// Cuts at the first separator: with = as separator, "a=b=c" has the key "a" and the value "b=c".
// Without one the whole tag is the key.
std::u16string_view TextTagParser::GetKey() const
{
    const std::u16string_view text = Current().text;
    const std::size_t at = m_separator.empty() ? std::u16string_view::npos : text.find(m_separator);
    return at == std::u16string_view::npos ? text : text.substr(0, at);
}

std::u16string_view TextTagParser::GetValue() const
{
    const std::u16string_view text = Current().text;
    const std::size_t at = m_separator.empty() ? std::u16string_view::npos : text.find(m_separator);
    return at == std::u16string_view::npos ? std::u16string_view{} : text.substr(at + m_separator.size());
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace {

constexpr char16_t kSpace = u' ';
constexpr char16_t kLF = u'\n';
constexpr char16_t kCR = u'\r';

bool isBreak(char16_t c) { return c == kCR || c == kLF; }

// The current font and scale, and the cursor over the style runs.
struct LayoutStyle {
    aFont* font = nullptr;
    float scale = 0;
    std::size_t run = 0;
};

// Keeps a reference to the input, so it must not outlive it. The changing state stays in
// LayoutStyle, which lets Layout save and restore it by plain copy.
class LineMaker {
public:
    explicit LineMaker(const TextLayoutInput& in) : m_in(in), m_f0(in.font), m_g(in.fontSize) {}

    // Applies, in order, every run whose position is at most the visible count.
    void applyDueRuns(LayoutStyle& style, u32 visible) const
    {
        if (!m_in.runs)
            return;
        const std::vector<TextStyleRun>& runs = *m_in.runs;
        // Relies on runs sorted by position. When several are due at once, the last one wins.
        while (style.run < runs.size() && runs[style.run].position <= visible) {
            const TextStyleRun& run = runs[style.run];
            // A run made while the widget had no font of its own uses the widget's font.
            style.font = run.font ? run.font : m_f0;
            style.scale = run.size * m_g;
            ++style.run;
        }
    }

    // The pen advance of c standing at index k of its line.
    static float advance(const LayoutStyle& style, char16_t c, u32 k)
    {
        const aFont::Glyph* glyph = style.font->getGlyph(c);
        if (!glyph)
            return 0;
        // The left offset is left out at the line start so the first glyph stands flush. With
        // width 10, left offset 1, right offset 2, spacing 1 and scale 2, the advance is 26 at
        // index 0 and 28 later.
        float metrics = static_cast<float>(glyph->rect().width) + glyph->rightOffset + style.font->getCharSpacing();
        if (k > 0)
            metrics += glyph->leftOffset;
        return metrics * style.scale;
    }

private:
    const TextLayoutInput& m_in;
    aFont* m_f0;
    float m_g;
};

} // namespace

// Returns false without a font and leaves the earlier result as it was. Lines and words keep their
// storage between calls, so only the first m_lineCount lines are current.
bool TextLayout::Layout(const TextLayoutInput& in)
{
    aFont* const f0 = in.font;
    if (!f0)
        return false;
    const float g = in.fontSize;
    f0->setScale(g);
    m_textWidth = 0;
    m_textHeight = 0;
    m_lineCount = 0;

    const std::u16string_view text = in.text;
    const std::size_t n = text.size();
    const float w = static_cast<float>(in.width);
    const bool wrap = in.wordWrap || in.horzFormatting == HorzWidth;
    const LineMaker maker(in);

    LayoutStyle style{f0, g, 0};
    u32 visible = 0;
    std::size_t lineStart = 0;
    u32 wordsUsed = 0;

    while (lineStart < n) {
        // Line start.
        maker.applyDueRuns(style, visible);
        const LayoutStyle startStyle = style;
        const u32 startVisible = visible;
        float maxScale = style.scale;
        float maxFontHeight = style.font->getFontHeight();

        // Measuring.
        float m = 0;
        u32 p = 0, spaces = 0;
        bool hasBreak = false;
        u32 breakP = 0, breakSpaces = 0, breakVisible = 0;
        float breakM = 0;
        bool atStart = true;
        bool overflow = false;
        float lastAdvance = 0;
        while (lineStart + p < n) {
            const char16_t c = text[lineStart + p];
            if (isBreak(c))
                break;
            // Runs take effect at line starts and spaces only, so the part of a word on one line
            // keeps one style.
            if (c == kSpace) {
                maker.applyDueRuns(style, visible);
                maxScale = std::max(maxScale, style.scale);
                maxFontHeight = std::max(maxFontHeight, style.font->getFontHeight());
            }
            const float a = LineMaker::advance(style, c, p);
            // A line takes at least one character even when that is wider than w; otherwise a very
            // narrow widget would loop forever.
            if (wrap && m + a > w && p > (hasBreak ? breakP : 0)) {
                overflow = true;
                break;
            }
            // Leading spaces take up width but are neither break points nor counted for
            // justification. The break is recorded at the first space of a group, before its
            // advance is added, so a line cut there does not count trailing spaces.
            if (c == kSpace && !atStart) {
                if (text[lineStart + p - 1] != kSpace) {
                    hasBreak = true;
                    breakP = p;
                    breakM = m;
                    breakSpaces = spaces;
                    breakVisible = visible;
                }
                ++spaces;
            }
            if (c != kSpace) {
                atStart = false;
                ++visible;
            }
            m += a;
            ++p;
            lastAdvance = a;
        }

        // Word fitting: a word that would fit a line of its own moves down whole. The measure is
        // taken at the widget's font size and rescaled to the current scale, which means nothing
        // at a font size of 0 (every advance is 0 then, so no line overflows anyway).
        bool split = overflow && text[lineStart + p] != kSpace;
        if (split && hasBreak && g != 0) {
            std::size_t end = lineStart + p + 1;
            while (end < n && text[end] != kSpace && !isBreak(text[end]))
                ++end;
            // The measured piece starts at the break, so the space before the word counts too. A
            // width of 60 at font size 2 becomes 90 at scale 3.
            const std::u16string_view word = text.substr(lineStart + breakP, end - (lineStart + breakP));
            const float wordWidth = f0->getTextSize(word).x * style.scale / g;
            if (w > wordWidth) {
                p = breakP;
                m = breakM;
                spaces = breakSpaces;
                visible = breakVisible;
                split = false;
            }
        }

        // One-letter rule: a split never leaves a single letter of a word for the next line.
        if (split && wrap && p > 1) {
            // If four letters of "abcde" fit, the lone "e" would move down, so the line is cut to
            // "abc" and "de" follows.
            const std::size_t after = lineStart + p + 1;
            if (after >= n || text[after] == kSpace || isBreak(text[after])) {
                --p;
                m -= lastAdvance;
                if (is_visible_char(text[lineStart + p]))
                    --visible;
            }
        }

        // Justification and line offset.
        float extra = 0;
        // Only lines that wrap are justified, not the last one or one ended by a break. With w
        // 100, m 88 and 3 spaces, each space grows by 4.
        if (in.horzFormatting == HorzWidth && spaces > 0 && w - m > 0 && lineStart + p < n
            && !isBreak(text[lineStart + p]))
            extra = (w - m) / static_cast<float>(spaces);
        float x0 = 0;
        if (in.horzFormatting == HorzCenter)
            x0 = (w - m) * 0.5f;
        else if (in.horzFormatting == HorzRight)
            x0 = w - m;

        // Line record.
        if (m_lineCount == m_lines.size())
            m_lines.emplace_back();
        TextLine& line = m_lines[m_lineCount];
        line.firstWord = wordsUsed; // also for a line without words
        line.wordCount = 0;
        line.height = maxFontHeight * maxScale;
        m_textHeight += line.height;
        ++m_lineCount;

        // Placing: walk the line again from its start state.
        style = startStyle;
        visible = startVisible;
        float x = x0;
        TextWord* word = nullptr;
        atStart = true;
        for (u32 k = 0; k < p; ++k) {
            const char16_t c = text[lineStart + k];
            if (c == kSpace) {
                // Leading spaces get no share here because measuring did not count them in spaces.
                if (!atStart)
                    x += extra;
                word = nullptr;
                maker.applyDueRuns(style, visible);
            } else {
                if (!word) {
                    if (wordsUsed == m_words.size())
                        m_words.push_back(std::make_unique<TextWord>());
                    word = m_words[wordsUsed].get();
                    word->text.clear();
                    word->x = x;
                    ++line.wordCount;
                    ++wordsUsed;
                }
                word->text.push_back(c);
                ++visible;
                atStart = false;
            }
            x += LineMaker::advance(style, c, k);
        }

        m_textWidth = std::max(m_textWidth, m);

        // Next line.
        const std::size_t stop = lineStart + p;
        // CR LF is one break; LF LF is two and gives an empty line. A break at the very end of the
        // text opens no further line.
        if (stop < n && isBreak(text[stop])) {
            lineStart = stop + 1;
            if (text[stop] == kCR && lineStart < n && text[lineStart] == kLF)
                ++lineStart;
        } else {
            lineStart = stop;
            while (lineStart < n && text[lineStart] == kSpace)
                ++lineStart;
        }
    }

    // Spacing lies between lines: 3 lines with spacing 2 add 4.
    if (m_lineCount > 0)
        m_textHeight += static_cast<float>(m_lineCount - 1) * in.lineSpacing;
    return true;
}

} // namespace GUI
