/*
 * Has the player drop sticks on their target items, each of which makes another item fade in.
 * ResetPuzzle builds the table of stick, shown item and target, OnUseCursorItem settles a drop
 * against it, and Update drives the fades. SolvePuzzle reaches the end state directly, without a
 * fade. Saving covers both the table and the fader, and loading stages them until ApplyOwnFields
 * swaps them in together.
 */
#include "spygame/puzzles/placing_rooms.h"

#include "spygame/scene/spy_item.h"

namespace {

// An item reference is at least its two 0 bytes.
constexpr std::size_t kReferenceBytes = 2;

} // namespace

CPoliceStationPuzzle::CPoliceStationPuzzle(const CRoomServices& services)
    : CPlacingRoom(services)
{
    m_fader.duration = kFadeSeconds;
    m_fader.fadeOut = false;
    m_fader.propagate = true;
}

CPoliceStationPuzzle::~CPoliceStationPuzzle() = default;

std::string CPoliceStationPuzzle::GetClassName() const { return GetClassStaticName(); }

void CPoliceStationPuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_set = FindSound("stick_set");
}

void CPoliceStationPuzzle::ResetPuzzle()
{
    m_entries.clear();
    m_fader.Clear();
    std::vector<std::pair<std::string, std::string>> lines;
    if (!ReadSection("StickOptions", true, lines))
        return;
    for (const auto& [stick, value] : lines) {
        const std::vector<std::string> names = split_string(value, ", ");
        if (names.size() != 2) {
            LogOnce("Room '" + m_name + "' has no shown and target item for '" + stick + "'");
            continue;
        }
        std::vector<CSpyItem*> items;
        // A line with an item the room lacks is left out whole, so the entries can be used without
        // null tests.
        if (FindItems({stick, names[0], names[1]}, items))
            m_entries.push_back({items[0], items[1], items[2]});
    }
}

RoomState CPoliceStationPuzzle::Update(float seconds, bool paused)
{
    // Fades stand still while the room is not active and go on from there later.
    if (IsActive())
        m_fader.Update(seconds);
    return CPlacingRoom::Update(seconds, paused);
}

void CPoliceStationPuzzle::OnUseCursorItem(float seconds)
{
    if (!IsDrop()) {
        CPlacingRoom::OnUseCursorItem(seconds);
        return;
    }
    // A drop is the room's alone: an object it does not list stays on the cursor untouched.
    for (const Entry& entry : m_entries) {
        if (entry.stick != m_cursorItem)
            continue;
        // The item under the mouse decides, not a rectangle. The stick leaves the cursor before
        // its shown item starts to fade in; on another item, or none, it is sent back.
        if (m_hoveredItem == entry.target) {
            ClearCursor();
            m_fader.Add(entry.shown);
            PlayOnce(m_set);
        } else {
            SendBack(entry.stick);
        }
        return;
    }
}

void CPoliceStationPuzzle::SolvePuzzle()
{
    for (const Entry& entry : m_entries) {
        entry.stick->SetVisible(false);
        entry.shown->SetVisible(true);
    }
    Complete("", nullptr);
}

void CPoliceStationPuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeI32(static_cast<i32>(m_entries.size()));
    for (const Entry& entry : m_entries) {
        SaveItemRef(out, entry.stick);
        SaveItemRef(out, entry.shown);
        SaveItemRef(out, entry.target);
    }
    m_fader.Save(out);
}

bool CPoliceStationPuzzle::ReadOwnFields(aByteReader& in)
{
    // The staged fader starts as a copy of m_fader, so it has the settings made in the constructor
    // before Load reads into it.
    auto staged = std::make_unique<Staged>(Staged{{}, m_fader});
    u32 count = 0;
    // Three references of at least 2 bytes make 6 bytes the least a triple can take; ten triples
    // need 60.
    if (!in.readCount(count, 3 * kReferenceBytes))
        return false;
    for (u32 i = 0; i < count; ++i) {
        Entry entry;
        // All three references are read before a triple is judged, so one with a null item is
        // dropped without shifting the reads that follow.
        if (!LoadItemRef(in, entry.stick) || !LoadItemRef(in, entry.shown) || !LoadItemRef(in, entry.target))
            return false;
        // Only a triple whose three items are there plays.
        if (entry.stick && entry.shown && entry.target)
            staged->entries.push_back(entry);
    }
    if (!staged->fader.Load(in, *this))
        return false;
    m_staged = std::move(staged);
    return true;
}

void CPoliceStationPuzzle::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_entries = std::move(m_staged->entries);
    m_fader = m_staged->fader;
    m_staged.reset();
}
