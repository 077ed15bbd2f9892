// The drawing device without a display: no SDL, no GL. It keeps the window's state (title, full
// screen or windowed with its client size, minimised), maps window and back-buffer pixels through
// the same letterbox as the OpenGL device, batches and counts draw calls by the same rule, and
// holds no pixels of its own (the device side of a texture is only a number; a texture's CPU copy,
// when it has one, is all there is of its pixels). Nothing is drawn: the back buffer reads back as
// zeros. Made by NullVideoSystem (video_system.h).
#pragma once

#include "ox3k/platform/render_device.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class NullRenderDevice final : public RenderDevice {
public:
    // The largest texture side, as a common GL driver has it.
    static constexpr int kMaxTextureSize = 16384;

    // A device for the configuration on a screen of the size (the client area in full screen;
    // the back buffer's size when the screen's is not positive).
    NullRenderDevice(const Config& config, int screenWidth, int screenHeight);
    ~NullRenderDevice() override;

    // What the window is now (also changed by setTitle, setWindowed and the others).
    const std::string& title() const { return m_config.title; }
    bool isMinimized() const { return m_minimized; }
    // How many times the window was minimised so far (a window restored since reads as not
    // minimised, but it was).
    int timesMinimized() const { return m_timesMinimized; }
    int windowX() const { return m_config.windowX; }
    int windowY() const { return m_config.windowY; }
    // The mouse position cursorInWindow reports from now on, in window pixels; until it is set,
    // cursorInWindow reports none.
    void setCursorInWindow(int x, int y) { m_cursor = {x, y}; }

    GpuInfo gpuInfo() const override;
    int backBufferWidth() const override { return m_config.backBufferWidth; }
    int backBufferHeight() const override { return m_config.backBufferHeight; }

    void setTitle(const std::string& title) override { m_config.title = title; }
    bool isFullscreen() const override { return m_config.fullscreen; }
    void setFullscreen() override { m_config.fullscreen = true; }
    void setWindowed(int windowX, int windowY, int clientWidth, int clientHeight) override;
    // As a driver that grants the wait does: in full screen with the VSync flag, until a test
    // says the driver refuses it.
    bool waitsForVerticalBlank() const override { return m_config.fullscreen && m_config.vsync && m_vblankGranted; }
    void refuseVerticalBlank() { m_vblankGranted = false; }
    void minimize() override
    {
        m_minimized = true;
        ++m_timesMinimized;
    }
    void restore() override { m_minimized = false; }
    int clientWidth() const override;
    int clientHeight() const override;
    bool cursorInWindow(int& x, int& y) const override;
    void windowToBackBuffer(int windowX, int windowY, int& x, int& y) const override;
    void backBufferToWindow(int x, int y, int& windowX, int& windowY) const override;

    void beginFrame(u32 clearColor) override;
    void endFrame() override;

    void setBlendFunc(BlendFunc func) override;
    void setColorOp(ColorOp op) override;
    void setLinearFilter(bool linear) override;
    void setClip(int x, int y, int width, int height) override;
    BlendFunc blendFunc() const override;
    ColorOp colorOp() const override;
    bool linearFilter() const override;

    void drawQuad(const Texture* texture, const Vertex corners[4]) override;
    void drawPrimitive(PrimitiveType type, const Vertex* vertices, int count) override;
    void flush() override;
    // Nothing is drawn, so there is nothing to shorten.
    void setFastPaths(bool /*enabled*/) override {}
    void setRasterizing(bool /*on*/) override {}
    bool backBufferExact() const override { return true; }

    // All zero (flushes first, as a device that draws would).
    std::vector<u32> readBackBuffer(int x, int y, int width, int height) override;
    u32 drawCalls() const override;

private:
    int maxTextureSize() const override { return kMaxTextureSize; }
    TextureHandle createTexture(const Texture& texture) override;
    void uploadTexture(const Texture& texture, int x, int y, int width, int height, const u8* pixels) override;
    void releaseTexture(TextureHandle handle) override;

    struct Batch;
    Config m_config;
    int m_screenWidth, m_screenHeight;
    bool m_minimized = false;
    bool m_vblankGranted = true;
    int m_timesMinimized = 0;
    std::optional<std::pair<int, int>> m_cursor;
    TextureHandle m_lastTexture = 0;
    std::unique_ptr<Batch> m_batch;
};

} // namespace platform
