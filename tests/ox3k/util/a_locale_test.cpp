/*
 * Checks the conversions from UTF-8 and between Windows-1251 and wide text, then the table server
 * built around such texts. The conversion tests call free functions and need no set-up. The table
 * tests share a fixture that opens a log in a temporary folder, feeds tables to a server from
 * memory or from disk, and then looks at both the stored texts and the logged messages. The log
 * keeps growing during a test, so an expectation on it covers all that was written since the test
 * began.
 */
#include "ox3k/util/a_locale.h"

#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::writeFile;
using namespace std::string_literals;

// ---------------------------------------------------------------------------------------------
// UTF-8

// A plain UTF-8 encoder, independent of the decoder under test.
std::string encodeUtf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // For 0x20AC this branch gives 0xE0 | 2 = 0xE2, then 0x80 | 0x02 = 0x82, then 0x80 | 0x2C
        // = 0xAC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

TEST(Utf8ToWide, DecodesEveryScalarValue)
{
    std::string all;
    std::u16string expected;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are not scalar values. The decoder stops at the first malformed sequence, so
        // a single encoded surrogate here would cut off everything behind it.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        all += encodeUtf8(c);
        if (c < 0x10000) {
            expected += static_cast<char16_t>(c);
        } else {
            // The code point less 0x10000 has twenty bits, ten for each half. U+1F600 leaves
            // 0xF600: the upper bits are 0x3D, giving 0xD83D, and the lower ones 0x200, giving
            // 0xDE00.
            expected += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            expected += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    const std::u16string got = a_utf8_string_to_wide(all);
    // A decoder that stopped early shows up here as a plain difference in size. The contents are
    // then compared inside EXPECT_TRUE, which keeps a failure from printing two strings of over
    // two million units.
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

TEST(Utf8ToWide, KnownCharacters)
{
    EXPECT_EQ(a_utf8_string_to_wide("A\xC3\xA9\xD0\x90\xE2\x82\xAC"), u"A\u00E9\u0410\u20AC");
    EXPECT_EQ(a_utf8_string_to_wide("\xF0\x9F\x98\x80!"), u"\xD83D\xDE00!");  // U+1F600
    EXPECT_EQ(a_utf8_string_to_wide("\xF4\x8F\xBF\xBF"), u"\xDBFF\xDFFF");    // U+10FFFF
    // The s suffix makes strings of three characters. Without it the literal would end at the zero
    // character and the test would compare just the a.
    EXPECT_EQ(a_utf8_string_to_wide("a\0b"s), u"a\0b"s);
}

TEST(Utf8ToWide, ReadsOnlyTheGivenLength)
{
    EXPECT_EQ(a_utf8_to_wide("abc", 2), u"ab");
    // A sequence that the length cuts off is a truncated one, whatever follows in memory.
    EXPECT_EQ(a_utf8_to_wide("x\xD0\x90", 2), u"x");
    // With length 0 there is nothing to read, so a null pointer is a valid argument.
    EXPECT_EQ(a_utf8_to_wide(nullptr, 0), u"");
}

TEST(Utf8ToWide, StopsAtTheFirstMalformedSequence)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string expected;
    };
    // The good characters in front of the bad sequence must be kept and the ones behind it
    // dropped, which is why many rows end in cd. Those literals are split because c and d are hex
    // digits and would otherwise become part of the escape before them.
    const std::vector<Case> cases = {
        {"continuation byte not 10xxxxxx", "ab\xC3\x41" "c", u"ab"},
        {"third byte not a continuation", "ab\xE2\x82\x41", u"ab"},
        {"fourth byte not a continuation", "ab\xF0\x9F\x98(", u"ab"},
        {"two-byte sequence cut by the end", "ab\xD0", u"ab"},
        {"three-byte sequence cut by the end", "ab\xE2\x82", u"ab"},
        {"four-byte sequence cut by the end", "ab\xF0\x9F\x98", u"ab"},
        {"stray continuation byte", "ab\x80" "cd", u"ab"},
        {"stray continuation byte BF", "ab\xBF" "cd", u"ab"},
        {"overlong two-byte C0", "ab\xC0\x80" "cd", u"ab"},
        {"overlong two-byte C1", "ab\xC1\xBF" "cd", u"ab"},
        {"overlong three-byte", "ab\xE0\x9F\xBF" "cd", u"ab"},
        {"overlong four-byte", "ab\xF0\x8F\xBF\xBF" "cd", u"ab"},
        {"encoded high surrogate", "ab\xED\xA0\x80" "cd", u"ab"},
        {"encoded low surrogate", "ab\xED\xBF\xBF" "cd", u"ab"},
        {"above U+10FFFF", "ab\xF4\x90\x80\x80" "cd", u"ab"},
        {"lead byte F5", "ab\xF5\x80\x80\x80" "cd", u"ab"},
        {"lead byte FF", "ab\xFF" "cd", u"ab"},
        {"lead byte FE", "\xFE", u""},
        {"the bad sequence after good ones", "\xD0\x90\xE2\x82\xAC\xE2\x82" "A", u"\u0410\u20AC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(a_utf8_string_to_wide(c.bytes), c.expected) << c.name;
    // The edges just inside the valid ranges still decode.
    EXPECT_EQ(a_utf8_string_to_wide("\xC2\x80\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80"),
              u"\u0080\u0800\uD7FF\uE000\xD800\xDC00");
}

// ---------------------------------------------------------------------------------------------
// Windows-1251

TEST(CodePage1251, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::u16string wide = a_1251_to_wide(one);
        ASSERT_EQ(wide.size(), 1u) << b;
        EXPECT_EQ(a_wide_to_1251(wide), one) << b;
        if (b < 128) {
            EXPECT_EQ(wide[0], static_cast<char16_t>(b));
        }
        all += one;
    }
    const std::u16string wide = a_1251_to_wide(all);
    // A character shared by two bytes could go back to just one of them, so the round trip depends
    // on 256 different characters.
    EXPECT_EQ(std::set<char16_t>(wide.begin(), wide.end()).size(), 256u) << "two bytes share a character";
    EXPECT_EQ(a_wide_to_1251(wide), all);
}

TEST(CodePage1251, KnownEntries)
{
    const struct {
        unsigned char byte;
        char16_t wide;
    } cases[] = {
        {0x80, 0x0402}, {0x82, 0x201A}, {0x88, 0x20AC}, {0x8F, 0x040F}, {0x96, 0x2013}, {0x98, 0xFFFD},
        {0x99, 0x2122}, {0x9F, 0x045F}, {0xA0, 0x00A0}, {0xA5, 0x0490}, {0xA8, 0x0401}, {0xAD, 0x00AD},
        {0xB4, 0x0491}, {0xB8, 0x0451}, {0xB9, 0x2116}, {0xBF, 0x0457}, {0xC0, 0x0410}, {0xFF, 0x044F},
    };
    // One row serves both directions, so 0x98 has to become U+FFFD and U+FFFD has to become 0x98
    // again, not a question mark.
    for (const auto& c : cases) {
        EXPECT_EQ(a_1251_to_wide(std::string(1, static_cast<char>(c.byte)))[0], c.wide) << int(c.byte);
        EXPECT_EQ(a_wide_to_1251(std::u16string(1, c.wide)), std::string(1, static_cast<char>(c.byte))) << int(c.byte);
    }
    // The Cyrillic letters run in alphabetical order from 0xC0.
    for (int b = 0xC0; b <= 0xFF; ++b)
        EXPECT_EQ(a_1251_to_wide(std::string(1, static_cast<char>(b)))[0], 0x0410 + (b - 0xC0)) << b;
}

TEST(CodePage1251, CharactersWithoutAFormBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(a_wide_to_1251(u"\u0410"), "\xC0");
    EXPECT_EQ(a_wide_to_1251(u"\u4E2D"), "?");
    EXPECT_EQ(a_wide_to_1251(u"caf\u00E9"), "caf?");
    EXPECT_EQ(a_wide_to_1251(u"a\xD83D\xDE00" "b"), "a?b");  // one character as a surrogate pair
    // The unit behind a lone high surrogate is converted on its own. Taking it for the second half
    // of a pair would lose the a.
    EXPECT_EQ(a_wide_to_1251(u"\xD83D" "a"), "?a");          // lone high surrogate
    EXPECT_EQ(a_wide_to_1251(u"\xDE00\xD83D"), "??");        // reversed pair: two lone halves
    EXPECT_EQ(a_wide_to_1251(u"x\xD83D"), "x?");             // high surrogate at the end
    EXPECT_EQ(a_wide_to_1251(u"a\0b"s), "a\0b"s);
}

TEST(CodePage1251, TextsBeyond65535CharactersAreConvertedWhole)
{
    std::string bytes;
    // A count kept in 16 bits would wrap here: 70001 - 65536 leaves 4465 characters.
    for (int i = 0; i < 70001; ++i)
        bytes += static_cast<char>(i % 256);
    const std::u16string wide = a_1251_to_wide(bytes);
    ASSERT_EQ(wide.size(), bytes.size());
    // The last byte is 70000 % 256 = 112, so this fails if the tail is missing or shifted.
    EXPECT_EQ(wide.back(), a_1251_to_wide(bytes.substr(bytes.size() - 1))[0]);
    EXPECT_EQ(a_wide_to_1251(wide), bytes);
}

// ---------------------------------------------------------------------------------------------
// Text tables

class LocaleTest : public ::testing::Test {
protected:
    // The log is opened before the test body runs, since the tests count its messages from zero.
    // If it cannot be opened, the body is not run.
    void SetUp() override { ASSERT_TRUE(a_log_open(m_log)); }
    void TearDown() override { a_log_close(); }

    // The messages written so far, time stamps stripped.
    std::vector<std::string> logged() const
    {
        return testing_support::logMessages(m_log);
    }
    // Parses the text as the table file "table.txt" of the temporary folder.
    void parse(const std::string& text, const std::string& group = "")
    {
        // The path is not read here. It names the table in error messages, and its folder is where
        // references to other files are looked up.
        m_server.parseText(text.data(), static_cast<u32>(text.size()), m_dir / "table.txt", group);
    }
    // Creates the folders on the way, so a name such as sub/letter.txt works, and returns the full
    // path, which is the form that loadFile takes and the messages repeat.
    std::string write(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(m_dir / name).parent_path());
        writeFile(m_dir / name, bytes);
        return m_dir / name;
    }
    std::string errorLine(const std::string& path, int line) const
    {
        return "aLocaleServer. Error in file " + path + ", line " + std::to_string(line);
    }

    // The order of these members matters: m_log is built from m_dir, so the folder has to be
    // declared first. They are destroyed in reverse, so the server is gone before the folder.
    TempDir m_dir;
    std::string m_log = m_dir / "test.log";
    aLocaleServer m_server;
};

TEST_F(LocaleTest, ServersKeepTheirOwnTables)
{
    parse("A \"mine\"");
    {
        // Both servers hold the key A at the same time. The second one is destroyed at the end of
        // this block, and the lookup after it shows that this takes nothing from the first.
        aLocaleServer other;
        const std::string text = "A \"theirs\"";
        other.parseText(text.data(), static_cast<u32>(text.size()), m_dir / "other.txt");
        EXPECT_EQ(other.getString("A"), u"theirs");
        EXPECT_EQ(m_server.getString("A"), u"mine");
    }
    EXPECT_EQ(m_server.getString("A"), u"mine");
    EXPECT_TRUE(logged().empty());
}

TEST_F(LocaleTest, TablesNamedByAnAliasAreFoundThroughTheLiveFileServer)
{
    write("Texts/main.txt", "TITLE = \"aliased\"\n");
    aFileServer files;
    // The file server is not handed to m_server. Being alive with the alias set is enough for
    // texts:main.txt to lead to the file written above.
    files.setAssign("texts", m_dir.path() + "/Texts/");
    m_server.loadFile("texts:main.txt");
    EXPECT_EQ(m_server.getString("TITLE"), u"aliased");
    EXPECT_TRUE(logged().empty());
}

TEST_F(LocaleTest, LineForms)
{
    struct Case {
        const char* line;
        const char* key;          // null: the line is an error
        std::u16string expected;  // the stored text
        bool notUtf8 = false;     // the text is cut at a byte that is not UTF-8, which is said
    };
    // A key ends at a blank, a tab or an equals sign, though an equals sign in first place belongs
    // to the key. The text runs from the first quote after the key to the last quote of the line,
    // so inner quotes stay and a tail without quotes is ignored. That makes A"x" a key with no
    // text, and A"x" "y a key with an unclosed one.
    const std::vector<Case> cases = {
        {"A = \"Hello\"", "A", u"Hello"},
        {"A \"Hello\"", "A", u"Hello"},
        {"A=\"Hello\"", "A", u"Hello"},
        {" \t A\t=\t\"Hello\"  and anything after", "A", u"Hello"},
        {"A = \"\"", "A", u""},
        {"A = \"say \"hi\" now\" ;", "A", u"say \"hi\" now"},
        {"A = \"one\\ntwo\\n\"", "A", u"one\ntwo\n"},
        {"A = \"tab\\t stays, \\\\n\"", "A", u"tab\\t stays, \\\n"},
        {"A = \"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\"", "A", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {"A = \"cut\xC3(here\"", "A", u"cut", true},
        {"A = \"file is just a word\"", "A", u"file is just a word"},
        {"A \"x\" file,\"y\"", "A", u"x\" file,\"y"},
        {"=A \"x\"", "=A", u"x"},
        {"KEYONLY", nullptr, u""},
        {"   KEYONLY", nullptr, u""},
        {"A\"x\"", nullptr, u""},
        {"A = no quotes", nullptr, u""},
        {"A = \"open", nullptr, u""},
        {"A\"x\" \"y", nullptr, u""},
    };
    for (const Case& c : cases) {
        // Nearly all the rows use the key A, so a new server keeps a row from finding the text of
        // the one before. The log is shared by all rows and is therefore compared with its size
        // before the parse.
        aLocaleServer server;
        const std::size_t before = logged().size();
        const std::string text = c.line;
        server.parseText(text.data(), static_cast<u32>(text.size()), "t.txt", "");
        const auto lines = logged();
        if (c.key) {
            // findString is used because it logs nothing about a missing key; a message from the
            // lookup would upset the count below.
            const std::u16string* got = server.findString(c.key);
            ASSERT_NE(got, nullptr) << c.line;
            EXPECT_EQ(*got, c.expected) << c.line;
            EXPECT_EQ(lines.size(), before + (c.notUtf8 ? 1 : 0)) << c.line;
        } else {
            ASSERT_EQ(lines.size(), before + 1) << c.line;
            EXPECT_EQ(lines.back(), "aLocaleServer. Error in file t.txt, line 1") << c.line;
        }
    }
}

TEST_F(LocaleTest, CommentsAndBlankLinesAreSkippedAndErrorsNameTheListLine)
{
    // Blank lines of the file vanish before counting; a line of blanks and tabs still counts.
    parse("; comment \"x\"\r\n\r\n\r\n  \t; indented comment\nBAD\n \t \nA \"1\"\r\nBAD2 \"x\nB \"2\"");
    // Counted without the empty lines, the two comments are 1 and 2, BAD is 3, the line of blanks
    // 4, A 5 and BAD2 6. In the file itself BAD stands on the fifth line and BAD2 on the eighth.
    EXPECT_EQ(logged(), (std::vector<std::string>{errorLine(m_dir / "table.txt", 3), errorLine(m_dir / "table.txt", 6)}));
    EXPECT_EQ(m_server.getString("A"), u"1");
    EXPECT_EQ(m_server.getString("B"), u"2");
    EXPECT_EQ(m_server.findString(";"), nullptr);
}

TEST_F(LocaleTest, LineEndingsOfEveryKind)
{
    // The text mixes CR LF, a lone CR, a lone LF and LF CR. If the lone CR did not end a line, B
    // would take everything up to the last quote of C's line, and C would not exist.
    parse("A \"1\"\r\nB \"2\"\rC \"3\"\nD \"4\"\n\rE \"5\"\r\n");
    for (const char* key : {"A", "B", "C", "D", "E"})
        ASSERT_NE(m_server.findString(key), nullptr) << key;
    EXPECT_EQ(m_server.getString("B"), u"2");
    EXPECT_EQ(m_server.getString("E"), u"5");
    EXPECT_TRUE(logged().empty());
}

TEST_F(LocaleTest, ATableNotInUtf8IsSaidOnceWithItsFirstBadLine)
{
    // Saved as Windows-1251: the Cyrillic texts cannot decode and come out empty or cut.
    parse("A \"plain\"\nB \"\xC1\xE8\xE1\"\nC \"x\xE9y\"\n");
    const std::string table = m_dir / "table.txt";
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "aLocaleServer. File " + table + " is not UTF-8 (line 2): its texts stop at the first byte that is not"}));
    EXPECT_EQ(m_server.getString("A"), u"plain");
    EXPECT_EQ(m_server.getString("B"), u"");
    EXPECT_EQ(m_server.getString("C"), u"x");
    // A table in UTF-8 says nothing.
    parse("D \"\xD0\x91\"\n", "other");
    // The one message is still that of the first table, as the log is not emptied between parses.
    EXPECT_EQ(logged().size(), 1u);
}

TEST_F(LocaleTest, SignatureOnlyOnTheFirstLine)
{
    parse("\xEF\xBB\xBFTITLE \"with\"\n\xEF\xBB\xBFSECOND \"kept\"");
    EXPECT_EQ(m_server.getString("TITLE"), u"with");
    // The signature must not become part of the first key, or that text could not be found by its
    // plain name.
    EXPECT_EQ(m_server.findString("\xEF\xBB\xBFTITLE"), nullptr);
    // Further down the signature is just bytes of the key.
    EXPECT_NE(m_server.findString("\xEF\xBB\xBFSECOND"), nullptr);

    // m_server already holds TITLE from the table above, so a separate server is needed to show
    // that a table without a signature works too.
    aLocaleServer plain;
    const std::string text = "TITLE \"without\"";
    plain.parseText(text.data(), static_cast<u32>(text.size()), "t.txt", "");
    EXPECT_EQ(plain.getString("TITLE"), u"without");

    // A first line of the signature alone is an empty line, not an error.
    aLocaleServer bare;
    const std::string onlySignature = "\xEF\xBB\xBF\nK \"v\"";
    bare.parseText(onlySignature.data(), static_cast<u32>(onlySignature.size()), "t.txt", "");
    EXPECT_EQ(bare.getString("K"), u"v");
    EXPECT_TRUE(logged().empty());
}

TEST_F(LocaleTest, GroupsKeepEqualKeysApart)
{
    parse("TITLE \"main\"");
    parse("TITLE \"room one\"", "Room1");
    parse("TITLE \"room two\"", "Room2");
    EXPECT_EQ(m_server.getString("TITLE", "Room1"), u"room one");
    EXPECT_EQ(m_server.getString("TITLE", "Room2"), u"room two");
    EXPECT_EQ(m_server.getString("TITLE"), u"main");
    // An unknown group does not fall back to the key without a group, although TITLE exists there.
    EXPECT_EQ(m_server.findString("TITLE", "Room3"), nullptr);
    // The full key is the group, a colon and the key.
    ASSERT_NE(m_server.findString("Room1:TITLE"), nullptr);
    // A lookup without a group reaches a grouped text when the key already carries the prefix.
    EXPECT_EQ(*m_server.findString("Room1:TITLE"), u"room one");
    // Keys and groups are exact bytes.
    EXPECT_EQ(m_server.findString("title", "Room1"), nullptr);
    EXPECT_EQ(m_server.findString("TITLE", "room1"), nullptr);
    EXPECT_TRUE(logged().empty());
}

TEST_F(LocaleTest, MissingKeysAreLoggedByGetStringOnly)
{
    parse("TITLE \"x\"", "Room1");
    EXPECT_EQ(m_server.findString("TITLE"), nullptr);
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(m_server.getString("TITLE"), u"");
    EXPECT_EQ(m_server.getString("NOPE", "Room1"), u"");
    // The messages come from the two getString calls, in order. They give the key without its
    // group: NOPE was asked for in Room1.
    EXPECT_EQ(logged(), (std::vector<std::string>{"aLocaleServer. String [TITLE] not found",
                                                  "aLocaleServer. String [NOPE] not found"}));
}

TEST_F(LocaleTest, TheLastDefinitionWins)
{
    parse("A \"first\"\nB \"b\"\nA \"second\"");
    EXPECT_EQ(m_server.getString("A"), u"second");
    // This is the address of the stored text. The check below compares addresses, so it fails if B
    // is moved or copied elsewhere, even with equal contents.
    const std::u16string* b = m_server.findString("B");
    parse("A \"third\"");
    EXPECT_EQ(m_server.getString("A"), u"third");
    EXPECT_EQ(m_server.findString("B"), b) << "an untouched key keeps its text in place";
    EXPECT_TRUE(logged().empty());
}

TEST_F(LocaleTest, LoadFileReadsATableOncePerPathAndGroup)
{
    const std::string path = write("main.txt", "\xEF\xBB\xBFTITLE = \"one\"\r\n");
    m_server.loadFile(path);
    EXPECT_EQ(m_server.getString("TITLE"), u"one");
    // The file now differs from what was loaded, so the text that comes back tells whether it was
    // read again.
    write("main.txt", "TITLE = \"two\"\n");
    m_server.loadFile(path);
    EXPECT_EQ(m_server.getString("TITLE"), u"one") << "the same path and group is not read again";
    m_server.loadFile(path, "Room1");
    EXPECT_EQ(m_server.getString("TITLE", "Room1"), u"two") << "another group reads the file again";
    EXPECT_EQ(m_server.getString("TITLE"), u"one");
    EXPECT_TRUE(logged().empty());
}

TEST_F(LocaleTest, UnloadFileErasesTheKeysOfItsGroup)
{
    const std::string path = write("room.txt", "TITLE \"room\"\nDESC \"desc\"\n");
    m_server.loadFile(path, "Room1");
    m_server.loadFile(path, "Room2");
    // This key is put into Room1 from memory and is not named in room.txt. It has to outlive the
    // unloading, which therefore cannot simply clear the group.
    parse("OTHER \"stays\"", "Room1");
    // A file is registered under path and group together. It was loaded for Room1 and Room2, so
    // unloading it without a group finds nothing and returns false.
    EXPECT_FALSE(m_server.unloadFile(path));
    EXPECT_FALSE(m_server.unloadFile(m_dir / "elsewhere.txt", "Room1"));

    EXPECT_TRUE(m_server.unloadFile(path, "Room1"));
    EXPECT_EQ(m_server.findString("TITLE", "Room1"), nullptr);
    EXPECT_EQ(m_server.findString("DESC", "Room1"), nullptr);
    EXPECT_EQ(m_server.getString("OTHER", "Room1"), u"stays");
    EXPECT_EQ(m_server.getString("TITLE", "Room2"), u"room");
    EXPECT_EQ(m_server.getString("TITLE", "Room1"), u"");
    // The single message belongs to the getString call just above; the findString calls and the
    // unloading add none.
    EXPECT_EQ(logged(), std::vector<std::string>{"aLocaleServer. String [TITLE] not found"});
    EXPECT_FALSE(m_server.unloadFile(path, "Room1")) << "already unloaded";

    m_server.loadFile(path, "Room1");
    EXPECT_EQ(m_server.getString("TITLE", "Room1"), u"room") << "loading after unloading reads the file again";
}

TEST_F(LocaleTest, UnloadFileErasesKeysOfLinesThatNoLongerParse)
{
    const std::string path = write("room.txt", "A \"1\"\nB \"2\"\nC \"3\"");
    m_server.loadFile(path);
    // unloadFile takes the key names from the file as it stands on disk at that moment. A is
    // erased although its quote is now left open, while B and C stay in the server because the
    // changed file no longer names them. Editing a table between loading and unloading can thus
    // leave texts behind.
    write("room.txt", "A \"broken\n; B \"2\"\nC");
    EXPECT_TRUE(m_server.unloadFile(path));
    EXPECT_EQ(m_server.findString("A"), nullptr);
    EXPECT_NE(m_server.findString("B"), nullptr) << "a commented line names no key";
    EXPECT_NE(m_server.findString("C"), nullptr) << "a key that runs to the end of the line is no key";
    EXPECT_TRUE(logged().empty()) << "unloading reports nothing about the lines";
}

TEST_F(LocaleTest, AMissingTableIsLoggedAndStaysRegistered)
{
    const std::string path = m_dir / "missing.txt";
    m_server.loadFile(path);
    m_server.loadFile(path);
    // There is one message for two calls: the failed load still registered the path, so the second
    // call did not try to open the file again.
    EXPECT_EQ(logged(), std::vector<std::string>{"file_readFullAndMalloc. Error open file: " + path});
    // True means that the path was registered, not that a table had been read.
    EXPECT_TRUE(m_server.unloadFile(path));
}

TEST_F(LocaleTest, FileReferences)
{
    // The referenced file is taken whole: signature gone, CR bytes gone, line feeds and every
    // other byte kept, no escape expanded.
    write("sub/letter.txt", "\xEF\xBB\xBFline one\r\nline \"two\"\\n\r\n\xD0\x90");
    write("other/abs.txt", "absolute");
    // The table lies in sub, so the bare name means sub/letter.txt, while the full path given for
    // SLASH is used as it stands. The word file counts as a reference when it comes before the
    // first quote; in PLAIN it is inside the quotes and is ordinary text.
    const std::string table = write("sub/table.txt",
                                    "BARE = file,\"letter.txt\"\n"
                                    "SLASH = file,\"" + (m_dir / "other/abs.txt") + "\"\n"
                                    "NOEQ file,\"letter.txt\" tail\n"
                                    "PLAIN = \"file,letter.txt\"\n");
    m_server.loadFile(table, "G");
    // The backslash and n written in the letter stay two characters, and the line feed after them
    // is the real end of that line. In a quoted text of the table the same two characters would
    // become a line feed.
    EXPECT_EQ(m_server.getString("BARE", "G"), u"line one\nline \"two\"\\n\n\u0410");
    EXPECT_EQ(m_server.getString("NOEQ", "G"), m_server.getString("BARE", "G"));
    EXPECT_EQ(m_server.getString("SLASH", "G"), u"absolute");
    EXPECT_EQ(m_server.getString("PLAIN", "G"), u"file,letter.txt");
    EXPECT_TRUE(logged().empty());
}

TEST_F(LocaleTest, AReferenceToAMissingFileGivesAnEmptyText)
{
    const std::string table = write("table.txt", "GONE = file,\"gone.txt\"\nNEXT \"ok\"");
    m_server.loadFile(table);
    const std::u16string* gone = m_server.findString("GONE");
    // The key exists with an empty text, which differs from a missing key: findString gives a
    // pointer, and getString would log nothing.
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(*gone, u"");
    EXPECT_EQ(m_server.getString("NEXT"), u"ok");
    // The message about opening the file is the only one. The line itself is well formed, so no
    // table error is added, and parsing goes on to NEXT.
    EXPECT_EQ(logged(), std::vector<std::string>{"file_readFullAndMalloc. Error open file: " + (m_dir / "gone.txt")});
}

TEST_F(LocaleTest, ReferencedFilesAreNeverParsedSoReferencesCannotLoop)
{
    // The table refers to itself and to a file that refers back: each is read once, as text.
    const std::string tableText = "SELF = file,\"table.txt\"\nLOOP = file,\"back.txt\"\n";
    write("back.txt", "BACK = file,\"table.txt\"");
    m_server.loadFile(write("table.txt", tableText));
    // The text of SELF is the whole table, with its quotes and its last line feed, because none of
    // it is interpreted.
    EXPECT_EQ(m_server.getString("SELF"), a_utf8_string_to_wide(tableText));
    EXPECT_EQ(m_server.getString("LOOP"), u"BACK = file,\"table.txt\"");
    // Parsing back.txt as a table would have made BACK a key, and its reference would have led to
    // table.txt again.
    EXPECT_EQ(m_server.findString("BACK"), nullptr);
}

TEST_F(LocaleTest, InMemoryTablesResolveReferencesBesideTheirPath)
{
    write("ref.txt", "from disk");
    // There is no table.txt on disk in this test. The path given by parse just supplies the folder
    // in which ref.txt is found.
    parse("R file,\"ref.txt\"");
    EXPECT_EQ(m_server.getString("R"), u"from disk");
    EXPECT_FALSE(m_server.unloadFile(m_dir / "table.txt")) << "parsed text records no file";
}

} // namespace
