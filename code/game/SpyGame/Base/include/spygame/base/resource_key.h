// Keys of the game's definition managers (animations, particle prototypes): an entry is stored
// under its name, or under its name, ":" and its group when the group is not empty, and keys
// are compared without regard to the case of ASCII letters (names are Windows-1251 bytes, whose
// other letters keep their case). "Walk:RoomA" and "walk:rooma" are one key.
#pragma once

#include <string>
#include <string_view>

// name, or name + ":" + group for a non-empty group.
std::string MakeResourceKey(const std::string& name, const std::string& group);

// The order of the definition maps: a byte comparison with ASCII letters folded to lower case.
struct ResourceKeyLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
