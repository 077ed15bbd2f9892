// CTipEvents: when the tutorial tips come up. Each frame of play it walks a fixed list of tips
// in order of priority, tests each one's situation (the room the player is in, the map, the
// evidence and card rooms, the find list, hints, the clock, the inventory, the bonus round, a
// click on the disabled Hints button) and asks the play GUI for the first that fits; the tip
// manager opens a balloon only while that tip has shows left, so a tip used up lets the walk go
// on to the next one. The balloons, their texts and counts are the tip manager's (tip_manager.h).
//
// It works only for the game's own investigation (CMarnothInvestigation): over any other
// investigation Update never opens a balloon.
//
// Each balloon it opens is logged "CTipEvents. Tip '<name>'".
//
// Saved as "<TipEvents>", the first child of the investigation: one byte, the saved flag, which
// is kept through save and load and cleared by Reset; nothing else reads it.
//
// Main thread only.
#pragma once

#include "spygame/model/investigation_parts.h"

#include <string>

class CBaseRoomBase;
class CMarnothInvestigation;
class CSpyItem;
class ProfilesManager;

class CTipEvents final : public CInvestigationTipEvents {
public:
    static constexpr const char* kKey = "<TipEvents>";

    // The profiles give the current player's show-tips switch; they must outlive it.
    explicit CTipEvents(ProfilesManager& profiles);

    // Keeps both (neither owned). Enabled from then on when both are given and the investigation
    // is the game's own.
    void Init(CPlayGameGui* playGui, CInvestigation* investigation) override;
    // The saved flag cleared (a new game).
    void Reset() override;
    // True when a balloon opened this frame. Nothing opens while tips are off in the profile,
    // without a current room, with an item on the cursor or while the help screen is up.
    bool Update(float dt) override;
    // The tip's balloon pointing at the item's centre, with the tip's own text; false without an
    // item or when the balloon does not open.
    bool ShowTipAtItem(const std::string& tip, const CSpyItem* item);

    bool IsEnabled() const { return m_enabled; }
    u8 GetSavedFlag() const { return m_savedFlag; }

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

private:
    // The walk's steps for the room the player is in.
    bool ShowScreenRoomTips(const CBaseRoomBase& room, const std::string& className);
    bool ShowPlayRoomTips(CBaseRoomBase& room);
    bool ShowIntroTips(const CBaseRoomBase& room);
    bool ShowDisabledHintsTips(CBaseRoomBase& room, const std::string& className);
    // The tip at the point the tips file gives it.
    bool ShowTip(const std::string& tip);
    // Logs "CTipEvents. Tip '<name>'" when the balloon opened; passes opened on.
    static bool Opened(const std::string& tip, bool opened);

    ProfilesManager& m_profiles;
    CPlayGameGui* m_playGui = nullptr;
    CMarnothInvestigation* m_investigation = nullptr;
    bool m_enabled = false;
    u8 m_savedFlag = 0;
};
