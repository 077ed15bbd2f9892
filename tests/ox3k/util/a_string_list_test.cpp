/*
 * Tests how aStringList cuts a text or a file into lines, walks them with its cursor and bounds
 * what it accepts. Most checks go through split or walk, which turn a list into a plain vector to
 * compare whole. The tests that expect log messages use a fixture with its own log file, since
 * truncated lines and refused files are reported there.
 */
#include "ox3k/util/a_string_list.h"

#include "ox3k/util/a_log.h"
#include "temp_dir.h"
#include "zip_bomb.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using namespace std::string_literals;

// Rewinds the list first, so the result doesn't depend on where the cursor stood, and leaves the
// cursor past the end. It relies on isEnd, not getCount, because the count stops at 65535 while
// the lines go on.
std::vector<std::string> walk(aStringList& list)
{
    std::vector<std::string> out;
    for (list.first(); !list.isEnd(); list.next())
        out.push_back(list.getLine());
    return out;
}

std::vector<std::string> split(const std::string& text)
{
    aStringList list;
    list.setText(text.data(), static_cast<u32>(text.size()));
    return walk(list);
}

class StringListLogTest : public ::testing::Test {
protected:
    // ASSERT_TRUE returns from the function it stands in, which a constructor doesn't allow, so
    // the log is opened here.
    void SetUp() override { ASSERT_TRUE(a_log_open(m_log)); }
    void TearDown() override { a_log_close(); }
    // The messages written so far, time stamps stripped.
    std::vector<std::string> logged() const
    {
        return testing_support::logMessages(m_log);
    }
    TempDir m_dir;
    // Built from m_dir, so it must stay declared after it.
    std::string m_log = m_dir / "test.log";
};

struct SplitCase {
    const char* name;
    // A std::string rather than a C string, so that a case can carry zero bytes; those cases use
    // the s suffix to keep the bytes after the zero.
    std::string text;
    std::vector<std::string> lines;
};

TEST(StringList, SplitsOnEveryRunOfLineBreaks)
{
    // A run of CR and LF in any mix ends one line, and a run at the end of the text adds no empty
    // line after it. Only a run at the very start yields an empty line: "\r\na" gives "" and "a".
    // A zero byte cuts the text of its own line only: in "x\n\0yz\nw" the second line is "" and
    // "w" still follows.
    const SplitCase cases[] = {
        {"empty text", "", {}},
        {"no break at all", "a", {"a"}},
        {"one trailing break", "a\n", {"a"}},
        {"trailing run", "a\r\n\r\n\n", {"a"}},
        {"blank lines vanish", "a\r\n\r\nb", {"a", "b"}},
        {"leading break gives an empty first line", "\r\na", {"", "a"}},
        {"leading LF alone", "\na\nb", {"", "a", "b"}},
        {"only breaks give one empty line", "\r\n\n\r\r", {""}},
        {"CR alone, LF alone, LF CR, CR LF", "a\rb\nc\n\rd\r\ne", {"a", "b", "c", "d", "e"}},
        {"blanks and tabs are kept", "  a \t\n\tb ", {"  a \t", "\tb "}},
        {"a UTF-8 signature stays in the first line", "\xEF\xBB\xBFkey\nx", {"\xEF\xBB\xBFkey", "x"}},
        {"a zero byte ends the line's text", "ab\0cd\nef"s, {"ab", "ef"}},
        {"a zero byte at the start leaves an empty line", "x\n\0yz\nw"s, {"x", "", "w"}},
        {"a zero byte in the last line", "x\n\0"s, {"x", ""}},
        {"high bytes are plain bytes", "\xC0\xFF\n\x01", {"\xC0\xFF", "\x01"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.text), c.lines) << c.name;
}

TEST(StringList, WalkAndCursor)
{
    // A list without lines is at its end but not at its first line, and reading it gives an empty
    // string.
    aStringList list;
    EXPECT_EQ(list.getCount(), 0);
    list.first();
    EXPECT_TRUE(list.isEnd());
    EXPECT_FALSE(list.isFirst());
    EXPECT_EQ(list.getLine(), "");

    const std::string text = "one\ntwo\nthree";
    list.setText(text.data(), static_cast<u32>(text.size()));
    EXPECT_EQ(list.getCount(), 3);
    // setText leaves the cursor on the first line.
    EXPECT_TRUE(list.isFirst());
    EXPECT_EQ(list.getLine(), "one");
    list.next();
    EXPECT_FALSE(list.isFirst());
    EXPECT_EQ(list.getLine(), "two");
    // From "two" the first step reaches "three" and the second goes past the end.
    list.next();
    list.next();
    EXPECT_TRUE(list.isEnd());
    list.next();  // no effect past the end
    EXPECT_TRUE(list.isEnd());
    EXPECT_EQ(list.getLine(), "");
    list.first();
    EXPECT_EQ(list.getLine(), "one");

    // A new text replaces the old lines.
    list.setText("x", 1);
    EXPECT_EQ(walk(list), std::vector<std::string>{"x"});
    list.clear();
    EXPECT_EQ(list.getCount(), 0);
    list.first();
    EXPECT_TRUE(list.isEnd());
    // A null text gives an empty list whatever length is stated.
    list.setText(nullptr, 5);
    EXPECT_EQ(list.getCount(), 0);
}

TEST(StringList, CountSaturatesAtSixteenBits)
{
    std::string text;
    // 70000 lines exceed what 16 bits hold. The count must stay at 65535 instead of wrapping to
    // 4464, and the walk must still find every line.
    for (int i = 0; i < 70000; ++i)
        text += "x\n";
    aStringList list;
    list.setText(text.data(), static_cast<u32>(text.size()));
    EXPECT_EQ(list.getCount(), 65535);
    EXPECT_EQ(walk(list).size(), 70000u);
}

TEST_F(StringListLogTest, LinesKeepAtMost1023Bytes)
{
    // Exactly at the limit, so nothing is cut or logged, with or without a break after it.
    const std::string exact(1023, 'a');
    EXPECT_EQ(split(exact + "\n" + exact), (std::vector<std::string>{exact, exact}));
    EXPECT_TRUE(logged().empty());

    // One byte over: cut to 1023, the rest up to the break dropped, one log line per long line;
    // the lines after it are untouched.
    const std::string over = std::string(1023, 'b') + "c";
    const std::string huge(5000, 'd');
    EXPECT_EQ(split(over + "\r\nnext\n" + huge), (std::vector<std::string>{std::string(1023, 'b'), "next", std::string(1023, 'd')}));
    EXPECT_EQ(logged(), (std::vector<std::string>{"aStringList. Long string", "aStringList. Long string"}));
}

TEST_F(StringListLogTest, LoadsFilesAndReportsMissingOnes)
{
    testing_support::writeFile(m_dir / "list.txt", "first\r\n\r\nsecond\n");
    testing_support::writeFile(m_dir / "empty.txt", "");
    // The constructor loads the file and leaves the cursor on the first line, as setText does.
    aStringList list(m_dir / "list.txt");
    EXPECT_TRUE(list.isFirst());
    EXPECT_EQ(walk(list), (std::vector<std::string>{"first", "second"}));

    list.loadFile(m_dir / "empty.txt");
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_TRUE(logged().empty());

    // Filled beforehand so that a count of 0 proves the failed load emptied the list.
    list.setText("stale", 5);
    list.loadFile(m_dir / "missing.txt");
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_EQ(logged(), std::vector<std::string>{"file_readFullAndMalloc. Error open file: " + (m_dir / "missing.txt")});
}

// Each line costs a string: a file is refused before it is read when it is larger than a list
// can need, whether it lies on disk (a sparse file states any size and takes no room) or in an
// archive (255 MB of short lines pack into about 250 KB, under the file server's member limit,
// and would take gigabytes as strings).
TEST_F(StringListLogTest, FilesLargerThanAListCanNeedAreRefusedUnread)
{
    // The expected sizes and messages below spell this limit out as 4194304, so a change to it has
    // to be made there too.
    ASSERT_EQ(aStringList::kMaxFileBytes, 4u << 20);
    std::string lines;
    // Two bytes a turn divide the limit evenly, so the file ends exactly on it, with 2097152
    // lines.
    while (lines.size() < aStringList::kMaxFileBytes)
        lines += "a\n";
    testing_support::writeFile(m_dir / "exact.list", lines);
    testing_support::writeFile(m_dir / "over.list", "");
    std::filesystem::resize_file(std::filesystem::path(m_dir / "over.list"), aStringList::kMaxFileBytes + 1);
    const std::string bomb = testing_support::deflateBomb(255u << 20, "a\n", "big.list");
    ASSERT_LT(bomb.size(), 300u << 10);
    testing_support::writeFile(m_dir / "Lists.zip", bomb);

    const std::string tooLarge = "file_readFullAndMalloc. File too large: ";
    const std::string failed = "file_readFullAndMalloc. Error open file: ";
    // Each case sets a file against the caller's limit. A smaller limit is obeyed, as 100 is for
    // exact.list, but a larger one can't lift the list's own: over.list with a limit of 1 << 40 is
    // still refused at 4194304.
    struct Case {
        std::string name;
        u64 maxBytes;
        u64 size;  // loadFile's result
        u16 count;
        std::vector<std::string> log;
    } cases[] = {
        {"exact.list", aStringList::kMaxFileBytes, 4u << 20, 65535, {}},
        {"exact.list", 100, 4u << 20, 0, {tooLarge + (m_dir / "exact.list") + " (4194304 bytes, limit 100)", failed + (m_dir / "exact.list")}},
        {"over.list", aStringList::kMaxFileBytes, (4u << 20) + 1, 0,
            {tooLarge + (m_dir / "over.list") + " (4194305 bytes, limit 4194304)", failed + (m_dir / "over.list")}},
        {"over.list", u64{1} << 40, (4u << 20) + 1, 0,
            {tooLarge + (m_dir / "over.list") + " (4194305 bytes, limit 4194304)", failed + (m_dir / "over.list")}},
        {"Lists/big.list", aStringList::kMaxFileBytes, 255u << 20, 0,
            {"file_readFullAndMalloc. Archive member too large: " + (m_dir / "Lists/big.list") + " (267386880 bytes, limit 4194304)",
                failed + (m_dir / "Lists/big.list")}},
    };
    // Each case lists only its own messages, so seen moves on with every newLogMessages call in
    // the loop.
    std::size_t seen = testing_support::logMessages(m_log).size();
    for (const Case& c : cases) {
        aStringList list;
        list.setText("stale", 5);
        // The result is the file's full size even when it is refused, so a caller has to look at
        // the count to tell whether lines were loaded.
        EXPECT_EQ(list.loadFile(m_dir / c.name, c.maxBytes), c.size) << c.name;
        EXPECT_EQ(list.getCount(), c.count) << c.name;
        EXPECT_EQ(testing_support::newLogMessages(m_log, seen), c.log) << c.name;
    }
}

} // namespace
