// The collecting rooms played through the puzzle-room driver: objects carried to the basket and
// their pairs shown there with a pulse, objects dropped elsewhere going back, the sounds of each
// delivery, Solve's win items, the firefly room's fireflies and delayed particle items, data the
// rooms lack, and their records saved, loaded into fresh rooms and saved again.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/collecting_rooms.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>

namespace game_testing {
namespace {

using XY = std::pair<float, float>;
// A std::pair compares with == and prints through gtest, so a position or scale can be checked
// exactly in a single EXPECT_EQ.
XY xy(aVector2 v) { return {v.x, v.y}; }

// The room "Meadow" (no background): APPLE at (20, 20) and PEAR at (60, 20), 20 x 20, carried
// on the cursor; the basket BASKET at (300, 200), 60 x 60; the hidden pairs APPLE_IN at (300,
// 200) and PEAR_IN at (330, 230), 20 x 20; PLUM, carried but placed nowhere; the hidden win item
// WIN; for the firefly room FLY1 and FLY2 and the particle items "#H_PS_SQUARE1".."3", hidden.
// The room's own sounds "back" and "use" count only where [Sounds] names them.
class CollectingTest : public PuzzleDriver {
protected:
    CollectingTest()
        : PuzzleDriver("Meadow")
    {
    }

    // Each line gives a carried item and the hidden item shown for it. The text ends in a newline,
    // so further option lines can be appended directly.
    static constexpr const char* kPlacements = "APPLE=APPLE_IN\nPEAR=PEAR_IN\n";

    // Declares the pictures, sounds and items once per test. Tests call startMeadow several times
    // in a loop, and the flag keeps the same items from being declared again on each pass.
    void describe()
    {
        if (described)
            return;
        described = true;
        picture("blob", 20, 20, 0xFFC02020);
        picture("basket", 60, 60, 0xFF806040);
        for (const char* name : {"back", "use"})
            sound(name);
        item("BASKET", 300, 200, "basket", "IsQuestItem=None\n");
        item("APPLE_IN", 300, 200, "blob", "IsQuestItem=None\nVisible=0\n");
        item("PEAR_IN", 330, 230, "blob", "IsQuestItem=None\nVisible=0\n");
        item("APPLE", 20, 20, "blob", "IsQuestItem=Cursor\n");
        item("PEAR", 60, 20, "blob", "IsQuestItem=Cursor\n");
        item("PLUM", 100, 20, "blob", "IsQuestItem=Cursor\n");
        item("WIN", 500, 20, "blob", "IsQuestItem=None\nVisible=0\n");
        item("FLY1", 400, 400, "blob", "IsQuestItem=None\nVisible=0\n");
        item("FLY2", 420, 400, "blob", "IsQuestItem=None\nVisible=0\n");
        for (int n = 1; n <= 3; ++n)
            item("#H_PS_SQUARE" + std::to_string(n), 10 * n, 300, "blob", "IsQuestItem=None\nVisible=0\n");
    }

    // Builds the room's sections and starts it. The options text lands directly under [Options],
    // so it must be plain key lines ending in a newline, while the second text must open sections
    // of its own. The key must name cBonusObjectsCollectorRoom or a class derived from it, because
    // the result is cast without a check.
    cBonusObjectsCollectorRoom& startMeadow(const std::string& options = std::string("TargetItem=BASKET\n") + kPlacements,
        const std::string& more = {}, const char* key = "BonusObjectsCollectorRoom")
    {
        describe();
        // Written on every start, even when roomExt is empty, so the text of an earlier loop pass
        // does not carry over. It has to be in place before start, as the win items come from this
        // file.
        write("GameData/_Investigations/Case/Meadow/room_ext.ini", roomExt);
        std::string sections = "[Options]\n" + options + more;
        if (withRoomSounds)
            sections += "[Sounds]\nOnReturn=back\nOnUse=use\n";
        return static_cast<cBonusObjectsCollectorRoom&>(start(key, sections));
    }
    // The cast is unchecked and the reference belongs to the current room. Ask again after a new
    // start, since that puts another room in its place.
    cBonusObjectsCollectorRoom& meadow() { return static_cast<cBonusObjectsCollectorRoom&>(*room); }
    // Valid only while the room was started with the key FireFlieRoom; for the plain room the cast
    // would be undefined behaviour.
    cFireFlieRoom& fireflies() { return static_cast<cFireFlieRoom&>(*room); }

    // Looks for the sound under the room's name first and among the common sounds second, so a
    // room's own sound wins over a common one of the same name. Gives null when neither holds it.
    aSound* soundOf(const char* name)
    {
        aSoundManager& sounds = *hub.GetSoundManager();
        if (sounds.HasSound(name, "Meadow"))
            return sounds.GetSound(name, "Meadow");
        return sounds.HasSound(name) ? sounds.GetSound(name) : nullptr;
    }
    // A sound counts as played while it holds a channel, and -1 means it holds none. The answer
    // says nothing about when the sound began, so older sounds must be stopped before the action
    // under test. An unknown sound gives false.
    bool played(const char* name)
    {
        aSound* s = soundOf(name);
        return s && s->getChannel() != -1;
    }
    void stopSounds()
    {
        for (const char* name : {"back", "use", "found_clue", "pick_quest_item", "object_click_bad"})
            if (aSound* s = soundOf(name))
                s->stop();
    }
    // The item carried from the scene and dropped with a left press at (x, y).
    void dropAt(const std::string& carried, int x, int y)
    {
        // Silences what an earlier drop left playing, so that played() afterwards speaks of this
        // drop alone. Without it, the sound of a first delivery could satisfy or spoil the check
        // of a second.
        stopSounds();
        carry(carried);
        frame(x, y);
        frame(x, y, kPressed);
        frame(x, y, kReleased);
    }
    // Keeps the log lines that begin with the prefix, a colon and a space. Passing position 0 to
    // rfind makes it a pure starts-with test, so a prefix further along the line does not count.
    Lines ownLines(const std::string& prefix)
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind(prefix + ": ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // The item is dereferenced unchecked, so the name must be one that the room has.
    XY at(const std::string& itemName) { return xy(itemOf(itemName)->GetPosition()); }

    // Read by startMeadow when it builds the sections; a change after the start has no effect on
    // the running room.
    bool withRoomSounds = false;
    bool described = false;
    // Content for room_ext.ini, which must likewise be set before startMeadow.
    std::string roomExt;
};

TEST_F(CollectingTest, EachObjectCarriedToTheBasketShowsItsPairWithAPulseAndTheLastSaysTheClueIsFound)
{
    startMeadow();
    // Two, because TargetItem stands in the same section but is not counted as a placement.
    EXPECT_EQ(meadow().GetPlacements().size(), 2u);
    EXPECT_TRUE(meadow().IsAnimated());

    // The press falls where PEAR_IN stands, yet APPLE_IN must appear: the pair follows the carried
    // object and not the point on the basket. The drop of PEAR below crosses over in the same way.
    dropAt("APPLE", 330, 230);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(visible("APPLE"));
    EXPECT_TRUE(visible("APPLE_IN"));
    EXPECT_FALSE(visible("PEAR_IN"));
    EXPECT_TRUE(played("pick_quest_item"));
    EXPECT_FALSE(played("found_clue"));

    // The pulse: over 0.4 s up to 1.4 about the centre and back to the exact place and size.
    CSpyItem& shown = *itemOf("APPLE_IN");
    ASSERT_TRUE(meadow().GetPulse().IsActive());
    float widest = 0;
    // The bound of 30 frames ends the loop even if the pulse does not, and the check after it then
    // fails instead of the test hanging.
    for (int i = 0; i < 30 && meadow().GetPulse().IsActive(); ++i) {
        frame(500, 400);
        widest = std::max(widest, shown.GetScale().x);
    }
    EXPECT_FALSE(meadow().GetPulse().IsActive());
    // The scale is sampled once per frame, so the exact peak of 1.4 may fall between two frames.
    // Anything above 1.3 shows that the swell was reached, and the upper bound allows only for
    // float rounding.
    EXPECT_GT(widest, 1.3f);
    EXPECT_LE(widest, 1.4f + 1e-4f);
    // Compared exactly on purpose: a scale left at 1.0001 or a place off by a fraction would fail,
    // so the pulse has to restore the values it started from.
    EXPECT_EQ(xy(shown.GetScale()), (XY{1, 1}));
    EXPECT_EQ(at("APPLE_IN"), (XY{300, 200}));

    // This is the last of the two placements, so found_clue takes the place of pick_quest_item.
    dropAt("PEAR", 305, 205);
    EXPECT_FALSE(visible("PEAR"));
    EXPECT_TRUE(visible("PEAR_IN"));
    EXPECT_TRUE(played("found_clue"));
    EXPECT_FALSE(played("pick_quest_item"));
}

TEST_F(CollectingTest, AnObjectDroppedOffTheBasketGoesBackVisibleWithItsShadowAndTheReturnSound)
{
    for (const bool ownSounds : {false, true}) {
        SCOPED_TRACE(ownSounds);
        withRoomSounds = ownSounds;
        startMeadow();
        dropAt("APPLE", 500, 400);
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
        EXPECT_TRUE(visible("APPLE"));
        EXPECT_EQ(at("APPLE"), (XY{20, 20}));
        EXPECT_FALSE(visible("APPLE_IN"));
        // Just one of the two sounds is expected in each pass: the room's own when OnReturn names
        // it, the common one otherwise.
        EXPECT_EQ(played("back"), ownSounds);
        EXPECT_EQ(played("object_click_bad"), !ownSounds);
        EXPECT_FALSE(meadow().GetPulse().IsActive());
    }
}

TEST_F(CollectingTest, WithItsOwnUseSoundEveryDeliveryPlaysItAndTheFoundClue)
{
    withRoomSounds = true;
    startMeadow();
    // APPLE is not the last object, yet found_clue is expected for it too. Without an own use
    // sound it would wait for the final delivery.
    for (const char* carried : {"APPLE", "PEAR"}) {
        SCOPED_TRACE(carried);
        dropAt(carried, 310, 210);
        EXPECT_TRUE(played("use"));
        EXPECT_TRUE(played("found_clue"));
        EXPECT_FALSE(played("pick_quest_item"));
        EXPECT_FALSE(played("back"));
    }
}

TEST_F(CollectingTest, AnObjectOutsideThePlacementsStaysOnTheCursor)
{
    startMeadow();
    dropAt("PLUM", 310, 210);
    // Asserted rather than expected, because the next line dereferences the item. The object was
    // dropped on the basket itself, so it stays on the cursor for having no placement and not for
    // missing the target.
    ASSERT_NE(room->GetItemOnCursor(), nullptr);
    EXPECT_EQ(room->GetItemOnCursor()->GetName(), "PLUM");
    EXPECT_FALSE(visible("APPLE_IN"));
    EXPECT_FALSE(visible("PEAR_IN"));
    // A release or a frame without a press leaves even a placed object on the cursor.
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    // The cursor was cleared above because PLUM was still on it.
    carry("APPLE");
    frame(310, 210, kReleased);
    frame(310, 210, kHeld);
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("APPLE"));
}

TEST_F(CollectingTest, OnlyAnAnimateValueOfExactlyOnePulsesAndWinItemsInRoomIniArePlacements)
{
    struct Case {
        const char* animate;
        bool pulse;
    };
    // The values 2 and yes show that the option is not read as any nonzero or affirmative word.
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"2", false}, Case{"yes", false}}) {
        SCOPED_TRACE(c.animate);
        startMeadow(std::string("mAnimate=") + c.animate + "\nTargetItem=BASKET\n" + kPlacements + "winItems=WIN\n");
        EXPECT_EQ(meadow().IsAnimated(), c.pulse);
        // Under the room's own [Options], winItems is taken as the name of a carried object with
        // WIN as its pair. The list of win items therefore stays empty, and Solve below leaves WIN
        // hidden.
        EXPECT_EQ(meadow().GetPlacements().count("winItems"), 1u);
        EXPECT_TRUE(meadow().GetWinItems().empty());
        dropAt("APPLE", 310, 210);
        EXPECT_TRUE(visible("APPLE_IN"));
        EXPECT_EQ(meadow().GetPulse().IsActive(), c.pulse);
        room->Solve();
        EXPECT_FALSE(visible("WIN"));
    }
}

TEST_F(CollectingTest, ALaterPlacementOfAKeyReplacesTheEarlierAndKeyNamesKeepTheirCase)
{
    // Four lines give two placements: the second APPLE replaces the first, targetitem in lower
    // case is an ordinary key, and only the exact spelling TargetItem sets the target.
    startMeadow("APPLE=PEAR_IN\ntargetitem=BASKET\nTargetItem=BASKET\nAPPLE=APPLE_IN\n");
    ASSERT_EQ(meadow().GetPlacements().size(), 2u);
    EXPECT_EQ(meadow().GetPlacements().at("APPLE"), itemOf("APPLE_IN"));
    EXPECT_EQ(meadow().GetPlacements().at("targetitem"), itemOf("BASKET"));
    EXPECT_EQ(meadow().GetTargetItem(), itemOf("BASKET"));
    dropAt("APPLE", 310, 210);
    EXPECT_TRUE(visible("APPLE_IN"));
    EXPECT_FALSE(visible("PEAR_IN"));
}

TEST_F(CollectingTest, SolveShowsTheWinItemsOfTheInvestigationsRoomAndAnEmptyListShowsNothing)
{
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        // The names are separated by commas and the space after a comma is not part of a name, so
        // this list gives two items.
        roomExt = listed ? "[Options]\nwinItems=WIN, PEAR_IN\n" : "[Options]\n";
        startMeadow();
        EXPECT_EQ(meadow().GetWinItems().size(), listed ? 2u : 0u);
        room->Solve();
        EXPECT_EQ(visible("WIN"), listed);
        // PEAR_IN is also the pair of PEAR, which was not delivered here; Solve shows it only
        // because the list names it.
        EXPECT_EQ(visible("PEAR_IN"), listed);
        EXPECT_TRUE(meadow().m_solved);
        EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    }
}

TEST_F(CollectingTest, AResetPutsDeliveredObjectsBackAndStopsThePulse)
{
    startMeadow();
    dropAt("APPLE", 310, 210);
    // Asserted so that the check after Reset proves something: with no pulse running, there would
    // be nothing for Reset to stop.
    ASSERT_TRUE(meadow().GetPulse().IsActive());
    room->Reset();
    EXPECT_FALSE(meadow().GetPulse().IsActive());
    EXPECT_TRUE(visible("APPLE"));
    EXPECT_FALSE(visible("APPLE_IN"));
}

TEST_F(CollectingTest, AGameSavedDuringThePulseKeepsTheShownItemAtItsOwnPlaceAndSize)
{
    startMeadow();
    dropAt("APPLE", 310, 210);
    // Runs the pulse far enough for the item to be visibly swollen, which the assertion on its
    // scale confirms, so the save falls in the middle of the animation.
    frames(5, 500, 400);
    ASSERT_TRUE(meadow().GetPulse().IsActive());
    ASSERT_GT(itemOf("APPLE_IN")->GetScale().x, 1.1f);
    const std::string path = dir / "meadow.sav";
    SaveLoadSystem save;
    save.BeginSave(path, 7);
    save.SaveEntity(*room);
    ASSERT_TRUE(save.Finish());

    // The new room starts with APPLE visible and APPLE_IN hidden, so the opposite state found
    // after loading can only come from the record.
    room = freshReset();
    SaveLoadSystem load;
    ASSERT_TRUE(load.BeginLoad(path, 7));
    ASSERT_TRUE(load.LoadEntity(*room));
    ASSERT_TRUE(load.Finish());
    EXPECT_TRUE(visible("APPLE_IN"));
    EXPECT_FALSE(visible("APPLE"));
    // The scale was above 1.1 at the moment of saving; a record holding the momentary size would
    // bring the item back enlarged.
    EXPECT_EQ(xy(itemOf("APPLE_IN")->GetScale()), (XY{1, 1}));
    EXPECT_EQ(at("APPLE_IN"), (XY{300, 200}));
}

// The firefly room: FLY1 and FLY2 caught into (250, 150) at zoom 0.5, the particle items after
// at most Time seconds.
class FireFlyTest : public CollectingTest {
protected:
    // The keys tagetRect and tagetZoom are spelled as the room reads them, so correcting them here
    // would leave the defaults in force. The rectangle is x, y, width and height; the zoom is one
    // factor each for x and y.
    static constexpr const char* kBank = "[BankFireFlies]\nnames=FLY1, FLY2\nspeed=12.5\nminTimeOfSizeChanging=1\n"
                                         "maxTimeOfSizeChanging=2\nminItemSize=0.5\nmaxItemSize=1.5\n"
                                         "tagetRect=250 150 40 30\ntagetZoom=0.5 0.75\n";

    cFireFlieRoom& startFields(const std::string& particles = "[Particles]\nTime1=0.5\nTime2=0.3\nTime3=0.1\n",
        const std::string& bank = kBank)
    {
        // FLY=FLY1 adds a third placement, whose key is no item of the scene. Delivering APPLE and
        // PEAR therefore does not complete the set in this room.
        return static_cast<cFireFlieRoom&>(startMeadow(
            std::string("TargetItem=BASKET\n") + kPlacements + "FLY=FLY1\n", bank + particles, "FireFlieRoom"));
    }
};

TEST_F(FireFlyTest, TheFirefliesAreSetIntoTheTargetRectangleAtTheTargetZoomAtEveryReset)
{
    random_seed(3);
    startFields();
    ASSERT_EQ(fireflies().GetFireFlies().size(), 2u);
    EXPECT_EQ(fireflies().GetFireFlies()[1].speed, 12.5f);
    EXPECT_EQ(fireflies().GetTargetRect().width, 40);
    EXPECT_EQ(xy(fireflies().GetTargetZoom()), (XY{0.5f, 0.75f}));
    for (const char* fly : {"FLY1", "FLY2"}) {
        SCOPED_TRACE(fly);
        // Both fireflies are expected at the corner of the rectangle, with no spread inside its
        // width and height.
        EXPECT_EQ(at(fly), (XY{250, 150}));
        EXPECT_EQ(xy(itemOf(fly)->GetScale()), (XY{0.5f, 0.75f}));
        // Moved away so that the position checked after Reset is one that Reset has set, not one
        // left over from the start.
        itemOf(fly)->SetPosition(0, 0, false);
    }
    room->Reset();
    EXPECT_EQ(at("FLY2"), (XY{250, 150}));
    // The collecting game goes on as in the plain room.
    room->Enter("Case", nullptr);
    dropAt("APPLE", 310, 210);
    EXPECT_TRUE(visible("APPLE_IN"));
}

TEST_F(FireFlyTest, EachParticleItemShowsOnceAfterItsRandomDelayAndAVisibleOneKeepsItsDelay)
{
    for (const u32 seed : {1u, 2u, 9u}) {
        SCOPED_TRACE(seed);
        random_seed(seed);
        startFields();
        // A copy, taken before any frame runs, because the countdowns in the room shrink with
        // time.
        const std::array<float, 3> delays = fireflies().GetCountdowns();
        const float longest[] = {0.5f, 0.3f, 0.1f};
        for (std::size_t i = 0; i < 3; ++i) {
            // The delay must stay above zero, since a countdown of 0 stands for one that is used
            // up or was not set.
            EXPECT_GE(delays[i], 0.00001f);
            EXPECT_LE(delays[i], longest[i]);
        }
        // The third already shown: its delay is left as it is.
        itemOf("#H_PS_SQUARE3")->SetVisible(true);
        // Holds the number of the first frame at which each item was seen, with -1 for not yet.
        // Later frames do not overwrite it.
        int shownAt[2] = {-1, -1};
        for (int f = 1; f <= 30; ++f) {
            frame(500, 400);
            for (int i = 0; i < 2; ++i)
                if (shownAt[i] < 0 && visible("#H_PS_SQUARE" + std::to_string(i + 1)))
                    shownAt[i] = f;
        }
        // A delay worth 2.5 frames rounds up to 3, and frames 2 to 4 are accepted. An item that
        // was not shown leaves -1, which fails because the expected frame is at least 1.
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            // The frame whose time used the delay up, within a frame's rounding.
            EXPECT_NEAR(shownAt[i], std::ceil(delays[static_cast<std::size_t>(i)] / kDt), 1.0);
            // Exactly zero, although the last frame usually takes more time than was left: the
            // countdown must not end up negative.
            EXPECT_EQ(fireflies().GetCountdowns()[static_cast<std::size_t>(i)], 0.0f);
        }
        // No time was taken from the third delay, although it is the shortest; an item already
        // visible is not counted down.
        EXPECT_EQ(fireflies().GetCountdowns()[2], delays[2]);
    }
}

TEST_F(FireFlyTest, WithoutParticlesTheParticleItemsNeverShowAndAnInactiveRoomKeepsItsDelays)
{
    random_seed(4);
    // With no [Particles] section the countdowns stay at 0, and the frames below check that this
    // is not mistaken for a delay that has just run out.
    startFields("");
    EXPECT_EQ(fireflies().GetCountdowns(), (std::array<float, 3>{0, 0, 0}));
    frames(60, 500, 400);
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(visible("#H_PS_SQUARE" + std::to_string(n)));

    startFields();
    const std::array<float, 3> delays = fireflies().GetCountdowns();
    // Leaving comes before the frames. In a room still entered, 60 frames would use up all three
    // delays.
    room->Leave();
    frames(60, 500, 400);
    EXPECT_EQ(fireflies().GetCountdowns(), delays);
    EXPECT_FALSE(visible("#H_PS_SQUARE1"));
}

TEST_F(FireFlyTest, AnInitBeforeTheRoomIsConfiguredReadsNothing)
{
    describe();
    classKey = "FireFlieRoom";
    // Only made, without the start that gives a room its data, and kept apart from the fixture's
    // own room.
    std::unique_ptr<CRoomBase> early = make();
    early->Init(nullptr, nullptr);
    auto& flies = static_cast<cFireFlieRoom&>(*early);
    EXPECT_TRUE(flies.GetFireFlies().empty());
    EXPECT_TRUE(flies.GetPlacements().empty());
    EXPECT_EQ(flies.GetPulse().Elapsed(), 0.0f);
    early->Reset();
    // Neither Init nor Reset moves the state on while the room has no configuration.
    EXPECT_EQ(early->GetState(), kRoomNew);
}

// Made, played and drawn, the firefly room holds no developer editor: no menu font of one in the
// graph server, nothing said about one.
TEST_F(FireFlyTest, TheRoomBringsNoCurveEditorMenusIntoTheGraphServer)
{
    // Empties the log, so the loop below sees only the lines of this room.
    logged();
    startFields();
    frames(3, 500, 400);
    room->Draw();
    EXPECT_EQ(test.graph().font("ContextMenuFont"), nullptr);
    for (const std::string& line : logged())
        EXPECT_EQ(line.find("aContextMenu"), std::string::npos) << line;
}

// Data the rooms lack: each is said once with the class's prefix and its step skipped.
TEST_F(CollectingTest, DataTheRoomsLackIsSaidOnceAndItsStepSkipped)
{
    // Far longer than a usual item name, so the expected message also checks that the name is
    // reported whole and not cut.
    const std::string longName(300, 'Q');
    // One set of defective data, with the result of a drop and the complete log expected from the
    // room. The first text goes under [Options], the second after it, and the third into
    // room_ext.ini.
    struct Case {
        const char* what;
        const char* key;
        std::string options;
        std::string more;
        std::string ext;
        // What a drop of APPLE on the basket does: delivered, returned, or left on the cursor.
        enum { kDelivered, kReturned, kOnCursor } drop;
        Lines lines;
    };
    // An object with a placement is returned when the target or its pair cannot be found; a key
    // with an unknown pair still counts as placed. With no placements it stays on the cursor, even
    // if the target is unknown as well. Defects in win items or fireflies do not hinder delivery.
    // The value 1e39 is refused because a float ends near 3.4e38.
    const Case cases[] = {
        {"no target", "BonusObjectsCollectorRoom", kPlacements, {}, {}, Case::kReturned,
            {"BonusObjectsCollectorRoom: Room 'Meadow' names no target item"}},
        {"a target the room lacks", "BonusObjectsCollectorRoom", std::string("TargetItem=CRATE\n") + kPlacements, {},
            {}, Case::kReturned, {"BonusObjectsCollectorRoom: Room 'Meadow' has no item 'CRATE'"}},
        {"a pair the room lacks", "BonusObjectsCollectorRoom", "TargetItem=BASKET\nAPPLE=" + longName + "\n", {}, {},
            Case::kReturned, {"BonusObjectsCollectorRoom: Room 'Meadow' has no item '" + longName + "'"}},
        {"an empty pair", "BonusObjectsCollectorRoom", "TargetItem=BASKET\nAPPLE=\n", {}, {}, Case::kReturned,
            {"BonusObjectsCollectorRoom: Room 'Meadow' has no item ''"}},
        {"no placements", "BonusObjectsCollectorRoom", "TargetItem=BASKET\n", {}, {}, Case::kOnCursor,
            {"BonusObjectsCollectorRoom: Room 'Meadow' places no items"}},
        {"no options", "BonusObjectsCollectorRoom", {}, {}, {}, Case::kOnCursor,
            {"BonusObjectsCollectorRoom: Room 'Meadow' names no target item",
                "BonusObjectsCollectorRoom: Room 'Meadow' places no items"}},
        {"a win item the room lacks", "BonusObjectsCollectorRoom", std::string("TargetItem=BASKET\n") + kPlacements,
            {}, "[Options]\nwinItems=GHOST, WIN\n", Case::kDelivered, {"BonusObjectsCollectorRoom: Room 'Meadow' has no item 'GHOST'"}},
        {"fireflies the room lacks", "FireFlieRoom", std::string("TargetItem=BASKET\n") + kPlacements,
            "[BankFireFlies]\nnames=MOTH, APPLE_IN\nspeed=1\nminTimeOfSizeChanging=1\nmaxTimeOfSizeChanging=1\n"
            "minItemSize=1\nmaxItemSize=1\ntagetRect=12 oops\ntagetZoom=" + std::string(3000, '7') + "\n",
            {}, Case::kDelivered, {"FireFlieRoom: Room 'Meadow' has no item 'MOTH'"}},
        {"no firefly names", "FireFlieRoom", std::string("TargetItem=BASKET\n") + kPlacements, "[BankFireFlies]\n", {},
            Case::kDelivered, {"FireFlieRoom: Room 'Meadow' names no fireflies"}},
        {"firefly numbers that are no finite numbers", "FireFlieRoom", std::string("TargetItem=BASKET\n") + kPlacements,
            "[BankFireFlies]\nnames=APPLE_IN\nspeed=nan\nminTimeOfSizeChanging=1\nmaxTimeOfSizeChanging=-inf\n"
            "minItemSize=nan\nmaxItemSize=1e39\n",
            {}, Case::kDelivered,
            {"FireFlieRoom: Room 'Meadow' has speed 'nan' that is no finite number: 0 taken",
                "FireFlieRoom: Room 'Meadow' has maxTimeOfSizeChanging '-inf' that is no finite number: 0 taken",
                "FireFlieRoom: Room 'Meadow' has minItemSize 'nan' that is no finite number: 0 taken",
                "FireFlieRoom: Room 'Meadow' has maxItemSize '1e39' that is no finite number: 0 taken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roomExt = c.ext;
        // Discards the lines of the previous case, which would otherwise be counted against this
        // one when both use the same class.
        logged();
        startMeadow(c.options, c.more, c.key);
        dropAt("APPLE", 310, 210);
        EXPECT_EQ(visible("APPLE_IN"), c.drop == Case::kDelivered);
        EXPECT_EQ(room->GetItemOnCursor() == itemOf("APPLE"), c.drop == Case::kOnCursor);
        if (c.drop == Case::kReturned) {
            EXPECT_TRUE(visible("APPLE"));
            EXPECT_EQ(at("APPLE"), (XY{20, 20}));
        }
        // The room is solved, reset, entered again and given a second drop, so each step that met
        // the defect gets another chance to report it. The comparison covers the whole list in
        // order, and a repeated message would fail it.
        room->Solve();
        room->Reset();
        room->Enter("Case", nullptr);
        dropAt("APPLE", 310, 210);
        frames(30, 500, 400);
        EXPECT_EQ(ownLines(c.key), c.lines);
    }
}

TEST_F(CollectingTest, TheFireflyRoomReadsItsNumbersAsFarAsTheyGo)
{
    startMeadow(std::string("TargetItem=BASKET\n") + kPlacements,
        "[BankFireFlies]\nnames=FLY1\ntagetRect=12 oops 5 5\ntagetZoom=0.25\n", "FireFlieRoom");
    auto& flies = static_cast<cFireFlieRoom&>(*room);
    // Reading stops at the word oops: 12 becomes x, while y and the width stay 0 and the two fives
    // behind it are not used.
    EXPECT_EQ(flies.GetTargetRect().x, 12);
    EXPECT_EQ(flies.GetTargetRect().y, 0);
    EXPECT_EQ(flies.GetTargetRect().width, 0);
    // The second number is not there: it keeps the default.
    EXPECT_EQ(xy(flies.GetTargetZoom()), (XY{0.25f, 1.0f}));
    // The corner of the partly read rectangle is still used as the firefly's place.
    EXPECT_EQ(at("FLY1"), (XY{12, 0}));
}

TEST_F(CollectingTest, ARecordLoadsIntoAFreshRoomOfEachClassAndSavesTheSameBytes)
{
    for (const char* key : {"BonusObjectsCollectorRoom", "FireFlieRoom"}) {
        SCOPED_TRACE(key);
        random_seed(8);
        startMeadow(std::string("TargetItem=BASKET\n") + kPlacements, "[BankFireFlies]\nnames=FLY1\n", key);
        dropAt("APPLE", 310, 210);
        room->Solve();
        const std::vector<u8> bytes = saved();
        keepForFuzzing(std::string(key) + "_solved", bytes);

        std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
        ASSERT_NE(fresh, nullptr);
        // Saving the loaded room again must give identical bytes, so a field that is written but
        // not restored shows up wherever its value differs from that of a new room.
        EXPECT_EQ(savedRecord(*fresh), bytes);
        EXPECT_TRUE(static_cast<CRoomBase&>(*fresh).m_solved);

        // Repeats the load into a room that has already been reset, since its starting state must
        // not leak into the record either.
        std::unique_ptr<CRoomBase> reset = freshReset();
        ASSERT_TRUE(loadRecord(*reset, bytes));
        EXPECT_EQ(savedRecord(*reset), bytes);

        // A separate room is used for the shortened records, because the other two already hold
        // the state of a complete load.
        std::unique_ptr<CRoomBase> untouched = freshReset();
        expectEveryCutRefused(*untouched, bytes);
    }
}

} // namespace
} // namespace game_testing
