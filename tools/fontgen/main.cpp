// ox3k_fontgen: makes a bitmap font of the engine (a glyph atlas and its description file) from
// DejaVu Sans.
//   ox3k_fontgen <outputFolder> <name> <pixelHeight> [bold]
// Writes <outputFolder>/<name>.png, the atlas (white glyphs whose alpha is their coverage), and
// <outputFolder>/<name>.ini, the description aFont reads: every glyph is one cell of exactly
// pixelHeight rows with the baseline at the same row, so the font's height is pixelHeight and a
// negative scale of -pixelHeight draws it at its own size.
// The glyphs are ASCII 32..126 and every printable character of Windows-1251 (the Cyrillic
// letters among them), keyed by their UTF-16 codes. Everything is rendered and written in a
// fixed order with fixed settings, so the same font file always gives the same bytes.
#include "command_line.h"
#include "image_writer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMinHeight = 6;
constexpr int kMaxHeight = 256;
constexpr int kPadding = 1;  // blank texels between cells, so filtered sampling never bleeds

// Windows-1251 bytes 0x80..0xBF as UTF-16 (0 where the code page has no character); bytes
// 0xC0..0xFF are U+0410..U+044F.
constexpr std::uint16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C,
    0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A,
    0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9,
    0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// The characters of the font, ascending.
std::vector<std::uint16_t> fontCharacters()
{
    std::vector<std::uint16_t> codes;
    for (std::uint16_t c = 32; c <= 126; ++c)
        codes.push_back(c);
    for (const std::uint16_t c : kCp1251High)
        if (c != 0)
            codes.push_back(c);
    for (std::uint16_t c = 0x0410; c <= 0x044F; ++c)
        codes.push_back(c);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

// One rendered glyph: its inked columns as alpha rows of the cell height, and its metrics in
// the engine's pen model (left offset before the ink, right offset after it).
struct Glyph {
    std::uint16_t code = 0;
    int width = 0;
    int leftOffset = 0;
    int rightOffset = 0;
    std::vector<std::uint8_t> alpha;  // width x cell height, top row first
    int atlasX = 0, atlasY = 0;
};

struct Settings {
    std::string folder;
    std::string name;
    int height = 0;
    bool bold = false;
};

// Renders one glyph into a cell of cellHeight rows whose baseline is at row ascent.
bool renderGlyph(TTF_Font* font, std::uint16_t code, int cellHeight, Glyph& out)
{
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, code, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return false;
    out.code = code;

    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (rendered)
        SDL_FreeSurface(rendered);
    const auto alphaAt = [surface](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        std::uint32_t pixel;
        std::memcpy(&pixel, row + x * 4, 4);
        return static_cast<std::uint8_t>(pixel >> 24);
    };

    int inkLeft = -1, inkRight = -1, inkTop = -1;
    if (surface) {
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (alphaAt(x, y) != 0) {
                    inkLeft = inkLeft < 0 ? x : std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    if (inkTop < 0)
                        inkTop = y;
                }
    }

    if (inkLeft < 0) {
        // A blank character (space, no-break space): a blank cell as wide as its advance, so a
        // text ending in it still measures its room.
        out.width = std::max(advance, 0);
        out.leftOffset = 0;
        out.rightOffset = 0;
        out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(cellHeight), 0);
    } else {
        // The surface starts at the pen unless the ink reaches left of it; then it starts at
        // the ink, which lies minX pixels from the pen.
        out.width = inkRight - inkLeft + 1;
        out.leftOffset = inkLeft > 0 ? inkLeft : std::min(0, minX);
        out.rightOffset = advance - out.leftOffset - out.width;
        // The surface's baseline: at the font's ascent in a surface of the font's height, else
        // found from the glyph's top above the baseline.
        const int ascent = TTF_FontAscent(font);
        const int baseline = surface->h == TTF_FontHeight(font) ? ascent : inkTop + maxY;
        out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(cellHeight), 0);
        for (int row = 0; row < cellHeight; ++row) {
            const int y = row - ascent + baseline;
            if (y < 0 || y >= surface->h)
                continue;
            for (int x = 0; x < out.width; ++x)
                out.alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
                    alphaAt(inkLeft + x, y);
        }
    }
    if (surface) {
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
    }
    return true;
}

// Places the glyphs in rows, left to right in code order, in the narrowest power-of-two width
// (256 at least) whose height does not exceed it. Returns the atlas size.
void packGlyphs(std::vector<Glyph>& glyphs, int cellHeight, int& atlasWidth, int& atlasHeight)
{
    for (atlasWidth = 256;; atlasWidth *= 2) {
        int x = kPadding, y = kPadding;
        for (Glyph& glyph : glyphs) {
            if (x + glyph.width + kPadding > atlasWidth && x > kPadding) {
                x = kPadding;
                y += cellHeight + kPadding;
            }
            glyph.atlasX = x;
            glyph.atlasY = y;
            x += glyph.width + kPadding;
        }
        atlasHeight = y + cellHeight + kPadding;
        if (atlasHeight <= atlasWidth || atlasWidth >= 8192)
            return;
    }
}

std::string description(const Settings& settings, const std::vector<Glyph>& glyphs)
{
    std::string text;
    char line[160];
    std::snprintf(line, sizeof line, "; %s: DejaVu Sans%s, %d pixels high, made by ox3k_fontgen\n", settings.name.c_str(),
        settings.bold ? " Bold" : "", settings.height);
    text += line;
    text += "[General]\nFormat16 = 4444\nFormat32 = 8888\n";
    text += "Texture = " + settings.name + ".png\n";
    text += "CharSpacing = 0\n[Charlist]\n";
    for (const Glyph& glyph : glyphs) {
        std::snprintf(line, sizeof line, "%X = %d %d %d %d %d %d\n", glyph.code, glyph.atlasX, glyph.atlasY, glyph.width,
            settings.height, glyph.leftOffset, glyph.rightOffset);
        text += line;
    }
    return text;
}

int makeFont(const Settings& settings)
{
    const char* fontFile = settings.bold ? kBoldFont : kRegularFont;
    TTF_Font* font = TTF_OpenFont(fontFile, settings.height);
    if (!font) {
        ox3k_tools::cli::complain(std::string("cannot open ") + fontFile + ": " + TTF_GetError());
        return 1;
    }
    TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
    TTF_SetFontKerning(font, 0);
    // The largest size whose line fits the cell.
    int size = settings.height;
    while (size > 1 && TTF_FontHeight(font) > settings.height)
        TTF_SetFontSize(font, --size);

    std::vector<Glyph> glyphs;
    for (const std::uint16_t code : fontCharacters()) {
        if (!TTF_GlyphIsProvided32(font, code))
            continue;
        Glyph glyph;
        if (renderGlyph(font, code, settings.height, glyph))
            glyphs.push_back(std::move(glyph));
    }
    TTF_CloseFont(font);

    int atlasWidth = 0, atlasHeight = 0;
    packGlyphs(glyphs, settings.height, atlasWidth, atlasHeight);
    // White everywhere, so filtering at a glyph's edge blends towards white, not black.
    std::vector<std::uint32_t> atlas(static_cast<std::size_t>(atlasWidth) * static_cast<std::size_t>(atlasHeight),
        0x00FFFFFFu);
    for (const Glyph& glyph : glyphs)
        for (int y = 0; y < settings.height; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                const std::uint32_t a =
                    glyph.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.width) + static_cast<std::size_t>(x)];
                atlas[static_cast<std::size_t>(glyph.atlasY + y) * static_cast<std::size_t>(atlasWidth)
                    + static_cast<std::size_t>(glyph.atlasX + x)] = a << 24 | 0x00FFFFFFu;
            }

    const std::string png = ox3k_tools::encodePng(atlasWidth, atlasHeight, atlas.data());
    const std::string base = settings.folder + "/" + settings.name;
    if (png.empty()) {
        ox3k_tools::cli::complain("cannot encode " + base + ".png");
        return 1;
    }
    return ox3k_tools::cli::writeFile(base + ".png", png) && ox3k_tools::cli::writeFile(base + ".ini", description(settings, glyphs))
        ? 0
        : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const ox3k_tools::cli::Syntax syntax{"ox3k_fontgen", {}, {"outputFolder", "name", "pixelHeight"}, {"bold"},
        "Renders DejaVu Sans (Bold with the word bold) into <outputFolder>/<name>.png, a glyph atlas,\n"
        "and <outputFolder>/<name>.ini, its description; every glyph is a cell <pixelHeight> rows\n"
        "high (" + std::to_string(kMinHeight) + " to " + std::to_string(kMaxHeight) + "). The output folder is made when missing.\n"};
    return ox3k_tools::cli::run(syntax, argc, argv, [](const ox3k_tools::cli::Arguments& args) {
        Settings settings;
        settings.folder = args[0];
        settings.name = args[1];
        settings.height = args.number(2, kMinHeight, kMaxHeight);
        if (args.size() > 3) {
            if (args[3] != "bold")
                throw ox3k_tools::cli::BadArgument("unknown style '" + args[3] + "': the only one is bold");
            settings.bold = true;
        }
        if (TTF_Init() != 0) {
            ox3k_tools::cli::complain(TTF_GetError());
            return 1;
        }
        const int result = makeFont(settings);
        TTF_Quit();
        return result;
    });
}
