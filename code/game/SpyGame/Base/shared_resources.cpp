/*
 * Hands a fixed table of list files to the managers that load them. The rows are taken in table
 * order, and each row's kind decides which manager receives the list together with its group. The
 * hub's tasks are cleared before the first row is added, so lists wanted beside these have to be
 * added after the call.
 */
#include "spygame/base/shared_resources.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/res_manager.h"

namespace {

enum class Kind { Images, Particles, Sounds, Music };
struct SharedList {
    const char* list;
    const char* group;
    Kind kind;
};
constexpr SharedList kSharedLists[] = {
    {"images:Particles/_images.list", "Particles", Kind::Images},
    {"images:Personages/_images.list", "Personages", Kind::Images},
    {"images:_images.list", "", Kind::Images},
    {"language:Images/_images.list", "", Kind::Images},
    {"images:GamePanel/_images.list", "GamePanel", Kind::Images},
    {"language:Images/GamePanel/_images.list", "GamePanel", Kind::Images},
    {"images:Menu/_images.list", "Menu", Kind::Images},
    {"language:Images/Menu/_images.list", "Menu", Kind::Images},
    {"language:Help/_images.list", "Help", Kind::Images},
    {"particles:_particles.list", "", Kind::Particles},
    {"sounds:_sounds.list", "", Kind::Sounds},
    {"music:playlist.txt", "", Kind::Music},
};

} // namespace

void QueueSharedResources(CResManager& hub, bool music)
{
    hub.ClearTasks();
    for (const SharedList& shared : kSharedLists) {
        aBaseManager* manager = nullptr;
        switch (shared.kind) {
        case Kind::Images:
            manager = hub.GetImageManager();
            break;
        case Kind::Particles:
            manager = &hub.GetParticleManager();
            break;
        case Kind::Sounds:
            manager = hub.GetSoundManager();
            break;
        case Kind::Music:
            // With music off the row gets no manager and is passed over below, so the playlist is
            // neither queued nor reported as empty.
            manager = music ? hub.GetMusicManager() : nullptr;
            break;
        }
        // Any manager obtained as a pointer may be absent; its rows are then left out while the
        // rest of the table is still queued.
        if (!manager)
            continue;
        manager->AddListToTask(shared.list, shared.group);
        // A list that is there but names nothing loads nothing without a word of its own (a
        // missing one is logged by the file layer): an empty playlist is a game without music.
        if (file_isExist(shared.list) && manager->GetListSize(shared.list) == 0)
            a_log("Resources: the list \"%s\" names no file; nothing of it is loaded", shared.list);
    }
}
