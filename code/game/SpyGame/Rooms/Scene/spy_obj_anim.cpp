/*
 * Scene objects whose picture is an animation, once over aAnim and once over aAdvAnim. Create
 * looks up the main animation by the object's name and an optional icon by the name with a suffix,
 * and the object keeps its own copies of both. Playing, frame counts and frame changes follow the
 * main animation, while icon mode moves hit tests and sizes to the icon, or to the main animation
 * when there is no icon. Saving and loading use one fixed field order: the base record, the main
 * animation's state, a flag byte, then the icon's state if the flag is 1.
 */
#include "spygame/scene/spy_obj_anim.h"

#include "ox3k/gfx/a_adv_anim.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_anim.h"
#include "spygame/base/anim_manager.h"
#include "spygame/base/res_manager.h"

#include <algorithm>

namespace {

// Icons keep their own size whatever the object's m_scale is.
const aVector2 kUnscaled{1, 1};

// The icon's name in the managers.
std::string iconName(const std::string& name) { return name + "_icon"; }

// An advanced animation's Width or Height as a size: negative values of a definition measure 0.
float sizeOf(i32 value) { return static_cast<float>(std::max<i32>(value, 0)); }

} // namespace

// ---------------------------------------------------------------------------------------------
// CSpyObjAnimation

CSpyObjAnimation::CSpyObjAnimation(const CSceneServices& services)
    : CSpyObject(services)
{
}

CSpyObjAnimation::~CSpyObjAnimation() = default;

void CSpyObjAnimation::Create(const std::string& name, const std::string& group, aOptionsFile& section,
    const std::string& folder)
{
    CSpyObject::Create(name, group, section, folder);
    CAnimManager& anims = m_services.resources.GetAnimManager();
    // A missing animation is logged by the manager.
    const aAnim* anim = anims.GetAnimation(name, group);
    // A copy, because the frame and the mode change with this object's playback and must not move
    // the manager's animation or other objects made from it.
    m_anim = anim ? std::make_shared<aAnim>(*anim) : nullptr;
    m_icon = nullptr;
    // The icon is optional, so its presence is asked first: GetAnimation alone would log each
    // object without one as missing an animation.
    if (anims.HasAnimation(iconName(name), group))
        m_icon = std::make_shared<aAnim>(*anims.GetAnimation(iconName(name), group));
}

CSpyObject* CSpyObjAnimation::CopyFrom(const CSpyObject& other)
{
    if (&other == this)
        return this;
    CSpyObject::CopyFrom(other);
    // A source of another class passes on only what the base copies. One of this class gives fresh
    // copies, so the two objects then play independently; a picture the source lacks leaves this
    // object's as it was.
    if (const auto* from = dynamic_cast<const CSpyObjAnimation*>(&other)) {
        if (from->m_anim)
            m_anim = std::make_shared<aAnim>(*from->m_anim);
        if (from->m_icon)
            m_icon = std::make_shared<aAnim>(*from->m_icon);
    }
    return this;
}

void CSpyObjAnimation::Draw()
{
    if (m_anim)
        m_anim->draw(m_position, m_color, &m_scale, m_angle);
}

void CSpyObjAnimation::DrawIcon()
{
    // The fixed colour and scale stand in for m_color and m_scale, so tinting, fading or resizing
    // the object does not reach its icon view. The angle still applies.
    if (const aAnim* shown = m_icon ? m_icon.get() : m_anim.get())
        shown->draw(m_position, 0xFFFFFFFF, &kUnscaled, m_angle);
}

void CSpyObjAnimation::Update(float seconds)
{
    if (m_paused)
        return;
    if (m_anim)
        m_anim->update(seconds);
    // The icon's time runs only while it is the picture in use; outside icon mode it rests on its
    // frame. The main animation advances in both modes.
    if (m_iconMode && m_icon)
        m_icon->update(seconds);
}

bool CSpyObjAnimation::HitTest(int x, int y)
{
    const bool icon = m_iconMode && m_icon;
    const aAnim* picture = icon ? m_icon.get() : m_anim.get();
    if (!picture)
        return false;
    const HitPicture hit{picture->getWidth(), picture->getHeight(), icon ? kUnscaled : m_scale, !icon};
    // The sprite reads its frame's rectangle of a larger picture: a point outside the frame
    // (only a scale loaded as negative gets there) must not read a neighbour's pixels.
    return PictureHitTest(x, y, hit, [&](int px, int py) {
        // For a frame of 40 by 30, px runs from 0 to 39 and py from 0 to 29; a point beyond that
        // yields pixel 0 without a read.
        const bool inside = px >= 0 && py >= 0 && px < static_cast<int>(hit.width) && py < static_cast<int>(hit.height);
        return inside ? picture->getPixel(px, py) : 0u;
    });
}

float CSpyObjAnimation::GetWidth() const
{
    // Icon mode measures the picture unscaled, as DrawIcon draws it. An animation 40 wide at a
    // scale of 1.5 measures 60 normally, but 40 when it stands in for a missing icon.
    if (m_iconMode) {
        const aAnim* shown = m_icon ? m_icon.get() : m_anim.get();
        return shown ? static_cast<float>(shown->getWidth()) : 0.0f;
    }
    return m_anim ? static_cast<float>(m_anim->getWidth()) * m_scale.x : 0.0f;
}

float CSpyObjAnimation::GetHeight() const
{
    if (m_iconMode) {
        const aAnim* shown = m_icon ? m_icon.get() : m_anim.get();
        return shown ? static_cast<float>(shown->getHeight()) : 0.0f;
    }
    return m_anim ? static_cast<float>(m_anim->getHeight()) * m_scale.y : 0.0f;
}

void CSpyObjAnimation::Restart()
{
    // The main animation's mode decides for both; an icon without a main animation goes by its
    // own.
    const aAnim* leader = m_anim ? m_anim.get() : m_icon.get();
    if (!leader)
        return;
    // An animation that plays backwards has to begin at its last frame. Both pictures are sent to
    // the same end, even if the icon's own mode differs.
    const bool backwards = (leader->initialMode & aAnim::kBackwards) != 0;
    for (aAnim* anim : {m_anim.get(), m_icon.get()}) {
        if (!anim)
            continue;
        if (backwards)
            anim->lastFrame();
        else
            anim->firstFrame();
        anim->play();
    }
}

int CSpyObjAnimation::GetFrameCount() const { return m_anim ? m_anim->getFrameCount() : 0; }

int CSpyObjAnimation::GetFrame() const { return m_anim ? m_anim->getFrame() : 0; }

// A number out of range leaves the current frame alone. Without the check the cast would wrap:
// 65536 would become frame 0, and -1 frame 65535.
void CSpyObjAnimation::SetFrame(int frame)
{
    // Frame numbers are 16-bit; anything outside is no frame of the animation.
    if (m_anim && frame >= 0 && frame <= 0xFFFF)
        m_anim->setFrame(static_cast<u16>(frame), 0);
}

// A paused object counts as not playing even though its animation has not stopped, since Update
// passes it no time.
bool CSpyObjAnimation::IsPlaying() const { return m_anim && !m_anim->stopped && !m_paused; }

void CSpyObjAnimation::SetPlayMode(i32 mode)
{
    if (m_anim)
        m_anim->initialMode = mode;
    if (m_icon)
        m_icon->initialMode = mode;
}

// LoadSelf must read these fields in the same order and widths. A missing main animation is
// written as zeros to keep the layout: 7 bytes after the base record, or 13 with an icon.
void CSpyObjAnimation::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    WriteRecord(out);
    out.writeU16(m_anim ? m_anim->getFrame() : 0);
    out.writeU32(m_anim ? static_cast<u32>(m_anim->initialMode) : 0);
    out.writeU8(m_icon ? 1 : 0);
    if (m_icon) {
        out.writeU16(m_icon->getFrame());
        out.writeU32(static_cast<u32>(m_icon->initialMode));
    }
}

// Everything is read into locals and checked once before anything is applied, so a record cut
// short returns false and leaves the object unchanged.
bool CSpyObjAnimation::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    Record record;
    u16 frame = 0;
    u32 mode = 0;
    u8 hasIcon = 0;
    u16 iconFrame = 0;
    u32 iconMode = 0;
    ReadRecord(in, record);
    in.readU16(frame);
    in.readU32(mode);
    in.readU8(hasIcon);
    // The icon's bytes belong to the record whether or not the object still has an icon.
    if (hasIcon == 1) {
        in.readU16(iconFrame);
        in.readU32(iconMode);
    }
    if (in.failed())
        return false;

    ApplyRecord(record);
    SetFrame(frame);
    if (m_anim)
        m_anim->initialMode = static_cast<i32>(mode);
    // An icon state saved for an object that no longer has an icon is dropped here, after its
    // bytes were consumed.
    if (hasIcon == 1 && m_icon) {
        m_icon->setFrame(iconFrame, 0);
        m_icon->initialMode = static_cast<i32>(iconMode);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// CSpyObjAdvAnim

CSpyObjAdvAnim::CSpyObjAdvAnim(const CSceneServices& services)
    : CSpyObject(services)
{
}

CSpyObjAdvAnim::~CSpyObjAdvAnim() = default;

void CSpyObjAdvAnim::Create(const std::string& name, const std::string& group, aOptionsFile& section,
    const std::string& folder)
{
    CSpyObject::Create(name, group, section, folder);
    // Cleared before the manager is asked for, so that creating the object again without a manager
    // leaves no animation from the earlier call.
    m_anim = nullptr;
    m_icon = nullptr;
    // No manager when the engine's resources are not started: there is nothing to look up.
    aAdvAnimManager* anims = m_services.resources.GetAdvAnimManager();
    if (!anims)
        return;
    // A missing animation is logged by the manager.
    if (const aAdvAnim* anim = anims->GetAnimation(name, group))
        m_anim = std::make_shared<aAdvAnim>(*anim);
    if (anims->HasAnimation(iconName(name), group))
        m_icon = std::make_shared<aAdvAnim>(*anims->GetAnimation(iconName(name), group));
}

CSpyObject* CSpyObjAdvAnim::CopyFrom(const CSpyObject& other)
{
    if (&other == this)
        return this;
    CSpyObject::CopyFrom(other);
    if (const auto* from = dynamic_cast<const CSpyObjAdvAnim*>(&other)) {
        if (from->m_anim)
            m_anim = std::make_shared<aAdvAnim>(*from->m_anim);
        if (from->m_icon)
            m_icon = std::make_shared<aAdvAnim>(*from->m_icon);
    }
    return this;
}

void CSpyObjAdvAnim::Draw()
{
    if (m_anim)
        m_anim->Draw(&m_position, m_color, &m_scale, m_angle);
}

void CSpyObjAdvAnim::DrawIcon()
{
    if (const aAdvAnim* shown = m_icon ? m_icon.get() : m_anim.get())
        shown->Draw(&m_position, 0xFFFFFFFF, &kUnscaled, m_angle);
}

void CSpyObjAdvAnim::Update(float seconds)
{
    if (m_paused)
        return;
    if (m_anim)
        m_anim->Update(seconds);
    if (m_iconMode && m_icon)
        m_icon->Update(seconds);
}

bool CSpyObjAdvAnim::HitTest(int x, int y)
{
    const bool icon = m_iconMode && m_icon;
    const aAdvAnim* picture = icon ? m_icon.get() : m_anim.get();
    if (!picture)
        return false;
    // The clamp in sizeOf comes before the conversion: a Width of -5 becomes 0, whereas a negative
    // float has no defined value as a u32.
    const HitPicture hit{static_cast<u32>(sizeOf(picture->width())), static_cast<u32>(sizeOf(picture->height())),
        icon ? kUnscaled : m_scale, !icon};
    return PictureHitTest(x, y, hit, [picture](int px, int py) { return picture->GetPixel(px, py); });
}

float CSpyObjAdvAnim::GetWidth() const
{
    if (m_iconMode) {
        const aAdvAnim* shown = m_icon ? m_icon.get() : m_anim.get();
        return shown ? sizeOf(shown->width()) : 0.0f;
    }
    return m_anim ? sizeOf(m_anim->width()) * m_scale.x : 0.0f;
}

float CSpyObjAdvAnim::GetHeight() const
{
    if (m_iconMode) {
        const aAdvAnim* shown = m_icon ? m_icon.get() : m_anim.get();
        return shown ? sizeOf(shown->height()) : 0.0f;
    }
    return m_anim ? sizeOf(m_anim->height()) * m_scale.y : 0.0f;
}

// The icon is started even outside icon mode, though Update does not advance it until that mode is
// on.
void CSpyObjAdvAnim::Restart()
{
    if (m_anim)
        m_anim->Play();
    if (m_icon)
        m_icon->Play();
}

int CSpyObjAdvAnim::GetFrameCount() const { return m_anim ? m_anim->totalFrames() : 0; }

void CSpyObjAdvAnim::SetFrame(int frame)
{
    if (m_anim)
        m_anim->SetFrame(frame);
}

bool CSpyObjAdvAnim::IsPlaying() const { return m_anim && m_anim->IsPlaying() && !m_paused; }

namespace {

// A null animation writes zeros, so a state takes 6 bytes either way: two flags and a 32-bit frame
// number. readAdvState mirrors this order.
void writeAdvState(aByteWriter& out, const aAdvAnim* anim)
{
    out.writeU8(anim && anim->pingPong() ? 1 : 0);
    out.writeU8(anim && anim->reverse() ? 1 : 0);
    out.writeU32(anim ? static_cast<u32>(anim->frameNumber()) : 0);
}

struct AdvState {
    u8 pingPong = 0;
    u8 reverse = 0;
    u32 frame = 0;
};

// Failed reads are not reported from here; the caller checks the reader once after its last field.
void readAdvState(aByteReader& in, AdvState& state)
{
    in.readU8(state.pingPong);
    in.readU8(state.reverse);
    in.readU32(state.frame);
}

} // namespace

void CSpyObjAdvAnim::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    WriteRecord(out);
    writeAdvState(out, m_anim.get());
    out.writeU8(m_icon ? 1 : 0);
    if (m_icon)
        writeAdvState(out, m_icon.get());
}

bool CSpyObjAdvAnim::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    Record record;
    AdvState main;
    AdvState icon;
    u8 hasIcon = 0;
    ReadRecord(in, record);
    readAdvState(in, main);
    in.readU8(hasIcon);
    // The icon's bytes belong to the record whether or not the object still has an icon.
    if (hasIcon == 1)
        readAdvState(in, icon);
    if (in.failed())
        return false;

    ApplyRecord(record);
    if (m_anim) {
        // Any non-zero byte turns these flags on, while the icon flag must be exactly 1.
        m_anim->setPingPong(main.pingPong != 0);
        m_anim->SetReverse(main.reverse != 0);
    }
    // Outside the block above because SetFrame itself does nothing without a main animation.
    SetFrame(static_cast<int>(main.frame));
    if (hasIcon == 1 && m_icon) {
        m_icon->setPingPong(icon.pingPong != 0);
        m_icon->SetReverse(icon.reverse != 0);
        m_icon->SetFrame(static_cast<i32>(icon.frame));
    }
    return true;
}
