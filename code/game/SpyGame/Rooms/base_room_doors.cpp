// Moving between rooms: a door or close-up item that takes a click puts the room into state 5
// or 6 with the target's name; asking for the target takes the room off screen, and the
// investigation enters the target. Entering puts a room on screen, leaving takes it off and ends
// at once whatever was still on its way to the inventory.
#include "spygame/rooms/base_room.h"

#include "room_helpers.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"

using room_helpers::currentPersonage;
using room_helpers::useRoomOf;

bool CBaseRoomBase::UseDoor()
{
    if (!m_hoveredItem || !m_hoveredItem->OnClick())
        return false;
    const std::string kind = m_hoveredItem->GetClassName();
    if (kind == CSpyItemDoor::GetClassStaticName()) {
        m_doorTarget = useRoomOf(*m_hoveredItem);
        m_state = kRoomDoorClicked;
    } else if (kind == CSpyItemZoomRoom::GetClassStaticName()) {
        m_doorTarget = useRoomOf(*m_hoveredItem);
        m_state = kRoomZoomRoomClicked;
    }
    // The callers made the hovered item the focused one.
    if (CPersonage* personage = currentPersonage(m_personagesManager, m_personage)) {
        const std::string text = personage->GetFocusedItemClickUse();
        if (!text.empty())
            ShowMessage(text);
        personage->OnClickAtFocusedItem();
    }
    UpdateTasks();
    PickAutoItem();
    return true;
}

std::string CBaseRoomBase::GetDoorTarget()
{
    if (m_state != kRoomDoorClicked)
        return {};
    Leave();
    return m_doorTarget;
}

std::string CBaseRoomBase::GetZoomRoomTarget()
{
    if (m_state != kRoomZoomRoomClicked)
        return {};
    Leave();
    return m_doorTarget;
}

CSpyItem* CBaseRoomBase::GetItemToPass() { return nullptr; }

void CBaseRoomBase::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    if (!IsActive() && m_state != kRoomIdle)
        return;
    m_ambient.start();
    m_investigationName = investigationName;
    m_itemToPass = itemToPass;
    // Makes the current personage the room's and tells it that it came in.
    UpdateTasks();
    if (m_personage) {
        // Back out of a close-up the player never left the room: its text again would only come
        // up over the scene and take the next click to close itself. Unless the story changed
        // what the room says meanwhile (a thing found in the close-up), which is news.
        const std::string again = m_personage->GetRoomEnterAgainText();
        const std::string text = m_personage->GetRoomEnterText();
        if (!text.empty() && (!m_returning || again != m_enteredAgainText))
            ShowMessage(text);
        m_enteredAgainText = again;
        m_personage->GetInventory().SetEnabled(m_properties.m_inventoryEnabled);
    }
    // A quick way out and back in does not start the entry sound over.
    if (m_soundOnEntry && !m_soundOnEntry->isPlaying())
        m_soundOnEntry->play();
    m_state = kRoomEntered;
}

void CBaseRoomBase::Return(const std::string& investigationName)
{
    m_returning = true;
    Enter(investigationName, nullptr);
    m_returning = false;
}

void CBaseRoomBase::Leave()
{
    if (!IsActive())
        return;
    StopSounds();
    // The next screen may have no cursor of its own: the system cursor shows again.
    if (aInputServer* input = m_services.input; input && input->isMouseExclusive())
        input->createMouse(true, false);
    if (m_hintItem) {
        m_hintItem->SetFlashMode(CSpyItem::FlashNone);
        m_hintItem = nullptr;
    }

    // Whatever is still on its way arrives now: a room left in the middle of a pick comes back
    // with the picked items where they belong. Each inventory item passes through state 8 on
    // its own, so none waits for the investigation when the room is gone.
    while (!m_flyingPicks.empty()) {
        CSpyItem* item = m_flyingPicks.front().item;
        m_flyingPicks.pop_front();
        if (!item)
            continue;
        if (CPersonage* personage = currentPersonage(m_personagesManager, m_personage)) {
            personage->SetFocusedItem(item->GetName());
            personage->OnPickFocusedItem();
        }
        if (item->IsInventoryItem()) {
            // A pick done before this one, still waiting for the investigation, would be
            // overwritten and lost: it goes where a pick done goes first.
            if (m_state == kRoomPickDone && m_pickedItem && m_pickedItem != item)
                PutPickedItemToInventory();
            m_state = kRoomPickDone;
            m_pickedItem = item;
            item->SetColor(item->GetInitialColor(), false);
            PutPickedItemToInventory();
        } else {
            item->SetInInventory(true);
        }
    }

    // What the last pick fired dies out at once.
    if (m_pickAnim3) {
        m_pickAnim3->update(10.0f);
        m_pickAnim3->stop();
    }
    m_state = kRoomIdle;
}
