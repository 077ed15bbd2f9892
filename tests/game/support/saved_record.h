// The bytes a scene object saves: its record as its manager writes it.
#pragma once

#include "spygame/base/save_container.h"
#include "spygame/scene/spy_object.h"

#include <vector>

namespace game_testing {

inline std::vector<u8> savedRecord(CSpyObject& object)
{
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    SaveLoadSystem system;
    object.SaveSelf(system, out);
    return bytes;
}

} // namespace game_testing
