/*
 * Keeps animations in a map under a key made of name and group, loading each from an .ini file in
 * the given folder. The image manager has to be set before LoadFile, which otherwise logs and
 * loads nothing. GetAnimation hands out a plain pointer that does not keep the animation alive
 * once UnloadFile has removed it.
 */
#include "ox3k/gfx/a_adv_anim_manager.h"

#include "ox3k/util/a_log.h"

#include <utility>

namespace {

// "Walk" in group "Hero" becomes "Walk:Hero"; loading, lookup and removal must all build the key
// here to agree.
std::string keyOf(const std::string& name, const std::string& group)
{
    return group.empty() ? name : name + ":" + group;
}

} // namespace

aAdvAnimManager::~aAdvAnimManager() { m_animations.clear(); }

std::string aAdvAnimManager::GetNameFromLine(const std::string& line) { return line; }

void aAdvAnimManager::LoadFile(const std::string& folder, const std::string& line, const std::string& group)
{
    if (!m_images) {
        a_log("aAdvAnimManager::LoadFile(). Class Not Initialized!");
        return;
    }
    const std::string name = GetNameFromLine(line);
    const std::string file = name + ".ini";
    const std::string key = keyOf(name, group);
    if (m_animations.count(key) != 0) {
        a_log("aAdvAnimManager::LoadFile(). Animation with name \"%s\" already loaded!", file.c_str());
        return;
    }
    auto animation = std::make_shared<aAdvAnim>();
    // A failed load stores nothing, so the same name can be tried again.
    if (animation->Load(folder + file, m_images, group))
        m_animations.emplace(key, std::move(animation));
}

bool aAdvAnimManager::UnloadFile(const std::string& line, const std::string& group)
{
    return m_animations.erase(keyOf(line, group)) != 0;
}

aAdvAnim* aAdvAnimManager::GetAnimation(const std::string& name, const std::string& group)
{
    const auto found = m_animations.find(keyOf(name, group));
    if (found != m_animations.end())
        return found->second.get();
    a_log("aAdvAnimManager. Cannot find animation: %s", name.c_str());
    return nullptr;
}

bool aAdvAnimManager::HasAnimation(const std::string& name, const std::string& group) const
{
    return m_animations.count(keyOf(name, group)) != 0;
}
