/*
 * Keeps a second, optional task list for a room beside the lists of the base personage. LoadAIText
 * reads the script's side from ROOM_OPT sections into m_optionalRooms, keyed by room name, and
 * Reset(true) builds the played lists from it. Found, clicked and used items go to the base first
 * and then to the optional list of the item's room, whose progress IsOptionalRoomDone reads.
 * Saving puts the optional rooms behind the base record, and loading reads both parts before it
 * changes either.
 */
#include "spygame/model/marnoth_personage.h"

#include "ox3k/util/a_options_file.h"
#include "spygame/model/find_groups.h"

#include <algorithm>

namespace {

// The fewest bytes a saved optional room takes: its name's and its text's NULs and a list count.
constexpr std::size_t kMinOptionalRoomBytes = 1 + 1 + 4;

// The first key of that name wins. The pointer leads into the section, so it lasts no longer than
// the parsed file; null means the key is absent, which is not the same as an empty value.
const std::string* findKey(const aOptionsFile::Section& section, std::string_view key)
{
    for (const auto& [name, value] : section.keys) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

} // namespace

void CMarnothPersonage::COptionalRoomInfo::Reset()
{
    roomTask = scriptRoomTask;
    for (CFindItemsGroup& group : taskList)
        group.ResetFlags();
}

bool CMarnothPersonage::LoadAIText(std::string_view text, const std::string& path, const std::string& room)
{
    if (!CScriptedPersonage::LoadAIText(text, path, room))
        return false;
    aOptionsFile file;
    file.loadText(text.data(), static_cast<u32>(text.size()), path);
    for (const aOptionsFile::Section& section : file.sections()) {
        if (section.name != "ROOM_OPT")
            continue;
        // Sections of one room share its entry: a later RoomTask replaces an earlier one, and a
        // key left out keeps what is there. The text lands in scriptRoomTask, so play sees it
        // after the next Reset.
        COptionalRoomInfo& info = m_optionalRooms[room];
        if (const std::string* value = findKey(section, "RoomTask"))
            info.scriptRoomTask = *value;
        if (const std::string* value = findKey(section, "QuestItemsToFind"))
            ParseKey_ItemsList(info.questItemsToFind, *value, CFindItem::kFound);
        if (const std::string* value = findKey(section, "QuestItemsGroupsToFind"))
            aOptionsFile::splitList(info.questItemsGroupsToFind, *value);
        if (const std::string* value = findKey(section, "MustClickItems"))
            ParseKey_ItemsList(info.mustClickItems, *value, CFindItem::kClicked);
        if (const std::string* value = findKey(section, "MustUseItems"))
            ParseKey_ItemsList(info.mustUseItems, *value, CFindItem::kUsed);
    }
    return true;
}

void CMarnothPersonage::Reset(bool regenerate)
{
    // This pass is needed even when the lists are rebuilt below, because GenItemsListToFind writes
    // taskList alone and would leave a changed roomTask standing.
    for (auto& [room, info] : m_optionalRooms)
        info.Reset();
    for (auto& [room, info] : m_optionalRooms) {
        if (regenerate)
            GenItemsListToFind(room, info);
        else
            info.Reset();
    }
    CScriptedPersonage::Reset(regenerate);
}

bool CMarnothPersonage::IsFocusedItemUsable()
{
    // The base turns down an item whose use target is ONESELF, so that case is added here.
    return CScriptedPersonage::IsFocusedItemUsable() || IsFocusedItemSelfUse();
}

void CMarnothPersonage::GenItemsListToFind(const std::string& room, COptionalRoomInfo& info)
{
    info.taskList = info.questItemsToFind;
    for (const std::string& group : info.questItemsGroupsToFind) {
        CFindItemsGroup quest = QuestItemsGroup(room, group);
        if (!quest.items.empty())
            info.taskList.push_back(std::move(quest));
    }
    shuffle_find_groups(info.taskList);
    // Added after the shuffle, so these lines stay last and in script order. RecordOptional walks
    // from the end and therefore offers an event to them first.
    info.taskList.insert(info.taskList.end(), info.mustClickItems.begin(), info.mustClickItems.end());
    info.taskList.insert(info.taskList.end(), info.mustUseItems.begin(), info.mustUseItems.end());
}

template <typename Event> void CMarnothPersonage::RecordOptional(const ItemRef& ref, Event event)
{
    // Looking the room up makes an empty entry if it had none; IsOptionalRoomDone still calls such
    // a room done.
    std::vector<CFindItemsGroup>& list = m_optionalRooms[ref.room].taskList;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (event(*it))
            return;
    }
}

void CMarnothPersonage::OnItemFound(const ItemRef& ref)
{
    CScriptedPersonage::OnItemFound(ref);
    RecordOptional(ref, [&](CFindItemsGroup& group) { return group.OnItemFound(ref.item); });
}

void CMarnothPersonage::OnItemClicked(const ItemRef& ref)
{
    CScriptedPersonage::OnItemClicked(ref);
    RecordOptional(ref, [&](CFindItemsGroup& group) { return group.OnItemClicked(ref.item); });
}

void CMarnothPersonage::OnItemUsed(const ItemRef& ref)
{
    CScriptedPersonage::OnItemUsed(ref);
    RecordOptional(ref, [&](CFindItemsGroup& group) { return group.OnItemUsed(ref.item); });
}

CPersonage::CRoomInfo* CMarnothPersonage::GetOptionalRoomInfo()
{
    const std::string& room = GetFocusedItem().room;
    return room.empty() ? nullptr : &m_optionalRooms[room];
}

std::string CMarnothPersonage::GetOptionalRoomTask() { return m_optionalRooms[GetFocusedItem().room].roomTask; }

bool CMarnothPersonage::IsOptionalRoomDone(const std::string& room) const
{
    // A plain find, since a const method can't add the room. No entry and an empty list both count
    // as done.
    const auto found = m_optionalRooms.find(room);
    if (found == m_optionalRooms.end())
        return true;
    const std::vector<CFindItemsGroup>& list = found->second.taskList;
    return std::all_of(list.begin(), list.end(), [](const CFindItemsGroup& group) { return group.remaining == 0; });
}

void CMarnothPersonage::SaveSelf(SaveLoadSystem& system, aByteWriter& out)
{
    CScriptedPersonage::SaveSelf(system, out);
    out.writeU32(static_cast<u32>(m_optionalRooms.size()));
    for (const auto& [room, info] : m_optionalRooms) {
        out.writeString(room);
        out.writeString(info.roomTask);
        save_find_groups(out, info.taskList);
    }
}

bool CMarnothPersonage::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    LoadedRecord record;
    // ReadRecord is used instead of the base LoadSelf, which would apply its part before the
    // optional rooms were known to be readable.
    if (!ReadRecord(in, record))
        return false;
    // Loading onto a copy keeps the script's own values, which are not in the record, and leaves
    // rooms the record doesn't name as they were.
    std::map<std::string, COptionalRoomInfo> optional = m_optionalRooms;
    u32 count = 0;
    if (!in.readCount(count, kMinOptionalRoomBytes))
        return false;
    for (u32 i = 0; i < count; ++i) {
        std::string room;
        if (!in.readString(room))
            return false;
        COptionalRoomInfo& info = optional[room];
        if (!in.readString(info.roomTask) || !load_find_groups(in, info.taskList))
            return false;
    }
    ApplyRecord(std::move(record));
    m_optionalRooms = std::move(optional);
    return true;
}
