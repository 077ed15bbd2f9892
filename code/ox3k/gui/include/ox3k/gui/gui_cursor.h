// GUI::MouseCursor: an animated sprite cursor defined in a GUI script (a "cursor" section), cut
// from an image in equal frames with a hot spot. The GUI server shows one cursor at a time, the
// one named by the Cursor property of the widget under the pointer; showing hands the animation
// to the input server, which draws it as the sprite cursor (or the system arrow for a cursor
// without frames).
//
// Script properties (converted when the section closes):
//   NumFrames  int          frames cut from the image                    default 1
//   FrameSize  w h          size of each frame in pixels (truncated)      default 1 1
//   FPS        float        frames per second                             default 40
//   Image      image name   the image the frames are cut from             no frames without it
//   ImageRect  x y w h      the part of the image holding the frames      the whole image
//   HotSpot    x y          the frame pixel that sits at the pointer     unchanged without it
//
// Without an input server, showing and hiding do nothing. Main thread only.
#pragma once

#include "ox3k/gfx/a_anim.h"
#include "ox3k/gui/gui_property_set.h"

#include <functional>
#include <string>

class aImage;
class aInputServer;

namespace GUI {

class MouseCursor : public PropertySet {
public:
    // Finds an image by name for the Image property: the GUI server's image lookup, which logs
    // missing names itself. The image handle is copied into the frames, so the result only has
    // to live for the call. An empty lookup finds nothing.
    using ImageLookup = std::function<const aImage*(const std::string& name)>;

    // No frames, looping, hot spot 0, 0, not shown; shown on the input server.
    explicit MouseCursor(aInputServer* input, ImageLookup images = {});
    ~MouseCursor() override;

    // Rebuilds the animation from the properties of the section: frames and frame time when
    // Image was given (none when the image is not found), then the hot spot when HotSpot was.
    void EndFillProperties() override;

    // Shown: hands the animation and the hot spot to the input server as the sprite cursor, or
    // asks for the system arrow when there are no frames. Hidden: removes the sprite cursor.
    void SetShown(bool shown);
    // Stores the hot spot; a shown cursor hands it to the input server at once.
    void SetHotSpot(int x, int y);

    bool IsShown() const { return m_shown; }
    const aAnim& GetAnimation() const { return m_animation; }
    int GetHotSpotX() const { return m_hotSpotX; }
    int GetHotSpotY() const { return m_hotSpotY; }

private:
    aInputServer* m_input;
    ImageLookup m_images;
    bool m_shown = false;
    aAnim m_animation;
    int m_hotSpotX = 0;
    int m_hotSpotY = 0;
    Property m_image;
    Property m_imageRect;
    Property m_numFrames;
    Property m_frameSize;
    Property m_fps;
    Property m_hotSpot;
};

} // namespace GUI
