/*
 * Fills the place of the tutorial tips without triggering one: Init only logs, and LoadSelf reads
 * nothing because SaveSelf writes nothing.
 */
#include "spygame/model/investigation_parts.h"

#include "ox3k/util/a_log.h"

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
