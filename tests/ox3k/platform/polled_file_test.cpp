// The file read without waiting: what a read finds in a regular file as it grows, in a named
// pipe before, while and after a writer has it open, in a folder, and at a path that is missing.
#include "ox3k/platform/polled_file.h"

#include "fifo.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using platform::PolledFile;
using testing_support::TempDir;

// What one read of at most size bytes gives, as text; "!" and the reason when it failed.
std::string readText(PolledFile& file, std::size_t size = 64)
{
    std::string buffer(size, '\0');
    const PolledFile::Read read = file.readSome(buffer.data(), size);
    if (read.failed)
        return "!" + read.why;
    EXPECT_TRUE(read.why.empty());
    return buffer.substr(0, read.count);
}

TEST(PolledFile, ARegularFileIsReadToItsEndThenWhatIsAppended)
{
    TempDir dir;
    testing_support::writeFile(dir / "requests", "ClockShop.Key\n");
    const auto file = PolledFile::open(dir / "requests");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readText(*file, 5), "Clock");
    EXPECT_EQ(readText(*file), "Shop.Key\n");
    EXPECT_EQ(readText(*file), "");
    std::ofstream(dir / "requests", std::ios::app) << "Wren";
    EXPECT_EQ(readText(*file), "Wren");
    EXPECT_EQ(readText(*file, 0), "");
}

// Opening and reading a pipe never waits for a writer; one that is gone leaves the reader open
// for the next.
TEST(PolledFile, ANamedPipeIsReadWithoutWaitingBeforeWhileAndAfterAWriter)
{
    TempDir dir;
    testing_support::Fifo fifo(dir / "requests");
    ASSERT_TRUE(fifo.made());
    std::unique_ptr<PolledFile> file;
    ASSERT_TRUE(fifo.returnsPromptly([&] { file = PolledFile::open(fifo.path()); }));
    ASSERT_NE(file, nullptr);
    std::string read;
    ASSERT_TRUE(fifo.returnsPromptly([&] { read = readText(*file); }));
    EXPECT_EQ(read, "") << "no writer yet";
    for (const std::string text : {"ClockShop.Key\n", "WrenParlour.Cup\n"}) {
        const int writer = ::open(fifo.path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        ASSERT_TRUE(fifo.returnsPromptly([&] { read = readText(*file); }));
        EXPECT_EQ(read, "") << "a silent writer";
        ASSERT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        EXPECT_EQ(readText(*file), text);
        ::close(writer);
        ASSERT_TRUE(fifo.returnsPromptly([&] { read = readText(*file); }));
        EXPECT_EQ(read, "") << "the writer gone";
    }
}

TEST(PolledFile, AMissingPathIsNotOpenedAndAFolderCannotBeRead)
{
    TempDir dir;
    std::string why;
    EXPECT_EQ(PolledFile::open(dir / "missing", &why), nullptr);
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_EQ(PolledFile::open(dir / "missing"), nullptr);
    const auto folder = PolledFile::open(dir.path());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(readText(*folder), "!Is a directory");
}

} // namespace
