// How every sound object becomes a user of its mixer. Internal to the sound library.
#pragma once

#include "ox3k/platform/audio.h"
#include "ox3k/util/a_log.h"

// Adds a user; the first one starts the mixer, and a start without an audio device is logged.
inline void a_add_mixer_user(platform::AudioMixer& mixer)
{
    // Without a device the mixer still runs, on its null output, so every later call works.
    if (!mixer.addUser())
        a_log("aSound. Initialization failed, forcing no sound!");
}
