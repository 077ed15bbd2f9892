// The paint layer: dabs (alpha cap, colour copy, key colour, jitter, edges), strokes driven by
// the mouse at a fixed dt, the painted share, one upload per frame, and the saved blob.
#include "spygame/toolkit/paint_layer.h"

#include "log_capture.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/util/a_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr u32 kKey = 0xFF000000;  // the key colour rooms pass: opaque black

class PaintLayerTest : public ::testing::Test {
protected:
    PaintLayerTest() { random_seed(7); }

    // An image of the size, every pixel made by pixel(x, y).
    template <class Pixel>
    aImage image(int width, int height, Pixel pixel)
    {
        aImage made;
        made.createBlank(graph, width, height);
        aImage::LockedRect locked;
        EXPECT_TRUE(made.lock(locked, nullptr, false));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                locked.bits[y * locked.pitch + x] = pixel(x, y);
        made.unlock();
        return made;
    }

    // A brush whose texels all have the alpha; sides below 6 give no jitter (a sixth of them
    // truncates to 0).
    aImage brush(int width, int height, u8 alpha)
    {
        return image(width, height, [alpha](int, int) { return (u32{alpha} << 24) | 0xFFFFFF; });
    }

    // A 6 x 6 brush with alpha 1 in its top-left texel only: each applied dab with strength 1
    // raises one pixel by exactly 1, so painted counts the dabs.
    aImage counterBrush()
    {
        return image(6, 6, [](int x, int y) { return x == 0 && y == 0 ? 0x01FFFFFFu : 0x00FFFFFFu; });
    }

    // A white source picture of the size.
    aImage white(int width, int height)
    {
        return image(width, height, [](int, int) { return 0xFFFFFFFFu; });
    }

    std::unique_ptr<cPaintLayer> layer(const aImage& source, const aImage& brushImage, u8 maxAlpha = 255,
        float speed = 1, aRect16 rect = {0, 0, 40, 30}, aVector2 sourcePosition = {0, 0})
    {
        auto made = std::make_unique<cPaintLayer>(graph, input, transform);
        made->Init(source, brushImage, sourcePosition, kKey, maxAlpha, speed);
        made->SetSize(rect);
        made->Reset();
        return made;
    }

    u8 alphaAt(const cPaintLayer& paint, int x, int y) { return static_cast<u8>(paint.GetLayerPixel(x, y) >> 24); }

    // One frame of input: the primary button's state, the motion and the cursor (screen).
    void frame(int button, int moveX, int moveY, int cursorX, int cursorY)
    {
        input.buttonStates[0] = button;
        input.mouseX = moveX;
        input.mouseY = moveY;
        input.cursorX = cursorX;
        input.cursorY = cursorY;
    }

    std::unique_ptr<platform::NullVideoSystem> video = platform::makeNullVideoSystem();
    aGraphServer graph{*video, nullptr, 64, 48, false, true, "paint", 0, false, false};
    aInputServer input{nullptr, nullptr};
    aVector2 offset{0, 0};
    aVector2 scale{1, 1};
    cRoomTransform transform{&offset, &scale};
};

TEST_F(PaintLayerTest, ResetLaysThePictureInUnderZeroAlphaAndCountsWhatCanBePainted)
{
    // Left half key colour (also with another alpha: only the RGB decides), right half red.
    const aImage source = image(8, 4, [](int x, int) { return x < 4 ? (x == 0 ? 0x10000000u : kKey) : 0xFFFF0000u; });
    auto paint = layer(source, brush(3, 3, 255), 200, 1, {0, 0, 10, 6});
    EXPECT_EQ(paint->GetPaintable(), 16 * 200.0f);
    EXPECT_EQ(paint->GetPainted(), 0.0f);
    EXPECT_EQ(paint->GetPaintedFraction(), 0.0f);
    EXPECT_EQ(paint->GetLastX(), -1);
    EXPECT_EQ(paint->GetLastY(), -1);
    EXPECT_EQ(paint->GetLayerPixel(5, 2), 0x00FF0000u);
    EXPECT_EQ(paint->GetLayerPixel(1, 2), 0x00000000u);
    EXPECT_EQ(paint->GetLayerPixel(9, 5), 0x00000000u);  // past the picture: the key's RGB

    // Painting and resetting again starts from nothing.
    paint->Paint(4, 0, 1);
    EXPECT_GT(paint->GetPaintedFraction(), 0.0f);
    paint->Reset();
    EXPECT_EQ(paint->GetPaintedFraction(), 0.0f);
    EXPECT_EQ(alphaAt(*paint, 4, 0), 0);
}

TEST_F(PaintLayerTest, DabsRaiseAlphaUpToTheCapCopyColoursAndCountOnlyPicturePixels)
{
    // Columns 0-1 key colour, the rest a colour per column.
    const aImage source = image(20, 20, [](int x, int) { return x < 2 ? kKey : 0xFF102030u + static_cast<u32>(x); });
    struct Case {
        const char* what;
        u8 maxAlpha;
        float amount;
        int dabs;
        u8 expectedAlpha;  // at every dabbed pixel
    };
    // Brush alpha 100, speed 1: one dab adds 100 * amount, truncated.
    const Case cases[] = {
        {"one dab", 255, 1.0f, 1, 100},
        {"a fraction of the strength, truncated", 255, 0.255f, 1, 25},
        {"three dabs stop at 255", 255, 1.0f, 3, 255},
        {"the cap holds under repeated dabs", 200, 1.0f, 5, 200},
        {"a negative strength takes nothing below 0", 255, -1.0f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto paint = layer(source, brush(4, 4, 100), c.maxAlpha);
        for (int i = 0; i < c.dabs; ++i)
            EXPECT_TRUE(paint->Paint(0, 0, c.amount));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const u32 expectedColour = x < 2 ? 0x000000u : 0x102030u + static_cast<u32>(x);
                EXPECT_EQ(paint->GetLayerPixel(x, y), (u32{c.expectedAlpha} << 24) | expectedColour) << x << "," << y;
            }
        EXPECT_EQ(alphaAt(*paint, 4, 0), 0);
        EXPECT_EQ(alphaAt(*paint, 0, 4), 0);
        // The key-coloured columns show but are not counted: 2 x 4 picture pixels.
        EXPECT_EQ(paint->GetPainted(), 8.0f * c.expectedAlpha);
    }
}

TEST_F(PaintLayerTest, ADabThatWouldReachPastThePictureOrStartPastTheLayerIsNotApplied)
{
    const aImage source = white(20, 10);
    struct Case {
        int x, y;
        bool applied;
    };
    // Brush 4 x 4 (no jitter); the corner plus the brush size must stay below the picture's
    // far edges, and the corner below the layer's.
    const Case cases[] = {
        {15, 5, true},    // 15 + 4 < 20, 5 + 4 < 10
        {16, 5, false},   // reaches the right edge
        {15, 6, false},   // reaches the bottom edge
        {-2, 0, true},    // left of the layer: passes, but its first row is outside, nothing is written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        auto paint = layer(source, brush(4, 4, 255), 255, 1, {0, 0, 20, 10});
        EXPECT_EQ(paint->Paint(c.x, c.y, 1), c.applied);
        const float expected = c.applied && c.x >= 0 ? 16 * 255.0f : 0.0f;
        EXPECT_EQ(paint->GetPainted(), expected);
        EXPECT_EQ(paint->GetDabCount(), c.applied ? 1u : 0u);
    }
    auto paint = layer(source, brush(4, 4, 255), 255, 1, {0, 0, 8, 10});
    EXPECT_FALSE(paint->Paint(8, 0, 1));  // starts at the layer's right edge
}

TEST_F(PaintLayerTest, JitterMovesADabByAtMostASixthOfTheBrush)
{
    // A 12 x 12 brush: jitter in [-2, 2] on each axis, truncated towards zero.
    const aImage source = white(60, 60);
    std::set<int> seenX, seenY;
    for (int i = 0; i < 200; ++i) {
        auto paint = layer(source, brush(12, 12, 255), 255, 1, {0, 0, 60, 60});
        ASSERT_TRUE(paint->Paint(20, 20, 1));
        int left = 99, top = 99;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (alphaAt(*paint, x, y) != 0) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
        ASSERT_GE(left, 18);
        ASSERT_LE(left, 22);
        ASSERT_GE(top, 18);
        ASSERT_LE(top, 22);
        EXPECT_EQ(paint->GetPainted(), 144 * 255.0f);
        seenX.insert(left - 20);
        seenY.insert(top - 20);
    }
    EXPECT_TRUE(seenX.count(-1) && seenX.count(0) && seenX.count(1));
    EXPECT_TRUE(seenY.count(-1) && seenY.count(0) && seenY.count(1));
}

TEST_F(PaintLayerTest, TheShareReachesOneWhenEveryPicturePixelIsAtTheCap)
{
    // A 6 x 6 picture with a key-coloured border pixel; the layer is larger.
    const aImage source = image(12, 12, [](int x, int y) { return x == 3 && y == 3 ? kKey : 0xFF00FF00u; });
    auto paint = layer(source, brush(4, 4, 255), 200, 1, {0, 0, 16, 16});
    for (int round = 0; round < 2; ++round)
        for (int y = 0; y + 4 < 12; y += 2)
            for (int x = 0; x + 4 < 12; x += 2)
                paint->Paint(x, y, 1);
    // Columns and rows 0..9 can be reached (the brush must end before the edge): 100 pixels,
    // one of them key-coloured.
    EXPECT_EQ(paint->GetPainted(), 99 * 200.0f);
    EXPECT_EQ(paint->GetPaintable(), 143 * 200.0f);
    EXPECT_FLOAT_EQ(paint->GetPaintedFraction(), 99.0f / 143.0f);
    EXPECT_EQ(paint->GetLayerPixel(3, 3), 0xC8000000u);  // visible, not counted

    const aImage small = image(5, 5, [](int x, int) { return x == 0 ? kKey : 0xFF00FF00u; });
    auto whole = layer(small, brush(1, 1, 255), 200, 1, {0, 0, 6, 6});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            whole->Paint(x, y, 1);
    // The last row and column can never be painted (the brush must end before the edge).
    EXPECT_EQ(whole->GetPainted(), 12 * 200.0f);
    EXPECT_EQ(whole->GetPaintable(), 20 * 200.0f);
}

TEST_F(PaintLayerTest, APressWithoutMovementPaintsNothingAndTheFirstMoveDabsAtDoubleStrength)
{
    const aImage source = white(40, 30);
    auto paint = layer(source, counterBrush());
    frame(2, 0, 0, 10, 10);
    EXPECT_FALSE(paint->Update(1));
    EXPECT_EQ(paint->GetPainted(), 0.0f);
    EXPECT_EQ(paint->GetLastX(), -1);

    frame(3, 1, 0, 10, 10);
    EXPECT_TRUE(paint->Update(1));
    EXPECT_EQ(paint->GetPainted(), 2.0f);
    EXPECT_EQ(paint->GetLastX(), 10);
    EXPECT_EQ(paint->GetLastY(), 10);

    // Held without moving: nothing more; the release ends the stroke.
    frame(3, 0, 0, 10, 10);
    EXPECT_FALSE(paint->Update(1));
    frame(1, 0, 0, 10, 10);
    EXPECT_FALSE(paint->Update(1));
    EXPECT_EQ(paint->GetLastX(), -1);
    EXPECT_EQ(paint->GetLastY(), -1);
    EXPECT_EQ(paint->GetPainted(), 2.0f);

    // Not pressed: moving paints nothing.
    frame(0, 5, 5, 20, 20);
    EXPECT_FALSE(paint->Update(1));
    EXPECT_EQ(paint->GetPainted(), 2.0f);
}

TEST_F(PaintLayerTest, AStrokePlacesDabsAThirdOfTheHalfExtentApartUpToTheEndPoint)
{
    // The 6 x 6 counting brush: half-extents 1, steps of 1/3 pixel, each dab counts 1.
    const aImage source = white(40, 30);
    struct Case {
        int fromX, fromY, toX, toY;
        float dabs;  // 3 per pixel of distance
    };
    const Case cases[] = {
        {10, 10, 13, 10, 9},
        {10, 10, 10, 16, 18},
        {10, 10, 13, 14, 15},
        {20, 20, 12, 14, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.toX << "," << c.toY);
        auto paint = layer(source, counterBrush());
        frame(2, 1, 0, c.fromX, c.fromY);
        paint->Update(1);
        frame(3, c.toX - c.fromX, c.toY - c.fromY, c.toX, c.toY);
        EXPECT_TRUE(paint->Update(1));
        EXPECT_EQ(paint->GetPainted(), 2 + c.dabs);
        EXPECT_EQ(paint->GetDabCount(), 1 + static_cast<u32>(c.dabs));
        EXPECT_EQ(paint->GetLastX(), c.toX);
        EXPECT_EQ(paint->GetLastY(), c.toY);
        // No dab beyond the end point (the jitter moves one by at most 1).
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (alphaAt(*paint, x, y) != 0) {
                    EXPECT_LE(x, std::max(c.fromX, c.toX) + 1);
                    EXPECT_LE(y, std::max(c.fromY, c.toY) + 1);
                }
    }
}

TEST_F(PaintLayerTest, TheCursorIsTakenToRoomCoordinates)
{
    offset = {100, 50};
    scale = {2, 2};
    const aImage source = white(40, 30);
    auto paint = layer(source, brush(2, 2, 255));
    frame(2, 1, 1, 121, 71);  // room (10.5, 10.5), truncated
    EXPECT_TRUE(paint->Update(0.5f));
    EXPECT_EQ(paint->GetLastX(), 10);
    EXPECT_EQ(paint->GetLastY(), 10);
    EXPECT_EQ(alphaAt(*paint, 10, 10), 255);
    EXPECT_EQ(alphaAt(*paint, 9, 10), 0);

    // A transform that sends the cursor nowhere finite paints nothing and keeps the stroke.
    scale = {0, 0};
    frame(3, 1, 1, 130, 80);
    EXPECT_FALSE(paint->Update(0.5f));
    EXPECT_EQ(paint->GetLastX(), 10);
}

// A stroke restored from a save whose last point lies near the int range's end: its first step
// towards the cursor is a float past that range (the point below is one whose step also gets
// closer, so that a dab is asked for there). That dab lies outside the layer and is not placed;
// the stroke goes on from the cursor.
TEST_F(PaintLayerTest, AStrokeRestoredFromTheIntRangesEndPaintsNothingOffTheLayer)
{
    const aImage source = white(8, 6);
    auto paint = layer(source, brush(3, 3, 255), 255, 1, {0, 0, 8, 6});
    std::vector<u8> blob;
    aByteWriter writer(blob);
    paint->Save(writer);
    const i32 far[2] = {2147483585, 1854526827};
    std::memcpy(blob.data(), far, sizeof far);  // the last point, little-endian as saved
    aByteReader reader(blob.data(), blob.size());
    ASSERT_TRUE(paint->Load(reader));
    ASSERT_EQ(paint->GetLastX(), far[0]);
    frame(3, 1, 0, 4, 4);
    paint->Update(1.0f / 60);
    EXPECT_EQ(paint->GetPainted(), 0.0f);
    EXPECT_EQ(paint->GetLastX(), 4);
    EXPECT_EQ(paint->GetLastY(), 4);
}

TEST_F(PaintLayerTest, ATimeStepThatIsNegativeOrNotANumberPaintsNothing)
{
    const aImage source = white(40, 30);
    for (float dt : {-0.1f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(dt);
        auto paint = layer(source, brush(4, 4, 255));
        frame(2, 1, 0, 10, 10);
        EXPECT_FALSE(paint->Update(dt));
        paint->Paint(10, 10, dt);
        EXPECT_EQ(paint->GetPainted(), 0.0f);
        EXPECT_EQ(paint->GetLastX(), -1);
        EXPECT_TRUE(std::isfinite(paint->GetPaintedFraction()));
    }
}

TEST_F(PaintLayerTest, AFrameOfManyDabsGoesToTheDeviceAsOneUpload)
{
    const aImage source = white(200, 100);
    auto paint = layer(source, brush(8, 8, 40), 255, 1, {0, 0, 200, 100});
    const platform::Texture* texture = paint->GetLayer().texture();
    ASSERT_NE(texture, nullptr);
    const u32 before = texture->uploadCount();

    frame(2, 1, 0, 10, 50);
    paint->Update(1.0f / 60);
    EXPECT_EQ(texture->uploadCount(), before + 1);
    frame(3, 150, 0, 160, 50);  // some 340 dabs
    EXPECT_TRUE(paint->Update(1.0f / 60));
    EXPECT_EQ(texture->uploadCount(), before + 2);
    frame(3, 0, 0, 160, 50);  // nothing painted: nothing sent
    paint->Update(1.0f / 60);
    EXPECT_EQ(texture->uploadCount(), before + 2);

    // Dabs made directly go out with the next flush, or before drawing.
    for (int i = 0; i < 10; ++i)
        paint->Paint(20 + i * 10, 20, 1);
    EXPECT_EQ(texture->uploadCount(), before + 2);
    paint->Flush();
    EXPECT_EQ(texture->uploadCount(), before + 3);
    paint->Flush();
    EXPECT_EQ(texture->uploadCount(), before + 3);
}

TEST_F(PaintLayerTest, TheSavedBlobRestoresAlphaThePaintedShareAndTheStroke)
{
    const aImage source = image(10, 8, [](int x, int y) { return 0xFF000000u | static_cast<u32>(x * 16 + y); });
    auto paint = layer(source, brush(3, 3, 90), 230, 1.5f, {0, 0, 12, 9});
    paint->Paint(3, 2, 1);
    paint->Paint(6, 4, 1);
    frame(2, 1, 0, 5, 5);
    paint->Update(0.25f);
    std::vector<u8> blob;
    aByteWriter writer(blob);
    paint->Save(writer);
    ASSERT_EQ(blob.size(), 37u + 12 * 9);
    const std::vector<u8> header = {5, 0, 0, 0, 5, 0, 0, 0,  // last point
        0, 0, 0, 0,                                           // source position
        3, 0, 3, 0,                                           // brush
        0, 0, 0, 0, 12, 0, 9, 0,                              // layer rectangle
        0, 0, 0, 0xFF,                                        // key colour
        0, 0, 0xC0, 0x3F};                                    // paint speed 1.5
    EXPECT_EQ(std::vector<u8>(blob.begin(), blob.begin() + 32), header);
    EXPECT_EQ(blob[36], 230);

    auto loaded = layer(source, brush(3, 3, 90), 230, 1.5f, {0, 0, 12, 9});
    aByteReader reader(blob.data(), blob.size());
    ASSERT_TRUE(loaded->Load(reader));
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_EQ(loaded->GetPainted(), paint->GetPainted());
    EXPECT_EQ(loaded->GetPaintedFraction(), paint->GetPaintedFraction());
    EXPECT_EQ(loaded->GetLastX(), 5);
    EXPECT_EQ(loaded->GetLastY(), 5);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(loaded->GetLayerPixel(x, y), paint->GetLayerPixel(x, y)) << x << "," << y;
    std::vector<u8> again;
    aByteWriter rewriter(again);
    loaded->Save(rewriter);
    EXPECT_EQ(again, blob);
}

TEST_F(PaintLayerTest, ABlobThatDoesNotFitTheLayerFailsWithALogLineAndChangesNothing)
{
    const aImage source = white(10, 8);
    auto saved = layer(source, brush(3, 3, 90), 255, 1, {0, 0, 10, 8});
    saved->Paint(2, 2, 1);
    std::vector<u8> good;
    aByteWriter writer(good);
    saved->Save(writer);

    struct Case {
        const char* what;
        std::vector<u8> blob;
        const char* log;
    };
    auto patched = [&](std::size_t at, std::vector<u8> bytes) {
        std::vector<u8> blob = good;
        std::copy(bytes.begin(), bytes.end(), blob.begin() + static_cast<std::ptrdiff_t>(at));
        return blob;
    };
    const Case cases[] = {
        {"empty", {}, "cPaintLayer: the saved layer is cut short (i32: 4 bytes at offset 0 of 0)"},
        {"header cut", std::vector<u8>(good.begin(), good.begin() + 36),
            "cPaintLayer: the saved layer is cut short (u8: 1 bytes at offset 36 of 36)"},
        {"alpha cut", std::vector<u8>(good.begin(), good.end() - 1),
            "cPaintLayer: the saved layer is cut short (bytes: 80 bytes at offset 37 of 116)"},
        {"another width", patched(20, {11, 0}),
            "cPaintLayer: the saved layer is 11x8 with a 3x3 brush, this layer is 10x8 with a 3x3 brush"},
        {"another height", patched(22, {0xFF, 0xFF}),
            "cPaintLayer: the saved layer is 10x65535 with a 3x3 brush, this layer is 10x8 with a 3x3 brush"},
        {"another brush", patched(12, {4, 0}),
            "cPaintLayer: the saved layer is 10x8 with a 4x3 brush, this layer is 10x8 with a 3x3 brush"},
        {"painted not a number", patched(32, {0, 0, 0xC0, 0x7F}),
            "cPaintLayer: the saved layer holds a paint speed 1 or painted share nan that is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::LogCapture log;
        auto paint = layer(source, brush(3, 3, 90), 255, 1, {0, 0, 10, 8});
        paint->Paint(5, 3, 1);
        const float painted = paint->GetPainted();
        std::vector<u32> pixels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                pixels.push_back(paint->GetLayerPixel(x, y));
        // Check answers as Load does, the same way.
        aByteReader checked(c.blob.data(), c.blob.size());
        EXPECT_FALSE(paint->Check(checked));
        EXPECT_TRUE(checked.failed());
        EXPECT_TRUE(log.has(c.log)) << (log.messages().empty() ? "" : log.messages().back());
        aByteReader reader(c.blob.data(), c.blob.size());
        EXPECT_FALSE(paint->Load(reader));
        EXPECT_TRUE(reader.failed());
        EXPECT_TRUE(log.has(c.log)) << (log.messages().empty() ? "" : log.messages().back());
        EXPECT_EQ(paint->GetPainted(), painted);
        EXPECT_EQ(paint->GetLastX(), -1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(paint->GetLayerPixel(x, y), pixels[static_cast<std::size_t>(y * 10 + x)]);
    }

    // The good blob checks whole and still changes nothing until it is loaded.
    auto paint = layer(source, brush(3, 3, 90), 255, 1, {0, 0, 10, 8});
    aByteReader checked(good.data(), good.size());
    EXPECT_TRUE(paint->Check(checked));
    EXPECT_EQ(checked.remaining(), 0u);
    EXPECT_EQ(paint->GetPainted(), 0.0f);
    EXPECT_EQ(paint->GetLayerPixel(2, 2) >> 24, 0u);
    aByteReader reader(good.data(), good.size());
    EXPECT_TRUE(paint->Load(reader));
    EXPECT_EQ(paint->GetPainted(), saved->GetPainted());
    EXPECT_EQ(paint->GetLayerPixel(2, 2), saved->GetLayerPixel(2, 2));
}

} // namespace
