// Sound in place of FMOD 3: our own mixer of 64 voices, heard through one SDL audio device at
// 44100 Hz stereo, or through nothing at all. Samples are decoded whole when loaded; streams
// (music) decode while they play, from bytes the caller keeps. Each voice has a volume byte
// (0..255), a pan byte (0..255, 128 centre), a loop flag and a pause flag of its own; a master
// pause holds every voice without touching their own flags.
//
// Voices are named by handles that carry a generation (the voice's index in the low 12 bits, a
// counter above), so a handle kept after its voice ended never touches the voice's next sound;
// a negative or stale handle does nothing and reads as not playing.
//
// A mixer is an object its owner creates and hands to whatever plays sound; two mixers share
// nothing. Its output runs while it has users: the first user starts it, the last one closes it.
// The SDL mixer opens the audio device then; when the device cannot open it runs the null output
// instead, as the null mixer always does. The null output still moves playing voices along in
// real time by the engine's clock (platform::clock()), so a sound ends when it should; it never
// touches SDL. Tests can also pump the mix by hand.
//
// Any thread may call; the mixer's one lock guards its voices against the audio callback.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

inline constexpr int kMixRate = 44100;
inline constexpr int kVoiceCount = 64;

// A sound decoded whole, at the mix rate, stereo. Shared: a voice keeps its sample alive.
struct SoundSample {
    int sourceRate = 0;        // the file's own rate (the "default frequency")
    u64 sourceFrames = 0;      // the file's own length in frames at that rate
    std::vector<float> frames; // interleaved left, right at kMixRate
};

// Decodes a whole sound file held in memory (WAV, Ogg Vorbis, FLAC, MP3 through libsndfile),
// resampled to kMixRate by linear interpolation; mono is heard on both sides, channels past
// the second are dropped. nullptr when the bytes are no sound: no frames, a rate outside
// 100..768000 Hz, or longer than 20 minutes (music is streamed, not loaded whole).
std::shared_ptr<const SoundSample> decodeSoundSample(const u8* data, std::size_t size);

// The same decode done a piece at a time, so that a long file can be spread over several frames
// of a loading screen: the sample it gives is the one decodeSoundSample gives for the same bytes,
// frame for frame. The bytes must outlive it.
class SoundSampleDecoder {
public:
    // Opens the bytes; when they are no sound the decode is over at once, with no sample.
    SoundSampleDecoder(const u8* data, std::size_t size);
    ~SoundSampleDecoder();
    SoundSampleDecoder(const SoundSampleDecoder&) = delete;
    SoundSampleDecoder& operator=(const SoundSampleDecoder&) = delete;

    // Decodes about frames more frames at the mix rate (a whole number of the decoder's reads of
    // 4096, at least one). True when the decode is over, with a sample or without one.
    bool decode(std::size_t frames);
    bool isOver() const { return m_over; }
    // The share of the file's announced length decoded so far: from 0, below 1 until the decode
    // is over, then 1.
    float progress() const;
    // Once the decode is over: the sample (null when the bytes are no sound); the decoder then
    // holds nothing. Null while it is not over.
    std::shared_ptr<const SoundSample> take();

private:
    class Stream;
    std::unique_ptr<Stream> m_stream;
    std::shared_ptr<SoundSample> m_sample;
    std::vector<float> m_read;  // one read's frames
    std::size_t m_frames = 0;
    bool m_over = false;
};

// A sound decoded while it plays, from a file image in memory that must outlive it. Loops by
// going back to its start when asked to. Opened with openSoundStream.
// While a voice plays it, only the mixer calls it (from the audio thread); stop the voice
// before calling rewind or freeing the bytes. It allocates nothing after opening.
class SoundStream {
public:
    virtual ~SoundStream() = default;
    // Up to count stereo frames at the mix rate into out; fewer only at the end of a stream
    // that does not loop (or of a file that stops decoding), and 0 from then on.
    virtual std::size_t read(float* out, std::size_t count) = 0;
    // Back to the first frame.
    virtual void rewind() = 0;
    virtual bool loops() const = 0;
};

// nullptr when the bytes are no sound.
std::unique_ptr<SoundStream> openSoundStream(const u8* data, std::size_t size, bool loop);

// What a voice looks like from outside, for tests and statistics.
struct VoiceState {
    u8 volume = 0;
    u8 pan = 128;
    bool loop = false;
    bool paused = false;   // the voice's own pause
    bool playing = false;  // has sound left (paused voices count as playing)
};

class AudioMixer {
public:
    // Closes the output when users are left (every sound object should be gone by then).
    virtual ~AudioMixer() = default;

    // Adds a user. The first one starts the output: the audio device where there is one (SDL
    // mixer), the null output otherwise. False only when this call started the output without an
    // audio device (always so for the null mixer), so the caller can say that nothing will be
    // heard; true for every later user.
    virtual bool addUser() = 0;
    // Takes one user away; the last one stops every voice and closes the output (the master pause
    // goes with it). More removes than adds do nothing.
    virtual void removeUser() = 0;
    // The live users; nothing plays while there are none.
    virtual int users() const = 0;
    // The output is an audio device (not the null output).
    virtual bool hasDevice() const = 0;

    // Starts a sample or a stream on a free voice (volume 255, pan 128, no loop) and returns its
    // handle, or -1 when all voices are busy, the mixer has no user or there is nothing to
    // play. The voice holds the sample or stream until it ends. A stream starts again from its
    // first frame, plays on one voice at a time, and loops as it was opened: its voice reports
    // that as its loop flag, and setLoop does not change it.
    virtual int playSample(std::shared_ptr<const SoundSample> sample, bool startPaused) = 0;
    virtual int playStream(std::shared_ptr<SoundStream> stream, bool startPaused) = 0;

    virtual void stop(int handle) = 0;
    virtual bool isPlaying(int handle) = 0;
    virtual void setPaused(int handle, bool paused) = 0;
    virtual void setVolume(int handle, u8 volume) = 0;
    // Equal-power pan law: 1 (and 0) full left, 128 centre with both sides at 1/sqrt(2) of the
    // volume, 255 full right.
    virtual void setPan(int handle, u8 pan) = 0;
    virtual void setLoop(int handle, bool loop) = 0;
    // Holds or releases every voice at once without changing their own pause flags.
    virtual void setMasterPaused(bool paused) = 0;
    virtual bool isMasterPaused() const = 0;

    virtual int voicesPlaying() = 0;
    int maxVoices() const { return kVoiceCount; }
    // The voice's state; nullopt for a negative or stale handle. A voice that ended or was
    // stopped reads as not playing, with its last bytes and flags, until it is reused.
    virtual std::optional<VoiceState> query(int handle) = 0;

    // Mixes count stereo frames into out (the audio callback does this), replacing what was
    // there, clamped to [-1, 1]; voices move on by count frames. Tests call it by hand.
    // On the null output every other call first moves the voices on by the frames due since the
    // last call by the engine's clock, so time passes for voices as it does for the game.
    virtual void mix(float* out, std::size_t count) = 0;
};

// A mixer heard through SDL's default audio device, opened at its first user.
std::unique_ptr<AudioMixer> makeSdlAudioMixer();
// A mixer that only ever runs the null output.
std::unique_ptr<AudioMixer> makeNullAudioMixer();

} // namespace platform
