// The assembling room played through the puzzle-room driver on a letter of three pieces: drops
// at the edge of the locking distance, quarter turns, pieces locked at the start, loose pieces
// on the table (also of a room scaled and moved), the start's draws from a known seed,
// dependencies, the picture put together by play and by Solve, its record saved,
// loaded into a fresh room and saved again, records cut short, and rooms missing their data.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "pieces_fixture.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/assemble_invitation_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game_testing {
namespace {

constexpr float kQuarter = std::numbers::pi_v<float> / 2;

// The room "Letter", 400 x 300: pieces P1, P2, P3 (40 x 30) with their places at (50, 50),
// (150, 50) and (250, 50), their outlines SHADOW_P1.. under them, their twins T1.. (handed to the
// player through mainRoom, the room itself), and the hidden win item.
class AssembleTest : public PuzzleDriver {
protected:
    AssembleTest()
        : PuzzleDriver("Letter")
    {
    }

    static constexpr const char* kSounds = "[Sounds]\nletter_assemble_grab=grab\nletter_assemble_placeback=placeback\n"
                                           "letter_assemble_lock=lock\nletter_assemble_rotate=rotate\n"
                                           "letter_assemble_completed=completed\n";
    static constexpr const char* kPairs = "[ScreenInventaryPair]\nP1=T1\nP2=T2\nP3=T3\n";

    std::string options(int toLock, const std::string& extra = {})
    {
        return "[OPTIONS]\ncount=" + std::to_string(count) + "\nmPiecesToLock=" + std::to_string(toLock)
            + "\nmainRoom=Letter\nprefix=P\nSnadowPrefix=SHADOW_\nItemsToResetColor=FRAME\n" + extra;
    }

    void describe()
    {
        picture("background", 400, 300);
        picture("piece", 40, 30, 0xFFF0F0E0);
        picture("outline", 40, 30, 0x40000000);
        picture("done", 20, 20, 0xFF20C020);
        if (withSounds)
            for (const char* name : {"grab", "placeback", "lock", "rotate", "completed"})
                sound(name);
        item("FRAME", 0, 0, "outline", "IsQuestItem=None\n");
        for (int n = 1; n <= 3; ++n) {
            const std::string number = std::to_string(n);
            if (withOutlines)
                item("SHADOW_P" + number, 50 + 100 * (n - 1), 50, "outline", "IsQuestItem=None\n");
            item((n == 2 && zeroNamed ? "P02" : "P" + number), 50 + 100 * (n - 1), 50, "piece", "IsQuestItem=None\n");
        }
        for (int n = 1; n <= 3; ++n)
            item("T" + std::to_string(n), 0, 0, "done", "IsQuestItem=Cursor\nVisible=0\n");
        if (withWinItem)
            item("ASSEMBLE_COMPLETE", 300, 200, "done", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
    }

    cAssembleInviationRoom& startLetter(int toLock = 0, const std::string& extra = {},
        const std::string& sections = std::string(kSounds) + kPairs)
    {
        describe();
        return static_cast<cAssembleInviationRoom&>(start("AssembleInviationRoom", sections + options(toLock, extra)));
    }
    cAssembleInviationRoom& letter() { return static_cast<cAssembleInviationRoom&>(*room); }
    FakeInventory& inventory() { return personages.byName["Orvek"].inventory; }

    bool played(const char* name)
    {
        aSound* s = hub.GetSoundManager()->GetSound(name, "Letter");
        return s && s->getChannel() != -1;
    }
    void stopSounds()
    {
        for (const char* name : {"grab", "placeback", "lock", "rotate", "completed"})
            if (aSound* s = hub.GetSoundManager()->GetSound(name, "Letter"))
                s->stop();
    }

    // The twin of piece n onto the cursor, as the inventory puts it there.
    void takeTwin(int n) { room->SetItemOnCursor(itemOf("T" + std::to_string(n)), nullptr, nullptr); }
    // Right presses until the carried piece stands upright (its angle a whole turn).
    void turnUpright(CSpyItem& piece)
    {
        const int quarters = static_cast<int>(std::lround(piece.GetAngle() / kQuarter));
        for (int i = 0; i < ((quarters % 4) + 4) % 4; ++i) {
            frame(200, 200, kUp, kPressed);
            frame(200, 200, kUp, kReleased);
        }
    }
    // A left press with the carried piece's top-left at (x, y).
    void dropAt(int x, int y)
    {
        frame(x + 20, y + 15);
        frame(x + 20, y + 15, kPressed);
        frame(x + 20, y + 15, kReleased);
    }
    // Piece n carried, turned upright and dropped on its place.
    void placePiece(int n)
    {
        takeTwin(n);
        turnUpright(*itemOf("P" + std::to_string(n)));
        dropAt(50 + 100 * (n - 1), 50);
    }
    Lines ownLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("AssembleInviationRoom: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    bool withSounds = true;
    bool withOutlines = true;
    bool withWinItem = true;
    bool zeroNamed = false;
    int count = 3;
};

TEST_F(AssembleTest, TheStartHandsOverTheTwinsAndScattersEveryPieceHiddenOnTheTable)
{
    random_seed(3);
    startLetter();
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);
    ASSERT_EQ(letter().Pieces().size(), 3u);
    EXPECT_EQ(inventory().names(), (std::vector<std::string>{"T1", "T2", "T3"}));
    EXPECT_FALSE(letter().IsStartStateToBuild());
    for (CSpyItem* piece : letter().Pieces()) {
        EXPECT_FALSE(piece->IsVisible()) << piece->GetName();
        EXPECT_FALSE(piece->IsDisabled());
        const aVector2 at = piece->GetPosition();
        EXPECT_GE(at.x, 50);
        EXPECT_LT(at.x, 350);
        EXPECT_GE(at.y, 50);
        EXPECT_LT(at.y, 250);
        const float quarters = piece->GetAngle() / kQuarter;
        EXPECT_FLOAT_EQ(quarters, std::round(quarters));
    }
}

struct DropCase {
    float roomOffset;   // the place moves by it, the drop does not
    int quartersTurned; // right presses from upright
    bool locks;
};

class AssembleDropTest : public AssembleTest, public testing::WithParamInterface<DropCase> {};

// The drop is 15 pixels right and below the place before the offset: 14.9 after 0.1.
INSTANTIATE_TEST_SUITE_P(Drops, AssembleDropTest,
    testing::Values(DropCase{0.1f, 4, true}, DropCase{0.0f, 4, false}, DropCase{0.1f, 1, false},
        DropCase{0.1f, 2, false}, DropCase{0.1f, 0, true}));

TEST_P(AssembleDropTest, ADropLocksOnlyCloserThanFifteenPixelsAndUprightAfterAWholeTurn)
{
    const DropCase c = GetParam();
    random_seed(7);
    startLetter();
    room->SetOffset({c.roomOffset, c.roomOffset}, nullptr);
    CSpyItem& piece = *itemOf("P1");
    piece.SetAngle(0, false);
    takeTwin(1);
    for (int i = 0; i < c.quartersTurned; ++i) {
        frame(200, 200, kUp, kPressed);
        frame(200, 200, kUp, kReleased);
    }
    if (c.quartersTurned == 4)
        EXPECT_FLOAT_EQ(piece.GetAngle(), -2 * std::numbers::pi_v<float>);
    stopSounds();
    dropAt(65, 65);
    EXPECT_EQ(piece.IsDisabled(), c.locks);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(piece.IsVisible());
    if (c.locks) {
        EXPECT_TRUE(letter().Pulse().IsActive());
        // The pulse scales the piece about its centre; once over, it lies on its place.
        frames(25);
        EXPECT_FALSE(letter().Pulse().IsActive());
        EXPECT_FLOAT_EQ(piece.GetPosition().x, 50 + c.roomOffset);
        EXPECT_FLOAT_EQ(piece.GetPosition().y, 50 + c.roomOffset);
        EXPECT_EQ(piece.GetColor(), cAssembleInviationRoom::kLockedTint);
        EXPECT_FALSE(visible("SHADOW_P1"));
        EXPECT_TRUE(played("lock"));
        EXPECT_TRUE(letter().LoosePieces().empty());
    } else {
        EXPECT_EQ(letter().LoosePieces(), std::vector<CSpyItem*>{&piece});
        EXPECT_TRUE(played("placeback"));
        EXPECT_TRUE(visible("SHADOW_P1"));
    }
}

TEST_F(AssembleTest, ARightPressTurnsTheCarriedPieceAQuarterBackWithItsSound)
{
    random_seed(1);
    startLetter();
    CSpyItem& piece = *itemOf("P2");
    const float before = piece.GetAngle();
    takeTwin(2);
    stopSounds();
    frame(200, 200, kUp, kPressed);
    EXPECT_FLOAT_EQ(piece.GetAngle(), before - kQuarter);
    EXPECT_TRUE(played("rotate"));
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("T2"));
}

TEST_F(AssembleTest, LoosePiecesLieOnTopInDropOrderClampedToTheRoomAndAreTakenUpAgain)
{
    random_seed(2);
    startLetter();
    takeTwin(1);
    dropAt(370, 10);
    takeTwin(2);
    dropAt(200, 150);
    CSpyItem* p1 = itemOf("P1");
    CSpyItem* p2 = itemOf("P2");
    EXPECT_EQ(letter().LoosePieces(), (std::vector<CSpyItem*>{p1, p2}));
    CSpyItemManager& items = *room->GetItemManager();
    EXPECT_EQ(items.GetAt(items.GetCount() - 1), p2);
    EXPECT_EQ(items.GetAt(items.GetCount() - 2), p1);
    // 40 wide in a room 400 wide: no further right than 360.
    EXPECT_FLOAT_EQ(p1->GetPosition().x, 360);
    EXPECT_FLOAT_EQ(p1->GetPosition().y, 10);

    stopSounds();
    frame(380, 20);
    frame(380, 20, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("T1"));
    EXPECT_TRUE(played("grab"));
    // Dropped again, it goes last.
    frame(100, 200, kReleased);
    dropAt(100, 200);
    EXPECT_EQ(letter().LoosePieces(), (std::vector<CSpyItem*>{p2, p1}));
    EXPECT_EQ(items.GetAt(items.GetCount() - 1), p1);
}

TEST_F(AssembleTest, ALoosePieceIsHeldInsideTheRoomsRectangleOfItsScaledOffsetAndSize)
{
    random_seed(2);
    startLetter();
    // At half size and placed at (60, 40) the room is 200 x 150 on the screen and a piece 20 x 15.
    // A loose piece is held to the room's size from the offset times the scale, (30, 20): a piece
    // hanging on the mouse in the room's top-left corner stays where it is dropped, one in the
    // bottom-right corner is held to x 210 and y 155.
    room->SetScale({0.5f, 0.5f}, false);
    room->SetOffset({60, 40}, nullptr);
    CSpyItem& piece = *itemOf("P1");
    ASSERT_EQ(room->GetWidth(), 200);
    ASSERT_EQ(room->GetHeight(), 150);
    ASSERT_EQ(piece.GetWidth(), 20);
    ASSERT_EQ(piece.GetHeight(), 15);
    const auto dropWithMouseAt = [&](int x, int y) {
        takeTwin(1);
        frame(x, y);
        frame(x, y, kPressed);
        frame(x, y, kReleased);
        ASSERT_EQ(letter().LoosePieces(), std::vector<CSpyItem*>{&piece});
    };
    dropWithMouseAt(61, 41);
    EXPECT_FLOAT_EQ(piece.GetPosition().x, 61 - 10);
    EXPECT_FLOAT_EQ(piece.GetPosition().y, 41 - 7.5f);
    dropWithMouseAt(258, 188);
    EXPECT_FLOAT_EQ(piece.GetPosition().x, 30 + 200 - 20);
    EXPECT_FLOAT_EQ(piece.GetPosition().y, 20 + 150 - 15);
}

TEST_F(AssembleTest, EachScatteredPieceDrawsItsQuarterTurnsThenItsYThenItsX)
{
    startLetter();
    room->Reset();
    random_seed(21);
    room->Enter("Case", nullptr);
    // The same seed drawn again in that order, piece after piece: a room of 400 x 300 lays a
    // piece 50 pixels or more inside its edges.
    random_seed(21);
    for (CSpyItem* piece : letter().Pieces()) {
        const int quarters = random_int() & 3;
        const int y = random_int() % 200 + 50;
        const int x = random_int() % 300 + 50;
        EXPECT_FLOAT_EQ(piece->GetAngle(), static_cast<float>(quarters) * kQuarter) << piece->GetName();
        EXPECT_FLOAT_EQ(piece->GetPosition().x, static_cast<float>(x)) << piece->GetName();
        EXPECT_FLOAT_EQ(piece->GetPosition().y, static_cast<float>(y)) << piece->GetName();
    }
}

TEST_F(AssembleTest, WithReturnPiecesBackAWrongDropKeepsThePieceOnTheCursorSilently)
{
    random_seed(4);
    startLetter(0, "ReturnPiecesBack=1\n");
    EXPECT_FALSE(letter().Pulse().IsActive());
    takeTwin(1);
    stopSounds();
    dropAt(200, 200);
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("T1"));
    EXPECT_TRUE(letter().LoosePieces().empty());
    for (const char* name : {"grab", "placeback", "lock", "rotate", "completed"})
        EXPECT_FALSE(played(name)) << name;
    placePiece(1);
    EXPECT_TRUE(itemOf("P1")->IsDisabled());
    EXPECT_FALSE(letter().Pulse().IsActive());
}

struct LockCase {
    int toLock;
    std::size_t locked;
};

class AssembleStartTest : public AssembleTest, public testing::WithParamInterface<LockCase> {};

INSTANTIATE_TEST_SUITE_P(Locked, AssembleStartTest, testing::Values(LockCase{1, 1}, LockCase{3, 3}, LockCase{-2, 0}));

TEST_P(AssembleStartTest, PiecesDrawnAtTheStartAreLockedTintedAndTheirTwinsTaken)
{
    const LockCase c = GetParam();
    random_seed(9);
    startLetter(c.toLock);
    std::size_t locked = 0;
    for (CSpyItem* piece : letter().Pieces()) {
        const std::string twin = "T" + piece->GetName().substr(1);
        if (!piece->IsDisabled()) {
            EXPECT_FALSE(piece->IsVisible());
            EXPECT_TRUE(inventory().HasItem(twin));
            continue;
        }
        ++locked;
        EXPECT_TRUE(piece->IsVisible());
        EXPECT_EQ(piece->GetColor(), cAssembleInviationRoom::kLockedTint);
        EXPECT_FLOAT_EQ(piece->GetAngle(), 0);
        EXPECT_FALSE(inventory().HasItem(twin));
    }
    EXPECT_EQ(locked, c.locked);
    EXPECT_TRUE(letter().Pulse().IsActive());
    // The win is checked on a drop only: every piece locked at the start is no win yet.
    frames(3);
    EXPECT_FALSE(letter().IsCompleted());
    EXPECT_FALSE(visible("ASSEMBLE_COMPLETE"));
    room->Solve();
    EXPECT_TRUE(letter().IsCompleted());
    EXPECT_TRUE(visible("ASSEMBLE_COMPLETE"));
}

TEST_F(AssembleTest, DependenciesHoldOnceThePiecesTheyNameAreLocked)
{
    random_seed(5);
    logged();
    startLetter(0, {}, std::string(kSounds) + kPairs + "[Dependenses]\nP2=P1\nP3=P1 & !P2\nP1=&\n");
    EXPECT_FALSE(letter().HasDependency("P1"));
    EXPECT_TRUE(letter().DependencyHolds("P1"));
    EXPECT_FALSE(letter().DependencyHolds("P2"));
    EXPECT_FALSE(letter().DependencyHolds("P3"));
    placePiece(1);
    ASSERT_TRUE(itemOf("P1")->IsDisabled());
    EXPECT_TRUE(letter().DependencyHolds("P2"));
    EXPECT_TRUE(letter().DependencyHolds("P3"));
    placePiece(2);
    EXPECT_FALSE(letter().DependencyHolds("P3"));
    EXPECT_EQ(ownLines(), Lines{"AssembleInviationRoom: Room 'Letter' cannot read the dependency of 'P1'"});
    // A new start forgets what was locked.
    room->Reset();
    EXPECT_FALSE(letter().DependencyHolds("P2"));
}

TEST_F(AssembleTest, ThePicturePutTogetherByPlayShowsTheWinItem)
{
    random_seed(8);
    startLetter();
    placePiece(3);
    placePiece(1);
    EXPECT_FALSE(letter().IsCompleted());
    stopSounds();
    placePiece(2);
    ASSERT_TRUE(letter().IsCompleted());
    EXPECT_TRUE(visible("ASSEMBLE_COMPLETE"));
    EXPECT_TRUE(itemOf("ASSEMBLE_COMPLETE")->IsWon());
    EXPECT_TRUE(played("completed"));
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    for (CSpyItem* piece : letter().Pieces()) {
        EXPECT_EQ(piece->GetColor(), 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(piece->GetAngle(), 0);
        EXPECT_TRUE(piece->IsVisible());
    }
    // The twins of pieces locked in play stay with the player.
    EXPECT_EQ(inventory().names().size(), 3u);
    keepForFuzzing("assemble_complete", saved());
    // Once complete, nothing more is carried off the table.
    frame(60, 60, kPressed);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
}

TEST_F(AssembleTest, SolvePlacesEveryPieceTakesTheTwinsAndHidesTheOutlines)
{
    random_seed(6);
    startLetter();
    takeTwin(1);
    dropAt(200, 200);
    room->Solve();
    EXPECT_TRUE(letter().IsCompleted());
    EXPECT_TRUE(visible("ASSEMBLE_COMPLETE"));
    EXPECT_TRUE(inventory().names().empty());
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    for (int n = 1; n <= 3; ++n) {
        CSpyItem& piece = *itemOf("P" + std::to_string(n));
        EXPECT_TRUE(piece.IsDisabled());
        EXPECT_FLOAT_EQ(piece.GetPosition().x, 50 + 100 * (n - 1));
        EXPECT_FLOAT_EQ(piece.GetPosition().y, 50);
        EXPECT_FLOAT_EQ(piece.GetAngle(), 0);
        EXPECT_FALSE(visible("SHADOW_P" + std::to_string(n)));
    }
    // The Init stacking is back: the loose piece is no longer on top.
    CSpyItemManager& items = *room->GetItemManager();
    EXPECT_EQ(items.GetAt(items.GetCount() - 1), itemOf("ASSEMBLE_COMPLETE"));
}

TEST_F(AssembleTest, ARecordLoadsIntoAFreshRoomAndSavesTheSameBytesAndACutOneChangesNothing)
{
    random_seed(10);
    startLetter(1);
    takeTwin(2);
    dropAt(300, 200);
    takeTwin(3);
    dropAt(20, 220);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("assemble_loose", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& loaded = static_cast<cAssembleInviationRoom&>(*fresh);
    ASSERT_EQ(loaded.LoosePieces().size(), 2u);
    EXPECT_EQ(loaded.LoosePieces()[0]->GetName(), "P2");
    EXPECT_EQ(loaded.LoosePieces()[1]->GetName(), "P3");
    // The loose pieces lie on top of the fresh room's items in their order.
    CSpyItemManager& items = *fresh->GetItemManager();
    EXPECT_EQ(items.GetAt(items.GetCount() - 1)->GetName(), "P3");
    EXPECT_EQ(items.GetAt(items.GetCount() - 2)->GetName(), "P2");

    expectEveryCutRefused(*room, bytes);
}

TEST_F(AssembleTest, ARecordSavedBeforeTheFirstEntryHoldsOnlyThePendingFlagAndTheStartIsDrawnLater)
{
    random_seed(12);
    startLetter();
    takeTwin(1);
    dropAt(200, 200);
    room->Reset();
    const std::vector<u8> bytes = saved();
    // After the game room's record: 1, then an empty list.
    EXPECT_EQ(std::vector<u8>(bytes.end() - 5, bytes.end()), (std::vector<u8>{1, 0, 0, 0, 0}));
    keepForFuzzing("assemble_pending", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& loaded = static_cast<cAssembleInviationRoom&>(*fresh);
    EXPECT_TRUE(loaded.IsStartStateToBuild());
    fresh->Enter("Case", nullptr);
    EXPECT_FALSE(loaded.IsStartStateToBuild());

    // A loose-piece count the bytes cannot hold is refused before anything is made for it.
    std::vector<u8> huge = bytes;
    std::fill(huge.end() - 4, huge.end(), u8{0xFF});
    EXPECT_EQ(reloaded(huge), nullptr);
    EXPECT_FALSE(loadRecord(*room, huge));
    EXPECT_EQ(saved(), bytes);
}

TEST_F(AssembleTest, APieceNamedWithALeadingZeroIsFoundForItsNumber)
{
    zeroNamed = true;
    startLetter();
    ASSERT_EQ(letter().Pieces().size(), 3u);
    EXPECT_EQ(letter().Pieces()[1]->GetName(), "P02");
}

struct InvitationMissingCase {
    const char* what;
    bool sounds, outlines, winItem, options;
    Lines lines;
    int count = 3;
};

class AssembleMissingTest : public AssembleTest, public testing::WithParamInterface<InvitationMissingCase> {};

INSTANTIATE_TEST_SUITE_P(Data, AssembleMissingTest,
    testing::Values(InvitationMissingCase{"sounds", false, true, true, true,
                        {"AssembleInviationRoom: Room 'Letter' has no sound 'grab'",
                            "AssembleInviationRoom: Room 'Letter' has no sound 'placeback'",
                            "AssembleInviationRoom: Room 'Letter' has no sound 'lock'",
                            "AssembleInviationRoom: Room 'Letter' has no sound 'rotate'",
                            "AssembleInviationRoom: Room 'Letter' has no sound 'completed'"}},
        InvitationMissingCase{"outlines", true, false, true, true,
            {"AssembleInviationRoom: Room 'Letter' has no item 'SHADOW_P1'",
                "AssembleInviationRoom: Room 'Letter' has no item 'SHADOW_P2'",
                "AssembleInviationRoom: Room 'Letter' has no item 'SHADOW_P3'"}},
        InvitationMissingCase{"win item", true, true, false, true,
            {"AssembleInviationRoom: Room 'Letter' has no item 'ASSEMBLE_COMPLETE'"}},
        InvitationMissingCase{"options", true, true, true, false,
            {"AssembleInviationRoom: Room 'Letter' has no section [OPTIONS]"}},
        InvitationMissingCase{"count beyond the pieces", true, true, true, true,
            heldPieceCountLines("AssembleInviationRoom: Room 'Letter' ", 100000, 3), 100000}),
    [](const testing::TestParamInfo<InvitationMissingCase>& info) { return std::to_string(info.index); });

TEST_P(AssembleMissingTest, MissingDataIsNamedOnceAndItsStepSkipped)
{
    const InvitationMissingCase& c = GetParam();
    withSounds = c.sounds;
    withOutlines = c.outlines;
    withWinItem = c.winItem;
    count = c.count;
    random_seed(13);
    logged();
    if (c.options) {
        startLetter();
    } else {
        describe();
        start("AssembleInviationRoom", std::string(kSounds) + kPairs);
    }
    // Played to the end, then solved, twice over: each miss is named once.
    for (int round = 0; round < 2; ++round) {
        for (int n = 1; n <= 3 && c.options; ++n)
            placePiece(n);
        EXPECT_EQ(letter().IsCompleted(), c.options);
        room->Reset();
        room->Enter("Case", nullptr);
        room->Solve();
        EXPECT_TRUE(letter().IsCompleted());
        room->Reset();
        room->Enter("Case", nullptr);
    }
    EXPECT_EQ(ownLines(), c.lines);
    // The record of a room held to its most pieces seeds the records' fuzz target.
    if (c.count > cAssembleInviationRoom::kMaxPieces)
        keepForFuzzing("assemble_bad_count", saved());
}

TEST_F(AssembleTest, AMissingPieceNumberIsNamedOnceAndSkipped)
{
    logged();
    count = 4;
    startLetter();
    EXPECT_EQ(letter().Pieces().size(), 3u);
    EXPECT_EQ(ownLines(), Lines{"AssembleInviationRoom: Room 'Letter' has no item 'P04'"});
}

} // namespace
} // namespace game_testing
