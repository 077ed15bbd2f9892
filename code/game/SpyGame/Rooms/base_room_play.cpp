// The room's frame: the item under the mouse, the clicks with an empty cursor and with an
// inventory item on it, and the item carried on the cursor.
#include "spygame/rooms/base_room.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_sound.h"
#include "spygame/interface/play_gui.h"
#include "spygame/modelservices/inventory.h"
#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"

#include <cstdint>

namespace {

// A coordinate of GetItemAt that stands for the mouse's.
constexpr i32 kMouseCoordinate = INT32_MAX;
} // namespace

// Accepts null, so callers can pass a sound that was not found or was never set.
void CBaseRoomBase::PlayOnce(aSound* sound)
{
    if (sound)
        sound->play(false, -1, -2);
}

// Asked anew at each use, because the current personage can change during play. The result is null
// without a manager, and callers must test it.
CPersonage* CBaseRoomBase::CurrentPersonage() const
{
    return m_personagesManager ? m_personagesManager->GetCurrentPersonage() : nullptr;
}

// Without an input server the position is (0, 0); IsMouseClicked is then false, so no click comes
// from that point.
void CBaseRoomBase::GetMousePos(int& x, int& y) const
{
    x = m_services.input ? m_services.input->cursorX : 0;
    y = m_services.input ? m_services.input->cursorY : 0;
}

// Does not use the click up: each caller in the same frame gets the same answer. Update therefore
// runs either OnMouse or OnUseCursorItem, not both.
bool CBaseRoomBase::IsMouseClicked() const
{
    return m_services.input && m_services.input->buttonStates[0] == aInputServer::Pressed;
}

bool CBaseRoomBase::IsInRoomRect(int x, int y) const
{
    // As 16-bit values, like the rectangle.
    const int px = static_cast<i16>(x);
    // The cast wraps large values: 70000 becomes 4464.
    const int py = static_cast<i16>(y);
    // The right and bottom edges lie outside: with x 0 and width 1024, 1023 is in and 1024 is not.
    return px >= m_rect.x && px < m_rect.x + m_rect.width && py >= m_rect.y && py < m_rect.y + m_rect.height;
}

// Update asks this before it looks for an item, so that a click on the message box or the panel
// does not also reach the room behind it. The box counts only while it is visible.
bool CBaseRoomBase::IsMouseOverPlayGui(int x, int y) const
{
    if (!m_playGui)
        return false;
    if (m_playGui->message.IsVisible()) {
        const aRect16 box = m_playGui->message.GetScreenRect();
        if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height)
            return true;
    }
    return m_playGui->panel.HitTest(static_cast<i16>(x), static_cast<i16>(y));
}

// Showing the block widget blocks the panel. This is done while an item is on the cursor and while
// a pick in kRoomPickFlying is under way.
void CBaseRoomBase::SetPanelBlocked(bool blocked)
{
    if (!m_playGui)
        return;
    if (GUI::Widget* block = m_playGui->panel.GetBlockWidget())
        block->SetVisible(blocked);
}

// Runs one frame and returns the state, by which the caller learns, for instance, that a pick is
// done. A pause stops flying picks, hints and clicks, while particles, ambient sound, items and
// the item on the cursor go on.
RoomState CBaseRoomBase::Update(float seconds, bool paused)
{
    if (!IsActive())
        return static_cast<RoomState>(m_state);
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);

    if (m_pickAnim3)
        m_pickAnim3->update(seconds);
    m_ambient.update(seconds);
    if (CurrentPersonage() != m_personage)
        UpdateTasks();
    m_items.UpdateAll(seconds);
    if (m_cursorItem)
        UpdateCursorItem(seconds);
    if (paused)
        return static_cast<RoomState>(m_state);

    // A pick done whose item went away (unloaded, or a saved state without it) would wait for
    // the investigation for good: the room takes the mouse again.
    if (m_state == kRoomPickDone && !m_pickedItem)
        PutPickedItemToInventory();

    // Comes before the test for kRoomEntered: a pick that ends here can set kRoomPickDone, and the
    // room then takes no click in this frame.
    StepFlyingPicks(seconds);

    if (m_hintItem) {
        m_hintTime += seconds;
        if (m_hintTime >= kHintSeconds) {
            m_hintItem->SetFlashMode(CSpyItem::FlashNone);
            m_hintItem = nullptr;
        }
    }

    if (m_state == kRoomEntered) {
        PickAutoItem();
        // The state is tested again because PickAutoItem may just have set kRoomPickDone; a click
        // handled now could start a second pick.
        if (m_state == kRoomEntered && !IsMouseOverPlayGui(mouseX, mouseY)) {
            // Must be set before the two handlers, which read m_hoveredItem and do not search for
            // themselves.
            m_hoveredItem = GetItemAt(kMouseCoordinate, kMouseCoordinate);
            if (m_cursorItem)
                OnUseCursorItem(seconds);
            else
                OnMouse(seconds);
        }
    }
    return static_cast<RoomState>(m_state);
}

// Each coordinate can be replaced by the mouse's on its own. The search moves the item manager's
// current position, so it must not be called inside a loop that walks m_items.
CSpyItem* CBaseRoomBase::GetItemAt(i32 x, i32 y)
{
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    if (x == kMouseCoordinate)
        x = mouseX;
    if (y == kMouseCoordinate)
        y = mouseY;
    if (m_state != kRoomEntered || !IsInRoomRect(x, y))
        return nullptr;
    // The last item is drawn on top: it is hit first.
    m_items.SeekEnd();
    while (m_items.Prev()) {
        CSpyItem* item = m_items.Current();
        // The item on the cursor follows the mouse and would otherwise be hit in place of the item
        // it is to be used on.
        if (item != m_cursorItem && item->IsVisible() && item->HitTest(x, y))
            return item;
    }
    return nullptr;
}

void CBaseRoomBase::OnMouse(float)
{
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    const bool clicked = IsMouseClicked();
    CSpyItem* item = m_hoveredItem;
    if (!item) {
        if (IsInRoomRect(mouseX, mouseY) && clicked)
            PlayOnce(m_soundBadClick);
        return;
    }
    if (!clicked)
        return;
    CPersonage* personage = CurrentPersonage();
    // The focus must be set first: the GetFocused and IsFocused calls here and in
    // TakeOrUseClickedItem answer for the focused item.
    if (personage)
        personage->SetFocusedItem(item->GetName());
    if (item->IsLocked()) {
        if (personage)
            ShowMessage(personage->GetFocusedItemBadUse());
        return;
    }
    if (TakeOrUseClickedItem(item, personage))
        return;
    PlayBadClick(item);
}

// True means the click is used up; on false OnMouse goes on to PlayBadClick. Showing the item's
// description also returns false, which is why PlayBadClick first checks whether the message sound
// is playing.
bool CBaseRoomBase::TakeOrUseClickedItem(CSpyItem* item, CPersonage* personage)
{
    if (personage && personage->IsFocusedItemUsable()) {
        // A cursor item that cannot be put on the cursor still gets a try as an ordinary pick.
        if (item->IsCursorItem() && PickItemToCursor(item))
            return true;
        if (PickItem(item, true))
            return true;
    }
    if (personage && personage->IsFocusedItemSelfUse()) {
        if (UseDoor())
            return true;
    } else if (!item->IsInventoryItem() && personage) {
        ShowMessage(personage->GetFocusedItemAbout());
    }
    return false;
}

void CBaseRoomBase::PlayBadClick(const CSpyItem* item)
{
    // The message's own sound is enough while it plays.
    if (m_soundMessageAppear && m_soundMessageAppear->isPlaying())
        return;
    PlayOnce(item->GetSoundOnBadClickUse() ? item->GetSoundOnBadClickUse() : m_soundBadClick);
}

void CBaseRoomBase::OnUseCursorItem(float)
{
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    const bool clicked = IsMouseClicked();
    // The carried item's own sound for a failed use comes first, then the room's sound for a bad
    // click.
    aSound* badUse = m_cursorItem && m_cursorItem->GetSoundOnBadApplyItem() ? m_cursorItem->GetSoundOnBadApplyItem()
                                                                            : m_soundBadClick;
    CSpyItem* item = m_hoveredItem;
    if (!item) {
        if (IsInRoomRect(mouseX, mouseY) && clicked)
            PlayOnce(badUse);
        return;
    }
    CPersonage* personage = CurrentPersonage();
    // Set on hover already, before the click is tested, unlike in OnMouse.
    if (personage)
        personage->SetFocusedItem(item->GetName());
    if (!clicked)
        return;
    if (personage && m_cursorItem) {
        const ItemRef target = personage->GetUseTarget(m_cursorItem->GetName());
        // A wrong target and a refused ApplyCursorItem end alike, with the message and the sound
        // below.
        if (item->GetItemRef() == target && ApplyCursorItem())
            return;
    }
    if (personage)
        ShowMessage(personage->PeekFocusedItemBadUse());
    PlayOnce(badUse);
}

// Uses the carried item on the hovered one. If the target refuses it, false is returned before
// anything else here changes and the item stays on the cursor.
bool CBaseRoomBase::ApplyCursorItem()
{
    // Kept in a local because SetItemOnCursor below clears m_cursorItem.
    CSpyItem* used = m_cursorItem;
    CSpyItem* target = m_hoveredItem;
    if (!used || !target || !target->ApplyItem(used->GetName()))
        return false;
    CPersonage* personage = CurrentPersonage();
    if (personage) {
        personage->OnUseInventoryItemToFocusedItem(used->GetName());
        ShowMessage(personage->GetItemSuccessApply(used->GetName()));
    }
    UpdateTasks();
    // An item that survives its use goes back to the inventory; any other just leaves the cursor.
    if (used->IsNotVanishOnApply() && personage)
        personage->GetInventory().AddItem(used);
    if (m_cursorView) {
        m_mouseSharedInside = true;
        m_cursorView = nullptr;
    }
    // Also unblocks the panel.
    SetItemOnCursor(nullptr, nullptr, nullptr);

    // A door or close-up that opens itself when unlocked opens with the same click.
    const std::string kind = target->GetClassName();
    const bool passage = kind == CSpyItemZoomRoom::GetClassStaticName() || kind == CSpyItemDoor::GetClassStaticName();
    if (passage && target->IsApplied() && target->IsAutoActivateOnUnlock() && personage) {
        // The self-use test asks about the focused item, so the focus is set to the target again.
        // UseDoor's result is not needed: the item has been applied either way.
        personage->SetFocusedItem(target->GetName());
        if (personage->IsFocusedItemSelfUse()) {
            target->Unlock();
            UseDoor();
        }
    }
    return true;
}

// A null item empties the cursor. The view, if given, is shown in place of the item's icon while
// the mouse is inside the room.
void CBaseRoomBase::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    SetPanelBlocked(item != nullptr);
    m_cursorItem = item;
    m_cursorView = view;
    if (offset)
        m_cursorOffset = *offset;
    else
        m_cursorOffset.reset();
    // Places the item at once, so that it is not drawn at its old position first.
    UpdateCursorItem(0);
}

void CBaseRoomBase::UpdateCursorItem(float seconds)
{
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    const aVector2 mouse{static_cast<float>(mouseX), static_cast<float>(mouseY)};
    if (m_cursorView && IsInRoomRect(mouseX, mouseY)) {
        aVector2 at = mouse;
        // A given offset is added, while the hot spot is subtracted: with the mouse at (400, 300),
        // an offset of (-20, -10) gives (380, 290) and a hot spot of (16, 16) gives (384, 284).
        if (m_cursorOffset) {
            at.x += m_cursorOffset->x;
            at.y += m_cursorOffset->y;
        } else {
            at.x -= m_cursorView->GetCursorHotSpot().x;
            at.y -= m_cursorView->GetCursorHotSpot().y;
        }
        m_cursorView->SetPosition(at.x, at.y, false);
        // Only DrawCursorItem shows the view.
        m_cursorView->SetVisible(true);
        m_cursorView->Update(seconds);
        // Being hidden also keeps GetItemAt from hitting the view, as it skips invisible items.
        m_cursorView->SetVisible(false);
    } else if (m_cursorItem) {
        const aVector2 hotSpot = m_cursorItem->GetCursorHotSpot();
        m_cursorItem->SetPosition(mouse.x - hotSpot.x, mouse.y - hotSpot.y, false);
        m_cursorItem->UpdateObject(seconds);
    }
}

void CBaseRoomBase::DrawCursorItem()
{
    if (!IsActive() || !m_cursorItem)
        return;
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    // The same choice as in UpdateCursorItem, so the one drawn is the one that was moved to the
    // mouse.
    if (m_cursorView && IsInRoomRect(mouseX, mouseY)) {
        m_cursorView->SetVisible(true);
        m_cursorView->SetShadowFollows(false);
        m_cursorView->Draw();
        m_cursorView->SetShadowFollows(true);
        m_cursorView->SetVisible(false);
    } else {
        m_cursorItem->DrawIcon();
    }
}

// An empty key shows nothing, so callers can pass on a personage's text without checking that
// there is one. The room's name goes along because Configure loaded the texts under it.
void CBaseRoomBase::ShowMessage(const std::string& textKey)
{
    if (textKey.empty() || !m_playGui)
        return;
    m_playGui->ShowMessage(textKey, m_name, true);
}
