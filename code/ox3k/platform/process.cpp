#include "ox3k/platform/process.h"

#include <cerrno>
#include <csignal>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

int g_processNice = 0; // the nice value our class asked for; thread offsets start from it

void raiseTerminate(int) { raise(SIGTERM); }

bool setNice(id_t who, int nice)
{
    if (nice < -20)
        nice = -20;
    if (nice > 19)
        nice = 19;
    return setpriority(PRIO_PROCESS, who, nice) == 0;
}

} // namespace

bool setProcessPriorityClass(int priorityClass)
{
    int nice = 0;
    switch (priorityClass) {
    case 0x40: nice = 19; break;    // idle
    case 0x4000: nice = 10; break;  // below normal
    case 0x20: nice = 0; break;     // normal
    case 0x8000: nice = -5; break;  // above normal
    case 0x80: nice = -10; break;   // high
    case 0x100: nice = -20; break;  // realtime
    default: return false;
    }
    if (!setNice(0, nice))
        return false;
    g_processNice = nice;
    return true;
}

bool setCurrentThreadPriority(int threadPriority)
{
    int offset = 0;
    switch (threadPriority) {
    case -15: offset = 19; break;  // idle
    case -2: offset = 4; break;    // lowest
    case -1: offset = 2; break;    // below normal
    case 0: offset = 0; break;     // normal
    case 1: offset = -2; break;    // above normal
    case 2: offset = -4; break;    // highest
    case 15: offset = -20; break;  // time critical
    default: return false;
    }
    // On Linux the nice value of a thread id applies to that thread alone.
    return setNice(static_cast<id_t>(syscall(SYS_gettid)), g_processNice + offset);
}

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void treatHangUpAsTerminate()
{
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction action {};
    action.sa_handler = raiseTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace platform
