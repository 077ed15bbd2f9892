// The shrine's record behind the game room's.
#include "spygame/puzzles/unlock_the_shrine.h"

#include "puzzle_helpers.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound.h"
#include "spygame/scene/spy_item.h"

#include <cmath>

using puzzle_helpers::readFlag;
using puzzle_helpers::refuse;

void CUnlockTheShrine::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeI32(m_cursorMode);
    out.writeU8(m_completed ? 1 : 0);
    out.writeI32(m_previewIndex);
    out.writeI32(m_hoverIndex);
    out.writeFloat(m_hoverTimer);
    out.writeU8(m_drawMatchFlame ? 1 : 0);
    out.writeU8(m_drawCandleFlame ? 1 : 0);
    out.writeU8(m_zooming ? 1 : 0);
    // Always the whole grid: a room whose holders were never made writes empty ones.
    const CCandlePos none;
    for (int i = 0; i < kHolderCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const CCandlePos& holder = at < m_holders.size() ? *m_holders[at] : none;
        for (const CSpyItem* item : {holder.candle, holder.fire, holder.light, holder.smoke, holder.reflection})
            SaveItemRef(out, item);
        out.writeI32(holder.state);
        SaveItemRef(out, holder.placedItem);
        SaveItemRef(out, holder.placedView);
        out.writeFloat(holder.placedOffset.x);
        out.writeFloat(holder.placedOffset.y);
    }
    out.writeU8(m_candleFireLoop ? 1 : 0);
}

bool CUnlockTheShrine::ReadOwnFields(aByteReader& in)
{
    auto staged = std::make_unique<Staged>();
    if (!in.readI32(staged->cursorMode) || !readFlag(in, staged->solved) || !in.readI32(staged->previewIndex)
        || !in.readI32(staged->hoverIndex) || !in.readFloat(staged->hoverTimer) || !readFlag(in, staged->drawMatchFlame)
        || !readFlag(in, staged->drawCandleFlame) || !readFlag(in, staged->zooming))
        return false;
    // Values the room indexes or counts with are checked here: a record that holds others was
    // not written by this room, and is refused whole.
    const auto isIndex = [](i32 index) { return index >= -1 && index < kHolderCount; };
    if (staged->cursorMode < kHoldingNothing || staged->cursorMode > kHoldingMatch || !isIndex(staged->previewIndex)
        || !isIndex(staged->hoverIndex) || !std::isfinite(staged->hoverTimer))
        return refuse(in);
    for (int i = 0; i < kHolderCount; ++i) {
        auto holder = std::make_shared<CCandlePos>();
        for (CSpyItem** item : {&holder->candle, &holder->fire, &holder->light, &holder->smoke, &holder->reflection})
            if (!LoadItemRef(in, *item))
                return false;
        if (!in.readI32(holder->state) || !LoadItemRef(in, holder->placedItem) || !LoadItemRef(in, holder->placedView)
            || !in.readFloat(holder->placedOffset.x) || !in.readFloat(holder->placedOffset.y))
            return false;
        if (holder->state < kEmpty || holder->state > kPreview || !std::isfinite(holder->placedOffset.x)
            || !std::isfinite(holder->placedOffset.y))
            return refuse(in);
        staged->holders.push_back(std::move(holder));
    }
    if (!readFlag(in, staged->candleFireLoop))
        return false;
    m_staged = std::move(staged);
    return true;
}

void CUnlockTheShrine::ApplyOwnFields()
{
    if (!m_staged)
        return;
    Staged& s = *m_staged;
    m_cursorMode = s.cursorMode;
    m_completed = s.solved;
    m_previewIndex = s.previewIndex;
    m_hoverIndex = s.hoverIndex;
    m_hoverTimer = s.hoverTimer;
    m_drawMatchFlame = s.drawMatchFlame;
    m_drawCandleFlame = s.drawCandleFlame;
    m_zooming = s.zooming;
    m_holders = std::move(s.holders);
    m_candleFireLoop = s.candleFireLoop;
    m_staged.reset();
    // Each holder shows what its state says, whatever the items' own records bring.
    for (const auto& holder : m_holders)
        SetHolderState(*holder, holder->state);

    // The box of a match in hand is the item carried.
    m_matchbox = m_cursorMode == kHoldingMatch ? m_cursorItem : nullptr;
    // The flames in hand burn again at the mouse, a second along. Only the flames: the frame's
    // play (hovering a wick, previews) waits for the next real frame, so that loading alone
    // lights no candle and the record reads back as it was written.
    int x = 0, y = 0;
    GetMousePos(x, y);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const bool drawMatch = m_drawMatchFlame;
    const bool drawCandle = m_drawCandleFlame;
    if (m_cursorMode == kHoldingMatch && m_matchFlame) {
        m_matchFlame->fire(fx, fy);
        MoveMatchFlame(x, y, 1.0f);
    } else if (m_cursorMode == kHoldingLitCandle) {
        for (const auto& flame : {m_candleFlame, m_candleLight})
            if (flame)
                flame->fire(fx, fy);
        MoveCandleFlame(x, y, 1.0f);
    }
    m_drawMatchFlame = drawMatch;
    m_drawCandleFlame = drawCandle;

    // The loop sounds only in the room the player is in; Enter starts it in any other.
    if (m_candleFireLoop && m_candleFire && IsActive())
        m_candleFire->play(true);
    else if (m_candleFire)
        m_candleFire->stop();
    m_matchFresh = true;
}
