/*
 * Checks sound decoding, streaming and mixing against sounds that are computed here, encoded in
 * memory by libsndfile and decoded again. Whole decoding serves as the reference: decoding in
 * pieces and reading a stream must give the same frames. The mixer tests mostly run on a null
 * output with a fake clock, where a voice moves on either through mix or through the passing of
 * time, so that ends can be checked to a fraction of a millisecond. The last tests use real SDL
 * drivers and have to wait in real time. Sound data is interleaved stereo at kMixRate throughout,
 * two floats to a frame.
 */
#include "ox3k/platform/audio.h"

#include "ox3k/platform/clock.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <limits>
#include <memory>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <thread>
#include <vector>

namespace {

using platform::AudioMixer;
using platform::SoundSample;
using platform::kMixRate;

// The gain of each side at the centre pan, about 0.7071. Its square is 0.5, so the two sides
// together keep a power of 1.
constexpr float kCentre = std::numbers::sqrt2_v<float> / 2;

// ---- Sound files made here with libsndfile, in memory ----

struct MemoryFile {
    std::vector<u8> bytes;
    // One position serves both reading and writing, as in an ordinary file, and memSeek moves it
    // for both.
    sf_count_t position = 0;
};

sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t memSeek(sf_count_t offset, int whence, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    // Any whence other than SEEK_CUR and SEEK_END counts from the start. The result is held at 0
    // from below but may lie past the end: memRead then gives 0 bytes, and memWrite fills the gap
    // with zeros.
    const sf_count_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? static_cast<sf_count_t>(f->bytes.size()) : 0;
    f->position = std::max<sf_count_t>(0, base + offset);
    return f->position;
}
sf_count_t memRead(void* out, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    // What is left after the position, held between 0 and count. With 10 bytes and position 8 a
    // read of 4 gives 2, and with position 12 it gives 0.
    const sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(f->bytes.size()) - f->position, 0, count);
    if (n > 0) std::memcpy(out, f->bytes.data() + f->position, static_cast<std::size_t>(n));
    f->position += n;
    return n;
}
sf_count_t memWrite(const void* in, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const auto end = static_cast<std::size_t>(f->position + count);
    // The vector grows but never shrinks here, so libsndfile can go back and overwrite the header
    // without losing the sound data behind it.
    if (f->bytes.size() < end) f->bytes.resize(end);
    std::memcpy(f->bytes.data() + f->position, in, static_cast<std::size_t>(count));
    f->position += count;
    return count;
}
sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

// Encodes interleaved samples into a file image of the given libsndfile format.
std::vector<u8> encode(int format, int rate, int channels, const std::vector<float>& samples)
{
    MemoryFile memory;
    // libsndfile expects the callbacks in this order: length, seek, read, write, tell. Each gets
    // the MemoryFile back as its user pointer.
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (!file) return {};
    // The samples are interleaved, so a frame takes one value per channel: 2000 values with 2
    // channels are 1000 frames. Values that do not fill a last frame are left out.
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels));
    EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    // The bytes are complete only after closing, when libsndfile writes what it still holds and
    // brings the header up to date. Copying them earlier could give a truncated file.
    sf_close(file);
    return memory.bytes;
}

// Float WAV brings values back exactly, so tests can compare for equality. The 16-bit format needs
// a tolerance of one step, and Vorbis is lossy and needs a wider one.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kPcm16Wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

// A mono ramp from -1 towards 1, exact in float.
std::vector<float> ramp(std::size_t frames)
{
    // Neighbouring values differ by 2 / frames, so a skipped or repeated frame shows up. For 1000
    // frames the values run from -1 to 0.998, and 1 itself is not reached.
    std::vector<float> v(frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[i] = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(frames);
    return v;
}

std::vector<float> sine(std::size_t frames, double hz, int rate, float level)
{
    // The count is of single values. For a stereo file the callers pass twice the number of
    // frames, and successive points of the curve then go to the left and right side in turn.
    std::vector<float> v(frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[i] = level * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return v;
}

std::shared_ptr<const SoundSample> decode(const std::vector<u8>& bytes) { return platform::decodeSoundSample(bytes.data(), bytes.size()); }

std::size_t framesAtMixRate(u64 sourceFrames, int rate) { return static_cast<std::size_t>((sourceFrames * kMixRate + static_cast<u64>(rate) - 1) / static_cast<u64>(rate)); }

// ---- Decoding whole samples ----

TEST(SoundDecoderTest, DecodesPcmWavAtItsOwnRateUnchanged)
{
    // Left and right follow different patterns, so swapped or merged sides would be noticed. The
    // values are multiples of 1/128 and 1/64 below full scale, which 16 bits can hold.
    std::vector<float> stereo;
    for (int i = 0; i < 1000; ++i) {
        stereo.push_back(static_cast<float>(i % 200 - 100) / 128.0f);
        stereo.push_back(static_cast<float>(-(i % 50)) / 64.0f);
    }
    const auto sample = decode(encode(kPcm16Wav, kMixRate, 2, stereo));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->sourceRate, kMixRate);
    EXPECT_EQ(sample->sourceFrames, 1000u);
    ASSERT_EQ(sample->frames.size(), stereo.size());
    for (std::size_t i = 0; i < stereo.size(); ++i)
        ASSERT_NEAR(sample->frames[i], stereo[i], 1.0f / 32768) << i;
}

TEST(SoundDecoderTest, MonoGoesToBothSidesAndChannelsPastTheSecondAreDropped)
{
    const auto mono = decode(encode(kFloatWav, kMixRate, 1, {0.25f, -0.5f}));
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->frames, (std::vector<float>{0.25f, 0.25f, -0.5f, -0.5f}));

    // One frame of four channels comes back as one stereo frame: the first two values stay, and
    // the third and fourth are not mixed in.
    const auto quad = decode(encode(kFloatWav, kMixRate, 4, {0.1f, 0.2f, 0.3f, 0.4f}));
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->frames, (std::vector<float>{0.1f, 0.2f}));
}

TEST(SoundDecoderTest, DecodesOggVorbis)
{
    const auto bytes = encode(kOgg, kMixRate, 1, sine(kMixRate, 440, kMixRate, 0.5f));
    const auto sample = decode(bytes);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->sourceRate, kMixRate);
    EXPECT_EQ(sample->sourceFrames, static_cast<u64>(kMixRate));
    ASSERT_EQ(sample->frames.size(), 2u * kMixRate);
    // Lossy, but the same tone: small error against the original after the first block.
    const auto original = sine(kMixRate, 440, kMixRate, 0.5f);
    double error = 0;
    // The root mean square error of the left side, which sits at the even indices. The first and
    // last 4096 frames are left out, hence the 8192 taken off the count below.
    for (std::size_t i = 4096; i < original.size() - 4096; ++i)
        error += std::pow(sample->frames[2 * i] - original[i], 2);
    EXPECT_LT(std::sqrt(error / static_cast<double>(original.size() - 8192)), 0.02);
}

TEST(SoundDecoderTest, ResamplesFrom22050ByLinearInterpolationAndKeepsTheSourceLength)
{
    const std::vector<float> source = ramp(22050);
    const auto sample = decode(encode(kFloatWav, 22050, 1, source));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->sourceRate, 22050);
    EXPECT_EQ(sample->sourceFrames, 22050u);
    EXPECT_DOUBLE_EQ(static_cast<double>(sample->sourceFrames) / sample->sourceRate, 1.0);
    ASSERT_EQ(sample->frames.size(), 2u * 44100);
    // The rate doubles, so even output frames are source frames and odd ones lie halfway between
    // two: frame 3 is the mean of source[1] and source[2]. The loop ends at frame 44097, the last
    // one with a source frame on both sides.
    for (std::size_t n = 0; n + 2 < 44100; ++n) {
        const float expected = n % 2 == 0 ? source[n / 2] : (source[n / 2] + source[n / 2 + 1]) / 2;
        ASSERT_NEAR(sample->frames[2 * n], expected, 1e-6f) << n;
        ASSERT_EQ(sample->frames[2 * n], sample->frames[2 * n + 1]);
    }
    // The last source frame holds to the end.
    EXPECT_FLOAT_EQ(sample->frames[2 * 44099], source.back());
}

TEST(SoundDecoderTest, LengthAtTheMixRateForEveryCommonRate)
{
    // Rates below, at and above the mix rate. sourceRate and sourceFrames keep the file's own
    // numbers, and only the frames are converted.
    for (const int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000}) {
        const auto sample = decode(encode(kPcm16Wav, rate, 1, sine(1234, 300, rate, 0.5f)));
        ASSERT_NE(sample, nullptr) << rate;
        EXPECT_EQ(sample->sourceRate, rate);
        EXPECT_EQ(sample->sourceFrames, 1234u);
        EXPECT_EQ(sample->frames.size() / 2, framesAtMixRate(1234, rate)) << rate;
    }
}

TEST(SoundDecoderTest, BytesThatAreNoSoundGiveNothing)
{
    const std::vector<u8> wav = encode(kPcm16Wav, kMixRate, 1, sine(100, 440, kMixRate, 0.5f));
    std::vector<u8> rateZero = wav;
    std::memset(rateZero.data() + 24, 0, 4);  // the fmt chunk's sample rate
    std::vector<u8> rateOne = wav;
    // The field is little-endian, so these four bytes give a rate of 1 Hz. The header can be read,
    // but the rate is refused like the rate of 0.
    rateOne[24] = 1;
    rateOne[25] = rateOne[26] = rateOne[27] = 0;
    const std::string text = "These bytes are a sentence, not a sound. They carry no header a decoder knows.";
    const std::vector<std::vector<u8>> cases = {
        {},
        std::vector<u8>(text.begin(), text.end()),
        std::vector<u8>(4096, 0),
        std::vector<u8>(wav.begin(), wav.begin() + 20),  // cut inside the header
        encode(kPcm16Wav, kMixRate, 1, {}),              // a valid file with no frames
        rateZero,
        rateOne,
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(decode(cases[i]), nullptr) << "case " << i;
        // Case 4, the valid file without frames, is where the two differ: it gives no sample but
        // does open as a stream. Inserting a case before it means changing this index.
        EXPECT_EQ(platform::openSoundStream(cases[i].data(), cases[i].size(), true) == nullptr, i != 4) << "case " << i;
    }
    EXPECT_EQ(platform::decodeSoundSample(nullptr, 100), nullptr);
}

TEST(SoundDecoderTest, DamagedFloatsBecomeSilenceOrAreHeldNearFullScale)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float huge = std::numeric_limits<float>::max();
    // NaN and both infinities become 0, and finite values are limited to 16 on either side. 1.5
    // and -2 pass unchanged, so decoded frames may go beyond full scale, and the clamping to 1 is
    // left to the mixer.
    const auto sample = decode(encode(kFloatWav, kMixRate, 2, {nan, 0.5f, -inf, inf, huge, -huge, 1.5f, -2.0f}));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->frames, (std::vector<float>{0.0f, 0.5f, 0.0f, 0.0f, 16.0f, -16.0f, 1.5f, -2.0f}));
    // Interpolating between the largest floats stays finite.
    const auto resampled = decode(encode(kFloatWav, 22050, 1, {huge, -huge, huge, -huge}));
    ASSERT_NE(resampled, nullptr);
    // The difference between the largest float and its negative overflows to infinity, so the
    // values have to be limited before they are interpolated.
    for (const float v : resampled->frames)
        ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 16.0f);
}

// ---- Decoding whole samples in pieces ----

// Every piece size gives the decodeSoundSample sample, frame for frame, with a share that grows
// and stays below 1 until the end; a file cut short gives what it holds, and bytes that are no
// sound give nothing.
TEST(SoundSampleDecoderTest, PiecesGiveTheWholeDecodeExactly)
{
    std::vector<u8> damaged = encode(kOgg, 22050, 1, sine(3 * 22050, 330, 22050, 0.5f));
    // Garbage over the middle of the file (libsndfile then refuses the whole file).
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 600; ++i)
        damaged[i] = static_cast<u8>(i * 7);
    const std::string text = "These bytes are a sentence, not a sound.";
    // 60000 values in two channels are 30000 frames at 48000 Hz, which become 27563 frames at the
    // mix rate.
    const std::vector<u8> wav = encode(kFloatWav, 48000, 2, sine(2 * 30000, 700, 48000, 0.7f));
    struct Case {
        const char* name;
        std::vector<u8> bytes;
    };
    const Case cases[] = {
        {"ogg 22050 Hz mono", encode(kOgg, 22050, 1, sine(2 * 22050, 440, 22050, 0.5f))},
        {"wav 48000 Hz stereo", wav},
        {"ogg damaged in the middle", damaged},
        {"wav cut in the middle", std::vector<u8>(wav.begin(), wav.begin() + static_cast<std::ptrdiff_t>(wav.size() / 2))},
        {"a valid file with no frames", encode(kPcm16Wav, kMixRate, 1, {})},
        {"text", std::vector<u8>(text.begin(), text.end())},
    };
    for (const Case& c : cases) {
        // The reference for all piece sizes. It may be null, and the decoder in pieces then has to
        // end with null as well.
        const auto whole = decode(c.bytes);
        for (const std::size_t piece : {std::size_t{1}, std::size_t{4096}, std::size_t{5000}, std::size_t{16384}}) {
            platform::SoundSampleDecoder decoder(c.bytes.data(), c.bytes.size());
            std::size_t pieces = 0;
            float share = decoder.progress();
            // Bytes that cannot be decoded at all leave the decoder over from the start, with a
            // share of 1. The loop below is then skipped and take gives null.
            EXPECT_EQ(share, decoder.isOver() ? 1.0f : 0.0f) << c.name;
            while (!decoder.isOver()) {
                EXPECT_EQ(decoder.take(), nullptr) << c.name;  // nothing before the end
                const bool over = decoder.decode(piece);
                EXPECT_EQ(over, decoder.isOver());
                ++pieces;
                EXPECT_GE(decoder.progress(), share) << c.name;
                share = decoder.progress();
                // The share reaches 1 exactly when the decoder is over, so a caller may use either
                // one to tell the end.
                EXPECT_EQ(share < 1.0f, !over) << c.name;
            }
            const auto sample = decoder.take();
            ASSERT_EQ(sample == nullptr, whole == nullptr) << c.name << " in pieces of " << piece;
            // The ASSERT above has already shown that both are null here, so there are no frames
            // left to compare.
            if (!whole)
                continue;
            EXPECT_EQ(sample->sourceRate, whole->sourceRate) << c.name;
            EXPECT_EQ(sample->sourceFrames, whole->sourceFrames) << c.name;
            EXPECT_EQ(sample->frames, whole->frames) << c.name << " in pieces of " << piece;
            // A piece is whole reads of 4096 frames, at least one: the sound took as many pieces as
            // its reads fill (and the one that finds the end).
            const std::size_t reads = (std::max<std::size_t>(piece, 1) + 4095) / 4096;
            // Counted in frames at the mix rate. The 27563 frames of the 48000 Hz file take 27563
            // / 4096 + 1 = 7 pieces of one read, or 27563 / 8192 + 1 = 4 pieces of two.
            EXPECT_EQ(pieces, sample->frames.size() / 2 / (4096 * reads) + 1) << c.name << " in pieces of " << piece;
        }
    }
}

// ---- Streams ----

std::vector<float> readAll(platform::SoundStream& stream, std::size_t chunk, std::size_t limit)
{
    std::vector<float> out;
    std::vector<float> buffer(2 * chunk);
    // The limit is checked between reads, so the result may run past it to the end of a chunk: a
    // limit of 3500 in chunks of 300 gives 3600 frames. A looping stream needs a real limit,
    // because it has no short read to stop at.
    while (out.size() / 2 < limit) {
        const std::size_t got = stream.read(buffer.data(), chunk);
        EXPECT_LE(got, chunk);
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(2 * got));
        // A read that gives less than was asked for marks the end of the stream. The frames it did
        // give have already been added.
        if (got < chunk) break;
    }
    return out;
}

TEST(SoundStreamTest, GivesTheSameFramesAsTheWholeDecodeInAnyChunkSize)
{
    for (const int rate : {44100, 22050, 48000}) {
        const auto bytes = encode(kFloatWav, rate, 2, sine(2 * 5000, 700, rate, 0.7f));
        const auto sample = decode(bytes);
        ASSERT_NE(sample, nullptr);
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{333}, std::size_t{4096}}) {
            auto stream = platform::openSoundStream(bytes.data(), bytes.size(), false);
            ASSERT_NE(stream, nullptr);
            EXPECT_FALSE(stream->loops());
            // With SIZE_MAX as the limit only a short read ends the loop. The frames must be equal
            // to the bit, so the resampling state has to carry over from one chunk to the next,
            // even with chunks of one frame.
            EXPECT_EQ(readAll(*stream, chunk, SIZE_MAX), sample->frames) << rate << " Hz in chunks of " << chunk;
            float frame[2];
            // A stream that has ended stays ended: further reads give 0 frames and do not start it
            // again.
            EXPECT_EQ(stream->read(frame, 1), 0u);
        }
    }
}

TEST(SoundStreamTest, LoopingStreamWrapsSeamlesslyAndNeverRunsShort)
{
    const std::vector<float> source = ramp(1000);
    const auto bytes = encode(kFloatWav, kMixRate, 1, source);
    auto stream = platform::openSoundStream(bytes.data(), bytes.size(), true);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->loops());
    const std::vector<float> out = readAll(*stream, 300, 3500);
    ASSERT_EQ(out.size(), 2u * 3600);
    // The file holds 1000 frames and the chunks are 300, so the end falls inside a chunk: the
    // fourth read takes frames 900 to 999 and then 0 to 199.
    for (std::size_t n = 0; n < 3600; ++n)
        ASSERT_FLOAT_EQ(out[2 * n], source[n % 1000]) << n;
}

TEST(SoundStreamTest, LoopingResampledStreamInterpolatesAcrossTheSeam)
{
    const std::vector<float> source = {0.0f, 0.5f, 1.0f, -1.0f};
    const auto bytes = encode(kFloatWav, 22050, 1, source);
    auto stream = platform::openSoundStream(bytes.data(), bytes.size(), true);
    ASSERT_NE(stream, nullptr);
    std::vector<float> out(2 * 12);
    ASSERT_EQ(stream->read(out.data(), 12), 12u);
    // Four source frames become eight. After the last one, -1, the next value is halfway to the
    // first one, 0, which gives -0.5. Holding the last frame, as a plain decode does, would give
    // -1 there. The 12 frames cover one and a half passes.
    const float expected[12] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.0f, -1.0f, -0.5f, 0.0f, 0.25f, 0.5f, 0.75f};
    for (int n = 0; n < 12; ++n)
        EXPECT_FLOAT_EQ(out[2 * static_cast<std::size_t>(n)], expected[n]) << n;
}

TEST(SoundStreamTest, RewindStartsOver)
{
    for (const int format : {kFloatWav, kOgg}) {
        const auto bytes = encode(format, kMixRate, 2, sine(2 * 8000, 500, kMixRate, 0.5f));
        auto stream = platform::openSoundStream(bytes.data(), bytes.size(), false);
        ASSERT_NE(stream, nullptr);
        const std::vector<float> first = readAll(*stream, 1000, 3000);
        // Moves the stream on to frame 6000 of 8000 and drops the result, so that the rewind below
        // has to come back from the middle of the file.
        readAll(*stream, 1000, 3000);
        stream->rewind();
        EXPECT_EQ(readAll(*stream, 1000, 3000), first) << format;
    }
}

TEST(SoundStreamTest, LoopingOggKeepsGoingPassAfterPass)
{
    const auto bytes = encode(kOgg, kMixRate, 2, sine(2 * 10000, 440, kMixRate, 0.5f));
    const auto sample = decode(bytes);
    ASSERT_NE(sample, nullptr);
    auto stream = platform::openSoundStream(bytes.data(), bytes.size(), true);
    ASSERT_NE(stream, nullptr);
    const std::vector<float> out = readAll(*stream, 1024, 35000);
    ASSERT_GE(out.size(), 2u * 35000);
    // Every pass after the first starts again with the file's first frames.
    for (std::size_t pass = 1; pass < 3; ++pass)
        for (std::size_t i = 0; i < 2000; ++i)
            ASSERT_NEAR(out[pass * sample->frames.size() + i], sample->frames[i], 1e-4f) << pass << " " << i;
}

// ---- The mixer ----

std::shared_ptr<SoundSample> makeSample(std::vector<float> stereo)
{
    auto sample = std::make_shared<SoundSample>();
    sample->sourceRate = kMixRate;
    // Taken before the vector is moved away in the next line, after which its size could no longer
    // be relied on.
    sample->sourceFrames = stereo.size() / 2;
    sample->frames = std::move(stereo);
    return sample;
}

// Frames of one constant stereo value.
std::shared_ptr<SoundSample> constantSample(std::size_t frames, float left, float right)
{
    // With a constant value the output does not depend on the position in the sample, so a test
    // can read the gain straight from any frame.
    std::vector<float> v;
    for (std::size_t i = 0; i < frames; ++i) {
        v.push_back(left);
        v.push_back(right);
    }
    return makeSample(std::move(v));
}

std::vector<float> mixFrames(AudioMixer& mixer, std::size_t frames)
{
    // The buffer starts at 99, a value the clamped mix cannot give, so frames that mix left
    // unwritten would be noticed.
    std::vector<float> out(2 * frames, 99.0f);
    mixer.mix(out.data(), frames);
    return out;
}

// A null mixer with one user, on a clock that moves only when the test says so.
class AudioMixerTest : public ::testing::Test {
protected:
    // addUser answers whether there is a device, so false is the right answer from the null mixer
    // and no failure.
    void SetUp() override { ASSERT_FALSE(mixer.addUser()); }

    // The order of the members matters. The clock is put in place before the mixer is made, and
    // destruction runs the other way, so the mixer is gone before the clock it runs on.
    platform::FakeClock clock;
    platform::ScopedClock useClock{clock};
    const std::unique_ptr<AudioMixer> ownMixer = platform::makeNullAudioMixer();
    AudioMixer& mixer = *ownMixer;
};

TEST_F(AudioMixerTest, TheFirstUserStartsTheOutputAndTheLastClosesItStoppingEveryVoice)
{
    EXPECT_EQ(mixer.users(), 1);
    EXPECT_FALSE(mixer.hasDevice());
    EXPECT_EQ(mixer.maxVoices(), 64);
    EXPECT_TRUE(mixer.addUser());  // a later user reports nothing
    EXPECT_EQ(mixer.users(), 2);
    auto sample = constantSample(100, 0.5f, 0.5f);
    const std::weak_ptr<SoundSample> watch = sample;
    // The second argument of playSample says whether the voice starts paused, not whether it
    // loops. Looping is set afterwards with setLoop.
    const int h = mixer.playSample(sample, false);
    const int looping = mixer.playSample(sample, true);
    mixer.setLoop(looping, true);
    // From here on the two voices are the only owners of the sample, so watch expires as soon as
    // both have let go of it.
    sample.reset();
    mixer.setMasterPaused(true);

    mixer.removeUser();  // one user is left: everything stays
    EXPECT_EQ(mixer.users(), 1);
    EXPECT_TRUE(mixer.isPlaying(h));
    EXPECT_TRUE(mixer.isPlaying(looping));
    EXPECT_TRUE(mixer.isMasterPaused());

    mixer.removeUser();  // the last one
    EXPECT_EQ(mixer.users(), 0);
    EXPECT_FALSE(mixer.isPlaying(h));
    EXPECT_FALSE(mixer.isPlaying(looping));
    EXPECT_FALSE(mixer.query(looping).has_value());
    EXPECT_EQ(mixer.voicesPlaying(), 0);
    EXPECT_FALSE(mixer.isMasterPaused());
    EXPECT_TRUE(watch.expired());  // the voices let go of their sample
    const auto other = constantSample(100, 0.5f, 0.5f);
    EXPECT_EQ(mixer.playSample(other, false), -1);  // nothing plays without a user
    mixer.removeUser();  // more removes than adds: nothing
    EXPECT_EQ(mixer.users(), 0);

    EXPECT_FALSE(mixer.addUser());  // a new first user starts it again
    EXPECT_FALSE(mixer.isPlaying(h));  // voices do not survive a restart
    EXPECT_FALSE(mixer.isPlaying(looping));
    // A null sample, a sample without frames and a null stream are all turned down with -1, even
    // though a user is present now.
    EXPECT_EQ(mixer.playSample(nullptr, false), -1);
    EXPECT_EQ(mixer.playSample(makeSample({}), false), -1);
    EXPECT_EQ(mixer.playStream(nullptr, false), -1);
    const int again = mixer.playSample(other, false);
    EXPECT_GE(again, 0);
    EXPECT_NE(again, h);  // the voice's generation went on
}

TEST_F(AudioMixerTest, TwoMixersShareNothing)
{
    const auto otherMixer = platform::makeNullAudioMixer();
    AudioMixer& other = *otherMixer;
    EXPECT_EQ(other.users(), 0);
    const auto loud = constantSample(4410, 0.5f, 0.5f);
    EXPECT_EQ(other.playSample(loud, false), -1);  // this one's user does not start the other
    ASSERT_FALSE(other.addUser());
    EXPECT_EQ(mixer.users(), 1);

    const int here = mixer.playSample(loud, false);
    const int there = other.playSample(constantSample(4410, 0.25f, 0.25f), false);
    // Each starts on its own first voice: a handle means something to its own mixer only.
    EXPECT_EQ(here, there);
    // Pan 1 is fully left with a gain of 1, so the first value of the mix is the sample's own
    // value and tells the two mixers apart.
    mixer.setPan(here, 1);
    other.setPan(there, 1);
    EXPECT_FLOAT_EQ(mixFrames(mixer, 1)[0], 0.5f);
    EXPECT_FLOAT_EQ(mixFrames(other, 1)[0], 0.25f);

    mixer.setMasterPaused(true);
    EXPECT_FALSE(other.isMasterPaused());
    other.setVolume(there, 10);
    EXPECT_EQ(mixer.query(here)->volume, 255);
    other.stop(there);
    EXPECT_TRUE(mixer.isPlaying(here));
    EXPECT_EQ(other.voicesPlaying(), 0);
    EXPECT_EQ(mixer.voicesPlaying(), 1);
    other.removeUser();
    EXPECT_EQ(mixer.users(), 1);
    EXPECT_TRUE(mixer.isPlaying(here));
}

TEST_F(AudioMixerTest, HandlesCarryAGenerationSoAStaleHandleNeverTouchesTheNextSound)
{
    const auto sample = constantSample(10, 0.5f, 0.5f);
    const int first = mixer.playSample(sample, false);
    ASSERT_GE(first, 0);
    // The low 12 bits are the voice's index, below 64, and the bits above hold its generation,
    // which starts at 1. Voice 0 in generation 1 is 4096, and in generation 2 it is 8192.
    EXPECT_LT(first & 0xFFF, 64);
    EXPECT_GT(first >> 12, 0);
    mixFrames(mixer, 20);  // the sample ends and its voice frees
    EXPECT_FALSE(mixer.isPlaying(first));
    const auto ended = mixer.query(first);
    ASSERT_TRUE(ended.has_value());  // not yet reused: still answers, as not playing
    EXPECT_FALSE(ended->playing);

    const int second = mixer.playSample(sample, false);
    ASSERT_GE(second, 0);
    EXPECT_EQ(second & 0xFFF, first & 0xFFF);  // the same voice...
    EXPECT_NE(second, first);                  // ...under a new generation
    // Every setter is called with the old handle and a value other than the default. The checks on
    // the second handle below would catch any that got through to the new sound.
    mixer.setVolume(first, 10);
    mixer.setPan(first, 1);
    mixer.setPaused(first, true);
    mixer.setLoop(first, true);
    mixer.stop(first);
    EXPECT_FALSE(mixer.isPlaying(first));
    EXPECT_FALSE(mixer.query(first).has_value());
    const auto state = mixer.query(second);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->volume, 255);
    EXPECT_EQ(state->pan, 128);
    EXPECT_FALSE(state->paused);
    EXPECT_FALSE(state->loop);
    EXPECT_TRUE(state->playing);

    // Negative numbers, the handles 0 and 63 with generation 0, and two handles whose index lies
    // beyond the 64 voices. An index has to be checked against the voice count before it is used.
    for (const int bad : {-1, -4097, INT_MIN, 0, 63, (1 << 12) | 64, (1 << 12) | 4095}) {
        EXPECT_FALSE(mixer.isPlaying(bad)) << bad;
        EXPECT_FALSE(mixer.query(bad).has_value()) << bad;
        mixer.stop(bad);
        mixer.setVolume(bad, 0);
    }
    EXPECT_TRUE(mixer.isPlaying(second));
}

TEST_F(AudioMixerTest, SixtyFourVoicesThenNone)
{
    const auto sample = constantSample(10, 0.1f, 0.1f);
    std::vector<int> handles;
    for (int i = 0; i < 64; ++i) {
        // The voices start paused, so none of them can end and free its place while the others are
        // being added.
        handles.push_back(mixer.playSample(sample, true));
        ASSERT_GE(handles.back(), 0) << i;
    }
    EXPECT_EQ(mixer.voicesPlaying(), 64);
    EXPECT_EQ(mixer.playSample(sample, false), -1);
    std::sort(handles.begin(), handles.end());
    // On a sorted list std::unique gives back the end only when no two neighbours are equal, so
    // this says that all 64 handles differ.
    EXPECT_EQ(std::unique(handles.begin(), handles.end()), handles.end());
    mixer.stop(handles[10]);
    EXPECT_EQ(mixer.voicesPlaying(), 63);
    EXPECT_GE(mixer.playSample(sample, false), 0);
    EXPECT_EQ(mixer.playSample(sample, false), -1);
}

TEST_F(AudioMixerTest, QueryReportsTheBytesAndFlags)
{
    const int h = mixer.playSample(constantSample(10, 0.1f, 0.1f), true);
    auto state = mixer.query(h);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->volume, 255);
    EXPECT_EQ(state->pan, 128);
    EXPECT_FALSE(state->loop);
    EXPECT_TRUE(state->paused);
    EXPECT_TRUE(state->playing);  // a paused voice still plays
    mixer.setVolume(h, 77);
    mixer.setPan(h, 200);
    mixer.setLoop(h, true);
    mixer.setPaused(h, false);
    state = mixer.query(h);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->volume, 77);
    EXPECT_EQ(state->pan, 200);
    EXPECT_TRUE(state->loop);
    EXPECT_FALSE(state->paused);
    // A stopped voice can still be queried and keeps its last volume until it is used again. Only
    // playing changes.
    mixer.stop(h);
    state = mixer.query(h);
    ASSERT_TRUE(state.has_value());
    EXPECT_FALSE(state->playing);
    EXPECT_EQ(state->volume, 77);
}

TEST_F(AudioMixerTest, MixAppliesVolumeAndTheEqualPowerPanLaw)
{
    struct Case {
        u8 volume, pan;
        float left, right;  // gains
    };
    // Volume is a share of 255, so 51 is a gain of 0.2. Pan runs from 1 to 255 with 128 in the
    // middle, as (128 - 1) / 254 = 0.5, and pan 0 sounds the same as pan 1.
    const Case cases[] = {
        {255, 128, kCentre, kCentre}, {255, 1, 1.0f, 0.0f}, {255, 0, 1.0f, 0.0f}, {255, 255, 0.0f, 1.0f},
        {51, 128, 0.2f * kCentre, 0.2f * kCentre}, {51, 255, 0.0f, 0.2f}, {0, 128, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Started paused so that volume and pan are in place before the first frame is mixed.
        const int h = mixer.playSample(constantSample(64, 0.5f, -0.25f), true);
        mixer.setVolume(h, c.volume);
        mixer.setPan(h, c.pan);
        mixer.setPaused(h, false);
        const std::vector<float> out = mixFrames(mixer, 16);
        for (std::size_t i = 0; i < 16; ++i) {
            // For volume 51 at the centre the left side is 0.5 * 0.2 * 0.7071, about 0.0707. The
            // two sides of the sample differ in size and sign, so swapped gains would be noticed.
            ASSERT_NEAR(out[2 * i], 0.5f * c.left, 1e-6f) << int(c.volume) << "/" << int(c.pan);
            ASSERT_NEAR(out[2 * i + 1], -0.25f * c.right, 1e-6f) << int(c.volume) << "/" << int(c.pan);
        }
        mixer.stop(h);
    }
    // Every pan keeps the power constant and moves monotonically from left to right.
    float lastRight = -1;
    for (int pan = 1; pan <= 255; ++pan) {
        const int h = mixer.playSample(constantSample(4, 1.0f, 1.0f), false);
        mixer.setPan(h, static_cast<u8>(pan));
        const std::vector<float> out = mixFrames(mixer, 1);
        ASSERT_NEAR(out[0] * out[0] + out[1] * out[1], 1.0f, 1e-5f) << pan;
        // Strictly greater: every single step of the pan is audible in the numbers. lastRight
        // starts at -1 so that the right gain of 0 at pan 1 passes.
        ASSERT_GT(out[1], lastRight) << pan;
        lastRight = out[1];
        // Without the stop the sample, which has frames left, would add itself to the mix of the
        // next pan.
        mixer.stop(h);
    }
}

TEST_F(AudioMixerTest, VoicesSumAndTheMixIsClamped)
{
    const int a = mixer.playSample(constantSample(64, 0.9f, -0.9f), false);
    const int b = mixer.playSample(constantSample(64, 0.9f, -0.9f), false);
    const int c = mixer.playSample(constantSample(64, -0.5f, 0.2f), false);
    for (const int h : {a, b, c})
        mixer.setPan(h, 1);  // full left: gain 1 on the left, 0 on the right
    std::vector<float> out = mixFrames(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // 0.9 + 0.9 - 0.5 = 1.3, clamped
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    mixer.stop(a);
    out = mixFrames(mixer, 4);
    // With one of the loud voices gone the sum is 0.9 - 0.5 = 0.4, within range and so not
    // clamped.
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    mixer.setPan(b, 255);
    mixer.setPan(c, 255);
    out = mixFrames(mixer, 2);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    // Both remaining voices are now fully right, which leaves -0.9 + 0.2 = -0.7. A new pan takes
    // effect with the next mix, while the voice plays.
    EXPECT_FLOAT_EQ(out[1], -0.7f);
}

TEST_F(AudioMixerTest, ALoopingSampleWrapsAndAnotherEndsAndFreesItsVoice)
{
    std::vector<float> frames;
    for (int i = 0; i < 100; ++i) {
        frames.push_back(static_cast<float>(i) / 128);
        frames.push_back(static_cast<float>(-i) / 128);
    }
    const auto sample = makeSample(frames);
    const int looping = mixer.playSample(sample, true);
    mixer.setLoop(looping, true);
    mixer.setPan(looping, 1);
    mixer.setPaused(looping, false);
    // Two and a half passes, which leaves the voice at frame 50 of 100. The next mix starts from
    // there.
    std::vector<float> out = mixFrames(mixer, 250);
    for (std::size_t n = 0; n < 250; ++n)
        ASSERT_FLOAT_EQ(out[2 * n], frames[2 * (n % 100)]) << n;
    EXPECT_TRUE(mixer.isPlaying(looping));
    mixer.setLoop(looping, false);
    out = mixFrames(mixer, 60);  // 50 frames were left of the pass
    EXPECT_FLOAT_EQ(out[2 * 49], frames[2 * 99]);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.0f);
    EXPECT_FALSE(mixer.isPlaying(looping));
    EXPECT_EQ(mixer.voicesPlaying(), 0);
}

TEST_F(AudioMixerTest, ASampleEndsOnTheNullOutputWhenItsTimeIsUp)
{
    const auto sample = constantSample(4410, 0.5f, 0.5f);  // 0.1 s
    const int h = mixer.playSample(sample, false);
    clock.advanceMs(60);
    EXPECT_TRUE(mixer.isPlaying(h));
    EXPECT_EQ(mixer.voicesPlaying(), 1);
    // 60 + 39.9 is 99.9 ms, just short of the sample's 100 ms, and the further 0.2 ms go past it.
    // No mix is called: time alone moves the voice here.
    clock.advanceMs(39.9);
    EXPECT_TRUE(mixer.isPlaying(h));
    clock.advanceMs(0.2);
    EXPECT_FALSE(mixer.isPlaying(h));
    EXPECT_EQ(mixer.voicesPlaying(), 0);

    // Paused time does not count, and a looping sample never ends.
    const int paused = mixer.playSample(sample, true);
    const int looping = mixer.playSample(sample, false);
    mixer.setLoop(looping, true);
    clock.advanceMs(5000);
    EXPECT_TRUE(mixer.isPlaying(paused));
    EXPECT_TRUE(mixer.isPlaying(looping));
    mixer.setPaused(paused, false);
    // Counted from the moment the pause was lifted. The 5000 ms before it did not use up any of
    // the sample's 100 ms.
    clock.advanceMs(101);
    EXPECT_FALSE(mixer.isPlaying(paused));
    EXPECT_TRUE(mixer.isPlaying(looping));
}

TEST_F(AudioMixerTest, MasterPauseHoldsEveryVoiceAndKeepsTheirOwnPauseFlags)
{
    const auto sample = constantSample(4410, 0.5f, 0.5f);
    const int running = mixer.playSample(sample, false);
    const int pausedOnPurpose = mixer.playSample(constantSample(4410, 0.25f, 0.25f), true);
    mixer.setPan(running, 1);
    mixer.setPan(pausedOnPurpose, 1);
    mixer.setMasterPaused(true);
    EXPECT_TRUE(mixer.isMasterPaused());
    // The held mix still writes its buffer, 64 zeros for 32 frames, and the voices do not move on.
    EXPECT_EQ(mixFrames(mixer, 32), std::vector<float>(64, 0.0f));
    clock.advanceMs(1000);
    EXPECT_TRUE(mixer.isPlaying(running));
    EXPECT_FALSE(mixer.query(running)->paused);
    EXPECT_TRUE(mixer.query(pausedOnPurpose)->paused);

    mixer.setMasterPaused(false);
    EXPECT_FALSE(mixer.isMasterPaused());
    EXPECT_FALSE(mixer.query(running)->paused);
    EXPECT_TRUE(mixer.query(pausedOnPurpose)->paused);  // still paused on purpose
    const std::vector<float> out = mixFrames(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);  // only the running voice sounds
    // The four frames mixed above took about 0.1 ms of the sample, so after 99 ms the voice still
    // has some left, and 2 ms more end it.
    clock.advanceMs(99);
    EXPECT_TRUE(mixer.isPlaying(running));
    clock.advanceMs(2);
    EXPECT_FALSE(mixer.isPlaying(running));
    EXPECT_TRUE(mixer.isPlaying(pausedOnPurpose));
}

TEST_F(AudioMixerTest, AVoiceKeepsItsSampleAliveAndLetsItGoWhenDone)
{
    auto sample = constantSample(100, 0.5f, 0.5f);
    const std::weak_ptr<SoundSample> watch = sample;
    const int h = mixer.playSample(sample, false);
    mixer.setPan(h, 1);
    sample.reset();  // the caller unloads it while it plays
    ASSERT_FALSE(watch.expired());
    // Asks for more than the 100 frames there are. The voice ends inside this call, and the other
    // 50 frames are silence.
    const std::vector<float> out = mixFrames(mixer, 150);
    EXPECT_FLOAT_EQ(out[2 * 99], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);
    EXPECT_FALSE(mixer.isPlaying(h));
    EXPECT_TRUE(watch.expired());  // released by the call after the voice ended
}

TEST_F(AudioMixerTest, StreamsPlayLoopOrEnd)
{
    const std::vector<float> source = ramp(1000);
    const auto bytes = encode(kFloatWav, kMixRate, 1, source);
    // Held as shared_ptr because the test keeps the looping stream after the mixer's voice has
    // stopped, and plays the same object again further down.
    std::shared_ptr<platform::SoundStream> once = platform::openSoundStream(bytes.data(), bytes.size(), false);
    std::shared_ptr<platform::SoundStream> looping = platform::openSoundStream(bytes.data(), bytes.size(), true);
    const int a = mixer.playStream(once, false);
    const int b = mixer.playStream(looping, true);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // Nobody called setLoop: for a stream the flag comes from the way it was opened.
    EXPECT_FALSE(mixer.query(a)->loop);
    EXPECT_TRUE(mixer.query(b)->loop);
    // With one stream fully left and the other fully right, a single mix shows each of them alone
    // on its own side.
    mixer.setPan(a, 1);
    mixer.setPan(b, 255);
    mixer.setPaused(b, false);
    const std::vector<float> out = mixFrames(mixer, 2500);
    for (std::size_t n = 0; n < 2500; ++n) {
        ASSERT_FLOAT_EQ(out[2 * n], n < 1000 ? source[n] : 0.0f) << n;
        ASSERT_FLOAT_EQ(out[2 * n + 1], source[n % 1000]) << n;
    }
    EXPECT_FALSE(mixer.isPlaying(a));
    EXPECT_TRUE(mixer.isPlaying(b));
    clock.advanceMs(60000);  // the null output moves a looping stream on, and it keeps going
    EXPECT_TRUE(mixer.isPlaying(b));

    // Played again after a stop, it starts over, as music does.
    mixer.stop(b);
    // playStream takes the stream back to its start, so the values begin with source[0] again
    // although the stream had been moved on a long way.
    const int again = mixer.playStream(looping, false);
    mixer.setPan(again, 255);
    const std::vector<float> restart = mixFrames(mixer, 3);
    for (std::size_t n = 0; n < 3; ++n)
        EXPECT_FLOAT_EQ(restart[2 * n + 1], source[n]) << n;
}

TEST_F(AudioMixerTest, AStreamEndsOnTheNullOutputWhenItsTimeIsUp)
{
    // 2 * 22050 / 4 is 11025 values, which are 5512 stereo frames with one value left over. That
    // is just under 250 ms, between the two moments checked below.
    const auto bytes = encode(kOgg, 22050, 2, sine(2 * 22050 / 4, 300, 22050, 0.3f));  // 0.25 s
    const int h = mixer.playStream(platform::openSoundStream(bytes.data(), bytes.size(), false), false);
    ASSERT_GE(h, 0);
    clock.advanceMs(240);
    EXPECT_TRUE(mixer.isPlaying(h));
    clock.advanceMs(20);
    EXPECT_FALSE(mixer.isPlaying(h));
}

#ifdef OX3K_SOUNDGEN
// ---- The demo sounds of ox3k_soundgen ----

std::vector<u8> readBytes(const std::string& path)
{
    const auto text = testing_support::readFile(path);
    // A file that cannot be read gives an empty vector. Two missing files would compare as equal
    // in the test below, and there the check that the decoded sample is not null catches them.
    return text ? std::vector<u8>(text->begin(), text->end()) : std::vector<u8>{};
}

TEST(SoundGeneratorTest, WritesTheDemoSoundsTheSameOnEveryRun)
{
    testing_support::TempDir first, second;
    ASSERT_EQ(std::system((std::string(OX3K_SOUNDGEN) + " " + first.path()).c_str()), 0);
    ASSERT_EQ(std::system((std::string(OX3K_SOUNDGEN) + " " + second.path()).c_str()), 0);
    struct Expected {
        const char* name;
        u64 frames;
        bool stereo;
    };
    // The lengths are at the mix rate: 0.1 s, 1 s, 2 s and 8 s.
    for (const Expected& e : {Expected{"click.wav", 4410, false}, Expected{"chime.ogg", 44100, false},
                              Expected{"wind.ogg", 88200, true}, Expected{"music/theme.ogg", 352800, true}}) {
        const std::vector<u8> bytes = readBytes(first / e.name);
        EXPECT_EQ(bytes, readBytes(second / e.name)) << e.name;
        const auto sample = decode(bytes);
        ASSERT_NE(sample, nullptr) << e.name;
        EXPECT_EQ(sample->sourceRate, kMixRate) << e.name;
        EXPECT_EQ(sample->sourceFrames, e.frames) << e.name;
        float peak = 0;
        bool sidesDiffer = false;
        for (std::size_t i = 0; i < sample->frames.size(); i += 2) {
            peak = std::max({peak, std::fabs(sample->frames[i]), std::fabs(sample->frames[i + 1])});
            // A mono file is copied to both sides when decoded, so its sides are exactly equal,
            // and a single differing frame is enough to show real stereo.
            sidesDiffer = sidesDiffer || sample->frames[i] != sample->frames[i + 1];
        }
        EXPECT_GT(peak, 0.2f) << e.name;
        EXPECT_LE(peak, 1.0f) << e.name;
        EXPECT_EQ(sidesDiffer, e.stereo) << e.name;
    }
    // The wind and the theme loop without a seam: the step from the last frame to the first
    // is an ordinary step, not a jump.
    for (const char* name : {"wind.ogg", "music/theme.ogg"}) {
        const auto sample = decode(readBytes(first / name));
        ASSERT_NE(sample, nullptr);
        const std::vector<float>& w = sample->frames;
        // The average change from one frame to the next on the same side, which is two floats
        // apart. The step from the last frame back to the first may be up to three times as large.
        double meanStep = 0;
        for (std::size_t i = 2; i < w.size(); ++i)
            meanStep += std::fabs(w[i] - w[i - 2]);
        meanStep /= static_cast<double>(w.size() - 2);
        EXPECT_LT(std::fabs(w[0] - w[w.size() - 2]), 3 * meanStep) << name;
        EXPECT_LT(std::fabs(w[1] - w[w.size() - 1]), 3 * meanStep) << name;
    }
}
#endif

// ---- Real SDL devices ----

// Waits in real time for a voice to end.
bool waitUntilEnded(AudioMixer& mixer, int handle, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // isPlaying is asked before the time limit, so a voice that has ended counts as ended even
    // when the limit has passed as well.
    while (mixer.isPlaying(handle)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(AudioDeviceTest, TheFirstUserOpensTheDummyDeviceWhichConsumesVoicesInRealTime)
{
    // The variable is set before the mixer opens its device, since SDL reads the driver's name at
    // that point. Declared first, it also outlasts the mixer.
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const auto sdl = platform::makeSdlAudioMixer();
    AudioMixer& mixer = *sdl;
    EXPECT_FALSE(mixer.hasDevice());
    ASSERT_TRUE(mixer.addUser());
    EXPECT_TRUE(mixer.hasDevice());
    EXPECT_TRUE(mixer.addUser());
    const int h = mixer.playSample(constantSample(2205, 0.5f, 0.5f), false);  // 50 ms
    EXPECT_TRUE(waitUntilEnded(mixer, h, std::chrono::seconds(5)));
    // Started paused, so it cannot run out in real time. If it is no longer playing at the end,
    // removing the last user has stopped it.
    const int held = mixer.playSample(constantSample(2205, 0.5f, 0.5f), true);
    mixer.removeUser();
    EXPECT_TRUE(mixer.hasDevice());
    mixer.removeUser();  // the last user closes the device and stops every voice
    EXPECT_FALSE(mixer.hasDevice());
    EXPECT_FALSE(mixer.isPlaying(held));

    // A second run of users opens it again.
    ASSERT_TRUE(mixer.addUser());
    EXPECT_TRUE(mixer.hasDevice());
    mixer.removeUser();
}

// Without a device the SDL mixer runs the null output: sounds end by the engine's clock.
TEST(AudioDeviceTest, TheSdlMixerFallsBackToTheNullOutput)
{
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "ox3k_no_such_driver");
    platform::FakeClock clock;
    platform::ScopedClock useClock{clock};
    const auto sdl = platform::makeSdlAudioMixer();
    // The device cannot be opened, but the user is still counted: playSample below gives a valid
    // handle, which it would not do without a user.
    EXPECT_FALSE(sdl->addUser());
    EXPECT_FALSE(sdl->hasDevice());
    const int h = sdl->playSample(constantSample(4410, 0.5f, 0.5f), false);  // 0.1 s
    ASSERT_GE(h, 0);
    clock.advanceMs(99);
    EXPECT_TRUE(sdl->isPlaying(h));
    clock.advanceMs(2);
    EXPECT_FALSE(sdl->isPlaying(h));
    sdl->removeUser();
}

// A negative or stale handle does nothing on either kind of mixer, and reads as not playing.
TEST(AudioDeviceTest, NegativeAndStaleHandlesDoNothingOnEitherMixer)
{
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    struct Kind {
        const char* name;
        // A pointer to the factory function, so the same steps run on both mixers and both have to
        // treat handles alike.
        std::unique_ptr<AudioMixer> (*make)();
        bool device;
    };
    for (const Kind& kind : {Kind{"null", &platform::makeNullAudioMixer, false},
                             Kind{"sdl", &platform::makeSdlAudioMixer, true}}) {
        SCOPED_TRACE(kind.name);
        const auto made = kind.make();
        AudioMixer& mixer = *made;
        const auto sample = constantSample(44100, 0.5f, 0.5f);
        std::vector<int> bad = {-1, -4097, INT_MIN, 0, 63, (1 << 12) | 64, (1 << 12) | 4095};
        EXPECT_EQ(mixer.addUser(), kind.device);
        // Paused, because the SDL mixer plays in real time and the voice must not end by itself
        // during the checks.
        const int first = mixer.playSample(sample, true);
        ASSERT_GE(first, 0);
        mixer.stop(first);
        const int second = mixer.playSample(sample, true);
        ASSERT_EQ(second & 0xFFF, first & 0xFFF);  // the same voice under a new generation
        ASSERT_NE(second, first);
        // The stopped sound's handle joins the bad ones. Unlike them it names a voice that is in
        // use, and only its generation is out of date.
        bad.push_back(first);
        for (const int handle : bad) {
            SCOPED_TRACE(handle);
            mixer.setVolume(handle, 7);
            mixer.setPan(handle, 1);
            mixer.setPaused(handle, false);
            mixer.setLoop(handle, true);
            mixer.stop(handle);
            EXPECT_FALSE(mixer.isPlaying(handle));
            EXPECT_FALSE(mixer.query(handle).has_value());
        }
        const auto state = mixer.query(second);
        ASSERT_TRUE(state.has_value());
        EXPECT_EQ(state->volume, 255);
        EXPECT_EQ(state->pan, 128);
        // Still paused, although setPaused(false) was called with the stale handle of this same
        // voice.
        EXPECT_TRUE(state->paused);
        EXPECT_FALSE(state->loop);
        EXPECT_TRUE(state->playing);
        EXPECT_EQ(mixer.voicesPlaying(), 1);
        mixer.removeUser();
    }
}

TEST(AudioDeviceTest, TheDiskDriverWritesTheMix)
{
    testing_support::TempDir dir;
    const std::string path = dir / "mix.raw";
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    testing_support::ScopedEnv file("SDL_DISKAUDIOFILE", path);
    const auto sdl = platform::makeSdlAudioMixer();
    AudioMixer& mixer = *sdl;
    ASSERT_TRUE(mixer.addUser());
    const int h = mixer.playSample(constantSample(8820, 0.5f, -0.25f), false);  // 0.2 s
    ASSERT_GE(h, 0);
    ASSERT_TRUE(waitUntilEnded(mixer, h, std::chrono::seconds(5)));
    std::size_t signal = 0, silence = 0, other = 0;
    const auto countFrames = [&] {
        // The whole file is read again on each call, so the counts start from zero and do not add
        // up over the calls.
        signal = silence = other = 0;
        const auto bytes = testing_support::readFile(path);
        if (!bytes)
            return;
        // The division drops an unfinished float at the end of the file, which can be there while
        // the device's thread is still writing.
        std::vector<float> written(bytes->size() / sizeof(float));
        std::memcpy(written.data(), bytes->data(), written.size() * sizeof(float));
        for (std::size_t i = 0; i + 1 < written.size(); i += 2) {
            // At the centre pan the sample's 0.5 and -0.25 are written as about 0.3536 and
            // -0.1768. Frames that are neither this nor exact silence are counted as other.
            if (std::fabs(written[i] - 0.5f * kCentre) < 1e-6f && std::fabs(written[i + 1] + 0.25f * kCentre) < 1e-6f) {
                ++signal;
            } else if (written[i] == 0.0f && written[i + 1] == 0.0f) {
                ++silence;
            } else {
                ++other;
            }
        }
    };
    // The last buffer reaches the file when the device's thread gets to write it: waited for (a
    // busy machine may take its time), not given a fixed moment; the limit is only for a driver
    // that never writes it, far beyond what a slow machine takes.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for a silent frame as well as for all 8820 signal frames. The loop counts once before
    // its first test, so it does not sleep when everything is already there.
    for (countFrames(); (signal < 8820u || silence == 0) && std::chrono::steady_clock::now() < end; countFrames())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Closing the device ends the writing, so the last count sees a file that no longer grows.
    mixer.removeUser();
    countFrames();
    EXPECT_EQ(signal, 8820u);  // every frame of the sample, at the centre pan's gains
    // No frame has a value in between, so the sample starts and stops at full gain, without a
    // fade, and no frame is written in part.
    EXPECT_EQ(other, 0u);
    EXPECT_GT(silence, 0u);
}

} // namespace
