// The rose garden: the player takes the spray from the scene onto the cursor and sprays a garden
// of rose bushes (CFlowerManager) until every bush has grown to full height and bloomed. A left
// press sprays once (a hiss and two particle bursts at the mouse, whether a bush is hit or not);
// a right press puts the spray back where it stood. When the garden has bloomed and no leaf is
// still falling, the spray is taken away, "#N_FINAL" fades in over a second and then
// "GAME_COMPLETE", the item the story waits for, shows.
//
// Phases: 2 growing, 0 finishing (the final picture fading in), 1 complete.
//
// room.ini: [FlowerResources] and [FlowerGeneration] (the garden's parts and its generation),
// [PuzzleOptions] SprayItem (the spray's item), SprayRect ("w h", the area one spray hits),
// SprayRectDeltaMouse ("dx dy", the area's centre from the mouse). Particles "SprayRose1" and
// "SprayRose2" of the room's group; sounds "hiss", "leaf_unfurl", "rose_grow", "rose_growed".
//
// Saved after the game room's record: the fader's record, i32 phase, the garden's record.
#pragma once

#include "spygame/puzzles/flower_manager.h"
#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"

#include <memory>
#include <string>

class aParticleSystem;

class CKnotGardenPuzzle : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kKnotGardenPuzzle; }

    enum Phase : i32 {
        kFinishing = 0,
        kComplete = 1,
        kGrowing = 2,
    };

    explicit CKnotGardenPuzzle(const CRoomServices& services);
    ~CKnotGardenPuzzle() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // A new garden, phase 2, the spray bursts stopped.
    void Reset() override;
    RoomState Update(float seconds, bool paused) override;
    void OnUseCursorItem(float seconds) override;
    void SetOffset(aVector2 offset, const aRect16* clip) override;
    // Only scales from 0.5 to 1 in both directions; any other is ignored, by the room too.
    void SetScale(aVector2 scale, bool keepCentre) override;
    void DrawItems() override;
    // The bushes shoot up and bloom by themselves; the completion follows as in play.
    void Solve() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    Phase GetPhase() const { return m_phase; }
    CFlowerManager& GetGarden() { return m_garden; }
    const aRect16& GetSprayRect() const { return m_sprayRect; }
    // The first (0) or second (1) spray burst; null when the room has no such particles.
    const aParticleSystem* GetSprayBurst(int i) const { return (i == 0 ? m_spray1 : m_spray2).get(); }

protected:
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    // Off the cursor when it carries the spray, and out of the scene.
    void TakeSprayAway();

    std::string m_sprayItem;
    aRect16 m_sprayRect{0, 0, 0, 0};
    i32 m_sprayDeltaX = 0;
    i32 m_sprayDeltaY = 0;
    std::shared_ptr<aParticleSystem> m_spray1;
    std::shared_ptr<aParticleSystem> m_spray2;
    cItemsFader m_fader;
    CFlowerManager m_garden;
    Phase m_phase = kGrowing;
    aSound* m_hiss = nullptr;
    aSound* m_leafDrop = nullptr;
    aSound* m_grow = nullptr;
    aSound* m_bloom = nullptr;

    // What a record read, until the whole record has read.
    struct Staged {
        cItemsFader fader;
        i32 phase = kGrowing;
        CFlowerManager garden;
    };
    std::unique_ptr<Staged> m_staged;
};
