// aSoundManager: the resource manager of sound effects. It loads the sounds named in sound list
// files into aSound objects, hands them out by name and group, makes clones of them for other
// components (the GUI's widget sounds, the ambient scheduler) and sets volumes and stops sounds
// over both.
//
// A sound list line is "<file> <volume>", for example "door_open.ogg 0.8":
//   name     the text before the line's first '.'; blanks in it belong to it ("big door.ogg 1"
//            gives "big door")
//   file     from the start of the line up to the first blank (space) after that '.', relative to
//            the list's folder
//   volume   from the first non-blank after that blank: a leading decimal number, the sound's own
//            volume (0 to 1); trailing text is ignored and no number gives 0.
// A line without '.', without a blank after its first '.', or with nothing but blanks after the
// file is an error line.
//
// A sound is stored under its key: the name, then ":" and the group when the group is not empty
// ("click" or "click:Menu"). Keys are exact bytes, and a sound is found only with the group it was
// loaded in.
//
// Volumes set here are master volumes: each sound multiplies its own volume by the master volume
// it was given last.
//
// Every sound it loads plays on the mixer it was given (clones too), which must outlive it.
//
// In a stepped run (LoadTasksStep) a sound is decoded kPieceFrames at a time, so that one long
// sound is spread over several frames of a loading screen; it gives the same sample, the same
// log lines and the same callback as LoadFile, at its last piece. Only the file's bytes and the
// decoder's state are kept between pieces.
//
// Main thread only.
#pragma once

#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_base_manager.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

// Splits a store key at its first ':': the name before it and the group after it; a key without
// ':' is all name, with an empty group.
void a_split_name_group(const std::string& key, std::string& name, std::string& group);

class aSoundManager : public aBaseManager {
public:
    // Frames at the mix rate decoded by one piece of a stepped run: about a fifth of a second of
    // sound, a few milliseconds of decoding even in a sanitizer build.
    static constexpr std::size_t kPieceFrames = 8192;

    // No sounds, no clones; the sounds it loads will play on mixer.
    explicit aSoundManager(platform::AudioMixer& mixer);
    // Destroys every stored sound, then every clone it handed out (pointers to them dangle).
    ~aSoundManager() override;

    // Loads the sound of one list line from folder + file under its key and calls the item-loaded
    // callback with the file part. An error line logs "aSoundManager. Error in line: <line>"; a
    // key loaded already logs "aSoundManager. Sound with name "<file>" already loaded!" and keeps
    // the first sound. A file that does not load is stored all the same and plays silently.
    void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override;
    // The file part of a line (its volume is not looked at). A line without '.' or without a blank
    // after its first '.' logs "aSoundManager: Error in line: <line>" and gives "".
    std::string GetNameFromLine(const std::string& line) override;
    // Destroys the sound keyed by the line's text before its first '.' (the whole line without
    // one) in the group; false when there is none. Its clones stay and keep playing their sample.
    bool UnloadFile(const std::string& line, const std::string& group) override;

    // The stored sound under name[:group], owned by the manager. Null, with the log line
    // "aSoundManager. Cannot find sound "<key>"", when there is none.
    aSound* GetSound(const std::string& name, const std::string& group = std::string());
    // A sound is stored under name[:group]. No log line.
    bool HasSound(const std::string& name, const std::string& group = std::string()) const;

    // How many sounds are stored (in every group; clones are not counted).
    std::size_t GetCount() const { return m_sounds.size(); }

    // Gives every stored sound and every clone this master volume. Outside [0, 1] it logs
    // "aSoundManager. Invalid volume value <volume>" and changes nothing.
    void SetVolume(float volume);
    // Like SetVolume, for the stored sounds whose key has that group and the clones registered
    // with it; the empty group selects those without a group.
    void SetGroupVolume(float volume, const std::string& group);
    // Stops every stored sound and every clone whose keep flag is 0.
    void StopAll();

    // A new clone of the sound, owned by the manager until ReleaseClone, registered with the
    // sound's name and group (both empty when the sound is not a stored one) and the keep flag
    // (non-zero: StopAll leaves it alone). A null sound logs "aSoundManager. Cannot clone NULL
    // sound" and gives null.
    aSound* CloneSound(aSound* sound, int keep);
    // Destroys a clone made by CloneSound; false for null or anything else (stored sounds too).
    bool ReleaseClone(aSound* clone);
    // The name and group of a stored sound; false, with the outputs unchanged, when the pointer
    // is not one of the store.
    bool FindSoundName(const aSound* sound, std::string& name, std::string& group) const;

protected:
    // Reads the file and opens its decoder at the first piece, decodes kPieceFrames more at each,
    // and stores the sound at the last; share is the part of the file's announced length decoded.
    bool LoadFilePiece(const Task& task, float& share) override;
    void DropFilePiece() override;

private:
    struct PendingSound;

    // A clone handed out, with what it was registered with.
    struct Clone {
        std::unique_ptr<aSound> sound;
        int keep = 0;
        std::string name;
        std::string group;
    };

    platform::AudioMixer& m_mixer;
    std::map<std::string, std::unique_ptr<aSound>> m_sounds;
    std::map<const aSound*, Clone> m_clones;
    // The sound a stepped run is decoding, between its pieces.
    std::unique_ptr<PendingSound> m_pending;
};
