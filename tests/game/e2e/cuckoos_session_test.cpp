// The three cuckoo clocks on the parlour's wall of Wren Lane, played in the game program: a new
// game's parlour, the clocks opened close up; Dr. Orvek's first note closed, the clocks' birds
// come and go at their own random times. A bird is caught while it is out, by a click on it or on
// the open doorway it stands in, and the brass key drops onto the sideboard; taken, it is a docket
// of the evidence album, shown with its reading in the clue dialog (the album's tutorial tip
// follows the first). Another clock's bird drops the rolled note and the last one's the railway
// ticket, the last: the case's event shows its message, and the clocks stand still from then on.
// The room offers no Solve; the panel's Back leads out. In the evidence album then (its help and
// its tips closed) the clocks' place holds the three dockets, and the note's, clicked, shows its
// reading again.
//
// When each bird comes out follows from the seed and the frame time, and from the random draws
// of every room the case resets before the clocks and of all that happens before (a thing taken
// draws its flight), but only the room knows it. So the game is run once per catch with the same
// seed and the same input up to it: each of these runs watches the clocks, a look every few
// frames, for longer than a clock stays shut, from which the test reads the first look at which
// a bird not caught yet is out and still out at the next look; the next run replays the same
// input up to that look, must show the very same picture, and clicks the bird at once. The last
// run catches all three and goes on to the end.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelCuckoos : public WrenLaneSession {
public:
    // The clocks completed from the frame they are entered, the tutorial tips off, whenever the
    // birds come out: Dr. Orvek's first note closed; three times a bird caught and the thing it
    // drops taken and read; the case's message closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        for (int k = 0; k < 3; ++k) {
            catchABird(script);
            takeTheThing(script, k);
        }
        script.stay(kParkX, kParkY, framesOf(0.6));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The clocks on the parlour's wall (the parlour drawn 90 to the right of its picture).
    static constexpr int kClocksX = 935, kClocksY = 95;
    // The room is drawn 179 to the right of its picture. Clock n (0 to 2) has its middle at x
    // 162 + 260 n of the picture and its roof's top at y 70, 40, 70; its door shuts an opening 40
    // x 48, 66 below the roof's top. Its bird, out on the perch, has its barred breast 6 right of
    // the middle and 108 below the roof's top.
    static constexpr int kRoomX = 179;
    static int clockX(int n) { return kRoomX + 162 + 260 * n; }
    static int clockTop(int n) { return n == 1 ? 40 : 70; }
    static int doorY(int n) { return clockTop(n) + 90; }
    static int birdX(int n) { return clockX(n) + 6; }
    static int birdY(int n) { return clockTop(n) + 106; }
    // Where catch k is clicked: the first in the doorway's dark above the bird's head, the second
    // on the bird's breast, the third in the doorway's dark beside its tail.
    static int catchX(int n, std::size_t k) { return k == 0 ? clockX(n) - 8 : k == 1 ? birdX(n) : clockX(n) - 18; }
    static int catchY(int n, std::size_t k) { return k == 0 ? clockTop(n) + 72 : k == 1 ? birdY(n) : clockTop(n) + 100; }
    // The things the catches drop, 36 x 36 on the sideboard's top at picture x 330, 404, 478 and
    // y 582, in the order they come: the key, the note, the ticket.
    static int thingX(int k) { return kRoomX + 330 + 74 * k; }
    static constexpr int kThingY = 582, kThingSize = 36;
    // The clue dialog's Continue; where the pointer waits, on the wall below the clocks.
    static constexpr int kContinueX = 406, kContinueY = 180, kParkX = 600, kParkY = 480;
    // The picture box of the clue dialog, and the panel's place of the Solve button.
    static constexpr int kBoxX0 = 330, kBoxY0 = 255, kBoxX1 = 700, kBoxY1 = 300;
    static constexpr int kSolveX0 = 120, kSolveY0 = 628, kSolveX1 = 170, kSolveY1 = 672;
    // The panel's Evidences button and the help window's OK. In the evidence album, drawn at the
    // play area's left (179), the clocks' place button (picture x 480, y 60, 200 x 64) and the
    // note's docket in the middle of the three (x 322, y 160, 200 x 260).
    static constexpr int kEvidencesX = 89, kEvidencesY = 650, kHelpOkX = 512, kHelpOkY = 618;
    static constexpr int kPlaceX0 = 179 + 480, kPlaceY0 = 60, kPlaceX1 = kPlaceX0 + 200, kPlaceY1 = kPlaceY0 + 64;
    static constexpr int kNoteX0 = 179 + 322, kNoteY0 = 160, kNoteX1 = kNoteX0 + 200, kNoteY1 = kNoteY0 + 260;
    // The clocks are watched with a look every 15 frames (0.3 s: a screenshot's 8 frames and 7
    // more, the first look 10 frames in). A bird is out for two seconds and its clock then stays
    // shut for 1.5 to 4 seconds, and the clocks count only while the room is in front, from the
    // entry on; so a bird seen out at two looks in a row is out all the time between, and the
    // room's first look, under 1.4 s after the entry's click, shows every door shut. The first
    // bird out shows at two looks in a row within 11 looks from the note closed (2 s after the
    // entry's click), and a bird not caught yet (even one that goes in just after the first
    // look) within 18 looks from any start.
    static constexpr int kLookFrames = 15, kFirstLooks = 11, kLooks = 18;
    static constexpr int kScreenshotFrames = 8;

    // Inside the pale panel where the clue dialog shows its text, under the picture; a dialog
    // without a text shows no panel there.
    static constexpr int kTextX0 = 260, kTextY0 = 500, kTextX1 = 765, kTextY1 = 540;
    // Pixels of the rectangle below the brightness given (r + g + b): dark enough to be ink.
    static int inkIn(const Shot& shot, int x0, int y0, int x1, int y1, int below = 200)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = shot.at(x, y);
                count += p[0] + p[1] + p[2] < below ? 1 : 0;
            }
        return count;
    }
    // The dialog's text: ink on the text's pale panel (the panel covering most of the place).
    static bool readingShown(const Shot& shot)
    {
        const int area = (kTextX1 - kTextX0) * (kTextY1 - kTextY0);
        const int pale = area - inkIn(shot, kTextX0, kTextY0, kTextX1, kTextY1, 540);
        return pale > area / 2 && inkIn(shot, kTextX0, kTextY0, kTextX1, kTextY1) > 300;
    }

    // The clock's opening shows dark: its door has sprung open.
    static bool open(const Shot& shot, int n)
    {
        const auto c = meanAt(shot, clockX(n), doorY(n));
        return c[0] + c[1] + c[2] < 120;
    }
    // The bird's yellow beak, wide open, beside the opening.
    static int beak(const Shot& shot, int n)
    {
        int count = 0;
        for (int y = clockTop(n) + 88; y < clockTop(n) + 100; ++y)
            for (int x = clockX(n) + 24; x < clockX(n) + 34; ++x) {
                const auto p = shot.at(x, y);
                count += p[0] > 200 && p[1] > 150 && p[2] < 100 ? 1 : 0;
            }
        return count;
    }
    // The clock's bird out on its perch: the door open and the beak showing.
    static bool out(const Shot& shot, int n) { return open(shot, n) && beak(shot, n) > 10; }
    // Pixels of clock n, from its roof to below its perch, that differ between two shots.
    static int clockDiffering(const Shot& shot, const Shot& other, int n)
    {
        return shot.differing(other, clockX(n) - 100, clockTop(n) - 10, clockX(n) + 100, clockTop(n) + 140);
    }
    // Pixels of thing k's place on the sideboard that differ from the bare sideboard.
    static int onSideboard(const Shot& shot, const Shot& bare, int k)
    {
        return shot.differing(bare, thingX(k), kThingY, thingX(k) + kThingSize, kThingY + kThingSize);
    }

    // A catch: the clock whose bird is caught, and the look after which (in the looks that
    // follow the last thing taken, or the note closed, from 0) it is clicked.
    struct Catch {
        int clock = 0;
        int look = 0;
    };

    // The clocks watched so many looks, the pointer resting on the wall.
    static void watch(InputScript& script, int looks)
    {
        for (int i = 0; i < looks; ++i) {
            script.stay(kParkX, kParkY, kLookFrames - kScreenshotFrames);
            script.screenshot(kParkX, kParkY);
        }
    }
    // The shot of the first look before catch k (or, past the last catch, the first shot after
    // it): each catch takes its looks, the room's look at the catch and the thing's reading.
    static int firstLook(const std::vector<Catch>& catches, std::size_t k)
    {
        int shot = 4;
        for (std::size_t i = 0; i < k; ++i)
            shot += catches[i].look + 3;
        return shot;
    }
    static int catchShot(const std::vector<Catch>& catches, std::size_t k)
    {
        return firstLook(catches, k) + catches[k].look + 1;
    }

    // From the new game's parlour up to the clocks, the note closed; then each catch: the clocks
    // watched up to its look, the bird clicked at once (the button goes down 7 frames after the
    // look, before the next would be) where that catch is clicked, the room's look at it (as the
    // next look would have been taken), and the thing it drops taken.
    static void toTheClocks(InputScript& script, const std::vector<Catch>& catches)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kClocksX, kClocksY, 1.2);
        script.screenshot(kParkX, kParkY);                             // 3: entered, the note up
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        for (std::size_t k = 0; k < catches.size(); ++k) {
            watch(script, catches[k].look + 1);
            script.click(catchX(catches[k].clock, k), catchY(catches[k].clock, k));
            script.screenshot(kParkX, kParkY);                         // the catch
            takeTheThing(script, static_cast<int>(k), true);           // the thing's reading
            if (k == 0)
                closeTheTips(script, {"evidence_room_intro"});
        }
    }
    // Thing k taken from the sideboard: it pops and its reading shows; the look at it, then the
    // dialog's Continue.
    static void takeTheThing(InputScript& script, int k, bool look = false)
    {
        clickAndWait(script, thingX(k) + kThingSize / 2, kThingY + kThingSize / 2, 1.6);
        if (look)
            script.screenshot(kParkX, kParkY);
        clickAndWait(script, kContinueX, kContinueY, 0.4);
    }
    // A bird caught blind, whenever one comes out: the three birds' places tapped in turn, over
    // and over, for as long as a clock stays shut at most and two rounds more, so that a bird
    // out for its two seconds is tapped. A tap where no bird is out costs nothing, and one on a
    // bird while the thing dropped still lies on the sideboard drops only that thing again.
    static void catchABird(InputScript& script)
    {
        // A round taps each place once, 3 frames a tap; a clock stays shut 200 frames at most.
        constexpr int kRoundFrames = 3 * 3, kRounds = 200 / kRoundFrames + 3;
        for (int round = 0; round < kRounds; ++round)
            for (int n = 0; n < 3; ++n)
                script.tap(birdX(n), birdY(n));
    }
};

// In the item locator's tour, the clocks are completed by play, whatever the birds' times; the
// three readings in the evidence dialog keep the game out of play.
const TourStopRegistration kCuckoosTourStop({"Cuckoos", &CindrelCuckoos::completeFromEntry, 36});

TEST_F(CindrelCuckoos, ThreeBirdsCaughtDropAKeyANoteAndATicketThenTheClocksStandStill)
{
    // The watching runs: each replays the catches found so far, then watches the clocks, and
    // finds the next catch, a bird of a clock not caught yet; the looks the catch comes between
    // are kept, to be seen again in the last run.
    std::vector<Catch> catches;
    std::vector<std::array<Shot, 2>> between;
    for (std::size_t k = 0; k < 3; ++k) {
        InputScript watching;
        toTheClocks(watching, catches);
        const int looking = k == 0 ? kFirstLooks : kLooks;
        watch(watching, looking);
        const std::string watchLog = play(watching);
        const int first = firstLook(catches, k);
        std::vector<Shot> looks;
        std::ostringstream seen;
        for (int i = 0; i < looking; ++i) {
            looks.push_back(shot(first + i));
            ASSERT_TRUE(looks.back().whole()) << "catch " << k << ", look " << i << "\n" << watchLog;
            seen << "\n" << i << ":";
            for (int n = 0; n < 3; ++n)
                seen << " " << (out(looks.back(), n) ? "out" : open(looks.back(), n) ? "open" : "shut");
        }
        const auto caught = [&](int n) {
            for (const Catch& c : catches)
                if (c.clock == n)
                    return true;
            return false;
        };
        Catch next{-1, -1};
        for (int i = 0; i + 1 < looking && next.clock < 0; ++i)
            for (int n = 0; n < 3 && next.clock < 0; ++n)
                if (!caught(n) && out(looks[static_cast<std::size_t>(i)], n) && out(looks[static_cast<std::size_t>(i + 1)], n))
                    next = {n, i};
        ASSERT_GE(next.clock, 0) << "catch " << k << ": no bird not caught yet out at two looks in a row" << seen.str();
        catches.push_back(next);
        between.push_back({looks[static_cast<std::size_t>(next.look)], looks[static_cast<std::size_t>(next.look + 1)]});
        // The next run starts where this one did: without its player, save and screenshots.
        std::filesystem::remove_all(dir / "data");
    }

    // The last run: the three catches, then the case's message and the clocks standing still.
    InputScript script;
    toTheClocks(script, catches);
    const int end = firstLook(catches, 3);
    script.stay(kParkX, kParkY, framesOf(0.6));
    script.screenshot(kParkX, kParkY);                                 // end: the case's message
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    // Four and a half seconds more, in which every clock would have opened once or more: none
    // does now.
    for (int i = 0; i < 3; ++i) {
        script.stay(kParkX, kParkY, framesOf(1.5));
        script.screenshot(kParkX, kParkY);                             // end + 1..3: still
    }
    clickAndWait(script, kBackX, kBackY, 1.0);
    script.screenshot(kParkX, kParkY);                                 // end + 4: the parlour again
    // The evidence album: its help on the first visit, OK; its tips at a place button and a
    // docket, closed; the note's docket clicked, its reading again; Continue and back.
    clickAndWait(script, kEvidencesX, kEvidencesY, 1.0);
    clickAndWait(script, kHelpOkX, kHelpOkY, 0.6);
    closeTheTipBalloon(script, kParkX, kParkY);
    closeTheTipBalloon(script, kParkX, kParkY);
    script.screenshot(kParkX, kParkY);                                 // end + 5: the album
    clickAndWait(script, (kNoteX0 + kNoteX1) / 2, (kNoteY0 + kNoteY1) / 2, 1.0);
    script.screenshot(kParkX, kParkY);                                 // end + 6: the note again
    clickAndWait(script, kContinueX, kContinueY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // end + 7
    clickAndWait(script, kBackX, kBackY, 1.0);
    quitTheGame(script);
    const std::string log = play(script);

    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("not exist"), std::string::npos) << log;
    EXPECT_EQ(log.find("has no"), std::string::npos) << log;
    EXPECT_EQ(log.find("Not find"), std::string::npos) << log;
    EXPECT_EQ(log.find("CuckoosRoom:"), std::string::npos) << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "CuckoosEmptied"})) << log;
    // The album's tips: its introduction after the first docket, its place button and its
    // docket at the first visit.
    std::vector<std::string> tips = kParlourTips;
    tips.insert(tips.end(), {"evidence_room_intro", "evidence_room_click_room", "evidence_room_click_clue"});
    EXPECT_EQ(tipsShown(log), tips);
    const std::size_t in = log.find("CInvestigation. Room 'Cuckoos'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenParlour'", in), std::string::npos) << log;

    std::vector<Shot> shots;
    for (int n = 2; n <= end + 7; ++n) {
        shots.push_back(shot(n));
        ASSERT_TRUE(shots.back().whole()) << n;
    }
    const auto at = [&](int n) -> const Shot& { return shots[static_cast<std::size_t>(n - 2)]; };
    const Shot& parlour = at(2);
    const Shot& bare = at(end + 3);
    // The same seed and input up to each catch: the very same picture as the watching run's at
    // the look after which the bird is clicked.
    for (std::size_t k = 0; k < 3; ++k)
        ASSERT_EQ(at(catchShot(catches, k) - 1).differing(between[k][0], 0, 0, 1024, 768), 0)
            << "catch " << k << " at look " << catches[k].look << "\n" << log;
    // Entered: the doors shut, nothing on the sideboard; no Solve on the panel, as in the parlour.
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(open(at(3), n)) << n;
    EXPECT_EQ(at(catchShot(catches, 0)).differing(parlour, kSolveX0, kSolveY0, kSolveX1, kSolveY1), 0);
    // Each catch: the thing it drops lies on the sideboard, alone, under the caught bird's clock,
    // still open; the other clocks just as the watching run saw them at the same moment, the
    // catch leaving them be.
    for (std::size_t k = 0; k < 3; ++k) {
        const Shot& look = at(catchShot(catches, k));
        const int caught = catches[k].clock;
        EXPECT_TRUE(open(look, caught)) << k;
        for (int t = 0; t < 3; ++t) {
            if (t == static_cast<int>(k))
                EXPECT_GT(onSideboard(look, bare, t), 100) << k;
            else
                EXPECT_LT(onSideboard(look, bare, t), 10) << k << ", " << t;
        }
        // The last catch stops the clocks: one whose door the watching run saw spring open
        // in those frames stays shut instead.
        for (int n = 0; n < 3; ++n)
            if (n != caught && !(k == 2 && !open(look, n) && open(between[k][1], n)))
                EXPECT_EQ(clockDiffering(look, between[k][1], n), 0) << k << ", " << n;
    }
    // Each thing taken leaves the sideboard and shows in the evidence dialog, each a picture of
    // its own.
    std::vector<int> readings;
    for (std::size_t k = 0; k < 3; ++k)
        readings.push_back(catchShot(catches, k) + 1);
    for (const int reading : readings) {
        EXPECT_GT(at(reading).differing(bare, kBoxX0, kBoxY0, kBoxX1, kBoxY1), 2000) << reading;
        for (int k = 0; k < 3; ++k)
            EXPECT_LT(onSideboard(at(reading), bare, k), 10) << reading << ", " << k;
    }
    EXPECT_GT(at(readings[0]).differing(at(readings[1]), kBoxX0, kBoxY0, kBoxX1, kBoxY1), 100);
    EXPECT_GT(at(readings[1]).differing(at(readings[2]), kBoxX0, kBoxY0, kBoxX1, kBoxY1), 100);
    // The case's message on its cream panel over the sideboard.
    EXPECT_GT(at(end).differing(bare, 400, 630, 780, 720), 20000);
    // Still: every door shut and no bird out in each look, the sideboard bare.
    for (int still = end + 1; still <= end + 3; ++still)
        for (int n = 0; n < 3; ++n) {
            EXPECT_FALSE(open(at(still), n)) << still << ", " << n;
            EXPECT_LT(beak(at(still), n), 3) << still << ", " << n;
        }
    // Back in the parlour: its hearth where the clocks were.
    EXPECT_GT(at(end + 4).differing(bare, 300, 100, 900, 500), 100000);

    // The evidence album opens on the clocks' place: its button, the left end of its pale face
    // clear and its name in the middle, and the three dockets, each its own face in the middle.
    const Shot& album = at(end + 5);
    const auto button = meanAt(album, kPlaceX0 + 12, (kPlaceY0 + kPlaceY1) / 2);
    const std::array<int, 3> kButtonFace{220, 200, 160};
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(button[c], kButtonFace[c], 12) << "the place's button";
    EXPECT_GT(inkIn(album, kPlaceX0 + 40, kPlaceY0 + 8, kPlaceX1 - 40, kPlaceY1 - 8), 300) << "the place's name";
    const std::array<std::array<int, 3>, 3> faces{{{168, 188, 204}, {226, 214, 176}, {176, 204, 168}}};
    for (int k = 0; k < 3; ++k) {
        const auto face = meanAt(album, kNoteX0 + 250 * (k - 1) + 100, kNoteY0 + 130);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(face[static_cast<std::size_t>(c)], faces[static_cast<std::size_t>(k)][static_cast<std::size_t>(c)], 12)
                << "docket " << k;
    }
    // The note's docket clicked: its picture in the dialog, and under it the reading it was
    // filed with, in dark ink on the text's pale panel.
    const Shot& again = at(end + 6);
    EXPECT_GT(again.differing(album, kBoxX0, kBoxY0, kBoxX1, kBoxY1), 2000);
    EXPECT_TRUE(readingShown(again)) << "the note's reading";
    EXPECT_TRUE(readingShown(at(readings[1]))) << "the note's reading as it came";
    EXPECT_FALSE(readingShown(album));
    // Continue: the album as it was.
    EXPECT_EQ(at(end + 7).differing(album, 190, 0, 1024, 768), 0);
}

} // namespace
} // namespace game_testing
