// The story events' conditions and firing over a real investigation: each condition holding and
// failing (with the "!" forms of the item tests), the first ready event in file order, names of
// events that do not exist, an item that does not exist disabling its event, the key policies,
// sections of one name, an unknown class, and the faults mended: a "@Pers" test without a ":",
// a test of the current personage when there is none.
#include "spy_events_fixture.h"

#include "ox3k/util/a_file.h"

#include <filesystem>
#include <functional>

namespace {

using events_testing::Names;
using events_testing::SpyEventsFixture;

class SpyEventsTest : public SpyEventsFixture {};

// One row of the condition table. The setup runs after the text is read, because some setups
// change the events themselves, and before the single look for a ready event.
struct ConditionCase {
    const char* what;
    // The keys of the event "E", after the never-ready event "A" (Location=Nowhere) in the file.
    std::string keys;
    std::function<void()> setup;
    bool ready;
};

TEST_F(SpyEventsTest, EachConditionHoldsAndFails)
{
    const auto none = [] {};
    const auto won = [this] {
        hallBox().Unlock();
        ASSERT_TRUE(hallBox().IsWon());
    };
    const auto hidden = [this] { hallBox().SetVisible(false); };
    const auto aFired = [this] { event("A").SetFired(); };
    // The BOX comes from Study although the story is in Hall: ItemInInventory names an item
    // without a room, so a BOX from another room satisfies it.
    const auto carried = [this] { cast.orvek.inventory.items.push_back(item("Study", "BOX")); };
    const auto noPersonage = [this] { cast.current = nullptr; };
    const auto annaTask = [this] {
        anna.GetRoomInfo("Hall").taskList.push_back(CFindItemsGroup::OfItem("BOX", 0));
    };
    // The group stays in the list with nothing remaining, so this row shows that a list is done by
    // what remains in its groups and not only by being empty.
    const auto annaTaskDone = [this] {
        CFindItemsGroup group = CFindItemsGroup::OfItem("BOX", 0);
        group.remaining = 0;
        anna.GetRoomInfo("Hall").taskList.push_back(group);
    };
    const auto annaISpy = [this] {
        anna.GetRoomInfo("Hall").findList.push_back(CFindItemsGroup::OfItem("CUP1", 0));
    };
    const auto annaOptional = [this] {
        anna.GetOptionalRoomInfo("Hall").taskList.push_back(CFindItemsGroup::OfItem("BOX", 0));
    };
    // KEY is scripted as used on ONESELF, so a click on it counts as its use. That use is what
    // "@Anna:Hall:KEY" asks for.
    const auto annaUsedKey = [this] { anna.OnClickAtFocusedItem(ItemRef{"KEY", "Hall"}); };
    // BELL has only an About line and no use, so for it being looked at is enough.
    const auto annaLookedAtBell = [this] { anna.GetItemAbout(ItemRef{"BELL", "Hall"}); };
    // Looked at, not used: the use count of an item used on itself is what counts.
    const auto annaLookedAtKey = [this] { anna.GetItemBadUse(ItemRef{"KEY", "Hall"}); };
    // Show() without an Update leaves the message at the start of its slide. The next three setups
    // carry it on: one Update brings it to Still, Close() starts the slide out, and a second
    // Update ends it. WaitCloseMessage holds only before the first step and after the last.
    const auto messageSliding = [this] { playGui->message.Show(); };
    const auto messageShown = [this] {
        playGui->message.Show();
        playGui->message.Update(1.0f);
        ASSERT_EQ(playGui->message.GetMode(), CDialogMessage::Still);
    };
    const auto messageClosing = [this] {
        playGui->message.Show();
        playGui->message.Update(1.0f);
        playGui->message.Close();
    };
    const auto messageGone = [this] {
        playGui->message.Show();
        playGui->message.Update(1.0f);
        playGui->message.Close();
        playGui->message.Update(1.0f);
    };
    const auto continueShown = [this] { playGui->panel.ShowContinueButton(true); };
    // A room on the investigation's stack is what makes a close-up, whichever room it is; Hall
    // serves here only because it exists.
    const auto inCloseUp = [this] { investigation->Stack().push_back(rooms->FindRoom("Hall")); };

    // An entry that names no existing item is passed over with or without "!", so both
    // "Nowhere:BOX" and "!Nowhere:BOX" leave E ready, while "Nowhere:BOX, Hall:BOX" still waits
    // for the second. A list test on a personage without such lists fails in both forms, as with
    // Bob's OPTIONAL, whereas Anna's empty optional list counts as done: the plain form holds and
    // "!" fails. An unknown personage drops out of the entry, so "@Nobody:Hall:BOX" is tested as
    // "Hall:BOX".
    const std::vector<ConditionCase> cases = {
        {"no condition", "", none, true},
        {"message closed", "WaitCloseMessage=1", none, true},
        {"message sliding in", "WaitCloseMessage=1", messageSliding, false},
        {"message shown", "WaitCloseMessage=1", messageShown, false},
        {"message sliding out", "WaitCloseMessage=1", messageClosing, false},
        {"message gone", "WaitCloseMessage=1", messageGone, true},
        {"message not waited for", "WaitCloseMessage=0", messageShown, true},
        {"Continue hidden", "WaitContinue=1", none, true},
        {"Continue shown", "WaitContinue=1", continueShown, false},
        {"Continue not waited for", "", continueShown, true},
        {"the personage played", "Personage=Orvek", none, true},
        {"another personage", "Personage=Anna", none, false},
        {"the personage is compared exactly", "Personage=orvek", none, false},
        {"no personage played", "Personage=Orvek", noPersonage, false},
        {"in the location", "Location=Hall", none, true},
        {"in another location", "Location=Study", none, false},
        {"not in a close-up", "NotInCloseUp=1", none, true},
        {"in a close-up", "NotInCloseUp=1", inCloseUp, false},
        {"a close-up allowed", "", inCloseUp, true},
        {"after an event that fired", "AfterEvents=A", aFired, true},
        {"after an event that did not", "AfterEvents=A", none, false},
        {"after an event no one has", "AfterEvents=Nobody", none, true},
        {"after one of two that did not", "AfterEvents=Nobody, A", none, false},
        {"before an event that fired", "BeforeEvents=A", aFired, false},
        {"before an event that did not", "BeforeEvents=A", none, true},
        {"before a misspelt event", "BeforeEvents=a", aFired, true},
        {"the item carried", "ItemInInventory=BOX", carried, true},
        {"the item not carried", "ItemInInventory=BOX", none, false},
        {"no personage to carry it", "ItemInInventory=BOX", noPersonage, false},
        {"an item won", "WinItemsList=Hall:BOX", won, true},
        {"an item not won", "WinItemsList=Hall:BOX", none, false},
        {"! an item won", "WinItemsList=!Hall:BOX", won, false},
        {"! an item not won", "WinItemsList=!Hall:BOX", none, true},
        {"an item of no room", "WinItemsList=Nowhere:BOX", none, true},
        {"! an item of no room", "WinItemsList=!Nowhere:BOX", none, true},
        {"an item the room lacks", "WinItemsList=Hall:NONE", none, true},
        {"every item, one not won", "WinItemsList=Nowhere:BOX, Hall:BOX", none, false},
        {"a task list to do", "WinItemsList=@Anna:Hall:TASK", annaTask, false},
        {"a task list done", "WinItemsList=@Anna:Hall:TASK", annaTaskDone, true},
        {"no task list", "WinItemsList=@Anna:Hall:TASK", none, true},
        {"! a task list to do", "WinItemsList=!@Anna:Hall:TASK", annaTask, true},
        {"! a task list done", "WinItemsList=!@Anna:Hall:TASK", annaTaskDone, false},
        {"a find list to do", "WinItemsList=@Anna:Hall:ISPY", annaISpy, false},
        {"no find list", "WinItemsList=@Anna:Hall:ISPY", none, true},
        {"! a find list to do", "WinItemsList=!@Anna:Hall:ISPY", annaISpy, true},
        {"! no find list", "WinItemsList=!@Anna:Hall:ISPY", none, false},
        {"an optional list to do", "WinItemsList=@Anna:Hall:OPTIONAL", annaOptional, false},
        {"no optional list", "WinItemsList=@Anna:Hall:OPTIONAL", none, true},
        {"! an optional list to do", "WinItemsList=!@Anna:Hall:OPTIONAL", annaOptional, true},
        {"! no optional list", "WinItemsList=!@Anna:Hall:OPTIONAL", none, false},
        {"an item used on itself", "WinItemsList=@Anna:Hall:KEY", annaUsedKey, true},
        {"an item used on itself, only looked at", "WinItemsList=@Anna:Hall:KEY", annaLookedAtKey, false},
        {"an item looked at", "WinItemsList=@Anna:Hall:BELL", annaLookedAtBell, true},
        {"an item not looked at", "WinItemsList=@Anna:Hall:BELL", none, false},
        {"! an item used", "WinItemsList=!@Anna:Hall:KEY", annaUsedKey, false},
        {"! an item not used", "WinItemsList=!@Anna:Hall:KEY", none, true},
        {"no optional lists in a plain scripted personage", "WinItemsList=@Bob:Hall:OPTIONAL", none, false},
        {"! no optional lists in a plain scripted personage", "WinItemsList=!@Bob:Hall:OPTIONAL", none, false},
        {"a personage of no scripts", "WinItemsList=@Orvek:Hall:TASK", none, false},
        {"! a personage of no scripts", "WinItemsList=!@Orvek:Hall:TASK", none, false},
        {"no such personage: the item it names, won", "WinItemsList=@Nobody:Hall:BOX", won, true},
        {"no such personage: the item it names, not won", "WinItemsList=@Nobody:Hall:BOX", none, false},
        {"! no such personage: the item it names, won", "WinItemsList=!@Nobody:Hall:BOX", won, false},
        {"a personage without a ':' is an item of no room", "WinItemsList=@Anna", none, true},
        {"! a personage without a ':' is an item of no room", "WinItemsList=!@Anna", none, true},
        {"an item visible", "VisibilityItems=Hall:BOX", none, true},
        {"an item hidden", "VisibilityItems=Hall:BOX", hidden, false},
        {"! an item visible", "VisibilityItems=!Hall:BOX", none, false},
        {"! an item hidden", "VisibilityItems=!Hall:BOX", hidden, true},
        {"every item, one hidden", "VisibilityItems=Hall:CUP1, Hall:BOX", hidden, false},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // A comes first in the file but its Location never holds, so it can't be returned in place
        // of E. It serves only as a name for AfterEvents and BeforeEvents, and setups fire it by
        // hand.
        read("[EventBase]\nEventName=A\nLocation=Nowhere\n[EventBase]\nEventName=E\n" + c.keys + "\n");
        c.setup();
        // As A is never ready, the answer is either "E" or the empty name for no event, and a
        // wrong result cannot hide behind another event.
        EXPECT_EQ(next(), c.ready ? "E" : "");
        EXPECT_EQ(manager.FindEvent("E")->IsFired(), false) << "checking fires nothing";
        EXPECT_EQ(count(logged(), "Event system"), 0);
    }
}

TEST_F(SpyEventsTest, FirstReadyEventInFileOrderBecomesCurrent)
{
    // Orvek stands in Hall, so One is passed over for its Location. Four comes last and also
    // depends on Three, so it can be returned only after Three has been marked fired.
    read("[ShowMessage]\nEventName=One\nTextId=t1\nLocation=Study\n"
         "[ShowMessage]\nEventName=Two\nTextId=t2\n"
         "[EventBase]\nEventName=Three\n"
         "[ShowMessage]\nEventName=Four\nTextId=t4\nAfterEvents=Three\n");
    EXPECT_EQ(manager.GetCurrentEvent(), nullptr);
    EXPECT_EQ(next(), "Two");
    EXPECT_EQ(manager.GetCurrentEvent(), &event("Two"));
    EXPECT_EQ(next(), "Two") << "it stays ready until the investigation marks it fired";
    event("Two").SetFired();
    EXPECT_EQ(next(), "Three");
    event("Three").SetFired();
    EXPECT_EQ(next(), "Four");
    event("Four").SetFired();
    EXPECT_EQ(next(), "");
    EXPECT_EQ(manager.GetCurrentEvent(), &event("Four")) << "none ready: the current event stays";

    // Two, Three and Four have fired, and One still waits for Study, which the map is not, so
    // moving there makes nothing ready.
    inv().GoToMap();
    ASSERT_EQ(inv().GetCurrentRoom()->GetName(), "GlobalMap");
    EXPECT_EQ(next(), "");
    EXPECT_EQ(manager.FindEvent("Nobody"), nullptr);

    // A reset clears the fired flags and the current event but keeps the events. The story is
    // still on the map, where Two is ready because it names no Location.
    manager.ResetEvents();
    EXPECT_EQ(manager.GetCurrentEvent(), nullptr);
    for (const char* name : {"One", "Two", "Three", "Four"})
        EXPECT_FALSE(event(name).IsFired()) << name;
    EXPECT_EQ(next(), "Two") << "One waits for Study";
}

TEST_F(SpyEventsTest, SameNamesFindTheFirstAndLaterFilesFindEarlierEvents)
{
    // The first Twin waits for Study and the second has no condition, so the lookup by name and
    // the search for a ready event give different objects of the same name.
    read("[EventBase]\nEventName=Twin\nLocation=Study\n[EventBase]\nEventName=Twin\n"
         "[EventBase]\nEventName=Waits\nAfterEvents=Twin\n");
    EXPECT_EQ(manager.FindEvent("Twin"), manager.GetEvents()[0].get());
    EXPECT_EQ(next(), "Twin");
    // Both Twins return the same name, so only the pointer tells that it was the second one that
    // became current.
    EXPECT_EQ(manager.GetCurrentEvent(), manager.GetEvents()[1].get());
    manager.GetEvents()[1]->SetFired();
    EXPECT_EQ(next(), "") << "Waits waits for the first Twin";

    // A second file appended: a name of the first file now found, and one found before kept.
    manager.AddEventsText("[EventBase]\nEventName=Later\nAfterEvents=Twin\n", "test/more.ini", "Case");
    ASSERT_EQ(manager.GetEvents().size(), 4u);
    // Waits and Later both name Twin, and both mean the first one. Once it is fired they become
    // ready together, and Waits is returned because it stands earlier in the list.
    manager.GetEvents()[0]->SetFired();
    EXPECT_EQ(next(), "Waits");
}

TEST_F(SpyEventsTest, AMissingVisibilityItemSpendsItsEventAgainAfterAReset)
{
    // The entries are tested from left to right: Hall:BOX is visible and passes, then NOPE is
    // found missing. The "!" does not turn a missing item into a hidden one; the event is marked
    // fired without ever being returned.
    read("[EventBase]\nEventName=Gone\nVisibilityItems=Hall:BOX, !Hall:NOPE\n[EventBase]\nEventName=Next\n");
    EXPECT_EQ(next(), "Next");
    EXPECT_TRUE(event("Gone").IsFired());
    Names lines = logged();
    EXPECT_EQ(count(lines, "CSpyEventBase::CheckVisibilityItems(). Item 'Hall:NOPE' not exist!"), 1);
    // Gone now counts as fired, so the second look skips it before its items are tested and the
    // log stays quiet.
    EXPECT_EQ(next(), "Next");
    EXPECT_EQ(count(logged(), "not exist"), 0) << "a spent event is not checked again";

    // The reset makes Gone unfired again, and the next look repeats the whole course: the item is
    // missing, one line is logged and the event is spent.
    manager.ResetEvents();
    EXPECT_FALSE(event("Gone").IsFired());
    EXPECT_EQ(next(), "Next");
    EXPECT_TRUE(event("Gone").IsFired());
    EXPECT_EQ(count(logged(), "CSpyEventBase::CheckVisibilityItems(). Item 'Hall:NOPE' not exist!"), 1);

    // A hidden item first fails the test before the missing one is reached.
    manager.ResetEvents();
    // BOX now fails as the first entry, so the test ends before NOPE and Gone stays unfired. Which
    // entry stands first thus decides whether the event waits or is spent.
    hallBox().SetVisible(false);
    EXPECT_EQ(next(), "Next");
    EXPECT_FALSE(event("Gone").IsFired());
}

// A win item that does not exist is passed over; while its event waits for another entry the
// look-up that found it missing says so once, not at every check (every frame of play).
TEST_F(SpyEventsTest, AMissingWinItemIsSaidOnceWhileItsEventWaits)
{
    // Each list ends with Hall:BOX, which is not won yet. That keeps the event waiting, so the
    // missing entry before it is met again at each check. The "@Nobody" row falls back to the item
    // Hall:NONE and logs the same line as that item named directly.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Nowhere:BOX, Hall:BOX", "CRoomManager::GetRoom(). Cannot find room: Nowhere"},
        {"Hall:NONE, Hall:BOX", "CSpyItemManager::GetItem(). Cannot find item: NONE"},
        {"!Hall:NONE, Hall:BOX", "CSpyItemManager::GetItem(). Cannot find item: NONE"},
        {"@Nobody:Hall:NONE, Hall:BOX", "CSpyItemManager::GetItem(). Cannot find item: NONE"},
    };
    for (const auto& [entries, line] : cases) {
        SCOPED_TRACE(entries);
        // This locks BOX again after the row before and empties the log, so the line count below
        // belongs to this row alone.
        fresh();
        read("[EventBase]\nEventName=E\nWinItemsList=" + entries + "\n");
        int ready = 0;
        for (int frame = 0; frame < 100; ++frame)
            ready += next().empty() ? 0 : 1;
        EXPECT_EQ(ready, 0);
        const Names lines = logged();
        // The size is checked first and the text next: with one line in the log, the count below
        // must also be 1, so no other message can stand in for the expected one.
        EXPECT_EQ(lines.size(), 1u) << "lines in 100 checks";
        EXPECT_EQ(count(lines, line), static_cast<int>(lines.size()));
        // Winning BOX settles the last entry that held the event back. The event becomes ready
        // without a second line about the missing item.
        hallBox().Unlock();
        EXPECT_EQ(next(), "E") << "the missing item is passed over";
        EXPECT_EQ(logged(), Names{});
    }
}

// The faults of a story's data that would block or cut the story without a word: each is said
// in one line naming the file and the event, when the file is read (a carried item at the
// first look for a ready event, once the rooms hold their items), and the events are the same
// as without the line.
TEST_F(SpyEventsTest, EachFaultOfAStoryFileIsSaidOnceNamingTheFileAndTheEvent)
{
    struct Case {
        const char* fault;
        std::string text;
        // What the line names besides the file; none: no line at all.
        Names names;
        // The events ready in turn, each fired before the next is looked for.
        Names ready;
    };
    // A damaged header still makes its event, so the text cut at "[EventBase" gives an event with
    // an empty name, which is ready after A. Events that wait for each other are reported once for
    // the whole loop, as "A > B > A", and are never ready. AfterEvents naming nobody is reported
    // and then ignored, while BeforeEvents naming nobody is no fault. With a name taken twice, W
    // waits for the first A, which needs Study, so only the second A becomes ready.
    const std::vector<Case> cases = {
        {"none",
            "[EventBase]\nEventName=A\nLocation=Hall\n[EventBase]\nEventName=B\nAfterEvents=A\nBeforeEvents=Nobody\n"
            "[EventBase]\nEventName=C\nAfterEvents=B\nItemInInventory=BOX\n",
            {}, {"A", "B"}},
        {"cut in the middle of a line", "[EventBase]\nEventName=A\n[ShowMessage]\nEventName=B\nTextId=hel",
            {"last line has no line end", "section 2 [ShowMessage] 'B'"}, {"A", "B"}},
        {"cut in a section header", "[ShowMessage]\nEventName=A\nTextId=a\n[EventBase",
            {"'[EventBase' has no ']'", "section 2 [EventBase] ''"}, {"A", ""}},
        {"a section header without its ']'", "[EventBase\nEventName=A\nLocation=Study\n[EventBase]\nEventName=B\n",
            {"'[EventBase' has no ']'", "section 1 [EventBase] 'A'"}, {"B"}},
        {"two events waiting for each other",
            "[EventBase]\nEventName=A\nAfterEvents=B\n[EventBase]\nEventName=B\nAfterEvents=A\n"
            "[EventBase]\nEventName=C\n",
            {"events A > B > A"}, {"C"}},
        {"an event waiting for itself", "[EventBase]\nEventName=A\nAfterEvents=A\n[EventBase]\nEventName=C\n",
            {"events A > A"}, {"C"}},
        {"waiting for an event no one has", "[EventBase]\nEventName=A\nAfterEvents=Nobody\n",
            {"event 'A' (EventBase, section 1)", "'Nobody'"}, {"A"}},
        {"a name taken", "[EventBase]\nEventName=A\nLocation=Study\n[EventBase]\nEventName=A\n"
                         "[EventBase]\nEventName=W\nAfterEvents=A\n",
            {"event 'A' (EventBase, section 2)"}, {"A"}},
        {"a room no one has", "[EventBase]\nEventName=A\nLocation=Nowhere\n[EventBase]\nEventName=B\n",
            {"event 'A' (EventBase, section 1)", "'Nowhere'"}, {"B"}},
        {"an item no room has", "[EventBase]\nEventName=A\nItemInInventory=NOTHING\n[EventBase]\nEventName=B\n",
            {"event 'A' (EventBase, section 1)", "'NOTHING'"}, {"B"}},
        // A story file emptied leaves the case without events.
        {"an empty file", "", {"holds no event: the investigation has no story"}, {}},
        {"a file of comments only", "; the story is still to be written\n\n", {"holds no event"}, {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.fault);
        fresh();
        // Each case has its own folder, so the path looked for in the line differs from case to
        // case although the file name is the same.
        const std::string folder = dir / ("story" + std::to_string(i));
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/_events.ini";
        testing_support::writeFile(path, c.text);
        // fresh() empties the log and puts the rooms back but leaves the events, so those of the
        // case before are removed here.
        manager.Clear();
        manager.AddEvents(path, "Case");
        // The first look is when a carried item no room has is reported, and the other 99 must add
        // nothing. None of these looks fires an event, so the order checked below still starts
        // from the beginning.
        for (int frame = 0; frame < 100; ++frame)
            manager.GetNextReadyEvent();
        const Names lines = logged();
        EXPECT_EQ(lines.size(), c.names.empty() ? 0u : 1u) << testing::PrintToString(lines);
        // The size check above does not stop the test, so this keeps front() from being called on
        // an empty list.
        if (lines.size() == 1) {
            EXPECT_NE(lines.front().find("'" + path + "'"), std::string::npos) << lines.front();
            for (const std::string& part : c.names)
                EXPECT_NE(lines.front().find(part), std::string::npos) << lines.front();
        }
        for (const std::string& name : c.ready) {
            // The pointer is checked rather than the name from next(), which is "" both for no
            // event and for the event whose header was cut short.
            CSpyEventBase* event = manager.GetNextReadyEvent();
            ASSERT_NE(event, nullptr) << name;
            EXPECT_EQ(event->GetName(), name);
            event->SetFired();
        }
        // Events left over must not be ready: in the case without a fault, C still waits for a BOX
        // that nobody carries.
        EXPECT_EQ(manager.GetNextReadyEvent(), nullptr);
    }
}

TEST_F(SpyEventsTest, KeysAClassDoesNotUseAreReadWithAWarningAndNeverTested)
{
    // None of the three is a plain EventBase: each class has its own set of keys it tests.
    // WaitCloseMessage, for instance, is reported as unused in two of them, and InvestigationWin
    // does not take Personage.
    read("[InvestigationWin]\nEventName=Win\nLocation=Study\nNotInCloseUp=1\nPersonage=Anna\n"
         "[MagicStarsChanger]\nEventName=Stars\nItems=Hall:BOX\nLocation=Study\nWaitCloseMessage=1\n"
         "[ChangePersonageInfo]\nEventName=Info\nItem=Hall:BOX\nTypeInfo=About\nNewInfo=x\nWaitCloseMessage=1\n");
    const Names lines = logged();
    EXPECT_EQ(lines, (Names{
                         "Event system: warning, key 'Location' in event 'InvestigationWin' not used.",
                         "Event system: warning, key 'NotInCloseUp' in event 'InvestigationWin' not used.",
                         "Event system: warning, key 'Personage' in event 'InvestigationWin' not used.",
                         "Event system: warning, key 'Location' in event 'MagicStarsChanger' not used.",
                         "Event system: warning, key 'WaitCloseMessage' in event 'MagicStarsChanger' not used.",
                         "Event system: warning, key 'WaitCloseMessage' in event 'ChangePersonageInfo' not used.",
                     }));
    EXPECT_EQ(event("Win").GetLocation(), "Study") << "read all the same";
    EXPECT_EQ(event("Win").GetPersonage(), "Anna");

    // With a room on the stack, a message sliding in and Orvek played, NotInCloseUp,
    // WaitCloseMessage and Personage=Anna would each hold an event back if they were tested. All
    // three events come up in file order all the same.
    investigation->Stack().push_back(rooms->FindRoom("Study"));
    playGui->message.Show();
    EXPECT_EQ(next(), "Win");
    event("Win").SetFired();
    EXPECT_EQ(next(), "Stars");
    event("Stars").SetFired();
    EXPECT_EQ(next(), "Info");
}

TEST_F(SpyEventsTest, ARequiredKeyMissingIsLoggedAndTheEventStillFires)
{
    read("[SearchFinish]\nEventName=Search\n");
    // The missing key costs one line and nothing else: the event is kept, its Location stays
    // empty, and an empty Location holds in every room.
    EXPECT_EQ(logged(), (Names{"Event system: not found required key 'Location' in event 'SearchFinish'!"}));
    ASSERT_EQ(manager.GetEvents().size(), 1u);
    EXPECT_EQ(next(), "Search") << "an empty Location is not tested";
}

TEST_F(SpyEventsTest, SectionsOfOneNameAreEventsOfTheirOwnFromTheFile)
{
    const std::string path = dir / "_events.ini";
    // The two ShowMessage sections have no EventName, so only their place in the file and their
    // TextId tell them apart. Merging sections of one name would leave two events here instead of
    // three.
    testing_support::writeFile(path, "; the story\n[ShowMessage]\nTextId=first\n\n[ShowMessage]\nTextId=second\n"
                                     "[EventBase]\nEventName=Bare\n");
    manager.AddEvents(path, "Case");
    EXPECT_EQ(manager.GetKey(), "SpyEventsManager : Case");
    ASSERT_EQ(manager.GetEvents().size(), 3u);
    std::vector<std::string> texts;
    for (int i = 0; i < 2; ++i) {
        // The cast proves that the section name chose the class, and it gives access to the text,
        // which the base class pointer does not offer here.
        const auto* message = dynamic_cast<const SpyEvents::EShowMessage*>(manager.GetEvents()[i].get());
        ASSERT_NE(message, nullptr);
        texts.push_back(message->GetTextId());
    }
    EXPECT_EQ(texts, (Names{"first", "second"}));
    EXPECT_STREQ(manager.GetEvents()[2]->GetClassName(), "EventBase");
    EXPECT_EQ(count(logged(), "CSpyEventsManager"), 0);
}

TEST_F(SpyEventsTest, AnUnknownClassMakesNothingAndTheRestOfTheFileLoads)
{
    // Class names are matched with their case, so "showmessage" is as unknown as "Bogus". The keys
    // of both sections go with them, and the events around them take indices 0 and 1 without a
    // gap.
    read("[EventBase]\nEventName=Before\n[Bogus]\nEventName=Lost\nLocation=Hall\n"
         "[showmessage]\nTextId=x\n[EventBase]\nEventName=After\n");
    EXPECT_EQ(logged(), (Names{
                            "CSpyEventsManager::AddEvents(). Investigation 'Case', not find class for event 'Bogus'",
                            "CSpyEventsManager::AddEvents(). Investigation 'Case', not find class for event 'showmessage'",
                        }));
    ASSERT_EQ(manager.GetEvents().size(), 2u);
    EXPECT_EQ(manager.GetEvents()[0]->GetName(), "Before");
    EXPECT_EQ(manager.GetEvents()[1]->GetName(), "After");
    EXPECT_EQ(manager.FindEvent("Lost"), nullptr);
}

TEST_F(SpyEventsTest, WithoutAnInvestigationNothingIsRead)
{
    // SetInvestigation is not called on this manager. The text is then ignored as a whole: no
    // events are made, and the key stays empty although "Case" is passed.
    CSpyEventsManager alone;
    const std::string text = "[EventBase]\nEventName=E\n";
    alone.AddEventsText(text, "test/_events.ini", "Case");
    EXPECT_TRUE(alone.GetEvents().empty());
    EXPECT_EQ(alone.GetKey(), "");
    EXPECT_EQ(alone.GetNextReadyEvent(), nullptr);

    // This event is made directly and not by a manager, so it has no Init behind it. Reading
    // leaves its name empty, and CheckConditions fails even though no condition was set.
    SpyEvents::EShowMessage message;
    aOptionsFile ini;
    ini.loadText(text.data(), static_cast<u32>(text.size()), "test/_events.ini");
    message.ReadFromIniFile(ini);
    EXPECT_EQ(message.GetName(), "") << "an event reads nothing before Init";
    EXPECT_FALSE(message.CheckConditions());
}

// Without a current personage the two tests of it fail, each event saying so once.
TEST_F(SpyEventsTest, NoCurrentPersonageMakesItsTestsWaitLoggedOnce)
{
    // Who and Carry each need the current personage, one for its name and one for its inventory.
    // Other has no such test and waits for Study, so it must add no line of its own.
    read("[EventBase]\nEventName=Who\nPersonage=Orvek\n[EventBase]\nEventName=Carry\nItemInInventory=BOX\n"
         "[EventBase]\nEventName=Other\nLocation=Study\n");
    cast.current = nullptr;
    EXPECT_EQ(next(), "");
    EXPECT_EQ(next(), "");
    EXPECT_EQ(logged(),
        (Names{
            "CSpyEventBase::CheckConditions(). Event 'Who' (EventBase) waits: the investigation has no current personage",
            "CSpyEventBase::CheckConditions(). Event 'Carry' (EventBase) waits: the investigation has no current personage",
        }));
    // Waiting did not spend the events: with Orvek back, Who is ready at once. Carry still needs
    // the BOX put into his inventory below, and comes up only after Who is marked fired.
    cast.current = &cast.orvek;
    EXPECT_EQ(next(), "Who");
    cast.orvek.inventory.items.push_back(item("Study", "BOX"));
    event("Who").SetFired();
    EXPECT_EQ(next(), "Carry");
}

} // namespace
