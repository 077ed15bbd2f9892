// The story events of the game layer over the demo game's first case, as a new game enters it:
// what an event changes in the real location map and evidence album, not only that it fired. A
// location finished takes its place off the map for the personage who played it (disabled,
// hidden, or disabled then hidden); two dockets swapped exchange their texts and the second
// takes the new one. And the case's own story, its events as its data declares them, in the
// orders a player may take: the yard's loft before its lantern, the cuckoo clock before the yard,
// the bonus round the loft's tube brings onto the map, the screw's docket read anew and told.
#include "model_fixture.h"

#include "spygame/interface/play_gui.h"
#include "spygame/interface/text_dialogs.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/personage.h"
#include "spygame/model/personages_roster.h"
#include "spygame/model/spy_events.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game_testing::RunningGameTest;

// The game's investigation, whose player the test brings back from the map into a room.
class MapReturnProbe final : public CMarnothInvestigation {
public:
    using CMarnothInvestigation::CMarnothInvestigation;
    void CameFromTheMapInto(const std::string& room) { m_mapReturnRoom = room; }
    // The player in the room, come from the map, as a door of the map takes him there.
    void Into(const std::string& room)
    {
        if (m_currentRoom)
            m_currentRoom->Leave();
        m_roomStack.clear();
        EnterRoom(m_rooms->GetRoom(room));
        m_mapReturnRoom = room;
        SetState(kInvInRoom);
    }
};

class StoryEventsDemoTest : public RunningGameTest {
protected:
    StoryEventsDemoTest()
    {
        make([this](const CInvestigationServices& services) {
            auto made = std::make_unique<MapReturnProbe>(services);
            probe = made.get();
            return made;
        });
        setUp();
        enterTheFirstInvestigation();
    }
    void execute(const std::string& section) { game_testing::executeStoryEvent(*probe, section); }
    CScriptedPersonage& orvek()
    {
        CScriptedPersonage* current = static_cast<CPersonagesRoster&>(running->GetPersonages()).GetCurrent();
        if (!current || current->GetName() != "Orvek")
            throw std::runtime_error("Dr. Orvek is not the current personage");
        return *current;
    }

    MapReturnProbe* probe = nullptr;
};

// The clockmaker's shop, open to Dr. Orvek on the map (its place used on itself), finished:
// DisableOnMap leaves the place going nowhere, HideOnMap takes it off the map; both disable it
// first and then hide it.
TEST_F(StoryEventsDemoTest, ALocationFinishedIsDisabledOrHiddenOnTheMapForItsPersonage)
{
    const ItemRef place{"CLOCKSHOP", "GlobalMap"};
    ASSERT_NE(orvek().FindItemInfo(place), nullptr);
    ASSERT_EQ(orvek().FindItemInfo(place)->useTo.item, "ONESELF");
    const struct {
        const char* keys;
        const char* useTo;
    } cases[] = {
        {"DisableOnMap=0\nHideOnMap=0\n", "ONESELF"},
        {"DisableOnMap=1\nHideOnMap=0\n", "NONE"},
        {"DisableOnMap=0\nHideOnMap=1\n", ""},
        {"DisableOnMap=1\nHideOnMap=1\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        orvek().ChangeItemInfo(place, "UseTo", "ONESELF");
        probe->CameFromTheMapInto("ClockShop");
        execute(std::string("[LocationFinish]\nLocation=ClockShop\nTextId=shop_open_again\n") + c.keys);
        EXPECT_EQ(probe->GetState(), kInvLocationFinish);
        EXPECT_EQ(orvek().FindItemInfo(place)->useTo.ToString(), ItemRef::Parse(c.useTo).ToString());
    }
}

// The loose screw's docket read anew: the feather's and the screw's thumbnails exchange their
// texts, and the screw keeps the new text as its docket's value; the feather's stays.
TEST_F(StoryEventsDemoTest, SwappedDocketsExchangeTheirTextsAndTheSecondTakesTheNewOne)
{
    auto* dockets = dynamic_cast<CInvDockets*>(probe->GetEvidenceRoom());
    ASSERT_NE(dockets, nullptr);
    CSpyItemManager& items = *dockets->GetItemManager();
    ASSERT_TRUE(items.HasItem("ICO_FEATHER") && items.HasItem("ICO_SCREW"));
    CSpyItem& feather = *items.GetItem("ICO_FEATHER");
    CSpyItem& screw = *items.GetItem("ICO_SCREW");
    feather.userString = "feather_text";
    screw.userString = "screw_text";
    dockets->SetDocketValue("FEATHER", "docket_feather");
    dockets->SetDocketValue("SCREW", "docket_screw");

    execute("[SwapEvidencesEvent]\nItemFrom=FEATHER\nItemTo=SCREW\nNewAbout=docket_screw_tower\n");
    EXPECT_EQ(feather.userString, "screw_text");
    EXPECT_EQ(screw.userString, "feather_text");
    EXPECT_EQ(dockets->GetDocketValue("ICO_SCREW"), "docket_screw_tower");
    EXPECT_EQ(dockets->GetDocketValue("ICO_FEATHER"), "docket_feather");
}

// The first case's story as its own data tells it, played in the orders a player may take. The
// story's events fire as the frame fires them, each ready one in file order (on the map as many
// as are ready, in a room one a frame); what the player did is done to the rooms and to
// Dr. Orvek as play does it.
class FirstCaseStoryTest : public StoryEventsDemoTest {
protected:
    CSpyEventsManager& events() { return dynamic_cast<CSpyEventsManager&>(probe->GetEvents()); }
    // The events that fire now, each executed, in order, until none is ready or one opens a
    // dialog (the player would close it first).
    std::vector<std::string> fireReady()
    {
        std::vector<std::string> fired;
        while (probe->GetState() == kInvInRoom || probe->GetState() == kInvOnMap) {
            CSpyEventBase* event = events().GetNextReadyEvent();
            if (!event)
                break;
            event->SetFired();
            fired.push_back(event->GetName());
            probe->ExecuteEvent(*event);
        }
        return fired;
    }
    bool hasFired(const std::string& name) { return events().FindEvent(name) && events().FindEvent(name)->IsFired(); }
    CSpyItem& roomItem(const std::string& room, const std::string& name)
    {
        CBaseRoomBase* found = running->GetRoomsManager().FindRoom(room);
        if (!found || !found->GetItemManager()->HasItem(name))
            throw std::runtime_error(room + ":" + name + " is no item");
        return *found->GetItemManager()->GetItem(name);
    }
    // The clockmaker's ledger read through the loupe (its events fired as they do in the shop).
    void readTheLedger()
    {
        orvek().EnterRoom("ClockShop");
        orvek().SetFocusedItem("LEDGER");
        orvek().OnUseInventoryItemToFocusedItem("LOUPE");
        roomItem("ClockShop", "LEDGER").Unlock();
        fireReady();
        ASSERT_TRUE(hasFired("LedgerRead"));
    }
    // The yard's lantern taken into the inventory, as the yard's find list asks.
    void takeTheLantern()
    {
        orvek().EnterRoom("WorkshopYard");
        orvek().SetFocusedItem("LANTERN");
        orvek().OnPickFocusedItem();
        orvek().GetInventory().AddItem(&roomItem("WorkshopYard", "LANTERN"));
    }
    // The loft's message tube taken: picked, and shown with Dr. Orvek's words.
    void takeTheTube()
    {
        orvek().EnterRoom("PigeonLoft");
        orvek().SetFocusedItem("MESSAGE_TUBE");
        orvek().OnPickFocusedItem();
        (void)orvek().GetFocusedItemAbout();
    }
    // The lantern used on the shed's workbench, which lights it and keeps it.
    void lightTheWorkbench()
    {
        orvek().EnterRoom("YardShed");
        orvek().SetFocusedItem("WORKBENCH");
        orvek().OnUseInventoryItemToFocusedItem("LANTERN");
        ASSERT_NE(orvek().GetInventory().RemoveItem("LANTERN"), nullptr);
    }
    // The text of the dialog that closes a place, as shown.
    std::u16string locationFinishText()
    {
        GUI::Widget* window = widget("LocFinish");
        GUI::Widget* text = window ? window->GetChild("text", true) : nullptr;
        return text ? text->GetText() : u"";
    }
};

// The loft searched before the yard's lantern is taken: the tube found, the loft's sparkle is
// turned off, and it does not come on again for a search that is over once the lantern is in
// hand. The other way round the loft sparkles with the lantern and stops with the tube.
TEST_F(FirstCaseStoryTest, TheTubeTakenBeforeTheLanternLeavesTheLoftWithoutItsSparkle)
{
    readTheLedger();
    takeTheTube();
    EXPECT_EQ(fireReady(), (std::vector<std::string>{"TubeFound", "LoftStarsOff"}));
    takeTheLantern();
    EXPECT_EQ(fireReady(), std::vector<std::string>{}) << "the loft sparkles again for a search that is over";
    EXPECT_FALSE(hasFired("LoftStars"));
}

TEST_F(FirstCaseStoryTest, TheLanternTakenFirstMakesTheLoftSparkleUntilTheTubeIsTaken)
{
    readTheLedger();
    takeTheLantern();
    EXPECT_EQ(fireReady(), std::vector<std::string>{"LoftStars"});
    takeTheTube();
    EXPECT_EQ(fireReady(), (std::vector<std::string>{"TubeFound", "LoftStarsOff"}));
}

// The loft's tube taken, the map offers the bonus round, its ribbon on the map and the panel's
// button; the button and Yes in its confirmation play it: the case gives two hints and two
// minutes on its clock, says so on the message panel, and the round is over: neither the ribbon
// nor the button comes back when the map is entered again.
TEST_F(FirstCaseStoryTest, TheBonusRoundGivesHintsAndTimeWithItsMessageAndIsThenOver)
{
    readTheLedger();
    takeTheLantern();
    takeTheTube();
    fireReady();
    probe->GoToMap();
    closeTheTips();
    auto* map = dynamic_cast<CGlobalMap*>(probe->GetMapRoom());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->IsBonusRoundVisible());
    CMarnothDialogSpyGamePanel& panel = running->GetPlayGui().panel;
    ASSERT_TRUE(panel.IsBonusConfirmButtonVisible());
    const int hints = panel.GetHintsCount();
    const float remaining = probe->GetClock().GetRemaining(), total = probe->GetClock().GetTotal();

    click(*widget("BonusConfirm_button"));
    ASSERT_EQ(probe->GetState(), kInvBonusConfirm);
    click(*widget("BonusConfirm")->GetChild("Yes", true));
    closeTheTips();
    EXPECT_EQ(probe->GetState(), kInvOnMap);
    EXPECT_FALSE(map->IsBonusRoundVisible());
    EXPECT_EQ(panel.GetHintsCount(), hints + 2);
    EXPECT_FLOAT_EQ(probe->GetClock().GetRemaining(), remaining + 120);
    EXPECT_FLOAT_EQ(probe->GetClock().GetTotal(), total + 120);
    EXPECT_TRUE(running->GetPlayGui().message.IsVisible());
    EXPECT_EQ(running->GetPlayGui().message.GetTextKey(), "bonus_round_played");

    probe->Into("ClockShop");
    probe->GoToMap();
    closeTheTips();
    EXPECT_FALSE(map->IsBonusRoundVisible());
    EXPECT_FALSE(panel.IsBonusConfirmButtonVisible());
    EXPECT_EQ(panel.GetHintsCount(), hints + 2);
}

// Back in the yard with its search done, the dialog that closes it says where the trail leads in
// one text that fits whichever of the yard and the cuckoo clock was searched first: it does not
// send Dr. Orvek back to the cuckoo clock, whose search may be over already.
class YardClosing : public FirstCaseStoryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(YardClosing, TheYardsDialogFitsTheCuckooClockSearchedBeforeOrAfter)
{
    if (GetParam())
        events().FindEvent("CuckooDone")->SetFired();
    readTheLedger();
    takeTheLantern();
    lightTheWorkbench();
    takeTheTube();
    probe->Into("WorkshopYard");
    const std::vector<std::string> fired = fireReady();
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.back(), "YardDone");
    ASSERT_EQ(probe->GetState(), kInvLocationFinish);
    const std::u16string text = locationFinishText();
    EXPECT_NE(text.find(u"Tower clock"), std::u16string::npos);
    EXPECT_EQ(text.find(u"cuckoo"), std::u16string::npos) << "the yard sends Dr. Orvek to a clock whose search may be over";
}

// The screw's docket read anew by the story, once the cuckoo clock's search is over and the
// pigeon's message known, whichever came first: the message panel tells the player, in the words
// the evidence album shows for the screw from then on.
class ScrewReread : public FirstCaseStoryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScrewReread, IsToldInTheWordsTheAlbumThenShows)
{
    readTheLedger();
    if (GetParam())
        events().FindEvent("CuckooDone")->SetFired();
    takeTheTube();
    std::vector<std::string> fired = fireReady();
    if (!GetParam()) {
        EXPECT_EQ(std::count(fired.begin(), fired.end(), "ScrewReread"), 0);
        events().FindEvent("CuckooDone")->SetFired();
        probe->Into("CuckooClock");
        fired = fireReady();
    }
    ASSERT_NE(std::find(fired.begin(), fired.end(), "ScrewReread"), fired.end());
    const CDialogMessage& message = running->GetPlayGui().message;
    ASSERT_TRUE(message.IsVisible());
    const auto* dockets = dynamic_cast<CInvDockets*>(probe->GetEvidenceRoom());
    ASSERT_NE(dockets, nullptr);
    const std::u16string words = hub->GetString(dockets->GetDocketValue("ICO_SCREW"), "InvDockets");
    ASSERT_FALSE(words.empty());
    EXPECT_NE(hub->GetString(message.GetTextKey(), probe->GetName()).find(words), std::u16string::npos);
}

// The yard closes for good once its search is done: a lantern that never lit the shed's workbench
// would stay in the strip with nothing left to take it. Old Fenn the lamplighter comes for it
// first, in his dialog with the lantern shown, and it leaves the strip; his dialog closed, the
// yard closes. A lantern that lit the workbench stands on it, and Fenn does not come.
TEST_F(FirstCaseStoryTest, ALanternThatNeverLitTheShedGoesBackToFennBeforeTheYardCloses)
{
    readTheLedger();
    takeTheLantern();
    takeTheTube();
    fireReady();
    probe->Into("WorkshopYard");
    ASSERT_TRUE(orvek().GetInventory().HasItem("LANTERN"));
    std::vector<std::string> fired = fireReady();
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.back(), "FennsLantern");
    EXPECT_FALSE(hasFired("YardDone"));
    ASSERT_EQ(probe->GetState(), kInvItemIdent);
    EXPECT_FALSE(orvek().GetInventory().HasItem("LANTERN"));
    GUI::Widget* dialog = widget(CDialogItemIdent::kWindowName);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->GetChild("text", true)->GetText().find(u"lantern"), std::u16string::npos);
    click(*dialog->GetChild("Continue", true));
    for (int i = 0; i < 5 && !hasFired("YardDone"); ++i)
        frame();
    EXPECT_TRUE(hasFired("YardDone"));
    EXPECT_EQ(probe->GetState(), kInvLocationFinish);
    EXPECT_FALSE(orvek().GetInventory().HasItem("LANTERN"));
}

TEST_F(FirstCaseStoryTest, ALanternThatLitTheShedStaysOnItsWorkbenchAndFennDoesNotCome)
{
    readTheLedger();
    takeTheLantern();
    lightTheWorkbench();
    takeTheTube();
    fireReady();
    probe->Into("WorkshopYard");
    const std::vector<std::string> fired = fireReady();
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.back(), "YardDone");
    EXPECT_FALSE(hasFired("FennsLantern"));
}

INSTANTIATE_TEST_SUITE_P(FirstCaseStory, YardClosing, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "CuckooClockFirst" : "YardFirst"; });
INSTANTIATE_TEST_SUITE_P(FirstCaseStory, ScrewReread, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "CuckooClockFirst" : "TubeFirst"; });

} // namespace
