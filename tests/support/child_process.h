// Runs a program as a child process for end-to-end tests.
#pragma once

#include <functional>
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
    // When set, called with the child's process id each time its output has been looked at
    // (every 50 ms at the least) while it runs, on the calling thread.
    std::function<void(int pid)> watch;
};

ChildResult runChild(const std::string& program, const ChildOptions& options = {});

} // namespace testing_support
