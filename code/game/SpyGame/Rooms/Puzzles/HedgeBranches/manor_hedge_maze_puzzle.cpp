/*
 * Runs a room in which the player cuts hedge branches with a tool held on the cursor. Each branch
 * pairs a room item with a physics body of the same name: the body hangs stopped until a click
 * releases it, then the item follows it, tilts with the wind and fades until it counts as gone.
 * ReadOptions builds the branch list, on which the bodies, the fades and the saved record all
 * depend. When the last branch is gone, the tool is taken away.
 */
#include "spygame/puzzles/manor_hedge_maze_puzzle.h"

#include "puzzle_helpers.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using puzzle_helpers::refuse;

namespace {

constexpr const char* kHedgeBranchesOptions = "VetkaOptions";
constexpr const char* kClearItem = "HORSE_CLEAR";
constexpr float kFadeSeconds = 1.0f;

} // namespace

CManorHedgeMazePuzzle::CManorHedgeMazePuzzle(const CRoomServices& services)
    : CPuzzleRoom(services, false)
{
    // ReadOwnFields compares a record's fade settings with these, so a record that brings another
    // duration or propagate flag is refused.
    m_fader.duration = kFadeSeconds;
    m_fader.fadeOut = true;
    m_fader.propagate = true;
    m_wind.manager = &m_physics;
}

CManorHedgeMazePuzzle::~CManorHedgeMazePuzzle() = default;

std::string CManorHedgeMazePuzzle::GetClassName() const { return GetClassStaticName(); }

void CManorHedgeMazePuzzle::LogError(const std::string& message) { LogOnce(message); }

std::string CManorHedgeMazePuzzle::BranchName(int i) const
{
    // Only numbers below 10 are padded: 3 ends the name in "03", 12 in "12" and 100 in "100".
    return m_prefix + (i < 10 ? "0" : "") + std::to_string(i);
}

void CManorHedgeMazePuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    HeldNumbers numbers = Numbers();
    m_physics.LoadWorld(&m_roomIni, "PHMAN", "PHMAN:MIN_DEF", "PHMAN:MAX_DEF", &numbers);
    m_wind.Load(&m_roomIni, "PHMAN:RWG");
    m_cutSound = FindSound("branch_cut");
    // A record may come before the first Reset: its bodies are checked against these branches.
    ReadOptions();
}

void CManorHedgeMazePuzzle::Unload()
{
    CPuzzleRoom::Unload();
    // The branches hold plain pointers to the room's items, so the list must not outlive them.
    m_branches.clear();
    m_physics.RemoveAllBodies();
    m_fader.Clear();
    m_cutSound = nullptr;
    m_staged.reset();
    m_recountPending = false;
}

void CManorHedgeMazePuzzle::ResetPuzzle()
{
    // Bodies and fades of the last round go before ReadOptions rebuilds the list they belong to.
    m_physics.RemoveAllBodies();
    m_wind.Reset();
    m_fader.Clear();
    ReadOptions();
    m_recountPending = false;
    for (const Branch& branch : m_branches) {
        if (!m_physics.AddBody(branch.name, &m_roomIni, false))
            continue;
        m_physics.ResetBody(branch.name);
        // The body starts where its item stands and is stopped after it is placed, so the branch
        // hangs until OnUseCursorItem releases it.
        m_physics.SetBodyPosition(branch.name, branch.item->GetPosition());
        m_physics.SetBodyStopped(branch.name, true);
    }
    m_remaining = static_cast<int>(m_branches.size());
}

void CManorHedgeMazePuzzle::ReadOptions()
{
    // Cleared before any check, so an early return leaves the puzzle with no branches instead of
    // the last round's list.
    m_branches.clear();
    m_count = 0;
    m_remaining = 0;
    m_prefix.clear();
    m_useItem.clear();
    if (!m_roomIni.selectSection(kHedgeBranchesOptions)) {
        LogError("VetkaOptions not find!");
        return;
    }
    if (!m_roomIni.isKeyExist("Count") || !m_roomIni.isKeyExist("Prefix")) {
        LogError("[VetkaOptions] needs Count and Prefix");
        return;
    }
    m_count = parse_int(m_roomIni.getKey("Count"));
    m_prefix = m_roomIni.getKey("Prefix");
    m_useItem = m_roomIni.isKeyExist("UseItem") ? m_roomIni.getKey("UseItem") : std::string();
    // Branches still leave through the room's bottom edge and their fade; a line below that edge
    // is never reached in sight.
    const float bottom = m_offset.y + GetHeight();
    if (!m_roomIni.isKeyExist("FadeRegionY")) {
        LogError("[VetkaOptions] FadeRegionY is missing");
        m_fadeRegionY = bottom;
    } else {
        m_fadeRegionY = Numbers().Float("FadeRegionY", m_roomIni.getKey("FadeRegionY"), bottom, {0, bottom}, bottom);
    }
    // With no tool name nothing can be cut, since OnUseCursorItem returns on an empty name. The
    // lookup's result is dropped: it is made only to have a wrong name noticed at load.
    if (m_useItem.empty())
        LogError("[VetkaOptions] names no UseItem");
    else
        FindItem(m_useItem);
    // Every branch is an item of the room: a count beyond them names nothing more.
    const int items = static_cast<int>(m_items.GetCount());
    if (m_count > items) {
        LogError("[VetkaOptions] Count " + std::to_string(m_count) + " is more than the room's items");
        m_count = items;
    }
    // Numbers start at 1. A name without an item is left out, so m_branches can be shorter than
    // m_count; a Count of 0 or less adds nothing.
    for (int i = 1; i <= m_count; ++i) {
        const std::string name = BranchName(i);
        if (CSpyItem* item = FindItem(name))
            m_branches.push_back({name, item});
    }
}

bool CManorHedgeMazePuzzle::IsBranch(const CSpyItem* item) const
{
    return item
        && std::any_of(m_branches.begin(), m_branches.end(), [item](const Branch& b) { return b.item == item; });
}

void CManorHedgeMazePuzzle::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    // The tool is its own cursor picture and takes no offset, whatever the caller passed.
    if (item && !m_useItem.empty() && item->GetName() == m_useItem) {
        view = item;
        offset = nullptr;
    }
    CPuzzleRoom::SetItemOnCursor(item, view, offset);
}

void CManorHedgeMazePuzzle::DropCursorItem()
{
    // Remembered first, because the next call empties the cursor.
    CSpyItem* item = m_cursorItem;
    SetItemOnCursor(nullptr, nullptr, nullptr);
    if (!item)
        return;
    // The initial position does not include the room's offset, so it is added before the item is
    // put back.
    const aVector2 home = item->GetInitialPosition();
    item->SetShadowFollows(true);
    item->SetPosition(home.x + m_offset.x, home.y + m_offset.y, true);
    item->SetVisible(true);
}

// Acts only on the frame of a press while the tool is held: over a branch it cuts, anywhere else
// the tool goes back to its place.
void CManorHedgeMazePuzzle::OnUseCursorItem(float seconds)
{
    CPuzzleRoom::OnUseCursorItem(seconds);
    if (!m_cursorItem || m_useItem.empty() || m_cursorItem->GetName() != m_useItem
        || ButtonState(0) != aInputServer::Pressed)
        return;
    CSpyItem* focused = m_hoveredItem;
    if (!focused || m_count <= 0 || !IsBranch(focused)) {
        DropCursorItem();
        return;
    }
    for (const Branch& branch : m_branches) {
        // A body that is not stopped belongs to a branch already falling. Skipping it keeps a
        // second click from starting its fade and sound again.
        if (branch.item != focused || !m_physics.IsBodyStopped(branch.name))
            continue;
        m_fader.Add(branch.item);
        m_physics.SetBodyStopped(branch.name, false);
        PlayOnce(m_cutSound);
    }
}

void CManorHedgeMazePuzzle::TakeToolAway()
{
    if (m_useItem.empty())
        return;
    // The cursor lets go of the tool before the item is hidden, so no hidden item stays in hand.
    if (m_cursorItem && m_cursorItem->GetName() == m_useItem)
        SetItemOnCursor(nullptr, nullptr, nullptr);
    if (CSpyItem* tool = FindOptionalItem(m_useItem))
        tool->SetVisible(false);
}

void CManorHedgeMazePuzzle::RemoveBranch(const Branch& branch)
{
    m_physics.SetBodyStopped(branch.name, true);
    branch.item->SetVisible(false);
    // After Solve the count is already 0 and the tool already taken, so the branches it releases
    // end here.
    if (m_remaining <= 0)
        return;
    if (--m_remaining == 0)
        TakeToolAway();
}

RoomState CManorHedgeMazePuzzle::Update(float seconds, bool paused)
{
    if (IsActive()) {
        if (m_recountPending) {
            // A falling branch is shown, and counted, until it is gone.
            m_remaining = static_cast<int>(std::count_if(
                m_branches.begin(), m_branches.end(), [](const Branch& b) { return b.item->IsVisible(); }));
            m_recountPending = false;
        }
        m_wind.Update(seconds);
        m_physics.Step(seconds);
        // Run before the loop, so a branch whose fade ends in this frame is missing from the fader
        // below and is removed at once.
        m_fader.Update(seconds);
        const float right = m_offset.x + m_rect.width;
        for (const Branch& branch : m_branches) {
            const aVector2 at = m_physics.GetBodyPosition(branch.name);
            // Stopped branches are placed too: this is how a shift made by SetOffset reaches their
            // items.
            branch.item->SetPosition(at.x, at.y, true);
            if (m_physics.IsBodyStopped(branch.name))
                continue;
            branch.item->SetAngle(m_wind.GetTiltAngle(branch.name, branch.item->GetAngle(), seconds), false);
            const bool gone = at.y >= m_fadeRegionY || at.x < 0 || at.y < 0 || at.x > right
                || !m_fader.Contains(branch.item);
            if (gone)
                RemoveBranch(branch);
        }
    }
    return CPuzzleRoom::Update(seconds, paused);
}

void CManorHedgeMazePuzzle::DrawItems()
{
    CPuzzleRoom::DrawItems();
    // Drawn after the base call, so falling branches come out over whatever it drew.
    for (const Branch& branch : m_branches)
        if (!m_physics.IsBodyStopped(branch.name) && branch.item->IsVisible())
            branch.item->Draw();
}

void CManorHedgeMazePuzzle::SetOffset(aVector2 offset, const aRect16* clip)
{
    // Must be taken before the base call changes m_offset. A room moved from x 10 to x 30 shifts
    // each body by 20.
    const aVector2 change{offset.x - m_offset.x, offset.y - m_offset.y};
    CPuzzleRoom::SetOffset(offset, clip);
    for (const Branch& branch : m_branches) {
        const aVector2 at = m_physics.GetBodyPosition(branch.name);
        // Read before the body is placed and set again afterwards, so a hanging branch stays
        // hanging and a falling one keeps falling.
        const bool stopped = m_physics.IsBodyStopped(branch.name);
        m_physics.SetBodyPosition(branch.name, {at.x + change.x, at.y + change.y});
        m_physics.SetBodyStopped(branch.name, stopped);
    }
}

void CManorHedgeMazePuzzle::Solve()
{
    CRoomBase::Solve();
    if (!m_items.HasItem(kClearItem))
        return;
    // Out of the fader, each falling branch is gone at the next frame.
    for (const Branch& branch : m_branches)
        m_physics.SetBodyStopped(branch.name, false);
    // With the count at 0, RemoveBranch skips its countdown and the tool is taken away just once,
    // here.
    m_remaining = 0;
    TakeToolAway();
}

void CManorHedgeMazePuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    // ReadOwnFields reads the bodies and then the fader, so this order must match it.
    m_physics.Save(out);
    m_fader.Save(out);
}

bool CManorHedgeMazePuzzle::ReadOwnFields(aByteReader& in)
{
    // The record is read into local objects and checked there, so a refused one leaves the running
    // room as it was.
    PHYSICS::cPhysicsManager physics;
    auto staged = std::make_unique<Staged>();
    staged->fader = m_fader;
    if (!physics.Load(in) || !staged->fader.Load(in, *this))
        return false;
    // The bodies are this room's branches, one each: any other would leave a branch without the
    // body that places it.
    const auto& bodies = physics.Bodies();
    if (bodies.size() != m_branches.size())
        return refuse(in);
    for (const Branch& branch : m_branches)
        if (!bodies.count(branch.name))
            return refuse(in);
    const cItemsFader& fader = staged->fader;
    if (fader.duration != m_fader.duration || fader.propagate != m_fader.propagate)
        return refuse(in);
    // The negated comparison also turns away a NaN, and isfinite stops minus infinity, which would
    // pass the upper bound.
    for (const cItemsFader::Entry& entry : fader.Entries())
        if (!IsBranch(entry.item) || !(entry.timeLeft <= m_fader.duration) || !std::isfinite(entry.timeLeft))
            return refuse(in);
    // The checked bodies are turned back into bytes, so that ApplyOwnFields can load them into
    // m_physics itself, the manager the wind points at.
    aByteWriter writer(staged->physicsBlob);
    physics.Save(writer);
    m_staged = std::move(staged);
    return true;
}

void CManorHedgeMazePuzzle::ApplyOwnFields()
{
    if (!m_staged)
        return;
    aByteReader blob(m_staged->physicsBlob.data(), m_staged->physicsBlob.size());
    m_physics.Load(blob);
    m_fader = std::move(m_staged->fader);
    m_staged.reset();
    // The count is not in the record, and the items' shown flags come with their own records,
    // maybe after this one: the next frame counts the branches still shown.
    m_recountPending = true;
}
