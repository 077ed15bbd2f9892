/*
 * Builds the personages of an investigation from its ini lists, feeds them their scripts, and
 * tracks which are active and which one is current. CreatePersonages has to come first: it makes
 * the personages, then takes the room names and a way to look into rooms, from which Restart draws
 * the find groups of each room. Scripts are read into existing personages, a few at a time if the
 * caller wishes. Saving writes names rather than pointers, so loading needs the same personages
 * made beforehand. The current personage is a plain pointer into the owned list and is dropped
 * whenever that list is emptied.
 */
#include "spygame/model/personages_roster.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/find_groups.h"
#include "spygame/model/marnoth_personage.h"
#include "spygame/rooms/room_base.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"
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
    std::vector<std::string> names, start;
    if (ini.isExist("Personages", "PersonagesList"))
        ini.getList(names, "Personages", "PersonagesList");
    if (ini.isExist("Personages", "StartPersonages"))
        ini.getList(start, "Personages", "StartPersonages");
    // The personages must exist before the loop below can hand their inventories the panel, the
    // rooms and the servers.
    MakePersonages(names, start);
    for (const auto& personage : m_personages) {
        personage->Inventory().Init(personage->GetName(), &playGui.panel, &rooms,
            m_hub ? m_hub->GetSoundManager() : nullptr, m_graph, m_hub ? m_hub->GetImageManager() : nullptr);
    }

    // The lists draw from the rooms of this investigation as the rooms manager has them now; an
    // uninitialised room has not read its EveryFullReset yet.
    std::vector<std::string> roomNames, everyFullReset;
    for (const auto& [name, room] : rooms.GetRooms()) {
        roomNames.push_back(name);
        if (room && room->m_everyFullReset)
            everyFullReset.push_back(name);
    }
    SetRooms(std::move(roomNames), std::move(everyFullReset));
    // The function keeps a reference to the rooms manager, so that manager must outlive every
    // later GetRoomItems call. It looks the room up anew each time and thus sees the items as they
    // are at that moment.
    m_source = [&rooms](const std::string& name) -> std::optional<std::vector<RoomItemFacts>> {
        CBaseRoomBase* room = rooms.FindRoom(name);
        CSpyItemManager* items = room ? room->GetItemManager() : nullptr;
        // No room or no item manager gives nothing, which differs from an empty list:
        // BuildRoomItemGroups keeps the old groups in the first case and erases them when no
        // buckets result.
        if (!items)
            return std::nullopt;
        std::vector<RoomItemFacts> facts;
        // The walk moves the item manager's own cursor, so it must not run inside another walk
        // over the same manager.
        for (items->First(); !items->IsEnd(); items->Next()) {
            const CSpyItem* item = items->Current();
            facts.push_back({item->GetName(), item->GetISpyGroup(), item->GetDiffLevel(), item->IsISpyItem(),
                item->IsInventoryItem() || item->IsCursorItem()});
        }
        return facts;
    };
}

// Replaces the whole roster. The start names are checked only after all personages are made,
// because FindPersonage searches the new list. Nobody is active or current until Restart.
void CPersonagesRoster::MakePersonages(const std::vector<std::string>& names, const std::vector<std::string>& start)
{
    Clear();
    m_names = names;
    for (const std::string& name : m_names) {
        auto personage = std::make_unique<CMarnothPersonage>(name);
        personage->SetManager(this);
        m_personages.push_back(std::move(personage));
    }
    // A start name without its personage would leave the investigation with nobody current.
    for (const std::string& name : start) {
        if (FindPersonage(name))
            m_start.push_back(name);
        else
            a_log("CPersonagesManager::CreatePersonages: start personage '%s' is not in PersonagesList; left out",
                name.c_str());
    }
    // Without personages the rooms play without anybody to ask: nothing can be taken, but the
    // investigation still runs.
    if (m_personages.empty())
        a_log("CPersonagesManager::CreatePersonages: !personages.empty() (no [Personages] PersonagesList)");
    else if (m_start.empty())
        a_log("CPersonagesManager::CreatePersonages: !startPersonages.empty() (no [Personages] StartPersonages "
              "with a personage)");
}

void CPersonagesRoster::LoadLocationAI(const std::string& folder, const std::string& mapRoom)
{
    for (const auto& personage : m_personages)
        personage->LoadAI(folder, mapRoom);
}

// Reads scripts from number next onwards for as long as more() agrees, and returns true once none
// is left. The caller keeps next between calls, starting at 0; the personages and the room list
// must stay the same meanwhile, or the numbers would point at other scripts.
bool CPersonagesRoster::LoadPersonagesAI(
    const std::string& folder, const std::string& investigation, std::size_t& next, const std::function<bool()>& more)
{
    // As the rooms manager lists them, which has said what it left out.
    const std::vector<std::string> rooms = CRoomsManager::ReadRoomList(folder + "_rooms.list", false);
    // Script i is the personage i / perPersonage's room i % perPersonage, the last of them its
    // investigation's own.
    const std::size_t perPersonage = rooms.size() + 1;
    // With 2 rooms and 2 personages there are 3 scripts each, 6 in all: script 4 is personage 1 in
    // room 1, and script 5 is personage 1's investigation script. Without personages the total is
    // 0 and the reading is done at once.
    const std::size_t scripts = m_personages.size() * perPersonage;
    for (; next < scripts && more(); ++next) {
        CScriptedPersonage& personage = *m_personages[next / perPersonage];
        const std::size_t room = next % perPersonage;
        if (room < rooms.size())
            personage.LoadAI(folder + rooms[room] + "/", rooms[room]);
        else
            personage.LoadAI(folder, investigation);
    }
    return next >= scripts;
}

// With next true, room groups carry over from the previous investigation except where a room asks
// for a full reset; with false, all are drawn again. Either way the active list returns to the
// start names and the first of them becomes current, or nobody if there are none.
void CPersonagesRoster::Restart(bool next)
{
    ResetRoomItemGroups(!next);
    for (const auto& personage : m_personages)
        personage->Reset(true);
    m_active = m_start;
    m_current = m_active.empty() ? nullptr : FindPersonage(m_active.front());
}

// False means the name is unknown to the roster; a personage already active counts as success and
// is not listed twice.
bool CPersonagesRoster::AddActivePersonage(const std::string& name)
{
    if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
        return false;
    if (std::find(m_active.begin(), m_active.end(), name) == m_active.end())
        m_active.push_back(name);
    return true;
}

// Only the active list changes: the current personage stays selected even if it is the one
// removed.
bool CPersonagesRoster::RemoveActivePersonage(const std::string& name)
{
    const auto found = std::find(m_active.begin(), m_active.end(), name);
    if (found == m_active.end())
        return false;
    m_active.erase(found);
    return true;
}

std::optional<std::vector<RoomItemFacts>> CPersonagesRoster::GetRoomItems(const std::string& room) const
{
    return m_source ? m_source(room) : std::nullopt;
}

void CPersonagesRoster::SetRooms(std::vector<std::string> rooms, std::vector<std::string> everyFullReset)
{
    m_roomNames = std::move(rooms);
    m_everyFullReset = std::move(everyFullReset);
}

void CPersonagesRoster::BuildRoomItemGroups(const std::string& room)
{
    const std::optional<std::vector<RoomItemFacts>> items = GetRoomItems(room);
    if (!items)
        return;
    FindGroupBuckets buckets = sort_hidden_items(*items);
    if (buckets.empty())
        m_roomItemGroups.erase(room);
    else
        m_roomItemGroups[room] = std::move(buckets);
}

// Clears either everything or just the full-reset rooms, then rebuilds what is empty. A room that
// still has groups left keeps them when all is false.
void CPersonagesRoster::ResetRoomItemGroups(bool all)
{
    if (all) {
        m_roomItemGroups.clear();
    } else {
        for (const std::string& room : m_everyFullReset)
            m_roomItemGroups.erase(room);
    }
    for (const std::string& room : m_roomNames) {
        // The lookup adds an empty entry for a room without one; the build then fills or erases
        // it, or leaves it empty if the room cannot be looked into.
        if (all || m_roomItemGroups[room].empty())
            BuildRoomItemGroups(room);
    }
}

void CPersonagesRoster::Clear()
{
    // Cleared before the personages are destroyed, so the pointer never dangles. Room names and
    // room groups are not touched here.
    m_current = nullptr;
    m_personages.clear();
    m_names.clear();
    m_start.clear();
    m_active.clear();
}

// A name that is not active is ignored and the current personage stays.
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

// LoadSelf reads these fields back in exactly this order, so the two must change together.
void CPersonagesRoster::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    out.writeString(GetCurrentName());
    out.writeU32(static_cast<u32>(m_active.size()));
    for (const std::string& name : m_active)
        out.writeString(name);
    out.writeU32(static_cast<u32>(m_roomItemGroups.size()));
    for (const auto& [room, buckets] : m_roomItemGroups) {
        out.writeString(room);
        out.writeU32(static_cast<u32>(buckets.size()));
        for (const auto& [number, groups] : buckets) {
            out.writeI32(number);
            save_find_groups(out, groups);
        }
    }
}

// Everything is read into locals first, so a record that breaks off halfway leaves the roster as
// it was.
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
    // Each saved room's buckets replace the room's; rooms the save does not name keep theirs.
    std::map<std::string, FindGroupBuckets> loaded;
    u32 rooms = 0;
    if (!in.readCount(rooms, 1 + 4))
        return false;
    for (u32 room = 0; room < rooms; ++room) {
        std::string name;
        u32 buckets = 0;
        if (!in.readString(name) || !in.readCount(buckets, 4 + 4))
            return false;
        FindGroupBuckets& into = loaded[name];
        into.clear();
        for (u32 bucket = 0; bucket < buckets; ++bucket) {
            i32 number = 0;
            std::vector<CFindItemsGroup> groups;
            if (!in.readI32(number) || !load_find_groups(in, groups))
                return false;
            into[number] = std::move(groups);
        }
    }
    // An empty name stands for nobody current, and a name without a personage ends the same way.
    m_current = current.empty() ? nullptr : FindPersonage(current);
    m_active = std::move(active);
    for (auto& [name, buckets] : loaded)
        m_roomItemGroups[name] = std::move(buckets);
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
