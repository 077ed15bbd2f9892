#include "spygame/base/anim_manager.h"

#include "ox3k/gfx/a_image_manager.h"
#include "resource_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using game_testing::Lines;
using Origins = std::vector<std::pair<int, int>>;

class AnimManagerTest : public game_testing::ResourceTest {
protected:
    AnimManagerTest()
    {
        png("images/strip.png", 256, 160);
        write("images/_images.list", "strip.png 8888 8888\n");
        for (const char* group : {"", "RoomA", "RoomB"})
            images.AddListToTask("images:_images.list", group);
        images.LoadAllTasks();
        anims.SetImageManager(&images);
        logged();
    }

    // Writes anims:<name> and returns its alias path.
    std::string file(const std::string& name, const std::string& text)
    {
        write("anims/" + name, text);
        return "anims:" + name;
    }
    // Where each frame starts in the picture (read back from the pixel under its corner).
    static Origins origins(aAnim anim)
    {
        Origins out;
        for (u16 i = 0; i < anim.getFrameCount(); ++i) {
            anim.setFrame(i, 0);
            const u32 pixel = anim.getPixel(0, 0);
            out.emplace_back(static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF));
        }
        return out;
    }

    aImageManager& images = *test.engine.images();
    CAnimManager anims;
};

// Frames run left to right and wrap into the next row where the next would pass the right edge.
TEST_F(AnimManagerTest, FramesRunInRowsAcrossThePicture)
{
    struct Case {
        const char* keys;
        Origins frames;
        int width, height;
    };
    const Case cases[] = {
        {"RectFirstSprite = 0 0 64 64\nFramesCount = 6\nPixelsStep = 0\n",
            {{0, 0}, {64, 0}, {128, 0}, {192, 0}, {0, 64}, {64, 64}}, 64, 64},
        // The step parts frames both ways; a row ends when x + width passes 256.
        {"RectFirstSprite = 10 4 60 30\nFramesCount = 5\nPixelsStep = 2\n",
            {{10, 4}, {72, 4}, {134, 4}, {196, 4}, {10, 36}}, 60, 30},
        // A frame that ends exactly on the edge stays in its row.
        {"RectFirstSprite = 56 0 100 8\nFramesCount = 3\n", {{56, 0}, {156, 0}, {56, 8}}, 100, 8},
        // Without a first rectangle the frames start at 0 with no size.
        {"FramesCount = 2\n", {{0, 0}, {0, 0}}, 0, 0},
        {"RectFirstSprite = 0 0 32 32\n", {}, 0, 0},  // no FramesCount: no frames
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Walk" + std::to_string(n++);
        anims.LoadFile(file(name + ".ini", "[" + name + "]\nTextureName = strip\n" + std::string(c.keys)), "RoomA");
        const aAnim* anim = anims.GetAnimation(name, "RoomA");
        ASSERT_NE(anim, nullptr) << c.keys;
        EXPECT_EQ(origins(*anim), c.frames) << c.keys;
        EXPECT_EQ(anim->getWidth(), c.width) << c.keys;
        EXPECT_EQ(anim->getHeight(), c.height) << c.keys;
    }
}

TEST_F(AnimManagerTest, TimingAndModeComeFromTheFileOrTheirDefaults)
{
    anims.LoadFile(file("a.ini",
                       "[Plain]\nTextureName = strip\nRectFirstSprite = 0 0 8 8\nFramesCount = 3\n"
                       "[Tuned]\nTextureName = strip\nRectFirstSprite = 0 0 8 8\nFramesCount = 3\n"
                       "AnimSpeed = 0.5\nAnimMode = 4\n"),
        "");
    const aAnim* plain = anims.GetAnimation("Plain");
    const aAnim* tuned = anims.GetAnimation("Tuned");
    ASSERT_TRUE(plain && tuned);
    EXPECT_FLOAT_EQ(plain->getFrameTime(), 0.025f);
    EXPECT_EQ(plain->initialMode, aAnim::kLoop);
    EXPECT_FLOAT_EQ(tuned->getFrameTime(), 0.5f);
    EXPECT_EQ(tuned->initialMode, aAnim::kPingPong);
    // Both are played from their first frame: a copy runs at once.
    for (const aAnim* anim : {plain, tuned}) {
        EXPECT_FALSE(anim->stopped);
        EXPECT_EQ(anim->getFrame(), 0);
        EXPECT_EQ(anim->getMode(), anim->initialMode);
    }
    aAnim copy = *tuned;
    copy.update(1.0f);
    EXPECT_EQ(copy.getFrame(), 2);
}

TEST_F(AnimManagerTest, AZeroSpeedIsReportedAndKept)
{
    anims.LoadFile(file("a.ini", "[Still]\nTextureName = strip\nRectFirstSprite = 0 0 8 8\nFramesCount = 1\nAnimSpeed = 0\n"), "");
    const Lines lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("aAnim::setFrameTime: t>0", 0), 0u) << lines[0];
    ASSERT_NE(anims.GetAnimation("Still"), nullptr);
    EXPECT_EQ(anims.GetAnimation("Still")->getFrameTime(), 0.0f);
}

TEST_F(AnimManagerTest, KeysAreNameAndGroupWithoutCase)
{
    const std::string walk = file("walk.ini", "[Walk]\nTextureName = strip\nFramesCount = 1\n");
    const std::string other = file("other.ini", "[WALK]\nTextureName = strip\nFramesCount = 2\n");
    anims.LoadFile(walk, "RoomA");
    anims.LoadFile(walk, "RoomB");
    EXPECT_EQ(anims.GetCount(), 2u);
    EXPECT_TRUE(logged().empty());
    anims.LoadFile(other, "rooma");
    EXPECT_TRUE(loggedLine("AnimManager. Animation with name \"WALK:rooma\" already exist!"));
    EXPECT_EQ(anims.GetCount(), 2u);
    ASSERT_NE(anims.GetAnimation("walk", "ROOMA"), nullptr);
    EXPECT_EQ(anims.GetAnimation("walk", "ROOMA")->getFrameCount(), 1);  // the first stays
    EXPECT_TRUE(anims.HasAnimation("Walk", "RoomB"));
    EXPECT_FALSE(anims.HasAnimation("Walk"));  // no fall-back from a group to none
    EXPECT_TRUE(logged().empty());
}

TEST_F(AnimManagerTest, MissingThingsAreLoggedAndSkipped)
{
    CAnimManager bare;
    bare.LoadFile(file("a.ini", "[Walk]\nTextureName = strip\n"), "");
    EXPECT_EQ(logged(), Lines{"CAnimManager. Class Not Initialized!"});
    EXPECT_EQ(bare.GetCount(), 0u);

    // A picture missing from the file's group skips its animation only.
    anims.LoadFile(file("b.ini", "[Lost]\nTextureName = nowhere\n[Found]\nTextureName = strip\n"), "RoomA");
    EXPECT_TRUE(loggedLine("aImageManager. Cannot find image: nowhere : RoomA"));
    EXPECT_FALSE(anims.HasAnimation("Lost", "RoomA"));
    EXPECT_TRUE(anims.HasAnimation("Found", "RoomA"));

    EXPECT_EQ(anims.GetAnimation("Run"), nullptr);
    EXPECT_EQ(anims.GetAnimation("Run", "RoomA"), nullptr);
    EXPECT_EQ(logged(), (Lines{"AnimManager. Cannot find animation: Run", "AnimManager. Cannot find animation: Run : RoomA"}));
}

TEST_F(AnimManagerTest, UnloadRemovesTheFilesAnimationsFromItsGroup)
{
    const std::string a = file("a.ini", "[Walk]\nTextureName = strip\n[Run]\nTextureName = strip\n");
    const std::string b = file("b.ini", "[Jump]\nTextureName = strip\n");
    anims.LoadFile(a, "RoomA");
    anims.LoadFile(a, "RoomB");
    anims.LoadFile(b, "RoomA");
    anims.UnloadFile(a, "rooma");
    EXPECT_FALSE(anims.HasAnimation("Walk", "RoomA"));
    EXPECT_FALSE(anims.HasAnimation("Run", "RoomA"));
    EXPECT_TRUE(anims.HasAnimation("Jump", "RoomA"));
    EXPECT_TRUE(anims.HasAnimation("Walk", "RoomB"));
    anims.UnloadFile(a, "RoomA");  // again: nothing left to remove, nothing said
    EXPECT_EQ(anims.GetCount(), 3u);
    EXPECT_TRUE(logged().empty());
}

TEST_F(AnimManagerTest, TasksLoadInOrderThenEmpty)
{
    const std::string a = file("a.ini", "[Walk]\nTextureName = strip\nFramesCount = 1\n");
    const std::string b = file("b.ini", "[Walk]\nTextureName = strip\nFramesCount = 2\n");
    anims.AddFileToTask(a, "RoomA");
    anims.AddFileToTask(b, "RoomA");
    anims.AddFileToTask(b, "RoomB");
    EXPECT_EQ(anims.GetCount(), 0u);
    anims.RunTasks();
    EXPECT_TRUE(anims.GetTasks().empty());
    ASSERT_EQ(anims.GetCount(), 2u);
    EXPECT_EQ(anims.GetAnimation("Walk", "RoomA")->getFrameCount(), 1);  // queue order: a first
    EXPECT_EQ(anims.GetAnimation("Walk", "RoomB")->getFrameCount(), 2);

    anims.AddFileToTask(a, "RoomC");
    anims.ClearTasks();
    anims.RunTasks();
    EXPECT_FALSE(anims.HasAnimation("Walk", "RoomC"));
}

// The file read last is kept parsed: a second read of it in a row does not go to the disk.
TEST_F(AnimManagerTest, TheFileReadLastIsNotParsedAgain)
{
    const std::string a = file("a.ini", "[Walk]\nTextureName = strip\n");
    const std::string b = file("b.ini", "[Jump]\nTextureName = strip\n");
    anims.LoadFile(a, "RoomA");
    file("a.ini", "[Crawl]\nTextureName = strip\n");
    anims.LoadFile(a, "RoomB");
    EXPECT_TRUE(anims.HasAnimation("Walk", "RoomB"));
    EXPECT_FALSE(anims.HasAnimation("Crawl", "RoomB"));
    anims.LoadFile(b, "RoomB");
    anims.LoadFile(a, "");  // another file came between: read anew
    EXPECT_TRUE(anims.HasAnimation("Crawl"));
    EXPECT_FALSE(anims.HasAnimation("Walk"));
}

} // namespace
