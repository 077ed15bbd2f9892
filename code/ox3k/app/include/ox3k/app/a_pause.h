// The pause registry: a process-wide ordered set of pausable entries that aApplication::Pause
// walks. Pauses nest: an entry's target is paused on the first pause and resumed when as many
// resumes have come; a resume with nothing to undo does nothing.
#pragma once

class aPausable {
public:
    virtual void pause() = 0;
    virtual void resume() = 0;

protected:
    ~aPausable() = default;
};

// Adds an entry at the end of the registry; target (not owned) may be null, when the entry
// only counts. Returns the entry's id.
int a_pause_register(aPausable* target);
// Removes an entry; unknown ids are ignored.
void a_pause_unregister(int id);
// The nesting counter of an entry (0 for unknown ids).
int a_pause_counter(int id);
// Pauses or resumes every entry, in registration order.
void a_pause_registered(bool pause);
