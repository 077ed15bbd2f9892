// The investigation's record and its children in the save file.
#include "spygame/model/investigation.h"

#include "ox3k/util/a_log.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/investigation_parts.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"

namespace {

// The states play can go on from once loaded: a room, a screen room or the map is played, or
// the investigation is over. A dialog state cannot as it is: every dialog is closed after a
// restart.
bool isResumable(int state)
{
    return state == kInvInRoom || state == kInvEvidenceRoom || state == kInvCardRoom || state == kInvOnMap ||
           state == kInvFinished;
}

// The states of something up over play (a dialog, the telephone call, a comic, a tip, the
// banner, the game layer's questions and notices), which a window closed over them saves.
bool isOverPlay(int state)
{
    return (state >= kInvPhoneCall && state <= kInvCard) || (state >= kInvItemIdent && state <= kInvCompleteBanner) ||
           state == kInvMultiClick || state == kInvOutOfTime || state == kInvClue || state == kInvBonusConfirm;
}

} // namespace

void CInvestigation::SaveChildren(SaveLoadSystem& system)
{
    system.SaveEntity(*m_tipEvents);
    system.SaveEntity(m_playGui->tips);
    system.SaveEntity(m_playGui->panel);
    system.SaveEntity(m_playGui->message);
    system.SaveEntity(*m_personages);
    system.SaveEntity(*m_rooms);
    system.SaveEntity(*m_events);
}

void CInvestigation::LoadChildren(SaveLoadSystem& system)
{
    system.LoadEntity(*m_tipEvents);
    system.LoadEntity(m_playGui->tips);
    system.LoadEntity(m_playGui->panel);
    system.LoadEntity(m_playGui->message);
    system.LoadEntity(*m_personages);
    system.LoadEntity(*m_rooms);
    system.LoadEntity(*m_events);
}

void CInvestigation::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    out.writeI32(m_state);
    out.writeI32(m_savedState);
    out.writeString(m_mapReturnRoom);
    out.writeString(m_currentRoom ? m_currentRoom->GetName() : std::string());
    out.writeU8(m_mapEnabled);
    out.writeU32(static_cast<u32>(m_roomStack.size()));
    for (const CBaseRoomBase* room : m_roomStack)
        out.writeString(room->GetName());
}

bool CInvestigation::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    i32 state = 0;
    i32 savedState = 0;
    std::string mapReturn;
    std::string current;
    u8 mapEnabled = 0;
    u32 count = 0;
    if (!in.readI32(state) || !in.readI32(savedState) || !in.readString(mapReturn) || !in.readString(current) ||
        !in.readU8(mapEnabled) || !in.readCount(count, 1))
        return false;
    std::vector<std::string> stackNames(count);
    for (std::string& name : stackNames) {
        if (!in.readString(name))
            return false;
    }

    // A room the save names may have left the game since: it is dropped, never kept as a null.
    const auto resolve = [this](const std::string& name) -> CBaseRoomBase* {
        if (name.empty())
            return nullptr;
        if (CBaseRoomBase* room = m_rooms->FindRoom(name))
            return room;
        a_log("CInvestigation: the saved room '%s' no longer exists and is dropped", name.c_str());
        return nullptr;
    };
    m_currentRoom = resolve(current);
    m_roomStack.clear();
    for (const std::string& name : stackNames) {
        if (CBaseRoomBase* room = resolve(name))
            m_roomStack.push_back(room);
    }
    m_state = state;
    m_savedState = savedState;
    m_mapReturnRoom = std::move(mapReturn);
    m_mapEnabled = mapEnabled;

    // A window closed over a dialog: play goes on where the dialog was opened (the room says
    // where: a room, the map or an album), and what was up comes up again once play resumes
    // (ResumeFromMenu) when it holds the player's progress. Kept as the menu keeps play.
    const int resumed = m_state == kInvInGameMenu ? m_savedState : m_state;
    m_reopen = -1;
    if (isOverPlay(resumed) && m_currentRoom) {
        m_reopen = resumed;
        m_state = kInvInGameMenu;
        m_savedState = m_currentRoom == m_mapRoom        ? kInvOnMap
                       : m_currentRoom == m_evidenceRoom ? kInvEvidenceRoom
                       : m_currentRoom == m_cardRoom     ? kInvCardRoom
                                                         : kInvInRoom;
    }
    // Play goes on only where it can: in a room that is there. Otherwise, as from a save made
    // before the entry (state 4), the investigation is entered anew.
    const bool goesOn = m_reopen != -1 || (isResumable(resumed) && (resumed == kInvFinished || m_currentRoom));
    if (m_state != kInvReady && !goesOn) {
        a_log("CInvestigation: the saved state %d cannot go on (%s); the investigation is entered again", m_state,
            m_currentRoom ? "its dialog is closed" : "no room to play");
        m_state = kInvReady;
        m_savedState = -1;
        m_currentRoom = nullptr;
        m_roomStack.clear();
    }
    // Without a room to play (an investigation finished in a close-up, or whose room is gone)
    // there is nothing to go back from: Back could never unwind the rooms stacked under it.
    if (!m_currentRoom)
        m_roomStack.clear();
    // The panel's record keeps the block a dialog put over it; play goes on outside any dialog
    // (one that comes up again blocks the panel anew), and a panel left blocked would answer
    // nothing, the Menu button neither.
    SetBlockWidgetVisible(false);

    const std::string personageName = m_personages->GetCurrentName();
    if (!personageName.empty()) {
        SelectPersonage(personageName);
        if (m_currentRoom) {
            if (CPersonage* personage = m_personages->GetCurrentPersonage()) {
                CPersonage::CRoomInfo* info = personage->GetRoomInfo();
                // The room's task texts are the room's own, as the room shows them on entry.
                m_playGui->panel.SetRoomTaskText(
                    personage->GetRoomTask(), info ? &info->taskList : nullptr, m_currentRoom->GetName());
            }
        }
    }
    return true;
}
