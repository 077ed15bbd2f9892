/*
 * Keeps text pairs for each room and writes or reads the whole store as binary data. SelectRoom
 * chooses the room that HasKey, GetKey and SetKey work on; with none selected they log the fact
 * and find or change nothing. Load, when it succeeds, and Clear both drop the selection, so a room
 * has to be selected again afterwards.
 */
#include "spygame/rooms/special_info_saver.h"

#include "ox3k/util/a_log.h"

namespace {

// The smallest room: an empty name and a pair count; the smallest pair: two empty texts.
constexpr std::size_t kMinRoomSize = 1 + 4;
constexpr std::size_t kMinPairSize = 2;

} // namespace

void CSpecialInfoSaver::SelectRoom(const std::string& room)
{
    // The subscript creates an empty entry for a new room, which the at() in current relies on.
    m_rooms[room];
    m_currentRoom = room;
    m_hasCurrent = true;
}

const CSpecialInfoSaver::Pairs* CSpecialInfoSaver::current(const char* operation) const
{
    if (!m_hasCurrent) {
        a_log("CSpecialInfoSaver::%s: no room selected", operation);
        return nullptr;
    }
    return &m_rooms.at(m_currentRoom);
}

bool CSpecialInfoSaver::HasKey(const std::string& key) const
{
    const Pairs* pairs = current("HasKey");
    return pairs && pairs->count(key) != 0;
}

std::string CSpecialInfoSaver::GetKey(const std::string& key) const
{
    const Pairs* pairs = current("GetKey");
    if (!pairs)
        return {};
    const auto found = pairs->find(key);
    if (found == pairs->end()) {
        a_log("CSpecialInfoSaver::GetKey Cann't find key \"%s\"", key.c_str());
        return {};
    }
    return found->second;
}

void CSpecialInfoSaver::SetKey(const std::string& key, const std::string& value)
{
    // The check hands out read-only pairs, so the write goes through the map itself.
    if (current("SetKey"))
        m_rooms[m_currentRoom][key] = value;
}

// Load reads the fields in this same order, so the two must change together.
void CSpecialInfoSaver::Save(aByteWriter& out) const
{
    out.writeU32(static_cast<u32>(m_rooms.size()));
    for (const auto& [room, pairs] : m_rooms) {
        out.writeString(room);
        out.writeU32(static_cast<u32>(pairs.size()));
        for (const auto& [key, value] : pairs) {
            out.writeString(key);
            out.writeString(value);
        }
    }
}

bool CSpecialInfoSaver::Load(aByteReader& in)
{
    // Filled apart from the live store, so a read that fails halfway leaves the present pairs and
    // selection untouched.
    std::map<std::string, Pairs> rooms;
    u32 roomCount = 0;
    if (!in.readCount(roomCount, kMinRoomSize))
        return false;
    for (u32 r = 0; r < roomCount; ++r) {
        std::string name;
        u32 pairCount = 0;
        if (!in.readString(name) || !in.readCount(pairCount, kMinPairSize))
            return false;
        Pairs& pairs = rooms[name];
        for (u32 p = 0; p < pairCount; ++p) {
            std::string key, value;
            if (!in.readString(key) || !in.readString(value))
                return false;
            pairs[std::move(key)] = std::move(value);
        }
    }
    m_rooms = std::move(rooms);
    // The room selected before may be absent from the loaded data, and at() would then throw.
    m_currentRoom.clear();
    m_hasCurrent = false;
    return true;
}

void CSpecialInfoSaver::Clear()
{
    m_rooms.clear();
    m_currentRoom.clear();
    m_hasCurrent = false;
}
