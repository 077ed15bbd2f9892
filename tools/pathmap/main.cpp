// ox3k_pathmap: writes a path-finding map file (the format aPathfindMap::load reads) from a
// plain-text grid or from a picture.
//   ox3k_pathmap [--bits N] <input> <output>
//
// A text grid has one line per row of cells, every row as wide as the first:
//   '#'        a blocked cell
//   '.'        a free cell of value 0
//   '0'..'9'   a cell of that value (with 1 bit per cell, '1' is blocked)
// Lines starting with ';' are comments; empty lines, trailing blanks and CRs are ignored.
// The bits per cell are the smallest count whose blocked value (2^bits - 1) lies above every
// digit used (1 for a grid of '#' and '.' alone), or N; the blocked value is 2^bits - 1.
//
// A picture (any format the engine's image decoding reads: PNG, BMP, TGA, PNM...) gives a 1-bit
// map of one cell per pixel: a dark opaque pixel (mean of red, green and blue below 128, alpha
// at least 128) is blocked, any other free.
//
// The engine keeps the outermost cells of every map blocked whatever the file says, so leave a
// border of '#' or dark pixels where the walls should be seen.
//
// Exit code 0 when the map was written, 1 on a bad command line, bad input or a failed write.
#include "command_line.h"
#include "ox3k/platform/image_decoder.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_pathfind_map.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Grid {
    int width = 0;
    int height = 0;
    u8 bits = 1;
    std::vector<u8> cells;  // row by row; kBlockedMark for '#'
};

constexpr int kBlockedMark = 0x100;  // stands in for the blocked value until the bits are known

bool fail(const std::string& message)
{
    ox3k_tools::cli::complain(message);
    return false;
}

bool fromImage(const platform::DecodedImage& image, int bitsOption, Grid& grid)
{
    if (bitsOption != 0 && bitsOption != 1)
        return fail("a picture makes 1-bit maps only");
    if (image.width > 0xFFFF || image.height > 0xFFFF)
        return fail("the picture is larger than 65535 cells on a side");
    grid.width = image.width;
    grid.height = image.height;
    grid.bits = 1;
    grid.cells.resize(image.pixels.size());
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const u32 argb = image.pixels[i];
        const unsigned alpha = argb >> 24;
        const unsigned brightness = (((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)) / 3;
        grid.cells[i] = alpha >= 128 && brightness < 128 ? 1 : 0;
    }
    return true;
}

bool fromText(const std::string& text, int bitsOption, Grid& grid)
{
    std::vector<int> values;
    int maxDigit = -1;
    std::size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (grid.height == 0)
            grid.width = static_cast<int>(line.size());
        else if (static_cast<int>(line.size()) != grid.width)
            return fail("line " + std::to_string(lineNumber) + " is " + std::to_string(line.size()) + " cells wide, the first row " +
                        std::to_string(grid.width));
        for (const char c : line) {
            if (c == '#') {
                values.push_back(kBlockedMark);
            } else if (c == '.') {
                values.push_back(0);
            } else if (c >= '0' && c <= '9') {
                values.push_back(c - '0');
                maxDigit = std::max(maxDigit, c - '0');
            } else {
                return fail("line " + std::to_string(lineNumber) + ": unknown cell '" + std::string(1, c) + "'");
            }
        }
        ++grid.height;
    }
    if (grid.height == 0)
        return fail("the grid is empty");
    if (grid.width > 0xFFFF || grid.height > 0xFFFF)
        return fail("the grid is larger than 65535 cells on a side");

    int bits = bitsOption;
    if (bits == 0)
        for (bits = 1; (1 << bits) - 1 <= maxDigit;)
            ++bits;
    const int blocked = (1 << bits) - 1;
    if (maxDigit > blocked)
        return fail("the digit " + std::to_string(maxDigit) + " does not fit in " + std::to_string(bits) + " bits");
    grid.bits = static_cast<u8>(bits);
    grid.cells.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        grid.cells[i] = static_cast<u8>(values[i] == kBlockedMark ? blocked : values[i]);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const ox3k_tools::cli::Syntax syntax{"ox3k_pathmap", {{"--bits", "N"}}, {"input", "output"}, {},
        "Writes a path-finding map from a text grid ('#' blocked, '.' free, '0'..'9' a cell of that\n"
        "value; ';' starts a comment line) or from a picture (a dark opaque pixel is blocked).\n"
        "--bits N: 1 to 8 bits per cell (default: the fewest that hold every digit); a picture makes\n"
        "1-bit maps only. The output's folder is made when missing.\n"};
    return ox3k_tools::cli::run(syntax, argc, argv, [](const ox3k_tools::cli::Arguments& args) {
        const int bitsOption = args.optionNumber("--bits", 1, 8).value_or(0);
        u32 size = 0;
        const auto data = file_readFullAndMalloc(args[0], &size);
        if (!data) {
            fail("cannot read " + args[0]);
            return 1;
        }
        Grid grid;
        const std::optional<platform::DecodedImage> image = platform::decodeImage(data.get(), size);
        const bool parsed = image ? fromImage(*image, bitsOption, grid)
                                  : fromText(std::string(reinterpret_cast<const char*>(data.get()), size), bitsOption, grid);
        if (!parsed)
            return 1;

        const u8 blocked = static_cast<u8>((1u << grid.bits) - 1);
        const std::vector<u8> file =
            aPathfindMap::encodeFile(static_cast<u16>(grid.width), static_cast<u16>(grid.height), grid.bits, blocked, grid.cells);
        if (file.empty()) {
            fail("cannot encode the map");
            return 1;
        }
        if (!ox3k_tools::cli::writeFile(args[1], std::string_view(reinterpret_cast<const char*>(file.data()), file.size())))
            return 1;
        std::printf("ox3k_pathmap: wrote %s (%d x %d cells, %u bits per cell)\n", args[1].c_str(), grid.width, grid.height,
                    static_cast<unsigned>(grid.bits));
        return 0;
    });
}
