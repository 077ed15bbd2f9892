#include "spygame/puzzles/hot_house_room.h"

#include "ox3k/util/a_options_file.h"
#include "spygame/scene/spy_item.h"

// The win items are what Solve offers; the room has no completion item of its own.
cHotHouseRoom::cHotHouseRoom(const CRoomServices& services)
    : CPuzzleRoom(services, false)
    , m_transform(&m_offset, &m_scale)
    , m_appear(m_transform)
    , m_vanish(m_transform)
{
}

cHotHouseRoom::~cHotHouseRoom() = default;

std::string cHotHouseRoom::GetClassName() const { return GetClassStaticName(); }

void cHotHouseRoom::ReadTable(const char* section, std::map<std::string, std::string>& table)
{
    table.clear();
    if (!m_roomExtIni.selectSection(section))
        return;
    for (m_roomExtIni.firstKey(); !m_roomExtIni.isKeysEnd(); m_roomExtIni.nextKey()) {
        const std::string key = m_roomExtIni.getKeyName();
        if (!key.empty())
            table[key] = m_roomExtIni.getKeyValue();
    }
}

void cHotHouseRoom::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_winList.clear();
    if (m_roomExtIni.selectSection("Options") && m_roomExtIni.isKeyExist("winItems"))
        m_roomExtIni.getKeyList(m_winList, "winItems");
    ReadTable("UseItemToItem", m_use);
    ReadTable("ShowItemOnUse", m_show);
    ReadTable("SoundOnUse", m_sound);
    // Named now rather than at the first use, so that a rule that can never play is told once
    // the room is there; the rule itself stays and its missing step is skipped when it plays.
    for (const auto& [carried, target] : m_use) {
        FindItem(carried);
        if (!HasItemNoCase(target))
            LogOnce("Room '" + m_name + "' has no item '" + target + "'");
    }
    for (const auto& [carried, shown] : m_show)
        FindItem(shown);
    for (const std::string& name : m_winList)
        FindItem(name);
    m_appear.SetParams(kFadeSeconds, kClear, kOpaque);
    m_vanish.SetParams(kFadeSeconds, kOpaque, kClear);
}

bool cHotHouseRoom::HasItemNoCase(const std::string& name) const
{
    for (std::size_t i = 0; i < m_items.GetCount(); ++i)
        if (equal_no_case(m_items.GetAt(i)->GetName(), name))
            return true;
    return false;
}

void cHotHouseRoom::EndFades()
{
    for (CSpyItem* item : m_appear.Items())
        item->SetVisible(true);
    m_vanish.Update(kEndSeconds);
    m_vanish.Clear();
    m_appear.Update(kEndSeconds);
    m_appear.Clear();
}

void cHotHouseRoom::Reset()
{
    // Every state: the fades hold items only while the room has them (Unload lets go).
    m_vanish.Update(kEndSeconds);
    m_vanish.Clear();
    m_vanish.Reset();
    m_appear.Update(kEndSeconds);
    m_appear.Clear();
    m_appear.Reset();
    CRoomBase::Reset();
}

void cHotHouseRoom::Unload()
{
    m_vanish.Clear();
    m_vanish.Reset();
    m_appear.Clear();
    m_appear.Reset();
    CPuzzleRoom::Unload();
}

void cHotHouseRoom::ApplyOwnFields()
{
    // The items now hold the loaded game, which a fade begun before the load must not finish
    // (showing an item the game had hidden).
    m_vanish.Clear();
    m_vanish.Reset();
    m_appear.Clear();
    m_appear.Reset();
}

RoomState cHotHouseRoom::Update(float seconds, bool paused)
{
    if (m_appear.IsActive() && m_vanish.IsActive()) {
        m_appear.Update(seconds);
        m_vanish.Update(seconds);
        if (!m_appear.IsActive() || !m_vanish.IsActive())
            EndFades();
    }
    return CPuzzleRoom::Update(seconds, paused);
}

void cHotHouseRoom::DrawItems()
{
    CPuzzleRoom::DrawItems();
    if (!m_appear.IsActive() || !m_vanish.IsActive())
        return;
    // Both stay hidden in the scene while they cross-fade in front of it.
    for (cAnimHidingByColor* fade : {&m_vanish, &m_appear}) {
        fade->SetVisible(true);
        fade->Draw();
        fade->SetVisible(false);
    }
}

void cHotHouseRoom::SendBack(CSpyItem* object)
{
    SetItemOnCursor(nullptr, nullptr, nullptr);
    if (ReturnToInventory(object))
        return;
    object->SetVisible(true);
    object->SetShadowFollows(true);
    const aVector2 initial = object->GetInitialPosition();
    const aVector2 at = m_transform.ToScreen(initial.x, initial.y);
    object->SetPosition(at.x, at.y, false);
}

void cHotHouseRoom::OnUseCursorItem(float seconds)
{
    CPuzzleRoom::OnUseCursorItem(seconds);
    CSpyItem* carried = m_cursorItem;
    if (!carried || ButtonState(0) != 2 || m_use.empty())
        return;
    const std::string& name = carried->GetName();
    const auto use = m_use.find(name);
    if (!m_hoveredItem || use == m_use.end() || !equal_no_case(use->second, m_hoveredItem->GetName())) {
        SendBack(carried);
        return;
    }
    SetItemOnCursor(nullptr, nullptr, nullptr);
    carried->SetVisible(false);
    m_vanish.AddItem(carried);
    m_vanish.Start();
    const auto show = m_show.find(name);
    if (show == m_show.end())
        return;
    if (CSpyItem* shown = FindItem(show->second)) {
        shown->SetVisible(false);
        m_appear.AddItem(shown);
        m_appear.Start();
    }
    const auto sound = m_sound.find(name);
    if (sound != m_sound.end())
        PlayOnce(FindSound(sound->second));
}

void cHotHouseRoom::Solve()
{
    for (const std::string& name : m_winList)
        if (CSpyItem* item = FindItem(name))
            item->SetVisible(true);
    CRoomBase::Solve();
}

void cHotHouseRoom::SaveChildren(SaveLoadSystem& system)
{
    // The items are saved before the room, and the room keeps nothing of its own: an item still
    // fading in would be saved hidden and never appear after a load.
    if (m_appear.IsActive())
        EndFades();
    CPuzzleRoom::SaveChildren(system);
}
