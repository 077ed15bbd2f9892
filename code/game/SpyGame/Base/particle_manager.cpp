/*
 * Keeps particle prototypes in a map by resource key: LoadFile builds one from a ".psys" file,
 * GetParticle and HasParticle look it up, UnloadFile drops it. SetImageManager has to come first,
 * since LoadFile builds nothing without an image manager.
 */
#include "spygame/base/particle_manager.h"

#include "ox3k/util/a_log.h"

CParticleManager::~CParticleManager() = default;

void CParticleManager::SetImageManager(aImageManager* images, const std::string& textureGroup)
{
    m_images = images;
    m_textureGroup = textureGroup;
}

std::string CParticleManager::GetNameFromLine(const std::string& line) { return line; }

void CParticleManager::LoadFile(const std::string& folder, const std::string& line, const std::string& group)
{
    if (!m_images) {
        a_log("CParticleManager. Class Not Initialized!");
        return;
    }
    // The group is part of the key: "Smoke" in group "RoomA" becomes "Smoke:RoomA", so one name
    // can be loaded once per group. Loading a key again keeps the first prototype and sends no
    // item notification.
    const std::string key = MakeResourceKey(line, group);
    if (m_prototypes.find(key) != m_prototypes.end()) {
        a_log("CParticleManager. Particle with name \"%s\" already loaded!", (line + ".psys").c_str());
        return;
    }
    auto prototype = std::make_shared<aParticleSystem>(folder + line + ".psys", m_images, m_textureGroup);
    prototype->killAll();
    m_prototypes.emplace(key, std::move(prototype));
    NotifyItemLoaded(line);
}

bool CParticleManager::UnloadFile(const std::string& line, const std::string& group)
{
    const auto it = m_prototypes.find(MakeResourceKey(line.substr(0, line.find(' ')), group));
    if (it == m_prototypes.end())
        return false;
    m_prototypes.erase(it);
    return true;
}

// The pointer is borrowed from the map's shared pointer, so the caller must not delete it. A miss
// is logged and gives null; HasParticle asks the same without logging.
aParticleSystem* CParticleManager::GetParticle(const std::string& name, const std::string& group)
{
    const auto it = m_prototypes.find(MakeResourceKey(name, group));
    if (it != m_prototypes.end())
        return it->second.get();
    if (group.empty())
        a_log("CParticleManager. Cannot find particle: %s", name.c_str());
    else
        a_log("CParticleManager. Cannot find particle: %s : %s", name.c_str(), group.c_str());
    return nullptr;
}

bool CParticleManager::HasParticle(const std::string& name, const std::string& group) const
{
    return m_prototypes.find(MakeResourceKey(name, group)) != m_prototypes.end();
}
