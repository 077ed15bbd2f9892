// The OpenGL device in a real window on an X server of the test's own, with no window manager:
// what the window really shows, read from the X server, against where the device says the
// picture is and where it maps the mouse.
#include "ox3k/platform/render_device.h"
#include "ox3k/platform/video_system.h"

#include "required_pieces.h"
#include "temp_dir.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h> // the tests have no SDL include path; SDL.h finds its siblings itself
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using testing_support::OwnXServer;
using testing_support::ScopedEnv;

// The window's pixels as the X server has them, top row first, as 0xRRGGBB.
struct Shown {
    int width = 0, height = 0;
    std::vector<u32> pixels;
    u32 at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0xFFFFFFFF;  // no colour of the picture
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The device's window is the one its context is current on.
Shown shownInWindow()
{
    Shown shown;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return shown;
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    XSync(display, False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, xwindow, &attributes) == 0)
        return shown;
    XImage* image = XGetImage(display, xwindow, 0, 0, static_cast<unsigned>(attributes.width),
        static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return shown;
    shown.width = attributes.width;
    shown.height = attributes.height;
    shown.pixels.reserve(static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height));
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            shown.pixels.push_back(static_cast<u32>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return shown;
}

// Lets the X server and SDL settle (the window mapped, a request granted or not).
void settle()
{
    for (int i = 0; i < 30; ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

struct Marker {
    const char* name;
    int x, y;  // a 16 x 16 square of the back buffer
    u32 argb;
    bool (*looksLike)(u32 rgb);  // as shown, perhaps scaled
};

int channel(u32 rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

const Marker kMarkers[] = {
    {"red, top left", 0, 0, 0xFFFF0000,
        [](u32 c) { return channel(c, 16) > 200 && channel(c, 8) < 60 && channel(c, 0) < 60; }},
    {"green, bottom right", 1008, 752, 0xFF00FF00,
        [](u32 c) { return channel(c, 8) > 200 && channel(c, 16) < 60 && channel(c, 0) < 60; }},
    {"yellow, middle", 504, 376, 0xFFFFFF00,
        [](u32 c) { return channel(c, 16) > 200 && channel(c, 8) > 200 && channel(c, 0) < 60; }},
};

void drawMarkedFrame(RenderDevice& device)
{
    device.beginFrame(0xFF0000FF);
    for (const Marker& m : kMarkers) {
        const float l = static_cast<float>(m.x), t = static_cast<float>(m.y), r = l + 16, b = t + 16;
        const Vertex corners[4] = {{l, t, 0, 0, m.argb}, {r, t, 0, 0, m.argb}, {r, b, 0, 0, m.argb}, {l, b, 0, 0, m.argb}};
        device.drawQuad(nullptr, corners);
    }
    device.endFrame();
}

// Every marker is on the screen where the device puts it, and a click anywhere on it maps back
// onto it.
void expectMarkersWhereTheDeviceSays(const RenderDevice& device, const Shown& shown)
{
    ASSERT_GT(shown.width, 0) << "no picture of the window";
    EXPECT_EQ(device.clientWidth(), shown.width);
    EXPECT_EQ(device.clientHeight(), shown.height);
    for (const Marker& m : kMarkers) {
        SCOPED_TRACE(m.name);
        int wx = 0, wy = 0;
        device.backBufferToWindow(m.x + 8, m.y + 8, wx, wy);
        EXPECT_TRUE(m.looksLike(shown.at(wx, wy))) << "at " << wx << "," << wy << ": " << std::hex << shown.at(wx, wy);
        int seen = 0;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                if (!m.looksLike(shown.at(x, y)))
                    continue;
                ++seen;
                int bx = 0, by = 0;
                device.windowToBackBuffer(x, y, bx, by);
                EXPECT_TRUE(bx >= m.x - 1 && bx <= m.x + 16 && by >= m.y - 1 && by <= m.y + 16)
                    << "window " << x << "," << y << " maps to " << bx << "," << by;
                if (::testing::Test::HasFailure())
                    return;
            }
        }
        EXPECT_GT(seen, 16) << "the marker is not on the screen";
    }
}

// Alt+Enter where no window manager grants full screen: SDL answers with the screen's size,
// but the window stays as it was. The picture must fit the window that is really there, and
// the mouse must map through that same fit; then the same after going back to a window.
TEST(RenderDeviceOnX, PictureAndMouseFollowTheWindowTheXServerReallyHas)
{
    OwnXServer server("1280x1024x24");
    if (server.display().empty())
        OX3K_SKIP_OR_FAIL_WITHOUT("Xvfb could not start here");
    ScopedEnv display("DISPLAY", server.display());
    ScopedEnv driver("SDL_VIDEODRIVER", std::string("x11"));

    RenderDevice::Config config;
    config.title = "render device on X";
    config.windowX = 128;
    config.windowY = 128;
    std::string error;
    auto device = makeSdlVideoSystem()->createDevice(config, &error);
    ASSERT_TRUE(device) << error;
    settle();
    drawMarkedFrame(*device);
    {
        SCOPED_TRACE("windowed 1024 x 768");
        expectMarkersWhereTheDeviceSays(*device, shownInWindow());
    }

    device->setFullscreen();
    settle();
    drawMarkedFrame(*device);
    {
        SCOPED_TRACE("full screen refused");
        const Shown shown = shownInWindow();
        EXPECT_EQ(shown.width, 1024);  // no window manager: the window keeps its size
        expectMarkersWhereTheDeviceSays(*device, shown);
    }

    device->setWindowed(100, 50, 800, 600);
    settle();
    drawMarkedFrame(*device);
    {
        SCOPED_TRACE("windowed 800 x 600");
        const Shown shown = shownInWindow();
        EXPECT_EQ(shown.width, 800);
        expectMarkersWhereTheDeviceSays(*device, shown);
    }
}

} // namespace
} // namespace platform
