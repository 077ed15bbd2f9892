// The skins of the main menu's profiles dialog: a dark panel in a brass rim, opaque so that the
// menu's buttons never show through it (cut in nine by its style, so one picture serves the
// list, the creation and the deletion panels), the highlight of the chosen row, the name box's
// field, and a plain button in its four looks.
#include "picture.h"

#include "command_line.h"

#include <string>

namespace {

// A brass-rimmed button in the looks normal, pushed (darker), hover (brighter) and disabled
// (grey), one above the other.
Picture profilesButton()
{
    constexpr int kWidth = 140;
    constexpr int kHeight = 36;
    Picture p(kWidth, kHeight * 4);
    const std::uint32_t fills[4] = {rgba(92, 60, 34), rgba(66, 42, 24), rgba(124, 84, 48), rgba(80, 80, 80)};
    const std::uint32_t rims[4] = {rgba(214, 172, 84), rgba(176, 134, 62), rgba(240, 206, 120), rgba(140, 140, 140)};
    for (int look = 0; look < 4; ++look) {
        const Picture one = plate(kWidth, kHeight, 10, 2, fills[look], rims[look]);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                p.at(x, look * kHeight + y) = one.argb[static_cast<std::size_t>(y * kWidth + x)];
        }
    }
    return p;
}

} // namespace

bool paintProfiles(const std::string& gameData)
{
    const std::string menu = gameData + "/Images/Menu/";
    if (!ox3k_tools::cli::makeFolder(menu))
        return false;
    bool ok = writePng(menu + "profiles_frame.png", plate(48, 48, 12, 3, rgba(40, 28, 20), rgba(176, 134, 62)));
    ok = writePng(menu + "profiles_row.png", plate(24, 24, 6, 1, rgba(214, 172, 84, 90), rgba(240, 206, 120, 200))) && ok;
    ok = writePng(menu + "profiles_field.png", plate(24, 24, 4, 1, rgba(236, 224, 196), rgba(120, 90, 50))) && ok;
    ok = writePng(menu + "profiles_button.png", profilesButton()) && ok;
    return ok;
}
