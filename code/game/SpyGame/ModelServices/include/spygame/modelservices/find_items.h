// A personage's lists of things to do, as the panel and the rooms read them: ordered groups of
// items, each group struck out once all its items are done. An item is done by one event of
// three (found, clicked or used: its kind); the other two only leave their marks. The personage
// owns the lists; readers keep pointers to them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CFindItem {
    // What completes an item.
    enum Kind : std::int32_t { kFound = 1, kClicked = 2, kUsed = 4 };

    // The item's name in the list's room.
    std::string name;
    std::uint8_t found = 0;
    std::uint8_t clicked = 0;
    std::uint8_t used = 0;
    std::int32_t kind = kFound;

    void ResetFlags() { found = clicked = used = 0; }
};

struct CFindItemsGroup {
    // Empty for a group of one item shown under the item's own name; a group of several items
    // found together carries their common group name.
    std::string name;
    std::vector<CFindItem> items;
    // The group's items not done yet; 0 when the group is done.
    std::uint16_t remaining = 0;

    // An unnamed group of that one item, not done.
    static CFindItemsGroup OfItem(const std::string& itemName, std::int32_t kind)
    {
        CFindItemsGroup group;
        group.AddItem(itemName, kind);
        return group;
    }

    void AddItem(const std::string& itemName, std::int32_t kind)
    {
        CFindItem item;
        item.name = itemName;
        item.kind = kind;
        items.push_back(std::move(item));
        ++remaining;
    }

    // The last item of that name not found yet: a found item no longer answers, so a second
    // item of the same name is the one an event reaches next.
    CFindItem* FindItem(const std::string& itemName)
    {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->name == itemName && !it->found)
                return &*it;
        }
        return nullptr;
    }

    void ResetFlags()
    {
        for (CFindItem& item : items)
            item.ResetFlags();
        remaining = static_cast<std::uint16_t>(items.size());
    }

    // Each records the event on the item of that name and is true when the event completed it
    // (its own event, the first time); every item is completed once.
    bool OnItemFound(const std::string& itemName) { return Record(itemName, CFindItem::kFound); }
    bool OnItemClicked(const std::string& itemName) { return Record(itemName, CFindItem::kClicked); }
    bool OnItemUsed(const std::string& itemName) { return Record(itemName, CFindItem::kUsed); }

    // The group's name, else its first item's; empty for a group without items.
    std::string GetDisplayName() const
    {
        if (!name.empty())
            return name;
        return items.empty() ? std::string() : items.front().name;
    }
    bool HasSameName(const CFindItemsGroup& other) const { return GetDisplayName() == other.GetDisplayName(); }

private:
    static std::uint8_t& Flag(CFindItem& item, std::int32_t event)
    {
        return event == CFindItem::kFound ? item.found : event == CFindItem::kClicked ? item.clicked : item.used;
    }

    bool Record(const std::string& itemName, std::int32_t event)
    {
        CFindItem* item = FindItem(itemName);
        if (!item)
            return false;
        const bool ownKind = item->kind == CFindItem::kFound || item->kind == CFindItem::kClicked
            || item->kind == CFindItem::kUsed;
        if (ownKind && Flag(*item, item->kind))
            return false;
        Flag(*item, event) = 1;
        if (event != item->kind)
            return false;
        // A group already struck out by a story event stays at 0 rather than wrap.
        if (remaining != 0)
            --remaining;
        return true;
    }
};
