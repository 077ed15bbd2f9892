#include "ox3k/platform/crash.h"

#include "ox3k/platform/fd_io.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Large enough for the after-dump callback too (it shows a message box from here), and for
// the bigger frames of sanitizer builds. It lives in .bss, so it costs nothing until a crash.
constexpr std::size_t kAltStackSize = 256 * 1024;
alignas(16) char g_altStack[kAltStackSize];
bool g_ownAltStack = false;

// Everything the handler reads is prepared at install time: no allocation after a crash.
char g_dumpPath[4096];
char g_reason[1024];
CrashCallback g_afterDump = nullptr;
void* g_afterDumpContext = nullptr;

bool g_handlerInstalled = false;
struct sigaction g_previous[kSignalCount];
std::terminate_handler g_previousTerminate = nullptr;

// The kernel thread id of the thread that is handling a crash, 0 when none. A thread id rather
// than a flag, so that a second thread crashing at the same time does not kill the process
// while the first one is still writing the dump.
std::atomic<long> g_handlingThread{0};
static_assert(std::atomic<long>::is_always_lock_free, "the guard must be usable in a signal handler");

long currentThread() { return static_cast<long>(syscall(SYS_gettid)); }

// The first write of the dump that failed, by its errno; 0 while every write went through.
int g_dumpError = 0;

void putBytes(int fd, const void* data, std::size_t size)
{
    if (!detail::writeAll(fd, data, size) && g_dumpError == 0)
        g_dumpError = errno != 0 ? errno : EIO;
}

void put(int fd, const char* text)
{
    std::size_t size = 0;
    while (text[size] != '\0')
        ++size;
    putBytes(fd, text, size);
}

void putDecimal(int fd, long value)
{
    char digits[24];
    char* p = digits + sizeof digits;
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    putBytes(fd, p, static_cast<std::size_t>(digits + sizeof digits - p));
}

void putHex(int fd, std::uintptr_t value)
{
    char digits[2 + 2 * sizeof value];
    digits[0] = '0';
    digits[1] = 'x';
    for (std::size_t i = 0; i < 2 * sizeof value; ++i)
        digits[sizeof digits - 1 - i] = "0123456789abcdef"[(value >> (4 * i)) & 0xf];
    putBytes(fd, digits, sizeof digits);
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "unknown signal";
    }
}

std::uintptr_t instructionPointer(const void* context)
{
    if (context == nullptr)
        return 0;
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

void copyFile(const char* path, int toFd)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        putBytes(toFd, buffer, static_cast<std::size_t>(n));
    }
    close(fd);
}

// True when the whole dump is on disk; otherwise g_dumpError says why.
bool writeDump(const CrashInfo& info, const siginfo_t* si, const void* context)
{
    if (g_dumpPath[0] == '\0')
        return false;
    const int fd = open(g_dumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        g_dumpError = errno;
        return false;  // no dump, but the callback and the ending still have to happen
    }

    put(fd, "ox3k crash dump\nProcess: ");
    putDecimal(fd, static_cast<long>(getpid()));
    put(fd, "\nThread: ");
    putDecimal(fd, currentThread());
    put(fd, "\nSignal: ");
    putDecimal(fd, info.signal);
    put(fd, " (");
    put(fd, signalName(info.signal));
    put(fd, ")\n");
    if (si != nullptr) {
        put(fd, "Code: ");
        putDecimal(fd, si->si_code);
        if (si->si_code <= 0) {  // sent by kill(), raise() or sigqueue(): no fault address
            put(fd, " (sent by pid ");
            putDecimal(fd, static_cast<long>(si->si_pid));
            put(fd, ")");
        }
        put(fd, "\n");
    }
    put(fd, "Address: ");
    putHex(fd, reinterpret_cast<std::uintptr_t>(info.address));
    put(fd, "\n");
    if (const std::uintptr_t ip = instructionPointer(context); ip != 0) {
        put(fd, "Instruction: ");
        putHex(fd, ip);
        put(fd, "\n");
    }
    if (info.reason != nullptr) {
        put(fd, "Reason: ");
        put(fd, info.reason);
        put(fd, "\n");
    }

    put(fd, "Backtrace:\n");
    void* frames[128];
    const int frameCount = backtrace(frames, 128);
    if (g_dumpError == 0)
        backtrace_symbols_fd(frames, frameCount, fd);

    put(fd, "Memory map:\n");
    copyFile("/proc/self/maps", fd);
    // A disk that fills up may only say so when the file is closed (NFS, some quotas).
    if (close(fd) != 0 && g_dumpError == 0 && errno != EINTR)
        g_dumpError = errno;
    return g_dumpError == 0;
}

// The user is told the dump is there; a dump that is not (a full disk, a folder that cannot be
// written) must be said, and where it was meant to go.
void reportUnsavedDump()
{
    if (g_dumpPath[0] == '\0')
        return;
    const char* why = g_dumpError != 0 ? strerrordesc_np(g_dumpError) : nullptr;
    for (const char* text : {"ox3k: the crash dump could not be written to ", static_cast<const char*>(g_dumpPath), " (",
             why != nullptr ? why : "unknown error", ")\n"})
        detail::writeAll(STDERR_FILENO, text, std::strlen(text));
}



// Ends the process by the signal itself, so the parent (a shell, a debugger, a test) sees
// what happened. The signal is usually blocked here, as we run inside its handler.
[[noreturn]] void endBySignal(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

#if defined(__SANITIZE_ADDRESS__)
#define OX3K_CRASH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OX3K_CRASH_UNDER_ASAN 1
#endif
#endif

// Under AddressSanitizer its own handler, installed before ours, comes after the dump: its
// report names the fault and shows the stack, which is what a test run in CI has to show. It
// ends the process itself; when it does not, the signal does.
void passToSanitizer(int signal, siginfo_t* si, void* context)
{
#if defined(OX3K_CRASH_UNDER_ASAN)
    if (si == nullptr)
        return;  // std::terminate: no fault for it to report
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] != signal)
            continue;
        const struct sigaction& previous = g_previous[i];
        if (previous.sa_flags & SA_SIGINFO) {
            if (previous.sa_sigaction != nullptr)
                previous.sa_sigaction(signal, si, context);
        } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
        }
    }
#else
    (void)signal;
    (void)si;
    (void)context;
#endif
}

[[noreturn]] void handleCrash(const CrashInfo& info, siginfo_t* si, void* context)
{
    const long self = currentThread();
    long expected = 0;
    if (!g_handlingThread.compare_exchange_strong(expected, self)) {
        if (expected == self)
            endBySignal(info.signal);  // crashed inside the handler: no second dump, no loop
        // Another thread owns the crash and will end the process; wait for it.
        for (;;)
            pause();
    }
    CrashInfo told = info;
    told.dumpSaved = writeDump(info, si, context);
    if (!told.dumpSaved)
        reportUnsavedDump();
    if (CrashCallback callback = g_afterDump)
        callback(told, g_afterDumpContext);
    passToSanitizer(info.signal, si, context);
    endBySignal(info.signal);
}

void onSignal(int signal, siginfo_t* si, void* context)
{
    const void* address = nullptr;
    if (si != nullptr && si->si_code > 0)
        address = si->si_addr;
    handleCrash(CrashInfo{signal, address, nullptr, false}, si, context);
}

void copyText(char* to, std::size_t capacity, const char* from)
{
    std::size_t i = 0;
    for (; from[i] != '\0' && i + 1 < capacity; ++i)
        to[i] = from[i];
    to[i] = '\0';
}

[[noreturn]] void onTerminate()
{
    // Runs in ordinary context, so the exception can be examined; the text goes to a static
    // buffer to keep the rest of the path the same as for a signal.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            copyText(g_reason, sizeof g_reason, e.what());
        } catch (...) {
            copyText(g_reason, sizeof g_reason, "unknown exception");
        }
    } else {
        copyText(g_reason, sizeof g_reason, "std::terminate called without an exception");
    }
    handleCrash(CrashInfo{SIGABRT, nullptr, g_reason, false}, nullptr, nullptr);
}

void setUpAltStack()
{
    // Keep an alternate stack that is already there (a sanitizer runtime sets up its own and
    // frees it at thread exit, so it must not be swapped for ours). The alternate stack only
    // covers the installing thread: a stack overflow on another thread is not caught.
    stack_t current {};
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)
        && current.ss_size >= kAltStackSize / 4)
        return;
    stack_t ours {};
    ours.ss_sp = g_altStack;
    ours.ss_size = kAltStackSize;
    g_ownAltStack = sigaltstack(&ours, nullptr) == 0;
}

} // namespace

void installCrashHandler(const char* dumpPath, CrashCallback afterDump, void* context)
{
    // A path that does not fit is dropped rather than cut, which would write somewhere else.
    const char* path = dumpPath != nullptr ? dumpPath : "";
    copyText(g_dumpPath, sizeof g_dumpPath, std::strlen(path) < sizeof g_dumpPath ? path : "");
    g_afterDump = afterDump;
    g_afterDumpContext = context;

    // The first backtrace() loads the unwinder and allocates, which must not happen in the handler.
    void* frame[1];
    (void)backtrace(frame, 1);

    setUpAltStack();
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    // No SA_RESETHAND: a second thread faulting with the same signal would then end the
    // process before the first one has written the dump. The guard in handleCrash covers
    // a crash inside the handler instead.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, g_handlerInstalled ? nullptr : &g_previous[i]);
    std::terminate_handler previous = std::set_terminate(onTerminate);
    if (!g_handlerInstalled)
        g_previousTerminate = previous;
    g_handlerInstalled = true;
}

void uninstallCrashHandler()
{
    if (!g_handlerInstalled)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    std::set_terminate(g_previousTerminate);
    if (g_ownAltStack) {
        stack_t off {};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        g_ownAltStack = false;
    }
    g_handlerInstalled = false;
}

} // namespace platform

#undef OX3K_CRASH_UNDER_ASAN
