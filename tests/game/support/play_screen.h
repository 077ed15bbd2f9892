// The demo game's play screen read as the game reads it, from the game's home folder in the
// build tree: the aliases its settings give, the game's own texts, the pictures its scripts show
// and, once the GUI is started, the scripts (the loading screen's first, for the fonts the play
// screen's scripts share).
#pragma once

#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/game_aliases.h"

#include <string>
#include <utility>

namespace game_testing {

// The aliases, the texts and the pictures (the shared ones, the mouse cursor's among them, and
// those of the screens' groups, the help window's among them); the engine's resources must be
// started.
inline void loadPlayScreenResources(aEngine& engine, const std::string& home)
{
    const aOptionsFile settings(home + "/Game.ini");
    SetGameAliases(engine.files(), home + "/GameData/", settings.getValue("Other", "Language"));
    engine.locale().loadFile("language:Text/Main.txt");
    const std::pair<const char*, const char*> lists[] = {{"images:_images.list", ""}, {"language:Images/_images.list", ""},
        {"images:Menu/_images.list", "Menu"},
        {"language:Images/Menu/_images.list", "Menu"}, {"images:GamePanel/_images.list", "GamePanel"},
        {"language:Images/GamePanel/_images.list", "GamePanel"}, {"images:Personages/_images.list", "Personages"},
        {"images:LoadingScreen/_images.list", "LoadingScreen"}, {"language:Images/LoadingScreen/_images.list", "LoadingScreen"},
        {"language:Help/_images.list", "Help"}};
    for (const auto& [list, group] : lists)
        engine.images()->LoadList(list, group);
}

// The scripts, into the started GUI.
inline void readPlayScreenScripts(GUI::Server& gui)
{
    for (const char* script : {"gui:LoadingScreen.agui", "gui:index.agui"}) {
        gui.load(script);
        gui.InitializeWidgets();
    }
}

} // namespace game_testing
