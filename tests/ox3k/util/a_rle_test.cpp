/*
 * Tests the run-length codec with round trips, exact encoded bytes and malformed input. A stream
 * is an 8-byte header with two sizes, followed by records whose first byte tells their kind. The
 * encoder works in place, replacing the input at the start of its buffer, so encode() grows a copy
 * first and cuts it to the returned end. The decoder takes its read position by reference and
 * moves it past the stream, which lets streams be read one after another. Expected and broken
 * streams are put together by hand from header() and repeat().
 */
#include "ox3k/util/a_rle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

Bytes repeat(std::size_t count, u8 value) { return Bytes(count, value); }

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes alternating(std::size_t count, u8 even, u8 odd)
{
    Bytes out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = i % 2 ? odd : even;
    return out;
}

// Both sizes are stored low byte first, and total counts these 8 bytes too: header(10, 1) gives 0A
// 00 00 00 01 00 00 00 and leaves 2 bytes for records.
Bytes header(u32 total, u32 decoded)
{
    Bytes out;
    for (u32 value : {total, decoded})
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<u8>(value >> (8 * i)));
    return out;
}

// Encodes in a buffer with the documented worst-case room, checks the bound and the header, and
// returns the stream.
Bytes encode(const Bytes& input)
{
    Bytes buffer = input;
    // The input is overwritten by its own stream, so the room to grow has to follow it in the same
    // buffer.
    buffer.resize(a_rle_max_stream_size(input.size()), 0xEE);
    u8* end = a_rle_encode(buffer.data(), buffer.data() + input.size(), buffer.size());
    // Null means that the stream did not fit. ADD_FAILURE records this without ending the test,
    // and the caller goes on with an empty stream.
    if (!end) {
        ADD_FAILURE() << "encoding failed for " << input.size() << " bytes";
        return {};
    }
    // The returned pointer is one past the last stream byte; what lies behind it is leftover input
    // or padding.
    buffer.resize(static_cast<std::size_t>(end - buffer.data()));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), header(static_cast<u32>(buffer.size()), static_cast<u32>(input.size())));
    return buffer;
}

TEST(Rle, RoundTrips)
{
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(1234);
    const auto noise = [&](std::size_t count, unsigned modulo) {
        Bytes out(count);
        for (auto& b : out)
            b = static_cast<u8>(random() % modulo);
        return out;
    };
    Bytes ascending(256);
    for (std::size_t i = 0; i < ascending.size(); ++i)
        ascending[i] = static_cast<u8>(i);
    Bytes runsAndNoise;
    for (int i = 0; i < 60; ++i)
        runsAndNoise = runsAndNoise + repeat(random() % 70, static_cast<u8>(random() % 3)) + noise(random() % 90, 256);

    // A single record covers at most 64 bytes, so lengths of 64, 65, 66 and 128 test how longer
    // runs are split. The 640-byte inputs are ten packed blocks long.
    const struct {
        const char* name;
        Bytes input;
    } cases[] = {
        {"empty", {}},
        {"one zero", {0}},
        {"one byte", {0x7A}},
        {"pair", {9, 9}},
        {"long zero run", repeat(1000, 0)},
        {"long byte run", repeat(1000, 0x55)},
        {"no runs", ascending + ascending},
        {"wide values", alternating(200, 0, 255)},
        {"zero run of 64", repeat(64, 0)},
        {"zero run of 65", repeat(65, 0)},
        {"byte run of 64", repeat(64, 7)},
        {"byte run of 128", repeat(128, 7)},
        {"byte run of 66", repeat(66, 7)},
        {"literal of 63 then run", ascending + repeat(63, 1) + repeat(5, 2)},
        {"four equal at the end of a record", Bytes{1, 2, 3} + repeat(4, 4)},
        {"packed, 4 bits", noise(640, 16)},
        {"packed, 5 bits above a base", noise(640, 32) + repeat(1, 0)},
        {"packed, 7 bits", noise(640, 128)},
        {"random", noise(4096, 256)},
        {"runs and noise", runsAndNoise},
    };
    for (const auto& c : cases) {
        const Bytes stream = encode(c.input);
        EXPECT_LE(stream.size(), a_rle_max_stream_size(c.input.size())) << c.name;
        // Other data after the stream must be neither read nor decoded.
        const Bytes buffer = stream + Bytes{0x85, 1, 2};
        const u8* position = buffer.data();
        EXPECT_EQ(a_rle_decode(position, buffer.data() + buffer.size()), c.input) << c.name;
        // The position must stop at the end of the stream, not at the end of the buffer, which
        // holds three more bytes.
        EXPECT_EQ(position, buffer.data() + stream.size()) << c.name;
    }
}

// Pins the record format. Control bytes 00 to 3F are runs of zeros and 40 to 7F runs of the byte
// that follows; 80 to BF announce literal bytes. The low six bits hold the length minus one, so
// 100 zeros become 3F (64) and 23 (35 + 1 = 36). From C0 up, a record is a packed block of 64
// values.
TEST(Rle, EncodedRecords)
{
    // A 4-bit block stores offsets from a base named by its control byte: C2 means base 0x20, so
    // 0x25 and 0x2A become 5 and A, packed as 0x5A. An open literal swallows three equal bytes,
    // but of four it takes only the first and leaves three to a run record.
    const struct {
        const char* name;
        Bytes input;
        Bytes records;
    } cases[] = {
        {"empty", {}, {}},
        {"100 zeros", repeat(100, 0), {0x3F, 0x23}},
        {"two zeros", {0, 0}, {0x01}},
        {"two equal bytes", {9, 9}, {0x81, 9, 9}},
        {"three equal bytes", {5, 5, 5}, {0x42, 5}},
        {"65 equal bytes", repeat(65, 7), {0x7F, 7, 0x80, 7}},
        {"four equal bytes end a literal", {1, 2, 2, 2, 2}, {0x81, 1, 2, 0x42, 2}},
        {"three equal bytes stay literal", {1, 2, 2, 2}, {0x83, 1, 2, 2, 2}},
        {"4-bit block", alternating(64, 0x20, 0x2F), Bytes{0xC2} + repeat(32, 0x0F)},
        {"narrow block widened to 4 bits", alternating(64, 0x40, 0x41), Bytes{0xC4} + repeat(32, 0x01)},
        {"base below the smallest", alternating(64, 0x25, 0x2A), Bytes{0xC2} + repeat(32, 0x5A)},
        {"8 bits stay literal", alternating(64, 0, 255), Bytes{0xBF} + alternating(64, 0, 255)},
    };
    for (const auto& c : cases) {
        const Bytes stream = encode(c.input);
        EXPECT_EQ(stream, header(static_cast<u32>(8 + c.records.size()), static_cast<u32>(c.input.size())) + c.records)
            << c.name;
    }
    // 0, 127, 0, 127, ... at 7 bits: 0000000 1111111 repeated, 14 bits per pair.
    const Bytes stream = encode(alternating(64, 0x00, 0x7F));
    // 64 values of 7 bits are 448 bits, or 56 bytes, after the header and one control byte.
    ASSERT_EQ(stream.size(), 8u + 1 + 56);
    EXPECT_EQ(stream[8], 0xF0);
    EXPECT_EQ(stream[9], 0x01);  // 0000000 1
    EXPECT_EQ(stream[10], 0xFC); // 111111 00
    EXPECT_EQ(stream[11], 0x07); // 00000 111
}

TEST(Rle, EncoderNeverWritesPastItsCapacity)
{
    const Bytes input = alternating(100, 3, 200); // grows: 100 literal bytes need 2 control bytes
    const Bytes stream = encode(input);
    // The 100 literals are split into records of 64 and 36, which gives 8 + 2 + 100 bytes.
    ASSERT_EQ(stream.size(), 110u);
    for (std::size_t capacity : {stream.size() - 1, input.size(), std::size_t{8}, std::size_t{0}}) {
        // The 16 spare bytes catch a write past the capacity while staying inside the allocation.
        // The comparison with the copy also requires that a failed call leaves the input as it
        // was.
        Bytes buffer = input + repeat(16, 0xEE);
        const Bytes before = buffer;
        EXPECT_EQ(a_rle_encode(buffer.data(), buffer.data() + input.size(), capacity), nullptr) << capacity;
        EXPECT_EQ(buffer, before) << capacity;
    }
    // With exactly 110 bytes of room the encoder must succeed, one byte above the largest capacity
    // that fails.
    Bytes exact = input + repeat(stream.size() - input.size(), 0xEE);
    EXPECT_EQ(a_rle_encode(exact.data(), exact.data() + input.size(), exact.size()), exact.data() + exact.size());
    EXPECT_EQ(exact, stream);
    // A stream shorter than its input fits where the input was.
    Bytes zeros = repeat(100, 0);
    // The header takes 8 bytes and the two zero-run records one each, hence 10.
    EXPECT_EQ(a_rle_encode(zeros.data(), zeros.data() + zeros.size(), zeros.size()), zeros.data() + 10);
}

// A record that doesn't fit is dropped whole, not clipped, and ends the decoding; output from
// earlier records is kept. With header(9, 10) and 3F, 64 zeros exceed the 10 announced, so the
// result is empty. The position still moves to the end given by the total, here 9. If the header
// is short or its total is below 8 or beyond the input, the position goes to the end of the input.
TEST(Rle, MalformedStreams)
{
    const std::size_t all = static_cast<std::size_t>(-1); // position ends at the input's end
    const struct {
        const char* name;
        Bytes input;
        Bytes decoded;
        std::size_t positionAfter;
    } cases[] = {
        {"no input", {}, {}, all},
        {"short header", {8, 0, 0, 0, 0}, {}, all},
        {"total 0", header(0, 0) + Bytes{0x3F}, {}, all},
        {"total 7", header(7, 0), {}, all},
        {"total past the input", header(10, 1) + Bytes{0x00}, {}, all},
        {"header only, size above nothing", header(8, 5), {}, 8},
        {"decoded size capped by the records", header(9, 0xFFFFFFFF) + Bytes{0x3F}, repeat(64, 0), 9},
        {"zero run past the decoded size", header(9, 10) + Bytes{0x3F}, {}, 9},
        {"second run past the decoded size", header(10, 70) + Bytes{0x3F, 0x3F}, repeat(64, 0), 10},
        {"byte run without its value", header(10, 9) + Bytes{0x01, 0x42}, {0, 0}, 10},
        {"literals past the total", header(12, 9) + Bytes{0x01, 0x82, 7, 8, 9}, {0, 0}, 12},
        {"literals past the decoded size", header(13, 2) + Bytes{0x83, 1, 2, 3, 4}, {}, 13},
        {"packed block cut short", header(9 + 31, 64) + Bytes{0xC0} + repeat(31, 0x11), {}, 40},
        {"packed block past the decoded size", header(9 + 32, 63) + Bytes{0xC0} + repeat(32, 0x11), {}, 41},
        {"records after a good block", header(9 + 32 + 1, 64) + Bytes{0xC1} + repeat(32, 0x12) + Bytes{0x00},
            alternating(64, 0x11, 0x12), 42},
    };
    for (const auto& c : cases) {
        // The input ends exactly where the bytes end, so any read beyond them is caught.
        const std::unique_ptr<u8[]> copy(new u8[c.input.size()]);
        std::copy(c.input.begin(), c.input.end(), copy.get());
        const u8* position = copy.get();
        const u8* end = copy.get() + c.input.size();
        const Bytes decoded = a_rle_decode(position, end);
        EXPECT_EQ(decoded, c.decoded) << c.name;
        EXPECT_EQ(position, c.positionAfter == all ? end : copy.get() + c.positionAfter) << c.name;
    }

    // A huge decoded size reserves no more than the records could fill.
    const Bytes capped = header(9, 0xFFFFFFFF) + Bytes{0x3F};
    const u8* at = capped.data();
    // The single record 3F can yield 64 bytes at most, whatever the header announces.
    EXPECT_LE(a_rle_decode(at, capped.data() + capped.size()).capacity(), 64u);

    const u8* none = nullptr;
    EXPECT_TRUE(a_rle_decode(none, nullptr).empty());
}

// The optional third argument reports what the returned bytes alone can't show: 64 zeros come back
// both when a second run is left unread and when 70 bytes were announced.
TEST(Rle, AStreamIsWholeOnlyWhenEveryRecordIsReadAndGivesExactlyTheDecodedSize)
{
    const struct {
        const char* name;
        Bytes input;
        bool whole;
    } cases[] = {
        {"a stream of the encoder", encode(repeat(100, 3) + alternating(70, 1, 2)), true},
        {"header only, nothing to decode", header(8, 0), true},
        {"no input", {}, false},
        {"total past the input", header(10, 1) + Bytes{0x00}, false},
        {"records left past the decoded size", header(10, 64) + Bytes{0x3F, 0x3F}, false},
        {"fewer bytes than the decoded size", header(9, 70) + Bytes{0x3F}, false},
        {"byte run without its value", header(10, 9) + Bytes{0x01, 0x42}, false},
        {"packed block cut short", header(9 + 31, 64) + Bytes{0xC0} + repeat(31, 0x11), false},
    };
    for (const auto& c : cases) {
        const u8* position = c.input.data();
        // Starting from the opposite of the expected answer makes the check fail if the decoder
        // leaves the flag unset.
        bool whole = !c.whole;
        a_rle_decode(position, c.input.data() + c.input.size(), &whole);
        EXPECT_EQ(whole, c.whole) << c.name;
    }
}

TEST(Rle, StreamsFollowEachOtherInOneBuffer)
{
    const Bytes first = encode(repeat(300, 9));
    const Bytes second = encode(alternating(64, 0x20, 0x2F));
    const Bytes buffer = first + second;
    const u8* position = buffer.data();
    const u8* end = buffer.data() + buffer.size();
    // This call leaves the position on the header of the second stream, so the order of the two
    // calls matters.
    EXPECT_EQ(a_rle_decode(position, end), repeat(300, 9));
    EXPECT_EQ(a_rle_decode(position, end), alternating(64, 0x20, 0x2F));
    EXPECT_EQ(position, end);
}

// Values are packed from the high bit down and the last byte is filled up with zero bits: 5, 3, 7
// at width 3 are 101 011 111, which gives AF 80.
TEST(Rle, BitPacking)
{
    const struct {
        Bytes values;
        unsigned width;
        Bytes packed;
    } cases[] = {
        {{1, 0, 1, 1}, 1, {0xB0}},
        {{5, 3, 7}, 3, {0xAF, 0x80}},
        {{0xFF, 0x01}, 4, {0xF1}},     // only the low bits count
        {{0x1F, 0x00, 0x15}, 5, {0xF8, 0x2A}},
        {{0x12, 0xAB}, 8, {0x12, 0xAB}},
        {{}, 6, {}},
    };
    for (const auto& c : cases) {
        // The extra byte is a marker that must survive, showing that packing stops at the last
        // byte it needs.
        Bytes packed(c.packed.size() + 1, 0xEE);
        EXPECT_EQ(a_rle_pack_bits(packed.data(), c.values.data(), c.values.size(), c.width), packed.data() + c.packed.size())
            << c.width;
        EXPECT_EQ(Bytes(packed.begin(), packed.end() - 1), c.packed) << c.width;
        EXPECT_EQ(packed.back(), 0xEE) << c.width;

        Bytes unpacked(c.values.size());
        EXPECT_EQ(a_rle_unpack_bits(unpacked.data(), c.packed.data(), c.values.size(), c.width), c.packed.data() + c.packed.size())
            << c.width;
        // Packing drops the bits above the width, so the original is masked before comparing: 0xFF
        // at width 4 comes back as 0x0F.
        for (std::size_t i = 0; i < unpacked.size(); ++i)
            EXPECT_EQ(unpacked[i], c.values[i] & ((1u << c.width) - 1)) << c.width << " value " << i;
    }

    std::mt19937 random(99);
    for (unsigned width = 1; width <= 8; ++width) {
        // An odd count leaves a partly filled last byte at each width below 8. At width 3, 37
        // values take 111 bits, rounded up to 14 bytes.
        Bytes values(37);
        for (auto& v : values)
            v = static_cast<u8>(random() & ((1u << width) - 1));
        Bytes packed((values.size() * width + 7) / 8);
        ASSERT_EQ(a_rle_pack_bits(packed.data(), values.data(), values.size(), width), packed.data() + packed.size());
        Bytes back(values.size());
        ASSERT_EQ(a_rle_unpack_bits(back.data(), packed.data(), back.size(), width), packed.data() + packed.size());
        EXPECT_EQ(back, values) << width;
    }
}

} // namespace
