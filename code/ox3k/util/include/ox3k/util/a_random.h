// Random draws of the engine, on the run-time generator of the platform layer (the game seeds it
// once at start-up). Main thread only, like the generator.
#pragma once

// a + rand() x (b - a) / 32767 in extended precision, rounded to float: a value in [a, b] with
// both ends reachable (also when b < a, then in [b, a]); random_float(x, x) is x. Draws one value
// from platform::nextRandom().
float random_float(float a, float b);
