// The village notice board on Wren Street, played in the game program: a new game's parlour, out
// through the front door into the street, the notice board opened close up; the fete's poster
// leaning against the post and the lost cat's card on the flagstones carried onto the board and
// pinned on their pale patches; the folded jumble flyer and the card of the room to let picked up
// into the inventory, the card first dropped on the bricks beside the board (it goes back into
// the inventory), then both carried from the strip and pinned. The last one pinned fires the
// case's event and its note shows; the panel's Back leads out into the street. The room offers no
// Solve.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelNoticeBoard : public WrenLaneSession {
public:
    // The board completed from the frame the item locator enters it: Dr. Orvek's first note
    // closed, the poster and the card pinned, the folded two picked into the inventory and pinned
    // from it, the case's message closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(0.6));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        carry(script, kFete.takeX, kFete.takeY, kFete.dropX(), kFete.dropY());
        carry(script, kCat.takeX, kCat.takeY, kCat.dropX(), kCat.dropY());
        clickAndWait(script, kJumble.takeX, kJumble.takeY, 3.0);
        clickAndWait(script, kLet.takeX, kLet.takeY, 1.6);
        carry(script, kFirstCellX, kCellsY, kJumble.dropX(), kJumble.dropY());
        carry(script, kFirstCellX, kCellsY, kLet.dropX(), kLet.dropY());
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    using Colour = std::array<int, 3>;
    // The parlour's front door, and the notice board on the street's pavement.
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kBoardX = 467, kBoardY = 615;
    // The room is drawn 179 to the right of its picture.
    static constexpr int kRoomX = 179;
    // Each notice: where its pale patch lies on the cork (its pinned picture's top left, width
    // and height, in the room's picture), its paper there once pinned, and where the player
    // clicks it up on the screen with the colour it shows there while it lies there.
    struct Notice {
        const char* name;
        int x, y, width, height;
        Colour paper;
        int takeX, takeY;
        Colour lying;
        // The point of the screen the notice is dropped on: the middle of its top, 14 pixels
        // down, by which it hangs from the mouse.
        int dropX() const { return kRoomX + x + width / 2; }
        int dropY() const { return y + 14; }
        // A point of the patch clear of the pin, the motif and the writing: plain paper once
        // pinned, pale cork before.
        int plainX() const { return kRoomX + x + 8; }
        int plainY() const { return y + height - 6; }
    };
    // The fete's poster leaning against the left post, the lost cat's card on the flagstones at
    // the right, the jumble flyer and the card of the room to let folded small on the flagstones.
    inline static const Notice kFete{"fete", 340, 125, 120, 170, {232, 201, 76}, kRoomX + 74, 560, {205, 125, 44}};
    inline static const Notice kCat{"cat", 200, 290, 100, 80, {173, 200, 220}, kRoomX + 755, 712, {153, 173, 189}};
    inline static const Notice kJumble{"jumble", 380, 360, 130, 95, {206, 147, 166}, kRoomX + 438, 708, {209, 153, 170}};
    inline static const Notice kLet{"let", 200, 420, 105, 75, {231, 229, 220}, kRoomX + 578, 718, {216, 214, 205}};
    inline static const std::array<const Notice*, 4> kNotices{&kFete, &kCat, &kJumble, &kLet};
    // The cork where a notice is missing: paler than the rest of the board.
    static constexpr Colour kPaleCork{190, 150, 101};
    // The inventory strip's first two cells, and the strip's dark ground.
    static constexpr int kFirstCellX = 44, kSecondCellX = 85, kCellsY = 722;
    static constexpr Colour kStrip{44, 28, 20};
    // On the bricks right of the board, and where the pointer waits for screenshots (on the
    // wall above the board's roof).
    static constexpr int kBricksX = kRoomX + 780, kBricksY = 300, kParkX = kRoomX + 780, kParkY = 20;

    static bool near(const Colour& c, const Colour& want, int within = 40)
    {
        return std::abs(c[0] - want[0]) + std::abs(c[1] - want[1]) + std::abs(c[2] - want[2]) < within;
    }
    static Colour patchOf(const Shot& shot, const Notice& n) { return meanAt(shot, n.plainX(), n.plainY()); }
    static bool pinned(const Shot& shot, const Notice& n) { return near(patchOf(shot, n), n.paper); }
    static bool missing(const Shot& shot, const Notice& n) { return near(patchOf(shot, n), kPaleCork); }
    static bool lying(const Shot& shot, const Notice& n) { return near(meanAt(shot, n.takeX, n.takeY), n.lying); }

    // A click on the notice, a moment's wait, the pointer carried over to (x, y) and a click there.
    static void carry(InputScript& script, int fromX, int fromY, int x, int y)
    {
        clickAndWait(script, fromX, fromY, 0.4);
        script.stay((fromX + x) / 2, (fromY + y) / 2, 3);
        script.stay(x, y, 3);
        clickAndWait(script, x, y, 0.4);
    }
};

// In the item locator's tour, the board is completed by play.
const TourStopRegistration kNoticeBoardTourStop({"NoticeBoard", &CindrelNoticeBoard::completeFromEntry, 0});

TEST_F(CindrelNoticeBoard, FourFallenNoticesArePinnedBackAndTheNoteShows)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    // Out into the street, then up to the board; Dr. Orvek's first note closed.
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    clickAndWait(script, kBoardX, kBoardY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 3: the board entered
    // The poster and the card straight onto their patches.
    carry(script, kFete.takeX, kFete.takeY, kFete.dropX(), kFete.dropY());
    carry(script, kCat.takeX, kCat.takeY, kCat.dropX(), kCat.dropY());
    script.screenshot(kParkX, kParkY);                                 // 4: two pinned
    // The folded ones into the inventory; the first brings the inventory's tip once it has
    // flown into the strip.
    clickAndWait(script, kJumble.takeX, kJumble.takeY, 3.0);
    closeTheTips(script, {"inventory"});
    clickAndWait(script, kLet.takeX, kLet.takeY, 1.6);
    // The card from the strip's second cell dropped on the bricks: back into the strip.
    carry(script, kSecondCellX, kCellsY, kBricksX, kBricksY);
    script.screenshot(kParkX, kParkY);                                 // 5: both in the strip
    // Each from the strip's first cell onto its patch; the last one pinned brings the note.
    carry(script, kFirstCellX, kCellsY, kJumble.dropX(), kJumble.dropY());
    carry(script, kFirstCellX, kCellsY, kLet.dropX(), kLet.dropY());
    script.stay(kParkX, kParkY, framesOf(1.0));
    script.screenshot(kParkX, kParkY);                                 // 6: all pinned, the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 7: the note closed
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 8: the street
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "not find"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "NoticesPinned"})) << log;
    std::vector<std::string> tips = kParlourTips;
    tips.push_back("inventory");
    EXPECT_EQ(tipsShown(log), tips);
    const std::size_t in = log.find("CInvestigation. Room 'NoticeBoard'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenStreet'", in), std::string::npos) << log;

    const Shot entered = shot(3), two = shot(4), strip = shot(5), note = shot(6), done = shot(7), street = shot(8);
    for (const Shot* s : {&entered, &two, &strip, &note, &done, &street})
        ASSERT_TRUE(s->whole());
    // Entered: every patch bare and every notice lying where it fell; the strip empty.
    for (const Notice* n : kNotices) {
        SCOPED_TRACE(n->name);
        EXPECT_TRUE(missing(entered, *n));
        EXPECT_TRUE(lying(entered, *n));
    }
    EXPECT_TRUE(near(meanAt(entered, kFirstCellX, kCellsY), kStrip));
    // The poster and the card pinned and gone from the ground; the folded ones not yet.
    for (const Notice* n : kNotices) {
        SCOPED_TRACE(n->name);
        const bool carried = n == &kFete || n == &kCat;
        EXPECT_EQ(pinned(two, *n), carried);
        EXPECT_EQ(missing(two, *n), !carried);
        EXPECT_EQ(lying(two, *n), !carried);
    }
    // Both folded ones in the strip, the flyer first; the card dropped on the bricks went back
    // there and its patch is bare still.
    EXPECT_TRUE(near(meanAt(strip, kFirstCellX, kCellsY), {199, 142, 161}));
    EXPECT_TRUE(near(meanAt(strip, kSecondCellX, kCellsY), {201, 199, 192}));
    EXPECT_TRUE(missing(strip, kLet));
    EXPECT_FALSE(lying(strip, kLet));
    // All four pinned, none left lying, the strip empty; the note over the flagstones, then gone.
    for (const Notice* n : kNotices) {
        SCOPED_TRACE(n->name);
        EXPECT_TRUE(pinned(done, *n));
        EXPECT_FALSE(lying(done, *n));
    }
    EXPECT_TRUE(near(meanAt(done, kFirstCellX, kCellsY), kStrip));
    EXPECT_TRUE(near(meanAt(done, kSecondCellX, kCellsY), kStrip));
    EXPECT_GT(note.differing(done, 220, 610, 800, 740), 20000);
    EXPECT_LT(note.differing(done, 220, 100, 800, 590), 100);
    // Back in the street: its fronts where the board was.
    EXPECT_GT(street.differing(done, 200, 100, 1000, 600), 100000);
}

} // namespace
} // namespace game_testing
