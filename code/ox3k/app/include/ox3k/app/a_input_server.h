// aInputServer: the keyboard and the mouse, read once per frame and turned into per-key and
// per-button edge states (up, released, pressed, held) that the game and the GUI poll, with the
// lock keys' switch states. It also owns the cursor: its position in back-buffer pixels, the
// system cursor's moves, and the choice between a sprite cursor (an animation it keeps and
// animates) and a system cursor, which the shell hands down to the graph server and the desktop
// each frame. And it records or plays back an input log: a frame-exact record of the raw input,
// which is how end-to-end runs drive the program.
//
// Input log ("<name>NNN.input"), all integers little-endian: the current format starts with the
// i32 mark 0x4933584F ("OX3I") and the i32 version 2 and i32 flags (bit 0: characters come as
// character events), then the frames back to back, each
//   keys:    {i32 DirectInput code, u8 raw byte}... i32 256
//   buttons: {i32 button 0..2, u8 raw byte}... i32 3, i32 dx, i32 dy, i32 wheel
//   cursor:  i32 x, i32 y (back-buffer pixels)
//   events:  u32 count, then each: u8 kind 1 (key press) u8 code, u8 shift 1 | ctrl 2 | alt 4;
//            kind 2 (character) u32 Unicode scalar value; kind 3 (button press) u8 button,
//            i32 x, i32 y (back-buffer pixels)
// A log without the mark is of the first format: frames without their events block, read as
// before (characters then come from the keys, one press per key and frame).
//
// The engine makes it after the graph server. Main thread only.
#pragma once

#include "ox3k/platform/desktop.h"
#include "ox3k/platform/input.h"
#include "ox3k/platform/keyboard.h"
#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_timer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class aAnim;
class aGraphServer;

class aInputServer final {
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

    // Reads the devices (null: none; every frame then reads nothing); window pixels are mapped
    // to back-buffer pixels through the graph server's presentation (as they are without one).
    // The mouse starts shared, with the system arrow.
    aInputServer(std::unique_ptr<platform::InputDevices> devices, const aGraphServer* graph);
    // Saves a recording in progress (see saveLog) and gives the mouse back.
    ~aInputServer();
    // Gives the devices back (the mouse no longer held) for a later input server; this one
    // reads nothing from then on.
    std::unique_ptr<platform::InputDevices> releaseDevices();
    aInputServer(const aInputServer&) = delete;
    aInputServer& operator=(const aInputServer&) = delete;

    // Reads the devices for this frame: keyboard, mouse, double clicks and the cursor, and moves
    // the sprite cursor's animation on by the time since the last frame. While the window is
    // not active the keyboard and the mouse are not read (their states stay as they were).
    void update(bool active = true);
    // 0 up, 1 released this frame, 2 pressed this frame, 3 held; by DirectInput key code (other
    // codes read 0).
    int keyState(int keyCode) const;
    // The lock keys switched on in this frame's keyboard (recorded and played back with it).
    platform::LockKeys lockKeys() const;
    // This frame's key presses, typed characters and button presses, in the order they came
    // (button positions in back-buffer pixels): typing faster than the frames types every
    // keystroke, in order, each with the modifiers held at it. Every press of the frame is
    // there: one the devices or an older log did not list follows the listed ones (keys in the
    // order they went down, then by code, with this frame's modifiers; a button where the
    // cursor is). A recorded log keeps them.
    const std::vector<platform::InputEvent>& events() const { return m_events; }
    // True when typed characters come as character events; false for devices and input logs
    // without them (logs of the first format), whose characters are to be told from the keys.
    bool typesCharacters() const;
    bool isMouseExclusive() const { return !m_nonExclusive; }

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
    // The sprite cursor to draw this frame and where its top-left goes (the cursor position
    // minus the hot spot, in 16 bits as the back buffer's coordinates are); null when the system
    // cursor shows or the mouse is held exclusively.
    const aAnim* spriteCursor(int& x, int& y) const;
    // The sprite cursor, or null.
    const aAnim* getCursorAnim() const { return m_cursorAnim.get(); }
    // The system cursor shown when there is no sprite cursor.
    platform::SystemCursor getCursorId() const { return m_cursorId; }
    // True once after each change of cursor: the shell then shows the new one on the desktop.
    bool takeCursorChange();

    // Recording and playback. saveLog writes the recording (record mode only) to the first free
    // "<exe folder><name>NNN.input" and stops recording.
    void saveLog(const char* name);
    void startRecording();
    // Plays the log's frames from the next update on; false when the bytes are empty.
    bool startPlayback(std::vector<u8> log);
    // Called when a playback ends, at its end or at a broken frame.
    void setPlaybackEnd(std::function<void()> callback) { m_playbackEnd = std::move(callback); }
    // Saves the recording under the name when the server is destroyed (a name with a '/' is a
    // path prefix, otherwise the log goes beside the executable).
    void setRecordName(const std::string& name) { m_recordName = name; }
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
    void updateEvents(bool active);
    bool readLoggedEvents();
    void writeLoggedEvents();
    // Adds the frame's presses no event lists.
    void addUnlistedPresses();
    void updateDoubleClicks(u32 elapsedMs);
    void endPlayback(const char* why);
    // The next value of the log played back; false outside playback, and false after ending
    // playback when the log ends inside a frame.
    bool readLog(i32& value);
    bool readLog(u8& value);
    // Ends playback, with a log line, when a log read failed; returns read.
    bool checkLogRead(bool read);

    std::unique_ptr<platform::InputDevices> m_devices;
    const aGraphServer* m_graph;
    std::unique_ptr<aAnim> m_cursorAnim;
    const aAnim* m_cursorSource = nullptr;  // what the sprite cursor was last copied from
    platform::SystemCursor m_cursorId = platform::SystemCursor::Arrow;
    bool m_cursorChanged = true;
    u8 m_rawKeys[256] = {};
    std::vector<u8> m_pressOrder;  // this frame's keys going down in a first-format log's order
    std::vector<platform::InputEvent> m_events;
    bool m_logTypesCharacters = false;  // of the log played back
    int m_logVersion = 0;          // of the log played back: 1 the first format
    u8 m_loggedKeys[256] = {};
    platform::RawMouse m_mouse;
    u8 m_loggedButtons[3] = {};
    bool m_nonExclusive = true;
    LogMode m_logMode = LogOff;
    std::vector<u8> m_log;
    aByteWriter m_logWriter{m_log};  // appends while recording
    aByteReader m_logReader;          // over m_log while playing back, else empty
    std::function<void()> m_playbackEnd;
    std::string m_recordName;  // the log is saved under it at destruction
    aTimer m_timer{false};
};
