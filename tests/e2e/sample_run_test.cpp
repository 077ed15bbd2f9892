// The sample, run as a user runs it: what it writes and where, and the single-instance rule.
#include "ox3k/platform/instance_lock.h"
#include "child_process.h"
#include "temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

// A private set of user folders; every folder the program may write into is one of them.
class SampleRun : public ::testing::Test {
protected:
    SampleRun()
    {
        for (const char* sub : {"data", "run", "home", "tmp", "cwd"})
            std::filesystem::create_directories(dir / sub);
    }

    testing_support::ChildResult run() const
    {
        testing_support::ChildOptions options;
        options.env = {
            {"XDG_DATA_HOME", dir / "data"},
            {"XDG_RUNTIME_DIR", dir / "run"},
            {"HOME", dir / "home"},
            {"TMPDIR", dir / "tmp"},
            {"XDG_CONFIG_HOME", std::nullopt},
            {"OX3K_NO_MESSAGE_BOX", "1"},
        };
        options.workingDir = dir / "cwd";
        return testing_support::runChild(OX3K_SAMPLE, options);
    }

    std::string logPath() const { return dir / "data/ox3k/Sample/ox3k.log"; }

    TempDir dir;
};

TEST_F(SampleRun, WritesItsLogAndNothingOutsideTheDataFolder)
{
    const std::string exeFolder = std::filesystem::path(OX3K_SAMPLE).parent_path();
    const auto beside = testing_support::listFilesRecursive(exeFolder);

    const auto result = run();
    ASSERT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 1);  // no graph server yet: the loop does not start
    EXPECT_NE(result.out.find(logPath()), std::string::npos) << result.out;

    const std::string log = testing_support::readFile(logPath()).value_or("");
    for (const char* text : {"\tox3k Engine v1.65 started\n", "\tApplication: Sample\n",
             "\t----------------- System configuration --------------------------\n", "\t    Operating System: ",
             "\t         Memory Load: ", "\t             Drive /: ", "\tSample. Language English\n",
             "\tSample. SAMPLE_TITLE = ox3k engine sample\n",
             "\tSample. SAMPLE_SIGN = \xC1\xE8\xE1\xEB\xE8\xEE\xF2\xE5\xEA\xE0\n",  // UTF-8 table, 1251 log
             "\tSample. 3 images listed\n", "\tSample. Hall room class Hall, from the archive\n",
             "\taApplication: Error, aGraphServer object not created!\n", "\tox3k Engine stopped\n"})
        EXPECT_NE(log.find(text), std::string::npos) << text;
    const std::regex stamped(R"(^\d\d+:[0-5]\d:[0-5]\d\.\d{3}\t.*$)");
    std::istringstream lines(log);
    int stampedLines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty())
            continue;  // the blank lines that separate runs
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
        ++stampedLines;
    }
    EXPECT_GT(stampedLines, 15);

    EXPECT_EQ(testing_support::listFilesRecursive(dir / "data"), std::vector<std::string>{"ox3k/Sample/ox3k.log"});
    EXPECT_EQ(testing_support::listFilesRecursive(dir / "run"), std::vector<std::string>{"ox3k-Sample.lock"});
    for (const char* untouched : {"home", "tmp", "cwd"})
        EXPECT_TRUE(testing_support::listFilesRecursive(dir / untouched).empty()) << untouched;
    EXPECT_EQ(testing_support::listFilesRecursive(exeFolder), beside);
}

TEST_F(SampleRun, LogGrowsOverRunsUntilItIsLarge)
{
    run();
    const auto first = testing_support::readFile(logPath()).value_or("");
    run();
    const auto second = testing_support::readFile(logPath()).value_or("");
    EXPECT_EQ(second.rfind(first, 0), 0u);  // appended after five blank lines
    EXPECT_EQ(second.substr(first.size(), 5), "\n\n\n\n\n");

    testing_support::writeFile(logPath(), std::string(50001, 'x'));
    run();
    const auto third = testing_support::readFile(logPath()).value_or("");
    EXPECT_EQ(third.find(std::string(100, 'x')), std::string::npos);
    EXPECT_EQ(third.substr(0, 5), "\n\n\n\n\n");
}

TEST_F(SampleRun, SecondInstanceExitsWithOneAndWritesNothing)
{
    run();
    const auto before = testing_support::readFile(logPath());
    ASSERT_TRUE(before);

    ScopedEnv runtime("XDG_RUNTIME_DIR", dir / "run");
    platform::InstanceLock first;
    ASSERT_EQ(first.acquire("Sample"), platform::InstanceLock::Result::Acquired);
    const auto result = run();
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(testing_support::readFile(logPath()), before);
    EXPECT_EQ(testing_support::listFilesRecursive(dir / "data"), std::vector<std::string>{"ox3k/Sample/ox3k.log"});
}

} // namespace
