// CAnimManager: the sprite animations of the game, cut from pictures of the image manager and
// declared in ini files. Every section of an animation file is one animation, named by the
// section:
//
//   [Walk]
//   TextureName     = hero_walk      the picture, looked up in the image manager in the file's
//                                    group (required)
//   RectFirstSprite = 0 0 64 64      x, y, width, height of the first frame (16-bit; 0 0 0 0
//                                    when absent)
//   FramesCount     = 6              frames (default 0)
//   AnimSpeed       = 0.05           seconds per frame (default 0.025)
//   AnimMode        = 1              the animation's initial mode flags (default 1, loop)
//   PixelsStep      = 0              pixels between neighbouring frames (default 0)
//
// Frames run left to right from the first one, each moved by width + PixelsStep; a frame that
// would end past the picture's right edge starts the next row instead (down by height +
// PixelsStep, back at the first frame's x). Each frame lasts one tick.
//
// An animation is stored under its section name, or under "name:group" when the file was loaded
// with a group (see resource_key.h: keys ignore ASCII case). Users copy a definition and play
// the copy. Rooms queue their animation files when they load (read at the end of the next
// loading of the resource hub) and unload them when they unload.
//
// Failures are log lines: a missing picture skips its animation, a name loaded already keeps the
// first definition. Main thread only.
#pragma once

#include "ox3k/gfx/a_anim.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/resource_key.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

class aImageManager;

class CAnimManager {
public:
    // No animations and no image manager: nothing loads until SetImageManager.
    CAnimManager() = default;
    CAnimManager(const CAnimManager&) = delete;
    CAnimManager& operator=(const CAnimManager&) = delete;

    // The image manager the frames' pictures come from (not owned); the resource hub sets it.
    void SetImageManager(aImageManager* images) { m_images = images; }

    // Queues a file for RunTasks.
    void AddFileToTask(const std::string& file, const std::string& group);
    // LoadFile of every queued file in queue order, then empties the queue.
    void RunTasks();
    // Empties the queue without loading.
    void ClearTasks() { m_tasks.clear(); }
    // The files queued, in order, each with its group.
    const std::vector<std::pair<std::string, std::string>>& GetTasks() const { return m_tasks; }

    // Adds every animation of the file under the group. Without an image manager it logs
    // "CAnimManager. Class Not Initialized!" and adds nothing. A key stored already logs
    // "AnimManager. Animation with name "<key>" already exist!" and keeps the old one. An
    // AnimSpeed of 0 or less is reported by aAnim and kept. The file last read is not parsed
    // again when it is read twice in a row.
    void LoadFile(const std::string& file, const std::string& group);
    // Removes every animation of the file's sections from the group.
    void UnloadFile(const std::string& file, const std::string& group);

    // The definition under name[:group], owned by the manager; copy it to play it. Null, with
    // the log line "AnimManager. Cannot find animation: <name>" (and " : <group>" for a group),
    // when there is none.
    aAnim* GetAnimation(const std::string& name, const std::string& group = std::string());
    // A definition is stored under name[:group]; logs nothing.
    bool HasAnimation(const std::string& name, const std::string& group = std::string()) const;
    // How many definitions are stored.
    std::size_t GetCount() const { return m_anims.size(); }

private:
    // Reads the file unless it is the one read last.
    void readFile(const std::string& file);
    // The animation of the current section of the file reader, or false when its picture is
    // missing.
    bool buildAnimation(const std::string& group, aAnim& anim);

    std::map<std::string, aAnim, ResourceKeyLess> m_anims;
    aImageManager* m_images = nullptr;
    aOptionsFile m_file;
    std::string m_fileName;
    bool m_fileRead = false;
    std::vector<std::pair<std::string, std::string>> m_tasks;
};
