#include "spygame/model/inventory.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_log.h"
#include "spygame/interface/spy_game_panel.h"
#include "spygame/scene/item_ref.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A slide moves the strip by a cell per item at most: a saved offset that is not a number or
// lies beyond that came from a damaged record. Left in force it would never slide back and
// would put the icons where no pixel coordinate reaches.
bool PlausibleOffset(float offset, std::size_t itemCount)
{
    const float length = static_cast<float>(CInventoryStrip::kCellWidth) * static_cast<float>(itemCount);
    return std::isfinite(offset) && std::fabs(offset) <= length;
}

} // namespace

void CInventoryStrip::Fit(const aRect16& area)
{
    m_area = area;
    const int usable = static_cast<int>(area.width) - 4;
    m_cellCount = std::max(usable / kCellWidth, 0);
    m_firstCellX = area.x + 3 + static_cast<int>((usable % kCellWidth) * 0.5);
}

void CInventoryStrip::Layout(std::size_t itemCount)
{
    const std::size_t cells = static_cast<std::size_t>(m_cellCount);
    // Signed, so that no cells and index 0 compare as -1.
    if (static_cast<long long>(cells) + m_scrollIndex - 1 > static_cast<long long>(itemCount))
        m_scrollIndex = itemCount >= cells ? static_cast<u32>(itemCount - cells) : 0;

    m_firstDrawn = m_scrollIndex;
    m_firstX = static_cast<float>(m_firstCellX) + m_scrollOffset;
    if (m_scrollOffset > 0 && m_scrollIndex != 0) {
        m_firstDrawn = m_scrollIndex - 1;
        m_firstX -= kCellWidth;
    }
    m_endDrawn = std::min(m_scrollIndex + cells + (m_scrollOffset != 0 ? 1 : 0), itemCount);
}

float CInventoryStrip::ItemX(std::size_t index) const
{
    return m_firstX + static_cast<float>(kCellWidth) * static_cast<float>(static_cast<long long>(index) - static_cast<long long>(m_firstDrawn));
}

float CInventoryStrip::ItemY(int itemHeight) const
{
    return static_cast<float>(m_area.y + ((static_cast<int>(m_area.height) - itemHeight) >> 1));
}

void CInventoryStrip::Added(std::size_t itemCount)
{
    const std::size_t cells = static_cast<std::size_t>(m_cellCount);
    if (m_scrollIndex + cells < itemCount)
        m_scrollIndex = static_cast<u32>(itemCount - cells);
    m_scrollOffset = 0;
}

void CInventoryStrip::CloseUp(std::size_t itemCount)
{
    const std::size_t cells = static_cast<std::size_t>(m_cellCount);
    if (m_scrollIndex + cells <= itemCount)
        return;
    const u32 back = itemCount > cells ? static_cast<u32>(itemCount - cells) : 0;
    if (back < m_scrollIndex)
        m_scrollOffset = 0;
    m_scrollIndex = std::min(m_scrollIndex, back);
}

void CInventoryStrip::Reset()
{
    m_scrollIndex = 0;
    m_scrollOffset = 0;
}

bool CInventoryStrip::ScrollLeft()
{
    if (m_scrollIndex == 0)
        return false;
    m_scrollOffset -= kCellWidth;
    --m_scrollIndex;
    return true;
}

bool CInventoryStrip::ScrollRight(std::size_t itemCount)
{
    if (!RightArrowVisible(itemCount))
        return false;
    m_scrollOffset += kCellWidth;
    ++m_scrollIndex;
    return true;
}

bool CInventoryStrip::Animate(float seconds)
{
    if (m_scrollOffset == 0)
        return false;
    const float step = seconds * kScrollSpeed;
    if (m_scrollOffset > 0)
        m_scrollOffset = m_scrollOffset > step ? m_scrollOffset - step : 0.0f;
    else
        m_scrollOffset = -m_scrollOffset > step ? m_scrollOffset + step : 0.0f;
    return true;
}

std::optional<std::size_t> CInventoryStrip::TakeIndex(i16 x, i16 y, std::span<const IconSpan> icons) const
{
    if (!Holds(x, y))
        return std::nullopt;
    const std::size_t end = std::min(m_scrollIndex + static_cast<std::size_t>(m_cellCount), icons.size());
    for (std::size_t i = m_scrollIndex; i < end; ++i) {
        if (icons[i].x <= x && x < icons[i].x + icons[i].width)
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> CInventoryStrip::DropIndex(i16 x, i16 y, std::size_t itemCount) const
{
    if (!Holds(x, y))
        return std::nullopt;
    int cell;
    if (x < m_area.x + 3)
        cell = 0;
    else if (x > m_area.x + static_cast<int>(m_area.width) - 3)
        cell = m_cellCount;
    else
        cell = (x - m_area.x - 3) / kCellWidth;
    return std::min(m_scrollIndex + static_cast<std::size_t>(cell), itemCount);
}

void CPersonageInventory::Init(const std::string& personage, CDialogSpyGamePanel* panel, CRoomItemLookup* rooms, aSoundManager* sounds,
    aGraphServer* graph, aImageManager* images)
{
    m_graph = graph;
    m_shadow = images ? images->GetImage("Inventory_shadow", "GamePanel") : nullptr;
    SetKey("Inventory : " + personage);
    m_panel = panel;
    m_rooms = rooms;
    // The panel gives its widgets' rectangles in their parents; the strip works in screen pixels
    // (the mouse of takes and drops, the clip of its icons, the picks flying to it).
    m_strip.Fit(panel ? panel->GetInventoryScreenArea() : aRect16{});
    m_putSound = sounds ? sounds->GetSound("inventory_item_put", "") : nullptr;
    m_takeSound = sounds ? sounds->GetSound("inventory_item_take", "") : nullptr;
}

void CPersonageInventory::AddItem(CSpyItem* item)
{
    if (!item)
        return;
    item->SetInInventory(true);
    m_items.push_back(item);
    if (m_pointerOver)
        m_showAdded = true;
    else
        m_strip.Added(m_items.size());
    Layout();
}

CSpyItem* CPersonageInventory::RemoveItem(const std::string& name)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const CSpyItem* item) { return item->HasName(name); });
    if (found == m_items.end())
        return nullptr;
    CSpyItem* item = *found;
    m_items.erase(found);
    Layout();
    return item;
}

CSpyItem* CPersonageInventory::GetItem(const std::string& name) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const CSpyItem* item) { return item->HasName(name); });
    return found == m_items.end() ? nullptr : *found;
}

void CPersonageInventory::SetEnabled(bool enabled)
{
    if (m_panel)
        m_panel->inventoryOn = enabled;
    if (enabled)
        Layout();
    else if (m_panel)
        m_panel->ShowInventoryArrows(false, false);
}

CSpyItem* CPersonageInventory::TakeItemAt(i16 x, i16 y)
{
    // A press takes what is drawn under it: a picture wider than its cell is drawn cut to its
    // column (Draw), and the part cut off must not take the presses meant for its neighbour.
    std::vector<CInventoryStrip::IconSpan> icons(m_items.size());
    for (std::size_t i = 0; i < m_items.size(); ++i)
        icons[i] = {static_cast<int>(m_items[i]->GetPosition().x), std::min<int>(m_items[i]->GetWidth(), kColumnWidth)};
    const std::optional<std::size_t> index = m_strip.TakeIndex(x, y, icons);
    if (!index)
        return nullptr;
    CSpyItem* item = m_items[*index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(*index));
    m_taken = item;
    m_takenIndex = *index;
    Layout();
    Play(m_takeSound);
    return item;
}

bool CPersonageInventory::DropItemAt(i16 x, i16 y, CSpyItem* item)
{
    if (!item)
        return false;
    const std::optional<std::size_t> index = m_strip.DropIndex(x, y, m_items.size());
    if (!index)
        return false;
    Insert(item, *index);
    Play(m_putSound);
    return true;
}

void CPersonageInventory::ReturnItem(CSpyItem* item)
{
    if (!item)
        return;
    Insert(item, item == m_taken ? std::min(m_takenIndex, m_items.size()) : m_items.size());
}

void CPersonageInventory::Insert(CSpyItem* item, std::size_t index)
{
    if (item == m_taken)
        m_taken = nullptr;
    item->SetInInventory(true);
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    m_strip.SetScroll(m_strip.GetScrollIndex(), 0);
    Layout();
}

void CPersonageInventory::Settle()
{
    if (!m_taken)
        return;
    m_taken = nullptr;
    Layout();
}

void CPersonageInventory::Clear()
{
    m_items.clear();
    m_taken = nullptr;
    m_showAdded = false;
    m_strip.Reset();
    Layout();
}

void CPersonageInventory::Layout()
{
    // While a thing taken from the strip may still come back its cell stays (one empty cell is
    // the strip's own rule), so that put back it finds the strip as it was. Otherwise the things
    // hidden on the left would stay behind the arrow with the strip's end standing empty.
    if (!m_taken)
        m_strip.CloseUp(m_items.size());
    m_strip.Layout(m_items.size());
    for (std::size_t i = m_strip.GetFirstDrawn(); i < m_strip.GetEndDrawn(); ++i)
        m_items[i]->SetPosition(m_strip.ItemX(i), m_strip.ItemY(m_items[i]->GetHeight()), false);
    if (m_panel)
        m_panel->ShowInventoryArrows(m_strip.LeftArrowVisible(), m_strip.RightArrowVisible(m_items.size()));
}

void CPersonageInventory::Update(float seconds)
{
    for (CSpyItem* item : m_items)
        item->UpdateObject(seconds);
    if (m_panel) {
        const int state = m_panel->GetState();
        if ((state == CDialogSpyGamePanel::ResultArrowLeft && m_strip.ScrollLeft())
            || (state == CDialogSpyGamePanel::ResultArrowRight && m_strip.ScrollRight(m_items.size()))) {
            // The player chose what the strip shows.
            m_showAdded = false;
            Layout();
        }
    }
    if (m_strip.Animate(seconds))
        Layout();
}

void CPersonageInventory::PointAt(i16 x, i16 y)
{
    m_pointerOver = m_strip.Holds(x, y);
    if (m_pointerOver || !m_showAdded)
        return;
    m_showAdded = false;
    m_strip.Added(m_items.size());
    Layout();
}

void CPersonageInventory::Draw()
{
    const aRect16& area = m_strip.GetArea();
    if (m_graph) {
        // Each icon is cut to its own column inside the area, so a sliding strip stops at the
        // area's edges and wide icons do not spill into their neighbours' cells.
        const aRect16 kept = m_graph->getViewport();
        for (std::size_t i = m_strip.GetFirstDrawn(); i < m_strip.GetEndDrawn(); ++i) {
            const aRect16 column{static_cast<i16>(m_items[i]->GetPosition().x), area.y, kColumnWidth, area.height};
            const aRect16 clip = area.intersect(column);
            // The item sliding in lies wholly right of the area for most of a slide: drawn,
            // it would show nothing.
            if (clip.width == 0 || clip.height == 0)
                continue;
            m_graph->setViewport(clip);
            m_items[i]->DrawIcon();
        }
        m_graph->setViewport(kept);
    }
    if (m_shadow)
        m_shadow->drawAt(area.x, area.y);
}

void CPersonageInventory::Play(aSound* sound)
{
    if (sound)
        sound->play(false, -1, -2);
}

void CPersonageInventory::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    out.writeU32(static_cast<u32>(m_items.size()));
    out.writeU32(static_cast<u32>(m_items.size()));
    for (const CSpyItem* item : m_items)
        out.writeString(item->GetItemRef().ToString());
    out.writeU32(m_strip.GetScrollIndex());
    out.writeFloat(m_strip.GetScrollOffset());
}

bool CPersonageInventory::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    // Read whole before anything changes: a cut record (the container logs it) leaves the strip
    // as it was. Each text takes at least its NUL.
    u32 savedCount = 0;
    u32 listCount = 0;
    in.readU32(savedCount);
    std::vector<std::string> texts;
    if (in.readCount(listCount, 1)) {
        texts.resize(listCount);
        for (std::string& text : texts)
            in.readString(text);
    }
    u32 scrollIndex = 0;
    float scrollOffset = 0;
    in.readU32(scrollIndex);
    in.readFloat(scrollOffset);
    if (in.failed())
        return false;

    m_items.clear();
    m_taken = nullptr;
    m_showAdded = false;
    for (const std::string& text : texts) {
        const ItemRef ref = ItemRef::Parse(text);
        // An empty room names no room here: such a reference finds nothing.
        CSpyItem* item = m_rooms && !ref.room.empty() ? m_rooms->GetRoomItem(ref.room, ref.item) : nullptr;
        if (item)
            m_items.push_back(item);
    }
    if (m_items.size() < savedCount)
        a_log("CInventory::LoadSelf(). Not found %u saved item(s)!", savedCount - static_cast<u32>(m_items.size()));
    if (scrollIndex >= m_items.size())
        m_strip.Reset();
    else
        m_strip.SetScroll(scrollIndex, PlausibleOffset(scrollOffset, m_items.size()) ? scrollOffset : 0.0f);
    Layout();
    return true;
}
