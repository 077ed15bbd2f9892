// The portrait hall's hidden picture: once the story shows "BENDING_2", the picture's numbered
// parts come loose and fall through the room under gravity and a changing wind, each part's item
// following a loose body of the room's physics, until it has fallen below the bottom of the
// background and stops there. The room has nothing to win: the story decides what follows.
//
// room.ini: [PHMAN] the physics world, [PHMAN:MIN_DEF] and [PHMAN:MAX_DEF] the body templates,
// [PHMAN:RWG] the wind; [PicOptions] CountParts and PrefixParts: the parts are the items
// PrefixParts + n, n from 0 to CountParts - 1, each with a body read from the section of its name.
//
// Entering the room moves the falling parts on by 10 s at once, as if they had gone on falling
// while the player was away.
//
// Saved after the game room's record: the fade-in fader's blob (no entries: nothing fades). The
// bodies are not saved: Reset rebuilds them, and the items hold where the parts are.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"
#include "spygame/toolkit/physics.h"

#include <memory>
#include <string>
#include <vector>

class CPortraitHallHiddenPicture : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kPortraitHallHiddenPicture; }

    explicit CPortraitHallHiddenPicture(const CRoomServices& services);
    ~CPortraitHallHiddenPicture() override;

    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    std::string GetClassName() const override;
    void Enter(const std::string& investigationName, CSpyItem* itemToPass) override;
    RoomState Update(float seconds, bool paused) override;
    // The bodies move with the room, by the change of its offset.
    void SetOffset(aVector2 offset, const aRect16* clip) override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;

    const PHYSICS::cPhysicsManager& GetPhysics() const { return m_physics; }
    const cRandomWindGenerator& GetWind() const { return m_wind; }
    const cItemsFader& GetFader() const { return m_fader; }
    i32 GetCountParts() const { return m_countParts; }
    const std::string& GetPrefixParts() const { return m_prefixParts; }
    // The numbers of the parts the room has an item for, rising.
    const std::vector<i32>& GetPartNumbers() const { return m_partNumbers; }
    std::string PartName(i32 n) const;

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    // The numbers n from 0 to CountParts - 1 whose part item the room has, found from the room's
    // items so that a huge count costs nothing.
    void CollectParts();

    PHYSICS::cPhysicsManager m_physics;
    cRandomWindGenerator m_wind;
    cItemsFader m_fader;
    i32 m_countParts = 0;
    std::string m_prefixParts;
    std::vector<i32> m_partNumbers;
    std::unique_ptr<cItemsFader> m_stagedFader;
};
