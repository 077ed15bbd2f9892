// cindrel: the game program. Its options: --help, --version, --item-locator PATH
// (ReadProgramOptions).
//
// Runs are repeatable with the engine's OX3K_SEED, OX3K_FIXED_DT (a clock that stands still
// within a frame) and OX3K_INPUT_PLAYBACK (Print Screen saves a screenshot); OX3K_REPLAY_DRAW=
// captured rasterises only the frames whose screenshots a replay saves.
#include "spygame/program/application.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    ProgramOptions options;
    if (const std::optional<int> ended = ReadProgramOptions(argc, argv, stdout, stderr, options))
        return *ended;
    // Not a static object: tearing it down needs the display and the music thread, which the
    // process's exit handlers must never wait for.
    auto game = std::make_unique<cMain>();
    game->SetItemLocatorPath(options.itemLocator);
    const int exitCode = a_run_application(*game, "Cindrel", "Pellumbra", argc, argv);
    // Only a log that was opened is named: another instance's, or one that could not be
    // opened, is not this run's.
    const std::string log = game->isLogOpened() ? game->getLogPath() : std::string();
    game.reset();
    std::printf("cindrel ended with code %d; %s\n", exitCode, log.empty() ? "no log was written" : ("log: " + log).c_str());
    return exitCode;
}
