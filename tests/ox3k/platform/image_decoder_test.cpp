#include "ox3k/platform/image_decoder.h"

#include <SDL2/SDL.h> // the tests have no SDL include path; SDL.h finds its siblings itself
#include <SDL2/SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <jpeglib.h>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<u8>;

// A 4x3 picture: every pixel different, the top-left one red and the bottom-right one blue, so a
// flipped or mirrored decode shows.
constexpr int kWidth = 4;
constexpr int kHeight = 3;
u32 testPixel(int x, int y)
{
    if (x == 0 && y == 0) return 0xFFFF0000;
    if (x == kWidth - 1 && y == kHeight - 1) return 0xFF0000FF;
    return 0xFF000000u | static_cast<u32>(x * 60) << 8 | static_cast<u32>(y * 100 + 20);
}

SDL_Surface* makeSurface(const std::function<u32(int, int)>& pixelAt, int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y) {
        u32* row = reinterpret_cast<u32*>(static_cast<u8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) row[x] = pixelAt(x, y);
    }
    return surface;
}

// Writes the surface into memory with one of SDL's savers.
Bytes save(SDL_Surface* surface, const std::function<int(SDL_Surface*, SDL_RWops*)>& saver)
{
    Bytes buffer(1 << 20);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const int result = saver(surface, out);
    const Sint64 size = SDL_RWtell(out);
    SDL_RWclose(out);
    EXPECT_EQ(result, 0) << SDL_GetError();
    buffer.resize(result == 0 && size > 0 ? static_cast<std::size_t>(size) : 0);
    return buffer;
}

Bytes pngOf(SDL_Surface* surface)
{
    return save(surface, [](SDL_Surface* s, SDL_RWops* out) { return IMG_SavePNG_RW(s, out, 0); });
}
Bytes bmpOf(SDL_Surface* surface)
{
    return save(surface, [](SDL_Surface* s, SDL_RWops* out) { return SDL_SaveBMP_RW(s, out, 0); });
}
Bytes jpegOf(SDL_Surface* surface)
{
    return save(surface, [](SDL_Surface* s, SDL_RWops* out) { return IMG_SaveJPG_RW(s, out, 0, 100); });
}

// How a CMYK JPEG stores its inks: as they are with no Adobe marker, or inverted (0 is full
// ink) behind the marker, in CMYK or in YCCK, as Photoshop and ImageMagick write them.
enum class Inks { Plain, Adobe, AdobeYcck };

// The picture in CMYK through libjpeg at quality 100: black is what the brightest component
// leaves, and each ink covers the rest of its component.
Bytes cmykJpegOf(const std::function<u32(int, int)>& pixelAt, int width, int height, Inks inks)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, inks == Inks::AdobeYcck ? JCS_YCCK : JCS_CMYK);
    info.write_Adobe_marker = inks != Inks::Plain;
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const u32 argb = pixelAt(x, y);
            const int rgb[3] = {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                static_cast<int>(argb & 0xFF)};
            const int black = 255 - std::max({rgb[0], rgb[1], rgb[2]});
            for (int i = 0; i < 4; ++i) {
                int ink = black;
                if (i < 3)
                    ink = black == 255 ? 0 : ((255 - black - rgb[i]) * 255 + (255 - black) / 2) / (255 - black);
                row[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(i)] =
                    static_cast<JSAMPLE>(inks == Inks::Plain ? ink : 255 - ink);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes bytes(out, out + size);
    std::free(out);
    jpeg_destroy_compress(&info);
    return bytes;
}

// Each colour channel within tolerance, and opaque.
bool near(u32 actual, u32 expected, int tolerance = 6)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return (actual >> 24) == 0xFF;
}

std::optional<DecodedImage> decode(const Bytes& bytes) { return decodeImage(bytes.data(), bytes.size()); }

class ImageDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { picture = makeSurface(testPixel, kWidth, kHeight); }
    void TearDown() override { SDL_FreeSurface(picture); }
    SDL_Surface* picture = nullptr;
};

TEST_F(ImageDecoderTest, DecodesPngAndBmpExactlyTopRowFirst)
{
    for (const auto& [name, bytes] : {std::pair{"png", pngOf(picture)}, std::pair{"bmp", bmpOf(picture)}}) {
        SCOPED_TRACE(name);
        const auto image = decode(bytes);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, kWidth);
        ASSERT_EQ(image->height, kHeight);
        ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                EXPECT_EQ(image->pixels[static_cast<std::size_t>(y * kWidth + x)], testPixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(ImageDecoderTest, KeepsPngAlpha)
{
    SDL_Surface* translucent = makeSurface([](int x, int) { return x == 0 ? 0x00FFFFFFu : 0x80402010u; }, 2, 1);
    const auto image = decode(pngOf(translucent));
    SDL_FreeSurface(translucent);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<u32>{0x00FFFFFFu, 0x80402010u}));
}

TEST_F(ImageDecoderTest, DecodesJpegWithinItsLoss)
{
    // Flat halves survive JPEG at quality 100 within a few steps; JPEG has no alpha.
    SDL_Surface* halves = makeSurface([](int, int y) { return y < 8 ? 0xFFE02010u : 0xFF2040C0u; }, 16, 16);
    const auto image = decode(jpegOf(halves));
    SDL_FreeSurface(halves);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 16);
    ASSERT_EQ(image->height, 16);
    EXPECT_TRUE(near(image->pixels[2 * 16 + 3], 0xFFE02010u)) << std::hex << image->pixels[2 * 16 + 3];
    EXPECT_TRUE(near(image->pixels[13 * 16 + 12], 0xFF2040C0u)) << std::hex << image->pixels[13 * 16 + 12];
}

TEST_F(ImageDecoderTest, DecodesCmykJpegsIntoTheirColours)
{
    // Print work comes as CMYK JPEGs; each way of storing the inks gives the picture's colours.
    const auto halves = [](int, int y) { return y < 8 ? 0xFFE02010u : 0xFF2040C0u; };
    for (const Inks inks : {Inks::Plain, Inks::Adobe, Inks::AdobeYcck}) {
        SCOPED_TRACE(static_cast<int>(inks));
        const auto image = decode(cmykJpegOf(halves, 16, 16, inks));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, 16);
        ASSERT_EQ(image->height, 16);
        for (const auto& [x, y] : {std::pair{3, 2}, {12, 5}, {0, 0}, {3, 13}, {12, 10}, {15, 15}})
            EXPECT_TRUE(near(image->pixels[static_cast<std::size_t>(y * 16 + x)], halves(x, y)))
                << x << "," << y << " " << std::hex << image->pixels[static_cast<std::size_t>(y * 16 + x)];
    }

    // The same picture written by ImageMagick ("convert halves.png -colorspace CMYK").
    std::ifstream in(OX3K_IMAGE_CORPUS "/cmyk_imagemagick.jpg", std::ios::binary);
    const Bytes made{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto image = decode(made);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 16);
    ASSERT_EQ(image->height, 16);
    EXPECT_TRUE(near(image->pixels[2 * 16 + 3], 0xFFE02010u)) << std::hex << image->pixels[2 * 16 + 3];
    EXPECT_TRUE(near(image->pixels[13 * 16 + 12], 0xFF2040C0u)) << std::hex << image->pixels[13 * 16 + 12];

    // Cut before its scan, a CMYK JPEG gives nothing; cut inside it, the rest is padded.
    const Bytes adobe = cmykJpegOf(halves, 16, 16, Inks::Adobe);
    for (std::size_t length = 1; length < 100 && length < adobe.size(); ++length)
        EXPECT_FALSE(decodeImage(adobe.data(), length)) << "length " << length;
    const auto cut = decodeImage(adobe.data(), adobe.size() - 20);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixels.size(), 256u);
}

TEST_F(ImageDecoderTest, DecodesHeaderlessTga)
{
    // Uncompressed true-colour TGA, 2x2, 32 bits, rows stored bottom-up (the format's default).
    const Bytes tga = {
        0, 0, 2,                    // no id, no colour map, uncompressed true colour
        0, 0, 0, 0, 0,              // colour map spec
        0, 0, 0, 0,                 // origin
        2, 0, 2, 0,                 // 2 x 2
        32, 8,                      // 32 bits, 8 alpha bits, bottom-up
        0x00, 0x00, 0xFF, 0xFF,     // bottom-left: red (B, G, R, A)
        0x00, 0xFF, 0x00, 0xFF,     // bottom-right: green
        0xFF, 0x00, 0x00, 0xFF,     // top-left: blue
        0xFF, 0xFF, 0xFF, 0x80,     // top-right: half-transparent white
    };
    const auto image = decode(tga);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 2);
    ASSERT_EQ(image->height, 2);
    EXPECT_EQ(image->pixels, (std::vector<u32>{0xFF0000FFu, 0x80FFFFFFu, 0xFFFF0000u, 0xFF00FF00u}));
}

TEST_F(ImageDecoderTest, DecodesPnm)
{
    static const char bytes[] = "P6\n# a comment\n2 1\n255\n\xFF\x00\x00\x10\x20\x30";
    const std::string ppm(bytes, sizeof bytes - 1);
    const auto image = decodeImage(reinterpret_cast<const u8*>(ppm.data()), ppm.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<u32>{0xFFFF0000u, 0xFF102030u}));
}

TEST_F(ImageDecoderTest, RefusesPicturesTooLargeBeforeDecoding)
{
    // Headers that declare huge pictures over a few bytes of data: refused at once, with no
    // allocation of the declared size.
    Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 32, 8};
    tga.resize(64, 0x7F);
    Bytes bmp = bmpOf(picture);
    bmp[18] = 0x00, bmp[19] = 0x00, bmp[20] = 0x01, bmp[21] = 0x00;  // width 65536
    Bytes png = pngOf(picture);
    png[16] = 0, png[17] = 0, png[18] = 0x50, png[19] = 0;  // width 20480 (the CRC is not even read)
    png[20] = 0, png[21] = 0, png[22] = 0x50, png[23] = 0;
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00,  // an empty APP0
        0xFF, 0xC0, 0x00, 0x0B, 0x08, 0xEA, 0x60, 0xEA, 0x60, 0x01, 0x01, 0x11, 0x00};  // 60000 x 60000
    const std::string pnm = "P6 20000 20000 255 ";
    const Bytes ppm(pnm.begin(), pnm.end());
    for (const auto& [name, bytes] :
        {std::pair{"tga", tga}, std::pair{"bmp", bmp}, std::pair{"png", png}, std::pair{"jpeg", jpeg}, std::pair{"pnm", ppm}}) {
        EXPECT_FALSE(decode(bytes)) << name;
    }

    // The side limit itself is allowed, one more is not.
    SDL_Surface* widest = makeSurface([](int x, int) { return 0xFF000000u | static_cast<u32>(x & 0xFF); }, 16384, 1);
    SDL_Surface* tooWide = makeSurface([](int, int) { return 0xFF000000u; }, 16385, 1);
    const auto allowed = decode(pngOf(widest));
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->width, 16384);
    EXPECT_EQ(allowed->pixels[300], 0xFF00002Cu);
    EXPECT_FALSE(decode(pngOf(tooWide)));
    SDL_FreeSurface(widest);
    SDL_FreeSurface(tooWide);
}

TEST_F(ImageDecoderTest, GarbageEmptyAndTruncatedInputGiveNothing)
{
    const std::string text = "this is not an image at all, just some words";
    EXPECT_FALSE(decodeImage(reinterpret_cast<const u8*>(text.data()), text.size()));
    EXPECT_FALSE(decodeImage(nullptr, 10));
    const u8 one = 0x89;
    EXPECT_FALSE(decodeImage(&one, 0));
    EXPECT_FALSE(decodeImage(&one, 1));

    // Cut short anywhere before the end of their pixel data, PNG and BMP files fail. (A JPEG cut
    // inside its scan decodes gray-filled, as libjpeg does; see the next test.)
    for (const auto& [name, bytes] : {std::pair{"png", pngOf(picture)}, std::pair{"bmp", bmpOf(picture)}}) {
        SCOPED_TRACE(name);
        ASSERT_GT(bytes.size(), 20u);
        // PNG's last 12 bytes are the end chunk, which the decoder never needs.
        const std::size_t needed = std::string(name) == "png" ? bytes.size() - 12 : bytes.size();
        for (std::size_t length = 1; length < needed; ++length) {
            EXPECT_FALSE(decodeImage(bytes.data(), length)) << "length " << length;
        }
    }
    const Bytes jpeg = jpegOf(picture);
    for (std::size_t length = 1; length < 100 && length < jpeg.size(); ++length) {
        EXPECT_FALSE(decodeImage(jpeg.data(), length)) << "jpeg length " << length;
    }
}

TEST_F(ImageDecoderTest, SurvivesDamagedFiles)
{
    // Any bytes are safe: truncations and byte damage of every format, and random data, either
    // decode to a consistent image or give nothing (the sanitizers watch the rest).
    SDL_Surface* larger = makeSurface([](int x, int y) { return 0xFF000000u | static_cast<u32>(x * 9 + y * 7); }, 24, 17);
    const Bytes tgaHeader = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 0, 17, 0, 32, 8};
    const std::vector<Bytes> files = {pngOf(larger), bmpOf(larger), jpegOf(larger), tgaHeader,
        cmykJpegOf([](int x, int y) { return 0xFF000000u | static_cast<u32>(x * 9 + y * 7) << 8; }, 24, 17, Inks::Adobe)};
    SDL_FreeSurface(larger);
    std::mt19937 random(1234);
    auto check = [](const Bytes& bytes) {
        const auto image = decodeImage(bytes.data(), bytes.size());
        if (image) {
            ASSERT_GT(image->width, 0);
            ASSERT_GT(image->height, 0);
            ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height));
        }
    };
    for (const Bytes& file : files) {
        for (std::size_t length = 0; length <= file.size(); length += 1 + file.size() / 97) {
            check(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)));
        }
        for (int round = 0; round < 200; ++round) {
            Bytes damaged = file;
            for (int k = 0; k < 4; ++k) {
                damaged[random() % damaged.size()] = static_cast<u8>(random());
            }
            check(damaged);
        }
    }
    for (int round = 0; round < 200; ++round) {
        Bytes noise(random() % 600);
        for (u8& b : noise) b = static_cast<u8>(random());
        check(noise);
    }
}

} // namespace
} // namespace platform
