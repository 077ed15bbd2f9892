// Music: tracks streamed from whole-file images in memory, and the manager that plays them.
//
// aMusic is one track: a looping stream on a voice of the platform mixer, opened on a copy of
// the whole file that it keeps alive as long as the stream. aMusicManager is the named-resource
// manager of the tracks: it reads the playlist (one file path per line, relative to the list's
// folder; the track is named after the file without folders and without its last extension),
// plays one current track by name and group, switches tracks with cross-fades, pauses, stops and
// sets volumes.
//
// Fades run on a thread of the manager's own that works to the clock it is given (the engine's):
// each 20 ms of that clock moves every fading track by 0.02 of its level, unless the application
// is paused. A clock driven by hand (a fake one in tests, the stepped one of fixed-frame runs)
// drives the fades with it. Every operation that changes tracks takes the manager's re-entrant
// lock (its aCriticalSection base); the mixer's own lock is always taken after it.
//
// The tracks play on the mixer the owner gives the manager, which must outlive it, as must the
// clock.
//
// Pausing the whole application goes through the mixer's master pause, never through the tracks:
// a track the manager paused itself stays paused when the application resumes.
#pragma once

#include "ox3k/platform/audio.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/types.h"
#include "ox3k/util/a_base_manager.h"
#include "ox3k/util/a_critical_section.h"
#include "ox3k/util/a_file.h"

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// One music track: a stream of the file's image in memory, looping until stopped or paused. Used
// by aMusicManager only, under its lock.
class aMusic {
public:
    // The largest music file read (128 MiB): an hour of Ogg Vorbis at 256 kbit/s, twelve
    // minutes of CD-quality WAV; the whole file stays in memory while the track lives, and a
    // larger one is refused unread.
    static constexpr u64 kMaxFileBytes = u64{128} << 20;

    // Adds a user of the mixer (the first starts it, logging "aSound. Initialization failed,
    // forcing no sound!" when it has no audio device), reads the whole file (alias form, through
    // the file layer) and opens it as a looping stream to play on that mixer. A file that cannot
    // be read or decoded logs "aMusic. Error loading music: <fileName>" and leaves the stream null.
    aMusic(platform::AudioMixer& mixer, const std::string& fileName, float baseVolume);
    // Closes the stream (stopping its voice) and takes the user away; the last user closes the
    // mixer.
    ~aMusic();
    aMusic(const aMusic&) = delete;
    aMusic& operator=(const aMusic&) = delete;

    // Plays the stream from its start on a new voice (stopping its voice first), at
    // trunc(base volume x volume x 255). When every voice is busy, logs "aMusic. Max number of
    // channels reached" and stays silent with no voice.
    void play();
    // Stops the voice and forgets it.
    void stop();
    // Pauses or resumes the voice while it has one that plays; otherwise nothing.
    void pause(bool pause);
    // Clamps to [0, 1], stores it and applies it to the voice.
    void setVolume(float volume);

    // The stream opened (false after a load error).
    bool isValid() const { return m_stream != nullptr; }
    // The mixer handle of the playing stream, -1 when none.
    int getChannel() const { return m_channel; }
    float getVolume() const { return m_volume; }
    float getBaseVolume() const { return m_baseVolume; }

private:
    // Sends trunc(base volume x volume x 255) to the voice.
    void applyVolume();

    platform::AudioMixer& m_mixer;
    std::shared_ptr<platform::SoundStream> m_stream;
    int m_channel = -1;
    float m_volume = 1;
    float m_baseVolume = 1;
    // The stream reads from these bytes while it lives.
    aFileBuffer m_fileData;
};

// The manager of the music tracks. Public operations are for the main thread; the fade thread
// only steps fades.
class aMusicManager : public aBaseManager, public aCriticalSection {
public:
    enum TrackState : int {
        Stopped = 0,        // not playing
        FadingToStop = 1,   // playing, volume falling; stopped at level 0
        Paused = 2,         // paused
        FadingToPause = 3,  // playing, volume falling; paused at level 0
        Playing = 4,        // playing at the track volume
        FadingIn = 5,       // playing, volume rising to the track volume
    };

    // Tells the fade thread whether the application is paused; the thread asks it once per tick
    // without the manager's lock, so it must be cheap and safe to call from another thread
    // (the application passes a read of its atomic paused flag). Empty: never paused.
    using PausedQuery = std::function<bool()>;

    // No tracks, no current track; the tracks will play on mixer. Starts the fade thread on
    // clock, its first step 20 ms of it from now.
    aMusicManager(platform::AudioMixer& mixer, platform::ClockSource& clock, PausedQuery isApplicationPaused = {});
    // Ends the fade thread (at once: a waiting thread does not wait out its tick; a step under
    // way finishes) and then closes every track, last first.
    ~aMusicManager() override;

    // Switches to a track: when the current track is this one (name and group), nothing at all,
    // even when it is paused or the volume differs. Otherwise stops the current track (fading
    // it out when fadeOut), sets the new track's volume and starts it (fading it in when
    // fadeIn). An unknown track only stops the current one.
    void Play(const std::string& name, float volume, bool fadeOut, bool fadeIn, const std::string& group);
    // Starts or resumes a track and makes it current. A track playing or fading in is left as it
    // is; a stopped track starts from its beginning, a paused one resumes where it was, and one
    // fading out turns round from the level it has reached. False for an unknown track.
    bool PlayTrack(const std::string& name, const std::string& group, bool fadeIn);
    // Stops the current track, at once or by fading it out from full level; either way it stops
    // being current. False when there is no current track.
    bool Stop(bool fade);
    // Pauses the current track, at once or by fading it out from full level; it stays current
    // (Play of the same track does not resume it; PlayTrack does). False when there is none.
    bool Pause(bool fade);
    // Sets one track's volume (see SetVolume). False for an unknown track.
    bool SetTrackVolume(const std::string& name, float volume, const std::string& group);
    // Sets every track's volume, unchecked (the stream clamps). A track fading in or fading out
    // to stop gets the new volume on its stream at once only when it is lower than the old one;
    // any other track gets it at once. A running fade scales the new volume from its next step.
    void SetVolume(float volume);
    // The index of the first track of that group and name (both exact), or -1.
    i16 FindTrack(const std::string& name, const std::string& group) const;
    // The current track's name, and its group into group; empty strings when there is none.
    std::string GetCurrentMusic(std::string& group) const;
    // Opens a track (alias form) and appends it in state Stopped, volume 1, fade level 0. A file
    // that does not open logs "aMusicManager. Music with name \"<fileName>\" is invalid!" and is
    // not added. A name already present is added again; lookups find the first.
    bool AddTrack(const std::string& fileName, const std::string& group);
    // Moves every fading track by dt of its level, finishing fades at 0 (stop or pause) and 1
    // (playing), and sets the streams' volumes to level x track volume. The fade thread calls it
    // with 0.02 every tick; tests drive fades with it directly or through the clock.
    void FadeStep(float dt);

    // aBaseManager's operations over tracks.
    // Queues a task under the manager's lock.
    void AddFileToTask(const std::string& folder, const std::string& line, const std::string& group) override;
    // Closes the track of that name and group (the name, not a list line) and forgets it. A
    // current track that is removed is no longer current. False for an unknown track.
    bool UnloadFile(const std::string& name, const std::string& group) override;
    // The line's file name without its folders, extension kept.
    std::string GetNameFromLine(const std::string& line) override;
    // Adds the track folder + line, then reports the line to the item-loaded callback, whether
    // or not the track opened.
    void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override;

    // What the tracks look like now, by index (as FindTrack gives it), for statistics and tests.
    // An index out of range gives Stopped, 0, 0 and null.
    i16 GetTrackCount() const;
    TrackState GetTrackState(i16 index) const;
    float GetTrackVolume(i16 index) const;
    float GetFadeLevel(i16 index) const;
    const aMusic* GetMusic(i16 index) const;
    // The current track's index, -1 when there is none.
    i16 GetCurrentTrack() const;

private:
    struct Track {
        std::unique_ptr<aMusic> stream;
        std::string name;
        std::string group;
        TrackState state = Stopped;
        float volume = 1;     // set by the callers, unclamped
        float fadeLevel = 0;  // 0 to 1
    };

    // The fade thread: one FadeStep(0.02) for each 20 ms of the clock, the first at deadline.
    void fadeLoop(std::stop_token stop, i64 deadline);

    // The volume rule for one track.
    void applyTrackVolume(Track& track, float volume);
    const Track* trackAt(i16 index) const;

    platform::AudioMixer& m_mixer;
    platform::ClockSource& m_clock;
    std::vector<Track> m_tracks;
    float m_baseVolume = 1;
    i16 m_current = -1;
    const PausedQuery m_isApplicationPaused;
    // Joined by the destructor before the tracks go.
    std::jthread m_fadeThread;
};
