// GUI::StaticText: a read-only wide text in a bitmap font, for dialog texts, captions, hints and
// the lines of the heads-up panel. Script type "statictext".
//
// The text is laid out into lines (explicit line breaks, word wrap, left, centred, right or
// justified lines; top, centred or bottom placement; see gui_text_layout.h) and drawn one
// aFont::drawText per word. Inline tags change the colour, size and font of the following words:
//   <#color=ffff0000#>   a whole ARGB word (ff0000 has alpha 0); "1" or "default": the own colour
//   <#size=1.5#>         a scale of the widget's font size; "default": 1
//   <#font=Small#>       a GUI server font; "default" or an unknown name: the widget's font
// Keys are exact ("Color" is not "color"); other keys are dropped silently. Styles change only at
// word starts. After SetText the widget's text holds the text without its tags.
//
// Scrolling: children named "<own name>_auto_hscroll" and "<own name>_auto_vscroll", found from
// the GUI server's root in Initialize, become the scroll bars (moved under this widget). Vertical
// scrolling is by whole lines.
//
// The widget draws only with a font of its own (FontSize and Font set on it, not inherited).
// Main thread only.
#pragma once

#include "ox3k/gui/gui_text_layout.h"
#include "ox3k/gui/gui_widget.h"

#include <memory>
#include <string>
#include <vector>

namespace GUI {

class Scrollbar;

class StaticText : public Widget {
public:
    using StyleRun = TextStyleRun;
    using TextWord = GUI::TextWord;
    using TextLine = GUI::TextLine;

    explicit StaticText(const std::string& name);
    ~StaticText() override;

    // The widget's properties first (Font, FontSize, then Text), then TextNormalColor,
    // TextDisabledColor, HorzFormatting ("left", "center", "right", "width"), VertFormatting
    // ("top", "center", "bottom"), LineSpacing and WordWrap.
    void EndFillProperties() override;
    const char* GetClassName() const override { return "StaticText"; }
    // True only for "StaticText", compared exactly.
    bool IsKindOf(const std::string& className) const override;
    // Finds and adopts the scroll bars, subscribes to their "PositionChanged", sets their page
    // sizes and scrolls back to the start. A missing scroll bar is not reported.
    void Initialize() override;
    void DrawSelf() override;
    // Lays the text out when something changed since the last layout.
    void UpdateSelf(float dt) override;
    // Splits off the inline tags into style runs.
    void OnTextChanged(WidgetEventArgs& args) override;
    void OnFontChanged(WidgetEventArgs& args) override;
    // Relayout, and the scroll bars' page sizes follow the widget's size.
    void OnSized(WidgetEventArgs& args) override;

    // Subscribers of the scroll bars' "PositionChanged": the offset becomes the bar's position.
    virtual bool OnHScrollPositionChanged(const EventArgs& args);
    virtual bool OnVScrollPositionChanged(const EventArgs& args);

    // ARGB colours, used from the next drawing on.
    void SetTextColor(u32 argb);
    void SetTextDisabledColor(u32 argb);
    // The enabled text colour as drawn: r, g, b, a in 0..1 (from SetTextColor or the script's
    // TextNormalColor), for callers that draw in the widget's style or copy it to another one.
    const float (&GetTextColor() const)[4] { return m_normalColor; }
    // TextHorzFormatting / TextVertFormatting values. These, SetWordWrap and SetLineSpacing
    // redo the layout only when the value changes.
    void SetHorzFormatting(int formatting);
    void SetVertFormatting(int formatting);
    void SetWordWrap(bool wrap);
    void SetLineSpacing(float spacing);
    int GetHorzFormatting() const { return m_horzFormatting; }
    int GetVertFormatting() const { return m_vertFormatting; }
    bool GetWordWrap() const { return m_wordWrap; }
    float GetLineSpacing() const { return m_lineSpacing; }
    // Glyphs on whole pixels (the default) or not.
    void SetForceIntXY(bool force) { m_drawFlags = force ? kForceIntFlags : 0; }
    bool GetForceIntXY() const { return m_drawFlags == kForceIntFlags; }

    // The height to size balloons and panels by: the widget's height when a vertical scroll bar
    // shows a text taller than the widget, else the text's height. Lays out first if needed.
    float GetTextHeight();

    // The current layout and its inputs, for tests and tools.
    bool IsLayoutDirty() const { return m_dirty; }
    const std::vector<StyleRun>& GetStyleRuns() const { return m_styleRuns; }
    const TextLayout& GetLayout() const { return m_layout; }
    float GetTextWidth() const { return m_layout.GetTextWidth(); }
    Scrollbar* GetHScrollbar() const { return m_hScroll; }
    Scrollbar* GetVScrollbar() const { return m_vScroll; }
    float GetHorzOffset() const { return m_horzOffset; }
    float GetVertOffset() const { return m_vertOffset; }

protected:
    // The glyph flag of aFont::drawText for whole pixels.
    static constexpr u32 kForceIntFlags = 16;

    // Redoes the layout (from UpdateSelf and GetTextHeight) and gives the scroll bars the
    // content size.
    void layout();
    // The first line drawn for the current vertical offset.
    u32 firstVisibleLine() const;
    // Subscribes to the bar found under the name suffix, or gives null.
    Scrollbar* adoptScrollbar(const char* suffix, MemberBinder<StaticText>* binder, EventConnection*& connection);

    TextTagParser m_tagParser;
    std::vector<StyleRun> m_styleRuns;
    TextLayout m_layout;
    bool m_dirty = false;
    float m_horzOffset = 0;
    float m_vertOffset = 0;
    Scrollbar* m_hScroll = nullptr;
    Scrollbar* m_vScroll = nullptr;
    int m_horzFormatting = HorzLeft;
    int m_vertFormatting = VertTop;
    u32 m_drawFlags = kForceIntFlags;
    bool m_wordWrap = true;
    float m_lineSpacing = 0;
    float m_normalColor[4] = {1, 1, 1, 1};
    float m_disabledColor[4] = {1, 1, 1, 1};
    Property m_propTextNormalColor, m_propTextDisabledColor, m_propHorzFormatting, m_propVertFormatting,
        m_propLineSpacing, m_propWordWrap;

private:
    std::unique_ptr<MemberBinder<StaticText>> m_onHScroll, m_onVScroll;
    EventConnection* m_hConnection = nullptr;
    EventConnection* m_vConnection = nullptr;
};

} // namespace GUI
