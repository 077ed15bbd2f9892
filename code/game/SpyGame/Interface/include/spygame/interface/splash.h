// SplashManager: the splash screens the game shows before its loading screen, read from
// "home:SplashScr/settings.ini". Each section named exactly "splash" is one entry, in file order:
// a still image or a looping Ogg Theora video that fades in from a background colour, stays,
// and fades out to another colour, optionally with a sound played once, optionally skipped by a
// click, Space or Escape during its show (skip 1: to its fade-out; skip 2: the sequence ends
// after that fade-out).
//
// Keys of a "splash" section (absent ones read as 0 or empty, and the ini reader logs them):
//   image, sound    file names beside the settings file; with video set, image names the video
//   video, centered integers, not 0 = true (centered: natural size in the middle of the screen,
//                   else stretched over it)
//   fadeincolor, fadeoutcolor   hexadecimal ARGB, the screen's background in the fade-in and
//                   show, and in the fade-out (0: the frame is not cleared)
//   fadeintime, showtime, fadeouttime   seconds
//   skip            0, 1 or 2
//
// A fade of length 0 (also the case of a skip-all, whose fade-out is timed by the last entry)
// counts as complete rather than dividing by zero. Main thread only.
#pragma once

#include "ox3k/platform/types.h"

#include <memory>
#include <string>
#include <vector>

class aGraphServer;
class aImage;
class aInputServer;
class aSound;
class aTheoraVideo;
namespace platform {
class AudioMixer;
}

class SplashManager {
public:
    struct Entry {
        std::string image;
        std::string sound;
        bool video = false;
        bool centered = false;
        u32 fadeInColor = 0;
        u32 fadeOutColor = 0;
        float fadeInTime = 0;
        float fadeOutTime = 0;
        i32 skip = 0;
        float showTime = 0;
    };

    // What the splash screens draw with, play their sounds on and are skipped by; the mixer and
    // the input may be null (no sound; nothing skips).
    struct Services {
        aGraphServer& graph;
        platform::AudioMixer* mixer = nullptr;
        const aInputServer* input = nullptr;
    };

    // Reads the entries of the settings file (alias form).
    SplashManager(const std::string& path, const Services& services);
    virtual ~SplashManager();
    SplashManager(const SplashManager&) = delete;
    SplashManager& operator=(const SplashManager&) = delete;

    // The sound volume, 0 to 1, applied at once to the playing sound.
    void SetVolume(float volume);
    // true: the first entry starts, when there is one; false: everything stops (index -1, the
    // background opaque black, the media released).
    void Start(bool run);
    // Advances the playing entry; false once the sequence has ended (the index is then -1). A
    // time step that is not a finite number of seconds or is negative counts as 0.
    bool Update(float seconds);
    // Draws the playing entry.
    void Render();

    // The playing entry's position, -1 when nothing plays.
    i32 GetCurrentIndex() const { return m_currentIndex; }
    // The playing entry's opacity, 0 to 1.
    float GetFadeAlpha() const { return m_fadeAlpha; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    void StartEntry(i32 index);
    // The media of the last entry released.
    void ReleaseMedia();
    // A click, Space or Escape in this frame.
    bool SkipPressed() const;

    Services m_services;
    i32 m_currentIndex = -1;
    // The playing entry's copy, whose three times count down.
    Entry m_current;
    std::unique_ptr<aImage> m_image;
    std::unique_ptr<aTheoraVideo> m_video;
    std::unique_ptr<aSound> m_sound;
    float m_fadeAlpha = 0;
    float m_volume = 1;
    std::vector<Entry> m_entries;
};
