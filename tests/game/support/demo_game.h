// The demo game's data for tests that run on it: its settings and aliases from its home folder
// in the build tree, the plain font its GUI scripts declare (for the rooms' text objects), and
// what the game loads before any room (its texts, the particles' pictures, the global sounds
// and particles).
#pragma once

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_locale.h"
#include "room_files.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/res_manager.h"

#include <fstream>
#include <string>

namespace game_testing {

// Settings from "<home>/Game.ini", the game's aliases into "<home>/GameData/", and the plain
// font read into the GUI through a script written into the scratch folder.
inline void useDemoGame(aFileServer& files, CGameIni& settings, GUI::Server& gui, const std::string& home,
    const std::string& scratch)
{
    settings.Load(home + "/Game.ini");
    SetGameAliases(files, home + "/GameData/", settings.GetLanguage());
    std::ofstream(scratch + "/fonts.agui") << "fontlist\n{\n    plain fonts:plain.ini\n}\n";
    gui.load(scratch + "/fonts.agui");
}

// What the game loads at start before any room, loaded whole.
inline void loadGameResources(CResManager& hub)
{
    hub.GetTextTable().loadFile("language:Text/Main.txt");
    hub.GetImageManager()->AddListToTask("images:Particles/_images.list", "Particles");
    hub.GetSoundManager()->AddListToTask("sounds:_sounds.list", "");
    hub.GetParticleManager().AddListToTask("particles:_particles.list", "");
    loadAll(hub);
}

} // namespace game_testing
