// The demo game's location map, "Global/GlobalMap", configured, loaded through the hub and
// initialised as the running game does: every name its room.ini gives (locations, mini-maps,
// the ambient sections' items and sounds) is an item or a sound of the map, every location has
// its caption, stars and lit picture, the doors lead to rooms of the demo's two cases, the name
// balloon has a text for every door, and the map reads it all without a line in the log.
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "demo_game.h"
#include "model_fakes.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/rooms/global_map.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using game_testing::Lines;

class MapProbe : public CGlobalMap {
public:
    using CGlobalMap::CGlobalMap;
    using CGlobalMap::m_background;
    using CGlobalMap::m_birds;
    using CGlobalMap::m_bonusRound;
    using CGlobalMap::m_car1;
    using CGlobalMap::m_car2;
    using CGlobalMap::m_cloudsItem;
    using CGlobalMap::m_hoverSound;
    using CGlobalMap::m_locations;
    using CGlobalMap::m_miniMaps;
    using CGlobalMap::m_rect;
    using CGlobalMap::m_splashes;
    using CGlobalMap::m_splashesShine;
};

const char* const kAmbientSections[] = {"birds", "car1", "car2", "Splashes", "SplashesLights"};
// The map's locations, in the order of its list: the first case's in the town and the old town's
// inset, the second's in the village's inset; and the insets with their places.
const std::vector<std::string> kLocations{"CLOCKSHOP", "CUCKOOCLOCK", "OLD_TOWN", "WORKSHOP_YARD", "VILLAGE",
    "WREN_PARLOUR", "WREN_STREET", "WREN_GREEN"};
const std::map<std::string, std::vector<std::string>> kMiniMaps{
    {"OLD_TOWN", {"WORKSHOP_YARD"}}, {"VILLAGE", {"WREN_PARLOUR", "WREN_STREET", "WREN_GREEN"}}};

class GlobalMapDataTest : public game_testing::SceneTest {
protected:
    GlobalMapDataTest()
    {
        // The captions are texts in the font the game's GUI scripts declare.
        game_testing::useDemoGame(test.engine.files(), settings, *services.gui, CINDREL_HOME, dir.path());
        game_testing::loadGameResources(hub);
        logged();

        ini.load(folders.data + "room.ini");
        map->Attach(&rooms, &personages, nullptr);
        map->Configure("GlobalMap", folders.data, "gamedata:_Investigations/StoppedClock/GlobalMap/", folders.language, ini);
        game_testing::loadAll(hub);
        map->Init(nullptr, nullptr);
    }

    // The keys of a section of the map's room.ini, in file order.
    std::vector<std::string> keysOf(const std::string& section)
    {
        std::vector<std::string> keys;
        if (ini.selectSection(section))
            for (ini.firstKey(); !ini.isKeysEnd(); ini.nextKey())
                keys.push_back(ini.getKeyName());
        return keys;
    }
    bool hasItem(const std::string& name) { return map->GetItemManager()->HasItem(name); }

    const game_testing::RoomFolders folders{"GlobalMap", "Global/"};
    aOptionsFile ini;
    CGameIni settings;
    CRoomServices roomServices{services, settings};
    game_testing::FakeRoomsManager rooms{roomServices};
    game_testing::FakePersonages personages;
    std::unique_ptr<MapProbe> map = std::make_unique<MapProbe>(roomServices);
};

TEST_F(GlobalMapDataTest, EveryNameTheMapReadsIsThere)
{
    ASSERT_EQ(map->GetState(), kRoomLoaded);
    EXPECT_EQ(map->GetKey(), "GlobalMap : GlobalMap");
    ASSERT_NE(map->m_background, nullptr);
    // As wide as the play area right of the panel, which shows it whole.
    EXPECT_EQ(map->m_rect.width, 845);
    EXPECT_EQ(map->m_rect.height, 768);

    // Every location has its companions; the doors go to rooms of the demo, with a name for the
    // balloon under the map's own texts.
    const std::vector<std::string> locations = keysOf("ROOMS_LIST");
    EXPECT_EQ(locations, kLocations);
    const std::map<std::string, std::string> doors = {{"CLOCKSHOP", "ClockShop"}, {"CUCKOOCLOCK", "CuckooClock"},
        {"WORKSHOP_YARD", "WorkshopYard"}, {"WREN_PARLOUR", "WrenParlour"}, {"WREN_STREET", "WrenStreet"},
        {"WREN_GREEN", "WrenGreen"}};
    for (const std::string& name : locations) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(hasItem(name));
        for (const char* companion : {"_CAPTION", "_STARS", "_ON"})
            EXPECT_TRUE(hasItem(name + companion)) << companion;
        const auto door = doors.find(name);
        CSpyItem* item = map->GetItem(name);
        if (door == doors.end()) {
            EXPECT_EQ(item->GetClassName(), "Item");
            continue;
        }
        ASSERT_EQ(item->GetClassName(), "Door");
        EXPECT_EQ(static_cast<CSpyItemDoor*>(item)->GetUseRoom(), door->second);
        bool roomThere = false;
        for (const char* category : {"Rooms/", "CloseUps/"})
            roomThere = roomThere || file_isExist("gamedata:_Locations/" + std::string(category) + door->second + "/room.ini");
        EXPECT_TRUE(roomThere);
        EXPECT_NE(hub.GetTextTable().findString(name, "GlobalMap"), nullptr);
    }

    // The two mini-maps, the old town's and the village's: their locations are locations of the
    // map, their frames are there.
    EXPECT_EQ(keysOf("MiniMaps"), (std::vector<std::string>{"OLD_TOWN", "VILLAGE"}));
    for (const auto& [miniMap, places] : kMiniMaps) {
        std::vector<std::string> listed;
        ini.getList(listed, "MiniMaps", miniMap);
        EXPECT_EQ(listed, places) << miniMap;
        for (const char* frame : {"_BACK", "_CLOSE"})
            EXPECT_TRUE(hasItem(miniMap + frame)) << miniMap << frame;
    }
    for (const char* name : {"#H_BLACKRECT", "BONUS_ROUND", "CLOUDS"})
        EXPECT_TRUE(hasItem(name)) << name;

    // The ambient sections: an item each, a time range that leaves room to wait, and sounds of
    // the map's own group.
    for (const char* section : kAmbientSections) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(ini.selectSection(section));
        EXPECT_TRUE(hasItem(ini.getKey("item")));
        float low = 0, high = 0;
        ASSERT_EQ(std::sscanf(ini.getKey("timeRange").c_str(), "%f %f", &low, &high), 2);
        EXPECT_GT(low, 0.0f);
        EXPECT_GE(high, low);
        int sounds = 0;
        for (int n = 1; ini.isKeyExist("sound_" + std::to_string(n)); ++n, ++sounds) {
            std::vector<std::string> words;
            ini.getKeyList(words, "sound_" + std::to_string(n));
            ASSERT_FALSE(words.empty());
            EXPECT_TRUE(hub.GetSoundManager()->HasSound(words[0], "GlobalMap")) << words[0];
        }
        EXPECT_GT(sounds, 0);
    }
    ASSERT_TRUE(ini.selectSection("birds"));
    int run[4] = {};
    ASSERT_EQ(std::sscanf(ini.getKey("runRect").c_str(), "%d %d %d %d", &run[0], &run[1], &run[2], &run[3]), 4);
    EXPECT_LT(run[0], run[2]);
    EXPECT_LT(run[1], run[3]);
    float count[2] = {};
    ASSERT_EQ(std::sscanf(ini.getKey("countRange").c_str(), "%f %f", &count[0], &count[1]), 2);
    EXPECT_GT(count[0], 0.0f);

    // The birds are a particle system with its picture; the cars and the splashes play frames.
    // (Items find their objects at a reset.)
    map->Reset();
    CSpyItem* birds = map->GetItem("BIRDS");
    ASSERT_NE(birds->GetMainObject(), nullptr);
    const aParticleSystem* system = birds->GetMainObject()->GetParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->texture(), nullptr);
    for (const char* name : {"CAR1", "CAR2", "SPLASH", "SPLASH_LIGHT"}) {
        CSpyItem* item = map->GetItem(name);
        item->RestartAnimation(false);
        EXPECT_TRUE(item->IsPlaying()) << name;
        EXPECT_GT(item->GetWidth(), 0) << name;
    }

    // The hover sound and the clouds are the map's own.
    EXPECT_TRUE(hub.GetSoundManager()->HasSound("cursor_hover_icon", "GlobalMap"));
    const aImage* clouds = hub.GetImageManager()->GetImage("clouds", "GlobalMap");
    ASSERT_NE(clouds, nullptr);
    EXPECT_EQ(clouds->width(), 1024);
    EXPECT_EQ(logged(), Lines{});
}

TEST_F(GlobalMapDataTest, TheMapTakesItsLocationsMiniMapAndAmbientLifeFromItsData)
{
    EXPECT_EQ(map->GetClassName(), "GlobalMap");
    std::vector<std::string> locations;
    for (const CSpyItem* item : map->m_locations)
        locations.push_back(item->GetName());
    EXPECT_EQ(locations, kLocations);
    EXPECT_EQ(map->m_miniMaps, kMiniMaps);
    EXPECT_EQ(map->m_bonusRound, map->GetItem("BONUS_ROUND"));
    EXPECT_EQ(map->m_cloudsItem, map->GetItem("CLOUDS"));
    EXPECT_EQ(map->m_hoverSound, hub.GetSoundManager()->GetSound("cursor_hover_icon", "GlobalMap"));

    struct Ambient {
        const cAnimationWithSounds& animation;
        const char* item;
        std::vector<float> delays;
    };
    const Ambient ambient[] = {
        {map->m_birds, "BIRDS", {0.0f, 1.5f}},
        {map->m_car1, "CAR1", {0.2f}},
        {map->m_car2, "CAR2", {-1.0f}},
        {map->m_splashes, "SPLASH", {0.0f}},
        {map->m_splashesShine, "SPLASH_LIGHT", {0.3f}},
    };
    for (const Ambient& one : ambient) {
        SCOPED_TRACE(one.item);
        EXPECT_EQ(one.animation.GetItem(), map->GetItem(one.item));
        std::vector<float> delays;
        for (const cAnimationWithSounds::SoundEntry& entry : one.animation.GetSounds()) {
            EXPECT_NE(entry.sound, nullptr);
            delays.push_back(entry.delay);
        }
        EXPECT_EQ(delays, one.delays);
    }

    // A reset leaves the ambient life hidden and waiting.
    map->Reset();
    for (const Ambient& one : ambient) {
        EXPECT_FALSE(map->GetItem(one.item)->IsVisible()) << one.item;
        EXPECT_GE(one.animation.GetWait(), 1.0f) << one.item;
    }
    EXPECT_FALSE(map->IsBonusRoundVisible());
    EXPECT_EQ(logged(), Lines{});
}

} // namespace
