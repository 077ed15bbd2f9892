// The rose garden's model: the parts read from the room's options, the random garden grown from
// them at a fixed seed and a still tick clock, data that cannot grow a garden, and the record.
#include "rose_fixture.h"

#include "ox3k/util/a_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace rose_testing;
using Lines = std::vector<std::string>;
using Bytes = std::vector<u8>;

Bytes saved(const CFlowerManager& garden)
{
    Bytes bytes;
    aByteWriter out(bytes);
    garden.Save(out);
    return bytes;
}

std::size_t leafCount(const RoseSection& section) { return section.leaves.size(); }
std::size_t thornCount(const RoseSection& section) { return section.thorns.size(); }
template <class Count>
std::size_t total(const CFlower& bush, Count count)
{
    std::size_t sum = 0;
    for (const RoseSection& section : bush.sections)
        sum += count(section);
    return sum;
}

// ---------------------------------------------------------------------------------------------
// Parts

using RoseParts = RoseTest;

TEST_F(RoseParts, EachKindFindsItsPicturesAndReadsTheirSections)
{
    loadParts();
    // "Trunk1" has no picture: skipped without a word. "LeafL1" has a picture but no section
    // (said) and no right partner (the pair is not used).
    EXPECT_EQ(logged(), (Lines{"CFlowerManager: Don't find LeafL1 resource section"}));

    ASSERT_EQ(garden.TrunkParts().size(), 1u);
    const RosePartResource& trunk = garden.TrunkParts()[0];
    EXPECT_EQ(trunk.name, "Trunk0");
    EXPECT_EQ(trunk.image, images().GetImage("Trunk0", kGroup));
    EXPECT_FLOAT_EQ(trunk.hotSpot.x, 4);
    EXPECT_FLOAT_EQ(trunk.zoomBegin.y, 0.25f);
    EXPECT_FLOAT_EQ(trunk.zoomEnd.y, 0.75f);
    EXPECT_FLOAT_EQ(trunk.growTime, 0.5f);
    EXPECT_EQ(trunk.centres, std::vector<float>(20, 4.0f));

    ASSERT_EQ(garden.BudParts().size(), 1u);
    EXPECT_EQ(garden.BudParts()[0].animation, animations().GetAnimation("Bud0", kGroup));
    EXPECT_FLOAT_EQ(garden.BudParts()[0].hotSpot.y, 4);

    ASSERT_EQ(garden.LeafParts().size(), 1u);
    const RosePairResource& leaf = garden.LeafParts()[0];
    EXPECT_EQ(leaf.leftName, "LeafL0");
    EXPECT_EQ(leaf.rightName, "LeafR0");
    EXPECT_FLOAT_EQ(leaf.leftHotSpot.x, 6);
    EXPECT_FLOAT_EQ(leaf.rightHotSpot.x, -2);
    // One grow time for the pair: the right side's.
    EXPECT_FLOAT_EQ(leaf.growTime, 2);

    ASSERT_EQ(garden.ThornParts().size(), 1u);
    EXPECT_EQ(garden.ThornParts()[0].leftImage, images().GetImage("TornL0", kGroup));
    EXPECT_EQ(garden.ThornParts()[0].rightImage, images().GetImage("TornR0", kGroup));
    EXPECT_FLOAT_EQ(garden.ThornParts()[0].rightHotSpot.y, 1);
}

TEST_F(RoseParts, AMissingSectionIsSaidForEveryKindAndAMissingPartSectionKeepsThePart)
{
    loadParts("[Other]\n");
    EXPECT_EQ(logged(), Lines(4, "CFlowerManager: Don't find init resources section!"));
    EXPECT_TRUE(garden.TrunkParts().empty());
    EXPECT_TRUE(garden.BudParts().empty());

    loadParts("[FlowerResources]\nTrunkPrefix=Trunk\nTrunkCount=1\n");
    EXPECT_EQ(logged(), (Lines{"CFlowerManager: Don't find Trunk0 resource section"}));
    ASSERT_EQ(garden.TrunkParts().size(), 1u);
    EXPECT_FLOAT_EQ(garden.TrunkParts()[0].hotSpot.x, 0);
    EXPECT_FLOAT_EQ(garden.TrunkParts()[0].zoomBegin.x, 1);
    // A rate its bushes finish growing at.
    EXPECT_FLOAT_EQ(garden.TrunkParts()[0].growTime, CFlower::kDefaultGrowthRate);
}

TEST_F(RoseParts, TrunkCentresAreTheMiddlesOfTheFirstOpaqueRunsFromTheBottomRowUp)
{
    loadParts("[FlowerResources]\nTrunkPrefix=Stem\nTrunkCount=1\n[RES_Stem0]\n");
    ASSERT_EQ(garden.TrunkParts().size(), 1u);
    // Bottom ...XX. gives 3 + 1; X...X. gives 0 + 0 (only the first run counts); .XXX.. gives
    // 1 + 1; a clear row gives half the width.
    EXPECT_EQ(garden.TrunkParts()[0].centres, (std::vector<float>{4, 0, 2, 3}));

    // Every bush grown on the trunk copies them.
    loadParts("[FlowerResources]\nTrunkPrefix=Stem\nTrunkCount=1\nBudPrefix=Bud\nBudCount=1\n[RES_Stem0]\n[RES_Bud0]\n");
    generate(generation({{"Count", "1"}, {"GenLeafs", "0 0"}, {"GenTorns", "0 0"}}), 5);
    ASSERT_EQ(garden.Bushes().size(), 1u);
    EXPECT_EQ(garden.Bushes().front().trunkCentres, (std::vector<float>{4, 0, 2, 3}));
}

// ---------------------------------------------------------------------------------------------
// Generation

using RoseGeneration = RoseTest;

TEST_F(RoseGeneration, ABushTakesItsPartsAndStartsSmallAtTheFootOfItsFirstSection)
{
    loadParts();
    logged();
    generate(generation(), 7);
    EXPECT_EQ(logged(), Lines{});
    ASSERT_EQ(garden.Bushes().size(), 2u);
    ASSERT_EQ(garden.Placements().size(), 2u);
    auto placement = garden.Placements().begin();
    for (const CFlower& bush : garden.Bushes()) {
        SCOPED_TRACE(std::distance(garden.Placements().begin(), placement));
        EXPECT_EQ(bush.name, "Trunk0");
        EXPECT_EQ(bush.trunk, images().GetImage("Trunk0", kGroup));
        EXPECT_FLOAT_EQ(bush.trunkWidth, 8);
        EXPECT_FLOAT_EQ(bush.trunkHeight, 20);
        EXPECT_FLOAT_EQ(bush.zoomNow.y, 0.25f);
        EXPECT_FLOAT_EQ(bush.zoomEnd.y, 0.75f);
        EXPECT_FLOAT_EQ(bush.growthRate, 0.5f);
        EXPECT_EQ(bush.bud.name, "Bud0");
        EXPECT_TRUE(bush.bud.animation.IsPlaying());
        EXPECT_FLOAT_EQ(bush.bud.bloomRate, 0.25f);
        EXPECT_EQ(bush.sections.size(), 3u);
        EXPECT_EQ(total(bush, leafCount), 4u);
        EXPECT_EQ(total(bush, thornCount), 2u);
        // A fifth of the first section's height, and the zoom that goes with it.
        EXPECT_FLOAT_EQ(bush.progress, 1.0f / 15);
        EXPECT_FLOAT_EQ(bush.globalZoom.x, 0.5f + 0.5f / 15);
        EXPECT_FLOAT_EQ(bush.globalZoom.y, 0.6f + 0.4f / 15);
        EXPECT_EQ(bush.state, CFlower::kWaiting);
        EXPECT_EQ(bush.mode, 2);
        EXPECT_FLOAT_EQ(bush.dropWait, 2);
        EXPECT_FLOAT_EQ(bush.dropTimer, 0);
        EXPECT_EQ(bush.growSound, growSound.get());
        EXPECT_EQ(bush.shadow, images().GetImage("SHADOW", kGroup));
        // Within five pixels of its base point.
        EXPECT_LE(std::abs(bush.position.x - placement->x), 5.0f);
        EXPECT_LE(std::abs(bush.position.y - placement->y), 5.0f);
        for (const RoseSection& section : bush.sections)
            for (const RoseLeaf& leaf : section.leaves) {
                EXPECT_GE(leaf.tint, -0.5f);
                EXPECT_LE(leaf.tint, 0.5f);
                EXPECT_FALSE(leaf.attached);
                EXPECT_TRUE(leaf.animation.IsPlaying());
            }
        ++placement;
    }

    // The same seed and the same clock grow the same garden.
    const Bytes first = saved(garden);
    generate(generation(), 7);
    EXPECT_EQ(saved(garden), first);
}

TEST_F(RoseGeneration, NoTwoBushBoxesOverlapWhateverTheSeed)
{
    loadParts();
    for (u32 seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        generate(generation({{"Count", "6"}, {"RndRangeX", "0 700"}, {"RndRangeY", "0 500"}}), seed);
        ASSERT_EQ(garden.Placements().size(), 6u);
        std::vector<aVector2> points(garden.Placements().begin(), garden.Placements().end());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_GE(points[i].x, 0);
            EXPECT_LT(points[i].x, 700);
            EXPECT_GE(points[i].y, 0);
            EXPECT_LT(points[i].y, 500);
            for (std::size_t j = i + 1; j < points.size(); ++j)
                EXPECT_TRUE(std::abs(points[i].x - points[j].x) >= 87 || std::abs(points[i].y - points[j].y) >= 370)
                    << i << " and " << j;
        }
    }
}

TEST_F(RoseGeneration, BasesExactly87ApartAcrossMayStandSideBySideBut86ApartMayNot)
{
    loadParts();
    logged();
    // Every base on one line. In 0..87 two fit only at its two ends: a pass finds them when its
    // first base falls on an end, which some seeds reach within the passes and others do not.
    int pairs = 0;
    for (u32 seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        generate(generation({{"Count", "2"}, {"RndRangeX", "0 88"}, {"RndRangeY", "100 101"}}), seed);
        const Lines lines = logged();
        if (garden.Placements().size() == 2) {
            ++pairs;
            EXPECT_EQ(lines, Lines{});
            EXPECT_FLOAT_EQ(std::abs(garden.Placements().front().x - garden.Placements().back().x), 87);
        } else {
            EXPECT_EQ(garden.Placements().size(), 1u);
        }
    }
    EXPECT_GE(pairs, 5);

    // In 0..86 they never do: the passes run out and one bush is kept.
    for (u32 seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        generate(generation({{"Count", "2"}, {"RndRangeX", "0 87"}, {"RndRangeY", "100 101"}}), seed);
        EXPECT_EQ(logged(),
            (Lines{"CFlowerManager: only 1 of 2 bushes fit in the placing range after 100 passes of 1000 tries"}));
        EXPECT_EQ(garden.Placements().size(), 1u);
        EXPECT_EQ(garden.Bushes().size(), 1u);
    }
}

TEST_F(RoseGeneration, GenLeafsGivesItsFirstNumberWhenBothAreEqualElseARangeBelowTheSecond)
{
    loadParts();
    std::map<std::string, std::set<std::size_t>> counts;
    for (const char* range : {"3 3", "2 5"})
        for (u32 seed = 1; seed <= 60; ++seed) {
            generate(generation({{"GenLeafs", range}}), seed);
            for (const CFlower& bush : garden.Bushes())
                counts[range].insert(total(bush, leafCount));
        }
    EXPECT_EQ(counts["3 3"], (std::set<std::size_t>{3}));
    EXPECT_EQ(counts["2 5"], (std::set<std::size_t>{2, 3, 4}));
}

TEST_F(RoseGeneration, WhatTheEvenShareLeavesNeverLandsInTheBottomSection)
{
    loadParts();
    struct Case {
        const char* leaves;
        const char* thorns;
        std::size_t bottomLeaves, bottomThorns;
    } const cases[] = {
        // At most one per section: everything goes to sections 1 and 2.
        {"2 2", "1 1", 0, 0},
        {"3 3", "3 3", 0, 0},
        // Seven leaves, five thorns: two and one to each section, the rest above the bottom.
        {"7 7", "5 5", 2, 1},
    };
    for (const Case& c : cases)
        for (u32 seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(c.leaves) + " / " + c.thorns + " at seed " + std::to_string(seed));
            generate(generation({{"GenLeafs", c.leaves}, {"GenTorns", c.thorns}}), seed);
            for (const CFlower& bush : garden.Bushes()) {
                EXPECT_EQ(leafCount(bush.sections[0]), c.bottomLeaves);
                EXPECT_EQ(thornCount(bush.sections[0]), c.bottomThorns);
                for (std::size_t s = 0; s < bush.sections.size(); ++s) {
                    const float low = static_cast<float>(s) / 3;
                    const float high = static_cast<float>(s + 1) / 3;
                    for (const RoseLeaf& leaf : bush.sections[s].leaves) {
                        EXPECT_GT(leaf.place, low);
                        EXPECT_LT(leaf.place, high);
                    }
                    for (const RoseThorn& thorn : bush.sections[s].thorns) {
                        EXPECT_GT(thorn.place, low);
                        EXPECT_LT(thorn.place, high);
                    }
                }
            }
        }
}

TEST_F(RoseGeneration, AMissingSectionSpeedShiftsTheLaterOnesDown)
{
    loadParts();
    generate(generation({{"Count", "1"}, {"GenLeafs", "6 6"}, {"SectionSpeedCorrection0", "1.5"},
                 {"SectionSpeedCorrection1", "-"}}),
        11);
    EXPECT_EQ(garden.SectionSpeeds(), (std::vector<float>{1.5f, 3.0f}));
    ASSERT_EQ(garden.Bushes().size(), 1u);
    const CFlower& bush = garden.Bushes().front();
    // The pair's grow time (2) times the section's speed: section 1 takes the second value read,
    // section 2 finds none and opens at 0.
    const float expected[] = {3.0f, 6.0f, 0.0f};
    for (std::size_t s = 0; s < 3; ++s) {
        ASSERT_EQ(leafCount(bush.sections[s]), 2u) << s;
        for (const RoseLeaf& leaf : bush.sections[s].leaves)
            EXPECT_FLOAT_EQ(leaf.openingRate, expected[s]) << s;
    }
}

// Within its section's share, the k-th of c left leaves sits in the middle of its slot,
// (k + 1/2) / c, and the k-th right one a third of the way up it, (k + 1/3) / c.
TEST_F(RoseGeneration, LeftLeavesSitInTheMiddleOfTheirSlotsAndRightOnesAThirdUp)
{
    loadParts();
    std::set<std::size_t> leftCounts;
    for (u32 seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        generate(generation({{"Count", "1"}, {"GenLeafs", "9 9"}, {"GenTorns", "0 0"}}), seed);
        ASSERT_EQ(garden.Bushes().size(), 1u);
        const CFlower& bush = garden.Bushes().front();
        for (std::size_t s = 0; s < bush.sections.size(); ++s) {
            std::vector<float> places[2];
            for (const RoseLeaf& leaf : bush.sections[s].leaves)
                places[leaf.side].push_back(leaf.place);
            leftCounts.insert(places[0].size());
            for (u8 side : {0, 1}) {
                const float within = side == 0 ? 0.5f : 1.0f / 3.0f;
                const float c = static_cast<float>(places[side].size());
                for (std::size_t k = 0; k < places[side].size(); ++k)
                    EXPECT_FLOAT_EQ(places[side][k], (static_cast<float>(s) + (static_cast<float>(k) + within) / c) / 3)
                        << "section " << s << " side " << int{side} << " leaf " << k;
            }
        }
    }
    // Sections with one and with two left leaves were seen.
    EXPECT_TRUE(leftCounts.count(1) && leftCounts.count(2));
}

// The first thorn of a side lies a quarter to a third of a step up its section's share (the
// step 1 / c), drawn for each side and section, and the next ones follow a step apart.
TEST_F(RoseGeneration, EachSidesFirstThornIsDrawnAQuarterToAThirdOfAStepUpAndTheRestFollowAStepApart)
{
    loadParts();
    std::vector<float> firsts;
    int sidesApart = 0;
    for (u32 seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        generate(generation({{"Count", "1"}, {"GenLeafs", "0 0"}, {"GenTorns", "12 12"}}), seed);
        ASSERT_EQ(garden.Bushes().size(), 1u);
        const CFlower& bush = garden.Bushes().front();
        for (std::size_t s = 0; s < bush.sections.size(); ++s) {
            std::vector<float> places[2];
            for (const RoseThorn& thorn : bush.sections[s].thorns)
                places[thorn.side].push_back(thorn.place * 3 - static_cast<float>(s));
            float first[2] = {0, 0};
            for (u8 side : {0, 1}) {
                ASSERT_FALSE(places[side].empty());
                const float step = 1.0f / static_cast<float>(places[side].size());
                first[side] = places[side][0] / step;
                EXPECT_GE(first[side], 0.25f - 1e-4f);
                EXPECT_LE(first[side], 1.0f / 3 + 1e-4f);
                for (std::size_t k = 1; k < places[side].size(); ++k)
                    EXPECT_NEAR(places[side][k] - places[side][k - 1], step, 1e-5f);
                firsts.push_back(first[side]);
            }
            if (std::abs(first[0] - first[1]) > 1e-3f)
                ++sidesApart;
        }
    }
    // The draws spread over the range, and the two sides of a section draw their own.
    EXPECT_LT(*std::min_element(firsts.begin(), firsts.end()), 0.27f);
    EXPECT_GT(*std::max_element(firsts.begin(), firsts.end()), 0.31f);
    EXPECT_GT(sidesApart, 45);
}

// Spreading leaves and thorns reseeds the generator from the tick clock after each right leaf,
// after each left thorn of the remainder, and in a remainder round without a thorn or without a
// leaf; never for the thorns of the even share.
TEST_F(RoseGeneration, TheGeneratorIsReseededAfterRightLeavesLeftRemainderThornsAndRoundsWithoutOne)
{
    loadParts();
    int reads = 0;
    garden.SetTickClock([&reads] { return 1000u + static_cast<u32>(++reads); });
    struct Case {
        const char* leaves;
        const char* thorns;
        int perRound;      // reads for every remainder round with one kind missing
        bool rightLeaves;  // a read for each right leaf
        bool leftThorns;   // a read for each left thorn
    } const cases[] = {
        // The even share only (three a section, the sides taking turns: one side has one more).
        {"9 9", "0 0", 0, true, false},
        {"0 0", "6 6", 0, false, false},
        // The remainder only.
        {"2 2", "0 0", 1, true, false},
        {"0 0", "2 2", 1, false, true},
        {"2 2", "2 2", 0, true, true},
    };
    for (const Case& c : cases)
        for (u32 seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::string(c.leaves) + " / " + c.thorns + " at seed " + std::to_string(seed));
            reads = 0;
            generate(generation({{"Count", "1"}, {"GenLeafs", c.leaves}, {"GenTorns", c.thorns}}), seed);
            ASSERT_EQ(garden.Bushes().size(), 1u);
            int rights = 0, lefts = 0;
            for (const RoseSection& section : garden.Bushes().front().sections) {
                for (const RoseLeaf& leaf : section.leaves)
                    rights += leaf.side == 1;
                for (const RoseThorn& thorn : section.thorns)
                    lefts += thorn.side == 0;
            }
            EXPECT_EQ(reads, 2 * c.perRound + (c.rightLeaves ? rights : 0) + (c.leftThorns ? lefts : 0));
        }
}

// ---------------------------------------------------------------------------------------------
// Data that cannot grow the garden asked for: generation ends, says what is wrong once, and
// grows what it can.

using RoseGardenData = RoseTest;

TEST_F(RoseGardenData, GenerationEndsAndSaysOnceWhatIsWrong)
{
    const std::string noLeaves = "[FlowerResources]\nTrunkPrefix=Trunk\nTrunkCount=1\nBudPrefix=Bud\nBudCount=1\n"
                                 "TornsPrefix=Torn\nTornsCount=1\n[RES_Trunk0]\n[RES_Bud0]\n[RES_TornL0]\n[RES_TornR0]\n";
    const std::string noThorns = "[FlowerResources]\nTrunkPrefix=Trunk\nTrunkCount=1\nBudPrefix=Bud\nBudCount=1\n"
                                 "LeafPrefix=Leaf\nLeafCount=1\n[RES_Trunk0]\n[RES_Bud0]\n[RES_LeafL0]\n[RES_LeafR0]\n";
    struct Case {
        const char* what;
        std::string resources;
        std::string section;
        std::string line;
        std::size_t bushes, leaves, thorns;  // leaves and thorns per bush
        std::size_t sections = 3;             // per bush
    } const cases[] = {
        {"no generation section", kResources, "[Other]\n", "CFlowerManager: Don't find generate flower section!", 0, 0,
            0},
        {"an empty range across", kResources, generation({{"RndRangeX", "10 10"}}),
            "CFlowerManager: the placing range RndRangeX 10 10, RndRangeY 100 400 is empty; no bush is grown", 0, 0, 0},
        {"a range down the wrong way", kResources, generation({{"RndRangeY", "5 2"}}),
            "CFlowerManager: the placing range RndRangeX 0 600, RndRangeY 5 2 is empty; no bush is grown", 0, 0, 0},
        {"no trunk part", "[FlowerResources]\nBudPrefix=Bud\nBudCount=1\n[RES_Bud0]\n", generation(),
            "CFlowerManager: no trunk part; no bush is grown", 0, 0, 0},
        {"no bud part", "[FlowerResources]\nTrunkPrefix=Trunk\nTrunkCount=1\n[RES_Trunk0]\n", generation(),
            "CFlowerManager: no bud part; no bush is grown", 0, 0, 0},
        {"no section", kResources, generation({{"GenSection", "0"}}),
            "CFlowerManager: GenSection 0 is below 1; no bush is grown", 0, 0, 0},
        {"no section count", kResources, generation({{"GenSection", "-"}}),
            "CFlowerManager: GenSection 0 is below 1; no bush is grown", 0, 0, 0},
        {"leaves without a leaf part", noLeaves, generation({{"Count", "3"}}),
            "CFlowerManager: leaves are wanted but there is no leaf part; the bushes get none", 3, 0, 2},
        {"thorns without a thorn part", noThorns, generation({{"Count", "3"}}),
            "CFlowerManager: thorns are wanted but there is no thorn part; the bushes get none", 3, 4, 0},
        {"one section and a leaf and a thorn left over", kResources,
            generation({{"Count", "3"}, {"GenSection", "1"}, {"GenLeafs", "1 1"}, {"GenTorns", "1 1"}}),
            "CFlowerManager: one section and leaves or thorns left over for the sections above it; they go to "
            "section 0",
            3, 1, 1, 1},
        {"more bushes than the range holds", kResources, generation({{"Count", "4"}, {"RndRangeX", "0 50"}}),
            "CFlowerManager: only 1 of 4 bushes fit in the placing range after 100 passes of 1000 tries", 1, 4, 2},
        // Counts beyond what a bush can use are held at their bounds.
        {"a hundred thousand leaves a bush", kResources, generation({{"GenLeafs", "100000 100000"}}),
            "CFlowerManager: GenLeafs 100000 100000 held to 64 64: a bush takes at most 64 leaves", 2, 64, 2},
        {"thorns from 65 to 80", kResources, generation({{"GenTorns", "80 65"}}),
            "CFlowerManager: GenTorns 80 65 held to 64 64: a bush takes at most 64 thorns", 2, 4, 64},
        {"a million sections", kResources, generation({{"GenSection", "1000000"}}),
            "CFlowerManager: GenSection 1000000 held to 64: a bush takes at most 64 sections", 2, 4, 2, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFlowerManager made;
        made.SetTickClock([] { return kTicks; });
        loadParts(c.resources, &made);
        logged();
        generate(c.section, 9, &made);
        EXPECT_EQ(logged(), Lines{c.line});
        EXPECT_EQ(made.Bushes().size(), c.bushes);
        for (const CFlower& bush : made.Bushes()) {
            EXPECT_EQ(total(bush, leafCount), c.leaves);
            EXPECT_EQ(total(bush, thornCount), c.thorns);
            EXPECT_EQ(bush.sections.size(), c.sections);
        }
        // The garden goes on: it grows, is drawn (on the null video) and counts as finished
        // when empty.
        made.Spray({0, 0, 1000, 1000});
        made.Update(0.125f);
        made.Draw();
        if (c.bushes == 0)
            EXPECT_TRUE(made.IsFinished());
    }
}

// ---------------------------------------------------------------------------------------------
// The record

using RoseRecord = RoseTest;

// One bush of one section with one thorn and one leaf, and one leaf in the air: every value
// chosen apart from its neighbours so that a field out of place shows.
void smallGarden(CFlowerManager& garden, aImageManager& images, aAdvAnimManager& animations)
{
    CFlower bush;
    bush.name = "Trunk0";
    bush.trunk = images.GetImage("Trunk0", kGroup);
    bush.trunkWidth = 8;
    bush.trunkHeight = 20;
    bush.trunkHotSpot = {4, 0};
    bush.zoomNow = {0.5f, 0.25f};
    bush.zoomEnd = {1, 0.75f};
    bush.zoomBegin = {0.5f, 0.25f};
    bush.fullHeight = true;
    bush.growthRate = 0.5f;
    bush.bud.name = "Bud0";
    bush.bud.animation = *animations.GetAnimation("Bud0", kGroup);
    bush.bud.animation.Play();
    bush.bud.animation.SetFrame(2);
    bush.bud.hotSpot = {2, 4};
    bush.bud.bloomRate = 0.25f;
    RoseSection section;
    RoseThorn thorn;
    thorn.visible = true;
    thorn.name = "TornL0";
    thorn.hotSpot = {1, 1};
    thorn.place = 0.25f;
    section.thorns.push_back(thorn);
    RoseLeaf leaf;
    leaf.attached = true;
    leaf.side = 1;
    leaf.name = "LeafR0";
    leaf.animation = *animations.GetAnimation("LeafR0", kGroup);
    leaf.animation.Play();
    leaf.hotSpot = {-8, 2};
    leaf.place = 0.5f;
    leaf.openingRate = 2;
    leaf.lastDrawn = {112, 189};
    leaf.opened = 0.25f;
    leaf.tint = -0.5f;
    section.leaves.push_back(leaf);
    bush.sections.push_back(section);
    bush.trunkCentres = {4, 4};
    bush.position = {100, 200};
    bush.trunkLeft = 100;
    bush.trunkTop = 180;
    bush.sectionsDone = 0;
    bush.progress = 1;
    bush.dropWait = 0.5f;
    bush.offset = {-2, 3};
    bush.startZoom = {0.5f, 0.5f};
    bush.zoomSpan = {0.5f, 0.5f};
    bush.state = CFlower::kFullHeight;
    bush.solveCountdown = 0.0625f;
    bush.hotSpotRect = {102, 176, 4, 4};
    FallingLeaf falling;
    falling.name = "LeafR0";
    falling.position = {3, 4};
    falling.life = 0.5f;
    falling.spin = 0.25f;
    falling.tint = -0.5f;
    falling.velocity = {-10, 50};
    falling.centre = {-8, 2};
    bush.fallingLeaves.push_back(falling);
    garden.Bushes().push_back(bush);
}

// The small garden's record.
const Bytes kSmallGarden = {
    0x01, 0x00, 0x00, 0x00,                                  // one bush
    'T', 'r', 'u', 'n', 'k', '0', 0,                         // its trunk
    0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0xA0, 0x41,          // 8 x 20
    0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x00, 0x00,          // hot spot 4, 0
    0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E,          // zoom now 0.5, 0.25
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x40, 0x3F,          // zoom end 1, 0.75
    0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E,          // zoom begin 0.5, 0.25
    0x01,                                                    // full height
    0x00, 0x00, 0x00, 0x3F,                                  // growth rate 0.5
    'B', 'u', 'd', '0', 0,                                   // the bud
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00,                      // no ping-pong, forwards, frame 2
    0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0x40,          // hot spot 2, 4
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,          // zoom now 1, 1
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,          // zoom end
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,          // zoom begin
    0x00, 0x00, 0x80, 0x3E,                                  // bloom rate 0.25
    0x01, 0x00, 0x00, 0x00,                                  // one section
    0x01, 0x00, 0x00, 0x00,                                  //   one thorn
    0x01, 0x00, 'T', 'o', 'r', 'n', 'L', '0', 0,             //   visible, left
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,          //   hot spot 1, 1
    0x00, 0x00, 0x80, 0x3E,                                  //   place 0.25
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,  // six zooms 1
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,
    0x01, 0x00, 0x00, 0x00,                                  //   one leaf
    0x01, 0x01, 'L', 'e', 'a', 'f', 'R', '0', 0,             //   attached, right
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                      //   its animation at frame 0
    0x00, 0x00, 0x00, 0xC1, 0x00, 0x00, 0x00, 0x40,          //   hot spot -8, 2
    0x00, 0x00, 0x00, 0x3F,                                  //   place 0.5
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,  // six zooms 1
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,
    0x00, 0x00, 0x00, 0x40,                                  //   opening rate 2
    0x00, 0x00, 0xE0, 0x42, 0x00, 0x00, 0x3D, 0x43,          //   last drawn 112, 189
    0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x00, 0x00,          //   opened 0.25, reopened 0
    0x00, 0x00, 0x00, 0xBF,                                  //   tint -0.5
    0x02, 0x00, 0x00, 0x00,                                  // two trunk centres
    0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0x80, 0x40,          //   4, 4
    0x00, 0x00, 0xC8, 0x42, 0x00, 0x00, 0x48, 0x43,          // position 100, 200
    0x00, 0x00, 0xC8, 0x42, 0x00, 0x00, 0x34, 0x43,          // trunk left 100, top 180
    0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,          // sections done 0, mode 2
    0x00, 0x00, 0x80, 0x3F,                                  // progress 1
    0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00,          // drop wait 0.5, timer 0
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,          // room scale 1, 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,          // previous offset 0, 0
    0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x40, 0x40,          // offset -2, 3
    0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,          // global zoom 1, 1
    0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F,          // start zoom 0.5, 0.5
    0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F,          // zoom span 0.5, 0.5
    0x02, 0x00, 0x00, 0x00, 0x00,                            // state 2, not bloomed
    0x00, 0x00, 0x80, 0x3D,                                  // solve countdown 0.0625
    0x66, 0x00, 0xB0, 0x00, 0x04, 0x00, 0x04, 0x00,          // hot spot rectangle 102, 176, 4, 4
    0x01, 0x00, 0x00, 0x00,                                  // one leaf in the air
    'L', 'e', 'a', 'f', 'R', '0', 0,
    0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x40,          //   at 3, 4
    0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00,          //   life 0.5, angle 0
    0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x00, 0xBF,          //   spin 0.25, tint -0.5
    0x00, 0x00, 0x20, 0xC1, 0x00, 0x00, 0x48, 0x42,          //   velocity -10, 50
    0x00, 0x00, 0x00, 0xC1, 0x00, 0x00, 0x00, 0x40,          //   centre -8, 2
};

TEST_F(RoseRecord, ASmallGardenWritesItsFieldsInOrder)
{
    smallGarden(garden, images(), animations());
    EXPECT_EQ(saved(garden), kSmallGarden);
}

TEST_F(RoseRecord, AGardenLoadedIntoAFreshManagerSavesTheSameBytes)
{
    loadParts();
    generate(generation(), 21);
    // Some way into its growth: the first section grown, leaves open, one bush sprayed again.
    garden.Draw();
    garden.Spray({-1000, -1000, 30000, 30000});
    for (int frame = 0; frame < 12; ++frame)
        garden.Update(0.125f);
    garden.Draw();

    for (const Bytes& record : {kSmallGarden, saved(garden)}) {
        CFlowerManager fresh;
        loadParts(kResources, &fresh);
        aByteReader in(record.data(), record.size());
        ASSERT_TRUE(fresh.Load(in, &images(), &animations(), kGroup));
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(saved(fresh), record);
        // The pictures are found again by their names, and the bushes take the manager's sounds.
        const CFlower& bush = fresh.Bushes().front();
        EXPECT_EQ(bush.trunk, images().GetImage("Trunk0", kGroup));
        EXPECT_EQ(bush.growSound, growSound.get());
        EXPECT_TRUE(bush.bud.animation.IsPlaying());
    }
}

TEST_F(RoseRecord, ARecordCutShortLoadsNothingAndChangesNothing)
{
    smallGarden(garden, images(), animations());
    const Bytes record = saved(garden);
    CFlowerManager other;
    loadParts(kResources, &other);
    generate(generation(), 4, &other);
    const Bytes before = saved(other);
    for (std::size_t length = 0; length < record.size(); ++length) {
        aByteReader in(record.data(), length);
        ASSERT_FALSE(other.Load(in, &images(), &animations(), kGroup)) << length;
        ASSERT_EQ(saved(other), before) << length;
    }
}

TEST_F(RoseRecord, CountsThatCannotFitInTheBytesLeftAreRefusedBeforeAnythingIsMade)
{
    const struct {
        const char* what;
        std::size_t at;  // where the count is patched into the small garden's record
    } counts[] = {{"bushes", 0}, {"sections", 103}, {"thorns", 107}, {"leaves", 156}, {"trunk centres", 235},
        {"falling leaves", 348}};
    for (const auto& count : counts) {
        SCOPED_TRACE(count.what);
        Bytes record = kSmallGarden;
        for (int i = 0; i < 4; ++i)
            record[count.at + static_cast<std::size_t>(i)] = i == 3 ? 0x7F : 0xFF;
        CFlowerManager fresh;
        aByteReader in(record.data(), record.size());
        EXPECT_FALSE(fresh.Load(in, &images(), &animations(), kGroup));
        EXPECT_TRUE(fresh.Bushes().empty());
        // Refused as it was read: nothing after it was.
        EXPECT_TRUE(in.failed());
        EXPECT_EQ(in.position(), count.at);
    }
}

TEST_F(RoseRecord, NamesNotFoundLeaveThePartsWithoutPicturesAndTheBushUndrawn)
{
    smallGarden(garden, images(), animations());
    Bytes record = saved(garden);
    // "Trunk0" becomes "Trunk9", "TornL0" "TornL9".
    record[9] = '9';
    record[118] = '9';
    CFlowerManager fresh;
    loadParts(kResources, &fresh);
    logged();
    aByteReader in(record.data(), record.size());
    ASSERT_TRUE(fresh.Load(in, &images(), &animations(), kGroup));
    const CFlower& bush = fresh.Bushes().front();
    EXPECT_EQ(bush.trunk, nullptr);
    EXPECT_EQ(bush.sections[0].thorns.front().image, nullptr);
    EXPECT_NE(bush.sections[0].leaves.front().animation.GetCurrentBlock(), nullptr);
    fresh.Draw();
    fresh.Draw();
    EXPECT_EQ(logged(), (Lines{"CFlowerManager: the bush \"Trunk9\" has no trunk picture and is not drawn"}));

    // With its trunk found, the bush is drawn without the thorn that has no picture.
    record[9] = '0';
    aByteReader again(record.data(), record.size());
    ASSERT_TRUE(fresh.Load(again, &images(), &animations(), kGroup));
    EXPECT_EQ(fresh.Bushes().front().sections[0].thorns.front().image, nullptr);
    fresh.Draw();
    EXPECT_EQ(logged(), Lines{});
    // The bud's box on the trunk top (180), centred on its row (104), offset by (-2, 3).
    EXPECT_EQ(fresh.Bushes().front().hotSpotRect, (aRect16{100, 179, 4, 4}));
}

} // namespace
