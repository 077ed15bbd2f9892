// The two scene objects that show still pictures and texts.
//
// CSpyObjImage ("image"): one picture of the room's resource group, named by the key Image, with
// an optional icon picture (the same name followed by "_icon") that an item shows as its
// inventory icon. It draws with its BlendMode ORed into the graph server's, and is hit pixel by
// pixel (the base's PictureHitTest, pixels from the picture's CPU copy).
//
// CSpyObjText ("text"): a text in a GUI static text widget of its own, which belongs to no GUI
// window and is drawn only by the object (in DrawOverlay), over the object's picture when it has
// one (key Image) or else over a box of the object's colour. Keys, after those of every object:
//
//   Image        picture under the text (optional: no log when the group has none)
//   Width/Height size at scale 1 (default: the picture's; required without one)
//   HorzBorders/VertBorders  inset of the widget from the object's edges at scale 1 (0)
//   Font         GUI server font, looked up at every Reset (required)
//   FontSize     widget font size at scale 1 is FontSize x 1.111111 (1)
//   LineSpacing  (0)
//   HorzFormat   left | center | right | width (left);  VertFormat  top | center | bottom (top)
//   WordWrap     integer, on when not 0 (1)
//   StringID     key of the text in the text tables, empty group (none: empty text)
//   TextColor    hexadecimal ARGB (FFFFFFFF)
//
// A text object saves, after the 26-byte record of every object, its text as UTF-16 code units
// and a 16-bit 0, its current width and height (floats) and its text colour (u32), little-endian.
//
// Both hold their pictures as handles sharing the image manager's entries (nothing is copied;
// a room that unloads its images leaves the objects' pictures alive and valid). A picture the
// group does not have leaves the object with none: it then draws nothing, measures 0 and is
// never hit through it.
#pragma once

#include "spygame/scene/spy_object.h"

#include <memory>
#include <optional>
#include <string>

class aFont;
namespace GUI {
class StaticText;
class WidgetHost;
}

class CSpyObjImage : public CSpyObject {
public:
    explicit CSpyObjImage(const CSceneServices& services);
    ~CSpyObjImage() override;

    static const char* GetClassStaticName() { return "image"; }
    std::string GetClassName() const override { return GetClassStaticName(); }

    // The base copy; the picture and icon only when other is of the same kind.
    CSpyObject* CopyFrom(const CSpyObject& other) override;
    // The base keys, then Image (required) and its "_icon" picture when the group has one.
    void Create(const std::string& name, const std::string& group, aOptionsFile& section,
        const std::string& folder) override;
    // The whole picture at the position, colour, scale and angle (about the scaled centre).
    void Draw() override;
    // The icon at scale 1 and angle 0; without an icon the picture at scale 1 and the angle.
    void DrawIcon() override;
    // The pixel test: in icon mode with an icon, the icon at scale 1 (its pixels not weakened
    // by the colour); otherwise the picture at the current scale.
    bool HitTest(int x, int y) override;
    // In icon mode the icon's size (the picture's without one), unscaled; otherwise the
    // picture's size times the scale; 0 without a picture.
    float GetWidth() const override;
    float GetHeight() const override;

    // The pictures, or null when the object has none.
    const aImage* GetImage() const { return m_image ? &*m_image : nullptr; }
    const aImage* GetIcon() const { return m_icon ? &*m_icon : nullptr; }

protected:
    // Draws the picture with the object's blend mode ORed into the graph server's, restoring
    // the server's mode after.
    void DrawPicture(const aImage& picture, const aVector2* scale, float angle) const;

    std::optional<aImage> m_image;
    std::optional<aImage> m_icon;
};

class CSpyObjText : public CSpyObjImage {
public:
    // The factor between the mean of the two scales and the widget's font size.
    static constexpr float kFontScale = 0.5555555f;

    explicit CSpyObjText(const CSceneServices& services);
    ~CSpyObjText() override;

    static const char* GetClassStaticName() { return "text"; }
    std::string GetClassName() const override { return GetClassStaticName(); }

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    // As the image's; from another text object it also takes the text settings and makes a
    // widget of its own showing the same text (the clone works before its first Reset).
    CSpyObject* CopyFrom(const CSpyObject& other) override;
    void Create(const std::string& name, const std::string& group, aOptionsFile& section,
        const std::string& folder) override;
    // The picture, or a box of the colour over the current size; nothing when the colour is 0.
    void Draw() override;
    // The text, in the text colour.
    void DrawOverlay() override;
    // The image object draws no icon of a text.
    void DrawIcon() override {}
    // The widget's layout and hover timers; a pause does not stop it.
    void Update(float seconds) override;
    // The picture's pixel test; without a picture the widget's area (never with AlphaClick 255).
    bool HitTest(int x, int y) override;
    // The text settings again (size, text colour, font, formats, the StringID's text), then the
    // base reset.
    void Reset() override;
    // Moves the widget along, inset by the borders at the current scale.
    void SetPosition(aVector2 position) override;
    // Resizes the widget and scales its font and line spacing; with keepCentre about the centre.
    void SetScale(aVector2 scale, bool keepCentre) override;
    float GetWidth() const override { return m_currentWidth; }
    float GetHeight() const override { return m_currentHeight; }
    void SetText(const std::u16string& text) override;
    std::u16string GetText() const override;

    virtual void SetTextColor(u32 color) { m_currentTextColor = color; }
    // The widget's own font (null without one).
    virtual aFont* GetFont() const;
    u32 GetTextColor() const { return m_currentTextColor; }
    // The widget, or null before Create.
    GUI::StaticText* GetWidget() const { return m_widget.get(); }

private:
    // Makes the widget (named name), laid out on its own: no window, no scroll bars.
    void MakeWidget(const std::string& name);
    // The widget's formats, word wrap and font.
    void ApplyWidgetSettings();

    // Answers the widget's look-ups through the services; declared before the widget, which
    // points at it until it is gone.
    std::unique_ptr<GUI::WidgetHost> m_host;
    std::string m_fontName;
    float m_fontSize = 1;
    float m_lineSpacing = 0;
    i32 m_horzFormat = 1;
    i32 m_vertFormat = 3;
    std::string m_stringId;
    u32 m_textColor = 0xFFFFFFFF;
    i32 m_horzBorders = 0;
    i32 m_vertBorders = 0;
    bool m_wordWrap = true;
    std::shared_ptr<GUI::StaticText> m_widget;
    float m_currentWidth = 0;
    float m_currentHeight = 0;
    u32 m_currentTextColor = 0xFFFFFFFF;
};
