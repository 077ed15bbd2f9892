#include "ox3k/gfx/a_image.h"

#include "ox3k/gfx/a_graph_server.h"
#include "image_writer.h"
#include "frame_fixture.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

using platform::PixelFormat;
constexpr PixelFormat kA8 = PixelFormat::A8R8G8B8;
constexpr u32 kBlack = 0xFF000000;


// Colour channels within tol (the back buffer's alpha is not compared).
::testing::AssertionResult rgbNear(u32 actual, u32 expected, int tol)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tol)
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

class ImageDrawTest : public testing_support::FrameTest {
protected:
    aImage load(int width, int height, const std::vector<u32>& argb) { return picture(width, height, argb); }
    u32 pixel(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0]; }
    std::vector<u32> area(int x, int y, int width, int height)
    {
        return gs.device().readBackBuffer(x, y, width, height);
    }
    bool allBlack()
    {
        for (const u32 p : area(0, 0, 64, 48))
            if ((p & 0xFFFFFF) != 0)
                return false;
        return true;
    }

};

const std::vector<u32> kFour{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                             0xFF800000, 0xFF008000, 0xFF000080, 0xFF808080};

TEST_F(ImageDrawTest, TexelsLandOnPixelsOneToOne)
{
    const aImage image = load(4, 2, kFour);
    image.drawAt(10, 5);
    const auto drawn = area(10, 5, 4, 2);
    for (std::size_t i = 0; i < kFour.size(); ++i)
        EXPECT_TRUE(rgbNear(drawn[i], kFour[i], 0)) << i;
    EXPECT_TRUE(rgbNear(pixel(9, 5), kBlack, 0));
    EXPECT_TRUE(rgbNear(pixel(14, 6), kBlack, 0));
    EXPECT_TRUE(rgbNear(pixel(10, 7), kBlack, 0));
}

TEST_F(ImageDrawTest, DrawRectAtDrawsThePieceAtThePosition)
{
    const aImage image = load(4, 2, kFour);
    const aRect16 piece{1, 0, 2, 2};
    image.drawRectAt(20, 30, &piece);
    const auto drawn = area(20, 30, 3, 2);
    EXPECT_TRUE(rgbNear(drawn[0], kFour[1], 0));
    EXPECT_TRUE(rgbNear(drawn[1], kFour[2], 0));
    EXPECT_TRUE(rgbNear(drawn[2], kBlack, 0));
    EXPECT_TRUE(rgbNear(drawn[3], kFour[5], 0));
    EXPECT_TRUE(rgbNear(drawn[4], kFour[6], 0));
}

TEST_F(ImageDrawTest, ColourIsMultipliedByTheGlobalColour)
{
    const aImage white = load(1, 1, {0xFFFFFFFF});
    struct Case {
        i32 global[4];  // A, R, G, B
        u32 color;
        u32 expected;   // on black, alpha-blended
    };
    const Case cases[] = {
        {{255, 255, 255, 255}, 0x80FF0000, 0xFF800000},  // half-transparent red as given
        {{128, 255, 255, 255}, 0xFFFFFFFF, 0xFF808080},  // global alpha 128: alpha 128
        {{255, 255, 255, 255}, 0x01FFFFFF, 0xFF010101},  // colour alpha 1: alpha 1
        {{255, 128, 255, 0}, 0xFFFFFFFF, 0xFF80FF00},
    };
    for (const Case& c : cases) {
        startFrame();
        std::copy(c.global, c.global + 4, gs.globalColor);
        white.drawAt(3, 3, c.color);
        EXPECT_TRUE(rgbNear(pixel(3, 3), c.expected, 1)) << std::hex << c.color;
    }
}

TEST_F(ImageDrawTest, RotationTurnsAboutTheMiddleOfTheSourceByDefault)
{
    const aImage image = load(4, 2, kFour);
    // A quarter turn about (22, 21): texel (i, j) lands on pixel (22 - j, 19 + i).
    image.drawAt(20, 20, 0xFFFFFFFF, nullptr, std::numbers::pi_v<float> / 2);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(rgbNear(pixel(22 - j, 19 + i), kFour[static_cast<std::size_t>(j * 4 + i)], 0)) << i << "," << j;
    EXPECT_TRUE(rgbNear(pixel(20, 20), kBlack, 0));
    EXPECT_TRUE(rgbNear(pixel(23, 20), kBlack, 0));
}

TEST_F(ImageDrawTest, ScaleEnlargesAndTheGivenCentreIsInSourcePixels)
{
    const aImage image = load(2, 1, {0xFFFF0000, 0xFF0000FF});
    const aVector2 twice{2, 2};
    image.drawAt(4, 4, 0xFFFFFFFF, &twice);
    const auto drawn = area(4, 4, 5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const u32 expected = y == 2 || x == 4 ? kBlack : (x < 2 ? 0xFFFF0000 : 0xFF0000FF);
            EXPECT_TRUE(rgbNear(drawn[static_cast<std::size_t>(y * 5 + x)], expected, 0)) << x << "," << y;
        }

    // A half turn about the source's top-left corner (centre 0, 0) at scale 2.
    startFrame();
    const aVector2 corner{0, 0};
    image.drawAt(20, 20, 0xFFFFFFFF, &twice, std::numbers::pi_v<float>, &corner);
    EXPECT_TRUE(rgbNear(pixel(18, 18), 0xFFFF0000, 0));
    EXPECT_TRUE(rgbNear(pixel(19, 19), 0xFFFF0000, 0));
    EXPECT_TRUE(rgbNear(pixel(16, 18), 0xFF0000FF, 0));
    EXPECT_TRUE(rgbNear(pixel(20, 20), kBlack, 0));
}

TEST_F(ImageDrawTest, EmptySourcesAndMissingTexturesDrawNothing)
{
    aImage image = load(2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    const aVector2 at{5, 5};
    const aRect16 noWidth{0, 0, 0, 2}, noHeight{0, 0, 2, 0};
    image.draw(&at, &noWidth);
    image.draw(&at, &noHeight);
    aImage::BloomParam bloom;
    bloom.radius = 1;
    image.setEffect(2, &bloom);
    image.draw(&at, &noWidth, 0xFFFFFFFF, nullptr, 0, nullptr, true);
    image.draw(&at, &noHeight);
    aImage empty;
    empty.drawAt(5, 5);
    const aRect16 some{0, 0, 4, 4};
    empty.draw(&at, &some);
    EXPECT_TRUE(allBlack());
}

TEST_F(ImageDrawTest, BlurDrawsTheLargerBlurPicture)
{
    aImage image = load(1, 1, {0xFFFFFFFF});
    aImage::BloomParam bloom;
    bloom.radius = 2;
    image.setEffect(1, &bloom);
    image.drawAt(10, 10);
    // The blur picture's centre (see the blur tests: 0x1C8E8E8E) lands 2 pixels right and down.
    const u32 centre = pixel(12, 12);
    EXPECT_TRUE(rgbNear(centre, 0xFF000000 | ((0x8E * 0x1C / 255) * 0x010101u), 1)) << std::hex << centre;
    EXPECT_NE(pixel(11, 12) & 0xFFFFFF, 0u);

    // A copy shows the plain picture.
    startFrame();
    const aImage copy(image);
    copy.drawAt(10, 10);
    EXPECT_TRUE(rgbNear(pixel(10, 10), 0xFFFFFFFF, 0));
    EXPECT_TRUE(rgbNear(pixel(11, 10), kBlack, 0));
}

TEST_F(ImageDrawTest, BloomDrawsTheGlowBelowAndAddedAboveAndRestoresTheBlendWord)
{
    // A dark picture so that nothing saturates.
    const std::vector<u32> dark(16, 0xFF202020);
    aImage image = load(4, 4, dark);
    aImage::BloomParam bloom;
    bloom.radius = 2;
    bloom.intensity = 0.5f;
    ASSERT_TRUE(image.setEffect(2, &bloom));
    EXPECT_EQ(image.currentTexture(), &image.sharedData().base);

    gs.setBlendMode(0);
    image.drawAt(10, 10, 0xC8FFFFFF);  // colour alpha 200: glow alpha 100
    EXPECT_EQ(gs.getBlendMode(), 0u);
    const auto bloomed = area(6, 6, 12, 12);

    // One glow pass alone: the blur picture at the position less the radius, alpha 100.
    startFrame();
    aImage glow(image);
    glow.setEffect(1);
    glow.drawAt(8, 8, 0x64FFFFFF);
    const auto once = area(6, 6, 12, 12);

    int glowPixels = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * 12 + x);
            const bool inPicture = x >= 4 && x < 8 && y >= 4 && y < 8;
            if (inPicture)
                continue;
            // Outside the picture only the glow shows: below on black, then added again.
            const u32 single = once[i] & 0xFF;
            const u32 twice = bloomed[i] & 0xFF;
            EXPECT_NEAR(static_cast<int>(twice), 2 * static_cast<int>(single), 2) << x << "," << y;
            if (single > 0)
                ++glowPixels;
            const bool outsideGlow = x < 2 || x >= 10 || y < 2 || y >= 10;
            if (outsideGlow) {
                EXPECT_EQ(twice, 0u) << x << "," << y;
            }
        }
    EXPECT_GT(glowPixels, 8);

    // Inside, the picture drawn with alpha 200 over the glow, plus the glow added on top.
    startFrame();
    aImage plain(image);
    plain.drawAt(10, 10, 0xC8FFFFFF);
    const u32 pictureOnly = pixel(11, 11) & 0xFF;
    EXPECT_GT(bloomed[static_cast<std::size_t>(5 * 12 + 5)] & 0xFF, pictureOnly);
}

TEST_F(ImageDrawTest, BloomOfAPartTakesTheSamePartOfTheGlow)
{
    aImage image = load(4, 4, std::vector<u32>(16, 0xFF202020));
    aImage::BloomParam bloom;
    bloom.radius = 2;
    bloom.intensity = 1.0f;
    image.setEffect(2, &bloom);
    const aRect16 piece{1, 1, 2, 2};
    image.drawRectAt(30, 30, &piece);
    // The glow covers exactly the piece: nothing around it.
    EXPECT_NE(pixel(30, 30) & 0xFF, 0u);
    EXPECT_EQ(pixel(29, 30) & 0xFFFFFF, 0u);
    EXPECT_EQ(pixel(32, 31) & 0xFFFFFF, 0u);
    EXPECT_EQ(pixel(31, 32) & 0xFFFFFF, 0u);
}

TEST_F(ImageDrawTest, PixelsChangedThroughALockAreDrawnAfterUnlock)
{
    aImage image;
    image.createBlank(gs, 2, 1);
    aImage::LockedRect locked;
    ASSERT_TRUE(image.lock(locked, nullptr, false));
    locked.bits[1] = 0xFF00FF00;
    image.unlock();
    image.drawAt(0, 0);
    EXPECT_TRUE(rgbNear(pixel(0, 0), kBlack, 0));
    EXPECT_TRUE(rgbNear(pixel(1, 0), 0xFF00FF00, 0));
}

TEST_F(ImageDrawTest, AnImageDrawsThroughTheGraphServerItWasMadeOn)
{
    // The same picture loaded on another engine's graph server draws there, not here.
    const std::vector<u32> white(4, 0xFFFFFFFF);
    const aImage here = load(2, 2, white);
    testing_support::TestEngine other;
    aGraphServer& elsewhere = testing_support::startedGraphics(other, 64, 48);
    const aImage there(elsewhere, here.sharedData().fileName, kA8, kA8);
    ASSERT_NE(there.texture(), nullptr);
    ASSERT_TRUE(elsewhere.beginScene());
    there.drawAt(10, 10);
    elsewhere.device().flush();
    EXPECT_EQ(elsewhere.device().drawCalls(), 1u);
    EXPECT_TRUE(allBlack());

    // A copy draws where its source was made.
    const aImage copy(there);
    copy.drawAt(20, 20);
    elsewhere.device().flush();
    EXPECT_EQ(elsewhere.device().drawCalls(), 2u);
    EXPECT_TRUE(allBlack());
    elsewhere.endScene();

    here.drawAt(10, 10);
    EXPECT_TRUE(rgbNear(pixel(11, 11), 0xFFFFFFFF, 0));
}

} // namespace

namespace {

// The blend word 0x201 (additive, texture minus colour), as the title screen draws its waves:
// each texel less the colour, clamped at 0 per channel, is added to what is on the screen, so
// texels no brighter than the colour leave it as it was and nothing ever darkens it.
TEST_F(ImageDrawTest, TextureMinusColourIsAddedToTheScreen)
{
    const aImage ground = load(1, 1, {0xFF202020});
    const aImage texels = load(4, 1, {0xFF603010, 0xFF121212, 0xFF0A0A0A, 0xFFFFFFFF});
    for (int x = 5; x < 9; ++x)
        ground.drawAt(static_cast<float>(x), 5);
    gs.setBlendMode(0x201);
    texels.drawAt(5, 5, 0xFF121212);
    gs.setBlendMode(0);
    const auto drawn = area(5, 5, 4, 1);
    EXPECT_TRUE(rgbNear(drawn[0], 0xFF6E3E20, 1));  // blue: 0x10 - 0x12 is 0
    EXPECT_TRUE(rgbNear(drawn[1], 0xFF202020, 0));
    EXPECT_TRUE(rgbNear(drawn[2], 0xFF202020, 0));
    EXPECT_TRUE(rgbNear(drawn[3], 0xFFFFFFFF, 0));  // 0xED + 0x20 saturates
}

} // namespace
