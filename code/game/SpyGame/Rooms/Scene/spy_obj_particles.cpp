#include "spygame/scene/spy_obj_particles.h"

#include "ox3k/gfx/a_particles.h"
#include "spygame/base/res_manager.h"

#include <algorithm>
#include <cmath>

CSpyObjParticles::CSpyObjParticles(const CSceneServices& services)
    : CSpyObject(services)
{
}

CSpyObjParticles::~CSpyObjParticles() = default;

void CSpyObjParticles::Create(const std::string& name, const std::string& group, aOptionsFile& section,
    const std::string& folder)
{
    CSpyObject::Create(name, group, section, folder);
    m_prototype = m_services.resources.GetParticle(name, group);
    m_system = m_prototype ? std::make_shared<aParticleSystem>(*m_prototype) : nullptr;
}

CSpyObject* CSpyObjParticles::CopyFrom(const CSpyObject& other)
{
    if (&other == this)
        return this;
    CSpyObject::CopyFrom(other);
    if (const auto* particles = dynamic_cast<const CSpyObjParticles*>(&other)) {
        m_prototype = particles->m_prototype;
        if (particles->m_system)
            m_system = std::make_shared<aParticleSystem>(*particles->m_system);
    }
    return this;
}

bool CSpyObjParticles::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    Record record;
    if (!ReadRecord(in, record))
        return false;
    const aVector2 old = m_scale;
    ApplyRecord(record);
    Rescale(old, m_scale);
    return true;
}

void CSpyObjParticles::Reset()
{
    if (m_system && m_prototype) {
        // What operator= takes, without letting the live particles die.
        m_system->params = m_prototype->params;
        m_system->boundsFlag = m_prototype->boundsFlag;
        m_system->setTexture(m_prototype->texture(), &m_prototype->sourceRect());
    }
    // The parameters are those of scale 1 again: the base reset scales them from there.
    m_scale = aVector2{1, 1};
    CSpyObject::Reset();
    if (m_system)
        m_system->update(5.0f);
    m_paused = false;
}

void CSpyObjParticles::Update(float seconds)
{
    if (m_paused || !m_system)
        return;
    m_system->update(seconds);
}

void CSpyObjParticles::Draw()
{
    if (m_system)
        m_system->render();
}

void CSpyObjParticles::SetPosition(aVector2 position)
{
    CSpyObject::SetPosition(position);
    if (m_system)
        m_system->moveTo(position.x, position.y);
}

void CSpyObjParticles::Restart()
{
    if (!m_system)
        return;
    m_system->killAll();
    m_system->boundsFlag = true;
    m_system->fire(m_position.x, m_position.y);
}

void CSpyObjParticles::SetScale(aVector2 scale, bool keepCentre)
{
    const aVector2 old = m_scale;
    CSpyObject::SetScale(scale, keepCentre);
    // The stored scale, not the requested one: a negative request is stored as 0, and the
    // parameters must follow what is stored.
    Rescale(old, m_scale);
}

namespace {

// A scale the parameters can be multiplied by: a loaded record may hold anything, and a
// parameter made infinite or not a number would never come back by a ratio.
float usableScale(float scale) { return std::isfinite(scale) && scale > 0 ? scale : 0.0f; }

} // namespace

void CSpyObjParticles::Rescale(aVector2 oldScale, aVector2 newScale)
{
    oldScale = {usableScale(oldScale.x), usableScale(oldScale.y)};
    newScale = {usableScale(newScale.x), usableScale(newScale.y)};
    if (!m_system || (oldScale.x == newScale.x && oldScale.y == newScale.y))
        return;
    aParticleSystem::Params& params = m_system->params;
    if (oldScale.x > 0) {
        const float rx = newScale.x / oldScale.x;
        params.emitterSize[0] *= rx;
        for (float& size : params.size)
            size *= rx;
        for (float& life : params.particleLife)
            life *= rx;
        const float clock = m_system->clock();
        for (aParticleSystem::Particle* p = m_system->liveParticles(); p; p = p->next) {
            p->size *= rx;
            p->sizeRate *= rx;
            // Lifetime and age both stretch: the time left scales by rx and the particle is as
            // far through its life as before.
            p->life *= rx;
            p->birth = clock - (clock - p->birth) * rx;
        }
    } else if (m_prototype) {
        // Everything scaled by 0 is 0: there is nothing to take a ratio of.
        const aParticleSystem::Params& source = m_prototype->params;
        params.emitterSize[0] = source.emitterSize[0] * newScale.x;
        for (int i = 0; i < 3; ++i)
            params.size[i] = source.size[i] * newScale.x;
        for (int i = 0; i < 2; ++i)
            params.particleLife[i] = source.particleLife[i] * newScale.x;
    }
    if (oldScale.y > 0)
        params.emitterSize[1] *= newScale.y / oldScale.y;
    else if (m_prototype)
        params.emitterSize[1] = m_prototype->params.emitterSize[1] * newScale.y;
}

void CSpyObjParticles::SetColor(u32 color)
{
    CSpyObject::SetColor(color);
    if (!m_system)
        return;
    // r, g, b, a as the parameters hold them.
    const float tint[4] = {static_cast<float>((color >> 16) & 0xFF) * (1.0f / 255.0f),
        static_cast<float>((color >> 8) & 0xFF) * (1.0f / 255.0f), static_cast<float>(color & 0xFF) * (1.0f / 255.0f),
        static_cast<float>(color >> 24) * (1.0f / 255.0f)};
    aParticleSystem::Params& params = m_system->params;
    const aParticleSystem::Params& defined = m_prototype ? m_prototype->params : params;
    for (int c = 0; c < 4; ++c) {
        params.startColor[c] = std::min(defined.startColor[c], tint[c]);
        params.endColor[c] = std::min(defined.endColor[c], tint[c]);
    }
    for (aParticleSystem::Particle* p = m_system->liveParticles(); p; p = p->next)
        for (int c = 0; c < 4; ++c)
            p->color[c] = std::min(p->color[c], tint[c]);
}

float CSpyObjParticles::GetWidth() const
{
    if (!m_system || m_system->liveCount == 0)
        return 0;
    return static_cast<float>(std::max<i16>(m_system->bounds.width, 0));
}

float CSpyObjParticles::GetHeight() const
{
    if (!m_system || m_system->liveCount == 0)
        return 0;
    return static_cast<float>(std::max<i16>(m_system->bounds.height, 0));
}

bool CSpyObjParticles::HitTest(int x, int y)
{
    if (m_alphaClick == 255 || !m_system || m_system->liveCount == 0)
        return false;
    const aParticleSystem::Bounds& box = m_system->bounds;
    const int px = static_cast<i16>(x);
    const int py = static_cast<i16>(y);
    return box.x <= px && px < box.x + box.width && box.y <= py && py < box.y + box.height;
}

bool CSpyObjParticles::IsPlaying() const
{
    return m_system && (m_system->liveCount > 0 || m_system->emitting);
}
