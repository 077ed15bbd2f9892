// The assembling room's record behind the game room's.
#include "spygame/puzzles/assemble_invitation_room.h"

#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

// The leading flag decides the layout: while the start state is still to be built, only the loose
// list follows it. ReadOwnFields must read the same fields in the same order.
void cAssembleInviationRoom::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeU8(m_startStateToBuild ? 1 : 0);
    if (!m_startStateToBuild) {
        m_pulse.Save(out);
        m_pairs.Save(out);
        out.writeU8(m_completed ? 1 : 0);
    }
    save_item_list(out, m_loose);
}

// Reads into a staged copy, so that a record failing halfway leaves the room's pulse, pairs and
// loose list as they were.
bool cAssembleInviationRoom::ReadOwnFields(aByteReader& in)
{
    CRoomItemLookup& rooms = SavedItemLookup();
    auto staged = std::make_unique<Staged>(Staged{false, false, cAnimateItems(m_transform), m_pairs, {}});
    u8 pending = 0;
    if (!in.readU8(pending))
        return false;
    staged->startStateToBuild = pending != 0;
    if (!staged->startStateToBuild) {
        u8 completed = 0;
        if (!staged->pulse.Load(in, rooms) || !staged->pairs.Load(in, rooms) || !in.readU8(completed))
            return false;
        staged->completed = completed != 0;
    }
    if (!LoadItemList(in, staged->loose))
        return false;
    m_staged = std::move(staged);
    return true;
}

// Takes over what ReadOwnFields staged and then discards it, so a second call does nothing. Null
// entries in the loose list are dropped.
void cAssembleInviationRoom::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_startStateToBuild = m_staged->startStateToBuild;
    // A room whose start state is still to be built has not been played.
    m_completed = !m_startStateToBuild && m_staged->completed;
    if (!m_startStateToBuild) {
        m_pulse = m_staged->pulse;
        m_pairs = m_staged->pairs;
    }
    m_loose.clear();
    for (CSpyItem* piece : m_staged->loose)
        if (piece)
            m_loose.push_back(piece);
    m_staged.reset();
    AfterLoad();
}

// The stacking order is not in the record; it is rebuilt from m_loose, which must be filled by
// then.
void cAssembleInviationRoom::AfterLoad() { RebuildStacking(); }
