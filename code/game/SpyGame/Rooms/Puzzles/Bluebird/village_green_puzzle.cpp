/*
 * Runs a bird that visits the room again and again until the player clicks it or Solve ends the
 * puzzle. ResetPuzzle reads the times, the landing line and the animations from the room's ini,
 * and Update then takes m_birdState from kHidden through kFlyingIn, kPerched and kFlyingOut back
 * to kHidden. A BirdAnimation is a chain of scene items shown one at a time, and the result of its
 * Step tells Update when to move on. Catch and Solve both hand over the win item and set
 * kFinished, where the bird no longer steps. A saved record is checked into m_staged by
 * ReadOwnFields and taken over by ApplyOwnFields, with the animations already built, since it
 * holds one frame index for each.
 */
#include "spygame/puzzles/village_green_puzzle.h"

#include "ox3k/util/a_random.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kBluebirdSection = "BlueBird";
constexpr const char* kCatchItem = "CATCH_BIRD";
// These three are looked up among the names in the Animations key, so the room's data must use
// exactly these spellings for the bird to be seen.
constexpr const char* kArrival = "BlueBirdAnimation1";
constexpr const char* kSitting = "BlueBirdAnimation2";
constexpr const char* kDeparture = "BlueBirdAnimation3";
// The landing point is one of this many points of the line, its far end excluded.
constexpr int kLandingSteps = 10;

} // namespace

// ---------------------------------------------------------------------------------------------
// BirdAnimation

void CVillageGreenPuzzle::BirdAnimation::Load(const std::string& frameList, CVillageGreenPuzzle& room)
{
    std::vector<std::string> tokens;
    split_string_to_list(tokens, frameList);
    for (const std::string& token : tokens) {
        const std::string itemName = room.m_animationPrefix + token;
        CSpyItem* frame = room.FindItem(itemName);
        // A token without an item is left out, so frame indexes count the items found and not the
        // tokens of the list.
        if (!frame)
            continue;
        frames.push_back(frame);
        // Each frame is raised in list order, so a later frame ends up above an earlier one.
        room.m_items.MoveToTop(itemName);
    }
    // Every step of the bird needs a frame: an animation without one is skipped wherever it
    // comes, and the bird goes on to the next state.
    if (frames.empty())
        room.LogOnce("Animation '" + name + "' has no frames");
    Hide();
}

// Rewinds as well as hides: every frame goes back to its beginning and is held there, so the next
// Start plays the chain from its first item.
void CVillageGreenPuzzle::BirdAnimation::Hide()
{
    frameIndex = 0;
    for (CSpyItem* frame : frames) {
        frame->RestartAnimation(false);
        frame->SetPaused(true, false);
        frame->SetVisible(false);
    }
}

void CVillageGreenPuzzle::BirdAnimation::Start(aVector2 position)
{
    Hide();
    if (frames.empty())
        return;
    CSpyItem* first = frames.front();
    // Only the first frame is placed here; Step hands the position on from frame to frame.
    first->SetPosition(position.x, position.y, false);
    first->SetPaused(false, false);
    first->SetVisible(true);
}

// Returns true while the chain still has something to play. False means that the last frame has
// ended or that there are no frames; the last frame then stays visible until the caller hides the
// animation, which lets the bird stand still on it.
bool CVillageGreenPuzzle::BirdAnimation::Step()
{
    CSpyItem* current = Current();
    if (!current)
        return false;
    if (current->IsPlaying())
        return true;
    // With three frames, index 2 gives 2 + 1 >= 3 and the chain is over, while index 1 goes on to
    // the last frame.
    if (static_cast<std::size_t>(frameIndex) + 1 >= frames.size())
        return false;
    // Taken from the frame that is ending, so the next one carries on from where that item now
    // stands.
    const aVector2 at = current->GetPosition();
    current->SetPaused(true, false);
    current->SetVisible(false);
    ++frameIndex;
    CSpyItem* next = frames[static_cast<std::size_t>(frameIndex)];
    next->SetPaused(false, false);
    next->SetPosition(at.x, at.y, false);
    next->SetVisible(true);
    return true;
}

void CVillageGreenPuzzle::BirdAnimation::SetPaused(bool paused)
{
    if (CSpyItem* current = Current())
        current->SetPaused(paused, false);
}

bool CVillageGreenPuzzle::BirdAnimation::ContainsItem(const std::string& itemName) const
{
    return std::any_of(
        frames.begin(), frames.end(), [&](const CSpyItem* frame) { return frame->GetName() == itemName; });
}

// Gives null for an animation without frames, which Step, SetPaused and ApplyOwnFields rely on.
CSpyItem* CVillageGreenPuzzle::BirdAnimation::Current() const
{
    return frameIndex >= 0 && static_cast<std::size_t>(frameIndex) < frames.size()
        ? frames[static_cast<std::size_t>(frameIndex)]
        : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The room

CVillageGreenPuzzle::CVillageGreenPuzzle(const CRoomServices& services)
    : CPuzzleRoom(services, false)
{
    m_fader.duration = 1.0f;
    m_fader.fadeOut = true;
    m_fader.propagate = true;
}

CVillageGreenPuzzle::~CVillageGreenPuzzle() = default;

std::string CVillageGreenPuzzle::GetClassName() const { return GetClassStaticName(); }

void CVillageGreenPuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_soundFlyIn = FindSound("bluebird_fly_in");
    m_soundFlyOut = FindSound("bluebird_fly_out");
    m_soundCatch = FindSound("bluebird_catch");
}

void CVillageGreenPuzzle::Unload()
{
    CPuzzleRoom::Unload();
    // The animations and the fader hold bare pointers to the room's items, so they are dropped
    // together with the room's contents.
    m_animations.clear();
    m_fader.Clear();
    m_soundFlyIn = m_soundFlyOut = m_soundCatch = nullptr;
}

void CVillageGreenPuzzle::ReadSeconds(const char* key, float (&out)[2])
{
    // A key with no readable number leaves both ends of the range at 0.
    out[0] = out[1] = 0;
    std::sscanf(m_roomIni.getKey(key).c_str(), "%f %f", &out[0], &out[1]);
    // A time that is no finite number would keep the bird away, or perched, for ever.
    if (!std::isfinite(out[0]) || !std::isfinite(out[1])) {
        LogOnce("Room '" + m_name + "' has no number of seconds in " + key + ": 0 taken");
        // One bad end drops both, so a range is never made of a read value and a replaced one.
        out[0] = out[1] = 0;
    }
}

void CVillageGreenPuzzle::ResetPuzzle()
{
    m_animationPrefix.clear();
    m_animations.clear();
    m_hideTimer = 0;
    m_birdHideTime[0] = m_birdHideTime[1] = 0;
    m_stayTime = 0;
    m_firstWait = m_secondWait = 0;
    m_firstPhase = false;
    m_caught = false;
    m_birdStayTime[0] = m_birdStayTime[1] = 0;
    // A bird caught just before the reset would otherwise go on fading, and vanish when it
    // comes back.
    m_fader.Clear();
    // Without the item to win there is nothing to catch, so the bird is never started.
    if (!FindItem(kCatchItem)) {
        m_birdState = kFinished;
        return;
    }
    // Read at every Reset, but said once, as the other missing parts are.
    const auto section = [this](const std::string& name) {
        if (m_roomIni.selectSection(name))
            return true;
        LogOnce("Section " + name + " not find !");
        return false;
    };
    if (section(kBluebirdSection)) {
        ReadSeconds("BirdHideTime", m_birdHideTime);
        ReadSeconds("BirdStayTime", m_birdStayTime);
        // Must follow both reads, since it draws from the ranges they fill.
        RandomizeTimes();
        float line[4] = {0, 0, 0, 0};
        std::sscanf(m_roomIni.getKey("LinePos").c_str(), "%f %f %f %f", &line[0], &line[1], &line[2], &line[3]);
        // One bad coordinate drops all four, and the bird then lands at the room's offset alone.
        if (!std::all_of(std::begin(line), std::end(line), [](float v) { return std::isfinite(v); })) {
            LogOnce("Room '" + m_name + "' has no landing line in LinePos: none taken");
            std::fill(std::begin(line), std::end(line), 0.0f);
        }
        std::copy(std::begin(line), std::end(line), m_linePos);
        // Set before the loop below, because Load puts it in front of each frame's name.
        m_animationPrefix = m_roomIni.getKey("AnimationPrefix");
        std::vector<std::string> names;
        // Split before the loop, because section() moves the ini to another section and keys of
        // this one could not be read after that.
        split_string_to_list(names, m_roomIni.getKey("Animations"));
        for (const std::string& name : names) {
            if (!section(name))
                continue;
            BirdAnimation& animation = m_animations.emplace_back();
            animation.name = name;
            // The same key name as above, but read from the animation's own section, where it
            // lists the frames.
            animation.Load(m_roomIni.getKey("Animations"), *this);
        }
    }
    m_birdState = kHidden;
}

void CVillageGreenPuzzle::RandomizeTimes()
{
    m_hideTimer = random_float(m_birdHideTime[0], m_birdHideTime[1]);
    // One draw serves the whole visit: it is the length of both waits on the perch.
    m_stayTime = random_float(m_birdStayTime[0], m_birdStayTime[1]);
}

// The first animation of that name wins. The pointer leads into m_animations and is good only
// until that vector changes.
CVillageGreenPuzzle::BirdAnimation* CVillageGreenPuzzle::FindAnimation(const std::string& animName)
{
    for (BirdAnimation& animation : m_animations)
        if (animation.name == animName)
            return &animation;
    return nullptr;
}

void CVillageGreenPuzzle::StartAnimation(const std::string& animName, aVector2 position)
{
    if (BirdAnimation* animation = FindAnimation(animName))
        animation->Start(position);
}

// A missing animation counts as finished, so the bird passes through its state instead of hanging
// in it.
bool CVillageGreenPuzzle::StepAnimation(const std::string& animName)
{
    BirdAnimation* animation = FindAnimation(animName);
    return animation && animation->Step();
}

void CVillageGreenPuzzle::HideAnimation(const std::string& animName)
{
    if (BirdAnimation* animation = FindAnimation(animName))
        animation->Hide();
}

void CVillageGreenPuzzle::PauseAnimation(const std::string& animName, bool paused)
{
    if (BirdAnimation* animation = FindAnimation(animName))
        animation->SetPaused(paused);
}

CVillageGreenPuzzle::BirdAnimation* CVillageGreenPuzzle::ShowingAnimation()
{
    switch (m_birdState) {
    case kFlyingIn:
        return FindAnimation(kArrival);
    case kPerched:
        // During the first wait the bird still stands on the last frame of its arrival; the
        // sitting animation takes over only when m_firstPhase is cleared.
        return FindAnimation(m_firstPhase ? kArrival : kSitting);
    case kFlyingOut:
        return FindAnimation(kDeparture);
    default:
        return nullptr;
    }
}

RoomState CVillageGreenPuzzle::Update(float seconds, bool paused)
{
    if (IsActive()) {
        // Kept outside the switch so that a caught bird goes on fading in kFinished.
        m_fader.Update(seconds);
        switch (m_birdState) {
        case kHidden:
            if (m_hideTimer > 0) {
                m_hideTimer -= seconds;
            } else {
                m_birdPosition = random_point_between(
                    {m_linePos[0], m_linePos[1]}, {m_linePos[2], m_linePos[3]}, kLandingSteps);
                // The line in the ini lacks the room's offset. From here on m_birdPosition
                // includes it, as the positions of the items do.
                m_birdPosition.x += m_offset.x;
                m_birdPosition.y += m_offset.y;
                StartAnimation(kArrival, m_birdPosition);
                m_birdState = kFlyingIn;
                PlayOnce(m_soundFlyIn);
            }
            break;
        case kFlyingIn:
            // The arrival is not hidden here: its last frame is the picture of the bird during the
            // first wait.
            if (!StepAnimation(kArrival)) {
                m_firstPhase = true;
                m_firstWait = m_stayTime;
                m_birdState = kPerched;
            }
            break;
        case kPerched:
            if (m_firstWait > 0) {
                m_firstWait -= seconds;
                break;
            }
            // Runs once per visit, on the first update after the first wait has run out, and swaps
            // the arrival for the sitting animation at the same point.
            if (m_firstPhase) {
                HideAnimation(kArrival);
                StartAnimation(kSitting, m_birdPosition);
                m_secondWait = m_stayTime;
                m_firstPhase = false;
            }
            if (!StepAnimation(kSitting)) {
                // The second wait counts down only once the sitting animation has ended. With a
                // stay time of 3 the bird waits 3 seconds, plays the sitting animation, then waits
                // about 3 seconds more before it leaves.
                if (m_secondWait > 0) {
                    m_secondWait -= seconds;
                } else {
                    HideAnimation(kSitting);
                    StartAnimation(kDeparture, m_birdPosition);
                    m_birdState = kFlyingOut;
                    PlayOnce(m_soundFlyOut);
                }
            }
            break;
        case kFlyingOut:
            if (!StepAnimation(kDeparture)) {
                HideAnimation(kDeparture);
                m_birdState = kHidden;
                // Draws a new hiding time and a new stay time, so that visits differ.
                RandomizeTimes();
            }
            break;
        case kFinished:
            break;
        }
    }
    return CBaseRoomBase::Update(seconds, paused);
}

void CVillageGreenPuzzle::OnMouse(float seconds)
{
    CRoomBase::OnMouse(seconds);
    // A bird still flying in cannot be caught; a click counts only once it has landed or while it
    // leaves.
    if (!m_hoveredItem || (m_birdState != kPerched && m_birdState != kFlyingOut))
        return;
    if (ButtonState(0) != 2 && ButtonState(1) != 2 && ButtonState(2) != 2)
        return;
    const std::string hovered = m_hoveredItem->GetName();
    for (BirdAnimation& animation : m_animations)
        if (animation.ContainsItem(hovered))
            Catch(animation);
}

void CVillageGreenPuzzle::Catch(BirdAnimation& caught)
{
    ShowWinItem(kCatchItem);
    m_caught = true;
    m_completed = true;
    // Fades the frame now showing. It must be added while the index still points to that frame, so
    // the animation is not hidden or rewound here.
    m_fader.Add(caught.Current());
    m_birdState = kFinished;
    // Stops the bird in the pose it was caught in. The arrival needs no pause, since its last
    // frame has already played out when a catch is possible.
    PauseAnimation(kSitting, true);
    PauseAnimation(kDeparture, true);
    PlayOnce(m_soundCatch);
}

void CVillageGreenPuzzle::Solve()
{
    CRoomBase::Solve();
    // Does nothing after a catch, so the win item is not handed out twice.
    if (m_caught || !FindOptionalItem(kCatchItem))
        return;
    ShowWinItem(kCatchItem);
    m_caught = true;
    m_completed = true;
    m_birdState = kFinished;
    // Unlike a catch, this takes the bird away at once, without the fade or the catch sound.
    for (const char* animName : {kArrival, kSitting, kDeparture})
        HideAnimation(animName);
}

// The order here is the order ReadOwnFields reads in, and a change to one needs the same change in
// the other. The number of animations is not written: the reader counts on the room's ini giving
// the same list.
void CVillageGreenPuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeFloat(m_hideTimer);
    out.writeFloat(m_stayTime);
    out.writeFloat(m_firstWait);
    out.writeFloat(m_secondWait);
    out.writeU8(m_firstPhase ? 1 : 0);
    out.writeU8(m_caught ? 1 : 0);
    out.writeI32(m_birdState);
    for (const BirdAnimation& animation : m_animations)
        out.writeI32(animation.frameIndex);
    m_fader.Save(out);
}

// Reads into a staged copy and leaves the room's own fields alone, so a refused record changes
// nothing in the running puzzle.
bool CVillageGreenPuzzle::ReadOwnFields(aByteReader& in)
{
    auto staged = std::make_unique<Staged>();
    // Starts from the room's fader so that the copy begins with the settings made in the
    // constructor.
    staged->fader = m_fader;
    u8 firstPhase = 0;
    u8 caught = 0;
    if (!in.readFloat(staged->hideTimer) || !in.readFloat(staged->stayTime) || !in.readFloat(staged->firstWait)
        || !in.readFloat(staged->secondWait) || !in.readU8(firstPhase) || !in.readU8(caught)
        || !in.readI32(staged->state))
        return false;
    // The state is checked as a plain number here because ApplyOwnFields casts it to State without
    // looking again.
    bool sound = std::isfinite(staged->hideTimer) && std::isfinite(staged->stayTime)
        && std::isfinite(staged->firstWait) && std::isfinite(staged->secondWait) && firstPhase <= 1 && caught <= 1
        && staged->state >= kHidden && staged->state <= kFinished;
    // Each index names a frame of its animation (0 for one without frames), which the steps of
    // the bird take as the frame showing.
    for (const BirdAnimation& animation : m_animations) {
        i32 index = 0;
        if (!in.readI32(index))
            return false;
        // An animation of four frames accepts 0 to 3, and one without frames accepts only the 0
        // that it was saved with.
        const std::size_t limit = std::max<std::size_t>(animation.frames.size(), 1);
        sound = sound && index >= 0 && static_cast<std::size_t>(index) < limit;
        staged->frameIndexes.push_back(index);
    }
    if (!sound) {
        // Refused as a record that ran out would be.
        in.skip(in.remaining() + 1);
        return false;
    }
    if (!staged->fader.Load(in, *this))
        return false;
    staged->firstPhase = firstPhase == 1;
    staged->caught = caught == 1;
    m_staged = std::move(staged);
    return true;
}

// Does nothing unless ReadOwnFields has accepted a record. The list of animations must not change
// between the two calls, as the staged indexes are matched to it by position.
void CVillageGreenPuzzle::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_hideTimer = m_staged->hideTimer;
    m_stayTime = m_staged->stayTime;
    m_firstWait = m_staged->firstWait;
    m_secondWait = m_staged->secondWait;
    m_firstPhase = m_staged->firstPhase;
    m_caught = m_staged->caught;
    // Not in the record: the puzzle counts as completed exactly when the bird was caught.
    m_completed = m_caught;
    m_birdState = static_cast<State>(m_staged->state);
    for (std::size_t i = 0; i < m_animations.size(); ++i)
        m_animations[i].frameIndex = m_staged->frameIndexes[i];
    m_fader = m_staged->fader;
    m_staged.reset();
    // The record has no landing point: the bird is where its showing frame is (the items'
    // records load before the room's), and the animations still to come start there.
    if (const BirdAnimation* showing = ShowingAnimation())
        if (const CSpyItem* current = showing->Current())
            m_birdPosition = current->GetPosition();
}
