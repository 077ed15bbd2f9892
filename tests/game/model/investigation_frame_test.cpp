// The investigation's frame over scripted rooms: doors, close-ups and going back with the stack
// of rooms, the heads-up panel's buttons, the story events held back, every dialog state waiting
// for its dialog, where a picked item goes, the developer item locator, and the faults mended:
// doors into nothing, cards and dialogs that cannot be shown, items left behind by a restart or
// an unload.
#include "investigation_frame_fixture.h"

#include "spygame/scene/spy_item.h"

#include <functional>

namespace {

using frame_testing::InvestigationFrameFixture;
using frame_testing::journal;
using frame_testing::Names;

// Where a case starts: in Hall (as entered), on the map, in the close-up Desk opened from Hall,
// in the evidence or card room entered from Hall.
enum class From { Hall, Map, Desk, Evidences, Clues };

// Steps the table-driven tests share. Each case starts with reset() and often go(), makes one room
// report a state through report(), then reads the result from the journal, the log, the sounds and
// the investigation. It relies on the fake story events: reset() writes through `events`, which is
// null when realEvents is set. reset() does not restore a room's size, Orvek's item scripts or the
// flags of the fake tips, so a test that changes these has to set them again itself.
class InvestigationFrameTest : public InvestigationFrameFixture {
protected:
    // Back to Hall as entered: the investigation restarted and entered, every script and sound
    // as at the start, the journal and the log read.
    void reset()
    {
        // Restart comes before Entry: it empties the stack of rooms and gets the investigation out
        // of whatever dialog, menu or album room the last case ended in, and Entry then enters
        // Hall.
        inv().Restart(false);
        inv().Entry();
        // Covers the map and the album rooms too, as they are in the same list; script() throws
        // for a room that is not scripted.
        for (const auto& [name, room] : rooms->GetRooms()) {
            frame_testing::RoomScript& scripted = script(name);
            // A report is used up only by an unpaused update, so one set under a dialog may still
            // be waiting here and would come out in the first frame of the next case.
            scripted.next = 0;
            scripted.target.clear();
            scripted.picked = nullptr;
            // The sounds of a room's own are set by single tests on Safe, after this call; left in
            // place they would silence the zoom sounds in later cases.
            room->m_soundOnEntry = nullptr;
            room->m_soundOnBack = nullptr;
        }
        events->goesToMap = false;
        events->openItem.clear();
        investigation->fires = false;
        stopSounds();
        // Comes last, because the restart and the entry above write to the journal themselves.
        settle();
    }
    // Forget what the steps so far did.
    void settle()
    {
        journal().clear();
        drawn.clear();
        // Called for its side effect: it moves the mark up to which the log was read, so the next
        // logged() returns just what follows.
        logged();
        investigation->fired = 0;
    }
    // Takes the player from Hall to the case's starting place, so it expects reset() before it.
    // The way to Desk runs a real frame with a reported close-up, while the other ways call the
    // investigation directly. Afterwards the sounds, the journal and the event count are cleared,
    // so that the way there is not taken for the case's own doing.
    void go(From from)
    {
        switch (from) {
        case From::Hall:
            break;
        case From::Map:
            inv().GoToMap();
            break;
        case From::Desk:
            // Leaves Hall on the stack, which is why the cases from Desk expect {"Hall"} or more
            // under them.
            report("Hall", kRoomZoomRoomClicked, "Desk");
            break;
        case From::Evidences:
            inv().GoToEvidenceRoom();
            break;
        case From::Clues:
            inv().GoToCardRoom();
            break;
        }
        // The close-up to Desk plays the zoom-in sound, and played() would still see its channel
        // in the case.
        stopSounds();
        settle();
    }
    // The room reports the state (with the target) in the next frame.
    void report(const std::string& room, int state, const std::string& target = {})
    {
        // The report comes out in the room's next unpaused update. If a story event fires first or
        // a dialog is open, the frame passes without that update and the report stays set for a
        // later one.
        script(room).next = state;
        script(room).target = target;
        frame();
    }
    // The rooms entered, in order, from the journal.
    static Names entered()
    {
        Names rooms;
        for (const std::string& call : journal()) {
            // Cuts the six characters of " Enter", so "Hall Enter" gives "Hall"; the Leave, Put,
            // Solve and Hint calls are passed over.
            if (call.ends_with(" Enter"))
                rooms.push_back(call.substr(0, call.size() - 6));
        }
        return rooms;
    }
    // Counts whole entries, not parts of them: "Hall Put" does not count a "Hall Enter".
    static int calls(const std::string& call) { return static_cast<int>(std::count(journal().begin(), journal().end(), call)); }
    bool backVisible() { return panel().IsBackButtonVisible(); }
    // Replaces Orvek's whole script for the item, so no field of an earlier case lingers in it. It
    // has to run before the frame in which the pick is reported, and it stays until the next call
    // for the same item.
    void personageScript(const std::string& itemName, const std::string& about, const std::string& clickUse)
    {
        game_testing::FakePersonage::Script itemScript;
        itemScript.about = about;
        itemScript.clickUse = clickUse;
        cast.orvek.scripts[itemName] = itemScript;
    }
};

// ---------------------------------------------------------------------------------------------
// Doors, close-ups and going back.

TEST_F(InvestigationFrameTest, DoorsAndCloseUpsMoveBetweenRoomsAndKeepTheStack)
{
    start();
    // One report and all that must be true after its single frame. `report` is the raw room state:
    // 5 in the rows of doors, 6 in those of close-ups. `logLine` is null where no message is asked
    // for.
    struct Case {
        const char* what;
        From from;
        const char* room;  // the room that reports
        int report;
        const char* target;
        const char* now;   // the current room after the frame
        Names stack;
        int state;
        Names entered;
        bool back;
        bool map;
        bool zoomIn;
        const char* mapReturn;
        const char* logLine;
    };
    // In these rows Back shows exactly when something is stacked, and the Map button is enabled
    // only in a room with nothing stacked. From Desk, a close-up to Safe makes the stack {"Hall",
    // "Desk"}, while "_BACK" takes Hall off it and leaves it empty. The return room of the map is
    // filled only by a map door that leads to a real room. A target that does not exist leaves
    // room, stack and state as they were, but the room is entered once more.
    const Case cases[] = {
        {"a door", From::Hall, "Hall", 5, "Study", "Study", {}, kInvInRoom, {"Study"}, false, true, false, "", nullptr},
        {"a close-up", From::Hall, "Hall", 6, "Desk", "Desk", {"Hall"}, kInvInRoom, {"Desk"}, true, false, true, "",
            nullptr},
        {"a close-up that plays its own entry sound", From::Hall, "Hall", 6, "Safe", "Safe", {"Hall"}, kInvInRoom,
            {"Safe"}, true, false, false, "", nullptr},
        {"a close-up of a close-up", From::Desk, "Desk", 6, "Safe", "Safe", {"Hall", "Desk"}, kInvInRoom, {"Safe"},
            true, false, false, "", nullptr},
        {"a door of the map", From::Map, "GlobalMap", 5, "Study", "Study", {}, kInvInRoom, {"Study"}, false, true,
            false, "Study", nullptr},
        {"the door back with nothing stacked", From::Hall, "Hall", 5, "_BACK", "GlobalMap", {}, kInvOnMap,
            {"GlobalMap"}, false, false, false, "", nullptr},
        {"the door back of a close-up", From::Desk, "Desk", 5, "_BACK", "Hall", {}, kInvInRoom, {"Hall"}, false, true,
            false, "", nullptr},
        // The room left already when its target is asked: the player stays where he was.
        {"a door to no room", From::Hall, "Hall", 5, "Attic", "Hall", {}, kInvInRoom, {"Hall"}, false, true, false, "",
            "CInvestigation: the door of 'Hall' leads to no room 'Attic'; 'Hall' is entered again."},
        {"a close-up to no room", From::Hall, "Hall", 6, "Attic", "Hall", {}, kInvInRoom, {"Hall"}, false, true, false,
            "", "CInvestigation: the close-up of 'Hall' leads to no room 'Attic'; 'Hall' is entered again."},
        {"a close-up of a close-up to no room", From::Desk, "Desk", 6, "Attic", "Desk", {"Hall"}, kInvInRoom, {"Desk"},
            true, false, false, "", "CInvestigation: the close-up of 'Desk' leads to no room 'Attic'"},
        {"a close-up of the map to no room", From::Map, "GlobalMap", 6, "Attic", "GlobalMap", {}, kInvOnMap,
            {"GlobalMap"}, false, false, false, "", "CInvestigation: the close-up of 'GlobalMap' leads to no room 'Attic'"},
        {"a door of the map to no room", From::Map, "GlobalMap", 5, "Attic", "GlobalMap", {}, kInvOnMap,
            {"GlobalMap"}, false, false, false, "", "CInvestigation: the door of 'GlobalMap' leads to no room 'Attic'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // Set after reset(), which clears it. With an entry sound of its own, Safe must not start
        // the common zoom-in sound, so its rows expect zoomIn to be false.
        script("Safe").Room().m_soundOnEntry = entrySound.get();
        go(c.from);
        report(c.room, c.report, c.target);
        EXPECT_EQ(current(), c.now);
        EXPECT_EQ(stack(), c.stack);
        EXPECT_EQ(inv().GetState(), c.state);
        EXPECT_EQ(entered(), c.entered);
        EXPECT_EQ(backVisible(), c.back);
        EXPECT_EQ(panel().IsMapEnabled(), c.map);
        EXPECT_EQ(played(zoomIn), c.zoomIn);
        EXPECT_EQ(inv().GetMapReturnRoom(), c.mapReturn);
        // Read once into a variable, because a second logged() would no longer return these lines.
        const Names lines = logged();
        if (c.logLine)
            EXPECT_EQ(count(lines, c.logLine), 1) << ::testing::PrintToString(lines);
        // Later frames change nothing more.
        frames(2);
        // A scripted room keeps the state it reported until Enter, Leave or Put changes it. A door
        // handled without one of these would be followed again in every later frame, and the extra
        // entries would show here.
        EXPECT_EQ(current(), c.now);
        EXPECT_EQ(entered(), c.entered);
        EXPECT_EQ(count(logged(), "CInvestigation:"), 0);
    }
}

// Goes back from several places, through the panel's button and through a door whose target is
// "_BACK", and checks which sound is heard. The sound belongs to the room being left: Safe's own
// back sound replaces the zoom-out when the player returns from Safe to Hall.
TEST_F(InvestigationFrameTest, GoingBackPlaysTheRoomsBackSoundOrTheZoomOutAndShowsBackWhileAnythingIsStacked)
{
    start();
    // A room that the caller owns and the manager's list does not hold, so a search for its name
    // finds nothing. The pointer is released to reach its RoomScript side, and ownership is taken
    // up again in the next statement.
    frame_testing::RoomScript& orphan = *dynamic_cast<frame_testing::RoomScript*>(
        rooms->CreateRoom(frame_testing::kRoomClass, *roomServices).release());
    std::unique_ptr<CBaseRoomBase> ownOrphan(&orphan.Room());
    // The orphan gets the same partners as a listed room and borrows Hall's data folder; only its
    // name, Attic, differs, and that name is what the log line must show.
    ownOrphan->Attach(rooms.get(), &cast, playGui.get());
    ownOrphan->Configure("Attic", "gamedata:_Locations/Rooms/Hall/", "", "language:_Locations/Rooms/Hall/", aOptionsFile());

    enum class Way { Panel, Door };
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Way way;
        const char* now;
        Names stack;
        int state;
        bool back;
        bool map;
        bool zoomOut;
        bool ownBackSound;
        const char* logLine;
    };
    // Returns the step instead of doing it, since the table is built before any case is reset. The
    // names are captured as pointers, which is fine for the string literals passed here.
    const auto closeUp = [this](const char* from, const char* to) {
        return [this, from, to] { report(from, kRoomZoomRoomClicked, to); };
    };
    // The state after going back follows the room returned to: the evidence room opened on the map
    // leads back to kInvOnMap, not to kInvInRoom. With nothing stacked, the way back is the map.
    const Case cases[] = {
        {"out of a close-up", closeUp("Hall", "Desk"), Way::Panel, "Hall", {}, kInvInRoom, false, true, true, false,
            nullptr},
        {"out of a close-up with its own back sound", closeUp("Hall", "Safe"), Way::Panel, "Hall", {}, kInvInRoom,
            false, true, false, true, nullptr},
        {"out of the second close-up",
            [&] {
                // Two close-ups deep the stack is {"Hall", "Desk"}; one step back must land in
                // Desk with Hall still stacked, not in Hall.
                report("Hall", kRoomZoomRoomClicked, "Desk");
                report("Desk", kRoomZoomRoomClicked, "Study");
            },
            Way::Panel, "Desk", {"Hall"}, kInvInRoom, true, false, true, false, nullptr},
        {"out of the evidence room opened on the map",
            [this] {
                inv().GoToMap();
                inv().GoToEvidenceRoom();
            },
            Way::Panel, "GlobalMap", {}, kInvOnMap, false, false, true, false, nullptr},
        {"through a door back with nothing stacked", [] {}, Way::Door, "GlobalMap", {}, kInvOnMap, false, false, true,
            false, nullptr},
        {"onto a room that is gone",
            [&] {
                report("Hall", kRoomZoomRoomClicked, "Desk");
                // The stack becomes {"Hall", "Attic"}. Attic is on top and cannot be found, so
                // play goes to the map, and Hall below it is dropped as well: the expected stack
                // is empty.
                investigation->Stack().push_back(&orphan.Room());
                // The stack was changed behind the investigation's back, so the panel's buttons
                // are brought up to date by hand.
                inv().UpdateNavigationButtons();
            },
            Way::Panel, "GlobalMap", {}, kInvOnMap, false, false, true, false,
            "CInvestigation::GoBack(). the room 'Attic' to go back to is gone; going to the map."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        script("Safe").Room().m_soundOnBack = backSound.get();
        c.setUp();
        // Opening the close-ups may have played sounds and written messages; both are cleared so
        // that the checks see only the way back.
        stopSounds();
        logged();
        // The click takes three frames (at rest, pressed, released), the door report one. The door
        // is reported by whatever room is current after the setup.
        if (c.way == Way::Panel)
            clickPanel("Back");
        else
            report(current(), kRoomDoorClicked, "_BACK");
        EXPECT_EQ(current(), c.now);
        EXPECT_EQ(stack(), c.stack);
        EXPECT_EQ(inv().GetState(), c.state);
        EXPECT_EQ(backVisible(), c.back);
        EXPECT_EQ(panel().IsMapEnabled(), c.map);
        EXPECT_EQ(played(zoomOut), c.zoomOut);
        EXPECT_EQ(played(backSound), c.ownBackSound);
        const Names lines = logged();
        if (c.logLine)
            EXPECT_EQ(count(lines, c.logLine), 1) << ::testing::PrintToString(lines);
    }
}

// The Bare investigation has neither GlobalMap nor InvCards, so each way that would lead there
// must end in the room the player is in. The steps build on each other without a reset: the later
// ones take place in Desk, where the failed way back left the player.
TEST_F(InvestigationFrameTest, WithoutTheMapAndTheCardRoomTheFrameStaysInPlay)
{
    start("Bare");
    ASSERT_EQ(inv().GetMapRoom(), nullptr);
    ASSERT_EQ(inv().GetCardRoom(), nullptr);
    // A door back with nothing stacked: the room its door left takes the mouse again.
    report("Hall", kRoomDoorClicked, "_BACK");
    EXPECT_EQ(current(), "Hall");
    EXPECT_EQ(inv().GetState(), kInvInRoom);
    EXPECT_EQ(count(logged(), "CInvestigation::GoBack(). No room to go back to and no map; staying in 'Hall'."), 1);
    EXPECT_EQ(entered(), Names{"Hall"});
    // Asking the door for its target left the room and set it idle, so this state proves that the
    // room was entered again and not just kept as the current one.
    EXPECT_EQ(script("Hall").Room().GetState(), kRoomEntered);

    // A stacked room that is gone: the close-up stays, entered again.
    frame_testing::RoomScript& orphan =
        *dynamic_cast<frame_testing::RoomScript*>(rooms->CreateRoom(frame_testing::kRoomClass, *roomServices).release());
    std::unique_ptr<CBaseRoomBase> ownOrphan(&orphan.Room());
    ownOrphan->Attach(rooms.get(), &cast, playGui.get());
    ownOrphan->Configure("Attic", "gamedata:_Locations/Rooms/Hall/", "", "language:_Locations/Rooms/Hall/", aOptionsFile());
    report("Hall", kRoomZoomRoomClicked, "Desk");
    // Overwrites Hall, the one stacked room, so the stack holds nothing but the orphan.
    investigation->Stack().back() = &orphan.Room();
    journal().clear();
    logged();
    clickPanel("Back");
    EXPECT_EQ(current(), "Desk");
    // The entry that could not be followed is still taken off; otherwise Back would stay visible
    // and lead to the same missing room again.
    EXPECT_EQ(stack(), Names{});
    EXPECT_EQ(entered(), Names{"Desk"});
    EXPECT_EQ(count(logged(), "CInvestigation::GoBack(). the room 'Attic' to go back to is gone; staying in 'Desk'."), 1);
    EXPECT_FALSE(backVisible());

    // Without a card room a card goes on, told once.
    settle();
    personageScript("BOX", "", "INVCARD");
    // The item must come from the room that reports the pick; each room has its own BOX.
    script("Desk").picked = item("Desk", "BOX");
    report("Desk", kRoomPickDone);
    frames(3);
    EXPECT_EQ(inv().GetState(), kInvInRoom);
    // Four frames have run since the pick was set. One Put shows that the item was handed on and
    // that the room did not go on reporting the finished pick.
    EXPECT_EQ(calls("Desk Put"), 1);
    EXPECT_EQ(count(logged(), "CInvestigation:ShowInvCard(). Not find investigation card 'BOX'."), 1);
    EXPECT_EQ(inv().GetPickedItem(), nullptr);

    // The location finished without a map to go to: play goes on where it was.
    ASSERT_TRUE(investigation->Open(playGui->locFinish, kInvLocationFinish, "LocFinish"));
    click("LocFinish", "Ok");
    EXPECT_EQ(inv().GetState(), kInvInRoom);
    EXPECT_EQ(current(), "Desk");
    EXPECT_FALSE(blockVisible());
}

// Three things empty the stack, and each is tried with something stacked beforehand: going to the
// map, a restart alone, and an entry without a restart. The first part checks what is drawn while
// close-ups are open.
TEST_F(InvestigationFrameTest, TheStackIsEmptiedByTheMapARestartAndTheEntryAndASmallCloseUpIsDrawnOverItsRoom)
{
    start();
    report("Hall", kRoomZoomRoomClicked, "Desk");
    // Changed after Desk was entered, so the size in force when the frame is drawn is what counts.
    script("Desk").width = frame_testing::kCloseUpWidth;
    script("Desk").height = frame_testing::kCloseUpHeight;
    drawn.clear();
    frame();
    // The order matters: the room underneath is drawn first and the close-up over it.
    EXPECT_EQ(drawn, (Names{"Hall", "Desk"}));
    // A close-up as large as the play area is drawn alone.
    report("Desk", kRoomZoomRoomClicked, "Safe");
    // report() has already run and drawn a frame; without this the list would hold that frame's
    // names too.
    drawn.clear();
    frame();
    EXPECT_EQ(drawn, Names{"Safe"});
    ASSERT_EQ(stack(), (Names{"Hall", "Desk"}));
    inv().GoToMap();
    EXPECT_EQ(stack(), Names{});

    inv().GoToEvidenceRoom();
    ASSERT_EQ(stack(), Names{"GlobalMap"});
    // The stack is checked before Entry is called, so that the restart alone has to have emptied
    // it.
    inv().Restart(false);
    EXPECT_EQ(stack(), Names{});
    inv().Entry();
    inv().GoToCardRoom();
    ASSERT_EQ(stack(), Names{"Hall"});
    // Puts the investigation into the state a restart leaves it in, but without restarting: the
    // stack still holds Hall, and Entry itself must clear it.
    investigation->Await(kInvReady);
    inv().Entry();
    EXPECT_EQ(stack(), Names{});
    EXPECT_EQ(current(), "Hall");
}

// ---------------------------------------------------------------------------------------------
// The heads-up panel and the story events.

TEST_F(InvestigationFrameTest, ThePanelsButtonsEachDoTheirPart)
{
    start();
    // `saved` is the state to return to, which only the menu and the solve confirmation set among
    // these buttons; -1 stands for none.
    struct Case {
        const char* what;
        From from;
        const char* button;
        int state;
        const char* now;
        Names stack;
        int saved;
    };
    // The album rooms do not stack on each other. From Hall to the evidence room and on to the
    // card room the stack stays {"Hall"}, so one Back leads out of either of them.
    const Case cases[] = {
        {"Map", From::Hall, "Map", kInvOnMap, "GlobalMap", {}, -1},
        {"Clues", From::Hall, "Clues", kInvCardRoom, "InvCards", {"Hall"}, -1},
        {"Evidences", From::Hall, "Evidences", kInvEvidenceRoom, "InvDockets", {"Hall"}, -1},
        {"Evidences on the map", From::Map, "Evidences", kInvEvidenceRoom, "InvDockets", {"GlobalMap"}, -1},
        {"Clues in the evidence room", From::Evidences, "Clues", kInvCardRoom, "InvCards", {"Hall"}, -1},
        {"Evidences in the card room", From::Clues, "Evidences", kInvEvidenceRoom, "InvDockets", {"Hall"}, -1},
        {"Back", From::Desk, "Back", kInvInRoom, "Hall", {}, -1},
        {"Menu", From::Hall, "Menu", kInvInGameMenu, "Hall", {}, kInvInRoom},
        {"Hints", From::Hall, "Hints", kInvInRoom, "Hall", {}, -1},
        {"Solve", From::Hall, "Solve", kInvSolveConfirm, "Hall", {}, kInvInRoom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // Has to come before the buttons are updated below, so that the panel can take up that
        // Hall may be solved.
        script("Hall").SetSolveEnabled(true);
        go(c.from);
        inv().UpdateNavigationButtons();
        // Read before the click, as the expected count is relative: a hint takes one off and the
        // other buttons leave the number alone.
        const int hints = panel().GetHintsCount();
        clickPanel(c.button);
        EXPECT_EQ(inv().GetState(), c.state);
        EXPECT_EQ(current(), c.now);
        EXPECT_EQ(stack(), c.stack);
        EXPECT_EQ(inv().GetSavedState(), c.saved);
        const bool hint = std::string(c.button) == "Hints";
        EXPECT_EQ(calls("Hall Hint"), hint ? 1 : 0);
        EXPECT_EQ(panel().GetHintsCount(), hint ? hints - 1 : hints);
        // Only the solve confirmation blocks the panel here; the menu is a state of its own and
        // does not.
        EXPECT_EQ(blockVisible(), c.state == kInvSolveConfirm);
    }
}

// The door is scripted between the press and the release of the Menu button. The frame that opens
// the menu must end before the room's update and the story events, so the door has to wait until
// play resumes.
TEST_F(InvestigationFrameTest, TheMenuStopsTheFrameAtOnceAndNothingRunsUnderIt)
{
    start();
    frame_testing::RoomScript& hall = script("Hall");
    // Only pressed, not clicked: the counters can then be read just before the frame that ends the
    // click.
    press(widget("SpyGameInterface", "Menu"));
    const int updates = hall.updates;
    const int fired = investigation->fired;
    hall.next = kRoomDoorClicked;
    hall.target = "Study";
    release();
    ASSERT_EQ(inv().GetState(), kInvInGameMenu);
    EXPECT_EQ(hall.updates, updates);
    EXPECT_EQ(investigation->fired, fired);
    // Taken once the menu is open, so that the check below covers the three frames under it and
    // nothing earlier.
    const int paused = hall.pausedUpdates;
    frames(3);
    EXPECT_EQ(inv().GetState(), kInvInGameMenu);
    // The game's investigation does not even animate the room under the menu.
    EXPECT_EQ(hall.pausedUpdates, paused);
    EXPECT_EQ(hall.updates, updates);
    EXPECT_EQ(investigation->fired, fired);
    inv().ResumeFromMenu();
    EXPECT_EQ(inv().GetState(), kInvInRoom);
    // The door clicked before the menu is followed once play goes on.
    frame();
    EXPECT_EQ(current(), "Study");
}

TEST_F(InvestigationFrameTest, StoryEventsWaitWhileAPickFliesAndInTheEvidenceAndCardRooms)
{
    start();
    // The number of times the investigation asks for the next story event in a frame. The fake
    // answers false while `fires` is unset, so the frame then goes on to update the room.
    struct Case {
        const char* what;
        From from;
        bool flying;
        int firedPerFrame;
    };
    const Case cases[] = {
        {"in a room", From::Hall, false, 1},
        {"on the map", From::Map, false, 1},
        {"in a close-up", From::Desk, false, 1},
        {"while a pick flies", From::Hall, true, 0},
        {"in the evidence room", From::Evidences, false, 0},
        {"in the card room", From::Clues, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        go(c.from);
        if (c.flying) {
            // The scripted room keeps reporting the flying pick in the frames that follow.
            // settle() then drops the event that was asked for in this first frame, before the
            // room had reported it.
            report("Hall", kRoomPickFlying);
            settle();
        }
        frames(3);
        // Three frames give three calls in a room, on the map or in a close-up, and none while a
        // pick flies or in an album room.
        EXPECT_EQ(investigation->fired, 3 * c.firedPerFrame);
    }

    // A frame whose event fired does not update the room: what it would report waits.
    reset();
    investigation->fires = true;
    const int updates = script("Hall").updates;
    // The door is set but the event fires first. Over this frame and the two after it the room
    // gets no update, so the door stays in `next` and is followed in the first frame without an
    // event.
    report("Hall", kRoomDoorClicked, "Study");
    frames(2);
    EXPECT_EQ(script("Hall").updates, updates);
    EXPECT_EQ(current(), "Hall");
    investigation->fires = false;
    frame();
    EXPECT_EQ(current(), "Study");
}

// ---------------------------------------------------------------------------------------------
// The dialog states.

TEST_F(InvestigationFrameTest, EveryDialogStateWaitsForItsDialogAndReturnsWhereItWasOpened)
{
    start();
    // How a dialog state is opened and closed, and the state play must return to. `open` and
    // `close` are run after reset() and go(), so they may use whatever the case set up.
    struct Case {
        const char* what;
        From from;
        int state;
        std::function<void()> open;
        std::function<void()> close;
        int after;
        // The room animates under it, paused; the panel is blocked.
        bool roomPaused;
        bool blocked;
    };
    // The dialog is captured by reference, as it is a part of playGui and outlives the table. A
    // failed ASSERT inside the lambda ends only the lambda; the check of the state after c.open()
    // is what stops the test.
    const auto opening = [this](CDialogBase& dialog, int state, const char* name) {
        return [this, &dialog, state, name] { ASSERT_TRUE(investigation->Open(dialog, state, name)); };
    };
    const auto clicking = [this](const char* window, const char* button) {
        return [this, window, button] { click(window, button); };
    };
    CMarnothPlayGameGui& g = *playGui;
    // Most rows return to the state they were opened in. To the map go the finished search when
    // its event says so and the finished location, whatever room they were opened in. The comic
    // pages are the one row in which the room is not animated at all.
    const Case cases[] = {
        {"the phone call", From::Hall, kInvPhoneCall, opening(g.phoneCall, kInvPhoneCall, "PhoneCall"),
            clicking("PhoneCall", "Continue"), kInvInRoom, true, true},
        {"the item identification", From::Hall, kInvItemIdent, opening(g.itemIdent, kInvItemIdent, "ItemIdent"),
            clicking("ItemIdent", "Continue"), kInvInRoom, true, true},
        // The item its event names ("Room:Item") appears once the dialog closes.
        {"the item identification that opens an item", From::Hall, kInvItemIdent,
            [&] {
                // Hidden in a room the player is not in: the item must be found by the room named
                // before the colon, not in the current one.
                item("Study", "BOX")->SetVisible(false);
                events->openItem = "Study:BOX";
                ASSERT_TRUE(investigation->Open(g.itemIdent, kInvItemIdent, "ItemIdent"));
            },
            [&] {
                EXPECT_FALSE(item("Study", "BOX")->IsVisible());
                click("ItemIdent", "Continue");
                EXPECT_TRUE(item("Study", "BOX")->IsVisible());
            },
            kInvInRoom, true, true},
        {"the event for an item", From::Hall, kInvEventForItem,
            opening(g.eventForItem, kInvEventForItem, "EventForItem"), clicking("EventForItem", "Continue"),
            kInvInRoom, true, true},
        {"the event for an item in the evidence room", From::Evidences, kInvEventForItem,
            opening(g.eventForItem, kInvEventForItem, "EventForItem"), clicking("EventForItem", "Continue"),
            kInvEvidenceRoom, true, true},
        {"a tip", From::Hall, kInvTip, [this] { tips->show = true; frame(); }, [&g] { g.tips.Hide(); }, kInvInRoom, true,
            true},
        {"the personages' help", From::Map, kInvHelpPers,
            [this] {
                // The fake clears `show` once it has shown the help, but not `helpPers`. That one
                // is cleared by hand below, or later tips in this test would open the help
                // instead.
                tips->show = tips->helpPers = true;
                frame();
                tips->helpPers = false;
            },
            clicking("PersonagesHelp", "Continue"), kInvOnMap, true, false},
        {"the search finished", From::Hall, kInvSearchFinish,
            opening(g.searchFinish, kInvSearchFinish, "SearchFinish"), clicking("SearchFinish", "Ok"), kInvInRoom,
            true, true},
        {"the search finished that goes to the map", From::Hall, kInvSearchFinish,
            [&] {
                events->goesToMap = true;
                ASSERT_TRUE(investigation->Open(g.searchFinish, kInvSearchFinish, "SearchFinish"));
            },
            clicking("SearchFinish", "Ok"), kInvOnMap, true, true},
        {"the location finished", From::Desk, kInvLocationFinish, opening(g.locFinish, kInvLocationFinish, "LocFinish"),
            clicking("LocFinish", "Ok"), kInvOnMap, true, true},
        {"the solve confirmation answered no", From::Hall, kInvSolveConfirm,
            opening(g.solveConfirm, kInvSolveConfirm, "SolveConfirm"), clicking("SolveConfirm", "No"), kInvInRoom,
            true, true},
        {"the solve confirmation answered yes", From::Hall, kInvSolveConfirm,
            opening(g.solveConfirm, kInvSolveConfirm, "SolveConfirm"), clicking("SolveConfirm", "Yes"), kInvInRoom,
            true, true},
        {"the complete banner", From::Hall, kInvCompleteBanner,
            [&] {
                g.banner.Start();
                // The banner has no dialog to open, so the waiting state is set directly. The
                // banner is started first, because a frame that found it stopped would end the
                // state.
                investigation->Await(kInvCompleteBanner);
            },
            [&g] { g.banner.Stop(); }, kInvInRoom, true, false},
        {"the comic pages", From::Hall, kInvComics,
            [&] {
                g.scenePlayer.active = true;
                investigation->Await(kInvComics);
            },
            [&g] { g.scenePlayer.active = false; }, kInvInRoom, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        go(c.from);
        // Taken before the dialog opens: some rows end on the map, and the calls are still counted
        // for the room the dialog was opened over.
        const std::string room = current();
        c.open();
        ASSERT_EQ(inv().GetState(), c.state);
        EXPECT_EQ(blockVisible(), c.blocked);
        frame_testing::RoomScript& played = script(room);
        // Read after opening, because opening a tip or the personages' help runs a frame of its
        // own.
        const int updates = played.updates;
        const int paused = played.pausedUpdates;
        settle();
        frames(3);
        EXPECT_EQ(inv().GetState(), c.state);
        EXPECT_EQ(played.updates, updates);
        // Three frames give three paused updates where the room animates and none under the comic
        // pages; the unpaused count must not move in either case.
        EXPECT_EQ(played.pausedUpdates, paused + (c.roomPaused ? 3 : 0));
        EXPECT_EQ(investigation->fired, 0);
        // A click closes the dialog in its own frame; what is only polled closes in the next.
        c.close();
        // The extra frame is run only if the state is still waiting. After a click it would be one
        // frame of ordinary play, which asks for a story event and would spoil the count below.
        if (inv().GetState() == c.state)
            frame();
        EXPECT_EQ(inv().GetState(), c.after);
        EXPECT_FALSE(blockVisible());
        // The wording of the row matters: the solve is expected only where the description ends
        // with "yes".
        EXPECT_EQ(calls(room + " Solve"), std::string(c.what).ends_with("yes") ? 1 : 0);
        // The banner and the comic pages go on with the next event, and without one the room is
        // entered again; after the location's end the events ready on the map run at once.
        const bool goesOn = c.state == kInvCompleteBanner || c.state == kInvComics;
        // The whole "or" is the condition: one event is asked for after the banner, the comic
        // pages and the finished location, and none after the other dialogs.
        EXPECT_EQ(investigation->fired, goesOn || c.state == kInvLocationFinish ? 1 : 0);
        // Counts entries of the room the dialog was opened over. For rows that end on the map the
        // entry of GlobalMap is not looked at here.
        EXPECT_EQ(calls(room + " Enter"), goesOn ? 1 : 0);
        if (c.after == kInvOnMap)
            EXPECT_EQ(current(), "GlobalMap");
        else
            EXPECT_EQ(current(), room);
    }
}

// ---------------------------------------------------------------------------------------------
// Picked items.

TEST_F(InvestigationFrameTest, APickedItemGoesWhereThePersonagesScriptSendsIt)
{
    start();
    // The script's two texts and where they must lead. `dialog` is the state waited in, with its
    // `window`; with 0 the item must go on in the same frame.
    struct Case {
        const char* what;
        From from;
        const char* item;
        const char* about;
        const char* clickUse;
        int dialog;  // 0: none
        const char* window;
        const char* logLine;
    };
    // The click use goes before the About text: "about_box" with "EVIDENCE" opens the evidence
    // dialog. The room goes before both: the same script in the card room opens the card dialog.
    // Pictures exist only for BOX and CUP1, so the CUP2 rows are those that cannot be shown. A
    // docket uses the window InvEvidence like an evidence does, but waits in kInvClue.
    const Case cases[] = {
        {"nothing to tell", From::Hall, "BOX", "", "", 0, nullptr, nullptr},
        {"an About text", From::Hall, "BOX", "about_box", "", kInvPickItem, "PickItem", nullptr},
        {"an evidence", From::Hall, "BOX", "about_box", "EVIDENCE", kInvPickEvidence, "InvEvidence", nullptr},
        {"a card", From::Hall, "BOX", "about_box", "INVCARD", kInvCard, "InvCard", nullptr},
        {"a card found in a close-up", From::Desk, "CUP1", "", "INVCARD", kInvCard, "InvCard", nullptr},
        {"anything picked in the card room", From::Clues, "BOX", "about_box", "EVIDENCE", kInvCard,
            "InvCardInCluesRoom", nullptr},
        // The card dialog cannot open: the item goes on, told once.
        {"a card without a picture", From::Hall, "CUP2", "", "INVCARD", 0, nullptr,
            "CInvestigation:ShowInvCard(). Not find investigation card 'CUP2'."},
        {"a docket", From::Hall, "BOX", "about_box", "INVDOCKET", kInvClue, "InvEvidence", nullptr},
        {"a docket found in a close-up", From::Desk, "CUP1", "", "INVDOCKET", kInvClue, "InvEvidence", nullptr},
        {"anything picked in the evidence room", From::Evidences, "BOX", "", "", kInvClue, "InvEvidenceInCluesRoom",
            nullptr},
        // Filed without being shown: the item goes on at once.
        {"a docket filed unseen", From::Hall, "CUP1", "about_cup", "INVDOCKET_NOSHOW", 0, nullptr, nullptr},
        // The clue cannot be shown: the item goes on, told once, rather than waiting for good.
        {"a docket without a picture", From::Hall, "CUP2", "about_cup", "INVDOCKET", 0, nullptr,
            "CInvestigation:ShowClue(). Not find clue 'CUP2'."},
        {"a docket filed unseen without a picture", From::Hall, "CUP2", "", "INVDOCKET_NOSHOW", 0, nullptr,
            "CInvestigation:ShowClue(). Not find clue 'CUP2'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        go(c.from);
        const std::string room = current();
        const int state = inv().GetState();
        // Looked up in the room the case went to, not in Hall, because every room has items of
        // these names.
        CSpyItem* picked = item(room, c.item);
        ASSERT_NE(picked, nullptr);
        personageScript(c.item, c.about, c.clickUse);
        script(room).picked = picked;
        report(room, kRoomPickDone);
        if (c.dialog != 0) {
            EXPECT_EQ(inv().GetState(), c.dialog);
            EXPECT_EQ(inv().GetSavedState(), state);
            EXPECT_TRUE(blockVisible());
            EXPECT_EQ(inv().GetPickedItem(), picked);
            // Only the dialog with the About text hides the picked item while it waits; under the
            // evidence, card and docket dialogs it is still visible.
            EXPECT_EQ(picked->IsVisible(), c.dialog != kInvPickItem);
            frames(3);
            EXPECT_EQ(inv().GetState(), c.dialog);
            // The item must not be put away while its dialog is open; it goes on only after
            // Continue.
            EXPECT_EQ(calls(room + " Put"), 0);
            EXPECT_TRUE(widget(c.window, "Continue").IsVisible());
            click(c.window, "Continue");
        }
        EXPECT_EQ(inv().GetState(), state);
        EXPECT_FALSE(blockVisible());
        EXPECT_EQ(inv().GetPickedItem(), nullptr);
        frames(3);
        // Counted after three more frames, so that an item put away a second time would be
        // noticed.
        EXPECT_EQ(calls(room + " Put"), 1);
        const Names lines = logged();
        // Counts every message of the investigation, not just the expected one. Together with the
        // next check it shows that nothing else was logged.
        EXPECT_EQ(count(lines, "CInvestigation:"), c.logLine ? 1 : 0) << ::testing::PrintToString(lines);
        if (c.logLine)
            EXPECT_EQ(count(lines, c.logLine), 1);
    }
}

TEST_F(InvestigationFrameTest, APickWhoseDialogIsMissingGoesOnTellingOnce)
{
    // The windows are taken out of the tree before the play screen's dialogs are created, so
    // opening these dialogs fails. The fixture's destructor gives the windows back.
    start("Case", {"PickItem", "InvEvidence", "InvCard", "SolveConfirm"});
    struct Case {
        const char* clickUse;
        const char* window;
    };
    for (const Case& c : {Case{"", "PickItem"}, Case{"EVIDENCE", "InvEvidence"}, Case{"INVCARD", "InvCard"}}) {
        SCOPED_TRACE(c.window);
        reset();
        // The About text is the same in all three rows; it is what makes the first, with an empty
        // click use, ask for the PickItem dialog.
        personageScript("BOX", "about_box", c.clickUse);
        script("Hall").picked = item("Hall", "BOX");
        report("Hall", kRoomPickDone);
        frames(3);
        EXPECT_EQ(inv().GetState(), kInvInRoom);
        EXPECT_FALSE(blockVisible());
        EXPECT_EQ(calls("Hall Put"), 1);
        EXPECT_EQ(inv().GetPickedItem(), nullptr);
        const Names lines = logged();
        // Once in four frames: had the pick been kept after the failure, the same message would
        // come back every frame.
        EXPECT_EQ(count(lines, "CInvestigation: the dialog '" + std::string(c.window) +
                                   "' cannot be shown; the play goes on without it."),
            1)
            << ::testing::PrintToString(lines);
    }
    // The Solve button without its confirmation: play goes on.
    reset();
    // The room must allow solving and the panel must be updated, or the click would not reach the
    // confirmation this part is about.
    script("Hall").SetSolveEnabled(true);
    inv().UpdateNavigationButtons();
    clickPanel("Solve");
    EXPECT_EQ(inv().GetState(), kInvInRoom);
    EXPECT_FALSE(blockVisible());
    EXPECT_EQ(count(logged(), "CInvestigation: the dialog 'SolveConfirm' cannot be shown"), 1);
}

// A restart or an unload while an item waits in a dialog (or flies) lets it go: the rooms holding
// it are reset or gone. Under the address sanitizer the frames and drawings after it read nothing
// freed.
TEST_F(InvestigationFrameTest, ARestartOrAnUnloadLetsTheWaitingItemGo)
{
    start();
    // What the item waits in. A null `clickUse` marks the rows without a pick dialog: `identified`
    // then chooses between the item identification and a flying pick.
    struct Case {
        const char* what;
        const char* clickUse;
        const char* about;
        bool identified;
        bool unload;
    };
    const Case cases[] = {
        {"a restart over the pick dialog", "", "about_box", false, false},
        {"a restart over the evidence dialog", "EVIDENCE", "about_box", false, false},
        {"a restart over the card dialog", "INVCARD", "", false, false},
        {"a restart over the item identification", nullptr, nullptr, true, false},
        {"an unload over the pick dialog", "", "about_box", false, true},
        {"an unload over the evidence dialog", "EVIDENCE", "about_box", false, true},
        {"an unload over the card dialog", "INVCARD", "", false, true},
        {"an unload over the item identification", nullptr, nullptr, true, true},
        {"an unload while a pick flies", nullptr, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // Tests for null, not for empty: the rows of the pick dialog have "" here and still take
        // this branch. `about` is null only where `clickUse` is, so no string is made from a null
        // pointer.
        if (c.clickUse) {
            personageScript("BOX", c.about, c.clickUse);
            script("Hall").picked = item("Hall", "BOX");
            report("Hall", kRoomPickDone);
            ASSERT_NE(inv().GetPickedItem(), nullptr);
            ASSERT_NE(inv().GetState(), kInvInRoom);
        } else if (c.identified) {
            // The identified item is held apart from the picked one and has to be let go as well,
            // so it is set by hand before the dialog opens.
            investigation->Identify(item("Hall", "BOX"));
            ASSERT_TRUE(investigation->Open(playGui->itemIdent, kInvItemIdent, "ItemIdent"));
        } else {
            report("Hall", kRoomPickFlying);
        }
        frame();
        if (c.unload) {
            // An unload goes back further than a restart: to kInvInitialised, from where the
            // investigation must be loaded and built again, while a restart ends in kInvReady and
            // needs only an entry.
            inv().Unload();
            EXPECT_EQ(inv().GetState(), kInvInitialised);
        } else {
            inv().Restart(true);
            EXPECT_EQ(inv().GetState(), kInvReady);
        }
        EXPECT_EQ(inv().GetPickedItem(), nullptr);
        EXPECT_EQ(investigation->Identified(), nullptr);
        // The card dialog shows a picture the investigation held: it is closed with it.
        EXPECT_FALSE(playGui->card.IsVisible());
        frames(2);
        // Draws the play screen directly, so that its dialogs are drawn even though the
        // investigation is not in play.
        if (test.graph().beginScene()) {
            playGui->Draw();
            test.graph().endScene();
        }
        if (c.unload) {
            // The same order as in start(): load, let the resources finish loading, build,
            // restart. The reloaded rooms are new objects, so their drawing lists are connected
            // again.
            inv().Load("gamedata:_Investigations/", "Case");
            game_testing::loadAll(*hub);
            inv().Build();
            inv().Restart(false);
            for (const auto& [name, room] : rooms->GetRooms())
                script(name).drawn = &drawn;
        }
        // Entered in both branches: after either way of letting the item go, the investigation
        // must be playable again with the panel free.
        inv().Entry();
        ASSERT_EQ(inv().GetState(), kInvInRoom);
        frames(2);
        EXPECT_FALSE(blockVisible());
    }
}

// ---------------------------------------------------------------------------------------------
// The developer item locator.

TEST_F(InvestigationFrameTest, TheItemLocatorTakesThePlayerToTheRoomAndOutlinesTheItemOrGroup)
{
    start();
    // A request to the locator and what it leads to. The request is written "Room.Item" with a
    // dot, the highlights "Room:Item" with a colon. `phase` starts at 0 for a group, which blinks,
    // and is -1 where a single item or nothing is outlined.
    struct Case {
        const char* what;
        bool cheats;
        From from;
        u32 message;
        const char* text;
        const char* now;
        Names stack;
        int state;
        Names highlights;  // "Room:Item"
        float phase;
    };
    // A room reached this way is opened like a close-up: from Desk, with Hall below it, a request
    // for Hall stacks both, so Hall is current and stacked at once. The map empties the stack
    // instead. An unknown room falls back to the current one, so "Attic.BOX" outlines Hall's BOX;
    // an unknown item still moves the player but outlines nothing.
    const Case cases[] = {
        {"an item of another room", true, From::Hall, 1024, "Study.BOX", "Study", {"Hall"}, kInvInRoom,
            {"Study:BOX"}, -1.0f},
        {"a group of another room", true, From::Hall, 1024, "Study.CUPS", "Study", {"Hall"}, kInvInRoom,
            {"Study:CUP1", "Study:CUP2"}, 0.0f},
        {"an item of the room", true, From::Hall, 1024, "Hall.CUP2", "Hall", {}, kInvInRoom, {"Hall:CUP2"}, -1.0f},
        {"an item of a close-up's room", true, From::Desk, 1024, "Hall.BOX", "Hall", {"Hall", "Desk"}, kInvInRoom,
            {"Hall:BOX"}, -1.0f},
        {"the map", true, From::Hall, 1024, "GlobalMap.BOX", "GlobalMap", {}, kInvOnMap, {"GlobalMap:BOX"}, -1.0f},
        {"the evidence room", true, From::Hall, 1024, "InvDockets.BOX", "InvDockets", {"Hall"}, kInvEvidenceRoom,
            {"InvDockets:BOX"}, -1.0f},
        {"the card room", true, From::Hall, 1024, "InvCards.CUPS", "InvCards", {"Hall"}, kInvCardRoom,
            {"InvCards:CUP1", "InvCards:CUP2"}, 0.0f},
        {"a room that is not there", true, From::Hall, 1024, "Attic.BOX", "Hall", {}, kInvInRoom, {"Hall:BOX"}, -1.0f},
        {"an item that is not there", true, From::Hall, 1024, "Study.NOTHING", "Study", {"Hall"}, kInvInRoom, {},
            -1.0f},
        {"without the cheat keys", false, From::Hall, 1024, "Study.BOX", "Hall", {}, kInvInRoom, {}, -1.0f},
        {"on the map", true, From::Map, 1024, "Study.BOX", "GlobalMap", {}, kInvOnMap, {}, -1.0f},
        {"in the evidence room", true, From::Evidences, 1024, "Study.BOX", "InvDockets", {"Hall"}, kInvEvidenceRoom, {},
            -1.0f},
        {"another message", true, From::Hall, 1025, "Study.BOX", "Hall", {}, kInvInRoom, {}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        go(c.from);
        settings.EnableCheatKeys = c.cheats;
        // A close-up counts as being in a room, so the locator is open in Desk but not on the map
        // or in an album room.
        EXPECT_EQ(inv().IsItemLocatorOpen(), c.cheats && inv().GetState() == kInvInRoom);
        // Whatever an earlier request typed is cleared first; an unknown request does nothing.
        for (const char ch : std::string("Junk"))
            EXPECT_EQ(inv().OnWindowMessage(c.message, 1, ch), 0);
        // The second argument is the command: 0 empties the text, 1 adds a character and 2 carries
        // the request out. Without the clearing the text would read "JunkStudy.BOX".
        inv().OnWindowMessage(c.message, 0, 0);
        for (const char ch : std::string(c.text))
            inv().OnWindowMessage(c.message, 1, ch);
        // 3 is the unknown command; the request typed so far must survive it and still be carried
        // out by the next line.
        inv().OnWindowMessage(c.message, 3, 0);
        EXPECT_EQ(inv().OnWindowMessage(c.message, 2, 0), 0);
        EXPECT_EQ(current(), c.now);
        EXPECT_EQ(stack(), c.stack);
        EXPECT_EQ(inv().GetState(), c.state);
        Names highlights;
        for (const CSpyItem* found : inv().GetHighlights())
            highlights.push_back(found->GetItemRef().ToString());
        EXPECT_EQ(highlights, c.highlights);
        EXPECT_FLOAT_EQ(inv().GetHighlightPhase(), c.phase);
    }
    settings.EnableCheatKeys = false;

    // The blinking phase grows by 3 a second and wraps to 0 above 1.
    reset();
    // Has to be on for the request to be taken. It goes off again before the frames below, and the
    // phase advances without it.
    settings.EnableCheatKeys = true;
    inv().OnWindowMessage(1024, 0, 0);
    for (const char ch : std::string("Hall.CUPS"))
        inv().OnWindowMessage(1024, 1, ch);
    inv().OnWindowMessage(1024, 2, 0);
    settings.EnableCheatKeys = false;
    ASSERT_FLOAT_EQ(inv().GetHighlightPhase(), 0.0f);
    frame(0.1f);
    // 0.1 s at 3 a second gives 0.3.
    EXPECT_NEAR(inv().GetHighlightPhase(), 0.3f, 1e-5f);
    frame(0.25f);
    // 0.25 s adds 0.75 and makes 1.05, which is above 1. The phase starts again at 0 and does not
    // keep the 0.05 left over, so the next 0.1 s gives 0.3 once more.
    EXPECT_NEAR(inv().GetHighlightPhase(), 0.0f, 1e-5f);
    frame(0.1f);
    EXPECT_NEAR(inv().GetHighlightPhase(), 0.3f, 1e-5f);
    // Entering a room empties the list.
    inv().UpdateNavigationButtons();
    // No room is entered in this step: updating the navigation buttons is enough to leave the list
    // empty.
    EXPECT_TRUE(inv().GetHighlights().empty());
}

} // namespace
