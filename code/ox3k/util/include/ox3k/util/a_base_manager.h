// aBaseManager: what every named-resource manager shares (images, sounds, music, advanced
// animations, particles). It reads list files, keeps a queue of load tasks filled from them,
// weighs each queued file for the loading screen's progress, and loads the queue either at once
// or in time slices of one frame each, so that a loading screen keeps drawing meanwhile. A
// manager whose single items can take longer than a frame (a long sound decoded whole) loads
// them in pieces (LoadFilePiece), so that a slice never runs much past its budget.
//
// A list file is a text file read through aStringList (on disk or in an archive, by an alias
// name): CR/LF runs end a line and blank lines vanish. Every remaining line is one entry and is
// handed unchanged to the subclass, which alone knows the line's format (GetNameFromLine,
// LoadFile, UnloadFile); the base skips no comments and trims nothing. Names in an entry are
// relative to the list's own folder, which the base passes along with every line.
//
// The list opened last stays cached: opening the same path again (exact bytes) does not re-read
// the file.
//
// The usual loading run, driven once per frame by the game's resource hub:
//   ClearTasks(); AddListToTask(...)...; GetTasksWeights(weights); ResetTaskCursor();
//   each frame: LoadStep step{tickCountMs(), 0, 100}; if (!IsTaskRunFinished())
//   LoadTasksStep(weights, step);
//
// No lock: main thread only (a manager that needs one wraps the operations it overrides).
#pragma once

#include "ox3k/platform/types.h"
#include "ox3k/util/a_root.h"
#include "ox3k/util/a_string_list.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class aBaseManager : public aRoot {
public:
    // One queued load: one line of a list (or one file queued by hand).
    struct Task {
        std::string group;
        std::string name;    // GetNameFromLine(line)
        std::string line;    // the list line as read
        std::string folder;  // the list's folder: a real path ending in a separator (or empty)
    };

    // The loading cost of one file type: factor x max(size in bytes, minimum).
    struct ExtWeight {
        float factor = 1.0f;
        u32 minimum = 0;
    };

    // One frame's loading, owned by the driver and shared by the managers it steps in that frame.
    struct LoadStep {
        u32 start = 0;     // tick count (ms) when the frame's loading began
        float done = 0;    // weight loaded so far in the frame; LoadTasksStep adds to it
        u32 budget = 0;    // milliseconds of loading allowed per frame
    };

    // Called by the subclass's LoadFile with the name of each item it has loaded.
    using ItemLoadedCallback = std::function<void(const std::string& name)>;

    // No callback, no open list, no tasks, no weights.
    aBaseManager() = default;
    ~aBaseManager() override;
    aBaseManager(const aBaseManager&) = delete;
    aBaseManager& operator=(const aBaseManager&) = delete;

    // Queues one task {group, GetNameFromLine(line), line, folder}. A task whose key
    // (GetTaskKey) is queued already logs "aBaseManager::AddFileToTask : Iterative adding file
    // to task  \"<key>\"" and is queued all the same, so it will be loaded twice.
    virtual void AddFileToTask(const std::string& folder, const std::string& line, const std::string& group);
    // Loads every line of the list at once (LoadFile with the list's folder), in order.
    virtual void LoadList(const std::string& listPath, const std::string& group);
    // The list's number of entries (at most 65535 is reported).
    virtual u16 GetListSize(const std::string& listPath);
    // Unloads the item of one line; false when it was not loaded.
    virtual bool UnloadFile(const std::string& line, const std::string& group) = 0;
    // UnloadFile for every line of the list, in order.
    virtual void UnloadList(const std::string& listPath, const std::string& group);
    // Appends folder + GetNameFromLine(line) for every line of the list, in order.
    virtual void GetListNames(const std::string& listPath, std::vector<std::string>& out);
    // The file name a line refers to, relative to its list's folder ("" for a bad line).
    virtual std::string GetNameFromLine(const std::string& line) = 0;
    // Makes the list the open one: read from the path unless that path is the open one already.
    // A missing file gives an empty list (and the file layer's log line, once).
    virtual void OpenList(const std::string& listPath);
    // Loads the item of one line; the subclass calls the item-loaded callback when it has.
    virtual void LoadFile(const std::string& folder, const std::string& line, const std::string& group) = 0;
    // The key of a task: folder + name; also the path its weight is measured on.
    virtual std::string GetTaskKey(const Task& task);

    // Queues one task per line of the list (AddFileToTask with the list's folder). When the
    // names the list yields run out before its lines, "aBaseManager::AddListToTask decode
    // error! \"<list path>\"" is logged and the lines queued so far stay queued. A missing list
    // queues nothing.
    void AddListToTask(const std::string& listPath, const std::string& group);
    // A task of that key (exact bytes) is queued.
    bool IsInTask(const std::string& key) const;
    // Sets, or with an empty function removes, the item-loaded callback.
    void SetCallback(ItemLoadedCallback callback);

    // Registers (or replaces) the weight of an extension, given without the dot; extensions
    // are compared with exact bytes, so "PNG" and "png" are two types.
    void SetExtWeight(const std::string& ext, float factor, u32 minimum);
    // The loading cost of a file: factor x max(size, minimum) for a registered extension, the
    // size in bytes otherwise. A file whose size cannot be read counts as 0 bytes (and the file
    // layer logs it).
    float GetFileWeight(const std::string& path);
    // Appends GetFileWeight(GetTaskKey(task)) of every queued task, in queue order.
    void GetTasksWeights(std::deque<float>& out);

    // Puts the step cursor on the first queued task, dropping an item begun in pieces; call
    // before a stepped run.
    void ResetTaskCursor();
    // Any task is queued.
    bool HasTasks() const { return !m_tasks.empty(); }
    // The stepped run is over: the cursor is past the last task, or nothing is queued.
    bool IsTaskRunFinished() const { return m_cursor >= m_tasks.size(); }
    // The queued tasks, in queue order.
    const std::vector<Task>& GetTasks() const { return m_tasks; }

    // Loads the task under the cursor (LoadFilePiece) and moves on, then goes on loading while
    // the frame's predicted time, counting the next task, stays under step.budget: with the
    // weight loaded so far in the frame (step.done) and the ticks since step.start, the next task
    // is predicted to end at (next weight + done) / (done / elapsed) ms; at 0 ms elapsed the
    // prediction is 0, and while nothing has been weighed it is infinite. An item loaded in
    // pieces keeps the cursor until its last piece; its pieces go on while fewer than
    // step.budget ms have passed since step.start (at 0 ms, always), and the next call goes on
    // with it. The front weight of the list (the weights of the tasks from the cursor on, as
    // GetTasksWeights gave them) is the item under the cursor's: each piece adds to step.done
    // that weight times the share of the item it did, and the item's end takes the weight off
    // the list. So a call loads at least one piece (a whole task for most managers), and a
    // budget of 0 loads exactly one. Does nothing when the run is finished. The queue is kept;
    // ClearTasks empties it.
    void LoadTasksStep(std::deque<float>& weights, LoadStep& step);
    // Loads every queued task in queue order, then empties the queue.
    void LoadAllTasks();
    // Empties the queue without loading, dropping an item begun in pieces.
    void ClearTasks();

protected:
    // Calls the item-loaded callback when one is set.
    void NotifyItemLoaded(const std::string& name) const;
    // One piece of the load of a task's item, for the stepped run. It is called with the task
    // under the cursor until it gives true: the item is over (loaded, or failed and logged, as
    // LoadFile would have done, item-loaded callback included). The first call for a task (after
    // the one before it gave true, or after DropFilePiece) begins the item. share is set to the
    // part of the item done, 0 to 1; it counts only while the item is not over. The default
    // loads the whole item with LoadFile.
    virtual bool LoadFilePiece(const Task& task, float& share);
    // Forgets an item begun by LoadFilePiece and not over (the queue was cleared or the run
    // started over). The default has nothing to forget.
    virtual void DropFilePiece() {}

private:
    // The lines of the list, after opening it.
    std::vector<std::string> listLines(const std::string& listPath);

    ItemLoadedCallback m_callback;
    aStringList m_openList;
    std::string m_openListPath;
    std::set<std::string> m_taskKeys;
    std::vector<Task> m_tasks;
    std::size_t m_cursor = 0;  // index into m_tasks
    float m_pieceShare = 0;    // the share of the item under the cursor counted into a step
    std::map<std::string, ExtWeight> m_extWeights;
};
