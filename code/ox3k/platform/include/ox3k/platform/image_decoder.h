// Decoding of image files held in memory into 32-bit ARGB pixels: the formats of the Direct3D
// texture loader that SDL_image reads (PNG, JPEG, BMP, TGA, and PNM/PPM). JPEGs in CMYK or YCCK
// (from print work: Photoshop, ImageMagick's "-colorspace CMYK") are turned into RGB, their
// inks read inverted when the file carries Adobe's marker, as such files store them.
//
// A picture can be decoded whole (decodeImage) or a band of rows at a time (ImageRowDecoder), so
// that a large one spreads over several frames; both give the same pixels.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<u32> pixels;  // ARGB, rows top first, width x height
};

// nullopt when the bytes are not such an image, are damaged, or declare a picture larger than
// 16384 pixels on a side or 64 Mpixels in all (checked before anything is allocated). Safe on
// any bytes.
std::optional<DecodedImage> decodeImage(const u8* data, std::size_t size);

// Decodes one picture a band of rows at a time, top row first, straight into the caller's rows:
// nothing of the size of the picture is allocated or filled for PNG (not interlaced, without a
// tRNS chunk: the pictures of our tools) and JPEG, which libpng and libjpeg decode row by row.
// Any other picture is decoded whole by the first readRows and handed out from there. Main
// thread or not, one decoder is used by one thread at a time; decoders are independent.
class ImageRowDecoder {
public:
    // Reads the header. The bytes must stay unchanged and alive as long as the decoder. Safe on
    // any bytes: what decodeImage refuses leaves a decoder that is not ok().
    ImageRowDecoder(const u8* data, std::size_t size);
    ~ImageRowDecoder();
    ImageRowDecoder(const ImageRowDecoder&) = delete;
    ImageRowDecoder& operator=(const ImageRowDecoder&) = delete;

    // A picture of an allowed size (as decodeImage checks it) whose decoding has not failed.
    bool ok() const;
    // The picture's size; 0 x 0 when the header was refused.
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Rows handed out so far.
    int rowsRead() const { return m_rowsRead; }
    // Every row has been handed out without a fault.
    bool done() const { return ok() && m_rowsRead == m_height; }
    // Writes the next rows, at most count, as ARGB words into out, rows pitch words apart.
    // Returns the rows written: count, or fewer at the picture's end. 0, and the decoder no
    // longer ok(), when the data turns out damaged: the picture is then to be dropped, rows
    // handed out before included (a damaged end of the pixel data fails the last rows).
    int readRows(u32* out, std::size_t pitch, int count);

private:
    struct State;
    std::unique_ptr<State> m_state;
    int m_width = 0, m_height = 0;
    int m_rowsRead = 0;
    bool m_failed = false;
};

} // namespace platform
