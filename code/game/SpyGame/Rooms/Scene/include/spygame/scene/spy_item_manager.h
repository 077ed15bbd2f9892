// CSpyItemManager: the owner of a room's items and of its scene objects.
//
// CreateItems builds the items from the room's "items.ini" (in its data folder), the
// investigation's "items_ext.ini" for the room (which may override any key of an item and add
// items) and the room's scene objects: every object no section mentions becomes an item of its
// own, named after the object in upper case; a section listing several objects becomes one item
// per object, grouped (ISpyGroup) under the section's name. Every item not declared a quest
// item becomes an item to find, unless "items_ext.ini" hides it.
//
// Items live in draw order: first drawn first, so the last is on top and the first the room's
// hit search finds. Look-ups by name find the first item of the name in that order, through an
// index kept in step with the queue, so that items resolving each other every frame cost a
// room no more than linear time per frame.
//
// Saved as the record "SpyItemManager : <room>", after its child, the object manager:
//
//   u32 N, then N entries in queue order: the item's name and a 0 byte, then the item's record
//   (27 + n bytes)
//
// Main thread only.
#pragma once

#include "spygame/base/save_container.h"
#include "spygame/scene/item_ref.h"
#include "spygame/scene/spy_obj_manager.h"

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class CSpyItem;

class CSpyItemManager : public SaveLoadEntity {
public:
    using ItemQueue = std::deque<CSpyItem*>;
    // Group names, in byte order, to their items in item order.
    using GroupIndex = std::map<std::string, ItemQueue>;

    // Empty, with an empty key; the object manager is made with the services, which must
    // outlive the manager.
    explicit CSpyItemManager(const CSceneServices& services);
    ~CSpyItemManager() override;
    CSpyItemManager(const CSpyItemManager&) = delete;
    CSpyItemManager& operator=(const CSpyItemManager&) = delete;

    // Builds the room's objects (from objectsIni, an alias path) and its items. dataDir and
    // invRoomDir are folders ending in "/" holding "items.ini" and "items_ext.ini" (either may
    // be missing). rooms may be null (references into other rooms then resolve to nothing).
    // The items are not reset: the room does that at its reset (ResolveAll).
    void CreateItems(CRoomItemLookup* rooms, const std::string& roomName, const std::string& dataDir,
        const std::string& invRoomDir, const std::string& objectsIni);
    // A new item of the class name ("Item", "Container", "ZoomRoom", "Door", exactly), or null.
    virtual std::unique_ptr<CSpyItem> CreateItem(const std::string& className) const;

    // The first item of the name in queue order; null, logged, when there is none.
    CSpyItem* GetItem(const std::string& name) const;
    // An item of the name exists; logs nothing.
    bool HasItem(const std::string& name) const;
    // The items whose Group (GetGroup) or whose ISpyGroup (GetISpyGroup) is the name, in item
    // order, as CreateItems found them; null for none.
    const ItemQueue* GetGroup(const std::string& name) const;
    const ItemQueue* GetISpyGroup(const std::string& name) const;
    // Every ISpyGroup of the room, in name order: what the find lists are drawn from.
    const GroupIndex& GetISpyGroups() const { return m_iSpyGroups; }

    // Every item's reset, update and draw, in queue order.
    void ResolveAll();
    void UpdateAll(float seconds);
    void DrawAll();

    // The item cursor: callers read the item under it with Current().
    void First() { m_cursor = 0; }
    void Next()
    {
        if (m_cursor < m_items.size())
            ++m_cursor;
    }
    bool IsEnd() const { return m_cursor >= m_items.size(); }
    void SeekEnd() { m_cursor = m_items.size(); }
    // The item under the cursor, null past the end.
    CSpyItem* Current() const { return IsEnd() ? nullptr : m_items[m_cursor].get(); }
    // Moves the cursor one back; false (cursor unchanged) at the first item. For walking the
    // items from the top down after SeekEnd.
    bool Prev()
    {
        if (m_cursor == 0)
            return false;
        --m_cursor;
        return true;
    }

    // A copy of the named item under the new name, with its own copy of the main object (named
    // after the new name in lower case) at the given initial position and colour, appended on
    // top, in no group and not reset. Null when the source does not exist (logged).
    CSpyItem* CloneItem(const std::string& source, const std::string& newName,
        std::optional<aVector2> position = std::nullopt, std::optional<u32> color = std::nullopt);
    // Moves the named item to the top (drawn last, hit first); the cursor is left at the
    // position that followed it. Nothing when there is no such item.
    void MoveToTop(const std::string& name);
    // Deletes every item; the groups empty with them.
    void DeleteAll();

    std::size_t GetCount() const { return m_items.size(); }
    // The items in queue order.
    CSpyItem* GetAt(std::size_t index) const { return m_items[index].get(); }
    CSpyObjManager& GetObjectManager() { return m_objects; }
    const CSpyObjManager& GetObjectManager() const { return m_objects; }

    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    // Reads every entry into the item of that name; an entry naming an item the room does not
    // have is read over. Refused (false) when the count or an entry does not fit the payload.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveChildren(SaveLoadSystem& system) override;
    void LoadChildren(SaveLoadSystem& system) override;

private:
    void RebuildIndex();

    CSpyObjManager m_objects;
    std::deque<std::unique_ptr<CSpyItem>> m_items;
    std::size_t m_cursor = 0;
    GroupIndex m_groups;
    GroupIndex m_iSpyGroups;
    // The first item of each name in queue order.
    std::unordered_map<std::string, CSpyItem*> m_byName;
};
