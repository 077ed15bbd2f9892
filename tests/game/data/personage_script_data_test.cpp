// The personage scripts (".ai") of the demo investigations as built into the game's home folder,
// read where the personages manager reads them: each personage's file of the location map's
// folder "GlobalMap.AI/" (for the map), of each room folder of the investigation (for that
// room) and of the investigation folder (for the case). Every section and key is one the
// personage reads; every text id is in the text table it is looked up in (the room's, the map's,
// the evidence album's for a docket's value, the case's); every item named is an item of its
// room (or a name its puzzle hands the personage, picked through the script); a use target
// accepts the item used on it and a self-use item is one a click works;
// every line a task list can show has its text; and every change entry names a personage, room,
// item and type that exist. Together the scripts use every key and every special value a
// personage reads, and every form of change entry.
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"
#include "room_files.h"
#include "demo_scene.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/interface/find_list_view.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"
#include "spygame/scene/spy_item_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using game_testing::listLines;

using game_testing::Lines;

using game_testing::kCategories;
using game_testing::kInvestigations;
const std::string kMap = "GlobalMap";
const std::string kCards = "InvCards";
// The evidence album every case's dockets go to: the game takes the room of this name.
const std::string kDockets = "InvDockets";
const std::string kSelf = "ONESELF";
const std::string kNowhere = "NONE";

// What a personage reads from each kind of section.
const std::set<std::string> kInvestigationKeys = {"InvTask", "MustClickItems", "MustUseItems", "EvidencesToFind"};
const std::set<std::string> kRoomKeys = {"FirstEnter", "EnterToRoom", "RoomTask", "ISpyItemsCount", "MaxDoubleItemsCount",
    "ISpyDiffLevel", "QuestItemsToFind", "QuestItemsGroupsToFind", "MustClickItems", "MustUseItems"};
const std::set<std::string> kOptionalKeys = {
    "RoomTask", "QuestItemsToFind", "QuestItemsGroupsToFind", "MustClickItems", "MustUseItems"};
const std::set<std::string> kItemKeys = {"About", "ClickUse", "UseTo", "SuccessApply", "BadUse", "ChangeItemInfoAtUse",
    "ChangeItemInfoAtPick", "ChangeStateAtUse"};
const std::set<std::string> kRoutes = {"INVDOCKET", "INVDOCKET_NOSHOW", "EVIDENCE", "INVCARD"};
const std::set<std::string> kItemTypes = {"About", "ClickUse", "BadUse", "SuccessApply", "UseTo"};
const std::set<std::string> kRoomTypes = {"FirstEnter", "EnterToRoom", "RoomTask"};

Lines listOf(const std::string& value)
{
    Lines out;
    aOptionsFile::splitList(out, value);
    return out;
}

// One entry of a change script, split as the personage splits it: an optional "@personage:",
// "#room:" and "$item:", then the type up to the next colon and the value after it.
struct Change {
    std::string personage, room, item, type, value;
    bool typed = false;
};

Change parseChange(const std::string& entry)
{
    Change c;
    std::size_t at = 0;
    const auto tag = [&](char mark, std::string& out) {
        const std::size_t found = entry.find(mark, at);
        if (found == std::string::npos)
            return;
        const std::size_t colon = entry.find(':', found + 1);
        out = entry.substr(found + 1, colon == std::string::npos ? std::string::npos : colon - found - 1);
        at = colon == std::string::npos ? 0 : colon + 1;
    };
    if (entry.find('@') != std::string::npos)
        tag('@', c.personage);
    tag('#', c.room);
    tag('$', c.item);
    const std::size_t colon = entry.find(':', at);
    c.typed = colon != std::string::npos;
    c.type = c.typed ? entry.substr(at, colon - at) : std::string();
    c.value = c.typed ? entry.substr(colon + 1) : entry.substr(at);
    return c;
}

bool matchesPattern(const std::string& pattern, const std::string& name)
{
    if (pattern.size() != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i])
            return false;
    return true;
}

// A line a find list of the room may draw: an item to find outside any ISpyGroup at its own
// difficulty, or an ISpyGroup (a double) at its items' mean difficulty rounded half up, as the
// lists sort them into buckets; only buckets 0 to 2 are ever drawn from.
struct FindLine {
    std::string name;  // the item's, or the group's
    std::size_t items = 1;
    bool isDouble = false;
    int bucket = 0;
    bool drawable() const { return bucket <= 2; }
};

std::vector<FindLine> findLines(const CSpyItemManager& room)
{
    std::map<std::string, std::vector<const CSpyItem*>> groups;
    std::vector<FindLine> lines;
    for (std::size_t i = 0; i < room.GetCount(); ++i) {
        const CSpyItem* item = room.GetAt(i);
        if (!item->IsISpyItem())
            continue;
        if (item->GetISpyGroup().empty())
            lines.push_back({item->GetName(), 1, false, item->GetDiffLevel()});
        else
            groups[item->GetISpyGroup()].push_back(item);
    }
    for (const auto& [name, members] : groups) {
        double sum = 0;
        for (const CSpyItem* item : members)
            sum += item->GetDiffLevel();
        lines.push_back({name, members.size(), true, static_cast<int>(std::floor(sum / static_cast<double>(members.size()) + 0.5))});
    }
    return lines;
}

// The names a puzzle room hands to the current personage as picks of its own, for the
// personage's scripts to count on: the beetle room's "BTLCOUNT" and the number of beetles still
// to fly away, from its number of beetles down to 1; the linen room's "#N_LINENCOUNT" and the
// number of linens still to hang, from its number of linen lines down to 1; the bird table's
// "#H_BIRDCOUNT" and the number of birds still to count, from 5 down to 1 (the class counts five
// whatever birds its data has); a numbered placing room's script prefix (its ItemCounter) and the
// number of objects still to place, from its Count down to 1; the portrait hall's
// "#N_FLOWER_COUNT_" and the number of flowers still to set in its vase, from its Count down to 1.
// They are no items of the room.
std::set<std::string> handedNames(const std::string& room)
{
    std::set<std::string> names;
    for (const char* category : kCategories) {
        const std::string path = "gamedata:_Locations/" + std::string(category) + room + "/room.ini";
        if (!file_isExist(path))
            continue;
        const aOptionsFile ini(path);
        if (ini.isExist("Room", "Class") && ini.getValue("Room", "Class") == "BeetleSpray" && ini.isExist("SettingsBeetles", "Beetles"))
            for (int n = std::atoi(ini.getValue("SettingsBeetles", "Beetles").c_str()); n >= 1; --n)
                names.insert("BTLCOUNT" + std::to_string(n));
        if (ini.isExist("Room", "Class") && ini.getValue("Room", "Class") == "VicarsGaragePuzzle")
            for (const aOptionsFile::Section& section : ini.sections())
                if (section.name == "LINEN_ASSOCIATION")
                    for (std::size_t n = section.keys.size(); n >= 1; --n)
                        names.insert("#N_LINENCOUNT" + std::to_string(n));
        if (ini.isExist("Room", "Class") && ini.getValue("Room", "Class") == "KnotGardenRoom")
            for (int n = 5; n >= 1; --n)
                names.insert("#H_BIRDCOUNT" + std::to_string(n));
        if (ini.isExist("Room", "Class") && ini.getValue("Room", "Class") == "SimplePuzzle"
            && ini.isExist("SpecOptions", "ItemCounter") && ini.isExist("SpecOptions", "Count"))
            for (int n = std::atoi(ini.getValue("SpecOptions", "Count").c_str()); n >= 1; --n)
                names.insert(ini.getValue("SpecOptions", "ItemCounter") + std::to_string(n));
        if (ini.isExist("Room", "Class") && ini.getValue("Room", "Class") == "PortraitHallPuzzle" && ini.isExist("FlowersOptions", "Count"))
            for (int n = std::atoi(ini.getValue("FlowersOptions", "Count").c_str()); n >= 1; --n)
                names.insert("#N_FLOWER_COUNT_" + std::to_string(n));
    }
    return names;
}

// One personage script file: its path, the room it is read for and, for a room, the room.
struct ScriptFile {
    std::string path;
    std::string room;
    bool investigation = false;
    aOptionsFile ini;
};

// What the scripts of all investigations use.
struct Usage {
    std::set<std::string> keys;           // "SECTION.Key", with SECTION "ITEM" for item sections
    std::set<std::string> clickUses;      // the special values, and "text" for a self-use text
    std::set<std::string> useTargets;     // "ONESELF", "NONE", "item"
    std::set<std::string> changeForms;    // "@name", "@ALL", "#", "$", "$ROOM", "CLS", "?", "Pick", "Use"
};

class PersonageScriptDataTest : public game_testing::DemoSceneTest {
protected:
    // The room's items, made as the room makes them for the investigation, with the room's texts
    // in the text table under its name; loaded once (each room but the screens belongs to one
    // investigation, and the screens take no investigation's changes).
    CSpyItemManager* room(const std::string& name, const std::string& investigationFolder)
    {
        if (auto found = m_rooms.find(name); found != m_rooms.end())
            return found->second.get();
        std::string category;
        for (const char* each : kCategories)
            if (file_isDirExist("gamedata:_Locations/" + std::string(each) + name + "/"))
                category = each;
        if (category.empty())
            return nullptr;
        const game_testing::RoomFolders folders(name, category);
        game_testing::queueRoomFiles(hub, folders, name);
        game_testing::loadAll(hub);
        auto items = std::make_unique<CSpyItemManager>(services);
        items->CreateItems(nullptr, name, folders.data, investigationFolder + name + "/", folders.language + "objects.ini");
        items->ResolveAll();
        return (m_rooms[name] = std::move(items)).get();
    }

    void expectText(const std::string& id, const std::string& group, const std::string& where)
    {
        const std::u16string* text = hub.GetTextTable().findString(id, group);
        EXPECT_TRUE(text && !text->empty()) << where << ": no text '" << id << "' in '" << group << "'";
    }

    std::map<std::string, std::unique_ptr<CSpyItemManager>> m_rooms;
};

// An investigation with its personages' script files, read as the personages manager reads them.
struct Case {
    std::string name, folder, dockets;
    Lines rooms, personages;
    std::vector<ScriptFile> files;  // of one personage, while it is checked
};

std::vector<ScriptFile> scriptFiles(const Case& c, const std::string& personage)
{
    std::vector<ScriptFile> files;
    const auto add = [&](const std::string& path, const std::string& room, bool investigation) {
        if (!file_isExist(path))
            return;
        ScriptFile file{path, room, investigation, aOptionsFile(path)};
        files.push_back(std::move(file));
    };
    add(c.folder + "GlobalMap.AI/" + personage + ".ai", kMap, false);
    for (const std::string& room : c.rooms)
        add(c.folder + room + "/" + personage + ".ai", room, false);
    add(c.folder + personage + ".ai", c.name, true);
    return files;
}

Case readCase(const std::string& name)
{
    Case c;
    c.name = name;
    c.folder = kInvestigations + name + "/";
    c.rooms = listLines(c.folder + "_rooms.list");
    const aOptionsFile ini(c.folder + "_investigation.ini");
    c.personages = listOf(ini.getValue("Personages", "PersonagesList"));
    c.dockets = kDockets;
    return c;
}

TEST_F(PersonageScriptDataTest, EveryScriptNamesWhatExistsAndEveryTextItShows)
{
    int files = 0;
    for (const std::string& investigation : listLines(kInvestigations + "_investigations.list")) {
        SCOPED_TRACE(investigation);
        const Case c = readCase(investigation);
        const aOptionsFile settings(c.folder + "_investigation.ini");
        // The case's texts, by the language rule, under its name.
        aLocaleServer& texts = hub.GetTextTable();
        texts.loadFile("language:Text/Inv_common.txt", c.name);
        const bool ownTexts =
            settings.isExist("Main", "InternalLanguage") && settings.getValue("Main", "InternalLanguage") == "English";
        const std::string table = ownTexts ? c.folder + "Locale/investigation.txt"
                                           : "language:_Investigations/" + c.name + "/investigation.txt";
        texts.loadFile(table, c.name);

        const auto items = [&](const std::string& roomName) { return room(roomName, c.folder); };
        // The albums, with their texts, before any docket's value is looked up.
        for (const std::string& album : {c.dockets, kCards})
            if (!album.empty())
                ASSERT_NE(items(album), nullptr) << album;
        const auto knownRoom = [&](const std::string& roomName) {
            return roomName == kMap || std::find(c.rooms.begin(), c.rooms.end(), roomName) != c.rooms.end();
        };
        // A use target in text form: ONESELF, NONE or "Room:Item" of a room of the case.
        const auto expectTarget = [&](const std::string& value, const std::string& where) -> const CSpyItem* {
            if (value == kSelf || value == kNowhere)
                return nullptr;
            const std::size_t colon = value.find(':');
            EXPECT_NE(colon, std::string::npos) << where << ": " << value;
            if (colon == std::string::npos)
                return nullptr;
            const std::string roomName = value.substr(0, colon), itemName = value.substr(colon + 1);
            EXPECT_TRUE(knownRoom(roomName)) << where << ": " << value;
            CSpyItemManager* target = knownRoom(roomName) ? items(roomName) : nullptr;
            EXPECT_TRUE(target && target->HasItem(itemName)) << where << ": " << value;
            return target && target->HasItem(itemName) ? target->GetItem(itemName) : nullptr;
        };

        for (const std::string& personage : c.personages) {
            SCOPED_TRACE(personage);
            std::vector<ScriptFile> scripts = scriptFiles(c, personage);
            files += static_cast<int>(scripts.size());
            // Every item script of the personage, by room: the targets of "?" patterns, and the
            // items some script uses something on.
            std::map<std::string, std::set<std::string>> scripted, usedOn;
            for (ScriptFile& file : scripts)
                for (const aOptionsFile::Section& section : file.ini.sections())
                    if (section.name != "INVESTIGATION" && section.name != "ROOM" && section.name != "ROOM_OPT") {
                        scripted[file.room].insert(section.name);
                        for (const auto& [key, value] : section.keys)
                            if (key == "UseTo" && value.find(':') != std::string::npos)
                                usedOn[value.substr(0, value.find(':'))].insert(value.substr(value.find(':') + 1));
                            else if (key == "UseTo" && value == kSelf)
                                usedOn[file.room].insert(section.name);
                    }

            for (ScriptFile& file : scripts) {
                SCOPED_TRACE(file.path);
                CSpyItemManager* roomItems = file.investigation ? nullptr : items(file.room);
                ASSERT_TRUE(file.investigation || roomItems) << file.room;
                const std::set<std::string> handed = file.investigation ? std::set<std::string>() : handedNames(file.room);
                const std::string& group = file.room;
                for (const aOptionsFile::Section& section : file.ini.sections()) {
                    const std::string& name = section.name;
                    SCOPED_TRACE(name);
                    const auto value = [&](const std::string& key) {
                        for (const auto& [k, v] : section.keys)
                            if (k == key)
                                return v;
                        return std::string();
                    };
                    const bool isCase = name == "INVESTIGATION", isRoom = name == "ROOM", isOptional = name == "ROOM_OPT";
                    const std::set<std::string>& allowed = isCase ? kInvestigationKeys
                        : isRoom                                   ? kRoomKeys
                        : isOptional                               ? kOptionalKeys
                                                                   : kItemKeys;
                    // The case's file holds its section only; the rooms' and the map's, no case.
                    EXPECT_EQ(file.investigation, isCase);
                    for (const auto& [key, v] : section.keys)
                        EXPECT_TRUE(allowed.count(key)) << key;

                    if (isCase) {
                        if (!value("InvTask").empty())
                            expectText(value("InvTask"), c.name, "InvTask");
                        for (const char* key : {"MustClickItems", "MustUseItems", "EvidencesToFind"}) {
                            for (const std::string& item : listOf(value(key))) {
                                const bool somewhere = std::any_of(c.rooms.begin(), c.rooms.end(),
                                    [&](const std::string& r) { return items(r) && items(r)->HasItem(item); });
                                EXPECT_TRUE(somewhere) << key << " " << item;
                                expectText(item, c.name, key);
                            }
                        }
                        continue;
                    }

                    if (isRoom || isOptional) {
                        for (const char* key : {"FirstEnter", "EnterToRoom", "RoomTask"})
                            if (!value(key).empty())
                                expectText(value(key), group, key);
                        // Every line the room's task lists can show: each listed item by its
                        // name, each group by its name and the number of its items left.
                        // A name the room hands over is found when the room picks it, which
                        // it does only for a name the personage has a script for.
                        for (const char* key : {"QuestItemsToFind", "MustClickItems", "MustUseItems"}) {
                            for (const std::string& item : listOf(value(key))) {
                                if (handed.count(item) && key == std::string("QuestItemsToFind"))
                                    EXPECT_TRUE(scripted[file.room].count(item)) << "a handed name is picked by its script: " << item;
                                else
                                    ASSERT_TRUE(roomItems->HasItem(item)) << key << " " << item;
                                expectText(item, group, key);
                            }
                        }
                        for (const std::string& item : listOf(value("QuestItemsToFind")))
                            if (!handed.count(item))
                                EXPECT_NE(roomItems->GetItem(item)->GetQuestMode(), CSpyItem::QuestNone)
                                    << "a quest item is picked: " << item;
                        for (const std::string& item : listOf(value("MustUseItems")))
                            EXPECT_TRUE(usedOn[file.room].count(item)) << "nothing is used on " << item;
                        for (const std::string& groupName : listOf(value("QuestItemsGroupsToFind"))) {
                            const CSpyItemManager::ItemQueue* members = roomItems->GetISpyGroup(groupName);
                            ASSERT_NE(members, nullptr) << groupName;
                            const auto quests = std::count_if(members->begin(), members->end(),
                                [](const CSpyItem* each) { return each->IsInventoryItem() || each->IsCursorItem(); });
                            EXPECT_GT(quests, 0) << groupName;
                            for (long n = 1; n <= quests; ++n)
                                expectText(groupName + "_" + std::to_string(n), group, "QuestItemsGroupsToFind");
                        }
                        // The hidden items a find list may ask for, each line with its text: an
                        // item by its name, a group by its name and the number of its items left.
                        if (isRoom && std::atoi(value("ISpyItemsCount").c_str()) > 0) {
                            int findable = 0;
                            for (const FindLine& line : findLines(*roomItems)) {
                                if (!line.drawable())
                                    continue;
                                if (!line.isDouble)
                                    expectText(line.name, group, "find list");
                                for (std::size_t n = 1; line.isDouble && n <= line.items; ++n)
                                    expectText(line.name + "_" + std::to_string(n), group, "find list");
                                ++findable;
                            }
                            EXPECT_GE(findable, std::atoi(value("ISpyItemsCount").c_str())) << "a find list the room can fill";
                        }
                        continue;
                    }

                    // An item's script, or the script of a name the room hands over, which is
                    // only ever picked: all it does is change things at the pick.
                    const bool isHanded = handed.count(name) != 0;
                    if (isHanded) {
                        for (const auto& [key, v] : section.keys)
                            EXPECT_EQ(key, "ChangeItemInfoAtPick") << "a handed name is only picked";
                    } else {
                        ASSERT_TRUE(roomItems->HasItem(name)) << "no item " << name << " in " << file.room;
                    }
                    const CSpyItem* picked = isHanded ? nullptr : roomItems->GetItem(name);
                    const std::string clickUse = value("ClickUse"), useTo = value("UseTo");
                    const bool docket = clickUse == "INVDOCKET" || clickUse == "INVDOCKET_NOSHOW";
                    if (!value("About").empty())
                        expectText(value("About"), docket ? c.dockets : group, "About");
                    for (const char* key : {"SuccessApply", "BadUse"})
                        if (!value(key).empty())
                            expectText(value(key), group, key);
                    if (!useTo.empty()) {
                        const CSpyItem* target = expectTarget(useTo, "UseTo");
                        // The item used on it is the one the target waits for.
                        if (target)
                            EXPECT_EQ(target->GetUsedItem(), name) << useTo;
                        // A click uses it in place: a door, a close-up or a container, which the
                        // room would otherwise take as a thing found.
                        if (useTo == kSelf && picked) {
                            EXPECT_TRUE(dynamic_cast<const CSpyItemPassage*>(picked)
                                || dynamic_cast<const CSpyItemContainer*>(picked))
                                << name;
                            EXPECT_FALSE(picked->IsISpyItem()) << name;
                        }
                    }
                    if (kRoutes.count(clickUse)) {
                        // Only an inventory item is routed by its ClickUse when picked, and it
                        // needs a use target to be taken at all.
                        ASSERT_NE(picked, nullptr) << clickUse;
                        EXPECT_EQ(picked->GetQuestMode(), CSpyItem::QuestInventory) << clickUse;
                        EXPECT_FALSE(useTo.empty()) << clickUse;
                        if (docket) {
                            ASSERT_FALSE(c.dockets.empty()) << "a docket in a case without an evidence album";
                            EXPECT_TRUE(items(c.dockets) && items(c.dockets)->HasItem("ICO_" + name)) << clickUse;
                        }
                        if (clickUse == "INVCARD")
                            EXPECT_TRUE(items(kCards) && items(kCards)->HasItem("ICO_" + name)) << clickUse;
                        if (clickUse == "EVIDENCE")
                            EXPECT_FALSE(value("About").empty()) << "the evidence dialog shows the About text";
                    } else if (!clickUse.empty()) {
                        EXPECT_EQ(useTo, kSelf) << "a text shown at a self-use click";
                        expectText(clickUse, group, "ClickUse");
                    }

                    for (const char* key : {"ChangeItemInfoAtUse", "ChangeItemInfoAtPick"}) {
                        for (const std::string& entry : listOf(value(key))) {
                            SCOPED_TRACE(entry);
                            const Change change = parseChange(entry);
                            ASSERT_TRUE(change.typed);
                            if (!change.personage.empty())
                                EXPECT_TRUE(change.personage == "ALL"
                                    || std::count(c.personages.begin(), c.personages.end(), change.personage));
                            const std::string targetRoom = change.room.empty() ? file.room : change.room;
                            ASSERT_TRUE(knownRoom(targetRoom)) << targetRoom;
                            const std::string targetItem = change.item.empty() ? name : change.item;
                            if (targetItem == "ROOM") {
                                EXPECT_TRUE(kRoomTypes.count(change.type)) << change.type;
                            } else {
                                EXPECT_TRUE(kItemTypes.count(change.type)) << change.type;
                                if (targetItem.find('?') != std::string::npos) {
                                    const std::set<std::string>& names = scripted[targetRoom];
                                    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                        [&](const std::string& n) { return matchesPattern(targetItem, n); }))
                                        << "the pattern reaches no script";
                                } else {
                                    EXPECT_TRUE(items(targetRoom) && items(targetRoom)->HasItem(targetItem)) << targetItem;
                                }
                            }
                            if (change.value == "CLS")
                                continue;
                            if (change.type == "UseTo")
                                expectTarget(change.value, "a changed UseTo");
                            else if (!(change.type == "ClickUse" && kRoutes.count(change.value)))
                                expectText(change.value, targetRoom, change.type);
                        }
                    }
                    for (const std::string& entry : listOf(value("ChangeStateAtUse"))) {
                        const Change state = parseChange(entry);
                        EXPECT_TRUE(state.typed && state.room.empty() && state.item.empty() && !state.type.empty()) << entry;
                    }
                }
            }
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_EQ(logged(), Lines{});
}

// Every find list the demo can draw fits its personage's notepad page under its task's text: a
// room's list under the room's task ("text2") ends on the page, and the optional task's list
// under its own text ("text", which the case's task shares) ends above the room's task. Each
// list is taken at its longest: every line it names at the count whose text takes the most room,
// and as many of the room's hidden things as its find list asks for, those whose lines are the
// tallest (at most as many doubles as it allows); each task at the tallest of the texts its
// script and the changes of the scripts and the story give it. The panel's buttons that come
// and go (Continue, the bonus) stand clear of the notepad.
// Where pick scripts count a room's task down on the notepad ("$ROOM:RoomTask:" changes), the
// pick that ends the task (a thing of its QuestItemsToFind) changes the task too: the notepad
// never goes on counting what is still to do once nothing is.
TEST_F(PersonageScriptDataTest, ATaskCountedDownEndsWithATaskThatSaysItIsDone)
{
    const auto changesTheTask = [](const aOptionsFile& file, const std::string& section) {
        if (!file.isExist(section, "ChangeItemInfoAtPick"))
            return false;
        for (const std::string& entry : listOf(file.getValue(section, "ChangeItemInfoAtPick")))
            if (entry.rfind("$ROOM:RoomTask:", 0) == 0)
                return true;
        return false;
    };
    int counted = 0;
    for (const std::string& investigation : listLines(kInvestigations + "_investigations.list")) {
        const Case c = readCase(investigation);
        for (const std::string& personage : c.personages) {
            for (const ScriptFile& file : scriptFiles(c, personage)) {
                SCOPED_TRACE(file.path);
                bool countsDown = false;
                for (const aOptionsFile::Section& section : file.ini.sections())
                    countsDown = countsDown || (section.name != "ROOM" && changesTheTask(file.ini, section.name));
                if (!countsDown || !file.ini.isExist("ROOM", "QuestItemsToFind"))
                    continue;
                for (const std::string& last : listOf(file.ini.getValue("ROOM", "QuestItemsToFind"))) {
                    EXPECT_TRUE(changesTheTask(file.ini, last)) << last;
                    ++counted;
                }
            }
        }
    }
    EXPECT_GE(counted, 4) << "the scoreboard, the garage, the bird table and the portrait hall";
}

TEST_F(PersonageScriptDataTest, EveryFindListTheDemoCanDrawFitsItsNotepad)
{
    hub.GetTextTable().loadFile("language:Text/Main.txt");
    hub.GetImageManager()->AddListToTask("images:GamePanel/_images.list", "GamePanel");
    hub.GetImageManager()->AddListToTask("images:Personages/_images.list", "Personages");
    game_testing::loadAll(hub);
    GUI::Server& gui = *services.gui;
    gui.load("gui:SpyGameInterface.agui");
    gui.InitializeWidgets();
    GUI::Widget* notepads = gui.GetRoot()->GetChild("PersonagesNotepads", true);
    ASSERT_NE(notepads, nullptr);
    const aRect16 page = notepads->GetAbsoluteRect();
    const auto overlap = [](const aRect16& a, const aRect16& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (const char* button : {"Continue", "BonusConfirm_button"}) {
        GUI::Widget* widget = gui.GetRoot()->GetChild(button, true);
        ASSERT_NE(widget, nullptr) << button;
        EXPECT_FALSE(overlap(widget->GetAbsoluteRect(), page)) << button;
    }

    CFindListView view;
    const std::u16string bullet = hub.GetTextTable().getString("itemsTaskPrefixChar");
    ASSERT_FALSE(bullet.empty());
    view.SetBullet(bullet.front());
    const CFindListView::Context context{&gui, &hub.GetTextTable(), nullptr, nullptr};
    // The height of a text in the widget; of a list in the widget's style.
    const auto textHeight = [](GUI::StaticText& widget, const std::u16string& text) {
        widget.SetText(text);
        return widget.GetTextHeight();
    };
    const auto listHeight = [&](GUI::StaticText& style, const std::string& group,
                                const std::vector<CFindItemsGroup>& list) {
        return view.Measure(context, style, group, list);
    };
    // Of a line's forms (a group at each of its counts), the one that takes the most room.
    const auto tallest = [&](GUI::StaticText& style, const std::string& group,
                             const std::vector<CFindItemsGroup>& forms) {
        CFindItemsGroup best;
        float most = -1;
        for (const CFindItemsGroup& form : forms) {
            const float height = listHeight(style, group, {form});
            if (height > most) {
                most = height;
                best = form;
            }
        }
        return best;
    };
    const auto named = [](const std::string& name, std::size_t count) {
        std::vector<CFindItemsGroup> forms;
        for (std::size_t n = 1; n <= count; ++n) {
            CFindItemsGroup group;
            group.name = name;
            for (std::size_t i = 0; i < n; ++i)
                group.AddItem(name, CFindItem::kFound);
            forms.push_back(group);
        }
        return forms;
    };

    int lists = 0;
    for (const std::string& investigation : listLines(kInvestigations + "_investigations.list")) {
        SCOPED_TRACE(investigation);
        const Case c = readCase(investigation);
        aLocaleServer& texts = hub.GetTextTable();
        const aOptionsFile settings(c.folder + "_investigation.ini");
        const bool ownTexts =
            settings.isExist("Main", "InternalLanguage") && settings.getValue("Main", "InternalLanguage") == "English";
        texts.loadFile(ownTexts ? c.folder + "Locale/investigation.txt"
                                : "language:_Investigations/" + c.name + "/investigation.txt",
            c.name);
        const aOptionsFile events(c.folder + "_events.ini");
        for (const std::string& personage : c.personages) {
            SCOPED_TRACE(personage);
            GUI::Widget* notepad = notepads->GetChild(personage, false);
            ASSERT_NE(notepad, nullptr);
            auto* upper = dynamic_cast<GUI::StaticText*>(notepad->GetChild("text", false));
            auto* lower = dynamic_cast<GUI::StaticText*>(notepad->GetChild("text2", false));
            ASSERT_TRUE(upper && lower);
            const float upperEnd = static_cast<float>(lower->GetY());
            const float lowerEnd = static_cast<float>(notepad->GetHeight());
            const std::vector<ScriptFile> scripts = scriptFiles(c, personage);
            // The room tasks the personage's scripts and the story may change to, by room.
            std::map<std::string, std::set<std::string>> tasks;
            for (const ScriptFile& file : scripts)
                for (const aOptionsFile::Section& section : file.ini.sections())
                    for (const auto& [key, value] : section.keys)
                        if (key == "ChangeItemInfoAtPick" || key == "ChangeItemInfoAtUse")
                            for (const std::string& entry : listOf(value))
                                if (const Change change = parseChange(entry); change.item == "ROOM"
                                    && change.type == "RoomTask"
                                    && (change.personage.empty() || change.personage == personage
                                        || change.personage == "ALL"))
                                    tasks[change.room.empty() ? file.room : change.room].insert(change.value);
            for (const aOptionsFile::Section& event : events.sections()) {
                std::map<std::string, std::string> keys(event.keys.begin(), event.keys.end());
                if (event.name == "ChangePersonageInfo" && keys["TypeInfo"] == "RoomTask"
                    && keys["Personage"] == personage
                    && keys["Item"].size() > 5 && keys["Item"].substr(keys["Item"].size() - 5) == ":ROOM")
                    tasks[keys["Item"].substr(0, keys["Item"].size() - 5)].insert(keys["NewInfo"]);
            }

            for (const ScriptFile& file : scripts) {
                if (file.investigation) {
                    // The case's task, alone in the upper text when no room has an optional task.
                    if (file.ini.isExist("INVESTIGATION", "InvTask"))
                        EXPECT_LE(textHeight(*upper, texts.getString(file.ini.getValue("INVESTIGATION", "InvTask"), c.name)),
                            upperEnd - static_cast<float>(upper->GetY()))
                            << "the case's task";
                    continue;
                }
                CSpyItemManager* roomItems = room(file.room, c.folder);
                ASSERT_NE(roomItems, nullptr) << file.room;
                const std::string& group = file.room;
                for (const char* sectionName : {"ROOM", "ROOM_OPT"}) {
                    if (std::none_of(file.ini.sections().begin(), file.ini.sections().end(),
                            [&](const aOptionsFile::Section& each) { return each.name == sectionName; }))
                        continue;
                    SCOPED_TRACE(file.room + " " + sectionName);
                    const bool optional = sectionName == std::string("ROOM_OPT");
                    const auto value = [&](const char* key) {
                        return file.ini.isExist(sectionName, key) ? file.ini.getValue(sectionName, key) : std::string();
                    };
                    GUI::StaticText& widget = optional ? *upper : *lower;
                    std::vector<CFindItemsGroup> list;
                    for (const std::string& item : listOf(value("QuestItemsToFind")))
                        list.push_back(CFindItemsGroup::OfItem(item, CFindItem::kFound));
                    for (const std::string& name : listOf(value("QuestItemsGroupsToFind"))) {
                        const CSpyItemManager::ItemQueue* members = roomItems->GetISpyGroup(name);
                        ASSERT_NE(members, nullptr) << name;
                        const auto quests = std::count_if(members->begin(), members->end(),
                            [](const CSpyItem* each) { return each->IsInventoryItem() || each->IsCursorItem(); });
                        list.push_back(tallest(widget, group, named(name, static_cast<std::size_t>(quests))));
                    }
                    const int count = optional ? 0 : std::atoi(value("ISpyItemsCount").c_str());
                    if (count > 0) {
                        // The room's hidden things, tallest first.
                        std::vector<std::pair<CFindItemsGroup, bool>> hidden;
                        for (const FindLine& line : findLines(*roomItems))
                            if (line.drawable())
                                hidden.emplace_back(line.isDouble ? tallest(widget, group, named(line.name, line.items))
                                                                  : CFindItemsGroup::OfItem(line.name, CFindItem::kFound),
                                    line.isDouble);
                        std::stable_sort(hidden.begin(), hidden.end(), [&](const auto& a, const auto& b) {
                            return listHeight(widget, group, {a.first}) > listHeight(widget, group, {b.first});
                        });
                        int doubles = file.ini.isExist(sectionName, "MaxDoubleItemsCount") ? std::atoi(value("MaxDoubleItemsCount").c_str()) : 2;
                        int taken = 0;
                        for (const auto& [line, isDouble] : hidden) {
                            if (taken == count || (isDouble && doubles == 0))
                                continue;
                            doubles -= isDouble ? 1 : 0;
                            list.push_back(line);
                            ++taken;
                        }
                    }
                    for (const char* key : {"MustClickItems", "MustUseItems"})
                        for (const std::string& item : listOf(value(key)))
                            list.push_back(CFindItemsGroup::OfItem(item, CFindItem::kFound));

                    std::set<std::string> taskKeys = optional ? std::set<std::string>() : tasks[file.room];
                    if (!value("RoomTask").empty())
                        taskKeys.insert(value("RoomTask"));
                    float task = 0;
                    for (const std::string& key : taskKeys)
                        task = std::max(task, textHeight(widget, texts.getString(key, group)));
                    const float bottom = static_cast<float>(widget.GetY()) + task + listHeight(widget, group, list);
                    EXPECT_LE(bottom, optional ? upperEnd : lowerEnd) << list.size() << " lines";
                    ++lists;
                }
            }
        }
    }
    EXPECT_GT(lists, 10);
}

// The personages of a case draw their find lists of a room in turn from the same hidden things:
// each room hides at least as many lines to draw as all its personages' lists together ask for,
// so none of them runs the room dry and has to take a line another already holds; and each room
// that has find lists hides a double one of them may draw: a room section that allows a double
// and a double in a bucket the section's difficulty asks for (a level L wants the buckets 0, 1,
// 1, 2, 2, 2 up to its L-th). Each script file has at most one room section and one optional
// section.
TEST_F(PersonageScriptDataTest, TheRoomsHideEnoughForTheListsOfAllTheirPersonagesAndADoubleForThem)
{
    int rooms = 0;
    for (const std::string& investigation : listLines(kInvestigations + "_investigations.list")) {
        SCOPED_TRACE(investigation);
        const Case c = readCase(investigation);
        std::map<std::string, int> asked, doubles;
        for (const std::string& personage : c.personages) {
            for (const ScriptFile& file : scriptFiles(c, personage)) {
                SCOPED_TRACE(file.path);
                std::map<std::string, int> sections;
                for (const aOptionsFile::Section& section : file.ini.sections())
                    ++sections[section.name];
                EXPECT_LE(sections["ROOM"], 1);
                EXPECT_LE(sections["ROOM_OPT"], 1);
                if (file.investigation || file.room == kMap || !file.ini.isExist("ROOM", "ISpyItemsCount"))
                    continue;
                const int count = std::atoi(file.ini.getValue("ROOM", "ISpyItemsCount").c_str());
                asked[file.room] += count;
                const int maxDoubles = file.ini.isExist("ROOM", "MaxDoubleItemsCount")
                    ? std::atoi(file.ini.getValue("ROOM", "MaxDoubleItemsCount").c_str())
                    : 2;
                const int level = file.ini.isExist("ROOM", "ISpyDiffLevel")
                    ? std::clamp(std::atoi(file.ini.getValue("ROOM", "ISpyDiffLevel").c_str()), 0, 5)
                    : 3;
                const int wanted = level < 1 ? 0 : level < 3 ? 1 : 2;
                CSpyItemManager* items = room(file.room, c.folder);
                ASSERT_NE(items, nullptr) << file.room;
                for (const FindLine& line : findLines(*items))
                    doubles[file.room] += count > 0 && maxDoubles > 0 && line.isDouble && line.bucket <= wanted ? 1 : 0;
            }
        }
        for (const auto& [roomName, count] : asked) {
            SCOPED_TRACE(roomName);
            if (count == 0)
                continue;
            const std::vector<FindLine> lines = findLines(*room(roomName, c.folder));
            const auto drawable = std::count_if(lines.begin(), lines.end(), [](const FindLine& line) { return line.drawable(); });
            EXPECT_GE(drawable, count) << "lines to draw for all the personages' lists";
            EXPECT_GT(doubles[roomName], 0) << "a double a list may draw";
            ++rooms;
        }
    }
    EXPECT_GT(rooms, 0);
    EXPECT_EQ(logged(), Lines{});
}

// Together the demo's scripts use every key a personage reads, every place a picked item can be
// sent to but one, a self-use text, each kind of use target and every form of change entry. The
// one is a docket filed unseen (INVDOCKET_NOSHOW): a player who takes a docket reads its words,
// and the first of the game would otherwise leave the tip that sends the player to the album
// speaking of a docket never read. The route itself is the frame's and the room's tests'.
TEST_F(PersonageScriptDataTest, TogetherTheScriptsUseEveryKeyValueAndChangeForm)
{
    Usage usage;
    for (const std::string& investigation : listLines(kInvestigations + "_investigations.list")) {
        const Case c = readCase(investigation);
        for (const std::string& personage : c.personages) {
            for (const ScriptFile& file : scriptFiles(c, personage)) {
                for (const aOptionsFile::Section& section : file.ini.sections()) {
                    const bool special = section.name == "INVESTIGATION" || section.name == "ROOM" || section.name == "ROOM_OPT";
                    for (const auto& [key, value] : section.keys) {
                        usage.keys.insert((special ? section.name : std::string("ITEM")) + "." + key);
                        if (key == "ClickUse")
                            usage.clickUses.insert(kRoutes.count(value) ? value : "text");
                        if (key == "UseTo")
                            usage.useTargets.insert(value == kSelf || value == kNowhere ? value : "item");
                        if (key != "ChangeItemInfoAtUse" && key != "ChangeItemInfoAtPick")
                            continue;
                        for (const std::string& entry : listOf(value)) {
                            const Change change = parseChange(entry);
                            usage.changeForms.insert(key == "ChangeItemInfoAtUse" ? "Use" : "Pick");
                            if (!change.personage.empty())
                                usage.changeForms.insert(change.personage == "ALL" ? "@ALL" : "@name");
                            if (!change.room.empty())
                                usage.changeForms.insert("#");
                            if (!change.item.empty())
                                usage.changeForms.insert(change.item == "ROOM" ? "$ROOM" : "$");
                            if (change.item.find('?') != std::string::npos)
                                usage.changeForms.insert("?");
                            if (change.value == "CLS")
                                usage.changeForms.insert("CLS");
                        }
                    }
                }
            }
        }
    }
    std::set<std::string> wanted;
    for (const std::string& key : kInvestigationKeys)
        wanted.insert("INVESTIGATION." + key);
    for (const std::string& key : kRoomKeys)
        wanted.insert("ROOM." + key);
    for (const std::string& key : kItemKeys)
        wanted.insert("ITEM." + key);
    wanted.insert("ROOM_OPT.RoomTask");
    for (const std::string& key : wanted)
        EXPECT_TRUE(usage.keys.count(key)) << key;
    EXPECT_EQ(usage.clickUses, (std::set<std::string>{"INVDOCKET", "EVIDENCE", "INVCARD", "text"}));
    EXPECT_EQ(usage.useTargets, (std::set<std::string>{"ONESELF", "NONE", "item"}));
    EXPECT_EQ(usage.changeForms, (std::set<std::string>{"@name", "@ALL", "#", "$", "$ROOM", "CLS", "?", "Pick", "Use"}));
}

} // namespace
