// The game's home folder in the build tree, and reading a test's log for faults of the game's
// data or of look-ups in it: a missing file, key, image, font, sound or widget, a bad line. The
// test machine's own lines (no sound device, the graph server's reports) are not faults.
#pragma once

#include "temp_dir.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace game_testing {

// The game's home folder in the build tree, filled by the cindrel_demo_data target.
inline const std::string kHome = CINDREL_HOME;

inline bool isDataFault(const std::string& line)
{
    if (line == "aSound. Initialization failed, forcing no sound!" || line.rfind("aGraphServer. ", 0) == 0)
        return false;
    static const char* const kWords[] = {
        "rror", "annot", "not found", "not exist", "failed", "Incorrect", "already", "Unknown", "cann't"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* word) { return line.find(word) != std::string::npos; });
}

// The fault lines of the log written since the last call; seen counts the lines read so far.
inline std::vector<std::string> newDataFaults(const std::string& logPath, std::size_t& seen)
{
    const std::vector<std::string> all = testing_support::logMessages(logPath);
    std::vector<std::string> fresh;
    for (std::size_t i = seen; i < all.size(); ++i)
        if (isDataFault(all[i]))
            fresh.push_back(all[i]);
    seen = all.size();
    return fresh;
}

} // namespace game_testing
