/*
 * Runs a room with an eye that opens and closes and a set of pictures that swing about pivots.
 * ResetPuzzle reads all of it from the room's ini, and the leaf count taken by ReadLeaves sets how
 * many swings ReadSwings makes. While the room is active, Update steps the eye's state machine and
 * moves each swing's phase. DrawItems then draws each leaf over the room's items, turned by the
 * angle of the swing at the same index. Leaf positions are stored ready for drawing, so they are
 * placed again whenever the room's offset changes.
 */
#include "spygame/puzzles/stone_circle_room.h"

#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_item.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kContext = "TheStoneCircleRoom";

// Up to n numbers at the front of the text, separated by blanks; how many were read.
int readFloats(const std::string& text, float* out, int n)
{
    const char* at = text.c_str();
    int read = 0;
    while (read < n) {
        char* end = nullptr;
        const float value = std::strtof(at, &end);
        // strtof leaves end where it began when it converts nothing, which covers both the end of
        // the text and a word that is no number. For "3 4 x 5" the loop stores 3 and 4 and returns
        // 2; the rest of out is left untouched, so the caller clears it first.
        if (end == at)
            break;
        out[read++] = value;
        at = end;
    }
    return read;
}

// rand() / 32767: 0 to 1, both ends reachable.
float randomUnit() { return static_cast<float>(random_int()) / 32767.0f; }

} // namespace

// Builds a swing from its ten numbers, in the order they stand in the ini line. The low and high
// angles are each a base plus a random share of their own range.
CTheStoneCircleRoom::Swing CTheStoneCircleRoom::Swing::Make(const float (&f)[10])
{
    Swing s;
    s.lowBase = f[0];
    s.highBase = f[1];
    s.speedMin = f[2];
    s.speedMax = f[3];
    s.lowRangeMin = f[4];
    s.lowRangeMax = f[5];
    s.highRangeMin = f[6];
    s.highRangeMax = f[7];
    s.pauseMin = f[8];
    s.pauseMax = f[9];
    s.low = s.lowBase + random_float(s.lowRangeMin, s.lowRangeMax);
    s.high = s.highBase + random_float(s.highRangeMin, s.highRangeMax);
    s.angle = 0;
    s.phase = randomUnit();
    // The direction follows from the phase: leaves made together need not set off together.
    s.rising = static_cast<long long>(s.phase * 1000.0f) % 2 != 0;
    s.pause = 0;
    // NewCycle also flips the direction just set: a phase of 0.5 gives 500, which is even, so
    // rising is false above and true from here on. The call draws the first pause and the
    // amplitude as well, so low and high must be set before it.
    s.NewCycle();
    return s;
}

// Starts the way back after an end is reached. The amplitude is a bare size; Advance picks its
// sign from highBase.
void CTheStoneCircleRoom::Swing::NewCycle()
{
    rising = !rising;
    pause = random_float(pauseMin, pauseMax);
    amplitude = std::fabs(high - low);
}

void CTheStoneCircleRoom::Swing::Advance(float seconds)
{
    // Time is either waited or moved, not both: what a frame has left over when the pause runs out
    // is dropped, and movement starts with the next call.
    if (pause > 0) {
        pause -= seconds;
        return;
    }
    pause = 0;
    // The speed is drawn anew for each step, so a leaf's pace varies within one swing. The phase
    // runs from 0 to 1, so speed is in swings per second, not degrees.
    const float step = seconds * random_float(speedMin, speedMax);
    if (rising) {
        phase += step;
        if (phase > 1) {
            phase = 1;
            NewCycle();
            // The whole swing moves with its new high angle, its amplitude kept.
            const float newHigh = highBase + random_float(highRangeMin, highRangeMax);
            // With low 10, high 30 and a new high of 34, low becomes 14 and the amplitude of 20
            // still holds.
            low -= high - newHigh;
            high = newHigh;
        }
    } else {
        phase -= step;
        if (phase < 0) {
            phase = 0;
            NewCycle();
            // A new low angle is drawn as at the high end and left unused: the high end alone
            // moves the swing, so its angles cannot wander off both ways, while the generator's
            // sequence stays the same whichever end a leaf turns at.
            random_float(lowRangeMin, lowRangeMax);
        }
    }
    // A highBase of zero or below swings towards negative angles: low -5 and high -25 give an
    // amplitude of 20, so phase 1 lands on -25.
    angle = highBase > 0 ? low + amplitude * phase : low - amplitude * phase;
}

CTheStoneCircleRoom::CTheStoneCircleRoom(const CRoomServices& services) : CPuzzleRoom(services, false) {}

CTheStoneCircleRoom::~CTheStoneCircleRoom() = default;

std::string CTheStoneCircleRoom::GetClassName() const { return GetClassStaticName(); }

void CTheStoneCircleRoom::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
}

CSpyItem* CTheStoneCircleRoom::EyeItem(const std::string& name)
{
    if (name.empty())
        return nullptr;
    return FindItem(name);
}

// The eye state is set before ReadEyes, which draws the first wait from the range that belongs to
// kEyesOpen. The count starts at 0, so without a leaf section ReadSwings makes no swings.
void CTheStoneCircleRoom::ResetPuzzle()
{
    m_eyeState = kEyesOpen;
    ReadEyes();
    int count = 0;
    ReadLeaves(count);
    ReadSwings(count);
}

void CTheStoneCircleRoom::ReadEyes()
{
    m_eyeOpenName.clear();
    m_eyeCloseName.clear();
    m_openTime = {0, 0};
    m_closeTime = {0, 0};
    if (check_section(m_roomIni, "EyesAnimation", kContext)) {
        m_eyeOpenName = read_string_key("EyeOpen", true, m_roomIni, "");
        m_eyeCloseName = read_string_key("EyeClose", true, m_roomIni, "");
        // Both seconds of a range, or none: (0, 0) unless both are there.
        HeldNumbers numbers = Numbers();
        const auto times = [&](const char* key) {
            float range[2] = {0, 0};
            const NumberRange seconds = SecondsRange();
            const float none = 0;
            const HeldNumbers::Reading read =
                numbers.Floats(key, read_string_key(key, true, m_roomIni, ""), range, {&seconds, 1}, {&none, 1});
            return read.count == 2 ? aVector2{range[0], range[1]} : aVector2{0, 0};
        };
        m_openTime = times("EyeOpenTime");
        m_closeTime = times("EyeCloseTime");
        if (m_eyeOpenName.empty())
            LogOnce("Room '" + m_name + "' names no EyeOpen");
        if (m_eyeCloseName.empty())
            LogOnce("Room '" + m_name + "' names no EyeClose");
    }
    m_eyeOpen = EyeItem(m_eyeOpenName);
    m_eyeClose = EyeItem(m_eyeCloseName);
    for (CSpyItem* eye : {m_eyeOpen, m_eyeClose})
        if (eye)
            eye->SetVisible(false);
    // EyeCloseTime is the wait before the closing animation, so it is the one that fits the
    // starting state.
    m_eyeTimer = random_float(m_closeTime.x, m_closeTime.y);
}

void CTheStoneCircleRoom::ReadLeaves(int& count)
{
    m_leaves.clear();
    if (!check_section(m_roomIni, "LeafsOptions", kContext))
        return;
    count = parse_int(read_string_key("Count", true, m_roomIni, ""));
    const std::string prefix = read_string_key("Prefix", true, m_roomIni, "");
    // Only the upper end is held here. A count of zero or less runs no loop below and makes
    // ReadSwings return early.
    if (count > kMaxLeaves) {
        LogOnce("Room '" + m_name + "' has Count " + std::to_string(count) + ": only " + std::to_string(kMaxLeaves)
            + " leaves are read");
        count = kMaxLeaves;
    }
    aImageManager* images = GetServices().scene.resources.GetImageManager();
    for (int k = 1; k <= count; ++k) {
        const std::string name = prefix + std::to_string(k);
        CSpyItem* item = FindItem(name);
        // The item only lends its place; the leaf itself is drawn by DrawItems, and a visible item
        // would show a second, unmoving copy.
        if (item)
            item->SetVisible(false);
        if (!images || !images->HasImage(name, m_name)) {
            LogOnce("Room '" + m_name + "' has no image '" + name + "'");
            continue;
        }
        Leaf leaf;
        leaf.image = images->GetImage(name, m_name);
        // DrawItems uses the image without a check, so a leaf without one must not enter the list.
        if (!leaf.image)
            continue;
        // Without its item the leaf stands at the room's corner.
        leaf.base = item ? item->GetInitialPosition() : aVector2{0, 0};
        if (m_roomIni.isKeyExist(name)) {
            const aVector2 pivot = ReadPlace(name, m_roomIni.getKey(name));
            // The pivot is given in room coordinates and the centre is counted from the picture's
            // corner: pivot (120, 80) with base (100, 50) gives (20, 30).
            leaf.centre = {pivot.x - leaf.base.x, pivot.y - leaf.base.y};
        } else {
            // A pivot of nowhere in particular: the leaf turns about its middle.
            LogOnce("Room '" + m_name + "' has no pivot of '" + name + "'");
            leaf.centre = {leaf.image->width() / 2.0f, leaf.image->height() / 2.0f};
        }
        m_leaves.push_back(leaf);
    }
    PlaceLeaves();
}

void CTheStoneCircleRoom::ReadSwings(int count)
{
    m_swings.clear();
    if (count < 1 || !check_section(m_roomIni, "LeafsPhi", kContext))
        return;
    for (int k = 1; k <= count; ++k) {
        const std::string key = std::to_string(k);
        float f[10] = {};
        // A swing without its numbers stays still at 0; its number is kept so the leaves after
        // it keep theirs.
        if (!m_roomIni.isKeyExist(key))
            LogOnce("Room '" + m_name + "' has no swing " + key);
        else if (readFloats(m_roomIni.getKey(key), f, 10) < 10)
            LogOnce("Room '" + m_name + "' has swing " + key + " short of its ten numbers");
        Swing swing = Swing::Make(f);
        // A head start of 0.1 to 2 seconds. It shortens the first pause or, when there is none,
        // takes the first step and gives the angle its first value.
        swing.Advance(static_cast<float>(random_int()) * 1.9f / 32767.0f + 0.1f);
        m_swings.push_back(swing);
    }
}

// Cycles through open, closing, closed and opening. The two resting states count the timer down;
// the two moving ones wait for their animation to end, and stay put if its item is missing.
void CTheStoneCircleRoom::UpdateEyes(float seconds)
{
    switch (m_eyeState) {
    case kEyesClosed:
        if (m_eyeTimer > 0) {
            m_eyeTimer -= seconds;
            break;
        }
        // The closing item has stayed visible on its finished animation all through the closed
        // state, so it is hidden only now, as the opening one takes over.
        if (m_eyeClose) {
            m_eyeClose->SetPaused(true, false);
            m_eyeClose->SetVisible(false);
        }
        if (m_eyeOpen) {
            m_eyeOpen->RestartAnimation(false);
            m_eyeOpen->SetPaused(false, false);
            m_eyeOpen->SetVisible(true);
        }
        m_eyeState = kEyesOpening;
        break;
    case kEyesOpen:
        if (m_eyeTimer > 0) {
            m_eyeTimer -= seconds;
            break;
        }
        if (m_eyeClose) {
            m_eyeClose->RestartAnimation(false);
            m_eyeClose->SetPaused(false, false);
            m_eyeClose->SetVisible(true);
        }
        m_eyeState = kEyesClosing;
        break;
    case kEyesOpening:
        if (!m_eyeOpen || m_eyeOpen->IsPlaying())
            break;
        m_eyeTimer = random_float(m_closeTime.x, m_closeTime.y);
        m_eyeOpen->SetPaused(true, false);
        m_eyeOpen->SetVisible(false);
        m_eyeState = kEyesOpen;
        break;
    case kEyesClosing:
        if (!m_eyeClose || m_eyeClose->IsPlaying())
            break;
        // EyeOpenTime is how long the eye stays shut before it opens, not how long it stays open.
        m_eyeTimer = random_float(m_openTime.x, m_openTime.y);
        m_eyeState = kEyesClosed;
        break;
    default:
        break;
    }
}

RoomState CTheStoneCircleRoom::Update(float seconds, bool paused)
{
    // An inactive room freezes the eye and the swings where they are, while the base update still
    // runs.
    if (IsActive()) {
        UpdateEyes(seconds);
        for (Swing& swing : m_swings)
            swing.Advance(seconds);
    }
    return CRoomBase::Update(seconds, paused);
}

void CTheStoneCircleRoom::PlaceLeaves()
{
    // From the leaf's own place each time: the room may be moved any number of times.
    for (Leaf& leaf : m_leaves)
        leaf.position = {leaf.base.x + m_rect.x, leaf.base.y + m_rect.y};
}

void CTheStoneCircleRoom::SetOffset(aVector2 offset, const aRect16* clip)
{
    CRoomBase::SetOffset(offset, clip);
    // Placed after the base call because PlaceLeaves works from m_rect, not from the offset passed
    // in.
    PlaceLeaves();
}

void CTheStoneCircleRoom::DrawItems()
{
    CRoomBase::DrawItems();
    for (std::size_t i = 0; i < m_leaves.size(); ++i) {
        const Leaf& leaf = m_leaves[i];
        // A leaf beyond the swings read (no [LeafsPhi], or fewer numbers than leaves) hangs still.
        const float angle = i < m_swings.size() ? m_swings[i].angle : 0.0f;
        const aRect16 source{0, 0, leaf.image->width(), leaf.image->height()};
        leaf.image->draw(&leaf.position, &source, 0xFFFFFFFF, nullptr, angle, &leaf.centre);
    }
}
