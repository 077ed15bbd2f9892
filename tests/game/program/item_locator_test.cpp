// The developer item locator's channel: the lines cut from the bytes however they are split into
// reads (CR dropped, empty lines skipped, overlong lines dropped), a regular file read as it
// grows, a named pipe that has no writer read without blocking or failing and later delivering,
// a path that cannot be opened or read, the channel opened only with the cheat keys, and the
// message sequence each line becomes, posted only while the locator is open, one line a frame.
#include "spygame/program/item_locator.h"

#include "fifo.h"
#include "log_capture.h"
#include "ox3k/platform/messages.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::Fifo;
using testing_support::LogCapture;
using testing_support::TempDir;

const std::string kDropped = "CItemLocatorChannel: a line longer than 255 bytes is dropped";

std::vector<std::string> takeAll(CItemLocatorLines& lines)
{
    std::vector<std::string> taken;
    while (const std::optional<std::string> line = lines.Take())
        taken.push_back(*line);
    return taken;
}

void append(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// A writer of the pipe, opened without waiting: -1 when no reader has the pipe open.
int openWriter(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}

void writeAll(int fd, const std::string& bytes)
{
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

TEST(ItemLocatorLines, LinesEndAtLineFeedsHoweverTheBytesComeInReads)
{
    const std::string longest(255, 'x');
    const struct Case {
        const char* name;
        std::vector<std::string> reads;
        std::vector<std::string> lines;
        int dropped;
    } cases[] = {
        {"one line", {"ClockShop.Key\n"}, {"ClockShop.Key"}, 0},
        {"split across reads", {"Clock", "Shop.Ke", "y\nWren", "Parlour.Cup\n"}, {"ClockShop.Key", "WrenParlour.Cup"}, 0},
        {"one read of bytes at a time", {"A", ".", "B", "\r", "\n", "C", "\n"}, {"A.B", "C"}, 0},
        {"CR before LF dropped, in the same read or the next", {"A.B\r\n", "C.D\r", "\n"}, {"A.B", "C.D"}, 0},
        {"only one CR dropped", {"A.B\r\r\n"}, {"A.B\r"}, 0},
        {"a CR inside a line stays", {"A.\rB\n"}, {"A.\rB"}, 0},
        {"empty lines skipped", {"\n\r\n\n", "A.B\n", "\r\n"}, {"A.B"}, 0},
        {"a line without its LF waits", {"A.B\n", "C.D"}, {"A.B"}, 0},
        {"the longest line", {longest + "\n"}, {longest}, 0},
        {"the longest line with a CR", {longest + "\r\n"}, {longest}, 0},
        {"one byte too long", {longest + "y\n", "A.B\n"}, {"A.B"}, 1},
        {"one byte too long with a CR", {longest + "y\r\n"}, {}, 1},
        {"far too long, in reads, between lines", {"A.B\n", longest, longest, longest + "\nC.D\n"}, {"A.B", "C.D"}, 1},
        {"two too long", {longest + "yy\n" + longest + "zz\n"}, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        CItemLocatorLines lines;
        for (const std::string& read : c.reads)
            lines.Accept(read);
        EXPECT_EQ(takeAll(lines), c.lines);
        EXPECT_EQ(log.count(kDropped), c.dropped);
    }
}

// The rest of a line too long for the channel is dropped up to its LF: the line after it is
// whole.
TEST(ItemLocatorLines, AfterAnOverlongLineTheNextLineIsWhole)
{
    CItemLocatorLines lines;
    lines.Accept(std::string(100000, 'x'));
    EXPECT_EQ(lines.GetHeld(), 0u);
    lines.Accept("x\nClockShop.Key\n");
    EXPECT_EQ(takeAll(lines), std::vector<std::string>{"ClockShop.Key"});
}

TEST(ItemLocatorChannel, ARegularFileIsReadAsItGrowsAndItsLinesWaitUntilTaken)
{
    TempDir dir;
    LogCapture log;
    const std::string path = dir / "requests";
    testing_support::writeFile(path, "ClockShop.Key\r\nWren");
    const auto channel = CItemLocatorChannel::Open(path);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(log.has("CItemLocatorChannel: reading the item locator's requests from \"" + path + "\""));
    channel->Poll();
    channel->Poll();
    EXPECT_EQ(channel->TakeLine(), "ClockShop.Key");
    EXPECT_EQ(channel->TakeLine(), std::nullopt);
    append(path, "Parlour.Cup\n\nCuckooClock.Bird\n");
    channel->Poll();
    EXPECT_EQ(channel->TakeLine(), "WrenParlour.Cup");
    EXPECT_EQ(channel->TakeLine(), "CuckooClock.Bird");
    EXPECT_EQ(channel->TakeLine(), std::nullopt);
}

// A frame reads no more than kBytesPerFrame, and nothing while kHeldLines lines wait: the rest
// stays in the file, and comes in later frames, in order.
TEST(ItemLocatorChannel, AFrameReadsABoundedPartAndTheRestComesLaterInOrder)
{
    TempDir dir;
    const std::string path = dir / "requests";
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "Room.Item" + std::to_string(1000 + i) + "\n";
    testing_support::writeFile(path, std::string(3 * CItemLocatorChannel::kBytesPerFrame, 'x') + "\n" + many);
    const auto channel = CItemLocatorChannel::Open(path);
    ASSERT_NE(channel, nullptr);
    // Three frames of the overlong line, then its end and the first lines in the fourth.
    for (int frame = 0; frame < 3; ++frame) {
        channel->Poll();
        EXPECT_EQ(channel->GetHeld(), 0u) << frame;
    }
    channel->Poll();
    EXPECT_GT(channel->GetHeld(), 0u);
    EXPECT_LT(channel->GetHeld(), 200u);
    std::vector<std::string> taken;
    for (int frame = 0; frame < 100 && taken.size() < 200; ++frame) {
        channel->Poll();
        while (const std::optional<std::string> line = channel->TakeLine())
            taken.push_back(*line);
    }
    ASSERT_EQ(taken.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(taken[i], "Room.Item" + std::to_string(1000 + i));
    // While lines wait untaken, nothing more is read.
    testing_support::writeFile(path, many);
    const auto waiting = CItemLocatorChannel::Open(path);
    ASSERT_NE(waiting, nullptr);
    waiting->Poll();
    const std::size_t held = waiting->GetHeld();
    EXPECT_GE(held, CItemLocatorChannel::kHeldLines);
    waiting->Poll();
    EXPECT_EQ(waiting->GetHeld(), held);
}

// The pipe opens with no writer, reads nothing then without blocking or failing; a writer's
// bytes come through when it writes, and after it closes a new writer's do too.
TEST(ItemLocatorChannel, ANamedPipeWithoutAWriterNeitherBlocksNorFailsAndLaterDeliversLines)
{
    TempDir dir;
    LogCapture log;
    Fifo fifo(dir / "requests");
    ASSERT_TRUE(fifo.made());
    std::unique_ptr<CItemLocatorChannel> channel;
    ASSERT_TRUE(fifo.returnsPromptly([&] { channel = CItemLocatorChannel::Open(fifo.path()); }));
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(fifo.returnsPromptly([&] {
        for (int frame = 0; frame < 5; ++frame)
            channel->Poll();
    }));
    EXPECT_EQ(channel->TakeLine(), std::nullopt);

    for (const std::string line : {"ClockShop.Key", "WrenParlour.Cup"}) {
        const int writer = openWriter(fifo.path());
        ASSERT_GE(writer, 0) << "the channel holds the pipe open";
        writeAll(writer, line.substr(0, 5));
        channel->Poll();
        EXPECT_EQ(channel->TakeLine(), std::nullopt);
        writeAll(writer, line.substr(5) + "\n");
        ::close(writer);
        ASSERT_TRUE(fifo.returnsPromptly([&] { channel->Poll(); }));
        EXPECT_EQ(channel->TakeLine(), line);
        // The writer gone: polled, nothing there.
        ASSERT_TRUE(fifo.returnsPromptly([&] { channel->Poll(); }));
        EXPECT_EQ(channel->TakeLine(), std::nullopt);
    }
    for (const std::string& message : log.messages())
        EXPECT_EQ(message.find("cannot"), std::string::npos) << message;
}

TEST(ItemLocatorChannel, APathThatCannotBeOpenedOrReadIsSaidOnce)
{
    TempDir dir;
    LogCapture log;
    EXPECT_EQ(CItemLocatorChannel::Open(dir / "missing"), nullptr);
    EXPECT_TRUE(log.has("CItemLocatorChannel: \"" + dir / "missing"
        + "\" cannot be opened (No such file or directory); the game runs without the item locator"));

    // A folder opens for reading, but cannot be read.
    const auto folder = CItemLocatorChannel::Open(dir.path());
    ASSERT_NE(folder, nullptr);
    for (int frame = 0; frame < 3; ++frame)
        folder->Poll();
    EXPECT_EQ(folder->TakeLine(), std::nullopt);
    EXPECT_EQ(log.count("CItemLocatorChannel: \"" + dir.path()
                  + "\" cannot be read (Is a directory); the item locator reads no more requests"),
        1);
}

// Without the cheat keys the path is never opened: a pipe there has no reader, so a writer
// cannot open it.
TEST(ItemLocatorChannel, ThePathIsOpenedOnlyWhenTheSettingsEnableTheCheatKeys)
{
    TempDir dir;
    LogCapture log;
    Fifo fifo(dir / "requests");
    ASSERT_TRUE(fifo.made());

    EXPECT_EQ(OpenItemLocator(fifo.path(), false), nullptr);
    EXPECT_TRUE(log.has("cMain: the item locator channel is off (Game.ini does not set EnableCheatKeys); \""
        + fifo.path() + "\" is not read"));
    errno = 0;
    EXPECT_EQ(openWriter(fifo.path()), -1);
    EXPECT_EQ(errno, ENXIO) << "no reader";

    const auto channel = OpenItemLocator(fifo.path(), true);
    ASSERT_NE(channel, nullptr);
    const int writer = openWriter(fifo.path());
    EXPECT_GE(writer, 0);
    ::close(writer);
}

// Messages as (message, wParam, lParam), to compare.
using Sent = std::vector<std::tuple<std::uint32_t, std::uint64_t, std::int64_t>>;

// The locator's message sequence for the line: 0, then 1 with each byte (0 to 255), then 2.
Sent sequence(const std::string& line)
{
    Sent messages{{platform::WM_USER, 0, 0}};
    for (const char c : line)
        messages.emplace_back(platform::WM_USER, 1, static_cast<unsigned char>(c));
    messages.emplace_back(platform::WM_USER, 2, 0);
    return messages;
}

Sent drain(platform::FakeMessagePump& pump)
{
    Sent messages;
    platform::Message message;
    while (pump.peek(message))
        messages.emplace_back(message.message, message.wParam, message.lParam);
    return messages;
}

// Lines that come while the locator is closed wait for it; once it is open, one line is posted a
// frame, as the locator's message sequence, and logged.
TEST(FeedItemLocator, NothingIsPostedWhileTheLocatorIsClosedThenOneLineAFrame)
{
    TempDir dir;
    LogCapture log;
    const std::string path = dir / "requests";
    const std::string accented = "Caf\xE9.Cup";
    testing_support::writeFile(path, "ClockShop.Key\n" + accented + "\n");
    const auto channel = CItemLocatorChannel::Open(path);
    ASSERT_NE(channel, nullptr);
    platform::FakeMessagePump pump;
    for (int frame = 0; frame < 3; ++frame)
        FeedItemLocator(*channel, false, pump);
    EXPECT_EQ(pump.pending(), 0u);
    EXPECT_EQ(channel->GetHeld(), 2u) << "read, and held";

    FeedItemLocator(*channel, true, pump);
    EXPECT_EQ(drain(pump), sequence("ClockShop.Key"));
    EXPECT_TRUE(log.has("CItemLocatorChannel: posted \"ClockShop.Key\""));
    FeedItemLocator(*channel, false, pump);
    EXPECT_EQ(pump.pending(), 0u);
    FeedItemLocator(*channel, true, pump);
    const Sent second = drain(pump);
    EXPECT_EQ(second, sequence(accented));
    ASSERT_EQ(second.size(), 10u);
    EXPECT_EQ(std::get<2>(second[4]), 0xE9) << "a byte, never a negative char";
    FeedItemLocator(*channel, true, pump);
    EXPECT_EQ(pump.pending(), 0u);
}

} // namespace
