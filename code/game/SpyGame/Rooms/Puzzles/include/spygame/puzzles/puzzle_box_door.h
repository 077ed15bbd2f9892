// The key in the box door: a close-up of a door with a keyhole. The player brings the key from
// the inventory (the cursor shows its own picture of the key, at a set offset from the mouse,
// and the pointer is hidden over the scene) and uses it on the door through the ordinary item
// rules; this room only watches the key standing in the lock. Once it shows, the key turns a set
// number of times (its animation is one turn, restarted after a pause), then the door's pictures
// fade in one after another while the key fades out, and the completion item "COMPLETE" shows
// when the last picture has faded in. No Solve.
//
// room.ini [Options]: KeyInDoor, Key, CursorKey, CursorKeyDelta, timeOfWaitKeyInDoor,
// nKeyRotating, FadingTime, LastFrameSound, Frames; [FadeInterpolyator] the last picture's fade
// curve. Sounds "key_rotate_in_door" and "key_door_open".
//
// Mended inputs: a missing item or sound skips the steps that need it (logged once); a missing
// count of turns means no turn after the first, and one written is held to 1..kMaxKeyTurns (no
// number: 1); fewer than two pictures still open the door (the key is hidden when the sequence
// ends, so it never starts over), none leaves it shut; without the curve section the last picture
// shows at once; a timeOfWaitKeyInDoor that is no finite number is 0; CursorKeyDelta is held
// across the room and FadingTime to a pause (the room's numbers reader). All logged once with
// the class's prefix.
//
// The record puts the room's own fields BEFORE the game room's record: the picture sequence's
// blob (f32 time, -1 when stopped, then each picture's f32 elapsed time), then the CRoomBase
// record. It is applied only when all of it reads, so a record cut anywhere changes nothing. The
// key's timer and turns are not saved: a loaded room has them as Reset leaves them.
// Main thread only.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/timed_fades.h"

#include <string>

class cPuzzleBoxDoor : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kPuzzleBoxDoor; }

    explicit cPuzzleBoxDoor(const CRoomServices& services);
    ~cPuzzleBoxDoor() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The room's Unload; the items and sounds it kept are gone with it until Init reads them again.
    void Unload() override;
    // The turning and the pictures first, then the game room's Update.
    RoomState Update(float seconds, bool paused) override;
    // The key is carried as its cursor picture, the pointer hidden over the scene; anything else
    // as given, with the pointer.
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    // Own fields first, then the game room's record; nothing applied unless the whole reads.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;

    const cAutoFramesChanging& GetFrames() const { return m_frames; }
    float GetKeyTimer() const { return m_keyTimer; }
    int GetTurnsLeft() const { return m_turnsLeft; }

protected:
    // Key timer 0 (-1 when there is no turn to wait for), the turns left, the pictures stopped.
    void ResetPuzzle() override;

private:
    // The room's item of an ini value: null without a name (the ini reader has logged) or, logged
    // once, without the item.
    CSpyItem* ItemNamed(const std::string& name);
    void ResetKey();
    // The key while the picture of the index fades in: fading out with the first, hidden after.
    void ShowKeyAt(int index);
    void TurnKey(float seconds);
    // The sequence's items shown as they stood at its saved point.
    void RepaintFrames();

    CSpyItem* m_keyInDoor = nullptr;
    std::string m_keyName;
    CSpyItem* m_cursorKey = nullptr;
    aVector2 m_cursorKeyDelta{0, 0};
    float m_waitTime = 0;
    int m_turns = 0;
    CSpyItem* m_lastFrame = nullptr;
    // Seconds since the last turn ended; -1 once the turns are over.
    float m_keyTimer = 0;
    int m_turnsLeft = 0;
    cAutoFramesChanging m_frames;
    aSound* m_rotateSound = nullptr;
    aSound* m_openSound = nullptr;
};
