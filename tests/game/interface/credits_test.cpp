// The credits: the script read into a timeline of blocks (settings, labels, styles, trajectory
// copies, elements, every bad line logged with its line number and skipped), and the timeline
// played at fixed frame times (chaining, fades, curves, alignment); and the demo game's credits
// read without a fault, played to their end, and drawn offscreen mid-scroll and read back.
#include "image_writer.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/util/a_file.h"
#include "data_faults.h"
#include "pixel_font.h"
#include "play_screen.h"
#include "spygame/interface/credits_player.h"
#include "spygame/interface/credits_script.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The definitions the tests' scripts share; [Main] comes last, so a test's commands start on
// line kMainLine + 1.
Lines header(const std::string& dir)
{
    // The position of an entry is its line in the script, since join() ends each one with a
    // newline. A line added or taken away here shifts kMainLine and the numbers the tests expect
    // in the log.
    return {
        "; credits of a test",                 // 1
        "[Loc]",                               // 2
        "File = " + dir + "/credits.txt",      // 3
        "[Fonts]",                             // 4
        "pixel = " + dir + "/font/font.ini",   // 5
        "[Trajectory]",                        // 6
        "Class = Curve",                       // 7
        "Name = up",                           // 8
        "Vector = 100 800 100 -100",           // 9
        "Speed = 100",                         // 10
        "[Trajectory]",                        // 11
        "Class = Position",                    // 12
        "Name = still",                        // 13
        "Position = 512 300",                  // 14
        "FadeUpTime = 1",                      // 15
        "FadeDnTime = 1",                      // 16
        "PeriodShow = 2",                      // 17
        "PeriodAfterDn = 0.5",                 // 18
        "[Trajectory]",                        // 19
        "Class = GhostCurve",                  // 20
        "Name = ghost",                        // 21
        "Vector = 0 900 0 -200",               // 22
        "Speed = 50",                          // 23
        "Interval = 12",                       // 24
        "IntervalAsPix = 1",                   // 25
        "[Style]",                             // 26
        "Name = title",                        // 27
        "Font = pixel",                        // 28
        "Color = FF00FF00",                    // 29
        "[Main]",                              // 30
    };
}
constexpr int kMainLine = 30;

std::string join(const Lines& lines)
{
    // The newline also follows the last line, so more text can be appended to the result as a line
    // of its own.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Each test gets its own directory, engine and log. A test passes its commands to parse(), looks
// at the timeline through block() and text(), and compares log() with the whole list of lines it
// expects, so an extra message fails it as surely as a missing one.
class CreditsTest : public ::testing::Test {
protected:
    // Resources are started only once graphics run, and the font, texts and picture are on disk
    // before any script that names them is parsed.
    CreditsTest()
    {
        test.engine.openLog(dir / "test.log");
        // A constructor cannot use the ASSERT macros, which return from the function. The
        // exception makes googletest report the test as failed without running its body.
        if (!test.startGraphics(1024, 768))
            throw std::runtime_error("the graph server did not start");
        test.engine.startResources();
        // The shared header's [Fonts] section names font/font.ini in this directory.
        game_testing::writePixelFont(dir / "font");
        // The header's [Loc] section names this file. A command such as Text = NAME gives an id
        // from it, and the element then holds the text "ox".
        testing_support::writeFile(dir / "credits.txt",
            "NAME = \"ox\"\nROLE = \"code\"\nTHANKS = \"thanks\"\nLONG = \"aaaa aaaa\"\n");
        // A 6 x 10 picture in the group "Credits".
        const std::vector<u32> pixels(6 * 10, 0xFFFF0000);
        std::filesystem::create_directories(dir / "img");
        // The tests compare GetWidth() and GetHeight() of an image element with this size, 6 by
        // 10.
        testing_support::writeFile(dir / "img/logo.png", ox3k_tools::encodePng(6, 10, pixels.data()));
        testing_support::writeFile(dir / "img/_images.list", "logo.png 8888 8888\n");
        // The picture belongs to a group, so a script finds it only after ImageGroup = Credits;
        // Image = logo without that line is logged as not found.
        test.engine.images()->LoadList(dir / "img/_images.list", "Credits");
        // Reads past whatever starting the engine and loading the list have logged, so that a
        // test's first log() holds only what its own script caused.
        log();
    }
    // The body of a destructor runs before the members are destroyed, so without the reset the
    // archives would be closed while the credits still exist.
    ~CreditsTest() override
    {
        credits.reset();
        file_closeArchives();
    }

    // Parses the shared header followed by the commands (line kMainLine + 1 on).
    UCServer& parse(const Lines& main)
    {
        // Each call writes the same credits.ini again and replaces the server. References taken
        // from an earlier call, to the server, its blocks or their elements, dangle afterwards,
        // which is why tests that parse in a loop fetch them anew in every round.
        Lines lines = header(dir.path());
        lines.insert(lines.end(), main.begin(), main.end());
        testing_support::writeFile(dir / "credits.ini", join(lines));
        credits = std::make_unique<UCServer>(dir / "credits.ini", *test.engine.images(), test.engine.locale());
        return *credits;
    }
    // The log lines written since the last call.
    Lines log() { return testing_support::newLogMessages(dir / "test.log", m_seen); }
    // The exact text logged for a bad script line. The operator / binds tighter than +, so the
    // path is put together first and then placed between the quotes.
    std::string skipped(int line, const std::string& what) const
    {
        return "UC: '" + dir / "credits.ini" + "' line " + std::to_string(line) + " skipped: " + what;
    }
    // Needs credits to be set. at() throws for a block that was never made, which fails the test
    // instead of reading past the end.
    const UC::Block& block(std::size_t i) const { return *credits->GetBlocks().at(i); }
    // The cast is to a reference, so an element of another kind throws std::bad_cast and the test
    // fails there.
    const UC::ElementText& text(std::size_t b, std::size_t e = 0) const
    {
        return dynamic_cast<const UC::ElementText&>(*block(b).elements.at(e));
    }

    // Declared first and so destroyed last: the directory outlives the engine, whose log lies in
    // it.
    testing_support::TempDir dir;
    testing_support::TestEngine test;
    // Null until parse() or the test itself makes a server; block(), text() and parse()'s return
    // value all go through it.
    std::unique_ptr<UCServer> credits;

private:
    // How far log() has read. It carries over from call to call, which is what makes each call
    // return only the new lines.
    std::size_t m_seen = 0;
};

TEST_F(CreditsTest, TheDefinitionsAreReadWithTheirKeysAndDefaults)
{
    // With no commands after [Main] only the definitions are read, so the log must stay empty and
    // no block may appear.
    UCServer& server = parse({});
    EXPECT_EQ(log(), Lines{});
    EXPECT_TRUE(server.GetBlocks().empty());
    ASSERT_NE(server.GetFont("pixel"), nullptr);
    // This height of 4 is the base of the sizes expected further down: 8 at font size 2, and a
    // rise of 4 before the next block follows.
    EXPECT_EQ(server.GetFont("pixel")->getFontHeight(), 4);
    EXPECT_TRUE(server.HasStyle("title"));

    const auto* up = dynamic_cast<const UC::TrCurve*>(server.GetTrajectory("up"));
    ASSERT_NE(up, nullptr);
    // TrGhostCurve derives from TrCurve, so the cast above would succeed for either. Only this
    // second cast shows that Class = Curve made the plain kind.
    EXPECT_EQ(dynamic_cast<const UC::TrGhostCurve*>(up), nullptr);
    EXPECT_EQ(up->path.getType(), aTrajectory::Polyline);
    // A Vector of x1 y1 x2 y2 becomes a path of two nodes. Node 1 is its end, so 100 800 100 -100
    // gives (100, -100) there.
    ASSERT_EQ(up->path.getNodesCount(), 2);
    float x = 0, y = 0;
    EXPECT_TRUE(up->path.getNode(1, &x, &y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, -100);
    EXPECT_EQ(up->speed, 100);
    // The section "up" has no Interval or IntervalAsPix key. These are the defaults, and leaving
    // the keys out is not logged, unlike a missing Speed.
    EXPECT_EQ(up->interval, 1);
    EXPECT_FALSE(up->intervalAsPix);

    const auto* ghost = dynamic_cast<const UC::TrGhostCurve*>(server.GetTrajectory("ghost"));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->speed, 50);
    EXPECT_EQ(ghost->interval, 12);
    EXPECT_TRUE(ghost->intervalAsPix);

    const auto* still = dynamic_cast<const UC::TrPos*>(server.GetTrajectory("still"));
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->posX, 512);
    EXPECT_EQ(still->posY, 300);
    EXPECT_EQ(still->fadeUpTime, 1);
    EXPECT_EQ(still->periodShow, 2);
    EXPECT_EQ(still->fadeDnTime, 1);
    EXPECT_EQ(still->periodAfterDn, 0.5f);
    // Defining trajectories selects none of them; a block needs a Trajectory command before it.
    EXPECT_EQ(server.GetCurrentTrajectory(), nullptr);
}

// A script that is there but empty makes no credits, and says so: the file layer reads an
// empty file without a word.
TEST_F(CreditsTest, AnEmptyScriptSaysItMakesNoCredits)
{
    testing_support::writeFile(dir / "credits.ini", "");
    // Built directly because parse() would put the shared header into the file, and the script
    // would no longer be empty.
    credits = std::make_unique<UCServer>(dir / "credits.ini", *test.engine.images(), test.engine.locale());
    EXPECT_TRUE(credits->GetBlocks().empty());
    EXPECT_EQ(log(), Lines{"UC: '" + dir / "credits.ini" + "' is empty; there are no credits"});
    // A missing one is named by the file layer alone.
    credits = std::make_unique<UCServer>(dir / "none.ini", *test.engine.images(), test.engine.locale());
    // The comparison is with the complete log, so it also proves that the message about an empty
    // script is not added for a missing file.
    EXPECT_EQ(log(), Lines{"file_readFullAndMalloc. Error open file: " + dir / "none.ini"});
}

TEST_F(CreditsTest, TextsOutsideBlockSectionsMakeABlockEachWithTheSettingsInForce)
{
    // A setting holds from its line on until it is set again. StartTime = 2 therefore applies to
    // both ROLE and THANKS, and AlignH = Left to every text after it. The forms 0.5e0 and
    // IntervalAsPix = 3 check that an exponent is accepted and that any nonzero flag is stored as
    // 1.
    UCServer& server = parse({
        "Trajectory = up",
        "Font = pixel",
        "Text = NAME",
        "StartTime = 2",
        "AlignH = Left",
        "Text = ROLE",
        "Text = THANKS",
        "StartTime = 0.5e0",
        "AlignV = Bottom",
        "Interval = 1.5",
        "IntervalAsPix = 3",
        "BlendMode = 257",
        "Text = NAME",
        "FogText = NAME",
    });
    // FogText is not a command that makes an element. It passes without a message, and the four
    // Text lines alone give the four blocks below.
    EXPECT_EQ(log(), Lines{});
    ASSERT_EQ(server.GetBlocks().size(), 4u);
    // One row per block, in script order. The first row shows the defaults: start time -1, both
    // alignments 4, interval 1. Left is 0 and Bottom is 3.
    struct Expected {
        float startTime;
        int alignH, alignV;
        float interval;
        int intervalAsPix, blendMode;
        std::u16string text;
    } const expected[] = {
        {-1, 4, 4, 1, 0, 0, u"ox"},
        {2, 0, 4, 1, 0, 0, u"code"},
        {2, 0, 4, 1, 0, 0, u"thanks"},
        {0.5f, 0, 3, 1.5f, 1, 257, u"ox"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const UC::Block& b = block(i);
        EXPECT_EQ(b.settings.direction, 0);
        EXPECT_EQ(b.settings.startTime, expected[i].startTime);
        EXPECT_EQ(b.settings.alignH, expected[i].alignH);
        EXPECT_EQ(b.settings.alignV, expected[i].alignV);
        EXPECT_EQ(b.settings.interval, expected[i].interval);
        EXPECT_EQ(b.settings.intervalAsPix, expected[i].intervalAsPix);
        EXPECT_EQ(b.settings.blendMode, expected[i].blendMode);
        // -1 stands for no linked block. Zero could not serve for that, because it is the index of
        // the first block.
        EXPECT_EQ(b.settings.startLink, -1);
        EXPECT_FALSE(b.running);
        EXPECT_FALSE(b.finished);
        // The delay still has its resting value, since Start() has not been called.
        EXPECT_EQ(b.delay, -1);
        ASSERT_EQ(b.elements.size(), 1u);
        EXPECT_EQ(text(i).GetText(), expected[i].text);
        // Each block moves along its own copy.
        ASSERT_NE(b.trajectory, nullptr);
        // A dotted line may change a block's trajectory, and playing works on it, so a pointer
        // shared with the prototype would let one block disturb the others.
        EXPECT_NE(b.trajectory.get(), server.GetTrajectory("up"));
    }
}

TEST_F(CreditsTest, BlockSectionsGatherTheirElementsAndAnEmptyCloseChangesNothing)
{
    // The second BlockEnd and the second BlockVert each close a block that has gathered nothing,
    // and that must add no entry to the timeline. What remains is a row of two elements, a column
    // of three and a single text.
    UCServer& server = parse({
        "Trajectory = up",
        "Font = pixel",
        "BlockHor",
        "Text = NAME",
        "Image = logo",
        "BlockEnd",
        "BlockEnd",
        "BlockVert",
        "BlockVert",
        "Text = ROLE",
        "Text = THANKS",
        "Text = NAME",
        "BlockEnd",
        "Text = ROLE",
    });
    // No ImageGroup is set here, so the picture is not found. The element is still kept, as the
    // count of two in the first block shows.
    EXPECT_EQ(log(), Lines{"aImageManager. Cannot find image: logo"});
    ASSERT_EQ(server.GetBlocks().size(), 3u);
    // Direction 1 is a horizontal block and 0 a vertical one.
    EXPECT_EQ(block(0).settings.direction, 1);
    EXPECT_EQ(block(0).elements.size(), 2u);
    EXPECT_EQ(block(1).settings.direction, 0);
    EXPECT_EQ(block(1).elements.size(), 3u);
    // After BlockEnd a text makes a block of its own again.
    EXPECT_EQ(block(2).elements.size(), 1u);
}

TEST_F(CreditsTest, ElementsReadTheirPropertiesAndStylesApplyInKeyOrder)
{
    // The first image stands above Color, Angle and ImageSize and must show the defaults; the
    // second stands below them and must show the values. Properties apply to the elements after
    // them, never backwards.
    UCServer& server = parse({
        "Trajectory = up",
        "ImageGroup = Credits",
        "Image = logo",
        "Color = 80102030",
        "Angle = 0.25",
        "ImageSize = 2 0.5",
        "Image = logo",
        // The style's Font and Color both hold for the next text, Color over the one above.
        "Style = title",
        "FontSize = 2",
        "Text = NAME",
        "Nickname = anything",
    });
    EXPECT_EQ(log(), Lines{});
    ASSERT_EQ(server.GetBlocks().size(), 3u);
    const auto& plain = dynamic_cast<const UC::ElementImage&>(*block(0).elements.at(0));
    EXPECT_NE(plain.GetImage(), nullptr);
    // Without a Color line an element is opaque white, which leaves a picture's own colours as
    // they are.
    EXPECT_EQ(plain.GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(plain.GetAngle(), 0);
    EXPECT_EQ(plain.scaleX, 1);
    EXPECT_EQ(plain.GetWidth(), 6);
    EXPECT_EQ(plain.GetHeight(), 10);
    const auto& styled = dynamic_cast<const UC::ElementImage&>(*block(1).elements.at(0));
    EXPECT_EQ(styled.GetColor(), 0x80102030u);
    EXPECT_EQ(styled.GetAngle(), 0.25f);
    EXPECT_EQ(styled.scaleX, 2);
    EXPECT_EQ(styled.scaleY, 0.5f);
    // Sizes are the image's own, unscaled.
    EXPECT_EQ(styled.GetWidth(), 6);
    const UC::ElementText& title = text(2);
    // The style is applied at its own line, so its FF00FF00 replaces the 80102030 set earlier for
    // the image.
    EXPECT_EQ(title.GetColor(), 0xFF00FF00u);
    EXPECT_EQ(title.GetFont(), server.GetFont("pixel"));
    EXPECT_EQ(title.fontSize, 2);
    // "ox" at scale 2: two 3-wide glyphs and a pixel between them, all doubled.
    EXPECT_EQ(title.GetWidth(), 14);
    // The font's height of 4, doubled by FontSize. A text's size includes its scale, while an
    // image's size does not.
    EXPECT_EQ(title.GetHeight(), 8);
    // A key that is no command is kept as a property and not logged; the log was found empty
    // above.
    EXPECT_EQ(server.GetProperties().at("Nickname"), "anything");
}

TEST_F(CreditsTest, ADottedLineChangesTheCurrentCopyOnlyAndTheNextTrajectoryStartsFromThePrototype)
{
    // The word before the dot is not compared with any name: "any.Interval" and "x.Vector" both
    // reach the copy that "Trajectory = up" made current. The second "Trajectory = up" makes a
    // fresh copy, so the changes end there.
    UCServer& server = parse({
        "Font = pixel",
        "Trajectory = up",
        "up.Speed = 40",
        "any.Interval = 2",
        "x.Vector = 0 0 10 10",
        "Text = NAME",
        "Trajectory = up",
        "Text = ROLE",
        "Trajectory = still",
        "still.PeriodShow = 5",
        "still.Position = 1 2",
        "Text = THANKS",
    });
    EXPECT_EQ(log(), Lines{});
    ASSERT_EQ(server.GetBlocks().size(), 3u);
    const auto& changed = dynamic_cast<const UC::TrCurve&>(*block(0).trajectory);
    EXPECT_EQ(changed.speed, 40);
    EXPECT_EQ(changed.interval, 2);
    float x = 0, y = 0;
    ASSERT_TRUE(changed.path.getNode(1, &x, &y));
    // The new Vector 0 0 10 10 replaces both nodes, so the end now lies at x = 10 where the
    // prototype has 100.
    EXPECT_EQ(x, 10);
    // The path kept its type.
    EXPECT_EQ(changed.path.getType(), aTrajectory::Polyline);
    // The prototype's speed of 100 is seen twice: in the block made from the second copy, and in
    // the prototype itself, which the dotted lines must not touch.
    EXPECT_EQ(dynamic_cast<const UC::TrCurve&>(*block(1).trajectory).speed, 100);
    EXPECT_EQ(dynamic_cast<const UC::TrCurve*>(server.GetTrajectory("up"))->speed, 100);
    const auto& still = dynamic_cast<const UC::TrPos&>(*block(2).trajectory);
    EXPECT_EQ(still.periodShow, 5);
    EXPECT_EQ(still.posX, 1);
    EXPECT_EQ(still.posY, 2);
    // Only the keys named by dotted lines change; FadeUpTime is still the prototype's.
    EXPECT_EQ(still.fadeUpTime, 1);
}

TEST_F(CreditsTest, StartFromLabelLinksTheLabelledBlockToTheNextBlockClosed)
{
    // When the label is read one block has closed, so it stands for index 1, the BlockVert that
    // follows. At StartFromLabel three blocks have closed, so the next one will get index 3, and
    // that number is written into block 1.
    UCServer& server = parse({
        "Trajectory = up",
        "Font = pixel",
        "Text = NAME",
        "Label = group",
        "BlockVert",
        "Text = ROLE",
        "Text = THANKS",
        "BlockEnd",
        "Text = NAME",
        "StartFromLabel = group",
        "Text = ROLE",
    });
    EXPECT_EQ(log(), Lines{});
    ASSERT_EQ(server.GetBlocks().size(), 4u);
    EXPECT_EQ(server.GetLabels().at("group"), 1);
    EXPECT_EQ(block(0).settings.startLink, -1);
    // The link is kept in the block that does the starting, not in the one that is started.
    EXPECT_EQ(block(1).settings.startLink, 3);
    EXPECT_EQ(block(2).settings.startLink, -1);
    EXPECT_EQ(block(3).settings.startLink, -1);
}

// A label names the position of the next block: used before that block has closed, it names
// nothing yet and must not be written past the timeline.
TEST_F(CreditsTest, StartFromLabelBeforeItsBlockHasClosedIsLoggedAsAMissingLabelAndIgnored)
{
    // Each of the three fails for its own reason. "next" stands for index 1 while only block 0
    // exists, "nowhere" was never defined, and "end" stands for index 2 in a timeline of two
    // blocks. An index is usable only when it is below the number of blocks closed so far.
    UCServer& server = parse({
        "Trajectory = up",           // 31
        "Font = pixel",              // 32
        "Text = NAME",               // 33
        "Label = next",              // 34
        "StartFromLabel = next",     // 35
        "Text = ROLE",               // 36
        "StartFromLabel = nowhere",  // 37
        "Label = end",               // 38
        "StartFromLabel = end",      // 39
    });
    // Every refused line gives two messages, first the general one about the label and then the
    // one with the script line.
    EXPECT_EQ(log(), (Lines{
                         "UC: label 'next' not found!",
                         skipped(35, "label 'next' names no block before this line"),
                         "UC: label 'nowhere' not found!",
                         skipped(37, "label 'nowhere' names no block before this line"),
                         "UC: label 'end' not found!",
                         skipped(39, "label 'end' names no block before this line"),
                     }));
    ASSERT_EQ(server.GetBlocks().size(), 2u);
    EXPECT_EQ(block(0).settings.startLink, -1);
    EXPECT_EQ(block(1).settings.startLink, -1);
    // The label itself is recorded although the line that used it was refused. Its value equals
    // the number of blocks, one past the last.
    EXPECT_EQ(server.GetLabels().at("end"), 2);
}

// Each bad line of [Main] is logged with its line and skipped: the settings and elements keep
// what the good lines gave them, and the rest of the script still builds.
TEST_F(CreditsTest, EveryMalformedCommandIsLoggedWithItsLineAndSkipped)
{
    // Besides plain words the rows hold values that look like numbers but must be refused: nan,
    // 1e30 for an interval, an integer too large for 32 bits, and a colour of nine hexadecimal
    // digits. Rows with too few numbers and with nothing after the equals sign are covered as
    // well.
    struct Case {
        std::string line;
        Lines logged;  // before the "skipped" line, when the command has a line of its own
        std::string what;
    } const cases[] = {
        {"StartTime = soon", {}, "StartTime expects a number"},
        {"StartTime = nan", {}, "StartTime expects a number"},
        {"Interval = ", {}, "Interval expects a number"},
        {"Interval = 1e30", {}, "Interval expects a number"},
        {"IntervalAsPix = yes", {}, "IntervalAsPix expects an integer"},
        {"BlendMode = 99999999999", {}, "BlendMode expects an integer"},
        {"Color = purple", {}, "Color expects a hexadecimal ARGB colour"},
        {"Color = 1FFFFFFFF", {}, "Color expects a hexadecimal ARGB colour"},
        {"Angle = left", {}, "Angle expects a number"},
        {"FontSize = big", {}, "FontSize expects a number"},
        {"ImageSize = 2", {}, "ImageSize expects two numbers"},
        {"Image = ", {}, "Image needs a name"},
        {"Text = ", {}, "Text needs a name"},
        {"Label = ", {}, "Label needs a name"},
        {"Style = bold", {"UC: style 'bold' not found!"}, "style 'bold' is not defined"},
        {"up.Speed = fast", {}, "'fast' is no value for the trajectory's Speed"},
        {"up.Vector = 1 2 3", {}, "'1 2 3' is no value for the trajectory's Vector"},
        {"up.Colour = 1", {}, "the current trajectory has no key 'Colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        UCServer& server = parse({
            "Trajectory = up",  // 31
            "Font = pixel",     // 32
            "Color = FF0000FF", // 33
            "FontSize = 1",     // 34
            c.line,             // 35
            "Text = NAME",      // 36
        });
        Lines expected = c.logged;
        // The bad line is the fifth command, hence kMainLine + 5. Messages without a line number
        // come before this one.
        expected.push_back(skipped(kMainLine + 5, c.what));
        EXPECT_EQ(log(), expected);
        // Compared with a default-constructed object, so the test needs no change when a default
        // does.
        const UC::BlockSettings defaults;
        ASSERT_EQ(server.GetBlocks().size(), 1u);
        EXPECT_EQ(block(0).settings.startTime, defaults.startTime);
        EXPECT_EQ(block(0).settings.interval, defaults.interval);
        EXPECT_EQ(block(0).settings.intervalAsPix, defaults.intervalAsPix);
        EXPECT_EQ(block(0).settings.blendMode, defaults.blendMode);
        EXPECT_EQ(text(0).GetColor(), 0xFF0000FFu);
        EXPECT_EQ(text(0).fontSize, 1);
        // For the rows with a dotted line the copy must keep the prototype's speed of 100 and its
        // two nodes, not a value read halfway.
        EXPECT_EQ(dynamic_cast<const UC::TrCurve&>(*block(0).trajectory).speed, 100);
        EXPECT_EQ(dynamic_cast<const UC::TrCurve&>(*block(0).trajectory).path.getNodesCount(), 2);
    }
}

TEST_F(CreditsTest, ElementsThatCannotPlayAreLoggedWithTheirLinesAndTheRestPlays)
{
    UCServer& server = parse({
        "Font = pixel",           // 31
        "Text = NAME",            // 32: no trajectory yet
        "Speed.Speed = 3",        // 33: no trajectory to change
        "Trajectory = down",      // 34
        "Text = ROLE",            // 35: no trajectory again
        "Trajectory = up",        // 36
        "Font = serif",           // 37
        "Text = THANKS",          // 38: no such font
        "Font = pixel",           // 39
        "Text = LONG",            // 40
        "Style = loop",           // 41
    });
    EXPECT_EQ(log(), (Lines{
                         skipped(32, "a block of 1 element(s) has no Trajectory"),
                         skipped(33, "'Speed.Speed' comes before any Trajectory"),
                         "UC: trajectory 'down' not found!",
                         skipped(34, "trajectory 'down' is not defined"),
                         skipped(35, "a block of 1 element(s) has no Trajectory"),
                         skipped(38, "text 'THANKS' needs a Font of [Fonts]"),
                         "UC: style 'loop' not found!",
                         skipped(41, "style 'loop' is not defined"),
                     }));
    ASSERT_EQ(server.GetBlocks().size(), 1u);
    EXPECT_EQ(text(0).GetText(), u"aaaa aaaa");
}

TEST_F(CreditsTest, BadDefinitionsAreLoggedWithTheirLinesAndTheirSectionsSkipped)
{
    testing_support::writeFile(dir / "rise.traj", "");
    {
        // A path of three anchors going straight up from y 700 to 0, used by the section "rise".
        // Its node count tells it apart from the two nodes a Vector would give.
        const std::vector<u8> bytes = a_trajectory_file_bytes(aTrajectory::Polyline, false,
            {{0, 700, aTrajectory::Anchor, 0}, {0, 350, aTrajectory::Anchor, 0}, {0, 0, aTrajectory::Anchor, 0}});
        testing_support::writeFile(dir / "rise.traj", std::string(bytes.begin(), bytes.end()));
    }
    // There is no [Loc] section, and that is the first message expected. The last entry holds
    // three script lines in one string; its carriage returns, with the newline join() adds, give
    // Windows line ends.
    const std::string ini = join({
        "[Fonts]",                                  // 1
        "broken =",                                 // 2
        "[Trajectory]",                             // 3
        "Class = Spiral",                           // 4
        "Name = spin",                              // 5
        "[Trajectory]",                             // 6
        "Class = Curve",                            // 7
        "[Trajectory]",                             // 8
        "Class = Curve",                            // 9
        "Name = bent",                              // 10
        "Vector = 1 2 three 4",                     // 11
        "Interval = wide",                          // 12
        "[Trajectory]",                             // 13
        "Class = Curve",                            // 14
        "Name = rise",                              // 15
        "Curve = " + dir / "rise.traj",             // 16
        "Speed = 10",                               // 17
        "[Trajectory]",                             // 18
        "Class = GhostCurve",                       // 19
        "Name = lost",                              // 20
        "Curve = " + dir / "lost.traj",             // 21
        "Speed = 10",                               // 22
        "[Trajectory]",                             // 23
        "Class = Position",                         // 24
        "Name = here",                              // 25
        "Position = 5",                             // 26
        "FadeUpTime = 1",                           // 27
        "[Style]",                                  // 28
        "Font = pixel",                             // 29
        "",                                         // 30
        "[Style]\r\nName = crlf\r\nColor = 1\r",  // 31-33
    }) + "[Main]\n";
    testing_support::writeFile(dir / "credits.ini", ini);
    // A local server, so the fixture's credits pointer stays null and block() and text() must not
    // be used in this test.
    const UCServer server(dir / "credits.ini", *test.engine.images(), test.engine.locale());
    const std::string where = "'" + dir / "credits.ini" + "'";
    const auto bad = [&](int line, const std::string& what) { return "UC: " + where + " line " + std::to_string(line) + " skipped: " + what; };
    EXPECT_EQ(log(), (Lines{
                         "aOptionsFile. Cannot find section: [Loc]",
                         bad(2, "font 'broken' needs a font description"),
                         bad(4, "trajectory 'spin' needs a Class of Curve, GhostCurve or Position"),
                         bad(6, "a [Trajectory] needs a Name"),
                         bad(11, "Vector expects four integers x1 y1 x2 y2"),
                         "aOptionsFile. Cannot find key \"Speed\" in current section!",
                         bad(12, "Interval expects a number"),
                         "file_readFullAndMalloc. Error open file: " + dir / "lost.traj",
                         "UC::TrCurve: trajectory '" + dir / "lost.traj" + "' not found!",
                         bad(26, "Position expects two numbers x y"),
                         "aOptionsFile. Cannot find key \"FadeDnTime\" in current section!",
                         "aOptionsFile. Cannot find key \"PeriodShow\" in current section!",
                         "aOptionsFile. Cannot find key \"PeriodAfterDn\" in current section!",
                         bad(28, "a [Style] needs a Name"),
                     }));
    EXPECT_EQ(server.GetTrajectory("spin"), nullptr);
    // A bad value does not remove the trajectory. "bent" stays defined with an empty path, speed 0
    // and the default interval of 1.
    const auto* bent = dynamic_cast<const UC::TrCurve*>(server.GetTrajectory("bent"));
    ASSERT_NE(bent, nullptr);
    EXPECT_EQ(bent->path.getNodesCount(), 0);
    EXPECT_EQ(bent->speed, 0);
    EXPECT_EQ(bent->interval, 1);
    const auto* rise = dynamic_cast<const UC::TrCurve*>(server.GetTrajectory("rise"));
    ASSERT_NE(rise, nullptr);
    EXPECT_EQ(rise->path.getNodesCount(), 3);
    EXPECT_EQ(rise->speed, 10);
    // The path file is missing, yet the trajectory can still be looked up by its name.
    ASSERT_NE(server.GetTrajectory("lost"), nullptr);
    const auto* here = dynamic_cast<const UC::TrPos*>(server.GetTrajectory("here"));
    ASSERT_NE(here, nullptr);
    // The refused Position leaves the point at 0, and the keys after it are still read.
    EXPECT_EQ(here->fadeUpTime, 1);
    EXPECT_EQ(here->posX, 0);
    // Found by its plain name, so the carriage return at the end of the line was not taken as part
    // of it.
    EXPECT_TRUE(server.HasStyle("crlf"));
}

TEST_F(CreditsTest, AStyleThatAppliesItselfIsStoppedAndLogged)
{
    Lines lines = header(dir.path());
    lines.insert(lines.end() - 1, {"[Style]", "Name = again", "Style = again", "FontSize = 3"});  // 30-33
    lines.insert(lines.end(), {"Trajectory = up", "Font = pixel", "Style = again", "Text = NAME"});  // 35-38
    testing_support::writeFile(dir / "credits.ini", join(lines));
    credits = std::make_unique<UCServer>(dir / "credits.ini", *test.engine.images(), test.engine.locale());
    EXPECT_EQ(log(), Lines{skipped(32, "style 'again' applies itself")});
    ASSERT_EQ(credits->GetBlocks().size(), 1u);
    // Only the repeated application is skipped; the style's FontSize after it still takes effect.
    EXPECT_EQ(text(0).fontSize, 3);
}

// ----- playing --------------------------------------------------------------------------------

u32 alphaOf(const UC::ElementBase& element) { return element.color >> 24; }

// A fixed-place block: fully shown 1 second after its start, fading out from second 3, finished
// (and letting the next block start) at second 4.5.
TEST_F(CreditsTest, AFixedPlaceBlockFadesInShowsFadesOutAndFinishesOnTime)
{
    UCServer& server = parse({"Trajectory = still", "Font = pixel", "Text = NAME"});
    // Alpha is the faded share of 255 with the fraction cut off: after 0.25 of the one second it
    // is 63.75, so 63, and after 0.75 it is 191.25, so 191. The block is held at 255 until second
    // 3, is down to 0 at second 4, and waits another 0.5 before it reports its end. The update
    // after that returns kIdle.
    struct Frame {
        float time;
        int flags;
        u32 alpha;
    } const frames[] = {
        {0.25f, UC::kBusy, 63}, {0.5f, UC::kBusy, 127}, {0.75f, UC::kBusy, 191}, {1.0f, UC::kBusy, 255},
        {1.25f, UC::kBusy, 255}, {2.0f, UC::kBusy, 255}, {3.0f, UC::kBusy, 255}, {3.25f, UC::kBusy, 191},
        {3.5f, UC::kBusy, 127}, {3.75f, UC::kBusy, 63}, {4.0f, UC::kBusy, 0}, {4.25f, UC::kBusy, 0},
        {4.5f, UC::kFinished | UC::kNextMayStart, 0}, {4.75f, UC::kIdle, 0},
    };
    server.Start();
    UC::Block& only = *server.GetBlocks().at(0);
    EXPECT_TRUE(only.running);
    float time = 0;
    for (const Frame& frame : frames) {
        int flags = 0;
        // The table leaves out some steps, so this updates until the row's time is reached and
        // keeps the flags of the last step. 0.25 is exact in binary, so adding it up meets each
        // time exactly.
        while (time < frame.time) {
            time += 0.25f;
            flags = only.Update(0.25f);
        }
        SCOPED_TRACE(frame.time);
        EXPECT_EQ(flags, frame.flags);
        EXPECT_EQ(alphaOf(*only.elements[0]), frame.alpha);
    }
    EXPECT_TRUE(only.finished);
    EXPECT_FALSE(only.running);
}

// No fade, show or pause time: every phase ends in the frame it starts, at any frame time,
// without a division by zero; an empty or zero-length path ends in the first frame.
TEST_F(CreditsTest, ZeroDurationsCompleteAtOnce)
{
    // A fixed place has four phases, fade in, show, fade out and pause, and each takes one frame
    // even at length zero, hence 4. A path without length ends in its first update. The rows with
    // a frame time of 0 show that the end does not depend on time passing.
    struct Case {
        std::string trajectory;
        float dt;
        int frames;  // the frame that reports the end
    } const cases[] = {
        {"still", 0.25f, 4},
        {"still", 0.0f, 4},
        {"up", 0.25f, 1},
        {"up", 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trajectory + " " + std::to_string(c.dt));
        // The dotted lines for both kinds go into every script. Those that name keys the current
        // trajectory does not have are skipped with a message, and this test does not read the
        // log.
        UCServer& server = parse({"Trajectory = " + c.trajectory, "still.FadeUpTime = 0", "still.FadeDnTime = 0",
            "still.PeriodShow = 0", "still.PeriodAfterDn = 0", "up.Vector = 5 5 5 5", "Font = pixel", "Text = NAME"});
        server.Start();
        int frame = 0;
        int flags = 0;
        // The limit of 10 frames turns a block that never ends into a failed comparison instead of
        // an endless loop.
        while (!(flags & UC::kFinished) && frame < 10) {
            flags = server.GetBlocks()[0]->Update(c.dt);
            ++frame;
            EXPECT_LE(alphaOf(*server.GetBlocks()[0]->elements[0]), 255u);
        }
        EXPECT_EQ(frame, c.frames);
        // With its only block finished, the server must report that nothing moves.
        EXPECT_TRUE(server.Update(c.dt));
    }
}

TEST_F(CreditsTest, AFadingCurveFadesInOverTheBottomBandAndOutOverTheTop)
{
    // The factor rises from 0 at y = 730 to 1 at 568, so 649, which is 81 of the 162 pixels, gives
    // 0.5. At the top it falls from 1 at 50 to 0 at -50, so y = 0 gives 0.5 again. Beyond the
    // bands it stays at 0 or 1.
    struct Case {
        float y;
        float factor;
    } const factors[] = {
        {800, 0}, {731, 0}, {730, 0}, {649, 0.5f}, {568, 1}, {300, 1}, {50, 1}, {0, 0.5f}, {-50, 0}, {-400, 0},
    };
    for (const Case& c : factors)
        EXPECT_FLOAT_EQ(UC::GhostAlphaFactor(c.y), c.factor) << c.y;

    // A line's alpha is that of the place it leaves in the frame.
    struct Line {
        // At speed 50 an update of 0.02 seconds moves the line by one pixel. From 649 the factor
        // 0.5 gives 127, while the place it arrives at, 648, would give 129, so the test can tell
        // the two apart.
        int y;
        u32 alpha;
    } const lines[] = {{649, 127}, {0, 127}, {800, 0}, {300, 255}};
    for (const Line& line : lines) {
        SCOPED_TRACE(line.y);
        UCServer& server = parse({"Trajectory = ghost", "ghost.Vector = 0 " + std::to_string(line.y) + " 0 -900",
            "Font = pixel", "Color = FF80C0E0", "Text = NAME"});
        server.Start();
        server.Update(0.02f);
        const UC::ElementBase& element = *server.GetBlocks()[0]->elements[0];
        EXPECT_EQ(alphaOf(element), line.alpha);
        // The fade changes only the alpha of the colour used for drawing. GetColor() still returns
        // the colour from the script, so repeated fading cannot wear it down.
        EXPECT_EQ(element.color & 0xFFFFFF, 0x80C0E0u);
        EXPECT_EQ(element.GetColor(), 0xFF80C0E0u);
    }
}

// A curve lets the next block follow once it has risen by its own height scaled (or padded) by
// the interval, and moves on to the end of its path.
TEST_F(CreditsTest, ACurveLetsTheNextBlockFollowAfterItsOwnHeightAndEndsWithItsPath)
{
    // With a block 4 high the next may start after 4 x 1 = 4, after 4 x 2.5 = 10, or, with the
    // interval taken as pixels, after 4 + 1 = 5.
    struct Case {
        std::string spacing;
        float risen;  // where the next block may start: the block is 4 pixels high
    } const cases[] = {{"up.Interval = 1", 4}, {"up.Interval = 2.5", 10}, {"up.IntervalAsPix = 1", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        // At speed 1 and one second a frame the block rises one pixel per update, so the number of
        // updates equals the distance. The path from 100 to 80 takes 20.
        UCServer& server = parse({"Trajectory = up", "up.Speed = 1", "up.Vector = 0 100 0 80", c.spacing, "Font = pixel",
            "Text = NAME", "Text = ROLE"});
        server.Start();
        UC::Block& first = *server.GetBlocks()[0];
        float risen = 0;
        int flags = 0;
        while (!(flags & UC::kNextMayStart) && risen < 30) {
            flags = first.Update(1);
            risen += 1;
        }
        EXPECT_EQ(risen, c.risen);
        EXPECT_EQ(first.totalHeight, 4);
        // The block is centred on the trajectory point, so its top lies half its height, 2, above
        // the point.
        EXPECT_EQ(first.elements[0]->y, 100 - c.risen - 2);
        // The permission for the next block is given in one frame only. If it were repeated, the
        // caller would be told again and again to start the same block.
        EXPECT_EQ(first.Update(1), UC::kBusy);
        risen += 1;
        while (!(flags & UC::kFinished) && risen < 30) {
            flags = first.Update(1);
            risen += 1;
        }
        // The last frame reports the end alone, as the next block was already let go earlier.
        EXPECT_EQ(flags, UC::kFinished);
        EXPECT_EQ(risen, 20);
    }
}

TEST_F(CreditsTest, ElementsArePlacedAroundTheTrajectoryPointByTheBlocksAlignment)
{
    // "ox" is 7 x 4 and "code" 15 x 4 in the pixel font; the block stands at (512, 300).
    struct Case {
        std::vector<std::string> settings;
        int width, height;
        float x0, y0, x1, y1;
    } const cases[] = {
        {{"BlockVert"}, 15, 8, 509, 296, 505, 300},
        {{"AlignH = Right", "AlignV = Bottom", "Interval = 1.5", "BlockVert"}, 15, 10, 505, 290, 497, 296},
        {{"AlignH = Left", "AlignV = Top", "IntervalAsPix = 1", "Interval = 3", "BlockVert"}, 15, 11, 512, 300, 512, 307},
        {{"BlockHor"}, 22, 4, 501, 298, 508, 298},
        {{"AlignH = Right", "AlignV = Bottom", "IntervalAsPix = 1", "Interval = 5", "BlockHor"}, 27, 4, 485, 296, 497, 296},
        {{"AlignH = Left", "AlignV = Top", "Interval = 2", "BlockHor"}, 29, 4, 512, 300, 526, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.back() + " " + c.settings.front());
        Lines main = {"Trajectory = still", "Font = pixel"};
        // The settings go before the two texts, and the last of them opens the block, so it
        // gathers both.
        main.insert(main.end(), c.settings.begin(), c.settings.end());
        main.insert(main.end(), {"Text = NAME", "Text = ROLE", "BlockEnd"});
        UCServer& server = parse(main);
        ASSERT_EQ(server.GetBlocks().size(), 1u);
        server.Start();
        // Positions and totals are read after one update. The trajectory stands still, so the
        // length of the step does not affect them.
        server.Update(0.1f);
        const UC::Block& b = block(0);
        EXPECT_EQ(b.totalWidth, c.width);
        EXPECT_EQ(b.totalHeight, c.height);
        EXPECT_EQ(b.elements[0]->x, c.x0);
        EXPECT_EQ(b.elements[0]->y, c.y0);
        EXPECT_EQ(b.elements[1]->x, c.x1);
        EXPECT_EQ(b.elements[1]->y, c.y1);
    }
}

// Fixed-place blocks of 4 frames each at 0.5 seconds a frame: A; B after it; C together with
// B (start time 0); D together with C but 3 seconds late (start time 3); E when D's delay is
// over (start time 0).
TEST_F(CreditsTest, BlocksStartAfterTheirPredecessorTogetherWithItOrAfterTheirDelay)
{
    // A setting stays in force, so StartTime has to be written again for each of C, D and E. B
    // still has the default of -1, which means after the predecessor.
    UCServer& server = parse({
        "Trajectory = still", "still.FadeUpTime = 0.5", "still.PeriodShow = 0.5", "still.FadeDnTime = 0.5",
        "still.PeriodAfterDn = 0", "Font = pixel",
        "Text = NAME",  // A
        "Text = ROLE",  // B
        "StartTime = 0", "Text = THANKS",  // C
        "StartTime = 3", "Text = NAME",    // D
        "StartTime = 0", "Text = ROLE",    // E
    });
    ASSERT_EQ(server.GetBlocks().size(), 5u);
    // Names the running blocks by letter in timeline order, so one string compares all five at
    // once.
    const auto running = [&] {
        std::string names;
        for (std::size_t i = 0; i < 5; ++i)
            names += block(i).running ? std::string(1, static_cast<char>('A' + i)) : "";
        return names;
    };
    // B and C are started and moved in frame 4, so their four frames are 4 to 7. D's delay of 3
    // seconds is used up by the six updates of frames 4 to 9, which starts E in frame 9. E ends in
    // frame 12, and D, moving from frame 10, ends in frame 13.
    struct Frame {
        const char* running;
        bool idle;
    } const frames[] = {
        {"A", false}, {"A", false}, {"A", false}, {"BCD", false},  // A's last frame starts and moves B
        {"BCD", false}, {"BCD", false}, {"D", false},              // B and C end; D counts down
        {"D", false}, {"DE", false},                               // D's delay runs out: E starts
        {"DE", false}, {"DE", false}, {"D", false}, {"", true}, {"", true},
    };
    server.Start();
    EXPECT_EQ(running(), "A");
    EXPECT_EQ(block(0).delay, -1);
    for (std::size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE(f + 1);
        EXPECT_EQ(server.Update(0.5f), frames[f].idle);
        EXPECT_EQ(running(), frames[f].running);
    }
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(block(i).finished) << i;

    // Played again from the start.
    server.Start();
    // Start() must put every block back. E was finished a moment ago and must not be now.
    EXPECT_EQ(running(), "A");
    EXPECT_FALSE(block(4).finished);
}

TEST_F(CreditsTest, ALabelledBlockStartsTheBlockNamedByStartFromLabelWithIt)
{
    // Block 2 keeps the default start time of -1, by which it would wait for block 1. The link
    // from block 0 makes it start at once.
    UCServer& server = parse({
        "Trajectory = still", "Font = pixel",
        "Label = pair", "Text = NAME",  // 0
        "Text = ROLE",                  // 1: after 0
        "StartFromLabel = pair",
        "Text = THANKS",                // 2: with 0
    });
    ASSERT_EQ(block(0).settings.startLink, 2);
    server.Start();
    // No update has run yet: the linked block is already started by Start() itself.
    EXPECT_TRUE(block(0).running);
    EXPECT_FALSE(block(1).running);
    EXPECT_TRUE(block(2).running);
}

// The frame in which the last moving block ends counts as idle, even with a block after it that
// nothing started: a curve that reaches its end before it has risen by its spacing never lets
// the next block start.
TEST_F(CreditsTest, UpdateIsIdleOnceNothingMovesEvenWithBlocksNeverStarted)
{
    // With a height of 4 and an interval of 1000 the block would have to rise 4000 pixels, but its
    // path is only 20 long. At speed 100 and 0.05 seconds a frame that is 5 pixels each, so it
    // ends in the fourth.
    UCServer& server = parse({
        "Trajectory = up", "up.Vector = 0 100 0 80", "up.Interval = 1000", "Font = pixel",
        "Text = NAME",
        "Text = ROLE",
    });
    ASSERT_EQ(server.GetBlocks().size(), 2u);
    server.Start();
    const bool idle[] = {false, false, false, true, true};
    for (std::size_t f = 0; f < std::size(idle); ++f)
        EXPECT_EQ(server.Update(0.05f), idle[f]) << f + 1;
    EXPECT_TRUE(block(0).finished);
    EXPECT_FALSE(block(1).running);
    EXPECT_FALSE(block(1).finished);
    // A block that was never started has no place yet, so its elements' coordinates mean nothing.
    // The drawing test below skips such blocks.
    EXPECT_FALSE(block(1).placed);
}

// ----- the demo game's credits ------------------------------------------------------------------

using game_testing::kHome;
constexpr u32 kBackground = 0xFF000000;

int creditsRed(u32 c) { return static_cast<int>(c >> 16 & 0xFF); }
int creditsGreen(u32 c) { return static_cast<int>(c >> 8 & 0xFF); }
int creditsBlue(u32 c) { return static_cast<int>(c & 0xFF); }

// Plays the demo game's own script and resources instead of files written for the test. Messages
// are read as data faults, and the picture is drawn offscreen so that it can be read back.
class DemoCreditsTest : public ::testing::Test {
protected:
    DemoCreditsTest()
    {
        test.engine.openLog(dir / "test.log");
        if (!test.startGraphics(1024, 768))
            throw std::runtime_error("the graph server did not start");
        test.engine.startResources();
        game_testing::loadPlayScreenResources(test.engine, kHome);
        // Drops the faults logged while the shared resources were loaded, so that the next call
        // shows only those of the credits script.
        faults();
        credits = std::make_unique<UCServer>("language:credits.ini", *test.engine.images(), test.engine.locale());
    }
    ~DemoCreditsTest() override
    {
        credits.reset();
        // A test that stops between beginScene() and endScene() leaves the scene open. It is ended
        // here, after the credits are gone and while the graph server still exists.
        if (test.graph().isInScene())
            test.graph().endScene();
        file_closeArchives();
    }
    Lines faults() { return game_testing::newDataFaults(dir / "test.log", m_seen); }

    testing_support::TempDir dir;
    testing_support::TestEngine test{testing_support::TestVideo::Offscreen};
    std::unique_ptr<UCServer> credits;

private:
    std::size_t m_seen = 0;
};

TEST_F(DemoCreditsTest, TheCreditsReadWithoutAFaultUseEveryKindAndPlayToTheirEnd)
{
    EXPECT_EQ(faults(), Lines{});
    const auto& blocks = credits->GetBlocks();
    ASSERT_GE(blocks.size(), 8u);
    // Each flag records that at least one block uses the feature. Together they make sure the demo
    // script goes on exercising all of them, so that playing it remains a useful test.
    bool curve = false, ghost = false, still = false, horizontal = false, linked = false, delayed = false, added = false;
    for (const auto& b : blocks) {
        ghost = ghost || dynamic_cast<const UC::TrGhostCurve*>(b->trajectory.get());
        // A ghost curve also passes the cast to TrCurve, so it has to be ruled out explicitly
        // before the plain kind counts as used.
        curve = curve || (dynamic_cast<const UC::TrCurve*>(b->trajectory.get()) && !dynamic_cast<const UC::TrGhostCurve*>(b->trajectory.get()));
        still = still || dynamic_cast<const UC::TrPos*>(b->trajectory.get());
        horizontal = horizontal || b->settings.direction == 1;
        linked = linked || b->settings.startLink >= 0;
        delayed = delayed || b->settings.startTime > 0;
        added = added || b->settings.blendMode == 1;
        for (const auto& element : b->elements) {
            if (const auto* text = dynamic_cast<const UC::ElementText*>(element.get())) {
                EXPECT_FALSE(text->GetText().empty());
                EXPECT_GT(text->GetWidth(), 0);
            } else {
                // An element that is not a text must be an image, since the cast throws for
                // anything else. The picture itself must have been found, because an image element
                // exists even without one.
                EXPECT_NE(dynamic_cast<const UC::ElementImage&>(*element).GetImage(), nullptr);
            }
        }
    }
    EXPECT_TRUE(curve && ghost && still && horizontal && linked && delayed && added);
    const auto* sway = dynamic_cast<const UC::TrCurve*>(credits->GetTrajectory("sway"));
    ASSERT_NE(sway, nullptr);
    // More than the two nodes of a Vector, so the demo has at least one path with bends in it.
    EXPECT_GE(sway->path.getNodesCount(), 5);

    // Played at 30 frames a second, the credits end within two minutes, each block once.
    credits->Start();
    int frames = 0;
    // The limit of 3600 frames, two minutes, keeps credits that never become idle from hanging the
    // test; reaching it fails the check below.
    while (!credits->Update(1.0f / 30) && frames < 30 * 120)
        ++frames;
    EXPECT_LT(frames, 30 * 120);
    // More than 20 seconds of play. The mid-scroll test draws at second 20 and depends on the
    // credits still running then.
    EXPECT_GT(frames, 30 * 20);
    // Update() also becomes idle when some blocks were never started, so being idle alone does not
    // prove that everything was shown.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_TRUE(blocks[i]->finished) << i;
    EXPECT_EQ(faults(), Lines{});
}

// Mid-scroll: each line of names that stands fully faded in is drawn where its trajectory has
// put it, in its colour, and beside it the screen is empty.
TEST_F(DemoCreditsTest, MidScrollTheLinesAreDrawnWhereTheirTrajectoryPutsThem)
{
    // 600 steps of a thirtieth of a second, so the picture is taken 20 seconds in.
    credits->Start();
    for (int frame = 0; frame < 20 * 30; ++frame)
        credits->Update(1.0f / 30);
    aGraphServer& graph = test.graph();
    graph.clearColor = kBackground;
    ASSERT_TRUE(graph.beginScene());
    // Without filtering the glyph pixels are not blended with their neighbours and keep colours
    // close enough to the line's to be counted below.
    graph.setTextureFilter(false);
    const aGraphServer::BlendMode blend = graph.getBlendMode();
    credits->Render();
    // Each block drew in its own blend mode; the graph server's comes back.
    EXPECT_EQ(graph.getBlendMode(), blend);
    // Read while the scene is still open. The result is one value per pixel, row by row, 1024 to a
    // row.
    const std::vector<u32> screen = graph.device().readBackBuffer(0, 0, 1024, 768);
    graph.endScene();

    struct Box {
        int x, y, w, h;
    };
    // Holds the boxes of all placed elements, pictures and half-faded lines included, because the
    // search for empty screen has to avoid them too. The other list holds only the lines whose ink
    // is checked.
    std::vector<Box> placed;
    std::vector<std::pair<Box, u32>> lines;
    for (const auto& b : credits->GetBlocks()) {
        // A block can be running and yet only waiting out its delay, so both conditions are needed
        // before its coordinates are used.
        if (!b->running || !b->placed)
            continue;
        for (const auto& element : b->elements) {
            const Box box{static_cast<int>(element->x), static_cast<int>(element->y), element->GetWidth(), element->GetHeight()};
            placed.push_back(box);
            // Full alpha is required because a faded line mixes with the background and would miss
            // its colour. The limits of 60 and 560 also keep the rows read from the picture well
            // inside its 768.
            if (dynamic_cast<const UC::ElementText*>(element.get()) && element->color >> 24 == 0xFF && box.y > 60 && box.y + box.h < 560)
                lines.push_back({box, element->color});
        }
    }
    // Without this the loop below could run over an empty list and the test would pass with
    // nothing checked.
    ASSERT_GE(lines.size(), 3u) << "lines fully shown mid-scroll";
    // The alpha read back is replaced by 0xFF, so comparisons with the opaque background depend on
    // the colour alone.
    const auto at = [&](int x, int y) { return screen[static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x)] | 0xFF000000; };
    for (const auto& [box, colour] : lines) {
        SCOPED_TRACE(std::to_string(box.x) + ", " + std::to_string(box.y));
        // Ink of the line's colour inside its box.
        int ink = 0;
        for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) {
                const u32 c = at(x, y);
                // A pixel counts as ink when each channel is within 24 of the line's colour, which
                // allows for small differences from drawing.
                if (std::abs(creditsRed(c) - creditsRed(colour)) < 24 && std::abs(creditsGreen(c) - creditsGreen(colour)) < 24
                    && std::abs(creditsBlue(c) - creditsBlue(colour)) < 24)
                    ++ink;
            }
        }
        // Glyphs fill only part of their box, so a twentieth is enough: a box of 200 by 20 must
        // show more than 200 pixels of the colour.
        EXPECT_GT(ink, box.w * box.h / 20);
        // The same box moved to its left, clear of every element, is empty screen.
        const Box beside{box.x - box.w - 40, box.y, box.w, box.h};
        // A box that would begin left of the screen is not usable, and reading it would index the
        // wrong pixels.
        bool clear = beside.x >= 0;
        // Two boxes are apart when one lies wholly to the left, right, above or below the other;
        // touching edges count as apart. If any element overlaps, the line's empty-screen check is
        // skipped, not failed.
        for (const Box& other : placed)
            clear = clear && (beside.x + beside.w <= other.x || other.x + other.w <= beside.x || beside.y + beside.h <= other.y || other.y + other.h <= beside.y);
        if (!clear)
            continue;
        int stray = 0;
        for (int y = beside.y; y < beside.y + beside.h; ++y)
            for (int x = beside.x; x < beside.x + beside.w; ++x)
                stray += at(x, y) != kBackground ? 1 : 0;
        // Here the match is exact, unlike the ink count: a single pixel that differs from the
        // background means something was drawn out of place.
        EXPECT_EQ(stray, 0);
    }
}

} // namespace
