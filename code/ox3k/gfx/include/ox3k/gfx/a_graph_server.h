// aGraphServer: the engine's renderer. It creates the game window and its drawing device, picks
// the display mode, switches between windowed and full-screen presentation, and runs the frame:
// beginScene and endScene, the render states 2D drawing needs (blend mode, texture filter, clip
// viewport, global colour), the frame-rate text, an optional frame cap, named system fonts and
// screenshots. The engine object owns the one graph server. Everything 2D is drawn through its
// device (images, primitives); the sprite cursor is handed down to it for each frame.
//
// Main thread only.
#pragma once

#include "ox3k/platform/render_device.h"
#include "ox3k/platform/desktop.h"
#include "ox3k/util/a_rect16.h"
#include "ox3k/util/a_timer.h"

#include <map>
#include <memory>
#include <string>

class aAnim;
class aFileServer;

namespace platform {
class SystemFont;
class VideoSystem;
}

// The report's line naming the adapter: its memory when the driver tells it, otherwise what is
// known instead (a software renderer draws in system memory), never a made-up "0 MB".
std::string adapterLogLine(const platform::GpuInfo& gpu);

// A named font drawn from the system's TrueType fonts, in place of a D3DX font.
struct aFontDesc {
    int height = 15;       // pixel height of the characters
    bool bold = false;
    std::string face = "DejaVu Sans";
};

class aGraphServer final {
public:
    // The blend word: bits 0-3 the frame-buffer blend (0 alpha, 1 additive), bits 8-11 the
    // colour operation (0 modulate, 0x100 add, 0x200 texture - colour, 0x300 colour - texture,
    // 0x400 colour only); other values of either part leave that part as it is.
    using BlendMode = u32;

    // Opens the window and the device on the video system (full screen or windowed, vsync as
    // asked, the window centred in the display's work area) and logs the display modes and the
    // device report. Throws a u32 error code of the application (0x8A760001: no video;
    // 0x8A760003: no device). Screenshot folders are made through the file server (null: their
    // names are used as they are). The video system must outlive the graph server.
    aGraphServer(platform::VideoSystem& video, aFileServer* files, u16 width, u16 height, bool fullscreen,
        bool hiColor, const char* title, u16 iconId, bool vsync, bool multithreaded);
    ~aGraphServer();
    aGraphServer(const aGraphServer&) = delete;
    aGraphServer& operator=(const aGraphServer&) = delete;

    // Window and mode.
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return m_fullscreen; }
    bool isVSync() const { return m_vsync; }
    bool isHiColor() const { return m_hiColor; }
    // The desktop's refresh rate in Hz as the device reported it; 0 when unknown.
    u32 desktopRefreshRate() const { return m_desktopRefreshRate; }
    u16 backBufferWidth() const { return m_backBufferWidth; }
    u16 backBufferHeight() const { return m_backBufferHeight; }
    u16 clientWidth() const { return m_clientWidth; }
    u16 clientHeight() const { return m_clientHeight; }
    // The mouse cursor's position in the window's client area, in window pixels; false when it
    // cannot be read.
    bool cursorClientPos(int& x, int& y) const;
    void minimizeWindow();
    void restoreWindow();
    void setTitle(const std::string& title);
    // The windowed window for a client of width x height inside the work area: client size
    // (scaled down to fit, keeping the aspect) and its top-left, centred.
    void calcWindowRect(int width, int height, platform::Rect& clientOut) const;
    void logDisplayMode(const char* label, const platform::DisplayMode& mode) const;
    // Sets the frame state up again after a mode switch; with reloadPending, every image is
    // loaded again from its file.
    void resetDevice();
    platform::RenderDevice& device() { return *m_device; }
    const platform::RenderDevice& device() const { return *m_device; }

    // The sprite cursor of this frame and where its top-left goes: drawn on top at the end of
    // the next endScene, then forgotten (the shell hands it down again for every frame). Null:
    // no sprite cursor.
    void setFrameCursor(const aAnim* cursor, int x, int y);
    // The sprite cursor handed down for the coming endScene and where it goes; null when none.
    const aAnim* frameCursor(int& x, int& y) const
    {
        x = m_frameCursorX;
        y = m_frameCursorY;
        return m_frameCursor;
    }

    // The frame.
    bool beginScene();
    void endScene();
    void setBlendMode(BlendMode mode);
    BlendMode getBlendMode() const { return m_blendMode; }
    void setTextureFilter(bool linear);
    void setViewport(const aRect16& viewport);
    const aRect16& getViewport() const { return m_viewport; }
    // globalColor = each value x 255, truncated.
    void setColor(float r, float g, float b, float a);
    bool isInScene() const { return m_inScene; }

    // Named fonts: created once under a name (a second creation under the name is logged and
    // ignored); *target points at the font while it exists.
    void createFont(const std::string& name, const aFontDesc& desc, platform::SystemFont** target);
    void deleteFont(const std::string& name);
    // The named font, or null when there is none or it could not be opened.
    platform::SystemFont* font(const std::string& name) const;
    void releaseFonts();
    void createSpriteAndFonts();

    // Saves the back buffer as "<folder>/<prefix>NNN.bmp" with the first free number, creating
    // the folder (an alias path) when needed. A back buffer that misses drawing dropped by
    // setRasterizing is still saved, and said on stderr: the picture is not the frame's.
    void saveScreenshot(const std::string& folder, const char* prefix);
    // Whether the frames from now on are drawn into the back buffer or only submitted, with
    // every texture and state change (see RenderDevice::setRasterizing): a replay that keeps
    // the pictures of a few frames draws only those. On from the start.
    void setRasterizing(bool on);
    bool isRasterizing() const { return m_rasterizing; }

    // Settings the game writes directly.
    i16 fpsTextX = 10, fpsTextY = 10;
    i16 maxFps = 0;        // frame cap, 0 = none
    bool showFps = false;  // draw the frame-rate text
    u32 clearColor = 0xFF000000;  // each frame is cleared to it; 0 = no clear
    bool gpuSync = false;
    bool reloadPending = false;
    // Colour multiplier of image drawing: A, R, G, B, each 0..255.
    i32 globalColor[4] = {255, 255, 255, 255};

    float currentFps() const { return m_currentFps; }

private:
    struct FontEntry {
        aFontDesc desc;
        platform::SystemFont** target;
        std::unique_ptr<platform::SystemFont> font;
    };

    void reloadImages();
    void updateFrameRate(float now);

    platform::VideoSystem& m_video;
    aFileServer* m_files;
    std::unique_ptr<platform::RenderDevice> m_device;
    const aAnim* m_frameCursor = nullptr;
    int m_frameCursorX = 0, m_frameCursorY = 0;
    std::map<std::string, FontEntry> m_fonts;
    platform::SystemFont* m_systemFontPtr = nullptr;
    u16 m_backBufferWidth, m_backBufferHeight;
    u16 m_clientWidth = 0, m_clientHeight = 0;
    bool m_fullscreen;
    bool m_hiColor;
    bool m_vsync;
    bool m_inScene = false;
    bool m_rasterizing = true;
    BlendMode m_blendMode = 0;
    bool m_linearFilter = true;
    aRect16 m_viewport;
    u32 m_desktopRefreshRate = 0;
    int m_mode16Index = -1, m_mode32Index = -1;
    aTimer m_fpsTimer{false};
    float m_currentFps = 0;
    float m_fpsSum = 0;
    u32 m_fpsSamples = 0;
    // Frame-rate measurement: frames and seconds since the last one, taken every 0.3 s.
    bool m_firstFrameSeen = false;
    float m_previousNow = 0;
    u32 m_framesCounted = 0;
    float m_secondsCounted = 0;
    float m_lastMeasurement = 0;
};
