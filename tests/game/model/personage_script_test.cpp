// Reading a personage's ".ai" scripts and running its change scripts: the parsing of one change
// entry, what a change reaches (itself, a named personage, every one, a pattern of items, a
// room's texts), the sections and their defaults, and a damaged file read as far as it goes and
// said once with its line.
#include "log_capture.h"
#include "spygame/model/personage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string loaded(CScriptedPersonage& personage, const std::string& text, const std::string& room = "Hall")
{
    personage.LoadAIText(text, "Investigations/Case/Hall/" + personage.GetName() + ".ai", room);
    return text;
}

TEST(PersonageChangeEntry, ParsesTagsTypeAndValue)
{
    struct Case {
        const char* entry;
        ItemInfoChange expected;
        bool logged;
    };
    const Case cases[] = {
        {"About:txt_lamp", {"", {"", ""}, "About", "txt_lamp"}, false},
        {"$LAMP:About:txt_lamp", {"", {"LAMP", ""}, "About", "txt_lamp"}, false},
        {"#Attic:$BOX:UseTo:Attic:LID", {"", {"BOX", "Attic"}, "UseTo", "Attic:LID"}, false},
        {"@Mira:#Attic:$BOX:BadUse:txt_no", {"Mira", {"BOX", "Attic"}, "BadUse", "txt_no"}, false},
        {"@ALL:$LAMP:About:CLS", {"ALL", {"LAMP", ""}, "About", ""}, false},
        // Only a value of exactly CLS empties the text.
        {"About:CLSX", {"", {"", ""}, "About", "CLSX"}, false},
        {"$ROOM:FirstEnter:txt_back", {"", {"ROOM", ""}, "FirstEnter", "txt_back"}, false},
        {"$LA??:About:txt_any", {"", {"LA??", ""}, "About", "txt_any"}, false},
        // No colon after the type: the type is empty, the rest is the value, and it is said.
        {"$LAMP:txt_lamp", {"", {"LAMP", ""}, "", "txt_lamp"}, true},
        {"About", {"", {"", ""}, "", "About"}, true},
        // A tag left open takes the rest of the entry, and scanning starts over from the start.
        {"@Mira", {"Mira", {"", ""}, "", "@Mira"}, true},
        {"#Attic", {"", {"", "Attic"}, "", "#Attic"}, true},
    };
    CScriptedPersonage personage("Orvek");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        testing_support::LogCapture log;
        EXPECT_EQ(personage.ParseKey_ChangeItemInfo(c.entry), c.expected);
        EXPECT_EQ(log.has(std::string("CPersonage::ParseKey_ChangeItemInfo(). [Orvek] Not found type in script '")
                      + c.entry + "'"),
            c.logged);
    }
}

TEST(PersonageChangeEntry, StateChangesTakeOnlyThePersonageTagAndKeepCls)
{
    CScriptedPersonage personage("Orvek");
    EXPECT_EQ(personage.ParseKey_ChangeState("@Mira:Mood:CLS"), (StateChange{"Mira", "Mood", "CLS"}));
    EXPECT_EQ(personage.ParseKey_ChangeState("#Attic:Mood:calm"), (StateChange{"", "#Attic", "Mood:calm"}));
    testing_support::LogCapture log;
    EXPECT_EQ(personage.ParseKey_ChangeState("Mood"), (StateChange{"", "", "Mood"}));
    EXPECT_TRUE(log.has("CPersonage::ChangeState(). [Orvek] Not found type in script 'Mood'"));
}

// Two personages with scripts in room Hall: LAMP, LAMB, LAMPS and a BOX, and the same in Attic.
class PersonageChangeTest : public testing::Test {
protected:
    PersonageChangeTest()
    {
        for (CScriptedPersonage* personage : {&orvek, &mira}) {
            loaded(*personage, "[LAMP]\nAbout = a\n[LAMB]\nAbout = b\n[LAMPS]\nAbout = c\n[BOX]\nAbout = d\n");
            loaded(*personage, "[LAMP]\nAbout = e\n[ROOM]\nEnterToRoom = attic_again\n", "Attic");
            personage->Reset(true);
        }
        orvek.EnterRoom("Hall");
        orvek.SetFocusedItem("BOX");
    }
    std::string about(CScriptedPersonage& personage, const std::string& room, const std::string& item)
    {
        const CScriptedPersonage::CItemInfo* info = personage.FindItemInfo({item, room});
        return info ? info->about : "<none>";
    }
    void apply(const std::string& entry) { orvek.ApplyItemScripts({orvek.ParseKey_ChangeItemInfo(entry)}); }

    CScriptedPersonage orvek{"Orvek"};
    CScriptedPersonage mira{"Mira"};
};

TEST_F(PersonageChangeTest, ReachesTheTargetEachTagNames)
{
    apply("About:x1");  // the focused item of the current room
    EXPECT_EQ(about(orvek, "Hall", "BOX"), "x1");
    apply("$LAMP:About:x2");
    EXPECT_EQ(about(orvek, "Hall", "LAMP"), "x2");
    EXPECT_EQ(about(orvek, "Attic", "LAMP"), "e");
    apply("#Attic:$LAMP:About:x3");
    EXPECT_EQ(about(orvek, "Attic", "LAMP"), "x3");
    apply("@Mira:$LAMP:About:x4");
    EXPECT_EQ(about(mira, "Hall", "LAMP"), "x4");
    EXPECT_EQ(about(orvek, "Hall", "LAMP"), "x2");
    apply("$LAMP:About:CLS");
    EXPECT_EQ(about(orvek, "Hall", "LAMP"), "");
    // A change to an item without a script makes one; its other texts stay empty.
    apply("$CHEST:BadUse:locked");
    EXPECT_EQ(orvek.PeekItemBadUse({"CHEST", "Hall"}), "locked");
    // An unknown type changes nothing, silently.
    testing_support::LogCapture log;
    apply("$BOX:Colour:red");
    EXPECT_EQ(about(orvek, "Hall", "BOX"), "x1");
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(PersonageChangeTest, AllReachesEveryLivePersonageAndAnUnknownNameIsSaid)
{
    // Not active anywhere: it is alive, so ALL reaches it too.
    CScriptedPersonage bench("Bench");
    loaded(bench, "[LAMP]\nAbout = z\n");
    bench.Reset(true);
    apply("@ALL:$LAMP:About:all");
    EXPECT_EQ(about(orvek, "Hall", "LAMP"), "all");
    EXPECT_EQ(about(mira, "Hall", "LAMP"), "all");
    EXPECT_EQ(about(bench, "Hall", "LAMP"), "all");

    testing_support::LogCapture log;
    apply("@Nobody:$LAMP:About:lost");
    EXPECT_EQ(about(orvek, "Hall", "LAMP"), "all");
    EXPECT_TRUE(log.has("CPersonage::ApplyItemScripts(). [Orvek] Not found dest item 'LAMP' for personage 'Nobody'"));
}

TEST_F(PersonageChangeTest, APatternReachesExistingScriptsOfItsLengthInTheTargetRoomOnly)
{
    apply("$LAM?:About:p");
    EXPECT_EQ(about(orvek, "Hall", "LAMP"), "p");
    EXPECT_EQ(about(orvek, "Hall", "LAMB"), "p");
    EXPECT_EQ(about(orvek, "Hall", "LAMPS"), "c");  // five characters
    EXPECT_EQ(about(orvek, "Attic", "LAMP"), "e");  // another room
    const std::size_t scripts = orvek.GetItemInfos().size();
    apply("$Z???:About:none");
    EXPECT_EQ(orvek.GetItemInfos().size(), scripts);  // a pattern makes no script
}

TEST_F(PersonageChangeTest, ARoomTargetChangesTheRoomsTexts)
{
    apply("#Attic:$ROOM:FirstEnter:attic_first");
    apply("#Attic:$ROOM:RoomTask:attic_task");
    orvek.EnterRoom("Attic");
    EXPECT_EQ(orvek.GetRoomEnterText(), "attic_first");
    EXPECT_EQ(orvek.GetRoomTask(), "attic_task");
    orvek.EnterRoom("Attic");
    EXPECT_EQ(orvek.GetRoomEnterText(), "attic_again");
}

TEST(PersonageScript, SectionsFillTheirRecordsAndBecomeCurrentAtTheReset)
{
    CScriptedPersonage personage("Orvek");
    const std::string script = R"(; a whole script
[INVESTIGATION]
InvTask = inv_task
EvidencesToFind = NOTE
MustUseItems = DRAWER
MustClickItems = BELL, CLOCK

[ROOM]
FirstEnter = hall_first
EnterToRoom = hall_again
RoomTask = hall_task
ISpyItemsCount = 6
ISpyDiffLevel = 9
QuestItemsToFind = KEY
QuestItemsGroupsToFind = Gears, Cogs
MustClickItems = BELL
MustUseItems = DRAWER

[KEY]
About = key_about
ClickUse = INVDOCKET
UseTo = Hall:DRAWER
SuccessApply = key_fits
BadUse = key_no
ChangeItemInfoAtUse = $DRAWER:About:drawer_open, @ALL:$ROOM:EnterToRoom:hall_open
ChangeItemInfoAtPick = $DRAWER:BadUse:CLS
ChangeStateAtUse = @Orvek:Mood:glad

[KEY]
About = key_about_second

[DOOR]
UseTo = ONESELF
)";
    loaded(personage, script);
    EXPECT_EQ(personage.GetInvestigationTask(), "inv_task");
    // The investigation's list in key order, whatever the file's: click, use, evidence.
    const auto& list = personage.GetInvestigationInfo().taskList;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].GetDisplayName(), "BELL");
    EXPECT_EQ(list[0].items[0].kind, CFindItem::kClicked);
    EXPECT_EQ(list[2].GetDisplayName(), "DRAWER");
    EXPECT_EQ(list[2].items[0].kind, CFindItem::kUsed);
    EXPECT_EQ(list[3].GetDisplayName(), "NOTE");
    EXPECT_EQ(list[3].items[0].kind, CFindItem::kFound);

    const CScriptedPersonage::CRoomInfo& hall = personage.GetRoomInfos().at("Hall");
    EXPECT_EQ(hall.iSpyItemsCount, 6);
    EXPECT_EQ(hall.iSpyDiffLevel, 5);
    EXPECT_EQ(hall.maxDoubleItemsCount, 2);
    EXPECT_EQ(hall.questItemsGroupsToFind, (std::vector<std::string>{"Gears", "Cogs"}));
    EXPECT_EQ(hall.roomTask, "");  // not current before the reset

    // The second KEY section replaces the first whole.
    const CScriptedPersonage::CItemInfo* key = personage.FindItemInfo({"KEY", "Hall"});
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->scriptAbout, "key_about_second");
    EXPECT_TRUE(key->changeItemInfoAtUse.empty());

    loaded(personage, script.substr(0, script.find("[KEY]\nAbout = key_about_second")));
    personage.Reset(true);
    key = personage.FindItemInfo({"KEY", "Hall"});
    EXPECT_EQ(key->about, "key_about");
    EXPECT_EQ(key->clickUse, "INVDOCKET");
    EXPECT_EQ(key->useTo, (ItemRef{"DRAWER", "Hall"}));
    ASSERT_EQ(key->changeItemInfoAtUse.size(), 2u);
    EXPECT_EQ(key->changeItemInfoAtUse[1], (ItemInfoChange{"ALL", {"ROOM", ""}, "EnterToRoom", "hall_open"}));
    EXPECT_EQ(key->changeItemInfoAtPick[0], (ItemInfoChange{"", {"DRAWER", ""}, "BadUse", ""}));
    EXPECT_EQ(key->changeStateAtUse[0], (StateChange{"Orvek", "Mood", "glad"}));
    EXPECT_EQ(personage.GetRoomInfos().at("Hall").roomTask, "hall_task");
    // The task list: the script's quest items, then the items to click and to use; the file was
    // read twice, and a room's lists add up.
    std::vector<std::string> tasks;
    for (const CFindItemsGroup& group : personage.GetRoomInfos().at("Hall").taskList)
        tasks.push_back(group.GetDisplayName());
    EXPECT_EQ(tasks, (std::vector<std::string>{"KEY", "KEY", "BELL", "BELL", "DRAWER", "DRAWER"}));
}

TEST(PersonageScript, DifficultyLevelsAndTheirDefaults)
{
    struct Case {
        const char* section;
        int level;
    };
    const Case cases[] = {
        {"[ROOM]\nISpyDiffLevel = 9\n", 5},
        {"[ROOM]\nISpyDiffLevel = -1\n", 5},
        {"[ROOM]\nISpyDiffLevel = 0\n", 0},
        {"[ROOM]\nISpyDiffLevel = 4\n", 4},
        {"[ROOM]\n", 3},
        {"[LAMP]\n", 2},  // no ROOM section: the record is made by the lookup
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        CScriptedPersonage personage("Orvek");
        loaded(personage, c.section);
        EXPECT_EQ(personage.GetRoomInfo("Hall").iSpyDiffLevel, c.level);
    }
}

TEST(PersonageScript, AMissingFileOrNameReadsNothing)
{
    CScriptedPersonage personage("Orvek");
    EXPECT_FALSE(personage.LoadAI("/nonexistent/folder/", "Hall"));
    EXPECT_TRUE(personage.GetRoomInfos().empty());
    CScriptedPersonage nameless("");
    EXPECT_FALSE(nameless.LoadAIText("[ROOM]\n", "x.ai", "Hall"));
    EXPECT_TRUE(nameless.GetRoomInfos().empty());
}

TEST(PersonageScript, ADamagedFileIsReadAsFarAsItGoesAndSaidOnceWithItsFirstLine)
{
    const std::string longLine = "About = " + std::string(1100, 'x') + "\n";
    struct Case {
        std::string text;
        int line;
        std::string what;
    };
    const std::vector<Case> cases = {
        {"[ROOM]\nRoomTask = t\n\n[LAMP\nAbout = lamp\n", 4, "a section without ']'"},
        {"[ROOM]\nISpyItemsCount = many\n", 2, "ISpyItemsCount is not a number: 'many'"},
        {"[LAMP]\nAbout = lamp\nChangeItemInfoAtUse = $BOX:About:x, $BOX:broken\n", 3,
            "a change without a type: '$BOX:broken'"},
        {"[LAMP]\n" + longLine + "BadUse = no\n", 2, "a line longer than 1023 bytes is cut"},
        // Counts and levels beyond what a list can take: the nearest that it can.
        {"[ROOM]\nISpyItemsCount = -1\n", 2, "ISpyItemsCount -1 is out of 0..2147483647: 0 taken"},
        {"[ROOM]\nISpyItemsCount = 3\nMaxDoubleItemsCount = 2147483647\n", 3,
            "MaxDoubleItemsCount 2147483647 is out of 0..3: 3 taken"},
        {"[ROOM]\nISpyDiffLevel = 2147483647\n", 2, "ISpyDiffLevel 2147483647 is out of 0..5: 5 taken"},
        {"[ROOM]\nISpyDiffLevel = -1\n", 2, "ISpyDiffLevel -1 is out of 0..5: 5 taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedPersonage personage("Orvek");
        testing_support::LogCapture log;
        loaded(personage, c.text);
        const std::string prefix = "CPersonage::LoadAI(). [Orvek] Damaged script Investigations/Case/Hall/Orvek.ai:"
            + std::to_string(c.line) + ": " + c.what;
        int said = 0;
        for (const std::string& line : log.messages()) {
            if (line.find("Damaged script") != std::string::npos) {
                ++said;
                EXPECT_EQ(line.substr(0, prefix.size()), prefix);
            }
        }
        EXPECT_EQ(said, 1);
    }

    // What makes sense around the damage is read.
    CScriptedPersonage personage("Orvek");
    loaded(personage, cases[0].text + cases[2].text + "[BOX]\nISpyItemsCount = 2\n" + "[ROOM]\nISpyItemsCount = 7x\n");
    personage.Reset(true);
    EXPECT_EQ(personage.GetRoomInfos().at("Hall").roomTask, "t");
    ASSERT_NE(personage.FindItemInfo({"LAMP", "Hall"}), nullptr);
    EXPECT_EQ(personage.FindItemInfo({"LAMP", "Hall"})->about, "lamp");
    EXPECT_EQ(personage.FindItemInfo({"LAMP", "Hall"})->changeItemInfoAtUse.size(), 2u);
    EXPECT_EQ(personage.GetRoomInfos().at("Hall").iSpyItemsCount, 7);  // the number in front is kept
}

} // namespace
