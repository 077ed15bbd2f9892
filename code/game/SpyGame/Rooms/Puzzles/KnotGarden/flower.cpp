// One rose bush's growth: sprays move it through its states, every frame runs its timers, its
// falling leaves and the step of its state.
#include "spygame/puzzles/flower_manager.h"

#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_random.h"

#include <algorithm>
#include <cmath>

namespace {

void play(aSound* sound)
{
    if (sound)
        sound->play(false, -1, -2);
}

} // namespace

// Zero, negative, NaN and infinite rates all give the fallback. A usable rate comes back
// unchanged, which lets LoadFlowerResources compare result and input to detect a bad one.
float CFlower::FinishingRate(float rate, float fallback)
{
    return rate > 0 && std::isfinite(rate) ? rate : fallback;
}

// The hit box is the one DrawBud last stored, offset included, so it follows the bud only as the
// bush is drawn. Sprays during growing, reopening or blooming change nothing.
void CFlower::Spray(const aRect16& spray)
{
    if (!spray.overlaps(hotSpotRect))
        return;
    switch (state) {
    case kWaiting:
        play(growSound);
        state = kGrowing;
        // A full-height bush waits here after its dropped leaves have reopened; with no section
        // left to grow, the spray opens the bud at once.
        if (fullHeight) {
            state = kBlooming;
            play(bloomSound);
        }
        break;
    case kFullHeight:
        state = kBlooming;
        play(bloomSound);
        break;
    case kLeavesDropped:
        state = kReopening;
        break;
    default:
        break;
    }
}

void CFlower::Grow(float dt)
{
    if (!bloomed && solveCountdown > 0 && state != kSolveGrowing) {
        solveCountdown -= dt;
        if (solveCountdown <= 0) {
            state = kSolveGrowing;
            mode = 0;
        }
    }

    // This runs before the bloomed check because IsFinished also waits for the list to empty. A
    // leaf ends at the bush's base line or when its life, 1 at the drop, has run out.
    for (auto leaf = fallingLeaves.begin(); leaf != fallingLeaves.end();) {
        leaf->position.x += leaf->velocity.x * dt;
        leaf->position.y += leaf->velocity.y * dt;
        leaf->life -= dt;
        leaf->angle += leaf->spin;
        if (leaf->position.y > position.y || leaf->life < 0)
            leaf = fallingLeaves.erase(leaf);
        else
            ++leaf;
    }

    if (bloomed)
        return;

    switch (state) {
    case kWaiting:
    case kFullHeight:
        // The timer runs only once the bush has grown: a fresh bush keeps its leaves.
        if (dropTimer > 0) {
            dropTimer -= dt;
            // If no attached leaf is found, the timer stays spent and the state holds until a
            // growing step sets the timer again.
            if (dropTimer <= 0 && DropLeaves()) {
                state = kLeavesDropped;
                dropTimer = dropWait;
            }
        }
        return;
    case kGrowing: {
        // A record may hold a rate that never finishes (a game saved while the part had none).
        progress += FinishingRate(growthRate, kDefaultGrowthRate) * dt;
        // One spray grows one section: with 4 sections and 1 done, growth stops at 2 / 4 = 0.5.
        // CommonStep still runs on that frame and counts the section as done.
        const float boundary = Boundary(static_cast<i64>(sectionsDone) + 1);
        if (progress >= boundary) {
            progress = boundary;
            state = kWaiting;
        }
        globalZoom.x = startZoom.x + progress * zoomSpan.x;
        globalZoom.y = startZoom.y + progress * zoomSpan.y;
        // Returning before CommonStep leaves sectionsDone at the last section's index, which
        // DropSection relies on when fullHeight is set.
        if (progress >= 1) {
            progress = 1;
            fullHeight = true;
            state = kFullHeight;
            return;
        }
        break;
    }
    case kLeavesDropped:
        return;
    case kReopening:
        if (!ReopenLeaves(dt))
            state = kWaiting;
        return;
    case kBlooming:
        // The bud opens here at 20 times the pace CommonStep gives it during growth.
        bud.animation.Update(FinishingRate(bud.bloomRate, kDefaultBloomRate) * dt * 20);
        if (!bud.animation.IsPlaying())
            bloomed = true;
        return;
    case kSolveGrowing:
        // The bush keeps the zoom it had when the solve started.
        progress += FinishingRate(growthRate, kDefaultGrowthRate) * dt;
        // A solve does not stop at section boundaries and goes on to bloom without a spray. A bush
        // already at full height passes straight through.
        if (progress >= 1) {
            progress = 1;
            fullHeight = true;
            state = kBlooming;
            return;
        }
        break;
    default:
        break;
    }
    CommonStep(dt);
}

void CFlower::CommonStep(float dt)
{
    // Each growing step sets the timer back to the full wait, so the countdown to the leaf drop
    // starts when growth stops.
    dropTimer = dropWait;

    // The truncated quotient, then moved onto the boundaries as Boundary computes them, so that
    // a progress set to the boundary k / N gives exactly k whatever the rounding of a division.
    const i64 n = SectionCount();
    // The cap at n + 1 keeps the cast in range for a huge progress. With 10 sections, 0.7f times
    // 10 truncates to 6 and the second loop lifts it to 7; left at 6, the next spray would aim at
    // the boundary already reached.
    i64 done = progress > 0 ? static_cast<i64>(std::min(static_cast<double>(progress) * n, n + 1.0)) : 0;
    while (done > 0 && Boundary(done) > progress)
        --done;
    while (done <= n && Boundary(done + 1) <= progress)
        ++done;
    sectionsDone = static_cast<i32>(done);
    if (sectionsDone > n - 1) {
        sectionsDone = static_cast<i32>(n - 1);
        fullHeight = true;
    }

    bud.animation.Update(bud.bloomRate * dt);

    if (progress > 1 || fullHeight)
        return;
    // The section still growing is included, so its parts appear one by one as progress passes
    // their place.
    for (i64 s = 0; s <= sectionsDone && s < static_cast<i64>(sections.size()); ++s) {
        RoseSection& section = sections[static_cast<std::size_t>(s)];
        for (RoseThorn& thorn : section.thorns)
            if (thorn.place <= progress)
                thorn.visible = true;
        for (RoseLeaf& leaf : section.leaves) {
            if (leaf.place > progress)
                continue;
            leaf.attached = true;
            leaf.animation.Update(leaf.openingRate * dt);
            // The total opening time is kept so that ReopenLeaves can replay the same amount after
            // a drop.
            leaf.opened += leaf.openingRate * dt;
        }
    }
}

// At least 1, so Boundary never divides by zero and a bush without sections grows in a single run.
i32 CFlower::SectionCount() const
{
    return sections.empty() ? 1 : static_cast<i32>(std::min<std::size_t>(sections.size(), 0x7FFFFFFF));
}

float CFlower::Boundary(i64 k) const
{
    return static_cast<float>(k) / static_cast<float>(SectionCount());
}

RoseSection* CFlower::DropSection()
{
    const i64 index = static_cast<i64>(sectionsDone) - 1 + (fullHeight ? 1 : 0);
    if (index < 0 || index >= static_cast<i64>(sections.size()))
        return nullptr;
    return &sections[static_cast<std::size_t>(index)];
}

bool CFlower::DropLeaves()
{
    RoseSection* section = DropSection();
    if (!section)
        return false;
    bool dropped = false;
    for (RoseLeaf& leaf : section->leaves) {
        if (!leaf.attached)
            continue;
        play(leafDropSound);
        leaf.attached = false;
        // Only the replayed time is cleared; opened stays as the target ReopenLeaves works
        // towards.
        leaf.reopened = 0;
        leaf.animation.Play();

        FallingLeaf falling;
        falling.name = leaf.name;
        falling.animation = leaf.animation;
        // DrawSections stores this point without the room offset, which DrawFallingLeaves adds
        // again.
        falling.position = leaf.lastDrawn;
        falling.life = 1;
        falling.angle = 0;
        falling.centre = leaf.hotSpot;
        const bool left = leaf.side == 0;
        falling.velocity.x = left ? random_float(-30, 0) : random_float(0, 30);
        falling.velocity.y = random_float(40, 70);
        falling.spin = left ? random_float(0.001f, 0.05f) : random_float(-0.05f, 0.001f);
        // A dropped leaf keeps its colour while it falls.
        falling.tint = leaf.tint;
        fallingLeaves.push_back(std::move(falling));
        dropped = true;
    }
    return dropped;
}

// Returns true while a leaf still advanced in this call, so the bush goes back to waiting one
// frame after the last step. The step is cut to what remains: 0.5 opened at 0.2 a frame replays as
// 0.2, 0.2, 0.1.
bool CFlower::ReopenLeaves(float dt)
{
    RoseSection* section = DropSection();
    if (!section)
        return false;
    bool replaying = false;
    for (RoseLeaf& leaf : section->leaves) {
        leaf.attached = true;
        if (leaf.reopened < leaf.opened) {
            const float step = std::min(leaf.openingRate * dt, leaf.opened - leaf.reopened);
            leaf.animation.Update(step);
            leaf.reopened += step;
            replaying = true;
        }
    }
    return replaying;
}

void CFlower::StartSolve()
{
    // Each bush draws its own delay, 0.01 to 0.1 for draws of 0 to 32767, so the bushes don't all
    // start together. The delay must stay above zero, since Grow takes zero as no solve pending.
    solveCountdown = 0.01f + static_cast<float>(random_int()) * 0.09f / 32767.0f;
}

bool CFlower::IsFinished() const
{
    return bloomed && fallingLeaves.empty();
}

void CFlower::SetOffset(aVector2 newOffset)
{
    // A zero offset counts as not yet set, so the first offset also becomes the previous one.
    previousOffset = offset.x == 0 && offset.y == 0 ? newOffset : offset;
    offset = newOffset;
}

// The zoom shifts by the change in room scale, held to 0.1 to 1: zoom 0.6 with the room going from
// 1 to 0.8 becomes 0.4. The old roomScale must not be zero, and it is replaced last because both
// steps need it.
void CFlower::SetScale(aVector2 scale)
{
    globalZoom.x = std::max(std::min(globalZoom.x + (scale.x - roomScale.x), 1.0f), 0.1f);
    globalZoom.y = std::max(std::min(globalZoom.y + (scale.y - roomScale.y), 1.0f), 0.1f);
    // The base point keeps its place in the room about the middle of the garden.
    position.x = 422.5f + (position.x - 422.5f) * scale.x / roomScale.x;
    position.y = 384.0f + (position.y - 384.0f) * scale.y / roomScale.y;
    roomScale = scale;
}
