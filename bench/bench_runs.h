// How many times a benchmark of whole runs repeats its run.
#pragma once

#include <cstdlib>

namespace bench_support {

// Its own number of runs; one when the tests run every benchmark once (OX3K_BENCH_ONCE set in the
// environment), where only whether each still runs counts, not its figures.
inline int repetitions(int runs)
{
    return std::getenv("OX3K_BENCH_ONCE") ? 1 : runs;
}

} // namespace bench_support
