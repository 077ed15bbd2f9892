// The engine's random generator: the Windows C runtime's rand() (values 0..32767, one global
// state), so every "rand" of the game draws the same sequences as the original formula.
//
// Main thread only, like the run-time generator it replaces.
#pragma once

#include "ox3k/platform/types.h"

#include <optional>

namespace platform {

inline constexpr int kRandMax = 0x7FFF;

// Sets the generator's state (srand).
void seedRandom(u32 seed);
// Next value in 0..kRandMax (rand).
int nextRandom();
// The seed for the program start: OX3K_SEED, a whole number from 0 to 4294967295, or the tick
// count when it is unset or empty. nullopt when it is set to anything else.
std::optional<u32> startSeed();

} // namespace platform
