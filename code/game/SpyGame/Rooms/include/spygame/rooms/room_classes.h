// The class keys of every room class the room factory makes, in the order it compares them.
// Each class's GetClassStaticName and GetClassName return its key; the puzzle classes take
// theirs from here so that the factory and the classes never spell a key twice.
#pragma once

namespace room_class {

// Each key is inline because kAll, itself inline, holds the addresses of these arrays. Without it
// every source file would have its own copy of a key, and the definitions of kAll would no longer
// agree, which breaks the one-definition rule.
inline constexpr const char kRoomBase[] = "RoomBase";
inline constexpr const char kGlobalMap[] = "GlobalMap";
// CInvDockets and CInvCards, like CRoomBase, return a literal of their own from GetClassStaticName
// instead of this constant, so a changed spelling has to be made in both places.
inline constexpr const char kInvDockets[] = "InvDockets";
inline constexpr const char kInvCards[] = "InvCards";
// A key outside the four built-in classes makes a room only after RegisterRoomClass has filled its
// slot. Until then CreateRoom gives null and AddRoom returns false, just as for an unknown key.
inline constexpr const char kPuzzleBoxDoor[] = "PuzzleBoxDoor";
inline constexpr const char kAppointmentBookRoom[] = "AppointmentBookRoom";
// This key begins with the whole of kHedgeMaze and comes before it in the order, so keys must be
// matched over their full length: "HedgeMaze" differs from "HedgeMazeZoom" and goes on to its own
// entry further down.
inline constexpr const char kHedgeMazeZoom[] = "HedgeMazeZoom";
inline constexpr const char kBonusObjectsCollectorRoom[] = "BonusObjectsCollectorRoom";
inline constexpr const char kFireFlieRoom[] = "FireFlieRoom";
inline constexpr const char kBustsRoom[] = "BustsRoom";
inline constexpr const char kCuckoosRoom[] = "CuckoosRoom";
inline constexpr const char kHotHouseRoom[] = "HotHouseRoom";
inline constexpr const char kRoomParlor[] = "RoomParlor";
inline constexpr const char kJailCoffePuzzle[] = "JailCoffePuzzle";
inline constexpr const char kManorHedgeMazePuzzle[] = "ManorHedgeMazePuzzle";
inline constexpr const char kPostOfficePuzzle[] = "PostOfficePuzzle";
inline constexpr const char kVillageGreenPuzzle[] = "VillageGreenPuzzle";
inline constexpr const char kVicarsOfficePuzzle[] = "VicarsOfficePuzzle";
inline constexpr const char kVicarsGaragePuzzle[] = "VicarsGaragePuzzle";
inline constexpr const char kPortraitHallHiddenPicture[] = "PortraitHallHiddenPicture";
inline constexpr const char kKnotGardenRoom[] = "KnotGardenRoom";
inline constexpr const char kPortraitHallPuzzle[] = "PortraitHallPuzzle";
inline constexpr const char kAtticRoomPuzzle[] = "AtticRoomPuzzle";
inline constexpr const char kSimplePuzzle[] = "SimplePuzzle";
inline constexpr const char kTheStoneCircleRoom[] = "TheStoneCircleRoom";
inline constexpr const char kTeaRoomPuzzle[] = "TeaRoomPuzzle";
inline constexpr const char kPoliceStationPuzzle[] = "PoliceStationPuzzle";
inline constexpr const char kFountainGardenPuzzle[] = "FountainGardenPuzzle";
// The letters are matched exactly against the class named in a room's "room.ini", so respelling
// the key here alone leaves such a room without a class and it is not added.
inline constexpr const char kAssembleInviationRoom[] = "AssembleInviationRoom";
inline constexpr const char kNewspaperWordPuzzle[] = "NewspaperWordPuzzle";
inline constexpr const char kCeramicCatPuzzle[] = "CeramicCatPuzzle";
inline constexpr const char kPiatnashkiRoom[] = "PiatnashkiRoom";
inline constexpr const char kDrCrowsNotes[] = "DrCrowsNotes";
inline constexpr const char kBeetleSpray[] = "BeetleSpray";
inline constexpr const char kUnlockTheShrine[] = "UnlockTheShrine";
inline constexpr const char kHedgeMaze[] = "HedgeMaze";
inline constexpr const char kColoredKeys[] = "ColoredKeys";
inline constexpr const char kFaxMachinePuzzle[] = "FaxMachinePuzzle";
inline constexpr const char kCommunityBoardPuzzle[] = "CommunityBoardPuzzle";
// A new key has to be entered in kAll as well, at its place in the factory's order, since nothing
// ties the two lists together; both now hold the same forty keys in the same order.
inline constexpr const char kKnotGardenPuzzle[] = "KnotGardenPuzzle";

// In the factory's order.
inline constexpr const char* kAll[] = {
    kRoomBase,
    kGlobalMap,
    kInvDockets,
    kInvCards,
    kPuzzleBoxDoor,
    kAppointmentBookRoom,
    kHedgeMazeZoom,
    kBonusObjectsCollectorRoom,
    kFireFlieRoom,
    kBustsRoom,
    kCuckoosRoom,
    kHotHouseRoom,
    kRoomParlor,
    kJailCoffePuzzle,
    kManorHedgeMazePuzzle,
    kPostOfficePuzzle,
    kVillageGreenPuzzle,
    kVicarsOfficePuzzle,
    kVicarsGaragePuzzle,
    kPortraitHallHiddenPicture,
    kKnotGardenRoom,
    kPortraitHallPuzzle,
    kAtticRoomPuzzle,
    kSimplePuzzle,
    kTheStoneCircleRoom,
    kTeaRoomPuzzle,
    kPoliceStationPuzzle,
    kFountainGardenPuzzle,
    kAssembleInviationRoom,
    kNewspaperWordPuzzle,
    kCeramicCatPuzzle,
    kPiatnashkiRoom,
    kDrCrowsNotes,
    kBeetleSpray,
    kUnlockTheShrine,
    kHedgeMaze,
    kColoredKeys,
    kFaxMachinePuzzle,
    kCommunityBoardPuzzle,
    kKnotGardenPuzzle,
};

} // namespace room_class
