// Installs the crash handler, then crashes the way the first argument asks.
// Usage: ox3k_crash_probe <segv|abort|throw|wait|nested|fpe|overflow> <dumpPath> [markerFile]
//
// The after-dump callback appends to markerFile what it saw, so the test can tell that it ran,
// that the dump was already complete by then, and whether it was told the dump is missing.
#include "ox3k/platform/crash.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char* g_marker = nullptr;
const char* g_dumpPath = nullptr;

void mark(const std::string& line)
{
    if (g_marker == nullptr)
        return;
    const int fd = open(g_marker, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string text = line + "\n";
    if (write(fd, text.data(), text.size()) < 0) {
        // nothing left to report it to
    }
    close(fd);
}

// The fault itself is the point, so the undefined-behaviour sanitizer must not stop it first.
[[noreturn]] __attribute__((no_sanitize("undefined"))) void writeThroughNull()
{
    int* volatile target = nullptr;
    *target = 42;
    std::abort();  // not reached
}

volatile bool g_recurse = true;

// Each frame keeps a buffer alive, so the thread's stack runs out and the handler has to run
// on the alternate one.
int overflowStack(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (g_recurse)
        return overflowStack(depth + 1) + frame[0];
    return frame[0];
}

void afterDump(const platform::CrashInfo& info, void*)
{
    mark("after-dump " + std::to_string(info.signal));
    // Not read when unsaved: it may be a device that never ends (/dev/full).
    if (!info.dumpSaved) {
        mark("dump-unsaved");
    } else {
        std::ifstream dump(g_dumpPath, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(dump), std::istreambuf_iterator<char>()};
        if (dump && text.find("Memory map:\n") != std::string::npos)
            mark("dump-present");
    }
    if (info.reason != nullptr)
        mark(std::string("reason ") + info.reason);
}

void faultingAfterDump(const platform::CrashInfo& info, void*)
{
    mark("after-dump " + std::to_string(info.signal));
    writeThroughNull();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <segv|abort|throw|wait|nested|fpe|overflow> <dumpPath> [markerFile]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    g_dumpPath = argv[2];
    g_marker = argc > 3 ? argv[3] : nullptr;

    // The crashes are deliberate; a core file per test run would only fill the disk.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    platform::installCrashHandler(g_dumpPath, mode == "nested" ? faultingAfterDump : afterDump);

    if (mode == "segv") {
        writeThroughNull();
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "throw") {
        throw std::runtime_error("probe exception");
    } else if (mode == "fpe") {
        raise(SIGFPE);
    } else if (mode == "nested") {
        // Starts with SIGABRT so that the fault in the callback reaches the handler again
        // (a second SIGSEGV inside the SIGSEGV handler would be ended by the kernel alone).
        std::abort();
    } else if (mode == "overflow") {
        return overflowStack(0);
    } else if (mode == "wait") {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (;;)
            sleep(1);
    } else {
        std::fprintf(stderr, "unknown mode: %s\n", mode.c_str());
        return 2;
    }
    return 0;  // a crash that did not end the process
}
