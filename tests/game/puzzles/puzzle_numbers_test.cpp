// The numbers of the demo's puzzle rooms written by hand as 2147483647 or nan, a key at a time:
// each room built from its own data with that one value changed says it in one line naming the
// room, the key and the value with what it took as it reads its data, takes a finite number
// within the range its use can take, and plays on (a room that offers Solve is still solved by
// it, and every room plays again from a Reset).
#include "demo_game.h"
#include "model_fakes.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_ini.h"
#include "spygame/puzzles/puzzle_room.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/rooms_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game_testing {
namespace {

struct NumberCase {
    const char* room;
    const char* section;
    const char* key;
    // The numbers the value holds.
    int count;
    // What the room says of every number 2147483647, and of every number nan: "" for nothing
    // said (any finite number is one its use takes).
    const char* huge;
    const char* nan;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.room << " " << c.key; }

const NumberCase kCases[] = {
    {"AppointmentBook", "TeraPaint", "paintspeed", 1, "held to 255", "1 taken"},
    {"AppointmentBook", "TeraPaint", "pensize", 1, "held to 4096", "1 taken"},
    {"BirdTable", "ROBIN", "Pos", 2, "held to 845 768", "0 0 taken"},
    {"BirdTable", "ROBIN", "StayMinMax", 2, "held to 600 600", "0 0 taken"},
    {"BirdTable", "ROBIN", "HideMinMax", 2, "held to 600 600", "0 0 taken"},
    {"BirdTable", "HotSpot", "BUCKET", 2, "held to 845 768", "0 0 taken"},
    {"CeramicCat", "OPTIONS", "mPiecesToLock", 1, "held to 4", "0 taken"},
    {"Cuckoos", "DOOR1", "ItemsDelta", 2, "held to 845 768", "0 0 taken"},
    {"FaxMachine", "OPTIONS", "RotatedItemsCount", 1, "held to 64", "0 taken"},
    {"FaxMachine", "OPTIONS", "bMoveToFrontItems", 1, "held to 0", "0 taken"},
    {"FaxMachine", "OPTIONS", "mPiecesToLock", 1, "held to 3", "0 taken"},
    {"Fireflies", "BankFireFlies", "speed", 1, "held to 845", "0 taken"},
    {"Fireflies", "Options", "mAnimate", 1, "held to 0", "0 taken"},
    {"Fountain", "FountainOptions", "PSSecondIndexCount", 1, "held to ", "0 taken"},
    {"Fountain", "FountainOptions", "DirtCount", 1, "held to ", "0 taken"},
    {"HedgeDoor", "Animations", "nKeysRotates", 1, "held to 100", "1 taken"},
    {"HedgeMaze", "HedgeMazeSettings", "load_map_index", 1, "held to 0", "0 taken"},
    {"HiddenPortrait", "PicOptions", "CountParts", 1, "held to ", "0 taken"},
    {"HiddenPortrait", "PHMAN", "speed", 1, "", "5 taken"},
    {"HiddenPortrait", "PHMAN", "wind_speed", 2, "", "0 0 taken"},
    {"Invitation", "OPTIONS", "ReturnPiecesBack", 1, "held to 1", "0 taken"},
    {"Invitation", "OPTIONS", "mPiecesToLock", 1, "held to 8", "0 taken"},
    {"ManorHedge", "VetkaOptions", "FadeRegionY", 1, "held to 768", "768 taken"},
    {"ManorHedge", "PHMAN", "speed", 1, "", "5 taken"},
    {"Newspaper", "TextPlaces", "width", 1, "held to 845", "0 taken"},
    {"Newspaper", "TextPlaces", "height", 1, "held to 768", "0 taken"},
    {"Newspaper", "TextPlaces", "cell_dx", 1, "held to 845", "0 taken"},
    {"Newspaper", "TextPlaces", "cell_dy", 1, "held to 768", "0 taken"},
    {"NoticeBoard", "HotSpotConfig", "LOST_CAT", 2, "held to 845 768", "0 0 taken"},
    {"NoticeBoard", "HotSpotConfig", "ROOM_TO_LET", 2, "held to 845 768", "0 0 taken"},
    {"NoticeBoard", "HotSpotConfig", "FETE_POSTER", 2, "held to 845 768", "0 0 taken"},
    {"NoticeBoard", "HotSpotConfig", "JUMBLE_FLYER", 2, "held to 845 768", "0 0 taken"},
    {"NumberNine", "BRICK", "hot_spot", 2, "held to 845 768", "0 0 taken"},
    {"PillarBox", "Options", "CursorKeyDelta", 2, "held to 845 768", "0 0 taken"},
    {"PillarBox", "Options", "nKeyRotating", 1, "held to 100", "1 taken"},
    {"PillarBox", "Options", "FadingTime", 1, "held to 600", "0 taken"},
    {"PortraitHall", "FlowersOptions", "ClickRect", 4, "held to 844 767 845 768", "0 0 845 768 taken"},
    {"PuzzleBox", "Options", "rows", 1, "held to ", "0 taken"},
    {"PuzzleBox", "Options", "cols", 1, "held to ", "0 taken"},
    {"RoseBed", "SettingsBeetles", "WaitWhenHide", 2, "held to 600 600", "1 1 taken"},
    {"RoseBed", "SettingsBeetles", "startKxSpeed", 1, "held to 100", "1 taken"},
    {"RoseBed", "SettingsBeetles", "rndUpdateCurves", 2, "", "0 0 taken"},
    {"RoseGarden", "RES_TRUNK0", "ZoomBegin", 2, "held to 16 16", "1 1 taken"},
    {"RoseGarden", "RES_TRUNK0", "ZoomEnd", 2, "held to 16 16", "1 1 taken"},
    {"RoseGarden", "RES_TRUNK0", "HotSpot", 2, "held to 4096 4096", "0 0 taken"},
    {"ScoreBoard", "SpecOptions", "ClickRect", 4, "held to 844 767 845 768", "0 0 845 768 taken"},
    {"SewingBasket", "Options", "mAnimate", 1, "held to 0", "0 taken"},
    {"Shrine", "CandlePosition", "CANDLE0", 6, "held to 768 845 845 845 845 845", "0 0 0 0 0 0 taken"},
    {"Shrine", "CandlePosition", "PS_REFLECT0", 2, "held to 845 768", "0 0 taken"},
    {"Shrine", "CandlePosition", "PS_ZOOM0", 2, "held to 16 16", "1 1 taken"},
    {"Shrine", "CandlePosition", "PS_SMOKE0", 2, "held to 845 768", "0 0 taken"},
    {"StoneCircle", "EyesAnimation", "EyeOpenTime", 2, "held to 600 600", "0 0 taken"},
    {"StoneCircle", "EyesAnimation", "EyeCloseTime", 2, "held to 600 600", "0 0 taken"},
    {"StoneCircle", "LeafsOptions", "LEAF1", 2, "held to 845 768", "0 0 taken"},
    {"VicarsGarage", "HotSpotConfig", "LINEN_SHEET", 2, "held to 845 768", "0 0 taken"},
    {"VicarsGarage", "HotSpotConfig", "LINEN_CLOTH", 2, "held to 845 768", "0 0 taken"},
    {"VicarsGarage", "HotSpotConfig", "LINEN_SURPLICE", 2, "held to 845 768", "0 0 taken"},
    {"VicarsGarage", "HotSpotConfig", "LINEN_TOWEL", 2, "held to 845 768", "0 0 taken"},
    {"VillageHall", "HEAD", "hot_spot", 2, "held to 845 768", "0 0 taken"},
};

// A demo puzzle room made from its own folders under the game's aliases, its room.ini read from
// the data and changed in memory, with fake rooms and personages around it.
class DemoPuzzleNumbers : public SceneTest, public testing::WithParamInterface<NumberCase> {
protected:
    DemoPuzzleNumbers()
    {
        useDemoGame(test.engine.files(), settings, *services.gui, CINDREL_HOME, dir.path());
        loadGameResources(hub);
        personages.current = &personages.byName["Orvek"];
        RegisterPuzzleRooms();
    }

    // The room with the key of the section written as value: made, loaded, initialised, reset,
    // placed and entered, then a few frames played.
    CRoomBase& start(const NumberCase& c, const std::string& value)
    {
        const std::string folder = std::string("gamedata:_Locations/Puzzles/") + c.room + "/";
        aOptionsFile ini(folder + "room.ini");
        EXPECT_TRUE(ini.isExist(c.section, c.key)) << c.section << " " << c.key;
        ini.setValue(c.section, c.key, value);
        // What the room before handed the personage went with it.
        personages.byName["Orvek"].inventory.items.clear();
        room.reset();
        room = CRoomsManager::CreateRoom(ini.getValue("Room", "Class"), roomServices);
        if (!room)
            throw std::runtime_error(std::string("no room of the class of ") + c.room);
        room->Attach(&rooms, &personages, nullptr);
        room->Configure(c.room, folder, std::string("gamedata:_Investigations/WrenLane/") + c.room + "/",
            std::string("language:_Locations/Puzzles/") + c.room + "/", ini);
        rooms.rooms[c.room] = room->GetItemManager();
        loadAll(hub);
        room->Init(nullptr, nullptr);
        room->Reset();
        room->SetOffset({0, 0}, nullptr);
        room->Enter("WrenLane", nullptr);
        for (int i = 0; i < 50; ++i)
            room->Update(0.02f, false);
        return *room;
    }

    CGameIni settings;
    aInputServer& input{startInput()};
    CRoomServices roomServices{services, settings, &input};
    FakeRoomsManager rooms{roomServices};
    FakePersonages personages;
    std::unique_ptr<CRoomBase> room;

private:
    aInputServer& startInput()
    {
        test.engine.startInput();
        return *test.engine.input();
    }
};

TEST_P(DemoPuzzleNumbers, AreHeldToTheirRangeAndSaidOnceNamingTheRoomTheKeyAndTheValue)
{
    const NumberCase& c = GetParam();
    for (const bool huge : {true, false}) {
        std::string value;
        for (int i = 0; i < c.count; ++i)
            value += std::string(i ? " " : "") + (huge ? "2147483647" : "nan");
        SCOPED_TRACE(value);
        logged();
        CRoomBase& made = start(c, value);
        const bool solvable = made.GetProperties()->m_solveEnabled;
        // Solve where the room offers it, and the frames after it.
        if (solvable) {
            made.Solve();
            for (int i = 0; i < 50; ++i)
                made.Update(0.02f, false);
            EXPECT_TRUE(made.m_solved);
        }
        Lines said;
        const std::string about = std::string("Room '") + c.room + "' has " + c.key + " ";
        for (const std::string& line : logged())
            if (line.find(about) != std::string::npos)
                said.push_back(line);
        // Played again from the start with what it took.
        made.Reset();
        made.Enter("WrenLane", nullptr);
        for (int i = 0; i < 50; ++i)
            made.Update(0.02f, false);
        const std::string expected = huge ? c.huge : c.nan;
        if (expected.empty()) {
            EXPECT_EQ(said, Lines{});
            continue;
        }
        ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
        const std::string written = huge ? value : "'" + value + "' that is no finite number";
        const std::size_t at = said[0].find(about + written + ": " + expected);
        EXPECT_NE(at, std::string::npos) << said[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, DemoPuzzleNumbers, testing::ValuesIn(kCases), [](const testing::TestParamInfo<NumberCase>& info) {
    return std::string(info.param.room) + "_" + info.param.key;
});

} // namespace
} // namespace game_testing
