// The room factory learns the puzzle classes here: the program calls RegisterPuzzleRooms once
// at start, before any investigation loads its rooms, and every class built so far fills its
// slot. A key whose class is not built yet keeps its empty slot and makes no room.
#pragma once

#include <span>

// Fills the factory slot of every puzzle class this library holds.
void RegisterPuzzleRooms();
// The class keys RegisterPuzzleRooms fills, in the factory's order.
std::span<const char* const> GetBuiltPuzzleClasses();
