// The game's save container against the bare file.
//
// Saving 5000 records of about 400 bytes (a 2 MB container) through SaveLoadSystem (records
// framed, checksum, scramble, the safe whole-file write) against
//   - the safe whole-file write of the container's bytes, ready made (WriteRawBytes), and
//   - the same objects writing their payloads one after another into one buffer, written with
//     the same safe write (WriteRawState): the state saved without the container.
//
// Loading 500, 5000 and 50,000 such records (LoadContainer: read, unscramble, checksum, index,
// every record read through LoadEntity and its bounded reader) against the fair baseline,
// LoadBaseline: the same file read whole and put through the same unscramble-and-checksum pass
// (the work any load of these bytes must do), then the same payloads read bare, each object
// reading its own in turn from one cursor over a buffer already in memory. What the container
// adds over it is finding the records: parsing the keys and indexing them, then finding each
// object's record by its key. The goal: LoadContainer within 1.3 times LoadBaseline.
//
// The parts, at each size: ReadAndCheck (the file and the pass), BeginLoad (those and the
// indexing: BeginLoad - ReadAndCheck, per record, is the indexing's cost, which should stay flat
// as the file grows) and ReadRecordsBare (the payloads alone).
#include "spygame/base/save_container.h"

#include "ox3k/util/a_file.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 5000;
constexpr std::size_t kBlob = 360;

// A saved object of a typical mix: numbers, a name, a run of bytes.
class Thing : public SaveLoadEntity {
public:
    explicit Thing(int index)
        : SaveLoadEntity("SpyObjManager : room" + std::to_string(index))
        , id(static_cast<u32>(index))
        , x(static_cast<float>(index) * 0.5f)
        , name("object_" + std::to_string(index))
        , blob(kBlob)
    {
        for (std::size_t i = 0; i < blob.size(); ++i)
            blob[i] = static_cast<u8>(index + i);
    }
    u32 id;
    float x;
    std::string name;
    std::vector<u8> blob;

    void SaveSelf(SaveLoadSystem&, aByteWriter& out) override
    {
        out.writeU32(id);
        out.writeFloat(x);
        out.writeString(name);
        out.writeU32(static_cast<u32>(blob.size()));
        out.writeBytes(blob.data(), blob.size());
    }
    bool LoadSelf(SaveLoadSystem&, aByteReader& in) override
    {
        u32 size = 0;
        const u8* bytes = nullptr;
        if (!in.readU32(id) || !in.readFloat(x) || !in.readString(name) || !in.readCount(size, 1)
            || !in.readView(bytes, size))
            return false;
        blob.assign(bytes, bytes + size);
        return true;
    }
};

// Every piece of the fixture's container: the objects, the container's file, and the same
// payloads saved bare, one after another (what a save without the container would hold).
struct Fixture {
    std::filesystem::path folder;
    std::string container;
    std::string raw;
    std::string rawState;
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<u8> bytes;  // the container's file
    std::vector<u8> state;  // the payloads bare

    explicit Fixture(int records)
    {
        folder = std::filesystem::temp_directory_path()
            / ("spygame-save-bench-" + std::to_string(getpid()) + "-" + std::to_string(records));
        std::filesystem::create_directories(folder);
        container = (folder / "game.save").string();
        raw = (folder / "raw.bin").string();
        rawState = (folder / "state.bin").string();
        for (int i = 0; i < records; ++i)
            things.push_back(std::make_unique<Thing>(i));
        save();
        u32 size = 0;
        auto data = file_readFullAndMalloc(container, &size);
        bytes.assign(data.get(), data.get() + size);
        SaveLoadSystem unused;
        aByteWriter out(state);
        for (auto& thing : things)
            thing->SaveSelf(unused, out);
        if (!file_writeFull(raw, bytes.data(), static_cast<u32>(bytes.size())) || !saveState())
            bytes.clear();
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    bool save()
    {
        SaveLoadSystem system;
        system.BeginSave(container, 4735);
        for (auto& thing : things)
            system.SaveEntity(*thing);
        return system.Finish();
    }

    bool saveState()
    {
        SaveLoadSystem unused;
        std::vector<u8> out;
        out.reserve(64 * 1024);
        aByteWriter writer(out);
        for (auto& thing : things)
            thing->SaveSelf(unused, writer);
        return file_writeFull(rawState, out.data(), static_cast<u32>(out.size()));
    }

    // Every object reads its payload in turn from one cursor over the bytes.
    bool readBare(const u8* data, std::size_t size)
    {
        SaveLoadSystem unused;
        aByteReader in(data, size);
        bool ok = true;
        for (auto& thing : things)
            ok = thing->LoadSelf(unused, in) && ok;
        return ok && in.remaining() == 0;
    }

    bool loadState()
    {
        u32 size = 0;
        const auto data = file_readFullAndMalloc(rawState, &size);
        return readBare(data.get(), size);
    }

    // The container's file read whole and put through the load's own pass over its bytes
    // (unscrambled and its checksum summed): what any load of the file costs before a
    // record is looked at.
    bool readAndCheck()
    {
        u32 size = 0;
        auto data = file_readFullAndMalloc(container, &size);
        if (size < SaveLoadSystem::kEmptySize)
            return false;
        benchmark::DoNotOptimize(save_unscrambleChecksum(data.get(), size - 4));
        benchmark::DoNotOptimize(data.get());
        return true;
    }
};

// One fixture per record count, made at first use and kept for the program's run.
Fixture& fixture(int records = kRecords)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[records];
    if (!f)
        f = std::make_unique<Fixture>(records);
    return *f;
}

void BM_SaveContainer(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!f.save())
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_WriteRawBytes(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!file_writeFull(f.raw, f.bytes.data(), static_cast<u32>(f.bytes.size())))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_LoadContainer(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SaveLoadSystem system;
        if (!system.BeginLoad(f.container, 4735))
            state.SkipWithError("load failed");
        for (auto& thing : f.things)
            system.LoadEntity(*thing);
        (void)system.Finish();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.things.size()));
}

// The fair baseline of LoadContainer: the file and its pass, then the payloads bare.
void BM_LoadBaseline(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!f.readAndCheck() || !f.readBare(f.state.data(), f.state.size()))
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.things.size()));
}

void BM_ReadAndCheck(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!f.readAndCheck())
            state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.things.size()));
}

void BM_ReadRecordsBare(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!f.readBare(f.state.data(), f.state.size()))
            state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.things.size()));
}

void BM_ReadRawBytes(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        u32 size = 0;
        auto data = file_readFullAndMalloc(f.raw, &size);
        benchmark::DoNotOptimize(data.get());
        if (size != f.bytes.size())
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_WriteRawState(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!f.saveState())
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_ReadRawState(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!f.loadState())
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

// A load's parts: the file read, unscrambled, checked and indexed, no record read yet.
void BM_BeginLoad(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SaveLoadSystem system;
        if (!system.BeginLoad(f.container, 4735))
            state.SkipWithError("load failed");
        (void)system.Finish();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.things.size()));
}

// The passes over every byte that a load and a save make, on their own.
void BM_Checksum(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(save_checksum(f.bytes.data(), f.bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void BM_Scramble(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<u8> copy = f.bytes;
    for (auto _ : state) {
        save_scramble(copy.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

// The pass a load makes over the bytes (unscramble and checksum in one), on each machine-code
// path this machine runs: the argument is the SaveBytePath.
void BM_UnscrambleChecksum(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto path = static_cast<SaveBytePath>(state.range(0));
    if (!save_bytePathRuns(path)) {
        state.SkipWithError("this machine does not run the path");
        return;
    }
    std::vector<u8> copy = f.bytes;
    for (auto _ : state) {
        benchmark::DoNotOptimize(save_unscrambleChecksum(copy.data(), copy.size(), path));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

BENCHMARK(BM_SaveContainer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRawState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRawBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadContainer)->Arg(500)->Arg(kRecords)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBaseline)->Arg(500)->Arg(kRecords)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BeginLoad)->Arg(500)->Arg(kRecords)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndCheck)->Arg(500)->Arg(kRecords)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecordsBare)->Arg(500)->Arg(kRecords)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checksum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scramble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnscrambleChecksum)
    ->Arg(static_cast<int>(SaveBytePath::Portable))
    ->Arg(static_cast<int>(SaveBytePath::Sse2))
    ->Arg(static_cast<int>(SaveBytePath::Avx2))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
