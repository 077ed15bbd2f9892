#include "spygame/toolkit/paint_layer.h"

#include "toolkit_helpers.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_random.h"
#include "ox3k/util/a_whole_number.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// A stroke segment places at most this many dabs. Cursor moves inside a room never come near
// it; it bounds one frame's work when the last point is far away (a restored stroke, a room
// transform that throws the cursor far off).
constexpr int kMaxStrokeDabs = 4096;

// Room coordinates beyond this are not painted at: far outside any layer, and safe to truncate.
constexpr float kMaxRoomCoordinate = 1.0e6f;

u32 opaque(u32 argb) { return argb | 0xFF000000u; }

} // namespace

cPaintLayer::cPaintLayer(aGraphServer& graph, const aInputServer& input, const cRoomTransform& transform)
    : m_graph(graph)
    , m_input(input)
    , m_transform(transform)
{
}

void cPaintLayer::Init(const aImage& source, const aImage& brush, aVector2 sourcePosition, u32 keyColor,
    u8 maxAlpha, float paintSpeed)
{
    m_source = source;
    m_brush = brush;
    m_sourceX = static_cast<i16>(static_cast<int>(sourcePosition.x));
    m_sourceY = static_cast<i16>(static_cast<int>(sourcePosition.y));
    m_keyColor = keyColor;
    m_maxAlpha = maxAlpha;
    m_paintSpeed = paintSpeed;

    m_sourceWidth = source.width();
    m_sourceHeight = source.height();
    m_sourcePixels.resize(static_cast<std::size_t>(m_sourceWidth) * static_cast<std::size_t>(m_sourceHeight));
    for (int y = 0; y < m_sourceHeight; ++y)
        for (int x = 0; x < m_sourceWidth; ++x)
            m_sourcePixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_sourceWidth) + static_cast<std::size_t>(x)] =
                source.getPixel(x, y);

    m_brushWidth = brush.width();
    m_brushHeight = brush.height();
    m_brushAlpha.resize(static_cast<std::size_t>(m_brushWidth) * static_cast<std::size_t>(m_brushHeight));
    for (int y = 0; y < m_brushHeight; ++y)
        for (int x = 0; x < m_brushWidth; ++x)
            m_brushAlpha[static_cast<std::size_t>(y) * m_brushWidth + static_cast<std::size_t>(x)] =
                static_cast<u8>(brush.getPixel(x, y) >> 24);
    m_hw = static_cast<float>(m_brushWidth) / 6.0f;
    m_hh = static_cast<float>(m_brushHeight) / 6.0f;
}

void cPaintLayer::SetSize(const aRect16& rect)
{
    m_rect = rect;
    m_pending = false;
    m_layer.createBlank(m_graph, rect.width, rect.height);
}

u32* cPaintLayer::lockRows(const aRect16& rect, i32& pitch)
{
    aImage::LockedRect locked;
    if (!m_layer.texture() || !m_layer.lock(locked, &rect, false))
        return nullptr;
    // The lock stays open: its rectangle joins the region the next Flush uploads.
    m_pending = true;
    pitch = locked.pitch;
    return locked.bits;
}

void cPaintLayer::Flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    m_layer.unlock();
}

void cPaintLayer::Reset()
{
    m_painted = 0;
    m_paintable = 0;
    m_lastX = -1;
    m_lastY = -1;
    m_pending = false;
    m_layer.createBlank(m_graph, m_rect.width, m_rect.height);
    const int layerWidth = m_layer.width(), layerHeight = m_layer.height();
    if (layerWidth == 0 || layerHeight == 0)
        return;
    i32 pitch = 0;
    u32* bits = lockRows(aRect16{0, 0, static_cast<u16>(layerWidth), static_cast<u16>(layerHeight)}, pitch);
    if (!bits)
        return;
    const u32 clear = m_keyColor & 0x00FFFFFFu;
    for (int y = 0; y < layerHeight; ++y)
        std::fill_n(bits + static_cast<std::ptrdiff_t>(y) * pitch, layerWidth, clear);

    // Layer column i of row (source y + k) takes source column (source x + i) of row k: rooms
    // place the picture so that these meet. Columns past the picture's edge are not part of it,
    // and rows or columns past the layer's are left out.
    for (int k = 0; k < m_sourceHeight; ++k) {
        const int row = m_sourceY + k;
        if (row < 0 || row >= layerHeight)
            continue;
        u32* line = bits + static_cast<std::ptrdiff_t>(row) * pitch;
        const u32* sourceLine = m_sourcePixels.data() + static_cast<std::ptrdiff_t>(k) * m_sourceWidth;
        for (int i = 0; i < m_sourceWidth && i < layerWidth; ++i) {
            const int column = m_sourceX + i;
            if (column < 0 || column >= m_sourceWidth)
                continue;
            const u32 s = sourceLine[column];
            line[i] = s & 0x00FFFFFFu;
            if (opaque(s) != m_keyColor)
                m_paintable += static_cast<float>(m_maxAlpha);
        }
    }
    Flush();
}

bool cPaintLayer::Paint(int x, int y, float amount)
{
    if (!std::isfinite(amount))
        return false;
    const int jx = static_cast<int>(random_float(-m_hw, m_hw));
    const int jy = static_cast<int>(random_float(-m_hh, m_hh));
    const i64 x0 = static_cast<i64>(x) + jx;
    const i64 y0 = static_cast<i64>(y) + jy;
    const i64 sourceRight = static_cast<i64>(m_sourceX) + m_sourceWidth;
    const i64 sourceBottom = static_cast<i64>(m_sourceY) + m_sourceHeight;
    const int layerWidth = m_layer.width(), layerHeight = m_layer.height();
    if (!(x0 + m_brushWidth < sourceRight && y0 + m_brushHeight < sourceBottom && x0 < m_rect.x + layerWidth
            && y0 < m_rect.y + layerHeight))
        return false;
    ++m_dabs;

    // The rows the dab can reach: from its top while they stay inside the layer rectangle.
    const i64 left = m_rect.x, top = m_rect.y;
    const i64 right = left + std::min<i64>(m_rect.width, layerWidth);
    const i64 bottom = top + std::min<i64>(m_rect.height, layerHeight);
    if (x0 < left || x0 >= right || y0 < top || y0 >= bottom)
        return true;  // the first row lies outside: the dab ends at once
    const int rows = static_cast<int>(std::min<i64>(m_brushHeight, bottom - y0));
    const int columnInLayer = static_cast<int>(x0 - left);
    // Row length as rooms lay the picture out, and never past the layer texture's row end.
    const i64 rowLength = std::min<i64>({static_cast<i64>(m_brushWidth), sourceRight - x0,
        static_cast<i64>(layerWidth) - m_sourceX, static_cast<i64>(layerWidth) - columnInLayer});
    if (rows <= 0 || rowLength <= 0)
        return true;

    i32 pitch = 0;
    const aRect16 dirty{static_cast<i16>(columnInLayer), static_cast<i16>(y0 - top), static_cast<u16>(rowLength),
        static_cast<u16>(rows)};
    u32* bits = lockRows(dirty, pitch);
    if (!bits)
        return true;

    const float rate = m_paintSpeed * amount;
    const int n = static_cast<int>(rowLength);
    const u32 key = m_keyColor;
    const int maxAlpha = static_cast<int>(m_maxAlpha);
    // The dab's change to the painted share, summed as whole steps and added once: the pixel
    // loop then keeps its sum in a register, which is most of what a dab costs.
    i64 gained = 0;
    for (int r = 0; r < rows; ++r) {
        const i64 rowY = y0 + r;
        if (x0 < m_sourceX || x0 >= sourceRight || rowY < m_sourceY || rowY >= sourceBottom)
            continue;
        u32* layerRow = bits + static_cast<std::ptrdiff_t>(r) * pitch;
        const u8* brushRow = m_brushAlpha.data() + static_cast<std::ptrdiff_t>(r) * m_brushWidth;
        const u32* sourceRow = m_sourcePixels.data() + static_cast<std::ptrdiff_t>(rowY - m_sourceY) * m_sourceWidth
            + (x0 - m_sourceX);
        for (int i = 0; i < n; ++i) {
            const u32 a = layerRow[i] >> 24;
            const float raised = std::min(255.0f, static_cast<float>(brushRow[i]) * rate + static_cast<float>(a));
            // A negative strength never takes alpha below 0; a saved speed near the float range's
            // end makes the step endless.
            const u32 newAlpha = static_cast<u32>(std::clamp(a_wholeNumber(raised), 0, maxAlpha));
            const u32 s = sourceRow[i];
            if (opaque(s) != key)
                gained += static_cast<int>(newAlpha) - static_cast<int>(a);
            layerRow[i] = (newAlpha << 24) | (s & 0x00FFFFFFu);
        }
    }
    m_painted += static_cast<float>(gained);
    return true;
}

bool cPaintLayer::Update(float dt)
{
    bool painted = false;
    const int button = m_input.buttonStates[0];
    if (std::isfinite(dt) && dt >= 0 && (button == 2 || button == 3) && (m_input.mouseX != 0 || m_input.mouseY != 0)) {
        const aVector2 room = m_transform.ToRoom(static_cast<float>(m_input.cursorX), static_cast<float>(m_input.cursorY));
        if (std::isfinite(room.x) && std::isfinite(room.y) && std::fabs(room.x) < kMaxRoomCoordinate
            && std::fabs(room.y) < kMaxRoomCoordinate) {
            const int mx = static_cast<int>(room.x), my = static_cast<int>(room.y);
            if (m_lastX == -1 && m_lastY == -1) {
                painted = Paint(mx, my, 2 * dt);
            } else {
                const float dx = static_cast<float>(mx) - static_cast<float>(m_lastX);
                const float dy = static_cast<float>(my) - static_cast<float>(m_lastY);
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d != 0) {
                    const float stepX = dx / d * m_hw / 3, stepY = dy / d * m_hh / 3;
                    float px = static_cast<float>(m_lastX) + stepX, py = static_cast<float>(m_lastY) + stepY;
                    float previous = d;
                    for (int dabs = 0; dabs < kMaxStrokeDabs; ++dabs) {
                        const float left = std::hypot(static_cast<float>(mx) - px, static_cast<float>(my) - py);
                        if (!(left < previous))
                            break;
                        previous = left;
                        // From a restored stroke's last point far off, the first steps lie past
                        // the int range: pinned, they are dabs outside the layer.
                        painted = Paint(a_wholeNumber(px), a_wholeNumber(py), dt) || painted;
                        px += stepX;
                        py += stepY;
                    }
                }
            }
            m_lastX = mx;
            m_lastY = my;
        }
    }
    if (button == 1)
        EndStroke();
    Flush();
    return painted;
}

void cPaintLayer::EndStroke()
{
    m_lastX = -1;
    m_lastY = -1;
}

float cPaintLayer::GetPaintedFraction() const { return m_paintable > 0 ? m_painted / m_paintable : 0.0f; }

void cPaintLayer::Draw()
{
    Flush();
    const aVector2 position = m_transform.ToScreen(m_rect.x, m_rect.y);
    const aVector2 scale = m_transform.SizeToScreen(1, 1);
    // An image draws the source rectangle it is given, and nothing without one.
    const aRect16 whole{0, 0, m_layer.width(), m_layer.height()};
    m_layer.draw(&position, &whole, 0xFFFFFFFF, &scale);
}

u32 cPaintLayer::GetLayerPixel(int x, int y) const { return m_layer.getPixel(x, y); }

void cPaintLayer::Save(aByteWriter& out) const
{
    out.writeI32(m_lastX);
    out.writeI32(m_lastY);
    out.writeI16(m_sourceX);
    out.writeI16(m_sourceY);
    out.writeI16(static_cast<i16>(m_brushWidth));
    out.writeI16(static_cast<i16>(m_brushHeight));
    out.writeI16(m_rect.x);
    out.writeI16(m_rect.y);
    out.writeI16(static_cast<i16>(m_rect.width));
    out.writeI16(static_cast<i16>(m_rect.height));
    out.writeU32(m_keyColor);
    out.writeFloat(m_paintSpeed);
    out.writeFloat(m_painted);
    out.writeU8(m_maxAlpha);
    for (int y = 0; y < m_layer.height(); ++y)
        for (int x = 0; x < m_layer.width(); ++x)
            out.writeU8(static_cast<u8>(m_layer.getPixel(x, y) >> 24));
}

bool cPaintLayer::Check(aByteReader& in) const
{
    Blob blob;
    return ReadBlob(in, blob);
}

bool cPaintLayer::ReadBlob(aByteReader& in, Blob& blob) const
{
    i16 brushWidth = 0, brushHeight = 0, rectWidth = 0, rectHeight = 0;
    in.readI32(blob.lastX);
    in.readI32(blob.lastY);
    in.readI16(blob.sourceX);
    in.readI16(blob.sourceY);
    in.readI16(brushWidth);
    in.readI16(brushHeight);
    in.readI16(blob.rectX);
    in.readI16(blob.rectY);
    in.readI16(rectWidth);
    in.readI16(rectHeight);
    in.readU32(blob.keyColor);
    in.readFloat(blob.paintSpeed);
    in.readFloat(blob.painted);
    in.readU8(blob.maxAlpha);
    if (in.failed()) {
        a_log("cPaintLayer: the saved layer is cut short (%s)", in.error());
        return false;
    }
    // What follows is sized by the layer: a layer of another size (or a brush of another size,
    // which dabs would read past) is another page, and the rest of the record cannot be trusted
    // either, so the reader is failed too.
    const int width = m_layer.width(), height = m_layer.height();
    if (static_cast<u16>(rectWidth) != width || static_cast<u16>(rectHeight) != height
        || static_cast<u16>(brushWidth) != m_brushWidth || static_cast<u16>(brushHeight) != m_brushHeight) {
        a_log("cPaintLayer: the saved layer is %ux%u with a %ux%u brush, this layer is %dx%d with a %ux%u brush",
            static_cast<u16>(rectWidth), static_cast<u16>(rectHeight), static_cast<u16>(brushWidth),
            static_cast<u16>(brushHeight), width, height, m_brushWidth, m_brushHeight);
        in.skip(in.remaining() + 1);
        return false;
    }
    if (!std::isfinite(blob.paintSpeed) || !std::isfinite(blob.painted)) {
        a_log("cPaintLayer: the saved layer holds a paint speed %g or painted share %g that is not a number",
            static_cast<double>(blob.paintSpeed), static_cast<double>(blob.painted));
        in.skip(in.remaining() + 1);
        return false;
    }
    if (!in.readView(blob.alpha, static_cast<std::size_t>(width) * static_cast<std::size_t>(height))) {
        a_log("cPaintLayer: the saved layer is cut short (%s)", in.error());
        return false;
    }
    return true;
}

bool cPaintLayer::Load(aByteReader& in)
{
    Blob blob;
    if (!ReadBlob(in, blob))
        return false;
    const int width = m_layer.width(), height = m_layer.height();
    m_lastX = blob.lastX;
    m_lastY = blob.lastY;
    m_sourceX = blob.sourceX;
    m_sourceY = blob.sourceY;
    m_rect.x = blob.rectX;
    m_rect.y = blob.rectY;
    m_keyColor = blob.keyColor;
    m_paintSpeed = blob.paintSpeed;
    m_painted = blob.painted;
    m_maxAlpha = blob.maxAlpha;
    if (width == 0 || height == 0)
        return true;
    i32 pitch = 0;
    u32* bits = lockRows(aRect16{0, 0, static_cast<u16>(width), static_cast<u16>(height)}, pitch);
    if (!bits)
        return true;
    for (int y = 0; y < height; ++y) {
        u32* row = bits + static_cast<std::ptrdiff_t>(y) * pitch;
        const u8* alphaRow = blob.alpha + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x)
            row[x] = (static_cast<u32>(alphaRow[x]) << 24) | (row[x] & 0x00FFFFFFu);
    }
    Flush();
    return true;
}
