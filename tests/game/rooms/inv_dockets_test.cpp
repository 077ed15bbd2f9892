// The docket album: dockets opened into the place they were found, the place buttons shown for
// the places that hold an opened docket (the current one lit, the others dimmed), clicks on
// places and thumbnails, docket values (names too short for the thumbnail prefix among them),
// the evidence swap, partial and full resets, the panel's "Evidences" button, the string-map
// blob and the saved block (golden bytes, round trips, records cut short); and the demo game's
// evidence board drawn with a new docket and after a swap.
#include "album_fixture.h"
#include "ox3k/gfx/a_image.h"
#include "spygame/scene/room_funcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using game_testing::bytes;
using game_testing::Lines;

class Dockets : public game_testing::AlbumRoomOf<CInvDockets> {
public:
    using AlbumRoomOf::AlbumRoomOf;
    using CInvDockets::m_currentGroup;
    using CInvDockets::m_docketOpened;
    using CInvDockets::m_docketValues;
    using CInvDockets::m_newDocket;
};

// Two places, "Attic" (a lens and a glove; the glove no inventory item, so that a click reaches
// it) and "Cellar" (ash), their buttons, and a note in no place.
const char* const kDocketItems = R"([ICO_LENS]
Object = lens
Group = Attic
IsQuestItem = Inventory
Visible = 0
[ICO_GLOVE]
Object = glove
Group = Attic
Visible = 0
[ICO_ASH]
Object = ash
Group = Cellar
IsQuestItem = Inventory
Visible = 0
[Attic]
Object = attic
Group = ROOM_BUTTON
UserData = Attic
Visible = 0
[Cellar]
Object = cellar
Group = ROOM_BUTTON
UserData = Cellar
Visible = 0
[NOTE]
Object = note
)";

const std::vector<std::string> kDocketPictures = {"lens", "glove", "ash", "attic", "cellar", "note"};

std::string objects()
{
    std::string text;
    int x = 0;
    for (const std::string& name : kDocketPictures) {
        text += "[" + name + "]\nClass = image\nImage = " + name + "\nX = " + std::to_string(x) + "\nY = 10\n";
        x += 10;
    }
    return text;
}

class InvDocketsTest : public game_testing::AlbumFixture<Dockets> {
protected:
    void SetUp() override
    {
        makeScreen("InvDockets", kDocketItems, objects(), kDocketPictures);
        room->GetItemManager()->UpdateAll(0);  // unlocks the items, as the room's first frame does
        logged();
    }
    bool lit(const std::string& name) { return !item(name).IsHighlight() && item(name).GetColor() == CInvDockets::kLit; }
    bool dimmed(const std::string& name)
    {
        return item(name).IsHighlight() && item(name).GetColor() == CInvDockets::kDimmed;
    }
};

TEST_F(InvDocketsTest, OpeningADocketBeforeTheAlbumIsResetFailsWithoutALogLine)
{
    EXPECT_EQ(room->GetClassName(), "InvDockets");
    EXPECT_FALSE(room->GetProperties()->m_inventoryEnabled);
    for (const i32 state : {kRoomNew, kRoomAttached, kRoomConfigured, kRoomLoaded}) {
        room->m_state = state;
        EXPECT_FALSE(room->OpenNewCard("LENS", "Case", "a lens")) << state;
        EXPECT_EQ(room->GetDocketImage("LENS"), nullptr);
    }
    EXPECT_TRUE(room->m_docketValues.empty());
    EXPECT_TRUE(room->m_albumEmpty);
    EXPECT_EQ(logged(), Lines{});
}

TEST_F(InvDocketsTest, OpeningADocketMakesItsPlaceCurrentKeepsItsValueAndPulsesTheEvidencesButton)
{
    CPlayGameGui& gui = playGui();
    ASSERT_TRUE(room->OpenNewCard("ASH", "Case", "fine grey ash"));
    EXPECT_EQ(item("ICO_ASH").userString, "Case");
    EXPECT_TRUE(item("ICO_ASH").IsVisible());
    EXPECT_EQ(room->m_currentGroup, "Cellar");
    EXPECT_EQ(room->m_docketValues, (std::map<std::string, std::string>{{"ASH", "fine grey ash"}}));
    EXPECT_EQ(room->m_tipDocket, &item("ICO_ASH"));
    EXPECT_TRUE(gui.panel.newEvidenceFlag);
    EXPECT_FALSE(room->m_albumEmpty);
    EXPECT_TRUE(room->m_newDocket);
    EXPECT_TRUE(room->m_docketOpened);

    EXPECT_FALSE(room->OpenNewCard("GHOST", "Case", "nothing"));
    EXPECT_EQ(logged(), Lines{"CInvDockets::OpenNewCard(). Not find thumbnail for card with name 'GHOST'."});
    EXPECT_EQ(room->m_currentGroup, "Cellar");
    EXPECT_EQ(room->m_docketValues.size(), 1u);
}

TEST_F(InvDocketsTest, EnteringShowsTheButtonsOfOpenedPlacesAndTheOpenedDocketsOfTheCurrentOne)
{
    CPlayGameGui& gui = playGui();
    gui.panel.SetEvidencesEnabled(true);
    room->OpenNewCard("LENS", "Case", "a lens");
    room->Enter("Case", nullptr);
    EXPECT_TRUE(item("Attic").IsVisible());
    EXPECT_FALSE(item("Cellar").IsVisible()) << "no docket opened there";
    EXPECT_TRUE(item("ICO_LENS").IsVisible());
    EXPECT_FALSE(item("ICO_GLOVE").IsVisible());
    EXPECT_FALSE(item("NOTE").IsVisible()) << "in no place";
    EXPECT_TRUE(lit("Attic"));
    EXPECT_TRUE(dimmed("Cellar"));
    EXPECT_EQ(room->m_tipRoomButton, &item("Attic")) << "the last item shown";
    EXPECT_FALSE(gui.panel.IsEvidencesEnabled());
    EXPECT_TRUE(gui.panel.IsBackButtonVisible());
    EXPECT_FALSE(gui.panel.newEvidenceFlag);
    EXPECT_FALSE(room->m_newDocket);

    room->Leave();
    room->OpenNewCard("ASH", "Case", "ash");
    room->Enter("Case", nullptr);
    EXPECT_TRUE(item("Attic").IsVisible());
    EXPECT_TRUE(item("Cellar").IsVisible());
    EXPECT_TRUE(dimmed("Attic"));
    EXPECT_TRUE(lit("Cellar"));
    EXPECT_FALSE(item("ICO_LENS").IsVisible()) << "another place";
    EXPECT_TRUE(item("ICO_ASH").IsVisible());
    EXPECT_EQ(room->m_tipRoomButton, &item("Cellar"));

    room->m_firstVisit = true;
    room->Leave();
    EXPECT_TRUE(gui.panel.IsEvidencesEnabled());
    EXPECT_FALSE(room->m_firstVisit);
    EXPECT_EQ(room->m_currentGroup, "Cellar") << "the screen opens on the place shown last";
}

TEST_F(InvDocketsTest, APlaceButtonShowsItsPlaceAndAThumbnailHidesTheGroupItNames)
{
    room->OpenNewCard("LENS", "Case", "a lens");
    room->OpenNewCard("GLOVE", "Case", "a glove");
    room->OpenNewCard("ASH", "Case", "ash");
    room->Enter("Case", nullptr);

    click("Attic");
    EXPECT_EQ(room->m_currentGroup, "Attic");
    EXPECT_TRUE(item("ICO_LENS").IsVisible());
    EXPECT_TRUE(item("ICO_GLOVE").IsVisible());
    EXPECT_FALSE(item("ICO_ASH").IsVisible());
    EXPECT_TRUE(item("Cellar").IsVisible()) << "the buttons stay";
    EXPECT_TRUE(lit("Attic")) << "the clicked button";
    EXPECT_TRUE(dimmed("Cellar"));

    // The glove's user string names the investigation: its click hides that group.
    click("ICO_GLOVE");
    EXPECT_EQ(room->m_currentGroup, "Case");
    EXPECT_FALSE(item("ICO_LENS").IsVisible());
    EXPECT_FALSE(item("ICO_GLOVE").IsVisible());
    EXPECT_TRUE(lit("ICO_GLOVE"));
    EXPECT_TRUE(dimmed("Attic"));

    room->ShowGroup("", true);
    EXPECT_EQ(room->m_currentGroup, "Case");
}

TEST_F(InvDocketsTest, DocketValuesDropTheThumbnailPrefixAndShortNamesReadNothingBeyondThem)
{
    room->SetDocketValue("LENS", "a lens");
    room->SetDocketValue("ICO_ASH", "kept as named");
    struct Case {
        const char* name;
        const char* value;
    } const cases[] = {
        {"ICO_LENS", "a lens"}, {"XXXXLENS", "a lens"}, {"ICO_ICO_ASH", "kept as named"}, {"ICO_ASH", ""},
        {"ICO_GHOST", ""}, {"ICO_", ""}, {"ICO", ""}, {"I", ""}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(room->GetDocketValue(c.name), c.value) << '"' << c.name << '"';
    // A docket kept under the empty name is what every name of four characters or fewer reads.
    room->SetDocketValue("", "nameless");
    EXPECT_EQ(room->GetDocketValue("ICO"), "nameless");
    EXPECT_EQ(room->GetDocketValue("ICO_"), "nameless");
}

TEST_F(InvDocketsTest, SwappingEvidencesExchangesTheirOpeningsAndGivesTheSecondTheValue)
{
    room->OpenNewCard("LENS", "Case", "a lens");
    room->SwapEvidences("LENS", "GLOVE", "a glove after all");
    EXPECT_EQ(item("ICO_LENS").userString, "");
    EXPECT_EQ(item("ICO_GLOVE").userString, "Case");
    EXPECT_EQ(room->m_docketValues,
        (std::map<std::string, std::string>{{"GLOVE", "a glove after all"}, {"LENS", "a lens"}}));
    room->Enter("Case", nullptr);
    EXPECT_FALSE(item("ICO_LENS").IsVisible());
    EXPECT_TRUE(item("ICO_GLOVE").IsVisible());

    const auto values = room->m_docketValues;
    room->SwapEvidences("GLOVE", "GHOST", "x");
    room->SwapEvidences("GHOST", "LENS", "x");
    EXPECT_EQ(item("ICO_GLOVE").userString, "Case");
    EXPECT_EQ(room->m_docketValues, values) << "nothing with a thumbnail missing";
}

TEST_F(InvDocketsTest, ResetsWithdrawDocketsButKeepTheValuesAndThePlace)
{
    room->OpenNewCard("LENS", "Case", "a lens");
    room->OpenNewCard("ASH", "Other", "ash");
    room->OpenNewCard("GLOVE", "Case", "a glove");
    room->Enter("Case", nullptr);
    room->ResetDockets(true, "Case");
    EXPECT_EQ(item("ICO_LENS").userString, "");
    EXPECT_EQ(item("ICO_ASH").userString, "Other");
    EXPECT_EQ(item("ICO_GLOVE").userString, "Case") << "not an inventory item";
    EXPECT_EQ(room->m_tipDocket, nullptr);
    EXPECT_EQ(room->m_tipRoomButton, nullptr);
    EXPECT_FALSE(room->m_newDocket);
    EXPECT_TRUE(room->m_docketOpened);
    EXPECT_EQ(room->GetState(), kRoomEntered) << "the room itself is not reset";

    room->ResetDockets(false, "Case");
    EXPECT_EQ(room->GetState(), kRoomIdle);
    EXPECT_EQ(item("ICO_ASH").userString, "");
    EXPECT_EQ(item("Attic").userString, "Attic") << "its UserData again";
    EXPECT_TRUE(room->m_firstVisit);
    EXPECT_FALSE(room->m_docketOpened);
    EXPECT_EQ(room->m_docketValues.size(), 3u);
    EXPECT_EQ(room->m_currentGroup, "Attic");

    room->OpenNewCard("LENS", "Case", "a lens");
    room->m_state = kRoomConfigured;
    room->ResetDockets(true, "Case");
    EXPECT_EQ(item("ICO_LENS").userString, "Case") << "nothing before the room is loaded";
    EXPECT_TRUE(room->m_newDocket);
}

// Configured again (Configure unloads the screen first), the album points at none of the items
// it deleted: no tip docket or room button, and its record names none.
TEST_F(InvDocketsTest, ConfiguredAgainTheScreenHasNoTipDocketOrRoomButton)
{
    ASSERT_TRUE(room->OpenNewCard("ASH", "Case", "ash"));
    room->Enter("Case", nullptr);
    ASSERT_EQ(room->m_tipDocket, &item("ICO_ASH"));
    ASSERT_NE(room->m_tipRoomButton, nullptr);
    configureAgain();
    EXPECT_EQ(room->m_tipDocket, nullptr);
    EXPECT_EQ(room->m_tipRoomButton, nullptr);
    room->Reset();
    const std::vector<u8> record = saved();
    ASSERT_GE(record.size(), 4u);
    EXPECT_EQ(std::vector<u8>(record.end() - 4, record.end()), (std::vector<u8>{0, 0, 0, 0}))
        << "no tip docket, no room button";
}

TEST_F(InvDocketsTest, TheHoveredPlaceButtonDrawsLitAndKeepsItsOwnColour)
{
    room->OpenNewCard("LENS", "Case", "a lens");
    room->OpenNewCard("ASH", "Case", "ash");
    room->Enter("Case", nullptr);
    room->m_hoveredItem = &item("Attic");
    test.graph().beginScene();
    room->DrawItems();
    test.graph().endScene();
    EXPECT_TRUE(dimmed("Attic"));
    room->m_state = kRoomPickDone;
    room->PutPickedItemToInventory();
    EXPECT_EQ(room->GetState(), kRoomEntered);
}

TEST_F(InvDocketsTest, TheStringMapIsWrittenInKeyOrderAndReadWholeOrNotAtAll)
{
    std::vector<u8> out;
    aByteWriter writer(out);
    save_string_map(writer, {{"b", "2"}, {"a", ""}, {"", "x"}});
    EXPECT_EQ(out, bytes(std::string("\3\0\0\0\0x\0a\0\0b\0002\0", 14)));

    std::map<std::string, std::string> map{{"old", "value"}};
    const std::vector<u8> twice = bytes(std::string("\2\0\0\0k\0one\0k\0two\0", 16));
    aByteReader in(twice.data(), twice.size());
    ASSERT_TRUE(load_string_map(in, map));
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"k", "two"}})) << "emptied first; the later value wins";

    struct Case {
        const char* what;
        std::string blob;
    } const bad[] = {
        {"count beyond the bytes", std::string("\4\0\0\0k\0v\0", 8)},
        {"huge count", std::string("\xff\xff\xff\xff", 4)},
        {"value cut", std::string("\1\0\0\0k\0v", 7)},
        {"count cut", std::string("\1\0", 2)},
    };
    for (const Case& c : bad) {
        const std::vector<u8> blob = bytes(c.blob);
        aByteReader cut(blob.data(), blob.size());
        EXPECT_FALSE(load_string_map(cut, map)) << c.what;
        EXPECT_TRUE(cut.failed()) << c.what;
        EXPECT_EQ(map, (std::map<std::string, std::string>{{"k", "two"}})) << c.what;
    }
}

TEST_F(InvDocketsTest, TheBlockFollowsTheGameRoomsRecord)
{
    const auto roomPart = [&] {
        std::vector<u8> out;
        aByteWriter writer(out);
        SaveLoadSystem system;
        room->CRoomBase::SaveSelf(system, writer);
        return out;
    };
    room->ResetDockets(false, "Case");
    room->OpenNewCard("LENS", "Case", "a lens");
    room->SetDocketValue("ASH", "");
    const std::vector<u8> whole = saved();
    const std::vector<u8> head = roomPart();
    ASSERT_EQ(std::vector<u8>(whole.begin(), whole.begin() + static_cast<long>(head.size())), head);
    // album empty; the values (ASH before LENS); new docket, first visit, docket opened; the tip
    // docket; no tip room button
    EXPECT_EQ(std::vector<u8>(whole.begin() + static_cast<long>(head.size()), whole.end()),
        bytes(std::string("\0\2\0\0\0ASH\0\0LENS\0a lens\0\1\1\1ICO_LENS\0InvDockets\0\0\0", 47)));
}

TEST_F(InvDocketsTest, ARoundTripGivesTheSameBytesAndTheSameAlbum)
{
    room->ResetDockets(false, "Case");
    room->OpenNewCard("LENS", "Case", "a lens");
    room->OpenNewCard("ASH", "Case", "ash");
    room->Enter("Case", nullptr);
    const std::vector<u8> first = saved();
    EXPECT_EQ(saved(), first) << "two saves of one state";

    room->Leave();
    room->ResetDockets(false, "Case");
    room->SetDocketValue("LENS", "changed");
    room->m_albumEmpty = true;
    ASSERT_NE(saved(), first);
    ASSERT_TRUE(reload(first));
    EXPECT_EQ(saved(), first);
    EXPECT_EQ(room->m_tipDocket, &item("ICO_ASH"));
    EXPECT_EQ(room->m_tipRoomButton, &item("Cellar"));
    EXPECT_EQ(room->GetDocketValue("ICO_LENS"), "a lens");
    EXPECT_FALSE(room->m_albumEmpty);
    EXPECT_TRUE(room->m_docketOpened);
}

TEST_F(InvDocketsTest, ARecordCutShortChangesNothing)
{
    room->OpenNewCard("LENS", "Case", "a lens");
    room->Enter("Case", nullptr);
    const std::vector<u8> record = saved();
    room->Leave();
    room->ResetDockets(false, "Case");
    room->SetDocketValue("LENS", "changed");
    const std::vector<u8> before = saved();
    ASSERT_NE(before, record);
    for (std::size_t n = 0; n < record.size(); ++n) {
        EXPECT_FALSE(reload(std::vector<u8>(record.begin(), record.begin() + static_cast<long>(n)))) << n;
        ASSERT_EQ(saved(), before) << "cut at " << n;
    }
    EXPECT_EQ(room->GetDocketValue("ICO_LENS"), "changed");
}

// The demo game's evidence board, drawn offscreen on a 640 x 480 frame.
class DemoDocketsTest : public game_testing::AlbumFixture<Dockets> {
protected:
    DemoDocketsTest() : AlbumFixture(testing_support::TestVideo::Offscreen)
    {
        loadDemoScreen(CINDREL_HOME, "InvDockets");
        room->GetItemManager()->UpdateAll(0);
    }
    std::vector<u32> drawn(const std::vector<std::pair<int, int>>& points)
    {
        aGraphServer& graph = test.graph();
        graph.clearColor = 0xFFFFFFFF;
        graph.beginScene();
        room->Draw();
        std::vector<u32> out;
        for (const auto& [x, y] : points)
            out.push_back(graph.device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000);
        graph.endScene();
        return out;
    }
    // Pixels of the rectangle drawn more than 60 away from the colour in some channel: the
    // ink and the drawings over a face of that colour.
    int inkedOver(u32 face, int left, int top, int right, int bottom)
    {
        aGraphServer& graph = test.graph();
        graph.clearColor = 0xFFFFFFFF;
        graph.beginScene();
        room->Draw();
        const std::vector<u32> pixels = graph.device().readBackBuffer(left, top, right - left, bottom - top);
        graph.endScene();
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [face](u32 pixel) {
            for (const int shift : {0, 8, 16})
                if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(face >> shift & 0xFF)) > 60)
                    return true;
            return false;
        }));
    }
};

constexpr u32 kCork = 0xFF463223;     // the board (70, 50, 35)
constexpr u32 kFeather = 0xFFE6B4BE;  // the feather docket's face (230, 180, 190)
constexpr u32 kScrew = 0xFFBEAA78;    // the screw docket's face (190, 170, 120)
constexpr u32 kPlace = 0xFFDCC8A0;    // a lit place button's face (220, 200, 160)
// A dimmed button is drawn at half its colour with the highlight's glow over it: three quarters
// of the lit face; the highlighted button under the cursor, lit, glows past it.
constexpr u32 kDimmedPlace = 0xFFA59678;   // (165, 150, 120)
constexpr u32 kHoveredPlace = 0xFFFFFFF0;  // (255, 255, 240)

// Within two steps of the colour in each channel (the glow's blending rounds).
bool near(u32 pixel, u32 colour)
{
    for (const int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF)) > 2)
            return false;
    }
    return true;
}

TEST_F(DemoDocketsTest, ANewDocketShowsOnItsPlaceAndASwapMovesIt)
{
    ASSERT_TRUE(room->OpenNewCard("SPECTACLES", "StoppedClock", "cracked"));
    ASSERT_TRUE(room->OpenNewCard("FEATHER", "StoppedClock", "grey"));
    room->Enter("StoppedClock", nullptr);
    // The middles of the first two docket places, the left ends of the workshop's and the
    // clock's buttons (their names fill their middles), and a bare stretch of the board.
    const std::vector<std::pair<int, int>> points = {{172, 290}, {422, 290}, {52, 92}, {272, 92}, {360, 450}};
    std::vector<u32> pixels = drawn(points);
    EXPECT_EQ(pixels[0], kFeather);
    EXPECT_EQ(pixels[1], kCork) << "the screw's docket is not opened";
    EXPECT_TRUE(near(pixels[2], kDimmedPlace)) << std::hex << pixels[2];
    EXPECT_EQ(pixels[3], kPlace) << "the current place";
    EXPECT_EQ(pixels[4], kCork);
    // The feather's docket (200 x 260 from 72, 160, its folder's tab at the top) shows the
    // feather drawn above the middle and its name below it, inside its rim; the place buttons
    // (200 x 64 from 40, 60 and 260, 60) their places' names.
    EXPECT_GT(inkedOver(kFeather, 84, 184, 260, 280), 300) << "the feather's drawing";
    EXPECT_GT(inkedOver(kFeather, 84, 300, 260, 410), 300) << "the docket's name";
    EXPECT_GT(inkedOver(kPlace, 80, 76, 200, 108), 150) << "the workshop's name";
    EXPECT_GT(inkedOver(kPlace, 300, 76, 420, 108), 150) << "the cuckoo clock's name";

    room->m_hoveredItem = &item("ClockShop");
    EXPECT_TRUE(near(drawn(points)[2], kHoveredPlace)) << "the button under the cursor draws lit";
    room->m_hoveredItem = nullptr;
    EXPECT_TRUE(near(drawn(points)[2], kDimmedPlace));

    room->SwapEvidences("FEATHER", "SCREW", "loose");
    room->Leave();
    room->Enter("StoppedClock", nullptr);
    pixels = drawn(points);
    EXPECT_EQ(pixels[0], kCork);
    EXPECT_EQ(pixels[1], kScrew);
    EXPECT_EQ(room->GetDocketValue("ICO_SCREW"), "loose");

    click("ClockShop");
    pixels = drawn(points);
    EXPECT_EQ(pixels[2], kPlace);
    EXPECT_TRUE(near(pixels[3], kDimmedPlace)) << std::hex << pixels[3];

    const std::shared_ptr<aImage> picture = room->GetDocketImage("ICO_FEATHER");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 320);
    EXPECT_EQ(loggedBesidesTheMixer(), Lines{});
}

} // namespace
