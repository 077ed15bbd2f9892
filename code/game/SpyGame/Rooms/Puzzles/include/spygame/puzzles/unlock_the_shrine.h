// The shrine: doors that open when candles burn in the shape of a cross. The altar holds 5 x 5
// candle holders; the player carries nine candles ("ICANDLE0" to "ICANDLE8") and a box of
// matches ("MATCHBOX"). A candle from the inventory is set into an empty holder (a ghost of it
// shows where it would go); the match, held over the top third of a standing candle for a second
// or clicked there, lights it; standing candles, lit or not, are picked up again with a left
// press and set elsewhere, a lit one still burning. When the lit candles are exactly one of the
// two crosses (the bar in the middle row, or in the second) the doors sound, "GAME_COMPLETED",
// the item the story waits for, shows and the picture zooms in to ZoomMax, anchored at its top
// edge around its horizontal centre; at the end "WIN_MESSAGE" shows and "ZOOM_IN" appears.
//
// Holders are clones: the candle of row r, column c is "CLONECANDLE<r><c>" of the row's template
// "CANDLE<r>", its fire, light, smoke and reflection "CANDLE_PS_FIRE<r><c>" and so on of
// "#H_CANDLE_FIRE", "#H_CANDLE_LIGHT", "#H_CANDLE_SMOKE", "#H_CANDLE_REFLECT". The held candle
// shows as "CANDLE_CURSOR", the held match as "MATCH"; the flames on the cursor are the room's
// particles "#h_match_fire", "#h_candle_fire" and "#h_candle_light".
//
// room.ini: [CandlePosition] CANDLE<r> ("y x0 x1 x2 x3 x4"), PS_ZOOM<r>, PS_REFLECT<r>,
// PS_SMOKE<r>, PS_LIGHT<r>, PS_FIRE<r> ("x y" each); [ZoomInit] ZoomMax, Speed. Sounds
// "match_firing", "candle_firing", "candle_fire" (looped while a candle burns), "doors_open".
//
// Saved after the game room's record: i32 cursor mode, u8 solved, i32 preview index, i32 hover
// index, f32 hover timer, u8 draw-match-flame, u8 draw-candle-flame, u8 zooming, 25 holders (the
// references of candle, fire, light, smoke and reflection, i32 state, the references of the
// placed item and view, f32 x 2 placed offset), u8 candle-fire loop.
#pragma once

#include "spygame/puzzles/puzzle_room.h"
#include "spygame/rooms/room_classes.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class aParticleSystem;
class CInventory;

class CUnlockTheShrine : public CPuzzleRoom {
public:
    static const char* GetClassStaticName() { return room_class::kUnlockTheShrine; }

    enum CandleState : i32 { kEmpty = 0, kLit = 1, kStanding = 2, kPreview = 3 };
    enum CursorMode : i32 { kHoldingNothing = 0, kHoldingCandle = 1, kHoldingLitCandle = 2, kHoldingMatch = 3 };

    static constexpr int kColumns = 5;
    static constexpr int kRows = 5;
    static constexpr int kHolderCount = kColumns * kRows;
    // The match lights a candle it stays over this long.
    static constexpr float kWickSeconds = 1.0f;
    // Where candles can be set, from the room's offset.
    static constexpr int kAltarX = 124;
    static constexpr int kAltarY = 300;
    static constexpr int kAltarWidth = 604;
    static constexpr int kAltarHeight = 503;

    // The two crosses: window a is the 25 entries from row a on, 1 = lit.
    static constexpr std::array<u8, 30> kWinTable = {
        0, 0, 1, 0, 0, //
        0, 0, 1, 0, 0, //
        1, 1, 1, 1, 1, //
        0, 0, 1, 0, 0, //
        0, 0, 1, 0, 0, //
        0, 0, 1, 0, 0, //
    };

    struct CCandlePos {
        CSpyItem* candle = nullptr;
        CSpyItem* fire = nullptr;
        CSpyItem* light = nullptr;
        CSpyItem* smoke = nullptr;
        CSpyItem* reflection = nullptr;
        i32 state = kEmpty;
        // The inventory candle set here, the view it was carried with and its cursor offset.
        CSpyItem* placedItem = nullptr;
        CSpyItem* placedView = nullptr;
        aVector2 placedOffset{0, 0};
    };

    explicit CUnlockTheShrine(const CRoomServices& services);
    ~CUnlockTheShrine() override;

    std::string GetClassName() const override;
    // The holders cloned from their templates, the sounds, the cursor flames.
    void Init(CInvDockets* dockets, CInvCards* cards) override;
    // The candle loop goes on where Leave paused it.
    void Enter(const std::string& investigationName, CSpyItem* itemToPass) override;
    // The candle loop is paused, not stopped: the candles still burn when the player comes back.
    void StopSounds() override;
    // The sounds follow the pause; the winning zoom runs.
    RoomState Update(float seconds, bool paused) override;
    // A candle or the matchbox is carried with its own view and cursor flame; clearing the
    // cursor runs the win check.
    void SetItemOnCursor(CSpyItem* item, CSpyItem* view, const aVector2* offset) override;
    // The match lights candles (right press: back into the box); a candle is set into a holder.
    void OnUseCursorItem(float seconds) override;
    // A left press on a standing candle takes it up again.
    void OnMouse(float seconds) override;
    // The cursor, then the flames that were moved since the last draw.
    void DrawCursorItem() override;
    // Each scale at least 0.01; keeping the centre keeps the horizontal centre and the top edge.
    void SetScale(aVector2 scale, bool keepCentre) override;
    // The middle cross lit, every other holder emptied, the nine candles out of the inventory,
    // then the win check.
    void Solve() override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // Whether the lit holders are exactly window 0 or 1 of the win table (false unless there are
    // kHolderCount states).
    static bool MatchesWindow(const std::vector<i32>& states, int window);

    const std::vector<std::shared_ptr<CCandlePos>>& Holders() const { return m_holders; }
    i32 GetCursorMode() const { return m_cursorMode; }
    i32 GetPreviewIndex() const { return m_previewIndex; }
    i32 GetHoverIndex() const { return m_hoverIndex; }
    float GetHoverTimer() const { return m_hoverTimer; }
    bool IsZooming() const { return m_zooming; }
    float GetZoomMax() const { return m_zoomMax; }
    float GetZoomSpeed() const { return m_zoomSpeed; }
    bool IsCandleFireLooping() const { return m_candleFireLoop; }
    bool IsMatchFresh() const { return m_matchFresh; }
    bool IsMatchFlameToDraw() const { return m_drawMatchFlame; }
    bool IsCandleFlameToDraw() const { return m_drawCandleFlame; }
    // The match flame, candle flame and candle light (0, 1, 2); null when the room has none.
    const aParticleSystem* GetFlame(int i) const;

protected:
    void ResetPuzzle() override;
    bool ReadOwnFields(aByteReader& in) override;
    void ApplyOwnFields() override;

private:
    void CreateHolders();
    void LayOutCandles();
    void ReadZoom();
    void CreateFlames();
    // The holder's items shown as the state says (the preview after what is held).
    void SetHolderState(CCandlePos& holder, i32 state);
    void LightCandle(CCandlePos& holder);
    void CheckWin();
    void Win();
    // The match goes back into its box: off the cursor and into the inventory.
    void ReturnMatch();
    void StepZoom(float seconds);
    // The flames of what is held follow the mouse (when it lies over the picture).
    void MoveMatchFlame(int x, int y, float seconds);
    void MoveCandleFlame(int x, int y, float seconds);
    CInventory* CurrentInventory() const;
    bool IsInAltar(int x, int y) const;
    static bool IsShrineCandle(const CSpyItem* item);

    aSound* m_matchFiring = nullptr;
    aSound* m_candleFiring = nullptr;
    aSound* m_candleFire = nullptr;
    aSound* m_doorsOpen = nullptr;
    bool m_matchFresh = true;
    std::vector<std::shared_ptr<CCandlePos>> m_holders;
    i32 m_cursorMode = kHoldingNothing;
    bool m_drawMatchFlame = false;
    bool m_drawCandleFlame = false;
    std::shared_ptr<aParticleSystem> m_matchFlame;
    std::shared_ptr<aParticleSystem> m_candleFlame;
    std::shared_ptr<aParticleSystem> m_candleLight;
    CSpyItem* m_matchbox = nullptr;
    i32 m_previewIndex = -1;
    i32 m_hoverIndex = -1;
    float m_hoverTimer = 0;
    bool m_zooming = false;
    // Without [ZoomInit] the win shows the picture as it is.
    float m_zoomMax = 1.0f;
    float m_zoomSpeed = 1.0f;
    bool m_candleFireLoop = false;

    // The last laid-out values of each row, kept for keys a later row or Reset lacks.
    std::array<int, 6> m_rowPlaces{};
    aVector2 m_effectZoom{1, 1};
    std::array<aVector2, 4> m_effectOffsets{};
    bool m_settingsLogged = false;

    // What a record read, until the whole record has read.
    struct Staged {
        i32 cursorMode = kHoldingNothing;
        bool solved = false;
        i32 previewIndex = -1;
        i32 hoverIndex = -1;
        float hoverTimer = 0;
        bool drawMatchFlame = false;
        bool drawCandleFlame = false;
        bool zooming = false;
        std::vector<std::shared_ptr<CCandlePos>> holders;
        bool candleFireLoop = false;
    };
    std::unique_ptr<Staged> m_staged;
};
