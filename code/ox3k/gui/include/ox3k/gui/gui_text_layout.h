// Text layout for the static text: splitting a text into inline tags and plain pieces, and
// turning a tag-free text with its style runs into lines of positioned words.
//
// Inline tags are a key and an optional value between "<#" and "#>" with "=" between them
// ("<#color=ffff0000#>"); TextTagParser only splits, the static text gives the keys meaning and
// makes the style runs a layout reads.
//
// The layout breaks lines at CR and LF (CR LF counts once), wraps at spaces, splits a word that
// does not fit a line of its own (never leaving one letter of it for the next line), places each
// line left, centred, right or justified, and measures every line's height from the largest font
// and the largest scale met on it. Styles change only at word starts.
//
// Pooling: a TextLayout keeps its word objects and line records from one layout to the next, so a
// layout allocates only when it needs more words or lines than any layout before it (or a longer
// word in a slot than that slot ever held). Words are never freed before the layout.
//
// Main thread only.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class aFont;

namespace GUI {

// Space, line feed and carriage return take no place in the visible-character count that style
// run positions use; everything else does.
constexpr bool is_visible_char(char16_t c) { return c != u' ' && c != u'\n' && c != u'\r'; }
std::size_t count_visible_chars(std::u16string_view text);

// A style that takes effect from the first word beginning at or after `position` visible
// characters, and stays until the next run does.
struct TextStyleRun {
    u32 position = 0;
    // 0xAARRGGBB, or kOwnColor for the widget's own text colour.
    u32 color = kOwnColor;
    // Scale relative to the widget's font size.
    float size = 1.0f;
    // Not owned; null stands for the widget's own font.
    aFont* font = nullptr;

    static constexpr u32 kOwnColor = 1;
};

// The visible characters of one word as laid out on one line, and its left edge relative to the
// widget's left edge (before horizontal scrolling).
struct TextWord {
    std::u16string text;
    float x = 0;
};

// A line: its words are the word pool's [firstWord, firstWord + wordCount).
struct TextLine {
    u32 firstWord = 0;
    u32 wordCount = 0;
    float height = 0;
};

// Splits a text into text pieces and tag pieces. A missing closing delimiter drops the rest of
// the text; an empty tag makes no piece, so the text around it joins into one piece.
class TextTagParser {
public:
    struct Piece {
        bool isText = true;
        std::u16string text;
    };

    TextTagParser(std::u16string separator, std::u16string opening, std::u16string closing);

    // Replaces the pieces with those of the text and puts the cursor on the first.
    void Parse(std::u16string_view text);
    // Exactly one piece, and it is text.
    bool IsPlainText() const { return m_pieces.size() == 1 && m_pieces.front().isText; }

    const std::vector<Piece>& GetPieces() const { return m_pieces; }

    // The cursor.
    void Rewind() { m_cursor = 0; }
    void Next() { ++m_cursor; }
    bool AtEnd() const { return m_cursor >= m_pieces.size(); }
    // The piece under the cursor; call only while !AtEnd().
    const Piece& Current() const { return m_pieces[m_cursor]; }
    // The current piece's text up to the first separator (all of it without one), and what
    // follows that separator (empty without one).
    std::u16string_view GetKey() const;
    std::u16string_view GetValue() const;

private:
    void appendText(std::u16string_view text);

    std::u16string m_separator;
    std::u16string m_opening;
    std::u16string m_closing;
    std::vector<Piece> m_pieces;
    std::size_t m_cursor = 0;
};

// Horizontal formatting values of the static text.
enum TextHorzFormatting { HorzCenter = 0, HorzLeft = 1, HorzRight = 2, HorzWidth = 5 };
// Vertical formatting values.
enum TextVertFormatting { VertCenter = 0, VertTop = 3, VertBottom = 4 };

// What one layout reads.
struct TextLayoutInput {
    std::u16string_view text;
    const std::vector<TextStyleRun>* runs = nullptr; // in position order; null: none
    int width = 0;                                   // W, in pixels
    aFont* font = nullptr;                           // the widget's own font F0
    float fontSize = 1;                              // the widget's own font size G
    int horzFormatting = HorzLeft;
    bool wordWrap = true;
    float lineSpacing = 0;
};

class TextLayout {
public:
    // Lays the text out. Without a font nothing is done and the previous result stays (returns
    // false). Sets the font's scale to the font size.
    bool Layout(const TextLayoutInput& input);

    u32 GetLineCount() const { return m_lineCount; }
    const TextLine& GetLine(u32 index) const { return m_lines[index]; }
    const TextWord& GetWord(u32 index) const { return *m_words[index]; }
    // Height of the laid-out text (line heights plus the spacing between lines) and width of its
    // widest line.
    float GetTextHeight() const { return m_textHeight; }
    float GetTextWidth() const { return m_textWidth; }

    // Pool sizes, for statistics and tests: words and line records ever made.
    std::size_t GetWordPoolSize() const { return m_words.size(); }
    std::size_t GetLineRecordCount() const { return m_lines.size(); }

private:
    std::vector<std::unique_ptr<TextWord>> m_words;
    std::vector<TextLine> m_lines;
    u32 m_lineCount = 0;
    float m_textHeight = 0;
    float m_textWidth = 0;
};

} // namespace GUI
