/*
 * Turns sound list lines into playable sounds and hands out independent clones of them. A line is
 * split into name, file and volume, and the name joined with its group becomes the key in
 * m_sounds. Loading takes either one blocking LoadFile or repeated LoadFilePiece calls, which keep
 * a half-decoded sound in m_pending until it is stored under the same kind of key. Clones live in
 * m_clones under their own address and share the decoded data, so they outlast the unloading of
 * their source. Volume and stop calls walk both maps.
 */
#include "ox3k/sound/a_sound_manager.h"

#include "mixer_user.h"
#include "ox3k/platform/text.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

#include <optional>

namespace {

// The parts of a sound list line.
struct SoundLine {
    std::string name;
    std::string file;
    float volume = 0;
};

// Where the file part of a line ends: at the first blank after the line's first '.'; npos when
// there is no '.' or no blank after it.
std::size_t fileEnd(const std::string& line)
{
    const std::size_t dot = line.find('.');
    // The search starts at the dot, so blanks before it stay part of the file name.
    return dot == std::string::npos ? std::string::npos : line.find(' ', dot);
}

// Splits a line; nullopt for an error line. Only the space is a blank.
std::optional<SoundLine> splitLine(const std::string& line)
{
    const std::size_t end = fileEnd(line);
    if (end == std::string::npos)
        return std::nullopt;
    // Extra blanks before the volume are skipped; a line with nothing after them is an error line.
    const std::size_t volume = line.find_first_not_of(' ', end);
    if (volume == std::string::npos)
        return std::nullopt;
    // "Wind.ogg 0.5" has its dot at 4 and its blank at 8, giving name "Wind", file "Wind.ogg" and
    // volume 0.5.
    return SoundLine{line.substr(0, line.find('.')), line.substr(0, end),
        static_cast<float>(platform::parseDouble(line.c_str() + volume))};
}

std::string keyOfName(const std::string& name, const std::string& group)
{
    // "Wind" in group "~Ambients~" becomes "Wind:~Ambients~"; with an empty group the key has no
    // colon, which a_split_name_group turns back into an empty group.
    return group.empty() ? name : name + ":" + group;
}

bool validVolume(float volume)
{
    if (volume < 0 || volume > 1) {
        a_log("aSoundManager. Invalid volume value %f", static_cast<double>(volume));
        return false;
    }
    return true;
}

} // namespace

void a_split_name_group(const std::string& key, std::string& name, std::string& group)
{
    // Splits at the first colon, so later colons stay in the group.
    const std::size_t colon = key.find(':');
    if (colon == std::string::npos) {
        name = key;
        group.clear();
        return;
    }
    name = key.substr(0, colon);
    group = key.substr(colon + 1);
}

// A sound being decoded in pieces. It is a user of the mixer from its first piece, as a sound
// loaded whole is from the start of its load, so the mixer starts (and logs) at the same point.
struct aSoundManager::PendingSound {
    PendingSound(platform::AudioMixer& audioMixer, const Task& from, SoundLine parts)
        : mixer(audioMixer)
        , task(from)
        , line(std::move(parts))
    {
        a_add_mixer_user(mixer);
    }
    ~PendingSound()
    {
        // The decoder reads from bytes, so it goes first; bytes is destroyed only after this body
        // has run.
        decoder.reset();
        mixer.removeUser();
    }
    PendingSound(const PendingSound&) = delete;
    PendingSound& operator=(const PendingSound&) = delete;

    bool isFor(const Task& other) const
    {
        // The group counts too: the same line in another group is stored under another key.
        return task.folder == other.folder && task.line == other.line && task.group == other.group;
    }

    platform::AudioMixer& mixer;
    // A copy, because it is compared with the task passed in by later calls.
    Task task;
    SoundLine line;
    aFileBuffer bytes;  // read by the decoder while it lives
    std::unique_ptr<platform::SoundSampleDecoder> decoder;
};

aSoundManager::aSoundManager(platform::AudioMixer& mixer)
    : m_mixer(mixer)
{
}

aSoundManager::~aSoundManager()
{
    m_pending.reset();
    // Sources first: the clones hold their samples themselves.
    m_sounds.clear();
    m_clones.clear();
}

void aSoundManager::LoadFile(const std::string& folder, const std::string& line, const std::string& group)
{
    const auto parts = splitLine(line);
    if (!parts) {
        a_log("aSoundManager. Error in line: %s", line.c_str());
        return;
    }
    const std::string key = keyOfName(parts->name, group);
    if (m_sounds.count(key) != 0) {
        a_log("aSoundManager. Sound with name \"%s\" already loaded!", parts->file.c_str());
        return;
    }
    // A file that fails to load is only logged by aSound; the entry is stored all the same, so
    // GetSound then returns a sound without a sample.
    m_sounds.emplace(key, std::make_unique<aSound>(m_mixer, folder + parts->file, parts->volume));
    NotifyItemLoaded(parts->file);
}

// Returns true once the task is finished, whether its sound was stored or rejected, and false
// while more calls with the same task are needed.
bool aSoundManager::LoadFilePiece(const Task& task, float& share)
{
    // Only one sound is decoded at a time; a different task discards the unfinished one.
    if (m_pending && !m_pending->isFor(task))
        m_pending.reset();
    if (!m_pending) {
        const auto parts = splitLine(task.line);
        // Error lines and keys loaded already go as a whole load does, with its log lines.
        if (!parts || m_sounds.count(keyOfName(parts->name, task.group)) != 0) {
            LoadFile(task.folder, task.line, task.group);
            share = 1;
            return true;
        }
        m_pending = std::make_unique<PendingSound>(m_mixer, task, *parts);
        m_pending->bytes.load(task.folder + parts->file, aSound::kMaxFileBytes);
        m_pending->decoder = std::make_unique<platform::SoundSampleDecoder>(m_pending->bytes.data, m_pending->bytes.size);
    }
    if (!m_pending->decoder->decode(kPieceFrames)) {
        share = m_pending->decoder->progress();
        return false;
    }
    // Empties m_pending for the next task, while the local keeps its mixer use until return, after
    // the new aSound has registered its own. The mixer therefore never loses its last user in
    // between.
    const std::unique_ptr<PendingSound> done = std::move(m_pending);
    const std::string key = keyOfName(done->line.name, task.group);
    share = 1;
    if (m_sounds.count(key) != 0) {
        // Loaded some other way while this one was decoding.
        a_log("aSoundManager. Sound with name \"%s\" already loaded!", done->line.file.c_str());
        return true;
    }
    m_sounds.emplace(key,
        std::make_unique<aSound>(m_mixer, task.folder + done->line.file, done->decoder->take(), done->line.volume));
    NotifyItemLoaded(done->line.file);
    return true;
}

void aSoundManager::DropFilePiece() { m_pending.reset(); }

std::string aSoundManager::GetNameFromLine(const std::string& line)
{
    const std::size_t end = fileEnd(line);
    if (end == std::string::npos) {
        a_log_text(("aSoundManager: Error in line: " + line).c_str());
        return std::string();
    }
    return line.substr(0, end);
}

bool aSoundManager::UnloadFile(const std::string& line, const std::string& group)
{
    // Cutting at the first dot lets a full list line, its file part or the bare name all reach the
    // same key.
    return m_sounds.erase(keyOfName(line.substr(0, line.find('.')), group)) != 0;
}

aSound* aSoundManager::GetSound(const std::string& name, const std::string& group)
{
    const std::string key = keyOfName(name, group);
    const auto found = m_sounds.find(key);
    if (found == m_sounds.end()) {
        a_log("aSoundManager. Cannot find sound \"%s\"", key.c_str());
        return nullptr;
    }
    return found->second.get();
}

bool aSoundManager::HasSound(const std::string& name, const std::string& group) const
{
    return m_sounds.count(keyOfName(name, group)) != 0;
}

// Sets the master factor and leaves each sound's own volume alone: a sound at 0.5 under a master
// of 0.4 plays at level 51 of 255. An out-of-range value changes nothing.
void aSoundManager::SetVolume(float volume)
{
    if (!validVolume(volume))
        return;
    for (auto& [key, sound] : m_sounds)
        sound->setMasterVolume(volume);
    for (auto& [address, clone] : m_clones)
        clone.sound->setMasterVolume(volume);
}

void aSoundManager::SetGroupVolume(float volume, const std::string& group)
{
    if (!validVolume(volume))
        return;
    std::string soundName, soundGroup;
    for (auto& [key, sound] : m_sounds) {
        a_split_name_group(key, soundName, soundGroup);
        if (soundGroup == group)
            sound->setMasterVolume(volume);
    }
    // Clones carry the group recorded when they were made, so this works even after their source
    // is unloaded.
    for (auto& [address, clone] : m_clones) {
        if (clone.group == group)
            clone.sound->setMasterVolume(volume);
    }
}

void aSoundManager::StopAll()
{
    for (auto& [key, sound] : m_sounds)
        sound->stop();
    for (auto& [address, clone] : m_clones) {
        // A non-zero keep flag exempts a clone; its holder has to stop it.
        if (clone.keep == 0)
            clone.sound->stop();
    }
}

aSound* aSoundManager::CloneSound(aSound* sound, int keep)
{
    if (sound == nullptr) {
        a_log("aSoundManager. Cannot clone NULL sound");
        return nullptr;
    }
    Clone clone;
    clone.keep = keep;
    // Only m_sounds is searched, so cloning a clone leaves name and group empty.
    FindSoundName(sound, clone.name, clone.group);
    clone.sound = std::make_unique<aSound>(*sound);
    aSound* made = clone.sound.get();
    // The address was taken before the move; moving the unique_ptr leaves the sound where it is,
    // so the key stays valid.
    m_clones.emplace(made, std::move(clone));
    return made;
}

// Destroys the clone, so the caller's pointer is dead after a true result. Null or an address not
// in m_clones gives false.
bool aSoundManager::ReleaseClone(aSound* clone)
{
    return clone != nullptr && m_clones.erase(clone) != 0;
}

// Matches by address, not by content; name and group are left untouched when nothing matches.
bool aSoundManager::FindSoundName(const aSound* sound, std::string& name, std::string& group) const
{
    for (const auto& [key, stored] : m_sounds) {
        if (stored.get() == sound) {
            a_split_name_group(key, name, group);
            return true;
        }
    }
    return false;
}
