// The OpenGL device with rasterising off for some frames, as a replay that keeps only a few
// frames' pictures runs it: a frame drawn after skipped ones is exactly the frame that drawing
// everything gives (the textures made, changed and released and the render state set in the
// skipped frames included), skipped frames count their draw calls alike and leave the back
// buffer and the window untouched, and the device knows when its back buffer misses dropped
// drawing.
#include "offscreen_device.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int kBackWidth = 64, kBackHeight = 48;

using testing_device::texture;

std::unique_ptr<RenderDevice> makeDevice()
{
    return testing_device::makeOffscreenDevice("rasterizing test", kBackWidth, kBackHeight, kBackWidth, kBackHeight);
}

std::vector<u32> presented() { return testing_device::presented(kBackWidth, kBackHeight); }

void quad(RenderDevice& device, const Texture* texture, float x, float y, float w, float h, u32 color = 0xFFFFFFFF)
{
    const Vertex corners[4] = {
        {x, y, 0, 0, color}, {x + w, y, 1, 0, color}, {x + w, y + h, 1, 1, color}, {x, y + h, 0, 1, color}};
    device.drawQuad(texture, corners);
}

// What a run of frames gave: the back buffer at the end of each rasterised frame and whether
// the device held it exact then, and every frame's draw calls.
struct Played {
    std::vector<std::vector<u32>> pictures;
    std::vector<bool> exact;
    std::vector<u32> drawCalls;
};

constexpr int kFrames = 6;

// Six frames, each rasterised or not as `drawn` says, whose pictures hang on what the frames
// before them did: a texture changed by a partial upload, by rows and whole, one made in a
// frame and drawn in later ones, one made and released inside a frame, blend, colour
// operation, filter and clip set in one frame and used in the next, a frame without a clear
// that begins with an opaque picture over all of the back buffer.
Played play(const std::vector<bool>& drawn, bool fastPaths)
{
    Played out;
    auto device = makeDevice();
    if (!device)
        return out;
    device->setFastPaths(fastPaths);
    auto gradient = texture(*device, 8, 8, PixelFormat::A8R8G8B8,
        [](int x, int y) { return 0xFF000000u | static_cast<u32>(x * 31) << 16 | static_cast<u32>(y * 29) << 8; });
    auto glass = texture(*device, 16, 16, PixelFormat::A4R4G4B4,
        [](int x, int y) { return static_cast<u32>((x + y) % 16) << 12 | 0x0C84u; });
    auto big = texture(*device, kBackWidth, kBackHeight, PixelFormat::R5G6B5,
        [](int x, int y) { return static_cast<u32>(x / 2) << 11 | static_cast<u32>(y) << 5 | 0x0Fu; });
    std::unique_ptr<Texture> late;

    for (int frame = 0; frame < kFrames; ++frame) {
        device->setRasterizing(drawn[static_cast<std::size_t>(frame)]);
        switch (frame) {
        case 0:
            device->beginFrame(0xFF102030);
            quad(*device, gradient.get(), 2, 2, 16, 16);
            quad(*device, glass.get(), 10, 10, 16, 16);
            break;
        case 1:
            device->beginFrame(0xFF203010);
            quad(*device, gradient.get(), 4, 4, 8, 8);
            // A dirty rectangle of a texture already drawn in this frame, then the state the
            // next frame starts from.
            for (int y = 2; y < 5; ++y)
                std::memset(gradient->pixels() + (y * 8 + 2) * 4, 0xE0, 3 * 4);
            gradient->upload(2, 2, 3, 3);
            quad(*device, gradient.get(), 20, 4, 8, 8);
            device->setBlendFunc(BlendFunc::Additive);
            device->setColorOp(ColorOp::Add);
            device->setLinearFilter(false);
            device->setClip(3, 5, 50, 30);
            break;
        case 2: {
            device->beginFrame(0xFF301020);
            quad(*device, glass.get(), 0, 0, 32, 32, 0xFF402010);
            late = texture(*device, 16, 8, PixelFormat::R5G6B5,
                [](int x, int y) { return static_cast<u32>(x * 0x0841 + y * 0x1800); });
            quad(*device, late.get(), 30, 20, 16, 8);
            std::vector<u8> rows(16 * 2 * 5, 0x33);
            glass->uploadRows(0, 5, rows.data());
            auto brief = texture(
                *device, 4, 4, PixelFormat::A1R5G5B5, [](int x, int) { return x % 2 ? 0xFC00u : 0x801Fu; });
            quad(*device, brief.get(), 40, 30, 8, 8);
            break;  // brief goes with its batch still waiting
        }
        case 3:
            device->beginFrame(0xFF000000);
            quad(*device, gradient.get(), 1, 1, 24, 24);  // additive, Add, point sampled, clipped
            quad(*device, glass.get(), 20, 10, 16, 16);
            device->setBlendFunc(BlendFunc::Alpha);
            device->setColorOp(ColorOp::Modulate);
            device->setLinearFilter(true);
            device->setClip(0, 0, kBackWidth, kBackHeight);
            quad(*device, late.get(), 40, 2, 20, 10);
            break;
        case 4:
            device->beginFrame(0);  // no clear: an opaque picture over everything first
            quad(*device, big.get(), 0, 0, kBackWidth, kBackHeight);
            quad(*device, glass.get(), 30, 30, 16, 16);
            late->uploadAll();
            break;
        default: {
            device->beginFrame(0xFF102030);
            quad(*device, gradient.get(), 2, 2, 16, 16);
            quad(*device, glass.get(), 10, 10, 24, 24, 0xC0FFFFFF);
            quad(*device, late.get(), 34, 30, 16, 8);
            const Vertex line[2] = {{2, 40, 0, 0, 0xFFFFFF00}, {60, 44, 0, 0, 0xFFFFFF00}};
            device->drawPrimitive(PrimitiveType::Lines, line, 2);
            break;
        }
        }
        out.drawCalls.push_back(device->drawCalls());
        if (drawn[static_cast<std::size_t>(frame)]) {
            out.pictures.push_back(device->readBackBuffer(0, 0, kBackWidth, kBackHeight));
            out.exact.push_back(device->backBufferExact());
        }
        device->endFrame();
    }
    return out;
}

TEST(RenderDeviceRasterizing, AFrameDrawnAfterSkippedOnesIsTheFrameDrawingEverythingGives)
{
    const std::vector<bool> all(kFrames, true);
    const std::vector<std::vector<bool>> patterns = {
        {false, false, false, false, false, true},
        {true, false, true, false, false, true},
        {false, true, false, true, false, false},
        {false, false, false, false, true, false},
    };
    for (const bool fastPaths : {true, false}) {
        SCOPED_TRACE(fastPaths ? "fast paths" : "plain paths");
        const Played full = play(all, fastPaths);
        ASSERT_EQ(full.pictures.size(), static_cast<std::size_t>(kFrames));
        for (std::size_t p = 0; p < patterns.size(); ++p) {
            SCOPED_TRACE("pattern " + std::to_string(p));
            const Played partial = play(patterns[p], fastPaths);
            EXPECT_EQ(partial.drawCalls, full.drawCalls);
            std::size_t shown = 0;
            for (int frame = 0; frame < kFrames; ++frame) {
                if (!patterns[p][static_cast<std::size_t>(frame)])
                    continue;
                ASSERT_LT(shown, partial.pictures.size());
                EXPECT_TRUE(partial.exact[shown]) << "frame " << frame;
                EXPECT_TRUE(partial.pictures[shown] == full.pictures[static_cast<std::size_t>(frame)])
                    << "frame " << frame;
                ++shown;
            }
        }
    }
}

// A skipped frame draws nothing anywhere; the device says when its back buffer misses drawing,
// and when that no longer matters.
TEST(RenderDeviceRasterizing, ASkippedFrameLeavesEverythingAsItWasAndTheBackBufferSaysSo)
{
    auto device = makeDevice();
    ASSERT_TRUE(device);
    const auto solid = [](u32 colour) {
        return std::vector<u32>(static_cast<std::size_t>(kBackWidth * kBackHeight), colour);
    };
    const auto back = [&] { return device->readBackBuffer(0, 0, kBackWidth, kBackHeight); };
    auto cover = texture(*device, kBackWidth, kBackHeight, PixelFormat::R5G6B5, [](int, int) { return 0x07E0u; });

    device->beginFrame(0xFFFF0000);
    device->endFrame();
    ASSERT_EQ(back(), solid(0xFFFF0000));
    EXPECT_TRUE(device->backBufferExact());

    device->setRasterizing(false);
    device->beginFrame(0xFFFF0000);  // the colour it holds: nothing is missed
    device->endFrame();
    EXPECT_TRUE(device->backBufferExact());
    device->beginFrame(0xFF0000FF);
    quad(*device, nullptr, 4, 4, 10, 10, 0xFFFFFFFF);
    EXPECT_EQ(device->drawCalls(), 0u);
    device->endFrame();
    EXPECT_EQ(device->drawCalls(), 1u);
    EXPECT_EQ(back(), solid(0xFFFF0000));
    EXPECT_EQ(presented(), solid(0xFFFF0000));
    EXPECT_FALSE(device->backBufferExact());

    device->setRasterizing(true);
    device->beginFrame(0);  // drawn over what the skipped frame would have left
    quad(*device, nullptr, 0, 0, 8, 8, 0xFFFFFFFF);
    device->endFrame();
    EXPECT_FALSE(device->backBufferExact());
    device->beginFrame(0);
    quad(*device, cover.get(), 0, 0, kBackWidth, kBackHeight);
    quad(*device, nullptr, 0, 0, 8, 8, 0x80FFFFFF);
    device->endFrame();
    EXPECT_TRUE(device->backBufferExact());

    device->setRasterizing(false);
    device->beginFrame(0);
    quad(*device, cover.get(), 0, 0, kBackWidth, kBackHeight, 0xFF808080);
    device->endFrame();
    EXPECT_FALSE(device->backBufferExact());
    device->setRasterizing(true);
    device->beginFrame(0xFF00FF00);
    device->endFrame();
    EXPECT_TRUE(device->backBufferExact());
    EXPECT_EQ(back(), solid(0xFF00FF00));
    EXPECT_EQ(presented(), solid(0xFF00FF00));
}

} // namespace
} // namespace platform
