/*
 * Runs a room's background effects: animations replayed after random waits with optional sounds,
 * particle bursts at random places, a layer that scrolls without end, and sounds looped while an
 * item is visible. The particle class builds on the animation class, adding to its Load and
 * supplying its own Run. For these two, Load reads the section, Reset draws the first wait, and
 * Update then counts it down frame by frame. Items, sounds and images are borrowed pointers that
 * are dropped, not deleted, here.
 */
#include "spygame/rooms/ambient_anims.h"

#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"
#include "spygame/scene/spy_object.h"

#include <cmath>
#include <cstdio>

namespace {

// A frame time the timers can take: negative, infinite and NaN times would push a wait or an
// offset to a value that never comes back.
float usable_seconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }

// The format must hold exactly two floating-point conversions; text beyond 159 characters is cut.
std::string format_problem(const char* format, float a, float b)
{
    char text[160];
    std::snprintf(text, sizeof text, format, static_cast<double>(a), static_cast<double>(b));
    return text;
}

// The emission rate a drawn count gives: truncated towards zero, within what the rate holds.
u32 emission_rate(float count)
{
    // Written as a negated test so that a NaN also gives 0.
    if (!(count > 0))
        return 0;
    // 2^32 is the first value a u32 cannot hold, and converting it or anything larger would be
    // undefined.
    if (count >= 4294967296.0f)
        return 0xFFFFFFFFu;
    return static_cast<u32>(count);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// cAnimationWithSounds

cAnimationWithSounds::~cAnimationWithSounds() = default;

// The null item is what switches a section off: Run and Update return early on it.
void cAnimationWithSounds::Skip(CBaseRoomBase& room, const std::string& section, const std::string& problem)
{
    a_log("%s: section %s: %s; skipped", room.GetName().c_str(), section.c_str(), problem.c_str());
    m_item = nullptr;
    m_sounds.clear();
}

void cAnimationWithSounds::Load(CBaseRoomBase& room, aOptionsFile& ini, const std::string& section)
{
    // A second load (the room loaded again) starts afresh: the old item and sounds may be gone.
    Release();
    // A missing section is not logged; the object just stays inactive after the Release above.
    if (!ini.selectSection(section))
        return;

    if (!ini.isKeyExist("item")) {
        Skip(room, section, "no item");
        return;
    }
    m_item = room.GetItem(ini.getKey("item"));
    const aVector2 range = ini.isKeyExist("timeRange") ? parse_vec2(ini.getKey("timeRange")) : aVector2{};
    m_timeMin = range.x;
    m_timeMax = range.y;
    // A wait that is never positive would restart the animation every frame. Without an item
    // the section does nothing anyway (the item manager logged a missing one).
    if (m_item
        && (!std::isfinite(m_timeMin) || !std::isfinite(m_timeMax) || m_timeMin < 0 || m_timeMax <= 0
            || m_timeMax < m_timeMin)) {
        // A range of 0 3 is accepted, while 0 0 and 3 1 are refused.
        Skip(room, section, format_problem("time range %g %g is empty, reversed or negative", m_timeMin, m_timeMax));
        return;
    }

    // Keys count up from sound_1 and the first missing number ends the list: with sound_1 and
    // sound_3 only the first is read. An empty or dropped entry does not end it.
    for (int n = 1;; ++n) {
        const std::string key = "sound_" + int_to_string(n);
        if (!ini.isKeyExist(key))
            break;
        std::vector<std::string> words;
        ini.getKeyList(words, key);
        if (words.empty())
            continue;
        aSound* sound = room.GetSound(words[0]);
        if (!sound) {
            a_log("%s: section %s: %s: no sound \"%s\" in the room; dropped", room.GetName().c_str(), section.c_str(),
                key.c_str(), words[0].c_str());
            continue;
        }
        const float delay = words.size() > 1 ? parse_float(words[1]) : 0.0f;
        if (!std::isfinite(delay)) {
            a_log("%s: section %s: %s: delay %s is not a number of seconds; dropped", room.GetName().c_str(),
                section.c_str(), key.c_str(), words[1].c_str());
            continue;
        }
        // The sign of the delay sets the timing: 0 plays with the start of the animation, a
        // positive delay that many seconds after it, a negative one ahead of the next start.
        m_sounds.push_back({sound, delay});
    }
}

void cAnimationWithSounds::Run()
{
    if (m_item)
        m_item->RestartAnimation(false);
}

// Draws the wait before the next run and arms one random sound. Called right after a run starts,
// so a delay of 0 or more belongs to that run and a negative one to the run still to come.
void cAnimationWithSounds::ScheduleNext()
{
    if (m_sounds.empty()) {
        m_wait = random_float(m_timeMin, m_timeMax);
        return;
    }
    m_pending = true;
    m_soundIndex = random_int() % static_cast<int>(m_sounds.size());
    m_wait = random_float(m_timeMin, m_timeMax);
    const float delay = m_sounds[static_cast<std::size_t>(m_soundIndex)].delay;
    // A negative delay needs a wait long enough to hold it. With a range of 3 to 8, a delay of -2
    // always keeps a random wait, while -10 always makes the wait 10, so the sound gets its full
    // lead.
    if (delay < 0) {
        const float f = random_float(m_timeMin, m_timeMax);
        if (-delay < f)
            m_wait = random_float(m_timeMin, m_timeMax);
        else
            m_wait = -delay;
    } else if (delay > 0) {
        // While this timer is above 0, Update also holds back the countdown to the next run.
        m_soundTimer = delay;
    }
}

void cAnimationWithSounds::Reset()
{
    m_soundTimer = 0;
    m_soundIndex = 0;
    m_pending = false;
    if (m_item) {
        m_item->Update(100.0f);
        m_item->SetVisible(false);
    }
    ScheduleNext();
    // A positive delay counts from the start of a run, and none has started yet. Left armed, the
    // sound would play without its animation.
    if (!m_sounds.empty() && m_sounds[static_cast<std::size_t>(m_soundIndex)].delay > 0) {
        m_soundTimer = 0;
        m_pending = false;
    }
}

void cAnimationWithSounds::Update(float seconds)
{
    if (!m_item)
        return;
    seconds = usable_seconds(seconds);

    // The wait runs down only while the animation is not playing and no delayed sound is due, so
    // it is measured from the later of the two.
    if (!m_item->IsPlaying() && !(m_soundTimer > 0)) {
        m_item->SetVisible(false);
        m_wait -= seconds;
        if (m_wait < 0) {
            m_item->SetVisible(true);
            Run();
            ScheduleNext();
        }
    }

    // The flag is cleared once the sound starts, so one schedule plays at most one sound.
    if (!m_pending || m_sounds.empty())
        return;
    // Looked up after the block above, since ScheduleNext may just have chosen another sound. A
    // delay of 0 therefore plays in the same frame as the restart.
    const SoundEntry& chosen = m_sounds[static_cast<std::size_t>(m_soundIndex)];
    bool due = false;
    if (chosen.delay == 0) {
        due = true;
    } else if (chosen.delay > 0) {
        m_soundTimer -= seconds;
        due = m_soundTimer < 0;
    } else {
        // With a delay of -2 the sound starts once less than 2 seconds of the wait remain.
        due = -chosen.delay > m_wait;
    }
    if (due) {
        chosen.sound->play(false, -1, -2);
        m_pending = false;
    }
}

// Stops all of them, because a sound chosen for an earlier run may still be playing.
void cAnimationWithSounds::StopSounds()
{
    for (const SoundEntry& entry : m_sounds)
        entry.sound->stop();
}

// Only forgets the sounds; one that is playing goes on unless StopSounds is called first, while
// the list still exists.
void cAnimationWithSounds::Release()
{
    m_item = nullptr;
    m_sounds.clear();
    m_soundIndex = 0;
    m_soundTimer = 0;
    m_pending = false;
}

// ---------------------------------------------------------------------------------------------
// cParticlesWithSounds

cParticlesWithSounds::cParticlesWithSounds(const cRoomTransform& transform)
    : m_transform(&transform)
{
}

void cParticlesWithSounds::Load(CBaseRoomBase& room, aOptionsFile& ini, const std::string& section)
{
    cAnimationWithSounds::Load(room, ini, section);
    if (!ini.selectSection(section))
        return;

    aRect16 run{};
    if (ini.isKeyExist("runRect"))
        parse_rect16(run, ini.getKey("runRect"));
    // The rectangle's fields hold x min, y min, x max and y max.
    m_runXMin = run.x;
    m_runYMin = run.y;
    m_runXMax = static_cast<i16>(run.width);
    m_runYMax = static_cast<i16>(run.height);
    const aVector2 angles = ini.isKeyExist("angleDelta") ? parse_vec2(ini.getKey("angleDelta")) : aVector2{};
    m_angleMin = angles.x;
    m_angleMax = angles.y;
    const aVector2 counts = ini.isKeyExist("countRange") ? parse_vec2(ini.getKey("countRange")) : aVector2{};
    m_countMin = counts.x;
    m_countMax = counts.y;

    // The base Load found no item or has already logged and skipped the section, so the checks
    // below would only add a second message.
    if (!m_item)
        return;
    // The area may shrink to a line but not to a point: 0 100 800 100 passes, 5 5 5 5 does not.
    if (m_runXMax < m_runXMin || m_runYMax < m_runYMin || (m_runXMax == m_runXMin && m_runYMax == m_runYMin)) {
        char text[120];
        std::snprintf(text, sizeof text, "run area %d %d %d %d is a point or reversed", m_runXMin, m_runYMin,
            m_runXMax, m_runYMax);
        Skip(room, section, text);
    } else if (!std::isfinite(m_angleMin) || !std::isfinite(m_angleMax)) {
        Skip(room, section, format_problem("angle range %g %g is not a number", m_angleMin, m_angleMax));
    } else if (!std::isfinite(m_countMin) || !std::isfinite(m_countMax) || m_countMin < 0 || m_countMax < 0) {
        Skip(room, section, format_problem("count range %g %g is negative or not a number", m_countMin, m_countMax));
    }
}

// Restarts the item at a random point of the run area, then gives its particle system a new
// direction and rate. The point is drawn in room coordinates and converted to the screen. An item
// without a particle system is still restarted and moved.
void cParticlesWithSounds::Run()
{
    if (!m_item)
        return;
    m_item->RestartAnimation(false);

    const float y = random_float(m_runYMin, m_runYMax);
    const float x = random_float(m_runXMin, m_runXMax);
    const aVector2 at = m_transform->ToScreen(x, y);
    m_item->SetPosition(at.x, at.y, false);

    // The section gives degrees and the spread takes radians: 90 becomes about 1.571.
    const float angle = random_float(m_angleMin, m_angleMax) * 3.1415927f / 180.0f;
    const float count = random_float(m_countMin, m_countMax);
    CSpyObject* object = m_item->GetMainObject();
    aParticleSystem* system = object ? object->GetParticleSystem() : nullptr;
    if (!system)
        return;
    float* spread = system->params.spread;
    // Moves the spread to start at the new angle but keeps its width, so repeated runs do not
    // widen it: 0.2 to 0.6 with angle 1 becomes 1 to 1.4.
    const float width = spread[1] - spread[0];
    spread[0] = angle;
    spread[1] = angle + width;
    system->params.emitPerSec = emission_rate(count);
}

// ---------------------------------------------------------------------------------------------
// cScrollingLayer

cScrollingLayer::cScrollingLayer(const cRoomTransform& transform)
    : m_transform(&transform)
{
}

// The image may be null, in which case Draw does nothing. A refused speed becomes 0, so the layer
// is still drawn but does not move.
void cScrollingLayer::Init(aImage* image, float speed, aVector2 position)
{
    m_image = image;
    if (!std::isfinite(speed) || speed < 0) {
        a_log("cScrollingLayer: speed %g is negative or not a number; the layer stands still",
            static_cast<double>(speed));
        speed = 0;
    }
    m_speed = speed;
    m_position = position;
    m_offset = 0;
}

void cScrollingLayer::Release()
{
    m_image = nullptr;
    m_offset = 0;
}

void cScrollingLayer::Update(float seconds)
{
    m_offset += m_speed * usable_seconds(seconds);
    const float width = m_image ? static_cast<float>(m_image->width()) : 0.0f;
    // The two copies lie one width apart, so an offset of a full width looks the same as 0. Any
    // excess is dropped: at width 800, an offset of 803 becomes 0.
    if (m_offset > width)
        m_offset = 0;
}

void cScrollingLayer::Draw(aVector2 scale)
{
    if (!m_image)
        return;
    const float width = static_cast<float>(m_image->width());
    // The second copy fills the gap the first leaves behind: at position 0, width 1000 and offset
    // 300 they start at -300 and 700.
    const aVector2 first = m_transform->ToScreen(m_position.x - m_offset, m_position.y);
    const aVector2 second = m_transform->ToScreen(m_position.x + width - m_offset, m_position.y);
    m_image->drawAt(first, 0xFFFFFFFF, &scale);
    m_image->drawAt(second, 0xFFFFFFFF, &scale);
}

// ---------------------------------------------------------------------------------------------
// cLoopedSounds

void cLoopedSounds::Load(aOptionsFile& ini, CBaseRoomBase& room)
{
    if (!ini.selectSection("LoopedSounds"))
        return;
    if (ini.getKeysCount() == 0) {
        a_log("%s: section LoopedSounds: no sounds", room.GetName().c_str());
        return;
    }
    CSpyItemManager* items = room.GetItemManager();
    for (ini.firstKey(); !ini.isKeysEnd(); ini.nextKey()) {
        const std::string name = ini.getKeyName();
        aSound* sound = room.GetSound(name);
        if (!sound) {
            a_log("%s: section LoopedSounds: no sound \"%s\" in the room; dropped", room.GetName().c_str(),
                name.c_str());
            continue;
        }
        const std::string itemName = ini.getKeyValue();
        // Each key names a sound and its value an item. An item the manager does not have leaves
        // null here, and Update then keeps the sound looping at all times.
        CSpyItem* item = items && items->HasItem(itemName) ? items->GetItem(itemName) : nullptr;
        m_entries.push_back({sound, item, false});
    }
}

void cLoopedSounds::Update()
{
    for (Entry& entry : m_entries) {
        // Sounds are started and stopped only when visibility changes; the playing flag keeps play
        // from being called again each frame.
        const bool shows = !entry.item || entry.item->IsVisible();
        if (shows && !entry.playing) {
            entry.sound->play(true, -1, -2);
            entry.playing = true;
        } else if (!shows && entry.playing) {
            entry.sound->stop();
            entry.playing = false;
        }
    }
}

// Restarts the sounds whose flag Pause left set; Update would not do so, since to it they are
// already playing.
void cLoopedSounds::Resume()
{
    for (Entry& entry : m_entries)
        if (entry.playing)
            entry.sound->play(true, -1, -2);
}

// Leaves the playing flags alone, as Resume needs them to know what to restart.
void cLoopedSounds::Pause()
{
    for (Entry& entry : m_entries)
        entry.sound->stop();
}

// Clears the flags as well, unlike Pause, so the next Update starts the loops afresh for whatever
// is visible.
void cLoopedSounds::Reset()
{
    for (Entry& entry : m_entries) {
        entry.sound->stop();
        entry.playing = false;
    }
}
