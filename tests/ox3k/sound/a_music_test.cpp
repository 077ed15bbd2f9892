#include "ox3k/sound/a_music.h"

#include "ox3k/platform/audio.h"
#include "ox3k/platform/clock.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_log.h"
#include "allocation_counter.h"
#include "temp_dir.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::AudioMixer;
using testing_support::writeFile;
using State = aMusicManager::TrackState;

std::string wavBytes(u32 frames) { return testing_support::wavBytes(22050, frames); }

class MusicTest : public ::testing::Test {
protected:
    MusicTest()
    {
        a_log_open(logDir / "test.log");
        for (const char* name : {"Game.wav", "Menu.wav", "Scene.wav"})
            writeFile(dir / name, wavBytes(5512));  // a quarter of a second, looped
    }
    ~MusicTest() override { a_log_close(); }

    void TearDown() override
    {
        manager.reset();
        // Every stream is closed: no mixer user is left, so the mixer is closed.
        EXPECT_EQ(mixer.users(), 0);
    }

    // A manager whose fade thread works to a clock that only the test moves (fadeClock unless
    // given another) and sees the application paused until the test says otherwise, so that
    // fades move only by FadeStep calls of the test or by the clock once the test unpauses.
    aMusicManager& make(platform::ClockSource& clock)
    {
        manager = std::make_unique<aMusicManager>(mixer, clock, [this] {
            ++pausedQueries;
            return appPaused.load();
        });
        return *manager;
    }
    aMusicManager& make() { return make(fadeClock); }
    // Adds the three tracks Game, Menu and Scene (indices 0, 1, 2) in the empty group.
    aMusicManager& makeWithTracks(platform::ClockSource& clock)
    {
        aMusicManager& music = make(clock);
        for (const char* name : {"Game.wav", "Menu.wav", "Scene.wav"})
            EXPECT_TRUE(music.AddTrack(dir / name, ""));
        return music;
    }
    aMusicManager& makeWithTracks() { return makeWithTracks(fadeClock); }

    static void steps(aMusicManager& music, int count)
    {
        for (int i = 0; i < count; ++i)
            music.FadeStep(0.02f);
    }
    int channel(i16 track) const { return manager->GetMusic(track)->getChannel(); }
    // The mixer's volume byte of the track's voice; -1 when it has no live voice.
    int voiceVolume(i16 track) const
    {
        const auto state = mixer.query(channel(track));
        return state ? state->volume : -1;
    }
    std::optional<platform::VoiceState> voice(i16 track) const { return mixer.query(channel(track)); }
    std::string current() const
    {
        std::string group;
        return manager->GetCurrentMusic(group);
    }
    std::vector<std::string> allLogged() const { return testing_support::logMessages(logDir / "test.log"); }
    // The log without the mixer's start line (see noDevice).
    std::vector<std::string> logged() const
    {
        std::vector<std::string> out;
        for (const std::string& line : allLogged()) {
            if (line != initFailed)
                out.push_back(line);
        }
        return out;
    }

    // Waits in real time (5 s at most) for the fade thread to have asked count times in all
    // whether the application is paused: it asks once per step of its clock.
    bool waitForQueries(int count) const
    {
        return eventually([&] { return pausedQueries.load() >= count; }) && pausedQueries.load() == count;
    }
    // Waits in real time (5 s at most) for the fade thread to bring a track to a fade level.
    bool waitForLevel(i16 track, float level) const
    {
        return eventually([&] { return manager->GetFadeLevel(track) == level; });
    }
    template <class Condition>
    static bool eventually(Condition done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // A null mixer, the same on every machine; the first stream's start logs that it has no
    // device.
    const std::unique_ptr<AudioMixer> ownMixer = platform::makeNullAudioMixer();
    AudioMixer& mixer = *ownMixer;
    const std::string initFailed = "aSound. Initialization failed, forcing no sound!";
    // The clocks outlive the manager, whose thread waits on one of them.
    platform::FakeClock fadeClock;
    platform::SteppedClock steppedClock;
    std::atomic<bool> appPaused{true};
    std::atomic<int> pausedQueries{0};
    testing_support::TempDir logDir;
    testing_support::TempDir dir;
    std::unique_ptr<aMusicManager> manager;
};

constexpr i16 kGame = 0;
constexpr i16 kMenu = 1;
constexpr i16 kScene = 2;

TEST_F(MusicTest, CrossFadeFromOneTrackToAnother)
{
    aMusicManager& music = makeWithTracks();
    music.Play("Game", 1, false, false, "");
    EXPECT_EQ(music.GetTrackState(kGame), State::Playing);
    EXPECT_EQ(voiceVolume(kGame), 255);
    EXPECT_FALSE(voice(kGame)->paused);
    EXPECT_TRUE(voice(kGame)->loop);

    music.Play("Menu", 0.3f, true, true, "");
    EXPECT_EQ(music.GetTrackState(kGame), State::FadingToStop);
    EXPECT_FLOAT_EQ(music.GetFadeLevel(kGame), 1);
    EXPECT_EQ(music.GetTrackState(kMenu), State::FadingIn);
    EXPECT_FLOAT_EQ(music.GetTrackVolume(kMenu), 0.3f);
    EXPECT_FLOAT_EQ(music.GetFadeLevel(kMenu), 0);
    EXPECT_EQ(voiceVolume(kMenu), 0);
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(music.GetCurrentTrack(), kMenu);

    // Half way both sound: the old one falling, the new one rising.
    steps(music, 25);
    EXPECT_NEAR(music.GetFadeLevel(kGame), 0.5f, 1e-4);
    EXPECT_NEAR(music.GetFadeLevel(kMenu), 0.5f, 1e-4);
    EXPECT_NEAR(voiceVolume(kGame), 127, 1);
    EXPECT_NEAR(voiceVolume(kMenu), 38, 1);  // 0.5 x 0.3

    const int gameVoice = channel(kGame);
    steps(music, 27);
    EXPECT_EQ(music.GetTrackState(kGame), State::Stopped);
    EXPECT_FLOAT_EQ(music.GetFadeLevel(kGame), 0);
    EXPECT_EQ(channel(kGame), -1);
    EXPECT_FALSE(mixer.isPlaying(gameVoice));
    EXPECT_EQ(music.GetTrackState(kMenu), State::Playing);
    EXPECT_FLOAT_EQ(music.GetFadeLevel(kMenu), 1);
    EXPECT_EQ(voiceVolume(kMenu), 76);  // trunc(0.3 x 255)
    // The first stream started the mixer, once, on the null output.
    EXPECT_EQ(allLogged(), std::vector<std::string>{initFailed});
}

TEST_F(MusicTest, PlayOfTheCurrentTrackChangesNothing)
{
    aMusicManager& music = makeWithTracks();
    music.Play("Game", 0.5f, false, false, "");
    const int voiceBefore = channel(kGame);
    music.Play("Game", 0.9f, true, true, "");
    EXPECT_FLOAT_EQ(music.GetTrackVolume(kGame), 0.5f);
    EXPECT_EQ(music.GetTrackState(kGame), State::Playing);
    EXPECT_EQ(channel(kGame), voiceBefore);
    EXPECT_EQ(voiceVolume(kGame), 127);

    // Paused, it stays paused: only PlayTrack resumes it.
    ASSERT_TRUE(music.Pause(false));
    music.Play("Game", 1, false, false, "");
    EXPECT_EQ(music.GetTrackState(kGame), State::Paused);
    EXPECT_TRUE(voice(kGame)->paused);
    EXPECT_TRUE(music.PlayTrack("Game", "", false));
    EXPECT_EQ(music.GetTrackState(kGame), State::Playing);
    EXPECT_FALSE(voice(kGame)->paused);
    EXPECT_EQ(channel(kGame), voiceBefore);
}

TEST_F(MusicTest, PauseWithFadeTurnsIntoFadeInWithoutRestarting)
{
    aMusicManager& music = makeWithTracks();
    music.Play("Game", 1, false, false, "");
    const int voiceBefore = channel(kGame);
    ASSERT_TRUE(music.Pause(true));
    EXPECT_EQ(music.GetTrackState(kGame), State::FadingToPause);
    EXPECT_EQ(current(), "Game");
    steps(music, 5);
    EXPECT_NEAR(music.GetFadeLevel(kGame), 0.9f, 1e-4);

    EXPECT_TRUE(music.PlayTrack("Game", "", true));
    EXPECT_EQ(music.GetTrackState(kGame), State::FadingIn);
    EXPECT_NEAR(music.GetFadeLevel(kGame), 0.9f, 1e-4);
    EXPECT_EQ(channel(kGame), voiceBefore);
    EXPECT_NEAR(voiceVolume(kGame), 229, 1);  // left where the fade-out stood
    steps(music, 6);
    EXPECT_EQ(music.GetTrackState(kGame), State::Playing);
    EXPECT_EQ(voiceVolume(kGame), 255);
    EXPECT_EQ(channel(kGame), voiceBefore);

    // A fade-out to pause that ends pauses the voice and keeps the track current.
    ASSERT_TRUE(music.Pause(true));
    steps(music, 52);
    EXPECT_EQ(music.GetTrackState(kGame), State::Paused);
    EXPECT_TRUE(voice(kGame)->paused);
    EXPECT_EQ(voiceVolume(kGame), 0);
    EXPECT_EQ(music.GetCurrentTrack(), kGame);
    // Resuming with a fade starts again from silence, on the same voice.
    EXPECT_TRUE(music.PlayTrack("Game", "", true));
    EXPECT_FALSE(voice(kGame)->paused);
    EXPECT_FLOAT_EQ(music.GetFadeLevel(kGame), 0);
    EXPECT_EQ(channel(kGame), voiceBefore);
}

TEST_F(MusicTest, StopWithFadeStartsFromFullLevel)
{
    aMusicManager& music = makeWithTracks();
    music.Play("Scene", 1, false, true, "");
    steps(music, 15);
    EXPECT_NEAR(voiceVolume(kScene), 76, 1);
    ASSERT_TRUE(music.Stop(true));
    EXPECT_FLOAT_EQ(music.GetFadeLevel(kScene), 1);
    EXPECT_EQ(current(), "");
    steps(music, 1);
    EXPECT_NEAR(voiceVolume(kScene), 249, 1);  // jumped up, now falling
    EXPECT_FALSE(music.Stop(true));
    EXPECT_FALSE(music.Pause(true));

    // Without fade the voice goes at once.
    music.Play("Menu", 1, false, false, "");
    const int menuVoice = channel(kMenu);
    ASSERT_TRUE(music.Stop(false));
    EXPECT_EQ(music.GetTrackState(kMenu), State::Stopped);
    EXPECT_FALSE(mixer.isPlaying(menuVoice));
    EXPECT_EQ(channel(kMenu), -1);
}

TEST_F(MusicTest, SetVolumeDuringFadeIn)
{
    aMusicManager& music = makeWithTracks();
    music.Play("Menu", 1, false, true, "");
    steps(music, 10);
    EXPECT_NEAR(voiceVolume(kMenu), 51, 1);  // 0.2
    music.SetVolume(0.5f);
    EXPECT_EQ(voiceVolume(kMenu), 127);  // at once, below the old volume
    EXPECT_FLOAT_EQ(music.GetTrackVolume(kMenu), 0.5f);
    steps(music, 1);
    EXPECT_NEAR(voiceVolume(kMenu), 28, 1);  // 0.22 x 0.5
    steps(music, 45);
    EXPECT_EQ(music.GetTrackState(kMenu), State::Playing);
    EXPECT_EQ(voiceVolume(kMenu), 127);
}

TEST_F(MusicTest, VolumeRule)
{
    aMusicManager& music = makeWithTracks();

    // Playing: the new volume at once, either way.
    music.Play("Game", 1, false, false, "");
    EXPECT_TRUE(music.SetTrackVolume("Game", 0.3f, ""));
    EXPECT_EQ(voiceVolume(kGame), 76);
    EXPECT_TRUE(music.SetTrackVolume("Game", 0.8f, ""));
    EXPECT_EQ(voiceVolume(kGame), 204);

    // Fading out to stop: a higher volume waits for the next step, a lower one applies at once.
    music.Play("Menu", 1, true, true, "");
    steps(music, 1);
    const int falling = voiceVolume(kGame);
    EXPECT_NEAR(falling, 199, 1);  // 0.98 x 0.8
    EXPECT_TRUE(music.SetTrackVolume("Game", 2.0f, ""));
    EXPECT_EQ(voiceVolume(kGame), falling);
    EXPECT_FLOAT_EQ(music.GetTrackVolume(kGame), 2.0f);  // unclamped
    EXPECT_TRUE(music.SetTrackVolume("Game", 0.5f, ""));
    EXPECT_EQ(voiceVolume(kGame), 127);
    steps(music, 1);
    EXPECT_NEAR(voiceVolume(kGame), 122, 1);  // 0.96 x 0.5

    // Fading in: the same.
    EXPECT_NEAR(voiceVolume(kMenu), 10, 1);  // 0.04
    EXPECT_TRUE(music.SetTrackVolume("Menu", 3.0f, ""));
    EXPECT_NEAR(voiceVolume(kMenu), 10, 1);
    steps(music, 1);
    EXPECT_EQ(voiceVolume(kMenu), 45);  // 0.06 x 3 = 0.18

    // Fading out to pause: any volume at once, clamped on the stream.
    music.Pause(true);
    EXPECT_TRUE(music.SetTrackVolume("Menu", 3.0f, ""));
    EXPECT_EQ(voiceVolume(kMenu), 255);
    EXPECT_FLOAT_EQ(manager->GetMusic(kMenu)->getVolume(), 1);

    // Stopped and paused tracks keep the volume for their next start.
    EXPECT_TRUE(music.SetTrackVolume("Scene", 0.4f, ""));
    EXPECT_FLOAT_EQ(manager->GetMusic(kScene)->getVolume(), 0.4f);
    music.Play("Scene", 0.4f, false, false, "");
    EXPECT_EQ(voiceVolume(kScene), 102);
    music.Pause(false);
    music.SetVolume(0.2f);
    EXPECT_EQ(voiceVolume(kScene), 51);
    for (i16 i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(music.GetTrackVolume(i), 0.2f);
}

TEST_F(MusicTest, TheFadeThreadStepsOnceForEachTwentyMillisecondsOfItsClock)
{
    aMusicManager& music = makeWithTracks();
    music.Play("Menu", 1, false, true, "");
    appPaused = false;
    float expected = 0;
    for (int tick = 1; tick <= 5; ++tick) {
        fadeClock.advanceMs(20);
        expected += 0.02f;
        ASSERT_TRUE(waitForLevel(kMenu, expected)) << tick << ": " << music.GetFadeLevel(kMenu);
        EXPECT_TRUE(waitForQueries(tick)) << pausedQueries.load();
    }
    EXPECT_NEAR(voiceVolume(kMenu), 25, 1);  // 0.1

    // Half a step moves nothing; the other half makes the step.
    fadeClock.advanceMs(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(music.GetFadeLevel(kMenu), expected);
    EXPECT_EQ(pausedQueries.load(), 5);
    fadeClock.advanceMs(10);
    expected += 0.02f;
    ASSERT_TRUE(waitForLevel(kMenu, expected));

    // A clock that jumps ahead gets every step it passed.
    fadeClock.advanceMs(100);
    for (int i = 0; i < 5; ++i)
        expected += 0.02f;
    ASSERT_TRUE(waitForLevel(kMenu, expected)) << music.GetFadeLevel(kMenu);
    EXPECT_TRUE(waitForQueries(11));

    // While the clock stands still nothing moves, however much real time passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(music.GetFadeLevel(kMenu), expected);
    EXPECT_EQ(pausedQueries.load(), 11);
    EXPECT_EQ(music.GetTrackState(kMenu), State::FadingIn);
}

TEST_F(MusicTest, FadesStandStillWhileTheApplicationIsPaused)
{
    aMusicManager& music = makeWithTracks();
    music.Play("Menu", 1, false, true, "");
    for (int tick = 1; tick <= 3; ++tick) {
        fadeClock.advanceMs(20);
        ASSERT_TRUE(waitForQueries(tick)) << pausedQueries.load();
    }
    EXPECT_EQ(music.GetFadeLevel(kMenu), 0);

    appPaused = false;
    fadeClock.advanceMs(20);
    ASSERT_TRUE(waitForLevel(kMenu, 0.02f));

    appPaused = true;
    fadeClock.advanceMs(40);
    ASSERT_TRUE(waitForQueries(6)) << pausedQueries.load();
    EXPECT_EQ(music.GetFadeLevel(kMenu), 0.02f);
    EXPECT_EQ(music.GetTrackState(kMenu), State::FadingIn);
}

// With the stepped clock of fixed-frame runs, the fade's 20 ms steps fall on the frames that
// reach them: frames of 30 ms bring 1, 2, 1, 2, 1 steps.
TEST_F(MusicTest, OnASteppedClockFadesMoveWithTheFrames)
{
    platform::SteppedClock& frames = steppedClock;
    aMusicManager& music = makeWithTracks(frames);
    music.Play("Menu", 1, false, true, "");
    appPaused = false;
    float expected = 0;
    int steps = 0;
    for (const int stepsAfterFrame : {1, 3, 4, 6, 7}) {
        frames.step(0.03);
        for (; steps < stepsAfterFrame; ++steps)
            expected += 0.02f;
        ASSERT_TRUE(waitForLevel(kMenu, expected)) << stepsAfterFrame << ": " << music.GetFadeLevel(kMenu);
        EXPECT_TRUE(waitForQueries(stepsAfterFrame)) << pausedQueries.load();
    }
}

// On the real clock the thread runs a fade to its end by itself.
TEST_F(MusicTest, TheFadeThreadFinishesAFade)
{
    appPaused = false;
    aMusicManager& music = makeWithTracks(platform::clock());
    music.Play("Game", 1, false, true, "");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (music.GetTrackState(kGame) != State::Playing && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(music.GetTrackState(kGame), State::Playing);
    EXPECT_EQ(voiceVolume(kGame), 255);
}

// The fade thread runs for as long as the game does: once warm, its waits on the real clock and
// its steps of a cross-fade allocate nothing.
TEST_F(MusicTest, WarmTicksOfTheFadeThreadAllocateNothing)
{
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "counted only under AddressSanitizer";
    appPaused = false;
    aMusicManager& music = makeWithTracks(platform::clock());
    music.Play("Game", 1, false, false, "");
    music.Play("Menu", 1, true, true, "");  // fifty ticks of cross-fade
    ASSERT_TRUE(eventually([&] { return pausedQueries.load() >= 2; }));
    const float levelBefore = music.GetFadeLevel(kMenu);
    const int from = pausedQueries.load();
    testing_support::AllocationCounter counter;
    const bool ticked = eventually([&] { return pausedQueries.load() >= from + 10; });
    counter.stop();
    ASSERT_TRUE(ticked);
    EXPECT_EQ(counter.count(), 0);
    // The counted ticks stepped the cross-fade (unless a stalled machine let it end before).
    EXPECT_TRUE(music.GetFadeLevel(kMenu) > levelBefore || levelBefore == 1.0f) << levelBefore;
}

TEST_F(MusicTest, DestroyingTheManagerDuringAFadeEndsTheThreadAndClosesEveryStream)
{
    appPaused = false;
    const int usersBefore = mixer.users();
    aMusicManager& music = makeWithTracks();
    EXPECT_EQ(mixer.users(), usersBefore + 3);
    music.Play("Game", 1, false, false, "");
    music.Play("Menu", 1, true, true, "");
    fadeClock.advanceMs(60);
    ASSERT_TRUE(waitForLevel(kMenu, 0.02f + 0.02f + 0.02f));
    ASSERT_EQ(music.GetTrackState(kGame), State::FadingToStop);
    const int voices[] = {channel(kGame), channel(kMenu)};

    // The thread waits for a clock that never moves again: only the stop request can end it, so
    // a thread that waited for the clock would never end. A watch ends the run with the reason
    // rather than leaving it hanging (a minute is no figure of speed, only of a hang).
    std::atomic<bool> ended{false};
    std::thread watch([&ended] {
        for (int tenths = 0; tenths < 600 && !ended; ++tenths)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!ended) {
            std::fprintf(stderr, "the music manager's thread did not end on its stop request\n");
            std::_Exit(1);
        }
    });
    manager.reset();
    ended = true;
    watch.join();
    EXPECT_EQ(mixer.users(), usersBefore);
    for (int handle : voices)
        EXPECT_FALSE(mixer.isPlaying(handle));
}

TEST_F(MusicTest, ApplicationPauseDoesNotResumeATrackPausedOnPurpose)
{
    aMusicManager& music = makeWithTracks();
    music.Play("Game", 1, false, false, "");
    music.Pause(false);
    music.PlayTrack("Menu", "", false);  // another track plays meanwhile
    mixer.setMasterPaused(true);
    mixer.setMasterPaused(false);
    EXPECT_TRUE(voice(kGame)->paused);
    EXPECT_FALSE(voice(kMenu)->paused);
    EXPECT_EQ(music.GetTrackState(kGame), State::Paused);
}

TEST_F(MusicTest, UnknownTracks)
{
    aMusicManager& music = makeWithTracks();
    EXPECT_FALSE(music.PlayTrack("Nope", "", true));
    EXPECT_FALSE(music.SetTrackVolume("Nope", 0.5f, ""));
    EXPECT_FALSE(music.UnloadFile("Nope", ""));
    EXPECT_FALSE(music.PlayTrack("game", "", false));  // names are exact
    EXPECT_FALSE(music.PlayTrack("Game", "other", false));
    EXPECT_EQ(music.FindTrack("Nope", ""), -1);
    EXPECT_EQ(music.FindTrack("Scene", ""), kScene);

    // Play of an unknown track only stops the current one.
    music.Play("Game", 1, false, false, "");
    music.Play("Nope", 1, true, true, "");
    EXPECT_EQ(music.GetTrackState(kGame), State::FadingToStop);
    EXPECT_EQ(music.GetCurrentTrack(), -1);
    std::string group = "stale";
    EXPECT_EQ(music.GetCurrentMusic(group), "");
    EXPECT_EQ(group, "");
    for (i16 i = 1; i < 3; ++i)
        EXPECT_EQ(music.GetTrackState(i), State::Stopped);
    EXPECT_EQ(music.GetTrackState(7), State::Stopped);
    EXPECT_EQ(music.GetMusic(-1), nullptr);
    EXPECT_EQ(logged(), std::vector<std::string>{});
}

TEST_F(MusicTest, TracksAreFoundByGroupAndName)
{
    aMusicManager& music = make();
    EXPECT_TRUE(music.AddTrack(dir / "Game.wav", "a"));
    EXPECT_TRUE(music.AddTrack(dir / "Game.wav", "b"));
    EXPECT_TRUE(music.AddTrack(dir / "Game.wav", "b"));  // a second copy; lookups find the first
    EXPECT_EQ(music.GetTrackCount(), 3);
    EXPECT_EQ(music.FindTrack("Game", "b"), 1);
    music.Play("Game", 1, false, false, "b");
    std::string group;
    EXPECT_EQ(music.GetCurrentMusic(group), "Game");
    EXPECT_EQ(group, "b");
    EXPECT_EQ(music.GetTrackState(1), State::Playing);
    // The same name in another group is another track.
    music.Play("Game", 1, false, false, "a");
    EXPECT_EQ(music.GetTrackState(0), State::Playing);
    EXPECT_EQ(music.GetTrackState(1), State::Stopped);
}

TEST_F(MusicTest, UnloadKeepsTheCurrentTrackRight)
{
    aMusicManager& music = makeWithTracks();
    music.Play("Scene", 1, false, false, "");
    const int sceneVoice = channel(kScene);
    EXPECT_TRUE(music.UnloadFile("Game", ""));
    EXPECT_EQ(music.GetTrackCount(), 2);
    EXPECT_EQ(current(), "Scene");
    EXPECT_EQ(music.GetCurrentTrack(), 1);
    EXPECT_TRUE(music.UnloadFile("Menu", ""));
    EXPECT_EQ(music.GetCurrentTrack(), 0);
    EXPECT_EQ(current(), "Scene");
    EXPECT_TRUE(music.UnloadFile("Scene", ""));
    EXPECT_EQ(music.GetCurrentTrack(), -1);
    EXPECT_EQ(current(), "");
    EXPECT_FALSE(music.Stop(false));
    EXPECT_FALSE(mixer.isPlaying(sceneVoice));
    EXPECT_EQ(mixer.users(), 0);
}

TEST_F(MusicTest, PlaylistNamesTracksAfterTheirFiles)
{
    std::filesystem::create_directories(dir / "Themes");
    writeFile(dir / "Themes/Menu.wav", wavBytes(2000));
    writeFile(dir / "Intro", wavBytes(2000));
    writeFile(dir / "Old.Game.wav", wavBytes(2000));
    writeFile(dir / "Broken.wav", "RIFF that is no sound");
    writeFile(dir / "playlist.txt", "Themes/Menu.wav\r\nIntro\n\nOld.Game.wav\nBroken.wav\nMissing.ogg\n");

    aFileServer files;
    files.setAssign("music", dir.path() + "/");
    aMusicManager& music = make();
    std::vector<std::string> reported;
    music.SetCallback([&reported](const std::string& name) { reported.push_back(name); });
    music.LoadList("music:playlist.txt", "grp");

    EXPECT_EQ(reported, (std::vector<std::string>{"Themes/Menu.wav", "Intro", "Old.Game.wav", "Broken.wav",
                                                  "Missing.ogg"}));
    ASSERT_EQ(music.GetTrackCount(), 3);
    EXPECT_EQ(music.FindTrack("Menu", "grp"), 0);
    EXPECT_EQ(music.FindTrack("Intro", "grp"), 1);
    EXPECT_EQ(music.FindTrack("Old.Game", "grp"), 2);
    EXPECT_EQ(music.FindTrack("Menu", ""), -1);
    const std::string folder = dir.path() + "/";
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "aMusic. Error loading music: " + folder + "Broken.wav",
                            "aMusicManager. Music with name \"" + folder + "Broken.wav\" is invalid!",
                            "file_readFullAndMalloc. Error open file: " + folder + "Missing.ogg",
                            "aMusic. Error loading music: " + folder + "Missing.ogg",
                            "aMusicManager. Music with name \"" + folder + "Missing.ogg\" is invalid!",
                        }));

    // Task keys are built from the file name with its extension and without folders.
    EXPECT_EQ(music.GetNameFromLine("Themes/Menu.ogg"), "Menu.ogg");
    EXPECT_EQ(music.GetNameFromLine("Themes\\Menu.ogg"), "Menu.ogg");
    EXPECT_EQ(music.GetNameFromLine("Intro"), "Intro");
    music.ClearTasks();
    music.AddListToTask("music:playlist.txt", "queued");
    EXPECT_TRUE(music.IsInTask(folder + "Menu.wav"));
    music.LoadAllTasks();
    EXPECT_EQ(music.FindTrack("Menu", "queued"), 3);
    EXPECT_EQ(music.GetTrackCount(), 6);

    // Unloading the playlist hands its lines over; each names its track by the file alone.
    music.UnloadList("music:playlist.txt", "queued");
    EXPECT_EQ(music.GetTrackCount(), 3);
    EXPECT_EQ(music.FindTrack("Menu", "queued"), -1);
    EXPECT_EQ(music.FindTrack("Menu", "grp"), 0);
}

TEST_F(MusicTest, AllVoicesBusy)
{
    aMusicManager& music = makeWithTracks();
    const auto bytes = wavBytes(2000);
    const auto sample = platform::decodeSoundSample(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
    ASSERT_NE(sample, nullptr);
    std::vector<int> fillers;
    while (mixer.voicesPlaying() < mixer.maxVoices()) {
        const int handle = mixer.playSample(sample, true);
        ASSERT_GE(handle, 0);
        fillers.push_back(handle);
    }
    music.Play("Game", 1, false, true, "");
    EXPECT_EQ(music.GetTrackState(kGame), State::FadingIn);
    EXPECT_EQ(channel(kGame), -1);
    steps(music, 60);
    EXPECT_EQ(music.GetTrackState(kGame), State::Playing);
    EXPECT_EQ(logged(), std::vector<std::string>{"aMusic. Max number of channels reached"});
    for (int handle : fillers)
        mixer.stop(handle);
}

TEST(CriticalSectionTest, IsReentrantAndExcludesOtherThreads)
{
    aCriticalSection section;
    std::atomic<bool> entered{false};
    std::thread other;
    {
        aCriticalSection::Guard outer(section);
        aCriticalSection::Guard inner(section);
        other = std::thread([&] {
            aCriticalSection::Guard guard(section);
            entered = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(entered.load());
    }
    other.join();
    EXPECT_TRUE(entered.load());
}

// A music file larger than a track can need is refused before it is read (a sparse file states
// its size and takes no room): the file layer says what it refused, and the track has no stream.
TEST_F(MusicTest, AMusicFileLargerThanATrackCanNeedIsRefusedUnread)
{
    writeFile(dir / "Huge.ogg", "");
    std::filesystem::resize_file(std::filesystem::path(dir / "Huge.ogg"), aMusic::kMaxFileBytes + 1);
    ASSERT_EQ(aMusic::kMaxFileBytes, 128u << 20);
    aMusic track(mixer, dir / "Huge.ogg", 1);
    EXPECT_FALSE(track.isValid());
    const std::string path = dir / "Huge.ogg";
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "file_readFullAndMalloc. File too large: " + path + " (134217729 bytes, limit 134217728)",
                            "file_readFullAndMalloc. Error open file: " + path, "aMusic. Error loading music: " + path}));
}

} // namespace
