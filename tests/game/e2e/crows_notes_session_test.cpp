// Dr. Crow's case notes, played in the game program: a new game's parlour, out through the front
// door into the street and into the doctor's bag left on the pavement, which opens his casebook
// close up over the street. The vicar's card chosen glows; paired with Mr Holt's note it is a
// wrong pair: both choices clear and nothing is struck. Then each note is struck out against its
// patient, a patient first or a note first, its stroke fading in; with the last the doctor's last
// entry and his stamp show, the Solve button goes and the case's event fires. The panel's Back
// leads out into the street again.
//
// A second run opens the casebook the same way, leaves a patient chosen and asks the panel's Solve:
// every note is struck at once and the event fires all the same.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelCrowsNotes : public WrenLaneSession {
protected:
    // The parlour's front door, and the doctor's bag on the street's pavement (the street drawn
    // 179 to the right of its picture, as the casebook is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kBagX = 769, kBagY = 562;
    static constexpr int kRoomX = 179;
    // The patients' cards (210 x 110 at picture x 70): Mrs Hale, the vicar, Mr Holt; the note
    // slips (450 x 100 at picture x 330), top to bottom. Mr Holt's note is the first, Mrs Hale's
    // the second and the fourth, the vicar's the third.
    static constexpr int kCardLeft = kRoomX + 70, kCardWidth = 210, kCardHeight = 110;
    static constexpr std::array<int, 3> kCardTop{150, 330, 510};
    static constexpr int kSlipLeft = kRoomX + 330, kSlipWidth = 450, kSlipHeight = 100;
    static constexpr std::array<int, 4> kSlipTop{140, 270, 400, 530};
    enum Patient { kHale, kVicar, kHolt };
    // Points to click: the middle of a card; the right half of a slip, clear of its clip.
    static constexpr int kCardX = kCardLeft + kCardWidth / 2, kSlipX = kSlipLeft + 300;
    static int cardY(Patient who) { return kCardTop[who] + kCardHeight / 2; }
    static int slipY(int note) { return kSlipTop[note] + kSlipHeight / 2; }
    // The doctor's last entry at the foot of the page (the page's red margin runs through it) and
    // his stamp beside it, right of the message panel; where the pointer waits, on the desk above
    // the page.
    static constexpr int kEntryLeft = kRoomX + 60, kEntryTop = 650, kEntryRight = kRoomX + 630, kEntryBottom = 730;
    static constexpr int kStampLeft = kRoomX + 660, kStampTop = 604, kStampSize = 130;
    static constexpr int kParkX = 700, kParkY = 14;
    // The Solve button's key on the panel.
    static constexpr int kKeyLeft = kSolveX - 20, kKeyTop = kSolveY - 20, kKeyRight = kSolveX + 20, kKeyBottom = kSolveY + 20;

    // The doctor's red-brown ink (his strokes, his last entry) and his stamp's red: red well over
    // green and blue. The blue-black ink of the notes, the cream paper, the brass clips and the
    // walnut desk are not.
    static bool red(std::array<int, 3> c) { return c[0] > 100 && c[0] > c[1] + 70 && c[0] > c[2] + 70; }
    // The amber glow about a choice.
    static bool amber(std::array<int, 3> c) { return c[0] > 200 && c[1] > 120 && c[2] < 120; }
    template <typename Is>
    static int count(const Shot& shot, int left, int top, int right, int bottom, Is is)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += is(shot.at(x, y)) ? 1 : 0;
        return n;
    }
    // Red pixels on a note's slip: its stroke.
    static int stroke(const Shot& shot, int note)
    {
        return count(shot, kSlipLeft + 4, kSlipTop[note] + 4, kSlipLeft + kSlipWidth - 7, kSlipTop[note] + kSlipHeight - 7, red);
    }
    static std::array<int, 4> strokes(const Shot& shot) { return {stroke(shot, 0), stroke(shot, 1), stroke(shot, 2), stroke(shot, 3)}; }
    // Amber pixels in the band of 8 about a card or a slip (of a slip, about its left 300 pixels:
    // the stamp lies over the last slip's right end).
    static int glow(const Shot& shot, int left, int top, int width, int height, int right)
    {
        return count(shot, left - 8, top - 8, right, top + height + 8, amber)
            - count(shot, left, top, std::min(right, left + width), top + height, amber);
    }
    static int cardGlow(const Shot& shot, Patient who)
    {
        return glow(shot, kCardLeft, kCardTop[who], kCardWidth, kCardHeight, kCardLeft + kCardWidth + 8);
    }
    static int slipGlow(const Shot& shot, int note) { return glow(shot, kSlipLeft, kSlipTop[note], kSlipWidth, kSlipHeight, kSlipLeft + 300); }
    static int stamp(const Shot& shot) { return count(shot, kStampLeft, kStampTop, kStampLeft + kStampSize, kStampTop + kStampSize, red); }
    static int lastEntry(const Shot& shot) { return count(shot, kEntryLeft, kEntryTop, kEntryRight, kEntryBottom, red); }

    static void clickCard(InputScript& script, Patient who, double seconds = 0.2) { clickAndWait(script, kCardX, cardY(who), seconds); }
    static void clickSlip(InputScript& script, int note, double seconds = 0.2) { clickAndWait(script, kSlipX, slipY(note), seconds); }
    // From the new game's parlour out into the street and into the doctor's bag: Dr. Orvek's first
    // note there closed. Screenshot 3: the casebook as opened.
    static void openTheCasebook(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        clickAndWait(script, kBagX, kBagY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(kParkX, kParkY);                             // 3: opened
    }
    // What every run's log must show: nothing missing, the case's opening and the casebook's
    // event, the parlour's tips alone, and the casebook entered.
    static void expectPlayed(const std::string& log)
    {
        for (const char* fault : {"Error", "not exist", "has no", "Not find", "] not found", "DrCrowsNotes:", "CDrCrowNotes"})
            EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
        EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "NotesStruck"})) << log;
        EXPECT_EQ(tipsShown(log), kParlourTips);
        EXPECT_NE(log.find("CInvestigation. Room 'CrowsNotes'"), std::string::npos) << log;
    }
};

TEST_F(CindrelCrowsNotes, AWrongPairThenEachNoteStruckAgainstItsPatientUntilTheStampThenBackToTheStreet)
{
    InputScript script;
    openTheCasebook(script);
    // The vicar chosen: his card glows.
    clickCard(script, kVicar);
    script.screenshot(kParkX, kParkY);                                 // 4: the vicar chosen
    // With Mr Holt's note: a wrong pair, both choices cleared and nothing struck.
    clickSlip(script, 0);
    script.screenshot(kParkX, kParkY);                                 // 5: the wrong pair
    // Mr Holt and his note; Mrs Hale's first note chosen before her.
    clickCard(script, kHolt);
    clickSlip(script, 0);
    clickSlip(script, 1);
    script.screenshot(kParkX, kParkY);                                 // 6: her note chosen
    clickCard(script, kHale);
    // The vicar and his note, the stroke given its second to fade in.
    clickCard(script, kVicar);
    clickSlip(script, 2, 1.2);
    script.screenshot(kParkX, kParkY);                                 // 7: three struck
    // Mrs Hale and her second note: the last one. The case's note shows.
    clickCard(script, kHale);
    clickSlip(script, 3, 1.5);
    script.screenshot(kParkX, kParkY);                                 // 8: all struck
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 9: the note closed
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 10: the street again
    quitTheGame(script);
    const std::string log = play(script);

    expectPlayed(log);
    const std::size_t in = log.find("CInvestigation. Room 'CrowsNotes'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenStreet'", in), std::string::npos) << log;

    const Shot opened = shot(3), chosen = shot(4), wrong = shot(5), noteChosen = shot(6), three = shot(7), all = shot(8),
               closed = shot(9), street = shot(10);
    for (const Shot* s : {&opened, &chosen, &wrong, &noteChosen, &three, &all, &closed, &street})
        ASSERT_TRUE(s->whole());
    const std::array<int, 4> none{0, 0, 0, 0};
    // Opened: no stroke, no glow, no stamp, no last entry; the Solve button's key on the panel.
    EXPECT_EQ(strokes(opened), none);
    for (Patient who : {kHale, kVicar, kHolt})
        EXPECT_EQ(cardGlow(opened, who), 0) << who;
    EXPECT_EQ(stamp(opened), 0);
    // The vicar's card glows all round, and it alone.
    EXPECT_GT(cardGlow(chosen, kVicar), 1500);
    EXPECT_EQ(cardGlow(chosen, kHale) + cardGlow(chosen, kHolt), 0);
    // The wrong pair: no glow left, nothing struck, the casebook as it was opened.
    EXPECT_EQ(cardGlow(wrong, kVicar), 0);
    EXPECT_EQ(slipGlow(wrong, 0), 0);
    EXPECT_EQ(strokes(wrong), none);
    EXPECT_LT(wrong.differing(opened, kRoomX, 28, kRoomX + 845, 740), 50);
    // Mr Holt's note struck, its stroke part of the way faded in; Mrs Hale's first note glows
    // before she is chosen.
    EXPECT_GT(stroke(noteChosen, 0), 200);
    EXPECT_LT(stroke(noteChosen, 0), 1500);
    EXPECT_GT(slipGlow(noteChosen, 1), 1500);
    EXPECT_EQ(stroke(noteChosen, 1), 0);
    // Three struck, her second note not yet; the Solve button still there.
    for (int note : {0, 1, 2})
        EXPECT_GT(stroke(three, note), 2000) << note;
    EXPECT_EQ(stroke(three, 3), 0);
    EXPECT_EQ(stamp(three), 0);
    EXPECT_EQ(lastEntry(three), lastEntry(opened));
    EXPECT_LT(three.differing(opened, kKeyLeft, kKeyTop, kKeyRight, kKeyBottom), 20);
    // All four struck and stamped; the Solve button gone.
    for (const Shot* s : {&all, &closed}) {
        for (int note = 0; note < 4; ++note)
            EXPECT_GT(stroke(*s, note), 2000) << note;
        EXPECT_GT(stamp(*s), 3000);
        EXPECT_GT(s->differing(opened, kKeyLeft, kKeyTop, kKeyRight, kKeyBottom), 300);
    }
    // The message closed: no choice left glowing, and the doctor's last entry at the foot of
    // the page.
    EXPECT_EQ(cardGlow(closed, kHale) + slipGlow(closed, 3), 0);
    EXPECT_GT(lastEntry(closed), lastEntry(opened) + 1000);
    // The street again: none of the casebook's page where it lay.
    EXPECT_GT(street.differing(closed, kRoomX, 28, kRoomX + 845, 740), 200000);
}

TEST_F(CindrelCrowsNotes, ThePanelsSolveStrikesEveryNoteAtOnce)
{
    InputScript script;
    openTheCasebook(script);
    // A patient left chosen, then Solve confirmed.
    clickCard(script, kHale);
    clickAndWait(script, kSolveX, kSolveY, 0.6);
    clickAndWait(script, kSolveYesX, kSolveYesY, 1.5);
    script.screenshot(kParkX, kParkY);                                 // 4: solved
    quitTheGame(script);
    const std::string log = play(script);

    expectPlayed(log);
    const Shot opened = shot(3), solved = shot(4);
    ASSERT_TRUE(opened.whole() && solved.whole());
    EXPECT_EQ(strokes(opened), (std::array<int, 4>{0, 0, 0, 0}));
    for (int note = 0; note < 4; ++note)
        EXPECT_GT(stroke(solved, note), 2000) << note;
    EXPECT_GT(stamp(solved), 3000);
    EXPECT_EQ(cardGlow(solved, kHale), 0);
    EXPECT_GT(solved.differing(opened, kKeyLeft, kKeyTop, kKeyRight, kKeyBottom), 300);
}

} // namespace
} // namespace game_testing
