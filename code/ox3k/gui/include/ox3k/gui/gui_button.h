// GUI::ButtonBase: what every clickable button shares (image and style buttons, check boxes,
// radio buttons, option buttons). It is abstract; the factory creates only its subclasses.
//
// A button is pushed from a left press on it until the release of any button (a right or
// middle press also ends it). The GUI server keeps the mouse on the pressed widget until the
// release, so a button dragged off keeps its pushed look and clicks only when released back
// inside. A button disabled while pushed shows its disabled look at once and lets go of the
// push at the release (OnCaptureEnded), without "MouseUp" or "Click".
//
// The caption is the widget's Text, split into lines at line feeds, drawn in the widget's font
// (looked up the tree) at its font size, in one of four state colours by this precedence:
// disabled (the widget or an ancestor), pushed, then normal blended towards hover by the hover
// fade. The widget's Alpha does not apply to the caption: only the colours' own alpha does.
//
// Script properties (after the widget's): TextHorzAlign ("left", "center", "right"; any other
// word is left), TextVertAlign ("top", "center", "bottom"; any other word is top),
// TextPushOffset "x y", TextExtent "x y" (margins from the edges; centring ignores them),
// TextColor "normal hover pushed disabled" (hexadecimal ARGB, missing values 0),
// TextNormalColor, TextDisabledColor, TextHoverColor, TextPushedColor (one ARGB each; they win
// over TextColor in the same section), LineSpacing (pixels added to the line height) and
// ForceIntXY (non-zero, the default, snaps caption glyphs to whole pixels).
//
// Main thread only.
#pragma once

#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/types.h"

#include <string>

namespace GUI {

class ButtonBase : public Widget {
public:
    // A colour as four components in 0..1.
    struct Color {
        float r = 1, g = 1, b = 1, a = 1;

        // Each byte of 0xAARRGGBB divided by 255.
        static Color FromArgb(u32 argb);
        // Each component as a byte: 255 at 1 or more, 0 at 0 or less, else value * 255 + 0.5
        // truncated.
        u32 ToArgb() const;
        // One component as that byte.
        static u32 ToByte(float value);
    };

    // Caption alignments.
    enum TextHorzAlign { TextLeft = 0, TextCenter = 1, TextRight = 2 };
    enum TextVertAlign { TextTop = 0, TextMiddle = 1, TextBottom = 2 };

    // Font flags of the caption.
    static constexpr int kTextWholePixels = 16;

    explicit ButtonBase(const std::string& name);
    ~ButtonBase() override = 0;

    // The widget's properties, then those of the caption that the section set.
    void EndFillProperties() override;
    const char* GetClassName() const override { return "ButtonBase"; }
    // True only for "ButtonBase" (exact case).
    bool IsKindOf(const std::string& className) const override;
    // The caption over the widget's rectangle; subclasses draw their background first.
    void DrawSelf() override;
    // A left press pushes, any other press lets go; then the widget's handling.
    void OnMouseDown(MouseEventArgs& args) override;
    // Any release lets go; then the widget's handling ("MouseUp", and the click).
    void OnMouseUp(MouseEventArgs& args) override;
    // The release of a press while this button was disabled: lets go, launches nothing.
    void OnCaptureEnded(MouseEventArgs& args) override;

    // ARGB colours of the caption.
    void SetTextColors(u32 normal, u32 hover, u32 pushed, u32 disabled);
    void SetTextNormalColor(u32 argb) { m_normalColor = Color::FromArgb(argb); }
    void SetTextDisabledColor(u32 argb) { m_disabledColor = Color::FromArgb(argb); }
    void SetTextHoverColor(u32 argb) { m_hoverColor = Color::FromArgb(argb); }
    void SetTextPushedColor(u32 argb) { m_pushedColor = Color::FromArgb(argb); }
    // The caption colour of the current state, as ARGB.
    u32 GetTextColor() const;

    bool IsPushed() const { return m_pushed; }
    int GetTextHorzAlign() const { return m_textHorzAlign; }
    int GetTextVertAlign() const { return m_textVertAlign; }
    float GetLineSpacing() const { return m_lineSpacing; }
    int GetTextFlags() const { return m_textFlags; }

protected:
    // The caption laid out in the rectangle (back-buffer pixels) with the alignments, extent,
    // push offset and line spacing. Nothing without a text or a font.
    void DrawCaption(int x, int y, int width, int height);

    Color m_normalColor;
    Color m_disabledColor;
    Color m_hoverColor;
    Color m_pushedColor;
    float m_pushOffsetX = 0, m_pushOffsetY = 0;
    float m_textExtentX = 0, m_textExtentY = 0;
    int m_textHorzAlign = TextCenter;
    int m_textVertAlign = TextMiddle;
    float m_lineSpacing = 0;
    bool m_pushed = false;
    int m_textFlags = kTextWholePixels;

    Property m_propTextHorzAlign, m_propTextVertAlign, m_propTextPushOffset, m_propTextExtent, m_propTextColor,
        m_propTextNormalColor, m_propTextDisabledColor, m_propTextHoverColor, m_propTextPushedColor,
        m_propLineSpacing, m_propForceIntXY;
};

} // namespace GUI
