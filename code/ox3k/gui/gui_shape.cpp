// GUI::Shape: rectangles and ellipses drawn with the primitive drawer.
#include "ox3k/gui/gui_shape.h"

#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/text.h"

#include <algorithm>
#include <memory>

namespace GUI {

// Ties each script name to a member that receives its text. EndFillProperties later converts that
// text into the values DrawSelf uses, so setting a property alone does not change the drawing.
Shape::Shape(const std::string& name) : Widget(name)
{
    AddProperty("ShapeStyle", &m_propShapeStyle);
    AddProperty("PenWidth", &m_propPenWidth);
    AddProperty("PenColor", &m_propPenColor);
    AddProperty("FillColor", &m_propFillColor);
}

Shape::~Shape() = default;

// Converts only the properties marked as changed, so the others keep their present values.
void Shape::EndFillProperties()
{
    Widget::EndFillProperties();
    // Case is ignored, and any word other than "ellipse" gives a rectangle.
    if (m_propShapeStyle.changed)
        m_shapeStyle = platform::asciiEqualNoCase(m_propShapeStyle.value, "ellipse") ? StyleEllipse : StyleRectangle;
    if (m_propPenWidth.changed)
        m_penWidth = m_propPenWidth.GetFloat();
    if (m_propPenColor.changed)
        colour_floats(m_propPenColor.GetColor(), m_penColour);
    if (m_propFillColor.changed)
        colour_floats(m_propFillColor.GetColor(), m_fillColour);
}

u32 Shape::GetPenColor() const
{
    return colour_argb(m_penColour);
}

u32 Shape::GetFillColor() const
{
    return colour_argb(m_fillColour);
}

void Shape::DrawSelf()
{
    aGDI* gdi = GetDrawer();
    if (!gdi)
        return;
    const float x = static_cast<float>(GetAbsoluteX());
    const float y = static_cast<float>(GetAbsoluteY());
    const float w = static_cast<float>(GetWidth());
    const float h = static_cast<float>(GetHeight());
    // A negative or not-a-number pen draws no outline; a pen wider than the shape is cut to it,
    // so the strips and the ring never reach outside the widget.
    const float p = m_penWidth > 0 ? m_penWidth : 0;
    // Used for the rectangle's strips only; the fill below and the ellipse work with the uncut p.
    const float px = std::min(p, w);
    const float py = std::min(p, h);
    const u32 fill = GetFillColor();

    if (m_shapeStyle == StyleEllipse) {
        const float cx = x + w * 0.5f, cy = y + h * 0.5f;
        const float rx = w * 0.5f, ry = h * 0.5f;
        // A 100 by 60 ellipse with a pen of 5 has outer radii 50 and 30 and inner radii 45 and 25.
        // With a pen of 40 the inner radii are 10 and 0, so the fill is skipped and only the ring
        // is drawn.
        const float innerX = std::max(rx - p, 0.0f), innerY = std::max(ry - p, 0.0f);
        // The top byte is alpha; a fully transparent fill is not drawn.
        if (fill >> 24 != 0 && innerX > 0 && innerY > 0) {
            gdi->color = fill;
            gdi->drawEllipse(cx, cy, innerX, innerY, true);
        }
        if (p > 0) {
            gdi->color = GetPenColor();
            gdi->drawRing(cx, cy, innerX, innerY, cx, cy, rx, ry);
        }
        return;
    }

    // Goes to zero or below once the pen reaches half the side, and the strips then cover the
    // whole shape.
    const float innerW = w - 2 * p, innerH = h - 2 * p;
    if (fill >> 24 != 0 && innerW > 0 && innerH > 0) {
        gdi->color = fill;
        gdi->drawRect(x + p, y + p, innerW, innerH, true);
    }
    if (px <= 0 || py <= 0)
        return;
    gdi->color = GetPenColor();
    gdi->drawRect(x, y, px, h, true);
    gdi->drawRect(x, y, w, py, true);
    // Measured back from the right edge: a width of 100 and a pen of 10 start this strip at x +
    // 90.
    gdi->drawRect(x + w - px, y, px, h, true);
    gdi->drawRect(x, y + h - py, w, py, true);
}

} // namespace GUI
