/*
 * Checks how a mouse cursor turns script lines into animation frames and what it passes to the
 * input server when it is shown, hidden or given a new hot spot. The fixture's picture stores each
 * pixel's position in its colour, so reading one pixel of a frame tells where that frame was cut.
 * Most tests fill a cursor directly and give it a lookup function for the picture; the server test
 * goes through the engine's image manager and a script file instead. Effects are read back from
 * the input server, which all of a test's cursors share.
 */
#include "ox3k/gui/gui_cursor.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/desktop.h"
#include "image_writer.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// An engine of null twins with its input server, a 128 x 64 picture "arrows.png" whose pixel
// tells its position, and a cursor lookup that finds the picture under the name "arrows".
class CursorTest : public ::testing::Test {
protected:
    CursorTest()
    {
        // The image further down is made on the graph server, so graphics have to be running
        // before the picture is loaded.
        test.startGraphics(64, 48);
        test.engine.startInput();
        std::vector<u32> pixels;
        // Rows are the outer loop, so pixel (x, y) lands at index y * 128 + x.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                pixels.push_back(codeAt(x, y));
        testing_support::writeFile(dir / "arrows.png", ox3k_tools::encodePng(128, 64, pixels.data()));
        image = aImage(test.graph(), dir / "arrows.png", platform::PixelFormat::A8R8G8B8, platform::PixelFormat::A8R8G8B8);
    }

    // Opaque alpha, x in the green byte and y in the blue one: codeAt(64, 32) is 0xFF004020. Both
    // sizes stay below 256, so the two bytes cannot run into each other.
    static u32 codeAt(int x, int y) { return 0xFF000000u | static_cast<u32>(x) << 8 | static_cast<u32>(y); }

    // A cursor filled from one script section.
    void fill(GUI::MouseCursor& cursor, const std::map<std::string, std::string>& lines)
    {
        // The map hands the lines over sorted by name, not as written in the test: "Image" comes
        // before "NumFrames" and "numframes". The frames must therefore come out right whatever
        // the order of the properties.
        cursor.BeginFillProperties();
        for (const auto& [name, value] : lines)
            cursor.Set(name, value);
        cursor.EndFillProperties();
    }

    GUI::MouseCursor::ImageLookup lookup()
    {
        // Any other name gives null, which the "missing image" case relies on. The pointer is to
        // the fixture's own image, so a cursor must not outlive the fixture.
        return [this](const std::string& name) -> const aImage* { return name == "arrows" ? &image : nullptr; };
    }

    aInputServer* input() { return test.engine.input(); }

    // Members are destroyed from the bottom up: the image goes before the engine whose graph
    // server it was made on.
    testing_support::TempDir dir;
    testing_support::TestEngine test;
    aImage image;
};

TEST_F(CursorTest, FramesAreCutFromTheImageAndLoop)
{
    GUI::MouseCursor cursor(input(), lookup());
    // Four frames of 32 fill the picture's width of 128, so their left edges are 0, 32, 64 and 96.
    // "numframes" is lower case here and "NumFrames" below; both are understood.
    fill(cursor, {{"numframes", "4"}, {"FrameSize", "32 32"}, {"FPS", "10"}, {"Image", "arrows"}});
    const aAnim& anim = cursor.GetAnimation();
    ASSERT_EQ(anim.getFrameCount(), 4);
    EXPECT_FLOAT_EQ(anim.getFrameTime(), 0.1f);
    aAnim playing(anim);
    playing.firstFrame();
    playing.play();
    std::vector<u32> corners;
    // The fifth pass reads after four updates of one frame time each, so it must see the first
    // frame again.
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(playing.getWidth(), 32);
        EXPECT_EQ(playing.getHeight(), 32);
        corners.push_back(playing.getPixel(0, 0));
        playing.update(0.1f);
    }
    EXPECT_EQ(corners, (std::vector<u32>{codeAt(0, 0), codeAt(32, 0), codeAt(64, 0), codeAt(96, 0), codeAt(0, 0)}));
}

TEST_F(CursorTest, ImageRectAndDefaults)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> lines;
        int frames;
        int width, height;
        float frameTime;
        std::vector<u32> corners;  // of each frame
    };
    // Without further lines a cursor is one frame of 1 x 1 lasting 0.025 s. In the second case
    // 32.9 is cut to 32, so two frames fit across the 64 wide rectangle and the third starts the
    // next row, at y 32 + 16 = 48. A missing image gives no frames, though four were asked for.
    const std::vector<Case> cases = {
        {"defaults", {{"Image", "arrows"}}, 1, 1, 1, 0.025f, {codeAt(0, 0)}},
        {"image rect", {{"Image", "arrows"}, {"ImageRect", "64 32 64 32"}, {"NumFrames", "3"}, {"FrameSize", "32.9 16"}},
            3, 32, 16, 0.025f, {codeAt(64, 32), codeAt(96, 32), codeAt(64, 48)}},
        {"missing image", {{"Image", "nothing"}, {"NumFrames", "4"}}, 0, 0, 0, 0.025f, {}},
    };
    for (const Case& c : cases) {
        GUI::MouseCursor cursor(input(), lookup());
        fill(cursor, c.lines);
        aAnim anim(cursor.GetAnimation());
        ASSERT_EQ(anim.getFrameCount(), c.frames) << c.name;
        EXPECT_FLOAT_EQ(anim.getFrameTime(), c.frameTime) << c.name;
        for (int i = 0; i < c.frames; ++i) {
            anim.setFrame(static_cast<u16>(i), 0);
            EXPECT_EQ(anim.getWidth(), c.width) << c.name;
            EXPECT_EQ(anim.getHeight(), c.height) << c.name;
            EXPECT_EQ(anim.getPixel(0, 0), c.corners[static_cast<std::size_t>(i)]) << c.name << " frame " << i;
        }
    }
}

TEST_F(CursorTest, ShowingHandsTheSpriteToTheInputServer)
{
    aInputServer* in = input();
    GUI::MouseCursor cursor(in, lookup());
    // Fractions of the hot spot are cut off, not rounded: 5.9 becomes 5.
    fill(cursor, {{"Image", "arrows"}, {"FrameSize", "16 16"}, {"HotSpot", "5.9 7.2"}});
    EXPECT_EQ(cursor.GetHotSpotX(), 5);
    EXPECT_EQ(cursor.GetHotSpotY(), 7);
    EXPECT_EQ(in->getCursorAnim(), nullptr);  // filling does not show it

    cursor.SetShown(true);
    EXPECT_TRUE(cursor.IsShown());
    ASSERT_NE(in->getCursorAnim(), nullptr);
    EXPECT_EQ(in->getCursorAnim()->getWidth(), 16);
    EXPECT_EQ(in->hotspotX, 5);
    EXPECT_EQ(in->hotspotY, 7);

    // A shown cursor's hot spot takes effect at once.
    cursor.SetHotSpot(2, 3);
    EXPECT_EQ(in->hotspotX, 2);
    EXPECT_EQ(in->hotspotY, 3);

    // Hiding takes both the sprite and its hot spot back from the input server.
    cursor.SetShown(false);
    EXPECT_EQ(in->getCursorAnim(), nullptr);
    EXPECT_EQ(in->hotspotX, 0);
    EXPECT_EQ(in->hotspotY, 0);

    // A hidden one's when it is next shown.
    cursor.SetHotSpot(9, 1);
    EXPECT_EQ(in->hotspotX, 0);
    cursor.SetShown(true);
    EXPECT_EQ(in->hotspotX, 9);
    EXPECT_EQ(in->hotspotY, 1);
}

TEST_F(CursorTest, ACursorWithoutFramesShowsTheSystemArrow)
{
    // The hand is set first so that the arrow found below must come from showing the cursor, not
    // from an earlier state.
    input()->setSystemCursor(platform::SystemCursor::Hand);
    GUI::MouseCursor plain(input(), lookup());
    fill(plain, {{"HotSpot", "1 1"}});
    plain.SetShown(true);
    EXPECT_EQ(input()->getCursorAnim(), nullptr);
    EXPECT_EQ(input()->getCursorId(), platform::SystemCursor::Arrow);
}

TEST_F(CursorTest, HotSpotOnlyChangesWhatItReads)
{
    GUI::MouseCursor cursor(input(), lookup());
    fill(cursor, {{"HotSpot", "4 6"}});
    fill(cursor, {{"HotSpot", "8"}});  // the second value is not read: y stays
    EXPECT_EQ(cursor.GetHotSpotX(), 8);
    EXPECT_EQ(cursor.GetHotSpotY(), 6);
    fill(cursor, {{"FPS", "20"}});  // no HotSpot line: unchanged
    EXPECT_EQ(cursor.GetHotSpotX(), 8);
    // Numbers far out of range saturate instead of converting out of range.
    fill(cursor, {{"HotSpot", "1e20 -1e20"}, {"Image", "arrows"}});
    // Clamping happens twice: the cursor keeps the limits of a 32-bit int, and the input server
    // receives the limits of a 16-bit one.
    EXPECT_EQ(cursor.GetHotSpotX(), 2147483647);
    EXPECT_EQ(cursor.GetHotSpotY(), -2147483647 - 1);
    cursor.SetShown(true);
    EXPECT_EQ(input()->hotspotX, 32767);
    EXPECT_EQ(input()->hotspotY, -32768);
}

// The server hands the engine's input server to the cursors of its scripts: the one shown is
// the sprite the shell draws at the pointer, less the hot spot.
TEST_F(CursorTest, TheServersCursorsShowOnTheEnginesInputServer)
{
    test.engine.startResources();
    // The picture is loaded before the script that names it. The script says "arrows", the file
    // name without its extension.
    test.engine.images()->LoadFile(dir.path() + "/", "arrows.png 8888 8888", "");
    testing_support::writeFile(dir / "cursors.agui",
        "cursor hand\n{\nImage arrows\nFrameSize 16 16\nImageRect 32 16 16 16\nHotSpot 5 7\n}\n");
    GUI::Server& server = test.engine.startGui();
    server.load(dir / "cursors.agui");
    ASSERT_EQ(input()->getCursorAnim(), nullptr);

    server.SetMouseCursor("hand");
    const aAnim* shown = input()->getCursorAnim();
    ASSERT_NE(shown, nullptr);
    // The first pixel comes from the corner of ImageRect, (32, 16).
    EXPECT_EQ(shown->getPixel(0, 0), codeAt(32, 16));
    // Pointer (20, 30) less hot spot (5, 7) puts the sprite at (15, 23).
    input()->cursorX = 20;
    input()->cursorY = 30;
    int x = 0, y = 0;
    EXPECT_EQ(input()->spriteCursor(x, y), shown);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 23);
}

TEST(CursorWithoutInputServer, ShowingDoesNothing)
{
    // With a null input server the cursor still has to track its shown state, and changing the hot
    // spot while shown must not reach for the server.
    GUI::MouseCursor cursor(nullptr);
    cursor.SetShown(true);
    EXPECT_TRUE(cursor.IsShown());
    cursor.SetHotSpot(1, 2);
    cursor.SetShown(false);
    EXPECT_FALSE(cursor.IsShown());
}

} // namespace
