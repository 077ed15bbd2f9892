// The players' profiles: each player plays under a named profile that keeps the player's volumes,
// window mode and tips choice, and names the player's save file. ProfilesManager keeps the list
// in the profiles file (a save container of format word 2 with the one record "<profiles>") and
// the current profile, the record the rest of the game reads and writes.
//
// The profiles file, as the record's payload:
//
//   the current profile, as a profile record
//   u32 count N
//   N profile records, in list order
//
// a profile record: the name's bytes and a 0 byte, f32 sound, f32 music, f32 ambient volume,
// i32 reserved, u8 reserved flag, u8 show tips, u8 full screen (packed, little-endian).
//
// Player data is never lost here: the file is written through the safe whole-file write; a file
// that exists but does not load is moved aside ("<file>.bad") before a new one is written; an old
// save file found under a new profile's name is moved aside ("<save>.bak"), not reused or
// deleted; nothing is written unless the file was loaded first. A save that cannot be written
// (a read-only or full folder) is logged once with the folder, and its owner tells the player
// (TakeSaveFailureNotice).
//
// Main thread only.
#pragma once

#include "spygame/base/save_container.h"

#include "ox3k/util/a_bytes.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct PlayerProfile {
    // The longest name the name box takes, in characters (Windows-1251 bytes); a longer one read
    // from the file is cut to it, or the save file's name could not be made.
    static constexpr std::size_t kMaxNameLength = 24;

    std::string name = "Player";  // as typed, in Windows-1251
    float soundVolume = 0.75f;
    float musicVolume = 0.3f;
    float ambientVolume = 0.75f;
    i32 reserved = 0;  // stored and copied, not otherwise used
    u8 reservedFlag = 1;  // stored and copied, not otherwise used
    bool showTips = true;
    bool fullScreen = true;

    // A new player's profile under the name: default volumes and tips, the window mode and the
    // reserved flag of the current profile.
    void InitNew(std::string newName, const PlayerProfile& current);

    bool operator==(const PlayerProfile&) const = default;
};

// One profile record. A flag byte other than 0 or 1 is read as set; a name longer than
// kMaxNameLength is cut to it, with a log line (wholeName, when given, gets the name as read).
void save_player_profile(aByteWriter& out, const PlayerProfile& profile);
bool load_player_profile(aByteReader& in, PlayerProfile& profile, std::string* wholeName = nullptr);

// The typed text without the characters a profile's name cannot keep: those Windows-1251 has no
// form for (the file would hold "?" in their place), the controls and U+FFFD, which no font of
// the game draws. The name box shows what this leaves, which is what the file stores.
std::u16string profile_storableName(std::u16string_view typed);

// The name as it stands in a save file's name: letters, digits and "_" as they are, every other
// byte as "%" and its value in two lower-case hexadecimal digits ("%2x": a blank before a single
// digit), and a "+" wherever a run of escaped bytes opens or closes ("Ann Lee" gives
// "Ann+%20+Lee").
std::string profile_escapeName(std::string_view name);

class ProfilesManager : public SaveLoadEntity {
public:
    static constexpr u32 kFormat = 2;
    static constexpr const char* kKey = "<profiles>";

    // The application's name and its folders (alias form, ending in "/"): the profiles file
    // lives in the user folder, the save files in the saves folder.
    ProfilesManager(std::string appName, std::string userFolder, std::string saveFolder);

    // Reads the profiles file; the current profile keeps what it holds when there is none. A
    // file that exists but does not load is moved aside and the list starts empty (when it
    // cannot be moved, nothing will be written over it). The temporary file of a save that was
    // cut short ("<file>.tmp") is removed. A name cut to the name box's length that another
    // player already has ends in a number instead (" 2", " 3", ...), with a log line, so that
    // the two keep their own save files. Logs "Profiles list" and one line per profile, "*"
    // before the current one. True when the file was there and loaded.
    bool Load();
    // Writes the profiles file, after copying the current profile into its list entry (or, while
    // the list is open, the entry chosen in it into the current profile). False, with the old
    // file kept and a log line, when the write failed or when nothing was loaded (a start that
    // failed before loading writes nothing). The first save of the run that is refused for the
    // player (the write failed, or a damaged file is kept) also logs "Profiles: the players'
    // profiles cannot be saved in \"<folder>\"".
    bool Save();
    // The profiles dialog's list is open (set by the dialog as it opens and closes): the profile
    // selected in it is the one being chosen, and a save takes it as the current profile.
    void SetListOpen(bool open) { m_listOpen = open; }
    bool IsListOpen() const { return m_listOpen; }
    // True once, after the first save the player's profiles were refused: the caller then tells
    // the player, naming GetFolderPath.
    bool TakeSaveFailureNotice();
    // The folder of the profiles file, as the operating system names it.
    std::string GetFolderPath() const;

    // The index of the profile of that name, ASCII letters compared without case; -1 for none.
    i32 FindProfile(std::string_view name) const;

    enum class CreateResult { Created, Exists, Blank };
    // Creates a profile under the name without its leading and trailing blanks, appended to the
    // list and made the selected one. A name of an existing profile selects that one and creates
    // nothing; a blank name does nothing. Does not save.
    CreateResult CreateProfile(std::string_view typed);
    // Takes the current profile as it is (on a first start: "Player" with the defaults) as the
    // list's first profile. Does not save.
    void AddCurrentProfile();
    // Removes the selected profile and deletes its save file; the selection moves back to the
    // new last entry when it pointed past it. False when no profile is selected. Does not save.
    bool DeleteProfile();
    // Makes the selected list entry the current profile. False when no profile is selected.
    bool TakeSelected();
    // Copies the current profile into the selected list entry. False when none is selected.
    bool StoreCurrent();

    // The save file of a profile: "<saves folder><app>_<escaped name>.save".
    std::string GetSaveFileName(const PlayerProfile& profile) const;
    const std::string& GetFileName() const { return m_fileName; }

    PlayerProfile& Current() { return m_current; }
    const PlayerProfile& Current() const { return m_current; }
    const std::vector<PlayerProfile>& Profiles() const { return m_profiles; }
    // The list position of the selected profile; -1 for none.
    i32 GetCurrentIndex() const { return m_currentIndex; }
    void SetCurrentIndex(i32 index) { m_currentIndex = index; }
    bool IsLoaded() const { return m_loaded; }

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

private:
    bool hasSelection() const { return m_currentIndex >= 0 && m_currentIndex < static_cast<i32>(m_profiles.size()); }
    // Logs the new profile and moves an old save file of its name aside.
    void finishCreation(const PlayerProfile& profile);

    std::string m_appName;
    std::string m_saveFolder;
    std::string m_fileName;
    PlayerProfile m_current;
    std::vector<PlayerProfile> m_profiles;
    i32 m_currentIndex = -1;
    bool m_loaded = false;
    // A damaged file could not be moved aside: it must not be written over.
    bool m_keepFile = false;
    bool m_listOpen = false;
    // A save was refused this run, and whether its owner has taken the notice to tell the player.
    bool m_saveFailed = false;
    bool m_failureNoticeTaken = false;
};

// Moves a file aside under the first free name of "<path><suffix>", "<path><suffix>2", ...;
// the name it got, or empty when it could not be moved.
std::string profile_moveAside(const std::string& path, const std::string& suffix);
