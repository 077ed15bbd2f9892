// cHelpScreen: the help window of the running game, as the screens below the investigation
// model open it. The model implements it.
#pragma once

#include <cstdint>
#include <vector>

class cHelpScreen {
public:
    // Shows the window with the first help page followed by the pages of the given indices, in
    // that order, with the previous and next arrows when arrowsAllowed, turned on start pages.
    // The window hides itself when the player closes it.
    virtual void Show(const std::vector<std::uint16_t>& pages, bool arrowsAllowed, int start) = 0;
    // Whether the window is shown (its owner waits for the player to close it).
    virtual bool IsVisible() const = 0;

protected:
    ~cHelpScreen() = default;
};
