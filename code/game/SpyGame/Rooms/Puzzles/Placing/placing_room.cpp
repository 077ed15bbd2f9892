#include "spygame/puzzles/placing_rooms.h"

#include "ox3k/util/a_options_file.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cctype>

// None offers the Solve button; the police station's and the garage's Solve serve whoever calls it.
CPlacingRoom::CPlacingRoom(const CRoomServices& services)
    : CPuzzleRoom(services, false)
{
}

CPlacingRoom::~CPlacingRoom() = default;

std::vector<std::string> CPlacingRoom::ReadWords(const std::string& value, std::size_t count)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    const auto blank = [&](std::size_t i) { return std::isspace(static_cast<unsigned char>(value[i])) != 0; };
    while (words.size() < count) {
        while (at < value.size() && blank(at))
            ++at;
        if (at == value.size())
            break;
        const std::size_t start = at;
        while (at < value.size() && !blank(at))
            ++at;
        // A word longer than the table allows is cut, not carried over into the next word.
        words.push_back(value.substr(start, std::min(at - start, kMaxWord)));
    }
    return words;
}

void CPlacingRoom::SendBack(CSpyItem* object)
{
    if (object && !ReturnToInventory(object)) {
        const aVector2 initial = object->GetInitialPosition();
        object->SetPosition(initial.x + m_offset.x, initial.y + m_offset.y, false);
        object->SetVisible(true);
    }
    ClearCursor();
}

aVector2 CPlacingRoom::Mouse() const
{
    int x = 0, y = 0;
    GetMousePos(x, y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool CPlacingRoom::ReadSection(const std::string& section, bool checked, std::vector<std::pair<std::string, std::string>>& lines)
{
    lines.clear();
    // Said as the section checks say it, but once per room rather than at every Reset.
    if (!m_roomIni.selectSection(section)) {
        LogOnce(checked ? "Section " + section + " not find !" : "Items settings not find!");
        return false;
    }
    const u16 count = m_roomIni.getKeysCount();
    m_roomIni.firstKey();
    for (u16 i = 0; i < count && !m_roomIni.isKeysEnd(); ++i, m_roomIni.nextKey())
        lines.emplace_back(m_roomIni.getKeyName(), m_roomIni.getKeyValue());
    return true;
}

bool CPlacingRoom::FindItems(const std::vector<std::string>& names, std::vector<CSpyItem*>& items)
{
    items.clear();
    bool all = true;
    for (const std::string& name : names) {
        CSpyItem* item = FindItem(name);
        all = all && item;
        items.push_back(item);
    }
    return all;
}

void CPlacingRoom::LoadHotSpots(CHotSpotManager& hotSpots)
{
    // The manager would say a missing section at every Reset, without the room's name.
    if (!m_roomIni.selectSection("HotSpotConfig")) {
        LogOnce("Section HotSpotConfig not find !");
        hotSpots = CHotSpotManager{};
        return;
    }
    HeldNumbers numbers = Numbers();
    hotSpots.Load(m_roomIni, "HotSpotConfig", &numbers, OffsetXRange(), OffsetYRange());
}
