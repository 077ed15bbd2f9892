/*
 * Has the player drop letters on their target items. ResetPuzzle builds a map from target name to
 * target, letter and result item, and OnUseCursorItem swaps the target for the result when the
 * right letter is dropped on it. A listed letter dropped elsewhere is sent back, and one the map
 * does not know is left to the base class.
 */
#include "spygame/puzzles/placing_rooms.h"

#include "spygame/scene/spy_item.h"

CPostOfficePuzzle::CPostOfficePuzzle(const CRoomServices& services)
    : CPlacingRoom(services)
{
}

CPostOfficePuzzle::~CPostOfficePuzzle() = default;

std::string CPostOfficePuzzle::GetClassName() const { return GetClassStaticName(); }

void CPostOfficePuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_put = FindSound("bin_letter_put");
}

void CPostOfficePuzzle::ResetPuzzle()
{
    m_entries.clear();
    std::vector<std::pair<std::string, std::string>> lines;
    if (!ReadSection("FindLetters", false, lines))
        return;
    // Only stored entries block a later line, so if the first line of a target is refused, the
    // next one for it still gets its turn.
    for (const auto& [target, value] : lines) {
        // The first line of a target is the one that counts.
        if (m_entries.count(target) != 0)
            continue;
        // Reading stops after two words, so a value "a b c" gives letter a and result b, and the
        // rest is ignored.
        const std::vector<std::string> words = ReadWords(value, 2);
        if (words.size() != 2) {
            LogOnce("Room '" + m_name + "' has no letter and result item for '" + target + "'");
            continue;
        }
        // A line naming what the room does not have would drop letters on nothing.
        std::vector<CSpyItem*> items;
        if (FindItems({target, words[0], words[1]}, items))
            m_entries[target] = {items[0], items[1], items[2]};
    }
}

// The pointer leads into m_entries and holds only until ResetPuzzle clears the map.
const CPostOfficePuzzle::Entry* CPostOfficePuzzle::EntryOf(const CSpyItem* carried) const
{
    for (const auto& [name, entry] : m_entries)
        if (entry.carried == carried)
            return &entry;
    return nullptr;
}

void CPostOfficePuzzle::OnUseCursorItem(float seconds)
{
    CPlacingRoom::OnUseCursorItem(seconds);
    CSpyItem* carried = m_cursorItem;
    if (!carried || !IsDrop())
        return;
    const Entry* entry = EntryOf(carried);
    if (!entry)
        return;
    if (m_hoveredItem != entry->target) {
        SendBack(carried);
        return;
    }
    ClearCursor();
    entry->target->SetVisible(false);
    entry->result->SetVisible(true);
    PlayOnce(m_put);
}

void CPostOfficePuzzle::DrawCursorItem()
{
    // Listed letters are drawn as icons at a fixed offset from the mouse; the base class draws
    // whatever else is carried.
    if (!IsActive() || !m_cursorItem || !EntryOf(m_cursorItem)) {
        CPlacingRoom::DrawCursorItem();
        return;
    }
    const aVector2 mouse = Mouse();
    m_cursorItem->SetPosition(mouse.x + kCarryX, mouse.y + kCarryY, false);
    m_cursorItem->DrawIcon();
}
