#include "spygame/interface/play_gui.h"

#include "ox3k/gfx/a_particles.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/res_manager.h"

namespace {

constexpr const char* kTipsFile = "gamedata:tips.ini";
constexpr const char* kPauseWindowName = "InGamePause";

// Where the bonus effects burst: the hint counter and the clock of the panel.
constexpr float kHintsBonusX = 144, kHintsBonusY = 76;
constexpr float kTimeBonusX = 50, kTimeBonusY = 50;

// The effects by their place in CMarnothPlayGameGui::kEffectNames.
enum Effect { AddHint1, AddHint2, AddHint3, AddTime, Continue1, Continue2, Continue3, kEffectCount };

} // namespace

CPlayGameGui::CPlayGameGui(const CDialogServices& services, ProfilesManager& profiles)
    : panel(services), message(services), banner(services), phoneCall(services), itemIdent(services),
      pickItem(services), pickEvidence(services), card(services), hint(services), eventForItem(services),
      inGameMenu(services), confirmSaveExit(services), scenePlayer(services, profiles), searchFinish(services),
      locFinish(services), solveConfirm(services), tips(services, profiles), helpPers(services), saveFailed(services),
      m_services(services)
{
}

CPlayGameGui::~CPlayGameGui() = default;

void CPlayGameGui::Create()
{
    panel.Create();
    message.Create();
    banner.Create();
    phoneCall.Create();
    itemIdent.Create();
    pickItem.Create();
    pickEvidence.Create();
    card.Create();
    hint.Create();
    eventForItem.Create();
    inGameMenu.Create();
    confirmSaveExit.Create();
    scenePlayer.Create();
    searchFinish.Create();
    locFinish.Create();
    solveConfirm.Create();
    tips.Init(kTipsFile);
    helpPers.Create();
    saveFailed.Create();
}

void CPlayGameGui::Update(float dt)
{
    // The GUI server first: the clicks of this frame set the dialogs' result codes before
    // their owners poll them, and before the members below look at the state.
    m_services.gui.Update(dt);
    panel.Update(dt);
    message.Update(dt);
    hint.Update(dt);
    banner.Update(dt);
    phoneCall.Update(dt);
    scenePlayer.Update(dt);
    tips.Update(dt);
}

void CPlayGameGui::Draw()
{
    // The widgets (panel, dialogs, the tip's balloon), then the banner over all of them.
    m_services.gui.Render();
    banner.Draw();
}

void CPlayGameGui::HideGui()
{
    panel.Hide();
    HideAll();
}

void CPlayGameGui::HideAll()
{
    message.Hide();
    banner.Stop();
    phoneCall.Hide();
    itemIdent.Hide();
    pickItem.Hide();
    pickEvidence.Hide();
    card.Hide();
    hint.Hide();
    eventForItem.Hide();
    inGameMenu.Hide();
    confirmSaveExit.Hide();
    scenePlayer.Hide();
    searchFinish.Hide();
    locFinish.Hide();
    solveConfirm.Hide();
    tips.Hide();
    helpPers.Hide();
    saveFailed.Hide();
}

void CPlayGameGui::ShowMessage(const std::string& key, const std::string& group, bool timed)
{
    if (timed)
        message.ShowTextFor(key, group, kTimedMessageSeconds);
    else
        message.ShowText(key, group);
}

bool CPlayGameGui::ShowTip(const std::string& name, int x, int y, const std::u16string& text)
{
    if (!tips.ShowTip(name, x, y, text))
        return false;
    // The balloon is answered first: the panel takes no clicks while it is up.
    if (GUI::Widget* block = panel.GetBlockWidget())
        block->SetVisible(true);
    return true;
}

CMarnothPlayGameGui::CMarnothPlayGameGui(const CDialogServices& services, ProfilesManager& profiles)
    : CPlayGameGui(services, profiles), outOfTime(services), multiClick(services), bonusConfirm(services),
      cardInCluesRoom(services), evidenceInCluesRoom(services)
{
    static_assert(kEffectNames.size() == kEffectCount);
}

CMarnothPlayGameGui::~CMarnothPlayGameGui() = default;

void CMarnothPlayGameGui::Create()
{
    CPlayGameGui::Create();
    outOfTime.Create();
    multiClick.Create();
    bonusConfirm.Create();
    cardInCluesRoom.Create();
    evidenceInCluesRoom.Create();

    // The particle manager's own prototypes, driven in place; each group looked up and then
    // silenced, so that nothing shows before the game fires it. A missing one is logged by the
    // manager and stays null.
    CResManager& resources = GetServices().resources;
    const auto lookUpSilent = [&](int first, int end) {
        for (int i = first; i < end; ++i)
            effects[i] = resources.GetParticle(kEffectNames[i]);
        for (int i = first; i < end; ++i)
            if (effects[i])
                effects[i]->killAll();
    };
    lookUpSilent(AddHint1, AddTime);
    lookUpSilent(AddTime, Continue1);
    lookUpSilent(Continue1, kEffectCount);

    pauseWindow = GetServices().gui.GetRoot()->GetChild(kPauseWindowName, true);
    if (!pauseWindow)
        a_log("CMarnothPlayGameGui: window '%s' not found!", kPauseWindowName);
}

void CMarnothPlayGameGui::Update(float dt)
{
    CPlayGameGui::Update(dt);
    for (aParticleSystem* effect : effects)
        if (effect)
            effect->update(dt);
    // The sparks round the Continue button belong to it: once it is pressed or the story hides
    // it, they go with it, before a comic page or another room comes up where it stood.
    const GUI::Widget* button = panel.GetContinueButton();
    if (button && button->IsVisible(true))
        return;
    for (int i = Continue1; i <= Continue3; ++i)
        if (effects[i] && (effects[i]->emitting || effects[i]->liveCount != 0))
            effects[i]->killAll();
}

bool CMarnothPlayGameGui::IsContinueShowing() const
{
    // Hidden with the panel, or see-through in the albums, the button shows no sparks either.
    const GUI::Widget* button = panel.GetContinueButton();
    return button && button->IsVisible() && button->GetAlpha() > 0;
}

void CMarnothPlayGameGui::Draw()
{
    // While paused, the investigation composes the paused picture and draws the play GUI at
    // its place in it (DrawIfPaused).
    if (pauseWindow && pauseWindow->IsVisible())
        return;
    DrawWithParticles();
}

void CMarnothPlayGameGui::HideGui()
{
    CPlayGameGui::HideGui();
    // Emission ends; what was emitted lives out its life.
    for (aParticleSystem* effect : effects)
        if (effect)
            effect->stop();
}

void CMarnothPlayGameGui::HideAll()
{
    CPlayGameGui::HideAll();
    outOfTime.Hide();
    multiClick.Hide();
    bonusConfirm.Hide();
    cardInCluesRoom.Hide();
    evidenceInCluesRoom.Hide();
}

void CMarnothPlayGameGui::ShowInGamePause(bool show)
{
    if (!pauseWindow)
        return;
    pauseWindow->BringToFront();
    pauseWindow->SetVisible(show);
}

void CMarnothPlayGameGui::DrawIfPaused()
{
    if (pauseWindow && pauseWindow->IsVisible())
        DrawWithParticles();
}

void CMarnothPlayGameGui::PlaceHintsBonusParticles()
{
    for (int i = AddHint1; i <= AddHint3; ++i)
        if (effects[i])
            effects[i]->fire(kHintsBonusX, kHintsBonusY);
}

void CMarnothPlayGameGui::PlaceTimeBonusParticles()
{
    if (effects[AddTime])
        effects[AddTime]->fire(kTimeBonusX, kTimeBonusY);
}

void CMarnothPlayGameGui::PlaceContinueParticles()
{
    const GUI::Widget* button = panel.GetContinueButton();
    if (!button)
        return;
    const int w = button->GetWidth(), h = button->GetHeight();
    // The sparks run round the button: the first two emitters take half its size (the
    // rectangle's half extents); the glow keeps its own.
    for (int i : {Continue1, Continue2}) {
        if (effects[i]) {
            effects[i]->params.emitterSize[0] = static_cast<float>(w / 2);
            effects[i]->params.emitterSize[1] = static_cast<float>(h / 2);
        }
    }
    const float x = static_cast<float>(button->GetAbsoluteX()) + static_cast<float>(w) * 0.5f;
    const float y = static_cast<float>(button->GetAbsoluteY()) + static_cast<float>(h) * 0.5f;
    for (int i = Continue1; i <= Continue3; ++i)
        if (effects[i])
            effects[i]->fire(x, y);
}

void CMarnothPlayGameGui::DrawWithParticles()
{
    CPlayGameGui::Draw();
    const bool continueShowing = IsContinueShowing();
    for (int i = 0; i < kEffectCount; ++i)
        if (effects[i] && (continueShowing || i < Continue1))
            effects[i]->render();
}
