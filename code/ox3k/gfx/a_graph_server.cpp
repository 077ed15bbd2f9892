// The graph server's window, device and modes.
#include "ox3k/gfx/a_graph_server.h"

#include "ox3k/gfx/a_image.h"
#include "ox3k/platform/desktop.h"
#include "ox3k/platform/system_font.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cctype>

namespace {

const char* yesNo(bool value) { return value ? "yes" : "no"; }

// The last dotted number of a version text ("4.5 (Core Profile) Mesa 22.3.6" gives 22.3.6), as
// up to four parts.
void versionParts(const std::string& text, unsigned parts[4])
{
    std::fill(parts, parts + 4, 0u);
    std::size_t best = std::string::npos;
    // Only a digit at the start or after a space opens a candidate, and a later one replaces an
    // earlier one, so the inner digits of "22.3.6" are not taken for a start. Text without a
    // candidate leaves all four parts 0.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) && (i == 0 || text[i - 1] == ' '))
            best = i;
    }
    if (best == std::string::npos)
        return;
    int n = 0;
    for (std::size_t i = best; i < text.size() && n < 4;) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            break;
        unsigned value = 0;
        // The bound keeps a long run of digits from overflowing: a part takes at most six digits,
        // so "1234567" yields 123456, and the 7 left over ends the parse because it is no dot.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000)
            value = value * 10 + static_cast<unsigned>(text[i++] - '0');
        parts[n++] = value;
        if (i < text.size() && text[i] == '.')
            ++i;
        else
            break;
    }
}

} // namespace

// A negative memoryMB means the size is unknown. The line then tells a software renderer,
// recognised by its name in any letter case, from an adapter that reports no memory.
std::string adapterLogLine(const platform::GpuInfo& gpu)
{
    if (gpu.memoryMB >= 0)
        return "Adapter: " + gpu.renderer + " " + std::to_string(gpu.memoryMB) + " MB";
    std::string lower = gpu.renderer;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool software = lower.find("llvmpipe") != std::string::npos || lower.find("softpipe") != std::string::npos
        || lower.find("swrast") != std::string::npos || lower.find("software") != std::string::npos;
    return "Adapter: " + gpu.renderer + (software ? ", software, in system memory" : ", memory not reported");
}

// Works in a fixed order: desktop mode, list of full-screen modes, device, log, fonts. The first
// and third steps can fail and throw a u32 code; the destructor does not run then, so its closing
// log line is not written. The icon and multithreading arguments are ignored.
aGraphServer::aGraphServer(platform::VideoSystem& video, aFileServer* files, u16 width, u16 height, bool fullscreen,
    bool hiColor, const char* title, u16 /*iconId*/, bool vsync, bool /*multithreaded*/)
    : m_video(video)
    , m_files(files)
    , m_backBufferWidth(width)
    , m_backBufferHeight(height)
    , m_fullscreen(fullscreen)
    , m_hiColor(hiColor)
    , m_vsync(vsync)
    , m_viewport{0, 0, width, height}
{
    // The display: its modes stand in for the adapter's.
    const auto desktop = m_video.desktopDisplayMode();
    if (!desktop) {
        a_log("aGraphServer. Error create D3D object");
        throw u32{0x8A760001};
    }
    logDisplayMode("Detected  windowed  mode:", *desktop);

    // Full screen shows the back buffer scaled on the desktop's own mode, so a missing mode of
    // the back buffer's size is only reported, never a reason to fail.
    int best16 = -1, best32 = -1;
    // Starting from -1 lets a mode with refresh rate 0 still be selected. With >= the later of two
    // equal rates wins: 60, 75, 75 selects the third entry.
    const auto modes = m_video.displayModes();
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const platform::DisplayMode& mode = modes[i];
        if (mode.width != width || mode.height != height)
            continue;
        logDisplayMode("Detected fullscreen mode:", mode);
        if (mode.format == platform::PixelFormat::R5G6B5 && mode.refreshRate >= best16) {
            best16 = mode.refreshRate;
            m_mode16Index = static_cast<int>(i);
        } else if (mode.format == platform::PixelFormat::X8R8G8B8 && mode.refreshRate >= best32) {
            best32 = mode.refreshRate;
            m_mode32Index = static_cast<int>(i);
        }
    }
    if (m_mode16Index >= 0)
        logDisplayMode("Selected fullscreen 16 bit mode:", modes[static_cast<std::size_t>(m_mode16Index)]);
    else
        a_log("aGraphServer. 16 bit fullscreen mode not found");
    if (m_mode32Index >= 0)
        logDisplayMode("Selected fullscreen 32 bit mode:", modes[static_cast<std::size_t>(m_mode32Index)]);
    else
        a_log("aGraphServer. 32 bit fullscreen mode not found");

    platform::RenderDevice::Config config;
    config.title = title ? title : "";
    config.backBufferWidth = width;
    config.backBufferHeight = height;
    config.fullscreen = fullscreen;
    config.vsync = vsync;
    platform::Rect client;
    // Computed for full screen too, so the device's configuration holds a window rectangle in
    // either case. It reads the back buffer members, which the initialiser list has already set.
    calcWindowRect(width, height, client);
    config.windowX = client.left;
    config.windowY = client.top;
    config.clientWidth = client.width();
    config.clientHeight = client.height();
    std::string error;
    m_device = m_video.createDevice(config, &error);
    if (!m_device) {
        // The error text "video" shares its message and code with the missing desktop mode above;
        // other texts are logged and get the second code.
        if (error == "video")
            a_log("aGraphServer. Error create D3D object");
        else
            a_log("aGraphServer. Error create device object (%s)", error.c_str());
        throw u32{error == "video" ? 0x8A760001u : 0x8A760003u};
    }
    // In full screen the client size is the back buffer's size, not the window rectangle just
    // calculated; setFullscreen keeps the same rule.
    m_clientWidth = static_cast<u16>(fullscreen ? width : client.width());
    m_clientHeight = static_cast<u16>(fullscreen ? height : client.height());

    const platform::GpuInfo gpu = m_device->gpuInfo();
    unsigned version[4];
    versionParts(gpu.version, version);
    a_log_text(kLogRule);
    a_log_text(adapterLogLine(gpu).c_str());
    a_log("Driver:  %s, version %u.%u.%u.%u", gpu.vendor.c_str(), version[0], version[1], version[2], version[3]);
    a_log_text(kLogRule);

    // In this block only the maximum texture size, which also serves as the aspect ratio, is read
    // from the device. The other values are constants, so they say nothing about the adapter in
    // use.
    a_log("aGraphServer. Getting %s device capabilities", "HAL");
    a_log_text("");
    a_log_text("----------------- Adapter capabilities --------------------------");
    a_log("        Can render windowed: %s", yesNo(true));
    a_log("        Can manage resource: %s", yesNo(true));
    a_log("           Dynamic textures: %s", yesNo(true));
    a_log("      No 2D During 3D Scene: %s", yesNo(false));
    a_log("     Presentation intervals: %s", "imm 1 ");
    a_log("  Separate texture memories: %s", yesNo(false));
    a_log("  Texture non local vid mem: %s", yesNo(false));
    a_log("      Texture system memory: %s", yesNo(false));
    a_log("       Texture video memory: %s", yesNo(true));
    a_log("      Source blend SRCALPHA: %s", yesNo(true));
    a_log("     Dest blend INVSRCALPHA: %s", yesNo(true));
    a_log("             Dest blend ONE: %s", yesNo(true));
    a_log("           Max texture size: %ix%i", gpu.maxTextureSize, gpu.maxTextureSize);
    a_log("   Max texture aspect ratio: %i", gpu.maxTextureSize);
    a_log("                 Power of 2: %s", yesNo(false));
    a_log("                Square only: %s", yesNo(false));
    a_log("               Alpha pixels: %s", yesNo(true));
    a_log("        Max primitive count: %i", 65535);
    a_log_text(kLogRule);
    a_log_text("");
    a_log("aGraphServer: HARDWARE_VERTEXPROCESSING");

    // A negative rate is raised to 0 first, as the cast to u32 would turn it into a huge number.
    m_desktopRefreshRate = static_cast<u32>(std::max(0, desktop->refreshRate));
    createSpriteAndFonts();
    // The name is the key by which the destructor deletes this font. reloadImages draws its notice
    // through the pointer passed here.
    createFont("__system__", aFontDesc{15, true, "DejaVu Sans"}, &m_systemFontPtr);
}

// The fonts go while the device still exists, and the device is then released explicitly, before
// the last log line.
aGraphServer::~aGraphServer()
{
    deleteFont("__system__");
    m_fonts.clear();
    m_device.reset();
    // With no samples the divisor becomes 1, so a run without frames does not divide by zero.
    a_log("aGraphServer. Average fps %4.1f", static_cast<double>(m_fpsSum / static_cast<float>(m_fpsSamples ? m_fpsSamples : 1)));
}

void aGraphServer::logDisplayMode(const char* label, const platform::DisplayMode& mode) const
{
    a_log("aGraphServer. %s %4ix%4i %3iHz %i", label, mode.width, mode.height, mode.refreshRate,
        static_cast<int>(mode.format));
}

// Centres the client in the work area and shrinks it, keeping its proportions, when it does not
// fit; it is never enlarged. A 1600x1200 back buffer in a 1280x900 area at the origin gives s =
// min(0.8, 0.75) = 0.75, hence 1200x900 at left 40, top 0. Pass the back buffer's size, since the
// shrunk size is taken from those members.
void aGraphServer::calcWindowRect(int width, int height, platform::Rect& client) const
{
    // The window manager draws the frame outside the client area, so the whole work area is
    // space for the client.
    // Asked afresh each time: the desktop's panels may have moved since the last switch.
    platform::Rect area = m_video.workArea();
    // An empty work area is replaced by one of exactly the requested size, which makes s 1 and
    // places the window at 0, 0. The divisions by width and height below need both to be above
    // zero.
    if (area.width() <= 0 || area.height() <= 0)
        area = {0, 0, width, height};
    const float s = std::min(static_cast<float>(area.width()) / static_cast<float>(width),
        static_cast<float>(area.height()) / static_cast<float>(height));
    int clientWidth = width;
    int clientHeight = height;
    if (s < 1.0f) {
        clientWidth = static_cast<int>(static_cast<float>(m_backBufferWidth) * s);
        clientHeight = static_cast<int>(static_cast<float>(m_backBufferHeight) * s);
    }
    client.left = area.left + (area.width() - clientWidth) / 2;
    client.top = area.top + (area.height() - clientHeight) / 2;
    client.right = client.left + clientWidth;
    client.bottom = client.top + clientHeight;
}

// Asking for the current state returns at once, without resetting the device. Otherwise the client
// size and the device's window change first, and resetDevice then rebuilds the state drawn with.
void aGraphServer::setFullscreen(bool fullscreen)
{
    if (fullscreen == m_fullscreen)
        return;
    m_fullscreen = fullscreen;
    if (fullscreen) {
        m_clientWidth = m_backBufferWidth;
        m_clientHeight = m_backBufferHeight;
        m_device->setFullscreen();
        a_log("aGraphServer. Switched to full screen");
    } else {
        platform::Rect client;
        // The rectangle is worked out again on each return to a window, so an earlier window
        // position is not restored.
        calcWindowRect(m_backBufferWidth, m_backBufferHeight, client);
        m_clientWidth = static_cast<u16>(client.width());
        m_clientHeight = static_cast<u16>(client.height());
        m_device->setWindowed(client.left, client.top, client.width(), client.height());
        a_log("aGraphServer. Switched to a window of %ux%u", m_clientWidth, m_clientHeight);
    }
    resetDevice();
}

void aGraphServer::resetDevice()
{
    // The device is never lost here: the frame's state is simply set up again. Images keep
    // their textures; a pending reload rebuilds them from their files.
    if (reloadPending)
        reloadImages();
    // Images are reloaded before this point because the loading notice needs the system font. The
    // fonts are then released and set up again along with the full-size viewport.
    releaseFonts();
    m_viewport = {0, 0, m_backBufferWidth, m_backBufferHeight};
    createSpriteAndFonts();
    reloadPending = false;
    // When the desktop mode cannot be read, the previous refresh rate is kept.
    if (const auto desktop = m_video.desktopDisplayMode())
        m_desktopRefreshRate = static_cast<u32>(std::max(0, desktop->refreshRate));
}

bool aGraphServer::cursorClientPos(int& x, int& y) const { return m_device->cursorInWindow(x, y); }

void aGraphServer::minimizeWindow() { m_device->minimize(); }

void aGraphServer::restoreWindow() { m_device->restore(); }

void aGraphServer::setTitle(const std::string& title) { m_device->setTitle(title); }

// Runs in two passes, so every image of this server has released its textures before the first one
// loads again. The list is shared between servers, hence the test of graph in both passes.
void aGraphServer::reloadImages()
{
    // Every image in registry order: textures released, then loaded again from their files
    // (blank images keep their pixels).
    for (aImage::SharedData* data : aImage::ms_SharedList)
        if (data->graph == this)
            data->releaseTextures(false);
    aTimer elapsed(false);
    bool loadingShown = false;
    for (aImage::SharedData* data : aImage::ms_SharedList) {
        if (data->graph != this)
            continue;
        // The time is looked at only between images, so one slow image delays the notice until it
        // has finished. It is drawn at most once per reload, and not at all without a system font.
        if (!loadingShown && elapsed.getMilliseconds() > 1000 && m_systemFontPtr) {
            loadingShown = true;
            // The notice gets a complete frame of its own, so reloadImages must not be called
            // between another beginFrame and endFrame.
            m_device->beginFrame(0xFF000000);
            m_systemFontPtr->draw("LOADING",
                platform::Rect{0, m_backBufferHeight / 2, m_backBufferWidth - 1, m_backBufferHeight / 2 + 20}, 0xFFFFFFFF,
                platform::SystemFont::Align::Center);
            m_device->endFrame();
        }
        data->loadTexture();
    }
}
