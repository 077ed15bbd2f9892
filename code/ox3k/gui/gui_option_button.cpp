// GUI::OptionButton: a caption and the selected option text, cycled by clicks.
#include "ox3k/gui/gui_option_button.h"

#include "ox3k/gfx/a_font.h"

#include <utility>

namespace GUI {

OptionButton::OptionButton(const std::string& name) : ButtonBase(name)
{
    // Registers the event name that OnOptionChanged launches; the two strings must stay the same.
    AddEvent("OptionChanged");
}

OptionButton::~OptionButton() = default;

bool OptionButton::IsKindOf(const std::string& className) const
{
    return className == "OptionButton" || ButtonBase::IsKindOf(className);
}

void OptionButton::SetOptions(std::vector<std::u16string> options)
{
    m_options = std::move(options);
    // An index still in range is kept even if the text at it differs. With index 2, a new list of
    // two options resets it to -1, no selection. No OptionChanged is launched from here.
    if (m_selectedIndex >= static_cast<i32>(m_options.size()))
        m_selectedIndex = -1;
}

void OptionButton::OnClick(MouseEventArgs& args)
{
    // Runs before the checks below, so Widget's click handling happens even with no options or
    // another mouse button.
    Widget::OnClick(args);
    if (m_options.empty())
        return;
    const i32 count = static_cast<i32>(m_options.size());
    i32 index = m_selectedIndex;
    // Button 0 steps forward and wraps to the first option; from -1 it lands on 0.
    if (args.button == 0) {
        if (++index >= count)
            index = 0;
    } else if (args.button == 1) {
        // Button 1 steps back. Both 0 and -1 go below zero, so either one leads to the last
        // option.
        if (--index < 0)
            index = count - 1;
    } else {
        return;
    }
    // A single option wraps onto itself: no change, no event.
    if (index == m_selectedIndex)
        return;
    // Stored before the event is launched, so a handler that reads the selection finds the new
    // one.
    m_selectedIndex = index;
    WidgetEventArgs changed = widgetArgs();
    OnOptionChanged(changed);
}

void OptionButton::OnOptionChanged(WidgetEventArgs& args)
{
    LaunchEvent("OptionChanged", args);
}

void OptionButton::DrawSelf()
{
    aFont* font = GetFont(false);
    if (!font)
        return;
    font->setScale(GetFontSize(false));

    const std::u16string& caption = GetText();
    const aVector2 size = font->getTextSize(caption);
    const float left = static_cast<float>(GetAbsoluteX());
    const float top = static_cast<float>(GetAbsoluteY());
    const float width = static_cast<float>(GetWidth());
    const float height = static_cast<float>(GetHeight());

    float y = 0;
    // The vertical extent is an inset from the top or bottom edge; the middle case ignores it.
    // With top 100, height 40 and text height 16, middle gives y = 112.
    switch (m_textVertAlign) {
    case TextMiddle:
        y = top + (height - size.y) / 2;
        break;
    case TextBottom:
        y = top + height - m_textExtentY - size.y;
        break;
    default:
        y = top + m_textExtentY;
        break;
    }
    float x = left + m_textExtentX;
    // A disabled button keeps a stale push until the release: it is drawn unpushed.
    const bool pushed = m_pushed && IsEnabled(false);
    // The option is placed from the right edge and not from x, so it needs the horizontal push on
    // its own; y is shared and already moved.
    const float dx = pushed ? m_pushOffsetX : 0;
    if (pushed) {
        x += m_pushOffsetX;
        y += m_pushOffsetY;
    }

    font->color = GetTextColor();
    const u32 flags = static_cast<u32>(m_textFlags);
    font->drawText(x, y, caption, flags);

    // With no selection only the caption is drawn.
    if (m_selectedIndex < 0 || m_selectedIndex >= static_cast<i32>(m_options.size()))
        return;
    const std::u16string& option = m_options[static_cast<std::size_t>(m_selectedIndex)];
    // Right-aligned: left 10, width 200, extent 5 and an option 40 wide give 165 unpushed.
    const float optionX = left + width - m_textExtentX - font->getTextSize(option).x + dx;
    font->drawText(optionX, y, option, flags);
}

} // namespace GUI
