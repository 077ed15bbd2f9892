// Fuzzes the saved records of the puzzle rooms: the first byte picks one of the puzzle classes
// built so far (its value modulo their number, in the factory's order), the rest is the payload
// of that room's "<class> : <room>" record (the game room's record, then the puzzle's own
// fields). Several puzzles read one record per part their data made (a beetle, a maze walker, a
// letter, a lock, a candle holder) with no count in the record, so each input loads into a fresh
// room of the class built from a small data folder as the game builds one: configured, loaded,
// initialised and reset, with the same number of parts as the puzzle tests' rooms whose saves are
// the seeds. A room knows no other room: a reference to another room's item reads as no item.
// Checks: nothing reads outside its bytes (the sanitizers); only a failed reader fails the load;
// a refused record leaves the room's record as it was; one that loads writes back to a record
// that loads into a fresh room of the same data and saves the same bytes again.
#include "fuzz_check.h"
#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_pathfind_map.h"
#include "model_fakes.h"
#include "room_files.h"
#include "scene_fuzz_room.h"
#include "spygame/base/game_ini.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/rooms/rooms_manager.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using fuzzing::check;

// What a room of a class is made from: its name, its room.ini after [Room], the anchors (items
// without pictures) its code looks for or its records name, its room texts and other files of its
// data folder.
struct PuzzleData {
    std::string name;
    std::string sections;
    std::vector<std::string> items;
    std::string texts;
    std::map<std::string, std::string> files;
};

void addNumbered(std::vector<std::string>& items, const std::string& stem, int first, int last)
{
    for (int n = first; n <= last; ++n)
        items.push_back(stem + std::to_string(n));
}

// The rooms of the puzzle tests whose saves are the seeds, under the same names, with the same
// parts and items: three beetles, one maze walker, the five letters of "ВОЛНА" with their three
// buttons, the letter's three pieces and the cat's, a 3 x 3 grid of tiles, two persons with
// three notes, the shrine's candles, the six locks' items, the bird feeding's three birds and two
// feeders, the fountain's dirt, particles and waters, and the items the collecting, busts,
// cuckoo, placing and coffee rooms' records name, and the hedge's three branches.
std::map<std::string, PuzzleData> puzzleData()
{
    std::map<std::string, PuzzleData> all;

    PuzzleData& letter = all[room_class::kAssembleInviationRoom];
    letter.name = "Letter";
    letter.sections = "[ScreenInventaryPair]\nP1=T1\nP2=T2\nP3=T3\n"
                      "[OPTIONS]\ncount=3\nmPiecesToLock=0\nmainRoom=Letter\nprefix=P\nSnadowPrefix=SHADOW_\n"
                      "ItemsToResetColor=FRAME\n";
    letter.items = {"FRAME", "ASSEMBLE_COMPLETE"};
    for (const char* stem : {"SHADOW_P", "P", "T"})
        addNumbered(letter.items, stem, 1, 3);

    PuzzleData& cat = all[room_class::kCeramicCatPuzzle];
    cat.name = "Cat";
    cat.sections = "[ScreenInventaryPair]\nP1=T1\nP2=T2\nP3=T3\n"
                   "[OPTIONS]\ncount=3\nRotatedItemsCount=4\nmPiecesToLock=0\nmainRoom=Cat\nprefix=P\n"
                   "SnadowPrefix=SHADOW_\nItemsToResetColor=FRAME\n";
    cat.items = {"FRAME", "ASSEMBLE_COMPLETE"};
    for (const char* stem : {"SHADOW_P", "P", "T"})
        addNumbered(cat.items, stem, 1, 3);

    PuzzleData& page = all[room_class::kNewspaperWordPuzzle];
    page.name = "Page";
    page.sections = "[TextPlaces]\nwidth=100\nheight=20\ncell_dx=2\ncell_dy=3\nwordWidth=10\nwordHeight=12\n"
                    "wordBaseVariants=20 200\n"
                    "[Options]\nMinChars=2\nWordsTotal=2\nWordsMin=1\nOptimizeDict=0\nRenderRects=1\nrect1=20 20\n"
                    "rect2=20 60\nLettersCount=5\n";
    page.items = {"SUBMIT", "CLEAR", "SKIP_BONUS", "COMPLETE"};
    page.texts = "LOC_1 = \"\xD0\x92\"\nLOC_2 = \"\xD0\x9E\"\nLOC_3 = \"\xD0\x9B\"\nLOC_4 = \"\xD0\x9D\"\n"
                 "LOC_5 = \"\xD0\x90\"\n";

    PuzzleData& tiles = all[room_class::kPiatnashkiRoom];
    tiles.name = "Tiles";
    tiles.sections = "[Options]\nrows=3\ncols=3\nshadow_item=SHADOW\nwin_box=BOX\nwin_card=CARD\nwin_order=11, 22, 33\n";
    tiles.items = {"SHADOW", "BOX", "CARD"};
    for (int row = 1; row <= 3; ++row)
        addNumbered(tiles.items, "CELL" + std::to_string(row), 1, 3);

    PuzzleData& notes = all[room_class::kDrCrowsNotes];
    notes.name = "Notes";
    notes.sections = "[Settings]\nPersons=2\n[#N_PERSON1]\nTEXT=T11\nLINE=L11\nTEXT=T12\nLINE=L12\n"
                     "[#N_PERSON2]\nTEXT=T21\nLINE=L21\n";
    notes.items = {"#N_PERSON1", "#N_PERSON2", "T11", "T12", "T21", "L11", "L12", "L21", "COMPLETE"};

    PuzzleData& beetles = all[room_class::kBeetleSpray];
    beetles.name = "Beetles";
    beetles.sections = "[SettingsBeetles]\nBeetles=3\nWaitWhenHide=0.5 0.5\nrndUpdateCurves=0 0\nstartKxSpeed=1\n"
                       "KxSpeedDelta=1\nspeedFlyAway=200\nDRadiusSpray=30\nSpraySpeedUpKoef=2\nRoses=1\n";
    for (int i = 0; i < 3; ++i)
        beetles.sections += "[BEETLE_" + std::to_string(i) + "]\nTrajectory=" + std::to_string(i + 1)
            + "\nClone=0\nMinMaxSpeed=60 60\nBeetleZoom=1 1\n";
    beetles.items = {"#H_BEETLE0MOVE", "#H_BEETLE0FLY", "#H_BEETLE0READY", "ROSE1", "SPRAY_BIG"};
    for (int n = 1; n <= 3; ++n) {
        const float y = 40.0f * static_cast<float>(n);
        const std::vector<u8> curve = a_trajectory_file_bytes(
            aTrajectory::Polyline, false, {{20, y, aTrajectory::Anchor, 0}, {380, y, aTrajectory::Anchor, 0}});
        beetles.files["Trajectory/" + std::to_string(n) + ".cvs"] = std::string(curve.begin(), curve.end());
    }

    PuzzleData& shrine = all[room_class::kUnlockTheShrine];
    shrine.name = "Shrine";
    shrine.items = {"#H_CANDLE_FIRE", "#H_CANDLE_LIGHT", "#H_CANDLE_SMOKE", "#H_CANDLE_REFLECT", "LIGHT",
        "CANDLE_CURSOR", "MATCH", "MATCHBOX", "GAME_COMPLETED", "ZOOM_IN"};
    addNumbered(shrine.items, "CANDLE", 0, 4);
    addNumbered(shrine.items, "ICANDLE", 0, 8);

    PuzzleData& maze = all[room_class::kHedgeMaze];
    maze.name = "Maze";
    maze.sections = "[HedgeMazeSettings]\nload_map_index=0\nunits_count=1\n"
                    "[MAP_SETTINGS_0]\nmap_bordersLRUD=0 0 0 0\nmap_zoom=1 1\nmap_cell_sizes_XY=32 32\nmap_size=4 3\n"
                    "map_offset=0 0\nworld_pathmap_offset=0 0\nmap_item_name=T\nmap_segments=1 1\n"
                    "find_directions=4\nmap_load_file=maze.map\n"
                    "[Unit_0]\nunit_map_pos=1 1\nunit_win_rect=2 1 1 1\nunit_zoom=1 1\nunit_render_delta_coord=4 4\n"
                    "unit_speed_move=64\nunit_size=1\nunit_max_move_path=100\nunit_animation_prefix=MAN\n";
    maze.items = {"T00", "GAME_COMPLETED"};
    for (const char* figure : {"L", "R", "U", "D", "IDLEL", "IDLER", "IDLEU", "IDLED"})
        maze.items.push_back(std::string("MAN") + figure);
    // A corridor of two cells inside the blocked border.
    const std::vector<u8> map = aPathfindMap::encodeFile(4, 3, 1, 1, {1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1});
    maze.files["PathMap/maze.map"] = std::string(map.begin(), map.end());

    PuzzleData& door = all[room_class::kColoredKeys];
    door.name = "Door";
    door.sections = "TextHints=HINT1\n[Settings]\nmain_room_name=Hall\n";
    door.items = {"#N_HINT_TEXT", "#N_HINT_TEXT1", "SHLANG", "PUDDLE", "PUDDLE_PART", "GAMEWIN", "GAMECOMPLETE"};
    for (const char* stem : {"LOCK", "LOCK_CENTER", "CURSOR_KEY", "COLOREDKEY"})
        addNumbered(door.items, stem, 1, 6);
    for (int key = 1; key <= 6; ++key)
        addNumbered(door.items, "KEY" + std::to_string(key) + "_", 1, 4);

    // The door close-up: three branches, the door's four pictures, the key in the keyhole.
    PuzzleData& gate = all[room_class::kHedgeMazeZoom];
    gate.name = "Gate";
    gate.sections = "[Animations]\nnKeysRotates=3\ntimeOfWaitKeyInDoor=0.04\ntimeOpenDoor=0.1\n"
                    "[KustOptions]\nPrefix=KUST\nCount=3\n";
    gate.items = {"#H_KEY_ANIM", "#N_KEY_INV", "GAME_COMPLETE"};
    addNumbered(gate.items, "DOOR_", 1, 4);
    addNumbered(gate.items, "KUST", 1, 3);

    // The fountain: three dirt items, two particle items a stage, the tap, the waters and the
    // starting spray.
    PuzzleData& fountain = all[room_class::kFountainGardenPuzzle];
    fountain.name = "Fountain";
    fountain.sections = "[FountainOptions]\nKranRotateTime=0.3\nKranAni=KRAN\nVodaAni=VODA\nSmallVodaAni=SMALL_VODA\n"
                        "PSPrefix=PS\nPSSecondIndexCount=2\nPSFountainStart=PS_START\nDirtCount=3\nDirtPrefix=DIRT\n";
    fountain.items = {"KRAN", "VODA", "SMALL_VODA", "PS_START", "#N_FINDKRAN", "#N_KRAN_AXIS", "#N_ROTATE_KRAN",
        "REPAIR_FOUNTAIN"};
    addNumbered(fountain.items, "DIRT", 1, 3);
    for (const char* stage : {"PS1", "PS2", "PS3"})
        addNumbered(fountain.items, stage, 0, 1);

    all[room_class::kKnotGardenPuzzle].name = "Garden";
    all[room_class::kKnotGardenPuzzle].items = {"PEBBLE", "#N_FINAL", "SPRAY", "GAME_COMPLETE"};

    // The bird feeding: two feeders and three birds of three pictures each.
    PuzzleData& feeding = all[room_class::kKnotGardenRoom];
    feeding.name = "Birds";
    feeding.sections = "[KnotGardenOptions]\nstrVEDRO=BUCKET\nstrVODA=WATER\nFeeders=FEEDER1, FEEDER2\n"
                       "BirdAni=BIRD1, BIRD2, BIRD3\n[HotSpot]\nBUCKET=8 12\n";
    feeding.items = {"BUCKET", "WATER", "FEEDER1", "FEEDER2", "BIRD_PUZZLE"};
    for (int b = 1; b <= 3; ++b) {
        const std::string stem = "B" + std::to_string(b);
        feeding.sections += "[BIRD" + std::to_string(b) + "]\nRes=" + stem + "_IN, " + stem + "_PECK, " + stem
            + "_OUT\nPos=40 72\nHideMinMax=0.1 0.1\nStayMinMax=5 5\n";
        for (const char* kind : {"_IN", "_PECK", "_OUT"})
            feeding.items.push_back(stem + kind);
    }

    // The collecting rooms: the "Meadow" with its basket, its two placed objects and their pairs,
    // and the firefly room's one firefly.
    for (const char* key : {room_class::kBonusObjectsCollectorRoom, room_class::kFireFlieRoom}) {
        PuzzleData& meadow = all[key];
        meadow.name = "Meadow";
        meadow.sections = "[Options]\nTargetItem=BASKET\nAPPLE=APPLE_IN\nPEAR=PEAR_IN\n[BankFireFlies]\nnames=FLY1\n";
        meadow.items = {"BASKET", "APPLE", "APPLE_IN", "PEAR", "PEAR_IN", "FLY1"};
    }

    // Two busts taking their heads; the parlor hides its lamp.
    for (const char* key : {room_class::kBustsRoom, room_class::kRoomParlor}) {
        PuzzleData& busts = all[key];
        busts.name = "Busts";
        busts.sections = "[Options]\ncursorItemsToHideIfBadUse=HEAD1\n[Anim]\nrestartAnim=GLOW\nkillEmiter=FLAME\n"
                         "[LoopedSounds]\nhum=LAMP\n[userItem]\nitem=LAMP\n";
        busts.items = {"BUST1", "BUST2", "HEAD1", "HEAD2", "GLOW", "LAMP", "FLAME", "WIN"};
    }

    // The coffee machine's parts, which its faders and leaving pot name.
    PuzzleData& jail = all[room_class::kJailCoffePuzzle];
    jail.name = "Jail";
    jail.items = {"MAKE_COFFE", "STOOL", "#N_BOTTLE_EMPTY", "#N_BOTTLE_WITH_WATER", "#N_BOTTLE_ZALIV_WATER",
        "#N_COFFEE_MASHINE_ZALIV_WATER", "#N_OPEN_COFFEE_MASHINE", "#N_COFFEE_MASHINE", "#N_COFFEE_BOTTLE_INSERT",
        "#N_COFFE_MACHINE_EMPTY_IN", "#N_COFFE_FILTERS", "#N_COFFEE", "#N_FILTER_EMPTY", "#N_FILTER_INSERT",
        "#N_FILTER_WITH_COFFEE_ONLY", "#N_FILTER_WITH_COFFEE", "#N_FILTER_IN", "#N_COFFEE_BUTTON", "#N_WITH_COFFE_IN"};

    // The hedge's three branches and the shears, as the branches' tests have them.
    PuzzleData& hedge = all[room_class::kManorHedgeMazePuzzle];
    hedge.name = "Hedge";
    hedge.sections = "[VetkaOptions]\nCount=3\nPrefix=BRANCH_\nUseItem=SHEARS\nFadeRegionY=280\n"
                     "[PHMAN]\ng=9.81\nspeed=5\nwind_speed=0 0\n"
                     "[PHMAN:MIN_DEF]\nmass=1\nfrict_kf=0.00001\nspeed=0 0\ncoord=0 0\nfriction=QWAD\n"
                     "[PHMAN:MAX_DEF]\nmass=1\nfrict_kf=0.00001\nspeed=0 0\ncoord=0 0\nfriction=QWAD\n"
                     "[PHMAN:RWG]\nmin_speed=0 0\nmax_speed=0 0\n";
    hedge.items = {"SHEARS", "STONE", "HORSE_CLEAR"};
    addNumbered(hedge.items, "BRANCH_0", 1, 3);

    // Three door pictures, so three fades behind the sequence's time.
    PuzzleData& boxDoor = all[room_class::kPuzzleBoxDoor];
    boxDoor.name = "BoxDoor";
    boxDoor.sections = "[Options]\nKeyInDoor=KEYINDOOR\nKey=KEY\nCursorKey=CURSORKEY\nCursorKeyDelta=-4 6\n"
                       "timeOfWaitKeyInDoor=0.5\nnKeyRotating=3\nFadingTime=0.4\nLastFrameSound=last_frame\n"
                       "Frames=FRAME1, FRAME2 FRAME3\n[FadeInterpolyator]\na=0 0\nb=0.3 0.2\nc=0.6 1\n";
    boxDoor.items = {"KEYINDOOR", "KEY", "CURSORKEY", "COMPLETE"};
    addNumbered(boxDoor.items, "FRAME", 1, 3);

    PuzzleData& clocks = all[room_class::kCuckoosRoom];
    clocks.name = "Clocks";
    clocks.sections = "[Options]\nlistOfCuckoos=CUCKOO1, CUCKOO2\nlistOfPodstavok=STAND1, STAND2\n"
                      "listOfDoors=DOOR1, DOOR2\nlistOfDetectors=DET1, DET2\n";
    clocks.items = {"DET1", "DET2", "WIN"};
    for (const char* stem : {"DOOR", "STAND", "CUCKOO"})
        addNumbered(clocks.items, stem, 1, 2);

    // Objects used on their pots, each pot giving way to a plant; the room keeps no fields of its
    // own, so its record is the game room's.
    PuzzleData& hotHouse = all[room_class::kHotHouseRoom];
    hotHouse.name = "HotHouse";
    for (const char* stem : {"SEED", "POT", "PLANT"})
        addNumbered(hotHouse.items, stem, 1, 2);

    // The placing rooms: two objects to place (the records name the carried one, the places, the
    // shown items and the fading ones).
    PuzzleData& attic = all[room_class::kAtticRoomPuzzle];
    attic.name = "Attic";
    attic.sections = "[CubicAssociations]\nBLOCK1 = PLACE1, PREVIEW1\nBLOCK2 = PLACE2 PREVIEW2\n";
    for (const char* stem : {"BLOCK", "PLACE", "PREVIEW"})
        addNumbered(attic.items, stem, 1, 2);

    PuzzleData& post = all[room_class::kPostOfficePuzzle];
    post.name = "Post";
    post.sections = "[FindLetters]\nBIN1 = LETTER1 RESULT1\nBIN2 = LETTER2 RESULT2\n";
    for (const char* stem : {"LETTER", "BIN", "RESULT"})
        addNumbered(post.items, stem, 1, 2);

    // The stone circle keeps nothing of its own: its record is the game room's alone.
    PuzzleData& stones = all[room_class::kTheStoneCircleRoom];
    stones.name = "Stones";
    stones.sections = "[EyesAnimation]\nEyeOpen=EYE_OPEN\nEyeClose=EYE_CLOSE\nEyeOpenTime=0.1 0.2\nEyeCloseTime=0.1 0.2\n"
                      "[LeafsOptions]\nCount=2\nPrefix=LEAF\n[LeafsPhi]\n1=0 10 1 2 0 1 0 1 0 0\n2=0 -10 1 2 0 1 0 1 0 0\n";
    stones.items = {"EYE_OPEN", "EYE_CLOSE"};
    addNumbered(stones.items, "LEAF", 1, 2);

    PuzzleData& tea = all[room_class::kTeaRoomPuzzle];
    tea.name = "Tea";
    tea.sections = "[TeaOptions]\nSPOON = SPOT1\nKETTLE = CUP\n";
    tea.items = {"SPOON", "KETTLE", "SPOT1", "SPOT11", "CUP"};

    PuzzleData& police = all[room_class::kPoliceStationPuzzle];
    police.name = "Police";
    police.sections = "[StickOptions]\nSTICK1 = SHOWN1, TARGET1\nSTICK2 = SHOWN2 TARGET2\n";
    for (const char* stem : {"STICK", "SHOWN", "TARGET"})
        addNumbered(police.items, stem, 1, 2);

    PuzzleData& office = all[room_class::kVicarsOfficePuzzle];
    office.name = "Office";
    office.sections = "[VicarOptions]\nlightimage = glow\n[Vitrage]\nGLASS1 = PLACE1\nGLASS2 = PLACE2\n#N_GLASS9 = PLACE9\n";
    office.items = {"GLASS1", "GLASS2", "#N_GLASS9", "PLACE1", "PLACE2", "PLACE9", "#N_VPART_REGION"};

    PuzzleData& garage = all[room_class::kVicarsGaragePuzzle];
    garage.name = "Garage";
    garage.sections = "[LINEN_ASSOCIATION]\nLINEN1 = HOOK1\nLINEN2 = HOOK2\n";
    garage.items = {"LINEN_SET"};
    for (const char* stem : {"LINEN", "HOOK"})
        addNumbered(garage.items, stem, 1, 2);

    // The portrait hall's picture: three parts with their bodies, a fourth beyond the count, and
    // the item whose showing lets them fall.
    PuzzleData& portraits = all[room_class::kPortraitHallHiddenPicture];
    portraits.name = "Portraits";
    portraits.sections = "[PHMAN]\ng=100\nspeed=1\nwind_speed=0 0\ncalc_range=-200 -200 1424 1168\n"
                         "[PHMAN:MIN_DEF]\nmass=1\nfrict_kf=0\nspeed=0 0\ncoord=0 0\nfriction=LINE\n"
                         "[PHMAN:MAX_DEF]\nmass=1\nfrict_kf=0\nspeed=0 0\ncoord=0 0\nfriction=LINE\n"
                         "[PHMAN:RWG]\nmin_speed=0 0\nmax_speed=0 0\n[PicOptions]\nCountParts=3\nPrefixParts=PART\n";
    portraits.items = {"BENDING_2"};
    addNumbered(portraits.items, "PART", 0, 3);

    PuzzleData& board = all[room_class::kCommunityBoardPuzzle];
    board.name = "Board";
    board.sections = "[Options]\nRoomItems = POSTER, FLYER\nInvItems = NOTE\n"
                     "[ScreenInventaryPair]\nPOSTER = PIN_POSTER\nNOTE = PIN_NOTE\n";
    board.items = {"POSTER", "FLYER", "NOTE", "PIN_POSTER", "PIN_NOTE"};

    // The numbered placing rooms: two numbered objects and their twins (the faders name the twins).
    PuzzleData& simple = all[room_class::kSimplePuzzle];
    simple.name = "Simple";
    simple.sections = "[SpecOptions]\nCount=2\nPrefix=LETTER\nItemCounter=#N_COUNT\nClickRect=100 100 50 50\n";
    simple.items = {"LETTER1", "LETTER11", "LETTER2", "LETTER22"};

    PuzzleData& hall = all[room_class::kPortraitHallPuzzle];
    hall.name = "Hall";
    hall.sections = "[FlowersOptions]\nCount=2\nPrefix=FLOWER\nClickRect=100 100 50 50\nPCount=2\n";
    hall.items = {"FLOWER1", "FLOWER11", "FLOWER2", "FLOWER22", "#N_PORT1", "#N_PORT2"};

    // The appointment book's page of 40 x 20, as the book's tests have it; its pictures do not
    // load on the null graph server, so its layer has neither picture nor brush, as the tests'
    // room without them.
    PuzzleData& book = all[room_class::kAppointmentBookRoom];
    book.name = "Book";
    book.sections = "[TeraPaint]\npagerect=100 100 40 20\npensize=7\npaintspeed=100\nmaxalpha=200\n"
                    "winpercent=0.5\nCursorName=COAL\n";
    book.items = {"PAINT_LAYER", "PIECE_OF_COAL", "HIDDEN_TEXT", "COAL"};

    // The bluebird's three animations: two frames flying in, one perched, two flying out.
    PuzzleData& green = all[room_class::kVillageGreenPuzzle];
    green.name = "Green";
    green.sections = "[BlueBird]\nBirdHideTime=0.1 0.1\nBirdStayTime=0.06 0.06\nLinePos=100 200 300 400\n"
                     "AnimationPrefix=BB_\nAnimations=BlueBirdAnimation1, BlueBirdAnimation2 BlueBirdAnimation3\n"
                     "[BlueBirdAnimation1]\nAnimations=IN1, IN2\n[BlueBirdAnimation2]\nAnimations=SIT\n"
                     "[BlueBirdAnimation3]\nAnimations=OUT1 OUT2\n";
    green.items = {"CATCH_BIRD", "BB_IN1", "BB_IN2", "BB_SIT", "BB_OUT1", "BB_OUT2"};

    // A class built later than this list still gets a room of its own.
    for (const char* key : GetBuiltPuzzleClasses())
        if (all[key].name.empty())
            all[key].name = std::string("Fuzz") + key;
    return all;
}

struct PuzzleRecordsSetup : SceneFuzzRoom {
    PuzzleRecordsSetup()
        : SceneFuzzRoom("puzzle_records_fuzz_")
    {
        RegisterPuzzleRooms();
        for (const auto& [key, room] : puzzleData()) {
            const std::string data = room.name + "/data/";
            const std::string language = room.name + "/language/";
            for (const std::string& sub : {data + "Images", language})
                std::filesystem::create_directories(folder + sub);
            write(data + "Images/_images.list", "");
            std::string objects, items;
            for (const std::string& item : room.items) {
                objects += "[o_" + item + "]\nClass=object\nX=10\nY=10\n";
                items += "[" + item + "]\nObject=o_" + item + "\nIsQuestItem=None\n";
            }
            write(data + "items.ini", items);
            write(language + "objects.ini", objects);
            if (!room.texts.empty())
                write(language + "room.txt", room.texts);
            for (const auto& [file, bytes] : room.files) {
                std::filesystem::create_directories(std::filesystem::path(folder + data + file).parent_path());
                write(data + file, bytes);
            }
            rooms[key] = {room.name, "[Room]\nClass=" + key + "\n" + room.sections};
        }
    }

    // A fresh room of the class: attached to a rooms manager that knows it alone (so the record's
    // references to its own items find them), configured with its data, loaded, initialised and
    // reset.
    std::unique_ptr<CRoomBase> make(const std::string& key)
    {
        std::unique_ptr<CRoomBase> room = CRoomsManager::CreateRoom(key, roomServices);
        if (!room)
            return room;
        const auto& [name, roomIni] = rooms.at(key);
        room->Attach(&roomsManager, nullptr, nullptr);
        aOptionsFile ini;
        ini.loadText(roomIni.c_str(), static_cast<u32>(roomIni.size()), "room.ini");
        room->Configure(name, folder + name + "/data/", folder + name + "/saved/", folder + name + "/language/", ini);
        game_testing::loadAll(hub);
        room->Init(nullptr, nullptr);
        room->Reset();
        roomsManager.rooms = {{name, room->GetItemManager()}};
        return room;
    }

    CGameIni settings;
    CRoomServices roomServices{services, settings, nullptr};
    game_testing::FakeRoomsManager roomsManager{roomServices};
    // By class: the room's name and room.ini.
    std::map<std::string, std::pair<std::string, std::string>> rooms;
};

PuzzleRecordsSetup& puzzleRecordsSetup()
{
    static PuzzleRecordsSetup instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PuzzleRecordsSetup& s = puzzleRecordsSetup();
    const auto classes = GetBuiltPuzzleClasses();
    if (size == 0 || classes.empty())
        return 0;
    const std::string key = classes[data[0] % classes.size()];
    std::unique_ptr<CRoomBase> room = s.make(key);
    check(room != nullptr);
    const std::vector<u8> before = savedPayload(*room);

    SaveLoadSystem system;
    aByteReader in(data + 1, size - 1);
    const bool loaded = room->LoadSelf(system, in);
    check(in.position() <= size - 1);
    check(in.failed() == !loaded);
    if (!loaded) {
        check(savedPayload(*room) == before);
        return 0;
    }
    const std::vector<u8> after = savedPayload(*room);
    std::unique_ptr<CRoomBase> again = s.make(key);
    aByteReader back(after.data(), after.size());
    check(again->LoadSelf(system, back));
    check(back.position() == after.size());
    check(savedPayload(*again) == after);
    return 0;
}
