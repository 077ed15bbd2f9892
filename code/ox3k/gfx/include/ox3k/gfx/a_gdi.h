// aGDI: untextured 2D primitives in one colour (points, lines, triangles, rectangles,
// quadrilaterals, ellipses and elliptic rings) in back-buffer pixels, inside the current frame
// of the graph server. The current blend mode and viewport apply. Every primitive is built in
// one scratch array of 400 vertices, so nothing is allocated per call.
#pragma once

#include "ox3k/platform/render_device.h"
#include "ox3k/util/a_rect16.h"

class aGraphServer;

class aGDI {
public:
    static constexpr int kMaxVertices = 400;

    // Draws through the graph server (a missing one is logged; nothing is drawn then).
    explicit aGDI(aGraphServer* graph);

    void drawPoint(float x, float y);
    // A row of separate dots (not a connected line), in draw calls of at most 400 points.
    void drawPoints(const float* xy, int count);
    void drawLine(float x1, float y1, float x2, float y2);
    void drawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, bool filled);
    // The outline uses the inner edge (x + w - 1, y + h - 1), so it covers exactly the pixels
    // of the filled rectangle of the same arguments.
    void drawRect(float x, float y, float width, float height, bool filled);
    void drawRect(const aRect16& rect, bool filled);
    void drawQuad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, bool filled);
    void drawEllipse(float cx, float cy, float rx, float ry, bool filled);
    // Fills the band between two ellipses (they need not be concentric).
    void drawRing(float x1, float y1, float rx1, float ry1, float x2, float y2, float rx2, float ry2);

    // The colour (ARGB) of everything drawn; set it directly.
    u32 color = 0xFFFFFFFF;
    // Segments of an ellipse or ring: at most 399 for ellipses and 199 for rings (more draws
    // nothing).
    u16 segments = 50;
    float lastPointX = 0, lastPointY = 0;

private:
    void put(int index, float x, float y);
    void draw(platform::PrimitiveType type, int count);

    aGraphServer* m_graphServer = nullptr;
    platform::Vertex m_vertices[kMaxVertices];
};
