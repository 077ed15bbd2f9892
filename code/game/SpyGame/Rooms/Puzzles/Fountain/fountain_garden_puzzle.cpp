/*
 * Runs a room where the player cleans dirt off a fountain, fits a loose tap and holds the mouse on
 * it while the water comes on in three stages, the last of which wins the room. OnMouse fades the
 * dirt and OnUseCursorItem fits the tap. Update calls TurnTap each active, unpaused frame; it adds
 * the held time to m_turned and starts RunStage when StageReached allows. m_flags carries the
 * progress between these steps and into the save record. ResetPuzzle looks up the items from the
 * room's options, so it has to run before there is anything to turn.
 */
#include "spygame/puzzles/fountain_garden_puzzle.h"

#include "ox3k/sound/a_sound.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr const char* kFountainSection = "FountainOptions";
constexpr const char* kLooseTap = "#N_FINDKRAN";
constexpr const char* kAxis = "#N_KRAN_AXIS";
constexpr const char* kRotateSign = "#N_ROTATE_KRAN";
constexpr const char* kFountainWinItem = "REPAIR_FOUNTAIN";

// The decimal number after the prefix at the start of the name, without leading zeros (a lone 0
// is 0); -1 when the rest of the name is no such number.
i64 numberAfter(const std::string& name, std::size_t from)
{
    // At most ten digits are taken, so the sum below stays far inside an i64. "12" gives 12 and
    // "0" gives 0, while "07", "1a" and an empty rest give -1.
    const std::size_t digits = name.size() - from;
    if (digits == 0 || digits > 10 || (name[from] == '0' && digits > 1))
        return -1;
    i64 n = 0;
    for (std::size_t i = from; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

bool startsWith(const std::string& name, const std::string& prefix)
{
    // A name shorter than the prefix simply compares unequal, and an empty prefix matches any
    // name.
    return name.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

CFountainGardenPuzzle::CFountainGardenPuzzle(const CRoomServices& services)
    : CPuzzleRoom(services, false)
{
    // Durations are in seconds, as Update passes them. Dirt and old particles fade out; water and
    // new particles fade in.
    m_dirtFader.duration = 1.0f;
    m_dirtFader.fadeOut = true;
    m_waterFader.duration = 2.0f;
    m_waterFader.fadeOut = false;
    m_particleFadeIn.duration = 0.5f;
    m_particleFadeIn.fadeOut = false;
    m_particleFadeOut.duration = 0.5f;
    m_particleFadeOut.fadeOut = true;
    for (cItemsFader* fader : {&m_dirtFader, &m_waterFader, &m_particleFadeIn, &m_particleFadeOut})
        fader->propagate = true;
}

CFountainGardenPuzzle::~CFountainGardenPuzzle() = default;

std::string CFountainGardenPuzzle::GetClassName() const { return GetClassStaticName(); }

// This helper and the four after it accept null, so a room whose sound was not found, or is
// already unloaded, plays on in silence.
void CFountainGardenPuzzle::PlaySoundIfLoaded(aSound* sound)
{
    if (sound)
        sound->play(false, -1.0f, -2.0f);
}

void CFountainGardenPuzzle::PlaySoundLoopedIfLoaded(aSound* sound, bool loop)
{
    if (sound)
        sound->play(loop, -1.0f, -2.0f);
}

// Starts the loop and pauses it at once, so that TurnTap can switch the sound on and off with
// PauseSound alone.
void CFountainGardenPuzzle::PrepareLoopedSound(aSound* sound)
{
    if (!sound)
        return;
    sound->play(true, -1.0f, -2.0f);
    sound->pause(true);
}

void CFountainGardenPuzzle::StopSound(aSound* sound)
{
    if (sound)
        sound->stop();
}

void CFountainGardenPuzzle::PauseSound(aSound* sound, bool paused)
{
    if (sound)
        sound->pause(paused);
}

// Finds the sounds only. The items are looked up in ResetPuzzle, because their names come from the
// options read there.
void CFountainGardenPuzzle::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    CRoomBase::Init(dockets, cards);
    m_soundDirtClean = FindSound("fountain_dirt_clean");
    m_soundRotate = FindSound("fountain_rotate_crane");
    m_soundSetCrane = FindSound("fountain_set_crane");
    m_soundDrops[0] = FindSound("fountain_water_drop1");
    m_soundDrops[1] = FindSound("fountain_water_drop2");
    m_soundDrops[2] = FindSound("fountain_water_drop3");
    m_soundClickBad = FindSound("object_click_bad");
}

void CFountainGardenPuzzle::Unload()
{
    CPuzzleRoom::Unload();
    // The items and sounds are gone with the room's resources: nothing may point at them until
    // Init and Reset find the new ones.
    m_kranAni = m_vodaAni = m_smallVodaAni = m_fountainStart = nullptr;
    m_dirt.clear();
    for (std::vector<CSpyItem*>& stage : m_particles)
        stage.clear();
    // The faders and the staged record below refer to items as well, so they are emptied along
    // with the plain pointers.
    for (cItemsFader* fader : {&m_dirtFader, &m_waterFader, &m_particleFadeIn, &m_particleFadeOut})
        fader->Clear();
    m_soundDirtClean = m_soundRotate = m_soundSetCrane = m_soundClickBad = nullptr;
    m_soundDrops = {};
    m_staged.reset();
}

// Filters out an item that has nothing to show: an animation without frames or a particles object
// without a system is logged and becomes null. Null and items without a main object pass through
// unchanged, so callers need just a null test.
CSpyItem* CFountainGardenPuzzle::Showable(CSpyItem* item)
{
    CSpyObject* view = item ? item->GetMainObject() : nullptr;
    if (!view)
        return item;
    const std::string kind = view->GetClassName();
    if ((kind == "animation" || kind == "adv_animation") && view->GetFrameCount() <= 0) {
        LogOnce("Room '" + m_name + "' item '" + item->GetName() + "' has an animation with no frames");
        return nullptr;
    }
    if (kind == "particles" && !view->GetParticleSystem()) {
        LogOnce("Room '" + m_name + "' item '" + item->GetName() + "' has no particle system");
        return nullptr;
    }
    return item;
}

CSpyItem* CFountainGardenPuzzle::FindShowable(const std::string& name) { return Showable(FindItem(name)); }

// Gathers the items named prefix plus 1 to count. With prefix DIRT and count 3, DIRT1 and DIRT3
// are taken, DIRT03 and DIRT4 are not, and the log reports 2 of 3.
void CFountainGardenPuzzle::CollectDirt(const std::string& prefix, i32 count)
{
    m_dirt.clear();
    std::vector<std::pair<i64, CSpyItem*>> found;
    for (m_items.First(); !m_items.IsEnd(); m_items.Next()) {
        CSpyItem* item = m_items.Current();
        const std::string& name = item->GetName();
        if (!startsWith(name, prefix))
            continue;
        const i64 n = numberAfter(name, prefix.size());
        if (n >= 1 && n <= count)
            found.emplace_back(n, item);
    }
    // Sorting on the parsed number puts 10 after 9, which the order of the names as text would
    // not.
    std::sort(found.begin(), found.end());
    for (const auto& [n, item] : found)
        m_dirt.push_back(item);
    if (static_cast<i64>(m_dirt.size()) < count)
        LogOnce("Room '" + m_name + "' has " + std::to_string(m_dirt.size()) + " of the " + std::to_string(count)
            + " dirt items '" + prefix + "1' to '" + prefix + std::to_string(count) + "'");
}

// A name is the prefix, one digit for the stage from 1 to 3, then an index from 0 to count - 1.
// With prefix PS and count 12, PS210 is stage 2, index 10. Each stage gets its own list, ordered
// by index.
void CFountainGardenPuzzle::CollectParticles(const std::string& prefix, i32 count)
{
    std::array<std::vector<std::pair<i64, CSpyItem*>>, 3> found;
    for (m_items.First(); !m_items.IsEnd(); m_items.Next()) {
        CSpyItem* item = m_items.Current();
        const std::string& name = item->GetName();
        // The name must be longer than the prefix, because the character after it is read next as
        // the stage.
        if (name.size() <= prefix.size() || !startsWith(name, prefix))
            continue;
        const int stage = name[prefix.size()] - '0';
        if (stage < 1 || stage > 3)
            continue;
        const i64 j = numberAfter(name, prefix.size() + 1);
        if (j >= 0 && j < count)
            found[stage - 1].emplace_back(j, item);
    }
    for (int s = 0; s < 3; ++s) {
        std::sort(found[s].begin(), found[s].end());
        // Counted before Showable filters the list, so an item that exists but cannot be shown is
        // logged for that reason and not reported as missing too.
        const std::size_t named = found[s].size();
        m_particles[s].clear();
        for (const auto& [j, item] : found[s])
            if (CSpyItem* showable = Showable(item))
                m_particles[s].push_back(showable);
        if (static_cast<i64>(named) < count) {
            const std::string stem = prefix + std::to_string(s + 1);
            LogOnce("Room '" + m_name + "' has " + std::to_string(named) + " of the " + std::to_string(count)
                + " particle items '" + stem + "0' to '" + stem + std::to_string(count - 1) + "'");
        }
    }
}

const std::vector<CSpyItem*>& CFountainGardenPuzzle::GetParticles(int stage) const
{
    // Static, so the reference returned for a stage outside 1 to 3 stays valid after the call.
    static const std::vector<CSpyItem*> none;
    return stage >= 1 && stage <= 3 ? m_particles[stage - 1] : none;
}

void CFountainGardenPuzzle::ResetPuzzle()
{
    // The faders hold items, so they are emptied before the lists are rebuilt; otherwise an old
    // fade would run on into the new game.
    for (cItemsFader* fader : {&m_dirtFader, &m_waterFader, &m_particleFadeIn, &m_particleFadeOut})
        fader->Clear();
    m_turned = 0;
    m_flags = {};
    StopLoops();
    // Found afresh from the options: nothing of an earlier reading stays.
    m_kranAni = m_vodaAni = m_smallVodaAni = m_fountainStart = nullptr;
    m_dirt.clear();
    for (std::vector<CSpyItem*>& stage : m_particles)
        stage.clear();
    m_rotateTime = 0;
    // Never looked up in play (the player carries it), but without it the tap can never be fitted.
    FindItem(kLooseTap);
    // The getKey calls below name no section and rely on this selection. Leaving early is harmless
    // to the other methods, as the pointers and lists are already empty and they test for that.
    if (!m_roomIni.selectSection(kFountainSection)) {
        // Said at the first Reset only, as every other fault of the data.
        if (!m_noSectionSaid)
            check_section(m_roomIni, kFountainSection, GetClassStaticName());
        m_noSectionSaid = true;
        return;
    }

    // Read as "%f": empty or missing is 0. A time that is no finite number, or below 0, would
    // make the stages come at no time or never: 0 as well, said once.
    float rotateTime = 0;
    // sscanf writes nothing when it finds no number, so the 0 set above stands. Text after the
    // number is ignored: "4.5 sec" gives 4.5.
    std::sscanf(m_roomIni.getKey("KranRotateTime").c_str(), "%f", &rotateTime);
    if (!std::isfinite(rotateTime) || rotateTime < 0) {
        LogOnce("Room '" + m_name + "' has no number of seconds in KranRotateTime: 0 taken");
        rotateTime = 0;
    }
    m_rotateTime = rotateTime;
    m_kranAniName = m_roomIni.getKey("KranAni");
    m_vodaAniName = m_roomIni.getKey("VodaAni");
    m_smallVodaAniName = m_roomIni.getKey("SmallVodaAni");
    m_kranAni = FindShowable(m_kranAniName);
    m_vodaAni = FindShowable(m_vodaAniName);
    m_smallVodaAni = FindShowable(m_smallVodaAniName);
    // Held still until play needs them: TurnTap runs the tap's animation, and RunStage starts the
    // two water animations.
    for (CSpyItem* item : {m_kranAni, m_vodaAni, m_smallVodaAni})
        if (item)
            item->SetPaused(true, true);
    m_particlePrefix = m_roomIni.getKey("PSPrefix");
    // Counts of the room's items looked up by name: no more than the room holds.
    HeldNumbers numbers = Numbers();
    const i32 particleCount = numbers.Whole("PSSecondIndexCount", m_roomIni.getKey("PSSecondIndexCount"), 0, ItemCountRange(), 0);
    m_fountainStartName = m_roomIni.getKey("PSFountainStart");
    m_fountainStart = FindShowable(m_fountainStartName);
    CollectParticles(m_particlePrefix, particleCount);
    // Passing false hides the stage. This follows CollectParticles, which fills the lists it works
    // on.
    for (int stage = 1; stage <= 3; ++stage)
        ShowParticles(stage, false);
    CollectDirt(m_roomIni.getKey("DirtPrefix"), numbers.Whole("DirtCount", m_roomIni.getKey("DirtCount"), 0, ItemCountRange(), 0));
}

void CFountainGardenPuzzle::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    CPuzzleRoom::Enter(investigationName, itemToPass);
    if (IsActive())
        StartLoops(m_flags[kTurning]);
}

void CFountainGardenPuzzle::StopLoops()
{
    StopSound(m_soundRotate);
    for (aSound* drop : m_soundDrops)
        StopSound(drop);
}

void CFountainGardenPuzzle::StartLoops(bool rotateRunning)
{
    // Started even when the tap is at rest, then paused, because TurnTap resumes the loop and does
    // not start it.
    PlaySoundLoopedIfLoaded(m_soundRotate, true);
    if (!rotateRunning)
        PauseSound(m_soundRotate, true);
    for (int i = 0; i < 3; ++i)
        if (m_flags[kDrop1Playing + i])
            PlaySoundLoopedIfLoaded(m_soundDrops[i], true);
}

void CFountainGardenPuzzle::StopSounds()
{
    CPuzzleRoom::StopSounds();
    StopLoops();
}

void CFountainGardenPuzzle::Solve() { CRoomBase::Solve(); }

bool CFountainGardenPuzzle::IsDirtClean() const
{
    // An empty list counts as clean, so a room without dirt items lets the tap be turned straight
    // away.
    return std::none_of(m_dirt.begin(), m_dirt.end(), [](const CSpyItem* dirt) { return dirt->IsVisible(); });
}

// With fade the stage's items are handed to the fade-in; without it they are hidden at once, which
// is how ResetPuzzle uses it.
void CFountainGardenPuzzle::ShowParticles(int stage, bool fade)
{
    for (CSpyItem* item : GetParticles(stage)) {
        if (fade)
            m_particleFadeIn.Add(item);
        else
            item->SetVisible(false);
    }
}

void CFountainGardenPuzzle::FadeOutParticles(int stage)
{
    for (CSpyItem* item : GetParticles(stage))
        m_particleFadeOut.Add(item);
}

// Hidden items are left alone, so a water animation paused by ResetPuzzle stays paused until its
// stage starts it.
void CFountainGardenPuzzle::PauseParticles(bool paused)
{
    for (const std::vector<CSpyItem*>& stage : m_particles)
        for (CSpyItem* item : stage)
            if (item->IsVisible())
                item->SetPaused(paused, true);
    for (CSpyItem* item : {m_vodaAni, m_smallVodaAni, m_fountainStart})
        if (item && item->IsVisible())
            item->SetPaused(paused, true);
}

bool CFountainGardenPuzzle::MouseInside(float x, float y, float width, float height) const
{
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    const float mx = static_cast<float>(mouseX);
    const float my = static_cast<float>(mouseY);
    // The left and top edges count, the right and bottom do not: x 50 with width 100 covers 50 up
    // to, but not including, 150.
    return mx >= x && mx < x + width && my >= y && my < y + height;
}

bool CFountainGardenPuzzle::IsWaterRunning() const
{
    // Without the main water the last stage stands for it, so that the tap still comes to rest.
    return m_vodaAni ? m_vodaAni->IsVisible() : m_flags[kStage3Done];
}

// Splits the whole time into three equal parts. With m_rotateTime 6, a turned time of 1.9 gives 0,
// 2 gives 1, 4.5 gives 2 and 6 gives 3. With a whole time of 0, any turning at all gives 3.
int CFountainGardenPuzzle::StageReached() const
{
    if (!(m_turned > 0))
        return 0;
    if (!(m_rotateTime > 0))
        return 3;
    const float stages = m_turned / (m_rotateTime / 3.0f);
    // Compared before the cast, so a very large quotient never reaches the conversion to int.
    return stages < 3.0f ? static_cast<int>(stages) : 3;
}

void CFountainGardenPuzzle::TurnTap(float seconds)
{
    if (GetItemOnCursor())
        return;
    const int button = ButtonState(0);
    // Turning waits for the fades of dirt and new particles to end, and for the button to be let
    // go after a stage or after the tap was fitted. It stops for good once the water runs.
    bool counts = m_kranAni && m_kranAni->IsVisible() && (button == 2 || button == 3) && !IsWaterRunning()
        && m_dirtFader.Entries().empty() && m_particleFadeIn.Entries().empty() && !m_flags[kReleasePending];
    // The position is read only after the test above has shown that m_kranAni exists. The
    // sensitive area is a fixed square set off from the tap, not the size of its picture.
    if (counts) {
        const aVector2 at = m_kranAni->GetPosition();
        counts = MouseInside(at.x + kHotAreaDx, at.y + kHotAreaDy, kHotAreaSize, kHotAreaSize);
    }
    if (!counts) {
        if (m_kranAni)
            m_kranAni->SetPaused(true, true);
        PauseSound(m_soundRotate, true);
        m_flags[kTurning] = false;
        return;
    }
    m_clickHandled = true;
    PauseSound(m_soundRotate, false);
    m_flags[kTurning] = true;
    // Past the whole time only a stage a long frame left behind is still to come.
    const bool timeUsed = m_turned > m_rotateTime;
    if (timeUsed && m_flags[kStage3Done])
        return;
    // Until the dirt is gone the tap moves and sprays but no time is added, so no stage can come.
    // The sign appears with the first time that counts.
    if (m_flags[kDirtClean] && !timeUsed) {
        m_turned += seconds;
        if (CSpyItem* sign = FindOptionalItem(kRotateSign); sign && !sign->IsVisible())
            sign->SetVisible(true);
    }
    // The starting spray belongs to the turning before the first stage only.
    if (m_fountainStart && !m_flags[kStage1Done])
        m_fountainStart->SetVisible(true);
    m_kranAni->SetPaused(false, true);
    // The stages come in order, one a hold: a frame long enough to pass two runs the first.
    for (int stage = 1; stage <= 3; ++stage) {
        if (m_flags[kStage1Done + stage - 1])
            continue;
        if (StageReached() >= stage)
            RunStage(stage);
        break;
    }
}

// Each stage takes over from the one before: old particles fade out, new ones fade in, and one
// drop loop replaces another. TurnTap is the caller and has checked m_kranAni, which the last
// stage uses without a test.
void CFountainGardenPuzzle::RunStage(int stage)
{
    // Set first so that a stage runs once; ResetPuzzle or a loaded record can clear it.
    m_flags[kStage1Done + stage - 1] = true;
    switch (stage) {
    case 1:
        if (m_fountainStart)
            m_particleFadeOut.Add(m_fountainStart);
        ShowParticles(1, true);
        PlaySoundLoopedIfLoaded(m_soundDrops[0], true);
        m_flags[kDrop1Playing] = true;
        // Stops the turning until Update sees the button let go, so one long press cannot run
        // through all the stages.
        m_flags[kReleasePending] = true;
        break;
    case 2:
        FadeOutParticles(1);
        ShowParticles(2, true);
        StopSound(m_soundDrops[0]);
        m_flags[kDrop1Playing] = false;
        PlaySoundLoopedIfLoaded(m_soundDrops[1], true);
        m_flags[kDrop2Playing] = true;
        if (m_smallVodaAni) {
            // Unpaused before the fade begins, so the water is already moving while it appears.
            m_smallVodaAni->SetPaused(false, true);
            m_waterFader.Add(m_smallVodaAni);
        }
        m_flags[kReleasePending] = true;
        break;
    default:
        FadeOutParticles(2);
        ShowParticles(3, true);
        StopSound(m_soundDrops[1]);
        m_flags[kDrop2Playing] = false;
        PlaySoundLoopedIfLoaded(m_soundDrops[2], true);
        m_flags[kDrop3Playing] = true;
        if (m_vodaAni) {
            m_vodaAni->SetPaused(false, true);
            m_waterFader.Add(m_vodaAni);
        }
        // The last stage asks for no release, since running water ends the turning. The win item
        // is shown and the room completed as soon as the main water starts to fade in.
        ShowWinItem(kFountainWinItem);
        m_completed = true;
        StopSound(m_soundRotate);
        m_kranAni->SetPaused(true, true);
        m_flags[kTurning] = false;
        break;
    }
}

RoomState CFountainGardenPuzzle::Update(float seconds, bool paused)
{
    if (IsActive()) {
        for (aSound* drop : m_soundDrops)
            PauseSound(drop, paused);
        PauseParticles(paused);
        // Under a dialog the tap keeps still: a press there is the dialog's.
        if (paused) {
            if (m_kranAni)
                m_kranAni->SetPaused(true, true);
            PauseSound(m_soundRotate, true);
            m_flags[kTurning] = false;
        } else {
            TurnTap(seconds);
        }
        // Checked after TurnTap, so time begins to count on the frame after the last dirt item has
        // disappeared.
        if (!m_flags[kDirtClean])
            m_flags[kDirtClean] = IsDirtClean();
        if (paused && m_kranAni)
            m_kranAni->SetPaused(true, true);
        // The one place in play that ends the wait set by a stage or by fitting the tap. It also
        // makes sure that the tap is visible.
        if (m_flags[kReleasePending] && ButtonState(0) == 1) {
            m_flags[kReleasePending] = false;
            if (m_kranAni)
                m_kranAni->SetVisible(true);
        }
        // Run after TurnTap, so fades begun by a stage advance in the same frame.
        m_waterFader.Update(seconds);
        m_particleFadeIn.Update(seconds);
        m_dirtFader.Update(seconds);
        m_particleFadeOut.Update(seconds);
    }
    return CBaseRoomBase::Update(seconds, paused);
}

// Handles a press with the loose tap on the cursor; other items and button states go to the base
// class. The tap is either fitted at the place of m_kranAni or put back where it lay in the room.
void CFountainGardenPuzzle::OnUseCursorItem(float seconds)
{
    CSpyItem* tap = GetItemOnCursor();
    if (ButtonState(0) != 2 || !tap || tap->GetName() != kLooseTap) {
        CBaseRoomBase::OnUseCursorItem(seconds);
        return;
    }
    if (m_kranAni) {
        const aVector2 at = m_kranAni->GetPosition();
        if (MouseInside(at.x, at.y, m_kranAni->GetWidthF(), m_kranAni->GetHeightF())) {
            m_kranAni->SetVisible(true);
            if (CSpyItem* axis = FindOptionalItem(kAxis))
                axis->SetVisible(false);
            // The press that fits the tap must be let go before turning counts, or fitting and
            // turning would run together.
            m_flags[kReleasePending] = true;
            PlaySoundIfLoaded(m_soundSetCrane);
            PrepareLoopedSound(m_soundRotate);
            SetItemOnCursor(nullptr, nullptr, nullptr);
            return;
        }
    }
    // Reached on a miss, and also when the room has no tap to fit. The initial position is
    // relative to the room, so m_offset is added to place the item on the screen.
    const aVector2 start = tap->GetInitialPosition();
    tap->SetPosition(start.x + m_offset.x, start.y + m_offset.y, true);
    tap->SetVisible(true);
    PlaySoundIfLoaded(m_soundClickBad);
    SetItemOnCursor(nullptr, nullptr, nullptr);
}

void CFountainGardenPuzzle::OnMouse(float seconds)
{
    // While dirt remains, a press on any hovered item ends here, whether or not it is dirt. An
    // item already fading is not added again, so repeated clicks neither restart its fade nor
    // replay the sound.
    if (m_hoveredItem && !m_flags[kDirtClean] && ButtonState(0) == 2) {
        CSpyItem* dirt = m_hoveredItem;
        if (std::find(m_dirt.begin(), m_dirt.end(), dirt) != m_dirt.end() && !m_dirtFader.Contains(dirt)) {
            m_dirtFader.Add(dirt);
            PlaySoundIfLoaded(m_soundDirtClean);
        }
        return;
    }
    // A press on the fitted tap is the turning's, whether it counts yet or not: the game room
    // would answer it as a click on an item with no use, with the bad click.
    if (m_kranAni && m_hoveredItem == m_kranAni && m_kranAni->IsVisible())
        return;
    CRoomBase::OnMouse(seconds);
}

// ReadOwnFields reads back the same order: the two times, the four faders, then one byte for each
// flag. Adding or moving a flag therefore changes the format of the record.
void CFountainGardenPuzzle::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CRoomBase::SaveSelf(system, out);
    out.writeFloat(m_turned);
    out.writeFloat(m_rotateTime);
    m_dirtFader.Save(out);
    m_waterFader.Save(out);
    m_particleFadeIn.Save(out);
    m_particleFadeOut.Save(out);
    for (const bool flag : m_flags)
        out.writeU8(flag ? 1 : 0);
}

bool CFountainGardenPuzzle::ReadOwnFields(aByteReader& in)
{
    auto staged = std::make_unique<Staged>();
    // Starts from copies of the live faders, so the room's own are untouched if loading fails.
    // ApplyOwnFields takes them back by index and depends on this order.
    staged->faders = {m_dirtFader, m_waterFader, m_particleFadeIn, m_particleFadeOut};
    if (!in.readFloat(staged->turned) || !in.readFloat(staged->rotateTime))
        return false;
    for (cItemsFader& fader : staged->faders)
        if (!fader.Load(in, *this))
            return false;
    // Here "sound" means valid, not audio. It gathers the result of the checks while reading goes
    // on: times must be finite and not negative, flag bytes 0 or 1, and fader durations finite and
    // above 0.
    bool sound = std::isfinite(staged->turned) && staged->turned >= 0 && std::isfinite(staged->rotateTime)
        && staged->rotateTime >= 0;
    for (bool& flag : staged->flags) {
        u8 byte = 0;
        if (!in.readU8(byte))
            return false;
        sound = sound && byte <= 1;
        flag = byte == 1;
    }
    for (const cItemsFader& fader : staged->faders) {
        sound = sound && std::isfinite(fader.duration) && fader.duration > 0;
        for (const cItemsFader::Entry& entry : fader.Entries())
            sound = sound && std::isfinite(entry.timeLeft);
    }
    if (!sound) {
        // Refused as a record that ran out would be.
        in.skip(in.remaining() + 1);
        return false;
    }
    m_staged = std::move(staged);
    return true;
}

void CFountainGardenPuzzle::ApplyOwnFields()
{
    if (!m_staged)
        return;
    m_turned = m_staged->turned;
    m_rotateTime = m_staged->rotateTime;
    m_dirtFader = m_staged->faders[0];
    m_waterFader = m_staged->faders[1];
    m_particleFadeIn = m_staged->faders[2];
    m_particleFadeOut = m_staged->faders[3];
    m_flags = m_staged->flags;
    // Completion has no field of its own among those written here; it follows from the third stage
    // being done.
    m_completed = m_flags[kStage3Done];
    m_staged.reset();
    // The loops of the state being replaced are stopped before those of the loaded flags begin.
    StopLoops();
    if (IsActive())
        StartLoops(false);
}
