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
#include <utility>
#include <vector>

namespace gui_testing {

// Script properties of a widget in the order a script sets them.
using Props = std::vector<std::pair<std::string, std::string>>;

// Colours (RGB) of the pictures and styles the widgets draw with.
constexpr u32 kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// Sets the properties as loading a script does: between the fill brackets.
inline void fill(GUI::PropertySet& set, const Props& lines)
{
    set.BeginFillProperties();
    for (const auto& [name, value] : lines)
        set.Set(name, value);
    set.EndFillProperties();
}

// The arguments of a press or release of the mouse button, for a widget's handlers called directly.
inline GUI::MouseEventArgs mouse(int button)
{
    GUI::MouseEventArgs args;
    args.button = button;
    return args;
}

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
