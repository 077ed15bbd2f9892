// What shutdownSdl shares with the SDL video system. Internal to the platform layer.
#pragma once

#include "ox3k/platform/video_system.h"

namespace platform {

// Frees the cached cursors and forgets a failed start of SDL video; for shutdownSdl, before
// SDL_Quit.
void releaseSdlVideoState();

} // namespace platform
