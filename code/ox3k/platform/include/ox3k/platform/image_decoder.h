// Decoding of image files held in memory into 32-bit ARGB pixels: the formats of the Direct3D
// texture loader that SDL_image reads (PNG, JPEG, BMP, TGA, and PNM/PPM). JPEGs in CMYK or YCCK
// (from print work: Photoshop, ImageMagick's "-colorspace CMYK") are turned into RGB, their
// inks read inverted when the file carries Adobe's marker, as such files store them.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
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

} // namespace platform
