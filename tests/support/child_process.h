// Runs a program as a child process for end-to-end tests.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ChildResult {
    bool exited = false;    // ended by exit(); exitCode is valid
    int exitCode = -1;
    bool signaled = false;  // ended by a signal; signal is valid
    int signal = 0;
    bool timedOut = false;  // killed after the time limit
    std::string out;        // what it wrote to stdout
    std::string err;        // what it wrote to stderr
    // The child's resident memory in kB, read every residentSampleSeconds while it ran.
    std::vector<long> residentKb;
};

struct ChildOptions {
    std::vector<std::string> args;  // after argv[0]
    // Changes to the inherited environment: value nullopt removes the variable.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::string workingDir;          // empty: inherit
    double timeoutSeconds = 60;
    // When set, the child receives this signal once its stdout contains the text.
    std::string signalWhenOutput;
    int signalToSend = 0;
    // How long after that output the signal is sent.
    double signalDelaySeconds = 0;
    // Above 0: the child's resident memory (VmRSS in /proc/<pid>/status) is read this often
    // while it runs, into ChildResult::residentKb.
    double residentSampleSeconds = 0;
};

ChildResult runChild(const std::string& program, const ChildOptions& options = {});

} // namespace testing_support
