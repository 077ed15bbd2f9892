#include "spygame/model/spy_event_classes.h"
#include "spygame/model/spy_events.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"

#include <algorithm>

namespace {

template <class Event> std::unique_ptr<CSpyEventBase> makeIfNamed(const std::string& className)
{
    return className == Event::GetClassStaticName() ? std::make_unique<Event>() : nullptr;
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
    aOptionsFile ini;
    ini.load(path);
    AddEventsFrom(ini, investigation);
}

void CSpyEventsManager::AddEventsFrom(aOptionsFile& ini, const std::string& investigation)
{
    if (!m_investigation)
        return;
    SetKey(kKeyPrefix + investigation);
    for (ini.firstSection(); !ini.isSectionsEnd(); ini.nextSection()) {
        const std::string className = ini.getSectionName();
        std::unique_ptr<CSpyEventBase> event = CreateEvent(className);
        if (!event) {
            a_log("CSpyEventsManager::AddEvents(). Investigation '%s', not find class for event '%s'", investigation.c_str(),
                className.c_str());
            continue;
        }
        event->Init(m_investigation, this);
        event->ReadFromIniFile(ini);
        const char* madeName = event->GetClassName();
        m_events.push_back(std::move(event));
        if (className != madeName)
            a_log("Warning, class '%s' return difference names in methods GetClassStaticName() and GetClassName().",
                className.c_str());
    }
    // A name may now find an event it did not find before.
    for (const auto& event : m_events)
        event->LinkEvents();
}

CSpyEventBase* CSpyEventsManager::GetNextReadyEvent()
{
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
