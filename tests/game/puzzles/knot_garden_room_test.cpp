// The bird feeding played through the puzzle-room driver in a room of 400 x 300 with two hidden
// feeders (20 x 20), the bucket and its water, and three birds whose animations are sprite runs of
// four frames at 0.1 s played once, resting 5 s between them and staying away 0.1 s: the feeders
// filled one click each (the birds still until the last has started), the bucket put back beside
// them or by itself, the bird's round of animations, catches with their countdown scripts, two
// catches within one fade never counting below 0, Solve, the grip point of the dragged bucket, the
// feeder drawn from the bottom up, rooms missing their parts, and the record: saved, loaded into a
// reset room and saved again, every cut and every impossible value refused.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/knot_garden_room.h"
#include "frame_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace game_testing {
namespace {

using Bird = CAniBird;

struct BirdOptions {
    // The birds listed in BirdAni; those in `unwritten` have no section.
    std::vector<std::string> birds = {"BIRD1", "BIRD2", "BIRD3"};
    std::vector<std::string> unwritten;
    // Feeders listed, and those of them the room has no item for.
    std::vector<std::string> feeders = {"FEEDER1", "FEEDER2"};
    std::vector<std::string> missingItems;
    bool options = true;
    bool sound = true;
    bool hotSpots = true;
    // BIRD2's pecking item: a sprite run (""), an animation of no frames ("noframes") or a
    // particle system the room lacks ("noparticles").
    std::string peck2;
};

// Where bird b (from 1) stands, and its picture's middle.
int gardenBirdX(int b) { return 60 * b; }
constexpr int kGardenBirdY = 80;

class BirdFeedingTest : public PuzzleDriver {
protected:
    explicit BirdFeedingTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : PuzzleDriver("Birds", video)
    {
        for (int n = 1; n <= 5; ++n)
            personages.byName["Orvek"].scripts["#H_BIRDCOUNT" + std::to_string(n)];
    }

    CKnotGardenRoom& startRoom(const BirdOptions& o = {})
    {
        const auto has = [&](const std::string& n) {
            return std::find(o.missingItems.begin(), o.missingItems.end(), n) == o.missingItems.end();
        };
        picture("background", 400, 300);
        picture("bucket", 16, 16, 0xFF2040C0);
        picture("water", 16, 8, 0xFF4080FF);
        picture("FEEDER1", 20, 20, 0xFFC08040);
        picture("FEEDER2", 20, 20, 0xFFC08040);
        picture("birdframes", 64, 16, 0xFF804020);
        std::string animations;
        if (has("BUCKET"))
            item("BUCKET", 20, 20, "bucket", "IsQuestItem=Cursor\n");
        if (has("WATER"))
            item("WATER", 40, 20, "water", "IsQuestItem=None\n");
        if (has("FEEDER1"))
            item("FEEDER1", 100, 200, "FEEDER1", "IsQuestItem=None\nVisible=0\n");
        if (has("FEEDER2"))
            item("FEEDER2", 200, 200, "FEEDER2", "IsQuestItem=None\nVisible=0\n");
        if (has("BIRD_PUZZLE"))
            item("BIRD_PUZZLE", 380, 280, "bucket", "IsQuestItem=None\nVisible=0\n");
        std::string sections;
        if (o.options) {
            std::string feeders, birds;
            for (const std::string& f : o.feeders)
                feeders += (feeders.empty() ? "" : ", ") + f;
            for (const std::string& b : o.birds)
                birds += (birds.empty() ? "" : ", ") + b;
            sections += "[KnotGardenOptions]\nstrVEDRO=BUCKET\nstrVODA=WATER\nFeeders=" + feeders + "\nBirdAni=" + birds
                + "\n";
        }
        for (std::size_t i = 0; i < o.birds.size(); ++i) {
            const std::string& b = o.birds[i];
            const std::string stem = "B" + std::to_string(i + 1);
            for (const char* kind : {"_IN", "_PECK", "_OUT"}) {
                const std::string itemName = stem + kind;
                if (!has(itemName))
                    continue;
                if (itemName == "B2_PECK" && o.peck2 == "noframes")
                    animatedItem(itemName, 0, 0, "nosuchanimation", "IsQuestItem=None\n", "animation");
                else if (itemName == "B2_PECK" && o.peck2 == "noparticles")
                    particleItem(itemName, 0, 0, "nosuchparticles", "IsQuestItem=None\n");
                else {
                    // One animation of its own per item, named like the item's object.
                    std::string anim = "fly_" + itemName;
                    std::transform(anim.begin(), anim.end(), anim.begin(),
                        [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
                    animations += "[" + anim + "]\nTextureName=birdframes\nRectFirstSprite=0 0 16 16\nFramesCount=4\n"
                        + "AnimSpeed=0.1\nAnimMode=0\n";
                    animatedItem(itemName, 0, 0, anim, "IsQuestItem=None\n", "animation");
                }
            }
            if (std::find(o.unwritten.begin(), o.unwritten.end(), b) != o.unwritten.end())
                continue;
            sections += "[" + b + "]\nRes=" + stem + "_IN, " + stem + "_PECK " + stem + "_OUT\nPos="
                + std::to_string(gardenBirdX(static_cast<int>(i) + 1) - 8) + " " + std::to_string(kGardenBirdY - 8)
                + "\nHideMinMax=0.1 0.1\nStayMinMax=5 5\n";
        }
        write(data() + "animations.ini", animations);
        if (o.hotSpots)
            sections += "[HotSpot]\nBUCKET=8 12\n";
        if (o.sound)
            sound("feed_full");
        start("KnotGardenRoom", sections);
        return birds();
    }

    CKnotGardenRoom& birds() { return static_cast<CKnotGardenRoom&>(*room); }
    Bird& bird(int b) { return birds().GetBirds().at(static_cast<std::size_t>(b - 1)); }
    float fill(int f) { return birds().GetFeeders().at(static_cast<std::size_t>(f - 1)).fill; }

    bool played()
    {
        aSound* s = hub.GetSoundManager()->GetSound("feed_full", name);
        return s && s->getChannel() != -1;
    }
    void hush()
    {
        if (aSound* s = hub.GetSoundManager()->GetSound("feed_full", name))
            s->stop();
    }
    // The bucket on the cursor, and a click on each feeder in turn.
    void fillFeeders()
    {
        carry("BUCKET");
        click(110, 210);
        click(210, 210);
        ASSERT_TRUE(birds().AllFeedersFilled());
    }
    // Frames until bird b shows a picture (resting after its arrival); false when it never does.
    bool waitShown(int b, int limit = 500)
    {
        for (int i = 0; i < limit; ++i) {
            if (bird(b).phase == Bird::kRestingBeforePeck)
                return true;
            frame(0, 0);
        }
        return false;
    }
    // A left press on bird b's picture, and the frame after with the button released.
    void clickBird(int b) { click(gardenBirdX(b), kGardenBirdY); }
    // Frames until bird b's fade is over.
    void waitCaught(int b, int limit = 200)
    {
        for (int i = 0; i < limit && bird(b).phase == Bird::kCaught; ++i)
            frame(0, 0);
    }
    // The countdown scripts handed to the personage.
    Lines counted()
    {
        Lines lines;
        for (const std::string& call : personages.byName["Orvek"].calls)
            if (call.find("#H_BIRDCOUNT") != std::string::npos)
                lines.push_back(call);
        return lines;
    }
    static Lines script(int n)
    {
        const std::string item = "#H_BIRDCOUNT" + std::to_string(n);
        return {"SetFocusedItem " + item, "OnPickFocusedItem " + item};
    }
    Lines roomLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("KnotGardenRoom: ", 0) == 0 || line.rfind("CAniBird", 0) == 0
                || line.rfind("CHotSpotManager", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // A fresh room as a continued game has it (loaded, initialised, reset) that took the record;
    // null when it refused it.
    std::unique_ptr<CRoomBase> continued(const std::vector<u8>& bytes)
    {
        std::unique_ptr<CRoomBase> fresh = freshReset();
        if (!loadRecord(*fresh, bytes))
            return nullptr;
        return fresh;
    }
};

Lines concat(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(BirdFeedingTest, StartsWithEmptyFeedersBirdsAwayAndNoSolveOfItsOwn)
{
    startRoom();
    EXPECT_EQ(room->GetClassName(), "KnotGardenRoom");
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_EQ(birds().GetCountdown(), 5);
    ASSERT_EQ(birds().GetFeeders().size(), 2u);
    EXPECT_EQ(fill(1), -1);
    EXPECT_FALSE(birds().AllFeedersFilled());
    ASSERT_EQ(birds().GetBirds().size(), 3u);
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(bird(b).phase, Bird::kAway);
        EXPECT_EQ(bird(b).current, -1);
        EXPECT_EQ(bird(b).items.size(), 3u);
        EXPECT_FLOAT_EQ(bird(b).hideLeft, 0.1f);
        EXPECT_FLOAT_EQ(bird(b).stayTime, 5);
    }
    // Hidden, at the bird's place, drawn last and so hit first.
    EXPECT_FALSE(visible("B1_IN"));
    EXPECT_EQ(itemOf("B1_PECK")->GetPosition().x, gardenBirdX(1) - 8);
    EXPECT_EQ(itemOf("B1_PECK")->GetPosition().y, kGardenBirdY - 8);
    const CSpyItemManager& items = *room->GetItemManager();
    EXPECT_EQ(items.GetAt(items.GetCount() - 1), itemOf("B3_OUT"));
}

TEST_F(BirdFeedingTest, EachClickOnAnEmptyFeederFillsItInASecondAndTheBirdsWaitForTheLast)
{
    startRoom();
    carry("BUCKET");
    EXPECT_FALSE(visible("WATER"));
    hush();
    // Started in the frame of the press, a frame's time in by the release.
    click(110, 210);
    EXPECT_FLOAT_EQ(fill(1), kDt);
    EXPECT_TRUE(played());
    // Others are still empty: the bucket stays on the cursor.
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("BUCKET"));
    // A second later the first feeder is full and shown, and with one feeder still empty no
    // bird has moved.
    frames(60);
    EXPECT_EQ(fill(1), 1.0f);
    EXPECT_TRUE(visible("FEEDER1"));
    EXPECT_FALSE(visible("FEEDER2"));
    EXPECT_FALSE(birds().AllFeedersFilled());
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(bird(b).phase, Bird::kAway);
        EXPECT_FLOAT_EQ(bird(b).hideLeft, 0.1f);
    }

    // The last one: filled, and the bucket goes back to its place; the water stays away.
    hush();
    click(210, 210);
    EXPECT_GT(fill(2), 0.0f);
    EXPECT_TRUE(played());
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(visible("BUCKET"));
    EXPECT_EQ(itemOf("BUCKET")->GetPosition().x, 20);
    EXPECT_FALSE(visible("WATER"));
    // Filling counts as filled: the bucket is not taken again, and the birds start at once.
    EXPECT_TRUE(birds().AllFeedersFilled());
    EXPECT_FALSE(room->PickItemToCursor(itemOf("BUCKET")));
    EXPECT_LT(bird(1).hideLeft, 0.1f);
}

// A full feeder is no empty one: a click on it is a click beside them.
TEST_F(BirdFeedingTest, AClickOnAFullFeederPutsTheBucketBackAsAClickBesideTheEmptyOnes)
{
    startRoom();
    carry("BUCKET");
    click(110, 210);
    frames(60);
    ASSERT_TRUE(visible("FEEDER1"));
    hush();
    click(110, 210);
    EXPECT_FALSE(played());
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(visible("BUCKET"));
    EXPECT_TRUE(visible("WATER"));
    EXPECT_EQ(fill(2), -1);
}

TEST_F(BirdFeedingTest, AClickBesideEveryEmptyFeederPutsTheBucketBackShiftedByTheOffsetAndShowsTheWater)
{
    startRoom();
    room->SetOffset({30, 10}, nullptr);
    carry("BUCKET");
    EXPECT_FALSE(visible("WATER"));
    click(300, 100);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(visible("BUCKET"));
    EXPECT_EQ(itemOf("BUCKET")->GetPosition().x, 50);
    EXPECT_EQ(itemOf("BUCKET")->GetPosition().y, 30);
    EXPECT_TRUE(visible("WATER"));
    EXPECT_EQ(fill(1), -1);
    EXPECT_EQ(fill(2), -1);
}

TEST_F(BirdFeedingTest, ABucketOnTheCursorOnceEveryFeederIsFilledGoesBackByItself)
{
    startRoom();
    fillFeeders();
    frame(0, 0);
    room->SetItemOnCursor(itemOf("BUCKET"), nullptr, nullptr);
    ASSERT_EQ(room->GetItemOnCursor(), itemOf("BUCKET"));
    frame(0, 0);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(visible("BUCKET"));
    EXPECT_FALSE(visible("WATER"));
}

TEST_F(BirdFeedingTest, ABirdArrivesRestsPecksRestsAndLeavesThenStaysAwayAgain)
{
    startRoom();
    fillFeeders();
    // The phases bird 1 passes through, and the picture it shows in each.
    std::vector<std::pair<i32, std::string>> seen;
    const char* names[] = {"B1_IN", "B1_PECK", "B1_OUT"};
    for (int i = 0; i < 1200 && seen.size() < 8; ++i) {
        frame(0, 0);
        std::string shown;
        for (const char* n : names)
            if (visible(n))
                shown += n;
        if (seen.empty() || seen.back().first != bird(1).phase)
            seen.emplace_back(bird(1).phase, shown);
    }
    using P = std::pair<i32, std::string>;
    EXPECT_EQ(seen, (std::vector<P>{{Bird::kAway, ""}, {Bird::kArriving, "B1_IN"}, {Bird::kRestingBeforePeck, "B1_IN"},
                        {Bird::kPecking, "B1_PECK"}, {Bird::kRestingBeforeLeave, "B1_PECK"}, {Bird::kLeaving, "B1_OUT"},
                        {Bird::kAway, ""}, {Bird::kArriving, "B1_IN"}}));
}

TEST_F(BirdFeedingTest, AnArrivalWaitsForItsAnimationAndARestForTheStayTime)
{
    startRoom();
    fillFeeders();
    int arriving = 0, resting = 0;
    for (int i = 0; i < 1200 && bird(1).phase != Bird::kPecking; ++i) {
        frame(0, 0);
        arriving += bird(1).phase == Bird::kArriving;
        resting += bird(1).phase == Bird::kRestingBeforePeck;
    }
    // Four frames of 0.1 s, and 5 s, at 0.02 s a frame (a frame more where the floats fall short).
    EXPECT_GE(arriving, 20);
    EXPECT_LE(arriving, 22);
    EXPECT_GE(resting, 250);
    EXPECT_LE(resting, 252);
}

TEST_F(BirdFeedingTest, ACaughtBirdFadesOutThenRunsItsCountAndTheNextCatchSendsItAway)
{
    startRoom();
    fillFeeders();
    ASSERT_TRUE(waitShown(1));
    hush();
    clickBird(1);
    EXPECT_EQ(bird(1).phase, Bird::kCaught);
    EXPECT_TRUE(played());
    ASSERT_EQ(birds().GetFader().Entries().size(), 1u);
    EXPECT_EQ(birds().GetFader().Entries()[0].item, itemOf("B1_IN"));
    // A caught bird cannot be caught again while it fades.
    hush();
    clickBird(1);
    EXPECT_FALSE(played());
    EXPECT_TRUE(counted().empty());
    waitCaught(1);
    EXPECT_EQ(bird(1).phase, Bird::kDone);
    EXPECT_FALSE(visible("B1_IN"));
    EXPECT_EQ(counted(), script(5));
    EXPECT_EQ(birds().GetCountdown(), 4);

    // Done, it stays so until the next catch sends it away to come back.
    frames(20);
    EXPECT_EQ(bird(1).phase, Bird::kDone);
    clickBird(2);
    EXPECT_EQ(bird(2).phase, Bird::kCaught);
    EXPECT_EQ(bird(1).phase, Bird::kAway);
    EXPECT_EQ(bird(1).current, -1);
    waitCaught(2);
    EXPECT_EQ(counted(), concat({script(5), script(4)}));
}

TEST_F(BirdFeedingTest, WithoutTheBirdPuzzleItemClicksOnBirdsDoNothing)
{
    startRoom({.missingItems = {"BIRD_PUZZLE"}});
    fillFeeders();
    ASSERT_TRUE(waitShown(1));
    hush();
    clickBird(1);
    EXPECT_EQ(bird(1).phase, Bird::kRestingBeforePeck);
    EXPECT_FALSE(played());
}

// Three catches at 5, 4 and 3 bring the count to 2; then birds 2 and 3 caught, each waiting for
// the last fade to end; with 1 left, two birds clicked within one fade: the first takes the last
// count and the second is no catch. The count ends at 0, and "#H_BIRDCOUNT0" is never run.
TEST_F(BirdFeedingTest, TwoCatchesWithinOneFadeAtTheLastCountTakeOnlyTheOneCountLeft)
{
    startRoom();
    fillFeeders();
    for (int b : {1, 2, 3, 1}) {
        ASSERT_TRUE(waitShown(b)) << b;
        clickBird(b);
        ASSERT_EQ(bird(b).phase, Bird::kCaught);
        waitCaught(b);
    }
    ASSERT_EQ(birds().GetCountdown(), 1);
    ASSERT_TRUE(waitShown(2));
    ASSERT_TRUE(waitShown(3));
    hush();
    clickBird(2);
    clickBird(3);
    EXPECT_EQ(bird(2).phase, Bird::kCaught);
    EXPECT_NE(bird(3).phase, Bird::kCaught);
    // Both fades would be over by now.
    for (int i = 0; i < 120; ++i) {
        frame(0, 0);
        ASSERT_GE(birds().GetCountdown(), 0);
    }
    EXPECT_EQ(birds().GetCountdown(), 0);
    EXPECT_EQ(counted(), concat({script(5), script(4), script(3), script(2), script(1)}));

    // At 0 clicks no longer count, and birds done come back by themselves.
    ASSERT_TRUE(waitShown(3));
    clickBird(3);
    EXPECT_NE(bird(3).phase, Bird::kCaught);
    for (int i = 0; i < 20; ++i)
        frame(0, 0);
    for (int b = 1; b <= 3; ++b)
        EXPECT_NE(bird(b).phase, Bird::kDone);
}

TEST_F(BirdFeedingTest, SolveRunsEveryScriptLeftInOrderAndABirdFadingMeanwhileRunsNone)
{
    startRoom();
    fillFeeders();
    for (int b : {1, 2}) {
        ASSERT_TRUE(waitShown(b));
        clickBird(b);
        waitCaught(b);
    }
    ASSERT_EQ(birds().GetCountdown(), 3);
    ASSERT_TRUE(waitShown(3));
    clickBird(3);
    ASSERT_EQ(bird(3).phase, Bird::kCaught);
    room->Solve();
    EXPECT_EQ(birds().GetCountdown(), 0);
    EXPECT_EQ(counted(), concat({script(5), script(4), script(3), script(2), script(1)}));
    // The fade of the bird caught before ends with no count left to run; with none left, it is
    // sent away at once to come back.
    waitCaught(3);
    EXPECT_EQ(bird(3).phase, Bird::kAway);
    EXPECT_EQ(birds().GetCountdown(), 0);
    EXPECT_EQ(counted().size(), 10u);
    // Solve again ends at once.
    room->Solve();
    EXPECT_EQ(counted().size(), 10u);
}

TEST_F(BirdFeedingTest, TheDraggedBucketHangsFromItsGripPoint)
{
    startRoom();
    carry("BUCKET");
    frame(150, 100);
    room->DrawCursorItem();
    EXPECT_EQ(itemOf("BUCKET")->GetPosition().x, 142);
    EXPECT_EQ(itemOf("BUCKET")->GetPosition().y, 88);
    EXPECT_EQ(birds().GetHotSpots().Entries().size(), 1u);
}

TEST_F(BirdFeedingTest, AnUnloadedRoomForgetsItsBirdsFeedersAndFadesUntilResetMakesThemAgain)
{
    startRoom();
    fillFeeders();
    ASSERT_TRUE(waitShown(1));
    clickBird(1);
    room->Unload();
    EXPECT_TRUE(birds().GetBirds().empty());
    EXPECT_TRUE(birds().GetFeeders().empty());
    EXPECT_TRUE(birds().GetFader().Entries().empty());
    EXPECT_FALSE(saved().empty());
    configure(*room);
    loadAll(hub);
    room->Init(nullptr, nullptr);
    room->Reset();
    ASSERT_EQ(birds().GetBirds().size(), 3u);
    EXPECT_EQ(bird(1).items[0], itemOf("B1_IN"));
    EXPECT_EQ(birds().GetFeeders()[1].item, itemOf("FEEDER2"));
    EXPECT_EQ(birds().GetCountdown(), 5);
}

// ---------------------------------------------------------------------------------------------
// Missing parts

struct MissingCase {
    const char* name;
    BirdOptions options;
    Lines lines;
};

const MissingCase kMissing[] = {
    {"options", {.options = false}, {"KnotGardenRoom: Section KnotGardenOptions not find !"}},
    {"bird section", {.unwritten = {"BIRD2"}}, {"CAniBird::LoadAnimations: Section BIRD2 not find !"}},
    {"feeder", {.missingItems = {"FEEDER2"}}, {"KnotGardenRoom: Room 'Birds' has no item 'FEEDER2'"}},
    {"bucket", {.missingItems = {"BUCKET"}}, {"KnotGardenRoom: Room 'Birds' has no item 'BUCKET'"}},
    {"water", {.missingItems = {"WATER"}}, {"KnotGardenRoom: Room 'Birds' has no item 'WATER'"}},
    {"bird item", {.missingItems = {"B2_OUT"}},
        {"KnotGardenRoom: Room 'Birds' has no item 'B2_OUT'",
            "KnotGardenRoom: Bird 'BIRD2' has 2 of its 3 animations"}},
    {"animation frames", {.peck2 = "noframes"},
        {"KnotGardenRoom: Bird 'BIRD2' animation 'B2_PECK' has no frames"}},
    {"particles", {.peck2 = "noparticles"},
        {"KnotGardenRoom: Bird 'BIRD2' animation 'B2_PECK' has no particles"}},
    {"sound", {.sound = false}, {"KnotGardenRoom: Room 'Birds' has no sound 'feed_full'"}},
    {"bird puzzle item", {.missingItems = {"BIRD_PUZZLE"}}, {"KnotGardenRoom: Room 'Birds' has no item 'BIRD_PUZZLE'"}},
    {"hot spots", {.hotSpots = false}, {"CHotSpotManager: Section HotSpot not find !"}},
};

class BirdMissingTest : public BirdFeedingTest, public testing::WithParamInterface<int> {};

// Played twice over (the feeders filled, birds caught, Solve), reset between: each missing part
// said once, its step skipped; the other birds still come and go.
TEST_P(BirdMissingTest, AMissingPartIsSaidOnceAndPlayGoesOnWithoutIt)
{
    const MissingCase& c = kMissing[GetParam()];
    SCOPED_TRACE(c.name);
    logged();
    startRoom(c.options);
    for (int round = 0; round < 2; ++round) {
        frames(2);
        if (itemOf("BUCKET")) {
            carry("BUCKET");
            click(110, 210);
            click(210, 210);
        }
        room->SetItemOnCursor(nullptr, nullptr, nullptr);
        for (int i = 0; i < 700; ++i) {
            const bool catching = i % 50 == 0 && !birds().GetBirds().empty();
            frame(catching ? gardenBirdX(1) : 0, kGardenBirdY, catching ? kPressed : kUp);
        }
        room->Solve();
        EXPECT_EQ(birds().GetCountdown(), 0);
        for (int i = 0; i < 400; ++i)
            frame(0, 0);
        room->Reset();
        room->Enter("Case", nullptr);
    }
    EXPECT_EQ(roomLines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Parts, BirdMissingTest, testing::Range(0, static_cast<int>(std::size(kMissing))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kMissing[info.param].name); });

TEST_F(BirdFeedingTest, ABirdWithoutItsSectionNeverMovesNorCountsNorHoldsACount)
{
    startRoom({.unwritten = {"BIRD1"}});
    fillFeeders();
    EXPECT_TRUE(bird(1).items.empty());
    ASSERT_TRUE(waitShown(2));
    clickBird(2);
    waitCaught(2);
    frames(300);
    EXPECT_EQ(bird(1).phase, Bird::kCaught);
    EXPECT_EQ(counted(), script(5));
}

TEST_F(BirdFeedingTest, ABirdMissingAnAnimationSkipsThatStepAndGoesRound)
{
    startRoom({.peck2 = "noframes"});
    fillFeeders();
    bool pecked = false, left = false;
    for (int i = 0; i < 1200 && !left; ++i) {
        frame(0, 0);
        pecked = pecked || bird(2).phase == Bird::kPecking;
        left = pecked && bird(2).phase == Bird::kAway;
    }
    EXPECT_TRUE(left);
}

// ---------------------------------------------------------------------------------------------
// The record

TEST_F(BirdFeedingTest, SavedMidwayLoadsIntoAResetRoomAndSavesTheSameBytes)
{
    random_seed(7);
    startRoom();
    carry("BUCKET");
    click(110, 210);
    // A feeder filling, the bucket carried, the birds still away.
    const std::vector<u8> filling = saved();
    keepForFuzzing("birds_filling", filling);
    std::unique_ptr<CRoomBase> first = continued(filling);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(savedRecord(*first), filling);
    EXPECT_GT(static_cast<CKnotGardenRoom&>(*first).GetFeeders()[0].fill, 0.0f);

    click(210, 210);
    ASSERT_TRUE(waitShown(1));
    clickBird(1);
    waitCaught(1);
    ASSERT_TRUE(waitShown(2));
    clickBird(2);
    frames(10);
    // Bird 1 sent away, bird 2 fading out, bird 3 resting; count 4.
    ASSERT_EQ(bird(2).phase, Bird::kCaught);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("birds_catching", bytes);
    std::unique_ptr<CRoomBase> fresh = continued(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& again = static_cast<CKnotGardenRoom&>(*fresh);
    EXPECT_EQ(again.GetCountdown(), 4);
    EXPECT_EQ(again.GetBirds()[1].phase, Bird::kCaught);
    EXPECT_EQ(again.GetBirds()[1].items[0], fresh->GetItem("B2_IN"));
    ASSERT_EQ(again.GetFader().Entries().size(), 1u);
    EXPECT_EQ(again.GetFader().Entries()[0].item, fresh->GetItem("B2_IN"));

    // Played on in the loaded room: the fade ends and the script runs.
    fresh->Enter("Case", nullptr);
    room = std::move(fresh);
    waitCaught(2);
    EXPECT_EQ(counted(), concat({script(5), script(4)}));

    room->Solve();
    const std::vector<u8> solved = saved();
    keepForFuzzing("birds_solved", solved);
    std::unique_ptr<CRoomBase> done = continued(solved);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(savedRecord(*done), solved);
}

TEST_F(BirdFeedingTest, ARecordCutAnywhereOrHoldingAnImpossibleValueIsRefusedAndChangesNothing)
{
    startRoom();
    fillFeeders();
    ASSERT_TRUE(waitShown(1));
    clickBird(1);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    const std::vector<u8> before = savedRecord(*fresh);
    expectEveryCutRefused(*fresh, bytes);

    // The fields behind the fader: the count, then per bird seven floats, phase, current, item
    // count and the references; the fills last.
    const std::string firstRef = std::string("B1_IN") + '\0' + "Birds" + '\0';
    const auto found = std::search(bytes.begin(), bytes.end(), firstRef.begin(), firstRef.end());
    ASSERT_NE(found, bytes.end());
    // The fader's entry names B1_IN too, without the room: the bird's reference is the one with it.
    const std::size_t items = static_cast<std::size_t>(found - bytes.begin());
    const std::size_t count = items - 4, current = count - 4, phase = current - 4;
    const std::size_t countdown = phase - 7 * 4 - 4;
    ASSERT_EQ(bytes[count], 3);
    ASSERT_EQ(bytes[phase], Bird::kCaught);
    ASSERT_EQ(bytes[countdown], 5);
    const auto withI32 = [&](std::size_t at, i32 value) {
        std::vector<u8> changed = bytes;
        std::memcpy(changed.data() + at, &value, 4);
        return changed;
    };
    const auto withFloat = [&](std::size_t at, float value) {
        std::vector<u8> changed = bytes;
        std::memcpy(changed.data() + at, &value, 4);
        return changed;
    };
    const struct {
        const char* name;
        std::vector<u8> record;
    } bad[] = {
        {"countdown below 0", withI32(countdown, -1)},
        {"countdown above 5", withI32(countdown, 6)},
        {"no phase", withI32(phase, 8)},
        {"a picture the bird lacks", withI32(current, 3)},
        {"a time that never runs out", withFloat(phase - 4, std::numeric_limits<float>::quiet_NaN())},
        {"a fill of no feeder", withFloat(bytes.size() - 4, 2.0f)},
        {"more items than bytes", withI32(count, 0x01000000)},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        keepForFuzzing(std::string("birds_bad_") + caseName(c.name), c.record);
        EXPECT_FALSE(loadRecord(*fresh, c.record));
        EXPECT_EQ(savedRecord(*fresh), before);
    }
    EXPECT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

// A bird saved while it faded out, in a record whose fader holds no fade (the entry left out):
// its picture, shown again by its item's own record, fades out in the continued room all the
// same, and its count runs.
TEST_F(BirdFeedingTest, ACaughtBirdWhosePictureNoFadeHoldsFadesOutAfterLoadingAndRunsItsCount)
{
    startRoom();
    fillFeeders();
    ASSERT_TRUE(waitShown(1));
    clickBird(1);
    std::vector<u8> bytes = saved();
    // The fader's record: f32 duration, u8 propagate, i32 count, then f32 time left and the name.
    const std::string entry = std::string("B1_IN") + '\0';
    const auto found = std::search(bytes.begin(), bytes.end(), entry.begin(), entry.end());
    ASSERT_NE(found, bytes.end());
    const std::size_t name = static_cast<std::size_t>(found - bytes.begin());
    ASSERT_EQ(bytes[name - 8], 1);
    ASSERT_EQ(bytes[name - 9], 1);
    bytes[name - 8] = 0;
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(name - 4),
        bytes.begin() + static_cast<std::ptrdiff_t>(name + entry.size()));
    keepForFuzzing("birds_fade_lost", bytes);
    std::unique_ptr<CRoomBase> fresh = continued(bytes);
    ASSERT_NE(fresh, nullptr);
    fresh->GetItem("B1_IN")->SetVisible(true);
    fresh->Enter("Case", nullptr);
    room = std::move(fresh);
    ASSERT_EQ(bird(1).phase, Bird::kCaught);
    ASSERT_TRUE(birds().GetFader().Entries().empty());
    for (int i = 0; i < 100 && bird(1).phase == Bird::kCaught; ++i)
        frame(0, 0);
    EXPECT_EQ(bird(1).phase, Bird::kDone);
    EXPECT_FALSE(visible("B1_IN"));
    EXPECT_EQ(counted(), script(5));
}

// ---------------------------------------------------------------------------------------------
// Drawing, read back

class BirdFeedingDrawing : public BirdFeedingTest {
protected:
    BirdFeedingDrawing()
        : BirdFeedingTest(testing_support::TestVideo::Offscreen)
    {
    }
    u32 screen(int x, int y) { return openFrame.pixel(x, y) & 0xFFFFFF; }
    testing_support::OpenFrame openFrame{test.graph()};
};

TEST_F(BirdFeedingDrawing, AFillingFeederIsDrawnFromTheBottomUp)
{
    startRoom();
    carry("BUCKET");
    click(110, 210);
    // 0.34 s after the press (the release's frame, then 16): 6 of the 20 rows, the lowest.
    frames(16);
    ASSERT_NEAR(fill(1), 0.34f, 0.001f);
    room->DrawItems();
    EXPECT_EQ(screen(110, 219), 0xC08040u);
    EXPECT_EQ(screen(110, 214), 0xC08040u);
    EXPECT_NE(screen(110, 213), 0xC08040u);
    EXPECT_NE(screen(110, 201), 0xC08040u);
    // The other, empty, is not drawn.
    EXPECT_NE(screen(210, 219), 0xC08040u);
}

} // namespace
} // namespace game_testing
