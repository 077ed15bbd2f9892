// The bluebird on the village green: a bird comes and goes at random points of a landing line
// and the player has to click it while it sits or flies off. A caught bird shows "CATCH_BIRD",
// the item the story waits for, fades out over a second and stays away.
//
// The bird is drawn by ordinary room items: each of its three animations ("BlueBirdAnimation1"
// flying in, "BlueBirdAnimation2" perched, "BlueBirdAnimation3" flying out) is a run of frame
// items, each an animated item played once before the next takes its place.
//
// States: 0 hidden (the hide timer runs down), 1 flying in, 2 perched (a wait, the perched
// animation, the same wait again), 3 flying out (then 0 with new random times), 4 finished
// (caught, solved, or a room without "CATCH_BIRD"). A press of any button on a frame of the
// bird catches it in states 2 and 3 only.
//
// room.ini: [BlueBird] BirdHideTime "min max", BirdStayTime "min max", LinePos "x1 y1 x2 y2",
// AnimationPrefix, Animations (section names); each animation's section: Animations, the
// tokens whose items AnimationPrefix + token are its frames. Sounds "bluebird_fly_in",
// "bluebird_fly_out" and "bluebird_catch" are the room's sounds of those names.
//
// Random draws (the engine's generator): the hide time then the stay time at Reset and after
// each visit; the landing point when the bird sets off, one of ten points from (x1, y1) towards
// (x2, y2).
//
// Saved after the game room's record: f32 hide timer, f32 stay time, f32 first wait, f32 second
// wait, u8 first phase, u8 caught, i32 state, i32 frame index of each animation in list order
// (the list comes from the room data), then the fader's blob.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"

#include <memory>
#include <string>
#include <vector>

class CVillageGreenPuzzle : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kVillageGreenPuzzle; }

    enum State : i32 {
        kHidden = 0,
        kFlyingIn = 1,
        kPerched = 2,
        kFlyingOut = 3,
        kFinished = 4,
    };

    // One animation of the bird: its frames shown one after the other at one place.
    struct BirdAnimation {
        std::string name;
        i32 frameIndex = 0;
        std::vector<CSpyItem*> frames;

        // The frames of the list (items of the room named prefix + token; a missing one is said
        // once and left out), each moved to the top of the drawing order; then Hide.
        void Load(const std::string& frameList, CVillageGreenPuzzle& room);
        // Back at the first frame; every frame restarted, paused and hidden.
        void Hide();
        // Hide; the first frame at the position, playing and shown.
        void Start(aVector2 position);
        // True while the current frame plays; false once the last has stopped; otherwise the
        // next frame takes over at the same place and true. Without frames, false.
        bool Step();
        void SetPaused(bool paused);
        bool ContainsItem(const std::string& itemName) const;
        CSpyItem* Current() const;
    };

    explicit CVillageGreenPuzzle(const CRoomServices& services);
    ~CVillageGreenPuzzle() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The room's Unload; the frames, the fading frame and the sounds are gone with it, so the
    // animations and the fader are emptied until Reset builds them again.
    void Unload() override;
    RoomState Update(float seconds, bool paused) override;
    void OnMouse(float seconds) override;
    // The game room's Solve; a bird not yet caught is caught at once, its animations hidden.
    void Solve() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    void RandomizeTimes();
    void StartAnimation(const std::string& animName, aVector2 position);
    bool StepAnimation(const std::string& animName);
    void HideAnimation(const std::string& animName);
    void PauseAnimation(const std::string& animName, bool paused);

    State GetBirdState() const { return m_birdState; }
    float GetHideTimer() const { return m_hideTimer; }
    float GetStayTime() const { return m_stayTime; }
    float GetFirstWait() const { return m_firstWait; }
    float GetSecondWait() const { return m_secondWait; }
    bool IsFirstPhase() const { return m_firstPhase; }
    bool IsCaught() const { return m_caught; }
    aVector2 GetBirdPosition() const { return m_birdPosition; }
    const std::vector<BirdAnimation>& GetAnimations() const { return m_animations; }
    const cItemsFader& GetFader() const { return m_fader; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    BirdAnimation* FindAnimation(const std::string& animName);
    // The animation that shows the bird in the state (null in states 0 and 4).
    BirdAnimation* ShowingAnimation();
    // A pair of seconds from the section's key; values that are no finite number are 0, said once.
    void ReadSeconds(const char* key, float (&out)[2]);
    void Catch(BirdAnimation& caught);

    State m_birdState = kHidden;
    float m_hideTimer = 0;
    float m_birdHideTime[2] = {0, 0};
    float m_stayTime = 0;
    float m_firstWait = 0;
    float m_secondWait = 0;
    float m_birdStayTime[2] = {0, 0};
    bool m_firstPhase = false;
    bool m_caught = false;
    aVector2 m_birdPosition{0, 0};
    float m_linePos[4] = {0, 0, 0, 0};
    std::string m_animationPrefix;
    std::vector<BirdAnimation> m_animations;
    cItemsFader m_fader;
    aSound* m_soundFlyIn = nullptr;
    aSound* m_soundFlyOut = nullptr;
    aSound* m_soundCatch = nullptr;

    // What a record read, until the whole record has read.
    struct Staged {
        float hideTimer = 0;
        float stayTime = 0;
        float firstWait = 0;
        float secondWait = 0;
        bool firstPhase = false;
        bool caught = false;
        i32 state = kHidden;
        std::vector<i32> frameIndexes;
        cItemsFader fader;
    };
    std::unique_ptr<Staged> m_staged;
};
