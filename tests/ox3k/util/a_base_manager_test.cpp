#include "ox3k/util/a_base_manager.h"

#include "ox3k/platform/clock.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

// A manager whose line is "<name> <anything>": it records every call, and LoadFile runs an
// optional hook (to move the fake clock or to change the queue mid-load).
class RecordingManager : public aBaseManager {
public:
    std::string GetNameFromLine(const std::string& line) override { return line.substr(0, line.find(' ')); }
    void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override
    {
        loaded.push_back(folder + "|" + line + "|" + group);
        if (onLoad)
            onLoad();
        NotifyItemLoaded(GetNameFromLine(line));
    }
    bool UnloadFile(const std::string& line, const std::string& group) override
    {
        unloaded.push_back(line + "|" + group);
        return true;
    }

    std::vector<std::string> loaded;
    std::vector<std::string> unloaded;
    std::function<void()> onLoad;
};

// A manager whose list names run out before its lines.
class ShortNamesManager : public RecordingManager {
public:
    void GetListNames(const std::string& listPath, std::vector<std::string>& out) override
    {
        RecordingManager::GetListNames(listPath, out);
        out.resize(std::min<std::size_t>(out.size(), 1));
    }
};

class BaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(a_log_open(m_log)); }
    void TearDown() override { a_log_close(); }
    std::vector<std::string> logged() const { return testing_support::logMessages(m_log); }
    // Writes a list file and returns its path.
    std::string list(const std::string& name, const std::string& text)
    {
        writeFile(dir / name, text);
        return dir / name;
    }
    // Queues n files "f<i>.dat" by hand (no list) and returns their weights, each w.
    std::deque<float> queue(int n, float w)
    {
        std::deque<float> weights;
        for (int i = 0; i < n; ++i) {
            m.AddFileToTask("", "f" + std::to_string(i) + ".dat", "");
            weights.push_back(w);
        }
        m.ResetTaskCursor();
        return weights;
    }

    TempDir dir;
    std::string folder = dir.path() + "/";
    RecordingManager m;

private:
    TempDir m_logDir;
    std::string m_log = m_logDir / "test.log";
};

TEST_F(BaseManagerTest, EveryNonBlankLineIsAnEntryHandedOverUnchanged)
{
    const std::string path = list("a.list", "x.png 1\r\n\r\n; not a comment\n  y.png  \n\n");
    EXPECT_EQ(m.GetListSize(path), 3);
    m.LoadList(path, "G");
    EXPECT_EQ(m.loaded, (std::vector<std::string>{folder + "|x.png 1|G", folder + "|; not a comment|G",
                            folder + "|  y.png  |G"}));
    std::vector<std::string> names{"kept"};
    m.GetListNames(path, names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", folder + "x.png", folder + ";", folder}));
    m.UnloadList(path, "G");
    EXPECT_EQ(m.unloaded, (std::vector<std::string>{"x.png 1|G", "; not a comment|G", "  y.png  |G"}));
}

TEST_F(BaseManagerTest, TheOpenListIsReadOnceUntilAnotherPathIsOpened)
{
    const std::string a = list("a.list", "1\n2\n3\n");
    const std::string b = list("b.list", "1\n");
    EXPECT_EQ(m.GetListSize(a), 3);
    writeFile(a, "1\n");
    EXPECT_EQ(m.GetListSize(a), 3);  // cached
    EXPECT_EQ(m.GetListSize(b), 1);
    EXPECT_EQ(m.GetListSize(a), 1);  // read again after another list
}

TEST_F(BaseManagerTest, AMissingListQueuesAndLoadsNothing)
{
    const std::string path = dir / "missing.list";
    m.AddListToTask(path, "");
    m.LoadList(path, "");
    EXPECT_FALSE(m.HasTasks());
    EXPECT_TRUE(m.loaded.empty());
    EXPECT_EQ(logged(), (std::vector<std::string>{"file_readFullAndMalloc. Error open file: " + path}));
}

TEST_F(BaseManagerTest, AListQueuedTwiceLogsEveryRepeatedKeyAndHoldsBothCopies)
{
    const std::string path = list("a.list", "a.png\nb.png x\nc.png\n");
    m.AddListToTask(path, "G");
    m.AddListToTask(path, "G");
    ASSERT_EQ(m.GetTasks().size(), 6u);
    const aBaseManager::Task& task = m.GetTasks()[1];
    EXPECT_EQ(task.group, "G");
    EXPECT_EQ(task.name, "b.png");
    EXPECT_EQ(task.line, "b.png x");
    EXPECT_EQ(task.folder, folder);
    EXPECT_EQ(m.GetTaskKey(task), folder + "b.png");
    EXPECT_TRUE(m.IsInTask(folder + "b.png"));
    EXPECT_FALSE(m.IsInTask(folder + "B.png"));
    const std::string prefix = "aBaseManager::AddFileToTask : Iterative adding file to task  \"";
    EXPECT_EQ(logged(), (std::vector<std::string>{prefix + folder + "a.png\"", prefix + folder + "b.png\"",
                            prefix + folder + "c.png\""}));

    m.LoadAllTasks();
    EXPECT_EQ(m.loaded.size(), 6u);  // the repeated ones load twice
    EXPECT_EQ(m.loaded[0], folder + "|a.png|G");
    EXPECT_EQ(m.loaded[5], folder + "|c.png|G");
    EXPECT_FALSE(m.HasTasks());
    EXPECT_FALSE(m.IsInTask(folder + "a.png"));
}

TEST_F(BaseManagerTest, NamesRunningOutBeforeTheLinesStopTheQueueingWithADecodeError)
{
    ShortNamesManager shortNames;
    const std::string path = list("a.list", "a\nb\nc\nd\n");
    shortNames.AddListToTask(path, "");
    // The line without a name is queued before the mismatch is seen.
    ASSERT_EQ(shortNames.GetTasks().size(), 2u);
    EXPECT_EQ(shortNames.GetTasks()[1].line, "b");
    EXPECT_EQ(logged(), (std::vector<std::string>{"aBaseManager::AddListToTask decode error! \"" + path + "\""}));
}

TEST_F(BaseManagerTest, ListsLongerThanASixteenBitCounterAreWalkedWhole)
{
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += "n" + std::to_string(i) + "\n";
    const std::string path = list("big.list", text);
    m.LoadList(path, "");
    ASSERT_EQ(m.loaded.size(), 40000u);
    EXPECT_EQ(m.loaded.back(), folder + "|n39999|");
    m.AddListToTask(path, "");
    EXPECT_EQ(m.GetTasks().size(), 40000u);
    EXPECT_TRUE(logged().empty());
}

TEST_F(BaseManagerTest, FileWeightIsTheScaledSizeOrMinimumForRegisteredExtensionsAndTheSizeOtherwise)
{
    writeFile(dir / "small.png", std::string(100, 'x'));
    writeFile(dir / "big.png", std::string(3000, 'x'));
    writeFile(dir / "upper.PNG", std::string(100, 'x'));
    writeFile(dir / "other.ogg", std::string(700, 'x'));
    writeFile(dir / "noext", std::string(5, 'x'));
    m.SetExtWeight("png", 3.0f, 999);  // replaced below
    m.SetExtWeight("png", 2.5f, 1024);
    m.SetExtWeight("wav", 4.0f, 1024);
    struct Case {
        const char* file;
        float weight;
        bool logsSize;
    };
    const Case cases[] = {
        {"small.png", 2.5f * 1024, false},   // below the minimum
        {"big.png", 2.5f * 3000, false},     // above it
        {"upper.PNG", 100, false},           // extension case counts: unregistered
        {"other.ogg", 700, false},           // unregistered
        {"noext", 5, false},
        {"missing.wav", 4.0f * 1024, true},  // unreadable size: the minimum
        {"missing.bin", 0, true},
    };
    for (const Case& c : cases) {
        const std::size_t before = logged().size();
        EXPECT_FLOAT_EQ(m.GetFileWeight(dir / c.file), c.weight) << c.file;
        const auto log = logged();
        if (c.logsSize)
            EXPECT_EQ(log.back(), "file_getSize. Error open file: " + (dir / c.file)) << c.file;
        else
            EXPECT_EQ(log.size(), before) << c.file;
    }
}

TEST_F(BaseManagerTest, TaskWeightsFollowTheQueueOrderAndAreAppended)
{
    writeFile(dir / "a.png", std::string(10, 'x'));
    writeFile(dir / "b.ogg", std::string(2000, 'x'));
    m.SetExtWeight("png", 2.0f, 1024);
    m.AddListToTask(list("a.list", "b.ogg\na.png\nb.ogg\n"), "");
    std::deque<float> weights{7};
    m.GetTasksWeights(weights);
    EXPECT_EQ(weights, (std::deque<float>{7, 2000, 2048, 2000}));
}

// Budget 0 loads exactly one task per call whatever the clock and the weights say.
TEST_F(BaseManagerTest, BudgetZeroLoadsExactlyOneTaskPerCall)
{
    platform::FakeClock clock;
    platform::ScopedClock use(clock);
    for (const float w : {0.0f, 5.0f}) {
        m.ClearTasks();
        m.loaded.clear();
        std::deque<float> weights = queue(3, w);
        aBaseManager::LoadStep step{platform::tickCountMs(), 0, 0};
        for (std::size_t call = 1; call <= 3; ++call) {
            ASSERT_FALSE(m.IsTaskRunFinished());
            m.LoadTasksStep(weights, step);
            EXPECT_EQ(m.loaded.size(), call) << w;
            EXPECT_EQ(weights.size(), 3 - call);
            EXPECT_FLOAT_EQ(step.done, w * static_cast<float>(call));
        }
        EXPECT_TRUE(m.IsTaskRunFinished());
        EXPECT_TRUE(m.HasTasks());  // a step run keeps the queue
    }
}

TEST_F(BaseManagerTest, ZeroWeightsLoadOnWhileTheTickCountStandsStillAndStopAfterTheFirstThatTakesTime)
{
    platform::FakeClock clock;
    platform::ScopedClock use(clock);
    std::deque<float> weights = queue(6, 0);
    m.onLoad = [&] {
        if (m.loaded.size() == 3)
            clock.advanceMs(5);
    };
    aBaseManager::LoadStep step{platform::tickCountMs(), 0, 100};
    m.LoadTasksStep(weights, step);
    EXPECT_EQ(m.loaded.size(), 3u);
    EXPECT_EQ(weights.size(), 3u);
    // With time standing still a whole queue goes in one call.
    m.onLoad = nullptr;
    step.start = platform::tickCountMs();
    m.LoadTasksStep(weights, step);
    EXPECT_EQ(m.loaded.size(), 6u);
    EXPECT_TRUE(m.IsTaskRunFinished());
}

// Every task weighs 10 and takes 10 ms: after k tasks the next one is predicted to end at
// 10 (k + 1) ms, so a call goes on while that stays below the budget.
TEST_F(BaseManagerTest, TheStepGoesOnWhileTheNextTaskIsPredictedToEndWithinTheBudget)
{
    platform::FakeClock clock;
    platform::ScopedClock use(clock);
    struct Case {
        u32 budget;
        std::size_t loaded;
    };
    const Case cases[] = {{1, 1}, {20, 1}, {21, 2}, {35, 3}, {40, 3}, {41, 4}, {1000, 8}};
    for (const Case& c : cases) {
        m.ClearTasks();
        m.loaded.clear();
        std::deque<float> weights = queue(8, 10);
        m.onLoad = [&] { clock.advanceMs(10); };
        aBaseManager::LoadStep step{platform::tickCountMs(), 0, c.budget};
        m.LoadTasksStep(weights, step);
        EXPECT_EQ(m.loaded.size(), c.loaded) << "budget " << c.budget;
        EXPECT_FLOAT_EQ(step.done, 10.0f * static_cast<float>(c.loaded)) << "budget " << c.budget;
    }
}

TEST_F(BaseManagerTest, StepsResumeAtTheCursorAndAFinishedRunLoadsNothing)
{
    platform::FakeClock clock;
    platform::ScopedClock use(clock);
    std::deque<float> weights = queue(3, 1);
    aBaseManager::LoadStep step{platform::tickCountMs(), 0, 0};
    m.LoadTasksStep(weights, step);
    m.LoadTasksStep(weights, step);
    EXPECT_EQ(m.loaded, (std::vector<std::string>{"|f0.dat|", "|f1.dat|"}));
    m.LoadTasksStep(weights, step);
    ASSERT_TRUE(m.IsTaskRunFinished());
    m.LoadTasksStep(weights, step);  // past the end: nothing
    EXPECT_EQ(m.loaded.size(), 3u);
    // Reset, the run starts over from the first task.
    m.ResetTaskCursor();
    EXPECT_FALSE(m.IsTaskRunFinished());
    m.LoadTasksStep(weights, step);
    EXPECT_EQ(m.loaded.back(), "|f0.dat|");
    // An empty queue is a finished run.
    m.ClearTasks();
    EXPECT_FALSE(m.HasTasks());
    EXPECT_TRUE(m.IsTaskRunFinished());
    EXPECT_FALSE(m.IsInTask("f0.dat"));
}

// A manager whose items take as many pieces as the digit before their ".dat" says (a quarter
// of the item each, so "f4.dat" is four pieces), each piece 10 ms of the fake clock; it
// records the pieces and the drops.
class PiecesManager : public RecordingManager {
public:
    explicit PiecesManager(platform::FakeClock& clock) : m_clock(clock) {}
    std::vector<std::string> pieces;
    int drops = 0;

protected:
    bool LoadFilePiece(const Task& task, float& share) override
    {
        m_clock.advanceMs(10);
        const int count = task.name[task.name.find('.') - 1] - '0';
        if (m_done == 0 || m_task != task.name)
            m_done = 0;
        m_task = task.name;
        pieces.push_back(task.name);
        if (++m_done < count) {
            share = static_cast<float>(m_done) / static_cast<float>(count);
            return false;
        }
        m_done = 0;
        LoadFile(task.folder, task.line, task.group);
        return true;
    }
    void DropFilePiece() override
    {
        ++drops;
        m_done = 0;
    }

private:
    platform::FakeClock& m_clock;
    std::string m_task;
    int m_done = 0;
};

// An item in pieces keeps the cursor until its last piece: the pieces go on while the budget
// lasts (a budget of 0 takes one a call), each adds its share of the item's weight, and the
// weight leaves the list with the last. Clearing the queue or resetting the cursor drops it.
TEST_F(BaseManagerTest, ItemsInPiecesKeepTheCursorAndCountTheirWeightShareByShare)
{
    platform::FakeClock clock;
    platform::ScopedClock use(clock);
    PiecesManager p(clock);
    for (const char* name : {"a4.dat", "b1.dat"})
        p.AddFileToTask("", name, "");
    p.ResetTaskCursor();
    std::deque<float> weights{100, 8};

    aBaseManager::LoadStep step{platform::tickCountMs(), 0, 0};
    p.LoadTasksStep(weights, step);
    EXPECT_EQ(p.pieces, std::vector<std::string>{"a4.dat"});
    EXPECT_FLOAT_EQ(step.done, 25);
    EXPECT_EQ(weights.size(), 2u);  // a4 is not done
    EXPECT_TRUE(p.loaded.empty());

    // 25 ms of budget: the pieces go on until one ends at or past it (30 ms), even mid-item.
    step = {platform::tickCountMs(), 0, 25};
    p.LoadTasksStep(weights, step);
    EXPECT_EQ(p.pieces, (std::vector<std::string>{"a4.dat", "a4.dat", "a4.dat", "a4.dat"}));
    EXPECT_EQ(p.loaded, std::vector<std::string>{"|a4.dat|"});
    EXPECT_EQ(weights, std::deque<float>{8});
    // The last three quarters of a4; then b1 is predicted to end at (8 + 75) / (75 / 30) = 33 ms,
    // past the budget, so it waits.
    EXPECT_FLOAT_EQ(step.done, 75);
    EXPECT_FALSE(p.IsTaskRunFinished());

    // Clearing mid-item drops it; queued again, it starts over and counts its whole weight.
    p.ClearTasks();
    p.AddFileToTask("", "c2.dat", "");
    p.ResetTaskCursor();
    weights = {50};
    step = {platform::tickCountMs(), 0, 0};
    p.LoadTasksStep(weights, step);
    const int drops = p.drops;
    p.ResetTaskCursor();
    EXPECT_EQ(p.drops, drops + 1);
    weights = {50};
    float total = 0;
    while (!p.IsTaskRunFinished()) {
        step = {platform::tickCountMs(), 0, 0};
        p.LoadTasksStep(weights, step);
        total += step.done;
    }
    EXPECT_FLOAT_EQ(total, 50);
    EXPECT_EQ(p.loaded.back(), "|c2.dat|");
    EXPECT_EQ(std::count(p.pieces.begin(), p.pieces.end(), "c2.dat"), 3);
}

TEST_F(BaseManagerTest, LoadsSurviveLoadFileChangingTheQueue)
{
    platform::FakeClock clock;
    platform::ScopedClock use(clock);
    // Queueing from inside a load moves the queue's storage.
    std::deque<float> weights = queue(2, 0);
    m.onLoad = [&] {
        if (m.loaded.size() == 1)
            for (int i = 0; i < 100; ++i)
                m.AddFileToTask("", "more" + std::to_string(i), "");
    };
    aBaseManager::LoadStep step{platform::tickCountMs(), 0, 0};
    m.LoadTasksStep(weights, step);
    m.LoadTasksStep(weights, step);
    EXPECT_EQ(m.loaded, (std::vector<std::string>{"|f0.dat|", "|f1.dat|"}));

    // Clearing from inside LoadAllTasks ends it.
    m.loaded.clear();
    m.onLoad = [&] { m.ClearTasks(); };
    m.LoadAllTasks();
    EXPECT_EQ(m.loaded, (std::vector<std::string>{"|f0.dat|"}));
    EXPECT_FALSE(m.HasTasks());
}

TEST_F(BaseManagerTest, TheCallbackHearsEveryLoadedItemUntilRemoved)
{
    std::vector<std::string> heard;
    m.SetCallback([&](const std::string& name) { heard.push_back(name); });
    m.AddListToTask(list("a.list", "a.png x\nb.png\n"), "");
    m.LoadAllTasks();
    EXPECT_EQ(heard, (std::vector<std::string>{"a.png", "b.png"}));
    m.SetCallback(nullptr);
    m.LoadFile("", "c.png", "");
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
