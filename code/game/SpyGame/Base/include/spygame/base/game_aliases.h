// The aliases through which the game names its data: "gamedata:" and the folders below it, and
// "language:" with the fonts and GUI scripts of the chosen language. The game program sets them
// at its start; tests that read the game's data set the same ones.
#pragma once

#include <string>

class aFileServer;

// gameData: the game data folder, a path or an alias form ending in "/" ("home:GameData/").
void SetGameAliases(aFileServer& files, const std::string& gameData, const std::string& language);
