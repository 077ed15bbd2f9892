/*
 * Builds rooms from their data folders, keeps them in a map by name and passes initialising,
 * resetting, saving and lookups on to them. The class key in a room's ini file picks a creator
 * from one table shared by the whole process, so a puzzle class has to be registered before a room
 * of that class is added. The list of the folder opened last is cached, and the calls that take a
 * folder walk that list. The context must be set before rooms are loaded, since each room is
 * attached to the pointers held at that moment.
 */
#include "spygame/rooms/rooms_manager.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/room_classes.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

namespace {

template <class Room>
std::unique_ptr<CRoomBase> makeRoom(const CRoomServices& services)
{
    return std::make_unique<Room>(services);
}

// The plain room and the three screen rooms come first in the factory's order and are always
// there; every later key is a puzzle class's slot.
constexpr std::size_t kBuiltInClasses = 4;

std::array<CRoomsManager::RoomCreator, std::size(room_class::kAll)>& creators()
{
    // Slots past the four initialisers start empty, which is how CreateRoom recognises a class
    // that nobody has registered. Being a local static, the table is built on first use, so a
    // registration that runs during static initialisation still finds it ready.
    static std::array<CRoomsManager::RoomCreator, std::size(room_class::kAll)> table = {
        makeRoom<CRoomBase>, makeRoom<CGlobalMap>, makeRoom<CInvDockets>, makeRoom<CInvCards>};
    return table;
}

// The position of the key in the factory's order, or the table's size.
std::size_t classIndex(const std::string& key)
{
    std::size_t i = 0;
    while (i < std::size(room_class::kAll) && key != room_class::kAll[i])
        ++i;
    return i;
}

} // namespace

CRoomsManager::CRoomsManager(const CRoomServices& services)
    : m_services(services)
{
}

CRoomsManager::~CRoomsManager() = default;

// Only stores the pointers: rooms added earlier are not told of the change.
void CRoomsManager::SetContext(CPersonagesManager* personages, CPlayGameGui* playGui)
{
    m_personages = personages;
    m_playGui = playGui;
}

bool CRoomsManager::AddRoom(const std::string& name, const std::string& investigationFolder)
{
    // The first category with a folder for this room decides. If the class named there cannot be
    // created, the call fails without trying the later categories.
    for (const char* category : kCategories) {
        const std::string dataDir = "gamedata:_Locations/" + std::string(category) + name + "/";
        if (!file_isDirExist(dataDir))
            continue;
        const std::string langDir = "language:_Locations/" + std::string(category) + name + "/";
        const aOptionsFile roomIni(dataDir + "room.ini");
        const std::string classKey = roomIni.getValue("Room", "Class");
        std::shared_ptr<CRoomBase> room = CreateRoom(classKey, m_services);
        if (!room) {
            a_log("CRoomsManager::AddRoom(). Not find class '%s' for room '%s'", classKey.c_str(), name.c_str());
            return false;
        }
        room->Attach(this, m_personages, m_playGui);
        room->Configure(name, dataDir, investigationFolder, langDir, roomIni);
        // A room already held under this name is replaced.
        m_rooms[name] = room;
        if (room->GetClassName() != classKey) {
            a_log("Warning, class '%s' return difference names in methods GetClassStaticName() and GetClassName().",
                classKey.c_str());
        }
        return true;
    }
    a_log("CRoomsManager::AddRoom(). Not found resources for room '%s'!", name.c_str());
    return false;
}

std::unique_ptr<CRoomBase> CRoomsManager::CreateRoom(const std::string& classKey, const CRoomServices& services)
{
    const std::size_t i = classIndex(classKey);
    // An unknown key gives an index equal to the table's size, so that test has to come before the
    // slot is read.
    if (i == std::size(room_class::kAll) || !creators()[i])
        return nullptr;
    return creators()[i](services);
}

bool CRoomsManager::RegisterRoomClass(const std::string& classKey, RoomCreator create)
{
    const std::size_t i = classIndex(classKey);
    // Positions 0 to 3 are the built-in classes and cannot be replaced; position 4 is the first
    // that can be registered. Registering the same puzzle key again overwrites its earlier
    // creator.
    if (i < kBuiltInClasses || i == std::size(room_class::kAll))
        return false;
    creators()[i] = create;
    return true;
}

std::span<const char* const> CRoomsManager::GetClassKeys()
{
    return room_class::kAll;
}

void CRoomsManager::OpenList(const std::string& path)
{
    // The stepwise calls come through here each time, so an unchanged path keeps the list that
    // their index counts in. A file changed on disk is not read again until another path is opened
    // or Clear is called.
    if (path == m_roomListPath)
        return;
    m_roomList = ReadRoomList(path, true);
    m_roomListPath = path;
}

std::vector<std::string> CRoomsManager::ReadRoomList(const std::string& path, bool say)
{
    std::vector<std::string> names;
    std::set<std::string> said;
    aStringList lines(path);
    for (lines.first(); !lines.isEnd(); lines.next()) {
        std::string name = lines.getLine();
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
            continue;
        }
        // The set keeps the log to one message per repeated name: the lines a, b, a, a give the
        // list a, b and a single message about a.
        if (say && said.insert(name).second)
            a_log("CRoomsManager: \"%s\" lists the room '%s' more than once; it is taken once", path.c_str(), name.c_str());
    }
    return names;
}

void CRoomsManager::Clear()
{
    m_rooms.clear();
    m_roomList.clear();
    // The path must go along with the list. If it stayed, opening the same folder again would
    // match it and keep the empty list, and no room would load.
    m_roomListPath.clear();
}

void CRoomsManager::LoadRooms(const std::string& folder, const std::string& investigationName)
{
    std::size_t next = 0;
    // A condition that is always true makes the stepwise version run through the whole list in one
    // call.
    LoadRooms(folder, investigationName, next, [] { return true; });
}

void CRoomsManager::InitRooms(const std::string& folder, CInvDockets* dockets, CInvCards* cards)
{
    std::size_t next = 0;
    InitRooms(folder, dockets, cards, next, [] { return true; });
}

// Loads in steps: the caller starts next at 0 and passes it back unchanged until the result is
// true. With five rooms and a condition that turns false after two, next stays at 2 and the result
// is false; the next call resumes with the third room. A room that fails to load is logged and
// passed over, so true means every name was tried, not that every room exists. The folder must end
// with its separator.
bool CRoomsManager::LoadRooms(
    const std::string& folder, const std::string& investigationName, std::size_t& next, const std::function<bool()>& more)
{
    SetKey("RoomsManager : " + investigationName);
    OpenList(folder + "_rooms.list");
    for (; next < m_roomList.size() && more(); ++next)
        AddRoom(m_roomList[next], folder + m_roomList[next] + "/");
    return next >= m_roomList.size();
}

// Steps like LoadRooms but needs a counter of its own, starting from 0 again. Names whose room was
// not loaded are logged by GetRoom and skipped.
bool CRoomsManager::InitRooms(
    const std::string& folder, CInvDockets* dockets, CInvCards* cards, std::size_t& next, const std::function<bool()>& more)
{
    OpenList(folder + "_rooms.list");
    for (; next < m_roomList.size() && more(); ++next) {
        if (CRoomBase* room = GetRoom(m_roomList[next]))
            room->Init(dockets, cards);
    }
    return next >= m_roomList.size();
}

bool CRoomsManager::InitRoom(const std::string& name, CInvDockets* dockets, CInvCards* cards)
{
    CRoomBase* room = GetRoom(name);
    if (!room)
        return false;
    room->Init(dockets, cards);
    return true;
}

void CRoomsManager::ResetRooms(const std::string& folder)
{
    OpenList(folder + "_rooms.list");
    for (const std::string& name : m_roomList) {
        if (CRoomBase* room = GetRoom(name))
            room->Reset();
    }
}

void CRoomsManager::RemoveRooms(const std::string& folder)
{
    OpenList(folder + "_rooms.list");
    // The map gives up its hold on each room, so pointers obtained earlier through GetRoom may no
    // longer be valid.
    for (const std::string& name : m_roomList)
        m_rooms.erase(name);
}

bool CRoomsManager::RoomExists(const std::string& name) const
{
    return m_rooms.contains(name);
}

CRoomBase* CRoomsManager::GetRoom(const std::string& name)
{
    CRoomBase* room = FindRoom(name);
    if (!room)
        a_log("CRoomManager::GetRoom(). Cannot find room: %s", name.c_str());
    return room;
}

// The quiet lookup, for callers to whom a missing room is no error; GetRoom logs it.
CRoomBase* CRoomsManager::FindRoom(const std::string& name)
{
    const auto found = m_rooms.find(name);
    return found == m_rooms.end() ? nullptr : found->second.get();
}

// Unlike GetRoomItem, a missing room is simply a "no" here and is not logged.
bool CRoomsManager::RoomHasItem(const std::string& room, const std::string& item) const
{
    const auto found = m_rooms.find(room);
    return found != m_rooms.end() && found->second->GetItemManager()->HasItem(item);
}

CSpyItem* CRoomsManager::GetRoomItem(const std::string& room, const std::string& item)
{
    CRoomBase* found = GetRoom(room);
    return found ? found->GetItemManager()->GetItem(item) : nullptr;
}

CSpyItem* CRoomsManager::GetItemByRef(const std::string& text)
{
    const ItemRef ref = ItemRef::Parse(text);
    return GetRoomItem(ref.room, ref.item);
}

// The manager has no data of its own in the save; its rooms are written and read as separate
// entities by SaveChildren and LoadChildren.
bool CRoomsManager::LoadSelf(SaveLoadSystem&, aByteReader&)
{
    return true;
}

void CRoomsManager::SaveSelf(SaveLoadSystem&, aByteWriter&) {}

void CRoomsManager::SaveChildren(SaveLoadSystem& system)
{
    for (auto& [name, room] : m_rooms)
        system.SaveEntity(*room);
}

void CRoomsManager::LoadChildren(SaveLoadSystem& system)
{
    for (auto& [name, room] : m_rooms)
        system.LoadEntity(*room);
    // A room record is keyed "<class> : <room>". One whose room the game no longer has, or has
    // as another class, is nobody's to load: say so rather than drop it silently.
    for (const std::string_view key : system.GetRecordKeys()) {
        const std::size_t colon = key.find(" : ");
        // Keys without the separator, or whose front is no known class key, are not taken for room
        // records and pass without a message.
        if (colon == std::string_view::npos || classIndex(std::string(key.substr(0, colon))) == std::size(room_class::kAll))
            continue;
        const std::string name(key.substr(colon + 3));
        const auto found = m_rooms.find(name);
        // Comparing the whole key also catches a room that still exists under its name but now has
        // another class.
        if (found == m_rooms.end() || found->second->GetKey() != key) {
            a_log("CRoomsManager: the save's room record \"%s\" has no room in the game data; skipped",
                std::string(key).c_str());
        }
    }
}
