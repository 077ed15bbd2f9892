// Where a carried object goes when it fits nowhere, in every room that sends such objects back:
// one the inventory strip handed over returns into the personage's inventory (the strip no
// longer holds it, and its room's scene is no place for it), while the room's own objects still
// go back to where they lay in the scene. Played through the puzzle-room driver, one case a room
// class, each with a table that takes both objects.
#include "puzzle_driver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace game_testing {
namespace {

struct CarriedBackCase {
    const char* key;
    // The room.ini sections and the investigation's room_ext.ini that make OWN and STRIP
    // objects the room watches, their places A1 (at 100, 100) and A2 (at 250, 100).
    std::string sections;
    std::string roomExt;
};

void PrintTo(const CarriedBackCase& c, std::ostream* os) { *os << c.key; }

// OWN (20, 250) and STRIP (60, 250) are objects of 20 x 20; SPOT and SPOT2 are shown boxes of
// 40 x 40 at (100, 100) and (250, 100); A1, B1 and A2, B2 hidden boxes over them; LINEN_SET and
// MAKE_COFFE the flags some rooms need to play at all. (300, 280) is bare floor.
class CarriedBackTest : public PuzzleDriver, public testing::WithParamInterface<CarriedBackCase> {
protected:
    static constexpr int kFloorX = 300, kFloorY = 280;

    CarriedBackTest()
        : PuzzleDriver("Carried")
    {
    }

    void startRoom()
    {
        const CarriedBackCase& c = GetParam();
        picture("background", 400, 300);
        picture("box", 40, 40, 0xFF806040);
        picture("small", 20, 20, 0xFF20C020);
        item("OWN", 20, 250, "small", "IsQuestItem=Cursor\n");
        item("STRIP", 60, 250, "small", "IsQuestItem=Cursor\n");
        item("SPOT", 100, 100, "box", "IsQuestItem=None\n");
        item("SPOT2", 250, 100, "box", "IsQuestItem=None\n");
        for (const char* hidden : {"A1", "B1"})
            item(hidden, 100, 100, "box", "IsQuestItem=None\nVisible=0\n");
        for (const char* hidden : {"A2", "B2"})
            item(hidden, 250, 100, "box", "IsQuestItem=None\nVisible=0\n");
        for (const char* flag : {"LINEN_SET", "MAKE_COFFE"})
            item(flag, 0, 0, "small", "IsQuestItem=None\nVisible=0\n");
        if (!c.roomExt.empty())
            write("GameData/_Investigations/Case/Carried/room_ext.ini", c.roomExt);
        start(c.key, c.sections);
    }

    FakeInventory& inventory() { return personages.byName["Orvek"].inventory; }
    // The item handed over by the strip, as the investigation does: out of the strip (still in
    // inventory mode, so hidden in its scene) and onto the room's cursor.
    CSpyItem* takeFromStrip(const std::string& itemName)
    {
        CSpyItem* taken = itemOf(itemName);
        taken->SetInInventory(true);
        room->SetItemOnCursor(taken, nullptr, nullptr);
        return taken;
    }
    // Moved to the floor, then the left button pressed there.
    void dropOnTheFloor()
    {
        frame(kFloorX, kFloorY);
        frame(kFloorX, kFloorY, kPressed);
        frame(kFloorX, kFloorY, kReleased);
    }
};

INSTANTIATE_TEST_SUITE_P(Rooms, CarriedBackTest,
    testing::Values(CarriedBackCase{"TeaRoomPuzzle", "[TeaOptions]\nOWN = SPOT\n", ""},
        CarriedBackCase{"HotHouseRoom", "", "[UseItemToItem]\nOWN = SPOT\n"},
        CarriedBackCase{"AtticRoomPuzzle", "[CubicAssociations]\nOWN = A1, B1\nSTRIP = A2, B2\n", ""},
        CarriedBackCase{"CommunityBoardPuzzle", "[Options]\nRoomItems = OWN, STRIP\n[ScreenInventaryPair]\nOWN = A1\nSTRIP = A2\n", ""},
        CarriedBackCase{"PoliceStationPuzzle", "[StickOptions]\nOWN = A1, SPOT\nSTRIP = A2, SPOT2\n", ""},
        CarriedBackCase{"PostOfficePuzzle", "[FindLetters]\nSPOT = OWN A1\nSPOT2 = STRIP A2\n", ""},
        CarriedBackCase{"VicarsGaragePuzzle", "[LINEN_ASSOCIATION]\nOWN = A1\nSTRIP = A2\n", ""},
        CarriedBackCase{"BonusObjectsCollectorRoom", "[Options]\nTargetItem = SPOT\nOWN = A1\nSTRIP = A2\n", ""},
        CarriedBackCase{"FireFlieRoom", "[Options]\nTargetItem = SPOT\nOWN = A1\nSTRIP = A2\n", ""},
        CarriedBackCase{"BustsRoom", "[Options]\ncursorItemsToHideIfBadUse = OWN, STRIP\n", ""},
        CarriedBackCase{"RoomParlor", "[Options]\ncursorItemsToHideIfBadUse = OWN, STRIP\n", ""},
        CarriedBackCase{"JailCoffePuzzle", "", ""}),
    [](const testing::TestParamInfo<CarriedBackCase>& param) { return std::string(param.param.key); });

TEST_P(CarriedBackTest, AnObjectFromTheStripGoesBackIntoTheInventoryAndOneOfTheRoomToItsPlace)
{
    startRoom();
    CSpyItem* fromStrip = takeFromStrip("STRIP");
    dropOnTheFloor();
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_EQ(inventory().names(), std::vector<std::string>{"STRIP"});
    EXPECT_TRUE(fromStrip->IsInInventory());
    EXPECT_FALSE(fromStrip->IsVisible());

    carry("OWN");
    ASSERT_FALSE(visible("OWN"));
    dropOnTheFloor();
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    CSpyItem* own = itemOf("OWN");
    EXPECT_TRUE(own->IsVisible());
    EXPECT_FALSE(own->IsInInventory());
    EXPECT_EQ(own->GetPosition().x, 20);
    EXPECT_EQ(own->GetPosition().y, 250);
    EXPECT_EQ(inventory().names(), std::vector<std::string>{"STRIP"});
}

} // namespace
} // namespace game_testing
