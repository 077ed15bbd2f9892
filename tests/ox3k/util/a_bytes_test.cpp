/*
 * Tests a byte writer that appends to a caller's vector and a bounds-checked reader that walks a
 * caller's buffer. Values go out little-endian and come back through matching calls in the same
 * order, since the format carries no field tags. The reader holds one position and one sticky
 * error: a failed read moves nothing, leaves its output alone and makes later calls fail too, so a
 * caller may run a whole series and check once at the end. The cases sit mostly at the edges:
 * exact fits, one byte short, counts whose products overflow, and patches that run past the end.
 */
#include "ox3k/util/a_bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// A record of every kind, written and read by mirrored functions as a format would be.
struct Record {
    u8 flag = 0;
    u16 width = 0;
    u32 id = 0;
    i16 dx = 0;
    i32 offset = 0;
    float x = 0;
    u8 tag[3] = {};
    std::string name;
};

// The order of calls is the format. A field added or moved here needs the same change in read(),
// or everything after it is read from the wrong offset.
void write(aByteWriter& out, const Record& r)
{
    out.writeU8(r.flag);
    out.writeU16(r.width);
    out.writeU32(r.id);
    out.writeI16(r.dx);
    out.writeI32(r.offset);
    out.writeFloat(r.x);
    out.writeBytes(r.tag, sizeof r.tag);
    out.writeString(r.name);
    out.writeZeros(2);
}

// The single results are ignored on purpose: the first failure sticks, so failed() at the end
// covers the whole record. Fields read before the failure keep their new values, so a false return
// can leave r partly filled.
bool read(aByteReader& in, Record& r)
{
    in.readU8(r.flag);
    in.readU16(r.width);
    in.readU32(r.id);
    in.readI16(r.dx);
    in.readI32(r.offset);
    in.readFloat(r.x);
    in.readBytes(r.tag, sizeof r.tag);
    in.readString(r.name);
    // Steps over the two zero bytes that write() puts at the end. Their values are not checked,
    // but they must be there for the read to succeed.
    in.skip(2);
    return !in.failed();
}

TEST(Bytes, EveryKindIsWrittenLittleEndianAndReadBack)
{
    const Record record{0xA5, 0x1234, 0x89ABCDEF, -2, INT32_MIN, 1.5f, {7, 8, 9}, "ab"};
    Bytes bytes = {0xEE};  // what the vector held before stays in front
    aByteWriter out(bytes);
    write(out, record);
    // Traced by field: -2 as 16 bits is 0xFFFE, so FE FF; INT32_MIN is 0x80000000, so 00 00 00 80;
    // 1.5f is 0x3FC00000, so 00 00 C0 3F. After "ab" the first zero is the string's NUL and the
    // other two are the padding.
    const Bytes expected = {0xEE, 0xA5, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF, 0x00, 0x00, 0x00, 0x80,
        0x00, 0x00, 0xC0, 0x3F, 7, 8, 9, 'a', 'b', 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    // size() counts the whole vector, including the 0xEE that was there before the writer.
    EXPECT_EQ(out.size(), expected.size());

    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(in.skip(1));
    Record back;
    ASSERT_TRUE(read(in, back)) << in.error();
    EXPECT_EQ(back.flag, record.flag);
    EXPECT_EQ(back.width, record.width);
    EXPECT_EQ(back.id, record.id);
    EXPECT_EQ(back.dx, record.dx);
    EXPECT_EQ(back.offset, record.offset);
    EXPECT_EQ(back.x, record.x);
    EXPECT_EQ(Bytes(back.tag, back.tag + 3), Bytes(record.tag, record.tag + 3));
    EXPECT_EQ(back.name, record.name);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(in.position(), bytes.size());
    EXPECT_STREQ(in.error(), "");
}

// Each kind read at offset 2 of bytes holding exactly what it needs, then one byte less.
TEST(Bytes, AReadEndingAtTheEndWorksAndOnePastItFailsLeavingTheOutputAlone)
{
    // The read function returns true both when the read succeeds and when it fails with the
    // sentinel untouched, so it is false only if a failed read wrote to its output. Which of the
    // two happened is checked separately through failed().
    struct Case {
        const char* kind;
        std::size_t need;
        std::function<bool(aByteReader&)> read;  // reads into a sentinel, true if it is intact
        const char* error;                       // with one byte short
    };
    const Case cases[] = {
        {"u8", 1, [](aByteReader& in) { u8 v = 0x77; return in.readU8(v) || v == 0x77; }, "u8: 1 bytes at offset 2 of 2"},
        {"u16", 2, [](aByteReader& in) { u16 v = 0x7777; return in.readU16(v) || v == 0x7777; }, "u16: 2 bytes at offset 2 of 3"},
        {"u32", 4, [](aByteReader& in) { u32 v = 0x77; return in.readU32(v) || v == 0x77; }, "u32: 4 bytes at offset 2 of 5"},
        {"i16", 2, [](aByteReader& in) { i16 v = -7; return in.readI16(v) || v == -7; }, "i16: 2 bytes at offset 2 of 3"},
        {"i32", 4, [](aByteReader& in) { i32 v = -7; return in.readI32(v) || v == -7; }, "i32: 4 bytes at offset 2 of 5"},
        {"float", 4, [](aByteReader& in) { float v = 7; return in.readFloat(v) || v == 7; }, "float: 4 bytes at offset 2 of 5"},
        {"bytes", 3,
            [](aByteReader& in) {
                u8 v[3] = {7, 7, 7};
                return in.readBytes(v, 3) || (v[0] == 7 && v[1] == 7 && v[2] == 7);
            },
            "bytes: 3 bytes at offset 2 of 4"},
        {"view", 3,
            [](aByteReader& in) {
                // A view names itself "bytes" in its error, just as readBytes does.
                const u8* v = nullptr;
                return in.readView(v, 3) || v == nullptr;
            },
            "bytes: 3 bytes at offset 2 of 4"},
        {"string", 3,  // "ab" and its NUL; one short, the NUL is missing
            [](aByteReader& in) {
                std::string v = "old";
                return in.readString(v) || v == "old";
            },
            "string: no NUL in the 2 bytes at offset 2 of 4"},
        {"count", 4,
            [](aByteReader& in) {
                u32 v = 77;
                return in.readCount(v, 1) || v == 77;
            },
            "count: 4 bytes at offset 2 of 5"},
        {"skip", 3, [](aByteReader& in) { return in.skip(3) || true; }, "skip: 3 bytes at offset 2 of 4"},
    };
    for (const Case& c : cases) {
        for (const bool shortByOne : {false, true}) {
            // Six bytes cover the largest need, 4 after the offset of 2, so the resize below only
            // ever cuts. For u16 it leaves 4 bytes, or 3 when one short.
            Bytes bytes = {9, 9, 'a', 'b', 'c', 'd'};
            bytes.resize(2 + c.need - (shortByOne ? 1 : 0));
            // The full string case turns 'c' into the NUL that ends "ab". Cut short, the bytes end
            // at 'b' and hold no NUL at all.
            if (std::string(c.kind) == "string" && !shortByOne)
                bytes.back() = 0;
            else if (std::string(c.kind) == "count")
                std::fill(bytes.begin() + 2, bytes.end(), 0);  // a count of 0 always fits
            aByteReader in(bytes.data(), bytes.size());
            ASSERT_TRUE(in.skip(2));
            EXPECT_TRUE(c.read(in)) << c.kind << (shortByOne ? ", one byte short" : "");
            EXPECT_EQ(in.failed(), shortByOne) << c.kind;
            // A failure leaves the position at 2, where the read began, even when some of the
            // needed bytes were there.
            EXPECT_EQ(in.position(), shortByOne ? 2u : bytes.size()) << c.kind;
            EXPECT_STREQ(in.error(), shortByOne ? c.error : "") << c.kind;
        }
    }
}

TEST(Bytes, AFailedReaderStaysFailedAndKeepsTheFirstReason)
{
    const Bytes bytes = {1, 2, 3, 4, 5, 6, 0};
    aByteReader in(bytes.data(), bytes.size());
    u32 value = 0;
    ASSERT_TRUE(in.readU32(value));
    // Four of the seven bytes are used, so three are left for a read of four, and value keeps what
    // the first read gave it.
    EXPECT_FALSE(in.readU32(value));
    EXPECT_EQ(value, 0x04030201u);
    EXPECT_STREQ(in.error(), "u32: 4 bytes at offset 4 of 7");

    // Every later call fails and moves nothing, though each would fit on a sound reader.
    u8 byte = 0;
    u32 count = 0;
    std::string text;
    const u8* view = nullptr;
    EXPECT_FALSE(in.readU8(byte));
    EXPECT_FALSE(in.readString(text));
    // Zero-sized requests need no bytes, so they can fail here only because the earlier failure is
    // checked as well as the bounds.
    EXPECT_FALSE(in.readView(view, 0));
    EXPECT_FALSE(in.readCount(count, 0));
    EXPECT_FALSE(in.skip(0));
    // Not even a seek back to the start clears the failure.
    EXPECT_FALSE(in.seek(0));
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(in.position(), 4u);
    EXPECT_TRUE(in.failed());
    EXPECT_STREQ(in.error(), "u32: 4 bytes at offset 4 of 7");
}

TEST(Bytes, ACountIsRefusedWhenItsItemsCannotFitInTheBytesLeft)
{
    struct Case {
        u32 count;
        std::size_t minItemSize;
        std::size_t after;  // bytes after the count
        bool accepted;
    };
    // In the last row 2 x (SIZE_MAX / 2 + 1) wraps to exactly 0, so a check that multiplies would
    // accept it. The limit has to be tested without forming the product.
    const Case cases[] = {
        {0, 16, 0, true},
        {3, 4, 12, true},                // exactly fits
        {4, 4, 12, false},               // one item too many
        {13, 0, 12, false},              // an item takes at least a byte
        {12, 0, 12, true},
        {0xFFFFFFFF, 1, 12, false},
        {0x40000001, 4, 12, false},      // count x size wraps to 4 in 32 bits
        {1, SIZE_MAX, 12, false},        // and overflows any integer
        {2, SIZE_MAX / 2 + 1, 12, false},
    };
    for (const Case& c : cases) {
        Bytes bytes;
        aByteWriter(bytes).writeU32(c.count);
        bytes.resize(4 + c.after, 0xAB);
        aByteReader in(bytes.data(), bytes.size());
        u32 count = 77;
        EXPECT_EQ(in.readCount(count, c.minItemSize), c.accepted) << c.count << " x " << c.minItemSize;
        EXPECT_EQ(count, c.accepted ? c.count : 77u) << c.count;
        // A refused count is not consumed: the position goes back to 0, before its four bytes, and
        // not to 4 after them.
        EXPECT_EQ(in.position(), c.accepted ? 4u : 0u) << c.count;
        EXPECT_EQ(in.failed(), !c.accepted) << c.count;
    }
    Bytes bytes = {5, 0, 0, 0, 1, 2, 3};
    aByteReader in(bytes.data(), bytes.size());
    u32 count = 0;
    EXPECT_FALSE(in.readCount(count, 1));
    // The offset is where the count itself starts, while the bytes left are those after it: 7 - 4
    // = 3.
    EXPECT_STREQ(in.error(), "count: 5 items of 1 bytes at offset 0, only 3 bytes left");
}

TEST(Bytes, FloatsKeepTheirExactBitPatterns)
{
    const u32 patterns[] = {
        0x00000000,  // +0
        0x80000000,  // -0
        0x3F800000,  // 1
        0x00000001,  // the smallest subnormal
        0x7F800000,  // +infinity
        0xFF800000,  // -infinity
        0x7FC12345,  // a quiet NaN with a payload
        0x7F800001,  // a signalling NaN
        0xFFFFFFFF,
    };
    for (const u32 bits : patterns) {
        Bytes bytes;
        aByteWriter(bytes).writeFloat(std::bit_cast<float>(bits));
        EXPECT_EQ(bytes, (Bytes{static_cast<u8>(bits), static_cast<u8>(bits >> 8), static_cast<u8>(bits >> 16),
                             static_cast<u8>(bits >> 24)}))
            << std::hex << bits;
        aByteReader in(bytes.data(), bytes.size());
        float value = 0;
        ASSERT_TRUE(in.readFloat(value));
        // Compared as integers because a NaN never equals itself and -0 equals +0, so comparing
        // floats would fail on the first and miss a lost sign on the second.
        EXPECT_EQ(std::bit_cast<u32>(value), bits) << std::hex << bits;
    }
}

TEST(Bytes, StringsEndAtTheirFirstNul)
{
    // The strings start at offsets 0, 3, 4 and 6: "hi", an empty one made of a lone NUL, "x", and
    // a "y" with no end.
    const Bytes bytes = {'h', 'i', 0, 0, 'x', 0, 'y'};
    aByteReader in(bytes.data(), bytes.size());
    std::string a, b, c, d = "kept";
    EXPECT_TRUE(in.readString(a));
    EXPECT_TRUE(in.readString(b));
    EXPECT_TRUE(in.readString(c));
    EXPECT_EQ(a, "hi");
    EXPECT_EQ(b, "");
    EXPECT_EQ(c, "x");
    EXPECT_FALSE(in.readString(d));  // "y" runs into the end
    EXPECT_EQ(d, "kept");
    EXPECT_EQ(in.position(), 6u);
    EXPECT_STREQ(in.error(), "string: no NUL in the 1 bytes at offset 6 of 7");

    Bytes written;
    aByteWriter out(written);
    out.writeString("");
    out.writeString("a\0b");  // a NUL inside ends the string for a reader
    EXPECT_EQ(written, (Bytes{0, 'a', 0}));
}

TEST(Bytes, ViewsPointIntoTheCallersBytesAndSeeksStayInsideThem)
{
    const Bytes bytes = {1, 2, 3, 4, 5};
    aByteReader in(bytes.data(), bytes.size());
    const u8* view = nullptr;
    ASSERT_TRUE(in.seek(1));
    ASSERT_TRUE(in.readView(view, 3));
    // The same address, not a copy, so a view is valid only as long as the caller's bytes stay in
    // place.
    EXPECT_EQ(view, bytes.data() + 1);
    ASSERT_TRUE(in.seek(5));  // the end itself
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_TRUE(in.seek(0));
    EXPECT_FALSE(in.seek(6));
    EXPECT_EQ(in.position(), 0u);
    EXPECT_STREQ(in.error(), "seek: offset 6 past the end at 5");

    // Null bytes read as none, whatever size comes with them.
    aByteReader none(nullptr, 100);
    u8 byte = 7;
    EXPECT_EQ(none.size(), 0u);
    EXPECT_FALSE(none.readU8(byte));
    EXPECT_EQ(byte, 7);
    EXPECT_STREQ(none.error(), "u8: 1 bytes at offset 0 of 0");
    // A default-constructed reader has no bytes either, so its first read fails.
    EXPECT_FALSE(aByteReader().readU8(byte));
}

TEST(Bytes, ASizeIsPatchedInOnceItsPayloadIsWritten)
{
    Bytes bytes;
    aByteWriter out(bytes);
    // Holds the place of the size, which is known only after the payload is written.
    out.writeU32(0);
    out.writeString("payload");
    // "payload" and its NUL make 8 bytes, so the size is 12 - 4 = 8, not counting the size field
    // itself.
    ASSERT_TRUE(out.patchU32(0, static_cast<u32>(out.size() - 4)));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{8, 0, 0, 0}));
    // Offset 8 of 12 is the last that has room for four bytes. This overwrites the end of the
    // payload.
    ASSERT_TRUE(out.patchU32(out.size() - 4, 0x01020304));  // the last four bytes
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{4, 3, 2, 1}));

    const Bytes before = bytes;
    EXPECT_FALSE(out.patchU32(out.size() - 3, 1));  // would run past what is written
    // Adding 4 to this offset wraps round to 2, which would pass a plain check of offset + 4
    // against the size.
    EXPECT_FALSE(out.patchU32(SIZE_MAX - 1, 1));
    EXPECT_EQ(bytes, before);
}

} // namespace
