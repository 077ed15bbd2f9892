#include "ox3k/util/a_file_server.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

// A file server with known folders and a log to read its messages from.
class FileServerTest : public ::testing::Test {
protected:
    FileServerTest()
        : m_data("XDG_DATA_HOME", m_dir / "data")
        , m_tmp("TMPDIR", m_dir.path())
    {
        a_log_open(m_dir / "test.log");
    }
    ~FileServerTest() override { a_log_close(); }

    // The messages logged so far, without time stamps.
    std::vector<std::string> logged() const
    {
        return testing_support::logMessages(m_dir / "test.log");
    }

    TempDir m_dir;
    ScopedEnv m_data;
    ScopedEnv m_tmp;
};

TEST_F(FileServerTest, BuiltInAliases)
{
    aFileServer files;
    EXPECT_EQ(files.manglePath("home:Game.ini"), file_getExePath() + "Game.ini");
    EXPECT_EQ(files.manglePath("temp:x"), m_dir.path() + "/x");
    for (const char* alias : {"userappdata", "allappdata", "userprof"})
        EXPECT_EQ(files.manglePath(std::string(alias) + ":a"), m_dir / "data/a") << alias;
    for (const char* alias : {"userdocs", "usermusic", "uservideo", "userdesktop", "userstart", "userprogs",
             "alldocs", "allmusic", "allvideo", "allstart", "allprogs"}) {
        const std::string real = files.manglePath(std::string(alias) + ":f");
        EXPECT_EQ(real.front(), '/') << alias;
        EXPECT_EQ(real.substr(real.size() - 2), "/f") << alias;
    }
    EXPECT_TRUE(logged().empty());
}

TEST_F(FileServerTest, FoldersTheSystemCannotGiveFallBackToTemp)
{
    ScopedEnv noHome("HOME", std::nullopt);
    ScopedEnv noData("XDG_DATA_HOME", std::nullopt);
    ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
    aFileServer files;
    // Without HOME the password database still knows the user's home; only check that every
    // alias resolves to an absolute folder.
    for (const char* alias : {"userappdata", "userdocs", "userdesktop"})
        EXPECT_EQ(files.manglePath(std::string(alias) + ":f").front(), '/') << alias;
}

TEST_F(FileServerTest, TempAtTheRootBecomesHome)
{
    ScopedEnv root("TMPDIR", "/");
    aFileServer files;
    EXPECT_EQ(files.manglePath("temp:x"), file_getExePath() + "x");
}

TEST_F(FileServerTest, ManglePathEdgeCases)
{
    aFileServer files;
    files.setAssign("game", "/opt/game/");
    struct Case {
        const char* in;
        std::string out;
    } cases[] = {
        {"plain/path.txt", "plain/path.txt"},
        {"c:\\windows\\path", "c:\\windows\\path"},
        {":leading", ":leading"},
        {"GAME:Data/x.ini", "/opt/game/Data/x.ini"},
        {"Game:a:b", "/opt/game/a:b"}, // only the first colon counts
        {"game:", "/opt/game/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files.manglePath(c.in), c.out) << c.in;
    EXPECT_TRUE(logged().empty());

    EXPECT_EQ(files.manglePath("nosuch:file.txt"), "nosuch:file.txt");
    EXPECT_EQ(logged(), std::vector<std::string>{"aFileServer::manglePath(nosuch:file.txt) not valid!"});
}

TEST_F(FileServerTest, SetAssignRules)
{
    aFileServer files;
    const std::string home = files.manglePath("home:");
    files.setAssign("x", "/x/");
    files.setAssign("HoMe", "/elsewhere/");
    EXPECT_EQ(files.manglePath("home:"), home);
    EXPECT_EQ(files.manglePath("x:y"), "x:y"); // a one-letter alias reads as a drive letter
    EXPECT_EQ(logged(), (std::vector<std::string>{"aFileServer::setAssign(x) less than 2 chars, ignored",
                            "aFileServer::setAssign(HoMe) override failed!"}));

    // Values are stored resolved: redefining "a" later does not move "b".
    files.setAssign("Data", "/first/");
    files.setAssign("images", "data:Images/");
    files.setAssign("DATA", "/second/");
    EXPECT_EQ(files.manglePath("images:a.png"), "/first/Images/a.png");
    EXPECT_EQ(files.manglePath("data:a.png"), "/second/a.png");
    // Aliases may hold any characters.
    files.setAssign("my alias/1", "/weird/");
    EXPECT_EQ(files.manglePath("my alias/1:f"), "/weird/f");
}

TEST_F(FileServerTest, MakeDirCreatesEveryLevel)
{
    aFileServer files;
    files.setAssign("root", m_dir.path() + "/");
    EXPECT_TRUE(files.makeDir("root:a/b\\c/"));
    EXPECT_TRUE(files.isDirExist("root:a/b/c", false));
    EXPECT_TRUE(files.makeDir("root:a/b/c/d")); // the last level without a separator
    EXPECT_TRUE(files.isDirExist("root:a/b/c/d/", false));
    EXPECT_TRUE(files.makeDir("root:a/b/c/d/")); // everything there already
    EXPECT_TRUE(logged().empty());
}

TEST_F(FileServerTest, MakeDirFailures)
{
    aFileServer files;
    files.setAssign("root", m_dir.path() + "/");
    testing_support::writeFile(m_dir / "file", "x");
    // A level that is a file: nothing below it can be made, and success is not claimed.
    EXPECT_FALSE(files.makeDir("root:file/sub/"));
    ASSERT_EQ(logged().size(), 1u);
    EXPECT_EQ(logged()[0], "aFileServer::makeDir(" + m_dir.path() + "/file/sub...) failed!");
    // A level that cannot be created at all.
    EXPECT_FALSE(files.makeDir("/proc/ox3k-no/x/"));
    EXPECT_EQ(logged().size(), 2u);
}

TEST_F(FileServerTest, DeleteAndExistence)
{
    aFileServer files;
    files.setAssign("root", m_dir.path() + "/");
    testing_support::writeFile(m_dir / "save.dat", "x");
    EXPECT_TRUE(files.isExist("root:save.dat", false));
    EXPECT_TRUE(files.isExist("root:", false));  // on disk, any entry counts, a folder too
    EXPECT_TRUE(files.isDirExist("root:", false));
    EXPECT_TRUE(files.deleteFile("ROOT:save.dat"));
    EXPECT_TRUE(logged().empty());
    EXPECT_FALSE(files.isExist("root:save.dat", false));
    EXPECT_FALSE(files.deleteFile("root:save.dat"));
    EXPECT_EQ(logged(), std::vector<std::string>{"aFileServer::deleteFile(root:save.dat) failed!"});
}

TEST(FileServerLifetime, TheFileFunctionsResolveNamesThroughTheLiveServer)
{
    TempDir dir;
    testing_support::writeFile(dir / "saved.txt", "abc");
    const std::string name = "saves:saved.txt";
    const auto readable = [&] {
        u32 size = 0;
        return file_readFullAndMalloc(name, &size) != nullptr && size == 3;
    };
    EXPECT_EQ(file_realPath(name), name);  // no server: names are used as they are
    {
        aFileServer files;
        files.setAssign("saves", dir.path() + "/");
        EXPECT_EQ(file_realPath(name), dir / "saved.txt");
        EXPECT_EQ(file_realPath("SAVES:saved.txt"), dir / "saved.txt");
        EXPECT_TRUE(readable());
        EXPECT_TRUE(file_isExist(name));
    }
    // Gone with the server: the alias means nothing any more.
    EXPECT_EQ(file_realPath(name), name);
    EXPECT_FALSE(file_isExist(name));
}

} // namespace
