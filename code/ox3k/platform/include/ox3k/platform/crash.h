// The crash handler in place of the Windows top-level exception filter and its minidump.
//
// Handles SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT on an alternate stack, and
// std::terminate (an exception nothing caught). On a crash it first writes a text dump to the
// file given at installation, with raw write() calls only (signal, fault address, backtrace,
// the process's memory map), so the dump is written even when the heap or stdio are broken.
// A dump that could not be written whole (a full disk) is reported on stderr. Only then does
// it call the after-dump callback (logging, releasing input, the error box), and then the
// process ends by the same signal. A crash inside the handler ends the process at once
// instead of re-entering it. In a build with AddressSanitizer, a fault the sanitizer handles
// goes on to its handler after the callback, so its report with the stack is printed (it then
// ends the process with its own exit code).
#pragma once

namespace platform {

struct CrashInfo {
    int signal;            // the signal number; SIGABRT for std::terminate
    const void* address;   // the faulting address, or null
    const char* reason;    // the uncaught exception's text for std::terminate, else null
    // For the after-dump callback: whether the whole dump was written. When it was not, the
    // handler has already said so on stderr, with the path and the reason.
    bool dumpSaved = false;
};

// Called after the dump with the context given at installation.
using CrashCallback = void (*)(const CrashInfo& info, void* context);

// Installs the handlers. dumpPath (copied) names the dump file, replaced at each crash;
// afterDump may be null. May be called again to change the path, the callback or its context.
void installCrashHandler(const char* dumpPath, CrashCallback afterDump, void* context = nullptr);
// Restores the actions that were in place before the first installation (tests).
void uninstallCrashHandler();

} // namespace platform
