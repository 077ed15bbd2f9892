// CLoadingLog: the log of a loading behind the loading screen, one line a frame, so that a run's
// log shows how the loading was sliced, what each slice did and what it cost:
//   "Loading. Frame <n>: <ms> ms, <files> files, <r> rooms read, <b> rooms built,
//    <p> personages made, <s> scripts read, the last begun at <ms> ms, progress <p>,
//    bar <px> px, work <ms> ms"
// the time the frame's loading took on the wall; the weighed files (music, pictures, sounds) it
// loaded, and the pieces of an investigation's reading and building it began (the hub's
// BeginWork: rooms read, rooms built, the personages made, their scripts read); when the last
// file or piece began, counted from the hub's step (a step begins none once its budget is spent,
// but one begun may take its own time); the progress, the loading screen's bar width, and the
// processor time the frame's loading used (its own work, which the wall exceeds on a busy
// machine). The last frame adds "Loaded in <n> frames: ..." with what each manager holds. Frames
// are counted from 1 in each loading.
//
// Both loadings use it: the shared resources before the main menu, and an investigation's (its
// files, then the frames that build it). Main thread only; the hub and the loading screen must
// outlive it.
#pragma once

#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_timer.h"
#include "spygame/base/res_manager.h"

#include <cstddef>
#include <vector>

class CResLoader;

class CLoadingLog {
public:
    CLoadingLog(CResManager& hub, const CResLoader& loader);
    // Stops timing the hub's items if a loading was left unfinished.
    ~CLoadingLog();
    CLoadingLog(const CLoadingLog&) = delete;
    CLoadingLog& operator=(const CLoadingLog&) = delete;

    // A loading begins: frames are counted from 1 again, and the hub's loaded items are timed.
    void Start();
    // The frame's loading work begins now.
    void BeginFrame();
    // The frame's loading work ended: its line. With last, the loading is over: its summary, and
    // the hub's items are no longer timed.
    void EndFrame(bool last);

    // Frames of the current (or last) loading so far.
    int GetFrames() const { return m_frames; }

private:
    CResManager& m_hub;
    const CResLoader& m_loader;
    bool m_hooked = false;
    // When each item of the frame was in, as tick counts (the clock the hub's step counts its
    // budget on).
    std::vector<u32> m_itemTimes;
    aTimer m_frameClock;
    std::size_t m_filesBefore = 0;
    std::size_t m_workBefore[CResManager::kStepWorkKinds] = {};
    u64 m_processorBefore = 0;
    int m_frames = 0;
};
