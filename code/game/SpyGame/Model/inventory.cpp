#include "spygame/model/inventory.h"

#include <algorithm>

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
