#include "spygame/model/investigation_parts.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"

CPersonagesPlaceholder::CPersonagesPlaceholder()
    : CInvestigationPersonages("<PersonagesManager>")
{
}

void CPersonagesPlaceholder::CreatePersonages(aOptionsFile& ini, CPlayGameGui&, CRoomsManager&)
{
    m_start.clear();
    if (ini.isExist("Personages", "StartPersonages"))
        ini.getList(m_start, "Personages", "StartPersonages");
    m_active = m_start;
    if (!m_told) {
        m_told = true;
        a_log("CPersonagesManager: personages are names only for now: no scripts, find lists or inventories");
    }
}

void CPersonagesPlaceholder::LoadLocationAI(const std::string&, const std::string&) {}

void CPersonagesPlaceholder::LoadPersonagesAI(const std::string&, const std::string&) {}

void CPersonagesPlaceholder::Restart(bool)
{
    m_active = m_start;
    m_current.clear();
}

void CPersonagesPlaceholder::Clear()
{
    m_start.clear();
    m_active.clear();
    m_current.clear();
}

bool CPersonagesPlaceholder::LoadSelf(SaveLoadSystem&, aByteReader&)
{
    return true;
}

void CPersonagesPlaceholder::SaveSelf(SaveLoadSystem&, aByteWriter&) {}

void CEventsPlaceholder::AddEvents(const std::string& path, const std::string& investigation)
{
    SetKey("SpyEventsManager : " + investigation);
    if (!m_told) {
        m_told = true;
        a_log("CSpyEventsManager: story events are not run yet; \"%s\" is not read", path.c_str());
    }
}

bool CEventsPlaceholder::LoadSelf(SaveLoadSystem&, aByteReader&)
{
    return true;
}

void CEventsPlaceholder::SaveSelf(SaveLoadSystem&, aByteWriter&) {}

CTipEventsPlaceholder::CTipEventsPlaceholder()
    : CInvestigationTipEvents("<TipEvents>")
{
}

void CTipEventsPlaceholder::Init(CPlayGameGui*, CInvestigation*)
{
    a_log("CTipEvents: tutorial tips are not triggered yet");
}

bool CTipEventsPlaceholder::LoadSelf(SaveLoadSystem&, aByteReader&)
{
    return true;
}

void CTipEventsPlaceholder::SaveSelf(SaveLoadSystem&, aByteWriter&) {}
