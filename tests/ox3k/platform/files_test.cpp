#include "ox3k/platform/files.h"

#include "temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using testing_support::TempDir;

TEST(Files, BackslashIsASeparatorAtTheOsBoundary)
{
    TempDir dir;
    EXPECT_EQ(platform::toOsPath("a\\b/c\\"), "a/b/c/");
    ASSERT_EQ(platform::makeDirectory(dir.path() + "\\sub"), platform::MakeDirResult::Created);
    EXPECT_TRUE(platform::isDirectory(dir.path() + "/sub"));
    EXPECT_TRUE(platform::isDirectory(dir.path() + "\\sub\\"));
}

TEST(Files, MakeDirectoryResults)
{
    TempDir dir;
    EXPECT_EQ(platform::makeDirectory(dir / "a"), platform::MakeDirResult::Created);
    EXPECT_EQ(platform::makeDirectory(dir / "a"), platform::MakeDirResult::AlreadyExists);
    EXPECT_EQ(platform::makeDirectory(dir / "missing/b"), platform::MakeDirResult::ParentMissing);
    if (geteuid() != 0) {
        chmod((dir / "a").c_str(), 0500);
        EXPECT_EQ(platform::makeDirectory(dir / "a/c"), platform::MakeDirResult::Failed);
        chmod((dir / "a").c_str(), 0700);
    }
}

TEST(Files, ExistenceAndSize)
{
    TempDir dir;
    testing_support::writeFile(dir / "f", "12345");
    EXPECT_TRUE(platform::isRegularFile(dir / "f"));
    EXPECT_FALSE(platform::isDirectory(dir / "f"));
    EXPECT_TRUE(platform::pathExists(dir / "f"));
    EXPECT_EQ(platform::fileSize(dir / "f"), 5u);
    EXPECT_FALSE(platform::fileSize(dir.path()));
    EXPECT_FALSE(platform::pathExists(dir / "none"));
    EXPECT_TRUE(platform::removeFile(dir / "f"));
    EXPECT_FALSE(platform::removeFile(dir / "f"));
    EXPECT_FALSE(platform::removeFile(dir.path())); // a folder is not a file
}

TEST(Files, AtomicWriteReplacesWholeOrNothing)
{
    TempDir dir;
    const std::string target = dir / "save.dat";
    ASSERT_TRUE(platform::writeFileAtomic(target, "first", 5));
    EXPECT_EQ(testing_support::readFile(target), "first");
    ASSERT_TRUE(platform::writeFileAtomic(target, "second!", 7));
    EXPECT_EQ(testing_support::readFile(target), "second!");
    EXPECT_FALSE(testing_support::exists(target + ".tmp"));

    // The rename cannot happen (the target is a non-empty folder): the write fails and leaves
    // no temporary file behind.
    std::filesystem::create_directories(dir / "busy/x");
    EXPECT_FALSE(platform::writeFileAtomic(dir / "busy", "data", 4));
    EXPECT_FALSE(testing_support::exists(dir / "busy.tmp"));

    // The folder cannot be written: the old file stays as it was.
    if (geteuid() != 0) {
        chmod(dir.path().c_str(), 0500);
        EXPECT_FALSE(platform::writeFileAtomic(target, "third", 5));
        chmod(dir.path().c_str(), 0700);
        EXPECT_EQ(testing_support::readFile(target), "second!");
    }
    EXPECT_TRUE(platform::writeFileAtomic(dir / "empty", "", 0));
    EXPECT_EQ(testing_support::readFile(dir / "empty"), "");
}

TEST(Files, AtomicWriteThatRunsOutOfSpaceKeepsTheOldFile)
{
    TempDir dir;
    const std::string target = dir / "profiles.dat";
    ASSERT_TRUE(platform::writeFileAtomic(target, "old contents", 12));

    // A file-size limit makes write() fail part-way, as a full disk does.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(4096, 'n');
    const bool written = platform::writeFileAtomic(target, big.data(), big.size());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(testing_support::readFile(target), "old contents");
    EXPECT_FALSE(testing_support::exists(target + ".tmp"));
    EXPECT_FALSE(platform::writeFileAtomic("/nonexistent-folder/file", "x", 1));
}

TEST(Files, ReadWholeFile)
{
    TempDir dir;
    std::string big(100000, 'x');
    big[99999] = '\0';
    testing_support::writeFile(dir / "big", big);
    EXPECT_EQ(platform::readWholeFile(dir / "big"), big);
    EXPECT_FALSE(platform::readWholeFile(dir / "none"));
}

} // namespace
