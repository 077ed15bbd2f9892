/*
 * Lays out and draws a list of item groups, each as a bullet with a text beside it and struck
 * through once nothing of the group remains. Measure and Draw both go through layOut, which
 * compares the style and the text group with those of the last call and has update remake just the
 * lines whose content changed. The text widgets and their measured heights are kept between calls,
 * so an unchanged list costs little. CStrikeHeights keeps, for each font and bullet, the pixel row
 * at which the strokes are drawn.
 */
#include "spygame/interface/find_list_view.h"

#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/util/a_locale.h"

#include <string>

namespace {

// The line widgets are as tall as the panel's single item text was: a group's text never
// wraps to more lines than that.
constexpr u16 kLineWidgetHeight = 256;

} // namespace

// Goes down the middle column of the glyph to the first pixel whose top byte is not 0, and returns
// its row counted from the glyph's top. A glyph at x 40 and 9 wide is read at column 44.
int CStrikeHeights::Get(const aFont& font, char16_t bullet)
{
    for (const Entry& entry : m_entries)
        if (entry.font == &font && entry.bullet == bullet)
            return entry.row;
    ++m_scans;
    int row = -1;
    const aRect16 glyph = font.getGlyphRect(bullet);
    const int column = glyph.x + glyph.width / 2;
    for (int y = 0; y < glyph.height; ++y) {
        if ((font.getTexture().getPixel(column, glyph.y + y) >> 24) != 0) {
            row = y;
            break;
        }
    }
    // A result of -1 is stored as well, so a glyph with an empty middle column is scanned once.
    // The key is the font's address, so an entry holds for as long as that font lives.
    m_entries.push_back({&font, bullet, row});
    return row;
}

// One group's laid-out text together with the values it was made from; update compares these to
// tell whether the text still holds.
struct CFindListView::Line {
    // What the text was made from; valid false until it is made, and after a change of style.
    bool valid = false;
    std::string name;
    u16 count = 0;
    std::string firstItem;
    std::unique_ptr<GUI::StaticText> text;
    float height = 0;
    int lines = 0;
};

// Defined here because destroying the unique pointers to Line needs the complete type above.
CFindListView::CFindListView() = default;
CFindListView::~CFindListView() = default;

void CFindListView::SetBullet(char16_t bullet)
{
    if (bullet == m_bullet)
        return;
    m_bullet = bullet;
    m_prefix.assign(1, bullet);
    m_prefix += u' ';
    // The text's width is what the prefix leaves over, so a new bullet makes the old layouts
    // wrong.
    ClearLines();
}

void CFindListView::ClearLines()
{
    // The widgets stay for reuse, but GetLineText gives an empty text until the next layout.
    m_used = 0;
    for (auto& line : m_lines)
        line->valid = false;
}

const std::u16string& CFindListView::GetLineText(std::size_t index) const
{
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const std::u16string none;
    return index < m_used && m_lines[index]->text ? m_lines[index]->text->GetText() : none;
}

void CFindListView::update(const Context& context, Line& line, const CFindItemsGroup& group)
{
    // A group whose last item was found keeps the text of its last count.
    const u16 count = group.remaining == 0 ? 1 : group.remaining;
    static const std::string none;
    // The first item matters just for a group without a name, whose text is found by it; a named
    // group is not laid out again when its first item changes.
    const std::string& firstItem = group.name.empty() && !group.items.empty() ? group.items.front().name : none;
    if (line.valid && line.name == group.name && line.count == count && line.firstItem == firstItem)
        return;
    line.valid = true;
    line.name = group.name;
    line.count = count;
    line.firstItem = firstItem;

    if (!line.text) {
        line.text = std::make_unique<GUI::StaticText>("ItemTasks");
        // The line's unique pointer owns the widget, so no parent may delete it.
        line.text->SetDeleteWithParent(false);
        line.text->SetHost(context.host);
        line.text->Initialize();
    }
    GUI::StaticText& text = *line.text;
    text.SetFont(const_cast<aFont*>(m_style.font));
    text.SetFontSize(m_style.fontSize);
    text.SetTextColor(m_style.colour);
    text.SetForceIntXY(m_style.forceInt);
    text.SetLineSpacing(m_style.lineSpacing);
    // A prefix wider than the panel gives a negative width, which the cast would turn into a huge
    // one: -5 would become 65531.
    text.SetSize(static_cast<u16>(m_style.width > 0 ? m_style.width : 0), kLineWidgetHeight);

    // A group named "key" with 3 remaining looks up "key_3"; with 1 or 0 remaining it is "key_1".
    // A key that is not found is shown itself, after an "@".
    const std::string key = group.name.empty() ? firstItem : group.name + "_" + std::to_string(count);
    const std::u16string* found = context.texts ? context.texts->findString(key, m_group) : nullptr;
    text.SetText(found ? *found : u"@" + a_1251_to_wide(key));
    text.UpdateSelf(0);
    line.height = text.GetTextHeight();
    line.lines = static_cast<int>(text.GetLayout().GetLineCount());
    ++m_layouts;
}

// Brings the lines up to date and returns the width of the bullet prefix, or -1 when there are no
// items or no font.
int CFindListView::layOut(const Context& context, GUI::StaticText& style, const std::string& group,
    const std::vector<CFindItemsGroup>& items)
{
    m_used = 0;
    aFont* font = style.GetFont(false);
    if (items.empty() || !font)
        return -1;
    const float fontSize = style.GetFontSize(false);
    // Set before the prefix is measured, as other texts may have left the font at another scale.
    font->setScale(fontSize);
    const u32 colour = GUI::colour_argb(style.GetTextColor());
    const int prefixWidth = static_cast<int>(font->getTextSize(m_prefix).x);
    const Style wanted{
        font, fontSize, colour, style.GetLineSpacing(), style.GetForceIntXY(), style.GetWidth() - prefixWidth};
    if (!(wanted == m_style) || group != m_group) {
        m_style = wanted;
        m_group = group;
        ClearLines();
    }
    // The store of lines grows but does not shrink; m_used tells how many belong to the present
    // list.
    while (m_lines.size() < items.size())
        m_lines.push_back(std::make_unique<Line>());
    m_used = items.size();
    for (std::size_t i = 0; i < items.size(); ++i)
        update(context, *m_lines[i], items[i]);
    return prefixWidth;
}

float CFindListView::Measure(const Context& context, GUI::StaticText& style, const std::string& group,
    const std::vector<CFindItemsGroup>& items)
{
    if (layOut(context, style, group, items) < 0)
        return 0;
    const int gap = static_cast<int>(m_style.lineSpacing + 1);
    float height = 0;
    // The gap stands between groups and not under the last: heights 20 and 35 with a gap of 3 make
    // 58.
    for (std::size_t i = 0; i < m_used; ++i)
        height += m_lines[i]->height + static_cast<float>(i + 1 < m_used ? gap : 0);
    return height;
}

void CFindListView::Draw(const Context& context, GUI::StaticText& style, const std::string& group,
    const std::vector<CFindItemsGroup>& items, float x, float y)
{
    const int prefixWidth = layOut(context, style, group, items);
    if (prefixWidth < 0)
        return;
    aFont* font = const_cast<aFont*>(m_style.font);
    const float fontSize = m_style.fontSize;
    const u32 colour = m_style.colour;
    const float lineSpacing = m_style.lineSpacing;
    const float fontHeight = font->getFontHeight() * font->getEffectiveScale();
    const int row = context.strikes ? context.strikes->Get(*font, m_bullet) : -1;
    // Without a row from the glyph the stroke goes just below half the font's height: 17.6 gives
    // 17 / 2 + 1 = 9.
    const int strike = row >= 0 ? row : static_cast<int>(fontHeight) / 2 + 1;
    const int lineHeight = static_cast<int>(fontHeight + lineSpacing);
    const int gap = static_cast<int>(lineSpacing + 1);
    const float textWidth = style.GetWidth();
    if (context.gdi)
        context.gdi->color = 0xFF000000;

    for (std::size_t i = 0; i < items.size(); ++i) {
        const CFindItemsGroup& entry = items[i];
        Line& line = *m_lines[i];
        GUI::StaticText& text = *line.text;
        const auto left = static_cast<i16>(x + static_cast<float>(prefixWidth));
        const auto top = static_cast<i16>(y);
        if (text.GetX() != left || text.GetY() != top)
            text.SetPosition(left, top);

        // The line's text leaves the font at its own scale and colour; the bullet takes the
        // list's again.
        font->setScale(fontSize);
        font->color = colour;
        font->drawText(x, y, m_prefix, aFont::kWholePixels);
        text.DrawSelf();
        // One stroke per line of text. The text's height holds no spacing under its last line,
        // so it is not divided by the line pitch: that would leave a one-line text unstruck.
        if (entry.remaining == 0 && context.gdi) {
            for (int k = 0; k < line.lines; ++k) {
                // With y 100, a line pitch of 20 and a strike row of 9, the second line is struck
                // at 129. The stroke starts at x, so it crosses the bullet too.
                const float at = y + static_cast<float>(k * lineHeight + strike);
                context.gdi->drawLine(x, at, x + textWidth, at);
            }
        }
        // The same height and gap that Measure adds up, so the two must change together.
        y += line.height + static_cast<float>(gap);
    }
}
