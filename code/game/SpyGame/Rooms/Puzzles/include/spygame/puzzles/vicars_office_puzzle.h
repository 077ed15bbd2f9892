// The stained-glass window: a placing room in which the player carries glass pieces onto the
// window. The pieces are interchangeable: a piece dropped on the window (the region item
// "#N_VPART_REGION" or any place but the last pair's) fills the first empty place of the table,
// the last pair's place excepted; the special piece "#N_GLASS9" fills its own place, and only when
// dropped on the region. A filled place fades in over 0.7 s; a piece dropped anywhere else goes
// back with the bad sound. The glow picture [VicarOptions] lightimage is laid additively over
// the finished scene.
//
// room.ini: [VicarOptions] lightimage = picture of the room; [Vitrage] piece = place, in table
// order. A line whose names are no items of the room is named once and left out; without the
// glow picture the room is drawn without it, named once.
//
// Saved after the room's record: the fader, so that a fade under way goes on after loading. The
// filled places live in the items' visibility.
//
// Main thread only.
#pragma once

#include "spygame/puzzles/placing_rooms.h"

#include <memory>
#include <vector>

class aImage;

class CVicarsOfficePuzzle : public CPlacingRoom {
public:
    static const char* GetClassStaticName() { return room_class::kVicarsOfficePuzzle; }
    static constexpr float kFadeSeconds = 0.7f;
    // The graph server's additive blend mode, in which the glow is laid.
    static constexpr u32 kAdditive = 1;

    struct Pair {
        CSpyItem* piece = nullptr;
        CSpyItem* place = nullptr;
    };

    explicit CVicarsOfficePuzzle(const CRoomServices& services);
    ~CVicarsOfficePuzzle() override;
    std::string GetClassName() const override;
    RoomState Update(float seconds, bool paused) override;
    void DrawCursorItem() override;
    void OnUseCursorItem(float seconds) override;
    void DrawItems() override;
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    const std::vector<Pair>& Pairs() const { return m_pairs; }
    const cItemsFader& Fader() const { return m_fader; }
    aImage* Glow() const { return m_glow; }

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    bool IsPiece(const CSpyItem* item) const;
    // Whether the hovered item counts as the window for an ordinary piece.
    bool IsWindow(const CSpyItem* under) const;
    void Fill(CSpyItem* place);
    void ReadGlow();

    std::vector<Pair> m_pairs;
    cItemsFader m_fader;
    aImage* m_glow = nullptr;
    aSound* m_put = nullptr;
    aSound* m_bad = nullptr;
    std::unique_ptr<cItemsFader> m_staged;
};
