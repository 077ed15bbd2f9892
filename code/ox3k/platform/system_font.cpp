/*
 * Draws short UTF-8 texts through the render device with SDL_ttf and the DejaVu fonts. open loads
 * one font at one size; draw asks a small cache for the text's texture, rendering it on a miss,
 * clips it to the rectangle and sends one quad. Rendering is in white and the colour comes with
 * the vertices, so one cached texture serves every colour. measure asks the font alone and leaves
 * the cache as it is.
 */
#include "ox3k/platform/system_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {
namespace {

constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Enough for the texts a frame shows with one font (an fps line, a few menu items) to stay
// rendered between frames.
constexpr std::size_t kCachedStrings = 8;

} // namespace

struct SystemFont::Impl {
    // Not owned, and it must outlive the font: cached textures give their handles back to it when
    // they are destroyed.
    RenderDevice* device = nullptr;
    TTF_Font* font = nullptr;
    bool ttfInit = false;
    u32 renders = 0;
    // Counts lookups; an entry's lastUse is the count at its latest hit or fill, so the smallest
    // marks the least recently used.
    u64 useClock = 0;

    struct Entry {
        std::string text;
        std::unique_ptr<Texture> texture;
        u64 lastUse = 0;
    };
    std::array<Entry, kCachedStrings> cache;

    ~Impl()
    {
        // The textures go before the font library, the font library's users are counted.
        for (Entry& entry : cache) entry.texture.reset();
        if (font) TTF_CloseFont(font);
        if (ttfInit) TTF_Quit();
    }

    // The texture of the text, rendered in white (the vertex colour tints it); null when the
    // text cannot be rendered.
    const Texture* textureFor(std::string_view text);
};

const Texture* SystemFont::Impl::textureFor(std::string_view text)
{
    ++useClock;
    Entry* slot = &cache[0];
    for (Entry& entry : cache) {
        if (entry.texture && entry.text == text) {
            entry.lastUse = useClock;
            return entry.texture.get();
        }
        // The first empty slot wins, and with none empty the oldest use does: if the front entries
        // were last used at 9, 4 and 7 and the others later, the second is replaced.
        if (!entry.texture) {
            if (slot->texture) slot = &entry;
        } else if (slot->texture && entry.lastUse < slot->lastUse) {
            slot = &entry;
        }
    }

    const std::string terminated(text);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, terminated.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return nullptr;
    // Null when the text is larger than the device's texture limit; then nothing is drawn.
    std::unique_ptr<Texture> texture = Texture::create(*device, argb->w, argb->h, PixelFormat::A8R8G8B8);
    if (texture && SDL_LockSurface(argb) == 0) {
        // SDL may pad its rows, so they are copied one by one, each side advancing by its own
        // pitch.
        const std::size_t rowBytes = static_cast<std::size_t>(texture->pitch());
        for (int row = 0; row < argb->h; ++row) {
            std::memcpy(texture->pixels() + static_cast<std::size_t>(row) * rowBytes,
                static_cast<const u8*>(argb->pixels) + static_cast<std::size_t>(row) * static_cast<std::size_t>(argb->pitch),
                rowBytes);
        }
        SDL_UnlockSurface(argb);
        texture->uploadAll();
    } else {
        texture.reset();
    }
    SDL_FreeSurface(argb);
    if (!texture) return nullptr;
    ++renders;
    // The old entry is replaced here, after the steps that can fail, so a failed render costs no
    // cached text.
    slot->text = terminated;
    slot->texture = std::move(texture);
    slot->lastUse = useClock;
    return slot->texture.get();
}

// The face name is not used; bold chooses between the two files. Returning early destroys the
// Impl, which undoes the steps done so far.
std::unique_ptr<SystemFont> SystemFont::open(RenderDevice& device, const std::string& /*face*/, int pixelHeight, bool bold)
{
    if (pixelHeight <= 0) return nullptr;
    std::unique_ptr<SystemFont> font(new SystemFont());
    font->m_impl = std::make_unique<Impl>();
    Impl& impl = *font->m_impl;
    impl.device = &device;
    if (TTF_Init() != 0) return nullptr;
    impl.ttfInit = true;
    impl.font = TTF_OpenFont(bold ? kBoldFile : kRegularFile, pixelHeight);
    if (!impl.font) return nullptr;
    return font;
}

SystemFont::~SystemFont() = default;

void SystemFont::draw(std::string_view utf8, const Rect& rect, u32 color, Align align)
{
    if (utf8.empty() || rect.right <= rect.left || rect.bottom <= rect.top) return;
    const Texture* texture = m_impl->textureFor(utf8);
    if (!texture) return;

    const int w = texture->width();
    const int h = texture->height();
    // Text wider than the rectangle loses the same amount on both sides when centred: 140 pixels
    // in a rectangle from 0 to 100 start at -20, so u runs from 20/140 to 120/140.
    const int x = align == Align::Center ? rect.left + (rect.width() - w) / 2 : rect.left;
    const int y = rect.top;
    // The part of the text inside the rectangle, drawn texel for pixel.
    const int left = std::max(x, rect.left);
    const int top = std::max(y, rect.top);
    const int right = std::min(x + w, rect.right);
    const int bottom = std::min(y + h, rect.bottom);
    if (right <= left || bottom <= top) return;
    const float u0 = static_cast<float>(left - x) / static_cast<float>(w);
    const float u1 = static_cast<float>(right - x) / static_cast<float>(w);
    const float v0 = static_cast<float>(top - y) / static_cast<float>(h);
    const float v1 = static_cast<float>(bottom - y) / static_cast<float>(h);
    const auto fl = [](int value) { return static_cast<float>(value); };
    const Vertex corners[4] = {
        {fl(left), fl(top), u0, v0, color},
        {fl(right), fl(top), u1, v0, color},
        {fl(right), fl(bottom), u1, v1, color},
        {fl(left), fl(bottom), u0, v1, color},
    };

    RenderDevice& device = *m_impl->device;
    // The caller's blend and colour modes are put back after the quad, so text can be drawn in the
    // middle of other drawing.
    const BlendFunc blend = device.blendFunc();
    const ColorOp op = device.colorOp();
    device.setBlendFunc(BlendFunc::Alpha);
    device.setColorOp(ColorOp::Modulate);
    device.drawQuad(texture, corners);
    device.setBlendFunc(blend);
    device.setColorOp(op);
}

bool SystemFont::measure(std::string_view utf8, int& width, int& height) const
{
    width = 0;
    height = 0;
    if (utf8.empty()) return false;
    const std::string terminated(utf8);
    if (TTF_SizeUTF8(m_impl->font, terminated.c_str(), &width, &height) != 0) {
        width = 0;
        height = 0;
        return false;
    }
    return width > 0 && height > 0;
}

int SystemFont::lineHeight() const { return TTF_FontHeight(m_impl->font); }

u32 SystemFont::renders() const { return m_impl->renders; }

} // namespace platform
