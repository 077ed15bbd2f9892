// GUI::StaticAnim: an animated picture widget. A strip or grid of equal frames is cut out of an
// image and played as a frame animation (looping, ping-ponging or running backwards) at a given
// rate; the current frame is stretched over the widget's rectangle, tinted, faded with the
// widget's alpha and optionally rotated. A second animation stands in while the widget is
// disabled (itself or through an ancestor); without one the normal animation is shown.
//
// Script properties: AnimType (up to three words among "noloop", "pingpong", "back", any letter
// case; none of them: looping forward), NumFrames (default 1), FrameSize ("width height" in
// image pixels, default 1 1), FPS (default 40), StartFrame (default: a random frame),
// NormalImage, NormalRect, DisabledImage, DisabledRect (image names of the GUI server and the
// area "x y width height" the frames are cut from, an area counting only together with its image
// in the same section), Color (hex ARGB tint; its alpha is not used), RotAngle (degrees),
// RotCenter ("x y" in frame pixels; without it the frame turns about its middle).
//
// An animation is rebuilt only by a section that gives its image, and AnimType, NumFrames,
// FrameSize, FPS and StartFrame take effect only then. A widget of width or height 0 takes the
// current normal frame's. Both animations advance every update, shown or not.
//
// The animations hold their own handles on the images (sharing the image manager's textures).
// Main thread only.
#pragma once

#include "ox3k/gfx/a_anim.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/types.h"

#include <string>
#include <string_view>

namespace GUI {

class StaticAnim : public Widget {
public:
    explicit StaticAnim(const std::string& name);
    ~StaticAnim() override;

    void EndFillProperties() override;
    const char* GetClassName() const override { return "StaticAnim"; }
    // True for "StaticAnim".
    bool IsKindOf(const std::string& className) const override { return className == "StaticAnim"; }
    void DrawSelf() override;
    // The widget's update, then both animations by dt.
    void UpdateSelf(float dt) override;

    // The aAnim mode bits of an AnimType text: starts at loop; "noloop" clears the loop bit,
    // "pingpong" sets ping-pong, "back" sets backwards; other words are ignored. The text is
    // read as at most three words of at most 49 characters (a longer word is cut into pieces
    // that count as words).
    static i32 ParsePlayMode(std::string_view text);

    const aAnim& GetNormalAnim() const { return m_normal; }
    const aAnim& GetDisabledAnim() const { return m_disabled; }
    float GetRotAngle() const { return m_rotAngle; }
    // 0xAARRGGBB of the tint (components / 255 stored).
    u32 GetColor() const;

private:
    void rebuild(aAnim& anim, const Property& image, const Property& area, i32 mode, float fps, int count,
        int startFrame, int frameWidth, int frameHeight);

    aAnim m_normal;
    aAnim m_disabled;
    float m_colour[4] = {1, 1, 1, 1}; // r, g, b, a
    float m_rotAngle = 0;
    // A RotCenter text with one number leaves the other coordinate as it was (0 at first).
    float m_rotCentre[2] = {0, 0};
    bool m_rotCentreSet = false;

    Property m_propAnimType, m_propNumFrames, m_propFrameSize, m_propFPS, m_propStartFrame, m_propNormalImage,
        m_propNormalRect, m_propDisabledImage, m_propDisabledRect, m_propColor, m_propRotAngle, m_propRotCenter;
};

} // namespace GUI
