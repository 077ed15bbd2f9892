// Nine-part styles: reading their script properties, slicing, drawing the parts stretched,
// tiled or left out, and the shared image-drawing helpers.
#include "ox3k/gui/gui_style.h"

#include "ox3k/gfx/a_anim.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "gui_draw_fixture.h"
#include "log_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Props = std::map<std::string, std::string>;

// A 9 x 9 skin of 3 x 3 cells. A pixel's red tells its cell (TL T TR / L I R / BL B BR, read as
// the letters a..i), green and blue its column and row inside the cell.
u32 skinPixel(int x, int y)
{
    const u32 cell = static_cast<u32>(y / 3 * 3 + x / 3);
    return 0xFF000000u | (20 + cell * 25) << 16 | static_cast<u32>(x % 3 * 100) << 8 | static_cast<u32>(y % 3 * 100);
}

// A 10 x 10 picture whose pixel holds its own position (x in red, y in green) over blue 0x80.
u32 positionPixel(int x, int y) { return 0xFF000080u | static_cast<u32>(x) << 16 | static_cast<u32>(y) << 8; }

std::vector<u32> pixelsOf(int width, int height, u32 (*pixel)(int, int))
{
    std::vector<u32> argb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            argb.push_back(pixel(x, y));
    return argb;
}

// A graph server with an open frame, the engine's image manager holding "skin" (9 x 9), "grid"
// (10 x 10) and "wide" (30 x 12, white), and the engine's GUI server looking images up in it.
class StyleTest : public gui_testing::DrawTest {
protected:
    StyleTest()
    {
        addImage("skin", 9, 9, pixelsOf(9, 9, skinPixel));
        addImage("grid", 10, 10, pixelsOf(10, 10, positionPixel));
        addImage("wide", 30, 12, std::vector<u32>(30 * 12, 0xFFFFFFFF));
    }

    // A style filled from one script section.
    std::unique_ptr<GUI::Style> style(const Props& lines)
    {
        auto made = std::make_unique<GUI::Style>(server);
        made->BeginFillProperties();
        for (const auto& [name, value] : lines)
            made->Set(name, value);
        made->EndFillProperties();
        return made;
    }

    // Back-buffer pixels without alpha.
    u32 pixel(int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1)[0] & 0xFFFFFF; }

    // The skin's cells over the area, one text line per row: '.' for the black background, a..i
    // for a cell, upper case where the pixel shows the cell's own top-left texel.
    Lines cellArt(int x0, int y0, int width, int height)
    {
        const std::vector<u32> argb = gs.device().readBackBuffer(x0, y0, width, height);
        Lines art;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                const u32 p = argb[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF;
                const int red = static_cast<int>(p >> 16);
                if (red < 20) {
                    row += '.';
                    continue;
                }
                const char letter = static_cast<char>('a' + (red - 20 + 12) / 25);
                row += (p & 0xFFFF) == 0 ? static_cast<char>(letter - 'a' + 'A') : letter;
            }
            art.push_back(row);
        }
        return art;
    }

    testing_support::LogCapture log;
};

TEST(StyleFillType, KeywordsIgnoreCaseAndAnythingElseIsInvalid)
{
    const std::map<std::string, int> cases{{"none", GUI::FillNone}, {"STRETCH", GUI::FillStretch},
        {"Tile", GUI::FillTile}, {"", GUI::FillInvalid}, {"tiles", GUI::FillInvalid}, {"2", GUI::FillInvalid}};
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(GUI::parse_fill_type(text), kind) << text;
}

TEST_F(StyleTest, PartKindsAndTheirLogLines)
{
    using GUI::Style;
    struct Case {
        const char* name;
        Props lines;
        std::vector<int> edges; // left, top, right, bottom
        int fill;
        Lines logged;
    };
    const std::string edgeLine = "Style::MakeFromScript - invalid NAME = ''";
    const std::vector<Case> cases{
        {"global edges", {{"EdgeGlobal", "stretch"}, {"FillType", "tile"}, {"EdgeLeft", "tile"}}, {2, 2, 2, 2}, 3, {}},
        {"nothing given", {}, {1, 1, 1, 1}, 1,
            {edgeLine, edgeLine, edgeLine, edgeLine, "Style::MakeFromScript - invalid FillType = ''"}},
        {"invalid global", {{"EdgeGlobal", "wavy"}, {"EdgeTop", "tile"}, {"FillType", "none"}}, {1, 1, 1, 1}, 1,
            {"Style::MakeFromScript - invalid EdgeType = 'wavy'"}},
        {"single edges",
            {{"EdgeLeft", "TILE"}, {"EdgeTop", "stretch"}, {"EdgeRight", "bogus"}, {"EdgeBottom", "none"},
                {"FillType", "Stretch"}},
            {3, 2, 1, 1}, 2, {"Style::MakeFromScript - invalid NAME = 'bogus'"}},
    };
    for (const Case& c : cases) {
        Props lines = c.lines;
        lines["Image"] = "skin";
        const Lines before = log.messages();
        const auto made = style(lines);
        const Lines after = log.messages();
        EXPECT_EQ(Lines(after.begin() + static_cast<long>(before.size()), after.end()),
            Lines(c.logged.begin(), c.logged.end()))
            << c.name;
        for (int edge = 0; edge < Style::kEdgeCount; ++edge)
            EXPECT_EQ(made->GetEdgeKind(static_cast<Style::Edge>(edge)), c.edges[static_cast<std::size_t>(edge)])
                << c.name << " edge " << edge;
        EXPECT_EQ(made->GetFillKind(), c.fill) << c.name;
    }
}

TEST_F(StyleTest, RectanglesOfPartsLeftOutAreNotRead)
{
    using GUI::Style;
    const auto made = style({{"Image", "skin"}, {"EdgeLeft", "tile"}, {"EdgeTop", "none"}, {"EdgeRight", "stretch"},
        {"EdgeBottom", "none"}, {"FillType", "none"}, {"TopLeft", "0 0 8 4"}, {"TopRight", "1 2 10 6"},
        {"BottomLeft", "0 0 12 5"}, {"BottomRight", "0 0 12"}, {"Left", "3 4 5 6"}, {"Top", "1 1 1 1"},
        {"Right", "-2"}, {"Bottom", "1 1 1 1"}, {"Interior", "1 1 1 1"}});
    EXPECT_EQ(made->GetImage(), images.GetImage("skin"));
    const std::map<Style::Part, aRect16> expected{{Style::PartTopLeft, {0, 0, 8, 4}},
        {Style::PartTopRight, {1, 2, 10, 6}}, {Style::PartBottomLeft, {0, 0, 12, 5}},
        {Style::PartBottomRight, {0, 0, 12, 0}}, {Style::PartLeft, {3, 4, 5, 6}}, {Style::PartTop, {}},
        {Style::PartRight, {-2, 0, 0, 0}}, {Style::PartBottom, {}}, {Style::PartInterior, {}}};
    for (const auto& [part, rect] : expected)
        EXPECT_EQ(made->GetPartRect(part), rect) << "part " << part;
    EXPECT_EQ(made->GetMinWidth(), 24u);  // max(8 + 10, 12 + 12)
    EXPECT_EQ(made->GetMinHeight(), 9u);  // max(4 + 5, 6 + 0)
}

TEST_F(StyleTest, AutoSliceCutsAThreeByThreeGrid)
{
    using GUI::Style;
    struct Case {
        const char* slice;
        const char* image;
        aRect16 topLeft, topRight, interior, bottomRight;
    };
    const std::vector<Case> cases{
        {"0 0 100 50", "skin", {0, 0, 33, 16}, {66, 0, 33, 16}, {33, 16, 33, 16}, {66, 32, 33, 16}},
        {"5 7 9 10", "skin", {5, 7, 3, 3}, {11, 7, 3, 3}, {8, 10, 3, 3}, {11, 13, 3, 3}},
        {"all", "wide", {0, 0, 10, 4}, {20, 0, 10, 4}, {10, 4, 10, 4}, {20, 8, 10, 4}},
        {"ALL", "skin", {0, 0, 3, 3}, {6, 0, 3, 3}, {3, 3, 3, 3}, {6, 6, 3, 3}},
        // Nothing to measure: every part is empty.
        {"all", "unknown", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // The part properties lose against the slice, whatever the kinds.
        const auto made = style({{"Image", c.image}, {"AutoSlice", c.slice}, {"EdgeGlobal", "tile"},
            {"FillType", "stretch"}, {"TopLeft", "1 1 1 1"}, {"Interior", "1 1 1 1"}});
        EXPECT_EQ(made->GetPartRect(Style::PartTopLeft), c.topLeft) << c.slice << " " << c.image;
        EXPECT_EQ(made->GetPartRect(Style::PartTopRight), c.topRight) << c.slice << " " << c.image;
        EXPECT_EQ(made->GetPartRect(Style::PartInterior), c.interior) << c.slice << " " << c.image;
        EXPECT_EQ(made->GetPartRect(Style::PartBottomRight), c.bottomRight) << c.slice << " " << c.image;
        EXPECT_EQ(made->GetEdgeKind(Style::EdgeTop), GUI::FillTile);
    }
    EXPECT_TRUE(log.has("GUI::Server::GetImage - image \"unknown\" not found!"));
}

TEST_F(StyleTest, StyleSectionsOfAScriptBecomeStyles)
{
    testing_support::writeFile(dir / "main.agui",
        "style Frame\n{\nImage skin\nAutoSlice all\nEdgeGlobal tile\nFillType stretch\n}\n");
    server->load(dir / "main.agui");
    GUI::Style* frame = server->GetStyle("FRAME");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetImage(), images.GetImage("skin"));
    EXPECT_EQ(frame->GetPartRect(GUI::Style::PartBottomRight), (aRect16{6, 6, 3, 3}));
    EXPECT_EQ(frame->GetFillKind(), GUI::FillStretch);
}

TEST_F(StyleTest, NinePartsAreStretchedTiledOrLeftOut)
{
    struct Case {
        const char* name;
        Props kinds;
        u16 width, height;
        Lines art; // the area (0, 0, 12, 10); the style is drawn at (1, 1)
    };
    const std::vector<Case> cases{
        {"stretched", {{"EdgeGlobal", "stretch"}, {"FillType", "stretch"}}, 10, 8,
            {"............", ".AaaBbbbCcc.", ".aaabbbbccc.", ".aaabbbbccc.", ".DddEeeeFff.", ".dddeeeefff.",
                ".GggHhhhIii.", ".ggghhhhiii.", ".ggghhhhiii.", "............"}},
        // Whole tiles from the part's top-left, the last one cut.
        {"tiled", {{"EdgeGlobal", "tile"}, {"FillType", "tile"}}, 10, 8,
            {"............", ".AaaBbbBCcc.", ".aaabbbbccc.", ".aaabbbbccc.", ".DddEeeEFff.", ".dddeeeefff.",
                ".GggHhhHIii.", ".ggghhhhiii.", ".ggghhhhiii.", "............"}},
        {"no edges", {{"EdgeGlobal", "none"}, {"FillType", "stretch"}}, 10, 8,
            {"............", ".Aaa....Ccc.", ".aaa....ccc.", ".aaa....ccc.", "....Eeee....", "....eeee....",
                ".Ggg....Iii.", ".ggg....iii.", ".ggg....iii.", "............"}},
        {"no interior", {{"EdgeGlobal", "tile"}, {"FillType", "none"}}, 10, 8,
            {"............", ".AaaBbbBCcc.", ".aaabbbbccc.", ".aaabbbbccc.", ".Ddd....Fff.", ".ddd....fff.",
                ".GggHhhHIii.", ".ggghhhhiii.", ".ggghhhhiii.", "............"}},
        {"mixed edges",
            {{"EdgeLeft", "none"}, {"EdgeTop", "tile"}, {"EdgeRight", "stretch"}, {"EdgeBottom", "none"},
                {"FillType", "none"}},
            10, 8,
            {"............", ".AaaBbbBCcc.", ".aaabbbbccc.", ".aaabbbbccc.", "........Fff.", "........fff.",
                ".Ggg....Iii.", ".ggg....iii.", ".ggg....iii.", "............"}},
        // Narrower than the two top corners: no top or bottom edge and no interior, the
        // right-hand corners over the left-hand ones.
        {"narrow", {{"EdgeGlobal", "tile"}, {"FillType", "tile"}}, 5, 8,
            {"............", ".AaCcc......", ".aaccc......", ".aaccc......", ".DdFff......", ".ddfff......",
                ".GgIii......", ".ggiii......", ".ggiii......", "............"}},
    };
    for (const Case& c : cases) {
        Props lines = c.kinds;
        lines["Image"] = "skin";
        lines["AutoSlice"] = "all";
        const auto made = style(lines);
        startFrame();
        made->Draw({1, 1, c.width, c.height}, 0xFFFFFFFF);
        EXPECT_EQ(cellArt(0, 0, 12, 10), c.art) << c.name;
    }
}

TEST_F(StyleTest, TilingRepeatsTheSourceFromTheTargetsTopLeft)
{
    const aImage* grid = images.GetImage("grid");
    struct Case {
        aRect16 source, target;
    };
    const std::vector<Case> cases{
        {{0, 0, 10, 10}, {2, 3, 25, 12}}, // tiles at x 2, 12, 22 (5 wide), rows 10 and 2 high
        {{2, 3, 4, 5}, {0, 0, 9, 7}},
        {{0, 0, 10, 10}, {5, 5, 3, 2}}, // smaller than one tile
    };
    for (const Case& c : cases) {
        startFrame();
        GUI::draw_image_tiled(grid, c.source, c.target, 0xFFFFFFFF);
        const std::vector<u32> shown = gs.device().readBackBuffer(0, 0, 40, 20);
        int wrong = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const int tx = x - c.target.x, ty = y - c.target.y;
                const bool inside = tx >= 0 && ty >= 0 && tx < c.target.width && ty < c.target.height;
                const u32 expected = inside
                    ? positionPixel(c.source.x + tx % c.source.width, c.source.y + ty % c.source.height) & 0xFFFFFF
                    : 0;
                if ((shown[static_cast<std::size_t>(y * 40 + x)] & 0xFFFFFF) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " for target " << c.target.x << "," << c.target.y;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A source or part of no width or height once made the tiling loop step by zero for ever.
TEST_F(StyleTest, EmptySourcesDrawNothingAndEnd)
{
    const aImage* grid = images.GetImage("grid");
    for (const aRect16& source : {aRect16{0, 0, 0, 10}, aRect16{0, 0, 10, 0}, aRect16{3, 3, 0, 0}}) {
        GUI::draw_image_tiled(grid, source, {0, 0, 25, 12}, 0xFFFFFFFF);
        GUI::draw_image_scaled(grid, source, {0, 0, 25, 12}, 0xFFFFFFFF);
    }
    GUI::draw_image_tiled(grid, {0, 0, 10, 10}, {0, 0, 0, 12}, 0xFFFFFFFF);
    // Only the corners are given: every tiled or stretched edge and the interior are empty.
    for (const char* kind : {"tile", "stretch"}) {
        const auto made = style({{"Image", "skin"}, {"EdgeGlobal", kind}, {"FillType", kind}});
        made->Draw({0, 0, 30, 20}, 0xFFFFFFFF);
    }
    EXPECT_EQ(gs.device().readBackBuffer(0, 0, 30, 20), std::vector<u32>(30 * 20, 0xFF000000));
}

TEST_F(StyleTest, AlphaZeroDrawsNothing)
{
    const aImage* grid = images.GetImage("grid");
    aSprite sprite;
    const aRect16 frame{0, 0, 10, 10};
    sprite.addFrame(1, grid, &frame);
    const auto made = style({{"Image", "skin"}, {"AutoSlice", "all"}, {"EdgeGlobal", "tile"}, {"FillType", "tile"}});
    for (const u32 colour : {0x00FFFFFFu, 0xFFFFFFFFu}) {
        startFrame();
        GUI::draw_image_scaled(grid, frame, {0, 0, 10, 10}, colour);
        GUI::draw_anim_frame(&sprite, {10, 0, 10, 10}, colour);
        GUI::draw_image_tiled(grid, frame, {20, 0, 10, 10}, colour);
        made->Draw({30, 0, 10, 10}, colour);
        const bool drawn = colour >> 24 != 0;
        for (int x : {0, 10, 20, 30})
            EXPECT_EQ(pixel(x + 5, 5) != 0, drawn) << std::hex << colour << " at " << x;
    }
    // Without an image or animation nothing is drawn either, and nothing fails.
    GUI::draw_image_scaled(nullptr, frame, {0, 0, 10, 10}, 0xFFFFFFFF);
    GUI::draw_anim_frame(nullptr, {0, 0, 10, 10}, 0xFFFFFFFF);
    GUI::draw_image_tiled(nullptr, frame, {0, 0, 10, 10}, 0xFFFFFFFF);
    style({{"Image", "unknown"}})->Draw({0, 0, 10, 10}, 0xFFFFFFFF);
}

TEST_F(StyleTest, ScaledDrawingFitsTheSourceToTheTarget)
{
    const aImage* grid = images.GetImage("grid");
    // The source 2..5 x 4..5 (4 x 2) doubled onto 8 x 4 at (10, 20), tinted to keep only red.
    GUI::draw_image_scaled(grid, {2, 4, 4, 2}, {10, 20, 8, 4}, 0xFFFF0000);
    EXPECT_EQ(pixel(10, 20), 0x020000u);
    EXPECT_EQ(pixel(17, 23), 0x050000u);
    EXPECT_EQ(pixel(9, 20), 0u);
    EXPECT_EQ(pixel(18, 23), 0u);

    // The animation's current frame (3 x 3 at 6, 6) stretched onto 6 x 6.
    aSprite sprite;
    const aRect16 first{0, 0, 2, 2}, second{6, 6, 3, 3};
    sprite.addFrame(1, grid, &first);
    sprite.addFrame(1, grid, &second);
    sprite.setFrame(1, 0);
    GUI::draw_anim_frame(&sprite, {30, 30, 6, 6}, 0xFFFFFFFF);
    EXPECT_EQ(pixel(30, 30), positionPixel(6, 6) & 0xFFFFFF);
    EXPECT_EQ(pixel(35, 35), positionPixel(8, 8) & 0xFFFFFF);
    EXPECT_EQ(pixel(36, 36), 0u);
}

TEST_F(StyleTest, SetImageRefKeepsItsOwnHandle)
{
    aImage* grid = images.GetImage("grid");
    std::unique_ptr<aImage> slot;
    aRect16 rect{7, 7, 7, 7};

    GUI::set_image_ref(grid, nullptr, nullptr, &rect);
    GUI::set_image_ref(grid, nullptr, &slot, nullptr);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(rect, (aRect16{7, 7, 7, 7}));

    const long shares = grid->shareCount();
    GUI::set_image_ref(grid, nullptr, &slot, &rect);
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot.get(), grid);
    EXPECT_EQ(grid->shareCount(), shares + 1);
    EXPECT_EQ(rect, (aRect16{0, 0, 10, 10}));

    // The same manager image again: a fresh copy in place of the old one.
    GUI::set_image_ref(grid, nullptr, &slot, &rect);
    EXPECT_EQ(grid->shareCount(), shares + 1);

    // The held handle itself is kept, not freed and copied.
    aImage* held = slot.get();
    const aRect16 part{1, 2, 3, 4};
    GUI::set_image_ref(held, &part, &slot, &rect);
    EXPECT_EQ(slot.get(), held);
    EXPECT_EQ(rect, part);

    GUI::set_image_ref(nullptr, nullptr, &slot, &rect);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(grid->shareCount(), shares);
    EXPECT_EQ(rect, (aRect16{0, 0, 3, 4}));
}

} // namespace
