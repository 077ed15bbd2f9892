// The attic of Wren Lane, played in the game program: a new game's parlour, the hatch in its
// ceiling opened, the attic's four boxes lying strewn over the floorboards and the shapes they
// left on the wall behind the rack. The hatbox carried over the trunk's place shows the trunk's
// faint copy there and, dropped, goes back to the floor; the tea chest held below its place shows
// its own copy and is dropped there; the rest are carried to their places one by one. With the
// fourth on the rack the case's event fires and its note shows; the panel's Back leads out. The
// room offers no Solve.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelAttic : public WrenLaneSession {
public:
    // The attic completed from the frame it is entered, the tutorial tips off: Dr. Orvek's first
    // note there closed, each box set in its place on the rack and the case's message of it
    // closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kRestX, kRestY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        for (const Box& box : kBoxes)
            setInPlace(script, box);
        script.stay(kRestX, kRestY, framesOf(0.8));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The hatch in the parlour's ceiling, on its boards (its pull cord below them is too thin to
    // take a click).
    static constexpr int kHatchX = 260, kHatchY = 22;
    // The room is drawn 179 to the right of its picture. Each box as its objects.ini lays it out:
    // its size, where it lies on the floor and where it stands on the rack (its foot on the
    // plank's top at y 400). A box is held by its middle.
    static constexpr int kRoomX = 179, kRackTop = 400;
    struct Box {
        const char* name;
        int width, height, floorX, floorY, placeX;
        int floorMiddleX() const { return kRoomX + floorX + width / 2; }
        int floorMiddleY() const { return floorY + height / 2; }
        int placeMiddleX() const { return kRoomX + placeX + width / 2; }
        int placeTop() const { return kRackTop - height; }
        int placeMiddleY() const { return kRackTop - height / 2; }
    };
    static constexpr Box kTrunk{"trunk", 190, 104, 300, 620, 80}, kTeaChest{"tea chest", 128, 136, 90, 520, 300},
                         kHatbox{"hatbox", 112, 88, 560, 500, 460}, kCrate{"crate", 150, 96, 620, 640, 606};
    static constexpr std::array<Box, 4> kBoxes{kTrunk, kTeaChest, kHatbox, kCrate};
    // Where the pointer rests for the screenshots: high on the roof, away from every box.
    static constexpr int kRestX = 250, kRestY = 40;

    // A point of a box's own face, away from its straps, marks and edges (relative to its
    // top-left corner): the trunk's green canvas, the chest's plywood, the hatbox's lid band, the
    // crate's top slat.
    static std::array<int, 2> faceOf(const Box& box)
    {
        if (box.width == kTrunk.width)
            return {22, 70};
        if (box.width == kTeaChest.width)
            return {20, 24};
        if (box.width == kHatbox.width)
            return {56, 28};
        return {40, 12};
    }
    static std::array<int, 3> onFloor(const Shot& shot, const Box& box)
    {
        const auto [x, y] = faceOf(box);
        return meanAt(shot, kRoomX + box.floorX + x, box.floorY + y);
    }
    static std::array<int, 3> onRack(const Shot& shot, const Box& box)
    {
        const auto [x, y] = faceOf(box);
        return meanAt(shot, kRoomX + box.placeX + x, box.placeTop() + y);
    }
    // Each box's face as painted: the trunk green, the chest pale plywood, the hatbox's band rose,
    // the crate mid brown.
    static bool looksLike(const Box& box, std::array<int, 3> c)
    {
        const auto [r, g, b] = c;
        if (box.width == kTrunk.width)
            return g > r + 15 && g > b + 8 && g > 50;
        if (box.width == kTeaChest.width)
            return r > 170 && g > 130 && r > b + 60;
        if (box.width == kHatbox.width)
            return r > 150 && r > g + 60 && b > g;
        return r > 120 && r > b + 60 && r < 200;
    }
    // The wall's patch where a box stood: deep, unfaded brown, darker than any box's face.
    static bool patch(std::array<int, 3> c) { return c[0] < 110 && c[0] > c[2] + 20 && c[1] < 90; }
    // The floorboards: warm brown, no green, not pale.
    static bool floorboards(std::array<int, 3> c) { return c[0] > c[2] + 25 && c[1] < c[0] && c[0] < 170; }

    // From the new game's parlour up through the hatch: Dr. Orvek's first note there (screenshot
    // 3), closed.
    static void enterTheAttic(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kHatchX, kHatchY, 1.6);
        script.screenshot(kRestX, kRestY);                             // 3: the first note
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }
    // The box taken up from the floor and carried to a point over a few frames.
    static void carry(InputScript& script, const Box& box, int x, int y)
    {
        clickAndWait(script, box.floorMiddleX(), box.floorMiddleY(), 0.2);
        script.stay((box.floorMiddleX() + x) / 2, (box.floorMiddleY() + y) / 2, 3);
        script.stay(x, y, 5);
    }
    // The box carried onto the middle of its place and dropped there.
    static void setInPlace(InputScript& script, const Box& box)
    {
        carry(script, box, box.placeMiddleX(), box.placeMiddleY());
        clickAndWait(script, box.placeMiddleX(), box.placeMiddleY(), 0.3);
    }

    void expectCleanLog(const std::string& log, const std::vector<std::string>& events)
    {
        for (const char* fault : {"Error", "not exist", "has no", "Not find", "not find", "AtticRoomPuzzle"})
            EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
        EXPECT_EQ(storyEvents(log), events) << log;
        EXPECT_EQ(tipsShown(log), kParlourTips);
    }
};

// In the item locator's tour, the attic is completed by play.
const TourStopRegistration kAtticTourStop({"Attic", &CindrelAttic::completeFromEntry, 0});

TEST_F(CindrelAttic, EachBoxCarriedBackToItsPlaceOnTheRackThenBackToTheParlour)
{
    InputScript script;
    enterTheAttic(script);
    script.screenshot(kRestX, kRestY);                                 // 4: entered
    // The hatbox held over the trunk's place: the trunk's faint copy shows there.
    carry(script, kHatbox, kTrunk.placeMiddleX(), kTrunk.placeMiddleY() + 80);
    script.screenshot(kTrunk.placeMiddleX(), kTrunk.placeMiddleY() + 80); // 5: the wrong place
    // Dropped there, it goes back to the floor.
    clickAndWait(script, kTrunk.placeMiddleX(), kTrunk.placeMiddleY() + 80, 0.2);
    script.screenshot(kRestX, kRestY);                                 // 6: back on the floor
    // The tea chest held just below its place, its faint copy above it, and dropped there.
    const int belowX = kTeaChest.placeMiddleX(), belowY = kRackTop + 40;
    carry(script, kTeaChest, belowX, belowY);
    script.screenshot(belowX, belowY);                                 // 7: its own place
    clickAndWait(script, belowX, belowY, 0.3);
    script.screenshot(kRestX, kRestY);                                 // 8: the chest on the rack
    // The other three, each onto the middle of its place.
    for (const Box& box : {kTrunk, kHatbox, kCrate})
        setInPlace(script, box);
    // The last one set: the case's note shows.
    script.stay(kRestX, kRestY, framesOf(0.8));
    script.screenshot(kRestX, kRestY);                                 // 9: the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kRestX, kRestY);                                 // 10: all four on the rack
    clickAndWait(script, kBackX, kBackY, 1.0);
    script.screenshot(kRestX, kRestY);                                 // 11: the parlour again
    quitTheGame(script);
    const std::string log = play(script);

    expectCleanLog(log, {"Opening", "AtticTidied"});
    const std::size_t in = log.find("CInvestigation. Room 'Attic'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenParlour'", in), std::string::npos) << log;

    const Shot firstNote = shot(3), entered = shot(4), wrong = shot(5), back = shot(6), held = shot(7), chest = shot(8),
               note = shot(9), done = shot(10), parlour = shot(11);
    for (const Shot* s : {&firstNote, &entered, &wrong, &back, &held, &chest, &note, &done, &parlour})
        ASSERT_TRUE(s->whole());
    // Dr. Orvek's first note over the floor as he climbs in.
    EXPECT_GT(firstNote.differing(entered, 200, 560, 1000, 700), 5000);
    // Entered: every box on the floor, every place an empty patch on the wall.
    for (const Box& box : kBoxes) {
        SCOPED_TRACE(box.name);
        EXPECT_TRUE(looksLike(box, onFloor(entered, box)));
        EXPECT_TRUE(patch(onRack(entered, box)));
    }
    // The hatbox over the trunk's place: the trunk's faint copy there, the patch showing through
    // it (greener than the patch, darker than the trunk); the hatbox gone from the floor.
    const auto ghost = onRack(wrong, kTrunk), trunk = onFloor(entered, kTrunk), bare = onRack(entered, kTrunk);
    EXPECT_FALSE(patch(ghost));
    EXPECT_GT(ghost[1] - ghost[0], bare[1] - bare[0] + 10);
    EXPECT_LT(ghost[1], trunk[1] + 40);
    EXPECT_TRUE(floorboards(onFloor(wrong, kHatbox)));
    // Dropped there: the hatbox back on the floor, the trunk's place empty again.
    EXPECT_TRUE(looksLike(kHatbox, onFloor(back, kHatbox)));
    EXPECT_TRUE(patch(onRack(back, kTrunk)));
    EXPECT_TRUE(looksLike(kTrunk, onFloor(back, kTrunk)));
    // The tea chest held below its place: its faint copy in the place, between the patch and
    // the plywood; dropped, the chest stands there.
    const auto chestGhost = onRack(held, kTeaChest);
    EXPECT_FALSE(patch(chestGhost));
    EXPECT_FALSE(looksLike(kTeaChest, chestGhost));
    EXPECT_GT(chestGhost[0], onRack(entered, kTeaChest)[0] + 30);
    EXPECT_TRUE(looksLike(kTeaChest, onRack(chest, kTeaChest)));
    EXPECT_TRUE(floorboards(onFloor(chest, kTeaChest)));
    EXPECT_TRUE(patch(onRack(chest, kTrunk)));
    // The note over the room at the end; then every box on the rack and the floor bare.
    EXPECT_GT(note.differing(done, 200, 560, 1000, 700), 5000);
    for (const Box& box : kBoxes) {
        SCOPED_TRACE(box.name);
        EXPECT_TRUE(looksLike(box, onRack(done, box)));
        EXPECT_TRUE(floorboards(onFloor(done, box)));
    }
    // Back in the parlour.
    EXPECT_GT(parlour.differing(done, 300, 300, 900, 700), 100000);
}

} // namespace
} // namespace game_testing
