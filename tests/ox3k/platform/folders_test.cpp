/*
 * Checks how standard folders are worked out from environment variables, the user-dirs.dirs file
 * and defaults under HOME. Variables are set through scoped objects, and the blocks around them
 * keep one case's value from reaching the next. The folder paths are expected to end in a slash,
 * so callers can append a name directly; parseUserDirs, tested on its own with plain text, gives
 * its paths without one.
 */
#include "ox3k/platform/folders.h"

#include "temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using platform::ShellFolder;
using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(Folders, DataFoldersFollowXdgDataHome)
{
    TempDir home;
    ScopedEnv h("HOME", home.path());
    {
        ScopedEnv data("XDG_DATA_HOME", "/srv/data");
        for (auto f : {ShellFolder::AppData, ShellFolder::CommonAppData, ShellFolder::Profile})
            EXPECT_EQ(platform::shellFolder(f), "/srv/data/");
        // The start menu is a subfolder of the data home, so it moves along with the variable.
        EXPECT_EQ(platform::shellFolder(ShellFolder::StartMenu), "/srv/data/applications/");
    }
    // Unset, and relative (which XDG says to ignore): the default under HOME.
    for (std::optional<std::string> value : {std::optional<std::string>{}, std::optional<std::string>{"rel/dir"}}) {
        ScopedEnv data("XDG_DATA_HOME", value);
        EXPECT_EQ(platform::shellFolder(ShellFolder::AppData), home.path() + "/.local/share/");
    }
}

TEST(Folders, UserFoldersComeFromUserDirsWithHomeFallbacks)
{
    TempDir home;
    ScopedEnv h("HOME", home.path());
    // The cfg folder does not exist yet, so the first two answers are pure fallbacks: HOME itself
    // for documents, HOME/Desktop for the desktop.
    ScopedEnv config("XDG_CONFIG_HOME", home.path() + "/cfg");
    EXPECT_EQ(platform::shellFolder(ShellFolder::Documents), home.path() + "/");
    EXPECT_EQ(platform::shellFolder(ShellFolder::Desktop), home.path() + "/Desktop/");

    // The file appears after the first questions were answered, so the next ones pass only if it
    // is looked up again and no earlier answer is kept.
    std::filesystem::create_directories(home.path() + "/cfg");
    testing_support::writeFile(home.path() + "/cfg/user-dirs.dirs",
        "# written by xdg-user-dirs-update\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
        "XDG_MUSIC_DIR=\"/mnt/music\"\n");
    EXPECT_EQ(platform::shellFolder(ShellFolder::Documents), home.path() + "/Dokumente/");
    EXPECT_EQ(platform::shellFolder(ShellFolder::CommonDocuments), home.path() + "/Dokumente/");
    EXPECT_EQ(platform::shellFolder(ShellFolder::Music), "/mnt/music/");
    // The file has no line for videos, so the fallback to HOME applies even though the file was
    // found.
    EXPECT_EQ(platform::shellFolder(ShellFolder::Video), home.path() + "/");
}

TEST(Folders, ParseUserDirs)
{
    // `expected` is nullopt when no line gives a usable absolute path. Of two valid lines the
    // later wins, so "/first" then "/second" gives "/second". The last two texts end just after an
    // opening quote or a backslash, where the parser must stop at the end of the text.
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/home/u/Docs"},
        {"  XDG_DOCUMENTS_DIR=\"/abs/with \\\"quote\\\"\"", "/abs/with \"quote\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"", "/home/u"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"", std::nullopt}, // not $HOME, and relative
        {"XDG_DOCUMENTS_DIR=\"relative\"", std::nullopt},
        {"XDG_DOCUMENTS_DIR=/unquoted", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"/unterminated", std::nullopt},
        {"XDG_DOCUMENTS_DIRX=\"/x\"", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"/second\"", "/second"},
        {"", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"\\", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::parseUserDirs(c.text, "XDG_DOCUMENTS_DIR", "/home/u"), c.expected) << c.text;
}

TEST(Folders, TempRuntimeAndExe)
{
    {
        ScopedEnv tmp("TMPDIR", "/var/tmp");
        EXPECT_EQ(platform::tempFolder(), "/var/tmp/");
    }
    {
        ScopedEnv tmp("TMPDIR", std::nullopt);
        EXPECT_EQ(platform::tempFolder(), "/tmp/");
    }
    {
        ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
        // Unlike the temporary folder there is no default here: unset means no value.
        EXPECT_FALSE(platform::runtimeFolder());
    }
    const std::string exe = platform::exeFolder();
    // Stops the test on an empty string, for which front() and back() are undefined.
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.front(), '/');
    EXPECT_EQ(exe.back(), '/');
    // Ties the test to the name of its own program: renaming the build target means changing it
    // here.
    EXPECT_TRUE(testing_support::exists(exe + "ox3k_platform_tests"));
}

} // namespace
