// Image files as the image loader reads them: JNG through libmng, everything else through the
// image decoder, whole and a band of rows at a time (the two must agree); then the pixel
// conversions and the effect builders' pixel arithmetic on the decoded picture.
#include "fuzz_check.h"
#include "ox3k/gfx/a_image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Small enough that a header claiming a huge picture is refused rather than allocated.
constexpr int kMaxSide = 1024;
// Blur only small pictures: the point is the arithmetic, not the time.
constexpr std::size_t kMaxBlurPixels = 64 * 64;

using fuzzing::check;

u32 channel(u32 argb, int shift) { return (argb >> shift) & 0xFF; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::DecodedImage image;
    const int result = aImage::decodeFileData(data, size, kMaxSide, image);
    if (result != 0) {
        check(result < 0);
        check(image.width == 0 && image.height == 0 && image.pixels.empty());
        return 0;
    }
    check(image.width > 0 && image.height > 0 && image.width <= kMaxSide && image.height <= kMaxSide);
    check(image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));

    // Read in bands of a few rows, the same picture comes.
    if (!aImage::isJng(data, size)) {
        platform::ImageRowDecoder decoder(data, size);
        check(decoder.ok() && decoder.width() == image.width && decoder.height() == image.height);
        const int band = 1 + data[0] % 7;
        const std::size_t width = static_cast<std::size_t>(image.width);
        std::vector<u32> rows(width * static_cast<std::size_t>(band));
        while (!decoder.done()) {
            const int first = decoder.rowsRead();
            const int got = decoder.readRows(rows.data(), width, band);
            check(got > 0);
            check(std::equal(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(width) * got,
                image.pixels.begin() + static_cast<std::ptrdiff_t>(width) * first));
        }
    }

    // Every stored pixel survives the trip up to ARGB and back.
    static constexpr platform::PixelFormat kFormats[] = {platform::PixelFormat::A8R8G8B8,
        platform::PixelFormat::R5G6B5, platform::PixelFormat::A1R5G5B5, platform::PixelFormat::A4R4G4B4};
    for (const u32 argb : image.pixels) {
        for (const auto format : kFormats) {
            const u32 stored = aImage::argbToPixel(format, argb);
            check(aImage::argbToPixel(format, aImage::pixelToArgb(format, stored)) == stored);
        }
        const u32 gray = aImage::grayPixel(argb);
        check((gray >> 24) == (argb >> 24) && channel(gray, 16) == channel(gray, 8) && channel(gray, 8) == channel(gray, 0));
    }

    // A blur is a weighted mean: each channel stays within the range it had.
    if (image.pixels.size() <= kMaxBlurPixels) {
        const int radius = 1 + static_cast<int>(data[size - 1] % 8);
        std::vector<u32> blurred = image.pixels;
        aImage::stackBlur(blurred.data(), image.width, image.height, radius);
        for (int shift = 0; shift < 32; shift += 8) {
            u32 low = 255, high = 0;
            for (const u32 argb : image.pixels) {
                low = std::min(low, channel(argb, shift));
                high = std::max(high, channel(argb, shift));
            }
            for (const u32 argb : blurred)
                check(channel(argb, shift) >= low && channel(argb, shift) <= high);
        }
    }
    return 0;
}
