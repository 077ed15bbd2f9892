#include "spygame/interface/play_gui.h"

CPlayGameGui::CPlayGameGui(const CDialogServices& services, ProfilesManager& profiles)
    : panel(services), message(services), banner(services), phoneCall(services), itemIdent(services),
      pickItem(services), pickEvidence(services), card(services), hint(services), eventForItem(services),
      inGameMenu(services), confirmSaveExit(services), scenePlayer(services, profiles), searchFinish(services),
      locFinish(services), solveConfirm(services), tips(services, profiles), helpPers(services), m_services(services)
{
}

CPlayGameGui::~CPlayGameGui() = default;

void CPlayGameGui::Create() {}
void CPlayGameGui::Update(float) {}
void CPlayGameGui::Draw() {}
void CPlayGameGui::HideGui() {}
void CPlayGameGui::HideAll() {}

void CPlayGameGui::ShowMessage(const std::string& key, const std::string& group, bool timed)
{
    if (timed)
        message.ShowTextFor(key, group, kTimedMessageSeconds);
    else
        message.ShowText(key, group);
}

bool CPlayGameGui::ShowTip(const std::string&, int, int, const std::u16string&) { return false; }

CMarnothPlayGameGui::CMarnothPlayGameGui(const CDialogServices& services, ProfilesManager& profiles)
    : CPlayGameGui(services, profiles), outOfTime(services), multiClick(services), bonusConfirm(services),
      cardInCluesRoom(services), evidenceInCluesRoom(services)
{
}

CMarnothPlayGameGui::~CMarnothPlayGameGui() = default;

void CMarnothPlayGameGui::Create() { CPlayGameGui::Create(); }
void CMarnothPlayGameGui::Update(float dt) { CPlayGameGui::Update(dt); }
void CMarnothPlayGameGui::Draw() {}
void CMarnothPlayGameGui::HideGui() { CPlayGameGui::HideGui(); }
void CMarnothPlayGameGui::HideAll() { CPlayGameGui::HideAll(); }
void CMarnothPlayGameGui::ShowInGamePause(bool) {}
void CMarnothPlayGameGui::DrawIfPaused() {}
void CMarnothPlayGameGui::PlaceHintsBonusParticles() {}
void CMarnothPlayGameGui::PlaceTimeBonusParticles() {}
void CMarnothPlayGameGui::PlaceContinueParticles() {}
void CMarnothPlayGameGui::DrawWithParticles() {}
