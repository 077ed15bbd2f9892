// The garden fountain: the player repairs it in three steps. Dirt items are clicked away (each
// fades out over a second, "fountain_dirt_clean"); the loose tap "#N_FINDKRAN", carried on the
// cursor, is dropped onto the picture of the fitted tap (KranAni shows, the bare axis
// "#N_KRAN_AXIS" hides, "fountain_set_crane"); then the left button is held on the tap to turn it
// ("fountain_rotate_crane" loops while it turns). The turning runs through three stages of
// KranRotateTime / 3 each, counted only once the dirt is clean: stage 1 fades the starting spray
// out and the first water particles in ("fountain_water_drop1" loops), stage 2 the second set
// with the small water ("fountain_water_drop2"), stage 3 the third set with the main water
// ("fountain_water_drop3") and shows "REPAIR_FOUNTAIN", the item the story waits for. Stages 1
// and 2 end the hold: the button must be let go (which shows the tap again) and pressed anew.
//
// room.ini [FountainOptions], read at every Reset: KranRotateTime ("%f" seconds), KranAni,
// VodaAni, SmallVodaAni, PSFountainStart (item names), PSPrefix and PSSecondIndexCount (the
// particle items of stage s are PSPrefix + s + j, j from 0 to the count less one), DirtPrefix and
// DirtCount (the dirt items are DirtPrefix + i, i from 1 to the count).
//
// Incomplete data is said once with the class's prefix and its step skipped: a missing item or
// sound, an animation item without frames and a particle item without its system count as
// missing. Without the tap's picture the tap fits nowhere and never turns; without either water
// the stage goes on without it. The items are found by their names among the room's items, so a
// count far beyond the room costs nothing.
//
// Saved after the game room's record: f32 turned, f32 KranRotateTime, the dirt fader, the water
// fader, the particle fade-in and the particle fade-out (cItemsFader's blob each), then the nine
// flags of Flag as bytes in that order.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CFountainGardenPuzzle : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kFountainGardenPuzzle; }

    // The nine flags, in the order of the record.
    enum Flag : int {
        kDirtClean,
        kStage1Done,
        kStage2Done,
        kStage3Done,
        kReleasePending,
        kTurning,
        kDrop1Playing,
        kDrop2Playing,
        kDrop3Playing,
        kFlagCount,
    };

    // The tap turns while the mouse lies in this square, this far from the tap's position.
    static constexpr float kHotAreaDx = 15.0f;
    static constexpr float kHotAreaDy = 18.0f;
    static constexpr float kHotAreaSize = 33.0f;

    explicit CFountainGardenPuzzle(const CRoomServices& services);
    ~CFountainGardenPuzzle() override;

    std::string GetClassName() const override;
    // The seven sounds, after the game room's Init.
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The room's Enter; the rotate sound starts looped (paused unless the tap turns), and each
    // drop sound whose flag is set loops.
    void Enter(const std::string& investigationName, CSpyItem* itemToPass) override;
    RoomState Update(float seconds, bool paused) override;
    // The loose tap dropped on its place fits; dropped anywhere else it goes back.
    void OnUseCursorItem(float seconds) override;
    // While dirt is left, a press on an item clears the dirt it is (or does nothing); a press on
    // the fitted tap is the turning's.
    void OnMouse(float seconds) override;
    // The game room's Solve: the fountain offers none of its own.
    void Solve() override;
    void StopSounds() override;
    // The room's Unload; the puzzle then forgets the items and sounds that went with it.
    void Unload() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // No dirt item is visible (true without dirt).
    bool IsDirtClean() const;
    // The stage's particle items (1 to 3) fade in (fade) or are hidden.
    void ShowParticles(int stage, bool fade);
    void FadeOutParticles(int stage);
    // Every visible particle item, and the waters and the starting spray when visible.
    void PauseParticles(bool paused);
    // One frame of the tap under the mouse.
    void TurnTap(float seconds);

    bool GetFlag(Flag flag) const { return m_flags[flag]; }
    float GetTurned() const { return m_turned; }
    float GetRotateTime() const { return m_rotateTime; }
    const std::vector<CSpyItem*>& GetDirt() const { return m_dirt; }
    // The particle items found for the stage (1 to 3), in the order of j.
    const std::vector<CSpyItem*>& GetParticles(int stage) const;
    const cItemsFader& GetDirtFader() const { return m_dirtFader; }
    const cItemsFader& GetWaterFader() const { return m_waterFader; }
    const cItemsFader& GetParticleFadeIn() const { return m_particleFadeIn; }
    const cItemsFader& GetParticleFadeOut() const { return m_particleFadeOut; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    // Plays once, or looped, when there is a sound.
    static void PlaySoundIfLoaded(aSound* sound);
    static void PlaySoundLoopedIfLoaded(aSound* sound, bool loop);
    // Starts the sound looped and pauses it at once, so that turning can resume it.
    static void PrepareLoopedSound(aSound* sound);
    static void StopSound(aSound* sound);
    static void PauseSound(aSound* sound, bool paused);

    // The item of the name the options give; null, said once, when the room lacks it or cannot
    // show it (an animation without frames, particles without their system).
    CSpyItem* FindShowable(const std::string& name);
    // Null, said once, for an item the room cannot show.
    CSpyItem* Showable(CSpyItem* item);
    // The dirt and the particle items from the room's items; a shortfall said once a group.
    void CollectDirt(const std::string& prefix, i32 count);
    void CollectParticles(const std::string& prefix, i32 count);
    // The stage reached by the time turned (0 to 3).
    int StageReached() const;
    void RunStage(int stage);
    bool IsWaterRunning() const;
    // Stops the rotate and the three drop sounds.
    void StopLoops();
    // The sounds of a room that is active: the rotate sound ready and paused, the drops whose
    // flag is set looping.
    void StartLoops(bool rotateRunning);
    bool MouseInside(float x, float y, float width, float height) const;

    float m_turned = 0;
    float m_rotateTime = 0;
    std::array<bool, kFlagCount> m_flags{};
    bool m_noSectionSaid = false;

    std::string m_kranAniName;
    std::string m_vodaAniName;
    std::string m_smallVodaAniName;
    std::string m_particlePrefix;
    std::string m_fountainStartName;
    CSpyItem* m_kranAni = nullptr;
    CSpyItem* m_vodaAni = nullptr;
    CSpyItem* m_smallVodaAni = nullptr;
    CSpyItem* m_fountainStart = nullptr;
    std::vector<CSpyItem*> m_dirt;
    std::array<std::vector<CSpyItem*>, 3> m_particles;

    cItemsFader m_dirtFader;
    cItemsFader m_waterFader;
    cItemsFader m_particleFadeIn;
    cItemsFader m_particleFadeOut;

    aSound* m_soundDirtClean = nullptr;
    aSound* m_soundRotate = nullptr;
    aSound* m_soundSetCrane = nullptr;
    std::array<aSound*, 3> m_soundDrops{};
    aSound* m_soundClickBad = nullptr;

    // What a record read, until the whole record has read.
    struct Staged {
        float turned = 0;
        float rotateTime = 0;
        std::array<cItemsFader, 4> faders;
        std::array<bool, kFlagCount> flags{};
    };
    std::unique_ptr<Staged> m_staged;
};
