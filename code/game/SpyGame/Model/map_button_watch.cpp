// The watch over the panel's Map button: in a frame of play in a room the map leads to, with
// nothing stacked and the map open, the button is on whenever the map has a place the current
// personage may go to. It shares nothing with the rule that sets the button (IsMapOpenFrom) nor
// with the map room's own answers to it (which places it opens, which rooms it leads to): it
// reads the map's doors from the map room's items and whether each is open from the
// personage's script for the map, so that a fault in the rule, or in the map's answers, shows
// as a line here rather than as a button off everywhere that nothing notices.
#include "spygame/model/marnoth_investigation.h"

#include "ox3k/util/a_log.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/personage.h"
#include "spygame/rooms/base_room.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item_kinds.h"
#include "spygame/scene/spy_item_manager.h"

namespace {

struct MapWays {
    bool leadsHere = false;  // a door of the map opens on the room
    bool placeOpen = false;  // a door of the map, to a room the game has, is open to the personage
};

// The map's doors, to the rooms the game has, as its items hold them; each open or not as the
// personage's script for that place of the map says.
MapWays readMapWays(CBaseRoomBase& map, const std::string& room, const CRoomsManager& rooms,
    const CScriptedPersonage* personage)
{
    MapWays ways;
    const CSpyItemManager* items = map.GetItemManager();
    for (std::size_t i = 0; items && i < items->GetCount(); ++i) {
        const auto* door = dynamic_cast<const CSpyItemDoor*>(items->GetAt(i));
        if (!door || !rooms.RoomExists(door->GetUseRoom()))
            continue;
        ways.leadsHere = ways.leadsHere || door->GetUseRoom() == room;
        // The personage's script for this place of the map, looked up as the map's own: a place
        // open to him is used on itself.
        ways.placeOpen = ways.placeOpen || (personage && personage->IsItemSelfUse({door->GetName(), map.GetName()}));
    }
    return ways;
}

} // namespace

void CMarnothInvestigation::WatchMapButton()
{
    // What is cheap first: the frame's state, the stack, the flag and the button itself.
    if (m_toldMapButtonOff || m_state != kInvInRoom || !m_currentRoom || !m_roomStack.empty() || !m_mapEnabled ||
        !m_mapRoom || !m_rooms || m_playGui->panel.IsMapEnabled())
        return;
    const MapWays ways = readMapWays(*m_mapRoom, m_currentRoom->GetName(), *m_rooms,
        dynamic_cast<const CScriptedPersonage*>(m_personages->GetCurrentPersonage()));
    if (!ways.leadsHere || !ways.placeOpen)
        return;
    m_toldMapButtonOff = true;
    a_log("CMarnothInvestigation: the Map button is off in '%s', a room the map leads to, while the map offers a "
          "place to go",
        m_currentRoom->GetName().c_str());
}
