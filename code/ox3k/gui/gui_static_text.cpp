/*
 * Displays text with inline colour, size and font tags, wrapped, aligned and optionally scrolled.
 * OnTextChanged strips the tags and records style runs, each starting at a count of visible
 * characters. Changes that affect the layout only set m_dirty; UpdateSelf or GetTextHeight then
 * rebuilds it, while DrawSelf uses the last layout as it is. Scroll bars adopted in Initialize
 * receive content and page sizes and report their positions back through events as drawing
 * offsets. Run positions and the character count kept while drawing must agree, or styles land on
 * the wrong words.
 */
#include "ox3k/gui/gui_static_text.h"

#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_slider.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_locale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GUI {

namespace {

// Takes alpha last but packs it into the top byte.
u32 toArgb(float r, float g, float b, float a)
{
    return colour_byte(a) << 24 | colour_byte(r) << 16 | colour_byte(g) << 8 | colour_byte(b);
}

// A tag value read the way "%x" reads it; false when nothing reads.
bool readHex(std::u16string_view value, u32& out)
{
    const std::string narrow = a_wide_to_1251(value);
    const char* end = narrow.c_str();
    const long long number = platform::parseLong(narrow.c_str(), &end, 16);
    // On failure out is left untouched, so the caller's default survives.
    if (end == narrow.c_str())
        return false;
    // Keeps the low 32 bits, so FFFF0000 comes out as opaque red when packed as ARGB.
    out = static_cast<u32>(number);
    return true;
}

// A tag value read the way "%f" reads it; false when nothing reads.
bool readFloat(std::u16string_view value, float& out)
{
    const std::string narrow = a_wide_to_1251(value);
    const char* end = narrow.c_str();
    const double number = platform::parseDouble(narrow.c_str(), &end);
    if (end == narrow.c_str())
        return false;
    // Beyond float's range strtof gives infinity; never convert out of range.
    const double limit = std::numeric_limits<float>::max();
    out = number > limit ? std::numeric_limits<float>::infinity()
        : number < -limit ? -std::numeric_limits<float>::infinity()
                          : static_cast<float>(number);
    return true;
}

// An empty value or the word default returns a property to the widget's own style.
bool isDefault(std::u16string_view value) { return value.empty() || value == u"default"; }

// Case is ignored, and any unknown word means left.
int readHorzFormatting(const std::string& word)
{
    if (platform::asciiEqualNoCase(word, "center"))
        return HorzCenter;
    if (platform::asciiEqualNoCase(word, "right"))
        return HorzRight;
    if (platform::asciiEqualNoCase(word, "width"))
        return HorzWidth;
    return HorzLeft;
}

// As above, with top as the fallback.
int readVertFormatting(const std::string& word)
{
    if (platform::asciiEqualNoCase(word, "center"))
        return VertCenter;
    if (platform::asciiEqualNoCase(word, "bottom"))
        return VertBottom;
    return VertTop;
}

} // namespace

// The parser is given the key separator and the opening and closing marks of a tag. The two
// binders are made once and reused each time Initialize subscribes them.
StaticText::StaticText(const std::string& name)
    : Widget(name), m_tagParser(u"=", u"<#", u"#>"), m_onHScroll(bindMember(this, &StaticText::OnHScrollPositionChanged)),
      m_onVScroll(bindMember(this, &StaticText::OnVScrollPositionChanged))
{
    AddProperty("TextNormalColor", &m_propTextNormalColor);
    AddProperty("TextDisabledColor", &m_propTextDisabledColor);
    AddProperty("HorzFormatting", &m_propHorzFormatting);
    AddProperty("VertFormatting", &m_propVertFormatting);
    AddProperty("LineSpacing", &m_propLineSpacing);
    AddProperty("WordWrap", &m_propWordWrap);
}

StaticText::~StaticText()
{
    // The bars die with this widget as its children, but one moved elsewhere would otherwise keep
    // calling a subscriber that is gone.
    release_scrollbar(*this, m_hScroll, m_hConnection);
    release_scrollbar(*this, m_vScroll, m_vConnection);
}

bool StaticText::IsKindOf(const std::string& className) const { return className == "StaticText"; }

// Goes through the setters, so a property that repeats the current value does not cause a new
// layout.
void StaticText::EndFillProperties()
{
    Widget::EndFillProperties();
    if (m_propTextNormalColor.changed)
        SetTextColor(m_propTextNormalColor.GetColor());
    if (m_propTextDisabledColor.changed)
        SetTextDisabledColor(m_propTextDisabledColor.GetColor());
    if (m_propHorzFormatting.changed)
        SetHorzFormatting(readHorzFormatting(m_propHorzFormatting.value));
    if (m_propVertFormatting.changed)
        SetVertFormatting(readVertFormatting(m_propVertFormatting.value));
    if (m_propLineSpacing.changed)
        SetLineSpacing(m_propLineSpacing.GetFloat());
    if (m_propWordWrap.changed)
        SetWordWrap(m_propWordWrap.GetBool());
}

// ---------------------------------------------------------------------------------------------
// Settings

void StaticText::SetTextColor(u32 argb) { colour_floats(argb, m_normalColor); }

// Neither colour setter marks the layout dirty, because the colours are read only while drawing.
void StaticText::SetTextDisabledColor(u32 argb) { colour_floats(argb, m_disabledColor); }

// Like the other layout setters, compares first, so setting the same value again costs no new
// layout.
void StaticText::SetHorzFormatting(int formatting)
{
    if (formatting != m_horzFormatting) {
        m_horzFormatting = formatting;
        m_dirty = true;
    }
}

void StaticText::SetVertFormatting(int formatting)
{
    if (formatting != m_vertFormatting) {
        m_vertFormatting = formatting;
        m_dirty = true;
    }
}

void StaticText::SetWordWrap(bool wrap)
{
    if (wrap != m_wordWrap) {
        m_wordWrap = wrap;
        m_dirty = true;
    }
}

void StaticText::SetLineSpacing(float spacing)
{
    if (spacing != m_lineSpacing) {
        // Used by the layout and again by firstVisibleLine and DrawSelf as the gap between lines.
        m_lineSpacing = spacing;
        m_dirty = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Inline tags

void StaticText::OnTextChanged(WidgetEventArgs& args)
{
    aFont* const ownFont = GetFont(true);
    // m_text arrives with tags and is rebuilt below without them. The pieces are read after m_text
    // has been cleared, so they must not depend on its contents.
    m_tagParser.Parse(m_text);
    m_text.clear();
    m_styleRuns.clear();

    if (m_tagParser.IsPlainText()) {
        // No style runs are recorded, so DrawSelf uses the widget's own font and colour
        // throughout.
        m_text = m_tagParser.Current().text;
    } else {
        // Carries the style from tag to tag: a colour tag leaves an earlier size or font in force.
        // Size is a factor on the widget's font size, so 1 means unchanged.
        StyleRun current{0, StyleRun::kOwnColor, 1.0f, ownFont};
        u32 visible = 0;
        bool textSinceRun = false;
        for (m_tagParser.Rewind(); !m_tagParser.AtEnd(); m_tagParser.Next()) {
            const TextTagParser::Piece& piece = m_tagParser.Current();
            if (piece.isText) {
                visible += static_cast<u32>(count_visible_chars(piece.text));
                m_text += piece.text;
                textSinceRun = true;
                continue;
            }
            const std::u16string_view key = m_tagParser.GetKey();
            const std::u16string_view value = m_tagParser.GetValue();
            if (key == u"color") {
                // Reset first, so a value that cannot be read leaves the widget's own colour and
                // not that of the previous tag.
                current.color = StyleRun::kOwnColor;
                if (!isDefault(value))
                    readHex(value, current.color);
            } else if (key == u"size") {
                current.size = 1.0f;
                if (!isDefault(value))
                    readFloat(value, current.size);
            } else if (key == u"font") {
                current.font = ownFont;
                if (!isDefault(value)) {
                    // An unknown font name, or a missing host, keeps the widget's own font set
                    // just above.
                    aFont* named = m_host ? m_host->GetFont(a_wide_to_1251(value)) : nullptr;
                    if (named)
                        current.font = named;
                }
            } else {
                // Unknown keys vanish from the text and start no run.
                continue;
            }
            // Tags with no text between them make one run.
            if (textSinceRun || m_styleRuns.empty()) {
                // For "ab", a colour tag and "cd", the run starts at 2. A size tag directly after
                // the colour tag would be merged into the same run.
                current.position = visible;
                m_styleRuns.push_back(current);
                textSinceRun = false;
            } else {
                const u32 position = m_styleRuns.back().position;
                m_styleRuns.back() = current;
                m_styleRuns.back().position = position;
            }
        }
    }

    m_tagParser.Rewind();
    m_dirty = true;
    // The base handler runs last, when m_text already holds the text without tags.
    Widget::OnTextChanged(args);
}

// ---------------------------------------------------------------------------------------------
// Layout

void StaticText::layout()
{
    // Cleared before the work, so a layout that fails is not tried again every frame but waits for
    // the next change.
    m_dirty = false;
    TextLayoutInput input;
    input.text = m_text;
    input.runs = &m_styleRuns;
    input.width = GetWidth();
    input.font = GetFont(true);
    input.fontSize = GetFontSize(true);
    input.horzFormatting = m_horzFormatting;
    input.wordWrap = m_wordWrap;
    input.lineSpacing = m_lineSpacing;
    // On failure the scroll bars keep their previous content sizes.
    if (!m_layout.Layout(input))
        return;
    if (m_hScroll)
        m_hScroll->SetContentSize(m_layout.GetTextWidth());
    if (m_vScroll)
        m_vScroll->SetContentSize(m_layout.GetTextHeight());
}

// Brings the layout up to date first, so it can be called right after a text change. With a
// vertical bar the result is capped at the widget: text 250 high in a widget of 100 gives 100, and
// without a bar 250.
float StaticText::GetTextHeight()
{
    if (m_dirty)
        layout();
    const float textHeight = m_layout.GetTextHeight();
    const float height = static_cast<float>(GetHeight());
    return m_vScroll && height < textHeight ? height : textHeight;
}

void StaticText::UpdateSelf(float dt)
{
    // Done here because DrawSelf does not lay out text itself.
    if (m_dirty)
        layout();
    Widget::UpdateSelf(dt);
}

void StaticText::OnFontChanged(WidgetEventArgs& args)
{
    // Word widths and line heights depend on the font.
    m_dirty = true;
    Widget::OnFontChanged(args);
}

void StaticText::OnSized(WidgetEventArgs& args)
{
    // The widget's width is an input of the layout. Its size is also the page size of the bars.
    m_dirty = true;
    if (m_hScroll)
        m_hScroll->SetPageSize(GetWidth());
    if (m_vScroll)
        m_vScroll->SetPageSize(GetHeight());
    Widget::OnSized(args);
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

Scrollbar* StaticText::adoptScrollbar(const char* suffix, MemberBinder<StaticText>* binder, EventConnection*& connection)
{
    Widget* root = nullptr;
    if (m_host)
        root = m_host->GetRoot();
    if (!root) {
        // Without a host root, climbs to the topmost parent. The search starts there and not at
        // this widget, because the bar may sit elsewhere in the tree until it is adopted.
        root = this;
        while (root->GetParent())
            root = root->GetParent();
    }
    // An ancestor of this widget cannot become its child; it is no scroll bar of ours then.
    return adopt_scrollbar(*this, dynamic_cast<Scrollbar*>(root->GetChild(GetName() + suffix, true)), binder, connection);
}

void StaticText::Initialize()
{
    Widget::Initialize();
    // Dropping the old subscriptions first keeps a repeated Initialize from subscribing the same
    // handler twice.
    release_scrollbar(*this, m_hScroll, m_hConnection);
    release_scrollbar(*this, m_vScroll, m_vConnection);
    m_hScroll = adoptScrollbar("_auto_hscroll", m_onHScroll.get(), m_hConnection);
    if (m_hScroll)
        m_hScroll->SetPageSize(GetWidth());
    m_vScroll = adoptScrollbar("_auto_vscroll", m_onVScroll.get(), m_vConnection);
    if (m_vScroll)
        m_vScroll->SetPageSize(GetHeight());
    // Both offsets start again from the beginning of the text, whatever was scrolled before.
    m_horzOffset = 0;
    m_vertOffset = 0;
}

// Only stores the offset. The next DrawSelf applies it, so scrolling needs no new layout.
bool StaticText::OnHScrollPositionChanged(const EventArgs&)
{
    if (m_hScroll)
        m_horzOffset = m_hScroll->GetPosition();
    return true;
}

bool StaticText::OnVScrollPositionChanged(const EventArgs&)
{
    if (m_vScroll)
        m_vertOffset = m_vScroll->GetPosition();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

u32 StaticText::firstVisibleLine() const
{
    const u32 lineCount = m_layout.GetLineCount();
    if (lineCount == 0)
        return 0;
    const float average = m_layout.GetTextHeight() / static_cast<float>(lineCount) + m_lineSpacing;
    // A scroll bar reports a negative offset while the text is shorter than the widget: that
    // shows the text from its first line. Lines of no height give no measure to scroll by.
    if (!(average > 0) || !(m_vertOffset > 0))
        return 0;
    const float lines = m_vertOffset / average;
    // The negated test also catches not-a-number, keeping it from the integer conversion.
    // Returning lineCount makes DrawSelf draw no lines.
    if (!(lines < static_cast<float>(lineCount)))
        return lineCount;
    return static_cast<u32>(lines);
}

void StaticText::DrawSelf()
{
    aFont* const ownFont = GetFont(true);
    aGraphServer* const graph = GetGraphServer();
    const u32 lineCount = m_layout.GetLineCount();
    if (!ownFont || lineCount == 0 || !graph)
        return;
    const float fontSize = GetFontSize(true);

    // Kept for the end of the method. The early returns above come before the viewport is touched,
    // so they have nothing to restore.
    const aRect16 saved = graph->getViewport();
    aRect16 clip = GetAbsoluteRect();
    // The widget clips its text only along an axis that has a scroll bar. Along the other, text
    // may run past the widget, up to the viewport that was already set.
    if (!m_hScroll) {
        clip.x = 0;
        clip.width = graph->backBufferWidth();
    }
    if (!m_vScroll) {
        clip.y = 0;
        clip.height = graph->backBufferHeight();
    }
    graph->setViewport(clip.intersect(saved));

    // Scale and colour are state held by the font object, and the style runs below may change
    // them, so they are set again on every draw.
    ownFont->setScale(fontSize);
    const float* colour = IsEnabled(false) ? m_normalColor : m_disabledColor;
    const u32 ownColor = toArgb(colour[0], colour[1], colour[2], colour[3] * GetAlpha(false));
    ownFont->color = ownColor;

    // Horizontal scrolling shifts the text by the exact offset. Vertical scrolling skips whole
    // lines through firstVisibleLine, so topY contains no offset.
    const float originX = static_cast<float>(GetAbsoluteX()) - m_horzOffset;
    const float height = static_cast<float>(GetHeight());
    const float textHeight = m_layout.GetTextHeight();
    // Text 40 high in a widget of 100 starts 30 lower when centred and 60 lower at the bottom.
    // Taller text gets a negative shift and starts above the widget.
    float topY = static_cast<float>(GetAbsoluteY());
    if (m_vertFormatting == VertCenter)
        topY += (height - textHeight) * 0.5f;
    else if (m_vertFormatting == VertBottom)
        topY += height - textHeight;

    const u32 first = firstVisibleLine();
    // The characters of skipped lines are counted too, so that the runs before the first drawn
    // line still take effect.
    u32 visible = 0;
    for (u32 i = 0; i < first; ++i) {
        const TextLine& line = m_layout.GetLine(i);
        for (u32 k = 0; k < line.wordCount; ++k)
            visible += static_cast<u32>(m_layout.GetWord(line.firstWord + k).text.size());
    }

    aFont* font = ownFont;
    std::size_t run = 0;
    float dy = 0;
    // Stops at the first line that would start at or below the widget's height. A line that is
    // only partly inside is still drawn.
    for (u32 i = first; i < lineCount && dy < height; ++i) {
        const TextLine& line = m_layout.GetLine(i);
        for (u32 k = 0; k < line.wordCount; ++k) {
            const TextWord& word = m_layout.GetWord(line.firstWord + k);
            // Applies each run reached by the start of this word, and the last one wins. With runs
            // at 0, 5 and 9 and 7 characters counted, those at 0 and 5 are applied and the one at
            // 9 waits.
            for (; run < m_styleRuns.size() && m_styleRuns[run].position <= visible; ++run) {
                const StyleRun& style = m_styleRuns[run];
                font = style.font ? style.font : ownFont;
                // A tag's own colour keeps its alpha: the widget's alpha does not fade it.
                font->color = style.color == StyleRun::kOwnColor ? ownColor : style.color;
                font->setScale(style.size * fontSize);
            }
            visible += static_cast<u32>(word.text.size());
            font->drawText(originX + word.x, topY + dy, word.text, m_drawFlags);
        }
        dy += line.height + m_lineSpacing;
    }

    // Puts back the viewport that was in force before this widget was drawn.
    graph->setViewport(saved);
}

} // namespace GUI
