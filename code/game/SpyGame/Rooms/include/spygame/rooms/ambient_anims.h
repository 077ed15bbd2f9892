// What livens a room between the player's clicks: an item's animation restarted at random
// waits with a randomly chosen sound (cAnimationWithSounds), the same with a particle burst
// placed and aimed at random (cParticlesWithSounds), a picture scrolling endlessly
// (cScrollingLayer), and sounds that loop while their item is visible (cLoopedSounds). Each is
// read from an ini section of its room and driven by the room's enter, leave, reset, update and
// draw. Waits and choices come from the engine's one random generator. Main thread only.
//
// Bad data is logged once, at Load, as one line "<room>: section <section>: <what is wrong>" and
// never makes a frame spin or divide by zero:
//   - an animation section whose "item" key is missing, whose time range is empty (its longest
//     wait not positive), reversed (longest below shortest), negative or not a number, or (for
//     particles) whose run area is a point or reversed, or whose angle or count range holds a
//     negative count or a value that is not a number, is skipped: it keeps no item and no
//     sounds, so it does nothing at all and leaves its item as the room made it. A run area
//     that is a line (one extent zero) is valid: the bursts run along it.
//   - a "sound_<n>" line whose sound the room does not have, or whose delay is not a finite
//     number, is dropped (the animation runs without it); so is a "LoopedSounds" line whose sound
//     the room does not have, and a "LoopedSounds" section without lines is logged.
// A missing section is no item and logs nothing. Frame times that are negative or not finite
// count as 0, so the waits and the scrolling offset stay finite; a scrolling speed that is
// negative or not finite is logged and counts as 0.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "spygame/scene/room_funcs.h"

#include <string>
#include <vector>

class aOptionsFile;
class aSound;
class CBaseRoomBase;
class CSpyItem;

class cAnimationWithSounds {
public:
    struct SoundEntry {
        aSound* sound = nullptr;
        // Seconds: positive, after the run starts; negative, before the next run starts.
        float delay = 0;
    };

    cAnimationWithSounds() = default;
    virtual ~cAnimationWithSounds();

    // The item, the time range and the sounds "sound_1", "sound_2", ... of the section (the
    // room's sounds; a name the room does not have is skipped). Without the section: no item.
    // What an earlier load set is forgotten first.
    virtual void Load(CBaseRoomBase& room, aOptionsFile& ini, const std::string& section);
    // The item's animation from its start.
    virtual void Run();
    // The wait for the next run and the sound of the coming cycle.
    virtual void ScheduleNext();

    // Back to the start: the item's animation run out and the item hidden, a new wait drawn; the
    // first cycle after a reset plays no sound of positive delay.
    void Reset();
    // Hidden and waiting until the wait runs out, then shown and run; the chosen sound played at
    // its moment. Nothing without an item.
    void Update(float seconds);
    // Every sound of the list stops.
    void StopSounds();
    // The item and the sounds forgotten, as the room that owned them unloads them: the
    // animation does nothing until it is loaded again.
    void Release();

    CSpyItem* GetItem() const { return m_item; }
    const std::vector<SoundEntry>& GetSounds() const { return m_sounds; }
    float GetWait() const { return m_wait; }

protected:
    // Logs "<room>: section <section>: <problem>" and forgets the item and the sounds, so that
    // the section does nothing.
    void Skip(CBaseRoomBase& room, const std::string& section, const std::string& problem);

    bool m_pending = false;
    CSpyItem* m_item = nullptr;
    float m_timeMin = 0;
    float m_timeMax = 0;
    int m_soundIndex = 0;
    std::vector<SoundEntry> m_sounds;
    float m_wait = 0;
    float m_soundTimer = 0;
};

// A particle item run at a random place of a rectangle, aimed at a random angle, with a random
// emission rate.
class cParticlesWithSounds : public cAnimationWithSounds {
public:
    // The room's transform places the burst on the screen; it must outlive this.
    explicit cParticlesWithSounds(const cRoomTransform& transform);

    // The animation's keys, then "runRect", "angleDelta" and "countRange".
    void Load(CBaseRoomBase& room, aOptionsFile& ini, const std::string& section) override;
    void Run() override;

protected:
    const cRoomTransform* m_transform;
    float m_angleMin = 0;
    float m_angleMax = 0;
    float m_countMin = 0;
    float m_countMax = 0;
    i16 m_runXMin = 0;
    i16 m_runYMin = 0;
    i16 m_runXMax = 0;
    i16 m_runYMax = 0;
};

// A picture drawn twice side by side and moved left at a steady speed, so that it wraps around
// without a seam.
class cScrollingLayer {
public:
    // The room's transform places the picture on the screen; it must outlive this.
    explicit cScrollingLayer(const cRoomTransform& transform);

    // Offset 0. The image is not owned (null: nothing is drawn). A negative or non-finite speed
    // is logged and counts as 0.
    void Init(aImage* image, float speed, aVector2 position);
    // The image forgotten, as the room that owned it unloads it: nothing is drawn and the offset
    // stays 0 until the next Init.
    void Release();
    // The offset grows by speed x seconds and wraps to 0 past the image's width.
    void Update(float seconds);
    // The two copies, white, at the scale.
    void Draw(aVector2 scale);

    float GetOffset() const { return m_offset; }

private:
    const cRoomTransform* m_transform;
    aImage* m_image = nullptr;
    aVector2 m_position{0, 0};
    float m_speed = 0;
    float m_offset = 0;
};

// Sounds of a room that loop while their item is visible (or always, without an item).
class cLoopedSounds {
public:
    struct Entry {
        aSound* sound = nullptr;
        CSpyItem* item = nullptr;
        bool playing = false;
    };

    // Appends the lines of the section "LoopedSounds": the room's sound named by the key, the
    // room's item named by the value (none when the room has no such item).
    void Load(aOptionsFile& ini, CBaseRoomBase& room);
    // Starts the sounds whose item shows, stops those whose item hid.
    void Update();
    // Every sound that was playing loops again.
    void Resume();
    // Every sound stops; which were playing is kept for Resume.
    void Pause();
    // Every sound stops and none counts as playing.
    void Reset();

    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
