/*
 * Converts an item reference to and from "room:item" text and its saved form, two strings, item
 * first.
 */
#include "spygame/scene/item_ref.h"

ItemRef ItemRef::Parse(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return {std::string(text), {}};
    // The first colon splits, so "a:b:c" gives room "a" and item "b:c".
    return {std::string(text.substr(colon + 1)), std::string(text.substr(0, colon))};
}

std::string ItemRef::ToString() const { return room + ":" + item; }

void ItemRef::Save(aByteWriter& out) const
{
    out.writeString(item);
    out.writeString(room);
}

bool ItemRef::Load(aByteReader& in, ItemRef& ref)
{
    std::string item;
    std::string room;
    // Reading into locals leaves ref unchanged when either string fails.
    if (!in.readString(item) || !in.readString(room))
        return false;
    ref.item = std::move(item);
    ref.room = std::move(room);
    return true;
}
