// Fuzzes the playback of recorded input logs.
#include "ox3k/app/a_application.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/platform/messages.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static aApplication* app = [] {
        auto* a = new aApplication;  // kept for the whole run
        a->setMessagePump(std::make_unique<platform::FakeMessagePump>());
        return a;
    }();
    aInputServer server(std::make_unique<platform::FakeInputDevices>());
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
    (void)app;
    return 0;
}
