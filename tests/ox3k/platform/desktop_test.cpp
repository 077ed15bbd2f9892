#include "ox3k/platform/desktop.h"
#include "ox3k/platform/video_system.h"

#include "temp_dir.h"

#include <SDL2/SDL.h> // the tests have no SDL include path; SDL.h finds its siblings itself

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <optional>
#include <string>

// What the error box hands the system. A call made while a test holds a record is written into it
// and shows no box; any other goes on to SDL's own function. This program's definition is the one
// the platform library's call binds to, before SDL's.
namespace {
struct SystemBox {
    int calls = 0;
    std::string title, message;
};
SystemBox* g_systemBox = nullptr;
} // namespace

extern "C" int SDL_ShowSimpleMessageBox(Uint32 flags, const char* title, const char* message, SDL_Window* window)
{
    if (g_systemBox) {
        ++g_systemBox->calls;
        g_systemBox->title = title ? title : "";
        g_systemBox->message = message ? message : "";
        return 0;
    }
    using Show = int (*)(Uint32, const char*, const char*, SDL_Window*);
    static const auto sdl = reinterpret_cast<Show>(dlsym(RTLD_NEXT, "SDL_ShowSimpleMessageBox"));
    return sdl ? sdl(flags, title, message, window) : -1;
}

namespace platform {
namespace {

using testing_support::ScopedEnv;

std::string errorBoxOutput(std::string_view title, std::string_view text)
{
    testing::internal::CaptureStderr();
    showErrorBox(title, text);
    return testing::internal::GetCapturedStderr();
}

TEST(ErrorBox, GoesToStderrWithTextTakenLiterally)
{
    ScopedEnv noBox("OX3K_NO_MESSAGE_BOX", "1");
    struct Case {
        std::string_view text;
        std::string expected;
    };
    const Case cases[] = {
        {"Can't open file 'a.dat'", "Error!: Can't open file 'a.dat'\n"},
        {"bad %s and %n and %d%%", "Error!: bad %s and %n and %d%%\n"},
        {"first\r\nsecond\n", "Error!: first\nError!: second\n"},
        {"", "Error!: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(errorBoxOutput("Error!", c.text), c.expected);
    }
}

TEST(ErrorBox, HeadlessConditionsAlsoUseStderrWithoutTheOverride)
{
    // Any of these alone must keep a box from being attempted; a box would hang the test.
    struct Case {
        const char* name;
        std::optional<std::string> display, wayland, driver;
    };
    const Case cases[] = {
        {"no display at all", std::nullopt, std::nullopt, std::nullopt},
        {"offscreen driver", ":99", std::nullopt, "offscreen"},
        {"dummy driver", std::nullopt, "wayland-0", "dummy"},
    };
    ScopedEnv noOverride("OX3K_NO_MESSAGE_BOX", std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv display("DISPLAY", c.display);
        ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
        SDL_ClearError();
        EXPECT_EQ(errorBoxOutput("Title", "body %s"), "Title: body %s\n");
        // An attempted box that failed would also have reached stderr, but leaves SDL's error.
        EXPECT_STREQ(SDL_GetError(), "");
    }
}

// The box that shows on the screen gets its text wrapped: the system draws each line whole, and
// the game's long line about missing data, a path in it, would make a box wider than the screen.
TEST(ErrorBox, TheBoxOnTheScreenIsHandedItsTextWrapped)
{
    ScopedEnv noOverride("OX3K_NO_MESSAGE_BOX", std::nullopt);
    ScopedEnv display("DISPLAY", ":99");
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    const std::string text = "Cindrel did not start: the texts of its language \"English\" were not found "
                             "(/home/a-player-with-a-long-name/games/cindrel-1.0/build/release/game/GameData/Language/"
                             "English/Text/Main.txt is missing).\nA second line, short.";
    for (const bool onScreenOnly : {true, false}) {
        SCOPED_TRACE(onScreenOnly ? "showErrorBoxOnScreen" : "showErrorBox");
        SystemBox box;
        g_systemBox = &box;
        testing::internal::CaptureStderr();
        if (onScreenOnly) {
            EXPECT_TRUE(showErrorBoxOnScreen("Error!", text));
        } else {
            showErrorBox("Error!", text);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        g_systemBox = nullptr;
        EXPECT_EQ(said, "") << "the box showed: nothing on stderr";
        ASSERT_EQ(box.calls, 1);
        EXPECT_EQ(box.title, "Error!");
        EXPECT_EQ(box.message, wrapBoxText(text, kBoxLineWidth));
        std::size_t lines = 0;
        for (std::size_t start = 0; start <= box.message.size(); ++lines) {
            const std::size_t end = std::min(box.message.find('\n', start), box.message.size());
            EXPECT_LE(end - start, kBoxLineWidth) << box.message.substr(start, end - start);
            start = end + 1;
        }
        EXPECT_GE(lines, 4u) << box.message;
    }
}

// A box's lines are wrapped so that the box fits the screen; what the text says stays whole.
TEST(ErrorBox, LongLinesAreWrappedAtBlanksOrBetweenFolders)
{
    struct Case {
        const char* why;
        std::string_view text;
        std::size_t width;
        std::string expected;
    };
    const Case cases[] = {
        {"short lines stay", "Could not load required media.\n\nsecond", 72, "Could not load required media.\n\nsecond"},
        {"at the last blank", "one two three four", 9, "one two\nthree\nfour"},
        {"a blank right at the width", "abcd efgh", 4, "abcd\nefgh"},
        {"between folders", "see /home/ann/games/Main.txt now", 14, "see /home/ann/\ngames/Main.txt\nnow"},
        {"a word with neither is cut", "abcdefghij", 4, "abcd\nefgh\nij"},
        {"UTF-8 counts as characters", "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3\xA9"},
        {"UTF-8 is never split", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9"},
        {"CR LF lines", "abc def\r\nx", 3, "abc\ndef\nx"},
        {"empty", "", 72, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(wrapBoxText(c.text, c.width), c.expected);
    }

    // The game's own long line: a start that found no game data.
    const std::string line = "Cindrel did not start: the texts of its language \"English\" were not found "
                             "(/home/a-player-with-a-long-name/games/cindrel-1.0/build/release/game/GameData/Language/"
                             "English/Text/Main.txt is missing; the game data belongs beside the program, and Game.ini "
                             "names the language).";
    const std::string wrapped = wrapBoxText(line, kBoxLineWidth);
    std::string joined;
    std::size_t start = 0;
    while (start <= wrapped.size()) {
        const std::size_t end = std::min(wrapped.find('\n', start), wrapped.size());
        const std::string piece = wrapped.substr(start, end - start);
        EXPECT_LE(piece.size(), kBoxLineWidth) << piece;
        EXPECT_FALSE(piece.empty());
        joined += piece;
        start = end + 1;
    }
    std::string unbroken = line;
    std::erase(unbroken, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, unbroken) << wrapped;
}

TEST(DesktopWorkArea, IsEmptyOrAPositiveAreaAndStableOverCalls)
{
    const auto video = makeSdlVideoSystem();
    const Rect first = video->workArea();
    // Another video system reads the same display.
    const Rect second = makeSdlVideoSystem()->workArea();
    const bool empty = first.left == 0 && first.top == 0 && first.right == 0 && first.bottom == 0;
    EXPECT_TRUE(empty || (first.width() > 0 && first.height() > 0))
        << first.left << "," << first.top << "," << first.right << "," << first.bottom;
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.top, first.top);
    EXPECT_EQ(second.right, first.right);
    EXPECT_EQ(second.bottom, first.bottom);
    shutdownSdl();
}

TEST(DesktopWorkArea, NoVideoDriverGivesAllZero)
{
    shutdownSdl();
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    const auto video = makeSdlVideoSystem();
    for (int i = 0; i < 2; ++i) {
        const Rect r = video->workArea();
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, 0);
        EXPECT_EQ(r.bottom, 0);
    }
    shutdownSdl();
}

TEST(Cursor, WithoutVideoLeavesSdlCursorStateAlone)
{
    shutdownSdl();
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    const auto video = makeSdlVideoSystem();
    SDL_ShowCursor(SDL_ENABLE);
    video->hideCursor();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    video->showSystemCursor(SystemCursor::Hand);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
}

TEST(Cursor, WithVideoShowsAndHidesEveryShape)
{
    const auto video = makeSdlVideoSystem();
    if (video->workArea().width() == 0 || !SDL_WasInit(SDL_INIT_VIDEO)) {
        shutdownSdl();
        GTEST_SKIP() << "no SDL video here: " << SDL_GetError();
    }
    const SystemCursor shapes[] = {SystemCursor::Arrow, SystemCursor::IBeam, SystemCursor::Wait,
                                   SystemCursor::Cross, SystemCursor::SizeAll, SystemCursor::No,
                                   SystemCursor::Hand, static_cast<SystemCursor>(12345)};
    for (const SystemCursor shape : shapes) {
        SCOPED_TRACE(static_cast<int>(shape));
        video->hideCursor();
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
        video->showSystemCursor(shape);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    }
    // Another video system acts on the same cursor.
    const auto other = makeSdlVideoSystem();
    other->hideCursor();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    other->showSystemCursor(SystemCursor::Arrow);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Cached cursors are released here; a second shutdown and a fresh start must be fine too.
    shutdownSdl();
    shutdownSdl();
    video->showSystemCursor(SystemCursor::Arrow);
}

} // namespace
} // namespace platform
