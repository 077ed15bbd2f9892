// The game's title in motion, for its splash screen: on a black ground, a brass ring draws itself
// round a clock face whose hands run on to midnight, the name "CINDREL" is written out under it
// in brass capitals, a flourish opens beneath, and a glint passes over the whole before it holds
// still. The picture is laid out for 640 x 400 and scaled to the frame's size; its border is
// black, so that drawn in the middle of a black screen it shows no edge.
#pragma once

#include <vector>

namespace videogen {

struct Rgb {
    int r, g, b;
};

class TitleScene {
public:
    TitleScene(int width, int height, int fps);

    // The colour of pixel (x, y) of the frame.
    Rgb at(int frame, int x, int y) const;

    // Seconds from the first frame after which nothing moves any more.
    static constexpr double kSettled = 2.9;

private:
    int m_width, m_fps;
    double m_scale, m_left, m_top;    // the 640 x 400 layout in the frame
    double m_nameLeft = 0, m_nameRight = 0;  // the name's extent in the layout
    std::vector<double> m_name;       // each pixel's distance to the name's strokes, in layout pixels
};

} // namespace videogen
