// A personage answering the rooms: entries and their texts, focus, clicks, picks and uses with
// their counters and log lines, the progress its lists record, and its saved record (the golden
// bytes, a loaded save continuing where it was, a cut record changing nothing).
#include "log_capture.h"
#include "saved_record.h"
#include "spygame/base/save_container.h"
#include "spygame/model/personage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kHallScript = R"([ROOM]
FirstEnter = hall_first
EnterToRoom = hall_again
RoomTask = hall_task
QuestItemsToFind = KEY
MustClickItems = BELL
MustUseItems = DRAWER

[KEY]
About = key_about
UseTo = Hall:DRAWER
SuccessApply = key_fits
BadUse = key_no
ChangeItemInfoAtUse = $DRAWER:About:drawer_open
ChangeItemInfoAtPick = $ROOM:EnterToRoom:hall_with_key

[DRAWER]
About = drawer_shut
BadUse = drawer_locked

[BELL]
UseTo = ONESELF
ClickUse = bell_rings
ChangeItemInfoAtUse = $BELL:ClickUse:bell_silent

[WIRE]
UseTo = Attic
)";

class PersonageTest : public testing::Test {
protected:
    PersonageTest()
    {
        orvek.LoadAIText(kHallScript, "Hall/Orvek.ai", "Hall");
        // The same key has a script in a room that sorts before Hall: it is the one a use asks.
        orvek.LoadAIText("[KEY]\nUseTo = Attic:CHEST\n", "Cellar/Orvek.ai", "Cellar");
        orvek.LoadAIText("[INVESTIGATION]\nMustUseItems = DRAWER\n", "Orvek.ai", "Case");
        orvek.Reset(true);
        orvek.EnterRoom("Hall");
    }
    std::vector<u8> record() { return game_testing::savedRecord(orvek); }
    static bool load(CScriptedPersonage& into, const std::vector<u8>& bytes)
    {
        return game_testing::loadRecord(into, bytes);
    }
    const CFindItemsGroup& task(const std::string& name)
    {
        for (const CFindItemsGroup& group : orvek.GetRoomInfo("Hall").taskList) {
            if (group.GetDisplayName() == name)
                return group;
        }
        throw std::runtime_error("no task " + name);
    }

    CScriptedPersonage orvek{"Orvek"};
};

TEST_F(PersonageTest, TheFirstEntryTextShowsUntilTheNextRefreshAndAgainAfterAReset)
{
    EXPECT_EQ(orvek.GetRoomEnterText(), "hall_first");
    orvek.EnterRoom("Hall");
    EXPECT_EQ(orvek.GetRoomEnterText(), "hall_again");
    orvek.Reset(true);
    orvek.EnterRoom("Hall");
    EXPECT_EQ(orvek.GetRoomEnterText(), "hall_first");
    // Without a first-entry text the first entry shows the later one.
    orvek.ChangeRoomInfo("Hall", "FirstEnter", "");
    EXPECT_EQ(orvek.GetRoomEnterText(), "hall_again");
    EXPECT_EQ(orvek.GetRoomTask(), "hall_task");

    // A loaded save goes on counting where it was.
    orvek.ChangeRoomInfo("Hall", "FirstEnter", "hall_first");
    const std::vector<u8> saved = record();
    CScriptedPersonage later("Orvek");
    later.LoadAIText(kHallScript, "Hall/Orvek.ai", "Hall");
    later.Reset(true);
    ASSERT_TRUE(load(later, saved));
    EXPECT_EQ(later.GetRoomInfos().at("Hall").entryCount, 1);
    later.EnterRoom("Hall");
    EXPECT_EQ(later.GetRoomEnterText(), "hall_again");
}

TEST_F(PersonageTest, FocusAnswersFromTheFocusedItemsScript)
{
    struct Case {
        const char* item;
        bool hasScript, usable, selfUse;
        const char* clickUse;
    };
    const Case cases[] = {
        {"KEY", true, true, false, ""},
        {"BELL", true, false, true, "bell_rings"},
        {"DRAWER", true, false, false, ""},
        {"WIRE", true, true, false, ""},  // a target without a room is still a target here
        {"LAMP", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(orvek.SetFocusedItem(c.item), c.hasScript);
        EXPECT_EQ(orvek.IsFocusedItemUsable(), c.usable);
        EXPECT_EQ(orvek.IsFocusedItemSelfUse(), c.selfUse);
        EXPECT_EQ(orvek.GetFocusedItemClickUse(), c.clickUse);
    }
    // An item on the room's hidden-item list is usable while it is not found.
    orvek.GetRoomInfo("Hall").findList.push_back(CFindItemsGroup::OfItem("LAMP", CFindItem::kFound));
    orvek.SetFocusedItem("LAMP");
    EXPECT_TRUE(orvek.IsFocusedItemUsable());
    orvek.OnPickFocusedItem();
    EXPECT_FALSE(orvek.IsFocusedItemUsable());
    EXPECT_TRUE(orvek.IsRoomISpyListDone("Hall"));
}

TEST_F(PersonageTest, LookingAndRefusalsCountAClickEachTimeAndPeekingDoesNot)
{
    const ItemRef drawer{"DRAWER", "Hall"};
    EXPECT_EQ(orvek.GetItemAbout(drawer), "drawer_shut");
    EXPECT_EQ(orvek.GetItemBadUse(drawer), "drawer_locked");
    EXPECT_EQ(orvek.GetItemClickCount(drawer), 2);
    EXPECT_EQ(orvek.PeekItemBadUse(drawer), "drawer_locked");
    EXPECT_EQ(orvek.GetItemClickCount(drawer), 2);
    // No script: empty texts and nothing counted or made.
    EXPECT_EQ(orvek.GetItemAbout({"LAMP", "Hall"}), "");
    EXPECT_EQ(orvek.FindItemInfo({"LAMP", "Hall"}), nullptr);
}

TEST_F(PersonageTest, AUseOnItsTargetRunsTheScriptCountsAndCompletesTheTasks)
{
    // The key's first script in reference order is the Cellar one, whose target is elsewhere.
    EXPECT_EQ(orvek.GetUseTarget("KEY"), (ItemRef{"CHEST", "Attic"}));
    orvek.SetFocusedItem("DRAWER");
    {
        testing_support::LogCapture log;
        orvek.OnUseInventoryItemToFocusedItem("KEY");
        EXPECT_TRUE(log.has("CPersonage::OnUseInventoryItemToFocusedItem(). [Orvek] Error use item 'KEY' to 'DRAWER'"));
        orvek.OnUseInventoryItemToFocusedItem("NAIL");
        EXPECT_TRUE(
            log.has("CPersonage::OnUseInventoryItemToFocusedItem(). [Orvek] Not specification use item 'NAIL' to 'DRAWER'"));
    }
    EXPECT_EQ(orvek.GetItemClickCount({"DRAWER", "Hall"}), 0);

    // The text without a room makes a script of its own, whose empty room sorts first: from now
    // on it is the one a use of the key asks.
    orvek.SetUseTargetForItem("KEY", {"DRAWER", "Hall"});
    EXPECT_EQ(orvek.FindItemInfo({"KEY", "Cellar"})->useTo, (ItemRef{"DRAWER", "Hall"}));
    EXPECT_EQ(orvek.GetItemSuccessApply("KEY"), "");
    orvek.OnUseInventoryItemToFocusedItem("KEY");
    const ItemRef drawer{"DRAWER", "Hall"};
    EXPECT_EQ(orvek.GetItemUseCount(drawer), 1);
    EXPECT_EQ(orvek.GetItemClickCount(drawer), 1);
    EXPECT_EQ(orvek.GetItemClickCount({"KEY", ""}), 1);
    EXPECT_EQ(orvek.GetItemClickCount({"KEY", "Hall"}), 0);
    // That script's change list is empty: the Hall one did not run.
    EXPECT_EQ(orvek.GetItemAbout(drawer), "drawer_shut");
    EXPECT_EQ(task("DRAWER").remaining, 0);
    EXPECT_FALSE(orvek.GetInvestigationInfo().taskList[0].remaining);
}

TEST_F(PersonageTest, TheUseScriptRunsOnTheFirstScriptsTarget)
{
    // Without the Cellar script, the Hall one is the first.
    CScriptedPersonage mira("Mira");
    mira.LoadAIText(kHallScript, "Hall/Mira.ai", "Hall");
    mira.Reset(true);
    mira.EnterRoom("Hall");
    mira.SetFocusedItem("DRAWER");
    mira.OnUseInventoryItemToFocusedItem("KEY");
    EXPECT_EQ(mira.GetItemSuccessApply("KEY"), "key_fits");
    EXPECT_EQ(mira.PeekItemBadUse({"DRAWER", "Hall"}), "drawer_locked");
    EXPECT_EQ(mira.GetItemAbout({"DRAWER", "Hall"}), "drawer_open");
    // A target without a room can never be the focused item of a room.
    mira.SetFocusedItem("Attic");
    testing_support::LogCapture log;
    mira.OnUseInventoryItemToFocusedItem("WIRE");
    EXPECT_TRUE(log.has("CPersonage::OnUseInventoryItemToFocusedItem(). [Mira] Error use item 'WIRE' to 'Attic'"));
}

TEST_F(PersonageTest, ASelfUseClickCountsAndRunsItsScriptOtherClicksAreSaid)
{
    orvek.SetFocusedItem("BELL");
    orvek.OnClickAtFocusedItem();
    const ItemRef bell{"BELL", "Hall"};
    EXPECT_EQ(orvek.GetItemUseCount(bell), 1);
    EXPECT_EQ(orvek.GetItemClickCount(bell), 1);
    EXPECT_EQ(orvek.GetItemClickUse(bell), "bell_silent");
    EXPECT_EQ(task("BELL").remaining, 0);
    // Twice completes it once.
    orvek.OnClickAtFocusedItem();
    EXPECT_EQ(task("BELL").remaining, 0);

    testing_support::LogCapture log;
    orvek.SetFocusedItem("DRAWER");
    orvek.OnClickAtFocusedItem();
    EXPECT_TRUE(log.has("CPersonage::OnClickAtFocusedItem(). [Orvek] Not specification use item 'Hall:DRAWER'"));
    EXPECT_EQ(orvek.GetItemUseCount({"DRAWER", "Hall"}), 0);
}

TEST_F(PersonageTest, APickRecordsTheItemFoundAndRunsThePickScript)
{
    orvek.SetFocusedItem("KEY");
    EXPECT_EQ(task("KEY").remaining, 1);
    orvek.OnPickFocusedItem();
    EXPECT_EQ(task("KEY").remaining, 0);
    orvek.EnterRoom("Hall");
    EXPECT_EQ(orvek.GetRoomEnterText(), "hall_with_key");
    EXPECT_FALSE(orvek.IsRoomTaskListDone("Hall"));
    EXPECT_TRUE(orvek.IsRoomTaskListDone("Nowhere"));
    // The reset brings the script's texts and the lists back.
    orvek.Reset(true);
    EXPECT_EQ(task("KEY").remaining, 1);
    orvek.EnterRoom("Hall");
    orvek.EnterRoom("Hall");
    EXPECT_EQ(orvek.GetRoomEnterText(), "hall_again");
}

TEST_F(PersonageTest, TheRecordsBytesAreFixed)
{
    CScriptedPersonage small("Ada");
    small.LoadAIText("[ROOM]\nRoomTask = t\nMustClickItems = B\n[A]\nAbout = a\nUseTo = H:B\n[B]\nBadUse = n\n",
        "H/Ada.ai", "H");
    small.Reset(true);
    small.EnterRoom("H");
    small.SetFocusedItem("A");
    const std::vector<u8> bytes = game_testing::savedRecord(small);
    // clang-format off
    const std::vector<u8> golden = {
        'A', 0, 'H', 0,                      // the focused reference: item, room
        0, 0, 0, 0,                          // no state values
        2, 0, 0, 0,                          // two item scripts, in reference order
        'A', 0, 'H', 0,                      //   H:A
        0, 0, 0, 0, 0, 0, 0, 0,              //   use and click counts
        'a', 0, 0,                           //   About, ClickUse
        'B', 0, 'H', 0,                      //   UseTo: item, room
        0, 0,                                //   SuccessApply, BadUse
        'B', 0, 'H', 0,                      //   H:B
        0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 'n', 0,
        1, 0, 0, 0,                          // one room record
        'H', 0,
        1, 0, 0, 0,                          //   one entry
        0, 0, 't', 0,                        //   FirstEnter, EnterToRoom, RoomTask
        0, 0, 0, 0,                          //   the hidden-item list: no groups
        1, 0, 0, 0,                          //   the task list: one group
        0, 1, 0, 1, 0, 0, 0,                 //     unnamed, one left, one item
        'B', 0, 2, 0, 0, 0, 0, 0, 0,         //     B, kind 2 (click), no marks
        2, 0, 0, 0,                          //   MaxDoubleItemsCount
        0, 0, 0, 0,                          // the investigation's list: no groups
    };
    // clang-format on
    EXPECT_EQ(bytes, golden);

    CScriptedPersonage again("Ada");
    ASSERT_TRUE(load(again, golden));
    EXPECT_EQ(again.GetFocusedItem(), (ItemRef{"A", "H"}));
    EXPECT_EQ(again.PeekItemBadUse({"B", "H"}), "n");
    EXPECT_EQ(again.GetRoomInfos().at("H").taskList.size(), 1u);
    EXPECT_EQ(game_testing::savedRecord(again), golden);
}

TEST_F(PersonageTest, ACutOrOvercountedRecordFailsAndChangesNothing)
{
    orvek.SetFocusedItem("BELL");
    orvek.OnClickAtFocusedItem();
    const std::vector<u8> whole = record();
    CScriptedPersonage fresh("Orvek");
    fresh.LoadAIText(kHallScript, "Hall/Orvek.ai", "Hall");
    fresh.Reset(true);
    const std::vector<u8> before = game_testing::savedRecord(fresh);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(load(fresh, std::vector<u8>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))));
    }
    // A count of item scripts no record could hold.
    std::vector<u8> huge = whole;
    const std::size_t items = std::string("BELL").size() + std::string("Hall").size() + 2 + 4;
    huge[items] = huge[items + 1] = huge[items + 2] = 0xFF;
    EXPECT_FALSE(load(fresh, huge));
    EXPECT_EQ(game_testing::savedRecord(fresh), before);
    ASSERT_TRUE(load(fresh, whole));
    EXPECT_EQ(fresh.GetItemUseCount({"BELL", "Hall"}), 1);
}

TEST(PersonageRegistry, ListsTheLivingInCreationOrder)
{
    const std::size_t before = CScriptedPersonage::Registry().size();
    {
        CScriptedPersonage a("A");
        CScriptedPersonage b("B");
        ASSERT_EQ(CScriptedPersonage::Registry().size(), before + 2);
        EXPECT_EQ(CScriptedPersonage::Registry()[before]->GetName(), "A");
        EXPECT_EQ(CScriptedPersonage::Registry()[before + 1]->GetName(), "B");
    }
    EXPECT_EQ(CScriptedPersonage::Registry().size(), before);
}

TEST(FindItemsGroup, CompletesEachItemOnceByItsOwnEvent)
{
    CFindItemsGroup group;
    group.AddItem("CLOCK", CFindItem::kClicked);
    group.AddItem("CLOCK", CFindItem::kClicked);
    // A click item picked first counts as found and hides from later events: the second of
    // the same name is the one clicked next.
    EXPECT_FALSE(group.OnItemFound("CLOCK"));
    EXPECT_EQ(group.remaining, 2);
    EXPECT_TRUE(group.OnItemClicked("CLOCK"));
    EXPECT_FALSE(group.OnItemClicked("CLOCK"));
    EXPECT_EQ(group.remaining, 1);
    // A group a story event struck out stays at 0 when an item of it completes later.
    CFindItemsGroup struck = CFindItemsGroup::OfItem("LAMP", CFindItem::kFound);
    struck.remaining = 0;
    EXPECT_TRUE(struck.OnItemFound("LAMP"));
    EXPECT_EQ(struck.remaining, 0);
    EXPECT_EQ(CFindItemsGroup().GetDisplayName(), "");
}

} // namespace
