// The effect pictures of a shared data: the blurred copy (Stack Blur) and the gray copy.
#include "ox3k/gfx/a_image.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/util/a_log.h"

#include <algorithm>

namespace {

using platform::PixelFormat;

// One line of one channel: out[k] = sum over i = -r..r of (r + 1 - |i|) * in[clamp(k + i)],
// divided by (r + 1)^2. The weighted sum slides along the line: moving from k to k + 1 adds the
// r + 1 values right of k and drops the r + 1 values up to k, each half kept as a running sum,
// so the cost does not grow with the radius.
void blurLine(const u32* in, std::size_t inStride, u32* out, std::size_t outStride, int count, int radius)
{
    const auto at = [&](long position) {
        const long clamped = std::clamp<long>(position, 0, count - 1);
        return static_cast<u64>(in[static_cast<std::size_t>(clamped) * inStride]);
    };
    const u64 divisor = static_cast<u64>(radius + 1) * static_cast<u64>(radius + 1);
    u64 sum = 0;
    for (long i = -radius; i <= radius; ++i)
        sum += static_cast<u64>(radius + 1 - (i < 0 ? -i : i)) * at(i);
    u64 right = 0;  // values at k + 1 .. k + r + 1
    for (long i = 1; i <= radius + 1; ++i)
        right += at(i);
    u64 left = static_cast<u64>(radius + 1) * at(0);  // values at k - r .. k
    for (long k = 0; k < count; ++k) {
        out[static_cast<std::size_t>(k) * outStride] = static_cast<u32>(sum / divisor);
        sum = sum + right - left;
        right = right - at(k + 1) + at(k + radius + 2);
        left = left + at(k + 1) - at(k - radius);
    }
}

} // namespace

u32 aImage::grayPixel(u32 argb)
{
    const u32 gray = (((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)) / 3;
    return (argb & 0xFF000000u) | gray << 16 | gray << 8 | gray;
}

void aImage::stackBlur(u32* argb, int width, int height, int radius)
{
    if (!argb || width <= 0 || height <= 0 || radius <= 0)
        return;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The horizontal pass writes four channel arrays; the vertical pass reads them column by
    // column and writes the pixels back.
    std::vector<u32> channel(count), horizontal(count), vertical(count);
    for (int shift = 0; shift < 32; shift += 8) {
        for (std::size_t i = 0; i < count; ++i)
            channel[i] = (argb[i] >> shift) & 0xFF;
        for (int y = 0; y < height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * width;
            blurLine(&channel[row], 1, &horizontal[row], 1, width, radius);
        }
        for (int x = 0; x < width; ++x)
            blurLine(&horizontal[x], width, &vertical[x], width, height, radius);
        const u32 mask = ~(0xFFu << shift);
        for (std::size_t i = 0; i < count; ++i)
            argb[i] = (argb[i] & mask) | vertical[i] << shift;
    }
}

void aImage::SharedData::makeBlurTexture(i32 radius)
{
    if (!effectParams[kEffectBloom])
        effectParams[kEffectBloom] = std::make_unique<BloomParam>();
    BloomParam& param = *bloomParam();
    if (!blur.texture)
        param.radius = 0;
    if (radius == param.radius)
        return;
    param.radius = radius;
    blur.texture.reset();
    blur.width = blur.height = 0;

    // Nothing to blur without a base picture (a failed load): the radius is kept for the next
    // load, which replays the effect.
    aGraphServer* graphServer = graph;
    if (!base.texture || !graphServer)
        return;

    const long long blurWidth = static_cast<long long>(base.width) + 2LL * radius;
    const long long blurHeight = static_cast<long long>(base.height) + 2LL * radius;
    const PixelFormat format = modeFormat();
    std::unique_ptr<platform::Texture> texture;
    if (radius > 0 && radius <= kMaxBlurRadius && blurWidth <= 0xFFFF && blurHeight <= 0xFFFF
        && isPixelFormatSupported(format)) {
        blur.width = static_cast<u16>(blurWidth);
        blur.height = static_cast<u16>(blurHeight);
        // Every pixel is written below before the upload.
        texture = platform::Texture::createForRows(
            graphServer->device(), static_cast<int>(blurWidth), static_cast<int>(blurHeight), format, true);
    }
    if (!texture) {
        a_log("aImage: Failed create empty texture for blur");
        return;
    }

    const int w = static_cast<int>(blurWidth), h = static_cast<int>(blurHeight);
    // A transparent gray border, so the glow fades to nothing rather than to black.
    const u32 border = format == PixelFormat::A8R8G8B8 ? 0x00808080u : 0x0888u;
    const u32 borderArgb = pixelToArgb(format, border);
    std::vector<u32> pixels(static_cast<std::size_t>(w) * h, borderArgb);
    lockTexture(base.texture.get(), format);
    for (int y = 0; y < base.height; ++y) {
        for (int x = 0; x < base.width; ++x)
            pixels[static_cast<std::size_t>(y + radius) * w + x + radius] = readLockedPixel(x, y);
    }
    stackBlur(pixels.data(), w, h, radius);
    lockTexture(texture.get(), format);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            writeLockedPixel(x, y, pixels[static_cast<std::size_t>(y) * w + x]);
    }
    lockTexture(nullptr, PixelFormat::Unknown);
    texture->uploadAll();
    blur.texture = std::move(texture);
}

void aImage::SharedData::makeGrayTexture(bool inPlace)
{
    if (!inPlace && gray.texture)
        return;
    if (!effectParams[kEffectGrayScale])
        effectParams[kEffectGrayScale] = std::make_unique<GrayScaleParam>();
    grayScaleParam()->inPlace = inPlace;

    // Nothing to gray without a base picture (a failed load).
    aGraphServer* graphServer = graph;
    if (!base.texture || !graphServer)
        return;

    const PixelFormat format = modeFormat();
    platform::Texture* target = base.texture.get();
    std::unique_ptr<platform::Texture> created;
    if (!inPlace) {
        gray.width = base.width;
        gray.height = base.height;
        created = platform::Texture::createForRows(graphServer->device(), base.width, base.height, format, true);
        if (!created) {
            a_log("aImage: Failed create empty texture for grayscale");
            return;
        }
        target = created.get();
    }

    // Read everything first: in place, source and target are the same pixels.
    std::vector<u32> pixels(static_cast<std::size_t>(base.width) * base.height);
    lockTexture(base.texture.get(), format);
    for (int y = 0; y < base.height; ++y) {
        for (int x = 0; x < base.width; ++x)
            pixels[static_cast<std::size_t>(y) * base.width + x] = grayPixel(readLockedPixel(x, y));
    }
    lockTexture(target, format);
    for (int y = 0; y < base.height; ++y) {
        for (int x = 0; x < base.width; ++x)
            writeLockedPixel(x, y, pixels[static_cast<std::size_t>(y) * base.width + x]);
    }
    lockTexture(nullptr, PixelFormat::Unknown);
    target->uploadAll();
    if (created)
        gray.texture = std::move(created);
}
