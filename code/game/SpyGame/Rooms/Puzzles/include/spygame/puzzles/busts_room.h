// The busts room: the player carries objects on the mouse cursor and uses them on the busts of
// the scene. Whether an object fits is the room contract's (the items' UsedItem keys and the
// personage's item scripts); the room adds around it:
//   - listed objects used on the wrong item go back where they lay (plus the room offset) and
//     show again, with the return sound;
//   - while an object with a hot spot is carried over an item that takes objects, a faint copy
//     of it is drawn on that item;
//   - a successful use of a listed object ends the puzzle: animations restart and particle
//     emitters stop (their emitter lives are kept, once, and put back at every Reset);
//   - sounds loop while their items are visible.
// The parlor is the same room that never draws one named item.
//
// room.ini [Options] cursorItemsToHideIfBadUse (and each listed item's own section's hot_spot),
// [Anim] restartAnim and killEmiter, [Sounds] OnReturn, [LoopedSounds]; room_ext.ini [Options]
// winItems (shown by Solve); the parlor's [userItem] item. Names of items the room lacks are
// logged once and dropped from their list.
//
// The record puts the room's own fields BEFORE the game room's record:
//   u8 done, u32 count, count x f32 saved emitter lives, then the CRoomBase record.
// It is applied only when all of it reads, so a record cut anywhere changes nothing.
// Main thread only.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/ambient_anims.h"
#include "spygame/toolkit/hot_spots.h"

#include <string>
#include <vector>

class cBustsRoom : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return "BustsRoom"; }

    explicit cBustsRoom(const CRoomServices& services);
    ~cBustsRoom() override;

    // Own fields first, then the game room's record; nothing applied unless the whole reads.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    std::string GetClassName() const override;
    // In every state: the game room's Reset (which guards itself), the kept emitter lives put
    // back, the emitters restarted and run ahead 100 s, the looped sounds stopped, not done.
    void Reset() override;
    void Enter(const std::string& investigationName, CSpyItem* itemToPass) override;
    RoomState Update(float seconds, bool paused) override;
    void DrawCursorItem() override;
    // Without an offset (or without an item) the item hangs by its hot spot, (0, 0) without one.
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // The win items shown, then the game room's Solve.
    void Solve() override;
    void OnUseCursorItem(float seconds) override;
    // The items, then the preview of the carried object on the item under the mouse.
    void DrawItems() override;
    void StopSounds() override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The room's Unload; the items and sounds it named are gone with it, so its lists are emptied
    // (the kept emitter lives stay) until Init reads them again: a Reset in the unloaded state
    // then touches nothing.
    void Unload() override;

    bool IsDone() const { return m_completed; }
    const std::vector<float>& GetSavedEmitterLives() const { return m_savedLives; }
    const cLoopedSounds& GetLoopedSounds() const { return m_looped; }

protected:
    // Nothing follows the game room's record.
    bool IsRecordTailWhole(aByteReader& rest) override;

private:
    // The names' items the room has; the others logged once and dropped.
    std::vector<CSpyItem*> ItemsOf(const std::vector<std::string>& names);
    // The particle system of the item's main object; null (logged once) without one.
    aParticleSystem* EmitterOf(CSpyItem* item);
    // The end of the puzzle without its lives taken: animations restarted, emitters stopped.
    void ApplyEnd();

    std::vector<std::string> m_returnNames;
    std::vector<CSpyItem*> m_restart;
    std::vector<CSpyItem*> m_emitters;
    std::vector<float> m_savedLives;
    std::vector<CSpyItem*> m_winItems;
    HotSpotMap m_hotSpots;
    aSound* m_returnSound = nullptr;
    cLoopedSounds m_looped;
};

class cRoomParlor : public cBustsRoom {
public:
    static const char* GetClassStaticName() { return "RoomParlor"; }

    explicit cRoomParlor(const CRoomServices& services);
    ~cRoomParlor() override;

    std::string GetClassName() const override;
    // Every item in drawing order but the hidden one; no preview.
    void DrawItems() override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;

    const std::string& GetHiddenItem() const { return m_hiddenItem; }

private:
    std::string m_hiddenItem;
};
