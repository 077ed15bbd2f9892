// The render state and batching that every RenderDevice shares, so that all devices end a batch
// by one rule and count the same draw calls: a batch ends when a primitive needs another
// texture, blend function, colour operation, filter or clip, or when it is full. The device
// only draws a finished batch; with it comes what the batcher learnt of its primitives, which
// lets a device take exact shortcuts without ever changing where a batch ends. Internal to the
// platform layer.
#pragma once

#include "ox3k/platform/render_device.h"

#include <cstddef>
#include <vector>

namespace platform {

struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipRect&) const = default;
};

// The state a batch was collected under; a primitive that needs another one ends the batch.
// Texture 0 is the white texel of untextured primitives.
struct BatchState {
    TextureHandle texture = 0;
    BlendFunc blend = BlendFunc::Alpha;
    ColorOp op = ColorOp::Modulate;
    bool linear = true;
    ClipRect clip;
    bool operator==(const BatchState&) const = default;
};

// What holds for every primitive of a batch.
struct BatchContent {
    // Each texel lands whole on one pixel: untextured, or an axis-aligned rectangle at whole
    // pixels showing whole texels one to one (mirrored or not). Point and linear sampling then
    // read the same texel at every pixel centre.
    bool texelExact = true;
    // Every corner colour and every texel is fully opaque, so alpha blending would give the
    // source itself.
    bool opaque = true;
    // The batch's first primitive alone sets every pixel of the back buffer to a value that does
    // not depend on what was there: an opaque upright rectangle over all of it, alpha blended,
    // with the whole back buffer as the clip. Whatever was there before needs no drawing.
    bool coversTarget = false;
};

// Whether a quad (corners top-left, top-right, bottom-right, bottom-left) of a texture of the
// size shows its texels one to one at whole pixels.
bool texelExactQuad(const Vertex corners[4], int textureWidth, int textureHeight);

class DrawBatcher {
public:
    // Where finished batches go: the device that draws them.
    class Target {
    public:
        // Draws the vertices as a triangle list under the state (a clip that is never empty). A
        // device may hold batches back and draw them later, in their order, as long as nothing
        // reads the back buffer or changes one of their textures in between.
        virtual void drawBatch(const BatchState& state, const BatchContent& content,
            const std::vector<Vertex>& vertices) = 0;

    protected:
        ~Target() = default;
    };

    // A batch is drawn when it reaches this size even without a state change, so one frame's
    // vertices never need an unbounded buffer.
    static constexpr std::size_t kMaxBatchVertices = 6 * 8192;

    // The clip starts as the whole back buffer of the size.
    DrawBatcher(Target& target, int backWidth, int backHeight);
    DrawBatcher(const DrawBatcher&) = delete;
    DrawBatcher& operator=(const DrawBatcher&) = delete;

    void setBlendFunc(BlendFunc func) { m_current.blend = func; }
    void setColorOp(ColorOp op) { m_current.op = op; }
    void setLinearFilter(bool linear) { m_current.linear = linear; }
    void setClip(int x, int y, int width, int height);
    BlendFunc blendFunc() const { return m_current.blend; }
    ColorOp colorOp() const { return m_current.op; }
    bool linearFilter() const { return m_current.linear; }

    void drawQuad(const Texture* texture, const Vertex corners[4]);
    void drawPrimitive(PrimitiveType type, const Vertex* vertices, int count);
    // Draws the batch, if any, and counts the draw call.
    void flush();
    // Draws the batch if it was collected with the texture (before the texture changes or
    // goes).
    void flushTexture(TextureHandle texture);
    // A new frame: what is batched is drawn, the count starts again, and blending is alpha with
    // Modulate (filter and clip are kept).
    void beginFrame();
    u32 drawCalls() const { return m_drawCalls; }

private:
    // Makes room for the primitive's vertices under the current state; false when nothing may
    // be drawn (empty clip).
    bool begin(TextureHandle texture, std::size_t vertexCount);

    Target& m_target;
    int m_backWidth, m_backHeight;
    // The state the next primitive is drawn with.
    BatchState m_current;
    bool m_clipEmpty = false;
    // The batch: its vertices and the state they were collected under.
    std::vector<Vertex> m_batch;
    BatchState m_batchState;
    BatchContent m_content;
    u32 m_drawCalls = 0;
};

// The part of a window that shows the back buffer: scaled to fit, keeping the aspect, centred
// (black bars beside or above and below). Every device presents and maps the mouse through it.
struct Presentation {
    int x = 0, y = 0, width = 0, height = 0;
};
Presentation fitInto(int windowWidth, int windowHeight, int backWidth, int backHeight);
// Window pixels to back-buffer pixels and back through the presentation in a window of the size.
void windowToBackBuffer(int windowWidth, int windowHeight, int backWidth, int backHeight, int windowX, int windowY,
    int& x, int& y);
void backBufferToWindow(int windowWidth, int windowHeight, int backWidth, int backHeight, int x, int y,
    int& windowX, int& windowY);

} // namespace platform
