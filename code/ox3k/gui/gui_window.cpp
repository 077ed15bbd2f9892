/*
 * Draws a styled rectangle that the user can drag with the mouse inside its parent. Properties set
 * the styles and the drag switch, which take effect in EndFillProperties. A press of button 0
 * records the grabbed point in the parent's coordinates, moves shift the window by that point's
 * change, and the release ends the drag. Each stage launches its own event.
 */
#include "ox3k/gui/gui_window.h"

#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_style.h"
#include "gui_coordinate.h"

#include <algorithm>
#include <limits>

namespace GUI {

namespace {

u32 whiteWithAlpha(float alpha)
{
    u32 byte = 0;
    // Clamping comes first so the byte cannot overflow; 0.5 gives 127.5 + 0.5 = 128, hence
    // 0x80FFFFFF.
    if (alpha >= 1)
        byte = 255;
    else if (alpha > 0)
        byte = static_cast<u32>(alpha * 255 + 0.5f);
    return byte << 24 | 0x00FFFFFF;
}

Style* lookUpStyle(WidgetHost* host, const Property& property)
{
    return host ? host->GetStyle(property.value) : nullptr;
}

} // namespace

Window::Window(const std::string& name) : Widget(name)
{
    AddProperty("Drag", &m_propDrag);
    AddProperty("NormalStyle", &m_propNormalStyle);
    AddProperty("HoverStyle", &m_propHoverStyle);
    AddProperty("DisabledStyle", &m_propDisabledStyle);
    AddEvent("DragStarted");
    AddEvent("Dragging");
    AddEvent("DragFinished");
}

Window::~Window() = default;

void Window::EndFillProperties()
{
    Widget::EndFillProperties();
    // Only changed properties are applied, so a later section that omits a style keeps the earlier
    // pointer.
    if (m_propNormalStyle.changed)
        m_normalStyle = lookUpStyle(m_host, m_propNormalStyle);
    if (m_propHoverStyle.changed)
        m_hoverStyle = lookUpStyle(m_host, m_propHoverStyle);
    if (m_propDisabledStyle.changed)
        m_disabledStyle = lookUpStyle(m_host, m_propDisabledStyle);
    if (m_propDrag.changed)
        m_drag = m_propDrag.GetBool();
}

void Window::DrawSelf()
{
    const aRect16 target{toI16(GetAbsoluteX()), toI16(GetAbsoluteY()), GetWidth(), GetHeight()};
    const float alpha = GetAlpha(false);
    // Without a disabled style, a disabled window falls through to the normal look.
    if (!IsEnabled(false) && m_disabledStyle) {
        m_disabledStyle->Draw(target, whiteWithAlpha(alpha));
        return;
    }
    if (m_normalStyle)
        m_normalStyle->Draw(target, whiteWithAlpha(alpha));
    // Drawn over the normal style, so the fade blends hover in rather than swapping styles.
    if (m_hoverStyle)
        m_hoverStyle->Draw(target, whiteWithAlpha(alpha * GetHoverFade()));
}

void Window::OnMouseDown(MouseEventArgs& args)
{
    Widget::OnMouseDown(args);
    if (!m_drag || args.button != 0)
        return;
    m_dragX = GetAnchoredX() + args.x;
    m_dragY = GetAnchoredY() + args.y;
    if (m_parent && m_parent->HitTestLocal(m_dragX, m_dragY)) {
        m_dragging = true;
        WidgetEventArgs started = widgetArgs();
        OnDragStarted(started);
    }
}

void Window::OnMouseMove(MouseEventArgs& args)
{
    Widget::OnMouseMove(args);
    // A window taken out of its parent mid-drag has nothing to be limited to; it stays put.
    if (!m_dragging || (args.dx == 0 && args.dy == 0) || !m_parent)
        return;
    // The outer max wins, so a parent of zero width yields 0, not -1. With width 100, a pointer at
    // 120 counts as 99.
    const int px = std::max(0, std::min(GetAnchoredX() + args.x, m_parent->GetWidth() - 1));
    const int py = std::max(0, std::min(GetAnchoredY() + args.y, m_parent->GetHeight() - 1));
    // Only the difference is added: grabbed at 15, pointer now at 18, X 10 becomes 13.
    SetPosition(toI16(GetX() + px - m_dragX), toI16(GetY() + py - m_dragY));
    m_dragX = px;
    m_dragY = py;
    WidgetEventArgs dragging = widgetArgs();
    OnDragging(dragging);
}

void Window::OnMouseUp(MouseEventArgs& args)
{
    Widget::OnMouseUp(args);
    if (!m_dragging || args.button != 0)
        return;
    // Cleared before the event, so handlers already see the drag as over.
    m_dragging = false;
    WidgetEventArgs finished = widgetArgs();
    OnDragFinished(finished);
}

void Window::OnDragStarted(WidgetEventArgs& args) { LaunchEvent("DragStarted", args); }
void Window::OnDragging(WidgetEventArgs& args) { LaunchEvent("Dragging", args); }
void Window::OnDragFinished(WidgetEventArgs& args) { LaunchEvent("DragFinished", args); }

} // namespace GUI
