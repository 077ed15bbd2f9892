// GUI::Style: a nine-part skin, and the small image-drawing helpers the picture widgets share.
//
// A style cuts one image into four corners, four edges and an interior and draws them into any
// rectangle: the corners keep their size, the edges and the interior are stretched or tiled (or
// left out) to fill the rest. Styles are named resources of the GUI server: a script section
// "style <name>" fills one through its properties and converts them when it closes
// (MakeFromScript). Widgets hold styles by pointer; the server owns them.
//
// Script properties: Image (image name), AutoSlice ("all" or "x y width height": a 3 x 3 grid
// for the nine parts), EdgeGlobal and FillType (part kinds "none", "stretch", "tile", without
// regard to case), TopLeft TopRight BottomLeft BottomRight Left Top Right Bottom Interior
// (rectangles "x y width height"), EdgeLeft EdgeTop EdgeRight EdgeBottom (used only without
// EdgeGlobal). Problems are log lines; the style stays usable.
//
// Colours are u32 0xAARRGGBB; an alpha byte of 0 draws nothing. Parts or sources of zero width
// or height draw nothing. Drawing runs between the graph server's beginScene and endScene.
// Main thread only.
#pragma once

#include "ox3k/gui/gui_property_set.h"
#include "ox3k/platform/types.h"
#include "ox3k/util/a_rect16.h"

#include <memory>
#include <string_view>

class aImage;
class aSprite;
struct aVector2;

namespace GUI {

class WidgetHost;

// Part kinds of a style's edges and interior. 0 is what any other word reads as.
enum FillType : int { FillInvalid = 0, FillNone = 1, FillStretch = 2, FillTile = 3 };

// "none", "stretch", "tile" (any letter case) as their kind; anything else FillInvalid.
int parse_fill_type(std::string_view text);

class Style : public PropertySet {
public:
    // The nine parts, in the order of their source rectangles.
    enum Part : int {
        PartTopLeft = 0,
        PartTopRight,
        PartBottomLeft,
        PartBottomRight,
        PartLeft,
        PartTop,
        PartRight,
        PartBottom,
        PartInterior,
        kPartCount
    };
    // The four edges, in the order of their kinds.
    enum Edge : int { EdgeLeft = 0, EdgeTop, EdgeRight, EdgeBottom, kEdgeCount };

    // Images are looked up through the host (none without one).
    explicit Style(WidgetHost* host = nullptr);
    ~Style() override;

    // The closing of the script section: converts the properties (MakeFromScript).
    void EndFillProperties() override { MakeFromScript(); }
    // Looks the image up with the GUI server, reads the part kinds and the rectangles (from
    // AutoSlice, or else from the part properties, skipping edges and the interior whose kind
    // is none). Invalid kind words log "Style::MakeFromScript - invalid ..." and keep the kind.
    void MakeFromScript();

    // Draws the nine parts into rect (back-buffer pixels), every part modulated by colour.
    // Nothing without an image or at alpha 0.
    void Draw(const aRect16& rect, u32 colour) const;

    // The larger of the two top corners' and the two bottom corners' summed widths.
    u32 GetMinWidth() const;
    // The larger of the two left corners' and the two right corners' summed heights.
    u32 GetMinHeight() const;

    aImage* GetImage() const { return m_image; }
    const aRect16& GetPartRect(Part part) const { return m_parts[part]; }
    int GetFillKind() const { return m_fillKind; }
    int GetEdgeKind(Edge edge) const { return m_edgeKinds[edge]; }

private:
    WidgetHost* m_host;
    aImage* m_image = nullptr;       // the image manager's, not owned
    aRect16 m_parts[kPartCount] = {}; // source rectangles, in Part order
    int m_fillKind = FillNone;
    int m_edgeKinds[kEdgeCount] = {FillNone, FillNone, FillNone, FillNone};

    Property m_propImage, m_propAutoSlice, m_propEdgeGlobal, m_propFillType, m_propTopLeft, m_propTopRight,
        m_propBottomLeft, m_propBottomRight, m_propLeft, m_propTop, m_propRight, m_propBottom, m_propInterior,
        m_propEdgeLeft, m_propEdgeTop, m_propEdgeRight, m_propEdgeBottom;
};

// The source rectangle of the image scaled onto the target rectangle (top-left at the target's
// x, y), modulated by colour, rotated by angle radians about centre (source pixels from the
// source's top-left; null: the middle). Nothing for a null image, alpha 0 or an empty source.
void draw_image_scaled(const aImage* image, const aRect16& source, const aRect16& target, u32 colour,
    float angle = 0, const aVector2* centre = nullptr);

// The current frame of the animation scaled onto the target rectangle, as draw_image_scaled.
// Nothing for a null animation, alpha 0 or a frame of no width or height.
void draw_anim_frame(const aSprite* animation, const aRect16& target, u32 colour, float angle = 0,
    const aVector2* centre = nullptr);

// The source rectangle repeated unscaled over the target from its top-left; the last column and
// row show the top-left part of the source cut to what is left. Nothing for a null image,
// alpha 0, or a source or target of no width or height.
void draw_image_tiled(const aImage* image, const aRect16& source, const aRect16& target, u32 colour);

// Keeps a widget's own handle on an image: when image is not the handle held in slot, the held
// handle is dropped and, for a non-null image, replaced by a copy (sharing the texture). Then
// rectOut becomes *source, or without one the whole image (0, 0, width, height), or without an
// image only its x and y become 0. Nothing when slot or rectOut is null.
void set_image_ref(const aImage* image, const aRect16* source, std::unique_ptr<aImage>* slot, aRect16* rectOut);

} // namespace GUI
