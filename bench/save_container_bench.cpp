// The game's save container against the bare file: saving 5000 records of about 400 bytes
// (a 2 MB container) through SaveLoadSystem (records framed, checksum, scramble, the safe
// whole-file write) against
//   - the safe whole-file write of the container's bytes, ready made (WriteRawBytes), and
//   - the same objects writing their payloads one after another into one buffer, written with
//     the same safe write (WriteRawState): the state saved without the container;
// and loading them back (read, unscramble, checksum, index, every record read through its
// bounded reader) against reading the file whole (ReadRawBytes) and against reading that
// bare state back, each object reading its payload in turn from one cursor (ReadRawState).
// The goal: within 1.2 times the bare state both ways.
#include "spygame/base/save_container.h"

#include "ox3k/util/a_file.h"

#include <benchmark/benchmark.h>

#include <filesystem>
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

struct Fixture {
    std::filesystem::path folder;
    std::string container;
    std::string raw;
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<u8> bytes;  // the container's file
    std::string rawState;

    Fixture()
    {
        folder = std::filesystem::temp_directory_path() / "spygame-save-bench";
        std::filesystem::create_directories(folder);
        container = (folder / "game.save").string();
        raw = (folder / "raw.bin").string();
        rawState = (folder / "state.bin").string();
        for (int i = 0; i < kRecords; ++i)
            things.push_back(std::make_unique<Thing>(i));
        save();
        u32 size = 0;
        auto data = file_readFullAndMalloc(container, &size);
        bytes.assign(data.get(), data.get() + size);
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
        std::vector<u8> state;
        state.reserve(64 * 1024);
        aByteWriter out(state);
        for (auto& thing : things)
            thing->SaveSelf(unused, out);
        return file_writeFull(rawState, state.data(), static_cast<u32>(state.size()));
    }

    bool loadState()
    {
        SaveLoadSystem unused;
        u32 size = 0;
        const auto data = file_readFullAndMalloc(rawState, &size);
        aByteReader in(data.get(), size);
        bool ok = true;
        for (auto& thing : things)
            ok = thing->LoadSelf(unused, in) && ok;
        return ok && in.remaining() == 0;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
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
    Fixture& f = fixture();
    for (auto _ : state) {
        SaveLoadSystem system;
        if (!system.BeginLoad(f.container, 4735))
            state.SkipWithError("load failed");
        for (auto& thing : f.things)
            system.LoadEntity(*thing);
        (void)system.Finish();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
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

// A load's parts: the file read, unscrambled, checked and indexed, no record read yet. With
// ReadRawBytes and the byte passes below, it tells the parts of LoadContainer apart.
void BM_BeginLoad(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        SaveLoadSystem system;
        if (!system.BeginLoad(f.container, 4735))
            state.SkipWithError("load failed");
        (void)system.Finish();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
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
BENCHMARK(BM_LoadContainer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BeginLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checksum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scramble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnscrambleChecksum)
    ->Arg(static_cast<int>(SaveBytePath::Portable))
    ->Arg(static_cast<int>(SaveBytePath::Sse2))
    ->Arg(static_cast<int>(SaveBytePath::Avx2))
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
