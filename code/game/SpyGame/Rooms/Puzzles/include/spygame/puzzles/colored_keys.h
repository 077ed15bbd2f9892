// Coloured keys: six locks on a door, each showing a clock number (12, 3, 6 or 9) drawn anew at
// every reset. The player brings the six numbered keys "COLOREDKEY" k from the inventory (items
// of the main room), puts each into a lock with a left press, turns it with further clicks in
// quarter turns and pulls it out again by dragging it. When every lock holds its own key at its
// own number the door opens: "door_open" plays, the locks vanish and "GAMEWIN" shows. A press on
// the hose "SHLANG" then lets the puddle spread in two phases, after which "GAMECOMPLETE" shows.
// Solve puts every key in place at once and opens the door the same way.
//
// Items: per lock i "LOCK" i (the body), "KEY" i "_" j (j = 1..4, the places of a key at 12, 3,
// 6 and 9 o'clock), "LOCK_CENTER" i (the centre cover); per key k "KEY" k "_" j (the key drawn
// turned j - 1 quarters) and "CURSOR_KEY" k (its picture on the cursor); "PUDDLE",
// "PUDDLE_PART", "SHLANG", "GAMEWIN", "GAMECOMPLETE" and the hint texts "#N_HINT_TEXT",
// "#N_HINT_TEXT1". Images "NUMBER_12", "NUMBER_3", "NUMBER_6", "NUMBER_9" drawn over the locks.
// room.ini: [Settings] main_room_name (the room of the inventory keys).
// Sounds by name: "door_open", "key_insert", "key_out", "key_rotate".
//
// Saved after the game room's record: i32 phase, u8 reserved, u8 opened, f32 door timer,
// u8 drag disarmed, u8 just inserted, i16 box x, y, width, height, i32 press x, y; then per lock
// i32 face, i32 start face, the key's and the lock's numbers as NUL-ended texts, the shown key
// item's reference, i32 part count (6), per part its reference and f32 x, y, and u8 inserted.
// A record whose phase, faces, numbers or items no lock could have is refused whole.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class aImage;

class CColoredKeys : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kColoredKeys; }

    static constexpr int kLockCount = 6;
    // Faces 0 to 3 are 12, 3, 6 and 9 o'clock; a lock of an opened door has the face kOpenFace.
    static constexpr int kFaceCount = 4;
    static constexpr i32 kOpenFace = 4;
    // Part entries of a lock: the body, the four key places, the centre cover.
    static constexpr int kPartCount = 6;
    static constexpr int kCentrePart = 5;

    enum Phase : i32 { kIdle = 0, kDoorOpening = 1, kDoorOpened = 2, kPuddleGrowing = 3, kPartGrowing = 4 };

    // The drag that pulls a key: armed in a box this wide around the press, it pulls once the
    // mouse is more than kPullDistance pixels from the press in x or in y.
    static constexpr int kDragBox = 40;
    static constexpr int kPullDistance = 10;
    // The door opens over this share of "door_open"'s length, or kDoorSeconds without it.
    static constexpr float kDoorShare = 0.6f;
    static constexpr float kDoorSeconds = 1.0f;
    static constexpr float kPuddleSeconds = 2.0f;
    static constexpr float kPuddleStartScale = 0.8f;
    static constexpr float kPartSeconds = 1.0f;
    static constexpr float kPartStartHeight = 0.1f;
    // Where the cursor's view goes when the key leaves it for a lock.
    static constexpr float kHiddenViewAt = -200.0f;

    class CHardLock {
    public:
        struct Part {
            CSpyItem* item = nullptr;
            float x = 0;
            float y = 0;
        };

        bool inserted = false;
        i32 face = 0;
        i32 startFace = 0;
        std::string keyNumber;
        std::string ownNumber;
        std::array<Part, kPartCount> parts{};
        CSpyItem* keyItem = nullptr;
        aImage* numberImage = nullptr;
    };

    explicit CColoredKeys(const CRoomServices& services);
    ~CColoredKeys() override;

    std::string GetClassName() const override;
    // [Settings], the sounds, the puddle's items; the locks are found (faces drawn at Reset).
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The items are gone: the locks and the pointers to items and sounds are dropped.
    void Unload() override;
    // The room's Update, then the door and the puddle move on while the room is entered.
    RoomState Update(float seconds, bool paused) override;
    // The room's items, then the locks' numbers until the door opens.
    void DrawItems() override;
    // The locks' stored positions move with the room (not the centre covers).
    void SetOffset(aVector2 offset, const aRect16* clip) override;
    // A key is carried as its "CURSOR_KEY" picture with the pointer hidden over the room.
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // SHLANG, the focused item, pulling a key out (drag) and turning one (release).
    void OnMouse(float seconds) override;
    // A left press with a key on a lock's body puts the key in.
    void OnUseCursorItem(float seconds) override;
    // Off while the door opens and once it has opened.
    bool CanShowHint() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    const std::vector<CHardLock>& Locks() const { return m_locks; }
    i32 GetPhase() const { return m_phase; }
    bool IsOpened() const { return m_opened; }
    float GetDoorTimer() const { return m_doorTimer; }
    bool IsDragDisarmed() const { return m_dragDisarmed; }
    bool IsJustInserted() const { return m_justInserted; }
    const std::string& GetMainRoomName() const { return m_mainRoomName; }

protected:
    // Six locks with their start faces drawn (the room's Reset has put the items back).
    void ResetPuzzle() override;
    void SolvePuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    // The six locks with their items and stored positions; start faces drawn when asked, else
    // all 12 o'clock.
    void BuildLocks(bool drawFaces);
    aImage* NumberImage(i32 face);
    // The key of the lock shown at its face in the lock's place for that face.
    void ShowKey(CHardLock& lock);
    void TakeKey(CHardLock& lock, int key);
    void PullKey(CHardLock& lock);
    void TurnKey(CHardLock& lock);
    void CheckWin();
    void StartPuddle();
    void StepPuddle(float seconds);
    void StepPart(float seconds);
    void OpenLocks();
    void WarpPointerTo(const CHardLock& lock);
    // The drag for one frame of a held left button over a lock's key.
    void Drag(CHardLock& lock);
    // The key number k (1..6) of a "COLOREDKEY" k item, 0 for any other.
    static int KeyOf(const CSpyItem* item);
    CHardLock* LockOfBody(const CSpyItem* item);
    CHardLock* LockOfKey(const CSpyItem* item);
    bool IsKeyInAnyLock(int key) const;
    void ScalePuddle(CSpyItem* item, float x, float y);

    std::vector<CHardLock> m_locks;
    i32 m_phase = kIdle;
    bool m_reserved = false;
    bool m_opened = false;
    float m_doorTimer = 0;
    float m_puddleTimer = 0;
    float m_partTimer = 0;
    bool m_dragDisarmed = true;
    i16 m_boxX = 0, m_boxY = 0, m_boxWidth = 0, m_boxHeight = 0;
    i32 m_pressX = 0, m_pressY = 0;
    bool m_justInserted = false;
    std::string m_mainRoomName;
    aSound* m_doorOpen = nullptr;
    aSound* m_keyInsert = nullptr;
    aSound* m_keyOut = nullptr;
    aSound* m_keyRotate = nullptr;
    CSpyItem* m_puddle = nullptr;
    CSpyItem* m_puddlePart = nullptr;

    // What a record read, until the whole record has read.
    struct Staged {
        i32 phase = kIdle;
        bool reserved = false;
        bool opened = false;
        float doorTimer = 0;
        bool dragDisarmed = true;
        bool justInserted = false;
        i16 boxX = 0, boxY = 0, boxWidth = 0, boxHeight = 0;
        i32 pressX = 0, pressY = 0;
        std::vector<CHardLock> locks;
    };
    std::unique_ptr<Staged> m_staged;
};
