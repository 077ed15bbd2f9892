/*
 * Runs a garden puzzle in two stages: feeders are filled from a bucket, then birds come to be
 * clicked. OnUseCursorItem starts a feeder filling, and once none is empty Update lets the birds
 * run through their phases. A click in OnMouse catches a bird, its picture fades out through
 * m_fader, and the end of the fade runs the next countdown script. Solve runs the scripts that are
 * left. Loading goes through a staged copy, as a refused record must not disturb the room.
 */
#include "spygame/puzzles/knot_garden_room.h"

#include "puzzle_helpers.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/base/res_manager.h"
#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_object.h"

#include <algorithm>
#include <cmath>

using puzzle_helpers::refuse;

namespace {

constexpr const char* kKnotGardenOptions = "KnotGardenOptions";
constexpr const char* kBirdPuzzle = "BIRD_PUZZLE";
constexpr const char* kCountScript = "#H_BIRDCOUNT";
constexpr const char* kFeedSound = "feed_full";
constexpr i32 kAnimations = 3;

// Needed for the timers in CAniBird::Update: a NaN is neither above 0 nor at or below it, and
// infinity less a frame is still infinity, so either would leave a bird waiting for good.
bool finite(std::initializer_list<float> values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// A bird

CSpyItem* CAniBird::Item(i32 k) const
{
    // Gives null for -1, which stands for no current picture, and for an animation the bird lacks,
    // so callers can pass a phase or current without checking it.
    return k >= 0 && static_cast<std::size_t>(k) < items.size() ? items[static_cast<std::size_t>(k)] : nullptr;
}

void CAniBird::Hide(CSpyItem* item) const
{
    if (!item)
        return;
    item->SetVisible(false);
    item->SetPaused(true, false);
}

// Reads one bird from its section and leaves it away, with a random wait before its first visit.
// The phases kArriving to kLeaving are used as indexes into items, so the names in Res must follow
// that order. A missing section returns before active is set, and Update passes over a bird that
// is not active.
void CAniBird::LoadAnimations(const std::string& name)
{
    section = name;
    CKnotGardenRoom& room = *m_room;
    aOptionsFile& ini = room.m_roomIni;
    if (!room.CheckSectionOnce(name, "CAniBird::LoadAnimations"))
        return;
    items.clear();
    active = true;
    const std::string res = ini.isKeyExist("Res") ? ini.getKey("Res") : std::string();
    const auto text = [&ini](const char* key) { return ini.isKeyExist(key) ? ini.getKey(key) : std::string(); };
    // Where the bird is seen and clicked, (0, 0) unless both numbers are there; how long it keeps
    // away and stays, a pause each.
    HeldNumbers numbers = room.Numbers();
    float place[2] = {0, 0};
    const NumberRange places[2] = {room.RoomXRange(), room.RoomYRange()};
    const float none = 0;
    const aVector2 pos = numbers.Floats("Pos", text("Pos"), place, places, {&none, 1}).count == 2
        ? aVector2{place[0], place[1]}
        : aVector2{0, 0};
    // Without a value both ends are 0, which means no waiting.
    const auto times = [&](const char* key) {
        float range[2] = {0, 0};
        const NumberRange seconds = room.SecondsRange();
        numbers.Floats(key, text(key), range, {&seconds, 1}, {&none, 1});
        return aVector2{range[0], range[1]};
    };
    const aVector2 hide = times("HideMinMax");
    const aVector2 stay = times("StayMinMax");
    for (const std::string& itemName : split_string(res, ", ")) {
        // A name that is not found takes no place in the list: of "A, B, C" without B, C ends up
        // at index 1.
        CSpyItem* item = room.FindItem(itemName);
        if (!item)
            continue;
        // An animation that cannot play ends its step at once; said, so the data can be mended.
        CSpyObject* object = item->GetMainObject();
        if (!object || object->GetFrameCount() <= 0)
            room.LogOnce("Bird '" + name + "' animation '" + itemName + "' has no frames");
        else if (object->GetClassName() == "particles" && !object->GetParticleSystem())
            room.LogOnce("Bird '" + name + "' animation '" + itemName + "' has no particles");
        items.push_back(item);
        item->SetVisible(false);
        item->SetPaused(true, false);
        item->SetPosition(pos.x, pos.y, false);
        room.m_items.MoveToTop(itemName);
    }
    if (items.size() < static_cast<std::size_t>(kAnimations))
        room.LogOnce("Bird '" + name + "' has " + int_to_string(static_cast<int>(items.size())) + " of its "
            + int_to_string(kAnimations) + " animations");
    hideMin = hide.x;
    hideMax = hide.y;
    stayMin = stay.x;
    stayMax = stay.y;
    // Has to follow the four limits, as it draws from them.
    RandomizeTimes();
    current = -1;
    phase = kAway;
}

// hideLeft is counted down directly, whereas stayTime is kept and copied to stayLeft at each rest.
// A drawn stay of 3 seconds therefore applies twice in a visit, before pecking and again before
// leaving.
void CAniBird::RandomizeTimes()
{
    hideLeft = random_float(hideMin, hideMax);
    stayTime = random_float(stayMin, stayMax);
}

// Hides the picture of the last step and starts that of the next, from its beginning. The resting
// phases do not come through here: Update sets them directly, so the picture that just finished
// stays in view.
void CAniBird::SetPhase(i32 k)
{
    if (current >= 0)
        Hide(Item(current));
    if (k >= kArriving && k <= kLeaving) {
        current = k;
        // A bird without this animation skips its step: nothing plays, so the next frame goes on.
        if (CSpyItem* item = Item(k)) {
            item->RestartAnimation(false);
            item->SetVisible(true);
            item->SetPaused(false, false);
        }
    } else if (k == kAway) {
        current = -1;
    }
    phase = k;
}

// Sets the phase itself, since SetPhase would hide the picture that is about to fade out. The
// animation is halted, so it fades as it stood when clicked. With no picture the bird simply goes
// on to kDone in its next Update.
void CAniBird::Catch()
{
    if (CSpyItem* item = Item(current)) {
        item->SetPaused(true, false);
        m_room->m_fader.Add(item);
    }
    phase = kCaught;
}

// Starts a new round with newly drawn times. Used after leaving and also for a caught bird that
// may return.
void CAniBird::SendAway()
{
    RandomizeTimes();
    Hide(Item(current));
    current = -1;
    phase = kAway;
}

bool CAniBird::HasHoveredItem(const CSpyItem* item) const
{
    return item && std::find(items.begin(), items.end(), item) != items.end();
}

// A visit runs from kAway through arriving, a rest, pecking and another rest to leaving, then back
// to kAway. Catch breaks into this, after which the bird waits in kDone until the room sends it
// away.
void CAniBird::Update(float dt)
{
    const auto playing = [this](i32 k) {
        const CSpyItem* item = Item(k);
        return item && item->IsPlaying();
    };
    if (!active)
        return;
    switch (phase) {
    case kAway:
        if (hideLeft > 0)
            hideLeft -= dt;
        // Tested apart from the countdown above, so a wait of 0 ends in the same frame, and so
        // does one that runs out in this step.
        if (hideLeft <= 0)
            SetPhase(kArriving);
        return;
    case kArriving:
    case kPecking:
        // A missing animation counts as not playing, which ends its step here at once.
        if (!playing(phase)) {
            phase = phase == kArriving ? kRestingBeforePeck : kRestingBeforeLeave;
            stayLeft = stayTime;
        }
        return;
    case kRestingBeforePeck:
    case kRestingBeforeLeave:
        if (stayLeft > 0)
            stayLeft -= dt;
        if (stayLeft <= 0)
            SetPhase(phase == kRestingBeforePeck ? kPecking : kLeaving);
        return;
    case kLeaving:
        if (!playing(kLeaving))
            SendAway();
        return;
    // The countdown script waits for the picture to be gone. Until then the bird counts in
    // CountsHeld.
    case kCaught: {
        CSpyItem* item = Item(current);
        if (item && item->IsVisible()) {
            // A picture no fade holds (a record whose fader lost it) would keep the bird caught,
            // and its count held, for good: it fades out from here.
            if (!m_room->m_fader.Contains(item))
                m_room->m_fader.Add(item);
            return;
        }
        SetPhase(kDone);
        m_room->RunCountdownScript();
        return;
    }
    default:
        return;
    }
}

void CAniBird::Save(aByteWriter& out) const
{
    for (float value : {hideMin, hideMax, stayMin, stayMax, hideLeft, stayTime, stayLeft})
        out.writeFloat(value);
    out.writeI32(phase);
    out.writeI32(current);
    out.writeI32(static_cast<i32>(items.size()));
    for (const CSpyItem* item : items)
        CBaseRoomBase::SaveItemRef(out, item);
}

// Mirrors Save. All values go into locals first, so a refused record leaves this bird unchanged.
// The name and the active flag are not stored and remain those of the bird being loaded into.
bool CAniBird::Load(aByteReader& in)
{
    float hmin = 0, hmax = 0, smin = 0, smax = 0, hleft = 0, stime = 0, sleft = 0;
    i32 readPhase = 0, readCurrent = 0;
    u32 count = 0;
    if (!in.readFloat(hmin) || !in.readFloat(hmax) || !in.readFloat(smin) || !in.readFloat(smax)
        || !in.readFloat(hleft) || !in.readFloat(stime) || !in.readFloat(sleft) || !in.readI32(readPhase)
        || !in.readI32(readCurrent) || !in.readCount(count, 2))
        return false;
    std::vector<CSpyItem*> read(count, nullptr);
    for (CSpyItem*& item : read)
        if (!m_room->LoadItemRef(in, item))
            return false;
    // No phase of a bird, a picture it does not have, or times that never run out.
    if (readPhase < kArriving || readPhase > kRestingBeforeLeave || readCurrent < -1
        || readCurrent >= static_cast<i32>(count) || !finite({hmin, hmax, smin, smax, hleft, stime, sleft}))
        return refuse(in);
    hideMin = hmin;
    hideMax = hmax;
    stayMin = smin;
    stayMax = smax;
    hideLeft = hleft;
    stayTime = stime;
    stayLeft = sleft;
    phase = readPhase;
    current = readCurrent;
    items = std::move(read);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The room

CKnotGardenRoom::CKnotGardenRoom(const CRoomServices& services)
    : CPuzzleRoom(services, false)
{
    m_fader.duration = 1.0f;
    m_fader.fadeOut = true;
    m_fader.propagate = true;
}

CKnotGardenRoom::~CKnotGardenRoom() = default;

std::string CKnotGardenRoom::GetClassName() const { return GetClassStaticName(); }

void CKnotGardenRoom::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    HeldNumbers numbers = Numbers();
    m_hotSpots.Load(m_roomIni, "HotSpot", &numbers, OffsetXRange(), OffsetYRange());
    m_feedSound = FindSound(kFeedSound);
}

void CKnotGardenRoom::Unload()
{
    CRoomBase::Unload();
    // Their items are gone with the room's.
    m_birds.clear();
    m_feeders.clear();
    m_fader.Clear();
}

// On success the section stays selected, and callers read their keys from it straight away. A
// missing one goes to check_section only the first time its name comes up, since the set's insert
// reports whether the name was new.
bool CKnotGardenRoom::CheckSectionOnce(const std::string& section, const std::string& context)
{
    if (m_roomIni.selectSection(section))
        return true;
    if (m_missingSections.insert(section).second)
        check_section(m_roomIni, section, context);
    return false;
}

void CKnotGardenRoom::ResetPuzzle()
{
    m_fader.Clear();
    m_countdown = kCountdown;
    if (!CheckSectionOnce(kKnotGardenOptions, GetClassStaticName())) {
        m_bucket.clear();
        m_water.clear();
        return;
    }
    const auto key = [this](const char* name) {
        return m_roomIni.isKeyExist(name) ? m_roomIni.getKey(name) : std::string();
    };
    // All keys of this section are read before the birds are made, because LoadAnimations selects
    // each bird's own section and getKey would then look there.
    m_bucket = key("strVEDRO");
    m_water = key("strVODA");
    const std::string feeders = key("Feeders");
    const std::string birds = key("BirdAni");

    // A feeder's fill is -1 while empty, runs from 0 to 1 while water rises, and is 1 when full.
    m_feeders.clear();
    for (const std::string& name : split_string(feeders, ", "))
        if (CSpyItem* item = FindItem(name))
            m_feeders.push_back({item, -1});
    m_birds.clear();
    for (const std::string& name : split_string(birds, ", ")) {
        m_birds.emplace_back(*this);
        m_birds.back().LoadAnimations(name);
    }

    if (m_bucket.empty())
        LogOnce("Room '" + m_name + "' names no bucket");
    else
        FindItem(m_bucket);
    if (!m_water.empty())
        FindItem(m_water);
    FindItem(kBirdPuzzle);
}

// Counts a feeder as filled from the moment water is poured, not when it is full: a fill of 0
// already passes. A room without feeders passes too, so its birds come right away.
bool CKnotGardenRoom::AllFeedersFilled() const
{
    return std::none_of(m_feeders.begin(), m_feeders.end(), [](const Feeder& f) { return f.fill < 0; });
}

bool CKnotGardenRoom::IsBucket(const CSpyItem* item) const
{
    return item && !m_bucket.empty() && item->HasName(m_bucket);
}

// Emptying the cursor comes first, so that SetItemOnCursor still finds the bucket there and can
// decide about the water picture.
void CKnotGardenRoom::PutBucketBack()
{
    SetItemOnCursor(nullptr, nullptr, nullptr);
    CSpyItem* bucket = m_bucket.empty() ? nullptr : FindOptionalItem(m_bucket);
    if (!bucket)
        return;
    const aVector2 home = bucket->GetInitialPosition();
    bucket->SetPosition(home.x + m_offset.x, home.y + m_offset.y, false);
    bucket->SetVisible(true);
}

// Caught birds have used up a count that m_countdown does not show yet. With a countdown of 2 and
// two birds fading out, OnMouse finds 2 - 2 = 0 left and catches no third.
i32 CKnotGardenRoom::CountsHeld() const
{
    const auto holds = [](const CAniBird& b) { return b.active && b.phase == CAniBird::kCaught; };
    return static_cast<i32>(std::count_if(m_birds.begin(), m_birds.end(), holds));
}

// The scripts count down by name: from 5 they run as #H_BIRDCOUNT5 to #H_BIRDCOUNT1, and then the
// countdown is 0.
void CKnotGardenRoom::RunCountdownScript()
{
    // Solve may have run every script while this bird faded out: nothing is left to run.
    if (m_countdown <= 0)
        return;
    RunCountingScript(kCountScript + int_to_string(m_countdown));
    --m_countdown;
}

// Lets a bird caught earlier come back when another is caught, so there can be fewer birds than
// counts.
void CKnotGardenRoom::SendFirstDoneBirdAway()
{
    const auto isDone = [](const CAniBird& b) { return b.phase == CAniBird::kDone; };
    const auto done = std::find_if(m_birds.begin(), m_birds.end(), isDone);
    if (done != m_birds.end())
        done->SendAway();
}

RoomState CKnotGardenRoom::Update(float seconds, bool paused)
{
    if (IsActive()) {
        // The fader goes before the birds, so a picture that fades out in this frame is noticed by
        // its bird in the same frame.
        m_fader.Update(seconds);
        const bool filled = AllFeedersFilled();
        if (filled && IsBucket(m_cursorItem))
            PutBucketBack();
        if (filled) {
            for (CAniBird& bird : m_birds) {
                bird.Update(seconds);
                // At 0 OnMouse catches no more, so no catch would release the birds in kDone; they
                // are sent off here instead.
                if (m_countdown == 0 && bird.phase == CAniBird::kDone)
                    bird.SendAway();
            }
        }
        for (Feeder& feeder : m_feeders) {
            if (feeder.fill < 0 || feeder.fill >= 1)
                continue;
            // Filling takes one second, as fill grows by the frame's seconds. Reaching 1 shows the
            // feeder's own item, which until then DrawItems draws in part.
            feeder.fill += seconds;
            if (feeder.fill >= 1) {
                feeder.fill = 1;
                if (feeder.item)
                    feeder.item->SetVisible(true);
            }
        }
    }
    return CBaseRoomBase::Update(seconds, paused);
}

void CKnotGardenRoom::OnMouse(float seconds)
{
    CRoomBase::OnMouse(seconds);
    if (!m_hoveredItem || ButtonState(0) != 2 || m_countdown <= 0 || !FindOptionalItem(kBirdPuzzle))
        return;
    for (CAniBird& bird : m_birds) {
        if (bird.phase == CAniBird::kCaught || !bird.HasHoveredItem(m_hoveredItem))
            continue;
        // Every count left is held by a bird fading out: this click catches no more.
        if (m_countdown - CountsHeld() <= 0)
            break;
        PlayOnce(m_feedSound);
        bird.Catch();
        SendFirstDoneBirdAway();
    }
}

// A click on an empty feeder starts it filling. The bucket stays on the cursor only if that leaves
// another one empty: with two feeders the first click keeps it, the second sends it back, and so
// does a click beside them.
void CKnotGardenRoom::OnUseCursorItem(float seconds)
{
    CBaseRoomBase::OnUseCursorItem(seconds);
    if (ButtonState(0) != 2 || !IsBucket(m_cursorItem) || AllFeedersFilled())
        return;
    int x = 0, y = 0;
    GetMousePos(x, y);
    bool putBack = true;
    for (Feeder& feeder : m_feeders) {
        if (!feeder.item || feeder.item->IsVisible() || feeder.fill >= 0
            || !item_rect_or_empty(feeder.item).isInside(static_cast<i16>(x), static_cast<i16>(y)))
            continue;
        feeder.fill = 0;
        PlayOnce(m_feedSound);
        if (!AllFeedersFilled())
            putBack = false;
    }
    if (putBack)
        PutBucketBack();
}

void CKnotGardenRoom::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    // Worked out before the base call, while m_cursorItem is still the old item. The water is
    // hidden when the bucket is taken and shown again when it is let go, unless all feeders have
    // had theirs.
    CSpyItem* water = m_water.empty() ? nullptr : FindOptionalItem(m_water);
    if (water && item && IsBucket(item))
        water->SetVisible(false);
    else if (water && !item && IsBucket(m_cursorItem) && !AllFeedersFilled())
        water->SetVisible(true);
    CBaseRoomBase::SetItemOnCursor(item, view, offset);
}

// After the last feeder the bucket has no more use and cannot be picked up; Update also takes it
// off the cursor if it is still there.
bool CKnotGardenRoom::PickItemToCursor(CSpyItem* item)
{
    if (IsBucket(item) && AllFeedersFilled())
        return false;
    return CRoomBase::PickItemToCursor(item);
}

void CKnotGardenRoom::DrawCursorItem()
{
    if (IsActive() && m_cursorItem && m_hotSpots.GetHotSpot(m_cursorItem)) {
        m_hotSpots.DragItem(m_cursorItem, GetServices().input);
        return;
    }
    CBaseRoomBase::DrawCursorItem();
}

// The base draws the items unless some feeder is partly full. In that case they are drawn here one
// by one in list order, so the rising water keeps its layer among them.
void CKnotGardenRoom::DrawItems()
{
    const auto filling = [](const Feeder& f) { return f.item && !f.item->IsVisible() && f.fill > 0 && f.fill < 1; };
    if (std::none_of(m_feeders.begin(), m_feeders.end(), filling)) {
        CBaseRoomBase::DrawItems();
        return;
    }
    for (std::size_t i = 0; i < m_items.GetCount(); ++i) {
        CSpyItem* item = m_items.GetAt(i);
        const auto feeder
            = std::find_if(m_feeders.begin(), m_feeders.end(), [&](const Feeder& f) { return f.item == item; });
        if (feeder == m_feeders.end() || feeder->fill >= 1)
            item->Draw();
        else if (feeder->fill > 0)
            DrawFilling(*feeder);
    }
}

// Draws the lower part of the picture, so the filling rises from the bottom. At a height of 80 and
// a fill of 0.25, 20 rows are shown: they are taken from row 60 on and drawn 60 below the item's
// top.
void CKnotGardenRoom::DrawFilling(const Feeder& feeder)
{
    aImageManager* images = GetServices().scene.resources.GetImageManager();
    const std::string& name = feeder.item->GetName();
    if (!images || !images->HasImage(name, m_name)) {
        LogOnce("Room '" + m_name + "' has no image '" + name + "' to fill");
        return;
    }
    const i32 full = feeder.item->GetHeight();
    const i32 shown = static_cast<i32>(static_cast<float>(full) * feeder.fill);
    const aRect16 source{0, static_cast<i16>(full - shown), feeder.item->GetWidth(), static_cast<u16>(shown)};
    const aVector2 position = feeder.item->GetPosition();
    const aVector2 at{position.x, position.y + static_cast<float>(full - shown)};
    images->GetImage(name, m_name)->draw(&at, &source, 0xFFFFFFFF, nullptr, 0, nullptr, true);
}

// Runs the remaining scripts in one go; each call lowers the countdown, which ends the loop. Birds
// still fading out find it at 0 and run nothing.
void CKnotGardenRoom::Solve()
{
    CRoomBase::Solve();
    while (m_countdown > 0)
        RunCountdownScript();
}

// Neither the number of birds nor that of feeders is written. Reading relies on the room's
// settings having produced the same lists in the same order.
void CKnotGardenRoom::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    m_fader.Save(out);
    out.writeI32(m_countdown);
    for (const CAniBird& bird : m_birds)
        bird.Save(out);
    for (const Feeder& feeder : m_feeders)
        out.writeFloat(feeder.fill);
}

bool CKnotGardenRoom::ReadOwnFields(aByteReader& in)
{
    // The staged birds begin as copies of the present ones, so what Save leaves out is carried
    // over, and a failure halfway leaves the room's own birds alone.
    auto staged = std::make_unique<Staged>(Staged{m_fader, kCountdown, m_birds, {}});
    if (!staged->fader.Load(in, *this) || !in.readI32(staged->countdown))
        return false;
    // Counts are only ever used up, one by one from 5.
    if (staged->countdown < 0 || staged->countdown > kCountdown)
        return refuse(in);
    for (CAniBird& bird : staged->birds)
        if (!bird.Load(in))
            return false;
    staged->fills.resize(m_feeders.size());
    for (float& fill : staged->fills) {
        if (!in.readFloat(fill))
            return false;
        // Only -1 for empty or a value from 0 to 1 is accepted. Written as a negated test so that
        // a NaN, which fails every comparison, is refused too.
        if (!(fill == -1 || (fill >= 0 && fill <= 1)))
            return refuse(in);
    }
    m_staged = std::move(staged);
    return true;
}

// Does nothing without a staged record. The fills are matched to the feeders by index, so the
// feeder list must be the one ReadOwnFields saw.
void CKnotGardenRoom::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_fader = std::move(m_staged->fader);
    m_countdown = m_staged->countdown;
    m_birds = std::move(m_staged->birds);
    for (std::size_t i = 0; i < m_feeders.size(); ++i)
        m_feeders[i].fill = m_staged->fills[i];
    m_staged.reset();
}
