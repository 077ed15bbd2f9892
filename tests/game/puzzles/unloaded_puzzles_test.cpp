// The puzzles that keep items of their room between frames (pieces and their twins, the pulse and
// the loose pieces, the lines fading in), unloaded in the middle of play and then saved: the
// record is written from what the puzzle still holds, so it must name none of the items that
// went with the room (the sanitizers of the test build catch any read of one). The record reads
// back into a fresh room as the same bytes, and the room loaded again plays to its end.
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/assemble_invitation_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class UnloadedPuzzleTest;

struct UnloadCase {
    const char* name;
    // Builds the room and plays it to where it holds items of its own.
    void (UnloadedPuzzleTest::*play)();
};

// The room "Room", 400 x 300, of the class the case plays.
class UnloadedPuzzleTest : public PuzzleDriver, public testing::WithParamInterface<UnloadCase> {
protected:
    UnloadedPuzzleTest()
        : PuzzleDriver("Room")
    {
    }

    void add(const std::string& itemName, int x, int y, const std::string& image, const std::string& keys)
    {
        item(itemName, x, y, image, keys);
        names.push_back(itemName);
    }

    // Pieces P1 and P2 (40 x 30) on their places at (50, 50) and (150, 50), their drag pictures and
    // their twins T1 and T2, which the room hands over itself.
    void pieces()
    {
        picture("background", 400, 300);
        picture("piece", 40, 30, 0xFFF0F0E0);
        picture("small", 20, 20, 0xFF20C020);
        for (int n = 1; n <= 2; ++n) {
            const std::string number = std::to_string(n);
            add("P" + number, 50 + 100 * (n - 1), 50, "piece", "IsQuestItem=None\n");
            add("P" + number + "_DRAG", 40 + 100 * (n - 1), 40, "piece", "IsQuestItem=None\nVisible=0\n");
            add("T" + number, 0, 0, "small", "IsQuestItem=Cursor\nVisible=0\n");
        }
    }
    static std::string pieceSections(int toLock)
    {
        return "[ScreenInventaryPair]\nP1=T1\nP2=T2\n[OPTIONS]\ncount=2\nRotatedItemsCount=1\nmPiecesToLock="
            + std::to_string(toLock) + "\nmainRoom=Room\nprefix=P\nSnadowPrefix=\n";
    }
    void takeTwinOfLoosePiece()
    {
        const std::string twin = itemOf("P1")->IsDisabled() ? "T2" : "T1";
        room->SetItemOnCursor(itemOf(twin), nullptr, nullptr);
    }

public:
    // The cases' plays. One piece locked at the start and pulsing, the other dropped loose on the table.
    void assembling()
    {
        pieces();
        start("AssembleInviationRoom", pieceSections(1));
        takeTwinOfLoosePiece();
        frame(300, 200);
        frame(300, 200, kPressed);
        ASSERT_EQ(static_cast<cAssembleInviationRoom&>(*room).LoosePieces().size(), 1u);
        ASSERT_TRUE(static_cast<cAssembleInviationRoom&>(*room).Pulse().IsActive());
    }
    // The pieces paired with their twins, one carried.
    void ceramicCat()
    {
        pieces();
        start("CeramicCatPuzzle", pieceSections(0));
        room->SetItemOnCursor(itemOf("T1"), nullptr, nullptr);
    }
    // One part fitted, the other carried.
    void faxMachine()
    {
        pieces();
        start("FaxMachinePuzzle", pieceSections(0) + "faxMessage=SHEET\nfaxMessageSpeed=50\n");
        room->SetItemOnCursor(itemOf("T1"), nullptr, nullptr);
        frame(70, 60);
        frame(70, 60, kPressed);
        ASSERT_TRUE(itemOf("P1")->IsDisabled());
        room->SetItemOnCursor(itemOf("T2"), nullptr, nullptr);
    }
    // A note struck out, its line still fading in.
    void notes()
    {
        picture("background", 400, 300);
        picture("block", 20, 20, 0xFF806040);
        add("#N_PERSON1", 10, 10, "block", "IsQuestItem=None\n");
        add("T11", 100, 10, "block", "IsQuestItem=None\n");
        add("T12", 100, 40, "block", "IsQuestItem=None\n");
        add("L11", 300, 10, "block", "IsQuestItem=None\nVisible=0\n");
        add("L12", 300, 40, "block", "IsQuestItem=None\nVisible=0\n");
        for (const char* clickable : {"#N_PERSON1", "T11", "T12"})
            personages.byName["Orvek"].scripts[clickable].selfUse = true;
        start("DrCrowsNotes", "[Settings]\nPersons=1\n[#N_PERSON1]\nTEXT=T11\nLINE=L11\nTEXT=T12\nLINE=L12\n");
        click(20, 20);
        click(110, 20);
        ASSERT_TRUE(visible("L11"));
    }

protected:
    std::vector<std::string> names;
};

TEST_P(UnloadedPuzzleTest, AnUnloadedRoomSavesARecordOfNoneOfItsItemsAndLoadedAgainPlaysToItsEnd)
{
    (this->*GetParam().play)();
    ASSERT_FALSE(HasFatalFailure());
    room->Leave();
    room->Unload();
    const std::vector<u8> bytes = saved();
    // An item reference is the item's name and the room's, each ended by a NUL.
    for (const std::string& itemName : names) {
        const std::string reference = itemName + '\0' + name + '\0';
        EXPECT_EQ(std::search(bytes.begin(), bytes.end(), reference.begin(), reference.end()), bytes.end())
            << itemName;
    }
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);

    // Loaded again as the next investigation loads it, with a personage of its own, the room
    // finds its items anew.
    personages.byName["Orvek"].inventory.items.clear();
    configure(*room);
    loadAll(hub);
    room->Init(nullptr, nullptr);
    room->Reset();
    room->Enter("Case", nullptr);
    room->Solve();
    frames(1);
    auto& puzzle = static_cast<CPuzzleRoom&>(*room);
    EXPECT_TRUE(puzzle.IsCompleted());
    const std::vector<u8> solved = saved();
    std::unique_ptr<CRoomBase> again = reloaded(solved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(savedRecord(*again), solved);
}

INSTANTIATE_TEST_SUITE_P(Puzzles, UnloadedPuzzleTest,
    testing::Values(UnloadCase{"Assembling", &UnloadedPuzzleTest::assembling},
        UnloadCase{"CeramicCat", &UnloadedPuzzleTest::ceramicCat},
        UnloadCase{"FaxMachine", &UnloadedPuzzleTest::faxMachine}, UnloadCase{"Notes", &UnloadedPuzzleTest::notes}),
    [](const testing::TestParamInfo<UnloadCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace game_testing
