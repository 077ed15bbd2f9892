#include "ox3k/app/a_engine.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/platform/audio.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/files.h"
#include "ox3k/platform/input.h"
#include "ox3k/platform/text.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

#include <cstdio>
#include <cstdlib>

aEngine::Platform::Platform() = default;
aEngine::Platform::~Platform() = default;
aEngine::Platform::Platform(Platform&&) noexcept = default;
aEngine::Platform& aEngine::Platform::operator=(Platform&&) noexcept = default;

aEngine::Platform aEngine::systemPlatform()
{
    Platform platform;
    platform.video = platform::makeSdlVideoSystem();
    platform.mixer = platform::makeSdlAudioMixer();
    platform.input = platform::makeSdlInputDevices();
    return platform;
}

aEngine::Platform aEngine::nullPlatform()
{
    Platform platform;
    platform.video = platform::makeNullVideoSystem();
    platform.mixer = platform::makeNullAudioMixer();
    platform.input = std::make_unique<platform::FakeInputDevices>();
    return platform;
}

aEngine::aEngine(Platform platform)
    : m_video(std::move(platform.video))
    , m_inputDevices(std::move(platform.input))
    , m_mixer(std::move(platform.mixer))
{
}

aEngine::~aEngine() = default;

aEngine::InstalledClock::~InstalledClock()
{
    if (clock)
        platform::setClock(nullptr);
}

void aEngine::useFixedFrameTime(double seconds)
{
    if (!(seconds > 0))
        return;
    m_fixedFrameTime = seconds;
    if (!m_steppedClock.clock) {
        m_steppedClock.clock = std::make_unique<platform::SteppedClock>();
        platform::setClock(m_steppedClock.clock.get());
    }
    // A sound ends when the mixer's output has played it: an audio device plays in real time,
    // which no fixed frame time drives, and when a sound ends decides what happens next (the
    // ambient sounds draw their pauses from the one random generator). So a run on a fixed
    // frame time plays on the null output, which the engine's clock moves: nothing is heard,
    // and every replay is the same.
    if (m_mixer && m_mixer->users() == 0)
        m_mixer = platform::makeNullAudioMixer();
}

void aEngine::stepClock()
{
    if (m_steppedClock.clock)
        m_steppedClock.clock->step(m_fixedFrameTime);
}

platform::ClockSource& aEngine::clock() const
{
    if (m_steppedClock.clock)
        return *m_steppedClock.clock;
    return platform::clock();
}

u32 aEngine::startGraphics(const Graphics& graphics)
{
    // The services started on a graph server hold it: a second start keeps the first.
    if (m_graph)
        return 0;
    if (!m_video)
        return 0x8A760001;
    try {
        m_graph = std::make_unique<aGraphServer>(*m_video, &m_files, graphics.width, graphics.height,
            graphics.fullscreen, graphics.hiColor, graphics.title.c_str(), 101, graphics.vsync, false);
    } catch (u32 code) {
        return code;
    }
    return 0;
}

namespace {

// Whether a recording under the name (see aInputServer::saveLog) can be written where it will
// be: the first free name there, written empty and removed. Found out now, not after the
// session it was to hold.
bool recordingWritable(const std::string& name)
{
    const std::string base = name.find('/') != std::string::npos ? name : file_getExePath() + name;
    std::string path;
    for (int n = 0;; ++n) {
        path = platform::formatC("%s%03d.input", base.c_str(), n);
        if (!file_isExist(path))
            break;
    }
    const char nothing = 0;
    if (!platform::writeFileAtomic(path, &nothing, 0))
        return false;
    platform::removeFile(path);
    return true;
}

} // namespace

bool aEngine::startInput(std::function<void()> onPlaybackEnd, std::string* refusal)
{
    stopInput();
    m_input = std::make_unique<aInputServer>(std::move(m_inputDevices), m_graph.get());
    // A session asked for and not played back or recorded is a run the user did not ask for:
    // the setting is refused and said, and the input server goes on without it.
    std::string refused;
    if (const char* playback = std::getenv("OX3K_INPUT_PLAYBACK"); playback && *playback) {
        if (auto bytes = platform::readFileBytes(playback); bytes && bytes->size > 0) {
            m_input->startPlayback(std::vector<u8>(bytes->data.get(), bytes->data.get() + bytes->size));
            m_input->setPlaybackEnd(std::move(onPlaybackEnd));
        } else {
            a_log(bytes ? "aInputServer. Input log %s is empty" : "aInputServer. Input log %s not found", playback);
            refused = "OX3K_INPUT_PLAYBACK names the input log \"" + std::string(playback) + "\", which "
                + (bytes ? "is empty" : "cannot be read");
        }
    } else if (const char* record = std::getenv("OX3K_INPUT_RECORD"); record && *record) {
        if (recordingWritable(record)) {
            m_input->setRecordName(record);
            m_input->startRecording();
        } else {
            a_log("aInputServer. Input log cannot be written under %s", record);
            refused = "OX3K_INPUT_RECORD names \"" + std::string(record)
                + "\", where the input log cannot be written (its folder is missing or not writable)";
        }
    }
    if (refused.empty())
        return true;
    if (refusal)
        *refusal = refused;
    else
        std::fprintf(stderr, "ox3k: %s\n", refused.c_str());
    return false;
}

void aEngine::stopInput()
{
    // The devices stay with the engine, so input can start again.
    if (m_input)
        m_inputDevices = m_input->releaseDevices();
    m_input.reset();
}

void aEngine::startSound()
{
    if (!m_mixer || m_sounds)
        return;
    m_sounds = std::make_unique<aSoundManager>(*m_mixer);
    m_music = std::make_unique<aMusicManager>(*m_mixer, clock(), [this] { return isPaused(); });
}

void aEngine::startResources()
{
    if (!m_graph || m_images)
        return;
    m_images = std::make_unique<aImageManager>(*m_graph);
    m_advAnims = std::make_unique<aAdvAnimManager>();
    m_advAnims->SetImageManager(m_images.get());
}

void aEngine::stopServices()
{
    // The reverse of the declaration order, as the destructor would go.
    m_gui.reset();
    m_advAnims.reset();
    m_images.reset();
    m_music.reset();
    m_sounds.reset();
    stopInput();
    m_graph.reset();
}

void aEngine::pause(bool paused)
{
    m_paused.store(paused, std::memory_order_relaxed);
    // The master pause holds every voice without touching their own pause flags, so a sound or
    // a track paused on purpose stays paused when the game comes back.
    if (m_mixer && m_mixer->users() > 0)
        m_mixer->setMasterPaused(paused);
}
