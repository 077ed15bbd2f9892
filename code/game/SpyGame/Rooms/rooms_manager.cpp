#include "spygame/rooms/rooms_manager.h"

#include "spygame/rooms/room_base.h"
#include "spygame/rooms/room_classes.h"

CRoomsManager::CRoomsManager(const CRoomServices& services)
    : m_services(services)
{
}
CRoomsManager::~CRoomsManager() = default;
void CRoomsManager::SetContext(CPersonagesManager* personages, CPlayGameGui* playGui)
{
    m_personages = personages;
    m_playGui = playGui;
}
bool CRoomsManager::AddRoom(const std::string&, const std::string&) { return false; }
std::unique_ptr<CRoomBase> CRoomsManager::CreateRoom(const std::string&, const CRoomServices&) { return nullptr; }
bool CRoomsManager::RegisterRoomClass(const std::string&, RoomCreator) { return false; }
std::span<const char* const> CRoomsManager::GetClassKeys() { return room_class::kAll; }
void CRoomsManager::LoadRooms(const std::string&, const std::string&) {}
void CRoomsManager::InitRooms(const std::string&, CInvDockets*, CInvCards*) {}
bool CRoomsManager::InitRoom(const std::string&, CInvDockets*, CInvCards*) { return false; }
void CRoomsManager::ResetRooms(const std::string&) {}
void CRoomsManager::RemoveRooms(const std::string&) {}
void CRoomsManager::OpenList(const std::string&) {}
bool CRoomsManager::RoomExists(const std::string& name) const { return m_rooms.contains(name); }
CRoomBase* CRoomsManager::GetRoom(const std::string&) { return nullptr; }
bool CRoomsManager::RoomHasItem(const std::string&, const std::string&) const { return false; }
CSpyItem* CRoomsManager::GetRoomItem(const std::string&, const std::string&) { return nullptr; }
CSpyItem* CRoomsManager::GetItemByRef(const std::string&) { return nullptr; }
bool CRoomsManager::LoadSelf(SaveLoadSystem&, aByteReader&) { return true; }
void CRoomsManager::SaveSelf(SaveLoadSystem&, aByteWriter&) {}
void CRoomsManager::SaveChildren(SaveLoadSystem&) {}
void CRoomsManager::LoadChildren(SaveLoadSystem&) {}
