// The numbered placing rooms: numbered objects of the scene (<Prefix>1, <Prefix>2, ...) are carried
// on the cursor into one click rectangle; each one dropped there fades its twin (<Prefix>11,
// <Prefix>22, ...) in, and the personage's counting script for the counter runs, so the story can
// count down from Count to 1. A drop outside the rectangle sends the object back. Neither shows a
// completion item: the scripts and the placed items carry the story.
//
//   CSimplePuzzle        [SpecOptions] Count, Prefix, ItemCounter (the scripts' prefix),
//                        ClickRect "x y width height", SoundGood (played), SoundBad (loaded).
//   CPortraitHallPuzzle  [FlowersOptions] Count, Prefix, ClickRect, PCount; scripts
//                        "#N_FLOWER_COUNT_<n>", sound "flower_set". Every Reset hides the portrait
//                        shown ("#N_PORT1" .. PCount) and shows one of the hidden ones at random,
//                        the generator seeded from the tick clock. room_ext.ini [HintIF]: while
//                        its detector is visible, the replace_from names among the items to find
//                        give way to replace_to, so the hints point at it.
//
// The rectangle is the room.ini's, moved by the room's offset truncated. The counter runs from
// Count down to 0 and never below; a Count (or PCount) below 0 counts as 0 and one beyond kMaxCount
// is held to it (both logged once). Saved: the fader, then the i32 counter (held to 0 .. Count of
// the last Reset when loaded).
//
// Main thread only.
#pragma once

#include "spygame/puzzles/placing_rooms.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/item_faders.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CNumberedPlacingRoom : public CPlacingRoom {
public:
    struct Pair {
        CSpyItem* carried = nullptr;
        CSpyItem* placed = nullptr;
    };
    // The drop zone as the room.ini gives it.
    struct Rect {
        i16 x = 0, y = 0, width = 0, height = 0;
    };

    // The most numbered objects (and portraits) a room reads.
    static constexpr int kMaxCount = 999;

    CNumberedPlacingRoom(const CRoomServices& services, float fadeSeconds);
    ~CNumberedPlacingRoom() override;

    RoomState Update(float seconds, bool paused) override;
    void OnUseCursorItem(float seconds) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    const std::vector<Pair>& Pairs() const { return m_pairs; }
    const cItemsFader& Fader() const { return m_fader; }
    i32 Counter() const { return m_counter; }
    const std::string& Prefix() const { return m_prefix; }
    // The rectangle of the room.ini.
    const Rect& ClickRect() const { return m_rect; }
    // Whether a point of the screen lies in the rectangle moved by the room's offset.
    bool InClickRect(int x, int y) const;

    // The names of the i-th pair: <Prefix><i> and <Prefix><i><i>.
    static std::string CarriedName(const std::string& prefix, int i);
    static std::string PlacedName(const std::string& prefix, int i);

protected:
    // The prefix of the counting scripts.
    virtual std::string ScriptPrefix() const = 0;

    // Count, Prefix and ClickRect of the selected section; the pairs rebuilt, the counter at Count.
    void ReadPairs();
    // The key of the selected section as a count, held to 0 .. kMaxCount.
    int ReadCount(const std::string& key);
    // The personage's counting script for the counter, run as a pick when it has one.
    void RunCountScript();

    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

    cItemsFader m_fader;
    Rect m_rect;
    std::vector<Pair> m_pairs;
    i32 m_counter = 0;
    // The Count the counter started from at the last Reset: a loaded counter is held below it.
    i32 m_count = 0;
    std::string m_prefix;
    aSound* m_place = nullptr;

private:
    struct Staged {
        cItemsFader fader;
        i32 counter = 0;
    };
    std::unique_ptr<Staged> m_staged;
};

class CSimplePuzzle : public CNumberedPlacingRoom {
public:
    static const char* GetClassStaticName() { return room_class::kSimplePuzzle; }
    static constexpr float kFadeSeconds = 0.7f;

    explicit CSimplePuzzle(const CRoomServices& services);
    ~CSimplePuzzle() override;
    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;

protected:
    std::string ScriptPrefix() const override { return m_scriptPrefix; }
    void ResetPuzzle() override;
    void SolvePuzzle() override;

private:
    std::string m_scriptPrefix;
    aSound* m_bad = nullptr;
};

class CPortraitHallPuzzle : public CNumberedPlacingRoom {
public:
    static const char* GetClassStaticName() { return room_class::kPortraitHallPuzzle; }
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr const char* kPortraitPrefix = "#N_PORT";

    // Where Reset reads the tick count it seeds the random generator from (the engine's clock
    // unless a test sets one).
    using TickClock = std::function<u32()>;

    explicit CPortraitHallPuzzle(const CRoomServices& services);
    ~CPortraitHallPuzzle() override;
    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    void BuildItemsToFind() override;

    void SetTickClock(TickClock clock) { m_tickClock = std::move(clock); }
    CSpyItem* Detector() const { return m_detector; }
    const std::vector<std::string>& ItemsToFind() const { return m_itemsToFind; }

protected:
    std::string ScriptPrefix() const override { return "#N_FLOWER_COUNT_"; }
    void ResetPuzzle() override;
    void SolvePuzzle() override;

private:
    void ShowRandomPortrait(int portraits);

    TickClock m_tickClock;
    CSpyItem* m_detector = nullptr;
    std::string m_replaceTo;
    std::vector<std::string> m_replaceFrom;
};
