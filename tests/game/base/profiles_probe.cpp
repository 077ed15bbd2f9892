// Saves the profiles in a loop, one generation after another, until it is killed:
//   spygame_profiles_probe <folder>
// Generation g holds g % 7 + 1 profiles named "p<g>_<i>", and the current profile (the last of
// them) keeps g in its reserved integer, so a file tells which save it holds and whether all of
// it is that save. It starts from the generation in the file (0 without one) and prints
// "start <n>" once, then "saved <n>" after each save that was confirmed.
#include "spygame/base/profiles.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    ProfilesManager profiles("Probe", std::string(argv[1]) + "/", std::string(argv[1]) + "/");
    profiles.Load();
    const u32 start = static_cast<u32>(profiles.Current().reserved);
    std::printf("start %u\n", start);
    std::fflush(stdout);
    for (u32 generation = start + 1;; ++generation) {
        while (!profiles.Profiles().empty()) {
            profiles.SetCurrentIndex(0);
            profiles.DeleteProfile();
        }
        for (u32 i = 0; i <= generation % 7; ++i)
            profiles.CreateProfile("p" + std::to_string(generation) + "_" + std::to_string(i));
        profiles.TakeSelected();
        profiles.Current().reserved = static_cast<i32>(generation);
        if (!profiles.Save())
            return 4;
        std::printf("saved %u\n", generation);
        std::fflush(stdout);
    }
}
