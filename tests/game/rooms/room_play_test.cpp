// The room's frame: the item under the mouse (top-most, pixel-exact, never the cursor item, not
// through the panel or the message), the clicks with an empty cursor and with an inventory item
// on it, the item carried on the cursor, and what a paused frame moves.
#include "room_play_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using game_testing::FakePersonage;
using game_testing::RoomPlayTest;
using game_testing::Says;

std::string nameOf(const CSpyItem* item) { return item ? item->GetName() : "-"; }

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(RoomPlayTest, ItemAtAPointIsTheTopmostHitNeverTheCursorItem)
{
    enter();
    // NOTE rides on the cursor over LAMP: it lies on top of everything, and is never hit.
    room.SetItemOnCursor(item("NOTE"), nullptr, nullptr);
    frame(248, 28);
    ASSERT_TRUE(item("NOTE")->IsVisible());
    ASSERT_EQ(item("NOTE")->GetPosition().x, 248);

    const struct {
        i32 x, y;
        const char* expected;
    } cases[] = {
        {INT32_MAX, INT32_MAX, "LAMP"},  // the mouse, with NOTE on top of LAMP
        {130, 25, "COIN"},
        {212, 62, "RING"},               // the ring's edge
        {218, 68, "BASE"},               // through the ring's clear centre
        {INT32_MAX, 30, "LAMP"},         // x from the mouse, y given
        {125, INT32_MAX, "COIN"},        // y from the mouse (28), x given
        {300, 150, "-"},                 // nothing there
        {-5, 25, "-"},                   // outside the room
        {320, 25, "-"},                  // the rectangle's right edge is outside
        {65536 + 130, 25, "COIN"},       // compared as 16-bit values
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameOf(room.GetItemAt(c.x, c.y)), c.expected) << c.x << ", " << c.y;

    // Hidden items are not hit; nothing is hit outside state 9.
    item("COIN")->SetVisible(false);
    EXPECT_EQ(nameOf(room.GetItemAt(130, 25)), "-");
    room.m_state = kRoomPickDone;
    EXPECT_EQ(nameOf(room.GetItemAt(214, 64)), "-");
}

// Over the panel (or the message while it shows) the hovered item keeps its last value and no
// click is handled, in state 9 as in any other.
TEST_F(RoomPlayTest, PanelAndMessageBlockHoverAndClicks)
{
    enter(true);
    orvek().scripts["SHELF"] = Says().usable();
    orvek().scripts["LAMP"] = Says().usable();

    const auto [lampX, lampY] = on(item("LAMP"));
    frame(lampX, lampY);
    EXPECT_EQ(nameOf(room.m_hoveredItem), "LAMP");
    const auto [shelfX, shelfY] = on(item("SHELF"));
    frame(shelfX, shelfY);
    EXPECT_EQ(nameOf(room.m_hoveredItem), "LAMP");
    orvek().calls.clear();
    EXPECT_EQ(frame(shelfX, shelfY, true), kRoomEntered);
    frame(shelfX, shelfY);
    EXPECT_EQ(nameOf(room.m_hoveredItem), "LAMP");
    EXPECT_EQ(orvek().calls, std::vector<std::string>{});
    EXPECT_TRUE(item("SHELF")->IsVisible());

    // The message panel at (200, 100) covers VASE while it shows.
    room.ShowMessage("vase_about");
    for (int i = 0; i < 30; ++i)
        m_playGui->message.Update(kDt);
    ASSERT_TRUE(m_playGui->message.IsVisible());
    ASSERT_EQ(m_playGui->message.GetScreenRect().y, 100);
    const auto [vaseX, vaseY] = on(item("VASE"));
    frame(vaseX, vaseY);
    EXPECT_EQ(nameOf(room.m_hoveredItem), "LAMP");
    m_playGui->message.Hide();
    frame(vaseX, vaseY);
    EXPECT_EQ(nameOf(room.m_hoveredItem), "VASE");
}

// Without a play GUI the panel's place is scene like any other.
TEST_F(RoomPlayTest, NoPanelWithoutPlayGui)
{
    enter();
    const auto [shelfX, shelfY] = on(item("SHELF"));
    frame(shelfX, shelfY);
    EXPECT_EQ(nameOf(room.m_hoveredItem), "SHELF");
}

// A paused frame moves the items, the cursor item, the ambient sounds and "PickAnim3"; the
// flying picks, the hint, the automatic picks and the clicks wait for the next unpaused frame.
TEST_F(RoomPlayTest, PausedFrameMovesOnlyWhatIsNotPlay)
{
    enter();
    orvek().scripts["COIN"] = Says().usable();
    orvek().scripts["KEY"] = Says().usable().about("key_about");
    orvek().scripts["AUTO"] = Says().usable();
    orvek().scripts["HOOK"] = Says().usable();
    click(item("COIN"));
    ASSERT_EQ(room.m_flyingPicks.size(), 1u);
    click(item("HOOK"));
    ASSERT_EQ(room.GetItemOnCursor(), item("HOOK"));
    room.m_hintItem = item("LAMP");
    room.m_hintTime = 1;
    room.m_pickAnim3->fire(10, 10);
    item("AUTO")->SetVisible(true);

    const float pickTime = room.m_flyingPicks.front().time;
    const float burstClock = room.m_pickAnim3->clock();
    const auto [keyX, keyY] = on(item("KEY"));
    orvek().calls.clear();
    room.table.clear();
    for (const bool down : {false, true, false})
        EXPECT_EQ(frame(keyX, keyY, down, true), kRoomEntered);
    EXPECT_EQ(room.m_flyingPicks.front().time, pickTime);
    EXPECT_EQ(room.m_hintTime, 1);
    EXPECT_EQ(room.m_hintItem, item("LAMP"));
    EXPECT_TRUE(item("KEY")->IsVisible());
    EXPECT_FALSE(item("AUTO")->IsInInventory());
    EXPECT_EQ(room.table, std::vector<std::string>{});
    EXPECT_EQ(orvek().calls, std::vector<std::string>{});
    // What is not play moved on.
    EXPECT_GT(room.m_pickAnim3->clock(), burstClock);
    EXPECT_EQ(item("HOOK")->GetPosition().x, keyX);
    EXPECT_EQ(item("HOOK")->GetPosition().y, keyY);

    frame(keyX, keyY);
    EXPECT_GT(room.m_flyingPicks.front().time, pickTime);
    EXPECT_FLOAT_EQ(room.m_hintTime, 1 + kDt);
    EXPECT_EQ(room.table.front(), "PickItem AUTO");
    EXPECT_EQ(room.GetState(), kRoomPickDone);
}

TEST_F(RoomPlayTest, HintEndsAfterFourSecondsOfPlay)
{
    enter();
    room.m_hintItem = item("LAMP");
    room.m_hintTime = 0;
    item("LAMP")->SetFlashMode(CSpyItem::FlashRapid);
    int frames = 0;
    while (room.m_hintItem && frames < 1000) {
        frame(310, 5);
        ++frames;
    }
    // 4 s at 0.02 s: the frame that counts 4.0 or more, after float sums.
    float sum = 0;
    int expected = 0;
    while (sum < 4.0f) {
        sum += kDt;
        ++expected;
    }
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(room.m_hintItem, nullptr);
}

// A click with an empty cursor: on nothing, on a locked item, on an item that reacts to nothing
// (its About, then the bad-click sound unless the message's own sound plays).
TEST_F(RoomPlayTest, ClicksThatTakeNothing)
{
    enter(true);
    orvek().scripts["LAMP"] = Says().about("lamp_about").badUse("lamp_bad");
    orvek().scripts["CHEST"] = Says().usable().badUse("chest_bad");
    orvek().scripts["KEY"] = Says().about("key_about").badUse("key_bad");

    // Nothing hit inside the room: the bad click; outside the room: silence.
    frame(300, 150, true);
    frame(300, 150);
    EXPECT_TRUE(played("object_click_bad"));
    stopSounds();
    frame(500, 150, true);
    frame(500, 150);
    EXPECT_FALSE(played("object_click_bad"));

    // A locked item (the chest waits for its key): its BadUse (counted), no sound, even when
    // the personage could take it.
    ASSERT_TRUE(item("CHEST")->IsLocked());
    click(item("CHEST"));
    EXPECT_EQ(m_playGui->message.GetTextKey(), "chest_bad");
    EXPECT_TRUE(contains(orvek().calls, "GetFocusedItemBadUse CHEST"));
    EXPECT_FALSE(played("object_click_bad"));
    EXPECT_EQ(room.table, std::vector<std::string>{});
    m_playGui->message.Hide();
    stopSounds();

    // Useless: the About; the message's sound covers the bad click.
    click(item("LAMP"));
    EXPECT_EQ(m_playGui->message.GetTextKey(), "lamp_about");
    EXPECT_TRUE(played("message_appear"));
    EXPECT_FALSE(played("object_click_bad"));
    // Once the message sound is over, the bad click sounds.
    stopSounds();
    click(item("LAMP"));
    EXPECT_TRUE(played("object_click_bad"));
    stopSounds();

    // An inventory item the personage cannot use yet shows no About.
    m_playGui->message.Hide();
    click(item("KEY"));
    EXPECT_EQ(m_playGui->message.GetTextKey(), "lamp_about");
    EXPECT_TRUE(played("object_click_bad"));
    EXPECT_TRUE(item("KEY")->IsVisible());
    EXPECT_EQ(room.GetState(), kRoomEntered);
}

// An inventory item on the cursor used on the wrong item and on its target.
TEST_F(RoomPlayTest, CursorItemOnWrongAndRightTarget)
{
    const struct {
        const char* carried;
        const char* target;
        bool staysOnUse;
        bool ownBadSound;
    } cases[] = {
        {"KEY", "CHEST", false, true},   // "clang", its own bad-use sound; gone once used
        {"CARD", "SAFE", true, false},   // the room's bad click; back to the inventory
    };
    enter(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carried);
        FakePersonage& personage = orvek();
        personage.scripts[c.carried] = Says().successApply("it_opened").useTo(c.target, "Study");
        personage.scripts["LAMP"] = Says().badUse("lamp_bad");
        personage.calls.clear();
        personage.inventory.items.clear();
        room.SetItemOnCursor(item(c.carried), nullptr, nullptr);
        stopSounds();

        // The wrong item: its BadUse without counting it, the carried item's bad-use sound.
        click(item("LAMP"));
        EXPECT_EQ(room.GetItemOnCursor(), item(c.carried));
        EXPECT_EQ(m_playGui->message.GetTextKey(), "lamp_bad");
        EXPECT_FALSE(contains(personage.calls, "GetFocusedItemBadUse LAMP"));
        EXPECT_EQ(hub.GetSoundManager()->GetSound("clang", "Study")->getChannel() != -1, c.ownBadSound);
        EXPECT_EQ(played("object_click_bad"), !c.ownBadSound);
        m_playGui->message.Hide();

        // The target: used, the cursor empty and the panel free again.
        click(item(c.target));
        EXPECT_EQ(room.GetItemOnCursor(), nullptr);
        EXPECT_TRUE(contains(personage.calls, std::string("OnUseInventoryItemToFocusedItem ") + c.carried + " " + c.target));
        EXPECT_EQ(m_playGui->message.GetTextKey(), "it_opened");
        EXPECT_EQ(personage.inventory.names(),
            c.staysOnUse ? std::vector<std::string>{c.carried} : std::vector<std::string>{});
        EXPECT_FALSE(m_playGui->panel.GetBlockWidget()->IsVisible(true));
        EXPECT_EQ(room.GetState(), kRoomEntered);
        m_playGui->message.Hide();
    }
}

// The right key on a locked door that opens itself once unlocked opens it in the same click
// when the personage's script says "ONESELF" for it; otherwise the door only takes the key.
TEST_F(RoomPlayTest, KeyOnALockedSelfOpeningDoor)
{
    // A door the personage does not use on itself is locked for good by the tasks' door locks,
    // so it refuses the key.
    const struct {
        const char* door;
        bool selfUse;
        bool takesKey;
        bool opens;
    } cases[] = {
        {"DOOR", true, true, true},
        {"DOOR", false, false, false},
        {"GATE", true, true, false},  // not AutoActivateOnUnlock
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.door) + (c.selfUse ? " self use" : ""));
        room.Unload();
        room.m_state = kRoomNew;
        enter();
        orvek().scripts["KEY"] = Says().useTo(c.door, "Study");
        orvek().scripts[c.door] = Says().selfUse(c.selfUse);
        room.UpdateTasks();
        room.table.clear();
        ASSERT_TRUE(item(c.door)->IsLocked());
        room.SetItemOnCursor(item("KEY"), nullptr, nullptr);
        const auto [x, y] = on(item(c.door));
        frame(x, y);
        frame(x, y, true);
        EXPECT_EQ(room.GetItemOnCursor() == nullptr, c.takesKey);
        EXPECT_EQ(item(c.door)->IsApplied(), c.takesKey);
        if (c.opens) {
            EXPECT_EQ(room.table, std::vector<std::string>{std::string("UseDoor ") + c.door + " unlocked"});
        } else {
            EXPECT_EQ(room.table, std::vector<std::string>{});
        }
    }
}

// The cursor item follows the mouse by its own hot spot; over the scene a view stands in for
// it, placed by the view's hot spot or by an offset given with it.
TEST_F(RoomPlayTest, CursorItemAndItsView)
{
    enter(true);
    CSpyItem* key = item("KEY");
    CSpyItem* hand = item("HAND");
    const aVector2 offset{10, -5};
    const struct {
        const aVector2* offset;
        int mouseX, mouseY;
        float viewX, viewY;  // where the view goes (inside the room)
    } cases[] = {
        {nullptr, 200, 150, 196, 146},
        {&offset, 200, 150, 210, 145},
    };
    for (const auto& c : cases) {
        mouse(c.mouseX, c.mouseY);
        room.SetItemOnCursor(key, hand, c.offset);
        EXPECT_TRUE(m_playGui->panel.GetBlockWidget()->IsVisible(true));
        EXPECT_EQ(hand->GetPosition().x, c.viewX);
        EXPECT_EQ(hand->GetPosition().y, c.viewY);
        EXPECT_FALSE(hand->IsVisible());
        room.DrawCursorItem();
        EXPECT_FALSE(hand->IsVisible());
        // Out of the room the item itself follows the mouse, by its own hot spot (0, 0).
        frame(400, 300);
        EXPECT_EQ(key->GetPosition().x, 400);
        EXPECT_EQ(key->GetPosition().y, 300);
        EXPECT_EQ(hand->GetPosition().x, c.viewX);
        frame(c.mouseX + 1, c.mouseY);
        EXPECT_EQ(hand->GetPosition().x, c.viewX + 1);
    }
    room.SetItemOnCursor(nullptr, nullptr, nullptr);
    EXPECT_FALSE(m_playGui->panel.GetBlockWidget()->IsVisible(true));
    EXPECT_FALSE(room.m_cursorOffset.has_value());
}

// A message with an empty key is no message; others go to the message panel under the room's
// name as their text group, timed.
TEST_F(RoomPlayTest, ShowMessage)
{
    enter(true);
    room.ShowMessage("");
    EXPECT_FALSE(m_playGui->message.IsVisible());
    room.ShowMessage("study_task");
    EXPECT_TRUE(m_playGui->message.IsVisible());
    EXPECT_EQ(m_playGui->message.GetTextKey(), "study_task");
    EXPECT_TRUE(m_playGui->message.IsAutoClose());
    EXPECT_FLOAT_EQ(m_playGui->message.GetAutoCloseTime(), CPlayGameGui::kTimedMessageSeconds);
}

// Outside the active states a frame does nothing at all.
TEST_F(RoomPlayTest, InactiveRoomFrameDoesNothing)
{
    enter();
    orvek().scripts["COIN"] = Says().usable();
    room.Leave();
    const auto [x, y] = on(item("COIN"));
    frame(x, y);
    EXPECT_EQ(frame(x, y, true), kRoomIdle);
    EXPECT_TRUE(item("COIN")->IsVisible());
    EXPECT_EQ(room.m_hoveredItem, nullptr);
}

} // namespace
