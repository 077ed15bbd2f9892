// aAdvAnimManager: the resource manager of advanced animations (aAdvAnim). It loads the
// animations named in list files and keeps them as templates; users look one up by name and play
// their own copy, so every scene object runs its own state.
//
// An animation list line is the animation's name and nothing else, used as it stands (no
// trimming, no extension): the line "Fountain" in the list of "gamedata:AdvAnims/" loads the
// definition "gamedata:AdvAnims/Fountain.ini". The animation is stored under the line, followed
// by ":" and the group when the group is not empty ("Fountain:Garden"); keys are compared without
// regard to ASCII case.
//
// The frames of the animations point at pictures of the image manager given with
// SetImageManager, which must stay loaded while the animations (and their copies) are used.
//
// Main thread only.
#pragma once

#include "ox3k/gfx/a_adv_anim.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_base_manager.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

class aImageManager;

class aAdvAnimManager : public aBaseManager {
public:
    // No animations and no image manager yet.
    aAdvAnimManager() = default;
    // Drops the manager's animations (copies made by users live on).
    ~aAdvAnimManager() override;

    // The image manager whose pictures the frames use; set it before loading anything.
    void SetImageManager(aImageManager* images) { m_images = images; }
    aImageManager* GetImageManager() const { return m_images; }

    // The line itself: a list line is just the animation's name.
    std::string GetNameFromLine(const std::string& line) override;
    // Loads folder + line + ".ini" under the key line[:group]. Logged and skipped: no image
    // manager ("aAdvAnimManager::LoadFile(). Class Not Initialized!"), a key loaded already
    // ("aAdvAnimManager::LoadFile(). Animation with name "<line>.ini" already loaded!", the first
    // one stays) and a missing definition (aAdvAnim's own line; nothing is stored). No
    // item-loaded callback is called.
    void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override;
    // Drops the animation under line[:group]; false, without a log line, when there is none.
    bool UnloadFile(const std::string& line, const std::string& group) override;

    // The manager's own animation under name[:group], valid until it is unloaded; copy it to
    // play it. Null, with the log line "aAdvAnimManager. Cannot find animation: <name>", when
    // there is none.
    aAdvAnim* GetAnimation(const std::string& name, const std::string& group = std::string());
    // An animation is stored under name[:group]. No log line.
    bool HasAnimation(const std::string& name, const std::string& group = std::string()) const;

    // How many animations are stored (in every group).
    std::size_t GetCount() const { return m_animations.size(); }

private:
    std::map<std::string, std::shared_ptr<aAdvAnim>, platform::AsciiLessNoCase> m_animations;
    aImageManager* m_images = nullptr;
};
