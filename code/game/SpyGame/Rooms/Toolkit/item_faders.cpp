/*
 * Runs timed effects on groups of room items: fading them in or out, pulsing their scale, and
 * shifting their color. The fader keeps a remaining time per item, while the pulse and the color
 * shift use one elapsed time for the whole item list they inherit from cItemsAsOne. For those two,
 * SetParams and AddItem come first, Start applies the first state and Update moves it on. Each
 * Load reads its whole record into locals before it looks up items or changes the object.
 */
#include "spygame/toolkit/item_faders.h"

#include "toolkit_helpers.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_whole_number.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/item_ref.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <cmath>

using toolkit_helpers::refused;

namespace {

// Steps the callers could not mean (negative, not a number) stand still instead of running time
// backwards or spreading NaN into alphas and positions.
float usableStep(float dt) { return dt > 0 ? dt : 0.0f; }

bool readBool(aByteReader& in, bool& out)
{
    u8 byte = 0;
    if (!in.readU8(byte))
        return false;
    out = byte != 0;
    return true;
}

// An item reference as its two names, looked up only once the whole blob has been read, so that a
// cut blob neither changes nor looks up anything.
struct RefNames {
    std::string item;
    std::string room;
};

// Item name first, then room name; this has to match the order save_item_ref writes, as the
// records saved through it are read back here.
bool readRef(aByteReader& in, RefNames& ref) { return in.readString(ref.item) && in.readString(ref.room); }

bool readRefList(aByteReader& in, std::vector<RefNames>& refs)
{
    u32 count = 0;
    if (!in.readCount(count, 2))
        return false;
    // Filled aside so that a list cut short leaves refs untouched.
    std::vector<RefNames> read(count);
    for (RefNames& ref : read) {
        if (!readRef(in, ref))
            return false;
    }
    refs = std::move(read);
    return true;
}

// As load_item_ref resolves: none when a name is empty.
CSpyItem* resolve(CRoomItemLookup& rooms, const RefNames& ref)
{
    if (ref.item.empty() || ref.room.empty())
        return nullptr;
    return rooms.GetRoomItem(ref.room, ref.item);
}

// Unresolved references are dropped and the order of the rest is kept. The loaded lists therefore
// hold no null, and the first item still leads the group in ScaleGroup.
std::vector<CSpyItem*> resolveKept(CRoomItemLookup& rooms, const std::vector<RefNames>& refs)
{
    std::vector<CSpyItem*> items;
    items.reserve(refs.size());
    for (const RefNames& ref : refs) {
        if (CSpyItem* item = resolve(rooms, ref))
            items.push_back(item);
    }
    return items;
}

aVector2 operator+(aVector2 a, aVector2 b) { return {a.x + b.x, a.y + b.y}; }
aVector2 operator-(aVector2 a, aVector2 b) { return {a.x - b.x, a.y - b.y}; }

// Scales at or below 0.01 (or not a number) are applied as 0.01; scales past 10000 (or endless),
// which only a damaged record can hold, as 10000, so that no item is thrown to infinity.
float usableScale(float s) { return std::isnan(s) || s <= 0.01f ? 0.01f : std::min(s, 10000.0f); }

// n / c per component; a component of c that is 0 (an item shrunk to nothing) or not a number
// keeps the distances as they are rather than throwing the items to infinity.
float ratio(float n, float c) { return c != 0 && std::isfinite(c) ? n / c : 1.0f; }

} // namespace

// ---------------------------------------------------------------------------------------------
// cItemsFader

void cItemsFader::Add(CSpyItem* item)
{
    // The item starts with the duration set at this moment. Duplicates are not refused: an item
    // added twice has two entries, and Contains is there to ask first.
    if (item)
        m_entries.push_back({item, duration});
}

bool cItemsFader::Contains(const CSpyItem* item) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [item](const Entry& e) { return e.item == item; });
}

// An entry whose time runs out in this call still gets its last alpha here; the call after that
// settles its color and visibility and drops it.
void cItemsFader::Update(float dt)
{
    dt = usableStep(dt);
    for (std::size_t i = 0; i < m_entries.size();) {
        Entry& entry = m_entries[i];
        if (entry.timeLeft > 0) {
            entry.timeLeft -= dt;
            // The time one alpha level takes. With a duration of 1 and 0.5 left, the level is
            // 127.5 in either direction, cut to 127, so the color becomes 0x7FFFFFFF.
            const float step = duration / 255.0f;
            float level = fadeOut ? entry.timeLeft / step : (duration - entry.timeLeft) / step;
            // A duration that gives no usable step (0, negative, not a number) jumps to the end.
            if (!(step > 0) || std::isnan(level))
                level = fadeOut ? 0.0f : 255.0f;
            // The last step usually overshoots: 0.1 left and a dt of 0.3 give -0.2, a level of -51
            // at duration 1, which must become 0 before the unsigned cast.
            level = std::clamp(level, 0.0f, 255.0f);
            if (!fadeOut)
                entry.item->SetVisible(true);
            const u32 alpha = static_cast<u32>(static_cast<int>(level));
            entry.item->SetColor((alpha << 24) + 0xFFFFFFu, propagate);
            ++i;
        } else {
            // The color goes back to opaque white after a fade-out too, so the item has full alpha
            // when it is next shown; visibility is what hides it.
            entry.item->SetColor(0xFFFFFFFFu, true);
            entry.item->SetVisible(!fadeOut);
            // The index stays put because the next entry slides into this slot.
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Drops the entries without touching the items: a half-faded item keeps its present alpha.
void cItemsFader::Clear() { m_entries.clear(); }

void cItemsFader::KeepOnly(const std::vector<const CSpyItem*>& items)
{
    std::erase_if(
        m_entries, [&](const Entry& e) { return std::find(items.begin(), items.end(), e.item) == items.end(); });
    // If duration was shortened from 2 to 1, an entry with 1.6 left is cut to 1; otherwise a
    // fade-in would stand at alpha 0 until the surplus had run off.
    for (Entry& entry : m_entries)
        entry.timeLeft = std::min(entry.timeLeft, duration);
}

// Removes duplicates as well, and leaves the item's color and visibility as the last Update set
// them.
void cItemsFader::Remove(const CSpyItem* item)
{
    std::erase_if(m_entries, [item](const Entry& e) { return e.item == item; });
}

void cItemsFader::Save(aByteWriter& out) const
{
    // fadeOut is not part of the record, so after Load the direction is the one set on the object.
    // Items are saved by name alone, which is why Load needs their room.
    out.writeFloat(duration);
    out.writeU8(propagate ? 1 : 0);
    out.writeI32(static_cast<i32>(m_entries.size()));
    for (const Entry& entry : m_entries) {
        out.writeFloat(entry.timeLeft);
        out.writeString(entry.item->GetName());
    }
}

bool cItemsFader::Load(aByteReader& in, CBaseRoomBase& room)
{
    float savedDuration = 0;
    bool savedPropagate = false;
    u32 count = 0;
    if (!in.readFloat(savedDuration) || !readBool(in, savedPropagate) || !in.readCount(count, 5))
        return refused("cItemsFader", in);
    std::vector<std::pair<float, std::string>> saved(count);
    for (auto& [timeLeft, name] : saved) {
        if (!in.readFloat(timeLeft) || !in.readString(name))
            return refused("cItemsFader", in);
    }
    duration = savedDuration;
    propagate = savedPropagate;
    m_entries.clear();
    for (const auto& [timeLeft, name] : saved) {
        // Items the room no longer has are left out of the fade.
        if (CSpyItem* item = room.GetItem(name))
            m_entries.push_back({item, timeLeft});
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// cItemsAsOne

void cItemsAsOne::Draw()
{
    for (CSpyItem* item : m_items)
        item->Draw();
}

void cItemsAsOne::Save(aByteWriter& out) const { save_item_list(out, m_items); }

bool cItemsAsOne::Load(aByteReader& in, CRoomItemLookup& rooms)
{
    std::vector<RefNames> refs;
    if (!readRefList(in, refs))
        return refused("cItemsAsOne", in);
    m_items = resolveKept(rooms, refs);
    return true;
}

// The item must not be null, as the group methods call it unchecked. Order matters: items draw in
// the order added, and the first is the one cAnimateItems scales around.
void cItemsAsOne::AddItem(CSpyItem* item) { m_items.push_back(item); }

void cItemsAsOne::Clear() { m_items.clear(); }

void cItemsAsOne::SetVisible(bool visible)
{
    for (CSpyItem* item : m_items)
        item->SetVisible(visible);
}

// ---------------------------------------------------------------------------------------------
// cAnimateItems

void cAnimateItems::Draw()
{
    // The group is drawn from here only while a pulse runs.
    if (m_active)
        cItemsAsOne::Draw();
}

void cAnimateItems::Save(aByteWriter& out) const
{
    // The inherited list comes first, then five floats that Load reads back by position into
    // numbers[0] to numbers[4].
    cItemsAsOne::Save(out);
    out.writeFloat(m_duration);
    out.writeFloat(m_start);
    out.writeFloat(m_peak);
    out.writeFloat(m_end);
    out.writeFloat(m_elapsed);
    out.writeU8(m_active ? 1 : 0);
    out.writeI32(static_cast<i32>(m_snapshots.size()));
    for (const Snapshot& shot : m_snapshots) {
        out.writeFloat(shot.scale.x);
        out.writeFloat(shot.scale.y);
        out.writeFloat(shot.position.x);
        out.writeFloat(shot.position.y);
        save_item_ref(out, shot.item);
    }
}

bool cAnimateItems::Load(aByteReader& in, CRoomItemLookup& rooms)
{
    std::vector<RefNames> itemRefs;
    float numbers[5] = {};
    bool active = false;
    u32 count = 0;
    if (!readRefList(in, itemRefs))
        return refused("cAnimateItems", in);
    for (float& number : numbers) {
        if (!in.readFloat(number))
            return refused("cAnimateItems", in);
    }
    if (!readBool(in, active) || !in.readCount(count, 4 * 4 + 2))
        return refused("cAnimateItems", in);
    std::vector<std::pair<Snapshot, RefNames>> shots(count);
    for (auto& [shot, ref] : shots) {
        if (!in.readFloat(shot.scale.x) || !in.readFloat(shot.scale.y) || !in.readFloat(shot.position.x)
            || !in.readFloat(shot.position.y) || !readRef(in, ref))
            return refused("cAnimateItems", in);
    }
    m_items = resolveKept(rooms, itemRefs);
    m_duration = numbers[0];
    m_start = numbers[1];
    m_peak = numbers[2];
    m_end = numbers[3];
    m_elapsed = numbers[4];
    m_active = active;
    m_snapshots.clear();
    for (auto& [shot, ref] : shots) {
        // A snapshot of an item that is gone has nothing to put back.
        shot.item = resolve(rooms, ref);
        if (shot.item)
            m_snapshots.push_back(shot);
    }
    return true;
}

void cAnimateItems::SetParams(float duration, float startScale, float peakScale, float endScale)
{
    m_duration = duration;
    m_start = startScale;
    m_peak = peakScale;
    m_end = endScale;
    // Marks the time as used up without changing m_active, so new parameters given during a pulse
    // make the next Update finish it.
    m_elapsed = duration;
}

void cAnimateItems::Start()
{
    m_active = true;
    m_elapsed = 0;
    // Scales and positions are recorded before ScaleGroup changes them, and in room units, so that
    // Finish can put them back even if the room transform has changed meanwhile.
    m_snapshots.clear();
    for (CSpyItem* item : m_items) {
        const aVector2 scale = item->GetScale();
        const aVector2 position = item->GetPosition();
        m_snapshots.push_back(
            {m_transform->SizeToRoom(scale.x, scale.y), m_transform->ToRoom(position.x, position.y), item});
    }
    ScaleGroup({m_start, m_start});
}

void cAnimateItems::Update(float dt)
{
    if (!m_active)
        return;
    m_elapsed += usableStep(dt);
    // No time to pulse in (or a duration that is not a number): straight to the end.
    if (!(m_duration > 0)) {
        Finish();
        return;
    }
    // Past the end the scale is the end scale: a huge step must not carry k off to infinity.
    const float elapsed = std::min(m_elapsed, m_duration);
    const float half = m_duration / 2;
    // Linear up to the peak in the first half, linear down to the end in the second. For 1, 1.5
    // and 1.2 over a duration of 2: 1.25 at 0.5, 1.5 at 1, and 1.35 at 1.5.
    const float k = elapsed < half ? m_start + elapsed * (m_peak - m_start) / half
                                   : m_end + (1 - (elapsed - half) / half) * (m_peak - m_end);
    ScaleGroup({k, k});
    if (m_elapsed >= m_duration)
        Finish();
}

// Puts back the scales and positions recorded by Start, so the items are left at those and not at
// m_end.
void cAnimateItems::Finish()
{
    m_elapsed = m_duration;
    m_active = false;
    for (const Snapshot& shot : m_snapshots) {
        const aVector2 position = m_transform->ToScreen(shot.position.x, shot.position.y);
        shot.item->SetPosition(position.x, position.y, false);
        shot.item->SetScale(m_transform->SizeToScreen(shot.scale.x, shot.scale.y), false, false);
    }
}

// Unlike Finish, leaves the items at their current scale and place, and forgets the snapshots.
void cAnimateItems::Stop()
{
    m_elapsed = m_duration;
    m_active = false;
    m_snapshots.clear();
}

// Takes s as the scale the first item should have, not as a factor on the current one: a second
// call with the same s changes nothing, as grow is then 0 and factor 1.
void cAnimateItems::ScaleGroup(aVector2 s)
{
    if (m_items.empty())
        return;
    const cRoomTransform& t = *m_transform;
    CSpyItem* first = m_items.front();
    const aVector2 firstScale = first->GetScale();
    const aVector2 c = t.SizeToRoom(firstScale.x, firstScale.y);
    const aVector2 firstPos = first->GetPosition();
    const aVector2 p = t.ToRoom(firstPos.x, firstPos.y);
    const aVector2 size = t.SizeToRoom(first->GetWidth(), first->GetHeight());
    const aVector2 n{usableScale(s.x), usableScale(s.y)};

    // Shifts the first item by half its growth so that it grows about its center: at width 100,
    // going from scale 1 to 1.2 moves x by -10.
    const aVector2 moved{p.x + size.x * (c.x - n.x) / 2, p.y + size.y * (c.y - n.y) / 2};
    const aVector2 movedScreen = t.ToScreen(moved.x, moved.y);
    first->SetPosition(movedScreen.x, movedScreen.y, false);

    // Scales change by a shared amount, not a shared factor: when the first goes from 1 to 1.2, an
    // item at 0.5 goes to 0.7. Distances use the factor instead.
    const aVector2 grow = n - c;
    const aVector2 factor{ratio(n.x, c.x), ratio(n.y, c.y)};
    for (CSpyItem* item : m_items) {
        const aVector2 itemScale = item->GetScale();
        const aVector2 scaled = t.SizeToRoom(itemScale.x, itemScale.y) + grow;
        item->SetScale(t.SizeToScreen(scaled.x, scaled.y), false, false);
        // The first item has its place already, and an item in the inventory is scaled without
        // being moved.
        if (item == first || item->IsInInventory())
            continue;
        const aVector2 itemPos = item->GetPosition();
        // Measured from the first item's old position and laid out from its new one: with p.x 100,
        // moved.x 90 and factor 1.2, an item at 200 goes to 90 + 100 * 1.2 = 210.
        const aVector2 offset = t.ToRoom(itemPos.x, itemPos.y) - p;
        const aVector2 placed = t.ToScreen(moved.x + offset.x * factor.x, moved.y + offset.y * factor.y);
        item->SetPosition(placed.x, placed.y, false);
    }
}

// ---------------------------------------------------------------------------------------------
// cAnimHidingByColor

void cAnimHidingByColor::Save(aByteWriter& out) const
{
    cItemsAsOne::Save(out);
    out.writeU8(m_active ? 1 : 0);
    out.writeU32(m_startColor);
    out.writeU32(m_endColor);
    out.writeFloat(m_duration);
    out.writeFloat(m_elapsed);
}

bool cAnimHidingByColor::Load(aByteReader& in, CRoomItemLookup& rooms)
{
    std::vector<RefNames> refs;
    bool active = false;
    u32 startColor = 0;
    u32 endColor = 0;
    float duration = 0;
    float elapsed = 0;
    if (!readRefList(in, refs) || !readBool(in, active) || !in.readU32(startColor) || !in.readU32(endColor)
        || !in.readFloat(duration) || !in.readFloat(elapsed))
        return refused("cAnimHidingByColor", in);
    m_items = resolveKept(rooms, refs);
    m_active = active;
    m_startColor = startColor;
    m_endColor = endColor;
    m_duration = duration;
    m_elapsed = elapsed;
    return true;
}

void cAnimHidingByColor::Start()
{
    m_elapsed = 0;
    m_active = true;
    // Applied at once, so the items do not show their old color until the next Update.
    SetColor(m_startColor);
}

// Reaching the end sets the end color and stops; the items' visibility is not changed.
void cAnimHidingByColor::Update(float dt)
{
    if (!m_active)
        return;
    m_elapsed += usableStep(dt);
    // A duration of 0 (or one that is not a number) ends at once; so does an elapsed time that is
    // endless or, from a damaged record, not a number.
    if (!(m_duration > 0) || !(m_elapsed <= m_duration) || std::isinf(m_elapsed)) {
        SetColor(m_endColor);
        m_active = false;
        return;
    }
    // A loaded elapsed time can be negative, which would carry the channels beyond the start
    // color.
    const float elapsed = std::max(m_elapsed, 0.0f);
    u32 color = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const float from = static_cast<float>((m_startColor >> shift) & 0xFFu);
        const float to = static_cast<float>((m_endColor >> shift) & 0xFFu);
        // Each 8-bit channel, alpha included, moves on its own. From 255 to 0 over a duration of
        // 2, at 0.5 it is 255 - 0.5 * 255 / 2 = 191.25, stored as 191.
        const float channel = from - elapsed * (from - to) / m_duration;
        // A saved duration and time near the float range's end overflow the step to an endless one.
        color |= (static_cast<u32>(a_wholeNumber(channel)) & 0xFFu) << shift;
    }
    SetColor(color);
}

// Neither the elapsed time nor the running state changes, so during a run the next Update
// continues with the new values.
void cAnimHidingByColor::SetParams(float duration, u32 startColor, u32 endColor)
{
    m_duration = duration;
    m_startColor = startColor;
    m_endColor = endColor;
}

// Stops the run and returns the items to the start color, wherever the shift had got to.
void cAnimHidingByColor::Reset()
{
    m_elapsed = 0;
    m_active = false;
    SetColor(m_startColor);
}

void cAnimHidingByColor::SetColor(u32 color)
{
    for (CSpyItem* item : m_items)
        item->SetColor(color, false);
}
