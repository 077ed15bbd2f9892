#include "ox3k/platform/random.h"

#include "ox3k/platform/clock.h"
#include "ox3k/platform/text.h"

#include <cstdlib>

namespace platform {
namespace {
u32 g_state = 1; // the run-time library's state before any srand
}

void seedRandom(u32 seed) { g_state = seed; }

int nextRandom()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

u32 startSeed()
{
    if (const char* text = std::getenv("OX3K_SEED")) {
        if (auto value = parseUnsigned(text))
            return static_cast<u32>(*value);
    }
    return tickCountMs();
}

} // namespace platform
