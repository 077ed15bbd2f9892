// The demo game's data under the game's own aliases, with what every room loads before its own
// files: the font the GUI scripts declare, the particles' pictures, the global sounds and
// particles. The log is emptied once they are in.
#pragma once

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/sound/a_sound_manager.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace game_testing {

// The demo's investigations folder under the game's aliases.
inline const std::string kInvestigations = "gamedata:_Investigations/";
// The room category folders, in the order the rooms manager searches them.
inline const char* const kCategories[] = {"Rooms/", "CloseUps/", "Puzzles/", "InvDockets/", "Global/"};

inline bool contains(const Lines& lines, const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

class DemoSceneTest : public SceneTest {
protected:
    DemoSceneTest()
    {
        SetGameAliases(test.engine.files(), std::string(CINDREL_HOME) + "/GameData/", "English");
        // The workshop's note is a text in the font the game's GUI scripts declare.
        std::ofstream(dir / "fonts.agui") << "fontlist\n{\n    plain fonts:plain.ini\n}\n";
        services.gui->load(dir / "fonts.agui");
        hub.GetImageManager()->AddListToTask("images:Particles/_images.list", "Particles");
        hub.GetSoundManager()->AddListToTask("sounds:_sounds.list", "");
        hub.GetParticleManager().AddListToTask("particles:_particles.list", "");
        loadAll(hub);
        logged();
    }
};

} // namespace game_testing
