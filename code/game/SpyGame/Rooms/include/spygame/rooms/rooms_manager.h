// CRoomsManager: the owner of the running game's rooms. It finds a room's folder among the
// category folders of the game data, reads the room's class from its "room.ini", makes the room
// through the room factory, attaches and configures it, and keeps it under its name; the rest of
// the game then finds rooms by name and items by room and item name ("Room:Item"), and an
// investigation adds, initialises, resets and removes its rooms together through the
// "_rooms.list" of its folder.
//
// The factory knows forty class keys, compared exactly in a fixed order. The plain room and the
// three screen rooms are built in; the puzzle classes each have a slot that their own code fills
// (RegisterRoomClass) when the game starts. A key whose slot is still empty makes no room, like a
// key the factory does not know.
//
// Saved as "RoomsManager : <investigation>" with an empty payload after its rooms, one record
// each, in the byte order of their names. Main thread only.
#pragma once

#include "spygame/base/save_container.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/item_ref.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CInvCards;
class CInvDockets;
class CPersonagesManager;
class CPlayGameGui;
class CRoomBase;
class CSpyItem;

class CRoomsManager : public SaveLoadEntity, public CRoomItemLookup {
public:
    // Makes a new room of one class with the services rooms are made with.
    using RoomCreator = std::unique_ptr<CRoomBase> (*)(const CRoomServices& services);

    // The category folders below "gamedata:_Locations/", in the order they are searched.
    static constexpr const char* kCategories[] = {"Rooms/", "CloseUps/", "Puzzles/", "InvDockets/", "Global/"};

    // Rooms are made with these services (they must outlive the manager); no rooms, no list.
    explicit CRoomsManager(const CRoomServices& services);
    ~CRoomsManager() override;
    CRoomsManager(const CRoomsManager&) = delete;
    CRoomsManager& operator=(const CRoomsManager&) = delete;

    // Handed to every room the manager attaches (neither owned); before any room is added.
    void SetContext(CPersonagesManager* personages, CPlayGameGui* playGui);

    // Finds the room's folder, makes the room of the class its room.ini names, attaches and
    // configures it and keeps it under the name (replacing a room of that name). False, logged,
    // when no category has the folder or the class makes no room.
    bool AddRoom(const std::string& name, const std::string& investigationFolder);
    // A new room of the class key, or null when the key is unknown or its slot is empty.
    static std::unique_ptr<CRoomBase> CreateRoom(const std::string& classKey, const CRoomServices& services);
    // Fills (or, with null, empties) the slot of a puzzle class. False for a key that has no
    // slot: an unknown key, or one of the four built-in classes.
    static bool RegisterRoomClass(const std::string& classKey, RoomCreator create);
    // The forty class keys in the order the factory compares them.
    static std::span<const char* const> GetClassKeys();

    // The investigation's rooms: its key becomes "RoomsManager : <name>", and each line of the
    // folder's "_rooms.list" is added with the folder + line + "/" as its investigation folder.
    void LoadRooms(const std::string& folder, const std::string& investigationName);
    // CRoomBase::Init of each listed room that is there (a missing one logged).
    void InitRooms(const std::string& folder, CInvDockets* dockets, CInvCards* cards);
    // The same a room at a time, for work sliced over frames: from the listed room next (0-based)
    // on, each only while more() says so before it; next is left on the first room not done.
    // True once the list is done.
    bool LoadRooms(const std::string& folder, const std::string& investigationName, std::size_t& next,
        const std::function<bool()>& more);
    bool InitRooms(const std::string& folder, CInvDockets* dockets, CInvCards* cards, std::size_t& next,
        const std::function<bool()>& more);
    // CRoomBase::Init of one room; false when it is not there.
    bool InitRoom(const std::string& name, CInvDockets* dockets, CInvCards* cards);
    // Reset of each listed room that is there (a missing one logged).
    void ResetRooms(const std::string& folder);
    // Each listed room leaves the manager (and is destroyed when nothing else holds it).
    void RemoveRooms(const std::string& folder);
    // The file becomes the current room list, read only when it is not the current one already.
    void OpenList(const std::string& path);
    // The room names of a "_rooms.list", in file order, each once: a room listed again would be
    // made, read and initialised a second time over the first (its personages' scripts read twice,
    // their lists doubled). With say, each name listed more than once is said in one line.
    static std::vector<std::string> ReadRoomList(const std::string& path, bool say);
    // Every room leaves the manager, the screen rooms too (each destroyed when nothing else holds
    // it), and the current room list is forgotten, so that the next list is read from its file.
    // The context and the key stay. The running game's reset, back to before any room was added.
    void Clear();

    // Without logging.
    virtual bool RoomExists(const std::string& name) const;
    // Null, logged, when there is none.
    CRoomBase* GetRoom(const std::string& name);
    // Null, without logging, when there is none: for rooms that may rightly be absent.
    CRoomBase* FindRoom(const std::string& name);
    // False when the room is not there (nothing logged), else whether it has the item.
    bool RoomHasItem(const std::string& room, const std::string& item) const override;
    // Null when the room (logged by GetRoom) or the item (logged by the item manager) is missing.
    CSpyItem* GetRoomItem(const std::string& room, const std::string& item) override;
    // "Room:Item" split at its first colon; a text without one names no room (null, logged).
    CSpyItem* GetItemByRef(const std::string& text);

    // Every room by name, in the order they are saved.
    const std::map<std::string, std::shared_ptr<CRoomBase>>& GetRooms() const { return m_rooms; }

    // The manager's own payload is empty; its rooms are its children, in map order. Loading
    // logs each room record of the save whose room the manager does not have, and skips it.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    void SaveChildren(SaveLoadSystem& system) override;
    void LoadChildren(SaveLoadSystem& system) override;

private:
    const CRoomServices& m_services;
    CPersonagesManager* m_personages = nullptr;
    CPlayGameGui* m_playGui = nullptr;
    std::vector<std::string> m_roomList;
    std::string m_roomListPath;
    std::map<std::string, std::shared_ptr<CRoomBase>> m_rooms;
};
