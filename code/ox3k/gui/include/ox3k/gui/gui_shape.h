// GUI::Shape: an untextured rectangle or ellipse filling the widget's rectangle, with an optional
// filled interior and an outline of a given width, each in its own colour. Scripts use it for
// frames, separators and dimming panels.
//
// Script properties: ShapeStyle ("ellipse", any letter case, makes an ellipse; any other word a
// rectangle), PenWidth (pixels), PenColor and FillColor (hex ARGB; both white by default).
//
// Drawing: the interior first, only when the fill colour's alpha is not 0, inside the outline;
// then the outline, always, lying inside the widget's rectangle. The widget's alpha is not
// applied: only the colours' own alpha counts. A pen wider than half the shape makes the whole
// shape outline; nothing is ever drawn outside the widget's rectangle.
//
// Every shape draws through one shared primitive drawer, made on the first draw for the graph
// server current then. Main thread only.
#pragma once

#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/types.h"

#include <string>

namespace GUI {

class Shape : public Widget {
public:
    enum ShapeStyle { StyleRectangle = 0, StyleEllipse = 1 };

    explicit Shape(const std::string& name);
    ~Shape() override;

    // The widget's properties, then ShapeStyle, PenWidth, PenColor and FillColor as set.
    void EndFillProperties() override;
    const char* GetClassName() const override { return "Shape"; }
    // True for "Shape".
    bool IsKindOf(const std::string& className) const override { return className == "Shape"; }
    void DrawSelf() override;

    int GetShapeStyle() const { return m_shapeStyle; }
    float GetPenWidth() const { return m_penWidth; }
    // Colours as ARGB (components stored / 255, turned back into bytes).
    u32 GetPenColor() const;
    u32 GetFillColor() const;

private:
    float m_penColour[4] = {1, 1, 1, 1};  // r, g, b, a
    float m_fillColour[4] = {1, 1, 1, 1}; // r, g, b, a
    int m_shapeStyle = StyleRectangle;
    float m_penWidth = 1;

    Property m_propShapeStyle, m_propPenWidth, m_propPenColor, m_propFillColor;
};

} // namespace GUI
