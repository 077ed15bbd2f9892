/*
 * Checks the BMP encoder from two sides: one small picture is compared with a hand-written file
 * byte for byte, then pictures of several sizes go through the encoder and the platform's image
 * decoder and must return with the same colours. Sizes without pixels must give an empty result.
 */
#include "ox3k/gfx/a_bmp.h"

#include "ox3k/platform/image_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 3 x 2 picture: its rows of 9 bytes are padded to 12, which is where a writer goes wrong.
const std::vector<u32> kPicture = {0x80112233, 0xFF445566, 0x00778899,  // top row
                                   0x12AABBCC, 0x34DDEEFF, 0x56010203};

TEST(Bmp, WritesTheHeadersAndPaddedBottomUpRowsByteForByte)
{
    const auto file = a_bmp_encode(kPicture.data(), 3, 2);
    // The file size is 78: 54 bytes of headers plus 2 rows of 12, and those 24 bytes are also the
    // image size field.
    const std::vector<u8> expected = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                 // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,   // size, 3 x 2, 1 plane, 24 bits, BI_RGB
        24, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0, 0, 0,  // bottom row first, BGR
        0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0,
    };
    EXPECT_EQ(std::vector<u8>(file.begin(), file.end()), expected);
}

TEST(Bmp, ADecoderReadsThePictureBackWithoutItsAlpha)
{
    // These widths need 3, 1, 2 and 2 bytes of row padding.
    for (const auto& [width, height] : {std::pair{3, 2}, std::pair{1, 1}, std::pair{6, 1}, std::pair{2, 3}}) {
        std::vector<u32> pixels(static_cast<std::size_t>(width * height));
        // The largest product, 5 * 0x0A1B2C = 0x3287DC, stays below the alpha byte, so each
        // pixel's colour is distinct.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0x40000000u | static_cast<u32>(i * 0x0A1B2C);
        const auto file = a_bmp_encode(pixels.data(), width, height);
        const auto decoded = platform::decodeImage(reinterpret_cast<const u8*>(file.data()), file.size());
        ASSERT_TRUE(decoded) << width << "x" << height;
        EXPECT_EQ(decoded->width, width);
        EXPECT_EQ(decoded->height, height);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(decoded->pixels[i] & 0xFFFFFFu, pixels[i] & 0xFFFFFFu) << width << "x" << height << " pixel " << i;
    }
}

TEST(Bmp, AnEmptyPictureGivesNoFile)
{
    EXPECT_TRUE(a_bmp_encode(kPicture.data(), 0, 2).empty());
    // A negative height counts as empty, not as BMP's mark for top-down rows.
    EXPECT_TRUE(a_bmp_encode(kPicture.data(), 3, -1).empty());
}

} // namespace
