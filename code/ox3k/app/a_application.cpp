#include "ox3k/app/a_application.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/app/a_pause.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/crash.h"
#include "ox3k/platform/display_loss.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/platform/process.h"
#include "ox3k/platform/random.h"
#include "ox3k/platform/text.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_system_report.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr const char* kCrashDumpName = "crash.dmp";

// Built at Init so the crash path only reads them.
std::string g_crashLogLine;
std::string g_crashUnsavedLogLine;
// Whether the crash's dump is on disk, for the message that says where.
bool g_crashDumpSaved = true;

void afterCrashDump(const platform::CrashInfo& info, void* context)
{
    g_crashDumpSaved = info.dumpSaved;
    a_log_text(info.dumpSaved ? g_crashLogLine.c_str() : g_crashUnsavedLogLine.c_str());
    if (auto* app = static_cast<aApplication*>(context)) {
        app->DeleteInputServer();
        app->ShowError(aApplication::ErrorCrashDump);
    }
}

// The run cannot go on without its window; the process ends right after this. What the
// application keeps needs no display: it is saved once the log says why the run ends.
void displayLost(void* context, platform::DisplayLoss loss, const char* detail)
{
    if (loss == platform::DisplayLoss::ConnectionLost) {
        a_log_text("aApplication. The connection to the display was lost");
        std::fputs("ox3k: the connection to the display was lost; the program ends\n", stderr);
    } else {
        a_log("aApplication. The display refused a request (%s): the window is gone", detail);
        std::fprintf(stderr, "ox3k: the display refused a request (%s); the program ends\n", detail);
    }
    if (auto* app = static_cast<aApplication*>(context))
        app->SaveOnEnd();
}

// The frame time of OX3K_FIXED_DT: seconds, above 0 and below 1, the whole text a number.
std::optional<double> parseFrameTime(const char* text)
{
    const char* end = nullptr;
    const double seconds = platform::parseDouble(text, &end);
    if (end == text)
        return std::nullopt;
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == nullptr || *end != '\0' || !(seconds > 0 && seconds < 1))
        return std::nullopt;
    return seconds;
}

bool isGraphError(u32 code)
{
    return code == aApplication::ErrorDirect3D || code == aApplication::ErrorNoDevice
        || code == aApplication::ErrorDriverInternal;
}

// The codes ShowError has a text of its own for.
bool hasOwnText(u32 code)
{
    switch (code) {
    case aApplication::ErrorDirect3D:
    case aApplication::ErrorNoDevice:
    case aApplication::ErrorDriverInternal:
    case aApplication::ErrorLogFile:
    case aApplication::ErrorFileNotFound:
    case aApplication::ErrorLoadingThread:
        return true;
    default:
        return false;
    }
}

bool keyDown(const aInputServer& input, int key)
{
    const int state = input.keyState(key);
    return state == 2 || state == 3;
}

} // namespace

aApplication::aApplication() : aApplication(aEngine::systemPlatform()) {}

aApplication::aApplication(aEngine::Platform platform) : m_engine(std::move(platform)) {}

aApplication::~aApplication()
{
    // The crash handler and the display's loss must not reach an application that is gone.
    if (m_crashHandlerInstalled)
        platform::uninstallCrashHandler();
    if (m_displayLossHandled)
        platform::onDisplayLost(displayLost, nullptr, 1);
    if (m_loadingThread && m_loadingThread->thread.joinable())
        m_loadingThread->thread.join();
}

int aApplication::Init(const std::string& name, const char* commandLine, const std::string& makerFolder)
{
    m_name = name;
    m_commandLine = commandLine ? commandLine : "";

    // Another instance runs: leave its folders and log alone.
    if (m_lock.acquire(m_name) == platform::InstanceLock::Result::HeldByAnother)
        return failStart(1, "another instance of " + m_name + " is already running");

    std::string base;
    if (!makerFolder.empty())
        base = makerFolder + "/";
    base += m_name + "/";
    m_userDataFolder = "userappdata:" + base;
    m_saveFolder = "userprof:Saved Games/" + base;
    m_sharedDataFolder = "allappdata:" + base;
    m_screenshotFolder = m_userDataFolder + "ScreenShots/";

    aFileServer& files = m_engine.files();
    const std::string userDataPath = files.manglePath(m_userDataFolder);
    g_crashLogLine = "\n\nCritical Error. File \"" + std::string(kCrashDumpName) + "\" has been saved to\n" + userDataPath + "\n";
    g_crashUnsavedLogLine = "\n\nCritical Error. File \"" + std::string(kCrashDumpName) + "\" could not be saved to\n" + userDataPath + "\n";
    platform::installCrashHandler((userDataPath + kCrashDumpName).c_str(), afterCrashDump, this);
    m_crashHandlerInstalled = true;

    for (const std::string* folder : {&m_userDataFolder, &m_sharedDataFolder, &m_saveFolder}) {
        if (!files.isDirExist(*folder, false))
            files.makeDir(*folder);
    }

    m_logPath = userDataPath + m_logName;
    m_logOpened = m_engine.openLog(m_logPath);
    if (m_logOpened) {
        a_log_banner(m_name.c_str());
        a_log_system_report(file_getExePath());
    } else {
        // Said where it is read, never in a box: nothing needs reinstalling, and the run goes on.
        std::fprintf(stderr, "ox3k: the log %s could not be opened; %s runs without a log\n", m_logPath.c_str(),
            m_name.c_str());
    }

    platform::onDisplayLost(displayLost, this, 1);
    m_displayLossHandled = true;
    platform::treatHangUpAsTerminate();

    // The settings that make a run repeatable: one that is set but not understood would give
    // another run than the one asked for, so the run does not start.
    if (const char* seed = std::getenv("OX3K_SEED"); seed && !platform::startSeed())
        return failStart(1, "OX3K_SEED is \"" + std::string(seed) + "\", which is not a whole number from 0 to 4294967295");
    // An exact replay needs every frame to take the same time on every run.
    if (const char* fixed = std::getenv("OX3K_FIXED_DT"); fixed && *fixed) {
        const std::optional<double> dt = parseFrameTime(fixed);
        if (!dt)
            return failStart(1, "OX3K_FIXED_DT is \"" + std::string(fixed)
                    + "\", which is not a frame time in seconds above 0 and below 1 (such as 0.02)");
        m_engine.useFixedFrameTime(*dt);
        a_log("aApplication. Fixed frame time %.4f s", *dt);
    }
    // Not logged: a replay drawn either way is the same run, with the same log.
    if (const char* draw = std::getenv("OX3K_REPLAY_DRAW"); draw && *draw) {
        const std::string value = draw;
        if (value != "all" && value != "captured")
            return failStart(1, "OX3K_REPLAY_DRAW is \"" + value + "\", which is neither \"all\" nor \"captured\"");
        m_drawCapturedOnly = value == "captured";
    }

    return 0;
}

int aApplication::failStart(int result, const std::string& reason)
{
    if (m_startFailure.empty()) {
        m_startFailure = reason;
        a_log("aApplication. %s did not start: %s", m_name.c_str(), reason.c_str());
    }
    return result;
}

void aApplication::reportStartFailure(int result)
{
    const u32 code = static_cast<u32>(result);
    // The video system's words (no display, a driver that would not start) say what went
    // wrong here; the code's own text speaks of another platform's graphics library.
    bool videoSaidWhy = false;
    if (m_startFailure.empty()) {
        std::string reason;
        if (const platform::VideoSystem* video = m_engine.video(); video && isGraphError(code))
            reason = video->lastFailure();
        videoSaidWhy = !reason.empty();
        if (reason.empty())
            reason = platform::formatC("its start failed with the error code 0x%08X", code);
        failStart(result, reason);
    }
    const std::string line = m_name + " did not start: " + m_startFailure + ".";
    std::fprintf(stderr, "ox3k: %s\n", line.c_str());
    std::fflush(stderr);
    // The line is on stderr: a box that cannot show on the screen repeats it only along with
    // the code's own text.
    if (hasOwnText(code) && !videoSaidWhy)
        showErrorText(errorText(code) + "\n\n" + line);
    else
        showErrorText(line, false);
}

int aApplication::Shutdown()
{
    m_engine.stopServices();
    a_log_text(kLogRule);
    a_log_text("ox3k Engine stopped");
    a_log_text("");
    m_engine.closeLog();
    platform::shutdownSdl();
    m_lock.release();
    return 0;
}

platform::Rect aApplication::getWorkArea()
{
    platform::VideoSystem* const video = m_engine.video();
    return video ? video->workArea() : platform::Rect{};
}

platform::MessagePump& aApplication::messagePump()
{
    if (!m_pump)
        m_pump = platform::makeSdlMessagePump();
    return *m_pump;
}

int aApplication::Run()
{
    aGraphServer* const graph = m_engine.graph();
    if (!graph) {
        a_log("aApplication: Error, aGraphServer object not created!");
        return 1;
    }
    platform::MessagePump& pump = messagePump();
    int lastResult = 0;
    m_frameTimer.reset();
    m_running = true;

    platform::Message message;
    for (;;) {
        bool taken;
        if (m_active) {
            taken = pump.peek(message);
        } else {
            // Inactive: block until something happens, using no processor time meanwhile.
            pump.wait(message);
            taken = true;
        }
        if (taken) {
            if (message.message == platform::WM_QUIT)
                break;
            WndProc(message);
            continue;
        }
        runIdleFrame(lastResult);
    }
    m_running = false;
    return static_cast<int>(static_cast<i64>(message.wParam));
}

void aApplication::runIdleFrame(int& lastResult)
{
    aGraphServer* const graph = m_engine.graph();
    if (!graph)
        return;
    m_engine.stepClock();
    float elapsed = m_frameTimer.getSeconds();
    u32 refreshRate = graph->desktopRefreshRate();
    if (refreshRate == 0 || refreshRate > 1000)
        refreshRate = 100;

    // Wherever presenting does not wait for the vertical blank (windowed, or full screen where
    // the driver refused the wait or there is no full-screen mode) the frames are paced here by
    // sleeping; otherwise the loop would draw as fast as the processor allows.
    if (!graph->device().waitsForVerticalBlank()) {
        const float period = 1.0f / static_cast<float>(refreshRate);
        if (elapsed < period) {
            platform::sleepMs(static_cast<u32>((period - elapsed) * 1000.0f));
            elapsed = m_frameTimer.getSeconds();
        }
    }
    // A running loader gets the processor: frames last at least a thirtieth of a second.
    if (m_loadingThread && !IsLoadingFinished()) {
        const float minimum = 1.0f / 30.0f;
        if (elapsed < minimum)
            platform::sleepMs(static_cast<u32>((minimum - elapsed) * 1000.0f));
    }

    m_frameTimer.reset();
    aInputServer* const input = m_engine.input();
    if (input) {
        input->update(m_active);
        if (input->takeCursorChange())
            showCursor();
    }

    bool toggled = false;
    if (CanToggleFullScreen() && input
        && (keyDown(*input, platform::DIK_LMENU) || keyDown(*input, platform::DIK_RMENU))
        && input->keyState(platform::DIK_RETURN) == 2) {
        graph->setFullscreen(!graph->isFullscreen());
        OnFullScreenToggled();
        toggled = true;
    }
    if (!toggled && !isPaused())
        lastResult = Update();
    if (lastResult == 0) {
        handCursorDown();
        // Asked before the frame is drawn, as it is asked after: the one frame a screenshot
        // reads is drawn whole. Once the log has ended every frame is drawn.
        if (m_drawCapturedOnly)
            graph->setRasterizing(!input || input->logMode() != aInputServer::LogPlayback || screenshotDue(*input));
        lastResult = Render();
    }

    if (lastResult < 0) {
        sendMessage(platform::WM_CLOSE);
    } else if (input && screenshotDue(*input) && m_engine.graph()) {
        m_engine.graph()->saveScreenshot(m_screenshotFolder, "ScreenShot");
    }
}

bool aApplication::screenshotDue(const aInputServer& input)
{
    return CanTakeScreenshot() && input.keyState(platform::DIK_SYSRQ) == 2;
}

void aApplication::handCursorDown()
{
    aGraphServer* const graph = m_engine.graph();
    const aInputServer* const input = m_engine.input();
    if (!graph)
        return;
    int x = 0, y = 0;
    const aAnim* cursor = input ? input->spriteCursor(x, y) : nullptr;
    graph->setFrameCursor(cursor, x, y);
}

bool aApplication::showCursor()
{
    const aInputServer* const input = m_engine.input();
    const aGraphServer* const graph = m_engine.graph();
    platform::VideoSystem* const video = m_engine.video();
    if (!video)
        return false;
    if (input && input->isMouseExclusive()) {
        video->hideCursor();
        return true;
    }
    int x = 0;
    int y = 0;
    if (m_active && graph && graph->cursorClientPos(x, y) && x >= 0 && x < graph->backBufferWidth() && y >= 0
        && y < graph->backBufferHeight()) {
        if (input && input->getCursorAnim())
            video->hideCursor();
        else
            video->showSystemCursor(input ? input->getCursorId() : platform::SystemCursor::Arrow);
        return true;
    }
    return false;
}

i64 aApplication::WndProc(const platform::Message& message)
{
    switch (message.message) {
    case platform::WM_CLOSE:
    case platform::WM_DESTROY:
        messagePump().postQuit(0);
        return 0;

    case platform::WM_SIZE:
        // The window never stays maximised: maximising means full screen.
        if (message.wParam == platform::SIZE_MAXIMIZED) {
            if (aGraphServer* graph = m_engine.graph(); graph && !graph->isFullscreen()) {
                graph->setFullscreen(true);
                OnFullScreenToggled();
            }
        }
        return 0;

    case platform::WM_PAINT:
        if (aGraphServer* graph = m_engine.graph(); m_running && graph && !graph->isFullscreen()) {
            handCursorDown();
            Render();
        }
        return 0;

    case platform::WM_ACTIVATEAPP: {
        const bool nowActive = message.wParam == 1;
        if (nowActive != m_active) {
            m_active = nowActive;
            if (!m_active) {
                OnDeactivate();
                if (m_engine.graph()) {
                    handCursorDown();
                    Render();
                }
            } else {
                OnActivate();
            }
        }
        return 0;
    }

    case platform::WM_SETCURSOR:
        return showCursor() ? 1 : 0;

    case platform::WM_ENTERMENULOOP:
    case platform::WM_ENTERSIZEMOVE:
        OnDeactivate();
        if (m_engine.graph()) {
            handCursorDown();
            Render();
        }
        return 0;

    case platform::WM_EXITMENULOOP:
    case platform::WM_EXITSIZEMOVE:
        OnActivate();
        return 0;

    default:
        // Everything else, WM_SYSCOMMAND included, needs nothing beyond the default (which on
        // this platform is nothing: the Alt key opens no window menu).
        return 0;
    }
}

void aApplication::Pause(bool pause)
{
    m_engine.pause(pause);
    a_pause_registered(pause);
}

bool aApplication::SetPriority(int priorityClass, int threadPriority)
{
    if (!platform::setProcessPriorityClass(priorityClass)) {
        a_log("error in SetClassPriority()");
        return false;
    }
    if (!platform::setCurrentThreadPriority(threadPriority)) {
        a_log("error in SetThreadPriority()");
        return false;
    }
    return true;
}

std::string aApplication::errorText(u32 code) const
{
    switch (code) {
    case ErrorDirect3D:
    case ErrorNoDevice:
        return "Could not initialize Direct3D.\nTo solve this problem you may want to check that the\n"
               "latest version of DirectX and latest version of drivers\nfor your video card are correctly installed.";
    case ErrorDriverInternal:
        return "A serious problem occurred with the display driver.\nPlease install latest drivers.";
    case ErrorLogFile:
        return "Game error. Please reinstall.";
    case ErrorFileNotFound:
    case ErrorLoadingThread:
        return "Could not load required media.";
    case ErrorCrashDump: {
        std::string text = "Critical error. File \"" + std::string(kCrashDumpName) + "\""
            + (g_crashDumpSaved ? " has been saved to \n\"" : " could not be saved to \n\"")
            + m_engine.files().manglePath(m_userDataFolder) + "\"\n";
        // The extra text writes its line breaks as the two characters '\' and 'n'.
        for (std::size_t i = 0; i < m_crashExtraText.size(); ++i) {
            if (m_crashExtraText[i] == '\\' && i + 1 < m_crashExtraText.size() && m_crashExtraText[i + 1] == 'n') {
                text += '\n';
                ++i;
            } else {
                text += m_crashExtraText[i];
            }
        }
        return text;
    }
    default:
        return "Unknown error. Please reinstall or contact user support.";
    }
}

void aApplication::ShowError(u32 code) { showErrorText(errorText(code)); }

void aApplication::showErrorText(const std::string& text, bool orStderr)
{
    aGraphServer* const graph = m_engine.graph();
    const bool minimized = graph && graph->isFullscreen();
    if (minimized)
        graph->minimizeWindow();
    if (orStderr)
        platform::showErrorBox("Error!", text);
    else
        (void)platform::showErrorBoxOnScreen("Error!", text);
    if (minimized)
        graph->restoreWindow();
}

bool aApplication::CreateInputServer()
{
    std::string refusal;
    const bool started = m_engine.startInput([this] { sendMessage(platform::WM_CLOSE); }, &refusal);
    sendMessage(platform::WM_SETCURSOR);
    if (!started)
        failStart(1, refusal);
    return started;
}

void aApplication::DeleteInputServer() { m_engine.stopInput(); }

void aApplication::StartLoadingThread(ThreadProc procedure, void* argument)
{
    if (m_loadingThread) {
        a_log("Error: thread for loading already created!");
        return;
    }
    m_loadingThread = std::make_unique<LoadingThread>();
    LoadingThread* state = m_loadingThread.get();
    state->thread = std::thread([state, procedure, argument] {
        state->exitCode = procedure(argument);
        state->finished.store(true, std::memory_order_release);
    });
}

bool aApplication::IsLoadingFinished()
{
    if (!m_loadingThread)
        return true;
    if (!m_loadingThread->finished.load(std::memory_order_acquire))
        return false;
    m_loadingThread->thread.join();
    const u32 exitCode = m_loadingThread->exitCode;
    m_loadingThread.reset();
    if (exitCode != 0) {
        ShowError(ErrorLoadingThread);
        sendMessage(platform::WM_CLOSE);
    }
    return true;
}


int a_run_application(aApplication& app, const std::string& name, const std::string& makerFolder, int argc,
    char** argv)
{
    // A seed that is set but not understood fails the start in Init; the tick count stands in
    // until then.
    platform::seedRandom(platform::startSeed().value_or(platform::tickCountMs()));

    // The command line as Windows hands it over: the arguments after the program's name,
    // those with blanks quoted.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!commandLine.empty())
            commandLine += ' ';
        if (arg.empty() || arg.find_first_of(" \t") != std::string::npos)
            commandLine += '"' + arg + '"';
        else
            commandLine += arg;
    }

    const int initResult = app.Init(name, commandLine.c_str(), makerFolder);
    int exitCode;
    if (initResult < 0 || !app.getStartFailure().empty()) {
        app.reportStartFailure(initResult);
        exitCode = initResult > 0 ? initResult : 1;
    } else {
        exitCode = app.Run();
    }
    app.Shutdown();
    return exitCode;
}
