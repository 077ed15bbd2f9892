// The stops of the tour the developer item locator takes through every puzzle room of "Ashes at
// Wren Lane" (item_locator_tour_test.cpp). A room whose class offers no Solve is completed in the
// tour by play: the session that plays it registers how, from the frame the locator enters the
// room, so that the tour and the session play the room with the same steps.
#pragma once

#include "input_script.h"
#include "wren_lane_session.h"

#include <vector>

namespace game_testing {

struct TourStop {
    const char* room;
    // Appends the input that completes the room from the frame the item locator enters it: the
    // room played to its win and the case's message of the win closed, the game left in play in
    // the room. Null: the panel's Solve, confirmed.
    void (*complete)(testing_support::InputScript&);
    // The frames of that input the game spends out of play (a dialog or a tutorial tip up): the
    // locator's requests wait while they last, so the next room's request is timed by them.
    int framesOutOfPlay;
    // The room is played in a sitting of its own: the game before it left with saving and
    // started again, so that what the room draws at random follows from the seed and the
    // start of the program alone, whatever rooms came before.
    bool ownSitting = false;
};

// Steps the stops share.
struct TourSteps : WrenLaneSession {
    // The panel's Solve and its confirmation's yes, then the seconds the room takes to complete
    // (a room's event that waits for its completion fires only while the room is shown); the
    // case's message of the win closed.
    static void solve(InputScript& script, double seconds = 3.6)
    {
        clickAndWait(script, kSolveX, kSolveY, 0.6);
        clickAndWait(script, kSolveYesX, kSolveYesY, seconds);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }
    // The frames the Solve dialog keeps the game out of play: from the click on Solve to the end
    // of the dialog's fade after the yes.
    static constexpr int kSolveDialogFrames = 37;
};

// Every stop registered, in the order of registration (the tour orders them by the case's room
// list).
inline std::vector<TourStop>& tourStops()
{
    static std::vector<TourStop> stops;
    return stops;
}

// A stop registered from a session's file, at the program's start.
struct TourStopRegistration {
    explicit TourStopRegistration(const TourStop& stop) { tourStops().push_back(stop); }
};

} // namespace game_testing
