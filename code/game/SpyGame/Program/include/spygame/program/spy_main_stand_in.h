// The running game while the investigation model is not part of the program: it goes through
// the set-up states as the running game does, and a Play that finds nothing to play is logged
// and leaves the player in the main menu. It has no help screen. Main thread only.
#pragma once

#include "spygame/modelservices/spy_main.h"

class CResManager;

class CSpyMainStandIn final : public CSpyMain {
public:
    // The hub tells when the shared resources are loaded; it outlives the stand-in.
    explicit CSpyMainStandIn(const CResManager& hub) : m_hub(hub) {}

    void Init(CDialogOptions* options) override;
    void LoadData() override;
    void OnResourcesLoaded() override;
    void GoToMainMenu() override;
    // Logs that there is no investigation to play; the state stays the main menu's.
    void ContinuePlay() override;
    int FrameMove(float dt) override;
    void Render() override {}
    void Pause() override {}
    void OnWindowMessage(std::uint32_t, std::uint64_t, std::int64_t) override {}
    void Reset() override;
    int GetState() const override { return m_state; }
    cHelpScreen* GetHelpScreen() override { return nullptr; }

private:
    const CResManager& m_hub;
    int m_state = kConstructed;
};
