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

std::optional<u32> startSeed()
{
    const char* text = std::getenv("OX3K_SEED");
    if (text == nullptr || *text == '\0')
        return tickCountMs();
    // A seed that was asked for but is not understood must not become another one: the run
    // would not be the one the user means to repeat.
    const auto value = parseUnsigned(text);
    if (!value || *value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<u32>(*value);
}

} // namespace platform
