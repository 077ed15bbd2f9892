// The story events of the game layer over the demo game's first case, as a new game enters it:
// what an event changes in the real location map and evidence album, not only that it fired. A
// location finished takes its place off the map for the personage who played it (disabled,
// hidden, or disabled then hidden); two dockets swapped exchange their texts and the second
// takes the new one.
#include "model_fixture.h"

#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/personage.h"
#include "spygame/model/personages_roster.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <stdexcept>
#include <string>

namespace {

using game_testing::RunningGameTest;

// The game's investigation, whose player the test brings back from the map into a room.
class MapReturnProbe final : public CMarnothInvestigation {
public:
    using CMarnothInvestigation::CMarnothInvestigation;
    void CameFromTheMapInto(const std::string& room) { m_mapReturnRoom = room; }
};

class StoryEventsDemoTest : public RunningGameTest {
protected:
    StoryEventsDemoTest()
    {
        make([this](const CInvestigationServices& services) {
            auto made = std::make_unique<MapReturnProbe>(services);
            probe = made.get();
            return made;
        });
        setUp();
        enterTheFirstInvestigation();
    }
    void execute(const std::string& section) { game_testing::executeStoryEvent(*probe, section); }
    CScriptedPersonage& orvek()
    {
        CScriptedPersonage* current = static_cast<CPersonagesRoster&>(running->GetPersonages()).GetCurrent();
        if (!current || current->GetName() != "Orvek")
            throw std::runtime_error("Dr. Orvek is not the current personage");
        return *current;
    }

    MapReturnProbe* probe = nullptr;
};

// The clockmaker's shop, open to Dr. Orvek on the map (its place used on itself), finished:
// DisableOnMap leaves the place going nowhere, HideOnMap takes it off the map; both disable it
// first and then hide it.
TEST_F(StoryEventsDemoTest, ALocationFinishedIsDisabledOrHiddenOnTheMapForItsPersonage)
{
    const ItemRef place{"CLOCKSHOP", "GlobalMap"};
    ASSERT_NE(orvek().FindItemInfo(place), nullptr);
    ASSERT_EQ(orvek().FindItemInfo(place)->useTo.item, "ONESELF");
    const struct {
        const char* keys;
        const char* useTo;
    } cases[] = {
        {"DisableOnMap=0\nHideOnMap=0\n", "ONESELF"},
        {"DisableOnMap=1\nHideOnMap=0\n", "NONE"},
        {"DisableOnMap=0\nHideOnMap=1\n", ""},
        {"DisableOnMap=1\nHideOnMap=1\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        orvek().ChangeItemInfo(place, "UseTo", "ONESELF");
        probe->CameFromTheMapInto("ClockShop");
        execute(std::string("[LocationFinish]\nLocation=ClockShop\nTextId=shop_open_again\n") + c.keys);
        EXPECT_EQ(probe->GetState(), kInvLocationFinish);
        EXPECT_EQ(orvek().FindItemInfo(place)->useTo.ToString(), ItemRef::Parse(c.useTo).ToString());
    }
}

// The loose screw's docket read anew: the feather's and the screw's thumbnails exchange their
// texts, and the screw keeps the new text as its docket's value; the feather's stays.
TEST_F(StoryEventsDemoTest, SwappedDocketsExchangeTheirTextsAndTheSecondTakesTheNewOne)
{
    auto* dockets = dynamic_cast<CInvDockets*>(probe->GetEvidenceRoom());
    ASSERT_NE(dockets, nullptr);
    CSpyItemManager& items = *dockets->GetItemManager();
    ASSERT_TRUE(items.HasItem("ICO_FEATHER") && items.HasItem("ICO_SCREW"));
    CSpyItem& feather = *items.GetItem("ICO_FEATHER");
    CSpyItem& screw = *items.GetItem("ICO_SCREW");
    feather.userString = "feather_text";
    screw.userString = "screw_text";
    dockets->SetDocketValue("FEATHER", "docket_feather");
    dockets->SetDocketValue("SCREW", "docket_screw");

    execute("[SwapEvidencesEvent]\nItemFrom=FEATHER\nItemTo=SCREW\nNewAbout=docket_screw_tower\n");
    EXPECT_EQ(feather.userString, "screw_text");
    EXPECT_EQ(screw.userString, "feather_text");
    EXPECT_EQ(dockets->GetDocketValue("ICO_SCREW"), "docket_screw_tower");
    EXPECT_EQ(dockets->GetDocketValue("ICO_FEATHER"), "docket_feather");
}

} // namespace
