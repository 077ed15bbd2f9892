/*
 * Gives aCmdLine strings to split and checks the resulting arguments, the cap on their number and
 * what is logged for a null string. The parsed words start at argv[1], because argv[0] holds the
 * fixed text "invalid". Both table tests build a new aCmdLine per case, so no case depends on
 * another.
 */
#include "ox3k/util/a_cmd_line.h"

#include "ox3k/util/a_log.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// argv[1] onwards.
Args arguments(const aCmdLine& line)
{
    Args out;
    for (int i = 1; i < line.getArgc(); ++i)
        out.emplace_back(line.getArgv(i));
    return out;
}

std::string words(int count)
{
    std::string out;
    for (int i = 1; i <= count; ++i)
        out += "w" + std::to_string(i) + " ";
    // Drops the blank after the last word, which would otherwise parse as one more, empty
    // argument. The count must be at least 1, since pop_back on an empty string is undefined.
    out.pop_back();
    return out;
}

TEST(CmdLine, Splitting)
{
    const struct {
        std::string text;
        Args args;
    } cases[] = {
        {"a \"b c\" d", {"a", "b c", "d"}},
        {"", {}},
        {"single", {"single"}},
        {"a  ", {"a", ""}}, // trailing blanks leave one last, empty argument
        {"   ", {""}},
        {"\"abc", {"abc"}}, // an unclosed quote is dropped
        {"x \"unclosed y", {"x", "unclosed", "y"}},
        {"\"a\"b", {"a", "b"}}, // no blank needed after a closing quote
        {"\"\" x", {"", "x"}},
        {"ab\"c d\"", {"ab\"c", "d\""}}, // quotes inside a word are plain characters
        {"\t a\tb \t", {"a", "b", ""}},
        {"a\r\nb", {"a", "", "b"}}, // CR and LF end a word but are not skipped as blanks
        {"-w  \"C:\\Program Files\\x\"  -f", {"-w", "C:\\Program Files\\x", "-f"}},
    };
    for (const auto& c : cases) {
        const aCmdLine line(c.text.c_str());
        // The count includes argv[0]: three words give 4, and an empty string gives 1.
        EXPECT_EQ(line.getArgc(), static_cast<int>(c.args.size()) + 1) << c.text;
        EXPECT_EQ(arguments(line), c.args) << c.text;
        EXPECT_STREQ(line.getArgv(0), "invalid") << c.text;
    }
}

TEST(CmdLine, KeepsAtMost63Arguments)
{
    const struct {
        std::string text;
        const char* last;
    } cases[] = {
        {words(62), "w62"},
        {words(63), "w63"},
        {words(63) + "   ", "w63"}, // the empty argument would be the 64th
        {words(70), "w63"},
        {words(62) + " \"a b\" \"c d\" e", "a b"},
    };
    for (const auto& c : cases) {
        const aCmdLine line(c.text.c_str());
        const int argc = line.getArgc();
        EXPECT_LE(argc, aCmdLine::kMaxArgs) << c.text;
        // For words(70) argc is 64, so this reads index 63, "w63"; the words after it are dropped.
        EXPECT_STREQ(line.getArgv(argc - 1), c.last) << c.text;
        EXPECT_EQ(line.getArgv(argc), nullptr);
        EXPECT_EQ(line.getArgv(-1), nullptr);
    }
    EXPECT_EQ(aCmdLine(words(70).c_str()).getArgc(), 64);
    EXPECT_EQ(aCmdLine(words(62).c_str()).getArgc(), 63);
}

TEST(CmdLine, WithoutAnApplicationObjectOnlyArgvZeroIsKept)
{
    testing_support::TempDir dir;
    ASSERT_TRUE(a_log_open(dir / "test.log"));
    const aCmdLine missing(nullptr);
    const aCmdLine present("a b");
    a_log_close();

    EXPECT_EQ(missing.getArgc(), 1);
    EXPECT_STREQ(missing.getArgv(0), "invalid");
    // Text passed in directly is split even without an application object: argv[0], "a" and "b".
    // Only one of the two constructions may log the error.
    EXPECT_EQ(present.getArgc(), 3);

    EXPECT_EQ(testing_support::logMessages(dir / "test.log"), std::vector<std::string>{"aCmdLine. Error, aApplication object not created!"});
}

} // namespace
