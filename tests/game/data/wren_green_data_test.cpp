// The village green at the end of Wren Lane (the room "Rooms/WrenGreen") as its room loads its
// pictures from the built demo data: painted as the other rooms are, in soft shades and leaves,
// not as a mosaic of square blocks of one colour each, one beside the other.
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "demo_scene.h"
#include "room_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using game_testing::Lines;
using game_testing::listLines;

const std::string kGreen = "WrenGreen";

class WrenGreenDataTest : public game_testing::DemoSceneTest {
protected:
    WrenGreenDataTest()
    {
        game_testing::queueRoomFiles(hub, game_testing::RoomFolders(kGreen), kGreen);
        game_testing::loadAll(hub);
    }
};

// The share of a picture's visible pixels that lie in a mosaic of k x k blocks on the k grid: a
// block of one colour all over, at least three of whose four neighbours are blocks of one colour
// too, each another. A plain stretch of one colour is no mosaic (its blocks are alike), nor is a
// shape's edge (the blocks it crosses are not of one colour).
double mosaicShare(aImage& picture, int k)
{
    const int columns = picture.width() / k, rows = picture.height() / k;
    std::vector<std::optional<u32>> blocks(static_cast<std::size_t>(columns * rows));
    for (int by = 0; by < rows; ++by)
        for (int bx = 0; bx < columns; ++bx) {
            const u32 first = picture.getPixel(bx * k, by * k);
            bool plain = (first >> 24) != 0;
            for (int y = by * k; plain && y < by * k + k; ++y)
                for (int x = bx * k; plain && x < bx * k + k; ++x)
                    plain = picture.getPixel(x, y) == first;
            if (plain)
                blocks[static_cast<std::size_t>(by * columns + bx)] = first;
        }
    const auto block = [&](int bx, int by) -> std::optional<u32> {
        if (bx < 0 || by < 0 || bx >= columns || by >= rows)
            return std::nullopt;
        return blocks[static_cast<std::size_t>(by * columns + bx)];
    };
    long mosaic = 0, visible = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            visible += (picture.getPixel(x, y) >> 24) != 0 ? 1 : 0;
    for (int by = 0; by < rows; ++by)
        for (int bx = 0; bx < columns; ++bx) {
            const std::optional<u32> here = block(bx, by);
            if (!here)
                continue;
            int others = 0;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const std::optional<u32> there = block(bx + dx, by + dy);
                others += there && *there != *here ? 1 : 0;
            }
            mosaic += others >= 3 ? k * k : 0;
        }
    return visible > 0 ? static_cast<double>(mosaic) / static_cast<double>(visible) : 0.0;
}

// Every picture of the green, the green itself and each thing on it: at no block size from 4
// pixels up does a mosaic of blocks take more than one visible pixel in a hundred (leaves, a
// hedge or panes painted in blocks of 5, 6 or 9 take most of their picture).
TEST_F(WrenGreenDataTest, EveryPictureOfTheGreenIsPaintedWithoutSquareBlocks)
{
    int pictures = 0;
    for (const std::string& line : listLines("gamedata:_Locations/Rooms/WrenGreen/Images/_images.list")) {
        const std::string name = line.substr(0, line.find('.'));
        SCOPED_TRACE(name);
        aImage* picture = hub.GetImageManager()->GetImage(name, kGreen);
        ASSERT_NE(picture, nullptr);
        aImage::LockedRect locked;
        ASSERT_TRUE(picture->lock(locked, nullptr, true));
        picture->unlock();
        ++pictures;
        for (int k = 4; k <= 16; ++k)
            EXPECT_LT(mosaicShare(*picture, k), 0.01) << "blocks of " << k;
    }
    EXPECT_GE(pictures, 12);
    EXPECT_EQ(logged(), Lines{});
}

} // namespace
