// The event base: its keys as "_events.ini" gives them, and its fired flag in the save. The
// conditions are in spy_event_conditions.cpp, the manager in spy_events_manager.cpp.
#include "spygame/model/spy_events.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"

#include <string>
#include <string_view>

namespace {

// These words stand in the item's place of a "@Pers:Room:Item" entry and ask for a whole list of
// the room instead of one item. The match is exact, capitals included.
constexpr std::string_view kTaskList = "TASK";
constexpr std::string_view kISpyList = "ISPY";
constexpr std::string_view kOptionalList = "OPTIONAL";

} // namespace

// Every key starts as optional: it is read and tested when present, and the log says nothing
// whether it is there or not.
CSpyEventBase::CSpyEventBase()
{
    m_policies.fill(kKeyOptional);
}

CSpyEventBase::~CSpyEventBase() = default;

bool CSpyEventBase::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    u8 fired = 0;
    if (!in.readU8(fired))
        return false;
    m_fired = fired != 0;
    return true;
}

// Must write exactly one byte: the manager's LoadSelf takes the saved events as one flag byte each
// and hands every event its own. Another field here would shift the flags of the events after it.
void CSpyEventBase::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    out.writeU8(m_fired ? 1 : 0);
}

// Makes the event ready to fire again while its keys and links stay. A missing win item will be
// logged once more.
void CSpyEventBase::Reset()
{
    m_fired = false;
    for (WinItem& entry : m_winTests)
        entry.missingTold = false;
}

// Has to come before ReadFromIniFile, which reads nothing without an investigation; LinkEvents
// needs the manager to find names.
void CSpyEventBase::Init(CInvestigation* investigation, CSpyEventsManager* manager)
{
    m_investigation = investigation;
    m_manager = manager;
}

// Reads the keys of the section the ini reader currently stands on. Each policy only decides what
// HasKey logs; the value is stored in any case.
void CSpyEventBase::ReadFromIniFile(aOptionsFile& ini)
{
    if (!m_investigation)
        return;
    m_name = ReadStringKey(ini, "EventName", kKeyOptional);
    m_location = ReadStringKey(ini, "Location", m_policies[kEventLocation]);
    m_notInCloseUp = ReadBoolKey(ini, "NotInCloseUp", m_policies[kEventNotInCloseUp], 0) != 0;
    ReadListKey(ini, "AfterEvents", m_policies[kEventAfterEvents], m_afterEvents);
    ReadListKey(ini, "BeforeEvents", m_policies[kEventBeforeEvents], m_beforeEvents);
    ReadListKey(ini, "WinItemsList", m_policies[kEventWinItemsList], m_winItems);
    m_waitCloseMessage = ReadBoolKey(ini, "WaitCloseMessage", m_policies[kEventWaitCloseMessage], 0) != 0;
    m_itemInInventory = ReadStringKey(ini, "ItemInInventory", m_policies[kEventItemInInventory]);
    ReadListKey(ini, "VisibilityItems", m_policies[kEventVisibilityItems], m_visibilityItems);
    m_personage = ReadStringKey(ini, "Personage", m_policies[kEventPersonage]);
    m_waitContinue = ReadBoolKey(ini, "WaitContinue", m_policies[kEventWaitContinue], 0) != 0;

    // The entries are taken apart once here rather than on every check of every frame.
    m_winTests.clear();
    // For example "!@Pers:Hall:TASK" sets inverted and loses its "!"; the first colon is then at
    // 5, so the personage is the 4 characters "Pers" and "Hall:TASK" goes to ItemRef::Parse, whose
    // item selects kTask.
    for (const std::string& entry : m_winItems) {
        WinItem test;
        std::string_view text = entry;
        test.inverted = text.starts_with('!');
        if (test.inverted)
            text.remove_prefix(1);
        // "@Pers:Room:Item"; "@Pers" without a ":" after it is an item reference like any other.
        const std::size_t colon = text.find(':');
        if (text.starts_with('@') && colon != std::string_view::npos) {
            // With nothing between "@" and ":" the personage is empty, and CheckWinItem then tests
            // the entry as a plain room item.
            test.personage = std::string(text.substr(1, colon - 1));
            test.ref = ItemRef::Parse(text.substr(colon + 1));
            if (test.ref.item == kTaskList)
                test.progress = WinItem::kTask;
            else if (test.ref.item == kISpyList)
                test.progress = WinItem::kISpy;
            else if (test.ref.item == kOptionalList)
                test.progress = WinItem::kOptional;
        } else {
            test.ref = ItemRef::Parse(text);
        }
        m_winTests.push_back(std::move(test));
    }
    m_visibilityTests.clear();
    for (const std::string& entry : m_visibilityItems) {
        VisibilityItem test;
        std::string_view text = entry;
        test.inverted = text.starts_with('!');
        if (test.inverted)
            text.remove_prefix(1);
        // Kept without its "!" for the log line about a missing item.
        test.text = std::string(text);
        test.ref = ItemRef::Parse(text);
        m_visibilityTests.push_back(std::move(test));
    }
    // The names may have changed: found again at the next check, or by the manager.
    m_linked = false;
}

// Tells whether the key is present and logs the two mismatches on the way: present though unused,
// or absent though required.
bool CSpyEventBase::HasKey(aOptionsFile& ini, const char* key, EventKeyPolicy policy) const
{
    const bool present = ini.isKeyExist(key);
    if (present ? policy == kKeyUnused : policy == kKeyRequired)
        ReportKey(key, policy);
    return present;
}

// The default serves only for an absent key. The result is the raw number, which the callers
// compare with 0.
int CSpyEventBase::ReadBoolKey(aOptionsFile& ini, const char* key, EventKeyPolicy policy, int defaultValue)
{
    return HasKey(ini, key, policy) ? ini.getKeyInt(key) : defaultValue;
}

std::string CSpyEventBase::ReadStringKey(
    aOptionsFile& ini, const char* key, EventKeyPolicy policy, const std::string& defaultValue)
{
    return HasKey(ini, key, policy) ? ini.getKey(key) : defaultValue;
}

// Cleared first, so an absent key leaves an empty list and a second read does not add to the
// first.
void CSpyEventBase::ReadListKey(aOptionsFile& ini, const char* key, EventKeyPolicy policy, std::vector<std::string>& list)
{
    list.clear();
    if (HasKey(ini, key, policy))
        ini.getKeyList(list, key);
}

void CSpyEventBase::SetSource(const std::string& file, std::size_t section)
{
    m_sourceFile = file;
    m_sourceSection = section;
}

std::string CSpyEventBase::DescribeSource() const
{
    return "'" + m_sourceFile + "', event '" + m_name + "' (" + GetClassName() + ", section " +
           std::to_string(m_sourceSection) + ")";
}

// Names the event's class, not its EventName, so events of one class look alike in these lines. An
// optional key logs nothing.
void CSpyEventBase::ReportKey(const char* key, EventKeyPolicy policy) const
{
    if (policy == kKeyUnused)
        a_log("Event system: warning, key '%s' in event '%s' not used.", key, GetClassName());
    else if (policy == kKeyRequired)
        a_log("Event system: not found required key '%s' in event '%s'!", key, GetClassName());
}
