// The game's demo data as built into its home folder, read through the engine's own readers with
// the game's aliases: every list entry names a file that exists and loads (pictures decode,
// particle definitions read with their textures, sounds and music decode), the loading screen's
// GUI script builds every widget the loading screen looks up, the texts it formats are there, and
// the names the play screen asks for by name are present, and every scene object of the demo
// rooms finds what it shows in its room's group. Nothing may be logged as an error.
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gfx/a_video.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/sound/a_ambient.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "data_faults.h"
#include "room_files.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/res_manager.h"
#include "ox3k/util/a_format_wide.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"
#include "ox3k/util/a_timer.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

using game_testing::kHome;

// The image lists the game queues for its own loading and for the loading screen, each with
// its group.
struct ImageList {
    const char* list;
    const char* group;
};
constexpr ImageList kImageLists[] = {
    {"images:LoadingScreen/_images.list", "LoadingScreen"},
    {"language:Images/LoadingScreen/_images.list", "LoadingScreen"},
    {"images:Particles/_images.list", "Particles"},
    {"images:Personages/_images.list", "Personages"},
    {"images:_images.list", ""},
    {"language:Images/_images.list", ""},
    {"images:GamePanel/_images.list", "GamePanel"},
    {"language:Images/GamePanel/_images.list", "GamePanel"},
    {"images:Menu/_images.list", "Menu"},
    {"language:Images/Menu/_images.list", "Menu"},
    {"language:Help/_images.list", "Help"},
};

// The keys of a particle definition.
const std::set<std::string> kParticleKeys = {"max_particles", "fps", "emitter_type", "emitter_life", "emitter_size",
    "emitter_angle", "emit_per_sec", "blend_mode", "spread", "spread_relative", "spin_by_dir", "particle_life", "gravity",
    "wind", "radial_acc", "tangential_acc", "velocity", "spin", "size", "color", "texture"};

std::u16string formatWide(const char16_t* format, ...)
{
    char16_t buffer[384];
    std::va_list args;
    va_start(args, format);
    const std::size_t length = a_format_wide(buffer, 384, format, args);
    va_end(args);
    return std::u16string(buffer, length);
}

class DemoDataTest : public ::testing::Test {
protected:
    DemoDataTest()
    {
        engine().openLog(dir / "test.log");
        // The game's aliases, with "gamedata" pointed at the home folder's GameData (the test
        // program does not live in the home folder, and "home" cannot be moved).
        const aOptionsFile settings(kHome + "/Game.ini");
        language = settings.getValue("Other", "Language");
        SetGameAliases(engine().files(), kHome + "/GameData/", language);
    }
    ~DemoDataTest() override
    {
        if (engine().gui())
            engine().stopGui();
        file_closeArchives();
    }

    aEngine& engine() { return test.engine; }

    // The lines logged since the last call that report a fault.
    Lines faults() { return game_testing::newDataFaults(dir / "test.log", m_seen); }

    // The lines of a list file, which must exist.
    Lines listLines(const std::string& path)
    {
        EXPECT_TRUE(file_isExist(path)) << path;
        aStringList list(path);
        Lines lines;
        for (list.first(); !list.isEnd(); list.next())
            lines.push_back(list.getLine());
        return lines;
    }

    void startGraphicsAndImages()
    {
        ASSERT_TRUE(test.startGraphics(1024, 768));
        engine().startResources();
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test;
    std::string language;

private:
    std::size_t m_seen = 0;
};

TEST_F(DemoDataTest, TheSettingsHoldEveryKeyAndNameALanguageWithItsTexts)
{
    const aOptionsFile settings(kHome + "/Game.ini");
    const struct {
        const char* section;
        const char* key;
    } keys[] = {
        {"Graphics", "HiColor"}, {"Graphics", "VSync"}, {"Graphics", "ShowFPS"}, {"Graphics", "FullScr"},
        {"Other", "Language"}, {"Other", "SplashScrEnabled"}, {"Other", "FastStart"}, {"Other", "EnableCheatKeys"},
        {"Other", "alphaClick"}, {"Sound", "Ambient"}, {"Sound", "Music"},
        {"Lights", "LightAlpha"}, {"Lights", "LightSpeed"}, {"Lights", "LightDelay"},
    };
    for (const auto& k : keys)
        EXPECT_TRUE(settings.isExist(k.section, k.key)) << k.section << "." << k.key;
    // The light's limits are two numbers each, the lower first.
    for (const char* key : {"LightAlpha", "LightSpeed", "LightDelay"}) {
        float low = -1, high = -1;
        EXPECT_EQ(std::sscanf(settings.getValue("Lights", key).c_str(), "%f %f", &low, &high), 2) << key;
        EXPECT_GE(low, 0) << key;
        EXPECT_LE(low, high) << key;
    }
    EXPECT_EQ(language, "English");
    EXPECT_TRUE(file_isExist("language:Text/Main.txt"));
    EXPECT_EQ(faults(), Lines{});
}

// The loading screen's own lines; and every investigation of the list has one title, keyed by its
// own name in the list, so that the loading screen and the panel name the case wherever the list
// puts it; none is keyed by a place in the list. The loading screen formats the title with the
// case's number as the game does.
TEST_F(DemoDataTest, TheTextsGiveTheLoadingScreenItsLinesAndEveryInvestigationATitleOfItsOwn)
{
    aLocaleServer& texts = engine().locale();
    texts.loadFile("language:Text/Main.txt");
    EXPECT_EQ(faults(), Lines{});
    for (const char* key : {"load_menu", "load_inv", "inv_load_nomer"})
        EXPECT_NE(texts.findString(key), nullptr) << key;
    const Lines investigations = listLines("gamedata:_Investigations/_investigations.list");
    ASSERT_FALSE(investigations.empty());
    for (const std::string& investigation : investigations) {
        const std::u16string* title = texts.findString("inv_name_" + investigation);
        ASSERT_NE(title, nullptr) << investigation;
        EXPECT_FALSE(title->empty()) << investigation;
    }
    for (int place = 1; place <= 9; ++place)
        EXPECT_EQ(texts.findString("inv_name_" + std::to_string(place)), nullptr) << place;
    const std::u16string* format = texts.findString("inv_load_nomer");
    ASSERT_NE(format, nullptr);
    const std::u16string* first = texts.findString("inv_name_" + investigations.front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(formatWide(format->c_str(), 1, first->c_str()), u"Investigation 1: " + *first);
}

// Every text that names a case names it by its one title: the credits' title is a case's title,
// and a text of any of the game's tables that speaks of a case (its title, without a leading
// "The ", in any letter case, as a whole phrase) writes it as its title does.
TEST_F(DemoDataTest, EveryTextThatNamesACaseNamesItByItsTitle)
{
    aLocaleServer& texts = engine().locale();
    texts.loadFile("language:Text/Main.txt");
    std::vector<std::u16string> titles;
    for (const std::string& investigation : listLines("gamedata:_Investigations/_investigations.list")) {
        const std::u16string* title = texts.findString("inv_name_" + investigation);
        ASSERT_NE(title, nullptr) << investigation;
        titles.push_back(*title);
    }
    const std::u16string* credits = texts.findString("credits.title");
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), *credits), 1);

    const auto letter = [](char16_t c) { return c < 128 && std::isalpha(c); };
    const auto lower = [](std::u16string text) {
        for (char16_t& c : text)
            c = c < 128 ? static_cast<char16_t>(std::tolower(c)) : c;
        return text;
    };
    int tables = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kHome + "/GameData")) {
        static const std::set<std::string> kTables{"Main.txt", "Inv_common.txt", "Room_common.txt", "investigation.txt", "room.txt", "items.txt"};
        if (!entry.is_regular_file() || !kTables.count(entry.path().filename().string()))
            continue;
        ++tables;
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string bytes; std::getline(in, bytes);) {
            ++number;
            const std::u16string line = a_utf8_string_to_wide(bytes), folded = lower(line);
            const std::size_t first = line.find_first_not_of(u" \t\uFEFF");
            if (first == std::u16string::npos || line[first] == u';')
                continue;
            for (const std::u16string& title : titles) {
                const std::u16string phrase = title.rfind(u"The ", 0) == 0 ? title.substr(4) : title;
                for (std::size_t at = folded.find(lower(phrase)); at != std::u16string::npos; at = folded.find(lower(phrase), at + 1)) {
                    const std::size_t end = at + phrase.size();
                    if ((at == 0 || !letter(line[at - 1])) && (end == line.size() || !letter(line[end])))
                        EXPECT_TRUE(line.compare(at, phrase.size(), phrase) == 0) << entry.path() << ":" << number << ": " << bytes;
                }
            }
        }
    }
    EXPECT_GT(tables, 40);
}

TEST_F(DemoDataTest, EveryImageListEntryDecodesUnderItsGroup)
{
    startGraphicsAndImages();
    aImageManager& images = *engine().images();
    for (const ImageList& list : kImageLists) {
        const Lines lines = listLines(list.list);
        EXPECT_FALSE(lines.empty()) << list.list;
        Lines names;
        images.GetListNames(list.list, names);
        EXPECT_EQ(names.size(), lines.size()) << list.list;
        for (const std::string& file : names)
            EXPECT_TRUE(file_isExistOnDisk(file)) << file;
        images.LoadList(list.list, list.group);
        for (const std::string& line : lines) {
            const std::string name = line.substr(0, line.rfind('.'));
            const aImage* image = images.GetImage(name, list.group);
            ASSERT_NE(image, nullptr) << line;
            EXPECT_GT(image->width(), 0) << line;
            EXPECT_GT(image->height(), 0) << line;
        }
    }
    EXPECT_EQ(faults(), Lines{});
    // Asked for by name: the banner of a solved case and the star of a hint's ring (no group),
    // and the main menu's pictures.
    EXPECT_TRUE(images.HasImage("Investigation_complete"));
    EXPECT_TRUE(images.HasImage("star"));
    EXPECT_TRUE(images.HasImage("main_menu_back", "Menu"));
    EXPECT_TRUE(images.HasImage("main_menu_light", "Menu"));
}

// Nothing of the game's own loading reads its pictures back (no hit tests, no alpha scans, no
// painting: those are the rooms'), so loaded as the loading screen loads them, a slice at a
// time, they keep no CPU copy: only the device holds their pixels.
TEST_F(DemoDataTest, TheGamesOwnPicturesKeepNoCpuCopies)
{
    startGraphicsAndImages();
    aImageManager& images = *engine().images();
    for (const ImageList& list : kImageLists)
        images.AddListToTask(list.list, list.group);
    std::deque<float> weights;
    images.GetTasksWeights(weights);
    images.ResetTaskCursor();
    while (!images.IsTaskRunFinished()) {
        aBaseManager::LoadStep step{aTimer::tickCount(), 0, CResManager::kStepBudgetMs};
        images.LoadTasksStep(weights, step);
    }
    std::size_t pictures = 0, pictureBytes = 0, copyBytes = 0;
    for (const aImage::SharedData* data : aImage::ms_SharedList) {
        if (const platform::Texture* texture = data->base.texture.get()) {
            ++pictures;
            pictureBytes += static_cast<std::size_t>(texture->pitch()) * static_cast<std::size_t>(texture->height());
            copyBytes += texture->cpuCopyBytes();
        }
    }
    EXPECT_EQ(pictures, images.GetCount());
    EXPECT_GT(pictureBytes, 10u << 20);  // several full-screen pictures
    EXPECT_EQ(copyBytes, 0u) << "of " << pictureBytes << " bytes of pictures";
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(DemoDataTest, EveryParticleDefinitionReadsWithItsTexture)
{
    startGraphicsAndImages();
    aImageManager& images = *engine().images();
    images.LoadList("images:Particles/_images.list", "Particles");
    const Lines names = listLines("particles:_particles.list");
    for (const std::string& name : names) {
        const std::string file = "particles:" + name + ".psys";
        EXPECT_TRUE(file_isExist(file)) << file;
        // As the game's particle manager makes its prototypes: textures from the "particles"
        // group, found whatever the case of the group the images were loaded under.
        const aParticleSystem system(file, &images, "particles");
        ASSERT_NE(system.texture(), nullptr) << file;
        EXPECT_GT(system.texture()->width(), 0) << file;
        EXPECT_GT(system.params.maxParticles, 0) << file;
        EXPECT_GT(system.params.fps, 0) << file;
        EXPECT_EQ(system.textureName.empty(), false) << file;
        // The reader skips unknown keys without a word, so a misspelt key would pass unseen.
        for (const std::string& line : listLines(file)) {
            const std::string key = line.substr(0, line.find(' '));
            EXPECT_TRUE(key[0] == '#' || kParticleKeys.count(key) == 1) << file << ": " << line;
        }
    }
    EXPECT_EQ(faults(), Lines{});
    const std::set<std::string> listed(names.begin(), names.end());
    EXPECT_EQ(listed.size(), names.size()) << "a particle listed twice";
    for (const char* required : {"add_hint1", "add_hint2", "add_hint3", "add_time", "continue1", "continue2", "continue3",
             "inv_complete", "Credits", "MagicStars", "PickAnim1", "PickAnim2", "PickAnim3", "PickAnim4"})
        EXPECT_EQ(listed.count(required), 1u) << required;
}

TEST_F(DemoDataTest, EverySoundDecodesAndTheMenuAmbienceFindsItsSounds)
{
    engine().startSound();
    aSoundManager& sounds = *engine().sounds();
    const Lines lines = listLines("sounds:_sounds.list");
    Lines files;
    sounds.GetListNames("sounds:_sounds.list", files);
    for (const std::string& file : files)
        EXPECT_TRUE(file_isExistOnDisk(file)) << file;
    sounds.LoadList("sounds:_sounds.list", "");
    for (const std::string& line : lines) {
        aSound* sound = sounds.GetSound(line.substr(0, line.find('.')));
        ASSERT_NE(sound, nullptr) << line;
        EXPECT_GT(sound->getLength(), 0.05f) << line;
    }
    ASSERT_TRUE(sounds.HasSound("investigation_completed"));
    // Long enough to carry the banner of a solved case.
    EXPECT_GT(sounds.GetSound("investigation_completed")->getLength(), 2.0f);

    // The main menu's ambience: every section is a sound of the ambient list, and each decodes.
    aOptionsFile definition("sounds:main_menu_ambient.ini");
    int sections = 0;
    for (definition.firstSection(); !definition.isSectionsEnd(); definition.nextSection())
        ++sections;
    aAmbientSoundSystem ambience;
    ambience.load("sounds:main_menu_ambient.ini", "ambients:_sounds.list", &sounds);
    sounds.LoadAllTasks();
    ambience.prepare();
    ASSERT_EQ(static_cast<int>(ambience.getSounds().size()), sections);
    EXPECT_GT(sections, 0);
    for (const auto& sound : ambience.getSounds()) {
        ASSERT_NE(sound.clone, nullptr) << sound.name;
        EXPECT_GT(sound.clone->getLength(), 0.5f) << sound.name;
    }
    Lines ambientFiles;
    sounds.GetListNames("ambients:_sounds.list", ambientFiles);
    for (const std::string& file : ambientFiles)
        EXPECT_TRUE(file_isExistOnDisk(file)) << file;
    ambience.release();
    a_unload_unused_ambient_sounds(&sounds);
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(DemoDataTest, EveryMusicTrackOpensAndTheMenuThemeIsAmongThem)
{
    engine().startSound();
    aMusicManager& music = *engine().music();
    const Lines lines = listLines("music:playlist.txt");
    music.AddListToTask("music:playlist.txt", "");
    music.LoadAllTasks();
    ASSERT_EQ(music.GetTrackCount(), static_cast<i16>(lines.size()));
    for (i16 i = 0; i < music.GetTrackCount(); ++i) {
        ASSERT_NE(music.GetMusic(i), nullptr) << lines[static_cast<std::size_t>(i)];
        EXPECT_TRUE(music.GetMusic(i)->isValid()) << lines[static_cast<std::size_t>(i)];
    }
    EXPECT_GE(music.FindTrack("menu_theme", ""), 0);
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(DemoDataTest, TheLoadingScreenBuildsEveryWidgetItLooksUp)
{
    startGraphicsAndImages();
    engine().startInput();
    engine().locale().loadFile("language:Text/Main.txt");
    aImageManager& images = *engine().images();
    images.AddListToTask("images:LoadingScreen/_images.list", "LoadingScreen");
    images.AddListToTask("language:Images/LoadingScreen/_images.list", "LoadingScreen");
    images.LoadAllTasks();
    images.ClearTasks();
    GUI::Server& gui = engine().startGui();
    gui.load("gui:LoadingScreen.agui");
    gui.InitializeWidgets();
    EXPECT_EQ(faults(), Lines{});

    GUI::Widget* window = gui.GetRoot()->GetChild("LoadingScreen", true);
    ASSERT_NE(window, nullptr);
    // The four that the loading screen switches are the window's own children.
    for (const char* name : {"LoadInvText", "InvNumberFrame", "LoadMenu", "LoadMenuBlood"})
        EXPECT_NE(window->GetChild(name, false), nullptr) << name;
    for (const char* name : {"ProgressBar", "ColoredInlay", "InvNumber"})
        EXPECT_NE(window->GetChild(name, true), nullptr) << name;
    EXPECT_NE(gui.GetFont("blair"), nullptr);

    // Every picture of the screen found its image; the bar starts full width as the script
    // gave it (the loading screen keeps that as the bar's whole length).
    for (const char* name : {"Background", "ColoredInlay", "ProgressTrack", "ProgressBar", "LoadMenuBlood", "InvNumberFrame"}) {
        const auto* picture = dynamic_cast<const GUI::StaticImage*>(window->GetChild(name, true));
        ASSERT_NE(picture, nullptr) << name;
        ASSERT_NE(picture->GetNormalImage(), nullptr) << name;
        EXPECT_GT(picture->GetNormalImage()->width(), 0) << name;
    }
    GUI::Widget* bar = window->GetChild("ProgressBar", true);
    EXPECT_GT(bar->GetArea().width, 0);
    EXPECT_EQ(window->GetChild("ColoredInlay", true)->GetAlpha(true), 0.0f);
    EXPECT_NE(dynamic_cast<GUI::StaticText*>(window->GetChild("InvNumber", true)), nullptr);

    // The lines come from the text table, and the investigation's part starts hidden.
    EXPECT_EQ(window->GetChild("LoadMenu", false)->GetText(), *engine().locale().findString("load_menu"));
    EXPECT_EQ(window->GetChild("LoadInvText", false)->GetText(), *engine().locale().findString("load_inv"));
    EXPECT_TRUE(window->GetChild("LoadMenu", false)->IsVisible(true));
    EXPECT_FALSE(window->GetChild("LoadInvText", false)->IsVisible(true));
    EXPECT_FALSE(window->GetChild("InvNumberFrame", false)->IsVisible(true));
    EXPECT_EQ(faults(), Lines{});
}

// Every font the game's code asks the GUI server for by its name (GetFont("name") in the game's
// sources) is in a font list of the scripts the game reads, the loading screen's and the play
// screen's: one missing would be asked for in vain, and logged, on every frame drawn with it.
TEST_F(DemoDataTest, EveryFontTheGamesCodeAsksForByNameIsListed)
{
    static const std::regex asked(R"re(GetFont\("([^"]+)"\))re");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GAME_CODE)) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
            continue;
        const std::string code = testing_support::readFile(entry.path()).value_or("");
        for (std::sregex_iterator it(code.begin(), code.end(), asked), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    // The scan finds the loading screen's title font and the play screen's system font.
    EXPECT_TRUE(names.contains("blair"));
    EXPECT_TRUE(names.contains("sys_s"));

    startGraphicsAndImages();
    engine().startInput();
    engine().locale().loadFile("language:Text/Main.txt");
    GUI::Server& gui = engine().startGui();
    gui.load("gui:LoadingScreen.agui");
    gui.load("gui:index.agui");
    for (const std::string& name : names)
        EXPECT_NE(gui.GetFont(name), nullptr) << name;
}

// The clockmaker's workshop, loaded as a room loads its files (under the room's name as group),
// holds an object of every class, and each finds what it shows: its picture, its animation (and
// the icons of both), its advanced animation, its particle system with its texture, its text and
// font, its video.
TEST_F(DemoDataTest, EveryObjectOfTheDemoRoomFindsWhatItShowsInTheRoomsGroup)
{
    startGraphicsAndImages();
    engine().startSound();
    const std::string group = "ClockShop";
    const game_testing::RoomFolders room(group);
    CResManager hub(engine());
    aImageManager& images = *engine().images();
    // The particles' textures are shared ones, loaded with the game.
    images.LoadList("images:Particles/_images.list", "Particles");
    for (const std::string& list : {room.data + "Images/_images.list", room.data + "AdvAnims/_animations.list",
             room.data + "Particles/_particles.list"})
        EXPECT_FALSE(listLines(list).empty()) << list;
    Lines files;
    images.GetListNames(room.data + "Images/_images.list", files);
    for (const std::string& file : files)
        EXPECT_TRUE(file_isExistOnDisk(file)) << file;
    game_testing::queueRoomFiles(hub, room, group);
    game_testing::loadAll(hub);
    EXPECT_EQ(faults(), Lines{});

    ASSERT_TRUE(file_isExist(room.language + "objects.ini"));
    aOptionsFile objects(room.language + "objects.ini");
    std::set<std::string> classes;
    for (objects.firstSection(); !objects.isSectionsEnd(); objects.nextSection()) {
        const std::string name = objects.getSectionName();
        const std::string kind = objects.getKey("Class");
        classes.insert(kind);
        EXPECT_TRUE(objects.isKeyExist("X") && objects.isKeyExist("Y")) << name;
        if (kind == "image" || kind == "text") {
            EXPECT_TRUE(images.HasImage(objects.getKey("Image"), group)) << name;
        }
        if (kind == "animation") {
            EXPECT_TRUE(hub.GetAnimManager().HasAnimation(name, group)) << name;
        }
        if (kind == "adv_animation") {
            EXPECT_TRUE(hub.GetAdvAnimManager()->HasAnimation(name, group)) << name;
        }
        if (kind == "particles") {
            ASSERT_TRUE(hub.GetParticleManager().HasParticle(name, group)) << name;
            EXPECT_NE(hub.GetParticle(name, group)->texture(), nullptr) << name;
        }
        if (kind == "text") {
            const std::u16string* text = engine().locale().findString(objects.getKey("StringID"));
            ASSERT_NE(text, nullptr) << name;
            EXPECT_FALSE(text->empty()) << name;
            EXPECT_TRUE(file_isExist("fonts:" + objects.getKey("Font") + ".ini")) << name;
        }
        if (kind == "video") {
            aTheoraVideo video(*engine().graph());
            EXPECT_TRUE(video.open(room.data + "Video/" + name + ".ogg", true)) << name;
            EXPECT_GT(video.getWidth(), 0u) << name;
            video.update(0.1f);
        }
    }
    EXPECT_EQ(classes, (std::set<std::string>{"object", "image", "text", "animation", "adv_animation", "particles", "video"}));
    // The icons the pocket watch and the pendulum show in the inventory.
    EXPECT_TRUE(images.HasImage("pocket_watch_icon", group));
    EXPECT_TRUE(hub.GetAnimManager().HasAnimation("pendulum_icon", group));
    // The room's own sounds, each decoded under the room's group and nowhere else.
    const Lines sounds = listLines(room.data + "Sounds/_sounds.list");
    EXPECT_FALSE(sounds.empty());
    for (const std::string& line : sounds) {
        const std::string name = line.substr(0, line.find('.'));
        ASSERT_TRUE(engine().sounds()->HasSound(name, group)) << line;
        EXPECT_FALSE(engine().sounds()->HasSound(name)) << line;
        EXPECT_GT(engine().sounds()->GetSound(name, group)->getLength(), 0.1f) << line;
    }
    EXPECT_EQ(faults(), Lines{});
}

} // namespace
