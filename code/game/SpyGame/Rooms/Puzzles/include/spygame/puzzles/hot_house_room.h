// The hot house: objects carried on the mouse cursor are used on items of the scene. A right use
// fades the carried object out while another item fades in over the same 0.3 s, with a sound of
// its own; a wrong use sends the object back where it lay. Every rule is the investigation's
// (room_ext.ini), so one scene plays differently in different investigations:
//   [UseItemToItem]  carried item = item it is used on (matched without regard to case)
//   [ShowItemOnUse]  carried item = item that appears
//   [SoundOnUse]     carried item = sound played as it appears (only with a [ShowItemOnUse] line)
//   [Options]        winItems, shown by Solve
// A later key of the same name replaces the earlier. Names the room lacks are logged once (with
// the class prefix) and the step needing them is skipped. With no [UseItemToItem] every drop is
// left to the room contract.
//
// A right use without a [ShowItemOnUse] line only hides the object: its vanish fade waits until a
// later use starts both fades or Reset ends it. The room has no record of its own; a save ends
// any cross-fade first, so the record holds the item that was appearing as shown, and a load
// drops the fades under way without finishing them.
// Main thread only.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"

#include <map>
#include <string>
#include <vector>

class cHotHouseRoom : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kHotHouseRoom; }
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr u32 kClear = 0x00FFFFFF;
    static constexpr u32 kOpaque = 0xFFFFFFFF;
    // Far past any fade: what ends one at once.
    static constexpr float kEndSeconds = 2000.0f;

    explicit cHotHouseRoom(const CRoomServices& services);
    ~cHotHouseRoom() override;

    std::string GetClassName() const override;
    // In every state: both fades ended and emptied, then the game room's Reset.
    void Reset() override;
    RoomState Update(float seconds, bool paused) override;
    // The win items shown in list order, then the game room's Solve.
    void Solve() override;
    void OnUseCursorItem(float seconds) override;
    // The scene, then, while both fades run, the items of both in front of it.
    void DrawItems() override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // Any cross-fade ended before the items are saved, so that the appearing item is saved shown.
    void SaveChildren(SaveLoadSystem& system) override;
    // The fades let go of the items before the room's items go.
    void Unload() override;

    const std::map<std::string, std::string>& UseTable() const { return m_use; }
    const std::map<std::string, std::string>& ShowTable() const { return m_show; }
    const std::map<std::string, std::string>& SoundTable() const { return m_sound; }
    const std::vector<std::string>& WinList() const { return m_winList; }
    const cAnimHidingByColor& AppearFade() const { return m_appear; }
    const cAnimHidingByColor& VanishFade() const { return m_vanish; }

protected:
    // A loaded record (the room keeps no fields of its own) ends nothing but drops the fades.
    void ApplyOwnFields() override;

private:
    // The use rules' targets are matched without regard to case.
    bool HasItemNoCase(const std::string& name) const;
    void ReadTable(const char* section, std::map<std::string, std::string>& table);
    // The appearing items shown for good, both fades run to their end and emptied.
    void EndFades();
    // The cursor emptied; the object back into the inventory when the strip handed it over,
    // else shown at its initial place through the room's transform, its shadow following it.
    void SendBack(CSpyItem* object);

    cRoomTransform m_transform;
    cAnimHidingByColor m_appear;
    cAnimHidingByColor m_vanish;
    std::map<std::string, std::string> m_use;
    std::map<std::string, std::string> m_show;
    std::map<std::string, std::string> m_sound;
    std::vector<std::string> m_winList;
};
