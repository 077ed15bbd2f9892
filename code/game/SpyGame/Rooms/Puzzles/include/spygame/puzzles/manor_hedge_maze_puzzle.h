// The manor's overgrown hedge: the player cuts its branches with a tool carried on the cursor.
// Each branch is a room item bound to a point body of the room's physics world; it hangs still
// until it is cut, then falls under gravity and the random wind, tilting with it, and fades out
// over one second. When the last branch has gone the tool leaves the cursor and is hidden.
//
// room.ini: [VetkaOptions] Count, Prefix (branch items Prefix01 .. Prefix09, Prefix10, ...),
// UseItem (the tool), FadeRegionY (a falling branch whose body reaches it is gone); [PHMAN],
// [PHMAN:MIN_DEF], [PHMAN:MAX_DEF] the physics world and its body templates, [PHMAN:RWG] the wind,
// and a section per branch, named like its item, with its body. Sound "branch_cut".
//
// Missing data is said once ("ManorHedgeMazePuzzle: ...") and skipped: without [VetkaOptions],
// Count or Prefix the room has no branches; a branch item the room lacks is left out (the room
// is cleared when the branches it has are gone); a Count beyond the room's items is cut to them.
//
// Saved after the game room's record: the physics world's bodies, then the fader's record. The
// count of branches still to go is not saved: the first frame after a load counts the branch
// items still shown (their shown flags are in the items' own records). A
// record whose bodies are not this room's branches, or whose fader is not this class's (its
// duration, its shadow flag, an item that is no branch, a time left past the duration or not a
// number), is refused.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"
#include "spygame/toolkit/physics.h"

#include <memory>
#include <string>
#include <vector>

class CManorHedgeMazePuzzle : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kManorHedgeMazePuzzle; }

    explicit CManorHedgeMazePuzzle(const CRoomServices& services);
    ~CManorHedgeMazePuzzle() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    void Unload() override;
    RoomState Update(float seconds, bool paused) override;
    // Bodies follow the room: the change of offset moves them with their items.
    void SetOffset(aVector2 offset, const aRect16* clip) override;
    // The tool is its own cursor view, held without an offset.
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // A press with the tool cuts the hanging branch under it; anywhere else the tool goes back.
    void OnUseCursorItem(float seconds) override;
    // Falling branches are drawn once more, in front of everything.
    void DrawItems() override;
    // The game room's Solve; a room with "HORSE_CLEAR" drops every branch at once.
    void Solve() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // The cursor item off the cursor, back in its place (its shadow with it) and shown.
    void DropCursorItem();
    // "ManorHedgeMazePuzzle: <message>".
    void LogError(const std::string& message);

    int GetCount() const { return m_count; }
    int GetRemaining() const { return m_remaining; }
    const std::string& GetPrefix() const { return m_prefix; }
    const std::string& GetUseItem() const { return m_useItem; }
    float GetFadeRegionY() const { return m_fadeRegionY; }
    // The name of branch i (from 1): the prefix and the number, two digits below 10.
    std::string BranchName(int i) const;
    const PHYSICS::cPhysicsManager& GetPhysics() const { return m_physics; }
    const cItemsFader& GetFader() const { return m_fader; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    struct Branch {
        std::string name;
        CSpyItem* item = nullptr;
    };
    // [VetkaOptions] and the branch items it names (the ones the room has).
    void ReadOptions();
    // The branch is gone: stopped, hidden, one fewer to go; the last one takes the tool away.
    void RemoveBranch(const Branch& branch);
    void TakeToolAway();
    bool IsBranch(const CSpyItem* item) const;

    int m_count = 0;
    int m_remaining = 0;
    // A record was loaded: the next active frame counts the branches still to go.
    bool m_recountPending = false;
    std::string m_prefix;
    std::string m_useItem;
    float m_fadeRegionY = 0;
    std::vector<Branch> m_branches;
    PHYSICS::cPhysicsManager m_physics;
    cRandomWindGenerator m_wind;
    cItemsFader m_fader;
    aSound* m_cutSound = nullptr;

    // What a record read, until the whole record has read.
    struct Staged {
        // The bodies' blob, read again when the record applies (the world cannot be copied).
        std::vector<u8> physicsBlob;
        cItemsFader fader;
    };
    std::unique_ptr<Staged> m_staged;
};
