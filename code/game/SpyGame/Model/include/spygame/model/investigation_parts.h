// What the investigation asks of its personages, its story events and its tutorial-tip triggers,
// each a narrow interface of its own: the investigation loads, builds, restarts, saves and
// unloads them with itself, and selects the personage the player plays.
//
// The story events are CSpyEventsManager's (spy_events.h), the personages CPersonagesRoster's
// and the tip triggers CTipEvents' (tip_events.h).
//
// Main thread only.
#pragma once

#include "spygame/base/save_container.h"
#include "spygame/modelservices/personage.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class aOptionsFile;
class CPersonageInventory;
class CInvestigation;
class CPlayGameGui;
class CRoomsManager;
class CSpyEventBase;

// The personages of the current investigation, as the investigation drives them; the rooms see
// the same object as CPersonagesManager.
class CInvestigationPersonages : public CPersonagesManager, public SaveLoadEntity {
public:
    using SaveLoadEntity::SaveLoadEntity;
    ~CInvestigationPersonages() override = default;

    // Makes the personages the investigation's ini names ([Personages]).
    virtual void CreatePersonages(aOptionsFile& ini, CPlayGameGui& playGui, CRoomsManager& rooms) = 0;
    // The scripts of the location map's rooms (folder "GlobalMap.AI/" of the investigation).
    virtual void LoadLocationAI(const std::string& folder, const std::string& mapRoom) = 0;
    // The personages' scripts of the investigation's folder and its rooms, a script at a time for
    // work sliced over frames: from script next (0-based, in the order they are read) on, each
    // only while more() says so before it; next is left on the first not read. True once all are.
    virtual bool LoadPersonagesAI(const std::string& folder, const std::string& investigation, std::size_t& next,
        const std::function<bool()>& more) = 0;
    // Back to the start of the investigation (next: a following investigation or a restart).
    virtual void Restart(bool next) = 0;
    // Destroys every personage.
    virtual void Clear() = 0;

    // The names the player can play now, in order; the first is selected on a restart.
    virtual const std::vector<std::string>& GetActiveList() const = 0;
    // Makes the named personage the current one (the caller checked it is active).
    virtual void SelectPersonage(const std::string& name) = 0;
    // Story events bring personages in and take them out. Add: false for a name the
    // investigation does not list (no second entry for one already active); remove: false when
    // the name was not active.
    virtual bool AddActivePersonage(const std::string& name) = 0;
    virtual bool RemoveActivePersonage(const std::string& name) = 0;
    // The current personage's name; empty before one is selected.
    virtual std::string GetCurrentName() const = 0;
    // The current personage's investigation task (a text key of the investigation's table).
    virtual std::string GetInvestigationTask() = 0;
    // The current personage's inventory strip, as the investigation's frame works it (updates,
    // takes from and drops into); null without a current personage.
    virtual CPersonageInventory* GetCurrentInventory() = 0;
};

// The investigation's story events.
class CInvestigationEvents : public SaveLoadEntity {
public:
    using SaveLoadEntity::SaveLoadEntity;
    ~CInvestigationEvents() override = default;

    virtual void SetInvestigation(CInvestigation* investigation) = 0;
    // Reads the events of the file (the folder's "_events.ini"); none, silently, when it is
    // missing. The key names the investigation in either case.
    virtual void AddEvents(const std::string& path, const std::string& investigation) = 0;
    // Every event's fired flag cleared.
    virtual void ResetEvents() = 0;
    // No events left.
    virtual void Clear() = 0;
    // What the event that fired last asks of the dialogs it opened: a search-finished dialog
    // that goes on to the map, an item-identification dialog whose item ("Room:Item") appears.
    virtual bool CurrentEventGoesToMap() const = 0;
    virtual std::string CurrentEventOpenItem() const = 0;
    // The first event in file order that has not fired and whose conditions hold; it becomes
    // the current event. Null when none is ready (the current event stays).
    virtual CSpyEventBase* GetNextReadyEvent() = 0;
    // The event being executed, and while the dialog it opened is up; null after a reset.
    virtual CSpyEventBase* GetCurrentEvent() const = 0;
};

// The tutorial-tip triggers.
class CInvestigationTipEvents : public SaveLoadEntity {
public:
    using SaveLoadEntity::SaveLoadEntity;
    ~CInvestigationTipEvents() override = default;

    virtual void Init(CPlayGameGui* playGui, CInvestigation* investigation) = 0;
    // Every trigger armed again (a new game).
    virtual void Reset() = 0;
    // One frame of play; true when a tip was shown.
    virtual bool Update(float dt) = 0;
};
