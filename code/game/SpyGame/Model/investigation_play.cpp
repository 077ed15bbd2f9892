// The investigation while a room, the map or a screen room is played: the panel's buttons, the
// story events, what the current room reports (a door, a close-up, a picked item), the stack of
// rooms to go back through, the inventory strip and the item on the cursor, and the developer
// item locator.
#include "spygame/model/investigation.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/game_ini.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

namespace {

// The developer item locator's requests (the message's wParam).
enum LocatorRequest : u64 { kLocatorClear = 0, kLocatorAppend = 1, kLocatorGo = 2 };

} // namespace

void CInvestigation::UpdatePlay(float dt)
{
    UpdatePlayGui(dt);
    if (!ActOnPanel() || !m_currentRoom || FireStoryEvents())
        return;
    UpdateRoom(dt);
}

void CInvestigation::UpdatePlayGui(float dt)
{
    m_playGui->panel.SetHintsEnabled(m_currentRoom && m_currentRoom->CanShowHint());
    m_playGui->Update(dt);
    if (CPersonageInventory* inventory = m_personages->GetCurrentInventory())
        inventory->Update(dt);
    if (m_highlightPhase != -1.0f) {
        m_highlightPhase += dt * kHighlightPhaseRate;
        if (m_highlightPhase > 1.0f)
            m_highlightPhase = 0.0f;
    }
}

void CInvestigation::PointAtInventory()
{
    CPersonageInventory* inventory = m_personages ? m_personages->GetCurrentInventory() : nullptr;
    if (!inventory)
        return;
    if (m_services.input)
        inventory->PointAt(static_cast<i16>(m_services.input->cursorX), static_cast<i16>(m_services.input->cursorY));
    // What the strip gave the cursor and the cursor no longer holds was used up, or went back.
    if (!m_currentRoom || !m_currentRoom->GetItemOnCursor())
        inventory->Settle();
}

bool CInvestigation::ActOnPanel()
{
    switch (m_playGui->panel.GetState()) {
    case CDialogSpyGamePanel::ResultBack:
        GoBack();
        break;
    case CDialogSpyGamePanel::ResultMap:
        GoToMap();
        break;
    case CDialogSpyGamePanel::ResultMenu:
        // The menu stops the frame at once: neither the events nor the room run in it.
        HoldForMenu();
        return false;
    case CDialogSpyGamePanel::ResultClues:
        GoToCardRoom();
        break;
    case CDialogSpyGamePanel::ResultEvidences:
        GoToEvidenceRoom();
        break;
    case CDialogSpyGamePanel::ResultHintTaken:
        if (m_currentRoom)
            m_currentRoom->ShowHint();
        break;
    case CDialogSpyGamePanel::ResultSolve:
        OpenDialog(m_playGui->solveConfirm, kInvSolveConfirm, "SolveConfirm");
        break;
    default:
        break;
    }
    return true;
}

bool CInvestigation::FireStoryEvents()
{
    // Events wait while a pick flies and while the evidence or card room is looked at.
    const bool screenRoom = m_currentRoom == m_evidenceRoom || m_currentRoom == m_cardRoom;
    return !screenRoom && m_currentRoom->m_state != kRoomPickFlying && FireNextEvent();
}

int CInvestigation::UpdateRoom(float dt)
{
    const RoomState result = m_currentRoom->Update(dt, false);
    switch (result) {
    case kRoomDoorClicked:
        FollowDoor(false);
        break;
    case kRoomZoomRoomClicked:
        FollowDoor(true);
        break;
    case kRoomPickDone:
        RoutePickedItem();
        break;
    default:
        UpdateCursorItem();
        if (m_tipEvents->Update(dt)) {
            m_savedState = m_state;
            m_state = m_playGui->helpPers.IsVisible() ? kInvHelpPers : kInvTip;
        }
        break;
    }
    return result;
}

void CInvestigation::FollowDoor(bool closeUp)
{
    CBaseRoomBase* from = m_currentRoom;
    CDialogSpyGamePanel& panel = m_playGui->panel;
    const bool mapWasEnabled = panel.IsMapEnabled();
    if (closeUp) {
        panel.SetMapEnabled(false);
        m_roomStack.push_back(from);
    }
    CSpyItem* handed = from->GetItemToPass();
    // Asking for the target leaves the room.
    const std::string target = closeUp ? from->GetZoomRoomTarget() : from->GetDoorTarget();
    if (!closeUp && target == kBackTarget) {
        GoBack();
        return;
    }
    CBaseRoomBase* room = m_rooms->GetRoom(target);
    if (!room) {
        // The room was left already; the frame needs a room, so the player stays where he was.
        a_log("CInvestigation: the %s of '%s' leads to no room '%s'; '%s' is entered again.",
            closeUp ? "close-up" : "door", from->GetName().c_str(), target.c_str(), from->GetName().c_str());
        if (closeUp) {
            m_roomStack.pop_back();
            panel.SetMapEnabled(mapWasEnabled);
        }
        EnterRoom(from, handed);
        return;
    }
    if (closeUp && !room->m_soundOnEntry && m_zoomInSound)
        m_zoomInSound->play(false);
    EnterRoom(room, handed);
    UpdateNavigationButtons();
    if (!closeUp && m_state == kInvOnMap) {
        m_mapReturnRoom = room->GetName();
        panel.SetMapEnabled(m_mapEnabled && m_mapRoom);
        m_state = kInvInRoom;
    } else if (m_roomStack.empty()) {
        // The room left may have shown the button as its own rule had it (an aside off the
        // map's ways, say); the room entered has its own.
        UpdateMapButton();
    }
}

void CInvestigation::UpdateCursorItem()
{
    CPersonageInventory* inventory = m_personages->GetCurrentInventory();
    CBaseRoomBase* room = m_currentRoom;
    aInputServer* input = m_services.input;
    if (!inventory || !room || !input || !room->GetProperties()->m_inventoryEnabled || room->m_state == kRoomPickFlying)
        return;
    if (input->buttonStates[0] != aInputServer::Pressed)
        return;
    const i16 x = static_cast<i16>(input->cursorX);
    const i16 y = static_cast<i16>(input->cursorY);
    CSpyItem* carried = room->GetItemOnCursor();
    if (carried) {
        if (carried->IsInventoryItem() && inventory->GetStrip().Holds(x, y) && inventory->DropItemAt(x, y, carried))
            room->SetItemOnCursor(nullptr, nullptr, nullptr);
        return;
    }
    CSpyItem* taken = inventory->TakeItemAt(x, y);
    if (!taken)
        return;
    room->SetItemOnCursor(taken, nullptr, nullptr);
    // A room that does not take the item (one that keeps its cursor for itself) must not lose
    // it: it goes back to its cell.
    if (room->GetItemOnCursor() != taken)
        inventory->ReturnItem(taken);
}

bool CInvestigation::GoBack()
{
    m_playGui->message.Hide();
    if (!m_currentRoom)
        return false;
    if (m_roomStack.empty() && !m_mapRoom) {
        a_log("CInvestigation::GoBack(). No room to go back to and no map; staying in '%s'.",
            m_currentRoom->GetName().c_str());
        // A door "_BACK" has left the room already (asking for its target does): it takes the
        // mouse again.
        if (!m_currentRoom->IsActive())
            EnterRoom(m_currentRoom);
        return false;
    }
    m_currentRoom->Leave();
    if (aSound* sound = m_currentRoom->m_soundOnBack ? m_currentRoom->m_soundOnBack : m_zoomOutSound)
        sound->play(false);
    if (m_roomStack.empty()) {
        GoToMap();
        return false;
    }
    // Looked up again by name: the room may have gone from the rooms manager since.
    const std::string name = m_roomStack.back()->GetName();
    m_roomStack.pop_back();
    CBaseRoomBase* room = m_rooms->FindRoom(name);
    if (!room) {
        GoToMapOrStay(("the room '" + name + "' to go back to is gone").c_str());
        return false;
    }
    if (room == m_mapRoom) {
        GoToMap();
        return false;
    }
    // The close-up or album lay over this room: back in it without its entry text, which would
    // come up over the scene and take the player's first click there to close itself.
    EnterRoom(room, nullptr, true);
    UpdateNavigationButtons();
    if (m_roomStack.empty())
        UpdateMapButton();
    m_state = kInvInRoom;
    return true;
}

void CInvestigation::GoToMapOrStay(const char* why)
{
    if (m_mapRoom) {
        a_log("CInvestigation::GoBack(). %s; going to the map.", why);
        GoToMap();
        return;
    }
    a_log("CInvestigation::GoBack(). %s; staying in '%s'.", why, m_currentRoom->GetName().c_str());
    EnterRoom(m_currentRoom);
    UpdateNavigationButtons();
}

bool CInvestigation::GoToEvidenceRoom()
{
    return GoToScreenRoom(m_evidenceRoom, kInvCardRoom, kInvEvidenceRoom);
}

bool CInvestigation::GoToCardRoom()
{
    return GoToScreenRoom(m_cardRoom, kInvEvidenceRoom, kInvCardRoom);
}

bool CInvestigation::GoToScreenRoom(CBaseRoomBase* room, int otherScreenState, int state)
{
    if (!room)
        return false;
    if (m_state != kInvInRoom && m_state != kInvOnMap && m_state != kInvReady && m_state != otherScreenState)
        return false;
    // From a room or the map the player comes back to it; from the other album Back goes on
    // where that one would have gone.
    if ((m_state == kInvInRoom || m_state == kInvOnMap) && m_currentRoom)
        m_roomStack.push_back(m_currentRoom);
    if (m_currentRoom)
        m_currentRoom->Leave();
    EnterRoom(room);
    UpdateNavigationButtons();
    // The album's own button is off while it is open; the Clues button is the card room's
    // business only when the evidence room opens.
    const bool evidence = room == m_evidenceRoom;
    EnableEvidenceRoomButton(!evidence && m_evidenceRoom != nullptr);
    if (evidence)
        EnableCardRoomButton(m_cardRoom != nullptr);
    m_state = state;
    return true;
}

int CInvestigation::OnWindowMessage(u32 message, u64 wParam, i64 lParam)
{
    if (message != kItemLocatorMessage || !IsItemLocatorOpen())
        return 0;
    switch (wParam) {
    case kLocatorClear:
        m_locatorText.clear();
        break;
    case kLocatorAppend:
        m_locatorText.push_back(static_cast<char>(lParam & 0xFF));
        break;
    case kLocatorGo:
        LocateItem();
        break;
    default:
        break;
    }
    return 0;
}

void CInvestigation::LocateItem()
{
    const std::size_t dot = m_locatorText.find('.');
    const std::string roomName = m_locatorText.substr(0, dot);
    const std::string itemName = dot == std::string::npos ? std::string() : m_locatorText.substr(dot + 1);
    if (m_rooms->RoomExists(roomName)) {
        CBaseRoomBase* room = m_rooms->FindRoom(roomName);
        CBaseRoomBase* before = m_currentRoom;
        if (room == m_mapRoom && room != m_currentRoom)
            GoToMap();
        else if (room == m_evidenceRoom && room != m_currentRoom)
            GoToEvidenceRoom();
        else if (room == m_cardRoom && room != m_currentRoom)
            GoToCardRoom();
        if (m_currentRoom == before && room && room != m_currentRoom) {
            if (m_currentRoom) {
                m_roomStack.push_back(m_currentRoom);
                m_currentRoom->Leave();
            }
            EnterRoom(room);
            UpdateNavigationButtons();
        }
    }
    m_highlights.clear();
    if (!m_currentRoom)
        return;
    CSpyItemManager* items = m_currentRoom->GetItemManager();
    if (items->HasItem(itemName)) {
        m_highlights.push_back(m_currentRoom->GetItem(itemName));
    } else if (const CSpyItemManager::ItemQueue* group = items->GetISpyGroup(itemName)) {
        m_highlights.assign(group->begin(), group->end());
        if (m_highlightPhase == -1.0f)
            m_highlightPhase = 0.0f;
    }
}
