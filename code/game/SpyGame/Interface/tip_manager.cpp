#include "spygame/interface/tip_manager.h"

#include "spygame/base/profiles.h"

CTipManager::CTipManager(const CDialogServices& services, ProfilesManager& profiles)
    : SaveLoadEntity(kKey), aSingleton<CTipManager>(this), m_services(services), m_profiles(profiles)
{
}

CTipManager::~CTipManager() = default;

void CTipManager::Init(const std::string&) {}
bool CTipManager::ShowTip(const std::string&, int, int, const std::u16string&) { return false; }
void CTipManager::Hide() {}
void CTipManager::Update(float) {}
void CTipManager::ResetTips(bool) {}
void CTipManager::NextLevel() {}
TipInfo* CTipManager::FindTip(const std::string&) { return nullptr; }
void CTipManager::DisableTip(const std::string&, bool) {}
bool CTipManager::IsTipActive(const std::string&) { return false; }
bool CTipManager::OnClick(const GUI::EventArgs&) { return true; }
bool CTipManager::OnDontShowClick(const GUI::EventArgs&) { return true; }
bool CTipManager::LoadSelf(SaveLoadSystem&, aByteReader&) { return true; }
void CTipManager::SaveSelf(SaveLoadSystem&, aByteWriter&) {}
