// Playing the credits timeline (credits_script.h): blocks of lines and pictures that scroll along
// curves, drift through the screen-wide fade bands, or appear at a fixed place and fade in and
// out, one after another or several at once.
//
// The credits screen calls UCServer::Start when it opens, UCServer::Update every frame until it
// reports that nothing is busy any more, and UCServer::Render over its background. Every timer
// is a pure function of the frame times given; a zero (or negative) duration ends at once.
#pragma once

#include "spygame/interface/credits_script.h"

namespace UC {

// The flags a block's and a trajectory's Update return (they combine).
enum UpdateFlags : int {
    kBusy = 1,          // waiting for its delay or moving
    kNextMayStart = 2,  // the next block may start now
    kFinished = 4,      // the block stops and is not drawn any more
    kIdle = 8,          // not running (not started, or already finished)
    kDelayOver = 16,    // the block's start delay has just run out
};

// The fade bands of the 768-pixel screen: a fading curve's alpha factor at a height, 0 below
// the bottom band, rising through it, 1 between the bands, falling through the top band to 0
// at 50 pixels above the screen (and 0 higher up).
float GhostAlphaFactor(float y);

// The colour with its alpha byte scaled by the factor (truncated), the rest unchanged.
u32 ScaleAlpha(u32 argb, float factor);

} // namespace UC
