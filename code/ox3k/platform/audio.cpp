// The mixer: one core (the voice table, its lock and the mixing) behind two outputs, SDL's
// audio device and none at all. Without a device the core runs its null output, which moves the
// voices along by the engine's clock whenever the mixer is called.
//
// One std::mutex guards every voice; the API and the SDL audio callback both take it, and
// neither holds it for more than one mix or one short change. The callback only reads and sums
// frames into SDL's buffer: it allocates nothing, and it never drops the last reference to a
// sample or a stream (a voice that ends keeps its references until the next API call on the
// caller's thread releases them, outside the lock). Streams are decoded inside the mix, in the
// stream's own pre-allocated chunks. Opening and closing the output is serialised by a second
// lock taken before the voices' lock, never under it: closing the device waits for a callback
// that may be waiting for the voices' lock.
#include "ox3k/platform/audio.h"

#include "ox3k/platform/clock.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numbers>

namespace platform {
namespace {

constexpr int kIndexBits = 12;
constexpr int kIndexMask = (1 << kIndexBits) - 1;
// Generations run 1..kMaxGeneration so that a handle stays a positive int.
constexpr u32 kMaxGeneration = (1u << (31 - kIndexBits)) - 1;
static_assert(kVoiceCount <= (1 << kIndexBits));

// Frames per device callback, and per pass when a stream is read into the scratch buffer.
constexpr std::size_t kPassFrames = 1024;
// The null output decodes at most this much of a stream per catch-up, so one long stall of the
// game costs one bounded step rather than decoding every second it missed.
constexpr u64 kNullStreamCatchUpFrames = u64{kMixRate} * 10;

struct Gains {
    float left = 0;
    float right = 0;
};

// Volume byte v gives v / 255. Pan byte p places the sound at t = (p - 1) / 254 between full
// left (1, and 0 counts as 1) and full right (255), by the equal-power law: left cos(t pi/2),
// right sin(t pi/2), so 128 is exactly the centre with both sides at 1/sqrt(2).
Gains gainsFor(u8 volume, u8 pan)
{
    const float level = static_cast<float>(volume) / 255.0f;
    if (pan <= 1) return {level, 0.0f};
    if (pan == 255) return {0.0f, level};
    if (pan == 128) return {level * std::numbers::sqrt2_v<float> / 2, level * std::numbers::sqrt2_v<float> / 2};
    const double angle = (pan - 1) / 254.0 * (std::numbers::pi / 2);
    return {level * static_cast<float>(std::cos(angle)), level * static_cast<float>(std::sin(angle))};
}

enum class Phase : u8 {
    Free,    // never used, or emptied by close
    Active,  // playing or paused
    Ended,   // ended or stopped: its handle still answers queries until the voice is reused
};

struct Voice {
    Phase phase = Phase::Free;
    u32 generation = 0;
    std::shared_ptr<const SoundSample> sample;
    std::shared_ptr<SoundStream> stream;
    u64 position = 0;  // the sample's next frame
    u8 volume = 255;
    u8 pan = 128;
    bool loop = false;
    bool paused = false;
    Gains gains;
};

void addScaled(float* out, const float* in, std::size_t frames, Gains g)
{
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] += in[2 * i] * g.left;
        out[2 * i + 1] += in[2 * i + 1] * g.right;
    }
}

// The voices and everything that mixes them, whatever the output.
struct Core {
    mutable std::mutex mutex;
    std::array<Voice, kVoiceCount> voices;
    std::vector<float> scratch = std::vector<float>(2 * kPassFrames);
    bool started = false;
    bool masterPaused = false;
    bool device = false;  // an audio device pulls the mix; otherwise the null output runs
    // The null output's clock: frames mixed since the counter stood at nullBase.
    i64 nullBase = 0;
    u64 nullFramesDone = 0;
    // A voice ended inside a mix and still holds its references.
    bool endedWithReferences = false;

    void endVoice(Voice& v)
    {
        v.phase = Phase::Ended;
        endedWithReferences = true;
    }

    bool audible(const Voice& v) const { return v.phase == Phase::Active && !v.paused && !masterPaused; }

    void mixLocked(float* out, std::size_t count)
    {
        std::fill(out, out + 2 * count, 0.0f);
        if (masterPaused) return;
        for (Voice& v : voices) {
            if (!audible(v)) continue;
            if (v.sample) {
                mixSample(v, out, count);
            } else {
                for (std::size_t done = 0; done < count && v.phase == Phase::Active;) {
                    const std::size_t want = std::min(kPassFrames, count - done);
                    const std::size_t got = v.stream->read(scratch.data(), want);
                    addScaled(out + 2 * done, scratch.data(), got, v.gains);
                    done += got;
                    if (got < want) endVoice(v);
                }
            }
        }
        for (std::size_t i = 0; i < 2 * count; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    void mixSample(Voice& v, float* out, std::size_t count)
    {
        const std::vector<float>& frames = v.sample->frames;
        const u64 total = frames.size() / 2;
        std::size_t done = 0;
        while (done < count) {
            const std::size_t run = static_cast<std::size_t>(std::min<u64>(count - done, total - v.position));
            addScaled(out + 2 * done, frames.data() + 2 * v.position, run, v.gains);
            done += run;
            v.position += run;
            if (v.position == total) {
                if (!v.loop) {
                    endVoice(v);
                    return;
                }
                v.position = 0;
            }
        }
    }

    // Moves the voices on by count frames as if mixed, without summing anything.
    void skipLocked(u64 count)
    {
        if (masterPaused || count == 0) return;
        for (Voice& v : voices) {
            if (!audible(v)) continue;
            if (v.sample) {
                const u64 total = v.sample->frames.size() / 2;
                if (v.loop) {
                    v.position = (v.position + count % total) % total;
                } else if (count >= total - v.position) {
                    v.position = total;
                    endVoice(v);
                } else {
                    v.position += count;
                }
                continue;
            }
            const u64 due = std::min(count, kNullStreamCatchUpFrames);
            for (u64 done = 0; done < due;) {
                const std::size_t want = static_cast<std::size_t>(std::min<u64>(kPassFrames, due - done));
                const std::size_t got = v.stream->read(scratch.data(), want);
                done += got;
                if (got < want) {
                    endVoice(v);
                    break;
                }
            }
        }
    }

    void advanceNullLocked()
    {
        if (!started || device) return;
        const i64 now = counter();
        const i64 frequency = counterFrequency();
        if (frequency <= 0) return;
        if (now < nullBase) {  // the clock was swapped for one that reads earlier: start over
            nullBase = now;
            nullFramesDone = 0;
            return;
        }
        const u64 elapsed = static_cast<u64>(now - nullBase);
        const u64 f = static_cast<u64>(frequency);
        const u64 due = elapsed / f * kMixRate + elapsed % f * kMixRate / f;
        if (due <= nullFramesDone) return;
        skipLocked(due - nullFramesDone);
        nullFramesDone = due;
    }

    Voice* findLocked(int handle)
    {
        if (handle < 0) return nullptr;
        const int index = handle & kIndexMask;
        if (index >= kVoiceCount) return nullptr;
        Voice& v = voices[static_cast<std::size_t>(index)];
        if (v.phase == Phase::Free || v.generation != static_cast<u32>(handle) >> kIndexBits) return nullptr;
        return &v;
    }

    Voice* activeLocked(int handle)
    {
        Voice* v = findLocked(handle);
        return v && v->phase == Phase::Active ? v : nullptr;
    }

    // The lock as every API call takes it: the null output catches up first, so the call sees the
    // voices as they stand now; references of voices that ended are let go after unlocking, so
    // that freeing a sample never happens under the lock the audio callback waits for.
    class Lock {
    public:
        explicit Lock(Core& core, bool advance = true) : m_core(core), m_lock(core.mutex)
        {
            if (advance) core.advanceNullLocked();
        }
        ~Lock()
        {
            if (m_core.endedWithReferences) {
                m_core.endedWithReferences = false;
                for (Voice& v : m_core.voices)
                    if (v.phase != Phase::Active) release(v);
            }
            m_lock.unlock();
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

        void release(Voice& v)
        {
            if (v.sample) m_garbage[m_count++] = std::move(v.sample);
            if (v.stream) m_garbage[m_count++] = std::move(v.stream);
        }

    private:
        Core& m_core;
        // Destroyed after m_lock has been released (members go in reverse order).
        std::array<std::shared_ptr<const void>, 2 * kVoiceCount> m_garbage;
        std::size_t m_count = 0;
        std::unique_lock<std::mutex> m_lock;
    };
};

// Where the mix goes while the mixer has users.
class Output {
public:
    virtual ~Output() = default;
    // Opens a device that will pull core's mix, held silent until resume; false when none opens
    // (the core then runs its null output).
    virtual bool open(Core& core) = 0;
    // Lets an opened device start pulling.
    virtual void resume() = 0;
    // Closes the device; no pull is under way or follows once it returns. Never called with the
    // core's lock held.
    virtual void close() = 0;
};

class SdlOutput final : public Output {
public:
    ~SdlOutput() override { close(); }

    bool open(Core& core) override
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec want{};
        want.freq = kMixRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(kPassFrames);
        want.callback = &SdlOutput::callback;
        want.userdata = &core;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware takes, so the callback
        // always sees 44100 Hz stereo floats.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_device == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    }

    void resume() override
    {
        if (m_device != 0) SDL_PauseAudioDevice(m_device, 0);
    }

    void close() override
    {
        if (m_device == 0) return;
        SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_device = 0;
    }

private:
    static void SDLCALL callback(void* user, Uint8* stream, int bytes)
    {
        auto* core = static_cast<Core*>(user);
        const std::size_t frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
        std::lock_guard lock(core->mutex);
        core->mixLocked(reinterpret_cast<float*>(stream), frames);
    }

    SDL_AudioDeviceID m_device = 0;
};

class NoOutput final : public Output {
public:
    bool open(Core&) override { return false; }
    void resume() override {}
    void close() override {}
};

// The lowest voice that is not playing, or nullptr.
Voice* freeVoice(std::array<Voice, kVoiceCount>& voices)
{
    for (Voice& v : voices)
        if (v.phase != Phase::Active) return &v;
    return nullptr;
}

int startVoice(std::array<Voice, kVoiceCount>& voices, Voice& v, bool startPaused)
{
    v.generation = v.generation >= kMaxGeneration ? 1 : v.generation + 1;
    v.phase = Phase::Active;
    v.position = 0;
    v.volume = 255;
    v.pan = 128;
    v.loop = false;
    v.paused = startPaused;
    v.gains = gainsFor(v.volume, v.pan);
    const int index = static_cast<int>(&v - voices.data());
    return static_cast<int>(v.generation << kIndexBits) | index;
}

class Mixer final : public AudioMixer {
public:
    explicit Mixer(std::unique_ptr<Output> output) : m_output(std::move(output)) {}
    ~Mixer() override
    {
        std::lock_guard users(m_usersMutex);
        if (m_users.load() > 0) closeOutput();
    }
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool addUser() override
    {
        std::lock_guard users(m_usersMutex);
        if (m_users.fetch_add(1) > 0) return true;
        const bool device = m_output->open(m_core);
        {
            Core::Lock lock(m_core, false);
            m_core.started = true;
            m_core.masterPaused = false;
            m_core.device = device;
            m_core.nullBase = counter();
            m_core.nullFramesDone = 0;
        }
        if (device) m_output->resume();
        return device;
    }

    void removeUser() override
    {
        std::lock_guard users(m_usersMutex);
        if (m_users.load() == 0) return;
        if (m_users.fetch_sub(1) == 1) closeOutput();
    }

    int users() const override { return m_users.load(); }

    bool hasDevice() const override
    {
        std::lock_guard lock(m_core.mutex);
        return m_core.device;
    }

    int playSample(std::shared_ptr<const SoundSample> sample, bool startPaused) override
    {
        Core::Lock lock(m_core);
        if (!m_core.started || !sample || sample->frames.size() < 2) return -1;
        Voice* v = freeVoice(m_core.voices);
        if (!v) return -1;
        lock.release(*v);
        v->sample = std::move(sample);
        return startVoice(m_core.voices, *v, startPaused);
    }

    int playStream(std::shared_ptr<SoundStream> stream, bool startPaused) override
    {
        // Outside the lock: no voice reads this stream now, and seeking may take a while.
        if (stream) stream->rewind();
        Core::Lock lock(m_core);
        if (!m_core.started || !stream) return -1;
        Voice* v = freeVoice(m_core.voices);
        if (!v) return -1;
        lock.release(*v);
        const bool loops = stream->loops();
        v->stream = std::move(stream);
        const int handle = startVoice(m_core.voices, *v, startPaused);
        // A stream loops, or not, as it was opened.
        v->loop = loops;
        return handle;
    }

    void stop(int handle) override
    {
        Core::Lock lock(m_core);
        if (Voice* v = m_core.activeLocked(handle)) {
            v->phase = Phase::Ended;
            lock.release(*v);
        }
    }

    bool isPlaying(int handle) override
    {
        Core::Lock lock(m_core);
        return m_core.activeLocked(handle) != nullptr;
    }

    void setPaused(int handle, bool paused) override
    {
        Core::Lock lock(m_core);
        if (Voice* v = m_core.activeLocked(handle)) v->paused = paused;
    }

    void setVolume(int handle, u8 volume) override
    {
        Core::Lock lock(m_core);
        if (Voice* v = m_core.activeLocked(handle)) {
            v->volume = volume;
            v->gains = gainsFor(v->volume, v->pan);
        }
    }

    void setPan(int handle, u8 pan) override
    {
        Core::Lock lock(m_core);
        if (Voice* v = m_core.activeLocked(handle)) {
            v->pan = pan;
            v->gains = gainsFor(v->volume, v->pan);
        }
    }

    void setLoop(int handle, bool loop) override
    {
        Core::Lock lock(m_core);
        Voice* v = m_core.activeLocked(handle);
        if (v && v->sample) v->loop = loop;  // a stream keeps the mode it was opened with
    }

    void setMasterPaused(bool paused) override
    {
        Core::Lock lock(m_core);
        m_core.masterPaused = paused;
    }

    bool isMasterPaused() const override
    {
        std::lock_guard lock(m_core.mutex);
        return m_core.masterPaused;
    }

    int voicesPlaying() override
    {
        Core::Lock lock(m_core);
        return static_cast<int>(std::count_if(m_core.voices.begin(), m_core.voices.end(),
                                              [](const Voice& v) { return v.phase == Phase::Active; }));
    }

    std::optional<VoiceState> query(int handle) override
    {
        Core::Lock lock(m_core);
        const Voice* v = m_core.findLocked(handle);
        if (!v) return std::nullopt;
        VoiceState state;
        state.volume = v->volume;
        state.pan = v->pan;
        state.paused = v->paused;
        state.loop = v->loop;
        state.playing = v->phase == Phase::Active;
        return state;
    }

    void mix(float* out, std::size_t count) override
    {
        Core::Lock lock(m_core, false);
        m_core.mixLocked(out, count);
    }

private:
    // Stops every voice and closes the output; called with the users' lock held.
    void closeOutput()
    {
        {
            Core::Lock lock(m_core, false);
            m_core.started = false;
            m_core.masterPaused = false;
            m_core.device = false;
            for (Voice& v : m_core.voices) {
                lock.release(v);
                // The generation stays, so handles from before stay stale after the next start.
                v.phase = Phase::Free;
            }
        }
        m_output->close();
    }

    // Destroyed after m_output (members go in reverse order), which closes before the core goes.
    Core m_core;
    std::unique_ptr<Output> m_output;
    std::mutex m_usersMutex;  // taken before the core's lock, never under it
    std::atomic<int> m_users{0};
};

} // namespace

std::unique_ptr<AudioMixer> makeSdlAudioMixer() { return std::make_unique<Mixer>(std::make_unique<SdlOutput>()); }

std::unique_ptr<AudioMixer> makeNullAudioMixer() { return std::make_unique<Mixer>(std::make_unique<NoOutput>()); }

} // namespace platform
