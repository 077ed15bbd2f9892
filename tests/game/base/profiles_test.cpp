#include "spygame/base/profiles.h"

#include "full_disk.h"
#include "log_capture.h"
#include "temp_dir.h"

#include "ox3k/util/a_locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;
using Bytes = std::vector<u8>;

void appendU32(Bytes& out, u32 value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<u8>(value >> (8 * i)));
}
void appendFloat(Bytes& out, float value)
{
    u32 bits = 0;
    std::memcpy(&bits, &value, 4);
    appendU32(out, bits);
}
void appendText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}
void appendProfile(Bytes& out, const std::string& name, float sound, float music, float ambient, i32 reserved, u8 flag, u8 tips, u8 full)
{
    appendText(out, name);
    appendFloat(out, sound);
    appendFloat(out, music);
    appendFloat(out, ambient);
    appendU32(out, static_cast<u32>(reserved));
    out.push_back(flag);
    out.push_back(tips);
    out.push_back(full);
}

std::string readText(const std::string& path) { return testing_support::readFile(path).value_or("<missing>"); }

// The container unscrambled, as written: the format word 2, one record "<profiles>", its payload.
Bytes plainFile(const std::string& path)
{
    const std::string text = readText(path);
    Bytes bytes(text.begin(), text.end());
    save_scramble(bytes.data(), bytes.size());
    return bytes;
}

// A user folder and a saves folder under a temporary folder, and the log.
struct ProfilesFixture : ::testing::Test {
    TempDir dir;
    LogCapture log;
    std::string user = dir / "user/";
    std::string saves = dir / "saves/";

    ProfilesFixture()
    {
        std::filesystem::create_directories(user);
        std::filesystem::create_directories(saves);
    }
    ProfilesManager manager() const { return ProfilesManager("Cindrel", user, saves); }
    std::string file() const { return user + "Cindrel_profiles.dat"; }
    std::vector<std::string> files() const { return testing_support::listFilesRecursive(dir.path() + "/user"); }
    // A profiles file of the current profile's name and the list's names, as the player's file
    // holds them whatever their length: the names alone tell the current profile apart (its
    // music and full-screen flag are the list entries' too, but for "Ann", who plays full screen).
    void writeProfilesFile(const std::string& current, const std::vector<std::string>& names) const
    {
        Bytes payload;
        appendProfile(payload, current, 0.5f, 0.3f, 0.75f, 0, 1, 1, 0);
        appendU32(payload, static_cast<u32>(names.size()));
        for (const std::string& name : names)
            appendProfile(payload, name, name == "Ann" ? 0.75f : 0.5f, 0.3f, 0.75f, 0, 1, 1, name == "Ann" ? 1 : 0);
        Bytes bytes;
        appendU32(bytes, 2);
        appendU32(bytes, 1);
        appendText(bytes, "<profiles>");
        appendU32(bytes, static_cast<u32>(payload.size()));
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        appendU32(bytes, save_checksum(bytes.data(), bytes.size()));
        save_scramble(bytes.data(), bytes.size());
        testing_support::writeFile(file(), std::string(bytes.begin(), bytes.end()));
    }
};

TEST_F(ProfilesFixture, TheFileHoldsTheCurrentProfileAndTheListInTheirBytes)
{
    ProfilesManager profiles = manager();
    profiles.Load();  // a first start: nothing there
    EXPECT_EQ(profiles.CreateProfile("Ann"), ProfilesManager::CreateResult::Created);
    EXPECT_EQ(profiles.CreateProfile("\xC0\xED\xFF"), ProfilesManager::CreateResult::Created);
    EXPECT_EQ(profiles.CreateProfile("Bob"), ProfilesManager::CreateResult::Created);
    profiles.SetCurrentIndex(1);
    ASSERT_TRUE(profiles.TakeSelected());
    profiles.Current().soundVolume = 0.5f;
    profiles.Current().showTips = false;
    profiles.Current().fullScreen = false;
    profiles.Current().reserved = -2;
    ASSERT_TRUE(profiles.Save());  // the current profile goes into its list entry first

    Bytes payload;
    appendProfile(payload, "\xC0\xED\xFF", 0.5f, 0.3f, 0.75f, -2, 1, 0, 0);
    appendU32(payload, 3);
    appendProfile(payload, "Ann", 0.75f, 0.3f, 0.75f, 0, 1, 1, 1);
    appendProfile(payload, "\xC0\xED\xFF", 0.5f, 0.3f, 0.75f, -2, 1, 0, 0);
    appendProfile(payload, "Bob", 0.75f, 0.3f, 0.75f, 0, 1, 1, 1);
    Bytes expected;
    appendU32(expected, 2);
    appendU32(expected, 1);
    appendText(expected, "<profiles>");
    appendU32(expected, static_cast<u32>(payload.size()));
    expected.insert(expected.end(), payload.begin(), payload.end());
    appendU32(expected, save_checksum(expected.data(), expected.size()));
    EXPECT_EQ(plainFile(file()), expected);

    // Read back at the next start, the current one marked in the log.
    ProfilesManager again = manager();
    const auto before = log.messages().size();
    again.Load();
    EXPECT_EQ(again.Profiles(), profiles.Profiles());
    EXPECT_EQ(again.Current(), profiles.Current());
    EXPECT_EQ(again.GetCurrentIndex(), 1);
    const auto lines = log.messages();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
        (std::vector<std::string>{"Profiles list", "  Ann", "* \u0410\u043D\u044F", "  Bob"}));  // the log is UTF-8
}

TEST_F(ProfilesFixture, SaveFileNamesEscapeEveryByteButLettersDigitsAndUnderscore)
{
    struct Case {
        const char* name;
        const char* escaped;
    } cases[] = {
        {"Ann Lee", "Ann+%20+Lee"},
        {"Jo", "Jo"},
        {"A_9", "A_9"},
        {" x", "+%20+x"},
        {"x.", "x+%2e"},
        {"a\tb", "a+% 9+b"},  // "%2x": a blank before a single digit
        {"\xC0\xFF", "+%c0%ff"},  // bytes as unsigned: two digits each
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile_escapeName(c.name), c.escaped) << c.name;
    PlayerProfile profile;
    profile.name = "Ann Lee";
    EXPECT_EQ(manager().GetSaveFileName(profile), saves + "Cindrel_Ann+%20+Lee.save");
}

// What a typed name keeps is what the file stores and the font draws: never a "?" for a letter
// the file has no byte for.
TEST(ProfileStorableName, KeepsWhatWindows1251HoldsAndDropsTheRest)
{
    struct Case {
        std::u16string typed;
        std::u16string kept;
    } const cases[] = {
        {u"Ann Lee", u"Ann Lee"},
        {u"Zo\u00EB Ann", u"Zo Ann"},
        {u"Ren\u00E9e O'Hara?", u"Rene O'Hara?"},
        {u"\u0410\u043B\u0451\u043D\u0430 \u2116 7", u"\u0410\u043B\u0451\u043D\u0430 \u2116 7"},
        {u"\u65E5\u672CAnn", u"Ann"},
        {u"A\U0001F600B", u"AB"},
        {u"A\xD83D" u"B", u"AB"},  // a lone surrogate
        {u"A\tB\u007F\uFFFDC", u"ABC"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        const std::u16string kept = profile_storableName(c.typed);
        EXPECT_EQ(kept, c.kept);
        const std::string stored = a_wide_to_1251(kept);
        EXPECT_EQ(a_1251_to_wide(stored), kept) << "shown as stored";
        EXPECT_EQ(std::count(stored.begin(), stored.end(), '?'), std::count(kept.begin(), kept.end(), u'?'));
    }
}

TEST_F(ProfilesFixture, NamesAreTrimmedComparedWithoutCaseAndDeletedWithTheirSaves)
{
    ProfilesManager profiles = manager();
    profiles.Load();
    profiles.Current().fullScreen = false;
    profiles.Current().reservedFlag = 7;
    struct Step {
        const char* typed;
        ProfilesManager::CreateResult result;
        i32 index;
        size_t count;
    } steps[] = {
        {"  Ann  ", ProfilesManager::CreateResult::Created, 0, 1},
        {"ann", ProfilesManager::CreateResult::Exists, 0, 1},
        {"Ann Lee", ProfilesManager::CreateResult::Created, 1, 2},
        {"\tANN LEE ", ProfilesManager::CreateResult::Exists, 1, 2},
        {"   ", ProfilesManager::CreateResult::Blank, 1, 2},
        {"Cy", ProfilesManager::CreateResult::Created, 2, 3},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(profiles.CreateProfile(s.typed), s.result) << s.typed;
        EXPECT_EQ(profiles.GetCurrentIndex(), s.index) << s.typed;
        EXPECT_EQ(profiles.Profiles().size(), s.count) << s.typed;
    }
    EXPECT_EQ(profiles.Profiles()[0].name, "Ann");
    // A new profile takes the current window mode and reserved flag, and the default rest.
    PlayerProfile expected;
    expected.name = "Cy";
    expected.fullScreen = false;
    expected.reservedFlag = 7;
    EXPECT_EQ(profiles.Profiles()[2], expected);

    // Deleting the last entry moves the selection to the new last one; its save goes with it.
    const std::string cySave = profiles.GetSaveFileName(profiles.Profiles()[2]);
    const std::string annSave = profiles.GetSaveFileName(profiles.Profiles()[0]);
    testing_support::writeFile(cySave, "game");
    testing_support::writeFile(annSave, "game");
    ASSERT_TRUE(profiles.DeleteProfile());
    EXPECT_EQ(profiles.GetCurrentIndex(), 1);
    EXPECT_FALSE(testing_support::exists(cySave));
    EXPECT_TRUE(testing_support::exists(annSave));
    profiles.SetCurrentIndex(-1);
    EXPECT_FALSE(profiles.DeleteProfile());
    EXPECT_EQ(profiles.Profiles().size(), 2u);
    for (const char* line : {"Created new profile \"Ann\"", "Created new profile \"Ann Lee\"", "Created new profile \"Cy\"", "Profile \"Cy\" deleted"})
        EXPECT_EQ(log.count(line), 1) << line;
}

// A save while the dialog's list is open takes the profile selected in it as the current one;
// with the list closed the current profile goes into its entry. So a save made while a player
// has clicked another row (the one at shutdown, too) never writes the current profile over the
// row clicked.
TEST_F(ProfilesFixture, ASaveWhileTheListIsOpenTakesTheSelectedProfile)
{
    ProfilesManager profiles = manager();
    profiles.Load();
    ASSERT_EQ(profiles.CreateProfile("Ann"), ProfilesManager::CreateResult::Created);
    ASSERT_TRUE(profiles.TakeSelected());
    ASSERT_EQ(profiles.CreateProfile("Lee"), ProfilesManager::CreateResult::Created);
    ASSERT_TRUE(profiles.TakeSelected());
    EXPECT_FALSE(profiles.IsListOpen());

    profiles.SetListOpen(true);
    profiles.SetCurrentIndex(0);  // the row clicked
    ASSERT_TRUE(profiles.Save());
    EXPECT_EQ(profiles.Current().name, "Ann");
    ProfilesManager reloaded = manager();
    ASSERT_TRUE(reloaded.Load());
    ASSERT_EQ(reloaded.Profiles().size(), 2u);
    EXPECT_EQ(reloaded.Profiles()[0].name, "Ann");
    EXPECT_EQ(reloaded.Profiles()[1].name, "Lee");
    EXPECT_EQ(reloaded.Current().name, "Ann");
    EXPECT_EQ(reloaded.GetCurrentIndex(), 0);

    // Closed again: the current profile's changes go into its entry.
    profiles.SetListOpen(false);
    profiles.Current().musicVolume = 0.5f;
    ASSERT_TRUE(profiles.Save());
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.Profiles()[0].musicVolume, 0.5f);
    EXPECT_EQ(reloaded.Profiles()[1].name, "Lee");
}

// A save cut short leaves its temporary file beside the profiles: the next start removes it.
TEST_F(ProfilesFixture, TheTemporaryFileOfASaveCutShortIsRemovedAtTheNextStart)
{
    {
        ProfilesManager first = manager();
        first.Load();
        first.AddCurrentProfile();
        ASSERT_TRUE(first.Save());
    }
    const std::string good = readText(file());
    testing_support::writeFile(file() + ".tmp", good.substr(0, 9));
    ProfilesManager profiles = manager();
    EXPECT_TRUE(profiles.Load());
    EXPECT_FALSE(testing_support::exists(file() + ".tmp"));
    EXPECT_EQ(readText(file()), good);
    EXPECT_EQ(log.count("Profiles: removed \"" + file() + ".tmp\", left by a save that did not finish"), 1);
    // Nothing left: nothing said.
    EXPECT_TRUE(profiles.Load());
    EXPECT_EQ(log.count("Profiles: removed \"" + file() + ".tmp\", left by a save that did not finish"), 1);
}

// A folder that takes no file (its temporary name taken by a folder, which no user, root
// included, can write) or a full disk: every refused save is false, and the first is said once
// with the folder; whoever tells the player takes the notice once.
TEST_F(ProfilesFixture, ARefusedSaveIsSaidOnceWithTheFolder)
{
    ProfilesManager profiles = manager();
    profiles.Load();
    profiles.AddCurrentProfile();
    ASSERT_TRUE(profiles.Save());
    EXPECT_FALSE(profiles.TakeSaveFailureNotice());
    EXPECT_EQ(profiles.GetFolderPath(), user);

    const std::string said = "Profiles: the players' profiles cannot be saved in \"" + user + "\"";
    std::filesystem::create_directories(file() + ".tmp/x");
    EXPECT_FALSE(profiles.Save());
    EXPECT_FALSE(profiles.Save());
    std::filesystem::remove_all(file() + ".tmp");
    {
        testing_support::FullDisk disk(10, [](const std::string& path) { return path.ends_with(".tmp"); });
        EXPECT_FALSE(profiles.Save());
    }
    EXPECT_EQ(log.count(said), 1);
    EXPECT_TRUE(profiles.TakeSaveFailureNotice());
    EXPECT_FALSE(profiles.TakeSaveFailureNotice());
    EXPECT_TRUE(profiles.Save());
    EXPECT_EQ(log.count(said), 1);

    // A damaged file that is kept is a refused save too.
    testing_support::writeFile(file(), "damaged");
    for (int number = 1; number <= 1000; ++number)
        testing_support::writeFile(file() + ".bad" + (number > 1 ? std::to_string(number) : ""), "taken");
    ProfilesManager kept = manager();
    EXPECT_FALSE(kept.Load());
    EXPECT_FALSE(kept.Save());
    EXPECT_EQ(log.count(said), 2);
    EXPECT_TRUE(kept.TakeSaveFailureNotice());
}

// A name longer than the name box takes, from a damaged or an outside profiles file, is cut to
// the box's length with a line for each record that held it: the player's save file can then
// be named, and written.
TEST_F(ProfilesFixture, ANameLongerThanTheNameBoxTakesIsCutToItsLength)
{
    const std::string longName(300, 'A'), cut(PlayerProfile::kMaxNameLength, 'A');
    writeProfilesFile(longName, {"Ann", longName});

    ProfilesManager profiles = manager();
    ASSERT_TRUE(profiles.Load());
    EXPECT_EQ(profiles.Current().name, cut);
    ASSERT_EQ(profiles.Profiles().size(), 2u);
    EXPECT_EQ(profiles.Profiles()[0].name, "Ann");
    EXPECT_EQ(profiles.Profiles()[1].name, cut);
    EXPECT_EQ(profiles.GetCurrentIndex(), 1);
    EXPECT_EQ(log.count("Profiles: a player's name of 300 characters is cut to the 24 the name box takes"), 2);

    struct Progress : SaveLoadEntity {
        Progress() : SaveLoadEntity("<progress>") {}
        bool LoadSelf(SaveLoadSystem&, aByteReader&) override { return true; }
        void SaveSelf(SaveLoadSystem&, aByteWriter& out) override { out.writeU32(7); }
    } progress;
    SaveLoadSystem save;
    save.BeginSave(profiles.GetSaveFileName(profiles.Current()), 1);
    save.SaveEntity(progress);
    EXPECT_TRUE(save.Finish());
    EXPECT_TRUE(profiles.Save());
}

// Names that share their first 24 characters, or one whose first 24 are another player's whole
// name, are cut to the same name: each player cut to a name already taken ends in a number, so
// that the players stay apart with a save file each, and the current one stays the player the
// file names. Loaded again, the names stay as they became.
TEST_F(ProfilesFixture, NamesCutToTheSameLengthStayApartPlayers)
{
    const std::string a24(24, 'A'), b24(24, 'B');
    const std::string smith = a24 + " Smith", jones = a24 + " Jones", brown = b24 + " Brown";
    writeProfilesFile(jones, {"Ann", smith, jones, b24, brown, a24 + " Young"});

    ProfilesManager profiles = manager();
    ASSERT_TRUE(profiles.Load());
    std::vector<std::string> names;
    for (const PlayerProfile& profile : profiles.Profiles())
        names.push_back(profile.name);
    const std::string a22(22, 'A'), b22(22, 'B');
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", a24, a22 + " 2", b24, b22 + " 2", a22 + " 3"}));
    EXPECT_EQ(profiles.Current().name, a22 + " 2");
    EXPECT_EQ(profiles.GetCurrentIndex(), 2);
    std::vector<std::string> saveFiles;
    for (const PlayerProfile& profile : profiles.Profiles())
        saveFiles.push_back(profiles.GetSaveFileName(profile));
    std::sort(saveFiles.begin(), saveFiles.end());
    EXPECT_EQ(std::adjacent_find(saveFiles.begin(), saveFiles.end()), saveFiles.end());
    EXPECT_EQ(log.count("Profiles: the cut name \"" + a24 + "\" is another player's; this player is \"" + a22 + " 2\""), 1);
    EXPECT_EQ(log.count("Profiles: the cut name \"" + b24 + "\" is another player's; this player is \"" + b22 + " 2\""), 1);
    EXPECT_EQ(log.count("Profiles: the cut name \"" + a24 + "\" is another player's; this player is \"" + a22 + " 3\""), 1);

    ASSERT_TRUE(profiles.Save());
    ProfilesManager again = manager();
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Profiles(), profiles.Profiles());
    EXPECT_EQ(again.Current(), profiles.Current());
}

// What a player had is never lost: not to a failed write, a damaged file, an old save under a
// new name, or a start that failed before the profiles were read.
TEST_F(ProfilesFixture, PlayerDataSurvivesEveryFault)
{
    // A profiles file that loads, with one profile "Ann" and her save.
    {
        ProfilesManager first = manager();
        first.Load();
        first.CreateProfile("Ann");
        first.TakeSelected();  // as the dialog does: else the save copies "Player" over her
        ASSERT_TRUE(first.Save());
        testing_support::writeFile(first.GetSaveFileName(first.Profiles()[0]), "Ann's game");
    }
    const std::string good = readText(file());
    const std::string annSave = saves + "Cindrel_Ann.save";
    ASSERT_EQ(readText(annSave), "Ann's game");

    // The write fails (its temporary name is taken): logged, false, the old file whole.
    {
        ProfilesManager profiles = manager();
        profiles.Load();
        profiles.CreateProfile("Bob");
        std::filesystem::create_directories(file() + ".tmp/x");
        EXPECT_FALSE(profiles.Save());
        std::filesystem::remove_all(file() + ".tmp");
        EXPECT_EQ(readText(file()), good);
        EXPECT_TRUE(log.has("SaveLoadSystem: file \"" + file() + "\" save failed! Is a directory"));
    }

    // Not loaded (the start failed before): nothing is written.
    {
        ProfilesManager profiles = manager();
        profiles.CreateProfile("Eve");
        EXPECT_FALSE(profiles.Save());
        EXPECT_EQ(readText(file()), good);
    }

    // Damaged files are moved aside, numbered, never written over; saves stay as they are.
    struct Damage {
        const char* name;
        std::string bytes;
        const char* aside;
    } damages[] = {
        {"checksum", good.substr(0, good.size() - 1) + static_cast<char>(good.back() ^ 1), ".bad"},
        {"cut short", good.substr(0, 7), ".bad2"},
        {"empty", "", ".bad3"},
    };
    for (const auto& d : damages) {
        testing_support::writeFile(file(), d.bytes);
        ProfilesManager profiles = manager();
        profiles.Load();
        EXPECT_TRUE(profiles.Profiles().empty()) << d.name;
        EXPECT_EQ(readText(file() + d.aside), d.bytes) << d.name;
        EXPECT_FALSE(testing_support::exists(file())) << d.name;
        EXPECT_TRUE(log.has("Profiles: file \"" + file() + "\" does not load; kept as \"" + file() + d.aside + "\"")) << d.name;
        EXPECT_EQ(readText(annSave), "Ann's game") << d.name;
        // The first start again: Escape takes "Player"; a fresh file is written.
        profiles.AddCurrentProfile();
        EXPECT_TRUE(profiles.Save()) << d.name;
        EXPECT_EQ(readText(file() + d.aside), d.bytes) << d.name;
        ProfilesManager again = manager();
        again.Load();
        ASSERT_EQ(again.Profiles().size(), 1u) << d.name;
        EXPECT_EQ(again.Profiles()[0].name, "Player") << d.name;
    }

    // A damaged file that cannot be moved aside (every name beside it taken) is kept and never
    // written over.
    testing_support::writeFile(file(), "damaged");
    for (int number = 1; number <= 1000; ++number)
        testing_support::writeFile(file() + ".bad" + (number > 1 ? std::to_string(number) : ""), "taken");
    {
        ProfilesManager kept = manager();
        EXPECT_FALSE(kept.Load());
        kept.AddCurrentProfile();
        EXPECT_FALSE(kept.Save());
        EXPECT_EQ(readText(file()), "damaged");
        EXPECT_TRUE(log.has("Profiles: not saved over \"" + file() + "\", which did not load"));
    }
    std::filesystem::remove(file());

    // A save left under a new profile's name is moved aside, numbered, and the player starts
    // fresh; the Escape path's "Player" does the same.
    ProfilesManager profiles = manager();
    profiles.Load();
    testing_support::writeFile(saves + "Cindrel_Zed.save", "old Zed");
    testing_support::writeFile(saves + "Cindrel_Zed.save.bak", "older Zed");
    EXPECT_EQ(profiles.CreateProfile("Zed"), ProfilesManager::CreateResult::Created);
    EXPECT_FALSE(testing_support::exists(saves + "Cindrel_Zed.save"));
    EXPECT_EQ(readText(saves + "Cindrel_Zed.save.bak"), "older Zed");
    EXPECT_EQ(readText(saves + "Cindrel_Zed.save.bak2"), "old Zed");
    EXPECT_TRUE(log.has("Profiles: old save \"" + saves + "Cindrel_Zed.save\" of the new profile \"Zed\" kept as \"" + saves
        + "Cindrel_Zed.save.bak2\""));

    ProfilesManager first = ProfilesManager("Other", user, saves);
    first.Load();
    testing_support::writeFile(saves + "Other_Player.save", "old Player");
    first.AddCurrentProfile();
    EXPECT_FALSE(testing_support::exists(saves + "Other_Player.save"));
    EXPECT_EQ(readText(saves + "Other_Player.save.bak"), "old Player");
}

} // namespace
