// The story events as the investigation executes them: the test's investigation reads its own
// "_events.ini" and plays over the scripted rooms of the frame's fixture, with Orvek playing and
// Mira listed.
#include "investigation_frame_fixture.h"

#include "spygame/model/personage.h"
#include "spygame/model/spy_events.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/special_info_saver.h"

#include <gtest/gtest.h>

namespace {

using namespace frame_testing;

class InvestigationEventsTest : public InvestigationFrameFixture {
protected:
    // The investigation started on the events given.
    void startWith(const std::string& text, const std::string& name = "Case")
    {
        realEvents = true;
        eventsText = text;
        start(name);
    }
    // The same on a fresh investigation, rooms and play screen, with Orvek alone again.
    void restartWith(const std::string& text, const std::string& name = "Case")
    {
        investigation.reset();
        rooms.reset();
        playGui.reset();
        cast.active = {"Orvek"};
        cast.current = nullptr;
        cast.currentName.clear();
        startWith(text, name);
    }
    CMarnothInvestigation& game() { return *investigation; }
    bool fired(const std::string& name)
    {
        const auto* manager = dynamic_cast<const CSpyEventsManager*>(&inv().GetEvents());
        const CSpyEventBase* event = manager ? manager->FindEvent(name) : nullptr;
        return event && event->IsFired();
    }
    // The names of the events logged as fired since the last look at the log.
    Names firedSince()
    {
        Names names;
        const std::string mark = "CInvestigation. Event '";
        for (const std::string& line : logged()) {
            const auto at = line.find(mark);
            if (at != std::string::npos)
                names.push_back(line.substr(at + mark.size(), line.find('\'', at + mark.size()) - at - mark.size()));
        }
        return names;
    }
    CSpyItem* box(const std::string& room = "Hall") { return item(room, "BOX"); }
};

// A personage change without a call: the personages swap at once, then the map, or (without
// IsGoToMap, or without a map at all) the room entered again in the state the event fired in.
TEST_F(InvestigationEventsTest, AChangeOfPersonagesSwitchesThenGoesToTheMapOrBackIntoTheRoom)
{
    struct Case {
        const char* what;
        const char* keys;
        const char* investigation;
        int state;
        const char* room;
    };
    for (const Case& c : {Case{"to the map", "", "Case", kInvOnMap, "GlobalMap"},
             Case{"back into the room", "IsGoToMap=0\n", "Case", kInvInRoom, "Hall"},
             Case{"without a map", "", "Bare", kInvInRoom, "Hall"},
             Case{"a call to the map", "TextId=call_text\n", "Case", kInvOnMap, "GlobalMap"},
             Case{"a call without a map", "TextId=call_text\n", "Bare", kInvInRoom, "Hall"}}) {
        SCOPED_TRACE(c.what);
        restartWith(std::string("[ChangePersonages]\nEventName=Swap\nQuitPersonages=Orvek\nNewPersonages=Mira\n") +
                        c.keys,
            c.investigation);
        if (std::string(c.keys).find("TextId") != std::string::npos) {
            EXPECT_EQ(inv().GetState(), kInvPhoneCall);
            EXPECT_EQ(cast.currentName, "Orvek");
            click("PhoneCall", "Continue");
            // Left for the call's end, and entered again unless the map took over.
            if (c.state == kInvInRoom)
                EXPECT_EQ(journal().back(), "Hall Enter");
        }
        EXPECT_TRUE(fired("Swap"));
        EXPECT_EQ(cast.active, Names{"Mira"});
        EXPECT_EQ(cast.currentName, "Mira");
        EXPECT_EQ(inv().GetState(), c.state);
        EXPECT_EQ(current(), c.room);
        EXPECT_FALSE(blockVisible());
    }
}

// The phone call waits for its Continue; then the items go over, as far as their owners have
// them, and the finished tasks are told.
TEST_F(InvestigationEventsTest, APhoneCallHandsItemsOverWhenItEnds)
{
    startWith("[ChangePersonages]\nEventName=Call\nTextId=call_text\nNewPersonages=Mira\nIsGoToMap=0\n"
              "SendItemsList=Orvek:BOX>Mira, Orvek:CUP1>Mira, Nobody:BOX>Mira\n"
              "SendFinishedTasks=Nobody:task\n"
              "[EventBase]\nEventName=Waits\nPersonage=Orvek\n");
    // The call opened at the entry; nothing is handed over before it ends.
    EXPECT_EQ(inv().GetState(), kInvPhoneCall);
    EXPECT_TRUE(blockVisible());
    cast.orvek.inventory.AddItem(box());
    frame();
    EXPECT_EQ(inv().GetState(), kInvPhoneCall);
    click("PhoneCall", "Continue");
    EXPECT_EQ(inv().GetState(), kInvInRoom);
    EXPECT_FALSE(blockVisible());
    EXPECT_EQ(cast.mira.inventory.names(), Names{"BOX"});
    EXPECT_TRUE(cast.orvek.inventory.items.empty());
    EXPECT_EQ(cast.currentName, "Mira");
    const Names lines = logged();
    EXPECT_EQ(count(lines, "Change personage event, item 'CUP1' not exist!"), 1);
    EXPECT_EQ(count(lines, "Personage 'Nobody' not exist!"), 2);
    // Orvek is no longer the current personage: the event that waits for him does not fire.
    frames(2);
    EXPECT_FALSE(fired("Waits"));
}

// In a room one event fires per frame; on the map every ready one in the same frame.
TEST_F(InvestigationEventsTest, OnTheMapEveryReadyEventRunsInOneFrameInARoomOnlyOne)
{
    const std::string three = "[MagicStarsChanger]\nEventName=Stars\nItems=Hall:BOX\nShowStars=1\n"
                              "[BonusEvent]\nEventName=Bonus\nAddHints=1\n"
                              "[ContinueEvent]\nEventName=Continue\nShowButton=1\n";
    startWith("[ChangePersonages]\nEventName=ToMap\nNewPersonages=Orvek\n" + three);
    EXPECT_EQ(inv().GetState(), kInvOnMap);
    // All at the entry, in the call that left the room.
    for (const char* name : {"ToMap", "Stars", "Bonus", "Continue"})
        EXPECT_TRUE(fired(name)) << name;
    EXPECT_TRUE(playGui->panel.IsContinueButtonVisible());

    restartWith(three);
    EXPECT_EQ(inv().GetState(), kInvInRoom);
    EXPECT_TRUE(fired("Stars"));
    EXPECT_FALSE(fired("Bonus"));
    frame();
    EXPECT_EQ(firedSince(), Names{"Bonus"});
    frame();
    EXPECT_EQ(firedSince(), Names{"Continue"});
    frame();
    EXPECT_EQ(firedSince(), Names{});
}

// The panel's Continue, clicked, goes away (unless it is transparent, as in the evidence and
// card rooms), and the event that waits for it fires in the next frame.
TEST_F(InvestigationEventsTest, TheContinueButtonClickedGoesAwayAndTheEventWaitingForItFires)
{
    for (const bool inCardRoom : {false, true}) {
        SCOPED_TRACE(inCardRoom ? "in the card room: transparent" : "shown");
        restartWith("[ContinueEvent]\nEventName=Shown\nShowButton=1\n"
                    "[EventBase]\nEventName=Waits\nAfterEvents=Shown\nWaitContinue=1\n");
        auto& continueButton = playGui->panel;
        ASSERT_TRUE(continueButton.IsContinueButtonVisible());
        if (inCardRoom)
            ASSERT_TRUE(inv().GoToCardRoom());
        frames(2);
        EXPECT_EQ(continueButton.IsContinueButtonTransparent(), inCardRoom);
        EXPECT_FALSE(fired("Waits"));
        clickPanel("Continue");
        EXPECT_EQ(continueButton.IsContinueButtonVisible(), inCardRoom);
        frame();
        EXPECT_EQ(fired("Waits"), !inCardRoom);
    }
}

// A jump: the stack emptied or the room stacked, the Map button as MapDisable says; a jump to a
// room that does not exist changes nothing and has fired.
TEST_F(InvestigationEventsTest, AJumpStacksTheRoomOrEmptiesTheStackAndCanDisableTheMap)
{
    struct Case {
        const char* keys;
        Names stack;
        bool back;
        bool mapEnabled;
    };
    for (const Case& c : {Case{"", {"Hall"}, true, true}, Case{"BackDisable=1\n", {}, false, true},
             Case{"MapDisable=1\n", {"Hall"}, true, false}}) {
        SCOPED_TRACE(c.keys);
        restartWith(std::string("[JumpToRoom]\nEventName=Jump\nJumpRoomName=Study\n") + c.keys);
        EXPECT_EQ(current(), "Study");
        EXPECT_EQ(stack(), c.stack);
        EXPECT_EQ(widget("SpyGameInterface", "Back").IsVisible(), c.back);
        EXPECT_EQ(inv().IsMapEnabled(), c.mapEnabled);
        EXPECT_EQ(inv().GetState(), kInvInRoom);
    }
    restartWith("[JumpToRoom]\nEventName=Jump\nJumpRoomName=Nowhere\n");
    EXPECT_TRUE(fired("Jump"));
    EXPECT_EQ(current(), "Hall");
    EXPECT_TRUE(stack().empty());
}

// The bonus: nothing in a solved room; time on both the remaining and the whole time (the hands
// stay); hints on the count in a timed room, as bonus hints elsewhere.
TEST_F(InvestigationEventsTest, ABonusGivesTimeAndHintsOnlyInAnUnsolvedRoom)
{
    startWith("[EventBase]\nEventName=Start\n"
              "[BonusEvent]\nEventName=Bonus\nAfterEvents=Solve\nAddTime=60\nAddHints=2\n"
              "[EventBase]\nEventName=Solve\nVisibilityItems=!Hall:CUP2\n");
    cClocks& clock = game().GetClock();
    const float total = clock.GetTotal();
    const float remaining = clock.GetRemaining();
    const int hints = panel().GetHintsCount();
    dynamic_cast<CRoomBase&>(*inv().GetCurrentRoom()).m_solved = true;
    item("Hall", "CUP2")->SetVisible(false);
    frames(2);
    EXPECT_TRUE(fired("Bonus"));
    EXPECT_EQ(clock.GetTotal(), total);
    EXPECT_EQ(panel().GetHintsCount(), hints);

    restartWith("[BonusEvent]\nEventName=Bonus\nAddTime=60\nAddHints=2\n");
    EXPECT_FLOAT_EQ(game().GetClock().GetTotal(), total + 60);
    EXPECT_FLOAT_EQ(game().GetClock().GetRemaining(), remaining + 60);
    EXPECT_EQ(panel().GetHintsCount(), hints + 2);
    EXPECT_EQ(panel().GetBonusHintsTotal(), 0u);
}

// Outside the timed rooms the hints go to the bonus hints, and the clock stands still there as
// it does on the map; in a timed room it runs.
TEST_F(InvestigationEventsTest, InAnUntimedRoomHintsAreABonusAndTheClockStandsStill)
{
    testing_support::writeFile(made("GameData/_Investigations/Case/_investigation.ini"),
        "[Main]\nStartRoom=Hall\nNoISpyRooms=Hall, Nowhere\n[Timer]\nAllTime=600\n");
    startWith("[BonusEvent]\nEventName=Bonus\nAddHints=2\n");
    // A name of no room is left out.
    ASSERT_EQ(game().GetNoISpyRooms().size(), 1u);
    EXPECT_EQ(game().GetNoISpyRooms().front()->GetName(), "Hall");
    const int hints = 5;
    EXPECT_EQ(panel().GetHintsCount(), hints + 2);
    EXPECT_EQ(panel().GetBonusHintsTotal(), 2u);
    cClocks& clock = game().GetClock();
    EXPECT_FLOAT_EQ(clock.GetTotal(), 600.0f);
    frames(10);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), 600.0f);
    // Into a timed room: the clock runs there once the pause's frames are over.
    script("Hall").next = kRoomDoorClicked;
    script("Hall").target = "Study";
    frame();
    ASSERT_EQ(current(), "Study");
    frames(10);
    EXPECT_LT(clock.GetRemaining(), 600.0f);
    EXPECT_GT(clock.GetRemaining(), 600.0f - 10 * kDt);
    const float running = clock.GetRemaining();
    inv().GoToMap();
    frames(10);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), running);
}

// A TipEvent switches its tip off only with Disable exactly 1.
TEST_F(InvestigationEventsTest, ATipIsDisabledOnlyByDisableOne)
{
    for (const auto& [disable, active] : {std::pair{"1", false}, std::pair{"2", true}, std::pair{"0", true}}) {
        SCOPED_TRACE(disable);
        restartWith(std::string("[TipEvent]\nEventName=Tip\nTipText=inventory\nOnlyAddToList=1\nDisable=") + disable + "\n");
        EXPECT_TRUE(fired("Tip"));
        EXPECT_EQ(playGui->tips.IsTipActive("inventory"), active);
    }
}

// The event for an item without a picture hides and shows its items at once; the comic pages
// leave the room; the message shows; the close ends the investigation.
TEST_F(InvestigationEventsTest, TheOtherClassesChangeWhatTheyName)
{
    startWith("[ShowMessage]\nEventName=Message\nTextId=message_text\n"
              "[EventForItem]\nEventName=Swap\nAfterEvents=Message\nHideItem=Hall:BOX\nShowItem=Study:CUP1\n"
              "[EventBase]\nEventName=Nothing\n"
              "[InvestigationClose]\nEventName=Close\nAfterEvents=Nothing\n");
    // The message fired at the entry.
    EXPECT_TRUE(playGui->message.IsVisible());
    item("Study", "CUP1")->SetVisible(false);
    frame();
    EXPECT_FALSE(box()->IsVisible());
    EXPECT_TRUE(item("Study", "CUP1")->IsVisible());
    frame();
    EXPECT_TRUE(fired("Nothing"));
    EXPECT_EQ(inv().GetState(), kInvInRoom);
    frame();
    EXPECT_TRUE(fired("Close"));
    EXPECT_EQ(inv().GetState(), kInvFinished);
}

// A change of a personage's info: "ROOM" changes the room's texts, any other item its scripts;
// an event naming a personage waits while another one plays.
TEST_F(InvestigationEventsTest, APersonagesInfoChangesForThePersonageNamedAndOnlyWhileItPlays)
{
    CScriptedPersonage anna("Anna");
    cast.others["Anna"] = &anna;
    startWith("[ChangePersonageInfo]\nEventName=Room\nItem=Study:ROOM\nTypeInfo=RoomTask\nNewInfo=study_task\n"
              "[ChangePersonageInfo]\nEventName=ForAnna\nPersonage=Anna\nItem=Hall:ROOM\nTypeInfo=FirstEnter\n"
              "NewInfo=hall_first\n"
              "[ChangePersonageInfo]\nEventName=Item\nItem=Hall:BOX\nTypeInfo=About\nNewInfo=box_about\n"
              "[ChangePersonages]\nEventName=ToAnna\nAfterEvents=Item\nNewPersonages=Anna\nIsGoToMap=0\n"
              "SendFinishedTasks=Anna:missing\n");
    // The first (no personage named: the current one, Orvek, whose scripts are not a
    // personage's of the game) changed nothing it could; the one for Anna waits.
    EXPECT_TRUE(fired("Room"));
    frame();
    EXPECT_FALSE(fired("ForAnna"));
    EXPECT_TRUE(fired("Item"));
    // Then the room it names, the current one, asks for its tasks at once.
    const auto change = std::find(cast.orvek.calls.begin(), cast.orvek.calls.end(), "ChangeItemInfo BOX About box_about");
    ASSERT_NE(change, cast.orvek.calls.end());
    EXPECT_NE(std::find(change, cast.orvek.calls.end(), "SetFocusedItem BOX"), cast.orvek.calls.end());
    frame();
    EXPECT_TRUE(fired("ToAnna"));
    EXPECT_EQ(cast.currentName, "Anna");
    EXPECT_EQ(count(logged(), "Personage 'Anna', task 'missing' not exist!"), 1);
    frame();
    EXPECT_TRUE(fired("ForAnna"));
    EXPECT_EQ(anna.GetRoomInfo("Hall").firstEnter, "hall_first");
    EXPECT_TRUE(anna.GetRoomInfo("Study").roomTask.empty());
}

// An investigation without a story file keeps its (empty) events record under its own name, not
// under that of the investigation loaded before it; the missing file is no fault.
TEST_F(InvestigationEventsTest, AnInvestigationWithoutEventsKeepsItsRecordUnderItsOwnName)
{
    startWith("[EventBase]\nEventName=Start\n");
    EXPECT_EQ(inv().GetEvents().GetKey(), "SpyEventsManager : Case");
    inv().Load("gamedata:_Investigations/", "Bare");
    EXPECT_EQ(inv().GetEvents().GetKey(), "SpyEventsManager : Bare");
    EXPECT_TRUE(dynamic_cast<const CSpyEventsManager&>(inv().GetEvents()).GetEvents().empty());
    EXPECT_EQ(count(logged(), "_events.ini"), 0);
}

// The tasks a change of personages hands on as finished: the last of the personage's
// investigation tasks of that name has nothing left to do, the others are as they were.
TEST_F(InvestigationEventsTest, AFinishedTaskSentOnIsDoneForItsPersonage)
{
    CScriptedPersonage anna("Anna");
    ASSERT_TRUE(anna.LoadAIText("[INVESTIGATION]\nMustClickItems=KEY BELL KEY\n", "test/Anna.ai", ""));
    cast.others["Anna"] = &anna;
    const auto remaining = [&anna] {
        std::vector<int> counts;
        for (const CFindItemsGroup& group : anna.GetInvestigationInfo().taskList)
            counts.push_back(group.remaining);
        return counts;
    };
    ASSERT_EQ(remaining(), (std::vector<int>{1, 1, 1}));
    startWith("[ChangePersonages]\nEventName=Tasks\nIsGoToMap=0\nSendFinishedTasks=Anna:KEY\n");
    EXPECT_TRUE(fired("Tasks"));
    EXPECT_EQ(remaining(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(count(logged(), "not exist"), 0);
}

// The item identified goes from the current personage's inventory only when IsDelItem says so.
TEST_F(InvestigationEventsTest, AnIdentifiedItemLeavesTheInventoryOnlyWithIsDelItem)
{
    for (const auto& [del, kept] : {std::pair{"1", Names{}}, std::pair{"0", Names{"BOX"}}}) {
        SCOPED_TRACE(del);
        restartWith(std::string("[NpcItemIdent]\nEventName=Ident\nItemInInventory=BOX\nNPC_Image=clerk\nTextId=ident\n"
                                "ShowItem=Hall:CUP1\nIsDelItem=") +
                    del + "\n");
        EXPECT_FALSE(fired("Ident")) << "it waits for the item";
        cast.orvek.inventory.AddItem(box());
        frame();
        EXPECT_TRUE(fired("Ident"));
        EXPECT_EQ(inv().GetState(), kInvItemIdent);
        EXPECT_EQ(cast.orvek.inventory.names(), kept);
        // The rooms go with the next start.
        cast.orvek.inventory.items.clear();
    }
}

// The game layer's close keeps the state of every room's listed items in its store, the rooms
// not played too, for the investigations that follow.
TEST_F(InvestigationEventsTest, TheCloseKeepsEveryRoomsListedItemsInTheStore)
{
    testing_support::writeFile(made("GameData/_Locations/Rooms/Study/room.ini"),
        std::string("[Room]\nClass=") + kRoomClass + "\nItemsListWithAutoSaveSpecInfo=BOX CUP1\n");
    startWith("[InvestigationClose]\nEventName=Close\nAfterEvents=Go\n"
              "[EventBase]\nEventName=Go\nVisibilityItems=!Hall:CUP2\n");
    const auto& store = game().GetSpecialInfo().GetRooms();
    item("Study", "BOX")->SetVisible(false);
    ASSERT_FALSE(store.contains("Study") && store.at("Study").contains("BOX"));
    item("Hall", "CUP2")->SetVisible(false);
    frames(2);
    ASSERT_TRUE(fired("Close"));
    EXPECT_EQ(inv().GetState(), kInvFinished);
    ASSERT_TRUE(store.contains("Study"));
    EXPECT_EQ(store.at("Study"), (CSpecialInfoSaver::Pairs{{"BOX", "0"}, {"CUP1", "1"}}));
}

} // namespace
