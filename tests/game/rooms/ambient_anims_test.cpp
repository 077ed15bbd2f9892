// What livens a room between clicks: animations restarted at random waits with their sounds,
// particle bursts placed and aimed at random, the scrolling layer and the looped sounds, driven
// at a fixed frame time on a seeded generator in a pond room made from files the test writes.
#include "spygame/rooms/ambient_anims.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/platform/audio.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "model_fakes.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// A frame time that adds up exactly in floats, so frame counts give exact times.
constexpr float kDt = 1.0f / 64.0f;
// Not-a-number and infinity stand for broken frame times and speeds. A NaN fails ordered
// comparisons, so a guard written only as dt < 0 lets it through, and adding it once to a timer
// leaves that timer NaN for good.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The constructor makes and loads one wav file for each name here, and the silent-animation test
// walks the same list, so a sound added here is covered by both.
const char* const kSounds[] = {"chirp", "honk", "plop", "wind", "rain"};

// A pond of 320 x 200: a bird picture (BIRD, never playing), a four-frame flap run once in one
// second (FLAP), a half-second splash of particles (SPLASH), a picture 200 wide for the clouds and
// one 1024 wide; the global sounds chirp, honk, plop, wind and rain.
class AmbientRoomTest : public game_testing::SceneTest {
protected:
    // Builds the room in the order it depends on: path aliases, files on disk, Attach and
    // Configure, the hub's loading, AfterLoadInit, Reset. The video argument is passed down so
    // that a drawing test can ask for a device it can read pixels from.
    explicit AmbientRoomTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : SceneTest(video)
    {
        // The aliases come first because the paths given to Configure below begin with "gamedata:"
        // and "language:", and they have to lead into the test's own directory.
        SetGameAliases(test.engine.files(), dir / "GameData" + "/", "English");
        const std::string data = "GameData/_Locations/Rooms/Pond/";
        png(data + "Images/background.png", 320, 200);
        png(data + "Images/bird.png", 8, 8);
        png(data + "Images/flap_strip.png", 32, 8);
        png(data + "Images/clouds.png", 200, 20);
        png(data + "Images/wide.png", 1024, 2);
        write(data + "Images/_images.list",
            "background.png 8888 8888\nbird.png 8888 8888\nflap_strip.png 8888 8888\nclouds.png 8888 8888\n"
            "wide.png 8888 8888\n");
        // The strip is 32 pixels wide, so four frames of 8 pixels fill it exactly; four frames at
        // 0.25 give the one-second flap that the cycle times in the reset test count on.
        write(data + "animations.ini",
            "[flap]\nTextureName = flap_strip\nRectFirstSprite = 0 0 8 8\nFramesCount = 4\nAnimSpeed = 0.25\n"
            "AnimMode = 0\n");
        write(data + "Particles/_particles.list", "splash\n");
        // The spread from 1 to 1.5 is 0.5 wide, and the particle test checks that this width
        // survives when a run turns the burst. An emitter life of 0.5 and a particle life of 0.5
        // keep a burst going for a second at most.
        write(data + "Particles/splash.psys",
            "fps 50\nemitter_life 0.5\nemit_per_sec 20\nparticle_life 0.5 0.5\nspread 1 1.5\n");
        write("GameData/Language/English/_Locations/Rooms/Pond/objects.ini",
            "[pond_back]\nClass=image\nImage=background\n[bird]\nClass=image\nImage=bird\nX=10\nY=20\n"
            "[flap]\nClass=animation\nX=40\nY=40\n[splash]\nClass=particles\nX=0\nY=0\n");
        write(data + "items.ini", "[BIRD]\nObject=bird\n[FLAP]\nObject=flap\n[SPLASH]\nObject=splash\n");
        for (const char* name : kSounds) {
            wav(std::string("GameData/Sounds/") + name + ".wav", 2205);
            hub.GetSoundManager()->LoadFile(dir / "GameData/Sounds/", std::string(name) + ".wav 1", "");
        }
        room.Attach(&rooms, &personages, nullptr);
        aOptionsFile roomIni;
        const std::string text = "[Room]\nClass=RoomBase\n";
        roomIni.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
        room.Configure("Pond", "gamedata:_Locations/Rooms/Pond/", "gamedata:_Investigations/Case/Pond/",
            "language:_Locations/Rooms/Pond/", roomIni);
        // Configure only queues what the room needs, so the hub has to load it before
        // AfterLoadInit and Reset work with the items and sounds.
        game_testing::loadAll(hub);
        room.AfterLoadInit(nullptr, nullptr);
        room.Reset();
        // Seeded after the room is up, so the numbers a test draws do not depend on how many the
        // set-up used.
        random_seed(2026);
        // Takes the lines logged during set-up out of the way; a test's first look at the log then
        // shows only what the test itself caused.
        logged();
    }

    // Only for names that are in items.ini: the pointer the room returns is dereferenced without a
    // check.
    CSpyItem& item(const char* name) { return *room.GetItem(name); }
    aSound* sound(const char* name) { return room.GetSound(name); }
    aImage* image(const char* name) { return test.engine.images()->GetImage(name, "Pond"); }

    // The sound started since it was last asked (sounds hold on while the fake clock stands);
    // stopped again so that its next start shows.
    bool started(const char* name)
    {
        aSound* s = sound(name);
        if (!s->isPlaying())
            return false;
        s->stop();
        return true;
    }
    // The loop flag of the sound's voice.
    bool looping(const char* name)
    {
        aSound* s = sound(name);
        // The loop flag is asked of the mixer's voice, not of the sound object. When the mixer
        // gives no state for the channel, the answer is false, the same as for a voice that plays
        // once.
        const auto state = s->getSample()->mixer.query(s->getChannel());
        return state && state->loop;
    }

    // The order of these members matters: the services are built from the settings, the rooms
    // manager and the room from the services. C++ destroys them in reverse, so the room goes
    // before what it was built on. The null is the input server, which these tests do without.
    CGameIni settings;
    CRoomServices roomServices{services, settings, nullptr};
    game_testing::FakeRoomsManager rooms{roomServices};
    game_testing::FakePersonages personages;
    CBaseRoomBase room{roomServices};
};

// One run of an animation: when it started and the wait it drew.
struct RunAt {
    float time;
    // Read in the frame the item appears, so it is the wait that leads to the next run, not the
    // one that led to this run.
    float wait;
};

// Frames of kDt: the animation first, then the items, as the room's frame updates them.
struct Timeline {
    std::vector<RunAt> runs;
    std::vector<float> sounds;  // when the watched sound started
};

class AmbientAnimationTest : public AmbientRoomTest {
protected:
    // badTimes: each frame is preceded by updates with frame times that are negative or not
    // finite.
    Timeline drive(cAnimationWithSounds& anim, const char* itemName, const char* soundName, float seconds,
        bool badTimes = false)
    {
        // Finds runs from outside, by the item changing from hidden to visible. An item that
        // already shows when the call begins is not counted until it has been hidden and shown
        // again. Times count from the start of each call, not from the last Reset.
        Timeline line;
        CSpyItem& it = item(itemName);
        bool wasVisible = it.IsVisible();
        const int frames = static_cast<int>(seconds / kDt);
        for (int frame = 1; frame <= frames; ++frame) {
            const float now = static_cast<float>(frame) * kDt;
            // The bad updates come before the good one in the same frame, so a timer they
            // disturbed would move or lose a run and show up against a drive without them.
            if (badTimes)
                for (float dt : {kNaN, -5.0f, kInf, -kInf})
                    anim.Update(dt);
            anim.Update(kDt);
            if (it.IsVisible() && !wasVisible)
                line.runs.push_back({now, anim.GetWait()});
            wasVisible = it.IsVisible();
            // started also stops the sound, so one start is recorded once and not again in the
            // following frames. With no sound name given, sounds are left playing, which some
            // tests rely on.
            if (soundName && started(soundName))
                line.sounds.push_back(now);
            it.Update(kDt);
        }
        return line;
    }
    // Always asks for the section "Anim", so a text without that section is the way to test a
    // missing one.
    void load(cAnimationWithSounds& anim, const std::string& text)
    {
        aOptionsFile ini = section(text);
        anim.Load(room, ini, "Anim");
    }
};

TEST_F(AmbientAnimationTest, WithoutSoundsTheItemRestartsAfterEachWaitDrawnFromTheRangeAndIsSilent)
{
    cAnimationWithSounds anim;
    load(anim, "[Anim]\nitem = BIRD\ntimeRange = 1 3\n");
    EXPECT_EQ(anim.GetItem(), &item("BIRD"));
    EXPECT_TRUE(anim.GetSounds().empty());
    anim.Reset();
    EXPECT_FALSE(item("BIRD").IsVisible());
    // Reset draws the wait before the first run; it has to be read now, because the first run
    // replaces it with a new one.
    const float firstWait = anim.GetWait();
    EXPECT_GE(firstWait, 1.0f);
    EXPECT_LE(firstWait, 3.0f);

    const Timeline line = drive(anim, "BIRD", nullptr, 60);
    // A cycle lasts at most 3 seconds and one frame, so 60 seconds hold at least 19 runs; 15
    // leaves some room.
    ASSERT_GE(line.runs.size(), 15u);
    // The run comes strictly after the wait, within one frame. With a wait of 1.01, frame 64 is at
    // 1.0 and too early, and frame 65 at 1.015625 starts the run, 0.005625 late.
    EXPECT_GT(line.runs[0].time - firstWait, 0.0f);
    EXPECT_LE(line.runs[0].time - firstWait, kDt);
    // Each starts at the opposite end of the range, so the first wait replaces both. A wait drawn
    // once and reused would leave the difference at 0.
    float shortest = 3, longest = 1;
    for (std::size_t i = 0; i + 1 < line.runs.size(); ++i) {
        const RunAt& run = line.runs[i];
        EXPECT_GE(run.wait, 1.0f);
        EXPECT_LE(run.wait, 3.0f);
        shortest = std::min(shortest, run.wait);
        longest = std::max(longest, run.wait);
        // The next run comes in the first frame after the wait is used up.
        const float gap = line.runs[i + 1].time - run.time - run.wait;
        EXPECT_GT(gap, 0.0f) << "run " << i;
        EXPECT_LE(gap, kDt) << "run " << i;
    }
    EXPECT_GT(longest - shortest, 1.0f) << "waits are drawn afresh each time";
    // drive was given no sound to watch, so it stopped none, and a sound started at any point in
    // the 60 seconds would still be playing here.
    for (const char* name : kSounds)
        EXPECT_FALSE(sound(name)->isPlaying()) << name;
}

TEST_F(AmbientAnimationTest, TheChosenSoundPlaysByItsDelay)
{
    struct Case {
        const char* delay;
        float timeMin, timeMax;
        float d;
    } const cases[] = {
        {"0.5", 1, 3, 0.5f},   // half a second after each run starts; the wait waits for it
        {"-2", 5, 10, -2},     // two seconds before the next run
        {"-4", 1, 3, -4},      // longer than the longest wait: every wait is the delay
        {"0", 1, 3, 0},        // with the run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        // The same seed for each case, so a case does not depend on the ones before it in the
        // table.
        random_seed(99);
        cAnimationWithSounds anim;
        load(anim, "[Anim]\nitem = BIRD\ntimeRange = " + std::to_string(c.timeMin) + " " + std::to_string(c.timeMax)
                + "\nsound_1 = plop, " + c.delay + "\n");
        ASSERT_EQ(anim.GetSounds().size(), 1u);
        EXPECT_EQ(anim.GetSounds()[0].sound, sound("plop"));
        EXPECT_FLOAT_EQ(anim.GetSounds()[0].delay, c.d);
        anim.Reset();
        const float kSeconds = 120;
        const Timeline line = drive(anim, "BIRD", "plop", kSeconds);
        ASSERT_GE(line.runs.size(), 8u);

        for (std::size_t i = 0; i + 1 < line.runs.size(); ++i) {
            const RunAt& run = line.runs[i];
            // True only for the delay -4 with the range 1 to 3: -4 is below -3, so the sound could
            // not fit in any drawn wait and each wait is 4. The delay -2 with the range 5 to 10
            // keeps its drawn waits.
            if (c.d < -c.timeMax) {
                EXPECT_FLOAT_EQ(run.wait, -c.d);
            } else {
                EXPECT_GE(run.wait, c.timeMin);
                EXPECT_LE(run.wait, c.timeMax);
            }
            // A positive delay adds to the cycle and a negative one lies inside the wait. With 0.5
            // and a wait of 2, a run at 10 plays its sound at 10.5 and the next run follows at
            // about 12.5, so both 2 and 0.5 are taken off the gap.
            const float gap = line.runs[i + 1].time - run.time - run.wait - std::max(c.d, 0.0f);
            EXPECT_LE(std::abs(gap), kDt) << "run " << i;
        }

        // Every sound is tied to a run by the delay, and every run has its sound.
        std::size_t tied = 0;
        for (float at : line.sounds) {
            bool found = false;
            for (const RunAt& run : line.runs) {
                const float since = at - run.time;
                // A sound with a positive or zero delay follows its run by a whole number of
                // frames, so only rounding is allowed for. A negative one precedes its run: a
                // sound at 10 before a run at 12 gives since = -2, and 2 + -2 is 0. A frame of
                // slack is needed there, as the delay and the wait may each be crossed part-way
                // through a frame.
                if (c.d >= 0 ? std::abs(since - c.d) < 1e-4f : std::abs(-since + c.d) <= kDt + 1e-4f)
                    found = true;
            }
            // The first run is at least a second away, so this sound has no run to match and needs
            // its own exception. The equality is exact because frame times are exact.
            if (c.d == 0 && at == kDt)
                found = true;  // the sound drawn at the reset plays at once
            // For the delay -2 over 120 seconds, a sound later than about 117.98 announces a run
            // that falls after the last frame.
            if (c.d < 0 && at > kSeconds + c.d - kDt)
                found = true;  // its run comes after the end
            EXPECT_TRUE(found) << "sound at " << at;
            tied += found ? 1 : 0;
        }
        EXPECT_EQ(tied, line.sounds.size());
        // With a positive delay the sound before the first run is silenced, which leaves one per
        // run. Otherwise there is one more: the sound at the reset for a zero delay, or the one
        // announcing a run past the end for a negative delay. The checks below allow one fewer,
        // since the drive may end between a run and its sound.
        const std::size_t expected = c.d > 0 ? line.runs.size() : line.runs.size() + 1;
        EXPECT_GE(line.sounds.size() + 1, expected) << "one sound per cycle";
        EXPECT_LE(line.sounds.size(), expected);
        EXPECT_FALSE(looping("plop"));
    }
}

TEST_F(AmbientAnimationTest, ResetRunsTheAnimationOutHidesItAndSilencesTheFirstPositiveDelay)
{
    cAnimationWithSounds anim;
    // Equal ends of the range make the drawn wait exactly 2, so the times below can be worked out
    // whatever the seed.
    load(anim, "[Anim]\nitem = FLAP\ntimeRange = 2 2\nsound_1 = chirp 0.5\n");
    item("FLAP").SetVisible(true);
    item("FLAP").RestartAnimation(false);
    // A tenth of a second into the one-second flap, so Reset meets an animation that is really
    // under way.
    item("FLAP").Update(0.1f);
    ASSERT_TRUE(item("FLAP").IsPlaying());

    anim.Reset();
    EXPECT_FALSE(item("FLAP").IsPlaying()) << "run out";
    EXPECT_FALSE(item("FLAP").IsVisible());
    EXPECT_FLOAT_EQ(anim.GetWait(), 2);

    const Timeline line = drive(anim, "FLAP", "chirp", 10);
    ASSERT_GE(line.runs.size(), 2u);
    ASSERT_FALSE(line.sounds.empty());
    // Had Reset left the positive delay counting, chirp would have come half a second after the
    // reset, long before the first run at about 2 seconds.
    EXPECT_FLOAT_EQ(line.sounds[0], line.runs[0].time + 0.5f) << "nothing before the first run";
    // The wait starts once the one-second flap has ended (and the sound is out).
    const float cycle = line.runs[1].time - line.runs[0].time;
    // One second of flap and two of wait make 3; chirp, half a second in, falls inside the flap
    // and adds nothing. Two frames are allowed because the end of the flap and the end of the wait
    // may each be noticed one update late.
    EXPECT_GE(cycle, 3.0f);
    EXPECT_LE(cycle, 3.0f + 2 * kDt);

    // The item shows while it flaps and hides after.
    anim.Reset();
    // The run starts just after 2 seconds, so 2.5 seconds end in the middle of the flap. One more
    // second reaches 3.5, after the flap's end at about 3 and well before the next run at about 5.
    drive(anim, "FLAP", nullptr, 2.5f);
    EXPECT_TRUE(item("FLAP").IsVisible());
    EXPECT_TRUE(item("FLAP").IsPlaying());
    drive(anim, "FLAP", nullptr, 1.0f);
    EXPECT_FALSE(item("FLAP").IsVisible());

    item("FLAP").SetVisible(true);
    // The second of the two drives above passed the moment chirp was due, and neither watched it,
    // so it was left playing and StopSounds has something to stop.
    anim.StopSounds();
    EXPECT_FALSE(sound("chirp")->isPlaying());
}

TEST_F(AmbientAnimationTest, ASoundIsChosenAtRandomFromTheListInKeyOrder)
{
    cAnimationWithSounds anim;
    // The delay may follow the name after a space or a comma, or be left out. There is no sound_3,
    // so sound_4 is never reached even though plop is a sound the room has.
    load(anim, "[Anim]\nitem = BIRD\ntimeRange = 0.5 1\nsound_1 = chirp\nsound_2 = honk, -0.25\nsound_4 = plop\n");
    ASSERT_EQ(anim.GetSounds().size(), 2u) << "reading stops at the first missing number";
    EXPECT_EQ(anim.GetSounds()[0].sound, sound("chirp"));
    EXPECT_EQ(anim.GetSounds()[1].sound, sound("honk"));
    EXPECT_FLOAT_EQ(anim.GetSounds()[1].delay, -0.25f);
    anim.Reset();
    int chirps = 0, honks = 0;
    for (int frame = 0; frame < 64 * 60; ++frame) {
        anim.Update(kDt);
        chirps += started("chirp") ? 1 : 0;
        honks += started("honk") ? 1 : 0;
    }
    // A cycle takes little more than a second at the longest, so a minute holds at least 59, split
    // between two sounds; more than 20 of each shows a choice per run without depending on the
    // exact split.
    EXPECT_GT(chirps, 20);
    EXPECT_GT(honks, 20);
    EXPECT_FALSE(started("plop"));
}

TEST_F(AmbientAnimationTest, BadFrameTimesLeaveTheTimersAlone)
{
    // The same runs and sounds, to the frame, with bad frame times between the frames: they
    // neither run the waits and delays on nor spoil them.
    for (const char* delays : {"chirp 0.5, ", "chirp -1.5, ", "chirp, "}) {
        SCOPED_TRACE(delays);
        Timeline lines[2];
        for (bool bad : {false, true}) {
            // Seeded again for both drives, so they draw the same waits, and any difference
            // between them comes from the bad frame times. The clean drive is stored at index 0,
            // the disturbed one at index 1.
            random_seed(5);
            cAnimationWithSounds anim;
            load(anim, std::string("[Anim]\nitem = BIRD\ntimeRange = 1 3\nsound_1 = ") + delays + "\n");
            anim.Reset();
            lines[bad] = drive(anim, "BIRD", "chirp", 30, bad);
            EXPECT_TRUE(std::isfinite(anim.GetWait()));
        }
        // The longest cycle is about 3.5 seconds, so at least 8 runs fit in 30; without this check
        // two empty timelines would compare equal.
        ASSERT_GE(lines[0].runs.size(), 8u);
        ASSERT_EQ(lines[1].runs.size(), lines[0].runs.size());
        for (std::size_t i = 0; i < lines[0].runs.size(); ++i)
            EXPECT_EQ(lines[1].runs[i].time, lines[0].runs[i].time) << i;
        EXPECT_EQ(lines[1].sounds, lines[0].sounds);
    }
}

TEST_F(AmbientAnimationTest, AMissingSectionOrItemIsNoItemAndDoesNothing)
{
    for (const char* text : {"[Other]\nitem = BIRD\ntimeRange = 1 2\n", "[Anim]\nitem = GHOST\ntimeRange = 1 2\n"}) {
        cAnimationWithSounds anim;
        load(anim, text);
        EXPECT_EQ(anim.GetItem(), nullptr);
        // Reset hides the item it controls, so a bird still visible after the drive shows that
        // neither Reset nor the updates touched it.
        item("BIRD").SetVisible(true);
        anim.Reset();
        drive(anim, "BIRD", nullptr, 5);
        EXPECT_TRUE(item("BIRD").IsVisible());
    }
    cAnimationWithSounds none;
    load(none, "[Other]\n");
    // The log has not been read since set-up, so this count covers all three loads: a missing
    // section is silent, and only the unknown item is reported.
    EXPECT_EQ(logged().size(), 1u) << "the item manager's line for GHOST only";
}

// Sections with missing or impossible values: one line at load, and the section does nothing
// however long the room runs; lines of the section that are bad alone are dropped.
TEST_F(AmbientAnimationTest, BadSectionsAreLoggedOnceAndSkipped)
{
    struct Case {
        const char* text;
        const char* line;   // logged at load
        bool skipped;       // the section keeps no item
        std::size_t sounds; // kept when not skipped
    } const cases[] = {
        {"[Anim]\ntimeRange = 1 2\nsound_1 = chirp\n", "Pond: section Anim: no item; skipped", true, 0},
        {"[Anim]\nitem = BIRD\n", "Pond: section Anim: time range 0 0 is empty, reversed or negative; skipped", true,
            0},
        {"[Anim]\nitem = BIRD\ntimeRange = 0 0\nsound_1 = croak\n",
            "Pond: section Anim: time range 0 0 is empty, reversed or negative; skipped", true, 0},
        {"[Anim]\nitem = BIRD\ntimeRange = 5 2\n",
            "Pond: section Anim: time range 5 2 is empty, reversed or negative; skipped", true, 0},
        {"[Anim]\nitem = BIRD\ntimeRange = -3 -1\n",
            "Pond: section Anim: time range -3 -1 is empty, reversed or negative; skipped", true, 0},
        {"[Anim]\nitem = BIRD\ntimeRange = 1 inf\n",
            "Pond: section Anim: time range 1 inf is empty, reversed or negative; skipped", true, 0},
        {"[Anim]\nitem = BIRD\ntimeRange = 1 2\nsound_1 = croak\nsound_2 = chirp\n",
            "Pond: section Anim: sound_1: no sound \"croak\" in the room; dropped", false, 1},
        {"[Anim]\nitem = BIRD\ntimeRange = 1 2\nsound_1 = chirp nan\nsound_2 = honk 1\n",
            "Pond: section Anim: sound_1: delay nan is not a number of seconds; dropped", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cAnimationWithSounds anim;
        load(anim, c.text);
        // A section with two things wrong still gives one line: where the range is 0 0 and the
        // sound is the unknown croak, only the range is reported.
        EXPECT_EQ(logged(), (game_testing::Lines{c.line}));
        EXPECT_EQ(anim.GetItem() == nullptr, c.skipped);
        EXPECT_EQ(anim.GetSounds().size(), c.sounds);
        item("BIRD").SetVisible(true);
        anim.Reset();
        const Timeline line = drive(anim, "BIRD", "chirp", 20);
        if (c.skipped) {
            EXPECT_TRUE(line.runs.empty());
            EXPECT_TRUE(line.sounds.empty());
            EXPECT_TRUE(item("BIRD").IsVisible()) << "left as the room made it";
        } else {
            EXPECT_GE(line.runs.size(), 8u);
        }
        EXPECT_TRUE(logged().empty()) << "logged once, at load";
    }
}

// ---------------------------------------------------------------------------------------------

class AmbientParticlesTest : public AmbientRoomTest {
protected:
    aVector2 offset{30, 40};
    aVector2 scale{2, 2};
    // Takes the addresses of offset and scale, so a test can change them later and the mapping
    // follows. Here a room point such as (100, 50) lands on the screen at (30 + 2 x 100, 40 + 2 x
    // 50), which is (230, 140).
    cRoomTransform transform{&offset, &scale};
};

TEST_F(AmbientParticlesTest, EachRunPlacesTheBurstInTheAreaAimsItAndSetsItsRate)
{
    cParticlesWithSounds birds(transform);
    aOptionsFile ini = section("[Birds]\nitem = SPLASH\ntimeRange = 1 1\nrunRect = 100 50 140 60\n"
                               "angleDelta = 10 20\ncountRange = 5 9.9\n");
    birds.Load(room, ini, "Birds");
    EXPECT_TRUE(logged().empty());
    ASSERT_EQ(birds.GetItem(), &item("SPLASH"));
    aParticleSystem& system = *item("SPLASH").GetMainObject()->GetParticleSystem();
    ASSERT_NEAR(system.params.spread[1] - system.params.spread[0], 0.5f, 1e-6f);

    std::vector<u32> rates;
    for (u32 seed = 1; seed <= 40; ++seed) {
        // Run is called directly, past the waits, and draws from the shared generator. Seeding it
        // with the same number again below lets the test draw the same values itself, so a change
        // in the order of the draws inside Run fails here even if each stays in its range.
        random_seed(seed);
        birds.Run();
        EXPECT_TRUE(item("SPLASH").IsPlaying());
        // The draws in their order: y, x, the angle, the count.
        random_seed(seed);
        const float y = random_float(50, 60);
        const float x = random_float(100, 140);
        // The file gives degrees and the particle system takes radians: 10 to 20 degrees become
        // about 0.175 to 0.349.
        const float angle = random_float(10, 20) * 3.1415927f / 180;
        const float count = random_float(5, 9.9f);
        const aVector2 at = item("SPLASH").GetPosition();
        EXPECT_FLOAT_EQ(at.x, 30 + 2 * x);
        EXPECT_FLOAT_EQ(at.y, 40 + 2 * y);
        EXPECT_FLOAT_EQ(system.params.spread[0], angle);
        EXPECT_NEAR(system.params.spread[1] - system.params.spread[0], 0.5f, 1e-5f) << "the width is kept";
        EXPECT_EQ(system.params.emitPerSec, static_cast<u32>(count)) << "truncated";
        EXPECT_FLOAT_EQ(system.emitterX(), at.x);
        rates.push_back(system.params.emitPerSec);
        // Takes the screen position back to room units, (230 - 30) / 2 = 100, to check the
        // placement against runRect as it is written in the file.
        const aVector2 inRoom = transform.ToRoom(at.x, at.y);
        EXPECT_GE(inRoom.x, 100);
        EXPECT_LE(inRoom.x, 140);
        EXPECT_GE(inRoom.y, 50);
        EXPECT_LE(inRoom.y, 60);
    }
    // Truncation is what makes 9 the highest rate: a draw of 9.7 becomes 9, and 10 cannot occur
    // below 9.9. The 40 seeds are enough to meet both ends.
    EXPECT_EQ(*std::min_element(rates.begin(), rates.end()), 5u);
    EXPECT_EQ(*std::max_element(rates.begin(), rates.end()), 9u);

    // Driven: the burst runs, ends, and the wait starts after it.
    birds.Reset();
    EXPECT_FALSE(item("SPLASH").IsPlaying());
    int runs = 0;
    bool was = false;
    for (int frame = 0; frame < 64 * 10; ++frame) {
        birds.Update(kDt);
        item("SPLASH").Update(kDt);
        runs += item("SPLASH").IsVisible() && !was ? 1 : 0;
        was = item("SPLASH").IsVisible();
    }
    // A burst of up to a second and a wait of 1 make a cycle of about 2 seconds, so 10 seconds
    // hold about five runs.
    EXPECT_GE(runs, 4);
    EXPECT_LE(runs, 10);
}

TEST_F(AmbientParticlesTest, BadAreasAnglesAndCountsAreLoggedOnceAndSkipped)
{
    const std::string head = "[Birds]\nitem = SPLASH\ntimeRange = 1 2\n";
    struct Case {
        std::string keys;
        const char* line;  // empty: valid
    } const cases[] = {
        {"angleDelta = 0 90\ncountRange = 1 2\n",
            "Pond: section Birds: run area 0 0 0 0 is a point or reversed; skipped"},
        {"runRect = 10 10 10 10\n", "Pond: section Birds: run area 10 10 10 10 is a point or reversed; skipped"},
        {"runRect = 50 10 20 30\n", "Pond: section Birds: run area 50 10 20 30 is a point or reversed; skipped"},
        {"runRect = 10 10 40 30\nangleDelta = nan 3\n",
            "Pond: section Birds: angle range nan 3 is not a number; skipped"},
        {"runRect = 10 10 40 30\ncountRange = -3 5\n",
            "Pond: section Birds: count range -3 5 is negative or not a number; skipped"},
        {"runRect = 10 10 40 30\ncountRange = 2 inf\n",
            "Pond: section Birds: count range 2 inf is negative or not a number; skipped"},
        {"runRect = 10 10 10 30\n", ""},  // a line: bursts along it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        cParticlesWithSounds birds(transform);
        aOptionsFile ini = section(head + c.keys);
        birds.Load(room, ini, "Birds");
        const bool valid = *c.line == '\0';
        EXPECT_EQ(logged(), valid ? game_testing::Lines{} : game_testing::Lines{c.line});
        EXPECT_EQ(birds.GetItem() == nullptr, !valid);
        // A marker position outside what the valid area can give: a section that was skipped must
        // leave it alone, and a valid one must replace it.
        item("SPLASH").SetPosition(1, 2, false);
        birds.Reset();
        // Five seconds are more than the longest wait of 2, so a valid section has had at least
        // one run. For the vertical line the x is fixed at 50 and the y lies between 60 and 100.
        for (int frame = 0; frame < 64 * 5; ++frame)
            birds.Update(kDt);
        const aVector2 at = item("SPLASH").GetPosition();
        if (valid) {
            EXPECT_FLOAT_EQ(at.x, 30 + 2 * 10);
            EXPECT_GE(at.y, 40 + 2 * 10);
            EXPECT_LE(at.y, 40 + 2 * 30);
        } else {
            EXPECT_FLOAT_EQ(at.x, 1) << "never moved";
        }
    }
}

// ---------------------------------------------------------------------------------------------

class AmbientScrollingTest : public AmbientRoomTest {
protected:
    explicit AmbientScrollingTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : AmbientRoomTest(video)
    {
    }
    aVector2 offset{0, 0};
    aVector2 scale{1, 1};
    cRoomTransform transform{&offset, &scale};
};

TEST_F(AmbientScrollingTest, TheOffsetGrowsBySpeedAndWrapsPastTheWidth)
{
    cScrollingLayer clouds(transform);
    ASSERT_NE(image("wide"), nullptr);
    ASSERT_EQ(image("wide")->width(), 1024);
    clouds.Init(image("wide"), 3.0f, {0, 0});
    EXPECT_FLOAT_EQ(clouds.GetOffset(), 0);
    float wrappedAt = 0;
    float before = 0;
    for (int frame = 1; frame <= 64 * 400 && wrappedAt == 0; ++frame) {
        clouds.Update(kDt);
        // Each frame adds 3/64, which a float holds exactly, so 6400 frames add up to 300 without
        // rounding errors.
        if (frame == 64 * 100) {
            EXPECT_FLOAT_EQ(clouds.GetOffset(), 300);
        }
        // The offset only grows until it wraps, so the first decrease marks the wrap; the
        // 400-second limit lies well beyond the expected 341.
        if (clouds.GetOffset() < before)
            wrappedAt = static_cast<float>(frame) * kDt;
        before = clouds.GetOffset();
    }
    EXPECT_NEAR(wrappedAt, 1024.0f / 3, 2 * kDt);
    // The wrap goes to zero and drops the remainder. Frame 21846 reaches 1024.03125, and
    // subtracting the width would leave 0.03125 here.
    EXPECT_FLOAT_EQ(clouds.GetOffset(), 0);

    clouds.Update(10);
    EXPECT_FLOAT_EQ(clouds.GetOffset(), 30);
    for (float dt : {kNaN, -5.0f, kInf}) {
        clouds.Update(dt);
        EXPECT_FLOAT_EQ(clouds.GetOffset(), 30) << dt;
    }
    EXPECT_TRUE(logged().empty());

    // A negative or NaN speed is reported once by Init and the layer then stays put. The offset
    // was 30 before, so the zero also shows that Init starts the scroll over.
    for (float speed : {-3.0f, kNaN}) {
        clouds.Init(image("wide"), speed, {0, 0});
        EXPECT_EQ(logged().size(), 1u) << speed;
        clouds.Update(1);
        EXPECT_FLOAT_EQ(clouds.GetOffset(), 0) << "stands still";
    }
    // Without a picture there is no width to wrap at, so Update and Draw both have to cope with
    // the null.
    clouds.Init(nullptr, 3, {0, 0});
    clouds.Update(1);
    clouds.Draw({1, 1});
    EXPECT_FLOAT_EQ(clouds.GetOffset(), 0) << "no picture: nothing to scroll";
}

class AmbientScrollingDrawTest : public AmbientScrollingTest {
protected:
    AmbientScrollingDrawTest() : AmbientScrollingTest(testing_support::TestVideo::Offscreen) {}

    // The layer drawn on a white frame; the pixels of a row read back.
    std::vector<u32> drawnRow(cScrollingLayer& layer, aVector2 drawScale, int y)
    {
        aGraphServer& graph = test.graph();
        // White cannot come from the picture, whose colours have no red, so a white pixel means
        // that no copy was drawn there.
        graph.clearColor = 0xFFFFFFFF;
        graph.beginScene();
        layer.Draw(drawScale);
        std::vector<u32> row = graph.device().readBackBuffer(0, y, 640, 1);
        graph.endScene();
        return row;
    }
};

TEST_F(AmbientScrollingDrawTest, TwoCopiesSideBySideMeetWithoutASeam)
{
    // Picture pixel (x, y) is coloured x << 8 | y.
    offset = {10, 30};
    cScrollingLayer clouds(transform);
    clouds.Init(image("clouds"), 50, {0, 100});
    clouds.Update(1);
    ASSERT_FLOAT_EQ(clouds.GetOffset(), 50);
    // Row 135 is 30 for the room, 100 for the layer and 5 into the picture, hence the low byte 05
    // in the colours. At offset 50 the first copy starts at screen x 10 - 50 = -40 and ends at
    // 159, and the second covers 160 to 359.
    const std::vector<u32> row = drawnRow(clouds, {1, 1}, 135);
    struct Case {
        int screenX;
        u32 colour;
    } const cases[] = {
        {10, 0xFF003205},       // room x 0 shows picture x 50
        {159, 0xFF00C705},      // the first copy's last column (199)
        {160, 0xFF000005},      // the second copy's first column, right beside it
        {359, 0xFF00C705},      // the second copy's last column
        {360, 0xFFFFFFFF},      // nothing after it
    };
    // The alpha bits are forced on, so only the colour is compared, whatever alpha the frame
    // holds.
    for (const Case& c : cases)
        EXPECT_EQ(row[static_cast<std::size_t>(c.screenX)] | 0xFF000000u, c.colour) << c.screenX;

    // At twice the size, through a room scaled twice: the seam moves to 10 + 2 x 150.
    scale = {2, 2};
    const std::vector<u32> big = drawnRow(clouds, {2, 2}, 30 + 2 * 100 + 10);
    // The middle byte of a pixel is its picture column; the picture is 200 wide, so a column fits
    // in one byte. At screen x 12 that is 50 + (12 - 10) / 2 = 51, and at 314, past the seam at
    // 310, it is 2. One column of slack allows for the enlargement.
    auto column = [&](int x) { return static_cast<int>((big[static_cast<std::size_t>(x)] >> 8) & 0xFF); };
    EXPECT_NEAR(column(12), 51, 1);
    EXPECT_NEAR(column(306), 198, 1);
    EXPECT_NEAR(column(314), 2, 1);
}

// ---------------------------------------------------------------------------------------------

class AmbientLoopedSoundsTest : public AmbientRoomTest {
protected:
    void load(cLoopedSounds& looped, const std::string& text)
    {
        aOptionsFile ini = section(text);
        looped.Load(ini, room);
    }
    // Unlike started, this only looks and leaves the sound playing, since these tests follow the
    // same sound over several updates.
    bool playing(const char* name) { return sound(name)->isPlaying(); }
};

TEST_F(AmbientLoopedSoundsTest, SoundsLoopWhileTheirItemShowsAndPauseResumeAndResetKeepTrack)
{
    cLoopedSounds looped;
    load(looped, "[Other]\n[LoopedSounds]\nwind =\nrain = BIRD\ncroak = BIRD\nhonk = NOTHING\n");
    EXPECT_EQ(logged(), (game_testing::Lines{"Pond: section LoopedSounds: no sound \"croak\" in the room; dropped"}));
    // A reference to the live list, so the playing flags read further down are the current ones,
    // not those at load.
    const auto& entries = looped.GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].sound, sound("wind"));
    EXPECT_EQ(entries[0].item, nullptr);
    EXPECT_EQ(entries[1].sound, sound("rain"));
    EXPECT_EQ(entries[1].item, &item("BIRD"));
    EXPECT_EQ(entries[2].item, nullptr) << "an item the room lacks: always";
    EXPECT_TRUE(logged().empty()) << "the item looked up without a log line";

    item("BIRD").SetVisible(true);
    looped.Update();
    for (const char* name : {"wind", "rain", "honk"}) {
        EXPECT_TRUE(playing(name)) << name;
        EXPECT_TRUE(looping(name)) << name;
    }
    item("BIRD").SetVisible(false);
    looped.Update();
    EXPECT_FALSE(playing("rain"));
    EXPECT_FALSE(entries[1].playing);
    EXPECT_TRUE(playing("wind"));
    item("BIRD").SetVisible(true);
    looped.Update();
    EXPECT_TRUE(playing("rain"));

    // Pause and resume: exactly those that were playing.
    item("BIRD").SetVisible(false);
    looped.Update();
    looped.Pause();
    for (const char* name : {"wind", "rain", "honk"})
        EXPECT_FALSE(playing(name)) << name;
    EXPECT_TRUE(entries[0].playing) << "kept for resume";
    looped.Resume();
    EXPECT_TRUE(playing("wind"));
    EXPECT_TRUE(playing("honk"));
    EXPECT_FALSE(playing("rain"));
    EXPECT_TRUE(looping("wind"));

    // Pause keeps the playing flags and Reset clears them, which is why the Resume after it starts
    // nothing. The next Update starts wind again, as it is tied to no item.
    looped.Reset();
    for (const auto& entry : entries) {
        EXPECT_FALSE(entry.playing);
        EXPECT_FALSE(entry.sound->isPlaying());
    }
    looped.Resume();
    EXPECT_FALSE(playing("wind")) << "nothing counts as playing after a reset";
    looped.Update();
    EXPECT_TRUE(playing("wind"));

    // A second load appends.
    load(looped, "[LoopedSounds]\nplop = BIRD\n");
    ASSERT_EQ(looped.GetEntries().size(), 4u);
    EXPECT_EQ(looped.GetEntries()[3].sound, sound("plop"));
}

TEST_F(AmbientLoopedSoundsTest, AMissingSectionAddsNothingAndAnEmptyOneIsLogged)
{
    cLoopedSounds looped;
    load(looped, "[Other]\nwind = BIRD\n");
    EXPECT_TRUE(looped.GetEntries().empty());
    EXPECT_TRUE(logged().empty());
    // A section that is present but has no keys is logged, while a section that is missing
    // altogether is not.
    load(looped, "[LoopedSounds]\n");
    EXPECT_TRUE(looped.GetEntries().empty());
    EXPECT_EQ(logged(), (game_testing::Lines{"Pond: section LoopedSounds: no sounds"}));
    // With no entries each of these calls has nothing to do; the test asks only that they return.
    looped.Update();
    looped.Pause();
    looped.Resume();
    looped.Reset();
}

} // namespace
