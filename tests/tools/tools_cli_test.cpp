// The data tools' command lines: --help, bad arguments, output folders and whole output files,
// the same for every tool. Each case runs the built tool in a fresh folder holding its inputs.
#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ChildOptions;
using testing_support::ChildResult;

// A tool, with the arguments of a quick run that writes into the folder OUT (an argument
// starting with IN or OUT has that prefix replaced by the case's folders) and some of the files
// that run writes, relative to OUT; a tool run in another of its modes has a case name of its own.
struct Tool {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    std::vector<std::string> outputs;
    std::string caseName = {};
};

const Tool kTools[] = {
    {"ox3k_pack", OX3K_TOOL_PACK, {"IN/room", "OUT/room.zip"}, {"room.zip"}},
    {"ox3k_paint", OX3K_TOOL_PAINT, {"OUT", "OUT/gui"}, {"hall.png", "portrait.jng", "gui/round.bmp"}},
    {"ox3k_fontgen", OX3K_TOOL_FONTGEN, {"OUT", "F", "8"}, {"F.png", "F.ini"}},
    {"ox3k_soundgen", OX3K_TOOL_SOUNDGEN, {"OUT"}, {"click.wav", "chime.ogg", "wind.ogg", "music/theme.ogg"}},
    {"ox3k_videogen", OX3K_TOOL_VIDEOGEN, {"OUT/v.ogv", "2", "16", "16", "5"}, {"v.ogv"}},
    {"ox3k_trajectory", OX3K_TOOL_TRAJECTORY, {"IN/loop.txt", "OUT/loop.trj"}, {"loop.trj"}},
    {"ox3k_pathmap", OX3K_TOOL_PATHMAP, {"IN/maze.txt", "OUT/maze.map"}, {"maze.map"}},
    {"ox3k_paint", OX3K_TOOL_PAINT, {"--set", "cindrel", "OUT"},
        {"Images/Investigation_complete.png", "Images/LoadingScreen/loading_back.png", "Language/English/Help/help_page1.png",
            "Images/cursor_arrow.png", "_Locations/Puzzles/RoseGarden/Images/TRUNK0.png"},
        "paint_cindrel"},
    {"ox3k_videogen", OX3K_TOOL_VIDEOGEN, {"--picture", "title", "OUT/t.ogv", "2", "64", "48", "5"}, {"t.ogv"}, "videogen_title"},
    {"ox3k_soundgen", OX3K_TOOL_SOUNDGEN, {"--set", "cindrel", "OUT"},
        {"Sounds/click.wav", "Sounds/investigation_completed.ogg", "Sounds/Ambient/rain.ogg", "Music/menu_theme.ogg",
            "_Locations/Puzzles/RoseGarden/Sounds/hiss.ogg"},
        "soundgen_cindrel"},
};

void PrintTo(const Tool& tool, std::ostream* out) { *out << tool.name; }

// Every entry below root, relative to it, sorted.
std::vector<std::string> entries(const std::string& root)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder for one run: the inputs of every tool under in/, the outputs to go under out/ (not
// made), and the tool run with this folder as its working folder.
class Sandbox {
public:
    Sandbox()
    {
        fs::create_directories(m_dir / "in/room/hall");
        testing_support::writeFile(m_dir / "in/room/hall/door.txt", "a door\n");
        testing_support::writeFile(m_dir / "in/loop.txt", "closed 1\nnode 10 10\nnode 90 10\nnode 50 80\n");
        testing_support::writeFile(m_dir / "in/maze.txt", "#####\n#...#\n#####\n");
    }

    const testing_support::TempDir& dir() const { return m_dir; }
    std::string in() const { return m_dir / "in"; }

    ChildResult operator()(const Tool& tool, const std::vector<std::string>& args, const std::string& out) const
    {
        ChildOptions options;
        options.workingDir = m_dir.path();
        // Painting the whole demo game takes over half a minute in the sanitized build on a
        // single core, and longer on a busy one; the limit only has to catch a tool that hangs.
        options.timeoutSeconds = 240;
        for (const std::string& arg : args) {
            if (arg.rfind("IN", 0) == 0)
                options.args.push_back(in() + arg.substr(2));
            else if (arg.rfind("OUT", 0) == 0)
                options.args.push_back(out + arg.substr(3));
            else
                options.args.push_back(arg);
        }
        return testing_support::runChild(tool.program, options);
    }

private:
    testing_support::TempDir m_dir;
};

std::vector<std::string> with(std::vector<std::string> args, const std::string& more)
{
    args.push_back(more);
    return args;
}

class ToolCommandLine : public testing::TestWithParam<Tool> {};

TEST_P(ToolCommandLine, HelpPrintsTheUsageAndTouchesNothing)
{
    const Tool& tool = GetParam();
    // Help wins over an otherwise valid command line too.
    for (const auto& args : {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"}, with(tool.args, "--help")}) {
        const Sandbox box;
        const std::vector<std::string> before = entries(box.dir().path());
        const ChildResult result = box(tool, args, box.dir() / "out");
        ASSERT_TRUE(result.exited) << args[0];
        EXPECT_EQ(result.exitCode, 0) << args[0] << ": " << result.err;
        EXPECT_NE(result.out.find(std::string("usage: ") + tool.name), std::string::npos) << result.out;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(entries(box.dir().path()), before) << args[0];
    }
}

TEST_P(ToolCommandLine, ABadCommandLineIsNamedWithTheUsageAndWritesNothing)
{
    const Tool& tool = GetParam();
    const struct {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{}, "missing <"},
        {with(tool.args, "--frobnicate"), "unknown option '--frobnicate'"},
        {with(with(tool.args, "x"), "y"), "unexpected argument"},
    };
    for (const auto& bad : cases) {
        const Sandbox box;
        const std::vector<std::string> before = entries(box.dir().path());
        const ChildResult result = box(tool, bad.args, box.dir() / "out");
        ASSERT_TRUE(result.exited) << bad.named;
        EXPECT_EQ(result.exitCode, 1) << bad.named;
        EXPECT_NE(result.err.find(std::string(tool.name) + ": " + bad.named), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(std::string("usage: ") + tool.name), std::string::npos) << result.err;
        EXPECT_EQ(entries(box.dir().path()), before) << bad.named;
    }
}

TEST_P(ToolCommandLine, MakesEveryMissingLevelOfTheOutputFolder)
{
    const Tool& tool = GetParam();
    const Sandbox box;
    const std::string out = box.dir() / "new/deeper/out";
    const ChildResult result = box(tool, tool.args, out);
    ASSERT_TRUE(result.exited);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const std::string& output : tool.outputs) {
        std::error_code error;
        EXPECT_GT(fs::file_size(out + "/" + output, error), 0u) << output << ": " << error.message();
    }
    for (const std::string& entry : entries(out))
        EXPECT_NE(fs::path(entry).filename().string()[0], '.') << "left behind: " << entry;
}

TEST_P(ToolCommandLine, AnOutputFolderThatCannotBeMadeIsNamedWithTheReason)
{
    const Tool& tool = GetParam();
    const Sandbox box;
    testing_support::writeFile(box.dir() / "file", "not a folder");
    const std::string out = box.dir() / "file/out";
    const ChildResult result = box(tool, tool.args, out);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(out), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Not a directory"), std::string::npos) << result.err;
    EXPECT_EQ(testing_support::readFile(box.dir() / "file"), "not a folder");
}

// The first output's place is taken by a folder, so the finished file cannot be put there: the
// run fails naming it, and nothing of the file is left beside it.
TEST_P(ToolCommandLine, AnOutputThatCannotBeWrittenLeavesNoPartBehind)
{
    const Tool& tool = GetParam();
    const Sandbox box;
    const std::string out = box.dir() / "out";
    const std::string blocked = out + "/" + tool.outputs[0];
    fs::create_directories(blocked);
    const ChildResult result = box(tool, tool.args, out);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot write " + blocked + ": "), std::string::npos) << result.err;
    EXPECT_TRUE(fs::is_directory(blocked));
    for (const std::string& entry : entries(out))
        EXPECT_NE(fs::path(entry).filename().string()[0], '.') << "left behind: " << entry;
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolCommandLine, testing::ValuesIn(kTools), [](const testing::TestParamInfo<Tool>& param) {
    return param.param.caseName.empty() ? std::string(param.param.name).substr(5) : param.param.caseName;
});

// Faults of one tool's own arguments: each is named, with the usage, and nothing is written.
struct BadArguments {
    const Tool* tool;
    std::vector<std::string> args;
    std::string named;
};

void PrintTo(const BadArguments& bad, std::ostream* out) { *out << bad.tool->name << " " << bad.named; }

class ToolArguments : public testing::TestWithParam<BadArguments> {};

TEST_P(ToolArguments, AreRefusedByName)
{
    const BadArguments& bad = GetParam();
    const Sandbox box;
    const std::vector<std::string> before = entries(box.dir().path());
    const ChildResult result = box(*bad.tool, bad.args, box.dir() / "out");
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(std::string(bad.tool->name) + ": " + bad.named), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(std::string("usage: ") + bad.tool->name), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(entries(box.dir().path()), before);
}

const Tool* const kFontgen = &kTools[2];
const Tool* const kVideogen = &kTools[4];
const Tool* const kPathmap = &kTools[6];
const Tool* const kPaint = &kTools[1];
const Tool* const kSoundgen = &kTools[3];

INSTANTIATE_TEST_SUITE_P(Tools, ToolArguments,
    testing::Values(
        BadArguments{kFontgen, {"OUT", "F"}, "missing <pixelHeight>"},
        BadArguments{kFontgen, {"OUT", "F", "abc"}, "<pixelHeight> must be a whole number from 6 to 256, not 'abc'"},
        BadArguments{kFontgen, {"OUT", "F", "2"}, "<pixelHeight> must be a whole number from 6 to 256, not '2'"},
        BadArguments{kFontgen, {"OUT", "F", "20", "italic"}, "unknown style 'italic'"},
        BadArguments{kFontgen, {"", "F", "20"}, "<outputFolder> is empty"},
        BadArguments{kVideogen, {"OUT/v.ogv", "0"}, "[frames] must be a whole number from 1 to 10000, not '0'"},
        BadArguments{kVideogen, {"OUT/v.ogv", "3", "8"}, "[width] must be a whole number from 16 to 1024, not '8'"},
        BadArguments{kVideogen, {"OUT/v.ogv", "3", "32", "-32"}, "[height] must be a whole number from 16 to 1024, not '-32'"},
        BadArguments{kVideogen, {"OUT/v.ogv", "3", "32", "32", "99999999999"}, "[fps] must be a whole number from 1 to 120"},
        BadArguments{kPathmap, {"--bits", "9", "IN/maze.txt", "OUT/m.map"}, "--bits must be a whole number from 1 to 8, not '9'"},
        BadArguments{kPathmap, {"IN/maze.txt", "OUT/m.map", "--bits"}, "--bits needs a value"},
        BadArguments{kPathmap, {"-b", "2", "IN/maze.txt", "OUT/m.map"}, "unknown option '-b'"},
        BadArguments{kPaint, {"--set", "game", "OUT"}, "unknown set 'game': the sets are sample and cindrel"},
        BadArguments{kPaint, {"--set", "cindrel", "OUT", "OUT/gui"}, "the cindrel set takes no GUI folder"},
        BadArguments{kSoundgen, {"OUT", "--set", "Cindrel"}, "unknown set 'Cindrel': the sets are sample and cindrel"}),
    [](const testing::TestParamInfo<BadArguments>& param) {
        return std::string(param.param.tool->name).substr(5) + "_" + std::to_string(param.index);
    });

} // namespace
