// What the running game cannot use, over the demo game's data with the game's own investigation.
// A damaged saved game (cut short, a bit changed, another format word, garbage, a folder in its
// place, a record count too small, without the investigation's record or a personage's) is moved
// aside, never over an earlier one, with a log line saying what was refused; the player stays in
// the main menu with a notice, once, and the next Play begins a new game. A save that is not
// there is no fault; one that cannot be moved aside is never written over. An investigation that
// cannot start (an unknown start room; its room list empty, missing or garbled) leaves play for
// the main menu with a notice and one log line, and nothing is logged after it.
#include "model_fixture.h"
#include "unreadable_files.h"

#include "spygame/model/investigation.h"
#include "spygame/rooms/room_base.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using game_testing::countOf;
using game_testing::RawRecord;
using game_testing::RunningGameTest;
using Bytes = std::vector<u8>;

Bytes bytesOf(const std::string& path)
{
    const std::string text = testing_support::readFile(path).value_or("");
    return Bytes(text.begin(), text.end());
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    testing_support::writeFile(path, std::string(bytes.begin(), bytes.end()));
}

// The file's content changed and sealed again: unscrambled, changed without its checksum, given
// the checksum of its new bytes and scrambled, so that only the change is wrong with it.
Bytes resealed(Bytes file, const std::function<void(Bytes&)>& change)
{
    save_scramble(file.data(), file.size());
    file.resize(file.size() - 4);
    change(file);
    const u32 sum = save_checksum(file.data(), file.size());
    aByteWriter(file).writeU32(sum);
    save_scramble(file.data(), file.size());
    return file;
}

// The first investigation of the demo and its first personage.
constexpr const char* kInvestigation = "StoppedClock";
constexpr const char* kPersonageKey = "<Personage:Orvek";

class DamagedSaves : public RunningGameTest {
protected:
    DamagedSaves()
    {
        make();
        setUp();
        enterTheFirstInvestigation();
        if (!running->SaveGame())
            throw std::runtime_error("the game was not saved");
        good = bytesOf(saveFile());
        leave();
    }
    // Back in the main menu as the quit confirmation leaves play, without its save.
    void leave()
    {
        running->GetInvestigation().Close();
        running->GetPlayGui().HideGui();
        running->GoToMainMenu();
    }
    // The good save rewritten without the record of the key.
    void writeWithout(const std::string& dropped)
    {
        writeWithout([&dropped](const std::string& key) { return key == dropped; });
    }
    // The same without every record whose key the test picks, at least one.
    void writeWithout(const std::function<bool(const std::string&)>& dropped)
    {
        writeBytes(saveFile(), good);
        SaveLoadSystem system;
        ASSERT_TRUE(system.BeginLoad(saveFile(), CRunningGame::kSaveFormat));
        std::vector<std::string> keys;
        for (const std::string_view key : system.GetRecordKeys())
            keys.emplace_back(key);
        ASSERT_NE(std::find_if(keys.begin(), keys.end(), dropped), keys.end());
        std::vector<std::unique_ptr<RawRecord>> records;
        for (const std::string& key : keys) {
            records.push_back(std::make_unique<RawRecord>(key));
            system.LoadEntity(*records.back());
        }
        (void)system.Finish();
        system.BeginSave(saveFile(), CRunningGame::kSaveFormat);
        for (const auto& record : records) {
            if (!dropped(record->GetKey()))
                system.SaveEntity(*record);
        }
        ASSERT_TRUE(system.Finish());
    }
    std::string aside(int number) const
    {
        return const_cast<DamagedSaves*>(this)->saveFile() + ".bad" + (number > 1 ? std::to_string(number) : "");
    }

    Bytes good;
};

TEST_F(DamagedSaves, AreMovedAsideNumberedTheirFaultLoggedThePlayerToldOnceAndANewGameBegins)
{
    struct Case {
        const char* what;
        std::function<void()> write;
        std::string refused;  // what the log says of the file
    };
    const std::string investigationKey = std::string(CInvestigation::kKeyPrefix) + kInvestigation;
    const Case cases[] = {
        {"cut short", [&] { writeBytes(saveFile(), Bytes(good.begin(), good.begin() + good.size() / 2)); },
            "has the checksum"},
        {"one bit changed",
            [&] {
                Bytes bytes = good;
                bytes[bytes.size() / 2] ^= 0x08;
                writeBytes(saveFile(), bytes);
            },
            "has the checksum"},
        {"another format word",
            [&] { writeBytes(saveFile(), resealed(good, [](Bytes& content) { content[0] += 1; })); },
            "has the format word 4736, not 4735"},
        {"garbage",
            [&] {
                Bytes bytes(4000);
                u32 seed = 12345;
                for (u8& byte : bytes) {
                    seed = seed * 1103515245u + 12345u;
                    byte = static_cast<u8>(seed >> 16);
                }
                writeBytes(saveFile(), bytes);
            },
            "has the format word"},
        {"a folder in its place", [&] { fs::create_directories(saveFile() + "/inside"); }, "is a folder"},
        {"a record count too small", [&] { writeBytes(saveFile(), resealed(good, [](Bytes& content) { content[4] -= 1; })); },
            "bytes after its"},
        {"no record of the investigation", [&] { writeWithout(investigationKey); },
            "has no record \"" + investigationKey + "\""},
        {"no record of a personage", [&] { writeWithout(kPersonageKey); },
            std::string("has no record \"") + kPersonageKey + "\""},
    };
    std::vector<Bytes> kept;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++number;
        c.write();
        const bool folder = fs::is_directory(saveFile());
        const Bytes damaged = folder ? Bytes{} : bytesOf(saveFile());
        const std::size_t logBefore = log().size();

        running->ContinuePlay();
        for (int i = 0; i < 500 && running->GetState() != CSpyMain::kMainMenu && running->GetState() != CRunningGame::kPlaying;
             ++i)
            frame();
        ASSERT_EQ(running->GetState(), CSpyMain::kMainMenu);
        EXPECT_EQ(running->TakeNotice(), CRunningGame::kSaveNotReadNotice);
        EXPECT_EQ(running->TakeNotice(), "");
        // Kept aside under the next free name, the earlier ones as they were.
        EXPECT_FALSE(fs::exists(saveFile()));
        ASSERT_TRUE(fs::exists(aside(number)));
        if (folder)
            EXPECT_TRUE(fs::is_directory(aside(number) + "/inside"));
        else
            EXPECT_EQ(bytesOf(aside(number)), damaged);
        kept.push_back(damaged);
        for (int earlier = 1; earlier < number; ++earlier) {
            if (!kept[static_cast<std::size_t>(earlier - 1)].empty())
                EXPECT_EQ(bytesOf(aside(earlier)), kept[static_cast<std::size_t>(earlier - 1)]) << earlier;
        }
        const std::string said = log().substr(logBefore);
        EXPECT_NE(said.find(c.refused), std::string::npos) << said;
        EXPECT_EQ(countOf(said, "CSpyMain: the saved game \"" + saveFile() + "\""), 1u) << said;
        EXPECT_NE(said.find("kept as \"" + aside(number) + "\""), std::string::npos) << said;

        // Play again begins a new game, with nothing more to tell.
        running->ContinuePlay();
        EXPECT_EQ(running->GetState(), CRunningGame::kChosen);
        EXPECT_EQ(running->GetEnterMode(), CRunningGame::kNewGame);
        EXPECT_EQ(running->GetCurrentInvestigationName(), kInvestigation);
        ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
        EXPECT_EQ(running->TakeNotice(), "");
        leave();
    }
}

// What the game can go on without, but the player would miss, is said once as it goes on: a
// save without the personages' record, without any room's, or without any room's items and
// objects.
TEST_F(DamagedSaves, OneWithoutThePersonagesOrEveryRoomGoesOnSayingSoOnce)
{
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> dropped;
        const char* said;
    } const cases[] = {
        {"no personages", [](const std::string& key) { return key == "<PersonagesManager>"; },
            "CSpyMain::ContinuePlay(). The saved game has no record \"<PersonagesManager>\": the personages begin the "
            "case anew"},
        {"no room", [this](const std::string& key) {
             const auto& rooms = running->GetRoomsManager().GetRooms();
             return std::any_of(rooms.begin(), rooms.end(), [&key](const auto& room) { return room.second->GetKey() == key; });
         },
            "CSpyMain::ContinuePlay(). The saved game has no record of any room: the rooms begin the case anew"},
        // The rooms' own records kept, every room's items and their objects gone.
        {"no room's items or objects",
            [](const std::string& key) { return key.rfind("SpyItemManager : ", 0) == 0 || key.rfind("SpyObjManager : ", 0) == 0; },
            "CSpyMain::ContinuePlay(). The saved game has no record of any room's items and objects: they begin the case "
            "anew"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeWithout(c.dropped);
        const std::size_t logBefore = log().size();
        running->ContinuePlay();
        ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
        EXPECT_EQ(running->GetEnterMode(), CRunningGame::kContinueGame);
        EXPECT_EQ(running->TakeNotice(), "");
        const std::string said = log().substr(logBefore);
        EXPECT_EQ(countOf(said, c.said), 1u) << said;
        EXPECT_EQ(countOf(said, "The saved game has no record"), 1u) << said;
        leave();
    }
}

// A player who never saved begins a new game: nothing is moved, nothing told.
TEST_F(DamagedSaves, NoSaveIsNoFault)
{
    fs::remove(saveFile());
    const std::size_t logBefore = log().size();
    running->ContinuePlay();
    EXPECT_EQ(running->GetState(), CRunningGame::kChosen);
    EXPECT_EQ(running->GetEnterMode(), CRunningGame::kNewGame);
    EXPECT_EQ(running->TakeNotice(), "");
    EXPECT_FALSE(fs::exists(aside(1)));
    EXPECT_EQ(log().find("CSpyMain: the saved game", logBefore), std::string::npos);
}

// A damaged save that cannot be moved aside (every name beside it taken) is told once and left
// as it is: the next Play begins a new game, whose saves never write over it.
TEST_F(DamagedSaves, OneThatCannotBeMovedAsideIsNeverWrittenOver)
{
    Bytes damaged = good;
    damaged[damaged.size() / 2] ^= 0x08;
    writeBytes(saveFile(), damaged);
    for (int number = 1; number <= 1000; ++number)
        testing_support::writeFile(aside(number), "taken");
    running->ContinuePlay();
    EXPECT_EQ(running->GetState(), CSpyMain::kMainMenu);
    // Told truly: not put aside, and nothing saved until it is removed, from where.
    EXPECT_EQ(running->NoticeDetail(), fs::canonical(saveFile()).string());
    EXPECT_EQ(running->TakeNotice(), CRunningGame::kSaveNotReadKeptNotice);
    EXPECT_NE(log().find("and cannot be moved aside; it will not be written over"), std::string::npos);

    running->ContinuePlay();
    EXPECT_EQ(running->GetState(), CRunningGame::kChosen);
    EXPECT_EQ(running->TakeNotice(), "");
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    EXPECT_FALSE(running->SaveGame());
    EXPECT_EQ(running->GetSaveFailure(),
        (std::pair<std::string, std::string>{CRunningGame::kNotSavedKeptNotice, fs::canonical(saveFile()).string()}));
    EXPECT_EQ(bytesOf(saveFile()), damaged);
    EXPECT_EQ(bytesOf(aside(1)), (Bytes{'t', 'a', 'k', 'e', 'n'}));
}

// A save that can be neither read nor moved aside is kept, and saving waits for the player to
// remove it: removed while the game runs, it is seen gone, and every save after is written. The
// system refuses to open the file (permissions do not stop root, under whom the tests run); the
// move aside fails as it does in a folder that cannot be written, every name beside the save
// taken, the first in other letters, so that the look for it lists the folder as a failed move's
// look does.
TEST_F(DamagedSaves, OneThatCannotBeReadNorMovedAsideIsWrittenOverOnceThePlayerRemovedIt)
{
    writeBytes(saveFile(), good);
    testing_support::writeFile(saveFile() + ".BAD", "taken");
    for (int number = 2; number <= 1000; ++number)
        testing_support::writeFile(aside(number), "taken");
    const std::size_t logBefore = log().size();
    {
        const testing_support::UnreadableFiles unreadable([this](const std::string& path) { return path == saveFile(); });
        running->ContinuePlay();
    }
    EXPECT_EQ(running->GetState(), CSpyMain::kMainMenu);
    EXPECT_EQ(running->TakeNotice(), CRunningGame::kSaveNotReadKeptNotice);
    const std::string said = log().substr(logBefore);
    // Why it could not be read, in the system's words; not taken for an empty file.
    EXPECT_NE(said.find("File cannot be read: " + saveFile() + " (Permission denied)"), std::string::npos) << said;
    EXPECT_EQ(said.find("holds 0 bytes"), std::string::npos) << said;
    EXPECT_NE(said.find("and cannot be moved aside; it will not be written over"), std::string::npos) << said;

    // The player removes it, as the notice asked, and plays on.
    fs::remove(saveFile());
    running->ContinuePlay();
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    EXPECT_TRUE(running->SaveGame());
    EXPECT_FALSE(bytesOf(saveFile()).empty());
    // Saved over again at the next save point: the file saved is the game's, no longer kept.
    testing_support::writeFile(saveFile(), "an earlier save");
    EXPECT_TRUE(running->SaveGame());
    SaveLoadSystem system;
    EXPECT_TRUE(system.BeginLoad(saveFile(), CRunningGame::kSaveFormat));
    (void)system.Finish();
    EXPECT_EQ(log().find("Not saved over", logBefore), std::string::npos);
    EXPECT_EQ(bytesOf(saveFile() + ".BAD"), (Bytes{'t', 'a', 'k', 'e', 'n'}));
}

// A copy of the demo's investigations over the rest of its data, which the investigation reads
// from there ("gamedata:" is moved to the copy; the other folders stay where they are).
class InvestigationsThatCannotStart : public RunningGameTest {
protected:
    InvestigationsThatCannotStart()
    {
        const fs::path data = fs::path(game_testing::kModelHome) / "GameData";
        for (const auto& entry : fs::directory_iterator(data)) {
            const fs::path to = dir / "data" / entry.path().filename();
            fs::create_directories(dir / "data");
            if (entry.path().filename() == "_Investigations")
                fs::copy(entry.path(), to, fs::copy_options::recursive);
            else
                fs::create_symlink(entry.path(), to);
        }
        test.engine.files().setAssign("gamedata", dir / "data/");
    }
    fs::path folder() const { return fs::path(dir / "data/_Investigations") / kInvestigation; }
};

TEST_F(InvestigationsThatCannotStart, GoBackToTheMainMenuSayingSoOnceAndLogNothingMore)
{
    const fs::path ini = folder() / "_investigation.ini", list = folder() / "_rooms.list";
    const std::string iniText = testing_support::readFile(ini).value_or(""), listText = testing_support::readFile(list).value_or("");
    ASSERT_NE(iniText.find("StartRoom = ClockShop"), std::string::npos);
    struct Case {
        const char* what;
        std::function<void()> damage;
    } const cases[] = {
        {"an unknown start room",
            [&] {
                std::string text = iniText;
                text.replace(text.find("StartRoom = ClockShop"), 21, "StartRoom = Nowhere");
                testing_support::writeFile(ini, text);
            }},
        {"an empty room list", [&] { testing_support::writeFile(list, ""); }},
        {"no room list", [&] { fs::remove(list); }},
        {"a garbled room list", [&] { testing_support::writeFile(list, std::string("\x01\xff\xfe#!\tClock Shop\x7f\n%%%\n\0\0", 22)); }},
    };
    const std::string said = std::string("CSpyMain: the investigation '") + kInvestigation + "' cannot start; back to the main menu";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::writeFile(ini, iniText);
        testing_support::writeFile(list, listText);
        c.damage();
        make();
        setUp();
        const std::size_t logBefore = log().size();
        running->ContinuePlay();
        bool played = false;
        for (int i = 0; i < 500 && running->GetState() != CSpyMain::kMainMenu; ++i)
            played = frame() == CRunningGame::kPlaying || played;
        ASSERT_EQ(running->GetState(), CSpyMain::kMainMenu);
        EXPECT_FALSE(played);
        EXPECT_EQ(running->TakeNotice(), CRunningGame::kNotStartedNotice);
        EXPECT_EQ(running->TakeNotice(), "");
        EXPECT_EQ(countOf(log().substr(logBefore), said), 1u) << log().substr(logBefore);
        // Nothing of play is left on the screen.
        EXPECT_FALSE(running->GetPlayGui().panel.IsVisible());
        EXPECT_FALSE(running->GetPlayGui().pauseWindow && running->GetPlayGui().pauseWindow->IsVisible());
        // The main menu's frames log nothing.
        const std::size_t logAfter = log().size();
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(frame(), CSpyMain::kMainMenu);
        EXPECT_EQ(log().substr(logAfter), "");
    }
}

} // namespace
