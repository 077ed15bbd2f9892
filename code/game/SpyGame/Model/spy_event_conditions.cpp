// The conditions of an event, tested in a fixed order every frame the investigation looks for a
// ready event; the first that fails ends the test. A condition is tested only when the class
// uses its key and the event sets it.
#include "spygame/interface/play_gui.h"
#include "spygame/model/investigation.h"
#include "spygame/model/marnoth_personage.h"
#include "spygame/model/personage.h"
#include "spygame/model/spy_events.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include "ox3k/util/a_log.h"

// Turns the names in AfterEvents and BeforeEvents into event pointers, so that a check need not
// search by name. A name that finds no event is dropped and so neither blocks nor delays this one.
// The manager calls this again for its events after each file it adds, since a name may then find
// something new.
void CSpyEventBase::LinkEvents()
{
    // Set before the manager is tested, so that an event without a manager does not link again on
    // every check; its lists stay empty and hold nothing back.
    m_linked = true;
    m_afterLinks.clear();
    m_beforeLinks.clear();
    if (!m_manager)
        return;
    // The pointers are borrowed from the manager's list and are good only until it clears its
    // events. Of several events with one name, the first is linked.
    for (const std::string& name : m_afterEvents)
        if (const CSpyEventBase* event = m_manager->FindEvent(name))
            m_afterLinks.push_back(event);
    for (const std::string& name : m_beforeEvents)
        if (const CSpyEventBase* event = m_manager->FindEvent(name))
            m_beforeLinks.push_back(event);
}

CPersonage* CSpyEventBase::CurrentPersonage()
{
    CInvestigationPersonages* personages = m_investigation ? m_investigation->GetPersonages() : nullptr;
    CPersonage* current = personages ? personages->GetCurrentPersonage() : nullptr;
    if (!current && !m_toldNoPersonage) {
        m_toldNoPersonage = true;
        a_log("CSpyEventBase::CheckConditions(). Event '%s' (%s) waits: the investigation has no current personage",
            m_name.c_str(), GetClassName());
    }
    return current;
}

bool CSpyEventBase::CheckConditions()
{
    if (!m_investigation)
        return false;
    // An unused key that stands in the file is still read into its field, so the policy has to be
    // asked here as well as the value.
    const auto uses = [this](EventKey key) { return m_policies[key] != kKeyUnused; };
    CPlayGameGui* playGui = m_investigation->GetPlayGui();

    if (uses(kEventWaitCloseMessage) && m_waitCloseMessage && playGui && playGui->message.IsVisible())
        return false;
    if (uses(kEventWaitContinue) && m_waitContinue && playGui && playGui->panel.IsContinueButtonVisible())
        return false;
    // A personage from CurrentPersonage() proves that GetPersonages() is not null, so the order of
    // the two tests matters.
    if (uses(kEventPersonage) && !m_personage.empty()) {
        if (!CurrentPersonage() || m_investigation->GetPersonages()->GetCurrentName() != m_personage)
            return false;
    }
    if (uses(kEventLocation) && !m_location.empty()) {
        const CBaseRoomBase* room = m_investigation->GetCurrentRoom();
        if (!room || room->GetName() != m_location)
            return false;
    }
    if (uses(kEventNotInCloseUp) && m_notInCloseUp && !m_investigation->GetRoomStack().empty())
        return false;

    if (!m_linked)
        LinkEvents();
    // Every linked event must have fired, while for BeforeEvents a single fired one is enough to
    // block. An empty list passes both.
    if (uses(kEventAfterEvents))
        for (const CSpyEventBase* event : m_afterLinks)
            if (!event->IsFired())
                return false;
    if (uses(kEventBeforeEvents))
        for (const CSpyEventBase* event : m_beforeLinks)
            if (event->IsFired())
                return false;

    if (uses(kEventItemInInventory) && !m_itemInInventory.empty()) {
        CPersonage* current = CurrentPersonage();
        if (!current || !current->GetInventory().HasItem(m_itemInInventory))
            return false;
    }
    if (uses(kEventWinItemsList) && !m_winTests.empty() && !CheckWinItems())
        return false;
    // Stays last: this check can spend the event, which must not happen while another condition
    // still fails.
    if (uses(kEventVisibilityItems) && !m_visibilityTests.empty() && !CheckVisibilityItems())
        return false;
    return true;
}

bool CSpyEventBase::CheckWinItems()
{
    for (WinItem& entry : m_winTests)
        if (!CheckWinItem(entry))
            return false;
    return true;
}

// Tests one entry, either against a named personage's progress or against the item in its room. An
// entry whose personage the investigation does not know is tested as a plain room item.
bool CSpyEventBase::CheckWinItem(WinItem& entry)
{
    if (entry.personage.empty())
        return CheckItemWon(entry);
    CInvestigationPersonages* personages = m_investigation->GetPersonages();
    CPersonage* personage = personages ? personages->GetPersonage(entry.personage) : nullptr;
    if (!personage)
        return CheckItemWon(entry);

    // Only the model's scripted personages keep the progress asked about; another cannot say,
    // and the entry does not hold either way.
    const auto* scripted = dynamic_cast<const CScriptedPersonage*>(personage);
    if (!scripted)
        return false;
    bool done = false;
    switch (entry.progress) {
    case WinItem::kTask:
        done = scripted->IsRoomTaskListDone(entry.ref.room);
        break;
    case WinItem::kISpy:
        done = scripted->IsRoomISpyListDone(entry.ref.room);
        break;
    // Only a CMarnothPersonage can answer this; with another personage the entry fails, even with
    // a "!".
    case WinItem::kOptional: {
        const auto* marnoth = dynamic_cast<const CMarnothPersonage*>(scripted);
        if (!marnoth)
            return false;
        done = marnoth->IsOptionalRoomDone(entry.ref.room);
        break;
    }
    case WinItem::kItem:
        // An item used on itself counts by its uses, any other by its clicks; one is enough.
        done = scripted->IsItemSelfUse(entry.ref) ? scripted->GetItemUseCount(entry.ref) != 0
                                                  : scripted->GetItemClickCount(entry.ref) != 0;
        break;
    }
    // The "!" flips the answer: done and inverted gives false, not done and inverted gives true.
    return done != entry.inverted;
}

// A missing rooms manager or item counts as held, with or without "!", so a wrong name does not
// block the event.
bool CSpyEventBase::CheckItemWon(WinItem& entry)
{
    CRoomsManager* rooms = m_investigation->GetRooms();
    if (!rooms)
        return true;
    // The rooms manager's look-up says what is missing; an event that waits for another entry
    // checks every frame, and says it once.
    if (entry.missingTold && !rooms->RoomHasItem(entry.ref.room, entry.ref.item))
        return true;
    const CSpyItem* item = rooms->GetRoomItem(entry.ref.room, entry.ref.item);
    if (!item) {
        // From now on RoomHasItem is asked first, without the look-up's log line. Should the item
        // turn up later, it is tested as usual.
        entry.missingTold = true;
        return true;
    }
    return item->IsWon() != entry.inverted;
}

bool CSpyEventBase::CheckVisibilityItems()
{
    CRoomsManager* rooms = m_investigation->GetRooms();
    for (const VisibilityItem& entry : m_visibilityTests) {
        const CSpyItem* item = rooms ? rooms->GetRoomItem(entry.ref.room, entry.ref.item) : nullptr;
        if (!item) {
            // An event waiting for an item that is not there would wait for ever: it is spent.
            a_log("CSpyEventBase::CheckVisibilityItems(). Item '%s' not exist!", entry.text.c_str());
            SetFired();
            return false;
        }
        // A plain entry needs a visible item, one with "!" a hidden one.
        if (item->IsVisible() == entry.inverted)
            return false;
    }
    return true;
}
