// Lines are rendered with SDL_ttf into a surface of coverage and laid over the picture in the
// style's colour; the fonts are opened once per size and kept until the tool ends.
#include "print.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>

namespace {

// Finds a text's value in a key file, measures and wraps text, and blends it pixel by pixel into a
// picture. Measuring and drawing both fetch their font through one shared cache, so the widths
// used for breaking and centring match what is drawn. printCentred ties the steps together: it
// wraps, works out the block's top, then draws line by line.
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Fonts {
public:
    ~Fonts()
    {
        // The fonts must be closed before TTF_Quit; entries whose opening failed hold null and are
        // skipped.
        for (auto& [key, font] : m_fonts)
            if (font)
                TTF_CloseFont(font);
        if (m_started)
            TTF_Quit();
    }
    TTF_Font* get(const PrintStyle& style)
    {
        // A failed start leaves m_started false, so the next call tries again.
        if (!m_started) {
            if (TTF_Init() != 0)
                return nullptr;
            m_started = true;
        }
        const std::pair<int, bool> key{style.size, style.bold};
        auto found = m_fonts.find(key);
        // A null from a failed open is stored too, so that size and weight is not tried again.
        if (found == m_fonts.end())
            found = m_fonts.emplace(key, TTF_OpenFont(style.bold ? kBoldFont : kRegularFont, style.size)).first;
        return found->second;
    }

private:
    bool m_started = false;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
};

TTF_Font* font(const PrintStyle& style)
{
    static Fonts fonts;
    return fonts.get(style);
}

} // namespace

std::string gameText(const std::string& file, const std::string& key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Only blanks may stand between key and '=': for the key "title", the line "title2 = ..."
        // gives 5 against 7 and is passed over.
        if (line.rfind(key, 0) != 0 || line.find_first_not_of(" \t", key.size()) != line.find('=', key.size()))
            continue;
        // Taking the first and last quote keeps quotes inside the value; a lone quote gives open
        // == close and so an empty result.
        const std::size_t open = line.find('"'), close = line.rfind('"');
        return open != std::string::npos && close > open ? line.substr(open + 1, close - open - 1) : std::string{};
    }
    return {};
}

int printWidth(const std::string& text, const PrintStyle& style)
{
    int width = 0, height = 0;
    TTF_Font* f = font(style);
    if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &width, &height) != 0)
        return 0;
    return width;
}

int printLineHeight(const PrintStyle& style)
{
    TTF_Font* f = font(style);
    return f ? TTF_FontLineSkip(f) : style.size;
}

std::vector<std::string> printLines(const std::string& text, int width, const PrintStyle& style)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t blank = text.find(' ', at);
        const std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
        at = blank == std::string::npos ? text.size() : blank + 1;
        // Runs of blanks yield empty words, so they shrink to one space.
        if (word.empty())
            continue;
        const std::string longer = line.empty() ? word : line + " " + word;
        // The whole candidate line is measured, spaces included. Without the empty check, a first
        // word that is too wide would push an empty line.
        if (!line.empty() && printWidth(longer, style) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool printLine(Picture& p, const std::string& text, int x, int y, const PrintStyle& style)
{
    TTF_Font* f = font(style);
    if (!f)
        return false;
    if (text.empty())
        return true;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    // In this format each pixel reads as a 32-bit value with alpha on top, which the shift by 24
    // below relies on.
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (rendered)
        SDL_FreeSurface(rendered);
    if (!surface)
        return false;
    SDL_LockSurface(surface);
    for (int row = 0; row < surface->h; ++row) {
        const int py = y + row;
        if (py < 0 || py >= p.height)
            continue;
        // Rows are stepped by pitch, since they may be padded beyond w * 4 bytes.
        const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch;
        for (int column = 0; column < surface->w; ++column) {
            const int px = x + column;
            if (px < 0 || px >= p.width)
                continue;
            std::uint32_t pixel;
            std::memcpy(&pixel, pixels + column * 4, 4);
            const double cover = (pixel >> 24) / 255.0;
            if (cover > 0)
                p.at(px, py) = tone::over(p.at(px, py), style.colour, cover);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

bool printCentred(Picture& p, const std::string& text, double cx, double cy, int width, const PrintStyle& style)
{
    const std::vector<std::string> lines = printLines(text, width, style);
    const int lineHeight = printLineHeight(style);
    // With cy 100 and three lines of 24, the block starts at 100 - 36 = 64, and the tops are 64,
    // 88 and 112.
    int y = static_cast<int>(std::lround(cy - lineHeight * static_cast<double>(lines.size()) / 2));
    bool ok = true;
    for (const std::string& line : lines) {
        // The call stands before ok, so later lines are still drawn after one fails.
        ok = printLine(p, line, static_cast<int>(std::lround(cx - printWidth(line, style) / 2.0)), y, style) && ok;
        y += lineHeight;
    }
    return ok;
}
