// The sorting room of the village post office off Wren Street, played in the game program: a new
// game's parlour, out of its front door into the street and through the post office's door; the
// three letters left on the counter carried one by one to the mail bins, the first of them dropped
// on a bin of another street and back on the counter at once, then each into the bin of its stamp's
// colour; the third letter in, the case's event fires and its note shows; the panel's Back leads
// out into the street. The room offers no Solve.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelPostOffice : public WrenLaneSession {
public:
    // The letters sorted from the frame the room is entered, the tutorial tips off: Dr. Orvek's
    // first note there closed, each letter into the bin of its stamp's colour, the case's message
    // of the third closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kRestX, kRestY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        carry(script, 0, kBinX[0], kDropY);
        carry(script, 1, kBinX[1], kDropY);
        sortTheLast(script);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door (the parlour drawn 90 to the right of its picture), and the post
    // office's door in the street, a full room that takes a moment to come in.
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kPostOfficeX = 251, kPostOfficeY = 464;
    // The room is drawn 179 to the right of its picture. The letters on the counter (110 x 66):
    // Church Row's at picture (200, 305), Wren Lane's at (368, 300), Mill Road's at (540, 306);
    // their middles on the screen.
    static constexpr int kRoomX = 179;
    static constexpr std::array<int, 3> kLetterX{kRoomX + 368 + 55, kRoomX + 540 + 55, kRoomX + 200 + 55};
    static constexpr std::array<int, 3> kLetterY{300 + 33, 306 + 33, 305 + 33};
    // The bins on the floor, 200 x 240 with their tops at picture y 470: Wren Lane's, Mill Road's
    // and Church Row's middles; where a letter is dropped (the middle of the sack); the point above
    // the sack's mouth where a letter put in stands up out of it.
    static constexpr std::array<int, 3> kBinX{kRoomX + 170, kRoomX + 422, kRoomX + 674};
    static constexpr int kDropY = 470 + 160, kStandY = 470 + 14;
    // Where the pointer rests for the screenshots, on the wall above the rack's left.
    static constexpr int kRestX = kRoomX + 60, kRestY = 120;

    // Cream paper: light and a little yellow. Floorboards and the counter's oak: brown, never
    // light.
    static bool paper(std::array<int, 3> p) { return p[0] > 200 && p[1] > 185 && p[2] > 150 && p[0] >= p[2]; }
    static bool wood(std::array<int, 3> p) { return p[0] < 190 && p[0] > p[2] + 30; }
    // Each bin's enamel plate, left of its lettering: red, blue, green, its own channel well
    // above the other two (the canvas round it is nearly grey).
    static bool plateOf(int bin, std::array<int, 3> p)
    {
        const int own = bin == 0 ? p[0] : bin == 1 ? p[2] : p[1];
        return own > 100 && 3 * own > 2 * (p[0] + p[1] + p[2] - own);
    }
    static constexpr int kPlateDX = -38, kPlateY = 470 + 106;

    // Out of the parlour's front door into the street, and in at the post office's door: Dr.
    // Orvek's first note there, closed.
    static void enterThePostOffice(InputScript& script)
    {
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        clickAndWait(script, kPostOfficeX, kPostOfficeY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

    // A letter taken up from the counter and carried to (x, y).
    static void takeTo(InputScript& script, int letter, int x, int y)
    {
        script.stay(kLetterX[letter], kLetterY[letter], 3);
        clickAndWait(script, kLetterX[letter], kLetterY[letter], 0.2);
        script.stay(x, y, 5);
    }
    // ... and dropped there with a click.
    static void carry(InputScript& script, int letter, int x, int y)
    {
        takeTo(script, letter, x, y);
        clickAndWait(script, x, y, 0.4);
    }
    // The third letter into its bin; the case's note shows.
    static void sortTheLast(InputScript& script)
    {
        carry(script, 2, kBinX[2], kDropY);
        script.stay(kRestX, kRestY, framesOf(1.0));
    }

    // Which letters lie on the counter and which bins show a letter standing in them.
    static void expectSorted(const Shot& shot, const std::array<bool, 3>& in)
    {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(paper(meanAt(shot, kLetterX[i], kLetterY[i] + 12)), !in[i]);
            EXPECT_EQ(wood(meanAt(shot, kLetterX[i], kLetterY[i] + 12)), in[i]);
            EXPECT_EQ(paper(meanAt(shot, kBinX[i], kStandY)), in[i]);
            EXPECT_TRUE(plateOf(i, meanAt(shot, kBinX[i] + kPlateDX, kPlateY)));
        }
    }
};

// In the item locator's tour the letters are sorted by play; nothing in the room is drawn at random.
const TourStopRegistration kPostOfficeTourStop({"PostOffice", &CindrelPostOffice::completeFromEntry, 0});

// Church Row's letter first onto Wren Lane's bin, where it does not belong, and back onto the
// counter; then each letter into its own bin, the last of them firing the case's event.
TEST_F(CindrelPostOffice, EachLetterGoesIntoTheBinOfItsStampsColourThenBackIntoTheStreet)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    enterThePostOffice(script);
    script.screenshot(kRestX, kRestY);                                 // 3: entered
    takeTo(script, 2, kBinX[0], kDropY);
    script.screenshot(kBinX[0], kDropY);                               // 4: carried
    clickAndWait(script, kBinX[0], kDropY, 0.4);
    script.screenshot(kRestX, kRestY);                                 // 5: back
    carry(script, 0, kBinX[0], kDropY);
    carry(script, 1, kBinX[1], kDropY);
    script.screenshot(kRestX, kRestY);                                 // 6: two in
    sortTheLast(script);
    script.screenshot(kRestX, kRestY);                                 // 7: the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kRestX, kRestY);                                 // 8: all in
    clickAndWait(script, kBackX, kBackY, 1.0);
    script.screenshot(kRestX, kRestY);                                 // 9: out again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* missing : {"Error", "not exist", "has no", "Not find", "PostOfficePuzzle:"})
        EXPECT_EQ(log.find(missing), std::string::npos) << missing << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "LettersSorted"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    const std::size_t in = log.find("CInvestigation. Room 'PostOffice'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_LT(in, log.find("CInvestigation. Event 'LettersSorted'")) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenStreet'", in), std::string::npos) << log;

    const Shot entered = shot(3), carried = shot(4), back = shot(5), two = shot(6), note = shot(7), all = shot(8), out = shot(9);
    for (const Shot* s : {&entered, &carried, &back, &two, &note, &all, &out})
        ASSERT_TRUE(s->whole());
    expectSorted(entered, {false, false, false});
    // Carried, the letter hangs below right of the pointer over the bin, gone from the counter.
    EXPECT_TRUE(wood(meanAt(carried, kLetterX[2], kLetterY[2] + 12)));
    EXPECT_TRUE(paper(meanAt(carried, kBinX[0] + 20 + 40, kDropY + 10 + 50)));
    EXPECT_FALSE(paper(meanAt(entered, kBinX[0] + 20 + 40, kDropY + 10 + 50)));
    // Dropped on another street's bin it lies on the counter again, the bin empty as before.
    expectSorted(back, {false, false, false});
    EXPECT_EQ(back.differing(entered, kRoomX, 0, 1024, 768), 0);
    expectSorted(two, {true, true, false});
    // The third in: the case's note over the bins, and once it is closed all three standing in
    // their bins.
    EXPECT_GT(note.differing(all, 220, 610, 800, 740), 20000);
    expectSorted(all, {true, true, true});
    // Out in the street: nothing of the sorting room left where the bins stood.
    EXPECT_GT(out.differing(all, kRoomX, 460, 1024, 720), 100000);
}

} // namespace
} // namespace game_testing
