// Sound files from outside bytes: decoded whole, read as a stream (once and looping), and mixed.
// Invariants: whole samples are stereo, finite and as long as their source at the mix rate; a
// stream read once gives exactly the whole decode; reads never return more than asked; the mix
// stays within [-1, 1].
#include "fuzz_check.h"
#include "ox3k/platform/audio.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Bounds every read so that a looping or long stream cannot keep one input running.
constexpr std::size_t kStreamLimit = 1 << 14;
constexpr std::size_t kChunks[] = {1, 97, 1024, 4096};

using fuzzing::check;

bool allFinite(const float* v, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto sample = platform::decodeSoundSample(data, size);
    if (sample) {
        check(sample->frames.size() % 2 == 0 && !sample->frames.empty());
        check(sample->sourceRate > 0 && sample->sourceFrames > 0);
        const u64 rate = static_cast<u64>(sample->sourceRate);
        check(sample->frames.size() / 2 == (sample->sourceFrames * platform::kMixRate + rate - 1) / rate);
        check(allFinite(sample->frames.data(), sample->frames.size()));
    }

    std::vector<float> buffer(2 * 4096);
    // Streams go through a mixer on the null output, as music plays.
    const auto mixer = platform::makeNullAudioMixer();
    mixer->addUser();
    for (const bool loop : {false, true}) {
        std::shared_ptr<platform::SoundStream> stream = platform::openSoundStream(data, size, loop);
        if (!stream) continue;
        check(stream->loops() == loop);
        std::size_t total = 0;
        std::size_t chunk = 0;
        bool ended = false;
        while (total < kStreamLimit) {
            const std::size_t want = kChunks[chunk++ % std::size(kChunks)];
            const std::size_t got = stream->read(buffer.data(), want);
            check(got <= want);
            check(allFinite(buffer.data(), 2 * got));
            if (!loop && sample) {
                // The stream's first pass is the whole decode, frame for frame.
                check(total + got <= sample->frames.size() / 2);
                for (std::size_t i = 0; i < 2 * got; ++i)
                    check(buffer[i] == sample->frames[2 * total + i]);
            }
            total += got;
            if (got < want) {
                ended = true;
                break;
            }
        }
        if (ended) {
            check(stream->read(buffer.data(), 16) == 0);
            if (!loop && sample) check(total == sample->frames.size() / 2);
        }
        stream->rewind();

        const int handle = mixer->playStream(stream, false);
        check(handle >= 0);
        mixer->setVolume(handle, 255);
        mixer->setPan(handle, static_cast<u8>(size));
        for (int pass = 0; pass < 2; ++pass) {
            mixer->mix(buffer.data(), 4096);
            for (const float v : buffer)
                check(v >= -1.0f && v <= 1.0f);
        }
        mixer->stop(handle);
        check(!mixer->isPlaying(handle));
    }
    mixer->removeUser();
    return 0;
}
