// The OpenGL device's vertex stream: a frame's batches wait until something needs them drawn
// (the frame's end, a read-back), then their vertices go to the one vertex buffer in one upload,
// one after the other in draw order. The buffer keeps a region for each of the last few frames,
// used in turn, so a warm frame neither writes where the frames before it drew from nor gives the
// buffer new storage; a frame bigger than its region makes the regions grow once, so that the
// next such frame fits whole. Read from the GL buffer itself, with the device's uploads counted
// at libepoxy's entry points, through which every GL call of the process goes.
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

// Counts the uploads into GL buffers (new storage and writes into it) while it lives.
class UploadCounter {
public:
    UploadCounter()
    {
        s_subData = s_data = 0;
        s_realSubData = epoxy_glBufferSubData;
        s_realData = epoxy_glBufferData;
        epoxy_glBufferSubData = &countSubData;
        epoxy_glBufferData = &countData;
    }
    ~UploadCounter()
    {
        epoxy_glBufferSubData = s_realSubData;
        epoxy_glBufferData = s_realData;
    }
    UploadCounter(const UploadCounter&) = delete;
    UploadCounter& operator=(const UploadCounter&) = delete;

    // glBufferSubData calls, glBufferData calls.
    int writes() const { return s_subData; }
    int newStorage() const { return s_data; }

private:
    // A first call through libepoxy's resolver puts the real entry point in place of the hook:
    // it becomes the one called, and the hook goes back.
    static void countSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
    {
        ++s_subData;
        s_realSubData(target, offset, size, data);
        if (epoxy_glBufferSubData != &countSubData) {
            s_realSubData = epoxy_glBufferSubData;
            epoxy_glBufferSubData = &countSubData;
        }
    }
    static void countData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
    {
        ++s_data;
        s_realData(target, size, data, usage);
        if (epoxy_glBufferData != &countData) {
            s_realData = epoxy_glBufferData;
            epoxy_glBufferData = &countData;
        }
    }
    static inline int s_subData = 0, s_data = 0;
    static inline decltype(epoxy_glBufferSubData) s_realSubData = nullptr;
    static inline decltype(epoxy_glBufferData) s_realData = nullptr;
};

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

    // The whole vertex buffer the device draws from.
    std::vector<Vertex> stream()
    {
        GLint name = 0, bytes = 0;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &name);
        if (name == 0)
            return {};
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
        std::vector<Vertex> vertices(static_cast<std::size_t>(bytes) / sizeof(Vertex));
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
            vertices.data());
        return vertices;
    }

    // Where the run of vertices with these colours, in this order, starts in the buffer (a quad
    // is 6 vertices of its colour); -1 when it is not there.
    static long find(const std::vector<Vertex>& buffer, const std::vector<u32>& quadColors)
    {
        std::vector<u32> wanted;
        for (u32 color : quadColors)
            wanted.insert(wanted.end(), 6, color);
        const auto at = std::search(buffer.begin(), buffer.end(), wanted.begin(), wanted.end(),
            [](const Vertex& v, u32 color) { return v.color == color; });
        return at == buffer.end() ? -1 : static_cast<long>(at - buffer.begin());
    }

    // A frame of one quad of the colour.
    void frame(u32 color)
    {
        device->beginFrame(0xFF000000);
        quad(textures[0].get(), 0, 0, color);
        device->endFrame();
    }

    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Texture> textures[2];
};

TEST_F(RenderDeviceStreamTest, AFramesBatchesGoUpTogetherInDrawOrderWhenTheirPixelsAreNeeded)
{
    frame(0xFF010101);
    UploadCounter uploads;

    // Three batches (a texture, another, untextured), each its own colour: the first two end
    // when the next begins, and still nothing is sent.
    device->beginFrame(0xFF000000);
    quad(textures[0].get(), 0, 0, 0xFF0000FF);
    quad(textures[1].get(), 1, 0, 0xFF00FF00);
    quad(textures[1].get(), 2, 0, 0xFF00FF01);
    quad(nullptr, 3, 0, 0xFFFF0000);
    EXPECT_EQ(device->drawCalls(), 2u);
    EXPECT_EQ(uploads.writes(), 0);

    // Reading the back buffer needs them: one upload for all three, in their order.
    EXPECT_EQ(device->readBackBuffer(3, 0, 1, 1).at(0), 0xFFFF0000u);
    EXPECT_EQ(device->drawCalls(), 3u);
    EXPECT_EQ(uploads.writes(), 1);
    const long first = find(stream(), {0xFF0000FF, 0xFF00FF00, 0xFF00FF01, 0xFFFF0000});
    EXPECT_GE(first, 0);

    // The rest of the frame goes up at its end, right after the first part.
    quad(textures[0].get(), 4, 0, 0xFF123456);
    quad(nullptr, 5, 0, 0xFF654321);
    EXPECT_EQ(uploads.writes(), 1);
    device->endFrame();
    EXPECT_EQ(uploads.writes(), 2);
    EXPECT_EQ(uploads.newStorage(), 0);
    EXPECT_EQ(find(stream(), {0xFF0000FF, 0xFF00FF00, 0xFF00FF01, 0xFFFF0000, 0xFF123456, 0xFF654321}), first);
}

TEST_F(RenderDeviceStreamTest, WarmFramesTakeTheBuffersRegionsInTurnWithoutNewStorage)
{
    frame(0xFF010101);
    const std::size_t size = stream().size();
    UploadCounter uploads;

    // Each frame writes its own place; the two frames before it are still where they were.
    const u32 colors[] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005};
    std::vector<long> places;
    for (u32 color : colors) {
        frame(color);
        const std::vector<Vertex> buffer = stream();
        EXPECT_EQ(buffer.size(), size);
        places.push_back(find(buffer, {color}));
        EXPECT_GE(places.back(), 0) << std::hex << color;
        if (places.size() >= 3) {
            const std::size_t n = places.size();
            EXPECT_EQ(find(buffer, {colors[n - 2]}), places[n - 2]);
            EXPECT_EQ(find(buffer, {colors[n - 3]}), places[n - 3]);
            EXPECT_NE(places[n - 1], places[n - 2]);
            EXPECT_NE(places[n - 1], places[n - 3]);
            EXPECT_NE(places[n - 2], places[n - 3]);
        }
    }
    // One upload a frame, and the regions come round again.
    EXPECT_EQ(uploads.writes(), 5);
    EXPECT_EQ(uploads.newStorage(), 0);
    EXPECT_EQ(places[3], places[0]);
    EXPECT_EQ(places[4], places[1]);
}

TEST_F(RenderDeviceStreamTest, AFrameBiggerThanItsRegionMakesTheRegionsGrowOnceToHoldTheWholeFrame)
{
    // More quads than one batch holds: two batches, more vertices than a region's first size.
    const std::size_t quads = kBatchQuads + 2000;
    const auto bigFrame = [&] {
        device->beginFrame(0xFF000000);
        for (std::size_t i = 0; i < quads; ++i)
            quad(textures[0].get(), static_cast<int>(i % 64), static_cast<int>(i / 64 % 48), 0xFF000000u | static_cast<u32>(i));
        device->endFrame();
        EXPECT_EQ(device->drawCalls(), 2u);
    };
    frame(0xFF010101);
    const std::size_t before = stream().size();
    {
        UploadCounter uploads;
        bigFrame();
        EXPECT_EQ(uploads.newStorage(), 1);
        EXPECT_EQ(uploads.writes(), 1);
    }
    const std::size_t grown = stream().size();
    EXPECT_GT(grown, before);
    EXPECT_GE(grown, 3 * 6 * quads);

    // The next such frames fit whole, each in its own region: both batches in one upload, the
    // second batch's vertices right after the first's.
    UploadCounter uploads;
    for (int i = 0; i < 3; ++i) {
        bigFrame();
        const std::vector<Vertex> buffer = stream();
        EXPECT_EQ(buffer.size(), grown);
        const long first = find(buffer, {0xFF000000u});
        ASSERT_GE(first, 0);
        const std::size_t second = static_cast<std::size_t>(first) + 6 * kBatchQuads;
        ASSERT_LT(second, buffer.size());
        EXPECT_EQ(buffer[second].color, 0xFF000000u | static_cast<u32>(kBatchQuads));
        EXPECT_EQ(buffer[second - 1].color, 0xFF000000u | static_cast<u32>(kBatchQuads - 1));
    }
    EXPECT_EQ(uploads.newStorage(), 0);
    EXPECT_EQ(uploads.writes(), 3);
}

} // namespace
} // namespace platform
