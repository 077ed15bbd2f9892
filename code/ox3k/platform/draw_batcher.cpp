#include "draw_batcher.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Points and lines are drawn as small quads in the triangle batch. GL's own line rules leave the
// end pixels of a line through pixel centres to the implementation (llvmpipe drops the first
// pixel of upward lines), while triangles follow one exact rule. Direct3D's pixel centres are
// at integers and GL's at half-integers; the quads below cover in GL exactly the pixels that
// Direct3D lights.

// A point lights the one pixel whose centre it is nearest: the pixel-sized square around it.
void pointQuad(std::vector<Vertex>& out, const Vertex& p)
{
    Vertex corners[4] = {p, p, p, p};
    corners[0].x = corners[3].x = p.x;
    corners[1].x = corners[2].x = p.x + 1.0f;
    corners[0].y = corners[1].y = p.y;
    corners[2].y = corners[3].y = p.y + 1.0f;
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

// A line lights one pixel per step along its major axis, from its first pixel up to but not
// including its last, as Direct3D's line rule does: the parallelogram one pixel tall (or wide)
// along the line, moved back half a pixel along the major axis. A zero-length line draws
// nothing.
void lineQuad(std::vector<Vertex>& out, const Vertex& a, const Vertex& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    if (dx == 0.0f && dy == 0.0f) return;
    Vertex corners[4] = {a, b, b, a};
    // Half a pixel back along the line in major-axis units, then into GL's pixel grid (+0.5).
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float major = xMajor ? std::fabs(dx) : std::fabs(dy);
    const float backX = -0.5f * dx / major + 0.5f;
    const float backY = -0.5f * dy / major + 0.5f;
    for (Vertex& v : corners) {
        v.x += backX;
        v.y += backY;
    }
    // One pixel across the minor axis.
    if (xMajor) {
        corners[0].y -= 0.5f;
        corners[1].y -= 0.5f;
        corners[2].y += 0.5f;
        corners[3].y += 0.5f;
    } else {
        corners[0].x -= 0.5f;
        corners[1].x -= 0.5f;
        corners[2].x += 0.5f;
        corners[3].x += 0.5f;
    }
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(corners[i]);
}

bool opaqueColors(const Vertex* vertices, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if ((vertices[i].color >> 24) != 0xFF) return false;
    return true;
}

// Within a thousandth of a pixel or texel: a sample that far from a texel centre takes less than
// a quarter of a colour step from its neighbour, which rounds away.
bool whole(float value) { return std::fabs(value - std::round(value)) < 1.0f / 1024.0f; }
bool same(float a, float b) { return std::fabs(a - b) < 1.0f / 1024.0f; }

} // namespace

bool texelExactQuad(const Vertex corners[4], int textureWidth, int textureHeight)
{
    const Vertex& tl = corners[0];
    const Vertex& tr = corners[1];
    const Vertex& br = corners[2];
    const Vertex& bl = corners[3];
    const float w = static_cast<float>(textureWidth), h = static_cast<float>(textureHeight);
    // An upright rectangle at whole pixels...
    if (!whole(tl.x) || !whole(tl.y) || !whole(br.x) || !whole(br.y)) return false;
    if (!same(tl.y, tr.y) || !same(bl.y, br.y) || !same(tl.x, bl.x) || !same(tr.x, br.x)) return false;
    // ...whose texture coordinates run along its sides only...
    if (!same(tl.v, tr.v) || !same(bl.v, br.v) || !same(tl.u, bl.u) || !same(tr.u, br.u)) return false;
    // ...one texel per pixel, starting on a texel edge.
    const float across = tr.x - tl.x, down = bl.y - tl.y;
    const float texelsAcross = (tr.u - tl.u) * w, texelsDown = (bl.v - tl.v) * h;
    return same(std::fabs(texelsAcross), std::fabs(across)) && same(std::fabs(texelsDown), std::fabs(down))
        && whole(tl.u * w) && whole(tl.v * h);
}

DrawBatcher::DrawBatcher(Target& target, int backWidth, int backHeight)
    : m_target(target)
    , m_backWidth(backWidth)
    , m_backHeight(backHeight)
{
    m_current.clip = ClipRect{0, 0, backWidth, backHeight};
    m_batchState = m_current;
    m_batch.reserve(1024);
}

void DrawBatcher::setClip(int x, int y, int width, int height)
{
    const i64 left = std::max<i64>(x, 0);
    const i64 top = std::max<i64>(y, 0);
    const i64 right = std::min<i64>(static_cast<i64>(x) + std::max(width, 0), m_backWidth);
    const i64 bottom = std::min<i64>(static_cast<i64>(y) + std::max(height, 0), m_backHeight);
    m_clipEmpty = right <= left || bottom <= top;
    if (!m_clipEmpty) {
        m_current.clip = ClipRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
    }
}

bool DrawBatcher::begin(TextureHandle texture, std::size_t vertexCount)
{
    if (m_clipEmpty) return false;
    m_current.texture = texture;
    if (!m_batch.empty() && (!(m_batchState == m_current) || m_batch.size() + vertexCount > kMaxBatchVertices)) {
        flush();
    }
    m_batchState = m_current;
    return true;
}

void DrawBatcher::flush()
{
    if (m_batch.empty()) return;
    m_target.drawBatch(m_batchState, m_content, m_batch);
    m_batch.clear();
    m_content = BatchContent{};
    ++m_drawCalls;
}

void DrawBatcher::flushTexture(TextureHandle texture)
{
    if (!m_batch.empty() && m_batchState.texture == texture) flush();
}

void DrawBatcher::beginFrame()
{
    flush();
    m_drawCalls = 0;
    m_current.blend = BlendFunc::Alpha;
    m_current.op = ColorOp::Modulate;
}

void DrawBatcher::drawQuad(const Texture* texture, const Vertex corners[4])
{
    if (!corners || !begin(texture ? texture->handle() : 0, 6)) return;
    const bool opaque = (!texture || texture->opaque()) && opaqueColors(corners, 4);
    if (m_batch.empty()) {
        const Vertex &tl = corners[0], &tr = corners[1], &br = corners[2], &bl = corners[3];
        const bool upright = tl.y == tr.y && bl.y == br.y && tl.x == bl.x && tr.x == br.x;
        const float left = std::min(tl.x, tr.x), right = std::max(tl.x, tr.x);
        const float top = std::min(tl.y, bl.y), bottom = std::max(tl.y, bl.y);
        m_content.coversTarget = opaque && upright && left <= 0.0f && top <= 0.0f
            && right >= static_cast<float>(m_backWidth) && bottom >= static_cast<float>(m_backHeight)
            && m_current.blend == BlendFunc::Alpha && m_current.clip == ClipRect{0, 0, m_backWidth, m_backHeight};
    }
    if (texture) {
        m_content.texelExact = m_content.texelExact && texelExactQuad(corners, texture->width(), texture->height());
    }
    m_content.opaque = m_content.opaque && opaque;
    const Vertex* order[6] = {&corners[0], &corners[1], &corners[2], &corners[0], &corners[2], &corners[3]};
    for (const Vertex* v : order) m_batch.push_back(*v);
}

void DrawBatcher::drawPrimitive(PrimitiveType type, const Vertex* vertices, int count)
{
    if (!vertices || count <= 0) return;
    const std::size_t n = static_cast<std::size_t>(count);
    std::vector<Vertex>& batch = m_batch;
    // Untextured triangles move into GL's pixel grid like points and lines, so shapes at
    // half-pixel positions (underlines, ellipses) light the pixels Direct3D lights; at whole
    // pixels the coverage is the same either way.
    auto triangle = [&batch](Vertex a, Vertex b, Vertex c) {
        for (Vertex* v : {&a, &b, &c}) {
            v->x += 0.5f;
            v->y += 0.5f;
        }
        batch.push_back(a);
        batch.push_back(b);
        batch.push_back(c);
    };
    switch (type) {
    case PrimitiveType::Points:
        if (!begin(0, 6 * n)) return;
        for (std::size_t i = 0; i < n; ++i) pointQuad(batch, vertices[i]);
        break;
    case PrimitiveType::Lines:
        if (n < 2 || !begin(0, 6 * (n / 2))) return;
        for (std::size_t i = 0; i + 1 < n; i += 2) lineQuad(batch, vertices[i], vertices[i + 1]);
        break;
    case PrimitiveType::LineStrip:
        if (n < 2 || !begin(0, 6 * (n - 1))) return;
        for (std::size_t i = 0; i + 1 < n; ++i) lineQuad(batch, vertices[i], vertices[i + 1]);
        break;
    case PrimitiveType::TriangleStrip:
        if (n < 3 || !begin(0, 3 * (n - 2))) return;
        for (std::size_t i = 0; i + 2 < n; ++i) {
            // Every other triangle of a strip is wound the other way; keep each one's own order.
            if (i & 1) {
                triangle(vertices[i + 1], vertices[i], vertices[i + 2]);
            } else {
                triangle(vertices[i], vertices[i + 1], vertices[i + 2]);
            }
        }
        break;
    case PrimitiveType::TriangleFan:
        if (n < 3 || !begin(0, 3 * (n - 2))) return;
        for (std::size_t i = 1; i + 1 < n; ++i) triangle(vertices[0], vertices[i], vertices[i + 1]);
        break;
    }
    // The white texel reads the same under either filter; only the colours can be see-through.
    m_content.opaque = m_content.opaque && opaqueColors(vertices, n);
}

// ---------------------------------------------------------------------------------------------
// The presentation

Presentation fitInto(int windowWidth, int windowHeight, int backWidth, int backHeight)
{
    Presentation p;
    if (windowWidth <= 0 || windowHeight <= 0 || backWidth <= 0 || backHeight <= 0) {
        return p;
    }
    const i64 ww = windowWidth, wh = windowHeight, bw = backWidth, bh = backHeight;
    if (ww * bh <= wh * bw) {
        p.width = windowWidth;
        p.height = static_cast<int>((bh * ww + bw / 2) / bw);
    } else {
        p.height = windowHeight;
        p.width = static_cast<int>((bw * wh + bh / 2) / bh);
    }
    p.width = std::clamp(p.width, 1, windowWidth);
    p.height = std::clamp(p.height, 1, windowHeight);
    p.x = (windowWidth - p.width) / 2;
    p.y = (windowHeight - p.height) / 2;
    return p;
}

void windowToBackBuffer(int windowWidth, int windowHeight, int backWidth, int backHeight, int windowX, int windowY,
    int& x, int& y)
{
    const Presentation p = fitInto(windowWidth, windowHeight, backWidth, backHeight);
    if (p.width <= 0 || p.height <= 0) {
        x = 0;
        y = 0;
        return;
    }
    // Signed integer division, as the input server has always scaled client pixels.
    x = static_cast<int>(static_cast<i64>(windowX - p.x) * backWidth / p.width);
    y = static_cast<int>(static_cast<i64>(windowY - p.y) * backHeight / p.height);
}

void backBufferToWindow(int windowWidth, int windowHeight, int backWidth, int backHeight, int x, int y,
    int& windowX, int& windowY)
{
    const Presentation p = fitInto(windowWidth, windowHeight, backWidth, backHeight);
    windowX = p.x + static_cast<int>(static_cast<i64>(x) * p.width / backWidth);
    windowY = p.y + static_cast<int>(static_cast<i64>(y) * p.height / backHeight);
}

} // namespace platform
