// CParticleManager: the particle-system prototypes of the game, one per ".psys" definition named
// in particle lists. A particle list has one definition name per line, without the extension:
// the line "sparks" of "particles:_particles.list" reads "particles:sparks.psys". Each
// definition's texture is looked up in the image manager under the manager's texture group.
//
// A prototype is stored under the line, or under "line:group" for a group (keys ignore ASCII
// case, see resource_key.h), and rests idle: no live particles, not emitting. It is shared:
// most users copy it (aParticleSystem's copy constructor) and fire their copy, while a few
// drive the prototype itself.
//
// Queued lists load through aBaseManager like the other resource managers; each loaded
// definition is reported to the item-loaded callback with its name. Main thread only.
#pragma once

#include "ox3k/gfx/a_particles.h"
#include "ox3k/util/a_base_manager.h"
#include "spygame/base/resource_key.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

class aImageManager;

class CParticleManager : public aBaseManager {
public:
    // No prototypes and no image manager: nothing loads until SetImageManager.
    CParticleManager() = default;
    // Lets go of every prototype (copies made by users live on).
    ~CParticleManager() override;

    // The image manager the textures come from (not owned) and the group they are looked up in;
    // the resource hub sets them.
    void SetImageManager(aImageManager* images, const std::string& textureGroup);

    // The line itself: a list line is the definition's name.
    std::string GetNameFromLine(const std::string& line) override;
    // Reads folder + line + ".psys" into a new idle prototype under line[:group]. Logged and
    // skipped: no image manager ("CParticleManager. Class Not Initialized!") and a key stored
    // already ("CParticleManager. Particle with name "<line>.psys" already loaded!", the first
    // stays). A missing definition file is logged by the file layer and gives a prototype with
    // the default parameters.
    void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override;
    // Drops the prototype keyed by the line up to its first blank (the whole line without one)
    // in the group; false when there is none.
    bool UnloadFile(const std::string& line, const std::string& group) override;

    // The prototype under name[:group], or null with the log line "CParticleManager. Cannot find
    // particle: <name>" (and " : <group>" for a group). Valid while it is stored.
    aParticleSystem* GetParticle(const std::string& name, const std::string& group = std::string());
    // A prototype is stored under name[:group]; logs nothing.
    bool HasParticle(const std::string& name, const std::string& group = std::string()) const;
    // How many prototypes are stored.
    std::size_t GetCount() const { return m_prototypes.size(); }

private:
    std::map<std::string, std::shared_ptr<aParticleSystem>, ResourceKeyLess> m_prototypes;
    aImageManager* m_images = nullptr;
    std::string m_textureGroup;
};
