// One rose bush: its states under sprays and frames of a fixed step, its falling leaves, the
// solve countdown, its drawing read back from the offscreen video, and how it follows the room's
// offset and scale.
#include "rose_fixture.h"

#include "frame_fixture.h"
#include "ox3k/gfx/a_graph_server.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace rose_testing;
using Lines = std::vector<std::string>;

constexpr float kDt = 0.125f;
const aRect16 kHit{5, 5, 2, 2};
const aRect16 kMiss{20, 20, 2, 2};

class RoseBushTest : public RoseTest {
protected:
    explicit RoseBushTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : RoseTest(video)
    {
    }

    // A bush of two sections built by hand: the trunk "Trunk0" standing at (100, 200), growing
    // half its height a second from a tenth of it; in each section a left leaf in the middle
    // (tint -0.4 below, 0.3 above) opening at one unit a second, and a thorn a quarter up; the
    // leaves drop after half a second; it is sprayed through the rectangle (0, 0, 10, 10).
    CFlower bush()
    {
        CFlower made;
        made.name = "Trunk0";
        made.trunk = images().GetImage("Trunk0", kGroup);
        made.trunkWidth = 8;
        made.trunkHeight = 20;
        made.trunkHotSpot = {4, 0};
        made.trunkCentres.assign(20, 4.0f);
        made.growthRate = 0.5f;
        made.bud.name = "Bud0";
        made.bud.animation = *animations().GetAnimation("Bud0", kGroup);
        made.bud.animation.Play();
        made.bud.hotSpot = {2, 4};
        made.bud.bloomRate = 0.1f;
        const float tints[] = {-0.4f, 0.3f};
        for (int s = 0; s < 2; ++s) {
            RoseSection section;
            RoseLeaf leaf;
            leaf.name = "LeafL0";
            leaf.animation = *animations().GetAnimation("LeafL0", kGroup);
            leaf.animation.Play();
            leaf.hotSpot = {6, 2};
            leaf.place = (static_cast<float>(s) + 0.5f) / 2;
            leaf.openingRate = 1;
            leaf.tint = tints[s];
            leaf.lastDrawn = {90, static_cast<float>(10 * s)};
            section.leaves.push_back(leaf);
            RoseThorn thorn;
            thorn.name = "TornL0";
            thorn.image = images().GetImage("TornL0", kGroup);
            thorn.place = (static_cast<float>(s) + 0.25f) / 2;
            section.thorns.push_back(thorn);
            made.sections.push_back(section);
        }
        made.position = {100, 200};
        made.progress = 0.1f;
        made.dropWait = 0.5f;
        made.startZoom = {0.5f, 0.5f};
        made.zoomSpan = {0.5f, 0.5f};
        made.globalZoom = {0.55f, 0.55f};
        made.hotSpotRect = {0, 0, 10, 10};
        made.leafDropSound = dropSound.get();
        made.growSound = growSound.get();
        made.bloomSound = bloomSound.get();
        made.graph = &test.graph();
        return made;
    }

    // Frames until the bush leaves the state (at most limit); how many it took.
    static int framesIn(CFlower& bush, i32 state, int limit = 100)
    {
        int frames = 0;
        while (bush.state == state && frames < limit) {
            bush.Grow(kDt);
            ++frames;
        }
        return frames;
    }
    // Frames until the bush has bloomed (at most limit).
    static int framesToBloom(CFlower& bush, int limit = 100)
    {
        int frames = 0;
        while (!bush.bloomed && frames < limit) {
            bush.Grow(kDt);
            ++frames;
        }
        return frames;
    }
};

// ---------------------------------------------------------------------------------------------
// States

using RoseBushStates = RoseBushTest;

TEST_F(RoseBushStates, ASprayMovesEachStateOnOrIsIgnored)
{
    struct Case {
        i32 state;
        bool fullHeight;
        aRect16 spray;
        i32 next;
        bool grow, bloom;
    } const cases[] = {
        {CFlower::kWaiting, false, kHit, CFlower::kGrowing, true, false},
        // At full height the grow goes straight on to blooming: both sounds.
        {CFlower::kWaiting, true, kHit, CFlower::kBlooming, true, true},
        {CFlower::kWaiting, false, kMiss, CFlower::kWaiting, false, false},
        {CFlower::kGrowing, false, kHit, CFlower::kGrowing, false, false},
        {CFlower::kFullHeight, true, kHit, CFlower::kBlooming, false, true},
        {CFlower::kFullHeight, true, kMiss, CFlower::kFullHeight, false, false},
        {CFlower::kLeavesDropped, false, kHit, CFlower::kReopening, false, false},
        {CFlower::kReopening, false, kHit, CFlower::kReopening, false, false},
        {CFlower::kBlooming, true, kHit, CFlower::kBlooming, false, false},
        {CFlower::kSolveGrowing, false, kHit, CFlower::kSolveGrowing, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + (c.fullHeight ? " at full height" : "") +
                     (c.spray == kMiss ? " missed" : ""));
        CFlower made = bush();
        made.state = c.state;
        made.fullHeight = c.fullHeight;
        stopSounds();
        made.Spray(c.spray);
        EXPECT_EQ(made.state, c.next);
        EXPECT_EQ(played(growSound), c.grow);
        EXPECT_EQ(played(bloomSound), c.bloom);
        EXPECT_FALSE(played(dropSound));
    }
}

TEST_F(RoseBushStates, ABushWithoutSoundsGoesThroughItsStatesInSilence)
{
    CFlower made = bush();
    made.leafDropSound = nullptr;
    made.growSound = nullptr;
    made.bloomSound = nullptr;
    made.sectionsDone = 1;
    made.dropTimer = kDt;
    made.sections[0].leaves.front().attached = true;
    made.Grow(kDt);
    EXPECT_EQ(made.state, CFlower::kLeavesDropped);
    made.state = CFlower::kWaiting;
    made.fullHeight = true;
    made.Spray(kHit);
    EXPECT_EQ(made.state, CFlower::kBlooming);
    made.state = CFlower::kFullHeight;
    made.Spray(kHit);
    EXPECT_EQ(made.state, CFlower::kBlooming);
}

TEST_F(RoseBushStates, LeftAloneAfterGrowingItDropsItsLeavesAndASprayBringsThemBackBeforeItGrowsOn)
{
    CFlower made = bush();
    // A fresh bush keeps its leaves however long it waits: its drop timer has not started.
    for (int frame = 0; frame < 40; ++frame)
        made.Grow(kDt);
    EXPECT_EQ(made.state, CFlower::kWaiting);
    EXPECT_TRUE(made.fallingLeaves.empty());

    // One spray grows the first section: from 0.1 to 0.5 at 1/16 a frame.
    made.Spray(kHit);
    EXPECT_TRUE(played(growSound));
    EXPECT_EQ(framesIn(made, CFlower::kGrowing), 7);
    EXPECT_EQ(made.state, CFlower::kWaiting);
    EXPECT_EQ(made.progress, 0.5f);
    EXPECT_EQ(made.sectionsDone, 1);
    EXPECT_FLOAT_EQ(made.globalZoom.x, 0.75f);
    RoseLeaf& low = made.sections[0].leaves.front();
    EXPECT_TRUE(low.attached);
    // Attached from the frame the progress passed 0.25 (the third): five frames of opening.
    EXPECT_FLOAT_EQ(low.opened, 5 * kDt);
    EXPECT_TRUE(made.sections[0].thorns.front().visible);
    EXPECT_FALSE(made.sections[1].leaves.front().attached);
    EXPECT_FALSE(made.sections[1].thorns.front().visible);

    // Half a second later the finished section's leaf drops, keeping its tint as it falls.
    stopSounds();
    EXPECT_EQ(framesIn(made, CFlower::kWaiting), 4);
    EXPECT_EQ(made.state, CFlower::kLeavesDropped);
    EXPECT_TRUE(played(dropSound));
    EXPECT_FALSE(low.attached);
    EXPECT_EQ(low.reopened, 0);
    ASSERT_EQ(made.fallingLeaves.size(), 1u);
    const FallingLeaf& falling = made.fallingLeaves.front();
    EXPECT_EQ(falling.name, "LeafL0");
    EXPECT_FLOAT_EQ(falling.tint, -0.4f);
    EXPECT_FLOAT_EQ(falling.life, 1);
    EXPECT_FLOAT_EQ(falling.centre.x, 6);
    EXPECT_FLOAT_EQ(falling.position.x, 90);
    // A left leaf drifts left and turns one way.
    EXPECT_GE(falling.velocity.x, -30);
    EXPECT_LE(falling.velocity.x, 0);
    EXPECT_GE(falling.velocity.y, 40);
    EXPECT_LE(falling.velocity.y, 70);
    EXPECT_GE(falling.spin, 0.001f);
    EXPECT_LE(falling.spin, 0.05f);

    // Dropped, it waits for a spray; the spray replays the leaf's opening and goes back to
    // waiting without growing.
    EXPECT_EQ(framesIn(made, CFlower::kLeavesDropped, 20), 20);
    stopSounds();
    made.Spray(kHit);
    EXPECT_EQ(made.state, CFlower::kReopening);
    EXPECT_FALSE(played(growSound));
    EXPECT_EQ(framesIn(made, CFlower::kReopening), 6);
    EXPECT_EQ(made.state, CFlower::kWaiting);
    EXPECT_TRUE(low.attached);
    EXPECT_FLOAT_EQ(low.reopened, low.opened);
    EXPECT_EQ(made.progress, 0.5f);

    // The next spray grows the second section, to full height.
    made.Spray(kHit);
    EXPECT_EQ(framesIn(made, CFlower::kGrowing), 8);
    EXPECT_EQ(made.state, CFlower::kFullHeight);
    EXPECT_TRUE(made.fullHeight);
    EXPECT_EQ(made.progress, 1.0f);
    EXPECT_FLOAT_EQ(made.globalZoom.y, 1);

    // At full height a spray blooms it.
    stopSounds();
    made.Spray(kHit);
    EXPECT_TRUE(played(bloomSound));
    EXPECT_LE(framesToBloom(made), 2);
    EXPECT_TRUE(made.bloomed);
    EXPECT_TRUE(made.IsFinished());
}

TEST_F(RoseBushStates, OnlyAttachedLeavesDropAndAtFullHeightTheTopSectionsDo)
{
    // Full height: the top section's leaf drops.
    CFlower top = bush();
    top.state = CFlower::kFullHeight;
    top.fullHeight = true;
    top.sectionsDone = 1;
    top.dropTimer = kDt;
    top.sections[1].leaves.front().attached = true;
    top.Grow(kDt);
    EXPECT_EQ(top.state, CFlower::kLeavesDropped);
    ASSERT_EQ(top.fallingLeaves.size(), 1u);
    EXPECT_FLOAT_EQ(top.fallingLeaves.front().tint, 0.3f);
    EXPECT_FLOAT_EQ(top.dropTimer, 0.5f);

    // Nothing attached: the timer runs out and the state stays.
    CFlower bare = bush();
    bare.sectionsDone = 1;
    bare.dropTimer = kDt;
    bare.Grow(kDt);
    EXPECT_EQ(bare.state, CFlower::kWaiting);
    EXPECT_TRUE(bare.fallingLeaves.empty());
    EXPECT_LE(bare.dropTimer, 0);
}

TEST_F(RoseBushStates, AFallingLeafGoesAfterASecondOrBelowTheGroundLineAndTheBushIsFinishedOnlyThen)
{
    CFlower made = bush();
    made.bloomed = true;
    FallingLeaf high;
    high.position = {90, 0};
    high.spin = 0.25f;
    FallingLeaf low;
    low.position = {90, 190};
    low.velocity = {-8, 100};
    made.fallingLeaves = {high, low};
    EXPECT_FALSE(made.IsFinished());

    // The low one passes the ground line (y 200) in the first frame.
    made.Grow(kDt);
    ASSERT_EQ(made.fallingLeaves.size(), 1u);
    EXPECT_FLOAT_EQ(made.fallingLeaves.front().angle, 0.25f);
    // The high one lives out its second (life 0 is not yet below 0).
    for (int frame = 1; frame < 8; ++frame)
        made.Grow(kDt);
    ASSERT_EQ(made.fallingLeaves.size(), 1u);
    EXPECT_FLOAT_EQ(made.fallingLeaves.front().angle, 2.0f);
    EXPECT_FALSE(made.IsFinished());
    made.Grow(kDt);
    EXPECT_TRUE(made.fallingLeaves.empty());
    EXPECT_TRUE(made.IsFinished());
}

TEST_F(RoseBushStates, ASolveCountdownShootsTheBushUpAtItsZoomAndBloomsItWithoutASpray)
{
    CFlower made = bush();
    made.StartSolve();
    EXPECT_GE(made.solveCountdown, 0.01f);
    EXPECT_LE(made.solveCountdown, 0.1f);
    made.Grow(kDt);
    EXPECT_EQ(made.state, CFlower::kSolveGrowing);
    EXPECT_EQ(made.mode, 0);
    // 0.1 to 1 at 1/16 a frame: fifteen frames in all.
    EXPECT_EQ(framesIn(made, CFlower::kSolveGrowing), 14);
    EXPECT_EQ(made.state, CFlower::kBlooming);
    EXPECT_TRUE(made.fullHeight);
    EXPECT_EQ(made.progress, 1.0f);
    EXPECT_FLOAT_EQ(made.globalZoom.x, 0.55f);
    EXPECT_FLOAT_EQ(made.globalZoom.y, 0.55f);
    framesToBloom(made);
    EXPECT_TRUE(made.bloomed);
}

// A record may hold a growth or bloom rate that never finishes (a game saved while its parts gave
// none): the bush still grows when sprayed, and a Solve still grows and blooms it.
TEST_F(RoseBushStates, ABushWhoseRatesCannotFinishStillGrowsWhenSprayedAndBloomsWhenSolved)
{
    for (const float rate : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        for (const bool growth : {true, false}) {
            SCOPED_TRACE(std::string(growth ? "growth rate " : "bloom rate ") + std::to_string(rate));
            CFlower sprayed = bush();
            (growth ? sprayed.growthRate : sprayed.bud.bloomRate) = rate;
            sprayed.Spray(kHit);
            ASSERT_EQ(sprayed.state, CFlower::kGrowing);
            EXPECT_LT(framesIn(sprayed, CFlower::kGrowing), 100);
            EXPECT_EQ(sprayed.state, CFlower::kWaiting);

            CFlower solved = bush();
            (growth ? solved.growthRate : solved.bud.bloomRate) = rate;
            solved.StartSolve();
            EXPECT_LT(framesToBloom(solved), 100);
            EXPECT_TRUE(solved.bloomed);
        }
}

TEST_F(RoseBushStates, ASolvedGardenBloomsWholeAndTheCountdownLeavesABloomedBushAlone)
{
    loadParts();
    generate(generation(), 13);
    ASSERT_EQ(garden.Bushes().size(), 2u);
    CFlower& first = garden.Bushes().front();
    first.bloomed = true;
    first.state = CFlower::kBlooming;
    garden.Solve();
    for (int frame = 0; frame < 100 && !garden.IsFinished(); ++frame)
        garden.Update(kDt);
    EXPECT_TRUE(garden.IsFinished());
    EXPECT_EQ(first.mode, 2);
    EXPECT_GT(first.solveCountdown, 0);
    EXPECT_EQ(garden.Bushes().back().mode, 0);
}

TEST_F(RoseBushStates, ABushWithoutTrunkPictureOrCentresIsNotDrawnAndSaysSoOnce)
{
    CFlower noCentres = bush();
    noCentres.trunkCentres.clear();
    CFlower noTrunk = bush();
    noTrunk.trunk = nullptr;
    for (int round = 0; round < 2; ++round) {
        noCentres.Draw();
        noTrunk.Draw();
    }
    EXPECT_EQ(logged(), (Lines{"CFlowerManager: the bush \"Trunk0\" has no trunk centres and is not drawn",
                            "CFlowerManager: the bush \"Trunk0\" has no trunk picture and is not drawn"}));
    // Never drawn, it keeps the rectangle it had.
    EXPECT_EQ(noTrunk.hotSpotRect, (aRect16{0, 0, 10, 10}));
}

// ---------------------------------------------------------------------------------------------
// Drawing, read back

class RoseBushDrawing : public RoseBushTest {
protected:
    RoseBushDrawing()
        : RoseBushTest(testing_support::TestVideo::Offscreen)
    {
    }

    // The bush at full height and zoom 1, offset (3, 4): the trunk's opaque columns land on x
    // 105 to 108 from y 184 down; a left leaf (tint 0.5) and a right one (tint -0.5) halfway up,
    // 12 pixels left and 8 right of the trunk's middle.
    CFlower grown()
    {
        CFlower made = bush();
        made.progress = 1;
        made.fullHeight = true;
        made.state = CFlower::kFullHeight;
        made.globalZoom = {1, 1};
        made.offset = {3, 4};
        made.sections.resize(1);
        RoseLeaf& left = made.sections[0].leaves.front();
        left.attached = true;
        left.place = 0.5f;
        left.hotSpot = {12, 2};
        left.tint = 0.5f;
        RoseLeaf right = left;
        right.side = 1;
        right.name = "LeafR0";
        right.hotSpot = {-8, 2};
        right.tint = -0.5f;
        made.sections[0].leaves.push_back(right);
        made.sections[0].thorns.front().visible = true;
        return made;
    }

    u32 screen(int x, int y) { return openFrame.pixel(x, y) & 0xFFFFFF; }

    testing_support::OpenFrame openFrame{test.graph()};
};

TEST_F(RoseBushDrawing, ALeafWithAPositiveTintAddsGreenAndOneWithANegativeTintTakesItAway)
{
    CFlower made = grown();
    made.Draw();
    // The grey leaf (0x80 in each channel) with green 128 added, and taken away.
    EXPECT_EQ(screen(96, 194), 0x80FF80u);
    EXPECT_EQ(screen(116, 194), 0x800080u);
    EXPECT_EQ(screen(106, 190), 0x0000FFu);
    EXPECT_EQ(screen(103, 190), 0x000000u);
    // Where they were drawn, without the offset.
    const RoseLeaf& left = made.sections[0].leaves.front();
    EXPECT_FLOAT_EQ(left.lastDrawn.x, 92);
    EXPECT_FLOAT_EQ(left.lastDrawn.y, 189);
    // The bud's box stands on the trunk top, centred on its top row.
    EXPECT_EQ(made.hotSpotRect, (aRect16{105, 180, 4, 4}));
    EXPECT_FLOAT_EQ(made.trunkLeft, 100);
    EXPECT_FLOAT_EQ(made.trunkTop, 180);

    // Whatever comes after is drawn as before the leaves: the same grey leaf, plainly.
    EXPECT_EQ(test.graph().getBlendMode(), 0u);
    const aVector2 at{20, 20};
    left.animation.Draw(&at);
    EXPECT_EQ(screen(21, 21), 0x808080u);
}

TEST_F(RoseBushDrawing, FallingLeavesAreTintedGreyAndTheBlendModeIsPutBack)
{
    CFlower made = grown();
    FallingLeaf lighter;
    lighter.name = "LeafL0";
    lighter.animation = made.sections[0].leaves.front().animation;
    lighter.position = {150, 150};
    lighter.tint = 0.25f;
    FallingLeaf darker = lighter;
    darker.position = {170, 150};
    darker.tint = -0.25f;
    made.fallingLeaves = {lighter, darker};

    // A frame-buffer mode of its own before the bush: the leaves switch the colour operation
    // and put the whole word back.
    test.graph().setBlendMode(0x001);
    made.Draw();
    EXPECT_EQ(test.graph().getBlendMode(), 0x001u);
    // Grey 64 added to and taken from the grey leaf.
    EXPECT_EQ(screen(154, 155), 0xC0C0C0u);
    EXPECT_EQ(screen(174, 155), 0x404040u);
}

// ---------------------------------------------------------------------------------------------
// Offset and scale

TEST(RoseBushPlace, TheOffsetRemembersThePreviousOneExceptFromZero)
{
    CFlower made;
    const struct {
        aVector2 offset, previous;
    } steps[] = {{{10, 20}, {10, 20}}, {{30, 40}, {10, 20}}, {{0, 0}, {30, 40}}, {{5, 5}, {5, 5}}};
    for (const auto& step : steps) {
        made.SetOffset(step.offset);
        EXPECT_FLOAT_EQ(made.offset.x, step.offset.x);
        EXPECT_FLOAT_EQ(made.offset.y, step.offset.y);
        EXPECT_FLOAT_EQ(made.previousOffset.x, step.previous.x);
        EXPECT_FLOAT_EQ(made.previousOffset.y, step.previous.y);
    }
}

TEST(RoseBushPlace, AScaleChangesTheZoomByItsChangeAndMovesTheBaseAboutTheGardensMiddle)
{
    CFlower made;
    made.globalZoom = {0.8f, 0.6f};
    made.position = {522.5f, 484};
    made.SetScale({0.5f, 0.75f});
    // Each zoom moves by the change of the room scale: 0.8 - 0.5 and 0.6 - 0.25.
    EXPECT_FLOAT_EQ(made.globalZoom.x, 0.3f);
    EXPECT_FLOAT_EQ(made.globalZoom.y, 0.35f);
    EXPECT_FLOAT_EQ(made.position.x, 472.5f);
    EXPECT_FLOAT_EQ(made.position.y, 459);
    EXPECT_FLOAT_EQ(made.roomScale.x, 0.5f);
    EXPECT_FLOAT_EQ(made.roomScale.y, 0.75f);

    // Back to 1: the same place and zoom again.
    made.SetScale({1, 1});
    EXPECT_FLOAT_EQ(made.globalZoom.x, 0.8f);
    EXPECT_FLOAT_EQ(made.globalZoom.y, 0.6f);
    EXPECT_FLOAT_EQ(made.position.x, 522.5f);
    EXPECT_FLOAT_EQ(made.position.y, 484);

    // The zoom is held between 0.1 and 1.
    made.globalZoom = {0.9f, 0.15f};
    made.SetScale({0.5f, 0.5f});
    EXPECT_FLOAT_EQ(made.globalZoom.x, 0.4f);
    EXPECT_FLOAT_EQ(made.globalZoom.y, 0.1f);
    made.globalZoom = {0.9f, 0.9f};
    made.SetScale({1, 1});
    EXPECT_FLOAT_EQ(made.globalZoom.x, 1);
    EXPECT_FLOAT_EQ(made.globalZoom.y, 1);
}

} // namespace
