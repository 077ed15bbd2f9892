// The hub's loading steps checked by the pieces they take, on a clock that every look at the tick
// count moves on by the same time: a step looks at the clock after each piece of a file loaded in
// pieces, so it holds as many pieces as its budget holds looks, on any machine, and stops at the
// first piece that ends past the budget. A file whose pieces were not pieces (a picture decoded
// whole, a sound decoded at once) would go in a step or two. How long the pieces take is the
// benchmark's (spygame_resource_hub_bench), not a test's.
#include "spygame/base/res_manager.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/platform/audio.h"
#include "ox3k/platform/clock.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "look_charged_clock.h"
#include "resource_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::PixelFormat;

// What each look at the tick count costs on the test's clock.
constexpr i64 kPieceLookMs = 10;

// Loads the hub's task step by step, and checks what every step must hold with one resource of
// the given pieces among small files: the load takes at least the steps the pieces need at the
// most a step's budget holds looks (one after each piece), and the bar moves in every step.
void checkStepsOfOnePieceLoad(CResManager& hub, int pieces)
{
    hub.PrepareLoading();
    std::vector<float> progress{hub.GetProgress()};
    while (!hub.IsLoadingDone()) {
        ASSERT_LT(progress.size(), 1000u);
        hub.LoadStep();
        progress.push_back(hub.GetProgress());
    }
    const int looksPerStep = static_cast<int>(CResManager::kStepBudgetMs / kPieceLookMs);
    const std::size_t steps = progress.size() - 1;
    EXPECT_GE(steps, static_cast<std::size_t>((pieces + looksPerStep - 1) / looksPerStep)) << pieces << " pieces";
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(progress[i], progress[i - 1]) << "step " << i;
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(hub.GetFilesLeft(), 0u);
}

class ResManagerPiecesTest : public game_testing::ResourceTest {
protected:
    // The engine keeps the fake clock it was made with (its music thread waits on it); the
    // hub reads the clock of looks.
    ResManagerPiecesTest() { platform::setClock(&looks); }
    ~ResManagerPiecesTest() override { platform::setClock(&clock); }

    testing_support::LookChargedClock looks{kPieceLookMs};
};

// A long sound among short ones: it is decoded a piece at a time, a small part of the whole, and
// loaded over as many steps as its pieces need at the most a step holds, the progress growing in
// every step of it; the sound is the one a whole decode gives.
TEST_F(ResManagerPiecesTest, NoStepOutrunsItsBudgetByMoreThanOnePiece)
{
    // 40 s at 22050 Hz: 216 pieces at the mix rate.
    write("sounds/long.wav", testing_support::wavBytes(22050, 40 * 22050));
    for (const char* name : {"a.wav", "b.wav", "c.wav"})
        write(std::string("sounds/") + name, testing_support::wavBytes(22050, 11025));
    write("sounds/_sounds.list", "a.wav 1\nlong.wav 0.5\nb.wav 1\nc.wav 1\n");

    // The pieces of the decode, on the same bytes.
    aFileBuffer bytes(dir / "sounds/long.wav");
    ASSERT_NE(bytes.data, nullptr);
    const auto whole = platform::decodeSoundSample(bytes.data, bytes.size);
    ASSERT_NE(whole, nullptr);
    platform::SoundSampleDecoder decoder(bytes.data, bytes.size);
    int pieces = 0;
    for (bool over = false; !over; ++pieces)
        over = decoder.decode(aSoundManager::kPieceFrames);
    ASSERT_GE(pieces, 200);

    CResManager hub(test.engine);
    hub.ClearTasks();
    aSoundManager& sounds = *hub.GetSoundManager();
    sounds.AddListToTask("sounds:_sounds.list", "");
    // Loading the long sound whole took a step past the whole decode's time (about 200 ms here
    // under the sanitizers).
    checkStepsOfOnePieceLoad(hub, pieces);
    EXPECT_EQ(sounds.GetCount(), 4u);
    const aSound* loaded = sounds.GetSound("long");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->getSample()->handle, nullptr);
    EXPECT_EQ(loaded->getSample()->handle->frames, whole->frames);
}

// A large picture among small ones: as for a long sound, it is loaded a band of rows at a time, a
// small part of it, over as many steps as its bands need at the most a step holds, the progress
// growing in every step; the picture is the one a whole load gives.
TEST_F(ResManagerPiecesTest, NoStepOutrunsItsBudgetByMoreThanOneBandOfAPicture)
{
    // A large painting with some grain: 128 bands of 64K pixels.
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

    // The whole load, and the pieces of a load in pieces.
    const aImage whole(graph, dir / "images/big.png", PixelFormat::A8R8G8B8, PixelFormat::A8R8G8B8, aImage::CpuCopy::Kept);
    ASSERT_NE(whole.texture(), nullptr);
    aImage inPieces;
    inPieces.beginLoad(graph, dir / "images/big.png", PixelFormat::A8R8G8B8, PixelFormat::A8R8G8B8);
    int pieces = 0;
    for (bool over = false; !over; ++pieces) {
        float share = 0;
        over = inPieces.loadPiece(share);
    }
    ASSERT_EQ(pieces, 128);

    CResManager hub(test.engine);
    hub.ClearTasks();
    aImageManager& images = *hub.GetImageManager();
    images.AddListToTask("images:_images.list", "");
    // Loading the picture whole took a step past the whole load's time (about 800 ms here under
    // the sanitizers).
    checkStepsOfOnePieceLoad(hub, pieces);
    EXPECT_EQ(images.GetCount(), 4u);
    const aImage* loaded = images.GetImage("big");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->texture(), nullptr);
    for (const auto& [x, y] : {std::pair{0, 0}, {kWide - 1, 0}, {1000, 700}, {kWide - 1, kHigh - 1}})
        EXPECT_EQ(loaded->getPixel(x, y), whole.getPixel(x, y)) << x << "," << y;
}

} // namespace
