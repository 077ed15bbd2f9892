// How many times a benchmark of whole runs repeats its run, and the median of its runs.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace bench_support {

// Its own number of runs; one when the tests run every benchmark once (OX3K_BENCH_ONCE set in the
// environment), where only whether each still runs counts, not its figures.
inline int repetitions(int runs)
{
    return std::getenv("OX3K_BENCH_ONCE") ? 1 : runs;
}

// Frames played before a benchmark's timing so that its figures are those of play well under way;
// a few when the tests run every benchmark once: enough for the state its checks look at.
inline int warmFrames(int frames)
{
    return std::getenv("OX3K_BENCH_ONCE") ? std::min(frames, 10) : frames;
}

// The middle of the values (the mean of the two middle ones for an even count); for the ratio of a
// benchmark to its baseline's runs. The values must not be empty.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace bench_support
