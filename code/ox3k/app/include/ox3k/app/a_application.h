// aApplication: the engine's application shell. It holds the process-level resources (the
// single-instance lock, the user folders, the frame timer) and the engine object with every
// service, opens the log, and runs the message loop with its frame pacing: each frame it reads
// the input server, hands the cursor down to the graph server and the desktop, and calls the
// derived class's Update and Render. A game derives its own application class from it,
// constructs it once (not as a static object: tear-down needs the display and the sound
// thread), starts the services it needs in its Init, and fills the hooks for update, render,
// activation and full-screen changes.
//
// Main thread only.
#pragma once

#include "ox3k/app/a_engine.h"
#include "ox3k/platform/desktop.h"
#include "ox3k/platform/instance_lock.h"
#include "ox3k/platform/messages.h"
#include "ox3k/util/a_timer.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class aApplication {
public:
    // Error codes understood by ShowError. The graph server throws the first three from its
    // constructor; the derived Init returns them.
    enum ErrorCode : u32 {
        ErrorDirect3D = 0x8A760001,
        ErrorNoDevice = 0x8A760003,
        ErrorDriverInternal = 0x88760827,
        ErrorLogFile = 0x8A760002,
        ErrorFileNotFound = 0x80070002,
        ErrorLoadingThread = 0x8A76000B,
        ErrorCrashDump = 8431,
    };

    // A loading thread's procedure; a non-zero result means the media could not be loaded.
    using ThreadProc = u32 (*)(void* argument);

    // Sets the defaults and makes the engine object on the platform (the machine's unless
    // given), with its file server.
    aApplication();
    explicit aApplication(aEngine::Platform platform);
    virtual ~aApplication();
    aApplication(const aApplication&) = delete;
    aApplication& operator=(const aApplication&) = delete;

    // Takes the single-instance lock (another instance running: returns 1 and writes nothing),
    // installs the crash handler, the end for a lost display (SaveOnEnd, then the process ends)
    // and SIGHUP's handling as SIGTERM's, creates the user folders and opens the log with its
    // banner and system report (a log that cannot be opened is said on stderr, and the run goes on
    // without one). Then it takes the settings of the environment that make a run
    // repeatable, OX3K_SEED and OX3K_FIXED_DT (a frame time in seconds, above 0 and below 1),
    // and the one that makes a replay cheaper, OX3K_REPLAY_DRAW ("captured": while an input log
    // plays back, a frame is rasterised only when Print Screen saves its picture; everything
    // else the frame does is done as always; "all", the default, draws every frame): a value it
    // does not understand fails the start (1), as the run would not be the one asked for. 0 =
    // go on. A derived Init calls this first and returns its result at once
    // when it is not 0.
    virtual int Init(const std::string& name, const char* commandLine, const std::string& makerFolder);
    // Stops the engine's services (last started first), writes "ox3k Engine stopped", closes
    // the log and releases the lock. A derived Shutdown lets go of its own objects that use the
    // services first, then calls this. Returns 0.
    virtual int Shutdown();
    // The message loop: idle frames with pacing, Update and Render, Alt+Enter and Print Screen.
    // Returns the exit code the loop was quit with, or 1 at once when no graph server exists.
    virtual int Run();
    // Sets the paused flag (the engine's: the mixer and the music follow it) and pauses or
    // resumes the pause registry.
    virtual void Pause(bool pause);
    // The window procedure: close, maximise, paint, activation, cursor and menu-loop messages.
    virtual i64 WndProc(const platform::Message& message);
    // The process's priority class and the calling thread's priority (Windows values).
    virtual bool SetPriority(int priorityClass, int threadPriority);
    // The "Error!" box with the text for the code.
    virtual void ShowError(u32 code);
    // Makes the engine's input server; a played-back input log closes the window when it ends.
    // False when OX3K_INPUT_PLAYBACK or OX3K_INPUT_RECORD cannot be honoured (a log that
    // cannot be read, a recording that could not be written): the start has then failed (see
    // failStart), and the run ends after Init.
    bool CreateInputServer();
    // Destroys the input server (the keyboard and mouse go back to the system).
    virtual void DeleteInputServer();
    virtual void StartLoadingThread(ThreadProc procedure, void* argument);
    // True when no loading thread runs; a thread that ended with a non-zero code shows the
    // media error and closes the window.
    virtual bool IsLoadingFinished();
    virtual bool CanToggleFullScreen() { return true; }
    virtual bool CanTakeScreenshot() { return true; }
    // Once per idle frame unless paused. 0: go on and draw; negative: quit; positive: go on
    // without drawing this frame. The derived class measures its own frame time.
    virtual int Update() { return 0; }
    // After an Update that returned 0 (and from WndProc while the window is painted or
    // deactivated). Negative: quit.
    virtual int Render() { return 0; }
    virtual void OnDeactivate() { Pause(true); }
    virtual void OnActivate() { Pause(false); }
    virtual void OnFullScreenToggled() {}
    // What the program keeps when it ends: a derived Shutdown calls it first, and it is all
    // that runs when the display is lost or refuses a request (another client destroyed the
    // window), after the log line that says so and before the process ends. It must then not
    // draw, wait for events or ask anything of the display.
    virtual void SaveOnEnd() {}

    // The text for an error code, as ShowError shows it.
    std::string errorText(u32 code) const;

    // Why the start failed, in words for the user ("another instance of Sample is already
    // running"); empty while nothing failed, or when a derived Init failed without saying why.
    const std::string& getStartFailure() const { return m_startFailure; }
    // Tells the user why the start failed (result: Init's), once: on stderr, and in the error
    // box where one shows on the screen; and logs it. A failure nobody explained is put in
    // words from the code: for the graph server's codes, what the video system says went wrong,
    // which then stands alone. Otherwise a code ShowError knows has its own text before the
    // reason in the box, which goes to stderr where no box can show.
    void reportStartFailure(int result);
    // The real path of this run's log; empty until Init gets to it. isLogOpened: whether it
    // could be opened.
    const std::string& getLogPath() const { return m_logPath; }
    bool isLogOpened() const { return m_logOpened; }

    const std::string& getName() const { return m_name; }
    const char* getCommandLine() const { return m_commandLine.c_str(); }
    // The engine object and its services.
    aEngine& engine() { return m_engine; }
    const aEngine& engine() const { return m_engine; }
    aFileServer& getFileServer() { return m_engine.files(); }
    const std::string& getLogName() const { return m_logName; }
    void setLogName(const std::string& name) { m_logName = name; }
    const std::string& getUserDataFolder() const { return m_userDataFolder; }
    const std::string& getSaveFolder() const { return m_saveFolder; }
    const std::string& getSharedDataFolder() const { return m_sharedDataFolder; }
    const std::string& getScreenshotFolder() const { return m_screenshotFolder; }
    void setCrashExtraText(const std::string& text) { m_crashExtraText = text; }

    // The desktop's work area (the primary display without its panels) as the display reports it
    // now, in screen pixels; all zero when there is no display.
    platform::Rect getWorkArea();

    bool isActive() const { return m_active; }
    bool isPaused() const { return m_engine.isPaused(); }
    bool isRunning() const { return m_running; }

    // The message queue of the window; SDL's unless a test installed another.
    platform::MessagePump& messagePump();
    void setMessagePump(std::unique_ptr<platform::MessagePump> pump) { m_pump = std::move(pump); }
    // Delivers a message to WndProc at once (SendMessage).
    i64 sendMessage(u32 message, u64 wParam = 0, i64 lParam = 0) { return WndProc({message, wParam, lParam}); }

protected:
    // Records why the start failed (the first reason given stays), logs it and returns result:
    // a derived Init ends with "return failStart(1, \"...\");". A start failure recorded
    // during Init ends the run after it, whatever Init returned.
    int failStart(int result, const std::string& reason);

    aTimer m_frameTimer{false};

private:
    // The "Error!" box with the text (the window out of the way while full screen); where no
    // box can show, on stderr, or with orStderr false nowhere.
    void showErrorText(const std::string& text, bool orStderr = true);
    void runIdleFrame(int& lastResult);
    // Whether Print Screen saves this frame's picture after its Render.
    bool screenshotDue(const aInputServer& input);
    // Hands this frame's sprite cursor to the graph server, before a Render.
    void handCursorDown();
    // Shows the input server's cursor choice on the desktop: the system cursor, or none while a
    // sprite cursor or an exclusive mouse is used. True when the cursor is over the picture.
    bool showCursor();

    platform::InstanceLock m_lock;
    std::unique_ptr<platform::MessagePump> m_pump;
    std::string m_name = "Unnamed";
    std::string m_commandLine;
    bool m_active = true;
    bool m_running = false;
    bool m_crashHandlerInstalled = false;
    bool m_displayLossHandled = false;
    bool m_logOpened = false;
    // OX3K_REPLAY_DRAW=captured: while an input log plays back, only the frames whose picture
    // is saved are rasterised.
    bool m_drawCapturedOnly = false;
    std::string m_logPath;
    std::string m_startFailure;

    struct LoadingThread {
        std::thread thread;
        std::atomic<bool> finished{false};
        u32 exitCode = 0;
    };
    std::unique_ptr<LoadingThread> m_loadingThread;

    std::string m_crashExtraText;
    std::string m_logName = "ox3k.log";
    std::string m_userDataFolder;
    std::string m_saveFolder;
    std::string m_sharedDataFolder;
    std::string m_screenshotFolder;
    // Last: its services go before the lock, the pump and the loading thread.
    aEngine m_engine;
};

// The program entry's steps: seeds the random generator (OX3K_SEED or the tick count), calls
// Init with the arguments joined into a command line, calls Run unless the start failed, and
// always calls Shutdown. Returns the exit code: Run's; or, when Init's result is negative or a
// start failure was recorded, Init's positive result or else 1, after reportStartFailure.
int a_run_application(aApplication& app, const std::string& name, const std::string& makerFolder, int argc,
    char** argv);
