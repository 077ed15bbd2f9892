#include "spygame/interface/credits_player.h"

#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"

#include <algorithm>
#include <cmath>

namespace UC {

namespace {

// The fade bands of the 768-pixel screen.
constexpr float kBottomBandEnd = 730;    // below: invisible
constexpr float kBottomBandHeight = 162; // from 568 to 730
constexpr float kTopBandEnd = 50;        // above: fading out
constexpr float kTopBandHeight = 100;    // to 0 at -50

} // namespace

float GhostAlphaFactor(float y)
{
    if (y > kBottomBandEnd)
        return 0;
    if (y >= kBottomBandEnd - kBottomBandHeight)
        return (kBottomBandEnd - y) / kBottomBandHeight;
    if (y <= kTopBandEnd)
        // Higher than the band's far edge the line is off the screen: nothing rather than a
        // negative alpha.
        return std::max(0.0f, (y + kTopBandHeight - kTopBandEnd) / kTopBandHeight);
    return 1;
}

u32 ScaleAlpha(u32 argb, float factor)
{
    const float scaled = static_cast<float>(argb >> 24) * std::clamp(factor, 0.0f, 1.0f);
    return (static_cast<u32>(scaled) & 0xFF) << 24 | (argb & 0x00FFFFFF);
}

// ----- elements -----------------------------------------------------------------------------

void ElementImage::GetSize(float& width, float& height) const
{
    width = m_image ? static_cast<float>(m_image->width()) : 0;
    height = m_image ? static_cast<float>(m_image->height()) : 0;
}

void ElementImage::Draw() const
{
    if (!m_image)
        return;
    const aVector2 scale{scaleX, scaleY};
    m_image->drawAt(x, y, color, &scale, angle);
}

void ElementText::GetSize(float& width, float& height) const
{
    width = height = 0;
    if (!m_font)
        return;
    m_font->setScale(fontSize);
    const aVector2 size = m_font->getTextSize(std::u16string_view(m_text));
    width = std::trunc(size.x);
    height = std::trunc(size.y);
}

void ElementText::Draw() const
{
    if (!m_font)
        return;
    m_font->setScale(fontSize);
    m_font->color = color;
    m_font->drawText(x, y, std::u16string_view(m_text), 0);
}

// ----- trajectories -------------------------------------------------------------------------

void TrCurve::Start()
{
    nextStarted = false;
    finished = false;
    path.start();
}

void TrCurve::GetPosition(float& x, float& y) const { path.getPosition(&x, &y, nullptr); }

int TrCurve::Update(float dt)
{
    if (finished)
        return kIdle;
    // An empty path has no length: the block is done at once.
    if (path.move(speed * dt) != aTrajectory::Moving) {
        finished = true;
        return kFinished;
    }
    if (nextStarted)
        return kBusy;
    const float threshold = intervalAsPix ? static_cast<float>(blockHeight) + interval
                                          : static_cast<float>(blockHeight) * interval;
    float x = 0, y = 0, firstX = 0, firstY = 0;
    GetPosition(x, y);
    if (path.getNode(0, &firstX, &firstY) && std::fabs(y - firstY) >= threshold) {
        nextStarted = true;
        return kNextMayStart;
    }
    return kBusy;
}

int TrGhostCurve::Update(float dt)
{
    float x = 0, y = 0;
    GetPosition(x, y);
    alphaFactor = GhostAlphaFactor(y);
    return TrCurve::Update(dt);
}

u32 TrGhostCurve::TransformColor(u32 argb) const { return ScaleAlpha(argb, alphaFactor); }

void TrPos::Start()
{
    timer = 0;
    done = false;
    phase = 0;
    alphaFactor = 0;
}

void TrPos::GetPosition(float& x, float& y) const
{
    x = posX;
    y = posY;
}

int TrPos::Update(float dt)
{
    if (done)
        return kIdle;
    switch (phase) {
    case 0:  // fading in; no fade time shows the block at once
        timer += dt;
        alphaFactor = fadeUpTime > 0 ? timer / fadeUpTime : 1;
        if (alphaFactor >= 1) {
            alphaFactor = 1;
            phase = 2;
            timer = periodShow;
        }
        break;
    case 2:  // shown
        timer -= dt;
        if (timer <= 0) {
            phase = 1;
            timer = fadeDnTime;
        }
        break;
    case 1:  // fading out; no fade time hides it at once
        timer -= dt;
        alphaFactor = fadeDnTime > 0 ? timer / fadeDnTime : 0;
        if (timer <= 0) {
            alphaFactor = 0;
            phase = 3;
            timer = periodAfterDn;
        }
        break;
    default:  // after the fade-out
        timer -= dt;
        if (timer <= 0) {
            done = true;
            return kFinished | kNextMayStart;
        }
        break;
    }
    return kBusy;
}

u32 TrPos::TransformColor(u32 argb) const { return ScaleAlpha(argb, alphaFactor); }

} // namespace UC
