/*
 * Starts a program with its stdout and stderr on pipes, collects both until they close or time
 * runs out, then waits for the child and reports how it ended. One loop on the calling thread does
 * the reading, the watch callback, the delayed signal and the deadline, so none of them needs a
 * thread of its own.
 */
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

ChildResult runChild(const std::string& program, const ChildOptions& options)
{
    ChildResult result;
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps these descriptors out of children started by other threads; a stray copy
    // of a write end would hold back the end of the output. The copies made on 1 and 2 for the
    // child don't carry the flag.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        return result;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : options.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The test's own environment with the options' changes.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    for (const auto& [name, value] : options.env) {
        const std::string prefix = name + "=";
        // The prefix includes the "=", so changing PATH leaves a variable such as PATH_EXTRA
        // alone.
        std::erase_if(environment, [&](const std::string& entry) { return entry.starts_with(prefix); });
        if (value)
            environment.push_back(prefix + *value);
    }
    // Pointers are taken only once environment is complete, as adding to it could move the
    // strings.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    // Spawned, not forked: the child shares the test's memory until it runs the program, so
    // starting it costs the same however large the test (a sanitized test is large), and
    // threads of the test may start children side by side.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    if (!options.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDir.c_str());
    pid_t pid = -1;
    // The program is taken as a path; PATH isn't searched.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        for (const int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        // As a shell says it: 126 for a folder it cannot enter, 127 for a program it cannot run.
        result.exited = true;
        result.exitCode = !options.workingDir.empty() && access(options.workingDir.c_str(), X_OK) != 0 ? 126 : 127;
        return result;
    }
    // While the parent held a write end, read would never report the end of the output.
    close(outPipe[1]);
    close(errPipe[1]);

    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::milliseconds(static_cast<long>(options.timeoutSeconds * 1000));
    // With no text to wait for, the signal counts as sent already, which switches off the signal
    // steps below.
    bool signalSent = options.signalWhenOutput.empty();
    std::optional<std::chrono::steady_clock::time_point> signalAt;
    bool outOpen = true;
    bool errOpen = true;
    while (outOpen || errOpen) {
        // poll skips a negative descriptor, so a stream that has closed no longer wakes the loop.
        pollfd fds[2] = {{outOpen ? outPipe[0] : -1, POLLIN, 0}, {errOpen ? errPipe[0] : -1, POLLIN, 0}};
        // Even a silent child gets its watch call and deadline check at about this interval.
        int waitMs = 50;
        if (signalAt && !signalSent) {
            // Rounded up, so that the last fraction of a millisecond is slept through instead of
            // spent polling with a wait of 0.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*signalAt - std::chrono::steady_clock::now());
            waitMs = static_cast<int>(std::clamp<long>(left.count(), 0, 50));
        }
        const int ready = poll(fds, 2, waitMs);
        if (ready < 0 && errno != EINTR)
            break;
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            // A hang-up has to lead to a read as well, since the read that returns 0 is what marks
            // the stream closed.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                (i == 0 ? outOpen : errOpen) = false;
                continue;
            }
            (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
        }
        if (options.watch)
            options.watch(pid);
        // The search covers all output so far, so a text split between two reads is still found.
        // Finding it only sets the time; the signal goes out once that time has come.
        if (!signalSent && !signalAt && result.out.find(options.signalWhenOutput) != std::string::npos)
            signalAt = std::chrono::steady_clock::now()
                + std::chrono::microseconds(static_cast<long>(options.signalDelaySeconds * 1e6));
        if (!signalSent && signalAt && std::chrono::steady_clock::now() >= *signalAt) {
            kill(pid, options.signalToSend);
            signalSent = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // The output read so far is kept, and the wait below still collects the killed child.
            kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);

    int status = 0;
    // A signal arriving in the test can interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed at the deadline normally shows as signaled with SIGKILL, in addition to
    // timedOut.
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signaled = true;
        result.signal = WTERMSIG(status);
    }
    return result;
}

} // namespace testing_support
