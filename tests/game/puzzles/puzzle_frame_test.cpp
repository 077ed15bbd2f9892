// What every puzzle room shares, driven through the puzzle-room driver with a small puzzle of the
// tests that keeps the frame's conventions (a click on the stone wins; its start value is drawn
// at the first Enter after a reset): the Init gate, the Reset guard, the start state built at the
// first Enter and saved as still to be built, completion by play and by Solve, and the saved
// record read back whole or not at all. Then the factory's puzzle keys and the section checks.
#include "log_capture.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "puzzle_driver.h"
#include "spygame/puzzles/puzzle_room.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/room_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace game_testing {
namespace {

// The slot the tests' puzzle borrows: the last puzzle key. Every puzzle class is built, so the
// fixture gives the slot back to its own class afterwards.
const char* borrowedSlot() { return room_class::kAll[std::size(room_class::kAll) - 1]; }

// A click on STONE wins (WIN shows, "chime" plays); the start value, 1 to 1000, is drawn when the
// start state is built. Own fields: u8 completed, u8 start state to build, i32 start value.
class StonePuzzle : public CPuzzleRoom {
public:
    explicit StonePuzzle(const CRoomServices& services)
        : CPuzzleRoom(services, true)
    {
    }
    std::string GetClassName() const override { return borrowedSlot(); }
    void Init(CInvDockets* dockets, CInvCards* cards) override
    {
        if (!CanInit())
            return;
        CRoomBase::Init(dockets, cards);
        optionsRead = check_section(m_roomIni, "Options", GetClassName());
        chime = GetSoundFromIni(m_roomIni, "Chime");
    }
    void OnMouse(float seconds) override
    {
        CRoomBase::OnMouse(seconds);
        if (!m_completed && ButtonState(0) == 2 && m_hoveredItem && m_hoveredItem->GetName() == "STONE")
            Complete("WIN", chime);
    }
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override
    {
        CRoomBase::SaveSelf(system, out);
        out.writeU8(m_completed ? 1 : 0);
        out.writeU8(m_startStateToBuild ? 1 : 0);
        out.writeI32(startValue);
    }

    bool optionsRead = false;
    aSound* chime = nullptr;
    i32 startValue = 0;

protected:
    void ResetPuzzle() override { startValue = 0; }
    void BuildStartState() override { startValue = 1 + random_int() % 1000; }
    void SolvePuzzle() override { Complete("WIN", nullptr); }
    bool ReadOwnFields(aByteReader& in) override
    {
        return in.readU8(m_read.completed) && in.readU8(m_read.toBuild) && in.readI32(m_read.value);
    }
    void ApplyOwnFields() override
    {
        m_completed = m_read.completed != 0;
        m_startStateToBuild = m_read.toBuild != 0;
        startValue = m_read.value;
    }

private:
    struct {
        u8 completed = 0, toBuild = 0;
        i32 value = 0;
    } m_read;
};

std::unique_ptr<CRoomBase> makeStone(const CRoomServices& services) { return std::make_unique<StonePuzzle>(services); }

class PuzzleFrameTest : public PuzzleDriver {
protected:
    PuzzleFrameTest()
        : PuzzleDriver("Quarry")
    {
        CRoomsManager::RegisterRoomClass(slot, makeStone);
        picture("background", 200, 100);
        picture("stone", 20, 20);
        item("STONE", 40, 40, "stone", "IsQuestItem=None\n");
        item("WIN", 100, 40, "stone", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        sound("chime");
    }
    ~PuzzleFrameTest() override { RegisterPuzzleRooms(); }

    StonePuzzle& stone() { return static_cast<StonePuzzle&>(*room); }
    static StonePuzzle& stoneOf(CRoomBase& other) { return static_cast<StonePuzzle&>(other); }

    static constexpr const char* kSections = "[Options]\nSize=1\n[Sounds]\nChime=chime\n";
    const char* slot = borrowedSlot();
};

TEST_F(PuzzleFrameTest, InitReadsNothingUntilTheRoomIsConfiguredAndItsResourcesHaveLoaded)
{
    start(slot, kSections);
    ASSERT_TRUE(stone().optionsRead);
    ASSERT_NE(stone().chime, nullptr);

    // Configured, its resources queued but not loaded: Init leaves it as it is.
    std::unique_ptr<CRoomBase> early = make();
    configure(*early);
    hub.PrepareLoading();
    logged();
    early->Init(nullptr, nullptr);
    EXPECT_FALSE(stoneOf(*early).optionsRead);
    EXPECT_EQ(stoneOf(*early).chime, nullptr);
    EXPECT_EQ(early->GetState(), kRoomConfigured);
    EXPECT_EQ(logged(), Lines{});
    loadAll(hub);

    // Never configured: neither Init nor Reset changes the room.
    std::unique_ptr<CRoomBase> bare = make();
    bare->Init(nullptr, nullptr);
    bare->Reset();
    EXPECT_EQ(bare->GetState(), kRoomNew);
    EXPECT_FALSE(stoneOf(*bare).IsStartStateToBuild());
    EXPECT_FALSE(stoneOf(*bare).optionsRead);
}

TEST_F(PuzzleFrameTest, AMissingSoundsSectionPlaysNothingAndSaysNothing)
{
    logged();
    start(slot, "[Options]\nSize=1\n");
    EXPECT_EQ(stone().chime, nullptr);
    EXPECT_EQ(logged(), Lines{});
    click(50, 50);
    EXPECT_TRUE(visible("WIN"));
}

TEST_F(PuzzleFrameTest, TheStartStateIsBuiltAtTheFirstEnterAfterAResetAndSavedUntilThen)
{
    random_seed(7);
    start(slot, kSections);
    const i32 built = stone().startValue;
    ASSERT_GT(built, 0);
    EXPECT_FALSE(stone().IsStartStateToBuild());

    // Saved after the first visit: continuing keeps that start state, even across Enter.
    std::unique_ptr<CRoomBase> after = reloaded(saved());
    ASSERT_NE(after, nullptr);
    random_seed(99);
    after->Reset();  // the continued game's reset is undone by the load that follows it
    ASSERT_TRUE(loadRecord(*after, saved()));
    after->Enter("Case", nullptr);
    EXPECT_EQ(stoneOf(*after).startValue, built);

    // Reset, saved before any visit: the next Enter after continuing builds it.
    room->Leave();
    room->Reset();
    EXPECT_TRUE(stone().IsStartStateToBuild());
    EXPECT_EQ(stone().startValue, 0);
    std::unique_ptr<CRoomBase> before = reloaded(saved());
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(stoneOf(*before).IsStartStateToBuild());
    before->Reset();
    ASSERT_TRUE(loadRecord(*before, saved()));
    EXPECT_EQ(stoneOf(*before).startValue, 0);
    before->Enter("Case", nullptr);
    EXPECT_GT(stoneOf(*before).startValue, 0);
    EXPECT_FALSE(stoneOf(*before).IsStartStateToBuild());
}

TEST_F(PuzzleFrameTest, WinningByPlayShowsTheWinItemAndWithdrawsSolve)
{
    start(slot, kSections);
    ASSERT_TRUE(room->GetProperties()->m_solveEnabled);
    frame(50, 50);
    EXPECT_FALSE(visible("WIN"));
    frame(50, 50, kHeld);  // a button already down is no click
    EXPECT_FALSE(visible("WIN"));
    click(50, 50);
    EXPECT_TRUE(visible("WIN"));
    EXPECT_TRUE(itemOf("WIN")->IsWon());
    EXPECT_TRUE(stone().IsCompleted());
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_FALSE(stone().m_solveAllowed);
    EXPECT_FALSE(stone().m_solved);
    EXPECT_NE(hub.GetSoundManager()->GetSound("chime", "Quarry")->getChannel(), -1);

    // Reset clears the completed flag and brings back Solve and the items.
    room->Leave();
    room->Reset();
    EXPECT_FALSE(stone().IsCompleted());
    EXPECT_FALSE(visible("WIN"));
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);
}

TEST_F(PuzzleFrameTest, SolveCompletesOnceAndMarksTheRoomSolved)
{
    start(slot, kSections);
    room->Solve();
    EXPECT_TRUE(visible("WIN"));
    EXPECT_TRUE(stone().IsCompleted());
    EXPECT_TRUE(stone().m_solved);
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);

    itemOf("WIN")->SetVisible(false);
    room->Solve();  // already completed: nothing more
    EXPECT_FALSE(visible("WIN"));
}

TEST_F(PuzzleFrameTest, ARecordLoadsIntoAFreshRoomWholeOrNotAtAll)
{
    start(slot, kSections);
    click(50, 50);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(stoneOf(*fresh).IsCompleted());
    EXPECT_EQ(savedRecord(*fresh), bytes);

    // Cut anywhere, the record changes nothing of the room it is loaded into.
    std::unique_ptr<CRoomBase> other = reloaded(std::vector<u8>(bytes.begin(), bytes.end() - 1));
    EXPECT_EQ(other, nullptr);
    std::unique_ptr<CRoomBase> target = make();
    configure(*target);
    loadAll(hub);
    target->Init(nullptr, nullptr);
    target->Reset();
    const std::vector<u8> before = savedRecord(*target);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(loadRecord(*target, std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<long>(size)))) << size;
        ASSERT_EQ(savedRecord(*target), before) << size;
    }
}

// The factory's keys: the four rooms of the game shell as they were, each puzzle key built so far
// its own class under its own name, every other puzzle key (and an unknown one) no room.
class PuzzleFactoryTest : public SceneTest {};

TEST_F(PuzzleFactoryTest, EachBuiltPuzzleKeyMakesItsClassAndTheOthersNone)
{
    RegisterPuzzleRooms();
    CGameIni settings;
    const CRoomServices roomServices{services, settings};
    const auto built = GetBuiltPuzzleClasses();
    ASSERT_EQ(std::size(room_class::kAll), 40u);
    for (std::size_t i = 0; i < std::size(room_class::kAll); ++i) {
        const std::string key = room_class::kAll[i];
        SCOPED_TRACE(key);
        std::unique_ptr<CRoomBase> made = CRoomsManager::CreateRoom(key, roomServices);
        if (i < 4 || std::find(built.begin(), built.end(), room_class::kAll[i]) != built.end()) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->GetClassName(), key);
        } else {
            EXPECT_EQ(made, nullptr);
        }
    }
    EXPECT_EQ(CRoomsManager::CreateRoom("knotgardenpuzzle", roomServices), nullptr);
    EXPECT_EQ(CRoomsManager::CreateRoom("", roomServices), nullptr);
}

TEST(PuzzleSections, AMissingSectionIsSaidInTheFormOfItsCheck)
{
    const std::string text = "[PuzzleOptions]\nSprayItem=SPRAY\n";
    aOptionsFile ini;
    ini.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
    testing_support::LogCapture log;
    EXPECT_TRUE(check_section(ini, "PuzzleOptions", "KnotGardenPuzzle"));
    EXPECT_EQ(ini.getKey("SprayItem"), "SPRAY");
    EXPECT_TRUE(check_room_section(ini, "PuzzleOptions", "Garden"));
    EXPECT_EQ(log.messages(), Lines{});

    EXPECT_FALSE(check_section(ini, "Options", "KnotGardenPuzzle"));
    EXPECT_FALSE(check_room_section(ini, "Options", "Garden"));
    EXPECT_EQ(log.messages(),
        (Lines{"KnotGardenPuzzle: Section Options not find !", "Cann't find Section \"Options\" in room <Garden>"}));
}

} // namespace
} // namespace game_testing
