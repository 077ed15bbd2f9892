// The hidden-item lists drawn from a room's buckets, at fixed seeds of the engine's generator:
// the sorting into buckets, the bucket a difficulty asks for, the doubles rule, the one rebuild
// and the scarce line, two personages sharing a room's buckets, the task list around the drawn
// items, and the personages manager that holds the buckets (its start list, its active list, its
// restarts and its record). Last, a property run over random rooms and seeds.
#include "log_capture.h"
#include "saved_record.h"
#include "ox3k/util/a_random.h"
#include "spygame/model/find_groups.h"
#include "spygame/model/marnoth_personage.h"
#include "spygame/model/personages_roster.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Facts = std::vector<RoomItemFacts>;

RoomItemFacts hidden(const std::string& name, u8 level, const std::string& group = {})
{
    return {name, group, level, true, false};
}

std::vector<std::string> names(const std::vector<CFindItemsGroup>& list)
{
    std::vector<std::string> out;
    for (const CFindItemsGroup& group : list)
        out.push_back(group.GetDisplayName());
    return out;
}

std::map<int, std::vector<std::string>> bucketNames(const FindGroupBuckets& buckets)
{
    std::map<int, std::vector<std::string>> out;
    for (const auto& [number, groups] : buckets)
        out[number] = names(groups);
    return out;
}

TEST(SortHiddenItems, GroupsGoByTheirMeanRoundedUpAndSinglesByTheirOwnLevel)
{
    const Facts items = {
        hidden("CUP", 0), hidden("G1", 1, "Gears"), hidden("G2", 2, "Gears"),  // mean 1.5: bucket 2
        hidden("S1", 0, "Spoons"), hidden("S2", 1, "Spoons"), hidden("S3", 1, "Spoons"),  // 0.67: 1
        hidden("VASE", 3), hidden("B1", 3, "Bells"), hidden("B2", 4, "Bells"),  // 3 and 4: never drawn
        {"KEY", "Keys", 0, false, true}, {"DOOR", "", 0, false, false},  // not hidden: left out
        hidden("PEN", 2),
    };
    EXPECT_EQ(bucketNames(sort_hidden_items(items)),
        (std::map<int, std::vector<std::string>>{
            {0, {"CUP"}}, {1, {"Spoons"}}, {2, {"Gears", "PEN"}}, {3, {"VASE"}}, {4, {"Bells"}}}));
    EXPECT_TRUE(sort_hidden_items({{"KEY", "Keys", 0, false, true}}).empty());
}

TEST(CompleteFindGroup, StrikesTheLastGroupOfTheNameAndLeavesItsItemsAsTheyAre)
{
    std::vector<CFindItemsGroup> list = {CFindItemsGroup::OfItem("LAMP", CFindItem::kFound),
        CFindItemsGroup::OfItem("LAMP", CFindItem::kFound), CFindItemsGroup()};
    list[0].name = "";
    EXPECT_TRUE(complete_find_group(list, "LAMP"));
    EXPECT_EQ(list[0].remaining, 1);
    EXPECT_EQ(list[1].remaining, 0);
    EXPECT_EQ(list[1].items[0].found, 0);
    EXPECT_FALSE(complete_find_group(list, "BELL"));
    // A group without items has no name to find, and counts as done already.
    EXPECT_EQ(list[2].remaining, 0);
}

// A manager over rooms the test describes, and personages drawing from it.
class FindListTest : public testing::Test {
protected:
    FindListTest()
    {
        roster.SetRoomItemsSource([this](const std::string& room) -> std::optional<Facts> {
            const auto found = rooms.find(room);
            if (found == rooms.end())
                return std::nullopt;
            return found->second;
        });
        random_seed(7);
    }
    // The room's record for the personage with the counts given, its lists drawn.
    CScriptedPersonage::CRoomInfo& draw(CScriptedPersonage& personage, const std::string& room, int count, int level,
        int doubles = 2)
    {
        CScriptedPersonage::CRoomInfo& info = personage.GetRoomInfo(room);
        info.iSpyItemsCount = count;
        info.iSpyDiffLevel = level;
        info.maxDoubleItemsCount = doubles;
        personage.GenItemsListToFind(room, info);
        return info;
    }
    CMarnothPersonage& personage(const std::string& name)
    {
        auto& slot = owned[name];
        if (!slot) {
            slot = std::make_unique<CMarnothPersonage>(name);
            slot->SetManager(&roster);
        }
        return *slot;
    }

    std::map<std::string, Facts> rooms;
    CPersonagesRoster roster;
    std::map<std::string, std::unique_ptr<CMarnothPersonage>> owned;
};

TEST_F(FindListTest, ALevelOfZeroDrawsFromBucketZeroOnlyAndLowerBucketsStandIn)
{
    rooms["Hall"] = {hidden("A", 0), hidden("B", 0), hidden("C", 0), hidden("X", 1), hidden("Y", 2), hidden("Z", 2)};
    roster.BuildRoomItemGroups("Hall");
    const auto first = names(draw(personage("Orvek"), "Hall", 3, 0).findList);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), (std::set<std::string>{"A", "B", "C"}));
    // Bucket 0 is empty now: a level of 0 falls back upwards, to 1 and then 2.
    const auto next = names(draw(personage("Mira"), "Hall", 2, 0).findList);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0], "X");
    EXPECT_TRUE(next[1] == "Y" || next[1] == "Z") << next[1];
}

TEST_F(FindListTest, WithoutDoublesAllowedABucketOfDoublesIsRebuiltOnceThenTheListEndsShort)
{
    rooms["Hall"] = {hidden("G1", 1, "Gears"), hidden("G2", 1, "Gears"), hidden("S1", 1, "Spoons"), hidden("S2", 1, "Spoons")};
    roster.BuildRoomItemGroups("Hall");
    testing_support::LogCapture log;
    const auto& info = draw(personage("Orvek"), "Hall", 2, 3, 0);
    EXPECT_TRUE(info.findList.empty());
    EXPECT_EQ(log.count("CPersonage::GenItemsListToFind(). Room: Hall. Warning, scarce ISpy items!"), 1);
    // With one double allowed, the second slot is refused, rebuilt, refused again.
    testing_support::LogCapture again;
    const auto& one = draw(personage("Mira"), "Hall", 2, 3, 1);
    EXPECT_EQ(one.findList.size(), 1u);
    EXPECT_EQ(again.count("CPersonage::GenItemsListToFind(). Room: Hall. Warning, scarce ISpy items!"), 1);
}

// A script asking for more lines than the room holds (a count of 2147483647) is held to the
// lines the room holds, said once for the personage and the room: the list takes each once,
// without running the room dry, and the next draw asks for no more.
TEST_F(FindListTest, ACountBeyondTheRoomIsHeldToTheLinesItHoldsAndSaidOnce)
{
    rooms["Hall"] = {hidden("A", 0), hidden("B", 0), hidden("G1", 1, "Gears"), hidden("G2", 1, "Gears"), hidden("VASE", 3)};
    roster.BuildRoomItemGroups("Hall");
    testing_support::LogCapture log;
    const std::string held =
        "CPersonage::GenItemsListToFind(). [Orvek] Room: Hall. ISpyItemsCount 2147483647 held to 3, the lines the room holds";
    CScriptedPersonage::CRoomInfo& info = draw(personage("Orvek"), "Hall", 2147483647, 5);
    EXPECT_EQ(info.iSpyItemsCount, 3);
    const auto first = names(info.findList);
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), (std::set<std::string>{"A", "B", "Gears"}));
    roster.BuildRoomItemGroups("Hall");
    personage("Orvek").GenItemsListToFind("Hall", info);
    EXPECT_EQ(info.findList.size(), 3u);
    EXPECT_EQ(log.count(held), 1);
    EXPECT_FALSE(log.has("CPersonage::GenItemsListToFind(). Room: Hall. Warning, scarce ISpy items!"));
}

TEST_F(FindListTest, PersonagesShareTheBucketsAndARebuildNeverRepeatsAnItemOfTheSameList)
{
    rooms["Hall"] = {hidden("A", 0), hidden("B", 0), hidden("C", 0), hidden("D", 0)};
    roster.BuildRoomItemGroups("Hall");
    const auto first = names(draw(personage("Orvek"), "Hall", 3, 0).findList);
    // One item is left: the second personage takes it, then the rebuilt buckets, without its own.
    testing_support::LogCapture log;
    const auto second = names(draw(personage("Mira"), "Hall", 3, 0).findList);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(std::set<std::string>(second.begin(), second.end()).size(), 3u);
    EXPECT_EQ(std::count(first.begin(), first.end(), second.front()), 0);
    EXPECT_FALSE(log.has("CPersonage::GenItemsListToFind(). Room: Hall. Warning, scarce ISpy items!"));
    // A room without hidden items: an empty list and the scarce line, no hang.
    // A level out of the scripts' range is drawn as the highest, not divided by.
    const auto& wide = draw(personage("Ada"), "Hall", 1, -1);
    EXPECT_EQ(wide.findList.size(), 1u);
    rooms["Bare"] = {{"DOOR", "", 0, false, false}};
    const auto& bare = draw(personage("Orvek"), "Bare", 5, 3);
    EXPECT_TRUE(bare.findList.empty());
    EXPECT_TRUE(log.has("CPersonage::GenItemsListToFind(). Room: Bare. Warning, scarce ISpy items!"));
}

TEST_F(FindListTest, TheTaskListMixesQuestItemsAndFoundItemsThenClicksAndUsesInScriptOrder)
{
    rooms["Hall"] = {hidden("A", 0), hidden("B", 0), {"KEY", "Tools", 0, false, true}, {"SAW", "Tools", 0, false, true},
        {"NAIL", "Tools", 0, true, false}};
    CMarnothPersonage& orvek = personage("Orvek");
    orvek.LoadAIText("[ROOM]\nISpyItemsCount = 0\nQuestItemsToFind = NOTE\nQuestItemsGroupsToFind = Tools, Gone\n"
                     "MustClickItems = BELL, LAMP\nMustUseItems = DRAWER\n",
        "Hall/Orvek.ai", "Hall");
    testing_support::LogCapture log;
    CScriptedPersonage::CRoomInfo& info = orvek.GetRoomInfo("Hall");
    orvek.GenItemsListToFind("Hall", info);
    EXPECT_TRUE(log.has("CPersonage::GenItemsListToFind(). Not found quest item group 'Gone' in room 'Hall'!"));
    EXPECT_TRUE(info.findList.empty());  // ISpyItemsCount 0: nothing drawn
    const auto tasks = names(info.taskList);
    ASSERT_EQ(tasks.size(), 5u);
    EXPECT_EQ(std::set<std::string>(tasks.begin(), tasks.begin() + 2), (std::set<std::string>{"NOTE", "Tools"}));
    EXPECT_EQ(std::vector<std::string>(tasks.begin() + 2, tasks.end()), (std::vector<std::string>{"BELL", "LAMP", "DRAWER"}));
    // The quest group holds the group's quest items only.
    for (const CFindItemsGroup& group : info.taskList) {
        if (group.name == "Tools")
            EXPECT_EQ(group.items.size(), 2u);
    }
}

TEST_F(FindListTest, TheShuffleDependsOnTheSeedAndOnlyOnIt)
{
    std::vector<CFindItemsGroup> list;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H"})
        list.push_back(CFindItemsGroup::OfItem(name, CFindItem::kFound));
    auto shuffled = [&](u32 seed) {
        random_seed(seed);
        std::vector<CFindItemsGroup> copy = list;
        shuffle_find_groups(copy);
        return names(copy);
    };
    EXPECT_EQ(shuffled(3), shuffled(3));
    EXPECT_NE(shuffled(3), shuffled(4));
    auto sorted = shuffled(3);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, names(list));
}

TEST_F(FindListTest, OptionalRoomsReadDrawRecordAndSaveForRoomsNeverEntered)
{
    rooms["Hall"] = {{"KEY", "Tools", 0, false, true}};
    CMarnothPersonage& orvek = personage("Orvek");
    orvek.LoadAIText("[ROOM_OPT]\nRoomTask = hall_opt\nQuestItemsGroupsToFind = Tools\nMustUseItems = DRAWER\n"
                     "MustClickItems = BELL\n[DOOR]\nUseTo = ONESELF\n",
        "Hall/Orvek.ai", "Hall");
    orvek.LoadAIText("[ROOM_OPT]\n", "Attic/Orvek.ai", "Attic");
    orvek.Reset(true);
    EXPECT_EQ(names(orvek.GetOptionalRooms().at("Hall").taskList), (std::vector<std::string>{"Tools", "BELL", "DRAWER"}));
    EXPECT_TRUE(orvek.IsOptionalRoomDone("Attic"));  // no list at all
    EXPECT_TRUE(orvek.IsOptionalRoomDone("Cellar"));
    EXPECT_FALSE(orvek.IsOptionalRoomDone("Hall"));
    orvek.EnterRoom("Hall");
    EXPECT_EQ(orvek.GetOptionalRoomTask(), "hall_opt");
    // A door used on itself counts as usable in this game.
    orvek.SetFocusedItem("DOOR");
    EXPECT_TRUE(orvek.IsFocusedItemUsable());
    // The optional list takes used events too.
    orvek.OnItemUsed({"DRAWER", "Hall"});
    orvek.OnItemClicked({"BELL", "Hall"});
    orvek.OnItemFound({"KEY", "Hall"});
    EXPECT_TRUE(orvek.IsOptionalRoomDone("Hall"));

    // The record: the base record, then both optional rooms, the one never entered too.
    const std::vector<u8> bytes = game_testing::savedRecord(orvek);
    std::vector<u8> tail;
    aByteWriter out(tail);
    out.writeU32(2);
    out.writeString("Attic");
    out.writeString("");
    out.writeU32(0);
    out.writeString("Hall");
    out.writeString("hall_opt");
    save_find_groups(out, orvek.GetOptionalRooms().at("Hall").taskList);
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<u8>(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);
    // Loaded into a fresh personage with the same scripts, it saves the same bytes; cut, nothing.
    CMarnothPersonage again("Orvek");
    again.SetManager(&roster);
    again.LoadAIText("[ROOM_OPT]\nRoomTask = hall_opt\n", "Hall/Orvek.ai", "Hall");
    const std::vector<u8> before = game_testing::savedRecord(again);
    EXPECT_FALSE(game_testing::loadRecord(again, std::vector<u8>(bytes.begin(), bytes.end() - 3)));
    EXPECT_EQ(game_testing::savedRecord(again), before);
    ASSERT_TRUE(game_testing::loadRecord(again, bytes));
    EXPECT_TRUE(again.IsOptionalRoomDone("Hall"));
}

// The manager with two personages over two rooms.
class PersonagesManagerTest : public FindListTest {
protected:
    PersonagesManagerTest()
    {
        rooms["Hall"] = {hidden("A", 0), hidden("B", 0), hidden("C", 1), hidden("D", 1)};
        rooms["Attic"] = {hidden("E", 0), hidden("F", 0)};
        roster.SetRooms({"Attic", "Hall"}, {"Attic"});
        roster.MakePersonages({"Orvek", "Mira"}, {"Orvek"});
        for (const auto& p : roster.GetPersonages()) {
            p->LoadAIText("[ROOM]\nISpyItemsCount = 1\nISpyDiffLevel = 0\n", "Hall/x.ai", "Hall");
            p->LoadAIText("[ROOM]\nISpyItemsCount = 1\nISpyDiffLevel = 0\n", "Attic/x.ai", "Attic");
        }
    }
    int left(const std::string& room)
    {
        int count = 0;
        for (const auto& [number, groups] : roster.GetAllRoomItemGroups().at(room))
            count += static_cast<int>(groups.size());
        return count;
    }
};

TEST_F(PersonagesManagerTest, AStartNameWithoutItsPersonageIsDroppedAndSaid)
{
    testing_support::LogCapture log;
    roster.MakePersonages({"Orvek", "Mira"}, {"Orvk", "Mira"});
    EXPECT_TRUE(log.has("CPersonagesManager::CreatePersonages: start personage 'Orvk' is not in PersonagesList; left out"));
    roster.Restart(false);
    EXPECT_EQ(roster.GetActiveList(), (std::vector<std::string>{"Mira"}));
    ASSERT_NE(roster.GetCurrent(), nullptr);
    EXPECT_EQ(roster.GetCurrentName(), "Mira");
    roster.MakePersonages({"Orvek"}, {"Nobody"});
    EXPECT_TRUE(log.has("CPersonagesManager::CreatePersonages: !startPersonages.empty() (no [Personages] "
                        "StartPersonages with a personage)"));
}

TEST_F(PersonagesManagerTest, TheActiveListTakesListedNamesOnce)
{
    roster.Restart(false);
    EXPECT_FALSE(roster.AddActivePersonage("Nobody"));
    EXPECT_TRUE(roster.AddActivePersonage("Mira"));
    EXPECT_TRUE(roster.AddActivePersonage("Mira"));
    EXPECT_EQ(roster.GetActiveList(), (std::vector<std::string>{"Orvek", "Mira"}));
    roster.SelectPersonage("Mira");
    EXPECT_EQ(roster.GetCurrentName(), "Mira");
    EXPECT_TRUE(roster.RemoveActivePersonage("Orvek"));
    EXPECT_FALSE(roster.RemoveActivePersonage("Orvek"));
    roster.SelectPersonage("Orvek");  // no longer active: nothing changes
    EXPECT_EQ(roster.GetCurrentName(), "Mira");
}

TEST_F(PersonagesManagerTest, ARestartKeepingGroupsRebuildsOnlyRoomsThatAskAndRoomsWithout)
{
    roster.Restart(false);
    // Each personage took one item of each room.
    EXPECT_EQ(left("Hall"), 2);
    EXPECT_EQ(left("Attic"), 0);
    roster.Restart(true);
    // Attic sorts anew at every restart; Hall keeps what was left and gives it out.
    EXPECT_EQ(left("Attic"), 0);
    EXPECT_EQ(left("Hall"), 0);
    for (const auto& p : roster.GetPersonages())
        EXPECT_EQ(p->GetRoomInfos().at("Hall").findList.size(), 1u);
    roster.Restart(false);
    EXPECT_EQ(left("Hall"), 2);
}

TEST_F(PersonagesManagerTest, TheRecordIsTheCurrentNameTheActiveListAndTheBuckets)
{
    roster.Restart(false);
    const std::vector<u8> bytes = game_testing::savedRecord(roster);
    std::vector<u8> golden;
    aByteWriter out(golden);
    out.writeString("Orvek");
    out.writeU32(1);
    out.writeString("Orvek");
    out.writeU32(2);  // rooms, in name order
    out.writeString("Attic");
    out.writeU32(1);  // one bucket, emptied by the draws
    out.writeI32(0);
    out.writeU32(0);
    out.writeString("Hall");
    out.writeU32(2);
    out.writeI32(0);
    save_find_groups(out, roster.GetAllRoomItemGroups().at("Hall").at(0));
    out.writeI32(1);
    save_find_groups(out, roster.GetAllRoomItemGroups().at("Hall").at(1));
    EXPECT_EQ(bytes, golden);
    // Loading replaces the saved rooms' buckets; a cut record changes nothing.
    roster.Restart(false);
    roster.SelectPersonage("Orvek");
    ASSERT_TRUE(game_testing::loadRecord(roster, bytes));
    EXPECT_EQ(game_testing::savedRecord(roster), bytes);
    EXPECT_FALSE(game_testing::loadRecord(roster, std::vector<u8>(bytes.begin(), bytes.end() - 1)));
    EXPECT_EQ(game_testing::savedRecord(roster), bytes);
}

// Random rooms and seeds: every draw ends, no list names an item twice, nothing of difficulty 3
// or more is drawn, and no list is longer than asked.
TEST_F(FindListTest, AnyRoomAndSeedGivesAFiniteListOfDistinctDrawableItems)
{
    random_seed(12345);
    for (int run = 0; run < 10000; ++run) {
        Facts items;
        const int count = random_int() % 24;
        std::map<std::string, int> level;
        for (int i = 0; i < count; ++i) {
            const std::string name = "I" + std::to_string(i);
            const int group = random_int() % 4;
            const auto diff = static_cast<u8>(random_int() % 5);
            items.push_back({name, group == 0 ? "G" + std::to_string(random_int() % 3) : "", diff, random_int() % 5 != 0,
                false});
            level[name] = diff;
        }
        rooms["R"] = items;
        roster.BuildRoomItemGroups("R");
        for (const char* who : {"P1", "P2"}) {
            const int asked = random_int() % 10;
            const auto& info = draw(personage(who), "R", asked, random_int() % 6, random_int() % 3);
            ASSERT_LE(info.findList.size(), static_cast<std::size_t>(asked));
            std::set<std::string> seen;
            for (const CFindItemsGroup& group : info.findList) {
                for (const CFindItem& item : group.items) {
                    ASSERT_TRUE(seen.insert(item.name).second) << "run " << run;
                }
                int sum = 0;
                for (const CFindItem& item : group.items)
                    sum += level[item.name];
                const int n = static_cast<int>(group.items.size());
                ASSERT_LT((2 * sum + n) / (2 * n), 3) << "run " << run;
            }
        }
    }
}

} // namespace
