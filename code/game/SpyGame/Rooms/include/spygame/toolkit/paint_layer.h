// cPaintLayer: a see-through layer over a page that the player rubs a hidden source picture into
// view on. While the primary mouse button is held and the mouse moves, a brush is dabbed along
// the mouse path with a little random jitter; each dab raises the layer's alpha under the brush
// towards a cap and copies the source picture's colours into it. The layer counts how much of
// the picture (every source pixel that is not the key colour) has been uncovered.
//
// Coordinates are room coordinates (the unscaled room picture); the room transform maps them to
// the screen for drawing and maps the cursor back.
//
// Dabs change the layer's CPU copy only; the changed region goes to the device once per frame,
// at the end of Update or before Draw, whatever the number of dabs.
//
// Saved blob (little-endian, packed):
//   i32 last point x, i32 last point y, i16 source x, i16 source y, i16 brush width,
//   i16 brush height, i16 layer x, i16 layer y, i16 layer width, i16 layer height,
//   u32 key colour, f32 paint speed, f32 painted, u8 maximum alpha,
//   then one alpha byte per layer pixel, row by row.
// The paintable total is not saved: the room resets the layer, which recounts it, before it
// loads.
//
// Main thread only (dabs draw from the engine's random generator).
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_rect16.h"
#include "spygame/scene/room_funcs.h"

#include <vector>

class aGraphServer;
class aInputServer;

class cPaintLayer {
public:
    // The layer's texture is made on graph; Update reads the mouse of input; transform follows
    // the owning room's offset and scale. All three must outlive the layer.
    cPaintLayer(aGraphServer& graph, const aInputServer& input, const cRoomTransform& transform);

    // The picture to uncover and its room position (truncated to 16 bits), the brush (its
    // alpha channel is a dab's strength), the colour that is not part of the picture (compared
    // with alpha made opaque), the alpha cap of a layer pixel and the paint speed. The jitter
    // range and the stroke step come from the brush size: a sixth of its width and height.
    void Init(const aImage& source, const aImage& brush, aVector2 sourcePosition, u32 keyColor, u8 maxAlpha,
        float paintSpeed);
    // The layer's room rectangle; its texture is made blank at the rectangle's size.
    void SetSize(const aRect16& rect);
    // Clears the layer: every pixel the key colour's RGB with alpha 0, the picture's colours
    // laid in under alpha 0, painted and paintable recounted from 0, no stroke under way.
    void Reset();
    // One frame of the player's painting: with the primary button pressed or held and the mouse
    // moved, dabs along the path from the last point to the cursor (the first point of a stroke
    // gets one dab of double strength); a release ends the stroke. True when a dab was applied.
    // A negative or non-finite dt paints nothing.
    bool Update(float dt);
    // One dab at the room point with the strength amount (a time: the paint speed times amount
    // scales the brush alpha). True when it was applied: a dab whose brush would reach past the
    // source picture's right or bottom edge, or start past the layer's, is not.
    bool Paint(int x, int y, float amount);
    // No stroke under way: the next Update starts a new one.
    void EndStroke();
    // The uncovered share of the picture, painted / paintable; 0 for a picture without pixels.
    float GetPaintedFraction() const;
    // Draws the layer at the screen position of its rectangle, scaled as the room. Between the
    // graph server's beginScene and endScene.
    void Draw();
    // Sends the layer pixels changed since the last upload to the device, as one upload.
    void Flush();

    void Save(aByteWriter& out) const;
    // Reads the blob whole before it changes anything: it fails, logging why and leaving the
    // layer as it was, when the bytes run out, the saved layer or brush size is not this
    // layer's, or a saved number is not finite. Layer pixels take the saved alpha and keep
    // their colours.
    bool Load(aByteReader& in);
    // Reads a blob as Load does, logging and failing the reader the same way, and changes
    // nothing: true exactly when Load would take it. For owners that apply a record only once
    // all of it has read.
    bool Check(aByteReader& in) const;

    // For the room and for tests.
    const aImage& GetLayer() const { return m_layer; }
    float GetPainted() const { return m_painted; }
    float GetPaintable() const { return m_paintable; }
    i32 GetLastX() const { return m_lastX; }
    i32 GetLastY() const { return m_lastY; }
    // The dabs applied since the layer was made (Paint calls that returned true, Update's
    // included): what a measurement of painting counts its work by.
    u32 GetDabCount() const { return m_dabs; }
    // The layer pixel (ARGB) at the layer-relative position; 0 outside.
    u32 GetLayerPixel(int x, int y) const;

private:
    // A saved blob read and checked, its alpha bytes still in the reader's buffer.
    struct Blob {
        i32 lastX = 0, lastY = 0;
        i16 sourceX = 0, sourceY = 0, rectX = 0, rectY = 0;
        u32 keyColor = 0;
        float paintSpeed = 0, painted = 0;
        u8 maxAlpha = 0;
        const u8* alpha = nullptr;
    };
    bool ReadBlob(aByteReader& in, Blob& blob) const;

    // The layer's pixels writable over the rectangle (layer-relative), which joins the region
    // the next Flush uploads; null when the layer has no texture.
    u32* lockRows(const aRect16& rect, i32& pitch);

    aGraphServer& m_graph;
    const aInputServer& m_input;
    cRoomTransform m_transform;
    aImage m_source;
    aImage m_brush;
    aImage m_layer;
    // The source's ARGB pixels and the brush's alpha, read once: dabs never go back to the
    // images' own formats.
    std::vector<u32> m_sourcePixels;
    std::vector<u8> m_brushAlpha;
    i32 m_sourceWidth = 0, m_sourceHeight = 0;
    i32 m_lastX = -1, m_lastY = -1;
    i16 m_sourceX = 0, m_sourceY = 0;
    u16 m_brushWidth = 0, m_brushHeight = 0;
    float m_hw = 0, m_hh = 0;
    aRect16 m_rect{};
    u32 m_keyColor = 0xFF000000;
    float m_paintSpeed = 0;
    float m_painted = 0;
    float m_paintable = 0;
    u8 m_maxAlpha = 255;
    bool m_pending = false;  // locked rows not yet uploaded
    u32 m_dabs = 0;
};
