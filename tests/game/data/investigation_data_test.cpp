// The demo investigations as built into the game's home folder: each one of the investigations
// list has its folder with a settings file that holds every key the investigation reads, and
// each value names what exists (its start room and untimed rooms among its rooms, its music in
// the playlist, the evidence room among the screen rooms, its personages with their portraits
// and titles, sane clock and click limits); and each finds its text tables where the language
// rule looks for them (its own folder's "Locale/" when it carries the game's language, else the
// language folder), the texts all investigations share beside them, with no key of one hiding
// a key of the other; and no text of the game names anybody one letter off a personage's name.
// Nothing may be logged as an error.
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"
#include "data_faults.h"
#include "demo_scene.h"
#include "resource_fixture.h"
#include "spygame/base/game_aliases.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using game_testing::listLines;

using game_testing::Lines;

using game_testing::kHome;
using game_testing::kInvestigations;
const std::string kCommonTexts = "language:Text/Inv_common.txt";

// Every key of "_investigation.ini" the investigation reads and the demo always gives; the
// optional [Main] InternalLanguage is tested on its own.
const struct {
    const char* section;
    const char* key;
} kKeys[] = {
    {"Main", "StartRoom"}, {"Main", "Music"}, {"Main", "NoISpyRooms"}, {"Main", "StartHintsCount"},
    {"Personages", "PersonagesList"}, {"Personages", "StartPersonages"}, {"Timer", "WarningTime"}, {"Timer", "AllTime"},
    {"ClicksWarning", "clicks_limit"}, {"ClicksWarning", "time_between_clicks"}, {"ClicksWarning", "time_out"},
};

using game_testing::contains;

// The keys a text table defines, in file order.
Lines tableKeys(const std::string& path)
{
    Lines keys;
    for (std::string line : listLines(path)) {
        if (line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        if (line.empty() || line[0] == ';')
            continue;
        keys.push_back(line.substr(0, line.find_first_of(" =")));
    }
    return keys;
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

float floatOf(const std::string& text)
{
    float value = -1;
    return std::sscanf(text.c_str(), "%f", &value) == 1 ? value : -1;
}

class InvestigationDataTest : public ::testing::Test {
protected:
    InvestigationDataTest()
    {
        test.engine.openLog(dir / "test.log");
        const aOptionsFile settings(kHome + "/Game.ini");
        language = settings.getValue("Other", "Language");
        SetGameAliases(test.engine.files(), kHome + "/GameData/", language);
        investigations = listLines(kInvestigations + "_investigations.list");
    }
    ~InvestigationDataTest() override { file_closeArchives(); }

    // The lines logged since the last call that report a fault.
    Lines faults() { return game_testing::newDataFaults(dir / "test.log", m_seen); }

    testing_support::TempDir dir;
    testing_support::TestEngine test;
    std::string language;
    Lines investigations;

private:
    std::size_t m_seen = 0;
};

// A key the game does not read decides nothing, whatever its comment says: every key of every
// case's settings is one the investigation reads.
TEST_F(InvestigationDataTest, EverySettingsKeyIsOneTheGameReads)
{
    for (const std::string& name : investigations) {
        SCOPED_TRACE(name);
        const aOptionsFile ini(kInvestigations + name + "/_investigation.ini");
        for (const aOptionsFile::Section& section : ini.sections()) {
            for (const auto& pair : section.keys) {
                const std::string& key = pair.first;
                const bool read = (section.name == "Main" && key == "InternalLanguage")
                    || std::any_of(std::begin(kKeys), std::end(kKeys),
                        [&](const auto& k) { return section.name == k.section && key == k.key; });
                EXPECT_TRUE(read) << "[" << section.name << "] " << key;
            }
        }
    }
}

TEST_F(InvestigationDataTest, EverySettingsFileHoldsEveryKeyAndNamesWhatExists)
{
    EXPECT_EQ(investigations, (Lines{"StoppedClock", "WrenLane"}));
    EXPECT_EQ(std::set<std::string>(investigations.begin(), investigations.end()).size(), investigations.size());
    Lines tracks;
    for (const std::string& line : listLines("music:playlist.txt"))
        tracks.push_back(line.substr(0, line.rfind('.')));
    Lines portraits;
    for (const std::string& line : listLines("images:Personages/_images.list"))
        portraits.push_back(line.substr(0, line.find(' ')));
    aLocaleServer& texts = test.engine.locale();
    texts.loadFile("language:Text/Main.txt");

    for (const std::string& name : investigations) {
        SCOPED_TRACE(name);
        const std::string folder = kInvestigations + name + "/";
        ASSERT_TRUE(file_isExist(folder + "_investigation.ini"));
        const aOptionsFile ini(folder + "_investigation.ini");
        for (const auto& k : kKeys)
            EXPECT_TRUE(ini.isExist(k.section, k.key)) << k.section << "." << k.key;
        const Lines rooms = listLines(folder + "_rooms.list");
        ASSERT_FALSE(rooms.empty());

        EXPECT_TRUE(contains(rooms, ini.getValue("Main", "StartRoom"))) << ini.getValue("Main", "StartRoom");
        EXPECT_TRUE(contains(tracks, ini.getValue("Main", "Music"))) << ini.getValue("Main", "Music");
        Lines untimed;
        aOptionsFile::splitList(untimed, ini.getValue("Main", "NoISpyRooms"));
        for (const std::string& room : untimed)
            EXPECT_TRUE(contains(rooms, room)) << room;
        // The evidence album the game takes by name, for every case.
        EXPECT_TRUE(file_isDirExist("gamedata:_Locations/Global/InvDockets/"));
        if (ini.isExist("Main", "InternalLanguage")) {
            EXPECT_FALSE(ini.getValue("Main", "InternalLanguage").empty());
        }
        EXPECT_GE(std::stoi(ini.getValue("Main", "StartHintsCount")), 0);

        Lines personages, starting;
        aOptionsFile::splitList(personages, ini.getValue("Personages", "PersonagesList"));
        aOptionsFile::splitList(starting, ini.getValue("Personages", "StartPersonages"));
        ASSERT_FALSE(personages.empty());
        ASSERT_FALSE(starting.empty());
        for (const std::string& personage : starting)
            EXPECT_TRUE(contains(personages, personage)) << personage;
        // The panel shows each personage's portrait and title.
        for (const std::string& personage : personages) {
            EXPECT_TRUE(contains(portraits, lower(personage) + ".png")) << personage;
            EXPECT_NE(texts.findString("pers_" + lower(personage)), nullptr) << personage;
        }

        const int warning = std::stoi(ini.getValue("Timer", "WarningTime"));
        const int all = std::stoi(ini.getValue("Timer", "AllTime"));
        EXPECT_GT(warning, 0);
        EXPECT_LT(warning, all);
        EXPECT_GE(std::stoi(ini.getValue("ClicksWarning", "clicks_limit")), 1);
        EXPECT_GT(floatOf(ini.getValue("ClicksWarning", "time_between_clicks")), 0.0f);
        EXPECT_GT(floatOf(ini.getValue("ClicksWarning", "time_out")), 0.0f);
    }
    EXPECT_EQ(faults(), Lines{});
}

// An investigation whose InternalLanguage is the game's language reads its table from its own
// folder, any other from the language folder; the demo shows both, and the table the rule does
// not choose is not there to be mistaken for it. Each table gives the personage's task of the
// case, and neither it nor the shared texts redefine a key of the other.
TEST_F(InvestigationDataTest, EachInvestigationFindsItsTextsByTheLanguageRule)
{
    ASSERT_TRUE(file_isExist(kCommonTexts));
    const Lines common = tableKeys(kCommonTexts);
    EXPECT_FALSE(common.empty());
    aLocaleServer& texts = test.engine.locale();
    int own = 0, shared = 0;
    for (const std::string& name : investigations) {
        SCOPED_TRACE(name);
        const std::string folder = kInvestigations + name + "/";
        const aOptionsFile ini(folder + "_investigation.ini");
        const bool ownTexts = ini.isExist("Main", "InternalLanguage") && ini.getValue("Main", "InternalLanguage") == language;
        const std::string ownTable = folder + "Locale/investigation.txt";
        const std::string languageTable = "language:_Investigations/" + name + "/investigation.txt";
        const std::string table = ownTexts ? ownTable : languageTable;
        ++(ownTexts ? own : shared);
        ASSERT_TRUE(file_isExist(table));
        EXPECT_FALSE(file_isExist(ownTexts ? languageTable : ownTable));

        texts.loadFile(kCommonTexts, name);
        texts.loadFile(table, name);
        EXPECT_EQ(faults(), Lines{});
        const std::u16string* task = texts.findString("inv_task", name);
        ASSERT_NE(task, nullptr);
        EXPECT_FALSE(task->empty());
        for (const std::string& key : common) {
            ASSERT_NE(texts.findString(key, name), nullptr) << key;
            EXPECT_FALSE(texts.findString(key, name)->empty()) << key;
        }

        const Lines keys = tableKeys(table);
        const std::set<std::string> unique(keys.begin(), keys.end());
        EXPECT_EQ(unique.size(), keys.size()) << "a key given twice";
        for (const std::string& key : keys)
            EXPECT_FALSE(contains(common, key)) << key;
    }
    EXPECT_GT(own, 0);
    EXPECT_GT(shared, 0);
    // Loaded under each investigation's name, one case's texts never show in another's group.
    EXPECT_NE(*texts.findString("inv_task", investigations[0]), *texts.findString("inv_task", investigations[1]));
    EXPECT_EQ(texts.findString("inv_task"), nullptr);
}

// Whether two words are one letter apart: one letter changed, added or left out.
bool oneLetterApart(const std::string& a, const std::string& b)
{
    if (a == b)
        return false;
    const std::string& shorter = a.size() <= b.size() ? a : b;
    const std::string& longer = a.size() <= b.size() ? b : a;
    if (longer.size() - shorter.size() > 1)
        return false;
    std::size_t i = 0;
    while (i < shorter.size() && shorter[i] == longer[i])
        ++i;
    const std::size_t skip = longer.size() == shorter.size() ? 1 : 0;
    return shorter.compare(i + skip, std::string::npos, longer, i + 1, std::string::npos) == 0;
}

// A reader meets the personages by name in every text the game shows, the cases' and the
// rooms' alike: a name one letter off a personage's reads as a slip of the pen, or as her
// under another name. Somebody else is named plainly otherwise.
TEST_F(InvestigationDataTest, NoTextNamesSomebodyOneLetterOffAPersonage)
{
    std::set<std::string> personages;
    for (const std::string& name : investigations) {
        const aOptionsFile settings(kInvestigations + name + "/_investigation.ini");
        Lines list;
        settings.getList(list, "Personages", "PersonagesList");
        personages.insert(list.begin(), list.end());
    }
    ASSERT_TRUE(personages.count("Mira") && personages.count("Orvek"));
    int tables = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kHome + "/GameData")) {
        if (entry.path().extension() != ".txt")
            continue;
        ++tables;
        const std::string text = testing_support::readFile(entry.path().string()).value_or("");
        for (std::size_t at = 0; at < text.size();) {
            if (!std::isupper(static_cast<unsigned char>(text[at]))) {
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
                ++end;
            const std::string word = text.substr(at, end - at);
            for (const std::string& name : personages)
                EXPECT_FALSE(oneLetterApart(word, name)) << word << " beside " << name << " in " << entry.path();
            at = end;
        }
    }
    EXPECT_GT(tables, 20);
}

} // namespace
