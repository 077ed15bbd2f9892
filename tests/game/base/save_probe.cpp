// Saves its state in a loop, one generation after another, until it is killed:
//   spygame_save_probe <file>
// It starts from the generation in the file (0 without one) and prints "start <n>" once, then
// "saved <n>" after each save that Finish confirmed.
#include "probe_state.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string path = argv[1];
    probe::State state;
    SaveLoadSystem system;
    if (system.BeginLoad(path, probe::kFormat)) {
        const bool loaded = system.LoadEntity(state);
        (void)system.Finish();
        if (!loaded || !state.consistent())
            return 3;
    }
    std::printf("start %u\n", state.generation);
    std::fflush(stdout);
    for (u32 generation = state.generation + 1;; ++generation) {
        state.set(generation);
        system.BeginSave(path, probe::kFormat);
        system.SaveEntity(state);
        if (!system.Finish())
            return 4;
        std::printf("saved %u\n", generation);
        std::fflush(stdout);
    }
}
