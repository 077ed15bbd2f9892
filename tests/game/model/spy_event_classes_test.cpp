// The seventeen event classes as "_events.ini" makes them: the class each section name makes,
// the key policies each class's Init leaves, every class's own keys read with their defaults,
// the required keys reported when missing, and the fault mended: a transfer whose ">" comes
// before its ":".
#include "spy_events_fixture.h"

#include <sstream>
#include <tuple>

namespace {

using events_testing::Names;
using events_testing::SpyEventsFixture;
using namespace SpyEvents;

// Adds typed access to the fixture for the tests below. They put ini text through the fixture's
// read, then look at the manager's events and at the lines logged. The tests that need an event's
// own getters for a single section go through only(), the table tests through described().
class SpyEventClassesTest : public SpyEventsFixture {
protected:
    // The one event of the section, of the class it names.
    template <class Event> const Event& only(const std::string& section)
    {
        // Reads the section, then insists on exactly one event before casting it. A bad section
        // ends the test by an exception, since GoogleTest's ASSERT macros need a function
        // returning void. The reference is to an object the manager's list holds, so use it before
        // the next read, which puts other events in that list.
        read(section);
        if (manager.GetEvents().size() != 1)
            throw std::runtime_error("not one event: " + section);
        // A dynamic_cast also accepts a derived class: only<CSpyEventBase> passes for an event of
        // whatever class, while only<EShowMessage> does prove the class.
        const auto* event = dynamic_cast<const Event*>(manager.GetEvents().front().get());
        if (!event)
            throw std::runtime_error("another class: " + section);
        return *event;
    }
};

std::string joined(const std::vector<std::string>& list)
{
    // No blank follows the comma, so a list written "Bob, Orvek" in the ini text must come out as
    // "Bob,Orvek". That also shows that the blank did not stay in the second entry.
    std::string text;
    for (const std::string& entry : list)
        text += (text.empty() ? "" : ",") + entry;
    return text;
}

// Every field of the event's own keys (after its class name), in reading order.
std::string described(const CSpyEventBase& event)
{
    // The class is found by trying one cast after another, and the branch that fits returns at
    // once. Flags print as 0 or 1, because the stream is left without boolalpha, and the expected
    // strings in EveryClassReadsItsOwnKeys depend on that and on the exact labels and blanks. A
    // class with keys of its own needs a branch here, or its description is just its name and a
    // wrong value goes unnoticed.
    std::ostringstream out;
    out << event.GetClassName();
    if (const auto* e = dynamic_cast<const EChangePersonages*>(&event)) {
        out << " quit=" << joined(e->GetQuitPersonages()) << " new=" << joined(e->GetNewPersonages())
            << " text=" << e->GetTextId() << " left=" << e->GetLeftPersImage() << " right=" << e->GetRightPersImage()
            << " ring=" << e->GetRingtone() << " map=" << e->IsGoToMap() << " send=";
        // Brackets and bars keep empty parts and the borders between transfers visible:
        // "Anna:Key>Bob Bob:Map>Anna" gives "[Anna|Key|Bob][Bob|Map|Anna]".
        for (const EChangePersonages::Transfer& transfer : e->GetSendItemsList())
            out << "[" << transfer.source << "|" << transfer.item << "|" << transfer.target << "]";
        out << " tasks=" << joined(e->GetSendFinishedTasks());
        return out.str();
    }
    if (const auto* e = dynamic_cast<const ENpcItemIdent*>(&event)) {
        // The ident item has no key of its own: it is the value of the shared ItemInInventory key,
        // so ItemInInventory=LETTER must print as ident=LETTER.
        out << " npc=" << e->GetNpcImage() << " text=" << e->GetTextId() << " ident=" << e->GetIdentItem()
            << " show=" << e->GetShowItem() << " del=" << e->IsDelItem() << " open=" << e->GetOpenItem();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const EShowMessage*>(&event)) {
        out << " text=" << e->GetTextId();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const EEventForItem*>(&event)) {
        out << " npc=" << e->GetNpcImage() << " text=" << e->GetTextId() << " hide=" << e->GetHideItem()
            << " show=" << e->GetShowItem();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const EChangePersonageInfo*>(&event)) {
        out << " pers=" << e->GetPersonage() << " item=" << e->GetItem() << " type=" << e->GetTypeInfo()
            << " new=" << e->GetNewInfo();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const EEventForComics*>(&event)) {
        // Both values come from the single key ComicsMusic, cut at its first colon: "Music:theme"
        // gives group Music and music theme, "a:b:c" gives a and b:c, and "theme" without a colon
        // leaves the group empty.
        out << " comics=" << e->GetComicsName() << " group=" << e->GetMusicGroup() << " music=" << e->GetMusicName();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const EMagicStarsChanger*>(&event)) {
        out << " items=" << joined(e->GetItems()) << " stars=" << e->IsShowStars();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const EJumpToRoom*>(&event)) {
        out << " room=" << e->GetJumpRoomName() << " back=" << e->IsBackDisable() << " map=" << e->IsMapDisable();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const ESearchFinish*>(&event)) {
        out << " map=" << e->IsGoToMap() << " text=" << e->GetTextId();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const ELocationFinish*>(&event)) {
        out << " disable=" << e->IsDisableOnMap() << " hide=" << e->IsHideOnMap() << " text=" << e->GetTextId();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const EInvestigationWin*>(&event)) {
        out << " end=" << e->IsEndGame() << " map=" << e->IsGoToMap();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const EBonusEvent*>(&event)) {
        out << " hints=" << e->GetAddHints() << " time=" << e->GetAddTime();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const ETipEvent*>(&event)) {
        out << " items=" << joined(e->GetItemNames()) << " tip=" << e->GetTipText() << " only=" << e->IsOnlyAddToList()
            << " disable=" << e->IsDisable();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const EContinueEvent*>(&event)) {
        out << " show=" << e->IsShowButton();
        return out.str();
    }
    if (const auto* e = dynamic_cast<const ESwapEvidencesEvent*>(&event)) {
        out << " from=" << e->GetItemFrom() << " to=" << e->GetItemTo() << " about=" << e->GetNewAbout();
            return out.str();
    }
    // Reached by events without a branch above, such as EventBase and InvestigationClose, whose
    // description is the class name alone. A TextId given to an EventBase therefore does not show.
    return out.str();
}

TEST_F(SpyEventClassesTest, EachSectionNameMakesItsClass)
{
    // These are the section names without the "E" that most of the C++ classes carry in front.
    // Each must also come back unchanged from GetClassName, which the log lines and described()
    // print.
    const Names names = {"EventBase", "ChangePersonages", "NpcItemIdent", "ShowMessage", "EventForItem",
        "ChangePersonageInfo", "EventForComics", "MagicStarsChanger", "JumpToRoom", "SearchFinish", "LocationFinish",
        "InvestigationWin", "InvestigationClose", "BonusEvent", "TipEvent", "ContinueEvent", "SwapEvidencesEvent"};
    for (const std::string& name : names) {
        const std::unique_ptr<CSpyEventBase> event = CSpyEventsManager::CreateEvent(name);
        // Has to be an ASSERT: the next line dereferences the pointer, and CreateEvent returns
        // null for a name it does not know.
        ASSERT_NE(event, nullptr) << name;
        EXPECT_EQ(event->GetClassName(), name);
    }
    // Names are matched exactly: another case, a trailing blank, the C++ name with its namespace,
    // or only a part of a name makes nothing.
    for (const char* name : {"", "tipevent", "TipEvent ", "SpyEvents::ETipEvent", "Event"})
        EXPECT_EQ(CSpyEventsManager::CreateEvent(name), nullptr) << name;
}

TEST_F(SpyEventClassesTest, InitLeavesEachClassItsKeyPolicies)
{
    // Location, NotInCloseUp, AfterEvents, BeforeEvents, WinItemsList, WaitCloseMessage,
    // ItemInInventory, VisibilityItems, Personage, WaitContinue: 0 unused, 1 optional, 2 required.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"EventBase", "1111111111"},
        {"ChangePersonages", "1111111111"},
        {"NpcItemIdent", "1111112111"},
        {"ShowMessage", "1111111111"},
        {"EventForItem", "1111111111"},
        {"ChangePersonageInfo", "1111101111"},
        {"EventForComics", "1111111111"},
        {"MagicStarsChanger", "0011101111"},
        {"JumpToRoom", "1111111111"},
        {"SearchFinish", "2011111111"},
        {"LocationFinish", "2011111111"},
        {"InvestigationWin", "0011111101"},
        {"InvestigationClose", "0011111101"},
        {"BonusEvent", "1111111111"},
        {"TipEvent", "1111111111"},
        {"ContinueEvent", "1111111111"},
        {"SwapEvidencesEvent", "1111111111"},
    };
    for (const auto& [name, policies] : cases) {
        const std::unique_ptr<CSpyEventBase> event = CSpyEventsManager::CreateEvent(name);
        // Init has to run before the policies are asked for, since it is what sets them for the
        // class.
        event->Init(&inv(), &manager);
        std::string got;
        // Turns each policy into its digit, so a failure shows the whole row at once. This needs
        // the EventKey values to run from 0 without gaps in the order of the table, and the
        // policies to stay below 10. A further key would lengthen every result, and so every row
        // would need another digit.
        for (int key = 0; key < kEventKeyCount; ++key)
            got += static_cast<char>('0' + event->GetPolicy(static_cast<EventKey>(key)));
        EXPECT_EQ(got, policies) << name;
    }
}

TEST_F(SpyEventClassesTest, EveryClassReadsItsOwnKeys)
{
    // Pairs of ini text and the description expected. Defaults differ by class: a missing
    // IsGoToMap is 1 for ChangePersonages but 0 for SearchFinish. So do odd flag values:
    // ChangePersonages takes IsGoToMap=7 as 1, while TipEvent takes 2 or -1 as 0. For BonusEvent,
    // 65538 and 40000 both become 32767; cut to 16 bits they would be 2 and -25536.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[EventBase]\nTextId=x\n", "EventBase"},
        {"[ChangePersonages]\nQuitPersonages=Anna\nNewPersonages=Bob, Orvek\nTextId=call\nLeftPersImage=anna_face\n"
         "RightPersImage=bob_face\nRingtone=ring\nIsGoToMap=0\nSendItemsList=Anna:Key>Bob Bob:Map>Anna\n"
         "SendFinishedTasks=Bob:find_key, Anna:call\n",
            "ChangePersonages quit=Anna new=Bob,Orvek text=call left=anna_face right=bob_face ring=ring map=0 "
            "send=[Anna|Key|Bob][Bob|Map|Anna] tasks=Bob:find_key,Anna:call"},
        {"[ChangePersonages]\n",
            "ChangePersonages quit= new= text= left= right= ring= map=1 send= tasks="},
        {"[ChangePersonages]\nIsGoToMap=7\n",
            "ChangePersonages quit= new= text= left= right= ring= map=1 send= tasks="},
        {"[NpcItemIdent]\nItemInInventory=LETTER\nNPC_Image=clerk\nTextId=ident\nShowItem=Desk:LETTER_OPEN\nIsDelItem=1\n"
         "OpenItem=Desk:DRAWER\n",
            "NpcItemIdent npc=clerk text=ident ident=LETTER show=Desk:LETTER_OPEN del=1 open=Desk:DRAWER"},
        {"[ShowMessage]\nTextId=hello\n", "ShowMessage text=hello"},
        {"[EventForItem]\nNPC_Image=clerk\nTextId=moved\nHideItem=Hall:BOX\nShowItem=Study:BOX\n",
            "EventForItem npc=clerk text=moved hide=Hall:BOX show=Study:BOX"},
        {"[ChangePersonageInfo]\nPersonage=Anna\nItem=Hall:ROOM\nTypeInfo=RoomTask\nNewInfo=task2\n",
            "ChangePersonageInfo pers=Anna item=Hall:ROOM type=RoomTask new=task2"},
        {"[EventForComics]\nComicsName=intro\nComicsMusic=Music:theme\n", "EventForComics comics=intro group=Music music=theme"},
        {"[EventForComics]\nComicsName=intro\nComicsMusic=theme\n", "EventForComics comics=intro group= music=theme"},
        {"[EventForComics]\nComicsName=intro\nComicsMusic=a:b:c\n", "EventForComics comics=intro group=a music=b:c"},
        {"[MagicStarsChanger]\nItems=Hall:BOX, Study:CUP1\nShowStars=1\n", "MagicStarsChanger items=Hall:BOX,Study:CUP1 stars=1"},
        {"[JumpToRoom]\nJumpRoomName=Safe\nBackDisable=1\nMapDisable=1\n", "JumpToRoom room=Safe back=1 map=1"},
        {"[JumpToRoom]\nJumpRoomName=Safe\n", "JumpToRoom room=Safe back=0 map=0"},
        {"[SearchFinish]\nLocation=Hall\nIsGoToMap=1\nTextId=done\n", "SearchFinish map=1 text=done"},
        {"[SearchFinish]\nLocation=Hall\n", "SearchFinish map=0 text="},
        {"[LocationFinish]\nLocation=Hall\nDisableOnMap=0\nHideOnMap=1\nTextId=over\n",
            "LocationFinish disable=0 hide=1 text=over"},
        {"[LocationFinish]\nLocation=Hall\n", "LocationFinish disable=1 hide=0 text="},
        {"[InvestigationWin]\nIsEndGame=1\nIsGoToMap=1\n", "InvestigationWin end=1 map=1"},
        {"[InvestigationWin]\n", "InvestigationWin end=0 map=0"},
        {"[InvestigationClose]\n", "InvestigationClose"},
        {"[BonusEvent]\nAddHints=-3\nAddTime=60\n", "BonusEvent hints=-3 time=60"},
        {"[BonusEvent]\nAddHints=65538\nAddTime=40000\n", "BonusEvent hints=32767 time=32767"},
        {"[TipEvent]\nItemName=BOX CUP1\nTipText=tip_box\nOnlyAddToList=1\nDisable=1\n",
            "TipEvent items=BOX,CUP1 tip=tip_box only=1 disable=1"},
        {"[TipEvent]\nTipText=tip_box\nOnlyAddToList=2\nDisable=2\n", "TipEvent items= tip=tip_box only=0 disable=0"},
        {"[TipEvent]\nTipText=tip_box\nOnlyAddToList=-1\nDisable=0\n", "TipEvent items= tip=tip_box only=0 disable=0"},
        {"[ContinueEvent]\nShowButton=1\n", "ContinueEvent show=1"},
        {"[ContinueEvent]\nShowButton=0\n", "ContinueEvent show=0"},
        {"[SwapEvidencesEvent]\nItemFrom=Dockets:BOX\nItemTo=Dockets:CUP1\nNewAbout=about2\n",
            "SwapEvidencesEvent from=Dockets:BOX to=Dockets:CUP1 about=about2"},
    };
    for (const auto& [section, description] : cases) {
        read(section);
        // Stops the test if the count is off, since front() on an empty list is undefined.
        ASSERT_EQ(manager.GetEvents().size(), 1u) << section;
        EXPECT_EQ(described(*manager.GetEvents().front()), description) << section;
        // "Event system" begins the lines about missing required keys, so each row must supply all
        // the required keys of its class. The line logged for a bonus out of range begins with
        // "EBonusEvent" and does not count here, which lets the 65538 row pass.
        EXPECT_EQ(count(logged(), "Event system"), 0) << section;
    }
}

// A bonus's hints and seconds beyond the 16 bits kept are held to the nearer end, never cut to
// their low bits (an AddTime of 999999999 would take 3.8 hours off the clock); each is said in one
// line naming the file, the event and the key.
TEST_F(SpyEventClassesTest, ABonusBeyondSixteenBitsIsHeldToThemWithOneLine)
{
    struct Case {
        const char* keys;
        int hints, time;
        // Matched as a part of a logged line, so a row may give just the end of the message.
        const char* line;  // "" for none
    };
    // The rows cover both ends for both keys, and a key left out stays 0. AddHints=99999999999 is
    // held twice: first to the largest int, which is why the message says 2147483647, then to
    // 32767. The last row shows that the limits themselves are within the range and log nothing.
    const Case cases[] = {
        {"AddTime=999999999\n", 0, 32767,
            "EBonusEvent::ReadFromIniFile(). 'test/_events.ini', event 'Gift' (BonusEvent, section 2): AddTime = "
            "999999999 is beyond -32768..32767; 32767 taken"},
        {"AddTime=-40000\n", 0, -32768, "AddTime = -40000 is beyond -32768..32767; -32768 taken"},
        {"AddHints=99999999999\n", 32767, 0, "AddHints = 2147483647 is beyond -32768..32767; 32767 taken"},
        {"AddHints=-32769\n", -32768, 0, "AddHints = -32769 is beyond -32768..32767; -32768 taken"},
        {"AddHints=32767\nAddTime=-32768\n", 32767, -32768, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The EventBase in front makes Gift the second section, so the "section 2" expected in the
        // message proves that sections are counted from 1 and that the number is that of the
        // faulty one.
        read(std::string("[EventBase]\nEventName=Before\n[BonusEvent]\nEventName=Gift\n") + c.keys);
        // Finds the event by its name, since there are two here; casting to a reference throws
        // std::bad_cast if it is of another class.
        const auto& bonus = dynamic_cast<const EBonusEvent&>(event("Gift"));
        EXPECT_EQ(bonus.GetAddHints(), c.hints);
        EXPECT_EQ(bonus.GetAddTime(), c.time);
        const Names lines = logged();
        // An empty line means that the value fits: nothing may be logged by EBonusEvent, and the
        // checks of the message are skipped.
        if (*c.line == 0) {
            EXPECT_EQ(count(lines, "EBonusEvent"), 0);
            continue;
        }
        ASSERT_EQ(count(lines, "EBonusEvent"), 1);
        EXPECT_EQ(count(lines, c.line), 1);
        // Checked apart from the row's own text, because only the first row spells out the file,
        // event and section.
        EXPECT_EQ(count(lines, "'test/_events.ini', event 'Gift' (BonusEvent, section 2)"), 1);
    }
}

TEST_F(SpyEventClassesTest, TheBaseKeysAreReadForEveryClass)
{
    // A ShowMessage stands in for the other classes here: it is held as a CSpyEventBase, so only
    // the shared getters are used. AfterEvents is split at commas and WinItemsList at blanks.
    const CSpyEventBase& event = only<EShowMessage>(
        "[ShowMessage]\nTextId=t\nEventName=Told\nLocation=Hall\nNotInCloseUp=2\nAfterEvents=A, B\nBeforeEvents=C\n"
        "WinItemsList=Hall:BOX !@Anna:Hall:TASK\nWaitCloseMessage=1\nItemInInventory=KEY\n"
        "VisibilityItems=!Study:BOX\nPersonage=Orvek\nWaitContinue=1\n");
    EXPECT_EQ(event.GetName(), "Told");
    EXPECT_EQ(event.GetLocation(), "Hall");
    // The text says NotInCloseUp=2, so this flag is true for a value other than 1, unlike
    // TipEvent's flags.
    EXPECT_TRUE(event.IsNotInCloseUp());
    EXPECT_EQ(event.GetAfterEvents(), (Names{"A", "B"}));
    EXPECT_EQ(event.GetBeforeEvents(), (Names{"C"}));
    // The marks "!" and "@" stay part of the entry; reading does not take them off or interpret
    // them.
    EXPECT_EQ(event.GetWinItems(), (Names{"Hall:BOX", "!@Anna:Hall:TASK"}));
    EXPECT_TRUE(event.IsWaitCloseMessage());
    EXPECT_EQ(event.GetItemInInventory(), "KEY");
    EXPECT_EQ(event.GetVisibilityItems(), (Names{"!Study:BOX"}));
    EXPECT_EQ(event.GetPersonage(), "Orvek");
    EXPECT_TRUE(event.IsWaitContinue());

    // This reads a new section, so the reference named event above must not be used from here on.
    const CSpyEventBase& bare = only<CSpyEventBase>("[EventBase]\n");
    EXPECT_EQ(bare.GetName(), "");
    EXPECT_FALSE(bare.IsNotInCloseUp());
    EXPECT_TRUE(bare.GetWinItems().empty());
    EXPECT_FALSE(bare.IsFired());
}

TEST_F(SpyEventClassesTest, MissingRequiredKeysAreReportedInReadingOrder)
{
    // Builds the line expected for one missing key. The event is named by its class, not by its
    // EventName: every section below is called E, yet the message says, for example,
    // 'NpcItemIdent'.
    const auto error = [](const std::string& key, const std::string& event) {
        return "Event system: not found required key '" + key + "' in event '" + event + "'!";
    };
    // The shared keys come before the class's own, so NpcItemIdent reports ItemInInventory first
    // and then NPC_Image, TextId and ShowItem. Its IsDelItem and OpenItem are optional and do not
    // appear. An empty list means that the class requires nothing.
    const std::vector<std::pair<std::string, Names>> cases = {
        {"EventBase", {}},
        {"ChangePersonages", {}},
        {"NpcItemIdent", {error("ItemInInventory", "NpcItemIdent"), error("NPC_Image", "NpcItemIdent"),
                             error("TextId", "NpcItemIdent"), error("ShowItem", "NpcItemIdent")}},
        {"ShowMessage", {error("TextId", "ShowMessage")}},
        {"EventForItem", {}},
        {"ChangePersonageInfo", {error("Item", "ChangePersonageInfo"), error("TypeInfo", "ChangePersonageInfo"),
                                    error("NewInfo", "ChangePersonageInfo")}},
        {"EventForComics", {error("ComicsName", "EventForComics")}},
        {"MagicStarsChanger", {error("Items", "MagicStarsChanger")}},
        {"JumpToRoom", {error("JumpRoomName", "JumpToRoom")}},
        {"SearchFinish", {error("Location", "SearchFinish")}},
        {"LocationFinish", {error("Location", "LocationFinish")}},
        {"InvestigationWin", {}},
        {"InvestigationClose", {}},
        {"BonusEvent", {}},
        {"TipEvent", {error("TipText", "TipEvent")}},
        {"ContinueEvent", {error("ShowButton", "ContinueEvent")}},
        {"SwapEvidencesEvent", {error("ItemFrom", "SwapEvidencesEvent"), error("ItemTo", "SwapEvidencesEvent"),
                                   error("NewAbout", "SwapEvidencesEvent")}},
    };
    for (const auto& [name, errors] : cases) {
        read("[" + name + "]\nEventName=E\n");
        // Compares the whole log, so the order counts and an additional line fails the test too.
        // Lines from the previous round must not be left in it.
        EXPECT_EQ(logged(), errors) << name;
        // A missing required key is reported but does not stop the event from being made.
        ASSERT_EQ(manager.GetEvents().size(), 1u) << "made all the same: " << name;
    }
}

// The transfers read from "Source:Item>Target": an entry whose item cannot lie between a ":"
// and the ">" after it is logged and dropped, the others kept in order.
TEST_F(SpyEventClassesTest, ATransferWithoutItsColonBeforeItsArrowIsDropped)
{
    // "Bob>Anna:Map" has its arrow at position 3 and its colon at 8, so no item lies between them.
    // Empty parts are no error: "Anna:>Bob" has an empty item, ":Key>" an empty source and target.
    // In "Bob:Lamp>Anna>Orvek" the first arrow ends the item and the rest, "Anna>Orvek", is the
    // target.
    const auto& event = only<EChangePersonages>(
        "[ChangePersonages]\nSendItemsList=Anna:Key>Bob Bob>Anna:Map NoArrow:Key NoColon>Bob Anna:>Bob :Key> "
        "Bob:Lamp>Anna>Orvek\n");
    std::vector<std::string> transfers;
    for (const EChangePersonages::Transfer& transfer : event.GetSendItemsList())
        transfers.push_back(transfer.source + "|" + transfer.item + "|" + transfer.target);
    EXPECT_EQ(transfers, (Names{"Anna|Key|Bob", "Anna||Bob", "|Key|", "Bob|Lamp|Anna>Orvek"}));
    // Just the three dropped entries are logged, one line each in reading order; the entries with
    // empty parts leave no line.
    EXPECT_EQ(logged(), (Names{
                            "EChangePersonages::ReadFromIniFile(). Error in expression: Bob>Anna:Map",
                            "EChangePersonages::ReadFromIniFile(). Error in expression: NoArrow:Key",
                            "EChangePersonages::ReadFromIniFile(). Error in expression: NoColon>Bob",
                        }));
}

TEST_F(SpyEventClassesTest, TheCurrentEventTellsTheDialogsWhatFollows)
{
    // One event for each answer: a SearchFinish that goes to the map, one that leaves IsGoToMap at
    // its default of 0, an NpcItemIdent with an OpenItem, and a LocationFinish that has neither
    // key.
    read("[SearchFinish]\nEventName=ToMap\nLocation=Hall\nIsGoToMap=1\n"
         "[SearchFinish]\nEventName=Stay\nLocation=Hall\n"
         "[NpcItemIdent]\nEventName=Ident\nItemInInventory=BOX\nNPC_Image=a\nTextId=b\nShowItem=Hall:BOX\nOpenItem=Desk:CUP1\n"
         "[LocationFinish]\nEventName=Loc\nLocation=Hall\n");
    // Ident names BOX in its required ItemInInventory, so the item is put in the inventory before
    // the events are stepped through.
    cast.orvek.inventory.items.push_back(item("Study", "BOX"));
    // No event has been made current yet; both questions must still be answerable then, with false
    // and an empty name.
    EXPECT_FALSE(manager.CurrentEventGoesToMap());
    EXPECT_EQ(manager.CurrentEventOpenItem(), "");
    const std::vector<std::tuple<std::string, bool, std::string>> expected = {
        {"ToMap", true, ""}, {"Stay", false, ""}, {"Ident", false, "Desk:CUP1"}, {"Loc", false, ""}};
    for (const auto& [name, toMap, openItem] : expected) {
        // next() moves the manager on and gives the name of the event now current. An ASSERT,
        // because the answers below, and the pointer used to mark the event, are about that event.
        ASSERT_EQ(next(), name);
        EXPECT_EQ(manager.CurrentEventGoesToMap(), toMap) << name;
        EXPECT_EQ(manager.CurrentEventOpenItem(), openItem) << name;
        // Marks the event as fired before the loop asks for the next one, so that each round deals
        // with a new event in the order of the sections.
        manager.GetCurrentEvent()->SetFired();
    }
}

} // namespace
