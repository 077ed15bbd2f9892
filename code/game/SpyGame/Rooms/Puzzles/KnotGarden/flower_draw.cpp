// One rose bush drawn in four passes: the trunk (over its shadow), the bud, the thorns and leaves
// of the sections grown so far, and the leaves in the air.
#include "spygame/puzzles/flower_manager.h"

#include "puzzle_helpers.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/util/a_log.h"
#include "spygame/scene/room_funcs.h"

#include <algorithm>
#include <cstddef>

using puzzle_helpers::kAddColour;
using puzzle_helpers::kWhite;

namespace {

// The colour operation of the blend word that subtracts the vertex colour from the texture
// (kAddColour adds it).
constexpr u32 kSubtractColour = 0x200;

// 255 at 1 or more, 0 at 0 or less, rounded between.
u32 level(float amount)
{
    if (amount >= 1)
        return 255;
    if (amount <= 0)
        return 0;
    return static_cast<u32>(truncate_to_int(amount * 255.0f + 0.5f));
}

// The blend mode a tint draws with; the tint becomes its magnitude.
u32 tintMode(float& tint)
{
    if (tint > 0)
        return kAddColour;
    tint = -tint;
    return kSubtractColour;
}

} // namespace

void CFlower::Draw()
{
    const char* missing = !trunk ? "no trunk picture" : trunkCentres.empty() ? "no trunk centres" : !graph ? "no graph server" : nullptr;
    if (missing) {
        if (!m_undrawableLogged)
            a_log("CFlowerManager: the bush \"%s\" has %s and is not drawn", name.c_str(), missing);
        m_undrawableLogged = true;
        return;
    }
    DrawTrunk();
    DrawBud();
    DrawSections();
    DrawFallingLeaves();
}

float CFlower::Mid(i32 row) const
{
    const i32 last = static_cast<i32>(std::min<std::size_t>(trunkCentres.size(), 0x7FFFFFFF)) - 1;
    return trunkCentres[static_cast<std::size_t>(std::clamp(row, 0, last))];
}

void CFlower::DrawTrunk()
{
    const float rows = static_cast<float>(trunkCentres.size() - 1);
    const float p = progress;
    if (shadow) {
        // Centred under the foot of the trunk, growing with the bush.
        const aVector2 scale{p, p};
        shadow->drawAt(offset.x + position.x + Mid(0) - static_cast<float>(shadow->width()) * p * 0.5f,
            offset.y + position.y - static_cast<float>(shadow->height()) * p * 0.5f, kWhite, &scale);
    }

    const i32 row = truncate_to_int(rows * globalZoom.y);
    trunkLeft = Mid(row) + position.x - trunkHotSpot.x * globalZoom.x;
    trunkTop = position.y - globalZoom.y * p * trunkHeight;
    // The lowest part of the picture, p of its height, standing on the ground line.
    const aRect16 source{0, static_cast<i16>(truncate_to_int(trunkHeight - p * trunkHeight)),
        static_cast<u16>(truncate_to_int(trunkWidth)), static_cast<u16>(truncate_to_int(p * trunkHeight))};
    const aVector2 at{offset.x + trunkLeft, offset.y + trunkTop};
    trunk->draw(&at, &source, kWhite, &globalZoom, 0, nullptr, true);
}

void CFlower::DrawBud()
{
    if (!(progress > 0))
        return;
    const float rows = static_cast<float>(trunkCentres.size() - 1);
    const float mid = Mid(truncate_to_int(rows * globalZoom.y * progress));
    // The hot spot is scaled crosswise, as the bushes have always been drawn.
    const aVector2 at{offset.x + mid + position.x - bud.hotSpot.x * globalZoom.y,
        offset.y + trunkTop - bud.hotSpot.y * globalZoom.x};
    bud.animation.Draw(&at, kWhite, &globalZoom);

    // What a spray must hit: a box of the bud's size standing on the trunk top, centred on it.
    aRect16 frame{};
    if (!bud.animation.GetFrameRect(frame))
        frame = {};
    hotSpotRect.x = static_cast<i16>(truncate_to_int(mid + position.x - static_cast<float>(frame.width / 2) + offset.x));
    hotSpotRect.y = static_cast<i16>(truncate_to_int(trunkTop - static_cast<float>(frame.height) + offset.y));
    hotSpotRect.width = frame.width;
    hotSpotRect.height = frame.height;
}

void CFlower::DrawSections()
{
    const i32 n = static_cast<i32>(std::min<std::size_t>(trunkCentres.size(), 0x7FFFFFFF));
    const float rows = static_cast<float>(n - 1);
    const i64 last = std::min<i64>(sectionsDone, static_cast<i64>(sections.size()) - 1);
    for (i64 s = 0; s <= last; ++s) {
        RoseSection& section = sections[static_cast<std::size_t>(s)];
        for (const RoseThorn& thorn : section.thorns) {
            if (!thorn.visible || !thorn.image)
                continue;
            const i32 row = truncate_to_int(thorn.place * globalZoom.y * rows);
            if (row < 0 || row >= n)
                continue;
            // The row count serves as the height in pixels.
            const float x = position.x + Mid(row) - thorn.hotSpot.x * globalZoom.x;
            const float y = position.y - static_cast<float>(row) - thorn.hotSpot.y * globalZoom.y;
            thorn.image->drawAt(offset.x + x, offset.y + y, kWhite, &globalZoom);
        }

        const u32 remembered = graph->getBlendMode();
        for (RoseLeaf& leaf : section.leaves) {
            if (!leaf.attached)
                continue;
            const i32 row = truncate_to_int(leaf.place * globalZoom.y * rows);
            if (row < 0 || row >= n)
                continue;
            const float x = position.x + Mid(row) - leaf.hotSpot.x * globalZoom.x;
            const float y = position.y - static_cast<float>(row) - leaf.hotSpot.y * globalZoom.y;
            float tint = leaf.tint;
            graph->setBlendMode(tintMode(tint));
            const aVector2 at{offset.x + x, offset.y + y};
            leaf.animation.Draw(&at, 0xFF000000u | level(tint) << 8, &globalZoom);
            leaf.lastDrawn = {x, y};
        }
        graph->setBlendMode(remembered);
    }
}

void CFlower::DrawFallingLeaves()
{
    if (fallingLeaves.empty())
        return;
    const u32 remembered = graph->getBlendMode();
    for (const FallingLeaf& leaf : fallingLeaves) {
        float tint = leaf.tint;
        graph->setBlendMode(tintMode(tint));
        const u32 grey = level(tint);
        const u32 colour = level(leaf.life) << 24 | grey << 16 | grey << 8 | grey;
        const aVector2 at{offset.x + leaf.position.x, offset.y + leaf.position.y};
        leaf.animation.Draw(&at, colour, &globalZoom, leaf.angle, &leaf.centre);
    }
    graph->setBlendMode(remembered);
}
