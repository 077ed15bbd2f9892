// What an item does, on items the item manager makes from written lists: locking at every reset
// and unlocking on the first update, applied items, the access condition with its dependencies
// (items, groups, other rooms), win conditions, the shadow twin, flash phases, magic stars,
// automatic restarts, views and the setters passed on to them.
#include "allocation_counter.h"
#include "item_rules_fixture.h"

#include "ox3k/gfx/a_particles.h"
#include "ox3k/util/a_random.h"

#include <functional>

namespace {

using item_testing::ItemRulesTest;

// ---------------------------------------------------------------------------------------------
// Locking and unlocking

TEST_F(ItemRulesTest, EveryResetLocksAndTheFirstUpdateUnlocksWhatHasNothingToWaitFor)
{
    struct Case {
        // Only a label for SCOPED_TRACE, which names the failing row.
        const char* what;
        std::string objects;
        std::string items;
        // The lock state expected after the first frame. The same flag decides whether the unlock
        // sound is expected, so a row that stays locked must also stay silent.
        bool unlocks;
    };
    const Case cases[] = {
        {"plain", anchor("a"), "[A]\nObject=a\nSoundOnUnlock=unlock\n", true},
        {"hidden", anchor("a"), "[A]\nObject=a\nVisible=0\nSoundOnUnlock=unlock\n", true},
        {"without object", anchor("z"), "[A]\nSoundOnUnlock=unlock\n", true},
        {"waiting for a used item", anchor("a"), "[A]\nObject=a\nUsedItem=key\nSoundOnUnlock=unlock\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.objects, c.items);
        CSpyItem& a = item("A");
        // Pass 0 checks the reset that build() ends with, pass 1 an explicit ResolveAll on the
        // same item. By then the item may already be unlocked, so pass 1 shows that a reset locks
        // it again.
        for (int reset = 0; reset < 2; ++reset) {
            if (reset == 1)
                hall.ResolveAll();
            // Drops the sounds heard so far, so that an unlock sound found below comes from the
            // frame and not from the reset.
            quiet();
            EXPECT_TRUE(a.IsLocked());
            frame();
            EXPECT_EQ(a.IsLocked(), !c.unlocks);
            EXPECT_EQ(played("unlock"), c.unlocks);
            frame();
            EXPECT_FALSE(played("unlock")) << "unlocks once";
        }
    }
}

TEST_F(ItemRulesTest, TheUsedItemUnlocksOnTheUpdateAfterItWasApplied)
{
    struct Case {
        const char* what;
        // Runs after the first frame and before anything is applied; nullptr stands for no
        // preparation.
        std::function<void(CSpyItem&)> before;
        std::vector<std::string> applied;
        // Parallel to applied: results[i] is the answer expected for applied[i], so both lists
        // need the same length. The key given twice answers true and then false, because the item
        // counts as applied after the first.
        std::vector<bool> results;
        bool applySound;
        bool unlocks;
    };
    const Case cases[] = {
        {"another item", nullptr, {"lamp"}, {false}, false, false},
        {"the used item", nullptr, {"key"}, {true}, true, true},
        {"the used item twice", nullptr, {"key", "key"}, {true, false}, true, true},
        {"on a disabled item", [](CSpyItem& a) { a.SetDisabled(true); }, {"key"}, {false}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(anchor("a"), "[A]\nObject=a\nUsedItem=key\nSoundOnApplyItem=apply\nSoundOnUnlock=unlock\n");
        CSpyItem& a = item("A");
        // The first update passes without the key, so the unlock checked further down can only
        // come from applying it.
        frame();
        // Calling an empty std::function throws, so rows without preparation have to be skipped
        // here.
        if (c.before)
            c.before(a);
        quiet();
        for (std::size_t i = 0; i < c.applied.size(); ++i)
            EXPECT_EQ(a.ApplyItem(c.applied[i]), c.results[i]) << i;
        EXPECT_EQ(played("apply"), c.applySound);
        EXPECT_TRUE(a.IsLocked()) << "not before the next update";
        // ApplyItem only records that the item was applied. The lock is tested in the update,
        // which is where the unlock sound belongs too.
        frame();
        EXPECT_EQ(a.IsLocked(), !c.unlocks);
        EXPECT_EQ(played("unlock"), c.unlocks);
    }

    // Without a used item the item is applied from the reset: nothing more can be applied.
    build(anchor("a"), "[A]\nObject=a\nSoundOnApplyItem=apply\n");
    EXPECT_FALSE(item("A").ApplyItem(""));
    EXPECT_FALSE(played("apply"));
}

TEST_F(ItemRulesTest, AnItemThatLocksAgainNeedsItsUsedItemOnceMore)
{
    // A has two conditions, the key and a visible B, and both must hold. B can then break the lock
    // condition without touching the key.
    build(anchor("a") + anchor("b"), "[A]\nObject=a\nUsedItem=key\nDepFromVisibleItem=B\nIsWinItem=Unlocked\n[B]\nObject=b\n");
    CSpyItem& a = item("A");
    CSpyItem& b = item("B");
    // Applying works before the first update. B is visible from the start, so the single frame
    // that follows is enough to unlock A.
    ASSERT_TRUE(a.ApplyItem("key"));
    frame();
    EXPECT_FALSE(a.IsLocked());
    EXPECT_TRUE(a.IsWon());

    // Hiding B does nothing to A by itself; A notices in its next update, locks, and forgets the
    // key in the same step.
    b.SetVisible(false);
    frame();
    EXPECT_TRUE(a.IsLocked());
    EXPECT_FALSE(a.IsWon()) << "locking takes the Unlocked win back";
    b.SetVisible(true);
    // With B visible again the dependency holds, so three frames without an unlock show that only
    // the key is still wanting.
    frames(3, 0.1f);
    EXPECT_TRUE(a.IsLocked()) << "the used item was taken back with the lock";
    EXPECT_TRUE(a.ApplyItem("key"));
    frame();
    EXPECT_FALSE(a.IsLocked());
}

TEST_F(ItemRulesTest, AClickLocksAnAutoLockingItemThatUnlocksAgainWithoutAUsedItem)
{
    build(anchor("a"), "[A]\nObject=a\nAutoLockAfterOneUse=1\nSoundOnClickUse=click\nSoundOnUnlock=unlock\n");
    CSpyItem& a = item("A");
    EXPECT_FALSE(a.OnClick()) << "locked before the first update";
    EXPECT_FALSE(played("click"));
    frame();
    quiet();
    // An accepted click locks the item at once, not in the next update, which is why the second
    // click before the next frame is refused.
    EXPECT_TRUE(a.OnClick());
    EXPECT_TRUE(played("click"));
    EXPECT_TRUE(a.IsLocked());
    EXPECT_FALSE(a.OnClick());
    // There is no used item to wait for, so the automatic lock lasts only until this update.
    frame();
    EXPECT_FALSE(a.IsLocked());
    EXPECT_TRUE(played("unlock"));
}

TEST_F(ItemRulesTest, AnItemActivatedOnUnlockIsClickedInTheUpdateThatUnlocksIt)
{
    for (const bool autoActivate : {true, false}) {
        SCOPED_TRACE(autoActivate);
        // The used item moves the unlock to a frame the test picks. The win condition and the
        // click sound are two separate signs that unlocking also performed a click.
        build(anchor("a"), "[A]\nObject=a\nIsWinItem=CLICKUSE\nSoundOnClickUse=click\nUsedItem=key\nAutoActivateOnUnlock=" +
                std::string(autoActivate ? "1" : "0") + "\n");
        CSpyItem& a = item("A");
        frame();
        EXPECT_FALSE(a.IsWon());
        a.ApplyItem("key");
        // Silences what applying the key may have played, so that a click heard next belongs to
        // the update.
        quiet();
        frame();
        EXPECT_EQ(a.IsWon(), autoActivate);
        EXPECT_EQ(played("click"), autoActivate);
    }
}

TEST_F(ItemRulesTest, ADisabledItemIsLockedAndNeverUnlocks)
{
    build(anchor("a"), "[A]\nObject=a\n");
    CSpyItem& a = item("A");
    frame();
    // Disabling changes what IsLocked and IsApplied answer while it lasts. The item was unlocked a
    // frame earlier and its stored lock is not touched.
    a.SetDisabled(true);
    EXPECT_TRUE(a.IsLocked());
    EXPECT_FALSE(a.IsApplied());
    EXPECT_FALSE(a.OnClick());
    frame();
    // No frame follows before the check, so the unlocked answer must come from the lock as it was
    // before disabling, not from a new unlock.
    a.SetDisabled(false);
    EXPECT_FALSE(a.IsLocked()) << "disabling leaves the lock itself alone";
}

// ---------------------------------------------------------------------------------------------
// Win conditions

TEST_F(ItemRulesTest, EachWinConditionIsSetAndClearedByItsOwnEvents)
{
    struct Case {
        const char* word;
        // Goes into the item list as text, hence a string and not a bool. The Examine rows need an
        // item that starts hidden.
        const char* visible;
        std::function<void(CSpyItem&)> act;
        bool won;
    };
    const auto click = [](CSpyItem& a) { a.OnClick(); };
    // The words are matched with their case, so "clickuse" is no condition. Examine is won by the
    // change from hidden to visible: showing an item that is already visible does not count, and
    // hiding it again does not take the win back. SetInInventory(false) clears an Examine or
    // Unlocked win even if the item was never in the inventory.
    const Case cases[] = {
        {"CLICKUSE", "1", click, true},
        {"CLICKUSE", "1", [](CSpyItem& a) { a.OnClick(); a.SetInInventory(true); }, false},
        {"CLICKUSE", "1", [](CSpyItem& a) { a.SetDisabled(true); a.OnClick(); }, false},
        {"clickuse", "1", click, false},
        {"InInventory", "1", [](CSpyItem& a) { EXPECT_TRUE(a.SetInInventory(true)); }, true},
        {"InInventory", "1", [](CSpyItem& a) { a.SetInInventory(true); EXPECT_FALSE(a.SetInInventory(false)); }, false},
        {"Examine", "0", [](CSpyItem& a) { a.SetVisible(true); }, true},
        {"Examine", "0", [](CSpyItem& a) { a.SetVisible(true); a.SetVisible(false); }, true},
        {"Examine", "1", [](CSpyItem& a) { a.SetVisible(true); }, false},
        {"Examine", "0", [](CSpyItem& a) { a.SetVisible(true); a.SetInInventory(false); }, false},
        {"Unlocked", "1", [](CSpyItem&) {}, true},
        {"Unlocked", "1", [](CSpyItem& a) { a.Lock(); }, false},
        {"Unlocked", "1", [](CSpyItem& a) { a.SetInInventory(false); }, false},
        {"", "1", click, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " visible " + c.visible);
        build(anchor("a"), std::string("[A]\nObject=a\nIsWinItem=") + c.word + "\nVisible=" + c.visible + "\n");
        CSpyItem& a = item("A");
        // The item must be unlocked before act runs, since a locked item refuses clicks. For the
        // Unlocked rows this frame already brings the win, and act then keeps it or takes it back.
        frame();
        c.act(a);
        EXPECT_EQ(a.IsWon(), c.won);
        // The check has to come before another frame, because an item with the Unlocked condition
        // would win again in its next update.
        hall.ResolveAll();
        EXPECT_FALSE(a.IsWon()) << "every reset clears it";
    }
}

TEST_F(ItemRulesTest, AnInventoryItemIsAnIconOutOfTheScene)
{
    build(anchor("a"), "[A]\nObject=a\nIsQuestItem=Inventory\nAutoPickItem=1\n");
    CSpyItem& a = item("A");
    // AutoPickItem=1 is not enough: the item must also be unlocked and, as the later check shows,
    // not already in the inventory.
    EXPECT_FALSE(a.IsAutoPickable()) << "locked";
    frame();
    EXPECT_TRUE(a.IsAutoPickable());
    // One call changes three things: the inventory state, the visibility and the icon mode of the
    // main object. Taking the item out again must undo the last two together, or an icon would
    // remain in the scene.
    a.SetInInventory(true);
    EXPECT_TRUE(a.IsInInventory());
    EXPECT_FALSE(a.IsVisible());
    EXPECT_TRUE(a.GetMainObject()->IsIconMode());
    EXPECT_FALSE(a.IsAutoPickable());
    a.SetInInventory(false);
    EXPECT_TRUE(a.IsVisible());
    EXPECT_FALSE(a.GetMainObject()->IsIconMode());
}

TEST_F(ItemRulesTest, QuestModesMakeInventoryAndCursorItems)
{
    struct Case {
        const char* mode;
        bool inventory, cursor;
    };
    // Cursor includes being an inventory item, while OnlyCursor does not. The mode is matched with
    // its case, so "inventory" gives neither.
    for (const Case& c : {Case{"Inventory", true, false}, Case{"Cursor", true, true}, Case{"OnlyCursor", false, true},
             Case{"inventory", false, false}}) {
        SCOPED_TRACE(c.mode);
        build(anchor("a"), std::string("[A]\nObject=a\nIsQuestItem=") + c.mode + "\n");
        EXPECT_EQ(item("A").IsInventoryItem(), c.inventory);
        EXPECT_EQ(item("A").IsCursorItem(), c.cursor);
    }
}

// ---------------------------------------------------------------------------------------------
// Dependencies

TEST_F(ItemRulesTest, DependenciesOnItemsGroupsAndOtherRoomsHoldBeforeTheItemUnlocks)
{
    // B and C wait for a key; C and D form the group G; the attic's X is another room's item.
    const std::string objects = anchor("a") + anchor("b") + anchor("c") + anchor("d");
    // D has no used item and unlocks by itself in the first frame. Access to the group G therefore
    // hangs on C alone, and applying the key to C is enough to open it.
    const std::string helpers = "[B]\nObject=b\nUsedItem=key\n[C]\nObject=c\nGroup=G\nUsedItem=key\n[D]\nObject=d\nGroup=G\n";
    struct Case {
        const char* dependency;
        // Runs after the rooms are built; nullptr leaves them as they start, with B, C, D and X
        // visible and B and C locked.
        std::function<void()> arrange;
        bool unlocks;
    };
    // The returned function looks the item up by name when it runs. The table is filled before the
    // items of a row exist, so it cannot hold references to them.
    const auto apply = [this](const char* name) {
        return [this, name] { item(name).ApplyItem("key"); };
    };
    // The list is captured by value, because the parameter is gone by the time the returned
    // function runs.
    const auto hide = [this](std::vector<const char*> names) {
        return [this, names] {
            for (const char* name : names)
                item(name).SetVisible(false);
        };
    };
    const auto hideInAttic = [this] { attic.GetItem("X")->SetVisible(false); };
    // A group condition needs the whole group. Hiding D alone breaks DepFromVisibleGroup=G, and
    // hiding C alone does not satisfy DepFromInvisibleGroup=G; only C and D together do. In the
    // last row the key gives access to B, but B is still visible, so the second condition fails
    // and A stays locked.
    const Case cases[] = {
        {"DepFromAccessItem=B", nullptr, false},
        {"DepFromAccessItem=B", apply("B"), true},
        {"DepFromAccessItem=Hall:B", apply("B"), true},
        {"DepFromAccessGroup=G", nullptr, false},
        {"DepFromAccessGroup=G", apply("C"), true},
        {"DepFromVisibleItem=B", nullptr, true},
        {"DepFromVisibleItem=B", hide({"B"}), false},
        {"DepFromVisibleGroup=G", nullptr, true},
        {"DepFromVisibleGroup=G", hide({"D"}), false},
        {"DepFromInvisibleItem=B", nullptr, false},
        {"DepFromInvisibleItem=B", hide({"B"}), true},
        {"DepFromInvisibleGroup=G", hide({"C"}), false},
        {"DepFromInvisibleGroup=G", hide({"C", "D"}), true},
        {"DepFromVisibleItem=Attic:X", nullptr, true},
        {"DepFromVisibleItem=Attic:X", hideInAttic, false},
        {"DepFromInvisibleItem=Attic:X", hideInAttic, true},
        // References that name nothing are no condition.
        {"DepFromVisibleItem=Nobody", nullptr, true},
        {"DepFromAccessItem=Nowhere:B", nullptr, true},
        // The tests run in order and each must hold.
        {"DepFromVisibleItem=B\nDepFromAccessItem=B", apply("B"), true},
        {"DepFromAccessItem=B\nDepFromInvisibleItem=B", apply("B"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dependency);
        // The attic is rebuilt for each row as well, so that X is visible again after a row that
        // hid it.
        build(anchor("x"), "[X]\nObject=x\n", attic, "Attic");
        build(objects, "[A]\nObject=a\n" + std::string(c.dependency) + "\n" + helpers);
        if (c.arrange)
            c.arrange();
        // Empties the log of whatever building and arranging wrote, so that the check at the end
        // covers only the two frames.
        logged();
        // A is updated first: what it waits for unlocks in the first frame, A in the second.
        frames(2, 0);
        EXPECT_EQ(item("A").IsLocked(), !c.unlocks);
        EXPECT_EQ(logged(), game_testing::Lines{}) << "a dependency that names nothing is not looked up loudly";
    }
}

TEST_F(ItemRulesTest, AnItemLocksWhenADependencyStopsHoldingAndUnlocksWhenItHoldsAgain)
{
    // A has no used item, so its lock follows the dependency in both directions. With a used item
    // it would stay locked after the first relock until the item was applied again.
    build(anchor("a") + anchor("b"), "[A]\nObject=a\nDepFromInvisibleItem=B\nSoundOnUnlock=unlock\n[B]\nObject=b\n");
    CSpyItem& a = item("A");
    // B is visible, so the condition fails in the first update and A stays as the reset left it.
    frame();
    EXPECT_TRUE(a.IsLocked());
    item("B").SetVisible(false);
    frame();
    EXPECT_FALSE(a.IsLocked());
    item("B").SetVisible(true);
    frame();
    EXPECT_TRUE(a.IsLocked());
    // Forgets the sound of the first unlock; the one expected at the end must come from the
    // second.
    quiet();
    item("B").SetVisible(false);
    frame();
    EXPECT_FALSE(a.IsLocked());
    EXPECT_TRUE(played("unlock"));
}

TEST_F(ItemRulesTest, ADependencyGroupThatDoesNotExistIsLoggedOnceAndDropped)
{
    // The files are written and the items created by hand instead of through build(), so that the
    // first ResolveAll is a step of its own and its messages can be read separately.
    write("gamedata/_Locations/Rooms/Hall/objects.ini", anchor("a") + anchor("b"));
    write("gamedata/_Locations/Rooms/Hall/items.ini",
        "[A]\nObject=a\nDepFromVisibleGroup=Ghost\nDepFromAccessGroup=G\nDepFromInvisibleGroup=Shade\n[B]\nObject=b\nGroup=G\n");
    hall.CreateItems(&rooms, "Hall", "gamedata:_Locations/Rooms/Hall/", "gamedata:none/", "gamedata:_Locations/Rooms/Hall/objects.ini");
    logged();
    hall.ResolveAll();
    // Only the missing groups are reported, the visible one before the invisible one. G exists
    // through B and gives no message.
    EXPECT_EQ(logged(), (game_testing::Lines{"Item 'Hall:A' - not exist dependence group with name 'Ghost'",
                            "Item 'Hall:A' - not exist dependence group with name 'Shade'"}));
    // The condition on G is still in force. A is listed before B, so B unlocks in the first frame
    // and A sees it in the second.
    frames(2, 0);
    EXPECT_FALSE(item("A").IsLocked()) << "a dropped group is no condition";
    // The first reset removed the unknown names, so a second one finds nothing left to report.
    hall.ResolveAll();
    EXPECT_EQ(logged(), game_testing::Lines{});
}

// ---------------------------------------------------------------------------------------------
// The shadow twin

TEST_F(ItemRulesTest, AnItemFindsItsShadowByName)
{
    struct Case {
        std::vector<std::string> names;
        const char* owner;
        const char* shadow;  // "" for none
    };
    // An owner named "#A_key" looks first for "#S_key" and then for "#S_#A_key"; with both present
    // the first wins, although it is listed last. Other owners get "#S_" put before the whole
    // name. A name that starts with "#S_" and goes on after it is itself a shadow and has none,
    // but the bare "#S_" is treated as an ordinary name.
    const Case cases[] = {
        {{"#A_key", "#S_key"}, "#A_key", "#S_key"},
        {{"#A_key", "#S_#A_key"}, "#A_key", "#S_#A_key"},
        {{"#A_key", "#S_#A_key", "#S_key"}, "#A_key", "#S_key"},
        {{"lamp", "#S_lamp"}, "lamp", "#S_lamp"},
        {{"lamp", "#S_amp"}, "lamp", ""},
        {{"#S_lamp", "#S_#S_lamp", "#S_amp"}, "#S_lamp", ""},
        {{"#S_", "#S_#S_"}, "#S_", "#S_#S_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        std::string items;
        for (const std::string& name : c.names)
            items += "[" + name + "]\n";
        // The items name no object, so the match rests on the item names alone.
        build(anchor("z"), items);
        CSpyItem& owner = item(c.owner);
        EXPECT_EQ(owner.GetShadow() ? owner.GetShadow()->GetName() : "", c.shadow);
    }
}

TEST_F(ItemRulesTest, TheShadowFollowsVisibilityWhileItFollows)
{
    // The two start values disagree on purpose: the shadow's own Visible=1 has to give way to the
    // owner's Visible=0.
    build(anchor("a") + anchor("s"), "[lamp]\nObject=a\nVisible=0\n[#S_lamp]\nObject=s\nVisible=1\n");
    CSpyItem& lamp = item("lamp");
    CSpyItem& shadow = item("#S_lamp");
    ASSERT_EQ(lamp.GetShadow(), &shadow);
    EXPECT_FALSE(shadow.IsVisible()) << "the owner's start value";
    hall.ResolveAll();
    EXPECT_FALSE(shadow.IsVisible()) << "also at its own reset";

    lamp.SetVisible(true);
    EXPECT_TRUE(shadow.IsVisible());
    // From here each change of the lamp's visibility hides the shadow, whether the lamp is being
    // hidden or shown.
    lamp.SetShadowFollows(false);
    lamp.SetVisible(false);
    EXPECT_FALSE(shadow.IsVisible());
    lamp.SetVisible(true);
    EXPECT_FALSE(shadow.IsVisible()) << "a shadow that does not follow is hidden at every change";
    lamp.SetShadowFollows(true);
    EXPECT_TRUE(shadow.IsVisible()) << "following again shows it at once";
}

TEST_F(ItemRulesTest, TheShadowIsNeverHitAndFollowsWhatThePropagatingSettersSay)
{
    picture("p", 10, 10);
    // The pictures are 10 by 10, so the lamp covers 10 to 20 by 20 to 30 and the shadow 14 to 24
    // by 25 to 35. The point (15, 26) lies in both, so the shadow's refusal cannot be a matter of
    // position.
    build(image("a", "p", 10, 20) + image("s", "p", 14, 25), "[lamp]\nObject=a\n[#S_lamp]\nObject=s\n");
    CSpyItem& lamp = item("lamp");
    CSpyItem& shadow = item("#S_lamp");
    frame();
    EXPECT_FALSE(shadow.HitTest(15, 26));
    EXPECT_FALSE(shadow.IsHovered());
    EXPECT_TRUE(lamp.HitTest(15, 26));

    // Without propagation only the lamp moves. The shadow stays at (14, 25), which changes its
    // offset to the lamp to (-86, -175).
    lamp.SetPosition(100, 200, false);
    EXPECT_FLOAT_EQ(shadow.GetPosition().x, 14);
    // With propagation the offset is measured before the move and kept: x becomes 110 - 86 = 24
    // and y becomes 220 - 175 = 45.
    lamp.SetPosition(110, 220, true);
    // It keeps its offset to the owner's old place.
    EXPECT_FLOAT_EQ(shadow.GetPosition().x, 110 + (14 - 100));
    EXPECT_FLOAT_EQ(shadow.GetPosition().y, 220 + (25 - 200));

    struct Setter {
        const char* what;
        // The argument is the propagate flag handed to the setter; the value being set is fixed in
        // each row.
        std::function<void(bool)> set;
        std::function<bool()> shadowTook;
    };
    const Setter setters[] = {
        {"angle", [&](bool p) { lamp.SetAngle(1.5f, p); }, [&] { return shadow.GetAngle() == 1.5f; }},
        {"colour", [&](bool p) { lamp.SetColor(0x80112233, p); }, [&] { return shadow.GetColor() == 0x80112233; }},
        {"pause", [&](bool p) { lamp.SetPaused(true, p); }, [&] { return shadow.GetMainObject()->IsPaused(); }},
        {"scale", [&](bool p) { lamp.SetScale({2, 3}, false, p); }, [&] { return shadow.GetScale().y == 3; }},
    };
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.what);
        // Puts both items back to their start values, so that the shadow does not still carry the
        // value from an earlier row.
        hall.ResolveAll();
        // The same value is set twice, first without and then with propagation. The second call
        // must therefore reach the shadow even though the lamp already has that value.
        s.set(false);
        EXPECT_FALSE(s.shadowTook());
        s.set(true);
        EXPECT_TRUE(s.shadowTook());
    }
}

// ---------------------------------------------------------------------------------------------
// Flash

TEST_F(ItemRulesTest, FlashPhasesRunAsBlinksAndTriangles)
{
    struct Case {
        const char* what;
        std::string keys;
        int quarters;  // updates of 0.25 s after the one that unlocks
        float phase;
        bool rising;
    };
    // Rapid keeps the fraction of the elapsed seconds: 5 quarters are 1.25 s and give 0.25. Smooth
    // climbs for one second and falls for one: 6 quarters are 1.5 s, so the phase is 2 - 1.5 = 0.5
    // and falling, and at 2 s it is 0 and rising again. "Flash=rapid" is no flash, since the word
    // is matched with its case. A locked or hidden item keeps phase 0 unless HighlightForLocked
    // lets a locked one run.
    const Case cases[] = {
        {"rapid, 3/4 s", "Flash=Rapid", 3, 0.75f, true},
        {"rapid, one second wraps", "Flash=Rapid", 4, 0, true},
        {"rapid, 5/4 s", "Flash=Rapid", 5, 0.25f, true},
        {"smooth, 1/2 s", "Flash=Smooth", 2, 0.5f, true},
        {"smooth, full after one second", "Flash=Smooth", 4, 1, false},
        {"smooth, falling", "Flash=Smooth", 6, 0.5f, false},
        {"smooth, dark after two seconds", "Flash=Smooth", 8, 0, true},
        {"smooth, rising again", "Flash=Smooth", 9, 0.25f, true},
        {"no flash", "Flash=rapid", 3, 0, true},
        {"locked", "Flash=Rapid\nUsedItem=key", 3, 0, true},
        {"locked, effects while locked", "Flash=Rapid\nUsedItem=key\nHighlightForLocked=1", 3, 0.75f, true},
        {"hidden", "Flash=Rapid\nVisible=0", 3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(anchor("a"), "[A]\nObject=a\n" + c.keys + "\n");
        CSpyItem& a = item("A");
        // Spends the unlocking update separately, so that the quarters counted afterwards are the
        // whole flash time of an unlocked item.
        frame();
        frames(c.quarters, 0.25f);
        EXPECT_FLOAT_EQ(item_testing::flashPhase(a), c.phase);
        EXPECT_EQ(item_testing::recordFlag(a, item_testing::kFlashRising), c.rising);
    }
}

TEST_F(ItemRulesTest, AHighlightHoldsTheFlashWhichStartsAgainFromItsDarkHalf)
{
    picture("p", 10, 10);
    build(image("a", "p", 0, 0), "[A]\nObject=a\nFlash=Rapid\n");
    CSpyItem& a = item("A");
    // The first of the three updates only unlocks the item; the other two add 0.25 each, which
    // makes 0.5.
    frames(3, 0.25f);
    EXPECT_FLOAT_EQ(item_testing::flashPhase(a), 0.5f);
    a.SetHighlight(true);
    // The highlight does not freeze the phase where it was but sets it to 0, so the flash resumes
    // at 0.25 and not at 0.75 once the highlight is gone.
    frame(0.25f);
    EXPECT_FLOAT_EQ(item_testing::flashPhase(a), 0);
    a.SetHighlight(false);
    frame(0.25f);
    EXPECT_FLOAT_EQ(item_testing::flashPhase(a), 0.25f);

    // Hovering holds it only with the highlight on hover.
    a.HitTest(5, 5);
    frame(0.25f);
    EXPECT_FLOAT_EQ(item_testing::flashPhase(a), 0.5f);
    a.SetHighlightOnHover(true);
    // The hit test has to be repeated, because the update in between already cleared the hover
    // that the first one set.
    a.HitTest(5, 5);
    frame(0.25f);
    EXPECT_FLOAT_EQ(item_testing::flashPhase(a), 0);
    EXPECT_FALSE(a.IsHovered()) << "every update forgets the hover";
}

// ---------------------------------------------------------------------------------------------
// Magic stars

TEST_F(ItemRulesTest, MagicStarsAreSizedAndPlacedByTheMainObject)
{
    magicStars();
    struct Case {
        int width, height;
        u32 rate;
    };
    int pictures = 0;
    // The rate is half the width times half the height, divided by 400, and not less than 12. 400
    // x 300 gives 200 * 150 / 400 = 75 and 200 x 200 gives 25, while 100 x 40 would give only 2.5
    // and is raised to 12.
    for (const Case& c : {Case{100, 40, 12}, Case{400, 300, 75}, Case{200, 200, 25}, Case{10, 10, 12}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // A new name for each size, p0 to p3, so that no case can pick up a picture already known
        // under the same name.
        const std::string name = "p" + std::to_string(pictures++);
        picture(name, c.width, c.height);
        build(image("a", name, 10, 20), "[A]\nObject=a\nMagicStars=1\n");
        const aParticleSystem* stars = item("A").GetMagicStars();
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(stars->params.emitPerSec, c.rate);
        EXPECT_FLOAT_EQ(stars->params.emitterSize[0], c.width * 0.5f);
        EXPECT_FLOAT_EQ(stars->params.emitterSize[1], c.height * 0.5f);
        // The emitter sits in the middle of the picture: for 100 x 40 at (10, 20) that is (60,
        // 40).
        EXPECT_FLOAT_EQ(stars->emitterX(), 10 + c.width * 0.5f);
        EXPECT_FLOAT_EQ(stars->emitterY(), 20 + c.height * 0.5f);
        EXPECT_TRUE(stars->emitting);
        EXPECT_NE(stars, hub.GetParticle("MagicStars")) << "its own copy";
    }
}

TEST_F(ItemRulesTest, MagicStarsFollowTheItemAndRunOnlyWhileOnAndUnlocked)
{
    magicStars();
    picture("p", 100, 40);
    build(image("a", "p", 0, 0), "[A]\nObject=a\nMagicStars=1\nUsedItem=key\n");
    CSpyItem& a = item("A");
    aParticleSystem* stars = a.GetMagicStars();
    ASSERT_NE(stars, nullptr);
    // The system exists from the reset on, but its clock must not move while the item is locked.
    frames(3, 0.1f);
    EXPECT_EQ(stars->clock(), 0) << "locked";
    a.ApplyItem("key");
    // Four updates of 0.1 s make 0.4 s at most. The bound of 0.2 leaves room for the update that
    // unlocks the item.
    frames(4, 0.1f);
    EXPECT_GT(stars->clock(), 0.2f);
    EXPECT_GT(stars->liveCount, 0u);

    // The centre follows at once, without an update: 200 + 100 / 2 = 250 and 100 + 40 / 2 = 120.
    a.SetPosition(200, 100, false);
    EXPECT_FLOAT_EQ(stars->emitterX(), 250);
    EXPECT_FLOAT_EQ(stars->emitterY(), 120);
    a.SetScale({4, 5}, false, false);
    EXPECT_EQ(stars->params.emitPerSec, 50u);  // (400 x 0.5) (200 x 0.5) / 400
    a.StartMagicStars(false);
    EXPECT_EQ(a.GetMagicStars(), stars) << "turned off, the system is kept";
    EXPECT_FALSE(item_testing::recordFlag(a, item_testing::kMagicStarsOn));
    // Switching off stops the stepping only. The clock keeps its value through the next half
    // second instead of going back to 0.
    const float stepped = stars->clock();
    frame(0.5f);
    EXPECT_EQ(stars->clock(), stepped);
}

TEST_F(ItemRulesTest, WithoutTheStarsDefinitionAnItemShowsNoStars)
{
    // magicStars() is deliberately not called here, so the particle is unknown. The switch from
    // the list stays on, and each reset looks for the definition again.
    build(anchor("a"), "[A]\nObject=a\nMagicStars=1\n");
    EXPECT_EQ(item("A").GetMagicStars(), nullptr);
    EXPECT_TRUE(item_testing::recordFlag(item("A"), item_testing::kMagicStarsOn));
    hall.ResolveAll();
    EXPECT_TRUE(loggedLine("CParticleManager. Cannot find particle: MagicStars")) << "at every reset";
}

// ---------------------------------------------------------------------------------------------
// Automatic restarts

TEST_F(ItemRulesTest, AnAutomaticRestartComesWhenItsTimeIsUp)
{
    struct Case {
        const char* range;
        bool visible;
        int restartsIn4s;
    };
    // Sixteen frames of 0.25 s make 4 s, which hold two periods of 2 s. "2/2" is a range with
    // equal ends and behaves like "2"; an upper end of 0 and a hidden item give no restart.
    for (const Case& c : {Case{"2", true, 2}, Case{"2/2", true, 2}, Case{"2/0", true, 0}, Case{"2", false, 0}}) {
        SCOPED_TRACE(std::string(c.range) + (c.visible ? "" : " hidden"));
        build(anchor("a"), std::string("[A]\nObject=a\nSoundOnStartAnim=start\nAutoRestartAnim=") + c.range +
                "\nVisible=" + (c.visible ? "1" : "0") + "\n");
        // Drops any start sound from building, which would otherwise be counted as a restart.
        quiet();
        int restarts = 0;
        for (int i = 0; i < 16; ++i) {
            frame(0.25f);
            // Asked after each frame, so that two restarts in different frames count as two.
            restarts += played("start") ? 1 : 0;
        }
        EXPECT_EQ(restarts, c.restartsIn4s);
    }
}

TEST_F(ItemRulesTest, TheRestartTimeIsDrawnFromTheGamesGeneratorAtEveryReset)
{
    random_seed(7);
    // Takes the next two numbers in advance. The same seed is then set again, so build() must draw
    // the first and ResolveAll the second; another draw in between would shift the sequence and
    // fail the test.
    const int first = random_int();
    const int second = random_int();
    random_seed(7);
    build(anchor("a"), "[A]\nObject=a\nAutoRestartAnim=1/3\n");
    const auto timer = [this] {
        const item_testing::Bytes bytes = item_testing::record(item("A"));
        float seconds = 0;
        // The timer is read from the item's record, where it starts at byte 22. That is no
        // multiple of four, so the bytes are copied instead of being read through a float pointer.
        std::memcpy(&seconds, bytes.data() + 22, 4);
        return seconds;
    };
    // The draw is spread over the range from 1 to 3: a draw of 0 gives 1 s and one of 32767 gives
    // 1 + 2 = 3 s.
    EXPECT_FLOAT_EQ(timer(), 1 + first * 2.0f / 32767);
    hall.ResolveAll();
    EXPECT_FLOAT_EQ(timer(), 1 + second * 2.0f / 32767);
}

// ---------------------------------------------------------------------------------------------
// Views

TEST_F(ItemRulesTest, TheActiveViewIsTheLockedThenTheHoverThenTheMainObject)
{
    picture("p", 10, 10);
    // Each object has its own colour, so GetColor tells which view is active. The locked one lies
    // 50 to the right, so the hit tests can tell it from the main object.
    const std::string objects = image("main", "p", 0, 0, "Color=FF111111\n") + image("hover", "p", 2, 3, "Color=FF222222\n") +
        image("locked", "p", 50, 0, "Color=FF333333\n");
    build(objects, "[A]\nObject=main\nObjectOnMouseHover=hover\nObjectOnItemLocked=locked\nUsedItem=key\n");
    CSpyItem& a = item("A");
    EXPECT_EQ(a.GetColor(), 0xFF333333u);
    EXPECT_FALSE(a.HitTest(5, 5)) << "the locked object is tested while locked";
    EXPECT_TRUE(a.HitTest(55, 5));
    EXPECT_EQ(a.GetColor(), 0xFF333333u);

    a.ApplyItem("key");
    frame();
    EXPECT_EQ(a.GetColor(), 0xFF111111u);
    EXPECT_FALSE(a.HitTest(55, 5));
    // The successful test marks the item as hovered, and that alone switches the active view to
    // the hover object until the next update.
    EXPECT_TRUE(a.HitTest(5, 5));
    EXPECT_EQ(a.GetColor(), 0xFF222222u);
    EXPECT_EQ(a.GetInitialColor(), 0xFF222222u);
    frame();
    EXPECT_EQ(a.GetColor(), 0xFF111111u);

    // Geometry is the main object's; the other views keep their offsets to it.
    a.SetPosition(100, 100, false);
    // The hover object started at (2, 3) and the locked one at (50, 0) from the main object at (0,
    // 0), hence (102, 103) and (150, 100) afterwards.
    EXPECT_FLOAT_EQ(a.GetPosition().x, 100);
    EXPECT_FLOAT_EQ(a.GetHoverObject()->GetPosition().x, 102);
    EXPECT_FLOAT_EQ(a.GetHoverObject()->GetPosition().y, 103);
    EXPECT_FLOAT_EQ(a.GetLockedObject()->GetPosition().x, 150);
    EXPECT_FLOAT_EQ(a.GetLockedObject()->GetPosition().y, 100);
    // Unlike GetColor, which answers for the active view only, the setters reach all three
    // objects, so a later change of view shows no old colour or angle.
    a.SetColor(0xFF445566, false);
    a.SetAngle(0.5f, false);
    for (CSpyObject* view : {a.GetMainObject(), a.GetHoverObject(), a.GetLockedObject()}) {
        EXPECT_EQ(view->GetColor(), 0xFF445566u);
        EXPECT_FLOAT_EQ(view->GetAngle(), 0.5f);
    }
    a.SetScale({1.5f, 2}, false, false);
    // The picture is 10 by 10, so the scaled size is 15 by 20. Half the width is expected as 7 and
    // not 7.5: the fraction is cut off.
    EXPECT_EQ(a.GetWidth(), 15);
    EXPECT_EQ(a.GetHeight(), 20);
    EXPECT_FLOAT_EQ(a.GetHalfSize().x, 7);
    EXPECT_FLOAT_EQ(a.GetLockedObject()->GetScale().y, 2);
}

TEST_F(ItemRulesTest, ViewsNamingNoObjectAreLoggedAndLeftEmpty)
{
    picture("p", 10, 10);
    write("gamedata/_Locations/Rooms/Hall/objects.ini", image("a", "p", 0, 0));
    write("gamedata/_Locations/Rooms/Hall/items.ini", "[A]\nObject=a\nObjectOnMouseHover=ghost\nObjectOnItemLocked=shade\n");
    // Done without build(), so that the messages of the first reset can be read on their own.
    hall.CreateItems(&rooms, "Hall", "gamedata:_Locations/Rooms/Hall/", "gamedata:none/", "gamedata:_Locations/Rooms/Hall/objects.ini");
    logged();
    hall.ResolveAll();
    EXPECT_EQ(logged(), (game_testing::Lines{"CSpyObjManager::GetObject(). Cannot find object: ghost",
                            "CSpyObjManager::GetObject(). Cannot find object: shade"}));
    CSpyItem& a = item("A");
    EXPECT_EQ(a.GetHoverObject(), nullptr);
    EXPECT_EQ(a.GetLockedObject(), nullptr);
    EXPECT_TRUE(a.IsLocked());
    EXPECT_TRUE(a.HitTest(5, 5)) << "locked without a locked object: the main object's test";
    // The colour comes from the main object, since there is no locked object to take its place.
    EXPECT_EQ(a.GetColor(), 0xFFFFFFFFu);
}

// Its other views do not stand in for a missing main object: locked or not, it is not hit.
TEST_F(ItemRulesTest, AnItemWithoutAMainObjectIsNeverHitEvenWhereItsLockedViewLies)
{
    picture("p", 10, 10);
    build(image("locked", "p", 0, 0) + image("hover", "p", 0, 0),
        "[A]\nObjectOnItemLocked=locked\nObjectOnMouseHover=hover\nUsedItem=key\n");
    CSpyItem& a = item("A");
    ASSERT_NE(a.GetLockedObject(), nullptr);
    // Proves that the point does lie on the locked view; otherwise the refusals below would show
    // nothing.
    ASSERT_TRUE(a.GetLockedObject()->HitTest(5, 5));
    // Both rows use the same item, and applying the key is not undone in between, so the locked
    // row has to come first.
    const struct {
        const char* what;
        bool applied;
    } cases[] = {{"locked", false}, {"unlocked", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.applied) {
            a.ApplyItem("key");
            frame();
        }
        EXPECT_EQ(a.IsLocked(), !c.applied);
        EXPECT_FALSE(a.HitTest(5, 5));
        EXPECT_FALSE(item_testing::recordFlag(a, item_testing::kHovered)) << "the answer is kept as not hovered";
    }
}

TEST_F(ItemRulesTest, AnItemWithoutObjectsAnswersZeroAndIsNeverHit)
{
    build(anchor("z"), "[B]\n");
    CSpyItem& b = item("B");
    // Updating and drawing have to get through without a main object, and this same update is the
    // one that unlocks the item.
    frame(1);
    b.Draw();
    EXPECT_FALSE(b.HitTest(0, 0));
    b.SetPosition(10, 10, true);
    EXPECT_FLOAT_EQ(b.GetPosition().x, 0);
    EXPECT_EQ(b.GetWidth(), 0);
    EXPECT_EQ(b.GetColor(), 0u);
    EXPECT_EQ(b.GetText(), u"");
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_FALSE(b.IsLocked()) << "it still takes part in locking";
}

// ---------------------------------------------------------------------------------------------
// Frames

TEST_F(ItemRulesTest, FramesAllocateNothingOnceWarm)
{
    // Without a working counter the final comparison with 0 would pass whatever the frames did, so
    // the test is skipped instead.
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "counted only under AddressSanitizer";
    magicStars();
    picture("p", 40, 40);
    build(anchor("x"), "[X]\nObject=x\n", attic, "Attic");
    // Names longer than any string keeps inside itself, so that a text made per frame shows.
    const auto name = [](int i) { return "AnItemWithAVeryLongName" + std::to_string(i); };
    std::string objects;
    std::string items;
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        // Two rows of ten pictures, 40 apart so that they touch but do not overlap: number 13 lies
        // at (120, 40).
        objects += image("o" + n, "p", 40 * (i % 10), 40 * (i / 10));
        // Each item waits for access to the next one, and only the last has nobody to wait for.
        // Updated in list order, the chain opens from its end, one item per frame, so item 0 needs
        // about twenty. The reference to Attic:Nobody names nothing and checks that such a
        // condition costs no memory per frame either.
        items += "[" + name(i) + "]\nObject=o" + n + "\nGroup=TheGroupWithALongName" + std::to_string(i % 3) +
            "\nFlash=Smooth\nMagicStars=1\n" + (i < 19 ? "DepFromAccessItem=" + name(i + 1) : std::string()) +
            "\nDepFromVisibleGroup=TheGroupWithALongName" + std::to_string((i + 1) % 3) +
            "\nDepFromInvisibleItem=Attic:Nobody\nDepFromVisibleItem=Attic:X\nHighlightOnMouseHover=1\n";
    }
    build(objects, items);
    // One whole frame of the room: hit tests, update and drawing. The tested point moves with i,
    // so the hover passes over the first three pictures while warming up.
    const auto room = [this](int i) {
        for (std::size_t k = 0; k < hall.GetCount(); ++k)
            hall.GetAt(k)->HitTest(5 + i, 5);
        frame(0.05f);
        test.graph().beginScene();
        hall.DrawAll();
        test.graph().endScene();
    };
    // A hundred frames of 0.05 s are 5 s. That is enough for the chain to open and for the smooth
    // flash, which takes 2 s, to run through, so that buffers have grown before counting starts.
    for (int i = 0; i < 100; ++i)
        room(i);
    EXPECT_FALSE(item(name(0)).IsLocked()) << "the dependencies were tested";
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 20; ++i)
        room(i);
    // Stopped before the check, so that nothing the test macros allocate is counted.
    counter.stop();
    EXPECT_EQ(counter.count(), 0);
}

} // namespace
