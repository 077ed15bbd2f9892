/*
 * Runs rooms where listed objects are carried to one target item, and each delivery shows the item
 * paired with the object. ReadOptions builds the pairs from the room's options; OnUseCursorItem
 * then chooses between Deliver and Return on a left press. Return relies on the position that
 * SetItemOnCursor noted when the object was picked up. The firefly room builds on this: its Reset
 * gathers the fireflies at one place and draws random delays, and its Update counts these down to
 * show particle items.
 */
#include "spygame/puzzles/collecting_rooms.h"

#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_item.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kTargetKey = "TargetItem";
constexpr const char* kAnimateKey = "mAnimate";
constexpr const char* kBank = "BankFireFlies";
constexpr const char* kParticles = "Particles";
constexpr const char* kTimeKeys[] = {"Time1", "Time2", "Time3"};
// The shortest particle delay: a delay of 0 would never show its item.
constexpr float kShortestDelay = 0.00001f;

// Up to count floats from the text, as "%f %f" reads them: the fields from the first one that
// is not a number keep what they held.
void read_floats(const std::string& text, float* fields, int count)
{
    const char* at = text.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        const float value = std::strtof(at, &end);
        // strtof leaves end at the start when it finds no number: "1.5 x" sets the first field and
        // leaves the second alone.
        if (end == at)
            return;
        fields[i] = value;
        at = end;
    }
}

} // namespace

// cBonusObjectsCollectorRoom

cBonusObjectsCollectorRoom::cBonusObjectsCollectorRoom(const CRoomServices& services)
    : CPuzzleRoom(services, false)
    , m_transform(&m_offset, &m_scale)
    , m_pulse(m_transform)
{
}

cBonusObjectsCollectorRoom::~cBonusObjectsCollectorRoom() = default;

std::string cBonusObjectsCollectorRoom::GetClassName() const { return GetClassStaticName(); }

void cBonusObjectsCollectorRoom::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (CanInit()) {
        CRoomBase::Init(dockets, cards);
        m_winItems.clear();
        if (m_roomExtIni.selectSection(kOptions))
            m_roomExtIni.getKeyList(m_winItems, "winItems");
        ReadOptions();
    }
    // Outside the condition above, so the pulse and the two sounds are set on every call, even
    // when CanInit refuses.
    m_pulse.SetParams(kPulseTime, 1.0f, kPulsePeak, 1.0f);
    m_returnSound = GetSoundFromIni(m_roomIni, "OnReturn");
    m_useSound = GetSoundFromIni(m_roomIni, "OnUse");
}

// Takes every key of [Options] except the target and the animation flag as a placement: the key is
// the object to carry, the value the item it makes appear. A new option put in that section would
// therefore become a placement too, unless it gets a branch of its own here.
void cBonusObjectsCollectorRoom::ReadOptions()
{
    m_placements.clear();
    m_target = nullptr;
    m_animate = true;
    bool targetNamed = false;
    if (m_roomIni.selectSection(kOptions)) {
        for (bool more = m_roomIni.firstKey(); more && !m_roomIni.isKeysEnd(); m_roomIni.nextKey()) {
            const std::string key = m_roomIni.getKeyName();
            const std::string value = m_roomIni.getKeyValue();
            if (key == kAnimateKey) {
                m_animate = ReadFlag(key, value, false, false);
            } else if (key == kTargetKey) {
                targetNamed = true;
                m_target = FindItem(value);
            } else if (!key.empty()) {
                // Kept even without its paired item, so that the object can still go back.
                m_placements[key] = FindItem(value);
            }
        }
    }
    if (!targetNamed)
        LogOnce("Room '" + m_name + "' names no target item");
    if (m_placements.empty())
        LogOnce("Room '" + m_name + "' places no items");
}

void cBonusObjectsCollectorRoom::Reset()
{
    if (!CanReset())
        return;
    CPuzzleRoom::Reset();
    m_pulse.Stop();
}

RoomState cBonusObjectsCollectorRoom::Update(float seconds, bool paused)
{
    m_pulse.Update(seconds);
    return CPuzzleRoom::Update(seconds, paused);
}

void cBonusObjectsCollectorRoom::SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset)
{
    // Noted before the base call, while the object still stands where it was picked up. A call
    // with no item leaves the note alone, which OnUseCursorItem needs: it empties the cursor
    // before Return reads the position.
    if (item && m_placements.count(item->GetName()))
        m_returnPosition = item->GetPosition();
    CPuzzleRoom::SetItemOnCursor(item, view, offset);
}

void cBonusObjectsCollectorRoom::Solve()
{
    for (const std::string& name : m_winItems)
        if (CSpyItem* item = FindItem(name))
            item->SetVisible(true);
    CRoomBase::Solve();
}

void cBonusObjectsCollectorRoom::OnUseCursorItem(float seconds)
{
    CPuzzleRoom::OnUseCursorItem(seconds);
    if (ButtonState(0) != 2 || !m_cursorItem)
        return;
    const auto placement = m_placements.find(m_cursorItem->GetName());
    if (placement == m_placements.end())
        return;
    // Held by reference because the next line empties m_cursorItem.
    CSpyItem& carried = *m_cursorItem;
    SetItemOnCursor(nullptr, nullptr, nullptr);
    int mouseX = 0, mouseY = 0;
    GetMousePos(mouseX, mouseY);
    // An object without a paired item goes back even when it is dropped right on the target.
    if (m_target && placement->second && m_target->HitTest(mouseX, mouseY))
        Deliver(carried, *placement->second);
    else
        Return(carried);
}

void cBonusObjectsCollectorRoom::Deliver(CSpyItem& carried, CSpyItem& paired)
{
    paired.SetVisible(true);
    carried.SetVisible(false);
    if (m_animate) {
        // The list is emptied first, so that the pulse runs for this delivery's item alone.
        m_pulse.Clear();
        m_pulse.AddItem(&paired);
        m_pulse.Start();
    }
    // A room with its own use sound plays found_clue along with it at every delivery. Without one,
    // found_clue is kept for the last: of three pairs, the first two deliveries play
    // pick_quest_item and the third found_clue.
    if (m_useSound) {
        PlayOnce(m_useSound);
        PlayOnce(GlobalSound("found_clue"));
        return;
    }
    for (const auto& [name, shown] : m_placements) {
        // Objects without a paired item are passed over, or the last delivery would never be
        // recognised. The item just shown is already visible here and does not count as missing.
        if (shown && !shown->IsVisible()) {
            PlayOnce(GlobalSound("pick_quest_item"));
            return;
        }
    }
    PlayOnce(GlobalSound("found_clue"));
}

void cBonusObjectsCollectorRoom::Return(CSpyItem& carried)
{
    // Taken from the strip, its return position is its cell there, not a place in a scene.
    if (!ReturnToInventory(&carried)) {
        carried.SetPosition(m_returnPosition.x, m_returnPosition.y, false);
        carried.SetVisible(true);
        carried.SetShadowFollows(true);
    }
    PlayOnce(m_returnSound ? m_returnSound : GlobalSound("object_click_bad"));
}

void cBonusObjectsCollectorRoom::SaveChildren(SaveLoadSystem& system)
{
    // A pulse still running is brought to its end first, so that no item is saved halfway through
    // it.
    if (m_pulse.IsActive())
        m_pulse.Finish();
    CPuzzleRoom::SaveChildren(system);
}

void cBonusObjectsCollectorRoom::BuildItemsToFind() { CRoomBase::BuildItemsToFind(); }

// Asks HasSound first and gives null for a missing sound. The callers hand the result straight to
// PlayOnce.
aSound* cBonusObjectsCollectorRoom::GlobalSound(const std::string& name)
{
    aSoundManager* sounds = GetServices().scene.resources.GetSoundManager();
    if (sounds && sounds->HasSound(name))
        return sounds->GetSound(name);
    LogOnce("There is no sound '" + name + "'");
    return nullptr;
}

// cFireFlieRoom

cFireFlieRoom::cFireFlieRoom(const CRoomServices& services)
    : cBonusObjectsCollectorRoom(services)
{
}

cFireFlieRoom::~cFireFlieRoom() = default;

std::string cFireFlieRoom::GetClassName() const { return GetClassStaticName(); }

void cFireFlieRoom::Init(CInvDockets* dockets, CInvCards* cards)
{
    if (!CanInit())
        return;
    cBonusObjectsCollectorRoom::Init(dockets, cards);
    m_fireFlies.clear();
    if (m_roomIni.selectSection(kBank))
        ReadBank();
}

// Reads from whichever section is selected, so the caller must have selected the bank section
// first.
void cFireFlieRoom::ReadBank()
{
    std::vector<std::string> names;
    if (m_roomIni.isKeyExist("names"))
        m_roomIni.getKeyList(names, "names");
    else
        LogOnce("Room '" + m_name + "' names no fireflies");
    // Kept with the room (the speed with every firefly) for whatever reads them: a value that is
    // no finite number is said and 0 kept in its place.
    HeldNumbers numbers = Numbers();
    const auto finite = [&](const char* key) { return numbers.Float(key, m_roomIni.getKey(key), 0, float_range(), 0); };
    // Pixels a second: a firefly that wandered faster than across the room in a second would be
    // no firefly at all.
    const float speed = numbers.Float("speed", m_roomIni.getKey("speed"), 0, {0, RoomXRange().high}, 0);
    m_minTimeOfSizeChanging = finite("minTimeOfSizeChanging");
    m_maxTimeOfSizeChanging = finite("maxTimeOfSizeChanging");
    m_minItemSize = finite("minItemSize");
    m_maxItemSize = finite("maxItemSize");
    parse_rect16(m_targetRect, m_roomIni.getKey("tagetRect"));
    // Starts from the present zoom, so a text with a single number changes x and keeps y.
    float zoom[2] = {m_targetZoom.x, m_targetZoom.y};
    read_floats(m_roomIni.getKey("tagetZoom"), zoom, 2);
    m_targetZoom = {zoom[0], zoom[1]};
    for (const std::string& name : names) {
        FireFly fly;
        fly.item = FindItem(name);
        fly.speed = speed;
        // Names without an item are dropped here; Reset uses fly.item without a check and depends
        // on it.
        if (fly.item)
            m_fireFlies.push_back(fly);
    }
}

void cFireFlieRoom::Reset()
{
    if (!CanReset())
        return;
    cBonusObjectsCollectorRoom::Reset();
    for (const FireFly& fly : m_fireFlies) {
        fly.item->SetPosition(m_targetRect.x, m_targetRect.y, false);
        fly.item->SetScale(m_targetZoom, false, false);
    }
    // A countdown of 0 means that nothing is waiting. Without the particles section all of them
    // stay 0 and Update leaves those items as they are.
    m_countdowns = {0, 0, 0};
    if (m_roomIni.selectSection(kParticles))
        for (std::size_t i = 0; i < m_countdowns.size(); ++i)
            m_countdowns[i] = random_float(kShortestDelay, parse_float(m_roomIni.getKey(kTimeKeys[i])));
}

RoomState cFireFlieRoom::Update(float seconds, bool paused)
{
    if (IsActive()) {
        for (std::size_t i = 0; i < kParticleItems.size(); ++i) {
            CSpyItem* item = FindOptionalItem(kParticleItems[i]);
            float& countdown = m_countdowns[i];
            // Written as a negated comparison so that a countdown that is not a number is skipped
            // as well.
            if (!item || item->IsVisible() || !(countdown > 0))
                continue;
            countdown -= seconds;
            // With 0.5 left, a step of 0.6 gives -0.1: the item is shown and the countdown set to
            // 0. Being 0, it does not show the item again if something hides it later.
            if (countdown <= 0) {
                countdown = 0;
                item->SetVisible(true);
            }
        }
    }
    return cBonusObjectsCollectorRoom::Update(seconds, paused);
}
