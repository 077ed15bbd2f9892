/*
 * Hangs linens on a line: a listed linen dropped in the area of the targets leaves the cursor, and
 * its own target is handed to the fader to appear. Each hanging runs a story script numbered by
 * m_counter, which starts at the number of usable pairs and falls to 0. SolvePuzzle runs the
 * scripts still due, and a saved game is read into a staged copy before it replaces the fader and
 * the count.
 */
#include "spygame/puzzles/placing_rooms.h"

#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>

namespace {

// Drops count only once the story has hung the line.
constexpr const char* kLineItem = "LINEN_SET";
constexpr const char* kLinenCountScript = "#N_LINENCOUNT";

} // namespace

CVicarsGaragePuzzle::CVicarsGaragePuzzle(const CRoomServices& services)
    : CPlacingRoom(services)
{
    m_fader.duration = kFadeSeconds;
    m_fader.fadeOut = false;
    m_fader.propagate = true;
}

CVicarsGaragePuzzle::~CVicarsGaragePuzzle() = default;

std::string CVicarsGaragePuzzle::GetClassName() const { return GetClassStaticName(); }

void CVicarsGaragePuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_put = FindSound("linen_put");
}

void CVicarsGaragePuzzle::ResetPuzzle()
{
    m_entries.clear();
    m_fader.Clear();
    LoadHotSpots(m_hotSpots);
    std::vector<std::pair<std::string, std::string>> lines;
    if (ReadSection("LINEN_ASSOCIATION", false, lines)) {
        for (const auto& [linen, target] : lines) {
            // A line naming what the room does not have would hang linen on nothing.
            std::vector<CSpyItem*> items;
            if (FindItems({linen, target}, items))
                m_entries.push_back({items[0], items[1]});
        }
    }
    // One count per linen that can be hung.
    m_counter = static_cast<i32>(m_entries.size());
}

const CVicarsGaragePuzzle::Entry* CVicarsGaragePuzzle::EntryOf(const CSpyItem* linen) const
{
    for (const Entry& entry : m_entries)
        if (entry.linen == linen)
            return &entry;
    return nullptr;
}

bool CVicarsGaragePuzzle::InAnyZone(int x, int y) const
{
    // Any target's zone will do, not just the one of the linen in hand. The margin widens the box
    // on all four sides: a target 100 wide accepts 100 + 2 * kZoneMargin columns, the right and
    // bottom edges excluded. The initial position is used, moved by the room's offset.
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        const aVector2 initial = entry.target->GetInitialPosition();
        const int left = static_cast<i16>(truncate_to_int(initial.x + m_offset.x)) - kZoneMargin;
        const int top = static_cast<i16>(truncate_to_int(initial.y + m_offset.y)) - kZoneMargin;
        const int width = static_cast<int>(std::lround(entry.target->GetWidthF())) + 2 * kZoneMargin;
        const int height = static_cast<int>(std::lround(entry.target->GetHeightF())) + 2 * kZoneMargin;
        return x >= left && x < left + width && y >= top && y < top + height;
    });
}

void CVicarsGaragePuzzle::RunCountScript()
{
    RunCountingScript(kLinenCountScript + int_to_string(m_counter));
}

void CVicarsGaragePuzzle::OnUseCursorItem(float seconds)
{
    CPlacingRoom::OnUseCursorItem(seconds);
    if (!FindOptionalItem(kLineItem) || !m_cursorItem || !IsDrop())
        return;
    // Items without a pair are left to what the base class has already done with them this frame.
    const Entry* entry = EntryOf(m_cursorItem);
    if (!entry)
        return;
    int x = 0, y = 0;
    GetMousePos(x, y);
    if (!InAnyZone(x, y)) {
        SendBack(m_cursorItem);
        return;
    }
    ClearCursor();
    m_fader.Add(entry->target);
    PlayOnce(m_put);
    // The script runs before the count drops, so three linens run the scripts ending in 3, 2 and
    // 1, in that order.
    RunCountScript();
    if (m_counter > 0)
        --m_counter;
}

void CVicarsGaragePuzzle::DrawCursorItem()
{
    // Only a listed linen in the active room is drawn through the hot spots, with its icon as the
    // fallback when DragItem returns false.
    if (!IsActive() || !m_cursorItem || !EntryOf(m_cursorItem)) {
        CPlacingRoom::DrawCursorItem();
        return;
    }
    if (!m_hotSpots.DragItem(m_cursorItem, GetServices().input))
        m_cursorItem->DrawIcon();
}

RoomState CVicarsGaragePuzzle::Update(float seconds, bool paused)
{
    if (IsActive())
        m_fader.Update(seconds);
    return CPlacingRoom::Update(seconds, paused);
}

void CVicarsGaragePuzzle::SolvePuzzle()
{
    // With two linens still to hang this runs scripts 2 and 1, the same ones the player's drops
    // would have run, and only then completes the room.
    for (; m_counter > 0; --m_counter)
        RunCountScript();
    Complete("", nullptr);
}

void CVicarsGaragePuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    m_fader.Save(out);
    out.writeI32(m_counter);
}

bool CVicarsGaragePuzzle::ReadOwnFields(aByteReader& in)
{
    // Loading works on a copy of the fader, so a record that fails halfway leaves the live fader
    // and count untouched.
    auto staged = std::make_unique<Staged>(Staged{m_fader, 0});
    if (!staged->fader.Load(in, *this) || !in.readI32(staged->counter))
        return false;
    m_staged = std::move(staged);
    return true;
}

void CVicarsGaragePuzzle::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_fader = m_staged->fader;
    // The count runs from the number of linens down to 0: a record's count beyond that (a billion
    // would keep Solve running scripts for linens that are not there) is held to it.
    m_counter = std::clamp<i32>(m_staged->counter, 0, static_cast<i32>(m_entries.size()));
    m_staged.reset();
}
