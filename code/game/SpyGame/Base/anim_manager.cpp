/*
 * Turns the sections of animation files into stored sprite animations and hands them out by key.
 * Loading and unloading walk one shared file reader: the loop moves its current section, and the
 * building step takes its keys from there. Queued files go through the same loading path, so the
 * image manager must be set before the queue is run; otherwise each entry is dropped with a log
 * line.
 */
#include "spygame/base/anim_manager.h"

#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/util/a_log.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr float kDefaultSpeed = 0.025f;
constexpr int kDefaultMode = aAnim::kLoop;

} // namespace

void CAnimManager::AddFileToTask(const std::string& file, const std::string& group) { m_tasks.emplace_back(file, group); }

void CAnimManager::RunTasks()
{
    // A copy: a load may not touch the queue, but the queue is emptied afterwards either way.
    const auto tasks = std::move(m_tasks);
    // A moved-from vector is valid but its contents are unspecified, hence the explicit clear.
    m_tasks.clear();
    for (const auto& [file, group] : tasks)
        LoadFile(file, group);
}

void CAnimManager::readFile(const std::string& file)
{
    // Only the name is compared, so a file changed on disk is not parsed again until another file
    // has been read in between.
    if (m_fileRead && file == m_fileName)
        return;
    m_file.load(file);
    m_fileName = file;
    m_fileRead = true;
}

void CAnimManager::LoadFile(const std::string& file, const std::string& group)
{
    if (!m_images) {
        a_log("CAnimManager. Class Not Initialized!");
        return;
    }
    readFile(file);
    for (m_file.firstSection(); !m_file.isSectionsEnd(); m_file.nextSection()) {
        const std::string key = MakeResourceKey(m_file.getSectionName(), group);
        if (m_anims.find(key) != m_anims.end()) {
            a_log("AnimManager. Animation with name \"%s\" already exist!", key.c_str());
            continue;
        }
        aAnim anim;
        if (buildAnimation(group, anim))
            m_anims.emplace(key, anim);
    }
}

bool CAnimManager::buildAnimation(const std::string& group, aAnim& anim)
{
    const aImage* image = m_images->GetImage(m_file.getKey("TextureName"), group);
    if (!image)
        return false;

    // Numbers that sscanf cannot read keep their zeros: "10 20" gives x 10, y 20 and a size of 0
    // by 0.
    short first[4] = {0, 0, 0, 0};
    if (m_file.isKeyExist("RectFirstSprite"))
        std::sscanf(m_file.getKey("RectFirstSprite").c_str(), "%hi %hi %hi %hi", &first[0], &first[1], &first[2], &first[3]);
    const i16 frames = m_file.isKeyExist("FramesCount") ? static_cast<i16>(m_file.getKeyInt("FramesCount")) : 0;
    float speed = kDefaultSpeed;
    if (m_file.isKeyExist("AnimSpeed"))
        std::sscanf(m_file.getKey("AnimSpeed").c_str(), "%f", &speed);
    const int mode = m_file.isKeyExist("AnimMode") ? m_file.getKeyInt("AnimMode") : kDefaultMode;
    const int step = m_file.isKeyExist("PixelsStep") ? m_file.getKeyInt("PixelsStep") : 0;

    // In int, so that the walk along a row cannot wrap a 16-bit value before the row is left.
    const int width = static_cast<u16>(first[2]);
    const int height = static_cast<u16>(first[3]);
    int x = first[0], y = first[1];
    for (int i = 0; i < frames; ++i) {
        const aRect16 frame{static_cast<i16>(x), static_cast<i16>(y), static_cast<u16>(width), static_cast<u16>(height)};
        anim.addFrame(1, image, &frame);
        x += width + step;
        // Tests the right edge of the next frame; ending exactly on the picture's edge still fits.
        // With a picture 256 wide, a first frame of 0 0 100 50 and a step of 10, frames start at x
        // 0 and 110; the third would end at 320, so it moves to x 0, y 60.
        if (x + width > image->width()) {
            y += height + step;
            x = first[0];
        }
    }
    anim.setFrame(0, 0);
    anim.setFrameTime(speed);
    anim.initialMode = mode;
    anim.play();
    return true;
}

void CAnimManager::UnloadFile(const std::string& file, const std::string& group)
{
    readFile(file);
    for (m_file.firstSection(); !m_file.isSectionsEnd(); m_file.nextSection())
        if (const auto it = m_anims.find(MakeResourceKey(m_file.getSectionName(), group)); it != m_anims.end())
            m_anims.erase(it);
}

aAnim* CAnimManager::GetAnimation(const std::string& name, const std::string& group)
{
    const auto it = m_anims.find(MakeResourceKey(name, group));
    // Map nodes do not move, so this pointer survives other animations being added or removed, but
    // not the removal of its own key.
    if (it != m_anims.end())
        return &it->second;
    if (group.empty())
        a_log("AnimManager. Cannot find animation: %s", name.c_str());
    else
        a_log("AnimManager. Cannot find animation: %s : %s", name.c_str(), group.c_str());
    return nullptr;
}

bool CAnimManager::HasAnimation(const std::string& name, const std::string& group) const
{
    return m_anims.find(MakeResourceKey(name, group)) != m_anims.end();
}
