// Small helpers that several files of the rooms layer share.
#pragma once

#include "spygame/modelservices/personage.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"

#include <cstddef>
#include <string>

namespace room_helpers {

// What the front of a thumbnail item's name, the "ICO_", takes.
inline constexpr std::size_t kThumbnailPrefixSize = 4;

// The personage the personages manager has on now; without a manager, the last one known.
inline CPersonage* currentPersonage(CPersonagesManager* personages, CPersonage* last)
{
    return personages ? personages->GetCurrentPersonage() : last;
}

// The room a door or close-up item leads to; "" for an item of another kind.
inline std::string useRoomOf(const CSpyItem& item)
{
    const auto* passage = dynamic_cast<const CSpyItemPassage*>(&item);
    return passage ? passage->GetUseRoom() : std::string();
}

} // namespace room_helpers
