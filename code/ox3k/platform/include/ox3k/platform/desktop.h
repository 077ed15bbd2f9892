// The desktop around the game window: its rectangles, the system cursor's shapes, and error
// boxes. (The work area and the cursor itself are the video system's: video_system.h.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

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
// The "Error!" box: a system-modal error message. Written to stderr instead when there is no
// display, when OX3K_NO_MESSAGE_BOX=1, or when the box cannot be shown. The box's lines are
// wrapped (wrapBoxText, kBoxLineWidth): the system draws each line whole, and one long line
// makes a box wider than the screen. Stderr gets the lines as they are.
void showErrorBox(std::string_view title, std::string_view text);
// The box only where it shows on the screen: false, with nothing written anywhere, when
// showErrorBox would have written to stderr (for a text said on stderr already).
bool showErrorBoxOnScreen(std::string_view title, std::string_view text);

// The width, in characters, the lines of an error box are wrapped to.
constexpr std::size_t kBoxLineWidth = 72;
// The text with every line longer than width characters (a UTF-8 sequence is one) broken into
// lines no longer: at the last blank within the width (the blank goes), or after the last '/'
// within it when that comes later (a path breaks between its folders), or, in a word with
// neither, where the width ends. Lines that fit, and the line breaks, stay as they are; a "\r"
// before a line break goes.
std::string wrapBoxText(std::string_view text, std::size_t width);

// Shuts SDL down at the end of the run (after the last window and device are gone).
void shutdownSdl();

} // namespace platform
