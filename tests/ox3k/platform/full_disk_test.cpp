// A full disk under the platform's writes: what could not be written is said, never claimed.
#include "ox3k/platform/fd_io.h"
#include "ox3k/platform/log_file.h"
#include "full_disk.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using testing_support::FullDisk;
using testing_support::TempDir;

// Counts overlapping matches, since the search resumes one character after the last hit: "aa"
// occurs twice in "aaa".
int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(FullDisk, ALogLineCutByAFullDiskIsToldOnceOnStderr)
{
    TempDir dir;
    const std::string path = dir / "ox3k.log";
    platform::LogFile log;
    ASSERT_TRUE(log.open(path.c_str(), 50000));
    log.writeLine(0, "fits");
    testing::internal::CaptureStderr();
    {
        // The 20 bytes are 12 of time stamp, the tab, and the 7 of "a line ", which is where the
        // expected file contents below break off.
        FullDisk disk(20);  // the next line is cut after 20 bytes
        log.writeLine(1000, "a line that no longer fits on the disk");
        // These two writes are lost as well, but belong to the same opening of the log, so they
        // add no message.
        log.writeLine(2000, "nor does this one");
        log.writeRaw("\n");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(err, "ox3k: a line of the log " + path + " could not be written whole (No space left on device)"), 1)
        << err;
    // Counting the bare prefix also catches a second message with different wording.
    EXPECT_EQ(occurrences(err, "ox3k:"), 1) << err;
    log.close();
    const std::string written = testing_support::readFile(path).value_or("");
    EXPECT_EQ(written, "00:00:00.000\tfits\n00:00:01.000\ta line ");  // what the disk took
}

TEST(FullDisk, EveryOpeningOfTheLogTellsOfItsOwnLoss)
{
    TempDir dir;
    platform::LogFile log;
    testing::internal::CaptureStderr();
    // The same LogFile is opened again without a close() between, so opening must itself reset the
    // memory of having told.
    for (const char* name : {"first.log", "second.log"}) {
        ASSERT_TRUE(log.open((dir / name).c_str(), 50000));
        // Made after open(), so it is the line that meets the full disk and not the opening.
        FullDisk disk;
        log.writeLine(0, "lost");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(err, dir / "first.log"), 1) << err;
    EXPECT_EQ(occurrences(err, dir / "second.log"), 1) << err;
}

// The real thing: /dev/full refuses every write with ENOSPC, for single writes and for parts.
TEST(FullDisk, WritesReportTheFullDevice)
{
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full here";
    // Cleared first, so that ENOSPC below can only come from this call.
    errno = 0;
    EXPECT_FALSE(platform::detail::writeAll(fd, "abc", 3));
    EXPECT_EQ(errno, ENOSPC);
    // Arrays and not literals, because an iovec points to non-const memory; the lengths of 2 leave
    // the terminators out.
    char a[] = "ab", b[] = "cd";
    iovec parts[2] = {{a, 2}, {b, 2}};
    errno = 0;
    EXPECT_FALSE(platform::detail::writeAllParts(fd, parts, 2));
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
}

} // namespace
