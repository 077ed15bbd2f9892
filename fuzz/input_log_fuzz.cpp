// Fuzzes the playback of recorded input logs.
#include "ox3k/app/a_input_server.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // No graph server: the logged cursor positions are taken as back-buffer pixels.
    aInputServer server(std::make_unique<platform::FakeInputDevices>(), nullptr);
    if (!server.startPlayback(std::vector<u8>(data, data + size)))
        return 0;
    // Every frame takes at least 12 bytes (two end markers and the cursor), so playback must
    // end within this many frames.
    const std::size_t frames = size / 12 + 2;
    for (std::size_t i = 0; i < frames && server.logMode() == aInputServer::LogPlayback; ++i)
        server.update();
    if (server.logMode() == aInputServer::LogPlayback)
        std::abort();
    for (const int state : server.keyStates)
        if (state < 0 || state > 3)
            std::abort();
    return 0;
}
