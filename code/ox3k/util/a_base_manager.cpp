#include "ox3k/util/a_base_manager.h"

#include "ox3k/platform/clock.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <utility>

aBaseManager::~aBaseManager() = default;

void aBaseManager::OpenList(const std::string& listPath)
{
    if (listPath == m_openListPath)
        return;
    m_openList.clear();
    m_openList.loadFile(listPath);
    m_openListPath = listPath;
}

std::vector<std::string> aBaseManager::listLines(const std::string& listPath)
{
    OpenList(listPath);
    // A copy, so that a subclass whose line operations open another list cannot pull the lines
    // away from under the walk.
    std::vector<std::string> lines;
    for (m_openList.first(); !m_openList.isEnd(); m_openList.next())
        lines.push_back(m_openList.getLine());
    return lines;
}

u16 aBaseManager::GetListSize(const std::string& listPath)
{
    OpenList(listPath);
    return m_openList.getCount();
}

void aBaseManager::GetListNames(const std::string& listPath, std::vector<std::string>& out)
{
    const std::string folder = file_getPath(listPath);
    for (const std::string& line : listLines(listPath))
        out.push_back(folder + GetNameFromLine(line));
}

// Every line is walked, however long the list: a 16-bit line counter would never end on a list
// of more than 32767 entries.
void aBaseManager::LoadList(const std::string& listPath, const std::string& group)
{
    const std::string folder = file_getPath(listPath);
    for (const std::string& line : listLines(listPath))
        LoadFile(folder, line, group);
}

void aBaseManager::UnloadList(const std::string& listPath, const std::string& group)
{
    for (const std::string& line : listLines(listPath))
        UnloadFile(line, group);
}

std::string aBaseManager::GetTaskKey(const Task& task) { return task.folder + task.name; }

void aBaseManager::AddFileToTask(const std::string& folder, const std::string& line, const std::string& group)
{
    Task task{group, GetNameFromLine(line), line, folder};
    const std::string key = GetTaskKey(task);
    m_tasks.push_back(std::move(task));
    if (!m_taskKeys.insert(key).second)
        a_log("aBaseManager::AddFileToTask : Iterative adding file to task  \"%s\"", key.c_str());
}

void aBaseManager::AddListToTask(const std::string& listPath, const std::string& group)
{
    std::vector<std::string> names;
    GetListNames(listPath, names);
    const std::string folder = file_getPath(listPath);
    const std::vector<std::string> lines = listLines(listPath);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        AddFileToTask(folder, lines[i], group);
        if (i >= names.size()) {
            a_log("aBaseManager::AddListToTask decode error! \"%s\"", listPath.c_str());
            return;
        }
    }
}

bool aBaseManager::IsInTask(const std::string& key) const { return m_taskKeys.count(key) != 0; }

void aBaseManager::SetCallback(ItemLoadedCallback callback) { m_callback = std::move(callback); }

void aBaseManager::NotifyItemLoaded(const std::string& name) const
{
    if (m_callback)
        m_callback(name);
}

void aBaseManager::SetExtWeight(const std::string& ext, float factor, u32 minimum)
{
    m_extWeights[ext] = ExtWeight{factor, minimum};
}

float aBaseManager::GetFileWeight(const std::string& path)
{
    const u32 size = static_cast<u32>(file_getSize(path));
    const auto found = m_extWeights.find(file_getExt(path));
    if (found == m_extWeights.end())
        return static_cast<float>(size);
    return found->second.factor * static_cast<float>(std::max(size, found->second.minimum));
}

void aBaseManager::GetTasksWeights(std::deque<float>& out)
{
    for (const Task& task : m_tasks)
        out.push_back(GetFileWeight(GetTaskKey(task)));
}

bool aBaseManager::LoadFilePiece(const Task& task, float& share)
{
    LoadFile(task.folder, task.line, task.group);
    share = 1;
    return true;
}

void aBaseManager::ResetTaskCursor()
{
    DropFilePiece();
    m_pieceShare = 0;
    m_cursor = 0;
}

void aBaseManager::LoadTasksStep(std::deque<float>& weights, LoadStep& step)
{
    while (!IsTaskRunFinished()) {
        // A copy: LoadFile (or the callback it calls) may queue more tasks, which can move the
        // queue's storage, or clear the queue.
        const Task task = m_tasks[m_cursor];
        const std::size_t at = m_cursor++;
        float share = 0;
        const bool over = LoadFilePiece(task, share);
        const float weight = weights.empty() ? 0.0f : weights.front();
        if (!over) {
            if (m_cursor == at + 1)
                m_cursor = at;
            // The share only grows, so the weight counted into the steps never exceeds the item's.
            share = std::clamp(share, m_pieceShare, 1.0f);
            step.done += weight * (share - m_pieceShare);
            m_pieceShare = share;
            if (platform::tickCountMs() - step.start < step.budget)
                continue;
            return;
        }
        step.done += weight * (1.0f - m_pieceShare);
        m_pieceShare = 0;
        if (!weights.empty())
            weights.pop_front();

        if (IsTaskRunFinished())
            return;
        // Unsigned, so a tick count that wrapped since the start still gives the true interval.
        const u32 elapsed = platform::tickCountMs() - step.start;
        float predicted = 0;
        if (elapsed != 0) {
            if (step.done == 0)
                return;  // no rate to predict from yet: the prediction is infinite
            const float next = weights.empty() ? 0.0f : weights.front();
            predicted = (next + step.done) / (step.done / static_cast<float>(elapsed));
        }
        if (!(predicted < static_cast<float>(step.budget)))
            return;
    }
}

void aBaseManager::LoadAllTasks()
{
    // By index, on copies: a callback may queue or clear tasks while they load.
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        const Task task = m_tasks[i];
        LoadFile(task.folder, task.line, task.group);
    }
    ClearTasks();
}

void aBaseManager::ClearTasks()
{
    DropFilePiece();
    m_pieceShare = 0;
    m_tasks.clear();
    m_taskKeys.clear();
    m_cursor = 0;
}
