// GUI::Window: the panel widget, a rectangle skinned with a style for each of three looks
// (normal, hover, disabled) that the user may drag inside its parent with the left button.
//
// Script properties: Drag (bool), NormalStyle, HoverStyle, DisabledStyle (style names of the GUI
// server; an unknown name gives no style and a server log line). Events, after the widget's:
// "DragStarted", "Dragging", "DragFinished".
//
// Drawing: a disabled window (itself or through an ancestor) with a disabled style draws only
// that; otherwise the normal style, then the hover style over it faded by the hover fade, all
// in white with the inherited alpha. Dragging follows the pointer taken in the parent's
// coordinates and limited to the parent's rectangle; the window itself may hang outside it.
// Main thread only.
#pragma once

#include "ox3k/gui/gui_widget.h"

#include <string>

namespace GUI {

class Style;

class Window : public Widget {
public:
    explicit Window(const std::string& name);
    ~Window() override;

    void EndFillProperties() override;
    const char* GetClassName() const override { return "Window"; }
    bool IsKindOf(const std::string& className) const override { return className == "Window"; }

    void DrawSelf() override;
    void OnMouseMove(MouseEventArgs& args) override;
    void OnMouseDown(MouseEventArgs& args) override;
    void OnMouseUp(MouseEventArgs& args) override;

    // Launch the events of the same names.
    virtual void OnDragStarted(WidgetEventArgs& args);
    virtual void OnDragging(WidgetEventArgs& args);
    virtual void OnDragFinished(WidgetEventArgs& args);

    bool GetDrag() const { return m_drag; }
    // Turning drag off during a drag does not end it; the left release does.
    void SetDrag(bool drag) { m_drag = drag; }
    bool IsDragging() const { return m_dragging; }
    // Styles are the GUI server's; null for none.
    Style* GetNormalStyle() const { return m_normalStyle; }
    Style* GetHoverStyle() const { return m_hoverStyle; }
    Style* GetDisabledStyle() const { return m_disabledStyle; }
    void SetNormalStyle(Style* style) { m_normalStyle = style; }
    void SetHoverStyle(Style* style) { m_hoverStyle = style; }
    void SetDisabledStyle(Style* style) { m_disabledStyle = style; }

private:
    bool m_drag = false;
    bool m_dragging = false;
    Style* m_normalStyle = nullptr;
    Style* m_hoverStyle = nullptr;
    Style* m_disabledStyle = nullptr;
    // The last pointer position of the drag, in the parent's coordinates.
    int m_dragX = 0;
    int m_dragY = 0;

    Property m_propDrag, m_propNormalStyle, m_propHoverStyle, m_propDisabledStyle;
};

} // namespace GUI
