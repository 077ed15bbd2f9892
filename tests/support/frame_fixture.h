// An engine's graph server on the offscreen driver with an open frame, for tests that draw and
// read the back buffer. Point filtering, so a texel drawn 1:1 lands exactly on its pixel.
#pragma once

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "image_writer.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// The engine's graph server with a back buffer of the size (windowed; 32-bit colour unless
// hiColor is false); throws when it cannot start, which fails the test whose fixture is being
// built.
inline aGraphServer& startedGraphics(TestEngine& test, u16 width, u16 height, bool hiColor = true)
{
    if (!test.startGraphics(width, height, hiColor))
        throw std::runtime_error("the graph server did not start");
    return test.graph();
}

// A graph server on the null video system, for tests that make images or fonts and read no
// pixels back.
class NullGraphTest : public ::testing::Test {
protected:
    TestEngine test;
    aGraphServer& gs{startedGraphics(test, 64, 48)};
};

class FrameTest : public ::testing::Test {
protected:
    FrameTest()
    {
        gs.clearColor = 0xFF000000;
        startFrame();
    }
    ~FrameTest() override
    {
        if (gs.isInScene())
            gs.endScene();
    }
    // Ends the open frame (if any) and begins a fresh one.
    void startFrame()
    {
        if (gs.isInScene())
            gs.endScene();
        gs.beginScene();
        gs.setTextureFilter(false);
    }
    // An image loaded from ARGB pixels (a PNG file in the test's folder).
    aImage picture(int width, int height, const std::vector<u32>& argb,
        platform::PixelFormat format = platform::PixelFormat::A8R8G8B8)
    {
        const std::string path = dir / ("p" + std::to_string(++m_files) + ".png");
        writeFile(path, ox3k_tools::encodePng(width, height, argb.data()));
        return aImage(gs, path, format, format);
    }

    TempDir dir;
    TestEngine test{TestVideo::Offscreen};
    aGraphServer& gs{startedGraphics(test, 64, 48)};

private:
    int m_files = 0;
};

} // namespace testing_support
