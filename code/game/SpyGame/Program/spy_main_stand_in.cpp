/*
 * Keeps one state variable that start-up and the menu calls move forward: each call acts only from
 * the states it accepts and is otherwise ignored, so Init, LoadData, OnResourcesLoaded and
 * GoToMainMenu must come in that order.
 */
#include "spygame/program/spy_main_stand_in.h"

#include "ox3k/util/a_log.h"
#include "spygame/base/res_manager.h"

void CSpyMainStandIn::Init(CDialogOptions* /*options*/)
{
    if (m_state == kConstructed)
        m_state = kInitialised;
}

void CSpyMainStandIn::LoadData()
{
    if (m_state == kInitialised)
        m_state = kWaitingForResources;
}

void CSpyMainStandIn::OnResourcesLoaded()
{
    // A call made while the hub is still loading changes nothing, so it has to be repeated later.
    if (m_state == kWaitingForResources && m_hub.IsLoadingDone())
        m_state = kReady;
}

void CSpyMainStandIn::GoToMainMenu()
{
    if (m_state != kConstructed && m_state != kInitialised && m_state != kWaitingForResources)
        m_state = kMainMenu;
}

void CSpyMainStandIn::ContinuePlay()
{
    if (m_state != kMainMenu && m_state != kGameOver)
        return;
    a_log("CSpyMain::ContinuePlay(). No investigation can be played yet: the player stays in the main menu");
    m_state = kMainMenu;
}

int CSpyMainStandIn::FrameMove(float /*dt*/)
{
    return m_state;
}

void CSpyMainStandIn::Reset()
{
    if (m_state != kConstructed)
        m_state = kInitialised;
}
