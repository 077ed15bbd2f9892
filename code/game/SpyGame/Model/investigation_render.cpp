// The investigation's drawing by state: the room (a small close-up framed over the darkened room
// it was opened from), the play GUI, the item a dialog shows, and the developer highlights.
#include "spygame/model/investigation.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_style.h"
#include "ox3k/gui/gui_window.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/rooms/room_base.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cstdint>

namespace {

// Red, green and blue each become 255 minus their value; alpha is kept.
u32 invertColour(u32 argb)
{
    // Only the low 24 bits flip: 0xFFFF0040 becomes 0xFF00FFBF. A mid grey barely changes,
    // 0xFF808080 becoming 0xFF7F7F7F, so a highlight of that colour would hardly seem to blink.
    return (argb & 0xFF000000u) | (~argb & 0x00FFFFFFu);
}

} // namespace

// Each case draws from back to front, so the order of its calls decides what covers what. A state
// without a case here ends in the red error text, with neither room nor GUI drawn.
void CInvestigation::Render()
{
    switch (m_state) {
    case kInvInRoom:
    case kInvEvidenceRoom:
    case kInvCardRoom:
    case kInvTip:
    case kInvCompleteBanner:
    case kInvOnMap:
        DrawRoom();
        // The locator's finds, over the room.
        DrawHighlights();
        // Drawn after the highlights, so the panel covers any outline that reaches under it.
        m_playGui->Draw();
        if (m_currentRoom)
            m_currentRoom->DrawCursorItem();
        break;
    case kInvPhoneCall:
    case kInvCard:
    case kInvEventForItem:
    case kInvHelpPers:
    case kInvSearchFinish:
    case kInvLocationFinish:
    case kInvSolveConfirm:
    case kInvInGameMenu:
        DrawRoom();
        m_playGui->Draw();
        break;
    case kInvPickItem:
        DrawRoom();
        m_playGui->Draw();
        if (m_pickedItem)
            m_pickedItem->DrawIcon();
        break;
    case kInvPickEvidence:
        // The item is drawn in the dialog's box, over the dialog, not in the room.
        if (m_pickedItem)
            m_pickedItem->SetVisible(false);
        // This has to run while the item is hidden, or the item would show both in the room and in
        // the dialog.
        DrawRoom();
        m_playGui->Draw();
        if (m_pickedItem) {
            m_pickedItem->SetVisible(true);
            m_pickedItem->Draw();
        }
        break;
    case kInvItemIdent:
        DrawRoom();
        m_playGui->Draw();
        if (m_identifiedItem) {
            // Drawn whole in the dialog's frame, then back as the room has it.
            CSpyItem& item = *m_identifiedItem;
            const aVector2 position = item.GetPosition();
            const aVector2 scale = item.GetScale();
            const bool visible = item.IsVisible();
            // The scale is set before the width and height are read, so the centring below uses
            // the item's full-scale size.
            item.SetScale({1.0f, 1.0f}, false, true);
            const aRect16 box = m_playGui->itemIdent.GetItemRect();
            // Half the spare space goes on each side: a box at x 100, 200 wide, puts an item 60
            // wide at 100 + 70 = 170.
            item.SetPositionInt(static_cast<i16>(box.x + (box.width - item.GetWidth()) / 2),
                static_cast<i16>(box.y + (box.height - item.GetHeight()) / 2), true);
            item.SetVisible(true);
            item.Draw();
            // The saved floats go back, so a fractional position survives the whole-pixel placing
            // above.
            item.SetPosition(position.x, position.y, true);
            item.SetScale(scale, false, true);
            item.SetVisible(visible);
        }
        break;
    case kInvComics:
        m_playGui->Draw();
        break;
    default:
        if (aFont* font = m_services.gui.GetFont("sys_s")) {
            font->color = 0xFFFF0000;
            font->drawText(0, 0, "Error - unknown state!", 0);
        }
        break;
    }
}

void CInvestigation::DrawRoom()
{
    if (!m_currentRoom)
        return;
    const u16 width = m_currentRoom->GetWidth();
    const u16 height = m_currentRoom->GetHeight();
    // Both sides must be strictly smaller: in an 800 by 600 play area a 800 by 400 room is drawn
    // alone. The test for an empty stack also guards the back() call below.
    const bool smallCloseUp = !m_roomStack.empty() && width < m_playArea.width && height < m_playArea.height;
    if (!smallCloseUp) {
        m_currentRoom->Draw();
        return;
    }
    // Only the top of the stack is drawn; rooms deeper in it stay unseen. The dimming must come
    // between the two rooms, or it would darken the close-up too.
    m_roomStack.back()->Draw();
    aGDI& gdi = m_resources->GetGDI();
    gdi.color = kCloseUpDimming;
    gdi.drawRect(m_playArea, true);
    m_currentRoom->Draw();
    if (!m_closeUpFrame)
        return;
    u16 frameWidth = static_cast<u16>(width + kCloseUpFrameMargin);
    u16 frameHeight = static_cast<u16>(height + kCloseUpFrameMargin);
    if (m_frameStyle) {
        frameWidth = static_cast<u16>(std::max<u32>(frameWidth, m_frameStyle->GetMinWidth()));
        frameHeight = static_cast<u16>(std::max<u32>(frameHeight, m_frameStyle->GetMinHeight()));
    }
    const aVector2 offset = m_currentRoom->GetOffset();
    // The frame is centred on the room, also when the style's minimum widened it: a room 300 wide
    // at x 250 with a frame 320 wide puts the frame at 250 - 10 = 240.
    m_closeUpFrame->SetArea({static_cast<i16>(static_cast<int>(offset.x) - (frameWidth - width) / 2),
        static_cast<i16>(static_cast<int>(offset.y) - (frameHeight - height) / 2), frameWidth, frameHeight});
    m_closeUpFrame->Render();
}

void CInvestigation::DrawHighlights()
{
    if (m_highlights.empty() || !m_currentRoom)
        return;
    aGDI& gdi = m_resources->GetGDI();
    const aInputServer* input = m_services.input;
    // Without an input server the key counts as not held, and only outlines are drawn.
    const bool zHeld = input && (input->keyStates[kHitAreaKey] == aInputServer::Pressed ||
                                    input->keyStates[kHitAreaKey] == aInputServer::Held);
    const u32 blinking = m_highlightPhase < kHighlightInvertFrom ? m_highlightColour : invertColour(m_highlightColour);
    // The mouse's position stands for INT32_MAX in the room's hit search.
    const CSpyItem* underMouse = m_currentRoom->GetItemAt(INT32_MAX, INT32_MAX);
    for (CSpyItem* item : m_highlights) {
        if (!item)
            continue;
        const aRect16 rect = item_rect(*item);
        // An item away from the mouse gets a blinking outline, the one under it a steady white
        // outline, or its hit area while the key is held.
        if (item != underMouse || !zHeld) {
            gdi.color = item == underMouse ? 0xFFFFFFFFu : blinking;
            gdi.drawRect(rect, false);
            continue;
        }
        // The item's hit area: every pixel of its rectangle at which the room finds it.
        m_hitPoints.clear();
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                // Pixels where another item is found first are left out. This costs one room
                // search per pixel, 5000 a frame for a 100 by 50 item.
                if (m_currentRoom->GetItemAt(x, y) == item) {
                    m_hitPoints.push_back(static_cast<float>(x));
                    m_hitPoints.push_back(static_cast<float>(y));
                }
            }
        }
        gdi.color = blinking;
        // The list holds x and y in turn, so the number of points is half its size.
        gdi.drawPoints(m_hitPoints.data(), static_cast<int>(m_hitPoints.size() / 2));
    }
}
