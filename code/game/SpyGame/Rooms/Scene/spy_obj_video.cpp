/*
 * Plays a Theora video as a scene object: Create only builds the player, Restart, which the base
 * Reset calls, opens the file, then Update advances it and Draw paints it with the base's
 * placement.
 */
#include "spygame/scene/spy_obj_video.h"

#include "ox3k/gfx/a_video.h"

CSpyObjVideo::CSpyObjVideo(const CSceneServices& services)
    : CSpyObject(services)
{
}

CSpyObjVideo::~CSpyObjVideo() = default;

void CSpyObjVideo::Create(const std::string& name, const std::string& group, aOptionsFile& section,
    const std::string& folder)
{
    CSpyObject::Create(name, group, section, folder);
    m_video = std::make_shared<aTheoraVideo>(m_services.graph);
}

CSpyObject* CSpyObjVideo::CopyFrom(const CSpyObject& other)
{
    if (&other == this)
        return this;
    CSpyObject::CopyFrom(other);
    // The copy gets a new player, so the two objects never share playback state.
    if (const auto* video = dynamic_cast<const CSpyObjVideo*>(&other); video && video->m_video)
        m_video = std::make_shared<aTheoraVideo>(m_services.graph);
    return this;
}

void CSpyObjVideo::Restart()
{
    if (m_video)
        m_video->open(m_folder + "Video/" + m_name + ".ogg", true);
}

void CSpyObjVideo::Update(float seconds)
{
    if (m_paused || !m_video)
        return;
    m_video->update(seconds);
}

void CSpyObjVideo::Draw()
{
    // A file that failed to open leaves the player's texture as it was: nothing to show.
    if (m_video && m_video->isOpen())
        m_video->draw(m_position.x, m_position.y, m_color, nullptr, &m_scale, m_angle);
}

float CSpyObjVideo::GetWidth() const
{
    // Must include the scale, since the base SetScale divides it out again: 640 pixels at 0.5 give
    // 320, and 320 / 0.5 is 640.
    return m_video ? static_cast<float>(m_video->getWidth()) * m_scale.x : 0.0f;
}

float CSpyObjVideo::GetHeight() const
{
    return m_video ? static_cast<float>(m_video->getHeight()) * m_scale.y : 0.0f;
}

// Pausing does not change the answer.
bool CSpyObjVideo::IsPlaying() const { return m_video && m_video->isOpen(); }
