// The engine sample: its own application class on the engine's shell, run on the demo data
// beside the executable. It grows with the engine; for now it starts the shell (lock, folders,
// log with its system report), shows which demo data it found, and runs the main loop.
#include "ox3k/app/a_application.h"
#include "ox3k/util/a_log.h"

#include <cstdio>

namespace {

class SampleApplication final : public aApplication {
public:
    int Init(const std::string& name, const char* commandLine, const std::string& makerFolder) override
    {
        if (const int result = aApplication::Init(name, commandLine, makerFolder); result != 0)
            return result;
        aFileServer& files = getFileServer();
        files.setAssign("gamedata", "home:GameData/");
        a_log("Sample. Demo settings %s", files.isExist("home:Game.ini", false) ? "found" : "missing");
        a_log("Sample. Game data folder %s", files.isDirExist("gamedata:", false) ? "found" : "missing");
        return 0;
    }
};

SampleApplication g_sample;

} // namespace

int main(int argc, char** argv)
{
    const int exitCode = a_run_application(g_sample, "Sample", "ox3k", argc, argv);
    const std::string log = g_sample.getFileServer().manglePath(g_sample.getUserDataFolder() + g_sample.getLogName());
    std::printf("ox3k sample ended with code %d; log: %s\n", exitCode, log.c_str());
    return exitCode;
}
