// Fuzzes region bitmaps as the region loader reads them: a loaded mask must have a size within
// the limits and answer every point; a refused file must leave the earlier mask untouched.
#include "ox3k/gui/gui_region.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A 2 x 1 mask with its left pixel inside, loaded first so that a refusal has something to keep.
    static const std::uint8_t kEarlier[] = {
        'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0,
        0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0,
        0x80, 0, 0, 0};
    GUI::Region region;
    if (!region.LoadFromMemory(kEarlier, sizeof kEarlier, "earlier"))
        std::abort();
    const bool loaded = region.LoadFromMemory(data, size, "fuzz");
    if (!loaded) {
        if (region.GetWidth() != 2 || region.GetHeight() != 1 || !region.Contains(0, 0) || region.Contains(1, 0))
            std::abort();
        return 0;
    }
    const int width = region.GetWidth(), height = region.GetHeight();
    if (width < 1 || height < 1 || width > GUI::Region::kMaxSide || height > GUI::Region::kMaxSide
        || static_cast<std::int64_t>(width) * height > GUI::Region::kMaxPixels)
        std::abort();
    // Every row's ends, the corners beyond the mask and a stride through the middle.
    for (int y = 0; y < height; y += 1 + height / 64) {
        region.Contains(0, static_cast<std::uint32_t>(y));
        region.Contains(static_cast<std::uint32_t>(width - 1), static_cast<std::uint32_t>(y));
        for (int x = 0; x < width; x += 1 + width / 64)
            region.Contains(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    }
    if (region.Contains(static_cast<std::uint32_t>(width), 0) || region.Contains(0, static_cast<std::uint32_t>(height)))
        std::abort();
    return 0;
}
