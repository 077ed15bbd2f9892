// The tutorial balloons that come up in play, closed as the player closes them: shared by the
// tests and the benchmarks that play past them.
#pragma once

#include "spygame/interface/play_gui.h"
#include "spygame/model/investigation.h"
#include "spygame/model/running_game.h"

namespace game_testing {

// Frames of play (each one a call of frame) in which each tutorial balloon that opens is closed
// at once, as its close button closes it, until a frame opens none (at most limit balloons);
// whether one did.
template <class Frame> bool closeTheTips(CRunningGame& running, Frame frame, int limit = 50)
{
    const CInvestigation& investigation = running.GetInvestigation();
    for (int i = 0; i < limit; ++i) {
        frame();
        if (investigation.GetState() != kInvTip)
            return true;
        running.GetPlayGui().tips.Hide();
        frame();
    }
    return false;
}

} // namespace game_testing
