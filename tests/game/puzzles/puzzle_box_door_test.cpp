// The key in the box door played through the puzzle-room driver: the key standing in the lock
// turned its set number of times a pause apart, the door's pictures fading in one after another
// while the key fades out, "COMPLETE" only once the last has faded in, the key carried as its
// own cursor picture with the pointer hidden, the record (the pictures' progress before the game
// room's record) saved while the pictures fade, loaded into a fresh room and saved again, written
// by hand, refused when cut or spoilt, and rooms missing their data.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/puzzle_box_door.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game_testing {
namespace {

const char* const kSounds[] = {"key_rotate_in_door", "key_door_open", "last_frame"};

// The key's turn is 4 frames at 0.1 s, played once: 0.4 s. The first two pictures fade in over
// 0.4 s each; the last follows the curve to alpha 1 at 0.6 s.
const std::string kCurve = "[FadeInterpolyator]\na=0 0\nb=0.3 0.2\nc=0.6 1\n";
const std::string kDoorOptions = "[Options]\nKeyInDoor=KEYINDOOR\nKey=KEY\nCursorKey=CURSORKEY\nCursorKeyDelta=-4 6\n"
                                 "timeOfWaitKeyInDoor=0.5\nnKeyRotating=3\nFadingTime=0.4\nLastFrameSound=last_frame\n"
                                 "Frames=FRAME1, FRAME2 FRAME3\n"
    + kCurve;

std::string optionsWith(const std::string& key, const std::string& value)
{
    std::string options = kDoorOptions;
    const std::size_t at = options.find("\n" + key + "=");
    const std::size_t end = options.find('\n', at + 1);
    return options.substr(0, at + 1) + (value.empty() ? "" : key + "=" + value + "\n") + options.substr(end + 1);
}

u8 alphaOf(const CSpyItem* item) { return static_cast<u8>(item->GetColor() >> 24); }

class BoxDoorTest : public PuzzleDriver {
protected:
    BoxDoorTest() : PuzzleDriver("BoxDoor") {}

    void describe(bool completeItem = true, bool sounds = true)
    {
        picture("background", 640, 480);
        picture("door", 100, 200, 0xFF604020);
        picture("frame", 100, 200, 0xFF806040);
        picture("small", 16, 16, 0xFFC0C0C0);
        picture("keyframes", 64, 16, 0xFFE0C040);
        write(data() + "animations.ini",
            "[keyturn]\nTextureName=keyframes\nRectFirstSprite=0 0 16 16\nFramesCount=4\nAnimSpeed=0.1\nAnimMode=0\n");
        item("BACK", 0, 0, "background", "IsQuestItem=None\n");
        item("DOOR", 100, 100, "door", "IsQuestItem=None\n");
        for (const char* f : {"FRAME1", "FRAME2", "FRAME3"})
            item(f, 100, 100, "frame", "IsQuestItem=None\nVisible=0\n");
        animatedItem("KEYINDOOR", 140, 180, "keyturn", "IsQuestItem=None\nVisible=0\n", "animation");
        item("KEY", 300, 400, "small", "IsQuestItem=None\n");
        item("STONE", 340, 400, "small", "IsQuestItem=None\n");
        item("CURSORKEY", 0, 0, "small", "IsQuestItem=None\nVisible=0\n");
        if (completeItem)
            item("COMPLETE", 500, 400, "small", "IsQuestItem=None\nVisible=0\n");
        if (sounds)
            for (const char* s : kSounds)
                sound(s);
    }
    cPuzzleBoxDoor& startDoor(const std::string& sections = kDoorOptions)
    {
        return static_cast<cPuzzleBoxDoor&>(start("PuzzleBoxDoor", sections));
    }
    cPuzzleBoxDoor& door() { return static_cast<cPuzzleBoxDoor&>(*room); }

    // What the game's item rules do when the key is used on the door.
    void insertKey() { itemOf("KEYINDOOR")->SetVisible(true); }

    // Each sound's start is counted once: a started sound is stopped when seen.
    bool started(const char* soundName)
    {
        aSound* s = hub.GetSoundManager()->GetSound(soundName, name);
        if (!s || s->getChannel() == -1)
            return false;
        s->stop();
        return true;
    }
    struct Seen {
        std::vector<int> turns;
        std::vector<int> turnEnds;
        int opens = 0;
        int openedAt = -1;
        int lastSoundAt = -1;
        int completeAt = -1;
    };
    // Frames of the room, what they did noted by frame number (from 1).
    Seen run(int count)
    {
        Seen seen;
        bool playing = false;
        for (int i = 1; i <= count; ++i) {
            frame(0, 0);
            const CSpyItem* key = itemOf("KEYINDOOR");
            if (key && playing && !key->IsPlaying())
                seen.turnEnds.push_back(i);
            playing = key && key->IsPlaying();
            if (started("key_rotate_in_door"))
                seen.turns.push_back(i);
            if (started("key_door_open")) {
                ++seen.opens;
                if (seen.openedAt < 0)
                    seen.openedAt = i;
            }
            if (started("last_frame") && seen.lastSoundAt < 0)
                seen.lastSoundAt = i;
            if (visible("COMPLETE") && seen.completeAt < 0)
                seen.completeAt = i;
        }
        return seen;
    }

    Lines ownLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("PuzzleBoxDoor: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
};

TEST_F(BoxDoorTest, TheKeyTurnsThreeTimesHalfASecondApartThenTheDoorOpensAndCompletes)
{
    describe();
    startDoor();
    // Nothing happens before the key is in the door.
    Seen idle = run(50);
    EXPECT_TRUE(idle.turns.empty());
    EXPECT_EQ(idle.opens, 0);
    EXPECT_FALSE(visible("FRAME1"));

    insertKey();
    const Seen seen = run(300);
    // Restarted twice after its own first turn, each a little over 0.5 s after that turn ended.
    ASSERT_EQ(seen.turns.size(), 2u);
    ASSERT_GE(seen.turnEnds.size(), 3u);
    for (std::size_t t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const float pause = static_cast<float>(seen.turns[t] - seen.turnEnds[t]) * kDt;
        EXPECT_GT(pause, 0.5f - 1e-4f);
        EXPECT_LT(pause, 0.5f + 2 * kDt + 1e-4f);
    }
    // The pictures start on the frame the third turn has ended, once.
    EXPECT_EQ(seen.opens, 1);
    EXPECT_EQ(seen.openedAt, seen.turnEnds[2] + 1);
    // The last picture's sound starts after the first two fades (0.8 s).
    EXPECT_NEAR(static_cast<float>(seen.lastSoundAt - seen.openedAt) * kDt, 0.8f, 3 * kDt);
    EXPECT_NEAR(static_cast<float>(seen.completeAt - seen.openedAt) * kDt, 1.4f, 4 * kDt);
    EXPECT_FALSE(visible("KEYINDOOR"));
    for (const char* f : {"FRAME1", "FRAME2", "FRAME3"}) {
        EXPECT_TRUE(visible(f)) << f;
        EXPECT_EQ(alphaOf(itemOf(f)), 255) << f;
    }
    EXPECT_TRUE(door().IsCompleted());
    EXPECT_TRUE(ownLines().empty());

    // Reset goes back to waiting for the key.
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_FALSE(visible("COMPLETE"));
    EXPECT_EQ(door().GetFrames().time, -1.0f);
    EXPECT_EQ(door().GetTurnsLeft(), 2);
    EXPECT_EQ(door().GetKeyTimer(), 0.0f);
    // The key goes in as it was, not faded out nor stopped.
    insertKey();
    frame(0, 0);
    EXPECT_EQ(alphaOf(itemOf("KEYINDOOR")), alphaOf(itemOf("DOOR")));
    EXPECT_EQ(itemOf("KEYINDOOR")->GetColor(), itemOf("KEYINDOOR")->GetInitialColor());
    const Seen again = run(300);
    EXPECT_EQ(again.turns.size(), 2u);
    EXPECT_EQ(again.opens, 1);
}

TEST_F(BoxDoorTest, TheKeyFadesOutWithTheFirstPictureAndCompleteWaitsForTheLastPicture)
{
    describe();
    startDoor();
    insertKey();
    int frames = 0;
    while (door().GetFrames().time == -1.0f && ++frames < 300)
        frame(0, 0);
    ASSERT_LT(frames, 300);
    CSpyItem* key = itemOf("KEYINDOOR");
    CSpyItem* last = itemOf("FRAME3");
    int lastKeyAlpha = 255;
    bool hiddenSinceSecond = true;
    for (int i = 0; i < 200 && !visible("COMPLETE"); ++i) {
        frame(0, 0);
        const cAutoFramesChanging& pictures = door().GetFrames();
        if (pictures.GetEffect(1)->GetElapsed() > 0.0f || pictures.time == -1.0f) {
            hiddenSinceSecond = hiddenSinceSecond && !key->IsVisible();
        } else {
            // The key's alpha is the first picture's remaining part, its colour kept.
            const int expected = static_cast<int>((1.0f - pictures.GetEffectProgress(0)) * 255.0f);
            EXPECT_EQ(alphaOf(key), expected);
            EXPECT_LE(alphaOf(key), lastKeyAlpha);
            EXPECT_EQ(key->GetColor() & 0xFFFFFF, key->GetInitialColor() & 0xFFFFFF);
            lastKeyAlpha = alphaOf(key);
            EXPECT_TRUE(key->IsVisible());
        }
        // Not before the last picture has faded in whole.
        if (!visible("COMPLETE"))
            continue;
        EXPECT_EQ(alphaOf(last), 255);
        EXPECT_EQ(pictures.time, -1.0f);
    }
    EXPECT_TRUE(hiddenSinceSecond);
    EXPECT_TRUE(visible("COMPLETE"));
}

TEST_F(BoxDoorTest, FrameTimesThatAreNotNumbersNeitherStallNorRushTheKey)
{
    describe();
    startDoor();
    insertKey();
    // Its own turn over, the wait begun.
    frames(25);
    const float waited = door().GetKeyTimer();
    ASSERT_GT(waited, 0.0f);
    ASSERT_LT(waited, 0.5f);
    // A stalled or rewound clock: the wait between turns neither becomes NaN nor jumps to its end.
    for (const float bad : {NAN, -1.0f, INFINITY}) {
        room->Update(bad, false);
        EXPECT_EQ(door().GetKeyTimer(), waited) << bad;
    }
    const Seen seen = run(300);
    EXPECT_EQ(seen.turns.size(), 2u);
    EXPECT_TRUE(visible("COMPLETE"));
}

TEST_F(BoxDoorTest, CarryingTheKeyShowsItsCursorPictureAndHidesThePointerAnythingElseShowsIt)
{
    describe();
    startDoor();
    room->SetItemOnCursor(itemOf("KEY"), nullptr, nullptr);
    frame(200, 150);
    EXPECT_FLOAT_EQ(itemOf("CURSORKEY")->GetPosition().x, 196.0f);
    EXPECT_FLOAT_EQ(itemOf("CURSORKEY")->GetPosition().y, 156.0f);
    room->Draw();
    EXPECT_TRUE(input.isMouseExclusive());

    const aVector2 offset{1, 2};
    room->SetItemOnCursor(itemOf("STONE"), itemOf("STONE"), &offset);
    frame(200, 150);
    room->Draw();
    EXPECT_FALSE(input.isMouseExclusive());
    EXPECT_FLOAT_EQ(itemOf("STONE")->GetPosition().x, 201.0f);

    room->SetItemOnCursor(itemOf("KEY"), nullptr, nullptr);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    frame(200, 150);
    room->Draw();
    EXPECT_FALSE(input.isMouseExclusive());
}

// Turns after the key's own first one, for the configured count: below one there is nothing to
// turn again (counting down from zero would give one more turn).
struct Turns {
    const char* what;
    std::string count;
    std::size_t restarts;
};

class BoxDoorTurnsTest : public BoxDoorTest, public testing::WithParamInterface<Turns> {};

TEST_P(BoxDoorTurnsTest, TheKeyIsRestartedOneTimeFewerThanItsTurns)
{
    const Turns& c = GetParam();
    describe();
    startDoor(optionsWith("nKeyRotating", c.count));
    insertKey();
    const Seen seen = run(400);
    EXPECT_EQ(seen.turns.size(), c.restarts);
    EXPECT_EQ(seen.opens, 1);
    EXPECT_TRUE(visible("COMPLETE"));
}

INSTANTIATE_TEST_SUITE_P(Door, BoxDoorTurnsTest,
    testing::Values(Turns{"Three", "3", 2}, Turns{"Two", "2", 1}, Turns{"One", "1", 0}, Turns{"Zero", "0", 0},
        Turns{"Negative", "-4", 0}),
    [](const testing::TestParamInfo<Turns>& info) { return std::string(info.param.what); });

// The record of the room in play at the top-left at scale 1 on the 640 x 480 display, entered
// from the investigation "Case", nothing on the cursor, hinted or flying: the pictures' time and
// their three elapsed times first, then the game room's record.
std::vector<u8> recordOf(float time, float e1, float e2, float e3)
{
    RecordBytes b;
    b.f32(time).f32(e1).f32(e2).f32(e3);
    // The game room: no tool-tips, not solved, hint index 0, Solve allowed.
    b.u32v(0).u8v(0).i32v(0).u8v(1);
    // Its properties (reserved, inventory, Solve offered: never in this room), state Entered,
    // offset, scale, the play rectangle, the mouse shared inside and out.
    b.u8v(1).u8v(1).u8v(0).i32v(kRoomEntered).f32(0).f32(0).f32(1).f32(1);
    b.i16v(0).i16v(0).u16v(640).u16v(480).u8v(1).u8v(1);
    // Cursor item and view, no cursor offset, the item handed over, the hint item and its time,
    // no hinted items, no flying picks, the investigation.
    b.noItem().noItem().u8v(0).noItem().noItem().f32(0).u32v(0).u32v(0).text("Case");
    return b.out;
}

TEST_F(BoxDoorTest, TheRecordHoldsThePicturesProgressBeforeTheGameRoomsRecordByteForByte)
{
    describe();
    startDoor();
    frames(1);
    EXPECT_EQ(saved(), recordOf(-1, 0, 0, 0));

    // Written by hand: half-way through the second picture.
    const std::vector<u8> bytes = recordOf(0.625f, 0.4375f, 0.1875f, 0);
    ASSERT_NE(reloaded(bytes), nullptr);
    std::unique_ptr<CRoomBase> fresh = freshReset();
    ASSERT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), bytes);
    const auto& loaded = static_cast<cPuzzleBoxDoor&>(*fresh);
    EXPECT_EQ(loaded.GetFrames().time, 0.625f);
    EXPECT_FLOAT_EQ(loaded.GetFrames().GetEffectProgress(1), 0.46875f);
    // The pictures as they stood: the first in, the second part-way, the last shown transparent.
    EXPECT_EQ(alphaOf(fresh->GetItem("FRAME1")), 255);
    EXPECT_EQ(alphaOf(fresh->GetItem("FRAME2")), static_cast<u8>(0.46875f * 255.0f));
    EXPECT_TRUE(fresh->GetItem("FRAME3")->IsVisible());
    EXPECT_EQ(alphaOf(fresh->GetItem("FRAME3")), 0);
    // The key's turns are not in the record: as Reset leaves them.
    EXPECT_EQ(loaded.GetTurnsLeft(), 2);
    EXPECT_EQ(loaded.GetKeyTimer(), 0.0f);
}

TEST_F(BoxDoorTest, AGameSavedWhileThePicturesFadeResumesTheFadeAtTheSamePoint)
{
    describe();
    startDoor();
    insertKey();
    int frames = 0;
    while (!(door().GetFrames().time != -1.0f && door().GetFrames().GetEffect(0)->IsFinished()) && ++frames < 400)
        frame(0, 0);
    ASSERT_LT(frames, 400);
    BoxDoorTest::frames(5);
    const float progress = door().GetFrames().GetEffectProgress(1);
    ASSERT_GT(progress, 0.0f);
    ASSERT_LT(progress, 1.0f);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("boxdoor_fading", bytes);
    const int leftBefore = run(200).completeAt;
    ASSERT_GT(leftBefore, 0);

    ASSERT_NE(reloaded(bytes), nullptr);
    // The old room goes first: its sounds are unloaded by name with it.
    room.reset();
    room = freshReset();
    ASSERT_TRUE(loadRecord(*room, bytes));
    EXPECT_EQ(savedRecord(*room), bytes);
    EXPECT_FLOAT_EQ(door().GetFrames().GetEffectProgress(1), progress);
    EXPECT_EQ(alphaOf(itemOf("FRAME2")), static_cast<u8>(progress * 255.0f));
    EXPECT_EQ(run(200).completeAt, leftBefore);
    EXPECT_EQ(alphaOf(itemOf("FRAME3")), 255);
}

TEST_F(BoxDoorTest, ARecordCutOrSpoiltAnywhereIsRefusedAndChangesNothing)
{
    describe();
    startDoor();
    keepForFuzzing("boxdoor_idle", saved());
    const std::vector<u8> bytes = recordOf(0.625f, 0.4375f, 0.1875f, 0);
    std::unique_ptr<CRoomBase> target = freshReset();
    expectEveryCutRefused(*target, bytes);
    const std::vector<u8> before = savedRecord(*target);
    for (const float bad : {-2.0f, NAN, INFINITY}) {
        SCOPED_TRACE(bad);
        std::vector<u8> spoilt = recordOf(bad, 0.4375f, 0.1875f, 0);
        EXPECT_FALSE(loadRecord(*target, spoilt));
        spoilt = recordOf(0.625f, 0.4375f, -1.0f, 0);
        EXPECT_FALSE(loadRecord(*target, spoilt));
        EXPECT_EQ(savedRecord(*target), before);
    }
    std::vector<u8> spoilt = recordOf(-2.0f, 0, 0, 0);
    keepForFuzzing("boxdoor_bad_time", spoilt);
    // The game room's part spoilt behind whole pictures: the pictures are not taken either.
    std::vector<u8> badState = recordOf(0.625f, 0.4375f, 0.1875f, 0);
    badState.resize(badState.size() - 2);
    EXPECT_FALSE(loadRecord(*target, badState));
    EXPECT_EQ(static_cast<cPuzzleBoxDoor&>(*target).GetFrames().time, -1.0f);
}

// Rooms missing their data: each fault logged once with the class's prefix, its step skipped.
struct BadDoor {
    const char* what;
    std::string sections;
    bool completeItem;
    bool sounds;
    Lines lines;
    int opens;
    bool completes;
    // The name of the seed the room's record gives the records' fuzz target ("" none).
    std::string seed{};
};

class BoxDoorBadDataTest : public BoxDoorTest, public testing::WithParamInterface<BadDoor> {};

TEST_P(BoxDoorBadDataTest, TheFaultIsLoggedOnceAndItsStepSkipped)
{
    const BadDoor& c = GetParam();
    logged();
    describe(c.completeItem, c.sounds);
    startDoor(c.sections);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        insertKey();
        const Seen seen = run(400);
        EXPECT_EQ(seen.opens, c.sounds ? c.opens : 0);
        EXPECT_EQ(visible("COMPLETE"), c.completes);
        room->Reset();
        room->Enter("Case", nullptr);
    }
    EXPECT_EQ(ownLines(), c.lines);
    const std::vector<u8> bytes = saved();
    if (!c.seed.empty())
        keepForFuzzing(c.seed, bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

const std::string kPrefix = "PuzzleBoxDoor: Room 'BoxDoor' ";

INSTANTIATE_TEST_SUITE_P(Door, BoxDoorBadDataTest,
    testing::Values(BadDoor{"NoOptions", "", true, true, {kPrefix + "has no [Options]: no key and no door"}, 0, false},
        // Without pictures the door stays shut and the opening sound does not play every frame.
        BadDoor{"NoFrames", optionsWith("Frames", ""), true, true, {kPrefix + "names no Frames: the door stays shut"}, 0,
            false},
        // One picture: the key hidden once it has faded in, so the pictures do not start over.
        BadDoor{"OnePicture", optionsWith("Frames", "FRAME3"), true, true,
            {kPrefix + "names one picture in Frames: the key is hidden when it has faded in"}, 1, true},
        BadDoor{"NoCurve", kDoorOptions.substr(0, kDoorOptions.size() - kCurve.size()), true,
            true, {kPrefix + "has no [FadeInterpolyator]: the last picture shows at once"}, 1, true},
        BadDoor{"UnknownKey", optionsWith("KeyInDoor", "GHOSTKEY"), true, true, {kPrefix + "has no item 'GHOSTKEY'"}, 0,
            false},
        BadDoor{"UnknownPicture", optionsWith("Frames", "FRAME1 GHOST FRAME3"), true, true,
            {kPrefix + "has no item 'GHOST'"}, 1, true},
        BadDoor{"UnknownLastPicture", optionsWith("Frames", "FRAME1 FRAME2 GHOST"), true, true,
            {kPrefix + "has no item 'GHOST'"}, 1, false},
        BadDoor{"NoCompleteItem", kDoorOptions, false, true, {kPrefix + "has no item 'COMPLETE'"}, 1, false},
        BadDoor{"NoSounds", kDoorOptions, true, false,
            {kPrefix + "has no sound 'last_frame'", kPrefix + "has no sound 'key_rotate_in_door'",
                kPrefix + "has no sound 'key_door_open'"},
            1, true},
        BadDoor{"NoCursorKey", optionsWith("CursorKey", "NOCURSOR"), true, true, {kPrefix + "has no item 'NOCURSOR'"},
            1, true},
        // A pause that never runs out would stop the key for good: none is taken.
        BadDoor{"WaitNotANumber", optionsWith("timeOfWaitKeyInDoor", "nan"), true, true,
            {kPrefix + "has no number of seconds in timeOfWaitKeyInDoor: 0 taken"}, 1, true, "boxdoor_bad_wait_nan"},
        BadDoor{"WaitEndless", optionsWith("timeOfWaitKeyInDoor", "inf"), true, true,
            {kPrefix + "has no number of seconds in timeOfWaitKeyInDoor: 0 taken"}, 1, true, "boxdoor_bad_wait_inf"}),
    [](const testing::TestParamInfo<BadDoor>& info) { return std::string(info.param.what); });

TEST_F(BoxDoorTest, TheKeyWithoutItsCursorPictureIsCarriedAsGivenWithThePointer)
{
    describe();
    startDoor(optionsWith("CursorKey", "NOCURSOR"));
    room->SetItemOnCursor(itemOf("KEY"), nullptr, nullptr);
    frame(200, 150);
    room->Draw();
    EXPECT_FALSE(input.isMouseExclusive());
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("KEY"));
}

} // namespace
} // namespace game_testing
