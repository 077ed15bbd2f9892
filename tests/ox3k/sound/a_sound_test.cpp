/*
 * Checks single sounds and their clones against a mixer by playing them and reading the result
 * back as voice state, channel numbers, user counts and log lines. Constructing a sound loads its
 * file and counts it as a mixer user. A successful play takes a voice and keeps its channel,
 * through which later level, pause and stop calls reach that voice. Sound time passes only when a
 * test advances the fake clock. The mixer starts with its first user and closes with its last, so
 * the order in which tests create and destroy sounds decides what is logged and what keeps
 * playing.
 */
#include "ox3k/sound/a_sound.h"

#include "ox3k/platform/audio.h"
#include "ox3k/platform/clock.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::AudioMixer;
using testing_support::writeFile;

using testing_support::wavBytes;

// Every test runs a null mixer of its own, moved along by a clock that only the test advances.
class SoundTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so both temporary folders exist by now. The log
    // has to be open before a test creates its first sound, because starting the mixer already
    // writes a line.
    SoundTest()
    {
        a_log_open(logDir / "test.log");
        writeFile(dir / "long.wav", wavBytes(22050, 44100));   // 2 s
        writeFile(dir / "short.wav", wavBytes(22050, 2205));   // 0.1 s
        writeFile(dir / "quarter.wav", wavBytes(44100, 11025)); // 0.25 s
        writeFile(dir / "noise.wav", "RIFF but not a sound at all");
    }
    ~SoundTest() override { a_log_close(); }

    // Runs once the test body has returned, so its local sounds are destroyed, while the mixer
    // member still exists to be asked.
    void TearDown() override
    {
        // Every sound of the test is gone: no user may be left, so the mixer is closed.
        EXPECT_EQ(mixer.users(), 0);
    }

    std::vector<std::string> logged() const { return testing_support::logMessages(logDir / "test.log"); }
    // Reads the whole log again on each call, in written order. The dot in the prefix keeps out
    // lines that begin with "aSoundManager". Mixer start lines stay in, so tests that compare the
    // full list must count one for each start.
    std::vector<std::string> soundLines() const
    {
        std::vector<std::string> out;
        for (const std::string& line : logged()) {
            if (line.rfind("aSound.", 0) == 0)
                out.push_back(line);
        }
        return out;
    }
    // Without a voice behind the channel this records a failure and returns a default state, so
    // the test goes on instead of reading an empty optional.
    platform::VoiceState voice(const aSound& sound)
    {
        const auto state = mixer.query(sound.getChannel());
        EXPECT_TRUE(state.has_value()) << "no voice behind channel " << sound.getChannel();
        return state.value_or(platform::VoiceState{});
    }

    // Members are destroyed in reverse order: the mixer goes while the fake clock is still
    // installed, and the clock outlives the scope object that was given it.
    platform::FakeClock clock;
    platform::ScopedClock useClock{clock};
    const std::unique_ptr<AudioMixer> ownMixer = platform::makeNullAudioMixer();
    AudioMixer& mixer = *ownMixer;
    testing_support::TempDir logDir;
    testing_support::TempDir dir;
    // The null mixer has no device, so each of its starts logs this line. A mixer that closes and
    // is used again logs it again.
    const std::string initFailed = "aSound. Initialization failed, forcing no sound!";
};

TEST_F(SoundTest, VolumeByteIsOwnTimesMasterTruncated)
{
    struct Case {
        float volume, master;
        u8 byte;
        float storedVolume, storedMaster;
    };
    // The byte is volume x master x 255 after each factor is clamped to 0..1. For {0.5, 2} the
    // master becomes 1, and 127.5 is cut to 127.
    const Case cases[] = {
        {0.5f, 0.5f, 63, 0.5f, 0.5f},    // 63.75
        {1, 1, 255, 1, 1},
        {0.3f, 1, 76, 0.3f, 1},          // 76.5
        {0.2f, 1, 51, 0.2f, 1},
        {0, 1, 0, 0, 1},
        {1.5f, 1, 255, 1, 1},            // clamped
        {-0.2f, 1, 0, 0, 1},
        {0.5f, 2, 127, 0.5f, 1},
        {1, -1, 0, 1, 0},
    };
    aSound sound(mixer, dir / "long.wav", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " x " << c.master);
        // Set while idle: stored, then applied by the next play.
        sound.stop();
        sound.setMasterVolume(c.master);
        sound.setVolume(c.volume);
        EXPECT_FLOAT_EQ(sound.getVolume(), c.storedVolume);
        EXPECT_FLOAT_EQ(sound.getMasterVolume(), c.storedMaster);
        sound.play();
        EXPECT_EQ(voice(sound).volume, c.byte);
        // Set while playing: sent to the voice at once.
        sound.setMasterVolume(1);
        sound.setVolume(1);
        // Both levels are back at full first, so the last check of the loop cannot pass on the
        // byte left by the idle half.
        ASSERT_EQ(voice(sound).volume, 255);
        sound.setMasterVolume(c.master);
        sound.setVolume(c.volume);
        EXPECT_EQ(voice(sound).volume, c.byte);
    }
}

TEST_F(SoundTest, PanByteIsCentrePlus127TimesPan)
{
    struct Case {
        float pan;
        u8 byte;
        float stored;
    };
    // The offset from 128 is cut towards zero: 127 x 0.5 = 63.5 counts as 63, giving 191 on the
    // right and 65 on the left. The range is therefore 1..255, even around the centre, and 0 is
    // not reached.
    const Case cases[] = {
        {0, 128, 0}, {0.5f, 191, 0.5f}, {-0.5f, 65, -0.5f}, {1, 255, 1}, {-1, 1, -1},
        {7, 255, 1}, {-7, 1, -1},
    };
    aSound sound(mixer, dir / "long.wav", 1);
    sound.play();
    EXPECT_EQ(voice(sound).pan, 128);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        sound.setPan(c.pan);
        EXPECT_FLOAT_EQ(sound.getPan(), c.stored);
        EXPECT_EQ(voice(sound).pan, c.byte);
    }
}

TEST_F(SoundTest, PlayStoresGivenLevelsAndKeepsOnlyTheKeepValues)
{
    aSound sound(mixer, dir / "long.wav", 0.8f);
    sound.play(true, 0.2f, -1);  // -1 is full left, not "keep"
    EXPECT_FLOAT_EQ(sound.getVolume(), 0.2f);
    EXPECT_FLOAT_EQ(sound.getPan(), -1);
    platform::VoiceState state = voice(sound);
    EXPECT_EQ(state.volume, 51);
    EXPECT_EQ(state.pan, 1);
    EXPECT_TRUE(state.loop);
    EXPECT_FALSE(state.paused);

    // The keep values differ: -1 for the volume, but -2 for the pan, where -1 is a real position.
    // The loop flag has no keep value and is replaced by each play.
    sound.play(false, -1, -2);
    state = voice(sound);
    EXPECT_EQ(state.volume, 51);
    EXPECT_EQ(state.pan, 1);
    EXPECT_FALSE(state.loop);

    sound.play(false, 3, 0.5f);  // stored as given, applied clamped
    EXPECT_FLOAT_EQ(sound.getVolume(), 1);
    EXPECT_EQ(voice(sound).volume, 255);
    EXPECT_EQ(voice(sound).pan, 191);
}

TEST_F(SoundTest, PlayingAgainRestartsOnOneVoice)
{
    aSound sound(mixer, dir / "long.wav", 1);
    sound.play();
    const int first = sound.getChannel();
    ASSERT_GE(first, 0);
    clock.advanceMs(1500);
    sound.play();
    const int second = sound.getChannel();
    ASSERT_GE(second, 0);
    // Each start gets a new channel number, so the old number reports nothing playing even though
    // the sound itself plays on.
    EXPECT_NE(first, second);
    EXPECT_FALSE(mixer.isPlaying(first));
    EXPECT_EQ(mixer.voicesPlaying(), 1);
    // From its start again: 1.5 s later the 2 s sound still plays.
    clock.advanceMs(1500);
    // Had the second play carried on from 1.5 s, the sound would have ended 0.5 s into this wait.
    EXPECT_TRUE(sound.isPlaying());
    // Now 2.1 s after the restart, just past the 2 s length.
    clock.advanceMs(600);
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(SoundTest, EndsUnderTheNullOutputUnlessLooped)
{
    aSound once(mixer, dir / "short.wav", 1);
    aSound looped(mixer, dir / "short.wav", 1);
    EXPECT_FALSE(once.isPlaying());
    once.play();
    looped.play(true);
    EXPECT_TRUE(once.isPlaying());
    clock.advanceMs(50);
    EXPECT_TRUE(once.isPlaying());
    // 150 ms in all, past the 0.1 s length. The looped sound has wrapped round by then and goes
    // on.
    clock.advanceMs(100);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_GE(once.getChannel(), 0);  // an ended voice keeps its handle until the next play or stop
    clock.advanceMs(1000);
    EXPECT_TRUE(looped.isPlaying());
    looped.stop();
    // Unlike running out, stop clears the channel, so -1 means no voice is held, not merely that
    // the sound is silent.
    EXPECT_EQ(looped.getChannel(), -1);
    EXPECT_FALSE(looped.isPlaying());
}

TEST_F(SoundTest, AStaleChannelNeverTouchesTheNextSoundOfItsVoice)
{
    aSound ended(mixer, dir / "short.wav", 1);
    ended.play();
    clock.advanceMs(200);
    ASSERT_FALSE(ended.isPlaying());
    const int stale = ended.getChannel();
    ASSERT_GE(stale, 0);

    // Plenty of new sounds, so one of them surely takes the ended voice over.
    std::vector<std::unique_ptr<aSound>> others;
    // The clones are made before the levels of the ended sound change, so they start at full
    // volume and centre pan. They loop so that none can end during the checks.
    for (int i = 0; i < 8; ++i) {
        others.push_back(std::make_unique<aSound>(ended));
        others.back()->play(true);
    }
    // Each of these calls goes through the stale channel. If that number named a voice and not one
    // particular start of it, a clone that took the voice over would be muted, moved, paused or
    // stopped.
    ended.setVolume(0);
    ended.setMasterVolume(0);
    ended.setPan(-1);
    ended.pause(true);
    EXPECT_FALSE(ended.isPlaying());
    ended.stop();
    EXPECT_EQ(ended.getChannel(), -1);
    for (const auto& other : others) {
        const platform::VoiceState state = voice(*other);
        EXPECT_TRUE(state.playing);
        EXPECT_FALSE(state.paused);
        EXPECT_EQ(state.volume, 255);
        EXPECT_EQ(state.pan, 128);
    }
    EXPECT_EQ(mixer.voicesPlaying(), 8);
}

TEST_F(SoundTest, PauseHoldsAPlayingVoiceOnly)
{
    aSound sound(mixer, dir / "short.wav", 1);
    sound.pause(true);  // no voice: nothing
    EXPECT_EQ(sound.getChannel(), -1);
    sound.play();
    sound.pause(true);
    EXPECT_TRUE(voice(sound).paused);
    // Five times the length of the sound, so it would have ended long ago had the pause not held
    // it.
    clock.advanceMs(500);  // a paused voice keeps its place and counts as playing
    EXPECT_TRUE(sound.isPlaying());
    sound.pause(false);
    EXPECT_FALSE(voice(sound).paused);
    // The pause came before any time had passed, so the full 0.1 s was still to play and 200 ms is
    // enough to end it.
    clock.advanceMs(200);
    EXPECT_FALSE(sound.isPlaying());
    sound.pause(true);  // ended: nothing to pause
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(SoundTest, NoVoiceLeftLogsAndStaysSilent)
{
    aSound source(mixer, dir / "long.wav", 1);
    std::vector<std::unique_ptr<aSound>> clones;
    // Looping clones hold their voices for good, so the mixer is full when the source asks for
    // one. The source has not played yet and has no voice of its own to give back.
    for (int i = 0; i < mixer.maxVoices(); ++i) {
        clones.push_back(std::make_unique<aSound>(source));
        clones.back()->play(true);
        ASSERT_GE(clones.back()->getChannel(), 0) << i;
    }
    EXPECT_EQ(mixer.voicesPlaying(), mixer.maxVoices());
    source.play();
    EXPECT_EQ(source.getChannel(), -1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(soundLines(), (std::vector<std::string>{initFailed, "aSound. Max number of channels reached"}));

    // A busy sound played again frees its own voice first, so it gets one.
    clones.front()->play();
    EXPECT_TRUE(clones.front()->isPlaying());
    // Still the start line and one refusal: the replay of the busy clone logged nothing.
    EXPECT_EQ(soundLines().size(), 2u);
}

TEST_F(SoundTest, LengthIsFramesOverTheFilesOwnRate)
{
    aSound two(mixer, dir / "long.wav", 1);
    aSound quarter(mixer, dir / "quarter.wav", 1);
    aSound missing(mixer, dir / "missing.wav", 1);
    // 44100 frames at 22050 Hz make 2 s. Dividing by a fixed 44100 would give 1 s here and still
    // pass for the quarter second file, which is why the two rates differ.
    EXPECT_FLOAT_EQ(two.getLength(), 2.0f);
    EXPECT_FLOAT_EQ(quarter.getLength(), 0.25f);
    EXPECT_FLOAT_EQ(aSound(two).getLength(), 2.0f);
    EXPECT_EQ(missing.getLength(), 0);
}

TEST_F(SoundTest, FailedLoadsLogAndStaySilent)
{
    for (const char* name : {"missing.wav", "noise.wav"}) {
        SCOPED_TRACE(name);
        const std::string path = dir / name;
        // The sound and its clone are the only users, so the mixer closes at the end of each round
        // and starts again in the next. That is why the start line appears twice below.
        aSound sound(mixer, path, 1);
        // A failed load leaves a null handle, but the sound still owns its sample record and still
        // counts as a user.
        EXPECT_EQ(sound.getSample()->handle, nullptr);
        EXPECT_TRUE(sound.getSample()->owner);
        sound.play(true, 0.5f, 0.5f);
        EXPECT_EQ(sound.getChannel(), -1);
        EXPECT_FALSE(sound.isPlaying());
        // The levels given to play are stored even though no voice was started.
        EXPECT_FLOAT_EQ(sound.getVolume(), 0.5f);
        sound.pause(true);
        sound.setVolume(1);
        sound.stop();
        // The clone takes over the null handle without trying the file again, so no second error
        // line appears.
        aSound clone(sound);
        clone.play();
        EXPECT_FALSE(clone.isPlaying());
        EXPECT_EQ(mixer.voicesPlaying(), 0);
        const auto lines = soundLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "aSound. Error loading sound: " + path);
    }
    EXPECT_EQ(soundLines(), (std::vector<std::string>{initFailed, "aSound. Error loading sound: " + (dir / "missing.wav"),
                                initFailed, "aSound. Error loading sound: " + (dir / "noise.wav")}));
}

TEST_F(SoundTest, UserCountStartsAndClosesTheMixer)
{
    EXPECT_EQ(mixer.users(), 0);
    auto sound = std::make_unique<aSound>(mixer, dir / "long.wav", 1);
    EXPECT_EQ(mixer.users(), 1);
    EXPECT_FALSE(mixer.hasDevice());
    auto clone = std::make_unique<aSound>(*sound);
    EXPECT_EQ(mixer.users(), 2);
    EXPECT_FALSE(clone->getSample()->owner);
    EXPECT_EQ(&clone->getSample()->mixer, &mixer);
    EXPECT_EQ(clone->getSample()->handle, sound->getSample()->handle);
    // This extra user keeps the mixer open after both sounds are gone, which separates destroying
    // a sound from closing the mixer.
    mixer.addUser();  // a music stream
    sound->play(true);
    // Kept in a local because the sound that knows the channel is destroyed on the next line.
    const int looping = sound->getChannel();
    sound.reset();
    clone.reset();
    EXPECT_EQ(mixer.users(), 1);
    EXPECT_TRUE(mixer.isPlaying(looping));  // a destroyed sound plays on while the mixer runs
    mixer.removeUser();
    EXPECT_EQ(mixer.users(), 0);
    EXPECT_FALSE(mixer.isPlaying(looping));  // the last user closed the mixer

    aSound again(mixer, dir / "short.wav", 1);
    again.play();
    EXPECT_TRUE(again.isPlaying());
    // One start per run of users, each without a device.
    EXPECT_EQ(soundLines(), (std::vector<std::string>{initFailed, initFailed}));
}

// The SDL mixer logs its start only when no device opens; its sounds play either way.
TEST_F(SoundTest, TheSdlMixerLogsAStartWithoutADevice)
{
    struct Case {
        const char* driver;
        bool device;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"dummy", true, {}},
        {"ox3k_no_such_driver", false, {initFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        testing_support::ScopedEnv driver("SDL_AUDIODRIVER", std::string(c.driver));
        const auto sdl = platform::makeSdlAudioMixer();
        // All cases write to one log, so the lines already there are counted and later dropped,
        // leaving those of this mixer.
        const std::size_t before = soundLines().size();
        {
            aSound sound(*sdl, dir / "long.wav", 1);
            EXPECT_EQ(sdl->hasDevice(), c.device);
            sound.play();
            EXPECT_TRUE(sound.isPlaying());
        }
        EXPECT_EQ(sdl->users(), 0);
        std::vector<std::string> lines = soundLines();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(SoundTest, ClonesShareTheSampleButNotTheVoice)
{
    aSound source(mixer, dir / "long.wav", 0.5f);
    source.setPan(0.5f);
    source.setMasterVolume(0.5f);
    auto a = std::make_unique<aSound>(source);
    auto b = std::make_unique<aSound>(source);
    EXPECT_FLOAT_EQ(a->getVolume(), 0.5f);
    EXPECT_FLOAT_EQ(a->getMasterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(a->getPan(), 0.5f);
    EXPECT_EQ(a->getChannel(), -1);
    a->play();
    // The given volume of 1 is still scaled by the copied master: 1 x 0.5 x 255 gives 127, while
    // the other clone gets 0.5 x 0.5 x 255, cut to 63.
    b->play(false, 1, -1);
    EXPECT_NE(a->getChannel(), b->getChannel());
    EXPECT_EQ(mixer.voicesPlaying(), 2);
    EXPECT_EQ(voice(*a).volume, 63);
    EXPECT_EQ(voice(*a).pan, 191);
    EXPECT_EQ(voice(*b).volume, 127);
    EXPECT_EQ(voice(*b).pan, 1);
    EXPECT_EQ(source.getChannel(), -1);
    EXPECT_FLOAT_EQ(source.getVolume(), 0.5f);

    // A clone destroyed while it plays sounds on; the source keeps its sample.
    const int channelOfA = a->getChannel();
    a.reset();
    b.reset();
    // The source is still a user, so the mixer stays open and the voice outlives its clone.
    EXPECT_TRUE(mixer.isPlaying(channelOfA));
    ASSERT_NE(source.getSample()->handle, nullptr);
    source.play();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(SoundTest, AClonePlaysOnItsSourcesMixer)
{
    const auto other = platform::makeNullAudioMixer();
    {
        aSound source(*other, dir / "long.wav", 1);
        // No mixer is passed: the clone takes it from its source, so the fixture's own mixer must
        // stay at zero users and voices.
        aSound clone(source);
        clone.play();
        EXPECT_EQ(other->users(), 2);
        EXPECT_EQ(other->voicesPlaying(), 1);
        EXPECT_TRUE(other->isPlaying(clone.getChannel()));
        EXPECT_EQ(mixer.users(), 0);
        EXPECT_EQ(mixer.voicesPlaying(), 0);
    }
    EXPECT_EQ(other->users(), 0);
}

TEST_F(SoundTest, ACloneOutlivesItsSourceAndStillPlays)
{
    auto source = std::make_unique<aSound>(mixer, dir / "short.wav", 1);
    // A weak reference watches the sample without keeping it alive, so the last check can tell
    // whether everyone has let go.
    const std::weak_ptr<const platform::SoundSample> sample = source->getSample()->handle;
    auto clone = std::make_unique<aSound>(*source);
    clone->play();
    source.reset();
    EXPECT_EQ(mixer.users(), 1);
    EXPECT_FALSE(sample.expired());
    EXPECT_TRUE(clone->isPlaying());
    clock.advanceMs(200);
    EXPECT_FALSE(clone->isPlaying());
    // The first voice has ended and the source is gone, so this play can only work from the
    // clone's reference. It loops so that a voice is still holding the sample when the clone is
    // destroyed.
    clone->play(true);  // the whole sample again, from the clone's own reference
    EXPECT_TRUE(clone->isPlaying());
    EXPECT_FLOAT_EQ(clone->getLength(), 0.1f);
    clock.advanceMs(1000);
    EXPECT_TRUE(clone->isPlaying());
    // The last user closes the mixer, which lets go of the voice's sample too: nothing is leaked.
    clone.reset();
    EXPECT_TRUE(sample.expired());
}

} // namespace
