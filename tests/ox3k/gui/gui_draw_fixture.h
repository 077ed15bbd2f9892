// The offscreen frame fixture with the engine's image manager and GUI server started, for GUI
// tests that draw: pictures are loaded into the image manager under a name, and widgets the
// server hosts find them there and draw on the 64 x 48 frame.
#pragma once

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "frame_fixture.h"
#include "image_writer.h"
#include "temp_dir.h"

#include <string>
#include <vector>

namespace gui_testing {

class DrawTest : public testing_support::FrameTest {
protected:
    DrawTest() : images(startedImages(test.engine)), server(&test.engine.startGui()) {}
    ~DrawTest() override { test.engine.stopGui(); }

    // Loads a picture of ARGB pixels (a PNG file in the test's folder) as the image "name".
    void addImage(const std::string& name, int width, int height, const std::vector<u32>& argb)
    {
        testing_support::writeFile(dir / (name + ".png"), ox3k_tools::encodePng(width, height, argb.data()));
        images.LoadFile(dir.path() + "/", name + ".png 8888 8888", "");
    }

    aImageManager& images;
    GUI::Server* server;

private:
    static aImageManager& startedImages(aEngine& engine)
    {
        engine.startResources();
        return *engine.images();
    }
};

} // namespace gui_testing
