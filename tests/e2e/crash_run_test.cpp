// A crashing application leaves its dump and a log line in the user data folder, tells the
// user where, and ends.
#include "address_sanitizer.h"
#include "child_process.h"
#include "temp_dir.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using testing_support::TempDir;

testing_support::ChildOptions probeRun(const TempDir& dir, const char* mode, const char* asanOptions)
{
    testing_support::ChildOptions options;
    options.args = {mode};
    options.env = {
        {"XDG_DATA_HOME", dir / "data"},
        {"XDG_RUNTIME_DIR", dir.path()},
        {"OX3K_NO_MESSAGE_BOX", "1"},
        {"ASAN_OPTIONS", asanOptions},
    };
    options.timeoutSeconds = 30;
    return options;
}

struct Case {
    const char* mode;
    int signal;
    const char* dumpText;  // a text the dump must hold
};

class CrashRun : public ::testing::TestWithParam<Case> {};

TEST_P(CrashRun, LeavesTheDumpTheLogLineAndTheMessage)
{
    const Case& c = GetParam();
    TempDir dir;
    testing_support::ChildOptions options;
    options.args = {c.mode};
    options.env = {
        {"XDG_DATA_HOME", dir / "data"},
        {"XDG_RUNTIME_DIR", dir.path()},
        {"OX3K_NO_MESSAGE_BOX", "1"},
        // Our handler, not the sanitizer's, must see the fault.
        {"ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0"},
    };
    if (std::string(c.mode) == "wait") {
        options.signalWhenOutput = "ready";
        options.signalToSend = SIGSEGV;
    }
    options.timeoutSeconds = 30;
    const auto result = testing_support::runChild(OX3K_APP_CRASH_PROBE, options);
    ASSERT_FALSE(result.timedOut);
    ASSERT_TRUE(result.signaled) << "exit " << result.exitCode << "\n" << result.err;
    EXPECT_EQ(result.signal, c.signal);

    const std::string folder = dir / "data/ox3k/CrashProbe/";
    const std::string dump = testing_support::readFile(folder + "crash.dmp").value_or("");
    EXPECT_NE(dump.find(c.dumpText), std::string::npos) << dump.substr(0, 400);
    EXPECT_NE(dump.find("Backtrace:"), std::string::npos);
    EXPECT_NE(dump.find("Memory map:"), std::string::npos);

    const std::string log = testing_support::readFile(folder + "ox3k.log").value_or("");
    EXPECT_NE(log.find("\tProbe. Crashing by "), std::string::npos);
    EXPECT_NE(log.find("\t\n\nCritical Error. File \"crash.dmp\" has been saved to\n" + folder + "\n\n"), std::string::npos)
        << log.substr(log.size() > 300 ? log.size() - 300 : 0);
    // The message box (on stderr here) names the folder between double quotes.
    EXPECT_NE(result.err.find("Critical error. File \"crash.dmp\" has been saved to "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("\"" + folder + "\""), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Modes, CrashRun,
    ::testing::Values(Case{"segv", SIGSEGV, "Signal: 11 (SIGSEGV)"}, Case{"wait", SIGSEGV, "Signal: 11 (SIGSEGV)"},
        Case{"assert", SIGABRT, "Application generated exception!\nvalue > 0\n\nCatch stack:\ncheckPositive"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.mode); });

} // namespace

namespace {

// A disk that takes nothing more: the dump is a file that refuses every byte. The user must
// not be told it was saved, and reads on stderr what could not be written and why.
TEST(CrashRunOnAFullDisk, SaysTheDumpCouldNotBeSaved)
{
    if (!testing_support::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    const std::string folder = dir / "data/ox3k/CrashProbe/";
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink("/dev/full", folder + "crash.dmp");

    const auto result = testing_support::runChild(OX3K_APP_CRASH_PROBE,
        probeRun(dir, "segv", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0"));
    ASSERT_FALSE(result.timedOut);
    ASSERT_TRUE(result.signaled) << "exit " << result.exitCode << "\n" << result.err;
    EXPECT_EQ(result.signal, SIGSEGV);
    EXPECT_NE(result.err.find("ox3k: the crash dump could not be written to " + folder + "crash.dmp (No space left on device)\n"),
        std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Critical error. File \"crash.dmp\" could not be saved to "), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("has been saved"), std::string::npos) << result.err;
    const std::string log = testing_support::readFile(folder + "ox3k.log").value_or("");
    EXPECT_NE(log.find("\t\n\nCritical Error. File \"crash.dmp\" could not be saved to\n" + folder + "\n\n"), std::string::npos)
        << log.substr(log.size() > 300 ? log.size() - 300 : 0);
    EXPECT_EQ(log.find("has been saved"), std::string::npos);
}

// A memory fault in a build with AddressSanitizer (the tests' CI build) shows the sanitizer's
// report with the stack, after the engine's own dump; a normal build ends by the signal with
// the dump.
TEST(CrashRunUnderTheSanitizer, AFaultShowsTheSanitizersReportWithItsStack)
{
    TempDir dir;
    const auto result = testing_support::runChild(OX3K_APP_CRASH_PROBE, probeRun(dir, "segv", "detect_leaks=0"));
    ASSERT_FALSE(result.timedOut);
#if defined(OX3K_ADDRESS_SANITIZER)
    ASSERT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.err;
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("ERROR: AddressSanitizer: SEGV on unknown address"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("#0 0x"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("#1 0x"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("writeThroughNull"), std::string::npos) << result.err;
#else
    ASSERT_TRUE(result.signaled) << "exit " << result.exitCode << "\n" << result.err;
    EXPECT_EQ(result.signal, SIGSEGV);
#endif
    const std::string folder = dir / "data/ox3k/CrashProbe/";
    const std::string dump = testing_support::readFile(folder + "crash.dmp").value_or("");
    EXPECT_NE(dump.find("Signal: 11 (SIGSEGV)"), std::string::npos) << dump.substr(0, 400);
    EXPECT_NE(dump.find("Memory map:"), std::string::npos);
    EXPECT_NE(result.err.find("Critical error. File \"crash.dmp\" has been saved to "), std::string::npos) << result.err;
}

} // namespace
