// GUI::ButtonBase: the pushed state and the caption of every button.
#include "ox3k/gui/gui_button.h"

#include "ox3k/gfx/a_font.h"
#include "ox3k/platform/text.h"

#include <string_view>

namespace GUI {

namespace {

// 1 for the middle keyword, 2 for the last; the first ("left", "top") and any other word are 0.
int alignKeyword(const std::string& value, const char* middle, const char* last)
{
    // The whole word must match, with only ASCII case ignored: "CENTER" gives 1, while "centre"
    // falls through to 0 like any unknown word.
    if (platform::asciiEqualNoCase(value, middle))
        return 1;
    if (platform::asciiEqualNoCase(value, last))
        return 2;
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Colours

ButtonBase::Color ButtonBase::Color::FromArgb(u32 argb)
{
    // Splits 0xAARRGGBB into floats from 0 to 1, so that GetTextColor can blend channels without
    // rounding in between. 0x80FF0000 gives a = 128/255, about 0.502, r = 1 and g = b = 0.
    Color c;
    c.r = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    c.g = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    c.b = static_cast<float>(argb & 0xFF) / 255.0f;
    c.a = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
    return c;
}

u32 ButtonBase::Color::ToByte(float value)
{
    // Values outside 0 to 1 are clamped first, since a result above 255 would spill into the
    // neighbouring channel when ToArgb shifts and joins the bytes.
    if (value >= 1)
        return 255;
    if (value <= 0)
        return 0;
    // Adding 0.5 before the truncation rounds to nearest, so a byte split by FromArgb comes back
    // unchanged; 0.5 becomes 127.5 + 0.5 = 128.
    return static_cast<u32>(value * 255.0f + 0.5f);
}

u32 ButtonBase::Color::ToArgb() const
{
    // ToByte returns u32, so shifting alpha up by 24 bits stays in unsigned arithmetic even when
    // its top bit is set.
    return ToByte(a) << 24 | ToByte(r) << 16 | ToByte(g) << 8 | ToByte(b);
}

// ---------------------------------------------------------------------------------------------
// Construction and properties

ButtonBase::ButtonBase(const std::string& name) : Widget(name)
{
    AddProperty("TextHorzAlign", &m_propTextHorzAlign);
    AddProperty("TextVertAlign", &m_propTextVertAlign);
    AddProperty("TextPushOffset", &m_propTextPushOffset);
    AddProperty("TextExtent", &m_propTextExtent);
    AddProperty("TextColor", &m_propTextColor);
    AddProperty("TextNormalColor", &m_propTextNormalColor);
    AddProperty("TextDisabledColor", &m_propTextDisabledColor);
    AddProperty("TextHoverColor", &m_propTextHoverColor);
    AddProperty("TextPushedColor", &m_propTextPushedColor);
    AddProperty("LineSpacing", &m_propLineSpacing);
    AddProperty("ForceIntXY", &m_propForceIntXY);
}

ButtonBase::~ButtonBase() = default;

void ButtonBase::EndFillProperties()
{
    // The base class takes its own properties first. Below, a property that is not marked changed
    // leaves its member alone, so a section may set just some of them.
    Widget::EndFillProperties();
    // The single colours come after TextColor so that they override it in one section.
    if (m_propTextColor.changed) {
        // The four entries are taken in the order normal, hover, pushed, disabled.
        const auto colors = m_propTextColor.GetColors();
        SetTextColors(colors[0], colors[1], colors[2], colors[3]);
    }
    if (m_propTextNormalColor.changed)
        SetTextNormalColor(m_propTextNormalColor.GetColor());
    if (m_propTextDisabledColor.changed)
        SetTextDisabledColor(m_propTextDisabledColor.GetColor());
    if (m_propTextHoverColor.changed)
        SetTextHoverColor(m_propTextHoverColor.GetColor());
    if (m_propTextPushedColor.changed)
        SetTextPushedColor(m_propTextPushedColor.GetColor());
    if (m_propTextExtent.changed)
        m_propTextExtent.GetPoint(m_textExtentX, m_textExtentY);
    if (m_propTextPushOffset.changed)
        m_propTextPushOffset.GetPoint(m_pushOffsetX, m_pushOffsetY);
    // A changed value always assigns, so an unknown word puts the caption back to the left, and in
    // the vertical case to the top.
    if (m_propTextHorzAlign.changed)
        m_textHorzAlign = alignKeyword(m_propTextHorzAlign.value, "center", "right");
    if (m_propTextVertAlign.changed)
        m_textVertAlign = alignKeyword(m_propTextVertAlign.value, "center", "bottom");
    if (m_propLineSpacing.changed)
        m_lineSpacing = m_propLineSpacing.GetFloat();
    // This replaces the whole flag word rather than one bit: a false value clears every text flag.
    if (m_propForceIntXY.changed)
        m_textFlags = m_propForceIntXY.GetBool() ? kTextWholePixels : 0;
}

bool ButtonBase::IsKindOf(const std::string& className) const
{
    return className == "ButtonBase";
}

void ButtonBase::SetTextColors(u32 normal, u32 hover, u32 pushed, u32 disabled)
{
    m_normalColor = Color::FromArgb(normal);
    m_hoverColor = Color::FromArgb(hover);
    m_pushedColor = Color::FromArgb(pushed);
    m_disabledColor = Color::FromArgb(disabled);
}

u32 ButtonBase::GetTextColor() const
{
    // The order of the tests is the priority: disabled wins over pushed, and pushed wins over the
    // hover blend.
    if (!IsEnabled())
        return m_disabledColor.ToArgb();
    if (m_pushed)
        return m_pushedColor.ToArgb();
    // Linear blend from the normal colour at 0 to the hover colour at 1. A channel going from 0 to
    // 1 at a fade of 0.25 ends as 63.75, rounded to 64. ToArgb clamps whatever leaves the range.
    const float f = m_hoverFade;
    Color c;
    c.r = m_normalColor.r + (m_hoverColor.r - m_normalColor.r) * f;
    c.g = m_normalColor.g + (m_hoverColor.g - m_normalColor.g) * f;
    c.b = m_normalColor.b + (m_hoverColor.b - m_normalColor.b) * f;
    c.a = m_normalColor.a + (m_hoverColor.a - m_normalColor.a) * f;
    return c.ToArgb();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void ButtonBase::OnMouseDown(MouseEventArgs& args)
{
    // Only button 0 pushes; a press of another button clears the state. It is set before the base
    // call, so code run from there already sees it.
    m_pushed = args.button == 0;
    Widget::OnMouseDown(args);
}

void ButtonBase::OnMouseUp(MouseEventArgs& args)
{
    m_pushed = false;
    Widget::OnMouseUp(args);
}

void ButtonBase::OnCaptureEnded(MouseEventArgs& args)
{
    // Capture can end without a release reaching this widget; without this reset the caption would
    // go on being drawn in its pushed colour and offset.
    m_pushed = false;
    Widget::OnCaptureEnded(args);
}

// ---------------------------------------------------------------------------------------------
// Caption

void ButtonBase::DrawSelf()
{
    DrawCaption(GetAbsoluteX(), GetAbsoluteY(), GetWidth(), GetHeight());
}

void ButtonBase::DrawCaption(int x, int y, int width, int height)
{
    // The rectangle is a parameter rather than the widget's own, so that a derived class can keep
    // part of its area for something else, as Checkbox does for its box.
    const std::u16string& text = GetText();
    if (text.empty())
        return;
    aFont* font = GetFont();
    if (!font)
        return;
    // The scale has to be set before anything is measured, because the line height below is
    // computed from the font's effective scale.
    font->setScale(GetFontSize());

    // One line more than there are newlines, so a trailing newline adds an empty last line that
    // counts in the vertical alignment.
    std::size_t lines = 1;
    for (char16_t c : text)
        lines += c == u'\n';
    // The effective scale, so that a font size given as a pixel height (negative) still stacks
    // the lines downwards.
    const float lineHeight = font->getFontHeight() * font->getEffectiveScale() + m_lineSpacing;
    // The spacing is counted after the last line too. Two lines of height 20 with a spacing of 4
    // make 48, and centred in a height of 100 they start 26 below y.
    const float textHeight = static_cast<float>(lines) * lineHeight;

    float top = 0;
    switch (m_textVertAlign) {
    case TextMiddle:
        top = static_cast<float>(y) + (static_cast<float>(height) - textHeight) / 2;
        break;
    case TextBottom:
        // The extent is an inset from the edge the text is aligned to; centred text ignores it.
        top = static_cast<float>(y + height) - m_textExtentY - textHeight;
        break;
    default:
        top = static_cast<float>(y) + m_textExtentY;
        break;
    }

    font->color = GetTextColor();
    // The push offset is added only when drawing, so it shifts the whole caption without affecting
    // its alignment.
    const float dx = m_pushed ? m_pushOffsetX : 0;
    const float dy = m_pushed ? m_pushOffsetY : 0;
    const std::u16string_view all(text);
    std::size_t start = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        std::size_t end = all.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = all.size();
        const std::u16string_view line = all.substr(start, end - start);
        // Skips the newline. After the last line this lies one past the end of the text, where
        // substr would throw, but the loop has then run exactly its counted number of lines.
        start = end + 1;

        // Each line is measured and aligned by itself, so centred or right-aligned lines of
        // different lengths start at different places.
        const float lineWidth = font->getTextSize(line).x;
        float left = 0;
        switch (m_textHorzAlign) {
        case TextCenter:
            left = static_cast<float>(x) + (static_cast<float>(width) - lineWidth) / 2;
            break;
        case TextRight:
            left = static_cast<float>(x + width) - m_textExtentX - lineWidth;
            break;
        default:
            left = static_cast<float>(x) + m_textExtentX;
            break;
        }
        const float lineTop = top + static_cast<float>(i) * lineHeight;
        font->drawText(left + dx, lineTop + dy, line, static_cast<u32>(m_textFlags));
    }
}

} // namespace GUI
