// The room's saved record, packed little-endian, a text being its bytes and a NUL:
//   u8 reserved flag, u8 inventory enabled, u8 solve enabled, i32 state,
//   f32 offset x, y, f32 scale x, y, i16 rect x, y, u16 rect width, height,
//   u8 mouse shared inside, u8 mouse shared outside,
//   cursor item ref, cursor view ref, u8 cursor offset present [f32 x, y],
//   item to pass ref, hint item ref, f32 hint time,
//   u32 hinted count, the hinted names in byte order,
//   u32 flying pick count, per pick f32 time and the item's name,
//   the investigation's name,
//   and only when the state is 8 (a pick waiting for the investigation), the picked item's ref.
// A reference is the item's name and its room's name (two NULs for none). A reset room with
// nothing going on saves 55 bytes.
//
// The picked item closes the record only in state 8: without it a room saved between a pick's
// end and the investigation taking the item came back with nothing to hand on, and the item,
// already gone from the scene, was lost for good.
#include "spygame/rooms/base_room.h"

#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_log.h"
#include "spygame/modelservices/personage.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"

namespace {

// A flying pick's smallest entry: its time and an empty name.
constexpr std::size_t kMinPickSize = 4 + 1;

struct SavedPick {
    float time = 0;
    std::string item;
};

} // namespace

bool CBaseRoomBase::IsRecordTailWhole(aByteReader&) { return true; }

void CBaseRoomBase::SaveItemRef(aByteWriter& out, const CSpyItem* item) { save_item_ref(out, item); }

bool CBaseRoomBase::LoadItemRef(aByteReader& in, CSpyItem*& item)
{
    if (m_roomsManager)
        return load_item_ref(*m_roomsManager, in, item);
    ItemRef ref;
    if (!ItemRef::Load(in, ref))
        return false;
    item = nullptr;
    return true;
}

void CBaseRoomBase::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    m_properties.SaveSelf(system, out);
    out.writeI32(m_state);
    out.writeFloat(m_offset.x);
    out.writeFloat(m_offset.y);
    out.writeFloat(m_scale.x);
    out.writeFloat(m_scale.y);
    out.writeI16(m_rect.x);
    out.writeI16(m_rect.y);
    out.writeU16(m_rect.width);
    out.writeU16(m_rect.height);
    out.writeU8(m_mouseSharedInside ? 1 : 0);
    out.writeU8(m_mouseSharedOutside ? 1 : 0);
    SaveItemRef(out, m_cursorItem);
    SaveItemRef(out, m_cursorView);
    out.writeU8(m_cursorOffset ? 1 : 0);
    if (m_cursorOffset) {
        out.writeFloat(m_cursorOffset->x);
        out.writeFloat(m_cursorOffset->y);
    }
    SaveItemRef(out, m_itemToPass);
    SaveItemRef(out, m_hintItem);
    out.writeFloat(m_hintTime);
    out.writeU32(static_cast<u32>(m_hintedItems.size()));
    for (const std::string& name : m_hintedItems)
        out.writeString(name);
    out.writeU32(static_cast<u32>(m_flyingPicks.size()));
    for (const FlyingPick& pick : m_flyingPicks) {
        out.writeFloat(pick.time);
        out.writeString(pick.item ? pick.item->GetName() : std::string());
    }
    out.writeString(m_investigationName);
    if (m_state == kRoomPickDone)
        SaveItemRef(out, m_pickedItem);
}

bool CBaseRoomBase::LoadSelf(SaveLoadSystem& system, aByteReader& in)
{
    CRoomPropertys properties;
    i32 state = 0;
    aVector2 offset, scale;
    aRect16 rect;
    u8 sharedInside = 0, sharedOutside = 0, offsetPresent = 0;
    CSpyItem* cursorItem = nullptr;
    CSpyItem* cursorView = nullptr;
    CSpyItem* itemToPass = nullptr;
    CSpyItem* hintItem = nullptr;
    CSpyItem* pickedItem = nullptr;
    std::optional<aVector2> cursorOffset;
    float hintTime = 0;
    if (!properties.LoadSelf(system, in) || !in.readI32(state) || !in.readFloat(offset.x) || !in.readFloat(offset.y)
        || !in.readFloat(scale.x) || !in.readFloat(scale.y) || !in.readI16(rect.x) || !in.readI16(rect.y)
        || !in.readU16(rect.width) || !in.readU16(rect.height) || !in.readU8(sharedInside)
        || !in.readU8(sharedOutside) || !LoadItemRef(in, cursorItem) || !LoadItemRef(in, cursorView)
        || !in.readU8(offsetPresent))
        return false;
    if (offsetPresent != 0) {
        aVector2 point;
        if (!in.readFloat(point.x) || !in.readFloat(point.y))
            return false;
        cursorOffset = point;
    }
    if (!LoadItemRef(in, itemToPass) || !LoadItemRef(in, hintItem) || !in.readFloat(hintTime))
        return false;
    u32 count = 0;
    std::set<std::string> hinted;
    if (!in.readCount(count, 1))
        return false;
    for (u32 i = 0; i < count; ++i) {
        std::string name;
        if (!in.readString(name))
            return false;
        hinted.insert(std::move(name));
    }
    std::vector<SavedPick> picks;
    if (!in.readCount(count, kMinPickSize))
        return false;
    picks.resize(count);
    for (SavedPick& pick : picks)
        if (!in.readFloat(pick.time) || !in.readString(pick.item))
            return false;
    std::string investigationName;
    if (!in.readString(investigationName))
        return false;
    if (state == kRoomPickDone && !LoadItemRef(in, pickedItem))
        return false;
    if (aByteReader rest = in; !IsRecordTailWhole(rest)) {
        in = rest;
        return false;
    }

    m_properties = properties;
    m_state = state;
    m_offset = offset;
    m_scale = scale;
    m_rect = rect;
    m_mouseSharedInside = sharedInside != 0;
    m_mouseSharedOutside = sharedOutside != 0;
    m_cursorItem = cursorItem;
    m_cursorView = cursorView;
    m_cursorOffset = cursorOffset;
    m_itemToPass = itemToPass;
    m_hintItem = hintItem;
    m_hintTime = hintTime;
    if (IsActive()) {
        m_personage = m_personagesManager ? m_personagesManager->GetCurrentPersonage() : nullptr;
        BuildItemsToFind();
        m_ambient.start();
    } else {
        m_personage = nullptr;
    }
    m_hintedItems = std::move(hinted);
    m_flyingPicks.clear();
    for (const SavedPick& saved : picks) {
        if (!m_items.HasItem(saved.item))
            continue;
        FlyingPick& pick = m_flyingPicks.emplace_back();
        pick.item = m_items.GetItem(saved.item);
        pick.time = saved.time;
    }
    m_investigationName = std::move(investigationName);
    if (m_state == kRoomPickDone) {
        m_pickedItem = pickedItem;
        if (!m_pickedItem) {
            a_log("CBaseRoomBase::LoadSelf: room '%s' was saved with a finished pick whose item is gone; it goes on "
                  "in state 9", m_name.c_str());
            m_state = kRoomEntered;
        }
    }
    return true;
}
