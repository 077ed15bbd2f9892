// The bird feeding: the player takes the bucket from the scene and fills the empty feeders with
// it (a click on a hidden, empty feeder starts it filling; it fills from the bottom up in one
// second and then shows). Once every feeder has started filling, birds (CAniBird) come and go:
// each arrives, rests, pecks, rests and leaves, playing its three animation items, and stays away
// a random while. A click on a visible bird scares it: its picture fades out over a second, and
// then the current personage's script "#H_BIRDCOUNT<n>" runs, n counting down from 5 to 1. The
// room shows no completion item of its own: the scripts and the story's tests of the item
// "BIRD_PUZZLE" (which must exist for clicks on birds to count) carry the story on.
//
// The countdown never goes below 0: a catch takes its count at the click (the birds fading out
// hold one count each), so clicks beyond the counts left are not catches, and a bird whose fade
// ends after the counts are used up (Solve ran them) runs no script.
//
// Bird phases: 3 away, 0 arriving, 6 resting, 1 pecking, 7 resting, 2 leaving, 4 caught (fading
// out), 5 done (until a later catch or a countdown of 0 sends it away to come back).
//
// room.ini: [KnotGardenOptions] strVEDRO (the bucket, a cursor item), strVODA (the water shown
// beside the bucket while it is not carried), Feeders (item names), BirdAni (one section per
// bird); per bird: Res (its arrival, pecking and departure items), Pos ("x y", where they all
// stand), HideMinMax, StayMinMax ("min max" seconds); [HotSpot]: the grip point of each item
// dragged on the cursor ("x y" under the item's name). Sound "feed_full".
//
// Saved after the game room's record: the fader's record, i32 countdown, then per bird (no count:
// the birds are the data's) f32 hide min, hide max, stay min, stay max, hide left, stay time,
// stay left, i32 phase, i32 current, i32 item count and the items' references, then per feeder
// (no count) f32 fill.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/hot_spots.h"
#include "spygame/toolkit/item_faders.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CKnotGardenRoom;

// One bird of the room: its three animation items shown in turn at its place.
class CAniBird {
public:
    enum Phase : i32 {
        kArriving = 0,
        kPecking = 1,
        kLeaving = 2,
        kAway = 3,
        kCaught = 4,
        kDone = 5,
        kRestingBeforePeck = 6,
        kRestingBeforeLeave = 7,
    };

    explicit CAniBird(CKnotGardenRoom& room)
        : m_room(&room)
    {
    }

    // The bird's section: its items (hidden, paused, at its place, on top of the drawing order),
    // its time ranges, fresh times, away. Without the section it keeps no items and stays
    // inactive (phase 4).
    void LoadAnimations(const std::string& section);
    // Fresh time to stay away, then a fresh pause between animations.
    void RandomizeTimes();
    // Hides and pauses the item shown; for 0 to 2 shows that animation from its start, for 3
    // none; the phase becomes k.
    void SetPhase(i32 k);
    // Its picture paused and handed to the room's fader; caught.
    void Catch();
    // Sent away to come back later: fresh times, its picture hidden and paused, away.
    void SendAway();
    bool HasHoveredItem(const CSpyItem* item) const;
    void Update(float dt);
    void Save(aByteWriter& out) const;
    // Into this bird; false, the reader failed, for bytes that do not hold a bird.
    bool Load(aByteReader& in);

    // The animation item k, null when the bird has none.
    CSpyItem* Item(i32 k) const;

    float hideMin = 0, hideMax = 0;
    float stayMin = 0, stayMax = 0;
    float hideLeft = 0;
    float stayTime = 0;
    float stayLeft = 0;
    i32 phase = kCaught;
    i32 current = -1;
    std::vector<CSpyItem*> items;
    // The section it was read from, for its log lines.
    std::string section;
    // Its section was read. A bird without one never moves and holds no count, though it
    // stands in phase 4 as every new bird does (not saved: the data says it).
    bool active = false;

private:
    // Hidden and paused.
    void Hide(CSpyItem* item) const;

    CKnotGardenRoom* m_room;
};

class CKnotGardenRoom : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kKnotGardenRoom; }
    static constexpr i32 kCountdown = 5;

    struct Feeder {
        CSpyItem* item = nullptr;
        // -1 empty, 0 up to 1 filling, 1 full.
        float fill = -1;
    };

    explicit CKnotGardenRoom(const CRoomServices& services);
    ~CKnotGardenRoom() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    void Unload() override;
    RoomState Update(float seconds, bool paused) override;
    void OnMouse(float seconds) override;
    void OnUseCursorItem(float seconds) override;
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // Refuses the bucket once every feeder is filled.
    bool PickItemToCursor(CSpyItem* item) override;
    void DrawCursorItem() override;
    void DrawItems() override;
    // Every script still to run, from the countdown down to 1.
    void Solve() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // No feeder is empty: one filling counts as filled (true without feeders).
    bool AllFeedersFilled() const;

    i32 GetCountdown() const { return m_countdown; }
    const std::vector<CAniBird>& GetBirds() const { return m_birds; }
    std::vector<CAniBird>& GetBirds() { return m_birds; }
    const std::vector<Feeder>& GetFeeders() const { return m_feeders; }
    const cItemsFader& GetFader() const { return m_fader; }
    const CHotSpotManager& GetHotSpots() const { return m_hotSpots; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    friend class CAniBird;

    bool IsBucket(const CSpyItem* item) const;
    // Off the cursor, back at its place (shifted by the room's offset) and shown.
    void PutBucketBack();
    // A bird caught with its fade over: the script of the count it took, and one count less.
    void RunCountdownScript();
    // The first bird done, if any, sent away to come back.
    void SendFirstDoneBirdAway();
    // Birds fading out: each holds a count it will use.
    i32 CountsHeld() const;
    // Selects the section; when there is none, check_section's line the first time only.
    bool CheckSectionOnce(const std::string& section, const std::string& context);
    // A feeder's item drawn up to its fill, from the bottom.
    void DrawFilling(const Feeder& feeder);

    std::vector<CAniBird> m_birds;
    CHotSpotManager m_hotSpots;
    std::vector<Feeder> m_feeders;
    cItemsFader m_fader;
    i32 m_countdown = kCountdown;
    aSound* m_feedSound = nullptr;
    std::string m_bucket;
    std::string m_water;
    std::set<std::string> m_missingSections;

    // What a record read, until the whole record has read.
    struct Staged {
        cItemsFader fader;
        i32 countdown = kCountdown;
        std::vector<CAniBird> birds;
        std::vector<float> fills;
    };
    std::unique_ptr<Staged> m_staged;
};
