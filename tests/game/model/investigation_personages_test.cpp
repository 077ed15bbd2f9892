// The investigation with the game's own personages (the roster) over rooms made from real room
// data: a restart that keeps the room groups sorts anew exactly the rooms whose room.ini asks
// for it at every reset; and the panel never keeps the strip of a personage gone with an
// unloaded investigation, nor of anybody once a restart selects nobody.
#include "investigation_frame_fixture.h"

#include "spygame/model/personages_roster.h"

namespace {

using frame_testing::InvestigationFrameFixture;

// Beside the fixture's: the rooms Vault (EveryFullReset = 1) and Lobby (without), each with the
// fixture's items (BOX and the group CUPS, both of difficulty 1), and two investigations of
// both rooms that start in Lobby, each listing the personage Ann, who draws one item in each
// room: "Reset" starts with her, "Nobody" with a start name no personage has.
class InvestigationPersonagesTest : public InvestigationFrameFixture {
protected:
    InvestigationPersonagesTest()
    {
        personages = &roster;
        writeRoom("Rooms/", "Vault", "RoomBase");
        writeRoom("Rooms/", "Lobby", "RoomBase");
        testing_support::writeFile(
            made("GameData/_Locations/Rooms/Vault/room.ini"), "[Room]\nClass=RoomBase\nEveryFullReset=1\n");
        writeCase("Reset", "Ann");
        writeCase("Nobody", "Orvk");
    }
    ~InvestigationPersonagesTest() override
    {
        // What was made with the roster goes before it.
        investigation.reset();
        rooms.reset();
    }

    void writeCase(const std::string& name, const std::string& start)
    {
        const std::string folder = "GameData/_Investigations/" + name + "/";
        testing_support::writeFile(made(folder + "_investigation.ini"),
            "[Main]\nStartRoom=Lobby\n[Personages]\nPersonagesList=Ann\nStartPersonages=" + start + "\n");
        testing_support::writeFile(made(folder + "_rooms.list"), "Vault\nLobby\n");
        for (const char* room : {"Vault", "Lobby"})
            testing_support::writeFile(made(folder + room + "/Ann.ai"), "[ROOM]\nISpyItemsCount = 1\nISpyDiffLevel = 0\n");
    }
    // The groups left in the room's buckets.
    int left(const std::string& room)
    {
        int count = 0;
        for (const auto& [number, groups] : roster.GetAllRoomItemGroups().at(room))
            count += static_cast<int>(groups.size());
        return count;
    }
    std::string drawn(const std::string& room)
    {
        const auto& list = roster.FindPersonage("Ann")->GetRoomInfos().at(room).findList;
        return list.size() == 1 ? list.front().GetDisplayName() : "<" + std::to_string(list.size()) + " groups>";
    }

    CPersonagesRoster roster{hub.get(), &test.graph()};
};

TEST_F(InvestigationPersonagesTest, ARestartKeepingTheGroupsSortsAnewOnlyTheRoomsThatAskForIt)
{
    start("Reset");
    // Each room sorted its two groups, and Ann drew one of each.
    ASSERT_EQ(left("Vault"), 1);
    ASSERT_EQ(left("Lobby"), 1);
    const std::string lobbyFirst = drawn("Lobby");

    // The restart after the clock ran out: the vault is sorted anew and Ann draws from both of
    // its groups again; the lobby gives her what the failed attempt left.
    inv().Restart(true);
    EXPECT_EQ(left("Vault"), 1);
    EXPECT_EQ(left("Lobby"), 0);
    EXPECT_NE(drawn("Lobby"), lobbyFirst);

    // A restart that sorts every room.
    inv().Restart(false);
    EXPECT_EQ(left("Vault"), 1);
    EXPECT_EQ(left("Lobby"), 1);
}

TEST_F(InvestigationPersonagesTest, WithNobodyToSelectThePanelShowsNoStrip)
{
    start("Reset");
    ASSERT_NE(roster.GetCurrent(), nullptr);
    EXPECT_EQ(panel().currentInventory, &roster.GetCurrent()->Inventory());

    // The next investigation has nobody to start with; Ann of the first is gone with it.
    inv().Load("gamedata:_Investigations/", "Nobody");
    EXPECT_EQ(panel().currentInventory, nullptr);
    game_testing::loadAll(*hub);
    inv().Build();
    inv().Restart(true);
    inv().Entry();
    ASSERT_EQ(inv().GetState(), kInvInRoom);
    EXPECT_EQ(roster.GetCurrent(), nullptr);
    EXPECT_EQ(panel().currentInventory, nullptr);
    // Played and drawn, panel and all.
    frames(2);

    // A story event brings Ann in; the restart after the clock ran out goes back to nobody.
    ASSERT_TRUE(roster.AddActivePersonage("Ann"));
    inv().SelectPersonage("Ann");
    ASSERT_NE(roster.GetCurrent(), nullptr);
    EXPECT_EQ(panel().currentInventory, &roster.GetCurrent()->Inventory());
    inv().Restart(true);
    EXPECT_EQ(roster.GetCurrent(), nullptr);
    EXPECT_EQ(panel().currentInventory, nullptr);
}

} // namespace
