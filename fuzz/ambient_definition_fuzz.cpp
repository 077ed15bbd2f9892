// Fuzzes the reading of ambient definitions from bytes in memory: the input is the definition (an
// ini text) and, after its first zero byte, the sound list it names its sounds from. Checks the
// records against the list, that every value list draws inside its ranges, and that the whole
// lifecycle runs on what was read. No sound is loaded: the manager only gets the queued tasks.
#include "fuzz_check.h"
#include "ox3k/platform/audio.h"
#include "ox3k/platform/random.h"
#include "ox3k/sound/a_ambient.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzing::check;

bool inside(float value, const aRandomValue::Range& range)
{
    return value >= std::min(range.min, range.max) && value <= std::max(range.min, range.max);
}

void checkValue(const aRandomValue& value)
{
    const std::vector<aRandomValue::Range>& ranges = value.getRanges();
    for (const aRandomValue::Range& range : ranges)
        check(std::isfinite(range.min) && std::isfinite(range.max));
    for (int i = 0; i < 4; ++i) {
        const float drawn = value.draw();
        if (ranges.empty()) {
            check(drawn == value.getDefault());
            continue;
        }
        check(std::any_of(ranges.begin(), ranges.end(), [drawn](const aRandomValue::Range& r) { return inside(drawn, r); }));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view definitionText = input.substr(0, split);
    const std::string_view listText = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    // Includes would read files named by the input.
    if (definitionText.find("#include") != std::string_view::npos)
        return 0;

    platform::seedRandom(static_cast<u32>(size));

    aOptionsFile definition;
    definition.loadText(definitionText.data(), static_cast<u32>(definitionText.size()), "fuzz:ambient.ini");
    std::size_t sections = 0;
    for (definition.firstSection(); !definition.isSectionsEnd(); definition.nextSection())
        ++sections;
    aStringList list;
    list.setText(listText.data(), static_cast<u32>(listText.size()));
    std::vector<std::string> lines;
    for (list.first(); !list.isEnd(); list.next())
        lines.push_back(list.getLine());

    const auto mixer = platform::makeNullAudioMixer();
    aSoundManager manager(*mixer);
    aAmbientSoundSystem system;
    system.load(definition, list, "fuzz/", &manager);
    check(system.getState() == aAmbientSoundSystem::kLoaded);
    check(system.getSounds().size() <= sections);
    check(manager.GetTasks().size() <= system.getSounds().size());
    for (const auto& task : manager.GetTasks())
        check(task.group == "~Ambients~" && task.folder == "fuzz/");

    for (const aAmbientSoundSystem::AmbientSound& sound : system.getSounds()) {
        // The file is the name, its '.', and no blank after it; a list line starts with it and a
        // blank.
        check(sound.file.size() > sound.name.size() && sound.file.compare(0, sound.name.size(), sound.name) == 0);
        check(sound.name.find('.') == std::string::npos && sound.file[sound.name.size()] == '.');
        check(sound.file.find(' ', sound.name.size()) == std::string::npos);
        check(std::any_of(lines.begin(), lines.end(), [&sound](const std::string& line) {
            return line.compare(0, sound.file.size(), sound.file) == 0 && line.size() > sound.file.size() && line[sound.file.size()] == ' ';
        }));
        check(sound.clone == nullptr && !sound.playing);
        check(std::isfinite(sound.fade));
        check(sound.loop || (sound.fade == 0.1f && sound.playtime.getRanges().empty()));
        for (const aRandomValue* value : {&sound.volume, &sound.pan, &sound.pause, &sound.delay, &sound.playtime})
            checkValue(*value);
    }

    // Every value of the text read as one value list.
    aRandomValue whole(0.5f);
    whole.setText(definitionText);
    checkValue(whole);

    // Nothing was loaded, so nothing is cloned, and the lifecycle leaves no use behind.
    system.prepare();
    check(system.getState() == aAmbientSoundSystem::kPrepared);
    system.start();
    for (int i = 0; i < 3; ++i)
        system.update(0.5f);
    system.stop();
    system.release();
    check(system.getState() == aAmbientSoundSystem::kEmpty && system.getSounds().empty());
    check(a_ambient_file_uses().empty());
    return 0;
}
