// An application that starts the shell and then crashes as asked:
//   ox3k_app_crash_probe segv    writes through a null pointer
//   ox3k_app_crash_probe assert  fails an engine assertion (an aException nothing catches)
//   ox3k_app_crash_probe wait    prints "ready" and waits to be killed by a signal
#include "ox3k/app/a_application.h"
#include "ox3k/util/a_log.h"

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

class ProbeApplication final : public aApplication {
public:
    const char* mode = "";
    int Init(const std::string& name, const char* commandLine, const std::string& makerFolder) override
    {
        if (const int result = aApplication::Init(name, commandLine, makerFolder); result != 0)
            return result;
        a_log("Probe. Crashing by %s", mode);
        return 0;
    }
};

[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) void writeThroughNull()
{
    volatile int* volatile target = nullptr;
    *target = 1;
}

void checkPositive(int value) { A_ASSERT(value > 0); }

} // namespace

int main(int argc, char** argv)
{
    ProbeApplication probe;
    probe.mode = argc > 1 ? argv[1] : "";
    if (probe.Init("CrashProbe", "", "ox3k") != 0)
        return 2;
    if (std::strcmp(probe.mode, "segv") == 0) {
        writeThroughNull();
    } else if (std::strcmp(probe.mode, "assert") == 0) {
        checkPositive(0);
    } else if (std::strcmp(probe.mode, "wait") == 0) {
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    probe.Shutdown();
    return 0;
}
