// The rooms' special-info store: pairs per room, its blob's golden bytes and round trip, and
// its use without a selected room or with a missing key, each with its log line.
#include "log_capture.h"
#include "ox3k/util/a_log.h"
#include "spygame/rooms/special_info_saver.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

std::vector<u8> saved(const CSpecialInfoSaver& store)
{
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    store.Save(out);
    return bytes;
}

// The literal's bytes, NULs inside it included, without its closing NUL.
template <std::size_t N>
std::vector<u8> bytesOf(const char (&text)[N])
{
    // N comes from the array type and counts the closing NUL, so "\0\0\0\0" has N = 5 and gives 4
    // bytes. Measuring with strlen instead would stop at the first NUL and give none.
    return {text, text + N - 1};
}

TEST(SpecialInfoTest, PairsLiveInTheSelectedRoomAndSaveInByteOrder)
{
    CSpecialInfoSaver store;
    EXPECT_EQ(saved(store), bytesOf("\0\0\0\0")) << "an empty store is its count";
    store.SelectRoom("b");
    store.SetKey("KEY", "1");
    store.SetKey("BOX", "0");
    store.SetKey("KEY", "0");
    store.SelectRoom("a");
    EXPECT_FALSE(store.HasKey("KEY")) << "another room's pairs";
    store.SelectRoom("b");
    EXPECT_TRUE(store.HasKey("KEY"));
    EXPECT_EQ(store.GetKey("KEY"), "0") << "a key set again is replaced";
    store.SelectRoom("a");
    // Selecting "a" was enough to create it, so it is saved with a pair count of 0. Counts take
    // four bytes, low byte first, and BOX precedes KEY although KEY was set first. The literals
    // stay split because escapes are read before joining: "\0" "0" is two bytes, but "\00" is one.
    EXPECT_EQ(saved(store), bytesOf("\2\0\0\0" "a\0" "\0\0\0\0" "b\0" "\2\0\0\0" "BOX\0" "0\0" "KEY\0" "0\0"));
}

TEST(SpecialInfoTest, LoadReplacesTheStoreMergesRepeatedRoomsAndStopsAfterTheBlob)
{
    CSpecialInfoSaver store;
    store.SelectRoom("old");
    store.SetKey("x", "1");
    // Two records, both for room "A": the second overwrites k, "1" with "0", and adds j. "tail" is
    // four bytes beyond the last record.
    std::vector<u8> blob = bytesOf("\2\0\0\0" "A\0" "\1\0\0\0" "k\0" "1\0" "A\0" "\2\0\0\0" "k\0" "0\0" "j\0" "1\0" "tail");
    aByteReader in(blob.data(), blob.size());
    ASSERT_TRUE(store.Load(in));
    EXPECT_EQ(in.remaining(), 4u) << "the reader stands right after the blob";
    ASSERT_EQ(store.GetRooms().size(), 1u);
    EXPECT_EQ(store.GetRooms().at("A"), (CSpecialInfoSaver::Pairs{{"j", "1"}, {"k", "0"}}));

    // Cut anywhere, a blob changes nothing.
    const auto before = store.GetRooms();
    // The blob proper is 28 of the 32 bytes, so the cuts run from 0 to 27. A cut at 14 holds the
    // whole first record with k = "1", yet the store must keep k = "0", so a partial result may
    // not leak in.
    for (std::size_t size = 0; size + 4 < blob.size(); ++size) {
        aByteReader cut(blob.data(), size);
        EXPECT_FALSE(store.Load(cut)) << size;
        EXPECT_EQ(store.GetRooms(), before) << size;
    }
}

TEST(SpecialInfoTest, WithoutASelectedRoomEveryPairOperationIsALoggedNoOp)
{
    using LogLines = std::vector<std::string>;
    testing_support::LogCapture log;
    CSpecialInfoSaver store;
    store.SetKey("KEY", "1");
    EXPECT_FALSE(store.HasKey("KEY"));
    EXPECT_EQ(store.GetKey("KEY"), "");
    EXPECT_TRUE(store.GetRooms().empty());
    const LogLines noRoom{"CSpecialInfoSaver::SetKey: no room selected", "CSpecialInfoSaver::HasKey: no room selected",
        "CSpecialInfoSaver::GetKey: no room selected"};
    // The captured lines accumulate and are compared as a whole, so each such check also proves
    // that the calls in between logged nothing else.
    EXPECT_EQ(log.messages(), noRoom);

    store.SelectRoom("Hall");
    store.SetKey("KEY", "1");
    EXPECT_EQ(store.GetKey("KEY"), "1");
    EXPECT_EQ(log.messages(), noRoom) << "a key that is there is not logged";
    EXPECT_EQ(store.GetKey("missing"), "");
    const std::vector<u8> blob = saved(store);
    aByteReader in(blob.data(), blob.size());
    ASSERT_TRUE(store.Load(in));
    // The value differs from the saved "1", so a write that got through would show.
    store.SetKey("KEY", "0");
    EXPECT_EQ(store.GetRooms().at("Hall").at("KEY"), "1") << "no room is selected after a load";
    LogLines all = noRoom;
    all.push_back("CSpecialInfoSaver::GetKey Cann't find key \"missing\"");
    all.push_back("CSpecialInfoSaver::SetKey: no room selected");
    EXPECT_EQ(log.messages(), all);

    // Emptied: no room, nothing saved but the count, and no room current any more.
    store.SelectRoom("Hall");
    // Load dropped the selection, so "Hall" is selected again first; otherwise the HasKey line
    // below would appear even if Clear kept the current room.
    store.Clear();
    EXPECT_TRUE(store.GetRooms().empty());
    EXPECT_EQ(saved(store), bytesOf("\0\0\0\0"));
    EXPECT_FALSE(store.HasKey("KEY"));
    all.push_back("CSpecialInfoSaver::HasKey: no room selected");
    EXPECT_EQ(log.messages(), all);
}

} // namespace
