#include "ox3k/platform/render_device.h"

#include <algorithm>
#include <cstddef>

namespace platform {

int bytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8: return 4;
    case PixelFormat::R5G6B5:
    case PixelFormat::A1R5G5B5:
    case PixelFormat::A4R4G4B4: return 2;
    default: return 0;
    }
}

std::unique_ptr<Texture> Texture::create(RenderDevice& device, int width, int height, PixelFormat format)
{
    const int limit = device.maxTextureSize();
    if (width <= 0 || height <= 0 || width > limit || height > limit) return nullptr;
    if (format == PixelFormat::Unknown || format == PixelFormat::X8R8G8B8 || bytesPerPixel(format) == 0) {
        return nullptr;
    }
    std::unique_ptr<Texture> texture(new Texture());
    texture->m_device = &device;
    texture->m_width = width;
    texture->m_height = height;
    texture->m_format = format;
    texture->m_pixels.assign(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(bytesPerPixel(format)),
        0);
    texture->m_handle = device.createTexture(*texture);
    texture->m_opaque = format == PixelFormat::R5G6B5;  // the others start transparent
    return texture;
}

Texture::~Texture()
{
    if (m_device && m_handle) m_device->releaseTexture(m_handle);
}

void Texture::upload(int x, int y, int width, int height)
{
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = static_cast<int>(std::min<i64>(static_cast<i64>(x) + std::max(width, 0), m_width));
    const int bottom = static_cast<int>(std::min<i64>(static_cast<i64>(y) + std::max(height, 0), m_height));
    if (right <= left || bottom <= top) return;
    m_device->uploadTexture(*this, left, top, right - left, bottom - top);
    ++m_uploadCount;
    // What the device holds outside the rectangle is unknown here, so only a whole upload can
    // make the texture opaque; any upload with a see-through pixel makes it not opaque.
    const bool whole = left == 0 && top == 0 && right == m_width && bottom == m_height;
    if (m_opaque || whole) m_opaque = opaqueRect(left, top, right - left, bottom - top);
}

bool Texture::opaqueRect(int x, int y, int width, int height) const
{
    const std::size_t pitchPixels = static_cast<std::size_t>(m_width);
    for (int row = y; row < y + height; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * pitchPixels + static_cast<std::size_t>(x);
        switch (m_format) {
        case PixelFormat::R5G6B5: return true;
        case PixelFormat::A8R8G8B8: {
            const u8* p = m_pixels.data() + first * 4;
            for (int i = 0; i < width; ++i)
                if (p[4 * i + 3] != 0xFF) return false;
            break;
        }
        case PixelFormat::A1R5G5B5:
        case PixelFormat::A4R4G4B4: {
            const u16 mask = m_format == PixelFormat::A1R5G5B5 ? 0x8000 : 0xF000;
            const u8* p = m_pixels.data() + first * 2;
            for (int i = 0; i < width; ++i) {
                const u16 word = static_cast<u16>(p[2 * i] | p[2 * i + 1] << 8);
                if ((word & mask) != mask) return false;
            }
            break;
        }
        default: return false;
        }
    }
    return true;
}

} // namespace platform
