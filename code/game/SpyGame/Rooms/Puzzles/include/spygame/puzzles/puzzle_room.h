// What every puzzle room shares on top of the game room: the mini-games (the rose garden, the
// hedge maze, the placing rooms and the rest) are rooms like any other to the investigation,
// which learns that one was won only through a room item the puzzle makes visible.
//
// CPuzzleRoom gives each puzzle class:
//   - the Init gate (the room configured and the resource hub done loading) and the Reset guard
//     (a room without its items is left alone), so a class reads its sections only when its
//     items exist;
//   - look-ups of items and sounds that a puzzle may lack: a missing one is null, logged once
//     per room with the class's prefix ("KnotGardenPuzzle: ..."), and the caller skips its step;
//   - the completed flag (cleared by Reset) and the start state that Reset leaves to be built at
//     the next Enter (random placements and the like), so that a game saved before the first
//     visit builds it then and one saved after keeps it: both are saved by the class, where its
//     record has them;
//   - completion: Solve withdrawn, the completion sound, and the completion item shown through
//     the scene, which is what story events wait for; Solve puts everything in place at once
//     and completes the same way;
//   - the save convention for the puzzle's own fields after the game room's record: the room's
//     part is applied only when the puzzle's fields behind it read whole (ReadOwnFields on a
//     copy of the reader), so a record cut short changes nothing.
//
// The section checks, the value parsers and the item lists of the puzzles' records are the
// rooms' own (spygame/scene/room_funcs.h). The numbers a puzzle takes from its data go through
// the rooms' one bounded reader (spygame/scene/held_numbers.h), with the ranges shared here: a
// number that is no finite one, or outside the range its use can take, is said once and a sane
// value taken. Main thread only.
#pragma once

#include "spygame/rooms/room_base.h"
#include "spygame/scene/held_numbers.h"
#include "spygame/scene/room_funcs.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class aOptionsFile;
class aParticleSystem;
class aSound;
class CPersonage;
class CSpyItem;

class CPuzzleRoom : public CRoomBase {
public:
    // solveEnabled: the class offers the Solve button (its property, and the value Reset brings
    // back).
    CPuzzleRoom(const CRoomServices& services, bool solveEnabled);
    ~CPuzzleRoom() override;

    // The value of the key in the room ini's [Sounds], fetched as the room's sound (its own group,
    // then the global one); null, and nothing logged, without the section or the key.
    aSound* GetSoundFromIni(aOptionsFile& ini, const std::string& key);

    // Rooms without their items are left alone; otherwise the game room's Reset, the completed
    // flag cleared, the start state left to be built, then ResetPuzzle.
    void Reset() override;
    // The room's Enter; then, when the start state is still to be built, BuildStartState.
    void Enter(const std::string& investigationName, CSpyItem* itemToPass) override;
    // The game room's Solve first (its passes over the room's items, the room solved, Solve no
    // longer offered), unless the class's own steps stand in for it (RunsRoomSolve); then nothing
    // more once completed; else SolvePuzzle puts every part in its solved place and the puzzle
    // completes; the room counts as solved and no longer offers Solve.
    void Solve() override;

    // A pause of a puzzle room is at most this many seconds: a room that waits longer for its
    // bird, its beetle or its owl looks stuck to the player, and one of the billions of seconds a
    // hand-written number can give never comes back.
    static constexpr float kMaxPauseSeconds = 600.0f;
    // A key is turned in its lock at most this many times before its door opens.
    static constexpr int kMaxKeyTurns = 100;
    // The side a room without its background picture is taken to have.
    static constexpr int kNoPictureSide = static_cast<int>(kMaxPictureSide);

    bool IsCompleted() const { return m_completed; }
    bool IsStartStateToBuild() const { return m_startStateToBuild; }

protected:
    // The Init gate: the room is configured and every queued resource has loaded. A puzzle's
    // Init reads nothing when it fails.
    bool CanInit() const;
    // The Reset guard: the room has its items (loaded, idle or in play).
    bool CanReset() const;

    // The input server's state of the mouse button (0 left, 1 right, 2 middle): 0 up, 1 released
    // in this frame, 2 pressed in this frame, 3 held; 0 without input.
    int ButtonState(int button) const;
    // Where a record's references to items of other rooms resolve: the rooms manager, or, for a
    // room without one, a lookup that reads every reference as no item.
    CRoomItemLookup& SavedItemLookup();
    // "<class>: <text>", once per room for one text.
    void LogOnce(const std::string& text);
    // The reader of the room's numbers: what it holds or refuses is said once, as LogOnce says.
    HeldNumbers Numbers();
    // The ranges the rooms' numbers share: seconds of a pause (0 to kMaxPauseSeconds); a place in
    // the room's picture and an offset across it either way (its width and height, or
    // kNoPictureSide without one); a count of things looked up among the room's items (0 to as
    // many items as it holds).
    static NumberRange SecondsRange() { return {0, kMaxPauseSeconds}; }
    NumberRange RoomXRange() const;
    NumberRange RoomYRange() const;
    NumberRange OffsetXRange() const;
    NumberRange OffsetYRange() const;
    NumberRange ItemCountRange() const;
    // A point of the room's picture, an offset across it, and a scale ("x y"; the numbers the
    // text lacks are those of absent): each number a finite one held into its range, one that is
    // no number taken as 0 (1 for a scale).
    aVector2 ReadPlace(const std::string& key, const std::string& text, aVector2 absent = {0, 0});
    aVector2 ReadOffset(const std::string& key, const std::string& text, aVector2 absent = {0, 0});
    aVector2 ReadScale(const std::string& key, const std::string& text, aVector2 absent = {1, 1});
    // A flag written as a number (the value's text): 0 or 1. Another number is on when nonZero
    // (the flag is any number but 0), else off (the flag is exactly 1), and said; one that is no
    // number is off, as a number read from it would be, and said; absent for no number at all.
    bool ReadFlag(const std::string& key, const std::string& text, bool absent, bool nonZero);
    // A pause of the key's seconds: one that is no finite number would never run out and stop
    // what waits on it for good, so it is 0, said once.
    float FiniteSeconds(float seconds, const std::string& key);
    // The room's item of the name; null, logged once, when the room has none.
    CSpyItem* FindItem(const std::string& name);
    // The room's item of the name or null, logged by nobody: for items a puzzle may well lack.
    CSpyItem* FindOptionalItem(const std::string& name);
    // The room's sound of the name (its group, then the global one); null, logged once, when there
    // is none.
    aSound* FindSound(const std::string& name);
    // A particle system of its own made from the room's definition of the name (its group, then the
    // global one) and emptied; null, logged once, when there is none.
    std::shared_ptr<aParticleSystem> FreshParticles(const std::string& name);
    // The completion item made visible (its won state follows); false, logged once, when the room
    // has no such item.
    bool ShowWinItem(const std::string& name);
    // The investigation's current personage; without a personages manager, the room's own.
    CPersonage* Personage() const;
    // The current personage's pick script of the named counting item (what a puzzle hands over
    // as its parts fall into place, the number still to do in the name); then, in a room on the
    // screen, the notepad shows what it changed: such a script counts the room's task down, and
    // the player reads it in the room. Nothing for a name the personage has no script for.
    void RunCountingScript(const std::string& item);
    // A carried item that the inventory strip handed over (the strip no longer holds it) goes
    // back into the current personage's inventory: its place is there, not in the scene of the
    // room it came from, where it would stand at its initial position and be lost to the player.
    // False, and nothing done, for any other item or without a personage. The caller clears the
    // cursor.
    bool ReturnToInventory(CSpyItem* item);
    // An item list of the puzzle's record (save_item_list's blob), resolved through the rooms
    // manager; without one every reference is read as no item.
    bool LoadItemList(aByteReader& in, std::vector<CSpyItem*>& items);

    // The class's own steps of Reset, of the first Enter after it, and of Solve (which puts
    // every part in its solved place at once and calls Complete).
    virtual void ResetPuzzle() {}
    virtual void BuildStartState() {}
    virtual void SolvePuzzle() {}
    // Whether Solve begins with the game room's Solve. The classes that set the solved flag and
    // withdraw Solve themselves, without the passes over the items, say false.
    virtual bool RunsRoomSolve() const { return true; }
    // The puzzle is won: Solve withdrawn, the sound played (null: none), the completion item
    // made visible (a missing one logged once), the completed flag set.
    void Complete(const std::string& winItem, aSound* sound);

    // The class's own fields behind the game room's record: a class reads them into its own
    // staging in ReadOwnFields (false: the bytes do not hold them) and takes them in
    // ApplyOwnFields once the whole record has read. The base has none.
    virtual bool ReadOwnFields(aByteReader& in);
    virtual void ApplyOwnFields();
    bool IsRecordTailWhole(aByteReader& rest) override;

public:
    // The game room's record, then the class's own fields (ReadOwnFields, ApplyOwnFields); a
    // record that does not read whole changes nothing.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;

    // Saved by the class where its record has them.
    bool m_completed = false;
    bool m_startStateToBuild = false;

private:
    std::set<std::string> m_loggedOnce;
};
