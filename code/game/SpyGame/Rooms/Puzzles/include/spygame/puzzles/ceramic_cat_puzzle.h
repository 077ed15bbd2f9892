// The ceramic cat: the player mends a broken figure from pieces. Each piece is a scene item with an
// inventory twin; the twin goes onto the cursor from the inventory and shows one of several
// pre-drawn orientations of the piece, drawn at random when it is taken. A right press steps to the
// next orientation; a left press drops it. A piece is fixed only when it is dropped less than 15
// pixels from its place in x and in y, upright, and with its dependency met; any other drop keeps
// it on the cursor (a piece never lies loose). When every piece is fixed, "ASSEMBLE_COMPLETE", the
// item the story waits for, shows. Solve fixes every piece at once.
//
// room.ini: the room's sound "ceramic_piece_put" plays when a piece is fixed; [ScreenInventaryPair]
// piece -> twin; [OPTIONS] count (highest piece number), RotatedItemsCount (orientations with the
// upright one), mPiecesToLock (pieces drawn at random to start fixed, their twins taken), mainRoom
// (the room of the twins: missing ones are handed to the player at the first entry), prefix (pieces
// are prefix + n, or prefix + "0" + n), SnadowPrefix (the outline of a piece is this prefix + the
// piece's name, hidden when it is fixed), ItemsToResetColor, bMoveToFrontItems (read, unused);
// [Dependenses] piece -> an expression over item names, each true while that item shows.
//
// The orientation k (2, 3, ...) of a twin T is drawn by the room's item "T_k"; the piece itself is
// the upright one, and stands in for any orientation without its item.
//
// Saved after the game room's record: u8 start state to build; only when 0, the screen/inventory
// pairs' record and u8 completed.
#pragma once

#include "ox3k/util/a_logical_parser.h"
#include "spygame/puzzles/pieces_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/hot_spots.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CInventory;

class cCeramicCatPuzzle : public cPiecesRoom {
public:
    static const char* GetClassStaticName() { return room_class::kCeramicCatPuzzle; }

    // A piece closer than this (pixels, in x and in y) to its place may be fixed.
    static constexpr float kFixDistance = 15.0f;

    explicit cCeramicCatPuzzle(const CRoomServices& services);
    ~cCeramicCatPuzzle() override;

    std::string GetClassName() const override;
    // The sound, the pairs, the options, the pieces and their dependencies.
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The room's Unload; its sound is gone with it.
    void Unload() override;
    // The puzzle room's Enter, then the dependency flags read from the items' visibility.
    void Enter(const std::string& investigationName, CSpyItem* itemToPass) override;
    // A piece's twin is carried in a random orientation, centred on the mouse; while anything is
    // carried no piece highlights on hover.
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // The carried piece turns to its next orientation (right press) or is dropped (left press).
    void OnUseCursorItem(float seconds) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // The orientation the carried twin shows: 1 (upright) unless the cursor shows one of its
    // orientation items; 0 when no piece's twin is carried.
    int CurrentOrientation();
    // The item the cursor shows (null when it shows none).
    const CSpyItem* CursorView() const { return m_cursorView; }
    int RotatedItemsCount() const { return m_rotatedCount; }
    bool MoveToFrontItems() const { return m_moveToFront; }

protected:
    void BuildStartState() override;
    void SolvePuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    void ReadOptions();
    // The item drawing orientation k of the twin: "<twin>_k" while k is one of the room's
    // orientations and the room has it, else the piece.
    CSpyItem* ViewOf(const CSpyItem& twin, CSpyItem& piece, int k);
    // Orientation k shown on the cursor where the current view stands, centred on the mouse.
    void ShowOrientation(CSpyItem& twin, CSpyItem& piece, int k);
    // The twin of the piece out of the player's inventory.
    void TakeTwin(const CSpyItem& piece);
    // Every piece fixed; Solve withdrawn; the colours to reset made opaque white.
    void FinalArrangement();


    i32 m_count = 0;
    i32 m_rotatedCount = 0;
    i16 m_piecesToLock = 0;
    std::string m_prefix;
    std::vector<std::string> m_itemsToResetColor;
    bool m_moveToFront = false;

    aSound* m_put = nullptr;

    // What a record read, until the whole record has read.
    struct Staged {
        bool startStateToBuild = false;
        bool completed = false;
        cScreenInventaryPair pairs;
    };
    std::unique_ptr<Staged> m_staged;
};
