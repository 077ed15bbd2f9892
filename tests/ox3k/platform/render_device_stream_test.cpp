// The OpenGL device's vertex stream: every batch of a frame goes into the one vertex buffer after
// the batch before it, the buffer starts over with each frame, and a frame bigger than the buffer
// makes it grow once so that the next such frame fits whole. Read from the GL buffer itself.
#include "ox3k/platform/render_device.h"
#include "ox3k/platform/video_system.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

// The most quads one batch holds (the batcher's limit, 6 vertices each): a frame of more is
// drawn in more than one call.
constexpr std::size_t kBatchQuads = 8192;

class RenderDeviceStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        RenderDevice::Config config;
        config.title = "render device stream test";
        config.backBufferWidth = config.clientWidth = 64;
        config.backBufferHeight = config.clientHeight = 48;
        std::string error;
        device = makeSdlVideoSystem()->createDevice(config, &error);
        ASSERT_TRUE(device) << error;
        for (auto& texture : textures) {
            texture = Texture::create(*device, 4, 4, PixelFormat::A8R8G8B8);
            ASSERT_TRUE(texture);
            texture->uploadAll();
        }
    }

    // A quad at the pixel, every corner of the colour.
    void quad(const Texture* texture, int x, int y, u32 color)
    {
        const float l = static_cast<float>(x), t = static_cast<float>(y);
        const Vertex corners[4] = {
            {l, t, 0, 0, color}, {l + 1, t, 1, 0, color}, {l + 1, t + 1, 1, 1, color}, {l, t + 1, 0, 1, color}};
        device->drawQuad(texture, corners);
    }

    // The vertex buffer the device draws from: its size in vertices and its first vertices.
    struct Stream {
        std::size_t capacity = 0;
        std::vector<Vertex> vertices;
    };
    Stream stream(std::size_t count)
    {
        GLint name = 0, bytes = 0;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &name);
        Stream s;
        if (name == 0)
            return s;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
        s.capacity = static_cast<std::size_t>(bytes) / sizeof(Vertex);
        s.vertices.resize(std::min(count, s.capacity));
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(Vertex)),
            s.vertices.data());
        return s;
    }

    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Texture> textures[2];
};

TEST_F(RenderDeviceStreamTest, AFramesBatchesFollowEachOtherInOneBufferThatStartsOverEachFrame)
{
    // Three batches (a texture, another, untextured), each its own colour.
    device->beginFrame(0xFF000000);
    quad(textures[0].get(), 0, 0, 0xFF0000FF);
    quad(textures[1].get(), 1, 0, 0xFF00FF00);
    quad(textures[1].get(), 2, 0, 0xFF00FF01);
    quad(nullptr, 3, 0, 0xFFFF0000);
    device->flush();
    EXPECT_EQ(device->drawCalls(), 3u);
    const Stream first = stream(24);
    ASSERT_EQ(first.vertices.size(), 24u) << "a buffer of " << first.capacity << " vertices";
    const u32 colors[4] = {0xFF0000FF, 0xFF00FF00, 0xFF00FF01, 0xFFFF0000};
    for (std::size_t i = 0; i < 24; ++i)
        EXPECT_EQ(first.vertices[i].color, colors[i / 6]) << "vertex " << i;
    device->endFrame();

    // The next frame's first batch is at the start again, in a buffer of the same size.
    device->beginFrame(0xFF000000);
    quad(textures[0].get(), 0, 1, 0xFF123456);
    device->flush();
    const Stream next = stream(6);
    EXPECT_EQ(next.capacity, first.capacity);
    ASSERT_EQ(next.vertices.size(), 6u);
    EXPECT_EQ(next.vertices[0].color, 0xFF123456u);
    EXPECT_EQ(next.vertices[0].y, 1.0f);
    device->endFrame();
}

TEST_F(RenderDeviceStreamTest, AFrameBiggerThanTheBufferMakesItGrowOnceToHoldTheWholeFrame)
{
    // More quads than one batch holds: two batches, more vertices than the buffer's first size.
    const std::size_t quads = kBatchQuads + 2000;
    const auto frame = [&] {
        device->beginFrame(0xFF000000);
        for (std::size_t i = 0; i < quads; ++i)
            quad(textures[0].get(), static_cast<int>(i % 64), static_cast<int>(i / 64 % 48), 0xFF000000u | static_cast<u32>(i));
        device->flush();
        EXPECT_EQ(device->drawCalls(), 2u);
    };
    frame();
    const std::size_t grown = stream(0).capacity;
    EXPECT_GE(grown, 6 * quads);
    device->endFrame();

    // The next such frame fits whole: its second batch follows its first in the same buffer.
    frame();
    const std::size_t firstBatch = 6 * kBatchQuads;
    const Stream again = stream(firstBatch + 1);
    EXPECT_EQ(again.capacity, grown);
    ASSERT_EQ(again.vertices.size(), firstBatch + 1);
    EXPECT_EQ(again.vertices[0].color, 0xFF000000u);
    EXPECT_EQ(again.vertices[firstBatch].color, 0xFF000000u | static_cast<u32>(kBatchQuads));
    device->endFrame();
}

} // namespace
} // namespace platform
