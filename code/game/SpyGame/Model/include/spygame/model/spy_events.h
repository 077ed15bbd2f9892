// The story of an investigation: its "_events.ini" declares one event a section, the section
// name giving the event's class (SpyEvents, spy_event_classes.h). Every frame of play the
// investigation asks the events manager for the first event, in file order, that has not fired
// and whose conditions all hold; it marks that event fired and executes it. An event fires at
// most once per run of an investigation; the fired flags are saved with the game.
//
// CSpyEventBase holds what every event has: the base keys and their conditions, which of them
// the class uses (a policy per key), and the fired flag. A section named "EventBase" makes an
// event with conditions and no action.
//
// The conditions, in the order they are tested (the first that fails ends the test): the
// message panel closed, the panel's Continue button hidden, the current personage, the current
// room, no close-up open, AfterEvents fired, BeforeEvents not fired, the item carried, the win
// items ("[!]Room:Item": the item won; "[!]@Pers:Room:TASK|ISPY|OPTIONAL|Item": the personage's
// progress), the visibility items ("[!]Room:Item": the item visible). Without a current
// personage the personage and carried-item tests fail: the event waits. A win item that does not
// exist is passed over (said once while the event waits); a visibility item that does not
// exist spends its event (fired), which then never runs. Names of events that do not exist are
// passed over.
//
// The faults of a file that would block or cut the story without a word are said once each,
// naming the file and the event, and the events are kept as read: a file that looks cut short
// (a last line without its line end, a section header without its "]"), a name an earlier
// event has, a Location naming no room, AfterEvents naming no event or going round a loop, and
// (once the rooms hold their items, at the first look for a ready event) an ItemInInventory
// naming no item of any room.
//
// CSpyEventsManager owns the events of one file, in file order. Its record (after the
// investigation's other children):
//   i32 count, then each event's fired flag as one byte, then i32 index of the current event
//   (-1: none).
// A save made with another number of events restores the flags by index as far as both go.
//
// Main thread only.
#pragma once

#include "spygame/model/investigation_parts.h"
#include "spygame/scene/item_ref.h"

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class aOptionsFile;
class CInvestigation;
class CPersonage;
class CSpyEventsManager;

// How a class uses a base key.
enum EventKeyPolicy : u8 {
    // Read with a warning when present; its condition is never tested.
    kKeyUnused = 0,
    kKeyOptional = 1,
    // An error is logged when absent; the default is taken.
    kKeyRequired = 2,
};

// The base keys that have a policy, in the order of the policies (EventName has none).
enum EventKey : u8 {
    kEventLocation,
    kEventNotInCloseUp,
    kEventAfterEvents,
    kEventBeforeEvents,
    kEventWinItemsList,
    kEventWaitCloseMessage,
    kEventItemInInventory,
    kEventVisibilityItems,
    kEventPersonage,
    kEventWaitContinue,
    kEventKeyCount,
};

class CSpyEventBase : public SaveLoadEntity {
public:
    static const char* GetClassStaticName() { return "EventBase"; }

    CSpyEventBase();
    ~CSpyEventBase() override;

    // One byte: the fired flag.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    virtual const char* GetClassName() const { return GetClassStaticName(); }
    // Keeps both (they outlive the event); a class changes its key policies after this.
    virtual void Init(CInvestigation* investigation, CSpyEventsManager* manager);
    // The base keys from the ini's current section, in their order; nothing before Init.
    virtual void ReadFromIniFile(aOptionsFile& ini);
    // Every condition the class uses and the data sets holds.
    virtual bool CheckConditions();
    virtual void SetFired() { m_fired = true; }
    virtual bool IsFired() const { return m_fired; }
    virtual const std::string& GetName() const { return m_name; }
    // Unfired, and armed again: a missing win item is said again at its next check.
    virtual void Reset();

    EventKeyPolicy GetPolicy(EventKey key) const { return m_policies[key]; }
    const std::string& GetLocation() const { return m_location; }
    bool IsNotInCloseUp() const { return m_notInCloseUp; }
    const std::vector<std::string>& GetAfterEvents() const { return m_afterEvents; }
    const std::vector<std::string>& GetBeforeEvents() const { return m_beforeEvents; }
    const std::vector<std::string>& GetWinItems() const { return m_winItems; }
    bool IsWaitCloseMessage() const { return m_waitCloseMessage; }
    const std::string& GetItemInInventory() const { return m_itemInInventory; }
    const std::vector<std::string>& GetVisibilityItems() const { return m_visibilityItems; }
    const std::string& GetPersonage() const { return m_personage; }
    bool IsWaitContinue() const { return m_waitContinue; }

    // Finds the events that AfterEvents and BeforeEvents name (the manager's FindEvent), so that
    // the conditions do not search the list every frame; a name no event has is passed over. The
    // manager calls it for every event once a file is read; the first check does it otherwise.
    void LinkEvents();
    // Where the event is read from: the file and the number of its section there (from 1). The
    // manager gives it before ReadFromIniFile, so that a class's lines about its values can name
    // them.
    void SetSource(const std::string& file, std::size_t section);

protected:
    void SetPolicy(EventKey key, EventKeyPolicy policy) { m_policies[key] = policy; }
    // The key's value (an integer, a text, a list split at commas and blanks) when present,
    // reported when the class does not use it; the default when absent, reported when the class
    // requires it.
    int ReadBoolKey(aOptionsFile& ini, const char* key, EventKeyPolicy policy, int defaultValue);
    std::string ReadStringKey(aOptionsFile& ini, const char* key, EventKeyPolicy policy,
        const std::string& defaultValue = std::string());
    void ReadListKey(aOptionsFile& ini, const char* key, EventKeyPolicy policy, std::vector<std::string>& list);
    // The warning of a key not used (policy 0) or the error of a required key missing (2).
    void ReportKey(const char* key, EventKeyPolicy policy) const;
    // Whether the current section has the key, reported as the policy asks of a key present
    // (not used) or absent (required).
    bool HasKey(aOptionsFile& ini, const char* key, EventKeyPolicy policy) const;

    // The current personage; null (logged once per event) when the investigation has none.
    CPersonage* CurrentPersonage();
    // How a line about the event's values names it, as the manager's lines do:
    // "'<file>', event '<name>' (<class>, section <n>)".
    std::string DescribeSource() const;

    CInvestigation* m_investigation = nullptr;
    CSpyEventsManager* m_manager = nullptr;

private:
    // A WinItemsList entry as read: "[!]Room:Item" or "[!]@Pers:Room:Item".
    struct WinItem {
        enum Progress : u8 { kItem, kTask, kISpy, kOptional };
        bool inverted = false;
        // Empty: the item-reference form, ref the whole entry after the "!".
        std::string personage;
        // The item, or for a personage the room and the item after the personage's ":".
        ItemRef ref;
        // What a personage test asks: its room's lists (TASK, ISPY, OPTIONAL) or the item.
        Progress progress = kItem;
        // The item was found missing (and the look-up said so) since the event was armed.
        bool missingTold = false;
    };
    // A VisibilityItems entry as read: "[!]Room:Item".
    struct VisibilityItem {
        bool inverted = false;
        ItemRef ref;
        // The entry without its "!", as the missing item's log line names it.
        std::string text;
    };

    bool CheckWinItems();
    bool CheckWinItem(WinItem& entry);
    bool CheckVisibilityItems();
    // True when the item's state is the one the entry asks for; a missing item holds.
    bool CheckItemWon(WinItem& entry);

    std::string m_name;
    std::string m_sourceFile;
    std::size_t m_sourceSection = 0;
    bool m_fired = false;
    std::string m_location;
    bool m_notInCloseUp = false;
    std::vector<std::string> m_afterEvents;
    std::vector<std::string> m_beforeEvents;
    std::vector<std::string> m_winItems;
    bool m_waitCloseMessage = false;
    std::string m_itemInInventory;
    std::vector<std::string> m_visibilityItems;
    std::string m_personage;
    bool m_waitContinue = false;
    std::array<EventKeyPolicy, kEventKeyCount> m_policies;
    bool m_toldNoPersonage = false;
    std::vector<WinItem> m_winTests;
    std::vector<VisibilityItem> m_visibilityTests;
    // The events AfterEvents and BeforeEvents name that exist, once linked.
    std::vector<const CSpyEventBase*> m_afterLinks;
    std::vector<const CSpyEventBase*> m_beforeLinks;
    bool m_linked = false;
};

class CSpyEventsManager final : public CInvestigationEvents {
public:
    static constexpr const char* kKeyPrefix = "SpyEventsManager : ";

    CSpyEventsManager();
    ~CSpyEventsManager() override;

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    void SetInvestigation(CInvestigation* investigation) override { m_investigation = investigation; }
    // Appends the events of the file, one a section in file order; nothing without an
    // investigation. The key names the investigation whether the file exists or not; a missing
    // file is an investigation without a story: no events, and no word of it.
    void AddEvents(const std::string& path, const std::string& investigation) override;
    void ResetEvents() override;
    void Clear() override;
    bool CurrentEventGoesToMap() const override;
    std::string CurrentEventOpenItem() const override;
    CSpyEventBase* GetNextReadyEvent() override;
    CSpyEventBase* GetCurrentEvent() const override { return m_current; }

    // AddEvents over the file's bytes, which file names in the log; the events reader's fuzz
    // target reads bytes this way.
    void AddEventsText(std::string_view text, const std::string& file, const std::string& investigation);

    // A new event of the class that name names (exactly); null for none.
    static std::unique_ptr<CSpyEventBase> CreateEvent(const std::string& className);
    // The first event of that name, in file order; null for none.
    CSpyEventBase* FindEvent(const std::string& name) const;
    const std::deque<std::shared_ptr<CSpyEventBase>>& GetEvents() const { return m_events; }

private:
    // An event as its file placed it, for the log lines that name it.
    struct Placed {
        CSpyEventBase* event = nullptr;
        // The section's number in the file, from 1.
        std::size_t section = 0;
        std::string file;
    };

    // The events of the file's sections, appended; what each section made.
    std::vector<Placed> ReadSections(aOptionsFile& ini, const std::string& file, const std::string& investigation);
    // Faults of the story's data that would block or cut it without a word, each said once
    // when the events are read, naming the file and the event; the events stay as read. A
    // Location naming no room, AfterEvents naming no event or going round a loop, a name an
    // earlier event has. The carried items are checked at the first look for a ready event,
    // once the rooms hold their items.
    void CheckStory(const std::vector<Placed>& added);
    void CheckAfterEventsLoops(
        const std::vector<Placed>& added, const std::unordered_map<std::string_view, std::size_t>& firstNamed);
    void CheckCarriedItems();

    CInvestigation* m_investigation = nullptr;
    std::deque<std::shared_ptr<CSpyEventBase>> m_events;
    CSpyEventBase* m_current = nullptr;
    // The events whose ItemInInventory the rooms' items have yet to be checked for.
    std::vector<Placed> m_carriedToCheck;
};
