// What the investigation does when a story event fires: the dialogs an event opens and the
// state that waits for each, and the changes an event makes to personages, items, rooms and the
// panel. The dialogs' closing steps are the frame's (investigation_dialogs.cpp).
#include "spygame/model/investigation.h"

#include "investigation_helpers.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/personage.h"
#include "spygame/model/spy_event_classes.h"
#include "spygame/model/spy_events.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/item_ref.h"
#include "spygame/scene/spy_item.h"

using namespace SpyEvents;
using investigation_helpers::playOnce;

namespace {

// The folder of the comic scenes.
constexpr const char* kComicsFolder = "language:Comics/";

} // namespace

// Runs at most one event per call. True makes UpdatePlay skip the room's update for this frame,
// since the event may have changed the room or the state.
bool CInvestigation::FireNextEvent()
{
    CSpyEventBase* event = m_events->GetNextReadyEvent();
    if (!event)
        return false;
    // Fired before it runs, so that an event that does nothing still counts for AfterEvents.
    event->SetFired();
    a_log("CInvestigation. Event '%s' (%s)", event->GetName().c_str(), event->GetClassName());
    return ExecuteEvent(*event);
}

// Picks the handler by the event's class, and the first cast that succeeds wins, so a class
// derived from one tested earlier would never reach its own branch. True means the class was
// known, not that a dialog opened. ReopenEventDialog also calls this directly, without marking the
// event as fired.
bool CInvestigation::ExecuteEvent(CSpyEventBase& event)
{
    if (auto* call = dynamic_cast<EChangePersonages*>(&event)) {
        ExecuteChangePersonages(*call);
    } else if (auto* ident = dynamic_cast<ENpcItemIdent*>(&event)) {
        ExecuteItemIdent(*ident);
    } else if (auto* info = dynamic_cast<EChangePersonageInfo*>(&event)) {
        ExecuteChangePersonageInfo(*info);
    } else if (auto* message = dynamic_cast<EShowMessage*>(&event)) {
        ShowMessage(message->GetTextId());
    } else if (auto* forItem = dynamic_cast<EEventForItem*>(&event)) {
        ExecuteEventForItem(*forItem);
    } else if (auto* comics = dynamic_cast<EEventForComics*>(&event)) {
        ExecuteComics(*comics);
    } else if (auto* stars = dynamic_cast<EMagicStarsChanger*>(&event)) {
        for (const std::string& ref : stars->GetItems()) {
            if (CSpyItem* item = m_rooms->GetItemByRef(ref))
                item->StartMagicStars(stars->IsShowStars());
        }
    } else if (auto* jump = dynamic_cast<EJumpToRoom*>(&event)) {
        ExecuteJump(*jump);
    } else if (auto* search = dynamic_cast<ESearchFinish*>(&event)) {
        CDialogSearchFinish& dialog = m_playGui->searchFinish;
        SetDialogText(dialog, search->GetTextId());
        if (OpenDialog(dialog, kInvSearchFinish, "SearchFinish"))
            playOnce(m_dialogSound);
    } else if (auto* location = dynamic_cast<ELocationFinish*>(&event)) {
        ExecuteLocationFinish(*location);
    } else if (auto* win = dynamic_cast<EInvestigationWin*>(&event)) {
        ExecuteWin(*win);
    } else if (dynamic_cast<EInvestigationClose*>(&event)) {
        Close();
        // Set after Close, so that it stands whatever state closing leaves behind.
        m_state = kInvFinished;
    } else {
        return false;
    }
    return true;
}

// An empty id clears the text; otherwise the dialog, which is used again and again, would still
// show the words of an earlier event.
void CInvestigation::SetDialogText(CDialogBase& dialog, const std::string& textId)
{
    if (textId.empty())
        dialog.SetText(std::u16string());
    else
        dialog.SetTextFromTable(textId, m_name);
}

// Null for an empty name or without an image manager; the setters of the dialogs are handed that
// null as it is.
const aImage* CInvestigation::FindImage(const std::string& name) const
{
    aImageManager* images = m_resources->GetImageManager();
    return images && !name.empty() ? images->GetImage(name, "") : nullptr;
}

// Null follows the same rule as in FindImage. playOnce and the ringtone check in
// OnEventChangePersonages both allow for it.
aSound* CInvestigation::FindSound(const std::string& name) const
{
    aSoundManager* sounds = m_resources->GetSoundManager();
    return sounds && !name.empty() ? sounds->GetSound(name, "") : nullptr;
}

// With a text the change waits for the phone call to be closed, and UpdateDialogState then calls
// OnEventChangePersonages. Without a text, or if the call cannot be shown, the change happens
// here.
void CInvestigation::ExecuteChangePersonages(const EChangePersonages& event)
{
    if (!event.GetTextId().empty()) {
        CDialogPhoneCall& call = m_playGui->phoneCall;
        call.SetText(event.GetTextId(), m_name);
        call.SetLeftPortrait(FindImage(event.GetLeftPersImage()));
        call.SetRightPortrait(FindImage(event.GetRightPersImage()));
        if (OpenDialog(call, kInvPhoneCall, CDialogPhoneCall::kWindowName)) {
            playOnce(FindSound(event.GetRingtone()));
            return;
        }
        // Without the call's window the change is made at once rather than waited for.
    }
    // OpenDialog would have saved the state. On this path it has to be done by hand, because
    // OnEventChangePersonages returns to m_savedState and would otherwise restore one left by an
    // earlier dialog.
    m_savedState = m_state;
    OnEventChangePersonages();
}

// Carries out the change in a fixed order: leave the room, drop and add personages, move items,
// complete tasks, select the first newcomer, then go to the map or back into the room. The event
// is fetched again from m_events, as the call may have closed many frames after it was opened.
void CInvestigation::OnEventChangePersonages()
{
    const auto* event = dynamic_cast<const EChangePersonages*>(m_events->GetCurrentEvent());
    if (!event) {
        m_state = m_savedState;
        return;
    }
    if (m_currentRoom)
        m_currentRoom->Leave();
    // Those who quit go before the newcomers are added, so a name in both lists is removed and
    // then added again.
    for (const std::string& name : event->GetQuitPersonages())
        m_personages->RemoveActivePersonage(name);
    for (const std::string& name : event->GetNewPersonages())
        m_personages->AddActivePersonage(name);
    TransferItems(*event);
    for (const std::string& entry : event->GetSendFinishedTasks()) {
        // The two halves of an ItemRef are borrowed here: room holds the personage's name and item
        // holds the task's.
        const ItemRef task = ItemRef::Parse(entry);
        CPersonage* personage = m_personages->GetPersonage(task.room);
        if (!personage) {
            a_log("CInvestigation::OnEventChangePersonages(). Personage '%s' not exist!", task.room.c_str());
            continue;
        }
        // Only scripted personages have tasks to complete, so a personage of another class and an
        // unknown task end in the same log line.
        auto* scripted = dynamic_cast<CScriptedPersonage*>(personage);
        if (!scripted || !scripted->CompleteInvestigationTask(task.item))
            a_log("CInvestigation::OnEventChangePersonages(). Personage '%s', task '%s' not exist!", task.room.c_str(),
                task.item.c_str());
    }
    // The ringtone was started when the call opened and may still be sounding.
    if (aSound* ringtone = FindSound(event->GetRingtone()))
        ringtone->stop();
    // Selected before the map or the room is entered, so that either one opens with the new
    // personage as the current one.
    if (!event->GetNewPersonages().empty())
        SelectPersonage(event->GetNewPersonages().front());
    // Without a map the call would leave the player in no room at all: the room is entered
    // again instead.
    if (event->IsGoToMap() && m_mapRoom) {
        // The return leaves the state to GoToMap; going on would enter the room again and put
        // m_savedState over it.
        GoToMap();
        return;
    }
    if (m_currentRoom)
        m_currentRoom->Enter(m_name, nullptr);
    SetBlockWidgetVisible(false);
    m_state = m_savedState;
}

void CInvestigation::TransferItems(const EChangePersonages& event)
{
    for (const EChangePersonages::Transfer& transfer : event.GetSendItemsList()) {
        CPersonage* source = m_personages->GetPersonage(transfer.source);
        CPersonage* target = m_personages->GetPersonage(transfer.target);
        // Both ends are checked before the transfer is given up, so if source and target are both
        // missing, each gets its own log line.
        for (const auto& [personage, name] : {std::pair{source, &transfer.source}, std::pair{target, &transfer.target}}) {
            if (!personage)
                a_log("CInvestigation::OnEventChangePersonages(). Personage '%s' not exist!", name->c_str());
        }
        if (!source || !target)
            continue;
        // The same item object moves from one inventory to the other. If the source does not hold
        // it, nothing is added to the target.
        if (CSpyItem* item = source->GetInventory().RemoveItem(transfer.item))
            target->GetInventory().AddItem(item);
        else
            a_log("CInvestigation::FrameMove(). Change personage event, item '%s' not exist!", transfer.item.c_str());
    }
}

void CInvestigation::ExecuteItemIdent(const ENpcItemIdent& event)
{
    CDialogItemIdent& dialog = m_playGui->itemIdent;
    dialog.SetText(event.GetTextId(), m_name);
    dialog.SetNpcImage(FindImage(event.GetNpcImage()));
    // The item is taken from the current personage when the event runs, whether or not the dialog
    // opens; the item to be opened waits until the dialog is closed.
    if (event.IsDelItem()) {
        if (CPersonage* personage = m_personages->GetCurrentPersonage())
            personage->GetInventory().RemoveItem(event.GetIdentItem());
    }
    m_identifiedItem = event.GetShowItem().empty() ? nullptr : m_rooms->GetItemByRef(event.GetShowItem());
    if (OpenDialog(dialog, kInvItemIdent, CDialogItemIdent::kWindowName)) {
        playOnce(m_dialogSound);
        return;
    }
    // No dialog to close: what closing it does happens now.
    m_identifiedItem = nullptr;
    if (CSpyItem* opened = event.GetOpenItem().empty() ? nullptr : m_rooms->GetItemByRef(event.GetOpenItem()))
        opened->SetVisible(true);
}

void CInvestigation::ExecuteChangePersonageInfo(const EChangePersonageInfo& event)
{
    // An event that names no personage means the current one.
    CPersonage* target =
        event.GetPersonage().empty() ? m_personages->GetCurrentPersonage() : m_personages->GetPersonage(event.GetPersonage());
    const ItemRef ref = ItemRef::Parse(event.GetItem());
    if (!target)
        return;
    // The item name "ROOM" is reserved: a reference with room "Kitchen" and item "ROOM" changes
    // what the personage knows of the kitchen itself, not of an item in it.
    if (ref.item == "ROOM") {
        if (auto* scripted = dynamic_cast<CScriptedPersonage*>(target))
            scripted->ChangeRoomInfo(ref.room, event.GetTypeInfo(), event.GetNewInfo());
    } else {
        target->ChangeItemInfo(ref, event.GetTypeInfo(), event.GetNewInfo());
    }
    // Only the room on screen needs its tasks refreshed at once, and only if the change concerns
    // it.
    if (m_currentRoom && m_currentRoom->GetName() == ref.room)
        m_currentRoom->UpdateTasks();
}

// An event with an NPC image shows its dialog first and changes the items when that closes. One
// without an image, or whose dialog cannot open, changes them now.
void CInvestigation::ExecuteEventForItem(const EEventForItem& event)
{
    if (!event.GetNpcImage().empty()) {
        CDialogEventForItem& dialog = m_playGui->eventForItem;
        dialog.SetText(event.GetTextId(), m_name);
        dialog.SetNpcImage(FindImage(event.GetNpcImage()));
        if (OpenDialog(dialog, kInvEventForItem, CDialogEventForItem::kWindowName)) {
            playOnce(m_dialogSound);
            return;
        }
    }
    ApplyEventForItem();
}

void CInvestigation::ApplyEventForItem()
{
    const auto* event = dynamic_cast<const EEventForItem*>(m_events->GetCurrentEvent());
    if (!event)
        return;
    // Hiding comes before showing, so an item named in both places ends up visible.
    for (const auto& [ref, visible] : {std::pair{&event->GetHideItem(), false}, std::pair{&event->GetShowItem(), true}}) {
        if (ref->empty())
            continue;
        if (CSpyItem* item = m_rooms->GetItemByRef(*ref)) {
            item->SetVisible(visible);
            item->RestartAnimation(false);
        }
    }
}

void CInvestigation::ExecuteComics(const EEventForComics& event)
{
    if (m_currentRoom)
        m_currentRoom->Leave();
    m_playGui->scenePlayer.PlayScene(kComicsFolder, event.GetComicsName(), true, event.GetMusicName(), event.GetMusicGroup());
    // The scene player is not opened through OpenDialog, so the return state is saved here. The
    // room left above is entered again by UpdateDialogState when the scene ends.
    m_savedState = m_state;
    m_state = kInvComics;
}

void CInvestigation::ExecuteJump(const EJumpToRoom& event)
{
    CBaseRoomBase* room = m_rooms->GetRoom(event.GetJumpRoomName());
    // Checked before anything is changed: a jump to an unknown room leaves the player, the stack
    // and the map button as they were.
    if (!room)
        return;
    // Without a way back the whole stack goes, not just this step. Otherwise the room being left
    // is pushed, and GoBack returns to it.
    if (event.IsBackDisable())
        m_roomStack.clear();
    else if (m_currentRoom)
        m_roomStack.push_back(m_currentRoom);
    m_playGui->message.Hide();
    if (m_currentRoom)
        m_currentRoom->Leave();
    EnterRoom(room);
    // The event's wish is kept apart from the button's state, because FollowDoor reads it again
    // when the player comes in from the map. The button itself also needs a map room: with a map
    // allowed but no m_mapRoom, m_mapEnabled is 1 and the button stays off.
    m_mapEnabled = event.IsMapDisable() ? 0 : 1;
    m_playGui->panel.SetMapEnabled(m_mapRoom && !event.IsMapDisable());
    UpdateNavigationButtons();
}

void CInvestigation::ExecuteLocationFinish(const ELocationFinish& event)
{
    CDialogLocFinish& dialog = m_playGui->locFinish;
    SetDialogText(dialog, event.GetTextId());
    // The location changed is m_mapReturnRoom, the room last entered from the map, and not the
    // current room, which may be a close-up inside it. This is done before the dialog opens, so
    // the map is already up to date when closing the dialog leads there.
    if (auto* map = dynamic_cast<CGlobalMap*>(m_mapRoom)) {
        if (event.IsDisableOnMap())
            map->DisableLocationForCurrPersonage(m_mapReturnRoom, false);
        if (event.IsHideOnMap())
            map->DisableLocationForCurrPersonage(m_mapReturnRoom, true);
    }
    if (OpenDialog(dialog, kInvLocationFinish, "LocFinish"))
        playOnce(m_dialogSound);
}

// Brings back the dialog a saved game was waiting in, by running the current event again. The
// event's class must fit the saved state: a phone call, for instance, comes back only for an
// EChangePersonages with a text, as one without a text never opened a call.
void CInvestigation::ReopenEventDialog(int state)
{
    CSpyEventBase* event = m_events->GetCurrentEvent();
    const auto* call = dynamic_cast<const EChangePersonages*>(event);
    // The event that opened the dialog of that state (an event of no other class does).
    const bool opened = state == kInvPhoneCall        ? call && !call->GetTextId().empty()
                        : state == kInvItemIdent      ? dynamic_cast<const ENpcItemIdent*>(event) != nullptr
                        : state == kInvEventForItem   ? dynamic_cast<const EEventForItem*>(event) != nullptr
                        : state == kInvComics         ? dynamic_cast<const EEventForComics*>(event) != nullptr
                        : state == kInvSearchFinish   ? dynamic_cast<const ESearchFinish*>(event) != nullptr
                        : state == kInvLocationFinish ? dynamic_cast<const ELocationFinish*>(event) != nullptr
                        : state == kInvCompleteBanner ? dynamic_cast<const EInvestigationWin*>(event) != nullptr
                                                      : false;
    if (opened) {
        a_log("CInvestigation: the game was saved in state %d; the event '%s' comes up again", state,
            event->GetName().c_str());
        ExecuteEvent(*event);
        // The page can be turned only after ExecuteEvent has started the scene.
        if (m_state == kInvComics)
            m_playGui->scenePlayer.TurnTo(m_reopenPage);
    }
    // A comic or the banner left the room it came up over: without them nothing would take the
    // mouse.
    if (m_currentRoom && !m_currentRoom->IsActive() && m_state != kInvComics && m_state != kInvCompleteBanner)
        m_currentRoom->Enter(m_name, nullptr);
}

void CInvestigation::ExecuteWin(const EInvestigationWin& event)
{
    if (event.IsGoToMap() && m_mapRoom)
        GoToMap();
    else if (m_currentRoom)
        m_currentRoom->Leave();
    SetBlockWidgetVisible(true);
    m_playGui->banner.Start();
    // Saved after GoToMap, so that the end of the banner returns to the state the map set and not
    // to the room the win happened in. The block and the state are set by hand because the banner
    // does not go through OpenDialog; EndBanner undoes both.
    m_savedState = m_state;
    m_state = kInvCompleteBanner;
}
