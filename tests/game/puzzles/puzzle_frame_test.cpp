// What every puzzle room shares: the section checks.
#include "log_capture.h"
#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/puzzles/puzzle_room.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::LogCapture;
using Lines = std::vector<std::string>;

aOptionsFile iniOf(const std::string& text)
{
    aOptionsFile ini;
    ini.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
    return ini;
}

TEST(PuzzleSections, AMissingSectionIsSaidInTheFormOfItsCheck)
{
    aOptionsFile ini = iniOf("[PuzzleOptions]\nSprayItem=SPRAY\n");
    LogCapture log;
    EXPECT_TRUE(check_section(ini, "PuzzleOptions", "KnotGardenPuzzle"));
    EXPECT_EQ(ini.getKey("SprayItem"), "SPRAY");
    EXPECT_TRUE(check_room_section(ini, "PuzzleOptions", "Garden"));
    EXPECT_EQ(log.messages(), Lines{});

    EXPECT_FALSE(check_section(ini, "Options", "KnotGardenPuzzle"));
    EXPECT_FALSE(check_room_section(ini, "Options", "Garden"));
    EXPECT_EQ(log.messages(),
        (Lines{"KnotGardenPuzzle: Section Options not find !", "Cann't find Section \"Options\" in room <Garden>"}));
}

} // namespace
