// The location map: which locations show and answer clicks by the current personage's scripts,
// doors to rooms the game does not have, mini-maps opened, closed, opened again on the next
// entry or forgotten before it, the hover sound and the lit picture under the cursor, the
// pulsing glow (read back offscreen), the glow's clock, closing a location from outside, the
// bonus round, the panel's Map button, the places it offers and the rooms it leads to, and map
// data that cannot work (logged once and left out).
#include "image_writer.h"
#include "model_fakes.h"
#include "pixel_font.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/input.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/interface/play_gui.h"
#include "spygame/rooms/global_map.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using game_testing::Lines;

class MapRoom : public CGlobalMap {
public:
    using CGlobalMap::CGlobalMap;
    using CGlobalMap::m_car1;
    using CGlobalMap::m_clouds;
    using CGlobalMap::m_glowTime;
    using CGlobalMap::m_hoverGlow;
    using CGlobalMap::m_hoverLocation;
    using CGlobalMap::m_hoverSound;
    using CGlobalMap::m_locations;
    using CGlobalMap::m_miniMaps;
    using CGlobalMap::m_openMiniMap;
};

// Where each object of the map lies (every picture an 8 x 8 white box on a black map of
// 320 x 200); upper-cased, the object's name is its item's.
struct Place {
    const char* object;
    int x, y;
};
const Place kPlaces[] = {
    {"house", 10, 10}, {"shop", 40, 10}, {"park", 70, 10}, {"gone", 100, 10}, {"town", 130, 10},
    {"bonus_round", 160, 10}, {"clouds", 280, 10},
    {"house_caption", 10, 30}, {"shop_caption", 40, 30}, {"park_caption", 70, 30}, {"gone_caption", 100, 30},
    {"town_caption", 130, 30},
    {"house_stars", 10, 50}, {"shop_stars", 40, 50}, {"park_stars", 70, 50},
    {"house_on", 10, 70}, {"shop_on", 40, 70}, {"park_on", 70, 70}, {"town_on", 130, 70},
    {"bank", 10, 100}, {"mill", 40, 100}, {"bank_caption", 10, 120}, {"bank_on", 10, 140},
    {"town_back", 200, 100}, {"town_close", 220, 100}, {"#h_blackrect", 240, 100},
};

// Doors lead to rooms of their names; GONE leads to a room the game does not have. MILL has no
// caption, GONE no stars and no lit picture.
const char* const kMapItems = R"([HOUSE]
Object = house
Class = Door
UseRoom = House
[SHOP]
Object = shop
Class = Door
UseRoom = Shop
[PARK]
Object = park
Class = Door
UseRoom = Park
[GONE]
Object = gone
Class = Door
UseRoom = Nowhere
[BANK]
Object = bank
Class = Door
UseRoom = Bank
[MILL]
Object = mill
Class = Door
UseRoom = Mill
)";

const char* const kMapIni = R"([Room]
Class = GlobalMap
[MiniMaps]
TOWN = BANK, MILL
[ROOMS_LIST]
HOUSE =
SHOP =
PARK =
GONE =
TOWN =
BANK =
MILL =
BONUS_ROUND =
)";

// The panel's widgets the map uses, and the name balloon.
const char* const kPanelScript = R"(fontlist
{
Pixel gui:font/font.ini
}
Window Hint
{
    AreaRect  50 60 120 30
    StaticText text
    {
        AreaRect  6 6 108 18
        Font      Pixel
        FontSize  1
        WordWrap  1
    }
}
Window SpyGameInterface
{
    AreaRect  0 0 640 480
    ImageButton Map
    {
        AreaRect  60 440 20 20
    }
    Widget BackBtnPanel
    {
        AreaRect  110 440 30 30
        Visible   1
        ImageButton Back
        {
            AreaRect  5 5 20 20
        }
    }
}
)";

class GlobalMapTest : public game_testing::SceneTest {
protected:
    explicit GlobalMapTest(testing_support::TestVideo video = testing_support::TestVideo::Null,
        const std::string& roomIni = kMapIni)
        : SceneTest(video)
    {
        SetGameAliases(test.engine.files(), dir / "GameData" + "/", "English");
        const std::string data = kData;
        picture(data + "Images/background.png", 320, 200, 0xFF000000);
        picture(data + "Images/box.png", 8, 8, 0xFFFFFFFF);
        write(data + "Images/_images.list", "background.png 8888 8888\nbox.png 8888 8888\n");
        write(data + "items.ini", kMapItems);
        write(kObjectsIni, objects());
        wav("GameData/Sounds/cursor_hover_icon.wav", 2205);
        hub.GetSoundManager()->LoadFile(dir / "GameData/Sounds/", "cursor_hover_icon.wav 1", "");

        write("GameData/Language/English/_Locations/Global/GlobalMap/room.txt",
            "HOUSE = \"the house\"\nSHOP = \"the shop\"\nTOWN = \"the town\"\n");
        wav("GameData/Sounds/show_hint.wav", 2205);
        hub.GetSoundManager()->LoadFile(dir / "GameData/Sounds/", "show_hint.wav 1", "");
        std::filesystem::create_directories(dir / "gui/font");
        game_testing::writePixelFont(dir / "gui/font");
        write("panel.agui", kPanelScript);
        services.gui->load(dir / "panel.agui");
        services.gui->InitializeWidgets();
        gui = std::make_unique<CPlayGameGui>(dialogServices, profiles);
        gui->panel.Create();
        gui->panel.Show();
        gui->hint.Create();

        rooms.existingRooms = {"House", "Shop", "Park", "Bank", "Mill"};
        personages.current = &orvek();
        oneself("HOUSE");
        goesTo("SHOP", "NONE");
        oneself("GONE");
        oneself("BANK");

        room.Attach(&rooms, &personages, gui.get());
        load(roomIni);
    }

    static constexpr const char* kData = "GameData/_Locations/Global/GlobalMap/";
    static constexpr const char* kObjectsIni = "GameData/Language/English/_Locations/Global/GlobalMap/objects.ini";
    // The map's objects.ini: the black map, then an 8 x 8 box at each place.
    static std::string objects()
    {
        std::string text = "[map_back]\nClass = image\nImage = background\n";
        for (const Place& place : kPlaces)
            text += std::string("[") + place.object + "]\nClass = image\nImage = box\nX = " + std::to_string(place.x)
                + "\nY = " + std::to_string(place.y) + "\n";
        return text;
    }

    // Configured (loading the room's files), initialised, reset.
    void load(const std::string& roomIni)
    {
        aOptionsFile ini;
        ini.loadText(roomIni.c_str(), static_cast<u32>(roomIni.size()), "room.ini");
        const game_testing::RoomFolders folders("GlobalMap", "Global/");
        room.Configure("GlobalMap", folders.data, "gamedata:_Investigations/Case/GlobalMap/", folders.language, ini);
        game_testing::loadAll(hub);
        room.Init(nullptr, nullptr);
        room.Reset();
        // Unlocks what nothing keeps locked.
        room.GetItemManager()->UpdateAll(0);
    }

    void picture(const std::string& name, int w, int h, u32 colour)
    {
        const std::vector<u32> pixels(static_cast<std::size_t>(w * h), colour);
        write(name, ox3k_tools::encodePng(w, h, pixels.data()));
    }

    game_testing::FakePersonage& orvek() { return personages.byName["Orvek"]; }
    void goesTo(const std::string& item, const std::string& target)
    {
        auto& script = orvek().scripts[item];
        script.useTo = ItemRef{target, ""};
        script.selfUse = target == "ONESELF";
    }
    void oneself(const std::string& item) { goesTo(item, "ONESELF"); }

    CSpyItem& item(const std::string& name)
    {
        CSpyItem* found = room.GetItem(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void enter()
    {
        room.Enter("Case", nullptr);
        orvek().calls.clear();
    }
    // The mouse over the middle of the item's place, a frame run, the button pressed in it or
    // not.
    void mouseOn(const std::string& name, bool press = false)
    {
        const CSpyItem& target = item(name);
        const aVector2 at = target.GetPosition();
        test.input->cursorX = static_cast<int>(at.x) + 4;
        test.input->cursorY = static_cast<int>(at.y) + 4;
        test.input->mouse.buttons[0] = press ? 0x80 : 0;
        test.engine.input()->update();
        room.Update(0, false);
        test.input->mouse.buttons[0] = 0;
        test.engine.input()->update();
    }
    void click(const std::string& name) { mouseOn(name, true); }
    void mouseOff()
    {
        test.input->cursorX = 300;
        test.input->cursorY = 190;
        test.engine.input()->update();
        room.Update(0, false);
    }
    // The map's own lines since the last look (the item manager's say which parts are missing).
    Lines mapLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.starts_with("CGlobalMap"))
                lines.push_back(line);
        return lines;
    }
    int calls(const std::string& call) const
    {
        int n = 0;
        for (const std::string& made : personages.byName.at("Orvek").calls)
            n += made == call ? 1 : 0;
        return n;
    }

    aInputServer* startedInput()
    {
        test.engine.startInput();
        return test.engine.input();
    }

    CGameIni settings;
    CRoomServices roomServices{services, settings, startedInput()};
    CDialogServices dialogServices{*services.gui, hub, test.engine.input()};
    ProfilesManager profiles{"MapTest", dir / "user" + "/", dir / "saves" + "/"};
    game_testing::FakeRoomsManager rooms{roomServices};
    game_testing::FakePersonages personages;
    // The GUI outlives the room that points at it.
    std::unique_ptr<CPlayGameGui> gui;
    MapRoom room{roomServices};
};

TEST_F(GlobalMapTest, WhatShowsFollowsThePersonagesScripts)
{
    room.Enter("Case", nullptr);
    const struct {
        const char* name;
        bool visible;
        bool disabled;
    } cases[] = {
        {"HOUSE", true, false},  // ONESELF: there and usable
        {"HOUSE_CAPTION", true, false},
        {"HOUSE_STARS", true, false},
        {"HOUSE_ON", false, false},  // the lit picture only while hovered or glowing
        {"SHOP", true, true},        // NONE: there, but closed
        {"SHOP_CAPTION", true, false},
        {"PARK", false, false},  // no target: gone with its caption and stars
        {"PARK_CAPTION", false, false},
        {"PARK_STARS", false, false},
        {"GONE", false, false},  // its room is not in the game
        {"GONE_CAPTION", false, false},
        {"TOWN", true, false},  // BANK is open to the personage
        {"BANK", false, false},  // only inside the open mini-map
        {"MILL", false, false},
        {"TOWN_BACK", false, false},
        {"TOWN_CLOSE", false, false},
        {"#H_BLACKRECT", false, false},
        {"BONUS_ROUND", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(item(c.name).IsVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(item(c.name).IsDisabled(), c.disabled);
        }
    }
    // The mini-map and its closer are used by a click on them.
    EXPECT_EQ(calls("SetUseTargetForItem TOWN ONESELF"), 1);
    EXPECT_EQ(calls("SetUseTargetForItem TOWN_CLOSE ONESELF"), 1);
}

// The tutorial's tip points at the mini-map holding an open location, else at an open location,
// never at a closed one: not at a location going "NONE", nor at a mini-map that only its item
// script (set "ONESELF" by the last entry) still calls open, which the refresh then hides.
TEST_F(GlobalMapTest, TheSuggestedLocation)
{
    enter();
    EXPECT_EQ(room.m_suggestedLocation, &item("TOWN"));
    room.Leave();
    goesTo("BANK", "");
    enter();
    EXPECT_EQ(room.m_suggestedLocation, &item("HOUSE")) << "not SHOP, listed after it but closed, nor TOWN";
    room.Leave();
    goesTo("HOUSE", "NONE");
    enter();
    EXPECT_EQ(room.m_suggestedLocation, nullptr);
}

TEST_F(GlobalMapTest, AMiniMapShowsOnlyWhileOneOfItsLocationsIsOpenToThePersonage)
{
    const struct {
        const char* bank;
        const char* mill;
        bool shown;
    } cases[] = {{"ONESELF", "", true}, {"", "ONESELF", true}, {"NONE", "", false}, {"", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bank) + "/" + c.mill);
        goesTo("BANK", c.bank);
        goesTo("MILL", c.mill);
        enter();
        EXPECT_EQ(item("TOWN").IsVisible(), c.shown);
        EXPECT_EQ(item("TOWN_CAPTION").IsVisible(), c.shown);
        room.Leave();
    }
}

TEST_F(GlobalMapTest, ClickingALocationGoesThroughItsDoorOnce)
{
    const struct {
        const char* part;
        RoomState state;
        const char* target;
    } cases[] = {
        {"HOUSE", kRoomDoorClicked, "House"},
        {"HOUSE_CAPTION", kRoomDoorClicked, "House"},
        {"HOUSE_STARS", kRoomDoorClicked, "House"},
        {"SHOP", kRoomEntered, ""},  // NONE: no click
        {"SHOP_CAPTION", kRoomEntered, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        enter();
        click(c.part);
        EXPECT_EQ(room.GetState(), c.state);
        const bool through = c.state == kRoomDoorClicked;
        EXPECT_EQ(calls("OnClickAtFocusedItem HOUSE"), through ? 1 : 0) << "the door is used once per click";
        EXPECT_EQ(room.GetDoorTarget(), c.target);
        room.Leave();
    }
}

// The hover sound plays once as the cursor comes onto a place that sounds, and again only after
// it has been off every such place.
TEST_F(GlobalMapTest, HoverSoundOncePerLocationAndTheLitPictureInItsPlace)
{
    enter();
    aSound* sound = room.m_hoverSound;
    ASSERT_NE(sound, nullptr);
    const struct {
        const char* part;  // null: off every item
        bool sounds;
        const char* location;
    } steps[] = {
        {"HOUSE_CAPTION", true, "HOUSE"},
        {"HOUSE", false, "HOUSE"},  // another part of the same location
        {"HOUSE_STARS", false, "HOUSE"},
        {"TOWN", false, "TOWN"},  // straight on to the next location: still no sound
        {nullptr, false, nullptr},
        {"HOUSE", true, "HOUSE"},
        {"SHOP", false, nullptr},  // closed: no sound, no lit picture
        {"SHOP_CAPTION", false, nullptr},
        {"HOUSE", true, "HOUSE"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.part ? s.part : "off");
        sound->stop();
        if (s.part)
            mouseOn(s.part);
        else
            mouseOff();
        EXPECT_EQ(sound->isPlaying(), s.sounds);
        EXPECT_EQ(room.m_hoverLocation, s.location ? &item(s.location) : nullptr);
        const std::string lit = s.location ? std::string(s.location) + "_ON" : "";
        EXPECT_EQ(room.m_hoverGlow, s.location ? &item(lit) : nullptr);
    }
}

TEST_F(GlobalMapTest, OpeningAMiniMapLeavesOnlyItUsableAndClosingGivesEverythingBack)
{
    oneself("BONUS_ROUND");
    enter();
    click("TOWN");
    EXPECT_EQ(room.m_openMiniMap, "TOWN");
    EXPECT_EQ(room.GetState(), kRoomEntered);
    const struct {
        const char* name;
        bool visible;
        bool disabled;
    } open[] = {
        {"BANK", true, false},  // open to the personage
        {"MILL", false, false},
        {"TOWN_BACK", true, false},
        {"TOWN_CLOSE", true, false},
        {"#H_BLACKRECT", true, true},
        {"TOWN", true, true},
        {"HOUSE", true, true},
        {"HOUSE_CAPTION", true, true},
        {"SHOP", true, true},
        {"BONUS_ROUND", true, true},
    };
    for (const auto& c : open) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(item(c.name).IsVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(item(c.name).IsDisabled(), c.disabled);
        }
    }
    click("HOUSE");
    EXPECT_EQ(room.GetState(), kRoomEntered) << "the map under the mini-map takes no clicks";

    click("TOWN_CLOSE");
    EXPECT_EQ(room.m_openMiniMap, "");
    const struct {
        const char* name;
        bool visible;
        bool disabled;
    } closed[] = {
        {"BANK", false, false},
        {"TOWN_BACK", false, false},
        {"TOWN_CLOSE", false, false},
        {"#H_BLACKRECT", false, false},
        {"TOWN", true, false},
        {"HOUSE", true, false},
        {"HOUSE_CAPTION", true, false},
        {"SHOP", true, true},  // still closed to the personage
        {"SHOP_CAPTION", true, false},
        {"BONUS_ROUND", true, false},  // neither a location's part nor a mini-map's
        {"CLOUDS", true, false},
    };
    for (const auto& c : closed) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(item(c.name).IsVisible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(item(c.name).IsDisabled(), c.disabled);
        }
    }
    click("HOUSE");
    EXPECT_EQ(room.GetDoorTarget(), "House");
}

TEST_F(GlobalMapTest, InsideAnOpenMiniMapALocationGoesThroughItsDoor)
{
    enter();
    click("TOWN");
    click("BANK_CAPTION");
    EXPECT_EQ(room.GetDoorTarget(), "Bank");
}

TEST_F(GlobalMapTest, EnteringAgainOpensTheMiniMapLeftOpenWhileItStillHasALocation)
{
    enter();
    click("TOWN");
    room.Leave();
    EXPECT_EQ(room.m_openMiniMap, "TOWN") << "leaving keeps it";

    enter();
    EXPECT_EQ(room.m_openMiniMap, "TOWN");
    EXPECT_TRUE(item("BANK").IsVisible());
    EXPECT_TRUE(item("TOWN_CLOSE").IsVisible());
    EXPECT_TRUE(item("HOUSE").IsDisabled());
    room.Leave();

    goesTo("BANK", "NONE");
    enter();
    EXPECT_EQ(room.m_openMiniMap, "");
    EXPECT_FALSE(item("TOWN").IsVisible());
    EXPECT_FALSE(item("BANK").IsVisible());
    EXPECT_FALSE(item("TOWN_CLOSE").IsVisible());
    EXPECT_FALSE(item("#H_BLACKRECT").IsVisible());
    EXPECT_FALSE(item("HOUSE").IsDisabled());
    EXPECT_FALSE(item("HOUSE_CAPTION").IsDisabled());
    click("HOUSE");
    EXPECT_EQ(room.GetDoorTarget(), "House");
}

// The next investigation starts on a closed map: the open mini-map is forgotten, whether the map
// was left first or is still the room entered (a restart leaves no room), and the next entry
// gives back everything the mini-map had disabled.
TEST_F(GlobalMapTest, AForgottenMiniMapIsClosedAtTheNextEntry)
{
    oneself("BONUS_ROUND");
    for (const bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left first" : "still entered");
        room.Reset();
        enter();
        click("TOWN");
        ASSERT_EQ(room.m_openMiniMap, "TOWN");
        ASSERT_TRUE(item("BONUS_ROUND").IsDisabled());
        if (leftFirst)
            room.Leave();

        room.ClearOpenMiniMap();
        EXPECT_EQ(room.m_openMiniMap, "");
        enter();
        EXPECT_EQ(room.m_openMiniMap, "");
        const struct {
            const char* name;
            bool visible;
        } closed[] = {
            {"TOWN", true}, {"BANK", false}, {"TOWN_BACK", false}, {"TOWN_CLOSE", false}, {"#H_BLACKRECT", false},
            {"HOUSE", true}, {"HOUSE_CAPTION", true}, {"BONUS_ROUND", true},
        };
        for (const auto& c : closed) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(item(c.name).IsVisible(), c.visible);
            if (c.visible) {
                EXPECT_FALSE(item(c.name).IsDisabled());
            }
        }
        item("BONUS_ROUND").userString.clear();
        click("BONUS_ROUND");
        EXPECT_EQ(item("BONUS_ROUND").userString, "X");
        click("HOUSE");
        EXPECT_EQ(room.GetDoorTarget(), "House");
    }
}

TEST_F(GlobalMapTest, TheGlowsClockRunsAlsoWhilePausedAndStartsOverPastTwoSeconds)
{
    enter();
    const struct {
        float from, dt;
        bool paused;
        float to;
    } cases[] = {
        {0.0f, 0.5f, false, 0.5f},
        {0.25f, 0.5f, true, 0.75f},
        {1.5f, 0.5f, false, 2.0f},  // 2 itself is still the pulse's end
        {1.75f, 0.5f, false, 0.0f},
        {0.0f, 5.0f, false, 0.0f},
        {0.5f, -1.0f, false, 0.0f},
        {0.5f, std::numeric_limits<float>::quiet_NaN(), true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from + c.dt);
        room.m_glowTime = c.from;
        room.Update(c.dt, c.paused);
        EXPECT_FLOAT_EQ(room.m_glowTime, c.to);
    }
}

TEST_F(GlobalMapTest, ClosingALocationForThePersonage)
{
    enter();
    const struct {
        const char* room;
        bool hide;
        const char* change;  // null: none, the line logged instead
    } cases[] = {
        {"House", true, "ChangeItemInfo HOUSE UseTo "},
        {"House", false, "ChangeItemInfo HOUSE UseTo NONE"},
        {"Nowhere", false, "ChangeItemInfo GONE UseTo NONE"},  // also a location that is hidden
        {"Attic", true, nullptr},
    };
    logged();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        orvek().calls.clear();
        room.DisableLocationForCurrPersonage(c.room, c.hide);
        int changes = 0;
        for (const std::string& call : orvek().calls)
            changes += call.rfind("ChangeItemInfo", 0) == 0 ? 1 : 0;
        if (c.change) {
            EXPECT_EQ(changes, 1);
            EXPECT_EQ(calls(c.change), 1);
            EXPECT_EQ(mapLines(), Lines{});
        } else {
            EXPECT_EQ(changes, 0);
            EXPECT_EQ(mapLines(), Lines{"CGlobalMap::DisableLocationForCurrPersonage(). Not exist location with name 'Attic'"});
        }
    }

    // The personage's scripts follow the change: gone for good, or there but closed, at the
    // next entry; a refresh that takes the last location of a mini-map closes it at once.
    click("TOWN");
    goesTo("HOUSE", "");
    goesTo("BANK", "");
    room.DisableLocationForCurrPersonage("Bank", true);
    EXPECT_EQ(room.m_openMiniMap, "");
    EXPECT_FALSE(item("TOWN").IsVisible());
    room.Leave();
    enter();
    EXPECT_FALSE(item("HOUSE").IsVisible());
    EXPECT_FALSE(item("HOUSE_CAPTION").IsVisible());
}

// A part a location lacks is skipped where it is used and said by the item manager where it is
// looked up: every entry says which parts of the map's locations are missing. Frames say
// nothing, not even over a location without a lit picture.
TEST_F(GlobalMapTest, MissingPartsAreSaidAtEveryEntryAndNeverByAFrame)
{
    rooms.existingRooms.insert("Nowhere");  // GONE shows: no stars, no lit picture
    logged();
    const std::string missing = "CSpyItemManager::GetItem(). Cannot find item: ";
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        enter();
        const Lines lines = logged();
        std::set<std::string> said;
        for (const std::string& line : lines) {
            EXPECT_TRUE(line.starts_with(missing)) << line;
            said.insert(line.substr(missing.size()));
        }
        const std::set<std::string> parts = {"GONE_STARS", "GONE_ON", "TOWN_STARS", "BANK_STARS", "MILL_CAPTION",
            "MILL_STARS", "MILL_ON", "BONUS_ROUND_CAPTION", "BONUS_ROUND_STARS", "BONUS_ROUND_ON"};
        EXPECT_EQ(said, parts);
        ASSERT_TRUE(item("GONE").IsVisible());
        for (const char* part : {"GONE", "GONE_CAPTION", "HOUSE"}) {
            mouseOn(part);
            EXPECT_EQ(room.m_hoverLocation, &item(part == std::string("HOUSE") ? "HOUSE" : "GONE")) << part;
            room.DrawItems();
        }
        EXPECT_EQ(logged(), Lines{});
        room.Leave();
    }
}

// Closing a mini-map gives back what opening it took: the bonus round (neither a location's part
// nor a mini-map's) takes its click again at once. Nothing else would enable it before the next
// entry, or ever when the map does not list it among its locations.
TEST_F(GlobalMapTest, TheBonusRoundTakesItsClickAgainOnceAMiniMapIsClosed)
{
    oneself("BONUS_ROUND");
    enter();
    click("TOWN");
    click("BONUS_ROUND");
    EXPECT_EQ(item("BONUS_ROUND").userString, "") << "under the open mini-map";
    click("TOWN_CLOSE");
    ASSERT_EQ(room.m_openMiniMap, "");
    click("BONUS_ROUND");
    EXPECT_EQ(item("BONUS_ROUND").userString, "X");
}

TEST_F(GlobalMapTest, TheBonusRoundIsMarkedByAClickAndOpensNoDoor)
{
    enter();
    EXPECT_FALSE(room.IsBonusRoundVisible());
    room.Leave();

    oneself("BONUS_ROUND");
    enter();
    ASSERT_TRUE(room.IsBonusRoundVisible());
    click("BONUS_ROUND");
    EXPECT_EQ(item("BONUS_ROUND").userString, "X");
    EXPECT_EQ(room.GetState(), kRoomEntered);
    room.HideBonusRound();
    EXPECT_FALSE(room.IsBonusRoundVisible());
}

// Unloading forgets the items; loading again builds the lists anew, once.
TEST_F(GlobalMapTest, LoadedAgainAfterUnloading)
{
    enter();
    room.Leave();
    ASSERT_NE(room.m_suggestedLocation, nullptr);
    room.Init(nullptr, nullptr);
    EXPECT_EQ(room.m_locations.size(), 8u) << "a second Init reads nothing again";
    room.Unload();
    EXPECT_EQ(room.m_suggestedLocation, nullptr);
    EXPECT_TRUE(room.m_locations.empty());
    load(kMapIni);
    ASSERT_EQ(room.m_locations.size(), 8u);
    EXPECT_EQ(room.m_locations.front(), &item("HOUSE"));
    EXPECT_EQ(room.m_miniMaps.at("TOWN"), (std::vector<std::string>{"BANK", "MILL"}));
    enter();
    click("HOUSE");
    EXPECT_EQ(room.GetDoorTarget(), "House");
}

// What the contract allows after an unload (a reset and frames in state 1, then configured and
// loaded anew) reaches nothing the unloaded room let go of: not the car's item and sound, not the
// clouds' picture (the sanitizer's build finds any such use). Loaded again, the car comes and
// goes and the clouds move.
TEST_F(GlobalMapTest, UnloadedWithItsCarAndCloudsThenResetUpdatedAndLoadedAgain)
{
    const std::string data = kData;
    // In lists the room has not read yet (the image manager keeps the last list it read).
    const std::string language = "GameData/Language/English/_Locations/Global/GlobalMap/";
    picture(language + "Images/clouds.png", 16, 8, 0xFFFFFFFF);
    write(language + "Images/_images.list", "clouds.png 8888 8888\n");
    wav(data + "Sounds/car.wav", 2205);
    write(data + "Sounds/_sounds.list", "car.wav 1\n");
    write(kObjectsIni, objects() + "[car1]\nClass = image\nImage = box\nX = 250\nY = 150\n");
    const std::string withCar = std::string(kMapIni) + "[car1]\nitem = CAR1\ntimeRange = 0.5 1\nsound_1 = car, 0.1\n";
    room.Unload();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        load(withCar);
        ASSERT_NE(room.m_car1.GetItem(), nullptr);
        ASSERT_EQ(room.m_car1.GetSounds().size(), 1u);
        enter();
        bool carShown = false;
        for (int frame = 0; frame < 12; ++frame) {
            room.Update(0.25f, false);
            carShown = carShown || item("CAR1").IsVisible();
        }
        EXPECT_TRUE(carShown) << "the car comes within its longest wait";
        EXPECT_GT(room.m_clouds.GetOffset(), 0.0f);
        room.Leave();
        room.Unload();
        EXPECT_EQ(room.m_car1.GetItem(), nullptr);
        EXPECT_TRUE(room.m_car1.GetSounds().empty());
        room.Reset();
        for (int frame = 0; frame < 4; ++frame)
            EXPECT_EQ(room.Update(0.5f, false), kRoomAttached);
        EXPECT_EQ(room.m_clouds.GetOffset(), 0.0f) << "no picture, nothing to scroll";
        room.Leave();
    }
}

// A door under the resting mouse names itself in the balloon when the map's texts have its
// name; leaving the map takes the balloon away.
TEST_F(GlobalMapTest, TheNameBalloonOverADoor)
{
    enter();
    const struct {
        const char* part;
        bool shown;
    } cases[] = {{"HOUSE", true}, {"SHOP", true}, {"HOUSE_CAPTION", false}, {"TOWN", false}};  // TOWN is named, but no door
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        gui->hint.Hide();
        mouseOn(c.part);
        for (int i = 0; i < 3; ++i)
            gui->hint.Update(0.25f);
        mouseOn(c.part);
        EXPECT_EQ(gui->hint.IsVisible(), c.shown);
    }
    gui->hint.Hide();
    mouseOn("HOUSE");
    for (int i = 0; i < 3; ++i)
        gui->hint.Update(0.25f);
    mouseOn("HOUSE");
    ASSERT_TRUE(gui->hint.IsVisible());
    room.Leave();
    EXPECT_FALSE(gui->hint.IsVisible());
}

TEST_F(GlobalMapTest, ThePanelsMapButtonIsOffWhileTheMapIsEntered)
{
    ASSERT_TRUE(gui->panel.IsMapEnabled());
    enter();
    EXPECT_FALSE(gui->panel.IsMapEnabled());
    EXPECT_FALSE(gui->panel.IsBackButtonVisible());
    room.Leave();
    EXPECT_TRUE(gui->panel.IsMapEnabled());
}

// Whether the map offers the personage a place to go, asked before any entry, is what the entry
// then opens: a door on the map or in an inset used on itself, to a room the game has (not GONE,
// whose room is missing). Asking calls nothing of the personage's that changes it.
TEST_F(GlobalMapTest, ThePlaceTheMapOffersIsWhatItsEntryOpensAndAskingChangesNothing)
{
    const struct {
        const char* house;
        const char* bank;
        const char* mill;
        bool offered;
    } cases[] = {
        {"ONESELF", "ONESELF", "", true},
        {"ONESELF", "", "", true},
        {"NONE", "ONESELF", "", true},   // only in the town's inset
        {"NONE", "", "ONESELF", true},   // the inset's other door
        {"NONE", "NONE", "", false},     // GONE, used on itself, leads to no room
        {"", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.house) + "/" + c.bank + "/" + c.mill);
        goesTo("HOUSE", c.house);
        goesTo("BANK", c.bank);
        goesTo("MILL", c.mill);
        orvek().calls.clear();
        EXPECT_EQ(room.OffersPlaceTo(&orvek()), c.offered);
        EXPECT_TRUE(orvek().calls.empty());
        enter();
        const bool open = (item("HOUSE").IsVisible() && !item("HOUSE").IsDisabled()) ||
                          (item("TOWN").IsVisible() && !item("TOWN").IsDisabled());
        EXPECT_EQ(open, c.offered);
        EXPECT_EQ(room.OffersPlaceTo(&orvek()), c.offered);
        room.Leave();
    }
    EXPECT_FALSE(room.OffersPlaceTo(nullptr));
    // The rooms its doors lead to, open to the personage or not, in the inset too; not a room
    // the game lacks.
    for (const char* leadsTo : {"House", "Shop", "Park", "Bank", "Mill"})
        EXPECT_TRUE(room.LeadsTo(leadsTo)) << leadsTo;
    for (const char* other : {"Nowhere", "GlobalMap", ""})
        EXPECT_FALSE(room.LeadsTo(other)) << other;
}

// The glow and the hover swap, drawn: each available location's lit picture pulses from alpha
// 0 to 96 and back in two seconds; a closed location does not glow; the hovered location shows
// its lit picture in its own place, at full strength.
class GlobalMapDrawTest : public GlobalMapTest {
protected:
    GlobalMapDrawTest()
        : GlobalMapTest(testing_support::TestVideo::Offscreen)
    {
    }

    void draw()
    {
        aGraphServer& graph = test.graph();
        graph.clearColor = 0xFF000000;
        graph.beginScene();
        graph.setTextureFilter(false);
        room.DrawItems();
    }
    // The red channel in the middle of the item's place.
    int red(const std::string& name)
    {
        const aVector2 at = item(name).GetPosition();
        return static_cast<int>(
            (test.graph().device().readBackBuffer(static_cast<int>(at.x) + 4, static_cast<int>(at.y) + 4, 1, 1)[0] >> 16)
            & 0xFF);
    }
};

TEST_F(GlobalMapDrawTest, TheGlowPulsesOnAvailableLocationsOnly)
{
    enter();
    const u32 colour = item("HOUSE_ON").GetColor();
    const struct {
        float time;
        int alpha;
    } cases[] = {{0.0f, 0}, {0.5f, 48}, {1.0f, 96}, {1.5f, 48}, {2.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        room.m_glowTime = c.time;
        draw();
        EXPECT_NEAR(red("HOUSE_ON"), c.alpha, 1);
        EXPECT_EQ(red("SHOP_ON"), 0) << "a closed location does not glow";
        EXPECT_EQ(red("PARK_ON"), 0) << "nor a hidden one";
        EXPECT_EQ(red("HOUSE"), 255);
        test.graph().endScene();
        EXPECT_EQ(item("HOUSE_ON").GetColor(), colour);
        EXPECT_FALSE(item("HOUSE_ON").IsVisible());
    }
}

TEST_F(GlobalMapDrawTest, TheHoveredLocationShowsItsLitPictureInstead)
{
    enter();
    mouseOn("HOUSE_CAPTION");
    room.m_glowTime = 0;
    draw();
    EXPECT_EQ(red("HOUSE"), 0) << "swapped out";
    EXPECT_EQ(red("HOUSE_ON"), 255);
    test.graph().endScene();
    EXPECT_TRUE(item("HOUSE").IsVisible());
    EXPECT_FALSE(item("HOUSE_ON").IsVisible());
}

// A location hidden under its shown caption, hovered through the caption, is not swapped for its
// lit picture: neither it nor its lit picture shows.
TEST_F(GlobalMapDrawTest, AHiddenLocationHoveredThroughItsCaptionShowsNoLitPicture)
{
    enter();
    item("HOUSE").SetVisible(false);
    mouseOn("HOUSE_CAPTION");
    ASSERT_EQ(room.m_hoverLocation, &item("HOUSE"));
    room.m_glowTime = 0;
    draw();
    EXPECT_EQ(red("HOUSE_ON"), 0);
    EXPECT_EQ(red("HOUSE"), 0);
    EXPECT_EQ(red("HOUSE_CAPTION"), 255);
    test.graph().endScene();
    EXPECT_FALSE(item("HOUSE").IsVisible());
    EXPECT_FALSE(item("HOUSE_ON").IsVisible());
}

// Map data that cannot work: each fault said once at Init and left out; the map works on.
class GlobalMapFaultsTest : public GlobalMapTest {
protected:
    GlobalMapFaultsTest()
        : GlobalMapTest(testing_support::TestVideo::Null, R"([Room]
Class = GlobalMap
[MiniMaps]
GHOST = BANK
TOWN = TOWN, BANK, NOPE
PARK =
TOWN = MILL, BANK
[ROOMS_LIST]
HOUSE =
ATTIC =
TOWN =
HOUSE =
)")
    {
    }
};

TEST_F(GlobalMapFaultsTest, LoggedOnceAndLeftOut)
{
    EXPECT_EQ(room.m_miniMaps, (std::map<std::string, std::vector<std::string>>{{"TOWN", {"BANK", "MILL"}}}));
    EXPECT_EQ(room.m_locations, (std::vector<CSpyItem*>{&item("HOUSE"), &item("TOWN")}));
    const Lines lines = logged();
    for (const char* line : {
             "CGlobalMap::Init(). Not exist mini-map item 'GHOST'",
             "CGlobalMap::Init(). Mini-map 'TOWN' lists itself",
             "CGlobalMap::Init(). Mini-map 'TOWN' lists not existing location 'NOPE'",
             "CGlobalMap::Init(). Mini-map 'PARK' has no locations",
             "CGlobalMap::Init(). Not exist location item 'ATTIC'",
         }) {
        int n = 0;
        for (const std::string& logged : lines)
            n += logged == line ? 1 : 0;
        EXPECT_EQ(n, 1) << line;
    }

    // A mini-map listing itself would stay available on its own once it had been.
    enter();
    EXPECT_TRUE(item("TOWN").IsVisible());
    room.Leave();
    goesTo("BANK", "");
    enter();
    EXPECT_FALSE(item("TOWN").IsVisible());
    EXPECT_EQ(mapLines(), Lines{}) << "nothing more of the map's own at play";
    mouseOn("HOUSE");
    room.DrawItems();
    EXPECT_TRUE(logged().empty()) << "frames log nothing";
}

// Without the map's sections: no locations, nothing logged while playing.
class BareMapTest : public GlobalMapTest {
protected:
    BareMapTest()
        : GlobalMapTest(testing_support::TestVideo::Null, "[Room]\nClass = GlobalMap\n")
    {
    }
};

TEST_F(BareMapTest, PlaysWithoutLocations)
{
    logged();
    enter();
    click("HOUSE");
    room.Update(0.5f, false);
    room.DrawItems();
    EXPECT_EQ(room.GetState(), kRoomDoorClicked) << "a door of the room still works as a door";
    EXPECT_TRUE(logged().empty());
    EXPECT_FALSE(room.IsBonusRoundVisible());
}

} // namespace
