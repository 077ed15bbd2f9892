// aAmbientSoundSystem: the background sounds of a place (birds, wind, clocks). Each sound of an
// ambient definition repeats on its own for as long as the system runs: a random delay, a turn,
// a random pause, a turn, and so on. A turn plays the sound once, or loops it with an envelope
// that fades in, holds for a random time and fades out; each turn draws its own volume and pan.
//
// The main menu owns one system and every room owns one. The sounds are loaded through the sound
// manager under the group "~Ambients~" (so one group volume sets them all) and the system plays
// clones of them. a_ambient_file_uses() counts the live clones per file over all systems, so that
// a_unload_unused_ambient_sounds() unloads only the sounds that no system holds any more.
//
// The definition is an ini file: one section per sound, named after the sound's name in the sound
// list given with it (the list line's text before its first '.'). Keys, all optional:
//   volume   = value list, default 1      the turn's volume, 0 to 1
//   pan      = value list, default 0      the turn's pan, -1 (left) to 1 (right)
//   pause    = value list, default 0      seconds of silence after a turn
//   delay    = value list, default 0      seconds before the first turn
//   loop     = integer, non-zero: looped  (default: played once per turn)
//   playtime = value list, default -1     looped only: seconds at full volume; negative: for ever
//   fade     = decimal number, default 0.1  looped only: seconds of fade in and of fade out; read
//              as atof does (no number gives 0, so does a non-finite one); 0 or less: no ramp
// A value list holds items separated by commas or blanks: "a/b" is the range a to b, a single
// number v the range v to v ("pause = 1/2, 20/30"). Each draw picks one range with equal odds and
// a value in it; a key that is absent (or holds no number) always gives its default.
//
// The lifecycle, driven by the owner of the place:
//   load (state 0 -> 1; the files are queued in the sound manager), the manager loads its tasks,
//   prepare (1 -> 2; clones are made), start (2 -> 3), update(dt) every frame, stop (3 -> 2),
//   release (-> 0; clones given back), then a_unload_unused_ambient_sounds(manager).
// Each operation does nothing outside the state it needs. A released system can be loaded again.
//
// The sound manager must outlive every system loaded with it (release the systems first): its
// destructor destroys the clones the systems still point to. A system loaded without a manager
// (null) keeps its records but queues nothing and makes no clones.
//
// Random draws come from the engine's run-time generator (platform::nextRandom). Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

class aOptionsFile;
class aSound;
class aSoundManager;
class aStringList;

// A float setting given as ranges, drawn anew for each use.
class aRandomValue {
public:
    struct Range {
        float min = 0;
        float max = 0;
    };

    // No range: every draw gives the default.
    explicit aRandomValue(float defaultValue = 0)
        : m_default(defaultValue)
    {
    }

    // Replaces the ranges by those of a value list: the text is split into items at commas and
    // blanks (as aOptionsFile::splitList does) and each item read as "%f/%f". An item that does
    // not start with a number (or whose number is not finite) gives no range; a number without a
    // second one gives the range v to v.
    void setText(std::string_view text);
    // Reads one item; false when it does not start with a finite number.
    static bool parseRange(std::string_view item, Range& out);

    // With no range, the default. Otherwise two draws of the generator: the first picks a range
    // (draw mod the number of ranges), the second a value in it, min + draw x (max - min) / 32767
    // (both ends reachable; max may be below min).
    float draw() const;

    float getDefault() const { return m_default; }
    const std::vector<Range>& getRanges() const { return m_ranges; }

private:
    float m_default;
    std::vector<Range> m_ranges;
};

class aAmbientSoundSystem {
public:
    // The group the ambient sounds are loaded in through the sound manager.
    static constexpr const char* kGroup = "~Ambients~";

    enum State : int {
        kEmpty = 0,     // nothing loaded (construction, release)
        kLoaded = 1,    // records read, their files queued in the sound manager
        kPrepared = 2,  // clones made, silent (prepare, stop)
        kRunning = 3,   // playing (start)
    };

    // One sound of the definition and its schedule.
    struct AmbientSound {
        std::string name;  // the section name: the sound's name in its sound list
        std::string file;  // the list line's file part; the key of the use counts
        aSound* clone = nullptr;  // owned by the sound manager; null when the sound was not found
        bool loop = false;
        aRandomValue playtime{-1};
        aRandomValue volume{1};
        aRandomValue pan{0};
        aRandomValue pause{0};
        aRandomValue delay{0};
        float fade = 0.1f;
        bool playing = false;      // a turn is under way
        float wait = 0;            // the delay or pause being waited out, or the running loop's playtime
        float elapsed = 0;         // seconds since that wait or that loop began
        float currentVolume = 0;   // the volume drawn for the current turn
    };

    // Empty (state 0).
    aAmbientSoundSystem() = default;
    // release(), then drops the records.
    virtual ~aAmbientSoundSystem();
    aAmbientSoundSystem(const aAmbientSoundSystem&) = delete;
    aAmbientSoundSystem& operator=(const aAmbientSoundSystem&) = delete;

    // State 0 only. Reads the definition (an ini file) and the sound list (one "<file> <volume>"
    // line per sound, the sound manager's list format) and keeps one record per section, in file
    // order. A section whose name no list line gives a file for logs
    // "aAmbientSoundSystem : cann't find sound '<name>'!" and is dropped. The list line of each
    // kept sound is queued in the manager (group "~Ambients~", the list's folder) unless that
    // sound is loaded already or its file is queued already. State 1, even when nothing was kept.
    void load(const std::string& definitionPath, const std::string& listPath, aSoundManager* manager);
    // The same from a definition and a list read already; folder is the list's folder (a real
    // path ending in a separator, or empty), which the queued tasks load from.
    void load(aOptionsFile& definition, aStringList& list, const std::string& folder, aSoundManager* manager);
    // State 1 only: a clone (keep flag 0) of every sound the manager has loaded under its name in
    // "~Ambients~"; each clone counts one use of its file. A sound not loaded logs the manager's
    // "Cannot find sound" line and stays silent for good. State 2.
    void prepare();
    // State 2 only: every clone stopped and a new delay drawn for every sound. State 3.
    void start();
    // State 3 only: moves every sound's schedule on by dt seconds, starting, shaping and ending
    // its turns; call it every frame with the frame time.
    void update(float dt);
    // State 3 only: every clone stopped. State 2.
    void stop();
    // In state 3 stops first; in state 2 gives every clone back to the manager (one use less for
    // its file) and drops the records. State 0. Does nothing in states 0 and 1.
    void release();

    int getState() const { return m_state; }
    const std::vector<AmbientSound>& getSounds() const { return m_sounds; }

private:
    void readRecord(aOptionsFile& definition, AmbientSound& sound);
    void updateSound(AmbientSound& sound, float dt);

    int m_state = kEmpty;
    aSoundManager* m_manager = nullptr;
    std::vector<AmbientSound> m_sounds;
};

// The live clones of each file held by the ambient systems of the process (file part of the list
// line -> count). Entries stay at 0 until a_unload_unused_ambient_sounds removes them.
std::map<std::string, int>& a_ambient_file_uses();

// Unloads from the manager (group "~Ambients~") every file whose use count is 0, and forgets its
// entry. Call it after releasing systems: a file is unloaded only when no system holds a clone of
// it. Does nothing without a manager.
void a_unload_unused_ambient_sounds(aSoundManager* manager);
