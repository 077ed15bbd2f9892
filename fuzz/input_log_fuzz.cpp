// Fuzzes the playback of recorded input logs, of the first format and of the current one.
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
    // Every frame takes at least 12 bytes (two end markers and the cursor; a frame of the
    // current format more, with its events' count), so playback must end within this many
    // frames.
    const std::size_t frames = size / 12 + 2;
    for (std::size_t i = 0; i < frames && server.logMode() == aInputServer::LogPlayback; ++i) {
        server.update();
        // Whatever the bytes, a frame hands out only events of the three kinds, with valid
        // characters and buttons.
        for (const platform::InputEvent& event : server.events()) {
            const bool character = event.kind == platform::InputEvent::Character && event.character != 0
                && event.character <= 0x10FFFF && (event.character < 0xD800 || event.character > 0xDFFF);
            const bool button = event.kind == platform::InputEvent::ButtonDown && event.key < 3;
            if (event.kind != platform::InputEvent::KeyDown && !character && !button)
                std::abort();
        }
    }
    if (server.logMode() == aInputServer::LogPlayback)
        std::abort();
    for (const int state : server.keyStates)
        if (state < 0 || state > 3)
            std::abort();
    return 0;
}
