// Hints, tasks, solving and the room's sounds: hints walk through the items to find before one
// is shown again; the star ring's size, number and fading; the star ring drawn and read back;
// the panel's task texts and the door locks; the items to find; the 16-pass solver.
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/util/a_random.h"
#include "room_doors_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using game_testing::DoorsProbeRoom;
using game_testing::RoomDoorsTest;

using Strings = std::vector<std::string>;

GUI::Widget* widget(GUI::Server& gui, const std::string& name) { return gui.GetRoot()->GetChild(name, true); }

// Three items to find give three hints on three different items, each chosen by the run-time
// generator among those not shown yet; the fourth empties the set and may show any of them.
TEST_F(RoomDoorsTest, HintsWalkThroughTheItemsToFind)
{
    orvek().roomInfo.taskList = {{"", {{"LAMP", 0}, {"BELL", 0}, {"DRUM", 0}}, 3}};
    enter();
    ASSERT_EQ(room->m_itemsToFind, (Strings{"LAMP", "BELL", "DRUM"}));
    for (const u32 seed : {1u, 7u, 99u, 2024u}) {
        SCOPED_TRACE(seed);
        room->m_hintedItems.clear();
        // The names the generator should choose, drawn as the room draws them.
        random_seed(seed);
        Strings left = room->m_itemsToFind;
        Strings expected;
        for (int i = 0; i < 3; ++i) {
            const std::size_t at = static_cast<std::size_t>(random_int()) % left.size();
            expected.push_back(left[at]);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
        }
        expected.push_back(room->m_itemsToFind[static_cast<std::size_t>(random_int()) % 3]);

        random_seed(seed);
        Strings shown;
        for (int i = 0; i < 4; ++i) {
            room->m_hintTime = 2.5f;
            room->ShowHint();
            ASSERT_NE(room->m_hintItem, nullptr);
            shown.push_back(room->m_hintItem->GetName());
            EXPECT_EQ(room->m_hintTime, 0.0f);
            EXPECT_EQ(flashMode(*room->m_hintItem), CSpyItem::FlashRapid);
            if (i < 3) {
                EXPECT_EQ(room->m_hintedItems.size(), static_cast<std::size_t>(i + 1));
            }
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.begin() + 3).size(), 3u);
        EXPECT_EQ(room->m_hintedItems, std::set<std::string>{shown[3]});
        // Only the running hint's item flashes.
        for (const char* name : {"LAMP", "BELL", "DRUM"})
            EXPECT_EQ(flashMode(item(name)), name == shown[3] ? CSpyItem::FlashRapid : CSpyItem::FlashNone) << name;
    }
}

TEST_F(RoomDoorsTest, HintSoundIsTheRoomsOwn)
{
    orvek().roomInfo.taskList = {{"", {{"LAMP", 0}}, 1}};
    enter();
    aSoundManager& sounds = *hub.GetSoundManager();
    aSound* own = sounds.GetSound("show_hint", "Hall");
    aSound* global = sounds.GetSound("show_hint");
    ASSERT_NE(own, nullptr);
    ASSERT_NE(global, own);
    room->ShowHint();
    EXPECT_GE(own->getChannel(), 0);
    EXPECT_LT(global->getChannel(), 0);
}

// A sound of the room's own group wins over a global sound of the same name.
TEST_F(RoomDoorsTest, GetSoundPrefersTheRoomsGroup)
{
    aSoundManager& sounds = *hub.GetSoundManager();
    EXPECT_EQ(room->GetSound("show_hint"), sounds.GetSound("show_hint", "Hall"));
    EXPECT_EQ(room->GetSound("knock"), sounds.GetSound("knock", "Hall"));
    EXPECT_EQ(room->GetSound("no_such_sound"), nullptr);
    room->Unload();
    EXPECT_EQ(room->GetSound("show_hint"), sounds.GetSound("show_hint"));
}

TEST_F(RoomDoorsTest, CanShowHintOnlyWithItemsToFindAndNoHintRunning)
{
    enter();
    EXPECT_FALSE(room->CanShowHint());
    room->ShowHint();
    EXPECT_EQ(room->m_hintItem, nullptr);

    orvek().roomInfo.taskList = {{"", {{"LAMP", 0}}, 1}};
    room->UpdateTasks();
    EXPECT_TRUE(room->CanShowHint());
    room->ShowHint();
    EXPECT_FALSE(room->CanShowHint());
    room->m_hintItem = nullptr;
    EXPECT_TRUE(room->CanShowHint());
}

TEST_F(RoomDoorsTest, APickedHintedItemEndsTheHintAtOnce)
{
    enter();
    orvek().roomInfo.taskList = {{"", {{"CUP", 0}}, 1}};
    room->UpdateTasks();
    room->ShowHint();
    ASSERT_EQ(room->m_hintItem, &item("CUP"));
    ASSERT_TRUE(room->PickItem(&item("CUP"), true));
    EXPECT_EQ(room->m_hintItem, nullptr);
    EXPECT_TRUE(room->CanShowHint() == false) << "the picked item is no longer to find";
}

// The ring: radius from the item's half size inside its size, at least 60; 9 stars and one more
// for every further 10 pixels; white, fading in over 0.4 s and out from 3.6 s to 4 s.
TEST(HintStarRing, RadiusCountAndCentre)
{
    const struct {
        aVector2 halfSize;
        u16 width, height;
        float radius;
        int count;
    } cases[] = {
        {{4, 4}, 8, 8, 60, 9},                     // small items get the smallest ring
        {{60, 80}, 120, 160, 100, 13},             // (100 - 60) x 0.1 + 9
        {{100, 100}, 200, 200, 141.4214f, 17},     // 17.14 cut to 17
        {{4, 4}, 9, 9, 60, 9},                     // an odd size: the smaller side of the centre
        {{45, 52}, 91, 104, 68.7677f, 9},          // 9.88 cut to 9
        {{69, 40}, 139, 81, 79.7562f, 10},         // min(69, 70), min(40, 41)
    };
    for (const auto& c : cases) {
        const CBaseRoomBase::HintStarRing ring =
            CBaseRoomBase::MakeHintStarRing({100, 20}, c.halfSize, c.width, c.height, 5, 5, 1.0f);
        EXPECT_NEAR(ring.radius, c.radius, 1e-3) << c.width << " x " << c.height;
        EXPECT_EQ(ring.count, c.count) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(ring.step, 2 * std::numbers::pi_v<float> / static_cast<float>(c.count));
        // The star's centre on the item's centre: the star's half size as whole numbers.
        EXPECT_FLOAT_EQ(ring.centre.x, 100 - 2 + c.halfSize.x);
        EXPECT_FLOAT_EQ(ring.centre.y, 20 - 2 + c.halfSize.y);
    }
}

TEST(HintStarRing, FadesInAndOut)
{
    const struct {
        float time;
        u32 alpha;
    } cases[] = {{0, 0}, {0.1f, 64}, {0.2f, 128}, {0.3f, 191}, {0.4f, 255}, {2, 255}, {3.59f, 255}, {3.6f, 255},
        {3.7f, 191}, {3.8f, 128}, {3.9f, 64}, {4, 0}, {4.2f, 0}};
    for (const auto& c : cases) {
        const CBaseRoomBase::HintStarRing ring =
            CBaseRoomBase::MakeHintStarRing({0, 0}, {60, 80}, 120, 160, 5, 5, c.time);
        EXPECT_EQ(ring.colour, c.alpha << 24 | 0x00FFFFFF) << c.time;
    }
}

// The ring drawn offscreen: the stars sit on the ring at the hint's angle, as many as counted,
// in white faded by the time.
class HintStarDrawTest : public RoomDoorsTest {
protected:
    HintStarDrawTest()
        : RoomDoorsTest(testing_support::TestVideo::Offscreen)
    {
    }

    void draw()
    {
        aGraphServer& graph = test.graph();
        graph.clearColor = 0xFF000000;
        graph.beginScene();
        graph.setTextureFilter(false);
        room->DrawHintStar();
    }
    // The red channel at a point of the frame being drawn.
    int red(float x, float y)
    {
        const int px = static_cast<int>(std::lround(x));
        const int py = static_cast<int>(std::lround(y));
        return static_cast<int>((test.graph().device().readBackBuffer(px, py, 1, 1)[0] >> 16) & 0xFF);
    }
};

TEST_F(HintStarDrawTest, StarsOnTheRing)
{
    CSpyItem& big = item("BIG");
    room->m_hintItem = &big;
    const struct {
        float time;
        int brightness;
    } cases[] = {{1.0f, 255}, {2.5f, 255}, {0.2f, 128}, {3.9f, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        room->m_hintTime = c.time;
        draw();
        // BIG is 120 x 160 at (100, 20): radius 100 around its centre (160, 100), 13 stars.
        const float cx = 160;
        const float cy = 100;
        const float step = 2 * std::numbers::pi_v<float> / 13;
        int lit = 0;
        for (int i = 0; i < 13; ++i) {
            const float angle = c.time + static_cast<float>(i) * step;
            // The star's centre, half a pixel off the pixel grid.
            const int value = red(cx + 100 * std::cos(angle) - 0.5f, cy + 100 * std::sin(angle) - 0.5f);
            EXPECT_NEAR(value, c.brightness, 3) << "star " << i;
            // Half way to the next star the ring is dark.
            EXPECT_EQ(red(cx + 100 * std::cos(angle + step / 2), cy + 100 * std::sin(angle + step / 2)), 0) << "gap " << i;
            lit += value > 0 ? 1 : 0;
        }
        EXPECT_EQ(lit, 13);
        // Nothing at the centre.
        EXPECT_EQ(red(cx, cy), 0);
        test.graph().endScene();
    }

    // No hint, no stars.
    room->m_hintItem = nullptr;
    room->m_hintTime = 1.0f;
    draw();
    EXPECT_EQ(red(160 + 100 * std::cos(1.0f) - 0.5f, 100 + 100 * std::sin(1.0f) - 0.5f), 0);
    test.graph().endScene();
}

// Without the star picture the hint still flashes; the image manager's message comes once per
// hint, not once per frame, and nothing is drawn.
TEST_F(HintStarDrawTest, MissingStarIsLoggedOncePerHint)
{
    ASSERT_TRUE(hub.GetImageManager()->UnloadFile("star.png 8888 8888", ""));
    orvek().roomInfo.taskList = {{"", {{"BIG", 0}}, 1}};
    enter();
    logged();
    room->ShowHint();
    ASSERT_EQ(room->m_hintItem, &item("BIG"));
    EXPECT_EQ(flashMode(item("BIG")), CSpyItem::FlashRapid);
    for (const float time : {1.0f, 1.5f}) {
        room->m_hintTime = time;
        draw();
        EXPECT_EQ(red(160 + 100 * std::cos(time) - 0.5f, 100 + 100 * std::sin(time) - 0.5f), 0);
        test.graph().endScene();
    }
    EXPECT_EQ(logged(), game_testing::Lines{"aImageManager. Cannot find image: star"});
}

// The panel gets the personage's room task and optional task with their find lists; each door
// and close-up is enabled exactly when the personage uses it on itself, other items keep their
// locks; the personage enters the room and is left focused on the last item.
TEST_F(RoomDoorsTest, UpdateTasksSetsThePanelTextsAndTheDoorLocks)
{
    attachPlayGui();
    GUI::Server& server = *services.gui;
    orvek().roomTask = "task_room";
    orvek().optionalTask = "task_opt";
    orvek().hasOptionalRoom = true;
    orvek().scripts["DOOR"].selfUse = true;
    orvek().scripts["LAMP"].selfUse = false;
    item("CLOCK").SetDisabled(true);
    item("LAMP").SetDisabled(false);

    ASSERT_NE(widget(server, "text2"), nullptr);
    ASSERT_NE(widget(server, "text"), nullptr);
    room->UpdateTasks();
    EXPECT_EQ(room->m_personage, &orvek());
    EXPECT_EQ(orvek().rooms, Strings{"Hall"});
    EXPECT_EQ(widget(server, "text2")->GetText(), u"search the hall");
    EXPECT_EQ(widget(server, "text")->GetText(), u"also the cellar");
    EXPECT_FALSE(item("DOOR").IsDisabled());
    EXPECT_TRUE(item("ZOOM").IsDisabled());
    EXPECT_TRUE(item("CLOCK").IsDisabled());
    EXPECT_FALSE(item("LAMP").IsDisabled());
    EXPECT_EQ(orvek().focused, "BIG");
    // Every item was focused once, in order.
    EXPECT_EQ(personageCalls("SetFocusedItem").size(), room->GetItemManager()->GetCount());

    // The script changes: the door locks, the close-up opens; no optional record clears that
    // task's text.
    orvek().scripts["DOOR"].selfUse = false;
    orvek().scripts["ZOOM"].selfUse = true;
    orvek().hasOptionalRoom = false;
    orvek().optionalTask = "";
    room->UpdateTasks();
    EXPECT_TRUE(item("DOOR").IsDisabled());
    EXPECT_FALSE(item("ZOOM").IsDisabled());
    EXPECT_EQ(widget(server, "text")->GetText(), u"");
    EXPECT_EQ(widget(server, "text2")->GetText(), u"search the hall");

    // Another personage takes over.
    game_testing::FakePersonage& ilse = personages.byName["Ilse"];
    personages.current = &ilse;
    room->UpdateTasks();
    EXPECT_EQ(room->m_personage, &ilse);
    EXPECT_EQ(ilse.rooms, Strings{"Hall"});
    EXPECT_TRUE(item("ZOOM").IsDisabled());
}

// Entries not found, of groups not done, whose item the room has, visible and enabled, in list
// order; an item listed by two groups comes twice.
TEST_F(RoomDoorsTest, BuildItemsToFindOrderDuplicatesAndSkips)
{
    orvek().roomInfo.taskList = {
        {"first", {{"LAMP", 0}, {"BELL", 1}, {"PHANTOM", 0}, {"DRUM", 0}, {"SAFE", 0}}, 3},
        {"done", {{"VASE", 0}}, 0},
        {"", {{"CLOCK", 0}, {"LAMP", 0}}, 2},
    };
    item("DRUM").SetVisible(false);
    item("SAFE").SetDisabled(true);
    logged();
    room->BuildItemsToFind();
    EXPECT_EQ(room->m_itemsToFind, (Strings{"LAMP", "CLOCK", "LAMP"}));
    // A name the room does not have is skipped without a word.
    EXPECT_EQ(logged(), game_testing::Lines{});

    // No personage: nothing to find.
    personages.current = nullptr;
    room->BuildItemsToFind();
    EXPECT_TRUE(room->m_itemsToFind.empty());
}

// Three items used on themselves and KEY (kept after use) used on SAFE: each item is clicked
// once per call, every click or use starts a new pass, and the solver stops after 16; doors are
// never opened.
TEST_F(RoomDoorsTest, SolveClicksEachItemOnceAndStopsAfterSixteenPasses)
{
    for (const char* name : {"LAMP", "BELL", "DRUM", "DOOR"})
        orvek().scripts[name].selfUse = true;
    orvek().scripts["KEY"].useTo = {"SAFE", "Hall"};
    orvek().inventory.AddItem(&item("KEY"));
    enter();

    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        orvek().calls.clear();
        room->tableCalls.clear();
        room->Solve();
        EXPECT_EQ(personageCalls("OnClickAtFocusedItem"),
            (Strings{"OnClickAtFocusedItem LAMP", "OnClickAtFocusedItem BELL", "OnClickAtFocusedItem DRUM"}));
        EXPECT_EQ(personageCalls("OnUseInventoryItemToFocusedItem").size(), 13u);
        for (const std::string& use : personageCalls("OnUseInventoryItemToFocusedItem"))
            EXPECT_EQ(use, "OnUseInventoryItemToFocusedItem KEY SAFE");
        EXPECT_EQ(orvek().inventory.names(), Strings{"KEY"});
        EXPECT_EQ(room->GetState(), kRoomEntered);
        // Solving ends with the tasks brought up to date.
        ASSERT_FALSE(room->tableCalls.empty());
        EXPECT_EQ(room->tableCalls.back().what, "UpdateTasks");
        EXPECT_TRUE(room->callsOf("PickItem").empty());
    }
}

// An item that is both clicked and used on: once it opens, its click ends the pass and the use
// waits for the next, so clicks and uses together still stop at 16.
TEST_F(RoomDoorsTest, SolveNeverDoesMoreThanSixteenClicksAndUses)
{
    orvek().scripts["SAFE"].selfUse = true;
    orvek().scripts["KEY"].useTo = {"SAFE", "Hall"};
    orvek().inventory.AddItem(&item("KEY"));
    enter();
    room->Solve();
    EXPECT_EQ(personageCalls("OnClickAtFocusedItem"), Strings{"OnClickAtFocusedItem SAFE"});
    EXPECT_EQ(personageCalls("OnUseInventoryItemToFocusedItem").size(), 15u);
}

// A used item that vanishes on use leaves the inventory for good (so it is used once); an item
// the personage may take is picked, recorded and handed on without counting as progress. The
// picks are only asked for: what a pick does to the item is not the solver's.
TEST_F(RoomDoorsTest, SolveTakesAndUses)
{
    room->forwardPicks = false;
    orvek().scripts["CUP"].usable = true;
    orvek().scripts["COIN"].useTo = {"CHEST", "Hall"};
    orvek().inventory.AddItem(&item("COIN"));
    enter();
    room->Solve();
    EXPECT_EQ(personageCalls("OnUseInventoryItemToFocusedItem"), Strings{"OnUseInventoryItemToFocusedItem COIN CHEST"});
    EXPECT_TRUE(orvek().inventory.names().empty());
    EXPECT_TRUE(item("CHEST").IsApplied());
    // The pick is tried in both passes (the use made the first one end with progress).
    EXPECT_EQ(room->callsOf("PickItem"),
        (std::vector<DoorsProbeRoom::Call>{{"PickItem", "CUP", kRoomEntered}, {"PickItem", "CUP", kRoomEntered}}));
    EXPECT_EQ(room->callsOf("PutPickedItemToInventory").size(), 2u);
    const Strings& calls = orvek().calls;
    const auto pick = std::find(calls.begin(), calls.end(), "OnPickFocusedItem CUP");
    ASSERT_NE(pick, calls.end());
    EXPECT_EQ(*(pick - 1), "SetFocusedItem CUP");

    // Takes alone make no progress: one pass.
    room->tableCalls.clear();
    room->Solve();
    EXPECT_EQ(room->callsOf("PickItem").size(), 1u);
}

// Nothing to take, click or use: only the tasks are brought up to date; outside state 9 the
// same even when there is something to click; hidden items are never handled.
TEST_F(RoomDoorsTest, SolveWithNothingToDoOnlyUpdatesTheTasks)
{
    const std::size_t items = room->GetItemManager()->GetCount();
    enter();
    room->Solve();
    EXPECT_EQ(room->tableCalls, (std::vector<DoorsProbeRoom::Call>{{"UpdateTasks", "", kRoomEntered}}));
    for (const std::string& call : orvek().calls)
        EXPECT_EQ(call.rfind("SetFocusedItem ", 0), 0u) << call;

    orvek().scripts["LAMP"].selfUse = true;
    item("BELL").SetVisible(false);
    orvek().scripts["BELL"].selfUse = true;
    for (const i32 state : {kRoomIdle, kRoomDoorClicked, kRoomPickFlying, kRoomPickDone}) {
        SCOPED_TRACE(state);
        room->m_state = state;
        orvek().calls.clear();
        room->tableCalls.clear();
        room->Solve();
        EXPECT_EQ(room->tableCalls, (std::vector<DoorsProbeRoom::Call>{{"UpdateTasks", "", state}}));
        EXPECT_EQ(orvek().calls.size(), items);
        EXPECT_EQ(room->GetState(), state);
    }
    room->m_state = kRoomEntered;
    orvek().calls.clear();
    room->Solve();
    EXPECT_EQ(personageCalls("OnClickAtFocusedItem"), Strings{"OnClickAtFocusedItem LAMP"});
}

} // namespace
