// Reading every member of a ZIP archive through the file functions (alias, disk lookup,
// innermost-first archive search with the directory cache, member inflation) against inflating
// the same members straight from the archive's bytes with zlib.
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

// A game-data tree: "<tmp>/Game/GameData.zip" holding Images/Rooms/roomNN.png, all members of
// one size.
struct Fixture {
    std::filesystem::path root;
    std::size_t memberSize;
    std::vector<ox3k_tools::ZipMember> members;
    std::vector<ox3k_tools::ZipOffsets> offsets;

    explicit Fixture(std::size_t size)
        : memberSize(size)
    {
        root = std::filesystem::temp_directory_path() / ("ox3k-file-read-bench-" + std::to_string(size));
        std::filesystem::create_directories(root / "Game");
        std::mt19937 random(7);
        for (int i = 0; i < kMembers; ++i) {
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

Fixture& fixture(std::size_t size)
{
    static std::map<std::size_t, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[size];
    if (!f)
        f = std::make_unique<Fixture>(size);
    return *f;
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
            const auto& at = f.offsets[static_cast<std::size_t>(i)];
            compressed.resize(at.compressedSize);
            in.seekg(at.dataOffset);
            in.read(compressed.data(), at.compressedSize);
            std::unique_ptr<Bytef[]> out(new Bytef[f.memberSize]);
            z_stream z{};
            inflateInit2(&z, -15);
            z.next_in = reinterpret_cast<Bytef*>(compressed.data());
            z.avail_in = at.compressedSize;
            z.next_out = out.get();
            z.avail_out = static_cast<uInt>(f.memberSize);
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
            benchmark::DoNotOptimize(out.get());
            if (z.total_out != f.memberSize)
                state.SkipWithError("wrong size");
        }
    }
}
BENCHMARK(BM_InflateDirectly)->Arg(4 << 10)->Arg(64 << 10)->Arg(256 << 10)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
