// Scheduling priorities in place of Windows priority classes and thread priorities; the
// process's freed memory; the hang-up of its terminal.
#pragma once

namespace platform {

// Windows priority classes (IDLE_PRIORITY_CLASS 0x40 ... REALTIME_PRIORITY_CLASS 0x100) mapped
// to nice values of the process. Raising the priority needs privileges: false when refused or
// when the class is unknown.
bool setProcessPriorityClass(int priorityClass);
// Windows thread priorities (THREAD_PRIORITY_IDLE -15 ... THREAD_PRIORITY_TIME_CRITICAL 15)
// mapped to a nice offset of the calling thread. False when refused or unknown.
bool setCurrentThreadPriority(int threadPriority);
// Gives the system back the memory the C library keeps after it is freed: without it the
// resident size stays where it once peaked, after a whole case's pictures were let go.
void returnFreedMemory();
// From now on SIGHUP (the terminal the program was started from is closed) is handled as
// SIGTERM is: its handler raises SIGTERM, so whatever SIGTERM does at that moment (the video
// system's request to close, or the default end) happens. A SIGHUP that is ignored (nohup) stays
// ignored.
void treatHangUpAsTerminate();

} // namespace platform
