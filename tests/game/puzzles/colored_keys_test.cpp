// The coloured keys played through the puzzle-room driver on a door of six locks in a row: the
// locks' numbers over many resets, keys put in at the face the last key was left at, the
// inserting click that does not turn, the drag that pulls a key and the pointer's jump to the
// lock that must not pull one, the centre covers, the locks moved with the room, the door
// opening only for the right keys at the right numbers, Solve and the hose, the hint, the door's
// time, the numbers drawn, the record byte for byte, records cut short or holding what no lock
// could, and missing data.
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "frame_fixture.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/colored_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace game_testing {
namespace {

using Lock = CColoredKeys::CHardLock;

constexpr int kLockTop = 100;
constexpr int kLockSize = 40;
// Where key k's picture at face j - 1 lies relative to its own lock's corner.
constexpr int kKeyPlaces[4][2] = {{-4, -6}, {-2, -4}, {-4, -2}, {-6, -4}};
constexpr u32 kNumberColours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
constexpr const char* kNumbers[4] = {"NUMBER_12", "NUMBER_3", "NUMBER_6", "NUMBER_9"};

struct DoorOptions {
    // Between the left edges of neighbouring locks.
    int step = 60;
    bool settings = true;
    bool sounds = true;
    bool numbers = true;
    // An item left out of the room ("" none).
    std::string without;
    // door_open's length in samples at 22050 a second.
    u32 doorSamples = 11025;
    // [Settings] main_room_name.
    std::string mainRoom = "Door";
};

// The room "Door", 400 x 300: LOCK1..6 (40 x 40) in a row at y 100, their key places KEYi_j
// (48 x 48, hidden) and centre covers; the keys COLOREDKEY1..6 of the main room, which is the
// room itself; the hose, the puddle and its part, the two win items and the two hint texts.
class ColoredKeysTest : public PuzzleDriver {
protected:
    explicit ColoredKeysTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : PuzzleDriver("Door", video)
    {
    }

    CColoredKeys& startDoor(const DoorOptions& o = {})
    {
        options = o;
        picture("background", 400, 300);
        picture("lock", kLockSize, kLockSize, 0xFF404040);
        picture("cover", 10, 10, 0xFF202020);
        picture("key", 48, 48, 0xFFC0A000);
        picture("small", 20, 20, 0xFF20C020);
        picture("puddle", 40, 20, 0xFF2040C0);
        if (o.numbers)
            for (int face = 0; face < 4; ++face)
                picture(kNumbers[face], 10, 6, kNumberColours[face]);
        if (o.sounds) {
            for (const char* soundName : {"door_open", "key_insert", "key_out", "key_rotate"})
                sound(soundName);
            wav(data() + "Sounds/door_open.wav", o.doorSamples);
        }
        const auto add = [&](const std::string& itemName, int x, int y, const std::string& image,
                             const std::string& keys) {
            if (itemName != o.without)
                item(itemName, x, y, image, keys);
        };
        add("#N_HINT_TEXT", 10, 10, "small", "IsQuestItem=None\n");
        add("#N_HINT_TEXT1", 10, 40, "small", "IsQuestItem=None\n");
        add("SHLANG", 360, 250, "small", "IsQuestItem=None\n");
        add("PUDDLE", 200, 220, "puddle", "IsQuestItem=None\n");
        add("PUDDLE_PART", 200, 250, "puddle", "IsQuestItem=None\nVisible=0\n");
        for (int i = 1; i <= 6; ++i)
            add("LOCK" + std::to_string(i), left(i), kLockTop, "lock", "IsQuestItem=None\n");
        for (int i = 1; i <= 6; ++i)
            add("LOCK_CENTER" + std::to_string(i), left(i) + 15, kLockTop + 15, "cover", "IsQuestItem=None\n");
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 4; ++j)
                add(keyPicture(i, j - 1), left(i) + kKeyPlaces[j - 1][0], kLockTop + kKeyPlaces[j - 1][1], "key",
                    "IsQuestItem=None\nVisible=0\n");
        for (int k = 1; k <= 6; ++k) {
            add("CURSOR_KEY" + std::to_string(k), 0, 0, "small", "IsQuestItem=None\nVisible=0\n");
            add("COLOREDKEY" + std::to_string(k), 0, 0, "small", "IsQuestItem=Cursor\nVisible=0\n");
        }
        add("GAMEWIN", 300, 20, "small", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        add("GAMECOMPLETE", 330, 20, "small", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        const std::string section = o.settings ? "[Settings]\nmain_room_name=" + o.mainRoom + "\n" : "";
        return static_cast<CColoredKeys&>(start("ColoredKeys", "TextHints=HINT1\n" + section));
    }

    CColoredKeys& door() { return static_cast<CColoredKeys&>(*room); }
    const Lock& lock(int i) { return door().Locks()[static_cast<std::size_t>(i - 1)]; }
    FakeInventory& inventory() { return personages.byName["Orvek"].inventory; }

    int left(int i) const { return 20 + options.step * (i - 1); }
    int centreX(int i) const { return left(i) + kLockSize / 2; }
    static constexpr int kCentreY = kLockTop + kLockSize / 2;
    static std::string keyPicture(int key, int face) { return "KEY" + std::to_string(key) + "_" + std::to_string(face + 1); }

    // Key k onto the cursor, as the inventory puts it there.
    void carry(int key) { room->SetItemOnCursor(itemOf("COLOREDKEY" + std::to_string(key)), nullptr, nullptr); }
    // Key k carried and pressed on the corner of lock i's body; released where the pointer was
    // sent, as the mouse reports it after the warp.
    void insert(int key, int i)
    {
        carry(key);
        frame(left(i) + 2, kLockTop + 38, kPressed);
        frame(centreX(i), kCentreY, kReleased);
    }
    // A click on the lock's lower left corner, where every key picture of it lies over the body.
    void turn(int i) { click(left(i) + 2, kLockTop + 38); }
    // Turned until it points at its lock's number.
    void turnTo(int i, int face)
    {
        for (int turns = 0; turns < 4 && lock(i).face != face; ++turns)
            turn(i);
        EXPECT_EQ(lock(i).face, face) << "lock " << i;
    }
    // Pressed on the key in lock i and dragged 11 pixels right.
    void pull(int i)
    {
        frame(centreX(i), kCentreY, kPressed);
        frame(centreX(i) + 11, kCentreY, kHeld);
        frame(centreX(i) + 11, kCentreY, kReleased);
    }
    // Every lock holds its own key at its own number, but for the ones the test leaves.
    void placeAllBut(const std::vector<int>& skipped = {})
    {
        for (int i = 1; i <= 6; ++i) {
            if (std::find(skipped.begin(), skipped.end(), i) != skipped.end())
                continue;
            insert(i, i);
            turnTo(i, lock(i).startFace);
        }
    }

    bool played(const char* soundName)
    {
        aSound* s = hub.GetSoundManager()->GetSound(soundName, "Door");
        return s && s->getChannel() != -1;
    }
    void stopSounds()
    {
        for (const char* soundName : {"door_open", "key_insert", "key_out", "key_rotate"})
            if (aSound* s = hub.GetSoundManager()->GetSound(soundName, "Door"))
                s->stop();
    }
    Lines ownLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("ColoredKeys: ", 0) == 0 || line.rfind("CColoredKeys: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    DoorOptions options;
};

TEST_F(ColoredKeysTest, EveryNumberShowsOnceOrTwiceAndNeighboursNeverShareOneOverManyResets)
{
    random_seed(1);
    startDoor();
    aImageManager& images = *hub.GetImageManager();
    for (int reset = 0; reset < 300; ++reset) {
        SCOPED_TRACE(reset);
        room->Reset();
        int counts[4] = {};
        for (int i = 1; i <= 6; ++i) {
            const Lock& l = lock(i);
            ASSERT_GE(l.startFace, 0);
            ASSERT_LT(l.startFace, 4);
            ++counts[l.startFace];
            EXPECT_EQ(l.face, 0);
            EXPECT_FALSE(l.inserted);
            EXPECT_EQ(l.ownNumber, std::to_string(i));
            EXPECT_EQ(l.numberImage, images.GetImage(kNumbers[l.startFace], "Door"));
            if (i > 1) {
                EXPECT_NE(l.startFace, lock(i - 1).startFace);
            }
        }
        for (const int count : counts) {
            EXPECT_GE(count, 1);
            EXPECT_LE(count, 2);
        }
    }
}

TEST_F(ColoredKeysTest, AKeyGoesInWhereTheLastKeyWasLeftAndTheInsertingClickDoesNotTurnIt)
{
    random_seed(2);
    startDoor();
    stopSounds();
    const int warps = test.input->warps;
    carry(1);
    ASSERT_EQ(room->GetItemOnCursor(), itemOf("COLOREDKEY1"));
    frame(left(1) + 2, kLockTop + 38, kPressed);
    EXPECT_TRUE(lock(1).inserted);
    EXPECT_EQ(lock(1).keyNumber, "1");
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(played("key_insert"));
    EXPECT_TRUE(visible("KEY1_1"));
    // The pointer is sent to the lock's centre through the input server.
    EXPECT_EQ(input.cursorX, centreX(1));
    EXPECT_EQ(input.cursorY, kCentreY);
    EXPECT_EQ(test.input->warps, warps + 1);
    EXPECT_FLOAT_EQ(itemOf("CURSOR_KEY1")->GetPosition().x, CColoredKeys::kHiddenViewAt);
    // The key stays in the player's hands as far as the inventory knows.
    frame(centreX(1), kCentreY, kReleased);
    EXPECT_EQ(lock(1).face, 0);
    EXPECT_FALSE(played("key_rotate"));

    turn(1);
    EXPECT_EQ(lock(1).face, 1);
    EXPECT_TRUE(played("key_rotate"));
    EXPECT_FALSE(visible("KEY1_1"));
    EXPECT_TRUE(visible("KEY1_2"));
    turn(1);
    EXPECT_EQ(lock(1).face, 2);

    // Left at 6 o'clock, the next key goes in at 6 o'clock, shown in this lock's place for it.
    pull(1);
    EXPECT_FALSE(lock(1).inserted);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    insert(4, 1);
    EXPECT_EQ(lock(1).face, 2);
    EXPECT_EQ(lock(1).keyItem, itemOf("KEY4_3"));
    EXPECT_TRUE(visible("KEY4_3"));
    EXPECT_FLOAT_EQ(itemOf("KEY4_3")->GetPosition().x, static_cast<float>(left(1) + kKeyPlaces[2][0]));
    EXPECT_FLOAT_EQ(itemOf("KEY4_3")->GetPosition().y, static_cast<float>(kLockTop + kKeyPlaces[2][1]));
}

TEST_F(ColoredKeysTest, TheInsertingReleaseIsTheFirstWhereverItComes)
{
    random_seed(3);
    startDoor();
    carry(2);
    frame(left(2) + 2, kLockTop + 38, kPressed);
    // Released over nothing: the next click on the lock turns it.
    frame(200, 20, kReleased);
    EXPECT_FALSE(door().IsJustInserted());
    turn(2);
    EXPECT_EQ(lock(2).face, 1);
}

TEST_F(ColoredKeysTest, OneKeyCannotSitInTwoLocks)
{
    random_seed(4);
    startDoor();
    insert(3, 1);
    carry(3);
    frame(left(2) + 2, kLockTop + 38, kPressed);
    frame(left(2) + 2, kLockTop + 38, kReleased);
    EXPECT_FALSE(lock(2).inserted);
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("COLOREDKEY3"));
    EXPECT_TRUE(lock(1).inserted);
    EXPECT_TRUE(visible("KEY3_1"));
}

struct DragCase {
    const char* what;
    // Held frames after the press at the centre, as offsets from it.
    std::vector<std::pair<int, int>> moves;
    bool pulled;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.what; }

class ColoredKeysDragTest : public ColoredKeysTest, public testing::WithParamInterface<DragCase> {};

INSTANTIATE_TEST_SUITE_P(Drags, ColoredKeysDragTest,
    testing::Values(DragCase{"eleven right", {{11, 0}}, true}, DragCase{"eleven up", {{0, -11}}, true},
        DragCase{"ten each way", {{10, 10}, {-10, -10}}, false},
        // The jump leaves the box: the drag is only armed again where it landed.
        DragCase{"jump of 21", {{21, 0}}, false}, DragCase{"jump then 10 more", {{21, 0}, {21, 10}}, false},
        DragCase{"jump then 11 more", {{21, 0}, {21, 0}, {21, 11}}, true},
        DragCase{"in steps", {{6, 0}, {11, 0}}, true}),
    [](const testing::TestParamInfo<DragCase>& param) { return std::to_string(param.index); });

TEST_P(ColoredKeysDragTest, AKeyComesOutOnlyWhenDraggedMoreThanTenPixelsInsideTheBox)
{
    const DragCase& c = GetParam();
    random_seed(5);
    startDoor();
    insert(2, 2);
    stopSounds();
    frame(centreX(2), kCentreY, kPressed);
    EXPECT_FALSE(door().IsDragDisarmed());
    for (const auto& [dx, dy] : c.moves)
        frame(centreX(2) + dx, kCentreY + dy, kHeld);
    EXPECT_EQ(!lock(2).inserted, c.pulled);
    EXPECT_EQ(played("key_out"), c.pulled);
    EXPECT_EQ(room->GetItemOnCursor(), c.pulled ? itemOf("COLOREDKEY2") : nullptr);
    EXPECT_EQ(visible("KEY2_1"), !c.pulled);
    if (c.pulled) {
        EXPECT_TRUE(door().IsDragDisarmed());
    }
}

// A drag left armed on lock 1's key (its release fell where the room did not see it), then key
// 2 put into lock 2 with a press far from it: the pointer lands 17 pixels from the old press,
// inside its box, which the drag must not read as a pull.
TEST_F(ColoredKeysTest, ThePointerSentToTheLockIsNoDrag)
{
    random_seed(6);
    DoorOptions o;
    o.step = 40;
    startDoor(o);
    insert(1, 1);
    const int pressX = centreX(2) - 17;
    frame(pressX, kCentreY, kPressed);
    ASSERT_EQ(lock(1).keyItem, itemOf("KEY1_1"));
    ASSERT_FALSE(door().IsDragDisarmed());
    carry(2);
    frame(left(2) + 30, kLockTop + 38, kPressed);
    ASSERT_TRUE(lock(2).inserted);
    EXPECT_EQ(input.cursorX, centreX(2));
    for (int i = 0; i < 3; ++i)
        frame(centreX(2), kCentreY, kHeld);
    EXPECT_TRUE(lock(2).inserted);
    EXPECT_TRUE(lock(1).inserted);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    // The held press is armed afresh where the pointer landed.
    EXPECT_FALSE(door().IsDragDisarmed());
    frame(centreX(2), kCentreY, kReleased);
    EXPECT_EQ(lock(2).face, 0);
    // From there a real drag pulls as ever.
    pull(2);
    EXPECT_FALSE(lock(2).inserted);
}

// The session recorded by the input server from the mouse itself (the device reports the
// pointer where the warp left it), then played back from its log alone: the pointer lands on
// the lock's centre again and the same key comes out at the same frame.
TEST_F(ColoredKeysTest, ARecordedSessionReplaysThePointerSentToTheLock)
{
    random_seed(18);
    startDoor();
    // A frame of the mouse: the hand moves it to (x, y), or leaves it where it is (x < 0).
    const auto mouse = [&](int x, int y, bool down) {
        if (x >= 0) {
            test.input->cursorX = x;
            test.input->cursorY = y;
        }
        test.input->mouse.buttons[0] = down ? 0x80 : 0;
        input.update();
        room->Update(kDt, false);
        return std::make_pair(input.cursorX, input.cursorY);
    };
    // Key 1 put into lock 1, held still, then dragged 11 pixels from the landing point.
    const auto session = [&] {
        std::vector<std::pair<int, int>> pointer;
        std::vector<bool> inserted;
        carry(1);
        const std::pair<int, int> steps[] = {{left(1) + 2, kLockTop + 38}, {-1, 0}, {-1, 0}, {centreX(1) + 11, kCentreY}};
        for (const auto& [x, y] : steps) {
            pointer.push_back(mouse(x, y, true));
            inserted.push_back(lock(1).inserted);
        }
        pointer.push_back(mouse(-1, 0, false));
        inserted.push_back(lock(1).inserted);
        return std::make_pair(pointer, inserted);
    };

    input.startRecording();
    const auto recorded = session();
    const std::vector<u8> log = input.logData();
    ASSERT_EQ(recorded.first[1], std::make_pair(centreX(1), kCentreY));
    EXPECT_EQ(recorded.second, (std::vector<bool>{true, true, true, false, false}));

    room->Reset();
    room->Enter("Case", nullptr);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    ASSERT_TRUE(input.startPlayback(log));
    // The device is not read while the log plays.
    test.input->cursorX = 300;
    test.input->cursorY = 5;
    const auto replayed = [&] {
        std::vector<std::pair<int, int>> pointer;
        std::vector<bool> inserted;
        carry(1);
        for (int i = 0; i < 5; ++i) {
            input.update();
            room->Update(kDt, false);
            pointer.emplace_back(input.cursorX, input.cursorY);
            inserted.push_back(lock(1).inserted);
        }
        return std::make_pair(pointer, inserted);
    }();
    EXPECT_EQ(replayed, recorded);
}

TEST_F(ColoredKeysTest, AKeyPulledAtThreeOrNineUncoversTheCentreAndAtTwelveOrSixCoversIt)
{
    random_seed(7);
    startDoor();
    for (int face = 0; face < 4; ++face) {
        SCOPED_TRACE(face);
        insert(5, 3);
        turnTo(3, face);
        pull(3);
        ASSERT_FALSE(lock(3).inserted);
        EXPECT_EQ(visible("LOCK_CENTER3"), face == 1 || face == 3);
        for (int j = 0; j < 4; ++j)
            EXPECT_FALSE(visible(keyPicture(5, j)));
        room->SetItemOnCursor(nullptr, nullptr, nullptr);
    }
}

struct WinCase {
    const char* what;
    // Locks 1 and 2 hold these keys; lock 1 is turned this many quarters past its number.
    int key1, key2, past;
    bool opens;
};

void PrintTo(const WinCase& c, std::ostream* os) { *os << c.what; }

class ColoredKeysWinTest : public ColoredKeysTest, public testing::WithParamInterface<WinCase> {};

INSTANTIATE_TEST_SUITE_P(Doors, ColoredKeysWinTest,
    testing::Values(WinCase{"all right", 1, 2, 0, true}, WinCase{"right key, wrong number", 1, 2, 1, false},
        WinCase{"right key, opposite number", 1, 2, 2, false}, WinCase{"keys swapped", 2, 1, 0, false}),
    [](const testing::TestParamInfo<WinCase>& param) { return std::to_string(param.index); });

TEST_P(ColoredKeysWinTest, TheDoorOpensOnlyWithEveryOwnKeyAtItsOwnNumber)
{
    const WinCase& c = GetParam();
    random_seed(8);
    startDoor();
    // Locks 1 and 2 first: turning the last lock is what may open the door.
    insert(c.key1, 1);
    turnTo(1, (lock(1).startFace + c.past) % 4);
    insert(c.key2, 2);
    turnTo(2, lock(2).startFace);
    placeAllBut({1, 2});
    EXPECT_EQ(door().GetPhase(), c.opens ? CColoredKeys::kDoorOpening : CColoredKeys::kIdle);
    EXPECT_EQ(room->GetProperties()->m_solveEnabled, !c.opens);
    EXPECT_EQ(visible("#N_HINT_TEXT"), !c.opens);
    EXPECT_EQ(visible("#N_HINT_TEXT1"), !c.opens);
    frames(60, 200, 20);
    EXPECT_EQ(door().IsOpened(), c.opens);
    EXPECT_EQ(visible("GAMEWIN"), c.opens);
    EXPECT_EQ(door().GetPhase(), CColoredKeys::kIdle);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(visible("LOCK" + std::to_string(i)), !c.opens);
        EXPECT_EQ(lock(i).face == CColoredKeys::kOpenFace, c.opens);
    }
    EXPECT_FALSE(visible("GAMECOMPLETE"));
}

TEST_F(ColoredKeysTest, SolveOpensTheDoorAndTheHoseStillFillsThePuddle)
{
    random_seed(9);
    startDoor();
    for (int k = 1; k <= 6; ++k)
        inventory().AddItem(itemOf("COLOREDKEY" + std::to_string(k)));
    inventory().AddItem(itemOf("SHLANG"));
    // A press on the hose before the door has opened does nothing.
    click(370, 260);
    frames(5, 200, 20);
    EXPECT_EQ(door().GetPhase(), CColoredKeys::kIdle);
    insert(2, 1);
    carry(5);
    stopSounds();
    room->Solve();
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_EQ(inventory().names(), std::vector<std::string>{"SHLANG"});
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(lock(i).inserted);
        EXPECT_EQ(lock(i).keyNumber, std::to_string(i));
        EXPECT_EQ(lock(i).face, lock(i).startFace);
        const std::string picture = keyPicture(i, lock(i).startFace);
        EXPECT_TRUE(visible(picture));
        // In its own lock's place for the number, wherever it stood before.
        EXPECT_FLOAT_EQ(itemOf(picture)->GetPosition().x, static_cast<float>(left(i) + kKeyPlaces[lock(i).startFace][0]));
    }
    EXPECT_EQ(door().GetPhase(), CColoredKeys::kDoorOpening);
    EXPECT_TRUE(played("door_open"));
    EXPECT_FALSE(played("key_insert"));
    frames(40, 200, 20);
    EXPECT_TRUE(visible("GAMEWIN"));
    frames(200, 200, 20);
    EXPECT_FALSE(visible("GAMECOMPLETE"));

    // The hose: the puddle grows over 2 s from 0.8 of its size, then its part over 1 s.
    frame(370, 260, kPressed);
    EXPECT_EQ(door().GetPhase(), CColoredKeys::kPuddleGrowing);
    EXPECT_NEAR(itemOf("PUDDLE")->GetScale().x, 0.8f, 0.01f);
    frames(50, 200, 20);
    EXPECT_GT(itemOf("PUDDLE")->GetScale().x, 0.85f);
    EXPECT_LT(itemOf("PUDDLE")->GetScale().x, 1.0f);
    frames(51, 200, 20);
    EXPECT_EQ(door().GetPhase(), CColoredKeys::kPartGrowing);
    EXPECT_FLOAT_EQ(itemOf("PUDDLE")->GetScale().x, 1.0f);
    EXPECT_NEAR(itemOf("PUDDLE")->GetPosition().x, 200.0f, 0.01f);
    EXPECT_TRUE(visible("PUDDLE_PART"));
    EXPECT_LT(itemOf("PUDDLE_PART")->GetScale().y, 0.2f);
    EXPECT_FALSE(visible("GAMECOMPLETE"));
    frames(51, 200, 20);
    EXPECT_EQ(door().GetPhase(), CColoredKeys::kIdle);
    EXPECT_TRUE(visible("GAMECOMPLETE"));
    EXPECT_FLOAT_EQ(itemOf("PUDDLE_PART")->GetScale().y, 1.0f);
    // Once complete, another press on the hose starts nothing.
    click(370, 260);
    EXPECT_EQ(door().GetPhase(), CColoredKeys::kIdle);
}

TEST_F(ColoredKeysTest, TheDoorOpenedByPlayWithdrawsSolveAndClosesTheMessageButKeepsTheTextHints)
{
    playGuiAt({0, 260, 40, 30}, {100, 250, 60, 40});
    random_seed(19);
    startDoor();
    showMessage();
    placeAllBut();
    ASSERT_EQ(door().GetPhase(), CColoredKeys::kDoorOpening);
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_EQ(playGui->message.GetMode(), CDialogMessage::SlidingOut);
    EXPECT_TRUE(door().m_solveAllowed);
    EXPECT_FALSE(door().m_solved);
}

TEST_F(ColoredKeysTest, TheHintIsOffWhileTheDoorOpensAndAfter)
{
    random_seed(10);
    startDoor();
    EXPECT_TRUE(room->CanShowHint());
    placeAllBut({4});
    EXPECT_TRUE(room->CanShowHint());
    insert(4, 4);
    turnTo(4, lock(4).startFace);
    ASSERT_EQ(door().GetPhase(), CColoredKeys::kDoorOpening);
    EXPECT_FALSE(room->CanShowHint());
    frames(40, 200, 20);
    ASSERT_TRUE(door().IsOpened());
    EXPECT_FALSE(room->CanShowHint());
}

TEST_F(ColoredKeysTest, AResetHidesTheKeysAndEachLockTakesItsOwnPlacesAgain)
{
    random_seed(15);
    startDoor();
    // Key 3 left at 3 o'clock in lock 1: its picture KEY3_2, lock 3's place for 3 o'clock, stands
    // in lock 1.
    insert(3, 1);
    turn(1);
    ASSERT_TRUE(visible("KEY3_2"));
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_FALSE(visible("KEY3_2"));
    EXPECT_FALSE(lock(1).inserted);
    EXPECT_FLOAT_EQ(lock(3).parts[2].x, static_cast<float>(left(3) + kKeyPlaces[1][0]));
    insert(3, 3);
    turn(3);
    EXPECT_FLOAT_EQ(itemOf("KEY3_2")->GetPosition().x, static_cast<float>(left(3) + kKeyPlaces[1][0]));
}

TEST_F(ColoredKeysTest, TheDoorOpenedInASavedGameStillFillsThePuddleSlowly)
{
    random_seed(16);
    startDoor();
    room->Solve();
    frames(40, 200, 20);
    ASSERT_TRUE(door().IsOpened());
    const std::vector<u8> bytes = saved();
    // Continued as the game does it: the room made, reset, then given its record.
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    room = std::move(fresh);
    EXPECT_FALSE(visible("GAMECOMPLETE"));
    click(370, 260);
    frames(50, 200, 20);
    EXPECT_EQ(door().GetPhase(), CColoredKeys::kPuddleGrowing);
    EXPECT_FALSE(visible("GAMECOMPLETE"));
    frames(160, 200, 20);
    EXPECT_TRUE(visible("GAMECOMPLETE"));
}

TEST_F(ColoredKeysTest, ARoomMovedOnTheScreenMovesItsLocksBodiesAndKeyPlacesButNotTheirCentreCovers)
{
    random_seed(23);
    startDoor();
    const std::vector<Lock> before = door().Locks();
    room->SetOffset({30, 20}, nullptr);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const Lock& was = before[static_cast<std::size_t>(i - 1)];
        for (int part = 0; part < CColoredKeys::kPartCount; ++part) {
            const float dx = part == CColoredKeys::kCentrePart ? 0.0f : 30.0f;
            const float dy = part == CColoredKeys::kCentrePart ? 0.0f : 20.0f;
            const auto p = static_cast<std::size_t>(part);
            EXPECT_FLOAT_EQ(lock(i).parts[p].x, was.parts[p].x + dx) << "part " << part;
            EXPECT_FLOAT_EQ(lock(i).parts[p].y, was.parts[p].y + dy) << "part " << part;
        }
    }
    // A key put into the moved lock stands on the moved place.
    carry(2);
    frame(left(1) + 30 + 2, kLockTop + 20 + 38, kPressed);
    frame(centreX(1) + 30, kCentreY + 20, kReleased);
    ASSERT_TRUE(lock(1).inserted);
    ASSERT_EQ(lock(1).keyItem, itemOf(keyPicture(2, 0)));
    EXPECT_FLOAT_EQ(lock(1).keyItem->GetPosition().x, left(1) + kKeyPlaces[0][0] + 30);
    EXPECT_FLOAT_EQ(lock(1).keyItem->GetPosition().y, kLockTop + kKeyPlaces[0][1] + 20);
}

TEST_F(ColoredKeysTest, AnUnloadedRoomHoldsNoItemsItLost)
{
    random_seed(17);
    startDoor();
    insert(1, 1);
    room->Unload();
    ASSERT_EQ(door().Locks().size(), 6u);
    for (const Lock& l : door().Locks()) {
        EXPECT_FALSE(l.inserted);
        EXPECT_EQ(l.keyItem, nullptr);
        for (const Lock::Part& part : l.parts)
            EXPECT_EQ(part.item, nullptr);
    }
    // Its record names no item of the lost ones, and reads back whole.
    const std::vector<u8> bytes = saved();
    EXPECT_TRUE(loadRecord(*room, bytes));
    EXPECT_EQ(saved(), bytes);
}

struct DoorTimeCase {
    bool sounds;
    u32 samples;
    float seconds;
};

class ColoredKeysDoorTimeTest : public ColoredKeysTest, public testing::WithParamInterface<DoorTimeCase> {};

INSTANTIATE_TEST_SUITE_P(Sounds, ColoredKeysDoorTimeTest,
    testing::Values(DoorTimeCase{true, 11025, 0.3f}, DoorTimeCase{true, 44100, 1.2f}, DoorTimeCase{false, 0, 1.0f}));

TEST_P(ColoredKeysDoorTimeTest, TheDoorTakesSixTenthsOfItsSoundOrOneSecondWithout)
{
    const DoorTimeCase& c = GetParam();
    DoorOptions o;
    o.sounds = c.sounds;
    o.doorSamples = c.samples;
    random_seed(11);
    startDoor(o);
    room->Solve();
    EXPECT_NEAR(door().GetDoorTimer(), c.seconds, 1e-4f);
    const int frameCount = static_cast<int>(std::ceil(c.seconds / kDt - 0.01f));
    frames(frameCount - 1, 200, 20);
    EXPECT_EQ(door().GetPhase(), CColoredKeys::kDoorOpening);
    EXPECT_FALSE(visible("GAMEWIN"));
    frames(2, 200, 20);
    EXPECT_NE(door().GetPhase(), CColoredKeys::kDoorOpening);
    frame(200, 20);
    EXPECT_TRUE(door().IsOpened());
    EXPECT_TRUE(visible("GAMEWIN"));
}

// An item reference as the room writes it: the item's name and its room, or two empty texts.
RecordBytes& keysItemRef(RecordBytes& b, const std::string& itemName)
{
    return itemName.empty() ? b.noItem() : b.text(itemName).text("Door");
}

// What the record says of one lock and of the room, as fields a test may spoil.
struct LockFields {
    i32 face = 0;
    i32 startFace = 0;
    std::string keyNumber, ownNumber, keyItem;
    i32 partCount = 6;
    std::vector<std::string> parts;
    std::vector<std::pair<float, float>> places;
    u8 inserted = 0;
};
struct RecordFields {
    i32 phase = 0;
    u8 reserved = 1, opened = 0;
    float doorTimer = 0;
    u8 disarmed = 1, justInserted = 0;
    i16 box[4] = {};
    i32 press[2] = {};
    std::vector<LockFields> locks;
};

std::vector<u8> encode(const RecordFields& r)
{
    RecordBytes b;
    b.i32v(r.phase).u8v(r.reserved).u8v(r.opened).f32(r.doorTimer).u8v(r.disarmed).u8v(r.justInserted);
    for (const i16 v : r.box)
        b.i16v(v);
    b.i32v(r.press[0]).i32v(r.press[1]);
    for (const LockFields& l : r.locks) {
        keysItemRef(b.i32v(l.face).i32v(l.startFace).text(l.keyNumber).text(l.ownNumber), l.keyItem).i32v(l.partCount);
        for (std::size_t p = 0; p < l.parts.size(); ++p)
            keysItemRef(b, l.parts[p]).f32(l.places[p].first).f32(l.places[p].second);
        b.u8v(l.inserted);
    }
    return b.out;
}

class ColoredKeysRecordTest : public ColoredKeysTest {
protected:
    // Key 3 in lock 1 turned to 3 o'clock, a press held on it (the drag armed at the centre).
    void play()
    {
        random_seed(12);
        startDoor();
        insert(3, 1);
        turn(1);
        frame(centreX(1), kCentreY, kPressed);
        bytes = saved();
        fields.phase = 0;
        fields.disarmed = 0;
        const i16 box[4] = {static_cast<i16>(centreX(1) - 20), kCentreY - 20, 40, 40};
        std::copy(std::begin(box), std::end(box), fields.box);
        fields.press[0] = centreX(1);
        fields.press[1] = kCentreY;
        for (int i = 1; i <= 6; ++i) {
            LockFields l;
            l.startFace = lock(i).startFace;
            l.ownNumber = std::to_string(i);
            l.parts.push_back("LOCK" + std::to_string(i));
            l.places.emplace_back(left(i), kLockTop);
            for (int j = 0; j < 4; ++j) {
                l.parts.push_back(keyPicture(i, j));
                l.places.emplace_back(left(i) + kKeyPlaces[j][0], kLockTop + kKeyPlaces[j][1]);
            }
            l.parts.push_back("LOCK_CENTER" + std::to_string(i));
            l.places.emplace_back(left(i) + 15, kLockTop + 15);
            fields.locks.push_back(l);
        }
        fields.locks[0].face = 1;
        fields.locks[0].keyNumber = "3";
        fields.locks[0].keyItem = "KEY3_2";
        fields.locks[0].inserted = 1;
    }
    // The game room's record as it stands before the own fields.
    std::vector<u8> withRoom(const std::vector<u8>& own) const
    {
        const std::vector<u8> golden = encode(fields);
        std::vector<u8> record(bytes.begin(), bytes.end() - static_cast<long>(golden.size()));
        record.insert(record.end(), own.begin(), own.end());
        return record;
    }

    std::vector<u8> bytes;
    RecordFields fields;
};

TEST_F(ColoredKeysRecordTest, TheRecordHoldsTheStateAndLocksByteForByte)
{
    play();
    const std::vector<u8> golden = encode(fields);
    ASSERT_GT(bytes.size(), golden.size());
    EXPECT_EQ(std::vector<u8>(bytes.end() - static_cast<long>(golden.size()), bytes.end()), golden);
}

TEST_F(ColoredKeysRecordTest, ALoadedRecordSavesTheSameBytesAndPlaysOn)
{
    play();
    keepForFuzzing("colored_keys_drag", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& loaded = static_cast<CColoredKeys&>(*fresh);
    EXPECT_EQ(loaded.Locks()[0].keyItem, fresh->GetItem("KEY3_2"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(loaded.Locks()[static_cast<std::size_t>(i - 1)].numberImage,
            hub.GetImageManager()->GetImage(kNumbers[lock(i).startFace], "Door"));

    // Solved and opened, then saved again: the record of the door open loads as well.
    frame(centreX(1), kCentreY, kReleased);
    room->Solve();
    frames(40, 200, 20);
    const std::vector<u8> opened = saved();
    keepForFuzzing("colored_keys_opened", opened);
    std::unique_ptr<CRoomBase> again = reloaded(opened);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(savedRecord(*again), opened);
    EXPECT_TRUE(static_cast<CColoredKeys&>(*again).IsOpened());
    EXPECT_TRUE(static_cast<CColoredKeys&>(*again).IsCompleted());
}

TEST_F(ColoredKeysRecordTest, ARecordCutAnywhereIsRefusedAndChangesNothing)
{
    play();
    frame(centreX(1), kCentreY, kReleased);
    expectEveryCutRefused(*room, bytes);
}

struct BadRecord {
    const char* what;
    std::function<void(RecordFields&)> spoil;
    bool taken = false;
};

void PrintTo(const BadRecord& c, std::ostream* os) { *os << c.what; }

class ColoredKeysBadRecordTest : public ColoredKeysRecordTest, public testing::WithParamInterface<BadRecord> {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Records, ColoredKeysBadRecordTest,
    testing::Values(BadRecord{"phase 5", [](RecordFields& r) { r.phase = 5; }},
        BadRecord{"phase -1", [](RecordFields& r) { r.phase = -1; }},
        BadRecord{"door timer NaN", [](RecordFields& r) { r.doorTimer = kNaN; }},
        BadRecord{"face 4 of a shut door", [](RecordFields& r) { r.locks[0].face = 4; }},
        BadRecord{"face 4 of an open door", [](RecordFields& r) { r.opened = 1; r.locks[0].face = 4; }, true},
        BadRecord{"face -1", [](RecordFields& r) { r.locks[2].face = -1; }},
        BadRecord{"face 5", [](RecordFields& r) { r.opened = 1; r.locks[2].face = 5; }},
        BadRecord{"start face 4", [](RecordFields& r) { r.locks[5].startFace = 4; }},
        BadRecord{"start face -2", [](RecordFields& r) { r.locks[1].startFace = -2; }},
        BadRecord{"own number of another lock", [](RecordFields& r) { r.locks[1].ownNumber = "3"; }},
        BadRecord{"key number 7", [](RecordFields& r) { r.locks[0].keyNumber = "7"; }},
        BadRecord{"key number text", [](RecordFields& r) { r.locks[0].keyNumber = "../x"; }},
        BadRecord{"a key in without a number", [](RecordFields& r) { r.locks[3].inserted = 1; }},
        BadRecord{"five parts", [](RecordFields& r) {
            r.locks[0].partCount = 5;
            r.locks[0].parts.pop_back();
            r.locks[0].places.pop_back();
        }},
        BadRecord{"another lock's body", [](RecordFields& r) { r.locks[0].parts[0] = "LOCK2"; }},
        BadRecord{"the hose as a key", [](RecordFields& r) { r.locks[0].keyItem = "SHLANG"; }},
        BadRecord{"place NaN", [](RecordFields& r) { r.locks[4].places[2].first = kNaN; }},
        BadRecord{"place infinite", [](RecordFields& r) {
            r.locks[0].places[0].second = std::numeric_limits<float>::infinity();
        }},
        BadRecord{"a part left out", [](RecordFields& r) { r.locks[0].parts[5] = ""; }, true}),
    [](const testing::TestParamInfo<BadRecord>& param) { return std::to_string(param.index); });

TEST_P(ColoredKeysBadRecordTest, WhatNoLockCouldHoldIsRefusedWhole)
{
    const BadRecord& c = GetParam();
    play();
    ASSERT_EQ(withRoom(encode(fields)), bytes);
    RecordFields spoilt = fields;
    c.spoil(spoilt);
    const std::vector<u8> record = withRoom(encode(spoilt));
    std::string seed = std::string("colored_keys_bad_") + c.what;
    std::replace_if(seed.begin(), seed.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)) && ch != '-'; }, '_');
    keepForFuzzing(seed, record);
    EXPECT_EQ(loadRecord(*room, record), c.taken);
    if (c.taken) {
        EXPECT_EQ(saved(), record);
        return;
    }
    EXPECT_EQ(saved(), bytes);
    EXPECT_EQ(reloaded(record), nullptr);
}

struct KeysMissingCase {
    const char* what;
    DoorOptions options;
    Lines lines;
};

void PrintTo(const KeysMissingCase& c, std::ostream* os) { *os << c.what; }

DoorOptions without(const std::string& itemName)
{
    DoorOptions o;
    o.without = itemName;
    return o;
}
DoorOptions withoutSettings()
{
    DoorOptions o;
    o.settings = false;
    return o;
}
DoorOptions elsewhere()
{
    DoorOptions o;
    o.mainRoom = "Hall";
    return o;
}
DoorOptions withoutSounds()
{
    DoorOptions o;
    o.sounds = false;
    return o;
}
DoorOptions withoutNumbers()
{
    DoorOptions o;
    o.numbers = false;
    return o;
}

class ColoredKeysMissingTest : public ColoredKeysTest, public testing::WithParamInterface<KeysMissingCase> {};

INSTANTIATE_TEST_SUITE_P(Data, ColoredKeysMissingTest,
    testing::Values(KeysMissingCase{"settings", withoutSettings(), {"CColoredKeys: roomIniFile - dont find section Settings"}},
        KeysMissingCase{"sounds", withoutSounds(),
            {"ColoredKeys: Room 'Door' has no sound 'door_open'", "ColoredKeys: Room 'Door' has no sound 'key_insert'",
                "ColoredKeys: Room 'Door' has no sound 'key_out'", "ColoredKeys: Room 'Door' has no sound 'key_rotate'"}},
        KeysMissingCase{"numbers", withoutNumbers(),
            {"ColoredKeys: Room 'Door' has no image 'NUMBER_12'", "ColoredKeys: Room 'Door' has no image 'NUMBER_3'",
                "ColoredKeys: Room 'Door' has no image 'NUMBER_6'", "ColoredKeys: Room 'Door' has no image 'NUMBER_9'"}},
        KeysMissingCase{"puddle", without("PUDDLE"), {"ColoredKeys: Room 'Door' has no item 'PUDDLE'"}},
        KeysMissingCase{"puddle part", without("PUDDLE_PART"), {"ColoredKeys: Room 'Door' has no item 'PUDDLE_PART'"}},
        KeysMissingCase{"centre cover", without("LOCK_CENTER2"), {"ColoredKeys: Room 'Door' has no item 'LOCK_CENTER2'"}},
        KeysMissingCase{"lock body", without("LOCK2"), {"ColoredKeys: Room 'Door' has no item 'LOCK2'"}},
        KeysMissingCase{"key place", without("KEY2_1"), {"ColoredKeys: Room 'Door' has no item 'KEY2_1'"}},
        KeysMissingCase{"win item", without("GAMEWIN"), {"ColoredKeys: Room 'Door' has no item 'GAMEWIN'"}},
        KeysMissingCase{"complete item", without("GAMECOMPLETE"), {"ColoredKeys: Room 'Door' has no item 'GAMECOMPLETE'"}},
        KeysMissingCase{"cursor picture", without("CURSOR_KEY2"), {"ColoredKeys: Room 'Door' has no item 'CURSOR_KEY2'"}},
        KeysMissingCase{"main room's keys", elsewhere(), {"ColoredKeys: Room 'Hall' has no item 'COLOREDKEY2'"}},
        KeysMissingCase{"hint texts", without("#N_HINT_TEXT"), {}}),
    [](const testing::TestParamInfo<KeysMissingCase>& param) { return std::to_string(param.index); });

// Each piece missing is named once and its step skipped: keys go in, turn and come out, the door
// opens by play, the hose fills the puddle; then Solve over two more resets.
TEST_P(ColoredKeysMissingTest, AMissingPieceIsNamedOnceAndItsStepSkipped)
{
    const KeysMissingCase& c = GetParam();
    const DoorOptions& o = c.options;
    random_seed(13);
    logged();
    startDoor(o);
    // Key 2 carried: the pointer is hidden over the room only while its picture is carried.
    carry(2);
    frame(200, 20);
    room->Draw();
    EXPECT_EQ(input.isMouseExclusive(), o.without != "CURSOR_KEY2");
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    frame(200, 20);
    room->Draw();
    EXPECT_FALSE(input.isMouseExclusive());
    if (o.without != "LOCK2") {
        for (int round = 0; round < 2; ++round) {
            insert(2, 2);
            turn(2);
            pull(2);
            EXPECT_FALSE(lock(2).inserted);
            EXPECT_EQ(room->GetItemOnCursor() != nullptr, o.settings && o.mainRoom == "Door");
            room->SetItemOnCursor(nullptr, nullptr, nullptr);
        }
        placeAllBut({2});
        insert(2, 2);
        turnTo(2, lock(2).startFace);
        EXPECT_EQ(door().GetPhase(), CColoredKeys::kDoorOpening);
    } else {
        room->Solve();
    }
    frames(60, 200, 20);
    EXPECT_TRUE(door().IsOpened());
    click(370, 260);
    frames(160, 200, 20);
    EXPECT_EQ(door().GetPhase(), CColoredKeys::kIdle);
    EXPECT_EQ(visible("GAMECOMPLETE"), o.without != "GAMECOMPLETE");
    room->Draw();
    for (int round = 0; round < 2; ++round) {
        room->Reset();
        room->Enter("Case", nullptr);
        room->Solve();
        frames(60, 200, 20);
        EXPECT_TRUE(door().IsOpened());
        room->Draw();
    }
    // The numbers are named in the order the faces were drawn.
    Lines lines = ownLines();
    Lines expected = c.lines;
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

// The door drawn offscreen and read back: each lock's number over it in its colour, gone once
// the door has opened.
class ColoredKeysDrawing : public ColoredKeysTest {
protected:
    ColoredKeysDrawing()
        : ColoredKeysTest(testing_support::TestVideo::Offscreen)
    {
    }
    u32 look(int x, int y)
    {
        openFrame.next();
        room->Draw();
        return openFrame.pixel(x, y) | 0xFF000000;
    }

    testing_support::OpenFrame openFrame{test.graph()};
};

TEST_F(ColoredKeysDrawing, EachLockShowsItsNumberAboveItUntilTheDoorOpens)
{
    random_seed(14);
    startDoor();
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // At the lock's x + (20 - 5 - 5), 7 above it; 10 x 6.
        EXPECT_EQ(look(left(i) + 12, kLockTop - 4), kNumberColours[lock(i).startFace]);
        EXPECT_EQ(look(left(i) + 8, kLockTop - 4), 0xFF808080u);
    }
    room->Solve();
    frames(60, 200, 20);
    EXPECT_EQ(look(left(1) + 12, kLockTop - 4), 0xFF808080u);
}

} // namespace
} // namespace game_testing
