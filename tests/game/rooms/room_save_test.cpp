// The room's saved record: its golden bytes when nothing goes on, a played room's round trip, a
// room saved with a finished pick waiting for the investigation, and records cut short.
#include "hall_room_fixture.h"
#include "saved_record.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game_testing::HallRoom;
using RoomSaveTest = game_testing::HallRoomTest;

bool loadRecord(HallRoom& room, const std::vector<u8>& bytes)
{
    aByteReader in(bytes.data(), bytes.size());
    SaveLoadSystem system;
    return room.LoadSelf(system, in) && in.remaining() == 0;
}

TEST_F(RoomSaveTest, AResetRoomWithNothingGoingOnSaves55Bytes)
{
    room.SetOffset({0, 0}, nullptr);
    const std::vector<u8> expected = {
        1, 1, 0,                    // reserved, inventory, solve
        4, 0, 0, 0,                 // state 4
        0, 0, 0, 0, 0, 0, 0, 0,     // offset 0, 0
        0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F,  // scale 1, 1
        0, 0, 0, 0, 0x40, 0x01, 0xC8, 0x00,  // rectangle 0, 0, 320, 200
        1, 1,                       // both mouse modes shared
        0, 0, 0, 0,                 // no cursor item, no cursor view
        0,                          // no cursor offset
        0, 0, 0, 0,                 // no item to pass, no hint item
        0, 0, 0, 0,                 // hint time 0
        0, 0, 0, 0, 0, 0, 0, 0,     // nothing hinted, nothing flying
        0,                          // no investigation
    };
    EXPECT_EQ(game_testing::savedRecord(room), expected);
    EXPECT_EQ(expected.size(), 55u);
}

TEST_F(RoomSaveTest, APlayedRoomComesBackAsItWasSaved)
{
    room.Enter("Stopped clock", nullptr);
    room.SetOffset({12.5f, 7}, nullptr);
    room.SetScale({0.75f, 0.5f}, false);
    room.m_mouseSharedInside = false;
    room.m_cursorItem = &item("KEY");
    room.m_cursorOffset = aVector2{-3, 4};
    room.m_hintItem = &item("BOX");
    room.m_hintTime = 1.25f;
    room.m_hintedItems = {"BOX", "KEY"};
    room.m_flyingPicks.push_back({&item("BOX"), 2.5f, {}, nullptr, nullptr, nullptr});
    room.m_flyingPicks.push_back({&item("KEY"), 1.5f, {}, nullptr, nullptr, nullptr});
    const std::vector<u8> saved = game_testing::savedRecord(room);

    room.Reset();
    ASSERT_TRUE(loadRecord(room, saved));
    EXPECT_EQ(room.GetState(), kRoomEntered);
    EXPECT_EQ(room.GetOffset().x, 12.5f);
    EXPECT_EQ(room.GetScale().y, 0.5f);
    EXPECT_FALSE(room.m_mouseSharedInside);
    EXPECT_TRUE(room.m_mouseSharedOutside);
    EXPECT_EQ(room.m_cursorItem, &item("KEY"));
    EXPECT_EQ(room.m_cursorView, nullptr);
    ASSERT_TRUE(room.m_cursorOffset.has_value());
    EXPECT_EQ(room.m_cursorOffset->y, 4);
    EXPECT_EQ(room.m_hintItem, &item("BOX"));
    EXPECT_EQ(room.m_hintTime, 1.25f);
    EXPECT_EQ(room.m_hintedItems, (std::set<std::string>{"BOX", "KEY"}));
    ASSERT_EQ(room.m_flyingPicks.size(), 2u);
    EXPECT_EQ(room.m_flyingPicks.front().item, &item("BOX"));
    EXPECT_EQ(room.m_flyingPicks.back().time, 1.5f);
    EXPECT_FALSE(room.m_flyingPicks.front().trail1) << "restored picks fly without trails";
    EXPECT_EQ(room.m_investigationName, "Stopped clock");
    EXPECT_EQ(room.m_personage, personages.current) << "an active room takes the current personage";
    EXPECT_EQ(game_testing::savedRecord(room), saved) << "a second save of the same state is the same bytes";
}

TEST_F(RoomSaveTest, AnIdleRoomComesBackWithoutAPersonageAndPicksOfLostItemsAreDropped)
{
    room.Enter("Case", nullptr);
    room.m_flyingPicks.push_back({&item("BOX"), 2.5f, {}, nullptr, nullptr, nullptr});
    std::vector<u8> saved = game_testing::savedRecord(room);
    // The pick's item name "BOX" becomes "BIN", an item the room no longer has; the state 4.
    const std::string box = "BOX";
    const auto at = std::search(saved.begin(), saved.end(), box.begin(), box.end());
    ASSERT_NE(at, saved.end());
    at[1] = 'I';
    at[2] = 'N';
    saved[3] = kRoomIdle;
    ASSERT_TRUE(loadRecord(room, saved));
    EXPECT_EQ(room.GetState(), kRoomIdle);
    EXPECT_EQ(room.m_personage, nullptr);
    EXPECT_TRUE(room.m_flyingPicks.empty());
}

TEST_F(RoomSaveTest, ARoomSavedWithAFinishedPickHandsThePickedItemOnAfterLoading)
{
    room.Enter("Case", nullptr);
    room.m_state = kRoomPickDone;
    room.m_pickedItem = &item("KEY");
    const std::vector<u8> saved = game_testing::savedRecord(room);
    EXPECT_EQ(saved.size(), 55u + 4 + 4 + 5) << "the investigation's name, then the picked item's reference \"KEY\", \"Hall\"";

    room.m_state = kRoomEntered;
    room.m_pickedItem = nullptr;
    ASSERT_TRUE(loadRecord(room, saved));
    EXPECT_EQ(room.GetState(), kRoomPickDone);
    EXPECT_EQ(room.GetPickedItem(), &item("KEY"));

    // The item gone from the game: the room takes the mouse again instead of waiting for ever.
    rooms.rooms.clear();
    logged();
    ASSERT_TRUE(loadRecord(room, saved));
    EXPECT_EQ(room.GetState(), kRoomEntered);
    EXPECT_EQ(room.GetPickedItem(), nullptr);
}

TEST_F(RoomSaveTest, ARecordCutShortChangesNothing)
{
    room.Enter("Case", nullptr);
    room.m_cursorOffset = aVector2{1, 2};
    room.m_hintedItems = {"BOX"};
    room.m_flyingPicks.push_back({&item("BOX"), 2.5f, {}, nullptr, nullptr, nullptr});
    room.m_state = kRoomPickDone;
    room.m_pickedItem = &item("KEY");
    const std::vector<u8> saved = game_testing::savedRecord(room);

    room.m_state = kRoomIdle;
    room.m_flyingPicks.clear();
    room.m_hintedItems.clear();
    for (std::size_t size = 0; size < saved.size(); ++size) {
        const std::vector<u8> cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(size));
        aByteReader in(cut.data(), cut.size());
        SaveLoadSystem system;
        EXPECT_FALSE(room.LoadSelf(system, in)) << size << " bytes";
        EXPECT_EQ(room.GetState(), kRoomIdle) << size << " bytes";
        EXPECT_TRUE(room.m_flyingPicks.empty());
        EXPECT_TRUE(room.m_hintedItems.empty());
    }
    // A count no record could hold is refused before anything is sized by it.
    room.m_cursorOffset.reset();
    std::vector<u8> huge = game_testing::savedRecord(room);
    ASSERT_EQ(huge.size(), 55u + 4);
    const std::size_t hintedCount = 55 - 1 - 8;
    huge[hintedCount + 3] = 0x7F;
    aByteReader in(huge.data(), huge.size());
    SaveLoadSystem system;
    EXPECT_FALSE(room.LoadSelf(system, in));
}

} // namespace
