// Items that appear, vanish, pulse and change colour smoothly, owned by puzzle rooms as plain
// members and driven from the room's own update, draw, reset, save and load:
//   cItemsFader         fades single items in or out, then shows or hides them for good;
//   cItemsAsOne         a group of items drawn, shown and saved as one;
//   cAnimateItems       pulses a group's scale start -> peak -> end, keeping its layout;
//   cAnimHidingByColor  moves a group's colour from a start colour to an end colour.
// The items stay owned by their room.
//
// Blobs inside the room's record (little-endian, packed; item lists and references as in
// spygame/scene/room_funcs.h):
//   cItemsFader         f32 duration, u8 propagate, i32 count, then per entry f32 time left and
//                       the item's name with a 0 byte (the fade-out flag is the room's to set)
//   cItemsAsOne         item list
//   cAnimateItems       item list; f32 duration, start, peak, end, elapsed; u8 active; i32 count,
//                       then per snapshot f32 scale x, scale y, position x, position y (room
//                       units) and the item reference
//   cAnimHidingByColor  item list; u8 active; u32 start colour, end colour; f32 duration, elapsed
// A reader that runs out of bytes (or meets a count the bytes left cannot hold) logs, fails the
// cursor and changes nothing.
//
// Time steps that are negative or not a number count as 0; a duration of 0 or less ends its fade
// or pulse on the first update. Main thread only.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_bytes.h"

#include <string>
#include <vector>

class CBaseRoomBase;
class CRoomItemLookup;
class CSpyItem;
class cRoomTransform;

class cItemsFader {
public:
    struct Entry {
        CSpyItem* item = nullptr;
        float timeLeft = 0;
    };

    // Appends the item with the whole duration left; an item may be added twice.
    void Add(CSpyItem* item);
    bool Contains(const CSpyItem* item) const;
    // Each entry in order: while time is left, it runs down and the item's alpha follows (a
    // fade-in shows the item at once); the update after the one that used the time up resets
    // the item's colour to opaque white, hides it (fade-out) or shows it (fade-in) and drops
    // the entry.
    void Update(float dt);
    // Drops every entry, leaving the items as they are.
    void Clear();
    // Drops the item's entries, leaving it as it is.
    void Remove(const CSpyItem* item);
    void Save(aByteWriter& out) const;
    // Replaces duration, propagate and the entries; items are looked up by name in the room, and
    // a name the room lacks (logged by its item manager) gives no entry.
    bool Load(aByteReader& in, CBaseRoomBase& room);

    const std::vector<Entry>& Entries() const { return m_entries; }
    // Keeps only the fades of the items given, none with more than the duration left: a loaded
    // record may name any item of the room, and a time left beyond the fade holds an item unseen.
    void KeepOnly(const std::vector<const CSpyItem*>& items);

    // Set by the room when it makes the fader.
    float duration = 1.0f;
    bool fadeOut = true;
    bool propagate = true;

private:
    std::vector<Entry> m_entries;
};

class cItemsAsOne {
public:
    explicit cItemsAsOne(const cRoomTransform& transform)
        : m_transform(&transform)
    {
    }
    virtual ~cItemsAsOne() = default;

    // Every item in order.
    virtual void Draw();
    virtual void Save(aByteWriter& out) const;
    // Replaces the items; references that resolve to no item are dropped.
    virtual bool Load(aByteReader& in, CRoomItemLookup& rooms);

    void AddItem(CSpyItem* item);
    // Empties the group; the items stay where they are, owned by their manager.
    void Clear();
    void SetVisible(bool visible);
    const std::vector<CSpyItem*>& Items() const { return m_items; }

protected:
    const cRoomTransform* m_transform;
    std::vector<CSpyItem*> m_items;
};

class cAnimateItems : public cItemsAsOne {
public:
    struct Snapshot {
        aVector2 scale{0, 0};     // room units
        aVector2 position{0, 0};  // room units
        CSpyItem* item = nullptr;
    };

    // Inactive, every number 0.
    explicit cAnimateItems(const cRoomTransform& transform)
        : cItemsAsOne(transform)
    {
    }

    // Only while active.
    void Draw() override;
    void Save(aByteWriter& out) const override;
    bool Load(aByteReader& in, CRoomItemLookup& rooms) override;

    // Elapsed becomes the duration; the active flag stays.
    void SetParams(float duration, float startScale, float peakScale, float endScale);
    // Remembers every item's scale and place and scales the group to the start scale.
    void Start();
    // Half the duration from start to peak, the other half from peak to end; on the update that
    // reaches the duration, Finish.
    void Update(float dt);
    // Back to the remembered scales and places; inactive.
    void Finish();
    // Inactive, the items left as they are and nothing remembered.
    void Stop();

    bool IsActive() const { return m_active; }
    float Elapsed() const { return m_elapsed; }
    const std::vector<Snapshot>& Snapshots() const { return m_snapshots; }

private:
    // The first item takes the scale s (each component at least 0.01) about its centre; every
    // other item not in an inventory keeps its place relative to the first at the new scale.
    void ScaleGroup(aVector2 s);

    float m_duration = 0;
    float m_start = 0;
    float m_peak = 0;
    float m_end = 0;
    float m_elapsed = 0;
    bool m_active = false;
    std::vector<Snapshot> m_snapshots;
};

class cAnimHidingByColor : public cItemsAsOne {
public:
    explicit cAnimHidingByColor(const cRoomTransform& transform)
        : cItemsAsOne(transform)
    {
    }

    void Save(aByteWriter& out) const override;
    bool Load(aByteReader& in, CRoomItemLookup& rooms) override;
    // Elapsed 0, active, the items in the start colour.
    virtual void Start();
    // Each channel from start to end in proportion to the time; once past the duration the end
    // colour and inactive.
    virtual void Update(float dt);

    void SetParams(float duration, u32 startColor, u32 endColor);
    // Elapsed 0, inactive, the items in the start colour.
    void Reset();
    // Every item in the colour, without propagation.
    void SetColor(u32 color);

    bool IsActive() const { return m_active; }
    float Elapsed() const { return m_elapsed; }

private:
    bool m_active = false;
    u32 m_startColor = 0;
    u32 m_endColor = 0;
    float m_duration = 0;
    float m_elapsed = 0;
};
