// The item manager: which items a room gets from its objects, "items.ini" and "items_ext.ini"
// (every merge rule), look-ups and groups, the cursor, clones, reordering, and the record of
// the items' states, including entries of items the room no longer has.
#include "saved_record.h"
#include "scene_fixture.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"
#include "spygame/scene/spy_item_manager.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;
using game_testing::Lines;

// Runs the item manager over a room "Hall" whose lists each test writes itself. build() writes the
// lists and makes the items; it does not resolve them, so a test that needs views or reset states
// calls ResolveAll() next. save() and load() then take the items' states through the manager's
// record.
class ItemManagerTest : public game_testing::SceneTest {
protected:
    // Points the "gamedata" alias into the test's own directory, so that kData and kInvRoom lead
    // to the very files build() writes.
    ItemManagerTest() { test.engine.files().setAssign("gamedata", dir / "gamedata" + "/"); }

    static constexpr const char* kData = "gamedata:_Locations/Rooms/Hall/";
    static constexpr const char* kInvRoom = "gamedata:_Investigations/Case/Hall/";

    // Anchors of the names, in this order, each at (10 i, 0).
    static std::string anchors(const std::vector<std::string>& names)
    {
        std::string text;
        // A name given twice yields two sections of that name, which is how the tests get two
        // items of one name.
        for (std::size_t i = 0; i < names.size(); ++i)
            text += "[" + names[i] + "]\nClass=object\nX=" + std::to_string(10 * i) + "\nY=0\n";
        return text;
    }

    // An empty items or ext text writes no file, but it does not remove one left by an earlier
    // build either. A test that builds again with fewer lists has to delete the "gamedata"
    // directory first.
    void build(const std::vector<std::string>& objects, const std::string& items, const std::string& ext = {})
    {
        write("gamedata/_Locations/Rooms/Hall/objects.ini", anchors(objects));
        if (!items.empty())
            write("gamedata/_Locations/Rooms/Hall/items.ini", items);
        if (!ext.empty())
            write("gamedata/_Investigations/Case/Hall/items_ext.ini", ext);
        manager.CreateItems(nullptr, "Hall", kData, kInvRoom, std::string(kData) + "objects.ini");
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < manager.GetCount(); ++i)
            out.push_back(manager.GetAt(i)->GetName());
        return out;
    }

    // A null queue comes out as an empty list, so this cannot tell a missing group from an empty
    // one. Tests of a missing group compare the pointer with nullptr instead.
    static std::vector<std::string> namesOf(const CSpyItemManager::ItemQueue* queue)
    {
        std::vector<std::string> out;
        if (queue)
            for (const CSpyItem* item : *queue)
                out.push_back(item->GetName());
        return out;
    }

    Bytes save() { return game_testing::savedRecord(manager); }

    // The return value and the reader's failed flag must agree: a load that succeeds, even with
    // one item refused, may not leave the reader failed.
    bool load(const Bytes& bytes)
    {
        aByteReader in(bytes.data(), bytes.size());
        const bool result = manager.LoadSelf(system, in);
        EXPECT_EQ(in.failed(), !result);
        return result;
    }

    CSpyItemManager manager{services};
    SaveLoadSystem system;
};

TEST_F(ItemManagerTest, TheFactoryMatchesTheClassNamesExactly)
{
    for (const char* name : {"Item", "Container", "ZoomRoom", "Door"}) {
        const auto item = manager.CreateItem(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->GetClassName(), name);
    }
    // Wrong case, a trailing blank and the empty name get null rather than a plain item; the
    // caller has to handle that.
    for (const char* name : {"item", "DOOR", "", "Door ", "Zoomroom", "Object"})
        EXPECT_EQ(manager.CreateItem(name), nullptr) << "'" << name << "'";
}

// One row per merge rule: the room's objects, its two lists, and what the items become.
struct Expected {
    std::string name;
    // Empty for an item that shows no object.
    std::string object;
    bool iSpy;
    std::string iSpyGroup = {};
    std::string group = {};
};

// An empty items or ext means that the list's file does not exist at all, not that it is an empty
// file.
struct MergeCase {
    const char* rule;
    std::vector<std::string> objects;
    std::string items;
    std::string ext;
    std::vector<Expected> expected;
};

TEST_F(ItemManagerTest, MergeRules)
{
    // The expected items stand in queue order. In the cups row, the section's three objects give
    // CUP1, CUP2 and CUP3, with VASE between them because the objects' order rules; the section's
    // name survives as their ISpyGroup. A section with a single object, such as [Key], names the
    // item itself and sets no ISpyGroup.
    const MergeCase cases[] = {
        {"an object no section mentions is a plain item named in upper case, not one to find",
            {"box"}, "", "", {{"BOX", "box", false}}},
        {"a section naming several objects gives one item per object, grouped under the section",
            {"cup1", "vase", "cup2", "cup3"}, "[cups]\nObject = cup1, cup2 cup3\nGroup = g\n", "",
            {{"CUP1", "cup1", true, "cups", "g"}, {"VASE", "vase", false}, {"CUP2", "cup2", true, "cups", "g"},
                {"CUP3", "cup3", true, "cups", "g"}}},
        {"a section without IsQuestItem is an item to find even when it says it is not",
            {"key"}, "[Key]\nObject=key\nIsISpyItem=0\n", "", {{"Key", "key", true}}},
        {"a quest item is not one to find",
            {"key"}, "[Key]\nObject=key\nIsQuestItem=Inventory\n", "", {{"Key", "key", false}}},
        {"the extension declaring a quest item keeps it from being one to find",
            {"key"}, "[Key]\nObject=key\n", "[Key]\nIsQuestItem=Cursor\n", {{"Key", "key", false}}},
        {"the extension hiding an item keeps it from being one to find",
            {"key"}, "[Key]\nObject=key\n", "[Key]\nVisible=0\n", {{"Key", "key", false}}},
        {"the extension showing an item leaves it one to find",
            {"key"}, "[Key]\nObject=key\n", "[Key]\nVisible=1\n", {{"Key", "key", true}}},
        {"a section only in the extension named after an object shows it, not as an item to find",
            {"lamp"}, "", "[LAMP]\nGroup=lights\n", {{"LAMP", "lamp", false, "", "lights"}}},
        {"a section only in the extension may make itself an item to find",
            {"lamp"}, "", "[Lamp]\nIsISpyItem=1\n", {{"Lamp", "lamp", true}}},
        {"the extension overrides a key and adds another",
            {"key"}, "[Key]\nObject=key\nGroup=a\n", "[Key]\nGroup=b\nISpyGroup=c\n", {{"Key", "key", true, "c", "b"}}},
        {"the extension may move an item to another object",
            {"key", "nail"}, "[Key]\nObject=key\n", "[Key]\nObject=nail\n", {{"KEY", "key", false}, {"Key", "nail", true}}},
        {"hover and locked views are no items of their own",
            {"door", "door_hi", "door_shut"}, "[Door]\nObject=door\nObjectOnMouseHover=door_hi\nObjectOnItemLocked=door_shut\n",
            "", {{"Door", "door", true}}},
        {"items without an object follow the objects' items, in list order",
            {"a"}, "[Later]\nGroup=x\n[Empty]\nObject=\n[A]\nObject=a\n", "[Added]\nUsedItem=A\n",
            {{"A", "a", true}, {"Later", "", true, "", "x"}, {"Empty", "", true}, {"Added", "", false}}},
        {"a section whose objects do not exist gives no item",
            {"a"}, "[Ghost]\nObject=ghost\n", "", {{"A", "a", false}}},
        {"a later section naming the same object takes it",
            {"a"}, "[First]\nObject=a\n[Second]\nObject=a\n", "", {{"Second", "a", true}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.rule);
        // Clears the previous row's lists, which build() would otherwise leave in place for a row
        // that has no text for them.
        std::filesystem::remove_all(dir / "gamedata");
        build(c.objects, c.items, c.ext);
        ASSERT_EQ(manager.GetCount(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const CSpyItem& item = *manager.GetAt(i);
            const Expected& e = c.expected[i];
            EXPECT_EQ(item.GetName(), e.name);
            EXPECT_EQ(item.GetItemRef(), (ItemRef{e.name, "Hall"}));
            // No row sets a Class, so each item must come out as the plain kind.
            EXPECT_EQ(item.GetClassName(), "Item");
            EXPECT_EQ(item.GetObjectName(), e.object) << e.name;
            EXPECT_EQ(item.IsISpyItem(), e.iSpy) << e.name;
            EXPECT_EQ(item.GetISpyGroup(), e.iSpyGroup) << e.name;
            EXPECT_EQ(item.GetGroup(), e.group) << e.name;
        }
    }
}

TEST_F(ItemManagerTest, GroupsHoldTheirItemsInItemOrder)
{
    // Saw has no object, so it is queued after CUP3, and it joins "cups" through its own ISpyGroup
    // key. Key lies between CUP2 and CUP3 in the room without breaking that group.
    build({"cup1", "cup2", "key", "cup3"},
        "[cups]\nObject=cup1,cup2,cup3\n[Key]\nObject=key\nGroup=tools\n[Saw]\nGroup=tools\nISpyGroup=cups\n");
    EXPECT_EQ(namesOf(manager.GetISpyGroup("cups")), (std::vector<std::string>{"CUP1", "CUP2", "CUP3", "Saw"}));
    EXPECT_EQ(namesOf(manager.GetGroup("tools")), (std::vector<std::string>{"Key", "Saw"}));
    // The two kinds of group are looked up apart: a name known as an ISpyGroup is not found as a
    // Group, nor the other way round.
    EXPECT_EQ(manager.GetGroup("cups"), nullptr);
    EXPECT_EQ(manager.GetISpyGroup("tools"), nullptr);
    // The groups hold pointers to the items, so they have to go together with them.
    manager.DeleteAll();
    EXPECT_EQ(manager.GetCount(), 0u);
    EXPECT_EQ(manager.GetGroup("tools"), nullptr);
    EXPECT_EQ(manager.GetISpyGroup("cups"), nullptr);
}

// The find lists walk a room's ISpyGroups in the byte order of their names, whatever the order
// of the items; each group keeps its items in item order.
TEST_F(ItemManagerTest, TheISpyGroupsAreWalkedInNameOrder)
{
    EXPECT_TRUE(manager.GetISpyGroups().empty());
    // The items meet their groups in the order vases, cups, Bowls, the reverse of the expected
    // walk, so item order cannot pass for name order. Pen has a Group but no ISpyGroup and must
    // add no entry.
    build({"vase1", "cup1", "bowl", "vase2", "cup2", "pen"},
        "[vases]\nObject=vase1,vase2\n[cups]\nObject=cup1,cup2\n[Bowl]\nObject=bowl\nISpyGroup=Bowls\n"
        "[Pen]\nObject=pen\nGroup=desk\n");
    std::vector<std::string> groups;
    std::vector<std::vector<std::string>> items;
    // Bound by reference because the address of each queue is compared below: the walk and the
    // look-up have to give the same queue, not equal copies.
    for (const auto& [name, queue] : manager.GetISpyGroups()) {
        groups.push_back(name);
        items.push_back(namesOf(&queue));
        EXPECT_EQ(&queue, manager.GetISpyGroup(name)) << name;
    }
    EXPECT_EQ(groups, (std::vector<std::string>{"Bowls", "cups", "vases"}));
    EXPECT_EQ(items, (std::vector<std::vector<std::string>>{{"Bowl"}, {"CUP1", "CUP2"}, {"VASE1", "VASE2"}}));
    manager.DeleteAll();
    EXPECT_TRUE(manager.GetISpyGroups().empty());
}

TEST_F(ItemManagerTest, ClassesAndTheirFailures)
{
    // Reading the log also empties it, so this call drops earlier lines and the later check sees
    // just what the build logged.
    logged();
    build({"door", "chest", "lens", "rock"},
        "[Door]\nObject=door\nClass=Door\nUseRoom=Cellar\n[Chest]\nObject=chest\nClass=Container\n"
        "[Lens]\nObject=lens\nClass=ZoomRoom\nUseRoom=Desk\n[Rock]\nObject=rock\nClass=Boulder\n");
    // An unknown class costs the item altogether: rock does not fall back to a plain item named
    // ROCK, and the other three are still made.
    EXPECT_EQ(names(), (std::vector<std::string>{"Door", "Chest", "Lens"}));
    EXPECT_NE(dynamic_cast<CSpyItemDoor*>(manager.GetItem("Door")), nullptr);
    EXPECT_NE(dynamic_cast<CSpyItemContainer*>(manager.GetItem("Chest")), nullptr);
    EXPECT_NE(dynamic_cast<CSpyItemZoomRoom*>(manager.GetItem("Lens")), nullptr);
    EXPECT_EQ(logged(), Lines{"CSpyObjManager::CreateItems(). Not find class 'Boulder' for item 'Hall:Rock'"});
    EXPECT_EQ(manager.GetKey(), "SpyItemManager : Hall");
}

TEST_F(ItemManagerTest, MissingListsGiveOnlyTheObjectsItems)
{
    logged();
    build({"a", "b"}, "");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(logged(), Lines{});
    // Building again gives one set, made from the data as it is now.
    write("gamedata/_Locations/Rooms/Hall/items.ini", "[Bee]\nObject=b\n");
    // Called directly, since build() would write the objects again. The old set is replaced,
    // giving two items and not four, and object b now goes by its section's name, Bee.
    manager.CreateItems(nullptr, "Hall", kData, kInvRoom, std::string(kData) + "objects.ini");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "Bee"}));
}

TEST_F(ItemManagerTest, LookUpsFindTheFirstItemOfANameInDrawOrder)
{
    // Two objects of one name give two items of one name.
    build({"lamp", "a", "lamp"}, "");
    ASSERT_EQ(names(), (std::vector<std::string>{"LAMP", "A", "LAMP"}));
    CSpyItem* first = manager.GetAt(0);
    CSpyItem* second = manager.GetAt(2);
    EXPECT_EQ(manager.GetItem("LAMP"), first);
    logged();
    // HasItem() is the silent question, while GetItem() logs a miss. Both compare names with their
    // case, so "lamp" does not find LAMP.
    EXPECT_FALSE(manager.HasItem("lamp"));
    EXPECT_EQ(logged(), Lines{});
    EXPECT_EQ(manager.GetItem("lamp"), nullptr);
    EXPECT_EQ(logged(), Lines{"CSpyItemManager::GetItem(). Cannot find item: lamp"});

    // Moving the first to the top makes the other the first found.
    manager.MoveToTop("LAMP");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "LAMP", "LAMP"}));
    EXPECT_EQ(manager.GetItem("LAMP"), second);
    EXPECT_EQ(manager.GetAt(2), first);
}

TEST_F(ItemManagerTest, TheCursorWalksBothWays)
{
    build({"a", "b", "c"}, "");
    std::vector<std::string> seen;
    for (manager.First(); !manager.IsEnd(); manager.Next())
        seen.push_back(manager.Current()->GetName());
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
    // A step past the end stays at the end, where Current() is null.
    manager.Next();
    EXPECT_TRUE(manager.IsEnd());
    EXPECT_EQ(manager.Current(), nullptr);

    seen.clear();
    // The end lies behind the last item, so the first Prev() lands on C; Prev() returns false once
    // there is nothing before A.
    manager.SeekEnd();
    while (manager.Prev())
        seen.push_back(manager.Current()->GetName());
    EXPECT_EQ(seen, (std::vector<std::string>{"C", "B", "A"}));

    // MoveToTop leaves the cursor where the moved item's successor now is.
    manager.MoveToTop("A");
    EXPECT_EQ(manager.Current()->GetName(), "B");
    manager.SeekEnd();
    // An unknown name leaves the order as it was, and the cursor is still at the end.
    manager.MoveToTop("nothing");
    EXPECT_TRUE(manager.IsEnd());
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A"}));
}

TEST_F(ItemManagerTest, ClonesCopyTheItemAndTheirOwnMainObject)
{
    build({"coin", "coin_hi"}, "[Coin]\nObject=coin\nObjectOnMouseHover=coin_hi\nGroup=money\nUserData=gold\n");
    manager.ResolveAll();
    CSpyItem* coin = manager.GetItem("Coin");
    // Both changes come after the reset, so the clone can only get them from the live item. Made
    // anew from the lists, it would say "gold" and not "spent".
    coin->SetHighlight(true);
    coin->userString = "spent";

    CSpyItem* clone = manager.CloneItem("Coin", "Coin2", aVector2{5, 6}, 0x80FFFFFFu);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(manager.GetAt(manager.GetCount() - 1), clone);
    EXPECT_EQ(clone->GetItemRef(), (ItemRef{"Coin2", "Hall"}));
    // The clone's own object takes the new name in lower case and is added to the object manager,
    // with the given position and colour as its initial ones.
    EXPECT_EQ(clone->GetObjectName(), "coin2");
    ASSERT_NE(clone->GetMainObject(), nullptr);
    EXPECT_NE(clone->GetMainObject(), coin->GetMainObject());
    EXPECT_EQ(clone->GetMainObject()->GetName(), "coin2");
    EXPECT_FLOAT_EQ(clone->GetMainObject()->GetInitialPosition().x, 5);
    EXPECT_FLOAT_EQ(clone->GetMainObject()->GetInitialPosition().y, 6);
    EXPECT_EQ(clone->GetMainObject()->GetInitialColor(), 0x80FFFFFFu);
    EXPECT_TRUE(manager.GetObjectManager().HasObject("coin2"));
    // State, configuration and the other views come along.
    EXPECT_TRUE(clone->IsHighlight());
    EXPECT_EQ(clone->userString, "spent");
    EXPECT_EQ(clone->GetGroup(), "money");
    // Unlike the main object, the hover view is shared with the original, so a change to that view
    // shows on both items.
    EXPECT_EQ(clone->GetHoverObject(), coin->GetHoverObject());
    // In no group, and found by its name.
    EXPECT_EQ(namesOf(manager.GetGroup("money")), std::vector<std::string>{"Coin"});
    EXPECT_EQ(manager.GetItem("Coin2"), clone);

    // An empty name gives an item of no name and no main object.
    CSpyItem* unnamed = manager.CloneItem("Coin", "");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetName(), "");
    EXPECT_EQ(unnamed->GetObjectName(), "");
    EXPECT_EQ(unnamed->GetMainObject(), nullptr);

    logged();
    // The source is looked up as GetItem() does it, hence that method's message, and no item is
    // made.
    EXPECT_EQ(manager.CloneItem("Purse", "Purse2"), nullptr);
    EXPECT_EQ(logged(), Lines{"CSpyItemManager::GetItem(). Cannot find item: Purse"});
}

TEST_F(ItemManagerTest, ACloneKeepsItsKind)
{
    build({"chest", "lid"}, "[Chest]\nObject=chest\nClass=Container\nContainerShow=Lid\n");
    auto* clone = dynamic_cast<CSpyItemContainer*>(manager.CloneItem("Chest", "Chest2"));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetShowList(), std::vector<std::string>{"Lid"});
}

// The record an item with this user string writes straight after a reset.
Bytes resetRecord(const std::string& user)
{
    // The fixed part is 26 bytes; the user string and its closing zero follow. An empty string
    // thus gives 27 bytes and "ink" gives 30.
    Bytes bytes = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
    bytes.insert(bytes.end(), user.begin(), user.end());
    bytes.push_back(0);
    return bytes;
}

TEST_F(ItemManagerTest, TheRecordGoldenBytes)
{
    build({"a"}, "[Pen]\nUserData=ink\n");
    manager.ResolveAll();
    // The record starts with the item count in four bytes, low byte first, followed by each item's
    // zero-ended name and its state. A precedes Pen because Pen has no object. In all that is 4 +
    // (2 + 27) + (4 + 30) = 67 bytes.
    Bytes expected = {2, 0, 0, 0, 'A', 0};
    const Bytes a = resetRecord("");
    expected.insert(expected.end(), a.begin(), a.end());
    expected.insert(expected.end(), {'P', 'e', 'n', 0});
    const Bytes pen = resetRecord("ink");
    expected.insert(expected.end(), pen.begin(), pen.end());
    EXPECT_EQ(save(), expected);

    // Every field at its place: the second disabled byte is a copy of the first.
    CSpyItem* item = manager.GetItem("Pen");
    item->SetInInventory(true);
    item->SetHighlight(true);
    item->SetFlashMode(CSpyItem::FlashSmooth);
    item->SetEffectsWhenLocked(true);
    item->SetDisabled(true);
    // Emptied so that Pen's state is exactly 27 bytes long; as the last item, it can then be cut
    // from the end of the record.
    item->userString = "";
    const Bytes bytes = save();
    const Bytes record(bytes.end() - 27, bytes.end());
    // Compared with a fresh reset, bytes 0, 1, 3, 6, 16, 18 and 19 differ, counted from 0. Byte 6
    // is the flash mode.
    const Bytes golden = {1, 0, 1, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(record, golden);
}

TEST_F(ItemManagerTest, TheRecordRoundTripsAndSkipsItemsTheRoomLost)
{
    build({"a", "b", "c"}, "[B]\nObject=b\nUserData=x\n");
    manager.ResolveAll();
    manager.GetItem("A")->SetHighlight(true);
    manager.GetItem("B")->userString = "bee";
    manager.GetItem("C")->SetDisabled(true);
    const Bytes saved = save();

    // The room's data lost b; the others come back.
    std::filesystem::remove_all(dir / "gamedata");
    build({"a", "c"}, "");
    manager.ResolveAll();
    // B's entry has no item to go to, yet its bytes, including the string of varying length, must
    // be read past, or C's entry would be read from the wrong place.
    ASSERT_TRUE(load(saved));
    EXPECT_TRUE(manager.GetItem("A")->IsHighlight());
    EXPECT_TRUE(manager.GetItem("C")->IsDisabled());
    // Entries are matched by name and not by position: C's disabled state must not land on A.
    EXPECT_FALSE(manager.GetItem("A")->IsDisabled());
}

TEST_F(ItemManagerTest, EntriesOfOneNameGoToTheItemsOfThatNameInOrder)
{
    build({"lamp", "lamp"}, "");
    manager.ResolveAll();
    manager.GetAt(1)->userString = "second";
    const Bytes saved = save();
    // Makes new items with empty user strings, so "second" can come from nowhere but the record.
    build({"lamp", "lamp"}, "");
    manager.ResolveAll();
    ASSERT_TRUE(load(saved));
    EXPECT_EQ(manager.GetAt(0)->userString, "");
    EXPECT_EQ(manager.GetAt(1)->userString, "second");
}

TEST_F(ItemManagerTest, BrokenRecords)
{
    build({"a", "b"}, "");
    manager.ResolveAll();
    manager.GetItem("B")->userString = "kept";
    Bytes good = save();

    // A count larger than the bytes can hold reads nothing.
    Bytes tooMany = good;
    // Raises the count from 2 to 200, while just 62 bytes follow it and an entry takes at least
    // 28.
    tooMany[0] = 200;
    EXPECT_FALSE(load(tooMany));
    EXPECT_EQ(manager.GetItem("B")->userString, "kept");

    // A cut record fails; the entries before it keep what they read.
    manager.GetItem("A")->userString = "changed";
    // Takes the closing zero and the last two letters of B's "kept", so B's string never ends. A's
    // entry is whole and already applied by then: a failed load is not rolled back.
    Bytes cut(good.begin(), good.end() - 3);
    EXPECT_FALSE(load(cut));
    EXPECT_EQ(manager.GetItem("A")->userString, "");

    // A flash mode the game never writes is refused for that item only.
    Bytes badFlash = good;
    // Four bytes of count, two of the name "A" with its zero, then byte 6 of A's state.
    badFlash[4 + 2 + 6] = 9;
    manager.GetItem("A")->userString = "changed";
    manager.GetItem("B")->userString = "changed";
    logged();
    // A refused state is no failure of the load. A keeps what it had before, the reader still
    // moves past its whole entry, and B is read as usual.
    EXPECT_TRUE(load(badFlash));
    EXPECT_EQ(manager.GetItem("A")->userString, "changed");
    EXPECT_EQ(manager.GetItem("B")->userString, "kept");
    EXPECT_EQ(logged(), Lines{"CSpyItemManager::LoadSelf(). Item 'A' refused its saved state"});
}

} // namespace
