// GUI::ImageButton and GUI::StyleButton: the two concrete push buttons.
//
// Both draw a background for the current state, then the caption of ButtonBase. The look is
// chosen by this precedence: disabled (the widget or an ancestor, when a disabled look exists),
// pushed (when a pushed look exists), then normal and hover. With a fade time (FadeInTime or
// FadeOutTime non-zero) the hover look is blended over the normal one by the hover fade;
// without, the hover look replaces the normal one once the fade is 1. A missing look falls
// through to the next rule; a missing normal look draws no background.
//
// ImageButton script properties (after the button's):
//   Image        image name: a strip cut into equal glyphs, in the order normal, pushed, hover,
//                disabled (as far as GlyphCount reaches)
//   ImageRect    "x y width height": the part of Image holding the glyphs (default all of it)
//   Layout       "horizontal" or "vertical" (default): how the glyphs lie in the strip
//   GlyphCount   number of glyphs (default 4)
//   NormalImage DisabledImage HoverImage PushedImage   one image per state (wins over Image)
//   NormalRect DisabledRect HoverRect PushedRect       its source rectangle (default all of it;
//                                                      ignored without its image in the section)
//   RotAngle     degrees; RotCenter "x y" in source pixels (default the drawn middle)
// A button without a width or height takes them from the normal source rectangle.
//
// StyleButton script properties: NormalStyle DisabledStyle HoverStyle PushedStyle (style names
// of the GUI server). The styles are borrowed from the server.
//
// Images and styles are resolved when the section closes (EndFillProperties). Main thread only.
#pragma once

#include "ox3k/gui/gui_button.h"
#include "ox3k/util/a_rect16.h"

#include <memory>
#include <string>

class aImage;

namespace GUI {

class Style;

class ImageButton : public ButtonBase {
public:
    // The states, in the glyph order of a strip.
    enum State { StateNormal = 0, StatePushed = 1, StateHover = 2, StateDisabled = 3, kStateCount = 4 };

    explicit ImageButton(const std::string& name);
    ~ImageButton() override;

    // The button's properties, then the images, the size and the rotation.
    void EndFillProperties() override;
    const char* GetClassName() const override { return "ImageButton"; }
    // True for "ImageButton" and "ButtonBase" (exact case).
    bool IsKindOf(const std::string& className) const override;
    // The state image, then the caption.
    void DrawSelf() override;

    // The button's own copy of image (null clears) with its source rectangle (null: the whole
    // image).
    void SetStateImage(State state, const aImage* image, const aRect16* source = nullptr);
    const aImage* GetStateImage(State state) const { return m_images[state].get(); }
    const aRect16& GetStateRect(State state) const { return m_rects[state]; }

    float GetRotAngle() const { return m_rotAngle; }
    void SetRotAngle(float degrees) { m_rotAngle = degrees; }
    bool HasRotCenter() const { return m_hasRotCenter; }

protected:
    // The state image drawn over the target (back-buffer pixels), without the caption.
    void DrawImages(const aRect16& target);

private:
    std::unique_ptr<aImage> m_images[kStateCount];
    float m_rotAngle = 0;
    float m_rotCenterX = 0, m_rotCenterY = 0;
    bool m_hasRotCenter = false;
    aRect16 m_rects[kStateCount] = {};

    Property m_propImage, m_propImageRect, m_propLayout, m_propGlyphCount, m_propNormalImage,
        m_propDisabledImage, m_propHoverImage, m_propPushedImage, m_propNormalRect, m_propDisabledRect,
        m_propHoverRect, m_propPushedRect, m_propRotAngle, m_propRotCenter;
};

class StyleButton : public ButtonBase {
public:
    enum State { StateNormal = 0, StateDisabled = 1, StateHover = 2, StatePushed = 3, kStateCount = 4 };

    explicit StyleButton(const std::string& name);
    ~StyleButton() override;

    // The button's properties, then each style named in the section (null when the server
    // does not know it).
    void EndFillProperties() override;
    const char* GetClassName() const override { return "StyleButton"; }
    // True for "StyleButton" and "ButtonBase" (exact case).
    bool IsKindOf(const std::string& className) const override;
    // The state style over the widget's rectangle, then the caption.
    void DrawSelf() override;

    void SetStyle(State state, const Style* style) { m_styles[state] = style; }
    const Style* GetStyle(State state) const { return m_styles[state]; }

private:
    const Style* m_styles[kStateCount] = {};

    Property m_propNormalStyle, m_propDisabledStyle, m_propHoverStyle, m_propPushedStyle;
};

} // namespace GUI
