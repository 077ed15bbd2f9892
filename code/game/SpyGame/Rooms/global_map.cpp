#include "spygame/rooms/global_map.h"

CGlobalMap::CGlobalMap(const CRoomServices& services)
    : CRoomBase(services)
{
    m_properties.m_inventoryEnabled = false;
    m_transform.Attach(&m_offset, &m_scale);
}
CGlobalMap::~CGlobalMap() = default;
std::string CGlobalMap::GetClassName() const { return GetClassStaticName(); }
void CGlobalMap::Init(CInvDockets* dockets, CInvCards* cards) { CRoomBase::Init(dockets, cards); }
void CGlobalMap::Reset() { CRoomBase::Reset(); }
void CGlobalMap::Enter(const std::string& investigationName, CSpyItem* itemToPass)
{
    CRoomBase::Enter(investigationName, itemToPass);
}
void CGlobalMap::Leave() { CRoomBase::Leave(); }
RoomState CGlobalMap::Update(float seconds, bool paused) { return CRoomBase::Update(seconds, paused); }
void CGlobalMap::UpdateTasks() { CBaseRoomBase::UpdateTasks(); }
void CGlobalMap::OnMouse(float seconds) { CRoomBase::OnMouse(seconds); }
void CGlobalMap::DrawItems() { CRoomBase::DrawItems(); }
void CGlobalMap::DisableLocationForCurrPersonage(const std::string&, bool) {}
bool CGlobalMap::IsBonusRoundVisible() const { return false; }
void CGlobalMap::HideBonusRound() {}
void CGlobalMap::ShowLocation(const std::string&, bool) {}
void CGlobalMap::SetLocationCompanionsDisabled(CSpyItem*, bool) {}
void CGlobalMap::ShowMiniMapFrame(const std::string&, bool) {}
void CGlobalMap::SetMiniMapButtonsDisabled(const std::string&, bool) {}
bool CGlobalMap::OpenMiniMap(const std::string&) { return false; }
void CGlobalMap::RefreshLocations(CPersonage*) {}
