// CSpyObject: the drawable unit of a room, one section of the room's "objects.ini", and the
// base of the seven kinds of scene object (class key in parentheses):
//
//   CSpyObject        ("object")         an invisible anchor of size 0; draws nothing, never hit
//   CSpyObjImage      ("image")          a picture of the room's group, hit pixel by pixel
//   CSpyObjText       ("text")           a text on a GUI static text, over a picture or a box
//   CSpyObjAnimation  ("animation")      a frame animation
//   CSpyObjAdvAnim    ("adv_animation")  an advanced animation
//   CSpyObjParticles  ("particles")      a particle system
//   CSpyObjVideo      ("video")          an Ogg Theora video
//
// The room's object manager (CSpyObjManager) makes an object by its class key, calls Create
// once with the reader positioned on the object's section, owns it and saves it. Items draw,
// update, reset and hit-test the objects they show.
//
// An object keeps its initial values (from the ini) apart from its current ones: Create sets
// only the initial values; Reset, which the owning item calls at every room reset, copies them
// into the current ones through the virtual setters, so that kinds move, tint and scale their
// engine resources along.
//
// Saved inside the manager's record (never as an entity of its own), as the 26-byte record
//
//   offset 0 position x, 4 position y, 8 scale x, 12 scale y (floats), 16 colour (u32 ARGB),
//   20 angle (float, radians), 24 icon mode (0/1), 25 paused (0/1)
//
// little-endian, followed by the extra bytes of its kind. A load reads the whole record before
// it applies any of it: a record that does not read whole leaves the object as it was.
#pragma once

#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_bytes.h"
#include "spygame/base/save_container.h"

#include <string>

class aGraphServer;
class aOptionsFile;
class aParticleSystem;
class CResManager;
namespace GUI {
class Server;
}

// The services scene objects draw and look resources up with. Owned by whoever owns the
// objects' manager (the game, or a test); it must outlive every object made with it.
struct CSceneServices {
    // Images, animations, particle prototypes, advanced animations, texts and the primitive
    // drawer.
    CResManager& resources;
    // The blend mode images draw with, and the device videos draw on.
    aGraphServer& graph;
    // The fonts of text objects; null when the GUI is not started (text objects have no font).
    GUI::Server* gui = nullptr;
    // The pixel-hit threshold of objects without an AlphaClick key: the low 8 bits of the game's
    // setting "alphaClick", which every room's services put here (CRoomServices).
    u8 alphaClick = 6;
};

class CSpyObject : public SaveLoadEntity {
public:
    static constexpr std::size_t kRecordSize = 26;

    explicit CSpyObject(const CSceneServices& services);
    ~CSpyObject() override;

    static const char* GetClassStaticName() { return "object"; }

    // The 26-byte record; kinds write their extras after it.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    // Objects own no records of their own.
    void SaveChildren(SaveLoadSystem& system) override;
    void LoadChildren(SaveLoadSystem& system) override;

    // Copies the common state of another object (of any kind); nothing when other is this.
    // The folder and the paused flag are not copied; kinds copy their resources after it.
    virtual CSpyObject* CopyFrom(const CSpyObject& other);
    virtual std::string GetClassName() const { return GetClassStaticName(); }
    // Reads the keys every kind shares from the reader's current section (X and Y must be
    // there; the rest have defaults); the width and height fields become 0.
    virtual void Create(const std::string& name, const std::string& group, aOptionsFile& section,
        const std::string& folder);
    virtual void Draw() {}
    // Drawn after Draw (text objects draw their text here).
    virtual void DrawOverlay() {}
    // The object as an item shows it as an inventory icon.
    virtual void DrawIcon() {}
    virtual void Update(float seconds);
    // Screen coordinates; only their low 16 bits count, as signed numbers. The base tests the
    // rectangle of the position and GetWidth x GetHeight, right and bottom edges out.
    virtual bool HitTest(int x, int y);
    // Back to the initial position, colour and scale, out of icon mode, angle 0, restarted and
    // not paused, each through the virtual setters.
    virtual void Reset();

    virtual aVector2 GetPosition() const { return m_position; }
    virtual aVector2 GetInitialPosition() const { return m_initialPosition; }
    virtual void SetPosition(aVector2 position) { m_position = position; }
    virtual float GetAngle() const { return m_angle; }
    virtual void SetAngle(float angle) { m_angle = angle; }
    virtual aVector2 GetScale() const { return m_scale; }
    virtual aVector2 GetInitialScale() const { return m_initialScale; }
    // Each component below 0 (or not a number) becomes 0. With keepCentre the object grows or
    // shrinks about its centre (the position moves through SetPosition).
    virtual void SetScale(aVector2 scale, bool keepCentre);
    virtual u32 GetColor() const { return m_color; }
    virtual u32 GetInitialColor() const { return m_initialColor; }
    virtual void SetColor(u32 color) { m_color = color; }
    virtual float GetWidth() const { return m_scale.x * static_cast<float>(m_width); }
    virtual float GetHeight() const { return m_scale.y * static_cast<float>(m_height); }
    virtual void SetIconMode(bool iconMode) { m_iconMode = iconMode; }
    virtual bool IsIconMode() const { return m_iconMode; }
    virtual void SetText(const std::u16string& text);
    virtual std::u16string GetText() const { return {}; }
    virtual void Restart() {}
    virtual void SetPaused(bool paused) { m_paused = paused; }
    virtual int GetFrameCount() const { return 1; }
    virtual int GetFrame() const { return 1; }
    virtual void SetFrame(int frame);
    virtual bool IsPlaying() const { return false; }
    virtual aParticleSystem* GetParticleSystem() { return nullptr; }

    std::string GetName() const { return m_name; }
    // The name a clone takes (the manager's CloneObject), its initial position and colour.
    void SetName(const std::string& name) { m_name = name; }
    void SetInitialPosition(aVector2 position) { m_initialPosition = position; }
    void SetInitialColor(u32 color) { m_initialColor = color; }
    const std::string& GetGroup() const { return m_group; }
    const std::string& GetFolder() const { return m_folder; }
    u8 GetAlphaClick() const { return m_alphaClick; }
    i32 GetBlendMode() const { return m_blendMode; }
    bool IsPaused() const { return m_paused; }

protected:
    // The current state the 26-byte record holds.
    struct Record {
        aVector2 position;
        aVector2 scale;
        u32 color = 0;
        float angle = 0;
        bool iconMode = false;
        bool paused = false;
    };
    // Reads the 26 bytes; false (the reader failed) when they are not all there.
    static bool ReadRecord(aByteReader& in, Record& record);
    void WriteRecord(aByteWriter& out) const;
    // Stores a record read whole into the fields, without the setters.
    void ApplyRecord(const Record& record);

    // Optional keys of the reader's current section, their default when absent. A value that
    // is not a decimal number in full (or not hexadecimal ARGB) is logged and gives the
    // default too.
    float ReadNumberKey(const aOptionsFile& section, const std::string& key, float fallback) const;
    u32 ReadColorKey(const aOptionsFile& section, const std::string& key, u32 fallback) const;

    // A picture the pixel hit test reads: its size in pixels, the scale it is drawn at, and
    // whether the current colour's alpha weakens its pixels (the main picture, not an icon).
    struct HitPicture {
        u32 width = 0;
        u32 height = 0;
        aVector2 scale{1, 1};
        bool weakenByColor = true;
    };
    // The pixel-exact hit test of image, text, animation and advanced-animation objects:
    // the point turned back by the angle about the picture's centre must lie in the scaled
    // picture (left and top edges in, right and bottom out); then AlphaClick 0 hits, 255 never
    // does, and any other value hits when the alpha of the pixel under the point (weakened by
    // the colour's alpha for the main picture) reaches it. pixelAt(px, py) gives the ARGB pixel
    // of the unscaled picture.
    template <class PixelAt>
    bool PictureHitTest(int x, int y, const HitPicture& picture, PixelAt&& pixelAt) const;

    const CSceneServices& m_services;
    std::string m_name;
    std::string m_group;
    std::string m_folder;
    aVector2 m_initialPosition;
    u32 m_width = 0;
    u32 m_height = 0;
    aVector2 m_initialScale{1, 1};
    u32 m_initialColor = 0xFFFFFFFF;
    u8 m_alphaClick = 0;
    i32 m_blendMode = 0;
    aVector2 m_position;
    aVector2 m_scale{1, 1};
    u32 m_color = 0xFFFFFFFF;
    float m_angle = 0;
    bool m_iconMode = false;
    bool m_paused = false;

private:
    // The rectangle part of the pixel test: the point (turned back by the angle) inside the
    // picture's rectangle, as picture pixels; false when outside.
    bool PicturePoint(int x, int y, const HitPicture& picture, int& px, int& py) const;
};

template <class PixelAt>
bool CSpyObject::PictureHitTest(int x, int y, const HitPicture& picture, PixelAt&& pixelAt) const
{
    int px = 0;
    int py = 0;
    if (!PicturePoint(x, y, picture, px, py) || m_alphaClick == 255)
        return false;
    if (m_alphaClick == 0)
        return true;
    u32 alpha = pixelAt(px, py) >> 24;
    if (picture.weakenByColor)
        alpha = static_cast<u32>(static_cast<float>(m_color >> 24) / 255.0f * static_cast<float>(alpha));
    return alpha >= m_alphaClick;
}
