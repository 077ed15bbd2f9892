/*
 * Checks the free file functions and aFileBuffer against real files and ZIP archives in a
 * temporary folder. A name such as "xd:Images/a.png" has its alias resolved by the live
 * aFileServer, and is then looked for on disk and in archives named after the folders on its path.
 * Opened archives stay cached between calls, so a test that rewrites an archive it has already
 * read from must call file_closeArchives first. Failures are judged both by the returned value and
 * by the exact lines in the log.
 */
#include "ox3k/util/a_file.h"

#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_log.h"
#include "child_process.h"
#include "disk_syncs.h"
#include "fifo.h"
#include "full_disk.h"
#include "temp_dir.h"
#include "zip_bomb.h"
#include "zip_writer.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <zlib.h>

namespace {

using testing_support::TempDir;
using ox3k_tools::writeZip;
using ox3k_tools::ZipMember;

// A data tree in a temporary folder, reached through the alias "xd:", with a log to read.
class FileTest : public ::testing::Test {
public:
    FileTest()
    {
        a_log_open(dir / "test.log");
        // The value ends in a slash because the rest of the name is appended to it as it stands:
        // "xd:a" becomes the temporary folder plus "/x/a".
        files.setAssign("xd", dir.path() + "/x/");
        std::filesystem::create_directories(dir / "x");
    }
    ~FileTest() override
    {
        // The archive cache does not belong to the fixture, so it is emptied here, or open
        // archives would carry over into the next test. The members go after this body in reverse
        // order, the server before the folder.
        file_closeArchives();
        a_log_close();
    }

    // Paths here and in zip() start at the temporary folder, not at the alias, so "x/a.txt" is
    // read back as "xd:a.txt". Both are public because the case lambdas call them through a
    // FileTest reference, which protected access would not allow from a derived test class.
    void put(const std::string& relative, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(dir / relative).parent_path());
        testing_support::writeFile(dir / relative, bytes);
    }
    void zip(const std::string& relative, const std::vector<ZipMember>& members)
    {
        std::filesystem::create_directories(std::filesystem::path(dir / relative).parent_path());
        writeZip(dir / relative, members);
    }
    // The whole file as text, or "<none>".
    std::string read(const std::string& name)
    {
        u32 size = 12345;
        auto data = file_readFullAndMalloc(name, &size);
        if (!data)
            return size == 0 ? "<none>" : "<bad size>";
        return std::string(reinterpret_cast<const char*>(data.get()), size);
    }
    std::vector<std::string> logged() const
    {
        return testing_support::logMessages(dir / "test.log");
    }

    TempDir dir;
    aFileServer files;
};

TEST_F(FileTest, LookupOrder)
{
    struct Case {
        const char* name;
        std::function<void(FileTest&)> build;
        const char* read;
        const char* expected;
    } cases[] = {
        {"disk beats archive",
            [](FileTest& t) {
                // Both places can answer for this name: the loose file, and member a.png of the
                // archive standing where the folder Images would be.
                t.put("x/Images/a.png", "disk");
                t.zip("x/Images.zip", {{"a.png", "zip"}});
            },
            "xd:Images/a.png", "disk"},
        {"innermost archive first",
            [](FileTest& t) {
                // The two candidates split the name at different points: x/Data.zip would hold
                // "Images/a.png", x/Data/Images.zip just "a.png". The longer archive path is tried
                // first.
                t.zip("x/Data.zip", {{"Images/a.png", "outer"}});
                t.zip("x/Data/Images.zip", {{"a.png", "inner"}});
            },
            "xd:Data/Images/a.png", "inner"},
        {"outer archive when there is no inner one",
            [](FileTest& t) { t.zip("x/Data.zip", {{"Images/a.png", "outer"}}); }, "xd:Data/Images/a.png", "outer"},
        {".zip before .pak",
            [](FileTest& t) {
                t.zip("x/Images.pak", {{"a.png", "pak"}});
                t.zip("x/Images.zip", {{"a.png", "zip"}});
            },
            "xd:Images/a.png", "zip"},
        {".pak alone", [](FileTest& t) { t.zip("x/Images.pak", {{"a.png", "pak"}}); }, "xd:Images/a.png", "pak"},
        {"a missing member is final",
            [](FileTest& t) {
                // Images.zip is the innermost archive and lacks a.png, which ends the search.
                // Data.zip is not asked, although it holds a matching member.
                t.zip("x/Data.zip", {{"Images/a.png", "outer"}});
                t.zip("x/Data/Images.zip", {{"b.png", "inner"}});
            },
            "xd:Data/Images/a.png", "<none>"},
        {"members match without case",
            [](FileTest& t) { t.zip("x/Images.zip", {{"Rooms/Door.PNG", "door"}}); }, "xd:Images/rooms/door.png",
            "door"},
        {"disk names match without case and with backslashes",
            [](FileTest& t) { t.put("x/GameData/Images/a.png", "disk"); }, "xd:gamedata\\IMAGES\\A.png", "disk"},
        {"archive names match without case", [](FileTest& t) { t.zip("x/IMAGES.ZIP", {{"a.png", "zip"}}); },
            "xd:Images/a.png", "zip"},
        {"stored members", [](FileTest& t) { t.zip("x/Images.zip", {{"a.png", "plain", false}}); },
            "xd:Images/a.png", "plain"},
        {"the alias folder itself as an archive",
            [](FileTest& t) { t.zip("x.zip", {{"Images/a.png", "whole"}}); }, "xd:Images/a.png", "whole"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir / "x");
        // The last case puts its archive beside the folder x, so removing x alone would not clear
        // it.
        std::filesystem::remove_all(dir / "x.zip");
        std::filesystem::create_directories(dir / "x");
        // Several cases reuse the path x/Images.zip, and a cached directory from an earlier case
        // would answer for the new file.
        file_closeArchives();
        c.build(*this);
        EXPECT_EQ(read(c.read), c.expected) << c.name;
    }
}

TEST_F(FileTest, ArchivesAboveTheAliasFolderAreNeverUsed)
{
    // A stray archive beside the game's parent folder must not stand in for the game.
    files.setAssign("game", dir.path() + "/inst/Game/");
    // The folder exists on disk, but the only archive that could supply a.txt is one level above
    // the alias folder. The search may go up as far as an archive named like the alias folder
    // itself, here inst/Game.zip, and no further.
    std::filesystem::create_directories(dir / "inst/Game");
    zip("inst.zip", {{"Game/a.txt", "stray"}});
    EXPECT_EQ(read("game:a.txt"), "<none>");
    EXPECT_FALSE(file_isExist("game:a.txt"));
    // The same archive reached through an alias at its own level is fine.
    files.setAssign("top", dir.path() + "/");
    // Now the alias ends at the temporary folder, so inst.zip lies below it and member
    // "Game/a.txt" is reached.
    EXPECT_EQ(read("top:inst/Game/a.txt"), "stray");
}

TEST_F(FileTest, CachedOuterArchiveDoesNotHideAnInnerOne)
{
    zip("x/Data.zip", {{"a.txt", "in Data"}});
    zip("x/Data/Images.zip", {{"b.png", "in Images"}});
    EXPECT_EQ(read("xd:Data/a.txt"), "in Data");        // caches Data
    // Taking the already cached Data.zip because its path is also a prefix would look for
    // "Images/b.png" there and fail, as a missing member ends the search.
    EXPECT_EQ(read("xd:Data/Images/b.png"), "in Images");  // Images is inner: found before Data
    // By now both archives are cached, and each name must still reach its own.
    EXPECT_EQ(read("xd:Data/a.txt"), "in Data");
    EXPECT_EQ(read("xd:Data/Images/b.png"), "in Images");
}

TEST_F(FileTest, ArchivesStayOpenOnceRead)
{
    zip("x/Images.zip", {{"a.png", "first"}, {"b.png", "second"}});
    EXPECT_EQ(read("xd:Images/a.png"), "first");
    // The cached directory keeps its descriptor: the archive file is no longer needed.
    std::filesystem::rename(dir / "x/Images.zip", dir / "x/moved.zip");
    EXPECT_EQ(read("xd:Images/b.png"), "second");
    file_closeArchives();
    // With the cache emptied the archive has to be opened by name again, and Images.zip is now
    // called moved.zip.
    EXPECT_EQ(read("xd:Images/b.png"), "<none>");
}

TEST_F(FileTest, ImagesDoesNotMatchImagesExt)
{
    zip("x/Images.zip", {{"b.png", "images"}});
    // This read puts Images.zip in the cache. Its path without the extension is a textual prefix
    // of "x/ImagesExt/b.png", so a match that did not end at a separator would find b.png for the
    // next name.
    EXPECT_EQ(read("xd:Images/b.png"), "images");
    EXPECT_EQ(read("xd:ImagesExt/b.png"), "<none>");
}

TEST_F(FileTest, DamagedArchivesFailAndAreTriedAgain)
{
    put("x/Images.zip", "this is not a zip archive at all, not even close");
    EXPECT_EQ(read("xd:Images/a.png"), "<none>");
    EXPECT_EQ(file_getSize("xd:Images/a.png"), 0);
    EXPECT_FALSE(file_isExist("xd:Images/a.png"));
    // The archive is named as damaged, not only the member as missing; an existence test stays
    // silent.
    const std::string damaged = "Damaged archive: " + (dir / "x/Images.zip") + " (no ZIP directory can be read in it)";
    // Four lines for three calls: the read and the size each log the damage and then the failed
    // open, and file_isExist adds nothing.
    EXPECT_EQ(logged(), (std::vector<std::string>{"file_readFullAndMalloc. " + damaged,
                            "file_readFullAndMalloc. Error open file: xd:Images/a.png", "file_getSize. " + damaged,
                            "file_getSize. Error open file: xd:Images/a.png"}));
    // The cache is deliberately not emptied here: a failed open must leave nothing behind, so that
    // the next read opens the repaired file.
    zip("x/Images.zip", {{"a.png", "repaired"}});
    EXPECT_EQ(read("xd:Images/a.png"), "repaired");
}

TEST_F(FileTest, MembersThatCannotBeReadAreSaidSo)
{
    std::string encrypted = ox3k_tools::makeZip({{"a.png", "secret", false}});
    std::string imploded = encrypted;
    // Finds the member's entry in the central directory, and the offsets below count from its
    // signature. The local header keeps its original flags and method, so the refusal must come
    // from what the directory says.
    const std::size_t central = encrypted.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    encrypted[central + 8] = 1;  // general-purpose flags: encrypted
    imploded[central + 10] = 6;  // method: implode
    struct Case {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {{"encrypted", encrypted, "encrypted"}, {"imploded", imploded, "neither stored nor deflated"}};
    // Kept outside the loop so that each case is compared with its own two messages and not with
    // those of the case before.
    std::size_t seen = 0;
    for (const Case& c : cases) {
        // Both cases write to the same Data.zip, so whatever is cached for that path has to go
        // first.
        file_closeArchives();
        testing_support::writeFile(dir / "x/Data.zip", c.bytes);
        EXPECT_EQ(read("xd:Data/a.png"), "<none>") << c.what;
        EXPECT_FALSE(file_isExist("xd:Data/a.png")) << c.what;
        EXPECT_EQ(testing_support::newLogMessages(dir / "test.log", seen), (std::vector<std::string>{"file_readFullAndMalloc. Archive member cannot be read: xd:Data/a.png in "
                                    + (dir / "x/Data.zip") + " (" + c.why + ")",
                                "file_readFullAndMalloc. Error open file: xd:Data/a.png"}))
            << c.what;
    }
}

// A file's size is checked before anything is allocated for it or read: on disk from the file
// system (a sparse file states gigabytes and takes no room), in an archive from its directory.
TEST_F(FileTest, FilesLargerThanTheirReadersBoundAreRefusedUnread)
{
    put("x/Music/theme.ogg", "");
    // The u64 is needed because 5 << 30 does not fit in a 32-bit int; the result is 5368709120
    // bytes.
    std::filesystem::resize_file(std::filesystem::path(dir / "x/Music/theme.ogg"), u64{5} << 30);
    put("x/Lists/a.list", std::string(1000, 'a'));
    zip("x/Packed.zip", {{"b.list", std::string(1000, 'b')}});
    // The smaller of the caller's bound and the file server's limit applies, to files on disk as
    // well. With the largest u64 as bound the log still names 268435456, the server's default,
    // while a bound of 1 << 20 is reported as 1048576.
    struct Case {
        const char* name;
        u64 maxBytes;
        u64 refused;  // 0: read
        std::vector<std::string> log;
    } cases[] = {
        {"xd:Music/theme.ogg", std::numeric_limits<u64>::max(), u64{5} << 30,
            {"file_readFullAndMalloc. File too large: xd:Music/theme.ogg (5368709120 bytes, limit 268435456)",
                "file_readFullAndMalloc. Error open file: xd:Music/theme.ogg"}},
        {"xd:Music/theme.ogg", 1u << 20, u64{5} << 30,
            {"file_readFullAndMalloc. File too large: xd:Music/theme.ogg (5368709120 bytes, limit 1048576)",
                "file_readFullAndMalloc. Error open file: xd:Music/theme.ogg"}},
        {"xd:Lists/a.list", 1000, 0, {}},
        {"xd:Lists/a.list", 999, 1000,
            {"file_readFullAndMalloc. File too large: xd:Lists/a.list (1000 bytes, limit 999)",
                "file_readFullAndMalloc. Error open file: xd:Lists/a.list"}},
        {"xd:Packed/b.list", 1000, 0, {}},
        {"xd:Packed/b.list", 999, 1000,
            {"file_readFullAndMalloc. Archive member too large: xd:Packed/b.list (1000 bytes, limit 999)",
                "file_readFullAndMalloc. Error open file: xd:Packed/b.list"}},
    };
    std::size_t seen = 0;
    for (const Case& c : cases) {
        const std::string what = c.name + std::string(" within ") + std::to_string(c.maxBytes);
        // Both start at 7 so that the zeros expected below can only come from the call: size must
        // be cleared on a refusal, and refused must be cleared on a success.
        u32 size = 7;
        u64 refused = 7;
        const auto bytes = file_readFullAndMalloc(c.name, &size, c.maxBytes, &refused);
        EXPECT_EQ(bytes != nullptr, c.refused == 0) << what;
        EXPECT_EQ(size, c.refused == 0 ? 1000u : 0u) << what;
        EXPECT_EQ(refused, c.refused) << what;
        EXPECT_EQ(testing_support::newLogMessages(dir / "test.log", seen), c.log) << what;
    }
    // aFileBuffer takes the same bound.
    aFileBuffer buffer("xd:Lists/a.list", 999);
    // The bound is inclusive: 999 refuses the 1000-byte file and leaves the buffer empty, while
    // 1000 lets the same buffer object load it.
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_TRUE(buffer.load("xd:Lists/a.list", 1000));
}

TEST_F(FileTest, ShortReadsAreFailures)
{
    // The directory claims more bytes than the member holds: a stored member running past the
    // end of the archive, and a deflated one whose stream ends early.
    zip("x/Stored.zip", {{"a.png", "0123456789", false, 5000}});
    // The last number is the size the directory states. The stream here inflates to 1000 bytes and
    // then ends, half of the 2000 stated.
    zip("x/Images.zip", {{"b.png", std::string(1000, 'b'), true, 2000}});
    EXPECT_EQ(read("xd:Stored/a.png"), "<none>");
    EXPECT_EQ(read("xd:Images/b.png"), "<none>");
    // A member claiming more than deflate can expand to is not even allocated.
    zip("x/Big.zip", {{"c.png", "tiny", true, 0xFFFFFF00u}});
    EXPECT_EQ(read("xd:Big/c.png"), "<none>");
    // Each says what it refused, in which archive.
    const std::string cannot = "file_readFullAndMalloc. Archive member cannot be read: ";
    EXPECT_EQ(logged(),
        (std::vector<std::string>{
            cannot + "xd:Stored/a.png in " + (dir / "x/Stored.zip") + " (its local header is damaged or its data lies outside the archive)",
            "file_readFullAndMalloc. Error open file: xd:Stored/a.png",
            cannot + "xd:Images/b.png in " + (dir / "x/Images.zip") + " (its data does not give its 2000 bytes)",
            "file_readFullAndMalloc. Error open file: xd:Images/b.png",
            cannot + "xd:Big/c.png in " + (dir / "x/Big.zip") + " (it states 4294967040 bytes from 6, more than deflate gives)",
            "file_readFullAndMalloc. Error open file: xd:Big/c.png"}));
}

TEST_F(FileTest, EmptyAndMissingFiles)
{
    put("x/empty.txt", "");
    zip("x/Arch.zip", {{"empty.txt", ""}});
    // An empty file gives the same null and size 0 as a missing one. Callers can tell them apart
    // by file_isExist, and by the log, which stays silent for the empty one.
    for (const char* name : {"xd:empty.txt", "xd:Arch/empty.txt"}) {
        u32 size = 7;
        EXPECT_EQ(file_readFullAndMalloc(name, &size), nullptr) << name;
        EXPECT_EQ(size, 0u) << name;
        EXPECT_TRUE(file_isExist(name)) << name;
    }
    EXPECT_TRUE(logged().empty());
    u32 size = 7;
    EXPECT_EQ(file_readFullAndMalloc("xd:missing.txt", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(logged(), std::vector<std::string>{"file_readFullAndMalloc. Error open file: xd:missing.txt"});
}

TEST_F(FileTest, AFifoInPlaceOfADataFileIsRefusedWithoutWaiting)
{
    // Opening a FIFO for reading normally blocks until a writer comes, so a plain open would hang
    // here. The calls therefore run inside returnsPromptly.
    testing_support::Fifo fifo(dir / "x/room.ini");
    ASSERT_TRUE(fifo.made());
    std::string got;
    // Starts as true so that the check below fails unless the call really answered false.
    bool exists = true;
    EXPECT_TRUE(fifo.returnsPromptly([&] {
        got = read("xd:room.ini");
        exists = file_isExist("xd:room.ini");
        // The other spelling finds the same FIFO, as disk names match without case, and the log
        // repeats the name as the caller wrote it.
        aFileBuffer buffer("xd:Room.ini");
    }));
    EXPECT_EQ(got, "<none>");
    EXPECT_FALSE(exists);
    EXPECT_EQ(logged(), (std::vector<std::string>{"file_readFullAndMalloc. Error open file: xd:room.ini",
                            "file_readFullAndMalloc. Error open file: xd:Room.ini"}));
}

TEST_F(FileTest, SizesMatchMembersWithExactCase)
{
    put("x/disk.bin", std::string(300, 'd'));
    zip("x/Arch.zip", {{"Member.bin", std::string(5000, 'm')}});
    EXPECT_EQ(file_getSize("xd:disk.bin"), 300);
    EXPECT_EQ(file_getSize("xd:Arch/Member.bin"), 5000);  // uncompressed
    EXPECT_TRUE(logged().empty());
    // A size lookup needs the member's exact spelling. It returns 0 when it fails, the same value
    // as for an empty file, so only the log line shows the difference.
    EXPECT_EQ(file_getSize("xd:Arch/member.bin"), 0);
    EXPECT_EQ(logged(), std::vector<std::string>{"file_getSize. Error open file: xd:Arch/member.bin"});
    EXPECT_TRUE(file_isExist("xd:Arch/member.bin"));  // existence ignores case
}

TEST_F(FileTest, FolderTests)
{
    std::filesystem::create_directories(dir / "x/Sounds");
    put("x/file.txt", "f");
    // The entry "Rooms/" with its trailing slash is what makes Rooms a folder inside the archive.
    // Loose appears only as part of a member's name and does not count as one.
    zip("x/Data.zip", {{"Rooms/", ""}, {"Rooms/a.txt", "a"}, {"Loose/b.txt", "b"}});
    zip("x/Images.zip", {{"a.png", "a"}});
    struct Case {
        const char* name;
        bool onDisk, dir, dirExist;
    } cases[] = {
        {"xd:Sounds", true, true, true},
        {"xd:Sounds/", true, true, true},
        {"xd:SOUNDS\\", true, true, true},
        {"xd:file.txt", true, false, false},
        {"xd:Data/Rooms", false, false, true},   // a folder entry inside an archive
        {"xd:Data/Rooms/", false, false, true},
        {"xd:Data/Loose", false, false, false},  // no folder entry stored
        {"xd:Images", false, false, false},      // only an archive of its own name
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        // The three tests differ in reach: the first accepts any disk entry, a file too; the
        // second wants a folder on disk; the third also accepts a folder entry in an archive.
        EXPECT_EQ(file_isExistOnDisk(c.name), c.onDisk) << c.name;
        EXPECT_EQ(file_isDir(c.name), c.dir) << c.name;
        EXPECT_EQ(file_isDirExist(c.name), c.dirExist) << c.name;
    }
    // The second argument decides whether archives are searched: with false only the disk counts,
    // so both names disappear.
    EXPECT_TRUE(files.isDirExist("xd:Data/Rooms", true));
    EXPECT_FALSE(files.isDirExist("xd:Data/Rooms", false));
    EXPECT_TRUE(files.isExist("xd:Data/Rooms/a.txt", true));
    EXPECT_FALSE(files.isExist("xd:Data/Rooms/a.txt", false));
}

TEST_F(FileTest, ArchivesMadeByTheZipCommand)
{
    // The sources lie in src, outside the alias folder x, so that the reads below cannot be served
    // by loose files in place of the archive.
    put("src/Data/Rooms/hall.ini", "[Room]\nClass=Hall\n");
    put("src/Data/Images/door.png", std::string(4000, 'p'));
    // With and without folder entries; in ZIP64 form ("-fz": the ZIP64 end record, and sizes
    // and offsets in ZIP64 fields); written as a stream ("-" into a pipe: sizes after the data,
    // zero in the local headers). (zip 3.0 streams "-fz" archives that unzip itself refuses.)
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool folderEntries, stream;
    } cases[] = {
        {"plain", {}, true, false},
        {"no folder entries", {"-D"}, false, false},
        {"ZIP64", {"-fz"}, true, false},
        {"streamed", {}, true, true},
    };
    for (const Case& c : cases) {
        file_closeArchives();
        // The zip command updates an archive that already exists, so entries of the previous case,
        // such as its folder entries, would stay in the new one.
        std::filesystem::remove(dir / "x/Data.zip");
        testing_support::ChildOptions options;
        // Running inside Data and packing "." gives members named "Rooms/hall.ini". With Data in
        // front of them, "xd:Data/Rooms/hall.ini" would not be found in Data.zip.
        options.workingDir = dir / "src/Data";
        options.args = {"-q", "-r", "-9"};
        options.args.insert(options.args.end(), c.options.begin(), c.options.end());
        options.args.insert(options.args.end(), {c.stream ? std::string("-") : dir / "x/Data.zip", "."});
        const auto result = testing_support::runChild("/usr/bin/zip", options);
        ASSERT_TRUE(result.exited && result.exitCode == 0) << c.what << ": " << result.err;
        // For the streamed case the archive arrives on the child's standard output and is written
        // to the file afterwards.
        if (c.stream)
            testing_support::writeFile(dir / "x/Data.zip", result.out);

        EXPECT_EQ(read("xd:Data/Rooms/hall.ini"), "[Room]\nClass=Hall\n") << c.what;
        EXPECT_EQ(read("xd:Data/images/DOOR.png"), std::string(4000, 'p')) << c.what;
        EXPECT_EQ(file_getSize("xd:Data/Images/door.png"), 4000) << c.what;
        // Without folder entries the members still read as before, but Rooms no longer exists as a
        // folder.
        EXPECT_EQ(file_isDirExist("xd:Data/Rooms"), c.folderEntries) << c.what;
    }
    EXPECT_TRUE(logged().empty());
}

TEST_F(FileTest, DamagedZip64RecordsAreRefused)
{
    put("src/hall.ini", "[Room]\n");
    testing_support::ChildOptions options;
    options.workingDir = dir / "src";
    options.args = {"-q", "-fz", dir / "good.zip", "hall.ini"};
    const auto result = testing_support::runChild("/usr/bin/zip", options);
    ASSERT_TRUE(result.exited && result.exitCode == 0) << result.err;
    const std::string good = testing_support::readFile(dir / "good.zip").value_or("");
    // The three signatures lead to the ZIP64 end record, the locator that points to it, and the
    // member's entry in the central directory. Searching from the end finds the last occurrence of
    // each, and the offsets in the table count from these positions.
    const std::size_t record = good.rfind(std::string("PK\x06\x06", 4));
    const std::size_t locator = good.rfind(std::string("PK\x06\x07", 4));
    const std::size_t central = good.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(record, std::string::npos);
    ASSERT_NE(locator, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    // Starts from a new copy of the good archive each time, so each case carries a single damage.
    // The value is written lowest byte first, as ZIP stores numbers: 1 in four bytes becomes 01 00
    // 00 00.
    const auto patched = [&](std::size_t at, u64 value, int bytes) {
        std::string b = good;
        for (int i = 0; i < bytes; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return b;
    };
    // The first case is the control: it shows that the unpatched archive reads, so the other
    // results come from the patched field alone. The last offset, 1, lies inside the file but not
    // at a local header, so a range check is not enough to refuse it.
    struct Case {
        const char* what;
        std::string bytes;
        const char* read;
    } cases[] = {
        {"whole", good, "[Room]\n"},
        {"more entries than the directory holds", patched(record + 32, u64{1} << 40, 8), "<none>"},
        {"the directory past the end", patched(record + 48, good.size() + 100, 8), "<none>"},
        {"the directory's size past the end", patched(record + 40, good.size(), 8), "<none>"},
        {"the ZIP64 record past the end", patched(locator + 8, good.size() + 1000, 8), "<none>"},
        {"the local header past the end", patched(central + 42, 0x7FFFFFFF, 4), "<none>"},
        {"the local header elsewhere", patched(central + 42, 1, 4), "<none>"},
    };
    for (const Case& c : cases) {
        file_closeArchives();
        testing_support::writeFile(dir / "x/Data.zip", c.bytes);
        EXPECT_EQ(read("xd:Data/hall.ini"), c.read) << c.what;
        // Existence must agree with the read, even where only the local header's position is
        // wrong. A name found in the directory is therefore not enough for a yes.
        EXPECT_EQ(file_isExist("xd:Data/hall.ini"), std::string(c.read) != "<none>") << c.what;
    }
}

TEST_F(FileTest, TheDirectoryStatesAMembersSizesNotItsLocalHeader)
{
    // A member whose local header disagrees with the directory is read as the directory says
    // (writers that stream leave zeros there; these are other values).
    const std::string text(1000, 't');
    const std::string good = ox3k_tools::makeZip({{"a.txt", text, true}});
    // The offsets count from the start of the archive, where the only member's local header
    // stands: method at 8, compressed size at 18, full size at 22. The central directory is left
    // as it was.
    const auto patched = [&](std::size_t at, u32 value, int bytes) {
        std::string b = good;
        for (int i = 0; i < bytes; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"whole", good},
        {"smaller size", patched(22, 10, 4)},
        {"larger size", patched(22, 5000, 4)},
        {"smaller compressed size", patched(18, 5, 4)},
        {"stored", patched(8, 0, 2)},
    };
    for (const Case& c : cases) {
        file_closeArchives();
        testing_support::writeFile(dir / "x/Data.zip", c.bytes);
        // The full 1000 characters are expected each time. A reader that believed the local header
        // would give 10 bytes for "smaller size", or raw deflate data for "stored".
        EXPECT_EQ(read("xd:Data/a.txt"), text) << c.what;
    }
}

TEST_F(FileTest, MembersAreFoundThroughTheDirectoryIndex)
{
    // Names that differ only in case: a read takes the first in directory order, a size the
    // exact name. Many members, so that a lookup has a real index to search.
    std::vector<ZipMember> members;
    // Even numbers are deflated and odd ones stored, so the lookups below meet both kinds.
    for (int i = 0; i < 300; ++i)
        members.push_back({"Images/m" + std::to_string(i) + ".png", "member " + std::to_string(i), i % 2 == 0});
    members.push_back({"Rooms/Hall.ini", "first", true});
    members.push_back({"rooms/hall.INI", "second, longer", true});
    members.push_back({"Rooms/Hall.ini", "exact duplicate", true});
    zip("x/Data.zip", members);
    // The first two, a middle and the last member, asked for in another case than the one stored.
    for (int i : {0, 1, 150, 299})
        EXPECT_EQ(read("xd:Data/images/M" + std::to_string(i) + ".png"), "member " + std::to_string(i));
    EXPECT_EQ(read("xd:Data/rooms/hall.ini"), "first");
    // Even the exact spelling of the second entry reads the first one, because reads ignore case
    // and take the earliest match.
    EXPECT_EQ(read("xd:Data/rooms/hall.INI"), "first");
    // The size follows the exact spelling instead: "second, longer" has 14 characters. For the
    // same name, read and size thus refer to different members.
    EXPECT_EQ(file_getSize("xd:Data/rooms/hall.INI"), 14);
    // Two entries have exactly this name, and the earlier one counts: 5 for "first", not 15 for
    // "exact duplicate".
    EXPECT_EQ(file_getSize("xd:Data/Rooms/Hall.ini"), 5);
    EXPECT_EQ(read("xd:Data/Images/m300.png"), "<none>");
    // Whole names are compared: neither the beginning of a stored name nor a stored name with
    // something added may match.
    EXPECT_EQ(read("xd:Data/Images/m"), "<none>");
    EXPECT_FALSE(file_isExist("xd:Data/Images/m30.png.bak"));
}

// An archive of one deflated member that inflates to `size` zero bytes.
std::string zeroBomb(u32 size) { return testing_support::deflateBomb(size, std::string(1, '\0'), "big.bin"); }

TEST_F(FileTest, MembersInflatingPastTheLimitAreRefusedBeforeAnyAllocation)
{
    EXPECT_EQ(files.maxMemberSize(), aFileServer::kDefaultMaxMemberSize);
    EXPECT_EQ(aFileServer::kDefaultMaxMemberSize, 256u << 20);
    // About a megabyte that states, and would inflate to, a gigabyte.
    const std::string bomb = zeroBomb(1u << 30);
    // Makes sure that the archive itself is small, so that the refusal rests on the stated size
    // and not on the size of the file on disk.
    ASSERT_LT(bomb.size(), 2u << 20);
    testing_support::writeFile(dir / "x/Bomb.zip", bomb);
    EXPECT_EQ(read("xd:Bomb/big.bin"), "<none>");
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "file_readFullAndMalloc. Archive member too large: xd:Bomb/big.bin (1073741824 bytes, limit 268435456)",
                            "file_readFullAndMalloc. Error open file: xd:Bomb/big.bin"}));
    // It is there all the same, and its size is known without reading it.
    EXPECT_TRUE(file_isExist("xd:Bomb/big.bin"));
    EXPECT_EQ(file_getSize("xd:Bomb/big.bin"), 1 << 30);

    // The limit is the file server's setting: at the limit a member reads, past it not.
    testing_support::writeFile(dir / "x/Small.zip", zeroBomb(2u << 20));
    // The limit is inclusive: 2097152 allows the member of exactly that size, and one byte less
    // refuses it. The cache is not emptied in between, so the limit must be applied at each read
    // and not just when the archive is opened.
    files.setMaxMemberSize(2u << 20);
    EXPECT_EQ(read("xd:Small/big.bin"), std::string(2u << 20, '\0'));
    files.setMaxMemberSize((2u << 20) - 1);
    EXPECT_EQ(read("xd:Small/big.bin"), "<none>");
    // Two lines from Bomb.zip and two from the refused read of Small.zip; the successful read in
    // between logs nothing. Index 2 is thus the first line about Small.zip.
    EXPECT_EQ(logged().size(), 4u);
    EXPECT_EQ(logged()[2], "file_readFullAndMalloc. Archive member too large: xd:Small/big.bin (2097152 bytes, limit 2097151)");
    // The setting counts in 32 bits, as the file functions do.
    files.setMaxMemberSize(u64{1} << 40);
    EXPECT_EQ(files.maxMemberSize(), 0xFFFFFFFFu);
}

TEST_F(FileTest, WritesReplaceWholeFilesOnDisk)
{
    std::filesystem::create_directories(dir / "x/Saved Games");
    EXPECT_TRUE(file_writeFull("xd:saved games/p.save", "abc", 3));  // the folder as it is on disk
    EXPECT_EQ(testing_support::readFile(dir / "x/Saved Games/p.save"), "abc");
    // The existing file is found without regard to case and keeps its spelling on disk, so the new
    // bytes are read back under p.save and no second file appears.
    EXPECT_TRUE(file_writeFull("xd:Saved Games/P.SAVE", "de", 2));  // the existing file, replaced
    EXPECT_EQ(testing_support::readFile(dir / "x/Saved Games/p.save"), "de");
    // A write does not create missing folders.
    EXPECT_FALSE(file_writeFull("xd:no such folder/p.save", "x", 1));
    // Writing never goes into archives.
    zip("x/Arch.zip", {{"a.txt", "zip"}});
    // Arch exists only as an archive, so on disk there is no folder to write into, although reads
    // of this name succeed.
    EXPECT_FALSE(file_writeFull("xd:Arch/a.txt", "new", 3));
    EXPECT_EQ(read("xd:Arch/a.txt"), "zip");
}

// The order that makes a replaced file survive a crash or a power loss: the new bytes are synced
// while the old file still stands, then renamed over it, then the folder holding the new entry
// is synced.
TEST_F(FileTest, AWriteIsOnTheDiskBeforeItReplacesTheOldFileAndTheFolderIsSyncedAfter)
{
    std::filesystem::create_directories(dir / "x/Saves");
    const std::string target = dir / "x/Saves/game.save";
    // Written before the recorder exists, so that only the syncs of the second write are counted.
    ASSERT_TRUE(file_writeFull("xd:Saves/game.save", "old", 3));
    testing_support::DiskSyncs syncs(target);
    ASSERT_TRUE(file_writeFull("xd:Saves/game.save", "new!", 4));

    const auto& seen = syncs.syncs();
    // "watched" is what the target held at the moment of each sync. At the first one it still
    // holds "old", so the rename had not happened; at the second it holds "new!", so the folder
    // was synced after it.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, target + ".tmp");
    EXPECT_EQ(seen[0].watched, "old");
    EXPECT_EQ(seen[1].path, dir / "x/Saves");
    EXPECT_EQ(seen[1].watched, "new!");
    EXPECT_FALSE(testing_support::exists(target + ".tmp"));
}

// Whatever step fails, the caller is told, and a failure before the rename keeps the old file
// whole with no temporary file left behind.
TEST_F(FileTest, AFailedWriteIsToldAndKeepsTheOldFile)
{
    std::filesystem::create_directories(dir / "x/Saves");
    const std::string target = dir / "x/Saves/game.save";
    struct Case {
        const char* name;
        std::function<bool()> write;
        const char* left;  // the file afterwards
    } cases[] = {
        {"full disk",
            [] {
                // The simulated fault lasts only as long as this local object. It has to end with
                // the lambda, because the next case starts with a write that must succeed.
                testing_support::FullDisk disk(2);
                return file_writeFull("xd:Saves/game.save", "new!", 4);
            },
            "old"},
        {"file sync fails",
            [&] {
                testing_support::DiskSyncs syncs(target, [&](const std::string& path) { return path == target + ".tmp"; });
                return file_writeFull("xd:Saves/game.save", "new!", 4);
            },
            "old"},
        // The failure, not its reason, keeps the cut file from taking the old one's place.
        {"file sync fails without a reason",
            [&] {
                testing_support::DiskSyncs syncs(
                    target, [&](const std::string& path) { return path == target + ".tmp"; }, 0);
                return file_writeFull("xd:Saves/game.save", "new!", 4);
            },
            "old"},
        {"folder sync fails: in place, not known to be on the disk",
            [&] {
                // This sync comes after the rename, so the new bytes are already in place when the
                // write reports failure. A false result therefore does not prove that the old file
                // still stands.
                testing_support::DiskSyncs syncs(target, [&](const std::string& path) { return path == dir / "x/Saves"; });
                return file_writeFull("xd:Saves/game.save", "new!", 4);
            },
            "new!"},
        {"temporary name taken by a folder",
            [&] {
                // The inner folder keeps the blocking one from being empty, so it cannot simply be
                // removed to free the name. The lambda clears it itself, as the loop expects no
                // temporary entry afterwards.
                std::filesystem::create_directories(target + ".tmp/x");
                const bool written = file_writeFull("xd:Saves/game.save", "new!", 4);
                std::filesystem::remove_all(target + ".tmp");
                return written;
            },
            "old"},
    };
    for (const auto& c : cases) {
        // Puts "old" back before each case, which matters after the one that leaves "new!" behind.
        ASSERT_TRUE(file_writeFull("xd:Saves/game.save", "old", 3)) << c.name;
        EXPECT_FALSE(c.write()) << c.name;
        EXPECT_EQ(testing_support::readFile(target), c.left) << c.name;
        EXPECT_FALSE(testing_support::exists(target + ".tmp")) << c.name;
    }
}

// Moving a file aside never replaces another: a refused move leaves both names as they were.
TEST_F(FileTest, RenamesNeverReplaceAFile)
{
    std::filesystem::create_directories(dir / "x/Saves");
    // Names in another case must be matched on the target side too: "A.DAT.BAD" has to be seen as
    // the a.dat.bad already there, or the move would create a second file differing only in case.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        bool taken;  // a file stands at the target
        bool moved;
    } cases[] = {
        {"to a free name", "xd:Saves/a.dat", "xd:Saves/a.dat.bad", false, true},
        {"the folder in another case", "xd:saves/A.DAT", "xd:SAVES/a.dat.bad", false, true},
        {"onto a file", "xd:Saves/a.dat", "xd:Saves/a.dat.bad", true, false},
        {"onto a file in another case", "xd:Saves/a.dat", "xd:Saves/A.DAT.BAD", true, false},
        {"from nothing", "xd:Saves/none.dat", "xd:Saves/b.dat", false, false},
        {"into a missing folder", "xd:Saves/a.dat", "xd:None/a.dat", false, false},
    };
    const std::string source = dir / "x/Saves/a.dat";
    const std::string target = dir / "x/Saves/a.dat.bad";
    for (const auto& c : cases) {
        // An earlier case may have moved the source to this name, so each round removes the target
        // and writes the source anew.
        std::filesystem::remove(target);
        testing_support::writeFile(source, "mine");
        if (c.taken)
            testing_support::writeFile(target, "other");
        EXPECT_EQ(file_rename(c.from, c.to), c.moved) << c.name;
        // The source stays after every refused move, also in the case that names none.dat and
        // never touches it.
        EXPECT_EQ(testing_support::exists(source), !c.moved) << c.name;
        if (c.moved) {
            EXPECT_EQ(testing_support::readFile(target), "mine") << c.name;
        }
        if (c.taken) {
            EXPECT_EQ(testing_support::readFile(target), "other") << c.name;
        }
    }
    // The last case refused its move, so a.dat is still there for the first delete to remove; the
    // second then finds nothing and must say so.
    EXPECT_TRUE(file_delete("xd:saves/a.dat"));
    EXPECT_FALSE(testing_support::exists(source));
    EXPECT_FALSE(file_delete("xd:Saves/a.dat"));
    EXPECT_FALSE(file_delete("xd:Saves"));  // a folder is not a file

    // A folder where the file belongs moves aside whole, and never onto a name that is taken.
    std::filesystem::create_directories(dir / "x/Saves/b.dat/inside");
    // Puts a file at the taken name again, this time in the way of a folder. The inner folder
    // shows afterwards whether the contents moved along.
    testing_support::writeFile(target, "other");
    EXPECT_FALSE(file_rename("xd:Saves/b.dat", "xd:Saves/a.dat.bad"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "x/Saves/b.dat/inside"));
    EXPECT_TRUE(file_rename("xd:Saves/b.dat", "xd:Saves/b.dat.bad"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "x/Saves/b.dat.bad/inside"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x/Saves/b.dat"));
}

TEST_F(FileTest, PathParts)
{
    // The path keeps its last separator, so path and name join back into the whole. The extension
    // is taken from the name alone: the dot in "a.b/c" belongs to the folder and gives none. In
    // the last case the path comes back with its alias resolved.
    struct Case {
        const char* in;
        std::string path, name, ext;
    } cases[] = {
        {"dir/a.b.png", "dir/", "a.b.png", "png"},
        {"a.b/c", "a.b/", "c", ""},
        {"c", "", "c", ""},
        {"name.", "", "name.", ""},
        {"d\\e\\f.txt", "d\\e\\", "f.txt", "txt"},
        {"xd:Images/a.png", dir.path() + "/x/Images/", "a.png", "png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(file_getPath(c.in), c.path) << c.in;
        EXPECT_EQ(file_getName(c.in), c.name) << c.in;
        EXPECT_EQ(file_getExt(c.in), c.ext) << c.in;
    }
}

TEST_F(FileTest, FileBuffer)
{
    put("x/a.bin", "abc");
    aFileBuffer buffer("xd:a.bin");
    ASSERT_TRUE(buffer.owned);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data), buffer.size), "abc");
    // A failed load must also let go of the earlier contents, so the buffer ends up empty instead
    // of still showing "abc".
    EXPECT_FALSE(buffer.load("xd:missing.bin"));
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.size, 0u);
    EXPECT_FALSE(buffer.owned);
    EXPECT_TRUE(buffer.load("xd:a.bin"));
    buffer.reset();  // frees what it owned (no leak under the sanitizer)
    EXPECT_EQ(buffer.data, nullptr);
}

// Uses TEST without the fixture, so no aFileServer exists and names reach the disk without alias
// handling.
TEST(FileWithoutServer, NamesAreUsedAsGiven)
{
    TempDir dir;
    testing_support::writeFile(dir / "plain.txt", "plain");
    u32 size = 0;
    auto data = file_readFullAndMalloc(dir / "plain.txt", &size);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), size), "plain");
    ox3k_tools::writeZip(dir / "Arch.zip", {{"m.txt", "member"}});
    // Archives are searched without a server too: Arch is no folder on disk, and m.txt is found in
    // Arch.zip beside it.
    EXPECT_TRUE(file_isExist(dir / "Arch/m.txt"));
    // No fixture destructor does this here, and the cached archive would otherwise outlast the
    // test.
    file_closeArchives();
}

} // namespace
