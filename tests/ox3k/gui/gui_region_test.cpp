/*
 * Builds small one-bit bitmaps in memory, loads them as hit masks and checks the mask pixel by
 * pixel, then its use by a widget. The text rows of a test go through makeBmp and load into a
 * region, and maskRows reads them back through Contains, so one picture serves as input and
 * expected result. Refusals are checked by returning false, by keeping the earlier mask and by the
 * log lines. The last test reaches the mask through a widget and its host, which adds the
 * stretching to the widget's size.
 */
#include "ox3k/gui/gui_region.h"

#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_log.h"
#include "gui_quiet_host.h"
#include "image_writer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;

// Overwrites two bytes in place, low byte first as BMP headers store numbers, whatever the byte
// order of the machine. The string must already reach past at + 1.
void put16(std::string& b, std::size_t at, u32 v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// Two 16-bit halves, low half first: 0x80000000 is stored as 00 00 00 80. Negative sizes are
// passed as their two's complement, so -2 becomes 0xFFFFFFFE.
void put32(std::string& b, std::size_t at, u32 v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A 1-bit BMP of the rows ('#' sets the bit), each padded to rowBytes.
std::string makeBmp(const std::vector<std::string>& rows, std::size_t rowBytes, u32 firstPalette = 0, bool topDown = false)
{
    return ox3k_tools::encodeMaskBmp(rows, rowBytes, firstPalette, topDown);
}

// The name takes no part in reading the bytes; it is what the log line of a refused bitmap quotes.
bool load(GUI::Region& region, const std::string& bytes, const std::string& name = "mem.bmp")
{
    return region.LoadFromMemory(reinterpret_cast<const u8*>(bytes.data()), bytes.size(), name);
}

// The mask as rows of '#' and '.'.
std::vector<std::string> maskRows(const GUI::Region& region)
{
    std::vector<std::string> rows;
    for (int y = 0; y < region.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < region.GetWidth(); ++x)
            row += region.Contains(static_cast<u32>(x), static_cast<u32>(y)) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Within a row the pattern repeats every 5 pixels, which does not divide a byte or a word, so a
// shifted or swapped byte shows. For width 5 the first rows are "#..#.", ".#..#" and "#.#..".
std::vector<std::string> pattern(int width, int height)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += (x * 7 + y * 3) % 5 < 2 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The log file lies in dir. As a member, dir exists before the constructor body opens the log and
// is destroyed only after the destructor body has closed it.
class RegionLog : public ::testing::Test {
protected:
    RegionLog() { a_log_open(dir / "test.log"); }
    ~RegionLog() override { a_log_close(); }
    std::vector<std::string> log() { return testing_support::logMessages(dir / "test.log"); }

    TempDir dir;
};

TEST(Region, RowsArePaddedToWholeWords)
{
    struct Case {
        int width;
        std::size_t rowBytes;
    };
    // A row takes (width + 31) / 32 * 4 bytes: 32 pixels fit in 4, 33 need 8 and 65 need 12. The
    // widths sit on both sides of the byte and word edges.
    const std::vector<Case> cases = {{1, 4}, {3, 4}, {8, 4}, {9, 4}, {31, 4}, {32, 4}, {33, 8}, {64, 8}, {65, 12}};
    for (const Case& c : cases) {
        const std::vector<std::string> rows = pattern(c.width, 3);
        const std::string file = makeBmp(rows, c.rowBytes);
        // The headers take 62 bytes: 14 for the file header, 40 for the info header and 8 for two
        // palette entries.
        EXPECT_EQ(file.size(), 62 + 3 * c.rowBytes);
        GUI::Region region;
        ASSERT_TRUE(load(region, file)) << "width " << c.width;
        EXPECT_EQ(region.GetWidth(), c.width);
        EXPECT_EQ(region.GetHeight(), 3);
        EXPECT_EQ(maskRows(region), rows) << "width " << c.width;
        // The last row's padding is part of the pixel data: without it the file is short.
        GUI::Region shortFile;
        EXPECT_FALSE(load(shortFile, file.substr(0, file.size() - 1))) << "width " << c.width;
    }
}

TEST(Region, RowOrderAndPalette)
{
    const std::vector<std::string> rows = {"#..", "##.", "..#"};
    GUI::Region region;
    ASSERT_TRUE(load(region, makeBmp(rows, 4)));
    EXPECT_EQ(maskRows(region), rows);  // the file's last row is the mask's first
    // The same region is loaded again, so a successful load has to replace the mask it held.
    ASSERT_TRUE(load(region, makeBmp(rows, 4, 0, true)));
    EXPECT_EQ(maskRows(region), rows);  // a negative height stores the rows top-down
    // A first palette entry other than black makes the clear bits the inside.
    ASSERT_TRUE(load(region, makeBmp(rows, 4, 0x00FFFFFF)));
    EXPECT_EQ(maskRows(region), (std::vector<std::string>{".##", "..#", "##."}));
}

TEST(Region, ContainsNothingOutsideOrWithoutAMask)
{
    GUI::Region region;
    EXPECT_FALSE(region.HasMask());
    EXPECT_FALSE(region.Contains(0, 0));
    ASSERT_TRUE(load(region, makeBmp({"##", "##"}, 4)));
    EXPECT_TRUE(region.Contains(1, 1));
    EXPECT_FALSE(region.Contains(2, 0));
    EXPECT_FALSE(region.Contains(0, 2));
    // UINT_MAX is what -1 becomes as an unsigned coordinate; it must fail the range check and not
    // wrap into the mask.
    EXPECT_FALSE(region.Contains(UINT_MAX, 0));
}

TEST_F(RegionLog, BadFilesAreRefusedAndKeepTheEarlierMask)
{
    const std::string good = makeBmp({"#.", ".#"}, 4);  // 70 bytes
    struct Case {
        const char* name;
        std::function<void(std::string&)> spoil;
    };
    // Offsets into the BMP headers: 10 is the start of the pixels, 18 the width, 22 the height, 28
    // the bits per pixel. Three rows would need 62 + 12 = 74 bytes of the 70 there. An offset of
    // 0xFFFFFFFC plus the 8 pixel bytes wraps to 4 in 32 bits, so a plain sum would seem to fit.
    const std::vector<Case> cases = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"shorter than the headers", [](std::string& b) { b.resize(61); }},
        {"not a bitmap", [](std::string& b) { b[1] = 'X'; }},
        {"8 bits per pixel", [](std::string& b) { put16(b, 28, 8); }},
        {"width 0", [](std::string& b) { put32(b, 18, 0); }},
        {"negative width", [](std::string& b) { put32(b, 18, static_cast<u32>(-2)); }},
        {"height 0", [](std::string& b) { put32(b, 22, 0); }},
        {"width beyond the limit", [](std::string& b) { put32(b, 18, GUI::Region::kMaxSide + 1); }},
        {"height beyond the limit", [](std::string& b) { put32(b, 22, static_cast<u32>(-(GUI::Region::kMaxSide + 1))); }},
        {"most negative height", [](std::string& b) { put32(b, 22, 0x80000000u); }},
        {"too many pixels", [](std::string& b) { put32(b, 18, 8192); put32(b, 22, 4096); }},
        {"rows past the end", [](std::string& b) { put32(b, 22, 3); }},
        {"pixel offset past the end", [](std::string& b) { put32(b, 10, 71); }},
        {"pixel offset wrapping", [](std::string& b) { put32(b, 10, 0xFFFFFFFCu); }},
    };
    for (const Case& c : cases) {
        GUI::Region region;
        // Each case starts from a freshly loaded good mask, so what is compared after the refusal
        // can't come from an earlier case.
        ASSERT_TRUE(load(region, good));
        std::string bad = good;
        c.spoil(bad);
        EXPECT_FALSE(load(region, bad, c.name)) << c.name;
        EXPECT_EQ(maskRows(region), (std::vector<std::string>{"#.", ".#"})) << c.name;
    }
    const std::vector<std::string> lines = log();
    // One line per refusal and none for the good loads. The count is asserted first because the
    // loop below indexes lines by case.
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(lines[i], std::string("Region::LoadFromBitmap - invalid bitmap file '") + cases[i].name + "'");
}

TEST_F(RegionLog, LoadsFromAFile)
{
    testing_support::writeFile(dir / "hit.bmp", makeBmp({"###", "#.."}, 4));
    // The lambda is called on the spot: it makes a valid bitmap and changes only its depth to 8
    // bits.
    testing_support::writeFile(dir / "grey.bmp", [] {
        std::string b = makeBmp({"#"}, 4);
        put16(b, 28, 8);
        return b;
    }());
    GUI::Region region;
    EXPECT_TRUE(region.LoadFromBitmap(dir / "hit.bmp"));
    EXPECT_EQ(maskRows(region), (std::vector<std::string>{"###", "#.."}));
    EXPECT_FALSE(region.LoadFromBitmap(dir / "grey.bmp"));
    EXPECT_FALSE(region.LoadFromBitmap(dir / "missing.bmp"));
    // The width is still that of hit.bmp after both refusals.
    EXPECT_EQ(region.GetWidth(), 3);
    const std::vector<std::string> lines = log();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Region::LoadFromBitmap - invalid bitmap file '" + dir / "grey.bmp" + "'");
    // A missing file logs twice, first from the file layer and then from the region, which reports
    // it like a bad bitmap.
    EXPECT_EQ(lines[1], "file_readFullAndMalloc. Error open file: " + dir / "missing.bmp");
    EXPECT_EQ(lines[2], "Region::LoadFromBitmap - invalid bitmap file '" + dir / "missing.bmp" + "'");
}

// The GUI server's side of region hit tests, over real regions.
class RegionHost final : public gui_testing::QuietHost {
public:
    void GetRegionSize(const GUI::Region& region, u32& width, u32& height) override
    {
        width = static_cast<u32>(region.GetWidth());
        height = static_cast<u32>(region.GetHeight());
    }
    bool RegionContains(const GUI::Region& region, u32 x, u32 y) override { return region.Contains(x, y); }
};

TEST(Region, StretchesOverTheWidget)
{
    RegionHost host;
    GUI::Region region;
    ASSERT_TRUE(load(region, makeBmp({"#.", ".#"}, 4)));
    GUI::Widget widget("button");
    widget.SetHost(&host);
    widget.SetSize(100, 60);
    widget.SetRegion(&region);
    struct Case {
        int x, y;
        bool hit;
    };
    // Mask pixel (0, 0) covers x < 50, y < 30; pixel (1, 1) the rest of the diagonal.
    const std::vector<Case> cases = {
        {0, 0, true}, {49, 29, true}, {50, 29, false}, {49, 30, false}, {50, 30, true}, {99, 59, true},
        {100, 59, false}, {99, 60, false}, {-1, 0, false}, {0, -1, false},
    };
    // By the stretch, x 49 gives 49 * 2 / 100 = 0 and x 50 gives 1; y 29 gives 29 * 2 / 60 = 0 and
    // y 30 gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(widget.HitTestLocal(c.x, c.y), c.hit) << c.x << ", " << c.y;
    // A region whose file was refused has no mask: the widget is never hit.
    GUI::Region refused;
    EXPECT_FALSE(load(refused, "BM"));
    widget.SetRegion(&refused);
    // The point (10, 10) was inside with the earlier region, so the miss comes from the empty one.
    EXPECT_FALSE(widget.HitTestLocal(10, 10));
}

} // namespace
