// Ogg Theora videos as the video player reads them: the bytes become a file (the player only
// opens plain files), which is opened once playing through and once looping, and a bounded
// number of frames is decoded from each into a texture of the null video system's graph server
// (its CPU copy only): the run exercises the Ogg reading, the header checks, the decoder and the
// colour conversion. Then the file goes on with zeros up to 100 GB (a preallocated or
// half-written file; sparse, so it costs no disk) and is played looping once more: the reading
// must give up within its budgets, or the input times out.
#include "fuzz_check.h"
#include "ox3k/gfx/a_video.h"
#include "null_graph_server.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace {

// Frames decoded per opening, fewer for large pictures so that one input stays quick.
constexpr int kMaxUpdates = 24;
constexpr unsigned long kPixelBudget = 2'000'000;
constexpr std::uintmax_t kEndlessSize = std::uintmax_t{100} << 30;

using fuzzing::check;

// One file per process, so that parallel fuzzing jobs do not share it.
const std::string& inputPath()
{
    static const std::string path = [] {
        std::random_device random;
        return (std::filesystem::temp_directory_path() / ("ox3k_video_fuzz_" + std::to_string(random()) + ".ogv"))
            .string();
    }();
    return path;
}

void play(bool loop)
{
    aTheoraVideo video(nullGraphServer());
    if (!video.open(inputPath(), loop)) {
        check(!video.isOpen());
        check(video.getWidth() == 0 && video.getHeight() == 0);
        return;
    }
    const unsigned width = video.getWidth(), height = video.getHeight();
    check(width > 0 && height > 0 && width <= aTheoraVideo::kMaxSide && height <= aTheoraVideo::kMaxSide);
    check(width % 16 == 0 && height % 16 == 0);
    // The frames' texture has the stream's size.
    check(video.getTexture().width() == width && video.getTexture().height() == height);
    const unsigned long pixels = static_cast<unsigned long>(width) * height;
    const int updates = static_cast<int>(std::max(1UL, std::min<unsigned long>(kMaxUpdates, kPixelBudget / pixels)));
    for (int i = 0; i < updates && video.isOpen(); ++i) {
        video.update(1.0f);
        // While it plays on, the stream's size stays that of its headers.
        check(!video.isOpen() || (video.getWidth() > 0 && video.getHeight() > 0));
    }
    video.close();
    check(!video.isOpen());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(inputPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            return 0;
    }
    play(false);
    play(true);
    std::error_code error;
    std::filesystem::resize_file(inputPath(), kEndlessSize, error);
    if (!error)
        play(true);
    std::error_code ignored;
    std::filesystem::remove(inputPath(), ignored);
    return 0;
}
