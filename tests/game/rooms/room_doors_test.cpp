// Doors and close-ups, entering and leaving: the state sequences of a used door and a used
// close-up, the targets only in their own states, what Enter tells the personage and plays, and
// Leave ending what was under way (the hint, the exclusive mouse, picks still in flight).
#include "room_doors_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game_testing::DoorsProbeRoom;
using game_testing::FakePersonage;
using game_testing::RoomDoorsTest;

using Strings = std::vector<std::string>;

// A click the mouse handlers hand on: the item hovered and focused, then UseDoor.
bool useItem(DoorsProbeRoom& room, FakePersonage& personage, CSpyItem& item)
{
    room.m_hoveredItem = &item;
    personage.SetFocusedItem(item.GetName());
    return room.UseDoor();
}

// 9 -> 5 -> 4 for a door, 9 -> 6 -> 4 for a close-up; the other kind's question gives "" and
// leaves the room where it is, and a second question gives "" once the room has left.
TEST_F(RoomDoorsTest, DoorAndCloseUpStateSequences)
{
    const struct {
        const char* item;
        i32 clicked;
        const char* target;
        bool zoom;
    } cases[] = {{"DOOR", kRoomDoorClicked, "Kitchen", false}, {"ZOOM", kRoomZoomRoomClicked, "Desk", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        orvek().scripts[c.item].selfUse = true;
        orvek().scripts[c.item].clickUse = "creaks";
        room->Reset();
        room->GetItemManager()->UpdateAll(0);
        enter();
        std::vector<i32> states{room->GetState()};

        ASSERT_TRUE(useItem(*room, orvek(), item(c.item)));
        states.push_back(room->GetState());
        EXPECT_EQ(room->m_doorTarget, c.target);
        EXPECT_EQ(personageCalls("OnClickAtFocusedItem"), Strings{std::string("OnClickAtFocusedItem ") + c.item});
        EXPECT_EQ(room->messages, Strings{"creaks"});
        // The tasks are brought up to date after the click, then the automatic picks.
        ASSERT_GE(room->tableCalls.size(), 2u);
        EXPECT_EQ(room->tableCalls[room->tableCalls.size() - 2].what, "UpdateTasks");
        EXPECT_EQ(room->tableCalls.back().what, "PickAutoItem");

        // The other question: nothing, and the room stays.
        EXPECT_EQ(c.zoom ? room->GetDoorTarget() : room->GetZoomRoomTarget(), "");
        EXPECT_EQ(room->GetState(), c.clicked);

        EXPECT_EQ(c.zoom ? room->GetZoomRoomTarget() : room->GetDoorTarget(), c.target);
        states.push_back(room->GetState());
        EXPECT_EQ(states, (std::vector<i32>{kRoomEntered, c.clicked, kRoomIdle}));
        EXPECT_EQ(c.zoom ? room->GetZoomRoomTarget() : room->GetDoorTarget(), "");
        EXPECT_EQ(room->GetState(), kRoomIdle);
        // The target stays for whoever asks later.
        EXPECT_EQ(room->m_doorTarget, c.target);
    }
}

// A door the personage may not use is locked by the tasks: the click is refused and nothing
// changes; an item of another kind that takes the click keeps the room in state 9.
TEST_F(RoomDoorsTest, LockedDoorsRefuseAndOtherItemsKeepTheRoom)
{
    orvek().scripts["LAMP"].selfUse = true;
    enter();
    EXPECT_TRUE(item("DOOR").IsDisabled());
    EXPECT_FALSE(useItem(*room, orvek(), item("DOOR")));
    EXPECT_EQ(room->GetState(), kRoomEntered);
    EXPECT_EQ(room->m_doorTarget, "");
    EXPECT_TRUE(personageCalls("OnClickAtFocusedItem").empty());
    EXPECT_TRUE(room->callsOf("UpdateTasks").empty());

    EXPECT_TRUE(useItem(*room, orvek(), item("LAMP")));
    EXPECT_EQ(room->GetState(), kRoomEntered);
    EXPECT_EQ(personageCalls("OnClickAtFocusedItem"), Strings{"OnClickAtFocusedItem LAMP"});
    EXPECT_EQ(room->callsOf("PickAutoItem").size(), 1u);
    // No ClickUse text: no message.
    EXPECT_TRUE(room->messages.empty());
}

// Enter makes the current personage the room's and tells it so, shows its entry text, sets its
// inventory strip by the room's flag and plays the entry sound unless it still plays.
TEST_F(RoomDoorsTest, EnterTellsThePersonageAndPlaysTheEntrySoundOnce)
{
    for (const bool inventory : {true, false}) {
        SCOPED_TRACE(inventory);
        orvek().enterText = inventory ? "welcome" : "";
        orvek().rooms.clear();
        room->m_properties.m_inventoryEnabled = inventory;
        orvek().inventory.enabled = !inventory;
        room->m_state = kRoomIdle;
        room->m_soundOnEntry->stop();
        room->messages.clear();

        room->Enter("Case", nullptr);
        EXPECT_EQ(room->GetState(), kRoomEntered);
        EXPECT_EQ(room->m_personage, &orvek());
        EXPECT_EQ(orvek().rooms, Strings{"Hall"});
        EXPECT_EQ(room->messages, inventory ? Strings{"welcome"} : Strings{});
        EXPECT_EQ(orvek().inventory.enabled, inventory);
        ASSERT_NE(room->m_soundOnEntry, nullptr);
        EXPECT_TRUE(room->m_soundOnEntry->isPlaying());
    }

    // Back in while the sound still plays: it goes on, not started over.
    const int channel = room->m_soundOnEntry->getChannel();
    ASSERT_GE(channel, 0);
    room->m_state = kRoomIdle;
    room->Enter("Case", nullptr);
    EXPECT_EQ(room->m_soundOnEntry->getChannel(), channel);
    // Left (which stops it) and entered again: it starts again.
    room->Leave();
    EXPECT_FALSE(room->m_soundOnEntry->isPlaying());
    room->Enter("Case", nullptr);
    EXPECT_TRUE(room->m_soundOnEntry->isPlaying());
}

// Back into a room out of a close-up that lay over it: the text of its entry is not said again,
// unless the story changed what the room says on later entries while the player was away; then
// once, and the next return is quiet again.
TEST_F(RoomDoorsTest, ReturnSaysTheEntryTextOnlyWhenTheStoryChangedIt)
{
    orvek().enterText = "first time here";
    orvek().enterAgainText = "back here";
    room->m_state = kRoomIdle;
    room->messages.clear();
    room->Enter("Case", nullptr);
    EXPECT_EQ(room->messages, Strings{"first time here"});

    struct Step {
        const char* what;
        const char* enterText;       // what the personage says now
        const char* enterAgainText;  // its later entries' text now
        Strings said;
    } const steps[] = {
        {"nothing changed (the first entry's text differs from the later one's)", "back here", "back here", {}},
        {"the story changed the later entries' text", "found the note", "found the note", {"found the note"}},
        {"the changed text, told once already", "found the note", "found the note", {}},
        {"changed to nothing", "", "", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        orvek().enterText = step.enterText;
        orvek().enterAgainText = step.enterAgainText;
        room->Leave();
        room->messages.clear();
        room->Return("Case");
        EXPECT_EQ(room->GetState(), kRoomEntered);
        EXPECT_EQ(room->messages, step.said);
    }

    // A real entry says its text whether or not it changed.
    orvek().enterText = orvek().enterAgainText = "back here";
    room->Leave();
    room->messages.clear();
    room->Enter("Case", nullptr);
    room->Leave();
    room->Enter("Case", nullptr);
    EXPECT_EQ(room->messages, (Strings{"back here", "back here"}));
}

// A room that is not active is not left again: its sounds, hint and picks stay as they are.
TEST_F(RoomDoorsTest, LeaveInStateFourDoesNothing)
{
    enter();
    room->m_state = kRoomIdle;
    room->m_hintItem = &item("LAMP");
    room->m_flyingPicks.emplace_back().item = &item("CUP");
    input->createMouse(false, false);
    room->Leave();
    EXPECT_EQ(room->GetState(), kRoomIdle);
    EXPECT_TRUE(room->m_soundOnEntry->isPlaying());
    EXPECT_EQ(room->m_hintItem, &item("LAMP"));
    EXPECT_EQ(room->m_flyingPicks.size(), 1u);
    EXPECT_TRUE(input->isMouseExclusive());
    EXPECT_TRUE(orvek().calls.empty());
}

// Leaving gives the system cursor back, switches the hint off and stops the entry sound.
TEST_F(RoomDoorsTest, LeaveSharesTheMouseAndEndsTheHint)
{
    orvek().roomInfo.taskList = {{"", {{"LAMP", 0}}, 1}};
    enter();
    room->ShowHint();
    ASSERT_EQ(room->m_hintItem, &item("LAMP"));
    EXPECT_EQ(flashMode(item("LAMP")), CSpyItem::FlashRapid);
    input->createMouse(false, false);
    ASSERT_TRUE(input->isMouseExclusive());

    room->Leave();
    EXPECT_EQ(room->GetState(), kRoomIdle);
    EXPECT_FALSE(input->isMouseExclusive());
    EXPECT_EQ(room->m_hintItem, nullptr);
    EXPECT_EQ(flashMode(item("LAMP")), CSpyItem::FlashNone);
    EXPECT_FALSE(room->m_soundOnEntry->isPlaying());

    // A shared mouse stays shared.
    room->Enter("Case", nullptr);
    room->Leave();
    EXPECT_FALSE(input->isMouseExclusive());
}

// Leaving in the middle of picks ends each at once, in order: every picked item is recorded as
// picked; each inventory item gets its colour back and is handed on through state 8 on its own,
// so two inventory picks both arrive; the I-spy item goes into its inventory mode. The room ends
// in state 4, never 8 or 9.
TEST_F(RoomDoorsTest, LeaveMidPickEndsEveryPick)
{
    enter();
    CSpyItem& key = item("KEY");
    CSpyItem& cup = item("CUP");
    CSpyItem& coin = item("COIN");
    for (CSpyItem* flying : {&key, &cup, &coin}) {
        flying->SetVisible(false);
        flying->SetColor(0x40FFFFFF, false);
    }
    for (CSpyItem* flying : {&key, &cup, &coin})
        room->m_flyingPicks.emplace_back().item = flying;
    room->m_state = kRoomPickFlying;

    room->Leave();
    EXPECT_EQ(room->GetState(), kRoomIdle);
    EXPECT_TRUE(room->m_flyingPicks.empty());
    EXPECT_EQ(orvek().calls, (Strings{"SetFocusedItem KEY", "OnPickFocusedItem KEY", "SetFocusedItem CUP",
                                  "OnPickFocusedItem CUP", "SetFocusedItem COIN", "OnPickFocusedItem COIN"}));
    // Each inventory item was handed on by itself, in state 8, as the picked item.
    EXPECT_EQ(room->callsOf("PutPickedItemToInventory"),
        (std::vector<DoorsProbeRoom::Call>{
            {"PutPickedItemToInventory", "KEY", kRoomPickDone}, {"PutPickedItemToInventory", "COIN", kRoomPickDone}}));
    EXPECT_EQ(room->m_pickedItem, &coin);
    EXPECT_EQ(key.GetColor(), key.GetInitialColor());
    EXPECT_EQ(coin.GetColor(), coin.GetInitialColor());
    EXPECT_TRUE(cup.IsInInventory());
    EXPECT_EQ(orvek().inventory.names(), (Strings{"KEY", "COIN"})) << "both inventory picks arrived";
}

// A pick done that waits for the investigation (state 8) while another inventory item is still
// on its way: leaving ends the flight, and the waiting item goes where a pick done goes before
// the arriving one takes its place, so neither is lost. Each is handed on in state 8, the
// waiting one first.
TEST_F(RoomDoorsTest, LeaveWithAPickWaitingAndAnotherFlyingHandsOnBoth)
{
    for (const char* name : {"KEY", "COIN"}) {
        orvek().scripts[name].usable = true;
        // A ClickUse text: the item flies with the room in state 9, so a second pick can start.
        orvek().scripts[name].clickUse = "picked";
    }
    enter();
    ASSERT_TRUE(room->PickItem(&item("KEY"), true));
    ASSERT_EQ(room->Update(1.0f, false), kRoomEntered);
    ASSERT_TRUE(room->PickItem(&item("COIN"), true));
    ASSERT_EQ(room->Update(0.6f, false), kRoomPickDone);
    ASSERT_EQ(room->GetPickedItem(), &item("KEY"));
    ASSERT_EQ(room->m_flyingPicks.size(), 1u) << "COIN waits on its way";
    room->tableCalls.clear();

    room->Leave();
    EXPECT_EQ(room->GetState(), kRoomIdle);
    EXPECT_TRUE(room->m_flyingPicks.empty());
    EXPECT_EQ(room->callsOf("PutPickedItemToInventory"),
        (std::vector<DoorsProbeRoom::Call>{
            {"PutPickedItemToInventory", "KEY", kRoomPickDone}, {"PutPickedItemToInventory", "COIN", kRoomPickDone}}));
    EXPECT_TRUE(item("KEY").IsInInventory());
    EXPECT_TRUE(item("COIN").IsInInventory());
    EXPECT_EQ(orvek().inventory.names(), (Strings{"KEY", "COIN"})) << "the waiting pick is not lost";
}

} // namespace
