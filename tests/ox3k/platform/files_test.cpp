/*
 * Checks the platform file layer against a real file system, with folders, sizes, bounds and
 * permissions that make its calls succeed or fail in known ways. The tests share no state: each
 * makes its own temporary folder and looks at the result through helpers that don't pass through
 * the layer. Process-wide settings, such as the file-size limit and its signal, are put back
 * before the results are checked. Case-blind lookup is tested against folders that change between
 * two looks, because an answer taken from an old listing would be wrong there.
 */
#include "ox3k/platform/files.h"

#include "fifo.h"
#include "temp_dir.h"
#include "unreadable_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <ctime>
#include <fcntl.h>

namespace {

using testing_support::TempDir;

TEST(Files, BackslashIsASeparatorAtTheOsBoundary)
{
    TempDir dir;
    // The separators change one for one, so the trailing backslash survives as a trailing slash.
    EXPECT_EQ(platform::toOsPath("a\\b/c\\"), "a/b/c/");
    ASSERT_EQ(platform::makeDirectory(dir.path() + "\\sub"), platform::MakeDirResult::Created);
    // Asking with a slash proves that a child folder was made, and not one entry whose name holds
    // a backslash.
    EXPECT_TRUE(platform::isDirectory(dir.path() + "/sub"));
    EXPECT_TRUE(platform::isDirectory(dir.path() + "\\sub\\"));
}

TEST(Files, MakeDirectoryResults)
{
    TempDir dir;
    EXPECT_EQ(platform::makeDirectory(dir / "a"), platform::MakeDirResult::Created);
    EXPECT_EQ(platform::makeDirectory(dir / "a"), platform::MakeDirResult::AlreadyExists);
    // Just the last component is ever made: "missing" is not created on the way to "b".
    EXPECT_EQ(platform::makeDirectory(dir / "missing/b"), platform::MakeDirResult::ParentMissing);
    // Root passes over permission bits, so as root this mkdir would succeed and the check would be
    // wrong.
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
    // A folder has no size at all here, which differs from a file of size 0.
    EXPECT_FALSE(platform::fileSize(dir.path()));
    EXPECT_FALSE(platform::pathExists(dir / "none"));
    EXPECT_TRUE(platform::removeFile(dir / "f"));
    // True means that this call removed something, so a second removal of the same name gives
    // false.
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
    // The check knows the temporary name, the target with ".tmp" added; if the writer's naming
    // changes, this must change with it or it no longer tests anything.
    EXPECT_FALSE(testing_support::exists(target + ".tmp"));

    // The rename cannot happen (the target is a non-empty folder): the write fails and leaves
    // no temporary file behind.
    std::filesystem::create_directories(dir / "busy/x");
    EXPECT_FALSE(platform::writeFileAtomic(dir / "busy", "data", 4));
    EXPECT_FALSE(testing_support::exists(dir / "busy.tmp"));

    // The folder cannot be written: the old file stays as it was.
    if (geteuid() != 0) {
        // Without write permission on the folder no new file can be made beside the target. The
        // target itself stays writable, so a writer that overwrote it in place would succeed and
        // "third" would show.
        chmod(dir.path().c_str(), 0500);
        EXPECT_FALSE(platform::writeFileAtomic(target, "third", 5));
        // The rights must be back before the write of "empty" below, which makes a new file in
        // this same folder.
        chmod(dir.path().c_str(), 0700);
        EXPECT_EQ(testing_support::readFile(target), "second!");
    }
    // Zero bytes is a valid write: the file must exist afterwards and be empty.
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
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // write() return an error that the writer can report.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit alone. The hard limit stays, so a process without privileges may raise
    // the soft one again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // With 4096 bytes against a limit of 64, the file can take the first 64 before an error comes,
    // so a short write must not count as success.
    const std::string big(4096, 'n');
    // The result is kept and checked after the limit is lifted, since the limit also holds for a
    // file that the test output may be going to.
    const bool written = platform::writeFileAtomic(target, big.data(), big.size());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(testing_support::readFile(target), "old contents");
    EXPECT_FALSE(testing_support::exists(target + ".tmp"));
    // The writer does not make missing parent folders.
    EXPECT_FALSE(platform::writeFileAtomic("/nonexistent-folder/file", "x", 1));
}

TEST(Files, ReadWholeFile)
{
    TempDir dir;
    std::string big(100000, 'x');
    // A zero byte at the very end shows that the length comes from the file and not from a search
    // for a terminator.
    big[99999] = '\0';
    testing_support::writeFile(dir / "big", big);
    EXPECT_EQ(platform::readWholeFile(dir / "big"), big);
    EXPECT_FALSE(platform::readWholeFile(dir / "none"));
}

} // namespace

namespace {

TEST(Files, FindPathNoCase)
{
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "GameData/Images");
    testing_support::writeFile(dir / "GameData/Images/Door.png", "d");
    const std::string base = dir.path() + "/";
    // `out` is the path as the disk spells it, or nullopt when a component matches nothing. In
    // "gamedata//images/./door.png" the double slash becomes one, the "." stays, and the names
    // take the case found on disk. A trailing backslash comes back as a slash.
    struct Case {
        std::string in;
        std::optional<std::string> out;
    } cases[] = {
        {base + "GameData/Images/Door.png", base + "GameData/Images/Door.png"},
        {base + "gamedata/IMAGES/door.PNG", base + "GameData/Images/Door.png"},
        {base + "GAMEDATA\\images\\", base + "GameData/Images/"},
        {base + "gamedata//images/./door.png", base + "GameData/Images/./Door.png"},
        {base + "gamedata/sounds/door.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::findPathNoCase(c.in), c.out) << c.in;

    // Files made by this layer are seen as soon as they are there.
    testing_support::writeFile(dir / "GameData/b.txt", "lower");
    EXPECT_EQ(platform::findPathNoCase(base + "GameData/B.TXT"), base + "GameData/b.txt");
    ASSERT_TRUE(platform::writeFileAtomic(base + "GameData/c.txt", "c", 1));
    EXPECT_EQ(platform::findPathNoCase(base + "gamedata/C.TXT"), base + "GameData/c.txt");

    // Two names that differ only in case: the exact one wins, else the smallest.
    testing_support::writeFile(dir / "GameData/B.txt", "upper");
    EXPECT_EQ(platform::findPathNoCase(base + "GameData/b.txt"), base + "GameData/b.txt");
    // "b.TXT" equals neither name exactly, so byte order decides: 'B' (0x42) comes before 'b'
    // (0x62), which gives "B.txt".
    EXPECT_EQ(platform::findPathNoCase(base + "GameData/b.TXT"), base + "GameData/B.txt");
}

// What another program makes, removes or renames is seen at the next look, with the name's case
// or without it, however recently the folder changed before the look that listed it: a folder
// changed just now, and one last changed an hour ago, whose listing is kept while its time holds.
TEST(Files, FindPathNoCaseSeesWhatOtherProgramsChange)
{
    for (const bool changedLongAgo : {false, true}) {
        SCOPED_TRACE(changedLongAgo ? "folder changed an hour ago" : "folder changed just now");
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir / "Saves");
        testing_support::writeFile(dir / "Saves/Game.save", "kept");
        if (changedLongAgo) {
            // utimensat takes the access time first and the modification time second; both get the
            // same value.
            timespec anHourAgo[2] = {};
            ::clock_gettime(CLOCK_REALTIME, &anHourAgo[0]);
            anHourAgo[0].tv_sec -= 3600;
            anHourAgo[1] = anHourAgo[0];
            // Must come after Game.save is written, because making an entry stamps the folder with
            // the current time again.
            ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "Saves").c_str(), anHourAgo, 0), 0);
        }
        const std::string saves = dir / "Saves/";
        // Looks that list the folder: a name found without case, and one not there at all.
        EXPECT_EQ(platform::findPathNoCase(saves + "GAME.SAVE"), saves + "Game.save");
        // This miss must not be remembered: New.save appears below and the same question then has
        // an answer.
        EXPECT_EQ(platform::findPathNoCase(saves + "new.save"), std::nullopt);

        // Goes around the platform layer on purpose, so nothing in the process can tell the lookup
        // that the folder changed.
        std::filesystem::remove(dir / "Saves/Game.save");
        EXPECT_EQ(platform::findPathNoCase(saves + "Game.save"), std::nullopt);
        EXPECT_EQ(platform::findPathNoCase(saves + "game.SAVE"), std::nullopt);

        testing_support::writeFile(dir / "Saves/New.save", "made");
        EXPECT_EQ(platform::findPathNoCase(saves + "new.save"), saves + "New.save");
        // Here the folder's own name is in the wrong case too, so the match has to be made at two
        // levels.
        EXPECT_EQ(platform::findPathNoCase(dir.path() + "/SAVES/NEW.SAVE"), saves + "New.save");

        std::filesystem::rename(dir / "Saves/New.save", dir / "Saves/Other.save");
        // A rename must both drop the old name and bring in the new one; a listing that was merely
        // added to would still find New.save.
        EXPECT_EQ(platform::findPathNoCase(saves + "NEW.SAVE"), std::nullopt);
        EXPECT_EQ(platform::findPathNoCase(saves + "other.save"), saves + "Other.save");
    }
}

TEST(Files, ReadFileBytes)
{
    testing_support::TempDir dir;
    // The length is given because a string built from the bare literal would stop at the zero byte
    // and hold just "a".
    testing_support::writeFile(dir / "a", std::string("a\0b", 3));
    testing_support::writeFile(dir / "empty", "");
    const auto a = platform::readFileBytes(dir / "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a->data.get()), a->size), std::string("a\0b", 3));
    const auto empty = platform::readFileBytes(dir / "empty");
    // An empty file is a success of size 0, so callers can tell it from a refusal.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size, 0u);
    EXPECT_FALSE(platform::readFileBytes(dir.path()));  // a folder is not a file
    EXPECT_FALSE(platform::readFileBytes(dir / "none"));

    // Each refusal says why, in the system's words where it gave some.
    testing_support::writeFile(dir / "locked", "secret");
    // The predicate matches "locked" alone, so "a" can still be read while this object lives.
    const testing_support::UnreadableFiles unreadable([&](const std::string& path) { return path == dir / "locked"; });
    // The first reason is the reader's own wording; the other two are the system's texts for
    // ENOENT and EACCES, in English.
    const std::pair<std::string, std::string> refusals[] = {
        {dir.path(), "not a regular file"},
        {dir / "none", "No such file or directory"},
        {dir / "locked", "Permission denied"},
    };
    for (const auto& [path, reason] : refusals) {
        std::string why;
        // The bound of 1000 is far above the 6 bytes of "locked", so size cannot be the cause of
        // that refusal.
        EXPECT_FALSE(platform::readFileBytes(path, 1000, nullptr, &why)) << path;
        EXPECT_EQ(why, reason) << path;
    }
    u64 refusedSize = 0;
    std::string why;
    // The file's 3 bytes exceed the bound of 2; the true size is handed back so that a caller can
    // report it.
    EXPECT_FALSE(platform::readFileBytes(dir / "a", 2, &refusedSize, &why));
    EXPECT_EQ(refusedSize, 3u);
    EXPECT_EQ(why, "larger than the bound");
    // The bound is inclusive: 3 bytes pass a bound of 3.
    EXPECT_TRUE(platform::readFileBytes(dir / "a", 3));
}

TEST(Files, ReadersOpenOnlyRegularFilesAndNeverWaitOnAFifo)
{
    testing_support::TempDir dir;
    testing_support::Fifo fifo(dir / "video.ogv");
    ASSERT_TRUE(fifo.made());
    // A FIFO with nobody writing, a device that never ends, a folder.
    for (const std::string& path : {fifo.path(), std::string("/dev/zero"), dir.path()}) {
        bool refused = false;
        // A plain open() of a FIFO for reading waits until someone opens it for writing, so the
        // four readers run under returnsPromptly. The chain stops at the first reader that gives
        // something, which leaves `refused` false.
        EXPECT_TRUE(fifo.returnsPromptly([&] {
            refused = !platform::readFileBytes(path) && !platform::MappedFile::open(path)
                && !platform::readWholeFile(path) && !platform::openRegularFile(path);
        })) << path;
        EXPECT_TRUE(refused) << path;
    }
    testing_support::writeFile(dir / "a", "abc");
    const platform::StdioFile file = platform::openRegularFile(dir / "a");
    ASSERT_TRUE(file);
    // Four zeroed bytes for a file of three: the last stays zero and ends the string for the
    // comparison below.
    char bytes[4] = {};
    EXPECT_EQ(std::fread(bytes, 1, 4, file.get()), 3u);  // reads block again: the whole file comes
    EXPECT_STREQ(bytes, "abc");
    EXPECT_EQ(platform::readWholeFile(dir / "a"), "abc");
}

} // namespace
