#include "spygame/puzzles/numbered_placing_rooms.h"

#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "ox3k/util/a_timer.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cstdio>

CNumberedPlacingRoom::CNumberedPlacingRoom(const CRoomServices& services, float fadeSeconds)
    : CPlacingRoom(services)
{
    m_fader.duration = fadeSeconds;
    m_fader.fadeOut = false;
    m_fader.propagate = true;
}

CNumberedPlacingRoom::~CNumberedPlacingRoom() = default;

std::string CNumberedPlacingRoom::CarriedName(const std::string& prefix, int i) { return prefix + int_to_string(i); }

std::string CNumberedPlacingRoom::PlacedName(const std::string& prefix, int i)
{
    return prefix + int_to_string(i) + int_to_string(i);
}

bool CNumberedPlacingRoom::InClickRect(int x, int y) const
{
    // Moved by the offset of now rather than moved at every SetOffset: the offset also comes
    // without SetOffset (a loaded record restores it, Reset puts it back to 0), and a room placed
    // twice would have a rectangle moved by the sum of both offsets; either way the drop zone
    // would stand away from the room drawn.
    const int left = m_rect.x + truncate_to_int(m_offset.x);
    const int top = m_rect.y + truncate_to_int(m_offset.y);
    return x >= left && x < left + m_rect.width && y >= top && y < top + m_rect.height;
}

int CNumberedPlacingRoom::ReadCount(const std::string& key)
{
    // A count in the billions would have Reset look up, and Solve count for, objects no room holds,
    // for hours: it is held to kMaxCount, and one below 0 counts as none.
    return Numbers().Whole(key, read_string_key(key, true, m_roomIni, "0"), 0, {0, kMaxCount}, 0);
}

void CNumberedPlacingRoom::ReadPairs()
{
    m_count = ReadCount("Count");
    m_prefix = read_string_key("Prefix", true, m_roomIni, "");
    // The drop zone lies in the room, at least a pixel of it: one outside would take no drop, and
    // these rooms offer no Solve.
    int rect[4] = {0, 0, 0, 0};
    const double width = RoomXRange().high, height = RoomYRange().high;
    const NumberRange ranges[4] = {{0, width - 1}, {0, height - 1}, {1, width}, {1, height}};
    const int fallbacks[4] = {0, 0, static_cast<int>(width), static_cast<int>(height)};
    Numbers().Wholes("ClickRect", read_string_key("ClickRect", true, m_roomIni, ""), rect, ranges, fallbacks);
    m_rect = {static_cast<i16>(rect[0]), static_cast<i16>(rect[1]), static_cast<i16>(rect[2]), static_cast<i16>(rect[3])};
    m_pairs.clear();
    for (int i = 1; i <= m_count; ++i) {
        // Both looked up, so that each missing one is named.
        CSpyItem* carried = FindItem(CarriedName(m_prefix, i));
        CSpyItem* placed = FindItem(PlacedName(m_prefix, i));
        if (carried && placed)
            m_pairs.push_back({carried, placed});
    }
    m_counter = m_count;
}

void CNumberedPlacingRoom::RunCountScript()
{
    RunCountingScript(ScriptPrefix() + int_to_string(m_counter));
}

void CNumberedPlacingRoom::OnUseCursorItem(float seconds)
{
    CPlacingRoom::OnUseCursorItem(seconds);
    if (!m_cursorItem || !IsDrop())
        return;
    const auto pair = std::find_if(m_pairs.begin(), m_pairs.end(), [&](const Pair& p) { return p.carried == m_cursorItem; });
    if (pair == m_pairs.end())
        return;
    const aVector2 mouse = Mouse();
    if (!InClickRect(static_cast<int>(mouse.x), static_cast<int>(mouse.y))) {
        SendBack(m_cursorItem);
        return;
    }
    m_fader.Add(pair->placed);
    PlayOnce(m_place);
    ClearCursor();
    RunCountScript();
    if (m_counter > 0)
        --m_counter;
}

RoomState CNumberedPlacingRoom::Update(float seconds, bool paused)
{
    if (IsActive())
        m_fader.Update(seconds);
    return CPlacingRoom::Update(seconds, paused);
}

void CNumberedPlacingRoom::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    m_fader.Save(out);
    out.writeI32(m_counter);
}

bool CNumberedPlacingRoom::ReadOwnFields(aByteReader& in)
{
    auto staged = std::make_unique<Staged>(Staged{m_fader, 0});
    if (!staged->fader.Load(in, *this) || !in.readI32(staged->counter))
        return false;
    m_staged = std::move(staged);
    return true;
}

void CNumberedPlacingRoom::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_fader = m_staged->fader;
    // The counter runs from Count down to 0: a record's counter below 0 would keep Solve counting
    // for ever, one beyond Count would run scripts for objects that are not there.
    m_counter = std::clamp<i32>(m_staged->counter, 0, m_count);
    m_staged.reset();
}

// ----- the simple room -----------------------------------------------------------------------

namespace {
constexpr const char* kSpecOptions = "SpecOptions";
constexpr const char* kFlowersOptions = "FlowersOptions";
} // namespace

CSimplePuzzle::CSimplePuzzle(const CRoomServices& services)
    : CNumberedPlacingRoom(services, kFadeSeconds)
{
}

CSimplePuzzle::~CSimplePuzzle() = default;

std::string CSimplePuzzle::GetClassName() const { return GetClassStaticName(); }

void CSimplePuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    if (!m_roomIni.selectSection(kSpecOptions)) {
        LogOnce(std::string("Section ") + kSpecOptions + " not find !");
        return;
    }
    const std::string good = read_string_key("SoundGood", true, m_roomIni, "");
    const std::string bad = read_string_key("SoundBad", true, m_roomIni, "");
    m_place = FindSound(good);
    m_bad = FindSound(bad);
}

void CSimplePuzzle::ResetPuzzle()
{
    // Without the section the room keeps what it had.
    if (!m_roomIni.selectSection(kSpecOptions)) {
        LogOnce(std::string("Section ") + kSpecOptions + " not find !");
        return;
    }
    m_fader.Clear();
    m_scriptPrefix = read_string_key("ItemCounter", true, m_roomIni, "");
    ReadPairs();
}

void CSimplePuzzle::SolvePuzzle()
{
    if (m_counter > 0) {
        for (; m_counter > 0; --m_counter)
            RunCountScript();
        for (const Pair& pair : m_pairs) {
            pair.carried->SetVisible(false);
            pair.placed->SetVisible(true);
        }
    }
    Complete("", nullptr);
}

// ----- the portrait hall ---------------------------------------------------------------------

CPortraitHallPuzzle::CPortraitHallPuzzle(const CRoomServices& services)
    : CNumberedPlacingRoom(services, kFadeSeconds)
    , m_tickClock([] { return aTimer::tickCount(); })
{
}

CPortraitHallPuzzle::~CPortraitHallPuzzle() = default;

std::string CPortraitHallPuzzle::GetClassName() const { return GetClassStaticName(); }

void CPortraitHallPuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_place = FindSound("flower_set");
    m_detector = nullptr;
    m_replaceTo.clear();
    m_replaceFrom.clear();
    if (!m_roomExtIni.selectSection("HintIF"))
        return;
    const std::string detector = read_string_key("detector", true, m_roomExtIni, "");
    m_replaceTo = read_string_key("replace_to", true, m_roomExtIni, "");
    m_roomExtIni.getKeyList(m_replaceFrom, "replace_from");
    if (!m_roomsManager)
        LogOnce("No rooms for the detector '" + detector + "'");
    else
        m_detector = m_roomsManager->GetItemByRef(detector);
    // Hints pointing at an item the room does not have would point at nothing.
    if (m_detector && !FindItem(m_replaceTo))
        m_detector = nullptr;
}

void CPortraitHallPuzzle::ResetPuzzle()
{
    m_fader.Clear();
    for (const char* name : {"#H_PORTRAIT_OF_A_YOUNG_LADY", "#H_GIRL_PORTRAIT"})
        if (CSpyItem* portrait = FindOptionalItem(name)) {
            portrait->StartMagicStars(false);
            portrait->SetHighlightOnHover(false);
        }
    if (!m_roomIni.selectSection(kFlowersOptions)) {
        LogOnce(std::string("Section ") + kFlowersOptions + " not find !");
        m_counter = 1;
        m_count = 1;
        m_prefix.clear();
        m_rect = {};
        m_pairs.clear();
        return;
    }
    ReadPairs();
    const int portraits = ReadCount("PCount");
    if (portraits >= 1)
        ShowRandomPortrait(portraits);
}

void CPortraitHallPuzzle::ShowRandomPortrait(int portraits)
{
    random_seed(m_tickClock ? m_tickClock() : aTimer::tickCount());
    std::vector<CSpyItem*> hidden;
    for (int i = 1; i <= portraits; ++i) {
        CSpyItem* portrait = FindOptionalItem(kPortraitPrefix + int_to_string(i));
        if (!portrait)
            continue;
        if (portrait->IsVisible())
            portrait->SetVisible(false);
        else
            hidden.push_back(portrait);
    }
    if (!hidden.empty())
        hidden[static_cast<std::size_t>(random_int()) % hidden.size()]->SetVisible(true);
}

void CPortraitHallPuzzle::SolvePuzzle()
{
    // Above 0 rather than other than 0: a counter below it would never come down to 0.
    for (; m_counter > 0; --m_counter)
        RunCountScript();
    if (m_roomIni.selectSection(kFlowersOptions)) {
        m_count = ReadCount("Count");
        m_prefix = read_string_key("Prefix", true, m_roomIni, "");
        m_counter = m_count;
        for (int i = 1; i <= m_count; ++i) {
            CSpyItem* carried = FindOptionalItem(CarriedName(m_prefix, i));
            CSpyItem* placed = FindOptionalItem(PlacedName(m_prefix, i));
            if (carried && placed) {
                carried->SetVisible(false);
                placed->SetVisible(true);
            }
        }
    }
    Complete("", nullptr);
}

void CPortraitHallPuzzle::BuildItemsToFind()
{
    CRoomBase::BuildItemsToFind();
    if (!m_detector || !m_detector->IsVisible())
        return;
    for (const std::string& name : m_replaceFrom) {
        const auto found = std::find(m_itemsToFind.begin(), m_itemsToFind.end(), name);
        if (found != m_itemsToFind.end())
            *found = m_replaceTo;
        else
            m_itemsToFind.push_back(m_replaceTo);
    }
}
