#include "spygame/puzzles/hedge_maze_zoom.h"

#include "puzzle_helpers.h"
#include "spygame/interface/play_gui.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using puzzle_helpers::kCompleteItem;

namespace {

constexpr const char* kKeyItem = "#H_KEY_ANIM";
constexpr const char* kInventoryKey = "#N_KEY_INV";
constexpr const char* kDoors[] = {"DOOR_1", "DOOR_2", "DOOR_3", "DOOR_4"};

// The decimal number that makes the name from the prefix, without leading zeros, from 1 to
// limit; 0 when the name is no such name.
i32 branchNumber(const std::string& name, const std::string& prefix, i32 limit)
{
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 10 || digits[0] == '0')
        return 0;
    long long n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n <= limit ? static_cast<i32>(n) : 0;
}

} // namespace

CHedgeMazeZoom::CHedgeMazeZoom(const CRoomServices& services)
    : CPuzzleRoom(services, false)
{
    m_branchFader.duration = 1.0f;
    m_branchFader.fadeOut = true;
    m_branchFader.propagate = true;
}

CHedgeMazeZoom::~CHedgeMazeZoom() = default;

std::string CHedgeMazeZoom::GetClassName() const { return GetClassStaticName(); }

void CHedgeMazeZoom::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    // Read as "%f": an empty or missing value is 0.
    const auto seconds = [this](const char* key, float& out) {
        float value = 0;
        std::sscanf(m_roomIni.getKey(key).c_str(), "%f", &value);
        out = FiniteSeconds(value, key);
    };
    if (m_roomIni.selectSection("Animations")) {
        const int rotates = Numbers().Whole("nKeysRotates", m_roomIni.getKey("nKeysRotates"), 0, {1, kMaxKeyTurns}, 1);
        m_turnsAllowed = rotates - 1;
        seconds("timeOfWaitKeyInDoor", m_timeOfWaitKeyInDoor);
        seconds("timeOpenDoor", m_timeOpenDoor);
    }
    m_keyItem = FindItem(kKeyItem);
    CSpyItem* doors[4];
    for (int i = 0; i < 4; ++i)
        doors[i] = FindItem(kDoors[i]);
    // A second Init after an unload makes the fades anew, not three more.
    m_doorFades.Clear();
    for (int i = 0; i < 3; ++i)
        m_doorFades.AddDoubleFade(doors[i], doors[i + 1], m_timeOpenDoor, nullptr);
    m_lastDoor = doors[3];
    m_soundKeyRotate = FindSound("key_rotate_in_door");
    m_soundDoorOpen = FindSound("key_door_open");
    m_soundBranchRemove = FindSound("branch_remove");
    if (check_section(m_roomIni, "KustOptions", GetClassStaticName())) {
        m_prefix = m_roomIni.getKey("Prefix");
        m_count = m_roomIni.getKeyInt("Count");
    }
    CollectBranches();
}

void CHedgeMazeZoom::Unload()
{
    CPuzzleRoom::Unload();
    // The items and the room's sounds are gone: Init finds them again.
    m_keyItem = nullptr;
    m_lastDoor = nullptr;
    m_doorFades.Clear();
    m_branchFader.Clear();
    m_branchNumbers.clear();
    m_soundDoorOpen = m_soundKeyRotate = m_soundBranchRemove = nullptr;
    m_staged.reset();
}

void CHedgeMazeZoom::CollectBranches()
{
    m_branchNumbers.clear();
    for (m_items.First(); !m_items.IsEnd(); m_items.Next())
        if (const i32 n = branchNumber(m_items.Current()->GetName(), m_prefix, m_count); n > 0)
            m_branchNumbers.push_back(n);
    std::sort(m_branchNumbers.begin(), m_branchNumbers.end());
    m_branchNumbers.erase(std::unique(m_branchNumbers.begin(), m_branchNumbers.end()), m_branchNumbers.end());
}

std::string CHedgeMazeZoom::BranchName(i32 n) const { return m_prefix + std::to_string(n); }

void CHedgeMazeZoom::ResetPuzzle()
{
    m_doorFades.time = -1;
    m_turnsDone = 0;
    m_turnTimer = 0;
    m_stage = kStarting;
    m_branchFader.Clear();
    m_branchesCleared = false;
}

void CHedgeMazeZoom::FadeOut(CSpyItem* branch) { m_branchFader.Add(branch); }

bool CHedgeMazeZoom::IsKeyCarried()
{
    const CSpyItem* carried = GetItemOnCursor();
    return carried && carried->GetName() == kInventoryKey && m_keyItem;
}

RoomState CHedgeMazeZoom::Update(float seconds, bool paused)
{
    // The cursor runs the animation of the key it shows: held at its start, the carried key
    // hangs still, and turns in the keyhole as many times as it should however long it was
    // carried.
    if (IsKeyCarried())
        m_keyItem->RestartAnimation(false);
    if (IsActive()) {
        // In every stage, so that branches Solve set fading go as well.
        m_branchFader.Update(seconds);
        switch (m_stage) {
        case kStarting:
            m_stage = kClearingBranches;
            break;
        case kClearingBranches: {
            bool left = false;
            for (const i32 n : m_branchNumbers)
                if (const CSpyItem* branch = FindOptionalItem(BranchName(n)); branch && branch->IsVisible())
                    left = true;
            if (!left) {
                m_branchesCleared = true;
                m_stage = kTurningKey;
            }
            break;
        }
        case kTurningKey:
            if (!m_keyItem || !m_keyItem->IsVisible())
                break;
            if (m_playGui && m_playGui->message.IsVisible())
                m_playGui->message.Close();
            if (m_keyItem->IsPlaying())
                break;
            if (m_turnsDone < m_turnsAllowed) {
                m_turnTimer += seconds;
                if (m_turnTimer > m_timeOfWaitKeyInDoor) {
                    ++m_turnsDone;
                    m_turnTimer = 0;
                    m_keyItem->RestartAnimation(false);
                    PlayOnce(m_soundKeyRotate);
                }
            } else {
                m_stage = kOpeningDoor;
                m_keyItem->SetVisible(false);
            }
            break;
        case kOpeningDoor:
            OpenDoor(seconds);
            break;
        }
    }
    return CBaseRoomBase::Update(seconds, paused);
}

bool CHedgeMazeZoom::IsDoorOpen() const
{
    if (m_lastDoor)
        return m_lastDoor->IsVisible();
    const cAutoFramesChanging::cEffect* last = m_doorFades.GetEffect(m_doorFades.GetEffectsCount() - 1);
    return last && last->IsFinished();
}

void CHedgeMazeZoom::OpenDoor(float seconds)
{
    m_doorFades.Update(seconds);
    if (m_doorFades.time >= 0)
        return;
    if (!IsDoorOpen()) {
        m_doorFades.Start();
        PlayOnce(m_soundDoorOpen);
        return;
    }
    // Open for good: without the completion item (said once) the door stays open rather than
    // fading in again and again.
    if (CSpyItem* complete = FindItem(kCompleteItem)) {
        complete->SetVisible(true);
        m_completed = true;
    }
}

void CHedgeMazeZoom::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    // The keyhole's key went about with the pointer while it stood for the carried key; leaving
    // the cursor, put back or used on the keyhole, it stands in its keyhole again, not wherever
    // the pointer let it go.
    if (IsKeyCarried() && item != GetItemOnCursor()) {
        const aVector2 home = m_keyItem->GetInitialPosition();
        m_keyItem->SetPosition(home.x + m_offset.x, home.y + m_offset.y, false);
        m_keyItem->RestartAnimation(false);
    }
    m_mouseSharedInside = true;
    if (item && item->GetName() == kInventoryKey && m_keyItem) {
        m_mouseSharedInside = false;
        const aVector2 atTheBit{-0.5f * static_cast<float>(m_keyItem->GetWidth()), 0};
        CPuzzleRoom::SetItemOnCursor(item, m_keyItem, &atTheBit);
        return;
    }
    CPuzzleRoom::SetItemOnCursor(item, view, offset);
}

void CHedgeMazeZoom::OnUseCursorItem(float seconds)
{
    if (m_branchesCleared)
        CPuzzleRoom::OnUseCursorItem(seconds);
}

void CHedgeMazeZoom::OnMouse(float seconds)
{
    if (m_hoveredItem && ButtonState(0) == 2) {
        const i32 n = branchNumber(m_hoveredItem->GetName(), m_prefix, m_count);
        if (n > 0) {
            CSpyItem* branch = FindOptionalItem(BranchName(n));
            if (branch && !m_branchFader.Contains(branch)) {
                FadeOut(branch);
                PlayOnce(m_soundBranchRemove);
                return;
            }
        }
    }
    CRoomBase::OnMouse(seconds);
}

void CHedgeMazeZoom::Solve()
{
    CRoomBase::Solve();
    for (const i32 n : m_branchNumbers)
        if (CSpyItem* branch = FindOptionalItem(BranchName(n)); branch && !m_branchFader.Contains(branch))
            FadeOut(branch);
    m_branchesCleared = true;
    m_stage = kTurningKey;
}

void CHedgeMazeZoom::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeI32(m_stage);
    out.writeU8(m_branchesCleared ? 1 : 0);
    out.writeI32(m_turnsDone);
    out.writeFloat(m_turnTimer);
    m_doorFades.Save(out);
}

bool CHedgeMazeZoom::ReadOwnFields(aByteReader& in)
{
    auto staged = std::make_unique<Staged>();
    u8 cleared = 0;
    staged->doorFades.resize(m_doorFades.GetBlobSize());
    if (!in.readI32(staged->stage) || !in.readU8(cleared) || !in.readI32(staged->turnsDone)
        || !in.readFloat(staged->turnTimer) || !in.readBytes(staged->doorFades.data(), staged->doorFades.size()))
        return false;
    // The fades' blob is tried on fades of the same number, so that a bad one changes nothing.
    cAutoFramesChanging trial;
    for (std::size_t i = 0; i < m_doorFades.GetEffectsCount(); ++i)
        trial.AddDoubleFade(nullptr, nullptr, 0, nullptr);
    const bool sound = staged->stage >= kStarting && staged->stage <= kOpeningDoor && cleared <= 1
        && staged->turnsDone >= 0 && std::isfinite(staged->turnTimer) && staged->turnTimer >= 0
        && trial.Load(staged->doorFades.data(), staged->doorFades.size());
    if (!sound) {
        // Refused as a record that ran out would be.
        in.skip(in.remaining() + 1);
        return false;
    }
    staged->branchesCleared = cleared == 1;
    m_staged = std::move(staged);
    return true;
}

void CHedgeMazeZoom::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_stage = static_cast<Stage>(m_staged->stage);
    m_branchesCleared = m_staged->branchesCleared;
    m_turnsDone = m_staged->turnsDone;
    m_turnTimer = m_staged->turnTimer;
    m_doorFades.Load(m_staged->doorFades.data(), m_staged->doorFades.size());
    m_staged.reset();
}
