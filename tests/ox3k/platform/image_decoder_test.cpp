#include "ox3k/platform/image_decoder.h"

#include <SDL2/SDL.h> // the tests have no SDL include path; SDL.h finds its siblings itself
#include <SDL2/SDL_image.h>

#include "allocation_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <jpeglib.h>
#include <png.h>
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

// A JPEG through libjpeg: `configure` sets the compression up (after the defaults for the
// components and colour space), `fillRow` gives each row's samples.
Bytes compressJpeg(int width, int height, int components, J_COLOR_SPACE space,
    const std::function<void(jpeg_compress_struct&)>& configure,
    const std::function<void(int y, std::vector<JSAMPLE>& row)>& fillRow)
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
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    for (int y = 0; y < height; ++y) {
        fillRow(y, row);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes bytes(out, out + size);
    std::free(out);
    jpeg_destroy_compress(&info);
    return bytes;
}

// How a CMYK JPEG stores its inks: as they are with no Adobe marker, or inverted (0 is full
// ink) behind the marker, in CMYK or in YCCK, as Photoshop and ImageMagick write them.
enum class Inks { Plain, Adobe, AdobeYcck };

// The picture in CMYK through libjpeg at quality 100: black is what the brightest component
// leaves, and each ink covers the rest of its component.
Bytes cmykJpegOf(const std::function<u32(int, int)>& pixelAt, int width, int height, Inks inks)
{
    return compressJpeg(width, height, 4, JCS_CMYK,
        [inks](jpeg_compress_struct& info) {
            jpeg_set_colorspace(&info, inks == Inks::AdobeYcck ? JCS_YCCK : JCS_CMYK);
            info.write_Adobe_marker = inks != Inks::Plain;
            jpeg_set_quality(&info, 100, TRUE);
        },
        [&](int y, std::vector<JSAMPLE>& row) {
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
        });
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

// Leaves the given byte in the stack below the caller's frame, where the next call's locals go.
[[gnu::noinline]] void paintStack(u8 value)
{
    volatile u8 stack[64 * 1024];
    for (auto& byte : stack) byte = value;
}

TEST_F(ImageDecoderTest, ARunLengthTgaCutShortHasZerosWhereItsPixelsAreMissing)
{
    // 8x4, run-length true colour, 16 bits: one packet of four red pixels, then the file ends.
    const Bytes cut = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 4, 0, 16, 0x20, 0x83, 0x00, 0x7C};
    // The same picture with its missing packets there, each a raw one of a single zero pixel.
    Bytes whole = cut;
    for (int pixel = 4; pixel < 8 * 4; ++pixel) whole.insert(whole.end(), {0, 0, 0});
    const auto expected = decode(whole);
    ASSERT_TRUE(expected);
    EXPECT_EQ(expected->pixels[0], 0xFFFF0000u);
    EXPECT_EQ(expected->pixels[4], 0xFF000000u);

    // The loader's packet byte and pixel are read past the end; what it held before (its last
    // packet, or the stack) must not show.
    for (const u8 value : {u8{0xAB}, u8{0x5C}}) {
        SCOPED_TRACE(static_cast<int>(value));
        paintStack(value);
        const auto image = decode(cut);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels, expected->pixels);
    }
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

// ---------------------------------------------------------------------------------------------
// Decoding a band of rows at a time

// A PNG of every kind a file can be: colour type, bit depth, interlacing, and a tRNS chunk (one
// transparent palette entry, palette alphas, or a transparent colour).
struct PngKind {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced = false;
    // (Not "None": Xlib, which other tests of the program include, defines it as a macro.)
    enum Trns { NoChunk, OneEntry, Alphas, Colour } trns = NoChunk;
};

// The sample of channel c of pixel (x, y) at the bit depth: every value of the depth comes up.
int sampleAt(int x, int y, int c, int bitDepth)
{
    const int top = (1 << bitDepth) - 1;
    return (x * 37 + y * 91 + c * 53 + x * y * 7) % (top + 1);
}

Bytes pngOfKind(const PngKind& kind, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    png_set_write_fn(png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kind.bitDepth,
        kind.colorType, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < (1 << kind.bitDepth); ++i)
            palette.push_back({static_cast<png_byte>(i * 17), static_cast<png_byte>(255 - i * 5), static_cast<png_byte>(i * 101)});
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    std::vector<png_byte> alphas;
    png_color_16 transparent{};
    if (kind.trns == PngKind::OneEntry) {
        alphas = {255, 0, 255};
    } else if (kind.trns == PngKind::Alphas) {
        alphas = {10, 200, 0, 128};
    } else if (kind.trns == PngKind::Colour) {
        transparent.gray = static_cast<png_uint_16>(sampleAt(1, 1, 0, kind.bitDepth));
        transparent.red = static_cast<png_uint_16>(sampleAt(1, 1, 0, kind.bitDepth));
        transparent.green = static_cast<png_uint_16>(sampleAt(1, 1, 1, kind.bitDepth));
        transparent.blue = static_cast<png_uint_16>(sampleAt(1, 1, 2, kind.bitDepth));
    }
    if (kind.trns != PngKind::NoChunk)
        png_set_tRNS(png, info, alphas.empty() ? nullptr : alphas.data(), static_cast<int>(alphas.size()),
            kind.trns == PngKind::Colour ? &transparent : nullptr);
    png_write_info(png, info);
    // One sample a byte below 8 bits (packed by libpng), big-endian pairs at 16.
    if (kind.bitDepth < 8)
        png_set_packing(png);
    const int channels = kind.colorType == PNG_COLOR_TYPE_GRAY || kind.colorType == PNG_COLOR_TYPE_PALETTE ? 1
        : kind.colorType == PNG_COLOR_TYPE_GRAY_ALPHA                                               ? 2
        : kind.colorType == PNG_COLOR_TYPE_RGB                                                      ? 3
                                                                                                    : 4;
    const int bytesPerSample = kind.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(height));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) {
        auto& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const int value = sampleAt(x, y, c, kind.bitDepth);
                if (bytesPerSample == 2)
                    row.push_back(static_cast<png_byte>(value >> 8));
                row.push_back(static_cast<png_byte>(value));
            }
        }
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A JPEG through libjpeg at quality 90: grey or YCbCr with the sampling given (h x v of the
// first component), baseline or progressive.
Bytes jpegOfKind(int components, int hSampling, int vSampling, bool progressive, int width, int height)
{
    return compressJpeg(width, height, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB,
        [&](jpeg_compress_struct& info) {
            jpeg_set_quality(&info, 90, TRUE);
            info.comp_info[0].h_samp_factor = hSampling;
            info.comp_info[0].v_samp_factor = vSampling;
            if (progressive)
                jpeg_simple_progression(&info);
        },
        [&](int y, std::vector<JSAMPLE>& row) {
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < components; ++c)
                    row[static_cast<std::size_t>(x * components + c)] = static_cast<JSAMPLE>(sampleAt(x, y, c, 8));
        });
}

// What SDL_image makes of the file, as ARGB words: the pixels the decoder gave before it
// decoded by rows.
std::optional<DecodedImage> sdlDecode(const Bytes& bytes)
{
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = IMG_Load_RW(source, 1);
    if (!loaded) return std::nullopt;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    DecodedImage image;
    image.width = argb->w;
    image.height = argb->h;
    for (int y = 0; y < argb->h; ++y) {
        const u32* row = reinterpret_cast<const u32*>(static_cast<const u8*>(argb->pixels) + y * argb->pitch);
        image.pixels.insert(image.pixels.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return image;
}

// The whole picture read through a row decoder in bands of the given rows.
std::optional<DecodedImage> decodeInBands(const Bytes& bytes, int band)
{
    ImageRowDecoder decoder(bytes.data(), bytes.size());
    if (!decoder.ok()) return std::nullopt;
    DecodedImage image;
    image.width = decoder.width();
    image.height = decoder.height();
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    // Rows go where they are asked to: every other word of a band's rows is left alone.
    const std::size_t pitch = static_cast<std::size_t>(image.width) + 3;
    std::vector<u32> rows(pitch * static_cast<std::size_t>(band), 0xDEADBEEFu);
    while (!decoder.done()) {
        const int first = decoder.rowsRead();
        const int got = decoder.readRows(rows.data(), pitch, band);
        if (got == 0) return std::nullopt;
        EXPECT_EQ(got, std::min(band, image.height - first));
        for (int i = 0; i < got; ++i) {
            std::memcpy(image.pixels.data() + static_cast<std::size_t>(first + i) * static_cast<std::size_t>(image.width),
                rows.data() + static_cast<std::size_t>(i) * pitch, static_cast<std::size_t>(image.width) * 4);
            EXPECT_EQ(rows[static_cast<std::size_t>(i) * pitch + static_cast<std::size_t>(image.width)], 0xDEADBEEFu);
        }
    }
    EXPECT_EQ(decoder.readRows(rows.data(), pitch, band), 0);  // nothing after the last row
    return image;
}

// Every PNG and JPEG the decoder reads by rows, and those it leaves to SDL_image, give the pixels
// SDL_image gives, whole or in bands of any size.
TEST(ImageRowDecoder, GivesThePixelsOfTheWholeDecodeInBandsOfAnySize)
{
    const PngKind pngs[] = {
        {"rgb", PNG_COLOR_TYPE_RGB, 8},
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"grey", PNG_COLOR_TYPE_GRAY, 8},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette of 4 bits", PNG_COLOR_TYPE_PALETTE, 4},
        {"grey of 1 bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey of 4 bits", PNG_COLOR_TYPE_GRAY, 4},
        {"grey of 16 bits", PNG_COLOR_TYPE_GRAY, 16},
        {"rgb of 16 bits", PNG_COLOR_TYPE_RGB, 16},
        {"rgba of 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"grey and alpha of 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        // Left to SDL_image.
        {"interlaced rgb", PNG_COLOR_TYPE_RGB, 8, true},
        {"interlaced rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"palette with one transparent entry", PNG_COLOR_TYPE_PALETTE, 8, false, PngKind::OneEntry},
        {"palette with alphas", PNG_COLOR_TYPE_PALETTE, 8, false, PngKind::Alphas},
        {"rgb with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, PngKind::Colour},
    };
    struct File {
        std::string name;
        Bytes bytes;
    };
    std::vector<File> files;
    for (const PngKind& kind : pngs)
        files.push_back({std::string("png, ") + kind.name, pngOfKind(kind, 37, 23)});
    files.push_back({"jpeg, grey", jpegOfKind(1, 1, 1, false, 37, 23)});
    files.push_back({"jpeg, 4:2:0", jpegOfKind(3, 2, 2, false, 37, 23)});
    files.push_back({"jpeg, 4:2:2", jpegOfKind(3, 2, 1, false, 37, 23)});
    files.push_back({"jpeg, 4:4:4", jpegOfKind(3, 1, 1, false, 37, 23)});
    files.push_back({"jpeg, progressive", jpegOfKind(3, 2, 2, true, 37, 23)});
    SDL_Surface* surface = makeSurface(testPixel, kWidth, kHeight);
    files.push_back({"bmp", bmpOf(surface)});
    SDL_FreeSurface(surface);

    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        const auto expected = sdlDecode(file.bytes);
        ASSERT_TRUE(expected);
        const auto whole = decode(file.bytes);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->width, expected->width);
        EXPECT_EQ(whole->height, expected->height);
        EXPECT_EQ(whole->pixels, expected->pixels);
        for (const int band : {1, 5, 64}) {
            const auto inBands = decodeInBands(file.bytes, band);
            ASSERT_TRUE(inBands) << band;
            EXPECT_EQ(inBands->pixels, expected->pixels) << band;
        }
    }

    // CMYK JPEGs, which SDL_image gets wrong: the same by rows as whole.
    const Bytes cmyk = cmykJpegOf(testPixel, 19, 11, Inks::AdobeYcck);
    const auto whole = decode(cmyk);
    ASSERT_TRUE(whole);
    const auto inBands = decodeInBands(cmyk, 4);
    ASSERT_TRUE(inBands);
    EXPECT_EQ(inBands->pixels, whole->pixels);
}

// A file damaged inside its pixel data decodes its first bands, then fails at the band that
// reaches the damage and gives nothing more; damage at the very end of the data (the check sum of
// its last part) fails the last band.
TEST(ImageRowDecoder, FailsAtTheBandThatReachesTheDamageAndStaysFailed)
{
    // Large enough for its pixel data to come in several chunks.
    constexpr int kSide = 256;
    const Bytes png = pngOfKind({"rgb", PNG_COLOR_TYPE_RGB, 8}, kSide, kSide);
    const Bytes jpeg = jpegOfKind(3, 2, 2, false, 64, 64);
    std::vector<u32> band(kSide * 8);
    // The first half of the PNG, its end chunk cut, and its last check sum damaged.
    for (const std::size_t length : {png.size() / 2, png.size() - 12, png.size() - 13}) {
        SCOPED_TRACE(length);
        ImageRowDecoder decoder(png.data(), length);
        ASSERT_TRUE(decoder.ok());
        int rows = 0;
        while (decoder.ok() && !decoder.done()) {
            const int got = decoder.readRows(band.data(), kSide, 8);
            rows += got;
            if (got == 0)
                break;
        }
        if (length == png.size() - 12) {
            EXPECT_TRUE(decoder.done());  // the end chunk is not needed
            continue;
        }
        EXPECT_FALSE(decoder.ok());
        EXPECT_FALSE(decoder.done());
        EXPECT_LT(rows, kSide);
        EXPECT_GT(rows, length == png.size() / 2 ? 0 : kSide - 16);
        EXPECT_EQ(decoder.readRows(band.data(), kSide, 8), 0);
    }
    // A JPEG whose data ends early is padded (as libjpeg does): every row comes.
    const auto cut = decodeInBands(Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 2 / 3)), 8);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixels.size(), 64u * 64u);
}

// Decoding a large picture by rows makes nothing of its size: libpng and libjpeg work a row (or
// a band of sixteen) at a time, straight into the caller's rows.
TEST(ImageRowDecoder, MakesNothingOfThePicturesSize)
{
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "allocations are counted in the sanitizer build only";
    constexpr int kWide = 1024, kHigh = 768;
    const std::size_t pictureBytes = std::size_t{kWide} * kHigh * 4;
    std::vector<u32> band(std::size_t{kWide} * 64);
    for (const auto& [name, bytes] : {std::pair{"png", pngOfKind({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8}, kWide, kHigh)},
             std::pair{"jpeg", jpegOfKind(3, 2, 2, false, kWide, kHigh)}}) {
        SCOPED_TRACE(name);
        testing_support::AllocationCounter counter;
        ImageRowDecoder decoder(bytes.data(), bytes.size());
        while (decoder.ok() && !decoder.done())
            decoder.readRows(band.data(), kWide, 64);
        counter.stop();
        EXPECT_TRUE(decoder.done());
        EXPECT_LT(counter.largest(), pictureBytes / 16);
        EXPECT_LT(counter.bytes(), pictureBytes / 4);
    }
}

} // namespace
} // namespace platform
