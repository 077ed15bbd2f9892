/*
 * Matches carried objects to their places from pairs read out of the TeaOptions section at each
 * reset. A listed object dropped on its own target leaves the cursor, hides that target and shows
 * a third item, whose name is derived from the target's. Any other drop sends the object back with
 * the bad sound.
 */
#include "spygame/puzzles/placing_rooms.h"

#include "spygame/scene/spy_item.h"

CTeaRoomPuzzle::CTeaRoomPuzzle(const CRoomServices& services)
    : CPlacingRoom(services)
{
}

CTeaRoomPuzzle::~CTeaRoomPuzzle() = default;

std::string CTeaRoomPuzzle::GetClassName() const { return GetClassStaticName(); }

void CTeaRoomPuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_set = FindSound("letter_set");
    m_bad = FindSound("object_click_bad");
}

void CTeaRoomPuzzle::ResetPuzzle()
{
    // Emptied before the section is read, so a room without it has no pairs and every drop is sent
    // back.
    m_entries.clear();
    std::vector<std::pair<std::string, std::string>> lines;
    if (!ReadSection("TeaOptions", true, lines))
        return;
    for (const auto& [object, target] : lines) {
        std::vector<CSpyItem*> items;
        if (FindItems({object, target}, items))
            m_entries.push_back({items[0], items[1]});
    }
}

std::string CTeaRoomPuzzle::RevealedName(const std::string& targetName)
{
    // The last letter is doubled: "CUP" gives "CUPP". An empty name is returned as it is, since
    // back() on an empty string is undefined.
    return targetName.empty() ? targetName : targetName + targetName.back();
}

void CTeaRoomPuzzle::OnUseCursorItem(float seconds)
{
    bool down = false;
    for (int button = 0; button < 3; ++button)
        down = down || ButtonState(button) == 2 || ButtonState(button) == 3;
    CSpyItem* carried = m_cursorItem;
    if (!down || !carried)
        return;
    const Entry* entry = nullptr;
    for (const Entry& candidate : m_entries)
        if (candidate.object == carried) {
            entry = &candidate;
            break;
        }
    if (IsDrop()) {
        // Nothing under the mouse is no target, even for an object the table does not list.
        if (entry && m_hoveredItem == entry->target) {
            ClearCursor();
            entry->target->SetHighlightOnHover(false);
            entry->target->SetVisible(false);
            if (CSpyItem* revealed = FindOptionalItem(RevealedName(entry->target->GetName())))
                revealed->SetVisible(true);
            PlayOnce(m_set);
        } else {
            SendBack(carried);
            PlayOnce(m_bad);
        }
    }
    // The member is read again instead of carried, because the drop above may have emptied the
    // hand.
    if (m_cursorItem)
        CPlacingRoom::OnUseCursorItem(seconds);
}
