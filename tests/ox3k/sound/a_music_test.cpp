#include "ox3k/sound/a_music.h"

#include "ox3k/platform/audio.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

    // A manager whose fade thread sees the application paused until the test says otherwise,
    // so that fades move only by FadeStep calls of the test.
    aMusicManager& make()
    {
        manager = std::make_unique<aMusicManager>(mixer, [this] { return appPaused.load(); });
        return *manager;
    }
    // Adds the three tracks Game, Menu and Scene (indices 0, 1, 2) in the empty group.
    aMusicManager& makeWithTracks()
    {
        aMusicManager& music = make();
        for (const char* name : {"Game.wav", "Menu.wav", "Scene.wav"})
            EXPECT_TRUE(music.AddTrack(dir / name, ""));
        return music;
    }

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

    // A null mixer, the same on every machine; the first stream's start logs that it has no
    // device.
    const std::unique_ptr<AudioMixer> ownMixer = platform::makeNullAudioMixer();
    AudioMixer& mixer = *ownMixer;
    const std::string initFailed = "aSound. Initialization failed, forcing no sound!";
    std::atomic<bool> appPaused{true};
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

TEST_F(MusicTest, FadesStandStillWhileTheApplicationIsPaused)
{
    aMusicManager& music = makeWithTracks();
    music.Play("Menu", 1, false, true, "");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_FLOAT_EQ(music.GetFadeLevel(kMenu), 0);

    const auto start = std::chrono::steady_clock::now();
    appPaused = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const float moving = music.GetFadeLevel(kMenu);
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(moving, 0.0f);
    // At most 0.02 per tick of at least 20 ms.
    EXPECT_LE(moving, 0.02f * (static_cast<float>(elapsedMs) / 20.0f + 1.0f));

    appPaused = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // a step under way ends
    const float held = music.GetFadeLevel(kMenu);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_FLOAT_EQ(music.GetFadeLevel(kMenu), held);
    EXPECT_EQ(music.GetTrackState(kMenu), State::FadingIn);
}

TEST_F(MusicTest, TheFadeThreadFinishesAFade)
{
    appPaused = false;
    aMusicManager& music = makeWithTracks();
    music.Play("Game", 1, false, true, "");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (music.GetTrackState(kGame) != State::Playing && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(music.GetTrackState(kGame), State::Playing);
    EXPECT_EQ(voiceVolume(kGame), 255);
}

TEST_F(MusicTest, DestroyingTheManagerDuringAFadeEndsTheThreadAndClosesEveryStream)
{
    appPaused = false;
    const int usersBefore = mixer.users();
    aMusicManager& music = makeWithTracks();
    EXPECT_EQ(mixer.users(), usersBefore + 3);
    music.Play("Game", 1, false, false, "");
    music.Play("Menu", 1, true, true, "");
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ASSERT_EQ(music.GetTrackState(kGame), State::FadingToStop);
    const int voices[] = {channel(kGame), channel(kMenu)};

    const auto start = std::chrono::steady_clock::now();
    manager.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::milliseconds(100));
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

} // namespace
