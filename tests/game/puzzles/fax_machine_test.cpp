// The fax machine played through the puzzle-room driver with two parts: drops at the edge of the
// 60-pixel tolerance, a dependency between the parts, the machine receiving its message sheet
// (paused by a dialog, sped up by Solve), a message name longer than the room's data allows, its
// record saved in the middle of receiving, loaded into a fresh room and saved again, records cut
// short or holding an impossible sheet, and rooms missing their data.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "pieces_fixture.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/fax_machine_puzzle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace game_testing {
namespace {

// The room "Fax", 400 x 300: parts P1 and P2 (40 x 30) with their places at (50, 50) and (150, 50),
// their outlines SHADOW_P1 and SHADOW_P2, their drag pictures P1_DRAG and P2_DRAG (60 x 40, hidden,
// placed at (40, 40) and (140, 40)), their twins T1 and T2 (handed over through mainRoom, the room
// itself), the message NOTE (60 x 200 at (250, 50), hidden) with its border, the lights and the
// hidden win item.
class FaxTest : public PuzzleDriver {
protected:
    FaxTest()
        : PuzzleDriver("Fax")
    {
    }

    static constexpr const char* kPairs = "[ScreenInventaryPair]\nP1=T1\nP2=T2\n";

    std::string options(int toLock, const std::string& extra = {})
    {
        return "[OPTIONS]\ncount=" + std::to_string(partCount) + "\nRotatedItemsCount=4\nmPiecesToLock="
            + std::to_string(toLock)
            + "\nmainRoom=Fax\nprefix=P\nSnadowPrefix=SHADOW_\nItemsToResetColor=FRAME\nbMoveToFrontItems=1\n"
              "faxMessage="
            + message + "\nfaxMessageSpeed=" + speed + "\n" + extra;
    }

    void describe()
    {
        picture("background", 400, 300);
        picture("part", 40, 30, 0xFFF0F0E0);
        picture("drag", 60, 40, 0xFFE0E0F0);
        picture("small", 20, 20, 0xFF20C020);
        const std::string sheet = message.substr(0, message.find(' '));
        if (withImages) {
            picture(sheet, 60, 200, 0xFFFFFFF0);
            picture(sheet + "_BORDER", 70, 210, 0xFF404040);
        }
        if (withSounds) {
            sound("fax_install_part");
            sound("fax_receive");
        }
        item("FRAME", 0, 0, "small", "IsQuestItem=None\n");
        for (int n = 1; n <= 2; ++n) {
            const std::string number = std::to_string(n);
            const int x = 50 + 100 * (n - 1);
            item("SHADOW_P" + number, x, 50, "part", "IsQuestItem=None\n");
            item("P" + number, x, 50, "part", "IsQuestItem=None\n");
            if (withDrags)
                item("P" + number + "_DRAG", x - 10, 40, "drag", "IsQuestItem=None\nVisible=0\n");
            item("T" + number, 0, 0, "small", "IsQuestItem=Cursor\nVisible=0\n");
        }
        if (withMessageItem)
            item(messageItem.empty() ? sheet : messageItem, 250, 50, withImages ? sheet : "small",
                "IsQuestItem=None\nVisible=0\n");
        item(sheet + "_BORDER", 245, 45, "small", "IsQuestItem=None\nVisible=0\n");
        if (withLights)
            for (const char* name : {"RECEIVING", "LIGHT1", "LIGHT2", "WAITING"})
                item(name, 10, 250, "small", "IsQuestItem=None\nVisible=0\n");
        item("GAME_COMPLETE", 300, 250, "small", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
    }

    CFaxMachinePuzzle& startFax(int toLock = 0, const std::string& extra = {}, const std::string& sections = kPairs)
    {
        describe();
        return static_cast<CFaxMachinePuzzle&>(start("FaxMachinePuzzle", sections + options(toLock, extra)));
    }
    CFaxMachinePuzzle& fax() { return static_cast<CFaxMachinePuzzle&>(*room); }
    FakeInventory& inventory() { return personages.byName["Orvek"].inventory; }

    bool playing(const char* soundName)
    {
        aSound* s = soundOf(soundName);
        return s && s->isPlaying();
    }
    void stopSounds()
    {
        for (const char* soundName : {"fax_install_part", "fax_receive"})
            if (aSound* s = soundOf(soundName))
                s->stop();
    }

    // The twin of part n onto the cursor, as the inventory puts it there.
    void takeTwin(int n) { room->SetItemOnCursor(itemOf("T" + std::to_string(n)), nullptr, nullptr); }
    // A left press with the carried drag picture's top-left (dx, dy) off its place.
    void dropOff(int n, int dx, int dy)
    {
        const int x = 40 + 100 * (n - 1) + 30 + dx;
        const int y = 40 + 20 + dy;
        frame(x, y);
        frame(x, y, kPressed);
        frame(x, y, kReleased);
    }
    void fit(int n)
    {
        takeTwin(n);
        dropOff(n, 0, 0);
    }
    // Unpaused frames until the machine stops receiving (at most the limit); how many ran.
    int framesUntilReceived(int limit = 1000)
    {
        int count = 0;
        while (fax().IsReceiving() && count < limit) {
            frame(0, 0);
            ++count;
        }
        return count;
    }
    Lines ownLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("FaxMachinePuzzle: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    std::string message = "NOTE";
    std::string messageItem;
    std::string speed = "50";
    int partCount = 2;
    bool withSounds = true;
    bool withImages = true;
    bool withDrags = true;
    bool withLights = true;
    bool withMessageItem = true;
};

TEST_F(FaxTest, TheStartHandsOverTheTwinsHidesThePartsAndACarriedTwinShowsItsDragPicture)
{
    random_seed(3);
    startFax();
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);
    EXPECT_EQ(fax().MessageName(), "NOTE");
    EXPECT_FLOAT_EQ(fax().MessageSpeed(), 50);
    ASSERT_EQ(fax().Pieces().size(), 2u);
    EXPECT_EQ(inventory().names(), (std::vector<std::string>{"T1", "T2"}));
    EXPECT_FALSE(visible("P1"));
    EXPECT_FALSE(visible("P2"));

    takeTwin(1);
    frame(123, 77);
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("T1"));
    // Centred on the mouse: half of 60 x 40 up and left.
    EXPECT_FLOAT_EQ(itemOf("P1_DRAG")->GetPosition().x, 93);
    EXPECT_FLOAT_EQ(itemOf("P1_DRAG")->GetPosition().y, 57);
    // A right press turns nothing and drops nothing.
    frame(123, 77, kUp, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("T1"));
    EXPECT_FLOAT_EQ(itemOf("P1")->GetAngle(), 0);
}

struct FaxDropCase {
    int dx, dy;
    bool fits;
};

class FaxDropTest : public FaxTest, public testing::WithParamInterface<FaxDropCase> { };

INSTANTIATE_TEST_SUITE_P(Drops, FaxDropTest,
    testing::Values(FaxDropCase{59, 59, true}, FaxDropCase{-59, -59, true}, FaxDropCase{60, 60, false}, FaxDropCase{0, 60, false},
        FaxDropCase{-60, 0, false}, FaxDropCase{0, 0, true}));

TEST_P(FaxDropTest, APartFitsOnlyWithItsDragPictureCloserThanSixtyPixels)
{
    const FaxDropCase c = GetParam();
    random_seed(7);
    startFax();
    stopSounds();
    takeTwin(1);
    dropOff(1, c.dx, c.dy);
    CSpyItem& part = *itemOf("P1");
    EXPECT_EQ(part.IsDisabled(), c.fits);
    EXPECT_EQ(part.IsVisible(), c.fits);
    EXPECT_EQ(playing("fax_install_part"), c.fits);
    EXPECT_EQ(visible("SHADOW_P1"), !c.fits);
    if (c.fits) {
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
        EXPECT_FLOAT_EQ(part.GetPosition().x, 50);
        EXPECT_FLOAT_EQ(part.GetPosition().y, 50);
    } else {
        EXPECT_EQ(room->GetItemOnCursor(), itemOf("T1"));
    }
    EXPECT_FALSE(fax().IsReceiving());
}

TEST_F(FaxTest, APartWhoseDependencyNamesAHiddenPartIsRefusedEvenInPlace)
{
    random_seed(5);
    startFax(0, {}, std::string(kPairs) + "[Dependenses]\nP2=P1\n");
    fit(2);
    EXPECT_FALSE(itemOf("P2")->IsDisabled());
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("T2"));
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    fit(1);
    ASSERT_TRUE(itemOf("P1")->IsDisabled());
    fit(2);
    EXPECT_TRUE(itemOf("P2")->IsDisabled());
}

TEST_F(FaxTest, TheMendedMachinePrintsItsSheetInALittleOverFourSecondsAndStopsWhilePaused)
{
    random_seed(8);
    startFax();
    fit(1);
    stopSounds();
    fit(2);
    ASSERT_TRUE(fax().IsReceiving());
    // The frame after the drop let the first pixel out.
    EXPECT_FLOAT_EQ(fax().Progress(), 50 * kDt);
    EXPECT_TRUE(fax().IsCompleted());
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_FALSE(room->CanShowHint());
    for (const char* name : {"RECEIVING", "LIGHT1", "LIGHT2"})
        EXPECT_TRUE(visible(name)) << name;
    EXPECT_FALSE(visible("GAME_COMPLETE"));
    EXPECT_TRUE(playing("fax_receive"));

    frames(10);
    const float progress = fax().Progress();
    EXPECT_NEAR(progress, 11 * 50 * kDt, 1e-3);
    // A dialog holds the sheet where it is.
    for (int i = 0; i < 20; ++i)
        frame(0, 0, kUp, kUp, true);
    EXPECT_FLOAT_EQ(fax().Progress(), progress);
    EXPECT_TRUE(fax().IsReceiving());
    // The sheet stays under the machine until it is whole: it rises from the message's bottom.
    room->DrawItems();
    EXPECT_NEAR(itemOf("NOTE")->GetPosition().y, 50 + 200 - progress, 1e-3);
    EXPECT_FALSE(visible("NOTE"));

    // 200 pixels at 50 a second: 200 frames of 0.02 s and the one that sees the sheet out.
    const int more = framesUntilReceived();
    EXPECT_GE(11 + more, 201);
    EXPECT_LE(11 + more, 202);
    EXPECT_FALSE(playing("fax_receive"));
    for (const char* name : {"RECEIVING", "LIGHT1"})
        EXPECT_FALSE(visible(name)) << name;
    for (const char* name : {"LIGHT2", "WAITING", "NOTE", "NOTE_BORDER", "GAME_COMPLETE"})
        EXPECT_TRUE(visible(name)) << name;
    EXPECT_TRUE(itemOf("GAME_COMPLETE")->IsWon());
    EXPECT_FALSE(room->CanShowHint());
    keepForFuzzing("fax_received", saved());
}

TEST_F(FaxTest, SolveClearsTheCursorTakesTheTwinsAndPrintsFourTimesAsFastUntilTheNextReset)
{
    random_seed(6);
    startFax();
    takeTwin(2);
    frame(200, 200);
    room->Solve();
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(inventory().names().empty());
    EXPECT_TRUE(fax().IsCompleted());
    EXPECT_TRUE(fax().IsReceiving());
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_FLOAT_EQ(fax().MessageSpeed(), 200);
    for (int n = 1; n <= 2; ++n) {
        CSpyItem& part = *itemOf("P" + std::to_string(n));
        EXPECT_TRUE(part.IsDisabled());
        EXPECT_TRUE(part.IsVisible());
        EXPECT_FLOAT_EQ(part.GetPosition().x, 50 + 100 * (n - 1));
        EXPECT_FALSE(visible("SHADOW_P" + std::to_string(n)));
    }
    const int count = framesUntilReceived();
    EXPECT_GE(count, 51);
    EXPECT_LE(count, 52);
    EXPECT_TRUE(visible("GAME_COMPLETE"));
    // Solved once, Solve does nothing more.
    room->Solve();
    EXPECT_FLOAT_EQ(fax().MessageSpeed(), 200);

    room->Reset();
    EXPECT_FLOAT_EQ(fax().MessageSpeed(), 50);
    EXPECT_FALSE(fax().IsReceiving());
    EXPECT_FALSE(fax().IsCompleted());
    EXPECT_FLOAT_EQ(fax().Progress(), 0);
}

struct MessageCase {
    const char* what;
    std::string value;
    std::string name;
    Lines lines;
};

class FaxMessageTest : public FaxTest, public testing::WithParamInterface<MessageCase> { };

INSTANTIATE_TEST_SUITE_P(Messages, FaxMessageTest,
    testing::Values(MessageCase{"one word", "NOTE", "NOTE", {}},
        MessageCase{"words", "  NOTE from the vicar", "NOTE", {}},
        MessageCase{"exactly 31", std::string(31, 'M'), std::string(31, 'M'), {}},
        MessageCase{"200 characters", std::string(200, 'M'), std::string(31, 'M'),
            {"FaxMachinePuzzle: Room 'Fax' cuts its "
             "faxMessage to its first 31 characters '"
                + std::string(31, 'M') + "'"}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return caseName(info.param.what); });

TEST_P(FaxMessageTest, TheMessageIsItsFirstWordCutToThirtyOneCharactersAndTheCutNamedOnce)
{
    const MessageCase& c = GetParam();
    message = c.value;
    messageItem = c.name;
    withImages = false;
    logged();
    startFax();
    EXPECT_EQ(fax().MessageName(), c.name);
    // Solved and printed, twice over: the sheet shown is the cut name's.
    for (int round = 0; round < 2; ++round) {
        room->Solve();
        framesUntilReceived();
        EXPECT_TRUE(visible(c.name));
        room->Reset();
        room->Enter("Case", nullptr);
    }
    Lines cuts;
    for (const std::string& line : ownLines())
        if (line.find("cuts") != std::string::npos)
            cuts.push_back(line);
    EXPECT_EQ(cuts, c.lines);
}

TEST_F(FaxTest, AGameSavedWhileReceivingGoesOnFromTheSameSheetAndSavesTheSameBytes)
{
    random_seed(10);
    startFax();
    fit(1);
    fit(2);
    frames(30);
    ASSERT_TRUE(fax().IsReceiving());
    const std::vector<u8> bytes = saved();
    keepForFuzzing("fax_receiving", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& loaded = static_cast<CFaxMachinePuzzle&>(*fresh);
    EXPECT_TRUE(loaded.IsReceiving());
    EXPECT_TRUE(loaded.IsCompleted());
    EXPECT_FLOAT_EQ(loaded.Progress(), fax().Progress());
    EXPECT_FALSE(loaded.CanShowHint());

    expectEveryCutRefused(*room, bytes);

    // A continued game: the room reset, then given the record, goes on with the sheet and its sound
    // when the player comes in. The first room stays until the end: the rooms share their sounds,
    // which the last one unloads.
    stopSounds();
    std::unique_ptr<CRoomBase> first = std::move(room);
    room = freshReset();
    ASSERT_TRUE(loadRecord(*room, bytes));
    room->Enter("Case", nullptr);
    EXPECT_FLOAT_EQ(fax().Progress(), static_cast<CFaxMachinePuzzle&>(*first).Progress());
    EXPECT_TRUE(playing("fax_receive"));
    const int rest = framesUntilReceived();
    EXPECT_GE(31 + rest, 201);
    EXPECT_LE(31 + rest, 202);
    EXPECT_TRUE(visible("GAME_COMPLETE"));
    room.reset();
}

TEST_F(FaxTest, ARecordSavedBeforeTheFirstEntryDrawsTheStartLaterAndAnImpossibleSheetIsRefused)
{
    random_seed(12);
    startFax(1);
    room->Reset();
    const std::vector<u8> bytes = saved();
    // After the game room's record: not receiving, no sheet out, the start still to build.
    EXPECT_EQ(std::vector<u8>(bytes.end() - 6, bytes.end()), (std::vector<u8>{0, 0, 0, 0, 0, 1}));
    keepForFuzzing("fax_pending", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& loaded = static_cast<CFaxMachinePuzzle&>(*fresh);
    EXPECT_TRUE(loaded.IsStartStateToBuild());
    fresh->Enter("Case", nullptr);
    EXPECT_FALSE(loaded.IsStartStateToBuild());
    int fitted = 0;
    for (const CSpyItem* part : loaded.Pieces())
        fitted += part->IsDisabled() ? 1 : 0;
    EXPECT_EQ(fitted, 1);
    EXPECT_EQ(inventory().names().size(), 1u);

    for (const float impossible :
        {-1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(impossible);
        std::vector<u8> bad = bytes;
        bad[bad.size() - 6] = 1;
        std::memcpy(&bad[bad.size() - 5], &impossible, sizeof impossible);
        if (impossible < 0)
            keepForFuzzing("fax_bad_progress", bad);
        EXPECT_EQ(reloaded(bad), nullptr);
        // Refused as a record that ran out is: its reader failed, as the loader tells a refused
        // record by.
        SaveLoadSystem system;
        aByteReader in(bad.data(), bad.size());
        EXPECT_FALSE(room->LoadSelf(system, in));
        EXPECT_TRUE(in.failed());
        EXPECT_EQ(saved(), bytes);
    }
}

TEST_F(FaxTest, PartsDrawnAtTheStartAreFittedAndTheirTwinsTaken)
{
    random_seed(9);
    startFax(2);
    for (const CSpyItem* part : fax().Pieces()) {
        EXPECT_TRUE(part->IsDisabled());
        EXPECT_TRUE(part->IsVisible());
    }
    EXPECT_TRUE(inventory().names().empty());
    // No drop was made: the machine waits for Solve.
    frames(3);
    EXPECT_FALSE(fax().IsReceiving());
    room->Solve();
    EXPECT_TRUE(fax().IsReceiving());
}

TEST_F(FaxTest, AMessageSpeedOfZeroKeepsTheMachineReceivingForEver)
{
    random_seed(2);
    speed = "0";
    startFax();
    EXPECT_FLOAT_EQ(fax().MessageSpeed(), 0);
    fit(1);
    fit(2);
    EXPECT_EQ(framesUntilReceived(500), 500);
    EXPECT_TRUE(playing("fax_receive"));
    EXPECT_FALSE(visible("GAME_COMPLETE"));
    // Leaving the room stops the loop.
    room->Leave();
    EXPECT_FALSE(playing("fax_receive"));
}

struct FaxMissingCase {
    const char* what;
    bool sounds, images, drags, lights, messageItem;
    Lines lines;
    int count = 2;
};

class FaxMissingTest : public FaxTest, public testing::WithParamInterface<FaxMissingCase> { };

INSTANTIATE_TEST_SUITE_P(Data, FaxMissingTest,
    testing::Values(FaxMissingCase{"sounds", false, true, true, true, true,
                        {"FaxMachinePuzzle: Room 'Fax' has no sound 'fax_install_part'",
                            "FaxMachinePuzzle: Room 'Fax' has no sound 'fax_receive'"}},
        FaxMissingCase{"images", true, false, true, true, true,
            {"FaxMachinePuzzle: Room 'Fax' has no image 'NOTE'",
                "FaxMachinePuzzle: Room 'Fax' has no image 'NOTE_BORDER'"}},
        FaxMissingCase{
            "drag pictures", true, true, false, true, true, {"FaxMachinePuzzle: Room 'Fax' has no item 'P1_DRAG'"}},
        FaxMissingCase{"lights", true, true, true, false, true,
            {"FaxMachinePuzzle: Room 'Fax' has no item 'RECEIVING'",
                "FaxMachinePuzzle: Room 'Fax' has no item 'LIGHT1'",
                "FaxMachinePuzzle: Room 'Fax' has no item 'LIGHT2'",
                "FaxMachinePuzzle: Room 'Fax' has no item 'WAITING'"}},
        FaxMissingCase{
            "message item", true, true, true, true, false, {"FaxMachinePuzzle: Room 'Fax' has no item 'NOTE'"}},
        FaxMissingCase{"count beyond the parts", true, true, true, true, true,
            heldPieceCountLines("FaxMachinePuzzle: Room 'Fax' ", 100000, 2), 100000}),
    [](const testing::TestParamInfo<FaxMissingCase>& info) { return caseName(info.param.what); });

TEST_P(FaxMissingTest, MissingDataIsNamedOnceAndItsStepSkipped)
{
    const FaxMissingCase& c = GetParam();
    withSounds = c.sounds;
    withImages = c.images;
    withDrags = c.drags;
    withLights = c.lights;
    withMessageItem = c.messageItem;
    partCount = c.count;
    random_seed(13);
    logged();
    startFax();
    // Played (or tried) and solved, twice over, drawn on the way: each miss is named once.
    for (int round = 0; round < 2; ++round) {
        fit(1);
        EXPECT_EQ(itemOf("P1")->IsDisabled(), c.drags);
        room->Solve();
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
        EXPECT_TRUE(fax().IsReceiving());
        frames(2);
        room->DrawItems();
        EXPECT_LT(framesUntilReceived(), 300);
        EXPECT_TRUE(visible("GAME_COMPLETE"));
        room->Reset();
        room->Enter("Case", nullptr);
    }
    EXPECT_EQ(ownLines(), c.lines);
    // The record of a machine held to its most parts seeds the records' fuzz target.
    if (c.count > CFaxMachinePuzzle::kMaxPieces)
        keepForFuzzing("fax_bad_count", saved());
}

TEST_F(FaxTest, WithoutOptionsTheRoomHasNoPartsAndSolveStillPrints)
{
    logged();
    describe();
    start("FaxMachinePuzzle", kPairs);
    EXPECT_TRUE(fax().Pieces().empty());
    const Lines lines = logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Cann't find Section \"OPTIONS\" in room <Fax>"), lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "FaxMachinePuzzle: Room 'Fax' names no faxMessage"), 1);
    room->Solve();
    EXPECT_TRUE(fax().IsReceiving());
    // No message, no sheet to wait for.
    EXPECT_EQ(framesUntilReceived(), 1);
    EXPECT_TRUE(visible("GAME_COMPLETE"));
    EXPECT_EQ(ownLines(), Lines{});
}

} // namespace
} // namespace game_testing
