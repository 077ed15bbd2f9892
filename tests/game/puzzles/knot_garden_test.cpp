// The rose garden played through the puzzle-room driver on a garden of two bushes: sprayed to the
// end (final picture faded in, then the win item), the spray's clicks, the right button putting
// it back, the scales it refuses, Solve, and its record saved, loaded into a fresh room and
// saved again.
#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "rose_garden_fixture.h"
#include "saved_record.h"

#include <gtest/gtest.h>

namespace game_testing {
namespace {

int liveParticles(const aParticleSystem* system)
{
    int count = 0;
    for (const aParticleSystem::Particle* p = system ? system->liveParticles() : nullptr; p; p = p->next)
        ++count;
    return count;
}

class KnotGardenTest : public RoseGardenTest {
protected:
    bool played(const char* name)
    {
        aSound* s = hub.GetSoundManager()->GetSound(name, "Garden");
        return s && s->getChannel() != -1;
    }
    void stopSounds()
    {
        for (const char* name : {"hiss", "leaf_unfurl", "rose_grow", "rose_growed"})
            hub.GetSoundManager()->GetSound(name, "Garden")->stop();
    }
    // Solved, then grown and bloomed: the frames from the one that found the garden finished to
    // the one that completed it.
    int finishingFrames()
    {
        step(0, 0);
        room->Solve();
        for (int i = 0; i < 2000 && garden().GetPhase() == CKnotGardenPuzzle::kGrowing; ++i)
            step(0, 0);
        EXPECT_EQ(garden().GetPhase(), CKnotGardenPuzzle::kFinishing);
        int frames = 0;
        while (garden().GetPhase() == CKnotGardenPuzzle::kFinishing && frames < 200) {
            step(0, 0);
            ++frames;
        }
        return frames;
    }
    // Sprays until the garden is complete or the frames run out; the frames it took.
    int playToTheEnd(int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (garden().GetPhase() == CKnotGardenPuzzle::kComplete)
                return i;
            if (i % 10 == 0 && garden().GetPhase() == CKnotGardenPuzzle::kGrowing && sprayEveryBush())
                continue;
            step(0, 0);
        }
        return limit;
    }
};

TEST_F(KnotGardenTest, SprayingEveryBushToBloomFadesInTheFinalPictureThenShowsTheWinItem)
{
    random_seed(11);
    startGarden();
    ASSERT_EQ(garden().GetGarden().Bushes().size(), 2u);
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);
    step(0, 0);
    carry("SPRAY");
    ASSERT_EQ(room->GetItemOnCursor(), itemOf("SPRAY"));

    // A bush grows a section per spray: two sprays to full height, a third to bloom.
    CFlower& first = garden().GetGarden().Bushes().front();
    const auto [x, y] = target(first);
    step(x, y, kPressed);
    EXPECT_EQ(first.state, CFlower::kGrowing);
    EXPECT_TRUE(played("rose_grow"));
    EXPECT_TRUE(played("hiss"));

    const int frames = playToTheEnd();
    ASSERT_LT(frames, 3000);
    for (const CFlower& bush : garden().GetGarden().Bushes())
        EXPECT_TRUE(bush.bloomed);
    // The spray was taken away when the garden had bloomed; the final picture faded in.
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(visible("SPRAY"));
    EXPECT_TRUE(visible("#N_FINAL"));
    EXPECT_FALSE(visible("GAME_COMPLETE"));
    step(0, 0);
    EXPECT_TRUE(visible("GAME_COMPLETE"));
    EXPECT_TRUE(itemOf("GAME_COMPLETE")->IsWon());
    keepForFuzzing("garden_complete", saved());
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
}

TEST_F(KnotGardenTest, TheFinalPictureFadesInOverOneSecond)
{
    startGarden(true);
    // 50 frames of 0.02 s use the second up (a 51st when the sum of the floats falls short of
    // it); the frame after drops the fade and completes the room.
    const int frames = finishingFrames();
    EXPECT_GE(frames, 51);
    EXPECT_LE(frames, 52);
    EXPECT_TRUE(visible("#N_FINAL"));
}

TEST_F(KnotGardenTest, WithoutAFinalPictureTheRoomCompletesInTheNextFrame)
{
    startGarden(false);
    EXPECT_EQ(finishingFrames(), 1);
}

TEST_F(KnotGardenTest, OnlyTheSprayOnTheCursorSpraysOncePerPressWithItsHissAndBursts)
{
    startGarden();
    step(0, 0);
    CFlower& first = garden().GetGarden().Bushes().front();
    const auto [x, y] = target(first);

    // Another item on the cursor: no spray.
    carry("PEBBLE");
    step(x, y, kPressed);
    EXPECT_EQ(first.state, CFlower::kWaiting);
    EXPECT_FALSE(played("hiss"));
    room->SetItemOnCursor(nullptr, nullptr, nullptr);

    // A press far from every bush still hisses and fires both bursts at the mouse.
    carry("SPRAY");
    step(380, 280, kPressed);
    EXPECT_TRUE(played("hiss"));
    EXPECT_GT(liveParticles(garden().GetSprayBurst(0)), 0);
    EXPECT_GT(liveParticles(garden().GetSprayBurst(1)), 0);
    EXPECT_EQ(first.state, CFlower::kWaiting);
    // The rectangle follows the mouse, centred on it.
    EXPECT_EQ(garden().GetSprayRect().x, 360);
    EXPECT_EQ(garden().GetSprayRect().y, 260);

    // Held down over the bush: no spray; a press: one.
    stopSounds();
    step(x, y, kHeld);
    EXPECT_EQ(first.state, CFlower::kWaiting);
    step(x, y, kReleased);
    step(x, y, kPressed);
    EXPECT_EQ(first.state, CFlower::kGrowing);
    EXPECT_TRUE(played("hiss"));
}

TEST_F(KnotGardenTest, ARightPressPutsTheSprayBackWhereItStartedShiftedByTheRoomOffset)
{
    startGarden();
    room->SetOffset(aVector2{30, 10}, nullptr);
    step(0, 0);
    carry("SPRAY");
    step(100, 100);
    step(100, 100, kUp, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(visible("SPRAY"));
    EXPECT_EQ(itemOf("SPRAY")->GetPosition().x, 380);
    EXPECT_EQ(itemOf("SPRAY")->GetPosition().y, 30);
    // The bushes follow the room's offset.
    EXPECT_EQ(garden().GetGarden().Bushes().front().offset.x, 30);
}

TEST_F(KnotGardenTest, ScalesOutsideAHalfToOneAreIgnoredByTheRoomToo)
{
    startGarden();
    const float bx = garden().GetGarden().Bushes().front().position.x;
    for (const aVector2 scale : {aVector2{0.4f, 0.4f}, aVector2{1.2f, 1.0f}}) {
        room->SetScale(scale, false);
        EXPECT_EQ(room->GetScale().x, 1.0f);
        EXPECT_EQ(garden().GetGarden().Bushes().front().position.x, bx);
    }
    room->SetScale(aVector2{0.5f, 0.5f}, false);
    EXPECT_EQ(room->GetScale().x, 0.5f);
    EXPECT_NE(garden().GetGarden().Bushes().front().position.x, bx);
}

TEST_F(KnotGardenTest, SolveTakesTheSprayAtOnceAndCompletesOnlyWhenEveryBushHasBloomed)
{
    startGarden();
    step(0, 0);
    carry("SPRAY");
    room->Solve();
    keepForFuzzing("garden_solving", saved());
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(visible("SPRAY"));
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_EQ(garden().GetPhase(), CKnotGardenPuzzle::kGrowing);
    for (int i = 0; i < 2000 && garden().GetPhase() != CKnotGardenPuzzle::kComplete; ++i) {
        step(0, 0);
        if (garden().GetPhase() == CKnotGardenPuzzle::kGrowing)
            EXPECT_FALSE(visible("GAME_COMPLETE"));
    }
    step(0, 0);
    EXPECT_TRUE(visible("GAME_COMPLETE"));
    for (const CFlower& bush : garden().GetGarden().Bushes())
        EXPECT_TRUE(bush.bloomed);
}

TEST_F(KnotGardenTest, WithoutItsSoundsBurstsSprayAndWinItemTheGardenStillGrowsToItsEndSayingEachOnce)
{
    bare = true;
    logged();
    startGarden();
    for (int i = 0; i < 3; ++i)
        step(0, 0);
    room->Solve();
    for (int i = 0; i < 2000 && garden().GetPhase() != CKnotGardenPuzzle::kComplete; ++i)
        step(0, 0);
    step(0, 0);
    EXPECT_EQ(garden().GetPhase(), CKnotGardenPuzzle::kComplete);
    EXPECT_TRUE(visible("#N_FINAL"));
    EXPECT_EQ(loggedFrom("KnotGardenPuzzle: "), (Lines{
                         "KnotGardenPuzzle: Room 'Garden' has no sound 'hiss'",
                         "KnotGardenPuzzle: Room 'Garden' has no sound 'leaf_unfurl'",
                         "KnotGardenPuzzle: Room 'Garden' has no sound 'rose_grow'",
                         "KnotGardenPuzzle: Room 'Garden' has no sound 'rose_growed'",
                         "KnotGardenPuzzle: Room 'Garden' has no item 'SPRAY'",
                         "KnotGardenPuzzle: Room 'Garden' has no particles 'SprayRose1'",
                         "KnotGardenPuzzle: Room 'Garden' has no particles 'SprayRose2'",
                         "KnotGardenPuzzle: Room 'Garden' has no item 'GAME_COMPLETE'",
                     }));
}

// A trunk or bud part without a grow time that lets it finish (no section of its own, a section
// without GrowTime, a rate of 0 or none at all) would keep its bushes growing or blooming for
// ever, even after Solve: it is said once and a rate that finishes is used.
struct RateCase {
    const char* what;
    std::string cut;      // taken out of the fixture's parts
    std::string instead;  // and put in its place
    const char* line;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.what; }

class KnotGardenRateTest : public KnotGardenTest, public testing::WithParamInterface<RateCase> {
protected:
    std::string sections() const
    {
        std::string resources = kResources;
        const RateCase& c = GetParam();
        const std::size_t at = resources.find(c.cut);
        EXPECT_NE(at, std::string::npos);
        resources.replace(at, c.cut.size(), c.instead);
        return resources + kGeneration + kOptions;
    }
    Lines gardenLines() { return loggedFrom("CFlowerManager: "); }
};

TEST_P(KnotGardenRateTest, APartWithoutAGrowTimeThatFinishesIsSaidOnceAndTheGardenStillCompletesByPlayAndBySolve)
{
    const RateCase& c = GetParam();
    random_seed(3);
    logged();
    startGarden(true, sections());
    EXPECT_EQ(gardenLines(), Lines{c.line});
    ASSERT_EQ(garden().GetGarden().Bushes().size(), 2u);

    // Played: every bush grows and blooms.
    step(0, 0);
    carry("SPRAY");
    EXPECT_LT(playToTheEnd(), 3000);
    EXPECT_EQ(garden().GetPhase(), CKnotGardenPuzzle::kComplete);
    step(0, 0);
    EXPECT_TRUE(visible("GAME_COMPLETE"));

    // Solved: a new garden of the same parts finishes by itself.
    room->Reset();
    EXPECT_EQ(gardenLines(), Lines{c.line});
    room->Enter("Case", nullptr);
    step(0, 0);
    room->Solve();
    keepForFuzzing(std::string("garden_bad_") + c.what, saved());
    for (int i = 0; i < 2000 && garden().GetPhase() != CKnotGardenPuzzle::kComplete; ++i)
        step(0, 0);
    EXPECT_EQ(garden().GetPhase(), CKnotGardenPuzzle::kComplete);
    for (const CFlower& bush : garden().GetGarden().Bushes())
        EXPECT_TRUE(bush.bloomed);
}

const std::string kTrunkSection = "[RES_TRUNK0]\nHotSpot=10 100\nZoomBegin=1 1\nZoomEnd=1 1\nGrowTime=2\n";
const std::string kBudSection = "[RES_BUD0]\nHotSpot=8 16\nZoomBegin=1 1\nZoomEnd=1 1\nGrowTime=1\n";

INSTANTIATE_TEST_SUITE_P(Cases, KnotGardenRateTest,
    testing::Values(RateCase{"trunk_section_missing", kTrunkSection, "", "CFlowerManager: Don't find TRUNK0 resource section"},
        RateCase{"trunk_without_GrowTime", kTrunkSection, "[RES_TRUNK0]\nHotSpot=10 100\n",
            "CFlowerManager: TRUNK0 has no GrowTime; 0.25 used"},
        RateCase{"trunk_GrowTime_0", kTrunkSection, "[RES_TRUNK0]\nHotSpot=10 100\nGrowTime=0\n",
            "CFlowerManager: TRUNK0 GrowTime 0 would never finish; 0.25 used"},
        RateCase{"bud_section_missing", kBudSection, "", "CFlowerManager: Don't find BUD0 resource section"},
        RateCase{"bud_without_GrowTime", kBudSection, "[RES_BUD0]\nHotSpot=8 16\n",
            "CFlowerManager: BUD0 has no GrowTime; 0.05 used"},
        RateCase{"bud_GrowTime_nan", kBudSection, "[RES_BUD0]\nHotSpot=8 16\nGrowTime=nan\n",
            "CFlowerManager: BUD0 GrowTime nan would never finish; 0.05 used"}),
    [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.what); });

// A count of parts beyond what a garden can use is held at its bound and said at every Reset:
// the room is ready at once however large the number (looked up one by one, 2147483647 trunks
// held the frame that entered the room for minutes), and grows from the parts it has.
class KnotGardenPartCountTest : public KnotGardenRateTest {};

TEST_P(KnotGardenPartCountTest, ACountBeyondItsBoundIsSaidAndTheGardenGrowsFromThePartsItHas)
{
    const RateCase& c = GetParam();
    logged();
    startGarden(true, sections());
    EXPECT_EQ(gardenLines(), Lines{c.line});
    const CFlowerManager& parts = garden().GetGarden();
    EXPECT_EQ(parts.TrunkParts().size(), 1u);
    EXPECT_EQ(parts.BudParts().size(), 1u);
    EXPECT_EQ(parts.LeafParts().size(), 1u);
    EXPECT_EQ(parts.ThornParts().size(), 1u);
    ASSERT_EQ(parts.Bushes().size(), 2u);

    room->Reset();
    EXPECT_EQ(gardenLines(), Lines{c.line});
    room->Enter("Case", nullptr);
    step(0, 0);
    room->Solve();
    for (int i = 0; i < 2000 && garden().GetPhase() != CKnotGardenPuzzle::kComplete; ++i)
        step(0, 0);
    EXPECT_EQ(garden().GetPhase(), CKnotGardenPuzzle::kComplete);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnotGardenPartCountTest,
    testing::Values(RateCase{"TrunkCount_2147483647", "TrunkCount=1", "TrunkCount=2147483647",
                        "CFlowerManager: Room 'Garden' has TrunkCount 2147483647: held to 64"},
        RateCase{"BudCount_65", "BudCount=1", "BudCount=65",
            "CFlowerManager: Room 'Garden' has BudCount 65: held to 64"},
        RateCase{"LeafCount_100000", "LeafCount=1", "LeafCount=100000",
            "CFlowerManager: Room 'Garden' has LeafCount 100000: held to 64"},
        RateCase{"TornsCount_2147483647", "TornsCount=1", "TornsCount=2147483647",
            "CFlowerManager: Room 'Garden' has TornsCount 2147483647: held to 64"}),
    [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.what); });

// Generation keys beyond what a bush can use are held at their bounds: the garden stays small
// enough to grow, play, save and load at once.
TEST_F(KnotGardenTest, GenerationKeysBeyondTheirBoundsGrowABoundedGardenThatSavesAndLoads)
{
    std::string sections = std::string(kResources) + kGeneration + kOptions;
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"GenLeafs=2 2", "GenLeafs=1000 1000"},
             {"GenTorns=2 2", "GenTorns=5 2000000000"}, {"GenSection=2", "GenSection=100000"}})
        sections.replace(sections.find(key), key.size(), value);
    logged();
    startGarden(true, sections);
    EXPECT_EQ(loggedFrom("CFlowerManager: "), (Lines{"CFlowerManager: GenLeafs 1000 1000 held to 64 64: a bush takes at most 64 leaves",
                         "CFlowerManager: GenTorns 5 2000000000 held to 5 64: a bush takes at most 64 thorns",
                         "CFlowerManager: GenSection 100000 held to 64: a bush takes at most 64 sections"}));
    ASSERT_EQ(garden().GetGarden().Bushes().size(), 2u);
    for (const CFlower& bush : garden().GetGarden().Bushes()) {
        EXPECT_EQ(bush.sections.size(), 64u);
        std::size_t leaves = 0, thorns = 0;
        for (const RoseSection& section : bush.sections) {
            leaves += section.leaves.size();
            thorns += section.thorns.size();
        }
        EXPECT_EQ(leaves, 64u);
        EXPECT_GE(thorns, 5u);
        EXPECT_LT(thorns, 64u);
    }
    step(0, 0);
    room->Solve();
    for (int i = 0; i < 20; ++i)
        step(0, 0);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("garden_bad_generation_beyond_its_bounds", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

TEST_F(KnotGardenTest, AGardenSavedMidwayLoadsIntoAFreshRoomAndSavesTheSameBytes)
{
    random_seed(5);
    startGarden();
    step(0, 0);
    carry("SPRAY");
    sprayEveryBush();
    for (int i = 0; i < 20; ++i)
        step(0, 0);
    sprayEveryBush();
    // Long enough for a finished section to drop its leaves: some are falling.
    for (int i = 0; i < 60; ++i)
        step(0, 0);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("garden_midway", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& loaded = static_cast<CKnotGardenPuzzle&>(*fresh);
    EXPECT_EQ(loaded.GetPhase(), garden().GetPhase());
    ASSERT_EQ(loaded.GetGarden().Bushes().size(), 2u);
    EXPECT_EQ(loaded.GetGarden().Bushes().front().state, garden().GetGarden().Bushes().front().state);

    // A record cut short, or with a phase that is none, changes nothing.
    EXPECT_EQ(reloaded(std::vector<u8>(bytes.begin(), bytes.end() - 3)), nullptr);
}

} // namespace
} // namespace game_testing
