// GUI::StaticImage: a picture widget. A source rectangle of an image is stretched over the
// widget's rectangle, tinted, faded with the widget's alpha and optionally rotated; a second
// picture, drawn untinted, stands in while the widget is disabled.
//
// Script properties: NormalImage, NormalRect, DisabledImage, DisabledRect (image names of the GUI
// server and source rectangles "x y width height", a rectangle counting only together with its
// image in the same section), Color (hex ARGB tint; its alpha is not used), RotAngle (degrees),
// RotCenter ("x y" in source pixels from the source rectangle's top-left; without it the picture
// turns about the middle of the drawn rectangle). A widget of width or height 0 takes the normal
// source rectangle's.
//
// The widget keeps its own handles on its pictures (sharing the image manager's textures).
// Main thread only.
#pragma once

#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_rect16.h"

#include <memory>
#include <string>

class aImage;

namespace GUI {

class StaticImage : public Widget {
public:
    explicit StaticImage(const std::string& name);
    ~StaticImage() override;

    void EndFillProperties() override;
    const char* GetClassName() const override { return "StaticImage"; }
    bool IsKindOf(const std::string& className) const override { return className == "StaticImage"; }
    void DrawSelf() override;

    // Shows the image (a copy of the handle is kept) with the source rectangle, or the whole
    // image without one; null removes the picture.
    void SetImage(const aImage* image, const aRect16* source = nullptr);

    // The widget's own handles, or null.
    const aImage* GetNormalImage() const { return m_normalImage.get(); }
    const aImage* GetDisabledImage() const { return m_disabledImage.get(); }
    const aRect16& GetNormalRect() const { return m_normalRect; }
    const aRect16& GetDisabledRect() const { return m_disabledRect; }
    // 0xAARRGGBB of the tint as read (components / 255 stored).
    void SetColor(u32 argb);
    // Degrees.
    float GetRotAngle() const { return m_rotAngle; }
    void SetRotAngle(float degrees) { m_rotAngle = degrees; }

private:
    std::unique_ptr<aImage> m_normalImage;
    std::unique_ptr<aImage> m_disabledImage;
    // Before any picture is given both are empty, so the size rule leaves the widget's size.
    aRect16 m_normalRect{0, 0, 0, 0};
    aRect16 m_disabledRect{0, 0, 0, 0};
    float m_colour[4] = {1, 1, 1, 1}; // r, g, b, a
    float m_rotAngle = 0;
    // A RotCenter text with one number leaves the other coordinate 0.
    float m_rotCentre[2] = {0, 0};
    bool m_rotCentreSet = false;

    Property m_propNormalImage, m_propNormalRect, m_propDisabledImage, m_propDisabledRect, m_propColor,
        m_propRotAngle, m_propRotCenter;
};

} // namespace GUI
