/*
 * Lets the player drop carried blocks into zones marked by hidden items. ResetPuzzle builds a
 * table of block, placed item and preview item, and OnUseCursorItem looks for the zone under the
 * mouse, shows its preview and settles a drop. The preview appears for whichever listed block is
 * carried, so only the drop tells whether the block fits. m_preview carries the state from one
 * update to the next and is the one field saved here.
 */
#include "spygame/puzzles/placing_rooms.h"

#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>

CAtticRoomPuzzle::CAtticRoomPuzzle(const CRoomServices& services)
    : CPlacingRoom(services)
{
}

CAtticRoomPuzzle::~CAtticRoomPuzzle() = default;

std::string CAtticRoomPuzzle::GetClassName() const { return GetClassStaticName(); }

void CAtticRoomPuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_placed = FindSound("block_set");
}

void CAtticRoomPuzzle::ResetPuzzle()
{
    m_entries.clear();
    m_preview = nullptr;
    m_current = -1;
    std::vector<std::pair<std::string, std::string>> lines;
    if (!ReadSection("CubicAssociations", true, lines))
        return;
    for (const auto& [block, value] : lines) {
        const std::vector<std::string> names = split_string(value, ", ");
        if (names.size() != 2) {
            LogOnce("Room '" + m_name + "' has no placed and preview item for '" + block + "'");
            continue;
        }
        std::vector<CSpyItem*> items;
        // Only complete triples enter the table, which is why OnUseCursorItem uses placed and
        // preview without a null test.
        if (FindItems({block, names[0], names[1]}, items))
            m_entries.push_back({items[0], items[1], items[2]});
    }
}

bool CAtticRoomPuzzle::IsBlock(const CSpyItem* item) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.block == item; });
}

// The zone is the placed item's rectangle, made taller by kZoneMargin above and below but no
// wider. The position is cut to whole pixels and the size rounded: x 100.7 with width 50.4 covers
// 100 to 149.
bool CAtticRoomPuzzle::ZoneHolds(const CSpyItem& placed, int x, int y) const
{
    const aVector2 at = placed.GetPosition();
    const int left = static_cast<i16>(truncate_to_int(at.x));
    const int top = static_cast<i16>(truncate_to_int(at.y)) - kZoneMargin;
    const int width = static_cast<int>(std::lround(placed.GetWidthF()));
    const int height = static_cast<int>(std::lround(placed.GetHeightF())) + 2 * kZoneMargin;
    return x >= left && x < left + width && y >= top && y < top + height;
}

void CAtticRoomPuzzle::OnUseCursorItem(float seconds)
{
    CPlacingRoom::OnUseCursorItem(seconds);
    // Only the table's blocks are this room's to place; anything else stays the contract's. (Going
    // on whenever the table holds some other block would leave a table of one block doing nothing.)
    CSpyItem* carried = m_cursorItem;
    if (!carried || !IsBlock(carried))
        return;
    const bool drop = IsDrop();
    // m_preview is still the one left by the previous update here, so a drop goes back at once if
    // no zone was under the mouse then.
    if (drop && !m_preview) {
        SendBack(carried);
        return;
    }
    int x = 0, y = 0;
    GetMousePos(x, y);
    int hit = -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].placed->IsVisible() && ZoneHolds(*m_entries[i].placed, x, y)) {
            hit = static_cast<int>(i);
            break;
        }
    // The old preview is hidden before the new one is chosen, or moving from one zone straight
    // into another would leave both showing.
    if (m_preview)
        m_preview->SetVisible(false);
    if (hit < 0) {
        m_preview = nullptr;
        return;
    }
    const Entry& entry = m_entries[static_cast<std::size_t>(hit)];
    m_preview = entry.preview;
    m_preview->SetColor(kPreviewColour, false);
    m_preview->SetVisible(true);
    m_current = hit;
    if (!drop)
        return;
    m_preview->SetVisible(false);
    m_preview = nullptr;
    if (entry.block == carried) {
        entry.placed->SetVisible(true);
        PlayOnce(m_placed);
        ClearCursor();
    } else {
        SendBack(carried);
    }
}

void CAtticRoomPuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    SaveItemRef(out, m_preview);
}

bool CAtticRoomPuzzle::ReadOwnFields(aByteReader& in)
{
    CSpyItem* preview = nullptr;
    if (!LoadItemRef(in, preview))
        return false;
    // m_stagedPreview tells a saved null preview from no record read at all: ApplyOwnFields takes
    // over the first and leaves the room alone on the second.
    m_stagedPreview = preview;
    return true;
}

void CAtticRoomPuzzle::ApplyOwnFields()
{
    if (!m_stagedPreview)
        return;
    m_preview = *m_stagedPreview;
    m_stagedPreview.reset();
    // The index is found again from the preview item, so m_entries must be filled before this
    // runs. Without a preview it stays -1.
    m_current = -1;
    for (std::size_t i = 0; i < m_entries.size() && m_preview; ++i)
        if (m_entries[i].preview == m_preview)
            m_current = static_cast<int>(i);
}
