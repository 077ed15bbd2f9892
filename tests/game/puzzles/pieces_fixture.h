// What the rooms of pieces (assembling, ceramic cat, fax machine) log for a count of pieces far
// beyond what any room holds.
#pragma once

#include "resource_fixture.h"
#include "spygame/puzzles/pieces_room.h"

#include <string>

namespace game_testing {

// The lines of a room whose own pieces are "P1" to "P<pieces>", each "<lead>..." (the class's
// prefix and the room's name): the count held, then every number after the room's pieces looked
// for up to the most pieces, the last look-up of each (with a leading zero) finding none.
inline Lines heldPieceCountLines(const std::string& lead, int count, int pieces)
{
    Lines lines{lead + "has count " + std::to_string(count) + ": held to " + std::to_string(cPiecesRoom::kMaxPieces)};
    for (int n = pieces + 1; n <= cPiecesRoom::kMaxPieces; ++n)
        lines.push_back(lead + "has no item 'P0" + std::to_string(n) + "'");
    return lines;
}

} // namespace game_testing
