/*
 * Shows a still picture, or part of one, stretched over the widget's rectangle with optional tint
 * and rotation. EndFillProperties turns the loaded properties into image references, source
 * rectangles and colour floats, and SetImage and SetColor change the same state directly. DrawSelf
 * reads that state on each draw, so a change needs no further refresh call.
 */
#include "ox3k/gui/gui_static_image.h"

#include "ox3k/gfx/a_image.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_style.h"
#include "gui_coordinate.h"

#include <algorithm>
#include <limits>
#include <numbers>

namespace GUI {

namespace {

// Without a host there is nowhere to look names up, so the result is null.
aImage* lookUpImage(WidgetHost* host, const Property& property)
{
    return host ? host->GetImage(property.value) : nullptr;
}

} // namespace

StaticImage::StaticImage(const std::string& name) : Widget(name)
{
    AddProperty("NormalImage", &m_propNormalImage);
    AddProperty("NormalRect", &m_propNormalRect);
    AddProperty("DisabledImage", &m_propDisabledImage);
    AddProperty("DisabledRect", &m_propDisabledRect);
    AddProperty("Color", &m_propColor);
    AddProperty("RotAngle", &m_propRotAngle);
    AddProperty("RotCenter", &m_propRotCenter);
}

StaticImage::~StaticImage() = default;

// Stored as red, green, blue, alpha in 0..1: 0xFFFF8000 gives 1, about 0.5, 0 and 1.
void StaticImage::SetColor(u32 argb)
{
    m_colour[0] = static_cast<float>(argb >> 16 & 0xFF) / 255.0f;
    m_colour[1] = static_cast<float>(argb >> 8 & 0xFF) / 255.0f;
    m_colour[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    m_colour[3] = static_cast<float>(argb >> 24) / 255.0f;
}

void StaticImage::EndFillProperties()
{
    Widget::EndFillProperties();
    if (m_propColor.changed)
        SetColor(m_propColor.GetColor());
    if (m_propRotAngle.changed)
        m_rotAngle = m_propRotAngle.GetFloat();
    if (m_propRotCenter.changed) {
        m_propRotCenter.GetPoint(m_rotCentre[0], m_rotCentre[1]);
        m_rotCentreSet = true;
    }
    // The rectangle is read only together with its image, so changing NormalRect alone has no
    // effect here.
    if (m_propNormalImage.changed) {
        const aRect16 rect = m_propNormalRect.GetRect();
        set_image_ref(lookUpImage(m_host, m_propNormalImage), m_propNormalRect.changed ? &rect : nullptr, &m_normalImage,
            &m_normalRect);
    }
    if (m_propDisabledImage.changed) {
        const aRect16 rect = m_propDisabledRect.GetRect();
        set_image_ref(lookUpImage(m_host, m_propDisabledImage), m_propDisabledRect.changed ? &rect : nullptr,
            &m_disabledImage, &m_disabledRect);
    }
    // Must follow the image set-up, which fills m_normalRect. Only a dimension still at 0 is taken
    // from it.
    if (GetWidth() == 0)
        SetWidth(m_normalRect.width);
    if (GetHeight() == 0)
        SetHeight(m_normalRect.height);
}

// Replaces the picture but leaves the widget's size alone, unlike EndFillProperties.
void StaticImage::SetImage(const aImage* image, const aRect16* source)
{
    set_image_ref(image, source, &m_normalImage, &m_normalRect);
}

void StaticImage::DrawSelf()
{
    const aRect16 target{toI16(GetAbsoluteX()), toI16(GetAbsoluteY()), GetWidth(), GetHeight()};
    const u32 alpha = colour_byte(GetAlpha(false)) << 24;
    const float angle = m_rotAngle * std::numbers::pi_v<float> / 180.0f;
    const aVector2 centre{m_rotCentre[0], m_rotCentre[1]};
    const aVector2* centreArg = m_rotCentreSet ? &centre : nullptr;
    // A disabled widget without a disabled picture falls through to the normal one with its usual
    // tint.
    if (!IsEnabled(false) && m_disabledImage) {
        draw_image_scaled(m_disabledImage.get(), m_disabledRect, target, alpha | 0x00FFFFFF, angle, centreArg);
        return;
    }
    const u32 tint = colour_byte(m_colour[0]) << 16 | colour_byte(m_colour[1]) << 8 | colour_byte(m_colour[2]);
    draw_image_scaled(m_normalImage.get(), m_normalRect, target, alpha | tint, angle, centreArg);
}

} // namespace GUI
