/*
 * Checks the log by what reaches its file: a test opens the log on a path in its own temporary
 * folder, writes messages, then reads the file back and compares it line by line. The log
 * functions take no handle and so share one open log, which the fixture closes after each test.
 * Several tests read the file while the log is still open, so a message has to be visible to
 * another reader as soon as the call returns. The tests at the end cover the source location and
 * exception texts, and an assertion that both logs and throws.
 */
#include "ox3k/util/a_log.h"

#include "ox3k/platform/clock.h"
#include "ox3k/platform/log_file.h"
#include "fifo.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <vector>

namespace {

using testing_support::TempDir;

// A final newline adds no element: "a\n" gives one line and "a\n\n" gives two, the second empty.
// The size checks below count on this.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class LogTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT_ leaves the test early, so an open log cannot reach the next test.
    // Some tests have closed the log by then, so a second close has to be harmless.
    void TearDown() override { a_log_close(); }
    std::string read() const { return testing_support::readFile(m_path).value_or("<missing>"); }
    // Must stay above m_path, whose initializer uses it: members are initialized in the order of
    // declaration.
    TempDir m_dir;
    std::string m_path = m_dir / "ox3k.log";
};

TEST_F(LogTest, LinesCarryAWellFormedTimeStamp)
{
    ASSERT_TRUE(a_log_open(m_path));
    a_log("value %d and %s", 42, "text");
    a_log_text("100% literal %s");
    const auto got = lines(read());
    ASSERT_EQ(got.size(), 2u);
    // Hours have two digits or more, so they may pass 99, while minutes and seconds stop at 59.
    const std::regex stamp(R"(^\d\d+:[0-5]\d:[0-5]\d\.\d{3}\t)");
    EXPECT_TRUE(std::regex_search(got[0], stamp)) << got[0];
    EXPECT_EQ(got[0].substr(got[0].find('\t') + 1), "value 42 and text");
    EXPECT_EQ(got[1].substr(got[1].find('\t') + 1), "100% literal %s");
}

TEST_F(LogTest, TimeStampFieldsComeFromOneReading)
{
    platform::FakeClock fake;
    platform::ScopedClock installed(fake);
    ASSERT_TRUE(a_log_open(m_path));
    // Relative to whatever the log timer shows now, land on x.999 and on 100 hours.
    const std::string now = lines((a_log_text("probe"), read())).back();
    // stoi stops at the first character that is not a digit, so offsets 0, 3, 6 and 9 of
    // "00:00:00.250" give the four fields. The offsets fit only while the hours have two digits.
    const auto field = [&](int i) { return std::stoi(now.substr(static_cast<std::size_t>(i))); };
    const long startMs = ((field(0) * 60L + field(3)) * 60L + field(6)) * 1000L + field(9);
    // Taking off the start's milliseconds makes the sum end in 999. From 00:00:00.250 the clock
    // moves by 100:59:59.749 and lands on 100:59:59.999. The start has to be below one second,
    // since one more second would carry the hours to 101.
    fake.advanceMs(static_cast<double>(100L * 3600 * 1000 + 59 * 60 * 1000 + 59 * 1000 + 999 - startMs % 1000));
    a_log("late");
    const std::string late = lines(read()).back();
    EXPECT_TRUE(std::regex_match(late, std::regex(R"(^1\d\d:\d\d:\d\d\.999\tlate$)"))) << late;
    EXPECT_EQ(late.substr(0, 4), "100:");
}

TEST_F(LogTest, FormatStampTable)
{
    // The values sit on both sides of a carry: 999 is the last millisecond before the seconds
    // change, and 3599999 the last before the first hour.
    struct Case {
        u64 ms;
        const char* text;
    } cases[] = {
        {0, "00:00:00.000\t"},
        {999, "00:00:00.999\t"},
        {1000, "00:00:01.000\t"},
        {59999, "00:00:59.999\t"},
        {3599999, "00:59:59.999\t"},
        {360000000, "100:00:00.000\t"},
    };
    for (const auto& c : cases) {
        char out[32] = {};
        const int n = platform::LogFile::formatTimeStamp(c.ms, out);
        // The returned length counts the tab but no terminator; one character more or less would
        // fail the comparison.
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), c.text) << c.ms;
    }
}

TEST_F(LogTest, NothingIsWrittenWhileClosed)
{
    // A message sent before the open is dropped, not kept for later: the file ends up with
    // "inside" alone.
    a_log("before open");
    ASSERT_TRUE(a_log_open(m_path));
    a_log("inside");
    a_log_close();
    a_log("after close");
    a_log_text("after close");
    EXPECT_FALSE(a_log_is_open());
    const auto got = lines(read());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find("inside"), std::string::npos);
}

TEST_F(LogTest, RestartsOnlyAbove50000Bytes)
{
    for (const auto& [size, kept] : {std::pair{50000u, true}, std::pair{50001u, false}}) {
        testing_support::writeFile(m_path, std::string(size, 'x'));
        ASSERT_TRUE(a_log_open(m_path));
        a_log_banner("App");
        a_log_close();
        const std::string text = read();
        // rfind with position 0 can match only at the start, so this asks whether the old content
        // still opens the file.
        EXPECT_EQ(text.rfind(std::string(size, 'x'), 0) == 0, kept) << size;
        // Five empty lines (no time stamps) separate the runs.
        const std::size_t start = kept ? size : 0;
        // The empty lines follow the kept text directly, or open the file when the old text is
        // gone.
        EXPECT_EQ(text.substr(start, 5), "\n\n\n\n\n") << size;
    }
}

TEST_F(LogTest, BannerLines)
{
    ASSERT_TRUE(a_log_open(m_path));
    a_log_banner("My Game");
    const auto got = lines(read());
    // Five empty separator lines, then the five lines checked below as 5 to 9.
    ASSERT_EQ(got.size(), 10u);
    // For a line without a tab, find gives npos, and adding 1 wraps to 0, so the whole line comes
    // back.
    const auto body = [&](std::size_t i) { return got[i].substr(got[i].find('\t') + 1); };
    EXPECT_EQ(body(5), "ox3k Engine v1.65 started");
    EXPECT_EQ(body(6), std::string(65, '-'));
    EXPECT_EQ(body(7), "Application: My Game");
    EXPECT_TRUE(std::regex_match(body(8), std::regex(R"(Launched on: \d\d\.\d\d\.\d{4}, \d\d:\d\d:\d\d)"))) << body(8);
    EXPECT_EQ(body(9), "");
}

TEST_F(LogTest, NullFormatAndLongMessages)
{
    ASSERT_TRUE(a_log_open(m_path));
    const char* nullFormat = nullptr;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
    a_log(nullFormat);  // a null format is what this checks
#pragma GCC diagnostic pop
    a_log("%s", std::string(5000, 'y').c_str());
    const auto got = lines(read());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].substr(got[0].find('\t') + 1), "a_log. NULL log string");
    // The limit is on the message alone, as the time stamp is cut off before comparing: of 5000
    // characters 1999 stay.
    EXPECT_EQ(got[1].substr(got[1].find('\t') + 1), std::string(1999, 'y'));
}

TEST_F(LogTest, TheFileIsUtf8WhateverTheMessagesBytes)
{
    ASSERT_TRUE(a_log_open(m_path));
    a_log("Sign %s", "\xC1\xE8\xE1\xEB\xE8\xEE\xF2\xE5\xEA\xE0");  // Windows-1251
    a_log("Path %s", "/home/\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0/");        // UTF-8 already
    a_log_text("Mixed \xE9 and \xD0\xB0");                             // not UTF-8: all 1251
    a_log_close();
    const auto logged = testing_support::logMessages(m_path);
    ASSERT_EQ(logged.size(), 3u);
    // Each of the ten Windows-1251 bytes becomes two bytes of UTF-8, for example C1 becomes D0 91.
    EXPECT_EQ(logged[0], "Sign \xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA\xD0\xB0");
    EXPECT_EQ(logged[1], "Path /home/\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0/");
    // The encoding is chosen for the message as a whole. The lone E9 makes it invalid UTF-8, so D0
    // B0, though valid by itself, is also read as two Windows-1251 characters and comes out as D0
    // A0 C2 B0.
    EXPECT_EQ(logged[2], "Mixed \xD0\xB9 and \xD0\xA0\xC2\xB0");
}

TEST_F(LogTest, OpenFailsInAMissingFolder) { EXPECT_FALSE(a_log_open(m_dir / "missing/ox3k.log")); }

TEST_F(LogTest, OpenRefusesAnythingButARegularFileWithoutWaiting)
{
    // The shell reports a log it cannot open; a FIFO, a device or a folder must count as that,
    // and must not hold the program in the open.
    testing_support::Fifo fifo(m_dir / "fifo.log");
    ASSERT_TRUE(fifo.made());
    const std::string folder = m_dir.path();
    for (const std::string& path : {fifo.path(), std::string("/dev/null"), folder}) {
        // Starts as true so that an open that never finishes fails the check below too.
        bool opened = true;
        EXPECT_TRUE(fifo.returnsPromptly([&] { opened = a_log_open(path); })) << path;
        EXPECT_FALSE(opened) << path;
        a_log_close();
    }
    // A FIFO that somebody reads is no log either.
    const int reader = ::open(fifo.path().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    bool opened = true;
    // With a reader attached, opening the FIFO for writing would succeed at once, so the refusal
    // has to come from the kind of file and not from a failed open.
    EXPECT_TRUE(fifo.returnsPromptly([&] { opened = a_log_open(fifo.path()); }));
    EXPECT_FALSE(opened);
    a_log_close();
    ::close(reader);
    // The refused opens must leave nothing behind that stops a normal one.
    EXPECT_TRUE(a_log_open(m_path));
}

TEST(SourceLocation, KeepsTheFileNameOnly)
{
    EXPECT_STREQ(a_source_location("c:\\src\\ox3k\\a_singleton.h", 40), "(a_singleton.h, line 40)");
    EXPECT_STREQ(a_source_location("/src/ox3k/a_log.cpp", 7), "(a_log.cpp, line 7)");
    EXPECT_STREQ(a_source_location("plain.cpp", 1), "(plain.cpp, line 1)");
    const std::string longName(400, 'n');
    // An overlong name gives a text cut to 299 characters.
    EXPECT_EQ(std::string(a_source_location(longName.c_str(), 1)).size(), 299u);
}

TEST(aExceptionText, NewAndPassedOn)
{
    const aException first("x > 0", "CPersonage::Load", "(personage.cpp, line 12)");
    EXPECT_STREQ(first.what(),
        "Application generated exception!\nx > 0\n\nCatch stack:\nCPersonage::Load (personage.cpp, line 12)");
    // The text of a caught exception goes in as the message of the next one. The heading is not
    // repeated; only a line for the new place joins the catch stack.
    const aException second(first.what(), "CPersonagesManager::Load", "(manager.cpp, line 3)");
    EXPECT_STREQ(second.what(),
        "Application generated exception!\nx > 0\n\nCatch stack:\nCPersonage::Load (personage.cpp, line 12)\n"
        "CPersonagesManager::Load (manager.cpp, line 3)");
}

TEST_F(LogTest, AssertionLogsAndThrows)
{
    ASSERT_TRUE(a_log_open(m_path));
    const int count = 0;
    EXPECT_THROW(A_ASSERT(count > 0), aException);
    const auto got = lines(read());
    ASSERT_EQ(got.size(), 1u);
    // The logged text holds the expression as written in the source and this file's name, so
    // renaming the file breaks the match; the line number is left open.
    EXPECT_TRUE(std::regex_search(got[0], std::regex(R"(\t.+: count > 0 \(a_log_test\.cpp, line \d+\)$)"))) << got[0];
}

} // namespace
