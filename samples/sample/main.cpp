// The engine sample: its own application class on the engine's shell, run on the demo data
// beside the executable. It grows with the engine. For now it starts the shell (lock, folders,
// log with its system report), reads the demo data through aliases (settings, a text table, a
// list, a room file from the archive that stands in for a folder), and runs the main loop.
#include "ox3k/app/a_application.h"
#include "ox3k/util/a_cmd_line.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"

#include <cstdio>
#include <memory>

namespace {

class SampleApplication final : public aApplication {
public:
    int Init(const std::string& name, const char* commandLine, const std::string& makerFolder) override
    {
        if (const int result = aApplication::Init(name, commandLine, makerFolder); result != 0)
            return result;
        m_cmdLine = std::make_unique<aCmdLine>(getCommandLine());
        a_log("Sample. %d command-line arguments", m_cmdLine->getArgc() - 1);

        const aOptionsFile settings("home:Game.ini");
        const std::string language = settings.getValue("Other", "Language");
        aFileServer& files = getFileServer();
        files.setAssign("gamedata", "home:GameData/");
        files.setAssign("images", "gamedata:Images/");
        files.setAssign("language", "gamedata:Language/" + language + "/");
        a_log("Sample. Language %s", language.c_str());

        if (!file_isExist("language:Text/Main.txt")) {
            a_log("Error: language \"%s\" not found.", language.c_str());
            return 1;
        }
        m_texts = std::make_unique<aLocaleServer>();
        m_texts->loadFile("language:Text/Main.txt");
        for (const char* key : {"SAMPLE_TITLE", "SAMPLE_SIGN"})
            a_log("Sample. %s = %s", key, a_wide_to_1251(m_texts->getString(key)).c_str());

        aStringList images("images:_images.list");
        a_log("Sample. %u images listed", static_cast<unsigned>(images.getCount()));

        // GameData/Rooms is not a folder on disk: GameData/Rooms.zip stands in for it.
        const aOptionsFile hall("gamedata:Rooms/Hall/room.ini");
        a_log("Sample. Hall room class %s, from the %s", hall.getValue("Room", "Class").c_str(),
            file_isDir("gamedata:Rooms") ? "folder" : "archive");
        return 0;
    }

    int Shutdown() override
    {
        m_texts.reset();
        m_cmdLine.reset();
        return aApplication::Shutdown();
    }

private:
    std::unique_ptr<aCmdLine> m_cmdLine;
    std::unique_ptr<aLocaleServer> m_texts;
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
