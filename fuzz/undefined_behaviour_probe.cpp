// A fuzz target with undefined behaviour on one input (one starting with '!': a signed int
// overflows), built with the fuzz build's flags to show what a fuzzing run does when it meets
// such behaviour.
#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    volatile int most = INT_MAX;
    if (size > 0 && data[0] == '!')
        return most + 1 < 0 ? 1 : 0;
    return 0;
}
