// What shutdownSdl and the message boxes share with the SDL video system. Internal to the
// platform layer.
#pragma once

#include "ox3k/platform/video_system.h"

#include <cstdlib>

namespace platform {

// Frees the cached cursors and forgets a failed start of SDL video; for shutdownSdl, before
// SDL_Quit.
void releaseSdlVideoState();

// True when the environment variable holds something: an empty DISPLAY names no display, for
// SDL video as for the message boxes.
inline bool envSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace platform
