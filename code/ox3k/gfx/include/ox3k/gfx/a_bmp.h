// Writes pictures as Windows bitmap files (24 bits per pixel, uncompressed), for screenshots.
#pragma once

#include "ox3k/platform/types.h"

#include <vector>

// The BMP file of an ARGB picture given top row first (alpha is dropped); empty when a side
// is not positive.
std::vector<u8> a_bmp_encode(const u32* argb, int width, int height);
