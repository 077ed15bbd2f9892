/*
 * Tests sprite animations from the text definition through block timing and the play list to
 * pixels, drawing and the manager that keeps them by key. Many tests build an animation from a
 * string, drive it with Play, Update and SetFrame, and read the shown frame back from its source
 * rectangle. An animation hands its time to the current block, which returns what it did not use,
 * and the rest flows into the next frame, entry or pass. Several tests compare the complete log,
 * so an extra message fails them just as a missing one does.
 */
#include "ox3k/gfx/a_adv_anim.h"

#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "frame_fixture.h"
#include "image_writer.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Block = advAnim::aAdvAnimBlock;
using testing_support::writeFile;

// Exact in binary: one frame at Fps 4, and half of it.
constexpr float kFrame = 0.25f;
constexpr float kHalf = 0.125f;

// Reads a definition from text into the animation.
void loadText(aAdvAnim& anim, const std::string& text, aImageManager* images = nullptr, const std::string& group = "")
{
    aOptionsFile definition;
    definition.loadText(text.data(), static_cast<u32>(text.size()), "test.ini");
    // The second argument becomes the animation's name, which later tests read back as "test".
    anim.LoadDefinition(definition, "test", images, group);
}

// Returns by value, so it cannot make a subclass: a CountingAnim would be cut down to its base and
// lose its hooks. Such tests call loadText on their own object.
aAdvAnim fromText(const std::string& text, aImageManager* images = nullptr, const std::string& group = "")
{
    aAdvAnim anim;
    loadText(anim, text, images, group);
    return anim;
}

// A block section of n frames without picture: frame i of the block's row-th block is the rect
// (i, row, 1, 1), so what is shown can be read back from the source rectangle.
std::string blockSection(const std::string& name, int frames, int row)
{
    // blockSection("B", 2, 1) gives "[B]", "Frame=(Rect=0 1 1 1)" and "Frame=(Rect=1 1 1 1)", each
    // on its own line. Every line ends in a newline, so sections can be joined by plain
    // concatenation.
    std::string text = "[" + name + "]\n";
    for (int i = 0; i < frames; ++i)
        text += "Frame=(Rect=" + std::to_string(i) + " " + std::to_string(row) + " 1 1)\n";
    return text;
}

// The shown frame as (row of its block, index), or (-1, -1) without one.
std::pair<int, int> shown(const aAdvAnim& anim)
{
    const Block* block = anim.GetCurrentBlock();
    const Block::Frame* frame = block ? block->currentFrame() : nullptr;
    // The row comes first and is kept in y, so (1, 0) means the first frame of the block written
    // with row 1. The pair (-1, -1) cannot be mistaken for a built frame, whose numbers start at
    // 0.
    return frame ? std::pair<int, int>{frame->source.y, frame->source.x} : std::pair<int, int>{-1, -1};
}

// Makes a block directly, without definition or picture, for tests that call the block's own
// Start, Update and SetFrame.
Block blockOfFrames(int count)
{
    Block block;
    for (int i = 0; i < count; ++i)
        block.AddFrame(nullptr, {static_cast<i16>(i), 0, 1, 1}, 0, 0);
    return block;
}

// An animation that counts its hooks.
class CountingAnim : public aAdvAnim {
public:
    int frameChanges = 0, blockStarts = 0, listEnds = 0;

protected:
    void OnFrameChange() override { ++frameChanges; }
    // Counts the starts that Update makes after a change of entry. The block that Play starts is
    // not among them: a list of two entries played through gives 1.
    void OnBlockStart() override { ++blockStarts; }
    void OnPlayListEnd() override { ++listEnds; }
};

// A log opened for the test, read back without time stamps; and a graph server on the null video
// system for image managers to make their pictures on, started before the log opens so that
// only the test's own lines are in it.
class AdvAnimLogTest : public ::testing::Test {
protected:
    // The body runs after all members are built, which is what keeps the start of the graphics out
    // of the log. In the same way the destructor's body closes the log before any member is
    // destroyed.
    AdvAnimLogTest() { a_log_open(logDir / "test.log"); }
    ~AdvAnimLogTest() override { a_log_close(); }
    std::vector<std::string> logged() const { return testing_support::logMessages(logDir / "test.log"); }

    // The order of these members matters. The initializer of gs uses test, so test has to be built
    // first, and since members are destroyed in reverse, the engine goes while the folder object
    // still exists.
    testing_support::TempDir logDir;
    testing_support::TestEngine test;
    aGraphServer& gs{testing_support::startedGraphics(test, 64, 48)};
};

// ---------------------------------------------------------------------------------------------
// Definition format

TEST(AdvAnimTokenizer, SplitsPlainTextAndParameters)
{
    // A token is either the text of one bracket or the plain text between brackets. Plain text
    // goes into name and leaves value empty, and so does a bracket without '=', such as the "8" in
    // "Fps(8)".
    struct Tok {
        bool parameter;
        std::string name, value;
    };
    struct Case {
        std::string text;
        std::vector<Tok> tokens;
    };
    // Brackets do not nest. In "((x))" the first '(' opens and the first ')' closes, so the
    // parameter is "(x" and the last ')' is left over as plain text. Blanks between two brackets
    // are plain text too and make a token of their own.
    const Case cases[] = {
        {"(Fps=12)", {{true, "Fps", "12"}}},
        {"(Fps=8) (NLoops=3)", {{true, "Fps", "8"}, {false, " ", ""}, {true, "NLoops", "3"}}},
        {"Fps(8)", {{false, "Fps", ""}, {true, "8", ""}}},
        {"( Fps=12)", {{true, " Fps", "12"}}},             // names are not trimmed
        {"(Fps= 12)", {{true, "Fps", " 12"}}},             // nor values
        {"(a=b=c)", {{true, "a", "b=c"}}},                 // the first '=' splits
        {"(=)", {{true, "", ""}}},
        {"ab()cd", {{false, "abcd", ""}}},                 // an empty parameter drops, the text joins
        {"x(Fps=1", {{false, "x", ""}}},                   // an unclosed '(' ends the scan
        {"(Fps=1)(NLoops=2", {{true, "Fps", "1"}}},
        {"a)b(c)", {{false, "a)b", ""}, {true, "c", ""}}},
        {"((x))", {{true, "(x", ""}, {false, ")", ""}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const aAdvAnim::ParamTokenizer tokenizer(c.text);
        const auto& tokens = tokenizer.tokens();
        // This has to stop the test on a mismatch, because the loop below uses the index of the
        // found tokens on the expected ones as well.
        ASSERT_EQ(tokens.size(), c.tokens.size()) << c.text;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].parameter, c.tokens[i].parameter) << c.text << " #" << i;
            EXPECT_EQ(tokens[i].name, c.tokens[i].name) << c.text << " #" << i;
            EXPECT_EQ(tokens[i].value, c.tokens[i].value) << c.text << " #" << i;
        }
    }
}

TEST(AdvAnimDefinition, PlayEntryParameters)
{
    struct Case {
        std::string line;
        u32 fps, nLoops;
        bool reverse, pingPong;
    };
    // An entry starts with Fps 30, one loop and both flags off, and a parameter changes this only
    // if its name matches exactly, including case and blanks. The flags are numbers where anything
    // but 0 means on, so PingPong=2 sets it and PingPong=x, which reads 0, does not. Fps=-1 is
    // read as a signed number and stored unsigned, which makes 4294967295. A line without '='
    // still makes an entry.
    const Case cases[] = {
        {"A=(Fps=12)(NLoops=0)", 12, 0, false, false},
        {"A = (Fps=8) (NLoops=3)", 8, 3, false, false},
        {"A=Fps(8)", 30, 1, false, false},        // the bracket holds only "8"
        {"A=( Fps=12)", 30, 1, false, false},
        {"A=(Fps= 12)", 12, 1, false, false},     // atoi skips the blank
        {"A=(Reverse=1)(PingPong=2)", 30, 1, true, true},
        {"A=(Reverse=0)(PingPong=x)", 30, 1, false, false},
        {"A=(Fps=abc)", 0, 1, false, false},      // numbers that do not parse read 0
        {"A=(Fps=5)(Fps=7)", 7, 1, false, false}, // the later one wins
        {"A=(fps=5)(Speed=2)", 30, 1, false, false},
        {"A=(Fps=-1)", 0xFFFFFFFFu, 1, false, false},
        {"A=(Fps=12", 30, 1, false, false},
        {"A", 30, 1, false, false},
        {"A=(NLoops=4) ; (Fps=9) is a comment", 30, 4, false, false},
    };
    for (const Case& c : cases) {
        // There is no section [A] in this text: the play list keeps an entry whether or not its
        // block is defined.
        const aAdvAnim anim = fromText("[_Play_]\n" + c.line + "\n");
        ASSERT_EQ(anim.playList().size(), 1u) << c.line;
        const aAdvAnim::PlayEntry& entry = anim.playList()[0];
        EXPECT_EQ(entry.block, "A") << c.line;
        EXPECT_EQ(entry.fps, c.fps) << c.line;
        EXPECT_EQ(entry.nLoops, c.nLoops) << c.line;
        EXPECT_EQ(entry.reverse, c.reverse) << c.line;
        EXPECT_EQ(entry.pingPong, c.pingPong) << c.line;
    }
}

TEST(AdvAnimDefinition, FrameGroups)
{
    struct Case {
        std::string value;
        aRect16 rect;
        i32 dispX, dispY;
    };
    // Each group is found by its exact name, so " Rect" and "disp" are ignored and the zeros stay.
    // The rectangle is stored in 16 bits: 70000 - 65536 = 4464 and 65537 - 65536 = 1. The
    // displacement is wider, so its oversized number ends at the 32-bit limit instead of wrapping.
    const Case cases[] = {
        {"(Rect=0 0 64 32)", {0, 0, 64, 32}, 0, 0},
        {"(Disp=3 -4)(Rect=1 2 3 4)", {1, 2, 3, 4}, 3, -4},
        {"(Rect=1 2 3 4) (Disp=3 -4)", {1, 2, 3, 4}, 3, -4},  // any order
        {"(Rect=5 6)", {5, 6, 0, 0}, 0, 0},                   // missing numbers read 0
        {"(Disp=9)", {0, 0, 0, 0}, 9, 0},
        {"(Rect=  7\t8   9 10 11)", {7, 8, 9, 10}, 0, 0},    // blank runs; extra numbers ignored
        {"(Rect=1 2 3 4)(Rect=9)", {9, 0, 0, 0}, 0, 0},       // a later group sets all its numbers
        {"(Rect=70000 0 65537 1)", {4464, 0, 1, 1}, 0, 0},    // 16-bit fields wrap
        {"(Disp=99999999999 x)", {0, 0, 0, 0}, INT_MAX, 0},  // atol pins to the 32-bit range
        {"Rect=1 2 3 4", {0, 0, 0, 0}, 0, 0},                 // no bracket: plain text
        {"", {0, 0, 0, 0}, 0, 0},
        {"( Rect=1 2 3 4)(disp=1 1)", {0, 0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        // The second Frame line shows that a value without any usable group still takes its place
        // in the list, so the indices of later frames do not shift.
        const aAdvAnim anim = fromText("[A]\nFrame=" + c.value + "\nFrame=(Rect=1 1 1 1)\n");
        ASSERT_EQ(anim.blocks().count("A"), 1u);
        const auto& frames = anim.blocks().at("A").frames();
        ASSERT_EQ(frames.size(), 2u) << c.value;  // every Frame key adds one
        EXPECT_EQ(frames[0].source, c.rect) << c.value;
        EXPECT_EQ(frames[0].dispX, c.dispX) << c.value;
        EXPECT_EQ(frames[0].dispY, c.dispY) << c.value;
        EXPECT_EQ(frames[0].image, nullptr);
    }
}

TEST_F(AdvAnimLogTest, GeneralSection)
{
    const aAdvAnim none = fromText(blockSection("A", 2, 0) + "[_Play_]\nA=\n");
    EXPECT_EQ(none.width(), 0);
    EXPECT_EQ(none.speed(), 1.0f);
    EXPECT_EQ(none.loops(), 1);
    EXPECT_FALSE(none.reverse() || none.pingPong() || none.pixelIndent() || none.showWhenStopped());
    EXPECT_FALSE(none.playing());
    EXPECT_TRUE(logged().empty());  // no section: nothing is read

    // PingPong=7 switches the flag on like any other number but 0, and NLoops=0 is kept as 0,
    // which stands for endless passes. AutoStart makes the load itself start playing. "ShowStoped"
    // is the spelling the definition has to use.
    const aAdvAnim all = fromText("[_General_]\nWidth=64\nHeight=32\nSpeed=0.5\nReverse=1\nPingPong=7\nNLoops=0\n"
                                  "PixelIndent=1\nAutoStart=1\nShowStoped=1\n"
        + blockSection("A", 2, 0) + "[_Play_]\nA=\n");
    EXPECT_EQ(all.width(), 64);
    EXPECT_EQ(all.height(), 32);
    EXPECT_EQ(all.speed(), 0.5f);
    EXPECT_EQ(all.loops(), 0);
    EXPECT_TRUE(all.reverse() && all.pingPong() && all.pixelIndent() && all.showWhenStopped());
    // The two differ only while paused: playing() then stays true and IsPlaying() turns false.
    // Both must be true here.
    EXPECT_TRUE(all.playing() && all.IsPlaying());
    EXPECT_TRUE(logged().empty());

    // Width and Height are read whether there or not; the options file reports them.
    const aAdvAnim partial = fromText("[_General_]\nSpeed=2\n[_Play_]\nA=\n" + blockSection("A", 2, 0));
    EXPECT_EQ(partial.width(), 0);
    EXPECT_EQ(partial.speed(), 2.0f);
    // The log was still empty before this load, so both lines come from it. The other absent keys,
    // such as NLoops, keep their defaults without a message.
    EXPECT_EQ(logged(), (std::vector<std::string>{"aOptionsFile. Cannot find key \"Width\" in current section!",
                            "aOptionsFile. Cannot find key \"Height\" in current section!"}));
}

TEST(AdvAnimDefinition, LoadStandsReadyOnTheFirstFrame)
{
    aAdvAnim anim = fromText(blockSection("A", 3, 0) + blockSection("B", 2, 1) + "[_Play_]\nA=(NLoops=2)\nB=\n");
    EXPECT_EQ(anim.name(), "test");
    EXPECT_EQ(anim.totalFrames(), 8);  // 2 x 3 + 2
    EXPECT_FALSE(anim.playing());      // no AutoStart
    // The load already starts the first block, so there is a frame to show before anyone calls
    // Play. Only the animation's own playing flag keeps Update from moving it.
    EXPECT_EQ(shown(anim), (std::pair<int, int>{0, 0}));
    EXPECT_TRUE(anim.GetCurrentBlock()->isRunning());
    anim.Update(kFrame);  // not playing: nothing
    EXPECT_EQ(anim.frameNumber(), 0);

    // An endless entry adds -1; a play entry without section gets an empty block.
    const aAdvAnim endless = fromText(blockSection("A", 3, 0) + "[_Play_]\nA=(NLoops=0)\nB=\nGhost=(NLoops=4)\n"
        + blockSection("B", 2, 1));
    // The total of an endless block is 0xFFFFFFFF, which counts as -1 in this signed sum, giving 1
    // here. A positive total therefore does not prove that an animation is finite.
    EXPECT_EQ(endless.totalFrames(), -1 + 2 + 0);
    EXPECT_EQ(endless.blocks().count("Ghost"), 1u);
    EXPECT_TRUE(endless.blocks().at("Ghost").frames().empty());
}

TEST(AdvAnimDefinition, AutoFrameRects)
{
    struct Case {
        int imageWidth, imageHeight, count, width, height;
        bool indent;
        std::vector<std::pair<int, int>> corners;
    };
    // Frames are laid out by where they start, as long as one whole frame fits the picture. With
    // width 100 and frames of 30 they start at 0, 30, 60 and 90; 120 lies outside, so the fifth
    // opens the row at y 20. With 64 and 32 the third would start at 64, already outside, and
    // wraps. The indent adds one pixel after each frame and each row: 31, 62, 93 and y 21. When
    // the rows run out, fewer rectangles than asked for come back.
    const Case cases[] = {
        // The last frame of a row may reach past the picture's right edge.
        {100, 50, 5, 30, 20, false, {{0, 0}, {30, 0}, {60, 0}, {90, 0}, {0, 20}}},
        {100, 50, 5, 30, 20, true, {{0, 0}, {31, 0}, {62, 0}, {93, 0}, {0, 21}}},
        {64, 64, 10, 32, 32, false, {{0, 0}, {32, 0}, {0, 32}, {32, 32}}},  // stops at the bottom
        {256, 128, 8, 64, 64, false, {{0, 0}, {64, 0}, {128, 0}, {192, 0}, {0, 64}, {64, 64}, {128, 64}, {192, 64}}},
        {20, 50, 3, 30, 20, false, {}},  // narrower than a frame
        {100, 10, 3, 30, 20, false, {}}, // lower than a frame
        {100, 50, 0, 30, 20, false, {}},
        {100, 50, -3, 30, 20, false, {}},
    };
    for (const Case& c : cases) {
        const auto rects = Block::AutoFrameRects(c.imageWidth, c.imageHeight, c.count, c.width, c.height, c.indent);
        ASSERT_EQ(rects.size(), c.corners.size()) << c.imageWidth << "x" << c.imageHeight << " n" << c.count;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].x, c.corners[i].first) << i;
            EXPECT_EQ(rects[i].y, c.corners[i].second) << i;
            EXPECT_EQ(rects[i].width, c.width);
            EXPECT_EQ(rects[i].height, c.height);
        }
    }
    // A zero frame size never moves on: the count alone would decide, so the block's cap does.
    EXPECT_EQ(Block::AutoFrameRects(100, 50, INT_MAX, 0, 0, false).size(), Block::kMaxFrames);
    EXPECT_EQ(Block::AutoFrameRects(100, 50, INT_MAX, -5, 0, false).size(), Block::kMaxFrames);

    // Fills the block exactly to its cap. The next AddFrame must report false and leave the list
    // as it is.
    Block block = blockOfFrames(static_cast<int>(Block::kMaxFrames));
    EXPECT_FALSE(block.AddFrame(nullptr, {}, 0, 0));
    EXPECT_EQ(block.frames().size(), Block::kMaxFrames);
}

// ---------------------------------------------------------------------------------------------
// Block timing

TEST(AdvAnimBlock, LeftOverTimeFlowsIntoTheNextFrame)
{
    // Fps 10, frames 0..3: a quarter second shows frame 2 after three updates of the block.
    Block block = blockOfFrames(4);
    aAdvAnim::PlayEntry entry;
    entry.fps = 10;
    block.Start(entry, 1.0f, false);
    // A frame lasts 0.1 s and one call moves on by at most one frame: 0.25 s leaves 0.15 s to pass
    // on, and that leaves 0.05 s, too short to finish frame 2. The caller has to feed the rest
    // back in until nothing is left. A tenth has no exact binary form, hence the tolerance.
    EXPECT_NEAR(block.Update(0.25f), 0.15f, 1e-6);
    EXPECT_EQ(block.currentFrameIndex(), 1u);
    EXPECT_NEAR(block.Update(0.15f), 0.05f, 1e-6);
    EXPECT_EQ(block.currentFrameIndex(), 2u);
    EXPECT_EQ(block.Update(0.05f), 0.0f);
    EXPECT_EQ(block.currentFrameIndex(), 2u);
    EXPECT_NEAR(block.time(), 0.05f, 1e-6);

    // The animation does the three calls itself.
    aAdvAnim anim = fromText(blockSection("A", 4, 0) + "[_Play_]\nA=(Fps=10)\n");
    anim.Play();
    anim.Update(0.25f);
    EXPECT_EQ(anim.frameNumber(), 2);
    EXPECT_EQ(shown(anim), (std::pair<int, int>{0, 2}));
    EXPECT_NEAR(anim.GetCurrentBlock()->time(), 0.05f, 1e-6);
}

TEST(AdvAnimBlock, UpdateSequences)
{
    // One call of Update and the state after it: the time given, the time handed back, the frame
    // shown and the running number. The number goes on counting through all loops, while the frame
    // index starts again or turns round.
    struct Step {
        float dt;
        float left;
        u32 frame;
        u32 number;
        bool running;
    };
    struct Case {
        const char* what;
        int frames;
        aAdvAnim::PlayEntry entry;
        float speed;
        // Direction of the whole animation, given to Start apart from the entry's own Reverse.
        bool reversed;
        u32 startFrame;
        std::vector<Step> steps;
    };
    const auto entry = [](u32 fps, u32 loops, bool reverse, bool pingPong) {
        aAdvAnim::PlayEntry e;
        e.fps = fps;
        e.nLoops = loops;
        e.reverse = reverse;
        e.pingPong = pingPong;
        return e;
    };
    // At speed 2 a frame of 0.25 s lasts 0.125 s, so a step of 0.25 s returns 0.125 s of real
    // time, not of scaled time. In the ping-pong case the turning frame 2 is shown twice, once for
    // each loop, while the number climbs from 0 to 5. The last frame is shown for its full time
    // before the block stops, and it stays current afterwards; a stopped block returns all the
    // time it is given, as the step of 0.5 s shows.
    const Case cases[] = {
        {"speed 2 halves the frame time; left-overs are unscaled", 3, entry(4, 1, false, false), 2.0f, false, 0,
            {{kFrame, kHalf, 1, 1, true}, {kHalf, 0, 2, 2, true}, {kHalf, 0, 2, 2, false}}},
        {"ping-pong over two loops shows 0 1 2 2 1 0", 3, entry(4, 2, false, true), 1.0f, false, 0,
            {{kFrame, 0, 1, 1, true}, {kFrame, 0, 2, 2, true}, {kFrame, 0, 2, 3, true}, {kFrame, 0, 1, 4, true},
                {kFrame, 0, 0, 5, true}, {kFrame, 0, 0, 5, false}, {0.5f, 0.5f, 0, 5, false}}},
        {"an entry's Reverse runs from the last frame", 3, entry(4, 1, true, false), 1.0f, false, 2,
            {{kFrame + kHalf, kHalf, 1, 1, true}, {kHalf, 0, 1, 1, true}, {kHalf, 0, 0, 2, true},
                {kFrame + kHalf, kHalf, 0, 2, false}}},
        {"a reversed animation runs every block backwards", 2, entry(4, 1, false, false), 1.0f, true, 1,
            {{kFrame, 0, 0, 1, true}, {kFrame, 0, 0, 1, false}}},
        {"endless loops restart", 2, entry(4, 0, false, false), 1.0f, false, 0,
            {{kFrame, 0, 1, 1, true}, {kFrame, 0, 0, 2, true}, {kFrame, 0, 1, 3, true}, {kFrame, 0, 0, 4, true}}},
        {"Fps 0 holds its frame and takes all the time", 2, entry(0, 1, false, false), 1.0f, false, 0,
            {{100.0f, 0, 0, 0, true}, {1e30f, 0, 0, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block block = blockOfFrames(c.frames);
        block.Start(c.entry, c.speed, c.reversed);
        ASSERT_TRUE(block.isRunning());
        EXPECT_EQ(block.currentFrameIndex(), c.startFrame);
        EXPECT_EQ(block.GetFrameNumber(), 0u);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            // An exact comparison of floats works here because the times that get divided up are
            // sums of quarters and eighths, which binary floats hold without rounding.
            EXPECT_EQ(block.Update(s.dt), s.left) << "step " << i;
            EXPECT_EQ(block.currentFrameIndex(), s.frame) << "step " << i;
            EXPECT_EQ(block.GetFrameNumber(), s.number) << "step " << i;
            EXPECT_EQ(block.isRunning(), s.running) << "step " << i;
        }
    }

    // Without frames a block never runs and hands the time back.
    Block empty;
    empty.Start(aAdvAnim::PlayEntry{}, 1.0f, false);
    EXPECT_FALSE(empty.isRunning());
    EXPECT_EQ(empty.Update(0.3f), 0.3f);
    EXPECT_EQ(empty.GetTotalFrames(aAdvAnim::PlayEntry{}), 0u);
    EXPECT_EQ(empty.GetFrameNumber(), 0u);
}

TEST(AdvAnimBlock, TotalFrames)
{
    const Block block = blockOfFrames(3);
    aAdvAnim::PlayEntry entry;
    EXPECT_EQ(block.GetTotalFrames(entry), 3u);
    entry.nLoops = 4;
    EXPECT_EQ(block.GetTotalFrames(entry), 12u);
    // 3 frames times 4 loops made 12. Zero loops means endless, which is reported as the largest
    // u32 and not as the product 0, so that it cannot be confused with an empty block.
    entry.nLoops = 0;
    EXPECT_EQ(block.GetTotalFrames(entry), 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------------------------
// Play list

TEST(AdvAnimPlay, FrameNumbersRunAcrossThePlayList)
{
    // Declared here and filled through loadText, since the hooks exist only in the subclass.
    CountingAnim anim;
    loadText(anim, blockSection("A", 3, 0) + blockSection("B", 2, 1) + "[_Play_]\nA=(Fps=4)\nB=(Fps=4)\n");
    EXPECT_EQ(anim.totalFrames(), 5);
    anim.Play();
    ASSERT_TRUE(anim.IsPlaying());
    anim.Update(kHalf);  // half a frame in: no update below lands exactly on a boundary
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {1, 0}, {1, 1}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        anim.Update(kFrame);
        EXPECT_EQ(anim.frameNumber(), static_cast<i32>(i + 1));
        EXPECT_EQ(shown(anim), expected[i]) << i;
    }
    EXPECT_EQ(anim.currentEntry(), 1u);
    // The step from A's last frame to B's first counts as a frame change like any other. The frame
    // that Play shows does not count, so five frames give 4 changes.
    EXPECT_EQ(anim.frameChanges, 4);
    EXPECT_EQ(anim.blockStarts, 1);
    EXPECT_EQ(anim.listEnds, 0);

    // The pass ends with the last frame still shown.
    anim.Update(kFrame);
    EXPECT_FALSE(anim.playing());
    EXPECT_EQ(anim.listEnds, 1);
    EXPECT_EQ(shown(anim), (std::pair<int, int>{1, 1}));
    // A finished animation ignores further time, and the end hook is not called a second time.
    anim.Update(kFrame);
    EXPECT_EQ(anim.listEnds, 1);

    // B's first frame is number 3.
    anim.Play();
    EXPECT_TRUE(anim.SetFrame(3));
    EXPECT_EQ(anim.currentEntry(), 1u);
    EXPECT_EQ(anim.frameNumber(), 3);
    EXPECT_EQ(shown(anim), (std::pair<int, int>{1, 0}));
    // The list has numbers 0 to 4. A refused number returns false and leaves entry and frame where
    // they were.
    EXPECT_FALSE(anim.SetFrame(5));
    EXPECT_FALSE(anim.SetFrame(-1));
    EXPECT_EQ(anim.frameNumber(), 3);
}

TEST(AdvAnimPlay, AnEntryChangeWithoutTimeLeftWaitsForTheNextUpdate)
{
    CountingAnim anim;
    loadText(anim, blockSection("A", 1, 0) + blockSection("B", 2, 1) + "[_Play_]\nA=(Fps=4)\nB=(Fps=4)\n");
    anim.Play();
    anim.Update(kFrame);  // A ends exactly: B is noted, not started
    EXPECT_EQ(anim.currentEntry(), 1u);
    EXPECT_EQ(anim.frameNumber(), 1);
    EXPECT_EQ(anim.blockStarts, 0);
    // Between these two updates the animation is playing although its current block is not
    // running, so a block at rest does not mean the end of the play list.
    EXPECT_FALSE(anim.GetCurrentBlock()->isRunning());
    // The first update with time to spend starts B, and the whole eighth of a second goes to B's
    // first frame.
    anim.Update(kHalf);
    EXPECT_EQ(anim.blockStarts, 1);
    EXPECT_TRUE(anim.GetCurrentBlock()->isRunning());
    EXPECT_EQ(anim.GetCurrentBlock()->time(), kHalf);
}

TEST(AdvAnimPlay, ReversedAnimationStartsAtTheEnd)
{
    // Numbers are counted from the front of the play list in either direction: A has 0 to 2 and B
    // has 3 and 4. A reversed pass therefore begins at 4 and counts down. The Reverse of the
    // animation and the one of entry A do not cancel each other out, so A runs backwards as well.
    aAdvAnim anim = fromText("[_General_]\nWidth=1\nHeight=1\nReverse=1\n" + blockSection("A", 3, 0)
        + blockSection("B", 2, 1) + "[_Play_]\nA=(Fps=4)(Reverse=1)\nB=(Fps=4)\n");
    anim.Play();
    EXPECT_EQ(anim.currentEntry(), 1u);
    EXPECT_EQ(anim.frameNumber(), 4);
    EXPECT_EQ(shown(anim), (std::pair<int, int>{1, 1}));
    anim.Update(kHalf);
    const std::vector<std::pair<int, int>> expected = {{1, 0}, {0, 2}, {0, 1}, {0, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        anim.Update(kFrame);
        EXPECT_EQ(anim.frameNumber(), static_cast<i32>(3 - i));
        EXPECT_EQ(shown(anim), expected[i]) << i;
        EXPECT_TRUE(anim.GetCurrentBlock()->isBackwards()) << i;  // A's own Reverse changes nothing
    }
    anim.Update(kFrame);
    EXPECT_FALSE(anim.playing());
}

TEST(AdvAnimPlay, PassesLoopAndPingPong)
{
    aAdvAnim anim = fromText("[_General_]\nWidth=1\nHeight=1\nNLoops=3\nPingPong=1\n" + blockSection("A", 2, 0)
        + blockSection("B", 1, 1) + "[_Play_]\nA=(Fps=4)\nB=(Fps=4)\n");
    anim.Play();
    anim.Update(kHalf);
    // Pass 1 forwards: A0 A1 B0; pass 2 backwards: B0 A1 A0; pass 3 forwards: A0 A1 B0.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 0}, {1, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 1}, {1, 0}};
    // The frame number is a position in the play list and not a running count, so it falls during
    // the backward pass and repeats at each turn: B0 has number 2 both as the end of pass 1 and as
    // the start of pass 2.
    const std::vector<i32> numbers = {1, 2, 2, 1, 0, 0, 1, 2};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        anim.Update(kFrame);
        EXPECT_EQ(shown(anim), expected[i]) << i;
        EXPECT_EQ(anim.frameNumber(), numbers[i]) << i;
        EXPECT_TRUE(anim.playing()) << i;
    }
    // Only finished passes are counted, so the third and last pass still runs at 2.
    EXPECT_EQ(anim.passes(), 2u);
    anim.Update(kFrame);
    EXPECT_FALSE(anim.playing());
}

TEST(AdvAnimPlay, PingPongSetWhilePlayingTakesEffectAtTheEndOfThePass)
{
    aAdvAnim anim = fromText("[_General_]\nWidth=1\nHeight=1\nNLoops=3\n" + blockSection("A", 2, 0)
        + blockSection("B", 1, 1) + "[_Play_]\nA=(Fps=4)\nB=(Fps=4)\n");
    EXPECT_FALSE(anim.pingPong());
    anim.Play();
    anim.Update(kHalf);
    // Unlike SetReverse, which turns the running block at once, this flag is looked at when a pass
    // ends. The pass under way finishes in its old direction.
    anim.setPingPong(true);
    EXPECT_TRUE(anim.pingPong());
    // Pass 1 forwards: A0 A1 B0; it turns at its end: pass 2 backwards: B0 A1 A0. Switched off
    // then, pass 3 keeps the direction it has: B0 A1 A0.
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 0}, {1, 0}, {0, 1}, {0, 0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        anim.Update(kFrame);
        EXPECT_EQ(shown(anim), expected[i]) << i;
    }
    // At this point A0, the last frame of pass 2, is showing. The direction has already been
    // turned, and switching the flag off does not turn it back.
    anim.setPingPong(false);
    const std::vector<std::pair<int, int>> last = {{1, 0}, {0, 1}, {0, 0}};
    for (std::size_t i = 0; i < last.size(); ++i) {
        anim.Update(kFrame);
        EXPECT_EQ(shown(anim), last[i]) << i;
        EXPECT_TRUE(anim.playing()) << i;
    }
    anim.Update(kFrame);
    EXPECT_FALSE(anim.playing());
    // Copies take the flag as it is now.
    anim.setPingPong(true);
    const aAdvAnim copy = anim;
    EXPECT_TRUE(copy.pingPong());
}

TEST(AdvAnimPlay, AnEntryWithoutFramesIsPassedOverAsOneFrame)
{
    aAdvAnim anim = fromText(blockSection("A", 2, 0) + blockSection("B", 2, 1) + "[_Play_]\nA=(Fps=4)\nGhost=\nB=(Fps=4)\n");
    // Ghost adds no frames to the total but takes up one number: A has 0 and 1, Ghost 2, and B
    // starts at 3.
    EXPECT_EQ(anim.totalFrames(), 4);
    anim.Play();
    anim.Update(kHalf);
    anim.Update(kFrame);
    // A1 is half over, so half of this step ends it. Ghost hands the other half back untouched,
    // and B0 receives it within the same call.
    anim.Update(kFrame);
    EXPECT_EQ(shown(anim), (std::pair<int, int>{1, 0}));
    EXPECT_EQ(anim.currentEntry(), 2u);
    EXPECT_EQ(anim.frameNumber(), 3);
}

TEST(AdvAnimPlay, SetReverseTurnsTheRunningBlock)
{
    aAdvAnim anim = fromText(blockSection("A", 4, 0) + "[_Play_]\nA=(Fps=4)\n");
    anim.Play();
    anim.Update(kFrame + kFrame + kHalf / 2);  // frame 2, a quarter frame in
    ASSERT_EQ(shown(anim), (std::pair<int, int>{0, 2}));
    anim.SetReverse(true);
    EXPECT_TRUE(anim.reverse() && anim.backwards());
    EXPECT_TRUE(anim.GetCurrentBlock()->isBackwards());
    EXPECT_EQ(anim.GetCurrentBlock()->time(), kHalf / 2);  // the time within the frame is kept
    // The time within a frame counts down when the block runs backwards. Frame 2 had been shown
    // for 1/16 s, so 1/16 s remains after the turn, and this step uses it up exactly.
    anim.Update(kHalf / 2);                                // runs out at 0
    EXPECT_EQ(shown(anim), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(anim.frameNumber(), 1);
    anim.SetReverse(true);  // no change: no flip
    EXPECT_TRUE(anim.GetCurrentBlock()->isBackwards());
    anim.SetReverse(false);
    EXPECT_FALSE(anim.GetCurrentBlock()->isBackwards());

    // While stopped only the flags change; Play then starts from the end.
    aAdvAnim stopped = fromText(blockSection("A", 4, 0) + "[_Play_]\nA=(Fps=4)\n");
    stopped.SetReverse(true);
    // The block standing here was started forwards by the load. Play starts a block afresh from
    // the flags, which is why the change shows only after it.
    EXPECT_FALSE(stopped.GetCurrentBlock()->isBackwards());
    stopped.Play();
    EXPECT_EQ(shown(stopped), (std::pair<int, int>{0, 3}));
    EXPECT_EQ(stopped.frameNumber(), 3);
}

// SetFrame(n) leaves the animation where playing from the start would have it at frame number n:
// checked for every frame number of the first pass, then for a few frames onwards.
TEST(AdvAnimPlay, SetFrameMatchesPlayback)
{
    const std::string blocks = blockSection("A", 3, 0) + blockSection("B", 2, 1);
    // Each text mixes loops, ping-pong and Reverse differently, because SetFrame has to work out
    // entry, loop and direction from the number alone. In "ping-pong", B takes numbers 0 and 1 and
    // A starts at 2; number 5 is the fourth frame of A, so it opens A's second loop, runs
    // backwards and shows index 2.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"loops", blocks + "[_Play_]\nA=(Fps=4)(NLoops=2)\nB=(Fps=4)(NLoops=2)(Reverse=1)\n"},
        {"ping-pong", blocks + "[_Play_]\nB=(Fps=4)\nA=(Fps=4)(NLoops=3)(PingPong=1)\n"},
        {"entry reversed", blocks + "[_Play_]\nA=(Fps=4)(Reverse=1)\n"},
        {"animation reversed", "[_General_]\nWidth=1\nHeight=1\nReverse=1\n" + blocks
                + "[_Play_]\nA=(Fps=4)(NLoops=2)\nB=(Fps=4)(NLoops=3)(PingPong=1)(Reverse=1)\n"},
        {"reversed ping-pong passes", "[_General_]\nWidth=1\nHeight=1\nReverse=1\nPingPong=1\nNLoops=2\n" + blocks
                + "[_Play_]\nA=(Fps=4)(PingPong=1)(NLoops=2)\nB=(Fps=4)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const aAdvAnim loaded = fromText(c.text);
        const i32 total = loaded.totalFrames();
        ASSERT_GT(total, 0);
        for (i32 k = 0; k < total; ++k) {
            // A fresh copy for every number, so that no state from an earlier round leaks into the
            // next.
            aAdvAnim played = loaded;
            played.Play();
            played.Update(kHalf);
            for (i32 i = 0; i < k; ++i)
                played.Update(kFrame);
            // A reversed animation begins at the highest number and counts down: with a total of
            // 12, k = 0 stands at 11 and k = 1 at 10.
            const i32 n = loaded.reverse() ? total - 1 - k : k;
            ASSERT_EQ(played.frameNumber(), n);

            aAdvAnim jumped = loaded;
            jumped.Play();
            ASSERT_TRUE(jumped.SetFrame(n)) << n;
            // The played animation took its half frame at the start, and the jumped one takes it
            // after the jump. Both are now halfway into frame n, so their block times can be
            // compared exactly.
            jumped.Update(kHalf);
            // Going on for four frames carries both over ends of loops, entries and passes. A jump
            // that shows the right frame but has a wrong loop count or direction would part from
            // playback there.
            for (int more = 0; more < 4; ++more) {
                SCOPED_TRACE("frame number " + std::to_string(n) + ", " + std::to_string(more) + " frames on");
                EXPECT_EQ(jumped.frameNumber(), played.frameNumber());
                EXPECT_EQ(jumped.currentEntry(), played.currentEntry());
                EXPECT_EQ(shown(jumped), shown(played));
                EXPECT_EQ(jumped.playing(), played.playing());
                const Block* a = jumped.GetCurrentBlock();
                const Block* b = played.GetCurrentBlock();
                EXPECT_EQ(a->isBackwards(), b->isBackwards());
                EXPECT_EQ(a->loopsDone(), b->loopsDone());
                EXPECT_EQ(a->time(), b->time());
                EXPECT_EQ(a->GetFrameNumber(), b->GetFrameNumber());
                jumped.Update(kFrame);
                played.Update(kFrame);
            }
        }
    }
}

TEST(AdvAnimPlay, SetFrameRefusals)
{
    const std::string blocks = blockSection("A", 3, 0) + blockSection("B", 2, 1);
    aAdvAnim anim = fromText(blocks + "[_Play_]\nA=(Fps=4)\nB=(Fps=4)\n");
    EXPECT_FALSE(anim.SetFrame(1));  // not playing
    anim.Play();
    anim.setPaused(true);
    EXPECT_TRUE(anim.SetFrame(1));  // paused is still playing
    EXPECT_FALSE(anim.IsPlaying());

    // An endless entry ends the walk; frames before it can still be reached.
    aAdvAnim endless = fromText(blocks + "[_Play_]\nA=(Fps=4)\nB=(Fps=4)(NLoops=0)\nA=(Fps=4)\n");
    endless.Play();
    // 3 - 1 + 3 = 5, yet only numbers 0 to 2 can be reached: B never ends, so nothing from its
    // first frame onwards has a fixed number. The total is thus no upper bound for SetFrame when
    // an entry is endless.
    EXPECT_EQ(endless.totalFrames(), 5);
    EXPECT_TRUE(endless.SetFrame(2));
    EXPECT_FALSE(endless.SetFrame(3));
    EXPECT_FALSE(endless.SetFrame(4));

    // The block alone: endless and out-of-range numbers are refused.
    Block block = blockOfFrames(3);
    EXPECT_FALSE(block.SetFrame(0));  // not running
    aAdvAnim::PlayEntry entry;
    entry.nLoops = 2;
    block.Start(entry, 1.0f, false);
    // Two loops of three frames have numbers 0 to 5, so 5 is the last frame of the second loop.
    EXPECT_TRUE(block.SetFrame(5));
    EXPECT_FALSE(block.SetFrame(6));
    entry.nLoops = 0;
    block.Start(entry, 1.0f, false);
    EXPECT_FALSE(block.SetFrame(0));
}

TEST(AdvAnimPlay, PausedAnimationsKeepTheirState)
{
    aAdvAnim anim = fromText(blockSection("A", 3, 0) + "[_Play_]\nA=(Fps=4)\n");
    anim.Play();
    anim.setPaused(true);
    anim.Update(kFrame);
    EXPECT_EQ(anim.frameNumber(), 0);
    EXPECT_TRUE(anim.playing());
    anim.setPaused(false);
    // The time given during the pause is dropped and not saved up: this step leads to frame 1, not
    // to frame 2.
    anim.Update(kFrame);
    EXPECT_EQ(anim.frameNumber(), 1);
}

TEST(AdvAnimPlay, CopiesPlayIndependently)
{
    aAdvAnim original = fromText("[_General_]\nWidth=8\nHeight=4\nNLoops=0\n" + blockSection("A", 4, 0)
        + "[_Play_]\nA=(Fps=4)(NLoops=0)\n");
    original.Play();
    original.Update(kFrame + kHalf);
    aAdvAnim copy(original);
    EXPECT_EQ(copy.name(), "test");
    EXPECT_EQ(copy.width(), 8);
    EXPECT_EQ(copy.frameNumber(), 1);
    EXPECT_EQ(copy.GetCurrentBlock()->time(), kHalf);
    // Each copy has to point at a block of its own. Were the pointer merely copied, both
    // animations would move the same block.
    EXPECT_NE(copy.GetCurrentBlock(), original.GetCurrentBlock());

    original.Update(kFrame);
    original.SetReverse(true);
    EXPECT_EQ(copy.frameNumber(), 1);
    EXPECT_EQ(shown(copy), (std::pair<int, int>{0, 1}));
    EXPECT_FALSE(copy.reverse());
    // The copy was one and a half frames in, so two more make three and a half and show frame 3.
    // The original took one step and then turned, which keeps it on frame 2.
    copy.Update(kFrame * 2);
    EXPECT_EQ(shown(copy), (std::pair<int, int>{0, 3}));
    EXPECT_EQ(shown(original), (std::pair<int, int>{0, 2}));

    aAdvAnim assigned;
    assigned = copy;
    EXPECT_EQ(assigned.frameNumber(), copy.frameNumber());
    EXPECT_EQ(assigned.blocks().at("A").frames().size(), 4u);
}

// ---------------------------------------------------------------------------------------------
// Playback that must end

TEST_F(AdvAnimLogTest, APlayListWithoutFramesStopsPlaying)
{
    aImageManager images(gs);  // holds no picture: every texture is missing
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"missing texture", "[_General_]\nWidth=8\nHeight=8\nNLoops=0\nAutoStart=1\n[_Play_]\nFire=(NLoops=0)\n"
                            "[Fire]\nTexture=flame\nAutoFrames=8\n"},
        {"entry without section", "[_General_]\nWidth=8\nHeight=8\nNLoops=0\nAutoStart=1\n[_Play_]\nGhost=(NLoops=0)\nShade=\n"},
        {"finite but many passes", "[_General_]\nWidth=8\nHeight=8\nNLoops=2000000000\nAutoStart=1\n[_Play_]\nGhost=\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        aAdvAnim anim = fromText(c.text, &images);
        ASSERT_TRUE(anim.playing());
        // A block without frames takes no time, so the time given would never be used up and the
        // passes would go round and round. A pass that finds no frame at all therefore ends
        // playing, and it is not counted, which leaves passes() at 0 even with two billion of them
        // asked for.
        anim.Update(0.04f);  // would never return
        EXPECT_FALSE(anim.playing());
        EXPECT_EQ(anim.passes(), 0u);
        // With no current frame a pixel reads 0, and the rectangle is refused through the return
        // value.
        EXPECT_EQ(anim.GetPixel(0, 0), 0u);
        aRect16 rect;
        EXPECT_FALSE(anim.GetFrameRect(rect));
    }
    EXPECT_EQ(logged().front(), "aImageManager. Cannot find image: flame");
}

TEST(AdvAnimBounds, HugeTimesAndRatesStayBounded)
{
    const std::string endless = "[_General_]\nWidth=1\nHeight=1\nNLoops=0\nAutoStart=1\n" + blockSection("A", 3, 0);
    // Each case asks for far more steps than one call should make. Fps=-5 becomes 4294967291
    // frames a second, and 4000000000 loops fit into a u32 but not into a signed number.
    const struct {
        const char* what;
        std::string text;
        float dt;
    } cases[] = {
        {"huge time", endless + "[_Play_]\nA=(NLoops=0)\n", 1e30f},
        {"negative Fps reads as a huge rate", endless + "[_Play_]\nA=(NLoops=0)(Fps=-5)\n", 0.04f},
        {"huge speed", "[_General_]\nSpeed=1e300\n" + endless + "[_Play_]\nA=(NLoops=0)\n", 0.04f},
        {"huge loop counts", endless + "[_Play_]\nA=(NLoops=4000000000)\n", 1e30f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        aAdvAnim anim = fromText(c.text);
        anim.Update(c.dt);
        // The second call starts from whatever the first one left behind. If an infinite or broken
        // time had stayed in the block, it would show in the checks below.
        anim.Update(c.dt);
        EXPECT_TRUE(anim.playing());
        // One update makes at most kMaxStepsPerUpdate steps, so after two of them the number
        // cannot be higher than twice that.
        EXPECT_LE(anim.frameNumber(), 2 * aAdvAnim::kMaxStepsPerUpdate);
        EXPECT_TRUE(std::isfinite(anim.GetCurrentBlock()->time()));
    }

    // A finite animation reaches its end through a huge time and stops there.
    aAdvAnim finite = fromText("[_General_]\nWidth=1\nHeight=1\nAutoStart=1\n" + blockSection("A", 3, 0)
        + blockSection("B", 2, 1) + "[_Play_]\nA=(NLoops=2)\nB=\n");
    finite.Update(1e30f);
    EXPECT_FALSE(finite.playing());
    // Two loops of A give 6 frames and B adds 2, so the last of the 8 has number 7.
    EXPECT_EQ(finite.frameNumber(), 7);
    EXPECT_EQ(shown(finite), (std::pair<int, int>{1, 1}));

    // Times that are no number, or infinite, change nothing.
    aAdvAnim anim = fromText(endless + "[_Play_]\nA=(NLoops=0)(Fps=4)\n");
    anim.Update(kHalf);
    for (const float dt : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
             std::numeric_limits<float>::quiet_NaN()}) {
        // Any sum with a NaN is a NaN, so a single bad step taken into the block's clock would
        // stay there for good. That is why the time must still be exactly 1/8 s.
        anim.Update(dt);
        EXPECT_EQ(anim.frameNumber(), 0);
        EXPECT_EQ(anim.GetCurrentBlock()->time(), kHalf);
    }

    // Fps 0 and speed 0 hold the frame, also after turning round.
    for (const std::string& text :
        {endless + "[_Play_]\nA=(NLoops=0)(Fps=0)\n", "[_General_]\nSpeed=0\n" + endless + "[_Play_]\nA=(NLoops=0)\n"}) {
        aAdvAnim held = fromText(text);
        held.Update(100.0f);
        // Running backwards ends a frame when its clock has run down, so holding has to be checked
        // again after the turn: a rate of zero must keep the frame in this direction too.
        held.SetReverse(true);
        held.Update(100.0f);
        EXPECT_TRUE(held.playing());
        EXPECT_EQ(held.frameNumber(), 0);
        EXPECT_EQ(shown(held), (std::pair<int, int>{0, 0}));
    }
}

// ---------------------------------------------------------------------------------------------
// Pictures: frames cut from real images, pixels and drawing

// Each pixel of the coded picture names its own position.
u32 code(int x, int y) { return 0xFF000000u | static_cast<u32>(x) << 8 | static_cast<u32>(y); }

class AdvAnimPictureTest : public testing_support::FrameTest {
protected:
    AdvAnimPictureTest()
    {
        // Filled row by row, with y in the outer loop. Both coordinates stay below 256, so no two
        // pixels are alike: (20, 10) is 0xFF00140A. The top byte is set in all of them, so none
        // equals 0, the value GetPixel gives outside a frame.
        std::vector<u32> pixels;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)
                pixels.push_back(code(x, y));
        writeFile(dir / "code.png", ox3k_tools::encodePng(100, 50, pixels.data()));
        writeFile(dir / "_images.list", "code.png 8888 8888\n");
        // Reads the list just written, so both files have to be there first. The picture is then
        // known as "code" in group "G", without its extension.
        images.LoadList(dir / "_images.list", "G");
    }
    // Forces the top byte on so that the result can be compared with code() whatever alpha the
    // back buffer holds. A pixel nothing was drawn on reads 0xFF000000, the same as code(0, 0), so
    // that one texel cannot be told from the background.
    u32 pixel(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000u; }

    aImageManager images{gs};
};

TEST_F(AdvAnimPictureTest, AutoFramesCutTheTexture)
{
    for (const bool indent : {false, true}) {
        aAdvAnim anim = fromText(std::string("[_General_]\nWidth=30\nHeight=20\nPixelIndent=") + (indent ? "1" : "0")
                + "\n[_Play_]\nA=\n[A]\nTexture=code\nAutoFrames=5\n",
            &images, "G");
        const int step = indent ? 31 : 30, row = indent ? 21 : 20;
        const std::vector<std::pair<int, int>> corners = {{0, 0}, {step, 0}, {2 * step, 0}, {3 * step, 0}, {0, row}};
        ASSERT_EQ(anim.blocks().at("A").frames().size(), corners.size());
        anim.Play();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            // No time passes in this loop: SetFrame alone brings up each frame. It needs the Play
            // above, since it refuses while the animation is not playing.
            ASSERT_TRUE(anim.SetFrame(static_cast<i32>(i)));
            EXPECT_EQ(anim.GetPixel(0, 0), code(corners[i].first, corners[i].second)) << i;
            EXPECT_EQ(anim.GetPixel(5, 7), code(corners[i].first + 5, corners[i].second + 7)) << i;
        }
        // The fourth frame reaches past the picture: its outside reads 0.
        ASSERT_TRUE(anim.SetFrame(3));
        // Column 99 is the picture's last. The fourth frame starts at 90 without indent, which
        // makes it offset 9, and at 93 with indent, which makes it offset 6. One pixel further is
        // inside the frame but outside the picture.
        EXPECT_EQ(anim.GetPixel(3 * step == 90 ? 9 : 6, 0), code(99, 0));
        EXPECT_EQ(anim.GetPixel(indent ? 7 : 10, 0), 0u);
    }
    // The texture is looked up in the group.
    aAdvAnim elsewhere = fromText("[_General_]\nWidth=30\nHeight=20\n[_Play_]\nA=\n[A]\nTexture=code\nAutoFrames=5\n",
        &images, "Other");
    // Without the picture there is nothing to cut, so AutoFrames adds no frames at all. A Frame
    // line behaves differently and adds its frame even if the texture is missing.
    EXPECT_TRUE(elsewhere.blocks().at("A").frames().empty());
}

TEST_F(AdvAnimPictureTest, PixelsAndRectanglesInAnimationSpace)
{
    // A Texture line holds for the Frame lines after it until the next Texture line. The first two
    // frames use "code", and the third is left without a picture.
    aAdvAnim anim = fromText("[_General_]\nWidth=1\nHeight=1\n[_Play_]\nA=(Fps=4)\n[A]\nTexture=code\n"
                             "Frame=(Disp=10 5)(Rect=20 10 8 6)\nFrame=(Rect=0 0 64 32)\n"
                             "Texture=nothing\nFrame=(Rect=0 0 4 4)\n",
        &images, "G");
    anim.Play();
    aRect16 rect;
    ASSERT_TRUE(anim.GetFrameRect(rect));
    // The position comes from Disp and the size from Rect, so the frame covers x 10 to 17 and y 5
    // to 10.
    EXPECT_EQ(rect, (aRect16{10, 5, 8, 6}));
    // A point is moved by the difference between Disp and Rect: (17, 10) is 7 and 5 into the frame
    // and reads texel (27, 15). 18 and 11 are the first coordinates outside. In the last point, 10
    // + 65536 and 5 - 65536 come back to 10 and 5 in 16 bits.
    const struct {
        int x, y;
        u32 expected;
    } points[] = {
        {10, 5, code(20, 10)}, {17, 10, code(27, 15)}, {18, 5, 0}, {9, 5, 0}, {10, 4, 0}, {10, 11, 0},
        {10 + 65536, 5 - 65536, code(20, 10)},  // the point is taken as 16-bit values
    };
    for (const auto& p : points)
        EXPECT_EQ(anim.GetPixel(p.x, p.y), p.expected) << p.x << "," << p.y;

    // A frame with only Rect sits at (0, 0).
    anim.Update(kFrame);
    ASSERT_TRUE(anim.GetFrameRect(rect));
    EXPECT_EQ(rect, (aRect16{0, 0, 64, 32}));
    EXPECT_EQ(anim.GetPixel(63, 31), code(63, 31));

    // A frame whose texture is missing reads 0 but still has its rectangle.
    anim.Update(kFrame);
    ASSERT_TRUE(anim.GetFrameRect(rect));
    EXPECT_EQ(rect, (aRect16{0, 0, 4, 4}));
    EXPECT_EQ(anim.GetPixel(1, 1), 0u);
}

TEST_F(AdvAnimPictureTest, DrawsTheCurrentFrameAtItsDisplacement)
{
    const std::string text = "[_General_]\nWidth=1\nHeight=1\n[_Play_]\nA=(Fps=4)\n[A]\nTexture=code\n"
                             "Frame=(Disp=10 5)(Rect=20 10 8 6)\n";
    aAdvAnim anim = fromText(text, &images, "G");
    const aVector2 at{4, 2};

    anim.Draw(&at);  // stopped, no ShowStoped: nothing
    // The frame would start at (4 + 10, 2 + 5) = (14, 7), and that pixel is still background.
    EXPECT_EQ(pixel(14, 7), 0xFF000000u);

    // substr(12) cuts off "[_General_]" and its newline, so the new key joins Width and Height
    // under a single heading.
    aAdvAnim shownStopped = fromText("[_General_]\nShowStoped=1\n" + text.substr(12), &images, "G");
    ASSERT_TRUE(shownStopped.showWhenStopped());
    shownStopped.Draw(&at);
    EXPECT_EQ(pixel(14, 7), code(20, 10));
    // The bottom right corner: 14 + 7 and 7 + 5 on the screen, 20 + 7 and 10 + 5 in the picture.
    // The column after it must be untouched.
    EXPECT_EQ(pixel(21, 12), code(27, 15));
    EXPECT_EQ(pixel(22, 12), 0xFF000000u);

    // The first drawing covered x 14 to 21 and y 7 to 12, which includes (19, 10). It has to be
    // gone for the last check below to hold.
    startFrame();
    anim.Play();
    anim.setPaused(true);  // paused animations still draw
    const aVector2 scale{2, 2};
    // A null position draws at the origin, so only the scaled displacement places the frame: 10 x
    // 2 and 5 x 2.
    anim.Draw(nullptr, 0xFFFFFFFF, &scale);
    // The displacement is scaled too: the frame starts at (20, 10), two pixels per texel.
    EXPECT_EQ(pixel(20, 10), code(20, 10));
    EXPECT_EQ(pixel(21, 11), code(20, 10));
    EXPECT_EQ(pixel(22, 10), code(21, 10));
    EXPECT_EQ(pixel(19, 10), 0xFF000000u);

    // Copies share the pictures.
    const aAdvAnim copy(anim);
    // The blocks are copied, but the frame holds the same pointer that the manager returns, so no
    // second picture is made.
    EXPECT_EQ(copy.blocks().at("A").frames()[0].image, images.GetImage("code", "G"));
}

// ---------------------------------------------------------------------------------------------
// Files and the manager

class AdvAnimManagerTest : public AdvAnimLogTest {
protected:
    AdvAnimManagerTest()
    {
        // The files are written in the body, after dir exists. Fountain names both Width and
        // Height because a [_General_] section without them writes to the log, and several tests
        // below expect an empty one.
        writeFile(dir / "Fountain.ini", "[_General_]\nWidth=1\nHeight=1\nAutoStart=1\n[_Play_]\nJet=(Fps=4)(NLoops=0)\n"
                + blockSection("Jet", 3, 0));
        // Idle has no [_General_] section at all, which keeps its load silent as well.
        writeFile(dir / "Idle.ini", "[_Play_]\nStill=\n" + blockSection("Still", 1, 0));
        // The list holds bare names, and the manager adds ".ini" to reach the file.
        writeFile(dir / "_animations.list", "Fountain\nIdle\n");
        // Has to come before any load: a manager without an image manager logs an error and loads
        // nothing.
        manager.SetImageManager(&images);
    }

    testing_support::TempDir dir;
    // Ends in a slash because LoadFile puts the folder and the name directly together.
    std::string folder = dir.path() + "/";
    std::string list = dir / "_animations.list";
    aImageManager images{gs};
    // Declared after images so that it is destroyed first, while the image manager it was given
    // still exists.
    aAdvAnimManager manager;
};

TEST_F(AdvAnimLogTest, LoadReadsTheFile)
{
    testing_support::TempDir dir;
    writeFile(dir / "Camp.fire.ini", "[_General_]\nWidth=2\nHeight=3\n[_Play_]\nA=\n" + blockSection("A", 2, 0));
    aAdvAnim anim;
    ASSERT_TRUE(anim.Load(dir / "Camp.fire.ini", nullptr, ""));
    // The folder and the final ".ini" are taken off, and the inner dot stays part of the name.
    EXPECT_EQ(anim.name(), "Camp.fire");
    EXPECT_EQ(anim.width(), 2);
    EXPECT_EQ(anim.totalFrames(), 2);

    aAdvAnim missing;
    EXPECT_FALSE(missing.Load(dir / "none.ini", nullptr, ""));
    EXPECT_EQ(logged(), std::vector<std::string>{"aAdvAnim::Load(). File '" + dir / "none.ini" + "' not exist!"});
}

TEST_F(AdvAnimManagerTest, KeysAreLinesWithTheirGroup)
{
    // One list under three groups gives separate keys, "Fountain:G1", "Fountain:G2" and plain
    // "Fountain", so no load counts as a repeat and the log stays empty.
    manager.LoadList(list, "G1");
    manager.LoadList(list, "G2");
    manager.LoadList(list, "");
    EXPECT_TRUE(logged().empty());
    for (const char* group : {"G1", "G2", ""}) {
        EXPECT_TRUE(manager.HasAnimation("Fountain", group)) << group;
        EXPECT_TRUE(manager.HasAnimation("Idle", group)) << group;
    }
    aAdvAnim* g1 = manager.GetAnimation("Fountain", "G1");
    aAdvAnim* g2 = manager.GetAnimation("Fountain", "G2");
    ASSERT_TRUE(g1 && g2);
    EXPECT_NE(g1, g2);
    EXPECT_EQ(g1->name(), "Fountain");
    EXPECT_TRUE(g1->playing());  // AutoStart
    // Only the first animation is moved. The second must stay at 0, as each group has an object of
    // its own.
    g1->Update(kFrame);
    EXPECT_EQ(g2->frameNumber(), 0);

    // Letter case does not matter in keys.
    EXPECT_EQ(manager.GetAnimation("fountain", "g1"), g1);
    EXPECT_TRUE(manager.HasAnimation("FOUNTAIN", "G2"));
    EXPECT_FALSE(manager.HasAnimation("Fountain", "G3"));
    // Group G1 is added to the name once more, so this looks for "Fountain:G1:G1", which does not
    // exist. With no group given, as in the next check but one, the name is the whole key.
    EXPECT_FALSE(manager.HasAnimation("Fountain:G1", "G1"));
    EXPECT_TRUE(manager.HasAnimation("Fountain:G1"));  // the key is plain text
    EXPECT_TRUE(logged().empty());

    // A second load of one key keeps the first animation.
    manager.LoadFile(folder, "Fountain", "G1");
    // The pointer is still the same, so what GetAnimation gave out earlier survives a repeated
    // load.
    EXPECT_EQ(manager.GetAnimation("Fountain", "G1"), g1);
    EXPECT_EQ(logged(), std::vector<std::string>{"aAdvAnimManager::LoadFile(). Animation with name \"Fountain.ini\" already loaded!"});
}

TEST_F(AdvAnimManagerTest, MissingThingsAreLoggedAndSkipped)
{
    aAdvAnimManager bare;
    bare.LoadFile(folder, "Fountain", "");
    EXPECT_FALSE(bare.HasAnimation("Fountain"));

    manager.LoadFile(folder, "Ghost", "G");
    manager.LoadFile(folder, " Fountain", "G");  // the line is used as it stands
    EXPECT_FALSE(manager.HasAnimation("Ghost", "G"));
    EXPECT_FALSE(manager.HasAnimation(" Fountain", "G"));
    // HasAnimation asks silently, while GetAnimation logs a miss. The expected log therefore has a
    // single "Cannot find" line, for this call.
    EXPECT_EQ(manager.GetAnimation("Ghost", "G"), nullptr);
    EXPECT_EQ(manager.GetNameFromLine(" a b.ini "), " a b.ini ");
    EXPECT_EQ(logged(), (std::vector<std::string>{"aAdvAnimManager::LoadFile(). Class Not Initialized!",
                            "aAdvAnim::Load(). File '" + folder + "Ghost.ini' not exist!",
                            "aAdvAnim::Load(). File '" + folder + " Fountain.ini' not exist!",
                            "aAdvAnimManager. Cannot find animation: Ghost"}));
}

TEST_F(AdvAnimManagerTest, UnloadDropsOneKey)
{
    for (const char* group : {"G1", "G2"}) {
        // The other way to load: the list is only queued here, and LoadAllTasks then does the
        // work.
        manager.AddListToTask(list, group);
        manager.LoadAllTasks();
    }
    // Copied while the manager still holds the animation, because the unload below takes the
    // original away.
    const aAdvAnim kept(*manager.GetAnimation("Fountain", "G1"));
    const std::size_t count = manager.GetCount();

    EXPECT_TRUE(manager.UnloadFile("Fountain", "G1"));
    EXPECT_EQ(manager.GetCount(), count - 1);
    // Neither a second unload nor one with another group finds the key. The return value is the
    // only sign of that, since the log must be empty at the end.
    EXPECT_FALSE(manager.UnloadFile("Fountain", "G1"));
    EXPECT_FALSE(manager.UnloadFile("Fountain", ""));
    EXPECT_FALSE(manager.HasAnimation("Fountain", "G1"));
    EXPECT_TRUE(manager.HasAnimation("Fountain", "G2"));
    // Removes the key of each line of the list in this group, so Idle goes along with Fountain.
    manager.UnloadList(list, "G2");
    EXPECT_FALSE(manager.HasAnimation("Idle", "G2"));
    EXPECT_TRUE(logged().empty());

    // A copy outlives the template.
    aAdvAnim copy(kept);
    copy.Update(kFrame);
    EXPECT_EQ(copy.frameNumber(), 1);
}

} // namespace
