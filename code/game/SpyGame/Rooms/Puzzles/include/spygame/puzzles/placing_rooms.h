// The placing rooms: the player takes an object of the scene onto the cursor and drops it on its
// place; a table of the room.ini says which object belongs where and which item shows once it is
// placed. A right drop shows that item and plays the room's placing sound; a wrong one sends the
// object back where it lay (its initial position plus the room's offset, shown, the cursor
// emptied), or, when the inventory strip handed it over, back into the inventory. A drop is a frame in which the left button was pressed; the item under the mouse is
// the room's hovered item, set by the room's Update before it hands the cursor item over.
//
// None shows a completion item: the story tests the placed items (and, in the vicar's garage,
// the personage's counting scripts). What was placed lives in the items' visibility, which the
// item manager saves; the tables are rebuilt from the room.ini at every Reset (the board's at
// Init). A table line whose names are no items of the room is named once and left out, so a
// drop never acts on an item that is not there.
//
//   CAtticRoomPuzzle       [CubicAssociations] block = placed, preview: a block over a hidden
//                          placed item's zone (its rectangle widened 50 pixels up and down) shows
//                          that entry's faint preview; dropped there it is placed when it is the
//                          entry's own block. Saved: the reference of the preview shown.
//   CCommunityBoardPuzzle  [Options] RoomItems, InvItems; [ScreenInventaryPair] carried = board
//                          item; [HotSpotConfig]. A listed object dropped on its board item's
//                          rectangle (10 pixels lower) pins it; else a room item goes back and an
//                          inventory item returns to the inventory.
//   CPoliceStationPuzzle   [StickOptions] stick = shown, target: a stick dropped on its target
//                          fades its shown item in (0.3 s); a drop with an unlisted object does
//                          nothing at all. Saved: the table as references, then the fader.
//   CPostOfficePuzzle      [FindLetters] target = carried result (two words, each cut at 47
//                          characters; the first line of a target counts): a letter dropped on
//                          its bin hides the bin and shows the result.
//   CTeaRoomPuzzle         [TeaOptions] object = target: dropped on its target, the target hides
//                          and the item named like it with its last letter doubled shows.
//   CVicarsGaragePuzzle    [HotSpotConfig]; [LINEN_ASSOCIATION] linen = target: once the room has
//                          "LINEN_SET", a linen dropped on any target's zone fades its own target
//                          in (0.7 s) and the personage's "#N_LINENCOUNT<n>" script runs for the
//                          count still to hang. Saved: the fader, then the i32 count.
//
// Main thread only.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/toolkit/hot_spots.h"
#include "spygame/toolkit/item_faders.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>


// What the placing rooms share: the drop, sending an object back, the table's lines.
class CPlacingRoom : public CPuzzleRoom {
public:
    explicit CPlacingRoom(const CRoomServices& services);
    ~CPlacingRoom() override;

    // The longest word of a table value that is kept; the rest of a longer word is dropped.
    static constexpr std::size_t kMaxWord = 47;

    // The value's first `count` words (split at blanks), each cut at kMaxWord characters; fewer
    // when the value holds fewer.
    static std::vector<std::string> ReadWords(const std::string& value, std::size_t count);

protected:
    // The left button pressed in this frame.
    bool IsDrop() const { return ButtonState(0) == 2; }
    // The object to its initial place plus the room's offset, shown (one the inventory strip
    // handed over back into the inventory); the cursor emptied.
    void SendBack(CSpyItem* object);
    void ClearCursor() { SetItemOnCursor(nullptr, nullptr, nullptr); }
    aVector2 Mouse() const;
    // The section's lines in file order; false (nothing read) without it, logged once as "<class>:
    // Section <section> not find !" (checked) or "<class>: Items settings not find!".
    bool ReadSection(const std::string& section, bool checked, std::vector<std::pair<std::string, std::string>>& lines);
    // [HotSpotConfig] into the manager; without it the manager is emptied and the room says so
    // once.
    void LoadHotSpots(CHotSpotManager& hotSpots);
    // The items of the names, all of them or none (the missing ones named once).
    bool FindItems(const std::vector<std::string>& names, std::vector<CSpyItem*>& items);
};

class CAtticRoomPuzzle : public CPlacingRoom {
public:
    static const char* GetClassStaticName() { return room_class::kAtticRoomPuzzle; }
    // The colour of a preview shown over its zone.
    static constexpr u32 kPreviewColour = 0x90FFFFFF;
    // How far a placed item's zone reaches above and below it.
    static constexpr int kZoneMargin = 50;

    struct Entry {
        CSpyItem* block = nullptr;
        CSpyItem* placed = nullptr;
        CSpyItem* preview = nullptr;
    };

    explicit CAtticRoomPuzzle(const CRoomServices& services);
    ~CAtticRoomPuzzle() override;
    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    void OnUseCursorItem(float seconds) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    const std::vector<Entry>& Entries() const { return m_entries; }
    CSpyItem* Preview() const { return m_preview; }
    // The entry the preview belongs to, or -1.
    int CurrentEntry() const { return m_current; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    bool ZoneHolds(const CSpyItem& placed, int x, int y) const;
    bool IsBlock(const CSpyItem* item) const;

    std::vector<Entry> m_entries;
    CSpyItem* m_preview = nullptr;
    int m_current = -1;
    aSound* m_placed = nullptr;
    std::optional<CSpyItem*> m_stagedPreview;
};

class CCommunityBoardPuzzle : public CPlacingRoom {
public:
    static const char* GetClassStaticName() { return room_class::kCommunityBoardPuzzle; }
    // How far below its board item a pinned object's zone lies.
    static constexpr int kZoneDrop = 10;

    explicit CCommunityBoardPuzzle(const CRoomServices& services);
    ~CCommunityBoardPuzzle() override;
    std::string GetClassName() const override;
    void DrawCursorItem() override;
    void OnUseCursorItem(float seconds) override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;

    const std::vector<std::string>& RoomItems() const { return m_roomItems; }
    const std::vector<std::string>& InvItems() const { return m_invItems; }

private:
    std::vector<std::string> m_roomItems;
    std::vector<std::string> m_invItems;
    cScreenInventaryPair m_pairs;
    CHotSpotManager m_hotSpots;
    aSound* m_put = nullptr;
};

class CPoliceStationPuzzle : public CPlacingRoom {
public:
    static const char* GetClassStaticName() { return room_class::kPoliceStationPuzzle; }
    static constexpr float kFadeSeconds = 0.3f;

    struct Entry {
        CSpyItem* stick = nullptr;
        CSpyItem* shown = nullptr;
        CSpyItem* target = nullptr;
    };

    explicit CPoliceStationPuzzle(const CRoomServices& services);
    ~CPoliceStationPuzzle() override;
    std::string GetClassName() const override;
    RoomState Update(float seconds, bool paused) override;
    void OnUseCursorItem(float seconds) override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    const std::vector<Entry>& Entries() const { return m_entries; }
    const cItemsFader& Fader() const { return m_fader; }

protected:
    void ResetPuzzle() override;
    void SolvePuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    std::vector<Entry> m_entries;
    cItemsFader m_fader;
    aSound* m_set = nullptr;

    struct Staged {
        std::vector<Entry> entries;
        cItemsFader fader;
    };
    std::unique_ptr<Staged> m_staged;
};

class CPostOfficePuzzle : public CPlacingRoom {
public:
    static const char* GetClassStaticName() { return room_class::kPostOfficePuzzle; }
    // Where the carried letter hangs from the mouse.
    static constexpr float kCarryX = 20;
    static constexpr float kCarryY = 10;

    struct Entry {
        CSpyItem* target = nullptr;
        CSpyItem* carried = nullptr;
        CSpyItem* result = nullptr;
    };

    explicit CPostOfficePuzzle(const CRoomServices& services);
    ~CPostOfficePuzzle() override;
    std::string GetClassName() const override;
    void DrawCursorItem() override;
    void OnUseCursorItem(float seconds) override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;

    // By the target item's name.
    const std::map<std::string, Entry>& Entries() const { return m_entries; }

protected:
    void ResetPuzzle() override;

private:
    const Entry* EntryOf(const CSpyItem* carried) const;

    std::map<std::string, Entry> m_entries;
    aSound* m_put = nullptr;
};

class CTeaRoomPuzzle : public CPlacingRoom {
public:
    static const char* GetClassStaticName() { return room_class::kTeaRoomPuzzle; }

    struct Entry {
        CSpyItem* object = nullptr;
        CSpyItem* target = nullptr;
    };

    explicit CTeaRoomPuzzle(const CRoomServices& services);
    ~CTeaRoomPuzzle() override;
    std::string GetClassName() const override;
    void OnUseCursorItem(float seconds) override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;

    const std::vector<Entry>& Entries() const { return m_entries; }
    // The item a placed target gives way to: its name with the last letter doubled.
    static std::string RevealedName(const std::string& targetName);

protected:
    void ResetPuzzle() override;

private:
    std::vector<Entry> m_entries;
    aSound* m_set = nullptr;
    aSound* m_bad = nullptr;
};

class CVicarsGaragePuzzle : public CPlacingRoom {
public:
    static const char* GetClassStaticName() { return room_class::kVicarsGaragePuzzle; }
    static constexpr float kFadeSeconds = 0.7f;
    // How far a target's zone reaches beyond it on every side.
    static constexpr int kZoneMargin = 10;

    struct Entry {
        CSpyItem* linen = nullptr;
        CSpyItem* target = nullptr;
    };

    explicit CVicarsGaragePuzzle(const CRoomServices& services);
    ~CVicarsGaragePuzzle() override;
    std::string GetClassName() const override;
    RoomState Update(float seconds, bool paused) override;
    void DrawCursorItem() override;
    void OnUseCursorItem(float seconds) override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    const std::vector<Entry>& Entries() const { return m_entries; }
    const cItemsFader& Fader() const { return m_fader; }
    i32 Counter() const { return m_counter; }

protected:
    void ResetPuzzle() override;
    void SolvePuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    const Entry* EntryOf(const CSpyItem* linen) const;
    bool InAnyZone(int x, int y) const;
    // The personage's "#N_LINENCOUNT<counter>" script, run as a pick when it has one.
    void RunCountScript();

    std::vector<Entry> m_entries;
    cItemsFader m_fader;
    CHotSpotManager m_hotSpots;
    i32 m_counter = 0;
    aSound* m_put = nullptr;

    struct Staged {
        cItemsFader fader;
        i32 counter = 0;
    };
    std::unique_ptr<Staged> m_staged;
};
