#include "spygame/model/investigation_parts.h"

#include "ox3k/util/a_log.h"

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
