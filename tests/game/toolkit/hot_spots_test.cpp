// Hot spots read from ini data, the screen/inventory pairing and the item menu driven frame by
// frame; their records (golden bytes, round trips, cuts).
#include "spygame/toolkit/hot_spots.h"

#include "toolkit_room_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

namespace game_testing {
namespace {

// Parses ini text held in memory, so each case can carry its whole input beside the result it
// expects.
aOptionsFile iniOf(const std::string& text)
{
    aOptionsFile ini;
    ini.loadText(text.c_str(), static_cast<u32>(text.size()), "puzzle.ini");
    return ini;
}

using HotSpotsTest = ToolkitRoomTest;

// One ini text and the list it must give, in line order with repeated names kept. A null logLine
// leaves the log unchecked; it does not demand silence.
struct HotSpotCase {
    const char* name;
    const char* ini;
    std::vector<CHotSpotManager::Entry> entries;
    const char* logLine;  // or null
};

// The list keeps one entry for each line of the section, even when the value is short of two
// numbers: "WIDE=5" gives (0, 0), not (5, 0). Only the named section counts, so the lines before
// and after it in "other sections" leave just SMALL.
TEST_F(HotSpotsTest, HotSpotListFromIni)
{
    const HotSpotCase cases[] = {
        {"three lines", "[HotSpot]\nWIDE=4 2\nSMALL=1.5 -3\nTHIRD= 0 7 trailing\n",
            {{"WIDE", {4, 2}}, {"SMALL", {1.5f, -3}}, {"THIRD", {0, 7}}}, nullptr},
        {"an item twice", "[HotSpot]\nWIDE=1 1\nWIDE=9 9\n", {{"WIDE", {1, 1}}, {"WIDE", {9, 9}}}, nullptr},
        {"one number", "[HotSpot]\nWIDE=5\nSMALL=\n", {{"WIDE", {0, 0}}, {"SMALL", {0, 0}}}, nullptr},
        {"other sections", "[Other]\nWIDE=1 1\n[HotSpot]\nSMALL=2 2\n[More]\nTHIRD=3 3\n", {{"SMALL", {2, 2}}}, nullptr},
        {"no section", "[Other]\nWIDE=1 1\n", {}, "CHotSpotManager: Section HotSpot not find !"},
    };
    for (const HotSpotCase& c : cases) {
        SCOPED_TRACE(c.name);
        CHotSpotManager spots;
        // The list starts with one entry, KEPT, so that a load that appended would show up as one
        // entry too many. In the "no section" case it also proves that a failed lookup empties the
        // list and does not keep the old one.
        aOptionsFile before = iniOf("[HotSpot]\nKEPT=1 2\n");
        spots.Load(before, "HotSpot");
        ASSERT_EQ(spots.Entries().size(), 1u);
        logged();
        aOptionsFile ini = iniOf(c.ini);
        spots.Load(ini, "HotSpot");
        // This has to stop the test on a mismatch, because the loop below indexes the loaded list
        // by the expected size.
        ASSERT_EQ(spots.Entries().size(), c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(spots.Entries()[i].name, c.entries[i].name);
            EXPECT_EQ(spots.Entries()[i].hotSpot.x, c.entries[i].hotSpot.x);
            EXPECT_EQ(spots.Entries()[i].hotSpot.y, c.entries[i].hotSpot.y);
        }
        if (c.logLine) {
            EXPECT_TRUE(loggedLine(c.logLine));
        }
    }
}

// The first line naming an item is its hot spot; dragging puts that point under the mouse.
TEST_F(HotSpotsTest, DragByHotSpot)
{
    CHotSpotManager spots;
    aOptionsFile ini = iniOf("[HotSpotConfig]\nWIDE=5 3\nWIDE=9 9\n");
    spots.Load(ini, "HotSpotConfig");
    // Asserted, not just expected, since the next line reads through the pointer.
    ASSERT_NE(spots.GetHotSpot(item("WIDE")), nullptr);
    EXPECT_EQ(spots.GetHotSpot(item("WIDE"))->x, 5.0f);
    EXPECT_EQ(spots.GetHotSpot(item("SMALL")), nullptr);
    EXPECT_EQ(spots.GetHotSpot(nullptr), nullptr);

    mouse(200, 150);
    EXPECT_TRUE(spots.DragItem(item("WIDE"), input));
    // The item's position is the mouse less the hot spot: 200 - 5 = 195 across and 150 - 3 = 147
    // down.
    EXPECT_EQ(item("WIDE")->GetPosition().x, 195.0f);
    EXPECT_EQ(item("WIDE")->GetPosition().y, 147.0f);
    // An item without a hot spot is refused and stays where the room put it, so the caller can
    // tell from the result that nothing was moved.
    EXPECT_FALSE(spots.DragItem(item("SMALL"), input));
    EXPECT_EQ(item("SMALL")->GetPosition().x, 150.0f);
    EXPECT_FALSE(spots.DragItem(nullptr, input));
    // Without input the mouse counts as at (0, 0).
    EXPECT_TRUE(spots.DragItem(item("WIDE"), nullptr));
    // 0 - 5 = -5: the position is not held inside the screen.
    EXPECT_EQ(item("WIDE")->GetPosition().x, -5.0f);
}

// Each item's own section: only items the room has, with the key, get a point.
TEST_F(HotSpotsTest, HotSpotMapFromItemSections)
{
    // Each section tries a different gap: SMALL lacks the key, THIRD has one number of two, and
    // GONE is no item of the room. FRAME, asked for below, has no section at all.
    aOptionsFile ini = iniOf("[WIDE]\nhot_spot=4 2\n[SMALL]\nother=1\n[THIRD]\nhot_spot=5\n[GONE]\nhot_spot=1 1\n");
    // EXTRA is in the map beforehand to show that loading starts from an empty map. The two
    // entries counted afterwards are WIDE and THIRD.
    HotSpotMap map{{item("EXTRA"), {1, 1}}};
    load_hot_spots(ini, room, {"WIDE", "SMALL", "THIRD", "GONE", "FRAME"}, map);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_TRUE(has_hot_spot(map, item("WIDE")));
    EXPECT_EQ(hot_spot_of(map, item("WIDE")).y, 2.0f);
    EXPECT_EQ(hot_spot_of(map, item("THIRD")).x, 5.0f);
    // A missing second number reads as 0 here, so "5" gives (5, 0). CHotSpotManager differs: there
    // a lone number gives (0, 0).
    EXPECT_EQ(hot_spot_of(map, item("THIRD")).y, 0.0f);
    EXPECT_FALSE(has_hot_spot(map, item("SMALL")));
    EXPECT_FALSE(has_hot_spot(map, item("EXTRA")));
    // An item without a point reads as 0, the same as a real point at the origin would, so
    // has_hot_spot is needed to tell the two apart.
    EXPECT_EQ(hot_spot_of(map, item("SMALL")).x, 0.0f);
    EXPECT_EQ(hot_spot_of(map, nullptr).x, 0.0f);
}

TEST_F(HotSpotsTest, ScreenInventoryPairs)
{
    cScreenInventaryPair pairs;
    logged();
    // A and B share the inventory name X. The map by screen name keeps all three lines, while the
    // map by inventory name has room for only one X and keeps the later line, B. The clash is
    // logged but does not stop the loading.
    aOptionsFile ini = iniOf("[ScreenInventaryPair]\nA=X\nB=X\nC=Y\n");
    pairs.Init(ini);
    EXPECT_TRUE(loggedLine("cScreenInventaryPair. identical names in screen or inventary!"));
    EXPECT_EQ(pairs.inventoryToScreen.size(), 2u);
    EXPECT_EQ(pairs.screenToInventory.size(), 3u);
    EXPECT_EQ(pairs.GetScreenName("X"), "B");
    EXPECT_EQ(pairs.GetInventaryName("A"), "X");
    // Names without a pair give an empty string, in both directions.
    EXPECT_EQ(pairs.GetInventaryName("Z"), "");
    EXPECT_EQ(pairs.GetScreenName("Z"), "");

    // Without the section: logged, the maps as they were.
    aOptionsFile none = iniOf("[Other]\nD=W\n");
    pairs.Init(none);
    EXPECT_TRUE(loggedLine("cScreenInventaryPair. faild init!"));
    EXPECT_EQ(pairs.screenToInventory.size(), 3u);

    // The item maps are filled by hand, apart from the name pairs, so a lookup can fail at either
    // stage: no pair for the name, or a pair but no item stored under it.
    pairs.inventoryItems["X"] = item("WIDE");
    pairs.inventoryItems["Q"] = item("THIRD");  // stored, but no screen name pairs with Q
    pairs.screenItems["A"] = item("SMALL");
    struct Lookup {
        const char* name;
        std::function<CSpyItem*()> call;
        CSpyItem* expected;
    };
    // "A" leads to X and so to WIDE; "C" leads to Y, where nothing is stored. "X" leads back to B
    // only, so SMALL, stored under A, is not found that way. FindInventaryItem gives null for "Q"
    // although an item is stored there, because it also wants a screen name paired with it.
    const Lookup lookups[] = {
        {"inventory item of a screen name", [&] { return pairs.GetInventaryItem("A"); }, item("WIDE")},
        {"inventory item not stored", [&] { return pairs.GetInventaryItem("C"); }, nullptr},
        {"inventory item of no pair", [&] { return pairs.GetInventaryItem("Z"); }, nullptr},
        {"unpaired inventory name", [&] { return pairs.FindInventaryItem("Q"); }, nullptr},
        {"screen item of X (paired with B)", [&] { return pairs.GetScreenItem("X"); }, nullptr},
        {"screen item found directly", [&] { return pairs.FindScreenItem("A"); }, item("SMALL")},
    };
    for (const Lookup& l : lookups)
        EXPECT_EQ(l.call(), l.expected) << l.name;
}

TEST_F(HotSpotsTest, ScreenInventoryPairRecord)
{
    cScreenInventaryPair pairs;
    // Given out of order on purpose: the record below lists "a" before "b".
    pairs.screenToInventory = {{"b", "Y"}, {"a", "X"}};
    pairs.inventoryToScreen = {{"X", "a"}};
    pairs.inventoryItems = {{"X", item("WIDE")}};
    pairs.screenItems = {{"b", nullptr}, {"a", item("SMALL")}};
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    pairs.Save(out);
    // Four lists, each a count and then its pairs: inventory to screen, screen to inventory,
    // inventory items, screen items. An item is written as its name and its room's name, and a
    // null item as two empty strings, so the key "b" survives with no item.
    EXPECT_EQ(bytes, bytesOf({le32(1), str("X"), str("a"), le32(2), str("a"), str("X"), str("b"), str("Y"), le32(1),
                         str("X"), str("WIDE"), str("Lab"), le32(2), str("a"), str("SMALL"), str("Lab"), str("b"), str(""),
                         str("")}));

    cScreenInventaryPair loaded;
    // Old entries that the record does not have, so a load that merged instead of replacing would
    // fail the comparisons below.
    loaded.screenToInventory = {{"old", "O"}};
    loaded.screenItems = {{"old", item("THIRD")}};
    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.Load(in, rooms));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(loaded.screenToInventory, pairs.screenToInventory);
    EXPECT_EQ(loaded.inventoryToScreen, pairs.inventoryToScreen);
    EXPECT_EQ(loaded.inventoryItems, pairs.inventoryItems);
    EXPECT_EQ(loaded.screenItems, pairs.screenItems);

    // Each shorter length is tried, from no bytes to one byte missing. The inventory-to-screen map
    // comes first in the record, so later cuts fall after it has been read whole; it must still be
    // empty, which means nothing may be stored until the entire record has been read.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        aByteReader part(bytes.data(), cut);
        cScreenInventaryPair kept;
        kept.screenToInventory = {{"old", "O"}};
        ASSERT_FALSE(kept.Load(part, rooms)) << cut;
        EXPECT_TRUE(loggedCut("cScreenInventaryPair")) << cut;
        EXPECT_EQ(kept.screenToInventory.size(), 1u);
        EXPECT_TRUE(kept.inventoryToScreen.empty());
    }
}

// A handler that counts its calls and checks it gets a fresh, unhandled event.
class Counter : public cMenu::Handler {
public:
    explicit Counter(int& calls)
        : m_calls(calls)
    {
    }
    bool operator()(const GUI::EventArgs& args) override
    {
        EXPECT_FALSE(args.handled);
        ++m_calls;
        return true;
    }

private:
    // Belongs to the test, not the handler. The menu owns the handler, so the counter has to
    // outlive the menu.
    int& m_calls;
};

// A menu with two unlike buttons: BTN1 has a pressed look and a click sound, BTN2 has neither, so
// the optional parts are tried both present and absent.
class MenuTest : public HotSpotsTest {
protected:
    MenuTest()
    {
        // Needed for the presses to work at all: a locked button plays no sound and calls no
        // handler.
        for (const char* name : {"BTN1", "BTN2"})
            item(name)->Unlock();
        // Hidden first, so that whatever shows later was shown by the menu.
        for (const char* name : {"BTN1_DOWN", "BTN2_DOWN", "FRAME", "EXTRA"})
            item(name)->SetVisible(false);
        menu.menuItem = item("FRAME");
        menu.extraItems = {item("EXTRA")};
        menu.AddButton(item("BTN1"), std::make_unique<Counter>(calls1), item("BTN1_DOWN"), sound("click"), sound("hover"));
        menu.AddButton(item("BTN2"), std::make_unique<Counter>(calls2), nullptr, nullptr, sound("hover"));
    }

    // Whether the sound played since the last look (and stops it for the next).
    bool played(const char* name)
    {
        // A sound counts as played while it holds a channel; -1 means it has none. Asking also
        // resets the answer, so a second call for the same frame would give false.
        const bool was = sound(name)->getChannel() != -1;
        sound(name)->stop();
        return was;
    }

    // The counters are declared before the menu so that they are destroyed after it, as its
    // handlers refer to them.
    int calls1 = 0;
    int calls2 = 0;
    cMenu menu{input};
};

// The first two fields are the input of a frame, the others what must hold after it. The call
// counts are running totals, not calls in that frame.
struct MenuFrame {
    const char* hovered;  // or null
    int button;           // aInputServer::KeyState
    bool hoverSound;
    bool clickSound;
    int calls1;
    int calls2;
    bool btn1Shown;
    bool btn1DownShown;
};

TEST_F(MenuTest, MouseFrames)
{
    using S = aInputServer::KeyState;
    // Closed: nothing happens, nothing is remembered.
    menu.OnMouse(item("BTN1"));
    EXPECT_EQ(menu.GetHovered(), nullptr);
    EXPECT_FALSE(played("hover"));

    menu.SetVisible(true);
    EXPECT_TRUE(item("FRAME")->IsVisible());
    EXPECT_TRUE(item("EXTRA")->IsVisible());
    EXPECT_FALSE(item("BTN1_DOWN")->IsVisible());
    // The rows are one continuous run and their order matters, since each depends on the item
    // hovered before. Going from BTN1 to its own pressed look plays no hover sound, but going from
    // the pressed look back to BTN1 does, as the second press shows. The last row plays it because
    // the row before hovered nothing.
    const MenuFrame frames[] = {
        {"BTN1", S::Up, true, false, 0, 0, true, false},           // entering: hover sound
        {"BTN1", S::Up, false, false, 0, 0, true, false},          // staying: none
        {"BTN2", S::Up, true, false, 0, 0, true, false},           // the next button
        {"BTN1", S::Pressed, true, true, 1, 0, false, true},       // press: pressed look, click, handler
        {"BTN1_DOWN", S::Held, false, false, 1, 0, false, true},   // held on the pressed look
        {"BTN1_DOWN", S::Released, false, false, 1, 0, true, false},  // released: normal look
        {"BTN1", S::Pressed, true, true, 2, 0, false, true},       // a second press, a second call
        {"BTN2", S::Held, true, false, 2, 0, true, false},         // dragged off while held
        {"BTN2", S::Pressed, false, false, 2, 1, true, false},     // a button without pressed look
        {nullptr, S::Pressed, false, false, 2, 1, true, false},    // pressing on nothing
        {"BTN1", S::Held, true, false, 2, 1, true, false},         // held is no press
    };
    int n = 0;
    for (const MenuFrame& f : frames) {
        SCOPED_TRACE(++n);
        CSpyItem* hovered = f.hovered ? item(f.hovered) : nullptr;
        // The mouse position plays no part here: the hovered item is handed to OnMouse directly,
        // and only the button state is read from the input.
        mouse(0, 0, f.button);
        menu.OnMouse(hovered);
        // What is remembered is the very item passed in, so over a pressed look it is BTN1_DOWN
        // and not BTN1.
        EXPECT_EQ(menu.GetHovered(), hovered);
        EXPECT_EQ(played("hover"), f.hoverSound);
        EXPECT_EQ(played("click"), f.clickSound);
        EXPECT_EQ(calls1, f.calls1);
        EXPECT_EQ(calls2, f.calls2);
        EXPECT_EQ(item("BTN1")->IsVisible(), f.btn1Shown);
        EXPECT_EQ(item("BTN1_DOWN")->IsVisible(), f.btn1DownShown);
    }
}

// A locked button: no sound, no press, no handler, but it is remembered as hovered (so unlocking
// it under the mouse plays no hover sound).
TEST_F(MenuTest, LockedButton)
{
    menu.SetVisible(true);
    item("BTN2")->Lock();
    mouse(0, 0, aInputServer::Pressed);
    menu.OnMouse(item("BTN2"));
    EXPECT_FALSE(played("hover"));
    EXPECT_EQ(calls2, 0);
    EXPECT_TRUE(item("BTN2")->IsVisible());
    EXPECT_EQ(menu.GetHovered(), item("BTN2"));
    item("BTN2")->Unlock();
    mouse(0, 0, aInputServer::Up);
    menu.OnMouse(item("BTN2"));
    EXPECT_FALSE(played("hover"));

    // Disabled counts as locked until Reset enables the buttons again.
    item("BTN1")->SetDisabled(true);
    mouse(0, 0, aInputServer::Pressed);
    menu.OnMouse(item("BTN1"));
    EXPECT_EQ(calls1, 0);
    // Reset closes the menu and forgets the hovered item as well as enabling the buttons.
    menu.Reset();
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(menu.GetHovered(), nullptr);
    EXPECT_FALSE(item("BTN1")->IsDisabled());
}

// Hiding the menu hides a pressed look; showing it again shows the normal look only.
TEST_F(MenuTest, HideWhilePressed)
{
    menu.SetVisible(true);
    mouse(0, 0, aInputServer::Pressed);
    menu.OnMouse(item("BTN1"));
    ASSERT_TRUE(item("BTN1_DOWN")->IsVisible());
    menu.SetVisible(false);
    EXPECT_FALSE(menu.IsOpen());
    for (const char* name : {"FRAME", "BTN1", "BTN1_DOWN", "BTN2", "EXTRA"})
        EXPECT_FALSE(item(name)->IsVisible()) << name;
    menu.SetVisible(true);
    for (const char* name : {"FRAME", "BTN1", "BTN2", "EXTRA"})
        EXPECT_TRUE(item(name)->IsVisible()) << name;
    // The press is not remembered across hiding, though no release was ever seen.
    EXPECT_FALSE(item("BTN1_DOWN")->IsVisible());
}

TEST_F(MenuTest, Record)
{
    menu.SetVisible(true);
    mouse(0, 0, aInputServer::Up);
    menu.OnMouse(item("BTN2"));
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    menu.Save(out);
    // The open flag, the menu item, the hovered item, the counted extra items, then each button's
    // item and pressed look. The buttons have no count of their own, and handlers and sounds are
    // not written, which is why the owner must add the same buttons before loading.
    EXPECT_EQ(bytes, bytesOf({{1}, str("FRAME"), str("Lab"), str("BTN2"), str("Lab"), le32(1), str("EXTRA"), str("Lab"),
                         str("BTN1"), str("Lab"), str("BTN1_DOWN"), str("Lab"), str("BTN2"), str("Lab"), str(""), str("")}));

    // The owner adds the same buttons, then loads.
    int calls = 0;
    cMenu loaded(input);
    loaded.AddButton(item("BTN1"), std::make_unique<Counter>(calls));
    // The pressed looks are set the other way round from the record: BTN1 has none and BTN2 has
    // one. Loading must therefore both fill in a look and clear one.
    loaded.AddButton(item("BTN2"), std::make_unique<Counter>(calls), item("BTN2_DOWN"));
    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded.Load(in, rooms));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(loaded.IsOpen());
    EXPECT_EQ(loaded.menuItem, item("FRAME"));
    EXPECT_EQ(loaded.GetHovered(), item("BTN2"));
    EXPECT_EQ(loaded.extraItems, (std::vector<CSpyItem*>{item("EXTRA")}));
    EXPECT_EQ(loaded.Buttons()[0].pressed, item("BTN1_DOWN"));
    EXPECT_EQ(loaded.Buttons()[1].pressed, nullptr);
    std::vector<u8> again;
    aByteWriter out2(again);
    loaded.Save(out2);
    EXPECT_EQ(again, bytes);

    // Every cut fails with a log line and changes nothing.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        cMenu kept(input);
        // No handler is needed, as these menus are only loaded and saved.
        kept.AddButton(item("BTN1"), nullptr);
        kept.AddButton(item("BTN2"), nullptr);
        std::vector<u8> before;
        aByteWriter b(before);
        // The menu's own record serves as the picture of its state, so one comparison covers every
        // field that Save writes.
        kept.Save(b);
        aByteReader part(bytes.data(), cut);
        ASSERT_FALSE(kept.Load(part, rooms)) << cut;
        EXPECT_TRUE(loggedCut("cMenu")) << cut;
        std::vector<u8> after;
        aByteWriter a(after);
        kept.Save(a);
        EXPECT_EQ(after, before) << cut;
    }
}

} // namespace
} // namespace game_testing
