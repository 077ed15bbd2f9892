// The game's own investigation: the clock of the timed rooms and the game's own story events.
#include "spygame/model/marnoth_investigation.h"

#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/spy_event_classes.h"
#include "spygame/model/spy_events.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <algorithm>

using namespace SpyEvents;

CMarnothInvestigation::~CMarnothInvestigation() = default;

void CMarnothInvestigation::Load(const std::string& baseFolder, const std::string& name)
{
    if (m_state == kInvConstructed)
        return;
    CInvestigation::Load(baseFolder, name);
    aOptionsFile& ini = GetIni();
    if (ini.selectSection("Timer")) {
        const int warning = ini.getKeyInt("WarningTime");
        const int all = ini.getKeyInt("AllTime");
        m_clock.Setup(static_cast<float>(all), static_cast<float>(warning), kBlinkPeriod, kBlinkCount);
    } else {
        m_clock.Setup(static_cast<float>(kDefaultAllTime), static_cast<float>(kDefaultWarningTime), kBlinkPeriod,
            kBlinkCount);
    }
    m_noISpyRooms.clear();
    if (ini.selectSection("Main")) {
        std::vector<std::string> names;
        ini.getKeyList(names, "NoISpyRooms");
        for (const std::string& room : names) {
            if (CBaseRoomBase* found = m_rooms->GetRoom(room))
                m_noISpyRooms.push_back(found);
            else
                a_log("CMarnothInvestigation. Cann't find room: \"%s\" !", room.c_str());
        }
    }
}

void CMarnothInvestigation::Build()
{
    const bool building = m_state == kInvLoaded;
    CInvestigation::Build();
    if (!building || m_state != kInvBuilt)
        return;
    if (aSoundManager* sounds = m_services.hub.GetSoundManager())
        m_bonusSound = sounds->GetSound("bonus", "");
    m_clock.Init(m_services.hub, kClockGroup);
}

void CMarnothInvestigation::Restart(bool next)
{
    CInvestigation::Restart(next);
    if (m_state != kInvReady)
        return;
    m_clock.SetRemaining(m_clock.GetTotal());
    m_clock.Update(0.0f);
    m_clock.ClearElapsed();
    m_playGui->panel.ShowContinueButton(false);
}

void CMarnothInvestigation::UpdatePlay(float dt)
{
    if (m_state == kInvInRoom && IsTimedRoom(m_currentRoom))
        m_clock.Update(dt);
    CInvestigation::UpdatePlay(dt);
    // The panel keeps the code of this frame's click until it is drawn.
    auto& panel = m_playGui->panel;
    if (panel.GetState() == CMarnothDialogSpyGamePanel::ResultContinue && !panel.IsContinueButtonTransparent())
        panel.ShowContinueButton(false);
}

void CMarnothInvestigation::Render()
{
    CInvestigation::Render();
    switch (m_state) {
    case kInvComics:
    case kInvSolveConfirm:
    case kInvCompleteBanner:
    case kInvFinished:
    case kInvInGameMenu:
        return;
    default:
        break;
    }
    // The clock shows the time only while it runs; elsewhere it reads "pause", and back in a
    // timed room it waits a few frames before it shows the time again.
    if (m_state == kInvInRoom && IsTimedRoom(m_currentRoom))
        m_clock.RefreshPause();
    else
        m_clock.Pause();
}

bool CMarnothInvestigation::FireNextEvent()
{
    bool fired = CInvestigation::FireNextEvent();
    while (fired && m_state == kInvOnMap)
        fired = CInvestigation::FireNextEvent();
    return fired;
}

bool CMarnothInvestigation::ExecuteEvent(CSpyEventBase& event)
{
    const bool handled = CInvestigation::ExecuteEvent(event);
    if (dynamic_cast<EInvestigationClose*>(&event)) {
        // The rooms manager's map keeps the rooms in name order.
        for (const auto& [name, room] : m_rooms->GetRooms()) {
            if (room)
                room->SaveSpecialInfo();
        }
        return handled;
    }
    if (handled)
        return true;
    if (auto* bonus = dynamic_cast<EBonusEvent*>(&event)) {
        ExecuteBonus(*bonus);
    } else if (auto* tip = dynamic_cast<ETipEvent*>(&event)) {
        ExecuteTip(*tip);
    } else if (auto* shown = dynamic_cast<EContinueEvent*>(&event)) {
        auto& panel = m_playGui->panel;
        panel.ShowContinueButton(shown->IsShowButton());
        if (shown->IsShowButton()) {
            if (auto* gui = dynamic_cast<CMarnothPlayGameGui*>(m_playGui))
                gui->PlaceContinueParticles();
            if (m_bonusSound)
                m_bonusSound->play();
        }
    } else if (auto* swap = dynamic_cast<ESwapEvidencesEvent*>(&event)) {
        if (auto* dockets = dynamic_cast<CInvDockets*>(m_evidenceRoom))
            dockets->SwapEvidences(swap->GetItemFrom(), swap->GetItemTo(), swap->GetNewAbout());
    } else {
        return false;
    }
    return true;
}

void CMarnothInvestigation::ExecuteBonus(const EBonusEvent& event)
{
    const auto* room = dynamic_cast<const CRoomBase*>(m_currentRoom);
    if (!m_currentRoom || (room && room->m_solved))
        return;
    auto* gui = dynamic_cast<CMarnothPlayGameGui*>(m_playGui);
    if (const int seconds = event.GetAddTime(); seconds != 0) {
        // Both move, so the hands (the elapsed time) stay where they are.
        m_clock.SetRemaining(m_clock.GetRemaining() + static_cast<float>(seconds));
        m_clock.SetTotal(m_clock.GetTotal() + static_cast<float>(seconds));
        if (gui)
            gui->PlaceTimeBonusParticles();
        if (m_bonusSound)
            m_bonusSound->play();
    }
    const int hints = event.GetAddHints();
    if (hints == 0)
        return;
    CDialogSpyGamePanel& panel = m_playGui->panel;
    if (IsTimedRoom(m_currentRoom))
        panel.SetHintsCount(panel.GetHintsCount() + hints);
    else
        panel.AddHints(hints);
    if (gui)
        gui->PlaceHintsBonusParticles();
    if (m_bonusSound)
        m_bonusSound->play();
}

void CMarnothInvestigation::ExecuteTip(const ETipEvent& event)
{
    m_playGui->tips.DisableTip(event.GetTipText(), event.IsDisable());
    if (event.IsDisable() || !m_currentRoom)
        return;
    CSpyItemManager* items = m_currentRoom->GetItemManager();
    if (!items)
        return;
    for (const std::string& name : event.GetItemNames()) {
        if (items->HasItem(name))
            ShowItemTip(m_currentRoom->GetItem(name), event.GetTipText(), event.IsOnlyAddToList());
    }
}

bool CMarnothInvestigation::IsTimedRoom(const CBaseRoomBase* room) const
{
    return room && std::find(m_noISpyRooms.begin(), m_noISpyRooms.end(), room) == m_noISpyRooms.end();
}

bool CMarnothInvestigation::IsEvidenceRoomLocked() const
{
    const auto* dockets = dynamic_cast<const CInvDockets*>(m_evidenceRoom);
    return dockets && dockets->m_albumEmpty;
}

bool CMarnothInvestigation::IsCardRoomLocked() const
{
    const auto* cards = dynamic_cast<const CInvCards*>(m_cardRoom);
    return cards && cards->m_albumEmpty;
}

void CMarnothInvestigation::ShowItemTip(CSpyItem* item, const std::string& tip, bool onlyAddToList)
{
    if (m_state != kInvInRoom || !item || !m_playGui->tips.IsTipActive(tip))
        return;
    if (auto* room = dynamic_cast<CRoomBase*>(m_currentRoom))
        room->SetToolTip(item, tip);
    if (onlyAddToList || !m_services.profiles.Current().showTips)
        return;
    const aVector2 at = item->GetPosition();
    const int x = static_cast<int>(at.x + static_cast<float>(item->GetWidth()) / 2);
    const int y = static_cast<int>(at.y + static_cast<float>(item->GetHeight()) / 2);
    if (!m_playGui->ShowTip(tip, x, y, m_resources->GetString(tip, m_name)))
        return;
    m_savedState = m_state;
    m_state = kInvTip;
}

bool CMarnothInvestigation::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    // The investigation's part applies as it is read; a clock's part that is refused after it
    // takes it back, so that a refused record changes nothing.
    std::vector<u8> before;
    aByteWriter kept(before);
    CInvestigation::SaveSelf(system, kept);
    if (!CInvestigation::LoadSelf(system, in))
        return false;
    if (m_clock.Load(in))
        return true;
    aByteReader back(before.data(), before.size());
    CInvestigation::LoadSelf(system, back);
    return false;
}

void CMarnothInvestigation::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CInvestigation::SaveSelf(system, out);
    m_clock.Save(out);
}
