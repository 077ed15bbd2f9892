// Picks: the states a click on an item leads through (an I-spy item flies in state 9; an
// inventory item flies in state 7 only with an About and no ClickUse), the trails' path to the
// inventory, two picks arriving in one frame, what the investigation finds in state 8 and where
// PutPickedItemToInventory sends the item, automatic picks, picks onto the cursor, and the
// puzzles' check of items put back.
#include "ox3k/util/a_random.h"
#include "room_play_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using game_testing::RoomPlayTest;
using game_testing::Says;
using States = std::vector<i32>;

// Frames at kDt until a pick's clock passes 3.0 (the last frame of a pick without trails).
int framesPast3(float dt)
{
    float time = 1.0f;
    int frames = 0;
    while (!(time > 3.0f)) {
        time += dt * 1.3f;
        ++frames;
    }
    return frames;
}

// A click on an item, through the state sequence of the whole pick, as the investigation
// answers it.
TEST_F(RoomPlayTest, StateSequencesOfPicks)
{
    const struct {
        const char* name;
        const char* item;
        game_testing::FakePersonage::Script script;
        States states;
        bool intoInventory;  // the personage's inventory
        bool trails;
    } cases[] = {
        {"inventory item with About", "KEY", Says().usable().about("key_about"), {9, 7, 8, 9}, true, true},
        {"inventory item with ClickUse", "KEY", Says().usable().about("key_about").clickUse("INVCARD"),
            {9, 8, 9}, true, true},
        {"inventory item going nowhere", "KEY", Says().usable().about("key_about").useTo("NONE", ""),
            {9, 7, 8, 9}, false, false},
        {"I-spy item", "COIN", Says().usable(), {9}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        room.Unload();
        room.m_state = kRoomNew;
        taken.clear();
        orvek().inventory.items.clear();
        enter(true);
        orvek().scripts[c.item] = c.script;
        CSpyItem* picked = item(c.item);
        click(picked);
        ASSERT_EQ(room.m_flyingPicks.size(), 1u);
        EXPECT_EQ(room.m_flyingPicks.front().burst != nullptr, c.trails);
        EXPECT_FALSE(picked->IsVisible());
        EXPECT_EQ(m_playGui->panel.GetBlockWidget()->IsVisible(true), c.states.size() > 1 && c.states[1] == kRoomPickFlying);
        States states = play(300);
        if (states.front() != kRoomEntered)
            states.insert(states.begin(), kRoomEntered);
        EXPECT_EQ(states, c.states);
        EXPECT_TRUE(room.m_flyingPicks.empty());
        EXPECT_TRUE(picked->IsInInventory());
        EXPECT_EQ(orvek().inventory.HasItem(c.item), c.intoInventory);
        EXPECT_EQ(taken, c.states.size() > 1 ? std::vector<std::string>{c.item} : std::vector<std::string>{});
        EXPECT_FALSE(m_playGui->panel.GetBlockWidget()->IsVisible(true));
        // Recorded as picked once, when it arrived.
        int picks = 0;
        for (const std::string& call : orvek().calls)
            picks += call == std::string("OnPickFocusedItem ") + c.item;
        EXPECT_EQ(picks, 1);
        // An inventory item gets its colour back; a found item stays faded out.
        EXPECT_EQ(picked->GetColor(), c.states.size() > 1 ? picked->GetInitialColor() : 0x00FFFFFFu);
    }
}

// Without trails a pick ends in the first frame after its clock passes 3.0; it fades from 2.0.
TEST_F(RoomPlayTest, PickWithoutTrailsEndsAfterItsTime)
{
    enter();
    orvek().scripts["COIN"] = Says().usable();
    CSpyItem* coin = item("COIN");
    ASSERT_TRUE(room.PickItem(coin, true));
    const int expected = framesPast3(kDt);
    int frames = 0;
    float lastAlpha = 255;
    while (!room.m_flyingPicks.empty() && frames < 1000) {
        frame(310, 5);
        ++frames;
        if (!room.m_flyingPicks.empty()) {
            const float time = room.m_flyingPicks.front().time;
            const float alpha = static_cast<float>(coin->GetColor() >> 24);
            if (time >= 2.0f) {
                EXPECT_EQ(alpha, std::max(0, static_cast<int>(255 * (3.0f - time)))) << time;
                EXPECT_LE(alpha, lastAlpha);
            } else {
                EXPECT_EQ(alpha, 255) << time;
            }
            lastAlpha = alpha;
        }
    }
    EXPECT_EQ(frames, expected);
    EXPECT_TRUE(coin->IsInInventory());
    EXPECT_EQ(room.GetState(), kRoomEntered);
}

// While an I-spy item flies the player goes on clicking: a second pick starts in state 9.
TEST_F(RoomPlayTest, ISpyPicksFlyWhileThePlayerClicksOn)
{
    enter();
    orvek().scripts["COIN"] = Says().usable();
    orvek().scripts["KEY"] = Says().usable().about("key_about");
    EXPECT_EQ(click(item("COIN")), kRoomEntered);
    EXPECT_EQ(click(item("KEY")), kRoomPickFlying);
    EXPECT_EQ(room.m_flyingPicks.size(), 2u);
    EXPECT_EQ(play(300), (States{7, 8, 9}));
    EXPECT_TRUE(item("COIN")->IsInInventory());
    EXPECT_EQ(taken, std::vector<std::string>{"KEY"});
}

// The trails follow the path at 1000 pixels per second from the moment the pick's clock passes
// 3.0, and the pick ends in the frame the path's end is reached: one step per frame, stopping
// at the end.
TEST_F(RoomPlayTest, TrailsRunTheirPathToItsEnd)
{
    enter();
    orvek().scripts["KEY"] = Says().usable().about("key_about").clickUse("key_text");
    random_seed(7);
    ASSERT_TRUE(room.PickItem(item("KEY"), true));
    const FlyingPick& pick = room.m_flyingPicks.front();
    const std::vector<aTrajectory::Point> points = pick.path.getPoints();
    ASSERT_GE(points.size(), 2u);
    // From the item's corner to the inventory strip's centre, through whole-number nodes.
    EXPECT_EQ(points.front().x, 150);
    EXPECT_EQ(points.front().y, 20);
    EXPECT_EQ(points.back().x, 310);
    EXPECT_EQ(points.back().y, 190);
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += std::hypot(static_cast<double>(points[i].x) - points[i - 1].x, static_cast<double>(points[i].y) - points[i - 1].y);

    // The frames of clock up to 3.0, then the frames of travel, the first of them the frame
    // that passes 3.0.
    const int waiting = framesPast3(kDt);
    const int travelling = static_cast<int>(std::ceil(length / (1000.0 * kDt) - 1e-6));
    int frames = 0;
    while (!room.m_flyingPicks.empty() && frames < 1000) {
        frame(310, 5);
        ++frames;
        if (!room.m_flyingPicks.empty() && frames > waiting) {
            // The trails' emitters sit where the path's follower is.
            float x = 0, y = 0;
            room.m_flyingPicks.front().path.getPosition(&x, &y, nullptr);
            EXPECT_EQ(room.m_flyingPicks.front().trail1->emitterX(), x);
            EXPECT_EQ(room.m_flyingPicks.front().trail2->emitterY(), y);
        }
    }
    EXPECT_EQ(frames, waiting + travelling - 1);
    EXPECT_EQ(room.GetState(), kRoomPickDone);
    EXPECT_EQ(room.GetPickedItem(), item("KEY"));

    // A long frame takes the trails all the way in one step.
    room.PutPickedItemToInventory();
    orvek().scripts["CARD"] = Says().usable().clickUse("card_text");
    ASSERT_TRUE(room.PickItem(item("CARD"), true));
    room.m_flyingPicks.front().time = 3.0f;
    frame(310, 5);
    EXPECT_EQ(room.GetPickedItem(), nullptr);
    room.Update(10.0f, false);
    EXPECT_EQ(room.GetPickedItem(), item("CARD"));
}

// The control points: between one and two thirds of the way back from the target, drawn P1 x,
// P1 y, P2 x, P2 y from the game's generator.
TEST_F(RoomPlayTest, TrailPathControlPoints)
{
    enter();
    orvek().scripts["KEY"] = Says().usable().clickUse("key_text");
    random_seed(2024);
    float draws[4];
    for (float& r : draws)
        r = static_cast<float>(random_int()) / 32767.0f;
    const float p1x = std::trunc(310 + (150 - 310) / 3.0f * (1 + draws[0]));
    const float p1y = std::trunc(190 + (20 - 190) / 3.0f * (1 + draws[1]));
    const float p2x = std::trunc(310 + (p1x - 310) / 3.0f * (1 + draws[2]));
    const float p2y = std::trunc(190 + (p1y - 190) / 3.0f * (1 + draws[3]));
    random_seed(2024);
    ASSERT_TRUE(room.PickItem(item("KEY"), true));
    const aTrajectory& path = room.m_flyingPicks.front().path;
    EXPECT_EQ(path.getType(), aTrajectory::Bezier);
    const std::vector<aTrajectory::Node>& nodes = path.getNodes();
    std::vector<std::pair<float, float>> anchors;
    for (const aTrajectory::Node& node : nodes)
        if (node.kind == aTrajectory::Anchor)
            anchors.emplace_back(node.x, node.y);
    EXPECT_EQ(anchors, (std::vector<std::pair<float, float>>{{150, 20}, {p1x, p1y}, {p2x, p2y}, {310, 190}}));
    // The burst fired at the item's centre.
    EXPECT_EQ(room.m_flyingPicks.front().burst->emitterX(), 158);
    EXPECT_EQ(room.m_flyingPicks.front().burst->emitterY(), 28);
}

// Two inventory picks arriving in the same frame: the investigation is handed both, one after
// the other; the second waits in flight until the first is put away.
TEST_F(RoomPlayTest, TwoPicksArrivingInOneFrame)
{
    enter();
    // Texts as ClickUse: both fly with the room in state 9. Going nowhere: no trails, so both
    // arrive after the same time.
    orvek().scripts["KEY"] = Says().usable().clickUse("key_text").useTo("NONE", "");
    orvek().scripts["CARD"] = Says().usable().clickUse("card_text").useTo("NONE", "");
    ASSERT_TRUE(room.PickItem(item("KEY"), true));
    ASSERT_TRUE(room.PickItem(item("CARD"), true));
    EXPECT_EQ(play(framesPast3(kDt) + 5), (States{9, 8, 9, 8, 9}));
    EXPECT_EQ(taken, (std::vector<std::string>{"KEY", "CARD"}));
    EXPECT_TRUE(item("KEY")->IsInInventory());
    EXPECT_TRUE(item("CARD")->IsInInventory());
    EXPECT_TRUE(room.m_flyingPicks.empty());
}

// A pick with trails on its way while another pick waits in state 8: it resets its own item's
// colour (never the waiting item's) and arrives only once the state is back at 9.
TEST_F(RoomPlayTest, FlyingPickWaitsForThePickBeforeIt)
{
    enter();
    orvek().scripts["KEY"] = Says().usable().clickUse("key_text");
    orvek().scripts["CARD"] = Says().usable().clickUse("card_text");
    ASSERT_TRUE(room.PickItem(item("KEY"), true));
    ASSERT_TRUE(room.PickItem(item("CARD"), false));
    ASSERT_EQ(room.GetState(), kRoomPickDone);
    // A puzzle tinted the waiting item.
    item("CARD")->SetColor(0xFF808080, false);
    for (int i = 0; i < 200; ++i)
        frame(310, 5);
    EXPECT_EQ(room.GetState(), kRoomPickDone);
    EXPECT_EQ(room.GetPickedItem(), item("CARD"));
    EXPECT_EQ(item("CARD")->GetColor(), 0xFF808080u);
    ASSERT_EQ(room.m_flyingPicks.size(), 1u);
    EXPECT_EQ(item("KEY")->GetColor() >> 24, 0u);

    room.PutPickedItemToInventory();
    EXPECT_EQ(frame(310, 5), kRoomPickDone);
    EXPECT_EQ(room.GetPickedItem(), item("KEY"));
    EXPECT_EQ(item("KEY")->GetColor(), item("KEY")->GetInitialColor());
    EXPECT_TRUE(room.m_flyingPicks.empty());
}

// A pick done without a picked item (gone with an unload, or a save without it) does not hold
// the room: PutPickedItemToInventory logs and goes back to 9, and so does the next frame.
TEST_F(RoomPlayTest, PickDoneWithoutPickedItem)
{
    enter();
    const std::string line = "CBaseRoomBase::PutPickedItemToInventory(). No picked item in room 'Study'.";
    room.m_state = kRoomEntered;
    room.m_pickedItem = nullptr;
    room.PutPickedItemToInventory();
    EXPECT_EQ(room.GetState(), kRoomEntered);
    EXPECT_EQ(logged(), game_testing::Lines{});

    room.m_state = kRoomPickDone;
    room.PutPickedItemToInventory();
    EXPECT_EQ(room.GetState(), kRoomEntered);
    EXPECT_EQ(logged(), game_testing::Lines{line});
    EXPECT_TRUE(orvek().inventory.items.empty());

    room.m_state = kRoomPickDone;
    EXPECT_EQ(frame(310, 5), kRoomEntered);
    EXPECT_EQ(logged(), game_testing::Lines{line});
}

// Where PutPickedItemToInventory sends the item, by its ClickUse and use target; the card and
// docket screens are not there, so their items go by the use target, nothing refused or logged.
TEST_F(RoomPlayTest, PutPickedItemByClickUse)
{
    const struct {
        const char* clickUse;
        const char* useTo;
        bool intoInventory;
    } cases[] = {
        {"", "", true},
        {"INVCARD", "", true},
        {"INVDOCKET", "", true},
        {"EVIDENCE", "NONE", false},
        {"key_text", "NONE", false},
    };
    enter();
    logged();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clickUse);
        CSpyItem* key = item("KEY");
        key->ResolveLinks();
        orvek().inventory.items.clear();
        orvek().scripts["KEY"] = Says().usable().clickUse(c.clickUse).useTo(c.useTo, "");
        room.m_pickAnim3->killAll();
        ASSERT_TRUE(room.PickItem(key, false));
        EXPECT_TRUE(room.m_flyingPicks.empty());
        EXPECT_EQ(room.GetPickedItem(), key);
        room.PutPickedItemToInventory();
        EXPECT_EQ(room.GetState(), kRoomEntered);
        EXPECT_TRUE(key->IsInInventory());
        EXPECT_EQ(orvek().inventory.HasItem("KEY"), c.intoInventory);
        // "PickAnim3" marks the arrival in the inventory.
        EXPECT_EQ(room.m_pickAnim3->emitterX() == 158 && room.m_pickAnim3->liveCount > 0, c.intoInventory);
        EXPECT_EQ(logged(), game_testing::Lines{});
    }
}

TEST_F(RoomPlayTest, PickItemRefusals)
{
    enter();
    orvek().scripts["LAMP"] = Says().usable();
    orvek().scripts["KEY"] = Says().usable();
    // Neither an inventory nor an I-spy item.
    EXPECT_FALSE(room.PickItem(item("LAMP"), true));
    // Any state but 9.
    for (const i32 state : {kRoomDoorClicked, kRoomZoomRoomClicked, kRoomPickFlying, kRoomPickDone, kRoomIdle}) {
        room.m_state = state;
        EXPECT_FALSE(room.PickItem(item("KEY"), true)) << state;
        EXPECT_EQ(room.GetState(), state);
    }
    EXPECT_TRUE(room.m_flyingPicks.empty());
    EXPECT_TRUE(item("KEY")->IsVisible());
    EXPECT_EQ(orvek().calls, std::vector<std::string>{});
}

// The sound of a pick: the item's own, else by kind and ClickUse.
TEST_F(RoomPlayTest, PickSounds)
{
    const struct {
        const char* item;
        const char* clickUse;
        std::vector<std::string> sounds;
    } cases[] = {
        {"COIN", "", {"object_click_good"}},
        {"KEY", "", {"pick_quest_item"}},
        {"KEY", "key_text", {"pick_quest_item"}},
        {"KEY", "INVDOCKET", {"found_clue"}},
        {"KEY", "EVIDENCE", {"found_clue"}},
        {"KEY", "INVDOCKET_NOSHOW", {"pick_quest_item"}},
        {"KEY", "INVCARD", {"found_clue_card"}},
    };
    enter();
    const char* const all[] = {"object_click_good", "pick_quest_item", "found_clue", "found_clue_card"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.clickUse);
        item(c.item)->ResolveLinks();
        room.m_state = kRoomEntered;
        orvek().scripts[c.item] = Says().usable().clickUse(c.clickUse);
        stopSounds();
        ASSERT_TRUE(room.PickItem(item(c.item), false));
        for (const char* name : all)
            EXPECT_EQ(played(name), std::find(c.sounds.begin(), c.sounds.end(), name) != c.sounds.end()) << name;
    }
}

// An automatic pick is taken in the first frame of play in which the personage can use it.
TEST_F(RoomPlayTest, AutomaticPicks)
{
    enter();
    CSpyItem* automatic = item("AUTO");
    automatic->SetVisible(true);
    frame(310, 5);
    EXPECT_EQ(room.GetState(), kRoomEntered);
    EXPECT_FALSE(room.PickAutoItem());
    orvek().scripts["AUTO"] = Says().usable();
    EXPECT_EQ(frame(310, 5), kRoomPickDone);
    EXPECT_EQ(room.GetPickedItem(), automatic);
    EXPECT_EQ(room.table, std::vector<std::string>{"PickItem AUTO"});
    room.PutPickedItemToInventory();
    EXPECT_EQ(orvek().inventory.names(), std::vector<std::string>{"AUTO"});
    // In the inventory it is no longer pickable.
    room.table.clear();
    frame(310, 5);
    EXPECT_EQ(room.table, std::vector<std::string>{});
}

TEST_F(RoomPlayTest, PickOntoTheCursor)
{
    enter(true);
    orvek().scripts["HOOK"] = Says().usable();
    room.m_hintItem = item("HOOK");
    stopSounds();
    click(item("HOOK"));
    EXPECT_EQ(room.GetItemOnCursor(), item("HOOK"));
    EXPECT_EQ(room.GetState(), kRoomEntered);
    EXPECT_FALSE(item("HOOK")->IsVisible());
    EXPECT_EQ(room.m_hintItem, nullptr);
    EXPECT_TRUE(played("pick_item_on_cursor"));
    EXPECT_TRUE(m_playGui->panel.GetBlockWidget()->IsVisible(true));
    EXPECT_EQ(orvek().calls, (std::vector<std::string>{"SetFocusedItem HOOK", "SetFocusedItem HOOK", "OnPickFocusedItem HOOK"}));
    EXPECT_FALSE(room.PickItemToCursor(item("KEY")));
}

// A hinted item that is picked ends the hint at once.
TEST_F(RoomPlayTest, PickEndsTheHint)
{
    enter();
    orvek().scripts["COIN"] = Says().usable();
    room.m_hintItem = item("COIN");
    item("COIN")->SetFlashMode(CSpyItem::FlashRapid);
    click(item("COIN"));
    EXPECT_EQ(room.m_hintItem, nullptr);
}

// Drawing a flying pick pops the item about its centre and leaves it as it was, hidden.
TEST_F(RoomPlayTest, DrawingFlyingPicksLeavesTheItems)
{
    enter();
    orvek().scripts["KEY"] = Says().usable().clickUse("key_text");
    CSpyItem* key = item("KEY");
    ASSERT_TRUE(room.PickItem(key, true));
    for (int i = 0; i < 30; ++i) {
        frame(310, 5);
        test.graph().beginScene();
        room.DrawFlyingPicks();
        room.DrawPickEffects();
        test.graph().endScene();
        EXPECT_FALSE(key->IsVisible());
        EXPECT_EQ(key->GetPosition().x, 150);
        EXPECT_EQ(key->GetPosition().y, 20);
        EXPECT_EQ(key->GetScale().x, 1);
    }
}

// A group is in place when every item lies at its start position moved by the room's offset.
TEST_F(RoomPlayTest, ItemsFoundInOriginalPlace)
{
    enter();
    CSpyItem* ring = item("RING");
    EXPECT_TRUE(room.CheckItemsFoundInOrigPlace("Drawer"));
    ring->SetPosition(211, 60, false);
    EXPECT_FALSE(room.CheckItemsFoundInOrigPlace("Drawer"));
    ring->SetPosition(210, 60, false);
    EXPECT_TRUE(room.CheckItemsFoundInOrigPlace("Drawer"));
    // The room moved right by 5: the items belong 5 further right.
    room.m_offset = {5, 0};
    EXPECT_FALSE(room.CheckItemsFoundInOrigPlace("Drawer"));
    item("BASE")->SetPosition(215, 60, false);
    ring->SetPosition(215, 60, false);
    EXPECT_TRUE(room.CheckItemsFoundInOrigPlace("Drawer"));

    logged();
    EXPECT_FALSE(room.CheckItemsFoundInOrigPlace("Nowhere"));
    const game_testing::Lines lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("CBaseRoomBase::CheckItemsFoundInOrigPlace: &listItems != NULL (base_room_pick.cpp, line ", 0), 0u)
        << lines[0];
}

} // namespace
