// What a refused file costs, in time and in heap, against reading a sound file of the same kind:
//   - a GUI script whose 40 definitions each double the last (2^40 bytes in one line if nothing
//     stopped it) against the same script with plain values;
//   - a fan of GUI script includes (13 files, each including the next four times: 4^12 reads if
//     nothing stopped it) against a script that includes as many distinct small files;
//   - a sparse music file of 5 GB against a music file of 4 KiB;
//   - a line list of 255 MB of short lines packed into a 250 KB archive against a list of 4 KiB
//     in an archive.
// Each benchmark reports the heap it held at its peak ("peak_heap", bytes above what was held
// before it began): operator new is counted here. Mapped archives are not heap and not counted.
#include "ox3k/gui/gui_script_reader.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_string_list.h"
#include "zip_bomb.h"
#include "zip_writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <string>

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void counted(void* p)
{
    const long long now = g_live.fetch_add(static_cast<long long>(malloc_usable_size(p))) + static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

} // namespace

// These replace the program's new and delete: the memory new takes from malloc goes back to free
// by design, which GCC, seeing free after an inlined new, reports as a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    counted(p);
    return p;
}
void operator delete(void* p) noexcept
{
    if (p) {
        g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
        std::free(p);
    }
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// Every section opened, every line dropped: the reader's own work only.
class Discard : public aScriptLoader {
protected:
    Handle openSection(Handle, const std::vector<std::string>&) override { return 1; }
    void closeSection(Handle) override {}
    void sectionLine(Handle, const std::vector<std::string>&) override {}
};

struct Fixture {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "ox3k-bad-data-bench";
    aFileServer files;

    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(root / name, std::ios::binary | std::ios::trunc) << text;
    }
    Fixture()
    {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        files.setAssign("bd", root.string() + "/");
        std::string bomb = "#define D0 \"0123456789abcdef\"\n", plain = bomb;
        for (int i = 1; i < 40; ++i) {
            bomb += "#define D" + std::to_string(i) + " \"$D" + std::to_string(i - 1) + "$$D" + std::to_string(i - 1) + "$\"\n";
            plain += "#define D" + std::to_string(i) + " \"0123456789abcdef\"\n";
        }
        write("bomb.agui", bomb + "W\n{\nText $D39$\n}\n");
        write("plain.agui", plain + "W\n{\nText $D39$\n}\n");
        std::string flat = "W\n{\n";
        for (int i = 0; i < 13; ++i) {
            std::string text = "F" + std::to_string(i) + "\n{\n";
            for (int k = 0; i < 12 && k < 4; ++k)
                text += "#include \"bd:fan" + std::to_string(i + 1) + ".agui\"\n";
            write("fan" + std::to_string(i) + ".agui", text + "}\n");
        }
        for (std::size_t i = 1; i < aScriptLoader::kMaxScriptFiles; ++i) {
            write("leaf" + std::to_string(i) + ".agui", "F\n{\n}\n");
            flat += "#include \"bd:leaf" + std::to_string(i) + ".agui\"\n";
        }
        write("flat.agui", flat + "}\n");

        write("huge.ogg", "");
        std::filesystem::resize_file(root / "huge.ogg", std::uintmax_t{5} << 30);
        write("small.ogg", std::string(4096, 'o'));

        write("Lists.zip", testing_support::deflateBomb(255u << 20, "a\n", "big.list"));
        std::string list;
        while (list.size() < 4096)
            list += "a\n";
        ox3k_tools::writeZip((root / "Small.zip").string(), {{"small.list", list}});
    }
    ~Fixture() { std::filesystem::remove_all(root); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Runs the body once per iteration and reports the most heap any iteration held above what was
// held before it.
template <typename Body>
void measured(benchmark::State& state, Body body)
{
    fixture();
    long long peak = 0;
    for (auto _ : state) {
        const long long before = g_live.load();
        g_peak = before;
        body();
        peak = std::max(peak, g_peak.load() - before);
    }
    state.counters["peak_heap"] = static_cast<double>(peak);
}

void BM_ScriptDefineBomb(benchmark::State& state)
{
    measured(state, [] {
        Discard reader;
        reader.load("bd:bomb.agui");
    });
}
void BM_ScriptPlainDefines(benchmark::State& state)
{
    measured(state, [] {
        Discard reader;
        reader.load("bd:plain.agui");
    });
}
void BM_ScriptIncludeFan(benchmark::State& state)
{
    measured(state, [] {
        Discard reader;
        reader.load("bd:fan0.agui");
    });
}
void BM_ScriptIncludeFlat(benchmark::State& state)
{
    measured(state, [] {
        Discard reader;
        reader.load("bd:flat.agui");
    });
}
void BM_MusicSparseHuge(benchmark::State& state)
{
    measured(state, [] {
        aFileBuffer file("bd:huge.ogg", aMusic::kMaxFileBytes);
        benchmark::DoNotOptimize(file.data);
    });
}
void BM_MusicSmall(benchmark::State& state)
{
    measured(state, [] {
        aFileBuffer file("bd:small.ogg", aMusic::kMaxFileBytes);
        benchmark::DoNotOptimize(file.data);
    });
}
void BM_LineListBomb(benchmark::State& state)
{
    measured(state, [] {
        aStringList list;
        list.loadFile("bd:Lists/big.list");
        benchmark::DoNotOptimize(list.getCount());
    });
}
void BM_LineListSmall(benchmark::State& state)
{
    measured(state, [] {
        aStringList list;
        list.loadFile("bd:Small/small.list");
        benchmark::DoNotOptimize(list.getCount());
    });
}

BENCHMARK(BM_ScriptDefineBomb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptPlainDefines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptIncludeFan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptIncludeFlat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MusicSparseHuge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MusicSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineListBomb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineListSmall)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
