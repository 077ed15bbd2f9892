// aSound: one playable sound effect, a sample decoded whole from a file into memory, played on a
// voice of the platform mixer with its own volume, pan and a master volume that the sound manager
// sets for groups of sounds. A copy of an aSound is a clone: it shares the decoded sample with its
// source but has its own voice, volumes and pan, so one sample can sound several times at once.
//
// Levels sent to the mixer: volume byte = trunc(volume x master volume x 255), pan byte =
// 128 + trunc(127 x pan), so pans -1, 0 and 1 give 1, 128 and 255.
//
// An aSound plays on the mixer its owner hands it, which is shared with the music streams and
// counts its users: the first user starts it, the last one closes it. Every aSound is one user
// (a source and each of its clones); a clone plays on its source's mixer. The mixer must outlive
// every sound made with it.
//
// The decoded sample is shared: a clone keeps it alive, so a clone stays playable after its source
// has been destroyed (or unloaded from the sound manager) and plays the same sound as before.
//
// Main thread only.
#pragma once

#include "ox3k/platform/audio.h"
#include "ox3k/platform/types.h"

#include <memory>
#include <string>

class aSound {
public:
    // The largest sound file read (32 MiB): three minutes of CD-quality WAV, far more in a
    // compressed format; a sound is decoded whole into memory, and a larger file is refused
    // unread.
    static constexpr u64 kMaxFileBytes = u64{32} << 20;

    // The link from a sound to its decoded sample. A loaded sound owns its record; a clone's
    // record holds the same sample without owning it. Each record is one user of its mixer.
    struct Sample {
        // The mixer the record is a user of, and the sound plays on.
        platform::AudioMixer& mixer;
        // True for the record made by loading, false for a clone's.
        bool owner = false;
        // The decoded sample; null when the file did not load (the sound then stays silent).
        std::shared_ptr<const platform::SoundSample> handle;

        // The owning record: a user of the mixer, which starts it when it is the first one (with
        // no audio device it logs "aSound. Initialization failed, forcing no sound!" and sounds
        // play on the null output), and loads the file through the file layer. A file that cannot
        // be read or decoded logs "aSound. Error loading sound: <fileName>" and leaves the handle
        // null.
        Sample(platform::AudioMixer& mixer, const std::string& fileName);
        // The owning record of a sample decoded beforehand from the file: a user of the mixer as
        // above; a null sample logs "aSound. Error loading sound: <fileName>".
        Sample(platform::AudioMixer& mixer, const std::string& fileName, std::shared_ptr<const platform::SoundSample> decoded);
        // A clone's record: the source's sample, not owned; counts as a user but never starts
        // the mixer (the source is a user already).
        Sample(platform::AudioMixer& mixer, std::shared_ptr<const platform::SoundSample> shared);
        // The owner lets go of its sample (clones keep it alive); the last user closes the mixer.
        ~Sample();
        Sample(const Sample&) = delete;
        Sample& operator=(const Sample&) = delete;
    };

    // Loads the file (alias form, through the file layer) with the sound's own volume, stored
    // unclamped; pan 0, master volume 1, no voice. It plays on mixer.
    aSound(platform::AudioMixer& mixer, const std::string& fileName, float volume);
    // The same with the file's sample decoded beforehand (null when it did not decode).
    aSound(platform::AudioMixer& mixer, const std::string& fileName, std::shared_ptr<const platform::SoundSample> decoded,
        float volume);
    // A clone: the source's mixer, pan, master volume and volume and its sample, but no voice yet.
    aSound(const aSound& source);
    aSound& operator=(const aSound&) = delete;
    // Does not stop the voice: a sound destroyed while it plays sounds on to its end (or, looped,
    // until the last mixer user closes the mixer).
    ~aSound();

    // Plays the sample from its start, stopping the sound's previous voice first (a sound plays on
    // one voice at most). volume -1 and pan -2 (exact values) keep the stored ones; any other
    // value is stored and applied, clamped. Starts with its pan and volume already set. When every
    // voice is busy, logs "aSound. Max number of channels reached" and stays silent. A sound that
    // did not load gets no voice and stays silent.
    void play(bool loop = false, float volume = -1, float pan = -2);
    // Stops the voice and forgets it.
    void stop();
    // The sound's voice still has sound left (a paused voice counts as playing).
    bool isPlaying();
    // Pauses or resumes the voice while it plays; otherwise nothing.
    void pause(bool pause);
    // The sample's length in seconds at its own rate; 0 for a sound that did not load.
    float getLength();
    // Clamps to [-1, 1] (left to right), stores it and applies it to the voice.
    void setPan(float pan);
    // Clamps to [0, 1], stores it as the sound's own volume and applies it to the voice.
    void setVolume(float volume);
    // Clamps to [0, 1], stores it as the master volume and applies it to the voice.
    void setMasterVolume(float master);

    // The stored levels and the mixer handle of the last play (-1 when none).
    float getPan() const { return m_pan; }
    float getVolume() const { return m_volume; }
    float getMasterVolume() const { return m_masterVolume; }
    int getChannel() const { return m_channel; }
    // The sound's record (never null).
    const Sample* getSample() const { return m_sample.get(); }

private:
    void applyVolume();
    platform::AudioMixer& mixer() const { return m_sample->mixer; }

    std::unique_ptr<Sample> m_sample;
    float m_pan = 0;
    float m_masterVolume = 1;
    float m_volume = 0;
    int m_channel = -1;
};
