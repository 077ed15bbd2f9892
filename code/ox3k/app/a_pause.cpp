/*
 * Keeps a process-wide list of pausable objects, each with its own count of pauses, so that nested
 * pauses call pause() and resume() only at the outermost level.
 */
#include "ox3k/app/a_pause.h"

#include <algorithm>
#include <vector>

namespace {

struct Entry {
    int id;
    int counter;
    aPausable* target;
};

std::vector<Entry>& registry()
{
    static std::vector<Entry> entries;
    return entries;
}

int g_nextId = 1;

Entry* find(int id)
{
    auto& entries = registry();
    const auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    return it == entries.end() ? nullptr : &*it;
}

} // namespace

int a_pause_register(aPausable* target)
{
    registry().push_back({g_nextId, 0, target});
    return g_nextId++;
}

void a_pause_unregister(int id)
{
    // An unknown id removes nothing.
    auto& entries = registry();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }), entries.end());
}

int a_pause_counter(int id)
{
    const Entry* e = find(id);
    return e ? e->counter : 0;
}

void a_pause_registered(bool pause)
{
    // A target must not register or unregister from pause() or resume(), as that would move the
    // entries under this loop.
    for (Entry& e : registry()) {
        if (pause) {
            // Two pauses need two resumes: the count goes 1, 2, 1, 0, and a surplus resume is
            // ignored.
            if (++e.counter == 1 && e.target)
                e.target->pause();
        } else if (e.counter > 0) {
            if (--e.counter == 0 && e.target)
                e.target->resume();
        }
    }
}
