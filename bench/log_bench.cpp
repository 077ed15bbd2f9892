// The cost of one log line (format, time stamp, one write) against writing the same bytes with
// a bare write() on an already formatted buffer.
#include "ox3k/util/a_log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string benchFile(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

void BM_LogLine(benchmark::State& state)
{
    const std::string path = benchFile("ox3k_log_bench.log");
    std::remove(path.c_str());
    a_log_open(path);
    int i = 0;
    for (auto _ : state)
        a_log("aImageManager. Cannot find image: %s : %s (%d)", "door_open", "room12", ++i);
    a_log_close();
    std::remove(path.c_str());
}
BENCHMARK(BM_LogLine);

// Baseline: the same formatting into a buffer and one unbuffered write of the line.
void BM_BareFormattedWrite(benchmark::State& state)
{
    const std::string path = benchFile("ox3k_log_bench_bare.log");
    std::FILE* file = std::fopen(path.c_str(), "ab");
    std::setvbuf(file, nullptr, _IONBF, 0);
    char line[2100];
    int i = 0;
    for (auto _ : state) {
        const int n = std::snprintf(line, sizeof line, "00:00:01.250\taImageManager. Cannot find image: %s : %s (%d)\n",
            "door_open", "room12", ++i);
        std::fwrite(line, 1, static_cast<std::size_t>(n), file);
    }
    std::fclose(file);
    std::remove(path.c_str());
}
BENCHMARK(BM_BareFormattedWrite);

} // namespace

BENCHMARK_MAIN();
