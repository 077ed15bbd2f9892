#include "ox3k/platform/crash.h"

#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::ChildOptions;
using testing_support::ChildResult;
using testing_support::TempDir;

// The sanitizer runtime must leave the signals to the handler under test, and must not set up
// an alternate signal stack of its own, which would hide a missing one of ours.
const std::vector<std::pair<std::string, std::optional<std::string>>> kProbeEnv = {
    {"ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:"
                     "use_sigaltstack=0:detect_leaks=0"},
    {"UBSAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"},
};

ChildResult runProbe(const std::string& mode, const std::string& dump, const std::string& marker,
                     double timeoutSeconds = 20)
{
    ChildOptions options;
    options.args = {mode, dump, marker};
    options.env = kProbeEnv;
    options.timeoutSeconds = timeoutSeconds;
    if (mode == "wait") {
        options.signalWhenOutput = "ready";
        options.signalToSend = SIGSEGV;
    }
    return testing_support::runChild(OX3K_CRASH_PROBE, options);
}

std::string describe(const ChildResult& r)
{
    return "exited=" + std::to_string(r.exited) + " code=" + std::to_string(r.exitCode)
        + " signaled=" + std::to_string(r.signaled) + " signal=" + std::to_string(r.signal)
        + " timedOut=" + std::to_string(r.timedOut) + "\nstderr:\n" + r.err;
}

// What every dump must have, in order, with real content under the two lists.
void expectCompleteDump(const std::string& dump, int signal, const char* name)
{
    EXPECT_NE(dump.find("Signal: " + std::to_string(signal) + " (" + name + ")\n"), std::string::npos) << dump;
    EXPECT_TRUE(std::regex_search(dump, std::regex("\nAddress: 0x[0-9a-f]+\n"))) << dump;
    const auto backtrace = dump.find("Backtrace:\n");
    const auto maps = dump.find("Memory map:\n");
    ASSERT_NE(backtrace, std::string::npos) << dump;
    ASSERT_NE(maps, std::string::npos) << dump;
    ASSERT_LT(backtrace, maps);
    const std::string frames = dump.substr(backtrace, maps - backtrace);
    EXPECT_TRUE(std::regex_search(frames, std::regex("\\[0x[0-9a-f]+\\]\n"))) << frames;
    EXPECT_TRUE(std::regex_search(dump.substr(maps),
                                  std::regex("\n[0-9a-f]+-[0-9a-f]+ [r-][w-][x-][ps] ")))
        << dump.substr(maps, 500);
}

struct CrashCase {
    const char* mode;
    int signal;
    const char* name;
    const char* reason;  // the exception text expected in the dump, or null
};

void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.mode; }

class CrashHandlerModes : public testing::TestWithParam<CrashCase> {};

TEST_P(CrashHandlerModes, EndsBySignalAfterDumpThenCallback)
{
    const CrashCase& c = GetParam();
    TempDir dir;
    const std::string dumpPath = dir / "crash.dmp";
    const std::string markerPath = dir / "marker";

    const ChildResult r = runProbe(c.mode, dumpPath, markerPath);
    ASSERT_FALSE(r.timedOut) << describe(r);
    ASSERT_TRUE(r.signaled) << describe(r);
    EXPECT_EQ(r.signal, c.signal) << describe(r);

    const auto dump = testing_support::readFile(dumpPath);
    ASSERT_TRUE(dump.has_value());
    expectCompleteDump(*dump, c.signal, c.name);

    const auto marker = testing_support::readFile(markerPath);
    ASSERT_TRUE(marker.has_value()) << "the after-dump callback did not run";
    std::string expectedMarker = "after-dump " + std::to_string(c.signal) + "\ndump-present\n";
    if (c.reason != nullptr) {
        EXPECT_NE(dump->find(std::string("Reason: ") + c.reason + "\n"), std::string::npos) << *dump;
        expectedMarker += std::string("reason ") + c.reason + "\n";
    }
    EXPECT_EQ(*marker, expectedMarker);
}

INSTANTIATE_TEST_SUITE_P(Crash, CrashHandlerModes,
                         testing::Values(CrashCase{"segv", SIGSEGV, "SIGSEGV", nullptr},
                                         CrashCase{"abort", SIGABRT, "SIGABRT", nullptr},
                                         CrashCase{"throw", SIGABRT, "SIGABRT", "probe exception"},
                                         CrashCase{"fpe", SIGFPE, "SIGFPE", nullptr},
                                         CrashCase{"wait", SIGSEGV, "SIGSEGV", nullptr},
                                         // only handled at all if the handler has its own stack
                                         CrashCase{"overflow", SIGSEGV, "SIGSEGV", nullptr}),
                         [](const testing::TestParamInfo<CrashCase>& param) { return std::string(param.param.mode); });

TEST(CrashHandler, FaultInsideCallbackEndsAtOnceWithoutSecondDump)
{
    TempDir dir;
    const std::string dumpPath = dir / "crash.dmp";
    const std::string markerPath = dir / "marker";

    // Starts with SIGABRT; the callback then writes through a null pointer.
    const ChildResult r = runProbe("nested", dumpPath, markerPath);
    ASSERT_FALSE(r.timedOut) << describe(r);
    ASSERT_TRUE(r.signaled) << describe(r);
    EXPECT_EQ(r.signal, SIGSEGV) << describe(r);

    const auto dump = testing_support::readFile(dumpPath);
    ASSERT_TRUE(dump.has_value());
    expectCompleteDump(*dump, SIGABRT, "SIGABRT");  // not replaced by a dump of the second fault
    EXPECT_EQ(testing_support::readFile(markerPath).value_or(""), "after-dump 6\n");
}

TEST(CrashHandler, DumpThatCannotBeCreatedStillRunsCallbackAndEnds)
{
    TempDir dir;
    const std::string dumpPath = dir / "missing/crash.dmp";
    const std::string markerPath = dir / "marker";

    const ChildResult r = runProbe("segv", dumpPath, markerPath);
    ASSERT_FALSE(r.timedOut) << describe(r);
    ASSERT_TRUE(r.signaled) << describe(r);
    EXPECT_EQ(r.signal, SIGSEGV);
    EXPECT_FALSE(testing_support::exists(dumpPath));
    EXPECT_EQ(testing_support::readFile(markerPath).value_or(""), "after-dump 11\ndump-unsaved\n");
    EXPECT_NE(r.err.find("ox3k: the crash dump could not be written to " + dumpPath + " (No such file or directory)\n"),
        std::string::npos) << describe(r);
}

// A dump that the disk did not take, down to its first byte: the file is there but empty. The
// callback must not be told it was saved, and the user reads why on stderr.
TEST(CrashHandler, ADumpOnAFullDiskIsReportedNotClaimed)
{
    if (!testing_support::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    const std::string markerPath = dir / "marker";

    const ChildResult r = runProbe("segv", "/dev/full", markerPath);
    ASSERT_FALSE(r.timedOut) << describe(r);
    ASSERT_TRUE(r.signaled) << describe(r);
    EXPECT_EQ(r.signal, SIGSEGV);
    EXPECT_EQ(testing_support::readFile(markerPath).value_or(""), "after-dump 11\ndump-unsaved\n");
    EXPECT_NE(r.err.find("ox3k: the crash dump could not be written to /dev/full (No space left on device)\n"),
        std::string::npos) << describe(r);
}

TEST(CrashHandler, ReplacesAnOlderDump)
{
    TempDir dir;
    const std::string dumpPath = dir / "crash.dmp";
    // Longer than any dump, so leftovers would show if the file were not truncated.
    testing_support::writeFile(dumpPath, std::string(4 << 20, '#'));

    const ChildResult r = runProbe("fpe", dumpPath, dir / "marker");
    ASSERT_TRUE(r.signaled) << describe(r);
    const auto dump = testing_support::readFile(dumpPath);
    ASSERT_TRUE(dump.has_value());
    EXPECT_EQ(dump->find('#'), std::string::npos);
    expectCompleteDump(*dump, SIGFPE, "SIGFPE");
}

void noteCrash(const platform::CrashInfo&, void*) {}

TEST(CrashHandler, UninstallRestoresTheActionsInPlaceBefore)
{
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGSEGV, nullptr, &before), 0);
    const std::terminate_handler terminateBefore = std::get_terminate();

    TempDir dir;
    platform::installCrashHandler((dir / "crash.dmp").c_str(), noteCrash);
    // A second installation only changes path and callback; it must not take the first
    // one's handlers for the ones to restore.
    platform::installCrashHandler((dir / "other.dmp").c_str(), nullptr);

    struct sigaction during {};
    ASSERT_EQ(sigaction(SIGSEGV, nullptr, &during), 0);
    EXPECT_TRUE(during.sa_flags & SA_SIGINFO);
    EXPECT_TRUE(during.sa_flags & SA_ONSTACK);
    EXPECT_NE(reinterpret_cast<void*>(during.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
    EXPECT_NE(std::get_terminate(), terminateBefore);

    platform::uninstallCrashHandler();
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGSEGV, nullptr, &after), 0);
    EXPECT_EQ(reinterpret_cast<void*>(after.sa_sigaction), reinterpret_cast<void*>(before.sa_sigaction));
    // The C library adds a flag of its own to every action it installs (the restorer, on
    // Linux), which a restored default disposition then reports; compare the flags programs set.
    constexpr int kProgramFlags = SA_SIGINFO | SA_ONSTACK | SA_RESTART | SA_NODEFER | SA_RESETHAND;
    EXPECT_EQ(after.sa_flags & kProgramFlags, before.sa_flags & kProgramFlags);
    EXPECT_EQ(std::get_terminate(), terminateBefore);
    EXPECT_FALSE(testing_support::exists(dir / "crash.dmp"));
}

} // namespace
