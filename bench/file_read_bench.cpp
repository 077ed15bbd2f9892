// Reading every member of a ZIP archive through the file functions (alias, disk lookup,
// innermost-first archive search with the directory cache, member inflation) against inflating
// the same members straight from the archive's bytes with zlib; and reading a 4 KiB member out
// of archives of 64, 1024 and 8192 members against the same inflation, which shows what a
// member lookup costs as an archive grows (the goal: within 1.1 times the inflation at every
// size).
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_file_server.h"
#include "zip_writer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kMembers = 64;

// A game-data tree: "<tmp>/Game/GameData.zip" holding Images/Rooms/roomN.png, all members of
// one size.
struct Fixture {
    std::filesystem::path root;
    std::size_t memberSize;
    std::vector<ox3k_tools::ZipMember> members;
    std::vector<ox3k_tools::ZipOffsets> offsets;

    Fixture(std::size_t size, int count)
        : memberSize(size)
    {
        root = std::filesystem::temp_directory_path()
            / ("ox3k-file-read-bench-" + std::to_string(size) + "-" + std::to_string(count));
        std::filesystem::create_directories(root / "Game");
        std::mt19937 random(7);
        for (int i = 0; i < count; ++i) {
            // Image-like bytes: runs and noise, so deflate has real work to do.
            std::string data(memberSize, '\0');
            for (std::size_t j = 0; j < data.size(); ++j)
                data[j] = static_cast<char>((j / 64) % 7 == 0 ? random() : (j % 251));
            members.push_back({"Images/Rooms/room" + std::to_string(i) + ".png", data});
        }
        const std::string archive = ox3k_tools::makeZip(members, &offsets);
        std::ofstream((root / "Game/GameData.zip").string(), std::ios::binary) << archive;
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& fixture(std::size_t size, int count = kMembers)
{
    static std::map<std::pair<std::size_t, int>, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[{size, count}];
    if (!f)
        f = std::make_unique<Fixture>(size, count);
    return *f;
}

// Inflates the member's bytes, read from the archive file, as a reader without an archive
// library would; false when they do not give the member's size.
bool inflateMember(std::ifstream& in, const ox3k_tools::ZipOffsets& at, std::size_t size, std::string& compressed)
{
    compressed.resize(at.compressedSize);
    in.seekg(at.dataOffset);
    in.read(compressed.data(), at.compressedSize);
    std::unique_ptr<Bytef[]> out(new Bytef[size]);
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = reinterpret_cast<Bytef*>(compressed.data());
    z.avail_in = at.compressedSize;
    z.next_out = out.get();
    z.avail_out = static_cast<uInt>(size);
    inflate(&z, Z_FINISH);
    inflateEnd(&z);
    benchmark::DoNotOptimize(out.get());
    return z.total_out == size;
}

void BM_ReadThroughFileFunctions(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    aFileServer files;
    files.setAssign("gamedata", (f.root / "Game/GameData/").string());
    for (auto _ : state) {
        for (int i = 0; i < kMembers; ++i) {
            u32 size = 0;
            auto data = file_readFullAndMalloc("gamedata:Images/Rooms/room" + std::to_string(i) + ".png", &size);
            benchmark::DoNotOptimize(data.get());
            if (size != f.memberSize)
                state.SkipWithError("wrong size");
        }
    }
    file_closeArchives();
}
BENCHMARK(BM_ReadThroughFileFunctions)->Arg(4 << 10)->Arg(64 << 10)->Arg(256 << 10)->Unit(benchmark::kMicrosecond);

// Baseline: the compressed bytes are read from the archive file and inflated with zlib.
void BM_InflateDirectly(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<std::size_t>(state.range(0)));
    std::ifstream in((f.root / "Game/GameData.zip").string(), std::ios::binary);
    std::string compressed;
    for (auto _ : state) {
        for (int i = 0; i < kMembers; ++i) {
            if (!inflateMember(in, f.offsets[static_cast<std::size_t>(i)], f.memberSize, compressed))
                state.SkipWithError("wrong size");
        }
    }
}
BENCHMARK(BM_InflateDirectly)->Arg(4 << 10)->Arg(64 << 10)->Arg(256 << 10)->Unit(benchmark::kMicrosecond);

// Many members: each iteration reads kMembers of the archive's 4 KiB members, spread over its
// directory. "member" is the time of one member.
constexpr std::size_t kSmallMember = 4 << 10;

int spreadMember(int i, int count) { return static_cast<int>((static_cast<long long>(i) * count + count / 2) / kMembers); }

void perMember(benchmark::State& state)
{
    state.counters["member"] = benchmark::Counter(static_cast<double>(state.iterations()) * kMembers,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReadOneOfManyMembers(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Fixture& f = fixture(kSmallMember, count);
    aFileServer files;
    files.setAssign("gamedata", (f.root / "Game/GameData/").string());
    std::vector<std::string> names;
    for (int i = 0; i < kMembers; ++i)
        names.push_back("gamedata:Images/Rooms/room" + std::to_string(spreadMember(i, count)) + ".png");
    // The archive's directory is read once, before the timing: what is timed is the lookup.
    u32 size = 0;
    file_readFullAndMalloc(names[0], &size);
    for (auto _ : state) {
        for (const std::string& name : names) {
            auto data = file_readFullAndMalloc(name, &size);
            benchmark::DoNotOptimize(data.get());
            if (size != kSmallMember)
                state.SkipWithError("wrong size");
        }
    }
    perMember(state);
    file_closeArchives();
}
BENCHMARK(BM_ReadOneOfManyMembers)->Arg(64)->Arg(1024)->Arg(8192)->Unit(benchmark::kMicrosecond);

void BM_InflateOneOfManyMembers(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Fixture& f = fixture(kSmallMember, count);
    std::ifstream in((f.root / "Game/GameData.zip").string(), std::ios::binary);
    std::string compressed;
    for (auto _ : state) {
        for (int i = 0; i < kMembers; ++i) {
            if (!inflateMember(in, f.offsets[static_cast<std::size_t>(spreadMember(i, count))], kSmallMember, compressed))
                state.SkipWithError("wrong size");
        }
    }
    perMember(state);
}
BENCHMARK(BM_InflateOneOfManyMembers)->Arg(64)->Arg(1024)->Arg(8192)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
