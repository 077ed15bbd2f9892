// The investigation's personages over the demo game: Orvek made from the investigation's list
// with his inventory on the panel, the brass key and the crank the rooms hand him in his strip,
// and the strip worked with the mouse: an icon pressed goes onto the cursor, a press on the strip
// puts it back, and no press loses it on the way.
#include "model_fixture.h"

#include "spygame/model/personages_roster.h"
#include "spygame/rooms/room_base.h"
#include "spygame/scene/spy_item.h"

#include <algorithm>
#include <set>

namespace {

using game_testing::RunningGameTest;

class InvestigationInventoryTest : public RunningGameTest {
protected:
    InvestigationInventoryTest()
    {
        make();
        setUp();
        enterTheFirstInvestigation();
        for (int i = 0; i < 100 && inventory().GetCount() == 0; ++i)
            frame();
        // The workshop's tutorial tips come up first; the player closes them.
        if (!closeTheTips())
            throw std::runtime_error("the tips kept coming");
    }
    CPersonagesRoster& roster() { return static_cast<CPersonagesRoster&>(running->GetPersonages()); }
    CPersonageInventory& inventory() { return roster().GetCurrent()->Inventory(); }
    CBaseRoomBase& room() { return *running->GetInvestigation().GetCurrentRoom(); }
    // Carried items: in the strip or on the cursor.
    std::size_t carried()
    {
        return inventory().GetCount() + (room().GetItemOnCursor() ? 1 : 0);
    }
};

TEST_F(InvestigationInventoryTest, OrvekCarriesWhatTheRoomsHandHim)
{
    ASSERT_NE(roster().GetCurrent(), nullptr);
    EXPECT_EQ(roster().GetCurrentName(), "Orvek");
    EXPECT_EQ(inventory().GetKey(), "Inventory : Orvek");
    ASSERT_EQ(inventory().GetCount(), 2u);
    const CSpyItem* key = inventory().GetItems().front();
    EXPECT_EQ(key->GetItemRef().ToString(), "ClockShop:BRASS_KEY");
    EXPECT_EQ(inventory().GetItems().back()->GetItemRef().ToString(), "CuckooClock:CRANK");
    EXPECT_TRUE(key->IsInInventory());
    // It lies in the strip's first cell, inside the panel's inventory area.
    const aRect16& area = inventory().GetStrip().GetArea();
    EXPECT_TRUE(area.isInside(static_cast<i16>(key->GetPosition().x + 1), static_cast<i16>(key->GetPosition().y + 1)));
}

TEST_F(InvestigationInventoryTest, TheKeyGoesOntoTheCursorAndBackWithoutBeingLost)
{
    ASSERT_EQ(inventory().GetCount(), 2u);
    CSpyItem* key = inventory().GetItems().front();
    const int keyX = static_cast<int>(key->GetPosition().x) + key->GetWidth() / 2;
    const int keyY = static_cast<int>(key->GetPosition().y) + key->GetHeight() / 2;
    clickAt(keyX, keyY);
    EXPECT_EQ(room().GetItemOnCursor(), key);
    EXPECT_EQ(inventory().GetCount(), 1u);

    // Presses that are not on the strip, in the scene and on the panel, keep it on the cursor.
    const aRect16& area = inventory().GetStrip().GetArea();
    for (const auto& [x, y] : {std::pair{600, 300}, std::pair{area.x + area.width + 40, area.y + 10}}) {
        SCOPED_TRACE(x);
        clickAt(x, y);
        EXPECT_EQ(carried(), 2u);
        EXPECT_EQ(room().GetItemOnCursor(), key);
    }
    // A press past the last cell but inside the strip puts it back at the end.
    clickAt(area.x + area.width - 2, area.y + area.height / 2);
    EXPECT_EQ(room().GetItemOnCursor(), nullptr);
    ASSERT_EQ(inventory().GetCount(), 2u);
    EXPECT_EQ(inventory().GetItems().back(), key);
}

// The player's pointer rests on the brass key in the strip while the cloth and the mainspring
// come into it (as picks do when their flight ends): the strip stays, and the click there takes
// the key; once the pointer has gone into the room the strip shows the last things to come.
TEST_F(InvestigationInventoryTest, ThingsComingIntoTheStripUnderTheRestingPointerLeaveItWhereItStands)
{
    ASSERT_EQ(inventory().GetCount(), 2u);
    CSpyItem* key = inventory().GetItems().front();
    mouseX = static_cast<int>(key->GetPosition().x) + key->GetWidth() / 2;
    mouseY = static_cast<int>(key->GetPosition().y) + key->GetHeight() / 2;
    frame();
    for (const char* name : {"CLOTH", "MAINSPRING"}) {
        CSpyItem* thing = room().GetItem(name);
        ASSERT_NE(thing, nullptr) << name;
        inventory().AddItem(thing);
        frame();
    }
    EXPECT_EQ(inventory().GetStrip().GetScrollIndex(), 0u);
    clickAt(mouseX, mouseY);
    EXPECT_EQ(room().GetItemOnCursor(), key);
    clickAt(mouseX, mouseY);
    ASSERT_EQ(room().GetItemOnCursor(), nullptr);
    EXPECT_EQ(inventory().GetItems().front(), key);

    mouseX = 600;
    mouseY = 300;
    frame();
    EXPECT_EQ(inventory().GetStrip().GetScrollIndex(), 1u);
    EXPECT_EQ(inventory().GetItems().back()->GetName(), "MAINSPRING");
}

// The strip scrolled to its end, its last thing taken and used in the room: the strip closes up
// at once, the brass key hidden on its left back in view and no cell at its end left empty.
TEST_F(InvestigationInventoryTest, AThingUsedFromTheEndOfAScrolledStripLetsItCloseUp)
{
    for (const char* name : {"CLOTH", "LOUPE"}) {
        CSpyItem* thing = room().GetItem(name);
        ASSERT_NE(thing, nullptr) << name;
        inventory().AddItem(thing);
        frame();
    }
    // The loupe in the strip brings the story's tip on the ledger.
    closeTheTips();
    const CInventoryStrip& strip = inventory().GetStrip();
    ASSERT_EQ(strip.GetCellCount(), 3);
    ASSERT_EQ(strip.GetScrollIndex(), 1u);
    CSpyItem* loupe = inventory().GetItems().back();
    clickAt(static_cast<int>(loupe->GetPosition().x) + 10, strip.GetArea().y + strip.GetArea().height / 2);
    ASSERT_EQ(room().GetItemOnCursor(), loupe);
    // The ledger on the bench takes it (the point a session clicks).
    clickAt(578, 554);
    ASSERT_EQ(room().GetItemOnCursor(), nullptr);
    ASSERT_FALSE(inventory().HasItem("LOUPE"));
    frame();
    EXPECT_EQ(inventory().GetCount(), 3u);
    EXPECT_EQ(strip.GetScrollIndex(), 0u);
    EXPECT_FALSE(strip.LeftArrowVisible());
    EXPECT_FLOAT_EQ(inventory().GetItems().front()->GetPosition().x, static_cast<float>(strip.GetFirstCellX()));
}

TEST_F(InvestigationInventoryTest, TheInventoryComesBackWithAContinuedSave)
{
    // Without the crank: a restart hands it back, the loaded save takes it away again.
    ASSERT_NE(inventory().RemoveItem("CRANK"), nullptr);
    ASSERT_TRUE(running->SaveGame());
    running->GetInvestigation().Restart(false);
    EXPECT_EQ(inventory().GetCount(), 2u);
    SaveLoadSystem system;
    ASSERT_TRUE(system.BeginLoad(saveFile(), CRunningGame::kSaveFormat));
    ASSERT_TRUE(system.LoadEntity(*running));
    ASSERT_TRUE(system.LoadEntity(running->GetInvestigation()));
    (void)system.Finish();
    ASSERT_EQ(inventory().GetCount(), 1u);
    EXPECT_EQ(inventory().GetItems().front()->GetName(), "BRASS_KEY");
    // The notepad shows the room's task from the room's own texts, as on entry.
    GUI::Widget* notepad = widget("PersonagesNotepads");
    ASSERT_NE(notepad, nullptr);
    GUI::Widget* roomTask = notepad->GetChild("Orvek", false)->GetChild("text2", true);
    ASSERT_NE(roomTask, nullptr);
    EXPECT_EQ(roomTask->GetText(), u"Why did every clock stop at once?");
}

TEST_F(InvestigationInventoryTest, TheWorkshopsHiddenItemsAreSortedFromItsRoomAndBothPersonagesDrawFromThem)
{
    // What the restart left in the workshop's buckets, and what the two lists took out of them.
    std::set<std::string> everything;
    for (const auto& [number, groups] : roster().GetAllRoomItemGroups().at("ClockShop")) {
        for (const CFindItemsGroup& group : groups)
            everything.insert(group.GetDisplayName());
    }
    std::vector<std::string> drawn;
    for (const auto& personage : roster().GetPersonages()) {
        for (const CFindItemsGroup& group : personage->GetRoomInfo("ClockShop").findList) {
            drawn.push_back(group.GetDisplayName());
            everything.insert(group.GetDisplayName());
        }
    }
    ASSERT_EQ(roster().GetPersonages().size(), 2u);
    // Orvek's three and Mira's five, none twice.
    EXPECT_EQ(drawn.size(), 8u);
    EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()).size(), drawn.size());
    // The room's hidden items: the weights as one double; no quest item, door or clock.
    for (const char* item : {"CALENDAR", "WEIGHTS", "POCKET_WATCH", "BRUSH", "MAINSPRING"})
        EXPECT_EQ(everything.count(item), 1u) << item;
    for (const char* item : {"BRASS_KEY", "DRAWER", "STREET_DOOR", "PENDULUM", "BRASS_WEIGHT"})
        EXPECT_EQ(everything.count(item), 0u) << item;
    // Difficulty 3 stays in its bucket.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "MAINSPRING"), 0);
}

} // namespace
