// The find lists of the panel's notepad: under a task text, one line per group of items still
// to find, a bullet in front, struck through once the whole group is found.
//
// CFindListView draws one such list in the style of the task's text widget (its font, font
// size, text colour, pixel snapping, line spacing and width). Each line's text comes from the
// text tables: a group with a name reads the key "<name>_<remaining count>" (a count of 0 reads
// "_1"), a group without one the key that is its first item's name; a key the tables lack shows
// as "@" and the key. A line is drawn as the bullet and a blank at the list's x, then the text
// beside them, wrapped to the rest of the widget's width; a found group gets one black stroke
// per text line, through the bullet's dash, across the widget's width.
//
// The view lays a line out only when what it shows changes (the group's name, remaining count
// or first item, whether it is struck through, the style or the text group): each line keeps a
// text widget of its own, outside the widget tree, laid out once. A list whose groups stay as
// they are is drawn without laying anything out and without allocating. Texts changed in the
// tables under a key already shown are not noticed; a new task (ClearLines) or a new style is.
//
// CStrikeHeights finds, once per font and bullet, how far below the top of a text line the
// stroke runs: the first inked row of the middle column of the bullet's glyph in the font's
// atlas. Fonts are told apart by address: a font must not be replaced by another at the same
// address while a cache that has seen it lives.
//
// Main thread only; drawing between the graph server's beginScene and endScene.
#pragma once

#include "spygame/modelservices/find_items.h"

#include <memory>
#include <string>
#include <vector>

class aFont;
class aGDI;
class aLocaleServer;

namespace GUI {
class StaticText;
class WidgetHost;
} // namespace GUI

class CStrikeHeights {
public:
    // The row of the stroke below the top of a line, in atlas pixels: the first row of the
    // bullet glyph's middle column whose alpha is not 0, or -1 when the glyph has no inked row
    // there (or the font no such glyph).
    int Get(const aFont& font, char16_t bullet);
    // How many glyphs were scanned (one per font and bullet).
    int GetScanCount() const { return m_scans; }

private:
    struct Entry {
        const aFont* font;
        char16_t bullet;
        int row;
    };
    std::vector<Entry> m_entries;
    int m_scans = 0;
};

class CFindListView {
public:
    // What the lines are drawn with; the host gives the line widgets their graph server.
    struct Context {
        GUI::WidgetHost* host = nullptr;
        const aLocaleServer* texts = nullptr;
        aGDI* gdi = nullptr;
        CStrikeHeights* strikes = nullptr;
    };

    CFindListView();
    ~CFindListView();
    CFindListView(const CFindListView&) = delete;
    CFindListView& operator=(const CFindListView&) = delete;

    // The bullet character and the text drawn in front of each line (the bullet and a blank).
    void SetBullet(char16_t bullet);

    // Draws the list with its first line's top at (x, y), in the style of the text widget;
    // the keys are looked up in the group of the text tables. Nothing for an empty list or
    // without a font.
    void Draw(const Context& context, GUI::StaticText& style, const std::string& group,
        const std::vector<CFindItemsGroup>& items, float x, float y);
    // The height the list takes on the notepad in the style of the text widget, from its first
    // line's top to the foot of its last line's text (0 for an empty list or without a font):
    // the lines are laid out as Draw lays them out, and kept for it.
    float Measure(const Context& context, GUI::StaticText& style, const std::string& group,
        const std::vector<CFindItemsGroup>& items);
    // Forgets the laid-out lines (their widgets stay for reuse): the next Draw lays every line
    // out again, and until then the view shows no line.
    void ClearLines();

    // How many times a line was laid out since the view was made.
    int GetLayoutCount() const { return m_layouts; }
    // The text of the line drawn for the group at the index at the last Draw (empty past the
    // last line).
    const std::u16string& GetLineText(std::size_t index) const;
    // The number of lines of the last Draw (0 after ClearLines).
    std::size_t GetLineCount() const { return m_used; }

private:
    struct Line;
    struct Style {
        const aFont* font = nullptr;
        float fontSize = 0;
        unsigned colour = 0;
        float lineSpacing = 0;
        bool forceInt = true;
        int width = 0;
        bool operator==(const Style&) const = default;
    };

    // Takes the text widget's style and brings a line up to each group; the width of the
    // bullet and its blank, or -1 when there is nothing to draw.
    int layOut(const Context& context, GUI::StaticText& style, const std::string& group,
        const std::vector<CFindItemsGroup>& items);
    // Brings the line up to the group (its text and layout), when something it shows changed.
    void update(const Context& context, Line& line, const CFindItemsGroup& group);

    std::vector<std::unique_ptr<Line>> m_lines;
    std::size_t m_used = 0;
    Style m_style;
    std::string m_group;
    char16_t m_bullet = u'-';
    std::u16string m_prefix = u"- ";
    int m_layouts = 0;
};
