#include "ox3k/platform/render_device.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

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

std::unique_ptr<Texture> Texture::make(RenderDevice& device, int width, int height, PixelFormat format)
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
    return texture;
}

std::unique_ptr<Texture> Texture::create(RenderDevice& device, int width, int height, PixelFormat format)
{
    std::unique_ptr<Texture> texture = make(device, width, height, format);
    if (!texture) return nullptr;
    texture->m_pixels = std::make_unique<u8[]>(texture->cpuBytes());  // zeroed
    texture->m_handle = device.createTexture(*texture);
    texture->m_opaque = format == PixelFormat::R5G6B5;  // the others start transparent
    return texture;
}

std::unique_ptr<Texture> Texture::createForRows(
    RenderDevice& device, int width, int height, PixelFormat format, bool cpuCopy)
{
    std::unique_ptr<Texture> texture = make(device, width, height, format);
    if (!texture) return nullptr;
    if (cpuCopy) texture->m_pixels = std::make_unique_for_overwrite<u8[]>(texture->cpuBytes());
    texture->m_handle = device.createTexture(*texture);
    // Nothing is known of the device's pixels until they are sent.
    texture->m_opaque = format == PixelFormat::R5G6B5;
    return texture;
}

Texture::~Texture()
{
    if (m_device && m_handle) m_device->releaseTexture(m_handle);
}

std::size_t Texture::cpuBytes() const
{
    return static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)
        * static_cast<std::size_t>(bytesPerPixel(m_format));
}

void Texture::upload(int x, int y, int width, int height)
{
    if (!m_pixels) return;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = static_cast<int>(std::min<i64>(static_cast<i64>(x) + std::max(width, 0), m_width));
    const int bottom = static_cast<int>(std::min<i64>(static_cast<i64>(y) + std::max(height, 0), m_height));
    if (right <= left || bottom <= top) return;
    m_rowsInOrder = 0;  // a rectangle sent in between breaks a run of rows
    send(left, top, right - left, bottom - top,
        m_pixels.get() + static_cast<std::size_t>(top) * static_cast<std::size_t>(pitch())
            + static_cast<std::size_t>(left) * static_cast<std::size_t>(bytesPerPixel(m_format)));
}

void Texture::uploadRows(int y, int rows, const u8* data)
{
    if (!data || rows <= 0 || y < 0 || y > m_height - rows) return;
    const std::size_t rowBytes = static_cast<std::size_t>(pitch());
    if (m_pixels)
        std::memcpy(m_pixels.get() + static_cast<std::size_t>(y) * rowBytes, data, static_cast<std::size_t>(rows) * rowBytes);
    // A run of bands from the top that reaches the bottom has sent every pixel, as a whole
    // upload does; its opacity is that of all its bands.
    const bool continues = y == 0 || (m_rowsInOrder > 0 && y == m_rowsInOrder);
    const bool bandOpaque = opaqueRect(data, m_width, rows);
    send(0, y, m_width, rows, data);
    if (!continues) {
        m_rowsInOrder = 0;
        return;
    }
    m_rowsOpaque = (y == 0 || m_rowsOpaque) && bandOpaque;
    m_rowsInOrder = y + rows;
    if (m_rowsInOrder == m_height) {
        m_opaque = m_rowsOpaque;
        m_rowsInOrder = 0;
    }
}

u8* Texture::restoreCpuCopy()
{
    if (!m_pixels) m_pixels = std::make_unique_for_overwrite<u8[]>(cpuBytes());
    return m_pixels.get();
}

void Texture::send(int x, int y, int width, int height, const u8* data)
{
    m_device->uploadTexture(*this, x, y, width, height, data);
    ++m_uploadCount;
    // What the device holds outside the rectangle is unknown here, so only a whole upload can
    // make the texture opaque; any upload with a see-through pixel makes it not opaque.
    const bool whole = x == 0 && y == 0 && width == m_width && height == m_height;
    if (m_opaque || whole) m_opaque = opaqueRect(data, width, height);
}

bool Texture::opaqueRect(const u8* first, int width, int height) const
{
    const std::size_t rowBytes = static_cast<std::size_t>(pitch());
    for (int row = 0; row < height; ++row) {
        const u8* p = first + static_cast<std::size_t>(row) * rowBytes;
        switch (m_format) {
        case PixelFormat::R5G6B5: return true;
        case PixelFormat::A8R8G8B8: {
            // Two pixels a word: every background and film frame is scanned whole. The alphas are
            // the fourth byte of each pixel, the top byte of each half in a little-endian word.
            static_assert(std::endian::native == std::endian::little);
            constexpr u64 kAlphas = 0xFF000000FF000000ull;
            int i = 0;
            for (; i + 2 <= width; i += 2) {
                u64 pair;
                std::memcpy(&pair, p + 4 * i, sizeof pair);
                if ((pair & kAlphas) != kAlphas) return false;
            }
            if (i < width && p[4 * i + 3] != 0xFF) return false;
            break;
        }
        case PixelFormat::A1R5G5B5:
        case PixelFormat::A4R4G4B4: {
            const u16 mask = m_format == PixelFormat::A1R5G5B5 ? 0x8000 : 0xF000;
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
