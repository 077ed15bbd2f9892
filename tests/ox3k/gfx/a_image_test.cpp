/*
 * Tests aImage from single pixels up to whole pictures on a device. The static arithmetic (format
 * conversion, gray, colour, sprite corners, Stack Blur) is compared with worked-out values first,
 * and later tests use it to compute what a texture should hold. Copied handles share one
 * SharedData, which stays in the static aImage::ms_SharedList while a handle on it lives, so the
 * registry tests compare list sizes with the size at their start. Images whose file is missing
 * show the behaviour without a texture; the device tests encode small pictures into a temporary
 * folder and read them back through CPU copies.
 */
#include "ox3k/gfx/a_image.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/util/a_log.h"
#include "frame_fixture.h"
#include "image_writer.h"
#include "log_capture.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::PixelFormat;
constexpr PixelFormat kA8 = PixelFormat::A8R8G8B8;
constexpr PixelFormat k565 = PixelFormat::R5G6B5;
constexpr PixelFormat k1555 = PixelFormat::A1R5G5B5;
constexpr PixelFormat k4444 = PixelFormat::A4R4G4B4;

// JNG fixtures made with our own encoder: 16x16 quadrants red, green, blue and white, and 8x8
// with an opaque left half (0x4080C0) and a transparent right half.
std::string jngFixture(const std::string& name)
{
    std::vector<u32> pixels;
    // Any other name falls through to the half-transparent picture, so a misspelt name gives an
    // 8x8 image and not an error.
    if (name == "quadrants.jng") {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pixels.push_back(y < 8 ? (x < 8 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 8 ? 0xFF0000FFu : 0xFFFFFFFFu));
        return ox3k_tools::encodeJng(16, 16, pixels.data(), false, 95);
    }
    // Both halves have the same colour and differ in alpha alone, so the JPEG colour data has no
    // edge to blur across the middle.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(x < 4 ? 0xFF4080C0u : 0x004080C0u);
    return ox3k_tools::encodeJng(8, 8, pixels.data(), true, 95);
}

// The pointer borrows the string's own storage: it is valid while the string lives unchanged, so a
// temporary string must not be passed where the pointer is kept.
const u8* bytes(const std::string& s) { return reinterpret_cast<const u8*>(s.data()); }

// A picture file with alpha (PNG, made by our own encoder).
std::string pictureFile(int width, int height, const std::vector<u32>& argb)
{
    return ox3k_tools::encodePng(width, height, argb.data());
}

using testing_support::LogCapture;

// True when the data is in the registry exactly once, so a double entry fails as well as a missing
// one.
bool listed(const aImage& image)
{
    const auto& list = aImage::ms_SharedList;
    return std::count(list.begin(), list.end(), &image.sharedData()) == 1;
}

// Per channel within tol.
::testing::AssertionResult near(u32 actual, u32 expected, int tol)
{
    // Taking the bytes one by one keeps a small difference in one channel from looking like a
    // large one: 0xFF0100FF and 0xFF00FFFF are close as numbers, but their green differs by 255.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tol)
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------------
// Pixel arithmetic

TEST(ImagePixels, StoredPixelsReadBackAsArgbWithZeroLowBits)
{
    struct Case {
        PixelFormat format;
        u32 stored;
        u32 argb;
    };
    // Widening shifts each channel up and does not repeat its high bits, so 16-bit white comes
    // back as 0xFFF8FCF8. R5G6B5 has no alpha and reads as opaque; the single alpha bit of
    // A1R5G5B5 reads as 0 or 255.
    const Case cases[] = {
        {kA8, 0x12345678, 0x12345678},
        {k565, 0xFFFF, 0xFFF8FCF8},   // white: 255, 248, 252, 248
        {k565, 0xF800, 0xFFF80000},
        {k565, 0x07E0, 0xFF00FC00},
        {k565, 0x001F, 0xFF0000F8},
        {k4444, 0xF84C, 0xF08040C0},  // nibbles F, 8, 4, C: 240, 128, 64, 192
        {k1555, 0x7FFF, 0x00F8F8F8},  // alpha bit clear: alpha 0
        {k1555, 0x8000, 0xFF000000},
        {k1555, 0x7C00, 0x00F80000},
        {k1555, 0x03E0, 0x0000F800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aImage::pixelToArgb(c.format, c.stored), c.argb) << static_cast<int>(c.format) << " " << c.stored;
}

TEST(ImagePixels, ArgbIsStoredByTruncation)
{
    struct Case {
        PixelFormat format;
        u32 argb;
        u32 stored;
    };
    // For 0x00081008 in R5G6B5, red 8 >> 3 = 1, green 16 >> 2 = 4 and blue 8 >> 3 = 1, packed as
    // 0x0800 + 0x0080 + 0x0001 = 0x0881. Nothing is rounded up.
    const Case cases[] = {
        {kA8, 0x80FF0102, 0x80FF0102},
        {k565, 0xFFFFFFFF, 0xFFFF},
        {k565, 0x00070307, 0x0000},   // low bits dropped, alpha ignored
        {k565, 0x00081008, 0x0881},
        {k1555, 0x7FFFFFFF, 0x7FFF},  // alpha 127: bit clear
        {k1555, 0x80000000, 0x8000},  // alpha 128: bit set
        {k4444, 0xF08040C0, 0xF84C},
        {k4444, 0x0F0F0F0F, 0x0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aImage::argbToPixel(c.format, c.argb), c.stored) << static_cast<int>(c.format) << " " << c.argb;
}

// Widening leaves the low bits zero and narrowing drops just those bits, so the trip is exact for
// all 65536 values. Effects rely on this when they read and write 16-bit pictures as ARGB.
TEST(ImagePixels, EverySixteenBitPixelSurvivesTheRoundTrip)
{
    for (const PixelFormat format : {k565, k1555, k4444}) {
        for (u32 v = 0; v <= 0xFFFF; ++v) {
            // An ASSERT ends the test at the first mismatch; an EXPECT could print tens of
            // thousands of failures.
            ASSERT_EQ(aImage::argbToPixel(format, aImage::pixelToArgb(format, v)), v)
                << static_cast<int>(format) << " " << v;
        }
    }
}

// Zero is also a valid transparent black pixel, so the result alone does not reveal an unsupported
// format; isPixelFormatSupported does. X8R8G8B8 is refused although it has 32 bits.
TEST(ImagePixels, OtherFormatsConvertToZero)
{
    for (const PixelFormat format : {PixelFormat::Unknown, PixelFormat::X8R8G8B8}) {
        EXPECT_FALSE(aImage::isPixelFormatSupported(format));
        EXPECT_EQ(aImage::pixelToArgb(format, 0xFFFFFFFF), 0u);
        EXPECT_EQ(aImage::argbToPixel(format, 0xFFFFFFFF), 0u);
    }
}

// A plain mean without weights for the eye: (16 + 32 + 48) / 3 = 32, or 0x20. Integer division
// drops the rest, so (1 + 1 + 0) / 3 gives 0.
TEST(ImagePixels, GrayIsTheTruncatedMeanOfTheColoursWithAlphaKept)
{
    EXPECT_EQ(aImage::grayPixel(0x80102030), 0x80202020u);
    EXPECT_EQ(aImage::grayPixel(0x00FFFFFE), 0x00FEFEFEu);  // 764 / 3 = 254
    EXPECT_EQ(aImage::grayPixel(0xFF010100), 0xFF000000u);
}

TEST(ImagePixels, ColourIsMultipliedByTheGlobalColourChannelByChannel)
{
    struct Case {
        // Ordered alpha, red, green, blue: in the second row the 128 comes first and it is the
        // alpha byte that changes.
        i32 global[4];
        u32 color;
        u32 expected;
    };
    // Each channel is colour x global / 255, cut to a whole number. In the last row 255 x 510 /
    // 255 = 510 is held at 255; masking to a byte would give 0xFE, and without a limit it would
    // spill out of the channel.
    const Case cases[] = {
        {{255, 255, 255, 255}, 0x80FF0000, 0x80FF0000},  // unchanged
        {{128, 255, 255, 255}, 0xFFFFFFFF, 0x80FFFFFF},  // global alpha 128: 128
        {{255, 255, 255, 255}, 0x01FFFFFF, 0x01FFFFFF},  // colour alpha 1: 1
        {{255, 128, 64, 0}, 0xFFC8C8C8, 0xFF643200},     // 200 x 128 / 255 = 100, 200 x 64 / 255 = 50
        {{510, 255, 255, 255}, 0xFF000000, 0xFF000000},  // an overlarge channel stays within its byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(aImage::modulateColor(c.color, c.global), c.expected) << std::hex << c.color;
}

TEST(ImagePixels, SpriteQuadScalesRotatesAboutTheCentreAndTranslates)
{
    platform::Vertex v[4];
    // The source piece starts at (2, 1) and is 4 x 2 in an 8 x 4 texture, so u runs from 2/8 to
    // 6/8 and v from 1/4 to 3/4. With scale 1 and no angle the corners are the position plus the
    // size, from the top left clockwise.
    aImage::spriteQuad(2, 1, 4, 2, 8, 4, {1, 1}, {2, 1}, 0, {10, 20}, 0x11223344, v);
    const float expected[4][4] = {{10, 20, 0.25f, 0.25f}, {14, 20, 0.75f, 0.25f}, {14, 22, 0.75f, 0.75f}, {10, 22, 0.25f, 0.75f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]);
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]);
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]);
        EXPECT_EQ(v[i].color, 0x11223344u);
    }

    // A 100 x 50 source at scale 2 without centre turns about (100, 50): a quarter turn
    // clockwise puts the top edge on the right.
    aImage::spriteQuad(0, 0, 100, 50, 100, 50, {2, 2}, {100, 50}, std::numbers::pi_v<float> / 2, {0, 0}, 0, v);
    // The top left corner lies at (-100, -50) from the centre. With y pointing down, a clockwise
    // quarter turn maps (x, y) to (-y, x), giving (50, -100), and adding the centre (100, 50)
    // gives (150, -50).
    const float turned[4][2] = {{150, -50}, {150, 150}, {50, 150}, {50, -50}};
    for (int i = 0; i < 4; ++i) {
        // Pi / 2 is not exact in float, so its cosine is not quite zero and the corners are
        // compared within a tolerance.
        EXPECT_NEAR(v[i].x, turned[i][0], 1e-3) << i;
        EXPECT_NEAR(v[i].y, turned[i][1], 1e-3) << i;
    }
}

// ---------------------------------------------------------------------------------------------
// Stack Blur

// The definition, term by term.
std::vector<u32> referenceBlur(const std::vector<u32>& in, int w, int h, int r)
{
    // One direction of the blur. It writes to a separate buffer, so each sum reads pixels that
    // this pass has not changed.
    const auto pass = [r](const std::vector<u32>& src, int width, int height, bool rows) {
        std::vector<u32> out(src.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                u32 result = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    u64 sum = 0;
                    // Weights rise to r + 1 in the middle and fall to 1 at both ends. For r = 2
                    // they are 1, 2, 3, 2, 1, and their sum 9 = (r + 1) x (r + 1) is the divisor
                    // used below.
                    for (int i = -r; i <= r; ++i) {
                        // Clamping repeats the edge pixel for positions outside, so the divisor
                        // stays the same near a border.
                        const int sx = rows ? std::clamp(x + i, 0, width - 1) : x;
                        const int sy = rows ? y : std::clamp(y + i, 0, height - 1);
                        sum += static_cast<u64>(r + 1 - std::abs(i)) * ((src[static_cast<std::size_t>(sy) * width + sx] >> shift) & 0xFF);
                    }
                    // The fraction is dropped here, in each pass. An implementation that kept it
                    // until the end would differ by a step in places, and the tests compare
                    // exactly.
                    result |= static_cast<u32>(sum / static_cast<u64>((r + 1) * (r + 1))) << shift;
                }
                out[static_cast<std::size_t>(y) * width + x] = result;
            }
        return out;
    };
    // Rows first, then columns. Because the first pass truncates, swapping the two could change
    // some results.
    return pass(pass(in, w, h, true), w, h, false);
}

TEST(ImageBlur, MatchesHandComputedValues)
{
    // One row, radius 1: weights 1, 2, 1 over 4.
    std::vector<u32> row{0, 0, 0x000000FF, 0, 0};
    aImage::stackBlur(row.data(), 5, 1, 1);
    // Neighbours get 255 / 4 = 63 and the middle 2 x 255 / 4 = 127. Truncation costs a little
    // light: the row adds up to 253 where it held 255.
    EXPECT_EQ(row, (std::vector<u32>{0, 63, 127, 63, 0}));

    // Positions past the edge take the edge pixel: (255 + 2 x 255 + 0) / 4 = 191.
    std::vector<u32> edge{0x00FF0000, 0, 0};
    aImage::stackBlur(edge.data(), 3, 1, 1);
    // 191 is 0xBF. The second pixel sees the edge once with weight 1: 255 / 4 = 63, or 0x3F. The
    // third is out of reach at radius 1.
    EXPECT_EQ(edge, (std::vector<u32>{0x00BF0000, 0x003F0000, 0}));

    // A white opaque pixel in a transparent gray border of 2 (the blur picture of a 1 x 1
    // image, radius 2, weights 1, 2, 3, 2, 1 over 9): centre alpha 255 x 3 / 9 = 85, then
    // 85 x 3 / 9 = 28; centre colour (6 x 128 + 3 x 255) / 9 = 170, then (6 x 128 + 3 x 170) / 9
    // = 142; corner alpha 255 / 9 = 28, then 28 / 9 = 3; corner colour (8 x 128 + 255) / 9 =
    // 142, then (8 x 128 + 142) / 9 = 129.
    std::vector<u32> picture(25, 0x00808080);
    picture[12] = 0xFFFFFFFF;
    aImage::stackBlur(picture.data(), 5, 5, 2);
    // In hex, alpha 28 and colour 142 are 0x1C and 0x8E; alpha 3 and colour 129 are 0x03 and 0x81.
    // Index 12 is the centre, and 0 and 24 are opposite corners, which have to match because the
    // weights are symmetric.
    EXPECT_EQ(picture[12], 0x1C8E8E8Eu);
    EXPECT_EQ(picture[0], 0x03818181u);
    EXPECT_EQ(picture[24], 0x03818181u);
}

TEST(ImageBlur, MatchesTheWeightedSumDefinition)
{
    // A fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(7);
    struct Case {
        int w, h, r;
    };
    // Single pixels, single rows and columns are covered, as well as radii larger than the
    // picture: at 4 x 3 with radius 20 most positions in a sum fall outside and take an edge
    // pixel.
    for (const Case c : {Case{1, 1, 3}, Case{7, 1, 2}, Case{1, 9, 4}, Case{6, 5, 1}, Case{13, 11, 5}, Case{4, 3, 20}}) {
        std::vector<u32> pixels(static_cast<std::size_t>(c.w) * c.h);
        for (u32& p : pixels)
            p = static_cast<u32>(random());
        const auto expected = referenceBlur(pixels, c.w, c.h, c.r);
        aImage::stackBlur(pixels.data(), c.w, c.h, c.r);
        EXPECT_EQ(pixels, expected) << c.w << "x" << c.h << " r" << c.r;
    }
}

// The weights shrink to a single 1 over 1, so the result must be the input, bit for bit.
TEST(ImageBlur, RadiusZeroLeavesThePixels)
{
    std::vector<u32> pixels{1, 2, 3, 0xFFFFFFFF};
    aImage::stackBlur(pixels.data(), 2, 2, 0);
    EXPECT_EQ(pixels, (std::vector<u32>{1, 2, 3, 0xFFFFFFFF}));
}

// ---------------------------------------------------------------------------------------------
// Decoding

TEST(ImageDecode, OnlyFilesOfAtLeastFourBytesWithTheSignatureAreJng)
{
    const u8 jng[] = {0x8B, 'J', 'N', 'G'};
    EXPECT_TRUE(aImage::isJng(jng, 4));
    // The length is tested as well as the bytes: three bytes that match so far are not enough, and
    // a null pointer is refused even when a length of 4 is claimed.
    EXPECT_FALSE(aImage::isJng(jng, 3));
    const u8 png[] = {0x89, 'P', 'N', 'G'};
    EXPECT_FALSE(aImage::isJng(png, 4));
    EXPECT_FALSE(aImage::isJng(nullptr, 4));
}

TEST(ImageDecode, ReadsJngColoursAndAlpha)
{
    const auto quadrants = std::optional<std::string>(jngFixture("quadrants.jng"));
    ASSERT_TRUE(quadrants);
    platform::DecodedImage image;
    // The 4096 is the largest side accepted, and a result of 0 means success.
    ASSERT_EQ(aImage::decodeFileData(bytes(*quadrants), quadrants->size(), 4096, image), 0);
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    ASSERT_EQ(image.pixels.size(), 256u);
    // Quadrants red, green, blue and white (JPEG: within a few steps).
    EXPECT_TRUE(near(image.pixels[2 * 16 + 2], 0xFFFF0000, 6));
    // The index is row x 16 + column, so this is the point (13, 2). The samples lie inside their
    // quadrants, away from the borders where JPEG may mix colours.
    EXPECT_TRUE(near(image.pixels[2 * 16 + 13], 0xFF00FF00, 6));
    EXPECT_TRUE(near(image.pixels[13 * 16 + 2], 0xFF0000FF, 6));
    EXPECT_TRUE(near(image.pixels[13 * 16 + 13], 0xFFFFFFFF, 6));

    const auto half = std::optional<std::string>(jngFixture("half_alpha.jng"));
    ASSERT_TRUE(half);
    // The same DecodedImage is used again: a decode replaces the size and pixels left by the one
    // before.
    ASSERT_EQ(aImage::decodeFileData(bytes(*half), half->size(), 4096, image), 0);
    ASSERT_EQ(image.width, 8);
    EXPECT_TRUE(near(image.pixels[3], 0xFF4080C0, 6));  // left half opaque
    // Alpha is compared exactly, unlike the colours. What colour lies under a transparent pixel is
    // not checked.
    EXPECT_EQ(image.pixels[4] >> 24, 0u);               // right half transparent
}

TEST(ImageDecode, BrokenJngIsLoggedAndRefused)
{
    LogCapture log;
    const auto file = std::optional<std::string>(jngFixture("quadrants.jng"));
    ASSERT_TRUE(file);
    platform::DecodedImage image;
    // Half the file still starts with the JNG signature, so it goes to the JNG reader and fails
    // there. No partly decoded pixels may be handed out.
    EXPECT_EQ(aImage::decodeFileData(bytes(*file), file->size() / 2, 4096, image), aImage::kLoadNotAnImage);
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_TRUE(log.has("aImage::createFromMNG - mnglib init/read error!"));
}

TEST(ImageDecode, JngLargerThanTheLimitIsRefusedFromItsHeader)
{
    const auto file = std::optional<std::string>(jngFixture("quadrants.jng"));
    ASSERT_TRUE(file);
    platform::DecodedImage image;
    // The picture is 16 x 16: a limit of 15 refuses it and a limit of 16 accepts it, so the limit
    // itself is still allowed.
    EXPECT_EQ(aImage::decodeFileData(bytes(*file), file->size(), 15, image), aImage::kLoadTooLarge);
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(aImage::decodeFileData(bytes(*file), file->size(), 16, image), 0);
}

// A picture larger than the limit is refused from its header, before any pixel is decoded,
// whatever the pixels after it: 116 bytes read as a TGA that claims 7967 x 7967 pixels took
// seconds and hundreds of megabytes to decode first.
TEST(ImageDecode, PicturesLargerThanTheLimitAreRefusedFromTheirHeader)
{
    // A run-length TGA of 32 bits, top row first: its 18-byte header, then runs of 128 pixels.
    std::string tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0x1F, 0x1F, 0x1F, 32, 0x28};
    // Width and height are each the bytes 0x1F 0x1F, or 7967. A run takes 5 bytes and covers 128
    // pixels; 19 of them fit after the 18-byte header, making 113 bytes and 2432 pixels, a tiny
    // part of what the header claims.
    while (tga.size() + 5 <= 116)
        tga += std::string{'\xFF', '\x80', '\x80', '\x80', '\xFF'};
    // A PNG whose header is whole and whose pixels are cut short.
    const std::string png = pictureFile(2000, 1, std::vector<u32>(2000, 0xFF102030)).substr(0, 40);
    for (const std::string& file : {tga, png}) {
        platform::DecodedImage image;
        // Both files are incomplete, so a decoder that went on to the pixels could report another
        // error. kLoadTooLarge shows that the size in the header was judged first.
        EXPECT_EQ(aImage::decodeFileData(bytes(file), file.size(), 1024, image), aImage::kLoadTooLarge);
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(ImageDecode, OtherFormatsGoThroughTheImageDecoder)
{
    // Includes a transparent blue pixel and a half-transparent one. The exact comparison below
    // shows that colours under low alpha come through unchanged and are not multiplied by it.
    const std::vector<u32> pixels{0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF123456, 0x7F010203, 0xFFFFFFFF};
    const std::string file = pictureFile(3, 2, pixels);
    platform::DecodedImage image;
    ASSERT_EQ(aImage::decodeFileData(bytes(file), file.size(), 4096, image), 0);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, pixels);

    // The width 3 is over the limit of 2 while the height 2 is not: one side too large is enough.
    EXPECT_EQ(aImage::decodeFileData(bytes(file), file.size(), 2, image), aImage::kLoadTooLarge);
    const std::string junk = "this is no picture at all, not even a TGA one";
    // Junk merely has to fail, with no particular code expected, whereas empty input has a code of
    // its own.
    EXPECT_NE(aImage::decodeFileData(bytes(junk), junk.size(), 4096, image), 0);
    EXPECT_EQ(aImage::decodeFileData(nullptr, 0, 4096, image), aImage::kLoadNoData);
}

// ---------------------------------------------------------------------------------------------
// Handles and the registry, without a device

TEST(ImageRegistry, HandlesShareOneListedDataUntilTheLastGoes)
{
    // The list is static and may already hold other images, so sizes are compared with this one
    // and not with zero.
    const std::size_t before = aImage::ms_SharedList.size();
    {
        aImage a;
        // Even an image that has loaded nothing owns a listed SharedData.
        EXPECT_EQ(aImage::ms_SharedList.size(), before + 1);
        EXPECT_TRUE(listed(a));
        {
            aImage b(a);
            EXPECT_EQ(&b.sharedData(), &a.sharedData());
            EXPECT_EQ(a.shareCount(), 2);
            EXPECT_EQ(aImage::ms_SharedList.size(), before + 1);
        }
        EXPECT_EQ(a.shareCount(), 1);
        EXPECT_TRUE(listed(a));
    }
    EXPECT_EQ(aImage::ms_SharedList.size(), before);
}

TEST(ImageRegistry, AssignmentReleasesTheOldDataAndSharesTheOther)
{
    const std::size_t before = aImage::ms_SharedList.size();
    aImage a, b;
    EXPECT_EQ(aImage::ms_SharedList.size(), before + 2);
    // The first data of a had no other handle, so it leaves the list, and the size falls from
    // before + 2 to before + 1.
    a = b;
    EXPECT_EQ(aImage::ms_SharedList.size(), before + 1);
    EXPECT_EQ(&a.sharedData(), &b.sharedData());
    EXPECT_EQ(b.shareCount(), 2);
    const aImage& self = a;
    // If assignment released its own data before taking the other's, assigning a handle to itself
    // could lose a share. The count has to stay at 2.
    a = self;
    EXPECT_EQ(b.shareCount(), 2);
}

// The chosen effect belongs to the handle, not to the shared data. Copying and assigning share the
// picture but set the effect to 0, even where the target had one of its own, as c has.
TEST(ImageRegistry, ACopyShowsThePlainPictureWhateverTheSourceShows)
{
    aImage a;
    EXPECT_TRUE(a.setEffect(7));
    EXPECT_EQ(a.effect(), 7);
    aImage b(a);
    EXPECT_EQ(b.effect(), 0);
    EXPECT_EQ(b.currentTexture(), &b.sharedData().base);
    aImage c;
    c.setEffect(5);
    c = a;
    EXPECT_EQ(c.effect(), 0);
    EXPECT_EQ(c.currentTexture(), &c.sharedData().base);
}

// Without a texture there is nothing to keep apart, so detach leaves the handles together. With
// one it splits them, as DetachGivesAHandleWithTextureAFreshEmptyData shows.
TEST(ImageRegistry, DetachWithoutTextureKeepsTheSharedData)
{
    aImage a;
    aImage b(a);
    a.detach();
    EXPECT_EQ(&a.sharedData(), &b.sharedData());
}

// An image with a file but no texture needs a graph server to be made on; nothing is read back.
using ImageLoad = testing_support::NullGraphTest;
using ImageLock = testing_support::NullGraphTest;
using ImageEffects = testing_support::NullGraphTest;

TEST_F(ImageLoad, AnImageKeepsTheGraphServerItWasMadeOn)
{
    const aImage none;
    EXPECT_EQ(none.graphServer(), nullptr);
    // The file does not exist. The load fails, but the handle keeps the server and the file name.
    aImage image(gs, "home:none.png", kA8, kA8);
    EXPECT_EQ(image.graphServer(), &gs);
    EXPECT_EQ(image.texture(), nullptr);
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.sharedData().fileName, "home:none.png");
    const aImage copy(image);
    EXPECT_EQ(copy.graphServer(), &gs);

    // Reloaded or made blank on another graph server, the picture moves there.
    testing_support::TestEngine other;
    aGraphServer& elsewhere = testing_support::startedGraphics(other, 16, 16);
    image.reload(elsewhere, "home:none.png", kA8, kA8);
    EXPECT_EQ(image.graphServer(), &elsewhere);
    EXPECT_EQ(copy.graphServer(), &elsewhere);  // no texture was shared: the copy goes along
    // Declared after the second engine, so the texture of this image is destroyed before the
    // server it was made on.
    aImage blank;
    blank.createBlank(elsewhere, 1, 1);
    EXPECT_EQ(blank.graphServer(), &elsewhere);
    EXPECT_NE(blank.texture(), nullptr);
}

TEST_F(ImageLoad, WithoutGraphServerNothingIsLoaded)
{
    LogCapture log;
    aImage image;  // never loaded: made on no graph server
    // Written straight into the shared data, so that there is a name to load but no graph server
    // to load it on.
    image.sharedData().fileName = "home:none.png";
    image.sharedData().loadTexture();
    EXPECT_TRUE(log.has("aImage. Error, aGraphServer object not created!"));
    EXPECT_EQ(image.texture(), nullptr);
}

TEST_F(ImageLock, SixteenBitModeFormatFailsWithTheFormatMessage)
{
    LogCapture log;
    // Without a HiColor graph server the mode format is the 16-bit one.
    testing_support::TestEngine sixteenBit;
    aGraphServer& graph = testing_support::startedGraphics(sixteenBit, 64, 48, false);
    aImage image(graph, "home:none.png", k565, kA8);
    aImage::LockedRect locked;
    // This image has no texture either, yet the format message is the one logged: the format is
    // checked before the texture. AnImageWithoutTextureLocksNothing passes that check and reaches
    // the other message.
    EXPECT_FALSE(image.lock(locked, nullptr, false));
    EXPECT_TRUE(log.has("Image format != A8R8G8B8, lock failed!"));
}

TEST_F(ImageLock, AnImageWithoutTextureLocksNothing)
{
    LogCapture log;
    aImage image(gs, "home:none.png", kA8, kA8);
    aImage::LockedRect locked;
    EXPECT_FALSE(image.lock(locked, nullptr, false));
    EXPECT_EQ(locked.bits, nullptr);
    EXPECT_TRUE(log.has("Image lock failed!"));
    // An unlock after a failed lock has to be harmless, and so does reading a pixel without a
    // texture, which gives 0.
    image.unlock();
    EXPECT_EQ(image.getPixel(0, 0), 0u);
}

TEST_F(ImageEffects, WithoutTextureEffectsBuildNothing)
{
    aImage image(gs, "home:none.png", kA8, kA8);
    EXPECT_FALSE(image.setEffect(0));

    aImage::BloomParam bloom;
    bloom.radius = 3;
    // True means that the effect was taken, not that a picture was built: the blur texture is
    // still null and the width 0. Callers that need the picture have to check the texture.
    EXPECT_TRUE(image.setEffect(1, &bloom));
    EXPECT_EQ(image.sharedData().blur.texture, nullptr);
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(image.sharedData().bloomParam()->radius, 3);  // kept for the next load

    aImage::GrayScaleParam gray;
    gray.inPlace = true;
    EXPECT_TRUE(image.setEffect(3, &gray));
    EXPECT_EQ(image.sharedData().gray.texture, nullptr);
    EXPECT_TRUE(image.sharedData().grayScaleParam()->inPlace);

    // Bloom shares blur's parameters: no second entry.
    bloom.intensity = 0.25f;
    // Effects 1 and 2 use the same BloomParam, so the new intensity is found through the same
    // bloomParam() and the list of effects in use stays at 1 and 3.
    EXPECT_TRUE(image.setEffect(2, &bloom));
    EXPECT_EQ(image.sharedData().effectsInUse, (std::vector<i32>{1, 3}));
    EXPECT_FLOAT_EQ(image.sharedData().bloomParam()->intensity, 0.25f);
}

// ---------------------------------------------------------------------------------------------
// With a device (the null one: pictures are read from the textures' CPU copies)

class ImageDeviceTest : public ::testing::Test {
protected:
    std::string writeJng(const std::string& name)
    {
        const std::string path = dir / name;
        testing_support::writeFile(path, jngFixture(name));
        return path;
    }
    // The bytes are PNG even where the name ends in .bmp, so these tests also depend on the format
    // being told from the content and not from the extension.
    std::string writeBmp(const std::string& name, int width, int height, const std::vector<u32>& pixels)
    {
        const std::string path = dir / name;
        testing_support::writeFile(path, pictureFile(width, height, pixels));
        return path;
    }
    // Reads the whole texture as ARGB from its CPU copy, so the texture must have one. The pitch
    // is in bytes here, while the pitch of a LockedRect counts pixels.
    static std::vector<u32> texturePixels(const platform::Texture& texture)
    {
        std::vector<u32> out;
        const int bpp = platform::bytesPerPixel(texture.format());
        for (int y = 0; y < texture.height(); ++y)
            for (int x = 0; x < texture.width(); ++x) {
                // Cleared first because a 16-bit pixel fills two of the four bytes, which are the
                // low ones on a little-endian machine. Copying bytes also avoids reading through a
                // pointer that may not be aligned.
                u32 v = 0;
                std::memcpy(&v, texture.pixels() + y * texture.pitch() + x * bpp, static_cast<std::size_t>(bpp));
                out.push_back(aImage::pixelToArgb(texture.format(), v));
            }
        return out;
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test;
    aGraphServer& gs{testing_support::startedGraphics(test, 64, 48)};
};

TEST_F(ImageDeviceTest, LoadsAFileInTheModeFormat)
{
    const std::string path = writeBmp("p.bmp", 2, 1, {0xFFFFFFFF, 0xF08040C0});
    struct Case {
        PixelFormat format;
        u32 first, second;
    };
    // The second pixel has zero low bits in each colour, so its colours survive all four formats.
    // Its alpha 0xF0 becomes 0xFF in R5G6B5, which has none, and in A1R5G5B5, where 240 is at
    // least 128 and sets the bit.
    const Case cases[] = {
        {kA8, 0xFFFFFFFF, 0xF08040C0},
        {k565, 0xFFF8FCF8, 0xFF8040C0},
        {k1555, 0xFFF8F8F8, 0xFF8040C0},
        {k4444, 0xF0F0F0F0, 0xF08040C0},
    };
    for (const Case& c : cases) {
        // The graph server runs HiColor: the 32-bit format counts.
        aImage image(gs, path, PixelFormat::Unknown, c.format);
        ASSERT_NE(image.texture(), nullptr) << static_cast<int>(c.format);
        EXPECT_EQ(image.texture()->format(), c.format);
        EXPECT_EQ(image.width(), 2);
        EXPECT_EQ(image.height(), 1);
        EXPECT_EQ(image.textureWidth(), 2);
        EXPECT_EQ(image.textureHeight(), 1);
        EXPECT_EQ(image.getPixel(0, 0), c.first) << static_cast<int>(c.format);
        EXPECT_EQ(image.getPixel(1, 0), c.second) << static_cast<int>(c.format);
    }
}

// With an unknown mode format the texture takes the format of the decoded file, but getPixel and
// lock go by the mode format. Both refuse, although the texture is A8R8G8B8 and has a CPU copy.
TEST_F(ImageDeviceTest, UnknownFormatKeepsTheFilePixelsButReadsNothing)
{
    LogCapture log;
    const std::string path = writeBmp("p.bmp", 2, 1, {0xFF102030, 0x80405060});
    // Kept, to see what the texture holds.
    aImage image(gs, path, kA8, PixelFormat::Unknown, aImage::CpuCopy::Kept);
    ASSERT_NE(image.texture(), nullptr);
    EXPECT_EQ(image.texture()->format(), kA8);
    EXPECT_EQ(texturePixels(*image.texture()), (std::vector<u32>{0xFF102030, 0x80405060}));
    EXPECT_EQ(image.getPixel(0, 0), 0u);
    aImage::LockedRect locked;
    EXPECT_FALSE(image.lock(locked, nullptr, true));
    EXPECT_TRUE(log.has("Image format != A8R8G8B8, lock failed!"));
}

TEST_F(ImageDeviceTest, LoadsJngFiles)
{
    aImage image(gs, writeJng("quadrants.jng"), kA8, k565);
    ASSERT_NE(image.texture(), nullptr);
    EXPECT_EQ(image.width(), 16);
    EXPECT_EQ(image.texture()->format(), k565);
    // A tolerance of 8 is one step of a 5-bit channel: a small JPEG error can push a value into
    // the next step down.
    EXPECT_TRUE(near(image.getPixel(3, 3), 0xFFF80000, 8));
    EXPECT_TRUE(near(image.getPixel(12, 12), 0xFFF8FCF8, 8));

    aImage alpha(gs, writeJng("half_alpha.jng"), kA8, kA8);
    ASSERT_NE(alpha.texture(), nullptr);
    EXPECT_TRUE(near(alpha.getPixel(0, 7), 0xFF4080C0, 6));
    EXPECT_EQ(alpha.getPixel(7, 0) >> 24, 0u);
}

TEST_F(ImageDeviceTest, FailedLoadsAreLoggedWithAReason)
{
    LogCapture log;
    const std::string junk = dir / "junk.png";
    testing_support::writeFile(junk, "no picture here, nor a TGA one either");
    aImage bad(gs, junk, kA8, kA8);
    EXPECT_EQ(bad.texture(), nullptr);
    EXPECT_EQ(bad.width(), 0);
    EXPECT_TRUE(log.has("Texture \"" + junk + "\" load failed (not an image)"));

    const std::string missing = dir / "missing.png";
    aImage none(gs, missing, kA8, kA8);
    EXPECT_TRUE(log.has("Texture \"" + missing + "\" load failed (no data)"));

    // Just the eight signature bytes, enough to be taken for a JNG but with nothing to decode.
    // Such a file logs two messages, one from the JNG reader and one naming the texture.
    testing_support::writeFile(dir / "short.jng", std::string("\x8BJNG\r\n\x1A\n", 8));
    aImage shortJng(gs, dir / "short.jng", kA8, kA8);
    EXPECT_EQ(shortJng.texture(), nullptr);
    EXPECT_TRUE(log.has("aImage::createFromMNG - mnglib init/read error!"));
    EXPECT_TRUE(log.has("Texture \"" + dir / "short.jng" + "\" load failed (not an image)"));
}

TEST_F(ImageDeviceTest, PixelsOutsideTheTextureReadZero)
{
    aImage image(gs, writeBmp("p.bmp", 2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}), kA8, kA8);
    EXPECT_EQ(image.getPixel(1, 1), 0xFFFFFFFFu);
    // The first four points are one step outside each side. The extreme values call for a check on
    // the coordinates themselves: turned into an offset first, INT_MAX x 4 bytes would overflow.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MAX, 0}, {0, INT_MIN}})
        EXPECT_EQ(image.getPixel(x, y), 0u) << x << "," << y;
}

TEST_F(ImageDeviceTest, LockGivesTheCpuCopyAndRefusesRectanglesOutside)
{
    LogCapture log;
    aImage image(gs, writeBmp("p.bmp", 3, 2, {1, 2, 3, 4, 5, 6}), kA8, kA8);
    aImage::LockedRect locked;
    ASSERT_TRUE(image.lock(locked, nullptr, false));
    EXPECT_EQ(locked.rect, (aRect16{0, 0, 3, 2}));
    // Counted in pixels, so it can be added to a u32 pointer directly.
    EXPECT_EQ(locked.pitch, 3);
    EXPECT_EQ(locked.bits[0], 1u);
    // One row down and two pixels along: index 3 + 2 = 5 is the point (2, 1), read back below.
    locked.bits[locked.pitch + 2] = 0xFF00FF00;
    image.unlock();
    EXPECT_EQ(image.getPixel(2, 1), 0xFF00FF00u);

    const aRect16 piece{1, 1, 2, 1};
    ASSERT_TRUE(image.lock(locked, &piece, true));
    // The pointer starts at the first pixel of the rectangle, not of the image: (1, 1) is index 3
    // + 1 = 4, which holds the value 5. The pitch still has to be used to step to the next row.
    EXPECT_EQ(locked.bits[0], 5u);
    EXPECT_EQ(locked.rect, piece);
    image.unlock();

    // Too wide (2 + 2 > 3), a negative start, too tall (1 + 2 > 2) and an empty width. A rectangle
    // is refused whole and not cut down to the part that fits.
    for (const aRect16 outside : {aRect16{2, 0, 2, 1}, aRect16{-1, 0, 1, 1}, aRect16{0, 1, 1, 2}, aRect16{0, 0, 0, 1}}) {
        EXPECT_FALSE(image.lock(locked, &outside, true));
    }
    EXPECT_TRUE(log.has("Image lock failed!"));
}

TEST_F(ImageDeviceTest, BlankImagesAreZeroedA8R8G8B8OfTheSize)
{
    aImage image;
    image.createBlank(gs, 5, 3);
    ASSERT_NE(image.texture(), nullptr);
    EXPECT_EQ(image.texture()->format(), kA8);
    EXPECT_EQ(image.width(), 5);
    EXPECT_EQ(image.height(), 3);
    // Marks a picture without a file. It could not be read again, so a device reload has to leave
    // its texture alone.
    EXPECT_TRUE(image.sharedData().blankCreated);
    EXPECT_TRUE(image.sharedData().fileName.empty());
    EXPECT_EQ(image.getPixel(4, 2), 0u);
    aImage::LockedRect locked;
    EXPECT_TRUE(image.lock(locked, nullptr, false));
    image.unlock();

    // A blank image on a handle that shares a texture leaves the others alone.
    aImage picture(gs, writeBmp("p.bmp", 1, 1, {0xFFFFFFFF}), kA8, kA8);
    aImage other(picture);
    // The handle first parts from the shared data, because that has a texture. The other handle
    // keeps the 1 x 1 picture.
    picture.createBlank(gs, 2, 2);
    EXPECT_EQ(picture.width(), 2);
    EXPECT_EQ(other.width(), 1);
    EXPECT_EQ(other.getPixel(0, 0), 0xFFFFFFFFu);
}

TEST_F(ImageDeviceTest, SharedTexturesOutliveTheFirstHandle)
{
    const std::size_t before = aImage::ms_SharedList.size();
    auto first = std::make_unique<aImage>(gs, writeBmp("p.bmp", 1, 1, {0xFF123456}), kA8, kA8);
    aImage second(*first);
    EXPECT_EQ(second.texture(), first->texture());
    first.reset();
    ASSERT_NE(second.texture(), nullptr);
    EXPECT_EQ(second.getPixel(0, 0), 0xFF123456u);
    EXPECT_TRUE(listed(second));
    // This drops the last handle on the picture, so its data leaves the list; the handle now has
    // the data of the empty temporary.
    second = aImage();
    EXPECT_EQ(aImage::ms_SharedList.size(), before + 1);  // only the fresh empty one
}

TEST_F(ImageDeviceTest, DetachGivesAHandleWithTextureAFreshEmptyData)
{
    aImage a(gs, writeBmp("p.bmp", 1, 1, {0xFF123456}), kA8, kA8);
    aImage b(a);
    a.detach();
    // The detached handle gets new, listed data without a texture, and the picture stays with the
    // handle left behind.
    EXPECT_NE(&a.sharedData(), &b.sharedData());
    EXPECT_TRUE(listed(a));
    EXPECT_EQ(a.texture(), nullptr);
    EXPECT_EQ(b.getPixel(0, 0), 0xFF123456u);
}

TEST_F(ImageDeviceTest, ReloadOfASharedPictureLeavesTheOthersShowingTheOldOne)
{
    const std::string red = writeBmp("red.bmp", 1, 1, {0xFFFF0000});
    const std::string blue = writeBmp("blue.bmp", 1, 1, {0xFF0000FF});
    aImage a(gs, red, kA8, kA8);
    aImage b(a);
    aImage::BloomParam bloom;
    bloom.radius = 1;
    a.setEffect(1, &bloom);
    // The shared data has a texture, so this handle gets data of its own before loading. The
    // returned pointer is into that new data, and the effect chosen on the old picture is reset.
    aImage::TextureInfo* base = a.reload(gs, blue, kA8, kA8);
    EXPECT_EQ(base, &a.sharedData().base);
    EXPECT_EQ(a.effect(), 0);
    EXPECT_EQ(a.getPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(b.getPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(a.shareCount(), 1);
}

// The opposite case to the test above: there is no old texture for others to go on showing, so the
// load happens in the shared data and each handle sees it.
TEST_F(ImageDeviceTest, ReloadOfAnEmptySharedImageLoadsForEveryHandle)
{
    aImage a;
    aImage b(a);
    a.reload(gs, writeBmp("p.bmp", 1, 1, {0xFF00FF00}), kA8, kA8);
    EXPECT_EQ(&a.sharedData(), &b.sharedData());
    EXPECT_EQ(b.getPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(b.width(), 1);
}

TEST_F(ImageDeviceTest, BlurBuildsTheBorderedPictureOnce)
{
    aImage image(gs, writeBmp("p.bmp", 1, 1, {0xFFFFFFFF}), kA8, kA8);
    aImage::BloomParam bloom;
    bloom.radius = 2;
    ASSERT_TRUE(image.setEffect(1, &bloom));
    const aImage::TextureInfo& blur = image.sharedData().blur;
    ASSERT_NE(blur.texture, nullptr);
    EXPECT_EQ(image.currentTexture(), &blur);
    // The blur picture has a border of one radius on each side: 1 + 2 x 2 = 5. The size reported
    // is that of the picture shown, not of the base.
    EXPECT_EQ(image.width(), 5);
    EXPECT_EQ(image.height(), 5);
    const auto pixels = texturePixels(*blur.texture);
    ASSERT_EQ(pixels.size(), 25u);
    EXPECT_EQ(pixels[12], 0x1C8E8E8Eu);  // see ImageBlur.MatchesHandComputedValues
    EXPECT_EQ(pixels[0], 0x03818181u);

    // The same radius again: the picture is not rebuilt.
    const platform::Texture* built = blur.texture.get();
    // Asking for the same effect with unchanged parameters is cheap enough to repeat, since the
    // finished texture stays.
    image.setEffect(1, &bloom);
    EXPECT_EQ(blur.texture.get(), built);

    // A radius of 0 builds nothing.
    bloom.radius = 0;
    image.setEffect(1, &bloom);
    // The earlier blur picture is released as well, so no old picture of radius 2 remains. Asking
    // once more with 0 does not bring it back.
    EXPECT_EQ(blur.texture, nullptr);
    image.setEffect(1, &bloom);
    EXPECT_EQ(blur.texture, nullptr);
}

TEST_F(ImageDeviceTest, BlurRadiusOutsideTheLimitBuildsNothing)
{
    LogCapture log;
    aImage image(gs, writeBmp("p.bmp", 1, 1, {0xFFFFFFFF}), kA8, kA8);
    aImage::BloomParam bloom;
    // One above the limit, a huge value and a negative one. For 1 << 30 the size 1 + 2 x radius no
    // longer fits a 32-bit int, so the radius has to be checked before the size is computed.
    for (const i32 radius : {aImage::kMaxBlurRadius + 1, 1 << 30, -3}) {
        bloom.radius = radius;
        EXPECT_TRUE(image.setEffect(1, &bloom));
        EXPECT_EQ(image.sharedData().blur.texture, nullptr) << radius;
    }
    EXPECT_TRUE(log.has("aImage: Failed create empty texture for blur"));
    // The limit itself is allowed, and the refused radii before it do not stop a valid one from
    // building.
    bloom.radius = aImage::kMaxBlurRadius;
    image.setEffect(1, &bloom);
    EXPECT_NE(image.sharedData().blur.texture, nullptr);
    EXPECT_EQ(image.width(), 1 + 2 * aImage::kMaxBlurRadius);
}

TEST_F(ImageDeviceTest, BlurOfSixteenBitPicturesWorksInTheirFormat)
{
    aImage image(gs, writeBmp("p.bmp", 1, 1, {0xFFFFFFFF}), kA8, k4444);
    aImage::BloomParam bloom;
    bloom.radius = 1;
    image.setEffect(1, &bloom);
    const auto& blur = image.sharedData().blur;
    ASSERT_NE(blur.texture, nullptr);
    EXPECT_EQ(blur.texture->format(), k4444);
    // The border is the 16-bit value 0x0888: read as ARGB 0x00808080 in A4R4G4B4.
    std::vector<u32> expected(9, aImage::pixelToArgb(k4444, 0x0888));
    // White cut to four bits a channel is 0xFFFF and reads back as 0xF0F0F0F0, so that is what the
    // blur starts from, not 0xFFFFFFFF.
    expected[4] = 0xF0F0F0F0;
    aImage::stackBlur(expected.data(), 3, 3, 1);
    // The blur runs on full 8-bit channels and is cut to the texture's format once, when stored.
    // The expected values go through the same last step.
    for (u32& p : expected)
        p = aImage::pixelToArgb(k4444, aImage::argbToPixel(k4444, p));
    EXPECT_EQ(texturePixels(*blur.texture), expected);
}

TEST_F(ImageDeviceTest, GrayPictureOrGrayInPlace)
{
    const std::string path = writeBmp("p.bmp", 2, 1, {0xFF102030, 0x80FFFFFE});
    aImage image(gs, path, kA8, kA8);
    aImage other(image);
    ASSERT_TRUE(image.setEffect(3));
    const auto& gray = image.sharedData().gray;
    ASSERT_NE(gray.texture, nullptr);
    EXPECT_EQ(image.currentTexture(), &gray);
    // (16 + 32 + 48) / 3 = 32 is 0x20, and (255 + 255 + 254) / 3 = 254 is 0xFE. Alpha stays as it
    // was.
    EXPECT_EQ(texturePixels(*gray.texture), (std::vector<u32>{0xFF202020, 0x80FEFEFE}));
    // getPixel reads the base picture, whichever effect the handle shows.
    EXPECT_EQ(image.getPixel(0, 0), 0xFF102030u);  // the base picture is untouched

    aImage::GrayScaleParam inPlace;
    inPlace.inPlace = true;
    // In place, the base pixels themselves are overwritten and the colours are lost to all handles
    // on this data. The effect is then shown through the base texture.
    ASSERT_TRUE(image.setEffect(3, &inPlace));
    EXPECT_EQ(image.currentTexture(), &image.sharedData().base);
    EXPECT_EQ(image.getPixel(0, 0), 0xFF202020u);
    EXPECT_EQ(other.getPixel(1, 0), 0x80FEFEFEu);  // every handle on the data sees it
    EXPECT_EQ(image.sharedData().effectsInUse, (std::vector<i32>{3}));

    // In a 16-bit mode format pixels are read and written in that format.
    aImage small(gs, path, kA8, k565);
    small.setEffect(3);
    ASSERT_NE(small.sharedData().gray.texture, nullptr);
    // Follows the pixel through two losses: the file is cut to R5G6B5 on loading, the mean is
    // taken from those widened values, and the gray is cut again when stored. Here 0x10, 0x20 and
    // 0x30 lose nothing and give 0x20.
    const u32 g = aImage::grayPixel(aImage::pixelToArgb(k565, aImage::argbToPixel(k565, 0xFF102030)));
    EXPECT_EQ(texturePixels(*small.sharedData().gray.texture)[0], aImage::pixelToArgb(k565, aImage::argbToPixel(k565, g)));
}

TEST_F(ImageDeviceTest, DeviceReloadRecreatesNamedPicturesAndTheirEffectsAndKeepsBlankOnes)
{
    aImage named(gs, writeBmp("p.bmp", 1, 1, {0xFFFFFFFF}), kA8, kA8);
    aImage::BloomParam bloom;
    bloom.radius = 2;
    named.setEffect(2, &bloom);
    aImage::GrayScaleParam gray;
    named.setEffect(3, &gray);
    aImage blank;
    blank.createBlank(gs, 2, 2);
    aImage::LockedRect locked;
    ASSERT_TRUE(blank.lock(locked, nullptr, false));
    locked.bits[0] = 0xFFABCDEF;
    blank.unlock();
    const platform::Texture* blankTexture = blank.texture();

    // Acts out a lost device through the registry, which reaches each live image however its
    // handles are held. Passing false spares the blank picture, which has no file to come back
    // from.
    for (aImage::SharedData* data : aImage::ms_SharedList)
        data->releaseTextures(false);
    EXPECT_EQ(named.texture(), nullptr);
    EXPECT_EQ(named.sharedData().blur.texture, nullptr);
    EXPECT_EQ(named.sharedData().gray.texture, nullptr);
    EXPECT_EQ(blank.texture(), blankTexture);

    // Named pictures are read from their files again, and their effect pictures are rebuilt from
    // the effects in use and the parameters kept with them. The blur is 1 + 2 x 2 = 5 wide again
    // without a new setEffect call.
    for (aImage::SharedData* data : aImage::ms_SharedList)
        data->loadTexture();
    ASSERT_NE(named.texture(), nullptr);
    EXPECT_EQ(named.getPixel(0, 0), 0xFFFFFFFFu);
    ASSERT_NE(named.sharedData().blur.texture, nullptr);
    EXPECT_EQ(named.sharedData().blur.width, 5);
    EXPECT_EQ(named.sharedData().bloomParam()->radius, 2);
    EXPECT_NE(named.sharedData().gray.texture, nullptr);
    // The same texture object with its drawn pixel intact: a blank picture must not be made afresh
    // here, or whatever was drawn into it would be lost.
    EXPECT_EQ(blank.texture(), blankTexture);
    EXPECT_EQ(blank.getPixel(0, 0), 0xFFABCDEFu);
}

// An image file larger than an image can need is refused before it is read (a sparse file states
// its size and takes no room): the file layer says what it refused, and the image has no texture.
TEST_F(ImageDeviceTest, AnImageFileLargerThanAnImageCanNeedIsRefusedUnread)
{
    LogCapture log;
    const std::string huge = dir / "huge.png";
    testing_support::writeFile(huge, "");
    // Grows the empty file to one byte over the limit, so the refusal is tested right at the
    // boundary.
    std::filesystem::resize_file(std::filesystem::path(huge), aImage::kMaxFileBytes + 1);
    // Pins the limit at 67108864 bytes, because the message expected below spells that number out.
    ASSERT_EQ(aImage::kMaxFileBytes, 64u << 20);
    aImage image(gs, huge, kA8, kA8);
    EXPECT_EQ(image.texture(), nullptr);
    EXPECT_TRUE(log.has("file_readFullAndMalloc. File too large: " + huge + " (67108865 bytes, limit 67108864)"));
    // To the image a refused file looks like a missing one: both arrive as no data, and the line
    // from the file layer gives the real reason.
    EXPECT_TRUE(log.has("Texture \"" + huge + "\" load failed (no data)"));
}

} // namespace
