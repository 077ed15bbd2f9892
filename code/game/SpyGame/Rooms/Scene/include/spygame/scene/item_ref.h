// ItemRef: how the game names an item anywhere: the item's name and the name of its room.
//
// Text form "room:item" (split at the first colon); a text without a colon is an item name with
// an empty room name, which means the room of whoever resolves it. Saved as the item name and a
// 0 byte, then the room name and a 0 byte; no item is two 0 bytes.
//
// CRoomItemLookup is what the scene layer needs of the rooms manager, which lives in a layer
// above it: finding an item of another room. The rooms manager implements it.
#pragma once

#include "ox3k/util/a_bytes.h"

#include <string>
#include <string_view>

struct ItemRef {
    std::string item;
    std::string room;

    // Splits at the first colon: room before it, item after it; no colon: all item.
    static ItemRef Parse(std::string_view text);
    // "room:item".
    std::string ToString() const;
    bool IsEmpty() const { return item.empty() && room.empty(); }

    void Save(aByteWriter& out) const;
    // Reads both names whole or fails the reader (ref then unchanged).
    static bool Load(aByteReader& in, ItemRef& ref);

    friend bool operator==(const ItemRef&, const ItemRef&) = default;
    // Room names first, then item names, each byte-wise: the order of maps keyed by references.
    friend bool operator<(const ItemRef& a, const ItemRef& b)
    {
        if (a.room != b.room)
            return a.room < b.room;
        return a.item < b.item;
    }
};

class CSpyItem;

class CRoomItemLookup {
public:
    // Whether the room exists and has an item of that name; logs nothing.
    virtual bool RoomHasItem(const std::string& room, const std::string& item) const = 0;
    // The item, or null when the room or the item does not exist (each miss logged by the
    // one who looked).
    virtual CSpyItem* GetRoomItem(const std::string& room, const std::string& item) = 0;

protected:
    ~CRoomItemLookup() = default;
};
