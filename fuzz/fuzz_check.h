// The fuzz targets' own checks on what they read: a broken promise aborts, which the fuzzer and
// the corpus replay both report as a crash with the input that caused it. The check's place is
// printed first: the targets are built optimised, and the stack alone rarely names the line.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

// The default arguments take the caller's place (both compilers have these built-ins; the clang
// here has no std::source_location yet).
inline void check(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s:%d\n", file, line);
        std::abort();
    }
}

} // namespace fuzzing
