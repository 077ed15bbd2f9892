// The main menu's profiles dialog driven as a player drives it, over the windows the demo game's
// scripts build (read from the game's home folder as the game reads them): keys typed into the
// name box, clicks on the rows and buttons, and after each step the profiles file's bytes, the
// save files and the log.
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/input.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_options_file.h"
#include "data_faults.h"
#include "input_script.h"
#include "play_screen.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/dialog_profiles.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<u8>;

using game_testing::kHome;

// The DirectInput codes of the keys the player types here.
constexpr int kShift = 42;
const std::map<char, int> kKeyCodes = {{'a', 30}, {'n', 49}, {'l', 38}, {'e', 18}, {' ', 57}};

// The profiles file as it must be: the format word 2, the one record "<profiles>", its checksum,
// scrambled.
Bytes profilesFile(const PlayerProfile& current, const std::vector<PlayerProfile>& list)
{
    Bytes payload;
    aByteWriter out(payload);
    save_player_profile(out, current);
    out.writeU32(static_cast<u32>(list.size()));
    for (const PlayerProfile& profile : list)
        save_player_profile(out, profile);
    Bytes file;
    aByteWriter container(file);
    container.writeU32(2);
    container.writeU32(1);
    container.writeString("<profiles>");
    container.writeU32(static_cast<u32>(payload.size()));
    container.writeBytes(payload.data(), payload.size());
    container.writeU32(save_checksum(file.data(), file.size()));
    save_scramble(file.data(), file.size());
    return file;
}

PlayerProfile named(const char* name)
{
    PlayerProfile profile;
    profile.name = name;
    return profile;
}

class ProfilesDialogTest : public ::testing::Test {
protected:
    ProfilesDialogTest()
    {
        std::filesystem::create_directories(dir / "user");
        std::filesystem::create_directories(dir / "saves");
        game_testing::loadPlayScreenResources(engine(), kHome);
        game_testing::readPlayScreenScripts(gui);
        widget("LoadingScreen")->SetVisible(false);
        // The game's sound of a refused character, as the demo's list of sounds names it.
        std::ifstream sounds(kHome + "/GameData/Sounds/_sounds.list");
        for (std::string line; std::getline(sounds, line);) {
            if (line.starts_with("object_click_bad."))
                hub.GetSoundManager()->LoadFile("sounds:", line, "");
        }
        dialog.Create();
    }
    ~ProfilesDialogTest() override { file_closeArchives(); }

    aEngine& engine() { return test.engine; }
    GUI::Widget* widget(const std::string& name) { return gui.GetRoot()->GetChild(name, true); }
    GUI::Widget* in(const char* window, const char* name) { return widget(window)->GetChild(name, true); }
    Lines faults() { return game_testing::newDataFaults(dir / "test.log", m_seen); }
    Lines logged()
    {
        const Lines all = testing_support::logMessages(dir / "test.log");
        Lines fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_logged, all.size())), all.end());
        m_logged = all.size();
        return fresh;
    }
    Bytes file() const
    {
        const auto text = testing_support::readFile(profiles.GetFileName());
        return text ? Bytes(text->begin(), text->end()) : Bytes();
    }

    // One frame at a fixed step: the keys and buttons down, the pointer at (x, y).
    void frame(int x, int y, std::vector<int> keys = {}, bool button = false)
    {
        std::fill(std::begin(test.input->keys), std::end(test.input->keys), u8{0});
        for (const int key : keys)
            test.input->keys[key] = 0x80;
        test.input->mouse.buttons[0] = button ? 0x80 : 0;
        test.input->cursorX = x;
        test.input->cursorY = y;
        engine().input()->update();
        gui.Update(0.02f);
    }
    void click(GUI::Widget* target, int times = 1)
    {
        ASSERT_NE(target, nullptr);
        const aRect16 area = target->GetAbsoluteRect();
        const int x = area.x + area.width / 2, y = area.y + area.height / 2;
        frame(x, y);
        for (int i = 0; i < times; ++i) {
            frame(x, y, {}, true);
            frame(x, y);
        }
    }
    void press(int key, bool shift = false)
    {
        std::vector<int> keys = {key};
        if (shift)
            keys.insert(keys.begin(), kShift);
        frame(0, 0, keys);
        frame(0, 0);
    }
    void type(const std::string& text)
    {
        for (const char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            press(kKeyCodes.at(upper ? static_cast<char>(c - 'A' + 'a') : c), upper);
        }
    }
    std::u16string rowText(int row) { return in("profiles_list", ("row" + std::to_string(row + 1)).c_str())->GetText(); }
    bool shown(const char* name) { return widget(name)->IsVisible(true); }

    testing_support::TempDir dir;
    testing_support::TestEngine test;
    GUI::Server& gui{start()};
    CResManager hub{test.engine};
    CDialogServices services{gui, hub, test.engine.input()};
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
    CDialogProfiles dialog{services, profiles};

private:
    GUI::Server& start()
    {
        engine().openLog(dir / "test.log");
        if (!test.startGraphics(1024, 768))
            throw std::runtime_error("the graph server did not start");
        engine().startSound();
        engine().startResources();
        engine().startInput();
        return engine().startGui();
    }
    std::size_t m_seen = 0;
    std::size_t m_logged = 0;
};

TEST_F(ProfilesDialogTest, TheScriptsHoldEveryWidgetWithItsTagsAndSkins)
{
    EXPECT_EQ(faults(), Lines{});
    EXPECT_EQ(dialog.GetRowCount(), 4);
    for (const char* window : {"profiles_list", "create_new_profile", "confirm_profile_delete"}) {
        EXPECT_EQ(gui.GetRoot()->GetChild(window, false), widget(window)) << window << " is a direct child of the root";
        EXPECT_FALSE(shown(window)) << window;
    }
    // The handlers tell the buttons apart by their Tags.
    EXPECT_NE(in("create_new_profile", "btn_ok")->GetTag(), 0);
    EXPECT_EQ(in("create_new_profile", "btn_cancel")->GetTag(), 0);
    EXPECT_NE(in("confirm_profile_delete", "btn_yes")->GetTag(), 0);
    EXPECT_EQ(in("confirm_profile_delete", "btn_no")->GetTag(), 0);
    // Each button's strip holds its four looks at the button's size.
    const std::pair<const char*, const char*> buttons[] = {{"profiles_list", "new_profile"}, {"profiles_list", "del_profile"},
        {"profiles_list", "close"}, {"create_new_profile", "btn_ok"}, {"create_new_profile", "btn_cancel"},
        {"confirm_profile_delete", "btn_yes"}, {"confirm_profile_delete", "btn_no"}};
    for (const auto& [window, name] : buttons) {
        GUI::Widget* button = in(window, name);
        const aImage* strip = engine().images()->GetImage(button->Get("image"));
        ASSERT_NE(strip, nullptr) << name;
        EXPECT_EQ(strip->height(), 4 * button->GetHeight()) << name;
        EXPECT_EQ(strip->width(), button->GetWidth()) << name;
    }
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(ProfilesDialogTest, APlayerCreatesChoosesAndDeletesProfiles)
{
    logged();  // the start of the engine and the scripts
    profiles.Load();
    const std::string path = dir / "user/Cindrel_profiles.dat";
    EXPECT_EQ(logged(), (Lines{"Profiles: no file \"" + path + "\" yet", "Profiles list"}));
    // A first start: the creation panel opens with the focus in the name box.
    EXPECT_TRUE(dialog.ShowDialog(true));
    EXPECT_EQ(dialog.GetMode(), CDialogProfiles::CreatingFirst);
    EXPECT_TRUE(shown("create_new_profile"));
    EXPECT_FALSE(shown("profiles_list"));
    EXPECT_FALSE(dialog.ShowDialog(true)) << "open already";

    type("  Ann  ");
    EXPECT_EQ(in("create_new_profile", "name")->GetText(), u"  Ann  ");
    press(CDialogProfiles::kEnter);
    EXPECT_EQ(dialog.GetMode(), CDialogProfiles::Closed);
    EXPECT_FALSE(shown("create_new_profile"));
    EXPECT_EQ(profiles.Current().name, "Ann");
    EXPECT_EQ(file(), profilesFile(named("Ann"), {named("Ann")}));
    EXPECT_EQ(logged(), Lines{"Created new profile \"Ann\""});

    // The list: one row, the selection on it, the last profile not deletable.
    EXPECT_TRUE(dialog.ShowDialog(false));
    EXPECT_EQ(dialog.GetMode(), CDialogProfiles::Choosing);
    EXPECT_TRUE(shown("profiles_list"));
    EXPECT_EQ(rowText(0), u"Ann");
    EXPECT_FALSE(in("profiles_list", "row2")->IsVisible(true));
    EXPECT_TRUE(in("profiles_list", "selection")->IsVisible(true));
    EXPECT_EQ(in("profiles_list", "selection")->GetArea(), in("profiles_list", "row1")->GetArea());
    EXPECT_TRUE(in("profiles_list", "new_profile")->IsEnabled(true));
    EXPECT_FALSE(in("profiles_list", "del_profile")->IsEnabled(true));

    // "ann" is Ann: the warning shows and nothing is created.
    click(in("profiles_list", "new_profile"));
    EXPECT_TRUE(shown("create_new_profile"));
    EXPECT_FALSE(in("create_new_profile", "btn_ok")->IsEnabled(true)) << "nothing typed yet";
    type("ann");
    EXPECT_TRUE(in("create_new_profile", "btn_ok")->IsEnabled(true));
    click(in("create_new_profile", "btn_ok"));
    EXPECT_TRUE(in("create_new_profile", "profile_exist")->IsVisible(true));
    EXPECT_TRUE(shown("create_new_profile"));
    EXPECT_EQ(profiles.Profiles().size(), 1u);
    type(" ");
    EXPECT_FALSE(in("create_new_profile", "profile_exist")->IsVisible(true)) << "typing hides the warning";
    click(in("create_new_profile", "btn_cancel"));
    EXPECT_FALSE(shown("create_new_profile"));
    EXPECT_EQ(dialog.GetMode(), CDialogProfiles::Choosing);
    EXPECT_EQ(logged(), Lines{});

    // "Ann Lee" is created from the open list and becomes the chosen one.
    click(in("profiles_list", "new_profile"));
    type("Ann Lee");
    press(CDialogProfiles::kEnter);
    EXPECT_FALSE(shown("create_new_profile"));
    EXPECT_EQ(rowText(1), u"Ann Lee");
    EXPECT_EQ(in("profiles_list", "selection")->GetArea(), in("profiles_list", "row2")->GetArea());
    EXPECT_TRUE(in("profiles_list", "del_profile")->IsEnabled(true));
    EXPECT_EQ(file(), profilesFile(named("Ann Lee"), {named("Ann"), named("Ann Lee")}));
    EXPECT_EQ(logged(), Lines{"Created new profile \"Ann Lee\""});
    EXPECT_EQ(profiles.GetSaveFileName(profiles.Profiles()[1]), dir / "saves/Cindrel_Ann+%20+Lee.save");

    // A double-click on Ann chooses her and closes the dialog.
    click(in("profiles_list", "row1"), 2);
    EXPECT_EQ(dialog.GetMode(), CDialogProfiles::Closed);
    EXPECT_FALSE(shown("profiles_list"));
    EXPECT_EQ(profiles.Current().name, "Ann");

    // Deleting Ann Lee: "no" keeps her, "yes" deletes her and her save, not Ann's.
    testing_support::writeFile(dir / "saves/Cindrel_Ann+%20+Lee.save", "Lee's game");
    testing_support::writeFile(dir / "saves/Cindrel_Ann.save", "Ann's game");
    EXPECT_TRUE(dialog.ShowDialog(false));
    EXPECT_EQ(file(), profilesFile(named("Ann"), {named("Ann"), named("Ann Lee")}));
    click(in("profiles_list", "row2"));
    EXPECT_EQ(profiles.GetCurrentIndex(), 1);
    EXPECT_EQ(in("profiles_list", "selection")->GetArea(), in("profiles_list", "row2")->GetArea());
    click(in("profiles_list", "del_profile"));
    EXPECT_TRUE(shown("confirm_profile_delete"));
    EXPECT_EQ(in("confirm_profile_delete", "name")->GetText(), u"Ann Lee");
    click(in("confirm_profile_delete", "btn_no"));
    EXPECT_FALSE(shown("confirm_profile_delete"));
    EXPECT_EQ(profiles.Profiles().size(), 2u);
    click(in("profiles_list", "del_profile"));
    click(in("confirm_profile_delete", "btn_yes"));
    EXPECT_FALSE(shown("confirm_profile_delete"));
    EXPECT_FALSE(in("profiles_list", "row2")->IsVisible(true));
    EXPECT_EQ(in("profiles_list", "selection")->GetArea(), in("profiles_list", "row1")->GetArea());
    EXPECT_FALSE(testing_support::exists(dir / "saves/Cindrel_Ann+%20+Lee.save"));
    EXPECT_EQ(testing_support::readFile(dir / "saves/Cindrel_Ann.save"), "Ann's game");
    EXPECT_EQ(file(), profilesFile(named("Ann"), {named("Ann")}));
    EXPECT_EQ(logged(), Lines{"Profile \"Ann Lee\" deleted"});

    click(in("profiles_list", "close"));
    EXPECT_EQ(dialog.GetMode(), CDialogProfiles::Closed);
    EXPECT_EQ(faults(), Lines{});
}

// Names typed on other layouts, played back from a recorded session as the game plays one: the
// keystrokes with the characters the layout made, several in a frame as a slow frame gathers
// them. Every character Windows-1251 holds reaches the name box and the profile; one it does
// not hold is refused as it is typed, so the box shows the name as it is stored, and no "?"
// ever stands in a name.
TEST_F(ProfilesDialogTest, ANameTypedInACyrillicOrAnAccentedLayoutIsTheProfilesName)
{
    using testing_support::character;
    struct Case {
        std::u32string typed;
        bool inOneFrame;  // else one character a frame, shift held for the capitals
        std::u16string text;
        std::string saved;   // the profile's name, in Windows-1251
        std::string logged;  // the log's line, in UTF-8
    };
    const Case cases[] = {
        {U"Алёна Жукова", false, u"Алёна Жукова", "\xC0\xEB\xB8\xED\xE0 \xC6\xF3\xEA\xEE\xE2\xE0",
            "Created new profile \"Алёна Жукова\""},
        // Windows-1251 has no Latin letters with accents.
        {U"Zoë Renée", true, u"Zo Rene", "Zo Rene", "Created new profile \"Zo Rene\""},
        {U"Zoë Ann", false, u"Zo Ann", "Zo Ann", "Created new profile \"Zo Ann\""},
    };
    profiles.Load();
    logged();
    for (const Case& c : cases) {
        if (dialog.GetMode() == CDialogProfiles::Closed) {
            EXPECT_TRUE(dialog.ShowDialog(profiles.Profiles().empty()));
        }
        if (dialog.GetMode() == CDialogProfiles::Choosing)
            click(in("profiles_list", "new_profile"));
        ASSERT_TRUE(shown("create_new_profile"));
        testing_support::InputScript script;
        if (c.inOneFrame) {
            testing_support::InputFrame frame;
            for (const char32_t ch : c.typed)
                frame.events.push_back(character(ch));
            script.add(frame);
        } else {
            script.typeText(c.typed);
        }
        const std::string bytes = script.bytes();
        ASSERT_TRUE(engine().input()->startPlayback(std::vector<u8>(bytes.begin(), bytes.end())));
        while (engine().input()->logMode() == aInputServer::LogPlayback) {
            engine().input()->update();
            gui.Update(0.02f);
        }
        EXPECT_EQ(in("create_new_profile", "name")->GetText(), c.text);
        press(CDialogProfiles::kEnter);
        EXPECT_FALSE(shown("create_new_profile"));
        EXPECT_EQ(profiles.Current().name, c.saved);
        const Lines lines = logged();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end()) << testing::PrintToString(lines);
    }
    ASSERT_EQ(profiles.Profiles().size(), 3u);
    EXPECT_EQ(profiles.Profiles()[0].name, cases[0].saved);
    EXPECT_EQ(profiles.GetSaveFileName(profiles.Current()), dir / "saves/Cindrel_Zo+%20+Ann.save");
}

// A character the name cannot take is refused with the game's "wrong click" sound, whether the
// box takes it first and the name then refuses it (Windows-1251 has no form for it) or the box
// drops it itself (its filter, or beyond 16 bits); a character taken makes no sound.
TEST_F(ProfilesDialogTest, ACharacterTheNameCannotTakeIsRefusedWithASound)
{
    aSound* refused = hub.GetSoundManager()->GetSound("object_click_bad");
    ASSERT_NE(refused, nullptr);
    profiles.Load();
    ASSERT_TRUE(dialog.ShowDialog(true));
    struct Typed {
        char32_t character;
        bool taken;
    };
    // "ё" is Windows-1251's 0xB8; "ë" (Latin) is not in it, nor "ŵ" or "Ω"; the box's filter
    // lets no "ÿ" through, and it keeps no character beyond 16 bits.
    const Typed typed[] = {{U'Z', true}, {U'o', true}, {U'ë', false}, {U'ŵ', false}, {U'Ω', false}, {U'ё', true},
        {U'ÿ', false}, {U'𝒜', false}, {U' ', true}, {U'A', true}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(static_cast<u32>(t.character));
        refused->stop();
        testing_support::InputScript script;
        script.typeText(std::u32string(1, t.character));
        const std::string bytes = script.bytes();
        ASSERT_TRUE(engine().input()->startPlayback(std::vector<u8>(bytes.begin(), bytes.end())));
        while (engine().input()->logMode() == aInputServer::LogPlayback) {
            engine().input()->update();
            gui.Update(0.02f);
        }
        EXPECT_EQ(refused->getChannel() != -1, !t.taken);
    }
    EXPECT_EQ(in("create_new_profile", "name")->GetText(), u"Zoё A");
    press(CDialogProfiles::kEnter);
    EXPECT_EQ(profiles.Current().name, "Zo\xB8 A");
    EXPECT_EQ(faults(), Lines{});
}

// Escape on a first start takes "Player" with the defaults; a save left under that name is moved
// aside, not taken over. Once every row is used, no more profiles can be created.
TEST_F(ProfilesDialogTest, EscapeOnAFirstStartTakesPlayerAndTheRowsLimitTheList)
{
    testing_support::writeFile(dir / "saves/Cindrel_Player.save", "somebody's game");
    profiles.Load();
    ASSERT_TRUE(dialog.ShowDialog(true));
    press(CDialogProfiles::kEscape);
    EXPECT_EQ(dialog.GetMode(), CDialogProfiles::Closed);
    EXPECT_FALSE(shown("create_new_profile"));
    EXPECT_EQ(file(), profilesFile(PlayerProfile{}, {PlayerProfile{}}));
    EXPECT_FALSE(testing_support::exists(dir / "saves/Cindrel_Player.save"));
    EXPECT_EQ(testing_support::readFile(dir / "saves/Cindrel_Player.save.bak"), "somebody's game");
    EXPECT_FALSE(dialog.ShowDialog(true)) << "a first time with profiles opens nothing";

    ASSERT_TRUE(dialog.ShowDialog(false));
    for (const char* name : {"Ann", "Lee", "Ella"}) {
        EXPECT_TRUE(in("profiles_list", "new_profile")->IsEnabled(true)) << name;
        click(in("profiles_list", "new_profile"));
        type(name);
        press(CDialogProfiles::kEnter);
    }
    EXPECT_EQ(rowText(3), u"Ella");
    EXPECT_FALSE(in("profiles_list", "new_profile")->IsEnabled(true));
    // Escape from the open list only hides the panel.
    dialog.CreateProfile(CDialogProfiles::kEscape);
    EXPECT_EQ(profiles.Profiles().size(), 4u);
    EXPECT_EQ(dialog.GetMode(), CDialogProfiles::Choosing);
}

// A player creates Ann, then Lee from the open list, and clicks Ann's row; the game is closed
// with the list still open, and its shutdown saves the profiles as it always does. Nobody is
// lost: the file holds Ann and Lee, with Ann, the one clicked, the current player.
TEST_F(ProfilesDialogTest, ClosingTheGameWithTheListOpenLosesNoProfile)
{
    profiles.Load();
    ASSERT_TRUE(dialog.ShowDialog(true));
    type("Ann");
    press(CDialogProfiles::kEnter);
    ASSERT_EQ(dialog.GetMode(), CDialogProfiles::Closed);
    testing_support::writeFile(dir / "saves/Cindrel_Ann.save", "Ann's game");

    ASSERT_TRUE(dialog.ShowDialog(false));
    click(in("profiles_list", "new_profile"));
    type("Lee");
    press(CDialogProfiles::kEnter);
    EXPECT_EQ(profiles.Current().name, "Lee");
    click(in("profiles_list", "row1"));
    EXPECT_EQ(profiles.GetCurrentIndex(), 0);
    EXPECT_EQ(dialog.GetMode(), CDialogProfiles::Choosing);

    ASSERT_TRUE(profiles.Save());  // as the application's shutdown saves
    EXPECT_EQ(file(), profilesFile(named("Ann"), {named("Ann"), named("Lee")}));
    ProfilesManager reloaded{"Cindrel", dir / "user/", dir / "saves/"};
    ASSERT_TRUE(reloaded.Load());
    ASSERT_EQ(reloaded.Profiles().size(), 2u);
    EXPECT_EQ(reloaded.Profiles()[0].name, "Ann");
    EXPECT_EQ(reloaded.Profiles()[1].name, "Lee");
    EXPECT_EQ(reloaded.Current().name, "Ann");
    EXPECT_EQ(reloaded.GetSaveFileName(reloaded.Current()), dir / "saves/Cindrel_Ann.save");
    EXPECT_EQ(testing_support::readFile(dir / "saves/Cindrel_Ann.save"), "Ann's game");

    // Closed with Ann chosen: the next save keeps her as she is.
    click(in("profiles_list", "close"));
    EXPECT_EQ(dialog.GetMode(), CDialogProfiles::Closed);
    EXPECT_FALSE(profiles.IsListOpen());
    ASSERT_TRUE(profiles.Save());
    EXPECT_EQ(file(), profilesFile(named("Ann"), {named("Ann"), named("Lee")}));
}

// A player picks another profile in the list and leaves it, by "close" or by a double-click on
// the row; the game is then killed, so no later save comes. The file already names the player
// chosen, whom the next start and Play take.
TEST_F(ProfilesDialogTest, ThePlayerChosenIsWrittenAsTheListCloses)
{
    struct Case {
        const char* how;
        bool doubleClick;
    } const cases[] = {{"close", false}, {"a double-click on the row", true}};
    profiles.Load();
    ASSERT_TRUE(dialog.ShowDialog(true));
    type("Ann");
    press(CDialogProfiles::kEnter);
    ASSERT_TRUE(dialog.ShowDialog(false));
    click(in("profiles_list", "new_profile"));
    type("Lee");
    press(CDialogProfiles::kEnter);
    click(in("profiles_list", "close"));
    ASSERT_EQ(file(), profilesFile(named("Lee"), {named("Ann"), named("Lee")}));
    const char* chosen[] = {"row1", "row2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        for (const char* row : chosen) {
            ASSERT_TRUE(dialog.ShowDialog(false));
            click(in("profiles_list", row), c.doubleClick ? 2 : 1);
            if (!c.doubleClick)
                click(in("profiles_list", "close"));
            ASSERT_EQ(dialog.GetMode(), CDialogProfiles::Closed);
            const char* name = row == chosen[0] ? "Ann" : "Lee";
            EXPECT_EQ(profiles.Current().name, name);
            EXPECT_EQ(file(), profilesFile(named(name), {named("Ann"), named("Lee")}));
            ProfilesManager next{"Cindrel", dir / "user/", dir / "saves/"};
            ASSERT_TRUE(next.Load());
            EXPECT_EQ(next.Current().name, name);
        }
    }
}

} // namespace
