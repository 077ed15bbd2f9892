// The OpenGL device's fast paths (point sampling where texels land whole on pixels, no blending
// for opaque primitives, a frame clear held back or skipped, only the bars of the window
// cleared) give exactly the pixels of the plain paths.
#include "offscreen_device.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int kBackWidth = 64, kBackHeight = 48;
// A wider window: the picture is shown scaled with bars beside it.
constexpr int kWindowWidth = 100, kWindowHeight = 60;

using testing_device::presented;
using testing_device::texture;

std::unique_ptr<RenderDevice> makeDevice(int windowWidth, int windowHeight)
{
    return testing_device::makeOffscreenDevice("fast paths test", kBackWidth, kBackHeight, windowWidth, windowHeight);
}

struct Textures {
    std::unique_ptr<Texture> opaque, translucent, rgb565, argb4444, argb1555;
};

Textures makeTextures(RenderDevice& device)
{
    Textures t;
    t.opaque = texture(device, 8, 8, PixelFormat::A8R8G8B8,
        [](int x, int y) { return 0xFF000000u | static_cast<u32>(x * 31) << 16 | static_cast<u32>(y * 29) << 8 | 0x40u; });
    t.translucent = texture(device, 8, 8, PixelFormat::A8R8G8B8,
        [](int x, int y) { return static_cast<u32>(x * 32 + y * 3) << 24 | 0xE08020u; });
    t.rgb565 = texture(device, 8, 4, PixelFormat::R5G6B5, [](int x, int y) { return static_cast<u32>(x * 0x0841 + y * 0x1000); });
    t.argb4444 = texture(device, 4, 4, PixelFormat::A4R4G4B4, [](int x, int y) { return 0xF000u | static_cast<u32>(x * 0x111 + y * 0x30); });
    t.argb1555 = texture(device, 4, 4, PixelFormat::A1R5G5B5,
        [](int x, int y) { return ((x + y) % 3 ? 0x8000u : 0u) | static_cast<u32>(x * 0x421 + y * 0x20); });
    return t;
}

// A quad over [x, x + w) x [y, y + h) with texture coordinates u0..u1, v0..v1.
void quad(RenderDevice& device, const Texture* texture, float x, float y, float w, float h, u32 color,
    float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1)
{
    const Vertex corners[4] = {
        {x, y, u0, v0, color}, {x + w, y, u1, v0, color}, {x + w, y + h, u1, v1, color}, {x, y + h, u0, v1, color}};
    device.drawQuad(texture, corners);
}

// The same quad turned by angle about its middle.
void turned(RenderDevice& device, const Texture* texture, float x, float y, float w, float h, float angle, u32 color)
{
    const float c = std::cos(angle), s = std::sin(angle), mx = x + w / 2, my = y + h / 2;
    const float local[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vertex corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {mx + local[i][0] * c - local[i][1] * s, my + local[i][0] * s + local[i][1] * c, uv[i][0], uv[i][1], color};
    device.drawQuad(texture, corners);
}

// A scene of everything the engine draws: pictures one to one (plain, mirrored, at a half pixel,
// in every format), scaled and turned, opaque and see-through, tinted, added, under each colour
// operation, with point sampling asked for, clipped, and untextured primitives.
void drawScene(RenderDevice& device, Textures& t)
{
    device.setLinearFilter(true);
    quad(device, t.opaque.get(), 1, 1, 8, 8, 0xFFFFFFFF);
    quad(device, t.opaque.get(), 10, 1, 8, 8, 0xFFFFFFFF, 1, 0, 0, 1);          // mirrored
    quad(device, t.opaque.get(), 19.5f, 1, 8, 8, 0xFFFFFFFF);                   // half a pixel off
    quad(device, t.opaque.get(), 28, 1, 16, 12, 0xFFFFFFFF);                    // scaled
    quad(device, t.opaque.get(), 46, 1, 4, 4, 0xFFFFFFFF, 0.25f, 0.25f, 0.75f, 0.75f);  // a piece
    turned(device, t.opaque.get(), 50, 2, 10, 10, 0.3f, 0xFFFFFFFF);
    quad(device, t.translucent.get(), 2, 4, 8, 8, 0xFFFFFFFF);                  // see-through texels
    quad(device, t.opaque.get(), 12, 6, 8, 8, 0x80FFFFFF);                      // see-through colour
    quad(device, t.opaque.get(), 6, 14, 8, 8, 0xFF80C0FF);                      // tinted, opaque
    quad(device, t.rgb565.get(), 16, 14, 8, 4, 0xFFFFFFFF);
    quad(device, t.argb4444.get(), 26, 14, 4, 4, 0xFFFFFFFF);
    quad(device, t.argb1555.get(), 32, 14, 4, 4, 0xFFFFFFFF);
    quad(device, t.argb1555.get(), 38, 14, 8, 8, 0xFFFFFFFF);                   // scaled, with holes
    device.setBlendFunc(BlendFunc::Additive);
    quad(device, t.opaque.get(), 4, 24, 8, 8, 0xFFFFFFFF);
    quad(device, t.translucent.get(), 8, 26, 8, 8, 0xC0FFFFFF);
    device.setBlendFunc(BlendFunc::Alpha);
    const ColorOp ops[] = {ColorOp::Add, ColorOp::Subtract, ColorOp::ReverseSubtract, ColorOp::SelectColor};
    for (int i = 0; i < 4; ++i) {
        device.setColorOp(ops[i]);
        quad(device, t.opaque.get(), 20.0f + 9.0f * static_cast<float>(i), 24, 8, 8, 0xFF406080);
        quad(device, t.translucent.get(), 22.0f + 9.0f * static_cast<float>(i), 28, 8, 8, 0xFF406080);
    }
    device.setColorOp(ColorOp::Modulate);
    device.setLinearFilter(false);
    quad(device, t.opaque.get(), 56, 20, 8, 8, 0xFFFFFFFF);
    quad(device, t.opaque.get(), 50, 30, 12, 12, 0xFFFFFFFF);                   // point sampled, scaled
    device.setLinearFilter(true);
    device.setClip(3, 35, 20, 9);
    quad(device, t.opaque.get(), 0, 33, 16, 16, 0xFFFFFFFF);
    turned(device, t.translucent.get(), 12, 34, 12, 12, -0.5f, 0xFFFFFFFF);
    device.setClip(0, 0, kBackWidth, kBackHeight);
    const Vertex solid[4] = {{26, 36, 0, 0, 0xFF30A050}, {40, 36, 0, 0, 0xFF30A050}, {26, 46, 0, 0, 0xFF30A050},
        {40, 46, 0, 0, 0xFF30A050}};
    device.drawPrimitive(PrimitiveType::TriangleStrip, solid, 4);
    const Vertex glass[4] = {{30, 40, 0, 0, 0x60FFFFFF}, {46, 40, 0, 0, 0x60FFFFFF}, {30, 47, 0, 0, 0x60FFFFFF},
        {46, 47, 0, 0, 0x60FFFFFF}};
    device.drawPrimitive(PrimitiveType::TriangleStrip, glass, 4);
    const Vertex lines[4] = {{25, 35, 0, 0, 0xFFFFFF00}, {47, 46, 0, 0, 0xFFFFFF00}, {47, 35, 0, 0, 0x80FF00FF},
        {25, 44, 0, 0, 0x80FF00FF}};
    device.drawPrimitive(PrimitiveType::Lines, lines, 4);
    const Vertex points[3] = {{1, 46, 0, 0, 0xFFFFFFFF}, {3, 46, 0, 0, 0x80FFFFFF}, {5, 46, 0, 0, 0xFF00FFFF}};
    device.drawPrimitive(PrimitiveType::Points, points, 3);
    const Vertex fan[5] = {{56, 44, 0, 0, 0xFFFF8000}, {52, 40, 0, 0, 0xFFFF8000}, {60, 40, 0, 0, 0xFFFF8000},
        {63, 47, 0, 0, 0xFFFF8000}, {50, 47, 0, 0, 0xFFFF8000}};
    device.drawPrimitive(PrimitiveType::TriangleFan, fan, 5);
}

// Frames that exercise the held-back clear as well: a drawn scene, empty frames (the clear
// again, and the same clear with nothing drawn since), a frame that begins with an opaque
// picture over everything, one that begins with a picture over part of it, one without a clear,
// and a texture that stops being opaque between two draws. The back buffer (every channel) and
// the window's picture after each frame.
std::vector<std::vector<u32>> frames(bool fastPaths, int windowWidth, int windowHeight)
{
    auto device = makeDevice(windowWidth, windowHeight);
    if (!device)
        return {};
    device->setFastPaths(fastPaths);
    Textures t = makeTextures(*device);
    auto big = texture(*device, kBackWidth, kBackHeight, PixelFormat::A8R8G8B8,
        [](int x, int y) { return 0xFF000000u | static_cast<u32>(x * 4) << 16 | static_cast<u32>(y * 5); });

    std::vector<std::vector<u32>> out;
    const auto capture = [&] {
        out.push_back(device->readBackBuffer(0, 0, kBackWidth, kBackHeight));
        device->endFrame();
        out.push_back(presented(windowWidth, windowHeight));
    };
    device->beginFrame(0xFF102030);
    drawScene(*device, t);
    capture();
    for (int i = 0; i < 2; ++i) {
        device->beginFrame(0xFF102030);
        capture();
    }
    device->beginFrame(0x80FF0000);  // a see-through clear colour
    capture();
    device->beginFrame(0xFF102030);
    quad(*device, big.get(), 0, 0, kBackWidth, kBackHeight, 0xFFFFFFFF);  // covers it all
    quad(*device, t.translucent.get(), 5, 5, 8, 8, 0xFFFFFFFF);
    capture();
    device->beginFrame(0xFF102030);
    quad(*device, big.get(), -4, -4, kBackWidth + 8, kBackHeight + 8, 0xFFFFFFFF);  // beyond every edge
    capture();
    device->beginFrame(0xFF102030);
    quad(*device, big.get(), 0, 0, kBackWidth, kBackHeight - 1, 0xFFFFFFFF);  // all but a row
    capture();
    device->beginFrame(0xFF102030);
    quad(*device, big.get(), 0, 0, kBackWidth, kBackHeight, 0xFEFFFFFF);  // all, nearly opaque
    capture();
    device->beginFrame(0xFF102030);
    device->setClip(0, 0, kBackWidth, kBackHeight - 2);
    quad(*device, big.get(), 0, 0, kBackWidth, kBackHeight, 0xFFFFFFFF);  // all, but clipped
    device->setClip(0, 0, kBackWidth, kBackHeight);
    capture();
    device->beginFrame(0);  // no clear: drawn over the last frame
    drawScene(*device, t);
    quad(*device, t.opaque.get(), 40, 2, 8, 8, 0xFFFFFFFF);
    device->flush();
    std::memset(t.opaque->pixels() + (3 * 8 + 3) * 4, 0, 4);  // one see-through texel
    t.opaque->upload(3, 3, 1, 1);
    quad(*device, t.opaque.get(), 40, 12, 8, 8, 0xFFFFFFFF);
    capture();
    return out;
}

TEST(RenderDeviceFastPaths, GiveThePixelsOfThePlainPaths)
{
    struct Case {
        const char* name;
        int windowWidth, windowHeight;
    };
    for (const Case& c : {Case{"one to one", kBackWidth, kBackHeight}, Case{"scaled between bars", kWindowWidth, kWindowHeight},
             Case{"scaled between bars above and below", 64, 80}}) {
        SCOPED_TRACE(c.name);
        const auto fast = frames(true, c.windowWidth, c.windowHeight);
        const auto plain = frames(false, c.windowWidth, c.windowHeight);
        ASSERT_EQ(fast.size(), plain.size());
        ASSERT_FALSE(fast.empty());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i].size(), plain[i].size());
            std::size_t differing = 0, first = 0;
            for (std::size_t k = 0; k < fast[i].size(); ++k) {
                if (fast[i][k] != plain[i][k] && differing++ == 0)
                    first = k;
            }
            EXPECT_EQ(differing, 0u) << (i % 2 ? "window" : "back buffer") << " of frame " << i / 2 << ", first at "
                                     << first << std::hex << ": 0x" << fast[i][first] << " against 0x" << plain[i][first];
        }
    }
}

TEST(RenderDeviceFastPaths, ATextureIsOpaqueOnlyWhenAllItHoldsIs)
{
    auto device = makeDevice(kBackWidth, kBackHeight);
    ASSERT_TRUE(device);
    struct Case {
        const char* name;
        PixelFormat format;
        u32 opaqueWord, clearWord;
    };
    for (const Case& c : {Case{"8888", PixelFormat::A8R8G8B8, 0xFF123456, 0x7F123456},
             Case{"1555", PixelFormat::A1R5G5B5, 0x8421, 0x0421}, Case{"4444", PixelFormat::A4R4G4B4, 0xF123, 0xE123}}) {
        SCOPED_TRACE(c.name);
        auto t = Texture::create(*device, 4, 2, c.format);
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->opaque());  // made all zero
        const int bpp = bytesPerPixel(c.format);
        const auto set = [&](int x, int y, u32 word) { std::memcpy(t->pixels() + (y * 4 + x) * bpp, &word, static_cast<std::size_t>(bpp)); };
        for (int i = 0; i < 8; ++i)
            set(i % 4, i / 4, c.opaqueWord);
        t->upload(0, 0, 2, 2);
        EXPECT_FALSE(t->opaque()) << "the rest was never sent opaque";
        t->uploadAll();
        EXPECT_TRUE(t->opaque());
        set(3, 1, c.clearWord);
        t->upload(2, 1, 2, 1);
        EXPECT_FALSE(t->opaque());
        set(3, 1, c.opaqueWord);
        t->upload(3, 1, 1, 1);
        EXPECT_FALSE(t->opaque()) << "a partial upload never makes it opaque";
        t->uploadAll();
        EXPECT_TRUE(t->opaque());
    }
    EXPECT_TRUE(Texture::create(*device, 2, 2, PixelFormat::R5G6B5)->opaque());
}

// The 8888 scan reads two pixels at a time: a clear pixel is seen in either half of a pair and
// as the odd one at the end of a row.
TEST(RenderDeviceFastPaths, AClearPixelAnywhereInARowOfAnyWidthIsSeen)
{
    auto device = makeDevice(kBackWidth, kBackHeight);
    ASSERT_TRUE(device);
    for (const int width : {1, 2, 3, 5, 8}) {
        for (int clear = -1; clear < width; ++clear) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", clear pixel " << clear);
            auto t = Texture::create(*device, width, 2, PixelFormat::A8R8G8B8);
            ASSERT_TRUE(t);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x) {
                    const u32 word = y == 1 && x == clear ? 0xFE000000u : 0xFF000000u;
                    std::memcpy(t->pixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(t->pitch()) + 4 * x, &word, 4);
                }
            t->uploadAll();
            EXPECT_EQ(t->opaque(), clear < 0);
        }
    }
}

} // namespace
} // namespace platform
