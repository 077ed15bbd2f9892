// CPlayGameGui: everything drawn over the rooms while a game is played, in one object. It holds
// the heads-up panel, every in-game dialog, the investigation-complete banner, the comic-page
// player and the tips, creates them together once the GUI scripts are loaded, updates them in a
// fixed order every frame (the GUI server's update first, so a dialog's result code of this
// frame is set before its owner polls it), draws them after the room, and hides them all at
// once. CMarnothPlayGameGui, the class the game builds, adds this game's extra dialogs, the
// pause window "InGamePause" and the seven bonus effects.
//
// The running game holds one by value; the investigation and every room reach the panel and
// the dialogs through a pointer to it, as its members. Members are constructed in declaration
// order and destroyed in reverse, before the GUI server. Main thread only.
#pragma once

#include "spygame/interface/button_dialogs.h"
#include "spygame/interface/card_dialogs.h"
#include "spygame/interface/complete_banner.h"
#include "spygame/interface/dialog_hint.h"
#include "spygame/interface/dialog_message.h"
#include "spygame/interface/scene_player.h"
#include "spygame/interface/spy_game_panel.h"
#include "spygame/interface/text_dialogs.h"
#include "spygame/interface/tip_manager.h"

#include <array>
#include <string>

class aParticleSystem;
class ProfilesManager;

class CPlayGameGui {
public:
    // A message shown timed closes itself after these seconds.
    static constexpr float kTimedMessageSeconds = 30.0f;

    // Constructs the members; none touches the GUI tree yet. The services and the profiles
    // must outlive it.
    CPlayGameGui(const CDialogServices& services, ProfilesManager& profiles);
    virtual ~CPlayGameGui();
    CPlayGameGui(const CPlayGameGui&) = delete;
    CPlayGameGui& operator=(const CPlayGameGui&) = delete;

    // Once the GUI scripts and the resources are loaded: every member's Create, in member order.
    virtual void Create();
    virtual void Update(float dt);
    virtual void Draw();
    // The panel, then HideAll.
    virtual void HideGui();
    // Every dialog, the banner, the comic player and the tip; not the panel.
    virtual void HideAll();

    // The key's text in the message panel; timed: it closes itself after
    // kTimedMessageSeconds.
    void ShowMessage(const std::string& key, const std::string& group, bool timed);
    // The tip manager's ShowTip; a tip shown blocks the panel ("BlockWidget") while it is up.
    bool ShowTip(const std::string& name, int x, int y, const std::u16string& text);

    CMarnothDialogSpyGamePanel panel;
    CDialogMessage message;
    InvestigationCompleteBanner banner;
    CDialogPhoneCall phoneCall;
    CDialogItemIdent itemIdent;
    CDialogPickItem pickItem;
    CDialogPickEvidence pickEvidence;
    CDialogInvCard card;
    CDialogHint hint;
    CDialogEventForItem eventForItem;
    CDialogInGameMenu inGameMenu;
    CDialogConfirmSaveExit confirmSaveExit;
    ScenePlayer scenePlayer;
    CDialogSearchFinish searchFinish;
    CDialogLocFinish locFinish;
    CDialogSolveConfirm solveConfirm;
    CTipManager tips;
    CDialogHelpPers helpPers;
    // Over play, when a save point's save failed; the running game shows and answers it.
    CDialogSaveFailed saveFailed;

protected:
    const CDialogServices& GetServices() const { return m_services; }

private:
    CDialogServices m_services;
};

class CMarnothPlayGameGui : public CPlayGameGui {
public:
    // The effects, in the order they are looked up, updated and drawn.
    static constexpr std::array<const char*, 7> kEffectNames{
        "add_hint1", "add_hint2", "add_hint3", "add_time", "continue1", "continue2", "continue3"};

    CMarnothPlayGameGui(const CDialogServices& services, ProfilesManager& profiles);
    ~CMarnothPlayGameGui() override;

    // The base's, the five extra dialogs, the effects (silent) and the pause window.
    void Create() override;
    // The base's, then the effects; the Continue button's sparks end once the button is hidden.
    void Update(float dt) override;
    // Nothing while the pause window shows; else the GUI, the banner and the effects (the
    // Continue button's only while the button shows).
    void Draw() override;
    // The base's, then the effects stop emitting (what they emitted lives out its life).
    void HideGui() override;
    void HideAll() override;

    void ShowInGamePause(bool show);
    // The whole play GUI with its effects, only while the pause window shows.
    void DrawIfPaused();
    void PlaceHintsBonusParticles();
    void PlaceTimeBonusParticles();
    void PlaceContinueParticles();

    GUI::Widget* pauseWindow = nullptr;
    CDialogOutOfTime outOfTime;
    CDialogMultiClick multiClick;
    CDialogBonusConfirm bonusConfirm;
    CDialogInvCardInCluesRoom cardInCluesRoom;
    CDialogInvEvidenceInCluesRoom evidenceInCluesRoom;
    // The particle manager's own prototypes, fired and drawn in place; not owned.
    std::array<aParticleSystem*, 7> effects{};

private:
    // The panel's Continue button is on the screen: visible with its ancestors, not see-through.
    bool IsContinueShowing() const;
    void DrawWithParticles();
};
