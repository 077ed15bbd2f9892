// A personage's inventory over stand-in items with a size and a position: adding, removing and
// the layout of the held items, takes and drops with no item lost on the way back, and the saved
// record's bytes with what loading does with missing items, damaged slides and cut records.
#include "log_capture.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/video_system.h"
#include "spygame/base/save_container.h"
#include "spygame/model/inventory.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

// The clip rectangle in force at each icon's drawing, by item name.
struct DrawnIcon {
    std::string name;
    aRect16 clip;
};
aGraphServer* g_graph = nullptr;
std::vector<DrawnIcon> g_drawn;

// An item without scene objects: the size it is given, the position it is put at; drawing its
// icon notes the clip in force.
class SizedItem final : public CSpyItem {
public:
    SizedItem(const std::string& room, const std::string& name, u16 width, u16 height)
        : m_width(width)
        , m_height(height)
    {
        Create({name, room}, nullptr, nullptr, nullptr);
    }
    void SetPosition(float x, float y, bool) override { m_position = {x, y}; }
    aVector2 GetPosition() const override { return m_position; }
    float GetWidthF() const override { return m_width; }
    u16 GetWidth() const override { return m_width; }
    float GetHeightF() const override { return m_height; }
    u16 GetHeight() const override { return m_height; }
    void DrawIcon() override { g_drawn.push_back({GetName(), g_graph ? g_graph->getViewport() : aRect16{}}); }

private:
    u16 m_width, m_height;
    aVector2 m_position;
};

// Rooms by name, each a map of items.
class Rooms final : public CRoomItemLookup {
public:
    bool RoomHasItem(const std::string& room, const std::string& item) const override
    {
        return items.count(room + ":" + item) != 0;
    }
    CSpyItem* GetRoomItem(const std::string& room, const std::string& item) override
    {
        const auto found = items.find(room + ":" + item);
        return found == items.end() ? nullptr : found->second;
    }
    std::map<std::string, CSpyItem*> items;
};

class PersonageInventoryTest : public testing::Test {
protected:
    PersonageInventoryTest()
    {
        inventory.Init("Detective", nullptr, &rooms, nullptr);
        aRect16 area;
        area.set(100, 700, 249, 50);  // five cells, the first at 123
        inventory.Fit(area);
    }
    // Narrow icons, 20 by 30, named A, B, C, ... in room Hall.
    CSpyItem* item(char name)
    {
        auto& slot = owned[name];
        if (!slot) {
            slot = std::make_unique<SizedItem>("Hall", std::string(1, name), 20, 30);
            rooms.items[std::string("Hall:") + name] = slot.get();
        }
        return slot.get();
    }
    void add(const std::string& names)
    {
        for (char name : names)
            inventory.AddItem(item(name));
    }
    std::string names() const
    {
        std::string out;
        for (const CSpyItem* held : inventory.GetItems())
            out += held->GetName();
        return out;
    }
    std::vector<u8> record()
    {
        std::vector<u8> bytes;
        aByteWriter out(bytes);
        SaveLoadSystem system;
        inventory.SaveSelf(system, out);
        return bytes;
    }
    bool load(const std::vector<u8>& bytes)
    {
        SaveLoadSystem system;
        aByteReader in(bytes.data(), bytes.size());
        return inventory.LoadSelf(system, in);
    }

    // The strip drawn through the graph server (whole screen as the clip in force), its icons'
    // clips noted; five cells from x 123 as the fixture fits them.
    void drawWith(aGraphServer& graph)
    {
        graph.setViewport({0, 0, 1024, 768});
        g_graph = &graph;
        g_drawn.clear();
        inventory.Init("Detective", nullptr, &rooms, nullptr, &graph, nullptr);
        aRect16 area;
        area.set(100, 700, 249, 50);
        inventory.Fit(area);
    }

    Rooms rooms;
    std::map<char, std::unique_ptr<SizedItem>> owned;
    CPersonageInventory inventory;
};

TEST_F(PersonageInventoryTest, AddedItemsGoInInventoryModeAndScrollIntoTheLastCell)
{
    EXPECT_EQ(inventory.GetKey(), "Inventory : Detective");
    add("ABCDEFG");
    EXPECT_EQ(names(), "ABCDEFG");
    EXPECT_TRUE(item('G')->IsInInventory());
    EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 2u);
    EXPECT_EQ(item('C')->GetPosition().x, 123);
    EXPECT_EQ(item('C')->GetPosition().y, 710);
    EXPECT_EQ(item('G')->GetPosition().x, 287);

    EXPECT_TRUE(inventory.HasItem("D"));
    EXPECT_EQ(inventory.GetItem("D"), item('D'));
    EXPECT_EQ(inventory.RemoveItem("D"), item('D'));
    EXPECT_TRUE(item('D')->IsInInventory());  // left to the caller
    EXPECT_FALSE(inventory.HasItem("D"));
    EXPECT_EQ(inventory.RemoveItem("D"), nullptr);
    EXPECT_EQ(inventory.GetItem("D"), nullptr);
    EXPECT_EQ(names(), "ABCEFG");
    // Gone for good: the strip closes up, no cell at its end empty while B hides on the left.
    EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 1u);
    EXPECT_EQ(item('G')->GetPosition().x, 287);

    inventory.Clear();
    EXPECT_EQ(inventory.GetCount(), 0u);
    EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 0u);
}

TEST_F(PersonageInventoryTest, TakesAndDropsMoveItemsWithinTheStrip)
{
    add("ABCD");
    EXPECT_EQ(inventory.TakeItemAt(150, 710), nullptr);  // between two narrow icons
    EXPECT_EQ(inventory.GetCount(), 4u);

    CSpyItem* taken = inventory.TakeItemAt(170, 710);
    EXPECT_EQ(taken, item('B'));
    EXPECT_EQ(names(), "ACD");
    EXPECT_EQ(item('C')->GetPosition().x, 164);  // laid out again

    // Dropped left of the first cell: at the scroll index.
    ASSERT_TRUE(inventory.DropItemAt(101, 710, taken));
    EXPECT_EQ(names(), "BACD");
    // Dropped beyond the last cell: appended.
    ASSERT_EQ(inventory.TakeItemAt(125, 710), item('B'));
    ASSERT_TRUE(inventory.DropItemAt(348, 710, item('B')));
    EXPECT_EQ(names(), "ACDB");
}

// A thing taken from a strip scrolled to its end leaves its cell empty while it is carried, so
// that put back it finds the strip as it was; once nothing taken is on its way back (the thing
// was used), the strip closes up and the first things hidden on the left come back into view.
TEST_F(PersonageInventoryTest, AThingTakenAndUsedUpLetsTheStripCloseUp)
{
    add("ABCDEFG");
    ASSERT_EQ(inventory.GetStrip().GetScrollIndex(), 2u);
    constexpr i16 kLastCellX = 287 + 10, kY = 710;
    // Taken and put back: the strip as it was.
    CSpyItem* taken = inventory.TakeItemAt(kLastCellX, kY);
    ASSERT_EQ(taken, item('G'));
    EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 2u);
    inventory.ReturnItem(taken);
    inventory.Settle();
    EXPECT_EQ(names(), "ABCDEFG");
    EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 2u);
    // Taken and used up: while carried the cell stays empty; then the strip closes up.
    taken = inventory.TakeItemAt(kLastCellX, kY);
    ASSERT_EQ(taken, item('G'));
    EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 2u);
    EXPECT_EQ(item('F')->GetPosition().x, 246);
    inventory.Settle();
    EXPECT_EQ(names(), "ABCDEF");
    EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 1u);
    EXPECT_EQ(item('B')->GetPosition().x, 123);
    EXPECT_EQ(item('F')->GetPosition().x, 287);
    // Nothing out any more: a second call changes nothing.
    inventory.Settle();
    EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 1u);
}

// A picture wider than its cell is drawn cut to its column of 39 pixels; a press takes what is
// drawn under it: on the next icon's left edge, the next one, never its wide left neighbour.
TEST_F(PersonageInventoryTest, APressTakesTheIconDrawnUnderItWhenItsLeftNeighbourIsWide)
{
    std::vector<std::unique_ptr<SizedItem>> wide;
    for (const char* name : {"KEY", "CRANK"}) {
        wide.push_back(std::make_unique<SizedItem>("Hall", name, 48, 20));
        inventory.AddItem(wide.back().get());
    }
    ASSERT_EQ(wide[1]->GetPosition().x, 164);
    struct Case {
        i16 x;
        const char* taken;  // null: nothing
    } const cases[] = {
        {123, "KEY"},
        {161, "KEY"},      // the key's column ends at 161
        {162, nullptr},    // between the two columns
        {164, "CRANK"},    // inside the key's picture, but the crank is drawn there
        {170, "CRANK"},
        {202, "CRANK"},
        {203, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CSpyItem* taken = inventory.TakeItemAt(c.x, 710);
        EXPECT_EQ(taken ? taken->GetName() : std::string("nothing"), c.taken ? c.taken : "nothing");
        inventory.ReturnItem(taken);
        EXPECT_EQ(names(), "KEYCRANK");
    }
    inventory.Clear();
}

TEST_F(PersonageInventoryTest, AnItemThatFindsNoPlaceGoesBackWhereItWas)
{
    add("ABCD");
    const std::size_t before = inventory.GetCount();
    CSpyItem* taken = inventory.TakeItemAt(170, 710);
    ASSERT_EQ(taken, item('B'));

    // A drop off the strip fails and changes nothing; the item goes back to its place.
    EXPECT_FALSE(inventory.DropItemAt(400, 710, taken));
    EXPECT_EQ(inventory.GetCount(), before - 1);
    inventory.ReturnItem(taken);
    EXPECT_EQ(inventory.GetCount(), before);
    EXPECT_EQ(names(), "ABCD");

    // An item that was not taken from the strip comes at the end.
    inventory.ReturnItem(item('E'));
    EXPECT_EQ(names(), "ABCDE");
    EXPECT_TRUE(item('E')->IsInInventory());
}

// A thing that comes into the strip while the pointer rests on it does not move the strip under
// the pointer (the click that follows takes what the player was pointing at); the strip shows
// the new thing once the pointer has left it. With the pointer elsewhere the new thing comes
// into view at once, as always.
TEST_F(PersonageInventoryTest, AThingAddedUnderARestingPointerShowsOnceThePointerLeaves)
{
    constexpr i16 kOnC = 170 + 41, kOnStripY = 710, kOffX = 600, kOffY = 300;  // C in the third cell
    struct Case {
        const char* name;
        i16 x, y;           // where the pointer rests as the thing comes
        u32 indexAtOnce;    // the scroll index then
    };
    const Case cases[] = {
        {"the pointer on the strip", kOnC, kOnStripY, 0},
        {"the pointer in the room", kOffX, kOffY, 1},
        {"the pointer just below the strip", kOnC, 750, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inventory.Clear();
        add("ABCDE");
        ASSERT_EQ(inventory.GetStrip().GetScrollIndex(), 0u);
        inventory.PointAt(c.x, c.y);
        add("F");
        inventory.Update(0.04f);
        EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), c.indexAtOnce);
        if (c.indexAtOnce == 0) {
            // Still C under the pointer, and C is what a press there takes.
            EXPECT_EQ(item('C')->GetPosition().x, 205);
            inventory.PointAt(c.x, c.y);
            inventory.Update(0.04f);
            EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 0u);
            EXPECT_EQ(inventory.TakeItemAt(c.x, c.y), item('C'));
            ASSERT_TRUE(inventory.DropItemAt(c.x, c.y, item('C')));
            EXPECT_EQ(names(), "ABCDEF");
        }
        // The pointer goes: the new thing shows in the last cell.
        inventory.PointAt(kOffX, kOffY);
        inventory.Update(0.04f);
        EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 1u);
        EXPECT_EQ(item('F')->GetPosition().x, 287);
        EXPECT_FALSE(inventory.GetStrip().RightArrowVisible(inventory.GetCount()));
    }
}

TEST_F(PersonageInventoryTest, TheRecordIsTheCountTheReferencesAndTheScroll)
{
    add("ABCDEF");  // scroll index 1
    std::vector<u8> golden = {
        6, 0, 0, 0,                           // the item count
        6, 0, 0, 0,                           // the references' list
        'H', 'a', 'l', 'l', ':', 'A', 0, 'H', 'a', 'l', 'l', ':', 'B', 0,
        'H', 'a', 'l', 'l', ':', 'C', 0, 'H', 'a', 'l', 'l', ':', 'D', 0,
        'H', 'a', 'l', 'l', ':', 'E', 0, 'H', 'a', 'l', 'l', ':', 'F', 0,
        1, 0, 0, 0,                           // the scroll index
        0, 0, 0, 0,                           // the scroll offset, 0.0f
    };
    EXPECT_EQ(record(), golden);

    inventory.Clear();
    ASSERT_TRUE(load(golden));
    EXPECT_EQ(names(), "ABCDEF");
    EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 1u);
    EXPECT_EQ(item('F')->GetPosition().x, 287);
}

TEST_F(PersonageInventoryTest, LoadingDropsReferencesThatNoLongerResolve)
{
    add("AB");
    std::vector<u8> bytes = record();
    rooms.items.erase("Hall:A");
    // A reference without a room finds nothing too.
    const std::vector<u8> noRoom = {3, 0, 0, 0, 3, 0, 0, 0, 'H', 'a', 'l', 'l', ':', 'B', 0, ':', 'A', 0,
        'G', 'o', 'n', 'e', ':', 'X', 0, 2, 0, 0, 0, 0, 0, 0, 0};
    testing_support::LogCapture log;
    inventory.Clear();
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(names(), "B");
    EXPECT_TRUE(log.has("CInventory::LoadSelf(). Not found 1 saved item(s)!"));
    ASSERT_TRUE(load(noRoom));
    EXPECT_EQ(names(), "B");
    EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 0u);  // 2 is out of range
    EXPECT_TRUE(log.has("CInventory::LoadSelf(). Not found 2 saved item(s)!"));
}

TEST_F(PersonageInventoryTest, ACutOrOverlongRecordFailsAndLeavesTheStripAsItWas)
{
    add("AB");
    const std::vector<u8> whole = record();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(load(std::vector<u8>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))));
        EXPECT_EQ(names(), "AB");
    }
    // A list count past the bytes left fails before anything is sized by it.
    std::vector<u8> huge = whole;
    huge[4] = huge[5] = huge[6] = huge[7] = 0xff;
    EXPECT_FALSE(load(huge));
    EXPECT_EQ(names(), "AB");
}

TEST_F(PersonageInventoryTest, ASavedSlideBeyondTheStripOrNotANumberPutsTheStripAtRest)
{
    add("AB");
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float offset, kept;
    };
    const Case cases[] = {
        {"sliding in from the right", 41, 41},
        {"the strip's whole length to the left", -82, -82},
        {"past the strip's length", 83, 0},
        {"far past it", 1e10f, 0},
        {"infinite", infinity, 0},
        {"infinite to the left", -infinity, 0},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> bytes;
        aByteWriter out(bytes);
        out.writeU32(2);
        out.writeU32(2);
        out.writeString("Hall:A");
        out.writeString("Hall:B");
        out.writeU32(0);
        out.writeFloat(c.offset);
        ASSERT_TRUE(load(bytes));
        EXPECT_EQ(names(), "AB");
        EXPECT_EQ(inventory.GetStrip().GetScrollIndex(), 0u);
        EXPECT_EQ(inventory.GetStrip().GetScrollOffset(), c.kept);
        EXPECT_EQ(item('A')->GetPosition().x, 123 + c.kept);
        // A strip at rest takes the first icon where it lies.
        CSpyItem* taken = inventory.TakeItemAt(125, 710);
        EXPECT_EQ(taken, c.kept == 0 ? item('A') : nullptr);
        inventory.ReturnItem(taken);
    }
}

TEST_F(PersonageInventoryTest, EachIconIsDrawnInItsOwnColumnCutToTheArea)
{
    const std::unique_ptr<platform::NullVideoSystem> video = platform::makeNullVideoSystem();
    aGraphServer graph(*video, nullptr, 1024, 768, false, true, "inventory", 0, false, false);
    drawWith(graph);
    const aRect16 screen{0, 0, 1024, 768};

    add("ABCDEF");  // index 1: B..F in the five cells
    inventory.Draw();
    const std::vector<std::pair<std::string, aRect16>> expected = {
        {"B", {123, 700, 39, 50}}, {"C", {164, 700, 39, 50}}, {"D", {205, 700, 39, 50}},
        {"E", {246, 700, 39, 50}}, {"F", {287, 700, 39, 50}}};
    ASSERT_EQ(g_drawn.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(g_drawn[i].name, expected[i].first);
        EXPECT_EQ(g_drawn[i].clip.x, expected[i].second.x);
        EXPECT_EQ(g_drawn[i].clip.y, expected[i].second.y);
        EXPECT_EQ(g_drawn[i].clip.width, expected[i].second.width);
        EXPECT_EQ(g_drawn[i].clip.height, expected[i].second.height);
    }
    EXPECT_EQ(graph.getViewport().x, screen.x);  // the clip in force comes back
    EXPECT_EQ(graph.getViewport().width, screen.width);

    // Sliding (a saved offset of -30 at index 0): the first icon is cut at the area's left edge.
    std::vector<u8> sliding;
    aByteWriter out(sliding);
    out.writeU32(2);
    out.writeU32(2);
    out.writeString("Hall:A");
    out.writeString("Hall:B");
    out.writeU32(0);
    out.writeFloat(-30);
    ASSERT_TRUE(load(sliding));
    g_drawn.clear();
    inventory.Draw();
    ASSERT_EQ(g_drawn.size(), 2u);
    EXPECT_EQ(g_drawn[0].clip.x, 100);  // from 93, cut to the area
    EXPECT_EQ(g_drawn[0].clip.width, 32);
    EXPECT_EQ(g_drawn[1].clip.x, 134);
    EXPECT_EQ(g_drawn[1].clip.width, 39);
    g_graph = nullptr;
}

TEST_F(PersonageInventoryTest, AnIconWhollyOutsideTheAreaIsNotDrawn)
{
    const std::unique_ptr<platform::NullVideoSystem> video = platform::makeNullVideoSystem();
    aGraphServer graph(*video, nullptr, 1024, 768, false, true, "inventory", 0, false, false);
    drawWith(graph);
    add("ABCDEFG");

    // Index 1, 40 pixels into a slide from the right: A, leaving, at 122, and G, coming in, at
    // 368, past the area's right edge at 349.
    std::vector<u8> sliding;
    aByteWriter out(sliding);
    out.writeU32(7);
    out.writeU32(7);
    for (const char* text : {"Hall:A", "Hall:B", "Hall:C", "Hall:D", "Hall:E", "Hall:F", "Hall:G"})
        out.writeString(text);
    out.writeU32(1);
    out.writeFloat(40);
    ASSERT_TRUE(load(sliding));
    ASSERT_EQ(inventory.GetStrip().GetEndDrawn(), 7u);
    EXPECT_EQ(item('G')->GetPosition().x, 368);  // laid out all the same
    inventory.Draw();
    std::string drawn;
    for (const DrawnIcon& icon : g_drawn)
        drawn += icon.name;
    EXPECT_EQ(drawn, "ABCDEF");
    ASSERT_FALSE(g_drawn.empty());
    EXPECT_EQ(g_drawn.back().clip.x, 327);
    EXPECT_EQ(g_drawn.back().clip.width, 22);  // F cut at the area's right edge
    g_graph = nullptr;
}

} // namespace
