// The investigation's frame by state, the dialogs it opens and waits for, and where a picked
// item goes: the card, evidence or pick dialog, or straight on.
#include "spygame/model/investigation.h"

#include "investigation_helpers.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

using investigation_helpers::kDialogAnswerNo;
using investigation_helpers::kDialogClosed;

namespace {

// The states in which the player plays a room: the room takes the mouse.
bool isPlayState(int state)
{
    return state == kInvInRoom || state == kInvEvidenceRoom || state == kInvCardRoom || state == kInvOnMap;
}

// The states that wait for a dialog (or the tip balloon, or the banner) while the room behind it
// animates without taking input.
bool isDialogState(int state)
{
    // Both comparisons lean on the order of the state enum: a state inserted between kInvPhoneCall
    // and kInvCard, or between kInvTip and kInvCompleteBanner, becomes a dialog state by its
    // position alone. The comics and the in-game menu are not covered here; UpdateState treats
    // them separately.
    return (state >= kInvPhoneCall && state <= kInvCard) || state == kInvItemIdent || state == kInvEventForItem ||
           (state >= kInvTip && state <= kInvCompleteBanner);
}

} // namespace

// Runs one frame and returns the state it ended in. Outside the range from kInvInRoom to
// kInvInGameMenu nothing is updated and the state comes back unchanged.
int CInvestigation::FrameMove(float dt)
{
    if (m_state < kInvInRoom || m_state > kInvInGameMenu)
        return m_state;
    // Changes made between frames (the menu resumed, the map entered by the running game) show
    // at the start of the next frame, those of the frame at its end.
    LogStateChange();
    PointAtInventory();
    UpdateState(dt);
    LogStateChange();
    return m_state;
}

void CInvestigation::LogStateChange()
{
    if (m_state == m_loggedState)
        return;
    a_log("CInvestigation. State %d -> %d", m_loggedState, m_state);
    m_loggedState = m_state;
}

void CInvestigation::UpdateState(float dt)
{
    // The return matters: a dialog opened during UpdatePlay changes m_state, and falling through
    // would update the gui a second time and poll that dialog in the same frame.
    if (isPlayState(m_state)) {
        UpdatePlay(dt);
        return;
    }
    if (isDialogState(m_state)) {
        // The gui runs before UpdateDialogState, so a button pressed in this frame closes its
        // dialog in this frame.
        m_playGui->Update(dt);
        if (m_currentRoom)
            m_currentRoom->Update(dt, true);
    } else if (m_state == kInvComics) {
        // ExecuteComics has left the room, so only the gui moves while the scene plays.
        m_playGui->Update(dt);
    } else if (m_state == kInvInGameMenu) {
        // UpdateDialogState has no case for the menu, so this state lasts until something outside
        // the frame changes it.
        if (m_currentRoom)
            m_currentRoom->Update(dt, true);
    }
    UpdateDialogState(dt);
}

// Polls the dialog that belongs to m_state. Once it reports its end, the case hides it, lifts the
// input block, does what the event or pick put off until then, and goes back to m_savedState
// unless a step has chosen another state.
void CInvestigation::UpdateDialogState(float dt)
{
    CPlayGameGui& gui = *m_playGui;
    switch (m_state) {
    case kInvPhoneCall:
        if (gui.phoneCall.GetState() == kDialogClosed) {
            gui.phoneCall.Hide();
            // Sets the next state itself, either through GoToMap or from m_savedState, which is
            // why this case does not touch m_state.
            OnEventChangePersonages();
            SetBlockWidgetVisible(false);
        }
        break;
    case kInvPickItem:
    case kInvPickEvidence: {
        // The two pick dialogs end alike. The cast to the base gives both branches of the
        // conditional a common type.
        CDialogBase& dialog = m_state == kInvPickItem ? static_cast<CDialogBase&>(gui.pickItem) : gui.pickEvidence;
        if (m_state == kInvPickItem && m_pickedItem)
            m_pickedItem->UpdateObject(dt);
        // Hidden counts as closed too, so a dialog hidden without its button being pressed does
        // not hold the game in this state.
        if (dialog.GetState() == CDialogBase::Hidden || dialog.GetState() == kDialogClosed) {
            dialog.Hide();
            SetBlockWidgetVisible(false);
            SendPickedItemOn();
            m_state = m_savedState;
        }
        break;
    }
    case kInvCard:
        if (gui.card.GetState() == kDialogClosed) {
            gui.card.Hide();
            // Released only after the dialog is hidden, because the dialog was given a bare
            // pointer to this image.
            m_shownCard.reset();
            SetBlockWidgetVisible(false);
            SendPickedItemOn();
            m_state = m_savedState;
        }
        break;
    case kInvItemIdent:
        if (gui.itemIdent.GetState() == kDialogClosed) {
            gui.itemIdent.Hide();
            SetBlockWidgetVisible(false);
            // The item to open is read from the current event at closing time; it was not
            // remembered when the dialog opened.
            if (const std::string item = m_events->CurrentEventOpenItem(); !item.empty()) {
                if (CSpyItem* opened = m_rooms->GetItemByRef(item))
                    opened->SetVisible(true);
            }
            m_state = m_savedState;
        }
        break;
    case kInvEventForItem:
        if (gui.eventForItem.GetState() == kDialogClosed) {
            gui.eventForItem.Hide();
            SetBlockWidgetVisible(false);
            ApplyEventForItem();
            m_state = m_savedState;
        }
        break;
    case kInvComics:
        if (!gui.scenePlayer.active) {
            if (m_currentRoom)
                m_currentRoom->Enter(m_name, nullptr);
            // Restored before the next event fires. If that event opens a dialog, OpenDialog saves
            // the current state, and with kInvComics still set, closing the dialog would lead back
            // to a finished comic.
            m_state = m_savedState;
            FireNextEvent();
        }
        break;
    case kInvTip:
        if (!gui.tips.IsShown()) {
            SetBlockWidgetVisible(false);
            m_state = m_savedState;
        }
        break;
    case kInvHelpPers:
        if (gui.helpPers.GetState() == kDialogClosed) {
            SetBlockWidgetVisible(false);
            gui.helpPers.Hide();
            m_state = m_savedState;
        }
        break;
    case kInvSearchFinish:
        if (gui.searchFinish.GetState() == kDialogClosed) {
            gui.searchFinish.Hide();
            SetBlockWidgetVisible(false);
            if (m_events->CurrentEventGoesToMap() && m_mapRoom)
                GoToMap();
            else
                m_state = m_savedState;
        }
        break;
    case kInvLocationFinish:
        if (gui.locFinish.GetState() == kDialogClosed) {
            gui.locFinish.Hide();
            SetBlockWidgetVisible(false);
            // Without a map the player would wait for good in a closed dialog's state.
            if (m_mapRoom)
                GoToMap();
            else
                m_state = m_savedState;
        }
        break;
    case kInvSolveConfirm:
        // Code 3 solves the room and then closes, code 4 only closes, and any other value keeps
        // waiting.
        if (const int answer = gui.solveConfirm.GetState(); answer == kDialogClosed || answer == kDialogAnswerNo) {
            if (answer == kDialogClosed && m_currentRoom)
                m_currentRoom->Solve();
            SetBlockWidgetVisible(false);
            gui.solveConfirm.Hide();
            m_state = m_savedState;
        }
        break;
    case kInvCompleteBanner:
        if (!gui.banner.IsRunning())
            EndBanner();
        break;
    default:
        break;
    }
}

void CInvestigation::EndBanner()
{
    m_playGui->banner.Stop();
    SetBlockWidgetVisible(false);
    // As after a comic, the state goes back before FireNextEvent, so a dialog opened by the next
    // event does not save the banner as its return state.
    m_state = m_savedState;
    if (!FireNextEvent() && m_currentRoom)
        m_currentRoom->Enter(m_name, nullptr);
}

// Cuts a running banner short and returns the state that follows, which may be a new dialog's if
// EndBanner fired another event.
int CInvestigation::EndForClose()
{
    if (m_state == kInvCompleteBanner)
        EndBanner();
    return m_state;
}

void CInvestigation::RoutePickedItem()
{
    m_pickedItem = m_currentRoom->GetPickedItem();
    if (!m_pickedItem) {
        // The room logs a pick done without an item and takes the mouse again.
        m_currentRoom->PutPickedItemToInventory();
        return;
    }
    std::string about;
    std::string clickUse;
    if (CPersonage* personage = m_personages->GetCurrentPersonage()) {
        // The focus is set before the two questions below, since they take no item name and answer
        // for the focused item.
        personage->SetFocusedItem(m_pickedItem->GetName());
        about = personage->GetFocusedItemAbout();
        clickUse = personage->GetFocusedItemClickUse();
    }
    // An item whose dialog cannot open goes on at once rather than waiting in the room for good.
    if (!ShowPickedItem(about, clickUse))
        SendPickedItemOn();
}

// The first match wins: in the card room an item opens as a card even if its click use is
// "EVIDENCE". False means that no dialog is waiting, and the caller passes the item on.
bool CInvestigation::ShowPickedItem(const std::string& about, const std::string& clickUse)
{
    if (m_currentRoom == m_cardRoom || clickUse == "INVCARD")
        return ShowInvCard(m_pickedItem->GetName());
    if (clickUse == "EVIDENCE")
        return ShowPickEvidence(about);
    if (!about.empty())
        return ShowPickItem(about);
    return false;
}

bool CInvestigation::ShowPickEvidence(const std::string& about)
{
    CDialogPickEvidence& dialog = m_playGui->pickEvidence;
    if (!OpenDialog(dialog, kInvPickEvidence, CDialogPickEvidence::kWindowName))
        return false;
    CSpyItem& item = *m_pickedItem;
    dialog.SetContent(item.GetWidth() + CDialogPickEvidence::kBoxMargin,
        item.GetHeight() + CDialogPickEvidence::kBoxMargin, m_resources->GetString(about, m_currentRoom->GetName()));
    item.SetScale(item.GetInitialScale(), false, true);
    const aRect16 box = dialog.GetItemBoxRect();
    // Centres the item in the box: with box.x 200, box.width 140 and an item 100 wide, x becomes
    // 200 + 40 / 2 = 220.
    item.SetPositionInt(static_cast<i16>(box.x + (box.width - item.GetWidth()) / 2),
        static_cast<i16>(box.y + (box.height - item.GetHeight()) / 2), true);
    return true;
}

bool CInvestigation::ShowPickItem(const std::string& about)
{
    CDialogPickItem& dialog = m_playGui->pickItem;
    dialog.SetText(m_resources->GetString(about, m_currentRoom->GetName()));
    if (!OpenDialog(dialog, kInvPickItem, "PickItem"))
        return false;
    const aRect16 area = dialog.GetScreenRect();
    m_pickedItem->SetPosition(static_cast<float>(area.x) + 45.0f, static_cast<float>(area.y) + 50.0f, false);
    m_pickedItem->SetVisible(false);
    return true;
}

bool CInvestigation::ShowInvCard(const std::string& card)
{
    return OpenCardDialog(m_playGui->card, CDialogInvCard::kWindowName, card);
}

bool CInvestigation::OpenCardDialog(CDialogInvCard& dialog, const char* window, const std::string& card)
{
    // The cast gives null both without a card room and for a room of another class; either way the
    // card counts as not found.
    auto* cards = dynamic_cast<CInvCards*>(m_cardRoom);
    std::shared_ptr<aImage> image = cards ? cards->GetCardImage(card) : nullptr;
    if (!image) {
        a_log("CInvestigation:ShowInvCard(). Not find investigation card '%s'.", card.c_str());
        return false;
    }
    dialog.SetCardImage(image.get());
    if (!OpenDialog(dialog, kInvCard, window)) {
        dialog.SetCardImage(nullptr);
        return false;
    }
    // Kept only once the dialog is open. The local pointer ends with this method, so without this
    // the dialog could be left drawing a freed image; the failure path above clears the dialog's
    // pointer for the same reason.
    m_shownCard = std::move(image);
    return true;
}

// Shows the dialog and then asks whether it really became visible. On failure the block is lifted
// and neither m_state nor m_savedState has changed, so the caller can carry on as if nothing had
// opened.
bool CInvestigation::OpenDialog(CDialogBase& dialog, int state, const char* name)
{
    SetBlockWidgetVisible(true);
    dialog.Show();
    if (!dialog.IsVisible()) {
        SetBlockWidgetVisible(false);
        a_log("CInvestigation: the dialog '%s' cannot be shown; the play goes on without it.", name);
        return false;
    }
    // There is room for one return state only: opening a dialog from another dialog's state would
    // overwrite the play state to go back to.
    m_savedState = m_state;
    m_state = state;
    return true;
}

void CInvestigation::SetBlockWidgetVisible(bool visible)
{
    if (GUI::Widget* block = m_playGui->panel.GetBlockWidget())
        block->SetVisible(visible);
}

void CInvestigation::SendPickedItemOn()
{
    if (m_pickedItem && m_currentRoom)
        m_currentRoom->PutPickedItemToInventory();
    // Cleared even when there was no room to take the item, so a second call does nothing.
    m_pickedItem = nullptr;
}
