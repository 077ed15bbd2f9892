// The collecting rooms: the player carries scene objects on the cursor, one at a time, to a
// single drop zone (the target item). An object dropped on it is hidden and its paired item
// shows at the drop zone, with a short scale pulse; an object dropped anywhere else goes back,
// visible, to where it was taken. The rooms have no completion item of their own: story events
// wait for the paired items the deliveries showed, and Solve shows the listed win items.
//
// cFireFlieRoom plays the same game with fireflies: every Reset sets the caught fireflies (the
// paired items) into the target rectangle at the target zoom, and the three particle items
// "#H_PS_SQUARE1".."3" each show once after a random delay. It draws through the collecting
// room and has no curve editor: one handed neither curves nor input would draw nothing and take
// nothing, and would only bring a developer tool's pop-up menus into every firefly room, with
// their system font made in the graph server (by the first menu alive, dropped there by the
// last, so that the room would have to go before the graph server).
//
// room.ini [Options]: mAnimate (exactly 1: the pulse, the default; any other value: none),
// TargetItem (the drop zone), every other non-empty key a placement "<carried item>=<paired
// item>" (a later line of the same key replaces the earlier one). room_ext.ini [Options]
// winItems (a list). room.ini [Sounds] OnReturn, OnUse. The firefly room: room.ini
// [BankFireFlies] names (a list), speed, minTimeOfSizeChanging, maxTimeOfSizeChanging,
// minItemSize, maxItemSize (kept, unused), tagetRect ("x y w h"), tagetZoom ("x y"); [Particles]
// Time1..Time3, the longest delays in seconds.
//
// What the data lacks is logged once with the class's prefix and its step skipped: no
// TargetItem (or one the room lacks) means every drop returns the object; a placement whose
// paired item the room lacks is never delivered (the object returns); win items and fireflies
// the room lacks are left out; a firefly number (speed, the size times and sizes) that is no
// finite number is 0.
//
// Saved: the game room's record only. What the player achieved lives in the items' visibility
// and places, which the room's item manager saves (a pulse still running is ended first).
#pragma once

#include "ox3k/gfx/a_trajectory.h"
#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/toolkit/item_faders.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class cBonusObjectsCollectorRoom : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kBonusObjectsCollectorRoom; }

    // The pulse of a delivered item.
    static constexpr float kPulseTime = 0.4f;
    static constexpr float kPulsePeak = 1.4f;

    using Placements = std::map<std::string, CSpyItem*>;

    explicit cBonusObjectsCollectorRoom(const CRoomServices& services);
    ~cBonusObjectsCollectorRoom() override;

    std::string GetClassName() const override;
    // Rooms without their items are left alone; otherwise the game room's Reset and the pulse
    // stopped.
    void Reset() override;
    // The pulse advances, then the room's Update.
    RoomState Update(float seconds, bool paused) override;
    // An object of the placements remembers where it stood.
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // Each win item shown, then the game room's Solve.
    void Solve() override;
    // On a left press with a placed object on the cursor: delivered on the target, else
    // returned.
    void OnUseCursorItem(float seconds) override;
    void BuildItemsToFind() override;
    // The game room's Init and the [Options] parts only through the gate; the pulse and the two
    // sounds on every call.
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The pulse is not saved, and the items' records (written before the room's) hold their
    // scale and place: a pulse still running ends first, so that a continued game does not keep
    // the shown item enlarged.
    void SaveChildren(SaveLoadSystem& system) override;

    const Placements& GetPlacements() const { return m_placements; }
    const CSpyItem* GetTargetItem() const { return m_target; }
    aVector2 GetReturnPosition() const { return m_returnPosition; }
    bool IsAnimated() const { return m_animate; }
    const cAnimateItems& GetPulse() const { return m_pulse; }
    const std::vector<std::string>& GetWinItems() const { return m_winItems; }

protected:
    // A sound of the global group; null when it has none.
    aSound* GlobalSound(const std::string& name);

private:
    void ReadOptions();
    void Deliver(CSpyItem& carried, CSpyItem& paired);
    // Back into the inventory when the strip handed it over, else shown at the return position
    // with its shadow; the return sound (or the game's bad click).
    void Return(CSpyItem& carried);

    Placements m_placements;
    CSpyItem* m_target = nullptr;
    aVector2 m_returnPosition{0, 0};
    bool m_animate = true;
    cRoomTransform m_transform;
    cAnimateItems m_pulse;
    std::vector<std::string> m_winItems;
    aSound* m_returnSound = nullptr;
    aSound* m_useSound = nullptr;
};

class cFireFlieRoom : public cBonusObjectsCollectorRoom {
public:
    static const char* GetClassStaticName() { return room_class::kFireFlieRoom; }

    // The items that show once each after their random delay.
    static constexpr std::array<const char*, 3> kParticleItems = {"#H_PS_SQUARE1", "#H_PS_SQUARE2", "#H_PS_SQUARE3"};

    struct FireFly {
        CSpyItem* item = nullptr;
        // Never loaded; nothing moves the fireflies along it.
        aTrajectory trajectory;
        float speed = 0;
        float reserved[2] = {0, 0};
    };

    explicit cFireFlieRoom(const CRoomServices& services);
    ~cFireFlieRoom() override;

    std::string GetClassName() const override;
    // The collecting room's Reset; every firefly set to the target rectangle's corner at the
    // target zoom; new particle delays (0 without [Particles]).
    void Reset() override;
    // While the room is active each hidden particle item's delay runs down and it shows when the
    // delay is used up; then the collecting room's Update.
    RoomState Update(float seconds, bool paused) override;
    // Nothing unless the gate passes; then the collecting room's Init and [BankFireFlies].
    void Init(CInvDockets* dockets, CInvCards* cards) override;

    const std::vector<FireFly>& GetFireFlies() const { return m_fireFlies; }
    const aRect16& GetTargetRect() const { return m_targetRect; }
    aVector2 GetTargetZoom() const { return m_targetZoom; }
    const std::array<float, 3>& GetCountdowns() const { return m_countdowns; }

private:
    void ReadBank();

    std::vector<FireFly> m_fireFlies;
    aRect16 m_targetRect{0, 0, 0, 0};
    aVector2 m_targetZoom{1, 1};
    float m_minTimeOfSizeChanging = 0;
    float m_maxTimeOfSizeChanging = 0;
    float m_minItemSize = 0;
    float m_maxItemSize = 0;
    std::array<float, 3> m_countdowns{0, 0, 0};
};
