#include "ox3k/sound/a_sound_manager.h"

#include "ox3k/platform/audio.h"
#include "ox3k/platform/clock.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::AudioMixer;
using testing_support::writeFile;

using testing_support::wavBytes;

// A null mixer, moved along by a clock that only the test advances. The sound files are 2 s WAV
// images under the names of the lists.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest()
    {
        a_log_open(logDir / "test.log");
        for (const char* name : {"click.ogg", "click.wav", "a.b.ogg", "big door.ogg", "fx.ogg", "menu.ogg", "wind.ogg"})
            writeFile(dir / name, wavBytes(22050, 44100));
        sounds.SetCallback([this](const std::string& name) { loadedNames.push_back(name); });
    }
    ~SoundManagerTest() override { a_log_close(); }

    // The log lines of the sound classes (the file layer's are left out).
    std::vector<std::string> soundLines() const
    {
        std::vector<std::string> out;
        for (const std::string& line : testing_support::logMessages(logDir / "test.log")) {
            if (line.rfind("aSound", 0) == 0 && line != initFailed)
                out.push_back(line);
        }
        return out;
    }
    aSound& load(const std::string& line, const std::string& group)
    {
        sounds.LoadFile(folder, line, group);
        aSound* sound = sounds.GetSound(line.substr(0, line.find('.')), group);
        EXPECT_NE(sound, nullptr) << line;
        return *sound;
    }

    platform::FakeClock clock;
    platform::ScopedClock useClock{clock};
    const std::unique_ptr<AudioMixer> ownMixer = platform::makeNullAudioMixer();
    AudioMixer& mixer = *ownMixer;
    testing_support::TempDir logDir;
    testing_support::TempDir dir;
    const std::string folder = dir.path() + "/";
    const std::string initFailed = "aSound. Initialization failed, forcing no sound!";
    std::vector<std::string> loadedNames;
    aSoundManager sounds{mixer};  // last: its sounds go before the mixer and the clock
};

// One list line, loaded into an empty manager.
TEST_F(SoundManagerTest, LineForms)
{
    struct Case {
        const char* line;
        const char* group;
        const char* name;  // "" for an error line
        const char* file;
        float volume;
    };
    const Case cases[] = {
        {"click.ogg 0.5", "", "click", "click.ogg", 0.5f},
        {"click.ogg 0.5", "Menu", "click", "click.ogg", 0.5f},
        {"a.b.ogg 1", "", "a", "a.b.ogg", 1},              // the first '.' ends the name
        {"big door.ogg 1", "", "big door", "big door.ogg", 1},
        {"click.ogg 0.5 loud", "", "click", "click.ogg", 0.5f},
        {"click.ogg     0.25", "G", "click", "click.ogg", 0.25f},
        {"click.ogg loud", "", "click", "click.ogg", 0},    // no number: volume 0
        {"click.ogg 0.5e0x", "", "click", "click.ogg", 0.5f},
        {"click.ogg", "", "", "", 0},                       // no blank after the '.'
        {"click.ogg   ", "", "", "", 0},                    // nothing after the blanks
        {"click 0.5", "", "", "", 0},                       // no '.'
        {"click.ogg\t0.5", "", "", "", 0},                  // a tab is no blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.line << "\" in \"" << c.group << '"');
        loadedNames.clear();
        const std::size_t before = soundLines().size();
        {
            aSoundManager manager(mixer);
            manager.SetCallback([this](const std::string& name) { loadedNames.push_back(name); });
            manager.LoadFile(folder, c.line, c.group);
            std::vector<std::string> logged = soundLines();
            logged.erase(logged.begin(), logged.begin() + static_cast<std::ptrdiff_t>(before));
            if (*c.name == 0) {
                EXPECT_EQ(logged, std::vector<std::string>{std::string("aSoundManager. Error in line: ") + c.line});
                EXPECT_TRUE(loadedNames.empty());
                EXPECT_EQ(mixer.users(), 0);
                continue;
            }
            EXPECT_TRUE(logged.empty()) << logged.front();
            EXPECT_EQ(loadedNames, std::vector<std::string>{c.file});
            ASSERT_TRUE(manager.HasSound(c.name, c.group));
            EXPECT_EQ(manager.HasSound(c.name, ""), *c.group == 0);  // found in its own group only
            aSound* sound = manager.GetSound(c.name, c.group);
            ASSERT_NE(sound, nullptr);
            EXPECT_FLOAT_EQ(sound->getVolume(), c.volume);
            EXPECT_FLOAT_EQ(sound->getLength(), 2.0f);  // loaded from folder + file
        }
    }
}

TEST_F(SoundManagerTest, NameFromLineIsTheFilePart)
{
    struct Case {
        const char* line;
        const char* name;  // "" for a bad line
    };
    const Case cases[] = {
        {"click.ogg 0.5", "click.ogg"},
        {"a.b.ogg 1", "a.b.ogg"},
        {"big door.ogg 1", "big door.ogg"},
        {"click.ogg ", "click.ogg"},  // the volume is not looked at
        {"click.ogg", ""},
        {"click 0.5", ""},
        {"50%s%n off", ""},  // logged as plain text, never as a format
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::size_t before = soundLines().size();
        EXPECT_EQ(sounds.GetNameFromLine(c.line), c.name);
        const std::vector<std::string> logged = soundLines();
        if (*c.name != 0) {
            EXPECT_EQ(logged.size(), before);
        } else {
            ASSERT_EQ(logged.size(), before + 1);
            EXPECT_EQ(logged.back(), std::string("aSoundManager: Error in line: ") + c.line);
        }
    }
}

TEST_F(SoundManagerTest, AKeyLoadedAlreadyKeepsTheFirstSound)
{
    sounds.LoadFile(folder, "click.ogg 0.5", "Menu");
    sounds.LoadFile(folder, "click.ogg 0.9", "Menu");
    sounds.LoadFile(folder, "click.wav 1", "Menu");
    sounds.LoadFile(folder, "click.ogg 0.7", "");  // another group: another key
    EXPECT_EQ(soundLines(), (std::vector<std::string>{"aSoundManager. Sound with name \"click.ogg\" already loaded!",
                                "aSoundManager. Sound with name \"click.wav\" already loaded!"}));
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"click.ogg", "click.ogg"}));
    EXPECT_FLOAT_EQ(sounds.GetSound("click", "Menu")->getVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sounds.GetSound("click")->getVolume(), 0.7f);
    EXPECT_EQ(mixer.users(), 2);
    EXPECT_EQ(sounds.GetCount(), 2u);  // one per key
}

TEST_F(SoundManagerTest, MissingSoundsAreLoggedByKey)
{
    load("click.ogg 0.5", "Menu");
    EXPECT_EQ(sounds.GetSound("click"), nullptr);
    EXPECT_EQ(sounds.GetSound("x", "Menu"), nullptr);
    EXPECT_FALSE(sounds.HasSound("click"));
    EXPECT_EQ(soundLines(), (std::vector<std::string>{"aSoundManager. Cannot find sound \"click\"",
                                "aSoundManager. Cannot find sound \"x:Menu\""}));
}

TEST_F(SoundManagerTest, AFileThatDoesNotLoadIsStoredAndSilent)
{
    sounds.LoadFile(folder, "gone.ogg 1", "");
    EXPECT_EQ(soundLines(), std::vector<std::string>{"aSound. Error loading sound: " + folder + "gone.ogg"});
    EXPECT_EQ(loadedNames, std::vector<std::string>{"gone.ogg"});
    aSound* sound = sounds.GetSound("gone");
    ASSERT_NE(sound, nullptr);
    sound->play();
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(SoundManagerTest, UnloadFileFindsTheKeyOfTheLine)
{
    aSound& click = load("click.ogg 0.5", "Menu");
    aSound* clone = sounds.CloneSound(&click, 0);
    load("fx.ogg 1", "");
    EXPECT_FALSE(sounds.UnloadFile("click.ogg 0.5", ""));
    EXPECT_TRUE(sounds.UnloadFile("click.ogg 0.5", "Menu"));
    EXPECT_FALSE(sounds.HasSound("click", "Menu"));
    EXPECT_FALSE(sounds.UnloadFile("click.ogg 0.5", "Menu"));
    EXPECT_TRUE(sounds.UnloadFile("fx", ""));  // without a '.', the whole line is the key
    EXPECT_TRUE(soundLines().empty());

    // The clone of the unloaded sound is untouched and plays its own copy of the sample on.
    clone->play(true);
    EXPECT_TRUE(clone->isPlaying());
    EXPECT_FLOAT_EQ(clone->getLength(), 2.0f);
    clock.advanceMs(5000);
    EXPECT_TRUE(clone->isPlaying());
    EXPECT_TRUE(sounds.ReleaseClone(clone));
    EXPECT_EQ(mixer.users(), 0);
}

TEST_F(SoundManagerTest, VolumesReachTheirGroups)
{
    aSound& fx = load("fx.ogg 0.5", "");
    aSound& menu = load("menu.ogg 1", "Menu");
    aSound& wind = load("wind.ogg 0.8", "~Ambients~");
    aSound stray(mixer, folder + "click.ogg", 1);
    aSound* ambientClone = sounds.CloneSound(&wind, 0);
    aSound* widgetClone = sounds.CloneSound(&fx, 1);
    aSound* strayClone = sounds.CloneSound(&stray, 0);  // not stored: empty name and group
    const std::vector<aSound*> all{&fx, &menu, &wind, ambientClone, widgetClone, strayClone};
    auto masters = [&all] {
        std::vector<float> out;
        for (aSound* sound : all)
            out.push_back(sound->getMasterVolume());
        return out;
    };

    sounds.SetVolume(1.5f);
    sounds.SetVolume(-0.1f);
    sounds.SetGroupVolume(2, "~Ambients~");
    EXPECT_EQ(masters(), std::vector<float>(all.size(), 1.0f));
    EXPECT_EQ(soundLines(), (std::vector<std::string>{"aSoundManager. Invalid volume value 1.500000",
                                "aSoundManager. Invalid volume value -0.100000",
                                "aSoundManager. Invalid volume value 2.000000"}));

    sounds.SetGroupVolume(0.2f, "~Ambients~");
    EXPECT_EQ(masters(), (std::vector<float>{1, 1, 0.2f, 0.2f, 1, 1}));
    sounds.SetGroupVolume(0.4f, "");
    EXPECT_EQ(masters(), (std::vector<float>{0.4f, 1, 0.2f, 0.2f, 0.4f, 0.4f}));
    sounds.SetGroupVolume(0.6f, "Menu");
    EXPECT_EQ(masters(), (std::vector<float>{0.4f, 0.6f, 0.2f, 0.2f, 0.4f, 0.4f}));
    EXPECT_FLOAT_EQ(stray.getMasterVolume(), 1);  // the manager does not know it

    // A new clone starts with its source's levels.
    aSound* late = sounds.CloneSound(&wind, 0);
    EXPECT_FLOAT_EQ(late->getMasterVolume(), 0.2f);
    EXPECT_FLOAT_EQ(late->getVolume(), 0.8f);
    late->play();
    EXPECT_EQ(mixer.query(late->getChannel())->volume, 40);  // trunc(0.8 x 0.2 x 255)

    wind.play(true);
    sounds.SetVolume(0);
    for (aSound* sound : all)
        EXPECT_EQ(sound->getMasterVolume(), 0);
    EXPECT_EQ(late->getMasterVolume(), 0);
    EXPECT_EQ(mixer.query(wind.getChannel())->volume, 0);
    EXPECT_EQ(mixer.query(late->getChannel())->volume, 0);
    EXPECT_TRUE(wind.isPlaying());  // silenced, not stopped
}

TEST_F(SoundManagerTest, StopAllSparesClonesKeptByTheirFlag)
{
    aSound& fx = load("fx.ogg 1", "");
    aSound& wind = load("wind.ogg 1", "~Ambients~");
    aSound* ambientClone = sounds.CloneSound(&wind, 0);
    aSound* widgetClone = sounds.CloneSound(&fx, 1);
    aSound* otherKept = sounds.CloneSound(&fx, -1);  // any non-zero flag keeps
    for (aSound* sound : {&fx, &wind, ambientClone, widgetClone, otherKept})
        sound->play(true);
    EXPECT_EQ(mixer.voicesPlaying(), 5);
    sounds.StopAll();
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_FALSE(wind.isPlaying());
    EXPECT_FALSE(ambientClone->isPlaying());
    EXPECT_TRUE(widgetClone->isPlaying());
    EXPECT_TRUE(otherKept->isPlaying());
    EXPECT_EQ(mixer.voicesPlaying(), 2);
}

TEST_F(SoundManagerTest, ClonesAndTheirRegistry)
{
    aSound& click = load("click.ogg 0.5", "Menu");
    aSound stray(mixer, folder + "fx.ogg", 1);

    EXPECT_EQ(sounds.CloneSound(nullptr, 1), nullptr);
    EXPECT_EQ(soundLines(), std::vector<std::string>{"aSoundManager. Cannot clone NULL sound"});

    std::string name = "unchanged", group = "unchanged";
    EXPECT_TRUE(sounds.FindSoundName(&click, name, group));
    EXPECT_EQ(name, "click");
    EXPECT_EQ(group, "Menu");
    name = group = "unchanged";
    EXPECT_FALSE(sounds.FindSoundName(&stray, name, group));
    EXPECT_EQ(name, "unchanged");
    EXPECT_EQ(group, "unchanged");

    aSound* clone = sounds.CloneSound(&click, 1);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, &click);
    EXPECT_FALSE(clone->getSample()->owner);
    EXPECT_EQ(clone->getSample()->handle, click.getSample()->handle);
    EXPECT_FALSE(sounds.FindSoundName(clone, name, group));  // clones are not in the store
    sounds.SetGroupVolume(0.5f, "Menu");
    EXPECT_FLOAT_EQ(clone->getMasterVolume(), 0.5f);  // registered under its source's group

    EXPECT_FALSE(sounds.ReleaseClone(nullptr));
    EXPECT_FALSE(sounds.ReleaseClone(&click));  // a stored sound is no clone
    EXPECT_FALSE(sounds.ReleaseClone(&stray));
    EXPECT_TRUE(sounds.HasSound("click", "Menu"));
    click.play();
    EXPECT_TRUE(click.isPlaying());
    EXPECT_EQ(mixer.users(), 3);
    EXPECT_TRUE(sounds.ReleaseClone(clone));
    EXPECT_EQ(mixer.users(), 2);
    EXPECT_EQ(soundLines().size(), 1u);
}

TEST_F(SoundManagerTest, SplitNameGroup)
{
    struct Case {
        const char* key;
        const char* name;
        const char* group;
    };
    const Case cases[] = {
        {"click", "click", ""}, {"click:Menu", "click", "Menu"}, {"a:b:c", "a", "b:c"},
        {":G", "", "G"}, {"x:", "x", ""}, {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string name = "old", group = "old";
        a_split_name_group(c.key, name, group);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(group, c.group);
    }
}

TEST_F(SoundManagerTest, ListsLoadThroughTheBase)
{
    std::filesystem::create_directories(dir / "sounds");
    writeFile(dir / "sounds/click.ogg", wavBytes(22050, 22050));
    writeFile(dir / "sounds/big door.ogg", wavBytes(11025, 22050));
    const std::string list = dir / "sounds/_sounds.list";
    writeFile(list, "click.ogg 0.5\r\nbig door.ogg 1 loud\r\n");
    const std::string soundFolder = dir / "sounds/";

    std::vector<std::string> names;
    sounds.GetListNames(list, names);
    EXPECT_EQ(names, (std::vector<std::string>{soundFolder + "click.ogg", soundFolder + "big door.ogg"}));

    sounds.AddListToTask(list, "Menu");
    EXPECT_TRUE(sounds.IsInTask(soundFolder + "click.ogg"));
    sounds.LoadAllTasks();
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"click.ogg", "big door.ogg"}));
    ASSERT_TRUE(sounds.HasSound("big door", "Menu"));
    EXPECT_FLOAT_EQ(sounds.GetSound("click", "Menu")->getLength(), 1.0f);
    EXPECT_FLOAT_EQ(sounds.GetSound("big door", "Menu")->getLength(), 2.0f);

    sounds.UnloadList(list, "Menu");
    EXPECT_FALSE(sounds.HasSound("click", "Menu"));
    EXPECT_FALSE(sounds.HasSound("big door", "Menu"));
    sounds.LoadList(list, "");
    EXPECT_TRUE(sounds.HasSound("click"));
    EXPECT_FLOAT_EQ(sounds.GetSound("big door")->getVolume(), 1);
    EXPECT_TRUE(soundLines().empty());
}

// A manager whose every piece of a stepped run takes 10 ms of the fake clock, and that counts
// them.
class TimedPiecesManager : public aSoundManager {
public:
    TimedPiecesManager(AudioMixer& mixer, platform::FakeClock& clock)
        : aSoundManager(mixer)
        , m_clock(clock)
    {
    }
    int pieces = 0;

protected:
    bool LoadFilePiece(const Task& task, float& share) override
    {
        ++pieces;
        m_clock.advanceMs(10);
        return aSoundManager::LoadFilePiece(task, share);
    }

private:
    platform::FakeClock& m_clock;
};

// A stepped run decodes a long sound a piece at a time over several steps, none past its budget
// by more than one piece: it ends with the sample of a whole load, the weight counted in shares
// that add up to the file's, the files between taking their own steps; a file that does not
// load, in the middle of the queue, fails with its log line and the run goes on.
TEST_F(SoundManagerTest, AStepRunLoadsLongSoundsInPiecesOverSeveralSteps)
{
    // 8 s at 22050 Hz: 352800 frames at the mix rate, in pieces of kPieceFrames (the last
    // one finds the end).
    constexpr std::size_t kLongFrames = 8 * 44100;
    constexpr int kLongPieces = static_cast<int>(kLongFrames / aSoundManager::kPieceFrames) + 1;
    writeFile(dir / "long.wav", wavBytes(22050, 8 * 22050));
    writeFile(dir / "bad.ogg", "These bytes are a sentence, not a sound.");
    writeFile(dir / "short.wav", wavBytes(22050, 1000));
    const std::string list = dir / "_sounds.list";
    writeFile(list, "long.wav 0.5\nbad.ogg 1\ngone.ogg 1\nshort.wav 0.25\n");
    TimedPiecesManager stepped(mixer, clock);
    stepped.SetCallback([this](const std::string& name) { loadedNames.push_back(name); });
    stepped.AddListToTask(list, "Fx");
    std::deque<float> weights{1000, 10, 20, 30};
    stepped.ResetTaskCursor();

    struct Step {
        u32 ms;
        float done;
        std::size_t weightsLeft;
    };
    std::vector<Step> steps;
    float total = 0;
    while (!stepped.IsTaskRunFinished()) {
        ASSERT_LT(steps.size(), 50u);
        const int before = stepped.pieces;
        aBaseManager::LoadStep step{platform::tickCountMs(), 0, 45};
        stepped.LoadTasksStep(weights, step);
        steps.push_back({platform::tickCountMs() - step.start, step.done, weights.size()});
        EXPECT_GT(stepped.pieces, before);
        total += step.done;
    }
    // Five pieces a step (the fifth ends at 50 ms, the first past the 45 ms budget); each step
    // before the long sound's last counts the share of its weight that its pieces decoded.
    const std::size_t fullSteps = static_cast<std::size_t>(kLongPieces - 1) / 5;
    ASSERT_GT(steps.size(), fullSteps);
    ASSERT_GE(fullSteps, 3u);
    const float share = 1000.0f * 5 * aSoundManager::kPieceFrames / kLongFrames;
    for (std::size_t i = 0; i < fullSteps; ++i) {
        EXPECT_EQ(steps[i].ms, 50u) << i;
        EXPECT_EQ(steps[i].weightsLeft, 4u) << i;  // the long sound is not loaded yet
        EXPECT_NEAR(steps[i].done, share, share / 50) << i;
    }
    EXPECT_EQ(loadedNames, (std::vector<std::string>{"long.wav", "bad.ogg", "gone.ogg", "short.wav"}));
    EXPECT_EQ(stepped.pieces, kLongPieces + 3);
    EXPECT_NEAR(total, 1060, 0.01);
    EXPECT_TRUE(weights.empty());
    for (const Step& step : steps)
        EXPECT_LE(step.ms, 45u + 10u);
    EXPECT_EQ(soundLines(), (std::vector<std::string>{"aSound. Error loading sound: " + folder + "bad.ogg",
                                "aSound. Error loading sound: " + folder + "gone.ogg"}));

    // The same sounds as a whole load: the same samples, volumes and mixer users.
    sounds.LoadList(list, "Fx");
    for (const char* name : {"long", "bad", "gone", "short"}) {
        const aSound* whole = sounds.GetSound(name, "Fx");
        const aSound* pieces = stepped.GetSound(name, "Fx");
        ASSERT_TRUE(whole && pieces) << name;
        EXPECT_FLOAT_EQ(pieces->getVolume(), whole->getVolume()) << name;
        ASSERT_EQ(pieces->getSample()->handle == nullptr, whole->getSample()->handle == nullptr) << name;
        if (whole->getSample()->handle) {
            EXPECT_EQ(pieces->getSample()->handle->frames, whole->getSample()->handle->frames) << name;
        }
    }
    EXPECT_EQ(stepped.GetSound("long", "Fx")->getSample()->handle->frames.size(), 2 * kLongFrames);
    EXPECT_EQ(mixer.users(), 8);
}

// A step run cut short (the queue cleared, or the cursor put back) drops the sound it was
// decoding: nothing is stored, no mixer user is left, and the next run loads it from its start.
TEST_F(SoundManagerTest, AClearedStepRunDropsTheSoundItWasDecoding)
{
    writeFile(dir / "long.wav", wavBytes(22050, 4 * 22050));
    TimedPiecesManager stepped(mixer, clock);
    for (const bool clear : {true, false}) {
        stepped.ClearTasks();
        stepped.AddFileToTask(folder, "long.wav 1", "");
        stepped.ResetTaskCursor();
        std::deque<float> weights{100};
        aBaseManager::LoadStep step{platform::tickCountMs(), 0, 0};
        stepped.LoadTasksStep(weights, step);
        EXPECT_FALSE(stepped.IsTaskRunFinished());
        EXPECT_EQ(mixer.users(), 1);  // the sound being decoded
        if (clear)
            stepped.ClearTasks();
        else
            stepped.ResetTaskCursor();
        EXPECT_EQ(mixer.users(), 0) << clear;
        EXPECT_FALSE(stepped.HasSound("long")) << clear;
    }
    // Started over, the run takes all its pieces again and counts the whole weight.
    std::deque<float> weights{100};
    const int before = stepped.pieces;
    aBaseManager::LoadStep step{platform::tickCountMs(), 0, 1000};
    stepped.LoadTasksStep(weights, step);
    EXPECT_TRUE(stepped.IsTaskRunFinished());
    EXPECT_EQ(stepped.pieces - before, static_cast<int>(4 * 44100 / aSoundManager::kPieceFrames) + 1);
    EXPECT_FLOAT_EQ(step.done, 100);
    EXPECT_EQ(stepped.GetSound("long")->getSample()->handle->frames.size(), 2u * 4 * 44100);
}

TEST_F(SoundManagerTest, DestructionReleasesSoundsThenClones)
{
    std::weak_ptr<const platform::SoundSample> sample;
    {
        aSoundManager manager(mixer);
        manager.LoadFile(folder, "wind.ogg 1", "~Ambients~");
        aSound* wind = manager.GetSound("wind", "~Ambients~");
        sample = wind->getSample()->handle;
        manager.CloneSound(wind, 0)->play(true);
        manager.CloneSound(wind, 1);
        EXPECT_EQ(mixer.users(), 3);
    }
    EXPECT_EQ(mixer.users(), 0);
    EXPECT_TRUE(sample.expired());
}

// A sound file larger than a sound can need is refused before it is read, whole or a piece at a
// time (a sparse file states its size and takes no room): the file layer says what it refused,
// and the sound stays silent.
TEST_F(SoundManagerTest, ASoundFileLargerThanASoundCanNeedIsRefusedUnread)
{
    writeFile(dir / "huge.wav", "");
    std::filesystem::resize_file(std::filesystem::path(dir / "huge.wav"), aSound::kMaxFileBytes + 1);
    ASSERT_EQ(aSound::kMaxFileBytes, 32u << 20);
    sounds.LoadFile(folder, "huge.wav 1", "Whole");
    TimedPiecesManager stepped(mixer, clock);
    stepped.AddFileToTask(folder, "huge.wav 1", "Pieces");
    stepped.ResetTaskCursor();
    std::deque<float> weights{1};
    aBaseManager::LoadStep step{platform::tickCountMs(), 0, 1000};
    stepped.LoadTasksStep(weights, step);
    EXPECT_TRUE(stepped.IsTaskRunFinished());
    const std::string path = folder + "huge.wav";
    const std::vector<std::string> refused{
        "file_readFullAndMalloc. File too large: " + path + " (33554433 bytes, limit 33554432)",
        "file_readFullAndMalloc. Error open file: " + path, "aSound. Error loading sound: " + path};
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i)
        expected.insert(expected.end(), refused.begin(), refused.end());
    std::vector<std::string> lines = testing_support::logMessages(logDir / "test.log");
    std::erase(lines, initFailed);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(sounds.GetSound("huge", "Whole")->getSample()->handle, nullptr);
    EXPECT_EQ(stepped.GetSound("huge", "Pieces")->getSample()->handle, nullptr);
}

} // namespace
