// Inside the image code: a picture file on its way to the device a band of rows at a time, and
// the decoding both the load and the remaking of a dropped CPU copy use.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/platform/image_decoder.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/util/a_file.h"

#include <cstddef>
#include <memory>

namespace image_load {

// The format a texture of the mode format is made in: pictures in a format the pixel code does
// not convert keep the decoder's ARGB pixels.
platform::PixelFormat textureFormatFor(platform::PixelFormat modeFormat);

// ARGB pixels written in a texture format (the four the pixel code converts).
void toTextureFormat(const u32* argb, u8* out, std::size_t pixels, platform::PixelFormat format);

// The rows of a picture file as ARGB, a band at a time, top first: JNG decoded whole by libmng
// and handed out from there, the rest by the platform's row decoder. The bytes must outlive it.
class PictureRows {
public:
    // 0, or aImage's loader result: kLoadNoData (no bytes), kLoadNotAnImage, kLoadTooLarge (a
    // side above maxSide, known from the header before anything of the picture's size is made).
    int open(const u8* data, std::size_t size, int maxSide);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The next rows (at most those left) into out, rows width() words apart; false when the
    // data turns out damaged.
    bool read(u32* out, int rows);

private:
    std::unique_ptr<platform::ImageRowDecoder> m_decoder;
    platform::DecodedImage m_whole;  // a JNG
    int m_width = 0, m_height = 0;
    int m_done = 0;
};

} // namespace image_load

struct aImage::SharedData::PendingLoad {
    bool started = false;  // the first piece has read the file and made the texture
    aFileBuffer file;      // kept while rows are decoded from its bytes
    image_load::PictureRows rows;
    std::unique_ptr<platform::Texture> texture;
    int done = 0;          // rows sent
    int bandRows = 0;      // rows a piece
    // One piece's rows as ARGB, and in the texture's format when that is not A8R8G8B8.
    std::unique_ptr<u32[]> band;
    std::unique_ptr<u8[]> converted;
};
