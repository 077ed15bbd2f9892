#include "spygame/model/personages_roster.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/find_groups.h"
#include "spygame/rooms/rooms_manager.h"

#include <algorithm>

CPersonagesRoster::CPersonagesRoster(CResManager* hub, aGraphServer* graph)
    : CInvestigationPersonages("<PersonagesManager>")
    , m_hub(hub)
    , m_graph(graph)
{
}

CPersonagesRoster::~CPersonagesRoster() = default;

void CPersonagesRoster::CreatePersonages(aOptionsFile& ini, CPlayGameGui& playGui, CRoomsManager& rooms)
{
    Clear();
    if (ini.isExist("Personages", "PersonagesList"))
        ini.getList(m_names, "Personages", "PersonagesList");
    for (const std::string& name : m_names) {
        auto personage = std::make_unique<CScriptedPersonage>(name);
        personage->Inventory().Init(name, &playGui.panel, &rooms, m_hub ? m_hub->GetSoundManager() : nullptr, m_graph,
            m_hub ? m_hub->GetImageManager() : nullptr);
        m_personages.push_back(std::move(personage));
    }
    if (ini.isExist("Personages", "StartPersonages"))
        ini.getList(m_start, "Personages", "StartPersonages");
    // Without personages the rooms play without anybody to ask: nothing can be taken, but the
    // investigation still runs.
    if (m_personages.empty())
        a_log("CPersonagesManager::CreatePersonages: !personages.empty() (no [Personages] PersonagesList)");
    else if (m_start.empty())
        a_log("CPersonagesManager::CreatePersonages: !startPersonages.empty() (no [Personages] StartPersonages)");
}

void CPersonagesRoster::LoadLocationAI(const std::string& folder, const std::string& mapRoom)
{
    for (const auto& personage : m_personages)
        personage->LoadAI(folder, mapRoom);
}

void CPersonagesRoster::LoadPersonagesAI(const std::string& folder, const std::string& investigation)
{
    std::vector<std::string> rooms;
    aStringList list;
    list.loadFile(folder + "_rooms.list");
    for (list.first(); !list.isEnd(); list.next())
        rooms.push_back(list.getLine());
    for (const auto& personage : m_personages) {
        for (const std::string& room : rooms)
            personage->LoadAI(folder + room + "/", room);
        personage->LoadAI(folder, investigation);
    }
}

void CPersonagesRoster::Restart(bool)
{
    for (const auto& personage : m_personages)
        personage->Reset(true);
    m_active = m_start;
    m_current = m_active.empty() ? nullptr : FindPersonage(m_active.front());
}

void CPersonagesRoster::Clear()
{
    m_current = nullptr;
    m_personages.clear();
    m_names.clear();
    m_start.clear();
    m_active.clear();
}

void CPersonagesRoster::SelectPersonage(const std::string& name)
{
    if (std::find(m_active.begin(), m_active.end(), name) == m_active.end())
        return;
    if (CScriptedPersonage* personage = FindPersonage(name)) {
        m_current = personage;
        personage->Inventory().Layout();
    }
}

CScriptedPersonage* CPersonagesRoster::FindPersonage(const std::string& name) const
{
    for (const auto& personage : m_personages) {
        if (personage->GetName() == name)
            return personage.get();
    }
    return nullptr;
}

void CPersonagesRoster::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    out.writeString(GetCurrentName());
    out.writeU32(static_cast<u32>(m_active.size()));
    for (const std::string& name : m_active)
        out.writeString(name);
    out.writeU32(0);
}

bool CPersonagesRoster::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    std::string current;
    u32 count = 0;
    if (!in.readString(current) || !in.readCount(count, 1))
        return false;
    std::vector<std::string> active(count);
    for (std::string& name : active) {
        if (!in.readString(name))
            return false;
    }
    // The buckets of the hidden items: read whole so that the record is checked, then dropped.
    u32 rooms = 0;
    if (!in.readCount(rooms, 1 + 4))
        return false;
    for (u32 room = 0; room < rooms; ++room) {
        std::string name;
        u32 buckets = 0;
        if (!in.readString(name) || !in.readCount(buckets, 4 + 4))
            return false;
        for (u32 bucket = 0; bucket < buckets; ++bucket) {
            i32 number = 0;
            std::vector<CFindItemsGroup> groups;
            if (!in.readI32(number) || !load_find_groups(in, groups))
                return false;
        }
    }
    m_current = current.empty() ? nullptr : FindPersonage(current);
    m_active = std::move(active);
    return true;
}

void CPersonagesRoster::SaveChildren(SaveLoadSystem& system)
{
    for (const auto& personage : m_personages)
        system.SaveEntity(*personage);
}

void CPersonagesRoster::LoadChildren(SaveLoadSystem& system)
{
    for (const auto& personage : m_personages)
        system.LoadEntity(*personage);
}
