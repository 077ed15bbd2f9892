// The inventory strip's arithmetic, headless: cells fitted to the area, the layout with its
// pull-back, the arrows, the scroll jump of an added item, the panel's scroll commands and the
// slide back at fixed time steps, and where takes and drops land.
#include "spygame/model/inventory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

aRect16 Area(u16 width)
{
    aRect16 area;
    area.set(100, 700, width, 50);
    return area;
}

// A strip of five cells (area 100..349, first cell at 123) with the scroll index set.
CInventoryStrip FiveCells(u32 scrollIndex, std::size_t itemCount)
{
    CInventoryStrip strip;
    strip.Fit(Area(249));
    strip.SetScroll(scrollIndex, 0);
    strip.Layout(itemCount);
    return strip;
}

TEST(InventoryStripTest, FitsWholeCellsWithTheSparePixelsSharedOnBothSides)
{
    struct Case {
        u16 width;
        int cells;
        int firstCellX;
    };
    const Case cases[] = {
        {250, 6, 103}, // 246 / 41 = 6, nothing left over
        {249, 5, 123}, // 245 / 41 = 5, 40 left over, half of it 20
        {45, 1, 103},  // one cell exactly
        {44, 0, 123},  // 40 pixels: no cell
        {4, 0, 103},
        {0, 0, 101},   // no area: no cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        CInventoryStrip strip;
        strip.Fit(Area(c.width));
        EXPECT_EQ(strip.GetCellCount(), c.cells);
        EXPECT_EQ(strip.GetFirstCellX(), c.firstCellX);
    }
}

TEST(InventoryStripTest, LayoutPullsTheScrollIndexBackLeavingAtMostOneEmptyCell)
{
    struct Case {
        u32 index;
        std::size_t items;
        u32 kept;
        std::size_t firstDrawn, endDrawn;
        bool left, right;
    };
    const Case cases[] = {
        {2, 6, 2, 2, 6, true, false},  // one empty cell at the end is allowed
        {2, 5, 0, 0, 5, false, false}, // two are not: pulled back to the start
        {3, 6, 1, 1, 6, true, false},  // pulled back to count - cells
        {0, 7, 0, 0, 5, false, true},
        {1, 7, 1, 1, 6, true, true},
        {2, 7, 2, 2, 7, true, false},
        {4, 2, 0, 0, 2, false, false},
        {0, 0, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << ", " << c.items << " items");
        const CInventoryStrip strip = FiveCells(c.index, c.items);
        EXPECT_EQ(strip.GetScrollIndex(), c.kept);
        EXPECT_EQ(strip.GetFirstDrawn(), c.firstDrawn);
        EXPECT_EQ(strip.GetEndDrawn(), c.endDrawn);
        EXPECT_EQ(strip.LeftArrowVisible(), c.left);
        EXPECT_EQ(strip.RightArrowVisible(c.items), c.right);
    }
}

// Once nothing taken from the strip is on its way back, the strip closes up: no cell at its end
// stays empty while things hide on its left. A strip that shows its things, or is still short of
// them, keeps its place; a slide in progress goes on.
TEST(InventoryStripTest, ClosingUpLeavesNoEmptyCellAtTheEndWhileThingsHideOnTheLeft)
{
    struct Case {
        u32 index;
        std::size_t items;
        u32 kept;
        bool left;
    };
    const Case cases[] = {
        {2, 6, 1, true},   // one empty cell at the end: the strip moves back by one
        {1, 5, 0, false},  // five things in five cells: all in view
        {2, 7, 2, true},   // the strip full to its end stays
        {0, 3, 0, false},  // a strip short of things stays at the start
        {1, 7, 1, true},   // things hidden on both sides: it stays
        {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << ", " << c.items << " items");
        CInventoryStrip strip = FiveCells(c.index, c.items);
        strip.CloseUp(c.items);
        strip.Layout(c.items);
        EXPECT_EQ(strip.GetScrollIndex(), c.kept);
        EXPECT_EQ(strip.LeftArrowVisible(), c.left);
        EXPECT_LE(strip.GetEndDrawn() - strip.GetFirstDrawn(), c.items);
    }
    // A slide to the right in progress keeps its offset: the strip stands full to its end.
    CInventoryStrip strip = FiveCells(1, 7);
    ASSERT_TRUE(strip.ScrollRight(7));
    strip.CloseUp(7);
    EXPECT_EQ(strip.GetScrollIndex(), 2u);
    EXPECT_EQ(strip.GetScrollOffset(), 41.0f);
}

TEST(InventoryStripTest, PlacesItemsCellByCellCentredInTheAreasHeight)
{
    const CInventoryStrip strip = FiveCells(1, 7);
    EXPECT_FLOAT_EQ(strip.ItemX(1), 123);
    EXPECT_FLOAT_EQ(strip.ItemX(2), 164);
    EXPECT_FLOAT_EQ(strip.ItemX(5), 287);
    EXPECT_FLOAT_EQ(strip.ItemY(30), 710);
    EXPECT_FLOAT_EQ(strip.ItemY(31), 709);  // (50 - 31) >> 1 = 9
    EXPECT_FLOAT_EQ(strip.ItemY(60), 695);  // taller than the area: -5
}

TEST(InventoryStripTest, AnAddedItemScrollsIntoTheLastCell)
{
    struct Case {
        u32 index;
        std::size_t itemsAfter;
        u32 expected;
    };
    const Case cases[] = {
        {0, 7, 2}, // the seventh item in five cells: index 2, the new item in the last cell
        {0, 5, 0}, // still in view
        {0, 6, 1},
        {3, 8, 3}, // already shows the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << ", " << c.itemsAfter << " items");
        CInventoryStrip strip;
        strip.Fit(Area(249));
        strip.SetScroll(c.index, -20);
        strip.Added(c.itemsAfter);
        strip.Layout(c.itemsAfter);
        EXPECT_EQ(strip.GetScrollIndex(), c.expected);
        EXPECT_EQ(strip.GetScrollOffset(), 0.0f);
        EXPECT_FALSE(strip.RightArrowVisible(c.itemsAfter));
    }
}

TEST(InventoryStripTest, TheArrowsScrollOnlyWhenThereIsSomethingOnTheirSide)
{
    // Index 1, five cells, six items: 1 + 5 is not below 6, so the right arrow does nothing.
    CInventoryStrip strip = FiveCells(1, 6);
    EXPECT_FALSE(strip.ScrollRight(6));
    EXPECT_EQ(strip.GetScrollIndex(), 1u);
    EXPECT_EQ(strip.GetScrollOffset(), 0.0f);

    // Index 0: the left arrow does nothing.
    strip = FiveCells(0, 6);
    EXPECT_FALSE(strip.ScrollLeft());
    EXPECT_EQ(strip.GetScrollIndex(), 0u);

    // Right: the strip jumps a cell and the item leaving on the left is still laid out.
    EXPECT_TRUE(strip.ScrollRight(6));
    strip.Layout(6);
    EXPECT_EQ(strip.GetScrollIndex(), 1u);
    EXPECT_EQ(strip.GetScrollOffset(), 41.0f);
    EXPECT_EQ(strip.GetFirstDrawn(), 0u);
    EXPECT_EQ(strip.GetEndDrawn(), 6u);
    EXPECT_FLOAT_EQ(strip.ItemX(0), 123);  // still where it was
    EXPECT_FLOAT_EQ(strip.ItemX(1), 164);

    // Left at once: back where it was, at rest.
    EXPECT_TRUE(strip.ScrollLeft());
    EXPECT_EQ(strip.GetScrollIndex(), 0u);
    EXPECT_EQ(strip.GetScrollOffset(), 0.0f);

    // Left from rest: the offset goes negative and the item coming in sits left of the first
    // cell.
    strip = FiveCells(1, 6);
    EXPECT_TRUE(strip.ScrollLeft());
    strip.Layout(6);
    EXPECT_EQ(strip.GetScrollIndex(), 0u);
    EXPECT_EQ(strip.GetScrollOffset(), -41.0f);
    EXPECT_EQ(strip.GetFirstDrawn(), 0u);
    EXPECT_EQ(strip.GetEndDrawn(), 6u);
    EXPECT_FLOAT_EQ(strip.ItemX(0), 82);
}

TEST(InventoryStripTest, AScrollSlidesBackAtThreeHundredPixelsPerSecond)
{
    CInventoryStrip strip = FiveCells(0, 7);
    ASSERT_TRUE(strip.ScrollRight(7));
    // 41 pixels at 300 px/s in steps of 1/30 s: 10 px a frame, at rest on the fifth frame.
    const float expected[] = {31, 21, 11, 1, 0};
    for (float offset : expected) {
        EXPECT_TRUE(strip.Animate(1.0f / 30));
        strip.Layout(7);
        EXPECT_NEAR(strip.GetScrollOffset(), offset, 1e-4);
    }
    EXPECT_EQ(strip.GetScrollOffset(), 0.0f);
    EXPECT_FALSE(strip.Animate(1.0f / 30));
    EXPECT_EQ(strip.GetFirstDrawn(), 1u);
    EXPECT_EQ(strip.GetEndDrawn(), 6u);

    // From the left it stops at exactly 0 too.
    ASSERT_TRUE(strip.ScrollLeft());
    EXPECT_TRUE(strip.Animate(0.1f));
    EXPECT_NEAR(strip.GetScrollOffset(), -11, 1e-4);
    EXPECT_TRUE(strip.Animate(0.1f));
    EXPECT_EQ(strip.GetScrollOffset(), 0.0f);
}

TEST(InventoryStripTest, DropsLandInTheCellUnderThePoint)
{
    // Five cells from 100 + 3 (the drop cells ignore the centring), index 1, seven items.
    const CInventoryStrip strip = FiveCells(1, 7);
    struct Case {
        i16 x, y;
        std::optional<std::size_t> index;
    };
    const Case cases[] = {
        {100, 710, 1},           // left of the first cell: at the scroll index
        {102, 710, 1},
        {103, 710, 1},
        {143, 710, 1},
        {144, 710, 2},
        {306, 710, 5},           // the last cell, 267..307
        {307, 710, 5},
        {308, 710, 6},           // beyond the last cell: after the last visible cell
        {346, 710, 6},
        {348, 710, 6},           // the area's last column
        {349, 710, std::nullopt}, // outside the area
        {99, 710, std::nullopt},
        {200, 699, std::nullopt},
        {200, 750, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(strip.DropIndex(c.x, c.y, 7), c.index);
    }
    // Beyond the last cell with nothing after it: appended.
    const CInventoryStrip full = FiveCells(2, 7);
    EXPECT_EQ(full.DropIndex(348, 710, 7), 7u);
    EXPECT_EQ(FiveCells(0, 0).DropIndex(200, 710, 0), 0u);
}

TEST(InventoryStripTest, TakesFindOnlyTheVisibleIconsUnderThePoint)
{
    const CInventoryStrip strip = FiveCells(1, 7);
    // Narrow icons, 20 pixels wide, each at its cell's x.
    std::vector<CInventoryStrip::IconSpan> icons;
    for (std::size_t i = 0; i < 7; ++i)
        icons.push_back({static_cast<int>(strip.ItemX(i)), 20});
    struct Case {
        i16 x, y;
        std::optional<std::size_t> index;
    };
    const Case cases[] = {
        {123, 700, 1},
        {142, 749, 1},            // the box spans the area's height
        {143, 710, std::nullopt}, // between two narrow icons
        {163, 710, std::nullopt},
        {164, 710, 2},
        {287, 710, 5},
        {100, 710, std::nullopt}, // the margin
        {90, 710, std::nullopt},  // outside the area, where item 0 would be
        {123, 699, std::nullopt},
        {123, 750, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(strip.TakeIndex(c.x, c.y, icons), c.index);
    }
    // Item 0 is out of view even where its box would hold the point.
    icons[0] = {123, 20};
    EXPECT_EQ(strip.TakeIndex(125, 710, icons), 1u);
}

} // namespace
