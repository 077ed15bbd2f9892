// aInputServer: the keyboard and the mouse, read once per frame and turned into per-key and
// per-button edge states (up, released, pressed, held) that the game and the GUI poll. It also
// owns the cursor's position in back-buffer pixels, moves the system cursor on request, chooses
// between a sprite cursor and a system cursor, and records or plays back an input log: a
// frame-exact record of the raw input, which is how end-to-end runs drive the program.
//
// The application creates it after the graph server and hands it to the shell. Main thread only.
#pragma once

#include "ox3k/platform/desktop.h"
#include "ox3k/platform/input.h"
#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_shell_services.h"
#include "ox3k/util/a_timer.h"

#include <memory>
#include <string>
#include <vector>

class aAnim;

class aInputServer final : public aShellInput {
public:
    // Per frame, from the raw bit and the previous value: down after 2 or 3 gives 3, down
    // otherwise 2, up after 2 or 3 gives 1, up otherwise 0.
    enum KeyState { Up = 0, Released = 1, Pressed = 2, Held = 3 };
    enum LogMode { LogOff = 0, LogRecord = 1, LogPlayback = 2 };

    struct DoubleClick {
        bool doubleClicked = false;  // true only in the frame of the second press
        bool firstReleased = false;
        int elapsed = -1;            // milliseconds since the click began, -1 when none
        int x = 0, y = 0;            // where it began
    };

    // The devices of the machine (SDL). OX3K_INPUT_PLAYBACK=<file> plays that log back from the
    // first frame and closes the window when it ends; OX3K_INPUT_RECORD=<name> records one and
    // saves it when the server is destroyed (a name with a '/' is a path prefix, otherwise the
    // log goes beside the executable).
    aInputServer();
    // The given devices (tests).
    explicit aInputServer(std::unique_ptr<platform::InputDevices> devices);
    ~aInputServer() override;
    aInputServer(const aInputServer&) = delete;
    aInputServer& operator=(const aInputServer&) = delete;

    // Reads the devices for this frame: keyboard, mouse, double clicks and the cursor.
    void update() override;
    int keyState(int keyCode) const override;
    bool isMouseExclusive() const override { return !m_nonExclusive; }

    // Switches between the shared mouse and the exclusive one (the system cursor hidden);
    // resetState clears the buttons, their log copies and the double clicks.
    void createMouse(bool nonExclusive, bool resetState);
    bool isKeyPressed() const;
    bool isMouseButtonPressed() const;
    bool isMouseButtonDown() const;
    void getMousePos(int* x, int* y) const;
    // Moves the cursor (back-buffer pixels) and the system cursor with it.
    void setMousePos(int x, int y);
    // The sprite cursor, copied from source and restarted (null removes it); the same source
    // again keeps the running copy and only changes the hot spot.
    void setCursorAnim(const aAnim* source, i16 hotspotX, i16 hotspotY);
    // Removes the sprite cursor and shows this system cursor.
    void setSystemCursor(platform::SystemCursor id);

    // Recording and playback. saveLog writes the recording (record mode only) to the first free
    // "<exe folder><name>NNN.input" and stops recording.
    void saveLog(const char* name);
    void startRecording();
    // Plays the log's frames from the next update on; false when the bytes are empty.
    bool startPlayback(std::vector<u8> log);
    void setPlaybackEnd(void (*callback)()) { m_playbackEnd = callback; }
    LogMode logMode() const { return m_logMode; }
    const std::vector<u8>& logData() const { return m_log; }

    // State read by the game and the GUI.
    int keyStates[256] = {};
    int buttonStates[3] = {};
    DoubleClick doubleClick[3];
    i32 mouseX = 0, mouseY = 0, mouseZ = 0;  // this frame's relative motion and wheel
    i16 hotspotX = 0, hotspotY = 0;
    int cursorX = 0, cursorY = 0;

private:
    void updateKeyboard(bool active);
    void updateMouse(bool active);
    void updateCursor();
    void updateDoubleClicks(u32 elapsedMs);
    void endPlayback(const char* why);
    // The next value of the log played back; false outside playback, and false after ending
    // playback when the log ends inside a frame.
    bool readLog(i32& value);
    bool readLog(u8& value);
    // Ends playback, with a log line, when a log read failed; returns read.
    bool checkLogRead(bool read);

    std::unique_ptr<platform::InputDevices> m_devices;
    u8 m_rawKeys[256] = {};
    u8 m_loggedKeys[256] = {};
    platform::RawMouse m_mouse;
    u8 m_loggedButtons[3] = {};
    bool m_nonExclusive = true;
    LogMode m_logMode = LogOff;
    std::vector<u8> m_log;
    aByteWriter m_logWriter{m_log};  // appends while recording
    aByteReader m_logReader;          // over m_log while playing back, else empty
    void (*m_playbackEnd)() = nullptr;
    std::string m_recordName;  // the log is saved under it at destruction
    aTimer m_timer{false};
};
