// The personages of the running investigation: made from the investigation's [Personages]
// (PersonagesList; StartPersonages is the active list a restart begins with), their scripts read
// from the map's, the rooms' and the investigation's folders, restarted with it, saved with their
// inventories as child records, destroyed when it unloads. The rooms ask it for the current
// personage (CPersonagesManager), the investigation drives it (CInvestigationPersonages), story
// events change who is active.
//
// It also keeps every room's hidden items sorted into difficulty buckets, shared by all
// personages: each personage's generated list takes its items out, so personages and repeated
// runs see other items until a room runs dry and is sorted anew.
//
// Main thread only.
#pragma once

#include "spygame/model/find_groups.h"
#include "spygame/model/investigation_parts.h"
#include "spygame/model/personage.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class aGraphServer;
class CResManager;

class CPersonagesRoster final : public CInvestigationPersonages {
public:
    // The hub's sounds and images and the graph server are the inventories' (each may be null).
    explicit CPersonagesRoster(CResManager* hub = nullptr, aGraphServer* graph = nullptr);
    ~CPersonagesRoster() override;

    // One personage per PersonagesList name, each with its inventory on the panel. A
    // StartPersonages name no personage has is logged and dropped. Which rooms ask for their
    // groups to be sorted anew at every restart is taken from the rooms as they are now, so the
    // rooms are initialised (their room.ini read) first.
    void CreatePersonages(aOptionsFile& ini, CPlayGameGui& playGui, CRoomsManager& rooms) override;
    // The personages of the names, without inventories on a panel, and the start list of those
    // names that have one. CreatePersonages does this first.
    void MakePersonages(const std::vector<std::string>& names, const std::vector<std::string>& start);
    void LoadLocationAI(const std::string& folder, const std::string& mapRoom) override;
    // Each personage reads, in PersonagesList order, the script of every room of the folder's
    // "_rooms.list" (in the list's order), then the investigation's own.
    bool LoadPersonagesAI(const std::string& folder, const std::string& investigation, std::size_t& next,
        const std::function<bool()>& more) override;
    // The buckets sorted anew (all of them, or with next only the rooms that ask for it or have
    // none), every personage reset with its lists drawn, the active list back to StartPersonages,
    // the first of it current.
    void Restart(bool next) override;
    // Destroys every personage; the buckets stay.
    void Clear() override;

    const std::vector<std::string>& GetActiveList() const override { return m_active; }
    // Only an active name that a personage has; its inventory is laid out for the panel.
    void SelectPersonage(const std::string& name) override;
    std::string GetCurrentName() const override { return m_current ? m_current->GetName() : std::string(); }
    std::string GetInvestigationTask() override { return m_current ? m_current->GetInvestigationTask() : std::string(); }
    CPersonageInventory* GetCurrentInventory() override { return m_current ? &m_current->Inventory() : nullptr; }
    CPersonage* GetCurrentPersonage() override { return m_current; }
    CPersonage* GetPersonage(const std::string& name) override { return FindPersonage(name); }
    CScriptedPersonage* FindPersonage(const std::string& name) const;
    CScriptedPersonage* GetCurrent() const { return m_current; }
    const std::vector<std::unique_ptr<CScriptedPersonage>>& GetPersonages() const { return m_personages; }

    // Story events. False for a name not in PersonagesList; true, without a second entry, for
    // one already active.
    bool AddActivePersonage(const std::string& name) override;
    // False when the name was not active.
    bool RemoveActivePersonage(const std::string& name) override;

    // Where the lists learn what a room holds: by default the rooms manager CreatePersonages
    // is given; nothing for a room it does not have.
    using RoomItemsSource = std::function<std::optional<std::vector<RoomItemFacts>>(const std::string& room)>;
    void SetRoomItemsSource(RoomItemsSource source) { m_source = std::move(source); }
    std::optional<std::vector<RoomItemFacts>> GetRoomItems(const std::string& room) const;
    // The rooms whose buckets a restart sorts: every room of the source, and of them those that
    // are sorted anew at every restart.
    void SetRooms(std::vector<std::string> rooms, std::vector<std::string> everyFullReset);
    // Sorts the room's hidden items into buckets by difficulty: a named group of items (a double)
    // by the mean of theirs, a half going up; a room without hidden items keeps no entry.
    void BuildRoomItemGroups(const std::string& room);
    // All: every room's buckets sorted anew. Otherwise only rooms that ask for it at every reset
    // and rooms that have no buckets yet.
    void ResetRoomItemGroups(bool all);
    // The room's buckets, made empty when missing.
    FindGroupBuckets& GetRoomItemGroups(const std::string& room) { return m_roomItemGroups[room]; }
    const std::map<std::string, FindGroupBuckets>& GetAllRoomItemGroups() const { return m_roomItemGroups; }

    // The current name, the active list, the buckets; the personages are children.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    void SaveChildren(SaveLoadSystem& system) override;
    void LoadChildren(SaveLoadSystem& system) override;

private:
    CResManager* m_hub = nullptr;
    aGraphServer* m_graph = nullptr;
    RoomItemsSource m_source;
    std::vector<std::string> m_roomNames;
    std::vector<std::string> m_everyFullReset;
    std::map<std::string, FindGroupBuckets> m_roomItemGroups;
    std::vector<std::unique_ptr<CScriptedPersonage>> m_personages;
    std::vector<std::string> m_names;
    std::vector<std::string> m_start;
    std::vector<std::string> m_active;
    CScriptedPersonage* m_current = nullptr;
};
