/*
 * Draws a widget's frame and background from an image cut into nine parts: four corners, four
 * edges and an interior. MakeFromScript turns the script properties into the image, the part
 * rectangles and the fill kinds; Draw reads only those results, so MakeFromScript has to run
 * first. Corners keep their source size, while the edges and the interior are stretched, tiled or
 * left out by kind. The free functions at the end draw scaled or tiled images and animation
 * frames, and keep an owned copy of an image with its source rectangle.
 */
#include "ox3k/gui/gui_style.h"

#include "ox3k/gfx/a_anim.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_log.h"

#include <algorithm>

namespace GUI {

namespace {

constexpr u32 alphaOf(u32 colour) { return colour >> 24; }

// One part stretched from its source onto a target of w x h at (x, y).
void drawStretched(const aImage& image, const aRect16& source, int x, int y, int w, int h, u32 colour)
{
    // An empty source would divide by zero below, and a target of zero or less is what remains
    // when the corners take up the whole widget.
    if (source.width == 0 || source.height == 0 || w <= 0 || h <= 0)
        return;
    const aVector2 scale{static_cast<float>(w) / static_cast<float>(source.width),
        static_cast<float>(h) / static_cast<float>(source.height)};
    image.drawRectAt(static_cast<i16>(x), static_cast<i16>(y), &source, colour, &scale);
}

// One edge or the interior, filled the way its kind says; nothing for none.
void drawPart(const aImage& image, int kind, const aRect16& source, int x, int y, int w, int h, u32 colour)
{
    // Draw subtracts corner and edge sizes from the widget, so w or h can be negative here;
    // casting that to u16 below would turn it into a huge target.
    if (kind == FillNone || w <= 0 || h <= 0)
        return;
    if (kind == FillStretch) {
        drawStretched(image, source, x, y, w, h, colour);
        return;
    }
    const aRect16 target{static_cast<i16>(x), static_cast<i16>(y), static_cast<u16>(std::min(w, 0xFFFF)),
        static_cast<u16>(std::min(h, 0xFFFF))};
    draw_image_tiled(&image, source, target, colour);
}

} // namespace

// Matches without regard to case. Any other word gives FillInvalid, which lets MakeFromScript log
// it and keep the kind it had.
int parse_fill_type(std::string_view text)
{
    if (platform::asciiEqualNoCase(text, "none"))
        return FillNone;
    if (platform::asciiEqualNoCase(text, "stretch"))
        return FillStretch;
    if (platform::asciiEqualNoCase(text, "tile"))
        return FillTile;
    return FillInvalid;
}

Style::Style(WidgetHost* host) : m_host(host)
{
    AddProperty("Image", &m_propImage);
    AddProperty("AutoSlice", &m_propAutoSlice);
    AddProperty("EdgeGlobal", &m_propEdgeGlobal);
    AddProperty("FillType", &m_propFillType);
    AddProperty("TopLeft", &m_propTopLeft);
    AddProperty("TopRight", &m_propTopRight);
    AddProperty("BottomLeft", &m_propBottomLeft);
    AddProperty("BottomRight", &m_propBottomRight);
    AddProperty("Left", &m_propLeft);
    AddProperty("Top", &m_propTop);
    AddProperty("Right", &m_propRight);
    AddProperty("Bottom", &m_propBottom);
    AddProperty("Interior", &m_propInterior);
    AddProperty("EdgeLeft", &m_propEdgeLeft);
    AddProperty("EdgeTop", &m_propEdgeTop);
    AddProperty("EdgeRight", &m_propEdgeRight);
    AddProperty("EdgeBottom", &m_propEdgeBottom);
}

Style::~Style() = default;

// The order matters: the image comes first because slicing by "all" measures it, then the fill
// kinds because they decide which explicit rectangles are read, and the rectangles last.
void Style::MakeFromScript()
{
    m_image = m_host ? m_host->GetImage(m_propImage.value) : nullptr;

    // A set EdgeGlobal replaces the four single edge properties, which are then not read at all,
    // even when its own value is invalid and the kinds stay as they were.
    if (m_propEdgeGlobal.changed) {
        const int kind = parse_fill_type(m_propEdgeGlobal.value);
        if (kind == FillInvalid)
            a_log("Style::MakeFromScript - invalid EdgeType = '%s'", m_propEdgeGlobal.value.c_str());
        else
            std::fill(std::begin(m_edgeKinds), std::end(m_edgeKinds), kind);
    } else {
        const Property* edges[kEdgeCount] = {&m_propEdgeLeft, &m_propEdgeTop, &m_propEdgeRight, &m_propEdgeBottom};
        for (int edge = 0; edge < kEdgeCount; ++edge) {
            const int kind = parse_fill_type(edges[edge]->value);
            if (kind == FillInvalid)
                a_log("Style::MakeFromScript - invalid %s = '%s'", "NAME", edges[edge]->value.c_str());
            else
                m_edgeKinds[edge] = kind;
        }
    }

    const int fill = parse_fill_type(m_propFillType.value);
    if (fill == FillInvalid)
        a_log("Style::MakeFromScript - invalid FillType = '%s'", m_propFillType.value.c_str());
    else
        m_fillKind = fill;

    // Without AutoSlice each part has its own property. An edge or interior of kind none keeps the
    // rectangle it had, and Draw still uses that edge's size as the inset of the interior.
    if (!m_propAutoSlice.changed) {
        m_parts[PartTopLeft] = m_propTopLeft.GetRect();
        m_parts[PartTopRight] = m_propTopRight.GetRect();
        m_parts[PartBottomLeft] = m_propBottomLeft.GetRect();
        m_parts[PartBottomRight] = m_propBottomRight.GetRect();
        if (m_edgeKinds[EdgeLeft] != FillNone)
            m_parts[PartLeft] = m_propLeft.GetRect();
        if (m_edgeKinds[EdgeTop] != FillNone)
            m_parts[PartTop] = m_propTop.GetRect();
        if (m_edgeKinds[EdgeRight] != FillNone)
            m_parts[PartRight] = m_propRight.GetRect();
        if (m_edgeKinds[EdgeBottom] != FillNone)
            m_parts[PartBottom] = m_propBottom.GetRect();
        if (m_fillKind != FillNone)
            m_parts[PartInterior] = m_propInterior.GetRect();
        return;
    }

    // "all" without a known image has nothing to measure: the parts become empty and draw nothing.
    aRect16 slice;
    if (platform::asciiEqualNoCase(m_propAutoSlice.value, "all")) {
        if (m_image)
            slice.set(0, 0, m_image->currentTexture()->width, m_image->currentTexture()->height);
    } else {
        slice = m_propAutoSlice.GetRect();
    }
    // Thirds are rounded down, so a slice 50 wide gives parts of 16 and leaves its last 2 pixel
    // columns unused.
    const u16 cw = static_cast<u16>(slice.width / 3);
    const u16 ch = static_cast<u16>(slice.height / 3);
    const auto at = [&](int column, int row) {
        return aRect16{static_cast<i16>(slice.x + column * cw), static_cast<i16>(slice.y + row * ch), cw, ch};
    };
    m_parts[PartTopLeft] = at(0, 0);
    m_parts[PartTop] = at(1, 0);
    m_parts[PartTopRight] = at(2, 0);
    m_parts[PartLeft] = at(0, 1);
    m_parts[PartInterior] = at(1, 1);
    m_parts[PartRight] = at(2, 1);
    m_parts[PartBottomLeft] = at(0, 2);
    m_parts[PartBottom] = at(1, 2);
    m_parts[PartBottomRight] = at(2, 2);
}

// Paints the interior, then the edges, then the corners, so where parts overlap the later ones
// cover the earlier. The sizes are worked out in int, since the subtractions can go below zero;
// drawPart skips those results.
void Style::Draw(const aRect16& rect, u32 colour) const
{
    if (!m_image || alphaOf(colour) == 0)
        return;
    const aImage& image = *m_image;
    const aRect16& tl = m_parts[PartTopLeft];
    const aRect16& tr = m_parts[PartTopRight];
    const aRect16& bl = m_parts[PartBottomLeft];
    const aRect16& br = m_parts[PartBottomRight];
    const aRect16& l = m_parts[PartLeft];
    const aRect16& t = m_parts[PartTop];
    const aRect16& r = m_parts[PartRight];
    const aRect16& b = m_parts[PartBottom];
    const int x = rect.x, y = rect.y, w = rect.width, h = rect.height;

    // Inset by the edges, not the corners: on a widget 100 wide with side edges of 8, the interior
    // starts at x + 8 and is 84 wide.
    drawPart(image, m_fillKind, m_parts[PartInterior], x + l.width, y + t.height, w - r.width - l.width,
        h - b.height - t.height, colour);
    drawPart(image, m_edgeKinds[EdgeTop], t, x + tl.width, y, w - tr.width - tl.width, t.height, colour);
    drawPart(image, m_edgeKinds[EdgeBottom], b, x + bl.width, y + h - b.height, w - br.width - bl.width, b.height,
        colour);
    drawPart(image, m_edgeKinds[EdgeLeft], l, x, y + tl.height, l.width, h - tl.height - bl.height, colour);
    drawPart(image, m_edgeKinds[EdgeRight], r, x + w - r.width, y + tr.height, r.width, h - tr.height - br.height,
        colour);

    // Corners are drawn without a scale, so on a widget smaller than GetMinWidth or GetMinHeight
    // they overlap.
    const auto corner = [&](const aRect16& source, int cx, int cy) {
        if (source.width != 0 && source.height != 0)
            image.drawRectAt(static_cast<i16>(cx), static_cast<i16>(cy), &source, colour);
    };
    corner(tl, x, y);
    corner(tr, x + w - tr.width, y);
    corner(bl, x, y + h - bl.height);
    corner(br, x + w - br.width, y + h - br.height);
}

// The wider of the top and bottom corner pairs: 8 + 8 against 10 + 4 gives 16. Edges and interior
// play no part.
u32 Style::GetMinWidth() const
{
    return std::max<u32>(m_parts[PartTopLeft].width + m_parts[PartTopRight].width,
        m_parts[PartBottomLeft].width + m_parts[PartBottomRight].width);
}

u32 Style::GetMinHeight() const
{
    return std::max<u32>(m_parts[PartTopLeft].height + m_parts[PartBottomLeft].height,
        m_parts[PartTopRight].height + m_parts[PartBottomRight].height);
}

// The scale is target over source, so a 32 by 32 source on a target of 64 by 16 is drawn at 2 and
// 0.5. An empty source is refused because it would divide by zero.
void draw_image_scaled(const aImage* image, const aRect16& source, const aRect16& target, u32 colour, float angle,
    const aVector2* centre)
{
    if (!image || alphaOf(colour) == 0 || source.width == 0 || source.height == 0)
        return;
    const aVector2 scale{static_cast<float>(target.width) / static_cast<float>(source.width),
        static_cast<float>(target.height) / static_cast<float>(source.height)};
    image->drawRectAt(target.x, target.y, &source, colour, &scale, angle, centre);
}

void draw_anim_frame(const aSprite* animation, const aRect16& target, u32 colour, float angle, const aVector2* centre)
{
    if (!animation || alphaOf(colour) == 0)
        return;
    const u16 width = animation->getWidth();
    const u16 height = animation->getHeight();
    if (width == 0 || height == 0)
        return;
    const aVector2 position{static_cast<float>(target.x), static_cast<float>(target.y)};
    const aVector2 scale{static_cast<float>(target.width) / static_cast<float>(width),
        static_cast<float>(target.height) / static_cast<float>(height)};
    animation->draw(position, colour, &scale, angle, centre);
}

// Repeats the source from the target's top left corner and cuts the last column and row instead of
// scaling them. A source 32 wide on a target 80 wide at x 0 is drawn at 0, 32 and 64, the last
// piece 16 wide.
void draw_image_tiled(const aImage* image, const aRect16& source, const aRect16& target, u32 colour)
{
    // A source of no width or height would never advance the tiling.
    if (!image || alphaOf(colour) == 0 || source.width == 0 || source.height == 0 || target.width == 0
        || target.height == 0)
        return;
    const int right = target.x + target.width;
    const int bottom = target.y + target.height;
    int th = std::min(source.height, target.height);
    for (int row = target.y; row < bottom;) {
        // Reset for each row, because the previous row may have ended on a cut piece.
        int tw = std::min(source.width, target.width);
        for (int col = target.x; col < right;) {
            const aVector2 position{static_cast<float>(col), static_cast<float>(row)};
            const aRect16 piece{source.x, source.y, static_cast<u16>(tw), static_cast<u16>(th)};
            image->draw(&position, &piece, colour);
            col += tw;
            if (col + tw > right)
                tw = right - col;
        }
        row += th;
        if (row + th > bottom)
            th = bottom - row;
    }
}

// The slot ends up owning its own copy of the image, or null for a null image.
void set_image_ref(const aImage* image, const aRect16* source, std::unique_ptr<aImage>* slot, aRect16* rectOut)
{
    if (!slot || !rectOut)
        return;
    // Giving back the held handle itself keeps it: dropping it first would copy a freed handle.
    if (image != slot->get())
        *slot = image ? std::make_unique<aImage>(*image) : nullptr;
    // An explicit source wins, otherwise the whole texture is used. With neither, only the origin
    // is cleared and rectOut keeps its old size.
    if (source) {
        *rectOut = *source;
    } else if (image) {
        rectOut->set(0, 0, image->currentTexture()->width, image->currentTexture()->height);
    } else {
        rectOut->x = 0;
        rectOut->y = 0;
    }
}

} // namespace GUI
