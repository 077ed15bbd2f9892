// The stone circle: a room the player searches like any other, whose own code only brings the
// scene to life. A pair of eyes opens and closes at random intervals (two animated items, one
// opening and one closing), and leaves drawn as images swing about their pivots with amplitude,
// speed and pauses drawn afresh at every swing. No Solve, no completion item, no fields of its
// own in the record.
//
// Reset reads room.ini: [EyesAnimation] EyeOpen, EyeClose (item names), EyeOpenTime and
// EyeCloseTime ("min max" seconds); [LeafsOptions] Count, Prefix, and per leaf "<Prefix><k>" its
// pivot in the room's coordinates; [LeafsPhi] per leaf number k the ten numbers of its swing:
// low base, high base, speed min max, low range min max, high range min max, pause min max. A
// leaf is the room's item of that name (hidden: the image stands in for it) drawn with the room's
// image of that name; a leaf without an image has no leaf, though the swings stay numbered by
// leaf number, leaf i taking swing i. What is missing is logged once and its step skipped.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"

#include <string>
#include <vector>

class aImage;

class CTheStoneCircleRoom : public CPuzzleRoom {
public:
    // Eye states: waiting with the eyes closed, waiting with them open, opening, closing.
    enum EyeState : i32 { kEyesClosed = 0, kEyesOpen = 1, kEyesOpening = 2, kEyesClosing = 3 };

    struct Leaf {
        aImage* image = nullptr;
        // The item's initial position; drawn at it moved by the room's rectangle.
        aVector2 base{0, 0};
        aVector2 position{0, 0};
        // Relative to the position.
        aVector2 centre{0, 0};
    };

    struct Swing {
        float speedMin = 0, speedMax = 0;
        float lowBase = 0, highBase = 0;
        float lowRangeMin = 0, lowRangeMax = 0;
        float highRangeMin = 0, highRangeMax = 0;
        float low = 0, high = 0;
        float pauseMin = 0, pauseMax = 0;
        float amplitude = 0;
        float angle = 0;
        float phase = 0;
        float pause = 0;
        bool rising = false;

        // From the ten numbers of a [LeafsPhi] key, in the key's order.
        static Swing Make(const float (&f)[10]);
        void NewCycle();
        void Advance(float seconds);
    };

    // Leaf numbers beyond this are not read: each costs a look-up and a record.
    static constexpr int kMaxLeaves = 1024;

    static const char* GetClassStaticName() { return room_class::kTheStoneCircleRoom; }

    explicit CTheStoneCircleRoom(const CRoomServices& services);
    ~CTheStoneCircleRoom() override;

    std::string GetClassName() const override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    RoomState Update(float seconds, bool paused) override;
    void SetOffset(aVector2 offset, const aRect16* clip) override;
    void DrawItems() override;

    i32 GetEyeState() const { return m_eyeState; }
    float GetEyeTimer() const { return m_eyeTimer; }
    aVector2 GetOpenTime() const { return m_openTime; }
    aVector2 GetCloseTime() const { return m_closeTime; }
    const std::vector<Leaf>& GetLeaves() const { return m_leaves; }
    const std::vector<Swing>& GetSwings() const { return m_swings; }

protected:
    void ResetPuzzle() override;

private:
    void ReadEyes();
    void ReadLeaves(int& count);
    void ReadSwings(int count);
    void UpdateEyes(float seconds);
    void PlaceLeaves();
    CSpyItem* EyeItem(const std::string& name);

    std::string m_eyeOpenName;
    std::string m_eyeCloseName;
    CSpyItem* m_eyeOpen = nullptr;
    CSpyItem* m_eyeClose = nullptr;
    aVector2 m_openTime{0, 0};
    aVector2 m_closeTime{0, 0};
    i32 m_eyeState = kEyesOpen;
    float m_eyeTimer = 0;
    std::vector<Leaf> m_leaves;
    std::vector<Swing> m_swings;
};
