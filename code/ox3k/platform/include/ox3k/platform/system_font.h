// A named system font in place of a D3DX font: TrueType text through SDL2_ttf, drawn into the
// back buffer through the RenderDevice. Used for the frame-rate text, the "LOADING" line and
// developer menus.
//
// Every face name maps to DejaVu Sans (DejaVu Sans Bold when bold), from the fonts-dejavu-core
// package, so a font opens the same way on every machine. Texts are UTF-8.
//
// A drawn string is rendered once into a texture and kept among the last few strings drawn, so
// a text that does not change from frame to frame (an fps counter between updates) costs one
// quad. Main thread only; must not outlive its device.
#pragma once

#include "ox3k/platform/desktop.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/platform/types.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class SystemFont {
public:
    enum class Align : u8 {
        Left,    // from the rectangle's left edge
        Center,  // centred between the rectangle's left and right edges
    };

    // The face (any name; see above) with characters of pixelHeight pixels to the em, as a
    // Windows font of height -pixelHeight. nullptr when pixelHeight is not positive or the font
    // file cannot be opened.
    static std::unique_ptr<SystemFont> open(RenderDevice& device, const std::string& face, int pixelHeight, bool bold);
    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    // Draws one line of UTF-8 text at the top of the rectangle (right and bottom exclusive),
    // cut off at its edges, in the ARGB colour. Draws with alpha blending and the Modulate
    // colour operation, and leaves the device's blend function and colour operation as they
    // were; the device's clip applies. Invalid UTF-8 draws replacement characters; an empty
    // text draws nothing.
    void draw(std::string_view utf8, const Rect& rect, u32 color, Align align = Align::Left);
    // The size in pixels of the text as draw() lays it out; false (0 x 0) when it has none.
    bool measure(std::string_view utf8, int& width, int& height) const;
    // The height of a line: ascent plus descent, in pixels.
    int lineHeight() const;

    // How many strings have been rendered into textures (cache misses), for tests.
    u32 renders() const;

private:
    struct Impl;
    SystemFont() = default;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
