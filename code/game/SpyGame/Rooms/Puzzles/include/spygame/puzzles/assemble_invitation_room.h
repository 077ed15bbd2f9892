// Assembling pieces: the player puts a picture together from pieces. Each piece is a scene item
// with an inventory twin; the twin goes onto the cursor (from the inventory, or by a left press
// on a loose piece on the table) with the piece itself hanging centred on the mouse. A right
// press turns it a quarter turn back; a left press drops it. A piece dropped less than 15 pixels
// from its place in x and in y, and the right way up, locks there (tinted grey, pulsing once);
// any other drop leaves it loose on the table, on top of everything, or, with ReturnPiecesBack,
// keeps it on the cursor. When every piece is locked the picture is whole and
// "ASSEMBLE_COMPLETE", the item the story waits for, shows. Solve places every piece at once.
//
// room.ini: [Sounds] letter_assemble_grab, _placeback, _lock, _rotate, _completed;
// [ScreenInventaryPair] piece -> twin; [OPTIONS] count (highest piece number), mPiecesToLock
// (pieces drawn at random to start locked, their twins taken from the inventory), mainRoom (the
// room of the twins: missing ones are handed to the player at the first entry), prefix (pieces
// are prefix + n, or prefix + "0" + n), SnadowPrefix (the outline of a piece is this prefix +
// the piece's name, hidden when it locks), ItemsToResetColor, ReturnPiecesBack;
// [Dependenses] piece -> an expression over piece names, true once those pieces are locked.
//
// The family of rooms built on this one (other rules of carrying, turning and accepting a piece)
// override the hooks below: what accepts a drop, how a piece locks, how the start state treats
// a piece.
//
// Saved after the game room's record: u8 start state to build; only when 0, the pulse's record,
// the screen/inventory pairs' record and u8 completed; then the loose pieces (an item list).
#pragma once

#include "ox3k/util/a_logical_parser.h"
#include "spygame/puzzles/pieces_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/hot_spots.h"
#include "spygame/toolkit/item_faders.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CInventory;

class cAssembleInviationRoom : public cPiecesRoom {
public:
    static const char* GetClassStaticName() { return room_class::kAssembleInviationRoom; }

    // A piece closer than this (pixels, in x and in y) to its place may lock.
    static constexpr float kLockDistance = 15.0f;
    // The tint of a piece locked in play or at the start.
    static constexpr u32 kLockedTint = 0xFFC0C0C0;

    explicit cAssembleInviationRoom(const CRoomServices& services);
    ~cAssembleInviationRoom() override;

    std::string GetClassName() const override;
    // Sounds, pairs, options, the pieces and their dependencies; the room's stacking as it
    // stands (taken even when the room is not ready to read its sections).
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The room's Unload; the pulse, the loose pieces and the sounds let go of what went with it.
    void Unload() override;
    // The pulse advances, then the room's Update.
    RoomState Update(float seconds, bool paused) override;
    // The room's items, then the pulse over them while it runs.
    void DrawItems() override;
    // A left press on a loose piece carries its twin; the grab sound plays.
    void OnMouse(float seconds) override;
    // A piece's twin is carried with the piece itself as the view, centred on the mouse; while
    // anything is carried no piece highlights on hover.
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // The carried piece turns (right press) or is dropped (left press).
    void OnUseCursorItem(float seconds) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // The pieces lying loose on the table, in the order of their last drop.
    const std::vector<CSpyItem*>& LoosePieces() const { return m_loose; }
    const cAnimateItems& Pulse() const { return m_pulse; }
    const cScreenInventaryPair& Pairs() const { return m_pairs; }

protected:
    void ResetPuzzle() override;
    void BuildStartState() override;
    void SolvePuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

    // The hooks of the family.
    // Whether a dropped piece takes its place: close enough and upright.
    virtual bool AcceptsDrop(CSpyItem& piece);
    // The piece takes its place for good: flag set, disabled (so counted as locked), visible,
    // its outline following it.
    virtual void LockPiece(CSpyItem& piece);
    // A piece not drawn to start locked: hidden, turned and laid somewhere on the table.
    virtual void ScatterPiece(CSpyItem& piece);
    // After a record was taken: the stacking as saved.
    virtual void AfterLoad();

    // Every item of the Init stacking to the top in its order, then the loose pieces.
    void RebuildStacking();
    // Every piece locked on its place, upright and untinted; Solve withdrawn.
    void FinalArrangement();

    cAnimateItems m_pulse;
    std::vector<CSpyItem*> m_loose;
    std::vector<std::string> m_initStacking;

    i32 m_count = 0;
    i16 m_piecesToLock = 0;
    std::string m_prefix;
    std::vector<std::string> m_itemsToResetColor;
    bool m_returnPiecesBack = false;

    aSound* m_grab = nullptr;
    aSound* m_placeBack = nullptr;
    aSound* m_lock = nullptr;
    aSound* m_rotate = nullptr;
    aSound* m_assembled = nullptr;

private:
    void ReadSounds();
    void ReadOptions();

    // What a record read, until the whole record has read.
    struct Staged {
        bool startStateToBuild = false;
        bool completed = false;
        cAnimateItems pulse;
        cScreenInventaryPair pairs;
        std::vector<CSpyItem*> loose;
    };
    std::unique_ptr<Staged> m_staged;
};
