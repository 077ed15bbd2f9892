// Decoding of image files held in memory (PNG, JPEG, BMP, TGA and the other formats SDL_image
// reads) into 32-bit ARGB pixels.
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

// nullopt when the bytes are not an image SDL_image can read.
std::optional<DecodedImage> decodeImage(const u8* data, std::size_t size);

} // namespace platform
