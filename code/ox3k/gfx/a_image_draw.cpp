// Drawing images as sprites on the graph server's device, and the choice of effect.
#include "ox3k/gfx/a_image.h"

#include "ox3k/gfx/a_graph_server.h"

#include <algorithm>
#include <cmath>

namespace {

// The frame-buffer blend of the bloom's second glow: source alpha onto one, texture x colour.
constexpr aGraphServer::BlendMode kAdditiveBlend = 1;

// Takes a wide integer so that a large product is clamped before it is narrowed.
u32 channelByte(long long value) { return static_cast<u32>(std::clamp<long long>(value, 0, 255)); }

} // namespace

// Multiplies each channel by its global one, where 255 means unchanged: 200 with a global 127
// gives 25400 / 255 = 99, and 200 with 510 gives 400, held at 255.
u32 aImage::modulateColor(u32 color, const i32 globalColor[4])
{
    u32 result = 0;
    for (int i = 0; i < 4; ++i) {
        const int shift = 24 - 8 * i;  // A, R, G, B
        const long long channel = (color >> shift) & 0xFF;
        // A global channel outside 0..255 would spill into its neighbours: each stays a byte.
        result |= channelByte(channel * globalColor[i] / 255) << shift;
    }
    return result;
}

// Corners run from the top left through top right and bottom right to bottom left. centre is
// measured in scaled pixels from the top left corner, so callers multiply it by the scale first.
void aImage::spriteQuad(int sourceX, int sourceY, int sourceWidth, int sourceHeight, int textureWidth,
    int textureHeight, aVector2 scale, aVector2 centre, float angle, aVector2 translation, u32 color,
    platform::Vertex corners[4])
{
    // Texture coordinates are fractions of the texture's size: a source 64 wide at x 32 in a
    // texture of 256 runs from 0.125 to 0.375. A zero size gives 0 instead of a division by zero.
    const float u0 = textureWidth > 0 ? static_cast<float>(sourceX) / static_cast<float>(textureWidth) : 0.0f;
    const float v0 = textureHeight > 0 ? static_cast<float>(sourceY) / static_cast<float>(textureHeight) : 0.0f;
    const float u1 = textureWidth > 0 ? static_cast<float>(sourceX + sourceWidth) / static_cast<float>(textureWidth) : 0.0f;
    const float v1 = textureHeight > 0 ? static_cast<float>(sourceY + sourceHeight) / static_cast<float>(textureHeight) : 0.0f;
    const float w = static_cast<float>(sourceWidth) * scale.x;
    const float h = static_cast<float>(sourceHeight) * scale.y;
    const float local[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const float c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < 4; ++i) {
        // The sprite's transform: scale, rotate about the (scaled) centre, translate. With y
        // pointing down a positive angle turns clockwise on the screen.
        const float dx = local[i][0] - centre.x, dy = local[i][1] - centre.y;
        // For a 64 by 64 sprite turned a quarter about (32, 32), the top left corner has dx = dy =
        // -32 and lands at (64, 0), the former top right, before the translation is added.
        corners[i].x = centre.x + dx * c - dy * s + translation.x;
        corners[i].y = centre.y + dx * s + dy * c + translation.y;
        corners[i].u = uv[i][0];
        corners[i].v = uv[i][1];
        corners[i].color = color;
    }
}

// The colour is used as given: draw has already applied the global colour, and doing it again here
// would tint twice.
void aImage::drawSprite(const platform::Texture* texture, int sourceX, int sourceY, int sourceWidth,
    int sourceHeight, aVector2 scale, aVector2 centre, float angle, aVector2 translation, u32 color) const
{
    aGraphServer* graphServer = m_shared->graph;
    if (!texture || !graphServer)
        return;  // a missing effect texture draws nothing
    platform::Vertex corners[4];
    spriteQuad(sourceX, sourceY, sourceWidth, sourceHeight, texture->width(), texture->height(), scale, centre,
        angle, translation, color, corners);
    graphServer->device().drawQuad(texture, corners);
}

// position is where the unrotated top left corner goes. A null scale means 1 and a null centre the
// middle of the source, but a null source draws nothing. part matters to bloom alone, where it
// limits the glow to the source rectangle.
void aImage::draw(const aVector2* position, const aRect16* source, u32 color, const aVector2* scale, float angle,
    const aVector2* centre, bool part) const
{
    aGraphServer* graphServer = m_shared->graph;
    if (!graphServer || !m_shared->base.texture || !source || source->width == 0 || source->height == 0)
        return;

    const u32 modulated = modulateColor(color, graphServer->globalColor);
    const aVector2 s = scale ? *scale : aVector2{1, 1};
    // spriteQuad turns corners that are already scaled, so the centre is scaled too: (10, 10) at
    // scale 2 becomes (20, 20).
    const aVector2 c = centre ? aVector2{centre->x * s.x, centre->y * s.y}
                              : aVector2{0.5f * source->width * s.x, 0.5f * source->height * s.y};
    const aVector2 t = position ? *position : aVector2{};

    // Here m_current already points to the picture for the chosen effect. If that picture could
    // not be made, its texture is null and drawSprite draws nothing.
    if (m_effect != kEffectBloom) {
        drawSprite(m_current->texture.get(), source->x, source->y, source->width, source->height, s, c, angle, t,
            modulated);
        return;
    }

    // Bloom: the glow below, the picture, and the glow again added on top.
    const SharedData& data = *m_shared;
    const BloomParam* param = data.bloomParam();
    const int r = param ? param->radius : 0;
    const float intensity = param ? param->intensity : 0.0f;
    const aGraphServer::BlendMode oldBlend = graphServer->getBlendMode();

    // Above an intensity of 1 the glow alpha would not fit its byte: it stays at most 255.
    const auto glowAlpha = static_cast<long long>(intensity * static_cast<float>(modulated >> 24));
    // Intensity acts through alpha while the tint's colour stays: 0.5 on an alpha of 255 gives
    // 127.
    const u32 glowColor = channelByte(glowAlpha) << 24 | (modulated & 0x00FFFFFFu);

    int glowX, glowY, glowWidth, glowHeight;
    aVector2 glowTranslation, glowCentre;
    if (part) {
        glowTranslation = t;
        // The blurred picture has a border of r pixels on each side, so base pixel (x, y) lies at
        // (x + r, y + r) in it. The glow keeps the size and place of the part.
        glowX = source->x + r;
        glowY = source->y + r;
        glowWidth = source->width;
        glowHeight = source->height;
        glowCentre = c;
    } else {
        // The glow reaches r pixels past the picture on each side, so it starts that much earlier:
        // radius 8 at scale 2 moves (100, 100) to (84, 84).
        glowTranslation = {t.x - static_cast<float>(r) * s.x, t.y - static_cast<float>(r) * s.y};
        glowX = 0;
        glowY = 0;
        glowWidth = data.base.width + 2 * r;
        glowHeight = data.base.height + 2 * r;
        // The centre moves by the same r * scale that the translation lost, so glow and picture
        // turn about one point on the screen.
        glowCentre = centre ? aVector2{(centre->x + static_cast<float>(r)) * s.x, (centre->y + static_cast<float>(r)) * s.y}
                            : aVector2{0.5f * static_cast<float>(glowWidth) * s.x, 0.5f * static_cast<float>(glowHeight) * s.y};
    }
    const platform::Texture* blurTexture = data.blur.texture.get();
    const auto drawGlow = [&] {
        if (glowWidth > 0 && glowHeight > 0)
            drawSprite(blurTexture, glowX, glowY, glowWidth, glowHeight, s, glowCentre, angle, glowTranslation,
                glowColor);
    };
    drawGlow();
    drawSprite(data.base.texture.get(), source->x, source->y, source->width, source->height, s, c, angle, t,
        modulated);
    graphServer->setBlendMode(kAdditiveBlend);
    drawGlow();
    // The caller's mode is put back, or whatever is drawn next would be added on top too.
    graphServer->setBlendMode(oldBlend);
}

void aImage::drawAt(float x, float y, u32 color, const aVector2* scale, float angle, const aVector2* centre) const
{
    const aVector2 position{x, y};
    // The size comes from the current picture: with the blur effect it includes the border, so the
    // blurred picture's corner, not the original's, lands at the position.
    const aRect16 source{0, 0, m_current->width, m_current->height};
    draw(&position, &source, color, scale, angle, centre, false);
}

void aImage::drawAt(const aVector2& position, u32 color, const aVector2* scale, float angle,
    const aVector2* centre) const
{
    const aRect16 source{0, 0, m_current->width, m_current->height};
    draw(&position, &source, color, scale, angle, centre, false);
}

void aImage::drawRectAt(i16 x, i16 y, const aRect16* source, u32 color, const aVector2* scale, float angle,
    const aVector2* centre) const
{
    const aVector2 position{static_cast<float>(x), static_cast<float>(y)};
    draw(&position, source, color, scale, angle, centre, true);
}

// The choice of effect belongs to this handle, while the pictures and parameters behind it are
// shared with its copies. False comes back only when the plain picture is asked for and there is
// none; the handle then keeps its earlier effect.
bool aImage::setEffect(i32 effect, const EffectParamInterface* params)
{
    SharedData& data = *m_shared;
    if (effect == kEffectNone) {
        if (!data.base.texture)
            return false;
        m_current = &data.base;
        m_effect = kEffectNone;
        return true;
    }
    if (effect == kEffectGrayScale) {
        // The parameter object also marks the effect as listed, so repeated calls do not add it
        // again.
        if (!data.effectParams[kEffectGrayScale]) {
            data.effectParams[kEffectGrayScale] = std::make_unique<GrayScaleParam>();
            data.effectsInUse.push_back(kEffectGrayScale);
        }
        const auto* gray = dynamic_cast<const GrayScaleParam*>(params);
        const bool inPlace = gray ? gray->inPlace : false;
        // In place, the base pixels themselves turn gray for every handle sharing them. Without
        // parameters, or with ones of another kind, a separate gray copy is used.
        data.makeGrayTexture(inPlace);
        m_current = inPlace ? &data.base : &data.gray;
        m_effect = kEffectGrayScale;
        return true;
    }
    // Blur and bloom share one parameter slot and one blurred picture, so a new radius set for
    // either changes both, in the copies of this handle as well.
    if (effect == kEffectBlur || effect == kEffectBloom) {
        if (!data.effectParams[kEffectBloom]) {
            data.effectParams[kEffectBloom] = std::make_unique<BloomParam>();
            data.effectsInUse.push_back(effect);
        }
        // Parameters of another kind count as none.
        if (const auto* bloom = dynamic_cast<const BloomParam*>(params)) {
            if (effect == kEffectBloom)
                data.bloomParam()->intensity = bloom->intensity;
            // Without bloom parameters this call is skipped and an earlier blurred picture stays
            // in use. A radius equal to the current one costs nothing.
            data.makeBlurTexture(bloom->radius);
        }
        // Bloom keeps the base picture as current, because draw adds the glow around it by itself.
        m_current = effect == kEffectBlur ? &data.blur : &data.base;
        m_effect = effect;
        return true;
    }
    // Any other number is only remembered; the handle draws its current texture.
    m_effect = effect;
    return true;
}
