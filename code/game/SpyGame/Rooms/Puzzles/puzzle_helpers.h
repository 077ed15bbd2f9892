// Small helpers and names that several puzzle rooms share.
#pragma once

#include "ox3k/util/a_bytes.h"

#include <cstdio>
#include <string>

namespace puzzle_helpers {

// The items that the room scripts of won puzzles show, in the puzzles whose scripts name them so.
inline constexpr const char* kWinItem = "GAME_COMPLETED";
inline constexpr const char* kCompleteItem = "GAME_COMPLETE";
// The pieces rooms' item of a finished picture.
inline constexpr const char* kAssembleCompleteItem = "ASSEMBLE_COMPLETE";

inline constexpr u32 kWhite = 0xFFFFFFFF;
// The colour operation of the blend word that adds the draw colour to the image's.
inline constexpr u32 kAddColour = 0x100;

// Fails the reader, so that the record is refused as one that ran out would be.
inline bool refuse(aByteReader& in)
{
    in.skip(in.remaining() + 1);
    return false;
}

inline bool readFlag(aByteReader& in, bool& flag)
{
    u8 byte = 0;
    if (!in.readU8(byte))
        return false;
    flag = byte != 0;
    return true;
}

// The value's fields as a formatted scan reads them: those not read keep what they held, so a
// missing key (an empty value) leaves them all.
inline void scanFloats(const std::string& text, float& a, float& b)
{
    std::sscanf(text.c_str(), "%f %f", &a, &b);
}
inline void scanInt(const std::string& text, i32& a) { std::sscanf(text.c_str(), "%d", &a); }

} // namespace puzzle_helpers
