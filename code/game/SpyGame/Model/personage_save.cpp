// The personage's saved record: what play changed since the scripts were read. The scripts'
// own values, lists and change scripts come from the scripts again and are not saved.
//
// Loading reads the whole record before changing anything, so a record cut short (or counting
// more than its bytes hold) leaves the personage as the restart made it.
#include "spygame/model/personage.h"

#include "spygame/model/find_groups.h"

namespace {

// The fewest bytes a saved pair of strings, an item script and a room record take.
constexpr std::size_t kMinPairBytes = 2;
constexpr std::size_t kMinItemScriptBytes = 2 + 4 + 4 + 6;
constexpr std::size_t kMinRoomBytes = 1 + 4 + 3 + 4 + 4 + 4;

bool readItemRef(aByteReader& in, ItemRef& ref) { return ItemRef::Load(in, ref); }

} // namespace

void CScriptedPersonage::CItemInfo::Save(aByteWriter& out) const
{
    out.writeI32(useCount);
    out.writeI32(clickCount);
    out.writeString(about);
    out.writeString(clickUse);
    useTo.Save(out);
    out.writeString(successApply);
    out.writeString(badUse);
}

bool CScriptedPersonage::CItemInfo::Load(aByteReader& in)
{
    return in.readI32(useCount) && in.readI32(clickCount) && in.readString(about) && in.readString(clickUse)
        && readItemRef(in, useTo) && in.readString(successApply) && in.readString(badUse);
}

void CScriptedPersonage::CRoomInfo::Save(aByteWriter& out) const
{
    out.writeI32(entryCount);
    out.writeString(firstEnter);
    out.writeString(enterToRoom);
    out.writeString(roomTask);
    save_find_groups(out, findList);
    save_find_groups(out, taskList);
    out.writeI32(maxDoubleItemsCount);
}

bool CScriptedPersonage::CRoomInfo::Load(aByteReader& in)
{
    return in.readI32(entryCount) && in.readString(firstEnter) && in.readString(enterToRoom) && in.readString(roomTask)
        && load_find_groups(in, findList) && load_find_groups(in, taskList) && in.readI32(maxDoubleItemsCount);
}

void CScriptedPersonage::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    m_focused.Save(out);
    out.writeU32(static_cast<u32>(m_states.size()));
    for (const auto& [name, value] : m_states) {
        out.writeString(name);
        out.writeString(value);
    }
    out.writeU32(static_cast<u32>(m_items.size()));
    for (const auto& [ref, info] : m_items) {
        ref.Save(out);
        info.Save(out);
    }
    out.writeU32(static_cast<u32>(m_rooms.size()));
    for (const auto& [name, info] : m_rooms) {
        out.writeString(name);
        info.Save(out);
    }
    save_find_groups(out, m_investigation.taskList);
}

bool CScriptedPersonage::ReadRecord(aByteReader& in, LoadedRecord& record) const
{
    u32 count = 0;
    if (!readItemRef(in, record.focused) || !in.readCount(count, kMinPairBytes))
        return false;
    for (u32 i = 0; i < count; ++i) {
        std::string name, value;
        if (!in.readString(name) || !in.readString(value))
            return false;
        record.states[std::move(name)] = std::move(value);
    }

    // Each saved script and room lands on a copy of the record it replaces, so the scripts'
    // own values stay.
    record.items = m_items;
    if (!in.readCount(count, kMinItemScriptBytes))
        return false;
    for (u32 i = 0; i < count; ++i) {
        ItemRef ref;
        if (!readItemRef(in, ref) || !record.items[ref].Load(in))
            return false;
    }
    record.rooms = m_rooms;
    if (!in.readCount(count, kMinRoomBytes))
        return false;
    for (u32 i = 0; i < count; ++i) {
        std::string name;
        if (!in.readString(name) || !record.rooms[name].Load(in))
            return false;
    }
    return load_find_groups(in, record.investigationList);
}

void CScriptedPersonage::ApplyRecord(LoadedRecord&& record)
{
    m_focused = std::move(record.focused);
    m_states = std::move(record.states);
    m_items = std::move(record.items);
    m_rooms = std::move(record.rooms);
    m_investigation.taskList = std::move(record.investigationList);
}

bool CScriptedPersonage::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    LoadedRecord record;
    if (!ReadRecord(in, record))
        return false;
    ApplyRecord(std::move(record));
    return true;
}

void CScriptedPersonage::SaveChildren(SaveLoadSystem& system) { system.SaveEntity(m_inventory); }

void CScriptedPersonage::LoadChildren(SaveLoadSystem& system) { system.LoadEntity(m_inventory); }
