// The desktop around the game window: the work area, the mouse cursor's look, and error boxes.
#pragma once

#include <string_view>

namespace platform {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The usable area of the primary display (without panels), in screen pixels. Initialises SDL's
// video subsystem on first use; all zero when there is no display. The same as the SDL video
// system's workArea (video_system.h), for the shell until it holds a VideoSystem.
Rect desktopWorkArea();

// System cursor shapes by their Windows resource numbers (IDC_*).
enum class SystemCursor : int {
    Arrow = 32512,
    IBeam = 32513,
    Wait = 32514,
    Cross = 32515,
    SizeAll = 32646,
    No = 32648,
    Hand = 32649,
};
// Shows the system cursor with that shape over the game window (the SDL video system's).
void showSystemCursor(SystemCursor shape);
// Hides the system cursor over the game window (a sprite cursor is drawn instead, or none).
void hideCursor();

// The "Error!" box: a system-modal error message. Written to stderr instead when there is no
// display, when OX3K_NO_MESSAGE_BOX=1, or when the box cannot be shown.
void showErrorBox(std::string_view title, std::string_view text);

// Shuts SDL down at the end of the run (after the last window and device are gone).
void shutdownSdl();

} // namespace platform
