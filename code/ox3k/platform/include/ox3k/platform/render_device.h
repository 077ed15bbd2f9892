// The drawing device in place of Direct3D 8 and the D3DX sprite: a window, the game's back buffer,
// and one streaming batcher through which every 2D primitive is drawn. An interface with two
// implementations: the OpenGL device (an SDL window with an OpenGL 3.3 core context, the back
// buffer as a framebuffer object) and a null device for runs without a display (see
// null_render_device.h). Devices are made by a VideoSystem (video_system.h).
//
// Coordinates are back-buffer pixels with y downward. The back buffer has a fixed size (1024x768
// in the game); at the end of a frame it is scaled into the window, letterboxed in full screen.
// Rasterisation follows Direct3D 8: a point or line at integer coordinates lands on the pixel of
// that number, and a filled rectangle's outline covers the same pixels as the rectangle.
//
// State (blend function, colour operation, filter, clip) is cached: setting the value in force
// costs nothing, and the batch is flushed only when a drawn primitive needs a different state or
// texture, so draw calls per frame equal the runs of equal texture, blend, colour operation,
// filter and clip. Every device counts them by that same rule. Main thread only.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Texture formats by their Direct3D numbers.
enum class PixelFormat : u32 {
    Unknown = 0,
    X8R8G8B8 = 22,  // display modes only
    A8R8G8B8 = 21,
    R5G6B5 = 23,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
};
// 4 for A8R8G8B8 (and X8R8G8B8), 2 for the 16-bit formats, 0 for Unknown.
int bytesPerPixel(PixelFormat format);

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz, 0 when unknown
    PixelFormat format = PixelFormat::Unknown;
};

// Frame-buffer blend (the low bits of the engine's blend word).
enum class BlendFunc : u8 {
    Alpha,     // source alpha, inverse source alpha
    Additive,  // source alpha, one
};

// How a texel and the vertex colour combine (the engine's colour operation); alpha is always
// texture alpha x vertex alpha. Results are clamped to 0..1.
enum class ColorOp : u8 {
    Modulate,          // texture x colour
    Add,               // texture + colour
    Subtract,          // texture - colour
    ReverseSubtract,   // colour - texture
    SelectColor,       // colour only
};

// One corner: position in back-buffer pixels, texture coordinates 0..1, colour as ARGB.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    u32 color = 0xFFFFFFFF;
};

enum class PrimitiveType : u8 { Points, Lines, LineStrip, TriangleStrip, TriangleFan };

class RenderDevice;

// A device's own name for a texture's device-side copy; 0 is no texture.
using TextureHandle = u32;

// A texture in its own format (16-bit words for the 16-bit formats, 32-bit ARGB words for
// A8R8G8B8), uploaded with the matching packed type. A texture may keep a CPU copy of its pixels
// beside the device's: pixel reads, hit tests and effects use it; change it through pixels() and
// call upload() for the changed part. A texture without one is written only by uploadRows and
// never read back. The same class serves every device; only its handle is the device's. Must
// not outlive its device.
class Texture {
public:
    // A texture of the size, all pixels zero, with a CPU copy. nullptr when the size is 0, above
    // the device's limit, or the format is Unknown or X8R8G8B8.
    static std::unique_ptr<Texture> create(RenderDevice& device, int width, int height, PixelFormat format);
    // A texture of the size whose pixels are undefined until uploadRows sends them, with a CPU
    // copy or without one; neither is filled before (a picture on its way from its file is
    // written once). nullptr as create.
    static std::unique_ptr<Texture> createForRows(
        RenderDevice& device, int width, int height, PixelFormat format, bool cpuCopy);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelFormat format() const { return m_format; }
    // The CPU copy: rows of pitch() bytes, top row first; null for a texture without one.
    u8* pixels() { return m_pixels.get(); }
    const u8* pixels() const { return m_pixels.get(); }
    bool hasCpuCopy() const { return m_pixels != nullptr; }
    // The bytes of the CPU copy (0 without one).
    std::size_t cpuCopyBytes() const { return m_pixels ? cpuBytes() : 0; }
    int pitch() const { return m_width * bytesPerPixel(m_format); }
    // Sends the rectangle of the CPU copy to the device (clipped to the texture); nothing
    // without a CPU copy.
    void upload(int x, int y, int width, int height);
    void uploadAll() { upload(0, 0, m_width, m_height); }
    // Sends rows [y, y + rows) from data (rows of pitch() bytes in the texture's format) to the
    // device, and into the CPU copy when there is one. The rows must lie inside the texture.
    // Rows sent from the top to the bottom, one band after the other, count as one whole upload
    // for opaque().
    void uploadRows(int y, int rows, const u8* data);
    // Gives a texture made without a CPU copy one, for the caller to fill with exactly the
    // pixels the device holds (decoded again from the same source): nothing is uploaded. Its
    // contents are undefined until then. Returns the copy (the one there already, if any).
    u8* restoreCpuCopy();
    // The uploads sent to the device so far (clipped-away ones not counted): lets callers and
    // tests see that a run of changes goes out as one upload.
    u32 uploadCount() const { return m_uploadCount; }

    // The device's name for the texture (never 0), for the device that made it.
    TextureHandle handle() const { return m_handle; }
    // Every pixel the device holds is fully opaque (R5G6B5 always is). Known from what was
    // uploaded: a partial upload never makes a texture opaque, only a whole one does.
    bool opaque() const { return m_opaque; }

private:
    Texture() = default;
    static std::unique_ptr<Texture> make(RenderDevice& device, int width, int height, PixelFormat format);
    // The size of a CPU copy of the texture.
    std::size_t cpuBytes() const;
    // Whether the rectangle of rows of pitch() bytes starting at first is all fully opaque.
    bool opaqueRect(const u8* first, int width, int height) const;
    // Sends the rectangle (inside the texture) from data, the pixel at its top-left, in rows of
    // the texture's pitch, and keeps opaque() up to date.
    void send(int x, int y, int width, int height, const u8* data);
    RenderDevice* m_device = nullptr;
    int m_width = 0, m_height = 0;
    PixelFormat m_format = PixelFormat::Unknown;
    std::unique_ptr<u8[]> m_pixels;
    TextureHandle m_handle = 0;
    bool m_opaque = false;
    // The end of the rows sent by uploadRows from the top without a gap so far (0: no such run),
    // and whether all of them were opaque.
    int m_rowsInOrder = 0;
    bool m_rowsOpaque = true;
    u32 m_uploadCount = 0;
};

struct GpuInfo {
    std::string vendor, renderer, version;
    int maxTextureSize = 0;
    // Dedicated video memory, -1 when the driver does not tell (most do not; a software renderer
    // has none of its own).
    int memoryMB = -1;
};

class RenderDevice {
public:
    struct Config {
        std::string title;
        int backBufferWidth = 1024;
        int backBufferHeight = 768;
        bool fullscreen = false;
        // Windowed: the client area's size and its top-left in screen pixels.
        int windowX = 0, windowY = 0;
        int clientWidth = 1024, clientHeight = 768;
        // Wait for the vertical blank when presenting (full screen only; windowed frames are
        // paced by the shell).
        bool vsync = false;
    };

    // Devices are made by VideoSystem::createDevice, which fails with "video" (no video driver)
    // or "context" (no OpenGL 3.3 context, no framebuffer, or a back buffer the device cannot
    // hold).
    virtual ~RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    virtual GpuInfo gpuInfo() const = 0;
    virtual int backBufferWidth() const = 0;
    virtual int backBufferHeight() const = 0;

    // The window.
    virtual void setTitle(const std::string& title) = 0;
    virtual bool isFullscreen() const = 0;
    // Desktop full screen: the display's own mode, the back buffer scaled and letterboxed.
    virtual void setFullscreen() = 0;
    virtual void setWindowed(int windowX, int windowY, int clientWidth, int clientHeight) = 0;
    // Whether presenting a frame waits for the vertical blank now: the wait was asked for and the
    // driver granted it (software renderers and some displays refuse it). Where it does not, the
    // caller paces the frames itself.
    virtual bool waitsForVerticalBlank() const = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    // The size of the window's drawable as the window system has it after the last change (a
    // full-screen request that no window manager grants leaves it as it was). The picture is
    // letterboxed into it and the mouse mapped through the same letterbox.
    virtual int clientWidth() const = 0;
    virtual int clientHeight() const = 0;
    // The mouse in window pixels; false when it cannot be read.
    virtual bool cursorInWindow(int& x, int& y) const = 0;
    // Window pixels to back-buffer pixels through the presentation's scale and letterbox
    // (unclamped: outside the picture gives coordinates outside the back buffer).
    virtual void windowToBackBuffer(int windowX, int windowY, int& x, int& y) const = 0;
    // The inverse: back-buffer pixels to window pixels (for warping the mouse).
    virtual void backBufferToWindow(int x, int y, int& windowX, int& windowY) const = 0;

    // The frame: begin binds the back buffer, clears it to the ARGB colour unless it is 0, and
    // sets alpha blending and Modulate (as the sprite batch's begin did; filter and clip are
    // kept); end flushes, scales the back buffer into the window and presents it.
    virtual void beginFrame(u32 clearColor) = 0;
    virtual void endFrame() = 0;

    // Render state; each takes effect for the primitives drawn after it.
    virtual void setBlendFunc(BlendFunc func) = 0;
    virtual void setColorOp(ColorOp op) = 0;
    virtual void setLinearFilter(bool linear) = 0;
    // Only this rectangle of the back buffer is drawn into; an empty one draws nothing.
    virtual void setClip(int x, int y, int width, int height) = 0;
    // The values in force (for code that changes them for a while and puts them back).
    virtual BlendFunc blendFunc() const = 0;
    virtual ColorOp colorOp() const = 0;
    virtual bool linearFilter() const = 0;

    // A textured quad: corners top-left, top-right, bottom-right, bottom-left. A null texture
    // stands for one white texel (under Modulate: the vertex colours alone).
    virtual void drawQuad(const Texture* texture, const Vertex corners[4]) = 0;
    // Untextured primitives from the vertices, through the same white texel (texture
    // coordinates ignored). Lines are drawn without their last pixel. Every kind joins the one
    // batch (points and lines as pixel quads, strips and fans as triangle lists).
    virtual void drawPrimitive(PrimitiveType type, const Vertex* vertices, int count) = 0;
    // Sends the batched primitives to the GPU now.
    virtual void flush() = 0;
    // Shortcuts that give the same pixels for less work (on from the start): point sampling where
    // every texel lands whole on one pixel, no blending for fully opaque primitives under alpha
    // blending, no frame clear where the back buffer already holds the colour or the frame
    // begins with an opaque picture over all of it, and clearing only the parts of the window
    // the picture leaves bare. Tests turn them off to show that the pixels are the same either
    // way. Draw calls are counted alike.
    virtual void setFastPaths(bool enabled) = 0;
    // For replays that keep the pictures of only a few frames: while rasterising is off, nothing
    // is drawn into the back buffer or the window (the primitives' draws, the clears and the
    // presentation are dropped as they fall due), and everything else goes on as always:
    // batching and draw-call counts, render state, textures with every upload. On from the
    // start; a change applies to what the device is handed from then on.
    virtual void setRasterizing(bool on) = 0;
    // Whether the back buffer holds exactly the pixels it would hold had nothing been dropped:
    // false from the first dropped clear or draw until a clear of the whole back buffer, or a
    // primitive that covers all of it opaquely, is drawn.
    virtual bool backBufferExact() const = 0;

    // Back-buffer pixels as ARGB words, top row first (flushes first); pixels outside the back
    // buffer read 0. For screenshots and tests.
    virtual std::vector<u32> readBackBuffer(int x, int y, int width, int height) = 0;
    // Draw calls issued since beginFrame (or since creation), for tests and statistics.
    virtual u32 drawCalls() const = 0;

protected:
    RenderDevice() = default;

private:
    // What a Texture needs of its device.
    friend class Texture;
    // The largest width or height of a texture.
    virtual int maxTextureSize() const = 0;
    // Makes the device-side texture for the texture's size and format, from its CPU copy when
    // it has one (else its pixels are undefined until uploaded); its handle, never 0.
    virtual TextureHandle createTexture(const Texture& texture) = 0;
    // Sends a rectangle already inside the texture from pixels, the rectangle's top-left pixel,
    // in rows of the texture's pitch. Primitives batched with the texture are drawn first: they
    // were submitted with the old pixels.
    virtual void uploadTexture(const Texture& texture, int x, int y, int width, int height, const u8* pixels) = 0;
    // Releases the device-side texture; primitives batched with it are drawn first.
    virtual void releaseTexture(TextureHandle handle) = 0;
};

} // namespace platform
