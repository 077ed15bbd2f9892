// The hub's loading steps measured on the work they do, not on the wall: the hub's clock is the
// loading thread's processor time, so a step's milliseconds are those its own loading spent, whatever
// else the machine runs meanwhile, and the bound checked is the one the loading keeps by
// construction: a step stops at the first piece that ends past the budget.
#include "spygame/base/res_manager.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/platform/audio.h"
#include "ox3k/platform/clock.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "resource_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::PixelFormat;

// The calling thread's processor time as a clock, in microseconds: the loading runs on the
// test's thread, so neither the machine's other work nor the process's other threads (the
// mixer, the sanitizers') count against a step.
class ProcessorClock final : public platform::ClockSource {
public:
    i64 counter() override { return platform::threadCpuMicroseconds(); }
    i64 counterFrequency() override { return 1000000; }
    void sleepMs(u32 ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    bool waitUntil(i64 deadline, std::stop_token stop) override
    {
        while (!stop.stop_requested() && counter() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !stop.stop_requested();
    }
};

double processorMs() { return static_cast<double>(platform::threadCpuMicroseconds()) / 1000.0; }

// Loads the hub's task step by step, and checks what every step must hold with one resource
// that loads in pieces among small ones: no step spends more than the budget, then the piece under
// way when it ran out (twice the slowest piece measured, for the clock's noise) and 20 ms for the
// step's own bookkeeping (the small files, the check after each piece, the page faults of fresh
// memory); a load well past a step's budget takes several steps; the bar moves in every step.
void checkStepsOfOnePieceLoad(CResManager& hub, double pieceMs, double wholeMs)
{
    hub.PrepareLoading();
    std::vector<double> steps;
    std::vector<float> progress{hub.GetProgress()};
    while (!hub.IsLoadingDone()) {
        ASSERT_LT(steps.size(), 1000u);
        const double start = processorMs();
        hub.LoadStep();
        steps.push_back(processorMs() - start);
        progress.push_back(hub.GetProgress());
    }
    const double bound = CResManager::kStepBudgetMs + 2 * pieceMs + 20;
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_LE(steps[i], bound) << "step " << i << " of " << steps.size() << ", one piece " << pieceMs << " ms, whole "
                                   << wholeMs << " ms";
    if (wholeMs > 3 * CResManager::kStepBudgetMs) {
        EXPECT_GE(steps.size(), 2u) << "whole " << wholeMs << " ms";
    }
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]) << "step " << i;
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(hub.GetFilesLeft(), 0u);
}

class ResManagerPiecesTest : public game_testing::ResourceTest {
protected:
    // The engine keeps the fake clock it was made with (its music thread waits on it); the
    // hub reads the processor clock.
    ResManagerPiecesTest() { platform::setClock(&processor); }
    ~ResManagerPiecesTest() override { platform::setClock(&clock); }

    ProcessorClock processor;
};

// A long sound among short ones: the steps each spend at most the budget and one piece of the
// long sound's decoding (a piece being a small part of the whole), the progress grows in every
// step of it, and the sound is the one a whole decode gives.
TEST_F(ResManagerPiecesTest, NoStepOutrunsItsBudgetByMoreThanOnePiece)
{
    // 40 s at 22050 Hz: 216 pieces at the mix rate.
    write("sounds/long.wav", testing_support::wavBytes(22050, 40 * 22050));
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        write(std::string("sounds/") + name, testing_support::wavBytes(22050, 11025));
    write("sounds/_sounds.list", "a.wav 1\nlong.wav 0.5\nb.wav 1\nc.wav 1\n");

    // What the work costs here, measured on the same bytes: the whole decode, and each piece.
    aFileBuffer bytes(dir / "sounds/long.wav");
    ASSERT_NE(bytes.data, nullptr);
    double start = processorMs();
    const auto whole = platform::decodeSoundSample(bytes.data, bytes.size);
    const double wholeMs = processorMs() - start;
    ASSERT_NE(whole, nullptr);
    platform::SoundSampleDecoder decoder(bytes.data, bytes.size);
    double pieceMs = 0;
    int pieces = 0;
    for (bool over = false; !over; ++pieces) {
        start = processorMs();
        over = decoder.decode(aSoundManager::kPieceFrames);
        pieceMs = std::max(pieceMs, processorMs() - start);
    }
    ASSERT_GE(pieces, 200);
    // A piece is about a two-hundredth of the decode; an eighth leaves room for the noise of a
    // processor clock over a millisecond or two.
    EXPECT_LE(pieceMs, wholeMs / 8) << "whole " << wholeMs << " ms";

    CResManager hub(test.engine);
    hub.ClearTasks();
    aSoundManager& sounds = *hub.GetSoundManager();
    sounds.AddListToTask("sounds:_sounds.list", "");
    // Loading the long sound whole took a step past the whole decode's time (about 200 ms here
    // under the sanitizers).
    checkStepsOfOnePieceLoad(hub, pieceMs, wholeMs);
    EXPECT_EQ(sounds.GetCount(), 4u);
    const aSound* loaded = sounds.GetSound("long");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->getSample()->handle, nullptr);
    EXPECT_EQ(loaded->getSample()->handle->frames, whole->frames);
}

// A large picture among small ones: as for a long sound, each step spends at most the budget and
// one piece of the picture (a band of rows, a small part of it), the progress grows in every step,
// and the picture is the one a whole load gives.
TEST_F(ResManagerPiecesTest, NoStepOutrunsItsBudgetByMoreThanOneBandOfAPicture)
{
    // A large painting with some grain, which takes a while to decode: 128 bands of 64K pixels.
    constexpr int kWide = 4096, kHigh = 2048;
    std::vector<u32> painting(static_cast<std::size_t>(kWide) * kHigh);
    u32 state = 12345;
    for (std::size_t i = 0; i < painting.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const u32 x = static_cast<u32>(i % kWide), y = static_cast<u32>(i / kWide), grain = state >> 30;
        painting[i] = 0xFF000000u | (((x + y) & 0xFF) ^ grain) << 16 | ((x & 0xFF) ^ grain) << 8 | ((y & 0xFF) ^ grain);
    }
    write("images/big.png", ox3k_tools::encodePng(kWide, kHigh, painting.data()));
    for (const char* name : {"images/a.png", "images/b.png", "images/c.png"})
        png(name, 64, 64);
    write("images/_images.list", "a.png 8888 8888\nbig.png 8888 8888\nb.png 8888 8888\nc.png 8888 8888\n");
    aGraphServer& graph = *test.engine.graph();

    // What the work costs here: the whole load, and each piece of it.
    double start = processorMs();
    const aImage whole(graph, dir / "images/big.png", PixelFormat::A8R8G8B8, PixelFormat::A8R8G8B8, aImage::CpuCopy::Kept);
    const double wholeMs = processorMs() - start;
    ASSERT_NE(whole.texture(), nullptr);
    aImage inPieces;
    inPieces.beginLoad(graph, dir / "images/big.png", PixelFormat::A8R8G8B8, PixelFormat::A8R8G8B8);
    // The first piece also reads the file; the others decode and send a band each.
    double pieceMs = 0, bandMs = 0;
    int pieces = 0;
    for (bool over = false; !over; ++pieces) {
        float share = 0;
        start = processorMs();
        over = inPieces.loadPiece(share);
        pieceMs = std::max(pieceMs, processorMs() - start);
        if (pieces > 0)
            bandMs = std::max(bandMs, processorMs() - start);
    }
    ASSERT_EQ(pieces, 128);
    EXPECT_LE(bandMs, wholeMs / 8) << "whole " << wholeMs << " ms";

    CResManager hub(test.engine);
    hub.ClearTasks();
    aImageManager& images = *hub.GetImageManager();
    images.AddListToTask("images:_images.list", "");
    // The slowest piece is the first, which also reads the file. Loading the picture whole took
    // a step past the whole load's time (about 800 ms here under the sanitizers, against a bound
    // of about 400).
    checkStepsOfOnePieceLoad(hub, pieceMs, wholeMs);
    EXPECT_EQ(images.GetCount(), 4u);
    const aImage* loaded = images.GetImage("big");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->texture(), nullptr);
    for (const auto& [x, y] : {std::pair{0, 0}, {kWide - 1, 0}, {1000, 700}, {kWide - 1, kHigh - 1}})
        EXPECT_EQ(loaded->getPixel(x, y), whole.getPixel(x, y)) << x << "," << y;
}

} // namespace
