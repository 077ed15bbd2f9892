// The game room base: its configuration from the room's data, text hints, the saved block and
// the click-handled flag, its click handler, tooltips, hint replacements and special info.
#include "hall_room_fixture.h"
#include "saved_record.h"
#include "spygame/rooms/special_info_saver.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game_testing::FakePersonage;

class GameHall : public game_testing::HallRoomOf<CRoomBase> {
public:
    using HallRoomOf::HallRoomOf;
    using CRoomBase::m_autoSaveItems;
    using CRoomBase::m_hintsReplacer;
    using CRoomBase::m_hoveredItem;
    using CRoomBase::m_itemsToFind;
    using CRoomBase::m_textHintIndex;
    using CRoomBase::m_soundBadClick;
    using CRoomBase::m_personage;
};

game_testing::HallData gameHall()
{
    game_testing::HallData hall;
    hall.roomIni = "[Room]\nClass=RoomBase\nTextHints = look_up, look_down, look_around\n"
                   "ItemsListWithAutoSaveSpecInfo = BOX, GHOST, KEY\n";
    hall.roomExt = "[AutoToolTips]\nKEY = inventory\nGHOST = nothing\nBOX = box_tip\n"
                   "[HintsReplacer]\nLOCK = KEY\n";
    hall.sounds = {"object_click_bad"};
    return hall;
}

class RoomBaseTest : public game_testing::HallRoomFixture<GameHall> {
protected:
    RoomBaseTest() : HallRoomFixture(testing_support::TestVideo::Null, 320, 200, gameHall())
    {
        room.m_specialInfo = &store;
        room.Enter("Case", nullptr);
        room.m_personage = &orvek();
    }
    FakePersonage& orvek() { return personages.byName["Orvek"]; }
    bool reload(const std::vector<u8>& bytes)
    {
        aByteReader in(bytes.data(), bytes.size());
        SaveLoadSystem system;
        return room.LoadSelf(system, in) && in.remaining() == 0;
    }

    CSpecialInfoSaver store;
};

TEST_F(RoomBaseTest, InitReadsTheRoomsHintsKeptItemsToolTipsAndReplacements)
{
    EXPECT_EQ(room.GetTextHints(), (std::list<std::string>{"look_up", "look_down", "look_around"}));
    EXPECT_EQ(room.m_autoSaveItems, (std::vector<CSpyItem*>{&item("BOX"), &item("KEY")}));
    ASSERT_EQ(room.GetToolTips().size(), 2u) << "a tooltip of an item the room lacks is skipped";
    EXPECT_EQ(room.GetToolTips().begin()->first, &item("BOX")) << "kept in the order of the items' references";
    EXPECT_EQ(room.m_hintsReplacer.at("LOCK"), "KEY");
    EXPECT_EQ(room.GetClassName(), "RoomBase");
}

// The hall makes its items in the objects' order, HALL_BACK first, which is not the order of
// their references: the tooltips (and so the saved block and the pending positions) follow the
// references, never the order in which the items were made or lie in memory.
TEST_F(RoomBaseTest, ToolTipsFollowTheItemsReferencesNotTheOrderTheyWereMadeIn)
{
    CSpyItemManager& items = *room.GetItemManager();
    ASSERT_EQ(items.GetAt(0), &item("HALL_BACK"));
    ASSERT_EQ(items.GetAt(1), &item("BOX"));
    room.SetToolTip(&item("HALL_BACK"), "back_tip");
    std::vector<std::string> order;
    for (const auto& [tipItem, tip] : room.GetToolTips())
        order.push_back(tipItem->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"BOX", "HALL_BACK", "KEY"}));

    room.m_hoveredItem = &item("HALL_BACK");
    room.QueueToolTip();
    EXPECT_EQ(room.m_pendingToolTip, 1);
    const std::vector<u8> saved = game_testing::savedRecord(room);
    const std::string tips("\3\0\0\0" "BOX\0Hall\0" "box_tip\0" "HALL_BACK\0Hall\0" "back_tip\0" "KEY\0Hall\0"
                           "inventory\0", 64);
    ASSERT_GT(saved.size(), tips.size());
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(tips.size())), tips);
}

// The room configured, loaded and initialised again (Configure unloads it first) works on its
// new items: the kept items and the tooltips are the new ones, read once, and a reset restores
// the special info into them. Before, the tooltips kept the deleted items as keys, and binding
// the new ones read the deleted ones.
TEST_F(RoomBaseTest, ConfiguredAgainTheRoomKeepsAndBindsItsNewItems)
{
    item("KEY").SetVisible(false);
    room.SaveSpecialInfo();
    const std::vector<u8> before = game_testing::savedRecord(room);

    configure(gameHall().roomIni);
    ASSERT_EQ(room.GetState(), kRoomLoaded);
    EXPECT_EQ(room.m_autoSaveItems, (std::vector<CSpyItem*>{&item("BOX"), &item("KEY")}));
    ASSERT_EQ(room.GetToolTips().size(), 2u);
    EXPECT_EQ(room.GetToolTips().begin()->first, &item("BOX"));
    EXPECT_EQ(std::next(room.GetToolTips().begin())->first, &item("KEY"));
    EXPECT_EQ(room.GetTextHints().size(), 3u);

    room.Reset();
    EXPECT_FALSE(item("KEY").IsVisible()) << "the special info restored into the new item";
    room.Enter("Case", nullptr);
    EXPECT_EQ(game_testing::savedRecord(room), before);
}

// What Init reads it reads afresh: run again, or after a configuration whose data has less,
// it keeps nothing of what it read before.
TEST_F(RoomBaseTest, InitReadsItsConfigurationAfresh)
{
    room.Init(nullptr, nullptr);
    EXPECT_EQ(room.m_autoSaveItems, (std::vector<CSpyItem*>{&item("BOX"), &item("KEY")}));
    EXPECT_EQ(room.GetTextHints().size(), 3u);

    // The same room.ini without its hints and kept items; room_ext.ini as before.
    configure("[Room]\nClass=RoomBase\n");
    EXPECT_TRUE(room.m_autoSaveItems.empty());
    EXPECT_TRUE(room.GetTextHints().empty());
    EXPECT_EQ(room.GetToolTips().size(), 2u);
}

// Unloaded, the room forgets the items it kept and the tooltips bound to them; a reset before
// it is loaded again (states 1 and 2) changes nothing, so nothing is restored into items that
// are gone, and the room saves no tooltips.
TEST_F(RoomBaseTest, UnloadedTheRoomForgetsItsItemsAndIsNotResetUntilLoaded)
{
    room.m_hoveredItem = &item("KEY");
    room.QueueToolTip();
    ASSERT_EQ(room.m_pendingToolTip, 1);
    room.SaveSpecialInfo();
    room.Unload();
    EXPECT_TRUE(room.m_autoSaveItems.empty());
    EXPECT_TRUE(room.GetToolTips().empty());
    EXPECT_EQ(room.m_pendingToolTip, -1);
    CSpyItem* tipItem = nullptr;
    std::string tip;
    room.TakeToolTip(tipItem, tip);
    EXPECT_EQ(tipItem, nullptr);
    const std::vector<u8> saved = game_testing::savedRecord(room);
    ASSERT_GE(saved.size(), 4u);
    EXPECT_EQ(std::vector<u8>(saved.begin(), saved.begin() + 4), (std::vector<u8>{0, 0, 0, 0})) << "no tooltips";

    for (const bool configured : {false, true}) {
        SCOPED_TRACE(configured);
        if (configured) {
            aOptionsFile ini;
            const std::string text = gameHall().roomIni;
            ini.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
            room.Configure("Hall", "gamedata:_Locations/Rooms/Hall/", "gamedata:_Investigations/Case/Hall/",
                "language:_Locations/Rooms/Hall/", ini);
        }
        const i32 state = room.GetState();
        room.m_solved = true;
        room.m_pendingToolTip = 5;
        room.Reset();
        EXPECT_EQ(room.GetState(), state);
        EXPECT_TRUE(room.m_solved);
        EXPECT_EQ(room.m_pendingToolTip, 5);
    }
}

TEST_F(RoomBaseTest, InitLogsAKeptItemTheRoomLacks)
{
    GameHall other(roomServices);
    other.Attach(&rooms, &personages, nullptr);
    aOptionsFile ini;
    const std::string text = gameHall().roomIni;
    ini.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
    other.Configure("Hall", "gamedata:_Locations/Rooms/Hall/", "gamedata:_Investigations/Case/Hall/",
        "language:_Locations/Rooms/Hall/", ini);
    game_testing::loadAll(hub);
    logged();
    other.Init(nullptr, nullptr);
    const auto lines = logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "cSpecItemsManager. can'nt find Item: \"Hall:GHOST\"!"), lines.end());
}

TEST_F(RoomBaseTest, TextHintsTakeTurnsRestartAfterResetAndGoOnAfterLoading)
{
    room.m_hintsReplacer.clear();  // text hints only: nothing stands in for an item to find
    EXPECT_TRUE(room.CanShowHint()) << "text hints while unsolved";
    for (int i = 0; i < 4; ++i)
        room.ShowHint();
    EXPECT_EQ(room.m_textHintIndex, 1) << "a, b, c, then a again";
    room.ShowHint();
    const std::vector<u8> saved = game_testing::savedRecord(room);
    room.Reset();
    EXPECT_EQ(room.m_textHintIndex, 0);
    ASSERT_TRUE(reload(saved));
    EXPECT_EQ(room.m_textHintIndex, 2);

    room.Solve();
    EXPECT_TRUE(room.m_solved);
    EXPECT_FALSE(room.m_solveAllowed);
    EXPECT_FALSE(room.CanShowHint()) << "solved: only the item hints' test is left, and nothing is to find";
    room.ShowHint();
    EXPECT_EQ(room.m_textHintIndex, 3) << "a hint asked for anyway is still a text hint";
}

TEST_F(RoomBaseTest, TheSavedBlockIsTheSameBytesForTheSameStateAndLoadingCountsAsAHandledClick)
{
    room.SetToolTip(&item("KEY"), "key_tip");
    room.m_solved = true;
    room.m_solveAllowed = false;
    const std::vector<u8> saved = game_testing::savedRecord(room);
    const std::string block("\2\0\0\0" "BOX\0Hall\0" "box_tip\0" "KEY\0Hall\0" "key_tip\0" "\1" "\0\0\0\0" "\0", 44);
    ASSERT_GT(saved.size(), block.size());
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(block.size())), block);
    EXPECT_EQ(saved.size(), block.size() + 55 + 4) << "then the contract's record";

    room.Reset();
    EXPECT_FALSE(room.TakeClickHandled());
    ASSERT_TRUE(reload(saved));
    EXPECT_TRUE(room.TakeClickHandled()) << "the first take after loading";
    EXPECT_FALSE(room.TakeClickHandled());
    EXPECT_TRUE(room.m_solved);
    EXPECT_EQ(game_testing::savedRecord(room), saved);

    // A tooltip whose item is gone is dropped; the rest loads.
    rooms.rooms.clear();
    ASSERT_TRUE(reload(saved));
    EXPECT_TRUE(room.GetToolTips().empty());
}

TEST_F(RoomBaseTest, ARecordCutShortChangesNothing)
{
    const std::vector<u8> saved = game_testing::savedRecord(room);
    room.m_solved = true;
    for (std::size_t size = 0; size < saved.size(); ++size) {
        const std::vector<u8> cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(reload(cut)) << size;
        EXPECT_TRUE(room.m_solved) << size;
        EXPECT_EQ(room.GetToolTips().size(), 2u) << size;
    }
}

TEST_F(RoomBaseTest, ALockedItemSpeaksItsBadUseOrQueuesItsToolTip)
{
    struct Case {
        const char* badUse;
        i32 pending;  // the tooltip queued
        int badUseAsked;
    } const cases[] = {{"", 1, 1}, {"key_stuck", -1, 2}};
    for (const Case& c : cases) {
        orvek().scripts["KEY"].badUse = c.badUse;
        orvek().calls.clear();
        room.m_pendingToolTip = -1;
        item("KEY").Lock();
        room.m_hoveredItem = &item("KEY");
        mouseAt(40, 45);
        test.input->mouse.buttons[0] = 0x80;
        test.engine.input()->update();
        room.OnMouse(0);
        test.input->mouse.buttons[0] = 0;
        test.engine.input()->update();
        EXPECT_EQ(room.m_pendingToolTip, c.pending) << c.badUse;
        EXPECT_EQ(std::count(orvek().calls.begin(), orvek().calls.end(), "GetFocusedItemBadUse KEY"), c.badUseAsked)
            << c.badUse;
        EXPECT_FALSE(room.m_soundBadClick->isPlaying()) << "a locked item makes no bad-click sound";
    }
}

// The flag gathers what the clicks did until it is taken; each operation still answers for
// itself. A pick refused after a handled click is a refusal, so the click goes on to the door.
TEST_F(RoomBaseTest, AClickHandledEarlierDoesNotMakeALaterRefusalLookDone)
{
    room.m_clickHandled = true;
    room.m_hoveredItem = nullptr;
    EXPECT_FALSE(room.UseDoor()) << "nothing hovered";
    // A room no longer entered takes nothing.
    room.Leave();
    EXPECT_FALSE(room.PickItem(&item("KEY"), true));
    EXPECT_FALSE(room.PickItemToCursor(&item("KEY")));
    EXPECT_EQ(room.GetState(), kRoomIdle);
    EXPECT_TRUE(room.TakeClickHandled()) << "the earlier click is still counted";
}

TEST_F(RoomBaseTest, AClickOnTheBackgroundSoundsBadOnlyInsideTheRoom)
{
    struct Case {
        int x, y;
        bool sound;
    } const cases[] = {{300, 150, true}, {330, 150, false}, {300, 210, false}};
    for (const Case& c : cases) {
        room.m_soundBadClick->stop();
        room.m_hoveredItem = nullptr;
        mouseAt(c.x, c.y);
        test.input->mouse.buttons[0] = 0x80;
        test.engine.input()->update();
        room.OnMouse(0);
        test.input->mouse.buttons[0] = 0;
        test.engine.input()->update();
        EXPECT_EQ(room.m_soundBadClick->isPlaying(), c.sound) << c.x << ", " << c.y;
    }
}

TEST_F(RoomBaseTest, ToolTipsQueueForTheHoveredItemButNotWithAnItemOnTheCursor)
{
    room.m_hoveredItem = &item("KEY");
    room.m_cursorItem = &item("BOX");
    room.QueueToolTip();
    EXPECT_EQ(room.m_pendingToolTip, -1);
    room.m_cursorItem = nullptr;
    room.QueueToolTip();
    EXPECT_EQ(room.m_pendingToolTip, 1);
    CSpyItem* tipItem = nullptr;
    std::string tip;
    room.TakeToolTip(tipItem, tip);
    EXPECT_EQ(tipItem, &item("KEY"));
    EXPECT_EQ(tip, "inventory");
    EXPECT_EQ(room.m_pendingToolTip, -1);
    tipItem = nullptr;
    room.TakeToolTip(tipItem, tip);
    EXPECT_EQ(tipItem, nullptr) << "nothing pending leaves the outputs";
}

TEST_F(RoomBaseTest, PickingTheReplacedItemEndsTheHintOnItsStandIn)
{
    // The hint shows KEY; BOX is picked. Only when KEY stands in for BOX does the hint end.
    struct Case {
        const char* replaced;  // the item KEY stands in for
        bool hintEnds;
    } const cases[] = {{"LOCK", false}, {"BOX", true}};
    for (const Case& c : cases) {
        room.Reset();
        room.Enter("Case", nullptr);
        room.m_hintsReplacer = {{c.replaced, "KEY"}};
        room.m_hintItem = &item("KEY");
        room.PickItem(&item("BOX"), true);
        EXPECT_EQ(room.m_hintItem == nullptr, c.hintEnds) << c.replaced;
    }
}

TEST_F(RoomBaseTest, ResetGivesTheKeptItemsTheVisibilityTheyHadWhenSaved)
{
    item("KEY").SetVisible(false);
    room.SaveSpecialInfo();
    EXPECT_EQ(store.GetRooms().at("Hall"), (CSpecialInfoSaver::Pairs{{"BOX", "1"}, {"KEY", "0"}}));
    item("KEY").SetVisible(true);
    item("BOX").SetVisible(false);
    room.Reset();
    EXPECT_FALSE(item("KEY").IsVisible());
    EXPECT_TRUE(item("BOX").IsVisible());

    store.SelectRoom("Hall");
    store.SetKey("KEY", "yes");
    room.Reset();
    EXPECT_TRUE(item("KEY").IsVisible()) << "a value other than 0 or 1 leaves the reset visibility";
    EXPECT_EQ(room.GetSpecialInfo("BOX"), "1");
}

TEST_F(RoomBaseTest, HintReplacementsAddTheStandInWhileTheReplacedItemIsStillToFind)
{
    struct Case {
        std::uint16_t remaining;  // of the group that lists LOCK
        bool keyInInventory;
        bool added;
    } const cases[] = {{1, false, true}, {0, false, false}, {1, true, false}};
    for (const Case& c : cases) {
        orvek().roomInfo.taskList = {{"", {{"LOCK", 0}}, c.remaining}};
        item("KEY").SetInInventory(c.keyInInventory);
        room.m_itemsToFind.clear();
        room.BuildItemsToFind();
        EXPECT_EQ(std::count(room.m_itemsToFind.begin(), room.m_itemsToFind.end(), "KEY"), c.added ? 1 : 0)
            << c.remaining << " " << c.keyInInventory;
    }
}

} // namespace
