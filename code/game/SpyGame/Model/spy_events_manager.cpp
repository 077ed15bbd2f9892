#include "spygame/model/spy_event_classes.h"
#include "spygame/model/spy_events.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/model/investigation.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>

namespace {

template <class Event> std::unique_ptr<CSpyEventBase> makeIfNamed(const std::string& className)
{
    return className == Event::GetClassStaticName() ? std::make_unique<Event>() : nullptr;
}

bool uses(const CSpyEventBase& event, EventKey key) { return event.GetPolicy(key) != kKeyUnused; }

// How the log names an event: by its name, its class and its section in the file.
std::string describe(const CSpyEventBase& event, std::size_t section)
{
    return "event '" + event.GetName() + "' (" + event.GetClassName() + ", section " + std::to_string(section) + ")";
}

// What shows that a text was cut short, which the ini reader reads as a whole one all the same:
// a section header without its "]" (read as "[Name]"), or a last line without its line end.
struct CutShort {
    // Empty when neither shows.
    std::string sign;
    // The section it shows in, counted from 1 as the reader counts headers; 0 before any.
    std::size_t section = 0;
};

CutShort cutShortSign(std::string_view text)
{
    CutShort cut;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        std::string_view line = text.substr(start, end - start);
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        if (line.starts_with('[')) {
            ++cut.section;
            if (line.find(']') == std::string_view::npos) {
                cut.sign = "the section header '" + std::string(line) + "' has no ']'";
                return cut;
            }
        }
        start = end + 1;
    }
    if (!text.empty() && text.back() != '\n' && text.back() != '\r')
        cut.sign = "its last line has no line end";
    return cut;
}

// The section's EventName as the event reads it; "" without one.
std::string eventNameOf(const aOptionsFile::Section& section)
{
    const auto found = std::find_if(
        section.keys.begin(), section.keys.end(), [](const auto& pair) { return pair.first == "EventName"; });
    return found == section.keys.end() ? std::string() : found->second;
}

} // namespace

CSpyEventsManager::CSpyEventsManager() = default;

CSpyEventsManager::~CSpyEventsManager() = default;

std::unique_ptr<CSpyEventBase> CSpyEventsManager::CreateEvent(const std::string& className)
{
    using namespace SpyEvents;
    using Maker = std::unique_ptr<CSpyEventBase> (*)(const std::string&);
    // The order the names are compared in; the first match is made.
    static constexpr Maker kMakers[] = {
        makeIfNamed<CSpyEventBase>,
        makeIfNamed<EChangePersonages>,
        makeIfNamed<ENpcItemIdent>,
        makeIfNamed<EShowMessage>,
        makeIfNamed<EEventForItem>,
        makeIfNamed<EChangePersonageInfo>,
        makeIfNamed<EEventForComics>,
        makeIfNamed<EMagicStarsChanger>,
        makeIfNamed<EJumpToRoom>,
        makeIfNamed<ESearchFinish>,
        makeIfNamed<ELocationFinish>,
        makeIfNamed<EInvestigationWin>,
        makeIfNamed<EInvestigationClose>,
        makeIfNamed<EBonusEvent>,
        makeIfNamed<ETipEvent>,
        makeIfNamed<EContinueEvent>,
        makeIfNamed<ESwapEvidencesEvent>,
    };
    for (const Maker make : kMakers)
        if (std::unique_ptr<CSpyEventBase> event = make(className))
            return event;
    return nullptr;
}

void CSpyEventsManager::AddEvents(const std::string& path, const std::string& investigation)
{
    if (!m_investigation)
        return;
    SetKey(kKeyPrefix + investigation);
    if (!file_isExist(path))
        return;
    aFileBuffer file;
    file.load(path, aOptionsFile::kMaxLoadBytes);
    AddEventsText({reinterpret_cast<const char*>(file.data), file.size}, path, investigation);
}

void CSpyEventsManager::AddEventsText(std::string_view text, const std::string& file, const std::string& investigation)
{
    if (!m_investigation)
        return;
    SetKey(kKeyPrefix + investigation);
    aOptionsFile ini;
    ini.loadText(text.data(), static_cast<u32>(std::min<std::size_t>(text.size(), UINT32_MAX)), file);
    // The reader takes a file cut short for a whole one; the story would stop at the cut.
    if (const CutShort cut = cutShortSign(text); !cut.sign.empty()) {
        std::string where;
        if (cut.section > 0 && cut.section <= ini.sections().size()) {
            const aOptionsFile::Section& section = ini.sections()[cut.section - 1];
            where = ", in section " + std::to_string(cut.section) + " [" + section.name + "] '" + eventNameOf(section) +
                    "'";
        }
        a_log("CSpyEventsManager::AddEvents(). '%s' may be cut short: %s%s; the events after a cut are missing",
            file.c_str(), cut.sign.c_str(), where.c_str());
    }
    // A file that is there but holds no section at all leaves the case without a story: no event
    // would ever fire, and nothing else would say why.
    if (ini.sections().empty())
        a_log("CSpyEventsManager::AddEvents(). '%s' holds no event: the investigation has no story", file.c_str());
    const std::vector<Placed> added = ReadSections(ini, file, investigation);
    // A name may now find an event it did not find before.
    for (const auto& event : m_events)
        event->LinkEvents();
    CheckStory(added);
}

std::vector<CSpyEventsManager::Placed> CSpyEventsManager::ReadSections(
    aOptionsFile& ini, const std::string& file, const std::string& investigation)
{
    std::vector<Placed> added;
    std::size_t section = 0;
    for (ini.firstSection(); !ini.isSectionsEnd(); ini.nextSection()) {
        ++section;
        const std::string className = ini.getSectionName();
        std::unique_ptr<CSpyEventBase> event = CreateEvent(className);
        if (!event) {
            a_log("CSpyEventsManager::AddEvents(). Investigation '%s', not find class for event '%s'", investigation.c_str(),
                className.c_str());
            continue;
        }
        event->Init(m_investigation, this);
        event->SetSource(file, section);
        event->ReadFromIniFile(ini);
        const char* madeName = event->GetClassName();
        added.push_back({event.get(), section, file});
        m_events.push_back(std::move(event));
        if (className != madeName)
            a_log("Warning, class '%s' return difference names in methods GetClassStaticName() and GetClassName().",
                className.c_str());
    }
    return added;
}

void CSpyEventsManager::CheckStory(const std::vector<Placed>& added)
{
    // The first event of each name, as FindEvent finds it.
    std::unordered_map<std::string_view, std::size_t> firstNamed;
    for (std::size_t i = 0; i < m_events.size(); ++i)
        if (!m_events[i]->GetName().empty())
            firstNamed.try_emplace(m_events[i]->GetName(), i);
    CRoomsManager* rooms = m_investigation->GetRooms();

    for (const Placed& placed : added) {
        const CSpyEventBase& event = *placed.event;
        const std::string& name = event.GetName();
        if (!name.empty() && m_events[firstNamed.at(name)].get() != &event)
            a_log("CSpyEventsManager::AddEvents(). '%s', %s: an earlier event has that name, and AfterEvents and "
                  "BeforeEvents find only the first",
                placed.file.c_str(), describe(event, placed.section).c_str());
        const std::string& room = event.GetLocation();
        if (uses(event, kEventLocation) && !room.empty() && rooms && !rooms->FindRoom(room))
            a_log("CSpyEventsManager::AddEvents(). '%s', %s: Location names no room '%s'; it never fires",
                placed.file.c_str(), describe(event, placed.section).c_str(), room.c_str());
        if (uses(event, kEventAfterEvents)) {
            for (const std::string& after : event.GetAfterEvents()) {
                if (!firstNamed.contains(after))
                    a_log("CSpyEventsManager::AddEvents(). '%s', %s: AfterEvents names no event '%s'; passed over",
                        placed.file.c_str(), describe(event, placed.section).c_str(), after.c_str());
            }
        }
        if (uses(event, kEventItemInInventory) && !event.GetItemInInventory().empty())
            m_carriedToCheck.push_back(placed);
    }
    CheckAfterEventsLoops(added, firstNamed);
}

void CSpyEventsManager::CheckAfterEventsLoops(
    const std::vector<Placed>& added, const std::unordered_map<std::string_view, std::size_t>& firstNamed)
{
    // Each event waits for the events its AfterEvents find: a walk of that graph says each
    // loop once, at the step that closes it. The walk keeps its own path rather than recursing:
    // a file may chain thousands of events.
    std::vector<std::vector<std::size_t>> waitsFor(m_events.size());
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        if (!uses(*m_events[i], kEventAfterEvents))
            continue;
        for (const std::string& name : m_events[i]->GetAfterEvents())
            if (const auto found = firstNamed.find(name); found != firstNamed.end())
                waitsFor[i].push_back(found->second);
    }
    // The events read now are the last ones; a loop among earlier events only was said before.
    const std::size_t firstNew = m_events.size() - added.size();
    const std::string file = added.empty() ? std::string() : added.front().file;

    enum : u8 { kUnseen, kOnPath, kDone };
    std::vector<u8> mark(m_events.size(), kUnseen);
    struct Step {
        std::size_t event;
        std::size_t next;
    };
    std::vector<Step> path;
    for (std::size_t root = firstNew; root < m_events.size(); ++root) {
        if (mark[root] != kUnseen)
            continue;
        mark[root] = kOnPath;
        path.push_back({root, 0});
        while (!path.empty()) {
            Step& step = path.back();
            if (step.next == waitsFor[step.event].size()) {
                mark[step.event] = kDone;
                path.pop_back();
                continue;
            }
            const std::size_t target = waitsFor[step.event][step.next++];
            if (mark[target] == kUnseen) {
                mark[target] = kOnPath;
                path.push_back({target, 0});
                continue;
            }
            if (mark[target] != kOnPath)
                continue;
            const auto from = std::find_if(path.begin(), path.end(), [&](const Step& s) { return s.event == target; });
            std::string loop;
            bool anyNew = false;
            for (auto it = from; it != path.end(); ++it) {
                loop += m_events[it->event]->GetName() + " > ";
                anyNew = anyNew || it->event >= firstNew;
            }
            loop += m_events[target]->GetName();
            if (anyNew)
                a_log("CSpyEventsManager::AddEvents(). '%s', events %s: each waits for the next (AfterEvents), so none "
                      "of them ever fires",
                    file.c_str(), loop.c_str());
        }
    }
}

void CSpyEventsManager::CheckCarriedItems()
{
    // The rooms make their items when they are initialised, after the events are read.
    if (m_carriedToCheck.empty() || m_investigation->GetState() < kInvBuilt)
        return;
    CRoomsManager* rooms = m_investigation->GetRooms();
    for (const Placed& placed : m_carriedToCheck) {
        const std::string& item = placed.event->GetItemInInventory();
        const auto holds = [&item](const auto& room) {
            return room.second && room.second->GetItemManager() && room.second->GetItemManager()->HasItem(item);
        };
        const bool exists = rooms && std::any_of(rooms->GetRooms().begin(), rooms->GetRooms().end(), holds);
        if (!exists && !placed.event->IsFired())
            a_log("CSpyEventsManager::GetNextReadyEvent(). '%s', %s: ItemInInventory names no item '%s' of any room; "
                  "it never fires",
                placed.file.c_str(), describe(*placed.event, placed.section).c_str(), item.c_str());
    }
    m_carriedToCheck.clear();
}

CSpyEventBase* CSpyEventsManager::GetNextReadyEvent()
{
    CheckCarriedItems();
    for (const auto& event : m_events) {
        if (!event->IsFired() && event->CheckConditions()) {
            m_current = event.get();
            return m_current;
        }
    }
    return nullptr;
}

CSpyEventBase* CSpyEventsManager::FindEvent(const std::string& name) const
{
    for (const auto& event : m_events)
        if (event->GetName() == name)
            return event.get();
    return nullptr;
}

void CSpyEventsManager::ResetEvents()
{
    for (const auto& event : m_events)
        event->Reset();
    m_current = nullptr;
}

void CSpyEventsManager::Clear()
{
    m_current = nullptr;
    m_carriedToCheck.clear();
    m_events.clear();
}

bool CSpyEventsManager::CurrentEventGoesToMap() const
{
    const auto* search = dynamic_cast<const SpyEvents::ESearchFinish*>(m_current);
    return search && search->IsGoToMap();
}

std::string CSpyEventsManager::CurrentEventOpenItem() const
{
    const auto* ident = dynamic_cast<const SpyEvents::ENpcItemIdent*>(m_current);
    return ident ? ident->GetOpenItem() : std::string();
}

void CSpyEventsManager::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    out.writeI32(static_cast<i32>(m_events.size()));
    i32 current = -1;
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        m_events[i]->SaveSelf(system, out);
        if (m_events[i].get() == m_current)
            current = static_cast<i32>(i);
    }
    out.writeI32(current);
}

bool CSpyEventsManager::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    // Everything is read before anything changes: a record cut short changes nothing.
    // The saved i32 count read as unsigned: a negative one is too large for any record.
    u32 count = 0;
    if (!in.readCount(count, 1))
        return false;
    const u8* flags = nullptr;
    i32 current = -1;
    if (!in.readView(flags, count) || !in.readI32(current))
        return false;

    if (count != m_events.size())
        a_log("CSpyEventsManager::LoadSelf(). Saved events difference!");
    // Flags by index as far as both lists go; the events past the saved ones keep theirs.
    const std::size_t restored = std::min<std::size_t>(count, m_events.size());
    for (std::size_t i = 0; i < restored; ++i) {
        aByteReader flag(flags + i, 1);
        m_events[i]->LoadSelf(system, flag);
    }
    const auto index = static_cast<u32>(current);
    m_current = current != -1 && index < m_events.size() ? m_events[index].get() : nullptr;
    return true;
}
