// The close-up of the hedge-maze door: a door overgrown by the hedge. The player clears it by
// clicking its branches away (each fades out over a second, "branch_remove" plays); only then
// does a cursor item apply, so the key from the inventory ("#N_KEY_INV", carried as the keyhole's
// key "#H_KEY_ANIM") goes in. The room data shows the key in the keyhole; the room lets its
// animation run nKeysRotates times in all, pausing timeOfWaitKeyInDoor before each further turn
// ("key_rotate_in_door"), then hides the key and opens the door in three cross-fades of
// timeOpenDoor each, "DOOR_1" to "DOOR_2" to "DOOR_3" to "DOOR_4" ("key_door_open"), and shows
// "GAME_COMPLETE", the item the story waits for.
//
// Stages: 1 starting, 2 clearing the branches, 3 turning the key, 4 opening the door. They run
// while the room is active, paused or not.
//
// room.ini: [Animations] nKeysRotates, timeOfWaitKeyInDoor, timeOpenDoor; [KustOptions] Prefix
// and Count: the branches are the items Prefix + n, n from 1 to Count.
//
// Saved after the game room's record: i32 stage, u8 branches cleared, i32 turns done, f32 turn
// timer, the door fades' blob. The branch fades are not saved.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"
#include "spygame/toolkit/timed_fades.h"

#include <memory>
#include <string>
#include <vector>

class CHedgeMazeZoom : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kHedgeMazeZoom; }

    enum Stage : i32 {
        kStarting = 1,
        kClearingBranches = 2,
        kTurningKey = 3,
        kOpeningDoor = 4,
    };

    explicit CHedgeMazeZoom(const CRoomServices& services);
    ~CHedgeMazeZoom() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The items and sounds are gone: the key, the door's fades and the fading branches that
    // named them go too, until Init finds them again.
    void Unload() override;
    RoomState Update(float seconds, bool paused) override;
    // The inventory key is carried as the keyhole's key, the pointer hidden over the picture; once
    // the carried key leaves the cursor the keyhole's key stands at its own place again, its
    // animation from the start.
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // Nothing while a branch is left.
    void OnUseCursorItem(float seconds) override;
    void OnMouse(float seconds) override;
    // Every branch fades out at once, silently; the key may go in.
    void Solve() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    Stage GetStage() const { return m_stage; }
    bool AreBranchesCleared() const { return m_branchesCleared; }
    i32 GetTurnsAllowed() const { return m_turnsAllowed; }
    i32 GetTurnsDone() const { return m_turnsDone; }
    float GetTurnTimer() const { return m_turnTimer; }
    const cAutoFramesChanging& GetDoorFades() const { return m_doorFades; }
    const cItemsFader& GetBranchFader() const { return m_branchFader; }
    // The numbers n of the branches the room has, in rising order.
    const std::vector<i32>& GetBranchNumbers() const { return m_branchNumbers; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    std::string BranchName(i32 n) const;
    // The numbers n from 1 to Count whose branch the room has, found from the room's items, so
    // that a huge Count costs nothing.
    void CollectBranches();
    void FadeOut(CSpyItem* branch);
    void OpenDoor(float seconds);
    // The inventory key is on the cursor, shown as the keyhole's key.
    bool IsKeyCarried();
    // The door fades have run to their end: the last picture shows, or, without it, the last
    // fade has finished.
    bool IsDoorOpen() const;

    Stage m_stage = kStarting;
    bool m_branchesCleared = false;
    float m_timeOpenDoor = 1.0f;
    float m_timeOfWaitKeyInDoor = 0;
    float m_turnTimer = 0;
    i32 m_turnsAllowed = 0;
    i32 m_turnsDone = 0;
    CSpyItem* m_keyItem = nullptr;
    CSpyItem* m_lastDoor = nullptr;
    cAutoFramesChanging m_doorFades;
    aSound* m_soundDoorOpen = nullptr;
    aSound* m_soundKeyRotate = nullptr;
    aSound* m_soundBranchRemove = nullptr;
    cItemsFader m_branchFader;
    std::string m_prefix;
    i32 m_count = 0;
    std::vector<i32> m_branchNumbers;

    // What a record read, until the whole record has read.
    struct Staged {
        i32 stage = kStarting;
        bool branchesCleared = false;
        i32 turnsDone = 0;
        float turnTimer = 0;
        std::vector<u8> doorFades;
    };
    std::unique_ptr<Staged> m_staged;
};
