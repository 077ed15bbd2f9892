// The story events of the demo investigations, each case's "_events.ini" read as plain ini data
// from the built demo data (as the events manager will read it: every section one event, the
// section's name its class): every section names one of the seventeen event classes and gives
// only keys its class reads, with every key its class requires and every event a name of its
// own; the first case's story uses every class; and every name an event gives is there where
// the game will look it up: the texts in the case's tables, the tip, the rooms and their items
// (built as the rooms build them), the personages and what they hand over, the dialogs'
// pictures, the ringtone, the comic's pages and music, the dockets and their new value, the
// personage's changed room text. Nothing is logged as a fault on the way.
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_options_file.h"
#include "demo_scene.h"
#include "room_files.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using game_testing::Lines;
using game_testing::listLines;

using game_testing::kCategories;
using game_testing::kInvestigations;

// The keys every event reads, in reading order.
const std::set<std::string> kBaseKeys = {"EventName", "Location", "NotInCloseUp", "AfterEvents", "BeforeEvents",
    "WinItemsList", "WaitCloseMessage", "ItemInInventory", "VisibilityItems", "Personage", "WaitContinue"};

// Each class: the keys it reads on top of the base keys, the keys it requires (base or own)
// and the base keys it does not use.
struct EventClass {
    const char* name;
    std::set<std::string> own, required, unused;
};
const EventClass kClasses[] = {
    {"EventBase", {}, {}, {}},
    {"ChangePersonages",
        {"QuitPersonages", "NewPersonages", "TextId", "LeftPersImage", "RightPersImage", "Ringtone", "IsGoToMap",
            "SendItemsList", "SendFinishedTasks"},
        {}, {}},
    {"NpcItemIdent", {"NPC_Image", "TextId", "ShowItem", "IsDelItem", "OpenItem"},
        {"NPC_Image", "TextId", "ItemInInventory", "ShowItem"}, {}},
    {"ShowMessage", {"TextId"}, {"TextId"}, {}},
    {"EventForItem", {"NPC_Image", "TextId", "HideItem", "ShowItem"}, {}, {}},
    {"ChangePersonageInfo", {"Item", "TypeInfo", "NewInfo"}, {"Item", "TypeInfo", "NewInfo"}, {"WaitCloseMessage"}},
    {"EventForComics", {"ComicsName", "ComicsMusic"}, {"ComicsName"}, {}},
    {"MagicStarsChanger", {"Items", "ShowStars"}, {"Items"}, {"Location", "NotInCloseUp", "WaitCloseMessage"}},
    {"JumpToRoom", {"JumpRoomName", "BackDisable", "MapDisable"}, {"JumpRoomName"}, {}},
    {"SearchFinish", {"IsGoToMap", "TextId"}, {"Location"}, {"NotInCloseUp"}},
    {"LocationFinish", {"DisableOnMap", "HideOnMap", "TextId"}, {"Location"}, {"NotInCloseUp"}},
    {"InvestigationWin", {"IsEndGame", "IsGoToMap"}, {}, {"Location", "NotInCloseUp", "Personage"}},
    {"InvestigationClose", {}, {}, {"Location", "NotInCloseUp", "Personage"}},
    {"BonusEvent", {"AddHints", "AddTime"}, {}, {}},
    {"TipEvent", {"ItemName", "TipText", "OnlyAddToList", "Disable"}, {"TipText"}, {}},
    {"ContinueEvent", {"ShowButton"}, {"ShowButton"}, {}},
    {"SwapEvidencesEvent", {"ItemFrom", "ItemTo", "NewAbout"}, {"ItemFrom", "ItemTo", "NewAbout"}, {}},
};

const EventClass* findClass(const std::string& name)
{
    for (const EventClass& c : kClasses)
        if (name == c.name)
            return &c;
    return nullptr;
}

// One event: its class and its keys in file order.
struct Event {
    std::string className;
    std::vector<std::pair<std::string, std::string>> keys;

    bool has(const std::string& key) const
    {
        return std::any_of(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
    }
    std::string value(const std::string& key) const
    {
        for (const auto& [name, text] : keys)
            if (name == key)
                return text;
        return {};
    }
    Lines list(const std::string& key) const
    {
        Lines out;
        aOptionsFile::splitList(out, value(key));
        return out;
    }
};

using game_testing::contains;

// The part of a "Room:Item" text before and after its first ':'.
std::pair<std::string, std::string> splitRef(const std::string& ref)
{
    const std::size_t colon = ref.find(':');
    return colon == std::string::npos ? std::pair{std::string(), ref} : std::pair{ref.substr(0, colon), ref.substr(colon + 1)};
}

// The names of a list file's entries without their extension and loading options.
Lines entryNames(const std::string& list)
{
    Lines names;
    for (const std::string& line : listLines(list))
        names.push_back(line.substr(0, line.find('.')));
    return names;
}

class EventsDataTest : public game_testing::DemoSceneTest {
protected:
    // The events of the case's "_events.ini", in file order.
    static std::vector<Event> events(const std::string& investigation)
    {
        const aOptionsFile ini(kInvestigations + investigation + "/_events.ini");
        std::vector<Event> out;
        for (const aOptionsFile::Section& section : ini.sections())
            out.push_back({section.name, section.keys});
        return out;
    }

    // The room's items as the room builds them (its folder's lists and the case's changes),
    // built once per test; null when no category folder holds the room.
    CSpyItemManager* roomItems(const std::string& investigation, const std::string& room)
    {
        auto& slot = m_rooms[room];
        if (slot)
            return slot.get();
        for (const char* category : kCategories) {
            const game_testing::RoomFolders folders(room, category);
            if (!file_isDirExist(folders.data))
                continue;
            game_testing::queueRoomFiles(hub, folders, room);
            game_testing::loadAll(hub);
            slot = std::make_unique<CSpyItemManager>(services);
            slot->CreateItems(nullptr, room, folders.data, kInvestigations + investigation + "/" + room + "/",
                folders.language + "objects.ini");
            slot->ResolveAll();
            return slot.get();
        }
        return nullptr;
    }

    // A "Room:Item" reference names a room of the case, or the location map every case shares,
    // and an item of that room; the item names in others (a room's "ROOM", a personage's task
    // tests) stand for themselves.
    void expectItem(const std::string& investigation, const std::string& ref, const Lines& standIns = {})
    {
        SCOPED_TRACE(ref);
        const auto [room, item] = splitRef(ref);
        ASSERT_TRUE(room == "GlobalMap" || contains(listLines(kInvestigations + investigation + "/_rooms.list"), room)) << room;
        if (contains(standIns, item))
            return;
        CSpyItemManager* items = roomItems(investigation, room);
        ASSERT_NE(items, nullptr) << room;
        EXPECT_TRUE(items->HasItem(item)) << item;
    }

    // An item name of some room of the case that goes into the inventory.
    bool isInventoryItem(const std::string& investigation, const std::string& name)
    {
        for (const std::string& room : listLines(kInvestigations + investigation + "/_rooms.list")) {
            CSpyItemManager* items = roomItems(investigation, room);
            if (items && items->HasItem(name) && items->GetItem(name)->IsInventoryItem())
                return true;
        }
        return false;
    }

private:
    std::map<std::string, std::unique_ptr<CSpyItemManager>> m_rooms;
};

// Each section is an event of one of the seventeen classes, giving only the keys its class
// reads (a key the class does not use would be read with a warning and never tested; one no
// class reads would be silently ignored), each once, with every key its class requires; each
// event has a name of its own, and the events it waits for are events of its file. The first
// case's story uses every class; every case can end (it is won and closed).
TEST_F(EventsDataTest, EverySectionIsAnEventClassWithTheKeysItsClassReads)
{
    const Lines investigations = listLines(kInvestigations + "_investigations.list");
    ASSERT_EQ(investigations, (Lines{"StoppedClock", "WrenLane"}));
    for (const std::string& investigation : investigations) {
        SCOPED_TRACE(investigation);
        ASSERT_TRUE(file_isExist(kInvestigations + investigation + "/_events.ini"));
        const std::vector<Event> all = events(investigation);
        ASSERT_FALSE(all.empty());
        std::set<std::string> classes, names;
        for (const Event& event : all) {
            SCOPED_TRACE(event.className + " " + event.value("EventName"));
            const EventClass* kind = findClass(event.className);
            ASSERT_NE(kind, nullptr);
            classes.insert(event.className);
            std::set<std::string> given;
            for (const auto& [key, value] : event.keys) {
                EXPECT_TRUE(given.insert(key).second) << key << " given twice";
                EXPECT_TRUE((kBaseKeys.count(key) != 0 && kind->unused.count(key) == 0) || kind->own.count(key) != 0) << key;
                EXPECT_FALSE(value.empty()) << key;
            }
            for (const std::string& key : kind->required)
                EXPECT_TRUE(event.has(key)) << key;
            const std::string name = event.value("EventName");
            EXPECT_FALSE(name.empty());
            EXPECT_TRUE(names.insert(name).second) << name << " named twice";
        }
        for (const Event& event : all)
            for (const char* key : {"AfterEvents", "BeforeEvents"})
                for (const std::string& name : event.list(key))
                    EXPECT_NE(names.count(name), 0u) << event.value("EventName") << " " << key << " " << name;
        EXPECT_EQ(classes.count("InvestigationWin"), 1u);
        EXPECT_EQ(classes.count("InvestigationClose"), 1u);
        if (investigation == investigations.front())
            EXPECT_EQ(classes.size(), std::size(kClasses));
    }
    EXPECT_EQ(logged(), Lines{});
}

// The rooms, items and personages the events name: the rooms are the case's, the items are
// items of those rooms as they are built (a win-item entry may be inverted with "!" and may test
// a personage's progress, "@Personage:Room:TASK" and the like), the personages are the case's,
// what the inventory must hold or hands over is an inventory item of the case, and what a
// personage's room text changes is the text of that room.
TEST_F(EventsDataTest, EveryRoomItemAndPersonageAnEventNamesExists)
{
    int references = 0;
    for (const std::string& investigation : listLines(kInvestigations + "_investigations.list")) {
        SCOPED_TRACE(investigation);
        const aOptionsFile settings(kInvestigations + investigation + "/_investigation.ini");
        Lines personages;
        settings.getList(personages, "Personages", "PersonagesList");
        const Lines rooms = listLines(kInvestigations + investigation + "/_rooms.list");
        for (const Event& event : events(investigation)) {
            SCOPED_TRACE(event.value("EventName"));
            for (const char* key : {"Location", "JumpRoomName"})
                if (event.has(key))
                    EXPECT_TRUE(contains(rooms, event.value(key))) << key;
            for (std::string entry : event.list("WinItemsList")) {
                if (entry[0] == '!')
                    entry.erase(0, 1);
                if (entry[0] == '@') {
                    const auto [personage, ref] = splitRef(entry.substr(1));
                    EXPECT_TRUE(contains(personages, personage)) << entry;
                    expectItem(investigation, ref, {"TASK", "ISPY", "OPTIONAL"});
                } else {
                    expectItem(investigation, entry);
                }
                ++references;
            }
            for (std::string entry : event.list("VisibilityItems")) {
                if (entry[0] == '!')
                    entry.erase(0, 1);
                expectItem(investigation, entry);
                ++references;
            }
            for (const char* key : {"ShowItem", "HideItem", "OpenItem"})
                if (event.has(key)) {
                    expectItem(investigation, event.value(key));
                    ++references;
                }
            for (const std::string& ref : event.list("Items")) {
                expectItem(investigation, ref);
                ++references;
            }
            if (event.has("Item")) {
                // A personage's info: of the room ("ROOM") or of one of its items.
                expectItem(investigation, event.value("Item"), {"ROOM"});
                const auto [room, item] = splitRef(event.value("Item"));
                if (item == "ROOM") {
                    EXPECT_TRUE(contains({"RoomTask", "FirstEnter", "EnterToRoom"}, event.value("TypeInfo")));
                    for (const char* category : kCategories) {
                        const std::string texts = "language:_Locations/" + std::string(category) + room + "/room.txt";
                        if (file_isExist(texts))
                            hub.GetTextTable().loadFile(texts, room);
                    }
                    EXPECT_NE(hub.GetTextTable().findString(event.value("NewInfo"), room), nullptr) << event.value("NewInfo");
                }
            }
            if (event.has("ItemInInventory"))
                EXPECT_TRUE(isInventoryItem(investigation, event.value("ItemInInventory"))) << event.value("ItemInInventory");
            // The tip's items are looked up in the room the event waits for.
            for (const std::string& name : event.list("ItemName")) {
                CSpyItemManager* items = roomItems(investigation, event.value("Location"));
                ASSERT_NE(items, nullptr) << "Location";
                EXPECT_TRUE(items->HasItem(name)) << name;
            }
            for (const char* key : {"Personage", "QuitPersonages", "NewPersonages"})
                for (const std::string& name : event.list(key))
                    EXPECT_TRUE(contains(personages, name)) << key << " " << name;
            // Transfers: "From:Item>To", the ":" before the ">".
            for (const std::string& transfer : event.list("SendItemsList")) {
                const std::size_t colon = transfer.find(':'), arrow = transfer.find('>');
                ASSERT_TRUE(colon != std::string::npos && arrow != std::string::npos && colon < arrow) << transfer;
                EXPECT_TRUE(contains(personages, transfer.substr(0, colon))) << transfer;
                EXPECT_TRUE(contains(personages, transfer.substr(arrow + 1))) << transfer;
                EXPECT_TRUE(isInventoryItem(investigation, transfer.substr(colon + 1, arrow - colon - 1))) << transfer;
            }
        }
    }
    EXPECT_GT(references, 10);
    EXPECT_EQ(logged(), Lines{});
}

// The texts, the tip, the pictures, the sound, the comic and the dockets the events name: each
// TextId is a text of the case's tables (its own and the texts every case shares) under the
// case's name; the tip is a tip of the game's tips with its text there too; the dialogs'
// pictures are the game's ungrouped ones; the ringtone an ungrouped sound; the comic has at
// least two pages in the language's comics and its music is a track of the playlist; the
// swapped dockets are thumbnails of the docket album, and the new value one of its texts.
TEST_F(EventsDataTest, EveryTextPictureSoundComicTipAndDocketAnEventNamesExists)
{
    const Lines pictures = [] {
        Lines names = entryNames("images:_images.list");
        for (const std::string& name : entryNames("language:Images/_images.list"))
            names.push_back(name);
        return names;
    }();
    const Lines sounds = entryNames("sounds:_sounds.list");
    const Lines tracks = entryNames("music:playlist.txt");
    aOptionsFile tips("gamedata:tips.ini");
    aLocaleServer& texts = hub.GetTextTable();
    texts.loadFile("language:_Locations/Global/InvDockets/room.txt", "InvDockets");
    int named = 0;
    for (const std::string& investigation : listLines(kInvestigations + "_investigations.list")) {
        SCOPED_TRACE(investigation);
        const aOptionsFile settings(kInvestigations + investigation + "/_investigation.ini");
        const bool own = settings.isExist("Main", "InternalLanguage") && settings.getValue("Main", "InternalLanguage") == "English";
        texts.loadFile("language:Text/Inv_common.txt", investigation);
        texts.loadFile(own ? kInvestigations + investigation + "/Locale/investigation.txt"
                           : "language:_Investigations/" + investigation + "/investigation.txt",
            investigation);
        for (const Event& event : events(investigation)) {
            SCOPED_TRACE(event.value("EventName"));
            if (event.has("TextId")) {
                const std::u16string* text = texts.findString(event.value("TextId"), investigation);
                ASSERT_NE(text, nullptr) << event.value("TextId");
                EXPECT_FALSE(text->empty());
                ++named;
            }
            if (event.has("TipText")) {
                EXPECT_TRUE(tips.selectSection(event.value("TipText"))) << event.value("TipText");
                EXPECT_NE(texts.findString(event.value("TipText"), investigation), nullptr) << event.value("TipText");
            }
            for (const char* key : {"NPC_Image", "LeftPersImage", "RightPersImage"})
                if (event.has(key))
                    EXPECT_TRUE(contains(pictures, event.value(key))) << key;
            if (event.has("Ringtone"))
                EXPECT_TRUE(contains(sounds, event.value("Ringtone")));
            if (event.has("ComicsName")) {
                for (const char* page : {"_p1.jpg", "_p2.jpg"})
                    EXPECT_TRUE(file_isExist("language:Comics/" + event.value("ComicsName") + page)) << page;
                // "Group:Name", or the name alone in the empty group: the playlist's.
                const auto [group, track] = splitRef(event.value("ComicsMusic"));
                EXPECT_EQ(group, "");
                EXPECT_TRUE(contains(tracks, track)) << track;
            }
            if (event.className == "SwapEvidencesEvent") {
                CSpyItemManager* album = roomItems(investigation, "InvDockets");
                ASSERT_NE(album, nullptr);
                EXPECT_TRUE(album->HasItem("ICO_" + event.value("ItemFrom")));
                EXPECT_TRUE(album->HasItem("ICO_" + event.value("ItemTo")));
                EXPECT_NE(texts.findString(event.value("NewAbout"), "InvDockets"), nullptr) << event.value("NewAbout");
            }
        }
    }
    EXPECT_GT(named, 5);
    EXPECT_EQ(logged(), Lines{});
}

// The rose garden of "Ashes at Wren Lane" is an aside: its message waits for the garden's
// completion item there, no event waits for it, and the case is won by the letter alone, as
// before the garden was added. It follows the case's own four events, so that they keep their
// places in a save, and keeps its own place behind them (the asides added later follow it).
TEST_F(EventsDataTest, TheRoseGardenIsAnAsideTheCaseDoesNotWaitFor)
{
    const std::vector<Event> all = events("WrenLane");
    ASSERT_GT(all.size(), 4u);
    const Event& garden = all[4];
    EXPECT_EQ(garden.className, "ShowMessage");
    EXPECT_EQ(garden.value("EventName"), "GardenBloomed");
    EXPECT_EQ(garden.value("Location"), "RoseGarden");
    EXPECT_EQ(garden.list("WinItemsList"), Lines{"RoseGarden:GAME_COMPLETE"});
    EXPECT_FALSE(garden.has("AfterEvents") || garden.has("BeforeEvents"));
    for (const Event& event : all) {
        SCOPED_TRACE(event.value("EventName"));
        EXPECT_FALSE(contains(event.list("AfterEvents"), "GardenBloomed"));
        if (event.className == "InvestigationWin") {
            EXPECT_EQ(event.list("AfterEvents"), Lines{"LetterRead"});
        }
    }
    CSpyItemManager* items = roomItems("WrenLane", "RoseGarden");
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->HasItem("GAME_COMPLETE"));
    EXPECT_EQ(items->GetItem("GAME_COMPLETE")->GetWinCondition(), "Examine");
    EXPECT_FALSE(items->GetItem("GAME_COMPLETE")->IsVisible());
    EXPECT_EQ(logged(), Lines{});
}

// The puzzle rooms off the parlour and the maze behind the garden are asides too: each message
// waits for its room's completion item (or, in a room that shows none, for every item the room
// shows once done), no event waits for it, and each comes behind the garden's, so that every
// event before it keeps its place in a save.
struct PuzzleAside {
    const char* event;
    const char* room;
    // The items waited for, separated by blanks.
    const char* items;
};

class PuzzleAsideTest : public EventsDataTest, public ::testing::WithParamInterface<PuzzleAside> {};

TEST_P(PuzzleAsideTest, IsAnAsideAfterTheGardenTheCaseDoesNotWaitFor)
{
    const PuzzleAside aside = GetParam();
    const std::vector<Event> all = events("WrenLane");
    const auto at = std::find_if(all.begin(), all.end(), [&](const Event& e) { return e.value("EventName") == aside.event; });
    ASSERT_NE(at, all.end());
    EXPECT_GT(at - all.begin(), 4);
    EXPECT_EQ(at->className, "ShowMessage");
    EXPECT_EQ(at->value("Location"), aside.room);
    Lines winItems, refs;
    aOptionsFile::splitList(winItems, aside.items);
    for (const std::string& item : winItems)
        refs.push_back(std::string(aside.room) + ":" + item);
    EXPECT_EQ(at->list("WinItemsList"), refs);
    EXPECT_FALSE(at->has("AfterEvents") || at->has("BeforeEvents"));
    for (const Event& event : all) {
        SCOPED_TRACE(event.value("EventName"));
        EXPECT_FALSE(contains(event.list("AfterEvents"), aside.event));
    }
    CSpyItemManager* items = roomItems("WrenLane", aside.room);
    ASSERT_NE(items, nullptr);
    for (const std::string& item : winItems) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(items->HasItem(item));
        EXPECT_EQ(items->GetItem(item)->GetWinCondition(), "Examine");
        EXPECT_FALSE(items->GetItem(item)->IsVisible());
    }
    EXPECT_EQ(logged(), Lines{});
}

// The old rose bed behind the garden is an aside as well, but its room shows no completion item:
// its message waits for Dr. Orvek's task there, which is the last beetle to fly away, the name
// "BTLCOUNT1" the room hands him; his script for that name is what ends it. No other event waits
// for it.
TEST_F(EventsDataTest, TheRoseBedIsAnAsideThatWaitsForOrveksTaskThereTheLastBeetleGone)
{
    const std::vector<Event> all = events("WrenLane");
    const auto found = std::find_if(all.begin(), all.end(), [](const Event& e) { return e.value("EventName") == "BeetlesGone"; });
    ASSERT_NE(found, all.end());
    const Event& bed = *found;
    EXPECT_EQ(bed.className, "ShowMessage");
    EXPECT_EQ(bed.value("Location"), "RoseBed");
    EXPECT_EQ(bed.list("WinItemsList"), Lines{"@Orvek:RoseBed:TASK"});
    EXPECT_FALSE(bed.has("AfterEvents") || bed.has("BeforeEvents"));
    for (const Event& event : all)
        EXPECT_FALSE(contains(event.list("AfterEvents"), "BeetlesGone")) << event.value("EventName");
    const aOptionsFile orvek(kInvestigations + "WrenLane/RoseBed/Orvek.ai");
    EXPECT_EQ(orvek.getValue("ROOM", "QuestItemsToFind"), "BTLCOUNT1");
    ASSERT_TRUE(orvek.isExist("BTLCOUNT1", "ChangeItemInfoAtPick"));
    // The name is the room's to hand over, no item of it: nothing in the room is found instead.
    CSpyItemManager* items = roomItems("WrenLane", "RoseBed");
    ASSERT_NE(items, nullptr);
    EXPECT_FALSE(items->HasItem("BTLCOUNT1"));
    EXPECT_EQ(logged(), Lines{});
}

// The morning paper's word game is an aside whose message waits for its stamp, which comes only
// once words are written on the page (three at least, its task says, or Solve's): the message
// speaks of words written there, never of a page nobody wrote in, as the paper's own first note
// says it was before the player took it up.
TEST_F(EventsDataTest, TheWordGamesMessageDoesNotSayNoWordWasWrittenIn)
{
    const std::vector<Event> all = events("WrenLane");
    const auto found = std::find_if(all.begin(), all.end(), [](const Event& e) { return e.value("EventName") == "WordsFound"; });
    ASSERT_NE(found, all.end());
    EXPECT_EQ(found->list("WinItemsList"), Lines{"Newspaper:COMPLETE"});
    aLocaleServer& texts = hub.GetTextTable();
    texts.loadFile("language:_Investigations/WrenLane/investigation.txt", "WrenLane");
    const std::u16string* shown = texts.findString(found->value("TextId"), "WrenLane");
    ASSERT_NE(shown, nullptr);
    std::u16string text = *shown;
    for (char16_t& c : text)
        c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    EXPECT_NE(text.find(u"word"), std::u16string::npos);
    for (const char16_t* denial : {u"not one", u"never", u"nothing", u"no word", u"not a word"})
        EXPECT_EQ(text.find(denial), std::u16string::npos) << std::string(denial, denial + std::char_traits<char16_t>::length(denial));
    EXPECT_EQ(logged(), Lines{});
}

// The notice board on the street is an aside with no completion item: its message waits for
// every notice the board pins, which are exactly the board items its room pairs the carried
// notices with. Each of them is hidden at the start and won once shown. No event waits for it,
// and it keeps the places of the events before it.
TEST_F(EventsDataTest, TheNoticeBoardIsAnAsideThatWaitsForEveryNoticeItPins)
{
    const std::vector<Event> all = events("WrenLane");
    const auto found = std::find_if(all.begin(), all.end(), [](const Event& e) { return e.value("EventName") == "NoticesPinned"; });
    ASSERT_NE(found, all.end());
    EXPECT_GT(found - all.begin(), 4);
    EXPECT_EQ(found->className, "ShowMessage");
    EXPECT_EQ(found->value("Location"), "NoticeBoard");
    EXPECT_FALSE(found->has("AfterEvents") || found->has("BeforeEvents"));
    for (const Event& event : all)
        EXPECT_FALSE(contains(event.list("AfterEvents"), "NoticesPinned")) << event.value("EventName");

    const aOptionsFile room("gamedata:_Locations/Puzzles/NoticeBoard/room.ini");
    std::set<std::string> pinned;
    for (const aOptionsFile::Section& section : room.sections())
        if (section.name == "ScreenInventaryPair")
            for (const auto& [carried, board] : section.keys)
                pinned.insert("NoticeBoard:" + board);
    const Lines tested = found->list("WinItemsList");
    EXPECT_EQ(std::set<std::string>(tested.begin(), tested.end()), pinned);
    EXPECT_EQ(tested.size(), 4u);

    CSpyItemManager* items = roomItems("WrenLane", "NoticeBoard");
    ASSERT_NE(items, nullptr);
    for (const std::string& ref : tested) {
        SCOPED_TRACE(ref);
        const std::string item = splitRef(ref).second;
        ASSERT_TRUE(items->HasItem(item));
        EXPECT_EQ(items->GetItem(item)->GetWinCondition(), "Examine");
        EXPECT_FALSE(items->GetItem(item)->IsVisible());
    }
    EXPECT_EQ(logged(), Lines{});
}

// The police station off the street is an aside with no completion item either: its message
// waits for every flag of the constable's map to stand in its ring, that is for each item the
// room's flag table shows once its flag is pinned, in the table's order; each is won once seen
// and hidden until then. No other event waits for it.
TEST_F(EventsDataTest, ThePoliceStationIsAnAsideThatWaitsForEveryFlagItsTableShows)
{
    const std::vector<Event> all = events("WrenLane");
    const auto found = std::find_if(all.begin(), all.end(), [](const Event& e) { return e.value("EventName") == "ReportsPinned"; });
    ASSERT_NE(found, all.end());
    EXPECT_GT(found - all.begin(), 4);
    EXPECT_EQ(found->className, "ShowMessage");
    EXPECT_EQ(found->value("Location"), "PoliceStation");
    EXPECT_FALSE(found->has("AfterEvents") || found->has("BeforeEvents"));
    for (const Event& event : all)
        EXPECT_FALSE(contains(event.list("AfterEvents"), "ReportsPinned")) << event.value("EventName");
    const aOptionsFile room("gamedata:_Locations/Puzzles/PoliceStation/room.ini");
    Lines shown;
    for (const aOptionsFile::Section& section : room.sections())
        if (section.name == "StickOptions")
            for (const auto& [stick, value] : section.keys) {
                Lines pair;
                aOptionsFile::splitList(pair, value);
                ASSERT_EQ(pair.size(), 2u) << stick;
                shown.push_back("PoliceStation:" + pair[0]);
            }
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(found->list("WinItemsList"), shown);
    CSpyItemManager* items = roomItems("WrenLane", "PoliceStation");
    ASSERT_NE(items, nullptr);
    for (const std::string& ref : shown) {
        const std::string item = splitRef(ref).second;
        ASSERT_TRUE(items->HasItem(item)) << item;
        EXPECT_EQ(items->GetItem(item)->GetWinCondition(), "Examine") << item;
        EXPECT_FALSE(items->GetItem(item)->IsVisible()) << item;
    }
    EXPECT_EQ(logged(), Lines{});
}

// The vicar's garage off the street hangs its linen only once it has its line, and hands each
// piece hung to Dr. Orvek as "#N_LINENCOUNT" and the number still to hang: its message waits for
// his task there, which is the last piece, "#N_LINENCOUNT1", and his script for that name. The
// names are no items of the room; no other event waits for it.
TEST_F(EventsDataTest, TheVicarsGarageIsAnAsideThatWaitsForOrveksTaskThereTheLastLinenHung)
{
    const std::vector<Event> all = events("WrenLane");
    const auto found = std::find_if(all.begin(), all.end(), [](const Event& e) { return e.value("EventName") == "LinenHung"; });
    ASSERT_NE(found, all.end());
    EXPECT_GT(found - all.begin(), 4);
    EXPECT_EQ(found->className, "ShowMessage");
    EXPECT_EQ(found->value("Location"), "VicarsGarage");
    EXPECT_EQ(found->list("WinItemsList"), Lines{"@Orvek:VicarsGarage:TASK"});
    EXPECT_FALSE(found->has("AfterEvents") || found->has("BeforeEvents"));
    for (const Event& event : all)
        EXPECT_FALSE(contains(event.list("AfterEvents"), "LinenHung")) << event.value("EventName");
    const aOptionsFile orvek(kInvestigations + "WrenLane/VicarsGarage/Orvek.ai");
    EXPECT_EQ(orvek.getValue("ROOM", "QuestItemsToFind"), "#N_LINENCOUNT1");
    ASSERT_TRUE(orvek.isExist("#N_LINENCOUNT1", "ChangeItemInfoAtPick"));
    CSpyItemManager* items = roomItems("WrenLane", "VicarsGarage");
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(items->HasItem("LINEN_SET"));
    EXPECT_FALSE(items->HasItem("#N_LINENCOUNT1"));
    EXPECT_EQ(logged(), Lines{});
}

// The bird table on the green shows no completion item either: it hands each bird counted to Dr.
// Orvek as "#H_BIRDCOUNT" and the number still to count, from 5 down, and its message waits for
// his task there, which is the last, "#H_BIRDCOUNT1". He has a script for every count (each
// moves his task on, the last changes his note on coming back); the names are no items of the
// room, whose flag BIRD_PUZZLE, without which no bird counts, is there and hidden. No other event
// waits for it.
TEST_F(EventsDataTest, TheBirdTableIsAnAsideThatWaitsForOrveksTaskThereTheLastBirdCounted)
{
    const std::vector<Event> all = events("WrenLane");
    const auto found = std::find_if(all.begin(), all.end(), [](const Event& e) { return e.value("EventName") == "BirdsFed"; });
    ASSERT_NE(found, all.end());
    EXPECT_GT(found - all.begin(), 4);
    EXPECT_EQ(found->className, "ShowMessage");
    EXPECT_EQ(found->value("Location"), "BirdTable");
    EXPECT_EQ(found->list("WinItemsList"), Lines{"@Orvek:BirdTable:TASK"});
    EXPECT_FALSE(found->has("AfterEvents") || found->has("BeforeEvents"));
    for (const Event& event : all)
        EXPECT_FALSE(contains(event.list("AfterEvents"), "BirdsFed")) << event.value("EventName");
    const aOptionsFile orvek(kInvestigations + "WrenLane/BirdTable/Orvek.ai");
    EXPECT_EQ(orvek.getValue("ROOM", "QuestItemsToFind"), "#H_BIRDCOUNT1");
    CSpyItemManager* items = roomItems("WrenLane", "BirdTable");
    ASSERT_NE(items, nullptr);
    for (int n = 5; n >= 1; --n) {
        const std::string count = "#H_BIRDCOUNT" + std::to_string(n);
        EXPECT_TRUE(orvek.isExist(count, "ChangeItemInfoAtPick")) << count;
        EXPECT_FALSE(items->HasItem(count)) << count;
    }
    ASSERT_TRUE(items->HasItem("BIRD_PUZZLE"));
    EXPECT_FALSE(items->GetItem("BIRD_PUZZLE")->IsVisible());
    EXPECT_EQ(logged(), Lines{});
}

// The manor's portrait hall shows no completion item either: it hands each flower set in its vase
// to Dr. Orvek as "#N_FLOWER_COUNT_" and the number still to set, from its Count (3) down, and its
// message waits for his task there, which is the last, "#N_FLOWER_COUNT_1". He has a script for
// every count; the names are no items of the room, whose three flowers and their twins in the
// vase are. Every sitter of its great frame starts hidden, so that the one the room hangs is any
// of them. The hints' detector and replacement of the case's room_ext.ini are items of the room
// shown from the start, so that its hints have somewhere to point. No other event waits for it.
TEST_F(EventsDataTest, ThePortraitHallIsAnAsideThatWaitsForOrveksTaskThereTheLastFlowerSetIn)
{
    const std::vector<Event> all = events("WrenLane");
    const auto found = std::find_if(all.begin(), all.end(), [](const Event& e) { return e.value("EventName") == "FlowersBack"; });
    ASSERT_NE(found, all.end());
    EXPECT_GT(found - all.begin(), 4);
    EXPECT_EQ(found->className, "ShowMessage");
    EXPECT_EQ(found->value("Location"), "PortraitHall");
    EXPECT_EQ(found->list("WinItemsList"), Lines{"@Orvek:PortraitHall:TASK"});
    EXPECT_FALSE(found->has("AfterEvents") || found->has("BeforeEvents"));
    for (const Event& event : all)
        EXPECT_FALSE(contains(event.list("AfterEvents"), "FlowersBack")) << event.value("EventName");
    const aOptionsFile orvek(kInvestigations + "WrenLane/PortraitHall/Orvek.ai");
    EXPECT_EQ(orvek.getValue("ROOM", "QuestItemsToFind"), "#N_FLOWER_COUNT_1");
    const aOptionsFile room("gamedata:_Locations/Puzzles/PortraitHall/room.ini");
    ASSERT_EQ(room.getValue("FlowersOptions", "Count"), "3");
    ASSERT_EQ(room.getValue("FlowersOptions", "Prefix"), "FLOWER");
    ASSERT_EQ(room.getValue("FlowersOptions", "PCount"), "3");
    CSpyItemManager* items = roomItems("WrenLane", "PortraitHall");
    ASSERT_NE(items, nullptr);
    for (int n = 3; n >= 1; --n) {
        const std::string i = std::to_string(n), count = "#N_FLOWER_COUNT_" + i;
        SCOPED_TRACE(i);
        EXPECT_TRUE(orvek.isExist(count, "ChangeItemInfoAtPick"));
        EXPECT_FALSE(items->HasItem(count));
        ASSERT_TRUE(items->HasItem("FLOWER" + i) && items->HasItem("FLOWER" + i + i));
        EXPECT_TRUE(items->GetItem("FLOWER" + i)->IsVisible());
        EXPECT_FALSE(items->GetItem("FLOWER" + i + i)->IsVisible());
        ASSERT_TRUE(items->HasItem("#N_PORT" + i));
        EXPECT_FALSE(items->GetItem("#N_PORT" + i)->IsVisible());
    }
    aOptionsFile extension(kInvestigations + "WrenLane/PortraitHall/room_ext.ini");
    ASSERT_TRUE(extension.selectSection("HintIF"));
    const auto [detectorRoom, detector] = splitRef(extension.getValue("HintIF", "detector"));
    EXPECT_EQ(detectorRoom, "PortraitHall");
    for (const std::string& shown : {detector, extension.getValue("HintIF", "replace_to")}) {
        ASSERT_TRUE(items->HasItem(shown)) << shown;
        EXPECT_TRUE(items->GetItem(shown)->IsVisible()) << shown;
    }
    EXPECT_EQ(extension.getValue("HintIF", "replace_from"), "#N_FLOWER_COUNT_1");
    EXPECT_EQ(logged(), Lines{});
}

// The wall of cuckoo clocks in the parlour is an aside too, but the room has no completion item:
// its message waits for the three things the clocks' cuckoos guard to have been taken, each won
// when it is. They are the room's detectors, handed out by the catches in the event's order, and
// its win list, without which no cuckoo would come out; each is hidden until a catch drops it,
// and taken as a docket of the evidence album (its reading shown, then kept in the album, so that
// it has a use target and a click takes it). No other event waits for it.
TEST_F(EventsDataTest, TheCuckooClocksAreAnAsideThatWaitsForWhatTheirCuckoosGuardToBeTaken)
{
    const Lines things{"BRASS_KEY", "ROLLED_NOTE", "TRAIN_TICKET"};
    const std::vector<Event> all = events("WrenLane");
    const auto found = std::find_if(all.begin(), all.end(), [](const Event& e) { return e.value("EventName") == "CuckoosEmptied"; });
    ASSERT_NE(found, all.end());
    EXPECT_GT(found - all.begin(), 4);
    EXPECT_EQ(found->className, "ShowMessage");
    EXPECT_EQ(found->value("Location"), "Cuckoos");
    Lines waitedFor;
    for (const std::string& thing : things)
        waitedFor.push_back("Cuckoos:" + thing);
    EXPECT_EQ(found->list("WinItemsList"), waitedFor);
    EXPECT_FALSE(found->has("AfterEvents") || found->has("BeforeEvents"));
    for (const Event& event : all)
        EXPECT_FALSE(contains(event.list("AfterEvents"), "CuckoosEmptied")) << event.value("EventName");

    aOptionsFile room("gamedata:_Locations/Puzzles/Cuckoos/room.ini");
    ASSERT_TRUE(room.selectSection("Options"));
    Lines detectors;
    room.getKeyList(detectors, "listOfDetectors");
    EXPECT_EQ(detectors, things);
    aOptionsFile extension(kInvestigations + "WrenLane/Cuckoos/room_ext.ini");
    ASSERT_TRUE(extension.selectSection("Options"));
    Lines winList;
    extension.getKeyList(winList, "winItems");
    EXPECT_EQ(winList, things);

    const aOptionsFile orvek(kInvestigations + "WrenLane/Cuckoos/Orvek.ai");
    CSpyItemManager* items = roomItems("WrenLane", "Cuckoos");
    ASSERT_NE(items, nullptr);
    for (const std::string& thing : things) {
        SCOPED_TRACE(thing);
        ASSERT_TRUE(items->HasItem(thing));
        CSpyItem* item = items->GetItem(thing);
        EXPECT_TRUE(item->IsInventoryItem());
        EXPECT_EQ(item->GetWinCondition(), "InInventory");
        EXPECT_FALSE(item->IsVisible());
        EXPECT_EQ(orvek.getValue(thing, "ClickUse"), "INVDOCKET");
        EXPECT_EQ(orvek.getValue(thing, "UseTo"), "NONE");
    }
    EXPECT_EQ(logged(), Lines{});
}

// The manor's hedge on the green shows no completion item of its class either: its message waits
// for the ferry lantern in the hedge's hollow, which is unlocked, and won, once every shoot grown
// out over it is hidden, that is once the room has let the last of them fall away. The shoots of
// its group are exactly the branches the room cuts (Prefix and Count of its options), so that
// none is left over the lantern, or missing from the group, to win before the last is cut. No
// other event waits for it.
TEST_F(EventsDataTest, TheManorHedgeIsAnAsideThatWaitsForItsLanternUncoveredByTheLastShootCut)
{
    const std::vector<Event> all = events("WrenLane");
    const auto found = std::find_if(all.begin(), all.end(), [](const Event& e) { return e.value("EventName") == "HedgeCleared"; });
    ASSERT_NE(found, all.end());
    EXPECT_GT(found - all.begin(), 4);
    EXPECT_EQ(found->className, "ShowMessage");
    EXPECT_EQ(found->value("Location"), "ManorHedge");
    EXPECT_EQ(found->list("WinItemsList"), Lines{"ManorHedge:LANTERN"});
    EXPECT_FALSE(found->has("AfterEvents") || found->has("BeforeEvents"));
    for (const Event& event : all)
        EXPECT_FALSE(contains(event.list("AfterEvents"), "HedgeCleared")) << event.value("EventName");

    aOptionsFile room("gamedata:_Locations/Puzzles/ManorHedge/room.ini");
    ASSERT_TRUE(room.selectSection("VetkaOptions"));
    const int count = std::atoi(room.getKey("Count").c_str());
    const std::string prefix = room.getKey("Prefix");
    ASSERT_GT(count, 0);
    CSpyItemManager* items = roomItems("WrenLane", "ManorHedge");
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->HasItem("LANTERN"));
    CSpyItem* lantern = items->GetItem("LANTERN");
    EXPECT_EQ(lantern->GetWinCondition(), "Unlocked");
    const CSpyItemManager::ItemQueue* shoots = items->GetGroup("Shoots");
    ASSERT_NE(shoots, nullptr);
    Lines members, branches;
    for (const CSpyItem* shoot : *shoots)
        members.push_back(shoot->GetName());
    for (int i = 1; i <= count; ++i)
        branches.push_back(prefix + (i < 10 ? "0" : "") + std::to_string(i));
    EXPECT_EQ(members, branches);
    // Shown, then hidden one by one: the lantern comes free with the last and not before.
    for (CSpyItem* shoot : *shoots) {
        EXPECT_TRUE(shoot->IsVisible()) << shoot->GetName();
        EXPECT_FALSE(lantern->IsApplied()) << shoot->GetName();
        shoot->SetVisible(false);
    }
    EXPECT_TRUE(lantern->IsApplied());
    EXPECT_EQ(logged(), Lines{});
}

// The ring of standing stones on the green is an aside too, with no completion item of its own:
// its message waits for the brass seal at the king stone's foot to be taken. The seal lies in
// sight from the start, an inventory item won once taken, taken with a click (its use target none,
// so that it is kept out of the strip) but only while the owl's closing eyes show: with them
// hidden, as the room starts, it is held; shown, it is free. No other event waits for it.
TEST_F(EventsDataTest, TheStoneCircleIsAnAsideThatWaitsForTheSealTakenWhileTheOwlsEyesAreShut)
{
    const std::vector<Event> all = events("WrenLane");
    const auto found = std::find_if(all.begin(), all.end(), [](const Event& e) { return e.value("EventName") == "SealFound"; });
    ASSERT_NE(found, all.end());
    EXPECT_GT(found - all.begin(), 4);
    EXPECT_EQ(found->className, "ShowMessage");
    EXPECT_EQ(found->value("Location"), "StoneCircle");
    EXPECT_EQ(found->list("WinItemsList"), Lines{"StoneCircle:SEAL"});
    EXPECT_FALSE(found->has("AfterEvents") || found->has("BeforeEvents"));
    for (const Event& event : all)
        EXPECT_FALSE(contains(event.list("AfterEvents"), "SealFound")) << event.value("EventName");

    const aOptionsFile orvek(kInvestigations + "WrenLane/StoneCircle/Orvek.ai");
    EXPECT_EQ(orvek.getValue("SEAL", "UseTo"), "NONE");
    EXPECT_FALSE(orvek.getValue("SEAL", "BadUse").empty());
    CSpyItemManager* items = roomItems("WrenLane", "StoneCircle");
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->HasItem("SEAL") && items->HasItem("EYE_CLOSE"));
    CSpyItem* seal = items->GetItem("SEAL");
    CSpyItem* eyesClosing = items->GetItem("EYE_CLOSE");
    EXPECT_TRUE(seal->IsInventoryItem());
    EXPECT_EQ(seal->GetWinCondition(), "InInventory");
    EXPECT_TRUE(seal->IsVisible());
    EXPECT_FALSE(eyesClosing->IsVisible());
    EXPECT_FALSE(seal->IsApplied());
    eyesClosing->SetVisible(true);
    EXPECT_TRUE(seal->IsApplied());
    eyesClosing->SetVisible(false);
    EXPECT_FALSE(seal->IsApplied());
    EXPECT_EQ(logged(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(WrenLane, PuzzleAsideTest,
    ::testing::Values(PuzzleAside{"WordsFound", "Newspaper", "COMPLETE"},
        PuzzleAside{"TilesOpened", "PuzzleBox", "CALLING_CARD"},
        PuzzleAside{"InvitationRead", "Invitation", "ASSEMBLE_COMPLETE"},
        PuzzleAside{"MazeSolved", "HedgeMaze", "GAME_COMPLETED"}, PuzzleAside{"ShrineOpened", "Shrine", "GAME_COMPLETED"},
        PuzzleAside{"ShedAshes", "ShedDoor", "GAMECOMPLETE"},
        PuzzleAside{"LettersSorted", "PostOffice", "WREN_SORTED MILL_SORTED CHURCH_SORTED"},
        PuzzleAside{"TableLaid", "TeaRoom", "SAUCERR TRIVETT PLATEE DOILYY"},
        PuzzleAside{"AtticTidied", "Attic", "TRUNK_SET TEA_CHEST_SET HATBOX_SET CRATE_SET"},
        PuzzleAside{"FirefliesCaught", "Fireflies", "CAUGHT1 CAUGHT2 CAUGHT3 CAUGHT4 CAUGHT5 CAUGHT6"},
        PuzzleAside{"PinsPutBack", "SewingBasket", "IN_NEEDLE IN_RED IN_BLUE IN_PEARL IN_HATPIN"},
        PuzzleAside{"BustsMended", "VillageHall", "MINUTE_BOOK"}, PuzzleAside{"ChimneyStopped", "NumberNine", "BRICK_SET"},
        PuzzleAside{"CatMended", "CeramicCat", "ASSEMBLE_COMPLETE"}, PuzzleAside{"FaxReceived", "FaxMachine", "GAME_COMPLETE"},
        PuzzleAside{"NotesStruck", "CrowsNotes", "COMPLETE"}, PuzzleAside{"PillarBoxOpened", "PillarBox", "COMPLETE"},
        PuzzleAside{"WicketOpened", "HedgeDoor", "GAME_COMPLETE"}, PuzzleAside{"BookRubbed", "AppointmentBook", "HIDDEN_TEXT"},
        PuzzleAside{"FountainRuns", "Fountain", "REPAIR_FOUNTAIN"}, PuzzleAside{"CoffeeMade", "JailCell", "#N_WITH_COFFE_IN"},
        PuzzleAside{"BluebirdCaught", "Bluebird", "CATCH_BIRD"},
        PuzzleAside{"PlatesHung", "ScoreBoard", "PLATE11 PLATE22 PLATE33"},
        PuzzleAside{"WindowMended", "ChapelWindow", "PANE1 PANE2 PANE3 PANE4 ROUNDEL"},
        PuzzleAside{"PortraitUncovered", "HiddenPortrait", "NOTE"},
        PuzzleAside{"HotHouseTended", "HotHouse", "GERANIUM_BLOOM SEEDLINGS TIN_BOX"}),
    [](const ::testing::TestParamInfo<PuzzleAside>& info) { return std::string(info.param.event); });

} // namespace
