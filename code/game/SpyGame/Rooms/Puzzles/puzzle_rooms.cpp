/*
 * Connects the class names of the puzzle rooms to functions that build them. One table pairs each
 * name with an instantiation of a single template, and both public functions work from that table:
 * one hands its pairs to CRoomsManager, the other exposes just the names. The name list is derived
 * from the table at compile time, so a row added or removed changes registration and list
 * together. The file keeps no mutable state.
 */
#include "spygame/puzzles/puzzle_rooms.h"

#include "spygame/puzzles/appointment_book_room.h"
#include "spygame/puzzles/assemble_invitation_room.h"
#include "spygame/puzzles/beetle_spray.h"
#include "spygame/puzzles/busts_room.h"
#include "spygame/puzzles/ceramic_cat_puzzle.h"
#include "spygame/puzzles/collecting_rooms.h"
#include "spygame/puzzles/colored_keys.h"
#include "spygame/puzzles/cuckoos_room.h"
#include "spygame/puzzles/dr_crows_notes.h"
#include "spygame/puzzles/fax_machine_puzzle.h"
#include "spygame/puzzles/fountain_garden_puzzle.h"
#include "spygame/puzzles/hedge_maze.h"
#include "spygame/puzzles/hedge_maze_zoom.h"
#include "spygame/puzzles/hot_house_room.h"
#include "spygame/puzzles/jail_coffe_puzzle.h"
#include "spygame/puzzles/knot_garden_room.h"
#include "spygame/puzzles/manor_hedge_maze_puzzle.h"
#include "spygame/puzzles/knot_garden_puzzle.h"
#include "spygame/puzzles/newspaper_word_puzzle.h"
#include "spygame/puzzles/numbered_placing_rooms.h"
#include "spygame/puzzles/piatnashki_room.h"
#include "spygame/puzzles/placing_rooms.h"
#include "spygame/puzzles/portrait_hall_hidden_picture.h"
#include "spygame/puzzles/puzzle_box_door.h"
#include "spygame/puzzles/stone_circle_room.h"
#include "spygame/puzzles/unlock_the_shrine.h"
#include "spygame/puzzles/vicars_office_puzzle.h"
#include "spygame/puzzles/village_green_puzzle.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/rooms/rooms_manager.h"

#include <array>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// Every instantiation has the same signature whatever Room is, which lets builders of unrelated
// rooms sit in one table as plain values. Room must be constructible from the services and convert
// to CRoomBase by pointer. The caller owns the result.
template <class Room>
std::unique_ptr<CRoomBase> makeRoom(const CRoomServices& services)
{
    // The services are passed by reference, so nothing is copied at this step.
    return std::make_unique<Room>(services);
}

// In the factory's order.
constexpr std::pair<const char*, CRoomsManager::RoomCreator> kBuilt[] = {
    {room_class::kPuzzleBoxDoor, makeRoom<cPuzzleBoxDoor>},
    {room_class::kAppointmentBookRoom, makeRoom<cAppointmentBookRoom>},
    {room_class::kHedgeMazeZoom, makeRoom<CHedgeMazeZoom>},
    {room_class::kBonusObjectsCollectorRoom, makeRoom<cBonusObjectsCollectorRoom>},
    {room_class::kFireFlieRoom, makeRoom<cFireFlieRoom>},
    {room_class::kBustsRoom, makeRoom<cBustsRoom>},
    {room_class::kCuckoosRoom, makeRoom<cCuckoosRoom>},
    {room_class::kHotHouseRoom, makeRoom<cHotHouseRoom>},
    {room_class::kRoomParlor, makeRoom<cRoomParlor>},
    {room_class::kJailCoffePuzzle, makeRoom<CJailCoffePuzzle>},
    {room_class::kManorHedgeMazePuzzle, makeRoom<CManorHedgeMazePuzzle>},
    {room_class::kPostOfficePuzzle, makeRoom<CPostOfficePuzzle>},
    {room_class::kVillageGreenPuzzle, makeRoom<CVillageGreenPuzzle>},
    {room_class::kVicarsOfficePuzzle, makeRoom<CVicarsOfficePuzzle>},
    {room_class::kVicarsGaragePuzzle, makeRoom<CVicarsGaragePuzzle>},
    {room_class::kPortraitHallHiddenPicture, makeRoom<CPortraitHallHiddenPicture>},
    {room_class::kKnotGardenRoom, makeRoom<CKnotGardenRoom>},
    {room_class::kPortraitHallPuzzle, makeRoom<CPortraitHallPuzzle>},
    {room_class::kAtticRoomPuzzle, makeRoom<CAtticRoomPuzzle>},
    {room_class::kSimplePuzzle, makeRoom<CSimplePuzzle>},
    {room_class::kTheStoneCircleRoom, makeRoom<CTheStoneCircleRoom>},
    {room_class::kTeaRoomPuzzle, makeRoom<CTeaRoomPuzzle>},
    {room_class::kPoliceStationPuzzle, makeRoom<CPoliceStationPuzzle>},
    {room_class::kFountainGardenPuzzle, makeRoom<CFountainGardenPuzzle>},
    {room_class::kAssembleInviationRoom, makeRoom<cAssembleInviationRoom>},
    {room_class::kNewspaperWordPuzzle, makeRoom<cNewspaperWordPuzzle>},
    {room_class::kCeramicCatPuzzle, makeRoom<cCeramicCatPuzzle>},
    {room_class::kPiatnashkiRoom, makeRoom<cPiatnashkiRoom>},
    {room_class::kDrCrowsNotes, makeRoom<CDrCrowsNotes>},
    {room_class::kBeetleSpray, makeRoom<CBeetleSpray>},
    {room_class::kUnlockTheShrine, makeRoom<CUnlockTheShrine>},
    {room_class::kHedgeMaze, makeRoom<CHedgeMaze>},
    {room_class::kColoredKeys, makeRoom<CColoredKeys>},
    {room_class::kFaxMachinePuzzle, makeRoom<CFaxMachinePuzzle>},
    {room_class::kCommunityBoardPuzzle, makeRoom<CCommunityBoardPuzzle>},
    {room_class::kKnotGardenPuzzle, makeRoom<CKnotGardenPuzzle>},
};

// Evaluated at compile time to copy the first half of each pair. The array takes its length from
// kBuilt, so no separate count has to be kept in step.
constexpr auto keysOf()
{
    // The braces set every pointer to null first; the loop then overwrites them all.
    std::array<const char*, std::size(kBuilt)> keys{};
    for (std::size_t i = 0; i < std::size(kBuilt); ++i)
        keys[i] = kBuilt[i].first;
    return keys;
}
// Held at namespace scope because GetBuiltPuzzleClasses returns a view of it; a view of an array
// local to a function would dangle.
constexpr auto kBuiltKeys = keysOf();

} // namespace

// Registers in table order. The table is a compile-time constant, so it is ready even if this runs
// during static initialisation.
void RegisterPuzzleRooms()
{
    for (const auto& [key, create] : kBuilt)
        CRoomsManager::RegisterRoomClass(key, create);
}

// The span owns nothing, but it points at static storage and stays valid for the whole run. Its
// order is that of the table.
std::span<const char* const> GetBuiltPuzzleClasses() { return kBuiltKeys; }
