// GUI::ImageButton and GUI::StyleButton: state backgrounds from images or from styles.
#include "ox3k/gui/gui_image_button.h"

#include "ox3k/gfx/a_image.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_style.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_log.h"

#include <numbers>

namespace GUI {

namespace {

// Used when a strip gives no GlyphCount: one glyph for each of the four states.
constexpr int kDefaultGlyphCount = 4;

aImage* lookUpImage(WidgetHost* host, const std::string& name)
{
    // A widget without a host gets null instead of an image, as lookUpStyle does for styles.
    return host ? host->GetImage(name) : nullptr;
}

const Style* lookUpStyle(WidgetHost* host, const std::string& name)
{
    return host ? host->GetStyle(name) : nullptr;
}

aRect16 wholeImage(const aImage* image)
{
    // A strip that was not found gives an empty rectangle, so the glyphs cut from it are empty as
    // well.
    if (!image)
        return {};
    return {0, 0, image->width(), image->height()};
}

// The draw colour of a widget alpha: the alpha byte over white.
u32 whiteAt(float alpha)
{
    // The shift binds tighter than the or, so only the alpha byte moves to the top: 0x80 gives
    // 0x80FFFFFF.
    return ButtonBase::Color::ToByte(alpha) << 24 | 0xFFFFFFu;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ImageButton

ImageButton::ImageButton(const std::string& name) : ButtonBase(name)
{
    AddProperty("Image", &m_propImage);
    AddProperty("ImageRect", &m_propImageRect);
    AddProperty("Layout", &m_propLayout);
    AddProperty("GlyphCount", &m_propGlyphCount);
    AddProperty("NormalImage", &m_propNormalImage);
    AddProperty("DisabledImage", &m_propDisabledImage);
    AddProperty("HoverImage", &m_propHoverImage);
    AddProperty("PushedImage", &m_propPushedImage);
    AddProperty("NormalRect", &m_propNormalRect);
    AddProperty("DisabledRect", &m_propDisabledRect);
    AddProperty("HoverRect", &m_propHoverRect);
    AddProperty("PushedRect", &m_propPushedRect);
    AddProperty("RotAngle", &m_propRotAngle);
    AddProperty("RotCenter", &m_propRotCenter);
}

ImageButton::~ImageButton() = default;

bool ImageButton::IsKindOf(const std::string& className) const
{
    return className == "ImageButton" || ButtonBase::IsKindOf(className);
}

void ImageButton::SetStateImage(State state, const aImage* image, const aRect16* source)
{
    set_image_ref(image, source, &m_images[state], &m_rects[state]);
}

void ImageButton::EndFillProperties()
{
    // The base class goes first, so its own properties are in place before the images are set up.
    ButtonBase::EndFillProperties();

    if (m_propImage.changed) {
        const aImage* strip = lookUpImage(m_host, m_propImage.value);
        // ImageRect limits the strip to a part of the picture; without it the whole picture is
        // divided.
        const aRect16 area = m_propImageRect.changed ? m_propImageRect.GetRect() : wholeImage(strip);
        // An unknown layout word is logged and treated as vertical.
        bool vertical = true;
        if (m_propLayout.changed) {
            if (platform::asciiEqualNoCase(m_propLayout.value, "horizontal"))
                vertical = false;
            else if (!platform::asciiEqualNoCase(m_propLayout.value, "vertical"))
                a_log("ImageButton::EndFillProperties - invalid layout type '%s'", m_propLayout.value.c_str());
        }
        const int count = m_propGlyphCount.changed ? m_propGlyphCount.GetInt() : kDefaultGlyphCount;
        // The count divides the area below, so zero must not get through; a negative count has no
        // glyphs to cut.
        if (count > 0) {
            // Whole division drops the remainder: an area 130 high with 4 glyphs gives 32 each and
            // leaves the last 2 rows unused.
            const int glyphWidth = vertical ? area.width : area.width / count;
            const int glyphHeight = vertical ? area.height / count : area.height;
            // The order of the glyphs in a strip, which scripts and artwork depend on. With a
            // count of 2 only the normal and pushed states are set.
            const State order[] = {StateNormal, StatePushed, StateHover, StateDisabled};
            for (int k = 0; k < count && k < kStateCount; ++k) {
                // Offsets count from the area's corner: with area.y 10 and glyphs 32 high, the
                // hover glyph (k = 2) starts at 74.
                const aRect16 glyph{static_cast<i16>(area.x + (vertical ? 0 : k * glyphWidth)),
                    static_cast<i16>(area.y + (vertical ? k * glyphHeight : 0)), static_cast<u16>(glyphWidth),
                    static_cast<u16>(glyphHeight)};
                SetStateImage(order[k], strip, &glyph);
            }
        }
    }

    struct Single {
        State state;
        const Property& image;
        const Property& rect;
    };
    // Handled after the strip, so a picture given for one state replaces that state's glyph and
    // leaves the others.
    const Single singles[] = {
        {StateNormal, m_propNormalImage, m_propNormalRect},
        {StateDisabled, m_propDisabledImage, m_propDisabledRect},
        {StateHover, m_propHoverImage, m_propHoverRect},
        {StatePushed, m_propPushedImage, m_propPushedRect},
    };
    for (const Single& s : singles) {
        // A rectangle given without its image is ignored.
        if (!s.image.changed)
            continue;
        const aRect16 rect = s.rect.GetRect();
        // A null rectangle marks that none was given; the value read above is not used in that
        // case.
        SetStateImage(s.state, lookUpImage(m_host, s.image.value), s.rect.changed ? &rect : nullptr);
    }

    // Sized from the picture without a Sized event: the section is still being converted.
    if (m_area.width == 0)
        m_area.width = m_rects[StateNormal].width;
    // Width and height are filled in separately, so a section may fix one and take the other from
    // the picture. This relies on the normal state's rectangle having been set above.
    if (m_area.height == 0)
        m_area.height = m_rects[StateNormal].height;

    if (m_propRotAngle.changed)
        m_rotAngle = m_propRotAngle.GetFloat();
    if (m_propRotCenter.changed) {
        m_propRotCenter.GetPoint(m_rotCenterX, m_rotCenterY);
        // Remembered separately because 0, 0 is a valid centre and could not stand for "not
        // given".
        m_hasRotCenter = true;
    }
}

void ImageButton::DrawSelf()
{
    // Drawn first, so that whatever the base class draws lies over the picture.
    DrawImages(GetAbsoluteRect());
    ButtonBase::DrawSelf();
}

void ImageButton::DrawImages(const aRect16& target)
{
    const float alpha = GetAlpha();
    const u32 colour = whiteAt(alpha);
    // The property is in degrees and the drawing call gets radians: 90 becomes about 1.571.
    const float angle = m_rotAngle * std::numbers::pi_v<float> / 180.0f;
    const aVector2 centreValue{m_rotCenterX, m_rotCenterY};
    // Null when the script named no centre. The pointer leads to a local, which is enough for the
    // calls made here.
    const aVector2* centre = m_hasRotCenter ? &centreValue : nullptr;
    auto draw = [&](State state, u32 c) {
        draw_image_scaled(m_images[state].get(), m_rects[state], target, c, angle, centre);
    };

    // Disabled comes before pushed, and pushed before hover. A state whose image is missing falls
    // through to the next test, so a button with only a normal picture still shows it.
    if (!IsEnabled() && m_images[StateDisabled])
        draw(StateDisabled, colour);
    else if (m_pushed && m_images[StatePushed])
        draw(StatePushed, colour);
    else if (m_fadeInTime != 0 || m_fadeOutTime != 0) {
        // With a fade time set, the hover picture is laid over the normal one with its alpha
        // scaled: 0.8 at a fade of 0.25 gives 0.2.
        draw(StateNormal, colour);
        draw(StateHover, whiteAt(alpha * m_hoverFade));
    } else if (m_hoverFade == 1 && m_images[StateHover])
        draw(StateHover, colour);
    else
        draw(StateNormal, colour);
}

// ---------------------------------------------------------------------------------------------
// StyleButton

StyleButton::StyleButton(const std::string& name) : ButtonBase(name)
{
    AddProperty("NormalStyle", &m_propNormalStyle);
    AddProperty("DisabledStyle", &m_propDisabledStyle);
    AddProperty("HoverStyle", &m_propHoverStyle);
    AddProperty("PushedStyle", &m_propPushedStyle);
}

StyleButton::~StyleButton() = default;

bool StyleButton::IsKindOf(const std::string& className) const
{
    return className == "StyleButton" || ButtonBase::IsKindOf(className);
}

void StyleButton::EndFillProperties()
{
    ButtonBase::EndFillProperties();
    // A name the host does not know leaves null here, and DrawSelf then treats the state as having
    // no style.
    if (m_propNormalStyle.changed)
        m_styles[StateNormal] = lookUpStyle(m_host, m_propNormalStyle.value);
    if (m_propDisabledStyle.changed)
        m_styles[StateDisabled] = lookUpStyle(m_host, m_propDisabledStyle.value);
    if (m_propHoverStyle.changed)
        m_styles[StateHover] = lookUpStyle(m_host, m_propHoverStyle.value);
    if (m_propPushedStyle.changed)
        m_styles[StatePushed] = lookUpStyle(m_host, m_propPushedStyle.value);
}

void StyleButton::DrawSelf()
{
    const aRect16 target = GetAbsoluteRect();
    const float alpha = GetAlpha();
    const u32 colour = whiteAt(alpha);
    auto draw = [&](State state, u32 c) {
        // The last branches draw without testing the style first, so an absent one has to be
        // skipped here.
        if (m_styles[state])
            m_styles[state]->Draw(target, c);
    };

    // The same order of states as in ImageButton::DrawImages, with styles in place of pictures.
    if (!IsEnabled() && m_styles[StateDisabled])
        draw(StateDisabled, colour);
    else if (m_pushed && m_styles[StatePushed])
        draw(StatePushed, colour);
    else if (m_fadeInTime != 0 || m_fadeOutTime != 0) {
        draw(StateNormal, colour);
        draw(StateHover, whiteAt(alpha * m_hoverFade));
    } else if (m_hoverFade == 1 && m_styles[StateHover])
        draw(StateHover, colour);
    else
        draw(StateNormal, colour);
    ButtonBase::DrawSelf();
}

} // namespace GUI
