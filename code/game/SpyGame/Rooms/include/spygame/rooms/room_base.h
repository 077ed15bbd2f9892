// CRoomBase: the room every concrete room derives from (the plain hidden-object room "RoomBase",
// the screen rooms, the puzzle rooms). On top of the room contract it adds what the data of a
// room configures once at Init (text hints, hint replacements, tooltips bound to items, the items
// whose visibility survives a reset), the solved and solve-allowed flags, the click-handled flag
// the investigation takes to recognise clicks that did nothing, and its own mouse, hint, pick and
// door handlers.
//
// The saved record is the room's own block and then the contract's record (base_room_save.cpp):
//   u32 tooltip count, per tooltip the item's reference and the tip name (a text),
//   u8 solved, i32 text-hint index, u8 solve allowed.
// Tooltips are kept in the order of their items' references (room, then item name), so two
// saves of one state are the same bytes. Main thread only.
#pragma once

#include "spygame/rooms/base_room.h"

#include <list>
#include <map>
#include <string>
#include <vector>

class CSpecialInfoSaver;

class CRoomBase : public CBaseRoomBase {
public:
    static const char* GetClassStaticName() { return "RoomBase"; }

    // Tooltips by item, in the order of the items' references.
    struct ByItemRef {
        bool operator()(const CSpyItem* a, const CSpyItem* b) const;
    };
    using ToolTips = std::map<CSpyItem*, std::string, ByItemRef>;

    explicit CRoomBase(const CRoomServices& services);
    ~CRoomBase() override;

    // The own block, then the contract's record; loading also sets the click-handled flag. A
    // tooltip whose item no longer resolves is dropped. A record that does not read whole
    // changes nothing.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    std::string GetClassName() const override;
    // The contract's Unload; the room then forgets the items it kept and the tooltips bound to
    // them (the items are gone), until Init reads them again for the new items.
    void Unload() override;
    // Loaded rooms only (states 0 to 2 change nothing): the contract's Reset, the special info
    // restored, then solved false, text hints from the first, nothing handled, solve allowed,
    // no tooltip pending, the Solve switch as at Init.
    void Reset() override;
    // Text hints first (in turn, from the first again after the last), item hints otherwise.
    void ShowHint() override;
    // The contract's Solve; then solved, the Solve button hidden, solving no longer allowed.
    void Solve() override;
    // The contract's test, or text hints while the room is unsolved and may be solved.
    bool CanShowHint() override;
    // The click handler of every concrete room (replaces the contract's).
    void OnMouse(float seconds) override;
    // The contract's operations; the pick ones first end a hint shown on the item that the
    // picked one replaces in hints; the door queues the hovered item's tooltip. Each records in
    // the click-handled flag whether it did something.
    bool UseDoor() override;
    bool PickItem(CSpyItem* item, bool animate) override;
    bool PickItemToCursor(CSpyItem* item) override;
    // The contract's list with the hint replacements swapped in and added.
    void BuildItemsToFind() override;
    aSound* GetSound(const std::string& name) override;

    // Once, after the room's resources are loaded: the contract's AfterLoadInit, then the
    // room's text hints, its items keeping their visibility, its tooltips and hint replacements,
    // each read afresh (what an earlier Init read is dropped).
    virtual void Init(CInvDockets* dockets, CInvCards* cards);
    // The visibility of the listed items into the special-info store, under the room's name.
    virtual void SaveSpecialInfo();
    virtual void RestoreSpecialInfo();
    virtual void SaveItemSpecialInfo(CSpyItem* item);
    virtual void RestoreItemSpecialInfo(CSpyItem* item);

    // Hides the Solve button; solving is no longer allowed (solved stays as it is).
    void DisableSolve();
    // The click-handled flag, cleared.
    bool TakeClickHandled();
    // The store's value of the key for this room ("" when missing or without a store).
    std::string GetSpecialInfo(const std::string& key);
    // The tooltip of the hovered item becomes the pending one (not with an item on the cursor).
    void QueueToolTip();
    // The pending tooltip's item and tip name, no longer pending; untouched outputs when none.
    void TakeToolTip(CSpyItem*& item, std::string& tipName);
    void SetToolTip(CSpyItem* item, const std::string& tipName);

    const ToolTips& GetToolTips() const { return m_autoToolTips; }
    const std::list<std::string>& GetTextHints() const { return m_textHints; }

    // Read and written by the investigation and by puzzle rooms.
    bool m_clickHandled = false;
    bool m_solved = false;
    bool m_solveAllowed = true;
    // The investigation's store, set from outside before the first Reset; not owned. Without
    // one the room keeps no special info.
    CSpecialInfoSaver* m_specialInfo = nullptr;
    // Position of the pending tooltip in the tooltips' order; negative: none.
    i32 m_pendingToolTip = -1;

protected:
    std::vector<CSpyItem*> m_autoSaveItems;
    std::list<std::string> m_textHints;
    i32 m_textHintIndex = 0;
    std::map<std::string, std::string> m_hintsReplacer;
    ToolTips m_autoToolTips;
    bool m_solveEnabledAtInit = false;

private:
    // The contract's result merged into the click-handled flag.
    bool handled(bool done);
    // Ends a hint shown on the item that the picked one replaces in hints.
    void endReplacedHint(const CSpyItem* picked);
};
