#include "ox3k/sound/a_sound.h"

#include "mixer_user.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

#include <utility>

namespace {

// Clamps into [low, high]; written so that a NaN (from a damaged data file) lands on low instead
// of reaching the float-to-integer conversions of the mixer levels.
float clampLevel(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    if (value > high)
        return high;
    return value;
}

} // namespace

aSound::Sample::Sample(platform::AudioMixer& audioMixer, const std::string& fileName)
    : mixer(audioMixer)
    , owner(true)
{
    a_add_mixer_user(mixer);
    aFileBuffer file(fileName, kMaxFileBytes);
    if (file.data != nullptr)
        handle = platform::decodeSoundSample(file.data, file.size);
    if (!handle)
        a_log("aSound. Error loading sound: %s", fileName.c_str());
}

aSound::Sample::Sample(
    platform::AudioMixer& audioMixer, const std::string& fileName, std::shared_ptr<const platform::SoundSample> decoded)
    : mixer(audioMixer)
    , owner(true)
    , handle(std::move(decoded))
{
    a_add_mixer_user(mixer);
    if (!handle)
        a_log("aSound. Error loading sound: %s", fileName.c_str());
}

aSound::Sample::Sample(platform::AudioMixer& audioMixer, std::shared_ptr<const platform::SoundSample> shared)
    : mixer(audioMixer)
    , owner(false)
    , handle(std::move(shared))
{
    // The source is a user already, so this never starts the mixer and never logs.
    mixer.addUser();
}

aSound::Sample::~Sample()
{
    // Clones hold their own reference, so the decoded data outlives the owner for them.
    handle.reset();
    mixer.removeUser();
}

aSound::aSound(platform::AudioMixer& mixer, const std::string& fileName, float volume)
    : m_sample(std::make_unique<Sample>(mixer, fileName))
    , m_volume(volume)
{
}

aSound::aSound(platform::AudioMixer& mixer, const std::string& fileName,
    std::shared_ptr<const platform::SoundSample> decoded, float volume)
    : m_sample(std::make_unique<Sample>(mixer, fileName, std::move(decoded)))
    , m_volume(volume)
{
}

aSound::aSound(const aSound& source)
    : m_sample(std::make_unique<Sample>(source.m_sample->mixer, source.m_sample->handle))
    , m_pan(source.m_pan)
    , m_masterVolume(source.m_masterVolume)
    , m_volume(source.m_volume)
{
}

aSound::~aSound() = default;

void aSound::play(bool loop, float volume, float pan)
{
    if (m_channel >= 0) {
        mixer().stop(m_channel);
        m_channel = -1;
    }
    if (mixer().voicesPlaying() >= mixer().maxVoices()) {
        a_log("aSound. Max number of channels reached");
        return;
    }
    // Started paused, so the first mixed frames already have the sound's pan and volume.
    m_channel = mixer().playSample(m_sample->handle, true);
    mixer().setLoop(m_channel, loop);
    // Exact comparisons: -1 is a real pan (full left); only -2 keeps the stored one.
    if (pan != -2)
        m_pan = pan;
    setPan(m_pan);
    if (volume != -1)
        m_volume = volume;
    setVolume(m_volume);
    mixer().setPaused(m_channel, false);
}

void aSound::stop()
{
    if (m_channel < 0)
        return;
    mixer().stop(m_channel);
    m_channel = -1;
}

bool aSound::isPlaying() { return m_channel >= 0 && mixer().isPlaying(m_channel); }

void aSound::pause(bool pause)
{
    if (m_channel >= 0 && mixer().isPlaying(m_channel))
        mixer().setPaused(m_channel, pause);
}

float aSound::getLength()
{
    const platform::SoundSample* sample = m_sample->handle.get();
    if (sample == nullptr || sample->sourceRate <= 0)
        return 0;
    return static_cast<float>(sample->sourceFrames) / static_cast<float>(sample->sourceRate);
}

void aSound::setPan(float pan)
{
    m_pan = clampLevel(pan, -1, 1);
    if (m_channel >= 0)
        mixer().setPan(m_channel, static_cast<u8>(128 + static_cast<int>(127.0 * m_pan)));
}

void aSound::setVolume(float volume)
{
    m_volume = clampLevel(volume, 0, 1);
    applyVolume();
}

void aSound::setMasterVolume(float master)
{
    m_masterVolume = clampLevel(master, 0, 1);
    applyVolume();
}

void aSound::applyVolume()
{
    if (m_channel < 0)
        return;
    const long double level = static_cast<long double>(m_volume) * m_masterVolume * 255;
    mixer().setVolume(m_channel, static_cast<u8>(static_cast<int>(level)));
}
