// aCriticalSection: the engine's re-entrant lock, the base of the music manager and the video
// player.
#pragma once

#include <mutex>

// A re-entrant lock: a thread that holds it may take it again, and must release it as many
// times. Take it with a Guard, so that it is released on every way out of a scope.
class aCriticalSection {
public:
    aCriticalSection() = default;
    virtual ~aCriticalSection() = default;
    aCriticalSection(const aCriticalSection&) = delete;
    aCriticalSection& operator=(const aCriticalSection&) = delete;

    // Blocks until the calling thread holds the lock (at once when it holds it already).
    void lock() { m_mutex.lock(); }
    // Releases one hold of the calling thread.
    void unlock() { m_mutex.unlock(); }

    // Holds the lock for its own lifetime.
    class Guard {
    public:
        explicit Guard(const aCriticalSection& section) : m_lock(section.m_mutex) {}

    private:
        std::lock_guard<std::recursive_mutex> m_lock;
    };

private:
    mutable std::recursive_mutex m_mutex;
};
