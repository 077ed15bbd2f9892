// Sound files from memory through libsndfile's virtual I/O, turned into stereo frames at the mix
// rate. One decoder serves both uses: a stream pulls source frames in fixed chunks and resamples
// them as it goes, and a whole sample is that same stream read to its end, so a sample and a
// stream of the same bytes give the same frames.
//
// Resampling is linear interpolation between neighbouring source frames: output frame n sits at
// source position n * sourceRate / 44100, kept as an exact integer phase so that long streams
// never drift. A looping stream interpolates across the seam into its own start.
#include "ox3k/platform/audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Source frames decoded per refill; the stream's only buffer, allocated when it opens.
constexpr std::size_t kChunkFrames = 1024;
// Rates outside this range are damaged headers, not sounds: below it one source frame would
// become hundreds of mixed frames, above it a looping stream would decode far more per audio
// callback than any real file needs.
constexpr int kMinSourceRate = 100;
constexpr int kMaxSourceRate = 768000;
// A whole sample longer than this is refused rather than allocated: compressed files can
// announce (or decode to) far more than their size suggests. Twenty minutes at the mix rate is
// about 420 MB of frames, beyond any sound effect; music is streamed.
constexpr u64 kMaxSampleFrames = u64{kMixRate} * 60 * 20;
// Frames decoded per read of a whole-sample decode.
constexpr std::size_t kReadFrames = 4096;
// A whole sample's storage is taken at once for the length the file announces, up to this many
// frames (about 47 s, 16 MB): growing it read by read would copy it again and again, each copy
// longer than the one before, and one decode piece would cost far more than another. Longer
// announcements (or damaged headers) grow as they decode.
constexpr u64 kMaxReservedFrames = u64{1} << 21;

// A file image in memory, read through libsndfile's virtual I/O. Never written.
struct MemoryFile {
    const u8* data = nullptr;
    sf_count_t size = 0;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t memorySeek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = file->position; break;
    case SEEK_END: base = file->size; break;
    default: return -1;
    }
    // Offsets come from the file's own headers: keep the sum from overflowing before clamping.
    if (offset > 0 && base > file->size - std::min(offset, file->size)) {
        file->position = file->size;
    } else {
        const sf_count_t target = base + offset;
        file->position = std::clamp<sf_count_t>(target, 0, file->size);
    }
    return file->position;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    if (count <= 0) return 0;
    const sf_count_t n = std::min(count, file->size - file->position);
    if (n <= 0) return 0;
    std::memcpy(out, file->data + file->position, static_cast<std::size_t>(n));
    file->position += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

// Damaged float files can hold NaN, infinities or values near the float limit, which would
// overflow in the interpolation or the mix and poison every voice summed with them. Anything
// far past full scale is damage: it is held to +-16, where sums of 64 voices stay finite.
constexpr float kMaxLevel = 16.0f;
float sane(float value)
{
    // Every sample passes here: the level in range, the usual case, is answered by two compares
    // (a NaN fails both).
    if (value >= -kMaxLevel && value <= kMaxLevel) return value;
    if (!std::isfinite(value)) return 0.0f;
    return value > 0 ? kMaxLevel : -kMaxLevel;
}

class SndStream : public SoundStream {
public:
    SndStream() = default;
    ~SndStream() override
    {
        if (m_file) sf_close(m_file);
    }
    SndStream(const SndStream&) = delete;
    SndStream& operator=(const SndStream&) = delete;

    // False when the bytes are no sound this decoder takes.
    bool open(const u8* data, std::size_t size, bool loop)
    {
        if (!data || size == 0 || size > static_cast<std::size_t>(INT64_MAX)) return false;
        m_memory = MemoryFile{data, static_cast<sf_count_t>(size), 0};
        m_io = SF_VIRTUAL_IO{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
        SF_INFO info{};
        m_file = sf_open_virtual(&m_io, SFM_READ, &info, &m_memory);
        if (!m_file) return false;
        if (info.channels < 1 || info.samplerate < kMinSourceRate || info.samplerate > kMaxSourceRate) return false;
        m_channels = static_cast<std::size_t>(info.channels);
        m_rate = static_cast<u32>(info.samplerate);
        m_announcedFrames = info.frames > 0 ? static_cast<u64>(info.frames) : 0;
        m_loop = loop;
        m_raw.assign(kChunkFrames * m_channels, 0.0f);
        return true;
    }

    std::size_t read(float* out, std::size_t count) override
    {
        if (m_rate == static_cast<u32>(kMixRate)) return copy(out, count);
        if (!m_primed) {
            m_primed = true;
            m_ended = !pull(m_a);
            if (!m_ended) m_haveB = pull(m_b);
        }
        std::size_t produced = 0;
        constexpr float kPhaseScale = 1.0f / static_cast<float>(kMixRate);
        while (produced < count && !m_ended) {
            const float t = static_cast<float>(m_phase) * kPhaseScale;
            const float* b = m_haveB ? m_b : m_a;  // the last frame holds to the end
            out[2 * produced] = m_a[0] + (b[0] - m_a[0]) * t;
            out[2 * produced + 1] = m_a[1] + (b[1] - m_a[1]) * t;
            ++produced;
            m_phase += m_rate;
            while (m_phase >= static_cast<u32>(kMixRate)) {
                m_phase -= static_cast<u32>(kMixRate);
                if (!m_haveB) {
                    m_ended = true;
                    break;
                }
                m_a[0] = m_b[0];
                m_a[1] = m_b[1];
                m_haveB = pull(m_b);
            }
        }
        return produced;
    }

    void rewind() override
    {
        m_rawFrames = m_rawNext = 0;
        m_phase = 0;
        m_haveB = false;
        m_sourceFrames = 0;
        // A file that cannot go back has nothing more to give.
        m_ended = sf_seek(m_file, 0, SEEK_SET) != 0;
        m_primed = m_ended;
    }

    bool loops() const override { return m_loop; }

    int sourceRate() const { return static_cast<int>(m_rate); }
    // Source frames pulled since opening or the last rewind: the file's length once a
    // non-looping stream has been read to its end.
    u64 sourceFrames() const { return m_sourceFrames; }
    // The file's length in source frames as its headers tell it (0 when they do not).
    u64 announcedFrames() const { return m_announcedFrames; }

private:
    // A file at the mix rate: the interpolation would give every source frame once, as it is,
    // so the frames are copied a chunk at a time (most of the game's sounds are at that rate,
    // and all of them are decoded whole when an investigation loads).
    std::size_t copy(float* out, std::size_t count)
    {
        std::size_t produced = 0;
        while (produced < count && !m_ended) {
            if (m_rawNext == m_rawFrames && !refill()) {
                m_ended = true;
                break;
            }
            const std::size_t frames = std::min(count - produced, m_rawFrames - m_rawNext);
            const float* from = m_raw.data() + m_rawNext * m_channels;
            float* to = out + 2 * produced;
            for (std::size_t i = 0; i < frames; ++i, from += m_channels, to += 2) {
                to[0] = sane(from[0]);
                to[1] = m_channels > 1 ? sane(from[1]) : to[0];
            }
            m_rawNext += frames;
            m_sourceFrames += frames;
            produced += frames;
        }
        return produced;
    }

    // The next source frame as left, right (mono goes to both sides; channels past the second
    // are not heard). False at the end of a non-looping stream, or when the file stops
    // decoding.
    bool pull(float* frame)
    {
        if (m_rawNext == m_rawFrames && !refill()) return false;
        const float* f = m_raw.data() + m_rawNext * m_channels;
        frame[0] = sane(f[0]);
        frame[1] = m_channels > 1 ? sane(f[1]) : frame[0];
        ++m_rawNext;
        ++m_sourceFrames;
        return true;
    }

    bool refill()
    {
        m_rawNext = m_rawFrames = 0;
        sf_count_t got = sf_readf_float(m_file, m_raw.data(), static_cast<sf_count_t>(kChunkFrames));
        if (got <= 0 && m_loop && m_sourceFrames > 0) {
            // One seek per end: a file that yields nothing after going back ends here instead
            // of spinning.
            if (sf_seek(m_file, 0, SEEK_SET) != 0) return false;
            got = sf_readf_float(m_file, m_raw.data(), static_cast<sf_count_t>(kChunkFrames));
        }
        if (got <= 0) return false;
        m_rawFrames = static_cast<std::size_t>(std::min<sf_count_t>(got, static_cast<sf_count_t>(kChunkFrames)));
        return true;
    }

    MemoryFile m_memory;
    SF_VIRTUAL_IO m_io{};
    SNDFILE* m_file = nullptr;
    std::size_t m_channels = 0;
    u32 m_rate = 0;
    u64 m_announcedFrames = 0;
    bool m_loop = false;

    std::vector<float> m_raw;  // kChunkFrames frames of the file's own channels
    std::size_t m_rawFrames = 0;
    std::size_t m_rawNext = 0;
    u64 m_sourceFrames = 0;

    // Interpolation between source frames a and b; phase / kMixRate is the position between
    // them.
    float m_a[2] = {0, 0};
    float m_b[2] = {0, 0};
    bool m_haveB = false;
    u32 m_phase = 0;
    bool m_primed = false;
    bool m_ended = false;
};

std::unique_ptr<SndStream> openStream(const u8* data, std::size_t size, bool loop)
{
    auto stream = std::make_unique<SndStream>();
    if (!stream->open(data, size, loop)) return nullptr;
    return stream;
}

} // namespace

class SoundSampleDecoder::Stream final : public SndStream {};

SoundSampleDecoder::SoundSampleDecoder(const u8* data, std::size_t size)
    : m_stream(std::make_unique<Stream>())
{
    if (!m_stream->open(data, size, false)) {
        m_stream.reset();
        m_over = true;
        return;
    }
    m_sample = std::make_shared<SoundSample>();
    m_read.resize(2 * kReadFrames);
    const u64 announced = m_stream->announcedFrames();
    const u64 rate = static_cast<u64>(m_stream->sourceRate());
    // The resampler gives ceil(source frames x kMixRate / rate) frames.
    if (announced > 0 && announced <= kMaxReservedFrames) {
        const u64 expected = (announced * kMixRate + rate - 1) / rate;
        if (expected <= kMaxReservedFrames)
            m_sample->frames.reserve(static_cast<std::size_t>(2 * expected));
    }
}

SoundSampleDecoder::~SoundSampleDecoder() = default;

bool SoundSampleDecoder::decode(std::size_t frames)
{
    // Whole reads of kReadFrames, so that the frames and the refusals come out the same however
    // the decode is cut into pieces.
    std::size_t reads = std::max<std::size_t>(1, (frames + kReadFrames - 1) / kReadFrames);
    while (!m_over && reads-- > 0) {
        if (m_frames >= kMaxSampleFrames) {
            m_sample.reset();
            m_over = true;
            break;
        }
        const std::size_t got = m_stream->read(m_read.data(), kReadFrames);
        m_sample->frames.insert(m_sample->frames.end(), m_read.begin(), m_read.begin() + static_cast<std::ptrdiff_t>(2 * got));
        m_frames += got;
        if (got < kReadFrames)
            m_over = true;
    }
    if (!m_over)
        return false;
    if (m_sample && m_frames == 0)
        m_sample.reset();
    if (m_sample) {
        // A no-op when the file was as long as it announced.
        m_sample->frames.shrink_to_fit();
        m_sample->sourceRate = m_stream->sourceRate();
        m_sample->sourceFrames = m_stream->sourceFrames();
    }
    m_stream.reset();
    m_read = {};
    return true;
}

float SoundSampleDecoder::progress() const
{
    if (m_over)
        return 1.0f;
    const u64 announced = m_stream->announcedFrames();
    if (announced == 0)
        return 0.0f;
    // The headers may promise less than the file holds: hold below 1 until the end is seen.
    return std::min(static_cast<float>(static_cast<double>(m_stream->sourceFrames()) / static_cast<double>(announced)), 0.99f);
}

std::shared_ptr<const SoundSample> SoundSampleDecoder::take()
{
    if (!m_over)
        return nullptr;
    return std::move(m_sample);
}

std::shared_ptr<const SoundSample> decodeSoundSample(const u8* data, std::size_t size)
{
    SoundSampleDecoder decoder(data, size);
    while (!decoder.decode(kMaxSampleFrames)) {
    }
    return decoder.take();
}

std::unique_ptr<SoundStream> openSoundStream(const u8* data, std::size_t size, bool loop)
{
    return openStream(data, size, loop);
}

} // namespace platform
