// CMarnothInvestigation: this game's investigation, the only one the running game creates. On
// top of the generic investigation it runs the heads-up panel's clock in the rooms with things
// to find (every room but those of [Main] NoISpyRooms), fires several ready events in one frame
// on the location map, and executes the game's own event kinds: bonus hints and time, tutorial
// tips on items, the Continue button and swapped evidences; and after the investigation closes
// it keeps the rooms' listed items for the investigations that follow.
//
// Saved as the investigation, with the clock's record after the investigation's own fields.
//
// Main thread only.
#pragma once

#include "spygame/model/clocks.h"
#include "spygame/model/investigation.h"

#include <string>
#include <vector>

class CRunningGame;
namespace SpyEvents {
class EBonusEvent;
class ETipEvent;
}

class CMarnothInvestigation : public CInvestigation {
public:
    // The clock without a [Timer] section: the whole time and its warning, in seconds.
    static constexpr int kDefaultAllTime = 1500;
    static constexpr int kDefaultWarningTime = 120;
    // The clock's warning image blinks this many times, each this long, after a penalty.
    static constexpr float kBlinkPeriod = 0.5f;
    static constexpr int kBlinkCount = 3;
    // The panel group of the clock's pictures.
    static constexpr const char* kClockGroup = "GamePanel";

    using CInvestigation::CInvestigation;
    ~CMarnothInvestigation() override;

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // The base's, then the clock's [Timer] and the rooms without things to find.
    void Load(const std::string& baseFolder, const std::string& name) override;
    // The base's, then the game's sounds and the clock bound to the panel.
    void Build() override;
    // The base's, then the clock wound back to the whole time and the Continue button hidden.
    void Restart(bool next) override;
    // The clock runs in state 5 of a timed room, then the base's frame of play; the panel's
    // Continue clicked goes away (unless it is transparent), so that the events waiting for it
    // may fire from the next frame on.
    void UpdatePlay(float dt) override;
    // The base's, then the clock shows its pause text outside timed play.
    void Render() override;
    // On the map every ready event runs in the same frame; elsewhere one.
    bool FireNextEvent() override;
    // The base's classes, then BonusEvent, TipEvent, ContinueEvent and SwapEvidencesEvent; after
    // InvestigationClose every room keeps its listed items' state.
    bool ExecuteEvent(CSpyEventBase& event) override;

    // A room that exists and is not one of NoISpyRooms.
    bool IsTimedRoom(const CBaseRoomBase* room) const;
    // In state 5 with the tip active: the tip becomes the item's tooltip and, unless only added
    // to the list or the profile hides tips, the tip balloon opens at the item (state 15).
    void ShowItemTip(CSpyItem* item, const std::string& tip, bool onlyAddToList);

    // The running game, which opens the help screen; set by the running game's Init.
    void SetRunningGame(CRunningGame* game) { m_runningGame = game; }
    CRunningGame* GetRunningGame() const { return m_runningGame; }
    // The evidence and card rooms stay locked until their first docket or card is opened; a
    // missing room is not locked.
    bool IsEvidenceRoomLocked() const;
    bool IsCardRoomLocked() const;
    // The tip "FirstOptionalPuzzleMessage" is due once per game; the tip events read and clear it.
    bool IsOptionalPuzzleTipPending() const { return m_optionalPuzzleTipPending != 0; }
    void ClearOptionalPuzzleTipPending() { m_optionalPuzzleTipPending = 0; }

    cClocks& GetClock() { return m_clock; }
    const std::vector<CBaseRoomBase*>& GetNoISpyRooms() const { return m_noISpyRooms; }

private:
    void ExecuteBonus(const SpyEvents::EBonusEvent& event);
    void ExecuteTip(const SpyEvents::ETipEvent& event);

    CRunningGame* m_runningGame = nullptr;
    aSound* m_bonusSound = nullptr;
    std::vector<CBaseRoomBase*> m_noISpyRooms;
    cClocks m_clock{m_services.gui};
    u8 m_optionalPuzzleTipPending = 1;
};
