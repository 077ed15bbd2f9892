/*
 * Plays credits made of blocks that scroll along a path or fade in place. The server resets the
 * blocks and starts the first chain; on each update a block measures its elements, gives the total
 * to its trajectory, and colours and places the elements by what the trajectory answers. The flags
 * a block returns tell the server when the following block may start. Starting a block that is
 * running or finished has no effect, so chains may overlap, and a replay has to begin with the
 * reset.
 */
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

// Sizes and gaps are kept within a million pixels, far off any screen, so that sums of them
// stay inside an int whatever the script scales.
constexpr float kLargestSize = 1e6f;

int ToPixels(float value)
{
    // Only NaN differs from itself. It would pass through the clamp, and converting it to int is
    // undefined.
    if (!(value == value))
        return 0;
    return static_cast<int>(std::clamp(value, -kLargestSize, kLargestSize));
}

int ClampTotal(long long total)
{
    // The sum is made in long long and cut to a thousand million, which still fits an int.
    return static_cast<int>(std::clamp<long long>(total, -1000000000LL, 1000000000LL));
}

} // namespace

// Gives full strength between y 50 and 568 and fades towards both edges. At y 649 the factor is
// (730 - 649) / 162 = 0.5, and at y 0 it is (0 + 100 - 50) / 100 = 0.5.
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
    // The fraction is dropped and the colour bits are kept: alpha 0x80 with factor 0.5 becomes
    // 0x40.
    const float scaled = static_cast<float>(argb >> 24) * std::clamp(factor, 0.0f, 1.0f);
    return (static_cast<u32>(scaled) & 0xFF) << 24 | (argb & 0x00FFFFFF);
}

// ----- elements -----------------------------------------------------------------------------

void ElementImage::GetSize(float& width, float& height) const
{
    width = m_image ? static_cast<float>(m_image->width()) : 0;  // never scaled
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
    // The scale is kept in the font, not in this element, so it is set again before both measuring
    // and drawing.
    m_font->setScale(fontSize);
    const aVector2 size = m_font->getTextSize(std::u16string_view(m_text));
    width = static_cast<float>(ToPixels(size.x));
    height = static_cast<float>(ToPixels(size.y));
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
    // The distance this block must cover before the next may follow. A height of 40 with an
    // interval of 10 gives 50 when intervals are pixels; an interval of 1.5 gives 60 when they are
    // multiples of the height.
    const float threshold = intervalAsPix ? static_cast<float>(blockHeight) + interval
                                          : static_cast<float>(blockHeight) * interval;
    float x = 0, y = 0, firstX = 0, firstY = 0;
    GetPosition(x, y);
    // Only vertical distance from the first node counts, and the flag makes sure the signal is
    // given once per run.
    if (path.getNode(0, &firstX, &firstY) && std::fabs(y - firstY) >= threshold) {
        nextStarted = true;
        return kNextMayStart;
    }
    return kBusy;
}

int TrGhostCurve::Update(float dt)
{
    // Taken before the path moves, so the fade follows the position reached in the previous
    // update.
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
    // The phases run 0, 2, 1, 3 rather than in numeric order, with at most one change per call.
    // Each change loads the timer afresh, so time overrun in one phase is not carried into the
    // next.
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
            // The next block is released only after the pause that follows the fade-out, so blocks
            // shown this way come one after another.
            return kFinished | kNextMayStart;
        }
        break;
    }
    return kBusy;
}

u32 TrPos::TransformColor(u32 argb) const { return ScaleAlpha(argb, alphaFactor); }

// ----- blocks -------------------------------------------------------------------------------

void Block::Reset()
{
    running = false;
    finished = false;
    placed = false;
}

void Block::Start()
{
    // A finished block stays finished until Reset, even when a chain reaches it again.
    if (running || finished)
        return;
    delay = settings.startTime;
    running = true;
    placed = false;
    if (trajectory)
        trajectory->Start();
    for (auto element = elements.rbegin(); element != elements.rend(); ++element)
        (*element)->OnStart();
}

int Block::Gap(int size) const
{
    // A relative interval counts from the start of one element to the start of the next: 1.5 at
    // size 20 leaves 10 pixels, 1 leaves none, and less than 1 makes them overlap.
    if (settings.intervalAsPix)
        return ToPixels(settings.interval);
    return ToPixels((settings.interval - 1) * static_cast<float>(size));
}

int Block::Update(float dt)
{
    if (!running)
        return kIdle;
    // While waiting, the elements are neither updated nor placed. The end of the delay is reported
    // once, and the trajectory first moves in the following update.
    if (delay > 0) {
        delay -= dt;
        if (delay <= 0) {
            delay = 0;
            return kDelayOver;
        }
        return kBusy;
    }
    const bool horizontal = settings.direction == 1;
    long long width = 0, height = 0;
    // Each gap is added only when another element follows, so the last one leaves no trailing
    // space: three heights of 20 with gaps of 5 make 70.
    int gap = 0;
    for (const auto& element : elements) {
        element->Update(dt);
        const int w = element->GetWidth(), h = element->GetHeight();
        if (horizontal) {
            width += gap + w;
            gap = Gap(w);
            height = std::max<long long>(height, h);
        } else {
            height += gap + h;
            gap = Gap(h);
            width = std::max<long long>(width, w);
        }
    }
    // The totals must be ready before the trajectory updates, because a curve compares its travel
    // with the block height.
    totalWidth = ClampTotal(width);
    totalHeight = ClampTotal(height);

    // A block closed by the script always has a trajectory; one made otherwise just ends.
    const int flags = trajectory ? (trajectory->SetBlockSize(totalWidth, totalHeight), trajectory->Update(dt)) : kFinished;
    float x = 0, y = 0;
    if (trajectory) {
        for (const auto& element : elements) {
            element->SetColor(trajectory->TransformColor(element->GetColor()));
            element->SetAngle(trajectory->TransformAngle(element->GetAngle()));
            float w = 0, h = 0;
            element->GetSize(w, h);
            trajectory->TransformSize(w, h);
            element->SetSize(w, h);
        }
        trajectory->GetPosition(x, y);
    }

    // Alignment along the row shifts the block as a whole, while alignment across it shifts each
    // element by its own size. A centred row 100 wide at x 400 starts at 350; a bottom-aligned
    // element 20 high at y 300 is put at 280. The column case swaps the axes.
    if (horizontal) {
        if (settings.alignH == AlignRight)
            x -= static_cast<float>(totalWidth);
        else if (settings.alignH == AlignCentre)
            x -= static_cast<float>(totalWidth / 2);
        for (const auto& element : elements) {
            const int w = element->GetWidth(), h = element->GetHeight();
            const int up = settings.alignV == AlignBottom ? h : settings.alignV == AlignCentre ? h / 2 : 0;
            element->SetPosition(x, y - static_cast<float>(up));
            x += static_cast<float>(w + Gap(w));
        }
    } else {
        if (settings.alignV == AlignBottom)
            y -= static_cast<float>(totalHeight);
        else if (settings.alignV == AlignCentre)
            y -= static_cast<float>(totalHeight / 2);
        for (const auto& element : elements) {
            const int w = element->GetWidth(), h = element->GetHeight();
            const int left = settings.alignH == AlignRight ? w : settings.alignH == AlignCentre ? w / 2 : 0;
            element->SetPosition(x - static_cast<float>(left), y);
            y += static_cast<float>(h + Gap(h));
        }
    }
    // From here the elements have positions; until then Render leaves the block out, which covers
    // its delay.
    placed = true;
    if (flags & kFinished) {
        running = false;
        finished = true;
    }
    return flags;
}

void Block::Render() const
{
    for (auto element = elements.rbegin(); element != elements.rend(); ++element)
        (*element)->Draw();
}

} // namespace UC

// ----- the server: playing ------------------------------------------------------------------

void UCServer::Start()
{
    for (auto block = m_blocks.rbegin(); block != m_blocks.rend(); ++block)
        (*block)->Reset();
    StartChain(0);
}

void UCServer::StartChain(int index)
{
    const int count = static_cast<int>(m_blocks.size());
    // Linked blocks start with the block that names them; links lead only forward, so the walk
    // ends. Kept as a list rather than recursion: a long script cannot exhaust the stack.
    std::vector<int> pending{index};
    while (!pending.empty()) {
        int i = pending.back();
        pending.pop_back();
        // The walk goes on to the neighbour until a block has to wait. With start times 0, 0, 2,
        // 0, -1 it starts the first three; the fourth follows when the third's delay is over, and
        // the fifth waits until the fourth signals that the next may start.
        while (i >= 0 && i < count) {
            UC::Block& block = *m_blocks[static_cast<std::size_t>(i)];
            block.Start();
            if (block.settings.startLink > i && block.settings.startLink < count)
                pending.push_back(block.settings.startLink);
            if (block.settings.startTime > 0 || i == count - 1)
                break;
            if (m_blocks[static_cast<std::size_t>(i) + 1]->settings.startTime < 0)
                break;
            ++i;
        }
    }
}

bool UCServer::Update(float dt)
{
    bool idle = true;
    const std::size_t count = m_blocks.size();
    // Chains started in this loop only reach higher indexes, so a block started here gets its
    // first update in the same call.
    for (std::size_t i = 0; i < count; ++i) {
        const int flags = m_blocks[i]->Update(dt);
        const bool hasNext = i + 1 < count;
        if (flags & UC::kNextMayStart) {
            if (hasNext)
                StartChain(static_cast<int>(i) + 1);
        } else if (flags & UC::kDelayOver) {
            // A negative start time means waiting for the earlier block's progress, so the end of
            // a delay does not start such a block.
            if (hasNext && m_blocks[i + 1]->settings.startTime >= 0)
                StartChain(static_cast<int>(i) + 1);
        } else if (flags & UC::kBusy) {
            idle = false;
        }
    }
    return idle;
}

void UCServer::Render()
{
    aGraphServer& graph = m_images.graphServer();
    // Each block sets its own mode, so the one found is remembered and put back after the last.
    const aGraphServer::BlendMode remembered = graph.getBlendMode();
    for (const auto& block : m_blocks) {
        if (!block->running || !block->placed)
            continue;
        graph.setBlendMode(static_cast<aGraphServer::BlendMode>(block->settings.blendMode));
        block->Render();
    }
    graph.setBlendMode(remembered);
}
