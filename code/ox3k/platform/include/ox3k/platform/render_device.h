// The drawing device in place of Direct3D 8 and the D3DX sprite: an SDL window with an OpenGL 3.3
// core context, the game's back buffer as a framebuffer object, and one streaming batcher
// through which every 2D primitive is drawn.
//
// Coordinates are back-buffer pixels with y downward. The back buffer has a fixed size (1024x768
// in the game); at the end of a frame it is scaled into the window, letterboxed in full screen.
// Rasterisation follows Direct3D 8: a point or line at integer coordinates lands on the pixel of
// that number, and a filled rectangle's outline covers the same pixels as the rectangle.
//
// State (blend function, colour operation, filter, clip) is cached: setting the value in force
// costs nothing, and the batch is flushed only when a drawn primitive needs a different state or
// texture, so draw calls per frame equal the runs of equal texture, blend, colour operation,
// filter and clip. Main thread only.
#pragma once

#include "ox3k/platform/types.h"

#include <memory>
#include <optional>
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

// The display's modes and its current (desktop) mode; no device needed. Empty / nullopt when
// there is no display.
std::vector<DisplayMode> displayModes();
std::optional<DisplayMode> desktopDisplayMode();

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

// A texture with its CPU copy in its own format (16-bit words for the 16-bit formats, 32-bit
// ARGB words for A8R8G8B8), uploaded with the matching packed type. Pixel reads, hit tests and
// effects use the CPU copy; change it through pixels() and call upload() for the changed part.
// Must not outlive its device.
class Texture {
public:
    // A texture of the size, all pixels zero. nullptr when the size is 0, above the device's
    // limit, or the format is Unknown or X8R8G8B8.
    static std::unique_ptr<Texture> create(RenderDevice& device, int width, int height, PixelFormat format);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelFormat format() const { return m_format; }
    // The CPU copy: rows of pitch() bytes, top row first.
    u8* pixels() { return m_pixels.data(); }
    const u8* pixels() const { return m_pixels.data(); }
    int pitch() const { return m_width * bytesPerPixel(m_format); }
    // Sends the rectangle of the CPU copy to the GPU (clipped to the texture).
    void upload(int x, int y, int width, int height);
    void uploadAll() { upload(0, 0, m_width, m_height); }

    u32 glName() const { return m_name; }

private:
    Texture() = default;
    RenderDevice* m_device = nullptr;
    int m_width = 0, m_height = 0;
    PixelFormat m_format = PixelFormat::Unknown;
    std::vector<u8> m_pixels;
    u32 m_name = 0;
};

struct GpuInfo {
    std::string vendor, renderer, version;
    int maxTextureSize = 0;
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

    // Opens the window and the context. nullptr with *error set ("video": no video driver,
    // "context": no OpenGL 3.3 context or no framebuffer) when it cannot.
    static std::unique_ptr<RenderDevice> create(const Config& config, std::string* error);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    GpuInfo gpuInfo() const;
    int backBufferWidth() const { return m_config.backBufferWidth; }
    int backBufferHeight() const { return m_config.backBufferHeight; }

    // The window.
    void setTitle(const std::string& title);
    bool isFullscreen() const { return m_config.fullscreen; }
    // Desktop full screen: the display's own mode, the back buffer scaled and letterboxed.
    void setFullscreen();
    void setWindowed(int windowX, int windowY, int clientWidth, int clientHeight);
    void minimize();
    void restore();
    int clientWidth() const;
    int clientHeight() const;
    // The mouse in window pixels; false when it cannot be read.
    bool cursorInWindow(int& x, int& y) const;
    // Window pixels to back-buffer pixels through the presentation's scale and letterbox
    // (unclamped: outside the picture gives coordinates outside the back buffer).
    void windowToBackBuffer(int windowX, int windowY, int& x, int& y) const;
    // The inverse: back-buffer pixels to window pixels (for warping the mouse).
    void backBufferToWindow(int x, int y, int& windowX, int& windowY) const;

    // The frame: begin binds the back buffer, clears it to the ARGB colour unless it is 0, and
    // sets alpha blending and Modulate (as the sprite batch's begin did; filter and clip are
    // kept); end flushes, scales the back buffer into the window and presents it.
    void beginFrame(u32 clearColor);
    void endFrame();

    // Render state; each takes effect for the primitives drawn after it.
    void setBlendFunc(BlendFunc func);
    void setColorOp(ColorOp op);
    void setLinearFilter(bool linear);
    // Only this rectangle of the back buffer is drawn into; an empty one draws nothing.
    void setClip(int x, int y, int width, int height);
    // The values in force (for code that changes them for a while and puts them back).
    BlendFunc blendFunc() const;
    ColorOp colorOp() const;
    bool linearFilter() const;

    // A textured quad: corners top-left, top-right, bottom-right, bottom-left. A null texture
    // stands for one white texel (under Modulate: the vertex colours alone).
    void drawQuad(const Texture* texture, const Vertex corners[4]);
    // Untextured primitives from the vertices, through the same white texel (texture
    // coordinates ignored). Lines are drawn without their last pixel. Every kind joins the one
    // batch (points and lines as pixel quads, strips and fans as triangle lists).
    void drawPrimitive(PrimitiveType type, const Vertex* vertices, int count);
    // Sends the batched primitives to the GPU now.
    void flush();

    // Back-buffer pixels as ARGB words, top row first (flushes first); pixels outside the back
    // buffer read 0. For screenshots and tests.
    std::vector<u32> readBackBuffer(int x, int y, int width, int height);
    // Draw calls issued since beginFrame (or since creation), for tests and statistics.
    u32 drawCalls() const { return m_drawCalls; }

private:
    friend class Texture;
    struct Impl;
    RenderDevice() = default;
    Config m_config;
    std::unique_ptr<Impl> m_impl;
    u32 m_drawCalls = 0;
};

} // namespace platform
