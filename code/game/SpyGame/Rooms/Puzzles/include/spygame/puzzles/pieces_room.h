// The common ground of the rooms where the player puts pieces onto their places: each piece is a
// scene item with an inventory twin the player carries, paired in [ScreenInventaryPair]; the twins
// come from a main room. A piece on its place for good is disabled. What the rooms read, how a
// piece is carried, turned and accepted, and what they save stay with each room.
#pragma once

#include "ox3k/util/a_logical_parser.h"
#include "spygame/puzzles/puzzle_room.h"
#include "spygame/toolkit/hot_spots.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CInventory;

class cPiecesRoom : public CPuzzleRoom {
public:
    // The most pieces a room looks for. A table is at most the 845 x 768 play area: cut into 256
    // pieces, a piece is some 50 pixels a side, about the least a player can pick out, turn and
    // lay within the 15-pixel locking distance, each with its twin waiting in the inventory strip.
    // A count beyond it is a fault of the data, which would only look up (and log) pieces the
    // room cannot hold.
    static constexpr i32 kMaxPieces = 256;
    // A carried piece has at most this many turned views, counting the upright one: each is an
    // item of its own looked up at every right press, and a piece turns through them all before
    // it is upright again, so a few are what a player can turn through.
    static constexpr i32 kMaxOrientations = 64;

    explicit cPiecesRoom(const CRoomServices& services);
    ~cPiecesRoom() override;

    // The room's Unload; the pieces and the items the pairs resolved are gone with it until Init
    // and the next start find them again.
    void Unload() override;

    // The pieces in their fixed order (a piece's index is its place here).
    const std::vector<CSpyItem*>& Pieces() const { return m_pieces; }
    // Whether the piece's dependency holds over the flags (true without one).
    bool DependencyHolds(const std::string& pieceName);
    bool HasDependency(const std::string& pieceName) const { return m_dependencies.count(pieceName) != 0; }
    const aLogicalParser::FlagMap& DependencyFlags() const { return m_flags; }

protected:
    // Their Solve sets the solved flag and withdraws Solve itself, without the game room's Solve.
    bool RunsRoomSolve() const override { return false; }
    // The key "count" of the selected section (read whether set or not: the reader names a
    // missing one), held to 0 .. kMaxPieces; a value outside is logged once.
    i32 ReadPieceCount() { return ReadCount("count", kMaxPieces); }
    // The key of the selected section read the same way, held to 0 .. most (one that is no number
    // is 0, said as well).
    i32 ReadCount(const std::string& key, i32 most);
    // The pieces prefix + n, or prefix + "0" + n, for n from 1 to count (each once), and their
    // expressions of [Dependenses]; with flagEachPiece every piece is a flag, down to begin with.
    void FindPieces(i32 count, const std::string& prefix, bool flagEachPiece);
    // The piece whose twin the item is (null when it is none, or the room lacks the piece).
    CSpyItem* PieceOfTwin(const CSpyItem* twin);
    // The twin of the piece: the item the pairs hold, else the room's own item of the twin's
    // name, else the main room's; null when none has it.
    CSpyItem* TwinOf(const CSpyItem& piece);
    // The piece's place: its initial position on the screen.
    aVector2 TargetOf(const CSpyItem& piece) const;
    // The outline item of the piece, hidden (nothing without an outline prefix).
    void HideOutline(const CSpyItem& piece);
    // The piece on its place for good: flag set, disabled (so counted as in place), visible, on
    // its place and out of inventory mode.
    void PlacePiece(CSpyItem& piece);
    // Whether every piece is on its place for good (disabled).
    bool EveryPieceInPlace() const;
    // The current personage's inventory; null without a personage.
    CInventory* CurrentInventory() const;
    // Each flag the visibility of the room's item of its name (false without one).
    void RefreshDependencyFlags();

    cRoomTransform m_transform;
    cScreenInventaryPair m_pairs;
    std::vector<CSpyItem*> m_pieces;
    // The room of the twins.
    std::string m_mainRoom;
    // The outline of a piece is the item of this prefix + the piece's name.
    std::string m_shadowPrefix;
    // Name -> flag (what sets a flag is each room's own); the parameters of the dependency
    // expressions, which point into it.
    aLogicalParser::FlagMap m_flags;
    std::map<std::string, std::unique_ptr<aLogicalParser>> m_dependencies;
};
