// The game's investigation by state: the dialogs of its own states (the multi-click warning, out
// of time, a clue, the bonus round) and where the base's dialogs close differently, and the
// drawing: the clock's pause text, the pick effects over the panel and the pause window.
#include "spygame/model/marnoth_investigation.h"

#include "investigation_helpers.h"
#include "ox3k/gui/gui_widget.h"
#include "spygame/interface/play_gui.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/room_base.h"

using investigation_helpers::kDialogAnswerNo;
using investigation_helpers::kDialogClosed;

namespace {

bool isGameDialogState(int state)
{
    return state == kInvMultiClick || state == kInvOutOfTime || state == kInvClue || state == kInvBonusConfirm;
}

} // namespace

int CMarnothInvestigation::FrameMove(float dt)
{
    if (m_state == kInvFinished || m_state == kInvInGameMenu || m_state == kInvRestartRequested) {
        // Nothing runs: the running game moves on, runs its menu over the room, or restarts.
        LogStateChange();
        return m_state;
    }
    if (!isGameDialogState(m_state)) {
        const int state = CInvestigation::FrameMove(dt);
        WatchMapButton();
        return state;
    }
    LogStateChange();
    PointAtInventory();
    m_playGui->Update(dt);
    if (m_currentRoom)
        m_currentRoom->Update(dt, true);
    UpdateGameDialogState();
    LogStateChange();
    return m_state;
}

void CMarnothInvestigation::UpdateGameDialogState()
{
    CMarnothPlayGameGui* gui = GameGui();
    if (!gui)
        return;
    switch (m_state) {
    case kInvMultiClick:
        if (gui->multiClick.GetState() == kDialogClosed) {
            gui->multiClick.Hide();
            SetBlockWidgetVisible(false);
            m_state = m_savedState;
        }
        break;
    case kInvOutOfTime:
        // The running game restarts the investigation when it sees 102.
        if (gui->outOfTime.GetState() == kDialogClosed)
            EndOutOfTime();
        break;
    case kInvClue: {
        CDialogPickEvidence* closed = nullptr;
        if (gui->pickEvidence.GetState() == kDialogClosed)
            closed = &gui->pickEvidence;
        else if (gui->evidenceInCluesRoom.GetState() == kDialogClosed)
            closed = &gui->evidenceInCluesRoom;
        if (!closed)
            break;
        closed->Hide();
        SetBlockWidgetVisible(false);
        SendPickedItemOn();
        m_state = m_savedState;
        break;
    }
    case kInvBonusConfirm: {
        const int answer = gui->bonusConfirm.GetState();
        if (answer == kDialogClosed) {
            m_playGui->panel.ShowBonusConfirmButton(false);
            if (auto* map = dynamic_cast<CGlobalMap*>(m_mapRoom))
                map->HideBonusRound();
        }
        if (answer == kDialogClosed || answer == kDialogAnswerNo) {
            SetBlockWidgetVisible(false);
            gui->bonusConfirm.Hide();
            m_state = m_savedState;
        }
        break;
    }
    default:
        break;
    }
}

void CMarnothInvestigation::EndOutOfTime()
{
    if (CMarnothPlayGameGui* gui = GameGui())
        gui->outOfTime.Hide();
    SetBlockWidgetVisible(false);
    m_state = kInvRestartRequested;
}

int CMarnothInvestigation::EndForClose()
{
    // The attempt whose clock ran out is over: a close restarts it, as its notice's OK does.
    if (m_state == kInvOutOfTime)
        EndOutOfTime();
    return CInvestigation::EndForClose();
}

void CMarnothInvestigation::UpdateDialogState(float dt)
{
    CMarnothPlayGameGui* gui = GameGui();
    switch (m_state) {
    case kInvPickEvidence:
        CInvestigation::UpdateDialogState(dt);
        if (m_state != kInvPickEvidence && gui)
            gui->evidenceInCluesRoom.Hide();
        break;
    case kInvCard: {
        CDialogInvCard* closed = nullptr;
        if (m_playGui->card.GetState() == kDialogClosed)
            closed = &m_playGui->card;
        else if (gui && gui->cardInCluesRoom.GetState() == kDialogClosed)
            closed = &gui->cardInCluesRoom;
        if (!closed)
            break;
        closed->Hide();
        m_shownCard.reset();
        SetBlockWidgetVisible(false);
        SendPickedItemOn();
        m_state = m_savedState;
        break;
    }
    case kInvLocationFinish:
        CInvestigation::UpdateDialogState(dt);
        // On the map the events ready there run at once.
        if (m_state != kInvLocationFinish && m_mapRoom)
            FireNextEvent();
        break;
    case kInvSolveConfirm:
        if (const int answer = m_playGui->solveConfirm.GetState(); answer == kDialogClosed || answer == kDialogAnswerNo) {
            if (answer == kDialogClosed)
                SolveCurrentRoom();
            SetBlockWidgetVisible(false);
            m_playGui->solveConfirm.Hide();
            m_state = m_savedState;
        }
        break;
    default:
        CInvestigation::UpdateDialogState(dt);
        break;
    }
}

void CMarnothInvestigation::Render()
{
    if (isGameDialogState(m_state)) {
        // As a dialog of the base's: the room, then the play GUI with the dialog.
        DrawRoom();
        m_playGui->Draw();
    } else {
        CInvestigation::Render();
    }
    const bool paused = IsPaused();
    switch (m_state) {
    case kInvComics:
    case kInvSolveConfirm:
    case kInvCompleteBanner:
    case kInvFinished:
    case kInvInGameMenu:
        break;
    default:
        // The clock shows the time only while it runs; elsewhere it reads "pause", and back in a
        // timed room it waits a few frames before it shows the time again.
        if (paused)
            break;
        if (m_state == kInvInRoom && IsTimedRoom(m_currentRoom))
            m_clock.RefreshPause();
        else
            m_clock.Pause();
        break;
    }
    if (m_currentRoom && (m_state == kInvInRoom || m_state == kInvOnMap))
        m_currentRoom->DrawPickEffects();
    if (CMarnothPlayGameGui* gui = GameGui())
        gui->DrawIfPaused();
}

void CMarnothInvestigation::DrawHighlights()
{
    if (!IsPaused())
        CInvestigation::DrawHighlights();
}
