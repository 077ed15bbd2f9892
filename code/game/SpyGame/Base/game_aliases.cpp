/*
 * Registers the game's path aliases with the file server, chained by name so that all rest on the
 * game data folder, and fonts and gui also on the chosen language.
 */
#include "spygame/base/game_aliases.h"

#include "ox3k/util/a_file_server.h"

void SetGameAliases(aFileServer& files, const std::string& gameData, const std::string& language)
{
    files.setAssign("gamedata", gameData);
    files.setAssign("images", "gamedata:Images/");
    files.setAssign("sounds", "gamedata:Sounds/");
    files.setAssign("ambients", "sounds:Ambient/");
    files.setAssign("music", "gamedata:Music/");
    files.setAssign("particles", "gamedata:Particles/");
    files.setAssign("advanimations", "gamedata:AdvAnims/");
    files.setAssign("video", "gamedata:Video/");
    // A language of "english" gives "gamedata:Language/english/".
    files.setAssign("language", "gamedata:Language/" + language + "/");
    files.setAssign("fonts", "language:Fonts/");
    files.setAssign("gui", "language:GUI/");
}
