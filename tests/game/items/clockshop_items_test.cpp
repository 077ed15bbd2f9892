// The demo room's items as the game makes them: the clockmaker's workshop of the built demo data,
// its files loaded under the room's name (its sounds too, and the global sounds and particles),
// its items made by the item manager from its "items.ini" merged with the "items_ext.ini" of the
// investigation "StoppedClock", and reset. Every key the items list uses lands on the item it
// names, with the investigation's changes over the room's own values; the room's little story
// (key, drawer, winding key, clock, cuckoo, open shop, street door) plays through the items'
// own locking, with the clockmaker's loupe and cloth on the side; and nothing is logged on the
// way.
#include "ox3k/gui/gui_server.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"
#include "spygame/scene/spy_item_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kRoom = "ClockShop";
constexpr const char* kInvestigationRoom = "gamedata:_Investigations/StoppedClock/ClockShop/";

// The key-derived values of an item, read back from the item itself.
struct Keys {
    std::string object, hover, locked, usedItem, winItem, group, iSpyGroup, userData;
    std::string depAccessItem, depAccessGroup, depVisibleItem, depVisibleGroup, depInvisibleItem, depInvisibleGroup;
    // SoundOnClickUse, SoundOnBadClickUse, SoundOnApplyItem, SoundOnBadApplyItem, SoundOnUnlock,
    // SoundOnPick, SoundOnStartAnim.
    aSound* sounds[7] = {};
    float restartMin = 0, restartMax = 0;
    CSpyItem::QuestMode quest = CSpyItem::QuestNone;
    CSpyItem::FlashMode flash = CSpyItem::FlashNone;
    bool visible = false, iSpy = false;
    // HighlightOnMouseHover, MagicStars, HighlightForLocked, NotVanishOnApply,
    // AutoActivateOnUnlock, AutoLockAfterOneUse, AutoPickItem, as the words of those set.
    std::string flags;
    int diffLevel = 0;
};

class KeyReader {
public:
    virtual ~KeyReader() = default;
    virtual Keys Read() const = 0;
};

// An item of the kind that can tell its key values.
template <class Kind>
class Probe final : public Kind, public KeyReader {
public:
    Keys Read() const override
    {
        Keys k;
        k.object = this->m_object;
        k.hover = this->m_objectOnMouseHover;
        k.locked = this->m_objectOnItemLocked;
        k.usedItem = this->m_usedItem;
        k.winItem = this->m_isWinItem;
        k.group = this->m_group;
        k.iSpyGroup = this->m_iSpyGroup;
        k.userData = this->m_userData;
        k.depAccessItem = this->m_depFromAccessItem;
        k.depAccessGroup = this->m_depFromAccessGroup;
        k.depVisibleItem = this->m_depFromVisibleItem;
        k.depVisibleGroup = this->m_depFromVisibleGroup;
        k.depInvisibleItem = this->m_depFromInvisibleItem;
        k.depInvisibleGroup = this->m_depFromInvisibleGroup;
        aSound* const sounds[7] = {this->m_soundOnClickUse, this->m_soundOnBadClickUse, this->m_soundOnApplyItem,
            this->m_soundOnBadApplyItem, this->m_soundOnUnlock, this->m_soundOnPick, this->m_soundOnStartAnim};
        std::copy(std::begin(sounds), std::end(sounds), k.sounds);
        k.restartMin = this->m_autoRestartMin;
        k.restartMax = this->m_autoRestartMax;
        k.quest = this->m_questMode;
        k.flash = this->m_flashAtStart;
        k.visible = this->m_visibleAtStart;
        k.iSpy = this->m_isISpyItem;
        const std::pair<bool, const char*> flags[] = {{this->m_highlightOnMouseHover, "HighlightOnMouseHover"},
            {this->m_magicStarsAtStart, "MagicStars"}, {this->m_highlightForLocked, "HighlightForLocked"},
            {this->m_notVanishOnApply, "NotVanishOnApply"}, {this->m_autoActivateOnUnlock, "AutoActivateOnUnlock"},
            {this->m_autoLockAfterOneUse, "AutoLockAfterOneUse"}, {this->m_autoPickItem, "AutoPickItem"}};
        for (const auto& [set, word] : flags)
            if (set)
                k.flags += (k.flags.empty() ? "" : " ") + std::string(word);
        k.diffLevel = this->m_diffLevel;
        return k;
    }
};

// The item manager with a factory of probes of the same kinds.
class ProbingManager : public CSpyItemManager {
public:
    using CSpyItemManager::CSpyItemManager;
    std::unique_ptr<CSpyItem> CreateItem(const std::string& className) const override
    {
        if (className == CSpyItem::GetClassStaticName())
            return std::make_unique<Probe<CSpyItem>>();
        if (className == CSpyItemContainer::GetClassStaticName())
            return std::make_unique<Probe<CSpyItemContainer>>();
        if (className == CSpyItemZoomRoom::GetClassStaticName())
            return std::make_unique<Probe<CSpyItemZoomRoom>>();
        if (className == CSpyItemDoor::GetClassStaticName())
            return std::make_unique<Probe<CSpyItemDoor>>();
        return nullptr;
    }
};

// The room's items in queue order with their classes: the objects' order first (views make no
// items), then the item without an object.
const char* const kItems[][2] = {
    {"CLOCKSHOP_BACK", "Item"},
    {"GEAR_BIG", "Item"},
    {"GEAR_SMALL", "Item"},
    {"POCKET_WATCH", "Item"},
    {"PENDULUM", "Item"},
    {"CUCKOO", "ZoomRoom"},
    {"CLOCK_DUST", "Item"},
    {"NOTE", "Item"},
    {"SHOP_WINDOW", "Item"},
    {"STREET_DOOR", "Door"},
    {"#S_BRASS_KEY", "Item"},
    {"BRASS_KEY", "Item"},
    {"SPECTACLES", "Item"},
    {"OIL_CAN", "Item"},
    {"DRAWER", "Container"},
    {"COBWEB", "Item"},
    {"WINDING_KEY", "Item"},
    {"LEDGER", "Item"},
    {"LOUPE", "Item"},
    {"CLOTH", "Item"},
    {"CALENDAR", "Item"},
    {"PHOTO", "Item"},
    {"SCISSORS", "Item"},
    {"MOTH", "Item"},
    {"BRASS_WEIGHT", "Item"},
    {"MAINSPRING", "Item"},
    {"IRON_WEIGHT", "Item"},
    {"THIMBLE", "Item"},
    {"SPOOL", "Item"},
    {"CANDLE", "Item"},
    {"MAGNET", "Item"},
    {"BRUSH", "Item"},
    {"PENCIL", "Item"},
    {"SHOP_OPEN", "Item"},
};

class ClockShopItemsTest : public game_testing::SceneTest {
protected:
    ClockShopItemsTest()
    {
        SetGameAliases(test.engine.files(), std::string(CINDREL_HOME) + "/GameData/", "English");
        // The note's font, as the game's GUI scripts declare their fonts.
        std::ofstream(dir / "fonts.agui") << "fontlist\n{\n    plain fonts:plain.ini\n}\n";
        services.gui->load(dir / "fonts.agui");
        // The engine's start is not the room's business.
        logged();
        // What the game loads for itself: the particles' pictures, the global sounds and
        // particle definitions (the magic stars among them); then the room's files.
        hub.GetImageManager()->AddListToTask("images:Particles/_images.list", "Particles");
        hub.GetSoundManager()->AddListToTask("sounds:_sounds.list", "");
        hub.GetParticleManager().AddListToTask("particles:_particles.list", "");
        game_testing::queueRoomFiles(hub, room, kRoom);
        game_testing::loadAll(hub);
        items.CreateItems(nullptr, kRoom, room.data, kInvestigationRoom, room.language + "objects.ini");
        items.ResolveAll();
    }

    CSpyItem& item(const std::string& name)
    {
        CSpyItem* found = items.GetItem(name);
        if (!found)
            throw std::runtime_error("no item " + name);
        return *found;
    }
    Keys keys(const std::string& name) { return dynamic_cast<const KeyReader&>(item(name)).Read(); }
    // "name:group" of a stored sound, "" for none.
    std::string soundName(aSound* sound)
    {
        std::string name, group;
        if (!sound || !hub.GetSoundManager()->FindSoundName(sound, name, group))
            return {};
        return name + ":" + group;
    }
    std::vector<std::string> names(const CSpyItemManager::ItemQueue* queue)
    {
        std::vector<std::string> out;
        if (queue)
            for (const CSpyItem* each : *queue)
                out.push_back(each->GetName());
        return out;
    }

    const game_testing::RoomFolders room{kRoom};
    ProbingManager items{services};
};

TEST_F(ClockShopItemsTest, EveryObjectButTheViewsIsAnItemAndTheItemWithoutOneComesLast)
{
    ASSERT_EQ(items.GetCount(), std::size(kItems));
    for (std::size_t i = 0; i < std::size(kItems); ++i) {
        EXPECT_EQ(items.GetAt(i)->GetName(), kItems[i][0]) << i;
        EXPECT_EQ(items.GetAt(i)->GetClassName(), kItems[i][1]) << kItems[i][0];
        EXPECT_EQ(items.GetAt(i)->GetItemRef().room, kRoom) << kItems[i][0];
    }
    for (const char* view : {"DRAWER_HOVER", "DRAWER_LOCKED", "PENDULUM_STILL", "GEARS"})
        EXPECT_FALSE(items.HasItem(view)) << view;
    EXPECT_EQ(items.GetKey(), "SpyItemManager : ClockShop");

    // The game's own factory makes the same items of the same kinds.
    CSpyItemManager plain(services);
    plain.CreateItems(nullptr, kRoom, room.data, kInvestigationRoom, room.language + "objects.ini");
    ASSERT_EQ(plain.GetCount(), std::size(kItems));
    for (std::size_t i = 0; i < std::size(kItems); ++i) {
        EXPECT_EQ(plain.GetAt(i)->GetName(), kItems[i][0]);
        EXPECT_EQ(plain.GetAt(i)->GetClassName(), kItems[i][1]);
    }
    EXPECT_NE(dynamic_cast<CSpyItemContainer*>(plain.GetItem("DRAWER")), nullptr);
    EXPECT_NE(dynamic_cast<CSpyItemDoor*>(plain.GetItem("STREET_DOOR")), nullptr);
    EXPECT_NE(dynamic_cast<CSpyItemZoomRoom*>(plain.GetItem("CUCKOO")), nullptr);
}

// Which object each item shows, whether it is one to find, and under which groups, at what
// difficulty, as what quest item and whether it starts visible: the room's values (the clocks,
// the drawer, the doors, the ledger, the key's shadow and the open shop are declared quest items
// of no kind, so none of them is to be found; the loupe and the cloth are the inventory's,
// counted under TOOLS; the small things are to be found at difficulties 0 to 3, the two clock
// weights counted under WEIGHTS), the investigation's changes over them (the watch is easier,
// the gears too hard for any find list, the spectacles are hidden and not to be found, the note
// is not to be found, the shop window is an item of the investigation's own, not to be found
// either).
TEST_F(ClockShopItemsTest, EachItemShowsItsObjectWithItsFindingKeys)
{
    struct Row {
        const char* name;
        const char* object;
        bool iSpy;
        const char* iSpyGroup;
        const char* group;
        int diffLevel;
        CSpyItem::QuestMode quest;
        bool visible;
    };
    const Row rows[] = {
        {"CLOCKSHOP_BACK", "clockshop_back", false, "", "", 1, CSpyItem::QuestNone, true},
        {"GEAR_BIG", "gear_big", true, "GEARS", "Gears", 3, CSpyItem::QuestNone, true},
        {"GEAR_SMALL", "gear_small", true, "GEARS", "Gears", 3, CSpyItem::QuestNone, true},
        {"POCKET_WATCH", "pocket_watch", true, "", "", 1, CSpyItem::QuestNone, true},
        {"PENDULUM", "pendulum", false, "", "Clocks", 1, CSpyItem::QuestNone, true},
        {"CUCKOO", "cuckoo", false, "", "Clocks", 1, CSpyItem::QuestNone, true},
        {"CLOCK_DUST", "clock_dust", false, "", "", 1, CSpyItem::QuestNone, true},
        {"NOTE", "clockshop_note", false, "", "", 1, CSpyItem::QuestNone, true},
        {"SHOP_WINDOW", "shop_window", false, "", "", 1, CSpyItem::QuestNone, true},
        {"STREET_DOOR", "street_door", false, "", "", 1, CSpyItem::QuestNone, true},
        {"#S_BRASS_KEY", "brass_key_shadow", false, "", "", 1, CSpyItem::QuestNone, true},
        {"BRASS_KEY", "brass_key", false, "", "", 1, CSpyItem::QuestInventory, true},
        {"SPECTACLES", "spectacles", false, "", "", 2, CSpyItem::QuestNone, false},
        {"OIL_CAN", "oil_can", false, "", "", 1, CSpyItem::QuestOnlyCursor, true},
        {"DRAWER", "drawer", false, "", "", 1, CSpyItem::QuestNone, true},
        {"COBWEB", "cobweb", true, "", "Cobwebs", 3, CSpyItem::QuestNone, true},
        {"WINDING_KEY", "winding_key", false, "", "", 1, CSpyItem::QuestCursor, false},
        {"LEDGER", "ledger", false, "", "", 1, CSpyItem::QuestNone, true},
        {"LOUPE", "loupe", false, "TOOLS", "", 1, CSpyItem::QuestInventory, true},
        {"CLOTH", "cloth", false, "TOOLS", "", 1, CSpyItem::QuestInventory, true},
        {"CALENDAR", "calendar", true, "", "", 0, CSpyItem::QuestNone, true},
        {"PHOTO", "photo", true, "", "", 1, CSpyItem::QuestNone, true},
        {"SCISSORS", "scissors", true, "", "", 2, CSpyItem::QuestNone, true},
        {"MOTH", "moth", true, "", "", 2, CSpyItem::QuestNone, true},
        {"BRASS_WEIGHT", "brass_weight", true, "WEIGHTS", "", 1, CSpyItem::QuestNone, true},
        {"MAINSPRING", "mainspring", true, "", "", 3, CSpyItem::QuestNone, true},
        {"IRON_WEIGHT", "iron_weight", true, "WEIGHTS", "", 2, CSpyItem::QuestNone, true},
        {"THIMBLE", "thimble", true, "", "", 0, CSpyItem::QuestNone, true},
        {"SPOOL", "spool", true, "", "", 0, CSpyItem::QuestNone, true},
        {"CANDLE", "candle", true, "", "", 0, CSpyItem::QuestNone, true},
        {"MAGNET", "magnet", true, "", "", 1, CSpyItem::QuestNone, true},
        {"BRUSH", "brush", true, "", "", 2, CSpyItem::QuestNone, true},
        {"PENCIL", "pencil", true, "", "", 1, CSpyItem::QuestNone, true},
        {"SHOP_OPEN", "", false, "", "", 1, CSpyItem::QuestNone, true},
    };
    ASSERT_EQ(std::size(rows), items.GetCount());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Keys k = keys(row.name);
        CSpyItem& it = item(row.name);
        EXPECT_EQ(k.object, row.object);
        EXPECT_EQ(it.GetObjectName(), row.object);
        if (*row.object) {
            ASSERT_NE(it.GetMainObject(), nullptr);
            EXPECT_EQ(it.GetMainObject()->GetName(), row.object);
        } else {
            EXPECT_EQ(it.GetMainObject(), nullptr);
        }
        EXPECT_EQ(it.IsISpyItem(), row.iSpy);
        EXPECT_EQ(it.GetISpyGroup(), row.iSpyGroup);
        EXPECT_EQ(it.GetGroup(), row.group);
        EXPECT_EQ(it.GetDiffLevel(), row.diffLevel);
        EXPECT_EQ(it.GetQuestMode(), row.quest);
        EXPECT_EQ(k.visible, row.visible);
        EXPECT_EQ(it.IsVisible(), row.visible);
    }
    EXPECT_TRUE(item("WINDING_KEY").IsCursorItem());
    EXPECT_TRUE(item("WINDING_KEY").IsInventoryItem());
    EXPECT_TRUE(item("OIL_CAN").IsCursorItem());
    EXPECT_FALSE(item("OIL_CAN").IsInventoryItem());
    EXPECT_TRUE(item("BRASS_KEY").IsInventoryItem());
    EXPECT_FALSE(item("BRASS_KEY").IsCursorItem());
}

// Outside the investigation the room's own values stand: the watch is harder to find, the gears
// are not too hard to be found, the spectacles lie on the bench to be found, and the shop window
// is a bare item of its object.
TEST_F(ClockShopItemsTest, WithoutTheInvestigationsChangesTheRoomsOwnValuesStand)
{
    ProbingManager own(services);
    own.CreateItems(
        nullptr, kRoom, room.data, "gamedata:_Investigations/NoSuchCase/ClockShop/", room.language + "objects.ini");
    own.ResolveAll();
    ASSERT_EQ(own.GetCount(), std::size(kItems));
    const auto read = [&](const char* name) { return dynamic_cast<const KeyReader&>(*own.GetItem(name)).Read(); };
    EXPECT_EQ(read("POCKET_WATCH").diffLevel, 3);
    EXPECT_EQ(read("POCKET_WATCH").userData, "ten past ten");
    EXPECT_EQ(read("GEAR_BIG").diffLevel, 2);
    EXPECT_EQ(read("GEAR_SMALL").diffLevel, 2);
    EXPECT_TRUE(read("SPECTACLES").iSpy);
    EXPECT_TRUE(read("SPECTACLES").visible);
    EXPECT_TRUE(read("NOTE").iSpy);
    EXPECT_TRUE(own.GetItem("SPECTACLES")->IsVisible());
    const Keys window = read("SHOP_WINDOW");
    EXPECT_EQ(window.object, "shop_window");
    EXPECT_FALSE(window.iSpy);
    EXPECT_EQ(window.flags + window.userData + window.usedItem, "");
    // In the investigation: the changed key, the hidden item, the added keys.
    EXPECT_EQ(keys("POCKET_WATCH").diffLevel, 1);
    EXPECT_EQ(keys("POCKET_WATCH").userData, "ten past ten");
    EXPECT_EQ(keys("GEAR_BIG").diffLevel, 3);
    EXPECT_EQ(keys("GEAR_SMALL").diffLevel, 3);
    EXPECT_FALSE(keys("SPECTACLES").iSpy);
    EXPECT_FALSE(item("SPECTACLES").IsVisible());
    EXPECT_FALSE(keys("NOTE").iSpy);
    EXPECT_EQ(keys("SHOP_WINDOW").flags, "HighlightOnMouseHover HighlightForLocked");
    EXPECT_EQ(keys("SHOP_WINDOW").userData, "rain on the glass");
    EXPECT_EQ(keys("SHOP_WINDOW").usedItem, "CLOTH");
}

TEST_F(ClockShopItemsTest, TheGroupsHoldTheirItemsInItemOrder)
{
    EXPECT_EQ(names(items.GetGroup("Gears")), (std::vector<std::string>{"GEAR_BIG", "GEAR_SMALL"}));
    EXPECT_EQ(names(items.GetGroup("Clocks")), (std::vector<std::string>{"PENDULUM", "CUCKOO"}));
    EXPECT_EQ(names(items.GetGroup("Cobwebs")), (std::vector<std::string>{"COBWEB"}));
    EXPECT_EQ(names(items.GetISpyGroup("GEARS")), (std::vector<std::string>{"GEAR_BIG", "GEAR_SMALL"}));
    EXPECT_EQ(names(items.GetISpyGroup("TOOLS")), (std::vector<std::string>{"LOUPE", "CLOTH"}));
    EXPECT_EQ(names(items.GetISpyGroup("WEIGHTS")), (std::vector<std::string>{"BRASS_WEIGHT", "IRON_WEIGHT"}));
    EXPECT_EQ(items.GetGroup("GEARS"), nullptr);
    EXPECT_EQ(items.GetISpyGroup("Gears"), nullptr);
}

// What must be used on an item, when it wins, and what it waits for; each dependency group
// exists, so the reset kept them all.
TEST_F(ClockShopItemsTest, UseWinAndDependencyKeysLandOnTheirItems)
{
    struct Row {
        const char* name;
        const char* usedItem;
        const char* winItem;
        const char* dep[6];  // access item, group; visible item, group; invisible item, group
    };
    const Row rows[] = {
        {"PENDULUM", "WINDING_KEY", "", {"", "", "", "", "", "Cobwebs"}},
        {"CUCKOO", "OIL_CAN", "", {"", "", "", "", "", ""}},
        {"BRASS_KEY", "", "InInventory", {"", "", "POCKET_WATCH", "", "", ""}},
        {"DRAWER", "BRASS_KEY", "", {"", "", "", "", "", ""}},
        {"WINDING_KEY", "", "Examine", {"", "", "", "", "COBWEB", ""}},
        {"OIL_CAN", "", "", {"", "", "", "Gears", "", ""}},
        {"STREET_DOOR", "", "CLICKUSE", {"SHOP_OPEN", "", "", "", "", ""}},
        {"SHOP_OPEN", "", "Unlocked", {"", "Clocks", "", "", "", ""}},
        {"LEDGER", "LOUPE", "Unlocked", {"", "", "", "", "", ""}},
        {"SHOP_WINDOW", "CLOTH", "", {"", "", "", "", "", ""}},
    };
    std::set<std::string> listed;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        listed.insert(row.name);
        const Keys k = keys(row.name);
        EXPECT_EQ(item(row.name).GetUsedItem(), row.usedItem);
        EXPECT_EQ(item(row.name).GetWinCondition(), row.winItem);
        const std::string deps[6] = {k.depAccessItem, k.depAccessGroup, k.depVisibleItem, k.depVisibleGroup,
            k.depInvisibleItem, k.depInvisibleGroup};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(deps[i], row.dep[i]) << i;
    }
    for (std::size_t i = 0; i < items.GetCount(); ++i) {
        const std::string name = items.GetAt(i)->GetName();
        if (listed.count(name))
            continue;
        const Keys k = keys(name);
        EXPECT_EQ(k.usedItem + k.winItem + k.depAccessItem + k.depAccessGroup + k.depVisibleItem + k.depVisibleGroup +
                k.depInvisibleItem + k.depInvisibleGroup,
            "")
            << name;
    }
}

// The look of the items: flags, flash, views, restarts, cursor spots and user data; the door
// and the close-up opener highlight whatever they say, and the opener shows the magic stars.
TEST_F(ClockShopItemsTest, LookKeysLandOnTheirItemsAndTheKindsForceTheirs)
{
    struct Row {
        const char* name;
        const char* flags;
        CSpyItem::FlashMode flash;
        const char* hover;
        const char* locked;
        float restart[2];
        float hotSpot[2];
        const char* userData;
    };
    const Row rows[] = {
        {"POCKET_WATCH", "", CSpyItem::FlashSmooth, "", "", {0, 0}, {0, 0}, "ten past ten"},
        {"PENDULUM", "", CSpyItem::FlashNone, "", "pendulum_still", {0, 0}, {0, 0}, ""},
        {"CUCKOO", "HighlightOnMouseHover MagicStars", CSpyItem::FlashNone, "", "", {6, 12}, {0, 0}, ""},
        {"SHOP_WINDOW", "HighlightOnMouseHover HighlightForLocked", CSpyItem::FlashNone, "", "", {0, 0}, {0, 0},
            "rain on the glass"},
        {"STREET_DOOR", "HighlightOnMouseHover", CSpyItem::FlashNone, "", "", {0, 0}, {0, 0}, ""},
        {"BRASS_KEY", "HighlightOnMouseHover", CSpyItem::FlashNone, "", "", {0, 0}, {0, 0}, ""},
        {"LOUPE", "HighlightOnMouseHover", CSpyItem::FlashNone, "", "", {0, 0}, {0, 0}, ""},
        {"CLOTH", "HighlightOnMouseHover", CSpyItem::FlashNone, "", "", {0, 0}, {0, 0}, ""},
        {"OIL_CAN", "", CSpyItem::FlashRapid, "", "", {0, 0}, {44, 4}, ""},
        {"DRAWER", "HighlightForLocked AutoActivateOnUnlock AutoLockAfterOneUse", CSpyItem::FlashNone, "drawer_hover",
            "drawer_locked", {0, 0}, {0, 0}, ""},
        {"WINDING_KEY", "MagicStars NotVanishOnApply AutoPickItem", CSpyItem::FlashNone, "", "", {0, 0}, {24, 30}, ""},
    };
    std::set<std::string> listed;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        listed.insert(row.name);
        const Keys k = keys(row.name);
        CSpyItem& it = item(row.name);
        EXPECT_EQ(k.flags, row.flags);
        EXPECT_EQ(k.flash, row.flash);
        EXPECT_EQ(k.hover, row.hover);
        EXPECT_EQ(k.locked, row.locked);
        EXPECT_EQ(it.GetHoverObject() ? it.GetHoverObject()->GetName() : "", row.hover);
        EXPECT_EQ(it.GetLockedObject() ? it.GetLockedObject()->GetName() : "", row.locked);
        EXPECT_FLOAT_EQ(k.restartMin, row.restart[0]);
        EXPECT_FLOAT_EQ(k.restartMax, row.restart[1]);
        EXPECT_FLOAT_EQ(it.GetCursorHotSpot().x, row.hotSpot[0]);
        EXPECT_FLOAT_EQ(it.GetCursorHotSpot().y, row.hotSpot[1]);
        EXPECT_EQ(k.userData, row.userData);
        EXPECT_EQ(it.userString, row.userData);
        // The reset starts the configured effects.
        EXPECT_EQ(it.IsEffectsWhenLocked(), k.flags.find("HighlightForLocked") != std::string::npos);
        EXPECT_EQ(it.IsNotVanishOnApply(), k.flags.find("NotVanishOnApply") != std::string::npos);
        EXPECT_EQ(it.IsAutoActivateOnUnlock(), k.flags.find("AutoActivateOnUnlock") != std::string::npos);
    }
    for (std::size_t i = 0; i < items.GetCount(); ++i) {
        const std::string name = items.GetAt(i)->GetName();
        if (listed.count(name))
            continue;
        const Keys k = keys(name);
        EXPECT_EQ(k.flags + k.hover + k.locked + k.userData, "") << name;
        EXPECT_EQ(k.flash, CSpyItem::FlashNone) << name;
        EXPECT_EQ(k.restartMax, 0.0f) << name;
    }
    // The winding key glitters once shown; the close-up opener does from the start.
    ASSERT_NE(item("CUCKOO").GetMagicStars(), nullptr);
    EXPECT_EQ(item("BRASS_KEY").GetMagicStars(), nullptr);
    EXPECT_EQ(dynamic_cast<CSpyItemDoor&>(item("STREET_DOOR")).GetUseRoom(), "_BACK");
    EXPECT_EQ(dynamic_cast<CSpyItemZoomRoom&>(item("CUCKOO")).GetUseRoom(), "CuckooClock");
    const auto& drawer = dynamic_cast<CSpyItemContainer&>(item("DRAWER"));
    EXPECT_EQ(drawer.GetShowList(), std::vector<std::string>{"WINDING_KEY"});
    EXPECT_EQ(drawer.GetHideList(), std::vector<std::string>{"COBWEB"});
}

// The seven sounds: the room's own, and the global click where the room has none of the name.
TEST_F(ClockShopItemsTest, EachSoundKeyFindsItsSoundInTheRoomOrAmongTheGlobalOnes)
{
    struct Row {
        const char* name;
        const char* sounds[7];
    };
    const Row rows[] = {
        {"DRAWER", {"drawer_open:ClockShop", "drawer_rattle:ClockShop", "key_turn:ClockShop", "", "", "", ""}},
        {"PENDULUM", {"", "", "wind_up:ClockShop", "click:", "clock_chime:ClockShop", "", ""}},
        {"BRASS_KEY", {"", "", "", "", "", "key_jingle:ClockShop", ""}},
        {"CUCKOO", {"", "", "", "", "", "", "cuckoo_call:ClockShop"}},
        {"LEDGER", {"", "", "click:", "", "", "", ""}},
        {"LOUPE", {"", "", "", "", "", "pick:", ""}},
        {"CLOTH", {"", "", "", "", "", "pick:", ""}},
    };
    std::set<std::string> listed;
    for (const Row& row : rows) {
        listed.insert(row.name);
        const Keys k = keys(row.name);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(soundName(k.sounds[i]), row.sounds[i]) << row.name << " " << i;
    }
    EXPECT_EQ(item("DRAWER").GetSoundOnBadClickUse(), keys("DRAWER").sounds[1]);
    EXPECT_EQ(item("PENDULUM").GetSoundOnBadApplyItem(), hub.GetSoundManager()->GetSound("click"));
    EXPECT_EQ(item("BRASS_KEY").GetSoundOnPick(), hub.GetSoundManager()->GetSound("key_jingle", kRoom));
    for (std::size_t i = 0; i < items.GetCount(); ++i) {
        const std::string name = items.GetAt(i)->GetName();
        if (listed.count(name))
            continue;
        const Keys k = keys(name);
        for (aSound* sound : k.sounds)
            EXPECT_EQ(sound, nullptr) << name;
    }
}

// The brass key's shadow on the bench is found by name and follows the key's visibility.
TEST_F(ClockShopItemsTest, TheKeysShadowFollowsTheKey)
{
    CSpyItem& key = item("BRASS_KEY");
    CSpyItem& shadow = item("#S_BRASS_KEY");
    EXPECT_EQ(key.GetShadow(), &shadow);
    EXPECT_FALSE(key.IsShadow());
    EXPECT_TRUE(shadow.IsShadow());
    EXPECT_EQ(shadow.GetShadow(), nullptr);
    for (std::size_t i = 0; i < items.GetCount(); ++i) {
        if (items.GetAt(i) != &key) {
            EXPECT_EQ(items.GetAt(i)->GetShadow(), nullptr) << items.GetAt(i)->GetName();
        }
    }
    // Taken into the inventory, the key hides, and its shadow with it.
    key.SetInInventory(true);
    EXPECT_FALSE(key.IsVisible());
    EXPECT_FALSE(shadow.IsVisible());
    EXPECT_TRUE(key.IsWon());
}

// The room's story, played through the items' own locking: each step opens the next.
TEST_F(ClockShopItemsTest, TheStoryPlaysThroughFromTheKeyToTheStreetDoor)
{
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i)
            items.UpdateAll(0.02f);
    };
    settle();
    // At first only what waits for nothing is open: the key hangs by the watch.
    EXPECT_FALSE(item("BRASS_KEY").IsLocked());
    for (const char* waiting :
        {"DRAWER", "PENDULUM", "CUCKOO", "SHOP_OPEN", "STREET_DOOR", "WINDING_KEY", "LEDGER", "SHOP_WINDOW"})
        EXPECT_TRUE(item(waiting).IsLocked()) << waiting;
    for (const char* open : {"OIL_CAN", "LOUPE", "CLOTH"})
        EXPECT_FALSE(item(open).IsLocked()) << open;
    EXPECT_FALSE(item("WINDING_KEY").IsAutoPickable());

    // The key opens the drawer, which opens by itself, shows the winding key, tears the cobweb
    // off and snaps shut again.
    item("BRASS_KEY").SetInInventory(true);
    EXPECT_FALSE(item("DRAWER").ApplyItem("OIL_CAN"));
    EXPECT_TRUE(item("DRAWER").ApplyItem("BRASS_KEY"));
    settle();
    EXPECT_TRUE(item("WINDING_KEY").IsVisible());
    EXPECT_TRUE(item("WINDING_KEY").IsWon());
    EXPECT_FALSE(item("COBWEB").IsVisible());
    EXPECT_TRUE(item("DRAWER").IsLocked());
    // The winding key is free now, and the room may take it by itself.
    EXPECT_FALSE(item("WINDING_KEY").IsLocked());
    EXPECT_TRUE(item("WINDING_KEY").IsAutoPickable());

    // Wound, the clock goes; oiled, the cuckoo opens; with both going the shop is open, and
    // then the door.
    EXPECT_TRUE(item("PENDULUM").ApplyItem("WINDING_KEY"));
    settle();
    EXPECT_FALSE(item("PENDULUM").IsLocked());
    EXPECT_TRUE(item("SHOP_OPEN").IsLocked());
    EXPECT_TRUE(item("CUCKOO").ApplyItem("OIL_CAN"));
    settle();
    EXPECT_FALSE(item("CUCKOO").IsLocked());
    EXPECT_FALSE(item("SHOP_OPEN").IsLocked());
    EXPECT_TRUE(item("SHOP_OPEN").IsWon());
    EXPECT_FALSE(item("STREET_DOOR").IsLocked());
    EXPECT_TRUE(item("STREET_DOOR").OnClick());
    EXPECT_TRUE(item("STREET_DOOR").IsWon());

    // On the side: the loupe reads the ledger and the cloth wipes the window, each only its own;
    // the ledger read is the case's win item that the story waits for.
    EXPECT_FALSE(item("LEDGER").IsWon());
    EXPECT_FALSE(item("LEDGER").ApplyItem("CLOTH"));
    EXPECT_TRUE(item("LEDGER").ApplyItem("LOUPE"));
    EXPECT_FALSE(item("SHOP_WINDOW").ApplyItem("LOUPE"));
    EXPECT_TRUE(item("SHOP_WINDOW").ApplyItem("CLOTH"));
    settle();
    EXPECT_FALSE(item("LEDGER").IsLocked());
    EXPECT_TRUE(item("LEDGER").IsWon());
    EXPECT_FALSE(item("SHOP_WINDOW").IsLocked());
}

// Nothing is logged from loading the room to its first frames but the test machine's want of a
// sound device.
TEST_F(ClockShopItemsTest, NothingIsLogged)
{
    items.UpdateAll(0.02f);
    items.DrawAll();
    for (const std::string& line : logged())
        if (line != "aSound. Initialization failed, forcing no sound!")
            ADD_FAILURE() << line;
}

} // namespace
