// CGameIni: the installation-wide settings, read once at start from "home:Game.ini" (the game's
// own folder). They pick the graphics mode, the language folder, whether splash screens play,
// whether the first main menu continues the saved game at once, whether music and ambient sounds
// load, and the default click threshold of scene objects. What a player chooses (volumes, full
// screen, tips) lives in the player's profile instead.
//
// The file, in the ini format of aOptionsFile, read in this order:
//   [Graphics]  HiColor, VSync, ShowFPS, FullScr                       always read
//   [Other]     Language, SplashScrEnabled                             always read
//               FastStart, EnableCheatKeys, alphaClick                 only when present
//   [Sound]     Ambient, Music                                         only when present
// ([Lights] of the same file belongs to the main menu's light and is not read here.)
//
// A flag is on unless its value is exactly "0": "1", "yes", "false" and "" are all on. An
// always-read key that is missing reads as "" (the ini reader logs it), so a missing flag is on
// and a missing Language is empty; a missing or unreadable file makes every always-read key
// missing. A key read only when present keeps its value when absent, except alphaClick, which
// falls back to 6. A section the file lacks is not an error: the keys are then looked up in
// whichever section the reader had current before.
//
// The application object holds the one CGameIni by value; while it lives it is the CGameIni
// singleton. Main thread only.
#pragma once

#include "ox3k/util/a_singleton.h"

#include <cstdint>
#include <string>

class CGameIni : public aSingleton<CGameIni> {
public:
    static constexpr const char* ms_ClassName = "CGameIni";

    // The settings before any file: every flag off, alphaClick 6, no language. Becomes the
    // singleton.
    CGameIni();
    // Clears the singleton (logged by aSingleton when it was already clear).
    ~CGameIni();

    // Reads the ini file at path (the application passes "home:Game.ini") into the fields.
    void Load(const std::string& path);

    // A copy of the Language setting: the name of the folder under "gamedata:Language/".
    std::string GetLanguage() const { return m_Language; }

    // Read directly by their users.
    bool VSync = false;             // [Graphics] vertical sync of the graph server
    bool HiColor = false;           // [Graphics] the graph server's high-colour mode
    bool ShowFPS = false;           // [Graphics] the frame-rate display
    bool FullScr = false;           // [Graphics] unused: the window mode is the profile's
    bool EnableCheatKeys = false;   // [Other] the investigation's cheat keys
    bool SplashScrEnabled = false;  // [Other] splash screens at start
    bool FastStart = false;         // [Other] the first main menu continues the saved game
    bool Ambient = false;           // [Sound] ambient sounds of rooms and the main menu
    bool Music = false;             // [Sound] the music list is loaded at start
    // [Other] default pixel-hit threshold of scene objects without an AlphaClick of their own;
    // they use its low 8 bits. Read as atoi reads (0 without leading digits).
    std::int32_t alphaClick = kDefaultAlphaClick;

    static constexpr std::int32_t kDefaultAlphaClick = 6;

private:
    std::string m_Language;
};
