#include "spygame/scene/spy_obj_video.h"

#include "child_process.h"
#include "offscreen_scene.h"
#include "saved_record.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// The video maker's clip: 5 frames of 32 x 32 at 25 frames per second, made once per program.
// Its top-left 16 x 16 block is a flat gray of 32 + 8 x the frame number.
const std::string& madeClip()
{
    static testing_support::TempDir dir;
    static const std::string path = [] {
        const std::string file = dir / "clip.ogv";
        testing_support::ChildOptions options;
        options.args = {file, "5", "32", "32", "25"};
        const auto result = testing_support::runChild(SPYGAME_VIDEOGEN, options);
        EXPECT_TRUE(result.exited && result.exitCode == 0) << result.err;
        return file;
    }();
    return path;
}

class VideoObjectTest : public game_testing::OffscreenSceneTest {
protected:
    // The video maker runs before the test's graphics start: a child started from a process
    // whose GL driver has started its threads left LeakSanitizer's thread tracer crashing at
    // the test's exit.
    static void SetUpTestSuite() { madeClip(); }

    VideoObjectTest()
    {
        std::filesystem::create_directories(dir / "room/Video");
        std::filesystem::copy_file(madeClip(), dir / "room/Video/clip.ogg");
    }

    // The object of the ini text in the room folder.
    std::unique_ptr<CSpyObjVideo> video(const std::string& ini) { return make<CSpyObjVideo>(ini, folder); }

    // The frame the object shows: drawn on a fresh frame, the gray of the clip's corner block
    // read at (x, y) against the level of each frame (times the colour's level), or -1.
    int shownFrame(CSpyObjVideo& object, int x, int y, int level = 255)
    {
        newFrame();
        object.Draw();
        const u32 rgb = screen(x, y);
        const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        if (std::abs(r - g) > 3 || std::abs(g - b) > 3)
            return -1;
        for (int frame = 0; frame < 5; ++frame)
            if (std::abs(r - (32 + 8 * frame) * level / 255) <= 3)
                return frame;
        return -1;
    }
    Bytes saved(CSpyObject& object) { return game_testing::savedRecord(object); }

    const std::string folder = dir / "room/";
};

TEST_F(VideoObjectTest, CreateLeavesItClosedAndEveryResetOpensTheFileFromItsStart)
{
    auto object = video("[clip]\nClass=video\nX=8\nY=4\n");
    EXPECT_EQ(object->GetClassName(), "video");
    EXPECT_FALSE(object->IsPlaying());
    EXPECT_FLOAT_EQ(object->GetWidth(), 0);
    EXPECT_EQ(shownFrame(*object, 12, 8), -1);  // nothing drawn
    EXPECT_EQ(screen(12, 8), 0u);

    for (int reset = 0; reset < 2; ++reset) {
        object->Reset();
        EXPECT_TRUE(object->IsPlaying()) << reset;
        EXPECT_FLOAT_EQ(object->GetWidth(), 32) << reset;
        EXPECT_FLOAT_EQ(object->GetHeight(), 32) << reset;
        // One frame per 0.04 s from the first, around and again (it loops).
        std::vector<int> shown;
        for (int step = 0; step < 7; ++step) {
            object->Update(step == 0 ? 0.0f : 0.04f);
            shown.push_back(shownFrame(*object, 12, 8));
        }
        EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 0, 1})) << reset;
        EXPECT_TRUE(object->IsPlaying());
    }
    // Drawn at the position: the block spans 8..23 across.
    EXPECT_EQ(shownFrame(*object, 8, 4), 1);
    EXPECT_EQ(shownFrame(*object, 23, 19), 1);
    EXPECT_EQ(screen(7, 8), 0u);
    EXPECT_TRUE(logged().empty());
}

TEST_F(VideoObjectTest, APausedVideoStandsStillAndAResetPlaysItAgain)
{
    auto object = video("[clip]\nX=8\nY=4\n");
    object->Reset();
    object->Update(0);
    object->Update(0.04f);
    ASSERT_EQ(shownFrame(*object, 12, 8), 1);
    object->SetPaused(true);
    for (int i = 0; i < 3; ++i)
        object->Update(0.04f);
    EXPECT_EQ(shownFrame(*object, 12, 8), 1);
    EXPECT_TRUE(object->IsPlaying());  // the file stays open
    object->SetPaused(false);
    object->Update(0.04f);
    EXPECT_EQ(shownFrame(*object, 12, 8), 2);

    object->SetPaused(true);
    object->Reset();
    EXPECT_FALSE(object->IsPaused());
    object->Update(0);
    EXPECT_EQ(shownFrame(*object, 12, 8), 0);
}

TEST_F(VideoObjectTest, AMissingFileIsLoggedByThePlayerAndTheObjectStaysClosed)
{
    auto object = video("[gone]\nX=8\nY=4\nAlphaClick=0\n");
    object->Reset();
    EXPECT_EQ(logged(), std::vector<std::string>{"File open error! (" + folder + "Video/gone.ogg)"});
    EXPECT_FALSE(object->IsPlaying());
    EXPECT_FLOAT_EQ(object->GetWidth(), 0);
    object->Update(0.04f);
    EXPECT_EQ(shownFrame(*object, 12, 8), -1);
    EXPECT_EQ(screen(12, 8), 0u);
    EXPECT_FALSE(object->HitTest(8, 4));

    // A file that played once and is gone at the next reset: closed, and nothing drawn.
    auto played = video("[clip]\nX=8\nY=4\n");
    played->Reset();
    played->Update(0);
    ASSERT_EQ(shownFrame(*played, 12, 8), 0);
    std::filesystem::remove(dir / "room/Video/clip.ogg");
    played->Reset();
    EXPECT_FALSE(played->IsPlaying());
    EXPECT_EQ(shownFrame(*played, 12, 8), -1);
}

TEST_F(VideoObjectTest, TheFrameIsDrawnScaledAndTintedAndHitInItsRectangle)
{
    auto object = video("[clip]\nX=4\nY=2\nZoomX=2\nZoomY=1.5\nColor=FF808080\nAlphaClick=255\n");
    object->Reset();
    object->Update(0);
    EXPECT_FLOAT_EQ(object->GetWidth(), 64);
    EXPECT_FLOAT_EQ(object->GetHeight(), 48);
    // The 16 x 16 block covers 32 x 24 pixels, at half its level.
    EXPECT_EQ(shownFrame(*object, 4, 2, 128), 0);
    EXPECT_EQ(shownFrame(*object, 35, 25, 128), 0);
    // The base rectangle: every point of it, whatever AlphaClick.
    struct Point {
        int x, y;
        bool hit;
    };
    const Point points[] = {{4, 2, true}, {67, 49, true}, {68, 2, false}, {4, 50, false}, {3, 2, false}};
    for (const Point& p : points)
        EXPECT_EQ(object->HitTest(p.x, p.y), p.hit) << p.x << "," << p.y;
}

TEST_F(VideoObjectTest, ACopyGetsAClosedVideoThatPlaysAfterItsRestart)
{
    auto source = video("[clip]\nX=8\nY=4\n");
    source->Reset();
    auto copy = std::make_unique<CSpyObjVideo>(*services);
    copy->CopyFrom(*source);
    EXPECT_EQ(copy->GetName(), "clip");
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_TRUE(source->IsPlaying());
    // The folder is not copied: the copy looks in its own.
    EXPECT_EQ(copy->GetFolder(), "");
    auto clone = video("[other]\nX=0\nY=0\n");
    clone->CopyFrom(*source);
    clone->Restart();
    EXPECT_TRUE(clone->IsPlaying());
    clone->Update(0);
    EXPECT_EQ(shownFrame(*clone, 12, 8), 0);
}

TEST_F(VideoObjectTest, TheRecordIsTheCommonOne)
{
    auto object = video("[clip]\nX=8\nY=4\n");
    object->Reset();
    object->SetPosition({1.5f, -2});
    object->SetScale({2, 0.25f}, false);
    object->SetColor(0x80402010);
    object->SetAngle(-1);
    object->SetIconMode(true);
    object->SetPaused(true);
    const Bytes bytes = saved(*object);
    const Bytes golden = {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,
        0x80, 0x3E, 0x10, 0x20, 0x40, 0x80, 0x00, 0x00, 0x80, 0xBF, 0x01, 0x01};
    EXPECT_EQ(bytes, golden);

    auto other = video("[clip]\nX=5\nY=6\n");
    SaveLoadSystem system;
    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(other->LoadSelf(system, in));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(saved(*other), bytes);
    // The video is not part of it: it opens at the next reset.
    EXPECT_FALSE(other->IsPlaying());
    other->Reset();
    EXPECT_TRUE(other->IsPlaying());
}

} // namespace
