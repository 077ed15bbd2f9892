#include "ox3k/sound/a_ambient.h"

#include "ox3k/platform/audio.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/random.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"
#include "temp_dir.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::AudioMixer;
using testing_support::writeFile;
using Range = aRandomValue::Range;

using testing_support::wavBytes;

// Expected draw of one range, from the generator's next two values (the first picks the range).
float expectedDraw(const std::vector<Range>& ranges)
{
    const int pick = platform::nextRandom();
    const Range& range = ranges[static_cast<std::size_t>(pick) % ranges.size()];
    const long double r = platform::nextRandom();
    return static_cast<float>(range.min + r * (static_cast<long double>(range.max) - range.min) / 32767);
}

// A null mixer, moved along by a clock only the test advances; sounds are loaded through a real
// sound manager from a temp folder.
class AmbientTest : public ::testing::Test {
protected:
    AmbientTest()
    {
        a_log_open(logDir / "test.log");
        writeFile(dir / "wind.wav", wavBytes(22050, 22050));  // 1 s, played looped
        writeFile(dir / "bird.wav", wavBytes(22050, 11025));  // 0.5 s
        writeFile(dir / "_sounds.list", "wind.wav 1\nbird.wav 0.5\nghost.wav   \n");
        a_ambient_file_uses().clear();
        platform::seedRandom(12345);
    }
    ~AmbientTest() override
    {
        a_ambient_file_uses().clear();
        a_log_close();
    }

    std::vector<std::string> logged() const { return testing_support::logMessages(logDir / "test.log"); }
    bool loggedLine(const std::string& line) const
    {
        const std::vector<std::string> lines = logged();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::string definition(const std::string& text, const std::string& name = "ambient.ini")
    {
        writeFile(dir / name, text);
        return dir / name;
    }
    // load, the manager's loading run, prepare.
    void prepared(aAmbientSoundSystem& system, const std::string& text, const std::string& name = "ambient.ini")
    {
        system.load(definition(text, name), dir / "_sounds.list", &manager);
        manager.LoadAllTasks();
        system.prepare();
    }
    // Moves the game and the mixer on together by dt seconds.
    void frame(aAmbientSoundSystem& system, float dt)
    {
        clock.advanceMs(dt * 1000.0);
        system.update(dt);
    }
    static const aAmbientSoundSystem::AmbientSound& only(const aAmbientSoundSystem& system)
    {
        EXPECT_EQ(system.getSounds().size(), 1u);
        return system.getSounds().front();
    }
    platform::VoiceState voice(const aSound& sound)
    {
        const auto state = mixer.query(sound.getChannel());
        EXPECT_TRUE(state.has_value()) << "no voice behind channel " << sound.getChannel();
        return state.value_or(platform::VoiceState{});
    }

    platform::FakeClock clock;
    platform::ScopedClock useClock{clock};
    const std::unique_ptr<AudioMixer> ownMixer = platform::makeNullAudioMixer();
    AudioMixer& mixer = *ownMixer;
    testing_support::TempDir logDir;
    testing_support::TempDir dir;
    aSoundManager manager{mixer};  // last: its sounds and clones go before the mixer and the clock
};

// ---- value lists -------------------------------------------------------------------------

TEST(AmbientRandomValue, ValueListItems)
{
    struct Case {
        const char* text;
        std::vector<Range> ranges;
    };
    const Case cases[] = {
        {"", {}},
        {"0.5", {{0.5f, 0.5f}}},
        {"5/10", {{5, 10}}},
        {"1/2, 20/30", {{1, 2}, {20, 30}}},
        {"1/2,20/30 7", {{1, 2}, {20, 30}, {7, 7}}},  // commas and blanks both split
        {"-1/1", {{-1, 1}}},
        {"3/2", {{3, 2}}},                           // kept as written
        {".25/.75", {{0.25f, 0.75f}}},
        {"5/", {{5, 5}}},                             // the second number is optional
        {"5/x", {{5, 5}}},
        {"5/6/7", {{5, 6}}},                          // the scan stops after two numbers
        {"5x/6", {{5, 5}}},                           // no '/' right after the first number
        {"x", {}},                                    // no number: no range
        {"x, 3", {{3, 3}}},
        {"/4", {}},
        {"nan, inf, 1e999, -inf/2", {}},              // not finite: no number
        {"2/inf", {{2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        aRandomValue value(9);
        value.setText("42");  // replaced, not added to
        value.setText(c.text);
        EXPECT_EQ(value.getDefault(), 9);
        ASSERT_EQ(value.getRanges().size(), c.ranges.size());
        for (std::size_t i = 0; i < c.ranges.size(); ++i) {
            EXPECT_FLOAT_EQ(value.getRanges()[i].min, c.ranges[i].min);
            EXPECT_FLOAT_EQ(value.getRanges()[i].max, c.ranges[i].max);
        }
    }
}

TEST(AmbientRandomValue, DrawsPickARangeThenAValueInIt)
{
    aRandomValue none(0.25f);
    platform::seedRandom(77);
    EXPECT_EQ(none.draw(), 0.25f);
    const int next = platform::nextRandom();
    platform::seedRandom(77);
    EXPECT_EQ(platform::nextRandom(), next) << "a value without ranges must not use the generator";

    aRandomValue pause;
    pause.setText("1/2, 20/30");
    platform::seedRandom(2024);
    std::vector<float> expected;
    for (int i = 0; i < 500; ++i)
        expected.push_back(expectedDraw(pause.getRanges()));
    platform::seedRandom(2024);
    int low = 0, high = 0;
    for (int i = 0; i < 500; ++i) {
        const float v = pause.draw();
        ASSERT_FLOAT_EQ(v, expected[static_cast<std::size_t>(i)]);
        ASSERT_TRUE((v >= 1 && v <= 2) || (v >= 20 && v <= 30)) << v;
        (v <= 2 ? low : high)++;
    }
    EXPECT_GT(low, 150);  // even odds
    EXPECT_GT(high, 150);
}

// ---- loading -----------------------------------------------------------------------------

TEST_F(AmbientTest, LoadReadsRecordsAndQueuesTheirListLines)
{
    writeFile(dir / "_sounds.list",
        "nodot 1\n"
        "owl.wav\n"            // no blank after the '.': not this line
        "owl.wav 0.7\n"
        "owl.ogg 1\n"          // only the first line that gives a file counts
        "big bell.wav 1\n"
        "bird.wav 0.5\n");
    aAmbientSoundSystem system;
    system.load(definition("[owl]\n"
                           "[big bell]\nloop = 1\nplaytime = 4\nfade = 0.5\nvolume = 0.2/0.4\npan = -1/1\n"
                           "[nodot]\n"
                           "[Owl]\n"  // names are exact
                           "[bird]\nplaytime = 3\nfade = 2\npause = 1/2, 20/30\ndelay = 5/10\n"
                           "[bells]\nloop = 1\nfade = none\n"),
        dir / "_sounds.list", &manager);

    EXPECT_EQ(system.getState(), aAmbientSoundSystem::kLoaded);
    ASSERT_EQ(system.getSounds().size(), 3u);
    const auto& owl = system.getSounds()[0];
    EXPECT_EQ(owl.name, "owl");
    EXPECT_EQ(owl.file, "owl.wav");
    EXPECT_FALSE(owl.loop);
    EXPECT_EQ(owl.clone, nullptr);
    for (const aRandomValue* v : {&owl.volume, &owl.pan, &owl.pause, &owl.delay, &owl.playtime})
        EXPECT_TRUE(v->getRanges().empty());
    EXPECT_EQ(owl.volume.getDefault(), 1);
    EXPECT_EQ(owl.pan.getDefault(), 0);
    EXPECT_EQ(owl.pause.getDefault(), 0);
    EXPECT_EQ(owl.delay.getDefault(), 0);
    EXPECT_EQ(owl.playtime.getDefault(), -1);
    EXPECT_FLOAT_EQ(owl.fade, 0.1f);

    const auto& bell = system.getSounds()[1];
    EXPECT_EQ(bell.name, "big bell");
    EXPECT_EQ(bell.file, "big bell.wav");
    EXPECT_TRUE(bell.loop);
    EXPECT_FLOAT_EQ(bell.fade, 0.5f);
    ASSERT_EQ(bell.playtime.getRanges().size(), 1u);
    EXPECT_FLOAT_EQ(bell.playtime.getRanges()[0].min, 4);
    ASSERT_EQ(bell.volume.getRanges().size(), 1u);
    EXPECT_FLOAT_EQ(bell.volume.getRanges()[0].max, 0.4f);
    EXPECT_FLOAT_EQ(bell.pan.getRanges()[0].min, -1);

    const auto& bird = system.getSounds()[2];  // not looped: playtime and fade are not read
    EXPECT_FALSE(bird.loop);
    EXPECT_TRUE(bird.playtime.getRanges().empty());
    EXPECT_FLOAT_EQ(bird.fade, 0.1f);
    EXPECT_EQ(bird.pause.getRanges().size(), 2u);
    EXPECT_EQ(bird.delay.getRanges().size(), 1u);

    for (const char* missing : {"nodot", "Owl", "bells"})
        EXPECT_TRUE(loggedLine(std::string("aAmbientSoundSystem : cann't find sound '") + missing + "'!")) << missing;

    // One task per kept sound: its whole list line, in the group, from the list's folder.
    const auto& tasks = manager.GetTasks();
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[0].line, "owl.wav 0.7");
    EXPECT_EQ(tasks[1].line, "big bell.wav 1");
    EXPECT_EQ(tasks[2].line, "bird.wav 0.5");
    for (const auto& task : tasks) {
        EXPECT_EQ(task.group, "~Ambients~");
        EXPECT_EQ(task.folder, dir.path() + "/");
    }
}

TEST_F(AmbientTest, FadeReadsLikeAtof)
{
    struct Case {
        const char* text;
        float fade;
    };
    const Case cases[] = {{"0.5", 0.5f}, {"2 seconds", 2}, {"none", 0}, {"nan", 0}, {"-1", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        aAmbientSoundSystem system;
        system.load(definition(std::string("[wind]\nloop = 1\nfade = ") + c.text + "\n"), dir / "_sounds.list", nullptr);
        EXPECT_FLOAT_EQ(only(system).fade, c.fade);
    }
}

TEST_F(AmbientTest, ASoundIsQueuedOnceAndNotWhenLoaded)
{
    aAmbientSoundSystem first, second, third;
    first.load(definition("[wind]\n[bird]\n"), dir / "_sounds.list", &manager);
    second.load(definition("[bird]\n", "room.ini"), dir / "_sounds.list", &manager);
    EXPECT_EQ(manager.GetTasks().size(), 2u);  // bird is queued already
    manager.LoadAllTasks();
    ASSERT_TRUE(manager.HasSound("bird", "~Ambients~"));
    third.load(definition("[bird]\n", "room.ini"), dir / "_sounds.list", &manager);
    EXPECT_FALSE(manager.HasTasks());  // loaded already
    EXPECT_EQ(third.getSounds().size(), 1u);
}

// ---- the four states ---------------------------------------------------------------------

TEST_F(AmbientTest, EachOperationActsOnlyInItsState)
{
    const std::string def = definition("[wind]\nloop = 1\n");
    const std::string list = dir / "_sounds.list";
    aAmbientSoundSystem system;
    const auto state = [&system] { return system.getState(); };

    // Empty: only load does anything.
    system.prepare();
    system.start();
    system.update(1);
    system.stop();
    system.release();
    EXPECT_EQ(state(), 0);
    EXPECT_TRUE(system.getSounds().empty());

    system.load(def, list, &manager);
    EXPECT_EQ(state(), 1);
    manager.LoadAllTasks();
    // Loaded: load again, start, update, stop and release do nothing.
    system.load(definition("[bird]\n[wind]\n", "other.ini"), list, &manager);
    system.start();
    system.update(1);
    system.stop();
    system.release();
    EXPECT_EQ(state(), 1);
    ASSERT_EQ(system.getSounds().size(), 1u);
    EXPECT_EQ(system.getSounds()[0].elapsed, 0);

    system.prepare();
    EXPECT_EQ(state(), 2);
    aSound* clone = system.getSounds()[0].clone;
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(a_ambient_file_uses()["wind.wav"], 1);
    // Prepared: prepare again, update and stop do nothing.
    system.prepare();
    system.update(1);
    system.stop();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(system.getSounds()[0].clone, clone);
    EXPECT_EQ(a_ambient_file_uses()["wind.wav"], 1);
    EXPECT_EQ(system.getSounds()[0].elapsed, 0);

    system.start();
    EXPECT_EQ(state(), 3);
    // Running: load, prepare and start do nothing; update moves it.
    system.load(def, list, &manager);
    system.prepare();
    system.start();
    EXPECT_EQ(state(), 3);
    system.update(0.05f);
    EXPECT_TRUE(system.getSounds()[0].playing);
    EXPECT_TRUE(clone->isPlaying());

    system.stop();
    EXPECT_EQ(state(), 2);
    EXPECT_FALSE(system.getSounds()[0].playing);
    EXPECT_FALSE(clone->isPlaying());

    system.start();
    system.update(0.05f);
    ASSERT_TRUE(clone->isPlaying());
    const int users = mixer.users();
    system.release();  // from running: stops, then gives the clone back
    EXPECT_EQ(state(), 0);
    EXPECT_TRUE(system.getSounds().empty());
    EXPECT_EQ(mixer.voicesPlaying(), 0);
    EXPECT_EQ(mixer.users(), users - 1);
    EXPECT_EQ(a_ambient_file_uses()["wind.wav"], 0);

    // A released system loads again.
    system.load(def, list, &manager);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(system.getSounds().size(), 1u);
}

TEST_F(AmbientTest, StartDrawsANewDelayEachTime)
{
    aAmbientSoundSystem system;
    prepared(system, "[bird]\ndelay = 5/10\n");
    const std::vector<Range> delay{{5, 10}};
    for (u32 seed : {1u, 99u, 4242u}) {
        platform::seedRandom(seed);
        const float expected = expectedDraw(delay);
        platform::seedRandom(seed);
        system.start();
        const auto& bird = only(system);
        EXPECT_FLOAT_EQ(bird.wait, expected);
        EXPECT_GE(bird.wait, 5);
        EXPECT_LE(bird.wait, 10);
        EXPECT_EQ(bird.elapsed, 0);

        // Silent until the delay is over, then a turn.
        const float wait = bird.wait;
        float t = 0;
        while (t + 0.25f < wait) {
            frame(system, 0.25f);
            t += 0.25f;
            ASSERT_FALSE(bird.playing) << t;
        }
        frame(system, 0.25f);
        EXPECT_TRUE(bird.playing);
        EXPECT_TRUE(bird.clone->isPlaying());
        system.stop();
    }
}

// ---- turns -------------------------------------------------------------------------------

TEST_F(AmbientTest, SectionWithoutKeysPlaysAtOnceAndRestartsWhenItEnds)
{
    aAmbientSoundSystem system;
    prepared(system, "[bird]\n");
    system.start();
    const auto& bird = only(system);
    frame(system, 0.1f);
    ASSERT_TRUE(bird.playing);
    ASSERT_TRUE(bird.clone->isPlaying());
    EXPECT_EQ(bird.currentVolume, 1);
    const platform::VoiceState v = voice(*bird.clone);
    EXPECT_EQ(v.volume, 255);
    EXPECT_EQ(v.pan, 128);
    EXPECT_FALSE(v.loop);

    frame(system, 0.3f);
    EXPECT_TRUE(bird.playing);
    frame(system, 0.3f);  // the 0.5 s sample has ended: the pause (0) begins
    EXPECT_FALSE(bird.playing);
    EXPECT_EQ(bird.wait, 0);
    EXPECT_EQ(bird.elapsed, 0);
    frame(system, 0.01f);  // and the next turn at once
    EXPECT_TRUE(bird.playing);
    EXPECT_TRUE(bird.clone->isPlaying());
}

TEST_F(AmbientTest, PausesStayWithinTheirRangesWithAFixedSeed)
{
    aAmbientSoundSystem system;
    prepared(system, "[bird]\npause = 1/2, 20/30\nvolume = 0.2/0.6\npan = -0.5/0.5\n");
    platform::seedRandom(31337);
    system.start();
    const auto& bird = only(system);
    std::vector<float> pauses;
    bool wasPlaying = false;
    for (int i = 0; i < 20000 && pauses.size() < 40; ++i) {
        frame(system, 0.25f);
        if (bird.playing && !wasPlaying) {
            EXPECT_GE(bird.currentVolume, 0.2f);
            EXPECT_LE(bird.currentVolume, 0.6f);
            EXPECT_GE(bird.clone->getPan(), -0.5f);
            EXPECT_LE(bird.clone->getPan(), 0.5f);
            EXPECT_FLOAT_EQ(bird.clone->getVolume(), bird.currentVolume);
        }
        if (!bird.playing && wasPlaying)
            pauses.push_back(bird.wait);
        wasPlaying = bird.playing;
    }
    ASSERT_EQ(pauses.size(), 40u);
    int low = 0, high = 0;
    for (float p : pauses) {
        EXPECT_TRUE((p >= 1 && p <= 2) || (p >= 20 && p <= 30)) << p;
        (p <= 2 ? low : high)++;
    }
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
}

// The loop's clock starts at the update that begins the turn: that update leaves elapsed at 0
// and the volume at 0. With playtime P = 4 and fade F = 1 the volume is then V x t over the first
// second, V until t = 5 (P + F), V x (6 - t) until t = 6 (P + 2F), and the update that brings t
// to 6 s stops the voice and starts the pause.
TEST_F(AmbientTest, EnvelopeForPlaytime4Fade1StopsAt6Seconds)
{
    aAmbientSoundSystem system;
    prepared(system, "[wind]\nloop = 1\nplaytime = 4\nfade = 1\nvolume = 0.8\npan = 0.5\npause = 100\n");
    system.start();
    const auto& wind = only(system);
    frame(system, 0.25f);
    ASSERT_TRUE(wind.playing);
    EXPECT_EQ(wind.elapsed, 0);
    EXPECT_EQ(wind.wait, 4);
    EXPECT_FLOAT_EQ(wind.currentVolume, 0.8f);
    EXPECT_EQ(wind.clone->getVolume(), 0);
    EXPECT_EQ(wind.clone->getPan(), 0.5f);
    EXPECT_TRUE(voice(*wind.clone).loop);
    EXPECT_EQ(voice(*wind.clone).volume, 0);

    const auto expected = [](float t) {
        if (t < 1)
            return 0.8f * t;
        if (t < 5)
            return 0.8f;
        return 0.8f * (6 - t);
    };
    for (int step = 1; step < 24; ++step) {
        frame(system, 0.25f);
        const float t = 0.25f * static_cast<float>(step);
        SCOPED_TRACE(t);
        ASSERT_TRUE(wind.playing);
        ASSERT_TRUE(wind.clone->isPlaying());
        EXPECT_FLOAT_EQ(wind.elapsed, t);
        EXPECT_FLOAT_EQ(wind.clone->getVolume(), expected(t));
    }
    frame(system, 0.25f);  // t = 6
    EXPECT_FALSE(wind.playing);
    EXPECT_FALSE(wind.clone->isPlaying());
    EXPECT_EQ(wind.wait, 100);
    EXPECT_EQ(wind.elapsed, 0);
}

TEST_F(AmbientTest, EnvelopeEdges)
{
    struct Case {
        const char* keys;
        float step;
        std::vector<float> volumes;  // the clone's volume after each step (after the turn began)
        int stopsAfter;              // steps after the turn began until the voice stops, or -1
    };
    const Case cases[] = {
        // No playtime: fades in over the default 0.1 s, then loops for good.
        {"", 0.05f, {0.5f, 1, 1, 1}, -1},
        // No fade: full volume at once, stops right at the playtime.
        {"playtime = 1\nfade = 0", 0.25f, {1, 1, 1}, 4},
        // A zero playtime without fade ends in the update that begins it.
        {"playtime = 0\nfade = 0", 0.25f, {}, 0},
        // A negative fade has no ramp: full volume, stopped at P + 2F.
        {"playtime = 3\nfade = -1", 0.25f, {1, 1, 1}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        aAmbientSoundSystem system;
        prepared(system, std::string("[wind]\nloop = 1\npause = 1000\n") + c.keys + "\n");
        system.start();
        const auto& wind = only(system);
        frame(system, c.step);
        if (c.stopsAfter == 0) {
            EXPECT_FALSE(wind.playing);
            EXPECT_FALSE(wind.clone->isPlaying());
            EXPECT_EQ(wind.wait, 1000);
            continue;
        }
        ASSERT_TRUE(wind.playing);
        for (float v : c.volumes) {
            frame(system, c.step);
            EXPECT_FLOAT_EQ(wind.clone->getVolume(), v);
            EXPECT_TRUE(std::isfinite(wind.clone->getVolume()));
        }
        if (c.stopsAfter < 0) {
            for (int i = 0; i < 400; ++i)
                frame(system, 0.5f);
            EXPECT_TRUE(wind.playing);
            EXPECT_TRUE(wind.clone->isPlaying());
            EXPECT_EQ(wind.clone->getVolume(), 1);
        } else {
            for (int i = static_cast<int>(c.volumes.size()); i + 1 < c.stopsAfter; ++i)
                frame(system, c.step);
            EXPECT_TRUE(wind.playing);
            frame(system, c.step);
            EXPECT_FALSE(wind.playing);
            EXPECT_FALSE(wind.clone->isPlaying());
        }
    }
}

TEST_F(AmbientTest, StopAllOfTheManagerEndsTheTurnAndThePauseFollows)
{
    aAmbientSoundSystem system;
    prepared(system, "[wind]\nloop = 1\npause = 3\n");
    system.start();
    frame(system, 0.1f);
    const auto& wind = only(system);
    ASSERT_TRUE(wind.playing);
    manager.StopAll();  // ambient clones carry keep flag 0
    frame(system, 0.1f);
    EXPECT_FALSE(wind.playing);
    EXPECT_EQ(wind.wait, 3);
}

// ---- clones, use counts and unloading ----------------------------------------------------

TEST_F(AmbientTest, UseCountsKeepASharedFileUntilTheLastSystemLetsGo)
{
    const int usersBefore = mixer.users();
    aAmbientSoundSystem menu, room;
    prepared(menu, "[wind]\n[bird]\n", "menu.ini");
    prepared(room, "[wind]\nloop = 1\n", "room.ini");
    EXPECT_EQ(a_ambient_file_uses()["wind.wav"], 2);
    EXPECT_EQ(a_ambient_file_uses()["bird.wav"], 1);
    EXPECT_NE(menu.getSounds()[0].clone, room.getSounds()[0].clone);
    EXPECT_EQ(mixer.users(), usersBefore + 2 + 3);  // two sources, three clones

    room.start();
    frame(room, 0.2f);
    menu.release();  // prepared, never started
    EXPECT_EQ(a_ambient_file_uses()["wind.wav"], 1);
    EXPECT_EQ(a_ambient_file_uses()["bird.wav"], 0);
    a_unload_unused_ambient_sounds(&manager);
    EXPECT_TRUE(manager.HasSound("wind", "~Ambients~"));
    EXPECT_FALSE(manager.HasSound("bird", "~Ambients~"));
    EXPECT_EQ(a_ambient_file_uses().count("bird.wav"), 0u);
    EXPECT_EQ(mixer.users(), usersBefore + 2);  // wind's source and the room's clone

    frame(room, 0.2f);  // the room's clone plays on
    EXPECT_TRUE(room.getSounds()[0].clone->isPlaying());

    room.release();
    EXPECT_EQ(a_ambient_file_uses()["wind.wav"], 0);
    EXPECT_TRUE(manager.HasSound("wind", "~Ambients~"));  // until the game unloads
    a_unload_unused_ambient_sounds(&manager);
    EXPECT_FALSE(manager.HasSound("wind", "~Ambients~"));
    EXPECT_TRUE(a_ambient_file_uses().empty());
    EXPECT_EQ(mixer.users(), usersBefore);
}

TEST_F(AmbientTest, DestroyingARunningSystemGivesItsClonesBack)
{
    const int usersBefore = mixer.users();
    {
        aAmbientSoundSystem system;
        prepared(system, "[wind]\nloop = 1\n");
        system.start();
        frame(system, 0.2f);
        ASSERT_TRUE(system.getSounds()[0].clone->isPlaying());
    }
    EXPECT_EQ(mixer.voicesPlaying(), 0);
    EXPECT_EQ(a_ambient_file_uses()["wind.wav"], 0);
    EXPECT_EQ(mixer.users(), usersBefore + 1);  // the source only
    a_unload_unused_ambient_sounds(&manager);
    EXPECT_EQ(mixer.users(), usersBefore);
}

// A sound whose list line did not load has no clone: it never plays, never counts, and start,
// update, stop and release pass it by.
TEST_F(AmbientTest, ASoundThatDidNotLoadStaysSilent)
{
    aAmbientSoundSystem system;
    prepared(system, "[ghost]\ndelay = 1/2\n[bird]\n");
    EXPECT_TRUE(loggedLine("aSoundManager. Cannot find sound \"ghost:~Ambients~\""));
    ASSERT_EQ(system.getSounds().size(), 2u);
    const auto& ghost = system.getSounds()[0];
    EXPECT_EQ(ghost.file, "ghost.wav");
    EXPECT_EQ(ghost.clone, nullptr);
    EXPECT_EQ(a_ambient_file_uses().count("ghost.wav"), 0u);

    system.start();
    EXPECT_GE(ghost.wait, 1);  // its delay is drawn all the same
    EXPECT_LE(ghost.wait, 2);
    for (int i = 0; i < 20; ++i)
        frame(system, 0.25f);
    EXPECT_FALSE(ghost.playing);
    EXPECT_FLOAT_EQ(ghost.elapsed, 5);
    system.stop();
    system.release();
    EXPECT_EQ(system.getState(), 0);
    EXPECT_EQ(a_ambient_file_uses().count("ghost.wav"), 0u);
    EXPECT_EQ(a_ambient_file_uses()["bird.wav"], 0);
}

TEST_F(AmbientTest, WithoutAManagerNothingIsQueuedOrCloned)
{
    aAmbientSoundSystem system;
    system.load(definition("[wind]\n"), dir / "_sounds.list", nullptr);
    EXPECT_EQ(system.getSounds().size(), 1u);
    system.prepare();
    system.start();
    system.update(1);
    system.release();
    EXPECT_EQ(system.getState(), 0);
    EXPECT_TRUE(a_ambient_file_uses().empty());
    a_ambient_file_uses()["wind.wav"] = 0;
    a_unload_unused_ambient_sounds(nullptr);
    EXPECT_EQ(a_ambient_file_uses().size(), 1u);
}

TEST_F(AmbientTest, LoadsFromTextsInMemory)
{
    aOptionsFile def;
    const std::string text = "[bird]\nvolume = 0.5\n";
    def.loadText(text.data(), static_cast<u32>(text.size()), "memory.ini");
    aStringList list;
    const std::string lines = "bird.wav 1\n";
    list.setText(lines.data(), static_cast<u32>(lines.size()));
    aAmbientSoundSystem system;
    system.load(def, list, dir.path() + "/", &manager);
    ASSERT_EQ(manager.GetTasks().size(), 1u);
    EXPECT_EQ(manager.GetTasks()[0].folder, dir.path() + "/");
    manager.LoadAllTasks();
    system.prepare();
    system.start();
    frame(system, 0.1f);
    EXPECT_TRUE(only(system).clone->isPlaying());
    EXPECT_FLOAT_EQ(only(system).clone->getVolume(), 0.5f);
}

} // namespace
