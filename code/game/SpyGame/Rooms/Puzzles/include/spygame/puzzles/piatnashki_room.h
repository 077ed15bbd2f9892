// Sliding tiles: a grid of tile items "CELL<row><col>" (rows and columns counted from 1), one of
// them hidden as the free cell. A left press on a tile beside the free cell (not diagonally)
// exchanges the two at once. When every tile of the win list stands on its home cell, the box
// fades in from transparent over a second with "catch_open", the tiles are disabled, and once the
// fade has ended the card shows. Only the listed tiles count; the others may stand anywhere.
//
// room.ini [Options]: rows, cols; notExsistItem (the hidden tile; absent: Reset draws one that is
// not listed); shadow_item (hidden while the free neighbour is sought); win_box, win_card;
// win_order ("11, 23, 32": the listed tiles). Sounds "tile_slide" and "catch_open".
//
// Reset hides the hole and shuffles by swapping every cell with a random neighbour (diagonals
// too), rows-squared passes a try, up to ten tries until no two listed tiles share a row or a
// column (a clash on the last listed tile met is let pass). Data that gives no tile to hide, or
// a single cell to shuffle, skips that step with a line logged once.
//
// Saved after the game room's record: i32 rows, each row as an item list; the current tile's
// reference; u8 opened; the box fader's record.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"

#include <memory>
#include <string>
#include <vector>

class cPiatnashkiRoom : public CPuzzleRoom {
public:
    using Grid = std::vector<std::vector<CSpyItem*>>;

    static const char* GetClassStaticName() { return room_class::kPiatnashkiRoom; }

    explicit cPiatnashkiRoom(const CRoomServices& services);
    ~cPiatnashkiRoom() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    RoomState Update(float seconds, bool paused) override;
    void OnMouse(float seconds) override;
    // Every tile back on its home cell at once; the box opens as in play.
    void Solve() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // The room's item "CELL<row+1><col+1>", or null.
    CSpyItem* GetCellItem(int row, int col);

    const Grid& GetHomeGrid() const { return m_home; }
    const Grid& GetPlayGrid() const { return m_play; }
    const std::vector<CSpyItem*>& GetListedTiles() const { return m_listed; }
    bool IsOpened() const { return m_opened; }
    const cAnimHidingByColor& GetBoxFader() const { return m_boxFader; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    // The hidden tile beside the cell (above, left, below, right, the first found), or null.
    CSpyItem* FindFreeNeighbour(int row, int col, int& freeRow, int& freeCol);
    void SwapCells(int row1, int col1, int row2, int col2);
    void ShuffleCells();
    // True when a try of the shuffle may stand: no two listed tiles in a row or a column, or a
    // clash only on the last listed tile met.
    bool IsShuffleAccepted() const;
    void HideRandomTile();
    void CheckWin();
    void OpenBox();
    bool IsListed(const CSpyItem* tile) const;
    void Play(const std::string& sound);

    cRoomTransform m_transform;
    Grid m_home;
    Grid m_play;
    CSpyItem* m_current = nullptr;
    CSpyItem* m_hole = nullptr;
    CSpyItem* m_shadow = nullptr;
    std::vector<CSpyItem*> m_listed;
    CSpyItem* m_box = nullptr;
    CSpyItem* m_card = nullptr;
    bool m_opened = false;
    cAnimHidingByColor m_boxFader;

    // What a record read, until the whole record has read.
    struct Staged {
        explicit Staged(const cRoomTransform& transform) : fader(transform) {}
        Grid play;
        CSpyItem* current = nullptr;
        bool opened = false;
        cAnimHidingByColor fader;
    };
    std::unique_ptr<Staged> m_staged;
};
