#include "spygame/base/game_ini.h"

#include "ox3k/util/a_options_file.h"

namespace {

// Only the exact text "0" turns a flag off; anything else, empty included, turns it on.
bool isOn(const std::string& value)
{
    return value != "0";
}

// A flag the file must give: missing, it reads as "" (logged by the reader) and so is on.
void readFlag(const aOptionsFile& ini, const char* key, bool& flag)
{
    flag = isOn(ini.getKey(key));
}

// A flag the file may leave out: then it keeps its value.
void readOptionalFlag(const aOptionsFile& ini, const char* key, bool& flag)
{
    if (ini.isKeyExist(key))
        flag = isOn(ini.getKey(key));
}

} // namespace

CGameIni::CGameIni()
    : aSingleton(this)
{
}

CGameIni::~CGameIni() = default;

void CGameIni::Load(const std::string& path)
{
    aOptionsFile ini(path);

    // A section the file lacks leaves the reader where it was; the keys are then looked up there.
    ini.selectSection("Graphics");
    readFlag(ini, "HiColor", HiColor);
    readFlag(ini, "VSync", VSync);
    readFlag(ini, "ShowFPS", ShowFPS);
    readFlag(ini, "FullScr", FullScr);

    ini.selectSection("Other");
    m_Language = ini.getKey("Language");
    readFlag(ini, "SplashScrEnabled", SplashScrEnabled);
    readOptionalFlag(ini, "FastStart", FastStart);
    readOptionalFlag(ini, "EnableCheatKeys", EnableCheatKeys);
    alphaClick = ini.isKeyExist("alphaClick") ? ini.getKeyInt("alphaClick") : kDefaultAlphaClick;

    ini.selectSection("Sound");
    readOptionalFlag(ini, "Ambient", Ambient);
    readOptionalFlag(ini, "Music", Music);
}
