// Encoders for our own pictures (demo data, test fixtures): PNG through zlib, plain JPEG and JNG
// (a JPEG stream in PNG-style chunks, with an optional deflated alpha channel) through libjpeg,
// and 1-bit BMP masks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ox3k_tools {

// argb holds width x height pixels, top row first. Empty on failure. level is zlib's, from 1
// (fastest: the tests' fixtures) to 9 (smallest).
std::string encodePng(int width, int height, const std::uint32_t* argb, int level = 6);
// A baseline JFIF file of the colours (alpha is dropped) at the quality (1-100).
std::string encodeJpeg(int width, int height, const std::uint32_t* argb, int quality = 90);
// withAlpha: the alpha channel is stored too (colour type 14), else it is dropped (type 10).
std::string encodeJng(int width, int height, const std::uint32_t* argb, bool withAlpha, int quality = 90);

// A 1-bit BMP with a two-entry palette: rows given from the top, '#' setting the bit. Each row
// is padded to rowBytes (0: the whole 32-bit words the width needs) and stored bottom-up, or
// top-down with a negative height. The palette's first entry is firstPalette and the second
// white, or black when firstPalette is not 0.
std::string encodeMaskBmp(const std::vector<std::string>& rows, std::size_t rowBytes = 0,
    std::uint32_t firstPalette = 0, bool topDown = false);

// The rows of a disc filling a size x size square, for encodeMaskBmp: '#' inside.
std::vector<std::string> discMask(int size);

} // namespace ox3k_tools
