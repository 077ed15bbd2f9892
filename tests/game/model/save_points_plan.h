// What the save-points probe leaves in the investigation at each generation before it saves the
// game, and what a continue of that save must then find. The generations go round the save
// points the running game has:
//   g % 4 == 0  just restarted, before the entry (state 4), as when the next investigation or a
//               restart after the clock ran out is saved; a continue enters the investigation
//   g % 4 == 1  on the location map (state 22)
//   g % 4 == 2  in the investigation's first room (state 5)
//   g % 4 == 3  in the in-game menu (state 23) over its second room, the first one stacked under
//               it, as when the player quits to the main menu; a continue resumes in that room
// The map-return room, a name the investigation keeps as it is, carries the generation: each
// save differs from the one before, and a loaded save tells which one it is.
#pragma once

#include "spygame/model/investigation_parts.h"
#include "spygame/model/running_game.h"
#include "spygame/rooms/room_base.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace model_testing {

// The investigation's own rooms (the screen rooms left out), by name.
inline std::vector<std::string> investigationRooms(CRunningGame& running)
{
    std::vector<std::string> names;
    for (const auto& [name, room] : running.GetRoomsManager().GetRooms()) {
        if (std::find(std::begin(CRunningGame::kScreenRooms), std::end(CRunningGame::kScreenRooms), name) ==
            std::end(CRunningGame::kScreenRooms))
            names.push_back(name);
    }
    return names;
}

inline std::string mapReturnOf(u32 generation)
{
    return "generation " + std::to_string(generation);
}

// The generation a map-return room names; nullopt for any other name.
inline std::optional<u32> generationOf(const std::string& mapReturn)
{
    const std::string prefix = mapReturnOf(0).substr(0, mapReturnOf(0).size() - 1);
    if (!mapReturn.starts_with(prefix) || mapReturn.size() == prefix.size())
        return std::nullopt;
    u32 generation = 0;
    const char* end = mapReturn.data() + mapReturn.size();
    const auto [at, error] = std::from_chars(mapReturn.data() + prefix.size(), end, generation);
    if (error != std::errc() || at != end)
        return std::nullopt;
    return generation;
}

// The room the generation plays in ("" where the investigation decides: the entry's), and the
// rooms stacked under it.
struct Place {
    int state = 0;
    std::string room;
    std::vector<std::string> stack;
};

inline Place placeOf(u32 generation, const std::vector<std::string>& rooms)
{
    const std::string first = rooms.empty() ? std::string() : rooms.front();
    const std::string second = rooms.size() > 1 ? rooms[1] : first;
    switch (generation % 4) {
    case 0:
        return {kInvReady, "", {}};
    case 1:
        return {kInvOnMap, CInvestigation::kMapRoom, {}};
    case 2:
        return {kInvInRoom, first, {}};
    default:
        return {kInvInGameMenu, second, {first}};
    }
}

// The probe's investigation: the game's own, moved to a generation's place by its own
// operations (a restart, the map, a room entered) before each save.
class PlannedInvestigation final : public CInvestigation {
public:
    using CInvestigation::CInvestigation;

    // False when the investigation lacks a room the place needs.
    bool Visit(u32 generation, const std::vector<std::string>& rooms)
    {
        const Place place = placeOf(generation, rooms);
        if (place.state == kInvReady) {
            Restart(true);
        } else if (place.state == kInvOnMap) {
            GoToMap();
        } else {
            if (place.room.empty())
                return false;
            if (m_currentRoom)
                m_currentRoom->Leave();
            m_roomStack.clear();
            for (const std::string& name : place.stack)
                m_roomStack.push_back(m_rooms->GetRoom(name));
            EnterRoom(m_rooms->GetRoom(place.room));
            UpdateNavigationButtons();
            m_state = kInvInRoom;
            if (place.state == kInvInGameMenu) {
                m_savedState = m_state;
                m_state = kInvInGameMenu;
            }
        }
        m_mapReturnRoom = mapReturnOf(generation);
        return m_state == place.state;
    }
};

} // namespace model_testing
