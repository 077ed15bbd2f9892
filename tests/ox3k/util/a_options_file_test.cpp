#include "ox3k/util/a_options_file.h"

#include "ox3k/util/a_log.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::writeFile;
using Lines = std::vector<std::string>;

aOptionsFile parse(const std::string& text)
{
    aOptionsFile file;
    file.loadText(text.data(), static_cast<u32>(text.size()), "mem.ini");
    return file;
}

// The whole file as the walk sees it: "[name]" per section, then "key|value" per pair.
Lines dump(aOptionsFile& file)
{
    Lines out;
    for (file.firstSection(); !file.isSectionsEnd(); file.nextSection()) {
        out.push_back("[" + file.getSectionName() + "]");
        for (file.firstKey(); !file.isKeysEnd(); file.nextKey())
            out.push_back(file.getKeyName() + "|" + file.getKeyValue());
    }
    return out;
}

class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(a_log_open(m_log)); }
    void TearDown() override { a_log_close(); }
    // The messages written since the last call, time stamps stripped.
    Lines logged()
    {
        return testing_support::newLogMessages(m_log, m_seen);
    }
    std::string file(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir / name;
        writeFile(path, text);
        return path;
    }
    TempDir m_dir;
    std::string m_log = m_dir / "test.log";
    std::size_t m_seen = 0;
};

struct ParseCase {
    const char* name;
    std::string text;
    Lines sections;  // as dump() gives them
    Lines log;
};

TEST_F(OptionsFileTest, LineSyntax)
{
    const std::string incorrect = "aOptionsFile. Incorrect file: mem.ini";
    const ParseCase cases[] = {
        {"blanks around =", "[S]\nkey = value", {"[S]", "key|value"}, {}},
        {"no blanks", "[S]\nkey=value", {"[S]", "key|value"}, {}},
        {"the = is optional", "[S]\nkey value", {"[S]", "key|value"}, {}},
        {"doubled =", "[S]\nkey == value", {"[S]", "key|value"}, {}},
        {"blank = blank = value", "[S]\nkey = = value", {"[S]", "key|value"}, {}},
        {"a key alone", "[S]\nkey", {"[S]", "key|"}, {}},
        {"an empty value", "[S]\nName=", {"[S]", "Name|"}, {}},
        {"';' ends the value, blanks before it stay", "[S]\nName = Big Room ; comment", {"[S]", "Name|Big Room "}, {}},
        {"';' right after the =", "[S]\nk =;x", {"[S]", "k|"}, {}},
        {"an = inside the value stays", "[S]\nk = a=b c", {"[S]", "k|a=b c"}, {}},
        {"the key runs to the first blank", "[S]\nmy key = v", {"[S]", "my|key = v"}, {}},
        {"a tab is part of the key", "[S]\n\tkey\t= v", {"[S]", "\tkey\t|v"}, {}},
        {"leading blanks are skipped", "  [S]\n   k = v\n", {"[S]", "k|v"}, {}},
        {"a key may be empty", "[S]\n= v", {"[S]", "|v"}, {}},
        {"comments", "[S]\n; note\n     ; indented note\n;k=v", {"[S]"}, {}},
        {"a '#' line that is no include is a key", "[S]\n#define X 1", {"[S]", "#define|X 1"}, {}},
        {"a section without ']'", "[Room\nk=v", {"[Room]", "k|v"}, {}},
        {"the rest after ']' is ignored", "[Room] ; x = y\n[A]b]", {"[Room]", "[A]"}, {}},
        {"an empty section name", "[]\nk", {"[]", "k|"}, {}},
        {"sections and keys keep letter case", "[s]\n[S]\nK=1\nk=2", {"[s]", "[S]", "K|1", "k|2"}, {}},
        {"duplicate sections stay, in order", "[G]\na=1\n[H]\n[G]\na=2", {"[G]", "a|1", "[H]", "[G]", "a|2"}, {}},
        {"duplicate keys stay, in order", "[G]\na=1\na=2", {"[G]", "a|1", "a|2"}, {}},
        {"keys before any section are dropped, each logged",
         "a=1\nb\n[S]\nc=3",
         {"[S]", "c|3"},
         {incorrect, incorrect}},
        {"CR, LF and their runs end lines", "\r\n[S]\r\r\na=1\rb=2\n\r\n\nc=3\r\n", {"[S]", "a|1", "b|2", "c|3"}, {}},
        {"no signature is recognised", "\xEF\xBB\xBF[S]\nk=v", {}, {incorrect, incorrect}},
        {"empty text", "", {}, {}},
    };
    for (const auto& c : cases) {
        aOptionsFile f = parse(c.text);
        EXPECT_EQ(dump(f), c.sections) << c.name;
        EXPECT_EQ(logged(), c.log) << c.name;
    }
}

TEST_F(OptionsFileTest, LinesOf1023And1024Bytes)
{
    // A line keeps 1023 bytes: the value of "k=" + 1021 bytes is whole, one byte more is cut.
    const std::string fits = "k=" + std::string(1021, 'v');
    const std::string over = "k=" + std::string(1021, 'w') + "X; comment";
    const std::string longName = "[" + std::string(1030, 'n') + "]";
    aOptionsFile f = parse("[S]\n" + fits + "\n" + over + "\n" + longName + "\nafter=1");
    EXPECT_EQ(dump(f), (Lines{"[S]", "k|" + std::string(1021, 'v'), "k|" + std::string(1021, 'w'), "[" + std::string(1022, 'n') + "]", "after|1"}));
    EXPECT_EQ(logged(), (Lines{"aStringList. Long string", "aStringList. Long string"}));
}

TEST_F(OptionsFileTest, WalkingSections)
{
    aOptionsFile f = parse("[G]\n[H]\n[G]\nk=v");
    // Loading makes the first section current.
    EXPECT_EQ(f.getSectionName(), "G");
    f.nextSection();
    EXPECT_EQ(f.getSectionName(), "H");
    f.nextSection();
    f.nextSection();
    EXPECT_TRUE(f.isSectionsEnd());
    EXPECT_EQ(f.getSectionName(), "");
    f.nextSection();  // no effect past the end
    EXPECT_TRUE(f.isSectionsEnd());

    // selectSection finds the first of duplicates; a miss keeps the current section.
    EXPECT_TRUE(f.selectSection("H"));
    EXPECT_FALSE(f.selectSection("h"));
    EXPECT_EQ(f.getSectionName(), "H");
    EXPECT_TRUE(f.selectSection("G"));
    EXPECT_EQ(f.getKeysCount(), 0);
    EXPECT_FALSE(f.isKeyExist("k"));

    aOptionsFile empty = parse("; nothing");
    EXPECT_TRUE(empty.isSectionsEnd());
    empty.firstSection();
    EXPECT_TRUE(empty.isSectionsEnd());
    EXPECT_FALSE(empty.selectSection(""));
    EXPECT_TRUE(logged().empty());
}

TEST_F(OptionsFileTest, WalkingKeys)
{
    aOptionsFile none;
    EXPECT_FALSE(none.firstKey());
    EXPECT_TRUE(none.isKeysEnd());
    EXPECT_FALSE(none.nextKey());
    EXPECT_EQ(none.getKeysCount(), 0);
    EXPECT_EQ(none.getKeyName(), "");
    EXPECT_EQ(none.getKeyValue(), "");

    aOptionsFile f = parse("[A]\na=1\nb=2\n[B]\n[C]\nc=3");
    // Loading does not set the current key.
    EXPECT_TRUE(f.isKeysEnd());
    EXPECT_EQ(f.getKeysCount(), 2);
    ASSERT_TRUE(f.firstKey());
    EXPECT_EQ(f.getKeyName(), "a");
    EXPECT_EQ(f.getKeyValue(), "1");
    EXPECT_TRUE(f.nextKey());
    EXPECT_EQ(f.getKeyName(), "b");
    // The step that reaches the end still succeeds; the next one does not.
    EXPECT_TRUE(f.nextKey());
    EXPECT_TRUE(f.isKeysEnd());
    EXPECT_EQ(f.getKeyName(), "");
    EXPECT_EQ(f.getKeyValue(), "");
    EXPECT_FALSE(f.nextKey());

    // A section without keys: firstKey succeeds at the end.
    ASSERT_TRUE(f.selectSection("B"));
    EXPECT_TRUE(f.firstKey());
    EXPECT_TRUE(f.isKeysEnd());

    // Selecting a section leaves the key where it was: it belongs to its own section.
    ASSERT_TRUE(f.selectSection("A"));
    ASSERT_TRUE(f.firstKey());
    ASSERT_TRUE(f.nextKey());
    ASSERT_TRUE(f.selectSection("C"));
    EXPECT_TRUE(f.isKeysEnd());
    ASSERT_TRUE(f.selectSection("A"));
    EXPECT_EQ(f.getKeyName(), "b");
}

TEST_F(OptionsFileTest, CountOfKeysSaturatesAtSixteenBits)
{
    std::string text = "[S]\n";
    for (int i = 0; i < 70000; ++i)
        text += "k\n";
    aOptionsFile f = parse(text);
    EXPECT_EQ(f.getKeysCount(), 65535);
}

TEST_F(OptionsFileTest, ValueQueriesAndTheirLogLines)
{
    aOptionsFile f = parse("[G]\na=1\na=2\n[H]\nh=x\n[G]\nb=3\n[%s]\n%d=5");
    EXPECT_EQ(f.getValue("G", "a"), "1");
    EXPECT_EQ(f.getValue("%s", "%d"), "5");
    EXPECT_TRUE(logged().empty());
    // Only the first section of a name is searched.
    EXPECT_EQ(f.getValue("G", "b"), "");
    EXPECT_EQ(f.getValue("X", "a"), "");
    EXPECT_EQ(f.getValue("%s", "%n"), "");
    EXPECT_EQ(logged(), (Lines{"aOptionsFile. Cannot find key: [G].b", "aOptionsFile. Cannot find section: [X]", "aOptionsFile. Cannot find key: [%s].%n"}));

    // isExist looks in every section of the name and never logs.
    EXPECT_TRUE(f.isExist("G", "b"));
    EXPECT_TRUE(f.isExist("G", "a"));
    EXPECT_FALSE(f.isExist("G", "h"));
    EXPECT_FALSE(f.isExist("X", "a"));

    // The current section is the first one.
    EXPECT_EQ(f.getKey("a"), "1");
    EXPECT_TRUE(f.isKeyExist("a"));
    EXPECT_FALSE(f.isKeyExist("b"));
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(f.getKey("%s"), "");
    EXPECT_EQ(logged(), Lines{"aOptionsFile. Cannot find key \"%s\" in current section!"});

    for (f.firstSection(); !f.isSectionsEnd(); f.nextSection()) {
    }
    EXPECT_EQ(f.getKey("a"), "");
    EXPECT_FALSE(f.isKeyExist("a"));
    EXPECT_EQ(logged(), Lines{"aOptionsFile. Error get key \"a\" from unspecified current section!"});
}

TEST_F(OptionsFileTest, IntegerGetters)
{
    struct IntCase {
        const char* value;
        int expected;
    };
    const IntCase cases[] = {
        {"42", 42},          {"-7", -7},       {"+5", 5},   {"12px", 12},
        {"3.9", 3},          {"abc", 0},       {"", 0},     {"0x10", 0},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"007", 7}, {"-", 0},
    };
    for (const auto& c : cases) {
        aOptionsFile f = parse(std::string("[S]\nv=") + c.value);
        EXPECT_EQ(f.getInt("S", "v"), c.expected) << c.value;
        EXPECT_EQ(f.getKeyInt("v"), c.expected) << c.value;
    }
    EXPECT_TRUE(logged().empty());

    aOptionsFile f = parse("[S]\nv=1");
    EXPECT_EQ(f.getInt("S", "missing"), 0);
    EXPECT_EQ(logged(), Lines{"aOptionsFile. Cannot find key: [S].missing"});
    EXPECT_EQ(f.getKeyInt("missing"), 0);
    EXPECT_EQ(logged(), Lines{"aOptionsFile. Cannot find key \"missing\" in current section!"});
}

TEST(OptionsFileSplit, SplitListCutsAtRunsOfCommasAndBlanks)
{
    struct SplitCase {
        std::string text;
        Lines tokens;
    };
    const SplitCase cases[] = {
        {"a, b,,c  d", {"a", "b", "c", "d"}},
        {"", {}},
        {" ,, , ", {}},
        {"single", {"single"}},
        {",lead,trail,", {"lead", "trail"}},
        {"tab\tstays;semi", {"tab\tstays;semi"}},
        {std::string("a,b\0c,d", 7), {"a", "b"}},
    };
    for (const auto& c : cases) {
        Lines out;
        aOptionsFile::splitList(out, c.text);
        EXPECT_EQ(out, c.tokens) << c.text;
    }

    // The out list is appended to, not cleared.
    Lines out{"old"};
    aOptionsFile::splitList(out, "new");
    EXPECT_EQ(out, (Lines{"old", "new"}));

    // A text longer than a line is split whole.
    std::string longText;
    for (int i = 0; i < 1500; ++i)
        longText += "ab, ";
    Lines many;
    aOptionsFile::splitList(many, longText);
    EXPECT_EQ(many, Lines(1500, "ab"));
}

TEST(OptionsFileSplit, SplitIntListAppendsIntegers)
{
    std::vector<int> out{9};
    aOptionsFile::splitIntList(out, "1,2, 3");
    EXPECT_EQ(out, (std::vector<int>{9, 1, 2, 3}));
    std::vector<int> mixed;
    aOptionsFile::splitIntList(mixed, "x, -4,5y ,,");
    EXPECT_EQ(mixed, (std::vector<int>{0, -4, 5}));
}

TEST_F(OptionsFileTest, ListGetters)
{
    aOptionsFile f = parse("[S]\nnames = a, b ,c ; comment\nnums=1,2, 3\n[T]\nnames=z");
    Lines names{"kept"};
    f.getList(names, "S", "names");
    EXPECT_EQ(names, (Lines{"kept", "a", "b", "c"}));
    Lines keyNames;
    f.getKeyList(keyNames, "names");
    EXPECT_EQ(keyNames, (Lines{"a", "b", "c"}));
    std::vector<int> nums{0};
    f.getKeyIntList(nums, "nums");
    EXPECT_EQ(nums, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(logged().empty());

    Lines none;
    f.getList(none, "S", "missing");
    f.getKeyList(none, "missing");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(logged().size(), 2u);
}

TEST_F(OptionsFileTest, SettingValuesInMemory)
{
    aOptionsFile f = parse("[G]\na=1\na=2\n[H]\n[G]\nb=3");
    // setValue changes every section of the name: the first pair, or a new pair at the end.
    f.setValue("G", "a", "x");
    f.setValue("G", "b", "y");
    EXPECT_EQ(dump(f), (Lines{"[G]", "a|x", "a|2", "b|y", "[H]", "[G]", "b|y", "a|x"}));
    EXPECT_TRUE(logged().empty());
    f.setValue("X", "a", "1");
    EXPECT_EQ(logged(), Lines{"aOptionsFile. Cannot find section for set: X"});

    // setKey works on the current section only.
    ASSERT_TRUE(f.selectSection("H"));
    f.setKey("h", "1");
    f.setKey("h", "2");
    EXPECT_EQ(f.getValue("H", "h"), "2");
    EXPECT_EQ(f.getKeysCount(), 1);

    // addSection appends even a taken name and does not move the current section.
    f.addSection("H");
    EXPECT_EQ(f.getSectionName(), "H");
    f.setValue("H", "n", "v");
    EXPECT_TRUE(f.isExist("H", "n"));
    EXPECT_EQ(dump(f), (Lines{"[G]", "a|x", "a|2", "b|y", "[H]", "h|2", "n|v", "[G]", "b|y", "a|x", "[H]", "n|v"}));

    // A whole section comes in with its repeated keys; the queries see its first value.
    const std::string current = f.getSectionName();
    f.addSection({"W", {{"k", "1"}, {"k", "2"}}});
    EXPECT_EQ(f.getSectionName(), current);
    EXPECT_EQ(f.getValue("W", "k"), "1");
    ASSERT_EQ(f.sections().size(), 5u);
    EXPECT_EQ(f.sections().back().keys.size(), 2u);

    // With no current section, setKey logs and an added section does not become current.
    f.nextSection();
    f.nextSection();
    f.nextSection();
    f.nextSection();
    ASSERT_TRUE(f.isSectionsEnd());
    f.addSection("new");
    EXPECT_TRUE(f.isSectionsEnd());
    f.setKey("%s", "v");
    EXPECT_EQ(logged(), Lines{"aOptionsFile. Error set key \"%s\" to unspecified current section!"});

    // A key appended while the walk is at the end leaves the walk at the end.
    ASSERT_TRUE(f.selectSection("new"));
    ASSERT_TRUE(f.firstKey());
    f.setKey("k", "v");
    EXPECT_TRUE(f.isKeysEnd());
    ASSERT_TRUE(f.firstKey());
    EXPECT_EQ(f.getKeyName(), "k");
}

TEST_F(OptionsFileTest, CopiesAndClear)
{
    aOptionsFile original = parse("[A]\na=1\n[B]\nb=2");
    original.nextSection();
    aOptionsFile copy(original);
    EXPECT_EQ(dump(copy), dump(original));

    aOptionsFile assigned;
    assigned = original;
    // The copy starts on the first section and its first key.
    original.selectSection("B");
    assigned.setValue("A", "a", "changed");
    EXPECT_EQ(assigned.getSectionName(), "A");
    EXPECT_EQ(assigned.getKeyName(), "a");
    EXPECT_EQ(assigned.getKeyValue(), "changed");
    EXPECT_EQ(original.getValue("A", "a"), "1");

    assigned = aOptionsFile();
    EXPECT_TRUE(assigned.isSectionsEnd());
    EXPECT_TRUE(assigned.isKeysEnd());

    original.clear();
    EXPECT_TRUE(original.isSectionsEnd());
    original.firstSection();
    EXPECT_TRUE(original.isSectionsEnd());
    EXPECT_EQ(original.getKeysCount(), 0);
}

TEST_F(OptionsFileTest, LoadsFromFilesAndReplacesWhatWasThere)
{
    const std::string path = file("game.ini", "[Graphics]\r\nFullScr = 1\r\nShowFPS=0 ; off\r\n");
    aOptionsFile f(path);
    EXPECT_EQ(dump(f), (Lines{"[Graphics]", "FullScr|1", "ShowFPS|0 "}));
    EXPECT_EQ(f.getInt("Graphics", "FullScr"), 1);

    f.load(m_dir / "missing.ini");
    EXPECT_TRUE(f.isSectionsEnd());
    EXPECT_EQ(dump(f), Lines{});
    EXPECT_EQ(logged(), Lines{"file_readFullAndMalloc. Error open file: " + (m_dir / "missing.ini")});
}

TEST_F(OptionsFileTest, IncludedFilesStandInPlaceOfTheIncludeLine)
{
    const std::string inc = file("inc.ini", "early=1\n[Inc]\nx=2\n");
    const std::string path = file("main.ini", "[Main]\na=1\n#include \"" + inc + "\"\nafter=3\n[Tail]\n");
    aOptionsFile f(path);
    // The first section is current once the includes are done.
    EXPECT_EQ(f.getSectionName(), "Main");
    // Keys before the included file's first section join the including file's last section;
    // keys after the include line join the last section the included file opened.
    EXPECT_EQ(dump(f), (Lines{"[Main]", "a|1", "early|1", "[Inc]", "x|2", "after|3", "[Tail]"}));
    EXPECT_TRUE(logged().empty());

    // Included into a file that opened no section yet: logged with the included file's path.
    aOptionsFile g = parse("#include \"" + inc + "\"\nk=v\n");
    EXPECT_EQ(dump(g), (Lines{"[Inc]", "x|2", "k|v"}));
    EXPECT_EQ(logged(), Lines{"aOptionsFile. Incorrect file: " + inc});

    // The same file included twice (no loop) is read twice.
    aOptionsFile twice = parse("[S]\n#include \"" + inc + "\"\n#include \"" + inc + "\"");
    EXPECT_EQ(dump(twice), (Lines{"[S]", "early|1", "[Inc]", "x|2", "early|1", "[Inc]", "x|2"}));
}

TEST_F(OptionsFileTest, IncludeNameScan)
{
    const std::string inc = file("n.ini", "[N]\n");
    const std::string failed = "file_readFullAndMalloc. Error open file: ";
    struct IncludeCase {
        std::string line;
        bool reads;  // the file is read (else an empty name is tried)
    };
    const IncludeCase cases[] = {
        {"#include \"" + inc + "\"", true},
        {"   #include\t\"" + inc + "\" trailing", true},
        {"#include \"" + inc, true},                  // no closing quote: the name runs to the end
        {"#includeX\"" + inc + "\"", true},           // any non-quote characters may follow the word
        {"#include\"" + inc + "\"", false},           // the quote right after the word
        {"#include", false},
        {"#include " + inc, false},                   // no quote at all
        {"#include \"\"", false},
    };
    for (const auto& c : cases) {
        aOptionsFile f = parse("[S]\n" + c.line);
        EXPECT_EQ(dump(f), c.reads ? (Lines{"[S]", "[N]"}) : Lines{"[S]"}) << c.line;
        EXPECT_EQ(logged(), c.reads ? Lines{} : Lines{failed}) << c.line;
    }
    // "#Include" is not the word: the line is a key.
    aOptionsFile f = parse("[S]\n#Include \"x\"");
    EXPECT_EQ(dump(f), (Lines{"[S]", "#Include|\"x\""}));
}

TEST_F(OptionsFileTest, IncludeLoopsAreSkipped)
{
    const std::string self = m_dir / "self.ini";
    file("self.ini", "[Self]\na=1\n#include \"" + self + "\"\nb=2\n");
    aOptionsFile f(self);
    EXPECT_EQ(dump(f), (Lines{"[Self]", "a|1", "b|2"}));
    EXPECT_EQ(logged(), Lines{"aOptionsFile. Recursive include skipped: " + self + " (in " + self + ")"});

    const std::string a = m_dir / "a.ini";
    const std::string b = m_dir / "b.ini";
    file("a.ini", "[A]\n#include \"" + b + "\"\na=1\n");
    file("b.ini", "[B]\n#include \"" + a + "\"\nb=1\n");
    aOptionsFile loop(a);
    EXPECT_EQ(dump(loop), (Lines{"[A]", "[B]", "b|1", "a|1"}));
    EXPECT_EQ(logged(), Lines{"aOptionsFile. Recursive include skipped: " + a + " (in " + b + ")"});
}

TEST_F(OptionsFileTest, IncludesNestAtMostSixteenDeep)
{
    // f0 includes f1, which includes f2, ... up to f19.
    const int files = 20;
    for (int i = 0; i < files; ++i) {
        std::string text = "[N" + std::to_string(i) + "]\n";
        if (i + 1 < files)
            text += "#include \"" + (m_dir / ("f" + std::to_string(i + 1) + ".ini")) + "\"\n";
        file("f" + std::to_string(i) + ".ini", text);
    }
    aOptionsFile f(m_dir / "f0.ini");
    Lines expected;
    for (int i = 0; i <= aOptionsFile::kMaxIncludeDepth; ++i)
        expected.push_back("[N" + std::to_string(i) + "]");
    EXPECT_EQ(dump(f), expected);
    EXPECT_EQ(logged(), Lines{"aOptionsFile. Include nested too deep, skipped: " + (m_dir / "f17.ini") + " (in " + (m_dir / "f16.ini") + ")"});
}

// A fan of includes: each of 13 files includes the next four times, so reading it whole would
// read 4^12 files. One load reads at most kMaxLoadFiles of them, and says so once.
TEST_F(OptionsFileTest, IncludesReadAtMostSixtyFourFilesPerLoad)
{
    const int levels = 13;
    for (int i = 0; i < levels; ++i) {
        std::string text = "[F" + std::to_string(i) + "]\n";
        for (int k = 0; i + 1 < levels && k < 4; ++k)
            text += "#include \"" + (m_dir / ("fan" + std::to_string(i + 1) + ".ini")) + "\"\n";
        file("fan" + std::to_string(i) + ".ini", text);
    }
    aOptionsFile f(m_dir / "fan0.ini");
    EXPECT_EQ(dump(f).size(), static_cast<std::size_t>(aOptionsFile::kMaxLoadFiles));
    EXPECT_EQ(logged(), Lines{"aOptionsFile. Include skipped: " + (m_dir / "fan12.ini") + " (in " + (m_dir / "fan11.ini")
                            + "): one load reads at most 64 files; every later include of the load is skipped too"});
    // The count starts again with each load.
    aOptionsFile g(m_dir / "fan11.ini");
    EXPECT_EQ(dump(g), (Lines{"[F11]", "[F12]", "[F12]", "[F12]", "[F12]"}));
    EXPECT_TRUE(logged().empty());
}

// The files of one load hold at most kMaxLoadBytes together: an include larger than what is left
// is refused unread (a sparse file states its size and takes no room), and the load goes on.
TEST_F(OptionsFileTest, IncludesReadAtMostFourMebibytesPerLoad)
{
    const std::string big = file("big.ini", "");
    std::filesystem::resize_file(std::filesystem::path(big), aOptionsFile::kMaxLoadBytes);
    const std::string small = file("small.ini", "[Small]\n");
    const std::string mainText = "[Main]\n#include \"" + big + "\"\n#include \"" + small + "\"\n";
    const std::string path = file("main.ini", mainText);
    aOptionsFile f(path);
    EXPECT_EQ(dump(f), (Lines{"[Main]", "[Small]"}));
    EXPECT_EQ(logged(), (Lines{"file_readFullAndMalloc. File too large: " + big + " (4194304 bytes, limit "
                                  + std::to_string(aOptionsFile::kMaxLoadBytes - mainText.size()) + ")",
                            "file_readFullAndMalloc. Error open file: " + big,
                            "aOptionsFile. Include skipped: " + big + " (in " + path + "): the files of one load hold at most 4194304 bytes"}));
}

} // namespace
