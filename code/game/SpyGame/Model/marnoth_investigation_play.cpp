// The game's investigation while a room, the map or an album room is played: the clock and its
// running out, the panel's Continue and bonus buttons, the rooms' tooltips, the clue and card
// dialogs of picked items, and the penalty for clicking about the scene at random.
#include "spygame/model/marnoth_investigation.h"

#include "investigation_helpers.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/room_base.h"
#include "spygame/scene/spy_item.h"

using investigation_helpers::playOnce;

namespace {

// The album's thumbnail of a docket is named after it with this in front: a docket clicked in
// the album comes by its thumbnail's name, one picked in a room by its own.
const std::string kThumbnailPrefix = "ICO_";

} // namespace

// Each step may end the frame, and the order matters: the clock runs first because running out
// changes m_state, and story events and tooltips go before the room's own update so that it does
// not run under a dialog or tip they open.
void CMarnothInvestigation::UpdatePlay(float dt)
{
    if (IsPaused() || !RunClock(dt))
        return;
    UpdatePlayGui(dt);
    if (!ActOnPanel())
        return;
    ActOnGamePanel();
    if (!m_currentRoom || FireStoryEvents() || ShowPendingToolTip())
        return;
    // UpdateRoom can change m_state, so the state is kept beforehand to recognise the step from
    // the map into a room.
    const int before = m_state;
    const int result = UpdateRoom(dt);
    // From the map into a room the Map button leads back, whatever the map-enabled flag says.
    if (result == kRoomDoorClicked && before == kInvOnMap && m_state == kInvInRoom)
        m_playGui->panel.SetMapEnabled(true);
    // A click the room answered with a door, a zoom room or a pick is no random click.
    // CountMisclicks is then not called at all, so its timer does not advance in that frame
    // either.
    const bool reported = result == kRoomDoorClicked || result == kRoomZoomRoomClicked || result == kRoomPickDone;
    if (!reported && CountMisclicks(dt))
        return;
    UpdateGameButtons();
}

// Returns false only in the frame the time runs out. In an untimed room the clock stands still and
// the clicks counted so far are kept, while outside a room they are forgotten. A remainder of
// exactly 0 already counts as run out.
bool CMarnothInvestigation::RunClock(float dt)
{
    if (m_state != kInvInRoom) {
        ForgetClicks();
        return true;
    }
    if (!IsTimedRoom(m_currentRoom))
        return true;
    m_clock.Update(dt);
    if (m_clock.GetRemaining() > 0)
        return true;
    playOnce(m_timeOutSound);
    if (CMarnothPlayGameGui* gui = GameGui(); gui && OpenDialog(gui->outOfTime, kInvOutOfTime, "MessageOutOfTime")) {
        playOnce(m_dialogSound);
    } else {
        // Without its dialog the restart comes at once rather than never.
        m_savedState = m_state;
        // FrameMove returns early in this state, so no later frame runs the clock down or plays
        // the sound again.
        m_state = kInvRestartRequested;
    }
    return false;
}

void CMarnothInvestigation::ActOnGamePanel()
{
    CMarnothDialogSpyGamePanel& panel = m_playGui->panel;
    switch (panel.GetState()) {
    case CMarnothDialogSpyGamePanel::ResultContinue:
        // The panel keeps the code of this frame's click until it is drawn. A transparent button
        // (in the album rooms) stays.
        if (!panel.IsContinueButtonTransparent())
            panel.ShowContinueButton(false);
        break;
    case CMarnothDialogSpyGamePanel::ResultBonusConfirm:
        if (CMarnothPlayGameGui* gui = GameGui())
            OpenDialog(gui->bonusConfirm, kInvBonusConfirm, "BonusConfirm");
        break;
    default:
        break;
    }
}

// Any value of m_pendingToolTip from 0 up is a waiting request. True means the request was taken,
// not that a tip appeared: on the map ShowItemTip drops it, and the room's update is still skipped
// for this frame.
bool CMarnothInvestigation::ShowPendingToolTip()
{
    auto* room = dynamic_cast<CRoomBase*>(m_currentRoom);
    if (!room || room->m_pendingToolTip <= -1 || (m_state != kInvInRoom && m_state != kInvOnMap))
        return false;
    CSpyItem* item = nullptr;
    std::string tip;
    room->TakeToolTip(item, tip);
    ShowItemTip(item, tip, false);
    return true;
}

// Returns true only when a penalty was charged. The presses are counted in one window of time:
// with m_clickWindow at 3, a timer of exactly 3 still counts, and the first frame beyond it
// forgets the clicks, along with a press made in that same frame.
bool CMarnothInvestigation::CountMisclicks(float dt)
{
    // UpdateRoom has run since RunClock looked at the state and may have left the room.
    if (m_state != kInvInRoom) {
        ForgetClicks();
        return false;
    }
    if (!IsTimedRoom(m_currentRoom))
        return false;
    m_clickTimer += dt;
    if (m_clickTimer > m_clickWindow) {
        ForgetClicks();
        return false;
    }
    const aInputServer* input = m_services.input;
    if (input && input->buttonStates[0] == aInputServer::Pressed) {
        // A press on another widget is deliberate and clears the count. One on the scene window,
        // or on no widget, counts only if the cursor lies within the room's rectangle.
        const GUI::Widget* under = m_services.gui.GetHoverWidget();
        const aVector2 offset = m_currentRoom->GetOffset();
        const aRect16 area{static_cast<i16>(offset.x), static_cast<i16>(offset.y), m_currentRoom->GetWidth(),
            m_currentRoom->GetHeight()};
        if (under && under->GetName() != kSceneWindow)
            ForgetClicks();
        else if (area.isInside(static_cast<i16>(input->cursorX), static_cast<i16>(input->cursorY)))
            ++m_clickCount;
    }
    auto* room = dynamic_cast<CRoomBase*>(m_currentRoom);
    // Both calls run: the room's flag is taken whatever the cursor holds.
    const bool handled = room && room->TakeClickHandled();
    // Tested after the counting, so a press that did something, or was made with an item on the
    // cursor, also drops the presses before it.
    if (handled || m_currentRoom->GetItemOnCursor()) {
        ForgetClicks();
        return false;
    }
    // With a limit of 5, four presses pass and the fifth brings the penalty.
    if (m_clickCount < m_clickLimit)
        return false;
    // The warning opens once, and the flag goes into the saved record, so loading does not bring
    // it back. The penalty below is charged this first time too.
    if (!m_multiClickWarned) {
        m_multiClickWarned = 1;
        if (CMarnothPlayGameGui* gui = GameGui())
            OpenDialog(gui->multiClick, kInvMultiClick, "MessageMultiClick");
    }
    playOnce(m_multiClickSound);
    m_clock.Penalty(m_penalty);
    ForgetClicks();
    return true;
}

// Brings the buttons in line with the current room on each call, touching the panel only where its
// state differs. Leaving the map therefore hides the bonus button without the leaving code having
// to do it.
void CMarnothInvestigation::UpdateGameButtons()
{
    CMarnothDialogSpyGamePanel& panel = m_playGui->panel;
    const auto* map = dynamic_cast<const CGlobalMap*>(m_mapRoom);
    if (m_currentRoom == m_mapRoom && map && map->IsBonusRoundVisible()) {
        if (!panel.IsBonusConfirmButtonVisible())
            panel.ShowBonusConfirmButton(true);
    } else if (panel.IsBonusConfirmButtonVisible()) {
        panel.ShowBonusConfirmButton(false);
    }
    if (!panel.IsContinueButtonVisible())
        return;
    const bool album = m_currentRoom == m_evidenceRoom || m_currentRoom == m_cardRoom;
    if (album != panel.IsContinueButtonTransparent())
        panel.SetContinueButtonTransparent(album);
}

// ---------------------------------------------------------------------------------------------
// Picked items: clues and cards

bool CMarnothInvestigation::ShowPickedItem(const std::string& about, const std::string& clickUse)
{
    const std::string& name = m_pickedItem->GetName();
    // The room decides before clickUse does: in the card room an item opens as a card even if its
    // use is "INVDOCKET".
    if (m_currentRoom == m_cardRoom || clickUse == "INVCARD")
        return ShowInvCard(name);
    if (m_currentRoom == m_evidenceRoom || clickUse == "INVDOCKET")
        return ShowClue(name, about, true);
    if (clickUse == "INVDOCKET_NOSHOW") {
        // Filed without a dialog: the item goes on at once.
        ShowClue(name, about, false);
        return false;
    }
    return CInvestigation::ShowPickedItem(about, clickUse);
}

// The card room has its own dialog; everywhere else, or without the game's GUI, the common one
// serves. The album and its button change only once a dialog has opened, so a failed opening
// leaves both as they were.
bool CMarnothInvestigation::ShowInvCard(const std::string& card)
{
    CMarnothPlayGameGui* gui = GameGui();
    const bool inCardRoom = m_currentRoom && m_currentRoom == m_cardRoom;
    const bool shown = gui && inCardRoom
                           ? OpenCardDialog(gui->cardInCluesRoom, CDialogInvCardInCluesRoom::kWindowName, card)
                           : OpenCardDialog(m_playGui->card, CDialogInvCard::kWindowName, card);
    if (!shown)
        return false;
    if (auto* cards = dynamic_cast<CInvCards*>(m_cardRoom))
        cards->m_albumEmpty = false;
    if (!inCardRoom)
        EnableCardRoomButton(true);
    return true;
}

// True means the clue was filed and, if show is set, that its dialog opened. An unknown clue, or
// an evidence room that is no CInvDockets, is logged and changes nothing.
bool CMarnothInvestigation::ShowClue(const std::string& clue, const std::string& textId, bool show)
{
    auto* dockets = dynamic_cast<CInvDockets*>(m_evidenceRoom);
    std::shared_ptr<aImage> image = dockets ? dockets->GetDocketImage(clue) : nullptr;
    if (!image) {
        a_log("CInvestigation:ShowClue(). Not find clue '%s'.", clue.c_str());
        return false;
    }
    CMarnothPlayGameGui* gui = GameGui();
    const bool inEvidenceRoom = m_currentRoom == m_evidenceRoom;
    CDialogPickEvidence& dialog = gui && inEvidenceRoom ? gui->evidenceInCluesRoom : m_playGui->pickEvidence;
    // A given text id is stored with the docket, and an empty one is replaced by the id stored
    // earlier. That lookup goes by the thumbnail's name: "KEY" is looked up as "ICO_KEY", while
    // "ICO_KEY" stays as it is.
    std::string value = textId;
    if (!value.empty())
        dockets->SetDocketValue(clue, value);
    else
        value = dockets->GetDocketValue(clue.rfind(kThumbnailPrefix, 0) == 0 ? clue : kThumbnailPrefix + clue);
    dialog.ShowItem(image.get(), value.empty() ? std::u16string() : m_resources->GetString(value, m_evidenceRoom->GetName()));
    // The dialog was handed a bare pointer, so this member keeps the image alive after the return.
    // The move must follow ShowItem, as it leaves the local pointer empty.
    m_shownClue = std::move(image);
    dockets->m_albumEmpty = false;
    if (!inEvidenceRoom)
        EnableEvidenceRoomButton(true);
    if (!show)
        return true;
    return OpenDialog(dialog, kInvClue,
        inEvidenceRoom ? CDialogInvEvidenceInCluesRoom::kWindowName : CDialogPickEvidence::kWindowName);
}

// The tip is recorded with the room even when onlyAddToList is set or the player has tips turned
// off; those two only prevent it from being displayed.
void CMarnothInvestigation::ShowItemTip(CSpyItem* item, const std::string& tip, bool onlyAddToList)
{
    if (m_state != kInvInRoom || !item || !m_playGui->tips.IsTipActive(tip))
        return;
    if (auto* room = dynamic_cast<CRoomBase*>(m_currentRoom))
        room->SetToolTip(item, tip);
    ForgetClicks();
    if (onlyAddToList || !m_services.profiles.Current().showTips)
        return;
    // The tip points at the item's centre, cut to whole pixels: an item at x 100 with width 51
    // gives 125.5, hence 125.
    const aVector2 at = item->GetPosition();
    const int x = static_cast<int>(at.x + static_cast<float>(item->GetWidth()) / 2);
    const int y = static_cast<int>(at.y + static_cast<float>(item->GetHeight()) / 2);
    if (!m_playGui->ShowTip(tip, x, y, m_resources->GetString(tip, m_name)))
        return;
    // Reached only when the tip is really up; otherwise play would wait in kInvTip with nothing to
    // close.
    m_savedState = m_state;
    m_state = kInvTip;
}
