/*
 * Keeps the list of players, the selected entry of it and a working copy of the current player,
 * and stores them as one record of a save container. Load has to run before Save, which otherwise
 * refuses; a file that does not load is moved aside or, failing that, never written over. The
 * selection is an index, -1 for none, and the working copy is separate from the selected entry:
 * TakeSelected copies the entry out, StoreCurrent copies it back, and Save does one or the other.
 * Each player's game save is found through a file name made from the escaped player name.
 */
#include "spygame/base/profiles.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The smallest profile record: an empty name's 0 byte, three floats, an int and three bytes.
constexpr std::size_t kMinProfileSize = 1 + 4 * 4 + 3;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only ASCII letters are folded, so "Anna" and "ANNA" are one player, while Windows-1251 letters
// outside ASCII that differ in case make two.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (lowerAscii(a[k]) != lowerAscii(b[k]))
            return false;
    }
    return true;
}

// Names cut to the name box's length that another player of the list already has (one left
// whole, or one cut before in the list) would make the two one player with one save file: each
// such name ends in a number instead, the first free one from 2.
void keepCutNamesApart(std::vector<PlayerProfile>& profiles, const std::vector<std::string>& wholeNames)
{
    // The name as read is longer than the one kept only when loading shortened it. Names that were
    // not cut are never changed here.
    const auto cut = [&](std::size_t i) { return wholeNames[i].size() > profiles[i].name.size(); };
    const auto taken = [&](std::size_t i, std::string_view name) {
        for (std::size_t j = 0; j < profiles.size(); ++j) {
            // Entries before i already have their final names, so they all count. A later entry
            // counts only if it was left whole: a later cut one is checked against this entry on
            // its own turn.
            if (j != i && (j < i || !cut(j)) && sameName(profiles[j].name, name))
                return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (!cut(i) || !taken(i, profiles[i].name))
            continue;
        std::string name;
        // The empty name forces the first pass. Each try starts again from the cut name and drops
        // as many characters as the suffix needs, two for " 2" and three for " 10", so the result
        // never exceeds kMaxNameLength.
        for (std::size_t number = 2; name.empty() || taken(i, name); ++number) {
            const std::string suffix = " " + std::to_string(number);
            name = profiles[i].name.substr(0, PlayerProfile::kMaxNameLength - suffix.size()) + suffix;
        }
        a_log("Profiles: the cut name \"%s\" is another player's; this player is \"%s\"", profiles[i].name.c_str(),
            name.c_str());
        profiles[i].name = std::move(name);
    }
}

bool isPlainByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

} // namespace

// Everything returns to defaults except the name and the two settings taken over from the current
// player. The current profile must be another object than this one, because the reset comes before
// its settings are read.
void PlayerProfile::InitNew(std::string newName, const PlayerProfile& current)
{
    *this = PlayerProfile{};
    name = std::move(newName);
    reservedFlag = current.reservedFlag;
    fullScreen = current.fullScreen;
}

// The order and widths of these fields are the file format; load_player_profile reads them back in
// the same order, so the two must change together.
void save_player_profile(aByteWriter& out, const PlayerProfile& profile)
{
    out.writeString(profile.name);
    out.writeFloat(profile.soundVolume);
    out.writeFloat(profile.musicVolume);
    out.writeFloat(profile.ambientVolume);
    out.writeI32(profile.reserved);
    out.writeU8(profile.reservedFlag);
    out.writeU8(profile.showTips ? 1 : 0);
    out.writeU8(profile.fullScreen ? 1 : 0);
}

// Reads into a local profile, so a short payload leaves the caller's profile and wholeName
// untouched. wholeName receives the name before it is cut, which LoadSelf needs to tell apart
// players whose cut names are equal.
bool load_player_profile(aByteReader& in, PlayerProfile& profile, std::string* wholeName)
{
    PlayerProfile read;
    u8 showTips = 0;
    u8 fullScreen = 0;
    in.readString(read.name);
    in.readFloat(read.soundVolume);
    in.readFloat(read.musicVolume);
    in.readFloat(read.ambientVolume);
    in.readI32(read.reserved);
    in.readU8(read.reservedFlag);
    in.readU8(showTips);
    in.readU8(fullScreen);
    if (in.failed())
        return false;
    if (wholeName)
        *wholeName = read.name;
    if (read.name.size() > PlayerProfile::kMaxNameLength) {
        a_log("Profiles: a player's name of %zu characters is cut to the %zu the name box takes", read.name.size(),
            PlayerProfile::kMaxNameLength);
        read.name.resize(PlayerProfile::kMaxNameLength);
    }
    read.showTips = showTips != 0;
    read.fullScreen = fullScreen != 0;
    profile = std::move(read);
    return true;
}

std::u16string profile_storableName(std::u16string_view typed)
{
    std::u16string kept;
    kept.reserve(typed.size());
    for (const char16_t c : typed) {
        if (c < u' ' || c == 0x7F || c == 0xFFFD)
            continue;
        // Each half of a surrogate pair alone has no form either, so the pair goes whole.
        const char16_t one[] = {c};
        // A character without a Windows-1251 form comes back as "?", so that result means a loss
        // unless the character typed was a question mark itself.
        if (a_wide_to_1251(std::u16string_view(one, 1)) == "?" && c != u'?')
            continue;
        kept += c;
    }
    return kept;
}

// Makes a name fit for a file name. Letters, digits and "_" stay, other bytes become "%" and hex
// digits, and a "+" marks each switch between the two: "a b" gives "a+%20+b", and "a  b" gives
// "a+%20%20+b". A "+" or "%" in the name is itself escaped, so the marks cannot be mistaken for
// name characters. Letter case is kept.
std::string profile_escapeName(std::string_view name)
{
    std::string out;
    out.reserve(name.size() * 2);
    bool escaped = false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (isPlainByte(byte)) {
            if (escaped)
                out += '+';
            out += c;
            escaped = false;
        } else {
            // The byte as unsigned: a Windows-1251 letter is two digits, never a sign-extended
            // run of "f"s.
            char digits[8];
            std::snprintf(digits, sizeof digits, "%%%2x", static_cast<unsigned>(byte));
            if (!escaped)
                out += '+';
            out += digits;
            escaped = true;
        }
    }
    return out;
}

// Tries path + suffix, then numbers from 2: "x.bad", "x.bad2", "x.bad3". Gives the name the file
// now has, or an empty string when it could not be moved, which callers must check.
std::string profile_moveAside(const std::string& path, const std::string& suffix)
{
    for (int number = 1; number <= 1000; ++number) {
        std::string aside = path + suffix;
        if (number > 1)
            aside += std::to_string(number);
        if (file_isExistOnDisk(aside))
            continue;
        if (file_rename(path, aside))
            return aside;
        // Taken between the look and the move, or not movable at all.
        if (!file_isExistOnDisk(aside))
            return {};
    }
    return {};
}

// The folders are joined to the file names as they are, so they must end in a separator.
// m_fileName is built from m_appName because the parameter has been moved from; m_appName must
// therefore be declared before m_fileName in the class.
ProfilesManager::ProfilesManager(std::string appName, std::string userFolder, std::string saveFolder)
    : SaveLoadEntity(kKey)
    , m_appName(std::move(appName))
    , m_saveFolder(std::move(saveFolder))
    , m_fileName(userFolder + m_appName + "_profiles.dat")
{
}

// False means that no profiles were read, on a first start as well as after a failure. The list is
// then empty and m_current keeps what it held.
bool ProfilesManager::Load()
{
    m_profiles.clear();
    m_currentIndex = -1;
    m_keepFile = false;
    // A save cut short (a kill, a power cut) leaves the safe write's temporary file beside the
    // profiles; the file itself is whole, the old one or the new one.
    if (const std::string temporary = m_fileName + ".tmp"; file_isExistOnDisk(temporary) && !file_isDir(temporary)) {
        if (file_delete(temporary))
            a_log("Profiles: removed \"%s\", left by a save that did not finish", temporary.c_str());
        else
            a_log("Profiles: \"%s\", left by a save that did not finish, cannot be removed", temporary.c_str());
    }
    const bool exists = file_isExistOnDisk(m_fileName);
    bool loaded = false;
    SaveLoadSystem system;
    // A first start has no file: nothing failed, so nothing is logged as failing.
    if (!exists)
        a_log("Profiles: no file \"%s\" yet", m_fileName.c_str());
    else if (system.BeginLoad(m_fileName, kFormat)) {
        loaded = system.LoadEntity(*this);
        (void)system.Finish();
    }
    if (loaded) {
        // The file holds no index, so the selection is found again by the current player's name;
        // it is -1 when the list has no such name.
        m_currentIndex = FindProfile(m_current.name);
    } else if (exists) {
        // Somebody's profiles may still be read out of it: it is moved aside, never written over.
        const std::string aside = profile_moveAside(m_fileName, ".bad");
        if (aside.empty()) {
            a_log("Profiles: file \"%s\" does not load and cannot be moved aside; it will not be written over", m_fileName.c_str());
            // Until the next Load, this makes every Save return false without touching the file.
            m_keepFile = true;
        } else {
            a_log("Profiles: file \"%s\" does not load; kept as \"%s\"", m_fileName.c_str(), aside.c_str());
        }
    }
    // Set after a failed or absent load too, so that a first start can save.
    m_loaded = true;
    a_log("Profiles list");
    for (std::size_t i = 0; i < m_profiles.size(); ++i)
        a_log("%c %s", static_cast<i32>(i) == m_currentIndex ? '*' : ' ', m_profiles[i].name.c_str());
    return loaded;
}

bool ProfilesManager::Save()
{
    if (!m_loaded) {
        a_log("Profiles: not saved, they were never loaded");
        return false;
    }
    if (hasSelection()) {
        PlayerProfile& entry = m_profiles[static_cast<std::size_t>(m_currentIndex)];
        // With the list open the selected entry is the newer side and replaces the working copy;
        // otherwise the working copy holds the latest settings and goes into the list. Reversing
        // this would overwrite one player with another.
        if (m_listOpen)
            m_current = entry;
        else
            entry = m_current;
    }
    bool saved = false;
    if (m_keepFile) {
        a_log("Profiles: not saved over \"%s\", which did not load", m_fileName.c_str());
    } else {
        SaveLoadSystem system;
        system.BeginSave(m_fileName, kFormat);
        system.SaveEntity(*this);
        saved = system.Finish();
    }
    // Only the first failure is logged here; the flag also arms TakeSaveFailureNotice, which
    // reports it once.
    if (!saved && !m_saveFailed) {
        m_saveFailed = true;
        a_log("Profiles: the players' profiles cannot be saved in \"%s\"", GetFolderPath().c_str());
    }
    return saved;
}

bool ProfilesManager::TakeSaveFailureNotice()
{
    if (!m_saveFailed || m_failureNoticeTaken)
        return false;
    m_failureNoticeTaken = true;
    return true;
}

std::string ProfilesManager::GetFolderPath() const { return file_getPath(file_realPath(m_fileName)); }

i32 ProfilesManager::FindProfile(std::string_view name) const
{
    for (std::size_t i = 0; i < m_profiles.size(); ++i) {
        if (sameName(m_profiles[i].name, name))
            return static_cast<i32>(i);
    }
    return -1;
}

// Blanks and tabs around the name are dropped first, so " Ann " finds an existing "ann" and
// selects it. A new player is selected too, but m_current stays the former player until
// TakeSelected, or a Save with the list open, copies the entry into it.
ProfilesManager::CreateResult ProfilesManager::CreateProfile(std::string_view typed)
{
    while (!typed.empty() && isBlank(typed.front()))
        typed.remove_prefix(1);
    while (!typed.empty() && isBlank(typed.back()))
        typed.remove_suffix(1);
    if (typed.empty())
        return CreateResult::Blank;
    if (const i32 existing = FindProfile(typed); existing >= 0) {
        m_currentIndex = existing;
        return CreateResult::Exists;
    }
    PlayerProfile profile;
    profile.InitNew(std::string(typed), m_current);
    m_profiles.push_back(profile);
    m_currentIndex = static_cast<i32>(m_profiles.size()) - 1;
    finishCreation(profile);
    return CreateResult::Created;
}

// Unlike CreateProfile, this neither trims the name nor looks for it in the list, so the caller
// must know that the current player is not there yet.
void ProfilesManager::AddCurrentProfile()
{
    m_profiles.insert(m_profiles.begin(), m_current);
    m_currentIndex = 0;
    finishCreation(m_current);
}

void ProfilesManager::finishCreation(const PlayerProfile& profile)
{
    a_log("Created new profile \"%s\"", profile.name.c_str());
    // A save left under this name belongs to someone before: the new player starts fresh, and
    // the old game stays on the disk.
    const std::string save = GetSaveFileName(profile);
    if (!file_isExistOnDisk(save))
        return;
    const std::string aside = profile_moveAside(save, ".bak");
    if (aside.empty())
        a_log("Profiles: old save \"%s\" of the new profile \"%s\" cannot be moved aside", save.c_str(), profile.name.c_str());
    else
        a_log("Profiles: old save \"%s\" of the new profile \"%s\" kept as \"%s\"", save.c_str(), profile.name.c_str(), aside.c_str());
}

bool ProfilesManager::DeleteProfile()
{
    if (!hasSelection())
        return false;
    const auto at = static_cast<std::size_t>(m_currentIndex);
    // A copy, because the name is still needed for the log after the entry is erased.
    const PlayerProfile removed = m_profiles[at];
    if (const std::string save = GetSaveFileName(removed); file_isExistOnDisk(save))
        file_delete(save);
    m_profiles.erase(m_profiles.begin() + static_cast<std::ptrdiff_t>(at));
    // The index now points at the entry that followed the deleted one. Deleting the last of three
    // moves it from 2 to 1, and deleting the only one gives -1. m_current is not changed.
    if (m_currentIndex >= static_cast<i32>(m_profiles.size()))
        m_currentIndex = static_cast<i32>(m_profiles.size()) - 1;
    a_log("Profile \"%s\" deleted", removed.name.c_str());
    return true;
}

bool ProfilesManager::TakeSelected()
{
    if (!hasSelection())
        return false;
    m_current = m_profiles[static_cast<std::size_t>(m_currentIndex)];
    return true;
}

bool ProfilesManager::StoreCurrent()
{
    if (!hasSelection())
        return false;
    m_profiles[static_cast<std::size_t>(m_currentIndex)] = m_current;
    return true;
}

std::string ProfilesManager::GetSaveFileName(const PlayerProfile& profile) const
{
    return m_saveFolder + m_appName + "_" + profile_escapeName(profile.name) + ".save";
}

bool ProfilesManager::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    PlayerProfile current;
    std::string currentName;
    u32 count = 0;
    // The count is read against the smallest profile size, 20 bytes, so that a damaged count is
    // refused before the vectors below are sized by it.
    if (!load_player_profile(in, current, &currentName) || !in.readCount(count, kMinProfileSize))
        return false;
    std::vector<PlayerProfile> profiles(count);
    std::vector<std::string> wholeNames(count);
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        if (!load_player_profile(in, profiles[i], &wholeNames[i]))
            return false;
    }
    keepCutNamesApart(profiles, wholeNames);
    // The current player is the one of the list whose name the file holds, whatever it became.
    if (currentName.size() > current.name.size()) {
        // The match uses the names as stored, since cut names may be equal or have received a
        // number. Taking the entry's final name lets Load find the right player; an uncut name
        // needs no such step.
        const auto same = std::find(wholeNames.begin(), wholeNames.end(), currentName);
        if (same != wholeNames.end())
            current.name = profiles[static_cast<std::size_t>(same - wholeNames.begin())].name;
    }
    // Nothing is assigned until the whole record has been read, so a refused one leaves no
    // half-read list.
    m_current = std::move(current);
    m_profiles = std::move(profiles);
    return true;
}

// The current player is written first and again as part of the list, if it is there; LoadSelf
// relies on this order.
void ProfilesManager::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    save_player_profile(out, m_current);
    out.writeU32(static_cast<u32>(m_profiles.size()));
    for (const PlayerProfile& profile : m_profiles)
        save_player_profile(out, profile);
}
