/*
 * Draws points, lines, triangles, rectangles, quads, ellipses and rings. Each shape writes its
 * corners into the shared array m_vertices through put, which stamps them with the current color,
 * and then hands the first count of them to the device through draw. The array is overwritten by
 * the next shape, so color has to be set before the call that uses it. Without a graph server the
 * vertices are still written but nothing reaches the device.
 */
#include "ox3k/gfx/a_gdi.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/util/a_log.h"

#include <cmath>

namespace {
constexpr float kTwoPi = 6.2831855f;
}

aGDI::aGDI(aGraphServer* graph) : m_graphServer(graph)
{
    if (!m_graphServer)
        a_log("aGDI. Error, aGraphServer object not created!");
}

// The index is not checked here; the callers keep it in range, the curved shapes by testing
// segments against kMaxVertices.
void aGDI::put(int index, float x, float y)
{
    m_vertices[index].x = x;
    m_vertices[index].y = y;
    m_vertices[index].color = color;
}

void aGDI::draw(platform::PrimitiveType type, int count)
{
    if (m_graphServer && count > 0)
        m_graphServer->device().drawPrimitive(type, m_vertices, count);
}

void aGDI::drawPoint(float x, float y)
{
    put(0, x, y);
    draw(platform::PrimitiveType::Points, 1);
    lastPointX = x;
    lastPointY = y;
}

void aGDI::drawPoints(const float* xy, int count)
{
    // Longer lists go out in chunks that fit the array: 2 * kMaxVertices + 1 points take three
    // calls, the last with one point.
    for (int start = 0; start < count; start += kMaxVertices) {
        const int chunk = count - start < kMaxVertices ? count - start : kMaxVertices;
        for (int i = 0; i < chunk; ++i)
            put(i, xy[2 * (start + i)], xy[2 * (start + i) + 1]);
        draw(platform::PrimitiveType::Points, chunk);
    }
    if (count > 0) {
        lastPointX = xy[2 * (count - 1)];
        lastPointY = xy[2 * (count - 1) + 1];
    }
}

void aGDI::drawLine(float x1, float y1, float x2, float y2)
{
    put(0, x1, y1);
    put(1, x2, y2);
    draw(platform::PrimitiveType::Lines, 2);
    lastPointX = x2;
    lastPointY = y2;
}

void aGDI::drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, bool filled)
{
    put(0, x1, y1);
    put(1, x2, y2);
    put(2, x3, y3);
    if (filled) {
        draw(platform::PrimitiveType::TriangleStrip, 3);
    } else {
        // A line strip does not close itself, so the first corner is repeated as a fourth vertex.
        put(3, x1, y1);
        draw(platform::PrimitiveType::LineStrip, 4);
    }
}

void aGDI::drawRect(float x, float y, float width, float height, bool filled)
{
    if (filled) {
        put(0, x, y);
        put(1, x + width, y);
        put(2, x, y + height);
        put(3, x + width, y + height);
        draw(platform::PrimitiveType::TriangleStrip, 4);
    } else {
        put(0, x, y);
        // The outline runs through the last pixel inside the rectangle: x 10 and width 5 put the
        // right side at 14, while the filled form ends at the edge 15.
        put(1, x + width - 1, y);
        put(2, x + width - 1, y + height - 1);
        put(3, x, y + height - 1);
        put(4, x, y);
        draw(platform::PrimitiveType::LineStrip, 5);
    }
}

void aGDI::drawRect(const aRect16& rect, bool filled)
{
    drawRect(static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
        static_cast<float>(rect.height), filled);
}

void aGDI::drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, bool filled)
{
    if (filled) {
        // The corners in outline order make a strip as p1, p2, p4, p3.
        put(0, x1, y1);
        put(1, x2, y2);
        put(2, x4, y4);
        put(3, x3, y3);
        draw(platform::PrimitiveType::TriangleStrip, 4);
    } else {
        put(0, x1, y1);
        put(1, x2, y2);
        put(2, x3, y3);
        put(3, x4, y4);
        put(4, x1, y1);
        draw(platform::PrimitiveType::LineStrip, 5);
    }
}

void aGDI::drawEllipse(float cx, float cy, float rx, float ry, bool filled)
{
    const int s = segments;
    // Both forms use s + 1 vertices. Fewer than 2 segments would make the filled form divide by
    // zero.
    if (s < 2 || s + 1 > kMaxVertices)
        return;
    if (filled) {
        put(0, cx, cy);
        // The centre takes one vertex, leaving s - 1 rim points: 5 segments give four points 90
        // degrees apart, and a copy of the first closes the fan.
        for (int i = 0; i <= s - 2; ++i) {
            const float a = static_cast<float>(i) * kTwoPi / static_cast<float>(s - 1);
            put(1 + i, cx + std::cos(a) * rx, cy + std::sin(a) * ry);
        }
        m_vertices[s] = m_vertices[1];
        draw(platform::PrimitiveType::TriangleFan, s + 1);
    } else {
        for (int i = 0; i <= s - 1; ++i) {
            const float a = static_cast<float>(i) * kTwoPi / static_cast<float>(s);
            put(i, cx + std::cos(a) * rx, cy + std::sin(a) * ry);
        }
        m_vertices[s] = m_vertices[0];
        draw(platform::PrimitiveType::LineStrip, s + 1);
    }
}

void aGDI::drawRing(float x1, float y1, float rx1, float ry1, float x2, float y2, float rx2, float ry2)
{
    const int s = segments;
    if (s < 1 || 2 * s + 2 > kMaxVertices)
        return;
    // Points of the two ellipses alternate at equal angles, so the strip fills the band between
    // them. The first pair is repeated at the end: 4 segments take 10 vertices.
    for (int k = 0; k < s; ++k) {
        const float a = static_cast<float>(k) * kTwoPi / static_cast<float>(s);
        put(2 * k, x2 + std::cos(a) * rx2, y2 + std::sin(a) * ry2);
        put(2 * k + 1, x1 + std::cos(a) * rx1, y1 + std::sin(a) * ry1);
    }
    m_vertices[2 * s] = m_vertices[0];
    m_vertices[2 * s + 1] = m_vertices[1];
    draw(platform::PrimitiveType::TriangleStrip, 2 * s + 2);
}
