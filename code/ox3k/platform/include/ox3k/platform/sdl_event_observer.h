// Inside the platform layer only: lets other platform code see the SDL events the message pump
// takes. The pump is the one place that drains SDL's queue, so anything else that needs raw
// events (keyboard and mouse state) watches them here instead of competing for the queue.
#pragma once

union SDL_Event;

namespace platform::detail {

using SdlEventObserver = void (*)(const SDL_Event& event, void* user);

// Every SDL event the pump takes is shown to each observer, in registration order, before it is
// translated (also the events that become no message). Registering the same pair twice shows
// events to it twice. Main thread only, like the pump; an observer may remove itself (or
// another) while it is being called.
void addSdlEventObserver(SdlEventObserver observer, void* user);
// Removes every registration of the pair; unknown pairs are ignored.
void removeSdlEventObserver(SdlEventObserver observer, void* user);

} // namespace platform::detail
