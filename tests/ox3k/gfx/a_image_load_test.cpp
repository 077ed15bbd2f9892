// Pictures loaded from their files a band of rows at a time, and the CPU copies they keep only
// when asked: what a dropped copy costs (nothing until a read) and what it reads (the same pixels,
// decoded again from the file).
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "allocation_counter.h"
#include "frame_fixture.h"
#include "image_writer.h"
#include "log_capture.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::PixelFormat;
using CpuCopy = aImage::CpuCopy;
constexpr PixelFormat kLoadA8 = PixelFormat::A8R8G8B8;

// Every pixel different, some of them see-through.
u32 pixelAt(int x, int y)
{
    return static_cast<u32>((x * 7 + y * 3) & 0xFF) << 24 | static_cast<u32>(x & 0xFF) << 16
        | static_cast<u32>(y & 0xFF) << 8 | static_cast<u32>((x ^ y) & 0xFF);
}

class ImageLoadTest : public ::testing::Test {
protected:
    // A PNG of the size (our own encoder), or a JNG of it (opaque, so the lossy colours do not
    // matter to a comparison of two loads).
    std::string picture(const std::string& name, int width, int height)
    {
        std::vector<u32> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(pixelAt(x, y));
        const std::string path = dir / name;
        testing_support::writeFile(path, name.ends_with(".jng")
                ? ox3k_tools::encodeJng(width, height, pixels.data(), false, 90)
                : ox3k_tools::encodePng(width, height, pixels.data()));
        return path;
    }
    static std::vector<u32> allPixels(const aImage& image)
    {
        std::vector<u32> out;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                out.push_back(image.getPixel(x, y));
        return out;
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test;
    aGraphServer& gs{testing_support::startedGraphics(test, 64, 48)};  // HiColor: the 32-bit format counts
};

// A picture keeps a CPU copy when its loader asks, and only then; a dropped one reads the same
// pixels all the same (its first read decodes the file again, without sending anything to the
// device) and keeps its copy from then on.
TEST_F(ImageLoadTest, APictureKeepsACpuCopyOnlyWhenAskedAndReadsTheSameEitherWay)
{
    const std::string png = picture("p.png", 9, 5);
    const std::string jng = picture("p.jng", 9, 5);
    for (const std::string& path : {png, jng}) {
        for (const PixelFormat format : {kLoadA8, PixelFormat::R5G6B5, PixelFormat::A1R5G5B5, PixelFormat::A4R4G4B4}) {
            SCOPED_TRACE(path + " " + std::to_string(static_cast<int>(format)));
            aImage kept(gs, path, PixelFormat::Unknown, format, CpuCopy::Kept);
            aImage dropped(gs, path, PixelFormat::Unknown, format);
            ASSERT_NE(kept.texture(), nullptr);
            ASSERT_NE(dropped.texture(), nullptr);
            EXPECT_TRUE(kept.texture()->hasCpuCopy());
            EXPECT_EQ(kept.texture()->cpuCopyBytes(), static_cast<std::size_t>(9 * 5 * platform::bytesPerPixel(format)));
            EXPECT_FALSE(dropped.texture()->hasCpuCopy());
            EXPECT_FALSE(dropped.sharedData().keepsCpuCopy());
            EXPECT_EQ(dropped.texture()->opaque(), kept.texture()->opaque());
            const u32 uploads = dropped.texture()->uploadCount();

            const std::vector<u32> expected = allPixels(kept);
            EXPECT_EQ(allPixels(dropped), expected);
            EXPECT_TRUE(dropped.texture()->hasCpuCopy());
            EXPECT_TRUE(dropped.sharedData().keepsCpuCopy());
            EXPECT_EQ(dropped.texture()->uploadCount(), uploads);
            if (path == png && format == kLoadA8) {
                EXPECT_EQ(expected[3 * 9 + 4], pixelAt(4, 3));
            }
        }
    }
}

// Everything that reads a picture's pixels reads a dropped copy made again: a lock, the gray and
// blur effects.
TEST_F(ImageLoadTest, LocksAndEffectsReadADroppedPictureFromItsFile)
{
    const std::string path = picture("p.png", 6, 4);
    aImage kept(gs, path, kLoadA8, kLoadA8, CpuCopy::Kept);
    aImage dropped(gs, path, kLoadA8, kLoadA8);
    aImage::LockedRect locked;
    ASSERT_TRUE(dropped.lock(locked, nullptr, true));
    EXPECT_EQ(locked.bits[locked.pitch * 2 + 5], pixelAt(5, 2));
    dropped.unlock();

    aImage grayKept(kept), grayDropped(gs, path, kLoadA8, kLoadA8);
    ASSERT_TRUE(grayKept.setEffect(aImage::kEffectGrayScale));
    ASSERT_TRUE(grayDropped.setEffect(aImage::kEffectGrayScale));
    const auto& a = *grayKept.sharedData().gray.texture;
    const auto& b = *grayDropped.sharedData().gray.texture;
    EXPECT_EQ(std::vector<u8>(b.pixels(), b.pixels() + b.cpuCopyBytes()), std::vector<u8>(a.pixels(), a.pixels() + a.cpuCopyBytes()));

    aImage blurDropped(gs, path, kLoadA8, kLoadA8);
    aImage::BloomParam blur;
    blur.radius = 2;
    ASSERT_TRUE(blurDropped.setEffect(aImage::kEffectBlur, &blur));
    ASSERT_NE(blurDropped.sharedData().blur.texture, nullptr);
    EXPECT_EQ(blurDropped.width(), 10);
}

// A copy asked for survives the textures' reload by the graph server; a picture that never asked
// comes back without one.
TEST_F(ImageLoadTest, ACopyAskedForSurvivesAReloadOfTheTextures)
{
    const std::string path = picture("p.png", 5, 5);
    aImage asked(gs, path, kLoadA8, kLoadA8);
    aImage never(gs, path, kLoadA8, kLoadA8);
    asked.keepCpuCopy();
    EXPECT_TRUE(asked.texture()->hasCpuCopy());
    for (aImage* image : {&asked, &never}) {
        image->sharedData().releaseTextures(false);
        EXPECT_EQ(image->texture(), nullptr);
        image->sharedData().loadTexture();
        ASSERT_NE(image->texture(), nullptr);
    }
    EXPECT_TRUE(asked.texture()->hasCpuCopy());
    EXPECT_FALSE(never.texture()->hasCpuCopy());
    EXPECT_EQ(asked.getPixel(4, 4), pixelAt(4, 4));
}

// A file that is gone by the time its dropped copy is wanted reads zeros, and the log says so.
TEST_F(ImageLoadTest, ACopyThatCannotBeMadeAgainReadsZerosAndSaysSo)
{
    testing_support::LogCapture log;
    const std::string path = picture("p.png", 4, 4);
    aImage image(gs, path, kLoadA8, kLoadA8);
    std::filesystem::remove(path);
    EXPECT_EQ(image.getPixel(1, 1), 0u);
    EXPECT_TRUE(log.has("aImage: the pixels of \"" + path + "\" could not be read again"));
    ASSERT_NE(image.texture(), nullptr);  // what the device holds still draws
}

// A picture loaded in pieces: each piece decodes one band of rows and sends it to the device, the
// share done grows with the rows, and until the last band is in the image has no texture (it draws
// nothing and reads 0). The result is the picture of a whole load.
TEST_F(ImageLoadTest, APieceLoadsOneBandOfRows)
{
    constexpr int kWide = 200, kHigh = 1000;
    const int bandRows = aImage::kPiecePixels / kWide;  // 327
    const std::string path = picture("tall.png", kWide, kHigh);
    aImage whole(gs, path, kLoadA8, kLoadA8, CpuCopy::Kept);

    aImage pieces;
    float share = 0;
    EXPECT_TRUE(pieces.loadPiece(share));  // nothing begun
    EXPECT_EQ(share, 1.0f);
    pieces.beginLoad(gs, path, kLoadA8, kLoadA8, CpuCopy::Kept);
    std::vector<float> shares;
    while (!pieces.loadPiece(share)) {
        shares.push_back(share);
        EXPECT_EQ(pieces.texture(), nullptr);
        EXPECT_EQ(pieces.width(), 0);
        EXPECT_EQ(pieces.getPixel(0, 0), 0u);
        ASSERT_LT(shares.size(), 100u);
    }
    EXPECT_EQ(share, 1.0f);
    const int bands = (kHigh + bandRows - 1) / bandRows;
    ASSERT_EQ(shares.size(), static_cast<std::size_t>(bands - 1));
    for (std::size_t i = 0; i < shares.size(); ++i)
        EXPECT_FLOAT_EQ(shares[i], static_cast<float>((i + 1) * static_cast<std::size_t>(bandRows)) / kHigh);
    ASSERT_NE(pieces.texture(), nullptr);
    EXPECT_EQ(pieces.texture()->uploadCount(), static_cast<u32>(bands));
    EXPECT_EQ(pieces.width(), kWide);
    EXPECT_EQ(pieces.height(), kHigh);
    EXPECT_EQ(allPixels(pieces), allPixels(whole));
    // A whole load is the same pieces, one after another.
    EXPECT_EQ(whole.texture()->uploadCount(), static_cast<u32>(bands));
}

// On its way from the file to the device a picture is filled and allocated once at most: a band
// of rows and the decoder's own small buffers, and the CPU copy when one is asked for.
TEST_F(ImageLoadTest, LoadingAPictureMakesNoWholeCopiesOfIt)
{
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "allocations are counted in the sanitizer build only";
    constexpr int kSide = 512;
    const std::size_t pictureBytes = std::size_t{kSide} * kSide * 4;
    const std::string path = picture("big.png", kSide, kSide);
    for (const CpuCopy copy : {CpuCopy::Dropped, CpuCopy::Kept}) {
        SCOPED_TRACE(copy == CpuCopy::Kept ? "kept" : "dropped");
        testing_support::AllocationCounter counter;
        aImage image(gs, path, kLoadA8, kLoadA8, copy);
        counter.stop();
        ASSERT_NE(image.texture(), nullptr);
        const std::size_t copyBytes = copy == CpuCopy::Kept ? pictureBytes : 0;
        // The file's bytes, a band (a quarter of this picture) and the decoder's buffers: less
        // than half a picture besides the file and the copy.
        EXPECT_LT(counter.bytes(), copyBytes + std::filesystem::file_size(path) + pictureBytes / 2);
    }
}

} // namespace
