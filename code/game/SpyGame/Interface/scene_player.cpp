#include "spygame/interface/scene_player.h"

#include "spygame/base/profiles.h"

ScenePlayer::ScenePlayer(const CDialogServices& services, ProfilesManager& profiles)
    : m_services(services), m_profiles(profiles)
{
}

ScenePlayer::~ScenePlayer() = default;

void ScenePlayer::Create() {}
void ScenePlayer::PlayScene(const std::string&, const std::string&, bool, const std::string&, const std::string&) {}
std::string ScenePlayer::GetPagePath(int) const { return {}; }
void ScenePlayer::Update(float) {}
void ScenePlayer::Hide() {}
bool ScenePlayer::OnCloseClick(const GUI::EventArgs&) { return true; }
bool ScenePlayer::OnStepClick(const GUI::EventArgs&) { return true; }
