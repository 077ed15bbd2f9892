// The tutorial tips' walk over the frame's scripted rooms, with the investigation's own tip
// triggers: which tip comes up first in each room and situation, and which follow frame by frame
// as the earlier ones are used up; the first optional-puzzle tip asked for once, whether the
// tips file defines it or not; nothing while tips are off or an item is carried on the cursor;
// the balloon at an item's centre; and the one-byte record.
#include "investigation_frame_fixture.h"
#include "saved_record.h"

#include "spygame/model/marnoth_personage.h"
#include "spygame/model/tip_events.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/scene/spy_item.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

using frame_testing::InvestigationFrameFixture;
using frame_testing::makeScripted;
using frame_testing::Names;
using frame_testing::ScriptedRoom;

// The class slots of the scripted map and evidence room.
constexpr const char* kMapSlot = room_class::kCuckoosRoom;
constexpr const char* kDocketsSlot = room_class::kHotHouseRoom;

// Every tip the walk asks for.
const Names kWalkTips = {"global_map", "evidence_room_click_room", "evidence_room_click_clue", "card_room_click_card",
    "items_list", "use_hints", "FirstOptionalPuzzleMessage", "clock", "evidence_room_intro", "card_room_intro",
    "inventory", "bonus_room", "click_disabled_hints", "click_hints_on_map"};

// Where a case is played: Hall (timed), Study (without a find list, so not timed), Desk (a
// puzzle room whose Solve button is on), the map, the evidence room, the card room.
enum class Place { Hall, Study, Desk, Map, Evidences, Clues };

// The investigation "Tips": rooms Hall, Study and Desk, the map GlobalMap, the evidence room
// InvDockets and the card room InvCards (the last three of their own classes under the scripts,
// giving their own class names), played by Vera, of the game's own personage class.
class TipEventsTest : public InvestigationFrameFixture {
protected:
    TipEventsTest()
    {
        CRoomsManager::RegisterRoomClass(kMapSlot, makeScripted<ScriptedRoom<CGlobalMap>>);
        CRoomsManager::RegisterRoomClass(kDocketsSlot, makeScripted<ScriptedRoom<CInvDockets>>);
        writeRoom("Global/", "GlobalMap", kMapSlot);
        writeRoom("Global/", "InvDockets", kDocketsSlot);
        const std::string folder = "GameData/_Investigations/Tips/";
        testing_support::writeFile(
            made(folder + "_investigation.ini"), "[Main]\nStartRoom=Hall\nInvDocketsRoom=InvDockets\nNoISpyRooms=Study\n");
        testing_support::writeFile(made(folder + "_rooms.list"), "Hall\nStudy\nDesk\nGlobalMap\nInvDockets\nInvCards\n");
        cast.others = {{"Vera", &vera}};
        realTips = true;
    }
    ~TipEventsTest() override
    {
        CRoomsManager::RegisterRoomClass(kMapSlot, nullptr);
        CRoomsManager::RegisterRoomClass(kDocketsSlot, nullptr);
    }

    // The tips file: each named tip with that many shows per level (-1: unlimited), nothing more.
    void writeTips(const std::map<std::string, int>& tips)
    {
        std::string text = "[General]\nFadeTime = 0\nCloseAnywhereTime = 0\n";
        for (const auto& [name, shows] : tips)
            text += "[" + name + "]\nTimesPerLevel = " + std::to_string(shows) + "\n";
        const std::string path = home + "/GameData/tips.ini";
        std::filesystem::remove(path);
        testing_support::writeFile(path, text);
    }
    // Every tip of the walk once per level, but those given otherwise (0: not defined).
    void writeWalkTips(const std::map<std::string, int>& otherwise = {})
    {
        std::map<std::string, int> tips;
        for (const std::string& name : kWalkTips)
            tips[name] = 1;
        for (const auto& [name, shows] : otherwise) {
            if (shows == 0)
                tips.erase(name);
            else
                tips[name] = shows;
        }
        writeTips(tips);
    }
    // The investigation "Tips" entered, Vera playing, and the player taken to the place.
    void play(Place place)
    {
        start("Tips");
        cast.SelectPersonage("Vera");
        auto into = [this](const char* room) {
            script("Hall").target = room;
            script("Hall").next = kRoomDoorClicked;
            frame();
        };
        switch (place) {
        case Place::Hall:
            break;
        case Place::Study:
            into("Study");
            break;
        case Place::Desk:
            into("Desk");
            script("Desk").SetSolveEnabled(true);
            break;
        case Place::Map:
            inv().GoToMap();
            break;
        case Place::Evidences:
            inv().GoToEvidenceRoom();
            break;
        case Place::Clues:
            inv().GoToCardRoom();
            break;
        }
        for (const char* room : {"GlobalMap", "InvDockets", "InvCards"})
            script(room).className = room;
    }
    // Back to nothing made, for the next play.
    void stop()
    {
        investigation.reset();
        rooms.reset();
        playGui.reset();
        cast.inventory = nullptr;
    }
    CMarnothInvestigation& game() { return *investigation; }
    CGlobalMap& map() { return dynamic_cast<CGlobalMap&>(*rooms->FindRoom("GlobalMap")); }
    CInvDockets& dockets() { return dynamic_cast<CInvDockets&>(*rooms->FindRoom("InvDockets")); }
    CInvCards& cards() { return dynamic_cast<CInvCards&>(*rooms->FindRoom("InvCards")); }
    // The tip whose balloon is up; "" for none.
    std::string shownTip()
    {
        const TipInfo* current = playGui->tips.GetCurrentTip();
        for (const auto& [name, tip] : playGui->tips.GetTips()) {
            if (&tip == current)
                return name;
        }
        return "";
    }
    // What each of count frames of play opens: the tip's name; "-" when none opens and play
    // goes on; "?" when the investigation waits for a balloon that is not up. Each balloon is
    // closed and the investigation back in play before the next. With pressHints each of them
    // presses the mouse on the panel's Hints button; before runs ahead of each.
    Names walk(int count, bool pressHints = false, const std::function<void()>& before = {})
    {
        Names seen;
        const GUI::Widget& hints = widget("SpyGameInterface", "Hints");
        for (int i = 0; i < count; ++i) {
            if (before)
                before();
            if (pressHints) {
                mouseX = hints.GetAbsoluteX() + hints.GetWidth() / 2;
                mouseY = hints.GetAbsoluteY() + hints.GetHeight() / 2;
                leftDown = true;
            }
            frame();
            if (leftDown) {
                // Let go between frames, so that the next frame's press is a new one.
                leftDown = false;
                test.input->mouse.buttons[0] = 0;
                test.engine.input()->update();
            }
            const std::string tip = shownTip();
            if (inv().GetState() != kInvTip) {
                seen.push_back(tip.empty() ? "-" : tip + " (no tip state)");
                continue;
            }
            seen.push_back(tip.empty() ? "?" : tip);
            playGui->tips.Hide();
            frame();
        }
        return seen;
    }

    CMarnothPersonage vera{"Vera"};
    CPersonageInventory strip;
};

struct WalkCase {
    const char* name;
    Place place;
    Names expected;
    // The tips file's shows per level where they differ from once (0: the tip is not defined).
    std::map<std::string, int> shows;
    bool hintable = true;
    bool optionalOpen = true;
    bool flagSet = true;
    bool flagAfter = false;
    bool evidencesOpen = false;
    bool cluesOpen = false;
    bool carrying = false;
    bool mapTip = true;
    bool albumTips = true;
    bool bonusButton = false;
    bool pressHints = false;
};

TEST_F(TipEventsTest, TheWalkOpensTheFirstTipThatFitsAndTheNextOnceItIsUsedUp)
{
    const std::vector<WalkCase> cases = {
        {.name = "a room of the case: the find list, hints, the optional puzzle, the clock",
            .place = Place::Hall,
            .expected = {"items_list", "use_hints", "FirstOptionalPuzzleMessage", "clock", "-"}},
        {.name = "no hint to give",
            .place = Place::Hall,
            .expected = {"items_list", "FirstOptionalPuzzleMessage", "clock", "-"},
            .hintable = false},
        {.name = "a room without a find list keeps the optional tip for later",
            .place = Place::Study,
            .expected = {"items_list", "use_hints", "clock", "-"},
            .flagAfter = true},
        {.name = "the optional tasks done",
            .place = Place::Hall,
            .expected = {"items_list", "use_hints", "clock", "-"},
            .optionalOpen = false,
            .flagAfter = true},
        {.name = "the optional tip given before",
            .place = Place::Hall,
            .expected = {"items_list", "use_hints", "clock", "-"},
            .flagSet = false},
        {.name = "the tips file without the optional tip: asked once, and play goes on",
            .place = Place::Hall,
            .expected = {"items_list", "use_hints", "-", "clock", "-"},
            .shows = {{"FirstOptionalPuzzleMessage", 0}}},
        {.name = "hints asked every frame until used up, then the clock",
            .place = Place::Hall,
            .expected = {"items_list", "use_hints", "use_hints", "use_hints", "clock", "clock", "-"},
            .shows = {{"use_hints", 3}, {"clock", 2}},
            .flagSet = false},
        {.name = "the screen rooms open and something carried",
            .place = Place::Hall,
            .expected = {"items_list", "use_hints", "clock", "evidence_room_intro", "card_room_intro", "inventory", "-"},
            .flagSet = false,
            .evidencesOpen = true,
            .cluesOpen = true,
            .carrying = true},
        {.name = "the map with its suggested place and the bonus round",
            .place = Place::Map,
            .expected = {"global_map", "evidence_room_intro", "card_room_intro", "inventory", "bonus_room", "-"},
            .flagAfter = true,
            .evidencesOpen = true,
            .cluesOpen = true,
            .carrying = true,
            .bonusButton = true},
        {.name = "the map with nothing to point at",
            .place = Place::Map,
            .expected = {"bonus_room", "-"},
            .flagAfter = true,
            .mapTip = false,
            .bonusButton = true},
        {.name = "the map without the bonus round",
            .place = Place::Map,
            .expected = {"global_map", "-"},
            .flagAfter = true},
        {.name = "the evidence room",
            .place = Place::Evidences,
            .expected = {"evidence_room_click_room", "evidence_room_click_clue", "-"},
            .flagAfter = true},
        {.name = "the card room",
            .place = Place::Clues,
            .expected = {"card_room_click_card", "-"},
            .flagAfter = true},
        {.name = "the disabled Hints clicked in a puzzle room, once the earlier tips are used up",
            .place = Place::Desk,
            .expected = {"items_list", "clock", "click_disabled_hints", "-"},
            .hintable = false,
            .flagSet = false,
            .pressHints = true},
        {.name = "the disabled Hints clicked in a room without Solve",
            .place = Place::Hall,
            .expected = {"items_list", "clock", "-"},
            .hintable = false,
            .flagSet = false,
            .pressHints = true},
        {.name = "the disabled Hints clicked on the map",
            .place = Place::Map,
            .expected = {"click_hints_on_map", "-"},
            .hintable = false,
            .flagAfter = true,
            .mapTip = false,
            .pressHints = true},
        {.name = "the disabled Hints clicked in the evidence room",
            .place = Place::Evidences,
            .expected = {"click_hints_on_map", "-"},
            .hintable = false,
            .flagAfter = true,
            .albumTips = false,
            .pressHints = true},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeWalkTips(c.shows);
        play(c.place);
        if (!c.flagSet)
            game().ClearOptionalPuzzleTipPending();
        if (c.optionalOpen)
            vera.GetOptionalRoomInfo(current()).taskList = {CFindItemsGroup::OfItem("BOX", 0)};
        else
            vera.GetOptionalRoomInfo(current()).taskList.clear();
        dockets().m_albumEmpty = !c.evidencesOpen;
        cards().m_albumEmpty = !c.cluesOpen;
        strip.Clear();
        if (c.carrying)
            strip.AddItem(item("Hall", "CUP2"));
        cast.inventory = &strip;
        map().m_suggestedLocation = c.mapTip ? item("GlobalMap", "BOX") : nullptr;
        dockets().m_tipRoomButton = c.albumTips ? item("InvDockets", "BOX") : nullptr;
        dockets().m_tipDocket = c.albumTips ? item("InvDockets", "CUP1") : nullptr;
        cards().m_tipCard = c.albumTips ? item("InvCards", "CUP1") : nullptr;
        script(current()).hintable = c.hintable;

        EXPECT_EQ(walk(static_cast<int>(c.expected.size()), c.pressHints,
                      [&] { playGui->panel.ShowBonusConfirmButton(c.bonusButton); }),
            c.expected);
        EXPECT_EQ(game().IsOptionalPuzzleTipPending(), c.flagAfter);
        stop();
    }
}

TEST_F(TipEventsTest, NothingOpensWhileTipsAreOffOrAnItemIsOnTheCursor)
{
    writeWalkTips();
    play(Place::Hall);
    vera.GetOptionalRoomInfo("Hall").taskList = {CFindItemsGroup::OfItem("BOX", 0)};
    profiles.Current().showTips = false;
    EXPECT_EQ(walk(3), Names(3, "-"));
    EXPECT_TRUE(game().IsOptionalPuzzleTipPending());

    profiles.Current().showTips = true;
    inv().GetCurrentRoom()->SetItemOnCursor(item("Hall", "BOX"), nullptr, nullptr);
    EXPECT_EQ(walk(3), Names(3, "-"));
    EXPECT_TRUE(game().IsOptionalPuzzleTipPending());

    // Nothing was used up meanwhile.
    inv().GetCurrentRoom()->SetItemOnCursor(nullptr, nullptr, nullptr);
    EXPECT_EQ(walk(3), (Names{"items_list", "use_hints", "FirstOptionalPuzzleMessage"}));
}

TEST_F(TipEventsTest, AnInvestigationOfAnotherClassOpensNoTip)
{
    writeWalkTips();
    play(Place::Hall);
    CTipEvents tips(profiles);
    EXPECT_FALSE(tips.IsEnabled());
    tips.Init(playGui.get(), nullptr);
    EXPECT_FALSE(tips.IsEnabled());
    EXPECT_FALSE(tips.Update(kDt));
    tips.Init(playGui.get(), investigation.get());
    EXPECT_TRUE(tips.IsEnabled());
    EXPECT_TRUE(tips.Update(kDt));
    EXPECT_EQ(shownTip(), "items_list");
}

TEST_F(TipEventsTest, TheBalloonPointsAtTheItemsCentre)
{
    writeTips({{"global_map", -1}});
    play(Place::Map);
    CSpyItem* place = item("GlobalMap", "BOX");
    place->SetPosition(300.75f, 200.5f, true);
    ASSERT_EQ(place->GetWidth(), 16);
    ASSERT_EQ(place->GetHeight(), 16);
    GUI::Widget& balloon = widget("ToolTip", "balloon");
    // Where the balloon stands for a point given outright.
    auto balloonAt = [&](int x, int y) {
        EXPECT_TRUE(playGui->ShowTip("global_map", x, y, {}));
        const std::pair at{balloon.GetX(), balloon.GetY()};
        playGui->tips.Hide();
        return at;
    };
    const auto centre = balloonAt(308, 208);
    ASSERT_NE(centre, balloonAt(309, 209));

    auto& tips = dynamic_cast<CTipEvents&>(inv().GetTipEvents());
    EXPECT_FALSE(tips.ShowTipAtItem("global_map", nullptr));
    EXPECT_FALSE(playGui->tips.IsShown());
    ASSERT_TRUE(tips.ShowTipAtItem("global_map", place));
    EXPECT_EQ(std::pair(balloon.GetX(), balloon.GetY()), centre);
    playGui->tips.Hide();

    // The walk asks for it there.
    map().m_suggestedLocation = place;
    EXPECT_EQ(walk(1), Names{"global_map"});
    EXPECT_TRUE(playGui->ShowTip("global_map", 308, 208, {}));
    const std::pair walked{balloon.GetX(), balloon.GetY()};
    playGui->tips.Hide();
    EXPECT_EQ(walked, centre);
}

TEST_F(TipEventsTest, TheRecordIsTheSavedFlagAlone)
{
    using game_testing::loadRecord;
    using game_testing::savedRecord;
    CTipEvents tips(profiles);
    EXPECT_EQ(tips.GetKey(), "<TipEvents>");
    EXPECT_EQ(savedRecord(tips), std::vector<u8>{0});
    for (const u8 flag : {u8{1}, u8{0}, u8{0xFF}}) {
        SCOPED_TRACE(int{flag});
        ASSERT_TRUE(loadRecord(tips, {flag}));
        EXPECT_EQ(tips.GetSavedFlag(), flag);
        const std::vector<u8> saved = savedRecord(tips);
        EXPECT_EQ(saved, std::vector<u8>{flag});
        CTipEvents again(profiles);
        ASSERT_TRUE(loadRecord(again, saved));
        EXPECT_EQ(savedRecord(again), saved);
    }
    // A record cut short is refused and changes nothing; a reset clears the flag.
    ASSERT_TRUE(loadRecord(tips, {7}));
    EXPECT_FALSE(loadRecord(tips, {}));
    EXPECT_EQ(tips.GetSavedFlag(), 7);
    tips.Reset();
    EXPECT_EQ(savedRecord(tips), std::vector<u8>{0});
}

} // namespace
