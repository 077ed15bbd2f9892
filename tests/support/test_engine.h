// An engine object for tests, built from the null twins: a null video system (no window, no
// GL), a null mixer and fake input devices; or, for tests that read pixels back, SDL's video on
// the driver the tests run with (offscreen) in place of the null video. Never a sound device.
#pragma once

#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/audio.h"
#include "ox3k/platform/input.h"
#include "ox3k/platform/video_system.h"

#include <memory>
#include <string>

namespace testing_support {

enum class TestVideo {
    Null,       // the null video system: nothing is drawn
    Offscreen,  // SDL's video: OpenGL on the offscreen driver, pixels can be read back
};

inline aEngine::Platform testPlatform(TestVideo video, platform::NullVideoSystem** nullVideo = nullptr,
    platform::FakeInputDevices** fakeInput = nullptr)
{
    aEngine::Platform twins;
    if (video == TestVideo::Null) {
        auto null = platform::makeNullVideoSystem();
        if (nullVideo)
            *nullVideo = null.get();
        twins.video = std::move(null);
    } else {
        twins.video = platform::makeSdlVideoSystem();
    }
    twins.mixer = platform::makeNullAudioMixer();
    auto input = std::make_unique<platform::FakeInputDevices>();
    if (fakeInput)
        *fakeInput = input.get();
    twins.input = std::move(input);
    return twins;
}

// The engine with nothing started; the fakes stay reachable (the input devices until the input
// server takes them over, and through it after).
class TestEngine {
public:
    explicit TestEngine(TestVideo video = TestVideo::Null) : engine(testPlatform(video, &nullVideo, &input)) {}

    // The graph server with a back buffer of the size (windowed; 32-bit colour unless hiColor
    // is false); false when it could not start.
    bool startGraphics(u16 width, u16 height, bool hiColor = true)
    {
        aEngine::Graphics graphics;
        graphics.width = width;
        graphics.height = height;
        graphics.hiColor = hiColor;
        graphics.title = "test";
        return engine.startGraphics(graphics) == 0;
    }
    aGraphServer& graph() { return *engine.graph(); }

    platform::NullVideoSystem* nullVideo = nullptr;  // null on SDL's video
    platform::FakeInputDevices* input = nullptr;
    aEngine engine;
};

} // namespace testing_support
