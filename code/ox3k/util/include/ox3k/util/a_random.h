// Random draws of the engine, on the run-time generator of the platform layer (the game seeds it
// once at start-up). Main thread only, like the generator.
#pragma once

#include "ox3k/platform/types.h"

// a + rand() x (b - a) / 32767 in extended precision, rounded to float: a value in [a, b] with
// both ends reachable (also when b < a, then in [b, a]); random_float(x, x) is x. Draws one value
// from platform::nextRandom().
float random_float(float a, float b);

// The generator's next value, 0 to 32767 (the game's rand()).
int random_int();
// Restarts the generator's sequence (the game's srand()).
void random_seed(u32 seed);
