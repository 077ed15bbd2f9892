// The personages of the running investigation: made from the investigation's [Personages]
// (PersonagesList; StartPersonages is the active list a restart begins with), their scripts read
// from the map's, the rooms' and the investigation's folders, restarted with it, saved with their
// inventories as child records, destroyed when it unloads. The rooms ask it for the current
// personage (CPersonagesManager), the investigation drives it (CInvestigationPersonages).
//
// The difficulty buckets the hidden-item lists are drawn from are not kept yet: the record saves
// none and a loaded record's buckets are read and dropped.
//
// Main thread only.
#pragma once

#include "spygame/model/investigation_parts.h"
#include "spygame/model/personage.h"

#include <memory>
#include <string>
#include <vector>

class aGraphServer;
class CResManager;

class CPersonagesRoster final : public CInvestigationPersonages {
public:
    // The hub's sounds and images and the graph server are the inventories' (each may be null).
    explicit CPersonagesRoster(CResManager* hub = nullptr, aGraphServer* graph = nullptr);
    ~CPersonagesRoster() override;

    void CreatePersonages(aOptionsFile& ini, CPlayGameGui& playGui, CRoomsManager& rooms) override;
    void LoadLocationAI(const std::string& folder, const std::string& mapRoom) override;
    // Each personage reads, in PersonagesList order, the script of every room of the folder's
    // "_rooms.list" (in the list's order), then the investigation's own.
    void LoadPersonagesAI(const std::string& folder, const std::string& investigation) override;
    // Every personage reset with its lists generated, the active list back to StartPersonages,
    // the first of it current.
    void Restart(bool next) override;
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

    // The current name, the active list, the room item buckets; the personages are children.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    void SaveChildren(SaveLoadSystem& system) override;
    void LoadChildren(SaveLoadSystem& system) override;

private:
    CResManager* m_hub = nullptr;
    aGraphServer* m_graph = nullptr;
    std::vector<std::unique_ptr<CScriptedPersonage>> m_personages;
    std::vector<std::string> m_names;
    std::vector<std::string> m_start;
    std::vector<std::string> m_active;
    CScriptedPersonage* m_current = nullptr;
};
