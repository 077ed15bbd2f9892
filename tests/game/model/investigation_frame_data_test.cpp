// The demo investigation's data for the investigation frame, played headless as the game builds
// it: a close-up with an entry sound of its own beside one without (which opens with the
// investigation's zoom-in sound), one with a back sound of its own beside one without (which
// closes with the zoom-out sound), a close-up small enough that the room stays dimmed around it,
// a door from one room of the case to another and one back, the location map's places each
// leading to a room of the case whose scripts show it (the yard's once the ledger has been read,
// the village's in the next case), the card room's
// picture of a card item, and Dr. Orvek's scripts with an item for each way a picked item goes:
// the card dialog, the evidence dialog, the pick dialog with a word on it, and straight on; the
// two albums and the location map filling the play area, their things inside their frames. And
// the points of the screen where a recorded session clicks these things.
#include "model_fixture.h"

#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_string_list.h"
#include "spygame/base/shared_resources.h"
#include "spygame/model/personage.h"
#include "spygame/model/personages_roster.h"
#include "spygame/rooms/base_room.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"
#include "spygame/scene/spy_item_manager.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game_testing::RunningGameTest;

class InvestigationFrameDataTest : public RunningGameTest {
protected:
    InvestigationFrameDataTest()
    {
        make();
        // The sounds, particles and pictures all rooms share, as the game shell loads them.
        QueueSharedResources(*hub, false);
        setUp();
        enterTheFirstInvestigation();
    }
    CInvestigation& investigation() { return running->GetInvestigation(); }
    CRoomsManager& rooms() { return running->GetRoomsManager(); }
    CScriptedPersonage& orvek()
    {
        CScriptedPersonage* current = static_cast<CPersonagesRoster&>(running->GetPersonages()).GetCurrent();
        if (!current || current->GetName() != "Orvek")
            throw std::runtime_error("Dr. Orvek is not the current personage");
        return *current;
    }
    // The rooms of the case's list.
    std::vector<std::string> listedRooms()
    {
        std::vector<std::string> names;
        aStringList lines(investigation().GetFolder() + "_rooms.list");
        for (lines.first(); !lines.isEnd(); lines.next())
            names.push_back(lines.getLine());
        return names;
    }
    bool listed(const std::string& room)
    {
        const std::vector<std::string> names = listedRooms();
        return std::find(names.begin(), names.end(), room) != names.end();
    }
    // The room's picture is the play area exactly: its size, at the area's place.
    void expectFillsThePlayArea(CBaseRoomBase& room)
    {
        const aRect16& area = investigation().GetPlayArea();
        EXPECT_EQ(room.GetWidth(), area.width);
        EXPECT_EQ(room.GetHeight(), area.height);
        EXPECT_FLOAT_EQ(room.GetOffset().x, area.x);
        EXPECT_FLOAT_EQ(room.GetOffset().y, area.y);
    }
    // The thing stands inside a frame of that width round the play area.
    void expectInsideTheFrame(const CSpyItem& thing, int frame)
    {
        const aRect16& area = investigation().GetPlayArea();
        const aVector2 at = thing.GetPosition();
        EXPECT_GE(at.x, area.x + frame);
        EXPECT_GE(at.y, area.y + frame);
        EXPECT_LE(at.x + thing.GetWidth(), area.x + area.width - frame);
        EXPECT_LE(at.y + thing.GetHeight(), area.y + area.height - frame);
    }
    // The room's item of that name, or null.
    CSpyItem* item(const std::string& room, const std::string& name)
    {
        CBaseRoomBase* found = rooms().FindRoom(room);
        return found && found->GetItemManager()->HasItem(name) ? found->GetItemManager()->GetItem(name) : nullptr;
    }
};

TEST_F(InvestigationFrameDataTest, OneCloseUpHasEntryAndBackSoundsOfItsOwnTheOtherOpensAndClosesWithTheFramesSounds)
{
    const struct {
        const char* room;
        const char* opener;
        const char* closeUp;
        bool ownSounds;
    } cases[] = {
        {"ClockShop", "CUCKOO", "CuckooClock", true},
        {"WorkshopYard", "LOFT", "PigeonLoft", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeUp);
        const auto* opener = dynamic_cast<const CSpyItemZoomRoom*>(item(c.room, c.opener));
        ASSERT_NE(opener, nullptr) << c.room << ":" << c.opener;
        EXPECT_EQ(opener->GetUseRoom(), c.closeUp);
        EXPECT_TRUE(listed(c.room));
        EXPECT_TRUE(listed(c.closeUp));
        CBaseRoomBase* closeUp = rooms().FindRoom(c.closeUp);
        ASSERT_NE(closeUp, nullptr);
        EXPECT_EQ(closeUp->m_soundOnEntry != nullptr, c.ownSounds);
        EXPECT_EQ(closeUp->m_soundOnBack != nullptr, c.ownSounds);
        // Dr. Orvek may open it (the cuckoo clock once its works are oiled).
        EXPECT_TRUE(orvek().IsItemSelfUse(ItemRef{c.opener, c.room}));
    }
    // The investigation's own sounds for a close-up without sounds of its own are there.
    for (const char* sound : {"closeup_zoomin", "closeup_zoomout"}) {
        EXPECT_TRUE(hub->GetSoundManager()->HasSound(sound, "")) << sound;
        EXPECT_EQ(log().find(std::string("Cannot find sound \"") + sound + "\""), std::string::npos) << log();
    }
}

TEST_F(InvestigationFrameDataTest, TheLoftIsASmallCloseUpCentredInThePlayAreaTheCuckooClockFillsIt)
{
    const aRect16& area = investigation().GetPlayArea();
    CBaseRoomBase* loft = rooms().FindRoom("PigeonLoft");
    CBaseRoomBase* cuckoo = rooms().FindRoom("CuckooClock");
    ASSERT_NE(loft, nullptr);
    ASSERT_NE(cuckoo, nullptr);
    EXPECT_LT(loft->GetWidth(), area.width);
    EXPECT_LT(loft->GetHeight(), area.height);
    EXPECT_EQ(loft->GetWidth(), 480);
    EXPECT_EQ(loft->GetHeight(), 360);
    EXPECT_FLOAT_EQ(loft->GetOffset().x, 361.0f);
    EXPECT_FLOAT_EQ(loft->GetOffset().y, 204.0f);
    EXPECT_GE(cuckoo->GetWidth(), area.width);
    EXPECT_GE(cuckoo->GetHeight(), area.height);
}

// The two albums fill the play area right of the panel, so that their frames show whole (each
// 12 to 20 pixels in from its picture's edge); every card, docket, tab and button stands inside
// its album's frame, none under the panel or past the screen's right edge; and the dockets of one
// place, which take the board's places in turn, never lie over each other.
TEST_F(InvestigationFrameDataTest, TheAlbumsFillThePlayAreaWithAllTheirThingsInsideTheirFrames)
{
    constexpr int kFrame = 20;
    const aRect16& area = investigation().GetPlayArea();
    ASSERT_EQ(area.x, 179);
    for (CBaseRoomBase* album : {investigation().GetCardRoom(), investigation().GetEvidenceRoom()}) {
        ASSERT_NE(album, nullptr);
        SCOPED_TRACE(album->GetName());
        expectFillsThePlayArea(*album);
        CSpyItemManager& items = *album->GetItemManager();
        ASSERT_GT(items.GetCount(), 0u);
        for (std::size_t i = 0; i < items.GetCount(); ++i) {
            const CSpyItem& thing = *items.GetAt(i);
            SCOPED_TRACE(thing.GetName());
            const aVector2 at = thing.GetPosition();
            expectInsideTheFrame(thing, kFrame);
            if (album != investigation().GetEvidenceRoom() || thing.GetGroup() == CInvDockets::kRoomButtonGroup)
                continue;
            for (std::size_t j = i + 1; j < items.GetCount(); ++j) {
                const CSpyItem& other = *items.GetAt(j);
                if (other.GetGroup() != thing.GetGroup())
                    continue;
                const aVector2 o = other.GetPosition();
                const bool apart = at.x + thing.GetWidth() <= o.x || o.x + other.GetWidth() <= at.x
                    || at.y + thing.GetHeight() <= o.y || o.y + other.GetHeight() <= at.y;
                EXPECT_TRUE(apart) << other.GetName();
            }
        }
    }
}

// The location map fills the play area right of the panel as the albums do, so that the frame of
// its picture (a dark border 10 pixels wide and a fine line 13 in) shows on every side: its
// picture and the dimming under the old town's inset are the play area exactly, the clouds' place
// its corner, and every other thing of the map (its places with their captions and stars, the
// bonus round's ribbon, the inset with its place and close button, where the town's passing life
// starts) stands inside the frame.
TEST_F(InvestigationFrameDataTest, TheMapFillsThePlayAreaWithAllItsThingsInsideItsFrame)
{
    constexpr int kFrame = 14;
    const aRect16& area = investigation().GetPlayArea();
    CBaseRoomBase* map = investigation().GetMapRoom();
    ASSERT_NE(map, nullptr);
    expectFillsThePlayArea(*map);
    CSpyItemManager& items = *map->GetItemManager();
    ASSERT_GT(items.GetCount(), 0u);
    for (std::size_t i = 0; i < items.GetCount(); ++i) {
        const CSpyItem& thing = *items.GetAt(i);
        SCOPED_TRACE(thing.GetName());
        const bool whole = thing.GetName() == "MAP_BACK" || thing.GetName() == "#H_BLACKRECT";
        if (whole || thing.GetName() == "CLOUDS") {
            EXPECT_FLOAT_EQ(thing.GetPosition().x, area.x);
            EXPECT_FLOAT_EQ(thing.GetPosition().y, area.y);
            EXPECT_EQ(thing.GetWidth(), whole ? area.width : 0);
            EXPECT_EQ(thing.GetHeight(), whole ? area.height : 0);
        } else {
            expectInsideTheFrame(thing, kFrame);
        }
    }
}

TEST_F(InvestigationFrameDataTest, ADoorLeadsFromTheYardIntoTheShedAndAnotherBackAndTheLoftsArrowGoesBack)
{
    const struct {
        const char* room;
        const char* door;
        const char* target;
    } doors[] = {
        {"WorkshopYard", "SHED_DOOR", "YardShed"},
        {"YardShed", "YARD_DOOR", "WorkshopYard"},
        {"PigeonLoft", "BACK_TO_YARD", "_BACK"},
    };
    for (const auto& d : doors) {
        SCOPED_TRACE(d.door);
        const auto* door = dynamic_cast<const CSpyItemDoor*>(item(d.room, d.door));
        ASSERT_NE(door, nullptr) << d.room;
        EXPECT_EQ(door->GetUseRoom(), d.target);
        if (std::string(d.target) != "_BACK") {
            EXPECT_TRUE(listed(d.target));
            EXPECT_TRUE(rooms().RoomExists(d.target));
        }
        // Dr. Orvek's script leaves it open to him.
        EXPECT_TRUE(orvek().IsItemSelfUse(ItemRef{d.door, d.room}));
    }
}

// The map is shared by the cases: each of its places is scripted for the personages of one case
// only (a place without a script stays off the map) and opens a room of that case, the town's
// rooms in "The Stopped Clock", the village's in "Ashes at Wren Lane". The rooms of the case
// played are there to go to.
TEST_F(InvestigationFrameDataTest, EveryPlaceOfTheMapOpensARoomOfTheCaseWhoseScriptsShowIt)
{
    CBaseRoomBase* map = investigation().GetMapRoom();
    ASSERT_NE(map, nullptr);
    const std::string cases = investigation().GetFolder() + "../";
    // The places each case's personages' scripts for the map name.
    const auto scripted = [&](const std::string& name) {
        std::set<std::string> places;
        const aOptionsFile settings(cases + name + "/_investigation.ini");
        std::vector<std::string> personages;
        settings.getList(personages, "Personages", "PersonagesList");
        for (const std::string& personage : personages) {
            aOptionsFile script(cases + name + "/GlobalMap.AI/" + personage + ".ai");
            for (script.firstSection(); !script.isSectionsEnd(); script.nextSection())
                places.insert(script.getSectionName());
        }
        return places;
    };
    const struct {
        const char* name;
        std::set<std::string> rooms;
    } expected[] = {
        {"StoppedClock", {"ClockShop", "CuckooClock", "WorkshopYard"}},
        {"WrenLane", {"WrenParlour", "WrenStreet", "WrenGreen"}},
    };
    for (const auto& c : expected) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> places = scripted(c.name);
        std::set<std::string> listedRooms;
        aStringList lines(cases + c.name + "/_rooms.list");
        for (lines.first(); !lines.isEnd(); lines.next())
            listedRooms.insert(lines.getLine());
        std::set<std::string> targets;
        CSpyItemManager& items = *map->GetItemManager();
        for (std::size_t i = 0; i < items.GetCount(); ++i) {
            const auto* door = dynamic_cast<const CSpyItemDoor*>(items.GetAt(i));
            if (!door || !places.contains(door->GetName()))
                continue;
            SCOPED_TRACE(door->GetName());
            EXPECT_TRUE(listedRooms.contains(door->GetUseRoom())) << door->GetUseRoom();
            if (c.name == investigation().GetName())
                EXPECT_TRUE(rooms().RoomExists(door->GetUseRoom())) << door->GetUseRoom();
            targets.insert(door->GetUseRoom());
        }
        EXPECT_EQ(targets, c.rooms);
    }
    // No place is scripted in both.
    std::set<std::string> both;
    const std::set<std::string> first = scripted("StoppedClock"), second = scripted("WrenLane");
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(), std::inserter(both, both.end()));
    EXPECT_EQ(both, std::set<std::string>{});
}

TEST_F(InvestigationFrameDataTest, TheCardRoomHasThePictureOfTheCardItemAndTheEvidenceRoomIsTheDocketsAlbum)
{
    auto* cards = dynamic_cast<CInvCards*>(investigation().GetCardRoom());
    ASSERT_NE(cards, nullptr);
    EXPECT_NE(cards->GetCardImage("HIDDEN_NOTE"), nullptr);
    EXPECT_NE(cards->GetCardImage("ICO_HIDDEN_NOTE"), nullptr);
    ASSERT_NE(item("InvCards", "ICO_HIDDEN_NOTE"), nullptr);
    ASSERT_NE(investigation().GetEvidenceRoom(), nullptr);
    EXPECT_EQ(investigation().GetEvidenceRoom()->GetName(), "InvDockets");
}

// The points of the back buffer where a recorded session clicks these things, each room placed
// where the investigation puts it: the rooms centred in the play area (the workshop and the
// cuckoo clock 90 pixels right of their pictures, the shed filling the area, the loft with the
// dimmed yard around it), the map at the area's left edge.
// A notepad is read top down: no line of a personage's list in a room asks for a thing before
// the line of the thing that uncovers it (a container whose click shows it), wherever the draw
// puts the lines. In the cuckoo clock the note lies behind the bird's door.
TEST_F(InvestigationFrameDataTest, NoNotepadLineAsksForAThingBeforeTheLineOfWhatUncoversIt)
{
    int uncovered = 0;
    for (const auto& personage : static_cast<CPersonagesRoster&>(running->GetPersonages()).GetPersonages()) {
        for (const std::string& roomName : listedRooms()) {
            SCOPED_TRACE(personage->GetName() + " in " + roomName);
            CBaseRoomBase* room = rooms().FindRoom(roomName);
            ASSERT_NE(room, nullptr);
            const std::vector<CFindItemsGroup>& lines = personage->GetRoomInfo(roomName).taskList;
            const auto lineOf = [&](const std::string& item) -> std::optional<std::size_t> {
                for (std::size_t i = 0; i < lines.size(); ++i)
                    for (const CFindItem& entry : lines[i].items)
                        if (entry.name == item)
                            return i;
                return std::nullopt;
            };
            CSpyItemManager& items = *room->GetItemManager();
            for (std::size_t i = 0; i < items.GetCount(); ++i) {
                const auto* container = dynamic_cast<const CSpyItemContainer*>(items.GetAt(i));
                if (!container)
                    continue;
                const std::optional<std::size_t> opener = lineOf(container->GetName());
                for (const std::string& shown : container->GetShowList()) {
                    const std::optional<std::size_t> line = lineOf(shown);
                    if (!line)
                        continue;
                    ++uncovered;
                    if (opener)
                        EXPECT_LT(*opener, *line) << container->GetName() << " uncovers " << shown;
                }
            }
        }
    }
    EXPECT_GT(uncovered, 0) << "the note behind the bird's door is on a list";
}

TEST_F(InvestigationFrameDataTest, TheThingsOfTheFrameAreWhereASessionClicksThem)
{
    const struct {
        const char* room;
        const char* item;
        int x, y;
    } points[] = {
        {"ClockShop", "OIL_CAN", 994, 584},
        {"ClockShop", "CUCKOO", 942, 152},
        {"ClockShop", "LOUPE", 888, 638},
        {"ClockShop", "LEDGER", 578, 554},
        {"CuckooClock", "CUCKOO_DOOR", 602, 288},
        {"CuckooClock", "BACK", 246, 552},
        {"WorkshopYard", "SHED_DOOR", 318, 388},
        {"WorkshopYard", "LOFT", 854, 206},
        {"WorkshopYard", "LANTERN", 580, 458},
        {"YardShed", "YARD_DOOR", 275, 360},
        {"YardShed", "WORKBENCH", 739, 392},
        {"PigeonLoft", "MESSAGE_TUBE", 597, 426},
        {"PigeonLoft", "BACK_TO_YARD", 413, 530},
        {"GlobalMap", "CLOCKSHOP", 427, 300},
        {"GlobalMap", "CUCKOOCLOCK", 773, 300},
    };
    investigation().GetCurrentRoom()->Leave();
    for (const auto& p : points) {
        SCOPED_TRACE(std::string(p.room) + ":" + p.item);
        CBaseRoomBase* room = rooms().FindRoom(p.room);
        ASSERT_NE(room, nullptr);
        room->Enter(investigation().GetName(), nullptr);
        const CSpyItem* hit = room->GetItemAt(p.x, p.y);
        EXPECT_EQ(hit, item(p.room, p.item)) << (hit ? hit->GetName() : "nothing");
        room->Leave();
    }
}

// The ledger read through the loupe opens the yard to Dr. Orvek: on the map the old town's badge
// shows, a click on it opens its inset, and there the yard's badge leads to the yard.
TEST_F(InvestigationFrameDataTest, TheLedgerReadOpensTheYardInTheOldTownsInsetOnTheMap)
{
    CScriptedPersonage& personage = orvek();
    personage.EnterRoom("ClockShop");
    ASSERT_TRUE(personage.SetFocusedItem("LEDGER"));
    personage.OnUseInventoryItemToFocusedItem("LOUPE");

    CBaseRoomBase* map = investigation().GetMapRoom();
    ASSERT_NE(map, nullptr);
    investigation().GetCurrentRoom()->Leave();
    map->Enter(investigation().GetName(), nullptr);
    const auto mapFrame = [&](int x, int y, bool down) {
        test.input->mouse.buttons[0] = down ? 0x80 : 0;
        test.input->cursorX = x;
        test.input->cursorY = y;
        test.engine.input()->update();
        map->Update(0.04f, false);
    };
    constexpr int kOldTownX = 435, kOldTownY = 668;
    EXPECT_EQ(map->GetItemAt(kOldTownX, kOldTownY), item("GlobalMap", "OLD_TOWN"));
    EXPECT_EQ(map->GetItemAt(602, 278), nullptr) << "the yard only shows in the inset";
    mapFrame(kOldTownX, kOldTownY, false);
    mapFrame(kOldTownX, kOldTownY, true);
    mapFrame(kOldTownX, kOldTownY, false);
    const CSpyItem* yard = map->GetItemAt(602, 278);
    ASSERT_EQ(yard, item("GlobalMap", "WORKSHOP_YARD"));
    EXPECT_FALSE(yard->IsLocked());
    EXPECT_EQ(dynamic_cast<const CSpyItemDoor*>(yard)->GetUseRoom(), "WorkshopYard");
    EXPECT_EQ(map->GetItemAt(818, 228), item("GlobalMap", "OLD_TOWN_CLOSE"));
}

TEST_F(InvestigationFrameDataTest, DrOrveksScriptsSendAPickedItemEachWayTheFrameKnows)
{
    const struct {
        const char* room;
        const char* item;
        const char* clickUse;
        bool about;
    } picks[] = {
        {"CuckooClock", "HIDDEN_NOTE", "INVCARD", false},  // the card dialog
        {"PigeonLoft", "MESSAGE_TUBE", "EVIDENCE", true},  // the evidence dialog
        {"ClockShop", "LOUPE", "", true},                  // the pick dialog with its word
        {"WorkshopYard", "LANTERN", "", false},            // straight on
    };
    CScriptedPersonage& personage = orvek();
    for (const auto& p : picks) {
        SCOPED_TRACE(p.item);
        // Only an inventory item reaches the frame when it is picked.
        const CSpyItem* picked = item(p.room, p.item);
        ASSERT_NE(picked, nullptr) << p.room;
        EXPECT_TRUE(picked->IsInventoryItem());
        personage.EnterRoom(p.room);
        ASSERT_TRUE(personage.SetFocusedItem(p.item));
        EXPECT_TRUE(personage.IsFocusedItemUsable());
        EXPECT_EQ(personage.GetFocusedItemClickUse(), p.clickUse);
        const std::string about = personage.GetFocusedItemAbout();
        EXPECT_EQ(!about.empty(), p.about) << about;
        // The word the dialog shows is in the room's texts, where the frame looks it up.
        if (p.about) {
            EXPECT_FALSE(hub->GetString(about, p.room).empty()) << about;
        }
    }
}

} // namespace

namespace {

// Back out of the cuckoo clock's close-up into the workshop. The workshop says nothing again when
// nothing changed while the player looked at the clock; once the note behind the bird's door is
// picked, Dr. Orvek's script changes what the workshop says on coming back, and Back shows it.
class BackOutOfTheCuckooClock : public InvestigationFrameDataTest {
protected:
    BackOutOfTheCuckooClock()
    {
        if (!closeTheTips())
            throw std::runtime_error("the tips kept coming");
        running->GetPlayGui().message.Hide();
    }
    // Frames with the mouse at rest, until the room takes the mouse again.
    void settle(int frames = 60)
    {
        for (int i = 0; i < frames; ++i)
            frame();
    }
    void clickAndSettle(int x, int y, int frames = 60)
    {
        clickAt(x, y);
        settle(frames);
    }
    // The oil can onto the cursor and onto the clock, whose close-up then opens at a click.
    void oilTheClock()
    {
        clickAndSettle(994, 584);
        clickAndSettle(942, 152);
        running->GetPlayGui().message.Hide();
    }
    void intoTheCuckooClock()
    {
        clickAndSettle(942, 152);
        ASSERT_EQ(investigation().GetCurrentRoom()->GetName(), "CuckooClock");
        running->GetPlayGui().message.Hide();
    }
    void back()
    {
        running->GetPlayGui().message.Hide();
        clickAndSettle(246, 552);
        ASSERT_EQ(investigation().GetCurrentRoom()->GetName(), "ClockShop");
    }
    // The text the message panel shows; empty when it is hidden.
    std::string said()
    {
        const CDialogMessage& message = running->GetPlayGui().message;
        return message.IsVisible() ? message.GetTextKey() : std::string();
    }
};

TEST_F(BackOutOfTheCuckooClock, TheWorkshopSaysWhatTheNoteChangedAndNothingElse)
{
    oilTheClock();
    intoTheCuckooClock();
    back();
    EXPECT_EQ(said(), "") << "nothing changed";

    intoTheCuckooClock();
    // The bird's door swings away; the note behind it is picked and shown as a card.
    clickAndSettle(602, 288);
    running->GetPlayGui().message.Hide();
    clickAndSettle(602, 288, 150);
    ASSERT_TRUE(running->GetPlayGui().card.IsVisible());
    click(*widget("InvCard")->GetChild("Continue", true));
    settle();
    // The first card brings the tip on the card room.
    closeTheTips();
    ASSERT_EQ(investigation().GetState(), kInvInRoom);
    back();
    EXPECT_EQ(said(), "clockshop_enter_after_note");

    // Told once: the next time back out of the clock, the workshop is quiet again.
    intoTheCuckooClock();
    back();
    EXPECT_EQ(said(), "");
}

} // namespace
