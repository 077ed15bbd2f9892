// The card album: cards opened only once the album has been reset, thumbnails found by the
// "ICO_" rule, pictures looked up by it in the room's two image folders, the groups a click
// shows and hides, partial and full resets, the panel's "Clues" button on entering and leaving,
// the saved block (golden bytes, round trips, records cut short); and the demo game's card
// drawer drawn with a new card in it.
#include "album_fixture.h"
#include "image_writer.h"
#include "ox3k/gfx/a_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using game_testing::bytes;
using game_testing::Lines;

class Cards : public game_testing::AlbumRoomOf<CInvCards> {
public:
    using AlbumRoomOf::AlbumRoomOf;
    using CInvCards::m_cardOpened;
    using CInvCards::m_newCard;
};

// Two cards in the group "Cards" (inventory thumbnails), a page "Page" of one opened item and
// one not opened, the page's opener and closer (naming it), and an item in no group.
const char* const kItems = R"([ICO_KEY]
Object = key
Group = Cards
IsQuestItem = Inventory
Visible = 0
[ICO_MAP]
Object = map
Group = Cards
IsQuestItem = Inventory
Visible = 0
[PAGE_TEXT]
Object = page
Group = Page
UserData = written
[PAGE_SEAL]
Object = seal
Group = Page
[OPEN_PAGE]
Object = open
UserData = Page
[CLOSE_PAGE]
Object = close
UserData = Page
[LOOSE]
Object = loose
)";

std::string objects(const std::vector<std::string>& names)
{
    std::string text;
    int x = 0;
    for (const std::string& name : names) {
        text += "[" + name + "]\nClass = image\nImage = " + name + "\nX = " + std::to_string(x) + "\nY = 10\n";
        x += 10;
    }
    return text;
}

const std::vector<std::string> kPictures = {"key", "map", "page", "seal", "open", "close", "loose"};

class InvCardsTest : public game_testing::AlbumFixture<Cards> {
protected:
    explicit InvCardsTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : AlbumFixture(video)
    {
    }
    void SetUp() override
    {
        makeScreen("InvCards", kItems, objects(kPictures), kPictures);
        room->GetItemManager()->UpdateAll(0);  // unlocks the items, as the room's first frame does
        logged();
    }
    // A JNG picture of the size in the folder.
    void jng(const std::string& path, int width, int height)
    {
        const std::vector<u32> pixels(static_cast<std::size_t>(width * height), 0xFF336699);
        write(path, ox3k_tools::encodeJng(width, height, pixels.data(), false));
    }
};

TEST_F(InvCardsTest, IsAScreenWithoutTheInventoryAndAnEmptyAlbum)
{
    EXPECT_EQ(room->GetClassName(), "InvCards");
    EXPECT_EQ(room->GetKey(), "InvCards : InvCards");
    EXPECT_FALSE(room->GetProperties()->m_inventoryEnabled);
    EXPECT_TRUE(room->m_albumEmpty);
    EXPECT_EQ(room->m_tipCard, nullptr);
}

TEST_F(InvCardsTest, OpeningACardBeforeTheAlbumIsResetFailsWithoutALogLine)
{
    for (const i32 state : {kRoomNew, kRoomAttached, kRoomConfigured, kRoomLoaded}) {
        room->m_state = state;
        EXPECT_FALSE(room->OpenNewCard("KEY", "Case")) << state;
        EXPECT_EQ(room->GetCardImage("KEY"), nullptr) << state;
    }
    EXPECT_EQ(item("ICO_KEY").userString, "");
    EXPECT_FALSE(item("ICO_KEY").IsVisible());
    EXPECT_TRUE(room->m_albumEmpty);
    EXPECT_EQ(logged(), Lines{});
}

TEST_F(InvCardsTest, OpeningACardShowsItsThumbnailWithTheInvestigationAndPulsesTheCluesButton)
{
    CPlayGameGui& gui = playGui();
    for (const i32 state : {kRoomIdle, kRoomEntered}) {
        room->m_state = state;
        gui.panel.newCluesFlag = false;
        item("ICO_KEY").SetVisible(false);
        ASSERT_TRUE(room->OpenNewCard("KEY", "Case")) << state;
        EXPECT_EQ(item("ICO_KEY").userString, "Case");
        EXPECT_TRUE(item("ICO_KEY").IsVisible());
        EXPECT_TRUE(gui.panel.newCluesFlag);
        EXPECT_FALSE(room->m_albumEmpty);
        EXPECT_TRUE(room->m_newCard);
        EXPECT_TRUE(room->m_cardOpened);
    }
    EXPECT_EQ(room->m_tipCard, nullptr) << "the tip card is the one the screen shows when entered";
}

// A room's pick whose script says "INVCARD" opens the card in the album instead of the inventory.
TEST_F(InvCardsTest, APickedCardGoesIntoTheAlbumNotTheInventory)
{
    png("GameData/_Locations/Rooms/Study/Images/background.png", 64, 64);
    png("GameData/_Locations/Rooms/Study/Images/key.png", 8, 8);
    write("GameData/_Locations/Rooms/Study/Images/_images.list", "background.png 8888 8888\nkey.png 8888 8888\n");
    write("GameData/_Locations/Rooms/Study/items.ini", "[KEY]\nObject = key\nIsQuestItem = Inventory\n");
    write("GameData/Language/English/_Locations/Rooms/Study/objects.ini", "[key]\nClass = image\nImage = key\n");
    CRoomBase study(roomServices);
    study.Attach(&rooms, &personages, nullptr);
    const game_testing::RoomFolders folders("Study");
    const std::string text = "[Room]\nClass = RoomBase\n";
    aOptionsFile ini;
    ini.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
    study.Configure("Study", folders.data, "gamedata:_Investigations/Case/Study/", folders.language, ini);
    game_testing::loadAll(hub);
    study.Init(nullptr, room.get());
    study.Reset();
    study.Enter("Case", nullptr);
    room->m_state = kRoomIdle;
    game_testing::FakePersonage& orvek = personages.byName["Orvek"];
    orvek.scripts["KEY"].clickUse = "INVCARD";
    orvek.scripts["KEY"].usable = true;

    ASSERT_TRUE(study.PickItem(study.GetItem("KEY"), false));
    ASSERT_EQ(study.GetState(), kRoomPickDone);
    study.PutPickedItemToInventory();
    EXPECT_EQ(study.GetState(), kRoomEntered);
    EXPECT_EQ(item("ICO_KEY").userString, "Case");
    EXPECT_TRUE(item("ICO_KEY").IsVisible());
    EXPECT_TRUE(orvek.inventory.items.empty());
}

TEST_F(InvCardsTest, ACardWithoutAThumbnailIsLoggedAndNotOpened)
{
    EXPECT_FALSE(room->OpenNewCard("GHOST", "Case"));
    EXPECT_FALSE(room->OpenNewCard("ICO_KEY", "Case")) << "the name is the card's, not its thumbnail's";
    EXPECT_EQ(logged(), (Lines{"CInvCards::OpenNewCard(). Not find thumbnail for card with name 'GHOST'.",
                            "CInvCards::OpenNewCard(). Not find thumbnail for card with name 'ICO_KEY'."}));
    EXPECT_TRUE(room->m_albumEmpty);
    EXPECT_EQ(find_thumbnail_item(*room, "KEY"), &item("ICO_KEY"));
    EXPECT_EQ(find_thumbnail_item(*room, ""), nullptr);
}

// The picture of a card: the "ICO_" of a thumbnail's name dropped, except from a name that is
// nothing else; the data folder first, the language folder next.
TEST_F(InvCardsTest, CardPicturesComeFromTheDataFolderFirstThenTheLanguageFolder)
{
    const std::string data = "GameData/_Locations/Global/InvCards/Images/InvCards/";
    const std::string language = "GameData/Language/English/_Locations/Global/InvCards/Images/InvCards/";
    jng(data + "KEY.jng", 6, 4);
    jng(language + "KEY.jng", 9, 9);
    jng(language + "MAP.jng", 5, 3);
    jng(data + "ICO_.jng", 2, 2);
    struct Case {
        const char* name;
        int width;  // 0: no picture
    } const cases[] = {
        {"KEY", 6}, {"ICO_KEY", 6}, {"MAP", 5}, {"ICO_MAP", 5}, {"ICO_", 2}, {"ICO", 0}, {"GHOST", 0}, {"ICO_GHOST", 0},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<aImage> image = room->GetCardImage(c.name);
        if (!c.width) {
            EXPECT_EQ(image, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->width(), c.width) << c.name;
    }
    EXPECT_NE(room->GetCardImage("KEY"), room->GetCardImage("KEY")) << "each call makes a new image";
    EXPECT_EQ(CAlbumPictures::FileName("ICO_KEY"), "KEY.jng");
    EXPECT_EQ(CAlbumPictures::FileName("ICO_"), "ICO_.jng");
}

TEST_F(InvCardsTest, EnteringShowsTheOpenedItemsOfEveryGroupAndLeavesTheOthersAlone)
{
    item("LOOSE").SetVisible(false);
    item("PAGE_SEAL").SetVisible(true);
    room->OpenNewCard("KEY", "Case");
    room->Enter("Case", nullptr);
    EXPECT_EQ(room->GetState(), kRoomEntered);
    EXPECT_TRUE(item("ICO_KEY").IsVisible());
    EXPECT_FALSE(item("ICO_MAP").IsVisible());
    EXPECT_TRUE(item("PAGE_TEXT").IsVisible());
    EXPECT_FALSE(item("PAGE_SEAL").IsVisible()) << "grouped and not opened";
    EXPECT_FALSE(item("LOOSE").IsVisible()) << "an item in no group is left as it was";
    EXPECT_TRUE(item("OPEN_PAGE").IsVisible());
    EXPECT_EQ(room->m_tipCard, &item("PAGE_TEXT")) << "the last opened item in drawing order";
    EXPECT_FALSE(room->m_newCard);
}

TEST_F(InvCardsTest, EnteringTakesTheCluesButtonAndClearsItsPulseLeavingGivesItBack)
{
    CPlayGameGui& gui = playGui();
    gui.panel.SetCluesEnabled(true);
    gui.panel.SetBackButtonVisible(false);
    room->OpenNewCard("KEY", "Case");
    ASSERT_TRUE(gui.panel.newCluesFlag);

    room->m_state = kRoomLoaded;
    room->Enter("Case", nullptr);
    EXPECT_TRUE(gui.panel.IsCluesEnabled()) << "a room not reset is not entered";
    EXPECT_TRUE(gui.panel.newCluesFlag);

    room->m_state = kRoomIdle;
    room->m_firstVisit = true;
    room->Enter("Case", nullptr);
    EXPECT_FALSE(gui.panel.IsCluesEnabled());
    EXPECT_TRUE(gui.panel.IsBackButtonVisible());
    EXPECT_FALSE(gui.panel.newCluesFlag);
    EXPECT_TRUE(room->m_firstVisit);

    room->Leave();
    EXPECT_EQ(room->GetState(), kRoomIdle);
    EXPECT_TRUE(gui.panel.IsCluesEnabled());
    EXPECT_FALSE(room->m_firstVisit);
    gui.panel.SetCluesEnabled(false);
    room->Leave();
    EXPECT_FALSE(gui.panel.IsCluesEnabled()) << "a room not entered is not left";
}

// A click on an accepting item shows the opened items of the group its user string names; a
// "CLOSE" item hides them; a locked item takes no click.
TEST_F(InvCardsTest, ClicksShowAndHideTheGroupTheClickedItemNames)
{
    room->Enter("Case", nullptr);
    item("PAGE_SEAL").SetVisible(true);
    click("CLOSE_PAGE");
    EXPECT_FALSE(item("PAGE_TEXT").IsVisible());
    EXPECT_FALSE(item("PAGE_SEAL").IsVisible());

    item("OPEN_PAGE").Lock();
    click("OPEN_PAGE");
    EXPECT_FALSE(item("PAGE_TEXT").IsVisible()) << "locked";
    item("OPEN_PAGE").Unlock();
    click("OPEN_PAGE");
    EXPECT_TRUE(item("PAGE_TEXT").IsVisible());
    EXPECT_FALSE(item("PAGE_SEAL").IsVisible()) << "not opened";
    EXPECT_FALSE(item("ICO_KEY").IsVisible()) << "another group";

    room->ShowGroup("", true);
    room->ShowGroup("Page", false);
    EXPECT_FALSE(item("PAGE_TEXT").IsVisible());
}

TEST_F(InvCardsTest, APartialResetWithdrawsTheCardsOfOneInvestigationOnly)
{
    room->OpenNewCard("KEY", "Case");
    room->OpenNewCard("MAP", "Other");
    room->Enter("Case", nullptr);
    room->Leave();
    ASSERT_EQ(room->m_tipCard, &item("PAGE_TEXT"));

    room->ResetCards(true, "Case");
    EXPECT_EQ(item("ICO_KEY").userString, "");
    EXPECT_EQ(item("ICO_MAP").userString, "Other");
    EXPECT_EQ(item("PAGE_TEXT").userString, "written") << "not an inventory item";
    EXPECT_EQ(room->m_tipCard, nullptr);
    EXPECT_FALSE(room->m_newCard);
    EXPECT_TRUE(room->m_cardOpened) << "the room itself is not reset";
    EXPECT_FALSE(room->m_firstVisit);
    room->Enter("Case", nullptr);
    EXPECT_FALSE(item("ICO_KEY").IsVisible());
    EXPECT_TRUE(item("ICO_MAP").IsVisible());
}

TEST_F(InvCardsTest, AFullResetStartsTheAlbumOverButNothingBeforeTheRoomIsLoaded)
{
    room->OpenNewCard("KEY", "Case");
    room->Enter("Case", nullptr);
    room->ResetCards(false, "Case");
    EXPECT_EQ(room->GetState(), kRoomIdle);
    EXPECT_EQ(item("ICO_KEY").userString, "");
    EXPECT_FALSE(item("ICO_KEY").IsVisible());
    EXPECT_TRUE(room->m_firstVisit);
    EXPECT_FALSE(room->m_cardOpened);
    EXPECT_FALSE(room->m_newCard);
    EXPECT_EQ(room->m_tipCard, nullptr);
    EXPECT_FALSE(room->m_albumEmpty) << "the investigation owns the album's emptiness";

    room->OpenNewCard("KEY", "Case");
    room->m_state = kRoomConfigured;
    room->ResetCards(false, "Case");
    room->ResetCards(true, "Case");
    EXPECT_EQ(item("ICO_KEY").userString, "Case");
    EXPECT_TRUE(room->m_newCard);
}

// Configured again (Configure unloads the screen first), the album points at none of the items
// it deleted: no tip card, and its record names none.
TEST_F(InvCardsTest, ConfiguredAgainTheScreenHasNoTipCard)
{
    ASSERT_TRUE(room->OpenNewCard("KEY", "Case"));
    room->Enter("Case", nullptr);
    ASSERT_NE(room->m_tipCard, nullptr);
    configureAgain();
    EXPECT_EQ(room->m_tipCard, nullptr);
    room->Reset();
    const std::vector<u8> record = saved();
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(std::vector<u8>(record.end() - 2, record.end()), (std::vector<u8>{0, 0})) << "no tip card";
}

TEST_F(InvCardsTest, APickOnTheScreenOnlyEndsThePick)
{
    room->m_state = kRoomPickDone;
    room->PutPickedItemToInventory();
    EXPECT_EQ(room->GetState(), kRoomEntered);
    room->m_state = kRoomIdle;
    room->PutPickedItemToInventory();
    EXPECT_EQ(room->GetState(), kRoomIdle);
}

// The album's block behind the game room's record.
std::vector<u8> blockOf(const std::vector<u8>& whole, const std::vector<u8>& roomPart)
{
    EXPECT_EQ(std::vector<u8>(whole.begin(), whole.begin() + static_cast<long>(roomPart.size())), roomPart);
    return {whole.begin() + static_cast<long>(roomPart.size()), whole.end()};
}

TEST_F(InvCardsTest, TheBlockFollowsTheGameRoomsRecord)
{
    const auto roomPart = [&] {
        std::vector<u8> out;
        aByteWriter writer(out);
        SaveLoadSystem system;
        room->CRoomBase::SaveSelf(system, writer);
        return out;
    };
    room->ResetCards(false, "Case");
    room->OpenNewCard("KEY", "Case");
    // album empty, new card, first visit, card opened, no tip card
    EXPECT_EQ(blockOf(saved(), roomPart()), bytes(std::string("\0\1\1\1\0\0", 6)));
    room->Enter("Case", nullptr);
    room->Leave();
    item("PAGE_TEXT").userString.clear();
    room->Enter("Case", nullptr);
    // no longer a new card nor a first visit, the tip card the key's
    EXPECT_EQ(blockOf(saved(), roomPart()), bytes(std::string("\0\0\0\1ICO_KEY\0InvCards\0", 21)));
}

TEST_F(InvCardsTest, ARoundTripGivesTheSameBytesAndTheSameAlbum)
{
    room->ResetCards(false, "Case");
    room->OpenNewCard("MAP", "Case");
    room->Enter("Case", nullptr);
    const std::vector<u8> first = saved();
    EXPECT_EQ(saved(), first) << "two saves of one state";

    room->Leave();
    room->ResetCards(false, "Other");
    room->m_albumEmpty = true;
    ASSERT_NE(saved(), first);
    ASSERT_TRUE(reload(first));
    EXPECT_EQ(saved(), first);
    EXPECT_EQ(room->m_tipCard, &item("PAGE_TEXT"));
    EXPECT_FALSE(room->m_albumEmpty);
    EXPECT_TRUE(room->m_firstVisit);
    EXPECT_EQ(room->GetState(), kRoomEntered);
}

TEST_F(InvCardsTest, ARecordCutShortChangesNothing)
{
    room->OpenNewCard("KEY", "Case");
    room->Enter("Case", nullptr);
    const std::vector<u8> record = saved();
    room->Leave();
    room->ResetCards(false, "Case");
    const std::vector<u8> before = saved();
    ASSERT_NE(before, record);
    for (std::size_t n = 0; n < record.size(); ++n) {
        EXPECT_FALSE(reload(std::vector<u8>(record.begin(), record.begin() + static_cast<long>(n)))) << n;
        ASSERT_EQ(saved(), before) << "cut at " << n;
    }
    EXPECT_EQ(room->m_tipCard, nullptr);
    EXPECT_EQ(room->GetState(), kRoomIdle);
}

// The demo game's card drawer, drawn offscreen on a 640 x 480 frame: the felt, the pocket
// watch's card opened in it, the note's card not.
class DemoCardsTest : public game_testing::AlbumFixture<Cards> {
protected:
    DemoCardsTest() : AlbumFixture(testing_support::TestVideo::Offscreen)
    {
        loadDemoScreen(CINDREL_HOME, "InvCards");
        room->GetItemManager()->UpdateAll(0);
    }
    // Draws the room on a white frame and reads the pixels back.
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
};

constexpr u32 kFelt = 0xFF1E3C28;       // the drawer's felt (30, 60, 40)
constexpr u32 kWatchCard = 0xFFC8A03C;  // the pocket watch card's face (200, 160, 60)

TEST_F(DemoCardsTest, ANewCardShowsInTheDrawerAndTheCloseButtonPutsItAway)
{
    ASSERT_EQ(room->GetState(), kRoomIdle);
    ASSERT_TRUE(room->OpenNewCard("POCKET_WATCH", "StoppedClock"));
    room->Enter("StoppedClock", nullptr);
    // The middles of the watch's card, the note's place and a bare stretch of felt.
    const std::vector<std::pair<int, int>> points = {{422, 300}, {171, 300}, {360, 440}};
    EXPECT_EQ(drawn(points), (std::vector<u32>{kWatchCard, kFelt, kFelt}));
    EXPECT_EQ(room->m_tipCard, &item("ICO_POCKET_WATCH"));

    click("CLOSE_CARDS");
    EXPECT_EQ(drawn(points), (std::vector<u32>{kFelt, kFelt, kFelt}));
    click("CARDS_TAB");
    EXPECT_EQ(drawn(points), (std::vector<u32>{kWatchCard, kFelt, kFelt}));

    // The watch's card (160 x 200 from 342, 200) shows the watch drawn above its middle and its
    // name below it, inside its rim: the ink over the card's face.
    const auto inked = [&](int left, int top, int right, int bottom) {
        aGraphServer& graph = test.graph();
        graph.beginScene();
        room->Draw();
        const std::vector<u32> pixels = graph.device().readBackBuffer(left, top, right - left, bottom - top);
        graph.endScene();
        return std::count_if(pixels.begin(), pixels.end(), [](u32 pixel) {
            for (const int shift : {0, 8, 16})
                if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(kWatchCard >> shift & 0xFF)) > 60)
                    return true;
            return false;
        });
    };
    EXPECT_GT(inked(354, 212, 490, 290), 300) << "the watch's drawing";
    EXPECT_GT(inked(354, 310, 490, 390), 200) << "the card's name";

    const std::shared_ptr<aImage> picture = room->GetCardImage("ICO_POCKET_WATCH");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 320);
    EXPECT_EQ(picture->height(), 240);
    EXPECT_EQ(loggedBesidesTheMixer(), Lines{});
}

} // namespace
