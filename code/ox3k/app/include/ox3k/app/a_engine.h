// aEngine: the one owner of the engine's services, and the one way to reach them.
//
// Every service is a member, declared in the order of what it needs: the clock, the file server,
// the log, the text tables; the display and the graph server drawing on it; the input server,
// which owns the cursor; the mixer and the sound and music managers playing on it; the image and
// animation managers; the GUI server. Members are destroyed in the reverse order, so tear-down
// is the same whatever was started and wherever a start failed.
//
// The platform seams come in the Platform given at construction: the system's (SDL video and
// OpenGL, the SDL audio device, SDL keyboard and mouse) or the null twins (no window, no sound
// device, scripted input), which tests use to run every service headless.
//
// The file server exists from construction; the other services are started one at a time, in
// the order the application needs them, and each accessor gives null until its service has
// started. Lower services are handed to the ones that use them when those are made, so no
// service looks another up.
//
// The GUI library sits above this one: startGui, stopGui and gui are defined there, and a
// program that calls them links it. gui() is the GUI server's named singleton, pointing here.
//
// Main thread only, except isPaused (read by the music fade thread).
#pragma once

#include "ox3k/platform/types.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class aAdvAnimManager;
class aGraphServer;
class aImageManager;
class aInputServer;
class aMusicManager;
class aSoundManager;

namespace GUI {
class Server;
}

namespace platform {
class AudioMixer;
class ClockSource;
class InputDevices;
class SteppedClock;
class VideoSystem;
}

class aEngine {
public:
    // The implementations behind the platform seams; the engine takes them over.
    struct Platform {
        Platform();
        ~Platform();
        Platform(Platform&&) noexcept;
        Platform& operator=(Platform&&) noexcept;

        std::unique_ptr<platform::VideoSystem> video;
        std::unique_ptr<platform::AudioMixer> mixer;
        std::unique_ptr<platform::InputDevices> input;
    };
    // The machine's: SDL video with OpenGL, the SDL audio device, SDL keyboard and mouse.
    static Platform systemPlatform();
    // The null twins: a null video system (no window, no GL), a null mixer (no device; voices
    // move with the engine clock) and fake input devices.
    static Platform nullPlatform();

    // What the graph server is made with.
    struct Graphics {
        u16 width = 1024;
        u16 height = 768;
        bool fullscreen = false;
        bool hiColor = true;
        bool vsync = false;
        std::string title;
    };

    // Makes the file server; nothing else starts.
    explicit aEngine(Platform platform);
    ~aEngine();
    aEngine(const aEngine&) = delete;
    aEngine& operator=(const aEngine&) = delete;

    // The clock. With a fixed frame time, a stepped clock replaces the real one for the whole
    // process and stepClock moves it by exactly that time once per frame, so runs replay
    // exactly; without, stepClock does nothing. Sound then plays on the null output, moved by
    // that clock (nothing is heard): when a sound ends must not hang on an audio device's time.
    void useFixedFrameTime(double seconds);
    double fixedFrameTime() const { return m_fixedFrameTime; }
    void stepClock();
    // The clock timed services wait on (the stepped one when in use).
    platform::ClockSource& clock() const;

    // The log: open from a successful openLog until closeLog or the engine's end.
    bool openLog(const std::string& path) { return m_log.open(path); }
    void closeLog() { m_log.close(); }

    // The graph server on the platform's display. 0, or the graph server's error code
    // (0x8A760001 no video, 0x8A760003 no device), leaving no graph server. A graph server
    // already started stays (0).
    u32 startGraphics(const Graphics& graphics);
    // The input server on the platform's devices, mapping the mouse through the graph server
    // when there is one. OX3K_INPUT_PLAYBACK=<file> plays that log back from the first frame
    // (onPlaybackEnd is called when it ends) and OX3K_INPUT_RECORD=<name> records one. False
    // when the one set cannot be honoured (a log that cannot be read or is empty, a recording
    // that could not be written where the name says): the input server then runs without it,
    // the failure is logged, and why, in words for the user, is put in *refusal (on stderr
    // when refusal is null).
    bool startInput(std::function<void()> onPlaybackEnd = {}, std::string* refusal = nullptr);
    // Destroys the input server (the keyboard and mouse go back to the system).
    void stopInput();
    // The sound and music managers on the platform's mixer.
    void startSound();
    // The image manager (on the graph server, which must have started) and the
    // advanced-animation manager over it.
    void startResources();
    // The GUI server over the started services. Defined by the GUI library.
    GUI::Server& startGui();
    // Destroys the GUI server. Defined by the GUI library.
    void stopGui();

    // Destroys every service but the file server and the log, in the reverse order of their
    // declaration; the application writes its last log lines after this.
    void stopServices();

    // The application's paused flag: the mixer holds every voice while it is set (when anything
    // plays), and the music fade thread stands still.
    void pause(bool paused);
    bool isPaused() const { return m_paused.load(std::memory_order_relaxed); }

    // The services; null until started.
    aFileServer& files() { return m_files; }
    const aFileServer& files() const { return m_files; }
    aLocaleServer& locale() { return m_locale; }
    platform::VideoSystem* video() const { return m_video.get(); }
    aGraphServer* graph() const { return m_graph.get(); }
    aInputServer* input() const { return m_input.get(); }
    platform::AudioMixer* mixer() const { return m_mixer.get(); }
    aSoundManager* sounds() const { return m_sounds.get(); }
    aMusicManager* music() const { return m_music.get(); }
    aImageManager* images() const { return m_images.get(); }
    aAdvAnimManager* advAnims() const { return m_advAnims.get(); }
    // The GUI server; null, logged by the GUI server's singleton, until started. Defined by the
    // GUI library.
    GUI::Server* gui() const;

private:
    using GuiOwner = std::unique_ptr<GUI::Server, void (*)(GUI::Server*)>;
    // The stepped clock stays the process's clock until everything that reads it is gone: it
    // is declared first, so it goes last.
    struct InstalledClock {
        std::unique_ptr<platform::SteppedClock> clock;
        InstalledClock() = default;
        InstalledClock(const InstalledClock&) = delete;
        InstalledClock& operator=(const InstalledClock&) = delete;
        ~InstalledClock();
    };

    InstalledClock m_steppedClock;
    double m_fixedFrameTime = 0;
    std::atomic<bool> m_paused{false};
    aFileServer m_files;
    aLogFile m_log;
    aLocaleServer m_locale;
    std::unique_ptr<platform::VideoSystem> m_video;
    std::unique_ptr<aGraphServer> m_graph;
    std::unique_ptr<platform::InputDevices> m_inputDevices;  // until the input server takes them
    std::unique_ptr<aInputServer> m_input;
    std::unique_ptr<platform::AudioMixer> m_mixer;
    std::unique_ptr<aSoundManager> m_sounds;
    std::unique_ptr<aMusicManager> m_music;
    std::unique_ptr<aImageManager> m_images;
    std::unique_ptr<aAdvAnimManager> m_advAnims;
    GuiOwner m_gui{nullptr, nullptr};
};
