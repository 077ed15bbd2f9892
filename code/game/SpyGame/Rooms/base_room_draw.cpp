// Drawing a room and placing it on the screen: the background clipped to the room's rectangle
// with the items over it, the mouse device switched by where the cursor is, and the offset and
// scale that move the items with the room.
#include "spygame/rooms/base_room.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "spygame/scene/spy_item.h"

#include <cstddef>

void CBaseRoomBase::Draw()
{
    // An idle room is still drawn, so one that was just left can stay visible.
    if (!IsActive() && m_state != kRoomIdle)
        return;
    aGraphServer& graph = m_services.scene.graph;
    if (aInputServer* input = m_services.input) {
        int x = 0;
        int y = 0;
        input->getMousePos(&x, &y);
        const bool offScreen = x < 0 || y < 0 || x >= graph.backBufferWidth() || y >= graph.backBufferHeight();
        const bool shared = offScreen ? true : m_rect.isInside(static_cast<i16>(x), static_cast<i16>(y)) ? m_mouseSharedInside : m_mouseSharedOutside;
        // Shared and exclusive are opposites, so equal values mean the device is in the wrong
        // mode. Only then is it created again, and the cursor put back where it was read.
        if (shared == input->isMouseExclusive()) {
            input->createMouse(shared, false);
            input->setMousePos(x, y);
        }
    }
    const aRect16 viewport = graph.getViewport();
    // Intersecting keeps the room inside the viewport the caller had set, which is restored at the
    // end.
    graph.setViewport(viewport.intersect(m_rect));
    if (m_background) {
        m_background->setEffect(0);
        const aRect16 whole{0, 0, m_background->width(), m_background->height()};
        m_background->draw(&m_offset, &whole, 0xFFFFFFFF, &m_scale);
    }
    DrawItems();
    graph.setViewport(viewport);
}

void CBaseRoomBase::SetOffset(aVector2 offset, const aRect16* clip)
{
    // Items move by the difference, so they keep their place on the background: an offset going
    // from 0 to 100 takes an item from 250 to 350. Items in the inventory stay put.
    const aVector2 d{offset.x - m_offset.x, offset.y - m_offset.y};
    m_offset = offset;
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        if (item->IsInInventory())
            continue;
        const aVector2 p = item->GetPosition();
        item->SetPosition(p.x + d.x, p.y + d.y, false);
    }
    if (clip)
        m_rect = *clip;
    else
        m_rect = {static_cast<i16>(m_offset.x), static_cast<i16>(m_offset.y), GetWidth(), GetHeight()};
}

void CBaseRoomBase::SetScale(aVector2 scale, bool keepCentre)
{
    constexpr float kSmallest = 0.01f;
    // The lower limit matters because the next call divides by this scale.
    const aVector2 s{scale.x <= kSmallest ? kSmallest : scale.x, scale.y <= kSmallest ? kSmallest : scale.y};
    const aVector2 s0 = m_scale;
    const aVector2 o = m_offset;
    m_scale = s;
    if (keepCentre && m_background) {
        const float w = m_background->width();
        const float h = m_background->height();
        // Half of the size change goes to each side: 800 wide from scale 1 to 0.5 moves the offset
        // by 200, and the centre stays at 400.
        m_offset.x += (w * s0.x - w * s.x) * 0.5f;
        m_offset.y += (h * s0.y - h * s.y) * 0.5f;
    }
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        const aVector2 itemScale = item->GetScale();
        // The change is added, not multiplied: an item at 1.5 goes to 1.0 when the room goes from
        // 1 to 0.5. Inventory items are scaled too, but not moved.
        item->SetScale({itemScale.x + s.x - s0.x, itemScale.y + s.y - s0.y}, false, false);
        if (item->IsInInventory())
            continue;
        const aVector2 p = item->GetPosition();
        // Takes the position back to unscaled room coordinates with the old offset and scale, then
        // applies the new ones. In the example above, an item at 600 lands at 600 * 0.5 + 200 =
        // 500.
        item->SetPosition((p.x - o.x) / s0.x * s.x + m_offset.x, (p.y - o.y) / s0.y * s.y + m_offset.y, false);
    }
}
