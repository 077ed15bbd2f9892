/*
 * Drives the SDL and OpenGL render device on a headless display and judges it by pixels: a test
 * begins a frame, sets state, draws, then compares the back buffer or the window with computed
 * colours. Drawing is batched; a read-back draws what still waits, so pixels can be checked in
 * mid-frame, but a batch counts as a draw call only after a flush, a read-back or the frame's end.
 * beginFrame puts blending and the colour operation back to their defaults and keeps filter and
 * clip, so tests set the first two after it. The fixtures make a new device for each test, and the
 * text tests draw a SystemFont through theirs.
 */
#include "ox3k/platform/render_device.h"
#include "ox3k/platform/system_font.h"
#include "ox3k/platform/video_system.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

using testing_support::ScopedEnv;

// Opaque black. Comparisons with it take the whole 32-bit word, so a pixel whose alpha fell below
// 255 counts as not black even when its colour is.
constexpr u32 kBlack = 0xFF000000;

// The channel helpers take 0xAARRGGBB apart: 0x80FF0000 gives alpha 128, red 255, green 0 and blue
// 0. They return int so that the differences in nearColor can be negative instead of wrapping
// round.
int red(u32 c) { return static_cast<int>((c >> 16) & 0xFF); }
int green(u32 c) { return static_cast<int>((c >> 8) & 0xFF); }
int blue(u32 c) { return static_cast<int>(c & 0xFF); }
int alpha(u32 c) { return static_cast<int>(c >> 24); }

// Colour channels within one step of rounding.
::testing::AssertionResult nearColor(u32 actual, int r, int g, int b)
{
    // One step of slack is needed because 0x80 is 128/255, not a half, and GL implementations may
    // round the last bit differently. Alpha is not compared; a test that cares about it checks it
    // separately.
    if (std::abs(red(actual) - r) <= 1 && std::abs(green(actual) - g) <= 1 && std::abs(blue(actual) - b) <= 1) {
        return ::testing::AssertionSuccess();
    }
    // With three ints of the longest form (11 characters each) the text takes 67 characters and
    // its terminator, so 96 bytes hold it.
    char text[96];
    std::snprintf(text, sizeof text, "got 0x%08X, expected rgb(%d, %d, %d)", actual, r, g, b);
    return ::testing::AssertionFailure() << text;
}

// Makes a device whose back buffer and window may differ in size, which the presentation tests use
// to get scaling and bars. The zero passed to setenv leaves a video driver already chosen in the
// environment in place. On failure the result is null with a test failure recorded, so callers
// assert on it before use.
std::unique_ptr<RenderDevice> makeDevice(int backWidth, int backHeight, int clientWidth, int clientHeight,
    bool fullscreen = false)
{
    // Tests run headless; ctest sets this too.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RenderDevice::Config config;
    config.title = "render device test";
    config.backBufferWidth = backWidth;
    config.backBufferHeight = backHeight;
    config.clientWidth = clientWidth;
    config.clientHeight = clientHeight;
    config.fullscreen = fullscreen;
    std::string error;
    auto device = makeSdlVideoSystem()->createDevice(config, &error);
    // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. The null device still goes back to the caller.
    EXPECT_TRUE(device) << "create failed: " << error;
    return device;
}

// GoogleTest builds the fixture anew for each test, so state, clip and back buffer never carry
// over from one test to the next. Window and back buffer have the same size here, so nothing is
// scaled.
class RenderDeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        device = makeDevice(kWidth, kHeight, kWidth, kHeight);
        ASSERT_TRUE(device);
    }

    // Reading back draws the batches still waiting, so no flush is needed before it, but it also
    // ends the current batch. A test that counts draw calls should therefore take its count before
    // it looks at pixels.
    u32 pixel(int x, int y) { return device->readBackBuffer(x, y, 1, 1).at(0); }

    // A quad over the pixels [x, x + w) x [y, y + h), the whole texture on it.
    void fill(int x, int y, int w, int h, u32 color, const Texture* texture = nullptr)
    {
        const float l = static_cast<float>(x), t = static_cast<float>(y);
        const float r = static_cast<float>(x + w), b = static_cast<float>(y + h);
        // Corners run clockwise from the top left. Right and bottom edges lie at x + w and y + h
        // and are exclusive: x = 4, w = 2 lights columns 4 and 5. With a white colour and the
        // default Modulate the texture shows unchanged.
        const Vertex corners[4] = {{l, t, 0, 0, color}, {r, t, 1, 0, color}, {r, b, 1, 1, color}, {l, b, 0, 1, color}};
        device->drawQuad(texture, corners);
    }

    // The lit pixels (not the clear colour) of the back buffer.
    std::set<std::pair<int, int>> litPixels(u32 background = kBlack)
    {
        const std::vector<u32> all = device->readBackBuffer(0, 0, kWidth, kHeight);
        std::set<std::pair<int, int>> lit;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The read-back is row by row from the top, so (x, y) is at y * 64 + x. The
                // background must be the colour the frame was cleared to; something drawn in
                // exactly that colour is not seen as lit.
                if (all[static_cast<std::size_t>(y * kWidth + x)] != background) lit.insert({x, y});
            }
        }
        return lit;
    }

    // With a single texel the sampled colour is the same at any texture coordinate and with either
    // filter, so the tests using it look only at blending, colour operations and batching.
    std::unique_ptr<Texture> texture1x1(u32 argb)
    {
        auto texture = Texture::create(*device, 1, 1, PixelFormat::A8R8G8B8);
        std::memcpy(texture->pixels(), &argb, 4);
        texture->uploadAll();
        return texture;
    }

    // Textures a test makes as locals go before this member does, so they are released while their
    // device still exists. A texture kept in the fixture would have to be declared after the
    // device.
    std::unique_ptr<RenderDevice> device;
};

TEST_F(RenderDeviceTest, ClearsAndReadsBackTopRowFirst)
{
    device->beginFrame(0xFF102030);
    // Red covers only the top two rows. GL itself reads the bottom row first, so a read-back that
    // did not turn the picture over would give the clear colour at index 0 and red at the end.
    fill(0, 0, kWidth, 2, 0xFFFF0000);
    const std::vector<u32> all = device->readBackBuffer(0, 0, kWidth, kHeight);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kWidth * kHeight));
    EXPECT_EQ(all[0], 0xFFFF0000u);
    EXPECT_EQ(all[kWidth + 5], 0xFFFF0000u);
    // Index 2 * 64 = 128 is pixel (0, 2), the first one below the red rows.
    EXPECT_EQ(all[2 * kWidth], 0xFF102030u);
    EXPECT_EQ(all.back(), 0xFF102030u);

    // Pixels outside the back buffer read 0; an empty request reads nothing.
    const std::vector<u32> corner = device->readBackBuffer(-1, -1, 2, 2);
    // The 2x2 request starts at (-1, -1), so only its last pixel, (0, 0), lies inside. The result
    // keeps the size asked for, with the outside pixels as 0 and not opaque black.
    EXPECT_EQ(corner, (std::vector<u32>{0, 0, 0, 0xFFFF0000u}));
    EXPECT_TRUE(device->readBackBuffer(0, 0, 0, 5).empty());
}

TEST_F(RenderDeviceTest, FrameIsPresentedAndTheBackBufferKeepsItsContent)
{
    device->beginFrame(kBlack);
    fill(4, 4, 2, 2, 0xFF00FF00);
    device->endFrame();
    // Read after endFrame: presenting must copy the back buffer, not use it up, because the next
    // frame may draw on top of it without a clear.
    EXPECT_EQ(pixel(4, 4), 0xFF00FF00u);
    // A frame with clear colour 0 does not clear, and drawing after presenting still lands in
    // the back buffer.
    device->beginFrame(0);
    fill(10, 4, 2, 2, 0xFFFF0000);
    EXPECT_EQ(pixel(4, 4), 0xFF00FF00u);
    EXPECT_EQ(pixel(10, 4), 0xFFFF0000u);
    device->endFrame();
}

// What is drawn between two frames lands before the next frame's clear, which covers it, with
// the fast paths on or off, and when the clear colour is the one the back buffer was cleared to
// before (it no longer holds only that colour).
TEST_F(RenderDeviceTest, DrawingBetweenFramesLandsUnderTheNextFramesClear)
{
    for (bool fastPaths : {true, false}) {
        for (u32 clear : {kBlack, 0xFF102030u}) {
            SCOPED_TRACE(testing::Message() << "fast paths " << fastPaths << ", clear " << std::hex << clear);
            device->setFastPaths(fastPaths);
            // Leaves the back buffer holding nothing but black. When the next frame clears to
            // black too, a device that remembers this could skip that clear; the green quad drawn
            // in between has to make it forget, or pixel (4, 4) would stay green.
            device->beginFrame(kBlack);
            device->endFrame();
            fill(4, 4, 2, 2, 0xFF00FF00);
            device->beginFrame(clear);
            fill(10, 4, 2, 2, 0xFFFF0000);
            EXPECT_EQ(pixel(4, 4), clear);
            EXPECT_EQ(pixel(10, 4), 0xFFFF0000u);
            device->endFrame();
        }
    }
}

TEST_F(RenderDeviceTest, BlendFunctions)
{
    // Expected colours follow from the source alpha. Alpha blending of 0x80FF0000 over blue gives
    // red 255 * 128/255 = 128 and blue 255 * 127/255 = 127. Additive also scales the source by its
    // alpha but keeps the whole background: 0x40 + 128 = 192 in red, and sums above 255 stop
    // there.
    struct Case {
        const char* name;
        BlendFunc blend;
        u32 background, color;
        int r, g, b;
    };
    const Case cases[] = {
        {"50% red over blue", BlendFunc::Alpha, 0xFF0000FF, 0x80FF0000, 128, 0, 127},
        {"opaque replaces", BlendFunc::Alpha, 0xFF0000FF, 0xFF00FF00, 0, 255, 0},
        {"transparent leaves", BlendFunc::Alpha, 0xFF0000FF, 0x00FF0000, 0, 0, 255},
        {"additive half red", BlendFunc::Additive, 0xFF404040, 0x80FF0000, 0x40 + 128, 0x40, 0x40},
        {"additive saturates", BlendFunc::Additive, 0xFF800000, 0xFFFF0000, 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->beginFrame(c.background);
        // Set after beginFrame, which puts blending back to Alpha; set before it, the additive
        // cases would be drawn with alpha blending.
        device->setBlendFunc(c.blend);
        fill(0, 0, 8, 8, c.color);
        const u32 result = pixel(3, 3);
        EXPECT_TRUE(nearColor(result, c.r, c.g, c.b));
        // The back buffer's alpha is composited "over": an opaque back buffer stays opaque.
        EXPECT_EQ(alpha(result), 255);
    }
}

TEST_F(RenderDeviceTest, ColorOperationsCombineTexelAndVertexColourWithClamping)
{
    // Worked for the first texel and colour: Modulate gives 128 * 64/255 = 32, 64 * 96/255 = 24
    // and 32 * 128/255 = 16; Add gives 192, 160, 160. Subtract gives 128 - 64 = 64 and clamps 64 -
    // 96 and 32 - 128 to 0; ReverseSubtract swaps the sides, for 0, 32, 96. In the alpha case 128
    // * 128/255 = 64 is left to blend white over black.
    struct Case {
        const char* name;
        ColorOp op;
        u32 texel, color;
        int r, g, b;
    };
    // Texel rgb(128, 64, 32), colour rgb(64, 96, 128) unless stated.
    const Case cases[] = {
        {"modulate", ColorOp::Modulate, 0xFF804020, 0xFF406080, 32, 24, 16},
        {"add", ColorOp::Add, 0xFF804020, 0xFF406080, 192, 160, 160},
        {"add clamps at 1", ColorOp::Add, 0xFFC0C0C0, 0xFF8080FF, 255, 255, 255},
        {"texture minus colour clamps at 0", ColorOp::Subtract, 0xFF804020, 0xFF406080, 64, 0, 0},
        {"colour minus texture", ColorOp::ReverseSubtract, 0xFF804020, 0xFF406080, 0, 32, 96},
        {"colour only", ColorOp::SelectColor, 0xFF804020, 0xFF406080, 64, 96, 128},
        // Alpha is texel alpha x colour alpha in every operation: 0.5 x 0.5 over black.
        {"alpha multiplies", ColorOp::SelectColor, 0x80804020, 0x80FFFFFF, 64, 64, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = texture1x1(c.texel);
        device->beginFrame(kBlack);
        // The operation has to follow beginFrame, which goes back to Modulate. Blending is left at
        // Alpha, so for opaque texels and colours the pixel is the operation's result itself.
        device->setColorOp(c.op);
        fill(0, 0, 4, 4, c.color, texture.get());
        EXPECT_TRUE(nearColor(pixel(1, 1), c.r, c.g, c.b));
    }
}

TEST_F(RenderDeviceTest, UntexturedPrimitivesUseAWhiteTexel)
{
    device->beginFrame(kBlack);
    // A right triangle with legs of 8 pixels; (1, 1) is well inside the slanted edge, so the check
    // does not hang on edge rules. The white texel times the colour leaves the colour as it is.
    const Vertex triangle[3] = {{0, 0, 0, 0, 0xFF400000}, {8, 0, 0, 0, 0xFF400000}, {0, 8, 0, 0, 0xFF400000}};
    device->drawPrimitive(PrimitiveType::TriangleFan, triangle, 3);
    EXPECT_EQ(pixel(1, 1), 0xFF400000u);
    // White + colour, as Direct3D computes an add over an untextured stage.
    device->setColorOp(ColorOp::Add);
    fill(20, 0, 4, 4, 0xFF400000);
    EXPECT_EQ(pixel(21, 1), 0xFFFFFFFFu);
}

TEST_F(RenderDeviceTest, ClipRectangleLimitsDrawingAndAnEmptyOneDrawsNothing)
{
    device->beginFrame(kBlack);
    // The arguments are left, top, width and height: columns 10 to 14 and rows 12 to 14, 15 pixels
    // in all.
    device->setClip(10, 12, 5, 3);
    fill(0, 0, kWidth, kHeight, 0xFFFF0000);
    std::set<std::pair<int, int>> expected;
    for (int y = 12; y < 15; ++y) {
        for (int x = 10; x < 15; ++x) expected.insert({x, y});
    }
    EXPECT_EQ(litPixels(), expected);

    // Partly outside the back buffer: only the part inside.
    device->beginFrame(kBlack);
    // From -5 the width 7 reaches column 1 and the height 6 reaches row 0, so two pixels remain.
    // Moving the corner to 0 without shortening the sizes would light 7 columns and 6 rows.
    device->setClip(-5, -5, 7, 6);
    fill(0, 0, kWidth, kHeight, 0xFFFF0000);
    EXPECT_EQ(litPixels(), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}}));

    // Empty clips, also one entirely outside: nothing at all, and no draw call.
    for (const auto& clip : {std::vector<int>{0, 0, 0, 0}, {5, 5, 0, 10}, {5, 5, -3, 10}, {kWidth, 0, 10, 10}}) {
        device->beginFrame(kBlack);
        // The cases are no size at all, no width, a negative width, and a rectangle that begins at
        // column 64, the first one outside. Each must end as an empty clip and not as an unlimited
        // one or a GL error.
        device->setClip(clip[0], clip[1], clip[2], clip[3]);
        fill(0, 0, kWidth, kHeight, 0xFFFF0000);
        const Vertex points[2] = {{1, 1, 0, 0, 0xFFFFFFFF}, {2, 2, 0, 0, 0xFFFFFFFF}};
        device->drawPrimitive(PrimitiveType::Points, points, 2);
        // Without the flush a quad wrongly put into a batch would still be waiting and the count
        // would read 0 anyway.
        device->flush();
        EXPECT_EQ(device->drawCalls(), 0u);
        EXPECT_TRUE(litPixels().empty());
    }

    // The frame's clear ignores the clip; the whole buffer again draws everywhere.
    device->beginFrame(0xFF0000FF);
    // The clip in force is still the last empty one, since beginFrame keeps it; blue here shows
    // that the clear goes past it. The clip must be set to the whole buffer before the next quad
    // can show.
    EXPECT_EQ(pixel(0, 0), 0xFF0000FFu);
    device->setClip(0, 0, kWidth, kHeight);
    fill(0, 0, kWidth, kHeight, 0xFFFF0000);
    EXPECT_EQ(litPixels().size(), static_cast<std::size_t>(kWidth * kHeight));
}

TEST_F(RenderDeviceTest, RectanglesOutlinesLinesAndPointsCoverDirect3DPixels)
{
    // The filled rectangle (10, 10, 5, 5) as a strip of its outer corners.
    device->beginFrame(kBlack);
    // Strip order goes top left, top right, bottom left, bottom right. The edges at 10 and 15
    // cover pixels 10 to 14, because a pixel is filled when its centre lies inside.
    const Vertex filled[4] = {{10, 10, 0, 0, 0xFFFFFFFF}, {15, 10, 0, 0, 0xFFFFFFFF}, {10, 15, 0, 0, 0xFFFFFFFF},
        {15, 15, 0, 0, 0xFFFFFFFF}};
    device->drawPrimitive(PrimitiveType::TriangleStrip, filled, 4);
    std::set<std::pair<int, int>> square, border;
    for (int y = 10; y <= 14; ++y) {
        for (int x = 10; x <= 14; ++x) {
            square.insert({x, y});
            if (x == 10 || x == 14 || y == 10 || y == 14) border.insert({x, y});
        }
    }
    EXPECT_EQ(litPixels(), square);

    // Its outline through the inner corners covers exactly the border of the same square.
    device->beginFrame(kBlack);
    // The outline runs through 14, not 15, because a line vertex names a pixel and not an edge.
    // Each segment leaves out its last pixel, which the next one starts on, so four segments of 4
    // pixels light the 16 border pixels; the repeated first vertex closes the ring.
    const Vertex outline[5] = {{10, 10, 0, 0, 0xFFFFFFFF}, {14, 10, 0, 0, 0xFFFFFFFF}, {14, 14, 0, 0, 0xFFFFFFFF},
        {10, 14, 0, 0, 0xFFFFFFFF}, {10, 10, 0, 0, 0xFFFFFFFF}};
    device->drawPrimitive(PrimitiveType::LineStrip, outline, 5);
    EXPECT_EQ(litPixels(), border);

    // A point lights the pixel of its number; a line runs from its first pixel up to its last.
    device->beginFrame(kBlack);
    const Vertex point = {3, 4, 0, 0, 0xFFFFFFFF};
    device->drawPrimitive(PrimitiveType::Points, &point, 1);
    EXPECT_EQ(litPixels(), (std::set<std::pair<int, int>>{{3, 4}}));
    device->beginFrame(kBlack);
    const Vertex lines[4] = {{20, 5, 0, 0, 0xFFFFFFFF}, {24, 5, 0, 0, 0xFFFFFFFF}, {30, 8, 0, 0, 0xFFFFFFFF},
        {30, 11, 0, 0, 0xFFFFFFFF}};
    device->drawPrimitive(PrimitiveType::Lines, lines, 4);
    EXPECT_EQ(litPixels(), (std::set<std::pair<int, int>>{{20, 5}, {21, 5}, {22, 5}, {23, 5}, {30, 8}, {30, 9}, {30, 10}}));

    // Leftward and diagonal lines the same way; a zero-length line draws nothing.
    device->beginFrame(kBlack);
    // The start pixel is lit and the end pixel left out whatever the direction: 50 to 46 lights
    // 50, 49, 48 and 47, not 46. The last pair has equal ends, so its only pixel is the one left
    // out.
    const Vertex more[6] = {{50, 30, 0, 0, 0xFFFFFFFF}, {46, 30, 0, 0, 0xFFFFFFFF}, {0, 20, 0, 0, 0xFFFFFFFF},
        {4, 24, 0, 0, 0xFFFFFFFF}, {9, 9, 0, 0, 0xFFFFFFFF}, {9, 9, 0, 0, 0xFFFFFFFF}};
    device->drawPrimitive(PrimitiveType::Lines, more, 6);
    EXPECT_EQ(litPixels(), (std::set<std::pair<int, int>>{{50, 30}, {49, 30}, {48, 30}, {47, 30}, {0, 20}, {1, 21},
                               {2, 22}, {3, 23}}));

    // A shallow line: one pixel in each column it crosses, stepping down once.
    device->beginFrame(kBlack);
    // From column 40 to 46 with the end left out gives 6 pixels. Where the step from row 20 to 21
    // falls is left open; the loop only demands a lit pixel in each column and a row that never
    // goes back up.
    const Vertex shallow[2] = {{40, 20, 0, 0, 0xFFFFFFFF}, {46, 21, 0, 0, 0xFFFFFFFF}};
    device->drawPrimitive(PrimitiveType::LineStrip, shallow, 2);
    const auto lit = litPixels();
    ASSERT_EQ(lit.size(), 6u);
    int previousRow = 20;
    for (int x = 40; x < 46; ++x) {
        // Takes row 21 when row 20 is dark without looking at it; the check that follows fails if
        // neither is lit.
        const int row = lit.count({x, 20}) ? 20 : 21;
        EXPECT_TRUE(lit.count({x, row})) << x;
        EXPECT_GE(row, previousRow);
        previousRow = row;
    }
    EXPECT_TRUE(lit.count({40, 20}));
    EXPECT_TRUE(lit.count({45, 21}));
}

TEST_F(RenderDeviceTest, TextureDrawnOneToOneMapsTexelToPixelWithLinearFiltering)
{
    auto texture = Texture::create(*device, 4, 3, PixelFormat::A8R8G8B8);
    ASSERT_TRUE(texture);
    u32* texels = reinterpret_cast<u32*>(texture->pixels());
    // Red grows by 20 a texel, from 0 to 220, while blue falls from 255 to 35, so the 12 texels
    // all differ and a shift or flip by even one texel shows.
    for (u32 i = 0; i < 12; ++i) texels[i] = 0xFF000000u | (i * 20u) << 16 | (255u - i * 20u);
    texture->uploadAll();
    device->beginFrame(kBlack);
    // Linear filtering is the strict case: a sampling point half a texel off would mix neighbours,
    // and the exact comparison would fail. Only when pixel centres fall on texel centres does the
    // filter return the texel itself.
    device->setLinearFilter(true);
    fill(7, 9, 4, 3, 0xFFFFFFFF, texture.get());
    const std::vector<u32> drawn = device->readBackBuffer(7, 9, 4, 3);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(drawn[i], texels[i]) << "texel " << i;
    EXPECT_EQ(pixel(6, 9), kBlack);
    EXPECT_EQ(pixel(11, 11), kBlack);
}

TEST_F(RenderDeviceTest, FilterChoosesPointOrLinearSampling)
{
    auto texture = Texture::create(*device, 2, 1, PixelFormat::A8R8G8B8);
    u32* texels = reinterpret_cast<u32*>(texture->pixels());
    texels[0] = 0xFF000000;
    texels[1] = 0xFFFFFFFF;
    texture->uploadAll();
    device->beginFrame(kBlack);
    device->setLinearFilter(false);
    // Each texel is stretched over 4 pixels. The centre of pixel 3 is at 3.5/8 = 0.44 of the
    // width, in the black texel, and that of pixel 4 at 4.5/8 = 0.56, in the white one. Linear
    // sampling weighs white with about 0.375 and 0.625 there, hence two greys that rise.
    fill(0, 0, 8, 1, 0xFFFFFFFF, texture.get());
    device->setLinearFilter(true);
    fill(0, 2, 8, 1, 0xFFFFFFFF, texture.get());
    device->flush();
    // The filter is part of a batch's state, so changing it between the quads makes two draw
    // calls; in one batch both quads would be sampled alike.
    EXPECT_EQ(device->drawCalls(), 2u);
    const std::vector<u32> point = device->readBackBuffer(0, 0, 8, 1);
    const std::vector<u32> linear = device->readBackBuffer(0, 2, 8, 1);
    EXPECT_EQ(point[3], kBlack);
    EXPECT_EQ(point[4], 0xFFFFFFFFu);
    EXPECT_GT(red(linear[3]), 0);
    EXPECT_LT(red(linear[3]), 255);
    EXPECT_LT(red(linear[3]), red(linear[4]));
}

TEST_F(RenderDeviceTest, SixteenBitFormatsUploadWithTheirDirect3DBitLayout)
{
    struct Case {
        const char* name;
        PixelFormat format;
        u16 word;
        int r, g, b;  // over black with alpha blending
    };
    const Case cases[] = {
        {"565 white", PixelFormat::R5G6B5, 0xFFFF, 255, 255, 255},
        {"565 red", PixelFormat::R5G6B5, 0xF800, 255, 0, 0},
        {"565 green", PixelFormat::R5G6B5, 0x07E0, 0, 255, 0},
        {"565 blue", PixelFormat::R5G6B5, 0x001F, 0, 0, 255},
        {"1555 opaque red", PixelFormat::A1R5G5B5, 0xFC00, 255, 0, 0},
        {"1555 opaque blue", PixelFormat::A1R5G5B5, 0x801F, 0, 0, 255},
        {"1555 transparent red", PixelFormat::A1R5G5B5, 0x7C00, 0, 0, 0},
        {"4444 opaque", PixelFormat::A4R4G4B4, 0xF84C, 0x88, 0x44, 0xCC},
        {"4444 half red", PixelFormat::A4R4G4B4, 0x8F00, 136, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = Texture::create(*device, 3, 1, c.format);
        ASSERT_TRUE(texture);
        // Three texels of 2 bytes, with no padding at the end of the row.
        EXPECT_EQ(texture->pitch(), 6);
        u16* words = reinterpret_cast<u16*>(texture->pixels());
        // The tested word stands between two zero words and is drawn at x = 5, so it lands on
        // pixel 6; a row read from the wrong place would show a zero neighbour.
        words[0] = 0;
        words[1] = c.word;
        words[2] = 0;
        texture->uploadAll();
        device->beginFrame(kBlack);
        device->setLinearFilter(false);
        fill(5, 5, 3, 1, 0xFFFFFFFF, texture.get());
        // Narrow channels widen to the full range: 4 bits of 8 become 0x88 = 136. In the half red
        // case the red is full and the alpha 8/15, so over black 255 * 8/15 = 136 as well. With
        // its one alpha bit clear, a 1555 texel leaves the black untouched whatever its colour
        // bits.
        EXPECT_TRUE(nearColor(pixel(6, 5), c.r, c.g, c.b));
    }
}

TEST_F(RenderDeviceTest, TexturesAreCreatedWithinTheLimits)
{
    const int limit = device->gpuInfo().maxTextureSize;
    EXPECT_GE(limit, 2048);
    EXPECT_FALSE(Texture::create(*device, 0, 4, PixelFormat::A8R8G8B8));
    EXPECT_FALSE(Texture::create(*device, 4, -1, PixelFormat::A8R8G8B8));
    EXPECT_FALSE(Texture::create(*device, limit + 1, 1, PixelFormat::A8R8G8B8));
    EXPECT_FALSE(Texture::create(*device, 4, 4, PixelFormat::Unknown));
    // X8R8G8B8 is a display mode format here, with 4 bytes per pixel, yet textures are refused in
    // it. Failure is a null pointer, as for sizes of 0, below 0 or above the limit.
    EXPECT_FALSE(Texture::create(*device, 4, 4, PixelFormat::X8R8G8B8));
    auto texture = Texture::create(*device, 5, 3, PixelFormat::A4R4G4B4);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 5);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(texture->pitch(), 10);
    // The CPU copy is 10 bytes a row times 3 rows, and it starts zeroed. In A4R4G4B4 zero also
    // means alpha 0, which is why drawing the texture leaves the black.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(texture->pixels()[i], 0);
    // Drawn before any upload, a new texture is transparent.
    device->beginFrame(kBlack);
    fill(0, 0, 5, 3, 0xFFFFFFFF, texture.get());
    EXPECT_EQ(pixel(2, 1), kBlack);
}

// A texture without a CPU copy, its pixels sent a band of rows at a time from the caller's
// memory (in 32 and 16 bits), draws what the bands held.
TEST_F(RenderDeviceTest, ATextureWithoutCpuCopyDrawsTheBandsSentToIt)
{
    auto wide = Texture::createForRows(*device, 3, 4, PixelFormat::A8R8G8B8, false);
    // A row of three 16-bit texels is 6 bytes, not a multiple of 4, GL's default row alignment.
    // Unless the upload sets the alignment, rows after a band's first would be read 2 bytes too
    // far on.
    auto narrow = Texture::createForRows(*device, 3, 4, PixelFormat::R5G6B5, false);
    ASSERT_TRUE(wide);
    ASSERT_TRUE(narrow);
    const u32 colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    const u16 words[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (int first = 0; first < 4; first += 2) {
        std::vector<u32> band;
        std::vector<u16> narrowBand;
        for (int row = first; row < first + 2; ++row) {
            band.insert(band.end(), 3, colours[row]);
            narrowBand.insert(narrowBand.end(), 3, words[row]);
        }
        // The bands are vectors of this loop pass and are gone before anything is drawn, so
        // uploadRows must be done with the caller's memory when it returns. The first argument is
        // the texture row the band starts at: 0, then 2.
        wide->uploadRows(first, 2, reinterpret_cast<const u8*>(band.data()));
        narrow->uploadRows(first, 2, reinterpret_cast<const u8*>(narrowBand.data()));
    }
    // With no CPU copy to look at later, the opacity has to be learned from the rows as they are
    // sent; all twelve texels have alpha 0xFF.
    EXPECT_TRUE(wide->opaque());
    device->beginFrame(kBlack);
    device->setLinearFilter(false);
    fill(0, 0, 3, 4, 0xFFFFFFFF, wide.get());
    fill(10, 0, 3, 4, 0xFFFFFFFF, narrow.get());
    for (int row = 0; row < 4; ++row) {
        // The first and last columns are enough to show a skewed row, since each row has one
        // colour.
        for (int x : {0, 2}) {
            EXPECT_EQ(pixel(x, row), colours[row]) << x << "," << row;
            EXPECT_TRUE(nearColor(pixel(10 + x, row), red(colours[row]), green(colours[row]), blue(colours[row])));
        }
    }
}

TEST_F(RenderDeviceTest, PartialUploadChangesOnlyItsRectangleAndFlushesBatchedUsesFirst)
{
    auto texture = Texture::create(*device, 4, 4, PixelFormat::A8R8G8B8);
    u32* texels = reinterpret_cast<u32*>(texture->pixels());
    for (int i = 0; i < 16; ++i) texels[i] = 0xFFFF0000;
    texture->uploadAll();

    device->beginFrame(kBlack);
    device->setLinearFilter(false);
    fill(0, 0, 4, 4, 0xFFFFFFFF, texture.get());  // batched with the red pixels
    texels[1 * 4 + 2] = 0xFF00FF00;
    texels[3 * 4 + 3] = 0xFF0000FF;  // changed in the copy but outside the uploaded rectangle
    // Sends only texel (2, 1) to the GPU. The red quad waiting in the batch has to be drawn before
    // that, or it would sample the new green.
    texture->upload(2, 1, 1, 1);
    fill(10, 0, 4, 4, 0xFFFFFFFF, texture.get());

    EXPECT_EQ(pixel(2, 1), 0xFFFF0000u);
    // Pixel 12 is the second quad's left edge at 10 plus texel column 2. The next two checks cover
    // a texel beside the rectangle and one in the row with the blue texel, which has not been sent
    // yet.
    EXPECT_EQ(pixel(12, 1), 0xFF00FF00u);
    EXPECT_EQ(pixel(11, 1), 0xFFFF0000u);
    EXPECT_EQ(pixel(13, 3), 0xFFFF0000u);

    // A rectangle reaching outside the texture is cut to it.
    texture->upload(3, 3, 100, 100);
    fill(20, 0, 4, 4, 0xFFFFFFFF, texture.get());
    // 20 + 3 in row 3 is the texel changed earlier in the CPU copy; it arrives only now, with the
    // rectangle cut to the single texel (3, 3).
    EXPECT_EQ(pixel(23, 3), 0xFF0000FFu);
}

TEST_F(RenderDeviceTest, DestroyingATextureDrawsItsBatchedPrimitivesFirst)
{
    device->beginFrame(kBlack);
    auto texture = texture1x1(0xFF00FF00);
    fill(0, 0, 4, 4, 0xFFFFFFFF, texture.get());
    // The quad is still waiting in the batch and needs the texture. The release has to draw it
    // first, as a GL texture that has been deleted can no longer be sampled.
    texture.reset();
    EXPECT_EQ(pixel(1, 1), 0xFF00FF00u);
}

// A batch that has ended (another one began) but whose pixels nothing has needed yet shows its
// texture as it was when the batch was drawn, even when the texture then changes or goes.
TEST_F(RenderDeviceTest, ATextureChangedOrDestroyedAfterAnEndedBatchUsedItLeavesThatBatchAsDrawn)
{
    enum class After { Change, Destroy };
    for (After after : {After::Change, After::Destroy}) {
        SCOPED_TRACE(after == After::Change ? "changed" : "destroyed");
        device->beginFrame(kBlack);
        auto texture = texture1x1(0xFF00FF00);
        fill(0, 0, 4, 4, 0xFFFFFFFF, texture.get());
        // From here two batches wait, the ended green one and this one, which uses no texture of
        // the caller's. Looking only at the current batch when the texture changes or goes would
        // miss the earlier use.
        fill(10, 0, 4, 4, 0xFFFF0000);  // untextured: the textured batch ends
        if (after == After::Change) {
            const u32 blue = 0xFF0000FF;
            std::memcpy(texture->pixels(), &blue, 4);
            texture->uploadAll();
            // The same texture is now used by a drawn and a new batch, so one frame must show both
            // its green and its blue state.
            fill(20, 0, 4, 4, 0xFFFFFFFF, texture.get());
            EXPECT_EQ(pixel(21, 1), 0xFF0000FFu);
        } else {
            texture.reset();
        }
        EXPECT_EQ(pixel(1, 1), 0xFF00FF00u);
        EXPECT_EQ(pixel(11, 1), 0xFFFF0000u);
        device->endFrame();
    }
}

TEST_F(RenderDeviceTest, DrawCallsCountRunsOfEqualState)
{
    auto first = texture1x1(0xFFFF0000);
    auto second = texture1x1(0xFF0000FF);
    constexpr int kQuads = 10;

    device->beginFrame(kBlack);
    // Quads 3 wide and 4 apart, so they do not overlap; ten of them with one texture and unchanged
    // state go out in a single call.
    for (int i = 0; i < kQuads; ++i) fill(i * 4, 0, 3, 3, 0xFFFFFFFF, first.get());
    device->flush();
    EXPECT_EQ(device->drawCalls(), 1u);

    device->beginFrame(kBlack);
    // Alternating textures end the batch at each quad, giving ten calls. Sorting by texture would
    // save calls but break the draw order, which overlapping pictures depend on.
    for (int i = 0; i < kQuads; ++i) fill(i * 4, 0, 3, 3, 0xFFFFFFFF, i % 2 ? second.get() : first.get());
    device->flush();
    EXPECT_EQ(device->drawCalls(), static_cast<u32>(kQuads));
    // Draw order is kept across the batches.
    EXPECT_EQ(pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(pixel(5, 1), 0xFF0000FFu);

    // A state set and put back before the next primitive costs nothing; a state change
    // between primitives ends the batch.
    device->beginFrame(kBlack);
    fill(0, 0, 3, 3, 0xFFFFFFFF, first.get());
    device->setBlendFunc(BlendFunc::Additive);
    device->setColorOp(ColorOp::Add);
    device->setLinearFilter(false);
    device->setClip(1, 1, 5, 5);
    device->setBlendFunc(BlendFunc::Alpha);
    device->setColorOp(ColorOp::Modulate);
    device->setLinearFilter(true);
    device->setClip(0, 0, kWidth, kHeight);
    // All four states are back at their earlier values, so the quad joins the first one's batch.
    // State must be compared when a primitive arrives, not when a setter is called. The third
    // quad, drawn with Add, makes the second call.
    fill(4, 0, 3, 3, 0xFFFFFFFF, first.get());
    device->setColorOp(ColorOp::Add);
    fill(8, 0, 3, 3, 0xFFFFFFFF, first.get());
    device->setColorOp(ColorOp::Modulate);
    device->flush();
    EXPECT_EQ(device->drawCalls(), 2u);

    // Untextured quads, strips, fans, lines and points all join one batch.
    device->beginFrame(kBlack);
    const Vertex strip[4] = {{0, 10, 0, 0, 0xFFFFFFFF}, {4, 10, 0, 0, 0xFFFFFFFF}, {0, 14, 0, 0, 0xFFFFFFFF},
        {4, 14, 0, 0, 0xFFFFFFFF}};
    // One GL draw call has one primitive type, so lines and points can share a batch with quads
    // only once they are turned into the same kind of geometry.
    fill(10, 10, 3, 3, 0xFFFFFFFF);
    device->drawPrimitive(PrimitiveType::TriangleStrip, strip, 4);
    device->drawPrimitive(PrimitiveType::TriangleFan, strip, 4);
    device->drawPrimitive(PrimitiveType::LineStrip, strip, 4);
    device->drawPrimitive(PrimitiveType::Lines, strip, 4);
    device->drawPrimitive(PrimitiveType::Points, strip, 4);
    device->drawPrimitive(PrimitiveType::Points, strip, 2);
    device->flush();
    EXPECT_EQ(device->drawCalls(), 1u);

    // endFrame draws what is left; beginFrame starts the count again.
    device->beginFrame(kBlack);
    fill(0, 0, 3, 3, 0xFFFFFFFF);
    device->endFrame();
    EXPECT_EQ(device->drawCalls(), 1u);
    device->beginFrame(kBlack);
    EXPECT_EQ(device->drawCalls(), 0u);
}

TEST_F(RenderDeviceTest, StripsAndFansCoverTheirWholeArea)
{
    // Strip and fan become triangle lists; every triangle of them must still be drawn.
    device->beginFrame(kBlack);
    // Six vertices make 4 triangles over 8x4 pixels. Every second triangle of a strip winds the
    // other way, so culling by winding or a wrong vertex order would leave holes.
    const Vertex strip[6] = {{0, 0, 0, 0, 0xFFFFFFFF}, {0, 4, 0, 0, 0xFFFFFFFF}, {4, 0, 0, 0, 0xFFFFFFFF},
        {4, 4, 0, 0, 0xFFFFFFFF}, {8, 0, 0, 0, 0xFFFFFFFF}, {8, 4, 0, 0, 0xFFFFFFFF}};
    device->drawPrimitive(PrimitiveType::TriangleStrip, strip, 6);
    const Vertex fan[5] = {{20, 0, 0, 0, 0xFFFFFFFF}, {28, 0, 0, 0, 0xFFFFFFFF}, {28, 4, 0, 0, 0xFFFFFFFF},
        {20, 4, 0, 0, 0xFFFFFFFF}, {20, 0, 0, 0, 0xFFFFFFFF}};
    // Four vertices make two triangles that share the first vertex, together an 8x4 rectangle at x
    // = 20.
    device->drawPrimitive(PrimitiveType::TriangleFan, fan, 4);
    std::set<std::pair<int, int>> expected;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            expected.insert({x, y});
            expected.insert({20 + x, y});
        }
    }
    EXPECT_EQ(litPixels(), expected);
}

TEST_F(RenderDeviceTest, StateGettersReportTheStateInForceAndFramesResetBlending)
{
    // What a new device starts with, before any frame has begun.
    EXPECT_EQ(device->blendFunc(), BlendFunc::Alpha);
    EXPECT_EQ(device->colorOp(), ColorOp::Modulate);
    EXPECT_TRUE(device->linearFilter());
    device->setBlendFunc(BlendFunc::Additive);
    device->setColorOp(ColorOp::ReverseSubtract);
    device->setLinearFilter(false);
    EXPECT_EQ(device->blendFunc(), BlendFunc::Additive);
    EXPECT_EQ(device->colorOp(), ColorOp::ReverseSubtract);
    EXPECT_FALSE(device->linearFilter());
    device->setClip(2, 2, 4, 4);

    // A frame starts with alpha blending and Modulate; filter and clip stay.
    device->beginFrame(kBlack);
    EXPECT_EQ(device->blendFunc(), BlendFunc::Alpha);
    EXPECT_EQ(device->colorOp(), ColorOp::Modulate);
    EXPECT_FALSE(device->linearFilter());
    // The quad covers the whole buffer, yet (1, 1) stays black because the clip of 2 to 5 outlived
    // beginFrame. The 128 at (3, 3) shows that Modulate is really in force: ReverseSubtract would
    // take the white texel from the colour and leave black.
    fill(0, 0, kWidth, kHeight, 0x80FF0000);
    EXPECT_EQ(pixel(1, 1), kBlack);
    EXPECT_TRUE(nearColor(pixel(3, 3), 128, 0, 0));
}

TEST(RenderDeviceWindow, MapsWindowPixelsThroughTheScaledPresentation)
{
    // A 1024x768 back buffer in an 800x600 client area: scaled by 0.78125 without bars.
    auto device = makeDevice(1024, 768, 800, 600);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->clientWidth(), 800);
    EXPECT_EQ(device->clientHeight(), 600);
    struct Case {
        int wx, wy, x, y;
    };
    for (const Case& c : {Case{400, 300, 512, 384}, Case{0, 0, 0, 0}, Case{799, 599, 1022, 766},
             Case{-10, 0, -12, 0}, Case{900, 700, 1152, 896}}) {
        int x = 0, y = 0;
        // Divides by the scale and drops the fraction towards zero: 799 / 0.78125 = 1022.72 gives
        // 1022, and -10 / 0.78125 = -12.8 gives -12, not -13. Positions outside the picture are
        // not clamped, so callers can tell that the pointer has left it.
        device->windowToBackBuffer(c.wx, c.wy, x, y);
        EXPECT_EQ(x, c.x) << c.wx;
        EXPECT_EQ(y, c.y) << c.wy;
    }
    int wx = 0, wy = 0;
    device->backBufferToWindow(512, 384, wx, wy);
    EXPECT_EQ(wx, 400);
    EXPECT_EQ(wy, 300);

    // A wider window: the picture keeps its aspect between bars left and right.
    device->setWindowed(0, 0, 128, 48);
    // The new client area allows 128/1024 = 0.125 across and 48/768 = 0.0625 down. The smaller
    // scale wins, for a 64x48 picture with (128 - 64) / 2 = 32 pixels of bar on either side.
    EXPECT_EQ(device->clientWidth(), 128);
    EXPECT_FALSE(device->isFullscreen());
    int x = 0, y = 0;
    device->windowToBackBuffer(32, 0, x, y);  // picture 64x48 at x = 32: 16 back-buffer pixels each
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    device->windowToBackBuffer(64, 24, x, y);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
    device->windowToBackBuffer(0, 0, x, y);
    // Left of the picture: (0 - 32) * 16 = -512. The opposite mapping adds the bar again, so
    // back-buffer x = 0 is window x = 32.
    EXPECT_EQ(x, -512);
    device->backBufferToWindow(0, 0, wx, wy);
    EXPECT_EQ(wx, 32);
    EXPECT_EQ(wy, 0);
    device->beginFrame(kBlack);
    device->endFrame();
}

// The window's picture after endFrame, top row first (the headless window is single-buffered,
// so what was presented is still in its framebuffer).
std::vector<u32> presented(int width, int height)
{
    std::vector<u32> bottomUp(static_cast<std::size_t>(width * height));
    // Framebuffer 0 is the window's own. The binding is not put back, so code that reads from GL
    // after this has to bind what it needs.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // BGRA with the reversed 8_8_8_8 type packs a pixel as 0xAARRGGBB, the layout of the colours
    // used in the tests. Rows are whole 4-byte pixels, so GL's default pack alignment adds no
    // padding.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
    std::vector<u32> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // GL gives the bottom row first. With 12 rows, row 0 of the result comes from row 11 of
        // what was read.
        std::memcpy(&topDown[static_cast<std::size_t>(y * width)],
            &bottomUp[static_cast<std::size_t>((height - 1 - y) * width)], static_cast<std::size_t>(width) * 4);
    }
    return topDown;
}

TEST(RenderDeviceWindow, EndFramePresentsTheBackBufferUprightBetweenBars)
{
    // A 16x12 back buffer in a 40x12 window: shown 1:1 at x = 12, black bars either side.
    auto device = makeDevice(16, 12, 40, 12);
    ASSERT_TRUE(device);
    device->beginFrame(0xFF0000FF);
    // Red lies in the top left corner and green in the bottom right, so a picture turned over or
    // mirrored puts blue where they are expected. Green's columns 12 to 15 land at window columns
    // 24 to 27.
    const Vertex red[4] = {{0, 0, 0, 0, 0xFFFF0000}, {4, 0, 0, 0, 0xFFFF0000}, {4, 3, 0, 0, 0xFFFF0000}, {0, 3, 0, 0, 0xFFFF0000}};
    const Vertex green[4] = {{12, 9, 0, 0, 0xFF00FF00}, {16, 9, 0, 0, 0xFF00FF00}, {16, 12, 0, 0, 0xFF00FF00},
        {12, 12, 0, 0, 0xFF00FF00}};
    device->drawQuad(nullptr, red);
    device->drawQuad(nullptr, green);
    device->endFrame();
    const std::vector<u32> window = presented(40, 12);
    // Forces alpha to 255 before comparing, because only the window's colours are tested here, not
    // what its framebuffer keeps as alpha.
    auto at = [&window](int x, int y) { return window[static_cast<std::size_t>(y * 40 + x)] | 0xFF000000u; };
    EXPECT_EQ(at(0, 0), kBlack);
    // Column 11 is the last of the left bar; 28 = 12 + 16 is the first of the right one.
    EXPECT_EQ(at(11, 6), kBlack);
    EXPECT_EQ(at(28, 6), kBlack);
    EXPECT_EQ(at(39, 11), kBlack);
    EXPECT_EQ(at(12, 0), 0xFFFF0000u);
    EXPECT_EQ(at(15, 2), 0xFFFF0000u);
    EXPECT_EQ(at(16, 0), 0xFF0000FFu);
    EXPECT_EQ(at(24, 9), 0xFF00FF00u);
    EXPECT_EQ(at(27, 11), 0xFF00FF00u);
    EXPECT_EQ(at(20, 6), 0xFF0000FFu);
}

TEST(RenderDeviceWindow, FullScreenLetterboxesAnotherAspect)
{
    // The headless display is 1024x768 (4:3); a 2:1 back buffer gets bars above and below.
    auto device = makeDevice(64, 32, 64, 32, true);
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->isFullscreen());
    // The expected positions are worked out for a 1024x768 display, so the test stops here if the
    // display has another size.
    ASSERT_EQ(device->clientWidth(), 1024);
    ASSERT_EQ(device->clientHeight(), 768);
    struct Case {
        int wx, wy, x, y;
    };
    // Picture 1024x512 at y = 128, 16 window pixels per back-buffer pixel.
    for (const Case& c : {Case{0, 128, 0, 0}, Case{512, 384, 32, 16}, Case{1023, 639, 63, 31}, Case{0, 100, 0, -1},
             Case{0, 700, 0, 35}}) {
        int x = 0, y = 0;
        // The scale is 1024/64 = 16 and the bars are (768 - 512) / 2 = 128 high. Row 639 gives
        // (639 - 128) / 16 = 31.9, so 31; row 100, in the upper bar, gives -1.75, so -1; row 700
        // gives 35.75, so 35, beyond the last row 31.
        device->windowToBackBuffer(c.wx, c.wy, x, y);
        EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
    }
    device->beginFrame(0xFFFF0000);
    device->endFrame();

    device->setWindowed(10, 20, 64, 32);
    EXPECT_FALSE(device->isFullscreen());
    EXPECT_EQ(device->clientWidth(), 64);
    EXPECT_EQ(device->clientHeight(), 32);
    int x = 0, y = 0;
    // Window and back buffer are both 64x32 now, so positions map to themselves; a scale or bar
    // left over from full screen would show.
    device->windowToBackBuffer(10, 5, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 5);
    device->setFullscreen();
    EXPECT_TRUE(device->isFullscreen());
    EXPECT_EQ(device->clientWidth(), 1024);
}

TEST(RenderDeviceWindow, WindowCallsAndReports)
{
    auto device = makeDevice(64, 48, 64, 48);
    ASSERT_TRUE(device);
    device->setTitle("another title");
    device->minimize();
    device->restore();
    int x = -1, y = -1;
    EXPECT_TRUE(device->cursorInWindow(x, y));
    const GpuInfo info = device->gpuInfo();
    EXPECT_FALSE(info.vendor.empty());
    EXPECT_FALSE(info.renderer.empty());
    EXPECT_FALSE(info.version.empty());
}

TEST(RenderDeviceCreate, FailsWithVideoWithoutAVideoDriver)
{
    // Must stand before the video system is made and used, since SDL picks its driver from this
    // variable when video starts.
    ScopedEnv noDriver("SDL_VIDEODRIVER", std::string("no-such-driver"));
    const auto video = makeSdlVideoSystem();
    RenderDevice::Config config;
    std::string error;
    EXPECT_FALSE(video->createDevice(config, &error));
    // The error names the stage that failed. The mode queries must cope with the same missing
    // driver and come back empty.
    EXPECT_EQ(error, "video");
    EXPECT_TRUE(video->displayModes().empty());
    EXPECT_FALSE(video->desktopDisplayMode());
}

TEST(RenderDeviceCreate, DisplayModesComeFromTheDisplay)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto video = makeSdlVideoSystem();
    const auto desktop = video->desktopDisplayMode();
    ASSERT_TRUE(desktop);
    EXPECT_GT(desktop->width, 0);
    EXPECT_GT(desktop->height, 0);
    EXPECT_EQ(desktop->format, PixelFormat::X8R8G8B8);
    // The headless display lists no modes of its own: its desktop mode stands for them.
    const auto modes = video->displayModes();
    // Asserted before modes[0] is read, as indexing an empty vector is undefined.
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].width, desktop->width);
    EXPECT_EQ(modes[0].height, desktop->height);
    EXPECT_EQ(modes[0].format, PixelFormat::X8R8G8B8);
    EXPECT_EQ(bytesPerPixel(PixelFormat::X8R8G8B8), 4);
    EXPECT_EQ(bytesPerPixel(PixelFormat::R5G6B5), 2);
    EXPECT_EQ(bytesPerPixel(PixelFormat::Unknown), 0);
}

// ---------------------------------------------------------------------------------------------
// SystemFont

class SystemFontTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 64;

    void SetUp() override
    {
        device = makeDevice(kWidth, kHeight, kWidth, kHeight);
        ASSERT_TRUE(device);
        // Size 15 and bold, which the measuring test compares with a regular font opened alike
        // except for the last argument.
        font = SystemFont::open(*device, "Arial", 15, true);
        ASSERT_TRUE(font);
    }

    // The bounding box of the pixels that are not black, as a Rect; all zero when none.
    Rect litBox()
    {
        const std::vector<u32> all = device->readBackBuffer(0, 0, kWidth, kHeight);
        // Starts inside out, left and top at their largest and right and bottom at 0, so the first
        // lit pixel sets all four sides. Right and bottom are one past the last lit pixel and so
        // at least 1 once something is lit; right == 0 therefore means nothing was.
        Rect box{kWidth, kHeight, 0, 0};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (all[static_cast<std::size_t>(y * kWidth + x)] != kBlack) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
            }
        }
        return box.right == 0 ? Rect{} : box;
    }

    // Members go in reverse order, so the font is released before the device it was opened on.
    // Swapping these two lines would turn that round.
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SystemFont> font;
};

TEST_F(SystemFontTest, DrawsInsideItsRectangleOnly)
{
    device->beginFrame(kBlack);
    const Rect rect{10, 10, 130, 30};
    font->draw("fps: 60.0", rect, 0xFFFFFFFF);
    const Rect box = litBox();
    // The lower bounds keep the edge checks from passing when nothing was drawn, for an empty box
    // has all its sides at 0.
    EXPECT_GT(box.width(), 30);
    EXPECT_GT(box.height(), 5);
    EXPECT_GE(box.left, rect.left);
    EXPECT_GE(box.top, rect.top);
    EXPECT_LE(box.right, rect.right);
    EXPECT_LE(box.bottom, rect.bottom);

    // Longer than its rectangle: cut off at the edges.
    device->beginFrame(kBlack);
    // 30 pixels wide and 6 high: too narrow for the text and lower than a line, so both directions
    // are cut.
    const Rect small{20, 20, 50, 26};
    font->draw("a text far wider than the rectangle", small, 0xFFFFFFFF);
    const Rect cut = litBox();
    EXPECT_GT(cut.width(), 0);
    EXPECT_GE(cut.left, small.left);
    EXPECT_GE(cut.top, small.top);
    EXPECT_LE(cut.right, small.right);
    EXPECT_LE(cut.bottom, small.bottom);
}

TEST_F(SystemFontTest, CentresAndColours)
{
    device->beginFrame(kBlack);
    font->draw("LOADING", Rect{0, 30, kWidth, 50}, 0xFFFF0000, SystemFont::Align::Center);
    const Rect box = litBox();
    int width = 0, height = 0;
    ASSERT_TRUE(font->measure("LOADING", width, height));
    // The lit pixels need not fill the measured width, as glyphs have empty space at their sides;
    // hence 3 pixels of slack around the middle, 100.
    EXPECT_NEAR((box.left + box.right) / 2.0, kWidth / 2.0, 3.0);
    EXPECT_LE(box.width(), width);
    EXPECT_GT(box.width(), width / 2);
    bool sawFullRed = false;
    for (u32 c : device->readBackBuffer(0, 0, kWidth, kHeight)) {
        EXPECT_EQ(green(c), 0);
        EXPECT_EQ(blue(c), 0);
        // Smoothed glyph edges may give weaker reds, so one pixel of full red is enough, while
        // green and blue must be 0 everywhere, the black background included.
        sawFullRed = sawFullRed || red(c) == 255;
    }
    EXPECT_TRUE(sawFullRed);
}

TEST_F(SystemFontTest, KeepsTheDevicesBlendAndColourOperation)
{
    device->beginFrame(kBlack);
    device->setBlendFunc(BlendFunc::Additive);
    device->setColorOp(ColorOp::Add);
    // Drawing text needs Alpha and Modulate, so the font has to change the state and put back what
    // it found. Were the caller's Add left on, the white texel plus green would give red 255
    // across the text's box.
    font->draw("fps: 60.0", Rect{0, 0, 120, 20}, 0xFF00FF00);
    EXPECT_EQ(device->blendFunc(), BlendFunc::Additive);
    EXPECT_EQ(device->colorOp(), ColorOp::Add);
    // The text itself was modulated: green glyphs, no white boxes.
    for (u32 c : device->readBackBuffer(0, 0, 120, 20)) {
        EXPECT_EQ(red(c), 0);
    }
}

TEST_F(SystemFontTest, UnchangedTextIsNotRenderedAgain)
{
    for (int frame = 0; frame < 5; ++frame) {
        device->beginFrame(kBlack);
        font->draw("fps: 60.0", Rect{10, 10, 130, 30}, 0xFFFFFFFF);
        font->draw("LOADING", Rect{0, 30, kWidth, 50}, 0xFFFFFFFF, SystemFont::Align::Center);
        device->endFrame();
    }
    // Ten draws over five frames, but two different texts, so two renders: text, colour and size
    // being equal, the picture made in the first frame is used again.
    EXPECT_EQ(font->renders(), 2u);
    // The cache is bounded: after enough other strings the first one is rendered again.
    for (int i = 0; i < 20; ++i) font->draw("text " + std::to_string(i), Rect{0, 0, 100, 20}, 0xFFFFFFFF);
    // Twenty new strings add twenty renders to the two before. Then the first text costs one more,
    // which shows that it had been dropped to make room.
    EXPECT_EQ(font->renders(), 22u);
    font->draw("fps: 60.0", Rect{10, 10, 130, 30}, 0xFFFFFFFF);
    EXPECT_EQ(font->renders(), 23u);
}

TEST_F(SystemFontTest, MeasuresAndRejectsBadInput)
{
    int width = 0, height = 0;
    ASSERT_TRUE(font->measure("fps: 60.0", width, height));
    EXPECT_GT(width, 30);
    EXPECT_EQ(height, font->lineHeight());
    EXPECT_GE(font->lineHeight(), 15);
    EXPECT_LE(font->lineHeight(), 20);
    // Kept aside because the empty text that is measured next sets width to 0.
    const int boldWidth = width;
    EXPECT_FALSE(font->measure("", width, height));
    // A failed measurement still writes its results, so a caller that ignores the return value
    // gets a width of 0 and not the previous text's.
    EXPECT_EQ(width, 0);

    auto regular = SystemFont::open(*device, "Arial", 15, false);
    ASSERT_TRUE(regular);
    int regularWidth = 0;
    ASSERT_TRUE(regular->measure("fps: 60.0", regularWidth, height));
    EXPECT_LT(regularWidth, boldWidth);
    EXPECT_FALSE(SystemFont::open(*device, "Arial", 0, false));

    // Nothing is drawn for an empty text or rectangle; invalid UTF-8 does not break drawing.
    device->beginFrame(kBlack);
    font->draw("", Rect{0, 0, 100, 20}, 0xFFFFFFFF);
    // Left and right are both 10, a rectangle without width.
    font->draw("abc", Rect{10, 10, 10, 30}, 0xFFFFFFFF);
    EXPECT_EQ(litBox().width(), 0);
    // The bytes FF and FE occur in no valid UTF-8 text. The space after them also ends the hex
    // escape; without it the letters b, a and d would be read as further hex digits.
    font->draw("\xFF\xFE bad", Rect{0, 0, 100, 20}, 0xFFFFFFFF);
    // Sends the batch to GL, so that trouble with such a text comes up in this test.
    device->flush();
}

} // namespace
} // namespace platform
