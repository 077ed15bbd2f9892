// A font of known metrics for tests that lay text out: the letters a..z are 3 x 4 blocks of
// white, the space is 2 wide and empty, one pixel stands between characters; so a line is 4
// pixels high and "aaaa" 15 wide.
#pragma once

#include "image_writer.h"
#include "temp_dir.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace game_testing {

// Writes the font as font.ini and atlas.png under folder (a real path, made when missing).
inline void writePixelFont(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    std::vector<u32> atlas(8 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            atlas[static_cast<std::size_t>(y * 8 + x)] = 0xFFFFFFFF;
    testing_support::writeFile(folder + "/atlas.png", ox3k_tools::encodePng(8, 4, atlas.data()));
    std::string ini = "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = atlas.png\nCharSpacing = 1\n[Charlist]\n";
    ini += "20 = 4 0 2 4 0 0\n";
    for (char c = 'a'; c <= 'z'; ++c) {
        char line[64];
        std::snprintf(line, sizeof line, "%x = 0 0 3 4 0 0\n", c);
        ini += line;
    }
    testing_support::writeFile(folder + "/font.ini", ini);
}

} // namespace game_testing
