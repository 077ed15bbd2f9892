#include "spygame/base/res_manager.h"

#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_locale.h"
#include "resource_fixture.h"
#include "spygame/base/shared_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class ResManagerTest : public game_testing::ResourceTest {
protected:
    ResManagerTest() { logged(); }

    // One file queued on a manager by hand, from the folder of its alias.
    static void queue(aBaseManager& manager, const std::string& folder, const std::string& line)
    {
        manager.AddFileToTask(folder, line, "");
    }
    std::string folder(const std::string& alias) const { return dir / alias + "/"; }

    // The names the hub's managers report loaded, in order; with ms, each load takes that long.
    void record(CResManager& hub, double ms = 0)
    {
        hub.SetItemHook([this, ms](const std::string& name) {
            items.push_back(name);
            clock.advanceMs(ms);
        });
    }

    aImageManager& images = *test.engine.images();
    aSoundManager& sounds = *test.engine.sounds();
    aMusicManager& music = *test.engine.music();
    Names items;
};

// The weight of a queued file: its type's factor x max(size, 1024), or its size for a type not
// registered (extensions are compared exactly).
TEST_F(ResManagerTest, FilesWeighByTypeAndSize)
{
    CResManager hub(test.engine);
    struct Case {
        const char* alias;
        const char* file;
        std::size_t size;
        double weight;
    };
    const Case cases[] = {
        {"images", "tiny.png", 100, 15.230181 * 1024},
        {"images", "big.png", 2048, 15.230181 * 2048},
        {"images", "photo.jpg", 5000, 40.593037 * 5000},
        {"images", "both.jng", 1024, 126.943245 * 1024},
        {"images", "plain.bmp", 1500, 17.628851 * 1500},
        {"images", "other.tga", 777, 777},
        {"images", "upper.PNG", 100, 100},
        {"sounds", "a.ogg", 3000, 90.618645 * 3000},
        {"sounds", "a.mp3", 2000, 38.645351 * 2000},
        {"sounds", "a.wav", 500, 2.711985 * 1024},
        {"music", "m.ogg", 2000, 8.430028 * 2000},
        {"music", "m.mp3", 5000, 5000},
        {"music", "m.wav", 4000, 2.622646 * 4000},
    };
    for (const Case& c : cases) {
        write(std::string(c.alias) + "/" + c.file, std::string(c.size, 'x'));
        hub.ClearTasks();
        const std::string alias = c.alias;
        aBaseManager& manager = alias == "images" ? static_cast<aBaseManager&>(images)
            : alias == "sounds"                   ? static_cast<aBaseManager&>(sounds)
                                                  : static_cast<aBaseManager&>(music);
        queue(manager, folder(c.alias), std::string(c.file) + (alias == "music" ? "" : alias == "images" ? " 8888 8888" : " 1"));
        hub.PrepareLoading();
        EXPECT_FLOAT_EQ(hub.GetTotalWeight(), static_cast<float>(c.weight)) << c.file;
        EXPECT_EQ(hub.GetLoadedWeight(), 0.0f);
    }
}

// Three pictures weighing 100, 100 and 200 parts, each taking 60 ms: a step holds one of them
// (a second would end past 100 ms), and the progress is a quarter, a half, all.
TEST_F(ResManagerTest, StepsKeepToTheirBudgetAndTheProgressFollowsTheWeights)
{
    png("images/a.png", 8, 8, 2048);
    png("images/b.png", 8, 8, 2048);
    png("images/c.png", 8, 8, 4096);
    write("images/_images.list", "a.png 8888 8888\nb.png 8888 8888\nc.png 8888 8888\n");
    CResManager hub(test.engine);
    record(hub, 60);
    images.AddListToTask("images:_images.list", "");
    hub.PrepareLoading();
    EXPECT_FLOAT_EQ(hub.GetTotalWeight(), 15.230181f * 8192);
    EXPECT_FALSE(hub.IsLoadingDone());

    const float expected[] = {0.25f, 0.5f, 1.0f};
    for (int step = 0; step < 3; ++step) {
        hub.LoadStep();
        EXPECT_EQ(items.size(), static_cast<std::size_t>(step + 1));
        EXPECT_FLOAT_EQ(hub.GetProgress(), expected[step]) << step;
        EXPECT_EQ(hub.IsLoadingDone(), step == 2) << step;
    }
    EXPECT_TRUE(images.HasImage("a") && images.HasImage("b") && images.HasImage("c"));
}

// While the clock stands still (a fixed frame time), one step loads everything: the music, then
// the images, then the sounds, then the definitions.
TEST_F(ResManagerTest, MusicThenImagesThenSoundsThenDefinitions)
{
    wav("music/theme.wav", 2000);
    wav("music/menu.wav", 2000);
    write("music/playlist.txt", "theme.wav\nmenu.wav\n");
    png("images/a.png", 4, 4);
    png("images/b.png", 4, 4);
    write("images/_images.list", "a.png 8888 8888\nb.png 8888 8888\n");
    wav("sounds/click.wav", 500);
    wav("sounds/door.wav", 500);
    write("sounds/_sounds.list", "click.wav 1\ndoor.wav 0.5\n");
    write("particles/sparks.psys", "max_particles 5\n");
    write("particles/_particles.list", "sparks\n");
    write("anims/walk.ini", "[Walk]\nTextureName = a\nRectFirstSprite = 0 0 2 2\nFramesCount = 2\n");

    CResManager hub(test.engine);
    record(hub);
    hub.ClearTasks();
    // Queued in another order than they load.
    hub.GetParticleManager().AddListToTask("particles:_particles.list", "");
    hub.GetAnimManager().AddFileToTask("anims:walk.ini", "");
    sounds.AddListToTask("sounds:_sounds.list", "");
    images.AddListToTask("images:_images.list", "");
    music.AddListToTask("music:playlist.txt", "");
    hub.PrepareLoading();
    hub.LoadStep();
    EXPECT_EQ(items, (Names{"theme.wav", "menu.wav", "a.png", "b.png", "click.wav", "door.wav", "sparks"}));
    EXPECT_TRUE(hub.IsLoadingDone());
    EXPECT_FLOAT_EQ(hub.GetProgress(), 1.0f);
    EXPECT_GE(music.FindTrack("theme", ""), 0);
    EXPECT_TRUE(sounds.HasSound("door"));
    EXPECT_NE(hub.GetParticle("sparks"), nullptr);
    ASSERT_TRUE(hub.GetAnimManager().HasAnimation("Walk"));
    EXPECT_EQ(hub.GetAnimManager().GetAnimation("Walk")->getFrameCount(), 2);
    EXPECT_TRUE(hub.GetAnimManager().GetTasks().empty());
}

// A loading of music alone ends in the step that loads it, the definitions read in that step
// however long the music took.
TEST_F(ResManagerTest, AMusicOnlyLoadingEndsInItsStep)
{
    wav("music/theme.wav", 2000);
    write("music/playlist.txt", "theme.wav\n");
    write("particles/sparks.psys", "max_particles 5\n");
    write("particles/_particles.list", "sparks\n");
    CResManager hub(test.engine);
    record(hub, 500);
    hub.ClearTasks();
    music.AddListToTask("music:playlist.txt", "");
    hub.GetParticleManager().AddListToTask("particles:_particles.list", "");
    hub.PrepareLoading();
    hub.LoadStep();
    EXPECT_EQ(items, (Names{"theme.wav", "sparks"}));
    EXPECT_TRUE(hub.IsLoadingDone());
    EXPECT_FLOAT_EQ(hub.GetProgress(), 1.0f);
}

// The music loads first, and counts with its own weight, not with the picture's that was queued
// before it: the prediction of a step's time is made with the weight of the file it is about.
TEST_F(ResManagerTest, ALoadedFileCountsWithItsOwnWeight)
{
    png("images/big.png", 8, 8, 4096);
    write("images/_images.list", "big.png 8888 8888\n");
    write("music/theme.wav", testing_support::wavBytes(22050, 1000));  // 2044 bytes
    write("music/playlist.txt", "theme.wav\n");
    CResManager hub(test.engine);
    hub.ClearTasks();
    images.AddListToTask("images:_images.list", "");
    music.AddListToTask("music:playlist.txt", "");
    hub.PrepareLoading();
    const float picture = 15.230181f * 4096, track = 2.622646f * 2044;
    EXPECT_FLOAT_EQ(hub.GetTotalWeight(), picture + track);
    // The track took 10 ms: the picture, 11.6 times its weight, would end at about 126 ms.
    record(hub, 10);
    hub.LoadStep();
    EXPECT_EQ(items, Names{"theme.wav"});
    EXPECT_FLOAT_EQ(hub.GetProgress(), track / (picture + track));
    hub.LoadStep();
    EXPECT_EQ(items, (Names{"theme.wav", "big.png"}));
    EXPECT_FLOAT_EQ(hub.GetProgress(), 1.0f);
}

// Other loading work (an investigation read or built a room at a time) keeps to a step's 100 ms
// only inside a step begun for it: one of its own from its beginning, or what a loading step left
// of its own. Outside one there is no budget, however long ago a step began.
TEST_F(ResManagerTest, OtherWorkKeepsToAStepsBudgetOnlyInsideAStepBegunForIt)
{
    CResManager hub(test.engine);
    clock.advanceMs(500);
    EXPECT_TRUE(hub.HasStepTimeLeft());
    struct Case {
        bool afterLoadStep;
        double loadingMs;  // how long ago the last loading step began, when the work begins
        double workMs;     // how long the work has run
        bool timeLeft;
    };
    const Case cases[] = {
        {false, 0, 0, true}, {false, 0, 99, true}, {false, 0, 100, false}, {false, 60, 99, true},
        {true, 60, 0, true}, {true, 60, 39, true}, {true, 60, 40, false}, {true, 150, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.afterLoadStep << " " << c.loadingMs << " " << c.workMs);
        hub.ClearTasks();
        hub.PrepareLoading();
        hub.LoadStep();
        clock.advanceMs(c.loadingMs);
        hub.BeginStep(c.afterLoadStep);
        clock.advanceMs(c.workMs);
        EXPECT_EQ(hub.HasStepTimeLeft(), c.timeLeft);
        hub.EndStep();
        EXPECT_TRUE(hub.HasStepTimeLeft());
    }
}

// Nothing weighed to load: the progress is 1, never 0 / 0.
TEST_F(ResManagerTest, NothingWeighedIsAllLoaded)
{
    write("images/empty.tga", "");
    write("images/_images.list", "empty.tga 8888 8888\n");
    CResManager hub(test.engine);
    for (const bool withFile : {false, true}) {
        hub.ClearTasks();
        if (withFile)
            images.AddListToTask("images:_images.list", "");  // an empty file of a type without weight
        hub.PrepareLoading();
        EXPECT_EQ(hub.GetTotalWeight(), 0.0f);
        EXPECT_EQ(hub.GetProgress(), 1.0f);
        hub.LoadStep();
        EXPECT_TRUE(hub.IsLoadingDone());
        EXPECT_EQ(hub.GetProgress(), 1.0f);
        EXPECT_FALSE(std::isnan(hub.GetProgress()));
    }
}

TEST_F(ResManagerTest, ClearTasksEmptiesEveryQueue)
{
    CResManager hub(test.engine);
    queue(images, folder("images"), "a.png 8888 8888");
    queue(sounds, folder("sounds"), "a.wav 1");
    queue(music, folder("music"), "a.wav");
    queue(hub.GetParticleManager(), folder("particles"), "sparks");
    queue(*test.engine.advAnims(), folder("anims"), "fire");
    hub.GetAnimManager().AddFileToTask("anims:walk.ini", "");
    hub.ClearTasks();
    for (const aBaseManager* manager : {static_cast<aBaseManager*>(&images), static_cast<aBaseManager*>(&sounds),
             static_cast<aBaseManager*>(&music), static_cast<aBaseManager*>(&hub.GetParticleManager()),
             static_cast<aBaseManager*>(test.engine.advAnims())})
        EXPECT_FALSE(manager->HasTasks());
    EXPECT_TRUE(hub.GetAnimManager().GetTasks().empty());
}

TEST_F(ResManagerTest, LooksUpTextsAndParticlesAndIsTheSingletonWhileItLives)
{
    write("language/Main.txt", "TITLE = \"The Manor\"\n");
    write("particles/sparks.psys", "max_particles 5\n");
    {
        CResManager hub(test.engine);
        EXPECT_EQ(CResManager::getSingleton(), &hub);
        EXPECT_EQ(&hub.GetTextTable(), &test.engine.locale());
        EXPECT_EQ(hub.GetImageManager(), &images);
        EXPECT_EQ(test.engine.advAnims()->GetImageManager(), &images);
        hub.GetTextTable().loadFile("language:Main.txt", "Menu");
        EXPECT_EQ(hub.GetString("TITLE", "Menu"), u"The Manor");
        EXPECT_EQ(hub.GetString("TITLE"), u"");
        EXPECT_TRUE(loggedLine("aLocaleServer. String [TITLE] not found"));
        hub.GetParticleManager().LoadFile(folder("particles"), "sparks", "Menu");
        EXPECT_EQ(hub.GetParticle("Sparks", "menu"), hub.GetParticleManager().GetParticle("sparks", "Menu"));
        EXPECT_NE(hub.GetParticle("sparks", "Menu"), nullptr);
        record(hub);
    }
    EXPECT_EQ(CResManager::getSingleton(), nullptr);
    // The engine's managers no longer call into the hub that is gone.
    png("images/late.png", 2, 2);
    queue(images, folder("images"), "late.png 8888 8888");
    images.LoadAllTasks();
    EXPECT_TRUE(images.HasImage("late"));
    EXPECT_TRUE(items.empty());
}

// The shared lists are queued as the game queues them; one that is there but names nothing (an
// empty playlist: a game without music) says so, naming the list. A missing one is the file
// layer's to name, and the playlist is not read at all with music off. (A manager keeps the
// list it read last: each playlist is read by an engine of its own.)
class SharedListsTest : public ResManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(SharedListsTest, AListThatNamesNothingSaysSo)
{
    const struct {
        const char* name;
        std::string playlist;
        bool music;
        bool playlistSaid;
    } cases[] = {
        {"an empty playlist", "", true, true},
        {"a playlist with a track", "theme.wav\n", true, false},
        {"music off", "", false, false},
    };
    const auto& c = cases[GetParam()];
    SCOPED_TRACE(c.name);
    const auto said = [](const char* list) {
        return "Resources: the list \"" + std::string(list) + "\" names no file; nothing of it is loaded";
    };
    wav("music/theme.wav", 100);
    write("images/_images.list", "");
    write("music/playlist.txt", c.playlist);
    CResManager hub(test.engine);
    logged();
    QueueSharedResources(hub, c.music);
    const game_testing::Lines lines = logged();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), said("music:playlist.txt")), c.playlistSaid ? 1 : 0)
        << testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), said("images:_images.list")), 1) << testing::PrintToString(lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), said("images:Menu/_images.list")), 0) << "missing";
}

INSTANTIATE_TEST_SUITE_P(Playlists, SharedListsTest, ::testing::Values(0, 1, 2));

} // namespace
