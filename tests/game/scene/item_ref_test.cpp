// ItemRef: the text form split at the first colon, the text written back, the order of maps
// keyed by references, and the saved form of two NUL-terminated names.
#include "spygame/scene/item_ref.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ItemRefTest, ParsesAtTheFirstColonAndWritesTheTextBack)
{
    struct Case {
        const char* text;
        const char* room;
        const char* item;
        const char* written;
    };
    const Case cases[] = {
        {"Hall:Key", "Hall", "Key", "Hall:Key"},
        {"Key", "", "Key", ":Key"},
        {"Attic:Box:Lid", "Attic", "Box:Lid", "Attic:Box:Lid"},
        {":Key", "", "Key", ":Key"},
        {"Hall:", "Hall", "", "Hall:"},
        {"", "", "", ":"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ItemRef ref = ItemRef::Parse(c.text);
        EXPECT_EQ(ref.room, c.room);
        EXPECT_EQ(ref.item, c.item);
        EXPECT_EQ(ref.ToString(), c.written);
    }
}

TEST(ItemRefTest, OrdersByRoomFirstThenByItemBytewise)
{
    struct Case {
        ItemRef a, b;
        bool less;
    };
    const Case cases[] = {
        {{"Z", "Attic"}, {"A", "Hall"}, true},  // the room decides before the item
        {{"A", "Hall"}, {"Z", "Attic"}, false},
        {{"Box", "Hall"}, {"Key", "Hall"}, true},  // same room: the item decides
        {{"Key", "Hall"}, {"Key", "Hall"}, false}, // equal: neither is less
        {{"key", "Hall"}, {"Key", "Hall"}, false}, // byte-wise: capitals before small letters
        {{"Key", ""}, {"Key", "Hall"}, true},      // an empty room comes first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " < " + c.b.ToString());
        EXPECT_EQ(c.a < c.b, c.less);
    }
}

TEST(ItemRefTest, TheSavedFormIsTheItemNameThenTheRoomName)
{
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    ItemRef::Parse("Hall:Key").Save(out);
    const std::vector<u8> golden = {'K', 'e', 'y', 0, 'H', 'a', 'l', 'l', 0};
    EXPECT_EQ(bytes, golden);

    aByteReader in(golden.data(), golden.size());
    ItemRef read;
    ASSERT_TRUE(ItemRef::Load(in, read));
    EXPECT_EQ(read, ItemRef::Parse("Hall:Key"));
    EXPECT_EQ(in.remaining(), 0u);

    // A cut record fails and leaves the reference as it was.
    aByteReader cut(golden.data(), golden.size() - 1);
    ItemRef kept{"Old", "Room"};
    EXPECT_FALSE(ItemRef::Load(cut, kept));
    EXPECT_EQ(kept, (ItemRef{"Old", "Room"}));
}

} // namespace
