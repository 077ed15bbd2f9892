/*
 * Builds an animated mouse cursor from script properties and hands it to the input server.
 * EndFillProperties turns the image, frame and hot spot properties into an animation and a
 * position, and SetShown passes them on, choosing between no cursor, the animation and the system
 * arrow. The hot spot is kept as full ints and narrowed to 16 bits only at that hand-over.
 */
#include "ox3k/gui/gui_cursor.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/platform/desktop.h"

#include <limits>
#include <utility>

namespace GUI {

namespace {

// Script numbers are floats of any size: truncate towards zero, saturating instead of
// converting out of range (not a number gives 0).
int truncateToInt(float value)
{
    // Only a NaN differs from itself.
    if (!(value == value))
        return 0;
    // The bound is 2 to the power 31, which a float holds exactly, unlike the largest int; hence
    // the >= test.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The input server keeps the hot spot in 16 bits.
i16 toHotSpot(int value)
{
    if (value > std::numeric_limits<i16>::max())
        return std::numeric_limits<i16>::max();
    if (value < std::numeric_limits<i16>::min())
        return std::numeric_limits<i16>::min();
    return static_cast<i16>(value);
}

} // namespace

MouseCursor::MouseCursor(aInputServer* input, ImageLookup images)
    : m_input(input)
    , m_images(std::move(images))
{
    AddProperty("NumFrames", &m_numFrames);
    AddProperty("FrameSize", &m_frameSize);
    AddProperty("FPS", &m_fps);
    AddProperty("Image", &m_image);
    AddProperty("ImageRect", &m_imageRect);
    AddProperty("HotSpot", &m_hotSpot);
}

MouseCursor::~MouseCursor() = default;

void MouseCursor::EndFillProperties()
{
    PropertySet::EndFillProperties();
    // Without the properties the animation has one frame of 1 x 1 at 40 frames per second, which
    // is 0.025 seconds each. All of these take effect only when Image is set in the same fill.
    const int frames = m_numFrames.changed ? m_numFrames.GetInt() : 1;
    const float fps = m_fps.changed ? m_fps.GetFloat() : 40.0f;
    float frameWidth = 1.0f;
    float frameHeight = 1.0f;
    if (m_frameSize.changed)
        m_frameSize.GetPoint(frameWidth, frameHeight);
    if (m_image.changed) {
        const aImage* image = m_images ? m_images(m_image.value) : nullptr;
        aRect16 area;
        if (m_imageRect.changed)
            area = m_imageRect.GetRect();
        m_animation.setFramesFromGrid(image, m_imageRect.changed ? &area : nullptr, truncateToInt(frameWidth),
            truncateToInt(frameHeight), frames);
        m_animation.setFrameTime(1.0f / fps);
    }
    if (m_hotSpot.changed) {
        // Starts from the current hot spot as the initial value handed to GetPoint.
        float x = static_cast<float>(m_hotSpotX);
        float y = static_cast<float>(m_hotSpotY);
        m_hotSpot.GetPoint(x, y);
        SetHotSpot(truncateToInt(x), truncateToInt(y));
    }
}

void MouseCursor::SetShown(bool shown)
{
    // Remembered even without an input server, since SetHotSpot consults it.
    m_shown = shown;
    aInputServer* input = m_input;
    if (!input)
        return;
    if (!shown)
        input->setCursorAnim(nullptr, 0, 0);
    else if (m_animation.getFrameCount() > 0)
        input->setCursorAnim(&m_animation, toHotSpot(m_hotSpotX), toHotSpot(m_hotSpotY));
    else
        input->setSystemCursor(platform::SystemCursor::Arrow);
}

void MouseCursor::SetHotSpot(int x, int y)
{
    m_hotSpotX = x;
    m_hotSpotY = y;
    // The server receives the hot spot only together with the animation, so a visible cursor is
    // set again; a hidden one just keeps the numbers for the next SetShown(true).
    if (m_shown)
        SetShown(true);
}

} // namespace GUI
