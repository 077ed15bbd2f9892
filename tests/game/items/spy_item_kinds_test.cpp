// The container, door and close-up opener items: their keys, the values they force, the
// container's click showing and hiding its lists, and their copies.
#include "item_rules_fixture.h"

#include <algorithm>

namespace {

using item_testing::ItemRulesTest;
using Names = std::vector<std::string>;

// Builds small rooms from ini text and checks the special item classes by calling their methods
// directly and reading back visibility, flags, sounds and log lines. ContainerTest supplies one
// chest with four dependent items, and its tests compare the names still visible after a click.
// The passage tests run on the plain fixture, going through the class names in a loop where doors
// and close-up openers share a rule. Building again replaces the room's items, so the tests look
// an item up anew after a build.
class ContainerTest : public ItemRulesTest {
protected:
    // A chest showing Lid, Coin and Box and hiding Cloth; all four start hidden but Cloth.
    void chest(const std::string& extra = {})
    {
        // The show list mixes a comma and a blank so that both separators are exercised. The extra
        // text lands before [Lid], hence still inside the [Chest] section, and has to end with a
        // newline or it would run into that header.
        build(anchor("chest") + anchor("lid") + anchor("coin") + anchor("box") + anchor("cloth"),
            "[Chest]\nClass=Container\nObject=chest\nContainerShow=Lid,Coin Box\nContainerHide=Cloth\n"
            "SoundOnClickUse=click\n" + extra +
            "[Lid]\nObject=lid\nVisible=0\n[Coin]\nObject=coin\nVisible=0\n[Box]\nObject=box\nVisible=0\n"
            "[Cloth]\nObject=cloth\n");
    }
    // The cast to a reference throws std::bad_cast if the Class key produced another type, so a
    // wrong class fails the test at once.
    CSpyItemContainer& container() { return dynamic_cast<CSpyItemContainer&>(item("Chest")); }
    Names visible()
    {
        // Names come out in this fixed order whatever order the click worked in, so a whole list
        // can be compared.
        Names names;
        for (const char* name : {"Lid", "Coin", "Box", "Cloth"})
            if (item(name).IsVisible())
                names.push_back(name);
        return names;
    }
};

TEST_F(ContainerTest, TheListsAreSplitAtCommasAndBlanks)
{
    chest();
    EXPECT_EQ(container().GetClassName(), "Container");
    EXPECT_EQ(container().GetShowList(), (Names{"Lid", "Coin", "Box"}));
    EXPECT_EQ(container().GetHideList(), (Names{"Cloth"}));

    // Without the two keys the container still builds, and its lists are simply empty.
    build(anchor("chest"), "[Chest]\nClass=Container\nObject=chest\n");
    EXPECT_TRUE(container().GetShowList().empty());
    EXPECT_TRUE(container().GetHideList().empty());
}

TEST_F(ContainerTest, AClickShowsTheShowListAndHidesTheHideList)
{
    chest();
    EXPECT_EQ(visible(), Names{"Cloth"});
    frame();
    quiet();
    EXPECT_TRUE(container().OnClick());
    EXPECT_TRUE(played("click"));
    EXPECT_EQ(visible(), (Names{"Lid", "Coin", "Box"}));
}

TEST_F(ContainerTest, ItemsInAnInventoryStayAsTheyAre)
{
    chest();
    frame();
    // Coin is on the show list but sits in the inventory, so the click leaves it hidden. Cloth has
    // gone in and come out again, so it counts as a scene item and is hidden, which leaves Lid and
    // Box.
    item("Coin").SetInInventory(true);
    item("Cloth").SetInInventory(true);
    item("Cloth").SetInInventory(false);  // back in the scene
    EXPECT_TRUE(container().OnClick());
    EXPECT_EQ(visible(), (Names{"Lid", "Box"}));

    // Taken out of the scene while in the inventory, shown again when it comes out.
    build(anchor("chest") + anchor("cloth"), "[Chest]\nClass=Container\nObject=chest\nContainerHide=Cloth\n[Cloth]\nObject=cloth\n");
    frame();
    item("Cloth").SetInInventory(true);
    container().OnClick();
    item("Cloth").SetInInventory(false);
    // The hide was skipped, not postponed: leaving the inventory after the click does not make it
    // take effect.
    EXPECT_TRUE(item("Cloth").IsVisible());
}

TEST_F(ContainerTest, ALockedContainerIgnoresTheClick)
{
    // UsedItem alone locks the chest. With no key applied the click returns false, plays nothing
    // and leaves both lists untouched.
    chest("UsedItem=key\n");
    frame();
    quiet();
    EXPECT_FALSE(container().OnClick());
    EXPECT_FALSE(played("click"));
    EXPECT_EQ(visible(), Names{"Cloth"});
}

TEST_F(ContainerTest, AnAutoLockingContainerWorksOncePerApplication)
{
    chest("UsedItem=key\nAutoLockAfterOneUse=1\n");
    CSpyItemContainer& c = container();
    // The second round shows that the key can unlock the chest again after it has locked itself.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The round before left Coin and Box shown and Cloth hidden, so the starting state is
        // restored by hand.
        for (const char* name : {"Lid", "Coin", "Box"})
            item(name).SetVisible(false);
        item("Cloth").SetVisible(true);
        EXPECT_TRUE(c.ApplyItem("key"));
        frame();
        EXPECT_TRUE(c.OnClick());
        EXPECT_EQ(visible(), (Names{"Lid", "Coin", "Box"}));
        // Lid is hidden by hand to make the refused click visible: had the lists run again, Lid
        // would be back beside Coin and Box.
        item("Lid").SetVisible(false);
        frame();
        EXPECT_FALSE(c.OnClick());
        EXPECT_EQ(visible(), (Names{"Coin", "Box"}));
    }
}

TEST_F(ContainerTest, NamesThatDoNotResolveAreLoggedAtEveryResetAndSkippedByTheClick)
{
    // A name with a room prefix is sought in that room, one without in the chest's own. Lid does
    // exist in Hall, yet Nowhere:Lid must not fall back to it, or the click would hide the Lid it
    // has just shown.
    build(anchor("chest") + anchor("lid") + anchor("x"),
        "[Chest]\nClass=Container\nObject=chest\nContainerShow=Lid Ghost Attic:X Attic:Nope\nContainerHide=Nowhere:Lid\n"
        "[Lid]\nObject=lid\nVisible=0\n");
    build(anchor("x"), "[X]\nObject=x\nVisible=0\n", attic, "Attic");
    // Attic is filled after Hall, so whatever was logged up to here is dropped and the resets
    // below run with both rooms in place.
    logged();
    for (int reset = 0; reset < 2; ++reset) {
        hall.ResolveAll();
        // Comparing the whole log also proves that Lid and Attic:X raise no complaint. The show
        // list is reported before the hide list, in the order of the names.
        EXPECT_EQ(logged(), (game_testing::Lines{"CSpyItemContainer. Item 'Hall:Chest' - not exist item 'Ghost' in ContainerShow",
                                "CSpyItemContainer. Item 'Hall:Chest' - not exist item 'Attic:Nope' in ContainerShow",
                                "CSpyItemContainer. Item 'Hall:Chest' - not exist item 'Nowhere:Lid' in ContainerHide"}));
    }
    EXPECT_EQ(container().GetShowList().size(), 4u) << "the names stay";
    frame();
    EXPECT_TRUE(container().OnClick());
    EXPECT_TRUE(item("Lid").IsVisible());
    EXPECT_TRUE(attic.GetItem("X")->IsVisible()) << "another room's item";
    // The click looks the names up again, so the item manager logs the missing Ghost once more
    // while the names after it are still handled.
    const game_testing::Lines lines = logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "CSpyItemManager::GetItem(). Cannot find item: Ghost"), lines.end());
}

TEST_F(ContainerTest, ACloneKeepsTheLists)
{
    chest();
    CSpyItem* copy = hall.CloneItem("Chest", "Chest2");
    ASSERT_NE(copy, nullptr);
    // The pointer cast checks that the copy is a container itself, not just a plain item with the
    // same data.
    auto* clone = dynamic_cast<CSpyItemContainer*>(copy);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetShowList(), container().GetShowList());
    EXPECT_EQ(clone->GetHideList(), container().GetHideList());
}

// ---------------------------------------------------------------------------------------------
// Doors and close-up openers

// A close-up opener sparkles unless its data says MagicStars itself: a way on plain to see need
// not look like a hint.
TEST_F(ItemRulesTest, DoorsAndCloseUpOpenersAlwaysHighlightOnHover)
{
    magicStars();
    picture("p", 20, 20);
    struct Case {
        const char* kind;
        const char* starsKey;
        bool stars;
    };
    // The data turns the hover highlight off in these cases, yet it is expected on. The stars
    // differ: a ZoomRoom without the key has them, and an explicit 0 keeps them off.
    for (const Case& c : {Case{"Door", "MagicStars=0\n", false}, Case{"ZoomRoom", "", true},
             Case{"ZoomRoom", "MagicStars=0\n", false}, Case{"ZoomRoom", "MagicStars=1\n", true}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.starsKey);
        build(image("a", "p", 0, 0), std::string("[A]\nClass=") + c.kind +
                "\nObject=a\nUseRoom=Cellar\nHighlightOnMouseHover=0\n" + c.starsKey);
        CSpyItem& a = item("A");
        EXPECT_EQ(a.GetClassName(), c.kind);
        auto* passage = dynamic_cast<CSpyItemPassage*>(&a);
        ASSERT_NE(passage, nullptr);
        EXPECT_EQ(passage->GetUseRoom(), "Cellar");
        EXPECT_TRUE(item_testing::recordFlag(a, item_testing::kHighlightOnHover));
        EXPECT_EQ(item_testing::recordFlag(a, item_testing::kMagicStarsOn), c.stars);
        EXPECT_EQ(a.GetMagicStars() != nullptr, c.stars);

        // The forced values come back at every reset.
        a.SetHighlightOnHover(false);
        // Where stars are expected the reset has to bring the flag back; where the data says 0 it
        // must stay off.
        a.StartMagicStars(false);
        hall.ResolveAll();
        EXPECT_TRUE(item_testing::recordFlag(a, item_testing::kHighlightOnHover));
        EXPECT_EQ(item_testing::recordFlag(a, item_testing::kMagicStarsOn), c.stars);

        CSpyItem* copy = hall.CloneItem("A", "A2");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(dynamic_cast<CSpyItemPassage&>(*copy).GetUseRoom(), "Cellar");
    }
}

TEST_F(ItemRulesTest, APassageWithoutTargetLeadsNowhereAndSaysSo)
{
    for (const char* kind : {"Door", "ZoomRoom"}) {
        SCOPED_TRACE(kind);
        // Drops the lines of the previous round, so that the message found for ZoomRoom cannot be
        // the one Door left behind.
        logged();
        build(anchor("a"), std::string("[A]\nClass=") + kind + "\nObject=a\n");
        EXPECT_EQ(dynamic_cast<CSpyItemPassage&>(item("A")).GetUseRoom(), "");
        EXPECT_TRUE(loggedLine("aOptionsFile. Cannot find key \"UseRoom\" in current section!"));
    }
}

TEST_F(ItemRulesTest, AnOpenDoorTakesTheClick)
{
    build(anchor("a"), "[A]\nClass=Door\nObject=a\nUseRoom=Cellar\nUsedItem=key\nSoundOnClickUse=click\n");
    CSpyItem& door = item("A");
    frame();
    // UsedItem keeps the door locked, so the first click is refused; only after the key is applied
    // does the same call return true and play the sound.
    EXPECT_FALSE(door.OnClick());
    door.ApplyItem("key");
    frame();
    quiet();
    EXPECT_TRUE(door.OnClick());
    EXPECT_TRUE(played("click"));
}

} // namespace
