// The fuzz targets' own checks on what they read: a broken promise aborts, which the fuzzer and
// the corpus replay both report as a crash with the input that caused it.
#pragma once

#include <cstdlib>

namespace fuzzing {

inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace fuzzing
