#include "ox3k/gfx/a_anim.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/util/a_log.h"
#include "image_writer.h"
#include "frame_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Exact in binary, so n frame times in one update are exactly n * kTick.
constexpr float kTick = 1.0f / 64;

// An animation of frames without image lasting the given ticks; frame i is i + 1 texels wide.
aAnim animOf(const std::vector<i16>& ticks, i32 mode = aAnim::kLoop)
{
    aAnim anim;
    anim.setFrameTime(kTick);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const aRect16 source{0, 0, static_cast<u16>(i + 1), 1};
        anim.addFrame(ticks[i], nullptr, &source);
    }
    anim.initialMode = mode;
    return anim;
}

struct Snapshot {
    u16 frame, ticksLeft;
    i32 mode;
    bool stopped;
    bool operator==(const Snapshot&) const = default;
};
Snapshot snap(const aAnim& a) { return {a.getFrame(), a.getTicksLeft(), a.getMode(), a.stopped}; }
std::ostream& operator<<(std::ostream& out, const Snapshot& s)
{
    return out << "frame " << s.frame << " ticks " << s.ticksLeft << " mode " << s.mode << " stopped " << s.stopped;
}

// ---------------------------------------------------------------------------------------------
// Play modes

struct ModeCase {
    i32 mode;
    bool startAtLast;
    std::vector<i16> ticks;
    std::vector<int> shown;  // the current frame before the first update and after each one
    int stopsAt;             // the update after which stopped turns true; 0: never
    i32 finalMode;
};

TEST(AnimModes, EveryModePlaysItsFrameSequence)
{
    const std::vector<i16> three{1, 1, 1};
    const ModeCase cases[] = {
        {0, false, three, {0, 1, 2, 2, 2}, 3, 0},
        {1, false, three, {0, 1, 2, 0, 1, 2, 0}, 0, 1},
        {2, true, three, {2, 1, 0, 0, 0}, 3, 2},
        {2, false, three, {0, 0}, 1, 2},  // backwards once from frame 0 is over at once
        {3, true, three, {2, 1, 0, 2, 1, 0, 2}, 0, 3},
        {4, false, three, {0, 1, 2, 2, 1, 0, 0, 0}, 6, 2},
        {5, false, three, {0, 1, 2, 2, 1, 0, 0, 1, 2, 2, 1}, 0, 7},
        {6, true, three, {2, 1, 0, 0, 1, 2, 2, 2}, 6, 0},
        {7, true, three, {2, 1, 0, 0, 1, 2, 2, 1, 0, 0}, 0, 5},
        {5, false, {1}, {0, 0, 0, 0}, 0, 7},  // one frame turns at every step
        {4, false, {1, 1}, {0, 1, 1, 0, 0}, 4, 2},
        // Ticks per frame.
        {0, false, {2, 1, 3}, {0, 0, 1, 2, 2, 2, 2}, 6, 0},
        {1, false, {2, 1, 3}, {0, 0, 1, 2, 2, 2, 0, 0, 1}, 0, 1},
        // A frame of 0 ticks is left at the first step, like 1 tick, and ends a run like it.
        {0, false, {1, 1, 0}, {0, 1, 2, 2, 2}, 3, 0},
        {5, false, {0, 1, 0}, {0, 1, 2, 2, 1, 0, 0, 1}, 0, 5},
    };
    for (const ModeCase& c : cases) {
        aAnim anim = animOf(c.ticks, c.mode);
        if (c.startAtLast)
            anim.lastFrame();
        anim.play();
        std::vector<int> shown{anim.getFrame()};
        int stoppedAt = 0;
        for (std::size_t i = 1; i < c.shown.size(); ++i) {
            anim.update(kTick);
            shown.push_back(anim.getFrame());
            if (anim.stopped && stoppedAt == 0)
                stoppedAt = static_cast<int>(i);
        }
        const std::string name = "mode " + std::to_string(c.mode) + (c.startAtLast ? " from last" : "") + ", " +
            std::to_string(c.ticks.size()) + " frames";
        EXPECT_EQ(shown, c.shown) << name;
        EXPECT_EQ(stoppedAt, c.stopsAt) << name;
        EXPECT_EQ(anim.getMode(), c.finalMode) << name;
    }
}

TEST(AnimModes, OneUpdateTakesEveryWholeFrameTimeAndKeepsTheRest)
{
    aAnim anim = animOf({1, 1, 1, 1});
    anim.setFrameTime(0.025f);
    anim.play();
    anim.update(0.06f);
    EXPECT_EQ(anim.getFrame(), 2);
    EXPECT_NEAR(anim.getAccumulatedTime(), 0.01f, 1e-6f);
    anim.update(0.014f);  // 0.024: not yet a frame time
    EXPECT_EQ(anim.getFrame(), 2);
    anim.update(0.002f);
    EXPECT_EQ(anim.getFrame(), 3);
}

TEST(AnimModes, AStoppedRunStaysOnItsEndFrameUntilPlay)
{
    aAnim anim = animOf({1, 1, 1}, 0);
    anim.play();
    for (int i = 0; i < 3; ++i)
        anim.update(kTick);
    ASSERT_TRUE(anim.stopped);
    EXPECT_EQ(anim.getFrame(), 2);
    anim.update(10 * kTick);
    EXPECT_EQ(anim.getFrame(), 2);
    EXPECT_TRUE(anim.stopped);

    // play keeps the frame: the run is over again at the next step.
    anim.play();
    EXPECT_FALSE(anim.stopped);
    anim.update(kTick);
    EXPECT_TRUE(anim.stopped);
    EXPECT_EQ(anim.getFrame(), 2);

    // Restarting from the beginning is the owner's firstFrame.
    anim.firstFrame();
    anim.play();
    anim.update(kTick);
    EXPECT_EQ(anim.getFrame(), 1);
    EXPECT_FALSE(anim.stopped);
}

TEST(AnimPlay, PlayStartsFromTheInitialModeWithoutTimeAndKeepsTheFrame)
{
    aAnim anim = animOf({1, 1, 1}, 6);
    EXPECT_TRUE(anim.stopped);
    EXPECT_EQ(anim.getMode(), 0);
    EXPECT_FLOAT_EQ(anim.getFrameTime(), kTick);
    anim.update(5 * kTick);  // stopped: nothing
    EXPECT_EQ(anim.getFrame(), 0);
    EXPECT_FLOAT_EQ(anim.getAccumulatedTime(), 0);

    anim.setFrame(1, 0);
    anim.play();
    EXPECT_FALSE(anim.stopped);
    EXPECT_EQ(anim.getMode(), 6);
    EXPECT_EQ(anim.getFrame(), 1);
    anim.update(kTick / 2);
    EXPECT_FLOAT_EQ(anim.getAccumulatedTime(), kTick / 2);

    // A new initial mode takes effect at the next play, which drops the half frame time.
    anim.initialMode = aAnim::kLoop;
    EXPECT_EQ(anim.getMode(), 6);
    anim.play();
    EXPECT_EQ(anim.getMode(), aAnim::kLoop);
    EXPECT_FLOAT_EQ(anim.getAccumulatedTime(), 0);
    anim.update(kTick / 2);
    EXPECT_EQ(anim.getFrame(), 1);

    const aAnim fresh;
    EXPECT_FLOAT_EQ(fresh.getFrameTime(), 0.025f);
    EXPECT_EQ(fresh.initialMode, aAnim::kLoop);
    EXPECT_TRUE(fresh.stopped);
}

// ---------------------------------------------------------------------------------------------
// Update: odd times and frame times

TEST(AnimUpdate, ZeroAndNegativeTimesTakeNoStepAndANegativeOneIsOwed)
{
    aAnim anim = animOf({1, 1, 1, 1});
    anim.setFrameTime(0.25f);
    anim.play();
    anim.update(0);
    EXPECT_EQ(anim.getFrame(), 0);
    anim.update(-0.5f);
    EXPECT_EQ(anim.getFrame(), 0);
    anim.update(0.625f);  // 0.125 accumulated
    EXPECT_EQ(anim.getFrame(), 0);
    anim.update(0.375f);  // 0.5: two frame times
    EXPECT_EQ(anim.getFrame(), 2);
    EXPECT_FLOAT_EQ(anim.getAccumulatedTime(), 0);

    // A time that is not a number is ignored and leaves the count of time intact.
    anim.update(0.125f);
    anim.update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(anim.getAccumulatedTime(), 0.125f);
    anim.update(0.125f);
    EXPECT_EQ(anim.getFrame(), 3);
}

TEST(AnimUpdate, AFrameTimeNotAboveZeroTakesAtMostOneStepPerUpdate)
{
    struct Case {
        float frameTime;
        float dt;
        int steps;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0, 0, 1}, {0, 0.5f, 1}, {0, 1e30f, 1}, {0, inf, 1}, {0, -1, 0},
        {-1, 0, 1}, {-1, 100, 1}, {-1, -0.5f, 1}, {-1, -2, 0},
        {nan, 1, 0}, {nan, inf, 0},
    };
    for (const Case& c : cases) {
        aAnim anim = animOf({1, 1, 1, 1, 1});
        anim.setFrameTime(c.frameTime);
        anim.play();
        anim.update(c.dt);
        EXPECT_EQ(anim.getFrame(), c.steps) << c.frameTime << " " << c.dt;
        EXPECT_FLOAT_EQ(anim.getAccumulatedTime(), 0) << c.frameTime << " " << c.dt;
        // Nothing is kept for later: the next update is judged on its own time.
        anim.update(0);
        EXPECT_EQ(anim.getFrame(), c.steps + (c.frameTime <= 0 ? 1 : 0)) << c.frameTime << " " << c.dt;
    }
}

TEST(AnimUpdate, HugeTimesEndPromptlyInAValidState)
{
    const float huge[] = {1e30f, FLT_MAX, std::numeric_limits<float>::infinity()};
    for (const float dt : huge) {
        aAnim loop = animOf({1, 1, 1}, aAnim::kLoop);
        loop.setFrameTime(0.025f);
        loop.play();
        loop.update(dt);
        EXPECT_LT(loop.getFrame(), 3);
        EXPECT_FALSE(loop.stopped);
        EXPECT_GE(loop.getAccumulatedTime(), 0);
        EXPECT_LT(loop.getAccumulatedTime(), 0.025f);
        const u16 before = loop.getFrame();
        loop.update(0.025f);  // and it goes on stepping normally
        EXPECT_NE(loop.getFrame(), before) << dt;

        aAnim once = animOf({1, 2, 1}, 4);
        once.play();
        once.update(dt);
        EXPECT_TRUE(once.stopped) << dt;
        EXPECT_EQ(once.getFrame(), 0) << dt;

        // Frames of 65535 ticks: a run of about 4e9 steps still ends at once.
        aAnim slow = animOf({-1, -1, -1, -1}, 0);
        slow.play();
        slow.update(dt);
        EXPECT_TRUE(slow.stopped) << dt;
        EXPECT_EQ(slow.getFrame(), 3) << dt;
        EXPECT_EQ(slow.getTicksLeft(), 1) << dt;
    }
}

TEST(AnimUpdate, ManyFrameTimesAtOnceEndWhereSingleUpdatesWould)
{
    const std::vector<std::vector<i16>> layouts{{1, 1, 1}, {2, 1, 3}, {0, 2, 1}, {1}, {3}, {1, 4}, {5, 0, 0, 2, 1}};
    const int counts[] = {aAnim::kMaxSingleSteps + 1, 1000, 12345};
    for (i32 mode = 0; mode < 8; ++mode)
        for (const auto& ticks : layouts)
            for (int start = 0; start < 3; ++start)
                for (const int n : counts) {
                    const auto make = [&] {
                        aAnim anim = animOf(ticks, mode);
                        if (start == 1)
                            anim.lastFrame();
                        if (start == 2)
                            anim.setFrame(static_cast<u16>(ticks.size() / 2), 5);  // not the frame's own
                        anim.play();
                        return anim;
                    };
                    aAnim single = make(), bulk = make();
                    for (int i = 0; i < n && !single.stopped; ++i)
                        single.update(kTick);
                    bulk.update(static_cast<float>(n) * kTick);
                    EXPECT_EQ(snap(bulk), snap(single))
                        << "mode " << mode << ", " << ticks.size() << " frames, start " << start << ", " << n;
                    if (!bulk.stopped) {  // an ended run keeps what it did not use
                        EXPECT_FLOAT_EQ(bulk.getAccumulatedTime(), 0);
                    }
                }
}

TEST(AnimUpdate, FrameTimeAtOrBelowZeroIsLoggedAndStored)
{
    testing_support::TempDir dir;
    a_log_open(dir / "test.log");
    aAnim anim;
    anim.setFrameTime(0.5f);
    anim.setFrameTime(0);
    EXPECT_FLOAT_EQ(anim.getFrameTime(), 0);
    anim.setFrameTime(-2);
    EXPECT_FLOAT_EQ(anim.getFrameTime(), -2);
    a_log_close();
    const auto lines = testing_support::logMessages(dir / "test.log");
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("aAnim::setFrameTime: t>0 (a_anim.cpp, line ", 0), 0u) << line;
}

// ---------------------------------------------------------------------------------------------
// Sprites: frames, stepping, sharing

TEST(Sprite, SetFrameFirstFrameAndLastFrame)
{
    aSprite sprite;
    // Empty: everything reads 0 and nothing moves.
    sprite.setFrame(0, 0);
    sprite.firstFrame();
    sprite.lastFrame();
    EXPECT_FALSE(sprite.stepForward());
    EXPECT_FALSE(sprite.stepBackward());
    EXPECT_EQ(sprite.getFrame(), 0);
    EXPECT_EQ(sprite.getFrameCount(), 0);
    EXPECT_EQ(sprite.getFrameTicks(), 0);
    EXPECT_EQ(sprite.getWidth(), 0);
    EXPECT_EQ(sprite.getHeight(), 0);
    EXPECT_EQ(sprite.getPixel(0, 0), 0u);
    EXPECT_FALSE(sprite.isFirstFrame());
    EXPECT_FALSE(sprite.isLastFrame());

    const aRect16 a{0, 0, 10, 20}, b{0, 0, 30, 40}, c{0, 0, 50, 60};
    sprite.addFrame(2, nullptr, &a);
    sprite.addFrame(4, nullptr, &b);
    sprite.addFrame(6, nullptr, &c);
    EXPECT_EQ(sprite.getFrameCount(), 3);
    EXPECT_EQ(sprite.getFrame(), 0);
    EXPECT_EQ(sprite.getTicksLeft(), 2);
    EXPECT_TRUE(sprite.isFirstFrame());

    sprite.setFrame(5, 0);  // past the last frame: ignored
    sprite.setFrame(3, 9);
    EXPECT_EQ(sprite.getFrame(), 0);
    EXPECT_EQ(sprite.getTicksLeft(), 2);

    sprite.setFrame(1, 0);
    EXPECT_EQ(sprite.getTicksLeft(), 4);
    EXPECT_EQ(sprite.getFrameTicks(), 4);
    EXPECT_EQ(sprite.getWidth(), 30);
    EXPECT_EQ(sprite.getHeight(), 40);
    sprite.setFrame(1, 7);
    EXPECT_EQ(sprite.getTicksLeft(), 7);
    sprite.setFrame(1, -1);
    EXPECT_EQ(sprite.getTicksLeft(), 65535);

    sprite.lastFrame();
    EXPECT_EQ(sprite.getFrame(), 2);
    EXPECT_EQ(sprite.getTicksLeft(), 6);
    EXPECT_TRUE(sprite.isLastFrame());
    EXPECT_FALSE(sprite.isFirstFrame());
    sprite.firstFrame();
    EXPECT_EQ(sprite.getFrame(), 0);
    EXPECT_EQ(sprite.getTicksLeft(), 2);
}

TEST(Sprite, StepsCountTicksDownAndWrapBothWays)
{
    aSprite sprite;
    const aRect16 r{0, 0, 1, 1};
    sprite.addFrame(2, nullptr, &r);
    sprite.addFrame(0, nullptr, &r);
    EXPECT_FALSE(sprite.stepForward());  // 2 -> 1
    EXPECT_EQ(sprite.getTicksLeft(), 1);
    EXPECT_TRUE(sprite.stepForward());
    EXPECT_EQ(sprite.getFrame(), 1);
    EXPECT_EQ(sprite.getTicksLeft(), 0);
    EXPECT_TRUE(sprite.stepForward());  // a 0-tick frame is left at once, wrapping to the first
    EXPECT_EQ(sprite.getFrame(), 0);
    EXPECT_EQ(sprite.getTicksLeft(), 2);

    sprite.setFrame(0, 1);
    EXPECT_TRUE(sprite.stepBackward());  // the last before the first
    EXPECT_EQ(sprite.getFrame(), 1);
    EXPECT_TRUE(sprite.stepBackward());
    EXPECT_EQ(sprite.getFrame(), 0);
    EXPECT_EQ(sprite.getTicksLeft(), 2);
}

TEST(Sprite, CopiesShareTheFrameListUntilOneRebuildsIt)
{
    aAnim a = animOf({1, 3, 1}, 4);
    a.setFrameTime(0.5f);
    a.play();
    a.update(0.75f);  // frame 1, ticks left 3, 0.25 s kept
    a.update(0.5f);   // ticks left 2
    ASSERT_EQ(a.getFrame(), 1);
    ASSERT_EQ(a.getTicksLeft(), 2);

    aAnim b(a);
    EXPECT_EQ(b.getFrameCount(), 3);
    EXPECT_EQ(b.getFrame(), 1);
    EXPECT_EQ(b.getTicksLeft(), 3);  // the frame's full ticks
    EXPECT_FLOAT_EQ(b.getFrameTime(), 0.5f);
    EXPECT_FLOAT_EQ(b.getAccumulatedTime(), 0.25f);
    EXPECT_EQ(b.initialMode, 4);
    EXPECT_EQ(b.getMode(), 4);
    EXPECT_FALSE(b.stopped);

    // Rebuilding one copy leaves the other's frames alone.
    b.clearFrames();
    const aRect16 r{0, 0, 9, 9};
    b.addFrame(1, nullptr, &r);
    EXPECT_EQ(b.getFrameCount(), 1);
    EXPECT_EQ(b.getWidth(), 9);
    EXPECT_EQ(a.getFrameCount(), 3);
    EXPECT_EQ(a.getWidth(), 2);

    // Assignment shares again; frames appended to a shared list are seen by every holder.
    b = a;
    EXPECT_EQ(b.getFrameCount(), 3);
    EXPECT_EQ(b.getTicksLeft(), 3);
    a.addFrame(1, nullptr, &r);
    EXPECT_EQ(b.getFrameCount(), 4);
    const aAnim& self = b;
    b = self;
    EXPECT_EQ(b.getFrameCount(), 4);
    EXPECT_EQ(b.getTicksLeft(), 3);

    // A sprite assignment takes the ticks left as they are.
    a.setFrame(1, 2);
    aSprite plain;
    plain = a;
    EXPECT_EQ(plain.getFrame(), 1);
    EXPECT_EQ(plain.getTicksLeft(), 2);
    EXPECT_EQ(plain.getFrameCount(), 4);
}

TEST(Sprite, FramesHoldTheirOwnImageHandlesUntilTheListGoes)
{
    const aImage image;
    const aRect16 r{0, 0, 1, 1};
    {
        aSprite a;
        a.addFrame(1, &image, &r);
        a.addFrame(1, &image, &r);
        EXPECT_EQ(image.shareCount(), 3);
        aSprite b(a);
        EXPECT_EQ(image.shareCount(), 3);  // the list is shared, not copied
        a.clearFrames();                    // b still holds the list
        EXPECT_EQ(image.shareCount(), 3);
        b.clearFrames();                    // b alone: the frames go
        EXPECT_EQ(image.shareCount(), 1);
        b.addFrame(1, &image, &r);
        a = b;
        EXPECT_EQ(image.shareCount(), 2);
    }
    EXPECT_EQ(image.shareCount(), 1);
}

TEST(Sprite, AStaleFrameIndexReadsNothingAndStepsBackIntoRange)
{
    aSprite a;
    const aRect16 r{0, 0, 5, 5};
    for (int i = 0; i < 3; ++i)
        a.addFrame(1, nullptr, &r);
    a.lastFrame();
    a.clearFrames();  // a alone: frames removed, frame 2 still current
    aSprite b = a;    // shares the empty list, frame 2
    a.addFrame(1, nullptr, &r);
    ASSERT_EQ(b.getFrameCount(), 1);
    ASSERT_EQ(b.getFrame(), 2);
    EXPECT_EQ(b.getWidth(), 0);
    EXPECT_EQ(b.getFrameTicks(), 0);
    EXPECT_FALSE(b.isLastFrame());
    aSprite c = b;
    EXPECT_TRUE(b.stepForward());
    EXPECT_EQ(b.getFrame(), 0);
    EXPECT_TRUE(c.stepBackward());
    EXPECT_EQ(c.getFrame(), 0);
}

TEST(Sprite, AddFrameStopsAtTheLargestCount)
{
    aSprite sprite;
    const aImage image;
    const aRect16 area{0, 0, 100, 100};
    sprite.setFramesFromGrid(&image, &area, 1, 1, 1000000);
    EXPECT_EQ(sprite.getFrameCount(), aSprite::kMaxFrames);
    sprite.addFrame(1, nullptr, &area);
    EXPECT_EQ(sprite.getFrameCount(), aSprite::kMaxFrames);
    sprite.lastFrame();
    EXPECT_EQ(sprite.getFrame(), aSprite::kMaxFrames - 1);
    EXPECT_EQ(sprite.getWidth(), 1);
}

TEST(SpriteGrid, CountsAndSizesOfCutFrames)
{
    struct Case {
        aRect16 area;
        int width, height, count;
        int frames;
    };
    const Case cases[] = {
        {{0, 0, 100, 40}, 30, 20, 5, 5},
        {{0, 0, 100, 0}, 30, 20, 5, 5},   // the area's height is not consulted
        {{0, 0, 100, 40}, 100, 20, 3, 3}, // exactly one per row
        {{0, 0, 100, 40}, 101, 20, 3, 0}, // no whole frame in a row
        {{0, 0, 100, 40}, 0, 20, 3, 0},   // no division by zero
        {{0, 0, 100, 40}, 30, 0, 3, 0},
        {{0, 0, 100, 40}, -5, 20, 3, 0},
        {{0, 0, 100, 40}, 30, 70000, 3, 0},
        {{0, 0, 0, 40}, 30, 20, 3, 0},
        {{0, 0, 100, 40}, 30, 20, 0, 0},
        {{0, 0, 100, 40}, 30, 20, -4, 0},
    };
    const aImage image;  // no texture is needed to cut frames within a given area
    for (const Case& c : cases) {
        aSprite sprite;
        const aRect16 old{0, 0, 1, 1};
        sprite.addFrame(3, nullptr, &old);
        sprite.setFramesFromGrid(&image, &c.area, c.width, c.height, c.count);
        EXPECT_EQ(sprite.getFrameCount(), c.frames) << c.width << "x" << c.height << " in " << c.area.width;
        if (c.frames > 0) {
            EXPECT_EQ(sprite.getWidth(), c.width);
            EXPECT_EQ(sprite.getHeight(), c.height);
            EXPECT_EQ(sprite.getFrameTicks(), 1);
        }
    }

    // A null image only clears; without an area the image's width (0 here) holds no frame.
    aSprite sprite;
    const aRect16 area{0, 0, 100, 40};
    sprite.setFramesFromGrid(&image, &area, 10, 10, 4);
    ASSERT_EQ(sprite.getFrameCount(), 4);
    sprite.setFramesFromGrid(nullptr, &area, 10, 10, 4);
    EXPECT_EQ(sprite.getFrameCount(), 0);
    sprite.setFramesFromGrid(&image, nullptr, 10, 10, 4);
    EXPECT_EQ(sprite.getFrameCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// On a graph server: pixels of frames and drawing

constexpr u32 kSpriteBlack = 0xFF000000;
constexpr u32 kSpriteRed = 0xFFFF0000;
constexpr u32 kSpriteGreen = 0xFF00FF00;

// Each pixel of the coded picture names its own position.
u32 spriteCode(int x, int y) { return 0xFF000000u | static_cast<u32>(x) << 8 | static_cast<u32>(y); }

class SpriteDeviceTest : public testing_support::FrameTest {
protected:
    aImage load(int width, int height, const std::vector<u32>& argb) { return picture(width, height, argb); }
    aImage codedPicture(int width, int height)
    {
        std::vector<u32> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(spriteCode(x, y));
        return load(width, height, pixels);
    }
    // A strip of two 2 x 2 frames: red, then green.
    aImage strip()
    {
        return load(4, 2, {kSpriteRed, kSpriteRed, kSpriteGreen, kSpriteGreen,
                           kSpriteRed, kSpriteRed, kSpriteGreen, kSpriteGreen});
    }
    u32 pixel(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0] | kSpriteBlack; }
    void expectSquare(int left, int top, int side, u32 colour)
    {
        for (int y = top; y < top + side; ++y)
            for (int x = left; x < left + side; ++x)
                EXPECT_EQ(pixel(x, y), colour) << x << "," << y;
    }

};

TEST_F(SpriteDeviceTest, GridFramesRunAlongRowsAndDownwards)
{
    const aImage image = codedPicture(128, 64);
    ASSERT_EQ(image.width(), 128);
    struct Case {
        bool withArea;
        aRect16 area;
        int width, height, count;
        std::vector<std::pair<int, int>> corners;
    };
    const Case cases[] = {
        {true, {0, 0, 100, 40}, 30, 20, 5, {{0, 0}, {30, 0}, {60, 0}, {0, 20}, {30, 20}}},
        // Rows go on below the area's height.
        {true, {5, 3, 70, 10}, 30, 20, 3, {{5, 3}, {35, 3}, {5, 23}}},
        // Without an area: the image's width from (0, 0).
        {false, {}, 50, 20, 4, {{0, 0}, {50, 0}, {0, 20}, {50, 20}}},
    };
    for (const Case& c : cases) {
        aSprite sprite;
        sprite.setFramesFromGrid(&image, c.withArea ? &c.area : nullptr, c.width, c.height, c.count);
        ASSERT_EQ(static_cast<std::size_t>(sprite.getFrameCount()), c.corners.size());
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            sprite.setFrame(static_cast<u16>(i), 0);
            const auto [x, y] = c.corners[i];
            EXPECT_EQ(sprite.getPixel(0, 0), spriteCode(x, y)) << i;
            EXPECT_EQ(sprite.getPixel(3, 4), spriteCode(x + 3, y + 4)) << i;
        }
    }
}

TEST_F(SpriteDeviceTest, GetPixelReadsTheCurrentFrameInFrameCoordinates)
{
    const aImage image = strip();
    aAnim anim;
    anim.setFramesFromGrid(&image, nullptr, 2, 2, 2);
    EXPECT_EQ(anim.getPixel(1, 1), kSpriteRed);
    anim.stepForward();
    EXPECT_EQ(anim.getPixel(0, 0), kSpriteGreen);
    EXPECT_EQ(anim.getPixel(1, 1), kSpriteGreen);
    EXPECT_EQ(anim.getPixel(2, 0), 0u);   // past the texture
    EXPECT_EQ(anim.getPixel(-2, 1), kSpriteRed); // not clipped to the frame: the image decides

    aSprite noImage;
    const aRect16 r{0, 0, 2, 2};
    noImage.addFrame(1, nullptr, &r);
    EXPECT_EQ(noImage.getPixel(0, 0), 0u);
}

TEST_F(SpriteDeviceTest, DrawsTheCurrentFrameOfAStrip)
{
    const aImage image = strip();
    aAnim anim;
    anim.setFramesFromGrid(&image, nullptr, 2, 2, 2);
    anim.setFrameTime(0.5f);
    anim.play();

    anim.draw(aVector2{10, 10});
    expectSquare(10, 10, 2, kSpriteRed);
    EXPECT_EQ(pixel(12, 10), kSpriteBlack);
    EXPECT_EQ(pixel(10, 12), kSpriteBlack);

    startFrame();
    anim.update(0.5f);
    ASSERT_EQ(anim.getFrame(), 1);
    anim.drawAt(20, 5);
    expectSquare(20, 5, 2, kSpriteGreen);
    EXPECT_EQ(pixel(22, 5), kSpriteBlack);
    EXPECT_EQ(pixel(19, 5), kSpriteBlack);
    EXPECT_EQ(pixel(10, 10), kSpriteBlack);

    // The colour is multiplied in; a scale stretches the frame only.
    startFrame();
    const aVector2 twice{2, 2};
    anim.draw(aVector2{30, 30}, 0xFF808080, &twice);
    for (int y = 30; y < 34; ++y)
        for (int x = 30; x < 34; ++x) {
            const u32 p = pixel(x, y);
            EXPECT_EQ(p & 0xFFFF00FF, kSpriteBlack) << x << "," << y;
            EXPECT_NEAR(static_cast<int>(p >> 8 & 0xFF), 0x80, 1) << x << "," << y;
        }
    EXPECT_EQ(pixel(34, 30), kSpriteBlack);
    EXPECT_EQ(pixel(30, 34), kSpriteBlack);

    // An empty sprite and a frame without image draw nothing.
    startFrame();
    aSprite empty;
    empty.drawAt(10, 10);
    aSprite noImage;
    const aRect16 r{0, 0, 2, 2};
    noImage.addFrame(1, nullptr, &r);
    noImage.drawAt(10, 10);
    EXPECT_EQ(pixel(10, 10), kSpriteBlack);
}

} // namespace
