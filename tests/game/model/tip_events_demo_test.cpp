// The tutorial tips of the demo game, played by the running game: every tip the game asks for is
// in the demo's tips with its English text, and its balloon stays on the screen; the first
// minutes in the workshop bring the tips in the order the game asks for them, each with its
// own text; no balloon opens over the help screen; the save holds the tip triggers' one byte.
#include "model_fixture.h"

#include "ox3k/util/a_options_file.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/tip_events.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <map>
#include <string>
#include <vector>

namespace {

using game_testing::RunningGameTest;
using Names = std::vector<std::string>;

// Every tip the game's walk asks for.
const Names kGameWalkTips = {"global_map", "evidence_room_click_room", "evidence_room_click_clue", "card_room_click_card",
    "items_list", "use_hints", "FirstOptionalPuzzleMessage", "clock", "evidence_room_intro", "card_room_intro",
    "inventory", "bonus_room", "click_disabled_hints", "click_hints_on_map"};

class DemoTipsPlayTest : public RunningGameTest {
protected:
    DemoTipsPlayTest()
    {
        make();
        setUp();
    }
    void play()
    {
        enterTheFirstInvestigation();
    }
    CTipManager& tips() { return running->GetPlayGui().tips; }
    GUI::Widget& part(const std::string& name) { return *widget("ToolTip")->GetChild(name, true); }
    // The tip whose balloon is up; "" for none.
    std::string shownTip()
    {
        for (const auto& [name, tip] : tips().GetTips()) {
            if (&tip == tips().GetCurrentTip())
                return name;
        }
        return "";
    }
};

TEST_F(DemoTipsPlayTest, EveryTipTheGameAsksForIsDefinedWithItsTextAndItsBalloonStaysOnTheScreen)
{
    play();
    auto& triggers = dynamic_cast<CTipEvents&>(running->GetInvestigation().GetTipEvents());
    const GUI::Widget& balloon = part("balloon");
    const GUI::Widget& text = part("text");
    // The items a tip may point at: the map's locations, the evidence album's place buttons
    // and dockets, the card album's cards.
    CRoomsManager& rooms = running->GetRoomsManager();
    auto itemsOf = [&rooms](const char* room, auto chosen) {
        std::vector<const CSpyItem*> found;
        const CSpyItemManager& items = *rooms.FindRoom(room)->GetItemManager();
        for (std::size_t i = 0; i < items.GetCount(); ++i) {
            if (chosen(*items.GetAt(i)))
                found.push_back(items.GetAt(i));
        }
        return found;
    };
    const aOptionsFile mapSettings("gamedata:_Locations/Global/GlobalMap/room.ini");
    auto thumbnail = [](const CSpyItem& item) { return item.GetName().starts_with("ICO_"); };
    const std::map<std::string, std::vector<const CSpyItem*>> pointed{
        {"global_map",
            itemsOf("GlobalMap", [&](const CSpyItem& item) { return mapSettings.isExist("ROOMS_LIST", item.GetName()); })},
        {"evidence_room_click_room",
            itemsOf("InvDockets", [](const CSpyItem& item) { return item.GetGroup() == CInvDockets::kRoomButtonGroup; })},
        {"evidence_room_click_clue", itemsOf("InvDockets", thumbnail)},
        {"card_room_click_card", itemsOf("InvCards", thumbnail)},
    };
    for (const std::string& name : kGameWalkTips) {
        SCOPED_TRACE(name);
        const TipInfo* tip = tips().FindTip(name);
        ASSERT_NE(tip, nullptr);
        const std::u16string words = hub->GetString("tip." + name);
        EXPECT_FALSE(words.empty());
        EXPECT_EQ(words.find(u"not found"), std::u16string::npos);
        // A tip with a place of its own shows there, one that points at items at each of them.
        const auto items = pointed.find(name);
        const std::size_t shows = items == pointed.end() ? 1 : items->second.size();
        ASSERT_GT(shows, 0u);
        for (std::size_t i = 0; i < shows; ++i) {
            tips().ResetTips(true);
            if (items == pointed.end()) {
                ASSERT_TRUE(running->GetPlayGui().ShowTip(name, -1, -1, {}));
            } else {
                SCOPED_TRACE(items->second[i]->GetName());
                ASSERT_TRUE(triggers.ShowTipAtItem(name, items->second[i]));
            }
            EXPECT_EQ(text.GetText(), words);
            EXPECT_GE(balloon.GetX(), 0);
            EXPECT_GE(balloon.GetY(), 0);
            EXPECT_LE(balloon.GetX() + balloon.GetWidth(), 1024);
            EXPECT_LE(balloon.GetY() + balloon.GetHeight(), 768);
            // The text, of at most four lines, stands inside the balloon.
            EXPECT_GT(text.GetHeight(), 10);
            EXPECT_LE(text.GetY() + text.GetHeight(), balloon.GetHeight());
            EXPECT_LE(text.GetHeight(), 4 * 20);
            tips().Hide();
        }
    }
}

TEST_F(DemoTipsPlayTest, TheWorkshopBringsTheTipsInTheGamesOrderEachWithItsText)
{
    play();
    CInvestigation& investigation = running->GetInvestigation();
    ASSERT_EQ(investigation.GetCurrentRoom()->GetName(), "ClockShop");
    Names seen;
    for (int i = 0; i < 20; ++i) {
        frame();
        if (investigation.GetState() != kInvTip)
            continue;
        seen.push_back(shownTip());
        EXPECT_EQ(part("text").GetText(), hub->GetString("tip." + seen.back()));
        tips().Hide();
        frame();
    }
    // Orvek carries the key and the crank from the start; the albums are still locked.
    EXPECT_EQ(seen, (Names{"items_list", "use_hints", "FirstOptionalPuzzleMessage", "clock", "inventory"}));
}

TEST_F(DemoTipsPlayTest, NoBalloonOpensOverTheHelpScreen)
{
    play();
    ASSERT_TRUE(closeTheTips());
    CInvestigationTipEvents& triggers = running->GetInvestigation().GetTipEvents();
    tips().ResetTips(true);
    ASSERT_TRUE(triggers.Update(0.04f));
    EXPECT_EQ(shownTip(), "items_list");
    tips().Hide();

    tips().ResetTips(true);
    running->ShowHelp(0);
    ASSERT_EQ(running->GetState(), CRunningGame::kHelp);
    EXPECT_FALSE(triggers.Update(0.04f));
    EXPECT_FALSE(tips().IsShown());
}

TEST_F(DemoTipsPlayTest, TheSaveHoldsTheTipTriggersOneByte)
{
    play();
    ASSERT_TRUE(running->SaveGame());
    EXPECT_EQ(savedRecord("<TipEvents>"), std::vector<u8>{0});
}

} // namespace
