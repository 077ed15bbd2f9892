// The clockmaker's shop window at night, seen from inside the workshop: its display of clocks
// on two shelves (stopped, like every clock in the shop, at a quarter past nine), and through the
// glass the street in the rain, the house across it with a lit window and a street lamp, the
// rain running down the panes. The picture is laid out for 160 x 128 and scaled to the frame's
// size; the rain runs a whole number of times down the glass over the video's frames, so the
// video loops without a seam.
#pragma once

#include "title.h"

namespace videogen {

// The colour of pixel (x, y) of the frame, of frames in all, in a picture of width x height.
Rgb shopWindowAt(int frame, int frames, int x, int y, int width, int height);

} // namespace videogen
