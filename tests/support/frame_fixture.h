// An engine's graph server on the offscreen driver with an open frame, for tests that draw and
// read the back buffer. Point filtering, so a texel drawn 1:1 lands exactly on its pixel.
#pragma once

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "fixture_png.h"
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

// A frame kept open on a graph server for tests that draw and read pixels back: cleared to
// black, with point filtering, and ended with the helper (declare it after the graph server).
class OpenFrame {
public:
    explicit OpenFrame(aGraphServer& gs)
        : m_gs(gs)
    {
        gs.clearColor = 0xFF000000;
        next();
    }
    ~OpenFrame()
    {
        if (m_gs.isInScene())
            m_gs.endScene();
    }
    OpenFrame(const OpenFrame&) = delete;
    OpenFrame& operator=(const OpenFrame&) = delete;

    // Ends the open frame (if any) and begins a fresh one.
    void next()
    {
        if (m_gs.isInScene())
            m_gs.endScene();
        m_gs.beginScene();
        m_gs.setTextureFilter(false);
    }
    // The back buffer's pixel as read (ARGB).
    u32 pixel(int x, int y) const { return m_gs.device().readBackBuffer(x, y, 1, 1)[0]; }

private:
    aGraphServer& m_gs;
};

class FrameTest : public ::testing::Test {
protected:
    // Ends the open frame (if any) and begins a fresh one.
    void startFrame() { openFrame.next(); }
    // An image loaded from ARGB pixels (a PNG file in the test's folder).
    aImage picture(int width, int height, const std::vector<u32>& argb,
        platform::PixelFormat format = platform::PixelFormat::A8R8G8B8)
    {
        const std::string path = dir / ("p" + std::to_string(++m_files) + ".png");
        writeFile(path, ox3k_tools::encodePng(width, height, argb.data(), testing_support::kFixturePngLevel));
        return aImage(gs, path, format, format);
    }

    TempDir dir;
    TestEngine test{TestVideo::Offscreen};
    aGraphServer& gs{startedGraphics(test, 64, 48)};
    OpenFrame openFrame{gs};

private:
    int m_files = 0;
};

} // namespace testing_support
