// The two animated kinds of scene object that play frames:
//
//   CSpyObjAnimation ("animation")      a sprite animation of the game's animation manager
//                                       (CAnimManager), stepped by its play mode
//   CSpyObjAdvAnim   ("adv_animation")  an advanced animation of the engine's manager
//                                       (aAdvAnimManager), blocks run by a play list
//
// Each takes the animation stored under its own name in its group, and the one named like it
// followed by "_icon" when there is one, and plays private copies of them, so that several
// objects show one animation independently. The icon animation stands for the main one while
// the object is in icon mode (size and hit test) and when an item draws it as an inventory icon.
//
// An animation missing from its manager is logged there when Create asks for it; the object
// then has nothing to draw, advance or hit, measures 0 x 0 and has no frames, but still saves
// and loads records of the full layout.
//
// Extra save bytes after the 26-byte record of CSpyObject, little-endian:
//
//   animation      u16 frame, u32 play mode, u8 icon flag (1 with an icon, else 0), and with
//                  the icon its u16 frame and u32 play mode
//   adv_animation  u8 ping-pong, u8 reverse, u32 frame number, u8 icon flag, and with the icon
//                  its ping-pong, reverse and frame number the same way
//
// A load reads every byte of the record, the icon's included even when the object has no icon
// any more, before it applies any of it.
#pragma once

#include "spygame/scene/spy_object.h"

#include <memory>

class aAdvAnim;
class aAnim;

class CSpyObjAnimation : public CSpyObject {
public:
    explicit CSpyObjAnimation(const CSceneServices& services);
    ~CSpyObjAnimation() override;

    static const char* GetClassStaticName() { return "animation"; }
    std::string GetClassName() const override { return GetClassStaticName(); }

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    // The common state, then copies of the other's animations (each only when it has one).
    CSpyObject* CopyFrom(const CSpyObject& other) override;
    // The common keys, then copies of the animation "name" and, when stored, "name_icon" of the
    // group.
    void Create(const std::string& name, const std::string& group, aOptionsFile& section,
        const std::string& folder) override;
    // The main animation at the position, with the current colour, scale and angle.
    void Draw() override;
    // The icon animation (the main one without it) at the position, unscaled and untinted, at
    // the current angle.
    void DrawIcon() override;
    // Nothing while paused; the icon animation advances too while in icon mode.
    void Update(float seconds) override;
    // The pixel test on the current frame: the icon's at scale 1 in icon mode (when there is an
    // icon), else the main animation's at the current scale, weakened by the colour's alpha.
    bool HitTest(int x, int y) override;
    // The current frame's size: the icon's (else the main one's) unscaled in icon mode, the main
    // animation's times the scale otherwise.
    float GetWidth() const override;
    float GetHeight() const override;
    // Both animations to their last frame when the main play mode runs backwards, else to their
    // first, and played from there in their play modes.
    void Restart() override;
    // The main animation's frames (0 without one).
    int GetFrameCount() const override;
    int GetFrame() const override;
    // Makes the main animation's frame current (ignored outside its frames).
    void SetFrame(int frame) override;
    // The main animation runs and the object is not paused.
    bool IsPlaying() const override;
    // The mode word (aAnim::kLoop, kBackwards, kPingPong) both animations start from at the next
    // Restart.
    virtual void SetPlayMode(i32 mode);

private:
    std::shared_ptr<aAnim> m_anim;
    std::shared_ptr<aAnim> m_icon;
};

class CSpyObjAdvAnim : public CSpyObject {
public:
    explicit CSpyObjAdvAnim(const CSceneServices& services);
    ~CSpyObjAdvAnim() override;

    static const char* GetClassStaticName() { return "adv_animation"; }
    std::string GetClassName() const override { return GetClassStaticName(); }

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    // The common state, then copies of the other's animations (each only when it has one).
    CSpyObject* CopyFrom(const CSpyObject& other) override;
    // The common keys, then copies of the advanced animation "name" and, when stored,
    // "name_icon" of the group.
    void Create(const std::string& name, const std::string& group, aOptionsFile& section,
        const std::string& folder) override;
    void Draw() override;
    void DrawIcon() override;
    void Update(float seconds) override;
    // As the animation's, on the animation's Width x Height with the pixels of its current frame
    // in animation space.
    bool HitTest(int x, int y) override;
    // The animation's Width and Height: the icon's (else the main one's) unscaled in icon mode,
    // the main animation's times the scale otherwise.
    float GetWidth() const override;
    float GetHeight() const override;
    // Both animations play from the start of their play lists.
    void Restart() override;
    // The frames of the main animation's play list (0 without one). GetFrame stays the base's.
    int GetFrameCount() const override;
    // Jumps the main animation to the frame number (ignored while it is not playing).
    void SetFrame(int frame) override;
    // The main animation plays, unpaused, and the object is not paused.
    bool IsPlaying() const override;

private:
    std::shared_ptr<aAdvAnim> m_anim;
    std::shared_ptr<aAdvAnim> m_icon;
};
