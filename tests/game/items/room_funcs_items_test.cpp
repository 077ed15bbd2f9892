// The shared functions on real items: geometry from the item's main object, and item lists and
// maps written as the items' own references and resolved back through the rooms.
#include "item_rules_fixture.h"
#include "saved_record.h"
#include "spygame/scene/room_funcs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using item_testing::Bytes;

class RoomFuncsItemsTest : public item_testing::ItemRulesTest {};

using game_testing::withCount;

TEST_F(RoomFuncsItemsTest, ItemGeometryComesFromTheMainObject)
{
    picture("box", 5, 7);
    picture("plank", 10, 10);
    build(image("box", "box", 10, 20) + image("plank", "plank", 0, 0), "[BOX]\nObject=box\n[PLANK]\nObject=plank\n");
    CSpyItem& box = item("BOX");
    CSpyItem& plank = item("PLANK");

    EXPECT_EQ(item_rect(box), (aRect16{10, 20, 5, 7}));
    EXPECT_EQ(item_rect_or_empty(&box), (aRect16{10, 20, 5, 7}));
    EXPECT_EQ(item_rect_or_empty(nullptr), (aRect16{0, 0, 0, 0}));
    aVector2 centre = item_center(box);
    EXPECT_EQ(centre.x, 12);
    EXPECT_EQ(centre.y, 23);

    // Positions are cut towards zero; the centre keeps the fractions, the halves do not.
    box.SetPosition(-3.75f, 8.5f, false);
    EXPECT_EQ(item_rect(box), (aRect16{-3, 8, 5, 7}));
    centre = item_center(box);
    EXPECT_EQ(centre.x, -1.75f);
    EXPECT_EQ(centre.y, 11.5f);

    // A scaled item is measured at its drawn size.
    box.SetPosition(0, 0, false);
    box.SetScale({2, 3}, false, false);
    EXPECT_EQ(item_rect(box), (aRect16{0, 0, 10, 21}));
    centre = item_center(box);
    EXPECT_EQ(centre.x, 5);
    EXPECT_EQ(centre.y, 10);

    // Items that only touch do not overlap.
    box.SetScale({1, 1}, false, false);
    const struct {
        float x, y;
        bool overlap;
    } cases[] = {{10, 0, false}, {0, 10, false}, {10, 10, false}, {9, 0, true}, {-4, 9, true}, {-5, 0, false}};
    for (const auto& c : cases) {
        box.SetPosition(c.x, c.y, false);
        EXPECT_EQ(item_rect(box).overlaps(item_rect(plank)), c.overlap) << c.x << ", " << c.y;
    }
}

TEST_F(RoomFuncsItemsTest, ItemBlobsHoldTheItemsOwnReferencesAndResolveBack)
{
    build(anchor("a") + anchor("b"), "[A]\nObject=a\n[B]\nObject=b\n");
    build(anchor("key"), "[KEY]\nObject=key\n", attic, "Attic");
    CSpyItem* a = hall.GetItem("A");
    CSpyItem* b = hall.GetItem("B");
    CSpyItem* key = attic.GetItem("KEY");
    ASSERT_TRUE(a && b && key);

    Bytes blob;
    aByteWriter out(blob);
    save_item_list(out, {a, nullptr, key, a});
    save_item_map(out, {{"b", key}, {"a", nullptr}, {"c", b}});
    const Bytes list = withCount(4, {"A\0Hall\0\0\0KEY\0Attic\0A\0Hall\0", 26});
    const Bytes map = withCount(3, {"a\0\0\0b\0KEY\0Attic\0c\0B\0Hall\0", 25});
    Bytes expected = list;
    expected.insert(expected.end(), map.begin(), map.end());
    EXPECT_EQ(blob, expected);

    aByteReader in(blob.data(), blob.size());
    std::vector<CSpyItem*> items;
    std::map<std::string, CSpyItem*> named;
    ASSERT_TRUE(load_item_list(rooms, in, items));
    ASSERT_TRUE(load_item_map(rooms, in, named));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(items, (std::vector<CSpyItem*>{a, nullptr, key, a}));
    EXPECT_EQ(named, (std::map<std::string, CSpyItem*>{{"a", nullptr}, {"b", key}, {"c", b}}));
    EXPECT_TRUE(logged().empty());
}

TEST_F(RoomFuncsItemsTest, ReferencesToMissingItemsOrRoomsLoadAsNoneAndReadingGoesOn)
{
    build(anchor("a"), "[A]\nObject=a\n");
    const Bytes blob = withCount(4, {"GONE\0Hall\0A\0Cellar\0A\0\0A\0Hall\0", 29});
    aByteReader in(blob.data(), blob.size());
    std::vector<CSpyItem*> items;
    ASSERT_TRUE(load_item_list(rooms, in, items));
    EXPECT_EQ(items, (std::vector<CSpyItem*>{nullptr, nullptr, nullptr, hall.GetItem("A")}));
    EXPECT_EQ(in.remaining(), 0u);
    // The item manager tells of the item it lacks; a room the rooms manager lacks is its to
    // tell of (the fake says nothing), and a reference without a room is never looked up.
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("GONE"), std::string::npos) << lines[0];
}

} // namespace
