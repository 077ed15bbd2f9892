// Queues a room's resources with the resource hub under the room's name as group, as a room
// does when it loads: the image lists of its data and language folders, its animation file, its
// advanced-animation, particle and sound lists (each when it exists; the sounds only when the
// engine's sound is started), and its texts into the text table under its group. The game's own
// texts, which its text objects show, are read as well (into the empty group, as the game does
// at start). The caller then runs the hub's loading (see loadAll).
#pragma once

#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "spygame/base/res_manager.h"

#include <string>

namespace game_testing {

// The folders of a room of a category folder ("Rooms/", "CloseUps/", ...).
struct RoomFolders {
    std::string data;      // "gamedata:_Locations/<category><name>/"
    std::string language;  // "language:_Locations/<category><name>/"
    explicit RoomFolders(const std::string& name, const std::string& category = "Rooms/")
        : data("gamedata:_Locations/" + category + name + "/")
        , language("language:_Locations/" + category + name + "/")
    {
    }
};

inline void queueRoomFiles(CResManager& hub, const RoomFolders& room, const std::string& group)
{
    hub.GetImageManager()->AddListToTask(room.data + "Images/_images.list", group);
    if (file_isExist(room.language + "Images/_images.list"))
        hub.GetImageManager()->AddListToTask(room.language + "Images/_images.list", group);
    if (file_isExist(room.data + "animations.ini"))
        hub.GetAnimManager().AddFileToTask(room.data + "animations.ini", group);
    if (file_isExist(room.data + "AdvAnims/_animations.list"))
        hub.GetAdvAnimManager()->AddListToTask(room.data + "AdvAnims/_animations.list", group);
    if (file_isExist(room.data + "Particles/_particles.list"))
        hub.GetParticleManager().AddListToTask(room.data + "Particles/_particles.list", group);
    if (hub.GetSoundManager() && file_isExist(room.data + "Sounds/_sounds.list"))
        hub.GetSoundManager()->AddListToTask(room.data + "Sounds/_sounds.list", group);
    for (const std::string& texts : {std::string("language:Text/Room_common.txt"), room.language + "room.txt", room.language + "items.txt"})
        if (file_isExist(texts))
            hub.GetTextTable().loadFile(texts, group);
    if (file_isExist("language:Text/Main.txt"))
        hub.GetTextTable().loadFile("language:Text/Main.txt");
}

// Runs the hub's loading of what is queued to its end, then empties the queues.
inline void loadAll(CResManager& hub)
{
    hub.PrepareLoading();
    for (int step = 0; step < 100000 && !hub.IsLoadingDone(); ++step)
        hub.LoadStep();
    hub.ClearTasks();
}

} // namespace game_testing
