/*
 * Drives aImageManager with real PNG files in a temporary folder: single lines, lists, queued and
 * stepped loading, unloading and CPU-copy marks. The fixture starts a graph server in 16-bit
 * colour, builds the manager under test on it, opens a log file and writes four small pictures.
 * Tests feed in lines of a file name, a 16-bit format and a 32-bit format, then look the images up
 * by name and group. The log grows through a whole test, so a comparison covers everything logged
 * so far unless the test cuts off the earlier part.
 */
#include "ox3k/gfx/a_image_manager.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/util/a_log.h"
#include "frame_fixture.h"
#include "image_writer.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::PixelFormat;
using testing_support::writeFile;

// Members are built in declaration order before the constructor body runs, so the graph server and
// manager already exist when the log is opened and the pictures are written. The engine has to
// stay above gs, which is bound to the server started on it.
class ImageManagerTest : public ::testing::Test {
protected:
    ImageManagerTest()
    {
        a_log_open(logDir / "test.log");
        for (const char* name : {"bg.png", "fg.png", "a.b.png", "my pic.png"})
            picture(name, 2, 1);
    }
    // The body of a destructor runs before the members go, so the log file is closed while its
    // folder still exists.
    ~ImageManagerTest() override { a_log_close(); }

    // A PNG of width x height opaque pixels in the test folder.
    void picture(const std::string& name, int width, int height)
    {
        // A name may hold a subfolder, as "Rooms/bg.png" does, and that folder must exist before
        // the file is written. For a plain name the parent is the test folder itself and the call
        // changes nothing.
        std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
        const std::vector<u32> pixels(static_cast<std::size_t>(width * height), 0xFF336699u);
        writeFile(dir / name, ox3k_tools::encodePng(width, height, pixels.data()));
    }
    std::vector<std::string> logged() const { return testing_support::logMessages(logDir / "test.log"); }
    // Writes the text as given, line ends included, and returns the full path that the list calls
    // take.
    std::string list(const std::string& name, const std::string& text)
    {
        writeFile(dir / name, text);
        return dir / name;
    }

    testing_support::TempDir logDir;
    testing_support::TempDir dir;
    // Ends in a slash so that folder + "fg.png" is a full path.
    std::string folder = dir.path() + "/";
    // 16-bit colour on the null video system: nothing is read back.
    testing_support::TestEngine test;
    aGraphServer& gs{testing_support::startedGraphics(test, 64, 48, false)};
    aImageManager images{gs};  // after the graph server: released before it
};

// One list line, loaded into an empty manager with the group "G".
TEST_F(ImageManagerTest, LineForms)
{
    struct Case {
        const char* line;
        const char* key;  // "" when nothing may load
        PixelFormat format16, format32;
        const char* log;  // the one expected log line, or "" for none
    };
    constexpr PixelFormat k565 = PixelFormat::R5G6B5, k8888 = PixelFormat::A8R8G8B8, kUnknown = PixelFormat::Unknown;
    const std::string bad = "aImageManager: Error in line: ";
    const std::string unknown = "aImageManager. Unknown image format: ";
    const Case cases[] = {
        {"bg.png 0565 8888", "bg", k565, k8888, ""},
        {"bg.png 1555 4444", "bg", PixelFormat::A1R5G5B5, PixelFormat::A4R4G4B4, ""},
        {"bg.png   0565   8888   anything after is ignored", "bg", k565, k8888, ""},
        {"a.b.png 4444 8888", "a.b", PixelFormat::A4R4G4B4, k8888, ""},  // the last '.' decides
        {"my pic.png 0565 8888", "my pic", k565, k8888, ""},            // blanks before the extension
        {"bg.png 565 8888", "bg", kUnknown, k8888, "unknown"},
        {"bg.png 0565 888", "bg", k565, kUnknown, "unknown"},
        {"bg.png 0565 x8888", "bg", k565, kUnknown, "unknown"},  // names are exact
        {"bg.png 0565", "", kUnknown, kUnknown, "bad"},          // one format word
        {"bg.png 0565 ", "", kUnknown, kUnknown, "bad"},
        {"bg.png", "", kUnknown, kUnknown, "bad"},               // none
        {"bg.png ", "", kUnknown, kUnknown, "bad"},
        {"bgpng 0565 8888", "", kUnknown, kUnknown, "bad"},      // no '.'
        {"bg.png\t0565\t8888", "", kUnknown, kUnknown, "bad"},   // a tab is no blank
        {"# images of the hall", "", kUnknown, kUnknown, "bad"}, // no comment lines
    };
    for (const Case& c : cases) {
        // A fresh manager for each row: a "bg" left from the row before would count as already
        // loaded and keep its old formats.
        aImageManager m(gs);
        // The log file is shared by the whole table, so the messages already there are counted and
        // later cut off, leaving what this one line added.
        const std::size_t before = logged().size();
        m.LoadFile(folder, c.line, "G");
        std::vector<std::string> log = logged();
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(before));
        // The table holds a keyword, not the message: "bad" for the line "bg.png" becomes
        // "aImageManager: Error in line: bg.png".
        const std::string expectedLog = std::string(c.log) == "bad" ? bad + c.line
            : std::string(c.log) == "unknown"                     ? unknown + c.line
                                                                  : "";
        if (expectedLog.empty())
            EXPECT_TRUE(log.empty()) << c.line << ": " << (log.empty() ? "" : log[0]);
        else
            EXPECT_EQ(log, std::vector<std::string>{expectedLog}) << c.line;
        if (std::string(c.key).empty()) {
            EXPECT_FALSE(m.HasImage("bg", "G")) << c.line;
            continue;
        }
        aImage* image = m.GetImage(c.key, "G");
        ASSERT_NE(image, nullptr) << c.line;
        EXPECT_EQ(image->sharedData().format16, c.format16) << c.line;
        EXPECT_EQ(image->sharedData().format32, c.format32) << c.line;
        // Holds even for "565", where the 16-bit format is Unknown and this graph server uses the
        // 16-bit one: a wrong format name costs a log message, a missing one costs the picture.
        EXPECT_NE(image->texture(), nullptr) << c.line;  // the file loaded
        EXPECT_EQ(image->width(), 2) << c.line;
    }
}

// Works on the text alone, since no bg.jpg exists in the folder. The name keeps its subfolder and
// extension. One format word is enough here, though LoadFile refuses such a line; with nothing
// after the extension the result is empty and the line is logged.
TEST_F(ImageManagerTest, TheNameOfALineIsItsFilePart)
{
    EXPECT_EQ(images.GetNameFromLine("Rooms/bg.jpg 0565 8888"), "Rooms/bg.jpg");
    EXPECT_EQ(images.GetNameFromLine("my pic.png 0565"), "my pic.png");  // formats are not checked here
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(images.GetNameFromLine("bg.jpg"), "");
    EXPECT_EQ(images.GetNameFromLine("bg"), "");
    EXPECT_EQ(logged(),
        (std::vector<std::string>{"aImageManager: Error in line: bg.jpg", "aImageManager: Error in line: bg"}));
}

TEST_F(ImageManagerTest, KeysAreNameColonGroupWithoutCase)
{
    picture("Rooms/bg.png", 3, 3);
    images.LoadFile(folder, "Rooms/bg.png 0565 8888", "Hall");
    images.LoadFile(folder, "bg.png 0565 8888", "");
    EXPECT_TRUE(images.HasImage("rooms/BG", "hALL"));
    // The key may also be passed ready-made as name:group in one argument. The name part includes
    // the subfolder but not the extension.
    EXPECT_TRUE(images.HasImage("ROOMS/BG:HALL"));
    EXPECT_FALSE(images.HasImage("Rooms/bg"));
    EXPECT_FALSE(images.HasImage("bg", "Hall"));
    ASSERT_NE(images.GetImage("Rooms/bg", "Hall"), nullptr);
    // The picture in Rooms is 3 wide and the fixture's bg.png is 2 wide, so the width tells which
    // file was loaded.
    EXPECT_EQ(images.GetImage("Rooms/bg", "Hall")->width(), 3);
    EXPECT_EQ(images.GetImage("BG"), images.GetImage("bg", ""));
    EXPECT_NE(images.GetImage("bg"), nullptr);
    EXPECT_TRUE(logged().empty());

    // A failed GetImage is logged, whereas the failed HasImage calls above left the log empty. The
    // group appears in the message when one was given.
    EXPECT_EQ(images.GetImage("bg", "G1"), nullptr);  // loaded without a group
    EXPECT_EQ(images.GetImage("nothing"), nullptr);
    EXPECT_EQ(logged(), (std::vector<std::string>{"aImageManager. Cannot find image: bg : G1",
                            "aImageManager. Cannot find image: nothing"}));
}

TEST_F(ImageManagerTest, ALoadedKeyIsNotLoadedAgainButOtherGroupsGetTheirOwnImage)
{
    images.LoadFile(folder, "bg.png 0565 8888", "G1");
    aImage* first = images.GetImage("bg", "G1");
    // The first load wins: this line asks for 8888 in 16-bit colour, yet the stored image keeps
    // R5G6B5 and the same address. The message quotes the file name as this line spells it.
    images.LoadFile(folder, "BG.png 8888 8888", "g1");  // the same key in other letter case
    EXPECT_EQ(images.GetImage("bg", "G1"), first);
    EXPECT_EQ(first->sharedData().format16, PixelFormat::R5G6B5);
    EXPECT_EQ(logged(), (std::vector<std::string>{"aImageManager. Image with name \"BG.png\" already loaded!"}));

    images.LoadFile(folder, "bg.png 0565 8888", "G2");
    aImage* second = images.GetImage("bg", "G2");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(&second->sharedData(), &first->sharedData());
    // The manager's handle is the one counted. GetImage returns a pointer and adds no share, and
    // the same file in another group is loaded into data of its own.
    EXPECT_EQ(first->shareCount(), 1);
    EXPECT_EQ(images.GetCount(), 2u);  // one per key
}

// A caller has to test texture() and not just the pointer, because a failed load still fills the
// key. The callback is called too, with the file name as written in the line.
TEST_F(ImageManagerTest, AMissingFileStillStoresAnImageWithoutTexture)
{
    std::vector<std::string> heard;
    images.SetCallback([&](const std::string& name) { heard.push_back(name); });
    images.LoadFile(folder, "nowhere.png 0565 8888", "");
    aImage* image = images.GetImage("nowhere");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_EQ(heard, std::vector<std::string>{"nowhere.png"});
}

TEST_F(ImageManagerTest, AListQueuedAndLoadedThenUnloaded)
{
    // Mixes both kinds of line end with empty lines. The log is still empty at the end of the
    // test, so empty lines are skipped and not reported as errors.
    const std::string path = list("_images.list", "bg.png 0565 8888\r\n\r\n\r\nfg.png 4444 8888\na.b.png 8888 8888\n");
    std::vector<std::string> heard;
    images.SetCallback([&](const std::string& name) { heard.push_back(name); });
    images.AddListToTask(path, "Hall");
    // Queued files are known by full path, made from the folder of the list and the name in the
    // line.
    EXPECT_TRUE(images.IsInTask(folder + "fg.png"));
    images.LoadAllTasks();
    EXPECT_EQ(heard, (std::vector<std::string>{"bg.png", "fg.png", "a.b.png"}));
    for (const char* key : {"bg", "fg", "a.b"})
        EXPECT_TRUE(images.HasImage(key, "Hall")) << key;

    // A copied handle outlives the unload.
    const aImage kept = *images.GetImage("fg", "Hall");
    images.UnloadList(path, "Other");  // another group: nothing goes
    EXPECT_TRUE(images.HasImage("bg", "Hall"));
    images.UnloadList(path, "Hall");
    for (const char* key : {"bg", "fg", "a.b"})
        EXPECT_FALSE(images.HasImage(key, "Hall")) << key;
    // The manager's share is gone and the copy holds the last one, which keeps the texture alive.
    EXPECT_EQ(kept.shareCount(), 1);
    EXPECT_NE(kept.texture(), nullptr);
    EXPECT_TRUE(logged().empty());
}

// A miss returns false and logs nothing. The bare file name is accepted here, unlike in
// GetNameFromLine, and letter case is ignored in both name and group.
TEST_F(ImageManagerTest, UnloadFileFindsTheKeyOfTheLine)
{
    images.LoadFile(folder, "a.b.png 4444 8888", "G");
    EXPECT_FALSE(images.UnloadFile("a.b.png 4444 8888", ""));  // other group
    EXPECT_FALSE(images.UnloadFile("never.png 0565 8888", "G"));
    EXPECT_TRUE(images.UnloadFile("A.B.PNG", "g"));  // formats are not needed
    EXPECT_FALSE(images.HasImage("a.b", "G"));
    EXPECT_FALSE(images.UnloadFile("a.b.png 4444 8888", "G"));
    EXPECT_TRUE(logged().empty());
}

TEST_F(ImageManagerTest, DestroyingTheManagerReleasesOnlyItsOwnHandles)
{
    std::optional<aImageManager> m;
    m.emplace(gs);
    m->LoadFile(folder, "bg.png 0565 8888", "");
    const aImage kept = *m->GetImage("bg");
    // One share is the manager's, the other is the copy's.
    EXPECT_EQ(kept.shareCount(), 2);
    m.reset();
    EXPECT_EQ(kept.shareCount(), 1);
    EXPECT_NE(kept.texture(), nullptr);
}

// The first format word serves 16-bit colour and the second 32-bit colour, so on the fixture's
// server 0565 is taken and 8888 is not.
TEST_F(ImageManagerTest, TheModeFormatComesFromTheLine)
{
    images.LoadFile(folder, "bg.png 0565 8888", "");
    ASSERT_NE(images.GetImage("bg")->texture(), nullptr);
    EXPECT_EQ(images.GetImage("bg")->texture()->format(), PixelFormat::R5G6B5);  // 16-bit colour
}

TEST_F(ImageManagerTest, ImagesAreMadeOnTheManagersGraphServer)
{
    testing_support::TestEngine other;
    // Started without the last argument, this server runs in 32-bit colour, so the same line gives
    // a different format on each manager.
    aGraphServer& elsewhere = testing_support::startedGraphics(other, 64, 48);
    aImageManager there(elsewhere);
    EXPECT_EQ(&there.graphServer(), &elsewhere);
    there.LoadFile(folder, "bg.png 0565 8888", "");
    images.LoadFile(folder, "bg.png 0565 8888", "");
    EXPECT_EQ(there.GetImage("bg")->graphServer(), &elsewhere);
    EXPECT_EQ(images.GetImage("bg")->graphServer(), &gs);
    // Each in the mode format of its own graph server.
    EXPECT_EQ(there.GetImage("bg")->texture()->format(), PixelFormat::A8R8G8B8);
    EXPECT_EQ(images.GetImage("bg")->texture()->format(), PixelFormat::R5G6B5);
}

// In a stepped run a picture loads a band of rows a piece (a budget of 0 allows one piece a
// call): it is stored, and the callback called, when its last band is in; the step's weight
// grows with the rows done, and the picture's whole weight is counted once.
TEST_F(ImageManagerTest, ASteppedRunLoadsAPictureABandAPiece)
{
    picture("tall.png", 64, 3000);  // 1024 rows a band: three pieces
    const std::string path = list("_images.list", "bg.png 0565 8888\ntall.png 0565 8888\nfg.png 0565 8888\n");
    std::vector<std::string> heard;
    images.SetCallback([&](const std::string& name) { heard.push_back(name); });
    images.AddListToTask(path, "");
    // One weight per queued picture, in queue order.
    std::deque<float> weights{1, 300, 1};
    images.ResetTaskCursor();
    std::vector<float> done;
    while (!images.IsTaskRunFinished()) {
        aBaseManager::LoadStep step{0, 0, 0};
        images.LoadTasksStep(weights, step);
        done.push_back(step.done);
        // Makes a run that does not finish fail instead of looping for ever.
        ASSERT_LT(done.size(), 20u);
        // Call 1 loads bg, calls 2 to 4 load the three bands of tall, and call 5 loads fg.
        EXPECT_EQ(images.HasImage("tall"), done.size() >= 4) << done.size();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"bg.png", "tall.png", "fg.png"}));
    ASSERT_EQ(done.size(), 5u);
    EXPECT_FLOAT_EQ(done[0], 1);
    // A full band is worth 300 x 1024 / 3000 = 102.4, and the last one, of 952 rows, 95.2. The
    // three add up to 300.
    EXPECT_FLOAT_EQ(done[1], 300.0f * 1024 / 3000);
    EXPECT_FLOAT_EQ(done[2], 300.0f * 1024 / 3000);
    EXPECT_FLOAT_EQ(done[3], 300.0f * (3000 - 2048) / 3000);
    EXPECT_FLOAT_EQ(done[4], 1);
    EXPECT_TRUE(weights.empty());
    const aImage* tall = images.GetImage("tall");
    ASSERT_NE(tall, nullptr);
    ASSERT_NE(tall->texture(), nullptr);
    EXPECT_EQ(tall->height(), 3000);
    // One upload per band.
    EXPECT_EQ(tall->texture()->uploadCount(), 3u);

    // Clearing the queue in the middle of a picture drops it: nothing is stored.
    images.UnloadList(path, "");
    // With the queue empty and the first tall unloaded, the check below can only find a picture
    // stored by the second run.
    images.ClearTasks();
    images.AddListToTask(path, "");
    weights = {1, 300, 1};
    images.ResetTaskCursor();
    aBaseManager::LoadStep step{0, 0, 0};
    images.LoadTasksStep(weights, step);
    images.LoadTasksStep(weights, step);
    // The first call loaded bg and the second one band of tall, so the queue is cleared with two
    // bands to go.
    images.ClearTasks();
    EXPECT_FALSE(images.HasImage("tall"));
    EXPECT_TRUE(logged().empty());
}

// The pictures of the groups marked keep their CPU copies (group names without case, as keys);
// the others keep none, whichever way they are loaded.
TEST_F(ImageManagerTest, OnlyThePicturesOfTheGroupsMarkedKeepCpuCopies)
{
    // Set before the loads it is meant for: the copy is decided as a picture is loaded, directly
    // or from the queue.
    images.SetCpuCopyKept("Hall");
    images.LoadFile(folder, "bg.png 0565 8888", "hall");
    images.LoadFile(folder, "bg.png 0565 8888", "");
    images.AddFileToTask(folder, "fg.png 0565 8888", "HALL");
    images.AddFileToTask(folder, "fg.png 0565 8888", "Menu");
    // Left empty: a stepped run also works without weights.
    std::deque<float> weights;
    images.ResetTaskCursor();
    for (int calls = 0; !images.IsTaskRunFinished(); ++calls) {
        ASSERT_LT(calls, 10);
        aBaseManager::LoadStep step{0, 0, 0};
        images.LoadTasksStep(weights, step);
    }
    const auto copied = [&](const char* name, const char* group) { return images.GetImage(name, group)->texture()->hasCpuCopy(); };
    EXPECT_TRUE(copied("bg", "Hall"));
    EXPECT_FALSE(copied("bg", ""));
    EXPECT_TRUE(copied("fg", "Hall"));
    EXPECT_FALSE(copied("fg", "Menu"));

    // Once the mark is cleared, a picture loaded afterwards into the same group has no CPU copy.
    images.SetCpuCopyKept("HALL", false);
    images.LoadFile(folder, "a.b.png 0565 8888", "Hall");
    EXPECT_FALSE(copied("a.b", "Hall"));
}

} // namespace
