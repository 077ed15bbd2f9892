#include "ox3k/sound/a_ambient.h"

#include "ox3k/platform/random.h"
#include "ox3k/platform/text.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "ox3k/util/a_string_list.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace {

// Reads a leading decimal number as the C runtime's float scan does, as a float. Infinities and
// NaNs (the spellings strtod knows and the numbers beyond the float range) read as no number: the
// run-time the data files were written for knew none of them, and a NaN in a schedule would make
// a loop sound for ever instead of for its playtime.
bool readFloat(const char* text, const char** end, float& out)
{
    const char* stop = text;
    const double value = platform::parseDouble(text, &stop);
    *end = stop;
    if (stop == text || !std::isfinite(value) || value > FLT_MAX || value < -FLT_MAX)
        return false;
    out = static_cast<float>(value);
    return true;
}

// The file part of the first list line that names the sound: its text before the first '.' is
// the name, exactly, and a blank follows that '.'. Lines without a '.' never match.
const std::string* findListLine(aStringList& list, const std::string& name, std::string& file)
{
    for (list.first(); !list.isEnd(); list.next()) {
        const std::string& line = list.getLine();
        const std::size_t dot = line.find('.');
        if (dot == std::string::npos || line.compare(0, dot, name) != 0)
            continue;
        const std::size_t blank = line.find(' ', dot + 1);
        if (blank == std::string::npos)
            continue;
        file = line.substr(0, blank);
        return &line;
    }
    return nullptr;
}

} // namespace

bool aRandomValue::parseRange(std::string_view item, Range& out)
{
    // The item may come from anywhere in a longer text: the reads need it zero-terminated.
    const std::string text(item);
    const char* cursor = text.c_str();
    if (!readFloat(cursor, &cursor, out.min))
        return false;
    out.max = out.min;
    if (*cursor == '/') {
        float second = 0;
        if (readFloat(cursor + 1, &cursor, second))
            out.max = second;
    }
    return true;
}

void aRandomValue::setText(std::string_view text)
{
    m_ranges.clear();
    std::vector<std::string> items;
    aOptionsFile::splitList(items, text);
    for (const std::string& item : items) {
        Range range;
        if (parseRange(item, range))
            m_ranges.push_back(range);
    }
}

float aRandomValue::draw() const
{
    if (m_ranges.empty())
        return m_default;
    const Range& range = m_ranges[static_cast<std::size_t>(platform::nextRandom()) % m_ranges.size()];
    return random_float(range.min, range.max);
}

aAmbientSoundSystem::~aAmbientSoundSystem() { release(); }

void aAmbientSoundSystem::load(const std::string& definitionPath, const std::string& listPath, aSoundManager* manager)
{
    if (m_state != kEmpty)
        return;
    aOptionsFile definition(definitionPath);
    aStringList list(listPath);
    load(definition, list, file_getPath(listPath), manager);
}

void aAmbientSoundSystem::load(aOptionsFile& definition, aStringList& list, const std::string& folder, aSoundManager* manager)
{
    if (m_state != kEmpty)
        return;
    m_manager = manager;
    for (definition.firstSection(); !definition.isSectionsEnd(); definition.nextSection()) {
        AmbientSound sound;
        sound.name = definition.getSectionName();
        const std::string* line = findListLine(list, sound.name, sound.file);
        if (line == nullptr) {
            a_log("aAmbientSoundSystem : cann't find sound '%s'!", sound.name.c_str());
            continue;
        }
        // Two places sharing a sound queue it once; the loader's task key is folder + file.
        if (m_manager != nullptr && !m_manager->HasSound(sound.name, kGroup) && !m_manager->IsInTask(folder + sound.file))
            m_manager->AddFileToTask(folder, *line, kGroup);
        readRecord(definition, sound);
        m_sounds.push_back(std::move(sound));
    }
    m_state = kLoaded;
}

void aAmbientSoundSystem::readRecord(aOptionsFile& definition, AmbientSound& sound)
{
    const auto readList = [&definition](const char* key, aRandomValue& value) {
        if (definition.isKeyExist(key))
            value.setText(definition.getKey(key));
    };
    readList("volume", sound.volume);
    readList("pan", sound.pan);
    readList("pause", sound.pause);
    readList("delay", sound.delay);
    sound.loop = definition.isKeyExist("loop") && definition.getKeyInt("loop") != 0;
    if (!sound.loop)
        return;
    readList("playtime", sound.playtime);
    if (definition.isKeyExist("fade")) {
        const std::string text = definition.getKey("fade");
        const char* end = nullptr;
        float fade = 0;
        sound.fade = readFloat(text.c_str(), &end, fade) ? fade : 0.0f;
    }
}

void aAmbientSoundSystem::prepare()
{
    if (m_state != kLoaded)
        return;
    for (AmbientSound& sound : m_sounds) {
        aSound* source = m_manager != nullptr ? m_manager->GetSound(sound.name, kGroup) : nullptr;
        if (source != nullptr)
            sound.clone = m_manager->CloneSound(source, 0);
        if (sound.clone != nullptr)
            ++a_ambient_file_uses()[sound.file];
    }
    m_state = kPrepared;
}

void aAmbientSoundSystem::start()
{
    if (m_state != kPrepared)
        return;
    for (AmbientSound& sound : m_sounds) {
        // A sound that never loaded has no clone to stop, yet still draws its delay, so the
        // draws of the others do not depend on which files loaded.
        if (sound.clone != nullptr)
            sound.clone->stop();
        sound.playing = false;
        sound.wait = sound.delay.draw();
        sound.elapsed = 0;
    }
    m_state = kRunning;
}

void aAmbientSoundSystem::update(float dt)
{
    if (m_state != kRunning)
        return;
    for (AmbientSound& sound : m_sounds)
        updateSound(sound, dt);
}

void aAmbientSoundSystem::updateSound(AmbientSound& sound, float dt)
{
    sound.elapsed += dt;
    if (sound.clone == nullptr)
        return;

    // At most one turn begins per sound and frame, so zero or negative pauses, delays and
    // playtimes restart a sound once a frame instead of spinning.
    if (!sound.playing && sound.elapsed >= sound.wait) {
        sound.playing = true;
        sound.currentVolume = sound.volume.draw();
        if (sound.loop) {
            // Silent at first: the envelope below raises it.
            sound.clone->play(true, 0, sound.pan.draw());
            sound.wait = sound.playtime.draw();
            sound.elapsed = 0;
        } else {
            sound.clone->play(false, sound.currentVolume, sound.pan.draw());
        }
    }

    if (sound.playing && sound.loop) {
        const float fade = sound.fade;
        const float playtime = sound.wait;
        const float volume = sound.currentVolume;
        const float elapsed = sound.elapsed;
        if (playtime >= 0 && elapsed >= playtime + 2 * fade)
            sound.clone->stop();
        else if (fade > 0 && elapsed < fade)  // a fade of 0 or less has no ramp to divide by
            sound.clone->setVolume(volume * elapsed / fade);
        else if (playtime < 0)
            sound.clone->setVolume(volume);
        else if (elapsed >= playtime + fade)
            sound.clone->setVolume(volume * (playtime + 2 * fade - elapsed) / fade);
        else
            sound.clone->setVolume(volume);
    }

    if (sound.playing && !sound.clone->isPlaying()) {
        sound.playing = false;
        sound.wait = sound.pause.draw();
        sound.elapsed = 0;
    }
}

void aAmbientSoundSystem::stop()
{
    if (m_state != kRunning)
        return;
    for (AmbientSound& sound : m_sounds) {
        if (sound.clone != nullptr)
            sound.clone->stop();
        sound.playing = false;
    }
    m_state = kPrepared;
}

void aAmbientSoundSystem::release()
{
    if (m_state == kRunning)
        stop();
    if (m_state != kPrepared)
        return;
    for (AmbientSound& sound : m_sounds) {
        if (sound.clone == nullptr)
            continue;
        m_manager->ReleaseClone(sound.clone);
        sound.clone = nullptr;
        --a_ambient_file_uses()[sound.file];
    }
    m_sounds.clear();
    m_state = kEmpty;
}

std::map<std::string, int>& a_ambient_file_uses()
{
    // Never destroyed: systems that are themselves static objects give their clones back during
    // the program's exit, possibly after a function-local map would be gone.
    static auto* uses = new std::map<std::string, int>;
    return *uses;
}

void a_unload_unused_ambient_sounds(aSoundManager* manager)
{
    if (manager == nullptr)
        return;
    std::map<std::string, int>& uses = a_ambient_file_uses();
    for (auto it = uses.begin(); it != uses.end();) {
        if (it->second == 0) {
            manager->UnloadFile(it->first, aAmbientSoundSystem::kGroup);
            it = uses.erase(it);
        } else {
            ++it;
        }
    }
}
