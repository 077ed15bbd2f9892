/*
 * Checks the free functions behind room_funcs.h with plain in-memory input: ini texts, number and
 * text parsers, random draws, coordinate conversion and the byte form of item references. Most
 * tests run a table of inputs and expected results through one function, with the input in the
 * failure message. Tests of random values seed the shared generator themselves, so their results
 * depend on the seed and on the exact number of draws taken. The blob tests share a fixture whose
 * fake rooms hand out marker pointers and record each look-up, which lets them check both the
 * resolved item and whether a look-up happened at all.
 */
#include "spygame/scene/room_funcs.h"

#include "log_capture.h"
#include "saved_record.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::LogCapture;
using Bytes = std::vector<u8>;

aOptionsFile ini(const std::string& text)
{
    aOptionsFile file;
    file.loadText(text.c_str(), static_cast<u32>(text.size()), "test.ini");
    return file;
}

// Takes a view so that a blob can hold zero bytes: callers pass the literal with its length, as in
// {"KEY\0attic\0", 10}. Built from the bare literal, the view would end at the first zero.
Bytes bytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

using game_testing::withCount;

// --- Sections and keys ---

TEST(RoomFuncs, SectionChecksSelectOrLogAndKeepTheCurrentSection)
{
    LogCapture log;
    aOptionsFile file = ini("[first]\nA=1\n[second]\nA=2\n");
    // Makes [first] current, so that the two failed checks below have a selection they could
    // wrongly lose.
    file.firstSection();

    EXPECT_FALSE(check_section(file, "third", "CWindRoom"));
    EXPECT_TRUE(log.has("CWindRoom: Section third not find !"));
    EXPECT_EQ(file.getSectionName(), "first");

    EXPECT_FALSE(check_room_section(file, "Puzzle", "attic"));
    EXPECT_TRUE(log.has("Cann't find Section \"Puzzle\" in room <attic>"));
    EXPECT_EQ(file.getSectionName(), "first");

    // Counted after the two expected failures: the checks that succeed must select their section
    // without adding a line.
    const std::size_t before = log.messages().size();
    EXPECT_TRUE(check_section(file, "second", "CWindRoom"));
    EXPECT_EQ(file.getKey("A"), "2");
    EXPECT_TRUE(check_room_section(file, "first", "attic"));
    EXPECT_EQ(file.getKey("A"), "1");
    EXPECT_EQ(log.messages().size(), before);
}

TEST(RoomFuncs, KeyReadersFallBackWithoutSectionOrKey)
{
    aOptionsFile file = ini("[s]\nSpeed = 2.5 px\nName = clock hand\n");
    // The readers take this result as a flag. Passing false makes them fall back even for a key
    // that the current section holds.
    const bool found = file.selectSection("s");
    ASSERT_TRUE(found);

    // The number ends at the unit: "2.5 px" gives 2.5.
    EXPECT_EQ(read_float_key("Speed", found, file, 7), 2.5f);
    EXPECT_EQ(read_float_key("Missing", found, file, 7), 7.0f);
    EXPECT_EQ(read_float_key("Speed", false, file, 7), 7.0f);
    // The fallback 7 covers a missing key or section only. A key that is there but holds text
    // reads as 0.
    EXPECT_EQ(read_float_key("Name", found, file, 7), 0.0f);  // a value holding no number

    EXPECT_EQ(read_string_key("Name", found, file, "none"), "clock hand");
    EXPECT_EQ(read_string_key("Missing", found, file, "none"), "none");
    EXPECT_EQ(read_string_key("Name", false, file, "none"), "none");
}

// --- Parsers ---

TEST(RoomFuncs, NumberParsersReadTheLeadingNumber)
{
    // One text goes through both parsers, which stop at different places: in "+12e1" the integer
    // ends before the e and gives 12, while the float takes the exponent and gives 120. Integers
    // out of range stop at the limits of int instead of wrapping.
    const struct {
        const char* text;
        int i;
        float f;
    } cases[] = {
        {"42", 42, 42.0f},
        {"  -7 apples", -7, -7.0f},
        {"3.75", 3, 3.75f},
        {"+12e1", 12, 120.0f},
        {"", 0, 0.0f},
        {"abc", 0, 0.0f},
        {"99999999999", INT_MAX, 99999999999.0f},
        {"-99999999999", INT_MIN, -99999999999.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_int(c.text), c.i) << c.text;
        EXPECT_EQ(parse_float(c.text), c.f) << c.text;
    }
    // A float reaches about 3.4e38, so 1e99 overflows to infinity and is not cut to the largest
    // finite value.
    EXPECT_TRUE(std::isinf(parse_float("1e99")));
}

TEST(RoomFuncs, PointParsersDifferOnlyWhenOneNumberIsThere)
{
    // The loose parser keeps a first number that stands alone, the strict one then returns zero
    // for both fields. "7 x 9" shows it: reading stops at the x, so loose gives (7, 0) and strict
    // gives (0, 0), and the 9 is not reached.
    const struct {
        const char* text;
        aVector2 loose, strict;
    } cases[] = {
        {"3.5", {3.5f, 0}, {0, 0}},
        {"  5", {5, 0}, {0, 0}},
        {"1 2", {1, 2}, {1, 2}},
        {"  -1.5\t 4 and more words", {-1.5f, 4}, {-1.5f, 4}},
        {"7 x 9", {7, 0}, {0, 0}},
        {"", {0, 0}, {0, 0}},
        {"x 9", {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        const aVector2 loose = parse_vec2(c.text);
        const aVector2 strict = parse_vec2_strict(c.text);
        EXPECT_EQ(loose.x, c.loose.x) << c.text;
        EXPECT_EQ(loose.y, c.loose.y) << c.text;
        EXPECT_EQ(strict.x, c.strict.x) << c.text;
        EXPECT_EQ(strict.y, c.strict.y) << c.text;
    }
}

TEST(RoomFuncs, RectangleParserKeepsThePresetFieldsItDoesNotRead)
{
    const aRect16 preset{1, 2, 3, 4};
    // The fields are 16 bits wide and unsigned when read back: 70000 - 65536 = 4464, -40000 +
    // 65536 = 25536, and -1 becomes 65535. A fifth number is ignored.
    const struct {
        const char* text;
        aRect16 result;
    } cases[] = {
        {"10 20 30 40", {10, 20, 30, 40}},
        {"10 20", {10, 20, 3, 4}},
        {"", {1, 2, 3, 4}},
        {"-5 x 30 40", {-5, 2, 3, 4}},      // reading stops at the first field that is no number
        {"0x10 010 -1 7", {16, 8, 65535, 7}},  // "%hi": hexadecimal, octal, 16 bits
        {"70000 -40000 5 6 7", {4464, 25536, 5, 6}},  // wider values keep their low 16 bits
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, since fields that are not read keep whatever the rectangle
        // held before.
        aRect16 rect = preset;
        // The parser fills the caller's rectangle and returns a reference to that same object, not
        // to a copy.
        EXPECT_EQ(&parse_rect16(rect, c.text), &rect);
        EXPECT_EQ(rect, c.result) << c.text << " gave " << rect.x << " " << rect.y << " " << rect.width << " " << rect.height;
    }
}

// --- Text ---

TEST(RoomFuncs, TextBuilders)
{
    EXPECT_EQ("sound_" + int_to_string(1), "sound_1");
    EXPECT_EQ(int_to_string(-120), "-120");
    EXPECT_EQ(int_to_string(INT_MIN), "-2147483648");
    // Each number is followed by a space, the last one too, so an exact comparison needs the
    // trailing blank.
    EXPECT_EQ(vec2_to_string({1, 2}), "1.000000 2.000000 ");
    EXPECT_EQ(vec2_to_string({-0.5f, 1234.125f}), "-0.500000 1234.125000 ");
    // The widest floats come out whole.
    const aVector2 back = parse_vec2(vec2_to_string({-3.4e38f, 3.4e38f}));
    // 3.4e38 prints as 39 digits before the point, so the two numbers with sign, decimals and
    // spaces take 95 characters. Text cut short by a small buffer would not parse back to the same
    // values.
    EXPECT_EQ(back.x, -3.4e38f);
    EXPECT_EQ(back.y, 3.4e38f);
}

TEST(RoomFuncs, EqualNoCaseIgnoresOnlyAsciiCase)
{
    // Upper and lower case letters differ by 0x20 in ASCII, but so do "@" and "`", and the bytes
    // C0 and E0. A comparison that merely ignored that bit would wrongly call those pairs equal.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Door_1", "DOOR_1", true},
        {"", "", true},
        {"abc", "abcd", false},
        {"abc", "abd", false},
        {"[z]", "[Z]", true},
        {"@", "`", false},  // neighbours of the letters in ASCII
        {"\xC0", "\xE0", false},  // not ASCII: compared as they are
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equal_no_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // Swapped as well, so that the shorter text of "abc" and "abcd" stands once on each side.
        EXPECT_EQ(equal_no_case(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(RoomFuncs, SplittersDropEmptyTokens)
{
    using List = std::vector<std::string>;
    // The separators are a set of characters, not one string: ", " splits at a comma or at a
    // blank, while ";" alone leaves the blank inside "y z". With no separators the text stays one
    // token.
    const struct {
        const char* text;
        const char* separators;
        List tokens;
    } cases[] = {
        {"a, b,,c ", ", ", {"a", "b", "c"}},
        {",, ,", ", ", {}},
        {"", ", ", {}},
        {"one", ", ", {"one"}},
        {"x;y z", ";", {"x", "y z"}},
        {"x;y z", "", {"x;y z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split_string(c.text, c.separators), c.tokens) << c.text;

    // The list version appends, so "kept" must survive. Called without separators it splits at
    // commas and blanks.
    List list{"kept"};
    split_string_to_list(list, " gear, spring  ,,key");
    EXPECT_EQ(list, (List{"kept", "gear", "spring", "key"}));

    // A value longer than any ini line is split whole.
    std::string longText;
    // The text comes to 5290 characters and ends in ", ", which must not add a 601st, empty token.
    for (int i = 0; i < 600; ++i)
        longText += "item" + std::to_string(i) + ", ";
    List many;
    split_string_to_list(many, longText);
    ASSERT_EQ(many.size(), 600u);
    EXPECT_EQ(many.back(), "item599");
}

// --- Numbers ---

TEST(RoomFuncs, ColourAndClamp)
{
    // Only the top byte changes: 0x12 is replaced by 0x9A, and the colour bits 345678 stay.
    EXPECT_EQ(color_with_alpha(0x12345678u, 0x9A), 0x9A345678u);
    EXPECT_EQ(color_with_alpha(0xFFFFFFFFu, 0), 0x00FFFFFFu);

    // With crossed limits the order of the tests shows. For 8..2, 5 is below low and gives 8 even
    // though that exceeds high; 9 is not below low but is above high and gives 2.
    const struct {
        float value, low, high, result;
    } cases[] = {
        {5, 0, 10, 5},
        {-1, 0, 10, 0},
        {11, 0, 10, 10},
        {0, 0, 10, 0},
        {5, 8, 2, 8},   // low wins when both limits are crossed
        {1, 8, 2, 8},
        {9, 8, 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clamp_value(c.value, c.low, c.high), c.result) << c.value << " in " << c.low << ".." << c.high;
}

// --- Random ---

TEST(RoomFuncs, RandomPointBetweenTakesOneStepOfTheSegment)
{
    // The point lies at draw % steps out of steps, so one step always gives the start, and ten
    // steps give fractions 0 to 0.9: the end point itself is not reached.
    for (const int steps : {1, 3, 10, 1000}) {
        random_seed(99);
        // The first draw predicts the point. The second is kept to show, after reseeding, that the
        // function took exactly one draw; an extra one would shift every later random result.
        const int draw = random_int();
        const int next = random_int();
        random_seed(99);
        const aVector2 p = random_point_between({10, 100}, {20, 50}, steps);
        const float t = static_cast<float>(draw % steps) / static_cast<float>(steps);
        EXPECT_EQ(p.x, 10 + 10 * t) << steps;
        EXPECT_EQ(p.y, 100 - 50 * t) << steps;
        EXPECT_EQ(random_int(), next) << "one draw per point";
    }
    // Zero steps must give the start point, as a remainder by zero is undefined.
    random_seed(5);
    const aVector2 p = random_point_between({1, 2}, {3, 4}, 0);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
}

// Every block of `block` consecutive values (the last may be short) holds distinct values.
void expectBlocksDistinct(const std::vector<u16>& values, std::size_t block)
{
    for (std::size_t start = 0; start < values.size(); start += block) {
        std::set<u16> seen;
        for (std::size_t i = start; i < std::min(values.size(), start + block); ++i)
            EXPECT_TRUE(seen.insert(values[i]).second) << "value " << values[i] << " twice in the block at " << start;
    }
}

// Also looks across the borders between blocks, which expectBlocksDistinct does not. Lists of no
// or one value pass.
void expectNoRepeats(const std::vector<u16>& values)
{
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_NE(values[i], values[i - 1]) << "at " << i;
}

TEST(RoomFuncs, RandomValuesOfThreeComeInPermutations)
{
    for (const u32 seed : {1u, 2u, 77u, 12345u}) {
        random_seed(seed);
        // Old contents that must go: a result that was appended would have 32 values and begin
        // with 9.
        std::vector<u16> out{9, 9};
        generate_random_values(30, 3, out);
        ASSERT_EQ(out.size(), 30u);
        for (std::size_t start = 0; start < out.size(); start += 3) {
            std::vector<u16> block(out.begin() + static_cast<long>(start), out.begin() + static_cast<long>(start) + 3);
            std::sort(block.begin(), block.end());
            EXPECT_EQ(block, (std::vector<u16>{0, 1, 2})) << "seed " << seed << " block " << start;
        }
        // Each block being a permutation is not enough: 0 1 2 followed by 2 0 1 would pass above
        // and fail here.
        expectNoRepeats(out);
    }
}

TEST(RoomFuncs, RandomValuesNeverTakeExcludedOnes)
{
    LogCapture log;
    const std::vector<u16> excluded{1, 4};
    for (const u32 seed : {3u, 4u, 5u}) {
        random_seed(seed);
        std::vector<u16> out;
        // Of 0 to 5, four values remain: 0, 2, 3 and 5. Blocks are therefore four long, and 41
        // values make ten full blocks and one of a single value.
        generate_random_values(41, 6, out, excluded);
        ASSERT_EQ(out.size(), 41u);
        for (const u16 v : out) {
            EXPECT_LT(v, 6);
            EXPECT_TRUE(v != 1 && v != 4) << v;
        }
        // (An excluded draw between two equal values lets them follow each other.)
        expectBlocksDistinct(out, 4);
    }
    // Two values alternate.
    random_seed(8);
    std::vector<u16> out;
    generate_random_values(9, 2, out);
    EXPECT_EQ(out.size(), 9u);
    expectNoRepeats(out);
    EXPECT_TRUE(log.messages().empty());
}

TEST(RoomFuncs, RandomValuesOfCountZeroStillDraw)
{
    random_seed(21);
    // Skips one draw so that second holds the generator's next value after it. The call with count
    // 0 must empty the list and still use up that one draw.
    random_int();
    const int second = random_int();
    random_seed(21);
    std::vector<u16> out{1, 2, 3};
    generate_random_values(0, 5, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(random_int(), second);
}

TEST(RoomFuncs, RandomValuesFollowTheGeneratorsDraws)
{
    // Replays the draws by hand: with n = 4, each draw mod 4 that differs from the one before
    // is taken while it is new in its block of four.
    random_seed(1234);
    // Far more draws than ten values should need, as repeats are thrown away; the assertion after
    // the loop tells if they ever ran out.
    std::vector<int> draws(200);
    for (int& d : draws)
        d = random_int() % 4;
    std::vector<u16> expected;
    // No remainder equals -1, so the first draw is not taken for a repeat.
    int previous = -1;
    std::set<int> block;
    for (const int d : draws) {
        if (expected.size() == 10)
            break;
        if (d == previous)
            continue;
        // Remembered even if the block already holds the value. Draws 2 2 0 2 1 3 3 1 give 2, 0,
        // 1, 3, 1: the second 2 and second 3 are repeats, the third 2 is already in the block, and
        // the last 1 opens a new block.
        previous = d;
        // A full block is emptied only when the next differing draw arrives, and before the
        // insert; otherwise no value could be added after the fourth.
        if (block.size() == 4)
            block.clear();
        if (block.insert(d).second)
            expected.push_back(static_cast<u16>(d));
    }
    ASSERT_EQ(expected.size(), 10u);

    random_seed(1234);
    std::vector<u16> out;
    generate_random_values(10, 4, out);
    EXPECT_EQ(out, expected);
}

TEST(RoomFuncs, ImpossibleRandomRequestsEndWithWhatTheyCouldPlace)
{
    const std::vector<u16> none;
    const std::vector<u16> all{0, 1, 2};
    // For n = 3 this list is as long as the range but rules out only 0. Subtracting its length
    // from n would leave no usable value and wrongly end the request.
    const std::vector<u16> twice{0, 0, 7};
    const std::vector<u16> allButOne{0};
    // A single usable value cannot follow itself, which is why two values from a range of one stop
    // after the first. The logged range ends at n - 1, hence "from 0 to -6" for n = -5, and a
    // negative count is reported too, while a count of zero is not.
    const struct {
        int count, n;
        const std::vector<u16>& excluded;
        std::size_t placed;
        const char* line;  // null: nothing logged
    } cases[] = {
        {2, 1, none, 1, "generate_random_values: 1 of 2 values placed (from 0 to 0, 0 excluded)"},
        {1, 1, none, 1, nullptr},
        {3, 0, none, 0, "generate_random_values: 0 of 3 values placed (from 0 to -1, 0 excluded)"},
        {0, 0, none, 0, nullptr},
        {4, -5, none, 0, "generate_random_values: 0 of 4 values placed (from 0 to -6, 0 excluded)"},
        {3, 3, all, 0, "generate_random_values: 0 of 3 values placed (from 0 to 2, 3 excluded)"},
        {-2, 3, none, 0, "generate_random_values: 0 of -2 values placed (from 0 to 2, 0 excluded)"},
        // One usable value of two: the draws alternate with the excluded one, so it comes every
        // time.
        {3, 2, allButOne, 3, nullptr},
        // Repeated and out-of-range exclusions count once or not at all.
        {8, 3, twice, 8, nullptr},
        // Beyond the generator's range only what it can draw is usable.
        {5, 40000, none, 5, nullptr},
    };
    for (const auto& c : cases) {
        LogCapture log;
        random_seed(17);
        std::vector<u16> out{42};
        generate_random_values(c.count, c.n, out, c.excluded);
        EXPECT_EQ(out.size(), c.placed) << c.count << " of " << c.n;
        for (const u16 v : out) {
            // With n = 40000 the bound is the generator's, whose largest draw is 32767. For n of
            // zero or less the list is empty and the loop does not run.
            EXPECT_LT(v, std::min(c.n, 32768));
            EXPECT_EQ(std::count(c.excluded.begin(), c.excluded.end(), v), 0);
        }
        const auto lines = log.messages();
        // The failure text may call lines.front() because the streamed part is evaluated only when
        // the expectation fails, that is, when there is a line.
        if (c.line)
            EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.count << " of " << c.n;
        else
            EXPECT_TRUE(lines.empty()) << c.count << " of " << c.n << ": " << lines.front();
    }

    // With 0 excluded twice, the usable values 1 and 2 alternate in blocks of two.
    random_seed(17);
    std::vector<u16> out;
    generate_random_values(8, 3, out, twice);
    expectBlocksDistinct(out, 2);
}

// --- Transform ---

TEST(RoomFuncs, TransformFollowsTheRoomsOffsetAndScale)
{
    aVector2 offset{10, 20};
    aVector2 scale{2, 0.5f};
    // The transform keeps the two addresses, not the values, so offset and scale must outlive it.
    const cRoomTransform transform(&offset, &scale);

    // A position is scaled and then moved: 3 * 2 + 10 = 16 and 4 * 0.5 + 20 = 22. ToRoom undoes
    // the steps in reverse order.
    aVector2 p = transform.ToScreen(3, 4);
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, 22);
    p = transform.ToRoom(16, 22);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 4);
    // Sizes are scaled without the offset: 30 * 2 = 60 and 40 * 0.5 = 20.
    p = transform.SizeToScreen(30, 40);
    EXPECT_EQ(p.x, 60);
    EXPECT_EQ(p.y, 20);
    p = transform.SizeToRoom(60, 20);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    // The corner converts as a position, -4 * 2 + 10 = 2, and the width as a size, 5 * 2 = 10.
    const cRoomTransform::Rect r = transform.RectToScreen({-4, 8, 5, 6});
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.y, 24);
    EXPECT_EQ(r.width, 10);
    EXPECT_EQ(r.height, 3);

    // The room moves and zooms; the transform follows.
    offset = {-100, 0};
    // Written to the variables only; the same transform must now give 200 * 0.75 - 100 = 50 and 80
    // * 1.25 = 100.
    scale = {0.75f, 1.25f};
    p = transform.ToScreen(200, 80);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 100);

    const struct {
        float x, y;
    } points[] = {{0, 0}, {123.25f, -7.5f}, {1024, 768}, {-3000.5f, 0.125f}};
    for (const auto& point : points) {
        const aVector2 screen = transform.ToScreen(point.x, point.y);
        const aVector2 back = transform.ToRoom(screen.x, screen.y);
        // Compared with a small tolerance, as scaling by 0.75 and back may round.
        EXPECT_FLOAT_EQ(back.x, point.x);
        EXPECT_FLOAT_EQ(back.y, point.y);
        const aVector2 size = transform.SizeToRoom(transform.SizeToScreen(point.x, point.y).x, transform.SizeToScreen(point.x, point.y).y);
        EXPECT_FLOAT_EQ(size.x, point.x);
        EXPECT_FLOAT_EQ(size.y, point.y);
    }
}

// --- Save blobs ---

// The rooms manager as the blob readers see it: items by (room, item), and every look-up kept.
class FakeRooms : public CRoomItemLookup {
public:
    virtual ~FakeRooms() = default;
    bool RoomHasItem(const std::string& room, const std::string& item) const override
    {
        return items.count({room, item}) > 0;
    }
    CSpyItem* GetRoomItem(const std::string& room, const std::string& item) override
    {
        // Recorded before the search, so look-ups that find nothing are listed as well.
        // RoomHasItem leaves no trace here.
        lookups.push_back(room + ":" + item);
        const auto found = items.find({room, item});
        return found == items.end() ? nullptr : found->second;
    }

    std::map<std::pair<std::string, std::string>, CSpyItem*> items;
    std::vector<std::string> lookups;
};

// Stand-ins for items the readers only pass on; never dereferenced.
struct Tokens {
    // Gives the address of a slot as an item pointer. The addresses differ, which is all that
    // comparing pointers needs, and no item has to be built.
    CSpyItem* operator[](std::size_t i) { return reinterpret_cast<CSpyItem*>(&storage[i]); }
    struct alignas(CSpyItem) Slot {
        unsigned char bytes[sizeof(CSpyItem)];
    };
    Slot storage[4];
};

class BlobTest : public ::testing::Test {
protected:
    // KEY exists in two rooms, so a reader that ignored the room name would return the wrong
    // token. The fourth token is registered nowhere and marks outputs that were not written.
    BlobTest()
    {
        rooms.items[{"attic", "KEY"}] = tokens[0];
        rooms.items[{"attic", "GEAR"}] = tokens[1];
        rooms.items[{"cellar", "KEY"}] = tokens[2];
    }
    FakeRooms rooms;
    Tokens tokens;
};

TEST_F(BlobTest, ReferencesResolveOnlyWithBothNames)
{
    // A reference is the item's name and then the room's, each ended by a zero byte. If either is
    // empty the reference means no item, but both names are still read to the end.
    const struct {
        std::string_view blob;
        int token;  // -1: no item
        std::vector<std::string> lookups;
    } cases[] = {
        {{"KEY\0attic\0", 10}, 0, {"attic:KEY"}},
        {{"KEY\0cellar\0", 11}, 2, {"cellar:KEY"}},
        {{"KEY\0garden\0", 11}, -1, {"garden:KEY"}},  // unknown room: the look-up says no
        {{"\0\0", 2}, -1, {}},
        {{"KEY\0\0", 5}, -1, {}},                     // no room name: no look-up
        {{"\0attic\0", 7}, -1, {}},
    };
    for (const auto& c : cases) {
        rooms.lookups.clear();
        const Bytes blob = bytes(c.blob);
        aByteReader in(blob.data(), blob.size());
        // Starts as the unregistered token, so a null result shows that the reader really wrote
        // it.
        CSpyItem* item = tokens[3];
        ASSERT_TRUE(load_item_ref(rooms, in, item));
        EXPECT_EQ(item, c.token < 0 ? nullptr : tokens[static_cast<std::size_t>(c.token)]);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(rooms.lookups, c.lookups);
    }
}

TEST_F(BlobTest, ListsAndMapsAreWrittenWithTheirCountsAndKeysInOrder)
{
    Bytes list;
    aByteWriter listOut(list);
    save_item_list(listOut, {nullptr, nullptr});
    // A null item is written as two empty names, two zero bytes, so two of them take four bytes
    // after the count.
    EXPECT_EQ(list, withCount(2, {"\0\0\0\0", 4}));

    Bytes map;
    aByteWriter mapOut(map);
    // Given as b, a but expected as a, b: the map sorts its keys, so equal maps give equal bytes.
    save_item_map(mapOut, {{"b", nullptr}, {"a", nullptr}});
    EXPECT_EQ(map, withCount(2, {"a\0\0\0b\0\0\0", 8}));

    Bytes empty;
    aByteWriter emptyOut(empty);
    save_item_list(emptyOut, {});
    save_item_map(emptyOut, {});
    // An empty list and an empty map each leave just their four-byte count of zero.
    EXPECT_EQ(empty, Bytes(8, 0));
}

TEST_F(BlobTest, ListsAndMapsLoadInOrderAndGoOnPastUnknownItems)
{
    const Bytes blob = [] {
        Bytes out = withCount(4, {"KEY\0attic\0\0\0NONE\0attic\0GEAR\0attic\0", 34});
        // The keys are deliberately out of order. The reader must not rely on sorted keys, and the
        // look-ups checked at the end follow the order of the blob, not of the map.
        const Bytes map = withCount(3, {"z\0KEY\0cellar\0a\0\0\0m\0GEAR\0nowhere\0", 32});
        out.insert(out.end(), map.begin(), map.end());
        out.push_back(0x5A);  // what follows the blobs
        return out;
    }();
    aByteReader in(blob.data(), blob.size());

    // Loading replaces what the list held; the old token must not appear in the result, and
    // likewise "old" in the map below.
    std::vector<CSpyItem*> list{tokens[3]};
    ASSERT_TRUE(load_item_list(rooms, in, list));
    EXPECT_EQ(list, (std::vector<CSpyItem*>{tokens[0], nullptr, nullptr, tokens[1]}));

    std::map<std::string, CSpyItem*> map{{"old", tokens[3]}};
    ASSERT_TRUE(load_item_map(rooms, in, map));
    EXPECT_EQ(map, (std::map<std::string, CSpyItem*>{{"a", nullptr}, {"m", nullptr}, {"z", tokens[2]}}));

    // The byte after the blobs must come next, which shows that unknown and empty references used
    // up exactly their own bytes.
    u8 next = 0;
    EXPECT_TRUE(in.readU8(next));
    EXPECT_EQ(next, 0x5A);
    EXPECT_EQ(rooms.lookups, (std::vector<std::string>{"attic:KEY", "attic:NONE", "attic:GEAR", "cellar:KEY", "nowhere:GEAR"}));
}

TEST_F(BlobTest, ShortBlobsFailAndLeaveTheOutputAsItWas)
{
    const Bytes list = withCount(2, {"KEY\0attic\0GEAR\0attic\0", 21});
    const Bytes map = withCount(2, {"k\0KEY\0attic\0l\0GEAR\0attic\0", 25});
    // Tries each shorter length, so the cut falls within the count, within a name and between two
    // entries. Even when the first entry was read whole, the caller's list must stay untouched.
    for (std::size_t size = 0; size < list.size(); ++size) {
        aByteReader in(list.data(), size);
        std::vector<CSpyItem*> out{tokens[3]};
        EXPECT_FALSE(load_item_list(rooms, in, out)) << size;
        EXPECT_TRUE(in.failed());
        EXPECT_EQ(out, std::vector<CSpyItem*>{tokens[3]}) << size;
    }
    for (std::size_t size = 0; size < map.size(); ++size) {
        aByteReader in(map.data(), size);
        std::map<std::string, CSpyItem*> out{{"old", tokens[3]}};
        EXPECT_FALSE(load_item_map(rooms, in, out)) << size;
        EXPECT_TRUE(in.failed());
        EXPECT_EQ(out.size(), 1u) << size;
    }
    // All four bytes are needed, the last zero included: a name whose end is missing counts as a
    // failure, not as a shorter name.
    for (std::size_t size = 0; size < 4; ++size) {
        const Bytes ref = bytes({"K\0a\0", 4});
        aByteReader in(ref.data(), size);
        CSpyItem* item = tokens[3];
        EXPECT_FALSE(load_item_ref(rooms, in, item));
        EXPECT_EQ(item, tokens[3]);
    }
}

TEST_F(BlobTest, CountsBeyondTheBytesLeftFailBeforeAnythingIsRead)
{
    // Each list entry takes at least 2 bytes and each map entry 3: a count that cannot fit
    // fails at once, however large (a negative int32 reads as a huge count).
    const struct {
        // Three list entries need 6 bytes, three map entries 9, so 6 bytes of padding suit only
        // the list. INT_MIN read as unsigned is 2^31; doubled in 32 bits it would wrap to 0 and
        // seem to fit, so the check must not overflow.
        i32 count;
        std::size_t padding;
        bool listFits, mapFits;
    } cases[] = {
        {3, 6, true, false},
        {3, 9, true, true},
        {4, 6, false, false},
        {-1, 64, false, false},
        {0x7FFFFFFF, 64, false, false},
        {INT_MIN, 64, false, false},
    };
    for (const auto& c : cases) {
        const Bytes blob = withCount(c.count, std::string(c.padding, '\0'));
        {
            aByteReader in(blob.data(), blob.size());
            std::vector<CSpyItem*> out;
            EXPECT_EQ(load_item_list(rooms, in, out), c.listFits) << c.count << " in " << c.padding;
            if (!c.listFits) {
                // A refused count is not consumed either: the reader still stands before its four
                // bytes.
                EXPECT_EQ(in.position(), 0u);
            }
        }
        {
            // Needs its own reader, because the list above may have moved the first one.
            aByteReader in(blob.data(), blob.size());
            std::map<std::string, CSpyItem*> out;
            EXPECT_EQ(load_item_map(rooms, in, out), c.mapFits) << c.count << " in " << c.padding;
            if (!c.mapFits) {
                EXPECT_EQ(in.position(), 0u);
            }
        }
    }
    // Holds for the counts that fit too: their entries are all zero bytes, thus empty names that
    // cause no look-up.
    EXPECT_TRUE(rooms.lookups.empty());
}

} // namespace
