// The post office's fax machine upstairs on Wren Lane, played in the game program: a new game's
// parlour, out through the front door into the street and in at the post office's lit upstairs
// window, where the machine lies in pieces and its handset, paper roll and lid are handed over.
// The handset is carried into its cradle, dropped 40 pixels off its place in x and y, and sits
// there; the lid, carried over the open bay before the roll is in, is refused and goes back into
// the inventory; the roll, dropped 80 pixels off, stays on the mouse, then goes in on its place;
// the lid goes on. The machine
// receives: its lamps light, its display reads RECEIVING and the county office's message rises
// out of the slot onto the paper rest until it lies there whole; the display reads READY, the
// glow of the end shows and the case's event fires. The panel's Back leads out into the street.
// A second run gets there by the panel's Solve.
//
// The room's faxMessage is 200 characters long; the room takes its first 31, says so once in the
// log, and shows the sheet of that name: the screenshot holds the picture of the cut name where
// the sheet lies, line for line, and no longer name is used anywhere.
#include "wren_lane_session.h"

#include "ox3k/platform/image_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelFaxMachine : public WrenLaneSession {
protected:
    // The parlour's front door, and the street's lit window of the post office upstairs (the street
    // drawn 179 to the right of its picture, as the fax machine is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kFaxWindowX = 285, kFaxWindowY = 212;
    static constexpr int kRoomX = 179;
    // The inventory strip's first two cells.
    static constexpr int kFirstCellX = 45, kSecondCellX = 85, kCellY = 720;
    // The middles of the parts' places: the handset's cradle, the paper bay (the roll's middle),
    // the lid over the bay. A part carried is held by its middle, so dropped here it fits.
    static constexpr int kHandsetX = kRoomX + 248 + 36, kHandsetY = 424 + 62;
    static constexpr int kRollX = kRoomX + 362 + 120, kRollY = 426 + 24;
    static constexpr int kLidX = kRoomX + 342 + 140, kLidY = 408 + 46;
    // The lamps' middles (green, amber), a point of the display's lit glass clear of its text,
    // a point of the lid's plastic right of its buttons.
    static constexpr int kGreenX = kRoomX + 381, kAmberX = kRoomX + 419, kLampY = 525;
    static constexpr int kGlassX = kRoomX + 368, kGlassY = 429;
    static constexpr int kLidPlasticX = kRoomX + 342 + 230, kLidPlasticY = 408 + 70;
    // The sheet, 300 x 360, with its foot on the paper slot at y 400 once it lies on the rest; a
    // column of its right margin, where no line reaches; a point of the wall where its top half
    // comes, the wall inside the rest before it does.
    static constexpr int kSheetX = kRoomX + 280, kSheetTop = 40, kSheetW = 300, kSheetH = 360, kSlotY = 400;
    static constexpr int kMarginX = kSheetX + 291;
    static constexpr int kWallX = kRoomX + 430, kWallY = 150;
    // The lines typed on the sheet.
    static constexpr int kTypedLines = 15;
    // Where a refused lid hangs, off the machine; where the pointer waits, on the desk.
    static constexpr int kAsideX = 900, kAsideY = 620;
    static constexpr int kParkX = 960, kParkY = 700;

    // The message as the room's data gives it, and the name the room reads from it.
    static constexpr const char* kCut = "FAX_COUNTY_RECORDS_TO_WREN_LANE";

    // Plastic of the machine: light, nearly grey, a little warm. The dark of the open bay. A lamp
    // lit green or amber; the display's glass lit pale green. The wall: green over red.
    static bool plastic(std::array<int, 3> c) { return c[0] > 150 && c[0] >= c[2] && c[0] - c[2] < 40; }
    static bool bay(std::array<int, 3> c) { return c[0] < 80 && c[1] < 80 && c[2] < 80; }
    static bool green(std::array<int, 3> c) { return c[1] > 170 && c[1] > c[0] + 60; }
    static bool amber(std::array<int, 3> c) { return c[0] > 200 && c[1] > 110 && c[2] < 120; }
    static bool glass(std::array<int, 3> c) { return c[1] > 150 && c[1] > c[0] + 25 && c[1] > c[2] + 40; }
    static bool wall(std::array<int, 3> c) { return c[1] > c[0] + 10 && c[1] < 140; }
    static bool paper(std::array<int, 3> c) { return c[0] > 200 && c[1] > 200 && c[2] > 190; }

    // From the new game's parlour out into the street and up to the fax machine: the inventory's
    // tip and Dr. Orvek's first note there closed. Screenshot 3: the machine as entered.
    static void enterTheFaxMachine(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        clickAndWait(script, kFaxWindowX, kFaxWindowY, 1.6);
        closeTheTips(script, {"inventory"});
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(kParkX, kParkY);                             // 3: entered
    }
    // A part taken from the strip's cell, carried to a point and dropped there.
    static void carryAndDrop(InputScript& script, int cellX, int x, int y)
    {
        clickAndWait(script, cellX, kCellY, 0.2);
        script.stay(x, y, 5);
        clickAndWait(script, x, y, 0.3);
    }

    // A picture of the room as its data holds it, decoded.
    std::optional<platform::DecodedImage> picture(const std::string& name) const
    {
        const auto bytes = testing_support::readFile(home / "GameData/_Locations/Puzzles/FaxMachine/Images" / (name + ".png"));
        if (!bytes)
            return std::nullopt;
        return platform::decodeImage(reinterpret_cast<const u8*>(bytes->data()), bytes->size());
    }
    // Opaque pixels of the picture that differ from the screenshot by more than a little in some
    // channel, the picture's top left laid at (x, y).
    static int differingFrom(const Shot& shot, const platform::DecodedImage& picture, int x, int y)
    {
        int n = 0;
        for (int row = 0; row < picture.height; ++row)
            for (int column = 0; column < picture.width; ++column) {
                const u32 argb = picture.pixels[static_cast<std::size_t>(row * picture.width + column)];
                if (argb >> 24 != 0xFF)
                    continue;
                const auto c = shot.at(x + column, y + row);
                const int want[3] = {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
                bool same = true;
                for (int i = 0; i < 3; ++i)
                    same = same && std::abs(c[static_cast<std::size_t>(i)] - want[i]) <= 8;
                n += same ? 0 : 1;
            }
        return n;
    }
    // The runs of rows of the sheet (its top at y) that hold ink: the typed lines.
    static int inkedLines(const Shot& shot, int y)
    {
        int lines = 0;
        bool inLine = false;
        for (int row = 0; row < kSheetH; ++row) {
            int ink = 0;
            for (int x = kSheetX; x < kSheetX + kSheetW; ++x) {
                const auto c = shot.at(x, y + row);
                ink += c[0] + c[1] + c[2] < 200 ? 1 : 0;
            }
            lines += ink > 0 && !inLine ? 1 : 0;
            inLine = ink > 0;
        }
        return lines;
    }
    // The lines the room logged in its own name.
    static std::vector<std::string> roomLines(const std::string& log)
    {
        std::vector<std::string> lines;
        for (std::size_t at = log.find("FaxMachinePuzzle: "); at != std::string::npos; at = log.find("FaxMachinePuzzle: ", at + 1))
            lines.push_back(log.substr(at, log.find('\n', at) - at));
        return lines;
    }
    // What every run logs: no missing data, the cut named once by its 31 characters, and the long
    // name nowhere.
    void expectTheCutOnly(const std::string& log)
    {
        for (const char* fault : {"Error", "not exist", "has no", "Not find"})
            EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
        EXPECT_EQ(roomLines(log), std::vector<std::string>{"FaxMachinePuzzle: Room 'FaxMachine' cuts its faxMessage to its first 31 characters '" + std::string(kCut) + "'"}) << log;
        EXPECT_EQ(log.find(std::string(kCut) + "_POST"), std::string::npos) << log;
    }
};

// The data gives the message 200 characters long, and names the sheet's item and pictures only by
// its first 31 (and the paper rest's by those and "_BORDER").
TEST_F(CindrelFaxMachine, TheMessageIsLongButTheSheetIsNamedByItsFirstThirtyOneCharacters)
{
    const std::filesystem::path room = home / "GameData/_Locations/Puzzles/FaxMachine";
    const std::string ini = testing_support::readFile(room / "room.ini").value_or("");
    const std::size_t key = ini.find("\nfaxMessage = ");
    ASSERT_NE(key, std::string::npos);
    const std::size_t start = key + 14;
    const std::string value = ini.substr(start, ini.find('\n', start) - start);
    EXPECT_EQ(value.size(), 200u);
    EXPECT_EQ(value.find_first_of(" \t"), std::string::npos);
    EXPECT_EQ(value.substr(0, 31), kCut);
    const std::filesystem::path texts = home / "GameData/Language/English/_Locations/Puzzles/FaxMachine";
    for (const std::filesystem::path& file : {room / "items.ini", room / "Images/_images.list", texts / "objects.ini"}) {
        const std::string content = testing_support::readFile(file).value_or("");
        int uses = 0;
        for (std::size_t at = content.find(kCut); at != std::string::npos; at = content.find(kCut, at + 1), ++uses) {
            const std::string after = content.substr(at + 31, 7);
            EXPECT_TRUE(after[0] != '_' || after == "_BORDER") << file << ": " << content.substr(at, 40);
        }
        EXPECT_GE(uses, 2) << file;
    }
}

TEST_F(CindrelFaxMachine, ThePartsGoBackOnTheLidOnlyOverTheRollAndTheMessageComesThroughThenBackToTheStreet)
{
    InputScript script;
    enterTheFaxMachine(script);
    // The handset dropped 40 pixels right of and below its place: in its cradle.
    carryAndDrop(script, kFirstCellX, kHandsetX + 40, kHandsetY + 40);
    // The lid (now in the second cell) over the open bay: refused, it stays on the mouse; held
    // aside, then dropped back into the strip.
    clickAndWait(script, kSecondCellX, kCellY, 0.2);
    script.stay(kLidX, kLidY, 5);
    clickAndWait(script, kLidX, kLidY, 0.3);
    script.stay(kAsideX, kAsideY, 5);
    script.screenshot(kAsideX, kAsideY);                               // 4: the lid refused
    clickAndWait(script, kSecondCellX, kCellY, 0.3);
    // The roll dropped 80 pixels right of its place: it stays on the mouse; then on its place, into
    // its bay. Then the lid over it: the machine receives at once.
    carryAndDrop(script, kFirstCellX, kRollX + 80, kRollY);
    script.screenshot(kRollX + 80, kRollY);                            // 5: the roll refused
    script.stay(kRollX, kRollY, 5);
    clickAndWait(script, kRollX, kRollY, 0.3);
    script.stay(kParkX, kParkY, 2);
    script.screenshot(kParkX, kParkY);                                 // 6: the roll in
    clickAndWait(script, kFirstCellX, kCellY, 0.2);
    script.stay(kLidX, kLidY, 5);
    script.click(kLidX, kLidY);
    // A second in, a third of the sheet is out.
    script.stay(kParkX, kParkY, framesOf(1.0));
    script.screenshot(kParkX, kParkY);                                 // 7: receiving
    // 360 pixels at 100 a second: out after 3.6 seconds, the case's note on it.
    script.stay(kParkX, kParkY, framesOf(3.0));
    script.screenshot(kParkX, kParkY);                                 // 8: received
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 9: the note closed
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 10: the street again
    quitTheGame(script);
    const std::string log = play(script);

    expectTheCutOnly(log);
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "FaxReceived"})) << log;
    std::vector<std::string> tips = kParlourTips;
    tips.push_back("inventory");
    EXPECT_EQ(tipsShown(log), tips);
    const std::size_t in = log.find("CInvestigation. Room 'FaxMachine'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenStreet'", in), std::string::npos) << log;

    const Shot entered = shot(3), refused = shot(4), rollOff = shot(5), rollIn = shot(6), receiving = shot(7),
               received = shot(8), closed = shot(9), street = shot(10);
    for (const Shot* s : {&entered, &refused, &rollOff, &rollIn, &receiving, &received, &closed, &street})
        ASSERT_TRUE(s->whole());
    // Entered: the cradle empty but for the handset's shadow, the bay open and dark, the lamps
    // and the display dark, no sheet over the machine.
    EXPECT_FALSE(plastic(meanAt(entered, kHandsetX, kHandsetY - 40)));
    EXPECT_TRUE(bay(meanAt(entered, kRollX, kRollY)));
    EXPECT_FALSE(green(meanAt(entered, kGreenX, kLampY)));
    EXPECT_FALSE(amber(meanAt(entered, kAmberX, kLampY)));
    EXPECT_TRUE(wall(meanAt(entered, kWallX, kWallY)));
    EXPECT_FALSE(paper(meanAt(entered, kMarginX, kSlotY - 20)));
    // The lid refused: it hangs on the mouse aside, the bay still open. The handset sits exactly
    // in its cradle, dropped off its place as it was.
    EXPECT_TRUE(plastic(meanAt(refused, kAsideX - 140 + 230, kAsideY - 46 + 70)));
    EXPECT_TRUE(bay(meanAt(refused, kRollX, kRollY)));
    EXPECT_FALSE(plastic(meanAt(refused, kLidPlasticX, kLidPlasticY)));
    const auto handset = picture("handset");
    ASSERT_TRUE(handset.has_value());
    EXPECT_GT(differingFrom(entered, *handset, kRoomX + 248, 424), 2000);
    EXPECT_EQ(differingFrom(refused, *handset, kRoomX + 248, 424), 0);
    // The roll dropped too far off: it hangs there on the mouse, the bay still dark.
    EXPECT_TRUE(paper(meanAt(rollOff, kRollX + 80, kRollY)));
    EXPECT_TRUE(bay(meanAt(rollOff, kRollX - 60, kRollY)));
    // The roll in its bay: white paper where the dark was; no lid yet.
    EXPECT_TRUE(paper(meanAt(rollIn, kRollX, kRollY)));
    EXPECT_FALSE(plastic(meanAt(rollIn, kLidPlasticX, kLidPlasticY)));
    // Receiving: the lid on, both lamps and the display lit; the sheet's top third out of the
    // slot, the wall still showing above it.
    EXPECT_TRUE(plastic(meanAt(receiving, kLidPlasticX, kLidPlasticY)));
    EXPECT_TRUE(green(meanAt(receiving, kGreenX, kLampY)));
    EXPECT_TRUE(amber(meanAt(receiving, kAmberX, kLampY)));
    EXPECT_TRUE(glass(receiving.at(kGlassX, kGlassY)));
    EXPECT_TRUE(paper(meanAt(receiving, kMarginX, kSlotY - 20)));
    EXPECT_TRUE(wall(meanAt(receiving, kWallX, kWallY)));
    // Received: the green lamp out, the amber one lit, the display reading something else.
    for (const Shot* s : {&received, &closed}) {
        EXPECT_FALSE(green(meanAt(*s, kGreenX, kLampY)));
        EXPECT_TRUE(amber(meanAt(*s, kAmberX, kLampY)));
        EXPECT_TRUE(glass(s->at(kGlassX, kGlassY)));
        EXPECT_GT(s->differing(receiving, kRoomX + 364, 426, kRoomX + 496, 454), 200);
    }
    // The sheet on its rest is the picture of the cut name, pixel for pixel: the last step of
    // 2 pixels took it 2 past its place (its progress ran to 362 of its 360 rows), so it lies
    // from y 38; its fifteen typed lines are there to read.
    const auto sheet = picture(kCut);
    ASSERT_TRUE(sheet.has_value());
    ASSERT_EQ(sheet->width, kSheetW);
    ASSERT_EQ(sheet->height, kSheetH);
    EXPECT_EQ(differingFrom(closed, *sheet, kSheetX, kSheetTop - 2), 0);
    EXPECT_EQ(inkedLines(closed, kSheetTop - 2), kTypedLines);
    EXPECT_TRUE(paper(meanAt(closed, kMarginX, kWallY)));
    // Once the parts are in, Solve is gone from the panel.
    EXPECT_GT(entered.differing(closed, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 100);
    // The street again.
    EXPECT_GT(street.differing(closed, kRoomX, 120, kRoomX + 845, 360), 100000);
}

// The panel's Solve on entering: every part goes on and the sheet comes through four times as
// fast, the same sheet of the cut name.
TEST_F(CindrelFaxMachine, SolveFitsEveryPartAndTheSameSheetComesThroughFaster)
{
    InputScript script;
    enterTheFaxMachine(script);
    clickAndWait(script, kSolveX, kSolveY, 0.6);
    script.click(kSolveYesX, kSolveYesY);
    // 360 pixels at 400 a second: out in under a second.
    script.stay(kParkX, kParkY, framesOf(1.6));
    script.screenshot(kParkX, kParkY);                                 // 4: solved
    quitTheGame(script);
    const std::string log = play(script);

    expectTheCutOnly(log);
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "FaxReceived"})) << log;
    const Shot entered = shot(3), solved = shot(4);
    ASSERT_TRUE(entered.whole());
    ASSERT_TRUE(solved.whole());
    EXPECT_TRUE(bay(meanAt(entered, kRollX, kRollY)));
    // Every part on, the amber lamp lit, the sheet whole: steps of 8 pixels ran its progress to
    // 368, so it lies 8 above its place, still clear of the paper rest's bar.
    EXPECT_LT(meanAt(solved, kHandsetX, kHandsetY - 40)[0], 110);
    EXPECT_TRUE(plastic(meanAt(solved, kLidPlasticX, kLidPlasticY)));
    EXPECT_TRUE(amber(meanAt(solved, kAmberX, kLampY)));
    EXPECT_FALSE(green(meanAt(solved, kGreenX, kLampY)));
    const auto sheet = picture(kCut);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(differingFrom(solved, *sheet, kSheetX, kSheetTop - 8), 0);
    EXPECT_EQ(inkedLines(solved, kSheetTop - 8), kTypedLines);
}

} // namespace
} // namespace game_testing
