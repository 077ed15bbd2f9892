/*
 * Each test gives CGameIni the text of a settings file and compares the whole resulting state, not
 * one field at a time. The fixture writes the text into a temporary folder, has the object load it
 * and returns a snapshot, while a log capture collects what the reader reports. The tests cover
 * where each key is looked up, how its text becomes a value, what a missing key, section or file
 * leaves behind, and the object's life as the singleton. A second load within one test works on
 * the same object, so values can carry over from the first.
 */
#include "spygame/base/game_ini.h"

#include "log_capture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;
using Lines = std::vector<std::string>;

// Every setting at once, so a case states the whole outcome and a stray field shows up.
struct Settings {
    // The order matters: the expected values below are positional lists, and with nine bools in a
    // row a swap would still compile. VSync comes first and HiColor second, although the files
    // list HiColor first.
    bool VSync, HiColor, ShowFPS, FullScr, EnableCheatKeys, SplashScrEnabled, FastStart, Ambient, Music;
    std::int32_t alphaClick;
    std::string Language;
    // Being defaulted, it compares every field, including one added later.
    bool operator==(const Settings&) const = default;
};

// GoogleTest prints a mismatch through this operator, which it finds because it shares a namespace
// with Settings.
std::ostream& operator<<(std::ostream& out, const Settings& s)
{
    return out << "VSync=" << s.VSync << " HiColor=" << s.HiColor << " ShowFPS=" << s.ShowFPS
               << " FullScr=" << s.FullScr << " EnableCheatKeys=" << s.EnableCheatKeys
               << " SplashScrEnabled=" << s.SplashScrEnabled << " FastStart=" << s.FastStart
               << " Ambient=" << s.Ambient << " Music=" << s.Music << " alphaClick=" << s.alphaClick
               << " Language=\"" << s.Language << "\"";
}

Settings snapshot(const CGameIni& ini)
{
    // Fills Settings by position, so this list must keep the order of its declaration.
    return {ini.VSync, ini.HiColor, ini.ShowFPS, ini.FullScr, ini.EnableCheatKeys, ini.SplashScrEnabled,
        ini.FastStart, ini.Ambient, ini.Music, ini.alphaClick, ini.GetLanguage()};
}

// A complete file in the shipped layout, every value given by the caller.
std::string fullFile(const std::string& flag, const std::string& alphaClick, const std::string& language)
{
    // The [Lights] section is a decoy: when flag is "1", its VSync = 0 and Music = 0 would turn
    // those flags off if keys were taken from the wrong section.
    return "; installation settings\n"
           "[Graphics]\n"
           "HiColor = " + flag + "\nVSync = " + flag + "\nShowFPS = " + flag + "\nFullScr = " + flag + "\n"
           "[Other]\n"
           "Language = " + language + "\nSplashScrEnabled = " + flag + "\nFastStart = " + flag + "\n"
           "EnableCheatKeys = " + flag + "\nalphaClick = " + alphaClick + "\n"
           "[Lights]\n"
           "VSync = 0\nMusic = 0\n"
           "[Sound]\n"
           "Ambient = " + flag + "\nMusic = " + flag + "\n";
}

std::string missingKey(const std::string& key)
{
    return "aOptionsFile. Cannot find key \"" + key + "\" in current section!";
}

// GoogleTest builds a new fixture for each test, so folder, log and settings start afresh there,
// but not between two loads inside one test.
class GameIniTest : public ::testing::Test {
protected:
    // Loads text as the settings file (nothing written when text is null).
    Settings load(const char* text)
    {
        const std::string path = m_dir / "Game.ini";
        if (text)
            testing_support::writeFile(path, text);
        m_ini.Load(path);
        return snapshot(m_ini);
    }

    TempDir m_dir;
    // Declared before m_ini, so the capture already exists when the settings are constructed and
    // is still there when they are destroyed.
    LogCapture m_log;
    CGameIni m_ini;
};

TEST_F(GameIniTest, BeforeAnyFileEveryFlagIsOffAndAlphaClickIsSix)
{
    EXPECT_EQ(snapshot(m_ini), (Settings{false, false, false, false, false, false, false, false, false, 6, ""}));
}

struct LoadCase {
    const char* name;
    // Owns its text, because fullFile returns a temporary that a plain pointer would outlive.
    std::string file;
    Settings expected;
};

TEST_F(GameIniTest, EachKeyLandsInItsField)
{
    const LoadCase cases[] = {
        {"everything off", fullFile("0", "12", "English"),
            {false, false, false, false, false, false, false, false, false, 12, "English"}},
        {"everything on", fullFile("1", "300", "Deutsch"),
            {true, true, true, true, true, true, true, true, true, 300, "Deutsch"}},
        // One flag off at a time: a key read into the wrong field shows here.
        {"VSync alone off", "[Graphics]\nHiColor=1\nVSync=0\nShowFPS=1\nFullScr=1\n[Other]\nSplashScrEnabled=1\n",
            {false, true, true, true, false, true, false, false, false, 6, ""}},
        {"HiColor alone off", "[Graphics]\nHiColor=0\nVSync=1\nShowFPS=1\nFullScr=1\n[Other]\nSplashScrEnabled=1\n",
            {true, false, true, true, false, true, false, false, false, 6, ""}},
        {"ShowFPS alone off", "[Graphics]\nHiColor=1\nVSync=1\nShowFPS=0\nFullScr=1\n[Other]\nSplashScrEnabled=1\n",
            {true, true, false, true, false, true, false, false, false, 6, ""}},
        {"FullScr alone off", "[Graphics]\nHiColor=1\nVSync=1\nShowFPS=1\nFullScr=0\n[Other]\nSplashScrEnabled=1\n",
            {true, true, true, false, false, true, false, false, false, 6, ""}},
        {"SplashScrEnabled alone off", "[Graphics]\nHiColor=1\nVSync=1\nShowFPS=1\nFullScr=1\n[Other]\nSplashScrEnabled=0\n",
            {true, true, true, true, false, false, false, false, false, 6, ""}},
        {"FastStart alone on", "[Graphics]\nHiColor=0\nVSync=0\nShowFPS=0\nFullScr=0\n[Other]\nSplashScrEnabled=0\nFastStart=1\n",
            {false, false, false, false, false, false, true, false, false, 6, ""}},
        {"EnableCheatKeys alone on", "[Graphics]\nHiColor=0\nVSync=0\nShowFPS=0\nFullScr=0\n[Other]\nSplashScrEnabled=0\nEnableCheatKeys=1\n",
            {false, false, false, false, true, false, false, false, false, 6, ""}},
        {"Ambient alone on", "[Graphics]\nHiColor=0\nVSync=0\nShowFPS=0\nFullScr=0\n[Other]\nSplashScrEnabled=0\n[Sound]\nAmbient=1\n",
            {false, false, false, false, false, false, false, true, false, 6, ""}},
        {"Music alone on", "[Graphics]\nHiColor=0\nVSync=0\nShowFPS=0\nFullScr=0\n[Other]\nSplashScrEnabled=0\n[Sound]\nMusic=1\n",
            {false, false, false, false, false, false, false, false, true, 6, ""}},
        // Keys are looked up in their own section only.
        {"a key in another section does not count", "[Graphics]\nHiColor=0\nVSync=0\nShowFPS=0\nFullScr=0\nMusic=1\nFastStart=1\n"
            "[Other]\nSplashScrEnabled=0\nVSync=1\n",
            {false, false, false, false, false, false, false, false, false, 6, ""}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case: optional keys left out keep their old values, so FastStart
        // would still be on from "everything on" in the cases that omit it.
        CGameIni ini;
        testing_support::writeFile(m_dir / "Game.ini", c.file);
        ini.Load(m_dir / "Game.ini");
        EXPECT_EQ(snapshot(ini), c.expected);
    }
}

TEST_F(GameIniTest, OnlyTheExactTextZeroTurnsAFlagOff)
{
    struct Case {
        const char* value;
        bool on;
    };
    // "00" and "-0" are zero as numbers yet turn the flag on, so the value is compared as text and
    // not converted.
    const Case cases[] = {
        {"0", false}, {"1", true}, {"yes", true}, {"no", true}, {"false", true}, {"", true}, {"00", true},
        {"0x", true}, {"-0", true}, {"2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("value \"") + c.value + "\"");
        // Always-read and read-when-present flags follow the same rule.
        const Settings got = load(fullFile(c.value, "6", "English").c_str());
        // The file names every key, so nothing from the previous value can survive in the reused
        // m_ini.
        EXPECT_EQ(got, (Settings{c.on, c.on, c.on, c.on, c.on, c.on, c.on, c.on, c.on, 6, "English"}));
    }
}

TEST_F(GameIniTest, AlphaClickReadsItsLeadingDecimalDigits)
{
    struct Case {
        const char* value;
        std::int32_t alphaClick;
    };
    // A leading minus counts too. A key that is present without digits gives 0; the fallback of 6
    // is for a missing key.
    const Case cases[] = {
        {"0", 0}, {"6", 6}, {"200", 200}, {"300", 300}, {"12px", 12}, {"px", 0}, {"", 0}, {"-5", -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("alphaClick \"") + c.value + "\"");
        const std::string file = std::string("[Other]\nalphaClick=") + c.value + "\n";
        load(file.c_str());
        EXPECT_EQ(m_ini.alphaClick, c.alphaClick);
    }
    // Scene objects keep the low 8 bits: 300 is a threshold of 44.
    load("[Other]\nalphaClick=300\n");
    // 300 is 256 + 44 and the cast drops the 256, while the setting itself keeps the full 300.
    EXPECT_EQ(static_cast<std::uint8_t>(m_ini.alphaClick), 44);
}

TEST_F(GameIniTest, MissingAlwaysReadKeysAreOnAndLoggedMissingOptionalOnesAreNeither)
{
    // The sections exist but are empty, so each lookup fails on the key and not on the section.
    const Settings got = load("[Graphics]\n[Other]\n[Sound]\n");
    EXPECT_EQ(got, (Settings{true, true, true, true, false, true, false, false, false, 6, ""}));
    // The whole log is compared, which also fixes the order of reading: HiColor before VSync, and
    // Language before SplashScrEnabled. The optional keys must add no line.
    EXPECT_EQ(m_log.messages(), (Lines{missingKey("HiColor"), missingKey("VSync"), missingKey("ShowFPS"),
                                    missingKey("FullScr"), missingKey("Language"), missingKey("SplashScrEnabled")}));
}

TEST_F(GameIniTest, AMissingFileTurnsTheGraphicsFlagsAndSplashScreensOn)
{
    const Settings got = load(nullptr);
    EXPECT_EQ(got, (Settings{true, true, true, true, false, true, false, false, false, 6, ""}));
    // The reader reports the file, then every always-read key has no section to come from.
    const Lines log = m_log.messages();
    ASSERT_FALSE(log.empty());
    const std::string noSection = "aOptionsFile. Error get key \"VSync\" from unspecified current section!";
    // Only this line is counted, since the other keys and the missing file add lines of their own.
    EXPECT_EQ(std::count(log.begin(), log.end(), noSection), 1);
}

TEST_F(GameIniTest, OptionalKeysLeftOutKeepTheirValuesButAlphaClickFallsBackToSix)
{
    // Turns everything on and sets alphaClick to 40, so that a kept value differs from a default
    // in the second load.
    load(fullFile("1", "40", "English").c_str());
    const Settings got = load("[Graphics]\nHiColor=0\nVSync=0\nShowFPS=0\nFullScr=0\n[Other]\nLanguage=Polski\nSplashScrEnabled=0\n");
    EXPECT_EQ(got, (Settings{false, false, false, false, true, false, true, true, true, 6, "Polski"}));
}

TEST_F(GameIniTest, AMissingSectionLeavesTheKeysToTheSectionBefore)
{
    // No [Graphics]: the graphics keys come from the first section, current after loading. No
    // [Sound]: the sound keys come from [Other], current since its selection.
    const Settings got = load("[Other]\nVSync=0\nShowFPS=0\nLanguage=English\nSplashScrEnabled=0\nMusic=1\n");
    // HiColor and FullScr are on because [Other] lacks them too, while VSync and ShowFPS find
    // their 0 there.
    EXPECT_EQ(got, (Settings{false, true, false, true, false, false, false, false, true, 6, "English"}));
}

TEST_F(GameIniTest, TheSettingsAreTheSingletonWhileTheyLive)
{
    EXPECT_EQ(CGameIni::getSingleton(), &m_ini);
    load("[Other]\nalphaClick=9\n");
    EXPECT_EQ(CGameIni::getSingleton()->alphaClick, 9);
}

// Uses no fixture, whose own m_ini would be another live instance.
TEST(GameIniLifetime, DestructionClearsTheSingleton)
{
    {
        CGameIni ini;
        EXPECT_EQ(CGameIni::getSingleton(), &ini);
    }
    // Starts after the destruction, so the single line expected below comes from the getSingleton
    // call that finds no object.
    LogCapture log;
    EXPECT_EQ(CGameIni::getSingleton(), nullptr);
    // Stops the test on a wrong count, since the next line reads the first message.
    ASSERT_EQ(log.messages().size(), 1U);
    EXPECT_NE(log.messages()[0].find("aSingleton<class CGameIni>::getSingleton"), std::string::npos);
}

} // namespace
