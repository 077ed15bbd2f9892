// CSpyObjManager: the factory and owner of a room's scene objects. It reads the room's
// "objects.ini" (one object per section, made by the section's "Class" key), finds objects by
// name for the items that show them, clones objects when an item is cloned, and saves and loads
// the current state of all of them in one record. It neither draws nor updates them: each item
// draws and updates the objects it shows.
//
// Objects live in creation order: the sections in file order, then clones in the order they
// were made. Names need not be unique; a look-up finds the first object of a name.
//
// Saved as the record "SpyObjManager : <room>" (little-endian, packed):
//
//   u32 N, then N entries in queue order: the object's name and a 0 byte, then the object's
//   own record (the 26 bytes every kind writes and the extras of its kind)
//
// The record holds neither the kinds nor the initial values: on load the objects exist already,
// made from "objects.ini" again, and only their current state is read. Main thread only.
#pragma once

#include "spygame/scene/spy_object.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class CSpyObjManager : public SaveLoadEntity {
public:
    using ObjectPtr = std::shared_ptr<CSpyObject>;

    // No objects and an empty key. Every object made gets the services, which must outlive the
    // manager and every object it hands out.
    explicit CSpyObjManager(const CSceneServices& services);
    ~CSpyObjManager() override;
    CSpyObjManager(const CSpyObjManager&) = delete;
    CSpyObjManager& operator=(const CSpyObjManager&) = delete;

    // Makes the room's objects from its "objects.ini" (an alias path), in the room's resource
    // group, with the room's data folder. The manager is emptied first, so a room that builds
    // its objects again gets one set of them, made from the data as it is now. The key becomes
    // "SpyObjManager : " + group. A missing file gives no objects and no message. A section
    // whose "Class" (read without a presence test: a missing key is logged by the ini reader)
    // names no kind is logged and skipped.
    void CreateObjects(const std::string& iniPath, const std::string& group, const std::string& folder);
    // Empties the manager (the key stays): the room lets go of its objects, and with them of
    // its copies of the resources, when it unloads. Objects an item still holds live on until
    // it lets go of them.
    void Clear();

    // A new, default-constructed object of the kind whose class key is exactly (case
    // included) classKey, or null for any other key.
    virtual ObjectPtr CreateObject(const std::string& classKey) const;

    // The first object of the name; null, logged, when there is none.
    ObjectPtr GetObject(const std::string& name) const;
    // An object of the name exists; logs nothing.
    bool HasObject(const std::string& name) const;
    // Appends a copy of the first object named source (resources included) under newName, its
    // initial position and colour the given ones or the source's. The current state stays the
    // source's until the clone's next Reset. Null when the source does not exist (logged).
    ObjectPtr CloneObject(const std::string& source, const std::string& newName,
        std::optional<aVector2> position = std::nullopt, std::optional<u32> color = std::nullopt);

    // The services every object is made with.
    const CSceneServices& GetServices() const { return m_services; }
    // The objects in creation order.
    const std::deque<ObjectPtr>& GetObjects() const { return m_objects; }
    std::size_t GetCount() const { return m_objects.size(); }

    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    // Reads the state of every object the record names into the object of that name: the k-th
    // entry of a name into the k-th object of that name, so a clone made under the name of
    // another object gets its own state back. Refused (false, nothing read) only when the count
    // cannot fit the payload. An object that refuses its record keeps its state (logged); an
    // entry naming an object the room does not have is skipped. Either way the reading goes on
    // at the next entry, found by the lengths a record can have (see the .cpp); when it cannot
    // be found the rest is not read (logged) and keeps its state, while the objects read so
    // far keep what they read.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;

private:
    // The first object of a name, and how many objects have it.
    struct Named {
        ObjectPtr first;
        std::size_t count = 0;
    };
    // How many entries of each name a load has read.
    using Seen = std::unordered_map<std::string, std::size_t>;

    void append(ObjectPtr object);
    // The shortest entry: an empty name's 0 byte and the 26-byte record.
    static constexpr std::size_t kMinEntrySize = 1 + CSpyObject::kRecordSize;
    // The length of the record starting at the reader's position, with entriesLeft entries
    // after it: of the lengths a record can have, the one after which the following entries
    // read furthest as entries of objects still to read (after the last, the payload's end
    // exactly); 0 when after none of them such an entry or the end follows.
    std::size_t findRecordLength(const aByteReader& in, u32 entriesLeft, const Seen& seen) const;
    // How far the entries from the position on can be followed, at most depth records deep:
    // -1 when no held name starts there (or, with no entries left, the payload does not end
    // there), a large number when the payload's end is reached.
    int reachFrom(
        const u8* bytes, std::size_t size, std::size_t position, u32 entriesLeft, const Seen& seen, int depth) const;
    // The bytes at the position are the name of an object held here of which fewer entries
    // were read than there are objects, its 0 byte and a record whose icon-mode and paused
    // bytes are 0 or 1; record is where that record starts.
    bool entryStartsAt(
        const u8* bytes, std::size_t size, std::size_t position, const Seen& seen, std::size_t& record) const;
    // The n-th (from 0) object of the name, or null.
    CSpyObject* findNth(const std::string& name, std::size_t n) const;

    const CSceneServices& m_services;
    std::deque<ObjectPtr> m_objects;
    // By name. Names are fixed once an object is here.
    std::unordered_map<std::string, Named> m_byName;
};
