// The investigation while it is played: the frame as far as the lifecycle needs it (the panel's
// Back, Map, Menu and Hints buttons and the current room's own play), picked items sent on to
// the inventory, the inventory strip and the item on the cursor, going back and onto the map,
// and the drawing. Doors, close-ups, the dialogs the investigation opens and the developer item
// locator come with the investigation's frame.
#include "spygame/model/investigation.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/sound/a_sound.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"

namespace {

// The states in which the player plays a room: the room takes the mouse.
bool isPlayState(int state)
{
    return state == kInvInRoom || state == kInvEvidenceRoom || state == kInvCardRoom || state == kInvOnMap;
}

} // namespace

int CInvestigation::FrameMove(float dt)
{
    if (m_state < kInvInRoom || m_state > kInvInGameMenu)
        return m_state;
    if (isPlayState(m_state)) {
        UpdatePlay(dt);
    } else if (m_state == kInvInGameMenu) {
        if (m_currentRoom)
            m_currentRoom->Update(dt, true);
    } else if (m_state != kInvFinished) {
        TellOnce(m_toldFrame, "the dialogs the investigation opens are not run yet");
        m_playGui->Update(dt);
        if (m_currentRoom)
            m_currentRoom->Update(dt, true);
    }
    return m_state;
}

void CInvestigation::UpdatePlay(float dt)
{
    CDialogSpyGamePanel& panel = m_playGui->panel;
    panel.SetHintsEnabled(m_currentRoom && m_currentRoom->CanShowHint());
    m_playGui->Update(dt);
    if (CPersonageInventory* inventory = m_personages->GetCurrentInventory())
        inventory->Update(dt);
    if (m_highlightPhase != -1.0f) {
        m_highlightPhase += dt * 3.0f;
        if (m_highlightPhase > 1.0f)
            m_highlightPhase = 0.0f;
    }

    switch (panel.GetState()) {
    case CDialogSpyGamePanel::ResultBack:
        GoBack();
        break;
    case CDialogSpyGamePanel::ResultMap:
        GoToMap();
        break;
    case CDialogSpyGamePanel::ResultMenu:
        m_savedState = m_state;
        m_state = kInvInGameMenu;
        return;
    case CDialogSpyGamePanel::ResultHintTaken:
        if (m_currentRoom)
            m_currentRoom->ShowHint();
        break;
    case CDialogSpyGamePanel::ResultClues:
    case CDialogSpyGamePanel::ResultEvidences:
    case CDialogSpyGamePanel::ResultSolve:
        TellOnce(m_toldFrame, "the evidence and card rooms and the Solve button are not run yet");
        break;
    default:
        break;
    }

    if (!m_currentRoom)
        return;
    const bool screenRoom = m_currentRoom == m_evidenceRoom || m_currentRoom == m_cardRoom;
    if (!screenRoom && m_currentRoom->m_state != kRoomPickFlying && FireNextEvent())
        return;
    const RoomState result = m_currentRoom->Update(dt, false);
    if (result == kRoomPickDone)
        RoutePickedItem();
    else if (result == kRoomDoorClicked || result == kRoomZoomRoomClicked)
        TellOnce(m_toldFrame, "doors and close-ups are not followed yet");
    else
        UpdateCursorItem();
}

void CInvestigation::RoutePickedItem()
{
    m_pickedItem = m_currentRoom->GetPickedItem();
    CPersonage* personage = m_personages->GetCurrentPersonage();
    if (m_pickedItem && personage) {
        personage->SetFocusedItem(m_pickedItem->GetName());
        const std::string about = personage->GetFocusedItemAbout();
        const std::string clickUse = personage->GetFocusedItemClickUse();
        // The card, evidence and pick dialogs come with the investigation's frame; until then the
        // item goes on as if no dialog had been asked for, so that it is not held up for good.
        if (m_currentRoom == m_cardRoom || clickUse == "INVCARD" || clickUse == "EVIDENCE" || !about.empty())
            TellOnce(m_toldPickDialogs, "the card, evidence and pick dialogs are not shown yet");
    }
    m_currentRoom->PutPickedItemToInventory();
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
    if (m_currentRoom) {
        m_currentRoom->Leave();
        if (aSound* sound = m_currentRoom->m_soundOnBack ? m_currentRoom->m_soundOnBack : m_zoomOutSound)
            sound->play(false);
    }
    if (m_roomStack.empty()) {
        GoToMap();
        return false;
    }
    // Looked up again by name: the stack may hold a room its investigation has let go.
    const std::string name = m_roomStack.back()->GetName();
    m_roomStack.pop_back();
    CBaseRoomBase* room = m_rooms->FindRoom(name);
    if (!room || room == m_mapRoom) {
        GoToMap();
        return false;
    }
    EnterRoom(room);
    UpdateNavigationButtons();
    if (m_roomStack.empty())
        m_playGui->panel.SetMapEnabled(m_mapRoom && m_mapEnabled);
    m_state = kInvInRoom;
    return true;
}

int CInvestigation::OnWindowMessage(u32 message, u64, i64)
{
    if (message == kItemLocatorMessage)
        TellOnce(m_toldLocator, "the developer item locator is not run yet");
    return 0;
}

void CInvestigation::Render()
{
    if (m_state < kInvInRoom || m_state == kInvFinished || m_state > kInvInGameMenu)
        return;
    if (m_state != kInvComics)
        DrawRoom();
    m_playGui->Draw();
    if (isPlayState(m_state) || m_state == kInvTip || m_state == kInvCompleteBanner) {
        if (m_currentRoom)
            m_currentRoom->DrawCursorItem();
    }
}

void CInvestigation::DrawRoom()
{
    if (m_currentRoom)
        m_currentRoom->Draw();
}
