// The null drawing device and null video system, checked against the OpenGL device where they
// must agree (draw calls, the letterbox) and on their own where they stand in for it.
#include "ox3k/platform/null_render_device.h"
#include "ox3k/platform/video_system.h"

#include <SDL2/SDL.h> // the tests have no SDL include path; SDL.h finds its siblings itself

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr u32 kBlack = 0xFF000000;

// Back buffer and client area are set separately, since the two sizes together decide the
// letterbox; the window position keeps the Config defaults unless a test changes it afterwards.
RenderDevice::Config windowConfig(int backWidth, int backHeight, int clientWidth, int clientHeight,
    bool fullscreen = false)
{
    RenderDevice::Config config;
    config.title = "twin test";
    config.backBufferWidth = backWidth;
    config.backBufferHeight = backHeight;
    config.clientWidth = clientWidth;
    config.clientHeight = clientHeight;
    config.fullscreen = fullscreen;
    return config;
}

std::unique_ptr<RenderDevice> openGlDevice(const RenderDevice::Config& config)
{
    // Tests run headless; ctest sets this too.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto device = makeSdlVideoSystem()->createDevice(config, &error);
    // A non-void helper cannot use ASSERT, so a failure is recorded here and null is returned;
    // callers need their own ASSERT before using the device.
    EXPECT_TRUE(device) << "create failed: " << error;
    return device;
}

std::unique_ptr<NullRenderDevice> nullDevice(const RenderDevice::Config& config)
{
    std::string error;
    auto device = makeNullVideoSystem()->createNullDevice(config, &error);
    EXPECT_TRUE(device) << "create failed: " << error;
    return device;
}

// ---------------------------------------------------------------------------------------------
// Draw calls: one rule on every device

// What a sequence draws with: its device and two textures it may change or destroy.
struct Scene {
    RenderDevice& device;
    std::unique_ptr<Texture> a, b;

    // Draws a 2x2 quad whose corners run round the edge from the top left, with the whole texture
    // on it; a null texture draws it untextured. The default x puts repeated quads on top of each
    // other, which does not matter to the count.
    void quad(const Texture* texture, float x = 0)
    {
        const Vertex corners[4] = {{x, 0, 0, 0, 0xFFFFFFFF}, {x + 2, 0, 1, 0, 0xFFFFFFFF}, {x + 2, 2, 1, 1, 0xFFFFFFFF},
            {x, 2, 0, 1, 0xFFFFFFFF}};
        device.drawQuad(texture, corners);
    }
};

struct DrawCallCase {
    const char* name;
    std::function<void(Scene&)> steps;
    u32 drawCalls;
};

// Runs the steps in a fresh frame on the device and returns the draw calls after a flush.
u32 drawCallsOf(RenderDevice& device, const DrawCallCase& c)
{
    Scene scene{device, Texture::create(device, 2, 2, PixelFormat::A8R8G8B8),
        Texture::create(device, 2, 2, PixelFormat::A4R4G4B4)};
    // An earlier case may have left its own filter, blending or clip on the shared device, so the
    // starting state is set in full. beginFrame would not do: it restarts the count but keeps the
    // filter.
    device.setBlendFunc(BlendFunc::Alpha);
    device.setColorOp(ColorOp::Modulate);
    device.setLinearFilter(true);
    device.setClip(0, 0, device.backBufferWidth(), device.backBufferHeight());
    device.beginFrame(kBlack);
    c.steps(scene);
    // Draws what is still waiting in the batch; without it the last batch would be missing from
    // the count.
    device.flush();
    return device.drawCalls();
}

// Both devices gather primitives into a batch and count one draw call when something forces it
// out. The table pins what does: another texture or state at the next primitive, an upload to or
// the destruction of the batched texture, a read-back, the end of a frame, or a full batch. Each
// count is checked on the OpenGL device too, so that the null device's number can stand in for it.
TEST(DeviceTwins, CountTheSameDrawCallsForTheSameStateChanges)
{
    const Vertex strip[4] = {{0, 10, 0, 0, 0xFFFFFFFF}, {4, 10, 0, 0, 0xFFFFFFFF}, {0, 14, 0, 0, 0xFFFFFFFF},
        {4, 14, 0, 0, 0xFFFFFFFF}};
    const DrawCallCase cases[] = {
        {"nothing drawn", [](Scene&) {}, 0},
        {"one texture, many quads",
            [](Scene& s) {
                for (int i = 0; i < 10; ++i) s.quad(s.a.get(), static_cast<float>(i * 3));
            },
            1},
        {"alternating textures",
            [](Scene& s) {
                // Even turns use a and odd turns b, so each of the six quads needs its own call.
                for (int i = 0; i < 6; ++i) s.quad(i % 2 ? s.b.get() : s.a.get());
            },
            6},
        {"blend function change",
            [](Scene& s) {
                s.quad(s.a.get());
                s.device.setBlendFunc(BlendFunc::Additive);
                s.quad(s.a.get());
            },
            2},
        {"colour operation change",
            [](Scene& s) {
                s.quad(s.a.get());
                s.device.setColorOp(ColorOp::Subtract);
                s.quad(s.a.get());
            },
            2},
        {"filter change",
            [](Scene& s) {
                s.quad(s.a.get());
                s.device.setLinearFilter(false);
                s.quad(s.a.get());
            },
            2},
        {"clip change",
            [](Scene& s) {
                s.quad(s.a.get());
                s.device.setClip(1, 1, 5, 5);
                s.quad(s.a.get());
            },
            2},
        {"states changed and put back between primitives",
            [](Scene& s) {
                // The state is compared when a primitive is drawn, not when a setter runs. All
                // four settings are back at their starting values by the second quad: the last
                // clip, -10 to 990, is cut to 64x48.
                s.quad(s.a.get());
                s.device.setBlendFunc(BlendFunc::Additive);
                s.device.setColorOp(ColorOp::Add);
                s.device.setLinearFilter(false);
                s.device.setClip(1, 1, 5, 5);
                s.device.setBlendFunc(BlendFunc::Alpha);
                s.device.setColorOp(ColorOp::Modulate);
                s.device.setLinearFilter(true);
                s.device.setClip(-10, -10, 1000, 1000);  // cut to the same whole back buffer
                s.quad(s.a.get());
            },
            1},
        {"empty clip draws nothing",
            [](Scene& s) {
                // Zero width makes the clip empty, so neither the textured nor the plain quad may
                // open a batch.
                s.device.setClip(5, 5, 0, 3);
                s.quad(s.a.get());
                s.quad(nullptr);
            },
            0},
        {"untextured primitives join the null texture's batch",
            [&strip](Scene& s) {
                // The primitive type is not part of the batch state: a quad and five other kinds,
                // all without a texture, go out together.
                s.quad(nullptr);
                for (PrimitiveType type : {PrimitiveType::TriangleStrip, PrimitiveType::TriangleFan,
                         PrimitiveType::LineStrip, PrimitiveType::Lines, PrimitiveType::Points}) {
                    s.device.drawPrimitive(type, strip, 4);
                }
            },
            1},
        {"primitives too short to draw keep the batch",
            [&strip](Scene& s) {
                // A line needs two vertices, a fan three and points one, and each call here is one
                // short. These calls carry no texture, so if they reached the batch they would
                // split the two textured quads.
                s.quad(s.a.get());
                s.device.drawPrimitive(PrimitiveType::Lines, strip, 1);
                s.device.drawPrimitive(PrimitiveType::TriangleFan, strip, 2);
                s.device.drawPrimitive(PrimitiveType::Points, strip, 0);
                s.quad(s.a.get());
            },
            1},
        {"upload of the batched texture",
            [](Scene& s) {
                // The first quad must be drawn with the old pixels, so the upload sends the batch
                // out first.
                s.quad(s.a.get());
                s.a->uploadAll();
                s.quad(s.a.get());
            },
            2},
        {"upload of another texture",
            [](Scene& s) {
                // Uploading b cannot affect quads that use a, and the upload to a starts at 5,5 in
                // a 2x2 texture, so it sends nothing and the batch stays open.
                s.quad(s.a.get());
                s.b->upload(0, 0, 1, 1);
                s.a->upload(5, 5, 1, 1);  // outside the texture: nothing is sent
                s.quad(s.a.get());
            },
            1},
        {"destroying the batched texture",
            [](Scene& s) {
                // The waiting quad still needs a, so destroying a draws it first; that is one
                // call. Destroying b adds none, and the untextured quad is the second.
                s.quad(s.a.get());
                s.a.reset();
                s.b.reset();
                s.quad(nullptr);
            },
            2},
        {"reading the back buffer",
            [](Scene& s) {
                s.quad(s.a.get());
                s.device.readBackBuffer(0, 0, 1, 1);
                s.quad(s.a.get());
            },
            2},
        {"end of frame",
            [](Scene& s) {
                s.quad(s.a.get());
                s.device.endFrame();
                s.quad(s.a.get());
            },
            2},
        {"a new frame counts from zero",
            [](Scene& s) {
                s.quad(s.a.get());
                s.quad(s.b.get());
                s.device.beginFrame(0);
                s.quad(s.b.get());
            },
            1},
        {"a new frame resets blending but keeps the filter",
            [](Scene& s) {
                // Setting Alpha and Modulate again after beginFrame costs no call, which shows it
                // had already restored them, and setting the filter off again shows it was still
                // off. A wrong reset would split the three quads and give more than one call.
                s.device.setBlendFunc(BlendFunc::Additive);
                s.device.setColorOp(ColorOp::Add);
                s.device.setLinearFilter(false);
                s.device.beginFrame(0);
                s.quad(s.a.get());
                s.device.setBlendFunc(BlendFunc::Alpha);
                s.device.setColorOp(ColorOp::Modulate);
                s.quad(s.a.get());
                s.device.setLinearFilter(false);
                s.quad(s.a.get());
            },
            1},
        {"a full batch is drawn (8192 quads)",
            [](Scene& s) {
                for (int i = 0; i < 8192; ++i) s.quad(s.a.get());
            },
            1},
        {"a full batch is drawn (8193 quads)",
            [](Scene& s) {
                for (int i = 0; i < 8193; ++i) s.quad(s.a.get());
            },
            2},
        {"points fill a batch too",
            [](Scene& s) {
                // A point takes as much room as a quad: 8192 fill the batch and one more needs
                // another.
                std::vector<Vertex> points(8193);
                s.device.drawPrimitive(PrimitiveType::Points, points.data(), 8192);
                s.device.drawPrimitive(PrimitiveType::Points, points.data(), 1);
            },
            2},
    };
    auto gl = openGlDevice(windowConfig(64, 48, 64, 48));
    ASSERT_TRUE(gl);
    auto null = nullDevice(windowConfig(64, 48, 64, 48));
    ASSERT_TRUE(null);
    for (const DrawCallCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawCallsOf(*gl, c), c.drawCalls) << "OpenGL device";
        EXPECT_EQ(drawCallsOf(*null, c), c.drawCalls) << "null device";
    }
}

TEST(DeviceTwins, MapWindowPixelsThroughTheSameLetterbox)
{
    // change runs after creation on both devices; when it is null, the configuration alone must
    // give clientWidth and clientHeight. Full screen takes the display's size, so a 64x32 back
    // buffer there scales by 16 to 1024x512, with bars of 128 above and below.
    struct Case {
        const char* name;
        RenderDevice::Config config;
        std::function<void(RenderDevice&)> change;
        int clientWidth, clientHeight;
    };
    // The offscreen display and the null video system's display are both 1024x768.
    const Case cases[] = {
        {"scaled without bars", windowConfig(1024, 768, 800, 600), nullptr, 800, 600},
        {"bars left and right", windowConfig(64, 48, 64, 48),
            [](RenderDevice& d) { d.setWindowed(0, 0, 128, 48); }, 128, 48},
        {"bars above and below", windowConfig(64, 32, 64, 64), nullptr, 64, 64},
        {"full screen, another aspect", windowConfig(64, 32, 64, 32, true), nullptr, 1024, 768},
        {"full screen after windowed", windowConfig(16, 12, 40, 12), [](RenderDevice& d) { d.setFullscreen(); },
            1024, 768},
        {"windowed after full screen", windowConfig(64, 32, 64, 32, true),
            [](RenderDevice& d) { d.setWindowed(10, 20, 100, 50); }, 100, 50},
    };
    // Each pair is used as a window position and as a back buffer position. In the 128x48 window
    // the 64x48 picture starts at x 32, so 31 lies in the left bar and 32 is the first picture
    // column. Negative and far-off points check that the devices agree outside the picture too,
    // rounding included.
    const int points[][2] = {{0, 0}, {-10, 0}, {31, 17}, {32, 0}, {64, 24}, {400, 300}, {512, 384}, {799, 599},
        {1023, 639}, {1500, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto gl = openGlDevice(c.config);
        ASSERT_TRUE(gl);
        auto null = nullDevice(c.config);
        ASSERT_TRUE(null);
        for (RenderDevice* device : {gl.get(), static_cast<RenderDevice*>(null.get())}) {
            if (c.change) c.change(*device);
            EXPECT_EQ(device->clientWidth(), c.clientWidth);
            EXPECT_EQ(device->clientHeight(), c.clientHeight);
        }
        EXPECT_EQ(null->isFullscreen(), gl->isFullscreen());
        for (const auto& p : points) {
            int glX = 0, glY = 0, nullX = 0, nullY = 0;
            gl->windowToBackBuffer(p[0], p[1], glX, glY);
            null->windowToBackBuffer(p[0], p[1], nullX, nullY);
            EXPECT_EQ(nullX, glX) << "window " << p[0] << "," << p[1];
            EXPECT_EQ(nullY, glY) << "window " << p[0] << "," << p[1];
            // The reverse mapping is compared between the devices, not with the point started
            // from, since scaling loses positions: at scale 16, many window pixels share one back
            // buffer pixel.
            gl->backBufferToWindow(p[0], p[1], glX, glY);
            null->backBufferToWindow(p[0], p[1], nullX, nullY);
            EXPECT_EQ(nullX, glX) << "back buffer " << p[0] << "," << p[1];
            EXPECT_EQ(nullY, glY) << "back buffer " << p[0] << "," << p[1];
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The null device on its own

TEST(NullRenderDevice, KeepsTheWindowState)
{
    RenderDevice::Config config = windowConfig(1024, 768, 800, 600);
    // 112 and 84 centre an 800x600 window on 1024x768: (1024 - 800) / 2 and (768 - 600) / 2. The
    // device reports them as given.
    config.windowX = 112;
    config.windowY = 84;
    auto device = nullDevice(config);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->title(), "twin test");
    EXPECT_EQ(device->windowX(), 112);
    EXPECT_EQ(device->windowY(), 84);
    EXPECT_FALSE(device->isFullscreen());
    EXPECT_FALSE(device->isMinimized());
    EXPECT_EQ(device->backBufferWidth(), 1024);
    EXPECT_EQ(device->backBufferHeight(), 768);

    device->setTitle("another title");
    EXPECT_EQ(device->title(), "another title");
    device->minimize();
    EXPECT_TRUE(device->isMinimized());
    device->restore();
    EXPECT_FALSE(device->isMinimized());

    device->setFullscreen();
    EXPECT_TRUE(device->isFullscreen());
    EXPECT_EQ(device->clientWidth(), 1024);
    device->setWindowed(5, 6, 640, 480);
    EXPECT_FALSE(device->isFullscreen());
    EXPECT_EQ(device->windowX(), 5);
    EXPECT_EQ(device->windowY(), 6);
    EXPECT_EQ(device->clientWidth(), 640);
    EXPECT_EQ(device->clientHeight(), 480);
}

TEST(NullRenderDevice, FullScreenFillsTheConfiguredDisplay)
{
    struct Case {
        const char* name;
        std::optional<DisplayMode> desktop;
        int clientWidth, clientHeight;
    };
    const Case cases[] = {
        {"a wide display", DisplayMode{1920, 1080, 60, PixelFormat::X8R8G8B8}, 1920, 1080},
        {"no display: the back buffer's size", std::nullopt, 320, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto video = makeNullVideoSystem();
        video->setDesktopDisplayMode(c.desktop);
        std::string error;
        auto device = video->createNullDevice(windowConfig(320, 200, 320, 200, true), &error);
        ASSERT_TRUE(device) << error;
        EXPECT_EQ(device->clientWidth(), c.clientWidth);
        EXPECT_EQ(device->clientHeight(), c.clientHeight);
    }
    // 320x200 on 1920x1080: a 1728x1080 picture at x = 96.
    auto video = makeNullVideoSystem();
    video->setDesktopDisplayMode(DisplayMode{1920, 1080, 60, PixelFormat::X8R8G8B8});
    auto device = video->createNullDevice(windowConfig(320, 200, 320, 200, true), nullptr);
    ASSERT_TRUE(device);
    int x = 0, y = 0;
    // The scale is 1080 / 200 = 5.4, so 864 pixels into the picture is 864 / 5.4 = 160 and y is
    // 540 / 5.4 = 100, the middle of the back buffer.
    device->windowToBackBuffer(96 + 864, 540, x, y);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 100);
    // -96 / 5.4 is about -17.8 and becomes -17: the result is cut towards zero, not rounded down,
    // and a point in the bar is not clamped to the edge.
    device->windowToBackBuffer(0, 0, x, y);
    EXPECT_EQ(x, -17);
}

TEST(NullRenderDevice, ReportsTheCursorOnlyOnceATestSetsIt)
{
    auto device = nullDevice(windowConfig(64, 48, 64, 48));
    ASSERT_TRUE(device);
    int x = -1, y = -1;
    EXPECT_FALSE(device->cursorInWindow(x, y));
    // A position outside the window is kept as it is, so y may be negative; before this call
    // cursorInWindow reports false.
    device->setCursorInWindow(30, -4);
    ASSERT_TRUE(device->cursorInWindow(x, y));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, -4);
}

TEST(NullRenderDevice, TexturesKeepTheirCpuCopies)
{
    auto device = nullDevice(windowConfig(64, 48, 64, 48));
    ASSERT_TRUE(device);
    // Widths of 3 and 5 show that rows are not padded: the pitch is 3 * 4 = 12 and 5 * 2 = 10
    // bytes.
    auto wide = Texture::create(*device, 3, 2, PixelFormat::A8R8G8B8);
    auto narrow = Texture::create(*device, 5, 4, PixelFormat::R5G6B5);
    ASSERT_TRUE(wide);
    ASSERT_TRUE(narrow);
    EXPECT_NE(wide->handle(), 0u);
    EXPECT_NE(narrow->handle(), 0u);
    EXPECT_NE(wide->handle(), narrow->handle());
    EXPECT_EQ(wide->pitch(), 12);
    EXPECT_EQ(narrow->pitch(), 10);
    for (int i = 0; i < narrow->pitch() * narrow->height(); ++i) EXPECT_EQ(narrow->pixels()[i], 0) << i;

    // Written, uploaded and drawn: the copy is what was written.
    const u32 texel = 0x80FF4020;
    // One row plus 4 bytes is texel 1,1, the same one the 1x1 upload below sends.
    std::memcpy(wide->pixels() + wide->pitch() + 4, &texel, 4);
    const u16 word = 0xF81F;
    // Byte 3 * 10 + 8 = 38 is texel 4,3, the last of the 5x4 texture; memcpy avoids writing a word
    // through a cast byte pointer.
    std::memcpy(narrow->pixels() + 3 * narrow->pitch() + 8, &word, 2);
    wide->upload(1, 1, 1, 1);
    narrow->uploadAll();
    // Uploads clipped to nothing are not sent, so not counted.
    wide->upload(3, 0, 2, 2);
    // The upload above starts at x 3, just past the last column, and this one has no width, so the
    // count must stay at 1.
    wide->upload(0, 0, 0, 2);
    EXPECT_EQ(wide->uploadCount(), 1u);
    EXPECT_EQ(narrow->uploadCount(), 1u);
    device->beginFrame(kBlack);
    const Vertex corners[4] = {{0, 0, 0, 0, 0xFFFFFFFF}, {3, 0, 1, 0, 0xFFFFFFFF}, {3, 2, 1, 1, 0xFFFFFFFF},
        {0, 2, 0, 1, 0xFFFFFFFF}};
    device->drawQuad(wide.get(), corners);
    device->endFrame();
    u32 readTexel = 0;
    std::memcpy(&readTexel, wide->pixels() + wide->pitch() + 4, 4);
    EXPECT_EQ(readTexel, texel);
    u16 readWord = 0;
    std::memcpy(&readWord, narrow->pixels() + 3 * narrow->pitch() + 8, 2);
    EXPECT_EQ(readWord, word);

    // The same limits as any device.
    EXPECT_EQ(device->gpuInfo().maxTextureSize, NullRenderDevice::kMaxTextureSize);
    // The limit itself is allowed and one more is refused. X8R8G8B8 serves as a display format in
    // these tests but cannot be a texture's.
    EXPECT_TRUE(Texture::create(*device, NullRenderDevice::kMaxTextureSize, 1, PixelFormat::A4R4G4B4));
    EXPECT_FALSE(Texture::create(*device, NullRenderDevice::kMaxTextureSize + 1, 1, PixelFormat::A4R4G4B4));
    EXPECT_FALSE(Texture::create(*device, 0, 4, PixelFormat::A8R8G8B8));
    EXPECT_FALSE(Texture::create(*device, 4, 4, PixelFormat::X8R8G8B8));
    EXPECT_FALSE(Texture::create(*device, 4, 4, PixelFormat::Unknown));
}

// A texture made for rows: with a CPU copy, what uploadRows sends lands in it; without one there
// is nothing to read or re-upload, until a copy is restored (and filled by the caller: nothing
// goes to the device). Bands sent from the top to the bottom count as a whole upload for opacity.
TEST(NullRenderDevice, TexturesForRowsKeepACopyOnlyWhenAskedAndTellOpacityFromTheirBands)
{
    auto device = nullDevice(windowConfig(64, 48, 64, 48));
    ASSERT_TRUE(device);
    // A band of two rows of four texels. Index 5 is row 1, column 1 (5 = 1 * 4 + 1), and its alpha
    // of 0x80 makes the whole band see-through.
    const std::vector<u32> opaqueRows(4 * 2, 0xFF102030u);
    std::vector<u32> seeThroughRows = opaqueRows;
    seeThroughRows[5] = 0x80102030u;
    const auto bytes = [](const std::vector<u32>& rows) { return reinterpret_cast<const u8*>(rows.data()); };

    auto kept = Texture::createForRows(*device, 4, 6, PixelFormat::A8R8G8B8, true);
    auto bare = Texture::createForRows(*device, 4, 6, PixelFormat::A8R8G8B8, false);
    ASSERT_TRUE(kept);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(kept->hasCpuCopy());
    EXPECT_EQ(kept->cpuCopyBytes(), 96u);
    EXPECT_FALSE(bare->hasCpuCopy());
    EXPECT_EQ(bare->pixels(), nullptr);
    EXPECT_EQ(bare->cpuCopyBytes(), 0u);
    EXPECT_FALSE(Texture::createForRows(*device, 0, 6, PixelFormat::A8R8G8B8, false));
    EXPECT_FALSE(Texture::createForRows(*device, 4, 6, PixelFormat::Unknown, true));

    struct Band {
        int y;
        bool opaque;
    };
    struct Case {
        const char* name;
        std::vector<Band> bands;
        bool opaqueAfter;
    };
    // Bands are two rows high, so 0, 2 and 4 cover the height of 6. Opacity is claimed only for
    // opaque bands that follow on from row 0 to the last row: in the third case all six rows are
    // sent, but 4 comes where 2 was due, so the texture does not count as opaque.
    const Case cases[] = {
        {"three opaque bands from the top", {{0, true}, {2, true}, {4, true}}, true},
        {"one see-through band", {{0, true}, {2, false}, {4, true}}, false},
        {"the bands out of order", {{0, true}, {4, true}, {2, true}}, false},
        {"not down to the bottom", {{0, true}, {2, true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Texture* texture : {kept.get(), bare.get()}) {
            // A new texture for each case, because opacity and the upload count build up over a
            // texture's life; kept and bare only choose whether it gets a CPU copy.
            auto fresh = Texture::createForRows(*device, 4, 6, PixelFormat::A8R8G8B8, texture == kept.get());
            for (const Band& band : c.bands)
                fresh->uploadRows(band.y, 2, bytes(band.opaque ? opaqueRows : seeThroughRows));
            EXPECT_EQ(fresh->opaque(), c.opaqueAfter);
            EXPECT_EQ(fresh->uploadCount(), c.bands.size());
        }
    }
    // An opaque texture stops being so when a see-through band is sent into it.
    kept->uploadRows(0, 2, bytes(opaqueRows));
    kept->uploadRows(2, 2, bytes(opaqueRows));
    kept->uploadRows(4, 2, bytes(opaqueRows));
    ASSERT_TRUE(kept->opaque());
    kept->uploadRows(2, 2, bytes(seeThroughRows));
    EXPECT_FALSE(kept->opaque());
    u32 read = 0;
    // The see-through texel is in row 1 of a band sent at row 2, hence row 3, column 1: byte 3 *
    // 16 + 4 = 52.
    std::memcpy(&read, kept->pixels() + 3 * kept->pitch() + 4, 4);
    EXPECT_EQ(read, 0x80102030u);
    // Rows outside the texture are not sent.
    kept->uploadRows(5, 2, bytes(opaqueRows));
    // Row 5 exists, but a band of two from there reaches row 6, and one from -1 starts above the
    // texture. Such a band is dropped whole, not trimmed, so the count stays at the four sent
    // before.
    kept->uploadRows(-1, 2, bytes(opaqueRows));
    EXPECT_EQ(kept->uploadCount(), 4u);

    // Without a copy, uploading the copy sends nothing; a restored copy is the caller's to fill.
    bare->uploadAll();
    EXPECT_EQ(bare->uploadCount(), 0u);
    u8* restored = bare->restoreCpuCopy();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(bare->pixels(), restored);
    // A second restore hands back the same memory, so a pointer from the first one stays good.
    EXPECT_EQ(bare->restoreCpuCopy(), restored);
    EXPECT_EQ(bare->uploadCount(), 0u);
}

TEST(NullRenderDevice, ReadsBackAnAllZeroBackBuffer)
{
    auto device = nullDevice(windowConfig(64, 48, 64, 48));
    ASSERT_TRUE(device);
    // A red clear and a point are requested so that the zeros below show that the device draws no
    // pixels.
    device->beginFrame(0xFFFF0000);
    const Vertex point = {3, 4, 0, 0, 0xFFFFFFFF};
    device->drawPrimitive(PrimitiveType::Points, &point, 1);
    // 4 * 3 = 12 values come back although two columns lie left of the back buffer: the size asked
    // for is kept, not cut. A zero width or a negative height gives an empty result.
    EXPECT_EQ(device->readBackBuffer(-2, 0, 4, 3), std::vector<u32>(12, 0u));
    EXPECT_TRUE(device->readBackBuffer(0, 0, 0, 5).empty());
    EXPECT_TRUE(device->readBackBuffer(0, 0, 5, -1).empty());
}

// ---------------------------------------------------------------------------------------------
// The null video system

TEST(NullVideoSystem, ReportsWhatItIsConfiguredWith)
{
    auto video = makeNullVideoSystem();
    // Out of the box: a 1024x768 desktop.
    ASSERT_EQ(video->displayModes().size(), 1u);
    EXPECT_EQ(video->displayModes()[0].width, 1024);
    EXPECT_EQ(video->displayModes()[0].format, PixelFormat::X8R8G8B8);
    ASSERT_TRUE(video->desktopDisplayMode());
    EXPECT_EQ(video->desktopDisplayMode()->height, 768);
    EXPECT_EQ(video->workArea().width(), 1024);
    EXPECT_EQ(video->workArea().height(), 768);

    video->setDisplayModes({{800, 600, 60, PixelFormat::R5G6B5}, {1024, 768, 75, PixelFormat::X8R8G8B8}});
    video->setDesktopDisplayMode(DisplayMode{1280, 1024, 60, PixelFormat::X8R8G8B8});
    // The rectangle holds edges, not sizes: 1024 - 24 leaves a height of 1000, as a panel at the
    // top of the screen would.
    video->setWorkArea(Rect{0, 24, 1280, 1024});
    const auto modes = video->displayModes();
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].format, PixelFormat::R5G6B5);
    EXPECT_EQ(modes[1].refreshRate, 75);
    EXPECT_EQ(video->desktopDisplayMode()->width, 1280);
    EXPECT_EQ(video->workArea().top, 24);
    EXPECT_EQ(video->workArea().height(), 1000);

    video->setDisplayModes({});
    video->setDesktopDisplayMode(std::nullopt);
    EXPECT_TRUE(video->displayModes().empty());
    EXPECT_FALSE(video->desktopDisplayMode());
}

TEST(NullVideoSystem, DeviceCreationFailsAsConfiguredOrForAnImpossibleBackBuffer)
{
    struct Case {
        const char* name;
        std::string failure;
        int backWidth, backHeight;
        const char* error;  // nullptr: created
    };
    // The configured word is reported unchanged, and an empty one means no failure. Even then a
    // zero width or a height one above the texture limit is refused, with the word context.
    const Case cases[] = {
        {"no video driver", "video", 64, 48, "video"},
        {"no context", "context", 64, 48, "context"},
        {"no failure set", "", 64, 48, nullptr},
        {"empty back buffer", "", 0, 48, "context"},
        {"back buffer above the texture limit", "", 64, NullRenderDevice::kMaxTextureSize + 1, "context"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto video = makeNullVideoSystem();
        video->failDeviceCreation(c.failure);
        // A marker value: success must leave the caller's string alone, so only a failure may
        // replace it.
        std::string error = "untouched";
        auto device = video->createDevice(windowConfig(c.backWidth, c.backHeight, 64, 48), &error);
        if (c.error) {
            EXPECT_FALSE(device);
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_TRUE(device);
            EXPECT_EQ(error, "untouched");
        }
    }
    // A failure can be lifted again, and a missing error slot is fine.
    auto video = makeNullVideoSystem();
    video->failDeviceCreation("context");
    EXPECT_FALSE(video->createDevice(windowConfig(64, 48, 64, 48), nullptr));
    video->failDeviceCreation("");
    EXPECT_TRUE(video->createDevice(windowConfig(64, 48, 64, 48), nullptr));
}

TEST(NullVideoSystem, TheOpenGlDeviceRefusesAnEmptyBackBufferWithTheSameWord)
{
    // Set here as well as in openGlDevice, because this test may run alone; the 0 keeps a value
    // already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    EXPECT_FALSE(makeSdlVideoSystem()->createDevice(windowConfig(0, 48, 64, 48), &error));
    EXPECT_EQ(error, "context");
}

TEST(NullVideoSystem, NeverStartsSdlVideoOrGl)
{
    // Earlier tests in the same process may have started SDL, so it is shut down first; otherwise
    // the final check would find their subsystems.
    shutdownSdl();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    auto video = makeNullVideoSystem();
    video->displayModes();
    video->desktopDisplayMode();
    video->workArea();
    video->hideCursor();
    video->showSystemCursor(SystemCursor::Hand);
    auto device = video->createDevice(windowConfig(64, 48, 64, 48, true), nullptr);
    ASSERT_TRUE(device);
    auto texture = Texture::create(*device, 4, 4, PixelFormat::A8R8G8B8);
    ASSERT_TRUE(texture);
    texture->uploadAll();
    device->setWindowed(0, 0, 64, 48);
    device->minimize();
    device->restore();
    device->beginFrame(kBlack);
    const Vertex corners[4] = {{0, 0, 0, 0, 0xFFFFFFFF}, {4, 0, 1, 0, 0xFFFFFFFF}, {4, 4, 1, 1, 0xFFFFFFFF},
        {0, 4, 0, 1, 0xFFFFFFFF}};
    device->drawQuad(texture.get(), corners);
    device->readBackBuffer(0, 0, 4, 4);
    device->endFrame();
    int x = 0, y = 0;
    device->cursorInWindow(x, y);
    device->gpuInfo();
    // The texture goes first, since it was made from the device, and both go before the final
    // check so that their clean-up is covered too.
    texture.reset();
    device.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

} // namespace
} // namespace platform
