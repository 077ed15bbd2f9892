// CSpecialInfoSaver: text pairs grouped by room, for what a room keeps across its resets (the
// visibility of the items it lists as keeping their state). Its owner (the investigation, or the
// running game for the screen rooms of the main menu) saves it inside its own record; rooms hold
// a pointer to it and select themselves before they read or write.
//
// The blob, little-endian, a text being its bytes and a NUL:
//   u32 room count, per room: its name, u32 pair count, per pair: key, value.
// Rooms and pairs in byte order of their names. Main thread only.
#pragma once

#include "ox3k/util/a_bytes.h"

#include <map>
#include <string>

class CSpecialInfoSaver {
public:
    using Pairs = std::map<std::string, std::string>;

    // Makes the room current, creating it empty.
    void SelectRoom(const std::string& room);
    // The current room's key. Without a current room (nothing selected since construction or
    // the last Load) each of the three is logged and does nothing: false, "".
    bool HasKey(const std::string& key) const;
    // "" and logged "CSpecialInfoSaver::GetKey Cann't find key "<key>"" for a missing key.
    std::string GetKey(const std::string& key) const;
    void SetKey(const std::string& key, const std::string& value);

    void Save(aByteWriter& out) const;
    // Replaces everything by the blob's rooms and pairs (a room named twice merges, a later pair
    // replaces an earlier one); no room is current after it. A blob that does not read whole
    // fails the reader and changes nothing.
    bool Load(aByteReader& in);
    // Empties the store, as a new investigation starts it: no room, no pair, none current.
    void Clear();

    const std::map<std::string, Pairs>& GetRooms() const { return m_rooms; }

private:
    const Pairs* current(const char* operation) const;

    std::map<std::string, Pairs> m_rooms;
    std::string m_currentRoom;
    bool m_hasCurrent = false;
};
