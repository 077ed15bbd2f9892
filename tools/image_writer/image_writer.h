// Encoders for our own pictures (demo data, test fixtures): PNG through zlib and JNG (a JPEG
// stream in PNG-style chunks, with an optional deflated alpha channel) through libjpeg.
#pragma once

#include <cstdint>
#include <string>

namespace ox3k_tools {

// argb holds width x height pixels, top row first. Empty on failure.
std::string encodePng(int width, int height, const std::uint32_t* argb);
// withAlpha: the alpha channel is stored too (colour type 14), else it is dropped (type 10).
std::string encodeJng(int width, int height, const std::uint32_t* argb, bool withAlpha, int quality = 90);

} // namespace ox3k_tools
