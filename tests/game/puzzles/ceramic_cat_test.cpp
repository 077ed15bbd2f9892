// The ceramic cat played through the puzzle-room driver on a figure of three pieces: drops at the
// edge of the fixing distance, the orientations a carried piece shows and steps through,
// dependencies on other pieces, pieces fixed at the start, the figure mended by play and by Solve,
// its record saved, loaded into a fresh room and saved again, records cut short, and rooms missing
// their data.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "pieces_fixture.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/ceramic_cat_puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace game_testing {
namespace {

// The room "Cat", 400 x 300: pieces P1, P2, P3 (40 x 30) with their places at (50, 50), (150, 50)
// and (250, 50), their outlines SHADOW_P1.. under them, their twins T1.. (handed to the player
// through mainRoom, the room itself), the orientation items of each twin (T1_2.., 30 x 40), a frame
// whose colour is reset, and the hidden win item.
class CeramicCatTest : public PuzzleDriver {
protected:
    CeramicCatTest()
        : PuzzleDriver("Cat")
    {
    }

    static constexpr const char* kPairs = "[ScreenInventaryPair]\nP1=T1\nP2=T2\nP3=T3\n";

    std::string options(int toLock, const std::string& extra = {})
    {
        return "[OPTIONS]\ncount=" + std::to_string(count) + "\nRotatedItemsCount=" + std::to_string(rotated)
            + "\nmPiecesToLock=" + std::to_string(toLock) + "\nmainRoom=" + mainRoom
            + "\nprefix=P\nSnadowPrefix=SHADOW_\nItemsToResetColor=FRAME\n" + extra;
    }

    void describe()
    {
        picture("background", 400, 300);
        picture("piece", 40, 30, 0xFFF0F0E0);
        picture("turned", 30, 40, 0xFFE0E0F0);
        picture("outline", 40, 30, 0x40000000);
        picture("done", 20, 20, 0xFF20C020);
        if (withSound)
            sound("ceramic_piece_put");
        item("FRAME", 0, 0, "outline", "IsQuestItem=None\n");
        for (int n = 1; n <= 3; ++n) {
            const std::string number = std::to_string(n);
            if (withOutlines)
                item("SHADOW_P" + number, 50 + 100 * (n - 1), 50, "outline", "IsQuestItem=None\n");
            item((n == 2 && zeroNamed ? "P02" : "P" + number), 50 + 100 * (n - 1), 50, "piece", "IsQuestItem=None\n");
        }
        for (int n = 1; n <= 3; ++n) {
            item("T" + std::to_string(n), 0, 0, "done", "IsQuestItem=Cursor\nVisible=0\n");
            for (int k = 2; k <= views; ++k)
                item(
                    "T" + std::to_string(n) + "_" + std::to_string(k), 0, 0, "turned", "IsQuestItem=None\nVisible=0\n");
        }
        if (withWinItem)
            item("ASSEMBLE_COMPLETE", 300, 200, "done", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
    }

    cCeramicCatPuzzle& startCat(int toLock = 0, const std::string& extra = {}, const std::string& sections = kPairs)
    {
        describe();
        return static_cast<cCeramicCatPuzzle&>(start("CeramicCatPuzzle", sections + options(toLock, extra)));
    }
    cCeramicCatPuzzle& cat() { return static_cast<cCeramicCatPuzzle&>(*room); }
    FakeInventory& inventory() { return personages.byName["Orvek"].inventory; }

    bool putPlayed()
    {
        aSound* s = hub.GetSoundManager()->GetSound("ceramic_piece_put", "Cat");
        return s && s->getChannel() != -1;
    }
    void stopPut()
    {
        if (aSound* s = hub.GetSoundManager()->GetSound("ceramic_piece_put", "Cat"))
            s->stop();
    }

    // The twin of piece n onto the cursor, as the inventory puts it there.
    void takeTwin(int n) { room->SetItemOnCursor(itemOf("T" + std::to_string(n)), nullptr, nullptr); }
    void rightPress()
    {
        frame(200, 200, kUp, kPressed);
        frame(200, 200, kUp, kReleased);
    }
    // Right presses until the carried piece shows orientation k (at most one round).
    void turnTo(int k)
    {
        for (int i = 0; i < 8 && cat().CurrentOrientation() != k; ++i)
            rightPress();
        ASSERT_EQ(cat().CurrentOrientation(), k);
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
        turnTo(1);
        dropAt(50 + 100 * (n - 1), 50);
    }
    Lines ownLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("CeramicCatPuzzle: ", 0) == 0 || line.rfind("Cann't find Section", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    bool withSound = true;
    bool withOutlines = true;
    bool withWinItem = true;
    bool zeroNamed = false;
    int count = 3;
    int rotated = 4;
    int views = 4;
    std::string mainRoom = "Cat";
};

TEST_F(CeramicCatTest, TheStartHandsOverTheTwinsAndHidesEveryPieceOnItsPlace)
{
    random_seed(3);
    startCat(0, "bMoveToFrontItems=1\n");
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);
    EXPECT_TRUE(cat().MoveToFrontItems());
    EXPECT_EQ(cat().RotatedItemsCount(), 4);
    ASSERT_EQ(cat().Pieces().size(), 3u);
    EXPECT_EQ(inventory().names(), (std::vector<std::string>{"T1", "T2", "T3"}));
    EXPECT_FALSE(cat().IsStartStateToBuild());
    for (int n = 1; n <= 3; ++n) {
        const CSpyItem& piece = *itemOf("P" + std::to_string(n));
        EXPECT_FALSE(piece.IsVisible());
        EXPECT_FALSE(piece.IsDisabled());
        // Neither scattered nor turned.
        EXPECT_FLOAT_EQ(piece.GetPosition().x, 50 + 100 * (n - 1));
        EXPECT_FLOAT_EQ(piece.GetAngle(), 0);
    }
}

TEST_F(CeramicCatTest, WithoutTheMainRoomNoTwinIsHandedOverAndAPieceWithoutATwinIsNeverCarried)
{
    mainRoom.clear();
    random_seed(3);
    startCat(0, {}, "[ScreenInventaryPair]\nP1=T1\nP2=T2\n");
    EXPECT_TRUE(inventory().names().empty());
    // T3 is no piece's twin: it is carried as itself and a drop leaves P3 alone.
    room->SetItemOnCursor(itemOf("T3"), nullptr, nullptr);
    EXPECT_EQ(cat().CursorView(), nullptr);
    EXPECT_EQ(cat().CurrentOrientation(), 0);
    dropAt(250, 50);
    EXPECT_FALSE(itemOf("P3")->IsDisabled());
    EXPECT_FALSE(itemOf("P3")->IsVisible());
}

struct CatDropCase {
    const char* name;
    float roomOffset; // the place moves by it, the drop does not
    int orientation;
    bool fixed;
};

class CeramicCatDropTest : public CeramicCatTest, public testing::WithParamInterface<CatDropCase> {};

// The drop is 15 pixels right and below the place before the offset: 14.9 after 0.1.
INSTANTIATE_TEST_SUITE_P(Drops, CeramicCatDropTest,
    testing::Values(CatDropCase{"close upright", 0.1f, 1, true}, CatDropCase{"fifteen off", 0.0f, 1, false},
        CatDropCase{"close turned", 0.1f, 2, false}, CatDropCase{"close last view", 0.1f, 4, false}),
    [](const testing::TestParamInfo<CatDropCase>& info) { return caseName(info.param.name); });

TEST_P(CeramicCatDropTest, ADropIsFixedOnlyCloserThanFifteenPixelsAndUpright)
{
    const CatDropCase c = GetParam();
    random_seed(7);
    startCat();
    room->SetOffset({c.roomOffset, c.roomOffset}, nullptr);
    CSpyItem& piece = *itemOf("P1");
    takeTwin(1);
    turnTo(c.orientation);
    stopPut();
    // The piece item is where the drop measures from: in the upright view it follows the mouse.
    if (c.orientation != 1)
        piece.SetPosition(65, 65, false);
    dropAt(65, 65);
    EXPECT_EQ(piece.IsDisabled(), c.fixed);
    EXPECT_EQ(putPlayed(), c.fixed);
    EXPECT_EQ(visible("SHADOW_P1"), !c.fixed);
    if (c.fixed) {
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
        EXPECT_TRUE(piece.IsVisible());
        EXPECT_FLOAT_EQ(piece.GetPosition().x, 50 + c.roomOffset);
        EXPECT_FLOAT_EQ(piece.GetPosition().y, 50 + c.roomOffset);
    } else {
        // A refused piece never lies on the table: it stays on the cursor.
        EXPECT_EQ(room->GetItemOnCursor(), itemOf("T1"));
        EXPECT_EQ(cat().CurrentOrientation(), c.orientation);
        EXPECT_FALSE(piece.IsVisible());
    }
}

TEST_F(CeramicCatTest, APieceCarriedTurnedIsRefusedOnItsPlaceUntilTheRightPressesBringItUpright)
{
    random_seed(11);
    startCat();
    takeTwin(2);
    turnTo(2);
    stopPut();
    dropAt(150, 50);
    EXPECT_FALSE(itemOf("P2")->IsDisabled());
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("T2"));
    EXPECT_FALSE(putPlayed());
    // Three presses: 3, 4, then upright again.
    for (int i = 0; i < cat().RotatedItemsCount() - 1; ++i)
        rightPress();
    EXPECT_EQ(cat().CurrentOrientation(), 1);
    EXPECT_EQ(cat().CursorView(), itemOf("P2"));
    dropAt(150, 50);
    EXPECT_TRUE(itemOf("P2")->IsDisabled());
    EXPECT_TRUE(putPlayed());
}

TEST_F(CeramicCatTest, RightPressesStepThroughTheOrientationItemsAndBackToThePiece)
{
    random_seed(5);
    startCat();
    takeTwin(3);
    turnTo(1);
    const std::vector<std::string> expected = {"T3_2", "T3_3", "T3_4", "P3", "T3_2"};
    for (const std::string& view : expected) {
        rightPress();
        ASSERT_NE(cat().CursorView(), nullptr);
        EXPECT_EQ(cat().CursorView()->GetName(), view);
        // Each view hangs centred on the mouse by its own size.
        const CSpyItem& shown = *cat().CursorView();
        EXPECT_FLOAT_EQ(shown.GetPosition().x, 200 - shown.GetWidth() / 2.0f);
        EXPECT_FLOAT_EQ(shown.GetPosition().y, 200 - shown.GetHeight() / 2.0f);
    }
}

// A count of orientations beyond what a piece can turn through is held, not walked through at
// every press (two thousand million lookups each).
TEST_F(CeramicCatTest, AnOrientationCountBeyondTheMostIsHeldAndNamedOnce)
{
    rotated = 2000000000;
    random_seed(5);
    logged();
    startCat();
    EXPECT_EQ(cat().RotatedItemsCount(), cCeramicCatPuzzle::kMaxOrientations);
    takeTwin(3);
    turnTo(1);
    for (const char* view : {"T3_2", "T3_3", "T3_4", "P3"}) {
        rightPress();
        ASSERT_NE(cat().CursorView(), nullptr);
        EXPECT_EQ(cat().CursorView()->GetName(), view);
    }
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(ownLines(), Lines{"CeramicCatPuzzle: Room 'Cat' has RotatedItemsCount 2000000000: held to 64"});
}

struct ViewsCase {
    const char* name;
    int rotated;                    // RotatedItemsCount
    int views;                      // the room has T_2 .. T_views
    int upright;                    // of 400 takes about
    int uprightSpread;              // give or take
    std::vector<std::string> shown; // the views every take shows, in name order
};

class CeramicCatViewsTest : public CeramicCatTest, public testing::WithParamInterface<ViewsCase> {};

// Orientations are drawn from 1 to 4 whatever the room has: an orientation without its item, or
// past the room's count, shows the piece and counts as upright.
INSTANTIATE_TEST_SUITE_P(Views, CeramicCatViewsTest,
    testing::Values(ViewsCase{"four views", 4, 4, 100, 40, {"P1", "T1_2", "T1_3", "T1_4"}},
        ViewsCase{"only the second", 4, 2, 300, 40, {"P1", "T1_2"}},
        ViewsCase{"items past the count", 2, 4, 300, 40, {"P1", "T1_2"}},
        ViewsCase{"no orientations", 0, 4, 400, 0, {"P1"}}),
    [](const testing::TestParamInfo<ViewsCase>& info) { return caseName(info.param.name); });

TEST_P(CeramicCatViewsTest, TheStartOrientationIsDrawnFromOneToFourAndOnlyTheRoomsViewsShow)
{
    const ViewsCase c = GetParam();
    rotated = c.rotated;
    views = c.views;
    random_seed(21);
    startCat();
    std::map<std::string, int> seen;
    int upright = 0;
    for (int i = 0; i < 400; ++i) {
        takeTwin(1);
        ++seen[cat().CursorView()->GetName()];
        upright += cat().CurrentOrientation() == 1 ? 1 : 0;
        room->SetItemOnCursor(nullptr, nullptr, nullptr);
    }
    std::vector<std::string> shown;
    for (const auto& [view, times] : seen) {
        shown.push_back(view);
        if (c.views == 4 && c.rotated == 4)
            EXPECT_NEAR(times, 100, 40) << view;
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_NEAR(upright, c.upright, c.uprightSpread);
    // Whatever shows upright is the piece itself: a drop there is fixed.
    EXPECT_EQ(seen["P1"], upright);
}

TEST_F(CeramicCatTest, ADependencyOnAHiddenPieceRefusesTheDropUntilThatPieceIsFixed)
{
    random_seed(4);
    logged();
    startCat(0, {}, std::string(kPairs) + "[Dependenses]\nP2=P1\nP3=P1 & NOSUCH\nP1=&\n");
    EXPECT_FALSE(cat().HasDependency("P1"));
    EXPECT_TRUE(cat().HasDependency("P3"));
    takeTwin(2);
    turnTo(1);
    dropAt(150, 50);
    EXPECT_FALSE(itemOf("P2")->IsDisabled());
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("T2"));
    room->SetItemOnCursor(nullptr, nullptr, nullptr);

    placePiece(1);
    ASSERT_TRUE(itemOf("P1")->IsDisabled());
    placePiece(2);
    EXPECT_TRUE(itemOf("P2")->IsDisabled());
    // A name the room has no item of stays false.
    placePiece(3);
    EXPECT_FALSE(itemOf("P3")->IsDisabled());
    EXPECT_FALSE(cat().DependencyFlags().at("NOSUCH"));
    EXPECT_EQ(ownLines(), Lines{"CeramicCatPuzzle: Room 'Cat' cannot read the dependency of 'P1'"});
}

TEST_F(CeramicCatTest, EveryEntryReadsTheDependencyFlagsFromTheItemsVisibility)
{
    random_seed(6);
    startCat(0, {}, std::string(kPairs) + "[Dependenses]\nP3=P1 | FRAME\n");
    EXPECT_TRUE(cat().DependencyFlags().at("FRAME"));
    EXPECT_FALSE(cat().DependencyFlags().at("P1"));
    EXPECT_TRUE(cat().DependencyHolds("P3"));
    itemOf("FRAME")->SetVisible(false);
    EXPECT_TRUE(cat().DependencyHolds("P3"));
    room->Enter("Case", nullptr);
    EXPECT_FALSE(cat().DependencyHolds("P3"));
    itemOf("P1")->SetVisible(true);
    room->Enter("Case", nullptr);
    EXPECT_TRUE(cat().DependencyHolds("P3"));
}

TEST_F(CeramicCatTest, TheFigureMendedByPlayShowsTheWinItemSilently)
{
    random_seed(8);
    startCat();
    itemOf("FRAME")->SetColor(0x80FF0000, false);
    placePiece(3);
    placePiece(1);
    EXPECT_FALSE(cat().IsCompleted());
    placePiece(2);
    ASSERT_TRUE(cat().IsCompleted());
    EXPECT_TRUE(visible("ASSEMBLE_COMPLETE"));
    EXPECT_TRUE(itemOf("ASSEMBLE_COMPLETE")->IsWon());
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_EQ(itemOf("FRAME")->GetColor(), 0xFFFFFFFFu);
    for (int n = 1; n <= 3; ++n) {
        const CSpyItem& piece = *itemOf("P" + std::to_string(n));
        EXPECT_TRUE(piece.IsVisible());
        EXPECT_FLOAT_EQ(piece.GetPosition().x, 50 + 100 * (n - 1));
        EXPECT_FLOAT_EQ(piece.GetPosition().y, 50);
        EXPECT_FALSE(visible("SHADOW_P" + std::to_string(n)));
    }
    keepForFuzzing("ceramic_cat_complete", saved());
}

TEST_F(CeramicCatTest, AFixedPiecesTwinLeavesTheInventorySoItCannotTakeThePieceOffItsPlace)
{
    random_seed(9);
    startCat();
    placePiece(1);
    ASSERT_TRUE(itemOf("P1")->IsDisabled());
    EXPECT_EQ(inventory().names(), (std::vector<std::string>{"T2", "T3"}));
    EXPECT_TRUE(visible("P1"));
}

struct CatLockCase {
    int toLock;
    std::size_t fixed;
};

class CeramicCatStartTest : public CeramicCatTest, public testing::WithParamInterface<CatLockCase> {};

INSTANTIATE_TEST_SUITE_P(Fixed, CeramicCatStartTest, testing::Values(CatLockCase{1, 1}, CatLockCase{3, 3}, CatLockCase{-2, 0}));

TEST_P(CeramicCatStartTest, PiecesDrawnAtTheStartAreFixedOnTheirPlacesAndTheirTwinsTaken)
{
    const CatLockCase c = GetParam();
    random_seed(10);
    startCat(c.toLock);
    std::size_t fixed = 0;
    for (CSpyItem* piece : cat().Pieces()) {
        const std::string twin = "T" + piece->GetName().substr(1);
        EXPECT_EQ(inventory().HasItem(twin), !piece->IsDisabled()) << twin;
        EXPECT_EQ(piece->IsVisible(), piece->IsDisabled());
        if (piece->IsDisabled()) {
            ++fixed;
            // Fixed pieces are not tinted.
            EXPECT_EQ(piece->GetColor(), 0xFFFFFFFFu);
            EXPECT_TRUE(cat().DependencyHolds(piece->GetName()));
        }
    }
    EXPECT_EQ(fixed, c.fixed);
    // The win is checked on a drop only: every piece fixed at the start is no win yet.
    frames(3);
    EXPECT_FALSE(cat().IsCompleted());
    room->Solve();
    EXPECT_TRUE(cat().IsCompleted());
    EXPECT_TRUE(visible("ASSEMBLE_COMPLETE"));
}

TEST_F(CeramicCatTest, SolveFixesEveryPieceTakesTheTwinsAndHidesTheOutlines)
{
    random_seed(6);
    startCat();
    takeTwin(1);
    room->Solve();
    EXPECT_TRUE(cat().IsCompleted());
    EXPECT_TRUE(room->m_solved);
    EXPECT_TRUE(visible("ASSEMBLE_COMPLETE"));
    EXPECT_TRUE(inventory().names().empty());
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    for (int n = 1; n <= 3; ++n) {
        const CSpyItem& piece = *itemOf("P" + std::to_string(n));
        EXPECT_TRUE(piece.IsDisabled());
        EXPECT_TRUE(piece.IsVisible());
        EXPECT_FLOAT_EQ(piece.GetPosition().x, 50 + 100 * (n - 1));
        EXPECT_FALSE(visible("SHADOW_P" + std::to_string(n)));
    }
    // Solved once is solved: a second Solve changes nothing.
    const std::vector<u8> bytes = saved();
    room->Solve();
    EXPECT_EQ(saved(), bytes);
}

TEST_F(CeramicCatTest, ARecordLoadsIntoAFreshRoomAndSavesTheSameBytesAndACutOneChangesNothing)
{
    random_seed(12);
    startCat(1, {}, std::string(kPairs) + "[Dependenses]\nP3=P1\n");
    placePiece(2);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("ceramic_cat_play", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& loaded = static_cast<cCeramicCatPuzzle&>(*fresh);
    EXPECT_FALSE(loaded.IsStartStateToBuild());
    EXPECT_FALSE(loaded.IsCompleted());
    // The flags follow the items as they stand once loaded (the items' records load first).
    EXPECT_TRUE(fresh->GetItem("P1")->IsVisible());
    EXPECT_TRUE(loaded.DependencyHolds("P3"));
    fresh->GetItem("P1")->SetVisible(false);
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_FALSE(loaded.DependencyFlags().at("P1"));
    EXPECT_FALSE(loaded.DependencyHolds("P3"));

    expectEveryCutRefused(*room, bytes);
}

TEST_F(CeramicCatTest, ACompletedRecordComesBackCompleted)
{
    random_seed(13);
    startCat();
    room->Solve();
    const std::vector<u8> bytes = saved();
    EXPECT_EQ(bytes.back(), 1);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(static_cast<cCeramicCatPuzzle&>(*fresh).IsCompleted());
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

TEST_F(CeramicCatTest, ARecordSavedBeforeTheFirstEntryHoldsOnlyThePendingFlagAndTheStartIsBuiltLater)
{
    random_seed(14);
    startCat();
    placePiece(1);
    room->Reset();
    const std::vector<u8> bytes = saved();
    EXPECT_EQ(bytes.back(), 1);
    keepForFuzzing("ceramic_cat_pending", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& loaded = static_cast<cCeramicCatPuzzle&>(*fresh);
    EXPECT_TRUE(loaded.IsStartStateToBuild());
    fresh->Enter("Case", nullptr);
    EXPECT_FALSE(loaded.IsStartStateToBuild());
    expectEveryCutRefused(*room, bytes);
}

TEST_F(CeramicCatTest, APieceNamedWithALeadingZeroIsFoundForItsNumber)
{
    zeroNamed = true;
    startCat();
    ASSERT_EQ(cat().Pieces().size(), 3u);
    EXPECT_EQ(cat().Pieces()[1]->GetName(), "P02");
}

struct CatMissingCase {
    const char* name;
    bool sound, outlines, winItem, options;
    int count;
    Lines lines;
};

class CeramicCatMissingTest : public CeramicCatTest, public testing::WithParamInterface<CatMissingCase> {};

INSTANTIATE_TEST_SUITE_P(Data, CeramicCatMissingTest,
    testing::Values(CatMissingCase{"sound", false, true, true, true, 3,
                        {"CeramicCatPuzzle: Room 'Cat' has no sound 'ceramic_piece_put'"}},
        CatMissingCase{"outlines", true, false, true, true, 3,
            {"CeramicCatPuzzle: Room 'Cat' has no item 'SHADOW_P1'",
                "CeramicCatPuzzle: Room 'Cat' has no item 'SHADOW_P2'",
                "CeramicCatPuzzle: Room 'Cat' has no item 'SHADOW_P3'"}},
        CatMissingCase{
            "win item", true, true, false, true, 3, {"CeramicCatPuzzle: Room 'Cat' has no item 'ASSEMBLE_COMPLETE'"}},
        CatMissingCase{"options", true, true, true, false, 3, {"Cann't find Section \"OPTIONS\" in room <Cat>"}},
        CatMissingCase{"piece number", true, true, true, true, 4, {"CeramicCatPuzzle: Room 'Cat' has no item 'P04'"}},
        CatMissingCase{"count beyond the pieces", true, true, true, true, 100000,
            heldPieceCountLines("CeramicCatPuzzle: Room 'Cat' ", 100000, 3)}),
    [](const testing::TestParamInfo<CatMissingCase>& info) { return caseName(info.param.name); });

TEST_P(CeramicCatMissingTest, MissingDataIsNamedOnceAndItsStepSkipped)
{
    const CatMissingCase& c = GetParam();
    withSound = c.sound;
    withOutlines = c.outlines;
    withWinItem = c.winItem;
    count = c.count;
    random_seed(15);
    logged();
    if (c.options) {
        startCat();
    } else {
        describe();
        start("CeramicCatPuzzle", kPairs);
    }
    EXPECT_EQ(cat().Pieces().size(), c.options ? 3u : 0u);
    // Played to the end, then solved, twice over: each miss is named once.
    for (int round = 0; round < 2; ++round) {
        for (int n = 1; n <= 3 && c.options; ++n)
            placePiece(n);
        EXPECT_EQ(cat().IsCompleted(), c.options);
        room->Reset();
        room->Enter("Case", nullptr);
        room->Solve();
        EXPECT_TRUE(cat().IsCompleted());
        room->Reset();
        room->Enter("Case", nullptr);
    }
    EXPECT_EQ(ownLines(), c.lines);
    // The record of a room held to its most pieces seeds the records' fuzz target.
    if (c.count > cCeramicCatPuzzle::kMaxPieces)
        keepForFuzzing("ceramic_cat_bad_count", saved());
}

} // namespace
} // namespace game_testing
