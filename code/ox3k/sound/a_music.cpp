#include "ox3k/sound/a_music.h"

#include "mixer_user.h"
#include "ox3k/util/a_log.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// The mixer's volume byte for a level in [0, 1]: truncated, as the voices have always been set.
u8 volumeByte(double level)
{
    const double scaled = level * 255.0;
    if (!(scaled > 0))
        return 0;
    if (scaled >= 255.0)
        return 255;
    return static_cast<u8>(scaled);
}

// NaN (from a damaged volume) lands on 0.
float clampUnit(float value) { return !(value >= 0) ? 0.0f : (value > 1 ? 1.0f : value); }

// The track named by a file: the file name without its folders and without its last extension.
std::string trackNameOf(const std::string& fileName)
{
    const std::string name = file_getName(fileName);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

// ---- aMusic ----

aMusic::aMusic(platform::AudioMixer& mixer, const std::string& fileName, float baseVolume)
    : m_mixer(mixer)
    , m_baseVolume(baseVolume)
{
    a_add_mixer_user(m_mixer);
    m_fileData.load(fileName, kMaxFileBytes);
    if (m_fileData.data != nullptr)
        m_stream = platform::openSoundStream(m_fileData.data, m_fileData.size, true);
    if (!m_stream)
        a_log("aMusic. Error loading music: %s", fileName.c_str());
}

aMusic::~aMusic()
{
    // The voice and the stream go before the bytes they read from.
    stop();
    m_stream.reset();
    m_mixer.removeUser();
}

void aMusic::applyVolume()
{
    m_mixer.setVolume(
        m_channel, volumeByte(static_cast<double>(m_baseVolume) * static_cast<double>(m_volume)));
}

void aMusic::play()
{
    stop();
    if (m_mixer.voicesPlaying() >= m_mixer.maxVoices()) {
        a_log("aMusic. Max number of channels reached");
        return;
    }
    m_channel = m_mixer.playStream(m_stream, true);
    applyVolume();
    m_mixer.setPaused(m_channel, false);
}

void aMusic::stop()
{
    if (m_channel < 0)
        return;
    m_mixer.stop(m_channel);
    m_channel = -1;
}

void aMusic::pause(bool pause)
{
    if (m_channel >= 0 && m_mixer.isPlaying(m_channel))
        m_mixer.setPaused(m_channel, pause);
}

void aMusic::setVolume(float volume)
{
    m_volume = clampUnit(volume);
    if (m_channel >= 0)
        applyVolume();
}

// ---- the fade thread ----

namespace {

// Ticks of the clock in one fade step of 20 ms.
i64 fadeTick(platform::ClockSource& clock) { return std::max<i64>(1, clock.counterFrequency() / 50); }

} // namespace

void aMusicManager::fadeLoop(std::stop_token stop, i64 deadline)
{
    const i64 tick = fadeTick(m_clock);
    // Deadlines follow each other by whole ticks however late the thread wakes, so the fades keep
    // the clock's pace exactly: a clock that jumps ahead gets every step it passed.
    while (m_clock.waitUntil(deadline, stop)) {
        deadline += tick;
        if (!m_isApplicationPaused || !m_isApplicationPaused())
            FadeStep(0.02f);
    }
}

// ---- aMusicManager ----

aMusicManager::aMusicManager(platform::AudioMixer& mixer, platform::ClockSource& clock, PausedQuery isApplicationPaused)
    : m_mixer(mixer)
    , m_clock(clock)
    , m_isApplicationPaused(std::move(isApplicationPaused))
{
    // The first deadline is read here, not on the thread, so that time counts from construction.
    const i64 first = m_clock.counter() + fadeTick(m_clock);
    try {
        m_fadeThread = std::jthread([this, first](std::stop_token stop) { fadeLoop(stop, first); });
    } catch (const std::system_error&) {
        // Without the thread the tracks still play; fades just never move.
    }
}

aMusicManager::~aMusicManager()
{
    // The stop request ends the thread's wait at once. The lock is not held meanwhile: a step
    // waiting for it would never finish. Only once the thread is gone do the streams it steps go.
    m_fadeThread.request_stop();
    if (m_fadeThread.joinable())
        m_fadeThread.join();
    while (!m_tracks.empty())
        m_tracks.pop_back();
}

const aMusicManager::Track* aMusicManager::trackAt(i16 index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_tracks.size())
        return nullptr;
    return &m_tracks[static_cast<std::size_t>(index)];
}

i16 aMusicManager::FindTrack(const std::string& name, const std::string& group) const
{
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        if (m_tracks[i].group == group && m_tracks[i].name == name)
            return static_cast<i16>(i);
    }
    return -1;
}

std::string aMusicManager::GetCurrentMusic(std::string& group) const
{
    const Track* track = trackAt(m_current);
    if (track == nullptr) {
        group.clear();
        return std::string();
    }
    group = track->group;
    return track->name;
}

void aMusicManager::applyTrackVolume(Track& track, float volume)
{
    const bool fading = track.state == FadingIn || track.state == FadingToStop;
    if (!fading || volume < track.volume)
        track.stream->setVolume(volume);
    track.volume = volume;
}

void aMusicManager::Play(const std::string& name, float volume, bool fadeOut, bool fadeIn, const std::string& group)
{
    Guard guard(*this);
    if (const Track* current = trackAt(m_current)) {
        if (current->group == group && current->name == name)
            return;
        Stop(fadeOut);
    }
    SetTrackVolume(name, volume, group);
    PlayTrack(name, group, fadeIn);
}

bool aMusicManager::PlayTrack(const std::string& name, const std::string& group, bool fadeIn)
{
    Guard guard(*this);
    const i16 index = FindTrack(name, group);
    if (index < 0)
        return false;
    Track& track = m_tracks[static_cast<std::size_t>(index)];
    if (track.state == Playing || track.state == FadingIn)
        return true;

    if (!fadeIn) {
        track.stream->setVolume(track.volume);
    } else if (track.state == Stopped || track.state == Paused) {
        track.fadeLevel = 0;
        track.stream->setVolume(track.volume * 0.0f);
    }
    if (track.state == Stopped)
        track.stream->play();
    else if (track.state == Paused)
        track.stream->pause(false);
    track.state = fadeIn ? FadingIn : Playing;
    m_current = index;
    return true;
}

bool aMusicManager::Stop(bool fade)
{
    Guard guard(*this);
    if (m_current < 0)
        return false;
    Track& track = m_tracks[static_cast<std::size_t>(m_current)];
    if (fade) {
        track.state = FadingToStop;
        track.fadeLevel = 1;
    } else {
        track.state = Stopped;
        track.stream->stop();
    }
    m_current = -1;
    return true;
}

bool aMusicManager::Pause(bool fade)
{
    Guard guard(*this);
    if (m_current < 0)
        return false;
    Track& track = m_tracks[static_cast<std::size_t>(m_current)];
    if (fade) {
        track.state = FadingToPause;
        track.fadeLevel = 1;
    } else {
        track.state = Paused;
        track.stream->pause(true);
    }
    return true;
}

bool aMusicManager::SetTrackVolume(const std::string& name, float volume, const std::string& group)
{
    Guard guard(*this);
    const i16 index = FindTrack(name, group);
    if (index < 0)
        return false;
    applyTrackVolume(m_tracks[static_cast<std::size_t>(index)], volume);
    return true;
}

void aMusicManager::SetVolume(float volume)
{
    Guard guard(*this);
    for (Track& track : m_tracks)
        applyTrackVolume(track, volume);
}

bool aMusicManager::AddTrack(const std::string& fileName, const std::string& group)
{
    Guard guard(*this);
    auto stream = std::make_unique<aMusic>(m_mixer, fileName, m_baseVolume);
    if (!stream->isValid()) {
        stream.reset();
        a_log("aMusicManager. Music with name \"%s\" is invalid!", fileName.c_str());
        return false;
    }
    Track track;
    track.stream = std::move(stream);
    track.name = trackNameOf(fileName);
    track.group = group;
    track.state = Stopped;
    track.volume = m_baseVolume;
    track.fadeLevel = 0;
    m_tracks.push_back(std::move(track));
    return true;
}

void aMusicManager::FadeStep(float dt)
{
    Guard guard(*this);
    for (Track& track : m_tracks) {
        switch (track.state) {
        case FadingToStop:
            track.fadeLevel -= dt;
            if (track.fadeLevel <= 0) {
                track.fadeLevel = 0;
                track.state = Stopped;
                track.stream->stop();
            }
            break;
        case FadingToPause:
            track.fadeLevel -= dt;
            if (track.fadeLevel <= 0) {
                track.fadeLevel = 0;
                track.state = Paused;
                track.stream->pause(true);
            }
            break;
        case FadingIn:
            track.fadeLevel += dt;
            if (track.fadeLevel >= 1) {
                track.fadeLevel = 1;
                track.state = Playing;
            }
            break;
        case Stopped:
        case Paused:
        case Playing:
            continue;
        }
        track.stream->setVolume(track.fadeLevel * track.volume);
    }
}

void aMusicManager::AddFileToTask(const std::string& folder, const std::string& line, const std::string& group)
{
    Guard guard(*this);
    aBaseManager::AddFileToTask(folder, line, group);
}

bool aMusicManager::UnloadFile(const std::string& name, const std::string& group)
{
    Guard guard(*this);
    // Unloading a playlist hands over its lines ("Themes/Menu.ogg"); tracks are named after the
    // file alone ("Menu"). A plain track name maps to itself.
    const i16 index = FindTrack(trackNameOf(name), group);
    if (index < 0)
        return false;
    // The current index keeps naming the same track, or none when that track goes.
    if (index == m_current)
        m_current = -1;
    else if (index < m_current)
        --m_current;
    m_tracks.erase(m_tracks.begin() + index);
    return true;
}

std::string aMusicManager::GetNameFromLine(const std::string& line) { return file_getName(line); }

void aMusicManager::LoadFile(const std::string& folder, const std::string& line, const std::string& group)
{
    Guard guard(*this);
    AddTrack(folder + line, group);
    NotifyItemLoaded(line);
}

i16 aMusicManager::GetTrackCount() const
{
    Guard guard(*this);
    return static_cast<i16>(m_tracks.size());
}

aMusicManager::TrackState aMusicManager::GetTrackState(i16 index) const
{
    Guard guard(*this);
    const Track* track = trackAt(index);
    return track != nullptr ? track->state : Stopped;
}

float aMusicManager::GetTrackVolume(i16 index) const
{
    Guard guard(*this);
    const Track* track = trackAt(index);
    return track != nullptr ? track->volume : 0.0f;
}

float aMusicManager::GetFadeLevel(i16 index) const
{
    Guard guard(*this);
    const Track* track = trackAt(index);
    return track != nullptr ? track->fadeLevel : 0.0f;
}

const aMusic* aMusicManager::GetMusic(i16 index) const
{
    Guard guard(*this);
    const Track* track = trackAt(index);
    return track != nullptr ? track->stream.get() : nullptr;
}

i16 aMusicManager::GetCurrentTrack() const { return m_current; }
