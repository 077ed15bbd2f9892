// GUI::StaticAnim: frame animations cut from images, drawn like a static image.
#include "ox3k/gui/gui_static_anim.h"

#include "ox3k/gfx/a_image.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_style.h"
#include "ox3k/platform/random.h"
#include "ox3k/platform/text.h"
#include "gui_coordinate.h"

#include <algorithm>
#include <limits>
#include <numbers>

namespace GUI {

namespace {

// A longer word is split, not skipped: 60 characters are read as one word of 49 and another of 11,
// and both count towards kMaxWords.
constexpr std::size_t kMaxWordLength = 49;
constexpr int kMaxWords = 3;

// A frame size truncated towards zero; sizes the grid cutter refuses (below 1, above 65535, not
// a number) all come out as 0, so the float never meets an int it does not fit.
int frameSide(float value)
{
    // Written as a negated >= so that not-a-number is refused here too.
    if (!(value >= 1))
        return 0;
    // 65535.9 is still accepted, because it truncates to 65535.
    if (value >= 65536)
        return 0;
    return static_cast<int>(value);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

// Only binds property names to their slots. The animations get their frames in EndFillProperties.
StaticAnim::StaticAnim(const std::string& name) : Widget(name)
{
    AddProperty("AnimType", &m_propAnimType);
    AddProperty("NumFrames", &m_propNumFrames);
    AddProperty("FrameSize", &m_propFrameSize);
    AddProperty("FPS", &m_propFPS);
    AddProperty("StartFrame", &m_propStartFrame);
    AddProperty("NormalImage", &m_propNormalImage);
    AddProperty("NormalRect", &m_propNormalRect);
    AddProperty("DisabledImage", &m_propDisabledImage);
    AddProperty("DisabledRect", &m_propDisabledRect);
    AddProperty("Color", &m_propColor);
    AddProperty("RotAngle", &m_propRotAngle);
    AddProperty("RotCenter", &m_propRotCenter);
}

StaticAnim::~StaticAnim() = default;

// Starts from looping and lets each known word change one flag, ignoring case. Empty text
// therefore loops, and "noloop pingpong" clears the loop flag and sets the ping-pong one. An
// unknown word changes nothing but still uses up one of the three places.
i32 StaticAnim::ParsePlayMode(std::string_view text)
{
    i32 mode = aAnim::kLoop;
    std::size_t i = 0;
    // Word by word as "%49s %49s %49s" reads them.
    for (int word = 0; word < kMaxWords; ++word) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]) && i - start < kMaxWordLength)
            ++i;
        if (i == start)
            break;
        const std::string_view w = text.substr(start, i - start);
        if (platform::asciiEqualNoCase(w, "noloop"))
            mode &= ~aAnim::kLoop;
        else if (platform::asciiEqualNoCase(w, "pingpong"))
            mode |= aAnim::kPingPong;
        else if (platform::asciiEqualNoCase(w, "back"))
            mode |= aAnim::kBackwards;
    }
    return mode;
}

// m_colour is stored as red, green, blue, alpha, while the packed result has alpha in the top
// byte, hence index 3 first.
u32 StaticAnim::GetColor() const
{
    return colour_byte(m_colour[3]) << 24 | colour_byte(m_colour[0]) << 16 | colour_byte(m_colour[1]) << 8 | colour_byte(m_colour[2]);
}

// Works out the playback settings once and applies them to both the normal and the disabled
// animation. They take effect only through rebuild, so a changed FPS or AnimType does nothing
// unless an image property is marked changed as well. Defaults are 40 frames per second, one frame
// and a 1 by 1 cell.
void StaticAnim::EndFillProperties()
{
    Widget::EndFillProperties();

    const i32 mode = ParsePlayMode(m_propAnimType.value);
    const float fps = m_propFPS.changed ? m_propFPS.GetFloat() : 40.0f;
    const int count = m_propNumFrames.changed ? m_propNumFrames.GetInt() : 1;
    // Without frames there is nothing to pick from: such an animation starts at frame 0.
    int startFrame = 0;
    // One choice serves both animations, so they start on the same index. The count test also
    // keeps the remainder from dividing by zero.
    if (m_propStartFrame.changed)
        startFrame = m_propStartFrame.GetInt();
    else if (count > 0)
        startFrame = platform::nextRandom() % count;
    float frameW = 1, frameH = 1;
    if (m_propFrameSize.changed)
        m_propFrameSize.GetPoint(frameW, frameH);
    const int frameWidth = frameSide(frameW);
    const int frameHeight = frameSide(frameH);

    if (m_propNormalImage.changed)
        rebuild(m_normal, m_propNormalImage, m_propNormalRect, mode, fps, count, startFrame, frameWidth, frameHeight);
    if (m_propDisabledImage.changed)
        rebuild(m_disabled, m_propDisabledImage, m_propDisabledRect, mode, fps, count, startFrame, frameWidth,
            frameHeight);

    if (m_propColor.changed) {
        // Unpacked into 0..1 floats: 0x80FF0000 gives red 1, green and blue 0, and alpha 128 /
        // 255, about 0.5.
        const u32 argb = m_propColor.GetColor();
        m_colour[0] = static_cast<float>(argb >> 16 & 0xFF) / 255.0f;
        m_colour[1] = static_cast<float>(argb >> 8 & 0xFF) / 255.0f;
        m_colour[2] = static_cast<float>(argb & 0xFF) / 255.0f;
        m_colour[3] = static_cast<float>(argb >> 24) / 255.0f;
    }
    if (m_propRotAngle.changed)
        m_rotAngle = m_propRotAngle.GetFloat();
    if (m_propRotCenter.changed) {
        m_propRotCenter.GetPoint(m_rotCentre[0], m_rotCentre[1]);
        // Remembers that a centre was given, since 0,0 is a valid centre and cannot stand for
        // "none".
        m_rotCentreSet = true;
    }

    // Has to come after rebuild, which gives m_normal the frames its size comes from. A size that
    // is already set is kept.
    if (GetWidth() == 0)
        SetWidth(m_normal.getWidth());
    if (GetHeight() == 0)
        SetHeight(m_normal.getHeight());
}

// The order matters: the frames are cut first because the start index is checked against the new
// frame count, and playback starts last, with mode, frame time and first frame in place.
void StaticAnim::rebuild(aAnim& anim, const Property& image, const Property& area, i32 mode, float fps, int count,
    int startFrame, int frameWidth, int frameHeight)
{
    const aImage* picture = m_host ? m_host->GetImage(image.value) : nullptr;
    const aRect16 rect = area.GetRect();
    anim.setFramesFromGrid(picture, area.changed ? &rect : nullptr, frameWidth, frameHeight, count);
    anim.initialMode = mode;
    // Frames per second become seconds per frame: 40 gives 0.025.
    anim.setFrameTime(1.0f / fps);
    // An index the list does not hold leaves the first frame current.
    if (startFrame >= 0 && startFrame < anim.getFrameCount())
        anim.setFrame(static_cast<u16>(startFrame), 0);
    anim.play();
}

void StaticAnim::UpdateSelf(float dt)
{
    Widget::UpdateSelf(dt);
    // Both animations advance whichever one is shown, so enabling or disabling the widget does not
    // restart either of them.
    m_normal.update(dt);
    m_disabled.update(dt);
}

// A disabled widget shows its disabled animation, untinted, if that has frames. Otherwise the
// normal one is drawn with the widget's colour.
void StaticAnim::DrawSelf()
{
    const aRect16 target{toI16(GetAbsoluteX()), toI16(GetAbsoluteY()), GetWidth(), GetHeight()};
    const u32 alpha = colour_byte(GetAlpha(false)) << 24;
    // RotAngle is kept in degrees and converted here: 90 becomes about 1.571 radians.
    const float angle = m_rotAngle * std::numbers::pi_v<float> / 180.0f;
    const aVector2 centre{m_rotCentre[0], m_rotCentre[1]};
    // Null tells the draw call that no centre was set.
    const aVector2* centreArg = m_rotCentreSet ? &centre : nullptr;
    if (!IsEnabled(false) && m_disabled.getFrameCount() > 0) {
        draw_anim_frame(&m_disabled, target, alpha | 0x00FFFFFF, angle, centreArg);
        return;
    }
    if (m_normal.getFrameCount() == 0)
        return;
    // Red, green and blue only; the top byte is already filled by the widget's alpha.
    const u32 tint = colour_byte(m_colour[0]) << 16 | colour_byte(m_colour[1]) << 8 | colour_byte(m_colour[2]);
    draw_anim_frame(&m_normal, target, alpha | tint, angle, centreArg);
}

} // namespace GUI
